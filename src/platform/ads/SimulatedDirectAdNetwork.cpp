/*
 * Creates ads on a filled load and plays them on the simulation's clock. Each ad carries a
 * presenter that leads back to Present, which turns the scripted outcome into a timed show or a
 * posted failure. The network holds shown ads by weak pointer, so the game's own pointer keeps an
 * ad alive, and an ad released or destroyed during its show gets no further events.
 */
#include "platform/ads/SimulatedDirectAdNetwork.h"

#include <string>

namespace depot {

namespace {

// Runs an ad's handler unless the ad is gone or destroyed by then.
template <class Handler, class... Args>
void Deliver(const std::weak_ptr<DirectAd>& weakAd, Handler DirectAd::*handler, Args&&... args) {
    // The lock keeps the ad alive during the call, even if its handler releases the game's last
    // pointer.
    const std::shared_ptr<DirectAd> ad = weakAd.lock();
    if (!ad || ad->isDestroyed()) {
        return;
    }
    const Handler call = (*ad).*handler;  // the handler may replace itself
    if (call) {
        call(std::forward<Args>(args)...);
    }
}

}  // namespace

SimulatedDirectAdNetwork::SimulatedDirectAdNetwork(AdSimulation& simulation)
    : simulation_(simulation) {}

void SimulatedDirectAdNetwork::Initialize(std::function<void()> onComplete) {
    simulation_.Record("direct", "initialize");
    simulation_.Post(simulation_.policy().initDelaySeconds, std::move(onComplete));
}

void SimulatedDirectAdNetwork::LoadInterstitial(const std::string& adUnitId,
                                                const DirectAdRequest& /*request*/,
                                                LoadCompletion<DirectInterstitialAd> onLoaded) {
    Load<DirectInterstitialAd>(adUnitId, "load interstitial", std::move(onLoaded));
}

void SimulatedDirectAdNetwork::LoadRewarded(const std::string& adUnitId,
                                            const DirectAdRequest& /*request*/,
                                            LoadCompletion<DirectRewardedAd> onLoaded) {
    Load<DirectRewardedAd>(adUnitId, "load rewarded", std::move(onLoaded));
}

// Serves both formats, which differ in the ad class and the recorded text. The outcome is drawn at
// the request, not when the delay ends, so scripted outcomes are used up in the order of the
// requests.
template <class Ad>
void SimulatedDirectAdNetwork::Load(const std::string& adUnitId, const char* kind,
                                    LoadCompletion<Ad> onLoaded) {
    simulation_.Record("direct", kind, adUnitId);
    const LoadOutcome outcome = simulation_.NextFullScreenLoad(adUnitId);
    simulation_.Post(simulation_.DelayOf(outcome), [this, adUnitId, outcome, onLoaded] {
        if (!outcome.fills) {
            onLoaded(nullptr, AdError{3, outcome.error});
            return;
        }
        // Failed loads take no number: a fill, a failure and a fill give responses 1 and 2.
        const std::string response = "Simulated direct response " + std::to_string(++loadsFilled_);
        // The presenter keeps a plain pointer to this network, which must therefore outlive the
        // ads it made.
        auto ad = std::make_shared<Ad>(
            response, [this, adUnitId](DirectAd& shown, RewardHandler onUserEarnedReward) {
                Present(shown, adUnitId, std::move(onUserEarnedReward));
            });
        onLoaded(std::move(ad), std::nullopt);
    });
}

void SimulatedDirectAdNetwork::Present(DirectAd& ad, const std::string& adUnitId,
                                       RewardHandler onUserEarnedReward) {
    simulation_.Record("direct", "show", adUnitId);
    // Works because Load made the ad with make_shared; an ad not owned by a shared_ptr would give
    // an empty pointer and lose its events.
    const std::weak_ptr<DirectAd> weakAd = ad.weak_from_this();
    const ShowOutcome outcome = simulation_.NextShow(adUnitId);
    // Posted rather than called, so that the failure does not run inside the game's own Show()
    // call.
    const auto failToOpen = [this, weakAd](std::string error) {
        simulation_.Post(0.0, [weakAd, error] {
            Deliver(weakAd, &DirectAd::onAdFullScreenContentFailed, AdError{-1, error});
        });
    };
    if (outcome == ShowOutcome::failToDisplay) {
        failToOpen(simulation_.policy().displayError);
        return;
    }
    const AdSimulationPolicy& policy = simulation_.policy();
    // The handler decides the format: a rewarded ad shown with an empty handler plays as an
    // interstitial.
    const bool rewarded = static_cast<bool>(onUserEarnedReward);
    FullScreenShow show;
    show.description = rewarded ? "rewarded video" : "interstitial";
    show.startTime = simulation_.now();
    show.onEnd = [weakAd] { Deliver(weakAd, &DirectAd::onAdFullScreenContentClosed); };
    // An early close sets no reward time and no reward handler, so the player gets the closed
    // event alone.
    if (outcome == ShowOutcome::closeEarly) {
        show.endTime = show.startTime + policy.earlyCloseSeconds;
    } else if (rewarded) {
        // With a 30 second video and 2 seconds to close, a show begun at 100 rewards at 130 and
        // ends at 132.
        show.rewardTime = show.startTime + policy.videoSeconds;
        show.endTime = *show.rewardTime + policy.closeAfterRewardSeconds;
        show.onReward = [weakAd, onUserEarnedReward] {
            const std::shared_ptr<DirectAd> live = weakAd.lock();
            if (live && !live->isDestroyed()) {
                onUserEarnedReward(Reward{kRewardLabel, kRewardAmount});
            }
        };
    } else {
        show.endTime = show.startTime + policy.interstitialSeconds;
    }
    // The ad is already marked as shown here, so after a refusal the game has to load a new one.
    if (!simulation_.BeginShow(std::move(show))) {
        failToOpen("Another ad is on screen");
    }
}

}  // namespace depot
