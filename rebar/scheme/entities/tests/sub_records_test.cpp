// The radius marks, oblique corner triangles and diameter descriptions of a scheme: their length rules, the
// place of a diameter text, and their filing field by field.
#include <gtest/gtest.h>

#include <cmath>

#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbSolid.h"
#include "GiRecorder.h"
#include "OdError.h"
#include "SchemeSubRecords.h"
#include "tagged_stream.h"

namespace {
// Cosine and sine of 45 degrees. With the default angle of 0 the diameter line still runs at 45
// degrees, so points on it have equal x and y offsets from the centre.
const double kS = std::sqrt(2.0) / 2.0;

// Both points share y = 1 and z = 0, so the target distance is exactly the x difference.
// secondPoint keeps its default, and length is assigned directly, so nothing is clamped until the
// test asks for it.
arcRoundData markWithTargetAt(double distance, double minLength, double length) {
  arcRoundData r;
  r.firstPoint.set(1, 1, 0);
  r.targetPoint.set(1 + distance, 1, 0);
  r.minLength = minLength;
  r.length = length;
  return r;
}
}  // namespace

TEST(ArcRoundData, ClampLength) {
  struct Case {
    double distance, minLength, length, clamped;
  } cases[] = {
      {5, 2, 7, 5},      // not beyond the target
      {5, 2, 1, 2},      // up to the minimum
      {5, 2, 3, 3},      // between: kept
      {1.5, 2, 1, 1.5},  // the minimum does not pass the target
  };
  for (const Case& c : cases) {
    arcRoundData r = markWithTargetAt(c.distance, c.minLength, c.length);
    // The target distance wins over the minimum: at distance 1.5 with minimum 2, a length of 1
    // ends at 1.5, not 2. Raising to the minimum last would draw the mark past its target.
    r.clampLength();
    EXPECT_DOUBLE_EQ(r.length, c.clamped) << c.distance << " " << c.length;
  }
}

TEST(ArcRoundData, TheFirstLengthSticks) {
  arcRoundData r = markWithTargetAt(5, 2, 0);
  r.setLength(7);
  EXPECT_DOUBLE_EQ(r.length, 5);  // clamped on the way in
  EXPECT_EQ(r.lengthSet, 1);
  // 3 lies between the minimum 2 and the distance 5, so clamping alone would accept it. That 5
  // remains shows that setLength ignores a call once lengthSet is 1.
  r.setLength(3);
  EXPECT_DOUBLE_EQ(r.length, 5);
}

TEST(ArcRoundData, TransformScalesThePartAboveTheMinimum) {
  arcRoundData r = markWithTargetAt(5, 2, 3);
  r.secondPoint.set(2, 3, 4);
  // The scaling is about the origin, so the first point goes to (2, 2, 0) and the target to (12,
  // 2, 0). Scaling the whole length would give 6; the part up to the minimum stays as it is.
  r.transformBy(OdGeMatrix3d::scaling(2.0));
  EXPECT_DOUBLE_EQ(r.length, 4);  // 2 + (3 - 2) x 2, inside the target distance 10
  EXPECT_TRUE(r.secondPoint.isEqualTo(OdGePoint3d(4, 6, 0)));  // flattened
  EXPECT_TRUE(r.targetPoint.isEqualTo(OdGePoint3d(12, 2, 0)));

  // Shrunk, the target comes nearer than the scaled length.
  arcRoundData shrunk = markWithTargetAt(5, 0, 5);
  shrunk.transformBy(OdGeMatrix3d::scaling(0.5, OdGePoint3d(1, 1, 0)));
  EXPECT_DOUBLE_EQ(shrunk.length, 2.5);
}

TEST(ArcRoundData, FilesInItsOrderAndReadsBackStrictly) {
  arcRoundData r;
  r.index = 3;
  r.lengthSet = 1;
  r.minLength = 0.5;
  r.length = 1.25;
  r.firstPoint.set(1, 2, 3);
  r.secondPoint.set(4, 5, 6);
  r.targetPoint.set(7, 8, 9);
  TaggedStream golden;
  // The image is written by hand, so a mistake made alike in writer and reader still shows. The
  // values of the points all differ, which exposes swapped fields; the type tags expose a changed
  // field type.
  golden.i32(3).i32(1).dbl(0.5).dbl(1.25).point(1, 2, 3).point(4, 5, 6).point(7, 8, 9);
  EXPECT_EQ(Written(r), golden.data());

  arcRoundData read;
  ASSERT_EQ(read.readDwg(golden.reader().get()), eOk);
  EXPECT_EQ(Written(read), golden.data());

  TaggedStream fresh;
  // A fresh mark files index -1; the other fields are zero.
  fresh.i32(-1).i32(0).dbl(0).dbl(0).point(0, 0, 0).point(0, 0, 0).point(0, 0, 0);
  EXPECT_EQ(Written(arcRoundData()), fresh.data());
}

