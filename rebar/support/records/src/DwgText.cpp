#include "DwgText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "DbFiler.h"
#include "DbResultCodes.h"
#include "OdError.h"
#include "win/text.h"

namespace {

// Hexadecimal value of each byte, -1 for a byte that is no hexadecimal digit.
struct HexTable {
    int8_t value[256];
    constexpr HexTable() : value()
    {
        for (int i = 0; i < 256; ++i) value[i] = -1;
        for (int i = 0; i < 10; ++i) value['0' + i] = int8_t(i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = int8_t(10 + i);
            value['A' + i] = int8_t(10 + i);
        }
    }
};
constexpr HexTable kHex;

int hexDigit(char c) { return kHex.value[static_cast<unsigned char>(c)]; }

constexpr int kEscapeBytes = 7;  // "\U+" and four digits

// A new zero-terminated copy of the wide conversion of `bytes`, or null when it cannot be converted.
char16_t* wideCopy(const char* bytes, size_t len)
{
    if (len > size_t(std::numeric_limits<int32_t>::max()))
        return nullptr;
    int32_t wide = 0;
    if (len) {
        wide = MultiByteToWideChar(CP_ACP, 0, bytes, int32_t(len), nullptr, 0);
        if (wide <= 0)
            return nullptr;
    }
    auto* out = static_cast<char16_t*>(std::malloc((size_t(wide) + 1) * sizeof(char16_t)));
    if (!out)
        return nullptr;
    if (len && MultiByteToWideChar(CP_ACP, 0, bytes, int32_t(len), out, wide) != wide) {
        std::free(out);
        return nullptr;
    }
    out[wide] = 0;
    return out;
}

// The ANSI bytes of a text, without terminator; sized by the conversion itself, so every code page fits.
std::string toAnsi(const char16_t* text)
{
    const std::u16string_view view(text);
    if (view.empty())
        return {};
    const int32_t needed = WideCharToMultiByte(CP_ACP, 0, view.data(), int32_t(view.size()), nullptr, 0,
                                               nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string out(size_t(needed), '\0');
    if (WideCharToMultiByte(CP_ACP, 0, view.data(), int32_t(view.size()), out.data(), needed, nullptr,
                            nullptr) != needed)
        return {};
    out.resize(std::strlen(out.c_str()));  // a character that became a zero byte ends the text
    return out;
}

// Escaped ANSI bytes of the first `chars` units of text (the terminator included when counted).
std::string toAnsiEscaped(const char16_t* text, size_t chars)
{
    std::string out(chars * kEscapeBytes + 1, '\0');
    WideToNarrowEscaped(out.data(), text, int32_t(chars), GetACP());
    return out;
}

// What is left of the stream, or the most there could be when the filer cannot tell.
uint64_t bytesLeft(OdDbDwgFiler* filer)
{
    try {
        const OdUInt64 pos = filer->tell();
        filer->seek(0, OdDb::kSeekFromEnd);
        const OdUInt64 end = filer->tell();
        filer->seek(OdInt64(pos), OdDb::kSeekFromStart);
        return end >= pos ? end - pos : 0;
    } catch (...) {
        return std::numeric_limits<uint64_t>::max();
    }
}

OdResult refuse(OdDbDwgFiler* filer)
{
    filer->setFilerStatus(eInvalidInput);
    return eInvalidInput;
}

// Runs a filer operation, turning the kit's exceptions into the result they carry.
template <class F>
OdResult guarded(OdDbDwgFiler* filer, F&& f)
{
    if (!filer)
        return eNullObjectPointer;
    try {
        return f();
    } catch (const OdError& e) {
        return e.code();
    } catch (const std::bad_alloc&) {
        return eOutOfMemory;
    }
}

// The counted forms: Int32 n then n bytes; the text ends at its first zero byte or at the count.
OdResult readCounted(OdDbDwgFiler* filer, char16_t** text, bool escaped)
{
    return guarded(filer, [&]() -> OdResult {
        const OdInt32 n = filer->rdInt32();
        if (n == 0)
            return eOk;
        if (n < 0 || uint64_t(n) > bytesLeft(filer))
            return refuse(filer);
        std::string bytes(size_t(n) + 1, '\0');
        filer->rdBytes(bytes.data(), OdUInt32(n));
        const size_t len = std::strlen(bytes.c_str());  // <= n: bytes[n] is zero
        if (!text)
            return eOk;
        if (!escaped) {
            *text = wideCopy(bytes.data(), len);
            return eOk;
        }
        // The escaped form converts its zero byte too; room for one more character keeps it terminated.
        std::u16string wide(len + 2, u'\0');
        NarrowToWideEscaped(wide.data(), bytes.data(), int32_t(len + 1), GetACP());
        *text = win::duplicate(wide.c_str());
        return eOk;
    });
}

// The short and zero-terminated forms: single bytes up to a zero byte, never past the stream.
OdResult readToZero(OdDbDwgFiler* filer, char16_t** text)
{
    std::string bytes;
    for (;;) {
        char c = 0;
        filer->rdBytes(&c, 1);
        if (c == 0)
            break;
        bytes.push_back(c);
    }
    if (text)
        *text = wideCopy(bytes.data(), bytes.size());
    return eOk;
}

}  // namespace

// ---- escapes

const char* FindTextEscape(const char* text, int32_t left)
{
    if (!text || left < kEscapeBytes)
        return nullptr;
    for (int32_t i = 0; i + 2 < left && text[i]; ++i) {
        if (text[i] != '\\' || text[i + 1] != 'U' || text[i + 2] != '+')
            continue;
        if (i + kEscapeBytes > left)
            return nullptr;
        for (int k = 3; k < kEscapeBytes; ++k)
            if (hexDigit(text[i + k]) < 0)
                return nullptr;
        return text + i;
    }
    return nullptr;
}

char* WideToNarrowEscaped(char* dest, const char16_t* source, int32_t sourceChars, UINT codePage)
{
    if (!dest || !source)
        return nullptr;
    dest[0] = 0;
    char* out = dest;
    for (int32_t i = 0; i < sourceChars; ++i) {
        char bytes[8];
        BOOL usedDefault = FALSE;
        const int32_t k = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, source + i, 1, bytes,
                                              int32_t(sizeof bytes), nullptr, &usedDefault);
        if (k > 0 && !usedDefault) {
            std::memcpy(out, bytes, size_t(k));
            out += k;
        } else {
            char escape[kEscapeBytes + 1];
            std::snprintf(escape, sizeof escape, "\\U+%04x", unsigned(source[i]));
            std::memcpy(out, escape, kEscapeBytes);
            out += kEscapeBytes;
        }
    }
    return dest;
}

