/*
 * Keeps the level's wallet, and writes it to the store and the label whenever income or a
 * whole-price purchase changes it. Awake must run before money moves, since it loads the balance
 * and the level index that decides on doubling. AddMoney then updates the balance first and only
 * afterwards shows the floating text and asks the upgrade stations to check themselves. Update
 * separately tracks whether the pointer is pressed.
 */
#include "game/core/GameManager.h"

#include <limits>
#include <string>

#include "game/core/RewardTextManager.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiRect.h"

namespace depot {

// The limits are compared by subtracting from the bound, because adding first would already
// overflow, which is undefined for signed integers. With b = 10, any a above kMax - 10 gives kMax.
int SaturatingAdd(int a, int b) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    if (b > 0 && a > kMax - b) {
        return kMax;
    }
    if (b < 0 && a < kMin - b) {
        return kMin;
    }
    return a + b;
}

void GameManager::describe(Fields& f) {
    f.scene("moneyText", moneyText);
    f.state("currentMoney", currentMoney);
    f.scene("player", player);
    f.scene("inGamePlayScreen", inGamePlayScreen);
    f.scene("rewardTextTemplate", rewardTextTemplate);
    f.scene("bonusTemplate", bonusTemplate);
    f.scene("machinesMaxCapacity", machinesMaxCapacity);
    f.scene("activePorts", activePorts);
    f.scene("activeMachines", activeMachines);
    f.state("isClicked", isClicked);
    f.state("opnedUI", opnedUI);
    f.state("_levelIndex", _levelIndex);
    f.scene("moneyForwardForce", moneyForwardForce);
    f.scene("moneyUpForce", moneyUpForce);
    f.scene("upgradeWorkers", upgradeWorkers);
    f.scene("upgradePlayer", upgradePlayer);
    f.scene("x", x);
}

void GameManager::Awake() {
    Store& store = engine().store();
    // A missing status reads as "new", so an empty save gets the starting money. The status turns
    // "old" in the same branch, which keeps later starts and levels from granting it again.
    if (store.GetString(keys::kUserStatus, keys::kNew) == keys::kNew) {
        store.SetString(keys::kUserStatus, keys::kOld);
        store.SetInt(keys::kCurrentMoney, kFirstStartMoney);
    }
    currentMoney = store.GetInt(keys::kCurrentMoney, 0);
    ShowMoney();
    _levelIndex = scene().buildIndex();
}

// The finger's state for the frame: lifted in this frame ends a press, holding it makes one.
void GameManager::Update() {
    const Input& input = engine().input();
    // Release is handled before hold, so a frame that reports both ends with isClicked true.
    if (input.pointerReleasedThisFrame()) {
        isClicked = false;
    }
    if (input.pointerHeld()) {
        isClicked = true;
    }
}

void GameManager::AddMoney(int newMoney, bool showEarnedCoins) {
    // The parameter itself is doubled, so the floating text shows what really reached the wallet:
    // 30 earned on that level adds 60 and shows 60.
    if (_levelIndex == kDoubleIncomeLevel) {
        newMoney = SaturatingAdd(newMoney, newMoney);
    }
    currentMoney = SaturatingAdd(currentMoney, newMoney);
    ShowMoney();
    engine().store().SetInt(keys::kCurrentMoney, currentMoney);
    if (showEarnedCoins) {
        ShowMoneyReward(newMoney);
        // The stations are asked only after currentMoney has its new value, so a check that reads
        // the wallet sees the money just earned. Income added without the floating text does not
        // trigger this check.
        for (const Ref<WalletWatcher>& station : {upgradeWorkers, upgradePlayer}) {
            if (station) {
                station->CheckIfReady();
            }
        }
    }
}

bool GameManager::Spend(int price) {
    // A negative price is refused because subtracting it would add money. A price of 0 succeeds
    // and leaves the balance unchanged.
    if (price < 0 || price > currentMoney) {
        return false;
    }
    currentMoney -= price;
    ShowMoney();
    engine().store().SetInt(keys::kCurrentMoney, currentMoney);
    return true;
}

int GameManager::GetPayAmount(int price) const {
    // Rows: remaining price tiers; columns: wallet tiers (501+, 101-500, 51-100, 11-50, 10-).
    static constexpr int kSteps[5][5] = {
        {500, 100, 25, 10, 1},  // price 501 or more
        {25, 25, 10, 5, 1},     // 101 to 500
        {10, 10, 10, 5, 1},     // 51 to 100
        {5, 5, 5, 5, 1},        // 11 to 50
        {1, 1, 1, 1, 1},        // 10 or less
    };
    auto tier = [](int amount) {
        if (amount >= 501)
            return 0;
        if (amount >= 101)
            return 1;
        if (amount >= 51)
            return 2;
        if (amount >= 11)
            return 3;
        return 4;
    };
    // A remaining price of 120 with 60 in the wallet picks row 1, column 2, and so 10. The step
    // never exceeds a positive price, and it stays within the wallet as long as that holds at
    // least 1. An empty wallet still gives 1, so the caller has to check the balance.
    return kSteps[tier(price)][tier(currentMoney)];
}

void GameManager::ShowMoney() {
    if (moneyText) {
        moneyText->text = std::to_string(currentMoney);
    }
}

void GameManager::ShowMoneyReward(int amount) {
    // Flipping the sign puts successive texts on alternating sides of the courier: from 0.1 the
    // first appears at -0.1, the next at +0.1.
    x = -x;
    GameObject* courier = player.get();
    GameObject* textTemplate = rewardTextTemplate.get();
    const Camera* camera = Camera::Main(scene());
    if (!courier || !textTemplate || !camera) {
        Log::Error(
            "GameManager needs its player, rewardTextTemplate and a main camera to show "
            "earned money");
        return;
    }
    const glm::vec3 worldPoint = courier->transform.position() + glm::vec3{x, kRewardTextHeight, 0};
    const glm::vec3 screenPoint = camera->WorldToScreenPoint(worldPoint);
    GameObject& text = scene().Instantiate(
        *textTemplate, glm::vec3{screenPoint.x, screenPoint.y, 0}, glm::quat{1, 0, 0, 0});
    if (auto* reward = text.GetComponent<RewardTextManager>()) {
        reward->ShowAmount(amount);
    }
    // Keeping its position puts the screen point in its local position, which the HUD adds to
    // the rect's offset from the screen's bottom left corner.
    if (GameObject* screen = inGamePlayScreen.get()) {
        text.transform.SetParent(screen);
    }
    if (auto* rect = text.GetComponent<UiRect>()) {
        rect->anchor = glm::vec2{0.0f};
        rect->offset = glm::vec2{0.0f};
    }
    // The two seconds match the text's own fade, which starts at 1.2 seconds and takes 0.8, so it
    // is clear by the time it is removed.
    scene().Destroy(text, kRewardTextSeconds);
}

}  // namespace depot
