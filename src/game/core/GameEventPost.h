// GameEventPost: how a behaviour posts what just happened to the engine's event stream. It adds
// the depot level (the scene's build index) and the wallet of the scene's GameManager (0 where
// the scene has none) to what the behaviour knows: the kind, the name, the price and the count.
// Depends on: platform/events/GameEvents, scene, GameManager.
#pragma once

#include <string>

#include "platform/events/GameEvents.h"
#include "platform/scene/Component.h"

namespace depot {

void PostGameEvent(const Component& where, GameEventKind kind, std::string name, int price,
                   int count = 0);

}  // namespace depot
