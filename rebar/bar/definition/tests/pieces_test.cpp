// Grip edits that change a mark or make a new one, breaks and divisions into new marks.
#include "DbDictionary.h"
#include "DbXrecord.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "settings_scope.h"
#include "win/module.h"

namespace {

OdDbObjectId stored(YlRcBarDefinitionPtr d, const OdChar* mark) {
  d->setNrItemSimple(mark);
  EXPECT_EQ(d->appendToDatabase(nullptr, nullptr, nullptr, nullptr, false), 0);
  d->downgradeOpen();
  return d->objectId();
}

YlRcBarDefinitionPtr openRead(OdDbObjectId id) { return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead)); }

OdGePoint3dArray pointsOf(const YlRcBarDefinition& d) {
  OdGePoint3dArray p;
  for (int i = 0; i < d.vertices->length(); ++i) p.append(d.vertices->getAt(i)->point);
  return p;
}

void expectPoints(const YlRcBarVertexArray& v, std::initializer_list<OdGePoint3d> expected, double tol = 1e-9) {
  ASSERT_EQ(v.length(), static_cast<int>(expected.size()));
  int i = 0;
  for (const OdGePoint3d& p : expected) {
    EXPECT_NEAR(v.getAt(i)->point.x, p.x, tol) << i;
    EXPECT_NEAR(v.getAt(i)->point.y, p.y, tol) << i;
    EXPECT_NEAR(v.getAt(i)->point.z, p.z, tol) << i;
    ++i;
  }
}

// ---- grip edits

TEST(GripEdit, UnmovedPointsAndWrongCountsChangeNothing) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = openRead(id);
  OdGePoint3dArray same = pointsOf(*d);
  EXPECT_EQ(d->editVertices(&same, OdDbObjectId(), 0, nullptr, nullptr), 30);
  YlRcBarVertexArray copy(*d->vertices);
  EXPECT_EQ(d->editVertices(&copy, OdDbObjectId(), 0, nullptr, nullptr), 30);
  same.removeLast();
  EXPECT_EQ(d->editVertices(&same, OdDbObjectId(), 0, nullptr, nullptr), 145);
  EXPECT_FALSE(d->isWriteEnabled());
}

TEST(GripEdit, ClosedBarEndsMoveTogether) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 0, 0}});
  d->tempCloseStatus = 0;
  OdGePoint3dArray p = pointsOf(*d);
  p[0] = OdGePoint3d(0, 0.2, 0);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), -1, nullptr, nullptr), 0);
  EXPECT_EQ(d->vertices->getAt(3)->point, OdGePoint3d(0, 0.2, 0));
  p = pointsOf(*d);
  p[3] = OdGePoint3d(0.1, 0.2, 0);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), -1, nullptr, nullptr), 0);
  EXPECT_EQ(d->vertices->getAt(0)->point, OdGePoint3d(0.1, 0.2, 0));
}

TEST(GripEdit, InPlaceNewMarkOrAnExistingEqualMark) {
  ScratchDrawing drawing;
  const OdDbObjectId one = stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), u"1");
  const OdDbObjectId five = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"5");
  OdDbObjectId newId;
  OdGeMatrix3d matrix;
  {
    // Always a new mark: one above the highest in use; the dragged mark keeps its shape.
    YlRcBarDefinitionPtr d = openRead(one);
    OdGePoint3dArray p = pointsOf(*d);
    p[2].y = 3.0;
    EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 1, &newId, &matrix), 118);
    YlRcBarDefinitionPtr made = openRead(newId);
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(OdString(made->getNrItem()), OdString(u"6"));
    EXPECT_EQ(d->vertices->getAt(2)->point, OdGePoint3d(1, 1, 0));
  }
  {
    // A mark without placed bars has all of them selected: it changes in place.
    YlRcBarDefinitionPtr d = openRead(one);
    OdGePoint3dArray p = pointsOf(*d);
    p[2].y = 0.5;
    newId = OdDbObjectId();
    EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 0, &newId, &matrix), 0);
    EXPECT_NEAR(d->vertices->getAt(2)->point.y, 0.5, 1e-12);
    EXPECT_TRUE(newId.isNull());
    // Into the shape of mark 5: 31 with its id, and the old shape back.
    p = pointsOf(*d);
    p[1].x = 2.0, p[2].x = 2.0, p[2].y = 1.0;
    EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 0, &newId, &matrix), 31);
    EXPECT_EQ(newId, five);
    EXPECT_NEAR(d->vertices->getAt(2)->point.y, 0.5, 1e-12);
    EXPECT_NEAR(d->vertices->getAt(1)->point.x, 1.0, 1e-12);
  }
}

