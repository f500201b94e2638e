// The layer groups dialog driven by the scripted user on the delivered standard of the real layer manager
// plug-in in the started host: view and edit mode, the rows, open and back, the layer switches, the
// window state in the registry with its DPI rule, the layout that only grows taller, and the picture's
// click into the user layer sets dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "CallFunctions.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "LayerDllApp.h"
#include "LayerSetDialog.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "YlRcLayerManager.h"
#include "help_log.h"
#include "layer_env.h"
#include "ui/gdi.h"
#include "ui/hooks.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// What the dialog showed when it ended.
struct Seen {
    std::map<int, bool> enabled, visible;
    std::u16string caption, shownFile;
    std::vector<std::u16string> layerNames;
    std::vector<std::u16string> colourNames;
    size_t colours = 0;
    int columnWidth0 = 0;
    RECT window{}, ok{}, list{};
    int keyWordStrokes = 0;
    int backgroundStrokes = 0;  // in the colour of the picture's background
    HCURSOR cursor = nullptr;
    int barTools = 0;
    std::u16string barTip;
};

// Takes its snapshot in both closing handlers before the base class runs, while the window, its
// controls and its tooltips still exist. Seen holds plain copies, so a test can go on reading it
// after DoModal has returned and the window is gone.
class RecordingLayerSet : public CLayerSet {
public:
    Seen seen;

protected:
    void OnOK() override
    {
        note();
        CLayerSet::OnOK();
    }
    void OnCancel() override
    {
        note();
        CLayerSet::OnCancel();
    }

private:
    // Every id in the list must exist in the dialog, because the result of GetDlgItem is used
    // directly. Rows and columns count from 0: column 1 holds the layer name, column 2 the colour
    // name.
    void note()
    {
        for (int id : {IDOK, 1006, 1007, 1009, 1040, 1041, 1042, 1045}) {
            seen.enabled[id] = GetDlgItem(id)->IsWindowEnabled() != FALSE;
            // Reads the control's own style bit. IsWindowVisible would also depend on whether the
            // parent window is shown.
            seen.visible[id] = (GetDlgItem(id)->GetStyle() & WS_VISIBLE) != 0;
        }
        seen.caption = GetWindowTextString();
        // Moves the control contents into the member variables, so shownFile has to be read after
        // this call.
        UpdateData(TRUE);
        seen.shownFile = shownFile.GetString();
        for (int row = 0; row < keyWords.GetItemCount(); ++row) {
            seen.layerNames.push_back(keyWords.GetItemText(row, 1).GetString());
            seen.colourNames.push_back(keyWords.GetItemText(row, 2).GetString());
        }
        seen.colours = keyWords.colours.size();
        seen.columnWidth0 = keyWords.GetColumnWidth(0);
        GetWindowRect(&seen.window);
        GetDlgItem(IDOK)->GetWindowRect(&seen.ok);
        keyWords.GetWindowRect(&seen.list);
        seen.cursor = ::GetCursor();
        // The bars' element in the colour of the bars' row, as painted now.
        int32_t answered = 0xFFFFFF;
        // A zero result puts 0xFFFFFF back, so the strokes below are compared with a defined
        // colour even when the call gives none.
        if (!CallGetAcadBackColorsRGB_Arx(&answered, nullptr)) answered = 0xFFFFFF;
        const COLORREF background = static_cast<COLORREF>(answered);
        // Counts strokes in what the window paints at this moment. The two tests are independent:
        // if row 1 had the background's colour, each of its lines would count in both totals,
        // which the colour seven test relies on.
        for (const ui::DrawOp& op : ui::paint(m_hWnd)) {
            if (op.kind == ui::DrawOp::Line && op.penColor == keyWords.rowColour(1)) ++seen.keyWordStrokes;
            if (op.kind == ui::DrawOp::Line && op.penColor == background) ++seen.backgroundStrokes;
        }
        // Without a tooltip window barTools stays 0 and barTip stays empty, so the checks on them
        // fail instead of reading a missing control.
        if (tooltips[1].m_hWnd) {
            seen.barTools = tooltips[1].GetToolCount();
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            if (tooltips[1].EnumTools(0, &tool) && tool.lpszText) seen.barTip = tool.lpszText;
        }
    }
    std::u16string GetWindowTextString()
    {
        CString text;
        GetWindowText(text);
        return text.GetString();
    }
};

