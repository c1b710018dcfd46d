// WorkersTestScene: a 24 x 24 m depot floor with its navigation, a GameManager and a
// WorkersManager, and makers for what workers meet: stock tables with ready packages, port stop
// positions, a parked car at a stop position, a courier, and workers copied from a template
// built like the level's worker (a root whose first child is the body).
// Depends on: SceneFixture, the workers', cars', production and navigation components.
#pragma once

#include <functional>
#include <string>

#include "game/cars/CarController.h"
#include "game/cars/CarManager.h"
#include "game/core/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/production/PackageController.h"
#include "game/production/StockTableManager.h"
#include "game/workers/TargetSetter.h"
#include "game/workers/WorkerController.h"
#include "game/workers/WorkersManager.h"
#include "platform/scene/Animator.h"
#include "platform/scene/AudioSource.h"
#include "platform/scene/Scene.h"
#include "platform/scenenav/NavAgent.h"
#include "platform/scenenav/NavSurface.h"
#include "platform/scenenav/NavigationSystem.h"
#include "platform/ui/Joystick.h"
#include "support/SceneFixture.h"

namespace depot::testing {

class WorkersTestScene : public SceneFixture {
  protected:
    static constexpr float kWorkerSpeed = 4.0f;
    static constexpr int kMaxHold = 3;
    static constexpr glm::vec3 kCourierCorner{-11.0f, 0.0f, -11.0f};

    WorkersTestScene() {
        store().SetString("userStatus", "old");
        GameObject& floor = Object("Floor", {0.0f, -0.25f, 0.0f});
        auto& slab = floor.AddComponent<NavSurface>();
        slab.kind = NavSurfaceKind::Walkable;
        slab.size = {24.0f, 0.5f, 24.0f};
        floor.AddComponent<NavigationSystem>();
        gameManager = &ObjectWith<GameManager>("Game Manager");
        manager = &ObjectWith<WorkersManager>("Workers Manager");
        manager->gameManager = gameManager;
        manager->maxHold = kMaxHold;
        manager->workerSpeed = kWorkerSpeed;
        workerTemplate = &MakeWorkerTemplate();
        MakeCourier(kCourierCorner, 0);
    }

    // A stock table with `ready` ready packages; `open` lists it in activeMachines.
    GameObject& MakeTable(const std::string& name, glm::vec3 position, int ready,
                          bool open = true) {
        GameObject& object = Object(name, position);
        object.tag = "Packages Stock Table";
        AddBox(object, {3.4f, 2.2f, 3.4f}, true);
        auto& table = object.AddComponent<StockTableManager>();
        for (int i = 0; i < ready; ++i) {
            GameObject& package = Object(name + " package " + std::to_string(i), position);
            package.tag = "New Orange Package";
            package.AddComponent<PackageController>();
            table.PreparePackage("Orange Ready Package", package);
        }
        if (open) {
            gameManager->activeMachines.emplace_back(&object);
        }
        return object;
    }
    // A port's stop position; `open` lists it in activePorts.
    GameObject& MakeStop(const std::string& name, glm::vec3 position, bool open = true) {
        GameObject& stop = Object(name, position);
        stop.tag = "Port Stop Position";
        AddBox(stop, {1.5f, 1.0f, 1.5f}, true);
        if (open) {
            gameManager->activePorts.emplace_back(&stop);
        }
        return stop;
    }
    // A car parked at `stop`, ready to load, whose loading trigger covers the stop position.
    CarManager& MakeCar(GameObject& stop, int capacity) {
        GameObject& car = Object("Car at " + stop.name, stop.transform.position());
        AddBox(car, {2.4f, 2.0f, 3.0f}, true);
        auto& controller = car.AddComponent<CarController>();
        auto& loader = car.AddComponent<CarManager>();
        controller.carManager = &loader;
        loader.carController = &controller;
        loader.carLoadPlace = &Object("Load Place", car.transform.position(), &car);
        loader.maxCapacity = capacity;
        for (int slot = 0; slot < capacity; ++slot) {
            loader.packagesPositions.push_back({0.0f, 0.0f, 0.3f * static_cast<float>(slot)});
        }
        loader.carPort = &stop;
        loader.isReadyToLoad = true;
        return loader;
    }
    // A courier with `packages` in his hands, standing still at `position`.
    PlayerController& MakeCourier(glm::vec3 position, int packages) {
        GameObject& body = Object("Courier", position);
        body.tag = "Player";
        AddBox(body, {0.6f, 1.8f, 0.6f});
        courier = &body.AddComponent<PlayerController>();
        courier->joystick = &ObjectWith<Joystick>("Joystick");
        courier->animator = &body.AddComponent<Animator>();
        courier->audioSource = &body.AddComponent<AudioSource>();
        courier->hoverBoard = &Object("Hover Board", position, &body);
        courier->hoverBoard->SetActive(false);
        courier->holdPlace = &Object("Courier Hold", position + glm::vec3{0, 1, 0}, &body);
        courier->maxUI = &Object("Max Label");
        courier->maxHold = 20;
        Give(*courier->holdPlace, packages, "Courier package");
        return *courier;
    }
    // Puts `count` ready orange packages into a holder's stack.
    void Give(GameObject& holder, int count, const std::string& name = "Carried") {
        for (int i = 0; i < count; ++i) {
            GameObject& package = Object(name + " " + std::to_string(i), {}, &holder);
            package.transform.SetLocalPosition({0.0f, 0.5f * static_cast<float>(i), 0.0f});
            package.tag = "Orange Ready Package";
            package.AddComponent<PackageController>().isReady = true;
        }
    }

