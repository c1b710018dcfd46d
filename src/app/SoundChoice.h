// SoundChoice: the player's sound choice as the store keeps it. The window sets it (the speaker
// button, M); a script sets it where a recorded play did.
// Depends on: nothing.
#pragma once

#include <string_view>

namespace depot {

inline constexpr std::string_view kSoundMutedKey = "soundMuted";  // 1: muted, 0: sound on

}  // namespace depot
