// HoverBoardAreaManager: the hover board's floor area and the 35-second ride. A board spins on
// display; when the courier stands on the area with his finger off the screen, a panel offers
// a rewarded video, once per stay. The ride, granted by that video or by the HUD's boost offer,
// puts the courier on the board, hides the display board and switches the area off; 35 s after
// the latest grant he is back on foot and the area is live again.
// Depends on: MyAdsManager (PlayRV, ResetAdTimer), GrantOnce, PlayerController, GameManager,
// platform/physics Collider.
#pragma once

#include <string_view>

#include "game/core/GameManager.h"
#include "platform/scene/Component.h"
#include "platform/scenephysics/Collider.h"

namespace depot {

class PlayerController;

class HoverBoardAreaManager : public ComponentOf<HoverBoardAreaManager> {
  public:
    static constexpr std::string_view kTypeName = "HoverBoardAreaManager";
    static constexpr double kRideSeconds = 35.0;

    bool rotate = false;
    float rotationSpeed = 0.0f;  // degrees per second
    ObjectRef hoverBoardTransform;
    ObjectRef hoverBoardRewardUI;
    ObjectRef hoverBoard;
    Ref<PlayerController> playerController;
    Ref<Collider> boxCollider;
    Ref<GameManager> gameManager;
    bool inside = false;
    bool showed = false;

    void describe(Fields& f) override;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void StartRewardAd();
    void ActivateHoverBoard();
    Routine EndHoverBoard();

  private:
    // Numbers the rides: only the ending of the latest one ends the ride.
    int _ride = 0;
};

}  // namespace depot
