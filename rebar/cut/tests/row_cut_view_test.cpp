// A row of twelve straight bars laid into an element's cut and shown in a cut view as one row cut: its
// drawing, its geometry for snaps, picks and intersections, how it follows its row and is copied.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "BarCutSupport.h"
#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbIdMapping.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcDraw.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "DbFile.h"
#include "OvHost.h"
#include "cut_scene.h"
#include "drawing_read.h"
#include "host_run.h"
#include "png_reader.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "row_env.h"

namespace {

struct RowCutProbe : YlRcBarRowCut {
  using YlRcBarRowCut::getClosestBarCut;
  using YlRcBarRowCut::getMinDist;
  using YlRcBarRowCut::forgetKeptCuts;
  using YlRcBarRowCut::makeDraw;
  using YlRcBarRowCut::makeSingleBarCut;
  using YlRcBarCut::drawnKinds;
  using YlRcBarCut::drawnPoints;
  using YlRcBarCut::drawReady;
  using YlRcBarCut::perpendicular;
  using YlRcBarCut::setCutPointArray;
  using YlRcBarCut::setDraw;
};
RowCutProbe* probe(YlRcBarRowCut* cut) { return static_cast<RowCutProbe*>(cut); }

class RowCutView : public ::testing::Test {
public:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

// An element with a cut in the XY plane outlined 1000 by 400, a row of twelve bars 100 apart along X in
// it, and a view of the cut 500 deep placed at (5000, 0).
struct Element {
  explicit Element(RowCutView& test, OdDbObjectId (*addBar)(OdDbDatabase*) = addStraightBar) : t(test) {
    id = t.append(YlRcFormwork::createObject().get());
    YlRcFormworkCutPtr cut = YlRcFormworkCut::createObject();
    cut->setFormworkId(id);
    cut->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    formworkCut = t.append(cut.get());
    YlRcFormwork::cast(id.openObject(OdDb::kForWrite))->appendFormworkCut(formworkCut, false);
    const OdGePoint3d corners[4] = {{0, 0, 0}, {1000, 0, 0}, {1000, 400, 0}, {0, 400, 0}};
    for (int k = 0; k < 4; ++k) {
      OdDbLinePtr edge = OdDbLine::createObject();
      edge->setStartPoint(corners[k]);
      edge->setEndPoint(corners[(k + 1) % 4]);
      YlRcFormworkCut::cast(formworkCut.openObject(OdDb::kForWrite))->appendEntity(edge.get());
    }
    definition = addBar(t.drawing.get());
    YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {1100, 0}}, 0, {{12, 100}}, 0);
    r->setFormworkCutId(formworkCut);
    row = t.append(r.get());
    YlRcFormworkCut::cast(formworkCut.openObject(OdDb::kForWrite))->appendBarReference(row);
    YlRcCutViewPtr v(new YlRcCutView(id, formworkCut), kOdRxObjAttach);
    view = t.append(v.get());
    EXPECT_EQ(v->setCut(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis), OdGeVector3d(0, 0, -500), true), 0);
    v->setJig(OdGePoint3d(5000, 0, 0), 0.0, false);
    EXPECT_EQ(v->remakeCutView(), 0);
    OdArray<OdDbObjectId> ids;
    v->getBarCutsId(ids);
    for (const OdDbObjectId& c : ids)
      if (YlRcBarRowCut::cast(c.openObject()).get()) rowCut = c;
  }
  RowCutView& t;
  OdDbObjectId id, formworkCut, definition, row, view, rowCut;
};

const OdGePoint3d kNowhere(-7, -7, -7);

// The row cut as drawn into plain entities, with its drawn points and kinds afterwards.
struct Drawn {
  unsigned entities = 0;
  std::vector<std::pair<OdInt32, OdGePoint3d>> points;
};
Drawn drawOf(YlRcBarRowCut* cut) {
  OdRxObjectPtrArray entities;
  YlRcDraw draw(&entities);
  probe(cut)->makeDraw(&draw);
  Drawn d;
  d.entities = entities.length();
  for (unsigned i = 0; i < probe(cut)->drawnPoints.length(); ++i)
    d.points.emplace_back(probe(cut)->drawnKinds[i], probe(cut)->drawnPoints[i]);
  return d;
}

std::vector<OdGePoint3d> snapsOf(const YlRcBarRowCut* cut, OdDb::OsnapMode mode, const OdGePoint3d& pick,
                                 const OdGePoint3d& last) {
  OdGePoint3dArray snaps;
  OdIntArray geomIds;
  EXPECT_EQ(cut->getOsnapPoints(mode, 0, pick, last, OdGeMatrix3d::kIdentity, snaps, geomIds), eOk);
  return std::vector<OdGePoint3d>(snaps.begin(), snaps.end());
}

// Moves bar `index` of the row cut 50 along Y in its placement, every bar kept in the cut.
void shiftBar(YlRcBarRowCut& cut, unsigned index) {
  OdArray<const OdGeMatrix3d*> at;
  cut.getTransMatrixArray(at);
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (const OdGeMatrix3d* m : at) {
    placements.append(*m);
    inCut.append(true);
  }
  placements[index] = OdGeMatrix3d::translation(OdGeVector3d(0, 50, 0)) * placements[index];
  cut.setTransMatrixArray(placements, inCut);
}

// Seen in plan, each of the twelve bars (1000 long, 100 apart, one behind the other along X) is drawn
// through its own cut, bar k from x 4500 + 100 k at y -400 in the view; its drawn points are those of the
// bars drawn. A shorter visibility list goes on as its last state says; a cut never prepared draws nothing.
TEST_F(RowCutView, DrawsEachShownBarThroughItsOwnCut) {
  Element e(*this);
  ASSERT_FALSE(e.rowCut.isNull());
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
  Drawn all = drawOf(cut.get());
  EXPECT_EQ(all.entities, 12u);
  ASSERT_EQ(all.points.size(), 24u);
  for (unsigned k = 0; k < 12; ++k) {
    EXPECT_EQ(all.points[2 * k].first, 0);
    EXPECT_EQ(all.points[2 * k + 1].first, 1);
    EXPECT_TRUE(all.points[2 * k].second.isEqualTo(OdGePoint3d(4500 + 100 * k, -400, 0))) << k;
    EXPECT_TRUE(all.points[2 * k + 1].second.isEqualTo(OdGePoint3d(5500 + 100 * k, -400, 0))) << k;
  }

  const OdArray<OdInt32> firstTwo{1, 1, 0};
  cut->setBarVisibility(&firstTwo);
  EXPECT_EQ(drawOf(cut.get()).points.size(), 4u);
  EXPECT_EQ(cut->getBarVisibility()->length(), 12u);
  EXPECT_EQ((*cut->getBarVisibility())[11], 0);
  const OdArray<OdInt32> fromThird{0, 0, 1};
  cut->setBarVisibility(&fromThird);
  Drawn later = drawOf(cut.get());
  ASSERT_EQ(later.points.size(), 20u);
  EXPECT_TRUE(later.points[0].second.isEqualTo(OdGePoint3d(4700, -400, 0)));

  probe(cut.get())->drawReady = false;
  Drawn none = drawOf(cut.get());
  EXPECT_EQ(none.entities, 0u);
  EXPECT_TRUE(none.points.empty());
  EXPECT_TRUE(snapsOf(cut.get(), OdDb::kOsModeEnd, OdGePoint3d(), OdGePoint3d()).empty());
}

