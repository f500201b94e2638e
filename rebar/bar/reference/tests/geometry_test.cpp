// A reference's geometry: the definition's vertices in drawing units, placed by the reference.
#include "BarUnits.h"
#include "YlRcBarReference.h"
#include "definition_env.h"

namespace {

struct Placed {
  YlRcBarReferencePtr ref;
  YlRcBarDefinitionPtr def;  // open for read for the length of the test
};

Placed place(OdDbDatabase* db, YlRcBarDefinitionPtr d, OdGePoint3d at = OdGePoint3d(10, 0, 0),
             OdGeVector3d x = OdGeVector3d::kYAxis, OdGeVector3d y = -OdGeVector3d::kXAxis) {
  const OdDbObjectId id = db->addOdDbObject(d.get());
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = id;
  r->insPoint = at;
  r->xAxis = x;
  r->yAxis = y;
  OdGePoint3dArray solved;  // reading the vertices solves the bar's axis
  r->getEndPoints(solved, true, 0);
  return {r, d};
}

// The definition's axis point i in drawing units, placed by the reference.
OdGePoint3d axisAt(const Placed& p, int i) {
  OdGeMatrix3d m;
  p.ref->getMatrix(0, m);
  return m * (p.def->vertices->getAt(i)->axisPoint * UnitScaleFactor(true));
}

TEST(BarReferenceGeometry, SegmentsEndsMiddlesAndArcs) {
  ScratchDrawing drawing;
  struct Case {
    const char* what;
    YlRcBarDefinitionPtr def;
    std::vector<int> ends;
    std::vector<int> arcs;
  };
  const Case cases[] = {
      {"three straight vertices", makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), {0, 1, 2}, {0, 0}},
      {"a line then an arc", makeBar({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}}), {0, 1, 3}, {0, 1}},
  };
  for (const Case& c : cases) {
    const Placed p = place(drawing.get(), c.def);
    OdGePoint3dArray ends, middles;
    OdArray<int32_t> arcs;
    ASSERT_EQ(p.ref->getEndPoints(ends, true, -1), 0) << c.what;
    ASSERT_EQ(p.ref->getMidPoints(middles, 0), 0) << c.what;
    ASSERT_EQ(p.ref->getArcArray(arcs), 0) << c.what;
    ASSERT_EQ(ends.size(), c.ends.size()) << c.what;
    for (size_t k = 0; k < c.ends.size(); ++k) EXPECT_TRUE(ends[k].isEqualTo(axisAt(p, c.ends[k]))) << c.what << k;
    EXPECT_EQ(std::vector<int>(arcs.begin(), arcs.end()), c.arcs) << c.what;
    ASSERT_EQ(middles.size(), c.arcs.size()) << c.what;
    const OdGePoint3d firstMiddle = axisAt(p, 0) + (axisAt(p, 1) - axisAt(p, 0)) / 2.0;
    EXPECT_TRUE(middles[0].isEqualTo(firstMiddle)) << c.what;
    if (c.arcs[1] == 1) {
      EXPECT_TRUE(middles[1].isEqualTo(axisAt(p, 2))) << c.what;  // the arc's middle point
      EXPECT_TRUE(p.ref->isArcSegment(1));
    }
    EXPECT_FALSE(p.ref->isArcSegment(0)) << c.what;
    EXPECT_FALSE(p.ref->isArcSegment(9)) << c.what;

    OdGePoint3dArray points, axis;
    OdArray<double> covers;
    OdGeVector3dArray directions;
    double rounding = -1;
    ASSERT_EQ(p.ref->getBarVertices(points, axis, covers, directions, &rounding), 0);
    EXPECT_EQ(points.size(), p.def->vertices->length() + 0u);
    EXPECT_EQ(covers.size(), points.size() + 1);
    EXPECT_EQ(directions.size(), points.size() + 1);
    EXPECT_EQ(rounding, 0.01);

    // Segment points in drawing units, and the bar's placement.
    OdGeMatrix3d m;
    OdGePoint3dArray seg;
    ASSERT_EQ(p.ref->getSegPoints(1, m, seg), 0) << c.what;
    ASSERT_EQ(seg.size(), 2u);
    EXPECT_TRUE((m * seg[0]).isEqualTo(axisAt(p, 0)));
  }
}

