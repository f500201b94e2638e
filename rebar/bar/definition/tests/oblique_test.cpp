// Oblique segments: which straight legs get projections, in which direction, and their lengths.
#include <cmath>

#include "definition_env.h"

namespace {

// The two vectors run in step: flags[i] is the mark of records[i], kept apart so a test can
// compare a whole bar's marks at once.
struct Result {
  Orva::ErrorStatus status;
  std::vector<int32_t> flags;
  std::vector<ObliqueSegmentData> records;
};

// The records come back as untyped pointers to heap objects that the caller must free, so each is
// copied into the result and then deleted through its real type.
Result oblique(YlRcBarDefinition* d, bool clearFirst = false, bool clearLast = false) {
  OdArray<void*> records;
  Result r;
  r.status = d->markObliqueSegments(OdGeVector3d::kXAxis, clearFirst, clearLast, records);
  for (void* p : records) {
    auto* record = static_cast<ObliqueSegmentData*>(p);
    r.flags.push_back(record->flags);
    r.records.push_back(*record);
    delete record;
  }
  return r;
}

// Angles run counterclockwise from the X axis and z is dropped: polar(o, 30, 1) is about (0.866,
// 0.5, 0).
V polar(const V& from, double degrees, double length) {
  const double a = degrees * 3.141592653589793 / 180.0;
  return {from.x + length * std::cos(a), from.y + length * std::sin(a), 0};
}

TEST(ObliqueSegments, LegsObliqueToEachOtherAreMarked) {
  ScratchDrawing drawing;
  const V o{0, 0, 0};
  const V a = polar(o, 30, 1);
  // The last two cases bracket the tolerance about a right angle: the offset in radians is turned
  // into degrees for polar, and 0.0174 stays unmarked while 0.0176 marks the second leg.
  const struct {
    const char* name;
    YlRcBarDefinitionPtr bar;
    std::vector<int32_t> flags;
  } cases[] = {
      {"L-bar", makeBar({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), {0, 0}},
      {"30 and 90 degrees", makeBar({o, a, polar(a, 90, 1)}), {1, 0}},
      {"0, 45 and 90 degrees", makeBar({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}}), {0, 1, 0}},
      {"0.0174 off a right angle", makeBar({o, {1, 0, 0}, polar({1, 0, 0}, 90 + 0.0174 * 180 / 3.141592653589793, 1)}),
       {0, 0}},
      {"0.0176 off a right angle", makeBar({o, {1, 0, 0}, polar({1, 0, 0}, 90 + 0.0176 * 180 / 3.141592653589793, 1)}),
       {0, 1}},
  };
  for (const auto& c : cases) {
    const Result r = oblique(c.bar.get());
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
    // These bars have no sub-items, so even a marked leg carries no lengths.
    for (const ObliqueSegmentData& record : r.records) EXPECT_TRUE(record.alongLengths.isEmpty()) << c.name;
  }
  // An arc between two legs oblique to each other: the longer leg is the reference, the arc is unmarked.
  YlRcBarDefinitionPtr withArc =
      makeBar({{0, 0, 0}, {2, 0, 0, true}, {2.5, 1 - 0.8660254, 0}, {2.8660254, 0.5, 0}, {3.3660254, 1.3660254, 0}});
  // The legs are 2 long along X and 1 long at 60 degrees, so the shorter one is marked.
  EXPECT_EQ(oblique(withArc.get()).flags, (std::vector<int32_t>{0, 0, 1}));
  // The end records lose their mark on request.
  YlRcBarDefinitionPtr bar = makeBar({o, a, polar(a, 90, 1)});
  // Without clearFirst this shape gives {1, 0}, as in the table above.
  EXPECT_EQ(oblique(bar.get(), true, false).flags, (std::vector<int32_t>{0, 0}));
}

TEST(ObliqueSegments, SubItemsGetProjectionsAlongTheChosenDirection) {
  ScratchDrawing drawing;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 2, 0}});
  d->barFreeLengthItem = true;
  d->appendDistVec(new YlRcDistVector(d->vertices));
  auto* longer = new YlRcDistVector(d->vertices);
  // Moving the last two vertices together stretches only the sloping leg, from (1, 1) to (2, 2);
  // the final leg keeps its length.
  longer->vectors[2] = longer->vectors[3] = OdGeVector3d(1, 1, 0);
  d->appendDistVec(longer);
  const Result r = oblique(d.get());
  // A fatal check, since records[1] is read next.
  ASSERT_EQ(r.flags, (std::vector<int32_t>{0, 1, 0}));
  const ObliqueSegmentData& leg = r.records[1];
  ASSERT_EQ(leg.alongLengths.size(), 2u);
  ASSERT_EQ(leg.acrossLengths.size(), 2u);
  // The 45 degree leg projects equally on both axes; the second sub-item's leg is twice as long.
  EXPECT_NEAR(std::fabs(leg.alongLengths[0]), 1.0, 1e-2);
  EXPECT_NEAR(std::fabs(leg.acrossLengths[0]), 1.0, 1e-2);
  EXPECT_NEAR(std::fabs(leg.alongLengths[1]), 2.0, 1e-2);
  // An unmarked leg gets no lengths, though the bar has sub-items.
  EXPECT_TRUE(r.records[0].alongLengths.isEmpty());
}

}  // namespace
