// UpgradeStation: what the courier's and the workers' upgrade stations share. Each station sells
// three upgrades, each a ladder of steps: a list of values, a list of prices (entry i is what
// leaving step i costs) and the step reached so far, stored under its own key. The panel shows
// each upgrade's value now and after its next step, and the next step's price. Standing on the
// station opens its panel; every step is bought with money from the panel's paid button or
// granted for a rewarded video from its video button. The station's attention animation plays
// while the wallet covers a price, and the panel's availability check stops it on both stations.
// A stored step that lies outside its lists (a stale or hand-edited save) is clamped and logged;
// a step past the last one is never bought, whatever calls it.
// Depends on: GameManager, WalletWatcher, PlayerController, MyAdsManager, TasksManager, SaveKeys,
// platform/ui.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/GrantOnce.h"
#include "game/core/GameManager.h"
#include "game/core/WalletWatcher.h"
#include "game/player/PlayerController.h"
#include "platform/scene/Animator.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace depot {

class UpgradeStation : public WalletWatcher {
  public:
    static constexpr std::string_view kAnimate = "animate";
    static constexpr std::string_view kMaxLabel = "MAX";
    static constexpr int kPurchaseExperience = 3;  // experience for every paid step

    ObjectRef upgradeUI;
    Ref<Text> currentMoneyText;
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;
    Ref<Animator> animator;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void OpenUpgradeUI();
    void CloseUpgradeUI();
    // Enables each paid button the wallet covers, shows "MAX" at a last step, then stops the
    // attention animation of both stations.
    virtual void CheckUpgradeAvailability() = 0;
    // Plays the attention animation when the wallet covers one of the current prices.
    void CheckIfReady() override = 0;
    void DisableAnimation();

    // One upgrade as the panel offers it, for the autopilot's eyes.
    struct Offer {
        std::string_view key;  // where its step is stored
        int step = 0;
        bool hasNext = false;  // a next step exists
        int price = 0;         // of the next step
        Button* paidButton = nullptr;
        GameObject* rewardButton = nullptr;
    };
    virtual std::vector<Offer> Offers() = 0;

  protected:
    // One upgrade as the shared rules see it.
    struct Ladder {
        std::string_view key;   // where its step is stored
        int& step;              // the step reached so far
        std::size_t stepCount;  // steps there are: the next one exists while step + 1 < this
        const std::vector<int>& prices;
        Ref<Text>& priceText;
        Ref<Button>& paidButton;
        ObjectRef& rewardButton;
        Ref<Text>& valueText;                     // the value now and after the next step
        std::function<std::string(int)> valueAt;  // the value of a step, as the panel shows it
        std::function<void()> apply;              // puts the value of `step` in place
    };

    // The other station, whose animation DisableAnimation also stops; may be null.
    virtual UpgradeStation* partner() const = 0;

    // Reads the stored step, clamped into the ladder, and shows its price.
    void LoadStep(Ladder ladder);
    // A paid step: takes its price from the wallet, moves up and grants experience.
    void BuyStep(Ladder ladder);
    // A rewarded step: moves up from the stored step, for no money and no experience.
    void GrantStep(Ladder ladder);
    void ShowAvailability(Ladder ladder);
    bool CanAfford(const Ladder& ladder) const;
    Offer OfferOf(const Ladder& ladder) const;
    // A speed as the panel shows it: a percentage of the first step's speed.
    static std::string SpeedShare(const std::vector<float>& speeds, int step);
    // Asks the ads manager for a rewarded video; `grant` runs once when it grants its reward,
    // if this station still exists then.
    template <class Station>
    void StartReward(void (Station::*grant)()) {
        RequestVideo(GrantOnce(static_cast<Station&>(*this), grant));
    }
    // Calls ResetAdTimer, as every reward grant does first.
    void ResetAdTimer();
    int wallet() const;
    // The entry of `list` at `step`, the last entry for a step past its end, T{} for an empty
    // list; logs what it had to do.
    template <class T>
    T EntryAt(const std::vector<T>& list, int step, std::string_view listName) const {
        if (list.empty()) {
            LogMissingEntry(listName, step, true);
            return T{};
        }
        if (step < 0 || static_cast<std::size_t>(step) >= list.size()) {
            LogMissingEntry(listName, step, false);
            return step < 0 ? list.front() : list.back();
        }
        return list[static_cast<std::size_t>(step)];
    }

  private:
    void RequestVideo(std::function<void()> grant);
    int ClampStep(int stored, const Ladder& ladder) const;
    void MoveUp(Ladder& ladder);
    void LogMissingEntry(std::string_view listName, int step, bool empty) const;
};

}  // namespace depot