// Gives each test a fresh manager on the delivered standard, a registry file of its own and empty
// script, message box and host input queues. Dialogs of one test share the manager and the
// registry, so what one run leaves there is the starting point of the next.
class LayerSet : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.tzr").c_str()), nullptr);
        // The process id in the name keeps test processes that run side by side from sharing one
        // registry file.
        registry = std::filesystem::temp_directory_path() / ("orva-layer-set-" + std::to_string(::getpid()) + ".db");
        win::registrySetPath(registry.string());
        ui::script::clear();
        win::msgBoxClear();
        ovhost::scriptClear();
        manager = YlRcLayerManager::createObject();
        ASSERT_TRUE(manager->readBDT(u"BLAYKEY.BDT"));
        ASSERT_TRUE(manager->readBIN());
        manager->setActKeyWord(u"FORMWORK");
    }
    // These settings are global to the process, so they are put back for the next test, the DPI as
    // well. The registry path is reset before its file is removed.
    void TearDown() override
    {
        ui::script::clear();
        ovhost::scriptClear();
        ui::setScreenDpi(96);
        win::registrySetPath("");
        std::filesystem::remove(registry);
    }
    // The script is loaded before DoModal, which returns only when the dialog has closed. The
    // resources object lives until then. The fixture keeps ownership of the manager, so a test can
    // check on it what the dialog changed.
    INT_PTR run(RecordingLayerSet& dialog, const std::u16string& script, int32_t mode = 1)
    {
        std::string error;
        EXPECT_TRUE(ui::script::load(script, &error)) << error;
        LayerResources resources;
        dialog.manager = manager.get();
        dialog.mode = mode;
        return dialog.DoModal();
    }
    // Builds a new dialog for each call, so anything that carries over between two runs came
    // through the manager, the registry, the drawing or the files. A script that closes the dialog
    // by another button than expected fails here.
    Seen run(const std::u16string& script, int32_t mode = 1, INT_PTR expected = IDCANCEL)
    {
        RecordingLayerSet dialog;
        EXPECT_EQ(run(dialog, script, mode), expected);
        return dialog.seen;
    }
    // A layer belongs to a key word by its name: BAR_OLD is the group BAR_ followed by the user
    // OLD.
    void addLayer(const char16_t* name)
    {
        OdDbLayerTablePtr table = drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        table->add(record.get());
    }
    // The cast selects the overload that takes the key word's number. Numbers count from 1 and
    // list rows from 0, so key word 2, the bars, is row 1 in the checks below.
    std::u16string barGroup() { return manager->findGroupKeyWord(uint16_t(2)); }
    // The delivered standard with the bars' group changed, as a key-word file of the settings folder.
    std::u16string standardWithBarGroup(const char16_t* group, const char16_t* file)
    {
        // A second manager does the writing, so the fixture's own list and file name stay as they
        // are until the dialog opens the file.
        YlRcLayerManagerPtr other = YlRcLayerManager::createObject();
        EXPECT_TRUE(other->readBDT(u"BLAYKEY.BDT"));
        other->saveParamsKeyWord(2, group);
        EXPECT_TRUE(other->writeBDT(file));
        return win::utf8ToUtf16((folder.path() / win::utf16ToUtf8(file)).string());
    }
    // The expect block stands before the click that brings dialog 86 up, so its answers are ready
    // when the dialog appears. Inside it the file name is queued before the click on 1044 that
    // asks for it.
    static std::u16string openBlock(const std::u16string& path)
    {
        return u"expect 86 { file \"" + path + u"\"; click 1044; ok }\nclick 1006\n";
    }
    // Folder and drawing are declared before the manager. Members are destroyed in reverse order,
    // so both outlive it.
    StandardFolder folder;
    ScratchDrawing drawing;
    YlRcLayerManagerPtr manager;
    std::filesystem::path registry;
};

}  // namespace

