// The settings window through its entry point, in the test's own process: a recording insertion object
// stands for the plug-in, the folder's base plug-in gives the view window, the registry is a file of the
// test's own. The window's picture is left in build/tests/table_settings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ColumnTableSheet.h"
#include "ElemLayerDlg.h"
#include "ProcAddress.h"
#include "TablesDLL.h"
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
        if (code == 3) call.alignMode = reinterpret_cast<const TableData*>(value)->alignMode;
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
    std::vector<Call> calls;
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
    // A new table starts with the settings at once.
    EXPECT_EQ(table.codes(), (std::vector<int32_t>{-2, 12, 3, -1}));
    table.calls.clear();
    sheet->CheckRadioButton(1046, 1105, 1102);
    ::SendDlgItemMessageW(sheet->m_hWnd, 1155, CB_SETCURSEL, 2, 0);
    EXPECT_EQ(RunColumnBarTable(3, 0, nullptr, 0), 1);
    ASSERT_EQ(table.codes(), (std::vector<int32_t>{-2, 12, 3, -1}));
    EXPECT_EQ(table.calls[1].exportTarget, 2);
    EXPECT_EQ(table.calls[2].alignMode, 2);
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
    EXPECT_EQ(table.calls[1].exportTarget, 0);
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
    EXPECT_EQ(sheet->m_tab.GetItemCount(), 1);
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
