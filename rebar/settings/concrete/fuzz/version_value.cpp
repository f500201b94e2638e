// The installed version value over any bytes, as the registry hands them into the 200-byte buffer: no
// crash, a text only with its terminator inside the buffer, numbers never below 0.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "DlgAbout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    char16_t buffer[100] = {};
    std::memcpy(buffer, data, size < sizeof buffer ? size : sizeof buffer);
    const InstalledVersion version = ParseVersionValue(std::u16string_view(buffer, 100));
    if (version.text.size() >= 100 || version.first < 0) std::abort();
    int32_t numbers[3];
    SplitVersion(std::u16string_view(buffer, 100), numbers);
    for (const int32_t n : numbers)
        if (n < 0) std::abort();
    return 0;
}
