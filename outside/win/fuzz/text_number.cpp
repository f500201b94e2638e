// Numbers read from any text: the end stays inside the text and the readers agree with each other.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) return 0;
    const int base = data[0] % 38;
    std::u16string text;
    for (size_t i = 1; i < size; ++i) text.push_back(static_cast<char16_t>(data[i] < 0x80 ? data[i] : 0x100 + data[i]));
    const char16_t* begin = text.c_str();
    const char16_t* last = begin + text.size();
    const char16_t* end = nullptr;

    const int32_t l = win::parseLong(begin, &end, base);
    if (end < begin || end > last) std::abort();
    const int64_t ll = win::parseInt64(begin, &end, base);
    if (end < begin || end > last) std::abort();
    // A value that fits 32 bits reads the same either way.
    if (ll >= INT32_MIN && ll <= INT32_MAX && l != ll) std::abort();
    win::parseULong(begin, &end, base);
    if (end < begin || end > last) std::abort();
    win::parseUInt64(begin, &end, base);
    if (end < begin || end > last) std::abort();
    win::parseDouble(begin, &end);
    if (end < begin || end > last) std::abort();
    if (win::toInt(begin) != static_cast<int32_t>(win::parseLong(begin, nullptr, 10))) std::abort();
    return 0;
}
