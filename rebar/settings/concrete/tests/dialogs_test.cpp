// The rounding dialog and the maximum bar length dialog in the test's own process, from the library's
// resource library, driven by the scripted user: modeless where the test looks at the dialog between the
// actions, modal through an owner loop of the test's own where the picks between two runs are the point.
// The folder's base plug-in shows lengths in millimetres without decimals (steps with four). Pictures of
// both dialogs are left in build/tests/settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "ConcreteFrame.h"
#include "MaxLenDlg.h"
#include "MaxLengthTable.h"
#include "Rounding.h"
#include "UnitsAndInputs.h"
#include "settings_fixture.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/msgbox.h"

namespace fs = std::filesystem;

namespace {

using namespace settings_test;

class SettingsDialogs : public DataFolderTest {
protected:
    static void SetUpTestSuite() { loadModules(); }
    void SetUp() override
    {
        setUnits(1000, 0);
        win::msgBoxClear();
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
        DataFolderTest::SetUp();
    }
    void TearDown() override
    {
        DataFolderTest::TearDown();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    static void run(HWND dialog, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog, actions, &error)) << error;
    }
    static std::vector<std::u16string> entries(HWND dialog, int id)
    {
        std::vector<std::u16string> out;
        const HWND list = ::GetDlgItem(dialog, id);
        for (LRESULT i = 0, n = ::SendMessageW(list, CB_GETCOUNT, 0, 0); i < n; ++i) {
            char16_t text[64] = {};
            ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    static std::u16string current(HWND dialog, int id)
    {
        const HWND list = ::GetDlgItem(dialog, id);
        const LRESULT i = ::SendMessageW(list, CB_GETCURSEL, 0, 0);
        char16_t text[64] = {};
        if (i >= 0) ::SendMessageW(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        return text;
    }
    static bool checked(HWND dialog, int id) { return ::SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
    static bool enabled(HWND dialog, int id) { return ::IsWindowEnabled(::GetDlgItem(dialog, id)) != FALSE; }
    static std::u16string boxes()
    {
        std::u16string texts;
        for (const auto& box : win::msgBoxLog()) texts += box.caption + u": " + box.text + u"|";
        return texts;
    }
    HINSTANCE previous = nullptr;
    UnitsAndInputs units;
};

// ---------------------------------------------------------------- rounding

struct RoundingValues {
    double line = 0.01, arc = 0.01, total = 0.01;
    uint8_t divideSame = 1, firstLonger = 1;
    int32_t type = -1;
};

// The dialog on the values, modeless: the actions, then the test's look, then the dialog goes.
class RoundingRun {
public:
    RoundingRun(UnitsAndInputs& units, RoundingValues& v)
        : dialog(nullptr, &units, &v.line, &v.arc, &v.total, &v.divideSame, &v.firstLonger, &v.type)
    {
        EXPECT_TRUE(dialog.Create(Rounding::IDD, nullptr));
        dialog.ShowWindow(SW_SHOW);
    }
    ~RoundingRun()
    {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
    HWND window() const { return dialog.m_hWnd; }
    Rounding dialog;
};

// The default steps open on 10.0000 and the total list offers 10, 50 and 100; the defaults' radios.
TEST_F(SettingsDialogs, RoundingOpensOnTheSteps)
{
    RoundingValues v;
    RoundingRun run(units, v);
    const HWND d = run.window();
    for (int id : {1004, 1005, 1006}) EXPECT_EQ(current(d, id), u"10.0000") << id;
    EXPECT_EQ(entries(d, 1004), (std::vector<std::u16string>{u"1.0000", u"2.5000", u"5.0000", u"10.0000", u"25.0000",
                                                             u"50.0000"}));
    EXPECT_EQ(entries(d, 1006), (std::vector<std::u16string>{u"10.0000", u"50.0000", u"100.0000"}));
    EXPECT_TRUE(checked(d, 1046) && checked(d, 1048) && checked(d, 1052));
    // Equal division: the first-piece choice and its frame are off.
    for (int id : {1048, 1049, 1050}) EXPECT_FALSE(enabled(d, id)) << id;
    SettingsDialogs::run(d, u"click 1047");
    for (int id : {1048, 1049, 1050}) EXPECT_TRUE(enabled(d, id)) << id;
}

// A new straight step rebuilds the total list at once: 5 is not offered beside a step of 50, and the total
// moves to 50.
TEST_F(SettingsDialogs, RoundingTotalFollowsTheSegments)
{
    RoundingValues v{0.001, 0.001, 0.005};
    RoundingRun run(units, v);
    const HWND d = run.window();
    EXPECT_EQ(current(d, 1006), u"5.0000");
    SettingsDialogs::run(d, u"select 1004 \"50.0000\"");
    EXPECT_EQ(entries(d, 1006), (std::vector<std::u16string>{u"50.0000", u"100.0000"}));
    EXPECT_EQ(current(d, 1006), u"50.0000");
    EXPECT_EQ(current(d, 1004), u"50.0000");
    EXPECT_EQ(current(d, 1005), u"1.0000");
    SettingsDialogs::run(d, u"ok");
    EXPECT_EQ(v.line, 0.05);
    EXPECT_EQ(v.arc, 0.001);
    EXPECT_EQ(v.total, 0.05);
}

TEST_F(SettingsDialogs, RoundingOkAndCancel)
{
    const struct {
        const char* name;
        RoundingValues start;
        const char16_t* actions;
        RoundingValues end;
        bool directionShown;
    } cases[] = {
        {"every choice changed", {}, u"select 1004 \"5.0000\"; select 1006 \"100.0000\"; click 1053; click 1047; click 1049; ok",
         {0.005, 0.01, 0.1, 0, 0, 1}, true},
        {"down is 0", {}, u"click 1054; ok", {0.01, 0.01, 0.01, 1, 1, 0}, true},
        // A direction that is none of the three: no radio, and OK leaves it.
        {"type 7 kept", {0.01, 0.01, 0.01, 1, 1, 7}, u"ok", {0.01, 0.01, 0.01, 1, 1, 7}, false},
        // Equal division stored as 2 shows off and is stored as 0; the first-piece choice is stored also
        // while it is disabled.
        {"DivideSame 2", {0.01, 0.01, 0.01, 2, 1, -1}, u"ok", {0.01, 0.01, 0.01, 0, 1, -1}, true},
        {"FirstLonger 2 while disabled", {0.01, 0.01, 0.01, 1, 2, -1}, u"ok", {0.01, 0.01, 0.01, 1, 0, -1}, true},
        {"cancel after changes", {}, u"select 1004 \"50.0000\"; click 1053; click 1047; cancel", {}, true},
        // A step that is no list entry leaves its list without a selection, and OK leaves its value.
        {"total not a step", {0.01, 0.01, 0.003, 1, 1, -1}, u"ok", {0.01, 0.01, 0.003, 1, 1, -1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoundingValues v = c.start;
        RoundingRun run(units, v);
        EXPECT_EQ(checked(run.window(), 1052) || checked(run.window(), 1053) || checked(run.window(), 1054),
                  c.directionShown);
        SettingsDialogs::run(run.window(), c.actions);
        EXPECT_EQ(v.line, c.end.line);
        EXPECT_EQ(v.arc, c.end.arc);
        EXPECT_EQ(v.total, c.end.total);
        EXPECT_EQ(v.divideSame, c.end.divideSame);
        EXPECT_EQ(v.firstLonger, c.end.firstLonger);
        EXPECT_EQ(v.type, c.end.type);
    }
    EXPECT_EQ(boxes(), u"");
}

// ---------------------------------------------------------------- maximum bar lengths

// The owner's loop: the dialog object kept across its picks; a pick asks the drawing with the button's
// caption as the prompt and the picked length text as the default, and a picked distance becomes that text.
int32_t runMaxLengths(UnitsAndInputs& units, int32_t standard, const char16_t* actions)
{
    EXPECT_TRUE(ui::script::load(actions));
    MaxLenDlg dialog(&units, standard, nullptr);
    for (;;) {
        const int32_t result = static_cast<int32_t>(dialog.DoModal());
        if (result != MaxLenDlg::kPickCode) return result;
        double distance = 0;
        if (PickLength(units, TrimPickPrompt(dialog.getPickPrompt()), win::toDouble(dialog.getPickedLength().c_str()),
                       &distance) == 5100) {
            char16_t text[400] = {};
            units.formatujDouble(text, distance, 0);
            dialog.setPickedLength(text);
        }
    }
}

// The dialog modeless for a look at its list: rows as "diameter|length|image|selected".
std::vector<std::u16string> rowsOf(HWND dialog)
{
    const HWND list = ::GetDlgItem(dialog, 1058);
    std::vector<std::u16string> rows;
    for (LRESULT i = 0, n = ::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); i < n; ++i) {
        char16_t texts[2][64] = {};
        for (int column = 0; column < 2; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = texts[column];
            item.cchTextMax = 64;
            ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        }
        LVITEMW image{};
        image.mask = LVIF_IMAGE;
        image.iItem = static_cast<int>(i);
        ::SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&image));
        const bool selected = ::SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(i), LVIS_SELECTED) != 0;
        rows.push_back(std::u16string(texts[0]) + u"|" + texts[1] + u"|" + win::intToText(image.iImage) +
                       (selected ? u"|*" : u"|"));
    }
    return rows;
}

const std::string kTwoGrades = "# grade | mark | 0 | diameters\nA | a | 0 | 6,8,10\nB | b | 0 | 8,12\n";

// One row per diameter of the steel table, in order, each once; the recorded length of 12 mm, the defaults
// of the others; the first run selects row 0 with its selected icon; headers 5301 and 5302.
TEST_F(SettingsDialogs, MaxLengthRows)
{
    writeText("CSNTMSDS.DAT", kTwoGrades);
    writeDoubles("CSNTMSDS.BIN", {12, 15});
    MaxLenDlg dialog(&units, 0, nullptr);
    ASSERT_TRUE(dialog.Create(MaxLenDlg::IDD, nullptr));
    EXPECT_EQ(rowsOf(dialog.m_hWnd), (std::vector<std::u16string>{u"6|12000|1|*", u"8|12000|0|", u"10|12000|0|",
                                                                   u"12|15000|0|"}));
    const HWND list = ::GetDlgItem(dialog.m_hWnd, 1058);
    char16_t header[32] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = header;
    column.cchTextMax = 32;
    ::SendMessageW(list, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(std::u16string(header), u"Length");
    EXPECT_EQ(column.fmt, LVCFMT_CENTER);
    RECT client{};
    ::GetClientRect(list, &client);
    EXPECT_EQ(column.cx, static_cast<int>((client.right - client.left) / 2.2));
    const auto images = reinterpret_cast<HIMAGELIST>(::SendMessageW(list, LVM_GETIMAGELIST, LVSIL_SMALL, 0));
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(images, &cx, &cy));
    EXPECT_EQ(cx, 12);
    EXPECT_EQ(ImageList_GetImageCount(images), 2);
    dialog.DestroyWindow();
    EXPECT_FALSE(ui::imageList(images).has_value());  // released with the window
}

// Two rows, a pick of 11500: both show it after the pick, and OK writes 11.5 m for both; the others keep
// theirs. The prompt is the button's caption without its '<'.
TEST_F(SettingsDialogs, MaxLengthPickForTheSelectedRows)
{
    writeText("CSNTMSDS.DAT", kTwoGrades);
    writeDoubles("CSNTMSDS.BIN", {12, 15});
    setAnswers({11500});
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    EXPECT_EQ(runMaxLengths(units, 0,
                            u"expect 123 { cell 1058 1 0 ctrl; click 1002 }\n"
                            u"expect 123 { snapshot max_lengths; ok }"),
              1);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_EQ(pickLog(), u"12288|Pick the length |12000;");
    EXPECT_EQ(readDoubles("CSNTMSDS.BIN"), (std::vector<double>{6, 11.5, 8, 11.5, 10, 12, 12, 15}));
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "max_lengths.png"));
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(SettingsDialogs, MaxLengthRuns)
{
    const std::vector<double> kept = {12, 15};
    const struct {
        const char* name;
        int32_t standard;
        std::string steel;
        const char16_t* actions;
        int32_t result;
        std::vector<double> written;  // the table file afterwards
    } cases[] = {
        // A cancelled pick: every selected row shows the text of the last one.
        {"pick cancelled", 0, kTwoGrades, u"expect 123 { cell 1058 3 0 ctrl; click 1002 }\nexpect 123 { ok }", 1,
         {6, 15, 8, 12, 10, 12, 12, 15}},
        // An edited value; the edits survive a pick.
        {"edited", 0, kTwoGrades,
         u"expect 123 { cell 1058 2 0; cell 1058 2 1; type focus \"9000\"; key focus enter; click 1002 }\n"
         u"expect 123 { ok }",
         1,
         {6, 12, 8, 12, 10, 9, 12, 15}},
        {"cancel after an edit", 0, kTwoGrades,
         u"cell 1058 2 0; cell 1058 2 1; type focus \"9000\"; key focus enter; cancel", 2,
         kept},
        // A readable table without diameters: OK writes the empty table.
        {"no diameters", 0, "# none\n", u"ok", 1, {}},
        // The diameters of code 7 are CSN's, and so is its table.
        {"code 7", 7, "A | a | 0 | 16\n", u"ok", 1, {16, 14}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("CSNTMSDS.DAT", c.steel);
        writeDoubles("CSNTMSDS.BIN", kept);
        setAnswers({});
        EXPECT_EQ(runMaxLengths(units, c.standard, c.actions), c.result);
        EXPECT_EQ(readDoubles("CSNTMSDS.BIN"), c.written);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        ui::script::clear();
    }
    EXPECT_EQ(boxes(), u"");
}

// A steel table that cannot be read is told once in the exception's box, with its name, the list stays empty
// through the picks, and OK leaves the table file as it was.
TEST_F(SettingsDialogs, MaxLengthWithoutSteelTable)
{
    writeDoubles("CSNTMSDS.BIN", {12, 15});
    writeDoubles("BS_TMSDS.BIN", {12, 13});
    setAnswers({});
    const struct {
        const char* name;
        int32_t standard;
        bool withFolder;
        const char* file;
        std::vector<double> kept;
        const char16_t* told;
    } cases[] = {
        {"file missing", 0, true, "CSNTMSDS.BIN", {12, 15}, u"An unexpected error occurred.\n\nCSNTMSDS.DAT"},
        {"TZRCDAT unset", 0, false, "CSNTMSDS.BIN", {12, 15}, u"An unexpected error occurred.\n\nCSNTMSDS.DAT"},
        {"BS has none", 3, true, "BS_TMSDS.BIN", {12, 13}, u"An unexpected error occurred."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        if (!c.withFolder) win::setEnv(u"TZRCDAT", std::nullopt);
        EXPECT_EQ(runMaxLengths(units, c.standard, u"expect 123 { click 1002 }\nexpect 123 { ok }"), 1);
        EXPECT_EQ(boxes(), u"MOBREL Exception: " + std::u16string(c.told) + u"|");
        EXPECT_EQ(readDoubles(c.file), c.kept);
        win::setEnv(u"TZRCDAT", win::utf8ToUtf16(dir.string()));
        ui::script::clear();
    }
}

// Help opens each dialog's topic of the help library in bin.
TEST_F(SettingsDialogs, HelpTopics)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    const auto opened = [&]() {
        const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
        std::u16string file = count ? GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1) : u"";
        const size_t topic = file.find(u"::/");
        return topic == std::u16string::npos ? file : file.substr(topic + 3);
    };
    RoundingValues v;
    {
        RoundingRun rounding(units, v);
        run(rounding.window(), u"click 1001");
    }
    EXPECT_EQ(opened(), u"settings/rounding.htm");
    writeText("CSNTMSDS.DAT", kTwoGrades);
    EXPECT_EQ(runMaxLengths(units, 0, u"click 1001; cancel"), IDCANCEL);
    EXPECT_EQ(opened(), u"settings/maximum_lengths.htm");
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

// The rounding dialog as a picture.
TEST_F(SettingsDialogs, RoundingPicture)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    RoundingValues v{0.005, 0.01, 0.05};
    Rounding dialog(nullptr, &units, &v.line, &v.arc, &v.total, &v.divideSame, &v.firstLonger, &v.type);
    ASSERT_TRUE(ui::script::load(u"click 1047; snapshot rounding; cancel"));
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "rounding.png"));
}

}  // namespace
