// The explorer's attach dialog driven by the scripted user over a host started in the test's process: the
// reference taken from the explorer's list, browsing by dialog and at the command line, the remembered
// choices per profile, the relative-path check, the unit factor and what OK hands over; then the model's
// attach by the chosen file's extension.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "record_editor_stub.h"
#include "AttachDialog.h"
#include "AttachDialogSettings.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "hand_over_recorder.h"
#include "OrvaCommon.h"
#include "OrvaExplorerModel.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvXRef.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

// What the dialog showed when OK was pressed.
struct Seen {
  std::vector<std::u16string> names;
  // Stays -1 when OnOK never ran, which is how the tests tell a dialog that ended by itself; a
  // combo box without a selection gives -1 too.
  int name = -1;
  // The combo box index, which the tests compare directly with the stored RetainPath number.
  int pathType = -1;
  bool overlayChecked = false;
  bool pointEditable = false, scaleEditable = false, rotationEditable = false;
  std::u16string units, factor;
};

// Copies the state of the controls at the moment OK is pressed, because the windows no longer
// exist once DoModal has returned and the test starts checking.
class ProbedDialog : public AttachDialog {
public:
  using AttachDialog::AttachDialog;
  Seen seen;

protected:
  void OnOK() override {
    // OK can be pressed several times in one run, as the dialog stays open on input it cannot
    // read. Starting afresh keeps the names from piling up, so the last press is what remains.
    seen = Seen();
    auto* names = static_cast<CComboBox*>(GetDlgItem(60544));
    for (int i = 0; i < names->GetCount(); ++i) {
      CString text;
      names->GetLBText(i, text);
      seen.names.push_back(static_cast<const char16_t*>(text));
    }
    seen.name = names->GetCurSel();
    seen.pathType = static_cast<CComboBox*>(GetDlgItem(60547))->GetCurSel();
    seen.overlayChecked = IsDlgButtonChecked(60550) == BST_CHECKED;
    // A field counts as editable only when it is both enabled and not read-only, so either way of
    // locking it is noticed.
    auto editable = [this](int id) {
      CWnd* edit = GetDlgItem(id);
      return edit->IsWindowEnabled() && !(edit->GetStyle() & ES_READONLY);
    };
    // Looks at the first and the third of the three coordinate fields; the scale below is probed
    // the same way.
    seen.pointEditable = editable(60554) && editable(60558);
    seen.scaleEditable = editable(60562) && editable(60566);
    seen.rotationEditable = editable(60570);
    CString text;
    GetDlgItem(60574)->GetWindowText(text);
    seen.units = static_cast<const char16_t*>(text);
    GetDlgItem(60575)->GetWindowText(text);
    seen.factor = static_cast<const char16_t*>(text);
    // Comes last because the base class may close the dialog, after which the controls could not
    // be read.
    AttachDialog::OnOK();
  }
};

std::u16string u16(const std::filesystem::path& p) { return win::utf8ToUtf16(p.string()); }

void setText(const char16_t* name, const std::u16string& value) {
  // The result buffer wants a writable pointer, so the value is copied; rb borrows that copy,
  // which lives only until this function returns.
  std::u16string text = value;
  sds_resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = text.data();
  getSysvarManagerInterface(nullptr)->setVar(name, &rb);
}

