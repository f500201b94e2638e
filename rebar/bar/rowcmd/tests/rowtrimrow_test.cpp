// The trimming steps on rows in a drawing: the picked bar's checks, the span and the picked path, the
// offset of a path, the free-length mark and an open bar step that decides nothing.
#include <gtest/gtest.h>

#include <string>

#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "DbBlockTableRecord.h"
#include "EditCommandData.h"
#include "PvReoBaseExports.h"
#include "TZBarRowInsert.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "formwork_element.h"
#include "input_env.h"
#include "row_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// A lightweight polyline through the points in the XY plane.
OdDbPolyline* path(std::initializer_list<OdGePoint3d> points, bool closed = false) {
  OdGePoint3dArray list(points);
  OdDbPolylinePtr made;
  EXPECT_EQ(MakePolylineFromPoints(list, nullptr, OdGeVector3d::kZAxis, made), 0);
  made->setClosed(closed);
  return made.detach();
}

TEST(TrimChecks, EdgeOnBarsAndReassignedDefinitions) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  const OdDbObjectId bar = addStraightBar(db);
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  const OdDbObjectId rowId = appendToModel(db, row.get());
  TZBarRowInsert command;
  OdGeMatrix3d m;
  row->getMatrix(0, m);
  const OdGeVector3d z = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(m);
  // The bar's own Z against the world UCS: edge-on exactly when it lies in the XY plane.
  EXPECT_EQ(command.isBarSeenEdgeOn(rowId), z.isPerpendicularTo(OdGeVector3d::kZAxis, OdGeTol(1e-5)));
  {
    UcsScope turned(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kXAxis));
    OdGeVector3d ucsZ = OdGeVector3d::kZAxis;
    ucsZ.transformBy(OdGeMatrix3d::rotation(OdaPI2, OdGeVector3d::kXAxis));
    EXPECT_EQ(command.isBarSeenEdgeOn(rowId), z.isPerpendicularTo(ucsZ, OdGeTol(1e-5)));
  }
  EXPECT_FALSE(command.isBarSeenEdgeOn(OdDbObjectId()));

  const OdDbObjectId other = addStraightBar(db);
  OdDbObjectIdArray result;
  OdDbObjectIdArray onlyExcluded;
  onlyExcluded.append(rowId);
  result.append(OdDbObjectId());
  command.reassignDefinition(result, onlyExcluded, rowId, other, nullptr, OdGeMatrix3d::kIdentity, false);
  EXPECT_TRUE(result.isEmpty());
  OdDbObjectIdArray ids;
  ids.append(OdDbObjectId());
  ids.append(rowId);
  command.reassignDefinition(result, ids, OdDbObjectId(), other, nullptr, OdGeMatrix3d::kIdentity, false);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0], rowId);
  YlRcBarRowReferencePtr open = rowId.safeOpenObject();
  EXPECT_EQ(open->getBarDefinitionId(), other);
}

TEST(TrimChecks, RowCutWithoutBarsInItIsNotSeenEdgeOn) {
  UseCutViews();
  ScratchDrawing drawing;
  YlRcBarRowCutPtr cut = YlRcBarRowCut::createObject();
  OdArray<OdGeMatrix3d> matrices;
  matrices.append(OdGeMatrix3d::kIdentity);
  matrices.append(OdGeMatrix3d::kIdentity);
  cut->setTransMatrixArray(matrices, OdArray<bool>({false, false}));
  const OdDbObjectId id = appendToModel(drawing.get(), cut.get());
  TZBarRowInsert command;
  OdGeMatrix3d m;
  EXPECT_FALSE(command.getCutBarMatrix(cut.get(), m));
  EXPECT_FALSE(command.isBarSeenEdgeOn(id));
}

