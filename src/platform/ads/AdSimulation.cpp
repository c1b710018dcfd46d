/*
 * Runs the simulated services on a clock that moves only in Advance. Each Advance first steps the
 * ad on screen and then delivers the queued callbacks that are due, so both happen between frames.
 * Outcomes come from an ad unit's script first and from the policy when the script is used up.
 */
#include "platform/ads/AdSimulation.h"

#include <algorithm>
#include <utility>

namespace depot {

namespace {
// Times are sums of frame lengths; a callback due "now" must not slip a frame by rounding.
constexpr double kTimeEpsilon = 1e-9;

// The full-screen services as they record their calls.
constexpr std::string_view kFullScreenServices[] = {"mediation.rewarded", "mediation.interstitial",
                                                    "mediation.appOpen", "direct"};
}  // namespace

bool IsFullScreenService(std::string_view service) {
    return std::find(std::begin(kFullScreenServices), std::end(kFullScreenServices), service) !=
           std::end(kFullScreenServices);
}

std::optional<ShowOutcome> ParseShowOutcome(std::string_view text) {
    if (text == "complete") {
        return ShowOutcome::complete;
    }
    if (text == "close") {
        return ShowOutcome::closeEarly;
    }
    if (text == "fail") {
        return ShowOutcome::failToDisplay;
    }
    return std::nullopt;
}

LoadOutcome LoadOutcome::Fill(std::optional<double> delaySeconds) {
    return LoadOutcome{true, {}, delaySeconds};
}

LoadOutcome LoadOutcome::Fail(std::string error, std::optional<double> delaySeconds) {
    return LoadOutcome{false, std::move(error), delaySeconds};
}

// The seed is read from policy_, as the parameter has been moved from; this needs policy_ to be
// declared before random_.
AdSimulation::AdSimulation(AdSimulationPolicy policy)
    : policy_(std::move(policy)), random_(policy_.seed) {}

// Restarting the generator makes the draws repeat for a given seed. Scripts, queued callbacks and
// the clock are left alone.
void AdSimulation::SetPolicy(AdSimulationPolicy policy) {
    policy_ = std::move(policy);
    random_ = Random(policy_.seed);
}

void AdSimulation::Advance(double deltaSeconds) {
    // A zero or negative step leaves the clock alone, but work already due still runs.
    if (deltaSeconds > 0) {
        now_ += deltaSeconds;
    }
    RunShowTimeline();
    DeliverDueCallbacks();
}

void AdSimulation::Post(double delaySeconds, std::function<void()> callback) {
    const double due = now_ + std::max(0.0, delaySeconds);
    Queued entry{due, nextOrder_++, std::move(callback)};
    // upper_bound places the entry behind those with the same due time, so equal times keep their
    // queueing order: a new 2.0 joins 1.0, 2.0, 3.0 just before the 3.0.
    const auto later =
        std::upper_bound(queue_.begin(), queue_.end(), due,
                         [](double time, const Queued& queued) { return time < queued.dueTime; });
    queue_.insert(later, std::move(entry));
}

void AdSimulation::ScriptLoad(const std::string& adUnitId, LoadOutcome outcome) {
    scriptedLoads_[adUnitId].push_back(std::move(outcome));
}

void AdSimulation::ScriptShow(const std::string& adUnitId, ShowOutcome outcome) {
    scriptedShows_[adUnitId].push_back(outcome);
}

LoadOutcome AdSimulation::NextLoad(const std::string& adUnitId) {
    const auto scripted = scriptedLoads_.find(adUnitId);
    if (scripted != scriptedLoads_.end() && !scripted->second.empty()) {
        LoadOutcome outcome = std::move(scripted->second.front());
        scripted->second.pop_front();
        return outcome;
    }
    // No draw at the ends of the range, so that a run with every load filling draws nothing.
    bool fills = policy_.fillRate >= 1.0;
    if (policy_.fillRate > 0.0 && policy_.fillRate < 1.0) {
        // With a fillRate of 0.25, a draw of 0.1 fills and one of 0.6 does not.
        fills = random_.Range(0.0f, 1.0f) < static_cast<float>(policy_.fillRate);
    }
    return fills ? LoadOutcome::Fill() : LoadOutcome::Fail(policy_.noFillError);
}

LoadOutcome AdSimulation::NextFullScreenLoad(const std::string& adUnitId) {
    const auto scripted = scriptedLoads_.find(adUnitId);
    const bool hasScript = scripted != scriptedLoads_.end() && !scripted->second.empty();
    // A scripted outcome goes first and leaves the flag set for a later full-screen load.
    if (!hasScript && failNextFullScreenLoad_) {
        failNextFullScreenLoad_ = false;
        return LoadOutcome::Fail(policy_.noFillError);
    }
    return NextLoad(adUnitId);
}

ShowOutcome AdSimulation::NextShow(const std::string& adUnitId) {
    const auto scripted = scriptedShows_.find(adUnitId);
    if (scripted != scriptedShows_.end() && !scripted->second.empty()) {
        const ShowOutcome outcome = scripted->second.front();
        scripted->second.pop_front();
        return outcome;
    }
    return policy_.showOutcome;
}

double AdSimulation::DelayOf(const LoadOutcome& outcome) const {
    // An explicit delay of 0 is kept; only an empty one falls back to the policy.
    return outcome.delaySeconds.value_or(policy_.loadDelaySeconds);
}

bool AdSimulation::BeginShow(FullScreenShow show) {
    if (onScreen_) {
        return false;
    }
    onScreen_ = std::move(show);
    pausedForShow_ = false;
    return true;
}

void AdSimulation::CloseEarly() {
    if (!onScreen_) {
        return;
    }
    // Closed at 4 s, a video with its reward due at 15 s loses the reward. One already due stays
    // and is reported before the end.
    if (onScreen_->rewardTime && *onScreen_->rewardTime > now_ + kTimeEpsilon) {
        onScreen_->rewardTime.reset();
    }
    // Only the end time moves; the next Advance takes the ad down and calls onEnd.
    onScreen_->endTime = std::min(onScreen_->endTime, now_);
}

void AdSimulation::Record(std::string service, std::string action, std::string adUnitId) {
    requests_.Add(AdRequest{now_, std::move(service), std::move(action), std::move(adUnitId)});
}

void AdSimulation::RunShowTimeline() {
    if (!onScreen_) {
        return;
    }
    if (!pausedForShow_) {
        pausedForShow_ = true;
        RequestPause(true);
    }
    if (onScreen_ && onScreen_->rewardTime && *onScreen_->rewardTime <= now_ + kTimeEpsilon) {
        // Cleared before the call, so the reward is reported once. A long step can reach both
        // reward and end, and the reward then comes first.
        onScreen_->rewardTime.reset();
        if (onScreen_->onReward) {
            onScreen_->onReward();
        }
    }
    if (onScreen_ && onScreen_->endTime <= now_ + kTimeEpsilon) {
        // onEnd is moved out and the screen freed before it runs, so the handler can begin another
        // show at once.
        const std::function<void()> onEnd = std::move(onScreen_->onEnd);
        onScreen_.reset();
        // As on a phone, the app is back before the ad's hidden or closed event arrives.
        RequestPause(false);
        if (onEnd) {
            onEnd();
        }
    }
}

void AdSimulation::DeliverDueCallbacks() {
    std::vector<Queued> due;
    const auto firstLater = std::find_if(queue_.begin(), queue_.end(), [this](const Queued& q) {
        return q.dueTime > now_ + kTimeEpsilon;
    });
    // Due entries leave the queue before any runs, because a callback may Post and so change
    // queue_. The tolerance matters: ten steps of 0.1 add up to slightly less than 1.0.
    due.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(firstLater));
    queue_.erase(queue_.begin(), firstLater);
    for (Queued& entry : due) {
        entry.callback();
    }
}

void AdSimulation::RequestPause(bool paused) {
    if (pauseHook_) {
        pauseHook_(paused);
    }
}

}  // namespace depot
