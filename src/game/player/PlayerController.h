// PlayerController: the courier. He walks with the on-screen joystick (kept on the walkable
// area by the scene's NavigationSystem), turns halfway toward his direction every physics step,
// takes one of four poses, rides the hover board when told to, and carries one stack of packages
// under holdPlace: he lifts a ready package from the stock table he stands at every 0.15 seconds
// until the stack holds maxHold, and takes bonus packages he walks into.
// Depends on: platform/scene, platform/input/Joystick, GameManager, PackageController,
// NavigationSystem.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "game/core/GameManager.h"
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/Component.h"
#include "platform/ui/Joystick.h"

namespace depot {

class NavigationSystem;

class PlayerController : public ComponentOf<PlayerController> {
  public:
    static constexpr std::string_view kTypeName = "PlayerController";
    static constexpr std::string_view kRun = "run";
    static constexpr std::string_view kRunHold = "runHold";
    static constexpr std::string_view kStand = "stand";
    static constexpr std::string_view kStandHold = "standHold";
    static constexpr float kHoverBoardSpeed = 0.04f;  // extra step factor on the board
    static constexpr float kTurnPerStep = 0.5f;       // share of the turn toward d per step
    static constexpr float kLiftRaise = 0.5f;         // a lifted package first rises this much
    static constexpr double kBonusRespawnSeconds = 50.0;
    static constexpr float kMaxLabelHeight = 3.0f;  // the "max" label's point above him

    Ref<Joystick> joystick;
    Ref<Animator> animator;
    float joyStickValue = 0.2f;  // dead zone: an axis counts from this value outward
    float speed = 0.06f;         // step factor on foot, per physics step
    float hoverBoardSpeed = 0.0f;
    ObjectRef holdPlace;
    ObjectRef maxUI;
    ObjectRef hoverBoard;
    int maxHold = 0;
    Ref<AudioSource> audioSource;
    Ref<GameManager> _gameManager;
    float _waitTime = 0.15f;  // seconds between two lifts
    float _elapsed = 0.0f;
    bool onHoverBoard = false;
    float defaultY = 0.0f;
    float onHoverBoardY = 0.0f;
    bool _insideReadyPackagesStock = false;
    float yAxisUp = 0.5f;  // vertical spacing of the carried stack, in holdPlace's space
    ObjectRef _selectedStockTable;

    void describe(Fields& f) override;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void EnableHoverBoard();
    void DisableHoverBoard();

    // How many packages he carries.
    int carriedCount() const;

  private:
    bool PassesDeadZone(float horizontal, float vertical) const;
    // Moves and turns by the joystick; true when it passed the dead zone.
    bool Move();
    void ChoosePose(bool moving);
    void LiftPackage();
    void TakeBonusPackage(GameObject& package);
    void CheckMax();
    void SetHeight(float localY);
    Routine RespawnBonusPackage(glm::vec3 position);

    Ref<NavigationSystem> navigation_;
};

}  // namespace depot
