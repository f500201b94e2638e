// What the sheet tests' process needs before the library from bin runs: a fixture folder (TZRCDAT and
// TZRCUDAT) holding the concrete classes C20/25, C25/30 and C30/37 and the registry, and the modules the
// sheets bind, from the other tests' doubles and from bin.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "edit_ui_support.h"
#include "win/env.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace editui {

inline void prepareSheets(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "CSNBRS.DAT", std::ios::binary) << "C20/25\nC25/30\nC30/37\n";
    win::registrySetPath((dir / "registry.db").string());
    SetEnvironmentVariableW(u"TZRCUDAT", win::utf8ToUtf16(dir.string()).c_str());
    SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
    const std::string bin = ORVA_BIN_DIR;
    for (const std::string& path :
         {std::string(SETTINGS_MODS) + "/base/PvReoBase.orx", std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll",
          bin + "/PvReoReg.dll", bin + "/PvReoCommon.dll", std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx",
          std::string(FORMWORK_DIALOGS_MODS) + "/plugin/PvReoFormwork.orx",
          std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx", bin + "/PvReoFormwork.dll",
          bin + "/PvReoEdit.tzr"})
        ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
}

}  // namespace editui
