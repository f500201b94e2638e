// The multiple rows of a row command: the dialog's callback without a command, the laying records of the
// two path halves, their spacing by laying style and the joined path.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BarPolylines.h"
#include "EditCommandData.h"
#include "PvReoBaseExports.h"
#include "Ge/GeLineSeg3d.h"
#include "TZBarRowInsert.h"
#include "YlRcKeywordArray.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowVarReference.h"
#include "YlRcBarItems.h"
#include "drawn_mark.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

OdDbPolyline* path(std::initializer_list<OdGePoint3d> points) {
  OdGePoint3dArray list(points);
  OdDbPolylinePtr made;
  EXPECT_EQ(MakePolylineFromPoints(list, nullptr, OdGeVector3d::kZAxis, made), 0);
  return made.detach();
}

std::vector<OdGePoint3d> verticesOf(const OdDbPolyline* p) {
  std::vector<OdGePoint3d> v;
  for (unsigned i = 0; p && i < p->numVerts(); ++i) {
    OdGePoint3d q;
    p->getPointAt(i, q);
    v.push_back(q);
  }
  return v;
}

// A bar of its own to lay, in the plan, the bars square to the path.
void pickFreshBar(OdDbDatabase* db, TZBarRowInsert& command) {
  YlRcBarReferencePtr bar = YlRcBarReference::createObject();
  bar->setBarDefinitionId(addStraightBar(db), false);
  command.rowId = appendToModel(db, bar.get());
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.turnAngle = OdaPI2;
}

TEST(MultiRow, WithoutARowCommandNothingHappens) {
  currentRowInsert = nullptr;
  double distance = 200, largest = 500, smallest = 100;
  EXPECT_EQ(SettingMultiRow(&distance, &largest, &smallest, 1), 0);
  EXPECT_EQ(SettingMultiRow(&distance, &largest, &smallest, 0), 0);
}

TEST(MultiRow, HalvesTakeTheEditRecordTheStartCoverAtTheOuterEnds) {
  TZBarRowInsert command;
  command.turnAngle = 0.25;
  command.baseAngle = 1.5;
  EditCommandData edit;
  edit.style = 1;
  edit.flags = 2;
  edit.distanceKind = 1;
  edit.spacing = 150;
  edit.edgeDistance = 40;
  edit.edgeCover = 34;
  edit.countBars = 7;
  edit.countBarsM = 3;
  edit.diameter = 0.012;
  CKladeniData first, second;
  first.skipBars = 1;
  second.skipWidth = 9;
  command.layingFromEditData(&edit, first, false);
  command.layingFromEditData(&edit, second, true);
  for (const CKladeniData* half : {&first, &second}) {
    EXPECT_EQ(half->layingKind, 2);
    EXPECT_EQ(half->style, 1);
    EXPECT_EQ(half->flags, 2);
    EXPECT_EQ(half->distanceKind, 1);
    EXPECT_EQ(half->minDistance, 150);
    EXPECT_EQ(half->cenDistance, 150);
    EXPECT_EQ(half->maxDistance, 150);
    EXPECT_EQ(half->firstSpacing, 150);
    EXPECT_EQ(half->lastSpacing, 150);
    EXPECT_EQ(half->countBars, 7);
    EXPECT_EQ(half->countBarsM, 3);
    EXPECT_EQ(half->angle, 0.25);
    EXPECT_EQ(half->baseAngle, 1.5);
    EXPECT_EQ(half->diameter, 0.012);
    EXPECT_EQ(half->skipBars, 0);
    EXPECT_EQ(half->skipWidth, 0.0);
  }
  EXPECT_EQ(first.cutIndex, 5);
  EXPECT_EQ(second.cutIndex, 6);
  EXPECT_EQ(first.firstDistance, 40);
  EXPECT_EQ(first.firstCover, 34);
  EXPECT_EQ(first.lastDistance, 0);
  EXPECT_EQ(first.lastCover, 0);
  EXPECT_EQ(second.firstDistance, 0);
  EXPECT_EQ(second.firstCover, 0);
  EXPECT_EQ(second.lastDistance, 40);
  EXPECT_EQ(second.lastCover, 34);
}

