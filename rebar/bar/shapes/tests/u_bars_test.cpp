// Shape types 3 and 4 (U bars) and 5 (two legs on two faces) through the hub, and type 4's flange check
// through TypeForms.
#include "ShapeDefinitions.h"
#include "ShapeTypesCranked.h"
#include "definition_env.h"
#include "shape_case.h"

using namespace shape_case;

namespace {

// P1, P2, P3 of a rectangular section 1000 wide and 400 high; d 12, covers 25, 30, 35, 40.
Input USection(int32_t type, std::vector<double> lengths = {}) {
  return Input{type, 12, 0, {25, 30, 35, 40}, std::move(lengths), {{0, 0}, {1000, 0}, {500, 400}}};
}

// Two corners on each other: P1 = P4, P2 = P5, P3 = P6 turning clockwise.
Input TwoFaces() {
  return Input{5,         12, 0, {50, 30, 35, 60, 35, 30}, {300, 400},
               {{0, 0}, {1000, 0}, {1000, -800}, {0, 0}, {1000, 0}, {1000, -800}}};
}

void ExpectCodeAndCovers(const char16_t* code, int32_t number, const BarDialogParams& r, double start, double end,
                         const char* zeroEntries) {
  EXPECT_EQ(Code(), code);
  EXPECT_EQ(TheGlobalStruct().shapeNumber, number);
  EXPECT_EQ(r.startCover, start);
  EXPECT_EQ(r.endCover, end);
  EXPECT_EQ(ZeroEntries(), zeroEntries);
}

}  // namespace

TEST(ShapeTypesU, GeneratorsSitInTheirSlots) {
  EXPECT_EQ(GetShapeGenerator(3), SolveType3);
  EXPECT_EQ(GetShapeGenerator(4), SolveType4);
  EXPECT_EQ(GetShapeGenerator(5), SolveType5);
}

TEST(ShapeTypesU, Type3Examples) {
  struct Case {
    const char* what;
    int32_t row;
    int32_t outer;
    std::vector<double> dims;
    std::vector<double> lengths;
    std::vector<XY> v;
    std::vector<Entry> covers;
    double start, end;
  };
  const Case cases[] = {
      {"row 0", 0, 0, {25, 30, 35, 40}, {},
       {{31, 360}, {31, 36}, {959, 36}, {959, 360}}, {{-1, 0, 31}, {0, -1, 36}, {1, 0, 41}}, 40, 40},
      // h 6: the legs lose h, the bottom 2h.
      {"row 1, h 6", 1, 1, {25, 30, 35, 40}, {300, 400, 500},
       {{31, 330}, {31, 36}, {419, 36}, {419, 530}}, {{-1, 0, 31}, {0, -1, 36}, {0, 0, 0}}, 0, 0},
      // The second leg ends 40 under the top face although the bottom's length places it.
      {"row 5", 5, 0, {25, 30, 35, 40}, {300, 400, 500},
       {{31, 360}, {31, 36}, {431, 36}, {431, 360}}, {{-1, 0, 31}, {0, -1, 36}, {0, 0, 0}}, 40, 40},
      // A cover of 0 counts as positive; a negative one puts the leg outside the section.
      {"D[0] 0", 0, 0, {0, 30, 35, 40}, {},
       {{6, 360}, {6, 36}, {959, 36}, {959, 360}}, {{-1, 0, 6}, {0, -1, 36}, {1, 0, 41}}, 40, 40},
      {"D[0] -25", 0, 0, {-25, 30, 35, 40}, {},
       {{-31, 360}, {-31, 36}, {959, 36}, {959, 360}}, {{-1, 0, -31}, {0, -1, 36}, {1, 0, 41}}, 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in = USection(3, c.lengths);
    in.outer = c.outer;
    in.dims = c.dims;
    BarDialogParams r = Record(in, c.row);
    ASSERT_TRUE(Solve(r));
    ExpectVertices(c.v);
    ExpectCovers(c.covers);
    EXPECT_EQ(r.startCover, c.start);
    EXPECT_EQ(r.endCover, c.end);
    EXPECT_EQ(Code(), u"A3");
  }
}

TEST(ShapeTypesU, EveryRowOfTypes3And4) {
  struct Row {
    int32_t row;
    double start3, end3;
    const char* zeros3;
    const char* zeros4;
  };
  const Row rows[] = {{0, 40, 40, "ccc", "ccccc"}, {1, 0, 0, "cc0", "0cc00"},   {2, 0, 40, "ccc", "0cccc"},
                      {3, 40, 0, "ccc", "cccc0"},  {4, 0, 0, "ccc", "0ccc0"},   {5, 40, 40, "cc0", "ccc0c"},
                      {6, 0, 40, "cc0", "0cc0c"},  {7, 40, 0, "cc0", "ccc00"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.row);
    BarDialogParams r = Record(USection(3, {300, 400, 500}), row.row);
    ASSERT_TRUE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 4u);
    ExpectCodeAndCovers(u"A3", 3, r, row.start3, row.end3, row.zeros3);
    r = Record(USection(4, {150, 300, 600, 300, 150}), row.row);
    ASSERT_TRUE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 6u);
    ExpectCodeAndCovers(u"A4", 4, r, 0, 0, row.zeros4);
    EXPECT_TRUE(win::msgBoxLog().empty());
  }
  for (int32_t type : {3, 4})
    for (int32_t row : {-1, 8}) ExpectRowRefused(USection(type, {150, 300, 600, 300, 150}), row);
}

