// The raster commands reach MirenRaster.dll only through functions looked up by name in the copy beside
// their own module, bound once a process.
#pragma once

#include <cstdint>
#include <string>

#include "raster/RasterRecords.h"

struct RasterEngineFunctions {
    int32_t (*rasterNew)(int32_t, void*) = nullptr;
    int32_t (*drawToFrame)(void*) = nullptr;
    int32_t (*entgetModified)(void*) = nullptr;
    int32_t (*freeAllImages)() = nullptr;
    int32_t (*getImageInfo)(const char16_t*, RasterImageInfo*) = nullptr;
    int32_t (*getSupportedFormats)(char16_t*, intptr_t, int32_t) = nullptr;
    int32_t (*isPositioningAvailable)(const char16_t*) = nullptr;
    void (*getPositioning)(const char16_t*, double*, double*, double*, double*, double*, double*) = nullptr;
    void (*dumpDebugInfo)() = nullptr;
};

// The module whose folder holds the engine.
inline constexpr const char16_t* kRasterCommandsModule = u"MirenRasterSDS.dll";

// 5100 once all nine functions are bound, else -5001 (own module not loaded, engine not beside it, or a
// function missing). A failed binding lets the library go and is tried afresh by the next call.
int32_t BindRasterEngine();
// The bound functions; all null until BindRasterEngine has succeeded.
const RasterEngineFunctions& RasterEngine();
// The engine's path beside a module's full path: the folder up to the last separator ('\' or '/') and
// "MirenRaster.dll"; empty without a folder, or when the result would not fit 2017 characters with its
// terminator.
std::u16string EnginePathBeside(const std::u16string& modulePath);
// Forgets a binding (the library stays loaded), so that tests can bind against another folder.
void ForgetRasterEngine();
