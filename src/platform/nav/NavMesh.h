// NavMesh: the walkable surface of a depot, built with Recast from floor slabs and obstacle
// boxes, and queried with Detour (nearest point, moving along the surface, straight paths).
// Knows nothing of scene objects: the scene hands it a NavLayout. Depends on Recast/Detour
// (private to the .cpp), GLM and the log.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

class dtNavMesh;
class dtNavMeshQuery;

namespace depot {

class NavFloorCache;

// An oriented box: y is up; yaw turns about +y, +90 degrees turns +z to +x.
struct NavBox {
    glm::vec3 center{0.0f};       // metres
    glm::vec3 halfExtents{0.0f};  // metres, before the yaw
    float yawDegrees = 0.0f;      // degrees about +y
};

struct NavLayout {
    std::vector<NavBox> walkable;   // floor slabs: their top faces are walkable
    std::vector<NavBox> obstacles;  // machines, tables, walls, separators: carved out of the floor
};

struct NavSettings {
    float agentRadius = 0.4f;  // metres kept clear of every edge and obstacle
    float agentHeight = 2.0f;  // metres of headroom an agent needs
    float cellSize = 0.2f;     // metres, horizontal voxel size (finer: truer edges, slower build)
    float cellHeight = 0.1f;   // metres, vertical voxel size
    float maxClimb = 0.3f;     // metres, the highest step an agent walks up
};

// A built navigation mesh. Movable, not copyable. Queries share one Detour query object, so
// they belong to the game thread.
class NavMesh {
  public:
    // Empty when the layout or the settings give no walkable surface; the reason is logged.
    // With a floor cache, floors unchanged since its last build are not rasterised again; the
    // mesh is the same either way.
    static std::optional<NavMesh> Build(const NavLayout& layout, const NavSettings& settings,
                                        NavFloorCache* floors = nullptr);

    NavMesh(NavMesh&&) noexcept;
    NavMesh& operator=(NavMesh&&) noexcept;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;
    ~NavMesh();

    const NavSettings& Settings() const { return settings_; }

    // The point on the mesh nearest to p, searched within a few metres; nullopt if none.
    std::optional<glm::vec3> NearestPoint(glm::vec3 p) const;

    // Moves from `from` toward `to` along the surface, sliding along edges and obstacles instead
    // of passing through them. On open floor the result has exactly the x and z of `to`; its y
    // is the surface height there. A `from` off the mesh is first put on its nearest point; with
    // no mesh near `from` the result is `from` itself. A `from` at the end of the previous move
    // starts on that move's polygon without searching for the nearest one.
    glm::vec3 MoveAlongSurface(glm::vec3 from, glm::vec3 to);

    // The corners of a straight-line path from start to end (both put on the mesh first), start
    // and end included. Empty when either has no mesh nearby or end cannot be reached.
    std::vector<glm::vec3> FindPath(glm::vec3 start, glm::vec3 end) const;

  private:
    friend class NavCrowd;  // walks its agents on mesh_

    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh(std::shared_ptr<dtNavMesh> mesh, std::unique_ptr<dtNavMeshQuery, QueryDeleter> query,
            const NavSettings& settings);

    // The height of a flat polygon (a dtPolyRef) everywhere on it; NaN when it is not flat.
    float FlatHeight(std::uint64_t poly) const;

    // Shared so that a crowd keeps walking on this mesh until it is rebound to a new one.
    std::shared_ptr<dtNavMesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    NavSettings settings_;
    // Where the last MoveAlongSurface ended, and on which polygon (a dtPolyRef; 0: none yet).
    std::uint64_t lastMovePoly_ = 0;
    glm::vec3 lastMoveEnd_{0.0f};
    // Whether that polygon's outline, seen from above, holds the end (it was not found by a slide).
    bool lastMoveHeld_ = false;
    std::vector<float> flatHeights_;  // see FlatHeight, by polygon index
};

}  // namespace depot
