// NavFloorCache: keeping and copying the floors' compact heightfield.
// Depends on Recast.
#include "platform/nav/NavFloorCache.h"

#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cstddef>

namespace depot {

namespace {

// A copy of `count` elements of `from` in memory of Recast's allocator (which frees the copy
// with its heightfield); null when `from` is null or nothing can be allocated.
template <typename T>
T* CopyArray(const T* from, std::size_t count) {
    if (from == nullptr || count == 0) {
        return nullptr;
    }
    T* to = static_cast<T*>(rcAlloc(sizeof(T) * count, RC_ALLOC_PERM));
    if (to != nullptr) {
        std::copy(from, from + count, to);
    }
    return to;
}

// Deep copy: the arrays are duplicated, so neither heightfield points into the other. Each goes to
// `to` as soon as it is made, so when a later one fails the deleter frees the earlier ones too.
NavFloorCache::Floors Copy(const rcCompactHeightfield& from) {
    NavFloorCache::Floors to(rcAllocCompactHeightfield());
    if (!to) {
        return nullptr;
    }
    // Cells are counted per grid column, the other arrays per span. Widening before the
    // multiplication keeps a large grid from overflowing int.
    const auto cellCount =
        static_cast<std::size_t>(from.width) * static_cast<std::size_t>(from.height);
    const auto spanCount = static_cast<std::size_t>(from.spanCount);
    to->width = from.width;
    to->height = from.height;
    to->spanCount = from.spanCount;
    to->walkableHeight = from.walkableHeight;
    to->walkableClimb = from.walkableClimb;
    to->borderSize = from.borderSize;
    to->maxDistance = from.maxDistance;
    to->maxRegions = from.maxRegions;
    rcVcopy(to->bmin, from.bmin);
    rcVcopy(to->bmax, from.bmax);
    to->cs = from.cs;
    to->ch = from.ch;
    to->cells = CopyArray(from.cells, cellCount);
    to->spans = CopyArray(from.spans, spanCount);
    to->dist = CopyArray(from.dist, spanCount);
    to->areas = CopyArray(from.areas, spanCount);
    // A null array counts as a failure only where there was something to copy: a heightfield
    // without a distance field has a null `dist`, which stays null.
    const bool copied =
        (to->cells != nullptr || cellCount == 0) && (to->spans != nullptr || spanCount == 0) &&
        (to->areas != nullptr || spanCount == 0) && (to->dist != nullptr || from.dist == nullptr);
    return copied ? std::move(to) : nullptr;
}

// The comparison is exact, so the slightest change in a setting is a miss.
bool SameSettings(const NavSettings& a, const NavSettings& b) {
    return a.agentRadius == b.agentRadius && a.agentHeight == b.agentHeight &&
           a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.maxClimb == b.maxClimb;
}

bool SameBox(const NavBox& a, const NavBox& b) {
    return a.center == b.center && a.halfExtents == b.halfExtents && a.yawDegrees == b.yawDegrees;
}

}  // namespace

void NavFloorCache::FloorsDeleter::operator()(rcCompactHeightfield* floors) const {
    rcFreeCompactHeightfield(floors);
}

NavFloorCache::NavFloorCache() = default;
NavFloorCache::~NavFloorCache() = default;

NavFloorCache::Floors NavFloorCache::Find(const std::vector<NavBox>& walkable,
                                          const NavSettings& settings) const {
    // The boxes must match in number and order: with A, B kept, asking for B, A is a miss.
    if (!floors_ || !SameSettings(settings, settings_) ||
        !std::equal(walkable.begin(), walkable.end(), walkable_.begin(), walkable_.end(),
                    SameBox)) {
        return nullptr;
    }
    // The caller owns the copy and can change it without touching the kept floors. If copying
    // fails it gets null, the same as a miss.
    return Copy(*floors_);
}

void NavFloorCache::Keep(const std::vector<NavBox>& walkable, const NavSettings& settings,
                         const rcCompactHeightfield& floors) {
    // Replaces the floors kept before. Should the copy fail, floors_ is null and Find misses
    // whatever it is asked for.
    floors_ = Copy(floors);
    walkable_ = walkable;
    settings_ = settings;
}

}  // namespace depot
