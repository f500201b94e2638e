// PvReoConcrete.dll from bin as the other modules bind it: its 21 names, the entry points that answer at this
// stage (the rounding dialog, the rounding lists, the maximum bar length), those that answer -1 until their
// dialogs come, the frame's refusals; and the maximum lengths of the delivered tables through the export.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "write_limit.h"
#include "CModule.h"
#include "ConcreteExports.h"
#include "MaxLengthTable.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "YlTzException.h"
#include "base_host.h"
#include "settings_fixture.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/env.h"
#include "win/msgbox.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

const auto* const g_host = ::testing::AddGlobalTestEnvironment(new BaseHost);

const char* const kNames[] = {"About_cmd", "BarDrawDlg", "BarDrawDlgEx", "BarDrawDlgEx1", "BarSetting_cmd",
                              "ConcreteDimDlg", "ConcreteDimDlgEx", "Dialog1", "FormworkSetDlg", "FormworkSetDlgEx",
                              "NetDrawDlg", "NetDrawDlgEx", "ReadMaxLength", "RoundingDlg", "RowDrawStyleDlg",
                              "SelDescriptionMask", "SetComboBox", "SettingsBarAndNet", "SettingsBarAndNetEx",
                              "SettingsBarAndNetEx1", "SettingsBarAndNetEx2"};

class ConcreteExports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        setUnits(1000, 0);
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoConcrete.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
    }
    template <class Fn>
    static Fn exported(const char* name)
    {
        Fn fn = GetProcAs<Fn>(library, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    static std::u16string boxes()
    {
        std::u16string texts;
        for (const auto& box : win::msgBoxLog()) texts += box.caption + u": " + box.text + u"|";
        return texts;
    }
    // The drawing's concrete settings as they are filed: what an export stored shows as a change.
    static std::string drawingBytes() { return RecordBytes(currentSettings()); }
    static inline HMODULE library = nullptr;
};

TEST_F(ConcreteExports, EveryNameAndTheBindingTable)
{
    for (const char* name : kNames) EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
    MConcreteDll binding;
    EXPECT_TRUE(binding.bindAll());
    EXPECT_EQ(boxes(), u"");
}

// The exports given a record they would write through, null: -1 (the void ones return), nothing read or
// stored.
TEST_F(ConcreteExports, LaterDialogsAnswerMinusOne)
{
    const std::string before = drawingBytes();
    EXPECT_EQ(exported<ConcreteExport::BarDrawDlgEx1>("BarDrawDlgEx1")(0, nullptr), -1);
    EXPECT_EQ(exported<ConcreteExport::Dialog1>("Dialog1")(nullptr, u"B30", 0), -1);
    EXPECT_EQ(exported<ConcreteExport::SettingsBarAndNetEx2>("SettingsBarAndNetEx2")(nullptr, nullptr, 1, 2, nullptr), -1);
    exported<ConcreteExport::BarDrawDlg>("BarDrawDlg")(nullptr, 0, nullptr);
    exported<ConcreteExport::ConcreteDimDlg>("ConcreteDimDlg")(nullptr, nullptr);
    exported<ConcreteExport::FormworkSetDlg>("FormworkSetDlg")(nullptr, nullptr);
    exported<ConcreteExport::NetDrawDlg>("NetDrawDlg")(nullptr);
    exported<ConcreteExport::SettingsBarAndNet>("SettingsBarAndNet")(nullptr, nullptr, 1);
    EXPECT_EQ(drawingBytes(), before);
    EXPECT_EQ(boxes(), u"");
    EXPECT_TRUE(ui::script::log().empty());
}

// BarSetting_cmd on the drawing's record: stored after OK only; Dialog1 edits the caller's record and stores
// nothing. The steel classes of the delivered CSN table.
TEST_F(ConcreteExports, BarSettingOnTheDrawingsOrTheCallersRecord)
{
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16((fs::path(ORVA_BIN_DIR) / "DAT").string()));
    TZDataConcrete& drawing = currentSettings();
    drawing.Standard = 0;
    drawing.dataBar.BarTo20Hook = 4.0;
    auto command = exported<ConcreteExport::BarSetting_cmd>("BarSetting_cmd");
    const std::string before = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"type 1013 \"6\"; cancel"));
    command();
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"type 1013 \"6\"; select 1004 1; ok"));
    command();
    EXPECT_DOUBLE_EQ(drawing.dataBar.BarTo20Hook, 6.0);
    EXPECT_NE(std::u16string(drawing.dataBar.getSteelClassCSN()), u"");

    TZDataBar own;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"type 1014 \"9\"; ok"));
    EXPECT_EQ(exported<ConcreteExport::Dialog1>("Dialog1")(&own, u"B30", 1), 1);
    EXPECT_DOUBLE_EQ(own.BarTo20Bend, 9.0);
    EXPECT_EQ(drawingBytes(), beforeOwn);
    EXPECT_DOUBLE_EQ(drawing.dataBar.BarTo20Bend, 20.0);
    EXPECT_EQ(boxes(), u"");
    win::setEnv(u"TZRCDAT", std::nullopt);
}

