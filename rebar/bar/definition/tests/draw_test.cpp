// The drawing adaptor: collect mode makes kit entities with the adaptor's traits; the drawing modes pass
// primitives to the kit's recording context; polylines are drawn whole, piece by piece for save-as, or
// collected trimmed.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DbArc.h"
#include "DbCircle.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "DbText.h"
#include "GiRecorder.h"
#include "YlRcDraw.h"
#include "bar_env.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool near(const OdGePoint3d& a, const OdGePoint3d& b) { return a.distanceTo(b) < 1e-9; }
bool near(const OdGePoint2d& a, const OdGePoint2d& b) { return a.distanceTo(b) < 1e-9; }

// Holds exact classes in the order collected, so one comparison checks the number, order and type
// of the entities.
std::vector<OdRxClass*> classesOf(const OdArray<OdRxObjectPtr>& entities) {
  std::vector<OdRxClass*> classes;
  for (const OdRxObjectPtr& e : entities) classes.push_back(e->isA());
  return classes;
}

// An open polyline of five vertices in the XY plane; the segment from vertex 1 is a half circle, the one
// from vertex 3 has a bulge too small to be an arc.
OdDbPolylinePtr fiveVertexPolyline() {
  OdDbPolylinePtr pl = OdDbPolyline::createObject();
  const OdGePoint2d points[5] = {{0, 0}, {1, 0}, {3, 0}, {4, 1}, {6, 1}};
  // A bulge is the tangent of a quarter of the arc's angle, so 1.0 is tan 45°, a half circle, from
  // (1, 0) to (3, 0).
  const double bulges[5] = {0.0, 1.0, 0.0, 5e-9, 0.0};
  // Widths grow with the index, vertex 1 having 0.1 and 0.2, so a trimmed copy shows which source
  // vertex it starts from. The colour and elevation below likewise differ from the defaults.
  for (unsigned i = 0; i < 5; ++i) pl->addVertexAt(i, points[i], bulges[i], 0.1 * i, 0.2 * i);
  pl->setColorIndex(3);
  pl->setElevation(2.0);
  return pl;
}

