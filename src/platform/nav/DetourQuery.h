// DetourQuery: what the navigation mesh and the crowd both ask of Detour: points in the form
// Detour takes them, and the polygon and point of the mesh nearest to a place. Included by the
// nav .cpp files only, so that Detour stays out of the public headers. Depends on Detour and GLM.
#pragma once

#include <DetourNavMeshQuery.h>

#include <array>
#include <optional>

#include <glm/vec3.hpp>

namespace depot {

inline constexpr int kQueryMaxNodes = 2048;
// Metres around a place within which the nearest point of the mesh is looked for.
inline constexpr float kSearchHalfExtents[3] = {2.0f, 4.0f, 2.0f};

using Float3 = std::array<float, 3>;  // Recast and Detour take points as float[3]

inline Float3 ToFloat3(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 ToVec3(const float* v) {
    return {v[0], v[1], v[2]};
}

struct PointOnMesh {
    dtPolyRef poly = 0;
    Float3 position{};
};

// Whether `poly` is a floor polygon of `mesh` whose outline, seen from above, holds `point`: the
// test Detour makes first when sliding from that polygon or taking its height. False for a
// polygon not in the mesh.
bool HoldsFromAbove(const dtNavMesh& mesh, dtPolyRef poly, const Float3& point);

// The nearest point of a polygon that `filter` lets through, within kSearchHalfExtents of `p`;
// none when there is no such polygon.
std::optional<PointOnMesh> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                       glm::vec3 p);

}  // namespace depot