// FormworkSetDlgEx on the drawing's formwork record, stored after OK only; FormworkSetDlg on the caller's.
TEST_F(ConcreteExports, FormworkDrawingOnTheDrawingsOrTheCallersRecord)
{
    TZDataConcrete& drawing = currentSettings();
    drawing.dataFormworkDraw.DrawType = 0;
    auto onDrawing = exported<ConcreteExport::FormworkSetDlgEx>("FormworkSetDlgEx");
    const std::string before = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1047; cancel"));
    onDrawing(nullptr);
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"click 1047; ok"));
    onDrawing(nullptr);
    EXPECT_EQ(drawing.dataFormworkDraw.DrawType, 1);

    drawing.dataFormworkDraw.DrawType = 0;
    TZDataFormworkDraw own;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1047; ok"));
    exported<ConcreteExport::FormworkSetDlg>("FormworkSetDlg")(&own, nullptr);
    EXPECT_EQ(own.DrawType, 1);
    EXPECT_EQ(drawingBytes(), beforeOwn);
    EXPECT_EQ(boxes(), u"");
}

// ConcreteDimDlgEx on the drawing's dimension record, stored after OK only; ConcreteDimDlg on the caller's.
TEST_F(ConcreteExports, DimensionSettingsOnTheDrawingsOrTheCallersRecord)
{
    TZDataConcrete& drawing = currentSettings();
    drawing.dataConcreteDim.ExtendLinealways = false;
    auto onDrawing = exported<ConcreteExport::ConcreteDimDlgEx>("ConcreteDimDlgEx");
    const std::string before = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1055; cancel"));
    onDrawing();
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"click 1055; ok"));
    onDrawing();
    EXPECT_TRUE(drawing.dataConcreteDim.ExtendLinealways);

    TZDataConcreteDim own;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1032; ok"));
    exported<ConcreteExport::ConcreteDimDlg>("ConcreteDimDlg")(&own, nullptr);
    EXPECT_FALSE(own.TextOverDimLine);
    EXPECT_EQ(drawingBytes(), beforeOwn) << "the drawing's text stays over the line";
    EXPECT_EQ(boxes(), u"");
}