TEST(ShapeTypesU, Type4ExamplesAndFlangeCheck) {
  BarDialogParams r = Record(USection(4, {150, 0, 0, 0, 150}), 0);
  ASSERT_TRUE(Solve(r));
  ExpectVertices({{181, 354}, {31, 354}, {31, 36}, {959, 36}, {959, 354}, {809, 354}});
  ExpectCovers({{0, 1, 46}, {-1, 0, 31}, {0, -1, 36}, {1, 0, 41}, {0, 1, 46}});

  r = Record(USection(4, {150, 300, 600, 300, 150}), 1);
  ASSERT_TRUE(Solve(r));
  ExpectVertices({{181, 336}, {31, 336}, {31, 36}, {631, 36}, {631, 336}, {481, 336}});
  ExpectCovers({{0, 0, 0}, {-1, 0, 31}, {0, -1, 36}, {0, 0, 0}, {0, 0, 0}});

  // The flanges may not reach each other over the bottom of 928; the six vertices stay for the preview.
  struct Flanges {
    double first, second;
    bool ok;
  };
  for (const Flanges& f : {Flanges{500, 500, false}, Flanges{464, 464, false}, Flanges{464, 463.5, true}}) {
    SCOPED_TRACE(f.first + f.second);
    r = Record(USection(4, {f.first, 0, 0, 0, f.second}), 0);
    EXPECT_EQ(Solve(r), f.ok);
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 6u);
    EXPECT_EQ(ZeroEntries(), "ccccc");
    EXPECT_EQ(Code(), u"A4");
    if (f.ok) {
      EXPECT_TRUE(win::msgBoxLog().empty());
    } else {
      EXPECT_EQ(Boxes(), kFlangeBox);
    }
  }
}

TEST(ShapeTypesU, Type4FirstLegOfTwoHalfDiameters) {
  // h 6: an entered first leg of 12 leaves 0, so the first flange lies on the top face with its cover,
  // although the row places the leg by its length; row 4 has cleared D[3] by then.
  for (auto [row, dist] : {std::pair{1, 46.0}, {2, 46.0}, {4, 6.0}, {6, 46.0}}) {
    SCOPED_TRACE(row);
    Input in = USection(4, {156, 12, 612, 312, 156});
    in.outer = 1;
    BarDialogParams r = Record(in, row);
    ASSERT_TRUE(Solve(r));
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_TRUE(g.coverDirs[0].isEqualTo(OdGeVector3d(0, 1, 0)));
    EXPECT_EQ(g.coverDists[0], dist);
    EXPECT_EQ(g.vertices[1], g.vertices[2]);
  }
}

