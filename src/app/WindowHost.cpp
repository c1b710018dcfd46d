/*
 * Runs the frames in a plain blocking loop until one returns false; the save and notice hooks do
 * nothing here.
 */
#include "app/WindowHost.h"

namespace depot {

bool WindowHost::DesktopGlAllowed() {
    return true;
}

void WindowHost::RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
}

WindowHost::WindowHost(Engine& engine) : engine_(engine) {}

WindowHost::~WindowHost() = default;

void WindowHost::AfterFrame() {}

std::optional<std::string> WindowHost::TakeNotice() {
    return std::nullopt;
}

}  // namespace depot