// Each test gets its own started host, registry file, drawings and list window. A test usually
// fills the list with listRow, calls runDialog, then checks three places: what the probe saw, the
// parameters handed over, and the values stored in the registry and system variables.
class AttachDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("explorer_attach_" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "other");
    // A registry of the test's own: tests running side by side share the remembered values' key.
    win::registrySetPath((dir / "registry.db").string());
    ovhost::Options options;
    options.nologo = true;
    // A failed assertion here ends SetUp, but TearDown still runs; that is why it checks the list
    // window and the host before closing them.
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    library = OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr);
    ASSERT_NE(library, nullptr);
    // The explorer's library becomes the source of dialog resources for the test, and TearDown
    // puts the previous handle back.
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    // Real drawings are written, because browsing and the command line prompt look for existing
    // files.
    for (const char* name : {"plan.dwg", "other/site.dwg"}) odDbWriteFile(OdDbDatabase::create(), OdString(u16(dir / name).c_str()));
    RegDeleteKeyW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str());
    setText(u"XREFSAVEPATH", u"");
    list.Attach(CreateWindowExW(0, WC_LISTVIEW, u"", WS_POPUP | LVS_REPORT, 0, 0, 400, 200, nullptr, nullptr,
                                nullptr, nullptr));
    // Seven columns are needed because listRow puts the saved path in column 6.
    for (int column = 0; column < 7; ++column) list.InsertColumn(column, u"", LVCFMT_LEFT, 50);
    win::msgBoxClear();
    ovhost::scriptClear();
  }
  void TearDown() override {
    // The dialog goes first, as it was given pointers to the list and the parameters.
    dialog.reset();
    if (list.GetSafeHwnd()) list.DestroyWindow();
    AfxSetResourceHandle(saved);
    if (ovhost::isRunning()) ovhost::stop();
    // The registry is pointed elsewhere before the folder that holds its file is deleted.
    win::registrySetPath("");
    std::filesystem::remove_all(dir);
  }
  // Asked for anew on each call, since openTitled changes the current document.
  OdEdCommandContext* context() { return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext(); }
  // A row of the explorer's list: its name and saved path, selected.
  void listRow(const char16_t* name, const std::u16string& savedPath) {
    // The list holds one row at a time, so successive cases do not see each other's references.
    list.DeleteAllItems();
    list.InsertItem(0, name);
    list.SetItemText(0, 6, savedPath.c_str());
    list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // The selection mark is set as well as the selected state, so the row is found by either.
    list.SetSelectionMark(0);
  }
  // Runs one dialog to its end under the script and returns the DoModal result. The dialog object
  // is kept afterwards so that seen and GetChosenPath can be read. The parameters are not reset
  // between runs, and a dialog that closes by itself leaves its script unused, so tests clear it
  // where that matters.
  int runDialog(const std::u16string& script, bool withList = true) {
    dialog = std::make_unique<ProbedDialog>(context(), &parameters, withList ? &list : nullptr);
    // Emptying the transcript makes logHas speak of this run only.
    ui::transcript::clear();
    ui::script::clear();
    EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
    return int(dialog->DoModal());
  }
  void store(const char16_t* name, DWORD value) {
    HKEY key = nullptr;
    // Creates the key when it is absent, so values can be stored right after a test has deleted
    // it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
  }
  // Reads through the dialog's own settings reader, so the result is what the next dialog would
  // get, defaults included, and not the raw registry values.
  AttachDialogSettings stored() {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const AttachDialogSettings settings = readAttachDialogSettings(key);
    RegCloseKey(key);
    return settings;
  }
  std::u16string textVar(const char16_t* name) {
    std::u16string value;
    getSysvarManagerInterface(nullptr)->getString(name, value);
    return value;
  }
  int32_t intVar(const char16_t* name) {
    // The -1 comes back if getInt leaves the value untouched, which keeps a failed read apart from
    // a real 0 or 1.
    int32_t value = -1;
    getSysvarManagerInterface(nullptr)->getInt(name, value);
    return value;
  }
  bool logHas(const std::string& text) {
    for (const std::string& line : ui::transcript::lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  // The drawing made current from a file, so it is titled.
  void openTitled() {
    const std::filesystem::path sheet = dir / "sheet.dwg";
    odDbWriteFile(OdDbDatabase::create(), OdString(u16(sheet).c_str()));
    ASSERT_EQ(ovDocManagerPtr()->appContextOpenDocument(u16(sheet).c_str()), eOk);
    ASSERT_EQ(intVar(u"DWGTITLED"), 1);
  }
  // XREFSAVEPATH is compared with its trailing slash, so the expected folder gets one too.
  std::u16string folderOf(const std::filesystem::path& p) { return u16(p) + u"/"; }
  struct Placement {
    OdGePoint3d point;
    OdGeScale3d scale;
    double rotation = 0;
    bool overlay = false;
  };
  Placement placement() const {
    Placement p;
    OvString file;
    OdGeVector3d normal;
    // getData fills its arguments by reference; the file name and the normal are dropped here.
    parameters.getData(file, normal, p.point, p.scale, p.rotation, p.overlay);
    return p;
  }

  HINSTANCE library = nullptr, saved = nullptr;
  std::filesystem::path dir;
  CListCtrl list;
  XRefParameters parameters;
  // Declared after the list and the parameters it points to, so it is destroyed before them as
  // well.
  std::unique_ptr<ProbedDialog> dialog;
};

// The script unticks the on-screen insertion point, which opens the three point fields; scale and
// rotation are editable from the start. The overlay is then chosen by a click.
TEST_F(AttachDialogTest, TheListsReferenceIsPlacedAsTypedAndOkHandsItOver) {
  listRow(u"Plan", u16(dir / "plan.dwg"));
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "explorer";
  std::filesystem::create_directories(snapshots);
  // The variable is set only around this run, so other dialogs are not affected by it.
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  const int result = runDialog(
      u"snapshot explorer_attach_dialog; check 60552 0; type 60554 \"5\"; type 60556 \"6\"; type 60558 \"7\"; "
      u"type 60562 \"2\"; type 60564 \"3\"; type 60566 \"4\"; type 60570 \"90\"; click 60550; ok");
  unsetenv("ORVA_UI_SNAPSHOTS");
  ASSERT_EQ(result, IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
  EXPECT_TRUE(std::filesystem::exists(snapshots / "explorer_attach_dialog.png"));
  const Seen& seen = dialog->seen;
  EXPECT_EQ(seen.names, (std::vector<std::u16string>{u"Plan"}));
  EXPECT_EQ(seen.name, 0);
  EXPECT_EQ(seen.pathType, 0);
  EXPECT_TRUE(seen.pointEditable);
  EXPECT_TRUE(seen.scaleEditable);
  EXPECT_TRUE(seen.rotationEditable);
  EXPECT_EQ(dialog->GetChosenPath(), OvString(std::u16string_view(u16(dir / "plan.dwg"))));

  // The name is put together from the row's name and the saved path's extension: "Plan" and ".dwg"
  // give "Plan.dwg", though the file on disk is plan.dwg.
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"Plan.dwg");
  EXPECT_EQ(placement().point, OdGePoint3d(5, 6, 7));
  EXPECT_EQ(placement().scale, OdGeScale3d(2, 3, 4));
  // The angle is typed in degrees and handed over in radians: 90 becomes pi/2.
  EXPECT_NEAR(placement().rotation, M_PI / 2, 1e-12);
  EXPECT_TRUE(placement().overlay);
  EXPECT_EQ(parameters.insertionPointOnScreen(), 0);
  EXPECT_EQ(parameters.scaleOnScreen(), 0);
  EXPECT_EQ(parameters.rotationOnScreen(), 0);
  EXPECT_EQ(parameters.pathType(), 0);
  EXPECT_EQ(intVar(u"XREFTYPE"), 1);
  const AttachDialogSettings kept = stored();
  EXPECT_EQ(kept.locationOnScreen, 0);
  EXPECT_EQ(kept.scaleOnScreen, 0);
  EXPECT_EQ(kept.rotationOnScreen, 0);
  EXPECT_EQ(kept.retainPath, 0);

  // XREFTYPE 1 opens on the overlay; the defaults pick the point on screen.
  RegDeleteKeyW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str());
  ASSERT_EQ(runDialog(u"ok"), IDOK);
  EXPECT_TRUE(dialog->seen.overlayChecked);
  EXPECT_FALSE(dialog->seen.pointEditable);
}

