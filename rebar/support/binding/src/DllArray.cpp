#include "DllArray.h"

#include <cstdlib>

#include "win/module.h"
#include "win/text.h"

DllArray::~DllArray()
{
    for (DllEntry& e : m_entries) {
        std::free(e.name);
        e.name = nullptr;
        if (e.handle) {
            FreeLibrary(e.handle);
            e.handle = nullptr;
        }
    }
}

HINSTANCE DllArray::getDll(const char16_t* name)
{
    if (!name) return nullptr;
    for (DllEntry& e : m_entries) {
        if (win::compareNoCase(name, e.name) != 0) continue;
        if (!e.handle) e.handle = LoadLibraryW(name);
        return e.handle;
    }
    // Room first, so that a failed growth cannot lose the name copy or the load reference.
    m_entries.reserve(m_entries.size() + 1);
    char16_t* copy = win::duplicate(name);
    if (!copy) return nullptr;
    HINSTANCE handle = LoadLibraryW(copy);
    m_entries.push_back(DllEntry{handle, copy});
    return handle;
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