// The single cuts kept between draws follow whatever they are worked out from when it changes in place:
// drawn again, the row cut draws as a cut whose bars are all worked out afresh, and not as before.
TEST_F(RowCutView, KeptBarCutsFollowEveryInputChangedInPlace) {
  auto straighter = [](OdDbDatabase* db) {
    // Three vertices on one line: the bar's plane is its formwork cut's.
    return db->addOdDbObject(makeBar({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}).get());
  };
  auto writeDefinition = [](const Element& e) {
    return YlRcBarDefinition::cast(e.definition.openObject(OdDb::kForWrite));
  };
  auto writeRow = [](const Element& e) { return YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite)); };
  // The formwork cut stood up: the three-vertex bars, in its plane, cross the view's cut plane.
  auto standUp = [](const Element& e) {
    YlRcFormworkCut::cast(e.formworkCut.openObject(OdDb::kForWrite))
        ->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  };
  auto restyle = [](YlRcBarRowCut& cut, bool flipWidth, bool flipType) {
    Mobrel::TzDrawCutType type;
    Mobrel::TzDrawCutDiameter diameter;
    Mobrel::TzDrawCutChoice choice, choice2;
    bool trueWidth = false;
    cut.getDrawingParams(type, diameter, choice, choice2, trueWidth);
    if (flipType) type = type == Mobrel::kDrawCutScheme ? Mobrel::kDrawCutProjection : Mobrel::kDrawCutScheme;
    cut.setProjectStyle(flipWidth ? !trueWidth : trueWidth, type, diameter, choice, choice2);
  };
  using Change = std::function<void(const Element&, YlRcBarRowCut&)>;
  const struct {
    const char* what;
    OdDbObjectId (*bar)(OdDbDatabase*);
    std::function<void(const Element&)> prepare;  // before the first draw
    Change change;
  } cases[] = {
      {"the definition's shape", addStraightBar, nullptr,
       [&](const Element& e, YlRcBarRowCut&) { writeDefinition(e)->setBarVertex(vertexArray({{0, 0, 0}, {1.5, 0, 0}})); }},
      {"the definition's vertices, solved anew while it is open for read", addStraightBar, nullptr,
       [](const Element& e, YlRcBarRowCut&) {
         YlRcBarDefinition::cast(e.definition.openObject())->vertices->getAt(1)->point = OdGePoint3d(1.5, 0, 0);
       }},
      {"a sub-item's shape in the definition", addFreeStraightBar,
       [&](const Element& e) { writeRow(e)->setIndDefArray(OdArray<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}); },
       [&](const Element& e, YlRcBarRowCut&) {
         (*writeDefinition(e)->getDistVec())[1]->vectors[1] = OdGeVector3d(0.5, 0, 0);
       }},
      {"a bar's sub-item in its row", addFreeStraightBar, nullptr,
       [&](const Element& e, YlRcBarRowCut&) {
         writeRow(e)->setIndDefArray(OdArray<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
       }},
      {"the formwork cut's frame", straighter, nullptr, [&](const Element& e, YlRcBarRowCut&) { standUp(e); }},
      {"the cut's layout", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) {
         cut.setCutMatrixC(OdGeMatrix3d::translation(OdGeVector3d(0, 300, 0)) * cut.getCutMatrix());
       }},
      {"the cut plane", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) {
         // Below the bars: they lie in front of the cut.
         cut.setCutPlane(OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis));
       }},
      {"the drawing's true width", straighter, standUp,
       [&](const Element&, YlRcBarRowCut& cut) { restyle(cut, true, false); }},
      {"the drawing type", straighter, standUp, [&](const Element&, YlRcBarRowCut& cut) { restyle(cut, false, true); }},
      {"a bar's placement", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) { shiftBar(cut, 4); }},
  };
  auto same = [](const Drawn& a, const Drawn& b) {
    if (a.entities != b.entities || a.points.size() != b.points.size()) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
      if (a.points[i].first != b.points[i].first || a.points[i].second.x != b.points[i].second.x ||
          a.points[i].second.y != b.points[i].second.y || a.points[i].second.z != b.points[i].second.z)
        return false;
    return true;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Element e(*this, c.bar);
    if (c.prepare) c.prepare(e);
    auto draw = [&e] { return drawOf(YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)).get()); };
    const Drawn before = draw();
    ASSERT_FALSE(before.points.empty());
    EXPECT_TRUE(same(draw(), before));  // from the kept cuts
    c.change(e, *YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)));
    const Drawn kept = draw();
    probe(YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)).get())->forgetKeptCuts();
    const Drawn fresh = draw();
    EXPECT_FALSE(same(fresh, before));
    EXPECT_TRUE(same(kept, fresh));
  }
}

// The box of every shown bar's single cut, each worked out afresh outside the row cut; false when none
// draws anything.
bool extentsAfresh(YlRcBarRowCut* cut, OdGeExtents3d& box) {
  OdArray<const OdGeMatrix3d*> at;
  cut->getTransMatrixArray(at);
  const OdArray<OdInt32>* shown = cut->getBarVisibility();
  bool any = false;
  for (unsigned k = 0; k < at.length(); ++k) {
    if (!at[k] || (shown && !shown->isEmpty() && k < shown->length() && (*shown)[k] == 0)) continue;
    YlRcBarCutPtr single = probe(cut)->makeSingleBarCut(k);
    OdGeExtents3d one;
    if (single.isNull() || single->getGeomExtents(one) != eOk) continue;
    if (any) box.addExt(one);
    else box = one;
    any = true;
  }
  return any;
}

bool sameBits(const OdGeExtents3d& a, const OdGeExtents3d& b) {
  const OdGePoint3d p[4] = {a.minPoint(), a.maxPoint(), b.minPoint(), b.maxPoint()};
  return std::memcmp(&p[0], &p[2], 2 * sizeof(OdGePoint3d)) == 0;
}

bool sameBits(const Drawn& a, const Drawn& b) {
  if (a.entities != b.entities || a.points.size() != b.points.size()) return false;
  for (size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].first != b.points[i].first ||
        std::memcmp(&a.points[i].second, &b.points[i].second, sizeof(OdGePoint3d)) != 0)
      return false;
  return true;
}

