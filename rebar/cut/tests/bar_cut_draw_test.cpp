// How a bar cut draws itself from the geometry it holds in the view: the replacement arcs of bends seen
// obliquely, the runs of the projected bar, the projection and scheme lines and the marks at the extreme
// points, as the primitives the kit's recorder holds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "DbPolyline.h"
#include "GiRecorder.h"
#include "RxDynamicLinker.h"
#include "YlRcCutView.h"
#include "YlRcDraw.h"
#include "cut_probe.h"
#include "cut_scene.h"
#include "definition_env.h"

namespace {

const OdGeTol kTol(1e-6);

// A vertex of the cut in the view: its point, inside mark, bulge and arc-start mark.
struct Vx {
  double x, y;
  bool in = true;
  double bulge = 0.0;
  bool arc = false;
};

// A cut holding the geometry as its drawing's preparation leaves it: looking along Z at the XY plane.
CutProbePtr drawnCut(const std::vector<Vx>& points, double diameter, Mobrel::TzDrawCutType type,
                     Mobrel::TzDrawCutDiameter marks, bool perpendicular) {
  CutProbePtr cut = newProbe();
  cut->cutPlane.set(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  cut->depthPlane.set(OdGePoint3d(0, 0, -10), OdGeVector3d::kZAxis);
  cut->projectDir = OdGeVector3d::kZAxis;
  cut->vertices->clear();
  for (const Vx& p : points) {
    auto* v = new YlRcBarVertex(OdGePoint3d(p.x, p.y, 0), OdGeVector3d(), 0.0, p.arc, p.in);
    v->axisPoint = v->point;
    v->fillet = p.bulge;
    cut->vertices->append(v);
  }
  cut->drawDiameter = diameter;
  cut->drawCutType = type;
  cut->drawCutDiameter = marks;
  cut->perpendicular = perpendicular;
  return cut;
}

struct Drawn {
  OdGiRecorder recorder;
  std::vector<const OdGiRecord*> of(OdGiRecord::Kind kind) const {
    std::vector<const OdGiRecord*> found;
    for (const OdGiRecord& r : recorder.records())
      if (r.kind == kind) found.push_back(&r);
    return found;
  }
};

// The cut drawn into a viewport of the recorder.
void drawInto(CutProbe* cut, Drawn& drawn, void (*step)(CutProbe*, YlRcDraw*) = nullptr) {
  YlRcDraw draw(drawn.recorder.viewportDraw());
  if (step)
    step(cut, &draw);
  else
    cut->makeDraw(&draw, 1);
}

bool near(const OdGePoint3d& p, double x, double y) { return p.isEqualTo(OdGePoint3d(x, y, 0), kTol); }

// A straight piece from x0 to x1 along X whose ends are no free ends: end segments of 0.005.
std::vector<Vx> stubbed(double x0, double x1) { return {{x0, 0}, {x0 + 0.005, 0}, {x1 - 0.005, 0}, {x1, 0}}; }

class CutDraw : public ::testing::Test {
protected:
  void SetUp() override {
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);
    spatialBarFlag = false;
  }
  OdDbObjectId append(OdDbEntity* entity) {
    OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(entity);
  }
  ScratchDrawing drawing;
};

// ---- the plain functions

TEST_F(CutDraw, ReplacementArcsOfBendsSeenObliquely) {
  const double quarter = std::tan(3.14159265358979323846 / 8.0);
  struct Case {
    const char* what;
    OdGePoint3d B, S, E, F;
    double bulge;
    int result, shape;
    OdGePoint3d S1, E1, extra;
    double bulgeOut;
  };
  const Case cases[] = {
      // Legs of equal length to their corner (10, 0): the quarter circle about (0, 10).
      {"equal legs", {-100, 0, 0}, {0, 0, 0}, {10, 10, 0}, {10, 100, 0}, 0.3, 1, 0, {0, 0, 0}, {10, 10, 0}, {}, quarter},
      // The start leg 5 longer: a straight piece to (0, 0), then the same arc.
      {"longer start", {-100, 0, 0}, {-5, 0, 0}, {10, 10, 0}, {10, 100, 0}, 0.3, 1, 1, {-5, 0, 0}, {10, 10, 0},
       {0, 0, 0}, quarter},
      {"longer end", {-100, 0, 0}, {0, 0, 0}, {10, 15, 0}, {10, 100, 0}, 0.3, 1, 2, {0, 0, 0}, {10, 15, 0},
       {10, 10, 0}, quarter},
      // A half turn going up: redrawn as the half circle of its width through its middle (10, 5).
      {"half turn", {0, -100, 0}, {0, 0, 0}, {20, 0, 0}, {20, -100, 0}, -0.5, 1, 3, {0, -5, 0}, {20, -5, 0}, {}, -1.0},
      // Seen bulging back against the legs: its middle two units further back.
      {"half turn backwards", {0, -100, 0}, {0, 0, 0}, {20, 0, 0}, {20, -100, 0}, 0.5, 1, 3, {0, 7, 0}, {20, 7, 0},
       {}, 1.0},
      // Legs that do not meet.
      {"skew legs", {-100, 0, 0}, {0, 0, 0}, {10, 10, 5}, {10, 100, 5}, 0.3, 0, 0, {0, 0, 0}, {10, 10, 5}, {}, 0.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGePoint3d S = c.S, E = c.E, extra;
    double bulge = c.bulge;
    int shape = -1;
    EXPECT_EQ(ProjectedBendArc(c.B, S, E, c.F, bulge, shape, extra), c.result);
    EXPECT_EQ(shape, c.shape);
    EXPECT_TRUE(S.isEqualTo(c.S1, kTol)) << S.x << "," << S.y;
    EXPECT_TRUE(E.isEqualTo(c.E1, kTol)) << E.x << "," << E.y;
    if (c.shape == 1 || c.shape == 2) EXPECT_TRUE(extra.isEqualTo(c.extra, kTol)) << extra.x << "," << extra.y;
    EXPECT_NEAR(bulge, c.bulgeOut, 1e-9);
  }
}

TEST_F(CutDraw, PointRunsAndInverses) {
  OdDbPolylinePtr p = OdDbPolyline::createObject();
  for (const OdGePoint2d& v : {OdGePoint2d(0, 0), OdGePoint2d(0, 0), OdGePoint2d(0, 0), OdGePoint2d(5, 0)})
    p->addVertexAt(p->numVerts(), v);
  struct Case {
    int first, count;
    bool run;
  } cases[] = {{0, 0, true}, {0, -1, true}, {0, 2, true}, {1, 1, true}, {0, 3, false}, {2, 1, false}, {3, 1, false},
               {9, 0, true}, {9, 1, false}};
  for (const Case& c : cases) EXPECT_EQ(IsPointRun(p.get(), c.first, c.count), c.run) << c.first << " " << c.count;

  const OdGeMatrix3d flat = OdGeMatrix3d::scaling(OdGeScale3d(1, 1, 0));
  EXPECT_EQ(InverseOrCopy(flat, OdGeTol(1e-10)), flat);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(OdGeVector3d(1, 2, 3));
  EXPECT_EQ(InverseOrCopy(move, OdGeTol(1e-10)), move.inverse());
}

// ---- the projected bar

TEST_F(CutDraw, WhatStopsTheDrawing) {
  const std::vector<Vx> bar = {{0, 0}, {100, 0}};
  struct Case {
    const char* what;
    void (*change)(CutProbe*);
    size_t polylines;
  };
  const Case cases[] = {
      {"drawn", [](CutProbe*) {}, 1},
      {"invisible", [](CutProbe* c) { c->drawingVisibility = false; }, 0},
      {"projected along the cut plane", [](CutProbe* c) { c->projectDir = OdGeVector3d::kXAxis; }, 0},
      {"no vertices", [](CutProbe* c) { c->vertices->clear(); }, 0},
      // An oblique bar without its view: the view's restriction does not hold.
      {"oblique, no view", [](CutProbe* c) { c->oblique = true; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = drawnCut(bar, 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
    cut->drawnPoints.append(OdGePoint3d(7, 7, 7));  // from an earlier drawing
    cut->drawnKinds.append(0);
    c.change(cut.get());
    Drawn drawn;
    drawInto(cut.get(), drawn);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), c.polylines);
    EXPECT_EQ(cut->drawnPoints.length(), c.polylines * 2);
    EXPECT_EQ(cut->drawnKinds.length(), cut->drawnPoints.length());
  }
}

// A view that draws only the bars perpendicular or parallel to it (its filed flag set) hides an oblique
// bar.
TEST_F(CutDraw, AViewOfSquareBarsHidesAnObliqueOne) {
  YlRcCutViewPtr view = YlRcCutView::createObject();
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  view->dwgOutFields(out.get());
  // The same record with the flag that follows the view's version, its project style and its names.
  OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
  out->seek(0, OdDb::kSeekFromStart);
  int marker = 0, bools = 0;
  while (!out->atEnd()) {
    switch (out->nextFieldType()) {
      case OdDbMemoryFiler::kInt32: {
        const OdInt32 v = out->rdInt32();
        marker = v == 31 ? 1 : (marker == 1 && v == 6 ? 2 : 0);
        in->wrInt32(v);
        break;
      }
      case OdDbMemoryFiler::kBool: {
        const bool b = out->rdBool();
        in->wrBool(marker == 2 && ++bools == 2 ? true : b);
        break;
      }
      case OdDbMemoryFiler::kInt8: in->wrInt8(out->rdInt8()); break;
      case OdDbMemoryFiler::kInt16: in->wrInt16(out->rdInt16()); break;
      case OdDbMemoryFiler::kInt64: in->wrInt64(out->rdInt64()); break;
      case OdDbMemoryFiler::kHandle: in->wrDbHandle(out->rdDbHandle()); break;
      case OdDbMemoryFiler::kSoftOwnershipId: in->wrSoftOwnershipId(out->rdSoftOwnershipId()); break;
      case OdDbMemoryFiler::kHardOwnershipId: in->wrHardOwnershipId(out->rdHardOwnershipId()); break;
      case OdDbMemoryFiler::kPoint2d: in->wrPoint2d(out->rdPoint2d()); break;
      case OdDbMemoryFiler::kVector2d: in->wrVector2d(out->rdVector2d()); break;
      case OdDbMemoryFiler::kScale3d: in->wrScale3d(out->rdScale3d()); break;
      case OdDbMemoryFiler::kDouble: in->wrDouble(out->rdDouble()); break;
      case OdDbMemoryFiler::kString: in->wrString(out->rdString()); break;
      case OdDbMemoryFiler::kPoint3d: in->wrPoint3d(out->rdPoint3d()); break;
      case OdDbMemoryFiler::kVector3d: in->wrVector3d(out->rdVector3d()); break;
      case OdDbMemoryFiler::kSoftPointerId: in->wrSoftPointerId(out->rdSoftPointerId()); break;
      case OdDbMemoryFiler::kHardPointerId: in->wrHardPointerId(out->rdHardPointerId()); break;
      default: FAIL() << "a field of kind " << out->nextFieldType();
    }
  }
  in->seek(0, OdDb::kSeekFromStart);
  ASSERT_EQ(view->dwgInFields(in.get()), eOk);
  ASSERT_TRUE(view->getBarDrawPerPar());
  const OdDbObjectId viewId = append(view.get());
  view.release();
  for (bool oblique : {false, true}) {
    CutProbePtr cut = drawnCut({{0, 0}, {100, 0}}, 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
    cut->cutViewId = viewId;
    cut->oblique = oblique;
    Drawn drawn;
    drawInto(cut.get(), drawn);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), oblique ? 0u : 1u);
  }
}

TEST_F(CutDraw, DrawingTypeZeroDrawsTheCutPointsOnly) {
  for (bool perpendicular : {false, true})
    for (bool withPoints : {false, true}) {
      SCOPED_TRACE(::testing::Message() << perpendicular << withPoints);
      CutProbePtr cut = drawnCut({{0, 0}, {100, 0}}, 10, Mobrel::kDrawCutPoints, Mobrel::kDrawCutDiameterOpen,
                                 perpendicular);
      if (withPoints) cut->cutPoints = {OdGePoint3d(10, 0, 0), OdGePoint3d(20, 0, 0), OdGePoint3d(30, 0, 0)};
      Drawn drawn;
      drawInto(cut.get(), drawn);
      // One mark per cut point; without them the projected bar, or nothing for a bar seen across.
      EXPECT_EQ(drawn.of(OdGiRecord::kCircle).size(), withPoints ? 3u : 0u);
      EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), !withPoints && !perpendicular ? 1u : 0u);
    }
}

