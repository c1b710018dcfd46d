// WindowHost: what differs between the places the windowed program runs in, a desktop window
// and a browser page. On the desktop the frames run in a loop of their own and nothing else is
// needed. In a browser page the page's animation loop runs the frames; hiding the page pauses
// the game and saves it, showing it resumes it; every write-back of the save is copied into the
// page's persistent storage; and a small test hook reads the game's state (the page's browser
// test uses it). WindowHost.cpp is the desktop's, WindowHostWeb.cpp the browser's.
// Depends on: engine/Engine; in the browser emscripten and game/ (GameManager, PlayerController).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Engine.h"

namespace depot {

class WindowHost {
  public:
    // Whether a desktop OpenGL context may be asked for (otherwise only OpenGL ES / WebGL 2).
    static bool DesktopGlAllowed();
    // Runs `frame` once for each frame shown until it returns false. On the desktop this returns
    // when the play is over; in a browser at once, and the page's animation loop calls `frame`,
    // which therefore owns everything it uses.
    static void RunFrames(std::function<bool()> frame);

    // `engine` must outlive this.
    explicit WindowHost(Engine& engine);
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;
    ~WindowHost();

    // After each engine frame: keeps what the store wrote back.
    void AfterFrame();
    // A text for the player, given once: the save could not be kept.
    std::optional<std::string> TakeNotice();

  private:
    [[maybe_unused]] Engine& engine_;  // used in the browser only
};

}  // namespace depot
