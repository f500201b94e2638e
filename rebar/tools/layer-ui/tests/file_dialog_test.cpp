// The layer file dialog driven by the scripted user in the started host: the key words of the file loaded
// at the start, another standard loaded by browsing (kept after Cancel), a file that cannot be read, and
// which references name drawings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "LayerDllApp.h"
#include "help_log.h"
#include "LayerFileDialog.h"
#include "ProcAddress.h"
#include "YlRcLayerManager.h"
#include "layer_env.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Notes the rows of its list when it closes.
class RecordingListBDT : public CListBDT {
public:
    // Starts at -1, which no list can report, so a test can tell a dialog that never closed from
    // one that closed over an empty list (0).
    int rowsAtEnd = -1;
    std::u16string firstGroup;

protected:
    void OnOK() override
    {
        // The rows are read before the base handler ends the dialog. Once DoModal has returned the
        // list window is gone, so a test could no longer count them itself.
        note();
        CListBDT::OnOK();
    }
    void OnCancel() override
    {
        note();
        CListBDT::OnCancel();
    }

private:
    void note()
    {
        rowsAtEnd = keyWords.GetItemCount();
        if (rowsAtEnd > 0) firstGroup = keyWords.GetItemText(0, 1).GetString();
    }
};

// Gives each test two known key words in the manager and an empty script and message box log, so
// nothing left by an earlier test can answer a dialog.
class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr").c_str()), nullptr);
        ui::script::clear();
        win::msgBoxClear();
        // Exactly two key words: a later keyWordCount() above 2 therefore proves that a standard
        // file was read in their place.
        manager = MakeManager({{u"FORMWORK", u"Formwork", u"F_"}, {u"BAR", u"Bars", u"<BAR group>"}});
    }
    void TearDown() override { ui::script::clear(); }
    // DoModal blocks until the script closes the dialog, so each script has to end in ok or
    // cancel. The load is checked with EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    INT_PTR run(RecordingListBDT& dialog, const std::u16string& script, const char16_t* reference)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        LayerResources resources;
        // The dialog only borrows the pointer; the fixture keeps the manager alive beyond it.
        dialog.manager = manager.get();
        dialog.fileReference = reference;
        return dialog.DoModal();
    }
    int keyWordCount()
    {
        int n = 0;
        for (const TZdataBDT* k = manager->keyWords(); k; k = k->next) ++n;
        return n;
    }
    StandardFolder folder;
    YlRcLayerManagerPtr manager;
};

}  // namespace

TEST(LayerFileReference, TheExtensionIsTakenFromTheFileName)
{
    // The last dot counts only when it stands after the last separator: in C:\STD.V2\LAYERS it
    // belongs to the folder, so there is no extension. Both kinds of slash separate, case is
    // ignored, and LAYERS.DWG.BDT ends in BDT.
    const struct {
        const char16_t* reference;
        bool drawing;
    } cases[] = {{u"C:\\STD\\LAYERS.DWG", true}, {u"C:\\STD.V2\\LAYERS.DWG", true}, {u"C:\\STD\\Layers.dwg", true},
                 {u"C:\\STD.DWG\\BLAYKEY.BDT", false}, {u"BLAYKEY.BDT", false}, {u"C:\\STD.V2\\LAYERS", false},
                 {u"LAYERS.DWG.BDT", false}, {u"/data/std.v2/plan.DwG", true}, {u"", false}};
    for (const auto& c : cases) EXPECT_EQ(IsDrawingReference(c.reference), c.drawing) << win::utf16ToUtf8(c.reference);
}

