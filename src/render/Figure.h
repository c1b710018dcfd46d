// Figure: the moving parts of a person in the depot (the courier, the workers), built from
// capsules around the body the scene gives them: two legs that swing while walking and two arms
// that swing with them, or reach forward while carrying. The pose comes from what the game
// already sets (the Animator's walking and carrying poses) and from whether the figure moves.
// Also the sway of a carried stack. Pure functions, so the motion can be tested.
// Depends on: glm, platform/scene/MeshRenderer (Primitive).
#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/scene/MeshRenderer.h"

namespace depot {

class GameObject;

struct FigurePose {
    bool moving = false;
    bool carrying = false;
};

// Angles in radians about the figure's sideways axis; positive swings a limb forward.
struct FigureLimbs {
    float leftLeg = 0.0f;
    float rightLeg = 0.0f;
    float leftArm = 0.0f;
    float rightArm = 0.0f;
};

struct FigurePart {
    Primitive primitive;
    glm::mat4 model;
    glm::vec4 color;
};

class Figure {
  public:
    static constexpr float kLegSwing = 0.6f;     // radians each way while walking
    static constexpr float kArmShare = 0.8f;     // of the leg swing, the other way
    static constexpr float kCarryReach = 1.35f;  // radians forward while carrying
    static constexpr double kStride = 0.5;       // seconds of one step cycle
    static constexpr float kHipHeight = 0.6f;    // metres above the feet
    static constexpr float kHipApart = 0.17f;    // metres from the middle
    static constexpr float kShoulderHeight = 1.4f;
    static constexpr float kShoulderApart = 0.42f;
    static constexpr float kLegLength = 0.62f;
    static constexpr float kArmLength = 0.6f;
    static constexpr float kLimbWidth = 0.2f;
    static constexpr float kLegShade = 0.45f;        // legs are the body colour this much darker
    static constexpr float kSwayPerLevel = 0.012f;   // metres a stack leans per package up
    static constexpr double kSwayPeriod = 0.9;       // seconds
    static constexpr double kBounceSeconds = 0.3;    // of a landing package's bounce
    static constexpr float kBounceSquash = 0.22f;    // of its height at the deepest
    static constexpr double kStretchSeconds = 0.18;  // of the stretch after the squash
    static constexpr float kBounceStretch = 0.1f;    // of its height at the tallest

    // Whether an object is drawn as a figure: the courier and the workers, by tag.
    static bool IsFigure(const GameObject& object);
    // The pose from the object's Animator (its walking and carrying poses) and its motion.
    static FigurePose PoseOf(const GameObject& object, bool moving);

    static FigureLimbs Limbs(FigurePose pose, double time);
    // The legs and arms of a figure whose object-to-world matrix is `toWorld`, coloured after
    // its body.
    static std::vector<FigurePart> Parts(const glm::mat4& toWorld, glm::vec4 bodyColor,
                                         FigurePose pose, double time);
    // The squash and stretch of a package that landed `secondsStill` ago: squashed, then
    // stretched, then its own shape (a scale of 1).
    static glm::vec3 LandingSquash(double secondsStill);
    // The sideways lean of the package `level` places up a carried stack (0 is the lowest), in
    // metres along the carrier's sideways axis.
    static float StackSway(int level, double time, bool moving);
};

}  // namespace depot
