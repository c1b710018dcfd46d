// SceneHost: what a scene needs of the engine that holds it: the engine itself, which its
// components reach for the services that live across scenes, and the handle tables, which outlive
// every scene. The engine is the one host; through this interface the scene stays below the
// engine and includes nothing of it. Depends on: Handle.
#pragma once

#include "platform/scene/Handle.h"

namespace depot {

class Engine;

class SceneHost {
  public:
    virtual Engine& engine() = 0;
    // The slots behind every handle to the host's objects and components.
    virtual HandleTables& handles() = 0;

  protected:
    ~SceneHost() = default;
};

}  // namespace depot