TEST(MultiRow, SpacingByLayingStyleRefusesWhatDividesByZero) {
  UseTexts();
  TZBarRowInsert command;
  CKladeniData first, second, firstResult, secondResult;
  first.length = 1000;
  second.length = 600;
  first.firstDistance = 50;
  double s = 0;
  first.style = 2;
  first.countBars = 10;
  ASSERT_EQ(command.spacingOfHalves(first, second, s, false), 0);
  EXPECT_DOUBLE_EQ(s, 150);
  TZBarRowInsert::halvesFromSpacing(first, second, s, firstResult, secondResult);
  EXPECT_DOUBLE_EQ(firstResult.firstDistance, 100);  // 1000 - 6 x 150
  EXPECT_EQ(firstResult.countBars, 7);
  EXPECT_EQ(secondResult.countBars, 4);  // the ten bars less the first half's seven, plus one
  EXPECT_DOUBLE_EQ(secondResult.cenDistance, 150);

  // No bars (one, counted by gaps) or no bars per metre: refused before dividing, the values kept.
  struct Case {
    int32_t style;
    double count, factor;
    bool byGaps;
  } cases[] = {{2, 0, 0, false}, {2, 1, 0, true}, {3, 5, 0, false}};
  for (const Case& c : cases) {
    win::msgBoxClear();
    first.style = c.style;
    first.countBars = c.count;
    first.countBarsM = c.factor;
    s = -7;
    EXPECT_EQ(command.spacingOfHalves(first, second, s, c.byGaps), 5) << c.style << " " << c.count;
    EXPECT_EQ(s, -7);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
  }
  first.style = 3;
  first.countBarsM = 4;
  ASSERT_EQ(command.spacingOfHalves(first, second, s, false), 0);
  EXPECT_TRUE(std::isfinite(s) && s > 0);
}

