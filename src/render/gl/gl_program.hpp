#pragma once
// Small helpers around GL shader programs.

#include <epoxy/gl.h>

#include <string>

namespace freshstand::render {

// Compiles and links a vertex and a fragment shader; 0 with a message on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string& error);

}  // namespace freshstand::render