TEST(GripEdit, DeclinedLengthWarningRestoresTheShape) {
  ScratchDrawing drawing;
  Dialogs dialogs;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), u"1");
  ShortSegmentWarning warning(0.6);
  YlRcBarDefinitionPtr d = openRead(id);
  OdGePoint3dArray p = pointsOf(*d);
  p[2].y = 0.3;
  dialogs.answer(7);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 0, nullptr, nullptr), 353);
  EXPECT_NEAR(d->vertices->getAt(2)->point.y, 1.0, 1e-12);
  dialogs.answer(6);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 0, nullptr, nullptr), 0);
  EXPECT_NEAR(d->vertices->getAt(2)->point.y, 0.3, 1e-12);
}

TEST(GripEdit, TemporaryDefinitionIsNotNormalised) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = openRead(id);
  OdGePoint3dArray p = pointsOf(*d);
  p[0] = OdGePoint3d(0.2, 0.1, 0);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), -1, nullptr, nullptr), 0);
  EXPECT_EQ(d->vertices->getAt(0)->point, OdGePoint3d(0.2, 0.1, 0));
  p[0] = OdGePoint3d(0.3, 0.1, 0);
  EXPECT_EQ(d->editVertices(&p, OdDbObjectId(), 0, nullptr, nullptr), 0);
  EXPECT_EQ(d->vertices->getAt(0)->point, OdGePoint3d::kOrigin);
}

TEST(GripEdit, StraightBarBentAcrossItsPlaneTurnsTheAnchor) {
  ScratchDrawing drawing;
  stored(makeBar({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}), u"9");  // the bar dictionary the search reads
  // The space point lies above the X axis; a third vertex below it turns the start anchor over.
  struct Case {
    double thirdY;
    bool turned;
  } cases[] = {{-1.0, true}, {1.0, false}};
  for (const Case& c : cases) {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    YlRcBarAnchor anchors[2];
    anchors[0].type = 1;
    anchors[0].direction = OdGeVector3d(0, 1, 0);
    d->setAnchorsSimple(anchors);
    YlRcBarVertexArray bent = vertexArray({{0, 0, 0}, {1, 0, 0}, {1, c.thirdY, 0}});
    EXPECT_EQ(d->editVertices(&bent, OdDbObjectId(), -1, nullptr, nullptr), 0);
    d->getAnchors(anchors);
    EXPECT_TRUE(anchors[0].direction.isEqualTo(OdGeVector3d(0, c.turned ? -1 : 1, 0))) << c.thirdY;
  }
}

// ---- breaking

struct Broken {
  Orva::ErrorStatus status = -1;
  OdDbObjectId id[2];
  int32_t kind[2] = {0, 0};
  bool reversed[2] = {false, false};
};

Broken breakAt(const YlRcBarDefinition& d, const OdGePoint3d& at) {
  Broken b;
  b.status = d.breakAtPoint(at, OdGeVector3d::kZAxis, b.id[0], b.kind[0], b.reversed[0], b.id[1], b.kind[1],
                            b.reversed[1]);
  return b;
}

TEST(BreakAtPoint, StraightCutCarriesTheCoverAndLeavesTheBarAlone) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}});
  d->vertices->getAt(0)->coverVector = OdGeVector3d(0, 1, 0);
  d->vertices->getAt(0)->cover = 0.03;
  const OdDbObjectId id = stored(d, u"1");
  YlRcBarDefinitionPtr bar = openRead(id);
  const OdGePoint3dArray before = pointsOf(*bar);
  const Broken b = breakAt(*bar, OdGePoint3d(0.8, 0.4, 0));
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.kind[0], 1);
  EXPECT_EQ(b.kind[1], 1);
  YlRcBarDefinitionPtr first = openRead(b.id[0]), second = openRead(b.id[1]);
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(first->getVertNr(), 2);
  EXPECT_EQ(second->getVertNr(), 3);
  EXPECT_NEAR(first->getLength(false, false, false, 0), 0.8, 1e-9);
  const YlRcBarVertex* cutEnd = first->vertices->getAt(1);
  const YlRcBarVertex* cutStart = second->vertices->getAt(0);
  EXPECT_NEAR(cutEnd->cover, 0.03, 1e-12);
  EXPECT_TRUE(cutEnd->coverVector.isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_NEAR(cutStart->cover, 0.03, 1e-12);
  EXPECT_EQ(first->anchors[1].type, 0);
  EXPECT_EQ(pointsOf(*bar), before);
  EXPECT_EQ(OdString(bar->getNrItem()), OdString(u"1"));
}

