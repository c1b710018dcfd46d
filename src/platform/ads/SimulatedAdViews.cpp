/*
 * Keeps one state per ad unit and drives it from Create through load, failure and reload by
 * callbacks posted to the simulation. Show and Hide set a wish in that state, whether or not the
 * load is done. Each posted callback carries the number of the Create it belongs to, so work left
 * over from an earlier view of the same unit ends without effect.
 */
#include "platform/ads/SimulatedAdViews.h"

#include <algorithm>

#include "platform/ads/SimulatedFullScreenAds.h"

namespace depot {

SimulatedAdViews::SimulatedAdViews(AdSimulation& simulation, std::string serviceName)
    : simulation_(simulation), serviceName_(std::move(serviceName)) {}

void SimulatedAdViews::Create(const std::string& adUnitId, AdViewPosition position) {
    simulation_.Record(serviceName_, "create", adUnitId);
    AdViewState& view = views_[adUnitId];
    // Creating a unit again starts from a fresh state: the colour, the show request, the loaded
    // mark and the back-off are all lost.
    view = AdViewState{position};
    // The counter is shared by all units and not reset, so no two views have the same number.
    view.creation = ++creations_;
    Load(adUnitId, view.creation);
}

void SimulatedAdViews::Load(const std::string& adUnitId, int creation) {
    const LoadOutcome outcome = simulation_.NextLoad(adUnitId);
    simulation_.Post(simulation_.DelayOf(outcome), [this, adUnitId, creation, outcome] {
        AdViewState& view = views_[adUnitId];
        if (view.creation != creation) {
            return;
        }
        const AdInfo info{adUnitId, SimulatedFullScreenAds::kNetworkName};
        if (outcome.fills) {
            view.loaded = true;
            view.reloadWait = 0;
            onAdLoaded.Fire(adUnitId, info);
            return;
        }
        // Failures in a row wait 2, 4, 8, 16, 32, 64 and then 64 seconds each time; a fill sets
        // the wait back to 0.
        view.reloadWait = view.reloadWait == 0
                              ? kFirstReloadSeconds
                              : std::min(kLongestReloadSeconds, 2 * view.reloadWait);
        // Queued before the failure event fires, so a handler that creates the view again makes
        // this reload stale.
        simulation_.Post(view.reloadWait, [this, adUnitId, creation] {
            if (views_[adUnitId].creation == creation) {
                simulation_.Record(serviceName_, "reload", adUnitId);
                Load(adUnitId, creation);
            }
        });
        onAdLoadFailed.Fire(adUnitId, AdError{204, outcome.error});
    });
}

void SimulatedAdViews::SetBackgroundColor(const std::string& adUnitId, glm::vec4 color) {
    const auto found = views_.find(adUnitId);
    if (found != views_.end()) {
        found->second.backgroundColor = color;
    }
}

void SimulatedAdViews::Show(const std::string& adUnitId) {
    simulation_.Record(serviceName_, "show", adUnitId);
    const auto found = views_.find(adUnitId);
    // A show of a unit not yet created is recorded but not remembered; Create must come first.
    if (found != views_.end()) {
        found->second.showRequested = true;
    }
}

void SimulatedAdViews::Hide(const std::string& adUnitId) {
    simulation_.Record(serviceName_, "hide", adUnitId);
    const auto found = views_.find(adUnitId);
    if (found != views_.end()) {
        found->second.showRequested = false;
    }
}

const AdViewState* SimulatedAdViews::Find(const std::string& adUnitId) const {
    const auto found = views_.find(adUnitId);
    return found == views_.end() ? nullptr : &found->second;
}

bool SimulatedAdViews::IsOnScreen(const std::string& adUnitId) const {
    const AdViewState* view = Find(adUnitId);
    return view != nullptr && view->onScreen();
}

}  // namespace depot
