// End to end in Orva.exe with the real base plug-in: the bar settings command of the loader plug-in
// PvReoConcrete.orx over tables of the test's own, its maximum length dialog's pick answered by the script,
// and the numbering, dimension and formwork settings through the host test module SETTINGSTEST; OK stores
// the drawing's settings, which the saved drawing, read back strict in the test, holds; Cancel stores nothing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "MaxLengthTable.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "TZDataBarDraw.h"
#include "TzRegistry.h"
#include "YlShDrawingSetting.h"
#include "host_run.h"
#include "win/env.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

namespace fs = std::filesystem;

void writeTables(const fs::path& dat)
{
    fs::create_directories(dat);
    std::ofstream(dat / "CSNELCO.DAT") << "Slab | 1.0 | 15\nWall | 1.0 | 20\nBeam | 1.5 | 25\nColumn | 1.5 | 25\n"
                                          "Foundation | 2 | 40\nStairs | 1 | 15\nShell | 1 | 10\nOther | 1.2 | 30\n";
    std::ofstream(dat / "CSNBCO.DAT") << "# concrete\nB30 | 0\nC25/30 | 0\n# surfaces\nSmooth | 0\nRough | 5\n";
    std::ofstream(dat / "CSNENCO.DAT") << "Dry | 0\nHumid | 10\n";
    std::ofstream(dat / "CSNTMSDS.DAT") << "B500B | R | 0 | 6,8\n";
}

// The concrete settings of the saved drawing, read strict with the base plug-in's classes.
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

TEST(BarSettingHost, OkStoresTheDrawingsSettingsAndCancelNothing)
{
    const fs::path dir = fs::temp_directory_path() / ("settings_bar_host_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "BIN");
    writeTables(dir / "DAT");
    const std::string environment =
        "TZRCDAT='" + (dir / "DAT").string() + "' TZRCBIN='" + (dir / "BIN").string() + "'";
    const std::string modules = "/ld PvReoBase.orx /ld PvReoConcrete.orx";
    const fs::path kept = dir / "kept.dwg", cancelled = dir / "cancelled.dwg";

    std::ofstream(dir / "run.scr")
        << "!dialog\nexpect 105 { type 1013 \"6\"; expect 117 { select 1006 1; ok } click 1028; "
           "expect 123 { click 1002 } click 1019 }\n!end\n"
           "!dialog\nexpect 105 { expect 123 { ok } snapshot bar_setting_host; ok }\n!end\n"
           "YlRcBarSetting\n9000\nSAVEAS\n" << kept.string() << "\n"
        << "!dialog\nexpect 105 { type 1014 \"33\"; cancel }\n!end\n"
           "YlRcBarSetting\nSAVEAS\n" << cancelled.string() << "\nQUIT\n";
    std::string output;
    const int status = bar_host::runOrva(environment + " ORVA_UI_SNAPSHOTS='" + PICTURE_DIR + "'", modules, dir, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("dialog PvReoConcrete.tzr 105"), std::string::npos) << output;
    EXPECT_NE(output.find("dialog PvReoConcrete.tzr 117"), std::string::npos) << output;
    // The pick prompt with its default, the script's distance as the answer.
    EXPECT_NE(output.find("Pick the length <"), std::string::npos) << output;
    EXPECT_EQ(output.find("script block refused"), std::string::npos) << output;
    EXPECT_EQ(output.find("no actions left"), std::string::npos) << output;

    odInitialize(nullptr);
    OdRxModulePtr base = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    ASSERT_FALSE(base.isNull());
    TZDataStore store;
    ASSERT_TRUE(settingsOf(kept, store));
    const TZDataBar& bar = store.concrete.dataBar;
    EXPECT_DOUBLE_EQ(bar.BarTo20Hook, 6.0);
    // Other (30) + Humid (10) in millimetres, its factor.
    EXPECT_NEAR(bar.CoverLenMinCSN, 0.040, 1e-9);
    EXPECT_DOUBLE_EQ(bar.CoverDiaMinCSN, 1.2);
    EXPECT_EQ(std::u16string(bar.getSteelClassCSN()), u"B500B");
    TZDataStore untouched;
    ASSERT_TRUE(settingsOf(cancelled, untouched));
    EXPECT_DOUBLE_EQ(untouched.concrete.dataBar.BarTo20Bend, 20.0);
    EXPECT_DOUBLE_EQ(untouched.concrete.dataBar.BarTo20Hook, 6.0);

    // The cover dialog's choices; the maximum length of the picked row (6 mm) in metres.
    win::registrySetPath((dir / "registry.db").string());
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"COVER_CSN", nullptr));
        int32_t type = -1, environmentIndex = -1;
        EXPECT_TRUE(ReadExactBin(registry, u"COVER_TYPE", &type, sizeof type));
        EXPECT_TRUE(ReadExactBin(registry, u"COVER_ENV", &environmentIndex, sizeof environmentIndex));
        registry.CloseTzKey();
        EXPECT_EQ(type, 7);
        EXPECT_EQ(environmentIndex, 1);
    }
    win::registrySetPath("");
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16((dir / "BIN").string()));
    EXPECT_NEAR(ReadMaxLengthOf(0, 6), 9.0, 1e-9);
    EXPECT_NEAR(ReadMaxLengthOf(0, 8), 12.0, 1e-9);
    win::setEnv(u"TZRCBIN", std::nullopt);
    fs::remove_all(dir);
}

