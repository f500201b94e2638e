// The settings window through its entry point, in the test's own process: a recording insertion object
// stands for the plug-in, the folder's base plug-in gives the view window, the registry is a file of the
// test's own. The window's picture is left in build/tests/table_settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "ColumnTableSheet.h"
#include "ElemLayerDlg.h"
#include "ProcAddress.h"
#include "TablesDLL.h"
#include "DocumentationDlg.h"
#include "TableColumnSetting.h"
#include "TblSetup.h"
#include "TextSettings.h"
#include "UnitsAndInputs.h"
#include "TzRegistry.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

struct Call {
    int32_t code, index;
    int32_t exportTarget = -1;  // code 12
    int32_t alignMode = -1;     // code 3
    int32_t orientation = -1;   // code 14
    std::u16string path;        // code 4
};

// The plug-in's side: every value handed over, in call order; a record to hand out for code 3.
class RecordingTable : public InsertTable {
public:
    void setValue(int32_t code, int32_t index, intptr_t value) override
    {
        Call call;
        call.code = code;
        call.index = index;
        if (code == 12) call.exportTarget = *reinterpret_cast<const int32_t*>(value);
        if (code == 3) {
            call.alignMode = reinterpret_cast<const TableData*>(value)->alignMode;
            handed = *reinterpret_cast<const TableData*>(value);
        }
        if (code == 14) call.orientation = *reinterpret_cast<const int32_t*>(value);
        if (code == 4) call.path = reinterpret_cast<const char16_t*>(value);
        calls.push_back(call);
    }
    void getValue(int32_t code, int32_t, void* out) override
    {
        if (code == 3 && record) *static_cast<TableData**>(out) = record;
    }
    const char16_t* drawingName() override { return u"Plan"; }
    void getErrorTexts(void (*)(const char16_t*, const char16_t*, const char16_t*, uint8_t)) override {}
    int32_t enumerateItems(void (*)(int32_t, int32_t)) override { return 0; }

    std::vector<int32_t> codes() const
    {
        std::vector<int32_t> out;
        for (const Call& c : calls) out.push_back(c.code);
        return out;
    }
    // The first call of a code.
    const Call* find(int32_t code) const
    {
        for (const Call& c : calls)
            if (c.code == code) return &c;
        return nullptr;
    }
    std::vector<Call> calls;
    TableData handed;  // the last record of code 3
    TableData* record = nullptr;
};

class TableSheetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static HMODULE base = loadBy(std::string(TABLE_SETTINGS_MODS) + "/base/PvReoBase.orx");
        ASSERT_NE(base, nullptr) << win::moduleLoadError();
        static HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr) << win::moduleLoadError();
        // Loaded once by its path, so that the library's bare name finds it.
        static HMODULE resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoBarTable.tzr");
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        setText(25, 1, u"Apply to the table");
        setText(13, 6220, u"Left");
        setText(13, 6222, u"Centre");
        setText(13, 5683, u"Message");
        setText(13, 5686, u"Kind");
        setText(13, 5687, u"Information");
        setText(13, 5688, u"Error");
        setText(13, 5689, u"Unknown message");
        setView = GetProcAs<void (*)(HWND)>(base, "TableSettingsBase_SetView");
        setStandard = GetProcAs<void (*)(int32_t)>(base, "TableSettingsBase_SetStandard");
    }
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("table_settings_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        ui::script::clear();
        view = ::CreateWindowExW(0, u"STATIC", u"View", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
        setView(view);
    }
    void TearDown() override
    {
        RunColumnBarTable(1, 0, nullptr, 0);
        setView(nullptr);
        ::DestroyWindow(view);
        ui::script::clear();
        fs::remove_all(dir);
    }
    static bool sectionExists(const char16_t* section)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        return registry.testTzKey(section, nullptr);
    }
    static void writeBin(const char16_t* section, const char16_t* name, const void* data, uint32_t size)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(section, nullptr));
        registry.SetTzBin(name, data, size);
        registry.CloseTzKey();
    }
    static int32_t readInt(const char16_t* section, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        int32_t value = -99;
        if (registry.openTzKey(section, nullptr)) {
            ReadExactBin(registry, name, &value, sizeof value);
            registry.CloseTzKey();
        }
        return value;
    }
    ColumnTableSheet* open(int32_t kind, int32_t edit = 0)
    {
        EXPECT_EQ(RunColumnBarTable(0, kind, &table, edit), 1);
        ColumnTableSheet* sheet = CurrentTableSheet();
        EXPECT_NE(sheet, nullptr);
        EXPECT_NE(sheet ? sheet->m_hWnd : nullptr, nullptr);
        return sheet;
    }
    void run(HWND window, const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
    }
    std::vector<WPARAM> viewChars()
    {
        std::vector<WPARAM> out;
        MSG msg{};
        while (::PeekMessageW(&msg, view, WM_CHAR, WM_CHAR, PM_REMOVE)) out.push_back(msg.wParam);
        return out;
    }
    static CRect clientRect(CWnd* parent, CWnd* control)
    {
        CRect r;
        control->GetWindowRect(&r);
        parent->ScreenToClient(&r);
        return r;
    }

    inline static void (*setView)(HWND) = nullptr;
    inline static void (*setStandard)(int32_t) = nullptr;
    fs::path dir;
    HWND view = nullptr;
    RecordingTable table;
};

TEST_F(TableSheetTest, OneWindowFromCreateToDestroy)
{
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 0) << "destroy without a window";
    EXPECT_EQ(RunColumnBarTable(2, 0, nullptr, 0), 0) << "toggle without a window";
    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 0) << "apply without a window";
    EXPECT_TRUE(table.calls.empty());

    ColumnTableSheet* sheet = open(1);
    EXPECT_EQ(table.ownerWindow, sheet->m_hWnd);
    EXPECT_TRUE(sheet->IsWindowVisible());
    EXPECT_EQ(RunColumnBarTable(0, 1, &table, 0), 0) << "a second window";
    EXPECT_EQ(CurrentTableSheet(), sheet);

    EXPECT_EQ(RunColumnBarTable(2, 0, nullptr, 0), 1);
    EXPECT_FALSE(sheet->IsWindowVisible());
    EXPECT_EQ(RunColumnBarTable(2, 0, nullptr, 0), 1);
    EXPECT_TRUE(sheet->IsWindowVisible());

    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    EXPECT_EQ(CurrentTableSheet(), nullptr);
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 0);
}

TEST_F(TableSheetTest, ApplyHandsTheSettingsOverInOrder)
{
    ColumnTableSheet* sheet = open(1);
    // A new table starts with the settings at once: the shape page's fifteen headers and widths, the
    // eight columns of the default order, eleven unit choices, three precisions, sixteen documentation
    // rows, the sum text and its precision; the format page's orientation; then the window's own.
    std::vector<int32_t> expected{-2};
    for (auto [code, count] : {std::pair{0, 15}, {1, 15}, {2, 8}, {8, 11}, {11, 3}, {9, 16}, {5, 1}, {11, 1}, {14, 1}})
        expected.insert(expected.end(), count, code);
    for (int32_t code : {12, 3, -1}) expected.push_back(code);
    EXPECT_EQ(table.codes(), expected);
    table.calls.clear();
    sheet->CheckRadioButton(1046, 1105, 1102);
    ::SendDlgItemMessageW(sheet->m_hWnd, 1155, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 1);
    ASSERT_EQ(table.codes(), expected);
    EXPECT_EQ(table.find(12)->exportTarget, 2);
    EXPECT_EQ(table.find(3)->alignMode, 2);
}

TEST_F(TableSheetTest, SectionFollowsTheTableKind)
{
    struct Case {
        int32_t kind;
        const char16_t* section;
    };
    for (const Case& c : {Case{3, u"FREELENGTHTABLE"}, Case{2, u"ROWTABLE"}, Case{1, u"COLUMNTABLE"},
                          Case{5, u"COLUMNTABLE"}}) {
        open(c.kind);
        EXPECT_EQ(currentTableKey, c.section) << c.kind;
        EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
        EXPECT_TRUE(sectionExists(c.section)) << "the state is saved under the kind's section";
        EXPECT_EQ(currentTableKey, c.section) << "the key outlives the window";
    }
}

TEST_F(TableSheetTest, EditingKeepsTheNewTablesSettings)
{
    TableData record;
    record.alignMode = 3;
    table.record = &record;
    writeBin(u"COLUMNTABLE", u"EXPORT", std::array<int32_t, 1>{2}.data(), 4);
    // Only the low byte of the flag counts.
    ColumnTableSheet* sheet = open(1, 0x101);
    EXPECT_TRUE(sheet->isEdit());
    EXPECT_TRUE(table.calls.empty()) << "an edited table is not rebuilt on opening";
    EXPECT_EQ(currentTableKey, u"EDIT_DATA");
    EXPECT_TRUE(sectionExists(u"EDIT_DATA")) << "written while the window opened";
    EXPECT_EQ(readInt(u"EDIT_DATA", u"ALIGNMODE"), 3);
    EXPECT_EQ(readInt(u"EDIT_DATA", u"EXPORT"), 0) << "an edited table starts at the drawing";
    EXPECT_EQ(::SendDlgItemMessageW(sheet->m_hWnd, 1155, CB_GETCURSEL, 0, 0), 3);
    CString ok;
    sheet->GetDlgItemText(IDOK, ok);
    EXPECT_EQ(std::u16string(ok.GetString()), u"Apply to the table");
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"EXPORT"), 2) << "the new tables' section is not written";
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"ALIGNMODE"), -99);
}

TEST_F(TableSheetTest, FreeLengthTableHasNoList)
{
    writeBin(u"FREELENGTHTABLE", u"EXPORT", std::array<int32_t, 1>{3}.data(), 4);
    ColumnTableSheet* sheet = open(3);
    EXPECT_EQ(sheet->exportTarget(), 0);
    EXPECT_FALSE(sheet->GetDlgItem(1105)->IsWindowEnabled());
    EXPECT_EQ(sheet->IsDlgButtonChecked(1046), BST_CHECKED);
    EXPECT_EQ(table.find(12)->exportTarget, 0);
}

