// Attribute names, comparisons and text utilities.
#include "config/text_utils.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "store_util.h"
#include "win/text.h"

namespace {

bool is_any(std::u16string_view text, std::initializer_list<const char16_t*> names)
{
    for (const char16_t* n : names)
        if (text == n) return true;
    return false;
}

int32_t sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

bool contains_no_case(const char16_t* text, const char16_t* what)
{
    return win::toLower(std::u16string_view(text)).find(what) != std::u16string::npos;
}

using ini_detail::copy_text;

enum class RunKind { digits, separators, other };

RunKind kind_of(char16_t c)
{
    if (c >= u'0' && c <= u'9') return RunKind::digits;
    if (c == u',' || c == u'.') return RunKind::separators;
    return RunKind::other;
}

// The run starting at *p; advances p.
std::u16string_view next_run(const char16_t*& p, RunKind& kind)
{
    const char16_t* start = p;
    kind = kind_of(*p);
    while (*p && kind_of(*p) == kind) ++p;
    return {start, static_cast<size_t>(p - start)};
}

// Digit runs of any length compare as numbers.
int compare_numbers(std::u16string_view a, std::u16string_view b)
{
    while (a.size() > 1 && a.front() == u'0') a.remove_prefix(1);
    while (b.size() > 1 && b.front() == u'0') b.remove_prefix(1);
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return sign(a.compare(b));
}

}  // namespace

uint32_t AttributeCodeFromName(const char16_t* text, char16_t discipline)
{
    if (!text) return 0;
    std::u16string_view t(text);
    if (is_any(t, {u"B", u"V", u"Výška", u"_HEIGHT"})) return 1;
    if (t == u"IZ") return 2;
    if (t == u"_TYPE") return 3;
    if (is_any(t, {u"OZ", u"Označení", u"_LABEL"})) return 14;
    if (t == u"TY") return discipline == u'T' ? 13 : 19;
    if (t == u"Typ") return 19;
    if (is_any(t, {u"NA", u"Napětí"})) return 17;
    if (is_any(t, {u"VY", u"Výkon"})) return 28;
    if (is_any(t, {u"PZ", u"Poznámka", u"_COMMENT"})) return 16;
    if (is_any(t, {u"CM", u"Číslo místnosti"})) return 18;
    if (is_any(t, {u"DN", u"Dimenze"})) return 15;
    if (is_any(t, {u"KA", u"Kam"})) return 29;
    if (is_any(t, {u"Název", u"_NAME"})) return 4;
    if (is_any(t, {u"MA", u"Materiál", u"_MATERIAL"})) return 21;
    if (is_any(t, {u"L", u"Délka", u"_LENGTH"})) return 6;
    if (is_any(t, {u"H", u"Hloubka"})) return 22;
    if (is_any(t, {u"_WEIGHT", u"S", u"A", u"Šířka"})) return 23;
    if (is_any(t, {u"D", u"d", u"Průměr", u"_DIAMETER"})) return 24;
    if (is_any(t, {u"U", u"Úhel"})) return 25;
    if (t == u"RO" && discipline == u'V') return 32;
    if (is_any(t, {u"RO", u"PO", u"Rozměry", u"_MEASUREMENT"})) return 26;
    if (is_any(t, {u"Dodatek", u"_APPENDIX"})) return 27;
    if (is_any(t, {u"_QPROD", u"Výrobce"})) return 20;
    return 0;
}

uint32_t AttributeCodeForDiscipline(const char16_t* text, char16_t letter)
{
    char16_t upper = win::toUpper(letter);
    char16_t discipline = (upper == u'E' || upper == u'T' || upper == u'V' || upper == u'Z') ? upper : u'X';
    return AttributeCodeFromName(text, discipline);
}

const char16_t* AttributeNameFromCode(uint32_t code)
{
    switch (code) {
    case 1: return u"Výška";
    case 2: return u"IZ";
    case 3: return u"_TYPE";
    case 4: return u"Název";
    case 5: return u"_POS_RISER";
    case 6: return u"Délka";
    case 7: return u"_LENGTH";
    case 8: return u"_NUM_SIDE";
    case 9: return u"DO";
    case 10: return u"TP";
    case 11: return u"ZZ";
    case 12: return u"TZ";
    case 13: return u"TY";
    case 14: return u"Označení";
    case 19: return u"Typ";
    case 26: return u"Rozměry";
    case 32: return u"Rozteč";
    default: return u"";
    }
}

int32_t CompareNatural(const char16_t* a, const char16_t* b)
{
    if (!a || !b) return 0;
    const char16_t* pa = a;
    const char16_t* pb = b;
    while (*pa || *pb) {
        if (!*pa) return -1;
        if (!*pb) return 1;
        RunKind ka, kb;
        std::u16string_view ra = next_run(pa, ka);
        std::u16string_view rb = next_run(pb, kb);
        int c = 0;
        if (ka == RunKind::digits && kb == RunKind::digits)
            c = compare_numbers(ra, rb);
        else if (ka == RunKind::digits)
            c = 1;
        else if (kb == RunKind::digits)
            c = -1;
        else
            c = sign(ra.compare(rb));
        if (c) return c;
    }
    return 0;
}

int32_t CompareFloorNames(const char16_t* a, const char16_t* b)
{
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    if (aEmpty) return bEmpty ? -2 : -1;
    if (bEmpty) return 1;
    const bool aBasement = contains_no_case(a, u"pp"), bBasement = contains_no_case(b, u"pp");
    const bool aUpper = contains_no_case(a, u"np"), bUpper = contains_no_case(b, u"np");
    int r;
    if (aBasement)
        r = bBasement ? -CompareNatural(a, b) : -1;
    else if (aUpper)
        r = bUpper ? CompareNatural(a, b) : 1;
    else if (bBasement)
        r = 1;
    else if (bUpper)
        r = -1;
    else
        r = win::compareNoCase(a, b);
    return sign(r);
}

