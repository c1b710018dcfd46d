// NavMesh: Recast build of the depot floor and Detour queries on it.
// Depends on Recast, Detour, GLM and the log.
//
// Build, in order: rasterise the top faces of the floor slabs, drop spans without headroom
// (or copy the result from the floor cache when the floors are those of its last build), carve the
// obstacles' footprints out as null area, erode by the agent radius, partition into regions
// (watershed), trace contours, make polygons and their detail, pack one Detour tile.
#include "platform/nav/NavMesh.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <array>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/FloatBits.h"
#include "platform/Log.h"
#include "platform/nav/DetourQuery.h"
#include "platform/nav/NavFloorCache.h"

namespace depot {

namespace {

constexpr int kMaxPathPolys = 256;
constexpr int kMaxVisitedPolys = 16;
constexpr int kMaxGridCellsPerSide = 4096;
constexpr float kMinRegionAreaSquareMetres = 2.0f;  // smaller islands are dropped
constexpr float kMergeRegionAreaSquareMetres = 16.0f;
constexpr float kMaxEdgeLengthMetres = 12.0f;
constexpr float kMaxSimplificationErrorCells = 1.3f;
constexpr float kDetailSampleDistanceCells = 6.0f;
constexpr float kDetailSampleMaxErrorCells = 1.0f;
// The lowest floor top sits this fraction of a cell below a grid line, so rasterising snaps it
// up by that little instead of by a whole cell.
constexpr float kFloorTopBelowGridLine = 0.01f;
constexpr unsigned short kWalkableFlag = 1;

// Forwards Recast's build messages to the log.
class RecastLog : public rcContext {
  public:
    RecastLog() : rcContext(true) { enableTimer(false); }

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        const std::string_view text(message, static_cast<std::size_t>(length));
        if (category == RC_LOG_ERROR) {
            Log::Error("navigation mesh build: {}", text);
        }
    }
};

// The queries' filter: every polygon, all at the same cost. Made once, as its constructor fills a
// table of costs; only read afterwards.
const dtQueryFilter& EveryPolygon() {
    static const dtQueryFilter filter;
    return filter;
}

template <auto Free>
struct FreeWith {
    void operator()(auto* object) const { Free(object); }
};
using Heightfield = std::unique_ptr<rcHeightfield, FreeWith<rcFreeHeightField>>;
using CompactHeightfield = NavFloorCache::Floors;
using ContourSet = std::unique_ptr<rcContourSet, FreeWith<rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, FreeWith<rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, FreeWith<rcFreePolyMeshDetail>>;

struct DetourData {
    unsigned char* bytes = nullptr;  // dtAlloc'ed; owned until the mesh takes it
    int size = 0;
    ~DetourData() { dtFree(bytes); }
};

// The four corners, in order around the box, of its horizontal section at height y.
std::array<Float3, 4> Footprint(const NavBox& box, float y) {
    const float yaw = glm::radians(box.yawDegrees);
    const glm::vec3 alongX{std::cos(yaw), 0.0f, -std::sin(yaw)};  // where local +x points
    const glm::vec3 alongZ{std::sin(yaw), 0.0f, std::cos(yaw)};   // where local +z points
    const glm::vec3 centre{box.center.x, y, box.center.z};
    const glm::vec3 x = alongX * box.halfExtents.x;
    const glm::vec3 z = alongZ * box.halfExtents.z;
    return {ToFloat3(centre - x - z), ToFloat3(centre - x + z), ToFloat3(centre + x + z),
            ToFloat3(centre + x - z)};
}

float Top(const NavBox& box) {
    return box.center.y + box.halfExtents.y;
}
float Bottom(const NavBox& box) {
    return box.center.y - box.halfExtents.y;
}

bool SettingsAreValid(const NavSettings& s) {
    return s.agentRadius >= 0.0f && s.agentHeight > 0.0f && s.cellSize > 0.0f &&
           s.cellHeight > 0.0f && s.maxClimb >= 0.0f;
}

rcConfig MakeConfig(const NavLayout& layout, const NavSettings& s) {
    rcConfig config{};
    config.cs = s.cellSize;
    config.ch = s.cellHeight;
    config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    config.walkableSlopeAngle = 45.0f;
    config.maxEdgeLen = static_cast<int>(kMaxEdgeLengthMetres / s.cellSize);
    config.maxSimplificationError = kMaxSimplificationErrorCells;
    const float cellArea = s.cellSize * s.cellSize;
    config.minRegionArea = static_cast<int>(kMinRegionAreaSquareMetres / cellArea);
    config.mergeRegionArea = static_cast<int>(kMergeRegionAreaSquareMetres / cellArea);
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.detailSampleDist = kDetailSampleDistanceCells * s.cellSize;
    config.detailSampleMaxError = kDetailSampleMaxErrorCells * s.cellHeight;

    glm::vec3 low{INFINITY};
    glm::vec3 high{-INFINITY};
    for (const NavBox& box : layout.walkable) {
        for (const Float3& corner : Footprint(box, Top(box))) {
            low = glm::min(low, ToVec3(corner.data()));
            high = glm::max(high, ToVec3(corner.data()));
        }
    }
    low.y -= (1.0f - kFloorTopBelowGridLine) * s.cellHeight;
    high.y += s.agentHeight;
    rcVcopy(config.bmin, ToFloat3(low).data());
    rcVcopy(config.bmax, ToFloat3(high).data());
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    return config;
}

bool RasteriseFloors(RecastLog& log, const NavLayout& layout, const rcConfig& config,
                     rcHeightfield& heightfield) {
    for (const NavBox& box : layout.walkable) {
        const std::array<Float3, 4> c = Footprint(box, Top(box));
        const bool ok = rcRasterizeTriangle(&log, c[0].data(), c[1].data(), c[2].data(),
                                            RC_WALKABLE_AREA, heightfield, config.walkableClimb) &&
                        rcRasterizeTriangle(&log, c[0].data(), c[2].data(), c[3].data(),
                                            RC_WALKABLE_AREA, heightfield, config.walkableClimb);
        if (!ok) {
            return false;
        }
    }
    return true;
}

// An obstacle blocks every floor on which an agent standing would overlap it.
void CarveObstacles(RecastLog& log, const NavLayout& layout, const NavSettings& s,
                    rcCompactHeightfield& compact) {
    for (const NavBox& box : layout.obstacles) {
        const std::array<Float3, 4> corners = Footprint(box, box.center.y);
        rcMarkConvexPolyArea(&log, corners[0].data(), static_cast<int>(corners.size()),
                             Bottom(box) - s.agentHeight, Top(box), RC_NULL_AREA, compact);
    }
}

// The floor tops as spans of a heightfield, less those without headroom for an agent; null on
// failure.
Heightfield BuildHeightfield(RecastLog& log, const NavLayout& layout, const rcConfig& config) {
    Heightfield heightfield(rcAllocHeightfield());
    if (!heightfield ||
        !rcCreateHeightfield(&log, *heightfield, config.width, config.height, config.bmin,
                             config.bmax, config.cs, config.ch) ||
        !RasteriseFloors(log, layout, config, *heightfield)) {
        return nullptr;
    }
    // No ledge filter: erosion already keeps agents off a drop, as off any other boundary.
    rcFilterLowHangingWalkableObstacles(&log, config.walkableClimb, *heightfield);
    rcFilterWalkableLowHeightSpans(&log, config.walkableHeight, *heightfield);
    return heightfield;
}

// The floors' compact heightfield: a copy of the cached one when the floors and settings are
// those of the last build, else rasterised anew and kept in the cache. Null on failure.
CompactHeightfield BuildFloors(RecastLog& log, const NavLayout& layout, const NavSettings& s,
                               const rcConfig& config, NavFloorCache* cache) {
    if (cache != nullptr) {
        if (CompactHeightfield floors = cache->Find(layout.walkable, s)) {
            return floors;
        }
    }
    const Heightfield heightfield = BuildHeightfield(log, layout, config);
    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!heightfield || !compact ||
        !rcBuildCompactHeightfield(&log, config.walkableHeight, config.walkableClimb, *heightfield,
                                   *compact)) {
        return nullptr;
    }
    if (cache != nullptr) {
        cache->Keep(layout.walkable, s, *compact);
    }
    return compact;
}

