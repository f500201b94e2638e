// The bars of a mark as its definition and its bar cuts find them through the formwork cuts.
#include <string>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "EdCommandStack.h"
#include "OvEd.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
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

  SelectPickfirst({a});
  EXPECT_FALSE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
  SelectPickfirst({a, barCut});  // the bar cut stands for its bar
  EXPECT_TRUE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
  EXPECT_TRUE(openDefinition(alone)->isAllRefInCurSSet(a));
  sds_sssetfirst(nullptr, nullptr);

  // A bar cut reads its definition from its bar, and keeps the last one when the bar is gone.
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject())->getDefId(), def);
  YlRcBarReference::cast(b.safeOpenObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(alone);
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject())->getDefId(), alone);
  // Erased with its bar, the cut still names the definition.
  YlRcBarReference::cast(b.safeOpenObject(OdDb::kForWrite))->erase(true);
  EXPECT_EQ(YlRcBarCut::cast(barCut.safeOpenObject(OdDb::kForRead, true))->getDefId(), alone);
}

// Every bar of the mark is selected only with the bars no cut lists and those an erased cut still lists
// among the picks: an in-place change of the mark would reshape them too.
TEST(BarReferenceMark, EveryBarOfTheMarkCountsThoseNoLiveListHolds) {
  loadCutViews();
  const struct {
    const char* what;
    bool inCut, listed, cutErased;
  } cases[] = {{"in no cut", false, false, false},
               {"unlisted by its cut", true, false, false},
               {"in an erased cut", true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId def = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
    const OdDbObjectId cut = appendToModelSpace(db, YlRcFormworkCut::createObject().get());
    const OdDbObjectId otherCut = appendToModelSpace(db, YlRcFormworkCut::createObject().get());
    const OdDbObjectId a = placeIn(db, cut, def);
    OdDbObjectId other;
    if (c.listed) {
      other = placeIn(db, otherCut, def);
    } else {
      YlRcBarReferencePtr r(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, c.inCut ? cut : OdDbObjectId(), def,
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
      other = appendToModelSpace(db, r.get());
    }
    if (c.cutErased) {
      ASSERT_EQ(OdDbEntity::cast(otherCut.safeOpenObject(OdDb::kForWrite))->erase(), eOk);
      ASSERT_TRUE(otherCut.isErased());
    }
    SelectPickfirst({a});
    EXPECT_FALSE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
    if (!other.isErased()) {
      SelectPickfirst({a, other});
      EXPECT_TRUE(openDefinition(def)->isAllRefInCurSSet(OdDbObjectId()));
    }
    sds_sssetfirst(nullptr, nullptr);
  }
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
  SelectPickfirst({cut, picked});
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
  SelectPickfirst({formwork});
  odedRegCmds()->addCommand(u"REFERENCE_TEST", u"MOVE", u"MOVE", 0, [](OdEdCommandContext*) {
    YlRcFormworkCut::cast(moving.safeOpenObject(OdDb::kForWrite))
        ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 5)));
  });
  EXPECT_TRUE(ovhost::runCommand(u"MOVE"));
  odedRegCmds()->removeGroup(u"REFERENCE_TEST");
  sds_sssetfirst(nullptr, nullptr);
  EXPECT_TRUE(YlRcBarReference::cast(left.safeOpenObject())->getInsPoint(-1).isEqualTo(OdGePoint3d(5, 0, 5)));
}