TEST_F(LayerSet, ViewModeShowsTheStandardReadOnlyUntilASaveAsOrAnOpen)
{
    // With this layer in the drawing, edit mode would enable 1040 and 1041, so their absence below
    // comes from view mode and not from a drawing without layers.
    addLayer(u"BAR_OLD");
    // OK is tried first and must do nothing: had it closed the dialog, run() would have received
    // IDOK in place of the expected IDCANCEL.
    Seen view = run(u"ok\ncancel\n", 0);
    EXPECT_FALSE(view.enabled[IDOK]);
    for (int hidden : {1009, 1040, 1041, 1042, 1045}) EXPECT_FALSE(view.visible[hidden]) << hidden;
    for (int shown : {1006, 1007}) EXPECT_TRUE(view.visible[shown] && view.enabled[shown]) << shown;
    EXPECT_EQ(view.caption, LayerText(82));
    EXPECT_EQ(view.shownFile, u"BLAYKEY.BDT");

    const std::u16string saved = win::utf8ToUtf16((folder.path() / "SAVED.BDT").string());
    Seen afterSave = run(u"file \"" + saved + u"\"\nclick 1007\ncancel\n", 0);
    EXPECT_TRUE(afterSave.enabled[IDOK]) << "enabled by a save as";
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "SAVED.BDT"));

    // Accepting dialog 86 without browsing already counts as an open. The back button 1009 stays
    // hidden all the same, as it belongs to edit mode.
    Seen afterOpen = run(u"expect 86 { ok }\nclick 1006\ncancel\n", 0);
    EXPECT_TRUE(afterOpen.enabled[IDOK]) << "enabled by an open";
    EXPECT_FALSE(afterOpen.visible[1009]);

    // A save as without the settings folder: nothing, and OK stays disabled.
    ::unsetenv("TZRCBIN");
    Seen unset = run(u"click 1007\ncancel\n", 0);
    EXPECT_FALSE(unset.enabled[IDOK]);
}

// Compares three runs: no matching layer in the drawing, one matching layer, and the same layer
// with the drawing switch clicked.
TEST_F(LayerSet, EditModeOffersTheLayerSwitchesOnlyWithLayersOfTheGroups)
{
    Seen bare = run(u"cancel\n");
    EXPECT_EQ(bare.caption, LayerText(83));
    for (int id : {1040, 1041, 1042}) EXPECT_FALSE(bare.enabled[id]) << id;
    EXPECT_TRUE(bare.enabled[IDOK]);
    EXPECT_FALSE(bare.enabled[1009]) << "nothing to go back to";

    addLayer(u"BAR_OLD");
    Seen withLayers = run(u"cancel\n");
    EXPECT_TRUE(withLayers.enabled[1040]);
    EXPECT_TRUE(withLayers.enabled[1041]);
    EXPECT_FALSE(withLayers.enabled[1042]) << "the file switch follows the drawing switch";

    // The drawing switch: the user lists take the drawing's layers, the file switch becomes available.
    Seen switched = run(u"click 1041\ncancel\n");
    EXPECT_TRUE(switched.enabled[1042]);
    // The run ended with Cancel, yet the flag is set: the switch acts on the manager at once and
    // Cancel does not take it back.
    EXPECT_TRUE(manager->DwgLayer());
    EXPECT_EQ(std::u16string(manager->FileBIN()), u"BLAYALT.BIN");
    EXPECT_NE(std::u16string(manager->findUser(u"OLD", u"BAR")), u"") << "the drawing's user is listed";
}

