// The projected arc of a spatial bar: its mirror, how finely it is drawn, its points appended to an outline,
// its text, how it is made from a projected circular arc, and its 72 raw bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DbPolyline.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeScale3d.h"
#include "GiRecorder.h"
#include "SpatialArcData.h"
#include "tagged_stream.h"

namespace {
constexpr double kF = SpatialArcData::kFullAngle;
constexpr double kPi = 3.141592653589793;
const double kS = std::sqrt(2.0) / 2.0;

SpatialArcData arc(OdGePoint3d center, OdGeVector3d axis, double ratio, double start, double end) {
  SpatialArcData a;
  a.center = center;
  a.majorAxis = axis;
  a.radiusRatio = ratio;
  a.startAngle = start;
  a.endAngle = end;
  return a;
}

std::vector<OdGePoint2d> vertices(const OdDbPolyline& p) {
  std::vector<OdGePoint2d> out(p.numVerts());
  for (unsigned i = 0; i < p.numVerts(); ++i) p.getPointAt(i, out[i]);
  return out;
}
}  // namespace

TEST(SpatialArcData, AMirrorTurnsTheAnglesRound) {
  SpatialArcData a = arc({1, 2, 0}, {3, 0, 0}, 0.5, 0.5, 2.0);
  a.transformBy(OdGeMatrix3d::scaling(OdGeScale3d(1, -1, 1)));
  EXPECT_DOUBLE_EQ(a.startAngle, kF - 2.0);
  EXPECT_DOUBLE_EQ(a.endAngle, kF - 0.5);
  EXPECT_TRUE(a.center.isEqualTo(OdGePoint3d(1, -2, 0)));

  SpatialArcData turned = arc({1, 0, 0}, {3, 0, 0}, 0.5, 0.5, 2.0);
  turned.transformBy(OdGeMatrix3d::rotation(kPi / 2, OdGeVector3d::kZAxis));
  EXPECT_DOUBLE_EQ(turned.startAngle, 0.5);
  EXPECT_TRUE(turned.majorAxis.isEqualTo(OdGeVector3d(0, 3, 0)));
  EXPECT_TRUE(turned.center.isEqualTo(OdGePoint3d(0, 1, 0)));
}

TEST(SpatialArcData, DrawnAsFinelyAsTheDeviationAsks) {
  struct Case {
    const char* what;
    double radius, deviation, start, end;
    size_t segments;
  } cases[] = {
      {"a major radius of 0", 0, 0.01, 0, kF, 512},
      {"a tiny deviation", 10, 1e-20, 0, kF, 512},
      {"a huge deviation", 10, 1e6, 0, kF, 2},
      {"a deviation of 0", 10, 0, 0, kF, 512},
      {"a full turn at step 0.1", 10, 0.1, 0, kF, 63},
      {"a half turn at step 0.1", 10, 0.1, 0, kPi, 32},
      {"across the start of the turn", 10, 0.1, kF - 0.45, 0.5, 10},
  };
  for (const Case& c : cases) {
    OdGiRecorder recorder;
    recorder.setDeviation(c.deviation);
    arc({0, 0, 0}, {c.radius, 0, 0}, 1, c.start, c.end).draw(recorder.worldDraw(), 0.5);
    size_t points = 0;
    for (const OdGiRecord& r : recorder.records()) points += r.points.size();
    EXPECT_EQ(points, c.segments + 1) << c.what;
  }
}