TEST(ObliqueTextRecord, FilesInItsOrderAndTransformsItsPoints) {
  ObliqueTextRecord r;
  r.startPoint.set(0, 0, 0);
  r.cornerPoint.set(3, 0, 0);
  r.endPoint.set(3, 4, 0);
  r.firstText = 6;
  r.secondText = 7;
  r.segment = 2;
  TaggedStream golden;
  // This record files its points before its integers and carries no version number, unlike the
  // diameter record.
  golden.point(0, 0, 0).point(3, 0, 0).point(3, 4, 0).i32(6).i32(7).i32(2);
  EXPECT_EQ(Written(r), golden.data());
  ObliqueTextRecord read;
  ASSERT_EQ(read.readDwg(golden.reader().get()), eOk);
  EXPECT_EQ(Written(read), golden.data());

  // The z of the translation is kept here, whereas the radius mark's transform flattens its second
  // point to z = 0.
  read.transformBy(OdGeMatrix3d::translation(OdGeVector3d(1, 1, 1)));
  EXPECT_TRUE(read.cornerPoint.isEqualTo(OdGePoint3d(4, 1, 1)));
  EXPECT_TRUE(read.endPoint.isEqualTo(OdGePoint3d(4, 5, 1)));
}

TEST(ArcDiamData, DefaultsFileAsVersionOne) {
  TaggedStream golden;
  // The first integer is the record version and the second is textOutside, which also defaults to
  // 1. Radius, angle and radius ratio follow, then the centre, the two diameter points and the two
  // leader ends.
  golden.i32(1).i32(1).dbl(1.0).dbl(0).dbl(1.0);
  for (int i = 0; i < 5; ++i) golden.point(0, 0, 0);
  EXPECT_EQ(Written(arcDiamData()), golden.data());

  arcDiamData d;
  d.radius = 2.5;
  d.angle = 0.25;
  d.radiusRatio = 0.5;
  d.center.set(1, 2, 0);
  // Set away from its default of 1, so that the version and this flag differ in the stream and
  // cannot be exchanged unnoticed.
  d.textOutside = 0;
  d.upperPoint.set(2, 3, 0);
  d.lowerPoint.set(0, 1, 0);
  d.upperLeaderEnd.set(3, 4, 0);
  d.lowerLeaderEnd.set(-1, 0, 0);
  TaggedStream golden2;
  golden2.i32(1).i32(0).dbl(2.5).dbl(0.25).dbl(0.5).point(1, 2, 0).point(2, 3, 0).point(0, 1, 0).point(3, 4, 0)
      .point(-1, 0, 0);
  EXPECT_EQ(Written(d), golden2.data());
  arcDiamData read;
  ASSERT_EQ(read.readDwg(golden2.reader().get()), eOk);
  EXPECT_EQ(Written(read), golden2.data());
}

TEST(ArcDiamData, PlaceDiameterText) {
  // A text 4 wide and 2 high at gap 1 reaches sqrt(13) from the centre.
  struct Case {
    double radius;
    int32_t outside;
    // Expected start of the text. Inside, it lies half the width (2) back from the centre along
    // the line and the gap (1) to its left. Outside, it lies 2 past the upper point and 1 to the
    // left, so a text 4 wide ends level with the leader end, 6 past that point.
    OdGePoint3d position;
  } cases[] = {
      {10, 0, {-2 * kS - kS, -2 * kS + kS, 0}},              // fits inside on the diameter
      {2, 1, {2 * kS + kS, 2 * kS + kS + 2 * kS, 0}},       // outside, beyond the upper point
  };
  for (const Case& c : cases) {
    arcDiamData d;
    d.radius = c.radius;
    OdGePoint3d position;
    OdGeVector3d direction;
    d.placeDiameterText(4, 2, 1, position, direction);
    const double f = c.radius * kS;
    // The reach is sqrt(2 x 2 + 3 x 3), about 3.61, from half the width and from gap plus height.
    // Radius 10 holds it, radius 2 does not.
    EXPECT_EQ(d.textOutside, c.outside) << c.radius;
    EXPECT_TRUE(d.upperPoint.isEqualTo(OdGePoint3d(f, f, 0))) << c.radius;
    EXPECT_TRUE(d.lowerPoint.isEqualTo(OdGePoint3d(-f, -f, 0))) << c.radius;
    // The leader ends are filled in for an inside text as well, 6 beyond the diameter points in
    // both cases.
    EXPECT_TRUE(d.upperLeaderEnd.isEqualTo(OdGePoint3d(f + 6 * kS, f + 6 * kS, 0))) << c.radius;
    EXPECT_TRUE(d.lowerLeaderEnd.isEqualTo(OdGePoint3d(-f - 6 * kS, -f - 6 * kS, 0))) << c.radius;
    EXPECT_TRUE(position.isEqualTo(c.position)) << c.radius;
    EXPECT_TRUE(direction.isEqualTo(OdGeVector3d(kS, kS, 0)));
  }

  // An ellipse lying along +X: the 45-degree line meets it at R k / sqrt(1 + k^2).
  arcDiamData e;
  e.radius = 10;
  e.radiusRatio = 0.5;
  e.center.set(5, 5, 0);
  OdGePoint3d position;
  OdGeVector3d direction;
  e.placeDiameterText(1, 1, 0.1, position, direction);
  // With R = 10 and k = 0.5 this is about 4.472, and the point satisfies the ellipse: 20/100 +
  // 20/25 = 1. The centre (5, 5) is then added.
  const double f = 5 / std::sqrt(1.25);
  EXPECT_TRUE(e.upperPoint.isEqualTo(OdGePoint3d(5 + f, 5 + f, 0)));
  EXPECT_EQ(e.textOutside, 0);
}