TEST(YlRcDraw, CollectModeAnswersForExplodeWithDefaultTraits) {
  OdArray<OdRxObjectPtr> entities;
  YlRcDraw draw(&entities);
  EXPECT_EQ(draw.regenType(), kOdGiForExplode);
  EXPECT_FALSE(draw.isDragging());
  EXPECT_FALSE(draw.getSaveAsFlag());
  // Filled with other values first, so that reading the origin proves that the calls wrote to
  // them.
  OdGePoint3d location(1, 2, 3), target(4, 5, 6);
  draw.getCameraLocation(location);
  draw.getCameraTarget(target);
  EXPECT_EQ(location, OdGePoint3d::kOrigin);
  EXPECT_EQ(target, OdGePoint3d::kOrigin);

  const OdGiSubEntityTraits& traits = draw.subEntityTraits();
  EXPECT_TRUE(traits.isKindOf(YlRcDrawTraits::desc()));
  EXPECT_EQ(traits.color(), 256);
  EXPECT_EQ(traits.layer(), nullptr);
  EXPECT_EQ(traits.lineType(), nullptr);
  EXPECT_EQ(traits.fillType(), kOdGiFillNever);
  EXPECT_EQ(traits.lineWeight(), OdDb::kLnWtByLayer);
  EXPECT_EQ(traits.lineTypeScale(), 1.0);
  EXPECT_EQ(traits.thickness(), 0.0);
  EXPECT_EQ(traits.plotStyleNameType(), OdDb::kPlotStyleNameById);
  EXPECT_EQ(traits.material(), nullptr);
  EXPECT_EQ(traits.mapper(), nullptr);
  EXPECT_TRUE(traits.transparency().isByLayer());
  EXPECT_EQ(traits.numRefs(), 0);

  // A marker goes nowhere; the circle carries the default traits.
  draw.setSelectionMarker(7);
  ASSERT_TRUE(draw.circle(OdGePoint3d(1, 2, 0), 3.0, OdGeVector3d::kZAxis));
  ASSERT_EQ(classesOf(entities), std::vector<OdRxClass*>{OdDbCircle::desc()});
  OdDbCirclePtr circle = OdDbCircle::cast(entities[0]);
  EXPECT_EQ(circle->colorIndex(), 256);
  EXPECT_EQ(circle->linetypeScale(), 1.0);
  EXPECT_EQ(circle->lineWeight(), OdDb::kLnWtByLayer);
  EXPECT_EQ(circle->radius(), 3.0);

  // Traits set through the adaptor reach every later entity; the drawable itself is collected.
  OdDbObjectId layer = hostDatabase()->getLayerZeroId();
  draw.subEntityTraits().setColor(5);
  draw.subEntityTraits().setLayer(layer);
  draw.subEntityTraits().setLineTypeScale(2.5);
  draw.subEntityTraits().setLineWeight(OdDb::kLnWt035);
  draw.subEntityTraits().setTransparency(OdCmTransparency(OdUInt8(10)));
  const OdGePoint3d segment[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)};
  // Two points become the second collected entity, after the circle, and it is made with the
  // traits as they stand at this call.
  ASSERT_TRUE(draw.polyline(2, segment));
  OdDbLinePtr line = OdDbLine::createObject();
  ASSERT_TRUE(draw.draw(line.get()));
  ASSERT_EQ(entities.size(), 3u);
  OdDbEntityPtr collected = OdDbEntity::cast(entities[1]);
  EXPECT_EQ(collected->colorIndex(), 5);
  EXPECT_EQ(collected->layerId(), layer);
  EXPECT_EQ(collected->linetypeScale(), 2.5);
  EXPECT_EQ(collected->lineWeight(), OdDb::kLnWt035);
  // Unlike the other settings, the transparency of 10 set above is not kept: the traits still
  // answer by layer.
  EXPECT_TRUE(draw.subEntityTraits().transparency().isByLayer());
  // draw() collects the very object it is given, not a copy, and leaves its properties alone: the
  // line keeps colour 256 although the traits now say 5.
  EXPECT_EQ(entities[2].get(), line.get());
  EXPECT_EQ(line->colorIndex(), 256);

  // Without an array nothing is collected, and every primitive still answers true.
  YlRcDraw nowhere(static_cast<OdArray<OdRxObjectPtr>*>(nullptr));
  EXPECT_TRUE(nowhere.circle(OdGePoint3d(), 1.0, OdGeVector3d::kZAxis));
  EXPECT_TRUE(nowhere.draw(line.get()));
}

