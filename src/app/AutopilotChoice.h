// AutopilotChoice: what the autopilot does next, from the places the survey lists. In order:
// the cheapest next step the wallet covers (pay zone, station or pad); a car for a full stack
// (or for any stack when no table has a package ready); the table whose ready packages pay most
// while there is room; the nearest table to wait at; and, when no car can come at all, the
// cheapest zone with what there is. Between equal purchases it goes to the one this player
// prefers: each place gets a rank from the run's seed the first time it is seen, so different
// seeds break the ties differently and each seed always the same way.
// Depends on: AutopilotPlace, Random.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "app/AutopilotPlace.h"
#include "platform/Random.h"

namespace depot {

class GameObject;

class AutopilotChoice {
  public:
    explicit AutopilotChoice(Random& random) : random_(random) {}

    // What the courier standing at `from`, carrying `carried` of `capacity`, does next.
    std::optional<AutopilotPlace> Choose(const std::vector<AutopilotPlace>& places, glm::vec3 from,
                                         int carried, int capacity, int wallet, bool carsCanCome);
    // Forgets the ranks of a scene that has gone.
    void Forget() { ranks_.clear(); }

  private:
    int Rank(const ObjectRef& object);

    Random& random_;
    std::map<const GameObject*, int> ranks_;
};

}  // namespace depot
