#include "OdAlloc.h"
#include "OdArray.h"

#include <cstdlib>

void* odrxAlloc(size_t bytes) { return std::malloc(bytes ? bytes : 1); }

void* odrxRealloc(void* memory, size_t newBytes, size_t) { return std::realloc(memory, newBytes ? newBytes : 1); }

void odrxFree(void* memory) { std::free(memory); }

// Every empty array points here; its count never reaches zero.
OdArrayBuffer OdArrayBuffer::g_empty_array_buffer = {{1}, 8, 0, 0};
