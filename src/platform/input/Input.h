// Input: the primary pointer (finger or mouse) and the joystick axes, as the frame sees them.
// The windowed program, a script or the autopilot feed it; the engine latches the pointer's
// pressed and released edges at the start of each frame, so a tap shorter than a frame still
// counts once.
#pragma once

#include <glm/vec2.hpp>

namespace depot {

class Input {
  public:
    // Feeding side.
    void PressPointer();
    void ReleasePointer();
    void SetPointerPosition(glm::vec2 referencePixels) { pointerPosition_ = referencePixels; }
    // Axes are clamped to -1..1.
    void SetJoystick(float horizontal, float vertical);

    // Called by the engine before each frame.
    void BeginFrame();

    // Reading side, for the frame.
    bool pointerHeld() const { return held_; }
    bool pointerPressedThisFrame() const { return pressedThisFrame_; }
    bool pointerReleasedThisFrame() const { return releasedThisFrame_; }
    // In the 1080 x 1920 reference resolution, origin at the bottom left.
    glm::vec2 pointerPosition() const { return pointerPosition_; }
    float horizontal() const { return horizontal_; }
    float vertical() const { return vertical_; }

    // A press or release fed since the last BeginFrame, which the coming frame will see; for
    // recording what was fed.
    bool pressPending() const { return pendingPress_; }
    bool releasePending() const { return pendingRelease_; }

  private:
    bool held_ = false;
    bool pendingPress_ = false;
    bool pendingRelease_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    glm::vec2 pointerPosition_{0.0f};
    float horizontal_ = 0;
    float vertical_ = 0;
};

}  // namespace depot