// Values of another size than their field, or a target the plug-in does not know, are not taken.
TEST_F(TableSheetTest, DamagedValuesKeepTheDefaults)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> exportBytes, alignBytes;
        int32_t exportTarget, alignMode;
    };
    const Case cases[] = {
        {"short values", {1, 0}, {2}, 0, 0},
        {"long values", {1, 0, 0, 0, 9}, {2, 0, 0, 0, 0, 0, 0, 0}, 0, 0},
        {"unknown target", {7, 0, 0, 0}, {2, 0, 0, 0}, 0, 2},
        {"negative target", {0xFF, 0xFF, 0xFF, 0xFF}, {4, 0, 0, 0}, 0, 4},
        {"sound values", {1, 0, 0, 0}, {1, 0, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        writeBin(u"COLUMNTABLE", u"EXPORT", c.exportBytes.data(), static_cast<uint32_t>(c.exportBytes.size()));
        writeBin(u"COLUMNTABLE", u"ALIGNMODE", c.alignBytes.data(), static_cast<uint32_t>(c.alignBytes.size()));
        writeBin(u"COLUMNTABLE", u"PLACE", c.alignBytes.data(), static_cast<uint32_t>(c.alignBytes.size()));
        ColumnTableSheet sheet(1, nullptr, false);
        EXPECT_EQ(sheet.exportTarget(), c.exportTarget) << c.what;
        EXPECT_EQ(sheet.alignMode(), c.alignMode) << c.what;
    }
}

TEST_F(TableSheetTest, ExportRadioNamesTheTarget)
{
    ColumnTableSheet* sheet = open(1);
    CString caption;
    sheet->GetWindowText(caption);
    EXPECT_EQ(std::u16string(caption.GetString()), u"Table settings >> Drawing");
    run(sheet->m_hWnd, u"click 1102");
    sheet->GetWindowText(caption);
    EXPECT_EQ(std::u16string(caption.GetString()), u"Table settings >> Excel");
    EXPECT_EQ(sheet->exportTarget(), 2);
}

TEST_F(TableSheetTest, GrowingMovesTheButtonsAndTheTabs)
{
    ColumnTableSheet* sheet = open(1);
    std::vector<CWnd*> moved;
    for (CWnd* w = &sheet->m_ok; w && w->m_hWnd && moved.size() < 5; w = w->GetNextWindow(GW_HWNDNEXT))
        moved.push_back(w);
    ASSERT_EQ(moved.size(), 5u);
    std::vector<CRect> before;
    for (CWnd* w : moved) before.push_back(clientRect(sheet, w));
    const CRect tabBefore = clientRect(sheet, &sheet->m_tab);
    CRect window;
    sheet->GetWindowRect(&window);
    sheet->SetWindowPos(nullptr, 0, 0, window.Width() + 40, window.Height() + 30, SWP_NOMOVE | SWP_NOZORDER);
    for (size_t i = 0; i < moved.size(); ++i) {
        const CRect now = clientRect(sheet, moved[i]);
        EXPECT_EQ(now.top, before[i].top + 30) << i;
        EXPECT_EQ(now.left, before[i].left + (i >= 3 ? 40 : 0)) << i;
        EXPECT_EQ(now.Width(), before[i].Width()) << i;
    }
    CRect tab, windowNow, line;
    sheet->m_tab.GetWindowRect(&tab);
    sheet->GetWindowRect(&windowNow);
    sheet->GetDlgItem(1170)->GetWindowRect(&line);
    const LONG margin = tab.left - windowNow.left;
    EXPECT_EQ(windowNow.right - tab.right, margin);
    EXPECT_EQ(line.top - tab.bottom, margin);
    EXPECT_EQ(clientRect(sheet, &sheet->m_tab).top, tabBefore.top);
}

TEST_F(TableSheetTest, PlacementOnlyOfTheSameSize)
{
    ColumnTableSheet* sheet = open(1);
    CRect window;
    sheet->GetWindowRect(&window);
    sheet->SetWindowPos(nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    sheet = open(1);
    CRect again;
    sheet->GetWindowRect(&again);
    EXPECT_EQ(again.left, 123);
    EXPECT_EQ(again.top, 77);
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);

    WINDOWPLACEMENT other{};
    other.length = sizeof other;
    other.showCmd = SW_SHOWNORMAL;
    other.rcNormalPosition = RECT{300, 200, 300 + window.Width() + 10, 200 + window.Height()};
    writeBin(u"COLUMNTABLE", u"PLACE", &other, sizeof other);
    sheet = open(1);
    sheet->GetWindowRect(&again);
    EXPECT_NE(again.left, 300);
}

TEST_F(TableSheetTest, ListFileName)
{
    ColumnTableSheet* sheet = open(1);
    table.calls.clear();
    ui::script::load(u"file cancel");
    EXPECT_EQ(RunColumnBarTable(4, 0, &table, 0), 0);
    EXPECT_TRUE(table.calls.empty());
    EXPECT_FALSE(sheet->IsWindowVisible());
    const std::u16string path = win::utf8ToUtf16((dir / "Plan.lst").string());
    ui::script::load(u"file \"" + path + u"\"");
    EXPECT_EQ(RunColumnBarTable(4, 0, &table, 0), 1);
    ASSERT_EQ(table.calls.size(), 1u);
    EXPECT_EQ(table.calls[0].code, 4);
    EXPECT_EQ(table.calls[0].path, path);
    EXPECT_FALSE(sheet->IsWindowVisible());
}

TEST_F(TableSheetTest, OkAndCancelAnswerThePrompt)
{
    ColumnTableSheet* sheet = open(1);
    viewChars();
    sheet->SendMessage(WM_COMMAND, IDOK, 0);
    sheet->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(viewChars(), (std::vector<WPARAM>{13, 27}));
    EXPECT_TRUE(sheet->IsWindowVisible()) << "the window stays open";

    run(sheet->m_hWnd, u"cursor 0 0");
    EXPECT_EQ(sheet->SendMessage(kQueryCursorInside), 1) << "the edge counts";
    CRect client;
    sheet->GetClientRect(&client);
    POINT outside{client.right + 1, 5};
    sheet->ClientToScreen(&outside);
    ::SetCursorPos(outside.x, outside.y);
    EXPECT_EQ(sheet->SendMessage(kQueryCursorInside), 0);
}

TEST_F(TableSheetTest, StandardKeyNames)
{
    struct Case {
        int32_t standard;
        const char16_t* name;
    };
    for (const Case& c : {Case{0, u"CSN"}, Case{1, u"EUR"}, Case{4, u"NEN"}, Case{5, u"OTHER"}, Case{-1, u"OTHER"}}) {
        setStandard(c.standard);
        EXPECT_EQ(std::u16string(GetStandardKeyName()), c.name) << c.standard;
    }
    setStandard(0);
}

TEST_F(TableSheetTest, ErrorPageRows)
{
    ColumnTableSheet* sheet = open(1);
    PageTblError* page = sheet->errorPage();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->m_hWnd, nullptr);
    EXPECT_EQ(sheet->m_tab.GetItemCount(), 3) << "the shape, format and error pages";
    page->addEntry(u"Bar 3\nhas no shape", u"3", u"", 0);
    page->addEntry(nullptr, u"", u"x", 1);
    CListCtrl& list = page->m_list;
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(std::u16string(list.GetItemText(0, 0).GetString()), u"Bar 3 has no shape");
    EXPECT_EQ(std::u16string(list.GetItemText(0, 3).GetString()), u"Error");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 0).GetString()), u"Unknown message");
    EXPECT_EQ(std::u16string(list.GetItemText(1, 3).GetString()), u"Information");
    for (int row = 0; row < 2; ++row) {
        LVITEMW item{};
        item.mask = LVIF_IMAGE;
        item.iItem = row;
        list.SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        EXPECT_EQ(item.iImage, row) << "error image 0, information image 1";
    }
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    list.SendMessage(LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    EXPECT_EQ(column.cx, 180);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    run(sheet->m_hWnd, u"snapshot table_settings");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_settings.png"));
}

// The format page: sizes are stored in the stored unit and handed in drawing units (50 000 per stored
// unit in the test's base plug-in), all but the seventh line's height.
class FormatPageTest : public TableSheetTest {
protected:
    static constexpr double kDrawing = 50000.0;
    PageTblFormat* formatPage(ColumnTableSheet* sheet)
    {
        for (PageTbl* page : sheet->pages())
            if (auto* format = dynamic_cast<PageTblFormat*>(page)) return format;
        ADD_FAILURE() << "no format page";
        return nullptr;
    }
    static double readDouble(const char16_t* section, const char16_t* name)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        double value = -99;
        if (registry.openTzKey(section, nullptr)) {
            ReadExactBin(registry, name, &value, sizeof value);
            registry.CloseTzKey();
        }
        return value;
    }
    static bool enabled(CWnd* page, int id) { return page->GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    inline static void (*setSizeTextScale)(int32_t) = nullptr;
    void SetUp() override
    {
        TableSheetTest::SetUp();
        HMODULE base = GetModuleHandleW(u"PvReoBase.orx");
        setSizeTextScale = GetProcAs<void (*)(int32_t)>(base, "TableSettingsBase_SetSizeTextScale");
        ASSERT_NE(setSizeTextScale, nullptr);
        setSizeTextScale(0);
    }
    void TearDown() override
    {
        setSizeTextScale(0);
        TableSheetTest::TearDown();
    }
};

TEST_F(FormatPageTest, NoSectionGivesTheDefaults)
{
    ColumnTableSheet* sheet = open(1);
    PageTblFormat* page = formatPage(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->orientationMode(), 0);
    // Handed over at once: an upright A4, the zig-zag frame, no corner sign, the sizes in drawing units.
    const TableData& r = table.handed;
    EXPECT_NEAR(r.pageWidth, 0.21 * kDrawing, 1e-9);
    EXPECT_NEAR(r.pageHeight, 0.297 * kDrawing, 1e-9);
    EXPECT_NEAR(r.cornerSignSize, 0.005 * kDrawing, 1e-9);
    EXPECT_EQ(r.horzBorder1, 0.0);
    EXPECT_EQ(r.zigZagFrame, 1);
    EXPECT_EQ(r.drawBorderSign, 0);
    EXPECT_EQ(r.schemeRotate, 0);
    EXPECT_EQ(r.pageFitMode, 0);
    EXPECT_NEAR(r.headText.height, 0.0025 * kDrawing, 1e-9);
    EXPECT_NEAR(r.schemeLine.height, 0.03 * kDrawing, 1e-9);
    EXPECT_EQ(r.schemeAuxLine.height, 0.03) << "the seventh line's height is not converted";
    ASSERT_NE(table.find(14), nullptr);
    EXPECT_EQ(table.find(14)->orientation, 0);

    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    for (const char16_t* name : {u"CORNER", u"SCHEME", u"FORM1", u"FORM2", u"ORIENT_MODE"})
        EXPECT_EQ(readInt(u"COLUMNTABLE", name), 0) << win::utf16ToUtf8(name);
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"ALTERNATE"), 1);
    for (const char16_t* name : {u"OFF1", u"OFF2", u"OFF3", u"OFF4"}) EXPECT_EQ(readDouble(u"COLUMNTABLE", name), 0.0);
    EXPECT_EQ(readDouble(u"COLUMNTABLE", u"SIGN"), 0.005);
    EXPECT_EQ(readDouble(u"COLUMNTABLE", u"HEI"), 0.297);
    EXPECT_EQ(readDouble(u"COLUMNTABLE", u"WID"), 0.21);
}

