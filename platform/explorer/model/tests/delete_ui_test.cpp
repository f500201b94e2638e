// Deleting records from an explorer list with the host in the test's process: unused records go at once,
// used ones by the user's answer in the decision dialog (driven by the scripted user), linetypes through
// the layers that use them first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXRefMan.h"
#include "DeleteRecordUI.h"
#include "OEXP_CListCtrl.h"
#include "HostScript.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "OvSwapIdDwgFiler.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

class DeleteUI : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    db = curDoc()->database();
    model = std::make_unique<COrvaExplorerModel>(nullptr, getSysvarManagerInterface(nullptr), nullptr);
    ASSERT_TRUE(owner.CreateEx(0, WC_STATIC, u"", WS_POPUP, 0, 0, 600, 300, nullptr, nullptr));
    win::msgBoxClear();
    ui::script::clear();
  }
  void TearDown() override {
    for (OEXP_CListCtrl* list : {&layers, &linetypes})
      if (list->m_hWnd) list->DestroyWindow();
    owner.DestroyWindow();
    model.reset();
    ui::script::clear();
    if (ovhost::isRunning()) ovhost::stop();
  }
  OEXP_CListCtrl& show(OEXP_CListCtrl& list) {
    list.context.model = model.get();
    list.context.sysvarManager = getSysvarManagerInterface(nullptr);
    EXPECT_TRUE(list.Create(WS_CHILD | LVS_REPORT, CRect(0, 0, 500, 200), &owner, 1001));
    list.setDatabase(db, true);
    return list;
  }
  OdDbObjectId layer(const char16_t* name, const OdDbObjectId& linetype = OdDbObjectId()) {
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(name);
    if (!linetype.isNull()) record->setLinetypeObjectId(linetype);
    return table->add(record);
  }
  OdDbObjectId linetype(const char16_t* name) {
    OdDbLinetypeTablePtr table = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::createObject();
    record->setName(name);
    return table->add(record);
  }
  OdDbObjectId lineOn(const OdDbObjectId& layerId) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setLayer(layerId);
    return space->appendOdDbEntity(line);
  }
  OdDbObjectId layerOf(const OdDbObjectId& entity) { return OdDbEntity::cast(entity.safeOpenObject())->layerId(); }
  void answer(const std::u16string& script) {
    std::string error;
    ASSERT_TRUE(ui::script::load(script, &error)) << error;
  }
  // The ids of the list's rows with these names, in row order.
  OdDbObjectIdArray rows(OEXP_CListCtrl& list, std::initializer_list<const char16_t*> names) {
    OdDbObjectIdArray ids;
    for (const char16_t* name : names)
      for (int row = 0; row < list.GetItemCount(); ++row)
        if (std::u16string(list.GetItemText(row, 0)) == name) {
          ids.push_back(OdDbObjectId(reinterpret_cast<OdDbStub*>(list.GetItemData(row))));
          list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
        }
    return ids;
  }
  std::vector<std::string> dialogEnds() const {
    std::vector<std::string> ends;
    for (const std::string& line : ui::script::log())
      if (line.find("ended") != std::string::npos || line.find("cancelled") != std::string::npos) ends.push_back(line);
    return ends;
  }

  OdDbDatabase* db = nullptr;
  std::unique_ptr<COrvaExplorerModel> model;
  CWnd owner;
  OEXP_CListCtrl layers{0}, linetypes{1};
};

}  // namespace

TEST_F(DeleteUI, TheSwapFilerFindsAndReplacesPointers) {
  const OdDbObjectId from = layer(u"From"), to = layer(u"To"), line = lineOn(from);
  OdSmartPtr<OvSwapIdDwgFiler> filer = OvSwapIdDwgFiler::createObject();
  filer->setObjectSwapId(from, to);
  OdDbObjectPtr object = line.safeOpenObject(OdDb::kForWrite);
  object->dwgOut(filer.get());
  ASSERT_TRUE(filer->isReferenced());
  filer->rewind();
  object->dwgIn(filer.get());
  object.release();
  EXPECT_EQ(layerOf(line), to);
  filer = OvSwapIdDwgFiler::createObject();
  filer->setObjectSwapId(db->getModelSpaceId(), db->getModelSpaceId());
  line.safeOpenObject()->dwgOut(filer.get());
  EXPECT_FALSE(filer->isReferenced()) << "the owner is no reference";
}

