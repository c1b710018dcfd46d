// WelcomeBack: the rate measured in a session, the offer at level open, and its two claims.
#include "game/workers/WelcomeBack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "game/ads/MyAdsManager.h"
#include "game/core/GameEventPost.h"
#include "game/core/SaveKeys.h"
#include "game/workers/WorkersManager.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

constexpr double kSecondsPerHour = 3600.0;

// The share of a rate, rounded, within 0 and the rate itself.
int ShareOf(int perHour, float share) {
    const double part = perHour * std::clamp(double{share}, 0.0, 1.0);
    return static_cast<int>(std::lround(part));
}

}  // namespace

int AwayEarnings(int perHour, long long awaySeconds) {
    if (perHour <= 0 || awaySeconds < WelcomeBack::kLeastAwaySeconds) {
        return 0;
    }
    const long long counted = std::min(awaySeconds, WelcomeBack::kMostAwaySeconds);
    const long long money = static_cast<long long>(perHour) * counted / 3600;
    return static_cast<int>(std::min<long long>(money, std::numeric_limits<int>::max()));
}

void WelcomeBack::describe(Fields& f) {
    f.scene("welcomeBackUI", welcomeBackUI);
    f.scene("label_amount", label_amount);
    f.scene("awayIncomeShare", awayIncomeShare);
    f.state("_awayMoney", _awayMoney);
    f.state("_workerIncome", _workerIncome);
    f.state("_workerSeconds", _workerSeconds);
    f.method("OnTapCollect", [this] { OnTapCollect(); });
    f.method("OnTapCollectWithVideo", [this] { OnTapCollectWithVideo(); });
}

// An offer not yet claimed comes back as it was; otherwise the break that just ended is counted
// once, and its stored start is cleared in the same frame as the offer is stored.
void WelcomeBack::Start() {
    gameManager_ = scene().FindObjectOfType<GameManager>();
    workers_ = scene().FindObjectOfType<WorkersManager>();
    Store& store = engine().store();
    _awayMoney = store.GetInt(keys::kWelcomeBackMoney, 0);
    const std::string since = store.GetString(keys::kAwaySince, "");
    if (_awayMoney <= 0 && !since.empty()) {
        const std::optional<LocalDateTime> left = LocalDateTime::Parse(since);
        const bool hasWorkers = store.GetInt(keys::kHireWorkerIndex, 0) > 0;
        if (left && hasWorkers) {
            const long long away = engine().clock().Now().SecondsSince(*left);
            const int perHour = store.GetInt(keys::kAwayIncomePerHour, 0);
            _awayMoney = AwayEarnings(ShareOf(perHour, awayIncomeShare), away);
        }
        store.SetInt(keys::kWelcomeBackMoney, _awayMoney);
    }
    if (!since.empty()) {
        store.SetString(keys::kAwaySince, "");
    }
    if (_awayMoney > 0) {
        ShowPopup();
    }
}

void WelcomeBack::Update() {
    const WorkersManager* workers = workers_.get();
    if (workers && !workers->workersSetters.empty()) {
        _workerSeconds += scene().deltaTime();
    }
}

// Leaving stores this session's rate and the time; coming back to the running app ends the break
// without an offer (only a level that opens makes one).
void WelcomeBack::OnApplicationPause(bool paused) {
    Store& store = engine().store();
    if (!paused) {
        store.SetString(keys::kAwaySince, "");
        return;
    }
    const WorkersManager* workers = workers_.get();
    const bool hasWorkers = workers && !workers->workersSetters.empty();
    if (_workerSeconds > 0) {
        const double perHour = _workerIncome * kSecondsPerHour / _workerSeconds;
        const double bounded = std::min(perHour, double{std::numeric_limits<int>::max()});
        store.SetInt(keys::kAwayIncomePerHour, static_cast<int>(std::lround(bounded)));
    } else if (!hasWorkers) {
        store.SetInt(keys::kAwayIncomePerHour, 0);
    }
    store.SetString(keys::kAwaySince, engine().clock().Now().ToText());
}

void WelcomeBack::CountWorkerIncome(int money) {
    _workerIncome = SaturatingAdd(_workerIncome, std::max(money, 0));
}

void WelcomeBack::OnTapCollect() {
    Pay(1);
}

// The grant may come after the popup's scene has gone: it is bound to a handle, not to `this`.
void WelcomeBack::OnTapCollectWithVideo() {
    MyAdsManager* ads = MyAdsManager::instance.get();
    if (!ads) {
        LogMissingReference("MyAdsManager",
                            fmt::format("The welcome-back popup '{}' finds no MyAdsManager for "
                                        "its video",
                                        gameObject().Path()));
        return;
    }
    ads->PlayRV([self = Ref<WelcomeBack>(this)] {
        // As every video grant but the level-up claim, it holds the fuel gauge back.
        if (MyAdsManager* manager = MyAdsManager::instance.get()) {
            manager->ResetAdTimer();
        }
        if (WelcomeBack* popup = self.get()) {
            popup->Pay(kVideoMultiplier);
        }
    });
}

void WelcomeBack::ShowPopup() {
    if (Text* label = label_amount.get()) {
        label->text = std::to_string(_awayMoney);
    }
    if (GameObject* popup = welcomeBackUI.get()) {
        popup->SetActive(true);
    } else {
        LogMissingReference(
            "welcomeBackUI",
            fmt::format("The welcome-back offer '{}' has no popup to show", gameObject().Path()));
    }
}

// The wallet and the cleared offer are written in the same frame, so they land together.
void WelcomeBack::Pay(int multiplier) {
    GameManager* wallet = gameManager_.get();
    if (_awayMoney <= 0 || !wallet) {
        return;
    }
    int money = 0;
    for (int i = 0; i < multiplier; ++i) {
        money = SaturatingAdd(money, _awayMoney);
    }
    _awayMoney = 0;
    engine().store().SetInt(keys::kWelcomeBackMoney, 0);
    const int before = wallet->currentMoney;
    wallet->AddMoney(money, false);
    PostGameEvent(*this, GameEventKind::welcomeBack, multiplier > 1 ? "video" : "collect",
                  wallet->currentMoney - before, multiplier);
    if (GameObject* popup = welcomeBackUI.get()) {
        popup->SetActive(false);
    }
}

}  // namespace depot