// The floors with the obstacles carved out and eroded by the agent radius, partitioned into
// regions. False on failure.
bool BuildRegions(RecastLog& log, const NavLayout& layout, const NavSettings& s,
                  const rcConfig& config, rcCompactHeightfield& compact) {
    CarveObstacles(log, layout, s, compact);
    return rcErodeWalkableArea(&log, config.walkableRadius, compact) &&
           rcBuildDistanceField(&log, compact) &&
           rcBuildRegions(&log, compact, 0, config.minRegionArea, config.mergeRegionArea);
}

struct Polygons {
    PolyMesh mesh;
    PolyMeshDetail detail;
};

// The regions traced into walkable polygons with their height detail; none on failure or
// (logged) when no walkable polygon is left.
std::optional<Polygons> BuildPolygons(RecastLog& log, const rcConfig& config,
                                      rcCompactHeightfield& compact) {
    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&log, compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        return std::nullopt;
    }
    Polygons polygons{PolyMesh(rcAllocPolyMesh()), PolyMeshDetail(rcAllocPolyMeshDetail())};
    rcPolyMesh* polys = polygons.mesh.get();
    if (!polys || !rcBuildPolyMesh(&log, *contours, config.maxVertsPerPoly, *polys)) {
        return std::nullopt;
    }
    if (!polygons.detail || !rcBuildPolyMeshDetail(&log, *polys, compact, config.detailSampleDist,
                                                   config.detailSampleMaxError, *polygons.detail)) {
        return std::nullopt;
    }
    if (polys->npolys == 0) {
        Log::Error("navigation mesh build: no walkable surface is left after the obstacles");
        return std::nullopt;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = kWalkableFlag;
    }
    return polygons;
}

