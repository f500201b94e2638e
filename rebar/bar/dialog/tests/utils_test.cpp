// Text copy, end directions, bend values, end trimming, angles, word lookup and the dialog conversions.
#include <cmath>
#include <cstdlib>
#include <random>

#include "BarDialogParams.h"
#include "BarDialogUtils.h"
#include "BarGeometry.h"
#include "BarSelection.h"
#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "HostScript.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeInterval.h"
#include "UnitsAndInputs.h"
#include "win/module.h"
#include "win/text.h"
#include "definition_env.h"

namespace {

OdGePoint3dArray pts(std::initializer_list<OdGePoint3d> list) {
  OdGePoint3dArray a;
  for (const OdGePoint3d& p : list) a.append(p);
  return a;
}
OdArray<int32_t> ints(std::initializer_list<int32_t> list) {
  OdArray<int32_t> a;
  for (int32_t v : list) a.append(v);
  return a;
}

#define EXPECT_VEC(actual, ex, ey, ez) \
  EXPECT_TRUE((actual).isEqualTo(OdGeVector3d(ex, ey, ez), OdGeTol(1e-9))) \
      << (actual).x << " " << (actual).y << " " << (actual).z

}  // namespace

TEST(DialogUtils, FindWordIndex) {
  struct Case { const char16_t* list; const char16_t* word; int32_t expected; };
  const Case cases[] = {
      {u"PQ RS TU", u"RS", 1}, {u"PQ RS TU", u"TU", 2}, {u"PQ RS", u"R", -1}, {u"PQ RS", u"RST", -1},
      {u"  PQ", u"PQ", 0},     {u"PQ RS", u"", -1},     {u"PQ\tRS", u"RS", -1}, {u"PQ\tRS TU", u"TU", 1},
      {u"pq", u"PQ", -1},      {u"", u"PQ", -1},        {u"PQ   ", u"XY", -1},
      {nullptr, u"PQ", -1},    {u"PQ", nullptr, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(FindWordIndex(c.list, c.word), c.expected);
}

TEST(DialogUtils, WorkedExamples) {
  const OdGePoint3dArray line = pts({{0, 0, 0}, {100, 0, 0}});
  EXPECT_VEC(BarStartDirection(line, {}), -100, 0, 0);
  EXPECT_VEC(BarEndDirection(line, {}), 100, 0, 0);
  const OdGePoint3dArray half = pts({{0, 0, 0}, {50, 50, 0}, {100, 0, 0}});
  EXPECT_VEC(BarStartDirection(half, ints({0})), 0, -1, 0);
  EXPECT_VEC(BarEndDirection(half, ints({0})), 0, -1, 0);
  // Too short for a direction.
  EXPECT_VEC(BarStartDirection(pts({{1, 2, 3}}), {}), 0, 0, 0);
  EXPECT_VEC(BarStartDirection(line, ints({0})), 0, 0, 0);
  EXPECT_VEC(BarEndDirection(OdGePoint3dArray(), {}), 0, 0, 0);

  EXPECT_VEC(PerpendicularVectorCW(OdGeVector3d(1, 0, 0)), 0, -1, 0);
  EXPECT_VEC(PerpendicularVectorCW(OdGeVector3d(2, 3, 4)), 3, -2, 4);

  EXPECT_EQ(RoundAnchorTypeFromDialog(true, true), 0);
  EXPECT_EQ(RoundAnchorTypeFromDialog(true, false), 0);
  EXPECT_EQ(RoundAnchorTypeFromDialog(false, true), 3);
  EXPECT_EQ(RoundAnchorTypeFromDialog(false, false), 1);
  EXPECT_EQ(RoundTypeFromDialog(-1), -1);
  EXPECT_EQ(RoundTypeFromDialog(7), 7);

  const OdGeVector3d z(0, 0, 1);
  EXPECT_NEAR(SignedAngleTo(OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0), z), M_PI / 2, 1e-12);
  // Clockwise by a small angle: negative rather than nearly 2π.
  EXPECT_NEAR(SignedAngleTo(OdGeVector3d(1, 0, 0), OdGeVector3d(1, -1, 0), z), -M_PI / 4, 1e-12);
  // Past the half turn but pointing away: kept as it is.
  EXPECT_NEAR(SignedAngleTo(OdGeVector3d(1, 0, 0), OdGeVector3d(-1, -1, 0), z), 5 * M_PI / 4, 1e-12);
}

TEST(DialogUtils, DupString) {
  EXPECT_EQ(DupString(nullptr), nullptr);
  char16_t* copy = DupString(u"Ø 12");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::u16string(copy), u"Ø 12");
  std::free(copy);
  copy = DupString(u"");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[0], u'\0');
  std::free(copy);
}