// The runs of the vertices inside the depth, each as its own polyline up to the vertex that closes it;
// a bar that leaves the slab and comes back, ending outside, keeps its two runs apart.
TEST_F(CutDraw, RunsOfTheProjectedBar) {
  CutProbePtr cut = drawnCut({{0, 0}, {10, 0}, {20, 0, false}, {30, 0, false}, {40, 0}, {50, 0}, {60, 0, false}}, 2,
                             Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
  Drawn drawn;
  drawInto(cut.get(), drawn);
  const auto lines = drawn.of(OdGiRecord::kPolyline);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]->points.size(), 3u);
  EXPECT_TRUE(near(lines[0]->points.front(), 0, 0) && near(lines[0]->points.back(), 20, 0));
  EXPECT_EQ(lines[1]->points.size(), 3u);
  EXPECT_TRUE(near(lines[1]->points.front(), 40, 0) && near(lines[1]->points.back(), 60, 0));
  // The straight pieces for the row cut's snaps: start and end of each.
  EXPECT_EQ(cut->drawnKinds, OdArray<OdInt32>({0, 1, 0, 1, 0, 1, 0, 1}));
  EXPECT_TRUE(near(cut->drawnPoints[4], 40, 0));
}

// A bar leaving the slab is drawn up to where it leaves it, not to its next vertex beyond: computed bars
// in a plan (slab z -100..0) tilted about X, so that a point drawn at y lies at z = y tan(angle) - 50 and
// the slab ends at y = 50 / tan|angle|; rising through the cut plane or falling through the depth plane,
// straight, bent, or with an arc split where it leaves.
TEST_F(CutDraw, ARunEndsWhereTheBarLeavesTheSlab) {
  constexpr double kPi = 3.14159265358979323846;
  struct Case {
    const char* what;
    std::initializer_list<V> points;
    double degrees;
  } cases[] = {
      {"straight, through the cut plane", {{0, 0, 0}, {0, 1, 0}}, 20},
      {"straight, through the depth plane", {{0, 0, 0}, {0, 1, 0}}, -20},
      {"bent", {{0, 0, 0}, {0, 0.1, 0}, {0.3, 0.6, 0}}, 20},
      {"an arc", {{0, 0, 0, true}, {0.2, 0.3, 0}, {0, 0.6, 0}}, 20},
      {"an arc, through the depth plane", {{0, 0, 0, true}, {0.2, 0.3, 0}, {0, 0.6, 0}}, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutScene scene(drawing.get());
    const double angle = c.degrees * kPi / 180.0;
    const OdGeMatrix3d placement =
        OdGeMatrix3d::translation(OdGeVector3d(0, 0, -50)) * OdGeMatrix3d::rotation(angle, OdGeVector3d::kXAxis);
    CutProbePtr cut = scene.cutOf(makeBar(c.points), placement, SceneView::kPlan,
                                  DrawChoice{Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false},
                                  OdGePoint3d());
    OdGiRecorder recorder;
    recorder.draw(cut.get());
    const double edge = 50.0 / std::tan(std::fabs(angle));
    double farthest = -1.0;
    for (const OdGiRecord& r : recorder.records()) {
      for (const OdGePoint3d& p : r.points) farthest = std::max(farthest, p.y);
      if (r.kind != OdGiRecord::kCircularArc) continue;
      // Both ends of an arc, and its points between them sampled.
      for (int i = 0; i <= 16; ++i) {
        OdGeVector3d v = r.startVector.normal() * r.radius;
        v.rotateBy(r.sweepAngle * i / 16.0, r.normal);
        farthest = std::max(farthest, (r.center + v).y);
      }
    }
    EXPECT_NEAR(farthest, edge, 1e-6) << describeRecords(recorder);
  }
}

// A bend seen obliquely next to another arc keeps its bulge and is counted once: the runs after it
// start where they should.
TEST_F(CutDraw, AnObliqueBendNextToAnotherArc) {
  CutProbePtr cut = drawnCut({{0, 0}, {10, 0, true, 0.3}, {20, 5, true, 0.2}, {30, 5}, {40, 5, false}, {50, 5, false},
                              {60, 5}, {70, 5}},
                             2, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
  // The bar's plane tilted against the cut plane.
  cut->barMatTransForm = OdGeMatrix3d::rotation(0.5, OdGeVector3d::kXAxis);
  Drawn drawn;
  drawInto(cut.get(), drawn);
  EXPECT_EQ(drawn.of(OdGiRecord::kCircularArc).size(), 2u);
  const auto lines = drawn.of(OdGiRecord::kPolyline);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(near(lines.back()->points.front(), 60, 5)) << lines.back()->points.front().x;
  EXPECT_TRUE(near(lines.back()->points.back(), 70, 5));
  for (const OdGiRecord* line : lines)
    for (const OdGePoint3d& p : line->points) EXPECT_FALSE(near(p, 50, 5)) << "a segment across the gap";
}

TEST_F(CutDraw, PointRunsBecomeDotsAndTrueWidthOutlines) {
  // Two coincident vertices: a filled dot of the drawn diameter.
  CutProbePtr dot = drawnCut({{5, 5}, {5, 5}, {9, 9, false}, {20, 20, false}}, 4, Mobrel::kDrawCutProjection,
                             Mobrel::kDrawCutDiameterOpen, false);
  spatialBarFlag = true;  // no closing vertex: the run is the two coincident ones
  Drawn dotted;
  drawInto(dot.get(), dotted);
  spatialBarFlag = false;
  ASSERT_EQ(dotted.of(OdGiRecord::kPolygon).size(), 1u);
  EXPECT_EQ(dotted.of(OdGiRecord::kPolygon)[0]->traits.fillType, kOdGiFillAlways);
  // A run of a single vertex ahead of another run, with true width: its dot, not the whole polyline.
  CutProbePtr first = drawnCut({{5, 5}, {9, 9, false}, {20, 0}, {30, 0}}, 4, Mobrel::kDrawCutProjection,
                               Mobrel::kDrawCutDiameterFilled, false);
  first->trueWidth = true;
  spatialBarFlag = true;
  Drawn ahead;
  drawInto(first.get(), ahead);
  spatialBarFlag = false;
  EXPECT_EQ(ahead.of(OdGiRecord::kPolygon).size(), 1u);
  ASSERT_EQ(ahead.of(OdGiRecord::kPolyline).size(), 1u);
  EXPECT_TRUE(near(ahead.of(OdGiRecord::kPolyline)[0]->points[0], 20, 0));

  // True width, open marks: both offsets at half the drawn diameter and the two end caps.
  CutProbePtr wide = drawnCut({{0, 0}, {100, 0}}, 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
  wide->trueWidth = true;
  Drawn outlined;
  drawInto(wide.get(), outlined);
  const auto lines = outlined.of(OdGiRecord::kPolyline);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(std::fabs(lines[0]->points[0].y), 5.0, 1e-9);
  EXPECT_NEAR(lines[1]->points[0].y, -lines[0]->points[0].y, 1e-9);
  EXPECT_NEAR(lines[2]->points[0].distanceTo(lines[2]->points[1]), 10.0, 1e-9);  // a cap across the bar

  // An arc tighter than the offset: the kit cannot offset it, the run is a wide polyline.
  CutProbePtr tight = drawnCut({{0, 0, true, 1.0}, {4, 0}}, 10, Mobrel::kDrawCutProjection,
                               Mobrel::kDrawCutDiameterOpen, false);
  tight->trueWidth = true;
  OdRxObjectPtrArray pieces;
  YlRcDraw collect(&pieces);
  tight->makeDraw(&collect, 1);
  bool wideOne = false;
  for (const OdRxObjectPtr& piece : pieces)
    if (OdDbPolyline* pl = OdDbPolyline::cast(piece).get()) wideOne = wideOne || pl->getConstantWidth() == 10.0;
  EXPECT_TRUE(wideOne);
}

// A spatial bar's arc whose middle lies outside the depth stays a straight segment, its middle kept.
TEST_F(CutDraw, ArcsIntoBulges) {
  for (bool spatial : {false, true}) {
    SCOPED_TRACE(spatial);
    CutProbePtr cut = drawnCut({{0, 0, true, 0, true}, {10, 10, false}, {20, 0}, {30, 0}}, 1,
                               Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, false);
    cut->barDiameter = 0.01;
    spatialBarFlag = spatial;
    cut->setDraw();
    spatialBarFlag = false;
    const YlRcBarVertexArray& v = *cut->getVertices();
    ASSERT_EQ(v.length(), spatial ? 4 : 3);
    EXPECT_EQ(v.getAt(0)->arcStart, !spatial);
    EXPECT_NEAR(v.getAt(0)->fillet, spatial ? 0.0 : -1.0, 1e-12);  // the half circle turns clockwise
    EXPECT_TRUE(cut->drawReady);
    EXPECT_NEAR(cut->drawDiameter, 0.01 * cut->unitFactor, 1e-12);
  }
}

// ---- lines of a bar seen across

TEST_F(CutDraw, ProjectionLinesAndTheirEndCircles) {
  struct Case {
    const char* what;
    double length;  // of the only pair
    bool trueWidth;
    size_t lines, filledCircles;
  };
  const Case cases[] = {
      // A line longer than the drawn diameter is drawn without filled end circles.
      {"long", 50, false, 1, 0},
      {"short", 8, false, 1, 2},
      {"long, true width", 50, true, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = drawnCut(stubbed(0, c.length), 10, Mobrel::kDrawCutProjection,
                               Mobrel::kDrawCutDiameterFilled, true);
    cut->trueWidth = c.trueWidth;
    Drawn drawn;
    drawInto(cut.get(), drawn);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), c.lines);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolygon).size(), c.filledCircles);
    EXPECT_EQ(cut->drawnKinds, OdArray<OdInt32>({0, 1, 2, 2}));
  }
  // Projection lines of open marks: the centre line, or with true width the two edges.
  for (bool width : {false, true}) {
    CutProbePtr cut = drawnCut({{0, 0}, {50, 0}}, 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterCircleCross, true);
    cut->trueWidth = width;
    Drawn drawn;
    drawInto(cut.get(), drawn, [](CutProbe* c, YlRcDraw* d) { EXPECT_EQ(c->makeLines(d), -1); });
    const auto lines = drawn.of(OdGiRecord::kPolyline);
    ASSERT_EQ(lines.size(), width ? 2u : 1u);
    if (width) EXPECT_TRUE(near(lines[0]->points[0], 0, 5) && near(lines[1]->points[1], 50, -5));
  }
}

