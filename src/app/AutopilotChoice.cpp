/*
 * Picks one place by running passes over the list in order of priority; a later pass runs only
 * while the earlier ones found nothing. The passes share one running best and differ in their
 * filter and in the comparison they use. Equal prices are settled by a random rank drawn once per
 * object and remembered until the ranks are forgotten.
 */
#include "app/AutopilotChoice.h"

#include <algorithm>

#include "platform/GroundMaths.h"

namespace depot {

namespace {

using Task = AutopilotTask;

constexpr int kRankCount = 1 << 16;

}  // namespace

// Draws only on the first request for an object, so its preference holds steady from one choice to
// the next.
int AutopilotChoice::Rank(const ObjectRef& object) {
    const auto [found, added] = ranks_.try_emplace(object.get(), 0);
    if (added) {
        found->second = random_.Range(0, kRankCount);
    }
    return found->second;
}

std::optional<AutopilotPlace> AutopilotChoice::Choose(const std::vector<AutopilotPlace>& places,
                                                      glm::vec3 from, int carried, int capacity,
                                                      int wallet, bool carsCanCome) {
    const AutopilotPlace* best = nullptr;
    const auto consider = [&](const AutopilotPlace& place, auto better) {
        // The comparisons are strict, so on a full tie the place listed first stays.
        if (!best || better(place, *best)) {
            best = &place;
        }
    };
    const auto nearer = [from](const AutopilotPlace& a, const AutopilotPlace& b) {
        return HorizontalDistance(a.goal, from) < HorizontalDistance(b.goal, from);
    };
    const auto cheaperOrPreferred = [this](const AutopilotPlace& a, const AutopilotPlace& b) {
        return a.price != b.price ? a.price < b.price : Rank(a.object) < Rank(b.object);
    };
    const auto richer = [nearer](const AutopilotPlace& a, const AutopilotPlace& b) {
        return a.value != b.value ? a.value > b.value : nearer(a, b);
    };

    for (const AutopilotPlace& place : places) {
        if (Spends(place) && place.price <= wallet) {
            consider(place, cheaperOrPreferred);
        }
    }
    if (best) {
        return *best;
    }
    const bool anyReady = std::any_of(places.begin(), places.end(), [](const auto& place) {
        return place.task == Task::pickUp && place.value > 0;
    });
    // With 2 of 4 carried and a ready table listed, this pass is skipped and the courier fills up
    // first; with 4 of 4, or nothing ready, it delivers.
    if (carried > 0 && (carried >= capacity || !anyReady)) {
        for (const AutopilotPlace& place : places) {
            if (place.task == Task::deliver) {
                consider(place, nearer);
            }
        }
    }
    if (!best && carried < capacity) {
        for (const AutopilotPlace& place : places) {
            if (place.task == Task::pickUp && place.value > 0) {
                consider(place, richer);
            }
        }
    }
    // Also reached with a part load when no place to deliver is listed.
    if (!best && carried < capacity) {
        for (const AutopilotPlace& place : places) {
            if (place.task == Task::pickUp) {
                consider(place, nearer);
            }
        }
    }
    // Anything affordable was taken above, so these prices exceed the wallet: the money goes in as
    // a part payment.
    if (!best && wallet > 0 && !carsCanCome) {
        for (const AutopilotPlace& place : places) {
            if (place.task == Task::pay || place.task == Task::upgrade) {
                consider(place, cheaperOrPreferred);
            }
        }
    }
    return best ? std::optional<AutopilotPlace>(*best) : std::nullopt;
}

}  // namespace depot