char16_t* NarrowToWideEscaped(char16_t* dest, const char* source, int32_t sourceBytes, UINT codePage)
{
    if (!dest || !source)
        return nullptr;
    dest[0] = 0;
    if (sourceBytes <= 0)
        return dest;
    const int32_t capacity = sourceBytes;  // one character per source byte
    int32_t out = 0;
    const char* p = source;
    int32_t left = sourceBytes;

    // Plain bytes with the code page; what it cannot convert becomes one '?' per byte (a zero byte stays
    // zero, so a counted terminator still ends the text).
    auto plain = [&](const char* bytes, int32_t count) {
        const int32_t k = MultiByteToWideChar(codePage, 0, bytes, count, dest + out, capacity - out);
        if (k > 0) {
            out += k;
            return;
        }
        for (int32_t i = 0; i < count; ++i)
            dest[out++] = bytes[i] ? u'?' : u'\0';
    };

    while (const char* escape = FindTextEscape(p, left)) {
        const int32_t before = int32_t(escape - p);
        if (before > 0)
            plain(p, before);
        int32_t value = 0;
        for (int k = 3; k < kEscapeBytes; ++k)
            value = value * 16 + hexDigit(escape[k]);
        dest[out++] = char16_t(value);
        p = escape + kEscapeBytes;
        left -= before + kEscapeBytes;
    }
    if (left > 0)
        plain(p, left);
    if (out < capacity)
        dest[out] = 0;
    return dest;
}

void FreeDwgText(char16_t* text)
{
    std::free(text);
}

// ---- writers

OdResult WriteDwgText(OdDbDwgFiler* filer, const char16_t* text)
{
    return guarded(filer, [&]() -> OdResult {
        if (!text) {
            filer->wrInt32(0);
            return eOk;
        }
        const std::string bytes = toAnsi(text);
        filer->wrInt32(OdInt32(bytes.size() + 1));
        filer->wrBytes(bytes.c_str(), OdUInt32(bytes.size() + 1));
        return eOk;
    });
}

OdResult WriteDwgTextEscaped(OdDbDwgFiler* filer, const char16_t* text)
{
    return guarded(filer, [&]() -> OdResult {
        if (!text) {
            filer->wrInt32(0);
            return eOk;
        }
        const std::string bytes = toAnsiEscaped(text, win::length(text) + 1);
        const size_t n = std::strlen(bytes.c_str()) + 1;
        filer->wrInt32(OdInt32(n));
        filer->wrBytes(bytes.c_str(), OdUInt32(n));
        return eOk;
    });
}