TEST(SpatialArcData, AppendsItsPoints) {
  const SpatialArcData quarter = arc({1, 1, 0}, {2, 0, 0}, 0.5, 0, kPi / 2);
  OdDbPolylinePtr forward = OdDbPolyline::createObject();
  quarter.appendPoints(forward.get(), 2);
  std::vector<OdGePoint2d> p = vertices(*forward);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_TRUE(p[0].isEqualTo(OdGePoint2d(3, 1)));
  EXPECT_TRUE(p[1].isEqualTo(OdGePoint2d(1 + 2 * kS, 1 + kS)));  // parameter 45 degrees
  EXPECT_TRUE(p[2].isEqualTo(OdGePoint2d(1, 2)));

  // The outline already ends at the arc's end: the points come from the end, n + 1 of them.
  OdDbPolylinePtr joined = OdDbPolyline::createObject();
  joined->addVertexAt(0, OdGePoint2d(1, 2.1));
  quarter.appendPoints(joined.get(), 4);
  p = vertices(*joined);
  ASSERT_EQ(p.size(), 6u);
  EXPECT_TRUE(p[1].isEqualTo(OdGePoint2d(1, 2)));
  EXPECT_TRUE(p[5].isEqualTo(OdGePoint2d(3, 1)));
  for (unsigned i = 0; i < joined->numVerts(); ++i) EXPECT_EQ(joined->getBulgeAt(i), 0.0);

  // A turned axis, and an angle that is no quarter turn: the point lies on the ellipse at that angle.
  const SpatialArcData turned = arc({0, 0, 0}, {0, 2, 0}, 0.5, 0.3, 1.0);
  OdDbPolylinePtr t = OdDbPolyline::createObject();
  turned.appendPoints(t.get(), 3);
  p = vertices(*t);
  ASSERT_EQ(p.size(), 4u);
  const OdGeVector2d first = p[0].asVector();
  EXPECT_NEAR(std::atan2(first.y, first.x), kPi / 2 + 0.3, 1e-12);
  for (const OdGePoint2d& q : p)  // major axis along Y, 2; minor along -X, 1
    EXPECT_NEAR(q.y * q.y / 4 + q.x * q.x, 1.0, 1e-12);

  OdDbPolylinePtr none = OdDbPolyline::createObject();
  quarter.appendPoints(none.get(), 1);
  EXPECT_EQ(none->numVerts(), 0u);
}

TEST(SpatialArcData, PlacesItsTextOutsideTheMiddle) {
  const SpatialArcData a = arc({0, 0, 0}, {2, 0, 0}, 1, 0, kPi / 2);
  OdGePoint3d position;
  OdGeVector3d direction;
  // Read along +X the tangent at 45 degrees is turned round; the text stands outside at the gap.
  a.placeText(OdGeVector3d::kXAxis, 1, 0.3, 0.5, position, direction);
  EXPECT_TRUE(direction.isEqualTo(OdGeVector3d(kS, -kS, 0)));
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(2 * kS, 3 * kS, 0)));
  // Read along -X the tangent stays; the text's height then lies toward the arc, so it moves out by it.
  a.placeText(-OdGeVector3d::kXAxis, 1, 0.3, 0.5, position, direction);
  EXPECT_TRUE(direction.isEqualTo(OdGeVector3d(-kS, kS, 0)));
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(2.8 * kS + 0.5 * kS, 2.8 * kS - 0.5 * kS, 0)));
  // An arc that ends before it starts takes its middle across the start of the turn (here at the full angle).
  arc({0, 0, 0}, {2, 0, 0}, 1, kF - 1, 1).placeText(OdGeVector3d::kYAxis, 0, 0, 0, position, direction);
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(2 * std::cos(kF), 2 * std::sin(kF), 0), OdGeTol(1e-9)));
}

TEST(SpatialArcData, AnArcSeenEdgeOnKeepsItsTextOnTheArc) {
  // Ratio 0 with the middle at a right angle to the major axis: no radial direction to move out along.
  OdGePoint3d position;
  OdGeVector3d direction;
  arc({1, 1, 0}, {2, 0, 0}, 0, 0, kPi).placeText(OdGeVector3d::kXAxis, 1, 0.3, 0.5, position, direction);
  EXPECT_TRUE(direction.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(0.5, 1, 0)));
  // A point of an arc: neither direction exists.
  arc({1, 1, 0}, {0, 0, 0}, 1, 0, kPi).placeText(OdGeVector3d::kXAxis, 1, 0.3, 0.5, position, direction);
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(1, 1, 0)));
  EXPECT_TRUE(direction.isZeroLength());
}

