#include "platform/ads/SimulatedAdViews.h"

#include "platform/ads/SimulatedFullScreenAds.h"

namespace depot {

SimulatedAdViews::SimulatedAdViews(AdSimulation& simulation, std::string serviceName)
    : simulation_(simulation), serviceName_(std::move(serviceName)) {}

void SimulatedAdViews::Create(const std::string& adUnitId, AdViewPosition position) {
    simulation_.Record(serviceName_, "create", adUnitId);
    views_[adUnitId] = AdViewState{position};
    const LoadOutcome outcome = simulation_.NextLoad(adUnitId);
    simulation_.Post(simulation_.DelayOf(outcome), [this, adUnitId, outcome] {
        const AdInfo info{adUnitId, SimulatedFullScreenAds::kNetworkName};
        if (outcome.fills) {
            views_[adUnitId].loaded = true;
            onAdLoaded.Fire(adUnitId, info);
        } else {
            onAdLoadFailed.Fire(adUnitId, AdError{204, outcome.error});
        }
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
