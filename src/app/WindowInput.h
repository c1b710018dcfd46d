// WindowInput: turns the window's SDL events into the engine's input and pause. Touch, mouse and
// keyboard become the primary pointer (in reference pixels) and the joystick axes (the floating
// joystick where the finger went down, or WASD and the arrow keys); a press on a HUD area is the
// HUD's. Focus loss, minimising and the app's background events pause the game and let go of
// everything held; focus, restoring and the foreground events resume it.
// Depends on: SDL2 (events only, no display), engine/Engine, render (HudHitAreas, HudLayout,
// FloatingJoystick, KeyboardAxes, KeyboardFinger).
#pragma once

#include <optional>

#include <SDL.h>
#include <glm/vec2.hpp>

#include "platform/engine/Engine.h"
#include "render/FloatingJoystick.h"
#include "render/HudHitAreas.h"
#include "render/HudLayout.h"
#include "render/KeyboardAxes.h"
#include "render/KeyboardFinger.h"

namespace depot {

class WindowInput {
  public:
    // What an event asks of the loop beyond input and pause.
    enum class Request { none, quit, toggleMute };

    // `engine` and `hits` must outlive this.
    WindowInput(Engine& engine, HudHitAreas& hits) : engine_(engine), hits_(hits) {}

    // `windowSize` in window points.
    Request Handle(const SDL_Event& event, glm::vec2 windowSize);
    // Sets the joystick axes for the coming frame: the keys when any is held, else the
    // floating joystick; a held movement key holds the finger down as a drag does.
    void FeedAxes();
    const FloatingJoystick& joystick() const { return joystick_; }

  private:
    void HandleWindowEvent(const SDL_WindowEvent& event);
    void PointerDown(glm::vec2 windowPoint, const HudLayout& layout);
    void PointerMove(glm::vec2 windowPoint, const HudLayout& layout);
    void PointerUp(glm::vec2 windowPoint, const HudLayout& layout);
    void ReleaseEverything();

    Engine& engine_;
    HudHitAreas& hits_;
    FloatingJoystick joystick_;
    KeyboardAxes keys_;
    KeyboardFinger keyFinger_;            // a held movement key holds the finger too
    bool pointerDown_ = false;            // the game's pointer is held
    bool hudPress_ = false;               // the press in progress belongs to the HUD
    std::optional<SDL_FingerID> finger_;  // the primary finger
};

}  // namespace depot