TEST_F(FormatPageTest, StandardFormatsSetThePage)
{
    struct Case {
        int32_t form1, form2;
        double width, height;
        uint8_t variant;
    };
    // A free size hands the stored size; an unknown format changes nothing.
    const Case cases[] = {{0, 3, 0.42, 0.297, 0}, {0, 5, 0.21, 0.297, 1}, {0, 6, 0.297, 0.42, 2},
                          {0, 1, 0.297, 0.21, 0}, {1, 3, 0.1, 0.2, 0},     {0, 9, 0.1, 0.2, 0}};
    for (const Case& c : cases) {
        writeBin(u"COLUMNTABLE", u"FORM1", &c.form1, 4);
        writeBin(u"COLUMNTABLE", u"FORM2", &c.form2, 4);
        const double width = 0.1, height = 0.2;
        writeBin(u"COLUMNTABLE", u"WID", &width, 8);
        writeBin(u"COLUMNTABLE", u"HEI", &height, 8);
        table.calls.clear();
        open(1);
        EXPECT_NEAR(table.handed.pageWidth, c.width * kDrawing, 1e-9) << c.form1 << " " << c.form2;
        EXPECT_NEAR(table.handed.pageHeight, c.height * kDrawing, 1e-9) << c.form1 << " " << c.form2;
        EXPECT_EQ(table.handed.pageFitMode, c.variant) << c.form2;
        EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    }
}

// Each stored offset reaches the border it names and is written back under the same name.
TEST_F(FormatPageTest, OffsetsReachTheirBorders)
{
    struct Case {
        const char16_t* name;
        double TableData::*border;
    };
    const Case cases[] = {{u"OFF3", &TableData::horzBorder1},
                          {u"OFF2", &TableData::horzBorder2},
                          {u"OFF4", &TableData::vertBorder1},
                          {u"OFF1", &TableData::vertBorder2}};
    for (const Case& c : cases) {
        for (const char16_t* name : {u"OFF1", u"OFF2", u"OFF3", u"OFF4"}) {
            const double value = name == std::u16string_view(c.name) ? 0.002 : 0.0;
            writeBin(u"COLUMNTABLE", name, &value, 8);
        }
        open(1);
        const std::string name = win::utf16ToUtf8(c.name);
        for (const Case& other : cases)
            EXPECT_NEAR(table.handed.*other.border, &other == &c ? 0.002 * kDrawing : 0.0, 1e-9)
                << name << " read into " << win::utf16ToUtf8(other.name) << "'s border";
        EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
        EXPECT_EQ(readDouble(u"COLUMNTABLE", c.name), 0.002) << name;
    }
}

// A stored section: the text and line records in their numbered sub-sections, values missing in it at the
// values the page is built with.
TEST_F(FormatPageTest, RecordsByTheirSubsections)
{
    const int32_t corner = 1;
    writeBin(u"COLUMNTABLE", u"CORNER", &corner, 4);
    TextData header(6);
    header.height = 0.004;
    header.save(u"COLUMNTABLE", 1);  // the header texts
    TextData sums(5);
    sums.height = 0.006;
    sums.save(u"COLUMNTABLE", 6);  // the sum row texts
    LineData rows(4);
    rows.height = 0.02;
    rows.save(u"COLUMNTABLE", 2);  // the lines between body rows
    open(1);
    const TableData& r = table.handed;
    EXPECT_EQ(r.headText.colour, 6);
    EXPECT_NEAR(r.headText.height, 0.004 * kDrawing, 1e-9);
    EXPECT_EQ(r.footText.colour, 5);
    EXPECT_EQ(r.horzLine.colour, 4);
    EXPECT_NEAR(r.horzLine.height, 0.02 * kDrawing, 1e-9);
    EXPECT_EQ(r.inscrText.colour, 4) << "its sub-section is missing: the record's default";
    EXPECT_EQ(r.drawBorderSign, 1);
    EXPECT_EQ(r.zigZagFrame, 0) << "missing in a stored section: off";
    EXPECT_EQ(r.cornerSignSize, 0.0);

    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    TextData back(1);
    back.load(u"COLUMNTABLE", 6);
    EXPECT_EQ(back.colour, 5);
    LineData frame(1);
    frame.load(u"COLUMNTABLE", 1);
    EXPECT_EQ(frame.colour, 3) << "the outer frame under LineData1";
    LineData under(1);
    under.load(u"COLUMNTABLE", 4);
    EXPECT_EQ(under.colour, 3) << "the line under the header under LineData4";
}

// An edited table's record: its size stays as a free size, its flags are taken, the sizes come back to
// the stored unit.
TEST_F(FormatPageTest, ReadFromTheTable)
{
    TableData record;
    record.pageWidth = 0.5 * kDrawing;
    record.pageHeight = 0.3 * kDrawing;
    record.pageFitMode = 2;
    record.drawBorderSign = 1;
    record.schemeRotate = 1;
    record.zigZagFrame = 0;
    record.horzBorder1 = 0.01 * kDrawing;
    record.headText.height = 0.005 * kDrawing;
    record.schemeAuxLine.height = 0.07;
    table.record = &record;
    ColumnTableSheet* sheet = open(1, 1);
    PageTblFormat* page = formatPage(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->form1(), 1);
    EXPECT_EQ(page->corner(), 1);
    EXPECT_EQ(page->scheme(), 1);
    EXPECT_EQ(page->alternate(), 0);
    EXPECT_NEAR(page->record().pageWidth, 0.5, 1e-12);
    EXPECT_NEAR(page->record().headText.height, 0.005, 1e-12);
    EXPECT_EQ(page->record().schemeAuxLine.height, 0.07);
    EXPECT_EQ(page->IsDlgButtonChecked(1015), BST_CHECKED);
    EXPECT_FALSE(enabled(page, 1016)) << "a free size";

    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 1);
    const TableData& r = table.handed;
    EXPECT_NEAR(r.pageWidth, record.pageWidth, 1e-9);
    EXPECT_NEAR(r.pageHeight, record.pageHeight, 1e-9);
    EXPECT_EQ(r.pageFitMode, 2);
    EXPECT_NEAR(r.horzBorder1, record.horzBorder1, 1e-9);
    EXPECT_NEAR(r.headText.height, record.headText.height, 1e-9);
    EXPECT_EQ(r.drawBorderSign, 1);
    EXPECT_EQ(r.schemeRotate, 1);

    // A standard format chosen now keeps the table's paper variant for A4 and A3 upright or across.
    page->CheckRadioButton(1014, 1015, 1014);
    ::SendDlgItemMessageW(page->m_hWnd, 1016, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 1);
    EXPECT_NEAR(table.handed.pageWidth, 0.297 * kDrawing, 1e-9);
    EXPECT_EQ(table.handed.pageFitMode, 2);
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    EXPECT_EQ(readInt(u"EDIT_DATA", u"FORM1"), 0);
    EXPECT_EQ(readInt(u"EDIT_DATA", u"FORM2"), 2);
    EXPECT_NEAR(readDouble(u"EDIT_DATA", u"WID"), 0.5, 1e-12);
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"FORM1"), -99) << "the new tables' section is not written";
}

TEST_F(FormatPageTest, ControlsByKindCornerAndFormat)
{
    struct Case {
        int32_t kind;
        bool scheme, orientation;
    };
    for (const Case& c : {Case{1, true, false}, Case{2, false, false}, Case{3, true, true}}) {
        PageTblFormat* page = formatPage(open(c.kind));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(enabled(page, 1040), c.scheme) << c.kind;
        EXPECT_EQ(enabled(page, 1168), c.orientation) << c.kind;
        EXPECT_EQ(enabled(page, 1167), c.orientation) << c.kind;
        EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    }
    setSizeTextScale(1);
    ColumnTableSheet* sheet = open(1);
    PageTblFormat* page = formatPage(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(enabled(page, 1025));
    EXPECT_FALSE(enabled(page, 1026)) << "corner off";
    EXPECT_FALSE(enabled(page, 1105));
    EXPECT_TRUE(enabled(page, 1037)) << "the offsets on paper with the size-text-scale flag";
    EXPECT_FALSE(enabled(page, 1036));
    run(page->m_hWnd, u"click 1023");
    EXPECT_FALSE(enabled(page, 1025));
    EXPECT_TRUE(enabled(page, 1026)) << "corner on: the paper size only";
    EXPECT_TRUE(enabled(page, 1105));
    EXPECT_TRUE(enabled(page, 1016));
    EXPECT_FALSE(enabled(page, 1022)) << "a standard format";
    run(page->m_hWnd, u"click 1015");
    EXPECT_FALSE(enabled(page, 1016));
    EXPECT_TRUE(enabled(page, 1022));
    EXPECT_TRUE(enabled(page, 1019));
    EXPECT_FALSE(enabled(page, 1021));
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    run(sheet->m_hWnd, u"tab 1 1063");
    EXPECT_TRUE(page->IsWindowVisible());
    run(page->m_hWnd, u"snapshot table_format_page");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_format_page.png"));
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"CORNER"), 1);
    EXPECT_EQ(readInt(u"COLUMNTABLE", u"FORM1"), 1);
}

