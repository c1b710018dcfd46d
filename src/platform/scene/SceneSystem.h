// SceneSystem: a service of one scene that runs in each of its fixed steps, after every
// FixedUpdate (the scene's physics). The components that need one make it on joining the scene
// with Scene::System<T>(), so the scene knows none of them by name. Depends on nothing.
#pragma once

namespace depot {

class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep() = 0;
};

}  // namespace depot
