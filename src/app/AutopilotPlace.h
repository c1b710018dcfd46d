// AutopilotPlace: what the autopilot's roles share: the kinds of thing it can be doing and a
// place it meets on the floor (a table to take packages from, a car to load, a zone, station
// or pad to pay into), as the survey saw it and the choice, the plan and the steering use it;
// and how long a new player plays before it chooses a video.
// Depends on: scene/Handle, GLM.
#pragma once

#include <glm/vec3.hpp>

#include "platform/scene/Handle.h"

namespace depot {

enum class AutopilotTask { idle, pay, upgrade, panel, pad, pickUp, deliver, watchAd, popup };

// A place that pays, opens or loads, as the courier meets it.
struct AutopilotPlace {
    AutopilotTask task = AutopilotTask::idle;
    ObjectRef object;         // the place's object
    glm::vec3 goal{0.0f};     // the centre of its trigger
    float reach = 0.0f;       // half the trigger's widest extent on the floor
    int price = 0;            // pay zones and stations: the remaining price; pads: 0
    int value = 0;            // stock tables: the money of their ready packages
    bool inside = false;      // the courier is in its trigger, as the place itself tells
    bool wantsEntry = false;  // it only takes a turn when the courier steps on it anew
};

// A new player learns the loop first: no video of its own choosing in the run's first minutes.
inline constexpr double kAutopilotFirstVideoSeconds = 180.0;

// A place where money is spent (a video pad spends nothing but is bought all the same).
inline bool Spends(const AutopilotPlace& place) {
    return place.task == AutopilotTask::pay || place.task == AutopilotTask::upgrade ||
           place.task == AutopilotTask::panel || place.task == AutopilotTask::pad;
}

}  // namespace depot