TEST(BarReferenceGeometry, PlacementScalesAboutTheInsertionPoint) {
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->insPoint = OdGePoint3d(1, 2, 3);
  r->xAxis = OdGeVector3d::kYAxis;
  r->yAxis = -OdGeVector3d::kXAxis;
  for (double scale : {1.0, 2.0}) {
    r->setTempScale(scale);
    OdGeMatrix3d m;
    OdGePoint3d at;
    OdGeVector3d x, y, z;
    ASSERT_EQ(r->getMatrix(nullptr, 0, m, &at, &x, &y, &z), 0);
    EXPECT_TRUE((m * OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(1, 2, 3)));
    EXPECT_TRUE((m * OdGePoint3d(1, 0, 0)).isEqualTo(OdGePoint3d(1, 2 + scale, 3))) << scale;
    EXPECT_EQ(at, r->insPoint);
    EXPECT_EQ(x, OdGeVector3d::kYAxis);
    EXPECT_EQ(z, OdGeVector3d::kZAxis);
  }
}

TEST(BarReferenceGeometry, ExtentsCentresAndInsidePoints) {
  ScratchDrawing drawing;
  const Placed p = place(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0, true}, {2, 1, 0}, {3, 0, 0}}),
                         OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  OdGeExtents3d e;
  ASSERT_EQ(p.ref->getGeomExtents(e), eOk);
  // The arc is sampled: its top lies above all vertices but the middle one, and nothing lies above it.
  EXPECT_NEAR(e.maxPoint().y, axisAt(p, 2).y, 1e-6);
  EXPECT_NEAR(e.minPoint().x, axisAt(p, 0).x, 1e-6);
  OdGePoint3d middle;
  ASSERT_EQ(p.ref->getMidPoint(middle, 0), 0);
  EXPECT_TRUE(middle.isEqualTo(e.minPoint() + (e.maxPoint() - e.minPoint()) / 2.0));

  // The vector to the centre does not depend on the insertion point.
  OdGeVector3d here, there;
  ASSERT_EQ(p.ref->getVectToCenter(here, 0), 0);
  p.ref->insPoint = OdGePoint3d(50, 50, 50);
  ASSERT_EQ(p.ref->getVectToCenter(there, 0), 0);
  EXPECT_TRUE(here.isEqualTo(there));
  p.ref->insPoint = OdGePoint3d::kOrigin;

  // Inside points: moved onto the bar's plane even when outside.
  OdGePoint3d inside = axisAt(p, 1) + OdGeVector3d(0, 0, 7);
  EXPECT_TRUE(p.ref->insidePoint(inside));
  EXPECT_NEAR(inside.z, 0.0, 1e-9);
  OdGePoint3d outside(1e6, 1e6, 9);
  EXPECT_FALSE(p.ref->insidePoint(outside));
  EXPECT_NEAR(outside.z, 0.0, 1e-9);

  OdGePoint3d centre;
  ASSERT_EQ(p.ref->getCenterPoint(nullptr, centre, 0), 0);
  EXPECT_NEAR(centre.x, (axisAt(p, 0).x + axisAt(p, 3).x) / 2.0, 1e-6);
}