// A replacement leaves every object's data as the swap filer's read-back would: the entity whose one
// reference is its layer or linetype takes the new id in that field alone, and one that refers to the
// record twice (a viewport on the layer that also froze it) is read back whole.
TEST_F(DeleteUI, AReplacementStoresWhatTheSwapFilerWould) {
  const OdDbObjectId from = layer(u"From"), to = layer(u"To");
  const OdDbObjectId dashed = linetype(u"Dashed"), hidden = linetype(u"Hidden");
  const OdDbObjectId onLayer = lineOn(from), onLinetype = lineOn(to);
  {
    OdDbEntityPtr line = onLinetype.safeOpenObject(OdDb::kForWrite);
    line->setLinetype(dashed);
    line->setColorIndex(3);
  }
  OdDbObjectId viewport;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr made = OdDbViewport::createObject();
    made->setLayer(from);
    made->freezeLayersInViewport(OdDbObjectIdArray{from});
    viewport = paper->appendOdDbEntity(made);
  }
  const OdDbObjectId user = layer(u"User", dashed);  // a record, not an entity
  // The filed data of an object, and of a free copy read back from the swap filer with the new id.
  auto image = [](const OdDbObject* object) {
    OdSmartPtr<OvSwapIdDwgFiler> filer = OvSwapIdDwgFiler::createObject();
    object->dwgOut(filer.get());
    return filer->data();
  };
  auto swapped = [&](const OdDbObjectId& id, const OdDbObjectId& oldId, const OdDbObjectId& newId) {
    OdDbObjectPtr object = id.safeOpenObject();
    OdSmartPtr<OvSwapIdDwgFiler> filer = OvSwapIdDwgFiler::createObject();
    filer->setObjectSwapId(oldId, newId);
    object->dwgOut(filer.get());
    EXPECT_TRUE(filer->isReferenced());
    OdDbObjectPtr copy = OdDbObject::cast(object->isA()->create());
    filer->rewind();
    EXPECT_EQ(copy->dwgIn(filer.get()), eOk);
    return image(copy.get());
  };
  struct Row {
    OdDbObjectId id;
    bool layerSwap;
    std::vector<OdUInt8> expected;
  };
  std::vector<Row> table = {{onLayer, true, swapped(onLayer, from, to)},
                            {viewport, true, swapped(viewport, from, to)},
                            {onLinetype, false, swapped(onLinetype, dashed, hidden)},
                            {user, false, swapped(user, dashed, hidden)}};
  CDeleteSymbolTableRecordUI ui(db, nullptr, nullptr);
  ui.replaceReferences(from, to);
  ui.replaceReferences(dashed, hidden);
  for (const Row& row : table) {
    SCOPED_TRACE(win::utf16ToUtf8(row.id.getHandle().ascii().c_str()));
    EXPECT_EQ(image(row.id.safeOpenObject().get()), row.expected);
  }
  EXPECT_EQ(layerOf(onLayer), to);
  EXPECT_EQ(OdDbEntity::cast(onLinetype.safeOpenObject())->linetypeId(), hidden);
  OdDbObjectIdArray frozen;
  OdDbViewportPtr(viewport.safeOpenObject())->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, OdDbObjectIdArray{to});
  EXPECT_EQ(layerOf(viewport), to);
}

TEST_F(DeleteUI, UnusedRecordsGoWithoutAQuestion) {
  layer(u"Spare1");
  layer(u"Spare2");
  show(layers);
  for (auto names : {std::initializer_list<const char16_t*>{}, {u"Spare1", u"Spare2"}}) {
    OdDbObjectIdArray ids = rows(layers, names);
    const unsigned asked = ids.size();
    layers.deleteSelected();
    for (unsigned i = 0; i < asked; ++i) EXPECT_TRUE(ids[i].isErased());
  }
  EXPECT_TRUE(dialogEnds().empty());
  EXPECT_TRUE(win::msgBoxLog().empty());
  EXPECT_EQ(layers.GetItemCount(), 1) << "the rows of erased layers went with them";
}

