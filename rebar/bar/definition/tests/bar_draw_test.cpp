// Bars drawn by their definition on the kit's recording context: isolines, outlines seen along an axis,
// markers, corner octagons, end circles, the hidden view's meshes with their normals, free-length marks,
// the listing and the 2D visibility of the bar cuts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BarUnits.h"
#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OvHost.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "definition_env.h"
#include "../../../cut/tests/old_cut_record.h"
#include "win/text.h"

namespace {

using Kind = OdGiRecord::Kind;

// The drawing's isoline setting for the length of a scope.
class Isolines {
public:
  explicit Isolines(int value) : m_old(hostDatabase()->getISOLINES()) { hostDatabase()->setISOLINES(value); }
  ~Isolines() { hostDatabase()->setISOLINES(m_old); }

private:
  OdInt16 m_old;
};

struct Drawn {
  Orva::ErrorStatus status = 0;
  int counter = 1;
  std::vector<OdGiRecord> records;
  std::vector<const OdGiRecord*> of(Kind kind, size_t points = 0) const {
    std::vector<const OdGiRecord*> out;
    for (const OdGiRecord& r : records)
      if (r.kind == kind && (points == 0 || r.points.size() == points)) out.push_back(&r);
    return out;
  }
};

// The bar at the origin with the world axes (or the given ones), through a viewport or a world draw.
Drawn drawBar(YlRcBarDefinition* bar, bool viewport, OdGiRegenType regen = kOdGiStandardDisplay,
              int subItem = -1, OdGeVector3d x = OdGeVector3d::kXAxis, OdGeVector3d y = OdGeVector3d::kYAxis,
              OdGeVector3d z = OdGeVector3d::kZAxis) {
  OdGiRecorder recorder;
  recorder.setRegenType(regen);
  Drawn d;
  d.status = viewport ? bar->barDraw(recorder.viewportDraw(), OdGePoint3d::kOrigin, x, y, z, &d.counter, subItem, 1.0)
                      : bar->barDraw(recorder.worldDraw(), OdGePoint3d::kOrigin, x, y, z, &d.counter, subItem, 1.0);
  d.records = recorder.records();
  return d;
}

double unit() { return UnitScaleFactor(true); }

// A bar of diameter 0.02 whose closing is settled as solving leaves it for drawing.
YlRcBarDefinitionPtr settledBar(std::initializer_list<V> points, int32_t closeStatus = -2) {
  YlRcBarDefinitionPtr bar = makeBar(points, 0.02, 0.01, closeStatus);
  bar->setTempClose(bar->getVertNr());
  return bar;
}

// A leg down Y to the origin, a quarter arc turning to +X, and a leg along X.
const double kS = std::sqrt(0.5);
const std::initializer_list<V> kLegArcLeg = {{0, 2, 0}, {0, 0, 0, true}, {1 - kS, -kS, 0}, {1, -1, 0}, {3, -1, 0}};

TEST(BarDraw, IsolinesOfTheDrawingGiveTheLinesOfAStraightBar) {
  struct Case {
    int isolines, lines, circles;
  };
  // No isolines: the only segment just takes its marker; the last vertex keeps its end circle.
  for (Case c : {Case{0, 0, 1}, Case{1, 4, 2}, Case{3, 4, 2}, Case{4, 4, 2}, Case{6, 8, 2}}) {
    SCOPED_TRACE(c.isolines);
    Isolines setting(c.isolines);
    YlRcBarDefinitionPtr bar = settledBar({{0, 0, 0}, {1, 0, 0}});
    const Drawn d = drawBar(bar.get(), false);
    EXPECT_EQ(d.status, 0);
    EXPECT_EQ(bar->getNrIsolines(), c.lines);
    EXPECT_EQ(d.of(Kind::kPolyline, 2).size(), static_cast<size_t>(c.lines));
    EXPECT_TRUE(d.of(Kind::kPolyline, 9).empty());  // no corner on a straight bar
    ASSERT_EQ(d.of(Kind::kCircle).size(), static_cast<size_t>(c.circles));
    EXPECT_NEAR(d.of(Kind::kCircle)[0]->radius, 0.01 * unit(), 1e-9);
    EXPECT_EQ(d.counter, 2);
    for (const OdGiRecord* line : d.of(Kind::kPolyline, 2)) {
      EXPECT_EQ(line->traits.selectionMarker, 1);
      // Every isoline runs along the tube's surface, the radius off the axis.
      EXPECT_NEAR(std::hypot(line->points[0].y, line->points[0].z), 0.01 * unit(), 1e-9);
      EXPECT_NEAR(line->points[1].x - line->points[0].x, unit(), 1e-9);
    }
  }
}

TEST(BarDraw, SeenAlongAnAxisTwoIsolinesGiveTheOutline) {
  Isolines setting(8);
  // The recorder's camera looks down Z: a bar along Z, and one along X whose ring may put isoline 0
  // right behind isoline 4.
  for (bool alongZ : {true, false}) {
    SCOPED_TRACE(alongZ);
    YlRcBarDefinitionPtr bar = settledBar({{0, 0, 0}, alongZ ? V{0, 0, 1} : V{1, 0, 0}});
    const Drawn d = drawBar(bar.get(), true);
    const auto lines = d.of(Kind::kPolyline, 2);
    ASSERT_EQ(lines.size(), 2u);
    const OdGePoint3dArray& ring = *bar->vertices->getAt(0)->sectionPoints;
    const OdGeVector3d across = ring[0] - ring[4];
    const bool hidden = across.isParallelTo(OdGeVector3d::kZAxis);
    for (int j = 0; j < 2; ++j) {
      const int k = (hidden ? 2 : 0) + 4 * j;
      EXPECT_TRUE(lines[j]->points[0].isEqualTo(ring[k] * unit(), OdGeTol(1e-9))) << k;
    }
    // Drawn without a camera, the same bar shows all its isolines.
    EXPECT_EQ(drawBar(bar.get(), false).of(Kind::kPolyline, 2).size(), 8u);
  }
}

TEST(BarDraw, ArcTakesOneMarkerAndTheCornersGetOctagons) {
  Isolines setting(4);
  YlRcBarDefinitionPtr bar = settledBar(kLegArcLeg);
  const Drawn d = drawBar(bar.get(), false);
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.counter, 4);
  const auto arcs = d.of(Kind::kCircularArc);
  const auto lines = d.of(Kind::kPolyline, 2);
  ASSERT_EQ(arcs.size(), 4u);
  ASSERT_EQ(lines.size(), 8u);
  for (const OdGiRecord* a : arcs) EXPECT_EQ(a->traits.selectionMarker, 2);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(lines[k]->traits.selectionMarker, k < 4 ? 1 : 3);
  // Circles at both open ends and in the arc's middle; octagons where the legs meet the arc.
  EXPECT_EQ(d.of(Kind::kCircle).size(), 3u);
  const auto octagons = d.of(Kind::kPolyline, 9);
  ASSERT_EQ(octagons.size(), 2u);
  // The arc ends tangent to the second leg: that octagon is the bar's own section round the corner.
  const std::vector<OdGePoint3d>& p = octagons[1]->points;
  const OdGePoint3d corner(unit(), -unit(), 0);
  EXPECT_TRUE(p.front().isEqualTo(p.back()));
  for (int k : {0, 2, 4, 6}) EXPECT_NEAR(p[k].distanceTo(corner), 0.01 * unit(), 1e-6) << k;
  for (int k : {1, 3, 5, 7}) EXPECT_NEAR(p[k].distanceTo(corner), 0.01 * unit(), 1e-6) << k;
  for (const OdGePoint3d& q : p) EXPECT_NEAR(q.x, corner.x, 1e-9);
}

