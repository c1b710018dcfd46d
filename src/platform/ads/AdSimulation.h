// AdSimulation: the shared core of the simulated ad and consent services. It keeps the
// services' game time, queues their callbacks and delivers them between frames, decides every
// load and show outcome (from the policy, a seeded generator and exact scripts), holds the one
// full-screen ad on screen with its timeline, and asks the app to pause while that ad shows.
// Depends on: Random, AdTypes, attribution/ServiceTime (the time it keeps).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/BoundedRecord.h"
#include "platform/Random.h"
#include "platform/attribution/ServiceTime.h"

namespace depot {

// How a show of a full-screen ad ends.
enum class ShowOutcome {
    complete,       // watched to the end (a rewarded video reports its reward before it closes)
    closeEarly,     // closed by the player before the end: no reward
    failToDisplay,  // never appears: a display-failure event instead
};

// "complete", "close" or "fail"; empty for any other text.
std::optional<ShowOutcome> ParseShowOutcome(std::string_view text);

// The outcome of one load request.
struct LoadOutcome {
    bool fills = true;
    std::string error;                   // the failure's text when it does not fill
    std::optional<double> delaySeconds;  // empty: the policy's load delay

    static LoadOutcome Fill(std::optional<double> delaySeconds = {});
    static LoadOutcome Fail(std::string error, std::optional<double> delaySeconds = {});
};

// What the simulated services do when no script says otherwise.
struct AdSimulationPolicy {
    std::uint64_t seed = 1;               // of the fill-rate draws
    double initDelaySeconds = 0.5;        // SDK initialisations
    double loadDelaySeconds = 2.0;        // loads
    double fillRate = 1.0;                // 0..1, share of loads that fill
    std::string noFillError = "No fill";  // text of a load that does not fill
    ShowOutcome showOutcome = ShowOutcome::complete;
    std::string displayError = "Display failed";  // text of a show that fails
    double videoSeconds = 15.0;                   // a rewarded video, up to its reward
    double closeAfterRewardSeconds = 1.0;         // from the reward to the close
    double interstitialSeconds = 5.0;  // an interstitial or app-open ad watched to the end
    double earlyCloseSeconds = 3.0;    // an ad closed early
    double consentDelaySeconds = 0.5;  // each consent step
    std::optional<std::string> consentInfoError;  // the consent update fails with this text
    std::optional<std::string> consentFormError;  // the consent form fails with this text
    bool canRequestAds = true;                    // the consent SDK's answer after the form
};

// One call the game made to a service, for tests and the state of a run.
struct AdRequest {
    double time = 0;
    std::string service;  // "mediation", "mediation.rewarded", "direct", "consent", ...
    std::string action;   // "load", "show", "initialize", ...
    std::string adUnitId;
};

// True for the services whose shows cover the screen: the rewarded, interstitial and app-open
// formats and the direct network.
bool IsFullScreenService(std::string_view service);

// The full-screen ad on screen: what the overlay draws and when each step of it happens.
struct FullScreenShow {
    std::string description;  // "rewarded video", "interstitial", "app-open ad"
    double startTime = 0;
    double endTime = 0;
    std::optional<double> rewardTime;  // empty: no reward will be reported
    std::function<void()> onReward;
    std::function<void()> onEnd;  // the hidden or closed event
};

class AdSimulation : public ServiceTime {
  public:
    explicit AdSimulation(AdSimulationPolicy policy = {});
    AdSimulation(const AdSimulation&) = delete;
    AdSimulation& operator=(const AdSimulation&) = delete;

    // Also reseeds the fill-rate draws.
    void SetPolicy(AdSimulationPolicy policy);
    AdSimulationPolicy& policy() { return policy_; }
    const AdSimulationPolicy& policy() const { return policy_; }

    // Called with true when a full-screen ad comes up and false when it has gone.
    void SetPauseHook(std::function<void(bool paused)> hook) { pauseHook_ = std::move(hook); }

    // Seconds of game time since the services were made.
    double now() const override { return now_; }
    // Between frames: moves game time on, runs the on-screen ad's timeline, then delivers the
    // callbacks that are due, in the order they were queued. Callbacks queued while delivering
    // wait for the next call.
    void Advance(double deltaSeconds);
    // Queues a callback for delivery `delaySeconds` from now.
    void Post(double delaySeconds, std::function<void()> callback);

    // Exact outcomes for the next loads or shows of an ad unit, used in order before the policy.
    void ScriptLoad(const std::string& adUnitId, LoadOutcome outcome);
    void ScriptShow(const std::string& adUnitId, ShowOutcome outcome);
    LoadOutcome NextLoad(const std::string& adUnitId);
    // The next load of a full-screen ad, whatever its unit, finds no fill (after the unit's own
    // scripted outcomes); banners, MRECs and later loads are not touched.
    void FailNextFullScreenLoad() { failNextFullScreenLoad_ = true; }
    // NextLoad for a rewarded, interstitial or app-open ad.
    LoadOutcome NextFullScreenLoad(const std::string& adUnitId);
    ShowOutcome NextShow(const std::string& adUnitId);
    double DelayOf(const LoadOutcome& outcome) const;

    // Puts an ad on screen; the pause is asked for between frames. False when another ad is on
    // screen.
    bool BeginShow(FullScreenShow show);
    const FullScreenShow* onScreen() const { return onScreen_ ? &*onScreen_ : nullptr; }
    // The player closes the ad on screen now; a reward not yet reported is not reported.
    void CloseEarly();

    // The record of requests keeps the latest kKeptRequests, so that days of play do not grow
    // it without end; requestCount() counts every request ever made, and a reader that
    // remembers how many it has seen finds the new ones with RequestsAfter(seen).
    static constexpr std::size_t kKeptRequests = 4096;
    void Record(std::string service, std::string action, std::string adUnitId = {});
    const std::deque<AdRequest>& requests() const { return requests_.kept(); }
    std::size_t requestCount() const { return requests_.count(); }
    // The requests made after the first `seen` ones, as far as they are still kept.
    std::vector<AdRequest> RequestsAfter(std::size_t seen) const { return requests_.After(seen); }

  private:
    struct Queued {
        double dueTime;
        std::uint64_t order;
        std::function<void()> callback;
    };

    void RunShowTimeline();
    void DeliverDueCallbacks();
    void RequestPause(bool paused);

    AdSimulationPolicy policy_;
    Random random_;
    std::function<void(bool)> pauseHook_;
    double now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Queued> queue_;  // by due time, then by order
    std::map<std::string, std::deque<LoadOutcome>, std::less<>> scriptedLoads_;
    std::map<std::string, std::deque<ShowOutcome>, std::less<>> scriptedShows_;
    std::optional<FullScreenShow> onScreen_;
    bool pausedForShow_ = false;  // the pause for the ad on screen has been asked for
    bool failNextFullScreenLoad_ = false;
    BoundedRecord<AdRequest, kKeptRequests> requests_;
};

}  // namespace depot