// A formwork with a cut, a bar of a mark placed in the cut, and two cut views each holding a bar cut of
// that bar: one view of the formwork, one of another formwork that the formwork still lists.
struct FormworkWithViews {
  explicit FormworkWithViews(OdDbDatabase* db) {
    definition = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}}).get());
    YlRcFormworkPtr f = YlRcFormwork::createObject();
    formwork = appendToModelSpace(db, f.get());
    YlRcFormworkPtr g = YlRcFormwork::createObject();
    const OdDbObjectId other = appendToModelSpace(db, g.get());
    YlRcFormworkCutPtr c = YlRcFormworkCut::createObject();
    c->setFormworkId(formwork);
    cut = appendToModelSpace(db, c.get());
    reference = placeIn(db, cut, definition);
    ownView = viewWithCut(db, formwork, ownCut);
    otherView = viewWithCut(db, other, otherCut);
    f->appendCutView(ownView);
    f->appendCutView(otherView);
    f->appendCutView(ownView);
  }
  OdDbObjectId viewWithCut(OdDbDatabase* db, OdDbObjectId of, OdDbObjectId& barCut) {
    YlRcBarCutPtr b = YlRcBarCut::createObject();
    b->setRefId(reference);
    barCut = appendToModelSpace(db, b.get());
    YlRcCutViewPtr v(new YlRcCutView(of, cut), kOdRxObjAttach);
    v->appendBarCutId(barCut);
    v->appendBarCutId(barCut);
    v->appendBarCutId(OdDbObjectId());
    return appendToModelSpace(db, v.get());
  }
  static YlRcBarCutPtr open(OdDbObjectId id) { return YlRcBarCut::cast(id.safeOpenObject()); }
  OdDbObjectId definition, formwork, cut, reference, ownView, otherView, ownCut, otherCut;
};

TEST(BarReferenceViews, EveryCutViewOfTheFormworkIsRefreshed) {
  loadCutViews();
  ScratchDrawing drawing;
  FormworkWithViews fw(drawing.get());
  {
    YlRcFormworkPtr f = YlRcFormwork::cast(fw.formwork.safeOpenObject());
    OdArray<OdDbObjectId> views;
    f->getCutViews(views);
    EXPECT_EQ(views.size(), 2u);  // listed once each
  }
  YlRcBarReference::cast(fw.reference.safeOpenObject(OdDb::kForWrite))
      ->transformBy(OdGeMatrix3d::translation(OdGeVector3d(0, 4, 0)));
  // The formwork's own view passes the change to its bar cut; the other formwork's view is left alone.
  YlRcBarCutPtr own = FormworkWithViews::open(fw.ownCut);
  EXPECT_EQ(own->getFormCutId(), fw.cut);
  EXPECT_EQ(own->getDefId(), fw.definition);
  EXPECT_TRUE(own->getBarMatTransForm().getCsOrigin().isEqualTo(OdGePoint3d(0, 4, 0)));
  EXPECT_TRUE(FormworkWithViews::open(fw.otherCut)->getFormCutId().isNull());
  EXPECT_EQ(FormworkWithViews::open(fw.otherCut)->getBarMatTransForm(), OdGeMatrix3d::kIdentity);
}

TEST(BarReferenceViews, DefinitionChangesAndTwoDVisibilityReachItsBarCuts) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  FormworkWithViews fw(db);
  // A bar cut of another mark in the same view is neither told nor hidden.
  const OdDbObjectId otherDef = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
  const OdDbObjectId otherBar = placeIn(db, fw.cut, otherDef);
  YlRcBarCutPtr b = YlRcBarCut::createObject();
  b->setRefId(otherBar);
  const OdDbObjectId foreign = appendToModelSpace(db, b.get());
  b.release();
  YlRcCutView::cast(fw.ownView.safeOpenObject(OdDb::kForWrite))->appendBarCutId(foreign);

  EXPECT_EQ(openDefinition(fw.definition)->resolveDefinition(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(FormworkWithViews::open(fw.ownCut)->getFormCutId(), fw.cut);
  EXPECT_TRUE(FormworkWithViews::open(foreign)->getFormCutId().isNull());
  // Every view the formwork lists is reached, whatever formwork the view names itself.
  EXPECT_EQ(FormworkWithViews::open(fw.otherCut)->getFormCutId(), fw.cut);

  openDefinition(fw.definition)->set2DVisibility(OdDb::kInvisible);
  EXPECT_EQ(FormworkWithViews::open(fw.ownCut)->visibility(), OdDb::kInvisible);
  EXPECT_EQ(FormworkWithViews::open(foreign)->visibility(), OdDb::kVisible);
  EXPECT_EQ(FormworkWithViews::open(fw.otherCut)->visibility(), OdDb::kInvisible);
  openDefinition(fw.definition)->set2DVisibility(OdDb::kVisible);
  EXPECT_EQ(FormworkWithViews::open(fw.ownCut)->visibility(), OdDb::kVisible);
}

TEST(BarReferenceViews, TwoDThreeDVisibilityNeedsTheFormwork) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  FormworkWithViews fw(db);
  YlRcBarReferencePtr placed = YlRcBarReference::cast(fw.reference.safeOpenObject(OdDb::kForWrite));
  EXPECT_EQ(placed->set3D2DVisibility(OdDb::kInvisible, false), eOk);
  EXPECT_EQ(placed->visibility(), OdDb::kInvisible);
  placed->set3D2DVisibility(OdDb::kVisible, false);
  EXPECT_EQ(placed->visibility(), OdDb::kVisible);
  // A cut without a formwork: nothing changes.
  const OdDbObjectId loose = appendToModelSpace(db, YlRcFormworkCut::createObject().get());
  YlRcBarReferencePtr alone = YlRcBarReference::cast(placeIn(db, loose, fw.definition).safeOpenObject(OdDb::kForWrite));
  EXPECT_EQ(alone->set3D2DVisibility(OdDb::kInvisible, false), eOk);
  EXPECT_EQ(alone->visibility(), OdDb::kVisible);
}

