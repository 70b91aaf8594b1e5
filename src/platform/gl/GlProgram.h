// A linked OpenGL shader program built from vertex and fragment sources, for the renderers.
#pragma once

#include "platform/gl/Gl.h"

#include <string>

namespace platform {

class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // Compiles and links; false with the driver's message in *error.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_ = 0;
};

}  // namespace platform
