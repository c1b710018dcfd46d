/*
 * Fills the path that the steering walks, from the navigation mesh or as a straight line.
 */
#include "app/AutopilotPlanner.h"

#include "platform/scenenav/NavigationSystem.h"

namespace depot {

bool AutopilotPlanner::Plan(NavigationSystem* navigation, glm::vec3 from, glm::vec3 goal) {
    std::vector<glm::vec3> corners =
        navigation ? navigation->FindPath(from, goal) : std::vector<glm::vec3>{from, goal};
    if (corners.empty()) {
        path_.clear();
        return false;
    }
    corners.erase(corners.begin());  // where it stands
    // A lone starting corner gives `from`, so success never leaves an empty path.
    path_ = corners.empty() ? std::vector<glm::vec3>{from} : std::move(corners);
    return true;
}

}  // namespace depot