    // A worker copied from the template at `position`, as the worker station makes one.
    TargetSetter& MakeWorker(glm::vec3 position) {
        Load();
        GameObject& copy = scene().Instantiate(*workerTemplate, position, glm::quat{1, 0, 0, 0});
        return *copy.transform.GetChild(0)->GetComponent<TargetSetter>();
    }
    static WorkerController& LoaderOf(TargetSetter& worker) { return *worker.workerController; }
    static NavAgent& AgentOf(TargetSetter& worker) { return *worker.pathAgent; }
    static int Carried(const TargetSetter& worker) { return worker.carriedCount(); }

    void PhysicsStep(int steps = 1) {
        for (int i = 0; i < steps; ++i) {
            RunFrame(Scene::kFixedStep);
        }
    }
    // Physics steps until `done` holds, at most `limit`; returns the steps taken or -1.
    int StepUntil(const std::function<bool()>& done, int limit = 1500) {
        for (int step = 1; step <= limit; ++step) {
            PhysicsStep();
            if (done()) {
                return step;
            }
        }
        return -1;
    }

    GameManager* gameManager = nullptr;
    WorkersManager* manager = nullptr;
    PlayerController* courier = nullptr;
    GameObject* workerTemplate = nullptr;

  private:
    GameObject& MakeWorkerTemplate() {
        GameObject& root = scene().CreateTemplate("Worker");
        GameObject& body = scene().CreateTemplate("Body", &root);
        body.tag = "Worker";
        auto& trigger = body.AddComponent<Collider>();
        trigger.shape.center = {0.0f, 0.9f, 0.0f};
        trigger.shape.size = {0.6f, 1.8f, 0.6f};
        trigger.shape.isTrigger = true;
        auto& agent = body.AddComponent<NavAgent>();
        auto& animator = body.AddComponent<Animator>();
        auto& steering = body.AddComponent<TargetSetter>();
        auto& loader = body.AddComponent<WorkerController>();
        GameObject& hold = scene().CreateTemplate("Hold Place", &body);
        hold.transform.SetLocalPosition({0.0f, 0.85f, 0.55f});
        steering.animator = &animator;
        steering.pathAgent = &agent;
        steering.workerController = &loader;
        steering.holdPlace = &hold;
        loader.holdPlace = &hold;
        loader.targetSetter = &steering;
        return root;
    }
};

}  // namespace depot::testing
