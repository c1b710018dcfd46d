// WelcomeBack: what the hired workers earned while the player was away. All through a session it
// measures the workers' income per hour of play with at least one worker hired; when the app
// leaves for the background it stores that rate and the time it left. When a level opens after a
// break of at least a minute, the "Welcome back" popup offers the scene's share of that rate times
// the time away (at most two hours; nothing without workers or with a clock moved back): "Collect"
// takes it, a rewarded video takes twice as much. The amount is stored as soon as it is offered and
// cleared in the frame that pays it, so a crash between the two neither loses nor doubles it.
// Depends on: platform/scene, platform/ui/Text, store, time, GameManager, WorkersManager,
// MyAdsManager, SaveKeys, GameEventPost.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/ui/Text.h"

namespace depot {

class WorkersManager;

class WelcomeBack : public ComponentOf<WelcomeBack> {
  public:
    static constexpr std::string_view kTypeName = "WelcomeBack";
    static constexpr long long kLeastAwaySeconds = 60;
    static constexpr long long kMostAwaySeconds = 2 * 60 * 60;
    static constexpr int kVideoMultiplier = 2;

    ObjectRef welcomeBackUI;  // the popup, hidden until there is something to collect
    Ref<Text> label_amount;   // the money on offer
    // Unwatched workers earn this share of the rate they earned in play, so that time away
    // helps without outpacing play.
    float awayIncomeShare = 1.0f;
    int _awayMoney = 0;        // on offer now
    int _workerIncome = 0;     // paid this session for packages the workers loaded
    float _workerSeconds = 0;  // seconds of play this session with a worker hired

    void describe(Fields& f) override;

    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The workers loaded a package worth `money` (before the level's income multiplier).
    void CountWorkerIncome(int money);

    void OnTapCollect();
    void OnTapCollectWithVideo();

  private:
    void ShowPopup();
    void Pay(int multiplier);

    Ref<GameManager> gameManager_;
    Ref<WorkersManager> workers_;
};

// Money earned in `awaySeconds` at `perHour`, for away times of at least a minute, capped at
// two hours and within the int range; 0 for a shorter, negative or unpaid break.
int AwayEarnings(int perHour, long long awaySeconds);

}  // namespace depot