TEST(MultiRow, HalvesJoinedInAStraightLineLoseTheReferencePoint) {
  TZBarRowInsert command;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  // The first half runs from the reference point back to the start, the second on from it.
  OdDbPolyline* first = path({{500, 0, 0}, {0, 0, 0}});
  OdDbPolyline* second = path({{500, 0, 0}, {1000, 0, 0}});
  OdDbPolylinePtr joined;
  ASSERT_EQ(command.joinPathHalves(first, second, joined, false), 0);
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  std::vector<OdGePoint3d> v = verticesOf(joined.get());
  ASSERT_EQ(v.size(), 2u);
  EXPECT_TRUE(v[0].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(v[1].isEqualTo(OdGePoint3d(1000, 0, 0)));

  // A bend at the reference point keeps it.
  first = path({{500, 0, 0}, {0, 0, 0}});
  second = path({{500, 0, 0}, {500, 700, 0}});
  ASSERT_EQ(command.joinPathHalves(first, second, joined, false), 0);
  v = verticesOf(joined.get());
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(v[1].isEqualTo(OdGePoint3d(500, 0, 0)));

  // The second half alone only when allowed; nothing at all is 5.
  first = nullptr;
  second = path({{500, 0, 0}, {1000, 0, 0}});
  EXPECT_EQ(command.joinPathHalves(first, second, joined, false), 5);
  second = path({{500, 0, 0}, {1000, 0, 0}});
  ASSERT_EQ(command.joinPathHalves(first, second, joined, true), 0);
  EXPECT_EQ(verticesOf(joined.get()).size(), 2u);
  EXPECT_EQ(command.joinPathHalves(first, second, joined, true), 5);
}

// A piece that leaves the band through one edge goes on from the matching point of the other edge.
TEST(MultiRow, APathLeavingTheBandGoesOnFromTheOtherEdge) {
  TZBarRowInsert command;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  const OdGeLineSeg3d lower(OdGePoint3d(-500, 100, 0), OdGePoint3d(500, 100, 0));
  const OdGeLineSeg3d upper(OdGePoint3d(-500, 300, 0), OdGePoint3d(500, 300, 0));
  const OdGeVector3d w(0, 200, 0);
  OdDbPolylinePtr piece(path({{0, 150, 0}, {0, 450, 0}}), kOdRxObjAttach);
  OdDbPolylinePtr twin(path({{0, -50, 0}, {0, 250, 0}}), kOdRxObjAttach);
  EXPECT_EQ(command.foldRowIntoBand(upper, lower, piece, twin, -w, true), 1);
  ASSERT_EQ(command.tempSegments.size(), 2u);
  const std::vector<OdGePoint3d> a = verticesOf(OdDbPolyline::cast(command.tempSegments[0]).get());
  const std::vector<OdGePoint3d> b = verticesOf(OdDbPolyline::cast(command.tempSegments[1]).get());
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(a[0].isEqualTo(OdGePoint3d(0, 150, 0)) && a[1].isEqualTo(OdGePoint3d(0, 300, 0)));
  EXPECT_TRUE(b[0].isEqualTo(OdGePoint3d(0, 100, 0)) && b[1].isEqualTo(OdGePoint3d(0, 250, 0)));

  // Meeting neither edge line: the piece whole, and the fold stops (so the caller folds again by -W).
  TZBarRowInsert other;
  other.layingCutNormal = OdGeVector3d::kZAxis;
  OdDbPolylinePtr inside(path({{-100, 150, 0}, {100, 250, 0}}), kOdRxObjAttach);
  OdDbPolylinePtr parallel(path({{-100, 150, 0}, {100, 150, 0}}), kOdRxObjAttach);
  EXPECT_EQ(other.foldRowIntoBand(upper, lower, parallel, inside, w, true), 0);
  ASSERT_EQ(other.tempSegments.size(), 1u);
  EXPECT_EQ(verticesOf(OdDbPolyline::cast(other.tempSegments[0]).get()).size(), 2u);
  // A first crossing at the first bar or before it starts no piece.
  TZBarRowInsert third;
  third.layingCutNormal = OdGeVector3d::kZAxis;
  third.firstOffset = 200;
  OdDbPolylinePtr late(path({{0, 150, 0}, {0, 450, 0}}), kOdRxObjAttach);
  EXPECT_EQ(third.foldRowIntoBand(upper, lower, late, twin, -w, true), 1);
  ASSERT_EQ(third.tempSegments.size(), 1u);
  EXPECT_EQ(verticesOf(OdDbPolyline::cast(third.tempSegments[0]).get()).back(), OdGePoint3d(0, 450, 0));
}

// A band of no width (or turned inside out) is not rebuilt: no limit lines, no pieces, the row as laid.
TEST(MultiRow, ABandOfNoWidthIsNotRebuilt) {
  for (double largest : {100.0, 50.0}) {
    TZBarRowInsert command;
    command.layingCutNormal = OdGeVector3d::kZAxis;
    command.tempPolylines[0] = path({{0, 0, 0}, {3000, 0, 0}});
    command.tempPolylines[6] = path({{0, 500, 0}, {3000, 500, 0}});
    command.cutLineStart = OdGePoint3d(0, 0, 0);
    command.cutLineEnd = OdGePoint3d(0, 500, 0);
    command.multiRow.minOffset = 100;
    command.multiRow.maxOffset = largest;
    command.buildMultiRows();
    EXPECT_TRUE(command.previewIds[0].isNull() && command.previewIds[1].isNull());
    EXPECT_TRUE(command.tempSegments.isEmpty());
    EXPECT_TRUE(command.foldedRowIds.isEmpty());
  }
}

// A picked bar of no span is laid along the two halves of its path whatever the distance selector says;
// the halves' bars join into one row along the joined path, the picked bar gives way to it.
TEST(MultiRow, ABarOfNoSpanIsLaidAlongTheHalves) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  TZBarRowInsert command;
  pickFreshBar(db, command);
  command.tempPolylines[4] = path({{0, 0, 0}, {1000, 0, 0}});
  command.tempPolylines[5] = path({{1000, 0, 0}, {2000, 0, 0}});
  command.pathPoints[0] = command.pathPoints[1] = command.pathPoints[2] = OdGePoint3d(1000, 0, 0);
  command.pathPoints[5] = OdGePoint3d(1000, 0, 0);
  EditCommandData edit;
  edit.style = 1;
  edit.distanceKind = 0;
  edit.spacing = 200;
  edit.edgeDistance = 100;
  CKladeniData first, second, firstResult, secondResult;
  ASSERT_EQ(command.layRowInTwoParts(&edit, first, second, firstResult, secondResult), 0);
  EXPECT_EQ(firstResult.countBars, 5);
  EXPECT_EQ(command.barsLaidCount, 9);  // the bar at the reference point once
  YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.resultRowId.openObject());
  ASSERT_FALSE(row.isNull());
  EXPECT_TRUE(YlRcBarReference::cast(command.rowId.openObject(OdDb::kForRead, true))->isErased());
  EXPECT_EQ(verticesOf(row->getPoly().get()).size(), 2u);
  // Five bars up to the reference point, four beyond it: the one at the point is the first half's.
  EXPECT_EQ(row->getNrBar(false), 9);
}