// The extents a row cut keeps with its bars' cuts are those its bars' cuts give when worked out afresh, bit
// for bit, asked again and after each input of the computation changed in place (through an open for read
// too, where no stamp moves); the drawing from cuts kept by an extents query is the drawing afresh.
TEST_F(RowCutView, KeptExtentsAreTheExtentsOfCutsWorkedOutAfresh) {
  auto straighter = [](OdDbDatabase* db) {
    // Three vertices on one line: the bar's plane is its formwork cut's.
    return db->addOdDbObject(makeBar({{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}}).get());
  };
  auto readRow = [](const Element& e) { return YlRcBarRowReference::cast(e.row.openObject()); };
  auto readDefinition = [](const Element& e) { return YlRcBarDefinition::cast(e.definition.openObject()); };
  auto writeRow = [](const Element& e) { return YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite)); };
  auto subItems = [](const Element& e) {
    YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite))
        ->setIndDefArray(OdArray<int>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  };
  using Change = std::function<void(const Element&, YlRcBarRowCut&)>;
  const struct {
    const char* what;
    OdDbObjectId (*bar)(OdDbDatabase*);
    std::function<void(const Element&)> prepare;
    Change change;
  } cases[] = {
      {"some bars hidden", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) {
         const OdArray<OdInt32> states{0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0};
         cut.setBarVisibility(&states);
       }},
      {"the definition's vertices, solved anew while it is open for read", addStraightBar, nullptr,
       [&](const Element& e, YlRcBarRowCut&) { readDefinition(e)->vertices->getAt(1)->point = OdGePoint3d(1.5, 0, 0); }},
      {"a bar's sub-item, set in its row open for read", addFreeStraightBar, nullptr,
       [&](const Element& e, YlRcBarRowCut&) {
         readRow(e)->indDefArray = OdArray<int32_t>{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
       }},
      {"a sub-item's shape, set in the definition open for read", addFreeStraightBar, subItems,
       [&](const Element& e, YlRcBarRowCut&) { (*readDefinition(e)->distVec)[1]->vectors[1] = OdGeVector3d(0.5, 0, 0); }},
      {"the row's sub-items, rewritten", addFreeStraightBar, nullptr,
       [&](const Element& e, YlRcBarRowCut&) { writeRow(e)->setIndDefArray(OdArray<int>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}); }},
      {"the cut's layout", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) {
         cut.setCutMatrixC(OdGeMatrix3d::translation(OdGeVector3d(0, 300, 0)) * cut.getCutMatrix());
       }},
      {"the formwork cut's frame", straighter, nullptr,
       [](const Element& e, YlRcBarRowCut&) {
         YlRcFormworkCut::cast(e.formworkCut.openObject(OdDb::kForWrite))
             ->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
       }},
      {"a bar's placement", addStraightBar, nullptr,
       [](const Element&, YlRcBarRowCut& cut) { shiftBar(cut, 11); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Element e(*this, c.bar);
    if (c.prepare) c.prepare(e);
    auto open = [&e] { return YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)); };
    OdGeExtents3d first, again, fresh;
    ASSERT_EQ(open()->getGeomExtents(first), eOk);
    ASSERT_EQ(open()->getGeomExtents(again), eOk);
    ASSERT_TRUE(extentsAfresh(open().get(), fresh));
    EXPECT_TRUE(sameBits(first, fresh));
    EXPECT_TRUE(sameBits(again, fresh));
    const Drawn before = drawOf(open().get());
    c.change(e, *open());
    OdGeExtents3d kept, changed;
    ASSERT_EQ(open()->getGeomExtents(kept), eOk);
    ASSERT_TRUE(extentsAfresh(open().get(), changed));
    EXPECT_TRUE(sameBits(kept, changed));
    const Drawn fromKept = drawOf(open().get());
    probe(open().get())->forgetKeptCuts();
    const Drawn afresh = drawOf(open().get());
    EXPECT_TRUE(sameBits(fromKept, afresh));
    EXPECT_FALSE(sameBits(changed, fresh) && sameBits(afresh, before));  // the change shows
  }
}

// Bars whose cut shows nothing (their row names sub-items the definition does not have) leave the extents
// to the others: the box of every bar that shows, the first among them, not only of those after the last
// that shows nothing.
TEST_F(RowCutView, ExtentsPassOverBarsThatShowNothing) {
  Element e(*this, addFreeStraightBar);
  YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite))
      ->setIndDefArray(OdArray<int>{0, 0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 9});
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
  OdGeExtents3d none;
  ASSERT_NE(probe(cut.get())->makeSingleBarCut(5)->getGeomExtents(none), eOk);
  OdGeExtents3d box, afresh;
  ASSERT_EQ(cut->getGeomExtents(box), eOk);
  ASSERT_TRUE(extentsAfresh(cut.get(), afresh));
  EXPECT_TRUE(sameBits(box, afresh));
  EXPECT_TRUE(box.minPoint().isEqualTo(OdGePoint3d(4500, -400, 0)));
}

// A copy dragged outside the drawing draws its bars where the motion puts them, draw after draw: the motion
// is applied to copies of the kept cuts, never to the kept cuts themselves.
TEST_F(RowCutView, ADraggedCopyShowsItsMotionOnceAtEveryDraw) {
  Element e(*this);
  const Drawn placed = drawOf(YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)).get());
  YlRcBarRowCutPtr copy = YlRcBarRowCut::cast(YlRcBarRowCut::cast(e.rowCut.openObject())->clone());
  ASSERT_FALSE(copy.isNull());
  ASSERT_TRUE(copy->objectId().isNull());
  const OdGeVector3d by(0, 250, 0);
  ASSERT_EQ(copy->transformBy(OdGeMatrix3d::translation(by)), eOk);
  ASSERT_NE(copy->getPendingTransform(), nullptr);
  for (int draw = 0; draw < 3; ++draw) {
    SCOPED_TRACE(draw);
    const Drawn moved = drawOf(copy.get());
    ASSERT_EQ(moved.points.size(), placed.points.size());
    for (size_t i = 0; i < moved.points.size(); ++i)
      EXPECT_TRUE(moved.points[i].second.isEqualTo(placed.points[i].second + by)) << i;
  }
}

// The snaps are those of the points drawn last: ends, middles of straight pieces, perpendicular and
// nearest points; no centre without an arc.
TEST_F(RowCutView, SnapsOnWhatItDrew) {
  Element e(*this);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
  const OdArray<OdInt32> two{1, 1, 0};
  cut->setBarVisibility(&two);
  drawOf(cut.get());
  const OdGePoint3d pick(5320, -380, 0), last(5050, 300, 0);
  const struct {
    OdDb::OsnapMode mode;
    std::vector<OdGePoint3d> expected;
  } cases[] = {
      {OdDb::kOsModeEnd, {{4500, -400, 0}, {5500, -400, 0}, {4600, -400, 0}, {5600, -400, 0}}},
      {OdDb::kOsModeMid, {{5000, -400, 0}, {5100, -400, 0}}},
      {OdDb::kOsModeCen, {}},
      {OdDb::kOsModePerp, {{5050, -400, 0}, {5050, -400, 0}}},
      {OdDb::kOsModeNear, {{5320, -400, 0}, {5320, -400, 0}}},
      {OdDb::kOsModeQuad, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    const std::vector<OdGePoint3d> got = snapsOf(cut.get(), c.mode, pick, last);
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(got[i].isEqualTo(c.expected[i])) << i;
  }
}

// Extents, nearest vertex and nearest bar over the bars shown; the queries of one bar ignore the
// visibility; without bars: extents 35, no snaps, no crossings, no nearest vertex (the point kept).
TEST_F(RowCutView, AnswersTheQueriesOfItsBars) {
  Element e(*this);
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
  OdGeExtents3d extents;
  ASSERT_EQ(cut->getGeomExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(4500, -400, 0)));
  EXPECT_TRUE(extents.maxPoint().isEqualTo(OdGePoint3d(6600, -400, 0)));

  // The first bars hidden: the nearest vertex is still a shown bar's, never the origin.
  const OdArray<OdInt32> lastOnly{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  cut->setBarVisibility(&lastOnly);
  OdGePoint3d near(5020, -390, 0);
  ASSERT_EQ(cut->getNearVertex(near), 0);
  EXPECT_TRUE(near.isEqualTo(OdGePoint3d(5600, -400, 0)));
  ASSERT_EQ(cut->getGeomExtents(extents), eOk);
  EXPECT_TRUE(extents.minPoint().isEqualTo(OdGePoint3d(5600, -400, 0)));
  cut->setBarVisibility(nullptr);
  near.set(5020, -390, 0);
  ASSERT_EQ(cut->getNearVertex(near), 0);
  EXPECT_TRUE(near.isEqualTo(OdGePoint3d(5000, -400, 0)));

  std::unique_ptr<YlRcBarVertexArray> bar3(cut->getVertices(3u));
  ASSERT_TRUE(bar3);
  ASSERT_EQ(bar3->length(), 2);
  EXPECT_TRUE(bar3->getAt(0)->axisPoint.isEqualTo(OdGePoint3d(4800, -400, 0)));
  YlRcBarVertexArray out;
  EXPECT_EQ(cut->getVertices(12u, out), 353);
  EXPECT_EQ(cut->getVertices(11u, out), 0);
  EXPECT_EQ(out.length(), 2);
  EXPECT_EQ(probe(cut.get())->getClosestBarCut(OdGePoint3d(6650, -400, 0), 0), 11);
  EXPECT_EQ(probe(cut.get())->getClosestBarCut(OdGePoint3d(4450, -400, 0), 3), 3);
  // Every bar lies flat in the view: no bar is picked by its plane.
  OdInt32 marker = -7;
  EXPECT_EQ(cut->getGSMarkerByPoint(OdGePoint3d(5000, -400, 0), marker), eNotImplementedYet);
  EXPECT_EQ(marker, -7);

  cut->setTransMatrixArray(OdArray<OdGeMatrix3d>(), OdArray<bool>());
  EXPECT_EQ(cut->getGeomExtents(extents), eInvalidExtents);
  OdGePoint3d kept = kNowhere;
  EXPECT_EQ(cut->getNearVertex(kept), 353);
  EXPECT_EQ(kept, kNowhere);
  EXPECT_EQ(probe(cut.get())->getClosestBarCut(OdGePoint3d(), 0), -1);
  drawOf(cut.get());
  EXPECT_TRUE(snapsOf(cut.get(), OdDb::kOsModeEnd, OdGePoint3d(), OdGePoint3d()).empty());
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(5000, -1000, 0));
  line->setEndPoint(OdGePoint3d(5000, 1000, 0));
  OdGePoint3dArray crossings;
  EXPECT_EQ(cut->intersectWith(line.get(), OdDb::kOnBothOperands, crossings), eOk);
  EXPECT_TRUE(crossings.isEmpty());
}

