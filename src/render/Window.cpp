/*
 * Sets up SDL, opens a window with an OpenGL context and ties both to one object's lifetime. Open
 * tries a desktop core context first, if permitted, then an ES one, and keeps the first window and
 * context that both work; desktopGl_ records which attempt won, and the shader header follows from
 * it.
 */
#include "render/Window.h"

#include "platform/Log.h"
#include "render/Gl.h"

namespace depot {

namespace {

void RequestContext(bool desktop) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height,
                                     bool desktopGl) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Cannot start SDL video: {}", SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    for (const bool desktop : {true, false}) {
        if (desktop && !desktopGl) {
            continue;
        }
        // SDL applies these attributes when the window and context are created, so they are set
        // again before each attempt.
        RequestContext(desktop);
        // Zero and negative sizes fall back per dimension: 800 by 0 opens 800 by 960.
        window->window_.reset(SDL_CreateWindow(
            title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
            width > 0 ? width : kDefaultWidth, height > 0 ? height : kDefaultHeight,
            SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window->window_) {
            continue;
        }
        window->context_ = SDL_GL_CreateContext(window->window_.get());
        if (window->context_) {
            window->desktopGl_ = desktop;
            break;
        }
        // This window was created for the failed attempt's attributes, so it goes before the next
        // attempt.
        window->window_.reset();
    }
    if (!window->context_) {
        Log::Error("Cannot open a window with OpenGL 3.3 or OpenGL ES 3.0: {}", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_.get(), window->context_);
    // The swap interval and glGetString both need the current context. A refused vsync is only
    // logged.
    if (SDL_GL_SetSwapInterval(1) != 0) {
        Log::Info("Vsync is not available: {}", SDL_GetError());
    }
    Log::Info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

// Members are destroyed after this body, so window_ is reset by hand to go before SDL_Quit, and
// after its context.
Window::~Window() {
    if (context_) {
        SDL_GL_DeleteContext(context_);
    }
    window_.reset();
    SDL_Quit();
}

glm::vec2 Window::size() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_.get(), &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

glm::ivec2 Window::drawableSize() const {
    glm::ivec2 size{0};
    SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
    return size;
}

void Window::Swap() {
    SDL_GL_SwapWindow(window_.get());
}

}  // namespace depot