// For a PDF or an image the dialog ends with IDOK before the scripted "ok" is used, yet it still
// sets the file name and the chosen path. The extension keeps its case, so "photo.JPG" under the
// row "Ref" gives "Ref.JPG"; a path without an extension shows the dialog but leaves the file name
// empty.
TEST_F(AttachDialogTest, TheSavedPathsExtensionDecidesWhetherTheDialogShows) {
  const struct {
    const char16_t* saved;
    int result;
    const char16_t* fileName;  // after the dialog
    bool shown;                // else ended with IDOK before the user saw it
  } cases[] = {
      {u"C:\\refs\\sheet.pdf", IDOK, u"Ref.pdf", false},
      {u"C:\\refs\\photo.JPG", IDOK, u"Ref.JPG", false},
      {u"C:\\refs\\plan.DWG", IDOK, u"Ref.DWG", true},
      {u"C:\\refs\\survey.dgn", IDOK, u"Ref.dgn", true},
      {u"C:\\refs\\noextension", IDOK, u"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.saved));
    // Fresh parameters for each case, or the last one, which expects an empty name, would still
    // hold the previous file name.
    parameters = XRefParameters();
    listRow(u"Ref", c.saved);
    EXPECT_EQ(runDialog(u"ok"), c.result);
    // The name index is 0 only if OnOK ran, so it stands for the dialog having been shown.
    EXPECT_EQ(dialog->seen.name == 0, c.shown);
    ui::script::clear();
    EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), c.fileName);
    EXPECT_EQ(std::u16string(dialog->GetChosenPath().c_str()), c.saved);
  }
}