// What each primitive becomes in collect mode, with the fill type of the traits.
TEST(YlRcDraw, CollectedPrimitivesBecomeKitEntities) {
  // The first four points are a square of side 2 at height 1. The first three form a right
  // triangle, so their circle has its centre at (1, 1, 1), the middle of the longest side, and the
  // radius √2.
  const OdGePoint3d pts[6] = {{0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}, {-1, 1, 1}, {-1, 0, 1}};
  OdGiTextStyle style;
  style.setTextSize(2.5);
  style.setXScale(0.8);
  const OdGeVector3d z = OdGeVector3d::kZAxis;
  // An empty list in made means that the call must collect nothing.
  struct Case {
    const char* what;
    OdGiFillType fill;
    std::function<void(YlRcDraw&)> call;
    std::vector<OdRxClass*> made;
  };
  // With filling on, the point count decides what a polygon becomes: a line for 2, a solid for 3
  // or 4, nothing for 6. With filling off, three points give a closed outline. Null points, a
  // single point, an explicit text length, empty text, points in a line and meshes leave the array
  // empty.
  const Case cases[] = {
      {"filled disc", kOdGiFillAlways, [&](YlRcDraw& d) { d.circle(OdGePoint3d(5, 6, 7), 2.0, z); }, {OdDbPolyline::desc()}},
      {"filled polygon of 2", kOdGiFillAlways, [&](YlRcDraw& d) { d.polygon(2, pts); }, {OdDbLine::desc()}},
      {"filled polygon of 3", kOdGiFillAlways, [&](YlRcDraw& d) { d.polygon(3, pts); }, {OdDbSolid::desc()}},
      {"filled polygon of 4", kOdGiFillAlways, [&](YlRcDraw& d) { d.polygon(4, pts); }, {OdDbSolid::desc()}},
      {"filled polygon of 6", kOdGiFillAlways, [&](YlRcDraw& d) { d.polygon(6, pts); }, {}},
      {"polygon of 3", kOdGiFillNever, [&](YlRcDraw& d) { d.polygon(3, pts); }, {OdDbPolyline::desc()}},
      {"polygon without points", kOdGiFillNever, [&](YlRcDraw& d) { d.polygon(3, nullptr); }, {}},
      {"polyline of 1", kOdGiFillNever, [&](YlRcDraw& d) { d.polyline(1, pts); }, {}},
      {"polyline without points", kOdGiFillNever, [&](YlRcDraw& d) { d.polyline(3, nullptr); }, {}},
      {"text of length 5", kOdGiFillNever,
       [&](YlRcDraw& d) { d.text(pts[1], z, OdGeVector3d::kYAxis, OdString(u"Bar 12"), 5, false, &style, OdDbObjectId()); }, {}},
      {"text of length -1", kOdGiFillNever,
       [&](YlRcDraw& d) { d.text(pts[1], z, OdGeVector3d::kYAxis, OdString(u"Bar 12"), -1, false, &style, OdDbObjectId()); },
       {OdDbText::desc()}},
      {"empty text", kOdGiFillNever,
       [&](YlRcDraw& d) { d.text(pts[1], z, OdGeVector3d::kYAxis, OdString(), -1, false, &style, OdDbObjectId()); }, {}},
      {"circle through three points", kOdGiFillNever, [&](YlRcDraw& d) { d.circle(pts[0], pts[1], pts[2]); }, {OdDbCircle::desc()}},
      {"circle through three points in a line", kOdGiFillNever,
       [&](YlRcDraw& d) { d.circle(pts[0], OdGePoint3d(1, 0, 1), pts[1]); }, {}},
      {"arc through three points in a line", kOdGiFillNever,
       [&](YlRcDraw& d) { d.circularArc(pts[0], OdGePoint3d(1, 0, 1), pts[1]); }, {}},
      {"mesh", kOdGiFillNever, [&](YlRcDraw& d) { d.mesh(2, 2, pts); }, {}},
  };
  for (const Case& c : cases) {
    OdArray<OdRxObjectPtr> entities;
    YlRcDraw draw(&entities);
    // Set before the call, because the fill type is read when the primitive is made.
    draw.subEntityTraits().setFillType(c.fill);
    c.call(draw);
    // Fatal on a mismatch, since the checks below cast entities[0] to the class expected here.
    ASSERT_EQ(classesOf(entities), c.made) << c.what;
    if (entities.isEmpty()) continue;
    const std::string what = c.what;
    if (what == "filled disc") {
      // Two half circles of centre-line radius 1 and width 2 cover the disc.
      OdDbPolylinePtr disc = OdDbPolyline::cast(entities[0]);
      ASSERT_EQ(disc->numVerts(), 2u);
      EXPECT_TRUE(disc->isClosed());
      EXPECT_EQ(disc->elevation(), 7.0);
      // The disc's centre is (5, 6) and its radius 2, so the centre line of radius 1 meets the
      // horizontal diameter at x = 5 + 1 and 5 - 1. The width of 2 then reaches from the centre
      // out to the rim.
      const OdGePoint2d corners[2] = {{6, 6}, {4, 6}};
      for (unsigned i = 0; i < 2; ++i) {
        OdGePoint2d p;
        double startWidth, endWidth;
        disc->getPointAt(i, p);
        disc->getWidthsAt(i, startWidth, endWidth);
        EXPECT_TRUE(near(p, corners[i])) << i;
        EXPECT_EQ(disc->getBulgeAt(i), 1.0);
        EXPECT_EQ(startWidth, 2.0);
        EXPECT_EQ(endWidth, 2.0);
      }
    } else if (what == "filled polygon of 3" || what == "filled polygon of 4") {
      OdDbSolidPtr solid = OdDbSolid::cast(entities[0]);
      OdGePoint3d corner;
      for (int i = 0; i < 3; ++i) {
        solid->getPointAt(i, corner);
        EXPECT_EQ(corner, pts[i]) << what;
      }
      // A solid has four corners, so a triangle repeats its first point as the fourth.
      solid->getPointAt(3, corner);
      EXPECT_EQ(corner, what == "filled polygon of 3" ? pts[0] : pts[3]);
    } else if (what == "polygon of 3") {
      OdDbPolylinePtr outline = OdDbPolyline::cast(entities[0]);
      EXPECT_EQ(outline->numVerts(), 3u);
      EXPECT_TRUE(outline->isClosed());
      EXPECT_EQ(outline->elevation(), 1.0);
    } else if (what == "text of length -1") {
      OdDbTextPtr text = OdDbText::cast(entities[0]);
      EXPECT_EQ(text->textString(), OdString(u"Bar 12"));
      EXPECT_EQ(text->position(), pts[1]);
      EXPECT_EQ(text->height(), 2.5);
      EXPECT_EQ(text->widthFactor(), 0.8);
      // The text runs along Y, a quarter turn from X about the Z normal.
      EXPECT_NEAR(text->rotation(), kPi / 2, 1e-12);
    } else if (what == "circle through three points") {
      OdDbCirclePtr circle = OdDbCircle::cast(entities[0]);
      EXPECT_TRUE(near(circle->center(), OdGePoint3d(1, 1, 1)));
      EXPECT_NEAR(circle->radius(), std::sqrt(2.0), 1e-12);
    }
  }
}