// The corner octagons are worked out once and kept for the next draws; a bar changed in place, even
// without an open for write (a solve while drawing), draws the octagons of what it has become: exactly
// those of the same bar made anew.
TEST(BarDraw, KeptCornerOctagonsFollowABarChangedInPlace) {
  Isolines setting(4);
  struct Case {
    const char* change;
    std::function<void(YlRcBarDefinition*)> apply;
    double diameter;
  };
  const std::initializer_list<V> leg = {{0, 2, 0}, {0, 0, 0}, {3, 0, 0}}, turned = {{0, 2, 0}, {0, 0, 0}, {3, 1, 0}};
  for (const Case& c :
       {Case{"a leg turned", [](YlRcBarDefinition* b) { b->vertices->getAt(2)->point.set(3, 1, 0); }, 0.02},
        Case{"a thicker bar", [](YlRcBarDefinition* b) { b->barDiameter = 0.03; }, 0.03}}) {
    SCOPED_TRACE(c.change);
    YlRcBarDefinitionPtr bar = settledBar(leg);
    const Drawn before = drawBar(bar.get(), true);
    const auto first = before.of(Kind::kPolyline, 9);
    ASSERT_EQ(first.size(), 1u);
    c.apply(bar.get());
    bar->solveBar(true, false);
    YlRcBarDefinitionPtr fresh = makeBar(c.diameter == 0.02 ? turned : leg, c.diameter, 0.01, -2);
    fresh->setTempClose(fresh->getVertNr());
    const Drawn changed = drawBar(bar.get(), true), made = drawBar(fresh.get(), true);
    const auto octagon = changed.of(Kind::kPolyline, 9), expected = made.of(Kind::kPolyline, 9);
    ASSERT_EQ(octagon.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_NE(octagon[0]->points, first[0]->points);
    EXPECT_EQ(octagon[0]->points, expected[0]->points);
  }
}

TEST(BarDraw, ClosingDecidesEndCirclesAndTheLastCorner) {
  Isolines setting(4);
  struct Case {
    int closeStatus, tempCloseStatus;
    size_t circles, octagons;
  };
  // Undecided closing: no end circles. Closed: the last vertex gets its corner instead.
  // A closed bar repeats its first vertex; its closing corner is drawn at the last.
  for (Case c : {Case{-2, -2, 2, 3}, Case{-2, -1, 0, 3}, Case{0, 0, 0, 4}}) {
    SCOPED_TRACE(c.tempCloseStatus);
    YlRcBarDefinitionPtr bar = settledBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0.0, 0}}, c.closeStatus);
    bar->tempCloseStatus = c.tempCloseStatus;
    const Drawn d = drawBar(bar.get(), false);
    EXPECT_EQ(d.of(Kind::kCircle).size(), c.circles);
    EXPECT_EQ(d.of(Kind::kPolyline, 9).size(), c.octagons);
  }
}