TEST(BarReferenceViews, BarCutTakesWhatItIsToldOnce) {
  loadCutViews();
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  FormworkWithViews fw(db);
  YlRcFormworkCutPtr second = YlRcFormworkCut::createObject();
  const OdDbObjectId secondId = appendToModelSpace(db, second.get());
  // The bar placed in no formwork cut: the cut's computation finds none of its own.
  YlRcBarReference::cast(fw.reference.safeOpenObject(OdDb::kForWrite))->formworkCutId = OdDbObjectId();
  YlRcBarCutPtr cut = YlRcBarCut::cast(fw.ownCut.safeOpenObject(OdDb::kForWrite));
  YlRcFormworkCutPtr first = YlRcFormworkCut::cast(fw.cut.safeOpenObject());
  YlRcBarReferencePtr reference = YlRcBarReference::cast(fw.reference.safeOpenObject());
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(fw.definition.safeOpenObject());
  OdDbObjectId self = fw.reference;
  OdArray<void*> one, two, secondOne;
  one.append(first.get());
  two.append(first.get());
  two.append(&self);
  secondOne.append(second.get());

  OdArray<void*> notACut;
  notACut.append(reference.get());
  cut->notifyChange(nullptr, &one);
  cut->notifyChange(reference.get(), nullptr);
  cut->notifyChange(reference.get(), &one);  // a one-entry list names no formwork cut
  cut->notifyChange(definition.get(), &notACut);
  EXPECT_TRUE(cut->getFormCutId().isNull());
  cut->notifyChange(reference.get(), &two);
  EXPECT_EQ(cut->getFormCutId(), fw.cut);
  cut->notifyChange(definition.get(), &secondOne);  // a cut already known is kept
  EXPECT_EQ(cut->getFormCutId(), fw.cut);

  // The links and the placement are filed; a cut view files its formwork.
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  filer->setDatabase(db);
  cut->dwgOutFields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  YlRcBarCutPtr copy = YlRcBarCut::createObject();
  ASSERT_EQ(copy->dwgInFields(filer.get()), eOk);
  EXPECT_EQ(copy->getFormCutId(), fw.cut);
  EXPECT_EQ(copy->getBarMatTransForm(), cut->getBarMatTransForm());
  OdDbMemoryFilerPtr viewFiler = OdDbMemoryFiler::createObject();
  viewFiler->setDatabase(db);
  YlRcCutView::cast(fw.ownView.safeOpenObject())->dwgOutFields(viewFiler.get());
  viewFiler->seek(0, OdDb::kSeekFromStart);
  YlRcCutViewPtr view = YlRcCutView::createObject();
  ASSERT_EQ(view->dwgInFields(viewFiler.get()), eOk);
  OdDbObjectId formwork;
  view->getFormworkId(formwork);
  EXPECT_EQ(formwork, fw.formwork);
  EXPECT_EQ(view->getFormworkCutId(), fw.cut);
}

}  // namespace
