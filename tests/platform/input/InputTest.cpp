// Pointer edges latched per frame, held state, and joystick axes as behaviours read them.
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "support/SceneFixture.h"

namespace depot::testing {
namespace {

// Checks what a behaviour can read from the input during a frame when presses, releases and
// joystick values are set between frames. The pointer tests feed events, run one frame and compare
// held, pressed and released together as one value, which can also be printed when a check fails.
// Held is the state after the last event, while the two edges tell what happened since the
// previous frame, so both can be true at once.
struct Seen {
    bool held;
    bool pressed;
    bool released;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
    return out << "{held " << seen.held << ", pressed " << seen.pressed << ", released "
               << seen.released << "}";
}

class Pointer : public SceneFixture {
  protected:
    // Reads after the step: the edges taken up by a frame stay readable until the next one begins.
    Seen Frame() {
        Step();
        return Seen{input().pointerHeld(), input().pointerPressedThisFrame(),
                    input().pointerReleasedThisFrame()};
    }
};

TEST_F(Pointer, aTapInsideOneFrameCountsOnceAsPressAndRelease) {
    input().PressPointer();
    input().ReleasePointer();
    EXPECT_EQ(Frame(), (Seen{false, true, true}));
    EXPECT_EQ(Frame(), (Seen{false, false, false})) << "the edges last one frame";
}

TEST_F(Pointer, aHeldPointerPressesOnceAndReleasesOnce) {
    input().PressPointer();
    EXPECT_EQ(Frame(), (Seen{true, true, false}));
    input().PressPointer();  // a repeated press while held is no new edge
    EXPECT_EQ(Frame(), (Seen{true, false, false}));
    EXPECT_EQ(Frame(), (Seen{true, false, false}));
    input().ReleasePointer();
    input().ReleasePointer();
    EXPECT_EQ(Frame(), (Seen{false, false, true}));
    EXPECT_EQ(Frame(), (Seen{false, false, false}));
}

TEST_F(Pointer, aReleaseAndPressInsideOneFrameShowBothEdgesAndStaysHeld) {
    input().PressPointer();
    // Uses up the edge of the first press, so the press seen below can only come from the second
    // one.
    Frame();
    input().ReleasePointer();
    input().PressPointer();
    EXPECT_EQ(Frame(), (Seen{true, true, true}));
}

TEST_F(Pointer, joystickAxesAreClampedAndReadThroughTheComponent) {
    auto& joystick = ObjectWith<Joystick>("Joystick");
    // The vertical value lies outside the range of -1 to 1 and is read back as -1.
    input().SetJoystick(0.2f, -3.0f);
    Step();
    EXPECT_FLOAT_EQ(joystick.Horizontal(), 0.2f);
    EXPECT_FLOAT_EQ(joystick.Vertical(), -1.0f);
    input().SetJoystick(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(joystick.Vertical(), 0.0f);
}

}  // namespace
}  // namespace depot::testing
