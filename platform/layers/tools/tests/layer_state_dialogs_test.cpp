// The layer states dialogs in a host started in the test's process, with the plug-in's own resources and
// the scripted user: renaming in the state list, the manager's decided and registry cases, the edit
// dialog's rows and the new-state dialog's name rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "DbLayerState.h"
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "LayerStateDialogs.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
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
