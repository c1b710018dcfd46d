// AssetSceneSource: opens scenes by build index from the scene files of the assets folder, for
// the engine's LoadScene. A scene that cannot be loaded is logged with its file and place.
// Depends on: loader/SceneLoader, engine/Engine.
#pragma once

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"

namespace depot {

class AssetSceneSource : public SceneSource {
  public:
    // `sceneCount`: how many scenes the loader's build list holds.
    AssetSceneSource(SceneLoader loader, int sceneCount)
        : loader_(std::move(loader)), sceneCount_(sceneCount) {}

    int SceneCount() const override { return sceneCount_; }
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override;

  private:
    SceneLoader loader_;
    int sceneCount_;
};

}  // namespace depot