TEST(SpatialArcData, MadeFromAProjectedArc) {
  struct Case {
    const char* what;
    OdGeVector3d normal;
    double ratio;
  } cases[] = {
      {"face on", {0, 0, 1}, 1},
      {"face on, seen from behind", {0, 0, -1}, 1},
      {"tilted by 60 degrees", {0, -std::sin(kPi / 3), std::cos(kPi / 3)}, 0.5},
      {"tilted by 120 degrees", {0, -std::sin(2 * kPi / 3), std::cos(2 * kPi / 3)}, 0.5},
  };
  for (const Case& c : cases) {
    const OdGeCircArc3d circular(OdGePoint3d(1, 2, 5), c.normal, c.normal.perpVector(), 3, 0.3, 2.0);
    SpatialArcData a;
    a.fromProjectedArc(circular);
    EXPECT_TRUE(a.center.isEqualTo(OdGePoint3d(1, 2, 0))) << c.what;
    EXPECT_NEAR(a.majorAxis.length(), 3, 1e-12) << c.what;
    EXPECT_NEAR(a.radiusRatio, c.ratio, 1e-12) << c.what;
    // Its points run along the projection, from the projected start to the projected end.
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    a.appendPoints(p.get(), 8);
    const std::vector<OdGePoint2d> v = vertices(*p);
    ASSERT_EQ(v.size(), 9u) << c.what;
    const OdGePoint3d s = circular.startPoint(), e = circular.endPoint();
    const bool behind = c.normal.z < 0;
    EXPECT_TRUE(v.front().isEqualTo(behind ? OdGePoint2d(e.x, e.y) : OdGePoint2d(s.x, s.y), OdGeTol(1e-9)))
        << c.what;
    EXPECT_TRUE(v.back().isEqualTo(behind ? OdGePoint2d(s.x, s.y) : OdGePoint2d(e.x, e.y), OdGeTol(1e-9)))
        << c.what;
  }
}

TEST(SpatialArcData, FiledAsItsSeventyTwoBytes) {
  const SpatialArcData a = arc({1, 2, 3}, {4, 5, 6}, 0.75, 0.25, 1.5);
  const double fields[9] = {1, 2, 3, 4, 5, 6, 0.75, 0.25, 1.5};
  uint8_t golden[72];
  std::memcpy(golden, fields, 72);  // little-endian doubles in field order
  uint8_t bytes[72];
  a.toBytes(bytes);
  EXPECT_EQ(std::memcmp(bytes, golden, 72), 0);
  EXPECT_EQ(Written(a), TaggedStream().bytes(golden, 72).data());

  SpatialArcData read;
  ASSERT_EQ(read.readDwg(TaggedStream().bytes(golden, 72).reader().get()), eOk);
  read.toBytes(bytes);
  EXPECT_EQ(std::memcmp(bytes, golden, 72), 0);

  // Too few bytes, or a number no drawing holds: refused, the record unchanged.
  SpatialArcData kept;
  EXPECT_EQ(kept.fromBytes(golden, 71), eInvalidInput);
  double damaged[9] = {1, 2, 3, 4, 5, 6, 0.75, std::nan(""), 1.5};
  EXPECT_EQ(kept.fromBytes(reinterpret_cast<const uint8_t*>(damaged), 72), eInvalidInput);
  damaged[7] = INFINITY;
  EXPECT_EQ(kept.fromBytes(reinterpret_cast<const uint8_t*>(damaged), 72), eInvalidInput);
  EXPECT_EQ(kept.endAngle, kF);
  EXPECT_TRUE(kept.majorAxis.isEqualTo(OdGeVector3d::kXAxis));
}
