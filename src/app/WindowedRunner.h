// WindowedRunner: the windowed program's main loop (window, drawing, touch, mouse and keyboard).
// Built only with the render library.
// Depends on: scene/Engine, app/PlayRecorder.
#pragma once

#include <filesystem>
#include <optional>

#include "app/PlayRecorder.h"
#include "platform/scene/Engine.h"

namespace depot {

struct WindowOptions {
    std::optional<std::filesystem::path> screenshot;  // saved as a PNG after the last frame
    int frames = 0;                                   // frames to draw; 0: until closed
    bool stats = false;                               // print frame times and draw calls
    int width = 0;                                    // window points; 0: the default size
    int height = 0;
};

// Plays the engine's open scene in a window; returns the program's exit status. With a
// `recorder` the frames are of PlayRecorder::kFrameSeconds each and the play is written to it.
int RunWindowed(Engine& engine, const WindowOptions& options, PlayRecorder* recorder = nullptr);

}  // namespace depot
