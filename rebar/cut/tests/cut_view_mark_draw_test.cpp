// What a cut line mark draws: the symbols at both ends toward the depth side, the labels beside them for
// each text angle, the depth while it is not in a drawing, the line whole or as two strokes, and explode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSolid.h"
#include "DbText.h"
#include "GiTextStyle.h"
#include "HostScript.h"
#include "RxDynamicLinker.h"
#include "mark_fixture.h"
#include "row_env.h"

namespace {

const double kRoot3Half = std::sqrt(3.0) / 2.0;

class CutViewMarkDraw : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  ScratchDrawing drawing;
};

void expectPoint(const OdGePoint3d& actual, double x, double y, const std::string& what) {
  EXPECT_NEAR(actual.x, x, 1e-9) << what;
  EXPECT_NEAR(actual.y, y, 1e-9) << what;
  EXPECT_NEAR(actual.z, 0.0, 1e-9) << what;
}

// The labels drawn.
std::vector<OdGiRecord> texts(const std::vector<OdGiRecord>& records) {
  std::vector<OdGiRecord> picked;
  for (const OdGiRecord& r : records)
    if (r.kind == OdGiRecord::kText) picked.push_back(r);
  return picked;
}

// The records drawn under one selection marker.
std::vector<OdGiRecord> withMarker(const std::vector<OdGiRecord>& records, OdGsMarker marker) {
  std::vector<OdGiRecord> picked;
  for (const OdGiRecord& r : records)
    if (r.traits.selectionMarker == marker && r.depth == 0) picked.push_back(r);
  return picked;
}

MarkShape horizontal(TZMark::MarkSymbol symbol) {
  MarkShape s;
  s.from = OdGePoint3d(0, 0, 0);
  s.to = OdGePoint3d(100, 0, 0);
  s.symbol = symbol;
  return s;
}

}  // namespace

// Symbol length 6 and thickness 0.6 on (0,0)-(100,0) with the depth (0,50): each shape at the first end as
// listed, at the second end mirrored about the middle of the line (x to 100 - x), and with the depth on the
// other side mirrored across the line (y to -y). Shafts come after both shapes.
TEST_F(CutViewMarkDraw, EverySymbolAtBothEndsTowardTheDepth) {
  const double r = std::sqrt(4.0 * 36.0 / 27.0) / 2.0;  // half the side of the triangle
  struct Case {
    int symbol;
    OdGiRecord::Kind kind;
    OdGiFillType fill;  // of polygons
    std::vector<OdGePoint3d> shape;  // at the first end
    std::vector<OdGePoint3d> shaft;  // at the first end, empty for none
  } cases[] = {
      {0, OdGiRecord::kPolyline, kOdGiFillNever, {{2, -1.3, 0}, {3, 6.3, 0}, {4, -1.3, 0}}, {}},
      {1, OdGiRecord::kPolyline, kOdGiFillNever, {{2, 4, 0}, {3, 6, 0}, {4, 4, 0}}, {{3, 6, 0}, {3, 0, 0}}},
      {2, OdGiRecord::kPolyline, kOdGiFillNever, {{2, -2.3, 0}, {3, -0.3, 0}, {4, -2.3, 0}}, {{3, -6.3, 0}, {3, -0.3, 0}}},
      {3, OdGiRecord::kPolyline, kOdGiFillNever, {{2, 4, 0}, {3, 6, 0}, {3, 0, 0}}, {}},
      {4, OdGiRecord::kPolyline, kOdGiFillNever, {{2, -2.3, 0}, {3, -0.3, 0}, {3, -6.3, 0}}, {}},
      {5, OdGiRecord::kPolygon, kOdGiFillAlways, {{3 - r, -2.3, 0}, {3, -0.3, 0}, {3 + r, -2.3, 0}}, {}},
      {6, OdGiRecord::kPolygon, kOdGiFillNever, {{3 - r, -2.3, 0}, {3, -0.3, 0}, {3 + r, -2.3, 0}}, {}},
      {7, OdGiRecord::kPolygon, kOdGiFillAlways, {{3 - r, -2.3, 0}, {3, -0.3, 0}, {3 + r, -2.3, 0}}, {{3, -6.3, 0}, {3, -2.3, 0}}},
      {8, OdGiRecord::kPolygon, kOdGiFillNever, {{3 - r, -2.3, 0}, {3, -0.3, 0}, {3 + r, -2.3, 0}}, {{3, -6.3, 0}, {3, -2.3, 0}}},
      // Not a symbol: all three points at the anchor.
      {9, OdGiRecord::kPolyline, kOdGiFillNever, {{3, 0, 0}, {3, 0, 0}, {3, 0, 0}}, {}},
  };
  const OdDbObjectId continuous = lineTypeNamed(drawing.get(), u"CONTINUOUS");
  for (const Case& c : cases) {
    for (double side : {1.0, -1.0}) {
      const std::string what = "symbol " + std::to_string(c.symbol) + (side > 0 ? "" : ", depth on the right");
      MarkShape shape = horizontal(static_cast<TZMark::MarkSymbol>(c.symbol));
      shape.depth = OdGeVector3d(0, 50 * side, 0);
      YlRcCutViewMarkPtr mark = newMark(shape);
      const std::vector<OdGiRecord> symbols = withMarker(drawn(mark.get(), drawing.get()), 1);
      ASSERT_EQ(symbols.size(), c.shaft.empty() ? 2u : 4u) << what;
      for (size_t end = 0; end < symbols.size(); ++end) {
        const OdGiRecord& rec = symbols[end];
        const bool shaft = end >= 2, second = end % 2 == 1;
        const std::vector<OdGePoint3d>& local = shaft ? c.shaft : c.shape;
        EXPECT_EQ(rec.kind, shaft ? OdGiRecord::kPolyline : c.kind) << what;
        if (!shaft && c.kind == OdGiRecord::kPolygon) EXPECT_EQ(rec.traits.fillType, c.fill) << what;
        EXPECT_EQ(rec.traits.lineType, continuous.stub()) << what;
        ASSERT_EQ(rec.points.size(), local.size()) << what;
        for (size_t i = 0; i < local.size(); ++i)
          expectPoint(rec.points[i], second ? 100 - local[i].x : local[i].x, side * local[i].y,
                      what + (second ? ", second end" : ", first end") + (shaft ? " shaft" : "") + " point " +
                          std::to_string(i));
      }
    }
  }
}

