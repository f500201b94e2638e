// Message templates from any text (the templates come from resource and text files). Every argument is
// a valid wide text, so that text inserts read it and number inserts print its address.
#include <cstdint>
#include <string>

#include "win/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char16_t kArgument[] = u"argument";
    std::u16string pattern(reinterpret_cast<const char16_t*>(data), size / 2);
    const uintptr_t args[4] = {reinterpret_cast<uintptr_t>(kArgument), reinterpret_cast<uintptr_t>(kArgument),
                               reinterpret_cast<uintptr_t>(kArgument), reinterpret_cast<uintptr_t>(kArgument)};
    (void)win::formatMessage(pattern.c_str(), args, 4);
    char16_t buf[64];
    (void)win::formatToBuffer(buf, 64, u"%s|%.3f|%d", pattern.c_str(), 1.5, 7);
    return 0;
}