// The numbering sheet: SettingsBarAndNetEx1 and SettingsBarAndNetEx on the drawing's numbering records,
// stored after OK only; SettingsBarAndNet (the bar page alone) and SettingsBarAndNetEx2 (the caller's
// caption) on the caller's, storing nothing.
TEST_F(ConcreteExports, NumberingOnTheDrawingsOrTheCallersRecords)
{
    // The pages' previews take their colours from the layer manager.
    static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    TZDataConcrete& drawing = currentSettings();
    drawing.SizeTextScale = true;
    drawing.dataItemingNet.BoxWidth = 0.0075;
    drawing.dataItemingBar.DiaType = 0;
    const std::string before = drawingBytes();
    auto onDrawing = exported<ConcreteExport::SettingsBarAndNetEx1>("SettingsBarAndNetEx1");
    ASSERT_TRUE(ui::script::load(u"tab 1; type 1017 \"9\"; key 1017 enter; cancel"));
    EXPECT_EQ(onDrawing(0, 1), 2);
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"tab 1; type 1017 \"9\"; key 1017 enter; ok"));
    EXPECT_EQ(onDrawing(0, 1), 1);
    EXPECT_DOUBLE_EQ(drawing.dataItemingNet.BoxWidth, 0.009);
    // Flags 2: the bar page alone.
    ASSERT_TRUE(ui::script::load(u"click 1047; ok"));
    EXPECT_EQ(exported<ConcreteExport::SettingsBarAndNetEx>("SettingsBarAndNetEx")(), 1);
    EXPECT_EQ(drawing.dataItemingBar.DiaType, 1);

    TZDataItemingBar bar;
    TZDataItemingNet net;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1047; tab 1; ok"));
    exported<ConcreteExport::SettingsBarAndNet>("SettingsBarAndNet")(&bar, &net, 1);
    EXPECT_EQ(bar.DiaType, 1);
    EXPECT_EQ(ui::script::errorCount(), 1u);  // no second tab
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"tab 0; click 1061; ok"));
    EXPECT_EQ(exported<ConcreteExport::SettingsBarAndNetEx2>("SettingsBarAndNetEx2")(&bar, &net, 0, 1, u"Meshes of A1"), 1);
    EXPECT_TRUE(net.BoxWidthAlongText);
    const std::vector<std::string> log = ui::transcript::lines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.find("\"Meshes of A1\" opened") != std::string::npos; }),
              log.end());
    EXPECT_EQ(drawingBytes(), beforeOwn);
    EXPECT_EQ(boxes(), u"");
}

// BarDrawDlgEx on the drawing's settings, stored after OK only; BarDrawDlgEx1 edits the caller's record and
// stores it into the drawing on OK; BarDrawDlg edits the caller's record and stores nothing.
TEST_F(ConcreteExports, BarDrawingOnTheDrawingsOrTheCallersRecord)
{
    static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    TZDataConcrete& drawing = currentSettings();
    drawing.dataBarDraw.DescParallel = 0;
    drawing.dataBarDraw.BarDraw = 0;
    auto onDrawing = exported<ConcreteExport::BarDrawDlgEx>("BarDrawDlgEx");
    const std::string before = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"tab 1; click 1071; cancel"));
    EXPECT_EQ(onDrawing(1, nullptr), 2);
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"tab 1; click 1071; ok"));
    EXPECT_EQ(onDrawing(1, nullptr), 1);
    EXPECT_EQ(drawing.dataBarDraw.DescParallel, 1);
    // No page left: -1 at once, nothing stored.
    const std::string stored = drawingBytes();
    EXPECT_EQ(onDrawing(7, nullptr), -1);
    EXPECT_EQ(drawingBytes(), stored);

    TZDataConcrete own;
    ASSERT_TRUE(ui::script::load(u"click 1047; ok"));
    EXPECT_EQ(exported<ConcreteExport::BarDrawDlgEx1>("BarDrawDlgEx1")(0, &own), 1);
    EXPECT_EQ(own.dataBarDraw.BarDraw, 1);
    EXPECT_EQ(drawing.dataBarDraw.BarDraw, 1);

    TZDataConcrete caller;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1049; ok"));
    exported<ConcreteExport::BarDrawDlg>("BarDrawDlg")(&caller, 5, nullptr);
    EXPECT_EQ(caller.dataBarDraw.BarDrawInView, 1);
    EXPECT_EQ(drawingBytes(), beforeOwn);
    EXPECT_EQ(boxes(), u"");
}

// NetDrawDlgEx on the drawing's mesh drawing record, stored after OK only; NetDrawDlg edits the caller's.
TEST_F(ConcreteExports, MeshDrawingOnTheDrawingsOrTheCallersRecord)
{
    static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    TZDataConcrete& drawing = currentSettings();
    drawing.dataNetDraw.NetDraw = 0;
    auto onDrawing = exported<ConcreteExport::NetDrawDlgEx>("NetDrawDlgEx");
    const std::string before = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"click 1048; cancel"));
    onDrawing();
    EXPECT_EQ(drawingBytes(), before);
    ASSERT_TRUE(ui::script::load(u"click 1048; ok"));
    onDrawing();
    EXPECT_EQ(drawing.dataNetDraw.NetDraw, 2);

    TZDataNetDraw own;
    const std::string beforeOwn = drawingBytes();
    ASSERT_TRUE(ui::script::load(u"tab 1; click 1054; ok"));
    exported<ConcreteExport::NetDrawDlg>("NetDrawDlg")(&own);
    EXPECT_EQ(own.BinderNetDraw, 3);
    EXPECT_EQ(drawingBytes(), beforeOwn);
    EXPECT_EQ(boxes(), u"");
}

