/*
 * Builds a figure's legs and arms as capsule parts and gives the motion of carried and landed
 * packages. PoseOf reads the walking and carrying state, Limbs turns a pose and a time into joint
 * angles, and Parts turns those into coloured model matrices. Nothing is stored between calls, so
 * the same time gives the same motion.
 */
#include "render/Figure.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "render/PrimitiveMesh.h"

namespace depot {

namespace {

constexpr std::string_view kCourierTag = "Player";
constexpr std::string_view kWorkerTag = "Worker";

float Wave(double time, double period) {
    return static_cast<float>(std::sin(2.0 * std::numbers::pi * time / period));
}

// Matches part of a name, case included, and counts only bools that are on.
bool AnyPose(const Animator& animator, std::string_view word) {
    for (const auto& [name, on] : animator.bools()) {
        if (on && name.find(word) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// A capsule limb hanging from `joint`, turned forward by `angle`.
FigurePart Limb(const glm::mat4& toWorld, glm::vec3 joint, float angle, float length,
                glm::vec4 color) {
    const glm::vec3 size{Figure::kLimbWidth, length, Figure::kLimbWidth};
    glm::mat4 model = glm::translate(toWorld, joint);
    // Turning about -x swings the lower end toward +z, the figure's forward.
    model = glm::rotate(model, angle, glm::vec3{-1.0f, 0.0f, 0.0f});
    // Lowers the capsule by half its length so its upper end sits at the joint. The matrices act
    // in reverse order: scale, lower, turn, then place, so the turn pivots at the joint.
    model = glm::translate(model, glm::vec3{0.0f, -0.5f * length, 0.0f});
    // Dividing by the mesh's native size makes the result exactly the wanted size.
    model = glm::scale(model, size / PrimitiveMesh::NativeSize(Primitive::Capsule));
    return {Primitive::Capsule, model, color};
}

}  // namespace

bool Figure::IsFigure(const GameObject& object) {
    return (object.tag == kCourierTag || object.tag == kWorkerTag) &&
           object.GetComponent<Animator>() != nullptr;
}

FigurePose Figure::PoseOf(const GameObject& object, bool moving) {
    FigurePose pose;
    pose.moving = moving;
    if (const auto* animator = object.GetComponent<Animator>()) {
        pose.moving = moving || AnyPose(*animator, "run") || AnyPose(*animator, "walk");
        pose.carrying = AnyPose(*animator, "Hold") || AnyPose(*animator, "carry");
    }
    return pose;
}

FigureLimbs Figure::Limbs(FigurePose pose, double time) {
    const float swing = pose.moving ? kLegSwing * Wave(time, kStride) : 0.0f;
    // Each arm moves against the leg on its side: at a swing of 0.6 the left leg is at 0.6, the
    // left arm at -0.48.
    FigureLimbs limbs{swing, -swing, -kArmShare * swing, kArmShare * swing};
    if (pose.carrying) {
        // Carrying replaces the arm swing only; the legs keep walking.
        limbs.leftArm = limbs.rightArm = kCarryReach;
    }
    return limbs;
}

std::vector<FigurePart> Figure::Parts(const glm::mat4& toWorld, glm::vec4 bodyColor,
                                      FigurePose pose, double time) {
    const FigureLimbs limbs = Limbs(pose, time);
    const glm::vec4 legColor{glm::vec3(bodyColor) * kLegShade, bodyColor.w};
    return {
        Limb(toWorld, {-kHipApart, kHipHeight, 0.0f}, limbs.leftLeg, kLegLength, legColor),
        Limb(toWorld, {kHipApart, kHipHeight, 0.0f}, limbs.rightLeg, kLegLength, legColor),
        Limb(toWorld, {-kShoulderApart, kShoulderHeight, 0.0f}, limbs.leftArm, kArmLength,
             bodyColor),
        Limb(toWorld, {kShoulderApart, kShoulderHeight, 0.0f}, limbs.rightArm, kArmLength,
             bodyColor),
    };
}

glm::vec3 Figure::LandingSquash(double secondsStill) {
    if (!(secondsStill >= 0.0 && secondsStill < kBounceSeconds + kStretchSeconds)) {
        return glm::vec3{1.0f};
    }
    // Squashed flat and spread, then stretched up and narrowed, a little less.
    const bool squashing = secondsStill < kBounceSeconds;
    const double phase = squashing ? secondsStill / kBounceSeconds
                                   : (secondsStill - kBounceSeconds) / kStretchSeconds;
    // The sine is 0 at both ends of each phase, so squash, stretch and rest join without a jump.
    const float swing = static_cast<float>(std::sin(std::numbers::pi * phase));
    const float squash = squashing ? kBounceSquash * swing : -kBounceStretch * swing;
    // Width moves half as much as height, the other way: the deepest squash gives 1.11, 0.78, 1.11
    // and the tallest stretch 0.95, 1.1, 0.95.
    return {1.0f + 0.5f * squash, 1.0f - squash, 1.0f + 0.5f * squash};
}

float Figure::StackSway(int level, double time, bool moving) {
    if (!moving || level <= 0) {
        return 0.0f;
    }
    // The lean grows with the level, so the lowest package stays put and level 5 sways up to 0.06
    // metres.
    return kSwayPerLevel * static_cast<float>(level) * Wave(time, kSwayPeriod);
}

}  // namespace depot
