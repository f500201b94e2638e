// Hooks, arrowheads, arc middles, the outline drawn as lines and arcs, and a placed bar of a definition.
#include <gtest/gtest.h>

#include <cmath>

#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "GiRecorder.h"
#include "SchemeOutline.h"
#include "SpatialArcData.h"
#include "geometry_env.h"

namespace {
constexpr double kPi = 3.141592653589793;
const double kS = std::sqrt(2.0) / 2.0;

OdGeVector3d polar(double angle, double length) {
  return OdGeVector3d(std::cos(angle), std::sin(angle), 0) * length;
}

struct Hook {
  OdGePoint3d h0, h1, h2;
  double bulge;
};
// Bar diameter 1, scale 1, bend factor 2 (bend diameter 3 at the axis), leg 5; the bar runs from E along +X.
Hook hookAt(double alpha, OdGeVector3d direction = OdGeVector3d::kYAxis, bool mirror = false,
            OdGePoint3d neighbour = OdGePoint3d(10, 0, 0), double bulge = 0.0) {
  HookShape hook(YlRcBarAnchor(direction, 1, 2.0, alpha, 5.0, 0.0));
  OdGePoint3dArray points;
  Hook h{};
  hook.buildPoints(OdGePoint3d::kOrigin, neighbour, bulge, 1.0, 1.0, mirror, points, h.bulge);
  EXPECT_EQ(points.size(), 3u);
  if (points.size() == 3) {
    h.h0 = points[0];
    h.h1 = points[1];
    h.h2 = points[2];
  }
  return h;
}
}  // namespace

TEST(HookShape, PointsAndBendOfEachHookAngle) {
  const OdGePoint3d h0(2, 0, 0);  // back from E by the bend's outer radius (3 + 1) / 2
  struct Case {
    const char* what;
    double alpha;
    OdGeVector3d direction;
    bool mirror;
    double chord, bulge, chordAngle, legAngle;
  } cases[] = {
      {"no bend", kPi, OdGeVector3d::kYAxis, false, 0, 0, kPi, kPi},
      {"180-degree hook", 0, OdGeVector3d::kYAxis, false, 3, 1, kPi / 2, 0},
      {"right-angled hook", kPi / 2, OdGeVector3d::kYAxis, false, 3 * 0.7071067811865476, 0.41421356237309503,
       3 * kPi / 4, kPi / 2},
      {"135-degree turn", kPi / 4, OdGeVector3d::kYAxis, false, 3 * 0.9238795325112867, 0.6681786379192989,
       5 * kPi / 8, kPi / 4},
      {"mirrored", kPi / 2, OdGeVector3d::kYAxis, true, 3 * 0.7071067811865476, -0.41421356237309503, -3 * kPi / 4,
       -kPi / 2},
      {"direction to -Y", kPi / 2, -OdGeVector3d::kYAxis, false, 3 * 0.7071067811865476, -0.41421356237309503,
       -3 * kPi / 4, -kPi / 2},
      {"zero Y: the positive side", kPi / 2, OdGeVector3d::kXAxis, false, 3 * 0.7071067811865476,
       0.41421356237309503, 3 * kPi / 4, kPi / 2},
      {"zero Y, mirrored: still the positive side", kPi / 2, OdGeVector3d::kXAxis, true, 3 * 0.7071067811865476,
       0.41421356237309503, 3 * kPi / 4, kPi / 2},
  };
  for (const Case& c : cases) {
    const Hook h = hookAt(c.alpha, c.direction, c.mirror);
    EXPECT_TRUE(h.h0.isEqualTo(h0)) << c.what;
    EXPECT_TRUE(h.h1.isEqualTo(h0 + polar(c.chordAngle, c.chord))) << c.what;
    EXPECT_TRUE(h.h2.isEqualTo(h.h1 + polar(c.legAngle, 5))) << c.what;
    EXPECT_NEAR(h.bulge, c.bulge, 1e-15) << c.what;
  }
}