TEST(BarReferenceGeometry, TraceAndLimitPoints) {
  ScratchDrawing drawing;
  const Placed p = place(drawing.get(), makeBar({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}), OdGePoint3d(0, 0, 0),
                         OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  const OdGeVector3d firstLeg = (axisAt(p, 1) - axisAt(p, 0)).normal();
  const OdGeVector3d toThird = (axisAt(p, 2) - axisAt(p, 0)).orthoProject(firstLeg);
  // Seen along the first leg, its end falls on the start: the trace is the direction to the third point.
  OdGeVector3d trace;
  ASSERT_EQ(p.ref->getTraceRef(firstLeg, trace, 0), 0);
  EXPECT_TRUE(trace.isCodirectionalTo(toThird));
  // In the bar's own plane the limits are the corners of the rectangle along the first leg.
  OdGePoint3d first, second;
  ASSERT_EQ(p.ref->getLimitPoints(OdGeVector3d::kZAxis, first, second, 0), 0);
  OdGeExtents3d box;
  for (int i = 0; i < 3; ++i) box.addPoint(axisAt(p, i));
  EXPECT_TRUE(first.isEqualTo(box.minPoint(), OdGeTol(1e-6))) << first.x << " " << first.y;
  EXPECT_TRUE(second.isEqualTo(box.maxPoint(), OdGeTol(1e-6))) << second.x << " " << second.y;

  // Seen end-on every point falls on the first: no trace.
  const Placed endOn = place(drawing.get(), makeBar({{0, 0, 0}, {2, 0, 0}}), OdGePoint3d(0, 0, 0),
                             OdGeVector3d::kXAxis, OdGeVector3d::kYAxis);
  const OdGeVector3d along = axisAt(endOn, 1) - axisAt(endOn, 0);
  first = second = OdGePoint3d(7, 7, 7);
  EXPECT_EQ(endOn.ref->getLimitPoints(along, first, second, 0), 5);
  EXPECT_EQ(first, OdGePoint3d(7, 7, 7));
}

TEST(BarReferenceGeometry, DefinitionsWithoutABarAnswerWithoutDividing) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr empty = YlRcBarDefinition::createObject();
  const OdDbObjectId id = drawing.get()->addOdDbObject(empty.get());
  YlRcBarReferencePtr r = YlRcBarReference::createObject();
  r->barDefinitionId = id;
  OdGeMatrix3d m;
  OdGePoint3dArray points;
  EXPECT_EQ(r->getSegPoints(1, m, points), 5);
  OdGeExtents3d e;
  EXPECT_EQ(r->getGeomExtentsDef(e), 5);
  OdGePoint3d centre(1, 1, 1);
  EXPECT_EQ(r->getCenterPoint(nullptr, centre, 0), 5);
  EXPECT_EQ(centre, OdGePoint3d(1, 1, 1));
  EXPECT_EQ(r->getCenterDefBar(centre), 0);
  EXPECT_EQ(centre, OdGePoint3d::kOrigin);
  // A definition that does not open gives its open status.
  YlRcBarReferencePtr lost = YlRcBarReference::createObject();
  EXPECT_NE(lost->getSegPoints(1, m, points), 0);
  EXPECT_NE(lost->getEndPoints(points, true, 0), 0);
}

}  // namespace

namespace {

// The protected queries, reached from a derived class as rows reach them.
class ProbeReference : public YlRcBarReference {
public:
  using YlRcBarReference::getModifyVertex;
  using YlRcBarReference::viewVector;
};

TEST(BarReferenceGeometry, ViewsPolylinesAndMovedVertices) {
  ScratchDrawing drawing;
  OdSmartPtr<ProbeReference> r(new ProbeReference, kOdRxObjAttach);
  // Without a stored vector the current view decides.
  EXPECT_TRUE(r->viewVector().isEqualTo(r->viewDirection().normal()));
  r->viewVectorStored = OdGeVector3d(0, 5, 0);
  EXPECT_EQ(r->viewVector(), OdGeVector3d(0, 1, 0));

  for (bool closed : {false, true}) {
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 0), 0.5);
    polyline->addVertexAt(1, OdGePoint2d(1, 0), 0.0);
    polyline->setClosed(closed);
    OdGePoint3dArray points;
    OdArray<double> bulges;
    r->iterateVertexPoly(polyline, points, bulges);
    ASSERT_EQ(points.size(), closed ? 3u : 2u);
    EXPECT_EQ(bulges[0], 0.5);
    EXPECT_EQ(points.last(), closed ? OdGePoint3d(0, 0, 0) : OdGePoint3d(1, 0, 0));
    EXPECT_EQ(bulges.last(), 0.0);
  }

  OdArray<int32_t> moved;
  r->getModifyVertex(OdGePoint3dArray({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}),
                     OdGePoint3dArray({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}), moved);
  EXPECT_EQ(std::vector<int32_t>(moved.begin(), moved.end()), (std::vector<int32_t>{-1, 1, -1}));
}

}  // namespace
