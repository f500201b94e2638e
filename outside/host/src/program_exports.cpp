// What Orva.exe exports from its own module: the functions the dialog engine looks up in the host
// program by name. Each forwards to the host library's function of the same name, found in that library
// itself, so that the program's export and the library's never call each other round.
#include <dlfcn.h>

#include "sds.h"

namespace {

template <typename F>
F hostFunction(const char* name)
{
    static void* library = dlopen("libOrvaHost.so", RTLD_NOW | RTLD_NOLOAD);
    return library ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
}

}  // namespace

#define ORVA_PROGRAM_EXPORT extern "C" __attribute__((visibility("default")))

ORVA_PROGRAM_EXPORT int32_t sds_getmainhwnd(void** handle)
{
    static auto f = hostFunction<int32_t (*)(void**)>("sds_getmainhwnd");
    return f ? f(handle) : RTERROR;
}

ORVA_PROGRAM_EXPORT int32_t sds_findfile(const char16_t* name, char16_t* result, int32_t capacity)
{
    static auto f = hostFunction<int32_t (*)(const char16_t*, char16_t*, int32_t)>("sds_findfile");
    return f ? f(name, result, capacity) : RTERROR;
}

ORVA_PROGRAM_EXPORT int32_t sds_getvar(const char16_t* name, sds_resbuf* result)
{
    static auto f = hostFunction<int32_t (*)(const char16_t*, sds_resbuf*)>("sds_getvar");
    return f ? f(name, result) : RTERROR;
}

ORVA_PROGRAM_EXPORT int32_t sds_setvar(const char16_t* name, const sds_resbuf* value)
{
    static auto f = hostFunction<int32_t (*)(const char16_t*, const sds_resbuf*)>("sds_setvar");
    return f ? f(name, value) : RTERROR;
}

ORVA_PROGRAM_EXPORT int32_t sds_getColorIndex(int32_t backgroundColor)
{
    static auto f = hostFunction<int32_t (*)(int32_t)>("sds_getColorIndex");
    return f ? f(backgroundColor) : 7;
}

ORVA_PROGRAM_EXPORT int32_t sds_getrgbvalue(int32_t colorIndex)
{
    static auto f = hostFunction<int32_t (*)(int32_t)>("sds_getrgbvalue");
    return f ? f(colorIndex) : 0;
}

ORVA_PROGRAM_EXPORT int32_t OrvaDrawSlide(const char16_t* slide, void* dc, const void* rect)
{
    static auto f = hostFunction<int32_t (*)(const char16_t*, void*, const void*)>("OrvaDrawSlide");
    return f ? f(slide, dc, rect) : RTERROR;
}