// Packs the polygons into the data of one Detour tile; false (logged) on failure.
bool PackTile(const Polygons& polygons, const rcConfig& config, const NavSettings& s,
              DetourData& data) {
    const rcPolyMesh& polys = *polygons.mesh;
    const rcPolyMeshDetail& detail = *polygons.detail;
    dtNavMeshCreateParams params{};
    params.verts = polys.verts;
    params.vertCount = polys.nverts;
    params.polys = polys.polys;
    params.polyAreas = polys.areas;
    params.polyFlags = polys.flags;
    params.polyCount = polys.npolys;
    params.nvp = polys.nvp;
    params.detailMeshes = detail.meshes;
    params.detailVerts = detail.verts;
    params.detailVertsCount = detail.nverts;
    params.detailTris = detail.tris;
    params.detailTriCount = detail.ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    rcVcopy(params.bmin, polys.bmin);
    rcVcopy(params.bmax, polys.bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &data.bytes, &data.size)) {
        Log::Error("navigation mesh build: Detour could not pack {} polygons", polys.npolys);
        return false;
    }
    return true;
}

// Runs Recast and packs its result into Detour tile data; false (logged) on failure.
bool BuildTileData(const NavLayout& layout, const NavSettings& s, NavFloorCache* cache,
                   DetourData& data) {
    RecastLog log;
    const rcConfig config = MakeConfig(layout, s);
    if (config.width > kMaxGridCellsPerSide || config.height > kMaxGridCellsPerSide) {
        Log::Error("navigation mesh build: the floor spans {} x {} cells, more than {} per side",
                   config.width, config.height, kMaxGridCellsPerSide);
        return false;
    }
    const CompactHeightfield compact = BuildFloors(log, layout, s, config, cache);
    if (!compact || !BuildRegions(log, layout, s, config, *compact)) {
        return false;
    }
    const std::optional<Polygons> polygons = BuildPolygons(log, config, *compact);
    return polygons && PackTile(*polygons, config, s, data);
}

// Each polygon's height where it is flat (its corners and height detail all at one height), else
// NaN; indexed like the polygons of the mesh's one tile. Detour interpolates a height on a flat
// polygon from equal heights, which gives that height exactly unless it is -0.
std::vector<float> FlatHeights(const dtNavMesh& mesh) {
    const dtMeshTile* tile = mesh.getTile(0);
    if (tile == nullptr || tile->header == nullptr) {
        return {};
    }
    std::vector<float> heights(static_cast<std::size_t>(tile->header->polyCount),
                               std::numeric_limits<float>::quiet_NaN());
    for (std::size_t i = 0; i < heights.size(); ++i) {
        const dtPoly& poly = tile->polys[i];
        const dtPolyDetail& detail = tile->detailMeshes[i];
        const float y = tile->verts[3 * poly.verts[0] + 1];
        const auto atY = [y](float height) { return SameBits(height, y); };
        bool flat = poly.getType() == DT_POLYTYPE_GROUND && !std::signbit(y);
        for (int v = 1; flat && v < poly.vertCount; ++v) {
            flat = atY(tile->verts[3 * poly.verts[v] + 1]);
        }
        for (unsigned v = 0; flat && v < detail.vertCount; ++v) {
            flat = atY(tile->detailVerts[3 * (detail.vertBase + v) + 1]);
        }
        if (flat) {
            heights[i] = y;
        }
    }
    return heights;
}

}  // namespace

void NavMesh::QueryDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

std::optional<NavMesh> NavMesh::Build(const NavLayout& layout, const NavSettings& settings,
                                      NavFloorCache* floors) {
    if (!SettingsAreValid(settings)) {
        Log::Error("navigation mesh build: sizes must be positive (cell size {}, cell height {})",
                   settings.cellSize, settings.cellHeight);
        return std::nullopt;
    }
    if (layout.walkable.empty()) {
        Log::Error("navigation mesh build: the layout has no walkable floor");
        return std::nullopt;
    }
    DetourData data;
    if (!BuildTileData(layout, settings, floors, data)) {
        return std::nullopt;
    }

    std::shared_ptr<dtNavMesh> mesh(dtAllocNavMesh(), dtFreeNavMesh);
    if (!mesh || dtStatusFailed(mesh->init(data.bytes, data.size, DT_TILE_FREE_DATA))) {
        Log::Error("navigation mesh build: Detour refused the tile data");
        return std::nullopt;
    }
    data.bytes = nullptr;  // the mesh frees it now

    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), kQueryMaxNodes))) {
        Log::Error("navigation mesh build: the mesh query could not be set up");
        return std::nullopt;
    }
    return NavMesh(std::move(mesh), std::move(query), settings);
}

