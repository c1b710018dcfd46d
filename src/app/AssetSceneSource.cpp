#include "app/AssetSceneSource.h"

#include "platform/Log.h"

namespace depot {

std::unique_ptr<Scene> AssetSceneSource::Open(Engine& engine, int buildIndex) {
    Result<std::unique_ptr<Scene>> scene = loader_.Load(engine, buildIndex);
    if (!scene) {
        Log::Error("Scene {} cannot be opened: {}", buildIndex, scene.error().ToText());
        return nullptr;
    }
    return std::move(*scene);
}

}  // namespace depot