TEST(BarDraw, HiddenViewMeshesEachSegmentAndCapsBothEnds) {
  Isolines setting(4);
  double arcSides[2] = {0.0, 0.0};
  for (OdGiRegenType regen : {kOdGiHideOrShadeCommand, kOdGiRenderCommand}) {
    for (bool mirror : {false, true}) {
      SCOPED_TRACE(std::to_string(regen) + (mirror ? " mirrored" : ""));
      YlRcBarDefinitionPtr bar = settledBar({{0, 2, 0}, {0, 0, 0, true}, {1 - kS, -kS, 0}, {1, -1, 0}});
      const Drawn d = drawBar(bar.get(), true, regen, -1, mirror ? -OdGeVector3d::kXAxis : OdGeVector3d::kXAxis);
      ASSERT_EQ(d.status, 0);
      EXPECT_EQ(bar->getNrIsolines(), 8);
      EXPECT_EQ(d.counter, 3);
      const auto meshes = d.of(Kind::kMesh);
      ASSERT_EQ(meshes.size(), 2u);
      EXPECT_EQ(meshes[0]->rows, 2);
      EXPECT_EQ(meshes[0]->columns, 9);
      EXPECT_EQ(meshes[0]->traits.selectionMarker, 1);
      EXPECT_EQ(meshes[1]->rows, 9);
      EXPECT_EQ(meshes[1]->columns, 16);
      EXPECT_EQ(meshes[1]->traits.selectionMarker, 2);
      const auto caps = d.of(Kind::kPolygon, 8);
      ASSERT_EQ(caps.size(), 2u);
      EXPECT_EQ(caps[1]->traits.selectionMarker, 2);
      EXPECT_TRUE(d.of(Kind::kPolyline).empty());
      if (regen != kOdGiRenderCommand) {
        for (const OdGiRecord* m : meshes) EXPECT_TRUE(m->vertexNormals.empty());
        continue;
      }
      // The straight leg runs along Y: its normals stand on the axis, all to the same side of the skin.
      const OdGiRecord& leg = *meshes[0];
      ASSERT_EQ(leg.vertexNormals.size(), 18u);
      ASSERT_EQ(meshes[1]->vertexNormals.size(), 144u);
      double side = 0.0;
      for (int c = 0; c < 9; ++c) {
        const OdGeVector3d n = leg.vertexNormals[c];
        EXPECT_TRUE(n.isEqualTo(leg.vertexNormals[9 + c]));
        const OdGeVector3d radial = leg.points[c] - OdGePoint3d(0, leg.points[c].y, 0);
        EXPECT_TRUE(n.isParallelTo(radial, OdGeTol(1e-6))) << c;
        const double dot = n.normal().dotProduct(radial.normal());
        if (c == 0) side = dot;
        EXPECT_NEAR(dot, side, 1e-6);
      }
      EXPECT_NEAR(std::fabs(side), 1.0, 1e-6);
      // The arc's normals point from the bent axis (the quarter circle about (1, 0)), all to one side.
      const OdGePoint3d centre(mirror ? -unit() : unit(), 0, 0);
      double arcSide = 0.0;
      for (int idx = 0; idx < 144; ++idx) {
        const OdGePoint3d P = meshes[1]->points[idx];
        const OdGePoint3d onAxis = centre + OdGeVector3d(P.x - centre.x, P.y - centre.y, 0).normal() * unit();
        const double dot = meshes[1]->vertexNormals[idx].normal().dotProduct((P - onAxis).normal());
        if (idx == 0) arcSide = dot > 0 ? 1.0 : -1.0;
        EXPECT_GT(dot * arcSide, 0.99) << idx;
      }
      arcSides[mirror] = arcSide;
      // Each arc normal stands on the tube's surface too: at right angles to the row it lies in.
      const OdGiRecord& arc = *meshes[1];
      for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 15; ++c) {
          const OdGeVector3d along = arc.points[r * 16 + c + 1] - arc.points[r * 16 + c];
          EXPECT_NEAR(arc.vertexNormals[r * 16 + c].normal().dotProduct(along.normal()), 0.0, 1e-6);
        }
    }
  }
  // Mirroring the placement leaves the arc's normals on the same side of its skin.
  EXPECT_EQ(arcSides[0], arcSides[1]);
}