// Polyline points go into the plane of the normal; the elevation is the last point's height there. Arcs
// run from their start vector about their normal whichever way the normal points.
TEST(YlRcDraw, CollectedPolylinesAndArcsKeepTheirPlane) {
  OdArray<OdRxObjectPtr> entities;
  YlRcDraw draw(&entities);
  // The heights differ on purpose, 4, 4 and 5, to show that the last one becomes the elevation of
  // the flat polyline.
  const OdGePoint3d path[3] = {{0, 0, 4}, {1, 0, 4}, {1, 1, 5}};
  draw.polyline(3, path);
  const OdGeVector3d down = -OdGeVector3d::kZAxis;
  // Measured along the downward normal, z = -3 is the elevation +3. The points read back below
  // must still be these ones in world coordinates.
  const OdGePoint3d below[2] = {{1, 2, -3}, {4, 2, -3}};
  draw.polyline(2, below, &down);
  // The same start vector and angle turn opposite ways: from (3, 1) a quarter turn about +Z ends
  // at (1, 3), about -Z at (1, -1).
  for (const OdGeVector3d& normal : {OdGeVector3d::kZAxis, down})
    draw.circularArc(OdGePoint3d(1, 1, 0), 2.0, normal, OdGeVector3d::kXAxis, kPi / 2);
  draw.circularArc(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0));
  ASSERT_EQ(entities.size(), 5u);

  OdDbPolylinePtr flat = OdDbPolyline::cast(entities[0]);
  ASSERT_EQ(flat->numVerts(), 3u);
  EXPECT_EQ(flat->elevation(), 5.0);
  OdDbPolylinePtr turned = OdDbPolyline::cast(entities[1]);
  EXPECT_EQ(turned->normal(), down);
  EXPECT_EQ(turned->elevation(), 3.0);
  for (unsigned i = 0; i < 2; ++i) {
    OdGePoint3d p;
    turned->getPointAt(i, p);
    EXPECT_TRUE(near(p, below[i])) << i;
  }
  const OdGePoint3d ends[3][2] = {{{3, 1, 0}, {1, 3, 0}}, {{3, 1, 0}, {1, -1, 0}}, {{0, 0, 0}, {2, 0, 0}}};
  for (int i = 0; i < 3; ++i) {
    // The two polylines come first, so the arcs are entities 2 to 4.
    OdDbArcPtr arc = OdDbArc::cast(entities[2 + i]);
    ASSERT_FALSE(arc.isNull());
    OdGePoint3d start, end, through;
    arc->getStartPoint(start);
    arc->getEndPoint(end);
    // The three-point arc runs clockwise in plan: its ends may come either way round.
    if (i == 2 && near(start, ends[i][1])) std::swap(start, end);
    EXPECT_TRUE(near(start, ends[i][0])) << i;
    EXPECT_TRUE(near(end, ends[i][1])) << i;
  }
  OdGePoint3d top;
  // The ends alone would fit either half of the circle about (1, 0). The point nearest to (1, 5)
  // is (1, 1) on the upper half; on the lower half it would be one of the ends.
  OdDbArc::cast(entities[4])->getClosestPointTo(OdGePoint3d(1, 5, 0), top);
  EXPECT_TRUE(near(top, OdGePoint3d(1, 1, 0)));
}

