// Scene, the timed sequences: starting one (its first step runs at once), resuming those whose
// wait is over, and ending those of a behaviour whose object stops being active.
#include "platform/scene/Scene.h"

#include "platform/Log.h"

namespace depot {

void Scene::StartRoutine(Behaviour& owner, Routine routine) {
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error("A sequence was started on the hidden object '{}'; it does not run",
                   owner.gameObject().Path());
        return;
    }
    auto entry = std::make_unique<RoutineEntry>();
    entry->handle = routine.Release();
    entry->owner = &owner;
    RoutineEntry& started = *entry;
    routines_.push_back(std::move(entry));
    Resume(started);
}

void Scene::Resume(RoutineEntry& entry) {
    entry.running = true;
    entry.handle.resume();
    entry.running = false;
    if (entry.cancelled || entry.handle.done()) {
        FinishRoutine(entry);
        return;
    }
    const Routine::promise_type& promise = entry.handle.promise();
    if (promise.waitForNextFrame) {
        entry.wakeFrame = frameCount_ + 1;
        entry.wakeTime = time_;
    } else {
        entry.wakeFrame = 0;
        entry.wakeTime = time_ + promise.waitSeconds;
    }
}

void Scene::FinishRoutine(RoutineEntry& entry) {
    entry.finished = true;
    entry.handle.destroy();
    entry.handle = nullptr;
}

void Scene::StopRoutines(const Behaviour& owner) {
    for (auto& entry : routines_) {
        if (entry->owner != &owner || entry->finished) {
            continue;
        }
        if (entry->running) {
            entry->cancelled = true;  // ends when it next waits
        } else {
            FinishRoutine(*entry);
        }
    }
}

void Scene::ResumeDueRoutines() {
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineEntry& entry = *routines_[i];
        if (entry.finished || entry.running) {
            continue;
        }
        const bool due = entry.wakeFrame > 0 ? frameCount_ >= entry.wakeFrame
                                             : time_ + kTimeEpsilon >= entry.wakeTime;
        if (due) {
            Resume(entry);
        }
    }
    std::erase_if(routines_, [](const auto& entry) { return entry->finished; });
}

}  // namespace depot