// A line turned any way about a point away from the origin draws its symbols turned with it: each shape
// is one of the horizontal line's turned the same way. Turned after it is made (as MOVE, ROTATE and its grips
// turn it), the line may point left or down.
TEST_F(CutViewMarkDraw, TheSymbolsTurnWithTheLineWhereverItPoints) {
  const OdGePoint3d pivot(-2500, 1200, 0);
  const OdGeMatrix3d away = OdGeMatrix3d::translation(pivot - OdGePoint3d::kOrigin);
  auto same = [](const OdGiRecord& a, const OdGiRecord& b, const OdGeMatrix3d& turn) {
    if (a.kind != b.kind || a.points.size() != b.points.size()) return false;
    for (size_t i = 0; i < a.points.size(); ++i)
      if (a.points[i].distanceTo(turn * b.points[i]) > 1e-9) return false;
    return true;
  };
  for (int symbol : {0, 1, 5, 7}) {
    MarkShape flat = horizontal(static_cast<TZMark::MarkSymbol>(symbol));
    YlRcCutViewMarkPtr reference = newMark(flat);
    const std::vector<OdGiRecord> expected = withMarker(drawn(reference.get(), drawing.get()), 1);
    ASSERT_FALSE(expected.empty());
    for (double degrees : {0.0, 60.0, 90.0, 135.0, 180.0, 225.0, 270.0, 300.0}) {
      const OdGeMatrix3d turn = away * OdGeMatrix3d::rotation(degrees * M_PI / 180.0, OdGeVector3d::kZAxis);
      for (bool afterwards : {false, true}) {
        MarkShape shape = flat;
        if (!afterwards) {
          shape.from = turn * flat.from;
          shape.to = turn * flat.to;
          shape.depth = turn * flat.depth;
        }
        YlRcCutViewMarkPtr mark = newMark(shape);
        if (afterwards) ASSERT_EQ(mark->transformBy(turn), eOk);
        const std::vector<OdGiRecord> symbols = withMarker(drawn(mark.get(), drawing.get()), 1);
        const std::string what = "symbol " + std::to_string(symbol) + " at " + std::to_string(degrees) +
                                 (afterwards ? " turned after it was made" : "");
        ASSERT_EQ(symbols.size(), expected.size()) << what;
        for (size_t k = 0; k < symbols.size(); ++k) {
          bool found = false;
          for (const OdGiRecord& e : expected) found = found || same(symbols[k], e, turn);
          EXPECT_TRUE(found) << what << ", record " << k;
        }
      }
    }
  }
}

