/*
 * Poll builds a new table of play counts while it walks the sources, then replaces the old one,
 * which forgets sources gone from the scene.
 */
#include "render/SoundCues.h"

#include "platform/scene/AudioSource.h"
#include "platform/scene/Scene.h"

namespace depot {

std::vector<std::string> SoundCues::Poll(const Scene& scene) {
    std::vector<std::string> cues;
    std::unordered_map<std::uint64_t, int> seen;
    for (const AudioSource* source : scene.FindObjectsOfType<AudioSource>()) {
        // Index 2 with generation 3 gives 0x0000000200000003; another generation at that index
        // starts from 0.
        const std::uint64_t id = (static_cast<std::uint64_t>(source->slotId().index) << 32) |
                                 source->slotId().generation;
        const auto previous = counts_.find(id);
        const int before = previous == counts_.end() ? 0 : previous->second;
        if (source->playCount() > before) {
            cues.push_back(source->clip);
        }
        seen.emplace(id, source->playCount());
    }
    counts_ = std::move(seen);
    return cues;
}

}  // namespace depot
