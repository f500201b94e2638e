// The values a row gives bar descriptions and the skip flags of its bars.
#include <string>

#include "row_env.h"

namespace {

struct Answer {
  Orva::ErrorStatus status;
  std::u16string text;
};

Answer describe(YlRcBarRowReference* row, int code) {
  char16_t buffer[Mobrel::kDescTextSize] = u"untouched";
  char16_t* text = buffer;
  const Orva::ErrorStatus st = row->getDescString(static_cast<Mobrel::TextSymbol>(code), text);
  return {st, buffer};
}

TEST(BarRowServices, DescriptionValuesOfTheRow) {
  ScratchDrawing drawing;
  const OdDbObjectId def = addStraightBar(drawing.get());
  YlRcBarRowReferencePtr row = makeRow(def, {{0, 0}, {1200, 0}}, 0, {{4, 150}, {2, 200}}, 0);
  YlRcBarRowReferencePtr bare = makeRow(def, {{0, 0}, {1200, 0}}, 0, {}, 0);
  struct Case {
    YlRcBarRowReference* row;
    double angle;
    int code;
    Answer expected;
  };
  const Case cases[] = {
      {row.get(), -1.0, 2, {0, u"7"}},
      {row.get(), -1.0, 3, {0, u"0.150000-0.200000"}},
      {row.get(), 0.0, 3, {0, u"0.150000"}},
      {row.get(), -1.0, 4, {0, u"6.00"}},
      {row.get(), -1.0, 9, {5, u"untouched"}},
      // Without groups there is no spacing to give and nothing to divide by.
      {bare.get(), -1.0, 2, {0, u"1"}},
      {bare.get(), -1.0, 3, {5, u"untouched"}},
      {bare.get(), -1.0, 4, {5, u"untouched"}},
  };
  for (const Case& c : cases) {
    c.row->angleInsert = c.angle;
    const Answer a = describe(c.row, c.code);
    EXPECT_EQ(a.status, c.expected.status) << c.code;
    EXPECT_EQ(a.text, c.expected.text) << c.code;
  }
  // A spacing too wide for any buffer is cut to the buffer's size.
  YlRcBarRowReferencePtr wide = makeRow(def, {{0, 0}, {1200, 0}}, 0, {{1, 1e300}}, 0);
  const Answer a = describe(wide.get(), 3);
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.text.size(), static_cast<size_t>(Mobrel::kDescTextSize - 1));
}

TEST(BarRowServices, SkipFlagsWithOwnAndTrialSpacings) {
  ScratchDrawing drawing;
  YlRcBarRowReferencePtr row = makeRow(addStraightBar(drawing.get()), {{0, 0}, {1000, 0}}, 100, {{4, 100}}, 0);
  OdArray<int> flags;
  ASSERT_EQ(row->getSkipBars(flags, nullptr), 0);
  EXPECT_EQ(flags, OdArray<int>({0, 0, 0, 0, 0}));

  // Bars standing across the row, outlines 150 wide: every second bar is skipped.
  row->rowKind = 1;
  row->xAxis = OdGeVector3d::kYAxis;
  row->yAxis = OdGeVector3d::kZAxis;
  row->normal = OdGeVector3d::kXAxis;
  row->setSkipBars(true, 150);
  flags.clear();
  ASSERT_EQ(row->getSkipBars(flags, nullptr), 0);
  EXPECT_EQ(flags, OdArray<int>({0, 1, 0, 1, 0}));

  // Trial spacings 200 apart skip nothing, and the row keeps its own groups.
  const auto groups = groupsOf(row.get());
  OdArray<double> trial({200.0, 200.0, 200.0});
  flags.clear();
  ASSERT_EQ(row->getSkipBars(flags, &trial), 0);
  EXPECT_EQ(flags, OdArray<int>({0, 0, 0, 0}));
  EXPECT_EQ(groupsOf(row.get()), groups);
}

}  // namespace
