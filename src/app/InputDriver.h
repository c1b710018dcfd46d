// InputDriver: what feeds the engine's input in a headless run instead of a person: a script
// or the autopilot. The headless loop calls it before every frame.
// Depends on: engine/Engine.
#pragma once

#include <string>

#include "platform/engine/Engine.h"

namespace depot {

class InputDriver {
  public:
    virtual ~InputDriver() = default;
    // Called before every headless frame; sets the engine's input. Returns false to stop the run
    // with an error.
    virtual bool BeforeFrame(Engine& engine) = 0;
    // True when the driver has nothing more to do (a script after its last line).
    virtual bool Finished() const { return false; }
    // Why BeforeFrame returned false, naming the file and line where there is one.
    virtual std::string error() const { return {}; }
};

}  // namespace depot