TEST(BreakAtPoint, EqualDistanceCutsTheEarlierSegment) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = openRead(stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}), u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1, 1, 0));
  ASSERT_EQ(b.status, 0);
  YlRcBarDefinitionPtr first = openRead(b.id[0]), second = openRead(b.id[1]);
  EXPECT_EQ(first->getVertNr(), 2);
  EXPECT_EQ(second->getVertNr(), 4);
  EXPECT_NEAR(first->getLength(false, false, false, 0), 1.0, 1e-9);
}

TEST(BreakAtPoint, ArcCutHalvesBothArcsInParameter) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = openRead(stored(makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}}), u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1, 0.5, 0));
  ASSERT_EQ(b.status, 0);
  YlRcBarDefinitionPtr a = openRead(b.id[0]), z = openRead(b.id[1]);
  ASSERT_EQ(a->getVertNr(), 3);
  ASSERT_EQ(z->getVertNr(), 3);
  // Halfway in parameter on a circle: the middle vertex is as far from either end.
  for (YlRcBarDefinition* piece : {a.get(), z.get()}) {
    const YlRcBarVertexArray& v = *piece->vertices;
    EXPECT_NEAR(v.getAt(0)->point.distanceTo(v.getAt(1)->point), v.getAt(1)->point.distanceTo(v.getAt(2)->point),
                1e-6);
  }
  EXPECT_TRUE(z->vertices->getAt(0)->arcStart);
}

TEST(BreakAtPoint, FailedSegmentCheckMovesTheCutToAVertex) {
  ScratchDrawing drawing;
  ShortSegmentWarning warning(0.6);
  YlRcBarDefinitionPtr d = openRead(stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 0}}), u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1.2, 0.3, 0));
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(openRead(b.id[0])->getVertNr(), 2);
  EXPECT_EQ(openRead(b.id[1])->getVertNr(), 3);
  // A piece left with one vertex: nothing is stored.
  YlRcBarDefinitionPtr shortBar = makeBar({{0, 0, 0}, {2, 0, 0}});
  EXPECT_EQ(breakAt(*shortBar, OdGePoint3d(0.3, 0, 0)).status, 5);
}

TEST(BreakAtPoint, PairedShapeBecomesTT5AndEqualPiecesAreFound) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {2, 0, 0}});
  bar->setName(u"TT3");
  YlRcBarDefinitionPtr d = openRead(stored(bar, u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1, 0, 0));
  ASSERT_EQ(b.status, 0);
  YlRcBarDefinitionPtr first = openRead(b.id[0]);
  EXPECT_EQ(OdString(first->getName()).left(3), OdString(u"TT5"));
  EXPECT_EQ(first->getTypeShape(), 28);
  // The second half equals the first, filed just before; placed by a move, that one does not end at the
  // cut, so it is not reversed.
  EXPECT_EQ(b.kind[0], 1);
  EXPECT_EQ(b.kind[1], 2);
  EXPECT_EQ(b.id[1], b.id[0]);
  EXPECT_FALSE(b.reversed[1]);
}

TEST(BreakAtPoint, AStraightPieceEqualToAMarkHookedAtTheOtherEndIsReversed) {
  // A straight bar hooked at its start, broken at its middle: its first piece is mark 5 (hooked at its
  // end) walked the other way, whatever the two base matrices.
  ScratchDrawing drawing;
  const YlRcBarAnchor hook(OdGeVector3d(0, 1, 0), 1, 4.0, 0.5 * 3.141592653589793, 0.1, -1.0);
  YlRcBarDefinitionPtr mark = makeBar({{0, 0, 0}, {1, 0, 0}});
  mark->anchors[1] = hook;
  mark->baseMatrix =
      OdGeMatrix3d::translation(OdGeVector3d(0, 7, 0)) * OdGeMatrix3d::rotation(1.1, OdGeVector3d::kZAxis);
  const OdDbObjectId five = stored(mark, u"5");
  mark.release();  // a mark held open elsewhere is not offered
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {2, 0, 0}});
  bar->anchors[0] = hook;
  bar->baseMatrix =
      OdGeMatrix3d::translation(OdGeVector3d(4, 0, 1)) * OdGeMatrix3d::rotation(0.3, OdGeVector3d::kXAxis);
  YlRcBarDefinitionPtr d = openRead(stored(bar, u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1, 0, 0));
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.kind[0], 2);
  EXPECT_EQ(b.id[0], five);
  EXPECT_TRUE(b.reversed[0]);
}

