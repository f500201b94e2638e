// Shape types 3 and 4 (U bars) and 5 (two legs on two faces) through the hub, and type 4's flange check
// through TypeForms.
#include "ShapeDefinitions.h"
#include "UnitsAndInputs.h"
#include "YlRcBarItems.h"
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


}  // namespace

TEST(ShapeTypesU, GeneratorsSitInTheirSlots) {
  EXPECT_EQ(GetShapeGenerator(3), SolveType3);
  EXPECT_EQ(GetShapeGenerator(4), SolveType4);
  EXPECT_EQ(GetShapeGenerator(5), SolveType5);
}

TEST(ShapeTypesU, Type3Examples) {
  // h 6: the legs lose h, the bottom 2h.
  Input thick = USection(3, {300, 400, 500});
  thick.outer = 1;
  // A cover of 0 counts as positive; a negative one puts the leg outside the section.
  Input touching = USection(3), outside = USection(3);
  touching.dims[0] = 0;
  outside.dims[0] = -25;
  RunExamples({
      {"row 0", USection(3), 0, {{31, 360}, {31, 36}, {959, 36}, {959, 360}}, {{-1, 0, 31}, {0, -1, 36}, {1, 0, 41}},
       40, 40},
      {"row 1, h 6", thick, 1, {{31, 330}, {31, 36}, {419, 36}, {419, 530}}, {{-1, 0, 31}, {0, -1, 36}, {0, 0, 0}}, 0,
       0},
      // The second leg ends 40 under the top face although the bottom's length places it.
      {"row 5", USection(3, {300, 400, 500}), 5, {{31, 360}, {31, 36}, {431, 36}, {431, 360}},
       {{-1, 0, 31}, {0, -1, 36}, {0, 0, 0}}, 40, 40},
      {"D[0] 0", touching, 0, {{6, 360}, {6, 36}, {959, 36}, {959, 360}}, {{-1, 0, 6}, {0, -1, 36}, {1, 0, 41}}, 40,
       40},
      {"D[0] -25", outside, 0, {{-31, 360}, {-31, 36}, {959, 36}, {959, 360}}, {{-1, 0, -31}, {0, -1, 36}, {1, 0, 41}},
       40, 40},
  });
}

TEST(ShapeTypesU, EveryRowOfTypes3And4) {
  struct Row {
    double start3, end3;
    const char* zeros3;
    const char* zeros4;
  };
  const Row rows[] = {{40, 40, "ccc", "ccccc"}, {0, 0, "cc0", "0cc00"},   {0, 40, "ccc", "0cccc"},
                      {40, 0, "ccc", "cccc0"},  {0, 0, "ccc", "0ccc0"},   {40, 40, "cc0", "ccc0c"},
                      {0, 40, "cc0", "0cc0c"},  {40, 0, "cc0", "ccc00"}};
  ExpectEveryRow(USection(3, {300, 400, 500}), 7, u"A3", 3, [&](int32_t row) {
    return RowFacts{4, rows[row].start3, rows[row].end3, rows[row].zeros3};
  });
  // Type 4 writes neither end cover.
  ExpectEveryRow(USection(4, {150, 300, 600, 300, 150}), 7, u"A4", 4,
                 [&](int32_t row) { return RowFacts{6, 0, 0, rows[row].zeros4}; });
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
      EXPECT_EQ(Boxes(), FlangeBox());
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
  EXPECT_EQ(Boxes(), FlangeBox());
}

