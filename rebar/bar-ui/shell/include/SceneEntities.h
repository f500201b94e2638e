// The scene entity of one primitive call of the viewer bridge, shared by the preview factories of the
// dialog libraries.
#pragma once

#include <cstdarg>
#include <cstdint>

class GLEntity;

// Codes 1 line, 2 triangle, 3 quadrilateral (each with its edge bits), 4 shell, 5 polygon array, 6 mesh:
// the arguments are read from `args` in their fixed order. Null for a call that is dropped (a null point
// or array, a negative count, an index past the vertices) and for any other code, which reads nothing.
GLEntity* SceneEntityFromArgs(int32_t code, va_list& args);