// What a diameter mark draws and explodes into: its lines with an arrowhead at each end (none with a text
// kind other than 0 and 1), then a circle (a ratio within 1e-6 of 1), an ellipse along its angle, or no
// curve for a ratio of 0. The traits it changes are set back.
TEST(ArcDiamData, DrawAndExplode) {
  const struct {
    int32_t outside;
    double ratio;
    int lines, solids;
    const char* curve;
  } cases[] = {
      {0, 1.0, 1, 2, "circle"},        {1, 1.0, 2, 2, "circle"},   {2, 1.0, 0, 0, "circle"},
      {2, 1.0000005, 0, 0, "circle"},  {2, 0.5, 0, 0, "ellipse"},  {1, 0.0, 2, 2, "none"},
  };
  OdDbLinePtr scheme = OdDbLine::createObject();
  // Differs from the colour 3 handed to explode, so the check on the pieces tells the argument
  // from the scheme's own colour.
  scheme->setColorIndex(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.outside << " " << c.ratio);
    arcDiamData d;
    d.radius = 10;
    d.angle = 3.141592653589793 / 6.0;
    d.radiusRatio = c.ratio;
    d.center.set(5, 5, 0);
    d.textOutside = c.outside;
    OdGePoint3d position;
    OdGeVector3d direction;
    const int32_t outside = c.outside;
    d.placeDiameterText(1, 1, 0.1, position, direction);
    // placeDiameterText decides textOutside itself, so the case's value has to be put back after
    // the call; otherwise the text kind under test would be lost.
    d.textOutside = outside;

    OdGiRecorder recorder;
    OdGiSubEntityTraits& traits = recorder.traits();
    // The curve is drawn with fill off. Starting from fill on makes it visible whether draw
    // restores the caller's setting.
    traits.setFillType(kOdGiFillAlways);
    OdDbStub* const linetype = traits.lineType();
    d.draw(recorder.worldDraw(), OdDbObjectId(), 0.5);
    int polylines = 0, circles = 0;
    for (const OdGiRecord& r : recorder.records()) {
      // Two points make a line of the mark; polylines with another number of points are left out
      // of the count.
      if (r.kind == OdGiRecord::kPolyline && r.points.size() == 2) ++polylines;
      if (r.kind == OdGiRecord::kCircle) {
        ++circles;
        EXPECT_EQ(r.traits.fillType, kOdGiFillNever);
      }
    }
    EXPECT_EQ(polylines, c.lines);
    // An ellipse is expected as one circle record too, so drawing does not tell the two curves
    // apart here; the exploded entities below do.
    EXPECT_EQ(circles, std::string(c.curve) == "none" ? 0 : 1);
    EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillAlways);
    EXPECT_EQ(recorder.currentTraits().lineType, linetype);

    OdRxObjectPtrArray entities;
    d.explode(entities, scheme.get(), OdDbObjectId(), 3, 0.5);
    int lines = 0, solids = 0;
    std::string curve = "none";
    for (const auto& e : entities) {
      if (!OdDbLine::cast(e).isNull()) ++lines;
      if (!OdDbSolid::cast(e).isNull()) ++solids;
      if (OdDbCirclePtr circle = OdDbCircle::cast(e); !circle.isNull()) {
        curve = "circle";
        EXPECT_EQ(circle->radius(), 10);
      }
      if (OdDbEllipsePtr ellipse = OdDbEllipse::cast(e); !ellipse.isNull()) {
        curve = "ellipse";
        // The major axis has the radius as its length and points along the record's angle, here 30
        // degrees.
        EXPECT_TRUE(ellipse->majorAxis().isEqualTo(OdGeVector3d(10 * std::cos(d.angle), 10 * std::sin(d.angle), 0)));
        EXPECT_DOUBLE_EQ(ellipse->radiusRatio(), 0.5);
      }
      EXPECT_EQ(OdDbEntity::cast(e)->colorIndex(), 3);
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(solids, c.solids);
    EXPECT_EQ(curve, c.curve);
  }
}

