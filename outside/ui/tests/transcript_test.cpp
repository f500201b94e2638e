// The UI log: what each dialog showed and how it ended, on stderr, in ORVA_UI_LOG and at the sink; dialog
// blocks from ORVA_UI_SCRIPT; snapshots.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/afxdlgs.h"
#include "ui/commdlg.h"
#include "ui/controls.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

namespace fs = std::filesystem;

// Runs a form from a resource module, common dialogs, a property sheet and a modeless dialog under
// scripted actions, and compares what the transcript recorded with exact text. The fixture empties
// the process-wide script, transcript, message box state and environment variables around a test,
// so each starts with an empty log. A test loads its actions or pushes its answers first, then
// opens the dialog, whose modal call returns once the actions end it or run out, and last reads
// the lines back. OK and Cancel become the modal result in one shared dialog procedure, and OK
// shows a message box before it ends the dialog.
INT_PTR closingProc(HWND h, UINT msg, WPARAM wp, LPARAM) {
    // The control's id and its notification code share wParam, so both halves are tested: another
    // notification from the same button must not end the dialog.
    if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) && HIWORD(wp) == BN_CLICKED) {
        // Shown before EndDialog, so its log line falls between the dialog's actions and its end;
        // Cancel shows no box.
        if (LOWORD(wp) == IDOK) MessageBoxW(h, u"Saved.", u"Form", MB_OK);
        EndDialog(h, LOWORD(wp));
        return TRUE;
    }
    return FALSE;
}

std::string readAll(const fs::path& p) {
    // Read as raw bytes, so the comparison with the sink's lines is exact; a file that cannot be
    // opened gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Transcript : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // tests of one process share the name, so TearDown removes the folder.
        dir = fs::temp_directory_path() / ("ui-transcript-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ui::script::clear();
        // Without a source of its own the program falls back to ORVA_UI_SCRIPT, which the test of
        // dialog blocks depends on.
        ui::script::setActionSource(nullptr);
        ui::transcript::clear();
        win::msgBoxClear();
        resources = reinterpret_cast<HINSTANCE>(LoadLibraryW(u"UiTestDlg.tzr"));
        // A fatal failure here skips the test's body but not TearDown, which therefore checks the
        // handle before freeing it.
        ASSERT_NE(resources, nullptr);
    }
    void TearDown() override {
        ::unsetenv("ORVA_UI_LOG");
        ::unsetenv("ORVA_UI_SCRIPT");
        ::unsetenv("ORVA_UI_SNAPSHOTS");
        // A test's sink writes to a vector local to its body, which is gone by now; it must be
        // detached before a later dialog logs a line.
        ui::transcript::setSink(nullptr);
        ui::script::clear();
        win::msgBoxClear();
        if (resources) FreeLibrary(reinterpret_cast<HMODULE>(resources));
        fs::remove_all(dir);
    }
    // Runs the form modally and returns the id closingProc gave to EndDialog, or IDCANCEL when the
    // script has no actions left.
    INT_PTR form() {
        return DialogBoxParamW(resources, MAKEINTRESOURCEW(IDD_FORM), nullptr, closingProc, 0);
    }
    fs::path dir;
    HINSTANCE resources = nullptr;
};