TEST_F(CutDraw, SchemeLines) {
  auto dashes = [](double length, double diameter) {
    CutProbePtr cut = drawnCut({{0, 0}, {length, 0}}, diameter, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterOpen, true);
    Drawn drawn;
    drawInto(cut.get(), drawn, [](CutProbe* c, YlRcDraw* d) { c->makeSchemeLineDash(d); });
    std::vector<std::pair<double, double>> found;
    for (const OdGiRecord* r : drawn.of(OdGiRecord::kPolyline)) found.push_back({r->points[0].x, r->points[1].x});
    return found;
  };
  // Short: 18 less a radius at each end leaves 8, two dashes of 3 with a gap of 2.
  EXPECT_EQ(dashes(18, 10), (std::vector<std::pair<double, double>>{{5, 8}, {10, 13}}));
  // Dashes of 15 and gaps of 10 from 5 to 85, the last cut at the end.
  EXPECT_EQ(dashes(90, 10), (std::vector<std::pair<double, double>>{{5, 20}, {30, 45}, {55, 70}, {80, 85}}));
  EXPECT_EQ(dashes(1e7, 1).size(), 2000u);
  // Continuous: from rim to rim.
  CutProbePtr cut = drawnCut({{0, 0}, {90, 0}}, 10, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterOpen, true);
  Drawn drawn;
  drawInto(cut.get(), drawn, [](CutProbe* c, YlRcDraw* d) { c->makeSchemeLineCont(d); });
  ASSERT_EQ(drawn.of(OdGiRecord::kPolyline).size(), 1u);
  EXPECT_TRUE(near(drawn.of(OdGiRecord::kPolyline)[0]->points[0], 5, 0));
  EXPECT_TRUE(near(drawn.of(OdGiRecord::kPolyline)[0]->points[1], 85, 0));
}

