// SceneLoader: makes scenes from the scene files of an assets folder.
// assets/scenes/build.json lists the scenes by build index (0 is the start scene); each scene
// file holds objects, templates and prefab instances (assets/prefabs/<name>.json). Loading
// checks everything it reads and reports the first problem as a LoadError naming the file and
// the place in it. A loaded scene holds all its objects and components but is not yet alive:
// Engine::OpenScene brings it to life.
// Depends on: loader (SceneReader, ComponentTypes, JsonFile), scene (Engine, Scene).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"
#include "platform/loader/Result.h"
#include "platform/scene/Scene.h"

namespace depot {

class SceneLoader {
  public:
    // `types` must outlive the loader.
    SceneLoader(std::filesystem::path assets, const ComponentTypes& types);

    // The scene of a build index, from the file build.json lists for it.
    Result<std::unique_ptr<Scene>> Load(Engine& engine, int buildIndex) const;
    // A scene file anywhere; prefabs still come from the assets folder.
    Result<std::unique_ptr<Scene>> LoadFile(Engine& engine, const std::filesystem::path& sceneFile,
                                            int buildIndex) const;
    // The scene file names of build.json, by build index.
    Result<std::vector<std::string>> BuildList() const;

    const std::filesystem::path& assets() const { return assets_; }

  private:
    std::filesystem::path assets_;
    const ComponentTypes* types_;
};

}  // namespace depot
