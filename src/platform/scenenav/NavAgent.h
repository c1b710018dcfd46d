// NavAgent: a path-following agent on the scene's navigation mesh (DetourCrowd through the
// NavigationSystem). The agent walks its object to `destination` at no more than `speed` while
// `isStopped` is false; the system moves it every physics step. Moving the object by hand puts
// the agent there. An agent steered by the game (the courier, who walks by the joystick) is never
// moved by the crowd: it only stands where its object is, so that the other agents avoid it.
// Depends on: platform/scene, NavigationSystem.
#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace depot {

class NavigationSystem;

class NavAgent : public ComponentOf<NavAgent> {
  public:
    static constexpr std::string_view kTypeName = "NavAgent";

    NavAgent() = default;
    // A copy is a new agent: it registers with the system on its own.
    NavAgent(const NavAgent& other)
        : ComponentOf(other),
          speed(other.speed),
          radius(other.radius),
          isStopped(other.isStopped),
          steeredByGame(other.steeredByGame) {}

    // What scene data may set: a crowd's proximity grid hangs on an agent kilometres wide.
    static constexpr FieldRange kSpeedRange{0.0f, 100.0f};
    static constexpr FieldRange kRadiusRange{0.01f, 5.0f};

    float speed = 3.5f;   // maximum speed, metres per second
    float radius = 0.4f;  // metres kept from other agents
    bool isStopped = false;
    bool steeredByGame = false;  // moved by the game; the crowd only sees where it is

    void describe(Fields& f) override;

    void OnEnable() override;
    void OnDisable() override;

    // Walks to the mesh point nearest to `target`.
    void SetDestination(glm::vec3 target);
    glm::vec3 destination() const { return destination_; }

  private:
    friend class NavigationSystem;

    glm::vec3 destination_{0.0f};
    bool hasDestination_ = false;
    Ref<NavigationSystem> system_;
    // What the crowd was last told, so that changes are passed on once.
    int crowdId_ = -1;
    bool destinationSent_ = false;
    bool stoppedSent_ = false;
    float speedSent_ = -1.0f;
    // Where the object stood when it and the crowd last agreed: the crowd moved it there, or (for
    // an agent steered by the game, whom the crowd may hold at the nearest point of the floor) the
    // crowd was told of it there. An object found elsewhere was moved by hand.
    glm::vec3 positionWritten_{0.0f};
};

}  // namespace depot
