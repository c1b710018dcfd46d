/*
 * Sorts SDL events into held keys, the game's pointer and HUD presses, and hands quit and mute
 * back to the caller. A press is offered to the HUD first, and two flags remember who took it
 * until the release. Pointer changes reach the engine at once, but joystick axes only through
 * FeedAxes, which therefore runs after the events and before the engine's frame. Events that pause
 * the game first let go of whatever is held.
 */
#include "app/WindowInput.h"

namespace depot {

namespace {

// Scancodes name key positions, not letters, so the WASD block stays in place on other keyboard
// layouts.
std::optional<KeyboardAxes::Direction> DirectionOf(SDL_Scancode key) {
    switch (key) {
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            return KeyboardAxes::Direction::Left;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            return KeyboardAxes::Direction::Right;
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            return KeyboardAxes::Direction::Up;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            return KeyboardAxes::Direction::Down;
        default:
            return std::nullopt;
    }
}

}  // namespace

WindowInput::Request WindowInput::Handle(const SDL_Event& event, glm::vec2 windowSize) {
    const HudLayout layout(windowSize);
    switch (event.type) {
        case SDL_QUIT:
            return Request::quit;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            ReleaseEverything();
            engine_.SetPaused(true);
            break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event; skipping those by their id keeps one
            // touch from pressing twice.
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                PointerDown(
                    {static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                    layout);
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {
                PointerMove(
                    {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)},
                    layout);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT) {
                PointerUp({static_cast<float>(event.button.x), static_cast<float>(event.button.y)},
                          layout);
            }
            break;
        case SDL_FINGERDOWN:
            // Further fingers are ignored until the first one lifts. Finger positions run from 0
            // to 1, so 0.5 across a window 800 points wide becomes 400.
            if (!finger_) {
                finger_ = event.tfinger.fingerId;
                PointerDown(glm::vec2(event.tfinger.x, event.tfinger.y) * windowSize, layout);
            }
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so after ReleaseEverything the rest of that touch is
            // ignored.
            if (finger_ == event.tfinger.fingerId) {
                PointerMove(glm::vec2(event.tfinger.x, event.tfinger.y) * windowSize, layout);
            }
            break;
        case SDL_FINGERUP:
            if (finger_ == event.tfinger.fingerId) {
                finger_.reset();
                PointerUp(glm::vec2(event.tfinger.x, event.tfinger.y) * windowSize, layout);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Key repeats are dropped, so holding M toggles the sound once.
            if (event.key.repeat == 0) {
                const bool held = event.type == SDL_KEYDOWN;
                if (auto direction = DirectionOf(event.key.keysym.scancode)) {
                    keys_.Set(*direction, held);
                } else if (held && event.key.keysym.scancode == SDL_SCANCODE_M) {
                    return Request::toggleMute;
                }
            }
            break;
        default:
            break;
    }
    return Request::none;
}

void WindowInput::HandleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            ReleaseEverything();
            engine_.SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            engine_.SetPaused(false);
            break;
        default:
            break;
    }
}

void WindowInput::PointerDown(glm::vec2 windowPoint, const HudLayout& layout) {
    // HUD areas are tested in window points, while the game gets reference pixels. Returning
    // before pointerDown_ is set keeps a drag that began on the HUD away from the joystick.
    if (hits_.Press(windowPoint)) {
        hudPress_ = true;
        return;
    }
    const glm::vec2 reference = layout.ToReference(windowPoint);
    pointerDown_ = true;
    engine_.input().SetPointerPosition(reference);
    engine_.input().PressPointer();
    joystick_.Press(reference);
}

void WindowInput::PointerMove(glm::vec2 windowPoint, const HudLayout& layout) {
    if (!pointerDown_) {
        return;
    }
    const glm::vec2 reference = layout.ToReference(windowPoint);
    engine_.input().SetPointerPosition(reference);
    joystick_.Drag(reference);
}

void WindowInput::PointerUp(glm::vec2 windowPoint, const HudLayout& layout) {
    if (hudPress_) {
        hudPress_ = false;
        if (auto click = hits_.Release(windowPoint)) {
            (*click)();
        }
        return;
    }
    if (pointerDown_) {
        pointerDown_ = false;
        engine_.input().SetPointerPosition(layout.ToReference(windowPoint));
        // While a movement key holds the finger, lifting the mouse or touch must not end the
        // engine's press; the joystick lets go either way.
        if (!keyFinger_.holding()) {
            engine_.input().ReleasePointer();
        }
        joystick_.Release();
    }
}

void WindowInput::ReleaseEverything() {
    keys_.ReleaseAll();
    keyFinger_.Feed(engine_.input(), false, false);
    finger_.reset();
    hudPress_ = false;
    // A release at a point outside the window, with its result dropped, ends a HUD press without
    // running a click.
    hits_.Release({-1.0f, -1.0f});
    // Pausing events can come in pairs, such as focus loss and minimising; the flag keeps the
    // second from releasing the pointer again.
    if (pointerDown_) {
        pointerDown_ = false;
        engine_.input().ReleasePointer();
        joystick_.Release();
    }
}

void WindowInput::FeedAxes() {
    keyFinger_.Feed(engine_.input(), keys_.anyHeld(), pointerDown_);
    const glm::vec2 fromKeys = keys_.axes();
    // The choice rests on the keys' combined axes, not on whether one is held: at (0, 0) the
    // floating joystick steers.
    const glm::vec2 axes = fromKeys != glm::vec2(0.0f) ? fromKeys : joystick_.axes();
    engine_.input().SetJoystick(axes.x, axes.y);
}

}  // namespace depot
