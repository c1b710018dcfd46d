/*
 * Moves each ad unit through idle, loading, ready and showing, and back to idle when a load fails,
 * a show fails or the ad ends. Load starts from idle and Show from ready; the rest of the path
 * runs in callbacks posted to the simulation or held by the show. The state changes before the
 * matching event fires, so a handler may call Load or Show again at once.
 */
#include "platform/ads/SimulatedFullScreenAds.h"

namespace depot {

SimulatedFullScreenAds::SimulatedFullScreenAds(AdSimulation& simulation, FullScreenFormat format)
    : simulation_(simulation), format_(format) {}

const char* SimulatedFullScreenAds::serviceName() const {
    switch (format_) {
        case FullScreenFormat::rewarded:
            return "mediation.rewarded";
        case FullScreenFormat::interstitial:
            return "mediation.interstitial";
        case FullScreenFormat::appOpen:
            return "mediation.appOpen";
    }
    // Reached if the format holds none of the named values; it gives the function a result on that
    // path too.
    return "mediation";
}

void SimulatedFullScreenAds::Load(const std::string& adUnitId) {
    simulation_.Record(serviceName(), "load", adUnitId);
    // The request is recorded even when ignored, but it draws no outcome, so a repeated load does
    // not use up a scripted one.
    if (StateOf(adUnitId) != UnitState::idle) {
        return;
    }
    units_[adUnitId] = UnitState::loading;
    const LoadOutcome outcome = simulation_.NextFullScreenLoad(adUnitId);
    simulation_.Post(simulation_.DelayOf(outcome), [this, adUnitId, outcome] {
        if (outcome.fills) {
            units_[adUnitId] = UnitState::ready;
            onAdLoaded.Fire(adUnitId, AdInfo{adUnitId, kNetworkName});
        } else {
            // Back to idle before the event, or a retry from the failure handler would be ignored
            // as still loading.
            units_[adUnitId] = UnitState::idle;
            onAdLoadFailed.Fire(adUnitId, AdError{204, outcome.error});
        }
    });
}

bool SimulatedFullScreenAds::IsReady(const std::string& adUnitId) const {
    return StateOf(adUnitId) == UnitState::ready;
}

void SimulatedFullScreenAds::Show(const std::string& adUnitId) {
    simulation_.Record(serviceName(), "show", adUnitId);
    // This failure leaves the state alone: a show asked for during a load does not cancel the
    // load.
    if (!IsReady(adUnitId)) {
        ReportDisplayFailure(adUnitId, "The ad is not ready");
        return;
    }
    const ShowOutcome outcome = simulation_.NextShow(adUnitId);
    if (outcome == ShowOutcome::failToDisplay) {
        // A failed display spends the ad; the unit needs a new load before it can show.
        units_[adUnitId] = UnitState::idle;
        ReportDisplayFailure(adUnitId, simulation_.policy().displayError);
        return;
    }
    // The state becomes showing after the simulation accepts the show, so a refused one is not
    // left waiting for an end that does not come.
    if (!simulation_.BeginShow(MakeShow(adUnitId, outcome))) {
        units_[adUnitId] = UnitState::idle;
        ReportDisplayFailure(adUnitId, "Another ad is on screen");
        return;
    }
    units_[adUnitId] = UnitState::showing;
}

SimulatedFullScreenAds::UnitState SimulatedFullScreenAds::StateOf(
    const std::string& adUnitId) const {
    const auto found = units_.find(adUnitId);
    // A unit not seen before counts as idle, and asking about it adds no entry.
    return found == units_.end() ? UnitState::idle : found->second;
}

void SimulatedFullScreenAds::ReportDisplayFailure(const std::string& adUnitId,
                                                  const std::string& error) {
    // The callback owns copies of the id and text, since the caller's strings may be gone when it
    // runs.
    simulation_.Post(0.0, [this, adUnitId, error] {
        onAdDisplayFailed.Fire(adUnitId, AdError{-1, error}, AdInfo{adUnitId, kNetworkName});
    });
}

FullScreenShow SimulatedFullScreenAds::MakeShow(const std::string& adUnitId, ShowOutcome outcome) {
    const AdSimulationPolicy& policy = simulation_.policy();
    const double start = simulation_.now();
    FullScreenShow show;
    show.startTime = start;
    // Frees the unit before onAdHidden, so the handler can load the next ad straight away.
    show.onEnd = [this, adUnitId] {
        units_[adUnitId] = UnitState::idle;
        onAdHidden.Fire(adUnitId, AdInfo{adUnitId, kNetworkName});
    };
    // An early close sets no reward time, although a rewarded show still gets its reward handler
    // below.
    if (outcome == ShowOutcome::closeEarly) {
        show.endTime = start + policy.earlyCloseSeconds;
    } else if (format_ == FullScreenFormat::rewarded) {
        // A 30 second video begun at 50, with 2 seconds to close, rewards at 80 and ends at 82.
        show.rewardTime = start + policy.videoSeconds;
        show.endTime = *show.rewardTime + policy.closeAfterRewardSeconds;
    } else {
        // App-open ads use the interstitial length as well.
        show.endTime = start + policy.interstitialSeconds;
    }
    switch (format_) {
        case FullScreenFormat::rewarded:
            show.description = "rewarded video";
            show.onReward = [this, adUnitId] {
                onAdReceivedReward.Fire(adUnitId, Reward{kRewardLabel, kRewardAmount},
                                        AdInfo{adUnitId, kNetworkName});
            };
            break;
        case FullScreenFormat::interstitial:
            show.description = "interstitial";
            break;
        case FullScreenFormat::appOpen:
            show.description = "app-open ad";
            break;
    }
    return show;
}

}  // namespace depot