// A picked bar with a span: each half laid between its two offset edges, at constant spacing (spacing
// given as is) or as bars of varying length (given at the smaller or the larger edge).
TEST(MultiRow, ABarWithASpanIsLaidBetweenTheEdgesOfEachHalf) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  for (int32_t kind : {1, 0, 2}) {
    TZBarRowInsert command;
    pickFreshBar(db, command);
    command.tempPolylines[1] = path({{1000, 0, 0}, {0, 0, 0}});
    command.tempPolylines[2] = path({{1000, 0, 0}, {2000, 0, 0}});
    command.tempPolylines[4] = path({{0, 0, 0}, {1000, 0, 0}});
    command.tempPolylines[5] = path({{1000, 0, 0}, {2000, 0, 0}});
    command.pathPoints[0] = OdGePoint3d(1000, -500, 0);
    command.pathPoints[1] = OdGePoint3d(1000, 500, 0);
    command.pathPoints[2] = command.pathPoints[5] = OdGePoint3d(1000, 0, 0);
    EditCommandData edit;
    edit.style = 1;
    edit.flags = 1;
    edit.distanceKind = kind;
    edit.spacing = 200;
    edit.edgeDistance = 100;
    CKladeniData first, second, firstResult, secondResult;
    ASSERT_EQ(command.layRowInTwoParts(&edit, first, second, firstResult, secondResult), 0) << kind;
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.resultRowId.openObject());
    ASSERT_FALSE(row.isNull()) << kind;
    // Bars of varying length lay as many bars as the constant spacing: the second half's count holds
    // the bar at the reference point too, whose zero step lays nothing.
    EXPECT_EQ(row->getNrBar(false), 9) << kind;
    EXPECT_EQ(command.barsLaidCount, 9) << kind;
  }
}

// A row that cannot be made once the source bar was read leaves that bar in the drawing: no path halves
// to join, or no bar position on the joined path.
TEST(MultiRow, ARowThatFailsKeepsThePickedBar) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  for (bool withPath : {false, true}) {
    SCOPED_TRACE(withPath ? "no bar position" : "no path halves");
    TZBarRowInsert command;
    pickFreshBar(db, command);
    if (withPath) {
      command.tempPolylines[4] = path({{0, 0, 0}, {1000, 0, 0}});
      command.tempPolylines[5] = path({{1000, 0, 0}, {2000, 0, 0}});
    }
    CKladeniData result;
    result.cenDistance = 200;
    EXPECT_EQ(command.createRowReference(result, true), 5);
    EXPECT_TRUE(command.resultRowId.isNull());
    EXPECT_FALSE(command.rowId.openObject(OdDb::kForRead, true)->isErased());
  }
}

// A row path pointing into the left half (above a quarter turn, up to three) runs the other way before
// the halves are made, with the drawn points and their bulges.
TEST(MultiRow, APathPointingLeftIsReversedWithItsPointsAndBulges) {
  struct Case {
    OdGePoint3d from, to;
    bool reversed;
  } cases[] = {{{0, 0, 0}, {2000, 0, 0}, false},
               {{0, 0, 0}, {0, 2000, 0}, false},   // exactly a quarter turn
               {{2000, 0, 0}, {0, 0, 0}, true},
               {{0, 2000, 0}, {0, 0, 0}, true}};   // exactly three quarters
  for (const Case& c : cases) {
    TZBarRowInsert command;
    command.tempPolylines[0] = path({c.from, c.to});
    OdGePoint3dArray points;
    points.append(c.from);
    points.append(c.to);
    OdArray<double> bulges;
    bulges.append(0.5);
    bulges.append(0.0);
    EditCommandData edit;
    win::msgBoxClear();
    command.prepareRowHalves(&edit, points, bulges);  // no picked bar: stops after the reversal
    OdGePoint3d start;
    command.tempPolylines[0]->getStartPoint(start);
    EXPECT_EQ(start.isEqualTo(c.to), c.reversed) << c.to.x << ", " << c.to.y;
    EXPECT_EQ(points[0].isEqualTo(c.to), c.reversed);
    EXPECT_EQ(bulges[0], c.reversed ? -0.5 : 0.5);
    EXPECT_EQ(bulges[1], 0.0);
  }
}

