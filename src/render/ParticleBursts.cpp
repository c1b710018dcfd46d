#include "render/ParticleBursts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Scene.h"

namespace depot {

namespace {
constexpr float kHeightAbove = 0.3f;  // metres above the object's origin where a burst starts
constexpr float kSlowSpread = 0.65f;  // of the sideways speed, every other particle's
constexpr float kSpin = 6.0f;         // radians a second a particle tumbles
constexpr glm::vec3 kSpinAxis{0.3f, 1.0f, 0.2f};
}  // namespace

void ParticleBursts::Poll(const Scene& scene, double now) {
    std::unordered_map<std::uint64_t, int> seen;
    for (const ParticleEffect* effect : scene.FindObjectsOfType<ParticleEffect>()) {
        const std::uint64_t id = (static_cast<std::uint64_t>(effect->slotId().index) << 32) |
                                 effect->slotId().generation;
        const auto previous = counts_.find(id);
        const int before = previous == counts_.end() ? 0 : previous->second;
        // An object may hide itself as it plays (a station after its last step): it bursts all
        // the same, where it stood.
        if (effect->playCount() > before) {
            const glm::vec3 at = effect->gameObject().transform.position();
            bursts_.push_back({at + glm::vec3{0.0f, kHeightAbove, 0.0f}, effect->color, now});
        }
        seen.emplace(id, effect->playCount());
    }
    counts_ = std::move(seen);
    std::erase_if(bursts_, [now](const Burst& burst) { return now - burst.start > kLife; });
}

void ParticleBursts::Start(glm::vec3 origin, glm::vec4 color, double now) {
    bursts_.push_back({origin, color, now});
}

std::optional<Batcher::Instance> ParticleBursts::ParticleAt(const Burst& burst, int index,
                                                            double now) {
    const double age = now - burst.start;
    if (age < 0.0 || age > kLife) {
        return std::nullopt;
    }
    const float t = static_cast<float>(age);
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(index) / kParticles;
    // Every other particle flies a little slower and higher, so the burst has some depth.
    const float spread = index % 2 == 0 ? 1.0f : kSlowSpread;
    const glm::vec3 out{std::cos(angle), 0.0f, std::sin(angle)};
    const glm::vec3 position =
        burst.origin + out * (kSpeedOut * spread * t) +
        glm::vec3{0.0f, kSpeedUp * (2.0f - spread) * t - 0.5f * kGravity * t * t, 0.0f};
    const float size = kParticleSize * (1.0f - t / static_cast<float>(kLife));
    glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
    model = glm::rotate(model, angle + kSpin * t, kSpinAxis);
    model = glm::scale(model, glm::vec3{std::max(size, 0.0f)});
    return Batcher::Instance{model, burst.color};
}

void ParticleBursts::AddTo(Batcher& batcher, double now) const {
    for (const Burst& burst : bursts_) {
        for (int index = 0; index < kParticles; ++index) {
            if (auto particle = ParticleAt(burst, index, now)) {
                batcher.Add(Primitive::Box, *particle);
            }
        }
    }
}

}  // namespace depot
