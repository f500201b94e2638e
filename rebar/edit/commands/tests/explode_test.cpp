// The drawing explode: the confirmation, PROXYGRAPHICS, the formwork hidden, what is exploded and erased,
// and an object whose explode fails kept in the drawing.
#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "DbLine.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarSummary.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "command_scene.h"
#include "sds.h"
#include "win/msgbox.h"

namespace {

// A 2D cut whose explode fails.
class UnexplodableCut2d : public YlRcFormworkCut2d {
  ODRX_DECLARE_MEMBERS(UnexplodableCut2d);

public:
  OdResult subExplode(OdRxObjectPtrArray&) const override { return eNotApplicable; }
};
ODRX_CONS_DEFINE_MEMBERS(UnexplodableCut2d, YlRcFormworkCut2d, DBOBJECT_CONSTR)

class DrawingExplode : public CommandScene {
protected:
  static int16_t proxyGraphics() {
    sds_resbuf value{};
    EXPECT_EQ(sds_getvar(u"PROXYGRAPHICS", &value), RTNORM);
    return value.resval.rint;
  }
  static void setProxyGraphics(int16_t v) {
    sds_resbuf value{};
    value.restype = RTSHORT;
    value.resval.rint = v;
    ASSERT_EQ(sds_setvar(u"PROXYGRAPHICS", &value), RTNORM);
  }
  static bool erased(const OdDbObjectId& id) {
    OdDbObjectPtr object;
    return id.openObject(object, OdDb::kForRead) != eOk;
  }
  static bool visible(const OdDbObjectId& id) {
    PvReoDbObjectPointer<OdDbEntity> e(id, OdDb::kForRead);
    return e.object()->visibility() == OdDb::kVisible;
  }
  OdDbObjectId description(bool shown = true) {
    YlShBarDescriptionPtr made(
        new YlShBarDescription(OdGePoint3d(), OdGePoint3d(10, -10, 0), 1, OdDbObjectId(), u"A", nullptr, true),
        kOdRxObjAttach);
    const OdDbObjectId id = append(made.get());
    if (!shown) made->setVisibility(OdDb::kInvisible);
    return id;
  }
  OdDbObjectId scheme(bool shown) {
    YlRcBarSummaryPtr made = YlRcBarSummary::createObject();
    const OdDbObjectId id = append(made.get());
    if (!shown) made->setVisibility(OdDb::kInvisible);
    return id;
  }
};

TEST_F(DrawingExplode, NoAnswersYes) {
  const OdDbObjectId text = description();
  for (const int answer : {IDNO, IDCANCEL}) {
    setProxyGraphics(0);
    win::msgBoxClear();
    win::msgBoxPushAnswer(answer);
    DrawingExplode_cmd();
    const std::vector<win::MsgBoxRecord> asked = win::msgBoxLog();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].type, 4u | 48u | 256u);  // Yes/No, warning, No the default
    EXPECT_EQ(proxyGraphics(), 0);
    EXPECT_FALSE(erased(text));
  }
  // A drawing of plain entities only: PROXYGRAPHICS 1 and nothing else changes.
  description();
  ScratchDocument plain;
  OdDbBlockTableRecordPtr space = plain.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr l = OdDbLine::createObject();
  l->setEndPoint(OdGePoint3d(1, 1, 0));
  const OdDbObjectId lineId = space->appendOdDbEntity(l.get());
  l.release();
  space.release();
  setProxyGraphics(0);
  win::msgBoxPushAnswer(IDYES);
  DrawingExplode_cmd();
  EXPECT_EQ(proxyGraphics(), 1);
  EXPECT_FALSE(erased(lineId));
  int count = 0;
  OdDbBlockTableRecordPtr after = plain.get()->getModelSpaceId().safeOpenObject(OdDb::kForRead);
  for (OdDbObjectIteratorPtr it = after->newIterator(); !it->done(); it->step()) ++count;
  EXPECT_EQ(count, 1);
}

