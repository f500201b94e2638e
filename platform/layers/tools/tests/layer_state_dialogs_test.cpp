// The layer states dialogs in a host started in the test's process, with the plug-in's own resources and
// the scripted user: renaming in the state list, the manager's decided and registry cases, the edit
// dialog's rows and the new-state dialog's name rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayout.h"
#include "DbXRefMan.h"
#include "DbXrecord.h"
#include "OrvaCommon.h"
#include "OvPreferenceKey.h"
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "LayerStateDialogs.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/path.h"
#include "win/registry.h"
#include "win/text.h"
#include "layer_test_drawing.h"

namespace fs = std::filesystem;

namespace {


// Joins the script's log into one text for failure messages. Where it is streamed after an
// expectation, gtest builds it just when that expectation fails.
std::string scriptLog() {
  std::string text;
  for (const std::string& line : ui::script::log()) text += line + "\n";
  return text;
}

// The tests compare the whole array, so the order of the listing counts as well as the names in
// it.
OdStringArray stateNames(OdDbDatabase* db) {
  OdStringArray names;
  ListLayerStateNames(db, names);
  return names;
}

// Runs each test against a fresh host and a registry file of its own, with the plug-in as the
// source of dialog resources. Tests write states and choices through the library functions, let a
// script work a dialog, and then read the drawing, the registry or the message box log.
class StateDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's stored
    // choices. TearDown deletes the file, so nothing carries over to the next test either.
    registry = fs::temp_directory_path() / ("orva-layer-dialogs-" + std::to_string(::getpid()) + ".db");
    // Set before the host starts, so whatever it does with the registry while starting already
    // goes to this file.
    win::registrySetPath(registry.string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    plugin = LoadLibraryW(u"" ORVA_BIN_DIR_U "/Lavrent.orx");
    ASSERT_NE(plugin, nullptr);
    previous = AfxGetResourceHandle();
    // MFC looks up dialog templates and strings through this handle, and the dialogs' own are in
    // the plug-in. The earlier handle is kept so that TearDown can put it back.
    AfxSetResourceHandle(plugin);
    db = curDoc()->database();
    // Tests rely on this order and these colours: in a saved state layer 0 is entry 0, Walls entry
    // 1 with colour 1, and Bars entry 2 with colour 3.
    walls = addTestLayer(db, u"Walls", 1);
    bars = addTestLayer(db, u"Bars", 3);
    // The script and the box log live outside the fixture. They are emptied here, so a test's box
    // counts cover all of its own dialogs and none from an earlier test.
    ui::script::clear();
    win::msgBoxClear();
  }
  void TearDown() override {
    AfxSetResourceHandle(previous);
    if (ovhost::isRunning()) ovhost::stop();
    // With an error code, removing a file that was never created does not throw out of TearDown.
    std::error_code ec;
    fs::remove(registry, ec);
  }

  // The script is loaded first because DoModal returns only after the dialog has closed, so the
  // script has to end with a step that closes it. A script that does not load ends this helper but
  // not the calling test.
  void runManager(const char16_t* script) {
    ASSERT_TRUE(ui::script::load(script));
    DlgLayerStatesMng dialog;
    dialog.DoModal();
  }

  fs::path registry;
  HINSTANCE plugin = nullptr, previous = nullptr;
  OdDbDatabase* db = nullptr;
  OdDbObjectId walls, bars;
};

TEST_F(StateDialogs, RenamingInTheListRenamesTheStateFirstAndMovesItsChoices) {
  for (const char16_t* name : {u"Plan", u"Bars"}) SaveLayerState(db, name, OdDbObjectId::kNull);
  int32_t colorOnly[kPropCount] = {};
  colorOnly[kPropColor] = 1;
  // The choices are stored under the state's name, so a rename has to carry them along. Colour
  // alone is ticked to make them differ from the default, which is everything.
  ASSERT_TRUE(SaveRestoreMask(u"Plan", colorOnly));
  // The state holds colour 1 for Walls, so a colour of 1 after the run proves that the restore
  // took place.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColorIndex(5);
  // Renamed, then restored under its new name before any refill: from the working drawing.
  runManager(u"select 6001 \"Plan\"; click 6005; type focus \"Site\"; key focus enter;"
             u"select 6001 \"Bars\"; click 6005; type focus \"Site\"; key focus enter; snapshot layer_states_rename_refused;"
             u"select 6001 \"Site\"; click 6024");
  EXPECT_EQ(OdDbLayerTableRecordPtr(walls.safeOpenObject())->colorIndex(), 1);
  // Bars is still there because Site was already taken when the second rename was tried.
  EXPECT_EQ(stateNames(db), (OdStringArray{OdString(u"Bars"), OdString(u"Site")})) << scriptLog();
  int32_t flags[kPropCount];
  ASSERT_TRUE(LoadRestoreMask(u"Site", flags));
  EXPECT_EQ(RestoreMaskOf(flags), kLsColor);  // and written again by the restore
  // With nothing stored the flags come back all set, so kLsAll here means that the old entry is
  // gone.
  LoadRestoreMask(u"Plan", flags);
  EXPECT_EQ(RestoreMaskOf(flags), kLsAll);  // moved away
  EXPECT_EQ(ui::script::errorCount(), 0u) << scriptLog();
}

}  // namespace