TEST(BarDraw, FreeLengthMarkDrawsOnlyTheNamedSubItem) {
  Isolines setting(4);
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.02, 0.01, -2);
  auto* record = new YlRcDistVector(bar->vertices);
  record->vectors[1] = OdGeVector3d(1, 0, 0);  // the sub-item's bar is twice as long
  bar->appendDistVec(record);
  bar->setBarFreeLengthItem(true);
  struct Case {
    int subItem;
    Orva::ErrorStatus status;
    size_t lines;
  };
  for (Case c : {Case{-1, 353, 0}, Case{0, 0, 4}, Case{1, 353, 0}}) {
    SCOPED_TRACE(c.subItem);
    const Drawn d = drawBar(bar.get(), false, kOdGiStandardDisplay, c.subItem);
    EXPECT_EQ(d.status, c.status);
    const auto lines = d.of(Kind::kPolyline, 2);
    ASSERT_EQ(lines.size(), c.lines);
    for (const OdGiRecord* l : lines) EXPECT_NEAR(l->points[1].x - l->points[0].x, 2 * unit(), 1e-9);
  }
  // The stored mark keeps its own geometry and flags.
  EXPECT_TRUE(bar->barFreeLengthItem);
  EXPECT_TRUE(bar->vertices->getAt(1)->point.isEqualTo(OdGePoint3d(1, 0, 0)));
  YlRcBarDefinitionPtr empty(new YlRcBarDefinition, kOdRxObjAttach);
  EXPECT_EQ(drawBar(empty.get(), false).status, 353);
}

TEST(BarDraw, ListingPrintsTheMarkInItsFormat) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.012, 0.01, -2);
  for (bool free : {false, true}) {
    SCOPED_TRACE(free);
    bar->setFreeLengthItem(free);
    ovhost::clearOutput();
    bar->listBar();
    char numbers[64];
    // In the drawing's millimetres, as the mark is stored in metres; a free-length mark with nothing placed
    // lists its -1 as it is.
    const double length = bar->getLength(true, true, false, 0);
    if (free) EXPECT_EQ(length, -1.0);
    std::snprintf(numbers, sizeof numbers, "%.4f     Length : %.4f\n", 12.0, free ? -1.0 : 1000 * length);
    const std::string expected = "\n----------------------------- YlRcBarDefinition -----------------------------"
                                 "\n\t\thandle - " + win::utf16ToUtf8(bar->getDbHandle().ascii().c_str()) +
                                 "\n               Item : 1" + (free ? ".X" : "") + "     Type : " +
                                 (free ? "Slant Bar - Variable Length" : "Slant Bar") +
                                 "     Name : 21;x\n               Diameter : " + numbers;
    EXPECT_EQ(win::utf16ToUtf8(ovhost::output()), expected);
  }
}

