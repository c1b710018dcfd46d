// Coroutine: the standard library's coroutine names for the timed sequences. They come from
// <coroutine>, or from <experimental/coroutine> where the library has only that (the libc++ of
// the emscripten that makes the web build).
// Depends on: the C++ standard library.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace depot::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace depot::coro
#else
#include <experimental/coroutine>
namespace depot::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace depot::coro
#endif
