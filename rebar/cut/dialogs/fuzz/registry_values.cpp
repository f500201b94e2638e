// The dialogs' registry readers over arbitrary values: the input is cut into one value per name of the
// drawing dialog and the text parameters ("Measure", "Height", "Width", "SelPoint", "Cut", "ScaleCH",
// "Description", "Scale", "TypChar", "Typ"), the visibility dialog's "Rect" and the cut view sheet's and
// its pages' ("Select", "Pos", "P1_...", "P2_...", "ElementCH", "Element", "P3_..."), each stored as
// binary, DWORD or string bytes as the first byte of its piece says. A number is taken only from exactly
// its own size, a text never runs past its capacity.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CutSheet.h"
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
    static const char16_t* const names[] = {
        u"Measure", u"Height", u"Width", u"SelPoint", u"Cut", u"ScaleCH", u"Description", u"Scale", u"TypChar",
        u"Typ", u"Rect", u"Select", u"Pos", u"P1_Measure", u"P1_InsPtn", u"P2_Format", u"P2_DescriptionCH",
        u"P2_Description", u"ElementCH", u"Element", u"P3_Plane", u"P3_RunningLine", u"P3_SymbolPlane",
        u"P3_DescriptionPlane", u"P3_Angle", u"P3_Symbol", u"P3_Height", u"P3_Width", u"P3_TypeChar",
        u"P3_LineType", u"P3_Thickness", u"P3_Length", u"P3_SymbolLength"};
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
    CutSheetStored sheet;
    sheet.selectedPage = 1;
    ReadCutSheetStored(registry, sheet);
    CutPage1Stored cut;
    ReadCutPage1Stored(registry, cut);
    CutPage2Stored description;
    ReadCutPage2Stored(registry, description);
    CutPage3Stored mark;
    ReadCutPage3Stored(registry, mark);
    registry.CloseTzKey();
    if (sheet.selectedPage < 0 || sheet.selectedPage > 2) fail("a page outside the sheet");
    for (const std::u16string* t : {&description.textStyle, &description.description, &description.scale,
                                    &description.element, &mark.textStyle}) {
        if (t->size() > 100) fail("a page's text longer than its capacity");
        if (t->find(u'\0') != std::u16string::npos) fail("a page's text holding a terminator");
    }
    if (mark.lineType.size() > 256 || mark.lineType.find(u'\0') != std::u16string::npos) fail("a bad line type");
    if (description.textStyle.empty() || mark.textStyle.empty()) fail("an empty text style");
    if (drawing.description.size() > 99 || drawing.scale.size() > 99 || drawing.textStyle.size() > 100)
        fail("a text longer than its capacity");
    if (text.style.size() > 99) fail("a style longer than its capacity");
    if (text.style.find(u'\0') != std::u16string::npos) fail("a style holding a terminator");
    return 0;
}
