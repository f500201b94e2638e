// Locale names by language id, from ICU's locale data.
#include "win/locale.h"

#include <cstdlib>

#include <unicode/uloc.h>

#include <cstring>
#include <string>

namespace {

bool localeOf(LCID id, char* name, int32_t capacity)
{
    UErrorCode status = U_ZERO_ERROR;
    // Only the low 16 bits, the language id, are used; the sort order in the higher bits of an
    // LCID is dropped.
    int32_t n = uloc_getLocaleForLCID(id & 0xFFFF, name, capacity, &status);
    // n must be below the capacity because ICU leaves the terminator out when the name fills the
    // buffer exactly.
    return U_SUCCESS(status) && n > 0 && n < capacity;
}

// The abbreviations Windows gives: the language's two letters and a letter for its country.
const char16_t* abbreviationOf(LCID id)
{
    struct Entry {
        uint16_t id;
        const char16_t* abbreviation;
    };
    static const Entry table[] = {
        {0x0405, u"CSY"}, {0x0406, u"DAN"}, {0x0407, u"DEU"}, {0x0807, u"DES"}, {0x0c07, u"DEA"},
        {0x0408, u"ELL"}, {0x0409, u"ENU"}, {0x0809, u"ENG"}, {0x0c0a, u"ESN"}, {0x040a, u"ESP"},
        {0x040b, u"FIN"}, {0x040c, u"FRA"}, {0x040e, u"HUN"}, {0x0410, u"ITA"}, {0x0411, u"JPN"},
        {0x0412, u"KOR"}, {0x0413, u"NLD"}, {0x0414, u"NOR"}, {0x0415, u"PLK"}, {0x0416, u"PTB"},
        {0x0816, u"PTG"}, {0x0418, u"ROM"}, {0x0419, u"RUS"}, {0x041a, u"HRV"}, {0x041b, u"SKY"},
        {0x041d, u"SVE"}, {0x041f, u"TRK"}, {0x0422, u"UKR"}, {0x0424, u"SLV"}, {0x0804, u"CHS"},
        {0x0404, u"CHT"},
    };
    for (const Entry& e : table)
        if (e.id == (id & 0xFFFF)) return e.abbreviation;
    // An id outside the table gives null, which GetLocaleInfoW turns into ERROR_INVALID_PARAMETER.
    return nullptr;
}

}  // namespace

extern "C" int GetLocaleInfoW(LCID locale, DWORD type, LPWSTR buffer, int size)
{
    char name[ULOC_FULLNAME_CAPACITY] = {};
    // A size of 0 asks for the needed length, so a null buffer is accepted only then. An id
    // without an ICU locale fails here, whatever type is requested.
    if (size < 0 || (size > 0 && !buffer) || !localeOf(locale, name, sizeof(name))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    UErrorCode status = U_ZERO_ERROR;
    UChar out[128] = {};
    int32_t n = 0;
    if ((type & 0xFFFF) == LOCALE_ILANGUAGE) {
        if (type & LOCALE_RETURN_NUMBER) {
            const DWORD value = locale & 0xFFFF;
            // The numeric form fills a DWORD, which takes two 16-bit units; sizes and results are
            // counted in those units, and no terminator is added.
            if (size == 0) return 2;
            if (size < 2) {
                SetLastError(ERROR_INSUFFICIENT_BUFFER);
                return 0;
            }
            std::memcpy(buffer, &value, sizeof(value));
            return 2;
        }
        static const char16_t digits[] = u"0123456789abcdef";
        // Takes the four hex digits from the highest down: 0x0409 is shifted by 12, 8, 4 and 0 and
        // gives "0409".
        for (int i = 0; i < 4; ++i) text += digits[(locale >> (12 - 4 * i)) & 0xF];
    }
    switch (type & 0xFFFF) {
    case LOCALE_ILANGUAGE:
        break;
    case LOCALE_SABBREVLANGNAME:
        if (const char16_t* a = abbreviationOf(locale)) text = a;
        else {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        break;
    case LOCALE_SNATIVELANGNAME:
        // The locale is passed twice, as the language to name and as the language to name it in.
        n = uloc_getDisplayLanguage(name, name, out, 128, &status);
        break;
    case LOCALE_SENGLANGUAGE & 0xFFFF:
        n = uloc_getDisplayLanguage(name, "en", out, 128, &status);
        break;
    case LOCALE_SISO639LANGNAME: {
        char lang[ULOC_LANG_CAPACITY] = {};
        n = uloc_getLanguage(name, lang, sizeof(lang), &status);
        for (int32_t i = 0; i < n && i < 128; ++i) out[i] = static_cast<UChar>(lang[i]);
        break;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Marks the types whose text comes from ICU through out and n; the other two have filled text
    // already and must skip these checks.
    const bool named = (type & 0xFFFF) != LOCALE_ILANGUAGE && (type & 0xFFFF) != LOCALE_SABBREVLANGNAME;
    if (named && (U_FAILURE(status) || n <= 0 || n >= 128)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (named) text.assign(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n));
    // A name that ICU only knows by its code is no name.
    if (named && (type & 0xFFFF) != LOCALE_SISO639LANGNAME && text.size() <= 3) {
        char lang[ULOC_LANG_CAPACITY] = {};
        UErrorCode s2 = U_ZERO_ERROR;
        uloc_getLanguage(name, lang, sizeof(lang), &s2);
        std::u16string code(lang, lang + std::strlen(lang));
        if (text == code) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    // Counts the terminator, which the copy below takes along from c_str(). A buffer that is too
    // small is left untouched.
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), sizeof(char16_t) * static_cast<size_t>(needed));
    return needed;
}

extern "C" LANGID GetSystemDefaultLangID()
{
    const char* v = std::getenv("ORVA_SYSTEM_LANGID");
    if (v && *v) {
        char* end = nullptr;
        // Base 0 accepts decimal, octal and hex, so "1031" and "0x0407" name the same language.
        const unsigned long id = std::strtoul(v, &end, 0);
        // The whole text must be a number from 1 to 0xffff; otherwise the default below, US
        // English, applies.
        if (end && *end == 0 && id > 0 && id <= 0xffff) return static_cast<LANGID>(id);
    }
    return 0x0409;
}
