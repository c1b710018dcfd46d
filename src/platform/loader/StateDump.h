// StateDump: the state of a running game as JSON, for headless runs and end-to-end tests.
// It holds the scene's time, build index and name, every stored key, and every live object in
// scene order with its path, activity, tag, world position and every field of its components
// (runtime state included), references written as object paths. The program adds its own keys
// (the game's wallet) to the returned document.
// Depends on: scene (Engine, Scene, Fields), loader/FieldList, store.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"

namespace depot {

nlohmann::ordered_json DumpState(Engine& engine);

// Writes a dump to a file, indented; false when the file cannot be written.
bool WriteStateDump(const nlohmann::ordered_json& state, const std::filesystem::path& path);

}  // namespace depot