// The bars in the cut, by index.
std::vector<bool> inCutOf(const YlRcBarRowCut* cut) {
  OdArray<const OdGeMatrix3d*> matrices;
  cut->getTransMatrixArray(matrices);
  std::vector<bool> in;
  for (const OdGeMatrix3d* m : matrices) in.push_back(m != nullptr);
  return in;
}

void moveRow(const OdDbObjectId& row, const OdGeVector3d& by) {
  OdDbEntityPtr entity = OdDbEntity::cast(row.openObject(OdDb::kForWrite));
  ASSERT_FALSE(entity.isNull());
  ASSERT_EQ(entity->transformBy(OdGeMatrix3d::translation(by)), eOk);
}

// Told by its view with the row's change record: under MOVE of whole elements the bars stay and so does the
// drawing while the planes follow the row; COPY of whole elements changes nothing; otherwise the view
// decides, and a bar that left its depth drops out. A row of another count empties the visibility; a view's
// notice without a record is passed over.
TEST_F(RowCutView, FollowsItsRowThroughItsView) {
  Element e(*this);
  DocIdArraysItem record;
  record.referenceId = e.row;
  const std::vector<bool> all(12, true), none(12, false);
  auto tell = [&](const char16_t* command, bool whole) {
    record.setText(command);
    record.wholeModel = whole;
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    OdDbObjectPtr view = e.view.openObject();
    OdArray<void*> data{&record};
    cut->notifyChange(view.get(), &data);
  };
  const Drawn before = drawOf(YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)).get());

  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    const OdArray<OdInt32> five{1, 1, 1, 1, 0};
    cut->setBarVisibility(&five);
    OdDbObjectPtr view = e.view.openObject();
    cut->notifyChange(view.get(), nullptr);
    OdArray<void*> noRecord{nullptr};
    cut->notifyChange(view.get(), &noRecord);
    EXPECT_EQ(cut->getBarVisibility()->length(), 5u);
  }

  moveRow(e.row, OdGeVector3d(0, 0, -100));
  tell(u"MOVE", true);
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    EXPECT_TRUE(cut->getBarVisibility()->isEmpty());
    EXPECT_EQ(inCutOf(cut.get()), all);
    OdArray<const OdGeMatrix3d*> matrices;
    cut->getTransMatrixArray(matrices);
    EXPECT_NEAR(matrices[0]->translation().z, -100, 1e-9);
    EXPECT_NEAR(cut->getCutPlane().distanceTo(OdGePoint3d(0, 0, -100)), 0, 1e-9);
    const Drawn after = drawOf(cut.get());
    ASSERT_EQ(after.points.size(), before.points.size());
    for (size_t i = 0; i < after.points.size(); ++i) EXPECT_TRUE(after.points[i].second.isEqualTo(before.points[i].second));
  }

  // Copied with its element the row leaves the cut; out of the view's depth the bars drop out.
  moveRow(e.row, OdGeVector3d(0, 0, 2000));
  tell(u"COPY", true);
  EXPECT_EQ(inCutOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get()), all);
  tell(u"STRETCH", true);
  EXPECT_EQ(inCutOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get()), none);
  EXPECT_TRUE(drawOf(YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite)).get()).points.empty());
}

// Told by the row itself outside whole-element selections: the bars follow the row into and out of the
// view's depth.
TEST_F(RowCutView, FollowsItsRow) {
  Element e(*this);
  auto tell = [&] {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    OdDbObjectPtr row = e.row.openObject();
    cut->notifyChange(row.get(), nullptr);
    return inCutOf(cut.get());
  };
  moveRow(e.row, OdGeVector3d(0, 0, 2000));
  EXPECT_EQ(tell(), std::vector<bool>(12, false));
  moveRow(e.row, OdGeVector3d(0, 0, -2100));
  EXPECT_EQ(tell(), std::vector<bool>(12, true));
}

// A memory filer that files as a drawing file does.
auto fileFiler(OdDbDatabase* drawing) {
  auto filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kFileFiler);
  filer->setDatabase(drawing);
  filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  return filer;
}

// A section across the row that its first bars do not reach: the row cut is placed by the row's first bar
// all the same, as the row's notice places it, so a notice of a row that did not change files nothing new.
TEST_F(RowCutView, ASectionItsFirstBarMissesIsPlacedAsTheRowsNoticePlacesIt) {
  Element e(*this);
  YlRcCutViewPtr v(new YlRcCutView(e.id, e.formworkCut), kOdRxObjAttach);
  append(v.get());
  win::msgBoxClear();
  win::msgBoxPushAnswer(IDYES);  // the bars alone: the section meets no formwork cut
  ASSERT_EQ(v->setCut(OdGePlane(OdGePoint3d(1500, 0, 0), OdGeVector3d::kXAxis), OdGeVector3d(-300, 0, 0), true), 0);
  win::msgBoxClear();
  v->setJig(OdGePoint3d(0, 5000, 0), 0.0, false);
  ASSERT_EQ(v->remakeCutView(), 0);
  OdArray<OdDbObjectId> ids;
  v->getBarCutsId(ids);
  v.release();
  OdDbObjectId section;
  for (const OdDbObjectId& c : ids)
    if (YlRcBarRowCut::cast(c.openObject()).get()) section = c;
  ASSERT_FALSE(section.isNull());
  const std::vector<bool> in = inCutOf(YlRcBarRowCut::cast(section.openObject()).get());
  ASSERT_EQ(in.size(), 12u);
  ASSERT_FALSE(in[0]);
  ASSERT_TRUE(in[11]);
  OdGeMatrix3d first;
  ASSERT_EQ(YlRcBarRowReference::cast(e.row.openObject())->getMatrix(0, first), 0);
  EXPECT_TRUE(YlRcBarRowCut::cast(section.openObject())->getBarMatTransForm().isEqualTo(first));
  auto filed = [&] {
    auto filer = fileFiler(drawing.get());
    section.openObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  const auto before = filed();
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(section.openObject(OdDb::kForWrite));
    OdDbObjectPtr row = e.row.openObject();
    cut->notifyChange(row.get(), nullptr);
  }
  EXPECT_EQ(inCutOf(YlRcBarRowCut::cast(section.openObject()).get()), in);
  EXPECT_EQ(filed(), before);
}

