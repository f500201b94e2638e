// INI stores over the platform's profile-string calls.
#include <cstring>
#include <string>
#include <vector>

#include "config/ini_store.h"
#include "store_util.h"
#include "win/profile.h"
#include "win/text.h"

using namespace ini_detail;

namespace {

// Longest value read back: far beyond any setting, it only bounds the growing retry.
constexpr DWORD kMaxTextBuffer = 1u << 24;

bool complete(const char16_t* file, const char16_t* section) { return file && section; }

int hex_value(char16_t c, bool lowerToo)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (lowerToo && c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Reads the value with `fallback` for a missing key; the whole value however long it is.
bool read_raw(const char16_t* file, const char16_t* section, const char16_t* key, const char16_t* fallback,
              std::u16string& out)
{
    if (!complete(file, section) || !key) return false;
    for (DWORD size = 1024; size <= kMaxTextBuffer; size *= 2) {
        std::vector<char16_t> buf(size);
        DWORD n = GetPrivateProfileStringW(section, key, fallback, buf.data(), size, file);
        if (n < size - 1) {
            out.assign(buf.data(), n);
            return true;
        }
    }
    return false;
}

}  // namespace

// ---- prf_store

prf_store::~prf_store() { prf_store::close(); }

bool prf_store::open(const char16_t* file, const char16_t* section)
{
    prf_store::close();
    if (!file || !section) return false;
    m_file = copy_text(file, win::length(file));
    m_section = copy_text(section, win::length(section));
    if (!m_file || !m_section) {
        prf_store::close();
        return false;
    }
    return true;
}

bool prf_store::has_section() const
{
    if (!is_open()) return false;
    std::vector<char16_t> buf(32768);
    return GetPrivateProfileSectionW(m_section, buf.data(), static_cast<DWORD>(buf.size()), m_file) > 0;
}

void prf_store::close()
{
    std::free(m_file);
    std::free(m_section);
    m_file = nullptr;
    m_section = nullptr;
}

bool prf_store::read_text(const char16_t* file, const char16_t* section, const char16_t* key,
                          const char16_t* fallback, char16_t** text)
{
    std::u16string value;
    if (!read_raw(file, section, key, fallback, value)) return false;
    if (value == kIniEmptyMarker) return false;
    *text = copy_text(value);
    return *text != nullptr;
}

bool prf_store::read_binary(const char16_t* file, const char16_t* section, const char16_t* key, void** data,
                            uint32_t* size)
{
    if (!complete(file, section) || !key) return false;
    // The count: exactly 8 upper-case hexadecimal digits.
    char16_t head[9] = {};
    if (GetPrivateProfileStringW(section, key, u"", head, 9, file) != 8) return false;
    uint32_t n = 0;
    for (int i = 0; i < 8; ++i) {
        int v = hex_value(head[i], false);
        if (v < 0) return false;
        n = n * 16 + static_cast<uint32_t>(v);
    }
    if (n > kIniMaxBinary) return false;
    const DWORD want = 2 * n + 8;
    std::vector<char16_t> buf(want + 2);
    if (GetPrivateProfileStringW(section, key, u"", buf.data(), want + 2, file) != want) return false;
    // Never a null block on success, so an empty block differs from a failed read.
    auto* out = static_cast<uint8_t*>(std::malloc(n ? n : 1));
    if (!out) return false;
    for (uint32_t i = 0; i < n; ++i) {
        int hi = hex_value(buf[8 + 2 * i], true);
        int lo = hex_value(buf[9 + 2 * i], true);
        if (hi < 0 || lo < 0) {
            std::free(out);
            return false;
        }
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    *data = out;
    *size = n;
    return true;
}

bool prf_store::write_binary(const char16_t* file, const char16_t* section, const char16_t* key,
                             const void* data, uint32_t size)
{
    if (!complete(file, section) || !key || (size && !data)) return false;
    // A longer block would be written but could never be read back.
    if (size > kIniMaxBinary) return false;
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    text.reserve(8 + 2 * size);
    for (int shift = 28; shift >= 0; shift -= 4) text += digits[(size >> shift) & 0xF];
    auto* bytes = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0xF];
    }
    return WritePrivateProfileStringW(section, key, text.c_str(), file) != 0;
}

