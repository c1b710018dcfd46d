// Startup: what the program does before its first frame, shared by the windowed and the
// headless program. It checks every scene of the build, opens the save and makes the engine
// with the start scene open. A broken scene stops the start with its file and place; the scenes
// the check made are kept for the start scene to read.
// Depends on: loader (ComponentTypes, SceneLoader), engine/Engine, store, time, game/GameTypes.
#pragma once

#include <memory>
#include <ostream>

#include "app/CommandLine.h"
#include "platform/engine/Engine.h"
#include "platform/loader/ComponentTypes.h"

namespace depot {

// Every component type the program's scene files may use: the platform's and the game's.
void RegisterProgramTypes(ComponentTypes& types);

// The engine with build index 0 open, or null after telling `err` why. `options.saveDir` must
// be set (the program picks the user's data folder when the command line names none); it is
// made when missing. `types` must outlive the engine.
std::unique_ptr<Engine> StartEngine(const Options& options, const ComponentTypes& types,
                                    std::ostream& err);

}  // namespace depot