// A row cut keeps no placement of a bar out of its view, neither read from a file nor made: its pieces are
// carried to a bar all the same, read, made or refreshed.
TEST_F(RowCutView, ItsPiecesGoToABarAlikeWhetherItWasReadOrRefreshed) {
  Element e(*this);
  moveRow(e.row, OdGeVector3d(0, 50, 0));
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    OdDbObjectPtr row = e.row.openObject();
    cut->notifyChange(row.get(), nullptr);
    // Bar 0 leaves the view; the refresh kept its placement.
    OdArray<const OdGeMatrix3d*> at;
    cut->getTransMatrixArray(at);
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (const OdGeMatrix3d* m : at) {
      placements.append(*m);
      inCut.append(inCut.length() != 0);
    }
    cut->setTransMatrixArray(placements, inCut);
  }
  auto given = [&] {
    std::vector<OdGePoint3d> points;
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject());
    OdGePoint3d pair[2];
    OdGeVector3d direction;
    for (int cursor = 0; cursor < 100;) {
      if (cut->getProjectExtrems(pair, direction, cursor, 11u) == 353) break;  // no more pieces
      points.insert(points.end(), {pair[0], pair[1]});
    }
    return points;
  };
  const std::vector<OdGePoint3d> refreshed = given();
  // Bar 11 as drawn: from (5600, -350) to (6600, -350) in the view.
  ASSERT_EQ(refreshed.size(), 2u);
  EXPECT_TRUE(refreshed[0].isEqualTo(OdGePoint3d(5600, -350, 0)) || refreshed[1].isEqualTo(OdGePoint3d(5600, -350, 0)));
  auto same = [&](const char* state) {
    const std::vector<OdGePoint3d> now = given();
    ASSERT_EQ(now.size(), refreshed.size()) << state;
    for (size_t i = 0; i < now.size(); ++i) EXPECT_TRUE(now[i].isEqualTo(refreshed[i])) << state << " " << i;
  };
  {
    auto filer = fileFiler(drawing.get());
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    cut->dwgOutFields(filer.get());
    filer->seek(0, OdDb::kSeekFromStart);
    ASSERT_EQ(cut->dwgInFields(filer.get()), eOk);
  }
  same("read");
  {
    // As the view makes it: no placement given for a bar out of the view.
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    OdArray<const OdGeMatrix3d*> at;
    cut->getTransMatrixArray(at);
    OdArray<void*> matrices;
    for (const OdGeMatrix3d* m : at) matrices.append(const_cast<OdGeMatrix3d*>(m));
    cut->setCMatrixArray(matrices);
  }
  same("made");
}

// Copied alone, the cut is a row cut of the same bars, of a copy of its row.
TEST_F(RowCutView, CopiedAsARowCutOfTheSameBars) {
  Element e(*this);
  OdDbObjectIdArray ids{e.rowCut};
  OdDbIdMapping mapping;
  drawing.get()->deepCloneObjects(ids, drawing.get()->getModelSpaceId(), mapping);
  OdDbIdPair pair(e.rowCut);
  ASSERT_TRUE(mapping.compute(pair));
  YlRcBarRowCutPtr copy = YlRcBarRowCut::cast(pair.value().openObject());
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy->objectId(), e.rowCut);
  EXPECT_EQ(inCutOf(copy.get()), std::vector<bool>(12, true));
  // Copied alone, it takes a copy of its row along.
  EXPECT_NE(copy->getRefId(), e.row);
  EXPECT_FALSE(YlRcBarRowReference::cast(copy->getRefId().openObject()).isNull());
}

// Under EXPLODE the row itself goes into single bars and is erased, the styles held only meanwhile; under
// another command the drawing comes back as plain entities with the cut's properties.
TEST_F(RowCutView, ExplodesItsRowUnderExplode) {
  Element e(*this);
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    cut->setColorIndex(3);
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(static_cast<OdDbEntity*>(cut.get())->explode(pieces), eOk);
    ASSERT_EQ(pieces.length(), 12u);
    for (const OdRxObjectPtr& piece : pieces) EXPECT_EQ(OdDbEntity::cast(piece)->colorIndex(), 3);
  }
  OdResult exploded = eNotApplicable;
  unsigned made = 0;
  ASSERT_TRUE(runAsCommand(u"EXPLODE", [&] {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject());
    OdRxObjectPtrArray pieces;
    exploded = static_cast<const OdDbEntity*>(cut.get())->explode(pieces);
    made = pieces.length();
  }));
  EXPECT_EQ(exploded, eOk);
  EXPECT_EQ(made, 0u);
  EXPECT_EQ(rowCutExplodeStyles, nullptr);
  OdDbObjectPtr row;
  EXPECT_NE(e.row.openObject(row, OdDb::kForRead), eOk);  // erased
  OdDbObjectPtr erased;
  ASSERT_EQ(e.row.openObject(erased, OdDb::kForRead, true), eOk);
  EXPECT_TRUE(erased->isErased());
}

// Exploded under EXPLODE, the row leaves twelve single bars, each shown in the view once by a single cut
// drawn as the row cut was drawn there, and no row cut.
TEST_F(RowCutView, AnExplodedRowLeavesASingleCutPerBarInItsView) {
  Element e(*this);
  {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite));
    cut->setDrawingParams(0, 2, 1, 1);
  }
  OdInt32 type = 0, diameter = 0, choice = 0, choice2 = 0;
  YlRcBarCut::cast(e.rowCut.openObject())->getDrawingParams(type, diameter, choice, choice2);
  ASSERT_TRUE(runAsCommand(u"EXPLODE", [&] {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject());
    OdRxObjectPtrArray pieces;
    static_cast<const OdDbEntity*>(cut.get())->explode(pieces);
  }));
  OdArray<OdDbObjectId> shown;
  YlRcCutView::cast(e.view.openObject())->getBarCutsId(shown);
  unsigned singles = 0;
  std::set<OdDbObjectId> references;
  for (const OdDbObjectId& id : shown) {
    YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject());
    if (cut.isNull()) continue;
    EXPECT_TRUE(YlRcBarRowCut::cast(cut.get()).isNull());
    EXPECT_EQ(cut->getCutViewId(), e.view);
    ++singles;
    references.insert(cut->getRefId());
    OdInt32 t = -1, d = -1, c1 = -1, c2 = -1;
    cut->getDrawingParams(t, d, c1, c2);
    EXPECT_EQ(std::vector<OdInt32>({t, d, c1, c2}), std::vector<OdInt32>({type, diameter, choice, choice2}));
  }
  EXPECT_EQ(singles, 12u);
  EXPECT_EQ(references.size(), 12u);
  for (const OdDbObjectId& reference : references) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(reference.openObject());
    ASSERT_FALSE(bar.isNull());
    unsigned live = 0;
    for (const OdDbObjectId& cut : bar->getBarCutArray()) live += !cut.openObject().isNull();
    EXPECT_EQ(live, 1u);
  }
}