// The about box on the host's main window; 1 with the resource library in place.
TEST_F(ConcreteExports, AboutBox)
{
    ui::transcript::clear();
    ASSERT_TRUE(ui::script::load(u"ok"));
    EXPECT_EQ(exported<ConcreteExport::About_cmd>("About_cmd")(), 1);
    const std::vector<std::string> log = ui::transcript::lines();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& line) { return line.find("147 ended: IDOK") != std::string::npos; }),
              log.end());
    EXPECT_EQ(boxes(), u"");
}

// RowDrawStyleDlg on the drawing's settings: Cancel stores nothing; OK stores the record with exactly the
// row style, the row dimension style and the two first-and-last flags changed.
TEST_F(ConcreteExports, RowStyleOnTheDrawingsSettings)
{
    static HMODULE layers = loadBy(std::string(DESC_DIALOG_TEST_MODS) + "/layers/PvReoLayerManager.orx");
    ASSERT_NE(layers, nullptr) << win::moduleLoadError();
    TZDataConcrete& drawing = currentSettings();
    TZDataBarDraw& draw = drawing.dataBarDraw;
    draw.BarRowStyle = 2;
    draw.RowDimStyle = 0;
    draw.RowDimFirstAndLast = false;
    draw.RowDimFirstAndLastDist = false;
    draw.BarRowDim = 0;
    draw.DescParallel = 4;
    draw.setBarRowPerpenDescMask(u"&N&P");
    const std::string before = RecordBytes(drawing);
    auto dialog = exported<ConcreteExport::RowDrawStyleDlg>("RowDrawStyleDlg");
    ASSERT_TRUE(ui::script::load(u"click 1021; click 1030; click 1049; cancel"));
    EXPECT_EQ(dialog(), 2);
    EXPECT_EQ(RecordBytes(drawing), before);

    ASSERT_TRUE(ui::script::load(u"click 1055; click 1056; click 1021; click 1030; click 1049; ok"));
    EXPECT_EQ(dialog(), 1);
    EXPECT_EQ(draw.BarRowStyle, 7);
    EXPECT_EQ(draw.RowDimStyle, 3);
    EXPECT_TRUE(draw.RowDimFirstAndLast);
    EXPECT_TRUE(draw.RowDimFirstAndLastDist);
    draw.BarRowStyle = 2;
    draw.RowDimStyle = 0;
    draw.RowDimFirstAndLast = false;
    draw.RowDimFirstAndLastDist = false;
    EXPECT_EQ(RecordBytes(drawing), before);
    EXPECT_EQ(boxes(), u"");
}

TEST_F(ConcreteExports, RoundingDialog)
{
    auto rounding = exported<ConcreteExport::RoundingDlg>("RoundingDlg");
    UnitsAndInputs units;
    double line = 0.01, arc = 0.01, total = 0.01;
    uint8_t divide = 1, first = 1;
    int32_t type = -1;
    ASSERT_TRUE(ui::script::load(u"select 1004 \"50.0000\"; click 1053; ok"));
    EXPECT_EQ(rounding(nullptr, &units, &line, &arc, &total, &divide, &first, &type), 1);
    EXPECT_EQ(line, 0.05);
    EXPECT_EQ(total, 0.05);
    EXPECT_EQ(type, 1);
    // Without a units object of the caller's the dialog makes its own; Cancel changes nothing.
    ASSERT_TRUE(ui::script::load(u"select 1004 \"1.0000\"; cancel"));
    EXPECT_EQ(rounding(nullptr, nullptr, &line, &arc, &total, &divide, &first, &type), 2);
    EXPECT_EQ(line, 0.05);
    // A value it would write through missing: -1, no dialog, no message.
    ui::script::clear();
    EXPECT_EQ(rounding(nullptr, &units, &line, &arc, &total, &divide, nullptr, &type), -1);
    EXPECT_EQ(rounding(nullptr, &units, nullptr, &arc, &total, &divide, &first, &type), -1);
    EXPECT_EQ(rounding(nullptr, &units, &line, &arc, &total, &divide, &first, nullptr), -1);
    EXPECT_TRUE(ui::script::log().empty());
    EXPECT_EQ(boxes(), u"");
}