namespace {
TEST_F(StateDialogs, EditListRowsShowTheEntries) {
  {
    // The scope closes the layer before the state is saved from it.
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    layer->setIsFrozen(true);
    layer->setLineWeight(OdDb::kLnWt211);
  }
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  // The cells can be read just while the window exists, so the probe copies each row's pictures as
  // soon as the base class has filled the list.
  struct Probe : DlgLayerStateEdit {
    using DlgLayerStateEdit::DlgLayerStateEdit;
    std::vector<std::vector<int>> pictures;
    BOOL OnInitDialog() override {
      const BOOL result = DlgLayerStateEdit::OnInitDialog();
      for (int row = 0; row < layerList.GetItemCount(); ++row) {
        pictures.emplace_back();
        for (int col = 0; col < 11; ++col) pictures.back().push_back(layerList.cellPicture(row, col));
      }
      return result;
    }
  } dialog(u"Plan");
  ASSERT_TRUE(ui::script::load(u"click 6030"));
  dialog.DoModal();
  // One row per layer in the saved order: 0, Walls, Bars.
  ASSERT_EQ(dialog.pictures.size(), 3u);
  // The picture indexes are plain members of the control, so they can still be read after the
  // window has closed.
  const OrvaLayerStEditListCtrl& l = dialog.layerList;
  EXPECT_EQ(dialog.pictures[1][OrvaLayerStEditListCtrl::kFreeze], l.frozen);
  EXPECT_EQ(dialog.pictures[2][OrvaLayerStEditListCtrl::kFreeze], l.thawed);
  // 2.11 mm is the heaviest standard lineweight and falls in the last class, 7.
  EXPECT_EQ(dialog.pictures[1][OrvaLayerStEditListCtrl::kLineweight], l.lineweightClasses[7]);
  EXPECT_EQ(dialog.pictures[0][OrvaLayerStEditListCtrl::kName], l.current);
}
}  // namespace