// A scheme line, which the cut gives again for each cut point, is drawn once with its marks.
TEST_F(CutDraw, TheSchemeLineIsDrawnOnce) {
  for (Mobrel::TzDrawCutDiameter marks : {Mobrel::kDrawCutDiameterOpen, Mobrel::kDrawCutDiameterCircleCross}) {
    CutProbePtr cut = drawnCut(stubbed(0, 40), 10, Mobrel::kDrawCutScheme, marks, true);
    cut->schemeFlag = true;
    cut->schemePoints[0] = OdGePoint3d(0, 0, 0);
    cut->schemePoints[1] = OdGePoint3d(40, 0, 0);
    cut->cutPoints = {OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0), OdGePoint3d(20, 0, 0)};
    cut->drawCutChoice2 = static_cast<Mobrel::TzDrawCutChoice>(1);
    Drawn drawn;
    drawInto(cut.get(), drawn);
    // The line, the arrow's two strokes at the second point, and a circle (and a cross) at the first.
    EXPECT_EQ(drawn.of(OdGiRecord::kCircle).size(), 1u);
    const size_t strokes = marks == Mobrel::kDrawCutDiameterCircleCross ? 2u + 2u : 0u;
    EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), 1u + 2u + strokes);
  }
}

// ---- marks

TEST_F(CutDraw, MarksAtTheEnds) {
  const YlRcBarAnchor none;
  const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, 0.0, 0.1, 10.0);
  const YlRcBarAnchor hookAlongZ(OdGeVector3d::kZAxis, 1, 4.0, 0.0, 0.1, 10.0);
  struct Case {
    const char* what;
    std::vector<Vx> points;
    YlRcBarAnchor start, end;
    bool closed;
    size_t circles, ticks;
  };
  const Case cases[] = {
      // Free ends are ticked across the bar.
      {"free ends", {{0, 0}, {20, 0}, {50, 0}}, none, none, false, 0, 2},
      // An end segment of 0.01 or less makes no free end.
      {"a stub at the start", {{0, 0}, {0.005, 0}, {50, 0}}, none, none, false, 1, 1},
      // A closed bar has no free ends; its hooked end is still left out.
      {"closed", {{0, 0}, {20, 0}, {50, 0}}, none, none, true, 2, 0},
      {"closed, hooked", {{0, 0}, {20, 0}, {50, 0}}, hook, none, true, 1, 1},
      // Hooks seen along the view's Z leave every end its mark.
      {"hooks seen end-on", {{0, 0}, {20, 0}, {50, 0}}, hookAlongZ, hookAlongZ, true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CutProbePtr cut = drawnCut(c.points, 10, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterOpen, true);
    cut->anchors[0] = c.start;
    cut->anchors[1] = c.end;
    Drawn drawn;
    const bool closed = c.closed;
    YlRcDraw draw(drawn.recorder.viewportDraw());
    cut->makeCircleMark(false, &draw, closed, true);
    EXPECT_EQ(drawn.of(OdGiRecord::kCircle).size(), c.circles);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolyline).size(), c.ticks);
    // A tick of a scheme line is a stub of half the drawn diameter into the line.
    for (const OdGiRecord* tick : drawn.of(OdGiRecord::kPolyline))
      EXPECT_NEAR(tick->points[0].distanceTo(tick->points[1]), 5.0, 1e-9);
    // Every end is recorded, marked or not.
    EXPECT_EQ(cut->drawnKinds, OdArray<OdInt32>({2, 2}));
  }
  // Cut points are single points: every one is marked, none is a free end.
  CutProbePtr points = drawnCut({{10, 0}, {20, 0}, {50, 0}}, 10, Mobrel::kDrawCutPoints, Mobrel::kDrawCutDiameterOpen, true);
  points->cutPoints = {OdGePoint3d(10, 0, 0), OdGePoint3d(50, 0, 0)};
  Drawn drawn;
  YlRcDraw draw(drawn.recorder.viewportDraw());
  points->makeCircleMark(false, &draw, false, true);
  EXPECT_EQ(drawn.of(OdGiRecord::kCircle).size(), 2u);
  EXPECT_TRUE(drawn.of(OdGiRecord::kPolyline).empty());
}

