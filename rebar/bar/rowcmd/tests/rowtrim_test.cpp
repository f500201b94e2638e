// The trimming geometry of a row: the table of known closed shapes, the edge polylines it hands on, and
// the codes of a bar's segments against the cut line.
#include <gtest/gtest.h>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "Db3dPolyline.h"
#include "TZBarRowInsert.h"

namespace {

struct ClosedCase {
  const char* name;
  int32_t type;
  std::vector<int32_t> codes;
  std::vector<int32_t> flags;  // empty: no row of the table
};

OdArray<int32_t> arrayOf(const std::vector<int32_t>& values) {
  OdArray<int32_t> out;
  for (int32_t v : values) out.append(v);
  return out;
}

std::vector<int32_t> vectorOf(const OdArray<int32_t>& values) { return std::vector<int32_t>(values.begin(), values.end()); }

TEST(ClosedTrimTable, RowsAndTheirFlags) {
  const ClosedCase cases[] = {
      {"17/7 cut at the third leg", 17, {-1, -1, 1, -1, -1, -1, -1}, {0, 0, 0, 1, 1, 0, 0, 0}},
      {"17/7 first leg away", 17, {0, -1, 1, -1, 0, -1, -1}, {0, 0, 0, 1, 1, 0, 0, 0}},
      {"17/7 the other side", 17, {-1, -1, 0, -1, 1, -1, -1}, {1, 1, 1, 0, 0, 1, 1, 1}},
      {"17/7 unknown pattern", 17, {1, -1, 1, -1, -1, -1, -1}, {}},
      {"17/5", 17, {-1, 1, -1, 0, -1}, {0, 0, 1, 1, 0, 0}},
      {"17/5 away", 17, {-1, 0, -1, 1, -1}, {1, 1, 0, 0, 1, 1}},
      // Six segments are none of rows 1 to 4: the general rows apply.
      {"17/6 falls to row 6", 17, {0, -1, 1, -1, -1, -1}, {1, 0, 0, 1, 1}},
      {"17/6 falls to row 10", 17, {-1, 1, -1, 0, -1, -1}, {0, 0, 1, 1, 0, 0, 0}},
      // Row 5 is tested before row 6, which the same codes would match too.
      {"22 row 5 before 6", 22, {0, -1, 1, -1, 0}, {0, 0, 0, 1, 1, 0}},
      {"22 row 7", 22, {1, -1, 0, -1, 1}, {1, 1, 1, 0, 0, 1}},
      {"24 row 6", 24, {0, -1, 1, -1, 0}, {1, 0, 0, 1, 1, 0}},
      {"24 row 8", 24, {1, -1, 0, -1, 1}, {0, 1, 1, 0, 0, 1}},
      {"22 row 9", 22, {-1, 0, -1, 1}, {1, 1, 0, 0, 1, 1}},  // c1, c2 = 0, -1: not rows 5 and 7
      {"24 row 9", 24, {-1, 0, -1, 1, -1}, {1, 1, 0, 0, 1, 1}},
      {"row 10 with three trailing", 30, {-1, 1, -1, 0, -1, -1, -1}, {0, 0, 1, 1, 0, 0, 0, 0}},
      {"row 10 stops at a cut c4", 30, {-1, 1, -1, 0, 1, -1, -1}, {0, 0, 1, 1, 0, 0, 0}},
      // Rows 5 to 10 read up to c3: a shorter list matches none of them.
      {"too few codes", 24, {0, -1, 1}, {}},
      {"22 too few codes", 22, {-1}, {}},
  };
  for (const ClosedCase& c : cases) {
    ClosedTrimRule rule;
    const bool found = TZBarRowInsert::matchClosedShape(c.type, arrayOf(c.codes), rule);
    EXPECT_EQ(found, !c.flags.empty()) << c.name;
    EXPECT_EQ(vectorOf(rule.flags), c.flags) << c.name;
  }
}

TEST(ClosedTrimTable, Row9OfType22ReplacesTheFirstEdge) {
  ClosedTrimRule rule;
  ASSERT_TRUE(TZBarRowInsert::matchClosedShape(22, arrayOf({-1, 0, -1, 1, -1}), rule));
  EXPECT_EQ(vectorOf(rule.flags), std::vector<int32_t>({1, 1, 0, 0, 1, 1}));
  // E0 first takes piece 3, then a copy of piece 1 moved by V0 - V1 takes its place.
  int firstEdges = 0;
  for (const ClosedTrimEdge& e : rule.edges)
    if (e.vertex == 0) ++firstEdges;
  EXPECT_EQ(firstEdges, 2);
}

OdDbEntity* line3d(double x) {
  OdGePoint3dArray points;
  points.append(OdGePoint3d(x, 0, 0));
  points.append(OdGePoint3d(x, 10, 0));
  return Create3dPolyline(OdDb::k3dSimplePoly, points).detach();
}

double firstX(const OdDbEntity* entity) {
  OdGePoint3dArray points;
  Get3dPolylinePoints(OdDb3dPolyline::cast(entity).get(), points);
  return points.isEmpty() ? -1 : points[0].x;
}

TEST(ClosedTrimTable, EdgesOfTheStirrupRows) {
  OdGePoint3dArray vertices;
  for (int i = 0; i < 8; ++i) vertices.append(OdGePoint3d(i * 100.0, 0, 0));
  {
    // Row 1: pieces 0 and 6 are discarded, pieces 2 and 4 become E3 and E4 themselves.
    ClosedTrimRule rule;
    ASSERT_TRUE(TZBarRowInsert::matchClosedShape(17, arrayOf({-1, -1, 1, -1, -1, -1, -1}), rule));
    OdArray<OdDbEntity*> pieces;
    for (int i = 0; i < 7; ++i) pieces.append(line3d(i));
    OdDbEntity* second = pieces[2];
    OdArray<OdDbEntity*> edges;
    TZBarRowInsert::applyClosedRule(rule, pieces, vertices, edges);
    ASSERT_EQ(edges.size(), 8u);
    EXPECT_EQ(edges[3], second);
    EXPECT_EQ(firstX(edges[4]), 4);
    for (int j : {0, 1, 2, 5, 6, 7}) EXPECT_EQ(edges[j], nullptr) << j;
    for (OdDbEntity* p : pieces) EXPECT_EQ(p, nullptr);
    TZBarRowInsert::eraseTempEntities(edges);
  }
  {
    // Row 2 with an empty piece 6 and 0: E6 and E1 fall back to copies; E7 and E0 are moved copies.
    ClosedTrimRule rule;
    ASSERT_TRUE(TZBarRowInsert::matchClosedShape(17, arrayOf({1, -1, 0, -1, 0, -1, -1}), rule));
    OdArray<OdDbEntity*> pieces;
    for (int i = 0; i < 7; ++i) pieces.append(i == 0 || i == 6 ? nullptr : line3d(i));
    OdArray<OdDbEntity*> edges;
    TZBarRowInsert::applyClosedRule(rule, pieces, vertices, edges);
    EXPECT_EQ(firstX(edges[2]), 2);
    EXPECT_EQ(firstX(edges[6]), 2);
    EXPECT_NE(edges[6], edges[2]);
    EXPECT_EQ(firstX(edges[7]), 2 - 100);  // moved by V0 - V1
    EXPECT_EQ(firstX(edges[5]), 4);
    EXPECT_EQ(firstX(edges[1]), 4);
    EXPECT_EQ(firstX(edges[0]), 4 + 100);  // moved by V7 - V6
    EXPECT_EQ(edges[3], nullptr);
    EXPECT_EQ(edges[4], nullptr);
    TZBarRowInsert::eraseTempEntities(edges);
  }
  {
    // Row 7 moves twice.
    ClosedTrimRule rule;
    ASSERT_TRUE(TZBarRowInsert::matchClosedShape(22, arrayOf({1, -1, 0, -1, 1}), rule));
    OdArray<OdDbEntity*> pieces;
    for (int i = 0; i < 5; ++i) pieces.append(line3d(i));
    OdGePoint3dArray six;
    for (int i = 0; i < 6; ++i) six.append(OdGePoint3d(i * 10.0, 0, 0));
    OdArray<OdDbEntity*> edges;
    TZBarRowInsert::applyClosedRule(rule, pieces, six, edges);
    EXPECT_EQ(firstX(edges[0]), 4 - 20);
    EXPECT_EQ(firstX(edges[5]), 4 + 2 * 40);
    TZBarRowInsert::eraseTempEntities(edges);
  }
}

// ---- segment codes

struct Shape {
  OdGePoint3dArray points;
  OdArray<uint8_t> arcs;
};

Shape shapeOf(std::initializer_list<std::pair<OdGePoint3d, bool>> vertices) {
  Shape s;
  for (const auto& v : vertices) {
    s.points.append(v.first);
    s.arcs.append(v.second ? 1 : 0);
  }
  return s;
}

int code(const Shape& s, const OdGeLine3d& cut, const OdGeVector3d& side, bool trimmingMode, int32_t closeStatus,
         OdArray<int32_t>& codes) {
  // The bars lie in the XY plane; the row runs along Z; the reference normal is Z.
  return TZBarRowInsert::codeCutSegments(cut, s.points, s.arcs, 0.01, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis,
                                         side, trimmingMode, closeStatus, codes);
}

TEST(CutSegmentCodes, StraightBarCutInAnyDirection) {
  OdArray<int32_t> codes;
  // A diagonal bar, the side towards its end: cut and running towards it.
  const Shape diagonal = shapeOf({{OdGePoint3d(0, 0, 0), false}, {OdGePoint3d(10, 10, 0), false}});
  const OdGeLine3d cut(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis);
  const OdGeVector3d along = OdGeVector3d(1, 1, 0).normal();
  EXPECT_EQ(code(diagonal, cut, along, true, -1, codes), 0);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({1}));
  EXPECT_EQ(code(diagonal, cut, -along, true, -1, codes), 0);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({0}));
  // A cut line beyond the bar: nothing cut.
  EXPECT_EQ(code(diagonal, OdGeLine3d(OdGePoint3d(0, 50, 0), OdGeVector3d::kXAxis), OdGeVector3d::kXAxis, true, -1,
                 codes),
            353);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({-1}));
}

