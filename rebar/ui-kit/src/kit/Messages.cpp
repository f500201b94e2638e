// Message boxes by text id. The database text is a wording, not a format: only its first "%s" (or "%d")
// takes the argument, so a translation with other conversions cannot read arguments that were never passed.
#include <string>

#include "CallFunctions.h"
#include "UiKit.h"
#include "win/text.h"

namespace {

// The text with its first "%s" (or "%d" when isInteger) replaced by the argument.
void fillArgument(const char16_t* pattern, const char16_t* argument, bool isInteger, char16_t* out,
                      size_t capacity)
{
    if (!out || capacity == 0) return;
    std::u16string text;
    bool filled = false;
    const char16_t wanted = isInteger ? u'd' : u's';
    for (const char16_t* p = pattern ? pattern : u""; *p; ++p) {
        if (*p == u'%' && p[1] == u'%') {
            text += u'%';
            ++p;
        } else if (*p == u'%' && p[1] == wanted && !filled) {
            text += argument ? argument : u"";
            filled = true;
            ++p;
        } else {
            text += *p;
        }
    }
    SafeCopyText(text.c_str(), out, capacity);
}

int showById(HWND owner, int textId, int flags, const char16_t* argument, bool isInteger)
{
    char16_t pattern[1024] = {};
    CallTzODBCStringW(13, textId, pattern, 1024, 0, nullptr, 0);
    pattern[1023] = 0;
    if (!argument) return CallMsgBoxEx(owner, pattern, flags);
    char16_t text[2048];
    fillArgument(pattern, argument, isInteger, text, 2048);
    return CallMsgBoxEx(owner, text, flags);
}

}  // namespace

int CallMsgBoxByIdEx(HWND owner, int textId, int flags, const char16_t* argument)
{
    return showById(owner, textId, flags, argument, false);
}

int CallMsgBoxByIdInt(HWND owner, int textId, int flags, int32_t argument)
{
    return showById(owner, textId, flags, win::intToText(argument).c_str(), true);
}

void SafeCopyText(const char16_t* source, char16_t* destination, size_t capacity)
{
    if (!source || !destination || capacity == 0) return;
    size_t n = 0;
    while (n + 1 < capacity && source[n]) {
        destination[n] = source[n];
        ++n;
    }
    destination[n] = 0;
}