// The labels of "A" (the kit's default font: a box 1.75 wide and 2.5 high at height 2.5) with symbol
// length 6: beside each symbol, inward from its end, on the symbols' side of the line (0.3 or 1.3 heights
// from it), for each text angle, on a horizontal and a vertical line and on one running down at 300 degrees.
TEST_F(CutViewMarkDraw, TheLabelsSitBesideTheSymbols) {
  const OdGePoint3d down(50, -100 * kRoot3Half, 0);
  const OdGeVector3d left(50 * kRoot3Half, 25, 0);  // the depth on the left of the line at 300 degrees
  struct Case {
    const char* what;
    OdGePoint3d to;
    OdGeVector3d depth;
    TZMark::TextAngle angle;
    TZMark::MarkSymbol symbol;
    OdGePoint2d first, second;
  } cases[] = {
      {"horizontal text, near side", {100, 0, 0}, {0, 50, 0}, TZMark::kTextHorizontal, TZMark::kArrow, {4.75, 0.75}, {93.5, 0.75}},
      {"horizontal text, far side", {100, 0, 0}, {0, -50, 0}, TZMark::kTextHorizontal, TZMark::kArrow, {4.75, -3.25}, {93.5, -3.25}},
      // The text's height sets the shift along a horizontal line.
      {"vertical text", {100, 0, 0}, {0, 50, 0}, TZMark::kTextVertical, TZMark::kArrow, {6.75, 0.75}, {93.25, 0.75}},
      {"text along the line", {100, 0, 0}, {0, -50, 0}, TZMark::kTextAlongLine, TZMark::kArrow, {4.75, -3.25}, {93.5, -3.25}},
      // A symbol behind the line takes its labels along.
      {"text along the line, far-side symbol", {100, 0, 0}, {0, 50, 0}, TZMark::kTextAlongLine, TZMark::kArrowFar, {4.75, -3.25}, {93.5, -3.25}},
      // Horizontal text along a vertical line: shifted by the text's height, left of the line.
      {"horizontal text on a line at 90 degrees", {0, 100, 0}, {-50, 0, 0}, TZMark::kTextHorizontal, TZMark::kArrow, {-3.25, 5.5}, {-3.25, 92}},
      // At 300 degrees the depth is neither along nor across the labels' up: 1.3 heights off the line.
      {"horizontal text at 300 degrees", down, left, TZMark::kTextHorizontal, TZMark::kArrow,
       {5.189582562299425, -2.4886206679760834}, {49.56458256229943, -79.348375253845}},
      {"vertical text at 300 degrees", down, left, TZMark::kTextVertical, TZMark::kArrow,
       {6.189582562299425, -4.22067147554496}, {49.43958256229943, -79.1318689028989}},
      {"text along the line at 300 degrees, near side", down, left, TZMark::kTextAlongLine, TZMark::kArrow,
       {3.024519052838329, -3.7386206679760834}, {47.39951905283833, -80.598375253845}},
      {"text along the line at 300 degrees, far side", down, -left, TZMark::kTextAlongLine, TZMark::kArrow,
       {-0.4395825622994254, -5.738620667976083}, {43.93541743770057, -82.598375253845}},
  };
  for (const Case& c : cases) {
    MarkShape shape;
    shape.to = c.to;
    shape.depth = c.depth;
    shape.angle = c.angle;
    shape.symbol = c.symbol;
    YlRcCutViewMarkPtr mark = newMark(shape);
    const std::vector<OdGiRecord> labels = texts(withMarker(drawn(mark.get(), drawing.get()), 2));
    ASSERT_EQ(labels.size(), 2u) << c.what;
    expectPoint(labels[0].points[0], c.first.x, c.first.y, std::string(c.what) + ", first label");
    expectPoint(labels[1].points[0], c.second.x, c.second.y, std::string(c.what) + ", second label");
    for (const OdGiRecord& label : labels) {
      EXPECT_EQ(label.kind, OdGiRecord::kText) << c.what;
      EXPECT_EQ(label.text, OdString(u"A")) << c.what;
      EXPECT_DOUBLE_EQ(label.height, 2.5) << c.what;
      // Along the line the label reads from left to right.
      if (c.angle == TZMark::kTextAlongLine) EXPECT_GT(label.startVector.x, 0.0) << c.what;
      if (c.angle == TZMark::kTextVertical) EXPECT_EQ(label.startVector, OdGeVector3d::kYAxis) << c.what;
    }
  }
}