TEST(TrimChecks, PathTurnedAboutItsChord) {
  OdDbPolylinePtr p(path({{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}), kOdRxObjAttach);
  // A direction in the path's plane changes nothing.
  TZBarRowInsert::turnPathAboutChord(p.get(), OdGeVector3d(1, 1, 0));
  EXPECT_TRUE(p->normal().isParallelTo(OdGeVector3d::kZAxis));
  // Upright: the plane turns about the chord (the X axis) until it holds the direction.
  TZBarRowInsert::turnPathAboutChord(p.get(), OdGeVector3d(0, 1, 1).normal());
  EXPECT_TRUE(p->normal().isPerpendicularTo(OdGeVector3d(0, 1, 1).normal(), OdGeTol(1e-9)));
  OdGePoint3d first, last;
  p->getPointAt(0, first);
  p->getPointAt(2, last);
  EXPECT_TRUE(Near(first, OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(Near(last, OdGePoint3d(10, 0, 0)));
}

TEST(TrimGeometry, SpanAndTheMeetingPoint) {
  ScratchDrawing drawing;
  // A bar along X (0..1000) in a row along Y.
  const OdDbObjectId bar = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  TZBarRowInsert command;
  command.rowId = appendToModel(drawing.get(), row.get());
  command.barIndex = 0;
  command.trimming = 1;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.tempPolylines[6] = path({{700, -5000, 0}, {700, 5000, 0}});
  const OdGePoint3d untouched(-1, -2, -3);
  OdGePoint3d* p = command.pathPoints;
  // As in the command, the picked bar's vertices are read first (which solves the definition).
  ASSERT_EQ(command.getRowBarVerticesById(command.rowId, bar, command.barVertices, 0, false), 0);

  // The bar lies along the row's path (Y). A span along the reference X axis: no meeting point is
  // sought, nothing is projected onto the plane through the picked path's first vertex.
  command.layingCutXAxis = OdGeVector3d::kYAxis;
  p[5] = untouched;
  p[4] = OdGePoint3d(0, 0, 77);
  ASSERT_TRUE(command.getBarSpan(p[0], p[1], p[2], p[3]));
  EXPECT_TRUE(Near(p[5], untouched));
  EXPECT_TRUE(Near(p[4], OdGePoint3d(0, 0, 77)));
  EXPECT_NEAR(p[0].distanceTo(p[1]), 1000, 1e-6);
  EXPECT_TRUE(Near(p[2], p[3]));

  // Seen along the bar (the reference plane square to it) the span is a point: no meeting point either.
  command.layingCutNormal = OdGeVector3d::kYAxis;
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  ASSERT_TRUE(command.getBarSpan(p[0], p[1], p[2], p[3]));
  EXPECT_LT(p[0].distanceTo(p[1]), 1e-6);
  EXPECT_TRUE(Near(p[5], untouched));
  command.layingCutNormal = OdGeVector3d::kZAxis;

  // Across it: the span line meets the picked path at y = 300.
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  command.tempPolylines[6]->release();
  command.tempPolylines[6] = path({{-5000, 300, 0}, {5000, 300, 0}, {5000, 900, 0}});
  ASSERT_TRUE(command.getBarSpan(p[0], p[1], p[2], p[3]));
  EXPECT_TRUE(Near(p[5], OdGePoint3d(0, 300, 0), 1e-6));
  EXPECT_TRUE(Near(p[4], OdGePoint3d(-5000, 300, 0)));

  // A picked path the span line misses: text 6633.
  UseTexts();
  win::msgBoxClear();
  command.tempPolylines[6]->release();
  command.tempPolylines[6] = path({{700, 100, 0}, {700, 200, 0}});
  EXPECT_FALSE(command.getBarSpan(p[0], p[1], p[2], p[3]));
  EXPECT_EQ(win::msgBoxLog().size(), 1u);

  // A row that does not open gives no span.
  command.rowId = OdDbObjectId();
  EXPECT_FALSE(command.getBarSpan(p[0], p[1], p[2], p[3]));
}

// The end proposed for cutting off: the nearer span end to where the picked path meets the span line,
// the first on a tie; each "Other" moves the marker to the other end; Enter takes the one marked. A
// picked path across the row's path is refused with text 5369 and asked for again.
TEST(TrimPath, TheProposedEndItsFlipsAndACrossingPath) {
  UseTexts();
  // The path is drawn in the current document's drawing.
  OdDbDatabase* db = hostDatabase();
  const OdDbObjectId bar = addStraightBar(db);
  struct Case {
    const char16_t* answers;
    int lineY;
    int end;  // the span end taken
    bool crossingFirst;
  } cases[] = {{u"\n", 0, 0, false},  // the bar's span runs from y = -500 to 500: a tie
               {u"Other\n\n", 0, 1, false},
               {u"Other\nOther\n\n", 0, 0, false},
               {u"\n", 900, 1, false},
               {u"\n", 900, 1, true}};
  const auto line = [](int y) {
    const std::string digits = std::to_string(y);
    const std::u16string text(digits.begin(), digits.end());
    return u"-5000," + text + u"\n5000," + text + u"\n\n";
  };
  for (const Case& c : cases) {
    TZBarRowInsert command;
    YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
    command.rowId = appendToModel(db, row.get());
    command.barIndex = 0;
    command.trimming = 1;
    command.layingCutNormal = OdGeVector3d::kZAxis;
    command.layingCutXAxis = OdGeVector3d::kXAxis;
    command.tempPolylines[0] = path({{-3000, 1000, 0}, {-3000, 3100, 0}});  // the lines below it miss it
    ASSERT_EQ(command.getRowBarVerticesById(command.rowId, bar, command.barVertices, 0, false), 0);
    win::msgBoxClear();
    Script((c.crossingFirst ? line(2000) + u"\n" : std::u16string()) + line(c.lineY) + c.answers);
    OdGePoint3d cutEnd(-1, -1, -1);
    int32_t flag = 0;
    ASSERT_EQ(command.pickTrimPath(cutEnd, flag, false), 5100) << c.lineY;
    EXPECT_TRUE(Near(cutEnd, command.pathPoints[c.end])) << win::utf16ToUtf8(c.answers) << " " << c.lineY;
    EXPECT_EQ(win::msgBoxLog().size(), c.crossingFirst ? 1u : 0u);
  }
}

TEST(TrimGeometry, PickedPathReachingBothBarPlanesOnlyTurns) {
  TZBarRowInsert command;
  command.layingCutNormal = OdGeVector3d::kZAxis;
  command.layingCutPlane = OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  command.firstBarPoint = OdGePoint3d(0, 0, 0);
  command.lastBarPoint = OdGePoint3d(0, 3000, 0);
  command.firstBarPlane = OdGePlane(command.firstBarPoint, OdGeVector3d::kYAxis);
  command.lastBarPlane = OdGePlane(command.lastBarPoint, OdGeVector3d::kYAxis);
  // Drawn from the last bar's end towards the first one's, past both planes.
  command.tempPolylines[6] = path({{700, 3500, 0}, {600, 1500, 0}, {700, -500, 0}});
  const int32_t extend = 1;
  ASSERT_EQ(command.extendPathToEndBars(&extend), 0);
  EXPECT_EQ(command.tempPolylines[6]->numVerts(), 3u);
  OdGePoint3d first;
  command.tempPolylines[6]->getPointAt(0, first);
  EXPECT_TRUE(Near(first, OdGePoint3d(700, -500, 0)));

  // One that stops short of both planes gets a vertex at each.
  command.tempPolylines[6]->release();
  command.tempPolylines[6] = path({{700, 500, 0}, {700, 2500, 0}});
  ASSERT_EQ(command.extendPathToEndBars(&extend), 0);
  ASSERT_EQ(command.tempPolylines[6]->numVerts(), 4u);
  OdGePoint3d start, end;
  command.tempPolylines[6]->getPointAt(0, start);
  command.tempPolylines[6]->getPointAt(3, end);
  EXPECT_TRUE(Near(start, OdGePoint3d(700, 0, 0), 1e-6));
  EXPECT_TRUE(Near(end, OdGePoint3d(700, 3000, 0), 1e-6));
}

TEST(TrimGeometry, OffsetThroughAPoint) {
  TZBarRowInsert command;
  OdDbPolylinePtr closed(path({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, true), kOdRxObjAttach);
  OdDbPolylinePtr result;
  // A target on the base: an open copy, its first vertex repeated at the end.
  ASSERT_EQ(command.offsetPathThroughPoint(closed.get(), OdGePoint3d(0, 0, 0), OdGePoint3d(0, 0.000001, 0), result,
                                           false),
            0);
  EXPECT_FALSE(result->isClosed());
  EXPECT_EQ(result->numVerts(), 5u);

  OdDbPolylinePtr line(path({{0, 0, 0}, {10, 0, 0}}), kOdRxObjAttach);
  ASSERT_EQ(command.offsetPathThroughPoint(line.get(), OdGePoint3d(5, 0, 0), OdGePoint3d(5, -3, 0), result, true), 0);
  OdGePoint3d first;
  result->getPointAt(0, first);
  EXPECT_NEAR(first.y, -3, 1e-9);

  // A distance that puts the shift through the target on neither side: two signs tried, then 5.
  double distance = 1.0;
  EXPECT_EQ(command.findOffsetSide(line.get(), OdGePoint3d(5, 0, 0), OdGePoint3d(5, 3, 0), distance, true), 5);
  double up = 3.0, down = 3.0;
  EXPECT_EQ(command.findOffsetSide(line.get(), OdGePoint3d(5, 0, 0), OdGePoint3d(5, 3, 0), up, true), 0);
  EXPECT_EQ(command.findOffsetSide(line.get(), OdGePoint3d(5, 0, 0), OdGePoint3d(5, -3, 0), down, true), 0);
  EXPECT_EQ(up, -down);
}

TEST(TrimOpen, FreeLengthMarkNamedByTheRecord) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  OdDbObjectId definition;
  {
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    d->setNrItemSimple(u"3");
    ASSERT_EQ(YlRcBarItems(db).mergeDef(d.get(), definition), 0);
  }
  YlRcBarRowReferencePtr row = makeRow(definition, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  YlRcBarRowReferencePtr other = makeRow(definition, {{5000, 0}, {5000, 3000}}, 0, {{2, 1000}}, 0);
  TZBarRowInsert command;
  command.definitionId = definition;
  command.resultRowId = appendToModel(db, row.get());
  const OdDbObjectId otherId = appendToModel(db, other.get());
  EditCommandData record;
  record.markNaming = 2;
  record.markNumber = 41;
  record.freeItemValue1 = 3;
  record.freeItemValue2 = 1;
  OdDbObjectId made;
  OdDbObjectIdArray changed;
  ASSERT_EQ(command.makeFreeLengthMark(&record, made, changed), 5100);
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(changed.isEmpty());
  YlRcBarDefinitionPtr copy = made.safeOpenObject();
  EXPECT_EQ(OdString(copy->getNrItem()), OdString(u"41"));
  int32_t first = 0, second = 0;
  copy->getNrFreeItems(first, second);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 1);
  YlRcBarRowReferencePtr trimmed = command.resultRowId.safeOpenObject();
  EXPECT_EQ(trimmed->getBarDefinitionId(), made);
  YlRcBarRowReferencePtr untouched = otherId.safeOpenObject();
  EXPECT_EQ(untouched->getBarDefinitionId(), definition);
  // No definition to copy: -5001.
  command.definitionId = OdDbObjectId();
  EXPECT_EQ(command.makeFreeLengthMark(&record, made, changed), -5001);
}

TEST(TrimOpen, AStepThatDecidesNothingLeavesTheRow) {
  ScratchDrawing drawing;
  const OdDbObjectId bar = drawing.get()->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  TZBarRowInsert command;
  command.rowId = command.resultRowId = appendToModel(drawing.get(), row.get());
  command.barIndex = 0;
  command.tempPolylines[6] = path({{700, -5000, 0}, {700, 5000, 0}});
  OdArray<int32_t> states;
  OdGeVector3d last = OdGeVector3d::kIdentity;
  int32_t side = -1;
  ASSERT_EQ(command.trimOpenBars(OdGePoint3d(), OdArray<int32_t>({0, 0}), OdArray<int32_t>({1, -1}), states, last,
                                 side),
            5100);
  EXPECT_EQ(command.resultRowId, command.rowId);
  EXPECT_EQ(side, -1);
  YlRcBarRowReferencePtr open = command.rowId.safeOpenObject();
  EXPECT_FALSE(open->isErased());
}

// One application decides one segment: of two chosen, the higher. The next application finds the higher
// one running the last direction uncut and decides the lower one.
TEST(TrimOpen, TwoChosenSegmentsAreDecidedOneByOneHigherFirst) {
  // The new rows go into the current element's cut.
  OdDbDatabase* db = hostDatabase();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  const OdDbObjectId bar = db->addOdDbObject(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}).get());
  YlRcBarRowReferencePtr row = makeRow(bar, {{0, 0}, {0, 3000}}, 0, {{2, 1000}}, 0);
  row->setFormworkCutId(element.cuts[2]);
  TZBarRowInsert command;
  command.rowId = command.resultRowId = appendToModel(db, row.get());
  command.definitionId = bar;
  command.barIndex = 0;
  command.tempPolylines[6] = path({{700, -5000, 0}, {700, 5000, 0}});
  command.cutLineEnd = OdGePoint3d(700, 0, 0);
  command.cutNormal = OdGeVector3d::kYAxis;
  const OdArray<int32_t> both({1, 1}), codes({1, -1});
  OdArray<int32_t> states({-1, -1});
  OdGeVector3d last = OdGeVector3d::kIdentity;
  int32_t side = -1;
  ASSERT_EQ(command.trimOpenBars(OdGePoint3d(), both, codes, states, last, side), 5100);
  // In this row the first leg runs along +Y (the cut normal), the second along -X.
  ASSERT_EQ(command.barVertices.size(), 3u);
  const OdGeVector3d first = command.barVertices[1] - command.barVertices[0];
  const OdGeVector3d second = command.barVertices[2] - command.barVertices[1];
  ASSERT_TRUE(first.isCodirectionalTo(OdGeVector3d::kYAxis, OdGeTol(1e-9)));
  ASSERT_TRUE(second.isCodirectionalTo(-OdGeVector3d::kXAxis, OdGeTol(1e-9)));
  EXPECT_EQ(side, 0);  // the second leg, away from the cut normal: the earlier leg gets state 0
  EXPECT_TRUE(last.isEqualTo(second, OdGeTol(1e-6)));
  EXPECT_EQ(states[0], 0);
  EXPECT_NE(command.resultRowId, command.rowId);
  EXPECT_FALSE(YlRcBarRowVarReference::cast(command.resultRowId.safeOpenObject()).isNull());

  ASSERT_EQ(command.trimOpenBars(OdGePoint3d(), both, codes, states, last, side), 5100);
  EXPECT_EQ(side, 1);  // the first leg, cut, along the cut normal
  EXPECT_TRUE(last.isEqualTo(first, OdGeTol(1e-6)));
  SetActualFormwork(OdDbObjectId());
}

}  // namespace
