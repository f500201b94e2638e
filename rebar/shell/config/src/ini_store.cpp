// The typed operations every store shares, built on its four primitives.
#include "config/ini_store.h"

#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "store_util.h"
#include "win/text.h"

namespace ini_detail {

bool parse_int_whole(const char16_t* text, int32_t* value)
{
    if (!text) return false;
    if (!*text) {
        *value = 0;
        return true;
    }
    const char16_t* end = nullptr;
    errno = 0;
    int32_t v = win::parseLong(text, &end, 10);
    if (end == text || *end != 0 || errno == ERANGE) return false;
    *value = v;
    return true;
}

bool parse_double_whole(const char16_t* text, double* value)
{
    if (!text) return false;
    if (!*text) {
        *value = 0.0;
        return true;
    }
    const char16_t* end = nullptr;
    double v = win::parseDouble(text, &end);
    if (end == text || *end != 0) return false;
    *value = v;
    return true;
}

}  // namespace ini_detail

using namespace ini_detail;

namespace {

template <typename T>
bool parse_one(const char16_t* text, const char16_t** end, T* value)
{
    errno = 0;
    if constexpr (std::is_same_v<T, int32_t>) {
        *value = win::parseLong(text, end, 10);
        return errno != ERANGE;
    } else {
        *value = win::parseDouble(text, end);
        return true;
    }
}

// "a;b;c": after each number comes ';' (go on) or the end; an empty field is 0, a trailing ';' adds nothing.
template <typename T>
bool parse_list(const char16_t* text, std::vector<T>& out)
{
    const char16_t* p = text;
    while (*p) {
        const char16_t* end = p;
        T v{};
        if (*p != u';') {
            if (!parse_one(p, &end, &v)) return false;
        }
        if (*end == u';') {
            out.push_back(v);
            p = end + 1;
        } else if (*end == 0) {
            out.push_back(v);
            p = end;
        } else {
            return false;
        }
    }
    return true;
}

template <typename T>
bool get_array(ini_store& store, const char16_t* key, T** values, uint32_t* count)
{
    *values = nullptr;
    *count = 0;
    void* block = nullptr;
    uint32_t size = 0;
    std::vector<T> parsed;
    if (store.get_binary(key, &block, &size) && size % sizeof(T) == 0) {
        parsed.resize(size / sizeof(T));
        if (size) std::memcpy(parsed.data(), block, size);
        ini_store::release(block);
    } else {
        ini_store::release(block);
        char16_t* text = nullptr;
        if (!store.get_string(key, &text, kIniEmptyMarker)) return false;
        bool ok = parse_list(text, parsed);
        ini_store::release(text);
        if (!ok) return false;
    }
    // Never a null array on success, so callers can tell an empty array from a failed read.
    auto* out = static_cast<T*>(std::malloc(parsed.empty() ? sizeof(T) : parsed.size() * sizeof(T)));
    if (!out) return false;
    if (!parsed.empty()) std::memcpy(out, parsed.data(), parsed.size() * sizeof(T));
    *values = out;
    *count = static_cast<uint32_t>(parsed.size());
    return true;
}

template <typename T>
bool set_array(ini_store& store, const char16_t* key, const T* values, uint32_t count)
{
    if (count && !values) return false;
    if (!store.text_mode()) {
        if (count > std::numeric_limits<uint32_t>::max() / sizeof(T)) return false;
        return store.set_binary(key, values, static_cast<uint32_t>(count * sizeof(T)));
    }
    // An empty array writes an empty text, which reads back as an empty array.
    std::u16string text;
    for (uint32_t i = 0; i < count; ++i) {
        if (i) text += u';';
        if constexpr (std::is_same_v<T, int32_t>)
            text += win::format(u"%i", values[i]);
        else
            text += win::format(u"%g", values[i]);
    }
    return store.set_string(key, text.c_str());
}

template <typename T>
bool get_scalar(ini_store& store, const char16_t* key, T* value)
{
    auto fromBinary = [&](bool* read) {
        void* block = nullptr;
        uint32_t size = 0;
        *read = store.get_binary(key, &block, &size);
        bool ok = *read && size == sizeof(T);
        if (ok) std::memcpy(value, block, sizeof(T));
        ini_store::release(block);
        return ok;
    };
    auto fromText = [&](bool* read) {
        char16_t* text = nullptr;
        *read = store.get_string(key, &text, kIniEmptyMarker);
        bool ok = false;
        if (*read) {
            if constexpr (std::is_same_v<T, int32_t>)
                ok = parse_int_whole(text, value);
            else
                ok = parse_double_whole(text, value);
        }
        ini_store::release(text);
        return ok;
    };
    bool read = false;
    if (store.text_mode()) {
        bool ok = fromText(&read);
        if (read) return ok;
        return fromBinary(&read);
    }
    if (fromBinary(&read)) return true;
    return fromText(&read);
}

}  // namespace

