/*
 * Finds the raster engine in the folder of the commands' own module and holds its function
 * pointers in one record for the whole process. BindRasterEngine has to return 5100 before a
 * pointer from RasterEngine is called. It gathers the pointers in a local set and copies them into
 * the shared record once none is null, so a failed attempt leaves that record as it was.
 */
#include "RasterEngineBinding.h"

#include "win/module.h"

namespace {

constexpr size_t kPathCapacity = 2017;  // characters with the terminator

struct Binding {
    HMODULE library = nullptr;
    RasterEngineFunctions functions;
    bool complete = false;
};

Binding& binding()
{
    static Binding b;
    return b;
}

template <typename F>
void lookUp(HMODULE library, const char* name, F& slot)
{
    slot = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

std::u16string EnginePathBeside(const std::u16string& modulePath)
{
    // After the last separator, not at the module's name: a folder may hold that name too.
    const size_t slash = modulePath.find_last_of(u"\\/");
    if (slash == std::u16string::npos) return {};
    // For "C:\App\MirenRasterSDS.dll" the last separator is at index 6, so the 7 characters
    // "C:\App\" are kept in front of the engine's name.
    std::u16string path = modulePath.substr(0, slash + 1) + u"MirenRaster.dll";
    return path.size() < kPathCapacity ? path : std::u16string();
}

int32_t BindRasterEngine()
{
    Binding& b = binding();
    if (b.complete) return 5100;
    HMODULE self = GetModuleHandleW(kRasterCommandsModule);
    if (!self) return -5001;
    char16_t own[kPathCapacity] = {};
    const DWORD n = GetModuleFileNameW(self, own, kPathCapacity);
    // A path that does not fit is cut and reported with the buffer's size, so a count of 2017
    // means a cut path.
    if (n == 0 || n >= kPathCapacity) return -5001;
    const std::u16string path = EnginePathBeside(std::u16string(own, n));
    if (path.empty()) return -5001;
    HMODULE library = LoadLibraryW(path.c_str());
    if (!library) return -5001;
    RasterEngineFunctions f;
    lookUp(library, "RasterNew", f.rasterNew);
    lookUp(library, "RasterDrawtoFrame", f.drawToFrame);
    lookUp(library, "RasterEntgetModified", f.entgetModified);
    lookUp(library, "RasterFreeAllImages", f.freeAllImages);
    lookUp(library, "RasterGetImageInfo", f.getImageInfo);
    lookUp(library, "RasterGetSupportedFormats", f.getSupportedFormats);
    lookUp(library, "RasterIsPositioningAvailable", f.isPositioningAvailable);
    lookUp(library, "RasterGetPositioning", f.getPositioning);
    lookUp(library, "RasterDumpDebugInfo", f.dumpDebugInfo);
    if (!f.rasterNew || !f.drawToFrame || !f.entgetModified || !f.freeAllImages || !f.getImageInfo ||
        !f.getSupportedFormats || !f.isPositioningAvailable || !f.getPositioning || !f.dumpDebugInfo) {
        FreeLibrary(library);
        return -5001;
    }
    // A handle is still held here after ForgetRasterEngine. LoadLibraryW has already counted the
    // new reference, so giving back the old one cannot unload an engine found at the same path.
    if (b.library) FreeLibrary(b.library);
    b.library = library;
    b.functions = f;
    b.complete = true;
    return 5100;
}

const RasterEngineFunctions& RasterEngine() { return binding().functions; }

void ForgetRasterEngine()
{
    Binding& b = binding();
    b.functions = RasterEngineFunctions{};
    b.complete = false;
}