TEST(DialogUtils, BendValues) {
  OdArray<double> values;
  BuildVertexBendValues(5, values, pts({{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}), {});
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], 0); EXPECT_EQ(values[1], 5); EXPECT_EQ(values[2], 5); EXPECT_EQ(values[3], 0);

  // A line tangent into a half circle, then a corner out of it: the tangent joint and the arc middle get
  // 0, the corner keeps the value.
  const OdGePoint3dArray tangent = pts({{0, -100, 0}, {0, 0, 0}, {50, 50, 0}, {100, 0, 0}, {200, 0, 0}, {200, 100, 0}});
  values.clear();
  BuildVertexBendValues(5, values, tangent, ints({1}));
  ASSERT_EQ(values.size(), 6u);
  const double expected[] = {0, 0, 0, 5, 5, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(values[i], expected[i]) << i;

  // Existing entries are only cleared, never raised.
  OdArray<double> given;
  for (double v : {7.0, 7.0, 7.0}) given.append(v);
  BuildVertexBendValues(5, given, pts({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}), {});
  ASSERT_EQ(given.size(), 4u);
  EXPECT_EQ(given[0], 0); EXPECT_EQ(given[1], 7); EXPECT_EQ(given[2], 7); EXPECT_EQ(given[3], 0);

  // Arc starts whose three points are not all in the list count as no arc (nothing read past the list).
  values.clear();
  BuildVertexBendValues(5, values, pts({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}), ints({1, 2, 5, -3}));
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[1], 5);
}

TEST(DialogUtils, TrimShortEnds) {
  // The limit is a thousandth of the stored diameter taken into drawing units; the cases are in multiples
  // of it.
  const double units = UnitsAndInputs().getUnitFactor();
  ASSERT_GT(units, 1.0);
  const double L = 0.012 * units;
  auto P = [L](double x, double y) { return OdGePoint3d(x * L, y * L, 0); };
  struct Case {
    OdGePoint3dArray points; OdArray<int32_t> arcs; size_t after; OdArray<int32_t> arcsAfter; OdGePoint3d first;
  };
  const Case cases[] = {
      {pts({P(0, 0), P(0.5, 0)}), {}, 2, {}, P(0, 0)},  // two points never change
      {pts({P(0, 0), P(0.5, 0), P(100, 0), P(100, 1)}), ints({1}), 2, ints({0}), P(0.5, 0)},
      {pts({P(0, 0), P(1.01, 0), P(100, 0), P(100, 1.01)}), {}, 4, {}, P(0, 0)},
      // The arc that began at the dropped point goes with it.
      {pts({P(0, 0), P(0.1, 0), P(50, 50), P(100, 0)}), ints({0, 1}), 3, ints({0}), P(0.1, 0)},
  };
  for (const Case& c : cases) {
    OdGePoint3dArray points = c.points;
    OdArray<int32_t> arcs = c.arcs;
    OdArray<double> values;
    OdGeVector3dArray vectors;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      values.append(double(i));
      vectors.append(OdGeVector3d(double(i), 0, 0));
    }
    TrimShortEndSegments(points, values, vectors, arcs, 12.0);
    EXPECT_EQ(points.size(), c.after);
    EXPECT_TRUE(points[0].isEqualTo(c.first));
    EXPECT_EQ(arcs, c.arcsAfter);
    EXPECT_EQ(values.size(), c.points.size() - 1 - (c.points.size() - c.after));
    EXPECT_EQ(vectors.size(), values.size());
  }
}

