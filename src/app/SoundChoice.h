// SoundChoice: the player's sound choice as the store keeps it. The window sets it (the speaker
// button, M); a script sets it where a recorded play did. The key itself lives with every other
// saved key.
// Depends on: game/core/SaveKeys.
#pragma once

#include <string_view>

#include "game/core/SaveKeys.h"

namespace depot {

inline constexpr std::string_view kSoundMutedKey = keys::kSoundMuted;  // 1: muted, 0: sound on

}  // namespace depot