bool prf_store::get_string(const char16_t* key, char16_t** text, const char16_t* /*marker*/)
{
    if (!text) return false;
    *text = nullptr;
    return read_text(m_file, m_section, key, kIniEmptyMarker, text);
}

bool prf_store::set_string(const char16_t* key, const char16_t* text)
{
    if (!is_open() || !key || !text) return false;
    return WritePrivateProfileStringW(m_section, key, text, m_file) != 0;
}

bool prf_store::get_binary(const char16_t* key, void** data, uint32_t* size)
{
    if (!data || !size) return false;
    *data = nullptr;
    *size = 0;
    return read_binary(m_file, m_section, key, data, size);
}

bool prf_store::set_binary(const char16_t* key, const void* data, uint32_t size)
{
    return write_binary(m_file, m_section, key, data, size);
}

bool prf_store::get_binary_into(const char16_t* key, void** buffer, uint32_t* size)
{
    if (!buffer || !*buffer || !size || *size == 0) return false;
    void* block = nullptr;
    uint32_t stored = 0;
    if (!get_binary(key, &block, &stored)) return false;
    bool fits = stored <= *size;
    if (fits && stored) std::memcpy(*buffer, block, stored);
    release(block);
    *size = stored;
    return fits;
}

// ---- def_store

def_store::def_store(const char16_t* primaryFile, const char16_t* primarySection, const char16_t* secondaryFile,
                     const char16_t* secondarySection)
{
    auto dup = [](const char16_t* t) { return t ? copy_text(t, win::length(t)) : nullptr; };
    m_primaryFile = dup(primaryFile);
    m_primarySection = dup(primarySection);
    m_secondaryFile = dup(secondaryFile);
    m_secondarySection = dup(secondarySection);
}

def_store::~def_store() { def_store::close(); }

void def_store::close()
{
    for (char16_t** p : {&m_primaryFile, &m_primarySection, &m_secondaryFile, &m_secondarySection}) {
        std::free(*p);
        *p = nullptr;
    }
    prf_store::close();
}

bool def_store::get_string(const char16_t* key, char16_t** text, const char16_t* marker)
{
    if (!text) return false;
    *text = nullptr;
    const char16_t* fallback = marker ? marker : kIniEmptyMarker;
    if (read_text(m_primaryFile, m_primarySection, key, fallback, text)) return true;
    return read_text(m_secondaryFile, m_secondarySection, key, fallback, text);
}

bool def_store::set_string(const char16_t* key, const char16_t* text)
{
    if (!key || !text) return false;
    // Without a full primary pair the value goes where get_string reads it next: the secondary pair.
    if (complete(m_primaryFile, m_primarySection))
        return WritePrivateProfileStringW(m_primarySection, key, text, m_primaryFile) != 0;
    if (complete(m_secondaryFile, m_secondarySection))
        return WritePrivateProfileStringW(m_secondarySection, key, text, m_secondaryFile) != 0;
    return false;
}

bool def_store::get_binary(const char16_t* key, void** data, uint32_t* size)
{
    if (!data || !size) return false;
    *data = nullptr;
    *size = 0;
    if (read_binary(m_primaryFile, m_primarySection, key, data, size)) return true;
    return read_binary(m_file, m_section, key, data, size);
}

bool def_store::set_binary(const char16_t* key, const void* data, uint32_t size)
{
    if (write_binary(m_primaryFile, m_primarySection, key, data, size)) return true;
    return write_binary(m_file, m_section, key, data, size);
}

bool def_store::get_binary_into(const char16_t* key, void** buffer, uint32_t* size)
{
    return prf_store::get_binary_into(key, buffer, size);
}