// The plug-in's column settings of a stored table, as the column setup reads them back.
class ColumnsTable : public RecordingTable {
public:
    void getValue(int32_t code, int32_t index, void* out) override
    {
        const auto valid = [index](size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
        if (code == 0 && valid(headers.size())) *static_cast<const char16_t**>(out) = headers[index].c_str();
        if (code == 1 && valid(widths.size())) *static_cast<double*>(out) = widths[index];
        if (code == 2 && index < 0) *static_cast<int32_t*>(out) = static_cast<int32_t>(order.size());
        if (code == 2 && valid(order.size())) *static_cast<int32_t*>(out) = order[index];
    }
    std::vector<std::u16string> headers;
    std::vector<double> widths;
    std::vector<int32_t> order;
};

class ColumnSetupTest : public TableSheetTest {
protected:
    void SetUp() override
    {
        TableSheetTest::SetUp();
        currentTableKey = u"COLUMNTABLE";
        setStandard(0);
        saved = AfxGetResourceHandle();
        AfxSetResourceHandle(GetModuleHandleW(u"PvReoBarTable.tzr"));
    }
    void TearDown() override
    {
        AfxSetResourceHandle(saved);
        setStandard(0);
        TableSheetTest::TearDown();
    }
    static std::vector<uint32_t> inserted(const TblSetupColumn& setup)
    {
        std::vector<uint32_t> out;
        for (uint32_t i = 0; i < 15; ++i)
            if (setup.insertFlags()[i]) out.push_back(i);
        return out;
    }
    UnitsAndInputs units;
    HINSTANCE saved = nullptr;
};

TEST_F(ColumnSetupTest, DefaultsByStandard)
{
    {
        TblSetupColumn setup(&units, nullptr);
        EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 1, 3, 5, 6, 7, 8, 9}));
        EXPECT_EQ(inserted(setup), setup.order());
        for (int i = 0; i < 15; ++i) {
            EXPECT_EQ(setup.fixedFlags()[i], i == 5 ? 1 : 0) << i;
            EXPECT_EQ(setup.widths()[i], i == 5 ? 0.06 : 0.021) << i;
        }
        EXPECT_EQ(setup.summaryCode(), 9);
        for (int which = 0; which < 3; ++which) EXPECT_EQ(setup.precision(which), 3);
        EXPECT_EQ(setup.unitChoices()[8], 1);
        EXPECT_EQ(setup.unitChoices()[3], 0);
        // A code that names no sum column changes nothing.
        setup.setSummaryCode(5);
        EXPECT_EQ(setup.summaryCode(), 9);
        setup.setSummaryCode(8);
        EXPECT_EQ(setup.summaryCode(), 8);
    }
    setStandard(2);
    TblSetupColumn setup(&units, nullptr);
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 1, 2, 4, 5, 6, 7, 8, 9, 11}));
    EXPECT_EQ(setup.widths()[0], 0.016);
}

// The column order handed over: fixed widths in drawing units (50 000 per stored unit), headers with real
// line feeds; a stored table's settings come back.
TEST_F(ColumnSetupTest, HandedToAndTakenFromTheTable)
{
    ColumnsTable columns;
    columns.headers.assign(15, u"");
    columns.headers[3] = u"Bar\nlength";
    columns.widths.assign(15, 0.0);
    columns.widths[8] = 0.03 * 50000;
    // Ids outside the fifteen columns, and one named twice, are dropped.
    columns.order = {0, 8, 9, 17, -1, 8};
    TblSetupColumn setup(&units, nullptr);
    setup.readFromTableData(TableData(), &columns);
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 8, 9}));
    EXPECT_EQ(inserted(setup), setup.order());
    EXPECT_EQ(setup.headerText(3), u"Bar\\nlength");
    EXPECT_EQ(setup.fixedFlags()[8], 1);
    EXPECT_NEAR(setup.widths()[8], 0.03, 1e-12);
    EXPECT_EQ(setup.fixedFlags()[5], 0) << "a width of 0: not fixed";
    EXPECT_EQ(setup.widths()[5], 0.06) << "but the width stays";

    RecordingTable plugin;
    TableData record;
    setup.writeToTableData(record, &plugin);
    std::vector<int32_t> widthsAndOrder;
    for (const Call& c : plugin.calls)
        if (c.code == 2) widthsAndOrder.push_back(c.code);
    EXPECT_EQ(widthsAndOrder.size(), 3u);
}

TEST_F(ColumnSetupTest, DamagedOrderTakesTheDefault)
{
    struct Case {
        const char* what;
        int32_t count;
        std::vector<uint32_t> ids;
        std::vector<uint32_t> order;
    };
    const std::vector<uint32_t> standard{0, 1, 3, 5, 6, 7, 8, 9};
    const Case cases[] = {
        {"more than fifteen", 16, std::vector<uint32_t>(16, 1), standard},
        {"an id beyond the columns", 2, {1, 15}, standard},
        {"fewer ids than counted", 3, {1, 2}, standard},
        {"sound", 2, {9, 1}, {9, 1}},
    };
    for (const Case& c : cases) {
        writeBin(u"COLUMNTABLE\\CSN", u"COUNTBTN", &c.count, 4);
        writeBin(u"COLUMNTABLE\\CSN", u"POSBTN", c.ids.data(), static_cast<uint32_t>(c.ids.size() * 4));
        TblSetupColumn setup(&units, nullptr);
        EXPECT_EQ(setup.order(), c.order) << c.what;
    }
}

// The column that carries the sums stays in the table; OK stores the choice.
TEST_F(ColumnSetupTest, DialogKeepsTheSumColumn)
{
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    setText(13, 6736, u"m");
    setText(13, 6737, u"mm");
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const auto runDialog = [](TblSetupColumn& setup, const std::u16string& actions) {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        return setup.DoModal();
    };
    {
        TblSetupColumn setup(&units, nullptr);
        EXPECT_EQ(runDialog(setup, u"click 1055\nsnapshot table_column_setup\nok"), IDOK);
        EXPECT_EQ(setup.insertFlags()[9], 1) << "column 9 carries the sums";
    }
    {
        TblSetupColumn setup(&units, nullptr);
        EXPECT_EQ(runDialog(setup, u"click 1042\nclick 1055\nok"), IDOK);
        EXPECT_EQ(setup.insertFlags()[9], 0);
        EXPECT_EQ(setup.summaryCode(), 8);
    }
    {
        TblSetupColumn setup(&units, nullptr);
        EXPECT_EQ(runDialog(setup, u"click 1041\nclick 1005\ncancel"), IDCANCEL);
    }
    TblSetupColumn again(&units, nullptr);
    EXPECT_EQ(again.summaryCode(), 8);
    EXPECT_EQ(again.order(), (std::vector<uint32_t>{0, 1, 3, 5, 6, 7, 8}));
    EXPECT_EQ(again.insertFlags()[9], 0);
}

TEST_F(ColumnSetupTest, SetupFiles)
{
    TblSetupColumn setup(&units, nullptr);
    // Eight columns with one-letter headers: 292 + 8 × 4 + 15 × (4 + 2) bytes.
    ColumnsTable letters;
    for (char16_t c = u'A'; c < u'A' + 15; ++c) letters.headers.push_back(std::u16string(1, c));
    letters.widths.assign(15, 0.0);
    letters.order = {0, 1, 3, 5, 6, 7, 8, 9};
    setup.readFromTableData(TableData(), &letters);
    std::vector<uint8_t> image = setup.setupFileImage();
    ASSERT_EQ(image.size(), 414u);
    EXPECT_EQ(image[292 + 32], 2) << "m of the first header";
    EXPECT_EQ(image[292 + 32 + 4], 'A');

    // Back into another setup; a truncated file, a count above fifteen or an id beyond the columns, and a
    // text running past the end are refused and change nothing.
    TblSetupColumn other(&units, nullptr);
    const std::u16string before = other.headerText(0);
    for (size_t size : {size_t(0), size_t(291), image.size() - 1}) {
        EXPECT_FALSE(other.takeSetupFileImage(image.data(), size)) << size;
        EXPECT_EQ(other.headerText(0), before) << size;
    }
    std::vector<uint8_t> damaged = image;
    damaged[288] = 16;
    EXPECT_FALSE(other.takeSetupFileImage(damaged.data(), damaged.size()));
    damaged = image;
    damaged[292] = 15;
    EXPECT_FALSE(other.takeSetupFileImage(damaged.data(), damaged.size()));
    damaged = image;
    damaged[292 + 32] = 0x7F;
    EXPECT_FALSE(other.takeSetupFileImage(damaged.data(), damaged.size()));
    // m = 0 keeps a header.
    damaged = image;
    damaged.erase(damaged.begin() + 292 + 32 + 4, damaged.begin() + 292 + 32 + 6);
    damaged[292 + 32] = 0;
    ASSERT_TRUE(other.takeSetupFileImage(damaged.data(), damaged.size()));
    EXPECT_EQ(other.headerText(0), before);
    EXPECT_EQ(other.headerText(1), u"B");
    ASSERT_TRUE(other.takeSetupFileImage(image.data(), image.size()));
    EXPECT_EQ(other.setupFileImage(), image);

    // Through the file dialog: a cancel changes nothing; a file is loaded.
    const fs::path path = dir / "letters.ctbl";
    {
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    TblSetupColumn loaded(&units, nullptr);
    ui::script::load(u"file cancel");
    EXPECT_EQ(loaded.loadSetupFile(), IDCANCEL);
    EXPECT_EQ(loaded.headerText(0), before);
    ui::script::load(u"file \"" + win::utf8ToUtf16(path.string()) + u"\"");
    EXPECT_EQ(loaded.loadSetupFile(), IDOK);
    EXPECT_EQ(loaded.headerText(0), u"A");
    EXPECT_EQ(loaded.precision(0), 3) << "the precisions are not in the file";
}

// The shape page hands the columns, the sums and the inscription over.
// In the dialog: a cancelled save writes nothing; a saved setup comes back over every change but the
// precisions, a two-line header as it was typed.
TEST_F(ColumnSetupTest, SavedAndLoadedInTheDialog)
{
    fs::create_directories(dir / "setups");
    const fs::path path = dir / "setups" / "saved.ctbl";
    const std::u16string file = win::utf8ToUtf16(path.string());
    TblSetupColumn setup(&units, nullptr);
    std::string error;
    ASSERT_TRUE(ui::script::load(u"file cancel\nclick 1024\n"
                                 u"type 1093 \"Mark\\\\nno.\"\nclick 1040\n"
                                 u"file \"" + file + u"\"\nclick 1024\n"
                                 u"type 1093 \"X\"\nclick 1040\nclick 1023\nclick 1061\nselect 1031 1\n"
                                 u"file \"" + file + u"\"\nclick 1038\nok",
                                 &error))
        << error;
    EXPECT_EQ(setup.DoModal(), IDOK);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "setups"), fs::directory_iterator()), 1) << "the cancel wrote none";
    // Nine columns, each header with its length and zero.
    size_t texts = 0;
    for (int32_t i = 0; i < 15; ++i) texts += 4 + win::utf16ToUtf8(setup.headerText(i)).size() + 1;
    EXPECT_EQ(fs::file_size(path), 292 + 4 * 9 + texts);
    EXPECT_EQ(setup.headerText(0), u"Mark\\nno.");
    EXPECT_EQ(setup.insertFlags()[4], 1);
    EXPECT_EQ(setup.insertFlags()[2], 0);
    EXPECT_EQ(setup.fixedFlags()[0], 0);
    EXPECT_EQ(inserted(setup), (std::vector<uint32_t>{0, 1, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(setup.order().size(), 9u);
    EXPECT_EQ(setup.precision(0), 1) << "the precisions stay as the dialog had them";
    TblSetupColumn stored(&units, nullptr);
    EXPECT_EQ(stored.headerText(0), u"Mark\\nno.") << "saved on OK";
}

TEST_F(ColumnSetupTest, ShapePageHandsTheColumnsOver)
{
    writeBin(u"COLUMNTABLE", u"INSCR", std::array<int32_t, 1>{1}.data(), 4);
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"COLUMNTABLE", nullptr));
        registry.SetTzString(u"INSCRTXT", u"Bar\\nschedule");
        registry.CloseTzKey();
    }
    open(1);
    EXPECT_EQ(table.handed.tableKind, 9) << "the sums in column 9";
    EXPECT_EQ(table.handed.drawInscription, 1);
    EXPECT_EQ(std::u16string(table.handed.getInscription()), u"Bar\nschedule");
    std::vector<int32_t> order;
    for (const Call& c : table.calls)
        if (c.code == 2) order.push_back(c.index);
    EXPECT_EQ(order.size(), 8u);
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    ColumnTableSheet* sheet = CurrentTableSheet();
    run(sheet->pages()[0]->m_hWnd, u"snapshot table_shape_page");
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    TblSetupColumn stored(&units, nullptr);
    EXPECT_EQ(stored.order().size(), 8u) << "saved with the window";
}