// The rebuild: a row climbing out of the band between the offset lines y = 500 and y = 1500 goes on from
// the lower line; each of the two pieces becomes a row of varying bars, the marks one after the other.
TEST(MultiRow, ARowWrappedIntoTheBandBecomesRowsOfVaryingBars) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  OdDbObjectId definition;
  {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}});
    d->setNrItemSimple(u"3");
    ASSERT_EQ(storeDrawnMark(db, d.get(), definition), 0);
  }
  YlRcBarRowReferencePtr laid = makeRow(definition, {{0, 0}, {3000, 1500}}, 0, {{10, 300}}, 0);
  laid->setFormworkCutId(element.cuts[2]);
  TZBarRowInsert command;
  command.resultRowId = appendToModel(db, laid.get());
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.tempPolylines[0] = path({{0, 0, 0}, {3000, 1500, 0}});
  command.tempPolylines[6] = path({{-5000, 500, 0}, {5000, 500, 0}});
  command.cutLineStart = OdGePoint3d(0, 0, 0);
  command.cutLineEnd = OdGePoint3d(0, 500, 0);
  command.multiRow.minOffset = 0;
  command.multiRow.maxOffset = 1000;
  command.barStates.append(0);
  int32_t lastBefore = 0;
  YlRcBarItems(db).getLastItem(lastBefore);
  command.buildMultiRows();
  EXPECT_FALSE(command.previewIds[0].isNull());
  EXPECT_FALSE(command.previewIds[1].isNull());
  ASSERT_EQ(command.tempSegments.size(), 2u);
  const std::vector<OdGePoint3d> a = verticesOf(OdDbPolyline::cast(command.tempSegments[0]).get());
  const std::vector<OdGePoint3d> b = verticesOf(OdDbPolyline::cast(command.tempSegments[1]).get());
  ASSERT_EQ(a.size(), 2u);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_TRUE(a[1].isEqualTo(OdGePoint3d(2000, 1500, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(b[0].isEqualTo(OdGePoint3d(2000, 500, 0), OdGeTol(1e-6)));
  ASSERT_EQ(command.foldedRowIds.size(), 2u);
  ASSERT_EQ(command.foldedPreviewIds.size(), 2u);
  for (unsigned i = 0; i < 2; ++i) {
    YlRcBarRowVarReferencePtr row = YlRcBarRowVarReference::cast(command.foldedRowIds[i].openObject());
    ASSERT_FALSE(row.isNull()) << i;
    YlRcBarDefinitionPtr mark = YlRcBarDefinition::cast(row->getBarDefinitionId().openObject());
    ASSERT_FALSE(mark.isNull()) << i;
    EXPECT_EQ(OdString(mark->getNrItem()), OdString(std::to_string(lastBefore + 1 + i).c_str())) << i;
  }
  EXPECT_EQ(command.tempIds.size(), 2u);

  // Rebuilt with other values: the last rebuild's rows, marks and lines make way.
  const OdDbObjectIdArray before = command.foldedRowIds;
  command.multiRow.maxOffset = 1200;
  command.buildMultiRows();
  for (const OdDbObjectId& id : before) EXPECT_TRUE(id.isErased());

  // The dialog's values without a rebuild: the last rebuild's lines and rows stay.
  const OdDbObjectIdArray kept = command.foldedRowIds;
  const OdDbObjectId line = command.previewIds[0];
  ASSERT_FALSE(kept.isEmpty());
  currentRowInsert = &command;
  double distance = 250, largest = 900, smallest = 0;
  SettingMultiRow(&distance, &largest, &smallest, 0);
  currentRowInsert = nullptr;
  EXPECT_EQ(command.multiRow.rowDistance, 250);
  EXPECT_EQ(command.multiRow.maxOffset, 900);
  EXPECT_EQ(command.previewIds[0], line);
  EXPECT_FALSE(line.isErased());
  for (const OdDbObjectId& id : kept) EXPECT_FALSE(id.isErased());
  SetActualFormwork(OdDbObjectId());
}

// Halves along the path: a short first half keeps no regular spacing of its own while the second takes
// the computed one; a second half of no length gives a row of the first half alone; a count above the
// record's limit is refused with text 5367 and no row.
TEST(MultiRow, HalvesAlongThePathShortEmptyAndOverTheLimit) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  struct Case {
    double firstEnd, secondEnd;
    int32_t maxBars;
    int status;
  } cases[] = {{1000 - 300, 2000, -1, 0}, {0, 1000, -1, 0}, {0, 2000, 5, 5}};
  for (const Case& c : cases) {
    TZBarRowInsert command;
    pickFreshBar(db, command);
    command.tempPolylines[4] = path({{c.firstEnd, 0, 0}, {1000, 0, 0}});
    command.tempPolylines[5] = path({{1000, 0, 0}, {c.secondEnd, 0, 0}});
    command.pathPoints[0] = command.pathPoints[1] = command.pathPoints[2] = OdGePoint3d(1000, 0, 0);
    command.pathPoints[5] = OdGePoint3d(1000, 0, 0);
    EditCommandData edit;
    edit.style = 1;
    edit.spacing = 200;
    edit.edgeDistance = 100;
    edit.maxBars = c.maxBars;
    CKladeniData first, second, firstResult, secondResult;
    win::msgBoxClear();
    ASSERT_EQ(command.layRowInTwoParts(&edit, first, second, firstResult, secondResult), c.status) << c.firstEnd;
    if (c.status != 0) {
      ASSERT_EQ(win::msgBoxLog().size(), 1u);
      OdString expected;
      GetTextById(expected, 5367);
      EXPECT_EQ(win::msgBoxLog()[0].text, std::u16string(expected.c_str()));
      EXPECT_TRUE(command.resultRowId.isNull());
      EXPECT_FALSE(command.rowId.openObject(OdDb::kForRead, true)->isErased());
      continue;
    }
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.resultRowId.openObject());
    ASSERT_FALSE(row.isNull());
    if (c.firstEnd > 0) {
      EXPECT_EQ(firstResult.countBars, 2);  // 100 and 300 along the 300 of the first half
      EXPECT_EQ(firstResult.cenDistance, 0);
      EXPECT_EQ(firstResult.lastSpacing, 0);
      EXPECT_EQ(secondResult.cenDistance, 200);
    } else {
      EXPECT_EQ(command.tempPolylines[5], nullptr);
      EXPECT_EQ(row->getNrBar(false), 5);  // the first half's bars alone
    }
  }
}

