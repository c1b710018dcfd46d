// Tests of the window's input: synthesised SDL events (no display is opened) become the
// engine's pointer, joystick and pause, and a press on a HUD area stays the HUD's.
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include "support/SceneFixture.h"
#include "support/SdlEvents.h"

namespace depot::testing {
namespace {

// A 540 x 960 window: half the reference size, so one window point is two reference pixels.
constexpr glm::vec2 kWindow{540.0f, 960.0f};

// Each test sends hand-built events straight to `input_`, then calls `Frame()` and reads the
// engine's `input()`. Results that `Handle` produces itself, such as a request, a HUD click or a
// pause, are checked without a frame in between.
class WindowInputTest : public SceneFixture {
  protected:
    WindowInput::Request Send(const SDL_Event& event) { return input_.Handle(event, kWindow); }
    // The frame the engine runs next sees the input.
    void Frame() {
        // The axes go in before the step, so the checks that follow a `Frame()` read values from
        // the events just sent and not from one frame earlier.
        input_.FeedAxes();
        Step();
    }

    // Declared before `input_`, because members are built in this order and `input_` takes this
    // object in its constructor.
    HudHitAreas hits_;
    WindowInput input_{engine(), hits_};
};

TEST_F(WindowInputTest, mouseBecomesThePointerInReferencePixels) {
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
    Frame();
    EXPECT_TRUE(input().pointerHeld());
    EXPECT_TRUE(input().pointerPressedThisFrame());
    // x is 100 * 2 = 200, and y is flipped before scaling: (960 - 900) * 2 = 120.
    EXPECT_EQ(input().pointerPosition(), glm::vec2(200.0f, 120.0f));  // origin bottom left
    Send(Mouse(SDL_MOUSEMOTION, 100, 800));
    Frame();
    EXPECT_EQ(input().pointerPosition(), glm::vec2(200.0f, 320.0f));
    EXPECT_FLOAT_EQ(input().vertical(), 1.0f) << "a drag of 200 reference pixels up";
    EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
    Send(Mouse(SDL_MOUSEBUTTONUP, 100, 800));
    Frame();
    EXPECT_FALSE(input().pointerHeld());
    EXPECT_TRUE(input().pointerReleasedThisFrame());
    EXPECT_FLOAT_EQ(input().vertical(), 0.0f);
}

TEST_F(WindowInputTest, theFirstFingerIsThePointerAndOthersAreIgnored) {
    Send(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
    Send(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(input().pointerHeld());
    // Finger coordinates are fractions of the window: half of 540 x 960 is (270, 480), doubled to
    // (540, 960).
    EXPECT_EQ(input().pointerPosition(), glm::vec2(540.0f, 960.0f));
    // Lifting the ignored finger must not release the pointer, which still belongs to finger 7.
    Send(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
    Frame();
    EXPECT_TRUE(input().pointerHeld());
    Send(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    Frame();
    EXPECT_FALSE(input().pointerHeld());
}

TEST_F(WindowInputTest, aPressOnAHudAreaIsTheHudsAndClicksOnRelease) {
    int clicks = 0;
    hits_.Add(HudRect{{0.0f, 0.0f}, {100.0f, 100.0f}}, [&clicks] { ++clicks; });
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 50, 50));
    Frame();
    EXPECT_FALSE(input().pointerHeld()) << "the game never sees it";
    Send(Mouse(SDL_MOUSEBUTTONUP, 60, 60));
    // The click is counted without a `Frame()`, so the callback runs inside `Handle`, and the
    // release need not be on the exact point of the press.
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, keysSteerAndMAsksForMute) {
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
    Send(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    Frame();
    EXPECT_GT(input().vertical(), 0.0f);
    EXPECT_GT(input().horizontal(), 0.0f);
    Send(Key(SDL_KEYUP, SDL_SCANCODE_W));
    Send(Key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    Frame();
    EXPECT_FLOAT_EQ(input().vertical(), 0.0f);
    EXPECT_EQ(Send(Key(SDL_KEYDOWN, SDL_SCANCODE_M)), WindowInput::Request::toggleMute);
    EXPECT_EQ(Send(App(SDL_QUIT)), WindowInput::Request::quit);
}

TEST_F(WindowInputTest, leavingTheForegroundPausesAndLetsGoOfEverything) {
    const struct {
        const char* what;
        SDL_Event away;
        SDL_Event back;
    } cases[] = {
        {"focus", Window(SDL_WINDOWEVENT_FOCUS_LOST), Window(SDL_WINDOWEVENT_FOCUS_GAINED)},
        {"minimised", Window(SDL_WINDOWEVENT_MINIMIZED), Window(SDL_WINDOWEVENT_RESTORED)},
        {"background", App(SDL_APP_DIDENTERBACKGROUND), App(SDL_APP_DIDENTERFOREGROUND)},
        {"about to", App(SDL_APP_WILLENTERBACKGROUND), App(SDL_APP_WILLENTERFOREGROUND)},
    };
    // The cases share one engine and one input, so each must end resumed before the next begins.
    // No button-up or key-up is ever sent: the release seen after `c.away` can only come from
    // leaving the foreground.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Send(Mouse(SDL_MOUSEBUTTONDOWN, 100, 900));
        Send(Key(SDL_KEYDOWN, SDL_SCANCODE_A));
        Frame();
        ASSERT_TRUE(input().pointerHeld());
        Send(c.away);
        EXPECT_TRUE(engine().paused());
        Frame();
        EXPECT_FALSE(input().pointerHeld());
        EXPECT_FLOAT_EQ(input().horizontal(), 0.0f);
        Send(c.back);
        EXPECT_FALSE(engine().paused());
    }
}

}  // namespace
}  // namespace depot::testing