// The plug-in's side of a row table: what the row setup hands over, and a stored table to read back.
class RowSettingsTable : public RecordingTable {
public:
    void setValue(int32_t code, int32_t index, intptr_t value) override
    {
        RecordingTable::setValue(code, index, value);
        if (code == 0) headersSent.emplace_back(reinterpret_cast<const char16_t*>(value));
        if (code == 5) captionsSent.emplace_back(reinterpret_cast<const char16_t*>(value));
        if (code == 1) widthsSent.push_back(*reinterpret_cast<const double*>(value));
        if (code == 2) orderSent.push_back(*reinterpret_cast<const int32_t*>(value));
        if (code == 7) rowSent = *reinterpret_cast<const RowTableData*>(value);
    }
    void getValue(int32_t code, int32_t index, void* out) override
    {
        const auto valid = [index](size_t size) { return index >= 0 && static_cast<size_t>(index) < size; };
        if (code == 0 && valid(headers.size())) *static_cast<const char16_t**>(out) = headers[index].c_str();
        if (code == 1 && valid(widths.size())) *static_cast<double*>(out) = widths[index];
        if (code == 2 && index < 0) *static_cast<int32_t*>(out) = static_cast<int32_t>(order.size());
        if (code == 2 && valid(order.size())) *static_cast<int32_t*>(out) = order[index];
        // As the plug-in answers: the count in a pointer-wide slot.
        if (code == 5 && index < 0) {
            *static_cast<intptr_t*>(out) = 0;
            *static_cast<int32_t*>(out) = static_cast<int32_t>(captions.size());
        }
        if (code == 5 && valid(captions.size())) *static_cast<const char16_t**>(out) = captions[index].c_str();
        if (code == 7) *static_cast<RowTableData*>(out) = row;
    }
    std::vector<std::u16string> headers, captions, headersSent, captionsSent;
    std::vector<double> widths, widthsSent;
    std::vector<int32_t> order, orderSent;
    RowTableData row, rowSent;
};

class RowSetupTest : public ColumnSetupTest {
protected:
    void SetUp() override
    {
        ColumnSetupTest::SetUp();
        currentTableKey = u"ROWTABLE";
    }
};

TEST_F(RowSetupTest, NoKeyGivesTheDefaults)
{
    TblSetupRow setup(&units, nullptr);
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 3, 4, 1, 5}));
    EXPECT_EQ(setup.summaryCode(), 5);
    setup.setSummaryCode(9);
    EXPECT_EQ(setup.summaryCode(), 5);
    EXPECT_EQ(setup.loadSetupFile(), 0);
    TZToolBar strip;
    setup.fillColumnStrip(strip, 0);
    EXPECT_TRUE(strip.visible(3));
    EXPECT_FALSE(strip.visible(2));

    RowSettingsTable plugin;
    TableData record;
    setup.writeToTableData(record, &plugin);
    EXPECT_EQ(plugin.orderSent, (std::vector<int32_t>{0, 3, 4, 1, 5}));
    // The headers of columns 0 to 5: both steel-mark forms carry line 2's.
    ASSERT_EQ(plugin.headersSent.size(), 6u);
    EXPECT_EQ(plugin.headersSent[2], plugin.headersSent[3]);
    EXPECT_EQ(plugin.headersSent[1], setup.text(3));
    // Without the left-over row: "TXT6", "TXT7", "TXT9", "TXT10".
    EXPECT_EQ(plugin.captionsSent, (std::vector<std::u16string>{setup.text(5), setup.text(6), setup.text(8), setup.text(9)}));
    EXPECT_EQ(plugin.widthsSent, std::vector<double>(6, 0.0)) << "no column fixed";
    EXPECT_EQ(plugin.rowSent.drawClassSteel, 1);
    EXPECT_EQ(plugin.rowSent.steelMark, 1);
    EXPECT_EQ(plugin.rowSent.leftOver, 5.0);
    int32_t precisions = 0;
    for (const Call& c : plugin.calls) precisions += c.code == 11;
    EXPECT_EQ(precisions, 6);
}

// A stored table: five captions switch the left-over row on and give "TXT8" the fourth; the header of
// column 3 wins over that of column 2; ids that name no column are dropped.
TEST_F(RowSetupTest, TakenFromTheTable)
{
    RowSettingsTable stored;
    stored.headers = {u"A", u"B", u"C2", u"C3", u"D", u"E\nF"};
    stored.captions = {u"one", u"two", u"three", u"four", u"five"};
    stored.widths = {0, 0, 0.02 * 50000, 0, 0, 0};
    stored.order = {0, 2, 7, -1, 4, 2};
    stored.row.drawClassSteel = 0;
    stored.row.steelMark = 0;
    stored.row.leftOver = 2.5;
    TblSetupRow setup(&units, nullptr);
    setup.readFromTableData(TableData(), &stored);
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(setup.text(0), u"A");
    EXPECT_EQ(setup.text(1), u"C3");
    EXPECT_EQ(setup.text(3), u"B");
    EXPECT_EQ(setup.text(4), u"E\\nF");
    EXPECT_EQ(setup.drawLeftover(), 1);
    EXPECT_EQ(setup.text(7), u"four") << "TXT8, the left-over row";
    EXPECT_EQ(setup.text(8), u"three") << "TXT9";
    EXPECT_EQ(setup.leftoverText(), u"2.500000");
    EXPECT_EQ(setup.steelMarkType(), 0);
    EXPECT_EQ(setup.fixedFlags()[2], 1);
    EXPECT_NEAR(setup.widths()[2], 0.02, 1e-12);

    RowSettingsTable plugin;
    TableData record;
    setup.writeToTableData(record, &plugin);
    EXPECT_EQ(plugin.orderSent, (std::vector<int32_t>{0, 2, 4})) << "type 0: the steel mark in column 2";
    EXPECT_EQ(plugin.captionsSent, (std::vector<std::u16string>{u"one", u"two", u"three", u"four", u"five"}));
    EXPECT_EQ(plugin.headersSent[5], u"E\nF");
    EXPECT_NEAR(plugin.widthsSent[2], 0.02 * 50000, 1e-9);
    EXPECT_EQ(plugin.rowSent.drawClassSteel, 0);
    EXPECT_EQ(plugin.rowSent.leftOver, 2.5);

    // Four captions switch it off again.
    stored.captions.pop_back();
    setup.readFromTableData(TableData(), &stored);
    EXPECT_EQ(setup.drawLeftover(), 0);
    EXPECT_EQ(setup.text(8), u"three");
    TZToolBar strip;
    setup.fillColumnStrip(strip, 0);
    EXPECT_TRUE(strip.visible(2));
    EXPECT_FALSE(strip.visible(3));
}

// A left-over that is no number goes over as 0; the shape page of a row table hands the row settings over.
TEST_F(RowSetupTest, StoredLeftoverAndTheShapePage)
{
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"ROWTABLE", u"CSN"));
        registry.SetTzString(u"LEFTOVERSTR", u"abc");
        registry.CloseTzKey();
    }
    const int32_t type = 0;
    writeBin(u"ROWTABLE\\CSN", u"SMARK_TYPE", &type, 4);
    TblSetupRow setup(&units, nullptr);
    EXPECT_EQ(setup.leftoverText(), u"abc");
    RowSettingsTable plugin;
    TableData record;
    setup.writeToTableData(record, &plugin);
    EXPECT_EQ(plugin.rowSent.leftOver, 0.0);
    EXPECT_EQ(plugin.rowSent.steelMark, 0);

    open(2);
    EXPECT_EQ(table.handed.tableKind, 5) << "a row table's sum code";
    std::vector<int32_t> codes;
    for (const Call& c : table.calls)
        if (c.code == 7 || c.code == 5) codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<int32_t>{5, 5, 5, 5, 7}));
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
}

// The dialog: a fixed width on the steel-mark line moves with the steel-mark form; OK stores, Cancel not.
TEST_F(RowSetupTest, DialogMovesTheMarkWidth)
{
    HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    setText(13, 6736, u"m");
    setText(13, 6737, u"mm");
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const auto runDialog = [](TblSetupRow& setup, const std::u16string& actions) {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        return setup.DoModal();
    };
    {
        TblSetupRow setup(&units, nullptr);
        EXPECT_EQ(runDialog(setup, u"click 1002\nclick 1164\ntype 1025 \"abc\"\ncancel"), IDCANCEL);
    }
    {
        TblSetupRow setup(&units, nullptr);
        EXPECT_EQ(setup.steelMarkType(), 1) << "cancelled";
        EXPECT_EQ(runDialog(setup, u"click 1002\nclick 1164\nclick 1040\nsnapshot table_row_setup\nok"), IDOK);
    }
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_row_setup.png"));
    TblSetupRow again(&units, nullptr);
    EXPECT_EQ(again.steelMarkType(), 0);
    EXPECT_EQ(again.fixedFlags()[2], 1) << "the fixed width moved to column 2";
    EXPECT_EQ(again.fixedFlags()[3], 0);
    EXPECT_EQ(again.drawLeftover(), 1);
    RowSettingsTable plugin;
    TableData record;
    again.writeToTableData(record, &plugin);
    EXPECT_EQ(plugin.orderSent[1], 2);
    EXPECT_EQ(plugin.captionsSent.size(), 5u);
    EXPECT_EQ(plugin.captionsSent[3], again.text(7)) << "the left-over row's caption fourth";
}

