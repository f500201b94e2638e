// What the bar dialog library's tests run it over: a folder with the delivered shape catalogue, a steel
// table and the registry (TZRCUDAT and TZRCDAT point at it), and the catalogue tests' stand-ins of the base
// plug-in and the text database, loaded by full path before the library asks for them by name.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "TzRegistry.h"
#include "ui/afx.h"
#include "win/env.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace bar_library_fixture {

// The text database stand-in's module; null when a stand-in did not load.
inline HMODULE prepare(const std::filesystem::path& dir)
{
    namespace fs = std::filesystem;
    fs::create_directories(dir);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "DAT" / "TTvary.dat", dir / "TTvary.dat",
                  fs::copy_options::overwrite_existing);
    std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << "B500B | B | 500 | 8,10,12,16,20\n";
    win::registrySetPath((dir / "registry.db").string());
    SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
    SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
    const std::string mods = CATALOGUE_TEST_MODS;
    if (!LoadLibraryW(win::utf8ToUtf16(mods + "/base/PvReoBase.orx").c_str())) return nullptr;
    return LoadLibraryW(win::utf8ToUtf16(mods + "/odbc/PvReoODBC.dll").c_str());
}

// The sheet's kept state gone but for its active page, the shape type page: the library holds the last page
// shown for the next showing, which the sheet key's "Select" alone sets. False when the key cannot be written.
inline bool startOnTheShapeTypePage(TzRegistry& reg, const char16_t* sheetKey)
{
    reg.deleteTzKey(u"PvReoBar", sheetKey);
    if (!reg.openTzKey(u"PvReoBar", sheetKey)) return false;
    const uint32_t shapeTypePage = 0;
    const bool written = reg.SetTzDword(u"Select", &shapeTypePage);
    reg.CloseTzKey();
    return written;
}

}  // namespace bar_library_fixture