TEST_F(CutDraw, MarksOfAProjectionLine) {
  auto line = [] {
    return drawnCut(stubbed(0, 50), 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterOpen, true);
  };
  for (bool noEndCircles : {false, true}) {
    CutProbePtr cut = line();
    Drawn drawn;
    YlRcDraw draw(drawn.recorder.viewportDraw());
    cut->makeCircleMark(true, &draw, true, noEndCircles);
    EXPECT_EQ(drawn.of(OdGiRecord::kPolygon).size(), noEndCircles ? 0u : 2u);
    EXPECT_EQ(cut->drawnPoints.length(), 2u);  // recorded all the same
  }
  // Half circles: nothing at the ends of a line without true width; with it a half circle at each end
  // bulging away from the other.
  for (bool width : {false, true}) {
    CutProbePtr cut = line();
    cut->trueWidth = width;
    Drawn drawn;
    YlRcDraw draw(drawn.recorder.viewportDraw());
    cut->makeHalfCircleMark(&draw);
    const auto arcs = drawn.of(OdGiRecord::kCircularArc);
    ASSERT_EQ(arcs.size(), width ? 2u : 0u);
    EXPECT_EQ(cut->drawnPoints.length(), width ? 2u : 0u);
    if (!width) continue;
    EXPECT_TRUE(near(arcs[0]->points[1], -5, 0));
    EXPECT_TRUE(near(arcs[1]->points[1], 55, 0));
  }
}

