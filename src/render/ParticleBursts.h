// ParticleBursts: the bursts that ParticleEffect.Play() asks for, seen in the window. Each play
// since the last frame starts a burst at its object: small cubes in its colour fly out and up,
// fall back and shrink away within a short life. A burst is a pure function of its start and the
// time, so it can be tested and costs no state per particle.
// Depends on: glm, platform/scene (Scene, ParticleEffect), render/Batcher.
#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "render/Batcher.h"

namespace depot {

class Scene;

class ParticleBursts {
  public:
    static constexpr int kParticles = 18;
    static constexpr double kLife = 0.8;          // seconds
    static constexpr float kSpeedOut = 3.0f;      // metres a second, sideways
    static constexpr float kSpeedUp = 4.5f;       // metres a second, at the start
    static constexpr float kGravity = 16.0f;      // metres a second squared
    static constexpr float kParticleSize = 0.2f;  // metres, at the start

    struct Burst {
        glm::vec3 origin;
        glm::vec4 color;
        double start;
    };

    // Starts a burst for every effect played since the last call and forgets bursts that are
    // over. Effects seen for the first time start one only if they have played.
    void Poll(const Scene& scene, double now);
    // Starts one burst at `origin` (world metres) now.
    void Start(glm::vec3 origin, glm::vec4 color, double now);
    // Adds the particles of the live bursts to the batcher's lists.
    void AddTo(Batcher& batcher, double now) const;
    const std::vector<Burst>& bursts() const { return bursts_; }

    // Particle `index` of a burst at `now`, or nothing before its start or after its life.
    static std::optional<Batcher::Instance> ParticleAt(const Burst& burst, int index, double now);

  private:
    std::unordered_map<std::uint64_t, int> counts_;  // plays seen, by component id
    std::vector<Burst> bursts_;
};

}  // namespace depot
