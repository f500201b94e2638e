// The point input page in the real library under the scripted user: Enter in its own edits and cover
// combos, a change of diameter, and the mandrel diameter dialog asked for a bar of a long steel class. A
// control also runs its focus-lost check when the sheet ends, so what Enter did is seen in what stays after
// the next key.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CallFunctions.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "ZadBoduData.h"
#include "library_fixture.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// 60 characters, each place told apart.
const std::string kLongSteel = "S123456789" "A123456789" "B123456789" "C123456789" "D123456789" "E123456789";

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class PointKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("bar_point_keys_" + std::to_string(::getpid()));
        ASSERT_NE(bar_library_fixture::prepare(dir), nullptr);
        std::ofstream(dir / "CSNTMSDS.DAT", std::ios::binary) << kLongSteel << " | B | 500 | 8,10,12,16,20\n";
        plugin = loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx");
        ASSERT_NE(plugin, nullptr) << win::moduleLoadError();
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/host/PvReoConcrete.dll"), nullptr) << win::moduleLoadError();
        edit = loadBy(std::string(BAR_UI_MODS) + "/host/PvReoEdit.dll");
        ASSERT_NE(edit, nullptr) << win::moduleLoadError();
        HMODULE library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        startBar = GetProcAs<int32_t (*)(BarSheetCall*, BarPlacementData*)>(library, "StartBar");
        ASSERT_NE(startBar, nullptr);
    }
    static void TearDownTestSuite()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        ui::script::clear();
        GetProcAs<void (*)(uint8_t, uint8_t)>(plugin, "PageCb_Set")(1, 1);
        GetProcAs<void (*)(uint8_t, uint8_t, uint8_t)>(plugin, "PointsCb_Set")(1, 1, 1);
        // Opened on the point input page, which has nothing stored.
        TzRegistry reg(0, u"PvReoReg.dll");
        reg.deleteTzKey(u"PvReoBar", keyOf(u"BarPage_2").c_str());
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarSheet").c_str()));
        const uint32_t select = 1;
        reg.SetTzDword(u"Select", &select);
        reg.CloseTzKey();
    }
    static std::u16string keyOf(const char16_t* name)
    {
        char16_t key[64] = {};
        AppendStandardSuffix(name, key, 64);
        return key;
    }
    // The sheet under the script, which ends it; the preview the page built last.
    BarDialogParams run(const std::u16string& script)
    {
        EXPECT_TRUE(ui::script::load(script));
        BarSheetCall call;
        call.marks[0] = 5;
        EXPECT_EQ(startBar(&call, nullptr), 0);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        BarDialogParams preview;
        GetProcAs<void (*)(BarDialogParams*)>(plugin, "PageCb_LastPreview")(&preview);
        return preview;
    }

    static inline fs::path dir;
    static inline HMODULE plugin = nullptr, edit = nullptr;
    static inline int32_t (*startBar)(BarSheetCall*, BarPlacementData*) = nullptr;
};

}  // namespace