// A radius mark of length 0 still draws its two lines, each a point.
TEST(ArcRoundData, DrawsItsTwoLines) {
  arcRoundData r = markWithTargetAt(4, 0, 0);
  r.secondPoint.set(3, 3, 0);
  OdGiRecorder recorder;
  r.draw(recorder.worldDraw());
  ASSERT_EQ(recorder.records().size(), 2u);
  EXPECT_EQ(recorder.records()[0].points, (std::vector<OdGePoint3d>{{1, 1, 0}, {1, 1, 0}}));
  EXPECT_EQ(recorder.records()[1].points, (std::vector<OdGePoint3d>{{3, 3, 0}, {3, 3, 0}}));
  // Assigned directly, past setLength and its clamping. The line then runs 2 from (1, 1) towards
  // the target at (5, 1) and ends at (3, 1).
  r.length = 2;
  OdGePoint2d start, end;
  r.firstLine(start, end);
  EXPECT_EQ(end, OdGePoint2d(3, 1));
}

TEST(ArcDiamData, ALaterVersionOrADamagedRecordIsRefusedAndChangesNothing) {
  TaggedStream later;
  // The five points are left out on purpose: the answer is a status and not a throw, so the
  // version must be judged before the reader gets to them.
  later.i32(2).i32(0).dbl(7).dbl(0).dbl(1);
  arcDiamData d;
  d.radius = 3;
  EXPECT_EQ(d.readDwg(later.reader().get()), eMakeMeProxy);
  EXPECT_EQ(d.radius, 3);

  TaggedStream notANumber;
  // All fields are present and of the right type, so the refusal comes from the value of the
  // radius alone.
  notANumber.i32(1).i32(0).dbl(std::nan("")).dbl(0).dbl(1);
  for (int i = 0; i < 5; ++i) notANumber.point(0, 0, 0);
  EXPECT_EQ(d.readDwg(notANumber.reader().get()), eInvalidInput);
  EXPECT_EQ(d.radius, 3);

  // A stream that ends inside the record throws from the filer; the record keeps what it held.
  TaggedStream cut;
  // The stream ends after the first of five points, when radius 7 has already been read. Values
  // must therefore be held aside until the whole record is in.
  cut.i32(1).i32(0).dbl(7).dbl(0).dbl(1).point(1, 1, 0);
  EXPECT_THROW(d.readDwg(cut.reader().get()), OdError);
  EXPECT_EQ(d.radius, 3);

  TaggedStream wrongType;
  // Index 3 reads well, then a double stands where the integer lengthSet is due and the strict
  // filer throws. The index must still be -1 afterwards.
  wrongType.i32(3).dbl(1);
  arcRoundData r;
  EXPECT_THROW(r.readDwg(wrongType.reader().get()), OdError);
  EXPECT_EQ(r.index, -1);
}

// The block opens with an integer: 0 means nothing follows, while 1 and 9 both announce five
// doubles, a byte count and the bytes.
TEST(ObsoleteSchemeBlock, PassedOverOrRefused) {
  const uint8_t old[5] = {1, 2, 3, 4, 5};
  struct Case {
    const char* what;
    // bytes() writes a count of its own after its tag, so the size stands twice in the stream:
    // once as the block's integer field and once inside the bytes field.
    TaggedStream stream;
    OdResult result;
  } cases[] = {
      {"no block", TaggedStream().i32(0).i32(77), eOk},
      {"a block", TaggedStream().i32(1).dbl(1).dbl(2).dbl(3).dbl(4).dbl(5).i32(5).bytes(old, 5).i32(77), eOk},
      {"an empty block", TaggedStream().i32(9).dbl(1).dbl(2).dbl(3).dbl(4).dbl(5).i32(0).bytes(old, 0).i32(77), eOk},
      {"a negative count", TaggedStream().i32(1).dbl(1).dbl(2).dbl(3).dbl(4).dbl(5).i32(-5), eInvalidInput},
      {"a count beyond the stream", TaggedStream().i32(1).dbl(1).dbl(2).dbl(3).dbl(4).dbl(5).i32(1 << 30).bytes(old, 5),
       eInvalidInput},
  };
  for (const Case& c : cases) {
    OdDbMemoryFilerPtr f = c.stream.reader();
    EXPECT_EQ(SkipObsoleteSchemeBlock(f.get()), c.result) << c.what;
    // Reading 77 next proves that exactly the block was consumed, neither a field less nor more.
    // After a refusal the filer's position is not checked.
    if (c.result == eOk) {
      EXPECT_EQ(f->rdInt32(), 77) << c.what;  // the scheme's fields follow
    }
  }
}
