// The view page's remembered settings over arbitrary registry values: the input gives each value of
// "CPageView" a kind (none, 32-bit, text, binary of any size) and its bytes. What the page and the
// previews take from them is always usable: a size only finite and above zero, angles and target only
// finite and only with a size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "PageSettings.h"
#include "TzRegistry.h"
#include "fuzz_registry_values.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {
void check(bool holds, const char* what)
{
    if (holds) return;
    std::fprintf(stderr, "page settings: %s\n", what);
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-page-settings-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        // SQLite's companions too: the registry holds the file open until the end.
        std::atexit([] {
            for (const char* suffix : {"", "-wal", "-shm"}) std::remove((path + suffix).c_str());
        });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    FuzzInput in{data, size};
    {
        TzRegistry registry(0, regDll.c_str());
        if (!registry.openTzKey(kPageSection, kPageKey)) return 0;
        storeFuzzValue(registry, in, u"Formwork", 12);
        storeFuzzValue(registry, in, u"Type", 12);
        for (const char16_t* name : kPageCameraNames) storeFuzzValue(registry, in, name, 20);
        registry.CloseTzKey();
    }
    const std::optional<PageSettings> s = LoadPageSettings();
    check(s.has_value(), "key not read");
    if (s->size) check(std::isfinite(s->size->first) && std::isfinite(s->size->second) && s->size->first > 0 &&
                           s->size->second > 0,
                       "size");
    if (s->camera) {
        check(s->size.has_value(), "camera without size");
        for (double v : {s->camera->angleX, s->camera->angleY, s->camera->angleZ, s->camera->targetX,
                         s->camera->targetY, s->camera->targetZ})
            check(std::isfinite(v), "camera value");
    }
    TzRegistry registry(0, regDll.c_str());
    registry.deleteTzKey(kPageSection, kPageKey);
    return 0;
}