// Without PvReoConcrete.tzr anywhere on the search path a dialog entry point shows the exception's own box
// (error icon) and answers -1, with nothing read or written. The test runs itself from a folder that holds
// only the program, the libraries it needs and PvReoConcrete.dll.
TEST(ConcreteExportsAlone, ResourceLibraryMissing)
{
    const char* alone = std::getenv("SETTINGS_TEST_ALONE");
    if (!alone) {
        const fs::path dir = fs::temp_directory_path() / ("settings-alone-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path self = fs::read_symlink("/proc/self/exe");
        fs::copy_file(self, dir / self.filename());
        for (const char* file : {"libOrvaWin.so", "libOrvaUi.so", "PvReoConcrete.dll"})
            fs::copy_file(fs::path(ORVA_BIN_DIR) / file, dir / file);
        const fs::path marker = dir / "ran";
        const std::string command = "cd '" + dir.string() + "' && PATH=/usr/bin:/bin SETTINGS_TEST_ALONE='" +
                                    marker.string() + "' ORVA_REGISTRY='" + (dir / "r.db").string() + "' './" +
                                    self.filename().string() +
                                    "' --gtest_filter=ConcreteExportsAlone.ResourceLibraryMissing > out.txt 2>&1";
        const int rc = std::system(command.c_str());
        std::ifstream in(dir / "out.txt");
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(rc, 0) << output;
        EXPECT_TRUE(fs::exists(marker)) << output;
        fs::remove_all(dir);
        return;
    }
    settings_test::Modules& m = modules();
    m.base = GetModuleHandleW(u"PvReoBase.orx");
    m.odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_TRUE(m.base && m.odbc) << win::moduleLoadError();
    setText(12, 1000, u"MOBREL Exception");
    setText(12, 1001, u"An unexpected error occurred.");
    ASSERT_EQ(LoadLibraryW(u"PvReoConcrete.tzr"), nullptr);
    HMODULE library = LoadLibraryW(u"PvReoConcrete.dll");
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto rounding = GetProcAs<ConcreteExport::RoundingDlg>(library, "RoundingDlg");
    ASSERT_NE(rounding, nullptr);
    double line = 0.01, arc = 0.01, total = 0.01;
    uint8_t divide = 1, first = 1;
    int32_t type = -1;
    UnitsAndInputs units;
    win::msgBoxClear();
    ASSERT_TRUE(ui::script::load(u"select 1004 \"50.0000\"; ok"));
    EXPECT_EQ(rounding(nullptr, &units, &line, &arc, &total, &divide, &first, &type), -1);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].caption, u"MOBREL Exception");
    EXPECT_EQ(win::msgBoxLog()[0].text, u"An unexpected error occurred.");
    EXPECT_EQ(win::msgBoxLog()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(line, 0.01);
    EXPECT_EQ(type, -1);
    EXPECT_TRUE(ui::script::log().empty());
    // The about box does not test the load: without its template nothing shows, and it answers 0.
    auto about = GetProcAs<ConcreteExport::About_cmd>(library, "About_cmd");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about(), 0);
    EXPECT_EQ(win::msgBoxLog().size(), 1u);
    ui::script::clear();
    if (!::testing::Test::HasFailure()) std::ofstream(alone) << "ran";
}