TEST(HookShape, FollowsTheTangentOfAnArcEndAndKeepsAZeroSegment) {
  // Bulge 0.5: the tangent at E turns 2 atan(0.5) clockwise from the chord, to (0.6, -0.8).
  const Hook arc = hookAt(kPi, OdGeVector3d::kYAxis, false, OdGePoint3d(10, 0, 0), 0.5);
  EXPECT_TRUE(arc.h0.isEqualTo(OdGePoint3d(1.2, -1.6, 0)));
  // At a straight end segment the chord itself.
  EXPECT_TRUE(hookAt(kPi, OdGeVector3d::kYAxis, false, OdGePoint3d(0, 10, 0), 1e-6).h0.isEqualTo(OdGePoint3d(0, 2, 0)));
  // N on E: no direction, every hook point on E.
  const Hook none = hookAt(kPi / 2, OdGeVector3d::kYAxis, false, OdGePoint3d::kOrigin);
  for (const OdGePoint3d& p : {none.h0, none.h1, none.h2}) EXPECT_TRUE(p.isEqualTo(OdGePoint3d::kOrigin));
}

TEST(ArrowHead, PointsDrawingAndExplode) {
  OdGePoint3d p[3];
  BuildArrowHead(p, OdGePoint3d(1, 1, 0), OdGeVector3d(3, 0, 0), 2);
  const double a = 0.2617993877991494;
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint3d(1 - 2 * std::cos(a), 1 - 2 * std::sin(a), 0)));
  EXPECT_TRUE(p[1].isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(p[2].isEqualTo(OdGePoint3d(1 - 2 * std::cos(a), 1 + 2 * std::sin(a), 0)));
  BuildArrowHead(p, OdGePoint3d(1, 1, 0), OdGeVector3d(0, 0, 4), 2);  // no planar part
  for (const OdGePoint3d& q : p) EXPECT_TRUE(q.isEqualTo(OdGePoint3d(1, 1, 0)));

  OdGiRecorder recorder;
  recorder.traits().setFillType(kOdGiFillNever);
  DrawArrowHead(recorder.worldDraw(), OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, 1);
  DrawFilledArrowHead(recorder.worldDraw(), OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, 1);
  ASSERT_EQ(recorder.records().size(), 2u);
  EXPECT_EQ(recorder.records()[0].kind, OdGiRecord::kPolyline);
  EXPECT_EQ(recorder.records()[0].points.size(), 3u);
  EXPECT_EQ(recorder.records()[1].kind, OdGiRecord::kPolygon);
  EXPECT_EQ(recorder.records()[1].traits.fillType, kOdGiFillAlways);
  EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillNever);

  OdDbPolylinePtr outline = OdDbPolyline::createObject();
  AppendArrowHeadVertices(outline.get(), OdGePoint3d(1, 1, 0), OdGeVector3d(3, 0, 0), 2);
  ASSERT_EQ(outline->numVerts(), 3u);
  OdGePoint2d v;
  outline->getPointAt(2, v);
  EXPECT_TRUE(v.isEqualTo(OdGePoint2d(1 - 2 * std::cos(a), 1 + 2 * std::sin(a))));

  OdDbLinePtr templateEntity = OdDbLine::createObject();
  templateEntity->setLinetypeScale(2.5);
  OdRxObjectPtrArray entities;
  AppendArrowHeadSolid(entities, templateEntity.get(), 3, OdGePoint3d(1, 1, 0), OdGeVector3d(3, 0, 0), 2);
  ASSERT_EQ(entities.size(), 1u);
  OdSmartPtr<OdDbSolid> solid = OdDbSolid::cast(entities[0]);
  ASSERT_FALSE(solid.isNull());
  EXPECT_EQ(solid->colorIndex(), 3);
  EXPECT_EQ(solid->linetypeScale(), 2.5);
  OdGePoint3d corner;
  BuildArrowHead(p, OdGePoint3d(1, 1, 0), OdGeVector3d(3, 0, 0), 2);
  for (int i : {0, 1, 2, 3}) {
    solid->getPointAt(i, corner);
    EXPECT_TRUE(corner.isEqualTo(p[i == 0 ? 0 : i == 1 ? 2 : 1])) << i;
  }
}

