// WindowedRunner: the windowed program's main loop (window, drawing, touch, mouse and keyboard).
// Built only with the render library.
// Depends on: engine/Engine, app/PlayRecorder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/PlayRecorder.h"
#include "platform/engine/Engine.h"

namespace depot {

struct WindowOptions {
    std::optional<std::filesystem::path> screenshot;  // saved as a PNG after the last frame
    int frames = 0;                                   // frames to draw; 0: until closed
    bool stats = false;                               // print frame times and draw calls
    int width = 0;                                    // window points; 0: the default size
    int height = 0;
};

// Starts the engine with `startEngine` (on a thread of its own while the window and its drawing
// are set up, where there are threads), then plays its open scene in the window and ends with
// Engine::Quit; returns the program's exit status, kExitFailure when the engine did not start.
// In a browser the page's animation loop plays on after this has returned (0), which is why the
// play owns the engine. With a `recorder` the frames are of PlayRecorder::kFrameSeconds each and
// the play is written to it.
int RunWindowed(const std::function<std::unique_ptr<Engine>()>& startEngine,
                const WindowOptions& options, std::unique_ptr<PlayRecorder> recorder = nullptr);

}  // namespace depot