// A section across the row between x 450 and 550, laid out at (8000, 0): bars 1 to 4 reach through it, one
// behind the other, and are drawn once, each picked by its plane seen edge-on (the first on ties); two row
// cuts never meet.
TEST_F(RowCutView, BarsSeenOneBehindTheOtherAreDrawnOnce) {
  Element e(*this);
  OdArray<void*> placements;
  OdGeMatrix3d matrices[12];
  {
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(e.row.openObject());
    for (int i = 0; i < 12; ++i) {
      ASSERT_EQ(row->getMatrix(i, matrices[i]), 0);
      placements.append(i >= 1 && i <= 4 ? &matrices[i] : nullptr);
    }
  }
  const OdGePlane across(OdGePoint3d(550, 0, 0), OdGeVector3d::kXAxis), behind(OdGePoint3d(450, 0, 0), OdGeVector3d::kXAxis);
  YlRcBarRowCutPtr made(new YlRcBarRowCut(e.definition, e.row, e.formworkCut, placements, across, behind,
                                          OdGeVector3d::kXAxis, OdDbObjectId()),
                        kOdRxObjAttach);
  made->setCutViewId(e.view);
  made->setDrawingParams(1, 0, 0, 0);
  made->setCutMatrix(OdGePoint3d(8000, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                     OdGePoint3d(550, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  const OdDbObjectId id = append(made.get());
  made.release();
  YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(id.openObject(OdDb::kForWrite));
  ASSERT_EQ(probe(cut.get())->setCutPointArray(-1, nullptr), 0);
  probe(cut.get())->setDraw();
  ASSERT_TRUE(probe(cut.get())->perpendicular);
  const Drawn row = drawOf(cut.get());
  const OdArray<OdInt32> firstOnly{0, 1, 0};
  cut->setBarVisibility(&firstOnly);
  const Drawn one = drawOf(cut.get());
  cut->setBarVisibility(nullptr);
  ASSERT_FALSE(one.points.empty());
  EXPECT_EQ(row.entities, one.entities);
  ASSERT_EQ(row.points.size(), one.points.size());
  for (size_t i = 0; i < row.points.size(); ++i) EXPECT_TRUE(row.points[i].second.isEqualTo(one.points[i].second));

  OdInt32 marker = -7;
  EXPECT_EQ(cut->getGSMarkerByPoint(OdGePoint3d(8000, 30, 0), marker), eOk);
  EXPECT_EQ(marker, 2);

  OdGePoint3dArray none;
  EXPECT_EQ(cut->intersectWith(cut.get(), OdDb::kOnBothOperands, none), eOk);
  EXPECT_TRUE(none.isEmpty());
}

// Through the host program: the row cut's MOVE, ROTATE, COPY and grip drag edit its row in the model, and
// EXPLODE explodes and erases the row; U takes each back, and each drawing reads again strictly. PNGOUT
// paints the view (the picture stays in build/tests/cut/).
TEST_F(RowCutView, EditedExplodedAndPaintedThroughTheHost) {
  namespace fs = std::filesystem;
  const char* const modules = "/ld PvReoFormwork.orx /ld PvReoBar.orx /ld PvReoCutView.orx ";
  const fs::path dir = fs::temp_directory_path() / ("orva-row-cut-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdUInt64 cutHandle = 0, rowHandle = 0, formworkCutHandle = 0;
  {
    Element e(*this);
    ASSERT_FALSE(e.rowCut.isNull());
    cutHandle = static_cast<OdUInt64>(e.rowCut.getHandle());
    rowHandle = static_cast<OdUInt64>(e.row.getHandle());
    formworkCutHandle = static_cast<OdUInt64>(e.formworkCut.getHandle());
    odDbWriteFile(drawing.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  auto hex = [](OdUInt64 h) {
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(h));
    return std::string(text);
  };
  struct Read {
    bool read = false;
    int rowCuts = 0, rows = 0, bars = 0;
    int singles = 0, listed = 0;  // single bar cuts, and those their view lists
    int rowsInTheirCut = 0;       // rows the formwork cut they name lists
    int rowCutsListed = 0;        // row cuts the row they name lists
    int auditErrors = 0;
    std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> records;  // every entity's, by handle
    OdGePoint3d first;  // the row's first bar
  };
  auto readBack = [&](const fs::path& file) {
    Read r;
    OdDbDatabasePtr db = readStrict(file);
    if (db.isNull()) return r;
    r.read = true;
    r.records = contents(db.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      OdDbAuditInfo audit;
      r.auditErrors += object->audit(&audit) != eOk || audit.numErrors() != 0;
      if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(object).get()) {
        ++r.rowCuts;
        YlRcBarReferencePtr named = YlRcBarReference::cast(rowCut->getRefId().openObject());
        r.rowCutsListed += !named.isNull() && named->getBarCutArray().contains(it->objectId());
      } else if (const YlRcBarCut* single = YlRcBarCut::cast(object).get()) {
        ++r.singles;
        YlRcCutViewPtr view = YlRcCutView::cast(single->getCutViewId().openObject());
        OdArray<OdDbObjectId> shown;
        if (!view.isNull()) view->getBarCutsId(shown);
        r.listed += shown.contains(it->objectId());
      }
      if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get()) {
        ++r.rows;
        YlRcFormworkCutPtr own = YlRcFormworkCut::cast(row->getFormworkCutId().openObject());
        r.rowsInTheirCut += !own.isNull() && own->holdsReference(it->objectId());
        if (static_cast<OdUInt64>(it->objectId().getHandle()) == rowHandle) {
          OdGeMatrix3d m;
          row->getMatrix(0, m);
          r.first = m * OdGePoint3d::kOrigin;
        }
      } else if (YlRcBarReference::cast(object).get()) {
        ++r.bars;
      }
    }
    return r;
  };
  const Read was = readBack(dir / "in.dwg");
  ASSERT_TRUE(was.read);
  ASSERT_EQ(was.rowCuts, 1);
  ASSERT_EQ(was.rows, 1);
  const std::string c = "#" + hex(cutHandle);
  const struct {
    const char* what;
    std::string edit;
  } cases[] = {{"move", "MOVE\n" + c + "\n\n0,0\n0,100\n"},
               {"rotate", "ROTATE\n" + c + "\n\n5000,0\n90\n"},
               {"copy", "COPY\n" + c + "\n\n0,0\n0,100\n"},
               {"copy with its row", "COPY\n" + c + "\n#" + hex(rowHandle) + "\n\n0,0\n0,100\n"},
               {"copy with its row and its element's cut",
                "COPY\n" + c + "\n#" + hex(rowHandle) + "\n#" + hex(formworkCutHandle) + "\n\n0,0\n0,100\n"},
               {"copy of the row alone", "COPY\n#" + hex(rowHandle) + "\n\n0,0\n0,100\n"},
               {"grip", "GRIP\n" + c + "\n0\n0,100\n"},
               {"explode", "EXPLODE\n" + c + "\n\n"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path edited = dir / (std::string(k.what) + ".dwg"), undone = dir / (std::string(k.what) + "-u.dwg");
    const std::string open = "OPEN\n" + (dir / "in.dwg").string() + "\n" + k.edit;
    const std::string out = runHost(dir, open + "SAVEAS\n" + edited.string() + "\nQUIT\n", modules) +
                            runHost(dir, open + "U\nSAVEAS\n" + undone.string() + "\nQUIT\n", modules);
    EXPECT_EQ(out.find("Unhandled exception"), std::string::npos) << out;
    const Read after = readBack(edited), back = readBack(undone);
    ASSERT_TRUE(after.read) << out;
    ASSERT_TRUE(back.read) << out;
    const std::string w(k.what);
    if (w == "explode") {
      EXPECT_EQ(after.rowCuts, 0) << out;
      EXPECT_EQ(after.rows, 0) << out;
      EXPECT_EQ(after.bars, 12) << out;
      // One cut of each piece in the row cut's view, listed by it.
      EXPECT_EQ(after.singles, 12) << out;
      EXPECT_EQ(after.listed, 12) << out;
    } else if (w.rfind("copy", 0) == 0) {
      EXPECT_EQ(out.find("Failed:"), std::string::npos) << out;
      // U gives back the drawing as it was, and REDO the copy as the command left it.
      const fs::path redone = dir / (w + "-r.dwg");
      const std::string again = runHost(dir, open + "U\nREDO\nSAVEAS\n" + redone.string() + "\nQUIT\n", modules);
      EXPECT_EQ(again.find("Failed:"), std::string::npos) << again;
      EXPECT_TRUE(back.records == was.records) << out;
      EXPECT_TRUE(readBack(redone).records == after.records) << again;
      // A row copied alone gets no cut in the view.
      EXPECT_EQ(after.rowCuts, w == "copy of the row alone" ? 1 : 2) << out;
      EXPECT_EQ(after.rows, 2) << out;
      EXPECT_EQ(after.rowsInTheirCut, 2) << out;
      EXPECT_EQ(after.rowCutsListed, after.rowCuts) << out;
      EXPECT_EQ(after.auditErrors, 0) << out;
      EXPECT_TRUE(after.first.isEqualTo(was.first)) << out;
    } else {
      EXPECT_EQ(after.rowCuts, 1) << out;
      EXPECT_FALSE(after.first.isEqualTo(was.first)) << out;
    }
    EXPECT_EQ(back.rowCuts, 1) << out;
    EXPECT_EQ(back.rows, 1) << out;
    EXPECT_EQ(back.bars, 0) << out;
    EXPECT_TRUE(back.first.isEqualTo(was.first)) << out;
  }

  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "cut";
  fs::create_directories(pictures);
  const fs::path png = pictures / "row-cut.png";
  fs::remove(png);
  const std::string painted =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nPNGOUT\n" + png.string() + "\n1600\n700\n", modules);
  EXPECT_EQ(painted.find("PNGOUT skipped YlRcBarRowCut"), std::string::npos) << painted;
  const Picture picture = readPng(png.string());
  ASSERT_EQ(picture.width, 1600) << painted;
  const uint32_t background = picture.at(0, 0);
  size_t drawn = 0;
  for (uint32_t pixel : picture.pixels) drawn += pixel != background;
  EXPECT_GT(drawn, 500u) << painted;
  fs::remove_all(dir);
}

// Stretched through two views that show it, a row moves once in one command.
TEST_F(RowCutView, AStretchMovesTheRowOnceHoweverManyViewsShowIt) {
  Element e(*this);
  OdDbObjectId second;
  {
    YlRcBarRowCutPtr first = YlRcBarRowCut::cast(e.rowCut.openObject());
    OdArray<void*> matrices;
    first->getTransMatrixArray(matrices);
    YlRcBarRowCutPtr other(new YlRcBarRowCut(first->getDefId(), e.row, e.formworkCut, matrices, first->getCutPlane(),
                                             first->getDepthPlane(), OdGeVector3d::kZAxis, OdDbObjectId()),
                           kOdRxObjAttach);
    other->setCutMatrixC(first->getCutMatrix());
    second = append(other.get());
  }
  auto firstBar = [&] {
    OdGeMatrix3d m;
    YlRcBarRowReference::cast(e.row.openObject())->getMatrix(0, m);
    return m * OdGePoint3d::kOrigin;
  };
  auto stretch = [&](const OdDbObjectId& id) {
    OdDbEntityPtr cut = OdDbEntity::cast(id.openObject(OdDb::kForWrite));
    OdGePoint3dArray points;
    cut->getStretchPoints(points);
    ASSERT_FALSE(points.isEmpty());
    OdIntArray all;
    for (unsigned i = 0; i < points.length(); ++i) all.append(static_cast<int>(i));
    EXPECT_EQ(cut->moveStretchPointsAt(all, OdGeVector3d(0, 100, 0)), eOk);
  };
  const OdGePoint3d was = firstBar();
  ASSERT_TRUE(runAsCommand(u"STRETCH", [&] {
    stretch(e.rowCut);
    stretch(second);
  }));
  const OdGePoint3d once = firstBar();
  EXPECT_NEAR(once.distanceTo(was), 100, 1e-6);
  // The next stretch is a command of its own.
  ASSERT_TRUE(runAsCommand(u"STRETCH", [&] { stretch(second); }));
  EXPECT_NEAR(firstBar().distanceTo(once), 100, 1e-6);
}

// The distance to a bar's vertices as drawn: the segments, an arc from an arc start with two vertices
// after it (and nothing beyond the arc), a straight last piece after an arc start on the last-but-one.
TEST_F(RowCutView, MeasuresTheDistanceToSegmentsAndArcs) {
  auto list = [](std::initializer_list<std::pair<OdGePoint3d, bool>> points) {
    auto* l = new YlRcBarVertexArray();
    for (const auto& p : points) {
      auto* v = new YlRcBarVertex(p.first, OdGeVector3d(), 0.0, p.second);
      v->axisPoint = p.first;
      l->append(v);
    }
    return std::unique_ptr<YlRcBarVertexArray>(l);
  };
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  const struct {
    const char* what;
    std::unique_ptr<YlRcBarVertexArray> vertices;
    OdGePoint3d point;
    double expected;
  } cases[] = {
      {"one vertex", list({{{0, 0, 0}, false}}), {5, 5, 0}, 1.7976931348623157e308},
      {"two segments", list({{{0, 0, 0}, false}, {{10, 0, 0}, false}, {{10, 10, 0}, false}}), {12, 5, 0}, 2.0},
      {"a closing arc", list({{{0, 0, 0}, false}, {{-10, 0, 0}, true}, {{0, 10, 0}, false}, {{10, 0, 0}, false}}),
       {0, 13, 0}, 3.0},
      {"the arc's points flat", list({{{-10, 0, 4}, true}, {{0, 10, 4}, false}, {{10, 0, 4}, false}}), {0, 0, 0},
       10.0},
      {"an arc start with one vertex after it",
       list({{{0, 0, 0}, false}, {{10, 0, 0}, true}, {{20, 0, 0}, false}}), {15, 4, 0}, 4.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(probe(cut.get())->getMinDist(c.vertices.get(), c.point), c.expected, 1e-9);
  }
}

// Drawn while only read, the row cut draws its row's definition as it is now but keeps none of it: kept
// outside any undo record, that definition would stay the cut's once the row's change is undone.
TEST_F(RowCutView, ADrawWhileReadKeepsNoDefinitionTheUndoMisses) {
  Element e(*this);
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId longer = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
  auto filed = [&] {
    auto filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);  // the cut as it is, not brought up to date
    filer->setDatabase(db);
    filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    e.rowCut.openObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  const auto before = filed();
  const Drawn was = drawOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get());
  db->startUndoRecord();
  YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(longer);
  const Drawn now = drawOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get());
  EXPECT_NE(now.points, was.points);  // the longer bars
  db->undo();
  EXPECT_EQ(filed(), before);
  EXPECT_EQ(drawOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get()).points, was.points);
}

// A row cut only read after its row moved to another mark (live, or with the old one erased), the cut not
// told: what it draws, its extents, snaps, vertices, listing and definition and what it files are what they
// are once it keeps the new mark, and the undo gives its bytes back.
TEST_F(RowCutView, ARowCutOnlyReadWorksWithItsRowsMarkAsOneKeepingIt) {
  for (bool markErased : {false, true}) {
    SCOPED_TRACE(markErased);
    Element e(*this);
    OdDbDatabase* db = drawing.get();
    const OdDbObjectId longer = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}).get());
    auto bytes = [&] {
      auto filer = OdDbMemoryFiler::createObject();
      filer->setFilerType(OdDb::kFileFiler);
      filer->setDatabase(db);
      filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
      e.rowCut.openObject()->dwgOutFields(filer.get());
      return filer->data();
    };
    auto seen = [&] {
      YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(e.rowCut.openObject());
      std::ostringstream out;
      out.precision(17);
      auto point = [&out](const OdGePoint3d& q) { out << ' ' << q.x << ',' << q.y << ',' << q.z; };
      for (const auto& d : drawOf(cut.get()).points) {
        out << ' ' << d.first;
        point(d.second);
      }
      OdGeExtents3d box;
      out << "\nextents " << cut->getGeomExtents(box);
      point(box.minPoint());
      point(box.maxPoint());
      out << "\nsnaps";
      for (const OdGePoint3d& q : snapsOf(cut.get(), OdDb::kOsModeEnd, kNowhere, kNowhere)) point(q);
      YlRcBarVertexArray first;
      out << "\nvertices " << cut->getVertices(0, first);
      for (int i = 0; i < first.length(); ++i) point(first.getAt(i)->point);
      OdGePoint3d near(0, 0, 0);
      out << "\nnear " << cut->getNearVertex(near);
      point(near);
      ovhost::clearOutput();
      cut->list();
      out << "\nlisted " << win::utf16ToUtf8(ovhost::output());
      out << "\ndefinition " << static_cast<const void*>(static_cast<OdDbStub*>(cut->getDefId()));
      return out.str();
    };
    seen();
    const auto filed = bytes();
    db->startUndoRecord();
    YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite))->setBarDefinitionIdNoNotify(longer);
    if (markErased) EXPECT_EQ(e.definition.openObject(OdDb::kForWrite)->erase(true), eOk);
    const std::string whileRead = seen();
    const auto filedWhileRead = bytes();
    EXPECT_EQ(YlRcBarRowCut::cast(e.rowCut.openObject())->getDefId(), longer);
    YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite))->getDefId();
    EXPECT_EQ(seen(), whileRead);
    EXPECT_EQ(bytes(), filedWhileRead);
    db->undo();
    EXPECT_EQ(bytes(), filed);
  }
}

}  // namespace