// The plug-in's side of a free-length table: the sum-row captions (code 13 by row), the mark (code 10) and
// the marks it enumerates.
class FreeSettingsTable : public RowSettingsTable {
public:
    void setValue(int32_t code, int32_t index, intptr_t value) override
    {
        RowSettingsTable::setValue(code, index, value);
        if (code == 13) sumsSent.emplace_back(index, reinterpret_cast<const char16_t*>(value));
        if (code == 10) marksSent.push_back(static_cast<int32_t>(value));
    }
    void getValue(int32_t code, int32_t index, void* out) override
    {
        RowSettingsTable::getValue(code, index, out);
        if (code == 13) *static_cast<const char16_t**>(out) = index == 0 ? sumLength : index == 1 ? sumMass : nullptr;
    }
    int32_t enumerateItems(void (*callback)(int32_t, int32_t)) override
    {
        for (const auto& [mark, flag] : marks) callback(mark, flag);
        return static_cast<int32_t>(marks.size());
    }
    std::vector<std::pair<int32_t, std::u16string>> sumsSent;
    std::vector<int32_t> marksSent;
    std::vector<std::pair<int32_t, int32_t>> marks;
    const char16_t* sumLength = nullptr;
    const char16_t* sumMass = nullptr;
};

class FreeSetupTest : public ColumnSetupTest {
protected:
    void SetUp() override
    {
        ColumnSetupTest::SetUp();
        currentTableKey = u"FREELENGTHTABLE";
        HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll");
        auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
        const char16_t* headers[] = {u"Bar", u"Pieces", u"Length", u"Total\\nlength", u"Segments"};
        for (int32_t i = 0; i < 5; ++i) setText(13, 6260 + i, headers[i]);
        setText(13, 6266, u"Total length");
        setText(13, 6267, u"Total mass");
        setText(13, 6268, u"Pick");
        setText(13, 6736, u"m");
        setText(13, 6737, u"mm");
        setText(25, 12, u"Diameter");
        setText(25, 13, u"Diameter and steel");
        for (int32_t i = 0; i < 4; ++i) setText(25, 14 + i, std::u16string(1, u'a' + i).c_str());
    }
};

// Without a key: the default order and headers, no fixed column, the sums of masses only.
TEST_F(FreeSetupTest, NoKeyGivesTheDefaults)
{
    TblSetupFree setup(&units, nullptr);
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{0, 1, 4, 2, 3}));
    EXPECT_EQ(setup.widths(), (std::array<double, 5>{0.021, 0.021, 0.021, 0.021, 0.021}));
    EXPECT_EQ(setup.fixedFlags(), (std::array<int32_t, 5>{}));
    EXPECT_EQ(setup.segmentStyle(), 1);
    EXPECT_EQ(setup.summaryCode(), 3);
    setup.setSummaryCode(9);
    EXPECT_EQ(setup.summaryCode(), 3);
    EXPECT_EQ(setup.loadSetupFile(), 0);
    // In the default order the headers read 6260 to 6264.
    std::vector<std::u16string> shown;
    for (uint32_t id : setup.order()) shown.push_back(setup.headerText(static_cast<int32_t>(id)));
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"Bar", u"Pieces", u"Length", u"Total\\nlength", u"Segments"}));

    FreeSettingsTable plugin;
    TableData record;
    setup.writeToTableData(record, &plugin);
    EXPECT_EQ(record.segStyle, 1);
    ASSERT_EQ(plugin.sumsSent.size(), 1u);
    EXPECT_EQ(plugin.sumsSent[0], (std::pair<int32_t, std::u16string>{1, u"Total mass"}));
    EXPECT_EQ(plugin.orderSent, (std::vector<int32_t>{0, 1, 4, 2, 3}));
    EXPECT_EQ(plugin.widthsSent, std::vector<double>(5, 0.0));
    ASSERT_EQ(plugin.headersSent.size(), 5u);
    EXPECT_EQ(plugin.headersSent[2], u"Total\nlength");
    int32_t unitSlots = 0, precisions = 0;
    for (const Call& c : plugin.calls) {
        unitSlots += c.code == 8;
        precisions += c.code == 11;
    }
    EXPECT_EQ(unitSlots, 5);
    EXPECT_EQ(precisions, 5);

    // A key that holds only the segment style gives the defaults for everything else.
    const int32_t style = 3;
    writeBin(u"FREELENGTHTABLE\\CSN", u"SEGOFF", &style, 4);
    TblSetupFree stored(&units, nullptr);
    EXPECT_EQ(stored.segmentStyle(), 3);
    EXPECT_EQ(stored.order(), setup.order());
    EXPECT_EQ(stored.headerText(4), u"Length");
    EXPECT_EQ(stored.sumMassRow(), 1);
    EXPECT_EQ(stored.sumLengthRow(), 0);
}

// A stored table: a sum row without its caption is off whatever the registry said, widths mark columns
// fixed, ids that name no column are dropped; the dialog stores on OK only.
TEST_F(FreeSetupTest, TakenFromTheTableAndTheDialog)
{
    const int32_t on = 1;
    writeBin(u"FREELENGTHTABLE\\CSN", u"CH_SUMLEN", &on, 4);
    FreeSettingsTable stored;
    stored.headers = {u"A", u"B\nC", u"D", u"E", u"F"};
    stored.widths = {0, 0.02 * 50000, 0, 0, 0};
    stored.order = {4, 9, 0, -1, 4, 1};
    stored.sumMass = u"Masses";
    TableData record;
    record.segStyle = 2;
    TblSetupFree setup(&units, nullptr);
    EXPECT_EQ(setup.sumLengthRow(), 1);
    setup.readFromTableData(record, &stored);
    EXPECT_EQ(setup.sumLengthRow(), 0);
    EXPECT_EQ(setup.sumMassRow(), 1);
    EXPECT_EQ(setup.sumMassCaption(), u"Masses");
    EXPECT_EQ(setup.segmentStyle(), 2);
    EXPECT_EQ(setup.headerText(1), u"B\\nC");
    EXPECT_EQ(setup.order(), (std::vector<uint32_t>{4, 0, 1}));
    EXPECT_EQ(setup.fixedFlags(), (std::array<int32_t, 5>{0, 1, 0, 0, 0}));
    EXPECT_NEAR(setup.widths()[1], 0.02, 1e-12);
    EXPECT_EQ(setup.widths()[0], 0.021) << "a width of 0 keeps the width";
    FreeSettingsTable plugin;
    TableData out;
    setup.writeToTableData(out, &plugin);
    EXPECT_EQ(out.segStyle, 2);
    EXPECT_NEAR(plugin.widthsSent[1], 0.02 * 50000, 1e-9);
    EXPECT_EQ(plugin.sumsSent, (std::vector<std::pair<int32_t, std::u16string>>{{1, u"Masses"}}));

    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    const auto runDialog = [](TblSetupFree& dialog, const std::u16string& actions) {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        return dialog.DoModal();
    };
    {
        TblSetupFree dialog(&units, nullptr);
        EXPECT_EQ(runDialog(dialog, u"click 1003\nclick 1156\ncancel"), IDCANCEL);
    }
    {
        TblSetupFree dialog(&units, nullptr);
        EXPECT_EQ(dialog.fixedFlags()[2], 0) << "cancelled";
        EXPECT_EQ(runDialog(dialog, u"click 1003\nclick 1160\ntype 1157 \"Lengths\"\nselect 1062 0\nsnapshot table_free_setup\nok"),
                  IDOK);
    }
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "table_free_setup.png"));
    TblSetupFree again(&units, nullptr);
    EXPECT_EQ(again.fixedFlags()[2], 1);
    EXPECT_EQ(again.sumLengthRow(), 1) << "as the registry had it";
    EXPECT_EQ(again.sumMassRow(), 0);
    EXPECT_EQ(again.sumLengthCaption(), u"Lengths");
    EXPECT_EQ(again.segmentStyle(), 0);
    FreeSettingsTable sent;
    again.writeToTableData(out, &sent);
    EXPECT_EQ(sent.sumsSent, (std::vector<std::pair<int32_t, std::u16string>>{{0, u"Lengths"}}));
}

// The free-length shape page: the marks in increasing order with their images, the mark handed over, the
// caption with real line feeds, and never an inscription.
TEST_F(FreeSetupTest, ShapePageOfTheMarks)
{
    writeBin(u"FREELENGTHTABLE", u"INSCR", std::array<int32_t, 1>{1}.data(), 4);
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"FREELENGTHTABLE", nullptr));
        registry.SetTzString(u"SIGNITEM", u"Mark\\nof the bar");
        registry.CloseTzKey();
    }
    FreeSettingsTable plugin;
    plugin.marks = {{-1, 0}, {12, 0}, {3, 0}, {7, 1}};
    EXPECT_EQ(RunColumnBarTable(0, 3, &plugin, 0), 1);
    ColumnTableSheet* sheet = CurrentTableSheet();
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<PageTblShapeFree*>(sheet->pages()[0]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->inscriptionFlag(), 0);
    std::vector<std::u16string> texts;
    std::vector<int> images;
    for (int i = 0; i < page->m_marks.GetCount(); ++i) {
        CString text;
        page->m_marks.GetLBText(i, text);
        texts.push_back(text.GetString());
        images.push_back(page->m_marks.image(i));
    }
    EXPECT_EQ(texts, (std::vector<std::u16string>{u"Pick", u"3", u"7", u"12"}));
    EXPECT_EQ(images, (std::vector<int>{1, 1, 0, 1}));
    EXPECT_EQ(plugin.marksSent, (std::vector<int32_t>{0})) << "the picking entry";
    EXPECT_EQ(plugin.handed.tableKind, 3);
    EXPECT_EQ(plugin.handed.drawInscription, 0);
    EXPECT_EQ(std::u16string(plugin.handed.getSignItem()), u"Mark\nof the bar");
    EXPECT_EQ(plugin.handed.diaStyle, 1);
    EXPECT_EQ(plugin.handed.segStyle, 1);

    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    run(page->m_hWnd, u"select 1131 3\nselect 1016 0\nsnapshot table_free_shape_page");
    plugin.calls.clear();
    plugin.marksSent.clear();
    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 1);
    EXPECT_EQ(plugin.marksSent, (std::vector<int32_t>{12}));
    EXPECT_EQ(plugin.handed.diaStyle, 0);
    EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    EXPECT_EQ(readInt(u"FREELENGTHTABLE", u"INSCR"), 0) << "written back";
    EXPECT_EQ(readInt(u"FREELENGTHTABLE", u"DIASTYLE"), 0);

    // Without a callback object the list stays empty and the mark handed over is 0.
    PageTblShapeFree alone(nullptr, 3);
    alone.addMark(-1, 0);
    EXPECT_EQ(alone.selectedMark(), 0);
}