TEST_F(Transcript, ADialogTellsWhatItShowedWhatWasDoneAndHowItEnded) {
    ::setenv("ORVA_UI_LOG", (dir / "ui.log").c_str(), 1);
    std::vector<std::string> sunk;
    ui::transcript::setSink([&](const std::string& line) { sunk.push_back(line); });

    ASSERT_TRUE(ui::script::load(u"type 1001 \"Beam 1\"\ncheck 1004 1\nok"));
    EXPECT_EQ(form(), IDOK);
    EXPECT_EQ(form(), IDCANCEL);  // nothing left for the second run

    const std::string log = readAll(dir / "ui.log");
    // Each line is looked for anywhere in the log, so this loop proves presence and not order.
    for (const char* line : {
             "ui: dialog UiTestDlg.tzr 100 \"Form\" opened\n",
             "ui:   static 65535 \"&Name:\"\n",
             "ui:   check 1004 \"&Round\" [ ]\n",
             "ui:   radio 1005 \"mm\" ( )\n",
             "ui:   button 1018 \"Off\" (disabled)\n",
             "ui:   button 1 \"OK\"\n",
             "ui: dialog UiTestDlg.tzr 100: type 1001 \"Beam 1\"\n",
             "ui: dialog UiTestDlg.tzr 100: check 1004 1\n",
             "ui: dialog UiTestDlg.tzr 100: ok\n",
             "ui: message box \"Form\" \"Saved.\": IDOK\n",
             "ui: dialog UiTestDlg.tzr 100 ended: IDOK\n",
             "ui: dialog UiTestDlg.tzr 100 ended: IDCANCEL (cancelled: no actions left)\n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "in\n" << log;
    // The message box came while the dialog ran, before its end.
    EXPECT_LT(log.find("message box"), log.find("ended: IDOK"));
    // The sink and the process's own list got the same lines.
    std::string joined;
    // The sink gets its lines without a line end while the file has them, so one is added to each
    // before the two are compared in full.
    for (const std::string& l : sunk) joined += l + "\n";
    EXPECT_EQ(joined, log);
    EXPECT_EQ(ui::transcript::lines(), sunk);
}

// Every control a script can drive is listed as its dialog opens, with the value it shows then: what a
// script's author needs to name it. A password edit keeps its text to itself.
INT_PTR filledProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Values set here already appear in the listing, so the listing is written after the dialog
    // has initialised its controls.
    if (msg == WM_INITDIALOG) {
        SetDlgItemTextW(h, IDC_NAME, u"Slab S1");
        SetDlgItemTextW(h, IDC_LENGTH, u"secret");
        HWND length = GetDlgItem(h, IDC_LENGTH);
        // The password bit is added to the style the edit has, so its other style bits stay as
        // they were.
        SetWindowLongW(length, GWL_STYLE, GetWindowLongW(length, GWL_STYLE) | ES_PASSWORD);
        for (const char16_t* grade : {u"B500", u"B420"})
            SendDlgItemMessageW(h, IDC_GRADE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(grade));
        SendDlgItemMessageW(h, IDC_GRADE, CB_SETCURSEL, 1, 0);  // sorted: B420, B500
        // Expecting "10" at index 2 also shows that this list keeps the order of insertion: sorted
        // as text the rows would be 10, 6, 8 and index 2 would be "8".
        for (const char16_t* row : {u"6", u"8", u"10"})
            SendDlgItemMessageW(h, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        SendDlgItemMessageW(h, IDC_LIST, LB_SETCURSEL, 2, 0);
        SendDlgItemMessageW(h, IDC_SLIDER, TBM_SETPOS, TRUE, 7);
        EnableWindow(GetDlgItem(h, IDC_HISTORY), FALSE);
        return TRUE;
    }
    // All else, the OK click included, is left to closingProc, so this form ends like the others.
    return closingProc(h, msg, wp, lp);
}

TEST_F(Transcript, ADialogListsEveryControlAScriptCanDriveWithItsValue) {
    ASSERT_TRUE(ui::script::load(u"ok"));
    EXPECT_EQ(DialogBoxParamW(resources, MAKEINTRESOURCEW(IDD_FORM), nullptr, filledProc, 0), IDOK);
    std::string log;
    for (const std::string& l : ui::transcript::lines()) log += l + "\n";
    for (const char* line : {
             "ui:   edit 1001 \"Slab S1\"\n",
             "ui:   edit 1002 \"\"\n",
             "ui:   spin 1013 0\n",
             "ui:   edit 1003 (password)\n",
             "ui:   combo 1008 \"B500\" (2 items, selected 1)\n",
             "ui:   combo 1009 \"\" (0 items, selected -1) (disabled)\n",
             "ui:   list 1010 \"10\" (3 items, selected 2)\n",
             "ui:   listview 1011 (0 rows, selected -1)\n",
             "ui:   slider 1012 7\n",
             "ui:   control 1014 msctls_progress32 \"\"\n",
         })
        EXPECT_NE(log.find(line), std::string::npos) << line << "in\n" << log;
    // The whole log is searched, not just the edit's own line, so the text may not leak through
    // any other entry.
    EXPECT_EQ(log.find("secret"), std::string::npos) << log;
    // The controls come before the script's actions, in the dialog's tab order.
    EXPECT_LT(log.find("edit 1001"), log.find("combo 1008"));
    EXPECT_LT(log.find("slider 1012"), log.find("100: ok"));
}

TEST_F(Transcript, CommonDialogsAreLoggedWithTheirAnswer) {
    // Answers are queued before the dialogs ask for them. The second has its cancelled flag set
    // and no path, so ChooseColorW answers FALSE.
    ui::pushCommonAnswer(ui::CommonAnswer{ui::CommonKind::File, false, u"C:\\work\\slab.dwg"});
    ui::pushCommonAnswer(ui::CommonAnswer{ui::CommonKind::Color, true});
    char16_t file[260] = {};
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    ofn.lpstrTitle = u"Save drawing";
    EXPECT_TRUE(GetSaveFileNameW(&ofn));
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    // CHOOSECOLORW needs a caller's array of 16 custom colours, even for a dialog that is
    // cancelled.
    COLORREF custom[16] = {};
    cc.lpCustColors = custom;
    EXPECT_FALSE(ChooseColorW(&cc));
    auto lines = ui::transcript::lines();
    // A common dialog writes a single line, without the opened and ended pair of a form; the fatal
    // check also guards the indexing below.
    ASSERT_EQ(lines.size(), 2u);
    // The log escapes backslashes: C:\work\slab.dwg is written with each one doubled, and the C++
    // literal doubles them once more.
    EXPECT_EQ(lines[0], "ui: common dialog file (save) \"Save drawing\": \"C:\\\\work\\\\slab.dwg\"");
    EXPECT_EQ(lines[1], "ui: common dialog colour: cancelled");
}

// A sheet lists its tabs and the page shown; a page shown later is told when it is made. A modeless
// dialog is told when it opens and when it closes.
TEST_F(Transcript, SheetsTellTheirPagesAndModelessDialogsTheirClosing) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    HINSTANCE previous = AfxGetResourceHandle();
    // The page templates are looked up through this handle, so it is set before the pages are
    // built and put back after the last dialog.
    AfxSetResourceHandle(resources);
    {
        // The sheet keeps pointers to its pages; declared before it, they are destroyed after it.
        CPropertyPage first(IDD_PAGE1), second(IDD_PAGE2);
        CPropertySheet sheet(u"Sheet");
        sheet.AddPage(&first);
        sheet.AddPage(&second);
        // Tabs count from 0, so this shows the second page, which has not been made until then.
        ASSERT_TRUE(ui::script::load(u"tab 1\nok"));
        EXPECT_EQ(sheet.DoModal(), IDOK);
    }
    // Returns at once and takes no script action. It is destroyed directly, with no EndDialog
    // result, so its last line says "closed" and not "ended".
    HWND modeless = CreateDialogParamW(resources, MAKEINTRESOURCEW(IDD_CHILD), nullptr, closingProc, 0);
    ASSERT_NE(modeless, nullptr);
    DestroyWindow(modeless);
    AfxSetResourceHandle(previous);
    std::string all;
    for (const std::string& l : ui::transcript::lines()) all += l + "\n";
    size_t opened = all.find(" 0 \"Sheet\" opened\n");
    ASSERT_NE(opened, std::string::npos) << all;
    // Finds a line at or after a position and answers where. A miss gives npos, and a search from
    // npos misses again, so later checks fail instead of reading out of range.
    auto after = [&](size_t from, const char* line) {
        size_t at = all.find(line, from);
        EXPECT_NE(at, std::string::npos) << line << all;
        return at;
    };
    for (const char* line : {"ui:   tab 0 \"First\"\n", "ui:   tab 1 \"Second\"\n", "ui:   page UiTestDlg.tzr 102 \"First\"\n"})
        after(opened, line);
    size_t tab = after(opened, ": tab 1\n");
    // The page and its controls are searched as one string, so they must stand directly below each
    // other, after the tab action.
    after(tab, "ui:   page UiTestDlg.tzr 103 \"Second\"\nui:   edit 1001 \"\"\nui:   check 1004 \"Round\" [ ]\n");
    EXPECT_NE(all.find(" 0 ended: IDOK\n"), std::string::npos) << all;
    EXPECT_NE(all.find("ui: dialog UiTestDlg.tzr 101 \"Nested\" opened (modeless)\n"), std::string::npos) << all;
    EXPECT_NE(all.find("ui: dialog UiTestDlg.tzr 101 closed\n"), std::string::npos) << all;
}

// A program without a source of its own takes the `!dialog` blocks of ORVA_UI_SCRIPT, one per dialog, and
// passes over the other lines of the file.
TEST_F(Transcript, DialogBlocksComeFromTheFileOfTheEnvironment) {
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the form reads it. It holds two blocks, the second with its opening word in capitals.
    std::ofstream(dir / "actions.scr") << "; a host script\nLINE\n0,0\n!dialog\n; a comment\ntype 1001 \"x\"\nok\n!end\n"
                                          "CIRCLE\n!DIALOG\ncancel\n!end\n";
    ::setenv("ORVA_UI_SCRIPT", (dir / "actions.scr").c_str(), 1);
    EXPECT_EQ(form(), IDOK);
    EXPECT_EQ(form(), IDCANCEL);
    // The second and third runs give the same result for different reasons: one carries out the
    // block's cancel, the other finds no block. Just the log tells them apart.
    EXPECT_EQ(form(), IDCANCEL);
    std::string all;
    for (const std::string& l : ui::transcript::lines()) all += l + "\n";
    EXPECT_NE(all.find("100: type 1001 \"x\"\n"), std::string::npos) << all;
    EXPECT_NE(all.find("100: cancel\n"), std::string::npos) << all;
    EXPECT_NE(all.find("ended: IDCANCEL (cancelled: no actions left)"), std::string::npos) << all;
    // LINE, 0,0 and CIRCLE stand outside the blocks and must not be counted as script errors.
    EXPECT_EQ(ui::script::errorCount(), 0u);

    ::setenv("ORVA_UI_SCRIPT", (dir / "missing.scr").c_str(), 1);
    // The changed variable takes effect at the next dialog of the same process. An unreadable file
    // is logged and the form is cancelled as if it had no actions.
    EXPECT_EQ(form(), IDCANCEL);
    all.clear();
    for (const std::string& l : ui::transcript::lines()) all += l + "\n";
    EXPECT_NE(all.find("ORVA_UI_SCRIPT: cannot read"), std::string::npos) << all;
}

TEST_F(Transcript, SnapshotsAreTakenBeforeTheFirstActionAtTheEndAndOnRequest) {
    ::setenv("ORVA_UI_SNAPSHOTS", dir.c_str(), 1);
    // One picture is numbered before the first action and one at the end; the requested one goes
    // by its own name and uses up no number, so there is no third.
    ASSERT_TRUE(ui::script::load(u"type 1001 \"Beam\"\nsnapshot typed\ncancel"));
    EXPECT_EQ(form(), IDCANCEL);
    EXPECT_TRUE(fs::exists(dir / "UiTestDlg.tzr-100-1.png"));
    EXPECT_TRUE(fs::exists(dir / "UiTestDlg.tzr-100-2.png"));
    EXPECT_TRUE(fs::exists(dir / "typed.png"));
    EXPECT_FALSE(fs::exists(dir / "UiTestDlg.tzr-100-3.png"));
    // A name is a file name in the folder, never a path.
    std::string error;
    // Both are refused while parsing, before any dialog runs: a name that climbs out of the
    // folder, and a missing name.
    EXPECT_FALSE(ui::script::parse(u"snapshot ../x", &error));
    EXPECT_FALSE(ui::script::parse(u"snapshot", &error));
}

}  // namespace
