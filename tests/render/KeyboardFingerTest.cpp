// Walking with the keys holds the finger down as a drag does, and lifting the last key lifts it,
// so pay zones, pads and stations that wait for a lifted finger behave the same with keys.
#include "render/KeyboardFinger.h"

#include <gtest/gtest.h>

#include "platform/input/Input.h"

namespace depot {
namespace {

struct FingerStep {
    bool keysHeld;
    bool touchHeld;  // the mouse or a touch holds the pointer (pressed by the window's loop)
    bool expectHeld;
};

struct FingerCase {
    const char* story;
    std::vector<FingerStep> steps;
};

TEST(KeyboardFinger, holdsTheFingerExactlyWhileAMovementKeyOrATouchIs) {
    const FingerCase cases[] = {
        {"a key held, then lifted",
         {{true, false, true}, {true, false, true}, {false, false, false}}},
        {"no key, no finger", {{false, false, false}}},
        {"keys lifted while the mouse holds on",
         {{true, false, true}, {true, true, true}, {false, true, true}}},
        {"a key pressed while the mouse holds",
         {{false, true, true}, {true, true, true}, {true, false, true}, {false, false, false}}},
    };
    for (const FingerCase& c : cases) {
        Input input;
        KeyboardFinger finger;
        bool touchWasHeld = false;
        int index = 0;
        for (const FingerStep& step : c.steps) {
            // The window's loop presses and lifts the pointer for the mouse itself.
            if (step.touchHeld && !touchWasHeld) {
                input.PressPointer();
            }
            if (!step.touchHeld && touchWasHeld && !finger.holding()) {
                input.ReleasePointer();
            }
            touchWasHeld = step.touchHeld;
            finger.Feed(input, step.keysHeld, step.touchHeld);
            input.BeginFrame();
            EXPECT_EQ(input.pointerHeld(), step.expectHeld) << c.story << ", step " << index;
            ++index;
        }
    }
}

TEST(KeyboardFinger, pressingAKeyMakesOnePressEdgeAndLiftingItOneRelease) {
    Input input;
    KeyboardFinger finger;
    finger.Feed(input, true, false);
    input.BeginFrame();
    EXPECT_TRUE(input.pointerPressedThisFrame());
    finger.Feed(input, true, false);
    input.BeginFrame();
    EXPECT_FALSE(input.pointerPressedThisFrame()) << "a held key is one press, not many";
    finger.Feed(input, false, false);
    input.BeginFrame();
    EXPECT_TRUE(input.pointerReleasedThisFrame());
    EXPECT_FALSE(finger.holding());
}

}  // namespace
}  // namespace depot