// Both drawing modes are checked against a recorder: first the world context, then the viewport
// context, and last an adaptor with no context at all.
TEST(YlRcDraw, DrawingModesForwardToTheirContext) {
  OdGiRecorder rec;
  rec.setRegenType(kOdGiStandardDisplay);
  rec.setDragging(true);
  YlRcDraw world(rec.worldDraw());
  // A world context starts with the save-as flag on; the viewport adaptor below and the collecting
  // one start with it off.
  EXPECT_TRUE(world.getSaveAsFlag());
  EXPECT_EQ(world.regenType(), kOdGiStandardDisplay);
  // Compared by address: the adaptor hands out the context's own traits, so a setting made through
  // it is seen by the context at once.
  EXPECT_EQ(&world.subEntityTraits(), &rec.traits());
  // The host is not dragging, whatever the context says.
  EXPECT_FALSE(world.isDragging());

  const OdGeVector3d normal(0, 0, 1);
  const OdGePoint3d pts[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  // Here the marker does reach the context's traits, while in collect mode it is dropped.
  world.setSelectionMarker(9);
  world.circle(OdGePoint3d(1, 1, 0), 2.0, normal);
  world.polyline(3, pts, &normal, 4);
  world.text(pts[1], normal, OdGeVector3d::kXAxis, OdString(u"12"), -1, true, nullptr, OdDbObjectId());
  world.mesh(2, 2, pts);
  // Changes what the same circle call yields: a circle record before, a polygon of samples after.
  world.subEntityTraits().setFillType(kOdGiFillAlways);
  world.circle(OdGePoint3d(1, 1, 0), 2.0, normal);
  const std::vector<OdGiRecord>& r = rec.records();
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].kind, OdGiRecord::kCircle);
  EXPECT_EQ(r[0].traits.selectionMarker, 9);
  EXPECT_EQ(r[1].kind, OdGiRecord::kPolyline);
  // The marker 4 passed to polyline() is not handed on; the context receives -1.
  EXPECT_EQ(r[1].baseSubEntMarker, -1);
  EXPECT_EQ(r[2].kind, OdGiRecord::kText);
  EXPECT_EQ(r[2].text, OdString(u"12"));
  EXPECT_EQ(r[3].kind, OdGiRecord::kMesh);
  // A filled circle: a closed polygon of samples within r/500 of the circle.
  ASSERT_EQ(r[4].kind, OdGiRecord::kPolygon);
  // The end repeats the start, so more than 60 points make at least 60 chords. With 60 the gap at
  // radius 2 is 2 * (1 - cos 3°), about 0.0027, inside the limit of 2 / 500 = 0.004.
  ASSERT_GT(r[4].points.size(), 60u);
  EXPECT_EQ(r[4].points.front(), r[4].points.back());
  for (size_t i = 1; i < r[4].points.size(); ++i) {
    // A chord is farthest from its circle at its middle, so testing the middle bounds the whole
    // chord.
    const OdGePoint3d mid = r[4].points[i - 1] + (r[4].points[i] - r[4].points[i - 1]) * 0.5;
    EXPECT_NEAR(r[4].points[i].distanceTo(OdGePoint3d(1, 1, 0)), 2.0, 1e-12);
    EXPECT_LE(2.0 - mid.distanceTo(OdGePoint3d(1, 1, 0)), 2.0 / 500);
  }
  // It lies in the plane of its normal.
  rec.clear();
  // With the normal along X the circle through this centre stays at x = 1; samples made in the XY
  // plane would leave it.
  world.circle(OdGePoint3d(1, 1, 0), 2.0, OdGeVector3d::kXAxis);
  ASSERT_EQ(rec.records().size(), 1u);
  for (const OdGePoint3d& p : rec.records()[0].points) EXPECT_NEAR(p.x, 1.0, 1e-12);

  YlRcDraw viewport(rec.viewportDraw());
  EXPECT_FALSE(viewport.getSaveAsFlag());
  OdGePoint3d location, target;
  viewport.getCameraLocation(location);
  viewport.getCameraTarget(target);
  EXPECT_EQ(location, rec.viewportDraw()->viewport().getCameraLocation());
  EXPECT_EQ(target, rec.viewportDraw()->viewport().getCameraTarget());
  rec.clear();
  viewport.circularArc(pts[0], pts[1], pts[2], kOdGiArcChord);
  ASSERT_EQ(rec.records().size(), 1u);
  EXPECT_EQ(rec.records()[0].arcType, kOdGiArcChord);
  // Shows that the arc went through the viewport's geometry and not through the world's.
  EXPECT_TRUE(rec.records()[0].viewportGeometry);

  // An arc out of the XY plane goes by its centre, radius and normal (an outside reader takes a three-point
  // arc in plan, where this half circle's ends fall on one point); its ends and middle are the points'.
  rec.clear();
  // These points lie in the XZ plane, on the circle of radius 1 about (0, 0, 1): the top, the side
  // and the bottom.
  const OdGePoint3d upright[3] = {{0, 0, 2}, {1, 0, 1}, {0, 0, 0}};
  viewport.circularArc(upright[0], upright[1], upright[2], kOdGiArcSimple);
  ASSERT_EQ(rec.records().size(), 1u);
  const OdGiRecord& arc = rec.records()[0];
  EXPECT_EQ(arc.kind, OdGiRecord::kCircularArc);
  EXPECT_TRUE(arc.points.empty());
  EXPECT_TRUE(near(arc.center, OdGePoint3d(0, 0, 1)));
  EXPECT_NEAR(arc.radius, 1.0, 1e-12);
  // Parallel allows both +Y and -Y, and the sweep may have either sign. The three points checked
  // below settle that normal, sign and start vector agree.
  EXPECT_TRUE(arc.normal.isParallelTo(OdGeVector3d::kYAxis));
  EXPECT_NEAR(std::fabs(arc.sweepAngle), kPi, 1e-12);
  // Gives the point of the arc at an angle by turning a copy of the start vector about the normal;
  // 0, half the sweep and the whole sweep must give back the three points.
  const auto along = [&](double angle) {
    return arc.center + OdGeVector3d(arc.startVector).rotateBy(angle, arc.normal);
  };
  EXPECT_TRUE(near(along(0.0), upright[0]));
  EXPECT_TRUE(near(along(arc.sweepAngle / 2), upright[1]));
  EXPECT_TRUE(near(along(arc.sweepAngle), upright[2]));

  // Without a context: nothing, an invalid regen type, and the camera point left alone.
  YlRcDraw none(static_cast<OdGiViewportDraw*>(nullptr));
  EXPECT_EQ(none.regenType(), eOdGiRegenTypeInvalid);
  EXPECT_FALSE(none.isDragging());
  // Starts from a value that no default would give, so a call that writes anything shows.
  location = OdGePoint3d(7, 7, 7);
  none.getCameraLocation(location);
  EXPECT_EQ(location, OdGePoint3d(7, 7, 7));
  // With no context to ask, the adaptor falls back on traits of its own, so callers can set them
  // without a check.
  EXPECT_TRUE(none.subEntityTraits().isKindOf(YlRcDrawTraits::desc()));
  EXPECT_TRUE(none.circle(pts[0], 1.0, normal));
  EXPECT_TRUE(none.plineSaveAs(fiveVertexPolyline().get(), 0, 0));
}

