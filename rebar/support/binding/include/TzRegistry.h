// Binding of the registry library PvReoReg.dll: loaded by path for the life of one object, its 22
// exports kept as public members. Bound completely or not at all.
#pragma once

#include <cstdint>

#include "PvReoReg.h"
#include "win/types.h"

class TzRegistry {
public:
    // A null path leaves the object unbound silently; a library that cannot be loaded or lacks an export
    // shows "Unable to find : %s" and leaves it unbound.
    TzRegistry(int32_t productType, const char16_t* libraryPath);
    TzRegistry(const TzRegistry&) = delete;
    TzRegistry& operator=(const TzRegistry&) = delete;
    virtual ~TzRegistry();

    // Product type 0 and every entry point null; the module handle stays.
    void reset();
    // Each sets the library's product type from this object first; 0 or false when unbound.
    int openTzKey(const char16_t* section, const char16_t* subsection);
    bool testTzKey(const char16_t* section, const char16_t* subsection);
    bool deleteTzKey(const char16_t* section, const char16_t* subsection);

    decltype(&::SetTzKey) SetTzKey;
    decltype(&::SetTzType) SetTzType;
    decltype(&::CloseTzKey) CloseTzKey;
    decltype(&::SetTzString) SetTzString;
    decltype(&::SetTzDword) SetTzDword;
    decltype(&::SetTzBin) SetTzBin;
    decltype(&::GetTzString) GetTzString;
    decltype(&::GetTzDword) GetTzDword;
    decltype(&::GetTzBin) GetTzBin;
    decltype(&::OpenKey) OpenKey;
    decltype(&::CloseKey) CloseKey;
    decltype(&::TestKey) TestKey;
    decltype(&::SetString) SetString;
    decltype(&::SetDword) SetDword;
    decltype(&::SetBin) SetBin;
    decltype(&::GetString) GetString;
    decltype(&::GetDword) GetDword;
    decltype(&::GetBin) GetBin;
    decltype(&::TZDeleteKey) TZDeleteKey;
    HMODULE module;
    int32_t productType;
    decltype(&::OpenTzKey) OpenTzKey;
    decltype(&::TestTzKey) TestTzKey;
    decltype(&::DeleteTzKey) DeleteTzKey;
};

// Exactly `size` bytes (at most kMaxExactBin) of a binary value of the open key: a shorter or longer
// value, and an unbound registry, are treated as absent and leave the buffer as it was.
inline constexpr uint32_t kMaxExactBin = 1024;
bool ReadExactBin(TzRegistry& registry, const char16_t* name, void* buffer, uint32_t size);