TEST(SchemeOutline, ArcMiddlesAndSegments) {
  EXPECT_TRUE(ArcMidPoint(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), 1, OdGeVector3d::kZAxis)
                  .isEqualTo(OdGePoint3d(1, -1, 0)));
  EXPECT_TRUE(ArcMidPoint(OdGePoint3d(0, 0, 0), OdGePoint3d(2, 0, 0), -1, OdGeVector3d::kZAxis)
                  .isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(ArcMidPoint(OdGePoint3d(3, 3, 0), OdGePoint3d(3, 3, 0), 1, OdGeVector3d::kZAxis)
                  .isEqualTo(OdGePoint3d(3, 3, 0)));

  OdGePoint3dArray points;
  for (double x : {0.0, 10.0, 20.0, 30.0}) points.append(OdGePoint3d(x, 0, 0));
  OdArray<double> bulges;
  for (double b : {1e-6, 0.5, -1e-7}) bulges.append(b);
  OdGiRecorder segments;
  DrawSchemeSegments(segments.worldDraw(), points, bulges);
  ASSERT_EQ(segments.records().size(), 3u);
  EXPECT_EQ(segments.records()[0].kind, OdGiRecord::kPolyline);  // 1e-6 is still a line here
  EXPECT_EQ(segments.records()[1].kind, OdGiRecord::kCircularArc);
  EXPECT_EQ(segments.records()[2].kind, OdGiRecord::kPolyline);

  OdGiRecorder outline;
  DrawSchemePolyline(outline.worldDraw(), points, bulges, OdArray<int32_t>(), 64, OdArray<SpatialArcData*>());
  ASSERT_EQ(outline.records().size(), 3u);
  EXPECT_EQ(outline.records()[0].kind, OdGiRecord::kCircularArc);  // and an arc here
  EXPECT_EQ(outline.records()[2].kind, OdGiRecord::kPolyline);
}

TEST(SchemeOutline, ProjectedBendsFollowTheirVertices) {
  // A bend vertex gets no bulge of its own; the next projected arc follows it, 33 points.
  OdGePoint3dArray points;
  for (double x : {0.0, 10.0, 20.0}) points.append(OdGePoint3d(x, 0, 0));
  OdArray<double> bulges;
  bulges.append(0.5);
  bulges.append(0.0);
  OdArray<int32_t> codes;
  for (int32_t c : {64, 64, 1}) codes.append(c);
  SpatialArcData arc;
  arc.center.set(10, 5, 0);
  arc.majorAxis.set(5, 0, 0);
  arc.startAngle = 3 * kPi / 2;
  arc.endAngle = 2 * kPi;
  OdArray<SpatialArcData*> arcs;
  arcs.append(nullptr);  // the first bend has no record: it adds nothing, the second takes the next
  arcs.append(&arc);
  OdGiRecorder recorder;
  DrawSchemePolyline(recorder.worldDraw(), points, bulges, codes, 64, arcs);
  // 3 vertices and 33 arc points: 35 segments, all straight (the arc's points carry no bulge).
  ASSERT_EQ(recorder.records().size(), 35u);
  for (const OdGiRecord& r : recorder.records()) EXPECT_EQ(r.kind, OdGiRecord::kPolyline);
  EXPECT_TRUE(recorder.records()[1].points[0].isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_TRUE(recorder.records()[1].points[1].isEqualTo(OdGePoint3d(10, 0, 0)));  // the arc from its start
  EXPECT_TRUE(recorder.records()[33].points[1].isEqualTo(OdGePoint3d(15, 5, 0)));
  EXPECT_TRUE(recorder.records()[34].points[1].isEqualTo(OdGePoint3d(20, 0, 0)));
}

// The bar is looked up in the definition's own drawing: with a second drawing working, holding a bar of
// the same mark, each definition finds the bar of its drawing; a null definition has no drawing to walk.
TEST(SchemeOutline, FindsAPlacedBarOfTheDefinition) {
  ScratchDrawing drawing;
  const OdDbObjectId used = AddDefinition(makeBar({{0, 0, 0}, {1, 0, 0}}), u"1");
  const OdDbObjectId unused = AddDefinition(makeBar({{0, 0, 0}, {2, 0, 0}}), u"2");
  const OdDbObjectId first = PlaceBar(used, OdGePoint3d(0, 0, 0));
  PlaceBar(used, OdGePoint3d(0, 1, 0));
  OdDbObjectId found;
  EXPECT_EQ(FindDefinitionReference(used, found), 0);
  EXPECT_EQ(found, first);
  EXPECT_EQ(FindDefinitionReference(unused, found), 0);
  EXPECT_TRUE(found.isNull());

  ScratchDrawing other;
  const OdDbObjectId same = AddDefinition(makeBar({{0, 0, 0}, {1, 0, 0}}), u"1");
  const OdDbObjectId second = PlaceBar(same, OdGePoint3d(400, 300, 0));
  EXPECT_EQ(FindDefinitionReference(used, found), 0);
  EXPECT_EQ(found, first);
  EXPECT_EQ(FindDefinitionReference(same, found), 0);
  EXPECT_EQ(found, second);
  EXPECT_EQ(FindDefinitionReference(OdDbObjectId(), found), 20);
  EXPECT_TRUE(found.isNull());
}