NavMesh::NavMesh(std::shared_ptr<dtNavMesh> mesh,
                 std::unique_ptr<dtNavMeshQuery, QueryDeleter> query, const NavSettings& settings)
    : mesh_(std::move(mesh)),
      query_(std::move(query)),
      settings_(settings),
      flatHeights_(FlatHeights(*mesh_)) {}

NavMesh::NavMesh(NavMesh&&) noexcept = default;
NavMesh& NavMesh::operator=(NavMesh&&) noexcept = default;
NavMesh::~NavMesh() = default;

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 p) const {
    const dtQueryFilter& filter = EveryPolygon();
    const std::optional<PointOnMesh> nearest = FindNearest(*query_, filter, p);
    if (!nearest) {
        return std::nullopt;
    }
    return ToVec3(nearest->position.data());
}

glm::vec3 NavMesh::MoveAlongSurface(glm::vec3 from, glm::vec3 to) {
    const dtQueryFilter& filter = EveryPolygon();
    // A courier walks on from where its last step ended: that step's polygon holds `from`, so the
    // search for the nearest polygon is only needed when it stands somewhere else.
    const bool continuesLastMove =
        lastMovePoly_ != 0 && from.x == lastMoveEnd_.x && from.z == lastMoveEnd_.z;
    std::optional<PointOnMesh> start;
    if (continuesLastMove) {
        start = PointOnMesh{static_cast<dtPolyRef>(lastMovePoly_), ToFloat3(lastMoveEnd_)};
    } else {
        start = FindNearest(*query_, filter, from);
    }
    lastMovePoly_ = 0;
    if (!start) {
        return from;
    }
    // Most steps end on the polygon they start on, where Detour's slide would end at once.
    Float3 end = ToFloat3(to);
    dtPolyRef endPoly = start->poly;
    const bool held = HoldsFromAbove(*mesh_, start->poly, end);
    if (!held) {
        std::array<dtPolyRef, kMaxVisitedPolys> visited{};
        int visitedCount = 0;
        const dtStatus status = query_->moveAlongSurface(
            start->poly, start->position.data(), ToFloat3(to).data(), &filter, end.data(),
            visited.data(), &visitedCount, kMaxVisitedPolys);
        if (dtStatusFailed(status) || visitedCount == 0) {
            return ToVec3(start->position.data());
        }
        endPoly = visited[static_cast<std::size_t>(visitedCount - 1)];
    }
    const float flatHeight = held ? FlatHeight(endPoly) : std::numeric_limits<float>::quiet_NaN();
    if (!std::isnan(flatHeight)) {
        end[1] = flatHeight;
    } else {
        query_->getPolyHeight(endPoly, end.data(), &end[1]);
    }
    lastMovePoly_ = endPoly;
    lastMoveEnd_ = ToVec3(end.data());
    lastMoveHeld_ = held;
    return lastMoveEnd_;
}

float NavMesh::FlatHeight(std::uint64_t poly) const {
    const unsigned int index = mesh_->decodePolyIdPoly(static_cast<dtPolyRef>(poly));
    return index < flatHeights_.size() ? flatHeights_[index]
                                       : std::numeric_limits<float>::quiet_NaN();
}

std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 start, glm::vec3 end) const {
    const dtQueryFilter& filter = EveryPolygon();
    const std::optional<PointOnMesh> from = FindNearest(*query_, filter, start);
    const std::optional<PointOnMesh> to = FindNearest(*query_, filter, end);
    if (!from || !to) {
        return {};
    }
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    const dtStatus status =
        query_->findPath(from->poly, to->poly, from->position.data(), to->position.data(), &filter,
                         polys.data(), &polyCount, kMaxPathPolys);
    const bool reachesEnd =
        polyCount > 0 && polys[static_cast<std::size_t>(polyCount - 1)] == to->poly;
    if (dtStatusFailed(status) || !reachesEnd) {
        return {};
    }

    std::array<float, 3 * kMaxPathPolys> cornerCoordinates{};
    int cornerCount = 0;
    if (dtStatusFailed(query_->findStraightPath(from->position.data(), to->position.data(),
                                                polys.data(), polyCount, cornerCoordinates.data(),
                                                nullptr, nullptr, &cornerCount, kMaxPathPolys))) {
        return {};
    }
    std::vector<glm::vec3> corners;
    for (int i = 0; i < cornerCount; ++i) {
        corners.push_back(ToVec3(&cornerCoordinates[static_cast<std::size_t>(3 * i)]));
    }
    return corners;
}

}  // namespace depot
