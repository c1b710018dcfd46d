// AssetSceneSource: opens scenes by build index from the scene files of the assets folder, for
// the engine's LoadScene. A scene that cannot be loaded is logged with its file and place. The
// scenes that the start's check of every scene made are kept for reading (the start reads the
// levels to find the one a save belongs to) until a scene is opened to play.
// Depends on: loader/SceneLoader, engine/Engine.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/loader/SceneLoader.h"

namespace depot {

// Every scene of the build, made by the start's check in an engine of their own.
struct CheckedScenes {
    std::unique_ptr<Engine> engine;              // declared first: it outlives its scenes
    std::vector<std::unique_ptr<Scene>> scenes;  // by build index
};

class AssetSceneSource : public SceneSource {
  public:
    // `checked` holds a scene for every build index of the loader's build list.
    AssetSceneSource(SceneLoader loader, CheckedScenes checked);

    int SceneCount() const override { return sceneCount_; }
    // Ends the kept scenes that nobody read: a scene to play means the start is over.
    std::unique_ptr<Scene> Open(Engine& engine, int buildIndex) override;
    // The kept scene of the build index, the first time; later a scene made afresh.
    std::unique_ptr<Scene> Read(Engine& engine, int buildIndex) override;

  private:
    std::unique_ptr<Scene> Load(Engine& engine, int buildIndex) const;

    SceneLoader loader_;
    int sceneCount_;
    CheckedScenes checked_;
};

}  // namespace depot
