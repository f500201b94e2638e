// The catalogue's bars as definitions through TypeForms: each stirrup, spatial bar, ring and spring gives one
// definition that a drawing keeps, and the pair 56 gives two that name each other.
#include <cmath>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "ShapeDefinitions.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcKeywordArray.h"
#include "definition_env.h"
#include "settings_scope.h"
#include "stirrup_cases.h"
#include "win/msgbox.h"

namespace {

// The lookup key is the mark written as decimal text. A mark with no entry gives a null pointer
// and no failure, so callers test isNull themselves, and the type 53 test relies on that to show
// that a refused bar left nothing behind.
YlRcBarDefinitionPtr DefinitionOf(int32_t mark, OdDbDatabase* db) {
  OdDbObjectId id;
  if (GetBarDefinitionIdInDatabase(OdString().format(u"%d", mark).c_str(), id, db) != 0)
    return YlRcBarDefinitionPtr();
  return YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
}

// The floor of two vertices keeps two empty definitions from passing as equal. An ASSERT in here
// leaves only this helper: the calling test records the failure and goes on to its next bar.
// Points and directions are compared with the geometry library's tolerance, cover and arcStart
// exactly.
void ExpectSameVertices(YlRcBarDefinition* made, YlRcBarDefinition* kept) {
  YlRcBarVertexArray a, b;
  made->getVertices(a, nullptr, nullptr, nullptr, nullptr, nullptr);
  kept->getVertices(b, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_GE(a.length(), 2);
  ASSERT_EQ(a.length(), b.length());
  for (int i = 0; i < a.length(); ++i) {
    EXPECT_TRUE(a.getAt(i)->point.isEqualTo(b.getAt(i)->point)) << i;
    EXPECT_TRUE(a.getAt(i)->coverVector.isEqualTo(b.getAt(i)->coverVector)) << i;
    EXPECT_EQ(a.getAt(i)->cover, b.getAt(i)->cover) << i;
    EXPECT_EQ(a.getAt(i)->arcStart, b.getAt(i)->arcStart) << i;
  }
}

// One set of sizes serves all the stirrup types on row 0; a type that needs other lengths has them
// overwritten by its test after this call.
BarDialogParams FormRecord(int32_t type, int32_t mark) {
  BarDialogParams r = RecordOf({.what = "", .type = type, .row = 0, .sizes = {300, 700, 150, 100, 640, 640, 150},
                                .covers = {25, 25, 25, 25, 25}, .diameter = 10, .mark = mark});
  // The loop stops at the terminating zero without copying it, so barMaterial beyond the fifth
  // character stays as RecordOf left it.
  const char16_t grade[] = u"B500B";
  for (int i = 0; grade[i]; ++i) r.barMaterial[i] = grade[i];
  return r;
}

}  // namespace

TEST(StirrupForms, EachTypeMakesADefinitionThatADrawingKeeps) {
  ScratchDrawing drawing;
  // Type 56 is left out because one call makes two definitions, which would break the one mark per
  // type kept here; it has its own test below.
  const int32_t types[] = {50, 51, 52, 53, 54, 55, 57, 58, 59, 60, 61, 62, 63, 64, 65, 68, 69};
  int32_t mark = 1;
  std::vector<int32_t> marks;
  for (int32_t type : types) {
    // The picks and the picked bar's value are global state that the solvers read, so they are set
    // again before each call. The tie (54) takes the first two points as bar centres: it is the
    // fifth type, so its diameter is 11 and it passes each centre at 20/2 + 11/2 = 15.5, well
    // within the 500 from a centre to the midpoint.
    PickPoints({{0, 0}, {1000, 0}, {100, 600}, {900, 500}, {1000, 300}});
    TheGlobalStruct().pickedBarValue1 = 20;
    BarDialogParams r = FormRecord(type, mark);
    r.diameter = 6 + mark;  // 51 is 50 under another code: equal bars would share one definition
    // FormRecord's own 300 and 100 would leave a gap on an edge 1000 long, and the form would be
    // refused; 600 and 500 overlap.
    if (type == 53) {
      // A closed stirrup whose ends overlap along the top.
      r.sideLengths[0] = 600;
      r.sideLengths[3] = 500;
    }
    // Stopping at the first failure keeps marks and types in step, since the loop below uses one
    // index for both.
    ASSERT_EQ(TypeForms(&r), 1) << type;
    marks.push_back(r.marks[0]);
    ++mark;
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  for (size_t k = 0; k < marks.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "type " << types[k]);
    YlRcBarDefinitionPtr made = DefinitionOf(marks[k], drawing.get());
    YlRcBarDefinitionPtr kept = DefinitionOf(marks[k], back.get());
    ASSERT_FALSE(made.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(std::u16string(kept->getName()), std::u16string(made->getName()));
    ExpectSameVertices(made.get(), kept.get());
  }
}

TEST(StirrupForms, Type53IsAClosedLinkItsEndsMustOverlap) {
  // The catalogue draws type 53 as a closed link whose ends overlap along the top (shape 22, closed):
  // ends that leave a gap along the top are refused with text 6401, ends that reach each other are kept.
  ScratchDrawing drawing;
  // A and D go to side lengths 0 and 3, the two ends along the top; result is what TypeForms
  // returns and also tells whether a definition must exist afterwards.
  struct Case {
    double A, D;
    int32_t result;
  };
  // Along the edge of 1000, 600 + 500 = 1100 overlaps, while 300 + 300 = 600 leaves a gap.
  const Case cases[] = {{600, 500, 1}, {300, 300, 0}};
  int32_t mark = 30;
  for (const Case& c : cases) {
    // The log is emptied for each case, so the count of one below covers this case's message
    // alone.
    win::msgBoxClear();
    PickPoints({{0, 0}, {1000, 0}, {100, 600}});
    BarDialogParams r = FormRecord(53, mark);
    // The record has already taken the mark when it is raised here: mark 30 goes with diameter 36,
    // mark 31 with 37.
    r.diameter = 6 + mark++;
    r.sideLengths[0] = c.A;
    r.sideLengths[3] = c.D;
    EXPECT_EQ(TypeForms(&r), c.result) << c.A << " " << c.D;
    EXPECT_EQ(DefinitionOf(r.marks[0], drawing.get()).isNull(), c.result == 0) << c.A << " " << c.D;
    if (c.result == 0) {
      ASSERT_EQ(win::msgBoxLog().size(), 1u);
      OdString text;
      GetTextById(text, 6401);
      EXPECT_EQ(win::msgBoxLog()[0].text, std::u16string(text.c_str()));
    } else {
      EXPECT_EQ(DefinitionOf(r.marks[0], drawing.get())->getCloseStatus(), 0);
    }
  }
  win::msgBoxClear();
}

TEST(StirrupForms, ThePairNamesBothMarks) {
  ScratchDrawing drawing;
  PickPoints({{0, 0}, {400, 0}, {130, 600}});
  // Only mark 1 is given; the second bar's mark, 2, is handed back in marks[1].
  BarDialogParams r = FormRecord(56, 1);
  ASSERT_EQ(TypeForms(&r), 1);
  ASSERT_EQ(r.marks[1], 2);
  for (int32_t mark : {1, 2}) {
    YlRcBarDefinitionPtr d = DefinitionOf(mark, drawing.get());
    ASSERT_FALSE(d.isNull()) << mark;
    // The solvers alone set less than this: the first bar's code is plain TT2 and the second's is
    // TT2;1. Both definitions must end up with the full name, which needs the second mark as well.
    EXPECT_EQ(std::u16string(d->getName()), u"TT2;1,2") << mark;
    YlRcBarVertexArray v;
    d->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(v.length(), 4) << mark;
  }
}

namespace {

// Also serves springs, which are rings with pitch and zone arrays in addition. The values are
// compared exactly, as nothing may change on the way through the file.
void ExpectSameRing(const YlRcBarDefinitionRing* made, const YlRcBarDefinitionRing* kept) {
  EXPECT_EQ(kept->getRingDiameter(), made->getRingDiameter());
  EXPECT_EQ(kept->getStartAngle(), made->getStartAngle());
  EXPECT_EQ(kept->getRingAngle(), made->getRingAngle());
  TZBar::TzCoverDirType s1, s2, t1, t2;
  double c1, c2, d1, d2;
  made->getRingCover(&s1, &s2, &c1, &c2);
  kept->getRingCover(&t1, &t2, &d1, &d2);
  EXPECT_EQ(t1, s1);
  EXPECT_EQ(t2, s2);
  EXPECT_EQ(d1, c1);
  EXPECT_EQ(d2, c2);
  const YlRcBarDefinitionSpring* a = YlRcBarDefinitionSpring::cast(made);
  const YlRcBarDefinitionSpring* b = YlRcBarDefinitionSpring::cast(kept);
  // Both must be springs or neither; after this, a null `a` means two plain rings with nothing
  // more to compare.
  ASSERT_EQ(a == nullptr, b == nullptr);
  if (a == nullptr) return;
  const OdArray<double> pa = a->getPitchArray(), pb = b->getPitchArray();
  const OdArray<double> da = a->getDistArray(), db = b->getDistArray();
  ASSERT_EQ(pa.length(), pb.length());
  ASSERT_EQ(da.length(), db.length());
  for (unsigned int i = 0; i < pa.length(); ++i) EXPECT_EQ(pb[i], pa[i]);
  for (unsigned int i = 0; i < da.length(); ++i) EXPECT_EQ(db[i], da[i]);
}

struct Form {
  int32_t type;
  int32_t row;
  // Passed on in order as the record's side lengths. For types 115 to 117 the fourth is the
  // turning angle in radians, not a length.
  std::vector<double> sizes;
  std::vector<Pt> picks;
};

const std::vector<Pt> kHalfCircle = {{1000, 0}, {0, 1000}, {-1000, 0}};
// The third point lies 400 across from the first edge, which gives the fitted rows their depth.
const std::vector<Pt> kPlan = {{0, 0}, {1000, 0}, {500, -400}, {0, 2000}};

}  // namespace

TEST(SpatialForms, RingsSpringsAndSpatialBarsMakeDefinitionsThatADrawingKeeps) {
  ScratchDrawing drawing;
  // A zero or absent size can be one that the row does not read or takes from the picks. Type 119
  // on row 0, for instance, gets its reach across from the third point and its length from the
  // edge, so A and B are enough. Type 120 uses row 4 because its corner then comes from the sizes,
  // not from a line through a sixth point that kPlan does not have.
  const Form forms[] = {
      {66, 0, {0, 300}, kHalfCircle},
      {67, 0, {}, kHalfCircle},
      {103, 4, {0, 50, 100, 50, 200, 300, 0, 1000}, kHalfCircle},
      {104, 0, {0, 50, 100, 50, 500, 500}, kPlan},
      {100, 0, {200, 100, 50}, kPlan},
      {101, 0, {200, 400, 50}, kPlan},
      {102, 0, {200, 400, 50}, kPlan},
      {105, 0, {0, 200}, kPlan},
      {106, 0, {200}, kPlan},
      {107, 0, {0, 0, 150}, kPlan},
      {108, 0, {0, 0, 0, 0, 100}, kHalfCircle},
      {109, 0, {0, 0, 150}, kPlan},
      {110, 0, {200, 0, 100}, kPlan},
      {111, 0, {0, 100, 200}, kPlan},
      {112, 1, {100, 200, 150}, kPlan},
      {113, 0, {200, 300, 100}, kPlan},
      {114, 0, {0, 300, 200}, kPlan},
      {115, 0, {400, 300, 200, 0.3}, kPlan},
      {116, 0, {400, 300, 200, 0.3}, kPlan},
      {117, 0, {400, 300, 200, 0.3}, kPlan},
      {118, 0, {400, 0, 200}, kPlan},
      {119, 0, {100, 150}, kPlan},
      {120, 4, {400, 300, 200}, kPlan},
      {121, 1, {0, 200, 400, 50}, kPlan},
      {122, 2, {500, 200, 300, 50}, kPlan},
      {123, 2, {600, 200, 300, 50}, kPlan},
  };
  int32_t mark = 1;
  Dialogs dialogs;
  ASSERT_TRUE(dialogs.loaded());
  for (const Form& f : forms) {
    SCOPED_TRACE(testing::Message() << "type " << f.type);
    PickPoints(f.picks);
    TheGlobalStruct().pickedBarValue1 = 20;
    // The 26 forms get diameters 7 to 32, one each.
    BarDialogParams r = RecordOf({.what = "", .type = f.type, .row = f.row, .sizes = f.sizes,
                                  .covers = {25, 35, 35, 25}, .diameter = 6.0 + mark, .mark = mark});
    // The spiral and the spring are longer than the stock length: the user accepts them.
    dialogs.answer(IDYES);
    const bool tooLong = f.type == 103 || f.type == 104;
    // Bars of one code and length under one diameter would share a definition.
    ASSERT_EQ(TypeForms(&r), 1);
    // Types 103 and 104 follow each other and each expects a count of one, so the count has to
    // start afresh every round. For the other bars the prepared answer must stay unused.
    EXPECT_EQ(dialogs.asked(), tooLong ? 1 : 0);
    EXPECT_EQ(dialogs.text(), tooLong ? 5339 : 0);
    ++mark;
  }
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
  ASSERT_FALSE(back.isNull());
  EXPECT_TRUE(warnings.empty());
  for (int32_t m = 1; m < mark; ++m) {
    // Marks started at 1 and rose with each form, so form m - 1 made mark m.
    const Form& f = forms[m - 1];
    SCOPED_TRACE(testing::Message() << "type " << f.type);
    YlRcBarDefinitionPtr made = DefinitionOf(m, drawing.get());
    YlRcBarDefinitionPtr kept = DefinitionOf(m, back.get());
    ASSERT_FALSE(made.isNull());
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(std::u16string(kept->getName()), std::u16string(made->getName()));
    EXPECT_EQ(kept->getTypeShape(), made->getTypeShape());
    const YlRcBarDefinitionRing* ring = YlRcBarDefinitionRing::cast(made.get());
    const bool round = f.type == 66 || f.type == 67 || f.type == 103 || f.type == 104;
    // Exactly the four round types must be ring definitions; the others are compared by their
    // vertices instead.
    ASSERT_EQ(ring != nullptr, round);
    if (round) {
      const YlRcBarDefinitionRing* keptRing = YlRcBarDefinitionRing::cast(kept.get());
      ASSERT_NE(keptRing, nullptr);
      ExpectSameRing(ring, keptRing);
    } else {
      ExpectSameVertices(made.get(), kept.get());
    }
  }
}

// At scale 2 the builders get the ring's and the spring's diameters and zone lengths as the dialog means
// them.
TEST(SpatialForms, RingAndSpringAtScaleTwoKeepTheDialogsLengths) {
  ScratchDrawing drawing;
  UnitsAndInputs units;
  // Converts a dialog length to the unit the definition keeps, so the expected values below can be
  // written as dialog lengths. Angles are compared without it.
  auto stored = [&units](double value) {
    units.rozmerProUlozeni(nullptr, &value);
    return value;
  };
  PickPoints({{200, 200}, {0, 0}, {0, 0}, {0, 0}});
  BarDialogParams ring = RecordOf({.what = "", .type = 66, .row = 1, .sizes = {200, 300}, .covers = {0.1},
                                   .diameter = 10, .outer = 1, .scale = 2, .mark = 1});
  ASSERT_EQ(TypeForms(&ring), 1);
  YlRcBarDefinitionPtr d = DefinitionOf(1, drawing.get());
  ASSERT_FALSE(d.isNull());
  const YlRcBarDefinitionRing* r = YlRcBarDefinitionRing::cast(d.get());
  ASSERT_NE(r, nullptr);
  // The size 200 reaches the bar's outer face, so the axis radius is 200 - 10/2 = 195 and the
  // diameter 390.
  EXPECT_NEAR(r->getRingDiameter(), stored(390), 1e-9);
  // A full turn plus the overlap of 300 measured along the axis: 300 / 195 is about 1.54 radians.
  EXPECT_NEAR(r->getRingAngle(), 2 * M_PI + 300.0 / 195, 1e-12);
  TZBar::TzCoverDirType side1 = 0, side2 = 0;
  // Starting from -1 makes an output that was never written fail the checks.
  double cover1 = -1, cover2 = -1;
  r->getRingCover(&side1, &side2, &cover1, &cover2);
  EXPECT_NEAR(cover1, stored(0.1), 1e-12);  // the first cover, as the dialog holds it
  EXPECT_NEAR(cover2, 0.0, 1e-12);

  // At scale 2 these drawing distances mean 300 across and 2000 along in dialog lengths.
  PickPoints({{0, 0}, {600, 0}, {0, 0}, {0, 4000}});
  BarDialogParams spring = RecordOf({.what = "", .type = 104, .row = 0, .sizes = {0, 50, 100, 50, 500, 500},
                                     .covers = {25, 35, 35}, .diameter = 10, .scale = 2, .mark = 2});
  // Longer than the stock length: the user accepts it.
  Dialogs dialogs;
  ASSERT_TRUE(dialogs.loaded());
  dialogs.answer(IDYES);
  ASSERT_EQ(TypeForms(&spring), 1);
  EXPECT_EQ(dialogs.asked(), 1);
  EXPECT_EQ(dialogs.text(), 5339);
  d = DefinitionOf(2, drawing.get());
  ASSERT_FALSE(d.isNull());
  const YlRcBarDefinitionSpring* s = YlRcBarDefinitionSpring::cast(d.get());
  ASSERT_NE(s, nullptr);
  // 300 across less 25 + 10/2 = 30 on both sides leaves 240.
  EXPECT_NEAR(s->getRingDiameter(), stored(240), 1e-9);
  // The covers' axis distances (cover and half the diameter), as the dialog means them.
  s->getRingCover(&side1, &side2, &cover1, &cover2);
  EXPECT_NEAR(cover1, stored(30), 1e-9);
  double startCover = -1, endCover = -1;
  s->getCover(nullptr, nullptr, &startCover, &endCover);
  EXPECT_NEAR(startCover, stored(40), 1e-9);
  EXPECT_NEAR(endCover, stored(40), 1e-9);
  const OdArray<double> dists = s->getDistArray();
  ASSERT_EQ(dists.length(), 3u);
  EXPECT_NEAR(dists[0], stored(500), 1e-9);
  EXPECT_NEAR(dists[1], stored(500), 1e-9);
  // The last zone takes what is left: 2000 less 40 at each end is 1920, and less the two zones of
  // 500 it is 920.
  EXPECT_NEAR(dists[2], stored(920), 1e-9);
}
