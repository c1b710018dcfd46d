// PlayerTestScene: a courier with everything PlayerController uses (joystick, animator, hold
// place, "max" label, hover board, pick-up sound) beside a GameManager, far from everything else.
// Depends on: SceneFixture, the player and core behaviours.
#pragma once

#include <string>

#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/StockTableManager.h"
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/ui/Joystick.h"
#include "support/SceneFixture.h"

namespace depot::testing {

class PlayerTestScene : public SceneFixture {
  protected:
    void MakeCourier(glm::vec3 position = {0.0f, 0.0f, 0.0f}, int maxHold = 5) {
        gameManager = &ObjectWith<GameManager>("Game Manager");
        auto& stick = ObjectWith<Joystick>("Joystick");
        GameObject& body = Object("Courier", position);
        body.tag = "Player";
        AddBox(body, {0.6f, 1.8f, 0.6f});
        courier = &body.AddComponent<PlayerController>();
        courier->joystick = &stick;
        courier->animator = &body.AddComponent<Animator>();
        courier->audioSource = &body.AddComponent<AudioSource>();
        courier->holdPlace = &Object("Hold Place", position + glm::vec3{0.0f, 1.0f, 0.5f}, &body);
        courier->maxUI = &Object("Max Label");
        courier->maxUI->SetActive(false);
        courier->hoverBoard = &Object("Hover Board", position, &body);
        courier->hoverBoard->SetActive(false);
        courier->maxHold = maxHold;
        courier->onHoverBoardY = 0.3f;
    }
    // A stock table whose trigger the courier can stand in, holding `ready` ready packages.
    StockTableManager& MakeTable(const std::string& name, glm::vec3 position, int ready) {
        GameObject& object = Object(name, position);
        object.tag = "Packages Stock Table";
        AddBox(object, glm::vec3{2.0f}, true);
        auto& table = object.AddComponent<StockTableManager>();
        for (int i = 0; i < ready; ++i) {
            GameObject& package = Object(name + " package " + std::to_string(i), position);
            package.tag = "New Orange Package";
            package.AddComponent<PackageController>();
            table.PreparePackage("Orange Ready Package", package);
        }
        return table;
    }
    int carried() const { return courier->holdPlace->transform.childCount(); }
    // One physics step in one frame.
    void PhysicsStep(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            RunFrame(Scene::kFixedStep);
        }
    }

    GameManager* gameManager = nullptr;
    PlayerController* courier = nullptr;
};

}  // namespace depot::testing
