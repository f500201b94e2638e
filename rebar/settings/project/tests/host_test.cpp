// End to end in Orva.exe with the loader plug-in PvReoConcrete.orx and the real base plug-in: the units
// command runs the project settings sheet on the drawing's store; the common page sets centimetres and the
// scale 25, the concrete page runs the bar settings through code 10, the values dialog sets a parameter,
// the settings are exported, OK. The saved drawing read back strict holds the values, "MOBRELUNITS" their
// image and the exported file their keys; a run cancelled, and one cancelled after the bar settings ran
// through code 10, change neither.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BaseApp.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlShDrawingSetting.h"
#include "host_run.h"
#include "win/profile.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

bool settingsOf(const fs::path& drawing, TZDataStore& store)
{
    OdDbFileReadOptions strict;
    strict.strict = true;
    OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(drawing.string()).c_str()), strict);
    if (db.isNull()) return false;
    OdDbDictionaryPtr dict = db->getNamedObjectsDictionaryId().safeOpenObject();
    YlShDrawingSettingPtr setting =
        YlShDrawingSetting::cast(dict->getAt(OdString(YLRC_DRAWING_SETTINGS_KEY), OdDb::kForRead).get());
    if (setting.isNull()) return false;
    setting->getData(store);
    return true;
}

TEST(ProjectSettingsHost, OkStoresTheSheetsValuesAndCancelNothing)
{
    const fs::path dir = fs::temp_directory_path() / ("project_host_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "DAT");
    std::ofstream(dir / "DAT" / "CSNBRS.DAT") << "B20\nB30\nC25/30\n";
    const fs::path kept = dir / "kept.dwg", cancelled = dir / "cancelled.dwg", exported = dir / "export.dat";
    std::ofstream(dir / "run.scr")
        << "!dialog\nexpect 132 { select 1070 1; select 1073 2; tab 1; click 1200 }\n!end\n"
           "!dialog\nexpect 105 { type 1013 \"6\"; ok }\n!end\n"
           "!dialog\nexpect 132 { tab 2; expect 138 { type 1078 \"Site A\"; ok } click 1201; tab 3; file \""
        << exported.string() << "\"; click 1201; snapshot units_sheet_host; ok }\n!end\n"
        << "YlRcUnitsDlg\nSAVEAS\n" << kept.string() << "\n"
        << "!dialog\nexpect 132 { select 1070 0; select 1073 4; cancel }\n!end\n"
           "YlRcUnitsDlg\n"
           // The bar settings changed through code 10, then the sheet cancelled: dropped with the working store.
           "!dialog\nexpect 132 { tab 1; click 1200 }\n!end\n"
           "!dialog\nexpect 105 { type 1013 \"9\"; ok }\n!end\n"
           "!dialog\nexpect 132 { cancel }\n!end\n"
           "YlRcUnitsDlg\nSAVEAS\n" << cancelled.string() << "\nQUIT\n";
    std::string output;
    const std::string environment =
        "TZRCDAT='" + (dir / "DAT").string() + "' ORVA_UI_SNAPSHOTS='" + std::string(PICTURE_DIR) + "'";
    const int status = bar_host::runOrva(environment, "/ld PvReoBase.orx /ld PvReoConcrete.orx", dir, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("dialog PvReoBase.tzr 132"), std::string::npos) << output;
    EXPECT_NE(output.find("dialog PvReoConcrete.tzr 105"), std::string::npos) << output;
    EXPECT_EQ(output.find("script block refused"), std::string::npos) << output;
    EXPECT_EQ(output.find("no actions left"), std::string::npos) << output;
    EXPECT_EQ(output.find("error:"), std::string::npos) << output;

    odInitialize(nullptr);
    OdRxModulePtr base = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    ASSERT_FALSE(base.isNull());
    for (const fs::path& drawing : {kept, cancelled}) {
        SCOPED_TRACE(drawing.string());
        TZDataStore store;
        ASSERT_TRUE(settingsOf(drawing, store));
        EXPECT_EQ(store.common.Units, 100.0);
        EXPECT_EQ(store.common.Scale, 25.0);
        EXPECT_DOUBLE_EQ(store.concrete.dataBar.BarTo20Hook, 6.0);
        ASSERT_NE(store.documentation.getUserValue(1), nullptr);
        EXPECT_EQ(std::u16string(store.documentation.getUserValue(1)), u"Site A");
    }

    win::registrySetPath((dir / "registry.db").string());
    TZDataStore defaults;
    EXPECT_TRUE(ReadStoredDefaults(defaults)) << "read back strictly";
    EXPECT_EQ(defaults.common.Units, 100.0);
    EXPECT_DOUBLE_EQ(defaults.concrete.dataBar.BarTo20Hook, 6.0);
    win::registrySetPath("");
    char16_t value[100] = u"";
    const std::u16string file = win::utf8ToUtf16(exported.string());
    GetPrivateProfileStringW(u"TZDataCommon", u"Scale", u"", value, 100, file.c_str());
    EXPECT_EQ(std::u16string(value), u"25.000000");
    GetPrivateProfileStringW(u"TZDataDocumentation", u"Value_01", u"", value, 100, file.c_str());
    EXPECT_EQ(std::u16string(value), u"Site A");
    GetPrivateProfileStringW(u"TZDataBar", u"BarTo20Hook", u"", value, 100, file.c_str());
    EXPECT_EQ(std::u16string(value), u"6.000000");
    fs::remove_all(dir);
}

}  // namespace