TEST_F(LayerSet, EveryKeyWordIsARowWithItsCurrentUser)
{
    Seen seen = run(u"cancel\n");
    ASSERT_EQ(seen.layerNames.size(), 17u);
    // A layer name is the group followed by the current user. The user is asked from the manager,
    // so the check does not depend on which one the delivered standard has as current.
    EXPECT_EQ(seen.layerNames[0], u"FORMWORK_" + std::u16string(manager->findActUser(uint16_t(1))));
    EXPECT_EQ(seen.layerNames[1], u"BAR_MAIN");
    EXPECT_EQ(seen.colourNames[1], GetColorName(manager->findColorUser(u"MAIN", uint16_t(2))));
    // One colour for each of the seventeen rows, past the fourteenth as well.
    EXPECT_EQ(seen.colours, 17u);
}

TEST_F(LayerSet, TwoOpensThenBackReturnToTheListBeforeTheSecond)
{
    // Neither file contains this group. If back went two steps, or both opens kept the same state,
    // MINE_ or B_BAR_ would show up instead of A_BAR_.
    manager->saveParamsKeyWord(2, u"MINE_");
    const std::u16string a = standardWithBarGroup(u"A_BAR_", u"A.BDT"), b = standardWithBarGroup(u"B_BAR_", u"B.BDT");
    // The bars' group runs from MINE_ to A_BAR_ with the first open and to B_BAR_ with the second.
    // Back then restores A_BAR_, the state just before the last open, and is disabled again.
    Seen seen = run(openBlock(a) + openBlock(b) + u"click 1009\ncancel\n");
    EXPECT_EQ(barGroup(), u"A_BAR_");
    EXPECT_EQ(seen.layerNames[1], u"A_BAR_MAIN");
    EXPECT_EQ(seen.shownFile, u"A.BDT");
    EXPECT_FALSE(seen.enabled[1009]) << "one step back only";
    // OK writes the standard to the file it came from.
    EXPECT_EQ(std::u16string(manager->FileBDT()), u"A.BDT");
    // Still 17 after two opens and one step back: each load replaces the list and does not append
    // to it.
    EXPECT_EQ(manager->NrKeyWord(), 17);
}

TEST_F(LayerSet, ACancelledOpenPutsTheStandardBack)
{
    manager->saveParamsKeyWord(2, u"MINE_");
    const std::u16string b = standardWithBarGroup(u"B_BAR_", u"B.BDT");
    // The file dialog loads what it browses at once; cancelled, the groups dialog undoes it.
    Seen seen = run(u"expect 86 { file \"" + b + u"\"; click 1044; cancel }\nclick 1006\ncancel\n");
    EXPECT_EQ(barGroup(), u"MINE_");
    EXPECT_EQ(seen.layerNames[1], u"MINE_MAIN");
    EXPECT_EQ(std::u16string(manager->FileBDT()), u"BLAYKEY.BDT");
    // An open that was cancelled leaves no step to go back to.
    EXPECT_FALSE(seen.enabled[1009]);
    EXPECT_EQ(manager->NrKeyWord(), 17);
}

// The two-opens test ends with Cancel, this one with OK, so the opened group and its file name are
// shown to hold on that path too.
TEST_F(LayerSet, OkStoresEachKeyWordsGroup)
{
    const std::u16string a = standardWithBarGroup(u"A_BAR_", u"A.BDT");
    RecordingLayerSet dialog;
    EXPECT_EQ(run(dialog, openBlock(a) + u"ok\n"), IDOK);
    EXPECT_EQ(barGroup(), u"A_BAR_");
    EXPECT_EQ(std::u16string(manager->FileBDT()), u"A.BDT");
}

