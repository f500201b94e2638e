#include "DllArray.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string_view>

#include "win/module.h"
#include "win/text.h"

namespace {

// The module this cache is compiled into (a module handle is the module's load address).
HINSTANCE holdingModule(Dl_info& info)
{
    if (::dladdr(reinterpret_cast<void*>(&GetDllArray), &info) == 0) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

// Loads the entry's module. The holding module, loaded while its code runs, is handed out without a
// reference: one on itself would keep it, and every module its cache holds, loaded for ever.
void loadInto(DllEntry& e)
{
    Dl_info info{};
    const HINSTANCE self = holdingModule(info);
    if (self && GetModuleHandleW(e.name) == self) {
        e.handle = self;
        e.held = false;
        return;
    }
    e.handle = LoadLibraryW(e.name);
    e.held = e.handle != nullptr;
}

}  // namespace

DllArray::~DllArray()
{
    Dl_info info{};
    const HINSTANCE self = holdingModule(info);
    bool pinned = false;
    for (DllEntry& e : m_entries) {
        std::free(e.name);
        e.name = nullptr;
        // A reference the holding module took on itself is left: freeing it would unload the code running
        // here, and while one is held this destructor only runs at process exit.
        if (e.handle && e.held && e.handle != self) {
            // At process exit a cached module may be the last one needing the holding module: unloading it
            // would take the holding module, and this code, along. Its mapping stays until the process ends.
            if (!pinned && info.dli_fname)
                pinned = ::dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
            FreeLibrary(e.handle);
        }
        e.handle = nullptr;
    }
}

size_t DllArray::release(HINSTANCE handle)
{
    size_t released = 0;
    if (!handle) return released;
    for (DllEntry& e : m_entries) {
        if (e.handle != handle) continue;
        e.handle = nullptr;
        if (e.held) FreeLibrary(handle);
        e.held = false;
        ++released;
    }
    if (released) {
        m_exports.erase(handle);
        ++m_changes;
    }
    return released;
}

FARPROC DllArray::getProc(HINSTANCE handle, const char* name)
{
    if (!handle || !name) return GetProcAddress(handle, name);
    bool held = false;
    for (const DllEntry& e : m_entries) held = held || e.handle == handle;
    if (!held) return GetProcAddress(handle, name);
    auto& exports = m_exports[handle];
    if (const auto found = exports.find(std::string_view(name)); found != exports.end()) return found->second;
    FARPROC fn = GetProcAddress(handle, name);
    if (fn) exports.emplace(name, fn);
    return fn;
}

HINSTANCE DllArray::getDll(const char16_t* name)
{
    if (!name) return nullptr;
    for (DllEntry& e : m_entries) {
        // The same spelling is the usual case, and needs no case folding.
        if (std::u16string_view(name) != std::u16string_view(e.name) && win::compareNoCase(name, e.name) != 0)
            continue;
        if (!e.handle) {
            loadInto(e);
            if (e.handle) ++m_changes;
        }
        return e.handle;
    }
    // Room first, so that a failed growth cannot lose the name copy or the load reference.
    m_entries.reserve(m_entries.size() + 1);
    char16_t* copy = win::duplicate(name);
    if (!copy) return nullptr;
    DllEntry e{nullptr, copy};
    loadInto(e);
    m_entries.push_back(e);
    if (e.handle) ++m_changes;
    return e.handle;
}

DllArray& GetDllArray()
{
    // Local to this module (hidden visibility, static library); built on first use so that static
    // initialisers of the module may already ask for modules, destroyed when the module unloads.
    static DllArray cache;
    return cache;
}

HINSTANCE GetDllHandle(const char16_t* name)
{
    return GetDllArray().getDll(name);
}