namespace {

// The manager with what its controls showed when it was cancelled (Escape).
struct ManagerProbe : DlgLayerStatesMng {
  // Control id to whether it could be used at the moment of cancelling.
  std::map<int, bool> enabled;
  CString status;
  std::vector<CString> rows;  // per row: its four cells, joined by "|"
  // The property boxes as ticked at that moment, indexed by the kProp constants.
  int32_t shown[kPropCount] = {};
  // Everything is read before the base class ends the dialog. A script that closes the manager by
  // restoring does not pass through here and leaves the probe empty.
  void OnCancel() override {
    for (int id : {6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009, 6010, 6011, 6012, 6013, 6015, 6020, 6021, 6024})
      enabled[id] = GetDlgItem(id)->IsWindowEnabled() != FALSE;
    GetDlgItem(6040)->GetWindowText(status);
    for (int row = 0; row < stateList.GetItemCount(); ++row) {
      CString line;
      // The bar goes before every cell but the first, so a row with an empty description ends in
      // one: "Bars|Model|No|".
      for (int col = 0; col < 4; ++col) line += (col ? u"|" : u"") + stateList.GetItemText(row, col);
      rows.push_back(line);
    }
    // Moves the ticks from the boxes into the properties member; without it the copy below could
    // hold older values.
    UpdateData(TRUE);
    std::copy(std::begin(properties), std::end(properties), std::begin(shown));
    DlgLayerStatesMng::OnCancel();
  }
};

// Reads the registry text directly instead of through LoadRestoreMask, which gives all flags set
// when nothing is stored. Here a missing value is "(none)" and a full one "11111111111".
std::u16string storedMask(const char16_t* state) {
  CPreferenceKey key(LayerStateMngKey(), true);
  char16_t text[32] = {};
  // The size is in bytes. Of the buffer's 64 bytes 62 are offered, so the last character stays
  // zero and ends the text even if the stored value has no terminator.
  DWORD type = 0, size = sizeof(text) - 2;
  if (RegQueryValueExW(static_cast<HKEY>(key.handle()), state, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) !=
      ERROR_SUCCESS)
    return u"(none)";
  return text;
}

TEST_F(StateDialogs, WithoutStatesOnlyNewAndTheXrefOptionAreUsable) {
  ManagerProbe probe;
  // Cleared first, so that finding it set at the end shows that Escape did it.
  OrvaSharedGlobals::SetEndMultipleCommand(false);
  ASSERT_TRUE(ui::script::load(u"key 6001 esc"));
  probe.DoModal();
  EXPECT_EQ(probe.status, CString(u"Current layer state:*UNSAVED*"));
  EXPECT_TRUE(probe.rows.empty());
  // Checks both directions at once: 6002 and 6007 must be usable and every other control in the
  // map must not.
  for (const auto& [id, on] : probe.enabled) EXPECT_EQ(on, id == 6002 || id == 6007) << id;
  EXPECT_TRUE(OrvaSharedGlobals::GetEndMultipleCommand());  // Escape
}

TEST_F(StateDialogs, TheListShowsSpaceSamenessDescriptionAndTheLastRestored) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  SetLayerStateDescription(db, u"Plan", u"ground floor");
  SaveLayerState(db, u"Bars", OdDbObjectId::kNull);
  // Plan and Bars were saved with Walls in colour 1. With the drawing now at 4 they read No in the
  // sameness column, while the state saved after this line reads Yes.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColorIndex(4);
  SaveLayerState(db, u"site__Walls", OdDbObjectId::kNull);  // no such reference: an ordinary row
  MarkLastRestoredLayerState(db, u"Bars");
  ManagerProbe probe;
  ASSERT_TRUE(ui::script::load(u"select 6001 \"Plan\"; cancel"));
  probe.DoModal();
  EXPECT_EQ(probe.status, CString(u"Current layer state:Bars"));
  // The rows come sorted by name, although Plan was saved first.
  ASSERT_EQ(probe.rows.size(), 3u);
  EXPECT_EQ(probe.rows[0], CString(u"Bars|Model|No|"));
  EXPECT_EQ(probe.rows[1], CString(u"Plan|Model|No|ground floor"));
  EXPECT_EQ(probe.rows[2], CString(u"site__Walls|Model|Yes|"));
  // A selected state in model space: on/off and frozen usable, the viewport's not.
  EXPECT_TRUE(probe.enabled[6010] && probe.enabled[6011] && probe.enabled[6005] && probe.enabled[6024]);
  EXPECT_FALSE(probe.enabled[6012] || probe.enabled[6009]);
  for (int32_t flag : probe.shown) EXPECT_EQ(flag, 1);  // no stored choices: all ticked
}

