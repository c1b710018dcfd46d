/*
 * Each frame this decides whether the player still needs guiding, picks one object and places the
 * pointer above it, or hides the pointer. Start gathers the pay zones once, while open ports and
 * machines are read from the GameManager on each choice, so places opened during play count at
 * once. Candidates are filtered first and then compared by their distance from the player. Update
 * repeats the reference check made in Start, because a failed Start only logs and does not stop
 * later updates.
 */
#include "game/unlocks/GuideArrow.h"

#include <limits>

#include <glm/geometric.hpp>

#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/player/PlayerController.h"
#include "game/progression/TasksManager.h"
#include "game/unlocks/PayZone.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {

// Height is left out so that raised objects do not seem farther away: an offset of (3, 5, 4)
// measures 5, not about 7.07.
float FloorDistance(const GameObject& a, const GameObject& b) {
    glm::vec3 between = a.transform.position() - b.transform.position();
    between.y = 0.0f;
    return glm::length(between);
}

}  // namespace

void GuideArrow::Start() {
    if (!pointer || !gameManager || !playerController) {
        Log::Error("GuideArrow on '{}' needs its pointer, gameManager and playerController",
                   gameObject().Path());
        return;
    }
    // A zone created after this point is never a candidate; one destroyed later leaves an empty
    // handle that the search skips.
    for (PayZone* zone : scene().FindObjectsOfType<PayZone>()) {
        zones_.emplace_back(zone);
    }
}

void GuideArrow::Update() {
    if (!pointer || !gameManager || !playerController) {
        return;
    }
    GameObject* chosen = Guiding() ? ChooseTarget() : nullptr;
    // Written before the early return, so target() gives nothing, not the last place, once guiding
    // stops.
    target_ = chosen;
    if (!chosen) {
        if (pointer->activeSelf()) {
            pointer->SetActive(false);
        }
        return;
    }
    // Moved before it is shown, so the arrow does not appear at its old place first.
    pointer->transform.SetPosition(chosen->transform.position() +
                                   glm::vec3{0.0f, kPointerHeight, 0.0f});
    if (!pointer->activeSelf()) {
        pointer->SetActive(true);
    }
}

// The tutorial's own pointer shows the first zone; the guide takes over after it.
bool GuideArrow::Guiding() const {
    // With guideUntilLevel at 4, level 3 is still guided and level 4 is not. A missing tutorial
    // entry reads as uncompleted and keeps the guide off.
    return TasksManager::CurrentPlayLv() < guideUntilLevel &&
           engine().store().GetString(keys::kTutorial, keys::kUncompleted) != keys::kUncompleted;
}

GameObject* GuideArrow::ChooseTarget() const {
    if (GameObject* zone = NearestPayableZone()) {
        return zone;
    }
    // Full hands lead to a port or nowhere: with no active port the arrow hides instead of falling
    // back to a machine.
    if (playerController->carriedCount() > 0) {
        return NearestOf(gameManager->activePorts, false);
    }
    // A stocked machine wins over a nearer empty one; empty ones are considered only when none has
    // packages.
    GameObject* table = NearestOf(gameManager->activeMachines, true);
    return table ? table : NearestOf(gameManager->activeMachines, false);
}

GameObject* GuideArrow::NearestPayableZone() const {
    const GameObject& courier = playerController->gameObject();
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const Ref<PayZone>& ref : zones_) {
        PayZone* zone = ref.get();
        // The price may equal the wallet: 50 coins reach a zone at 50 but not one at 51.
        if (!zone || zone->_unlocked || zone->price <= 0 ||
            zone->price > gameManager->currentMoney || !zone->gameObject().activeInHierarchy()) {
            continue;
        }
        const float distance = FloorDistance(zone->gameObject(), courier);
        if (distance < best) {
            best = distance;
            nearest = &zone->gameObject();
        }
    }
    return nearest;
}

GameObject* GuideArrow::NearestOf(const std::vector<ObjectRef>& places,
                                  bool withPackagesOnly) const {
    const GameObject& courier = playerController->gameObject();
    GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const ObjectRef& place : places) {
        GameObject* object = place.get();
        // Packages are recognised as children of the listed object, so a place without children
        // counts as empty.
        if (!object || !object->activeInHierarchy() ||
            (withPackagesOnly && object->transform.childCount() == 0)) {
            continue;
        }
        const float distance = FloorDistance(*object, courier);
        // The strict comparison keeps the earlier entry of the list when two are equally far.
        if (distance < best) {
            best = distance;
            nearest = object;
        }
    }
    return nearest;
}

}  // namespace depot
