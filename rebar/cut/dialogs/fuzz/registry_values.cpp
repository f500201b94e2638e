// The dialogs' registry readers over arbitrary values: the input is cut into one value per name of the
// drawing dialog and the text parameters ("Measure", "Height", "Width", "SelPoint", "Cut", "ScaleCH",
// "Description", "Scale", "TypChar", "Typ") and the visibility dialog's "Rect", each stored as binary,
// DWORD or string bytes as the first byte of its piece says. A number is taken only from exactly its own
// size, a text never runs past its capacity.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CutViewDialogs.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

void fail(const char* what)
{
    std::fprintf(stderr, "cut view registry values: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-cut-view-registry-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) return 0;
    TzRegistry registry(0, regDll.c_str());
    registry.deleteTzKey(u"PvReoCutView", u"Fuzz");
    if (!registry.openTzKey(u"PvReoCutView", u"Fuzz")) return 0;
    static const char16_t* const names[] = {u"Measure", u"Height", u"Width", u"SelPoint", u"Cut", u"ScaleCH",
                                            u"Description", u"Scale", u"TypChar", u"Typ", u"Rect"};
    const size_t piece = size / (sizeof names / sizeof names[0]) + 1;
    for (size_t i = 0, at = 0; i < sizeof names / sizeof names[0] && at < size; ++i, at += piece) {
        const uint8_t* p = data + at;
        const size_t n = at + piece <= size ? piece : size - at;
        if (n == 0) continue;
        switch (p[0] % 3) {
        case 0:
            registry.SetTzBin(names[i], p + 1, static_cast<uint32_t>(n - 1));
            break;
        case 1: {
            uint32_t value = 0;
            std::memcpy(&value, p + 1, n - 1 < 4 ? n - 1 : 4);
            registry.SetTzDword(names[i], &value);
            break;
        }
        default: {
            std::u16string text;
            for (size_t k = 1; k + 1 < n; k += 2) text += static_cast<char16_t>(p[k] | (p[k + 1] << 8));
            registry.SetTzString(names[i], text.c_str());
            break;
        }
        }
    }
    const DrawCutSettings drawing = ReadDrawCutSettings(registry);
    const ParamTextSettings text = ReadParamTextSettings(registry);
    RECT rect{};
    ReadExactBin(registry, u"Rect", &rect, sizeof rect);
    registry.CloseTzKey();
    if (drawing.description.size() > 99 || drawing.scale.size() > 99 || drawing.textStyle.size() > 100)
        fail("a text longer than its capacity");
    if (text.style.size() > 99) fail("a style longer than its capacity");
    if (text.style.find(u'\0') != std::u16string::npos) fail("a style holding a terminator");
    return 0;
}
