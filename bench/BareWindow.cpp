// A bare window: the game's SDL window and OpenGL context, cleared and shown for a number of
// frames, and nothing else. Its peak memory is the base the windowed program is measured
// against (both under the same driver, e.g. Xvfb with Mesa's software renderer).
// Depends on the render layer's Window and libepoxy.
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>

#include "render/Window.h"

int main(int argc, char** argv) {
    constexpr int kDefaultFrames = 60;
    const int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
    std::unique_ptr<depot::Window> window = depot::Window::Open("Bare window");
    if (!window) {
        return 1;
    }
    bool quit = false;
    for (int frame = 0; frame < frames && !quit; ++frame) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            quit = quit || event.type == SDL_QUIT;
        }
        const glm::ivec2 size = window->drawableSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0.2f, 0.2f, 0.2f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window->Swap();
    }
    return 0;
}