TEST_F(DrawingExplode, WhatGoesAndWhatStays) {
  const OdDbObjectId definition = mark(u"5", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId ref = reference(definition, home);
  const OdDbObjectId formwork = formworkOf(home);
  const OdDbObjectId cut = barCut(ref, home);
  OdDbObjectId view;
  {
    YlRcFormworkPtr f = formwork.safeOpenObject(OdDb::kForRead);
    OdArray<OdDbObjectId> views;
    f->getCutViews(views);
    ASSERT_FALSE(views.isEmpty());
    view = views[0];
  }
  const OdDbObjectId shownText = description(), hiddenText = description(false);
  const OdDbObjectId hiddenScheme = scheme(false);
  const std::vector<OdDbObjectId> before = modelSpace();
  const ExplodeCounts counts = ExplodeDrawing();
  EXPECT_EQ(proxyGraphics(), 1);
  // The formwork stays, hidden; the reference and the 3D formwork cut are left alone.
  EXPECT_FALSE(erased(formwork));
  EXPECT_FALSE(visible(formwork));
  EXPECT_FALSE(erased(ref));
  EXPECT_TRUE(visible(ref));
  EXPECT_FALSE(erased(home));
  // Exploded and gone; hidden ones gone without pieces.
  EXPECT_TRUE(erased(shownText));
  EXPECT_TRUE(erased(hiddenText));
  EXPECT_TRUE(erased(hiddenScheme));
  // The shown description, the view and its bar cut left their pieces; the command erases no bar cut (the
  // view takes its own cuts with it).
  EXPECT_EQ(counts.exploded, 3);
  EXPECT_GE(counts.pieces, 4);
  (void)cut;
  const std::vector<OdDbObjectId> after = modelSpace();
  int added = 0;
  for (const OdDbObjectId& id : after) added += std::find(before.begin(), before.end(), id) == before.end() ? 1 : 0;
  EXPECT_EQ(added, counts.pieces);
  // The cut view went once its pieces were in.
  EXPECT_TRUE(erased(view));
}

// The element hides with its cuts, and its cuts would hide their bar references with them: a reference
// that showed still shows, one hidden before stays hidden, also on a locked layer.
TEST_F(DrawingExplode, ReferencesOfTheHiddenElementStayAsTheyWere) {
  const OdDbObjectId definition = mark(u"6", {{0, 0, 0}, {1, 0, 0}});
  const OdDbObjectId formwork = formworkOf(home);
  {
    YlRcFormworkPtr f = formwork.safeOpenObject(OdDb::kForWrite);
    YlRcFormworkCutPtr cut = home.safeOpenObject(OdDb::kForWrite);
    f->appendFormworkCut(cut.get(), false);
  }
  const OdDbObjectId shown = reference(definition, home), locked = reference(definition, home, u"Locked");
  const OdDbObjectId hidden = reference(definition, home);
  {
    PvReoDbObjectPointer<OdDbEntity> e(hidden, OdDb::kForWrite);
    e.object()->setVisibility(OdDb::kInvisible);
  }
  const OdDbObjectId lockedLayer = layer(u"Locked", true);
  ExplodeDrawing();
  EXPECT_FALSE(visible(formwork));
  EXPECT_FALSE(visible(home));
  EXPECT_TRUE(visible(shown));
  EXPECT_TRUE(visible(locked));
  EXPECT_FALSE(visible(hidden));
  OdDbLayerTableRecordPtr record = lockedLayer.safeOpenObject(OdDb::kForRead);
  EXPECT_TRUE(record->isLocked());
}

// An object that cannot give its pieces stays as it was: before, a visible 2D cut, scheme or description
// whose explode failed was erased all the same and lost.
TEST_F(DrawingExplode, AnObjectWithoutPiecesStays) {
  UnexplodableCut2d::rxInit();
  {
    OdSmartPtr<UnexplodableCut2d> failing = UnexplodableCut2d::createObject();
    const OdDbObjectId shown = append(failing.get());
    failing.release();
    // One that draws nothing has nothing to lose: it goes.
    YlRcFormworkCut2dPtr empty = YlRcFormworkCut2d::createObject();
    const OdDbObjectId nothing = append(empty.get());
    empty.release();
    const ExplodeCounts counts = ExplodeDrawing();
    ASSERT_FALSE(erased(shown));
    EXPECT_TRUE(visible(shown));
    EXPECT_TRUE(erased(nothing));
    EXPECT_EQ(counts.kept, 1);
    EXPECT_EQ(counts.erased, 1);
    EXPECT_TRUE(erased(shown) || EraseObjectById(shown));
  }
  UnexplodableCut2d::rxUninit();
}

}  // namespace
