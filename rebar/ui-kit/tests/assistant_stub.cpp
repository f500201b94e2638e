// Stands in for the translation assistant: records what the text service reports.
#include <cstdint>
#include <string>

#include "win/types.h"

#define STUB_API extern "C" __attribute__((visibility("default")))

namespace {
int32_t calls = 0;
std::u16string last;
}

STUB_API void stringTranslated(int32_t code, const char16_t* shown, const char16_t* language, int32_t id,
                               const char16_t* project, int32_t dialogId, HWND window) {
    ++calls;
    last = std::u16string(u"") + char16_t(u'0' + code % 10) + u"|" + shown + u"|" + language + u"|" +
           char16_t(u'0' + id % 10) + u"|" + project;
}
STUB_API int32_t stubCalls() { return calls; }
STUB_API const char16_t* stubLast() { return last.c_str(); }
