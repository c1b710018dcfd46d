/*
 * Hands out scenes by build index: a read uses up the ready-made scene if one is left, and
 * everything else goes through the loader, where a failure is logged and becomes null.
 */
#include "app/AssetSceneSource.h"

#include "platform/Log.h"

namespace depot {

// Members initialise in declared order, so the count is taken before the move empties `checked`.
AssetSceneSource::AssetSceneSource(SceneLoader loader, CheckedScenes checked)
    : loader_(std::move(loader)),
      sceneCount_(static_cast<int>(checked.scenes.size())),
      checked_(std::move(checked)) {}

std::unique_ptr<Scene> AssetSceneSource::Open(Engine& engine, int buildIndex) {
    // Their engine stays: a scene handed out for reading may still be alive.
    checked_.scenes.clear();
    return Load(engine, buildIndex);
}

std::unique_ptr<Scene> AssetSceneSource::Read(Engine& engine, int buildIndex) {
    const auto index = static_cast<std::size_t>(buildIndex);
    // A scene handed out leaves null in its slot, so a second read of index 2 loads it afresh.
    if (buildIndex >= 0 && index < checked_.scenes.size() && checked_.scenes[index]) {
        return std::move(checked_.scenes[index]);
    }
    return Load(engine, buildIndex);
}

std::unique_ptr<Scene> AssetSceneSource::Load(Engine& engine, int buildIndex) const {
    Result<std::unique_ptr<Scene>> scene = loader_.Load(engine, buildIndex);
    if (!scene) {
        Log::Error("Scene {} cannot be opened: {}", buildIndex, scene.error().ToText());
        return nullptr;
    }
    return std::move(*scene);
}

}  // namespace depot
