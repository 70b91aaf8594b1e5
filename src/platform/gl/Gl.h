// The OpenGL entry points for the renderers: libepoxy on the desktop (OpenGL 3.3 core), the WebGL 2
// (OpenGL ES 3.0) header in the browser build. The renderers use only what both have.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform {

// The first lines of every shader: the renderers' sources start after the version line, so the same
// source compiles as GLSL 3.30 core and as GLSL ES 3.00.
#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

}  // namespace platform
