// The .reg reader: any input is refused or applied; what is applied exports, and the export imports back
// to the same registry.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/registry.h"

namespace {

void clear()
{
    // A null subkey empties the hive itself.
    for (HKEY hive : {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS})
        RegDeleteTreeW(hive, nullptr);
}

std::string utf16File(const std::u16string& text)
{
    // The byte-order mark of little-endian UTF-16, so each unit follows low byte first: u'A'
    // becomes 41 00.
    std::string out = "\xFF\xFE";
    for (char16_t c : text) {
        out.push_back(static_cast<char>(c & 0xFF));
        out.push_back(static_cast<char>(c >> 8));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Runs on the first input only; later inputs share the same in-memory registry.
    static const bool ready = [] {
        win::registrySetPath(":memory:");
        return true;
    }();
    (void)ready;
    if (win::regImportBytes(data, size, nullptr, true) != ERROR_SUCCESS) return 0;
    std::u16string first;
    if (win::regExportText(u"", first) == ERROR_SUCCESS) {
        // Emptied first, so the second export can hold only what the exported text brought back.
        clear();
        std::string again = utf16File(first);
        if (win::regImportBytes(again.data(), again.size(), nullptr, true) != ERROR_SUCCESS) std::abort();
        std::u16string second;
        if (win::regExportText(u"", second) != ERROR_SUCCESS || second != first) std::abort();
    }
    // The next input runs in this process and must not find these keys.
    clear();
    return 0;
}
