// AutopilotOffers: what the autopilot takes of the game's offers. On an open upgrade panel it
// taps the cheapest step the wallet covers, else, every few minutes and by the share of video
// steps its seed gives, a video step; it taps the boost offer the HUD shows, once per offer,
// and the hover board's video when the board's floor area offers it. Videos only after the
// run's first minutes.
// Depends on: AutopilotSurvey, Random, upgrades/UpgradeStation, boosts, ui/Button.
#pragma once

#include "platform/Random.h"

namespace depot {

class AutopilotSurvey;
class GameObject;
class UpgradeStation;

class AutopilotOffers {
  public:
    static constexpr double kPanelVideoSeconds = 600.0;       // between two video steps on panels
    static constexpr double kOfferTapSeconds = 15.0;          // between two taps on the HUD offers
    static constexpr double kHoverBoardRetrySeconds = 900.0;  // after asking at the board's area
    static constexpr float kLeastVideoShare = 0.5f;  // of the video steps offered, accepted

    // Draws the player's share of video steps from `random`, and its later choices too.
    explicit AutopilotOffers(Random& random);

    // A visit to a new station: it may take a video step there again.
    void NewVisit() { panelVideoTapped_ = false; }
    // On the open panel of `station`: a paid step, else now and then a video step; true when
    // it tapped neither and the station is to be left alone for a while.
    bool UsePanel(UpgradeStation& station, int wallet, double now);
    // Taps the HUD's boost offer and the hover board's; returns the board's area when its
    // video was asked for (to be left alone for kHoverBoardRetrySeconds), else null.
    const GameObject* TakeBoosts(const AutopilotSurvey& survey, double now);

  private:
    Random& random_;
    float videoShare_;               // of the video steps offered, the share it accepts
    bool panelVideoTapped_ = false;  // on this visit to an upgrade panel
    double nextPanelVideo_ = 0;      // no video step on a panel before then
    double nextOfferTap_ = 0;
};

}  // namespace depot