// The first run supplies the start geometry that all later runs are measured against. Each later
// part writes a placement to the registry, runs the dialog once and compares.
TEST_F(LayerSet, TheWindowStateIsKeptWithItsDpi)
{
    // Widths saved on Cancel too, with the screen's DPI.
    Seen first = run(u"cancel\n");
    TzRegistry reg(0, u"PvReoReg.dll");
    ASSERT_TRUE(reg.openTzKey(u"YlRcLayerManager", u"CLayerSet"));
    uint32_t width = 0;
    EXPECT_TRUE(reg.GetTzDword(u"Group", &width));
    EXPECT_EQ(static_cast<int>(width), first.columnWidth0);
    int32_t dpi = 0;
    EXPECT_TRUE(ReadExactBin(reg, u"DPI", &dpi, sizeof dpi));
    EXPECT_EQ(dpi, 96);

    // A taller window stored at another DPI: only the widths come back.
    const int startHeight = first.window.bottom - first.window.top;
    const uint32_t stored = 111;
    reg.SetTzDword(u"Group", &stored);
    LayerSetPlacement placement;
    placement.positionX = 40;
    placement.positionY = 30;
    RECT client = first.window;  // any rectangle of the right size
    // Only the differences of these edges matter for the size. With a start height of 400, for
    // example, the bottom is -27 + 400 + 60 = 433 and the stored window is 460 high, at the
    // unchanged start width.
    placement.rectLeft = -4;
    placement.rectTop = -27;
    placement.rectRight = placement.rectLeft + (client.right - client.left);
    placement.rectBottom = placement.rectTop + startHeight + 60;
    // Stored for 120 DPI while the screen has 96, so the position and the size must be ignored and
    // the column width of 111 must still be used.
    WriteLayerSetPlacement(reg, placement, 120);
    reg.CloseTzKey();
    Seen otherDpi = run(u"cancel\n");
    EXPECT_EQ(otherDpi.columnWidth0, 111);
    EXPECT_EQ(otherDpi.window.bottom - otherDpi.window.top, startHeight);

    // The same DPI: placed and sized as stored, the controls from OK on moved down, the list longer.
    ASSERT_TRUE(reg.openTzKey(u"YlRcLayerManager", u"CLayerSet"));
    // Written anew because the run before stored its own DPI of 96 when it closed.
    WriteLayerSetPlacement(reg, placement, 96);
    reg.CloseTzKey();
    Seen same = run(u"cancel\n");
    EXPECT_EQ(same.window.left, 40);
    EXPECT_EQ(same.window.top, 30);
    EXPECT_EQ(same.window.bottom - same.window.top, startHeight + 60);
    // The whole window has moved as well, so its shift is taken off first. If the window went from
    // top 0 to 30, OK went down by 90, and 90 - 30 leaves the 60 of added height.
    EXPECT_EQ(same.ok.top - first.ok.top - (same.window.top - first.window.top), 60);
    EXPECT_EQ((same.list.bottom - same.list.top) - (first.list.bottom - first.list.top), 60);

    // A wider window goes back to the start width.
    ASSERT_TRUE(reg.openTzKey(u"YlRcLayerManager", u"CLayerSet"));
    // Only the right edge changes, so the window is 100 wider than at the start and the stored
    // width has to be refused.
    placement.rectRight += 100;
    WriteLayerSetPlacement(reg, placement, 96);
    reg.CloseTzKey();
    Seen wider = run(u"cancel\n");
    EXPECT_EQ(wider.window.right - wider.window.left, first.window.right - first.window.left);
}