TEST_F(StateDialogs, AReferencedDrawingsStatesAreCopiesThatOnlyRestore) {
  // A directory for this process alone, so the whole of it can be removed at the end.
  const fs::path site = fs::temp_directory_path() / ("orva-site-" + std::to_string(::getpid())) / "site.dwg";
  fs::create_directories(site.parent_path());
  {
    // The scope lets go of the second drawing once it is on disk, before it is attached as a
    // reference.
    OdDbDatabasePtr other = OdDbDatabase::create();
    OdDbLayerState::save(other, u"Walls", kLsAll);
    odDbWriteFile(other, OdString(win::utf8ToUtf16(site.string())));
  }
  OdDbBlockTableRecordPtr reference =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(win::windowsPath(site.string()).c_str()), u"site", false);
  // The reference's states are read from its own database, which is there once the reference has
  // been loaded.
  ASSERT_EQ(OdDbXRefMan::load(reference.get()), eOk);
  ASSERT_TRUE(reference->isResolved() && !reference->isUnloaded() && reference->xrefDatabase(false));
  OdStringArray inReference;
  // In its own drawing the state is plainly "Walls". Reference name, two underscores and state
  // name together give "site__Walls", the name saved below.
  ASSERT_EQ(ListLayerStateNames(reference->xrefDatabase(false), inReference), 0);
  ASSERT_EQ(inReference, OdStringArray{OdString(u"Walls")}) << win::utf16ToUtf8(reference->pathName().c_str());
  reference.release();
  // This name was an ordinary row in the test before. Here a loaded reference called site has a
  // state called Walls, so the same name is shown as an Xref row.
  SaveLayerState(db, u"site__Walls", OdDbObjectId::kNull);
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  {
    ManagerProbe probe;
    ASSERT_TRUE(ui::script::load(u"select 6001 \"site__Walls\"; cancel"));
    probe.DoModal();
    ASSERT_EQ(probe.rows.size(), 2u);
    EXPECT_EQ(probe.rows[1], CString(u"site__Walls|Xref|No|"));
    EXPECT_TRUE(probe.enabled[6024] && probe.enabled[6020] && probe.enabled[6021] && probe.enabled[6015]);
    // The buttons that would change the state are off; restoring and choosing properties, checked
    // above, stay available.
    EXPECT_FALSE(probe.enabled[6003] || probe.enabled[6004] || probe.enabled[6005] || probe.enabled[6006]);
  }
  {
    ManagerProbe probe;
    ASSERT_TRUE(ui::script::load(u"check 6007 1; cancel"));
    probe.DoModal();
    EXPECT_EQ(probe.rows, std::vector<CString>{CString(u"Plan|Model|Yes|")});
  }
  int32_t hide = 0;
  EXPECT_TRUE(LoadLayerStateOption(u"HideXrefLs", hide));
  // The option is stored although the dialog was closed with Cancel.
  EXPECT_EQ(hide, 1);
  std::error_code ec;
  fs::remove_all(site.parent_path(), ec);
}

TEST_F(StateDialogs, RestoringStoresTheChoicesOnlyThroughRestore) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    layer->setColorIndex(6);
    layer->setIsOff(true);
  }
  // Moves the current layer away from layer 0, which is current in the saved state, so that the
  // restore has something to bring back.
  db->setCLAYER(bars);
  int32_t none[kPropCount] = {};
  SaveRestoreMask(u"Plan", none);  // Clear All spares the boxes this space cannot use
  runManager(u"select 6001 \"Plan\"; check 6015 1; click 6024");
  // One character per property in index order. Colour is the sixth, so ticking that box alone
  // gives a single 1 after five zeros.
  EXPECT_EQ(storedMask(u"Plan"), u"00000100000");
  OdDbLayerTableRecordPtr layer = walls.safeOpenObject();
  EXPECT_EQ(layer->colorIndex(), 1);
  EXPECT_TRUE(layer->isOff());  // on/off was not ticked
  layer.release();
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());  // the state's current layer, whatever the mask
  // A double click restores everything and stores nothing.
  DeleteRestoreMask(u"Plan");
  // The boxes are cleared before the double click, so Walls coming back on shows that the double
  // click does not go by them.
  runManager(u"select 6001 \"Plan\"; click 6021; dblclick 6001 30 25");
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isOff());
  EXPECT_EQ(storedMask(u"Plan"), u"(none)");
  // Option 6009 in model space: the layers themselves.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setIsOff(true);
  runManager(u"select 6001 \"Plan\"; click 6024");
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isOff());
  // No choices were stored before this run, so every box was ticked and the restore writes eleven
  // ones.
  EXPECT_EQ(storedMask(u"Plan"), u"11111111111");
}

TEST_F(StateDialogs, SaveKeepsTheDescriptionAndDeleteTakesTheChoices) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  SetLayerStateDescription(db, u"Plan", u"ground floor");
  int32_t all[kPropCount];
  std::fill(std::begin(all), std::end(all), 1);
  // Stored here so that deleting the state has choices to take with it.
  SaveRestoreMask(u"Plan", all);
  // The saved entry has colour 1 and the drawing now 6, so the entry's colour tells whether the
  // state was overwritten.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColorIndex(6);
  // The answer is queued ahead of the click, because the click does not return until the question
  // has been answered. No must leave the entry at colour 1.
  runManager(u"select 6001 \"Plan\"; answer no; click 6003; cancel");
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  EXPECT_EQ(entries[1].colorIndex, 1);
  runManager(u"select 6001 \"Plan\"; answer yes; click 6003; cancel");
  entries.clear();
  ReadLayerStateEntries(db, u"Plan", entries);
  EXPECT_EQ(entries[1].colorIndex, 6);
  EXPECT_EQ(OdDbLayerState::description(db, u"Plan"), OdString(u"ground floor"));
  const std::vector<win::MsgBoxRecord> boxes = win::msgBoxLog();
  // One question from each run: the log is not emptied between them.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Do you want to overwrite Plan?");
  EXPECT_EQ(boxes[0].caption, u"Layer - Overwrite Layer State");
  runManager(u"select 6001 \"Plan\"; click 6006; cancel");
  EXPECT_FALSE(OdDbLayerState::has(db, u"Plan"));
  EXPECT_EQ(storedMask(u"Plan"), u"(none)");
}

