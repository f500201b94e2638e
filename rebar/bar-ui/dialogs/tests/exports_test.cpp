// The exports as the plug-ins call them: PvReoBar.dll loaded by full path from bin (with the tests' bar
// plug-in, base plug-in and text database), each dialog driven by the scripted user, each end code mapped
// once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "BarDialogParams.h"
#include "BarSheetRecords.h"
#include "CKladeniBmData.h"
#include "ProcAddress.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Loads the dialog library with the modules it works with, fetches its exports by name and calls
// each with a scripted user, checking the returned codes, output records, windows and message
// boxes. The suite setup first points the registry at a temporary file, then loads the modules and
// creates a host window; the tests share these handles. Each test starts with empty script and
// message box logs, and loads its actions or answers before the call that consumes them. The
// loader converts a UTF-8 path to UTF-16 and returns null on failure, which the setup asserts
// against.
HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class Exports : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The process id keeps test processes running at the same time out of each other's
        // registry file.
        dir = fs::temp_directory_path() / ("bar_ui_exports_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Set before any module is loaded, so that no stored state is read from or written to
        // another registry.
        win::registrySetPath((dir / "registry.db").string());
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        ASSERT_NE(loadBy(std::string(BAR_UI_MODS) + "/plugin/PvReoBar.orx"), nullptr) << win::moduleLoadError();
        library = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBar.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        // This needs the text database handle from above. The text becomes the caption expected of
        // the message boxes.
        setText(5101, u"Bar");
        // The host has no WS_VISIBLE style and serves only as the parent; several exports return
        // -1 without one.
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        // With an error code remove_all reports failure without throwing, so a failed cleanup does
        // not fail the suite.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
    }
    static void setText(int32_t id, const char16_t* text)
    {
        // The setter is looked up in the text database module, so texts can be set only after odbc
        // has been loaded.
        GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, id, text);
    }
    template <class Fn>
    static Fn exported(const char* name)
    {
        // An ASSERT needs a function returning void, so a missing export is reported with EXPECT
        // and its name.
        Fn fn = GetProcAs<Fn>(library, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // How many dialogs of the template ended in the script's log.
    static int runsOf(int templateId)
    {
        int runs = 0;
        // The line must begin with the whole number and its colon, so a search for 14 does not
        // count the lines of dialog 146.
        for (const std::string& line : ui::script::log())
            if (line.rfind("dialog " + std::to_string(templateId) + ": ended", 0) == 0) ++runs;
        return runs;
    }
    static inline fs::path dir;
    static inline HMODULE odbc = nullptr;
    static inline HMODULE library = nullptr;
    static inline HWND parent = nullptr;
};

TEST_F(Exports, WarningsRunOnceEachCodeMapped)
{
    auto barWarning1 = exported<int32_t (*)(HWND, const uint32_t*, const double*, const char16_t*, const char16_t*)>(
        "BarWarning1");
    auto barWarning2 = exported<int32_t (*)(HWND)>("BarWarning2");
    auto barWarningDlg = exported<int32_t (*)(HWND, const char16_t*)>("BarWarningDlg");
    auto bmWarningDlg = exported<int32_t (*)(HWND, double*, const char16_t*, const char16_t*)>("BmWarningDlg");
    auto warning2D = exported<int32_t (*)(HWND, int32_t)>("Warning2D");
    auto warningCut = exported<int32_t (*)(HWND)>("WarningCut");
    const uint32_t marks[2] = {3, 4};
    const double diameters[2] = {0.012, 0.016};
    double twelve = 12;
    // Some results differ from the dialog's own end code: cancel in BarWarningDlg turns 2 into 17,
    // and OK in WarningCut turns 1 into 29. Others, such as 18 and 21, pass unchanged. The null
    // texts and the null diameter check that the dialogs still run without them. With an empty
    // script the dialog gets no answer, and the export returns -1.
    const struct {
        const char* name;
        std::function<int32_t()> call;
        const char16_t* actions;
        int32_t result;
    } cases[] = {
        {"BarWarning1 ok", [&] { return barWarning1(parent, marks, diameters, u"B500B", nullptr); }, u"ok", 1},
        {"BarWarning1 cancel", [&] { return barWarning1(parent, marks, diameters, nullptr, nullptr); }, u"cancel", 1},
        {"BarWarning2 ok", [&] { return barWarning2(parent); }, u"ok", 1},
        {"BarWarning2 cancel", [&] { return barWarning2(parent); }, u"cancel", 2},
        {"BarWarningDlg ok", [&] { return barWarningDlg(parent, u"0"); }, u"ok", 1},
        {"BarWarningDlg cancel", [&] { return barWarningDlg(parent, u"0"); }, u"cancel", 17},
        {"BarWarningDlg other", [&] { return barWarningDlg(parent, nullptr); }, u"click 1291", 18},
        {"BmWarningDlg ok", [&] { return bmWarningDlg(parent, &twelve, u"B500B", u"7"); }, u"ok", 1},
        {"BmWarningDlg cancel", [&] { return bmWarningDlg(parent, nullptr, nullptr, nullptr); }, u"cancel", 2},
        {"Warning2D ok", [&] { return warning2D(parent, 0); }, u"ok", 1},
        {"Warning2D cancel", [&] { return warning2D(parent, 5); }, u"cancel", 2},
        {"Warning2D other", [&] { return warning2D(parent, 0); }, u"click 1295", 17},
        {"WarningCut ok", [&] { return warningCut(parent); }, u"ok", 29},
        {"WarningCut other after esc", [&] { return warningCut(parent); }, u"key focus esc; click 1055", 21},
        {"WarningCut without an answer", [&] { return warningCut(parent); }, u"", -1},
    };
    for (const auto& c : cases) {
        ui::script::clear();
        // A script that does not parse stops the test here, before a dialog opens with no usable
        // actions.
        ASSERT_TRUE(ui::script::load(c.actions));
        EXPECT_EQ(c.call(), c.result) << c.name;
    }
}

TEST_F(Exports, BarBreaksHandsTheStyleOnlyWhenConfirmed)
{
    auto lomy = exported<int32_t (*)(HWND, int32_t*)>("LomyPrutuDlg");
    // 42 is not a style the dialog offers, so it shows whether the export wrote to the variable.
    int32_t style = 42;
    ui::script::load(u"check 1217 1; cancel");
    EXPECT_EQ(lomy(parent, &style), 2);
    EXPECT_EQ(style, 42);
    ui::script::load(u"check 1217 1; ok");
    // The same choice is now confirmed, and radio button 1217 arrives as style 1.
    EXPECT_EQ(lomy(parent, &style), 1);
    EXPECT_EQ(style, 1);
    ui::script::load(u"ok");
    // The output pointer is optional; without it the end code is still returned.
    EXPECT_EQ(lomy(parent, nullptr), 1);
}

TEST_F(Exports, PlacementDefinitionModal)
{
    auto definePlace = exported<int32_t (*)(BarPlacementData*, uint8_t)>("DefinePlace");
    BarPlacementData record;
    // The record's window is still null here, and the export refuses to run without it.
    EXPECT_EQ(definePlace(&record, 1), -1);  // no parent window
    record.mainWindow = parent;
    // A pick ends the dialog and the export opens it again, so three picks and OK make four runs.
    // Cancel is returned as 0 here, not as 2. Button 1256 leaves the loop at once with 3.
    const struct {
        const char16_t* actions;
        int32_t result;
        int runs;
    } cases[] = {
        {u"expect 146 { click 1101 }; expect 146 { click 1108 }; expect 146 { click 1254 }; expect 146 { ok }", 1, 4},
        {u"expect 146 { click 1104 }; expect 146 { cancel }", 0, 2},
        {u"click 1256", 3, 1},
    };
    for (const auto& c : cases) {
        ui::script::clear();
        ASSERT_TRUE(ui::script::load(c.actions));
        EXPECT_EQ(definePlace(&record, 1), c.result);
        // The result alone would not show whether the dialog was reopened after each pick, so the
        // ended runs are counted.
        EXPECT_EQ(runsOf(146), c.runs) << ::testing::PrintToString(ui::script::log());
        EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
    }
}

TEST_F(Exports, ModelessPlacementReplacedAndClosed)
{
    auto definePlace = exported<int32_t (*)(BarPlacementData*, uint8_t)>("DefinePlace");
    // A null record asks to close the modeless dialog; 5100 comes back even when none is open.
    EXPECT_EQ(definePlace(nullptr, 0), 5100);  // nothing to close
    BarPlacementData record;
    record.mainWindow = parent;
    // The host window already counts, so later counts are compared with this baseline instead of
    // fixed numbers.
    const size_t before = ui::windowCount();
    EXPECT_EQ(definePlace(&record, 0), 1);
    const size_t one = ui::windowCount();
    EXPECT_GT(one, before);
    // A second modeless dialog closes the first with its window.
    EXPECT_EQ(definePlace(&record, 0), 1);
    // An equal count shows that the first dialog's windows went away when the second was created.
    EXPECT_EQ(ui::windowCount(), one);
    // The flag is 1 this time and was 0 above: with a null record it makes no difference to the
    // result.
    EXPECT_EQ(definePlace(nullptr, 1), 5100);
    EXPECT_EQ(ui::windowCount(), before);
}

TEST_F(Exports, PickLoopsOfThePlacementDialogs)
{
    auto insertToBm = exported<int32_t (*)(void*)>("InsertToBm");
    auto umist = exported<int32_t (*)(void*)>("UmistVPrurezu");
    auto selectLM = exported<int32_t (*)(HWND, void*)>("SelectLMPosNum");
    // The orphan keeps its default null window for the case without a parent.
    CKladeniBmData element, orphan;
    element.mainWindow = parent;
    element.diameter = 10;
    // The run count separates cases with equal results: a pick followed by cancel gives 2 after
    // two runs, a plain cancel gives 2 after one. The marks dialog ignores cancel and stays open
    // until OK, so it ends once with 0. Calls without a parent return -1 and run no dialog.
    const struct {
        const char* name;
        std::function<int32_t()> call;
        const char16_t* actions;
        int32_t result;
        int templateId, runs;
    } cases[] = {
        {"element: a pick shows it again", [&] { return insertToBm(&element); },
         u"expect 152 { click 1229 }; expect 152 { cancel }", 2, 152, 2},
        {"element cancel", [&] { return insertToBm(&element); }, u"cancel", 2, 152, 1},
        {"element without parent", [&] { return insertToBm(&orphan); }, u"", -1, 152, 0},
        // The placement in a section runs over its neighbours in the placement tests.
        {"cut without parent", [&] { return umist(nullptr); }, u"", -1, 134, 0},
        {"marks ok", [&] { return selectLM(parent, nullptr); }, u"ok", 0, 185, 1},
        {"marks cancel ignored", [&] { return selectLM(parent, nullptr); }, u"cancel; ok", 0, 185, 1},
    };
    for (const auto& c : cases) {
        ui::script::clear();
        ASSERT_TRUE(ui::script::load(c.actions));
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(runsOf(c.templateId), c.runs) << c.name << ::testing::PrintToString(ui::script::log());
    }
}

TEST_F(Exports, QuestionsAsMessageBoxes)
{
    setText(5137, u"The bar cannot be made.");
    setText(5138, u"Go on?");
    setText(5200, u"The shape is open.");
    auto errBar = exported<int32_t (*)(HWND, int32_t, int32_t)>("ErrBar");
    auto warningDlg = exported<int32_t (*)(HWND, const char16_t*)>("WarningDlg");
    // The answer is queued first, because the call blocks until its message box is answered.
    win::msgBoxPushAnswer(IDYES);
    // With the last argument 1 the text is set between texts 5137 and 5138, one per line; with 0
    // it is shown alone.
    EXPECT_EQ(errBar(parent, 5200, 1), IDYES);
    win::msgBoxPushAnswer(IDNO);
    EXPECT_EQ(errBar(parent, 5200, 0), IDNO);
    setText(5133, u"Mark %s is in use. Renumber it?");
    win::msgBoxPushAnswer(IDYES);
    EXPECT_EQ(warningDlg(parent, u"7"), IDYES);
    // A translation asking for a number is shown as it stands, never fed the text.
    setText(5133, u"Mark %d is in use.");
    warningDlg(parent, u"7");
    const auto boxes = win::msgBoxLog();
    // The checks below index the log, so a different count has to end the test here.
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].text, u"The bar cannot be made.\nThe shape is open.\nGo on?");
    EXPECT_EQ(boxes[1].text, u"The shape is open.");
    EXPECT_EQ(boxes[2].text, u"Mark 7 is in use. Renumber it?");
    EXPECT_EQ(boxes[3].text, u"Mark %d is in use.");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, u"Bar");
        // The second button is the default, so pressing Enter without reading answers No.
        EXPECT_EQ(box.type, UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
        EXPECT_EQ(box.owner, parent);
    }
}