ini_store::~ini_store() = default;

void ini_store::release(void* block) { std::free(block); }

char16_t* ini_store::list_key(const char16_t* key)
{
    if (!key) return nullptr;
    std::u16string k(key);
    k += u"_UNICODE";
    return copy_text(k);
}

bool ini_store::get_int(const char16_t* key, int32_t* value)
{
    return value && get_scalar(*this, key, value);
}

bool ini_store::set_int(const char16_t* key, int32_t value)
{
    if (m_textMode) return set_string(key, win::format(u"%i", value).c_str());
    return set_binary(key, &value, sizeof value);
}

bool ini_store::get_int_array(const char16_t* key, int32_t** values, uint32_t* count)
{
    return values && count && get_array(*this, key, values, count);
}

bool ini_store::set_int_array(const char16_t* key, const int32_t* values, uint32_t count)
{
    return set_array(*this, key, values, count);
}

bool ini_store::get_double(const char16_t* key, double* value)
{
    return value && get_scalar(*this, key, value);
}

bool ini_store::set_double(const char16_t* key, double value)
{
    if (m_textMode) return set_string(key, win::format(u"%g", value).c_str());
    return set_binary(key, &value, sizeof value);
}

bool ini_store::get_double_array(const char16_t* key, double** values, uint32_t* count)
{
    return values && count && get_array(*this, key, values, count);
}

bool ini_store::set_double_array(const char16_t* key, const double* values, uint32_t count)
{
    return set_array(*this, key, values, count);
}

bool ini_store::get_string_list(const char16_t* key, char16_t*** texts, uint32_t* count)
{
    if (!texts || !count) return false;
    *texts = nullptr;
    *count = 0;
    char16_t* k = list_key(key);
    if (!k) return false;
    void* block = nullptr;
    uint32_t size = 0;
    bool ok = get_binary(k, &block, &size);
    release(k);
    if (!ok) return false;

    std::vector<char16_t> units(size / 2);
    if (!units.empty()) std::memcpy(units.data(), block, units.size() * 2);
    release(block);

    // Runs up to a zero or the end are the texts; a block ending in a zero yields no empty last text.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t start = 0; start < units.size();) {
        size_t end = start;
        while (end < units.size() && units[end] != 0) ++end;
        runs.emplace_back(start, end - start);
        start = end + 1;
    }
    size_t chars = 0;
    for (auto& r : runs) chars += r.second + 1;
    size_t table = (runs.size() + 1) * sizeof(char16_t*);
    auto* mem = static_cast<char*>(std::malloc(table + chars * sizeof(char16_t)));
    if (!mem) return false;
    auto** ptrs = reinterpret_cast<char16_t**>(mem);
    auto* out = reinterpret_cast<char16_t*>(mem + table);
    for (size_t i = 0; i < runs.size(); ++i) {
        ptrs[i] = out;
        if (runs[i].second) std::memcpy(out, units.data() + runs[i].first, runs[i].second * 2);
        out[runs[i].second] = 0;
        out += runs[i].second + 1;
    }
    ptrs[runs.size()] = nullptr;
    *texts = ptrs;
    *count = static_cast<uint32_t>(runs.size());
    return true;
}

bool ini_store::set_string_list(const char16_t* key, const char16_t* const* texts, uint32_t count)
{
    if (count == 0 || !texts) return false;
    std::u16string block;
    for (uint32_t i = 0; i < count; ++i) {
        if (!texts[i]) return false;
        size_t n = win::lengthBounded(texts[i], 32768);
        if (n > 32767) return false;  // cutting would store a different text than was given
        block.append(texts[i], n);
        block += char16_t(0);
    }
    if (block.size() * 2 > std::numeric_limits<uint32_t>::max()) return false;
    char16_t* k = list_key(key);
    if (!k) return false;
    bool ok = set_binary(k, block.data(), static_cast<uint32_t>(block.size() * 2));
    release(k);
    return ok;
}