TEST_F(StateDialogs, InALayoutTheViewportBoxesTakeOverAndClearAllSparesTheOthers) {
  // Switched before saving, so the state is recorded as belonging to a layout and the manager
  // opens with the boxes for one.
  ASSERT_EQ(oddbHostAppServices()->layoutManager()->setCurrentLayout(db, u"Layout1"), eOk);
  SaveLayerState(db, u"Sheet", OdDbObjectId::kNull);
  ManagerProbe probe;
  ASSERT_TRUE(ui::script::load(u"select 6001 \"Sheet\"; click 6021; cancel"));
  probe.DoModal();
  EXPECT_EQ(probe.rows, std::vector<CString>{CString(u"Sheet|Layout|Yes|")});
  EXPECT_FALSE(probe.enabled[6010] || probe.enabled[6011]);
  EXPECT_TRUE(probe.enabled[6012] && probe.enabled[6009]);
  // On/off and frozen cannot be used in a layout, and clearing passes over boxes that are
  // disabled, so both keep their tick. The viewport and colour boxes are usable and lose theirs.
  EXPECT_EQ(probe.shown[kPropOn], 1);
  EXPECT_EQ(probe.shown[kPropFrozen], 1);
  EXPECT_EQ(probe.shown[kPropCurrentViewport], 0);
  EXPECT_EQ(probe.shown[kPropColor], 0);
}

}  // namespace

namespace {

// The texts of the boxes shown since SetUp, in order. Comparing the whole list also catches a box
// that should not have appeared.
std::vector<std::u16string> boxTexts() {
  std::vector<std::u16string> texts;
  for (const win::MsgBoxRecord& box : win::msgBoxLog()) texts.push_back(box.text);
  return texts;
}

// Turns the entries' layer ids into names, in the order they are stored, so one comparison covers
// both which layers a state holds and their sequence.
OdStringArray layerNamesOf(OdDbDatabase* db, const char16_t* state) {
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, state, entries);
  OdStringArray names;
  for (const LayerStateEntry& e : entries) {
    OdString name;
    GetLayerNameById(e.layerId, name);
    names.append(name);
  }
  return names;
}

// Plays a script against the edit dialog of one state. In these scripts 6029 accepts the changes
// and 6030 drops them.
void runEdit(const char16_t* state, const char16_t* script) {
  ASSERT_TRUE(ui::script::load(script));
  DlgLayerStateEdit dialog(state);
  dialog.DoModal();
}

TEST_F(StateDialogs, EditAddsLayersWithTheirPropertiesAndRemovesRows) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  // Every layer held: nothing to add.
  runEdit(u"Plan", u"answer ok; click 6032; click 6030");
  EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"All layers are already included in the layerstate. \n No layers can be added."});
  const OdDbObjectId roof = addTestLayer(db, u"Roof", 2);
  addTestLayer(db, u"Doors", 4);
  // Alpha counts opacity: 153 of 255 is 60 per cent opaque, which the dialog has to carry as 40
  // per cent transparent.
  oddbSetLayerTransparency(*OdDbLayerTableRecordPtr(roof.safeOpenObject(OdDb::kForWrite)), OdCmTransparency(OdUInt8(153)));
  // The block after expect is played in the dialog that 6032 opens. It stands before that click
  // because the click returns only when the inner dialog has closed.
  runEdit(u"Plan", u"expect 6003 { cell 6035 0 0; cell 6035 1 0 ctrl; click 6029 }; click 6032; click 6029");
  EXPECT_EQ(layerNamesOf(db, u"Plan"),
            (OdStringArray{OdString(u"0"), OdString(u"Walls"), OdString(u"Bars"), OdString(u"Roof"), OdString(u"Doors")}));
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  // The low byte is the alpha, 255 * 60 / 100 = 153 or 0x99; the 2 in the top byte marks a value
  // given by alpha.
  EXPECT_EQ(entries[3].transparency, 0x2000099u);  // 40 per cent, written back as alpha 153
  EXPECT_EQ(entries[3].colorIndex, 2);
  EXPECT_FALSE(entries[3].isCurrent);
  EXPECT_TRUE(entries[0].isCurrent);
  // Rows 1 and 3 of five removed together.
  runEdit(u"Plan", u"cell 6034 1 8; cell 6034 3 8 ctrl; click 6033; click 6029");
  EXPECT_EQ(layerNamesOf(db, u"Plan"), (OdStringArray{OdString(u"0"), OdString(u"Bars"), OdString(u"Doors")}));
  // Cancel keeps the state; every row removed empties it and its current layer.
  runEdit(u"Plan", u"cell 6034 0 8; click 6033; click 6030");
  EXPECT_EQ(layerNamesOf(db, u"Plan").size(), 3u);
  runEdit(u"Plan", u"cell 6034 0 8; cell 6034 1 8 ctrl; cell 6034 2 8 ctrl; click 6033; click 6029");
  EXPECT_TRUE(layerNamesOf(db, u"Plan").isEmpty());
  // A state without layers is still a state; accepting an empty list does not delete it.
  EXPECT_EQ(OdDbLayerState::has(db, u"Plan"), true);
  OdDbObjectId record;
  FindLayerStateRecord(db, u"Plan", record);
  OdResBufPtr chain = OdDbXrecordPtr(record.safeOpenObject())->rbChain(db);
  // Group 302 holds the name of the state's current layer. It has to be present and empty, so the
  // search must not run off the end of the chain.
  for (; !chain.isNull() && chain->restype() != 302; chain = chain->next()) {}
  ASSERT_FALSE(chain.isNull());
  EXPECT_TRUE(chain->getString().isEmpty());
}