TEST_F(DeleteUI, UsedRecordsAreDecidedOneByOneOrAllAtOnce) {
  const OdDbObjectId keep = layer(u"Keep");
  const OdDbObjectId a = layer(u"A"), b = layer(u"B"), c = layer(u"C");
  const OdDbObjectId onA = lineOn(a), onB = lineOn(b), onC = lineOn(c);
  show(layers);
  // Replace by "Keep" (candidate 1 after layer 0), applied to all three with the first answer.
  answer(u"expect 12104 { snapshot explorer_delete_12104; click 59400; select 59402 \"Keep\"; click 59403 }");
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "explorer";
  std::filesystem::create_directories(snapshots);
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  OdDbObjectIdArray ids = rows(layers, {u"A", u"B", u"C"});
  CDeleteSymbolTableRecordUIListboxFiler filer(&layers);
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_EQ(dialogEnds().size(), 1u);
  for (const OdDbObjectId& id : {a, b, c}) EXPECT_TRUE(id.isErased());
  for (const OdDbObjectId& line : {onA, onB, onC}) EXPECT_EQ(layerOf(line), keep);

  // One by one: the first deleted with its line, the second kept, the third replaced by the second.
  const OdDbObjectId d = layer(u"D"), e = layer(u"E"), f = layer(u"F");
  const OdDbObjectId onD = lineOn(d), onE = lineOn(e), onF = lineOn(f);
  ui::script::clear();
  answer(u"expect 12104 { check 59408 1; click 59404 } expect 12104 { click 59404 } "
         u"expect 12104 { click 59400; select 59402 \"E\"; click 59404 }");
  ids = rows(layers, {u"D", u"E", u"F"});
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  EXPECT_EQ(dialogEnds().size(), 3u);
  EXPECT_TRUE(d.isErased());
  EXPECT_TRUE(onD.isErased()) << "deleted with what uses it";
  EXPECT_FALSE(e.isErased());
  EXPECT_FALSE(onE.isErased());
  EXPECT_TRUE(f.isErased());
  EXPECT_EQ(layerOf(onF), e) << "a record kept earlier is offered as a replacement";

  // Cancel leaves the rest as it was.
  ui::script::clear();
  answer(u"expect 12104 { cancel }");
  ids = rows(layers, {u"E"});
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  EXPECT_FALSE(e.isErased());
}

// A block in use is asked about with the count of its references in the text of the choice that deletes
// them too (a drawing reference the same), and goes with them when the user ticks it.
TEST_F(DeleteUI, ABlockInUseIsDeletedWithItsReferences) {
  OdDbObjectId door;
  {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"Door");
    door = table->add(record);
    OdDbLinePtr leaf = OdDbLine::createObject();
    leaf->setEndPoint(OdGePoint3d(1, 0, 0));
    record->appendOdDbEntity(leaf);
  }
  OdDbObjectIdArray inserts;
  for (int i = 0; i < 12; ++i) {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
    insert->setBlockTableRecord(door);
    insert->setPosition(OdGePoint3d(i * 2.0, 0, 0));
    inserts.push_back(space->appendOdDbEntity(insert));
  }
  OEXP_CListCtrl blocks(6);
  show(blocks);
  answer(u"expect 12104 { check 59408 1; click 59404 }");
  OdDbObjectIdArray ids = rows(blocks, {u"Door"});
  ASSERT_EQ(ids.size(), 1u);
  CDeleteSymbolTableRecordUIListboxFiler filer(&blocks);
  CDeleteSymbolTableRecordUI(db, &filer, &blocks).deleteRecords(ids);
  blocks.DestroyWindow();
  EXPECT_EQ(dialogEnds().size(), 1u);
  EXPECT_TRUE(door.isErased());
  for (const OdDbObjectId& insert : inserts) EXPECT_TRUE(insert.isErased());
}

// A drawing reference deleted takes its dependent records along, used (with its insert, by the user's
// answer) or unused (at once); records of another prefix stay.
TEST_F(DeleteUI, ADrawingReferenceGoesWithItsDependentRecords) {
  const OdDbObjectId plan = OdDbXRefManExt::addNewXRefDefBlock(db, u"plans/plan.dwg", u"Plan", false)->objectId();
  const OdDbObjectId site = OdDbXRefManExt::addNewXRefDefBlock(db, u"plans/site.dwg", u"Site", false)->objectId();
  const OdDbObjectId walls = layer(u"Plan|Walls"), doors = layer(u"plan|Doors"), other = layer(u"Planb|Walls");
  const OdDbObjectId siteWalls = layer(u"Site|Walls");
  OdDbObjectId insert;
  {
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(plan);
    insert = space->appendOdDbEntity(reference);
  }
  show(layers);
  answer(u"expect 12104 { check 59408 1; click 59404 }");
  OdDbObjectIdArray ids;
  ids.push_back(plan);
  ids.push_back(site);
  CDeleteSymbolTableRecordUIListboxFiler filer(&layers);
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  EXPECT_EQ(dialogEnds().size(), 1u) << "only the reference in use is asked about";
  for (const OdDbObjectId& id : {plan, site, insert, walls, doors, siteWalls}) EXPECT_TRUE(id.isErased());
  EXPECT_FALSE(other.isErased());
}

