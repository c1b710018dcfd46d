// FeedbackCurves: the shapes in time of the renderer's small rewards: what appears (a machine a
// zone opened, a new zone, a hired worker) pops up with a bounce, a car that sets off rears up
// and settles, and a level up sends a golden ring out from the courier. Pure functions of the
// seconds since the thing began, so they can be tested; the Batcher and EventFeedback apply them.
// Depends on: nothing but the standard library.
#pragma once

namespace depot {

class FeedbackCurves {
  public:
    static constexpr double kPopSeconds = 0.45;    // from nothing to its size, past it and back
    static constexpr double kSettleSeconds = 1.0;  // of a scene's time before anything pops
    static constexpr double kPullAwaySeconds = 0.7;
    static constexpr float kPullAwayPitch = 0.09f;  // radians the nose rises at most
    static constexpr double kRingSeconds = 0.9;
    static constexpr float kRingReach = 3.5f;  // metres across the ring grows to

    // The scale of something shown `secondsShown` ago: 0 at once, overshooting 1 by about a
    // tenth, then exactly 1 from kPopSeconds on.
    static float PopScale(double secondsShown);
    // How far a car's nose is raised, in radians, `secondsUnderway` after it set off: up and
    // back down within kPullAwaySeconds, 0 before and after.
    static float PullAwayPitch(double secondsUnderway);
    // The level-up ring `age` seconds after it began: its diameter in metres and its opacity;
    // the opacity is 0 outside its life.
    static float RingDiameter(double age);
    static float RingOpacity(double age);
};

}  // namespace depot