TEST_F(StateDialogs, EditRefusesARecordOfAnotherFormatAndReadsCellsBack) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  {
    OdDbObjectId record;
    FindLayerStateRecord(db, u"Plan", record);
    // Replaces the record's content with a chain of two items, a 91 and the id of Walls, without
    // the property groups that the dialog works from.
    OdResBufPtr foreign = OdResBuf::newRb(91, OdInt32(0));
    foreign->setNext(OdResBuf::newRb(330, walls).get());
    OdDbXrecordPtr(record.safeOpenObject(OdDb::kForWrite))->setFromRbChain(foreign.get(), db);
  }
  runEdit(u"Plan", u"answer ok; click 6029");
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, u"The existing layer state has an incompatible format with Vardaplan.");
  EXPECT_EQ(win::msgBoxLog()[0].caption, u"Edit Layer State");
  // Reading the record still gives its one layer, so accepting the dialog after the message did
  // not change which layers it holds.
  EXPECT_EQ(layerNamesOf(db, u"Plan"), OdStringArray{OdString(u"Walls")});

  // Cells read back: lineweight words, transparency per cent, a colour with blanks.
  SaveLayerState(db, u"Cells", OdDbObjectId::kNull);
  // Writes texts into the cells of row 1, Walls, and has the dialog turn them back into an entry.
  // This is done while the dialog opens, when the list is filled and its window exists.
  struct Probe : DlgLayerStateEdit {
    using DlgLayerStateEdit::DlgLayerStateEdit;
    std::vector<LayerStateEntry> read;
    BOOL OnInitDialog() override {
      const BOOL result = DlgLayerStateEdit::OnInitDialog();
      for (const auto& [weight, percent] : {std::pair{u"Default", u"50"}, {u"0.09 mm", u"0"}, {u"2.11 mm", u"100"}}) {
        layerList.SetItemText(1, OrvaLayerStEditListCtrl::kLineweight, weight);
        layerList.SetItemText(1, OrvaLayerStEditListCtrl::kTransparency, percent);
        layerList.SetItemText(1, OrvaLayerStEditListCtrl::kColor, u" 12 ");
        read.push_back(readRow(1));
      }
      return result;
    }
  } probe(u"Cells");
  ASSERT_TRUE(ui::script::load(u"click 6030"));
  probe.DoModal();
  ASSERT_EQ(probe.read.size(), 3u);
  // -3 is the value for the default lineweight; the others are hundredths of a millimetre, so
  // "0.09 mm" is 9.
  EXPECT_EQ(probe.read[0].lineWeight, -3);
  EXPECT_EQ(probe.read[1].lineWeight, 9);
  EXPECT_EQ(probe.read[2].lineWeight, 211);
  // Fifty per cent gives 127.5, cut to 127 or 0x7F. Nothing transparent is full alpha, 0xFF, and
  // fully transparent is 0.
  EXPECT_EQ(probe.read[0].transparency, 0x200007Fu);
  EXPECT_EQ(probe.read[1].transparency, 0x20000FFu);
  EXPECT_EQ(probe.read[2].transparency, 0x2000000u);
  EXPECT_EQ(probe.read[0].colorIndex, 12);
  EXPECT_EQ(probe.read[0].layerId, walls);
  EXPECT_EQ(probe.read[0].layerName, OdString(u"Walls"));
}