TEST(BreakAtPoint, ABentPieceEqualToTheOtherReversedTakesItsMark) {
  // Broken in the middle of its long leg, the Z gives two L pieces of legs 1 and 2 and of legs 2 and 1:
  // the second is the first walked the other way, and takes its mark, reversed.
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = openRead(stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 4, 0}, {2, 4, 0}}), u"1"));
  const Broken b = breakAt(*d, OdGePoint3d(1.3, 2, 0));
  ASSERT_EQ(b.status, 0);
  EXPECT_EQ(b.kind[0], 1);
  EXPECT_EQ(b.kind[1], 2);
  EXPECT_EQ(b.id[1], b.id[0]);
  EXPECT_TRUE(b.reversed[1]);
}

TEST(BreakAtPoint, PieceThatCannotBeStoredTakesTheOtherAlong) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  // The dictionary holds mark 2 without listing it: the second piece, filed under it, finds it taken.
  OdDbDictionaryPtr names = drawing.get()->getNamedObjectsDictionaryId().openObject(OdDb::kForRead);
  OdDbDictionaryPtr bars = names->getAt(YlRcBarDefinition::m_barDefDictName, OdDb::kForWrite);
  ASSERT_FALSE(bars.isNull());
  bars->setAt(u"2", OdDbXrecord::createObject());
  bars.release();
  const Broken b = breakAt(*openRead(id), OdGePoint3d(1, 0, 0));
  EXPECT_EQ(b.status, 27);
  EXPECT_TRUE(b.id[0].isNull());
  EXPECT_TRUE(b.id[1].isNull());
  // The first piece, filed under mark 3, is gone again.
  int32_t last = 0;
  EXPECT_EQ(YlRcBarItems(drawing.get()).getLastItem(last), 0);
  EXPECT_EQ(last, 1);
}

TEST(BreakAtPoint, NoVerticesOrNoSegment) {
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
  delete d->vertices;
  d->vertices = nullptr;
  EXPECT_EQ(breakAt(*d, OdGePoint3d()).status, 20);
  d->vertices = new YlRcBarVertexArray(vertexArray({{0, 0, 0}}));
  EXPECT_EQ(breakAt(*d, OdGePoint3d()).status, 5);
}

// ---- dividing

struct Divided {
  TZBar::TzDivideStatus status = 0;
  OdDbObjectId id[2];
  OdGeMatrix3d matrix[2];
};

Divided divideAt(YlRcBarDefinition& d, const OdGePoint3d& at, int32_t first, int32_t second) {
  Divided r;
  r.status = d.divideDefinition(at, first, second, r.matrix[0], r.matrix[1], &r.id[0], &r.id[1], false, -1);
  return r;
}

TEST(DivideDefinition, UnusableMarksChangeNothing) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  EXPECT_EQ(divideAt(*d, OdGePoint3d(1, 0, 0), 5, 5).status, -1);
  EXPECT_EQ(divideAt(*d, OdGePoint3d(1, 0, 0), -1, -1).status, -1);
  EXPECT_FALSE(d->isErased());
  OdGeMatrix3d m1, m2;
  OdGeVector3d s1, s2;
  EXPECT_EQ(d->divideDefinition(OdGePoint3d(0.5, 0, 0), OdGePoint3d(1.5, 0, 0), 3, 4, m1, m2, nullptr, nullptr, false,
                                true, -1, -1, s1, s2),
            -1);
  EXPECT_EQ(d->connectDefinition(YlRcBarDefinitionPtr()), -1);
}