OdResult WriteDwgTextShort(OdDbDwgFiler* filer, const char16_t* text)
{
    return guarded(filer, [&]() -> OdResult {
        std::string bytes = text ? toAnsi(text) : std::string();
        // The Int16 count cannot say more: a longer text is cut rather than leave the stream malformed.
        const size_t most = size_t(std::numeric_limits<OdInt16>::max()) - 1;
        const bool cut = bytes.size() > most;
        if (cut)
            bytes.resize(most);
        filer->wrInt16(OdInt16(bytes.size() + 1));
        // Byte by byte, as the reader takes them.
        for (size_t i = 0; i <= bytes.size(); ++i)
            filer->wrBytes(bytes.c_str() + i, 1);
        return cut ? eInvalidInput : eOk;
    });
}

OdResult WriteDwgTextFixed(OdDbDwgFiler* filer, const char16_t* text, uint32_t len)
{
    return guarded(filer, [&]() -> OdResult {
        if (len == 0)
            return eOk;
        std::string field(len, '\0');
        if (text) {
            const std::string bytes = toAnsi(text);
            std::memcpy(field.data(), bytes.data(), std::min<size_t>(len, bytes.size()));
        }
        filer->wrBytes(field.data(), len);
        return eOk;
    });
}

OdResult WriteDwgTextFixedEscaped(OdDbDwgFiler* filer, const char16_t* text, uint32_t len)
{
    return guarded(filer, [&]() -> OdResult {
        if (len == 0)
            return eOk;
        std::string field(len, '\0');
        if (text) {
            const size_t n = std::min<size_t>(len, win::length(text) + 1);
            const std::string bytes = toAnsiEscaped(text, n);
            std::memcpy(field.data(), bytes.data(), std::min<size_t>(len, bytes.size()));
            field[len - 1] = '\0';
        }
        filer->wrBytes(field.data(), len);
        return eOk;
    });
}

// ---- readers

OdResult ReadDwgText(OdDbDwgFiler* filer, char16_t** text)
{
    return readCounted(filer, text, false);
}

OdResult ReadDwgTextEscaped(OdDbDwgFiler* filer, char16_t** text)
{
    return readCounted(filer, text, true);
}

OdResult ReadDwgTextShort(OdDbDwgFiler* filer, char16_t** text)
{
    return guarded(filer, [&]() -> OdResult {
        filer->rdInt16();  // the bytes run to their zero byte whatever the count says
        return readToZero(filer, text);
    });
}

OdResult ReadDwgTextZ(OdDbDwgFiler* filer, char16_t** text)
{
    return guarded(filer, [&]() -> OdResult { return readToZero(filer, text); });
}

OdResult ReadDwgTextFixed(OdDbDwgFiler* filer, char16_t* dest, uint32_t len)
{
    return guarded(filer, [&]() -> OdResult {
        if (len == 0)
            return eOk;
        std::string field(size_t(len) + 1, '\0');
        filer->rdBytes(field.data(), len);
        if (!dest)
            return eOk;
        const size_t textLen = std::strlen(field.c_str());  // the whole field when it holds no zero
        std::u16string wide;
        if (textLen) {
            wide.assign(size_t(len) + 1, u'\0');
            const int32_t k = MultiByteToWideChar(CP_ACP, 0, field.data(), int32_t(textLen), wide.data(),
                                                  int32_t(len) + 1);
            wide.resize(k > 0 ? size_t(k) : 0);  // an unconvertible field reads as the empty text
        }
        const size_t copy = std::min<size_t>(len, wide.size());
        std::memcpy(dest, wide.data(), copy * sizeof(char16_t));
        std::fill(dest + copy, dest + len, u'\0');
        return eOk;
    });
}

OdResult ReadDwgTextFixedEscaped(OdDbDwgFiler* filer, char16_t* dest, uint32_t len)
{
    return guarded(filer, [&]() -> OdResult {
        if (len == 0)
            return eOk;
        std::string field(size_t(len) + 1, '\0');
        filer->rdBytes(field.data(), len);
        if (!dest)
            return eOk;
        const size_t textLen = std::strlen(field.c_str());
        const size_t n = textLen < len ? textLen + 1 : len;
        std::u16string wide(size_t(len) + 1, u'\0');
        NarrowToWideEscaped(wide.data(), field.data(), int32_t(n), GetACP());
        const size_t copy = std::min<size_t>(len, std::char_traits<char16_t>::length(wide.c_str()));
        std::memcpy(dest, wide.data(), copy * sizeof(char16_t));
        std::fill(dest + copy, dest + len, u'\0');
        dest[len - 1] = 0;
        return eOk;
    });
}
