// Scene, the timed sequences: starting one (its first step runs at once), resuming those whose
// wait is over, and ending those of a behaviour whose object stops being active.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
    entry->order = routinesStarted_++;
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
    entry.queued = true;
    if (promise.waitForNextFrame) {
        entry.wakeFrame = frameCount_ + 1;
        entry.wakeTime = time_;
        frameWaits_.push_back(&entry);
    } else {
        entry.wakeFrame = 0;
        entry.wakeTime = time_ + promise.waitSeconds;
        const double key =
            std::isnan(entry.wakeTime) ? std::numeric_limits<double>::infinity() : entry.wakeTime;
        timeWaits_.push_back(TimeWait{key, &entry});
        std::push_heap(timeWaits_.begin(), timeWaits_.end(), EndsLater);
    }
}

void Scene::FinishRoutine(RoutineEntry& entry) {
    entry.finished = true;
    entry.handle.destroy();
    entry.handle = nullptr;
    finishedRoutinesKept_ = finishedRoutinesKept_ || !entry.queued;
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

// The due ones are taken from the waits first and resumed in the order they were started, as a
// walk over all would; one that a resumed one starts waits for a later frame's pass.
void Scene::ResumeDueRoutines() {
    dueRoutines_.clear();
    std::erase_if(frameWaits_, [this](RoutineEntry* entry) {
        if (frameCount_ < entry->wakeFrame) {
            return false;
        }
        dueRoutines_.push_back(entry);
        return true;
    });
    while (!timeWaits_.empty() && time_ + kTimeEpsilon >= timeWaits_.front().wakeTime) {
        dueRoutines_.push_back(timeWaits_.front().entry);
        std::pop_heap(timeWaits_.begin(), timeWaits_.end(), EndsLater);
        timeWaits_.pop_back();
    }
    std::sort(dueRoutines_.begin(), dueRoutines_.end(),
              [](const RoutineEntry* a, const RoutineEntry* b) { return a->order < b->order; });
    for (RoutineEntry* entry : dueRoutines_) {
        entry->queued = false;
        if (entry->finished) {
            finishedRoutinesKept_ = true;
        } else {
            Resume(*entry);
        }
    }
    if (finishedRoutinesKept_) {
        finishedRoutinesKept_ = false;
        std::erase_if(routines_,
                      [](const auto& entry) { return entry->finished && !entry->queued; });
    }
}

}  // namespace depot