TEST(CutSegmentCodes, NeighbouringLegsAndClosedEnds) {
  OdArray<int32_t> codes;
  // Two legs in a line along X, both met by the cut line x = 10 (it passes their shared vertex).
  const Shape legs = shapeOf({{OdGePoint3d(0, 0, 0), false}, {OdGePoint3d(10, 0, 0), false},
                              {OdGePoint3d(20, 0, 0), false}, {OdGePoint3d(20, 10, 0), false}});
  const OdGeLine3d atJoint(OdGePoint3d(10, 0, 0), OdGeVector3d::kYAxis);
  EXPECT_EQ(code(legs, atJoint, OdGeVector3d::kXAxis, true, -1, codes), 7);
  EXPECT_EQ(code(legs, atJoint, OdGeVector3d::kXAxis, false, -1, codes), 0);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({1, 1, -1}));
  // An open leg across the side vector does not count.
  EXPECT_EQ(code(legs, OdGeLine3d(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis), OdGeVector3d::kXAxis, true, -1, codes),
            353);

  // A closed stirrup whose first and last segments are both cut: its ends are neighbours.
  const Shape stirrup = shapeOf({{OdGePoint3d(5, 0, 0), false}, {OdGePoint3d(10, 0, 0), false},
                                 {OdGePoint3d(10, 10, 0), false}, {OdGePoint3d(0, 10, 0), false},
                                 {OdGePoint3d(0, 0, 0), false}, {OdGePoint3d(4, 0, 0), false}});
  const Shape hooked = shapeOf({{OdGePoint3d(4, 0, 0), false}, {OdGePoint3d(6, 0, 0), false},
                                {OdGePoint3d(6, -10, 0), false}, {OdGePoint3d(20, -10, 0), false},
                                {OdGePoint3d(20, 1, 0), false}, {OdGePoint3d(4, 1, 0), false}});
  EXPECT_EQ(code(hooked, OdGeLine3d(OdGePoint3d(5, 0, 0), OdGeVector3d::kYAxis), OdGeVector3d::kXAxis, true, 0,
                 codes),
            7);
  // Cut across its two vertical legs: one runs with the side, the other against it.
  EXPECT_EQ(code(stirrup, OdGeLine3d(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis), OdGeVector3d::kYAxis, true, 0,
                 codes),
            0);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({-1, 1, -1, 0, -1}));
}

