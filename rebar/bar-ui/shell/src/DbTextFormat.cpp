/*
 * Loads the numbered texts, puts arguments into them and shows them in message boxes. The texts
 * serve as printf patterns but come from outside the code, so each conversion is compared with the
 * kind of its argument before the formatter sees it. A pattern that does not match is returned as
 * it stands, so the user still gets a text.
 */
#include "DbTextFormat.h"

#include "CallFunctions.h"
#include "win/text.h"

namespace {

// The conversion letter of the conversion at p (just after '%'), with its end; 0 for one this
// checker does not accept (a '*' width or precision reads an extra argument).
char16_t conversionAt(const char16_t*& p)
{
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') ++p;
    while (*p >= u'0' && *p <= u'9') ++p;
    if (*p == u'.') {
        ++p;
        while (*p >= u'0' && *p <= u'9') ++p;
    }
    // By now the flags, the digits and a point are passed, so this one test catches both "%*d" and
    // "%.*f".
    if (*p == u'*') return 0;
    // A length modifier would read another width than the one passed.
    if (*p == u'h' || *p == u'l' || *p == u'w' || *p == u'I' || *p == u'L') return 0;
    const char16_t c = *p;
    // The closing zero is not stepped over, so the caller's loop still finds the end of a pattern
    // such as "50%".
    if (c) ++p;
    return c;
}

// A refused conversion arrives as 0 and fits no kind. The last return serves the integers.
bool fits(char16_t conversion, DbTextArgument::Kind kind)
{
    if (kind == DbTextArgument::Kind::Text) return conversion == u's';
    if (kind == DbTextArgument::Kind::Character) return conversion == u'c';
    if (kind == DbTextArgument::Kind::Real)
        return conversion == u'f' || conversion == u'e' || conversion == u'E' || conversion == u'g' || conversion == u'G';
    return conversion == u'd' || conversion == u'i' || conversion == u'u' || conversion == u'x' ||
           conversion == u'X' || conversion == u'o';
}

}  // namespace

// One argument fills one or two places, and `uses` says how many the pattern must have. "%s and
// %s" needs 2, while "100%% of %d" needs 1 because "%%" takes no argument.
std::u16string FormatDbText(const char16_t* pattern, const DbTextArgument& argument, int uses)
{
    if (!pattern) return {};
    int conversions = 0;
    bool allFit = true;
    for (const char16_t* p = pattern; *p;) {
        if (*p != u'%') {
            ++p;
            continue;
        }
        ++p;
        if (*p == u'%') {
            ++p;
            continue;
        }
        ++conversions;
        const char16_t c = conversionAt(p);
        if (!fits(c, argument.kind)) allFit = false;
    }
    // The calls below pass the argument twice, which covers two conversions at most. With one
    // conversion the second copy is simply not read.
    if (conversions != uses || !allFit || uses < 1 || uses > 2) return pattern;
    if (argument.kind == DbTextArgument::Kind::Text)
        return win::format(pattern, argument.textValue, argument.textValue);
    if (argument.kind == DbTextArgument::Kind::Real) return win::format(pattern, argument.realValue, argument.realValue);
    return win::format(pattern, argument.intValue, argument.intValue);
}

// Arguments are used up from left to right. "%s: %d mm" with the text A and the integer 12 gives
// "A: 12 mm".
std::u16string FormatDbTextArgs(const char16_t* pattern, std::initializer_list<DbTextArgument> arguments)
{
    if (!pattern) return {};
    // Each conversion is formatted on its own with its argument, the text between them copied with "%%"
    // read as "%".
    std::u16string out;
    auto next = arguments.begin();
    for (const char16_t* p = pattern; *p;) {
        if (*p != u'%') {
            out += *p++;
            continue;
        }
        const char16_t* start = p++;
        if (*p == u'%') {
            out += u'%';
            ++p;
            continue;
        }
        const char16_t c = conversionAt(p);
        // With too few arguments or a wrong kind, the part built so far is dropped and the whole
        // pattern returned.
        if (next == arguments.end() || !fits(c, next->kind)) return pattern;
        // From the '%' to just past the letter, so flags, width and precision are kept, as in
        // "%5.1f".
        const std::u16string conversion(start, p);
        switch (next->kind) {
        case DbTextArgument::Kind::Text: out += win::format(conversion.c_str(), next->textValue); break;
        case DbTextArgument::Kind::Integer: out += win::format(conversion.c_str(), next->intValue); break;
        // "%c" reads an int from the argument list, hence the cast.
        case DbTextArgument::Kind::Character: out += win::format(conversion.c_str(), int(next->intValue)); break;
        case DbTextArgument::Kind::Real: out += win::format(conversion.c_str(), next->realValue); break;
        }
        ++next;
    }
    // A leftover argument counts as a mismatch too.
    if (next != arguments.end()) return pattern;
    return out;
}

// Texts are held to 1023 characters and the closing zero.
std::u16string LoadDbText(int32_t textId)
{
    char16_t buffer[1024] = {};
    CallTzODBCStringW(13, textId, buffer, 1024, 0, nullptr, 0);
    buffer[1023] = 0;
    return buffer;
}

int ShowDbText(HWND owner, int32_t textId, int flags)
{
    return CallMsgBoxEx(owner, LoadDbText(textId).c_str(), flags);
}

int ShowDbTextWith(HWND owner, int32_t textId, int flags, const DbTextArgument& argument, int uses)
{
    const std::u16string pattern = LoadDbText(textId);
    return CallMsgBoxEx(owner, FormatDbText(pattern.c_str(), argument, uses).c_str(), flags);
}
