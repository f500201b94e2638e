// The split of a row cut into the parts its dimensions cover: runs of parallel bars on a line or an arc
// (merged into one without a fan), fans of bars whose lines meet in one point, a gap ending the split, and
// the rows that have no part.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CRowDescCreator.h"
#include "YlRcBarCut.h"
#include "cut_modules.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "row_cut_env.h"
#include "win/msgbox.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A bar's place in the row: a translation, a turn about a centre, or none (the bar is not in the cut).
struct Place {
  enum Kind { kAt, kTurned, kNone } kind;
  double x = 0, y = 0, degrees = 0;
};
Place at(double x, double y) { return {Place::kAt, x, y, 0}; }
// Turned about (-5, 0): the bar's line passes through that centre.
Place turned(double degrees) { return {Place::kTurned, 0, 0, degrees}; }
Place none() { return {Place::kNone}; }

class RowSplit : public CutModulesTest {
protected:
  // A row cut of the straight bar (two vertices along X), its bars placed as given.
  OdDbObjectId rowOf(const std::vector<Place>& places, bool straight = true) {
    OdDbDatabase* db = hostDatabase();
    OdDbObjectId id;
    if (straight) {
      id = AppendCut(db, YlRcBarRowCut::createObject().get(), MarkedBar(db, u"1", 0.012));
    } else {
      id = AppendRowCutOf(db, {0.0});
    }
    OdArray<OdGeMatrix3d> matrices;
    OdArray<bool> inCut;
    for (const Place& p : places) {
      if (p.kind == Place::kTurned)
        matrices.append(OdGeMatrix3d::rotation(p.degrees * kPi / 180, OdGeVector3d::kZAxis, OdGePoint3d(-5, 0, 0)));
      else
        matrices.append(OdGeMatrix3d::translation(OdGeVector3d(p.x, p.y, 0)));
      inCut.append(p.kind != Place::kNone);
    }
    YlRcBarRowCut::cast(id.openObject(OdDb::kForWrite))->setTransMatrixArray(matrices, inCut);
    made.push_back(id);
    return id;
  }
  // The cuts go with the bar references they were made of: a reference left in model space is what a later
  // test's pick there finds.
  void TearDown() override {
    for (const OdDbObjectId& id : made) {
      OdDbObjectPtr cut = id.safeOpenObject(OdDb::kForWrite);
      const OdDbObjectId reference = YlRcBarCut::cast(cut)->getRefId();
      cut->erase();
      OdDbObjectPtr bar = reference.openObject(OdDb::kForWrite);
      if (!bar.isNull()) bar->erase();
    }
    made.clear();
  }
  std::vector<OdDbObjectId> made;
};

std::string joined(const OdArray<int32_t>& values) {
  std::string s;
  for (int32_t v : values) s += (s.empty() ? "" : ",") + std::to_string(v);
  return s;
}
std::string joined(const OdArray<uint8_t>& values) {
  std::string s;
  for (uint8_t v : values) s += (s.empty() ? "" : ",") + std::to_string(int(v));
  return s;
}

TEST_F(RowSplit, PartsOfARow) {
  const double c = std::cos(kPi / 12), s = std::sin(kPi / 12);
  struct Case {
    const char* name;
    std::vector<Place> places;
    int32_t result;
    std::string bounds, radial, curved;
    size_t messages;
  } cases[] = {
      {"one bar with a transform", {none(), at(0, 1), none()}, 353, "1", "", "", 1},
      {"parallel bars on one line", {at(0, 0), at(0, 1), at(0, 2), at(0, 3), at(0, 4)}, 0, "0,4", "0", "0", 0},
      {"parallel bars on an arc",
       {at(10, 0), at(10 * c, 10 * s), at(10 * (c * c - s * s), 10 * 2 * s * c),
        at(10 * std::cos(kPi / 4), 10 * std::sin(kPi / 4)), at(10 * std::cos(kPi / 3), 10 * std::sin(kPi / 3))},
       0, "0,4", "0", "1", 0},
      // Two parts, [0, 1] and [1, 2] (an arc of three bars is none), merged for want of a fan.
      {"the third off the line", {at(0, 0), at(0, 1), at(0.5, 2.3)}, 0, "0,2", "0", "0", 0},
      {"a fan", {turned(0), turned(10), turned(20), turned(30)}, 0, "0,3", "1", "0", 0},
      {"a line, then a fan", {at(0, -2), at(0, -1), turned(0), turned(10), turned(20), turned(30)}, 0, "0,2,5",
       "0,1", "0,0", 0},
      {"a gap ends the split", {at(0, 0), at(0, 1), at(0, 2), none(), at(0, 4), at(0, 5)}, 0, "0,2", "0", "0", 0},
  };
  for (const Case& k : cases) {
    win::msgBoxClear();
    CRowDescCreator creator;
    creator.isRowCut = true;
    creator.cuts.append(rowOf(k.places));
    EXPECT_EQ(creator.splitRowIntoParts(), k.result) << k.name;
    EXPECT_EQ(joined(creator.bounds), k.bounds) << k.name;
    EXPECT_EQ(joined(creator.radialPart), k.radial) << k.name;
    EXPECT_EQ(joined(creator.curvedPart), k.curved) << k.name;
    EXPECT_EQ(win::msgBoxLog().size(), k.messages) << k.name;
  }
}

// A bent bar standing out of the drawing plane stops the split with warning 6354; single cuts and a
// row of no placed bar have nothing to split.
TEST_F(RowSplit, RowsThatCannotBeSplit) {
  win::msgBoxClear();
  CRowDescCreator bent;
  bent.isRowCut = true;
  bent.cuts.append(rowOf({at(0, 0), at(0, 1), at(0, 2)}, false));
  EXPECT_EQ(bent.splitRowIntoParts(), 353);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].type & 0xF0, 0x30u);

  CRowDescCreator single;
  single.cuts.append(rowOf({at(0, 0), at(0, 1)}));
  EXPECT_EQ(single.splitRowIntoParts(), 3);

  win::msgBoxClear();
  CRowDescCreator empty;
  empty.isRowCut = true;
  empty.cuts.append(rowOf({none(), none()}));
  EXPECT_EQ(empty.splitRowIntoParts(), 353);
  EXPECT_TRUE(win::msgBoxLog().empty());
}

}  // namespace