// The text dialogs and the appearance dialog over the test's base plug-in: the styles "Narrow" (width
// factor 0.75) and "standard", the colour dialog answering 5.
class AppearanceTest : public ColumnSetupTest {
protected:
    static INT_PTR run(CDialog& dialog, const std::u16string& actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(actions, &error)) << error;
        return dialog.DoModal();
    }
};

struct TextProbe : TextSettings1 {
    using TextSettings1::TextSettings1;
    using TextSettings1::m_main;
};

TEST_F(AppearanceTest, TextDialogStoresOnOkAndBeforeANewStyle)
{
    TextData text(2);
    text.lineWeight = 13;
    {
        // A style that differs from every listed one only in case: entry 0.
        TextProbe dialog(&units, &text, &table, nullptr);
        EXPECT_EQ(run(dialog, u"snapshot table_text1\nok"), IDOK);
        EXPECT_EQ(dialog.m_main.name, u"Narrow");
        EXPECT_EQ(text.lineWeight, 13) << "no lineweights listed: kept";
    }
    {
        // The style's width factor shows with one decimal and is stored so.
        TextSettings1 dialog(&units, &text, &table, nullptr);
        EXPECT_EQ(run(dialog, u"select 1147 1\nselect 1147 0\nok"), IDOK);
        EXPECT_DOUBLE_EQ(text.widthFactor, 0.8);
    }
    {
        TextSettings1 dialog(&units, &text, &table, nullptr);
        EXPECT_EQ(run(dialog, u"type 1151 \"2\"\nclick 1138\ncancel"), IDCANCEL);
        EXPECT_DOUBLE_EQ(text.widthFactor, 0.8) << "Cancel stores nothing";
        EXPECT_EQ(text.colour, 2);
    }
    TextSettings1 dialog(&units, &text, &table, nullptr);
    EXPECT_EQ(run(dialog, u"type 1151 \"2\"\nclick 1138\nclick 1148"), 100);
    EXPECT_DOUBLE_EQ(text.widthFactor, 2.0) << "stored before the code";
    EXPECT_EQ(text.colour, 5);
}

TEST_F(AppearanceTest, BodyCellsDialogKeepsTheThirdLineweight)
{
    TextData cells(2), second(2), third(2);
    third.lineWeight = 13;
    second.height = 0.004;
    TextSettings2 dialog(&units, &cells, &table, &second, &third, nullptr);
    EXPECT_EQ(run(dialog, u"snapshot table_text2\ntype 1152 \"5\"\nkey 1152 enter\nclick 1007\nclick 1001"), 1001);
    EXPECT_EQ(third.lineWeight, 13);
    EXPECT_EQ(third.colour, 5);
    EXPECT_EQ(second.colour, 2);
    EXPECT_EQ(cells.colour, 2);
}

// The appearance dialog over the settings window's format page.
TEST_F(AppearanceTest, ZonesOpenTheirDialogs)
{
    ColumnTableSheet* sheet = open(1);
    PageTbl* page = sheet->pages()[1];
    TableData record;
    record.columnText.height = 0.005;
    record.horzLine.height = 0.03;
    {
        // Zone 8 takes the first column's text height, also when its dialog is cancelled; Cancel there
        // keeps the appearance dialog.
        TableColumnSetting dialog(&units, 0, u"", &record, page);
        EXPECT_EQ(run(dialog, u"snapshot table_appearance; expect 152 { cancel }; click 1027; ok"), IDOK);
        EXPECT_EQ(record.horzLine.height, 0.005);
    }
    {
        // Cancel in the body cells' dialog ends it.
        TableColumnSetting dialog(&units, 0, u"", &record, page);
        EXPECT_EQ(run(dialog, u"expect 141 { cancel }; click 1024"), IDCANCEL);
    }
    {
        // A new style for the header texts ends with 101; reopened with it, the header record takes the
        // style's width factor and its dialog opens at once.
        TableColumnSetting dialog(&units, 0, u"", &record, page);
        EXPECT_EQ(run(dialog, u"expect 140 { click 1148 }; click 1098"), TableColumnSetting::kHeaderStyle);
        TableColumnSetting again(&units, TableColumnSetting::kHeaderStyle, u"Narrow", &record, page);
        EXPECT_EQ(run(again, u"expect 140 { ok }; wait 1; ok"), IDOK);
        EXPECT_DOUBLE_EQ(record.headText.widthFactor, 0.8);
    }
}

// The format page's cycle: OK takes the working copy; a style request without the plug-in stays pending.
TEST_F(AppearanceTest, FormatPageKeepsAPendingStyleRequest)
{
    ColumnTableSheet* sheet = open(1);
    auto* page = dynamic_cast<PageTblFormat*>(sheet->pages()[1]);
    ASSERT_NE(page, nullptr);
    ui::script::load(u"expect 139 { expect 150 { click 1138; ok }; click 1017; ok }");
    page->openAppearance();
    EXPECT_EQ(page->record().frameLine.colour, 5);
    ui::script::load(u"expect 139 { expect 140 { click 1148 }; click 1007 }");
    page->openAppearance();
    EXPECT_EQ(page->pendingCode(), TableColumnSetting::kTitleStyle) << "no plug-in: the request stays";
    // The next opening reopens the title's text dialog.
    ui::script::load(u"expect 139 { expect 140 { ok }; wait 1; ok }");
    page->openAppearance();
    EXPECT_EQ(page->pendingCode(), 0);
}

// The documentation block over the test's base plug-in (parameters "P1"-"P21" with values "v1"-"v21",
// logo "logo.dwg") and formwork plug-in (the worked-out elements the test sets).
class DocumentationTest : public AppearanceTest {
protected:
    static void SetUpTestSuite()
    {
        TableSheetTest::SetUpTestSuite();
        static HMODULE formwork = loadBy(std::string(TABLE_SETTINGS_MODS) + "/formwork/PvReoFormwork.orx");
        ASSERT_NE(formwork, nullptr) << win::moduleLoadError();
        clear = GetProcAs<void (*)()>(formwork, "TableFormwork_Clear");
        add = GetProcAs<void (*)(const char16_t*, double)>(formwork, "TableFormwork_Add");
    }
    void SetUp() override
    {
        AppearanceTest::SetUp();
        clear();
    }
    static TZDataDocumentation* drawingParameters()
    {
        return GetProcAs<TZDataDocumentation* (*)()>(GetModuleHandleW(u"PvReoBase.orx"), "TableSettingsBase_Documentation")();
    }
    inline static void (*clear)() = nullptr;
    inline static void (*add)(const char16_t*, double) = nullptr;
};

// The rows a stored table hands back: codes up to 50, texts above.
class RowsTable : public RecordingTable {
public:
    void getValue(int32_t code, int32_t index, void* out) override
    {
        if (code == 9 && index >= 0 && static_cast<size_t>(index) < rows.size()) *static_cast<intptr_t*>(out) = rows[index];
    }
    std::vector<intptr_t> rows;
};

TEST_F(DocumentationTest, DefaultsElementsAndTotals)
{
    {
        DocumentationDlg dialog(nullptr);
        for (int which = 0; which < 4; ++which) EXPECT_EQ(dialog.flag(which), 0);
        EXPECT_EQ(dialog.logoHeight(), 0.005);
        for (int row = 0; row < 16; ++row) {
            EXPECT_EQ(dialog.rowKind(row), 0);
            EXPECT_EQ(dialog.rowText(row), u"");
        }
        EXPECT_EQ(dialog.totalText(), u"0");
        EXPECT_EQ(dialog.elementListText(), u"");
        EXPECT_EQ(dialog.logoPath(), u"logo.dwg");
    }
    add(u"Wall", 1.25);
    add(u"Slab", 1.0);
    DocumentationDlg dialog(nullptr);
    EXPECT_EQ(dialog.elementListText(), u"Wall;Slab");
    EXPECT_EQ(dialog.totalText(), u"2.25");
    EXPECT_EQ(DocumentationDlg::FormatTotal(12.5), u"12.5");
    EXPECT_EQ(DocumentationDlg::FormatTotal(3), u"3");
    // A path the table's field cannot hold is refused, never cut.
    EXPECT_FALSE(dialog.setLogoPath(std::u16string(255, u'x')));
    EXPECT_EQ(dialog.logoPath(), u"logo.dwg");
    EXPECT_TRUE(dialog.setLogoPath(std::u16string(254, u'x')));
}

// Rows of a stored table: up to 50 codes (one the kind boxes do not list is a user row without text),
// above 50 texts.
TEST_F(DocumentationTest, RowsFromTheTable)
{
    const std::u16string own = u"Own text";
    RowsTable rows;
    rows.rows = {3, 50, reinterpret_cast<intptr_t>(own.c_str()), 0, 21, 22};
    DocumentationDlg dialog(nullptr);
    TableData record;
    record.drawDocumentation = 7;
    record.logoHeight = 0.01 * 50000;
    dialog.readFromTableData(record, &rows);
    EXPECT_EQ(dialog.flag(1), 1);
    EXPECT_NEAR(dialog.logoHeight(), 0.01, 1e-12);
    EXPECT_EQ(dialog.rowKind(0), 3);
    EXPECT_EQ(dialog.rowText(0), u"v3");
    EXPECT_EQ(dialog.rowKind(1), 0);
    EXPECT_EQ(dialog.rowText(1), u"");
    EXPECT_EQ(dialog.rowKind(2), 0);
    EXPECT_EQ(dialog.rowText(2), own);
    EXPECT_EQ(dialog.rowKind(4), 21);
    EXPECT_EQ(dialog.rowKind(5), 0);
    EXPECT_EQ(dialog.rowText(5), u"");

    // Handed over again: the kinds as codes, the own text by pointer, empty user rows as 0.
    RecordingTable plugin;
    TableData out;
    dialog.writeToTableData(out, &plugin);
    ASSERT_EQ(plugin.calls.size(), 16u);
    EXPECT_EQ(out.getLogoDwgName(), nullptr) << "the logo name only after an OK";
}