TEST_F(AttachDialogTest, BrowsingRecordsTheFileAndItsFolder) {
  // Nothing selected in the list: the file dialog opens at once, from XREFSAVEPATH.
  setText(u"XREFSAVEPATH", folderOf(dir));
  // Two answers are queued: the first goes to the file dialog that opens at once, the second to
  // the one raised by clicking 60545.
  ovhost::scriptAppend(u16(dir / "plan.dwg") + u"\n" + u16(dir / "other" / "site.dwg") + u"\n", u"test");
  ASSERT_EQ(runDialog(u"click 60545; ok", false), IDOK) << ::testing::PrintToString(ui::script::log());
  // From the start folder: the file alone, and that entry replaced by the next browse, which keeps its
  // folder and makes it the next start.
  EXPECT_EQ(dialog->seen.names, (std::vector<std::u16string>{u16(dir / "other" / "site.dwg")}));
  EXPECT_EQ(dialog->seen.name, 0);
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"site.dwg");
  EXPECT_EQ(textVar(u"XREFSAVEPATH"), folderOf(dir / "other"));
  EXPECT_EQ(dialog->GetChosenPath(), OvString(std::u16string_view(u16(dir / "other" / "site.dwg"))));

  ovhost::scriptAppend(u16(dir / "other" / "site.dwg") + u"\n", u"test");
  // XREFSAVEPATH now names the other folder, so the same file is listed as bare "site.dwg", where
  // the run before listed its full path.
  ASSERT_EQ(runDialog(u"ok", false), IDOK);
  EXPECT_EQ(dialog->seen.names, (std::vector<std::u16string>{u"site.dwg"}));

  // An image needs no placement: chosen, and the dialog is over.
  ovhost::scriptAppend(u16(dir / "photo.png") + u"\n", u"test");
  EXPECT_EQ(runDialog(u"ok", false), IDOK);
  EXPECT_EQ(dialog->seen.name, -1);  // OK never pressed
  ui::script::clear();
  EXPECT_EQ(dialog->GetChosenPath(), OvString(std::u16string_view(u16(dir / "photo.png"))));

  // Cancelled at the start: the dialog is cancelled; during the dialog: nothing changes.
  ovhost::scriptAppend(u"^C\n", u"test");
  // With no list row to fall back on, cancelling the file dialog cancels the whole dialog, and the
  // unused "ok" is cleared next.
  EXPECT_EQ(runDialog(u"ok", false), IDCANCEL);
  ui::script::clear();
  listRow(u"Plan", u16(dir / "plan.dwg"));
  ovhost::scriptAppend(u"^C\n", u"test");
  // Here the cancel answers the browse button instead, and the reference taken from the list stays
  // chosen.
  ASSERT_EQ(runDialog(u"click 60545; ok"), IDOK);
  EXPECT_EQ(dialog->seen.names, (std::vector<std::u16string>{u"Plan"}));
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"Plan.dwg");
}