TEST_F(FileDialog, TheStartFileIsLoadedAndListed)
{
    RecordingListBDT dialog;
    // A picture of the dialog for a person to look at.
    std::filesystem::create_directories(LAYER_UI_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", LAYER_UI_PICTURES, 1);
    EXPECT_EQ(run(dialog, u"snapshot layer-file-86\nok\n", u"BLAYKEY.BDT"), IDOK);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_GT(keyWordCount(), 2) << "the delivered standard replaced the two key words";
    EXPECT_EQ(dialog.rowsAtEnd, keyWordCount());
    EXPECT_EQ(dialog.fileReference, u"BLAYKEY.BDT");

    // A file that cannot be read leaves the list empty; the dialog still opens.
    RecordingListBDT missing;
    EXPECT_EQ(run(missing, u"ok\n", u"MISSING.BDT"), IDOK);
    // 0 and not -1: the dialog did open and was closed through OnOK, with nothing listed.
    EXPECT_EQ(missing.rowsAtEnd, 0);
}

TEST_F(FileDialog, ABrowsedStandardStaysLoadedAfterCancel)
{
    // The copy has a name in mixed case, so that the upper-casing of the reference and the path
    // shows in the checks below.
    std::filesystem::copy_file(folder.path() / "BLAYKEY.BDT", folder.path() / "Mine.bdt");
    RecordingListBDT dialog;
    const std::u16string path = win::utf8ToUtf16((folder.path() / "Mine.bdt").string());
    // The file line is queued ahead of the click because the click opens the file dialog at once
    // and needs its answer ready. Starting from NONE.BDT, the reference MINE.BDT can only come
    // from browsing.
    EXPECT_EQ(run(dialog, u"file \"" + path + u"\"\nclick 1044\ncancel\n", u"NONE.BDT"), IDCANCEL);
    EXPECT_EQ(dialog.fileReference, u"MINE.BDT") << "the file name in upper case";
    EXPECT_EQ(dialog.chosenPath, win::toUpper(path));
    EXPECT_GT(keyWordCount(), 2) << "kept after Cancel: the creator restores";
    EXPECT_EQ(dialog.rowsAtEnd, keyWordCount());
}

TEST_F(FileDialog, AFileThatCannotBeReadChangesNothing)
{
    RecordingListBDT dialog;
    const std::u16string path = win::utf8ToUtf16((folder.path() / "LAYERS.DWG").string());
    // Two answers wait for the one click: the path for the file dialog, then ok for the message
    // box about the unreadable file.
    EXPECT_EQ(run(dialog, u"file \"" + path + u"\"\nanswer ok\nclick 1044\nok\n", u"BLAYKEY.BDT"), IDOK);
    // Fatal, since the next line reads the first entry of the log.
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, LayerText(55));
    EXPECT_EQ(dialog.fileReference, u"BLAYKEY.BDT");
    EXPECT_EQ(dialog.rowsAtEnd, keyWordCount());

    // Without the settings folder the browse button does nothing.
    ::unsetenv("TZRCBIN");
    // The log still holds the box from the first half, which would spoil the check for an empty
    // log.
    win::msgBoxClear();
    RecordingListBDT unset;
    EXPECT_EQ(run(unset, u"click 1044\nok\n", u"BLAYKEY.BDT"), IDOK);
    EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST(ConvList, RowsAreDrawnInTheSelectionColours)
{
    CWnd page;
    page.CreateEx(0, u"Static", u"page", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    CListConv list;
    // LVS_OWNERDRAWFIXED leaves the drawing of each row to the list class, so the colours checked
    // below are the class's own work.
    list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDRAWFIXED, CRect(0, 0, 250, 150), &page, 1038);
    list.InsertColumn(0, u"Layer", LVCFMT_LEFT, 200);
    list.InsertItem(0, u"<BAR group>P1");
    list.InsertItem(1, u"<BAR group>P2");
    // Only the second row is selected; the first one shows the plain window colours for
    // comparison.
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    // The rows' texts, below the list's header of column titles.
    std::vector<ui::DrawOp> texts;
    for (const ui::DrawOp& op : ui::paint(list.m_hWnd))
        if (op.kind == ui::DrawOp::Text && op.rect.top >= kListHeaderHeight) texts.push_back(op);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, u"<BAR group>P1");
    EXPECT_EQ(texts[0].bkColor, ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(texts[1].bkColor, ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(texts[1].textColor, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(texts[0].rect.left, 5);
    // Destroying the page also destroys the list's window, while both C++ objects are still alive.
    page.DestroyWindow();
}

// Help shows the dialog's topic of the help library in bin.
TEST_F(FileDialog, HelpShowsTheDialogsTopic)
{
    // The dialog has to run inside the lambda, because HelpShownBy sets the help folder only for
    // the length of that call.
    const std::vector<std::u16string> files = HelpShownBy([&] {
        RecordingListBDT dialog;
        EXPECT_EQ(run(dialog, u"click 9\ncancel\n", u"BLAYKEY.BDT"), IDCANCEL);
    });
    ASSERT_EQ(files.size(), 1u);
    // Only the end is compared, as the part before it depends on where bin lies.
    EXPECT_TRUE(files[0].ends_with(u"::/layers/layer_file.htm")) << win::utf16ToUtf8(files[0]);
}
