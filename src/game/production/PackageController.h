// PackageController: how a package moves by itself, one physics step at a time, in the local
// space of its parent. Four modes: the belt slide out of a machine (+x), a straight move to a
// target, a two-leg arc onto a stack or into a car, and a backward slide (-z). Whoever hands a
// package over does it with HandOverPackage: the package becomes a child of the new holder
// first, then gets a local target.
// Depends on: platform/scene, platform/ui/Outline.
#pragma once

#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/Outline.h"

namespace depot {

class GameObject;

class PackageController : public ComponentOf<PackageController> {
  public:
    static constexpr std::string_view kTypeName = "PackageController";
    static constexpr std::string_view kFirstMove = "First Move";
    static constexpr std::string_view kSecondMove = "Second Move";
    static constexpr float kBeltStep = 0.03f;          // per physics step, along +x
    static constexpr float kUnloadSlideStep = 0.05f;   // per physics step, along -z
    static constexpr float kCarLegSpeedFactor = 2.0f;  // the arc's second leg into a car

    bool move = false;
    bool moveInsidePackagingMachine = false;
    bool isReady = false;
    bool isMovingToPackagingMachine = false;
    bool IsMovingToCar = false;
    bool isMovingToUnloadPlace = false;
    bool pick = false;
    glm::vec3 packagePosition{0.0f};
    float speed = 1.0f;    // largest distance of one physics step
    Ref<Outline> outline;  // optional: a package without one has nothing to clear
    glm::vec3 finalePosition{0.0f};
    std::string moveType;
    float pickY = 0.5f;  // the arc's top above the higher of its two ends

    void describe(Fields& f) override;

    void FixedUpdate() override;

    // Starts the arc to `target`, in the local space of the package's current parent.
    void SetPickPosition(glm::vec3 target);

  private:
    void StepArc();
    void StepStraightMove();
    void ClearOutline();
};

// How a handed-over package travels to its place at the new holder.
enum class HandOverPath { arc, straight };

// Hands `package` to `holder` (a courier's, worker's or car's hold): it becomes the holder's last
// child keeping its world position, stands upright in the holder's space and travels to `target`
// there. A package without a PackageController stays where it was put.
void HandOverPackage(GameObject& package, GameObject& holder, glm::vec3 target, HandOverPath path);

}  // namespace depot