// The rounding lists of another library's dialog: the segment and total lists filled and their indexes
// moved, nothing selected; the arc step takes part in the total steps. Pointers it writes through missing:
// nothing happens.
TEST_F(ConcreteExports, RoundingLists)
{
    auto fill = exported<ConcreteExport::SetComboBox>("SetComboBox");
    CWnd parent;
    parent.CreateEx(0, u"Static", u"lists", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr);
    CComboBox segment, totalList;
    segment.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 0, 100, 100), &parent, 1);
    totalList.Create(CBS_DROPDOWNLIST | WS_CHILD, CRect(0, 40, 100, 140), &parent, 2);
    UnitsAndInputs units;
    double steps[3] = {0.005, 0.01, 0.05};
    int32_t segmentIndex = -1, totalIndex = 5;
    fill(&units, &segment, &totalList, &segmentIndex, &totalIndex, &steps[0], &steps[1], &steps[2]);
    EXPECT_EQ(segmentIndex, 2);
    EXPECT_EQ(totalIndex, 1);
    EXPECT_EQ(segment.GetCount(), 6);
    EXPECT_EQ(totalList.GetCount(), 3);
    EXPECT_EQ(segment.GetCurSel(), -1);
    EXPECT_EQ(totalList.GetCurSel(), -1);

    segment.ResetContent();
    fill(&units, &segment, nullptr, &segmentIndex, &totalIndex, &steps[0], &steps[1], &steps[2]);
    fill(&units, &segment, &totalList, nullptr, &totalIndex, &steps[0], &steps[1], &steps[2]);
    fill(&units, nullptr, &totalList, &segmentIndex, nullptr, &steps[0], &steps[1], &steps[2]);
    EXPECT_EQ(segment.GetCount(), 0);
    EXPECT_EQ(totalList.GetCount(), 3);
    parent.DestroyWindow();
}