TEST(ShapeTypesU, Type4FlangeFailureThroughTypeForms) {
  ScratchDrawing drawing;
  BarDialogParams r = Record(USection(4, {500, 0, 0, 0, 500}), 0);
  r.marks[0] = 1;
  r.insertPoint[0] = r.insertPoint[1] = r.insertPoint[2] = -1;
  UseShapeTexts();
  win::msgBoxClear();
  EXPECT_EQ(TypeForms(&r), -1);
  EXPECT_EQ(r.insertPoint[0], 531);
  EXPECT_EQ(r.insertPoint[1], 354);
  EXPECT_EQ(r.insertPoint[2], 0);
  EXPECT_EQ(Boxes(), kFlangeBox);
}

TEST(ShapeTypesU, Type5Examples) {
  struct Case {
    const char* what;
    int32_t row;
    XY p3;
    std::vector<XY> v;
    std::vector<Entry> covers;
    double start, end;
  };
  const Case cases[] = {
      {"row 0", 0, {1000, -800}, {{50, 36}, {1041, 36}, {1041, -740}}, {{0, -1, 36}, {-1, 0, 41}}, 50, 60},
      {"row 1", 1, {1000, -800}, {{50, 36}, {959, 36}, {959, -740}}, {{0, -1, 36}, {1, 0, 41}}, 50, 60},
      {"row 2", 2, {1000, -800}, {{50, -36}, {959, -36}, {959, -740}}, {{0, 1, 36}, {1, 0, 41}}, 50, 60},
      {"row 4", 4, {1000, -800}, {{50, 36}, {350, 36}, {350, -364}}, {{0, -1, 36}, {0, 0, 0}}, 50, 0},
      {"row 13", 13, {1000, -800}, {{659, -36}, {959, -36}, {959, -436}}, {{0, 1, 36}, {1, 0, 41}}, 0, 0},
      // The corner turned the other way: Y flips, Z stays on the side the first leg runs to.
      {"row 5 turned", 5, {1000, 800}, {{50, 36}, {1041, 36}, {1041, 436}}, {{0, -1, 36}, {-1, 0, 41}}, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Input in = TwoFaces();
    in.picks[2] = c.p3;
    BarDialogParams r = Record(in, c.row);
    ASSERT_TRUE(Solve(r));
    ExpectVertices(c.v);
    ExpectCovers(c.covers);
    EXPECT_EQ(r.startCover, c.start);
    EXPECT_EQ(r.endCover, c.end);
  }
}

TEST(ShapeTypesU, EveryRowOfType5AndParallelFaces) {
  // Which end each row fixes by its end cover (start 50, end 60); the others leave 0.
  const bool byCover[17][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0},
                               {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
  for (int32_t row = 0; row <= 16; ++row) {
    SCOPED_TRACE(row);
    BarDialogParams r = Record(TwoFaces(), row);
    ASSERT_TRUE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().vertices.length(), 3u);
    ExpectCodeAndCovers(u"C1", 5, r, byCover[row][0] ? 50 : 0, byCover[row][1] ? 60 : 0, row == 4 ? "c0" : "cc");
  }
  for (int32_t row : {-1, 17}) ExpectRowRefused(TwoFaces(), row);

  // Both second faces parallel to the first: every row but 4 stops at its meet, with one box.
  Input parallel = TwoFaces();
  parallel.picks[2] = {2000, 0};
  parallel.picks[5] = {2000, 0};
  for (int32_t row = 0; row <= 16; ++row) {
    SCOPED_TRACE(row);
    TheGlobalStruct().shapeNumber = -7;
    BarDialogParams r = Record(parallel, row);
    if (row == 4) {
      EXPECT_TRUE(Solve(r));
      continue;
    }
    EXPECT_FALSE(Solve(r));
    EXPECT_EQ(TheGlobalStruct().vertices.length() + TheGlobalStruct().coverDirs.length(), 0u);
    EXPECT_EQ(TheGlobalStruct().shapeNumber, -7);
    EXPECT_EQ(Boxes(), kMeetBox);
  }
}