TEST(BarDraw, TwoDimensionalVisibilityChangesOnlyOnAChange) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.012, 0.01, -2);
  EXPECT_EQ(bar->get2DVisibility(), OdDb::kVisible);
  bar->set2DVisibility(OdDb::kVisible);
  EXPECT_EQ(bar->get2DVisibility(), OdDb::kVisible);
  bar->set2DVisibility(OdDb::kInvisible);
  EXPECT_EQ(bar->get2DVisibility(), OdDb::kInvisible);
  bar->appendFormworkCut(OdDbObjectId());
  bar->set2DVisibility(OdDb::kVisible);
  EXPECT_EQ(bar->get2DVisibility(), OdDb::kVisible);
}

// Exposes the walk over the cut views, which the formworks of the mark's formwork cuts feed.
class VisibilityProbe : public YlRcBarDefinition {
public:
  using YlRcBarDefinition::setBarCutsVisibility;
};

// A cut-plug-in entity in model space whose own fields are read from a record written after its
// entity header.
template <class T>
OdDbObjectId appendFromRecord(OdDbDatabase* db, const std::function<void(OdDbDwgFiler*)>& fields,
                              bool withVersion = true) {
  OdSmartPtr<T> entity = T::createObject();
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  entity->YlRcEntity::dwgOutFields(filer.get());
  if (withVersion) filer->wrInt16(1);
  fields(filer.get());
  filer->seek(0, OdDb::kSeekFromStart);
  EXPECT_EQ(entity->dwgInFields(filer.get()), eOk);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity.get());
}

TEST(BarDraw, VisibilityReachesOnlyTheMarksOwnBarCuts) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.012, 0.01, -2);
  const OdDbObjectId barId = db->addOdDbObject(bar.get());
  const OdDbObjectId otherId = db->addOdDbObject(makeBar({{0, 0, 0}, {2, 0, 0}}, 0.012, 0.01, -2).get());
  auto cutOf = [&](OdDbObjectId defId) {
    return appendFromRecord<YlRcBarCut>(
        db, [&](OdDbDwgFiler* f) { WriteOldestBarCutRecord(f, defId, OdDbObjectId()); }, false);
  };
  const OdDbObjectId own = cutOf(barId), foreign = cutOf(otherId);
  OdDbObjectId view;
  {
    OdSmartPtr<YlRcCutView> made = YlRcCutView::createObject();
    for (OdDbObjectId id : {own, foreign, barId}) made->appendBarCutId(id);  // the definition is no bar cut
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    view = space->appendOdDbEntity(made.get());
  }
  auto visibility = [](OdDbObjectId id) {
    return OdDbEntity::cast(id.safeOpenObject().get())->visibility();
  };
  for (OdDb::Visibility v : {OdDb::kInvisible, OdDb::kVisible}) {
    SCOPED_TRACE(v);
    static_cast<VisibilityProbe*>(bar.get())->setBarCutsVisibility({view, OdDbObjectId(), own}, v);
    EXPECT_EQ(visibility(own), v);
    EXPECT_EQ(visibility(foreign), OdDb::kVisible);
  }
  {
    OdSmartPtr<YlRcCutView> opened = YlRcCutView::cast(view.safeOpenObject().get());
    OdArray<OdDbObjectId> ids;
    opened->getBarCutsId(ids);
    EXPECT_EQ(ids.size(), 3u);
    OdSmartPtr<YlRcBarCut> cut = YlRcBarCut::cast(own.safeOpenObject().get());
    EXPECT_EQ(cut->getDefId(), barId);
    EXPECT_TRUE(cut->getRefId().isNull());
  }
  // A record cut short is refused.
  OdSmartPtr<YlRcCutView> damaged = YlRcCutView::createObject();
  OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
  damaged->YlRcEntity::dwgOutFields(filer.get());
  filer->wrInt32(31);
  filer->wrInt32(6);
  filer->seek(0, OdDb::kSeekFromStart);
  EXPECT_NE(damaged->dwgInFields(filer.get()), eOk);
}

}  // namespace