TEST_F(StateDialogs, TheEditListsCellsRefuseAndToggleAsTheyShould) {
  // Frozen before the state is saved, so that making Bars current has a reason to be refused.
  OdDbLayerTableRecordPtr(bars.safeOpenObject(OdDb::kForWrite))->setIsFrozen(true);
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  // Freezing the current layer (row 0) is refused; Walls freezes; frozen Bars cannot become current;
  // Walls can; the colour dialog cancelled keeps the index and writes the colour's print style.
  runEdit(u"Plan", u"answer ok; cell 6034 0 2; cell 6034 1 2; cell 6034 1 2; answer ok; cell 6034 2 0; cell 6034 1 0;"
                   u"expect 0 { cancel }; cell 6034 2 4; cell 6034 1 1; cell 6034 1 3; cell 6034 1 9; cell 6034 1 10;"
                   u"snapshot layer_states_edit_cells; click 6029");
  EXPECT_EQ(boxTexts(), (std::vector<std::u16string>{u"Selected layer is current and cannot be frozen.",
                                                     u"Selected layer is frozen and cannot be made current."}));
  LayerStateEntryArray entries;
  ReadLayerStateEntries(db, u"Plan", entries);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_FALSE(entries[0].isFrozen);
  EXPECT_FALSE(entries[1].isFrozen);  // frozen, then thawed again
  EXPECT_TRUE(entries[1].isCurrent && !entries[0].isCurrent);
  // One press each on columns 1, 3, 9 and 10 of the Walls row turned these four flags from their
  // starting values.
  EXPECT_TRUE(entries[1].isOff && entries[1].isLocked && !entries[1].isPlottable && entries[1].isFrozenInNewViewports);
  EXPECT_EQ(entries[2].colorIndex, 3);
  EXPECT_EQ(entries[2].plotStyleName, OdString(u"Color_3"));
}

TEST(LayerStateEditListDisplay, LineweightsShowTheirTextAndClass) {
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  {
    // As with any window control here, the list is gone before the host stops.
    OrvaLayerStEditListCtrl list;
    struct Case {
      // In hundredths of a millimetre, or -3 for the default.
      int weight;
      const char16_t* text;
      // The place in lineweightClasses of the picture that has to be shown.
      int weightClass;
    };
    // 25 and 30 lie on either side of the step from class 0 to class 1, and 158 and 211 fall in
    // the two heaviest. The default shares the lightest class with 0.
    for (const Case& c : {Case{211, u"2.11 mm", 7}, {25, u"0.25 mm", 0}, {30, u"0.30 mm", 1}, {-3, u"Default", 0},
                          {158, u"1.58 mm", 6}, {0, u"0.00 mm", 0}}) {
      CString text;
      int picture = -1;
      ASSERT_TRUE(list.getLineweightDisplay(c.weight, text, picture)) << c.weight;
      EXPECT_EQ(text, CString(c.text));
      EXPECT_EQ(picture, list.lineweightClasses[c.weightClass]) << c.weight;
    }
    CString text;
    int picture = -1;
    // 212 is one past the largest standard lineweight and has no text or picture, so the call
    // returns false.
    EXPECT_FALSE(list.getLineweightDisplay(212, text, picture));
  }
  ovhost::stop();
}

TEST_F(StateDialogs, TheStateListsPressesOpenEditorsOnTheSelectedRowOnly) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  int32_t all[kPropCount];
  std::fill(std::begin(all), std::end(all), 1);
  // One flag is off because a lost value would read as all set; "11111011111" can only be the
  // stored one.
  all[kPropColor] = 0;
  SaveRestoreMask(u"Plan", all);
  // A press on a row not selected selects it; a press on the selected row's description edits that.
  runManager(u"cell 6001 0 3; cell 6001 0 3; type focus \"ground floor\"; key focus enter; cancel");
  EXPECT_EQ(OdDbLayerState::description(db, u"Plan"), OdString(u"ground floor"));
  // Escape in the name editor: renamed to its own name, the choices where they were.
  runManager(u"cell 6001 0 0; cell 6001 0 0; type focus \"Other\"; key focus esc; cancel");
  EXPECT_EQ(stateNames(db), OdStringArray{OdString(u"Plan")});
  // The zero at the colour position shows that renaming a state to its own name did not drop its
  // choices.
  EXPECT_EQ(storedMask(u"Plan"), u"11111011111");
}

