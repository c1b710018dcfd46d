// SoundChoice: the player's sound choice as the store keeps it. The settings panel and the
// window's M key set it; a script sets it where a recorded play did.
// Depends on: game/core SaveKeys.
#pragma once

#include <string_view>

#include "game/core/SaveKeys.h"

namespace depot {

inline constexpr std::string_view kSoundMutedKey = keys::kSoundMuted;  // 1: muted, 0: sound on
inline constexpr std::string_view kMusicMutedKey = keys::kMusicMuted;  // 1: no music, 0: music

}  // namespace depot