// The drawing-owning dialogs as the dialog libraries call them (the host test module SETTINGSTEST): the
// numbering sheet with a box height picked on its mesh tab (the script answers the distance on the
// command line) and the bar page's typed height; the dimension and formwork settings cancelled, then
// confirmed. The saved drawings, read back strict, hold what was confirmed only.
TEST(BarSettingHost, TheNumberingDimensionAndFormworkSettingsOfTheDrawing)
{
    const fs::path dir = fs::temp_directory_path() / ("settings_numbering_host_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The layer manager gives the pages' previews their colours.
    const std::string modules =
        "/ld PvReoBase.orx /ld PvReoLayerManager.orx /ld '" + std::string(SETTINGS_HOST_PLUGIN) + "'";
    const fs::path cancelled = dir / "cancelled.dwg", confirmed = dir / "confirmed.dwg";
    std::ofstream(dir / "run.scr")
        << "!dialog\nexpect 126 { type 1014 \"3\"; key 1014 enter; tab 1; click 1062; click 1039 }\n!end\n"
           "!dialog\nexpect 126 { snapshot numbering_host; ok }\n!end\n"
           "SETTINGSTEST\nSettingsBarAndNetEx1\n400\n"
           "!dialog\nexpect 138 { click 1055; cancel }\n!end\nSETTINGSTEST\nConcreteDimDlgEx\n"
           "!dialog\nexpect 125 { click 1047; cancel }\n!end\nSETTINGSTEST\nFormworkSetDlgEx\n"
           "SAVEAS\n" << cancelled.string() << "\n"
        << "!dialog\nexpect 138 { click 1055; ok }\n!end\nSETTINGSTEST\nConcreteDimDlgEx\n"
           "!dialog\nexpect 125 { click 1047; ok }\n!end\nSETTINGSTEST\nFormworkSetDlgEx\n"
           "SAVEAS\n" << confirmed.string() << "\nQUIT\n";
    std::string output;
    const int status = bar_host::runOrva("ORVA_UI_SNAPSHOTS='" + std::string(PICTURE_DIR) + "'", modules, dir, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("SETTINGSTEST SettingsBarAndNetEx1 1"), std::string::npos) << output;
    EXPECT_NE(output.find("SETTINGSTEST ConcreteDimDlgEx done"), std::string::npos) << output;
    EXPECT_NE(output.find("SETTINGSTEST FormworkSetDlgEx done"), std::string::npos) << output;
    // The pick's prompt is the button's caption without its last character, the default the stored height.
    EXPECT_NE(output.find("Box height <500>:400"), std::string::npos) << output;
    EXPECT_EQ(output.find("Unable to find"), std::string::npos) << output;
    EXPECT_EQ(output.find("script block refused"), std::string::npos) << output;
    EXPECT_EQ(output.find("no actions left"), std::string::npos) << output;

    odInitialize(nullptr);
    OdRxModulePtr base = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    ASSERT_FALSE(base.isNull());
    TZDataStore first, second;
    ASSERT_TRUE(settingsOf(cancelled, first));
    ASSERT_TRUE(settingsOf(confirmed, second));
    const TZDataConcrete& c = first.concrete;
    EXPECT_NEAR(c.dataItemingNet.BoxHeight, 400 / (first.common.Scale * first.common.Units), 1e-12);
    EXPECT_FALSE(c.dataItemingNet.BoxHeightMultHeight);
    EXPECT_DOUBLE_EQ(c.dataItemingBar.TextHeightNumItem, 0.003);
    // The record's style is not among the drawing's (case counts): its first style is stored.
    EXPECT_STRNE(win::utf16ToUtf8(c.dataItemingBar.getTextStyleNumItem()).c_str(), "STANDARD");
    EXPECT_FALSE(c.dataConcreteDim.ExtendLinealways);
    EXPECT_EQ(c.dataFormworkDraw.DrawType, 0);
    EXPECT_TRUE(second.concrete.dataConcreteDim.ExtendLinealways);
    EXPECT_EQ(second.concrete.dataFormworkDraw.DrawType, 1);
    EXPECT_NEAR(second.concrete.dataItemingNet.BoxHeight, c.dataItemingNet.BoxHeight, 1e-12);
    fs::remove_all(dir);
}

// The bar drawing sheet as the description dialogs open it (BarDrawDlgEx, flags 1: the single bar and row
// pages) on the open drawing: the row style dialog from the row page, a mask chosen for the rows across,
// OK; then the row style dialog alone, which stores exactly its four values; the about box with the
// installed version. The saved drawing, read back strict, holds them.
TEST(BarSettingHost, BarDrawingRowStyleAndAbout)
{
    const fs::path dir = fs::temp_directory_path() / ("settings_bar_draw_host_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "BIN");
    std::ofstream(dir / "BIN" / "BARFORM.DAT", std::ios::binary) << "&N&P\n&N&P&D\n";
    win::registrySetPath((dir / "registry.db").string());
    {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Yldon\\MobrelPlusRC_2018", 0, nullptr, 0, KEY_WRITE,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        const std::u16string version = u"8.0.1";
        ASSERT_EQ(RegSetValueExW(key, u"Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                                 static_cast<DWORD>((version.size() + 1) * sizeof(char16_t))),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    win::registrySetPath("");
    const std::string modules = "/ld PvReoBase.orx /ld PvReoLayerManager.orx /ld PvReoConcrete.orx /ld '" +
                                std::string(SETTINGS_HOST_PLUGIN) + "'";
    const fs::path saved = dir / "bar_draw.dwg";
    std::ofstream(dir / "run.scr")
        << "!dialog\nexpect 135 { tab 1; click 1040; expect 131 { click 1021; click 1027; click 1049; ok } "
           "click 1028; expect 130 { select 1087 2; ok } snapshot bar_draw_host; ok }\n!end\n"
           "SETTINGSTEST\nBarDrawDlgEx\n"
           "!dialog\nexpect 131 { click 1056; ok }\n!end\nSETTINGSTEST\nRowDrawStyleDlg\n"
           "!dialog\nexpect 147 { snapshot about_host; ok }\n!end\nYlRcAbout\n"
           "SAVE\n" << saved.string() << "\nQUIT\n";
    std::string output;
    const int status = bar_host::runOrva("TZRCBIN='" + (dir / "BIN").string() + "' ORVA_UI_SNAPSHOTS='" +
                                             std::string(PICTURE_DIR) + "'",
                                         modules, dir, output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("SETTINGSTEST BarDrawDlgEx 1"), std::string::npos) << output;
    EXPECT_NE(output.find("SETTINGSTEST RowDrawStyleDlg 1"), std::string::npos) << output;
    EXPECT_NE(output.find("MOBREL Plus RC 2018"), std::string::npos) << output;
    EXPECT_EQ(output.find("script block refused"), std::string::npos) << output;
    EXPECT_EQ(output.find("no actions left"), std::string::npos) << output;

    odInitialize(nullptr);
    OdRxModulePtr base = odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false);
    ASSERT_FALSE(base.isNull());
    TZDataStore store;
    ASSERT_TRUE(settingsOf(saved, store));
    const TZDataBarDraw& draw = store.concrete.dataBarDraw;
    EXPECT_EQ(draw.BarRowStyle, 6);
    EXPECT_EQ(draw.RowDimStyle, 3);
    EXPECT_EQ(std::u16string(draw.getBarRowPerpenDescMask() ? draw.getBarRowPerpenDescMask() : u""), u"&N&P&D");
    // The row style dialog alone: dimension style 3 keeps "first and last" on; the distance was switched on.
    EXPECT_TRUE(draw.RowDimFirstAndLast);
    EXPECT_TRUE(draw.RowDimFirstAndLastDist);
    const TZDataBarDraw defaults;
    EXPECT_EQ(draw.BarDraw, defaults.BarDraw);
    EXPECT_EQ(draw.TypeProjection, defaults.TypeProjection);
    fs::remove_all(dir);
}

}  // namespace
