// Copying bars between cut views: three element cuts, each shown in a cut view of its own with its 2D
// image, and bars of the first cut drawn as bar cuts in the first view.
#include <gtest/gtest.h>

#include <string>

#include "cut_view_fixture.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "edit_env.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"

namespace {

// A formwork cut that stores a new reference and then gives it up again, answering 5.
class RefusingCut : public YlRcFormworkCut {
public:
  ODRX_DECLARE_MEMBERS(RefusingCut);
  Orva::ErrorStatus appendBarReference(OdDbObject* reference, OdDbObjectId& id) override {
    id = OdDbObjectId();
    OdDbEntity* entity = OdDbEntity::cast(reference).get();
    OdDbBlockTableRecordPtr space = database()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(entity);
    entity->erase();
    return 5;
  }
};
ODRX_DXF_DEFINE_MEMBERS(RefusingCut, YlRcFormworkCut, DBOBJECT_CONSTR, 31, 1, 0, u"TESTREFUSINGCUT", u"Tests")

std::u16string Pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }

// The cut picks find the objects of the document's own drawing: the fixture works there.
class CopyBars : public ::testing::Test {
protected:
  void SetUp() override {
    LoadEditStandIns();
    UseTexts();
    UseCutViews();
    static bool registered = false;
    if (!registered) RefusingCut::rxInit();
    registered = true;
    definition = addStraightBar(db());
    element = appendToModel(db(), YlRcFormwork::createObject().get());
    for (int i = 0; i < 3; ++i) {
      YlRcFormworkCutPtr cut = i == 2 && refusing ? YlRcFormworkCutPtr(RefusingCut::createObject())
                                                  : YlRcFormworkCut::createObject();
      cut->setFormworkId(element);
      cut->setCoordSystem(OdGePoint3d(0, 0, 100.0 * i), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                          OdGeVector3d::kZAxis);
      cuts[i] = appendToModel(db(), cut.get());
      YlRcCutViewPtr view(new YlRcCutView(element, cuts[i]), kOdRxObjAttach);
      view->setCoordSystem(OdGePoint3d(10000.0 * i, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                           OdGeVector3d::kZAxis);
      views[i] = appendToModel(db(), view.get());
      images[i] = image(cuts[i], views[i]);
      CutAlongItsCut(views[i], cuts[i], images[i]);
      PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
      e.object()->appendCutView(views[i]);
    }
    SetActualFormwork(element);
  }
  void TearDown() override { SetActualFormwork(nullptr); }
  OdDbDatabase* db() const { return hostDatabase(); }

  OdDbObjectId image(OdDbObjectId cut, OdDbObjectId view) {
    YlRcFormworkCut2dPtr i(new YlRcFormworkCut2d(cut, 1.0), kOdRxObjAttach);
    i->setCutViewId(view);
    return appendToModel(db(), i.get());
  }
  // A bar of cut i and its cut in view i (a row and a row cut when asked).
  OdDbObjectId barCutIn(int i, bool row = false) {
    OdDbObjectId ref;
    if (row) {
      YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
      r->setFormworkCutId(cuts[i]);
      ref = appendToModel(db(), r.get());
    } else {
      ref = appendToModel(db(), new YlRcBarReference(OdGePoint3d(0, 0, 100.0 * i), OdGeVector3d::kXAxis,
                                                     OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, cuts[i], definition,
                                                     YlRcCoverArray({0.0, 0.0}), 1.0));
    }
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForWrite);
      cut.object()->appendBarReference(ref);
    }
    OdSmartPtr<YlRcBarCut> cut(row ? static_cast<YlRcBarCut*>(new YlRcBarRowCut) : new YlRcBarCut, kOdRxObjAttach);
    cut->setRefId(ref);
    cut->setCutViewId(views[i]);
    return appendToModel(db(), cut.get());
  }
  OdArray<OdDbObjectId> referencesOf(int i) const {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cuts[i], OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    cut.object()->getReferences(definition, ids);
    return ids;
  }

  bool refusing = false;
  OdDbObjectId definition, element, cuts[3], views[3], images[3];
};

const std::u16string kPoints = u"0,0\n10000,0\n";

}  // namespace

TEST_F(CopyBars, TheSourceViewIsPickedAndOnlyItsCutsGoToTheTarget) {
  const OdDbObjectId inFirst = barCutIn(0), inSecond = barCutIn(1);
  // Cuts of two views: the source is picked (view 0); the target pick in the source view asks again;
  // view 2 shows one image: no question.
  Script(u"#" + std::u16string(inFirst.getHandle().ascii().c_str()) + u" " + Pick(inSecond) + u"\n" +
         Pick(images[0]) + kPoints + Pick(images[0]) + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_TRUE(ovhost::scriptExhausted());
  EXPECT_EQ(referencesOf(2).size(), 1u);
  EXPECT_EQ(referencesOf(0).size(), 1u);
  EXPECT_EQ(referencesOf(1).size(), 1u);
  const OdDbObjectId copy = referencesOf(2)[0];
  YlRcBarReferencePtr made = copy.safeOpenObject();
  EXPECT_EQ(made->getFormworkCutId(), cuts[2]);
  EXPECT_FALSE(made->isKindOf(YlRcBarRowReference::desc()));
  // Moved from the plane of cut 0 to that of cut 2.
  EXPECT_NEAR(made->getInsPoint(-1).z, 200.0, 1e-9);
}

TEST_F(CopyBars, ARowCutGivesOneRowAndEnterTakesTheFirstOfTwoImages) {
  const OdDbObjectId rowCut = barCutIn(0, true);
  const OdDbObjectId secondImage = image(cuts[1], views[2]);
  (void)secondImage;
  Script(Pick(rowCut) + u"\n" + kPoints + Pick(images[2]) + u"\n");
  CopyBars_cmd();
  ASSERT_EQ(referencesOf(2).size(), 1u);
  EXPECT_TRUE(referencesOf(1).isEmpty());
  YlRcBarReferencePtr made = referencesOf(2)[0].safeOpenObject();
  EXPECT_TRUE(made->isKindOf(YlRcBarRowReference::desc()));
}

TEST_F(CopyBars, ALockedTargetLayerTakesTheCopiesAndIsLockedAgain) {
  const OdDbObjectId cut = barCutIn(0);
  OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr locked = OdDbLayerTableRecord::createObject();
  locked->setName(u"Locked cuts");
  const OdDbObjectId layer = layers->add(locked);
  layers.release();
  {
    OdDbEntityPtr target = cuts[2].safeOpenObject(OdDb::kForWrite);
    target->setLayer(layer);
  }
  locked->setIsLocked(true);
  locked.release();
  Script(Pick(cut) + u"\n" + kPoints + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_EQ(referencesOf(2).size(), 1u);
  EXPECT_TRUE(OdDbLayerTableRecordPtr(layer.safeOpenObject())->isLocked());
}

class RefusedCopy : public CopyBars {
protected:
  void SetUp() override {
    refusing = true;
    CopyBars::SetUp();
  }
};

TEST_F(RefusedCopy, ACopyTheCutGaveUpIsNotErasedAgain) {
  const OdDbObjectId cut = barCutIn(0);
  Script(Pick(cut) + u"\n" + kPoints + Pick(images[2]));
  CopyBars_cmd();
  EXPECT_NE(Output().find(u"-> Failed: YlRcFormworkCut::appendBarReference("), std::u16string::npos);
  EXPECT_TRUE(referencesOf(2).isEmpty());
  EXPECT_EQ(referencesOf(0).size(), 1u);
}
