// The drawing dialog's place over arbitrary registry bytes: the value "RECT" is taken only when it is
// exactly 16 bytes, and then as they stand.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "FormworkDialogs.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

// Each run stores the input under "RECT", reads it back through ReadDrawingDialogRect and aborts
// if the two disagree. The library and the database, named by process id, are set up once and
// serve every later run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        // Static, so that the captureless exit handler can still name the file when it removes it.
        static const std::string path = "/tmp/fuzz-drawing-rect-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    TzRegistry registry(0, regDll.c_str());
    if (!registry.openTzKey(u"PvReoFormwork", u"CKresleni")) return 0;
    registry.SetTzBin(u"RECT", data, static_cast<uint32_t>(size));
    const std::optional<RECT> r = FormworkDialogs::ReadDrawingDialogRect(registry);
    registry.CloseTzKey();
    // The size comparison comes first: a rectangle returned for 15 bytes aborts there, before
    // memcmp could read past the input.
    if (r.has_value() != (size == 16) || (r && std::memcmp(&*r, data, 16) != 0)) {
        std::fprintf(stderr, "drawing rect: %zu bytes read wrongly\n", size);
        std::abort();
    }
    return 0;
}
