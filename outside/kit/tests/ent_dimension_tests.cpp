// The aligned dimension: its pieces, its text, its arrows from a block and its copy.
#include <gtest/gtest.h>

#include "DbAlignedDimension.h"
#include "DbBlockReference.h"
#include "DbLine.h"
#include "DbMText.h"
#include "DbSolid.h"

namespace {
OdDbAlignedDimensionPtr dimension(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& line) {
  OdDbAlignedDimensionPtr d = OdDbAlignedDimension::createObject();
  d->setXLine1Point(a);
  d->setXLine2Point(b);
  d->setDimLinePoint(line);
  return d;
}

template <class T>
std::vector<OdSmartPtr<T>> piecesOf(const OdRxObjectPtrArray& pieces) {
  std::vector<OdSmartPtr<T>> r;
  for (const OdRxObjectPtr& p : pieces)
    if (T* t = T::cast(p).get()) r.emplace_back(t);
  return r;
}
}  // namespace

TEST(AlignedDimension, ExplodesIntoItsLinesArrowsAndText) {
  OdDbAlignedDimensionPtr d = dimension({0, 0, 0}, {10, 0, 0}, {3, 4, 0});
  d->setDimexo(0.5);
  d->setDimexe(1);
  d->setDimasz(2);
  d->setColorIndex(3);
  OdCmColor five;
  five.setColorIndex(5);
  d->setDimclrt(five);
  d->recomputeDimBlock(true);
  EXPECT_TRUE(d->textPosition().isEqualTo(OdGePoint3d(5, 4, 0)));  // the middle of the dimension line
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  const auto lines = piecesOf<OdDbLine>(pieces);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0]->startPoint().isEqualTo(OdGePoint3d(0, 0.5, 0)));
  EXPECT_TRUE(lines[0]->endPoint().isEqualTo(OdGePoint3d(0, 5, 0)));
  EXPECT_TRUE(lines[2]->startPoint().isEqualTo(OdGePoint3d(0, 4, 0)));
  EXPECT_TRUE(lines[2]->endPoint().isEqualTo(OdGePoint3d(10, 4, 0)));
  EXPECT_EQ(lines[2]->colorIndex(), 3);  // by block: the dimension's colour
  const auto heads = piecesOf<OdDbSolid>(pieces);
  ASSERT_EQ(heads.size(), 2u);
  OdGePoint3d tip, back;
  heads[0]->getPointAt(0, tip);
  heads[0]->getPointAt(1, back);
  EXPECT_TRUE(tip.isEqualTo(OdGePoint3d(0, 4, 0)));
  EXPECT_NEAR(back.x, 2, 1e-12);  // pointing out of the dimension line
  const auto texts = piecesOf<OdDbMText>(pieces);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->contents(), OdString(u"10.00"));
  EXPECT_EQ(texts[0]->colorIndex(), 5);

  // A text of its own with the measurement in it, at a position set; a block for the arrows.
  d->setDimensionText(u"L=<>");
  d->setTextPosition(OdGePoint3d(1, 1, 0));
  d->setDimblk(OdDbObjectId(reinterpret_cast<OdDbStub*>(0x10)));
  d->recomputeDimBlock(true);
  EXPECT_TRUE(d->textPosition().isEqualTo(OdGePoint3d(1, 1, 0)));
  pieces.clear();
  d->setDimblk(OdDbObjectId());
  d->setDimensionText(u" ");
  ASSERT_EQ(d->explode(pieces), eOk);
  EXPECT_EQ(piecesOf<OdDbMText>(pieces)[0]->contents(), OdString(u" "));
}

TEST(AlignedDimension, CoincidingPointsAndCopies) {
  // Extension points on one another: no direction, no arrows, but no failure either.
  OdDbAlignedDimensionPtr d = dimension({2, 2, 0}, {2, 2, 0}, {2, 2, 0});
  d->recomputeDimBlock(true);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  EXPECT_TRUE(piecesOf<OdDbSolid>(pieces).empty());
  EXPECT_TRUE(d->textPosition().isEqualTo(OdGePoint3d(2, 2, 0)));

  OdDbAlignedDimensionPtr source = dimension({0, 0, 0}, {4, 0, 0}, {0, 2, 0});
  source->setDimasz(7);
  source->setDimtix(true);
  OdCmColor two;
  two.setColorIndex(2);
  source->setDimclrd(two);
  source->setDimensionText(u"x");
  OdDbAlignedDimensionPtr copy = OdDbAlignedDimension::createObject();
  copy->copyFrom(source.get());
  EXPECT_EQ(copy->dimasz(), 7);
  EXPECT_TRUE(copy->dimtix());
  EXPECT_EQ(copy->dimclrd().colorIndex(), 2);
  EXPECT_EQ(copy->dimensionText(), OdString(u"x"));
  EXPECT_TRUE(copy->xLine2Point().isEqualTo(OdGePoint3d(4, 0, 0)));
}
