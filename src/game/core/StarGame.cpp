#include "game/core/StarGame.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/ranges.h>

#include "game/core/LevelKeys.h"
#include "game/core/SaveKeys.h"
#include "platform/Log.h"
#include "platform/engine/Engine.h"

namespace depot {

namespace {

// Read where the store holds no whole number under the level's key; no level of any build.
constexpr int kNoLevel = 0;

// The levels 1 to `lastLevel` whose zone and task keys include every such key of the store
// (keys that no level names, such as the wallet, say nothing of the level).
std::vector<int> LevelsFittingTheSave(Engine& game, int lastLevel) {
    std::vector<KeyNames> named(static_cast<std::size_t>(lastLevel) + 1);
    KeyNames anyLevel;
    for (int level = StarGame::kFirstLevel; level <= lastLevel; ++level) {
        if (std::unique_ptr<Scene> scene = game.ReadScene(level)) {
            KeyNames& own = named[static_cast<std::size_t>(level)];
            own = NamedKeysOfLevel(*scene);
            anyLevel.insert(own.begin(), own.end());
        }
    }
    std::vector<std::string> saved;
    for (const Store::Entry& entry : game.store().Entries()) {
        if (anyLevel.contains(entry.key)) {
            saved.push_back(entry.key);
        }
    }
    std::vector<int> fitting;
    for (int level = StarGame::kFirstLevel; level <= lastLevel; ++level) {
        const KeyNames& own = named[static_cast<std::size_t>(level)];
        if (std::all_of(saved.begin(), saved.end(),
                        [&own](const std::string& key) { return own.contains(key); })) {
            fitting.push_back(level);
        }
    }
    return fitting;
}

// What the store holds under the level's key, for the log.
std::string StoredLevelText(const Store& store, int stored) {
    if (!store.HasKey(keys::kLevel)) {
        return "missing";
    }
    // A whole number reads the same whatever the default; anything else reads as the default.
    if (stored == kNoLevel && store.GetInt(keys::kLevel, kNoLevel + 1) != kNoLevel) {
        return "not a whole number";
    }
    return fmt::format("{}, not one of this build's levels", stored);
}

}  // namespace

void StarGame::StartGame() {
    Engine& game = engine();
    const Store& store = game.store();
    const int lastLevel = std::max(game.SceneCount() - 1, kFirstLevel);
    const int stored = store.GetInt(keys::kLevel, kNoLevel);
    if (stored >= kFirstLevel && stored <= lastLevel) {
        game.LoadScene(stored);
        return;
    }
    // Beyond the last level is a player who finished them all: the last is the nearest.
    const int nearest = stored > lastLevel ? lastLevel : kFirstLevel;
    // A new player's save holds nothing yet, which every level fits: no level need be read.
    if (store.Entries().empty()) {
        game.LoadScene(nearest);
        return;
    }
    const std::vector<int> fitting = LevelsFittingTheSave(game, lastLevel);
    const bool nearestFits = std::find(fitting.begin(), fitting.end(), nearest) != fitting.end();
    const int level = nearestFits || fitting.empty() ? nearest : fitting.front();
    if (fitting.empty()) {
        Log::Error(
            "The stored level is {}; the save's zones and tasks fit no level of this build"
            "; opening level {}",
            StoredLevelText(store, stored), level);
    } else if (store.HasKey(keys::kLevel) || level != kFirstLevel) {
        // A missing level is every first level's save; anything else was edited or damaged.
        Log::Error(
            "The stored level is {}; the save's zones and tasks fit level {}; opening level {}",
            StoredLevelText(store, stored), fmt::join(fitting, " or "), level);
    }
    game.LoadScene(level);
}

}  // namespace depot