// A layer deleted with what uses it leaves the frozen lists of the viewports that froze it, and those
// viewports stay; a viewport on that layer goes with the layer's other entities. Replaced, the viewports
// freeze the replacement instead.
TEST_F(DeleteUI, ViewportsThatFrozeADeletedLayerStay) {
  const OdDbObjectId gone = layer(u"Gone"), swapped = layer(u"Swapped"), keep = layer(u"Keep");
  const OdDbObjectId line = lineOn(gone);
  auto viewportOn = [&](const OdDbObjectId& layerId) {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbViewportPtr viewport = OdDbViewport::createObject();
    viewport->setLayer(layerId);
    viewport->freezeLayersInViewport(OdDbObjectIdArray{gone, swapped});
    return paper->appendOdDbEntity(viewport);
  };
  const OdDbObjectId froze = viewportOn(keep), onGone = viewportOn(gone);
  show(layers);
  answer(u"expect 12104 { check 59408 1; click 59404 }");
  OdDbObjectIdArray ids = rows(layers, {u"Gone"});
  CDeleteSymbolTableRecordUIListboxFiler filer(&layers);
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  EXPECT_TRUE(gone.isErased());
  EXPECT_TRUE(line.isErased());
  EXPECT_TRUE(onGone.isErased()) << "a viewport on the layer is one of its entities";
  ASSERT_FALSE(froze.isErased());
  OdDbObjectIdArray frozen;
  OdDbViewportPtr(froze.safeOpenObject())->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, OdDbObjectIdArray{swapped});

  ui::script::clear();
  answer(u"expect 12104 { click 59400; select 59402 \"Keep\"; click 59404 }");
  ids = rows(layers, {u"Swapped"});
  CDeleteSymbolTableRecordUI(db, &filer, &layers).deleteRecords(ids);
  EXPECT_TRUE(swapped.isErased());
  OdDbViewportPtr(froze.safeOpenObject())->getFrozenLayerList(frozen);
  EXPECT_EQ(frozen, OdDbObjectIdArray{keep});
}

TEST_F(DeleteUI, ALinetypeIsFirstReplacedInTheLayersThatUseIt) {
  const OdDbObjectId dashed = linetype(u"Dashed"), hidden = linetype(u"Hidden");
  const OdDbObjectId one = layer(u"One", dashed), two = layer(u"Two", dashed);
  show(linetypes);
  // The first layer takes "Hidden"; the second dialog opens with the same replacement chosen: taken too.
  answer(u"expect 12103 { snapshot explorer_delete_12103; click 59400; select 59402 \"Hidden\"; click 59404 } "
         u"expect 12103 { click 59404 }");
  const std::filesystem::path snapshots = std::filesystem::path(ORVA_BIN_DIR).parent_path() / "tests" / "explorer";
  setenv("ORVA_UI_SNAPSHOTS", snapshots.string().c_str(), 1);
  OdDbObjectIdArray ids = rows(linetypes, {u"Dashed"});
  CDeleteSymbolTableRecordUIListboxFiler filer(&linetypes);
  CDeleteLinetypeTableRecordUI(db, &filer, &linetypes).deleteRecords(ids);
  unsetenv("ORVA_UI_SNAPSHOTS");
  EXPECT_EQ(dialogEnds().size(), 2u);
  EXPECT_TRUE(dashed.isErased()) << "nothing used it after the pass";
  for (const OdDbObjectId& id : {one, two})
    EXPECT_EQ(OdDbLayerTableRecord::cast(id.safeOpenObject())->linetypeObjectId(), hidden);

  // "Keep" in a layer's dialog keeps the linetype and asks nothing more.
  ui::script::clear();
  answer(u"expect 12103 { click 59404 }");
  ids = rows(linetypes, {u"Hidden"});
  CDeleteLinetypeTableRecordUI(db, &filer, &linetypes).deleteRecords(ids);
  EXPECT_EQ(dialogEnds().size(), 1u);
  EXPECT_FALSE(hidden.isErased());
}