TEST_F(AttachDialogTest, AtTheCommandLineTheNameIsSearchedOrTheDialogAskedFor) {
  // With FILEDIA at 0 the file is asked for at the command line, so the queued lines answer a
  // prompt and not a file dialog.
  ovedSetVar(u"FILEDIA", 0);
  // Emptied so that the output searched below comes from this run alone.
  ovhost::clearOutput();
  // Not found: the message and the prompt again; no dot: ".dwg" appended; the folder kept.
  ovhost::scriptAppend(u16(dir / "missing.dwg") + u"\n" + u16(dir / "plan") + u"\n", u"test");
  // The first answer is refused because missing.dwg does not exist; the second, "plan", becomes
  // plan.dwg and is accepted.
  ASSERT_EQ(runDialog(u"ok", false), IDOK) << ::testing::PrintToString(ui::script::log());
  const std::string said = win::utf16ToUtf8(ovhost::output());
  EXPECT_NE(said.find("Cannot find the file " + (dir / "missing.dwg").string()), std::string::npos) << said;
  EXPECT_EQ(dialog->GetChosenPath(), OvString(std::u16string_view(u16(dir / "plan.dwg"))));
  EXPECT_EQ(textVar(u"XREFSAVEPATH"), folderOf(dir));
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"plan.dwg");

  // "~" opens the file dialog.
  ovhost::scriptAppend(u"~\n" + u16(dir / "other" / "site.dwg") + u"\n", u"test");
  // The "~" answers the prompt, and the next queued line answers the file dialog it opens.
  ASSERT_EQ(runDialog(u"ok", false), IDOK);
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"site.dwg");
  EXPECT_EQ(textVar(u"XREFSAVEPATH"), folderOf(dir / "other"));
  ovedSetVar(u"FILEDIA", 1);
}

// An on-screen switch of 1 locks its fields and 0 opens them: LocationOnScreen 0 with
// ScaleOnScreen 1 gives an editable point and a locked scale. The untitled case comes first, since
// later cases rely on the drawing opened by openTitled staying current.
TEST_F(AttachDialogTest, StoredChoicesAndWhatAnUntitledDrawingAllows) {
  const struct {
    bool titled;
    std::vector<std::pair<const char16_t*, DWORD>> stored;
    int pathType;
    bool point, scale, rotation;  // editable
  } cases[] = {
      {false, {{u"RetainPath", 1}}, 0, false, true, true},
      {true, {{u"RetainPath", 1}}, 1, false, true, true},
      {true, {{u"RetainPath", 2}, {u"LocationOnScreen", 0}, {u"ScaleOnScreen", 1}, {u"RotationOnScreen", 1}}, 2,
       true, false, false},
      // Out of range: the defaults.
      {true, {{u"RetainPath", 7}, {u"LocationOnScreen", 9}}, 0, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathType);
    if (c.titled && intVar(u"DWGTITLED") == 0) openTitled();
    // Each OK stores its choices, so without this a case would inherit the values of the one
    // before.
    RegDeleteKeyW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str());
    for (const auto& [name, value] : c.stored) store(name, value);
    listRow(u"Plan", u16(dir / "plan.dwg"));
    ASSERT_EQ(runDialog(u"ok"), IDOK) << ::testing::PrintToString(ui::script::log());
    EXPECT_EQ(dialog->seen.pathType, c.pathType);
    EXPECT_EQ(dialog->seen.pointEditable, c.point);
    EXPECT_EQ(dialog->seen.scaleEditable, c.scale);
    EXPECT_EQ(dialog->seen.rotationEditable, c.rotation);
    EXPECT_EQ(parameters.pathType(), c.pathType);
    // OK writes back the value in use, not the one it read: a stored 1 in the untitled drawing and
    // the out-of-range 7 both end up as 0.
    EXPECT_EQ(stored().retainPath, c.pathType);
  }
}