TEST(DivideDefinition, OnePointGivesTwoPiecesTheSecondAtTheOrigin) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  const Divided r = divideAt(*d, OdGePoint3d(0.7, 0.2, 0), 3, 4);
  EXPECT_EQ(r.status, 0);
  YlRcBarDefinitionPtr a = openRead(r.id[0]), z = openRead(r.id[1]);
  ASSERT_FALSE(a.isNull());
  ASSERT_FALSE(z.isNull());
  EXPECT_EQ(OdString(a->getNrItem()), OdString(u"3"));
  EXPECT_NEAR(a->getLength(false, false, false, 0), 0.7, 1e-9);
  EXPECT_EQ(z->vertices->getAt(0)->point, OdGePoint3d::kOrigin);
  EXPECT_EQ(z->getVertNr(), 3);
  EXPECT_TRUE(d->isWriteEnabled());
  // Only one piece for a negative mark.
  const Divided one = divideAt(*d, OdGePoint3d(0.5, 0, 0), -1, 7);
  EXPECT_TRUE(one.id[0].isNull());
  EXPECT_FALSE(one.id[1].isNull());
}

TEST(DivideDefinition, OwnMarkComesBackWhenItsPieceIsNotStored) {
  ScratchDrawing drawing;
  // Mark 2 already holds the first piece's shape: that piece is not stored, so mark 1 comes back.
  stored(makeBar({{0, 0, 0}, {1, 0, 0}}), u"2");
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  Divided r = divideAt(*d, OdGePoint3d(1, 0, 0), 1, 4);
  EXPECT_EQ(r.status & 1, 1);
  EXPECT_FALSE(d->isErased());
  // The second piece takes the own mark and is stored: the definition stays erased.
  r = divideAt(*d, OdGePoint3d(1.5, 0, 0), 6, 1);
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(d->isErased());
}

// At two points as at one: the own mark's piece not stored (mark 2 holds its shape), the definition comes
// back, open for write as it came, and the status tells why.
TEST(DivideDefinition, TwoPointsOwnMarkComesBackWhenItsPieceIsNotStored) {
  ScratchDrawing drawing;
  const OdDbObjectId equal = stored(makeBar({{0, 0, 0}, {1, 0, 0}, {2, 0.5, 0}, {2, 1, 0}}), u"2");
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  OdGeMatrix3d m1, m2;
  OdGeVector3d s1, s2;
  OdDbObjectId a, z;
  TZBar::TzDivideStatus status = -1;
  EXPECT_NO_THROW(status = d->divideDefinition(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0.5, 0), 1, 4, m1, m2, &a, &z,
                                               false, true, -1, -1, s1, s2));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(a, equal);
  EXPECT_FALSE(z.isNull());
  EXPECT_FALSE(d->isErased());
  EXPECT_TRUE(d->isWriteEnabled());
}

// A vertex index naming no segment leaves the point off the bar: refused as an unusable mark is, never 0,
// which would read as both pieces stored.
TEST(DivideDefinition, NoSegmentAtTheVertexIndexIsRefused) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  OdGeMatrix3d m1, m2;
  OdDbObjectId a, z;
  EXPECT_EQ(d->divideDefinition(OdGePoint3d(50, 50, 0), 3, 4, m1, m2, &a, &z, false, 5), -1);
  EXPECT_TRUE(a.isNull() && z.isNull());
  EXPECT_FALSE(d->isErased());
}

TEST(DivideDefinition, SharedVertexBelongsToTheFirstOrLastSegment) {
  ScratchDrawing drawing;
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  int32_t segment = -1;
  d->getDividePoint(-1, OdGePoint3d(2, 0, 0), &segment);
  EXPECT_EQ(segment, 0);
  // One point: the first segment, so the first piece is the whole first leg.
  const Divided r = divideAt(*d, OdGePoint3d(2, 0, 0), 3, -1);
  EXPECT_NEAR(openRead(r.id[0])->getLength(false, false, false, 0), 2.0, 1e-9);
  // Two points: the vertex lies on the last segment holding it, so both points on segment 1 of a
  // straight bar give -1, while one on each leg divides.
  OdGeMatrix3d m1, m2;
  OdGeVector3d s1, s2;
  EXPECT_EQ(d->divideDefinition(OdGePoint3d(2, 0, 0), OdGePoint3d(2, 1, 0), 5, 6, m1, m2, nullptr, nullptr, false,
                                true, -1, -1, s1, s2),
            -1);
  OdDbObjectId a, z;
  EXPECT_EQ(d->divideDefinition(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 1, 0), 7, 8, m1, m2, &a, &z, false, true, -1,
                                -1, s1, s2),
            0);
  EXPECT_FALSE(z.isNull());
}

