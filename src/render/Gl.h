// Gl: the OpenGL functions the renderer draws with. On the desktop libepoxy loads them (for an
// OpenGL 3.3 or ES 3.0 context); a web build has no libepoxy and draws through emscripten's
// OpenGL ES 3.0 functions, which WebGL 2 provides.
// Depends on: libepoxy, or emscripten's GLES3 headers.
#pragma once

#if __has_include(<epoxy/gl.h>)
#include <epoxy/gl.h>
#else
#include <GLES3/gl3.h>
#endif