// The marks of a single point take the view's X axis, half the drawn diameter long; outside any view the
// drawing's X, so that they still show.
TEST_F(CutDraw, MarksAtSinglePoints) {
  // A view whose X axis is twice as long.
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d(2, 0, 0), OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  const OdDbObjectId viewId = append(view.get());
  view.release();
  auto single = [&](bool withView) {
    CutProbePtr cut = drawnCut({{10, 10}, {10, 10}}, 10, Mobrel::kDrawCutProjection, Mobrel::kDrawCutDiameterCross, true);
    if (withView) cut->cutViewId = viewId;
    return cut;
  };
  for (bool withView : {true, false}) {
    SCOPED_TRACE(withView ? "in its view" : "outside any view");
    EXPECT_TRUE(single(withView)->getCutXAxisDia().isEqualTo(OdGeVector3d(5, 0, 0)));
    // A cross at the point: along Y (the X axis turned), then along X.
    CutProbePtr cut = single(withView);
    Drawn crossed;
    YlRcDraw draw(crossed.recorder.viewportDraw());
    cut->makeCrossMark(&draw);
    const auto strokes = crossed.of(OdGiRecord::kPolyline);
    ASSERT_EQ(strokes.size(), 2u);
    EXPECT_TRUE(near(strokes[0]->points[0], 10, 15) && near(strokes[0]->points[1], 10, 5));
    EXPECT_TRUE(near(strokes[1]->points[0], 5, 10) && near(strokes[1]->points[1], 15, 10));
    EXPECT_EQ(cut->drawnKinds, OdArray<OdInt32>({2}));
    // A projection-type single point: one circle of the half-circle mark, of the drawn radius.
    Drawn circled;
    YlRcDraw circles(circled.recorder.viewportDraw());
    single(withView)->makeHalfCircleMark(&circles);
    const auto rings = circled.of(OdGiRecord::kCircle);
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_NEAR(rings[0]->radius, 5.0, 1e-9);
  }
}

