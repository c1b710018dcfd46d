// SoundCues: which clips to start this frame. AudioSource.Play() only counts plays; this
// compares every source's count with the count it had last frame. A source that has played
// several times since the last frame sounds once.
// Depends on: platform/scene (Scene, AudioSource).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace depot {

class Scene;

class SoundCues {
  public:
    // The clip names of the sources that played since the previous call, in scene order.
    // A source first seen with plays counted (played on its first frame) sounds too.
    std::vector<std::string> Poll(const Scene& scene);

  private:
    std::unordered_map<std::uint64_t, int> counts_;  // by component id
};

}  // namespace depot