int32_t CompareTextsEmptyFirst(const char16_t* a, const char16_t* b)
{
    const bool aEmpty = !a || !*a;
    const bool bEmpty = !b || !*b;
    if (!aEmpty) return bEmpty ? 1 : win::compareNoCase(a, b);
    return bEmpty ? 0 : -1;
}

int32_t CompareTextsNullFirst(const char16_t* a, const char16_t* b)
{
    if (!a || !b) return -1;
    return win::compareOrdinal(a, b);
}

int32_t ArrowheadIndex(const char16_t* name)
{
    static const char16_t* const names[] = {
        u".",       u"_CLOSEDBLANK", u"_CLOSED",   u"_DOT",       u"_ARCHTICK",   u"_OBLIQUE",    u"_OPEN",
        u"_ORIGIN", u"_ORIGIN2",     u"_OPEN90",   u"_Open30",    u"_DotSmall",   u"_DotBlank",   u"_Small",
        u"_BOXBLANK", u"_BOXFILLED", u"_DATUMBLANK", u"_DATUMFILLED", u"_INTEGRAL", u"_NONE",
    };
    if (!name) return 20;
    for (int32_t i = 0; i < 20; ++i)
        if (win::compareNoCase(name, names[i]) == 0) return i;
    return 20;
}

int32_t FeatureKindCode(const char16_t* text)
{
    if (!text) return 0;
    switch (win::toUpper(text[0])) {
    case u'A': return 1;
    case u'B': return 2;
    case u'D': return 3;
    default: return 0;
    }
}

double ParseDecimal(const char16_t* text)
{
    if (!text) return 0.0;
    std::u16string copy(text);
    if (copy.find(u'.') == std::u16string::npos) {
        size_t comma = copy.rfind(u',');
        if (comma != std::u16string::npos) copy[comma] = u'.';
    }
    return win::parseDouble(copy.c_str(), nullptr);
}

char16_t* NextLine(char16_t* buffer, size_t length, char16_t** cursor)
{
    if (!cursor || !*cursor || !buffer) return nullptr;
    char16_t* const end = buffer + length;
    char16_t* start = *cursor;
    // Past the end (a cursor of another buffer included): no more lines. The last character of the
    // buffer is still a line of its own.
    if (start < buffer || start >= end) {
        *cursor = nullptr;
        return nullptr;
    }
    for (char16_t* p = start; p < end; ++p) {
        if (*p == 0) {
            *cursor = nullptr;
            return p == start ? nullptr : copy_text(start, static_cast<size_t>(p - start));
        }
        if (*p == u'\n') {
            *p = 0;
            *cursor = p + 1 < end ? p + 1 : nullptr;
            return copy_text(start, static_cast<size_t>(p - start));
        }
    }
    // An unterminated last line ends at the buffer's end.
    *cursor = nullptr;
    return copy_text(start, static_cast<size_t>(end - start));
}

size_t CountLines(const char16_t* buffer, size_t length)
{
    if (!buffer) return 0;
    size_t n = 0;
    for (size_t i = 0; i < length && buffer[i]; ++i)
        if (buffer[i] == u'\n') ++n;
    return n;
}

void FreeTextArray(char16_t*** array)
{
    if (!array || !*array) return;
    for (char16_t** p = *array; *p; ++p) std::free(*p);
    std::free(*array);
    *array = nullptr;
}

char16_t** NewPointerArray(size_t n) { return static_cast<char16_t**>(std::calloc(n + 1, sizeof(char16_t*))); }

bool AppendLine(char16_t* buffer, size_t size, const char16_t* text)
{
    if (!buffer || !text || size == 0) return false;
    size_t used = win::lengthBounded(buffer, size);
    size_t add = win::length(text);
    if (used >= size || used + add + 1 >= size) return false;
    std::memcpy(buffer + used, text, add * sizeof(char16_t));
    buffer[used + add] = u'\n';
    buffer[used + add + 1] = 0;
    return true;
}

bool HasDigitPlaceholder(const char16_t* text)
{
    if (!text) return false;
    for (const char16_t* p = text; p[0] && p[1] && p[2]; ++p)
        if (p[0] == u'$' && p[1] >= u'0' && p[1] <= u'9' && p[2] == u'$') return true;
    return false;
}

int32_t FormatSizeTag(char16_t* buffer, size_t capacity, uint32_t width, uint32_t height)
{
    if (!buffer || capacity == 0) return -1;
    return win::formatToBuffer(buffer, capacity, u"E@%ux%u", width, height);
}

bool ParseSizeTag(const char16_t* text, int32_t* width, int32_t* height)
{
    if (!text || !width || !height || win::lengthBounded(text, 2) < 2 || text[1] != u'@') return false;
    const char16_t* end = nullptr;
    int32_t w = win::parseLong(text + 2, &end, 10);
    // The height starts one character after the width (the 'x'); nothing there gives 0.
    int32_t h = *end ? win::parseLong(end + 1, nullptr, 10) : 0;
    if (w < 0 || h < 0) return false;
    *width = w;
    *height = h;
    return true;
}

void TrimTrailingSeparators(char16_t* buffer, size_t length)
{
    if (!buffer) return;
    size_t n = win::lengthBounded(buffer, length);
    while (n > 1 && (buffer[n - 1] == u'/' || buffer[n - 1] == u'\\')) buffer[--n] = 0;
}