TEST(ShapeTypesU, Type3BecomesADefinitionKeptAcrossSaveAndReopen) {
  ScratchDrawing drawing;
  BarDialogParams r = Record(USection(3), 0);
  r.marks[0] = 5;
  r.diameter = 12;
  ASSERT_EQ(TypeForms(&r), 1);
  // The vertices relative to the first in storage units and each segment's cover at its first vertex; the
  // definition lays its bar with the first segment along +x, here the example turned by +90 degrees.
  struct Stored {
    XY offset;
    XY direction;
    double cover;
  };
  const Stored example[] = {{{0, 0}, {-1, 0}, 31}, {{0, -324}, {0, -1}, 36}, {{928, -324}, {1, 0}, 41},
                            {{928, 0}, {0, 0}, 0}};
  const auto check = [&](OdDbDatabase* db) {
    OdDbObjectId id;
    ASSERT_EQ(GetBarDefinitionIdInDatabase(u"5", id, db), 0);
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(id.openObject());
    ASSERT_FALSE(definition.isNull());
    YlRcBarVertexArray vertices;
    definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(vertices.length(), 4);
    UnitsAndInputs units;
    for (int i = 0; i < 4; ++i) {
      const Stored& e = example[i];
      double x = -e.offset.y, y = e.offset.x, cover = e.cover;
      units.rozmerProUlozeni(nullptr, &x);
      units.rozmerProUlozeni(nullptr, &y);
      units.rozmerProUlozeni(nullptr, &cover);
      const YlRcBarVertex* v = vertices.getAt(i);
      EXPECT_NEAR(v->point.x, x, 1e-12) << i;
      EXPECT_NEAR(v->point.y, y, 1e-12) << i;
      EXPECT_NEAR(v->coverVector.x, -e.direction.y, 1e-12) << i;
      EXPECT_NEAR(v->coverVector.y, e.direction.x, 1e-12) << i;
      EXPECT_NEAR(v->cover, cover, 1e-12) << i;
    }
    double start = 0, end = 0;
    definition->getCover(nullptr, nullptr, &start, &end);
    double forty = 40;
    units.rozmerProUlozeni(nullptr, &forty);
    EXPECT_NEAR(start, forty, 1e-12);
    EXPECT_NEAR(end, forty, 1e-12);
  };
  check(drawing.get());
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  check(back.get());
}

TEST(ShapeTypesU, Type5Examples) {
  // The corner turned the other way: Y flips, Z stays on the side the first leg runs to.
  Input turned = TwoFaces();
  turned.picks[2] = {1000, 800};
  RunExamples({
      {"row 0", TwoFaces(), 0, {{50, 36}, {1041, 36}, {1041, -740}}, {{0, -1, 36}, {-1, 0, 41}}, 50, 60},
      {"row 1", TwoFaces(), 1, {{50, 36}, {959, 36}, {959, -740}}, {{0, -1, 36}, {1, 0, 41}}, 50, 60},
      {"row 2", TwoFaces(), 2, {{50, -36}, {959, -36}, {959, -740}}, {{0, 1, 36}, {1, 0, 41}}, 50, 60},
      {"row 4", TwoFaces(), 4, {{50, 36}, {350, 36}, {350, -364}}, {{0, -1, 36}, {0, 0, 0}}, 50, 0},
      {"row 13", TwoFaces(), 13, {{659, -36}, {959, -36}, {959, -436}}, {{0, 1, 36}, {1, 0, 41}}, 0, 0},
      {"row 5 turned", turned, 5, {{50, 36}, {1041, 36}, {1041, 436}}, {{0, -1, 36}, {-1, 0, 41}}, 50, 0},
  });
}

TEST(ShapeTypesU, EveryRowOfType5AndParallelFaces) {
  // Which end each row fixes by its end cover (start 50, end 60); the others leave 0.
  const bool byCover[17][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0},
                               {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}, {1, 0}, {0, 1}, {0, 0}};
  ExpectEveryRow(TwoFaces(), 16, u"C1", 5, [&](int32_t row) {
    return RowFacts{3, byCover[row][0] ? 50.0 : 0.0, byCover[row][1] ? 60.0 : 0.0, row == 4 ? "c0" : "cc"};
  });

  // Both second faces parallel to the first: every row but 4 stops at its meet, with one box, and writes
  // neither code nor number.
  Input parallel = TwoFaces();
  parallel.picks[2] = {2000, 0};
  parallel.picks[5] = {2000, 0};
  ExpectFailingRows(parallel, 16, {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  TheGlobalStruct().shapeNumber = -7;
  BarDialogParams r = Record(parallel, 16);
  EXPECT_FALSE(Solve(r));
  EXPECT_EQ(TheGlobalStruct().shapeNumber, -7);
}
