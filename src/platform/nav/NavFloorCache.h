// NavFloorCache: the walkable floors of the last navigation mesh build, rasterised into Recast's
// compact heightfield before any obstacle is carved out. Most rebuilds only show or hide an
// obstacle (a machine, a separator): with the same floors and settings the next build starts
// from a copy of them instead of rasterising the floors again. Not thread-safe: builds that share
// one cache run one after another. Depends on NavMesh (NavBox, NavSettings) and Recast (private
// to the .cpp).
#pragma once

#include <memory>
#include <vector>

#include "platform/nav/NavMesh.h"

struct rcCompactHeightfield;

namespace depot {

class NavFloorCache {
  public:
    struct FloorsDeleter {
        void operator()(rcCompactHeightfield* floors) const;
    };
    using Floors = std::unique_ptr<rcCompactHeightfield, FloorsDeleter>;

    NavFloorCache();
    NavFloorCache(const NavFloorCache&) = delete;
    NavFloorCache& operator=(const NavFloorCache&) = delete;
    ~NavFloorCache();

    // A copy of the kept floors when they were made from exactly these boxes with these
    // settings; null otherwise, or when the copy cannot be allocated.
    Floors Find(const std::vector<NavBox>& walkable, const NavSettings& settings) const;
    // Keeps a copy of `floors`, made from these boxes with these settings, instead of the last.
    void Keep(const std::vector<NavBox>& walkable, const NavSettings& settings,
              const rcCompactHeightfield& floors);

  private:
    std::vector<NavBox> walkable_;
    NavSettings settings_;
    Floors floors_;
};

}  // namespace depot
