// RigidBody: makes its object's collider a body that physics moves (a flying money bill).
// Depends on: scene (Component), physics (ForceMode); the scene's physics moves it (ScenePhysics).
#pragma once

#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"

namespace depot {

class RigidBody : public ComponentOf<RigidBody, Component> {
  public:
    static constexpr std::string_view kTypeName = "RigidBody";

    RigidBody() = default;
    RigidBody(const RigidBody& other)
        : ComponentOf(other), mass(other.mass), useGravity(other.useGravity) {}

    // What scene data may set: forces divide by the mass.
    static constexpr FieldRange kMassRange{0.001f, 1.0e6f};

    float mass = 1.0f;  // kilograms
    bool useGravity = true;

    void describe(Fields& f) override {
        f.scene("mass", mass, kMassRange);
        f.scene("useGravity", useGravity);
    }

    // Force: acts over the next physics step (velocity += force * step / mass); Impulse: at once
    // (velocity += force / mass).
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    glm::vec3 velocity() const;

  private:
    friend class ScenePhysics;
    void JoinedScene() override;
    void LeavingScene() override;

    struct PendingForce {
        glm::vec3 force;
        ForceMode mode;
    };
    std::vector<PendingForce> pendingForces_;
    bool dynamicInWorld_ = false;
};

}  // namespace depot
