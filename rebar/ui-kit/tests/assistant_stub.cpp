// Stands in for the translation assistant: records what the text service reports.
#include <cstdint>
#include <string>

#include "win/text.h"
#include "win/types.h"

#define STUB_API extern "C" __attribute__((visibility("default")))

namespace {
int32_t calls = 0;
std::u16string last;
std::u16string journal;
}

STUB_API void stringTranslated(int32_t code, const char16_t* shown, const char16_t* language, int32_t id,
                               const char16_t* project, int32_t dialogId, HWND window) {
    ++calls;
    journal += u"t " + win::intToText(id) + u" " + project + u";";
    last = std::u16string(u"") + char16_t(u'0' + code % 10) + u"|" + shown + u"|" + language + u"|" +
           char16_t(u'0' + id % 10) + u"|" + project;
}
STUB_API int32_t stubCalls() { return calls; }
STUB_API const char16_t* stubLast() { return last.c_str(); }

// Every call in order, for the translation of windows: "start", "end" and "t <id> <project>".
STUB_API void contextStart(int32_t) { journal += u"start;"; }
STUB_API void contextEnd(int32_t) { journal += u"end;"; }
STUB_API const char16_t* stubJournal() { return journal.c_str(); }
STUB_API void stubClearJournal() { journal.clear(); }
