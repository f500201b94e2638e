// The module cache: every module that compiles the support library in has its own instance, which loads
// another module on its first request by file name, hands out the same handle afterwards and frees every
// module it loaded when the module holding the cache is unloaded. A request for the holding module itself
// takes no reference; one taken while that module was still being loaded is never given back there: it
// would unload the code that runs the destructor.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "win/types.h"

struct DllEntry {
    HINSTANCE handle;  // null while the last load of this name failed
    char16_t* name;    // as the first requester spelled it; owned
    bool held = false; // the cache holds a load reference (none on the module holding the cache)
};

class DllArray {
public:
    DllArray() = default;
    DllArray(const DllArray&) = delete;
    DllArray& operator=(const DllArray&) = delete;
    virtual ~DllArray();

    // The cached handle for the name (compared without regard to case, no path normalisation); loads the
    // module on the first request and retries a failed load on every later one. Null for a null name.
    HINSTANCE getDll(const char16_t* name);

    // Gives back the cache's references to the module now, once per entry holding it; the entries stay and
    // a later request loads the module again. The number of references given back.
    size_t release(HINSTANCE handle);

    // GetProcAddress of the module, each name looked up once while the cache holds the module: its exports
    // are kept until the cache gives the module back. A module the cache does not hold, and a name it does
    // not export, are looked up at every call.
    FARPROC getProc(HINSTANCE handle, const char* name);

    // Counts the loads and gives-back of the cache's entries: while it stays, every handle it handed out is
    // still held, and so is every export looked up in it.
    unsigned long long changes() const { return m_changes; }

    size_t size() const { return m_entries.size(); }
    const DllEntry& entry(size_t index) const { return m_entries.at(index); }

private:
    // In order of first request; entries are never removed while the cache lives.
    std::vector<DllEntry> m_entries;
    // The exports found so far, by held module.
    std::map<HINSTANCE, std::map<std::string, FARPROC, std::less<>>> m_exports;
    unsigned long long m_changes = 0;
};

// The handle of the named module from this module's cache.
HINSTANCE GetDllHandle(const char16_t* name);
// This module's cache.
DllArray& GetDllArray();