TEST_F(StateDialogs, NewStateNamesAreTrimmedAndTakenNamesRefused) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  int32_t none[kPropCount] = {};
  // Choices left behind under a name that has no state yet. Creating the state below has to remove
  // them, or it would begin with every box clear.
  SaveRestoreMask(u"Bars", none);
  // Notes the button and the name box on the way out, before the base class closes the window.
  struct Probe : DlgNewLayerState {
    // Starts as true, so a false in the checks must come from the dialog.
    bool okEnabled = true;
    CString name;
    void OnCancel() override {
      okEnabled = okButton.IsWindowEnabled() != FALSE;
      nameBox.GetWindowText(name);
      DlgNewLayerState::OnCancel();
    }
  };
  {
    Probe blanks;
    ASSERT_TRUE(ui::script::load(u"type 6026 \"   \"; cancel"));
    EXPECT_EQ(blanks.DoModal(), IDCANCEL);
    EXPECT_FALSE(blanks.okEnabled);
    // A name made of blanks is trimmed to nothing, and the box itself is emptied as well.
    EXPECT_EQ(blanks.name, CString());
  }
  {
    Probe taken;
    ASSERT_TRUE(ui::script::load(u"type 6026 \" Plan \"; answer ok; click 6029; cancel"));
    EXPECT_EQ(taken.DoModal(), IDCANCEL);
    // After the refusal the dialog stays open with an empty name box, so its button is off again
    // until another name is typed.
    EXPECT_FALSE(taken.okEnabled);
    EXPECT_EQ(taken.name, CString());
    EXPECT_EQ(boxTexts(), std::vector<std::u16string>{u"There already exists a layer state with this name."});
  }
  // Longer than a description may be: the dialog keeps the first 150 characters of these 200.
  const std::u16string longText(200, u'x');
  ASSERT_TRUE(ui::script::load(u"type 6026 \" Bars  \"; type 6027 \"" + longText + u"\"; click 6029"));
  DlgNewLayerState dialog;
  // An accepted dialog ends with 11 and not with IDOK, so callers have to compare with that value.
  EXPECT_EQ(dialog.DoModal(), 11);
  EXPECT_TRUE(OdDbLayerState::has(db, u"Bars"));
  EXPECT_EQ(OdDbLayerState::description(db, u"Bars"), OdString(std::u16string(150, u'x').c_str()));
  EXPECT_EQ(storedMask(u"Bars"), u"(none)");  // the manager offers every property for it
  ASSERT_TRUE(ui::script::load(u"type 6026 \"Blank\"; type 6027 \"   \"; click 6029"));
  DlgNewLayerState blankDescription;
  EXPECT_EQ(blankDescription.DoModal(), 11);
  EXPECT_TRUE(OdDbLayerState::description(db, u"Blank").isEmpty());
}

TEST_F(StateDialogs, TheAddDialogGivesTheSelectedLayersInListOrder) {
  // The order of this array is the order of the rows: Walls 0, Bars 1, layer 0 last.
  OdDbObjectIdArray candidates;
  candidates.append(walls);
  candidates.append(bars);
  candidates.append(db->getLayerZeroId());
  {
    // The rows are selected as 2, 0, 1, yet the result has to follow the list and not the order of
    // the clicks.
    ASSERT_TRUE(ui::script::load(u"cell 6035 2 0; cell 6035 0 0 ctrl; cell 6035 1 0 ctrl; snapshot layer_states_add_three; click 6029"));
    DlgLayersToAddToLayerState dialog(candidates);
    EXPECT_EQ(dialog.DoModal(), 11);
    EXPECT_EQ(dialog.chosenLayers, (OdDbObjectIdArray{walls, bars, db->getLayerZeroId()}));
  }
  // Accepting with nothing selected is allowed: it ends with 11 like any other choice and gives an
  // empty array.
  ASSERT_TRUE(ui::script::load(u"click 6029"));
  DlgLayersToAddToLayerState none(candidates);
  EXPECT_EQ(none.DoModal(), 11);
  EXPECT_TRUE(none.chosenLayers.isEmpty());
}

}  // namespace
