// Linguistic comparison (CompareStringW and the collating C runtime functions) over ICU's collators.
#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <string>
#include <vector>

#include "internal.h"
#include "win/text.h"

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS |
                              LINGUISTIC_IGNORECASE | LINGUISTIC_IGNOREDIACRITIC | SORT_STRINGSORT |
                              NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH | NORM_LINGUISTIC_CASING;

// The user's and the system's locale follow the ANSI code page: a Czech system has code page 1250.
std::string defaultLocaleName()
{
    return win::ansiCodePage() == 1250 ? "cs_CZ" : "en_US";
}

// ICU's name of a locale id, or false for an id nobody knows.
bool localeName(LCID locale, std::string& name)
{
    const LANGID lang = static_cast<LANGID>(locale & 0xFFFF);
    if (locale == LOCALE_INVARIANT) {
        name = "";  // the root order
        return true;
    }
    // The neutral language, with any sublanguage (neutral, user default, system default): the default locale.
    if ((lang & 0x3FF) == 0) {
        name = defaultLocaleName();
        return true;
    }
    char buf[ULOC_FULLNAME_CAPACITY];
    UErrorCode e = U_ZERO_ERROR;
    const int32_t n = uloc_getLocaleForLCID(locale, buf, sizeof buf, &e);
    if (U_FAILURE(e) || n <= 0) return false;
    name.assign(buf, static_cast<size_t>(n));
    return true;
}

// Collators are set up per thread, one per locale and set of flags.
struct ThreadCollators {
    struct Entry {
        std::string locale;
        DWORD flags;
        UCollator* collator;
    };
    std::vector<Entry> open;
    ~ThreadCollators()
    {
        for (auto& e : open) ucol_close(e.collator);
    }
    UCollator* get(const std::string& locale, DWORD flags)
    {
        for (auto& e : open)
            if (e.flags == flags && e.locale == locale) return e.collator;
        UErrorCode e = U_ZERO_ERROR;
        UCollator* c = ucol_open(locale.c_str(), &e);
        if (U_FAILURE(e)) return nullptr;
        const bool noCase = flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE);
        const bool noMarks = flags & (NORM_IGNORENONSPACE | LINGUISTIC_IGNOREDIACRITIC);
        UColAttributeValue strength = UCOL_TERTIARY;
        if (noMarks)
            strength = UCOL_PRIMARY;
        else if (noCase)
            strength = UCOL_SECONDARY;
        ucol_setStrength(c, strength);
        if (noMarks && !noCase) ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &e);
        ucol_setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_ON, &e);
        if (flags & NORM_IGNORESYMBOLS) ucol_setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, &e);
        if (flags & SORT_DIGITSASNUMBERS) ucol_setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_ON, &e);
        if (U_FAILURE(e)) {
            ucol_close(c);
            return nullptr;
        }
        open.push_back({locale, flags, c});
        return c;
    }
};
thread_local ThreadCollators t_collators;

// -1, 0 or 1; false when the locale or flags are not usable.
bool collate(LCID locale, DWORD flags, std::u16string_view a, std::u16string_view b, int& result)
{
    std::string name;
    if (!localeName(locale, name)) return false;
    // Only the flags that change the order are part of the collator's identity.
    const DWORD orderFlags = flags & (NORM_IGNORECASE | LINGUISTIC_IGNORECASE | NORM_IGNORENONSPACE |
                                      LINGUISTIC_IGNOREDIACRITIC | NORM_IGNORESYMBOLS | SORT_DIGITSASNUMBERS);
    UCollator* c = t_collators.get(name, orderFlags);
    if (!c) return false;
    if (a.size() > 0x7FFFFFFF || b.size() > 0x7FFFFFFF) return false;
    const UCollationResult r = ucol_strcoll(c, a.data(), static_cast<int32_t>(a.size()), b.data(),
                                            static_cast<int32_t>(b.size()));
    result = r == UCOL_LESS ? -1 : (r == UCOL_EQUAL ? 0 : 1);
    return true;
}

int collateOrOrdinal(DWORD flags, std::u16string_view a, std::u16string_view b)
{
    int r;
    if (collate(LOCALE_USER_DEFAULT, flags, a, b, r)) return r;
    return (flags & NORM_IGNORECASE) ? win::compareNoCase(a, b) : win::compareOrdinal(a, b);
}

}  // namespace

namespace win {

int compareCollated(std::u16string_view a, std::u16string_view b)
{
    return collateOrOrdinal(0, a, b);
}

int compareCollatedNoCase(std::u16string_view a, std::u16string_view b)
{
    return collateOrOrdinal(NORM_IGNORECASE, a, b);
}

}  // namespace win

extern "C" {

int32_t CompareStringW(LCID locale, DWORD flags, LPCWSTR text1, int32_t count1, LPCWSTR text2, int32_t count2)
{
    if (!text1 || !text2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::u16string_view a(text1, count1 < 0 ? win::length(text1) : static_cast<size_t>(count1));
    const std::u16string_view b(text2, count2 < 0 ? win::length(text2) : static_cast<size_t>(count2));
    int r;
    if (!collate(locale, flags, a, b, r)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return r + 2;
}

int32_t lstrcmpW(LPCWSTR text1, LPCWSTR text2)
{
    if (!text1 || !text2) return text1 ? 1 : (text2 ? -1 : 0);
    return win::compareCollated(text1, text2);
}

int32_t lstrcmpiW(LPCWSTR text1, LPCWSTR text2)
{
    if (!text1 || !text2) return text1 ? 1 : (text2 ? -1 : 0);
    return win::compareCollatedNoCase(text1, text2);
}

}  // extern "C"