// A line too short for the labels' shift beside the symbols: the labels would pass its middle and sit on one
// another there; they stand beyond the line's ends instead, the first before its start, the second after its
// end, whatever the text angle.
TEST_F(CutViewMarkDraw, OnAShortLineTheLabelsStandAtItsEnds) {
  struct Case {
    const char* what;
    OdGePoint3d to;
    OdGeVector3d depth;
    TZMark::TextAngle angle;
  } cases[] = {
      {"horizontal line, horizontal text", {10, 0, 0}, {0, 50, 0}, TZMark::kTextHorizontal},
      {"upright line, text along it", {0, 10, 0}, {-50, 0, 0}, TZMark::kTextAlongLine},
      {"upright line, vertical text", {0, 10, 0}, {-50, 0, 0}, TZMark::kTextVertical},
      {"line running down, text along it", {0, -10, 0}, {50, 0, 0}, TZMark::kTextAlongLine},
  };
  for (const Case& c : cases) {
    MarkShape shape;
    shape.to = c.to;
    shape.depth = c.depth;
    shape.angle = c.angle;
    shape.text = u"1";
    YlRcCutViewMarkPtr mark = newMark(shape);
    const std::vector<OdGiRecord> labels = texts(withMarker(drawn(mark.get(), drawing.get()), 2));
    ASSERT_EQ(labels.size(), 2u) << c.what;
    const OdGeVector3d u = c.to.asVector().normal();
    const double length = c.to.asVector().length();
    double low[2], high[2];
    for (int k = 0; k < 2; ++k) {
      OdGiTextStyle style;
      style.setTextSize(labels[k].height);
      OdGePoint3d from, to;
      odgiTextExtents(style, labels[k].text.c_str(), -1, 0, from, to);
      const OdGeVector3d along = labels[k].startVector.normal(), up = OdGeVector3d::kZAxis.crossProduct(along);
      low[k] = HUGE_VAL, high[k] = -HUGE_VAL;
      for (const OdGeVector3d& corner : {OdGeVector3d(), along * to.x, up * to.y, along * to.x + up * to.y}) {
        const double v = (labels[k].points[0] + corner).asVector().dotProduct(u);
        low[k] = std::min(low[k], v), high[k] = std::max(high[k], v);
      }
    }
    EXPECT_LE(high[0], 0.0) << c.what << ": the first label before the line's start";
    EXPECT_GE(low[1], length) << c.what << ": the second label after the line's end";
  }
}

// An empty label is measured without dividing by its length: the labels sit at the symbols, not at NaN.
TEST_F(CutViewMarkDraw, AnEmptyLabelIsPlacedAtTheSymbols) {
  MarkShape shape = horizontal(TZMark::kArrow);
  shape.text = u"";
  YlRcCutViewMarkPtr mark = newMark(shape);
  const std::vector<OdGiRecord> labels = texts(withMarker(drawn(mark.get(), drawing.get()), 2));
  ASSERT_EQ(labels.size(), 2u);
  expectPoint(labels[0].points[0], 3, 0.75, "first label");
  expectPoint(labels[1].points[0], 97, 0.75, "second label");
}

