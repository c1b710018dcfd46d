// Window: the SDL window and its OpenGL context: a 3.3 core context where the desktop has one and
// may be used, otherwise OpenGL ES 3.0 (WebGL 2 in a browser; the renderer keeps to what both
// have). Resizable, HiDPI-aware, vsync on. Owns SDL's video part for its lifetime.
// Depends on: SDL2, render/Gl.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>
#include <glm/vec2.hpp>

namespace depot {

class Window {
  public:
    static constexpr int kDefaultWidth = 540;  // window points, portrait
    static constexpr int kDefaultHeight = 960;

    // Null when SDL or OpenGL cannot be set up; the reason is logged.
    // A size of 0 takes the default. Without `desktopGl` only OpenGL ES is asked for.
    static std::unique_ptr<Window> Open(const std::string& title, int width = 0, int height = 0,
                                        bool desktopGl = true);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    SDL_Window* sdl() const { return window_.get(); }
    SDL_GLContext glContext() const { return context_; }
    // The first line of every shader, for the context's shading language.
    const char* shaderHeader() const {
        return desktopGl_ ? "#version 330 core\n" : "#version 300 es\n";
    }
    // In window points (where events and the HUD live) and in pixels (where GL draws).
    glm::vec2 size() const;
    glm::ivec2 drawableSize() const;
    void Swap();

  private:
    struct WindowCloser {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    Window() = default;

    std::unique_ptr<SDL_Window, WindowCloser> window_;
    SDL_GLContext context_ = nullptr;  // deleted in the destructor
    bool desktopGl_ = true;
};

}  // namespace depot
