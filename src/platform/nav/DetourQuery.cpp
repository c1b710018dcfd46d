/*
 * Answers two questions about places on a Detour mesh: whether a floor polygon's outline holds a
 * point, and which mesh point lies nearest.
 */
#include "platform/nav/DetourQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

namespace depot {

bool HoldsFromAbove(const dtNavMesh& mesh, dtPolyRef poly, const Float3& point) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* polygon = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(poly, &tile, &polygon)) ||
        polygon->getType() != DT_POLYTYPE_GROUND) {
        return false;
    }
    // Sized for the largest polygon Detour allows; the corners are gathered here because a polygon
    // holds only indices into its tile's vertices.
    std::array<float, 3 * DT_VERTS_PER_POLYGON> corners{};
    for (int i = 0; i < polygon->vertCount; ++i) {
        dtVcopy(&corners[static_cast<std::size_t>(3 * i)], &tile->verts[3 * polygon->verts[i]]);
    }
    return dtPointInPolygon(point.data(), corners.data(), polygon->vertCount);
}

std::optional<PointOnMesh> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                       glm::vec3 p) {
    PointOnMesh nearest;
    const dtStatus status = query.findNearestPoly(ToFloat3(p).data(), kSearchHalfExtents, &filter,
                                                  &nearest.poly, nearest.position.data());
    // A search that finds nothing can still succeed, leaving the reference 0, so both are tested.
    if (dtStatusFailed(status) || nearest.poly == 0) {
        return std::nullopt;
    }
    return nearest;
}

}  // namespace depot