namespace {

// What a row cut files and answers (its count of bars seen along the row, what it draws and lists), and a
// twin of it as it stands, not brought up to date.
struct ReadRowCut {
  OdDbDatabase* db;
  RowCutView& view;
  OdDbMemoryFilerPtr filedBy(const OdDbObjectId& id, OdDb::FilerType type) const {
    auto filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(type);
    filer->setDatabase(db);
    filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    id.openObject()->dwgOutFields(filer.get());
    return filer;
  }
  std::vector<OdUInt8> bytes(const OdDbObjectId& id) const { return filedBy(id, OdDb::kFileFiler)->data(); }
  OdDbObjectId twin(const OdDbObjectId& of) const {
    auto filer = filedBy(of, OdDb::kUndoFiler);
    filer->rewind();
    YlRcBarRowCutPtr copy = YlRcBarRowCut::createObject();
    const OdDbObjectId id = view.append(copy.get());
    EXPECT_EQ(copy->dwgInFields(filer.get()), eOk);
    return id;
  }
  static std::string answers(const OdDbObjectId& id) {
    YlRcBarRowCutPtr cut = YlRcBarRowCut::cast(id.openObject());
    std::ostringstream out;
    out.precision(17);
    for (const auto& d : drawOf(cut.get()).points) out << ' ' << d.first << ' ' << d.second.x << ',' << d.second.y;
    char16_t text[Mobrel::kDescTextSize] = {};
    char16_t* into = text;
    out << "\ncount " << cut->getDescString(Mobrel::TextSymbol(2), into) << ' ' << win::utf16ToUtf8(text);
    ovhost::clearOutput();
    cut->list();
    out << "\nlisted " << win::utf16ToUtf8(ovhost::output());
    return out.str();
  }
  static OdDbObjectId kept(const OdDbObjectId& id) { return YlRcBarRowCut::cast(id.openObject())->getFormCutId(); }
};

// An element cut of the element standing square to the row's.
OdDbObjectId standingCut(RowCutView& view, const OdDbObjectId& element) {
  YlRcFormworkCutPtr made = YlRcFormworkCut::createObject();
  made->setFormworkId(element);
  made->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  const OdDbObjectId id = view.append(made.get());
  made.release();
  return id;
}

// A row cut with no element cut of its own, first computed while only read, after its row moved to another
// element cut (one standing square to the first), the cut not told: what it answers (its count of bars seen
// along the row, what it draws and lists) and what it files are what a twin of it made then answers and
// files, it keeps no element cut, and the undo gives its bytes back.
TEST_F(RowCutView, ARowCutOnlyReadTakesItsRowsElementCutAsATwinMadeThen) {
  Element e(*this);
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId standing = standingCut(*this, e.id);
  YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite))->setFormCutId(OdDbObjectId());
  const ReadRowCut read{db, *this};
  const OdDbObjectId unread = read.twin(e.rowCut);
  const std::string atFirst = read.answers(e.rowCut);
  const auto filed = read.bytes(e.rowCut);
  EXPECT_TRUE(read.kept(e.rowCut).isNull());
  db->startUndoRecord();
  YlRcBarRowReference::cast(e.row.openObject(OdDb::kForWrite))->setFormworkCutId(standing);
  const std::string whileRead = read.answers(e.rowCut);
  EXPECT_NE(whileRead, atFirst);  // the standing cut sees the row across
  EXPECT_EQ(whileRead, read.answers(unread));
  EXPECT_EQ(read.bytes(e.rowCut), read.bytes(unread));
  EXPECT_TRUE(read.kept(e.rowCut).isNull());
  db->undo();
  EXPECT_EQ(read.bytes(e.rowCut), filed);
  EXPECT_EQ(read.answers(e.rowCut), atFirst);
}