TEST_F(AttachDialogTest, ARelativePathNeedsATitledDrawing) {
  listRow(u"Plan", u16(dir / "plan.dwg"));
  // Selecting 1 raises a message, which "answer 1" closes, and the selection is back at 0 by the
  // time OK is pressed.
  ASSERT_EQ(runDialog(u"select 60547 1; answer 1; ok"), IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(dialog->seen.pathType, 0);
  EXPECT_TRUE(logHas("no path can be relative")) << ::testing::PrintToString(ui::transcript::lines());
  openTitled();
  ASSERT_EQ(runDialog(u"select 60547 1; ok"), IDOK);
  EXPECT_EQ(dialog->seen.pathType, 1);
  // This holds only because runDialog emptied the transcript that had the message from the first
  // run.
  EXPECT_FALSE(logHas("no path can be relative"));
  EXPECT_EQ(parameters.pathType(), 1);
}

TEST_F(AttachDialogTest, TheUnitFactorFollowsTheChosenBlock) {
  OdDbDatabase* db = curDoc()->database();
  {
    // The inner block releases the table and the record, both open for write, before any dialog
    // looks the block up.
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"Plan");
    record->setBlockInsertUnits(OdDb::kUnitsMeters);
    blocks->add(record);
  }
  // The factor converts the block's metres to the drawing's units: 1000 for millimetres, and 1 /
  // 0.0254 = 39.370079 for inches. A unitless side gives 1.
  const struct {
    int insunits;
    const char16_t* name;
    const char16_t* units;
    const char16_t* factor;
  } cases[] = {
      {4, u"Plan", u"Millimeters", u"1000.000000"},
      {1, u"Plan", u"Inches", u"39.370079"},
      {0, u"Plan", u"Unitless", u"1.000000"},
      {4, u"Elsewhere", u"Millimeters", u"1.000000"},  // no such block: unitless
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.insunits);
    db->setINSUNITS(OdDb::UnitsValue(c.insunits));
    // The block is looked up by the row's name and not by the file: "Elsewhere" has the same
    // plan.dwg and still gets a factor of 1.
    listRow(c.name, u16(dir / "plan.dwg"));
    ASSERT_EQ(runDialog(u"ok"), IDOK);
    EXPECT_EQ(dialog->seen.units, c.units);
    EXPECT_EQ(dialog->seen.factor, c.factor);
  }
}

TEST_F(AttachDialogTest, WhatOkKeepsWhenTheInputIsIncomplete) {
  // No name: XREFTYPE and the switches are stored, the placement is not handed over.
  listRow(u"", u16(dir / "plan.dwg"));
  ASSERT_EQ(runDialog(u"type 60562 \"9\"; check 60560 1; ok"), IDOK);
  EXPECT_EQ(parameters.scaleOnScreen(), 1);  // the record's own default, untouched
  // The 9 typed for the scale is dropped with the rest of the placement, so the record keeps its
  // scale of 1.
  EXPECT_EQ(placement().scale, OdGeScale3d(1, 1, 1));
  EXPECT_EQ(intVar(u"XREFTYPE"), 0);
  EXPECT_EQ(stored().scaleOnScreen, 1);

  // A number or an angle the host cannot read keeps the dialog open until it is mended.
  RegDeleteKeyW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str());
  listRow(u"Plan", u16(dir / "plan.dwg"));
  // The first OK is stopped by "two" and its message is answered; the second is stopped by
  // "north", for which no answer is scripted; the third passes with 2 and 45 degrees.
  ASSERT_EQ(runDialog(u"type 60562 \"two\"; ok; answer 1; type 60562 \"2\"; type 60570 \"north\"; ok; "
                      u"type 60570 \"45\"; ok"),
            IDOK)
      << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
  EXPECT_TRUE(logHas("Please enter a number.")) << ::testing::PrintToString(ui::transcript::lines());
  // Only the first scale field was typed, so the other two stay at 1.
  EXPECT_EQ(placement().scale, OdGeScale3d(2, 1, 1));
  EXPECT_NEAR(placement().rotation, M_PI / 4, 1e-12);
}

