// PayZoneTestWorld: builders for the pay-zone, pad and car capacity tests. Each builds into a
// given Scene, so a test can "restart": build the same world into a fresh scene of the same
// engine, open it, and see what the store brings back.
// The floor layout: zones stand on the x axis, the courier waits at kAway until a test walks him
// onto a zone (his body is tagged "Player", his centre "Center Player").
// Depends on: SceneFixture, GameManager, TasksManager, the car behaviours, UnlockMoneyController.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/cars/CarsFactoryManager.h"
#include "game/cars/MoveCarToPlace.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"
#include "game/core/UnlockMoneyController.h"
#include "game/progression/TasksManager.h"
#include "platform/scene/Scene.h"
#include "platform/scenephysics/Collider.h"
#include "platform/scenephysics/RigidBody.h"
#include "platform/ui/Text.h"
#include "support/SceneFixture.h"

namespace depot::testing {

inline constexpr glm::vec3 kAway{0.0f, 0.0f, -30.0f};

inline GameObject& MakeObject(Scene& scene, std::string name, glm::vec3 position = glm::vec3{0.0f},
                              GameObject* parent = nullptr, bool active = true) {
    GameObject& object = scene.CreateObject(std::move(name), parent);
    object.transform.SetPosition(position);
    object.SetActive(active);
    return object;
}

inline Collider& AddTriggerBox(GameObject& object, glm::vec3 size) {
    auto& collider = object.AddComponent<Collider>();
    collider.shape.kind = ShapeKind::Box;
    collider.shape.size = size;
    collider.shape.isTrigger = true;
    return collider;
}

// The scene's common part: a game manager with its label, a TasksManager, the courier and the
// money bill template.
struct Basics {
    GameManager* gameManager = nullptr;
    GameObject* courier = nullptr;
    GameObject* bill = nullptr;
};

inline Basics MakeBasics(Scene& scene) {
    Basics basics;
    basics.gameManager = &MakeObject(scene, "Game Manager").AddComponent<GameManager>();
    basics.gameManager->moneyText = &MakeObject(scene, "Money Text").AddComponent<Text>();
    MakeObject(scene, "Tasks Manager").AddComponent<TasksManager>();
    GameObject& courier = MakeObject(scene, "Courier", kAway);
    courier.tag = "Player";
    AddTriggerBox(courier, glm::vec3{0.5f}).shape.isTrigger = false;
    GameObject& center = MakeObject(scene, "Center", kAway, &courier);
    center.tag = "Center Player";
    AddTriggerBox(center, glm::vec3{0.2f}).shape.isTrigger = false;
    basics.courier = &courier;
    GameObject& bill = scene.CreateTemplate("Money Bill");
    AddTriggerBox(bill, glm::vec3{0.1f});
    bill.AddComponent<RigidBody>().useGravity = false;
    bill.AddComponent<UnlockMoneyController>().rb = bill.GetComponent<RigidBody>();
    basics.bill = &bill;
    return basics;
}

// A car factory whose cars appear far off and drive toward +x; port markers at x = 10, 20, ...
struct Factory {
    CarsFactoryManager* manager = nullptr;
    int carCount() const { return static_cast<int>(manager->transform().childCount()); }
};

inline Factory MakeFactory(Scene& scene) {
    Factory factory;
    GameObject& object = MakeObject(scene, "Cars Factory", {-200.0f, 0.0f, 40.0f});
    factory.manager = &object.AddComponent<CarsFactoryManager>();
    factory.manager->newCarPosition = &MakeObject(scene, "New Car Position", {-200.0f, 0, 40.0f});
    GameObject& car = scene.CreateTemplate("Car");
    AddTriggerBox(car, glm::vec3{1.0f});
    auto& mover = car.AddComponent<MoveCarToPlace>();
    auto& controller = car.AddComponent<CarController>();
    auto& loader = car.AddComponent<CarManager>();
    loader.carLoadPlace = &scene.CreateTemplate("Load Place", &car);
    mover.carController = &controller;
    controller.carManager = &loader;
    factory.manager->carTemplate = &car;
    ObjectRef* markers[] = {&factory.manager->port1, &factory.manager->port2,
                            &factory.manager->port3, &factory.manager->port4,
                            &factory.manager->port5};
    for (int i = 0; i < CarsFactoryManager::kPortCount; ++i) {
        *markers[i] = &MakeObject(scene, "Port Marker " + std::to_string(i + 1),
                                  {10.0f * static_cast<float>(i + 1), 0.0f, 40.0f});
    }
    return factory;
}

// A SceneFixture that can open a rebuilt scene in the same engine, as a restart does.
class PayZoneFixture : public SceneFixture {
  protected:
    PayZoneFixture() { TasksManager::ResetClassState(); }
    ~PayZoneFixture() override { TasksManager::ResetClassState(); }

    // Builds a fresh scene with `build` and opens it; the old scene's objects are gone.
    void Restart(const std::function<void(Scene&)>& build) {
        Load();
        TasksManager::ResetClassState();
        auto next = std::make_unique<Scene>(engine(), "Test", 0);
        build(*next);
        engine().OpenScene(std::move(next));
        Step();
    }
    void Walk(GameObject& courier, glm::vec3 to) { courier.transform.SetPosition(to); }
    int storedMoney() { return store().GetInt(keys::kCurrentMoney, -1); }
};

}  // namespace depot::testing