TEST(DivideDefinition, MissingArcMiddleChangesNothing) {
  ScratchDrawing drawing;
  // Divided at the far end of a half circle, the first piece's chord runs through the centre: no middle.
  const OdDbObjectId id = stored(makeBar({{0, 0, 0, true}, {1, 1, 0}, {2, 0, 0}, {2, -1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  const Divided r = divideAt(*d, d->vertices->getAt(2)->point, 1, 4);
  EXPECT_EQ(r.status, -1);
  EXPECT_FALSE(d->isErased());
  EXPECT_TRUE(d->isWriteEnabled());
  EXPECT_TRUE(r.id[0].isNull());
  EXPECT_TRUE(r.id[1].isNull());
  int32_t last = 0;
  EXPECT_EQ(YlRcBarItems(drawing.get()).getLastItem(last), 0);
  EXPECT_EQ(last, 1);
}

TEST(DivideDefinition, OwnMarkStaysWithItsStoredPieceWhenALaterPieceIsNotStored) {
  ScratchDrawing drawing;
  // Mark 9 holds the second piece's shape (moved to the origin): that piece is not stored, yet the first
  // piece took mark 1 and was stored, so the divided definition stays erased.
  stored(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), u"9");
  const OdDbObjectId id = stored(makeBar({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}}), u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  const Divided r = divideAt(*d, OdGePoint3d(1, 0, 0), 1, 4);
  EXPECT_EQ(r.status & 4, 4);
  EXPECT_TRUE(d->isErased());
  YlRcBarDefinitionPtr first = openRead(r.id[0]);
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(OdString(first->getNrItem()), OdString(u"1"));
}

TEST(DivideDefinition, BendThatDoesNotFitMovesThePointToTheVertex) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {4, 2, 0}});
  bar->vertices->getAt(1)->fillet = 0.3;
  bar->vertices->getAt(2)->fillet = 0.3;
  const OdDbObjectId id = stored(bar, u"1");
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(id.openObject(OdDb::kForWrite));
  // The second piece would start 0.1 before a bend of radius 0.3: built again from the bend's vertex.
  const Divided r = divideAt(*d, OdGePoint3d(2, 1.9, 0), 3, 4);
  EXPECT_EQ(r.status, 8);
  YlRcBarDefinitionPtr second = openRead(r.id[1]);
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(second->getVertNr(), 2);
  EXPECT_EQ(openRead(r.id[0])->getVertNr(), 3);
}

// ---- class members

TEST(ClassMembers, CastCopiesAndRingDiameter) {
  ScratchDrawing drawing;
  EXPECT_TRUE(YlRcBarDefinitionBinder::cast(nullptr).isNull());
  YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0}});
  EXPECT_TRUE(YlRcBarDefinitionBinder::cast(plain.get()).isNull());
  EXPECT_TRUE(YlRcBarDefinitionSpatial::cast(plain.get()).isNull());
  stored(makeBar({{0, 0, 0}, {3, 0, 0}, {3, 1, 0}}), u"6");
  OdSmartPtr<YlRcBarDefinitionBinder> binder(new YlRcBarDefinitionBinder(*plain, u"2"), kOdRxObjAttach);
  OdSmartPtr<YlRcBarDefinitionSpatial> spatial(new YlRcBarDefinitionSpatial(*plain, u"3"), kOdRxObjAttach);
  EXPECT_FALSE(YlRcBarDefinitionBinder::cast(binder.get()).isNull());
  OdSmartPtr<YlRcBarDefinitionBinder> binderCopy(new YlRcBarDefinitionBinder(*binder), kOdRxObjAttach);
  OdSmartPtr<YlRcBarDefinitionSpatial> spatialCopy(new YlRcBarDefinitionSpatial(*spatial), kOdRxObjAttach);
  EXPECT_EQ(OdString(binderCopy->getNrItem()), OdString(u"7"));
  EXPECT_EQ(OdString(spatialCopy->getNrItem()), OdString(u"7"));
  EXPECT_EQ(binderCopy->getVertNr(), 2);
  YlRcBarYardDefinitionRing ring;
  const double before = ring.getRingDiameter();
  ring.setRingDiameter(0.0);
  ring.setRingDiameter(-2.0);
  EXPECT_EQ(ring.getRingDiameter(), before);
  ring.setRingDiameter(0.4);
  EXPECT_EQ(ring.getRingDiameter(), 0.4);
  YlRcBarDefinitionSpring spring;
  EXPECT_TRUE(spring.getPitchArray().isEmpty());
}

}  // namespace