// A mark whose line points coincide (a damaged drawing) has no direction: it is made, drawn and exploded,
// its pieces collapsed onto the point.
TEST_F(CutViewMarkDraw, AMarkOfOnePointStillDraws) {
  for (int symbol : {1, 7}) {
    for (int angle : {0, 1, 2}) {
      MarkShape shape;
      shape.from = shape.to = OdGePoint3d(5, 5, 0);
      shape.symbol = static_cast<TZMark::MarkSymbol>(symbol);
      shape.angle = static_cast<TZMark::TextAngle>(angle);
      shape.continuous = false;
      YlRcCutViewMarkPtr mark;
      ASSERT_NO_THROW(mark = newMark(shape));
      std::vector<OdGiRecord> records;
      ASSERT_NO_THROW(records = drawn(mark.get(), drawing.get()));
      EXPECT_FALSE(records.empty());
      for (const OdGiRecord& r : records)
        for (const OdGePoint3d& p : r.points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
      OdRxObjectPtrArray pieces;
      EXPECT_EQ(mark->explode(pieces), eOk);
    }
  }
}

// Markers count what is shown: symbols, labels, line. The depth is drawn (in colour 2, under the last marker
// set) only while the mark is not in a drawing; the line comes last, whole or as two strokes of the line
// length, in its thickness, line type and line type scale.
TEST_F(CutViewMarkDraw, TheDepthOnlyWhilePlacedAndTheLineLast) {
  const OdDbObjectId dashed = lineTypeNamed(drawing.get(), u"DASHED");
  MarkShape shape = horizontal(TZMark::kArrow);
  shape.continuous = false;
  shape.lineType = u"DASHED";
  YlRcCutViewMarkPtr mark = newMark(shape);
  mark->setLinetypeScale(4.0);
  std::vector<OdGiRecord> records = drawn(mark.get(), drawing.get());
  const std::vector<OdGiRecord> depth = withMarker(records, 2);
  ASSERT_EQ(depth.size(), 3u);  // the two labels, then the depth
  EXPECT_EQ(depth[2].kind, OdGiRecord::kPolyline);
  EXPECT_EQ(depth[2].traits.color, 2);
  ASSERT_EQ(depth[2].points.size(), 4u);
  expectPoint(depth[2].points[1], 0, 50, "depth");
  expectPoint(depth[2].points[2], 100, 50, "depth");
  std::vector<const OdGiRecord*> strokes;
  for (const OdGiRecord& r : records)
    if (r.traits.selectionMarker == 3 && r.depth == 1) strokes.push_back(&r);
  ASSERT_EQ(strokes.size(), 2u);
  const double ends[2][2] = {{0, 10}, {90, 100}};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(strokes[i]->points.size(), 2u);
    EXPECT_DOUBLE_EQ(strokes[i]->points[0].x, ends[i][0]);
    EXPECT_DOUBLE_EQ(strokes[i]->points[1].x, ends[i][1]);
    EXPECT_EQ(strokes[i]->traits.lineType, dashed.stub());
    EXPECT_DOUBLE_EQ(strokes[i]->traits.lineTypeScale, 4.0);
  }
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(mark->explode(pieces), eOk);
  ASSERT_FALSE(pieces.isEmpty());
  OdDbPolylinePtr stroke = OdDbPolyline::cast(pieces[pieces.size() - 1]);
  ASSERT_FALSE(stroke.isNull());
  EXPECT_DOUBLE_EQ(stroke->getConstantWidth(), 0.6);

  // Once in a drawing: no depth; without symbols the labels take marker 1 and the line 2.
  appendToModel(drawing.get(), mark.get());
  mark->setVisibility(true, false, true);
  records = drawn(mark.get(), drawing.get());
  EXPECT_EQ(withMarker(records, 1).size(), 2u);
  for (const OdGiRecord& r : records) EXPECT_NE(r.traits.color, 2);
  mark->setVisibility(false, true, true);
  EXPECT_TRUE(drawn(mark.get(), drawing.get()).empty());
}

// Explode gives plain entities of the drawing kit with the mark's colour: open and filled symbols, labels,
// the line. The mark has no extents of its own and lists itself under its banner.
TEST_F(CutViewMarkDraw, ExplodeListAndExtents) {
  YlRcCutViewMarkPtr mark = newMark(horizontal(TZMark::kFilledTriangleShaft));
  appendToModel(drawing.get(), mark.get());
  mark->setColorIndex(3);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(mark->explode(pieces), eOk);
  int solids = 0, polylines = 0, texts = 0;
  for (const OdRxObjectPtr& piece : pieces) {
    const OdDbEntity* entity = OdDbEntity::cast(piece).get();
    ASSERT_NE(entity, nullptr);
    EXPECT_FALSE(entity->isDBRO());
    if (OdDbSolid::cast(piece).get()) ++solids;
    if (OdDbPolyline::cast(piece).get()) ++polylines;
    if (const OdDbText* text = OdDbText::cast(piece).get()) {
      ++texts;
      EXPECT_EQ(text->colorIndex(), 3);
    }
  }
  EXPECT_EQ(solids, 2);      // the filled triangles
  EXPECT_EQ(polylines, 3);   // the two shafts and the line
  EXPECT_EQ(texts, 2);
  OdGeExtents3d extents;
  EXPECT_EQ(mark->getGeomExtents(extents), eInvalidExtents);
  ovhost::clearOutput();
  mark->list();
  EXPECT_NE(ovhost::output().find(u"----------------------------- YlRcCutViewMark -----------------------------"),
            std::u16string::npos);
}
