// Bytes of any code page to UTF-16 and back: no read or write outside the buffers, sizes that agree
// between the size query and the conversion, and round trips where the code page promises them.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/text.h"

namespace {

const UINT kPages[] = {1250, 1252, 852, 874, 932, 936, 949, 950, CP_UTF8, CP_UTF7, CP_ACP, CP_OEMCP};

void check(bool ok)
{
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) return 0;
    const UINT cp = kPages[data[0] % (sizeof kPages / sizeof kPages[0])];
    const DWORD mbFlags = (data[1] & 1) ? DWORD{MB_ERR_INVALID_CHARS} : DWORD{0};
    const DWORD wcFlags = (data[1] & 2) ? DWORD{WC_NO_BEST_FIT_CHARS} : DWORD{0};
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const auto n = static_cast<int32_t>(size - 2);
    if (n == 0) return 0;

    const int32_t need = MultiByteToWideChar(cp, mbFlags, bytes, n, nullptr, 0);
    std::u16string wide(static_cast<size_t>(need), u'\0');
    if (need > 0) {
        check(MultiByteToWideChar(cp, mbFlags, bytes, n, wide.data(), need) == need);
        const bool singleByte = cp == 1250 || cp == 1252;
        if (singleByte) check(need == n);
        const bool ownDefault = cp != CP_UTF8 && cp != CP_UTF7;
        BOOL used = FALSE;
        const int32_t back = WideCharToMultiByte(cp, wcFlags, wide.data(), need, nullptr, 0, nullptr,
                                                 ownDefault ? &used : nullptr);
        std::string narrow(static_cast<size_t>(back), '\0');
        if (back > 0)
            check(WideCharToMultiByte(cp, wcFlags, wide.data(), need, narrow.data(), back, nullptr,
                                      ownDefault ? &used : nullptr) == back);
        // Every byte of 1250 and 1252 is defined and maps back to itself.
        if (singleByte) check(!used && narrow == std::string(bytes, static_cast<size_t>(n)));
    }

    // The same bytes taken as UTF-16 units, lone surrogates and all.
    const std::u16string units(reinterpret_cast<const char16_t*>(data + 2), (size - 2) / 2);
    if (!units.empty()) {
        bool used = false;
        const std::string narrow = win::wideToNarrow(units, cp, !(data[1] & 2), &used);
        (void)win::narrowToWide(narrow, cp);
        const std::string utf8 = win::utf16ToUtf8(units);
        std::u16string strict;
        if (win::utf8ToUtf16Strict(utf8, strict)) {
            std::string again;
            check(win::utf16ToUtf8Strict(strict, again) && again == utf8);
        }
    }
    return 0;
}
