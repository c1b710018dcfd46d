// AutopilotPopups: how the autopilot answers what opens over the depot. It taps the refill
// button of the "Out of fuel!" popup; on the level-up popup, by the share its seed gives and
// never in its first minutes, the rewarded claim once, then the close control when the popup is
// still up a moment later with no video playing; on the
// "Welcome back" popup the video by the share its seed gives, else "Collect"; and the task and
// daily-reward panels it opens from their HUD badges, claims what is ready and closes. There is
// no HUD hit-testing in a headless run, so a tap is the button's Click, the one thing a finger
// does on a shown, interactable button.
// Depends on: AutopilotSurvey, ui/Button, game (progression, workers/WelcomeBack, ads), Random.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/Random.h"
#include "platform/scene/Handle.h"

namespace depot {

class AutopilotSurvey;
class Scene;
class WelcomeBack;

class AutopilotPopups {
  public:
    static constexpr double kPopupCloseSeconds = 0.5;        // after the claim tap, before closing
    static constexpr double kWelcomeBackVideoSeconds = 5.0;  // waiting for its video at most
    static constexpr double kWelcomeBackTapSeconds = 1.0;    // between two taps on its video
    // Of the level-up popups after its first minutes, the share whose video it watches for
    // the triple reward, drawn from the seed within these bounds.
    static constexpr float kLeastClaimShare = 0.2f;
    static constexpr float kMostClaimShare = 0.6f;

    // `seed` makes the player's own choices on the welcome-back popup.
    explicit AutopilotPopups(std::uint64_t seed);

    // A new scene: its popups are met afresh.
    void StartScene(Scene& scene);
    // The same player back in a new session: its welcome-back popup is answered afresh.
    void BeginSession();
    // Taps refill on a fuel popup, then answers the first open popup or panel; true while the
    // player deals with one.
    bool Answer(const AutopilotSurvey& survey, double now);

  private:
    bool AnswerLevelUp(const AutopilotSurvey& survey, double now);
    bool AnswerWelcomeBack(double now);
    bool ClaimTask(const AutopilotSurvey& survey);
    bool ClaimDailyReward(const AutopilotSurvey& survey);
    void TapRefill(const AutopilotSurvey& survey);

    ObjectRef levelUp_;  // the level-up popup being answered
    std::optional<double> claimTappedAt_;
    Random claimRandom_;
    float claimShare_;  // of the level-up popups, the share it claims with a video
    Random welcomeBackRandom_;
    float welcomeBackVideoShare_;  // of the welcome-back popups, the share it takes the video on
    Ref<WelcomeBack> welcomeBack_;
    std::optional<double> welcomeBackVideoFrom_;  // it wants the popup's video since then
    double nextWelcomeBackTap_ = 0;
    bool welcomeBackAnswered_ = false;
};

}  // namespace depot
