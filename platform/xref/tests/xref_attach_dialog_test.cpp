// The attach dialog driven by the scripted user: the names it offers, the remembered choices per
// profile, the relative-path checks, browsing, the unit factor and what OK hands the attach.
#include <cmath>

#include "Fixture.h"
#include "OrvaProfilesManager.h"
#include "OvLangResources.h"
#include "XRefAttachDialog.h"
#include "XRefModule.h"
#include "XRefTree.h"
#include "ui/script.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/registry.h"

namespace {

// What the dialog showed when OK was pressed.
struct Seen {
  std::vector<std::u16string> names;
  // Stays -1 when the dialog is left without OK, and is also what a combo box returns when nothing
  // is selected.
  int name = -1;
  int pathKind = -1;
  bool pointEditable = false, scaleEditable = false, rotationEditable = false;
  std::u16string units, factor;
};

// The controls exist only while the dialog is open, so their state is copied when OK is pressed
// and the tests read the copy after DoModal has returned.
class ProbedAttachDialog : public CAttachDialog {
public:
  using CAttachDialog::CAttachDialog;
  Seen seen;

protected:
  // The copy comes before the base class's OnOK, which may end the dialog. Names are appended, not
  // replaced, so each run needs a new dialog object.
  void OnOK() override {
    auto* names = static_cast<CComboBox*>(GetDlgItem(10023));
    for (int i = 0; i < names->GetCount(); ++i) {
      CString text;
      names->GetLBText(i, text);
      seen.names.push_back(static_cast<const char16_t*>(text));
    }
    seen.name = names->GetCurSel();
    seen.pathKind = static_cast<CComboBox*>(GetDlgItem(10081))->GetCurSel();
    auto editable = [this](int id) {
      CWnd* edit = GetDlgItem(id);
      // A field can be locked by disabling it or by making it read-only; either one counts as not
      // editable.
      return edit->IsWindowEnabled() && !(edit->GetStyle() & ES_READONLY);
    };
    seen.pointEditable = editable(10032) && editable(10034);
    // The outer two fields stand for the group. The one between them, 10036, takes the Y scale in
    // the first test.
    seen.scaleEditable = editable(10035) && editable(10037);
    seen.rotationEditable = editable(10038);
    CString text;
    GetDlgItem(10085)->GetWindowText(text);
    seen.units = static_cast<const char16_t*>(text);
    GetDlgItem(10086)->GetWindowText(text);
    seen.factor = static_cast<const char16_t*>(text);
    CAttachDialog::OnOK();
  }
};

// SetUp writes the drawings, begin starts the host and builds the tree, and runDialog can then be
// called repeatedly. The parameters object is shared by the runs of a test, so values from an
// earlier run stay in it until they are overwritten.
class XRefAttachDialog : public XRefCommand {
protected:
  void SetUp() override {
    XRefCommand::SetUp();
    ui::script::clear();  // actions an earlier test's dialog left unused are no error of these dialogs
    makePlan("b.dwg");
    makePlan("c.dwg");
    // The sheet references b (which references c) and c again under another name.
    OdDbDatabasePtr b = OdDbDatabase::create();
    OdDbXRefManExt::addNewXRefDefBlock(b, OdString(path("c.dwg")), OdString(u"C"), false);
    // Replaces the plain b.dwg written above with a drawing that references C, which gives the
    // sheet its nested reference.
    odDbWriteFile(b, OdString(path("b.dwg").c_str()));
    OdDbDatabasePtr sheet = OdDbDatabase::create();
    OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(path("b.dwg")), OdString(u"B"), false);
    OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(path("c.dwg")), OdString(u"SECOND"), false);
    odDbWriteFile(sheet, OdString(path("sheet.dwg").c_str()));
  }
  void TearDown() override {
    freeReferenceTree(tree);
    // Without a loaded library the resource handle was not replaced and saved is still null, so
    // restoring it would clear the current one.
    if (library) AfxSetResourceHandle(saved);
    tolvane::resourceLibrary() = nullptr;
    XRefCommand::TearDown();
  }
  // The host with the module's resources current, on the sheet (opened) or a new drawing.
  void begin(bool openSheet) {
    // The drawings must be on disk by now. A failed ASSERT below leaves begin but not the calling
    // test, and the tree is then still null.
    start();
    if (openSheet) {
      ASSERT_EQ(run(u"OPEN\n" + path("sheet.dwg") + u"\n"), 0) << out();
    }
    library = OvLoadAppLangResourceDLL(reinterpret_cast<HINSTANCE>(
        LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/Tolvane.orx").c_str())));
    ASSERT_NE(library, nullptr);
    saved = AfxGetResourceHandle();
    AfxSetResourceHandle(library);
    // The test's own copy of the module's code reads its texts from there too.
    tolvane::resourceLibrary() = library;
    // Built last, because the tree describes the drawing that is current at this moment. After
    // another OPEN or NEW it has to be freed and built again.
    tree = createReferenceTree(context());
  }
  OdEdCommandContext* context() {
    return getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
  }
  // Looks at the sheet's direct references only: B and SECOND are found, the C below B is not.
  // Null when there is no match.
  XRefTreeNode* named(const char16_t* name) {
    for (XRefTreeNode* n = tree->firstChild; n; n = n->next)
      if (std::u16string(n->name.c_str()) == name) return n;
    return nullptr;
  }
  // Runs the dialog with the script; the first selected reference, if any.
  int runDialog(const std::u16string& script, XRefTreeNode* selected = nullptr) {
    // The selection lives for this call, while the dialog stays in a member so that its seen
    // values can be read afterwards. An empty selection makes the dialog browse for a file first.
    std::vector<XRefTreeNode*> selection;
    if (selected) selection.push_back(selected);
    dialog = std::make_unique<ProbedAttachDialog>(context(), tree, parameters, &selection);
    ui::transcript::clear();
    EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
    return int(dialog->DoModal());
  }
  HKEY key() {
    HKEY k = nullptr;
    // Creates the key when it is missing, so a choice can be stored before any dialog has run. The
    // caller closes the handle.
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    return k;
  }
  void storeDword(const char16_t* name, DWORD value) {
    HKEY k = key();
    RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(k);
  }
  DWORD storedDword(const char16_t* name) {
    HKEY k = key();
    // A missing value leaves 0xFFFF in place, which no test expects, so an expected 0 proves that
    // the value was really written.
    DWORD type = 0, value = 0xFFFF, size = sizeof value;
    RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<LPBYTE>(&value), &size);
    RegCloseKey(k);
    return value;
  }
  struct Placement {
    OdGeScale3d scale;
    double rotation = 0;
  };
  Placement placement() const {
    OvString file;
    OdGeVector3d normal;
    OdGePoint3d point;
    Placement p;
    bool overlay = false;
    parameters.getData(file, normal, point, p.scale, p.rotation, overlay);
    return p;
  }
  bool logHas(const std::string& text) {
    for (const std::string& line : ui::transcript::lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  XRefTreeNode* tree = nullptr;
  XRefParameters parameters;
  std::unique_ptr<ProbedAttachDialog> dialog;
  HINSTANCE library = nullptr, saved = nullptr;
};

}  // namespace

TEST_F(XRefAttachDialog, WithoutStoredValuesThePointIsPickedAndOkHandsOverTheTypedRest) {
  begin(true);
  EXPECT_EQ(std::u16string(getRegistryProfilesRootL()), u"Software\\Pelvare\\Vardaplan\\2018\\Profiles");
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "xref";
  std::filesystem::create_directories(snapshots);
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  const int result = runDialog(
      u"snapshot xref_attach_dialog; type 10035 \"2\"; type 10036 \"3\"; type 10037 \"4\"; type 10038 \"90\"; "
      u"check 10028 1; ok",
      named(u"B"));
  // Unset before the ASSERT below, which would otherwise leave the test with snapshots still
  // switched on for later ones.
  unsetenv("ORVA_UI_SNAPSHOTS");
  ASSERT_EQ(result, IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(ui::script::errorCount(), 0u) << ::testing::PrintToString(ui::script::log());
  const Seen& seen = dialog->seen;
  // Names that name a file, each once, depth first: B, the C below it, then SECOND.
  EXPECT_EQ(seen.names, (std::vector<std::u16string>{u"B", u"C", u"SECOND"}));
  EXPECT_EQ(seen.name, 0);
  EXPECT_FALSE(seen.pointEditable);
  EXPECT_TRUE(seen.scaleEditable);
  EXPECT_TRUE(seen.rotationEditable);
  EXPECT_EQ(seen.pathKind, 0);

  // The preselected reference gives the file name with its saved path's extension.
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"B.dwg");
  EXPECT_EQ(parameters.insertionPointOnScreen(), 1);
  EXPECT_EQ(parameters.scaleOnScreen(), 0);
  EXPECT_EQ(parameters.rotationOnScreen(), 0);
  EXPECT_TRUE(parameters.isOverlay());
  EXPECT_EQ(placement().scale, OdGeScale3d(2, 3, 4));
  // The field takes degrees and the parameters hold radians: the typed 90 comes back as pi/2.
  EXPECT_NEAR(placement().rotation, M_PI / 2, 1e-12);
  // Checking 10028 reaches both the parameters, as an overlay, and the XREFTYPE variable, as 1.
  int32_t xreftype = -1;
  ovedGetVar(u"XREFTYPE", xreftype);
  EXPECT_EQ(xreftype, 1);
  for (const auto& [name, value] : std::vector<std::pair<const char16_t*, DWORD>>{
           {u"LocationOnScreen", 1}, {u"ScaleOnScreen", 0}, {u"RotationOnScreen", 0}, {u"RetainPath", 0}})
    EXPECT_EQ(storedDword(name), value) << win::utf16ToUtf8(name);
}

TEST_F(XRefAttachDialog, StoredChoicesAndWhatAnUntitledDrawingAllows) {
  // The three flags are the reverse of the stored OnScreen values: LocationOnScreen 0 makes the
  // point editable, ScaleOnScreen 1 locks the scale. RetainPath 1 holds in a titled drawing and
  // falls back to 0 in an untitled one, while 2 is kept even there.
  const struct {
    bool titled;
    std::vector<std::pair<const char16_t*, DWORD>> stored;
    int pathKind;
    bool point, scale, rotation;  // editable
  } cases[] = {
      {false, {{u"RetainPath", 1}}, 0, false, true, true},
      {true, {{u"RetainPath", 1}}, 1, false, true, true},
      {false, {{u"RetainPath", 2}, {u"LocationOnScreen", 0}, {u"ScaleOnScreen", 1}, {u"RotationOnScreen", 1}}, 2,
       true, false, false},
      // Out of range: the defaults.
      {true, {{u"RetainPath", 7}, {u"LocationOnScreen", 9}}, 0, false, true, true},
  };
  begin(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pathKind);
    const std::u16string drawing = c.titled ? u"OPEN\n" + path("sheet.dwg") + u"\n" : u"NEW\n\n";
    ASSERT_EQ(run(drawing), 0) << out();
    // The old tree belongs to the drawing that was current before this case's OPEN or NEW.
    freeReferenceTree(tree);
    tree = createReferenceTree(context());
    // Stored before the dialog is run, which takes its starting choices from the registry.
    for (const auto& [name, value] : c.stored) storeDword(name, value);
    // Without a selected reference the dialog browses first.
    ovhost::scriptAppend(path("c.dwg") + u"\n", u"test");
    ASSERT_EQ(runDialog(u"type 10038 \"45\"; ok"), IDOK) << ::testing::PrintToString(ui::script::log());
    EXPECT_EQ(dialog->seen.pathKind, c.pathKind);
    EXPECT_EQ(dialog->seen.pointEditable, c.point);
    EXPECT_EQ(dialog->seen.scaleEditable, c.scale);
    EXPECT_EQ(dialog->seen.rotationEditable, c.rotation);
    EXPECT_EQ(parameters.pathType(), c.pathKind);
    // The script types 45 in every case, but the angle counts only where the field can be edited.
    if (c.rotation) {
      EXPECT_NEAR(placement().rotation, M_PI / 4, 1e-12);
    }
    // Both the case and OK write these values. Left in place, the third case's ScaleOnScreen 1
    // would still lock the scale in the fourth, which expects the default.
    HKEY k = key();
    RegDeleteValueW(k, u"RetainPath");
    RegDeleteValueW(k, u"LocationOnScreen");
    RegDeleteValueW(k, u"ScaleOnScreen");
    RegDeleteValueW(k, u"RotationOnScreen");
    RegCloseKey(k);
  }
  // A value of another type is not taken either.
  HKEY k = key();
  const std::u16string text = u"1";
  // With its terminator the text takes (1 + 1) * 2 = 4 bytes, exactly the size of a DWORD, so the
  // type alone tells the two apart. The expected 0 is the default; a value taken from the text
  // would not be 0.
  RegSetValueExW(k, u"RetainPath", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                 DWORD((text.size() + 1) * sizeof(char16_t)));
  EXPECT_EQ(readAttachDialogSettings(k).retainPath, 0);
  RegCloseKey(k);
}