TEST_F(ConcreteExports, MaximumLengthOfTheTables)
{
    const fs::path dir = fs::temp_directory_path() / ("settings_exports_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
    EXPECT_TRUE(WriteMaxLengthTable(1, {{12, 15}}));
    auto readMaxLength = exported<ConcreteExport::ReadMaxLength>("ReadMaxLength");
    EXPECT_EQ(readMaxLength(1, 12), 15.0);
    // A write that fails (a full disk) says so and leaves the table that was there whole.
    {
        WriteLimit full(8);
        EXPECT_FALSE(WriteMaxLengthTable(1, {{12, 20}, {16, 21}}));
    }
    EXPECT_EQ(readMaxLength(1, 12), 15.0);
    EXPECT_EQ(readMaxLength(0, 12), 12.0);
    EXPECT_EQ(readMaxLength(1, 16), 14.0);
    win::setEnv(u"TZRCBIN", std::nullopt);
    EXPECT_EQ(readMaxLength(1, 12), 12.0);
    fs::remove_all(dir);
}

// The delivered maximum length tables of build/bin/BIN through the export: whole records, the lengths of the
// standards' stock bars, and a record for every diameter the maximum length dialog lists from the steel
// table of build/bin/DAT.
TEST_F(ConcreteExports, DeliveredTables)
{
    const fs::path bin = fs::path(ORVA_BIN_DIR) / "BIN";
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(bin.string()));
    win::setEnv(u"TZRCDAT", win::utf8ToUtf16((fs::path(ORVA_BIN_DIR) / "DAT").string()));
    auto readMaxLength = exported<ConcreteExport::ReadMaxLength>("ReadMaxLength");
    const struct {
        int32_t standard;
        const char* file;
        double at8, at12, at16, at32;
    } cases[] = {
        {0, "CSNTMSDS.BIN", 12, 12, 12, 12},
        {1, "EUROSFMB.BIN", 12, 12, 12, 12},
        {2, "DINTMSDS.BIN", 14, 14, 14, 14},  // 32: not a DIN bar, the default above 12 mm
        {3, "BS_TMSDS.BIN", 12, 12, 12, 12},
        {4, "NENTMSDS.BIN", 12, 12, 12, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(fs::exists(bin / c.file));
        EXPECT_EQ(fs::file_size(bin / c.file) % 16, 0u);
        EXPECT_EQ(readMaxLength(c.standard, 8), c.at8);
        EXPECT_EQ(readMaxLength(c.standard, 12), c.at12);
        EXPECT_EQ(readMaxLength(c.standard, 16), c.at16);
        EXPECT_EQ(readMaxLength(c.standard, 32), c.at32);
        EXPECT_EQ(readMaxLength(c.standard, 12 + 1e-9), 14.0) << "a near diameter is not the recorded one";
        if (c.standard == 3) {
            EXPECT_THROW(ReadSteelDiameters(c.standard), YlTzException);
            continue;
        }
        // Every diameter the dialog lists has a record of its own.
        const std::vector<double> diameters = ReadSteelDiameters(c.standard);
        ASSERT_FALSE(diameters.empty());
        EXPECT_GT(diameters.front(), 0.0) << "no empty diameter item";
        std::FILE* table = std::fopen((bin / c.file).string().c_str(), "rb");
        ASSERT_NE(table, nullptr);
        std::vector<double> recorded;
        for (MaxLengthRecord r; std::fread(&r, sizeof r, 1, table) == 1;) recorded.push_back(r.diameter);
        std::fclose(table);
        for (double d : diameters)
            EXPECT_NE(std::find(recorded.begin(), recorded.end(), d), recorded.end()) << d;
    }
    win::setEnv(u"TZRCBIN", std::nullopt);
    win::setEnv(u"TZRCDAT", std::nullopt);
}

// The mask chosen in the selection dialog into the caller's buffer, cut to its size less one, with the
// options written back; Cancel leaves both. The delivered list of build/bin/BIN is read, its user copy
// written into a folder of the test's own.
TEST_F(ConcreteExports, SelDescriptionMaskFillsTheCallersBuffer)
{
    const fs::path dir = fs::temp_directory_path() / ("sel_desc_mask_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / "BARFORM.DAT", dir / "BARFORM.DAT");
    win::setEnv(u"TZRCBIN", win::utf8ToUtf16(dir.string()));
    const auto select = exported<ConcreteExport::SelDescriptionMask>("SelDescriptionMask");
    const std::u16string mask300(300, u'x');
    char16_t buffer[300];
    std::fill(std::begin(buffer), std::end(buffer), u'k');
    uint32_t circle = 1, noLine = 1;
    ASSERT_TRUE(ui::script::load(u"click 1032; cancel"));
    EXPECT_EQ(select(mask300.c_str(), u"", 1, &circle, &noLine, buffer, 300, nullptr, 0), 2);
    EXPECT_EQ(buffer[0], u'k');
    EXPECT_EQ(circle, 1u);
    EXPECT_EQ(noLine, 1u);
    EXPECT_FALSE(fs::exists(dir / "BARFORM_UB.DAT"));

    // Without the reference-line flag the choice starts at the first radio.
    noLine = 0;
    ASSERT_TRUE(ui::script::load(u"ok"));
    EXPECT_EQ(select(mask300.c_str(), u"", 1, &circle, &noLine, buffer, 300, nullptr, 0), 1);
    EXPECT_EQ(std::u16string(buffer), std::u16string(299, u'x'));
    EXPECT_EQ(circle, 0u);
    EXPECT_EQ(noLine, 0u);
    // The delivered list and the caller's mask, in the user copy.
    const std::string delivered = [&] {
        std::ifstream in(dir / "BARFORM.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    std::ifstream in(dir / "BARFORM_UB.DAT", std::ios::binary);
    const std::string copy((std::istreambuf_iterator<char>(in)), {});
    std::string expected = "\n";
    for (const char c : delivered)
        if (c != '\r') expected += c;
    EXPECT_EQ(copy, expected + std::string(300, 'x') + "\n");

    // A delivered mask chosen by its list position, whole into a buffer that holds it.
    ASSERT_TRUE(ui::script::load(u"select 1087 1; ok"));
    EXPECT_EQ(select(u"", u"", 0, &circle, &noLine, buffer, 300, nullptr, 0), 1);
    EXPECT_EQ(std::u16string(buffer), u"&N&P&S&D1 \u00e1 &A1 mm");
    EXPECT_EQ(select(u"&N", u"", 0, &circle, nullptr, buffer, 300, nullptr, 0), -1);
    win::setEnv(u"TZRCBIN", std::nullopt);
    fs::remove_all(dir);
    EXPECT_EQ(boxes(), u"");
}

}  // namespace
