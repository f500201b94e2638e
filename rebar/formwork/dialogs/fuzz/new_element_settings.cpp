// The new-element dialog's settings over arbitrary registry values: the modes and choices in range, the
// depth taken only at exactly 8 bytes, the names within their fields, the histories' counts not trusted.
// Input: three DWORDs ("Gen", "Ent", "Class"), the two history counts, a byte giving the length of
// "Depth", its bytes, then UTF-16 texts split at U+0000 ("Layer", "Count", "Name1", "Name2", the first
// entry of each history).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CNewGenerator.h"
#include "TzRegistry.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "new element settings: %s\n", what);
    std::abort();
}

template <size_t N>
bool terminated(const char16_t (&field)[N])
{
    return std::find(field, field + N, u'\0') != field + N;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::u16string regDll = win::utf8ToUtf16(REG_DLL);
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-new-element-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        return LoadLibraryW(regDll.c_str()) != nullptr;
    }();
    if (!ready) fail("the registry library is missing");
    if (size < 21) return 0;
    uint32_t dwords[5];
    std::memcpy(dwords, data, sizeof dwords);
    const size_t depthSize = std::min<size_t>(data[20], size - 21);
    const uint8_t* depth = data + 21;
    std::vector<std::u16string> texts(1);
    for (size_t i = 21 + depthSize; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
        if (c == 0) texts.emplace_back();
        else texts.back().push_back(c);
    }
    texts.resize(6);

    TzRegistry registry(0, regDll.c_str());
    registry.deleteTzKey(u"PvReoFormwork", u"NGenerator");
    if (!registry.openTzKey(u"PvReoFormwork", u"NGenerator")) return 0;
    const char16_t* dwordNames[] = {u"Gen", u"Ent", u"Class", u"ComboNameCount", u"ComboCutCount"};
    for (int i = 0; i < 5; ++i) registry.SetTzDword(dwordNames[i], &dwords[i]);
    registry.SetTzBin(u"Depth", depth, static_cast<uint32_t>(depthSize));
    const char16_t* textNames[] = {u"Layer", u"Count", u"Name1", u"Name2", u"ComboName0", u"ComboCut0"};
    for (int i = 0; i < 6; ++i) registry.SetTzString(textNames[i], texts[static_cast<size_t>(i)].c_str());
    registry.CloseTzKey();

    CNewGenerator dialog(nullptr);
    dialog.record.hasEntities = 1;
    const double before = dialog.record.depth;
    if (!dialog.loadSettings(registry)) fail("the key was not read");
    if (dialog.modeIndex < 0 || dialog.modeIndex > 2) fail("mode out of range");
    if (dialog.entityChoiceIndex < 0 || dialog.entityChoiceIndex > 2) fail("entity choice out of range");
    double stored = before;
    if (depthSize == 8) std::memcpy(&stored, depth, 8);
    if (std::memcmp(&stored, &dialog.record.depth, sizeof stored) != 0) fail("depth read wrongly");
    if (!terminated(dialog.record.elementName) || !terminated(dialog.record.cutName)) fail("a name overran");
    if (dialog.entityLayerText.GetLength() > 500) fail("layer too long");
    return 0;
}