// The dialog's callback on a running row command: the picked bar (in the element's cut) laid again as a
// row across its span.
TEST(MultiRow, TheCallbackLaysThePickedBarAgain) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  TZBarRowInsert command;
  pickFreshBar(db, command);
  {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(command.rowId.openObject(OdDb::kForWrite));
    bar->setFormworkCutId(element.cuts[2]);
  }
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  command.tempPolylines[0] = path({{700, -2000, 0}, {700, 2000, 0}});
  command.barVertices.append(OdGePoint3d(700, -2000, 0));
  command.barVertices.append(OdGePoint3d(700, 2000, 0));
  command.barDistances.append(0.0);
  command.barDistances.append(0.0);
  command.multiRow.diameter = 0.01;
  // The band: above the line x = 1500, across the row's path.
  command.tempPolylines[6] = path({{1500, -5000, 0}, {1500, 5000, 0}});
  command.cutLineStart = OdGePoint3d(500, 0, 0);
  command.cutLineEnd = OdGePoint3d(1500, 0, 0);
  command.barStates.append(0);
  currentRowInsert = &command;
  double distance = 200, largest = 500, smallest = 100;
  EXPECT_EQ(SettingMultiRow(&distance, &largest, &smallest, 0), 1);
  EXPECT_EQ(command.multiRow.rowDistance, 200);
  EXPECT_TRUE(command.rowId.openObject(OdDb::kForRead, true)->isErased());  // the row took its place
  YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.resultRowId.openObject());
  ASSERT_FALSE(row.isNull());
  EXPECT_GT(row->getNrBar(false), 10);
  EXPECT_TRUE(command.foldedRowIds.isEmpty());
  EXPECT_TRUE(command.previewIds[0].isNull());
  // With the rebuild: the limit lines of the band and the rows of varying bars.
  EXPECT_EQ(SettingMultiRow(&distance, &largest, &smallest, 1), 1);
  currentRowInsert = nullptr;
  // The path runs inside the band: one piece, one row of varying bars.
  EXPECT_EQ(command.tempSegments.size(), 1u);
  EXPECT_EQ(command.foldedRowIds.size(), 1u);
  EXPECT_FALSE(command.previewIds[0].isNull());
  EXPECT_FALSE(command.previewIds[1].isNull());
  SetActualFormwork(OdDbObjectId());
}