// Enter in a cover combo takes its value where it is: a value typed after it and left by OK is a second one,
// so each list keeps both (a cover from the axis distance never below 0). The key goes to the focused edit
// part, as naming the combo would move the focus and so leave it.
TEST_F(PointKeys, EnterInACoverComboTakesTheValue)
{
    struct Case {
        const char16_t* script;
        int32_t covers, axes, endCovers;  // the group's recent values stored by OK
    };
    const Case cases[] = {
        // Lists at first: covers 20, 30, 50; axis distances the derived one; end covers 20, 30, 50.
        {u"type 1033 \"25\"; key focus enter; type 1033 \"30\"", 4, 3, 3},
        {u"type 1034 \"1\"; key focus enter; type 1034 \"54\"", 4, 2, 3},
        {u"type 1037 \"35\"; key focus enter; type 1037 \"45\"", 3, 1, 5},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ui::script::load(u"expect 135 { click 1015 }\nexpect 135 { " + std::u16string(c.script) +
                                     u"; ok }"));
        GetProcAs<void (*)(const int32_t*, int32_t)>(plugin, "BarUi_SetDefinitions")(std::vector<int32_t>{1, 1, 5}.data(), 1);
        BarSheetCall call;
        call.marks[0] = 5;
        EXPECT_EQ(startBar(&call, nullptr), 1);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        CZadBoduData stored;
        TzRegistry reg(0, u"PvReoReg.dll");
        ASSERT_TRUE(reg.openTzKey(u"PvReoBar", keyOf(u"BarPage_2").c_str()));
        uint8_t image[CZadBoduData::kImageSize] = {};
        ASSERT_TRUE(reg.GetTzBin(u"CZadBoduData", image, sizeof image));
        reg.CloseTzKey();
        stored.read(image, sizeof image);
        const std::string what = win::utf16ToUtf8(c.script);
        EXPECT_EQ(stored.coverCount[0], c.covers) << what;
        EXPECT_EQ(stored.axisCount[0], c.axes) << what;
        EXPECT_EQ(stored.endCoverCount[0], c.endCovers) << what;
        reg.deleteTzKey(u"PvReoBar", keyOf(u"BarPage_2").c_str());
    }
}

// Enter in an extension edit formats its number and selects the whole text, so the next key replaces it.
TEST_F(PointKeys, EnterInAnExtensionEditSelectsItsText)
{
    struct Case {
        const char16_t* script;
        double BarDialogParams::*field;
        double expected;
    };
    const Case cases[] = {
        {u"click 1019; type 1028 \"12.345\"; key 1028 enter; key 1028 back", &BarDialogParams::startCover, 0},
        {u"click 1021; type 1030 \"75\"; key 1030 enter; key 1030 back", &BarDialogParams::endCover, 0},
        {u"click 1019; type 1028 \"12.345\"; key 1028 back", &BarDialogParams::startCover, 12.34},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(run(u"expect 135 { " + std::u16string(c.script) + u" }").*c.field, c.expected)
            << win::utf16ToUtf8(c.script);
}

// Another diameter gives the cover shown its axis distance and the bar its default mandrel diameter, and the
// preview is built with them.
TEST_F(PointKeys, DiameterChangeRebuildsWithTheNewAxisDistance)
{
    std::vector<BarDialogParams> previews;
    for (int index : {0, 4})
        previews.push_back(run(u"expect 135 { type 1033 \"25\"; key focus enter; select 1013 " +
                               win::utf8ToUtf16(std::to_string(index)) + u" }"));
    EXPECT_LT(previews[0].diameter, previews[1].diameter);
    EXPECT_LT(previews[0].bendDiameter, previews[1].bendDiameter);
    for (const BarDialogParams& preview : previews) {
        EXPECT_DOUBLE_EQ(preview.cover, 25);
        EXPECT_NEAR(preview.segmentOffset, 25 + preview.diameter / 2, 0.005);
    }
}

// The mandrel diameter dialog (pick 106) is given the first 49 characters of a 60-character steel class.
TEST_F(PointKeys, MandrelDialogGetsTheSteelClassCut)
{
    auto log = GetProcAs<int (*)(int, char*, int)>(edit, "Edit_Log");
    const int before = log(-1, nullptr, 0);
    EXPECT_TRUE(ui::script::load(u"expect 135 { click 1015 }\nexpect 135 { click 1189 }\nexpect 135 { cancel }"));
    BarSheetCall call;
    call.marks[0] = 5;
    EXPECT_EQ(startBar(&call, nullptr), 0);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    ASSERT_EQ(log(-1, nullptr, 0), before + 1);
    char line[512] = {};
    log(before, line, sizeof line);
    EXPECT_EQ(std::string(line).rfind("EDIT CurDiaDlg " + kLongSteel.substr(0, 49) + " ", 0), 0u) << line;
}
