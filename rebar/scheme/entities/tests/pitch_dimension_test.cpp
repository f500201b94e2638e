// The dimension record of a spring scheme: its moves, its transformation and its filing.
#include <gtest/gtest.h>

#include <cmath>

#include "DbDatabase.h"
#include "Ge/GeMatrix3d.h"
#include "GiRecorder.h"
#include "GiTextStyle.h"
#include "PitchDimension.h"
#include "tagged_stream.h"

TEST(PitchDimension, TheDimensionLineMovesOnlyAlongItsOffset) {
  PitchDimension d({0, 0, 0}, {10, 0, 0}, {0, 4, 0});
  d.moveDimLine(OdGeVector3d(3, 2, 0));  // the part along the line is lost
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(0, 6, 0)));
  d.setDimLineAt(OdGePoint3d(7, -1, 0));
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(0, -1, 0)));
  // A dimension line through its first point has no offset direction: it stays.
  PitchDimension flat({1, 1, 0}, {5, 1, 0}, {1, 1, 0});
  flat.moveDimLine(OdGeVector3d(3, 2, 0));
  flat.setDimLineAt(OdGePoint3d(9, 9, 0));
  EXPECT_TRUE(flat.dimLinePoint.isEqualTo(OdGePoint3d(1, 1, 0)));
}

TEST(PitchDimension, TransformedAsPointsAndOffset) {
  PitchDimension d({1, 0, 0}, {2, 0, 0}, {1, 1, 0});
  d.textOffset = OdGeVector3d(1, 0, 0);
  d.transformBy(OdGeMatrix3d::translation(OdGeVector3d(5, 5, 0)) * OdGeMatrix3d::scaling(2.0));
  EXPECT_TRUE(d.firstPoint.isEqualTo(OdGePoint3d(7, 5, 0)));
  EXPECT_TRUE(d.secondPoint.isEqualTo(OdGePoint3d(9, 5, 0)));
  EXPECT_TRUE(d.dimLinePoint.isEqualTo(OdGePoint3d(7, 7, 0)));
  EXPECT_TRUE(d.textOffset.isEqualTo(OdGeVector3d(2, 0, 0)));  // not moved
}

TEST(PitchDimension, FiledAsThreePointsAndAVector) {
  PitchDimension d({1, 2, 3}, {4, 5, 6}, {7, 8, 9});
  d.textOffset = OdGeVector3d(0.5, -0.5, 0);
  const TaggedStream golden =
      TaggedStream().point(1, 2, 3).point(4, 5, 6).point(7, 8, 9).vector(0.5, -0.5, 0);
  EXPECT_EQ(Written(d), golden.data());
  PitchDimension read;
  ASSERT_EQ(read.readDwg(golden.reader().get()), eOk);
  EXPECT_EQ(Written(read), golden.data());

  // A record cut short or holding a number no drawing holds: refused, what was held unchanged.
  PitchDimension kept({9, 9, 9}, {9, 9, 9}, {9, 9, 9});
  EXPECT_ANY_THROW(kept.readDwg(TaggedStream().point(1, 2, 3).point(4, 5, 6).point(7, 8, 9).reader().get()));
  EXPECT_EQ(kept.readDwg(TaggedStream().point(1, 2, 3).point(NAN, 5, 6).point(7, 8, 9).vector(0, 0, 0).reader().get()),
            eInvalidInput);
  EXPECT_TRUE(kept.firstPoint.isEqualTo(OdGePoint3d(9, 9, 9)));
}

namespace {
OdDbAlignedDimensionPtr Template() {
  OdDbAlignedDimensionPtr t = OdDbAlignedDimension::createObject();
  t->setDimasz(1);
  return t;
}
}  // namespace