TEST_F(Exports, LevelRowsAndTheEndTreatmentDialog)
{
    auto getLevels = exported<int32_t (*)(void (*)(void*))>("GetLevelParamDlg");
    // Static, because a lambda without captures is needed to convert to a plain function pointer,
    // and it can still reach a static variable.
    static int rows = 0;
    // The call succeeds without producing a row, so the callback is not invoked and a null
    // callback is accepted too.
    EXPECT_EQ(getLevels([](void*) { ++rows; }), 1);
    EXPECT_EQ(getLevels(nullptr), 1);
    EXPECT_EQ(rows, 0);

    auto anchorDlg = exported<int32_t (*)(HWND, double, uint8_t, BarAnchorParams*, double, uint8_t)>("AnchorDlg");
    // Without a record to fill the dialog is refused with -1, and no message box appears.
    EXPECT_EQ(anchorDlg(parent, 0.012, 0, nullptr, 1, 1), -1);
    EXPECT_TRUE(win::msgBoxLog().empty());

    // Without a parent nothing is shown: the record is filled for its kind from the stored state.
    BarAnchorParams anchor{};
    anchor.anchorChoice = 0;
    EXPECT_EQ(anchorDlg(nullptr, 12, 0, &anchor, 1, 1), 1);
    EXPECT_EQ(anchor.anchorChoice, 0);
    EXPECT_GT(anchor.anchorAngle, 0.0);
    EXPECT_GT(anchor.anchorLengthFactor, 0.0);  // the tail as a multiple of the diameter, the stored default
    // The length stays at -1 while the factor carries the size of the tail.
    EXPECT_EQ(anchor.anchorLength, -1.0);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

}  // namespace
