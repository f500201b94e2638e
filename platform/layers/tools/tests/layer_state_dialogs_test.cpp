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

namespace fs = std::filesystem;

namespace {

OdDbObjectId addLayer(OdDbDatabase* db, const char16_t* name, OdInt16 color) {
  OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(name);
  layer->setColorIndex(color);
  layer->setLinetypeObjectId(db->getLinetypeContinuousId());
  return table->add(layer);
}

std::string scriptLog() {
  std::string text;
  for (const std::string& line : ui::script::log()) text += line + "\n";
  return text;
}

OdStringArray stateNames(OdDbDatabase* db) {
  OdStringArray names;
  ListLayerStateNames(db, names);
  return names;
}

class StateDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    registry = fs::temp_directory_path() / ("orva-layer-dialogs-" + std::to_string(::getpid()) + ".db");
    win::registrySetPath(registry.string());
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    plugin = LoadLibraryW(u"" ORVA_BIN_DIR_U "/Lavrent.orx");
    ASSERT_NE(plugin, nullptr);
    previous = AfxGetResourceHandle();
    AfxSetResourceHandle(plugin);
    db = curDoc()->database();
    walls = addLayer(db, u"Walls", 1);
    bars = addLayer(db, u"Bars", 3);
    ui::script::clear();
    win::msgBoxClear();
  }
  void TearDown() override {
    AfxSetResourceHandle(previous);
    if (ovhost::isRunning()) ovhost::stop();
    std::error_code ec;
    fs::remove(registry, ec);
  }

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
  ASSERT_TRUE(SaveRestoreMask(u"Plan", colorOnly));
  runManager(u"select 6001 \"Plan\"; click 6005; type focus \"Site\"; key focus enter;"
             u"select 6001 \"Bars\"; click 6005; type focus \"Site\"; key focus enter; snapshot layer_states_rename_refused;"
             u"click 6023");
  EXPECT_EQ(stateNames(db), (OdStringArray{OdString(u"Bars"), OdString(u"Site")})) << scriptLog();
  int32_t flags[kPropCount];
  ASSERT_TRUE(LoadRestoreMask(u"Site", flags));
  EXPECT_EQ(RestoreMaskOf(flags), kLsColor);
  LoadRestoreMask(u"Plan", flags);
  EXPECT_EQ(RestoreMaskOf(flags), kLsAll);  // moved away
  EXPECT_EQ(ui::script::errorCount(), 0u) << scriptLog();
}

}  // namespace

namespace {
TEST_F(StateDialogs, EditListRowsShowTheEntries) {
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    layer->setIsFrozen(true);
    layer->setLineWeight(OdDb::kLnWt211);
  }
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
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
  ASSERT_EQ(dialog.pictures.size(), 3u);
  const OrvaLayerStEditListCtrl& l = dialog.layerList;
  EXPECT_EQ(dialog.pictures[1][OrvaLayerStEditListCtrl::kFreeze], l.frozen);
  EXPECT_EQ(dialog.pictures[2][OrvaLayerStEditListCtrl::kFreeze], l.thawed);
  EXPECT_EQ(dialog.pictures[1][OrvaLayerStEditListCtrl::kLineweight], l.lineweightClasses[7]);
  EXPECT_EQ(dialog.pictures[0][OrvaLayerStEditListCtrl::kName], l.current);
}
}  // namespace