// Uses Create instead of DoModal, so the test keeps control while the window is open and can
// request sizes itself.
TEST_F(LayerSet, TheWindowOnlyGrowsTaller)
{
    LayerResources resources;
    CLayerSet dialog;
    dialog.manager = manager.get();
    ASSERT_TRUE(dialog.Create(CLayerSet::IDD));
    RECT start{}, ok{}, list{};
    dialog.GetWindowRect(&start);
    dialog.GetDlgItem(IDOK)->GetWindowRect(&ok);
    dialog.keyWords.GetWindowRect(&list);
    const int w = start.right - start.left, h = start.bottom - start.top;
    // Reads the window again on each call, so it gives the size that was really applied and not
    // the one requested.
    const auto size = [&] {
        RECT r{};
        dialog.GetWindowRect(&r);
        return std::pair<int, int>(r.right - r.left, r.bottom - r.top);
    };
    dialog.SetWindowPos(nullptr, 0, 0, w + 50, h, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::make_pair(w, h)) << "never wider";
    dialog.SetWindowPos(nullptr, 0, 0, w - 50, h, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::make_pair(w, h)) << "never narrower";
    dialog.SetWindowPos(nullptr, 0, 0, w, h - 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::make_pair(w, h)) << "never lower than at start";
    // The one request that is granted. The 40 pixels must reappear as the shift of OK and as the
    // growth of the list at its lower edge, with the list's top and OK's left edge unchanged.
    dialog.SetWindowPos(nullptr, 0, 0, w, h + 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(size(), std::make_pair(w, h + 40));
    RECT movedOk{}, longer{}, help{}, picture{};
    dialog.GetDlgItem(IDOK)->GetWindowRect(&movedOk);
    dialog.keyWords.GetWindowRect(&longer);
    EXPECT_EQ(movedOk.top - ok.top, 40);
    EXPECT_EQ(movedOk.left, ok.left);
    EXPECT_EQ(longer.bottom - list.bottom, 40);
    EXPECT_EQ(longer.top, list.top);
    dialog.GetDlgItem(1042)->GetWindowRect(&help);
    dialog.GetDlgItem(1002)->GetWindowRect(&picture);
    // The 20 pixels leave room for a control that stands in about the same row as OK but starts
    // slightly higher. Had 1042 stayed behind while OK moved by 40, it would fall short of this
    // limit.
    EXPECT_GT(help.top, movedOk.top - 20) << "the controls after OK follow it";
    EXPECT_LT(picture.bottom, movedOk.top) << "the picture stays";
    // A modeless dialog does not end by itself. It is closed here while the resources and the
    // dialog object still exist.
    dialog.DestroyWindow();
}

TEST_F(LayerSet, ThePicturesElementOpensItsKeyWordsUserLayerSets)
{
    // The answer for the colour dialog is queued before the run, because it is consumed while the
    // dialogs are open.
    ovhost::scriptAppend(u"3\n", u"test");
    // The bars' design point (250, 130) lies at (265, 145) of the dialog, (250, 129) of the frame.
    Seen seen = run(u"hover 1002 250 129\nexpect 1024 { cell 1001 0 1; ok }\nclick 1002 250 129\ncancel\n");
    EXPECT_TRUE(ovhost::scriptExhausted()) << "the colour dialog of the user list was asked";
    EXPECT_EQ(seen.colourNames[1], GetColorName(3));
    EXPECT_EQ(seen.layerNames[1], u"BAR_MAIN");
    EXPECT_GT(seen.keyWordStrokes, 0) << "the bars are drawn in the new colour";
    // The colour is in the manager although the groups dialog was cancelled: OK in the user layer
    // sets dialog had already stored it. The next run therefore starts with colour 3.
    EXPECT_EQ(manager->findColorUser(u"MAIN", uint16_t(2)), 3);
    EXPECT_EQ(seen.cursor, reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(1025))) << "the hand over an element";
    EXPECT_EQ(seen.barTools, 9) << "one tool for each of the bars' rectangles";
    EXPECT_EQ(seen.barTip, std::u16string(manager->findNatPrompt(uint16_t(2))));

    // Cancel in the user layer sets dialog leaves the row as it was.
    Seen cancelled = run(u"expect 1024 { cancel }\nclick 1002 250 129\ncancel\n");
    EXPECT_EQ(cancelled.colourNames[1], GetColorName(3));
    // Beside every element: nothing opens.
    Seen outside = run(u"click 1002 520 5\ncancel\n");
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

// A key word given colour 7 is drawn in the contrast of the picture's background, never in its colour.
TEST_F(LayerSet, AKeyWordInColourSevenShowsOnTheBackground)
{
    // The stroke count before the change is the reference for the comparison at the end.
    const Seen before = run(u"cancel\n");
    // If the bars had colour 7 already, the two runs would paint alike and the comparison would
    // prove nothing.
    ASSERT_NE(before.colourNames[1], GetColorName(7));
    ovhost::scriptAppend(u"7\n", u"test");
    Seen seen = run(u"expect 1024 { cell 1001 0 1; ok }\nclick 1002 250 129\ncancel\n");
    EXPECT_TRUE(ovhost::scriptExhausted());
    EXPECT_EQ(seen.colourNames[1], GetColorName(7));
    // The bars' strokes do not join those in the background's colour.
    EXPECT_EQ(seen.backgroundStrokes, before.backgroundStrokes);
}

TEST_F(LayerSet, ALayerNameCellOpensTheUserLayerSets)
{
    // Enter in field 1016 makes the dialog take over the typed group before OK closes it. The cell
    // at row 1, column 1 of list 1046 is the layer name of the bars.
    Seen seen = run(u"expect 1024 { type 1016 \"STEEL_\"; key 1016 enter; ok }\ncell 1046 1 1\nok\n", 1, IDOK);
    EXPECT_EQ(barGroup(), u"STEEL_");
    EXPECT_EQ(seen.layerNames[1], u"STEEL_MAIN");
}

TEST_F(LayerSet, PicturesOfTheDialogAndHelp)
{
    std::filesystem::create_directories(LAYER_UI_PICTURES);
    ::setenv("ORVA_UI_SNAPSHOTS", LAYER_UI_PICTURES, 1);
    // The snapshot folder is in the environment only for this run, so other tests write no
    // pictures.
    run(u"snapshot layer-set-1022\ncancel\n");
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(LAYER_UI_PICTURES) / "layer-set-1022.png"));

    const std::vector<std::u16string> files = HelpShownBy([&] { run(u"click 9\ncancel\n"); });
    ASSERT_EQ(files.size(), 1u);
    // Only the topic behind the help file is compared, since the path in front of it depends on
    // where the program lies.
    EXPECT_TRUE(files[0].ends_with(u"::/layers/layer_groups.htm")) << win::utf16ToUtf8(files[0]);
}