TEST_F(CutDraw, TheSchemeArrow) {
  for (bool cross : {false, true}) {
    CutProbePtr cut = drawnCut(stubbed(0, 40), 10, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterOpen, true);
    cut->schemeFlag = true;
    cut->schemePoints[0] = OdGePoint3d(0, 0, 0);
    cut->schemePoints[1] = OdGePoint3d(40, 0, 0);
    Drawn drawn;
    YlRcDraw draw(drawn.recorder.viewportDraw());
    if (cross)
      cut->makeCrossMark(&draw);
    else
      cut->makeCircleMark(false, &draw, false, true);
    // The second point gets the arrow, its tip there and its head behind it: never a circle or a cross.
    EXPECT_EQ(drawn.of(OdGiRecord::kCircle).size(), cross ? 0u : 1u);
    const auto strokes = drawn.of(OdGiRecord::kPolyline);
    ASSERT_EQ(strokes.size(), cross ? 4u : 2u);
    const OdGiRecord& head = *strokes[strokes.size() - 2];
    EXPECT_TRUE(near(head.points[0], 25, -5) && near(head.points[1], 40, 0) && near(head.points[2], 25, 5));
    const OdGiRecord& stem = *strokes.back();
    EXPECT_TRUE(near(stem.points[0], 35, 0) && near(stem.points[1], 40, 0));
  }
  // At a scheme end left out (a free end), the cross draws nothing where the circle draws its stub.
  CutProbePtr cut = drawnCut({{0, 0}, {20, 0}, {40, 0}}, 10, Mobrel::kDrawCutScheme, Mobrel::kDrawCutDiameterCross, true);
  cut->anchors[0] = cut->anchors[1] = YlRcBarAnchor();
  Drawn drawn;
  YlRcDraw draw(drawn.recorder.viewportDraw());
  cut->makeCrossMark(&draw);
  EXPECT_TRUE(drawn.of(OdGiRecord::kPolyline).empty());
  EXPECT_TRUE(cut->drawnPoints.isEmpty());
}

}  // namespace
