/*
 * Turns numeric error ids into displayable text and lets scene code borrow resources from another
 * module. A GLException loads its caption, layout and message from GLOBJECT.GLR during
 * construction, so text() and showMessage() work later without that file. GLResourceSupp holds a
 * module for its own lifetime, optionally makes it the current MFC resource module, and reports a
 * module it cannot get by throwing GLException. GetSharedFilePath gives the fallback location of
 * its file constructor.
 */
#include "GLException.h"

#include <algorithm>

#include "ui/afx.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

constexpr const char16_t* kResourceFile = u"GLOBJECT.GLR";

std::u16string stringOf(HMODULE module, UINT id) {
    char16_t buffer[501] = {};
    // The 501 units hold 500 characters and a terminator. LoadStringW returns 0 for a missing
    // string, which becomes an empty result.
    int n = LoadStringW(module, id, buffer, 501);
    return n > 0 ? std::u16string(buffer, n) : std::u16string();
}

std::u16string orEmpty(const char16_t* s) { return s ? s : u""; }

}  // namespace

GLException::GLException(int32_t id, const char16_t* d1, const char16_t* d2, const char16_t* d3, int32_t number)
    : detail2(orEmpty(d2)), detail1(orEmpty(d1)), detail3(orEmpty(d3)), number(number), id(id) {
    // Id 0 returns before the resource file is opened, so neither caption nor layout is loaded for
    // it.
    if (id == 0) {
        message = u"Error is not specified.";
        return;
    }
    HMODULE library = LoadLibraryW(kResourceFile);
    if (!library) {
        message = u"*** I cannot find resource file \"GLOBJECT.GLR\". ***";
        return;
    }
    caption = stringOf(library, 1) + u" " + stringOf(library, 1000);
    if (std::optional<std::u16string> layout = win::loadString(library, 1001)) format = *layout;
    // An id without a string still gives a message: 1006 becomes "Error 1006."
    if (std::optional<std::u16string> text = win::loadString(library, static_cast<UINT>(id)))
        message = *text;
    else
        message = win::format(u"Error %d.", id);
    FreeLibrary(library);
}

// Accepts a layout only if its conversions are four strings followed by one integer, the arguments
// text() passes. The layout comes from a resource, and a wrong conversion would read an argument
// as another type. "%s: %s %s %s (%d)" collects "ssssd" and passes; "%ld" records the l and fails.
bool IsMessageLayout(const char16_t* f) {
    if (!f) return false;
    std::u16string kinds;
    for (const char16_t* p = f; *p; ++p) {
        if (*p != u'%') continue;
        ++p;
        // "%%" prints a percent sign and takes no argument, so it is not recorded.
        if (*p == u'%') continue;
        while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0') ++p;
        while (*p >= u'0' && *p <= u'9') ++p;
        if (*p == u'.') {
            ++p;
            while (*p >= u'0' && *p <= u'9') ++p;
        }
        // The text ended inside a conversion. Going on would let the loop's increment step past
        // the terminator.
        if (!*p) return false;
        kinds += *p;
    }
    return kinds == u"ssssd" || kinds == u"ssssi";
}

std::u16string GLException::text() const {
    if (format && IsMessageLayout(format->c_str()))
        return win::format(format->c_str(), message.c_str(), detail1.c_str(), detail2.c_str(), detail3.c_str(), number);
    return win::format(u"%s\n%s\n%d", message.c_str(), detail3.c_str(), number);
}

int GLException::showMessage(HWND owner, UINT style) const {
    return MessageBoxW(owner, text().c_str(), caption ? caption->c_str() : nullptr, style);
}

GLResourceSupp::GLResourceSupp() { throw GLException(1006); }

// The handle is borrowed: it is stored in module, not in library, the field the destructor frees.
GLResourceSupp::GLResourceSupp(HMODULE handle, bool switchFlag) : switchResources(switchFlag) {
    if (!handle) throw GLException(1005);
    module = handle;
    previousHandle = getResourceHandle();
    if (switchResources) setResourceHandle(module);
}

// Tries the plain name first. If that fails, a given moduleName means the folder of that loaded
// module, and no moduleName means the shared folder; the two fallbacks are never combined.
GLResourceSupp::GLResourceSupp(const char16_t* fileName, bool switchFlag, const char16_t* moduleName)
    : switchResources(switchFlag) {
    library = fileName ? LoadLibraryW(fileName) : nullptr;
    if (!library && fileName && moduleName) {
        char16_t path[260] = {};
        HMODULE beside = GetModuleHandleW(moduleName);
        DWORD n = beside ? GetModuleFileNameW(beside, path, 260) : 0;
        // GetModuleFileNameW returns 0 on failure and the full buffer size when the path was cut
        // off.
        if (n > 0 && n < 260) {
            std::u16string folder(path, n);
            size_t cut = folder.find_last_of(u"\\/");
            folder.resize(cut == std::u16string::npos ? 0 : cut + 1);
            library = LoadLibraryW((folder + fileName).c_str());
        }
    } else if (!library && fileName) {
        if (std::optional<std::u16string> shared = GetSharedFilePath(fileName)) library = LoadLibraryW(shared->c_str());
    }
    // Thrown before the resource handle is switched, because the destructor does not run for an
    // object whose constructor throws.
    if (!library) throw GLException(1005);
    module = library;
    previousHandle = getResourceHandle();
    if (switchResources) setResourceHandle(library);
}

// Restores the old handle before unloading, so the current handle never names a freed module.
// Nested switching objects must end in reverse order of creation.
GLResourceSupp::~GLResourceSupp() {
    if (switchResources && previousHandle) setResourceHandle(previousHandle);
    if (library) FreeLibrary(library);
}

HGLOBAL GLResourceSupp::findResource(UINT id, const char16_t* type, DWORD* size) const {
    return findResource(MAKEINTRESOURCEW(id), type, size);
}

// Size is set to 0 when nothing is found. The data belongs to the module and must not be used
// after it is unloaded.
HGLOBAL GLResourceSupp::findResource(const char16_t* name, const char16_t* type, DWORD* size) const {
    HRSRC found = module ? FindResourceW(module, name, type) : nullptr;
    if (size) *size = found ? SizeofResource(module, found) : 0;
    return found ? LoadResource(module, found) : nullptr;
}

HINSTANCE GLResourceSupp::getResourceHandle() { return AfxGetResourceHandle(); }
void GLResourceSupp::setResourceHandle(HINSTANCE handle) { AfxSetResourceHandle(handle); }

std::optional<std::u16string> GetSharedFilePath(const char16_t* fileName) {
    if (!fileName) return std::nullopt;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ, &key) !=
        ERROR_SUCCESS)
        return std::nullopt;
    char16_t value[261] = {};
    DWORD size = 260 * sizeof(char16_t);
    DWORD type = 0;
    LONG rc = RegQueryValueExW(key, u"CommonFilesDir", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return std::nullopt;
    // The stored text need not end in a terminator: take what was read, up to the first one.
    std::u16string folder(value, std::min<DWORD>(size / sizeof(char16_t), 260));
    folder.resize(std::char_traits<char16_t>::length(folder.c_str()));
    std::u16string path = folder + u"\\Yldon Shared\\" + fileName;
    if (path.size() > 260) return std::nullopt;
    return path;
}