TEST(PitchDimension, TheTextReadsAlongTheDimensionUnlessUpsideDown) {
  const OdDbAlignedDimensionPtr t = Template();
  const OdGiTextStyle style;
  struct Case {
    const char* what;
    double angle;  // of the extension points' line from the reading direction +X
    bool flipped;
  } cases[] = {
      {"along", 0.0, false},
      {"a right angle", 1.5707963267948966, false},
      {"at 95 degrees", 1.6580627893946132, false},
      {"past it", 1.66, true},
      {"opposite", 3.141592653589793, true},
      {"at 275 degrees", 4.799655442984406, false},
      {"before it", 4.79, true},
  };
  for (const Case& c : cases) {
    const OdGeVector3d d(std::cos(c.angle), std::sin(c.angle), 0);
    PitchDimension r(OdGePoint3d(1, 1, 0), OdGePoint3d(1, 1, 0) + d * 10, OdGePoint3d(1, 1, 0) + d.perpVector() * 2);
    OdGePoint3d position;
    OdGeVector3d direction;
    r.placeText(t.get(), u"5", OdGeVector3d::kXAxis, style, position, direction);
    EXPECT_TRUE(direction.isEqualTo(c.flipped ? -d : d)) << c.what;
  }
  // Extension points on one another: a zero direction, the text at the dimension's text position.
  PitchDimension same({3, 3, 0}, {3, 3, 0}, {3, 3, 0});
  OdGePoint3d position;
  OdGeVector3d direction(1, 1, 1);
  same.placeText(t.get(), u"5", OdGeVector3d::kXAxis, style, position, direction);
  EXPECT_TRUE(direction.isZeroLength());
  EXPECT_TRUE(position.isEqualTo(OdGePoint3d(3, 3, 0)));
}

TEST(PitchDimension, TextPointOffsetDrawingAndExplodeForm) {
  const OdDbAlignedDimensionPtr t = Template();
  t->setColorIndex(4);
  PitchDimension r({0, 0, 0}, {10, 0, 0}, {0, 3, 0});
  EXPECT_TRUE(r.textPoint(t.get()).isEqualTo(OdGePoint3d(5, 3, 0)));
  r.setTextOffsetAt(t.get(), OdGePoint3d(6, 5, 0));
  EXPECT_TRUE(r.textOffset.isEqualTo(OdGeVector3d(1, 2, 0)));
  EXPECT_TRUE(r.textPoint(t.get()).isEqualTo(OdGePoint3d(6, 5, 0)));

  // Drawn piece by piece in the template's properties: two extension lines, the line, two arrowheads.
  t->setDimensionText(u" ");
  OdGiRecorder recorder;
  r.draw(recorder.worldDraw(), t.get());
  int lines = 0;
  for (const OdGiRecord& record : recorder.records()) {
    EXPECT_EQ(record.traits.color, 4);
    if (record.kind == OdGiRecord::kPolyline) ++lines;
  }
  EXPECT_EQ(lines, 3);

  const OdDbAlignedDimensionPtr made = r.explodeForm(t.get(), u"100", OdGiTextStyle(), OdGePoint3d(2, 2, 0),
                                                     OdGeVector3d::kXAxis);
  EXPECT_EQ(made->colorIndex(), 4);
  EXPECT_EQ(made->dimasz(), 1);
  EXPECT_EQ(made->dimensionText(), OdString(u"100"));
  EXPECT_FALSE(made->isUsingDefaultTextPosition());
  EXPECT_TRUE(made->textPosition().isEqualTo(OdGePoint3d(2, 2, 0)));  // no working drawing: nothing measured
  EXPECT_TRUE(made->xLine2Point().isEqualTo(OdGePoint3d(10, 0, 0)));
}

TEST(PitchDimension, BlockByName) {
  EXPECT_TRUE(FindBlockByName(u"_Open30", nullptr).isNull());  // no working drawing
  OdDbDatabasePtr db = OdDbDatabase::create();
  EXPECT_TRUE(FindBlockByName(u"_Open30", db.get()).isNull());
  EXPECT_FALSE(FindBlockByName(u"*Model_Space", db.get()).isNull());
}
