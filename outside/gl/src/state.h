// Shared state of the OpenGL stand-in.
#pragma once

#include <GL/osmesa.h>

#include "gl/record.h"

namespace gl::detail {
// Mesa's own entry point of a GL function (null when Mesa has none).
void* mesaProc(const char* name);
// GLU's own entry point of a GLU function.
void* gluProc(const char* name);
bool recording();
// Whether a return address lies in GLU, whose own GL calls are not recorded.
bool insideGlu(const void* address);
void record(Call call);
}  // namespace gl::detail
