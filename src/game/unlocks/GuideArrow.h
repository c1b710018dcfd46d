// GuideArrow: after the tutorial's first zone, an arrow walks a new player through the loop for
// his first levels: to the stock table while his hands are empty, to the car while he carries
// packages, and to the nearest zone on the floor that the wallet can pay as soon as there is one.
// It hides for good once the player reaches `guideUntilLevel`.
// Depends on: platform/scene, GameManager (wallet, open machines and ports), PlayerController
// (what he carries), PayZone (the zones and their remaining prices), TasksManager (the level),
// SaveKeys (the tutorial flag).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "platform/scene/Component.h"

namespace depot {

class PayZone;

class GuideArrow : public ComponentOf<GuideArrow> {
  public:
    static constexpr std::string_view kTypeName = "GuideArrow";
    static constexpr float kPointerHeight = 0.6f;  // metres above the target's floor point

    ObjectRef pointer;  // the arrow; shown and moved by this component only
    Ref<GameManager> gameManager;
    Ref<PlayerController> playerController;
    int guideUntilLevel = 4;  // the player level from which the guide is no longer shown

    void describe(Fields& f) override {
        f.scene("pointer", pointer);
        f.scene("gameManager", gameManager);
        f.scene("playerController", playerController);
        f.scene("guideUntilLevel", guideUntilLevel);
    }

    void Start() override;
    void Update() override;

    // Where the arrow points now, or nothing while the guide is off.
    const ObjectRef& target() const { return target_; }

  private:
    bool Guiding() const;
    GameObject* ChooseTarget() const;
    GameObject* NearestPayableZone() const;
    GameObject* NearestOf(const std::vector<ObjectRef>& places, bool withPackagesOnly) const;

    std::vector<Ref<PayZone>> zones_;
    ObjectRef target_;
};

}  // namespace depot