namespace {

// The manager with what its controls showed when it was cancelled (Escape).
struct ManagerProbe : DlgLayerStatesMng {
  std::map<int, bool> enabled;
  CString status;
  std::vector<CString> rows;  // per row: its four cells, joined by "|"
  int32_t shown[kPropCount] = {};
  void OnCancel() override {
    for (int id : {6002, 6003, 6004, 6005, 6006, 6007, 6008, 6009, 6010, 6011, 6012, 6013, 6015, 6020, 6021, 6024})
      enabled[id] = GetDlgItem(id)->IsWindowEnabled() != FALSE;
    GetDlgItem(6040)->GetWindowText(status);
    for (int row = 0; row < stateList.GetItemCount(); ++row) {
      CString line;
      for (int col = 0; col < 4; ++col) line += (col ? u"|" : u"") + stateList.GetItemText(row, col);
      rows.push_back(line);
    }
    UpdateData(TRUE);
    std::copy(std::begin(properties), std::end(properties), std::begin(shown));
    DlgLayerStatesMng::OnCancel();
  }
};

std::u16string storedMask(const char16_t* state) {
  CPreferenceKey key(LayerStateMngKey(), true);
  char16_t text[32] = {};
  DWORD type = 0, size = sizeof(text) - 2;
  if (RegQueryValueExW(static_cast<HKEY>(key.handle()), state, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) !=
      ERROR_SUCCESS)
    return u"(none)";
  return text;
}

TEST_F(StateDialogs, WithoutStatesOnlyNewAndTheXrefOptionAreUsable) {
  ManagerProbe probe;
  OrvaSharedGlobals::SetEndMultipleCommand(false);
  ASSERT_TRUE(ui::script::load(u"key 6001 esc"));
  probe.DoModal();
  EXPECT_EQ(probe.status, CString(u"Current layer state:*UNSAVED*"));
  EXPECT_TRUE(probe.rows.empty());
  for (const auto& [id, on] : probe.enabled) EXPECT_EQ(on, id == 6002 || id == 6007) << id;
  EXPECT_TRUE(OrvaSharedGlobals::GetEndMultipleCommand());  // Escape
}

TEST_F(StateDialogs, TheListShowsSpaceSamenessDescriptionAndTheLastRestored) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  SetLayerStateDescription(db, u"Plan", u"ground floor");
  SaveLayerState(db, u"Bars", OdDbObjectId::kNull);
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColorIndex(4);
  SaveLayerState(db, u"site__Walls", OdDbObjectId::kNull);  // no such reference: an ordinary row
  MarkLastRestoredLayerState(db, u"Bars");
  ManagerProbe probe;
  ASSERT_TRUE(ui::script::load(u"select 6001 \"Plan\"; cancel"));
  probe.DoModal();
  EXPECT_EQ(probe.status, CString(u"Current layer state:Bars"));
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
  const fs::path site = fs::temp_directory_path() / ("orva-site-" + std::to_string(::getpid())) / "site.dwg";
  fs::create_directories(site.parent_path());
  {
    OdDbDatabasePtr other = OdDbDatabase::create();
    OdDbLayerState::save(other, u"Walls", kLsAll);
    odDbWriteFile(other, OdString(win::utf8ToUtf16(site.string())));
  }
  OdDbBlockTableRecordPtr reference =
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(win::windowsPath(site.string()).c_str()), u"site", false);
  ASSERT_EQ(OdDbXRefMan::load(reference.get()), eOk);
  ASSERT_TRUE(reference->isResolved() && !reference->isUnloaded() && reference->xrefDatabase(false));
  OdStringArray inReference;
  ASSERT_EQ(ListLayerStateNames(reference->xrefDatabase(false), inReference), 0);
  ASSERT_EQ(inReference, OdStringArray{OdString(u"Walls")}) << win::utf16ToUtf8(reference->pathName().c_str());
  reference.release();
  SaveLayerState(db, u"site__Walls", OdDbObjectId::kNull);
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  {
    ManagerProbe probe;
    ASSERT_TRUE(ui::script::load(u"select 6001 \"site__Walls\"; cancel"));
    probe.DoModal();
    ASSERT_EQ(probe.rows.size(), 2u);
    EXPECT_EQ(probe.rows[1], CString(u"site__Walls|Xref|No|"));
    EXPECT_TRUE(probe.enabled[6024] && probe.enabled[6020] && probe.enabled[6021] && probe.enabled[6015]);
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
  db->setCLAYER(bars);
  int32_t none[kPropCount] = {};
  SaveRestoreMask(u"Plan", none);  // Clear All spares the boxes this space cannot use
  runManager(u"select 6001 \"Plan\"; check 6015 1; click 6024");
  EXPECT_EQ(storedMask(u"Plan"), u"00000100000");
  OdDbLayerTableRecordPtr layer = walls.safeOpenObject();
  EXPECT_EQ(layer->colorIndex(), 1);
  EXPECT_TRUE(layer->isOff());  // on/off was not ticked
  layer.release();
  EXPECT_EQ(db->getCLAYER(), db->getLayerZeroId());  // the state's current layer, whatever the mask
  // A double click restores everything and stores nothing.
  DeleteRestoreMask(u"Plan");
  runManager(u"select 6001 \"Plan\"; click 6021; dblclick 6001 30 25");
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isOff());
  EXPECT_EQ(storedMask(u"Plan"), u"(none)");
  // Option 6009 in model space: the layers themselves.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setIsOff(true);
  runManager(u"select 6001 \"Plan\"; click 6024");
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->isOff());
  EXPECT_EQ(storedMask(u"Plan"), u"11111111111");
}

TEST_F(StateDialogs, SaveKeepsTheDescriptionAndDeleteTakesTheChoices) {
  SaveLayerState(db, u"Plan", OdDbObjectId::kNull);
  SetLayerStateDescription(db, u"Plan", u"ground floor");
  int32_t all[kPropCount];
  std::fill(std::begin(all), std::end(all), 1);
  SaveRestoreMask(u"Plan", all);
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setColorIndex(6);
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
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"Do you want to overwrite Plan?");
  EXPECT_EQ(boxes[0].caption, u"Layer - Overwrite Layer State");
  runManager(u"select 6001 \"Plan\"; click 6006; cancel");
  EXPECT_FALSE(OdDbLayerState::has(db, u"Plan"));
  EXPECT_EQ(storedMask(u"Plan"), u"(none)");
}

TEST_F(StateDialogs, InALayoutTheViewportBoxesTakeOverAndClearAllSparesTheOthers) {
  ASSERT_EQ(oddbHostAppServices()->layoutManager()->setCurrentLayout(db, u"Layout1"), eOk);
  SaveLayerState(db, u"Sheet", OdDbObjectId::kNull);
  ManagerProbe probe;
  ASSERT_TRUE(ui::script::load(u"select 6001 \"Sheet\"; click 6021; cancel"));
  probe.DoModal();
  EXPECT_EQ(probe.rows, std::vector<CString>{CString(u"Sheet|Layout|Yes|")});
  EXPECT_FALSE(probe.enabled[6010] || probe.enabled[6011]);
  EXPECT_TRUE(probe.enabled[6012] && probe.enabled[6009]);
  EXPECT_EQ(probe.shown[kPropOn], 1);
  EXPECT_EQ(probe.shown[kPropFrozen], 1);
  EXPECT_EQ(probe.shown[kPropCurrentViewport], 0);
  EXPECT_EQ(probe.shown[kPropColor], 0);
}

}  // namespace
