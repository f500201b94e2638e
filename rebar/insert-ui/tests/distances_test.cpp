// The editable list and the variable distances dialog in the test's own process, the dialog made modeless
// so the test can look between the scripted user's actions; the catalogue tests' base plug-in (lengths in
// millimetres, two decimals) and text database, a registry file of the suite's own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "InsertApp.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "VarDistDlg.h"
#include "VarDistances.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

class VarDistances : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_NE(loadBy(std::string(CATALOGUE_TEST_MODS) + "/base/PvReoBase.orx"), nullptr);
        HMODULE odbc = loadBy(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll");
        ASSERT_NE(odbc, nullptr);
        GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText")(13, 5120, u"msg 5120");
        HMODULE resources = loadBy(std::string(ORVA_BIN_DIR) + "/PvReoInsert.tzr");
        ASSERT_NE(resources, nullptr);
        AfxSetResourceHandle(resources);
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        // SQLite's companions too: the registry may still hold the file open.
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(registryFile() + suffix);
    }
    static std::string registryFile()
    {
        return (fs::temp_directory_path() / ("var_distances_" + std::to_string(::getpid()) + ".db")).string();
    }
    void SetUp() override
    {
        fs::remove(registryFile());
        win::registrySetPath(registryFile());
        win::msgBoxClear();
        ui::script::clear();
    }
    void TearDown() override
    {
        if (dialog && dialog->m_hWnd) dialog->DestroyWindow();
    }
    CVarDistDlg& open()
    {
        dialog = std::make_unique<CVarDistDlg>(units, CWnd::FromHandle(parent));
        EXPECT_TRUE(dialog->Create(CVarDistDlg::IDD, CWnd::FromHandle(parent)));
        dialog->ShowWindow(SW_SHOW);
        return *dialog;
    }
    void run(const char16_t* actions)
    {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, actions, &error)) << error;
    }
    static void store(std::initializer_list<std::pair<const char16_t*, const char16_t*>> entries, uint32_t count,
                      double last = 0.25)
    {
        TzRegistry registry(0, u"PvReoReg.dll");
        ASSERT_TRUE(registry.openTzKey(kInsertAppName, VarDistanceKey().c_str()));
        registry.SetTzDword(u"Count", &count);
        registry.SetTzBin(u"Last", &last, 8);
        for (const auto& [name, value] : entries) registry.SetTzString(name, value);
        registry.CloseTzKey();
    }
    // Every row of the list as "number|count|distance".
    std::vector<std::u16string> rows() const
    {
        std::vector<std::u16string> out;
        for (int i = 0; i < dialog->list.GetItemCount(); ++i)
            out.push_back(std::u16string(dialog->list.GetItemText(i, 0).GetString()) + u"|" +
                          dialog->list.GetItemText(i, 1).GetString() + u"|" + dialog->list.GetItemText(i, 2).GetString());
        return out;
    }
    std::vector<int> selected() const
    {
        std::vector<int> out;
        for (int i = dialog->list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = dialog->list.GetNextItem(i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
    bool enabled(int id) const { return ::IsWindowEnabled(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }
    static size_t boxes() { return win::msgBoxLog().size(); }

    static inline HWND parent = nullptr;
    UnitsAndInputs units;
    std::unique_ptr<CVarDistDlg> dialog;
};

using Rows = std::vector<std::u16string>;

// The stored list: an entry without ";" is skipped, values past "Count" are never read.
TEST_F(VarDistances, StoredListShownInDrawingUnits)
{
    store({{u"0", u"3;0.150000"}, {u"1", u"broken"}, {u"2", u"2;0.2"}, {u"3", u"9;1"}}, 3);
    open();
    EXPECT_EQ(rows(), (Rows{u"1|3|150.00", u"2|2|200.00"}));
    EXPECT_EQ(std::u16string(dialog->lastText.GetString()), u"250.00");
    EXPECT_FALSE(enabled(1234));
    EXPECT_FALSE(enabled(1236));
    EXPECT_TRUE(enabled(1235));
}

// A damaged count neither hangs the reader nor sizes anything: it reads no more entries than the key has
// values, and a count that is negative as a signed number reads none.
TEST_F(VarDistances, DamagedCountBoundedByTheValues)
{
    for (uint32_t count : {2000000000u, 4000000000u, 0x80000000u}) {
        store({{u"0", u"3;0.15"}, {u"1", u"2;0.2"}}, count);
        VarDistanceSettings settings;
        ASSERT_TRUE(ReadVarDistances(settings));
        EXPECT_EQ(settings.entries.size(), int32_t(count) < 0 ? 0u : 2u) << count;
        EXPECT_DOUBLE_EQ(settings.last, 0.25);
    }
}

// The buttons: add without a selection appends 1 x 0.2 (storage units), with one it inserts a copy after
// it; insert puts a copy before; deleting the last selects the new last, deleting the only one empties.
TEST_F(VarDistances, AddInsertDelete)
{
    open();
    run(u"click 1235");
    EXPECT_EQ(rows(), (Rows{u"1|1|200.00"}));
    dialog->list.SetItemText(0, 1, u"4");
    dialog->list.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EXPECT_TRUE(enabled(1234));
    run(u"click 1235");
    EXPECT_EQ(rows(), (Rows{u"1|4|200.00", u"2|4|200.00"}));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    dialog->list.SetItemText(1, 1, u"7");
    run(u"click 1234");
    EXPECT_EQ(rows(), (Rows{u"1|4|200.00", u"2|7|200.00", u"3|7|200.00"}));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    dialog->clearSelection();
    dialog->list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    run(u"click 1236");
    EXPECT_EQ(rows(), (Rows{u"1|4|200.00", u"2|7|200.00"}));
    EXPECT_EQ(selected(), (std::vector<int>{1}));
    run(u"click 1236; click 1236");
    EXPECT_TRUE(rows().empty());
    EXPECT_FALSE(enabled(1234));
    EXPECT_FALSE(enabled(1236));
}

// In-place editing through the scripted user: three rows selected, the count typed once lands in all
// three; the first column and a clear column never edit; Esc and scrolling write nothing.
TEST_F(VarDistances, CellEditGoesIntoEverySelectedRow)
{
    store({{u"0", u"1;0.1"}, {u"1", u"2;0.2"}, {u"2", u"3;0.3"}}, 3);
    open();
    run(u"cell 1232 0 0; cell 1232 1 0 ctrl; cell 1232 2 0 ctrl");
    EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(dialog->list.editing);
    run(u"cell 1232 2 1");
    ASSERT_TRUE(dialog->list.editing);
    EXPECT_EQ(::GetDlgCtrlID(::GetFocus()), int(kListEditorId));
    run(u"type focus \"5\"; key focus enter");
    EXPECT_FALSE(dialog->list.editing);
    EXPECT_EQ(rows(), (Rows{u"1|5|100.00", u"2|5|200.00", u"3|5|300.00"}));

    run(u"cell 1232 2 2; type focus \"9\"; key focus esc");
    EXPECT_FALSE(dialog->list.editing);
    run(u"cell 1232 2 2; type focus \"9\"; key focus tab");
    EXPECT_FALSE(dialog->list.editing);
    run(u"cell 1232 2 2; type focus \"9\"");
    ASSERT_TRUE(dialog->list.editing);
    dialog->list.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_FALSE(dialog->list.editing);
    EXPECT_EQ(dialog->list.editItem, -1);
    EXPECT_EQ(rows(), (Rows{u"1|5|100.00", u"2|5|200.00", u"3|5|300.00"}));
    EXPECT_EQ(boxes(), 0u);
}

// A refused cell keeps the editor open with its text selected and swallows the next click; the
// accepted text is the dialog's rewriting of it.
TEST_F(VarDistances, RefusedCellKeepsTheEditor)
{
    store({{u"0", u"1;0.1"}, {u"1", u"2;0.2"}}, 2);
    open();
    run(u"cell 1232 0 0; cell 1232 0 1; type focus \"0\"; key focus enter");
    EXPECT_TRUE(dialog->list.editing);
    EXPECT_EQ(boxes(), 1u);
    int start = -1, end = -1;
    dialog->list.editor.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    run(u"cell 1232 1 0");
    EXPECT_TRUE(dialog->list.editing);
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    run(u"key focus esc");
    EXPECT_FALSE(dialog->list.editing);

    const struct {
        int column;
        const char16_t* text;
        bool accepted;
        const char16_t* cell;
    } cases[] = {{1, u"2.7", true, u"2"}, {1, u"x", false, u"1"}, {1, u"-3", true, u"-3"},
                 {2, u"0", false, u"100.00"}, {2, u"75", true, u"75.00"}, {2, u"-5", true, u"-5.00"}};
    for (const auto& c : cases) {
        dialog->list.SetItemText(0, 1, u"1");
        dialog->list.SetItemText(0, 2, u"100.00");
        ASSERT_TRUE(dialog->list.beginEdit(0, c.column, c.text));
        dialog->list.endEdit();
        EXPECT_EQ(dialog->list.editing, !c.accepted) << win::utf16ToUtf8(c.text);
        EXPECT_EQ(std::u16string(dialog->list.GetItemText(0, c.column).GetString()), c.cell);
        if (dialog->list.editing) run(u"key focus esc");
    }
}

// Which columns edit and with which kind: the kinds go by position among the editable columns, a column
// without a kind gets 0; columnAt takes the last column whose span holds the point.
TEST_F(VarDistances, ColumnKindsAndPositions)
{
    open();
    CEListNew& list = dialog->list;
    list.InsertColumn(3, u"extra", LVCFMT_LEFT, 40);
    list.setEditableColumns(0xE);
    EXPECT_EQ(list.columnEditKind(1), 1);
    EXPECT_EQ(list.columnEditKind(2), 2);
    EXPECT_EQ(list.columnEditKind(3), 0);
    EXPECT_EQ(list.columnEditKind(7), 0);
    EXPECT_EQ(list.columnAt(0), 0);
    EXPECT_EQ(list.columnAt(50), 1);
    EXPECT_EQ(list.columnAt(120), 2);
    EXPECT_EQ(list.columnAt(250), 3);
    EXPECT_EQ(list.columnAt(291), -1);

    // A click on a column whose bit is clear selects the row and opens nothing.
    list.setEditableColumns(0x6);
    run(u"click 1235; cell 1232 0 3");
    EXPECT_EQ(selected(), (std::vector<int>{0}));
    EXPECT_FALSE(list.editing);
    run(u"cell 1232 0 2");
    EXPECT_TRUE(list.editing);
    EXPECT_EQ(list.editor.inputKind, 2);
    run(u"key focus esc");
}

// OK writes the list in the format the tangential dialog reads back; an empty closing distance disables
// OK, a zero one is refused with 5120.
TEST_F(VarDistances, OkWritesTheListBack)
{
    store({{u"0", u"3;0.15"}, {u"1", u"5;0.1"}, {u"2", u"stale;1"}}, 2);
    open();
    run(u"type 1097 \"\"");
    EXPECT_FALSE(enabled(IDOK));
    run(u"type 1097 \"0\"; ok");
    // Leaving the edit refuses the zero as well as OK does.
    ASSERT_GE(boxes(), 1u);
    EXPECT_EQ(win::msgBoxLog().back().text, u"msg 5120");
    EXPECT_TRUE(::IsWindowVisible(dialog->m_hWnd));
    run(u"type 1097 \"300\"; check 1109 1; click 1235; ok");
    VarDistanceSettings settings;
    ASSERT_TRUE(ReadVarDistances(settings));
    EXPECT_EQ(settings.side, 1u);
    EXPECT_DOUBLE_EQ(settings.last, 0.3);
    ASSERT_EQ(settings.entries.size(), 3u);
    EXPECT_EQ(settings.entries[0].count, 3);
    EXPECT_DOUBLE_EQ(settings.entries[0].distance, 0.15);
    EXPECT_EQ(settings.entries[2].count, 1);
    EXPECT_DOUBLE_EQ(settings.entries[2].distance, 0.2);
    TzRegistry registry(0, u"PvReoReg.dll");
    ASSERT_TRUE(registry.openTzKey(kInsertAppName, VarDistanceKey().c_str()));
    char16_t text[100] = {};
    registry.GetTzString(u"1", text, 100);
    registry.CloseTzKey();
    EXPECT_EQ(std::u16string(text), u"5;0.100000");
}

}  // namespace
