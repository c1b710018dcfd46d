// AutopilotPlanner: the way to a goal. It asks the scene's navigation mesh for a path (a
// straight line on a scene without one) and keeps the corners still ahead of the courier.
// Depends on: NavigationSystem, GLM.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace depot {

class NavigationSystem;

class AutopilotPlanner {
  public:
    // Plans from `from` to `goal`; false, and no path, when the mesh has no way there.
    bool Plan(NavigationSystem* navigation, glm::vec3 from, glm::vec3 goal);
    void Clear() { path_.clear(); }
    bool empty() const { return path_.empty(); }
    // The corners still ahead; the steering drops each one it reaches.
    std::vector<glm::vec3>& path() { return path_; }
    const std::vector<glm::vec3>& path() const { return path_; }

  private:
    std::vector<glm::vec3> path_;
};

}  // namespace depot
