// NavigationSystem: the navigation of one scene. It builds the navigation mesh from the scene's
// NavSurface boxes: at the first physics step in that step, and after a surface was shown or
// hidden off the frame, on a worker thread, from a copy of the boxes taken at the change; the new
// mesh is swapped in a fixed number of physics steps later (waiting for it there if need be), so
// a headless run stays a pure function of its inputs. Until then everything walks on the old
// mesh. It keeps the crowd of NavAgents on it and advances them every physics step, and moves a
// steered character (the courier) along the mesh surface so that he slides along obstacles and
// edges instead of passing through them. One per scene, e.g. on the floor's root. Depends on:
// platform/scene, NavMesh, NavFloorCache, NavCrowd, NavSurface, NavAgent.
#pragma once

#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavFloorCache.h"
#include "platform/nav/NavMesh.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace depot {

class NavAgent;

class NavigationSystem : public ComponentOf<NavigationSystem> {
  public:
    static constexpr std::string_view kTypeName = "NavigationSystem";
    // Agents the crowd has room for: the busiest depot has eight workers and the courier, and
    // every crowd update walks all of its slots.
    static constexpr int kMaxAgents = 16;
    // Physics steps from the step that starts a rebuild to the step that swaps its mesh in:
    // a phone has about 65 ms for a build that takes a desktop 4 ms.
    static constexpr int kRebuildSteps = 4;

    NavigationSystem() = default;
    // A copy builds its own mesh.
    NavigationSystem(const NavigationSystem& other)
        : ComponentOf(other),
          agentRadius(other.agentRadius),
          agentHeight(other.agentHeight),
          cellSize(other.cellSize),
          cellHeight(other.cellHeight),
          maxClimb(other.maxClimb) {}

    // What scene data may set, in metres: far outside these the mesh build runs out of memory
    // or time.
    static constexpr FieldRange kAgentRadiusRange{0.0f, 5.0f};
    static constexpr FieldRange kAgentHeightRange{0.1f, 10.0f};
    static constexpr FieldRange kCellRange{0.05f, 2.0f};
    static constexpr FieldRange kMaxClimbRange{0.0f, 5.0f};

    float agentRadius = 0.4f;  // metres kept clear of obstacles and floor edges
    float agentHeight = 2.0f;  // metres of headroom
    float cellSize = 0.2f;     // metres
    float cellHeight = 0.1f;   // metres
    float maxClimb = 0.3f;     // metres

    void describe(Fields& f) override;

    void Awake() override;
    void FixedUpdate() override;

    // The scene's system, or null.
    static NavigationSystem* Find(const Scene& scene);

    // A surface was shown or hidden: a rebuild starts when the mesh is next used, or after the
    // rebuild under way is swapped in.
    void MarkLayoutChanged() { layoutChanged_ = true; }

    // Moves from `from` toward `to` along the mesh surface (see NavMesh::MoveAlongSurface).
    // Without a mesh the move is not constrained: the result is `to`.
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 to);

    // The corners of a path on the mesh from `start` to `end`, both included (see
    // NavMesh::FindPath). Without a mesh the path is the straight line: start and end.
    std::vector<glm::vec3> FindPath(glm::vec3 start, glm::vec3 end);

    bool hasMesh();
    // Builds started, the one under way included.
    int buildCount() const { return buildCount_; }
    bool rebuildUnderWay() const { return rebuild_.has_value(); }

    void Register(NavAgent& agent);
    void Unregister(NavAgent& agent);

  private:
    NavLayout CollectLayout() const;
    void RebuildIfChanged();
    void SwapInWhenDue();
    void Install(std::optional<NavMesh> mesh);
    void AddToCrowd(NavAgent& agent);
    void SendChanges(NavAgent& agent);
    void ReadBack(NavAgent& agent);

    bool layoutChanged_ = true;
    int buildCount_ = 0;
    std::optional<NavMesh> mesh_;
    // Shared with the build under way; builds run one at a time, so never two at once.
    std::shared_ptr<NavFloorCache> floors_ = std::make_shared<NavFloorCache>();
    struct Rebuild {
        std::future<std::optional<NavMesh>> mesh;
        int stepsLeft = 0;
    };
    std::optional<Rebuild> rebuild_;
    std::optional<NavCrowd> crowd_;
    std::vector<Ref<NavAgent>> agents_;
};

}  // namespace depot
