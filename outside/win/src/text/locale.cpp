// Locale names by language id, from ICU's locale data.
#include "win/locale.h"

#include <unicode/uloc.h>

#include <cstring>
#include <string>

namespace {

bool localeOf(LCID id, char* name, int32_t capacity)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = uloc_getLocaleForLCID(id & 0xFFFF, name, capacity, &status);
    return U_SUCCESS(status) && n > 0 && n < capacity;
}

}  // namespace

extern "C" int GetLocaleInfoW(LCID locale, DWORD type, LPWSTR buffer, int size)
{
    char name[ULOC_FULLNAME_CAPACITY] = {};
    if (size < 0 || (size > 0 && !buffer) || !localeOf(locale, name, sizeof(name))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string text;
    UErrorCode status = U_ZERO_ERROR;
    UChar out[128] = {};
    int32_t n = 0;
    switch (type & 0xFFFF) {
    case LOCALE_SNATIVELANGNAME:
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
    if (U_FAILURE(status) || n <= 0 || n >= 128) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    text.assign(reinterpret_cast<const char16_t*>(out), static_cast<size_t>(n));
    // A name that ICU only knows by its code is no name.
    if ((type & 0xFFFF) != LOCALE_SISO639LANGNAME && text.size() <= 3) {
        char lang[ULOC_LANG_CAPACITY] = {};
        UErrorCode s2 = U_ZERO_ERROR;
        uloc_getLanguage(name, lang, sizeof(lang), &s2);
        std::u16string code(lang, lang + std::strlen(lang));
        if (text == code) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(buffer, text.c_str(), sizeof(char16_t) * static_cast<size_t>(needed));
    return needed;
}
