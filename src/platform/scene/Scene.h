// Scene: the live objects of one opened scene, their lifecycle, the frame loop, timed
// sequences, the scene's systems and delayed removal. Its code is split by role: Scene.cpp (the
// object registry), SceneLifecycle.cpp, SceneRoutines.cpp (timed sequences).
//
// A frame: Start of newly live behaviours -> zero or more fixed steps (each: every FixedUpdate,
// then the scene's systems: the physics step and its trigger reactions) -> every Update -> timed
// sequences whose wait is over -> removals that are due. Input is read by the engine before the
// frame; drawing follows it.
// Depends on: GameObject, Routine, SceneHost, SceneSystem.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Routine.h"
#include "platform/scene/SceneHost.h"
#include "platform/scene/SceneSystem.h"

namespace depot {

class Engine;

class Scene {
  public:
    static constexpr double kFixedStep = 0.02;   // seconds of one physics step
    static constexpr int kMaxStepsPerFrame = 8;  // a slower frame drops the rest

    // The host is the engine; the scene reaches it through SceneHost only.
    Scene(SceneHost& host, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    Engine& engine() const { return *engine_; }
    // The engine's handle tables, which every object and component of the scene has a slot in.
    HandleTables& handles() const { return *handles_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }

    // Building. Objects made before BringToLife come to life with the scene; objects made after
    // it come to life at once.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // A template: kept aside for copying, never live, reached by the path "templates/<name>".
    GameObject& CreateTemplate(std::string name, GameObject* parent = nullptr);
    // Awake and OnEnable of every active object, in scene order.
    void BringToLife();

    // A deep copy of an object or template, with its children and components; references inside
    // the copied tree point into the copy. The copy comes to life at once when it is active. A
    // copy whose name one of its new siblings already has is numbered ("Worker", "Worker 2",
    // "Worker 3"), so every copy of a template has a path of its own.
    GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                            GameObject* parent = nullptr);
    // Removes the object and its children at the end of this frame or after a delay.
    void Destroy(GameObject& object, double delaySeconds = 0);

    // The first live object's component of type T (active or not), in scene order.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;
    // A live object by path ("Depot/Port 1/Stop") or a template ("templates/Car").
    GameObject* Find(std::string_view path) const;
    std::vector<GameObject*> Roots() const;
    std::vector<GameObject*> TemplateRoots() const;
    // Every live object in scene order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    void RunFrame(double deltaSeconds);
    void SendApplicationPause(bool paused);

    double time() const { return time_; }
    // Seconds of the current frame; inside a fixed step, the step's length.
    float deltaTime() const { return static_cast<float>(inFixedStep_ ? kFixedStep : deltaTime_); }
    long frameCount() const { return frameCount_; }

    // The scene's system of type T, made on first use (see SceneSystem).
    template <class T>
    T& System();
    // Calls `tell(behaviour)` for each behaviour of the object that is awake and enabled, while
    // the object stays active in the scene (a reaction may hide it): how a system tells an
    // object's behaviours of what befell it.
    template <class Tell>
    static void TellBehaviours(GameObject& object, Tell&& tell);

    // Used by Behaviour and GameObject.
    void StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(const Behaviour& owner);
    void OnActiveChanged(GameObject& object, bool nowActive);
    void OnComponentAttached(GameObject& object, Component& component);
    // Used by Component: a behaviour's isActiveAndEnabled may have changed.
    void OnBehaviourActivityChanged(const Behaviour& behaviour);
    // Used by Transform: a live object left the roots or became one.
    void OnRootChanged(GameObject& object, bool nowRoot);

  private:
    // Scene times are sums of frame times; a wait that is due "now" must not slip a frame by
    // rounding.
    static constexpr double kTimeEpsilon = 1e-9;

    struct RoutineEntry {
        Routine::Handle handle;
        Behaviour* owner;
        std::uint64_t order = 0;  // when it was started, counted: due ones resume in this order
        double wakeTime = 0;
        long wakeFrame = 0;
        bool running = false;
        bool finished = false;
        bool cancelled = false;
        bool queued = false;  // in timeWaits_ or frameWaits_
    };
    struct TimeWait {
        double wakeTime;  // a wait of no number of seconds never ends
        RoutineEntry* entry;
    };
    struct PendingRemoval {
        ObjectRef object;
        double dueTime;
    };