// The start direction of a list is the end direction of the list reversed, and an arc end's direction is
// the arc's own tangent pointing away from it.
TEST(DialogUtils, EndDirectionsProperty) {
  std::mt19937 random(1234);
  std::uniform_real_distribution<double> coord(-500, 500);
  for (int round = 0; round < 200; ++round) {
    const int n = 3 + int(random() % 5);
    OdGePoint3dArray points;
    for (int i = 0; i < n; ++i) points.append(OdGePoint3d(coord(random), coord(random), 0));
    const bool arcAtStart = random() % 2, arcAtEnd = random() % 2;
    OdArray<int32_t> arcs;
    if (arcAtStart) arcs.append(0);
    if (arcAtEnd && n - 3 != 0) arcs.append(n - 3);
    OdGePoint3dArray reversed;
    for (int i = n - 1; i >= 0; --i) reversed.append(points[i]);
    OdArray<int32_t> reversedArcs;
    for (int32_t a : arcs) reversedArcs.append(n - 3 - a);

    const OdGeVector3d start = BarStartDirection(points, arcs);
    const OdGeVector3d end = BarEndDirection(points, arcs);
    EXPECT_TRUE(start.isEqualTo(BarEndDirection(reversed, reversedArcs), OdGeTol(1e-7)));
    EXPECT_TRUE(end.isEqualTo(BarStartDirection(reversed, reversedArcs), OdGeTol(1e-7)));

    auto outwardTangent = [](const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
      OdGeCircArc3d arc(a, b, c);
      OdGeInterval interval;
      arc.getInterval(interval);
      OdGeVector3dArray d;
      // The arc runs from a to c or the other way round; either way the outward tangent at a leaves it.
      if (arc.startPoint().isEqualTo(a, OdGeTol(1e-6))) {
        arc.evalPoint(interval.lowerBound(), 1, d);
        return (-d[0]).normal();
      }
      arc.evalPoint(interval.upperBound(), 1, d);
      return d[0].normal();
    };
    if (arcs.contains(0))
      EXPECT_TRUE(start.isEqualTo(outwardTangent(points[0], points[1], points[2]), OdGeTol(1e-7))) << round;
    if (arcs.contains(n - 3))
      EXPECT_TRUE(end.isEqualTo(outwardTangent(points[n - 1], points[n - 2], points[n - 3]), OdGeTol(1e-7)))
          << round;
  }
}

TEST(DialogUtils, ParamsRecord) {
  BarDialogParams params;
  EXPECT_EQ(params.outerDimensions, 1);
  EXPECT_TRUE(params.cutViewId.isNull());
  params.shapeType = 5;
  params.shapeRow = 3;
  params.sideLengths[19] = 1.5;
  params.shapeDims[0] = 2.5;
  EXPECT_EQ(params.dims().shapeType, 5);
  EXPECT_EQ(params.dims().variant, 3);
  EXPECT_EQ(params.dims().dimensions[19], 1.5);
  EXPECT_EQ(params.dims().covers[0], 2.5);
}

namespace {
// Counts the objects it is asked about in its data and takes every one.
bool CountingFilter(OdDbEntity*, void* data) {
  ++*static_cast<int32_t*>(data);
  return true;
}
}  // namespace

TEST(DialogUtils, SelectByCrossingThroughTheDescriptionPlugin) {
  // Found by name, the description plug-in answers with the caller's arguments handed on unchanged: its
  // pick from the host script, the filter with the caller's data, the keywords, the text and the number.
  ScratchDocument document;
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  OdDbBlockTableRecordPtr space = document.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId lineId = space->appendOdDbEntity(line.get());
  OdDbObjectIdArray ids;
  OdGePoint3d point;
  OdArray<int32_t> markers;
  int32_t asked = 0, value = 0;
  char16_t typed[500] = {};
  auto call = [&](const char16_t* script) {
    ovhost::scriptClear();
    ovhost::scriptAppend(script);
    ids.clear();
    markers.clear();
    return CallSelectByCrossing(u"A", &ids, &point, &CountingFilter, &asked, 0, OdDbLine::desc(), 0, 0, nullptr,
                                u"Left Right", typed, &markers, 0, &value, 0);
  };
  EXPECT_EQ(call(u"5,0\n"), 0);
  EXPECT_EQ(ids, OdDbObjectIdArray{lineId});
  EXPECT_EQ(point, OdGePoint3d(5, 0, 0));
  EXPECT_EQ(markers.size(), 1u);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(call(u"Right\n"), 23);
  EXPECT_EQ(std::u16string(typed), u"Right");
  EXPECT_EQ(call(u"12\n"), 10);
  EXPECT_EQ(value, 12);
  // Nothing left in the script: the pick is cancelled.
  EXPECT_EQ(call(u""), 372);
  EXPECT_TRUE(ids.isEmpty());
}
