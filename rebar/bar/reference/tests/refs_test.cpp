// The bars of a mark as its definition and its bar cuts find them through the formwork cuts.
#include <string>

#include "DbBlockTableRecord.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "sds.h"
#include "win/text.h"

namespace {

OdDbObjectId appendToModelSpace(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId placeIn(OdDbDatabase* db, OdDbObjectId cut, OdDbObjectId definition) {
  YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                             OdGeVector3d::kZAxis, cut, definition, YlRcCoverArray(), 1.0),
                        kOdRxObjAttach);
  const OdDbObjectId id = appendToModelSpace(db, r.get());
  YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(id);
  return id;
}

// Makes the ids the pickfirst selection.
void select(std::initializer_list<OdDbObjectId> ids) {
  sds_name set = {0, 0}, entity;
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    ASSERT_EQ(ovdbGetSdsName(entity, id), eOk);
    ASSERT_EQ(sds_ssadd(entity, first ? nullptr : set, set), RTNORM);
    first = false;
  }
  ASSERT_EQ(sds_sssetfirst(nullptr, set), RTNORM);
  sds_ssfree(set);
}

YlRcBarDefinitionPtr openDefinition(OdDbObjectId id) {
  return YlRcBarDefinition::cast(id.safeOpenObject(OdDb::kForWrite));
}

void loadCutViews() {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
}

TEST(BarReferenceMark, DefinitionFindsItsBarsThroughItsCuts) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId def = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  const OdDbObjectId alone = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
  YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
  const OdDbObjectId cut = appendToModelSpace(db, c.get());
  c.release();
  const OdDbObjectId a = placeIn(db, cut, def), b = placeIn(db, cut, def);
  YlRcBarCutPtr k = YlRcBarCut::createObject();
  const OdDbObjectId barCut = appendToModelSpace(db, k.get());
  k.release();
  YlRcBarReference::cast(b.safeOpenObject(OdDb::kForWrite))->appendBarCutId(barCut);

  OdArray<OdDbObjectId> ids;
  ids.append(alone);
  openDefinition(def)->getRefIdArray(ids);
  ASSERT_EQ(ids.size(), 3u);  // appended to what was there
  EXPECT_EQ(ids[1], a);
  EXPECT_EQ(ids[2], b);

  select({a});
  EXPECT_FALSE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
  select({a, barCut});  // the bar cut stands for its bar
  EXPECT_TRUE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
  EXPECT_TRUE(openDefinition(alone)->isAllRefInCurSSet(a));
  sds_sssetfirst(nullptr, nullptr);

  // A bar cut reads its definition from its bar, and keeps the last one when the bar is gone.
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject())->getDefId(), def);
  YlRcBarReference::cast(b.safeOpenObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(alone);
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject())->getDefId(), alone);
  YlRcBarReference::cast(b.safeOpenObject(OdDb::kForWrite))->erase(true);
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject())->getDefId(), alone);
}

TEST(BarReferenceMark, ASelectedBarMovesItselfWithItsCut) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId def = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
  YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
  const OdDbObjectId cut = appendToModelSpace(db, c.get());
  c.release();
  const OdDbObjectId picked = placeIn(db, cut, def), left = placeIn(db, cut, def);
  select({cut, picked});
  // MOVE moves the selection: the cut, and the selected bar by itself.
  static OdDbObjectId moving;
  moving = cut;
  odedRegCmds()->addCommand(u"REFERENCE_TEST", u"MOVE", u"MOVE", 0, [](OdEdCommandContext*) {
    YlRcFormworkCutPtr moved = YlRcFormworkCut::cast(moving.safeOpenObject(OdDb::kForWrite));
    moved->transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 0, 0)));
  });
  EXPECT_TRUE(ovhost::runCommand(u"MOVE"));
  odedRegCmds()->removeGroup(u"REFERENCE_TEST");
  sds_sssetfirst(nullptr, nullptr);
  EXPECT_TRUE(YlRcBarReference::cast(picked.safeOpenObject())->getInsPoint(-1).isEqualTo(OdGePoint3d()));
  EXPECT_TRUE(YlRcBarReference::cast(left.safeOpenObject())->getInsPoint(-1).isEqualTo(OdGePoint3d(5, 0, 0)));

  // Moved with its formwork selected, the cut's bars follow the whole move, out of its plane too.
  YlRcFormworkPtr element = YlRcFormwork::createObject();
  const OdDbObjectId formwork = appendToModelSpace(db, element.get());
  element.release();
  YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))->setFormworkId(formwork);
  select({formwork});
  YlRcFormworkCut::cast(cut.safeOpenObject(OdDb::kForWrite))
      ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)));
  sds_sssetfirst(nullptr, nullptr);
  EXPECT_TRUE(YlRcBarReference::cast(left.safeOpenObject())->getInsPoint(-1).isEqualTo(OdGePoint3d(5, 0, 5)));
}

}  // namespace
