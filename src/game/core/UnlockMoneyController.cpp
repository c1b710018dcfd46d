#include "game/core/UnlockMoneyController.h"

#include "game/core/GameManager.h"
#include "platform/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

void UnlockMoneyController::Awake() {
    scene().Destroy(gameObject(), kLifeSeconds);
}

// Pushes the bill forward along its own facing and up, both as continuous forces.
void UnlockMoneyController::Start() {
    const GameManager* gameManager = scene().FindObjectOfType<GameManager>();
    if (!gameManager || !rb) {
        Log::Error("The money bill '{}' needs a GameManager in the scene and its rb",
                   gameObject().Path());
        return;
    }
    rb->AddForce(transform().forward() * gameManager->moneyForwardForce, ForceMode::Force);
    rb->AddForce(glm::vec3{0, 1, 0} * gameManager->moneyUpForce, ForceMode::Force);
}

}  // namespace depot
