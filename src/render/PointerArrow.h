// PointerArrow: the motion of the tutorial's arrow, which bobs above its target in the world so
// that it reads as part of the game and not as a glitch of the HUD.
// Depends on: nothing but the standard library.
#pragma once

namespace depot {

struct PointerArrow {
    static constexpr float kLift = 40.0f;   // reference pixels from the target to the tip, lowest
    static constexpr float kBob = 36.0f;    // reference pixels it rises above that
    static constexpr double kPeriod = 0.9;  // seconds of one bob
    static constexpr float kSize = 120.0f;  // reference pixels, width and height of the arrow

    // How far the arrow's tip is above its target's screen point at scene time `time`: smoothly
    // up and down between kLift and kLift + kBob.
    static float TipHeight(double time);
};

}  // namespace depot
