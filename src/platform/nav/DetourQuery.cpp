#include "platform/nav/DetourQuery.h"

namespace depot {

std::optional<PointOnMesh> FindNearest(const dtNavMeshQuery& query, const dtQueryFilter& filter,
                                       glm::vec3 p) {
    PointOnMesh nearest;
    const dtStatus status = query.findNearestPoly(ToFloat3(p).data(), kSearchHalfExtents, &filter,
                                                  &nearest.poly, nearest.position.data());
    if (dtStatusFailed(status) || nearest.poly == 0) {
        return std::nullopt;
    }
    return nearest;
}

}  // namespace depot