TEST_F(DocumentationTest, OkWritesTheParametersAndHistories)
{
    add(u"Wall", 2.0);
    DocumentationDlg dialog(nullptr);
    ui::script::load(u"snapshot table_documentation\nclick 1005\nselect 1130 19\nselect 1131 1\nselect 1132 4\n"
                     u"type 1116 \"Changed\"\nok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.rowKind(0), 19);
    EXPECT_EQ(dialog.rowText(0), u"2");
    EXPECT_EQ(dialog.rowText(1), u"Wall");
    TZDataDocumentation* parameters = drawingParameters();
    EXPECT_EQ(std::u16string(parameters->getUserValue(18)), u"2") << "parameter 19 takes the total";
    EXPECT_EQ(std::u16string(parameters->getUserValue(0)), u"Wall") << "also a read-only kind";
    EXPECT_EQ(std::u16string(parameters->getUserValue(3)), u"Changed");
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"DOC_COMBO_STORE", u"4"));
        char16_t text[100] = {};
        registry.GetTzString(u"0", text, 100);
        registry.CloseTzKey();
        EXPECT_EQ(std::u16string(text), u"Changed") << "the history of parameter 4, for every table section";
    }
    TableData out;
    dialog.writeToTableData(out, nullptr);
    EXPECT_EQ(std::u16string(out.getLogoDwgName()), u"logo.dwg");
    EXPECT_EQ(out.drawDocumentation, 1);
    // Stored under the section: a new dialog reads the kinds back.
    DocumentationDlg again(nullptr);
    EXPECT_EQ(again.rowKind(0), 19);
    EXPECT_EQ(again.flag(1), 1);
    for (int i = 0; i < TZDataDocumentation::kEntries; ++i)
        parameters->setUserValue(i, win::format(u"v%d", i + 1).c_str());
}

}  // namespace

namespace {

// Help opens the topic of the table kind from the help library in bin.
TEST_F(TableSheetTest, HelpTopicOfTheKind)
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
    struct Case {
        int32_t kind;
        const char16_t* topic;
    };
    for (const Case& c : {Case{1, u"tables/column_table.htm"}, Case{2, u"tables/row_table.htm"},
                          Case{3, u"tables/free_length_table.htm"}, Case{0, u"tables/column_table.htm"}}) {
        ColumnTableSheet* sheet = open(c.kind);
        run(sheet->m_hWnd, u"click 1001");
        EXPECT_EQ(opened(), c.topic) << c.kind;
        EXPECT_EQ(RunColumnBarTable(1, 0, nullptr, 0), 1);
    }
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

}  // namespace

// The element and layer filter: the user's toggles come back on OK and, for a new table, the choice is
// remembered by layer name; an edit neither reads nor writes it; a cancel hands nothing back.
TEST_F(TableSheetTest, ElementAndLayerFilter)
{
    OdArray<OdString> names, layers;
    names.append(OdString(u"A"));
    names.append(OdString(u"B"));
    for (const char16_t* l : {u"L1", u"L2", u"L3"}) layers.append(OdString(l));
    OdArray<double> counts;
    counts.append(2.0);
    counts.append(1.0);
    OdArray<int32_t> flags, layerFlags;
    flags.append(1);
    flags.append(0);
    layerFlags.resize(3, 1);
    uint8_t elementsOn = 0, layersOn = 0, over = 1;
    ui::script::load(u"check 1001 1\ncell 1109 0 1\ncell 1109 1 1\ncheck 1005 1\ncell 1133 0 1\nok");
    const int32_t first = RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &layers, &layerFlags, &over, 0);
    ASSERT_EQ(first, 1);
    EXPECT_EQ(elementsOn, 1);
    EXPECT_EQ(layersOn, 1);
    EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.end()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(std::vector<int32_t>(layerFlags.begin(), layerFlags.end()), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(std::vector<double>(counts.begin(), counts.end()), (std::vector<double>{2.0, 1.0}));
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"TABLE_ELEMLAYER", nullptr));
        char16_t text[100] = {};
        ASSERT_TRUE(registry.GetTzString(u"SelLayer00", text, 100));
        EXPECT_EQ(std::u16string(text), u"L2");
        ASSERT_TRUE(registry.GetTzString(u"SelLayer01", text, 100));
        EXPECT_EQ(std::u16string(text), u"L3");
        ASSERT_TRUE(registry.GetTzString(u"SelLayer02", text, 100));
        EXPECT_EQ(std::u16string(text), u"");
        DWORD value = 0;
        ASSERT_TRUE(registry.GetTzDword(u"SelElem", &value));
        EXPECT_EQ(value, 1u);
        registry.CloseTzKey();
    }

    // A new table of other layers takes the remembered names that it has (case counts).
    OdArray<OdString> others;
    for (const char16_t* l : {u"l2", u"L3", u"X"}) others.append(OdString(l));
    OdArray<int32_t> otherFlags;
    otherFlags.resize(3, 1);
    elementsOn = layersOn = 0;
    ui::script::load(u"ok");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &others, &otherFlags, &over, 0), 1);
    EXPECT_EQ(layersOn, 1);
    EXPECT_EQ(std::vector<int32_t>(otherFlags.begin(), otherFlags.end()), (std::vector<int32_t>{0, 1, 0}));

    // An edit starts from what it is given and leaves the registry; a cancel hands nothing back.
    elementsOn = layersOn = 0;
    ui::script::load(u"check 1005 1\ncell 1133 1 1\nok");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &others, &otherFlags, &over, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(otherFlags.begin(), otherFlags.end()), (std::vector<int32_t>{0, 0, 0}));
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(u"TABLE_ELEMLAYER", nullptr));
        char16_t text[100] = {};
        ASSERT_TRUE(registry.GetTzString(u"SelLayer00", text, 100));
        EXPECT_EQ(std::u16string(text), u"L3");
        registry.CloseTzKey();
    }
    ui::script::load(u"check 1001 0\ncancel");
    elementsOn = 1;
    EXPECT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &others, &otherFlags, &over, 2), 2);
    EXPECT_EQ(elementsOn, 1);
}

// A row is taken or not by its own state, whatever its yes/no cell reads: with the texts of the error
// page's kinds empty, and no yes/no texts in the database at all, the user's toggles still come back.
TEST_F(TableSheetTest, ElementAndLayerRowsKeepTheirStateWithoutTheirTexts)
{
    HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
    ASSERT_NE(odbc, nullptr);
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    setText(13, 5687, u"");
    setText(13, 5688, u"");
    OdArray<OdString> names, layers;
    for (const char16_t* n : {u"A", u"B", u"C"}) names.append(OdString(n));
    for (const char16_t* l : {u"L1", u"L2"}) layers.append(OdString(l));
    OdArray<double> counts;
    for (double c : {1.0, 2.0, 3.0}) counts.append(c);
    OdArray<int32_t> flags, layerFlags;
    flags.append(1);
    flags.append(0);
    flags.append(1);
    layerFlags.resize(2, 1);
    uint8_t elementsOn = 1, layersOn = 1, over = 1;
    ui::script::load(u"cell 1109 0 1\ncell 1109 1 1\ncell 1133 1 1\nok");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &layers, &layerFlags, &over, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.end()), (std::vector<int32_t>{0, 1, 1}));
    EXPECT_EQ(std::vector<int32_t>(layerFlags.begin(), layerFlags.end()), (std::vector<int32_t>{1, 0}));
    setText(13, 5687, u"Information");
    setText(13, 5688, u"Error");
    ::FreeLibrary(odbc);
}

// In the dialog: a click on the yes/no cell of a selected row sets every selected row at once; a count
// is edited in place and taken from 0.001 up; the heading of the yes/no column clicked twice restores;
// an edit keeps the overwritten counts' box visible.
TEST_F(TableSheetTest, ElementAndLayerFilterRowsAndCounts)
{
    OdArray<OdString> names, layers;
    for (const char16_t* n : {u"A", u"B", u"C", u"D"}) names.append(OdString(n));
    for (const char16_t* l : {u"L1", u"L2"}) layers.append(OdString(l));
    OdArray<double> counts;
    for (double c : {1.0, 2.0, 3.0, 4.0}) counts.append(c);
    OdArray<int32_t> flags, layerFlags;
    flags.resize(4, 1);
    layerFlags.append(1);
    layerFlags.append(0);
    uint8_t elementsOn = 1, layersOn = 1, over = 1;
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    ui::script::load(u"cell 1109 0 0\ncell 1109 1 0 ctrl\ncell 1109 2 0 ctrl\ncell 1109 1 1\n"
                     u"cell 1109 3 2\ntype focus \"0.0005\"\nkey focus enter\n"
                     u"cell 1109 0 2\ntype focus \"4.5\"\nkey focus enter\n"
                     u"cell 1109 1 2\ntype focus \"7\"\nkey focus esc\n"
                     u"cell 1109 2 2\ntype focus \"0.25\"\n"
                     u"click 1133 85 5\nclick 1133 85 5\nsnapshot table_filter_edit\nok");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &layers, &layerFlags, &over, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.end()), (std::vector<int32_t>{0, 0, 0, 1}));
    EXPECT_EQ(std::vector<double>(counts.begin(), counts.end()), (std::vector<double>{4.5, 2.0, 0.25, 4.0}))
        << "too small and escaped counts not taken, one still open on OK taken";
    EXPECT_EQ(std::vector<int32_t>(layerFlags.begin(), layerFlags.end()), (std::vector<int32_t>{1, 0}));
    EXPECT_FALSE(sectionExists(u"TABLE_ELEMLAYER")) << "an edit leaves the registry";

    // One heading click inverts the layers.
    ui::script::load(u"click 1133 85 5\nok");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &layers, &layerFlags, &over, 2), 1);
    EXPECT_EQ(std::vector<int32_t>(layerFlags.begin(), layerFlags.end()), (std::vector<int32_t>{0, 1}));

    // A cancel with a count being typed hands nothing back.
    ui::script::load(u"cell 1109 0 2\ntype focus \"9\"\ncancel");
    ASSERT_EQ(RunElemLayerTable(&elementsOn, &names, &counts, &flags, &layersOn, &layers, &layerFlags, &over, 2), 2);
    EXPECT_EQ(std::vector<double>(counts.begin(), counts.end()), (std::vector<double>{4.5, 2.0, 0.25, 4.0}));
    EXPECT_EQ(std::vector<int32_t>(flags.begin(), flags.end()), (std::vector<int32_t>{0, 0, 0, 1}));
}
