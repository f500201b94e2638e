// The element generator's settings over arbitrary registry values: the choice, mode and colour in range,
// the name within its field, the layer bounded, the history's count not trusted.
// Input: five DWORDs ("Ent", "ColorInd", "m_ColorRGB", "Gen", "ComboNameCount"), then UTF-16 texts split at
// U+0000 ("Name", "Layer", the history's first entry).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CGenerator.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// Aborting makes the fuzzer keep the input as a crash; the text on stderr tells which check
// stopped it.
[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "generator settings: %s\n", what);
    std::abort();
}

}  // namespace

// Spreads one input over the keys "Generator" and "NGenerator", has a new CGenerator load them and
// checks the members it filled. The database outlives a single run, the dialog does not.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-generator-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) fail("the registry library is missing");
    if (size < 20) return 0;
    uint32_t dwords[5];
    std::memcpy(dwords, data, sizeof dwords);
    std::vector<std::u16string> texts(1);
    // Texts start after the 20 bytes of DWORDs; an odd last byte is dropped.
    for (size_t i = 20; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) texts.emplace_back();
        else texts.back().push_back(c);
    }
    // Exactly three texts from here on, so the indexes below are valid: the units A, 0, B give
    // "A", "B" and an empty history entry, and a fourth text is discarded.
    texts.resize(3);

    TzRegistry registry(0, regDll.c_str());
    // Both keys are emptied first, so that no value of an earlier input can influence this one.
    registry.deleteTzKey(u"PvReoFormwork", u"Generator");
    registry.deleteTzKey(u"PvReoFormwork", u"NGenerator");
    if (!registry.openTzKey(u"PvReoFormwork", u"Generator")) return 0;
    // The count is arbitrary while only "ComboName0" is ever written, so it can promise billions
    // of entries where one exists.
    registry.SetTzDword(u"ComboNameCount", &dwords[4]);
    registry.SetTzString(u"Name", texts[0].c_str());
    registry.SetTzString(u"ComboName0", texts[2].c_str());
    registry.CloseTzKey();
    if (!registry.openTzKey(u"PvReoFormwork", u"NGenerator")) return 0;
    const char16_t* dwordNames[] = {u"Ent", u"ColorInd", u"m_ColorRGB", u"Gen"};
    for (int i = 0; i < 4; ++i) registry.SetTzDword(dwordNames[i], &dwords[i]);
    registry.SetTzString(u"Layer", texts[1].c_str());
    registry.CloseTzKey();

    CGenerator dialog(nullptr);
    if (!dialog.loadSettings(registry)) fail("the key was not read");
    if (dialog.m_Ent < 0 || dialog.m_Ent > 2) fail("entity choice out of range");
    if (dialog.m_Gen < -1 || dialog.m_Gen > 3) fail("mode out of range");
    if (dialog.record.tempCutColour < 1 || dialog.record.tempCutColour > 256) fail("colour out of range");
    // A terminator has to lie inside the array itself, so a stored name longer than the field must
    // have been cut to fit.
    if (std::find(std::begin(dialog.record.cutName), std::end(dialog.record.cutName), u'\0') ==
        std::end(dialog.record.cutName))
        fail("the name overran");
    if (dialog.m_Layer.GetLength() > 500) fail("layer too long");
    return 0;
}