// A row path through the middle of the picked bar's span gives no direction from the middle to the path:
// the bars reach the path along the span, and the row is laid. A picked row (as the trimming
// command picks) is laid with the same bars as a picked bar: its own spacings do not stay.
TEST(MultiRow, ThePathThroughTheSpanMiddleAPickedBarOrRow) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  int32_t laid[2] = {0, 0};
  for (int picked = 0; picked < 2; ++picked) {
    TZBarRowInsert command;
    pickFreshBar(db, command);
    if (picked == 1)
      command.rowId = appendToModel(db, makeRow(addStraightBar(db), {{500, -2000}, {500, 2000}}, 0, {{3, 700}}, 0));
    {
      YlRcBarReferencePtr bar = YlRcBarReference::cast(command.rowId.openObject(OdDb::kForWrite));
      bar->setFormworkCutId(element.cuts[2]);
    }
    command.layingCutXAxis = OdGeVector3d::kXAxis;
    command.tempPolylines[0] = path({{500, -2000, 0}, {500, 2000, 0}});
    command.barVertices.append(OdGePoint3d(500, -2000, 0));
    command.barVertices.append(OdGePoint3d(500, 2000, 0));
    command.multiRow.diameter = 0.01;
    currentRowInsert = &command;
    double distance = 200, largest = 500, smallest = 100;
    EXPECT_EQ(SettingMultiRow(&distance, &largest, &smallest, 0), 1) << picked;
    currentRowInsert = nullptr;
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(command.resultRowId.openObject());
    ASSERT_FALSE(row.isNull()) << picked;
    laid[picked] = row->getNrBar(false);
  }
  EXPECT_GT(laid[0], 10);
  EXPECT_EQ(laid[1], laid[0]);
  SetActualFormwork(OdDbObjectId());
}

// The reference point where the span line meets the row path: a path beside the span line, and with the
// halves offset (variant 0) a path whose nearest point is not across the span, are refused with 6633.
TEST(MultiRow, HalvesNeedTheSpanLineToMeetThePath) {
  OdDbDatabase* db = hostDatabase();
  UseTexts();
  struct Case {
    OdGePoint3d from, to;
    int32_t variant;
    int status;
  } cases[] = {{{700, -2000, 0}, {700, 2000, 0}, 2, 5100},
               {{-2000, 300, 0}, {2000, 300, 0}, 2, -5005},   // the span line runs beside the path
               {{700, -2000, 0}, {700, 2000, 0}, 0, 5100},
               {{700, -2000, 0}, {1100, 2000, 0}, 0, -5005}};  // its nearest point lies off the span line
  for (const Case& c : cases) {
    TZBarRowInsert command;
    pickFreshBar(db, command);
    command.layingCutXAxis = OdGeVector3d::kXAxis;
    command.tempPolylines[0] = path({c.from, c.to});
    command.barVertices.append(c.from);
    command.barVertices.append(c.to);
    command.barDistances.append(0.0);
    command.barDistances.append(0.0);
    EditCommandData edit;
    edit.flags = c.variant;
    win::msgBoxClear();
    EXPECT_EQ(command.prepareRowHalves(&edit, command.barVertices, command.barDistances), c.status) << c.to.x;
    if (c.status == 5100) {
      EXPECT_TRUE(win::msgBoxLog().empty());
      EXPECT_NE(command.tempPolylines[4], nullptr);
      EXPECT_NE(command.tempPolylines[5], nullptr);
      continue;
    }
    OdString expected;
    GetTextById(expected, 6633);
    ASSERT_EQ(win::msgBoxLog().size(), 1u) << c.to.x;
    EXPECT_EQ(win::msgBoxLog()[0].text, std::u16string(expected.c_str()));
  }
}

}  // namespace