// Parts of a five-vertex polyline in every mode: how many pieces come out and what they are.
TEST(YlRcDraw, PolylineRangesInEveryMode) {
  OdDbPolylinePtr source = fiveVertexPolyline();
  // The first two use the world adaptor with the save-as flag on and off, kViewport the viewport
  // adaptor, kCollect the one that fills the array.
  enum How { kSaveAs, kWhole, kViewport, kCollect };
  struct Case {
    How how;
    OdUInt32 start, count;
    std::vector<OdGiRecord::Kind> drawn;  // drawing modes
    unsigned vertices;                    // collect mode: vertices of the one polyline, 0 for none
  };
  using K = OdGiRecord;
  // The count is in segments, and five open vertices have four. From 1 for 2 takes segments 1 and
  // 2, thus vertices 1 to 3, three in all. From 3 for 2 would need a fifth segment and yields
  // nothing rather than a shortened part. A count of 0 takes the whole polyline from vertex 0, but
  // nothing from vertex 2.
  const Case cases[] = {
      {kSaveAs, 0, 0, {K::kPolyline, K::kCircularArc, K::kPolyline, K::kPolyline}, 0},
      {kSaveAs, 1, 2, {K::kCircularArc, K::kPolyline}, 0},
      {kSaveAs, 3, 2, {}, 0},
      {kSaveAs, 2, 0, {}, 0},
      // Drawn whole, the kit's polyline gives its straight runs and its arcs (the slightest bulge is one).
      {kWhole, 0, 0, {K::kPolyline, K::kCircularArc, K::kPolyline, K::kCircularArc}, 0},
      {kViewport, 0, 2, {K::kPolyline, K::kCircularArc}, 0},
      {kViewport, 3, 2, {}, 0},
      {kCollect, 0, 0, {}, 5},
      {kCollect, 1, 2, {}, 3},
      {kCollect, 3, 2, {}, 0},
  };
  for (const Case& c : cases) {
    // Both entry points must give the same pieces for a range, so the expected values are shared.
    for (bool gsMarker : {false, true}) {
      const std::string what = std::to_string(c.how) + " from " + std::to_string(c.start) + " for " +
                               std::to_string(c.count) + (gsMarker ? " with markers" : "");
      OdGiRecorder rec;
      OdArray<OdRxObjectPtr> entities;
      YlRcDraw world(rec.worldDraw()), viewport(rec.viewportDraw()), collect(&entities);
      // Set for both cases, because a world adaptor starts with the flag on and would otherwise
      // draw kWhole piece by piece.
      world.setSaveAsFlag(c.how == kSaveAs);
      YlRcDraw& draw = c.how == kCollect ? collect : c.how == kViewport ? viewport : world;
      EXPECT_TRUE(gsMarker ? draw.plineGSMarker(source.get(), c.start, c.count)
                           : draw.plineSaveAs(source.get(), c.start, c.count));
      std::vector<OdGiRecord::Kind> kinds;
      for (const OdGiRecord& r : rec.records()) kinds.push_back(r.kind);
      EXPECT_EQ(kinds, c.drawn) << what;
      ASSERT_EQ(entities.size(), c.vertices ? 1u : 0u) << what;
      // The drawing modes end here; the rest reads the one collected polyline.
      if (!c.vertices) continue;
      OdDbPolylinePtr part = OdDbPolyline::cast(entities[0]);
      ASSERT_EQ(part->numVerts(), c.vertices) << what;
      OdGePoint2d p, q;
      part->getPointAt(0, p);
      source->getPointAt(c.start, q);
      EXPECT_EQ(p, q) << what;
      // The half circle starts at source vertex 1, which is vertex 1 of a part from 0 and vertex 0
      // of a part from 1. The index is unsigned, so a collected case starting at 2 or later would
      // need another check here.
      EXPECT_EQ(part->getBulgeAt(1 - c.start), 1.0) << what;
      double startWidth, endWidth;
      part->getWidthsAt(0, startWidth, endWidth);
      // The part keeps its source vertex's width: 0.1 when it starts at vertex 1.
      EXPECT_NEAR(startWidth, 0.1 * c.start, 1e-12) << what;
      EXPECT_EQ(part->elevation(), 2.0) << what;
      // The traits' colour replaces the source's.
      EXPECT_EQ(part->colorIndex(), 256) << what;
    }
  }

  // Save-as pieces lie at elevation 0; the half circle passes through its middle point.
  OdGiRecorder rec;
  YlRcDraw world(rec.worldDraw());
  // Segments 1 to 3 give three pieces: the half circle, a straight piece and the segment with the
  // tiny bulge.
  world.plineSaveAs(source.get(), 1, 3);
  const std::vector<OdGiRecord>& r = rec.records();
  ASSERT_EQ(r.size(), 3u);
  ASSERT_EQ(r[0].points.size(), 3u);
  EXPECT_TRUE(near(r[0].points[0], OdGePoint3d(1, 0, 0)));
  // A positive bulge runs anticlockwise, so from (1, 0) to (3, 0) the arc passes below its centre
  // (2, 0), through (2, -1).
  EXPECT_TRUE(near(r[0].points[1], OdGePoint3d(2, -1, 0)));
  EXPECT_TRUE(near(r[0].points[2], OdGePoint3d(3, 0, 0)));
  EXPECT_EQ(r[2].kind, OdGiRecord::kPolyline);
  // The bulge of 5e-9 is dropped and the piece is a straight line between its two vertices, while
  // drawing the polyline whole makes an arc of it.
  EXPECT_EQ(r[2].points, (std::vector<OdGePoint3d>{{4, 1, 0}, {6, 1, 0}}));
  EXPECT_EQ(r[2].baseSubEntMarker, -1);
}

}  // namespace
