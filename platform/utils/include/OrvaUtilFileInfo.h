// The identity of a loaded module: its file, its four-part file version and three texts of its version
// resource.
#pragma once

#include <cstdint>
#include <string>

#include "OrvaUtilsApi.h"
#include "win/types.h"

struct ORVA_UTILS_API sVersionInfo {
    std::u16string description;  // "FileDescription"
    std::u16string legal;        // "LegalCopyright"
    std::u16string product;      // "ProductName"
    char16_t fileName[520] = {};
    uint32_t versionHigh = 0;    // major * 65536 + minor
    uint32_t versionLow = 0;     // build * 65536 + revision
};

class ORVA_UTILS_API OrvaUtilFileInfo {
public:
    // 1 when the module has a version resource (the texts of its first translation filled in), else 0
    // with only the file name written; a null module gives 0 and leaves info as it was.
    static int GetModuleVersion(HINSTANCE module, sVersionInfo& info);
};
