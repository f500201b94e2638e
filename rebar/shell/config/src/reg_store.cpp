// A store over one open registry key.
#include <cstring>
#include <limits>

#include "config/ini_store.h"
#include "store_util.h"
#include "win/registry.h"
#include "win/text.h"

using namespace ini_detail;

reg_store::~reg_store() { reg_store::close(); }

bool reg_store::open(HKEY root, const char16_t* subkey, bool create, uint32_t view)
{
    reg_store::close();
    HKEY key = nullptr;
    LONG rc;
    if (create) {
        DWORD disposition = 0;
        rc = RegCreateKeyExW(root, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS | view, nullptr,
                             &key, &disposition);
    } else {
        rc = RegOpenKeyExW(root, subkey, 0, KEY_READ | view, &key);
    }
    if (rc == ERROR_SUCCESS) m_key = key;
    return m_key != nullptr;
}

void reg_store::close()
{
    if (m_key) RegCloseKey(m_key);
    m_key = nullptr;
}

bool reg_store::query(const char16_t* key, void** data, uint32_t* size, DWORD* type)
{
    if (!m_key || !key) return false;
    // Two zero bytes always follow the data, so a text stored without its terminator still ends inside it.
    DWORD capacity = 1024;
    auto* buf = static_cast<uint8_t*>(std::malloc(capacity + 2));
    if (!buf) return false;
    DWORD got = capacity;
    LONG rc = RegQueryValueExW(m_key, key, nullptr, type, buf, &got);
    if (rc == ERROR_MORE_DATA) {
        std::free(buf);
        if (got > std::numeric_limits<DWORD>::max() - 2) return false;
        capacity = got;
        buf = static_cast<uint8_t*>(std::malloc(capacity + 2));
        if (!buf) return false;
        got = capacity;
        rc = RegQueryValueExW(m_key, key, nullptr, type, buf, &got);
    }
    if (rc != ERROR_SUCCESS || got > capacity) {
        std::free(buf);
        return false;
    }
    buf[got] = 0;
    buf[got + 1] = 0;
    *data = buf;
    *size = got;
    return true;
}

bool reg_store::get_string(const char16_t* key, char16_t** text, const char16_t* /*marker*/)
{
    if (!text) return false;
    *text = nullptr;
    void* data = nullptr;
    uint32_t size = 0;
    DWORD type = REG_NONE;
    if (!query(key, &data, &size, &type)) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
        std::free(data);
        return false;
    }
    // Copy up to the first zero (or all units), so an odd or unterminated value still gives a whole text.
    auto* units = static_cast<const char16_t*>(data);
    size_t n = win::lengthBounded(units, size / 2);
    *text = copy_text(units, n);
    std::free(data);
    return *text != nullptr;
}

bool reg_store::set_string(const char16_t* key, const char16_t* text)
{
    if (!m_key || !key || !text) return false;
    size_t n = win::length(text);
    if (n >= std::numeric_limits<DWORD>::max() / 2) return false;
    return RegSetValueExW(m_key, key, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                          static_cast<DWORD>((n + 1) * 2)) == ERROR_SUCCESS;
}

bool reg_store::get_binary(const char16_t* key, void** data, uint32_t* size)
{
    if (!data || !size) return false;
    *data = nullptr;
    *size = 0;
    void* block = nullptr;
    uint32_t n = 0;
    DWORD type = REG_NONE;
    if (!query(key, &block, &n, &type)) return false;
    if (type != REG_BINARY) {
        std::free(block);
        return false;
    }
    *data = block;
    *size = n;
    return true;
}

bool reg_store::set_binary(const char16_t* key, const void* data, uint32_t size)
{
    if (!m_key || !key || (size && !data)) return false;
    return RegSetValueExW(m_key, key, 0, REG_BINARY, static_cast<const BYTE*>(data), size) == ERROR_SUCCESS;
}

bool reg_store::get_int(const char16_t* key, int32_t* value)
{
    if (!m_key || !key || !value) return false;
    if (!m_textMode) {
        // Any value of at most 4 bytes, typically REG_DWORD.
        uint8_t bytes[4] = {};
        DWORD got = sizeof bytes;
        DWORD type = REG_NONE;
        if (RegQueryValueExW(m_key, key, nullptr, &type, bytes, &got) == ERROR_SUCCESS && got <= 4) {
            int32_t v = 0;
            std::memcpy(&v, bytes, 4);
            *value = v;
            return true;
        }
    }
    return ini_store::get_int(key, value);
}

bool reg_store::set_int(const char16_t* key, int32_t value)
{
    if (m_textMode) return ini_store::set_int(key, value);
    if (!m_key || !key) return false;
    return RegSetValueExW(m_key, key, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
           ERROR_SUCCESS;
}
