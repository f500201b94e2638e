// Combo-box histories over arbitrary registry values: the input gives the stored count, the value-name
// prefix and each entry (a text, an 8-byte length, a value of another size, or none); the text and number
// histories are loaded from them and must stay within what the key holds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "ComboControls.h"
#include "TzRegistry.h"
#include "ui/afx.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = [] {
        static const std::string path = "/tmp/fuzz-history-" + std::to_string(::getpid()) + ".db";
        win::registrySetPath(path);
        std::atexit([] { std::remove(path.c_str()); });
        // Held for the whole run: an instrumented module must not leave the process between inputs.
        return LoadLibraryW(win::utf8ToUtf16(REG_DLL).c_str()) != nullptr;
    }();
    (void)ready;
    FuzzInput in{data, size};
    TzRegistry registry(0, win::utf8ToUtf16(REG_DLL).c_str());
    if (!registry.openTzKey(u"FuzzHistory", nullptr)) return 0;

    // The prefix: up to 120 characters, so that names at and beyond the 104 of the buffer occur.
    const std::u16string prefix(in.byte() % 121, u'h');
    uint32_t count = 0;
    for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(in.byte()) << (8 * i);
    registry.SetTzDword((prefix + u"Count").c_str(), &count);
    const int entries = in.byte() % 32;
    for (int i = 0; i < entries; ++i) {
        const std::u16string name = prefix + win::intToText(i);
        const uint8_t kind = in.byte() % 4;
        const std::string bytes = in.bytes(in.byte() % 64);
        if (kind == 0) registry.SetTzString(name.c_str(), win::utf8ToUtf16(bytes).c_str());
        if (kind == 1) {
            std::string eight = bytes;
            eight.resize(8, '\0');
            registry.SetTzBin(name.c_str(), eight.data(), 8);
        }
        if (kind == 2) registry.SetTzBin(name.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    }

    HWND parent = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    CComboBoxNew combo(0, 0);
    combo.Attach(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | CBS_DROPDOWN, 0, 0, 100, 100, parent,
                                 reinterpret_cast<HMENU>(1), nullptr, nullptr));
    combo.loadHistory(registry, prefix.c_str());
    const int texts = combo.GetCount();
    combo.ResetContent();
    combo.loadNumberHistory(registry, prefix.c_str());
    const int numbers = combo.GetCount();
    if (texts > entries || numbers > entries) __builtin_trap();  // more items than stored entries
    combo.Detach();
    DestroyWindow(parent);
    registry.deleteTzKey(u"FuzzHistory", nullptr);
    registry.CloseTzKey();
    return 0;
}