// A row cut keeping an element cut other than its row's, that element cut then erased: it answers and files
// as a twin of it keeping none, and the undo gives its bytes back.
TEST_F(RowCutView, ARowCutWhoseElementCutIsErasedTakesItsRowsAsATwinKeepingNone) {
  Element e(*this);
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId standing = standingCut(*this, e.id);
  YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite))->setFormCutId(OdDbObjectId());
  const ReadRowCut read{db, *this};
  const OdDbObjectId keepingNone = read.twin(e.rowCut);
  YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite))->setFormCutId(standing);
  const std::string atFirst = read.answers(e.rowCut);
  const auto filed = read.bytes(e.rowCut);
  ASSERT_NE(atFirst, read.answers(keepingNone));  // the standing cut sees the row across
  db->startUndoRecord();
  EXPECT_EQ(standing.openObject(OdDb::kForWrite)->erase(true), eOk);
  EXPECT_EQ(read.answers(e.rowCut), read.answers(keepingNone));
  EXPECT_EQ(read.bytes(e.rowCut), read.bytes(keepingNone));
  db->undo();
  EXPECT_EQ(read.bytes(e.rowCut), filed);
  EXPECT_EQ(read.answers(e.rowCut), atFirst);
}

// A visibility list shorter than the row goes on as its last state says; drawn while only read, the cut
// draws so but leaves the list as filed, which the undo would not give back.
TEST_F(RowCutView, ADrawWhileReadLeavesAShortVisibilityListAsFiled) {
  Element e(*this);
  const OdArray<OdInt32> firstTwo{1, 1, 0};
  YlRcBarRowCut::cast(e.rowCut.openObject(OdDb::kForWrite))->setBarVisibility(&firstTwo);
  auto held = [&] {
    auto filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kUndoFiler);
    filer->setDatabase(drawing.get());
    e.rowCut.openObject()->dwgOutFields(filer.get());
    return filer->data();
  };
  const auto before = held();
  EXPECT_EQ(drawOf(YlRcBarRowCut::cast(e.rowCut.openObject()).get()).points.size(), 4u);
  EXPECT_EQ(held(), before);
  EXPECT_EQ(*YlRcBarRowCut::cast(e.rowCut.openObject())->getBarVisibility(), firstTwo);
}

}  // namespace
