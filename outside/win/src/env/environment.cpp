// The process environment seen through Windows rules. The POSIX environment is the only table, so nothing
// can drift apart: lookups scan it comparing names without regard to case.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "../file/internal.h"
#include "win/env.h"
#include "win/text.h"

extern char** environ;

namespace win::detail {

// Guards environ for the code here. It is not recursive: the ...Locked helpers expect it to be
// held already, and code holding it must not call envGet or envBlock.
std::mutex& envMutex()
{
    // Never deleted, so static destructors can still use the environment.
    static std::mutex* m = new std::mutex;
    return *m;
}

namespace {

// Spellings of every variable whose name equals name without regard to case, in environment order.
std::vector<std::string> spellingsLocked(std::string_view name)
{
    // The names are copied because the caller goes on to unsetenv them, which changes the very
    // table this loop walks.
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // An entry without '=' or with an empty name is no variable that can be looked up.
        if (!eq || eq == *e) continue;
        std::string_view n(*e, static_cast<size_t>(eq - *e));
        if (equalCaselessUtf8(n, name)) out.emplace_back(n);
    }
    return out;
}

// With several spellings in the table the first one wins, the same one setEnv keeps.
std::optional<std::string> getLocked(std::string_view name)
{
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq || eq == *e) continue;
        if (equalCaselessUtf8(std::string_view(*e, static_cast<size_t>(eq - *e)), name)) return std::string(eq + 1);
    }
    return std::nullopt;
}

// An '=' would move the border between name and value, and a NUL would cut the name short in the C
// calls.
bool validName(std::u16string_view name)
{
    return !name.empty() && name.find(u'=') == std::u16string_view::npos && name.find(u'\0') == std::u16string_view::npos;
}

}  // namespace

std::optional<std::string> envGet(std::string_view name)
{
    std::lock_guard lock(envMutex());
    return getLocked(name);
}

// A snapshot of the raw "name=value" entries, including those the lookups skip.
std::vector<std::string> envBlock()
{
    std::lock_guard lock(envMutex());
    std::vector<std::string> out;
    for (char** e = environ; e && *e; ++e) out.emplace_back(*e);
    return out;
}

}  // namespace win::detail

namespace win {

// Empty for an invalid name as well as for a missing variable; a variable set to nothing gives an
// empty string instead.
std::optional<std::u16string> getEnv(std::u16string_view name)
{
    if (!detail::validName(name)) return std::nullopt;
    auto v = detail::envGet(utf16ToUtf8(name));
    if (!v) return std::nullopt;
    return utf8ToUtf16(*v);
}

// No value removes the variable in all its spellings, and removing one that is absent succeeds.
// With Path=a and PATH=b in that order, setting "path" to c leaves only Path=c.
bool setEnv(std::u16string_view name, std::optional<std::u16string_view> value)
{
    if (!detail::validName(name)) return false;
    std::string n = utf16ToUtf8(name);
    std::lock_guard lock(detail::envMutex());
    auto spellings = detail::spellingsLocked(n);
    if (!value) {
        for (auto& s : spellings) unsetenv(s.c_str());
        return true;
    }
    // Cuts the value at its first NUL, as setenv takes a C string. Without one, find gives npos
    // and the minimum is the whole length.
    std::u16string_view val = value->substr(0, std::min(value->size(), value->find(u'\0')));
    // Keep the first spelling; drop any other case variant so that there is one variable of the name.
    std::string keep = spellings.empty() ? n : spellings.front();
    // An entry spelled exactly like the kept one is skipped, since unsetenv goes by name and would
    // remove the kept variable too.
    for (size_t i = 1; i < spellings.size(); ++i)
        if (spellings[i] != keep) unsetenv(spellings[i].c_str());
    return setenv(keep.c_str(), utf16ToUtf8(val).c_str(), 1) == 0;
}

// One pass from left to right; inserted values are not expanded again. With X=1 and no Y,
// "%X%-%Y%-50%" becomes "1-%Y%-50%".
std::u16string expandEnv(std::u16string_view text)
{
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (c != u'%') {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t close = text.find(u'%', i + 1);
        // A '%' with no partner is ordinary text, and so is everything after it.
        if (close == std::u16string_view::npos) {
            out.append(text.substr(i));
            break;
        }
        std::u16string_view name = text.substr(i + 1, close - i - 1);
        auto v = name.empty() ? std::nullopt : getEnv(name);
        if (v) {
            out += *v;
            i = close + 1;
        } else if (name.empty()) {
            out.push_back(u'%');  // "%%": the second one may open a name
            i = close;
        } else {
            // An unknown name stays as written, with both percent signs.
            out.append(text.substr(i, close - i + 1));
            i = close + 1;
        }
    }
    return out;
}

}  // namespace win