// What the attach commands said, without the raster engine's notes on the libraries it loads.
std::string commandsSaid() {
  std::string kept, line;
  // The added newline makes sure a last line without one is still examined.
  for (char c : win::utf16ToUtf8(ovhost::output()) + "\n") {
    if (c != '\n') {
      line += c;
      continue;
    }
    // Searching backwards from position 0 matches only at the start of the line, so a command name
    // in the middle of a note does not count.
    if (line.rfind("IMAGEATTACH", 0) == 0 || line.rfind("PDFATTACH", 0) == 0) kept += line + "\n";
    line.clear();
  }
  return kept;
}

// The model attaches the chosen file by its extension.
class NoSelectionEditor final : public RecordEditorStub {};

TEST_F(AttachDialogTest, TheModelAttachesByTheChosenExtension) {
  HandOverRecorder recorder;
  COrvaExplorerModel model(nullptr, getSysvarManagerInterface(nullptr), nullptr);
  NoSelectionEditor editor;
  model.setRecordEditor(&editor);
  model.setCategoryAndDatabase(8, curDoc()->database());
  // An image path goes to the command with its backslashes, a PDF path with forward slashes. An
  // extension such as .txt starts no attach command.
  const struct {
    const char16_t* saved;
    const char* output;  // how what the host's commands said begins (the command context keeps other data)
  } cases[] = {
      {u"C:\\refs\\PHOTO.JPG", "IMAGEATTACH C:\\refs\\PHOTO.JPG off\n"},
      {u"C:\\refs\\scan.png", "IMAGEATTACH C:\\refs\\scan.png off\n"},
      {u"C:\\refs\\sheet.pdf", "PDFATTACH UNDERLAYNAME=C:/refs/sheet.pdf"},
      {u"C:\\refs\\notes.txt", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.saved));
    listRow(u"Ref", c.saved);
    ovhost::clearOutput();
    // The model creates its own dialog here, so there is no probe; the results are read from the
    // host's output and the command context.
    model.attachReferenceByDialog(&list);
    const std::string said = commandsSaid();
    EXPECT_EQ(said.rfind(c.output, 0), 0u) << said;
    // An empty prefix matches any text, so the .txt case depends on this check to show that
    // nothing was said.
    EXPECT_EQ(said.empty(), !*c.output) << said;
  }
  // A drawing goes to XREF with the dialog's parameters.
  listRow(u"Plan", u16(dir / "plan.dwg"));
  ovhost::clearOutput();
  // Loaded directly, because runDialog would create its own dialog instead of letting the model do
  // it.
  ui::script::load(u"type 60570 \"30\"; ok");
  model.attachReferenceByDialog(&list);
  XRefParameters handed;
  // The parameters are read back from the command context, where the model leaves them for the
  // XREF command.
  OrvaEdCommandContext::getXrefParams(handed);
  EXPECT_EQ(std::u16string(handed.GetFileName().c_str()), u"Plan.dwg");
  EXPECT_FALSE(OrvaSharedGlobals::IsXrefAttachFromOrvaExplorer());
  EXPECT_EQ(ovhost::output().find(u"IMAGEATTACH"), std::u16string::npos);
  // Without a record editor nothing opens.
  COrvaExplorerModel bare(nullptr, getSysvarManagerInterface(nullptr), nullptr);
  ui::script::load(u"ok");
  bare.attachReferenceByDialog(&list);
  // The one step still waiting shows that no dialog came up to use it; it is then cleared so it
  // cannot reach a later dialog.
  EXPECT_EQ(ui::script::pendingCount(), 1u);
  ui::script::clear();
}

}  // namespace