// The deliverable from bin, as the plug-in calls it: the groups dialog on the manager, its switches set from
// the manager's flags.
TEST_F(LayerSet, TheExportShowsTheGroupsDialogWithTheManagersSwitches)
{
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.dll").c_str());
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    // The function type has to match the export exactly, as nothing checks it when the address is
    // looked up by name.
    auto keyWords = GetProcAs<int32_t (*)(YlRcLayerManager*, int32_t)>(library, "SetParamsKeyWordsDll");
    ASSERT_NE(keyWords, nullptr);
    // Without a layer of one of the groups, 1041 would be disabled and the first case could not
    // switch it on.
    addLayer(u"BAR_OLD");
    const struct {
        bool drawingLayers;
        const char16_t* script;
        int32_t mode, result;
        // Serves as the expected file flag too, because the click on 1042 sets that flag only
        // where the switch can be used.
        bool fileSwitchUsable;  // at the end
    } cases[] = {
        {false, u"click 1041\nclick 1042\nok\n", 1, IDOK, true},  // switched on: the file switch follows
        {true, u"click 1042\ncancel\n", 1, IDCANCEL, true},       // on from the start
        {false, u"click 1042\nok\ncancel\n", 0, IDCANCEL, false},   // view mode: hidden, OK disabled
    };
    for (const auto& c : cases) {
        // The cases share one manager and the first leaves both flags set, so each case starts
        // from flags of its own.
        manager->setDwgLayer(c.drawingLayers);
        manager->setFileLayer(false);
        ASSERT_TRUE(ui::script::load(c.script));
        EXPECT_EQ(keyWords(manager.get(), c.mode), c.result) << win::utf16ToUtf8(c.script);
        EXPECT_EQ(manager->FileLayer(), c.fileSwitchUsable) << win::utf16ToUtf8(c.script);
        // True in both edit cases, once through the click on 1041 and once from the start. In view
        // mode the flag begins false and has to stay so.
        EXPECT_EQ(manager->DwgLayer(), c.mode == 1) << win::utf16ToUtf8(c.script);
    }
    // Without a manager the answer is 0, which is neither IDOK (1) nor IDCANCEL (2).
    EXPECT_EQ(keyWords(nullptr, 1), 0);
    // Freed after the last call, since keyWords points into the library.
    FreeLibrary(library);
}
