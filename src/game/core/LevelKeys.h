// LevelKeys: the saved keys that a level names after its own zones and tasks (a machine's, an
// office's or the gift room's name, a task's name), read from the level's scene data without
// bringing it to life. The levels of a build differ in these names, so they tell which level a
// save was written by when the save's own record of its level is unreadable.
// Depends on: Scene, Fields, SaveKeys.
#pragma once

#include <functional>
#include <set>
#include <string>

#include "platform/scene/Scene.h"

namespace depot {

using KeyNames = std::set<std::string, std::less<>>;

// Every key the zones and tasks of `level` read and write under the names set up in its data.
KeyNames NamedKeysOfLevel(const Scene& level);

}  // namespace depot