TEST_F(XRefAttachDialog, RelativePathNeedsAFolderTheFileCanBeReachedFrom) {
  begin(false);
  // Untitled: both messages, and back to the full path.
  ovhost::scriptAppend(path("c.dwg") + u"\n", u"test");
  // One answer for each of the two messages. The relative path chosen in between does not last, as
  // the path kind 0 seen at OK shows.
  ASSERT_EQ(runDialog(u"answer 1; select 10081 1; answer 1; ok"), IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(dialog->seen.pathKind, 0);
  EXPECT_TRUE(logHas("no path can be relative")) << ::testing::PrintToString(ui::transcript::lines());
  EXPECT_TRUE(logHas("cannot be made relative")) << ::testing::PrintToString(ui::transcript::lines());
  // What is stored is the kind the dialog fell back to, not the one that was selected.
  EXPECT_EQ(storedDword(u"RetainPath"), 0u);

  // Saved in the reference's folder: relative stays, no message.
  ASSERT_EQ(run(u"SAVEAS\n" + path("sheet2.dwg") + u"\n"), 0) << out();
  ovhost::scriptAppend(path("c.dwg") + u"\n", u"test");
  ASSERT_EQ(runDialog(u"select 10081 1; ok"), IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(dialog->seen.pathKind, 1);
  // This works because runDialog clears the transcript; the message from the first run would be
  // found here otherwise.
  EXPECT_FALSE(logHas("cannot be made relative"));
  EXPECT_EQ(parameters.pathType(), 1);
  EXPECT_EQ(storedDword(u"RetainPath"), 1u);
}

TEST_F(XRefAttachDialog, BrowsingTwiceKeepsOnlyTheLastBrowsedName) {
  makePlan("d.dwg");
  begin(true);
  // The first file answers the browse that opens the dialog, the second the click on 10024. The
  // list must then hold one name beyond the tree's three, d at index 3.
  ovhost::scriptAppend(path("c.dwg") + u"\n" + path("d.dwg") + u"\n", u"test");
  ASSERT_EQ(runDialog(u"click 10024; ok"), IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(dialog->seen.names, (std::vector<std::u16string>{u"B", u"C", u"SECOND", u"d"}));
  EXPECT_EQ(dialog->seen.name, 3);
  EXPECT_EQ(std::u16string(parameters.GetFileName().c_str()), u"d.dwg");
  EXPECT_EQ(std::u16string(parameters.GetBlockName().c_str()), u"d");

  // A file whose name is no block name asks for one; cancelling it cancels the browse and the dialog.
  makePlan("a;b.dwg");
  ovhost::scriptAppend(path("a;b.dwg") + u"\n", u"test");
  EXPECT_EQ(runDialog(u"expect 10091 { cancel }"), IDCANCEL);
  // Queued again, because the cancelled run has used up its answer.
  ovhost::scriptAppend(path("a;b.dwg") + u"\n", u"test");
  // The ok in braces accepts the name dialog's proposal, XREF1, and the one after them closes the
  // attach dialog.
  ASSERT_EQ(runDialog(u"expect 10091 { ok } ok"), IDOK) << ::testing::PrintToString(ui::script::log());
  EXPECT_EQ(dialog->seen.names.back(), u"XREF1");
  // No file at all: cancelled.
  ovhost::scriptAppend(u"^C\n", u"test");
  EXPECT_EQ(runDialog(u"ok"), IDCANCEL);
}

TEST_F(XRefAttachDialog, UnitFactorFollowsTheChosenBlock) {
  begin(true);
  {
    OdDbBlockTableRecordPtr b = block(u"B")->objectId().safeOpenObject(OdDb::kForWrite);
    // The units are set on the block in the open sheet, not in the file b.dwg. The braces release
    // the block opened for writing before a dialog reads it.
    b->setBlockInsertUnits(OdDb::kUnitsMeters);
  }
  // The factor is the size of one block unit in drawing units: a metre is 1000 millimetres, or 1 /
  // 0.0254 = 39.370079 inches. If either side has no units it is 1. Index 2 in the last case is
  // SECOND, after B and C.
  const struct {
    int insunits;
    const char16_t* select;
    const char16_t* units;
    const char16_t* factor;
  } cases[] = {
      {4, u"", u"Millimeters", u"1000.000000"},
      {1, u"", u"Inches", u"39.370079"},
      {0, u"", u"Unitless", u"1.000000"},
      {4, u"select 10023 2; ", u"Millimeters", u"1.000000"},  // SECOND has no units
  };
  for (const auto& c : cases) {
    db()->setINSUNITS(OdDb::UnitsValue(c.insunits));
    // B is selected anew for each case, so no file has to be browsed and the last case's choice
    // starts from the same state as the others.
    ASSERT_EQ(runDialog(std::u16string(c.select) + u"ok", named(u"B")), IDOK);
    EXPECT_EQ(dialog->seen.units, c.units);
    EXPECT_EQ(dialog->seen.factor, c.factor) << c.insunits;
  }
}
