// EventFeedback: the window's answer to what happens in the game, read from the engine's
// game-event stream: a short burst at the courier when he buys a step at an upgrade station or
// hires a worker, and a flourish when the player's level rises (a golden burst and a ring that
// grows out from him and fades).
// Depends on: glm, platform/events/GameEvents, platform/scene (Scene, GameObject),
// render/Batcher, render/ParticleBursts, render/FeedbackCurves, render/Theme.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/vec3.hpp>

namespace depot {

class Batcher;
class GameEvents;
class ParticleBursts;
class Scene;

class EventFeedback {
  public:
    static constexpr float kAboveFeet = 1.0f;  // metres, where a burst starts

    // Starts the feedback of every event posted since the last call, at the scene's courier.
    void Poll(const GameEvents& events, const Scene& scene, ParticleBursts& bursts, double now);
    // The level-up rings that are still growing.
    void AddTo(Batcher& batcher, double now) const;

    struct Ring {
        glm::vec3 centre;
        double start;
    };
    const std::vector<Ring>& rings() const { return rings_; }

  private:
    std::size_t read_ = 0;
    std::vector<Ring> rings_;
};

}  // namespace depot
