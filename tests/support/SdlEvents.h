// SdlEvents: synthesised SDL events for tests of the window's input, so that no display is
// needed: mouse, finger, key, window and app events with just the fields the input reads.
// Depends on: SDL2 (event types only).
#pragma once

#include <SDL.h>

namespace depot::testing {

inline SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    return event;
}

inline SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

inline SDL_Event Key(Uint32 type, SDL_Scancode key) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = key;
    return event;
}

inline SDL_Event Window(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

inline SDL_Event App(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

}  // namespace depot::testing
