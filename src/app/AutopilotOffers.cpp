/*
 * Taps the game's offers through their own buttons, for a caller that passes in the run's time.
 * Paid panel steps come first; a video step is considered only when no paid one can be tapped, and
 * the seed's share decides whether it is accepted. Timers and a per-visit flag space the taps out,
 * and the results tell the caller which place to leave alone.
 */
#include "app/AutopilotOffers.h"

#include <vector>

#include "app/AutopilotPlace.h"
#include "app/AutopilotSurvey.h"
#include "game/boosts/HoverBoardAreaManager.h"
#include "game/boosts/RewardVideosManager.h"
#include "game/upgrades/UpgradeStation.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"

namespace depot {

// random_ is declared before videoShare_, so the reference is bound by the time the share, between
// 0.5 and 1, is drawn from it.
AutopilotOffers::AutopilotOffers(Random& random)
    : random_(random), videoShare_(random_.Range(kLeastVideoShare, 1.0f)) {}

// False also covers a closed panel: the caller rests the station only on true. One call taps at
// most one step, so several purchases take several calls.
bool AutopilotOffers::UsePanel(UpgradeStation& station, int wallet, double now) {
    const GameObject* panel = station.upgradeUI.get();
    if (!panel || !panel->activeInHierarchy()) {
        return false;
    }
    const std::vector<UpgradeStation::Offer> offers = station.Offers();
    const UpgradeStation::Offer* cheapest = nullptr;
    for (const UpgradeStation::Offer& offer : offers) {
        const bool canTap = offer.hasNext && offer.paidButton && offer.paidButton->interactable;
        if (canTap && offer.price <= wallet && (!cheapest || offer.price < cheapest->price)) {
            cheapest = &offer;
        }
    }
    if (cheapest) {
        cheapest->paidButton->Click();
        return false;
    }
    // The turn is used up before the draw, so declining costs as much as accepting: a turn at 200
    // seconds blocks panel videos until 800, whatever the player decides.
    if (!panelVideoTapped_ && now >= nextPanelVideo_ && now >= kAutopilotFirstVideoSeconds) {
        panelVideoTapped_ = true;
        nextPanelVideo_ = now + kPanelVideoSeconds;
        const bool accepts = random_.Range(0.0f, 1.0f) <= videoShare_;
        for (const UpgradeStation::Offer& offer : offers) {
            GameObject* video = offer.rewardButton;
            Button* tap = video ? video->GetComponent<Button>() : nullptr;
            if (accepts && offer.hasNext && tap && video->activeInHierarchy()) {
                tap->Click();
                return false;
            }
        }
    }
    return true;
}

const GameObject* AutopilotOffers::TakeBoosts(const AutopilotSurvey& survey, double now) {
    RewardVideosManager* offers = survey.boostOffers();
    GameObject* offer = offers ? offers->selectedButton.get() : nullptr;
    // The timer moves only when a tap is really made, so a button that is not yet interactable is
    // tried again on the next call.
    if (offers && offers->active && offer && offer->activeInHierarchy() && now >= nextOfferTap_) {
        if (auto* button = offer->GetComponent<Button>(); button && button->interactable) {
            nextOfferTap_ = now + kOfferTapSeconds;
            button->Click();
        }
    }
    HoverBoardAreaManager* area = survey.hoverBoardArea();
    GameObject* panel = area ? area->hoverBoardRewardUI.get() : nullptr;
    if (panel && panel->activeInHierarchy() && now >= kAutopilotFirstVideoSeconds) {
        if (auto* button = panel->GetComponent<Button>(); button && button->interactable) {
            button->Click();
            return &area->gameObject();
        }
    }
    return nullptr;
}

}  // namespace depot
