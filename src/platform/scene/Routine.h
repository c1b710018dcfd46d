// Routine: a timed sequence written as a C++20 coroutine.
//
//   Routine PayToUnlock() {
//       while (price > 0) {
//           ...one payment step...
//           co_await Wait(0.05f);
//       }
//   }
//   StartRoutine(PayToUnlock());
//
// The coroutine is created suspended; StartRoutine hands it to the scene's scheduler, which runs
// it at once up to its first wait. `co_await Wait(s)` resumes it in the first frame whose scene
// time has reached the time of the wait plus s; `co_await NextFrame()` in the next frame.
#pragma once

#include <exception>

#include "platform/scene/Coroutine.h"

namespace depot {

class Routine {
  public:
    struct promise_type {
        // Set by the awaiters, read by the scheduler.
        double waitSeconds = 0;
        bool waitForNextFrame = false;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

struct WaitAwaiter {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitSeconds = seconds;
        handle.promise().waitForNextFrame = false;
    }
    void await_resume() const noexcept {}
};

struct NextFrameAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().waitForNextFrame = true;
    }
    void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(double seconds) {
    return WaitAwaiter{seconds};
}
inline NextFrameAwaiter NextFrame() {
    return NextFrameAwaiter{};
}

}  // namespace depot