    GameObject& AddObject(std::string name, GameObject* parent, bool live);
    void Register(GameObject& object, Component& component);
    void CopyTree(const GameObject& original, GameObject* parent,
                  std::unordered_map<const void*, const void*>& copies,
                  std::vector<GameObject*>& made);
    // `name`, or `name` followed by the smallest number from 2 that none of the object's
    // siblings (the scene's roots when it has no parent) is called.
    std::string FreeName(const GameObject& object, const std::string& name) const;
    void Activate(GameObject& object, bool nowActive);
    void Enable(Behaviour& behaviour);
    void Remove(GameObject& object);
    void Resume(RoutineEntry& entry);
    static bool EndsLater(const TimeWait& a, const TimeWait& b) { return a.wakeTime > b.wakeTime; }
    void FinishRoutine(RoutineEntry& entry);

    void StartNewBehaviours();
    void FixedStep();
    void CallFixedUpdates();
    void UpdateBehaviours();
    void ResumeDueRoutines();
    void RemoveDueObjects();

    Engine* engine_;
    HandleTables* handles_;  // the engine's; declared before the objects, which free their slots
    std::string name_;
    int buildIndex_;
    bool alive_ = false;

    std::vector<std::unique_ptr<GameObject>> objects_;    // live objects, scene order
    std::vector<std::unique_ptr<GameObject>> templates_;  // kept aside for copying
    // Of objects_, those without a parent, in no particular order: what the numbering of a copy
    // placed at the top looks at, without a walk over every object.
    std::vector<GameObject*> roots_;
    std::vector<Behaviour*> behaviours_;     // of live objects, scene order
    std::vector<Behaviour*> unstarted_;      // of behaviours_, not started yet
    std::vector<Behaviour*> updaters_;       // of behaviours_, those with an Update, scene order
    std::vector<Behaviour*> fixedUpdaters_;  // of behaviours_, those with a FixedUpdate
    // Count the changes that may alter which behaviours are ready to start (one added, woken,
    // enabled, shown or hidden before its start) and which take part in a fixed step (one with a
    // FixedUpdate started, enabled, shown, hidden or removed). Most frames have neither, and
    // the many behaviours that wait on hidden objects are then not looked at.
    std::uint64_t startReadinessChanges_ = 1;
    std::uint64_t stepReadinessChanges_ = 1;
    std::uint64_t startCheckedAt_ = 0;  // startReadinessChanges_ at the last pass over unstarted_
    // Of fixedUpdaters_, the positions of those started, active and enabled when
    // stepReadinessChanges_ was fixedReadyAt_.
    std::vector<std::size_t> fixedReady_;
    std::uint64_t fixedReadyAt_ = 0;
    std::vector<std::unique_ptr<RoutineEntry>> routines_;  // creation order
    // The waiting ones, so a frame finds the due ones without a walk over all: waits for a time
    // as a heap with the earliest on top, waits for the next frame as a list. One stopped while
    // it waits stays in them, finished, until its wait is over.
    std::vector<TimeWait> timeWaits_;
    std::vector<RoutineEntry*> frameWaits_;
    std::vector<RoutineEntry*> dueRoutines_;  // of one ResumeDueRoutines
    std::uint64_t routinesStarted_ = 0;
    bool finishedRoutinesKept_ = false;     // routines_ holds finished ones no list refers to
    std::vector<PendingRemoval> removals_;  // by due time

    std::vector<std::unique_ptr<SceneSystem>> systems_;  // in the order they were made
    // Removed, kept until the next fixed step has told of them (a trigger's exit reactions).
    std::vector<std::unique_ptr<GameObject>> graveyard_;

    double time_ = 0;
    double deltaTime_ = 0;
    bool inFixedStep_ = false;
    double stepAccumulator_ = 0;
    long frameCount_ = 0;
};

template <class T>
T& Scene::System() {
    for (const auto& system : systems_) {
        if (auto* found = dynamic_cast<T*>(system.get())) {
            return *found;
        }
    }
    auto made = std::make_unique<T>();
    T& added = *made;
    systems_.push_back(std::move(made));
    return added;
}

template <class Tell>
void Scene::TellBehaviours(GameObject& object, Tell&& tell) {
    if (object.destroyed_ || !object.activeInHierarchy()) {
        return;
    }
    for (std::size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour* behaviour = object.behaviours_[i];
        if (behaviour->awoken_ && behaviour->enabled && object.activeInHierarchy()) {
            tell(*behaviour);
        }
    }
}

template <class T>
T* Scene::FindObjectOfType() const {
    for (const auto& object : objects_) {
        if (T* found = object->GetComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        for (const auto& component : object->components()) {
            if (auto* typed = ComponentCast<T>(component.get())) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

}  // namespace depot