extern "C" {

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size)
{
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto v = win::getEnv(std::u16string_view(name, win::detail::length16(name)));
    if (!v) {
        SetLastError(ERROR_ENVVAR_NOT_FOUND);
        return 0;
    }
    // An empty value also returns 0 when the buffer has room, so the cleared error code is what
    // tells it from a missing variable.
    SetLastError(ERROR_SUCCESS);
    return win::detail::copyOut(*v, buffer, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value)
{
    if (!name) return win::detail::fail(ERROR_INVALID_PARAMETER);
    std::optional<std::u16string_view> v;
    if (value) v = std::u16string_view(value, win::detail::length16(value));
    if (!win::setEnv(std::u16string_view(name, win::detail::length16(name)), v))
        return win::detail::fail(ERROR_INVALID_PARAMETER);
    return TRUE;
}

// Returns the length needed, terminator included, whether or not the text was copied. If it does
// not fit, the destination is left untouched.
DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size)
{
    if (!source) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string r = win::expandEnv(std::u16string_view(source, win::detail::length16(source)));
    DWORD need = static_cast<DWORD>(r.size() + 1);
    if (destination && size >= need) {
        std::copy(r.begin(), r.end(), destination);
        destination[r.size()] = u'\0';
    } else {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
    }
    return need;
}

// The returned pointer belongs to the cache. It stays valid until a later call for the same name
// finds the value changed or the variable gone; setting the variable does not by itself touch it.
char16_t* _wgetenv(const char16_t* name)
{
    if (!name) return nullptr;
    std::u16string_view n(name, win::detail::length16(name));
    auto v = win::getEnv(n);
    static auto* m = new std::mutex;
    static auto* cache = new std::map<std::u16string, std::unique_ptr<std::u16string>>;
    // Taken after getEnv has released the environment mutex, so the two are never held together.
    std::lock_guard lock(*m);
    // The folded key makes "Path" and "PATH" share one slot.
    std::u16string key = win::detail::foldCase(n);
    if (!v) {
        cache->erase(key);
        return nullptr;
    }
    auto& slot = (*cache)[key];
    // An unchanged value keeps its string, so pointers handed out earlier survive repeated reads.
    if (!slot || *slot != *v) slot = std::make_unique<std::u16string>(*v);
    return slot->data();
}

// Splits at the first '=': "A=b=c" sets A to "b=c", and "A=" removes A.
int _wputenv(const char16_t* assignment)
{
    if (!assignment) return -1;
    std::u16string_view a(assignment, win::detail::length16(assignment));
    size_t eq = a.find(u'=');
    if (eq == std::u16string_view::npos || eq == 0) return -1;
    std::u16string_view value = a.substr(eq + 1);
    std::optional<std::u16string_view> v;
    if (!value.empty()) v = value;
    return win::setEnv(a.substr(0, eq), v) ? 0 : -1;
}

UINT GetWindowsDirectoryW(LPWSTR buffer, UINT size) {
    // Trailing slashes go, but three characters stay so that a root such as "C:\" keeps its slash.
    std::u16string folder = win::getEnv(u"windir").value_or(u"C:\\Windows");
    while (folder.size() > 3 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
    const UINT n = static_cast<UINT>(folder.size());
    // "C:\Windows" has 10 characters: a size of 10 returns 11 and writes nothing, a size of 11
    // copies it and returns 10.
    if (!buffer || size <= n) return n + 1;
    folder.copy(buffer, n);
    buffer[n] = 0;
    return n;
}

// Stores the mode and returns the previous one, 0 on the first call.
UINT SetErrorMode(UINT mode) {
    static std::atomic<UINT> current{0};
    return current.exchange(mode);
}

}  // extern "C"