TEST(CutSegmentCodes, ArcsAndTheSecondPass) {
  OdArray<int32_t> codes;
  // A leg, then an arc from (10,0) through (15,5) to (10,10): the line y = 5 meets its chord.
  const Shape hook = shapeOf({{OdGePoint3d(0, 0, 0), false}, {OdGePoint3d(10, 0, 0), true},
                              {OdGePoint3d(15, 5, 0), false}, {OdGePoint3d(10, 10, 0), false}});
  EXPECT_EQ(code(hook, OdGeLine3d(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis), OdGeVector3d::kYAxis, true, -1, codes),
            372);

  // A closed square that the cut line misses: the second pass meets the lines of its vertical legs.
  const Shape square = shapeOf({{OdGePoint3d(0, 0, 0), false}, {OdGePoint3d(10, 0, 0), false},
                                {OdGePoint3d(10, 10, 0), false}, {OdGePoint3d(0, 10, 0), false},
                                {OdGePoint3d(0, 0, 0), false}});
  EXPECT_EQ(code(square, OdGeLine3d(OdGePoint3d(0, 20, 0), OdGeVector3d::kXAxis), OdGeVector3d::kYAxis, true, 0,
                 codes),
            0);
  EXPECT_EQ(vectorOf(codes), std::vector<int32_t>({-1, 1, -1, 0}));
  // A diagonal cut line meets the line of every leg: 372.
  EXPECT_EQ(code(square, OdGeLine3d(OdGePoint3d(30, 0, 0), OdGeVector3d(1, 1, 0)), OdGeVector3d::kYAxis, true, 0,
                 codes),
            372);
}

}  // namespace
