// The lengths of a free-length mark: range texts in each format mode, labels of the legs of oblique
// segments, and indices that name no item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreeLenData.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
// The base plug-in's conversions, as far as the record uses them: three decimals for the display texts
// (the record trims them), two for the dimension texts (kept).
std::vector<int> g_unitTypes;
void DisplayText(double* value, char16_t* buffer, int32_t precision, int32_t unitType) {
  EXPECT_EQ(precision, -1);
  g_unitTypes.push_back(unitType);
  win::formatToBuffer(buffer, 300, u"%.3f", *value);
}
void DimensionText(double* value, char16_t* buffer) { win::formatToBuffer(buffer, 300, u"%.2f", *value); }

class FreeLength : public ::testing::Test {
protected:
  void SetUp() override {
    g_unitTypes.clear();
    m_units.RozmerProNacteniC = &DisplayText;
    m_units.RozmerTextuKotyProNacteni = &DimensionText;
    // The whole bar, then segments 0, 1 and 2 of marks 1, 1 and 2.
    EXPECT_EQ(m_data.addItem(1.5, 3, 0), 0);
    EXPECT_EQ(m_data.addItem(0.5, 1, 1), 1);
    EXPECT_EQ(m_data.addItem(0.5, 1, 1), 2);
    EXPECT_EQ(m_data.addItem(0.25, 0.75, 2), 3);
  }
  std::u16string range(int mode, int segment, UnitsAndInputs* units = nullptr) {
    std::unique_ptr<char16_t[]> text = m_data.rangeText(units ? units : &m_units, mode, segment);
    return text ? std::u16string(text.get()) : u"(null)";
  }
  std::pair<std::u16string, std::u16string> labels(int segment) {
    char16_t first[freeLenData::kLabelChars] = u"-", second[freeLenData::kLabelChars] = u"-";
    if (!m_data.obliqueLabels(segment, first, second)) return {u"none", u"none"};
    return {first, second};
  }

  UnitsAndInputs m_units;
  freeLenData m_data;
};
}  // namespace

TEST_F(FreeLength, RangeTexts) {
  m_data.setStep(0.25);
  struct Case {
    int mode, segment;
    const char16_t* text;
  } cases[] = {
      {0, -1, u"1.5-3(po 0.25)"},
      {0, 2, u"0.25-0.75(po 0.25)"},
      {3, -1, u"1.50-3.00(po 0.25)"},  // dimension texts are not trimmed
      {7, -1, u"-(po )"},              // an unknown mode writes no numbers
      {0, 3, u"(null)"},               // no item for segment 3
  };
  for (const Case& c : cases) EXPECT_EQ(range(c.mode, c.segment), c.text) << c.mode << " " << c.segment;
  EXPECT_EQ(m_data.rangeText(nullptr, 0, -1), nullptr);

  // Modes 0, 1, 2 and 4 take the display units 1, 3, 4 and 2, for the minimum, the maximum and the step.
  g_unitTypes.clear();
  for (int mode : {0, 1, 2, 4}) range(mode, 0);
  EXPECT_EQ(g_unitTypes, (std::vector<int>{1, 1, 1, 3, 3, 3, 4, 4, 4, 2, 2, 2}));

  // The step is written without its sign, after the word.
  m_data.setWord(nullptr);
  EXPECT_EQ(m_data.word(), u"po");
  m_data.setWord(u"by");
  m_data.setStep(0.0);
  EXPECT_EQ(range(0, 0), u"0.5-1(by 0)");
}

TEST_F(FreeLength, WithoutAStepSegmentsGiveTheirLabel) {
  m_data.setStep(-1);
  EXPECT_EQ(range(0, -1), u"1.5-3");  // the whole bar keeps its range
  EXPECT_EQ(range(0, -7), u"1.5-3");  // any negative index is the whole bar
  EXPECT_EQ(range(0, 1), u"X1");
  EXPECT_EQ(range(7, 2), u"X2");
}

TEST_F(FreeLength, ObliqueLegLabelsFollowTheGroupLabels) {
  m_data.setObliqueFlag(2, true);  // segment 2, mark 2
  EXPECT_EQ(labels(2), std::make_pair(std::u16string(u"X3"), std::u16string(u"X4")));
  EXPECT_EQ(labels(0), std::make_pair(std::u16string(u"X3"), std::u16string(u"X4")));  // not oblique itself

  // A second oblique segment of a smaller mark takes the first pair; the later one moves on.
  m_data.setObliqueFlag(1, true);
  EXPECT_EQ(labels(1), std::make_pair(std::u16string(u"X3"), std::u16string(u"X4")));
  EXPECT_EQ(labels(2), std::make_pair(std::u16string(u"X5"), std::u16string(u"X6")));

  // The whole bar has no legs; nor has a segment without item or with mark 0.
  m_data.addItem(1, 2, 0);
  for (int segment : {-1, 3, 4, 1000})
    EXPECT_EQ(labels(segment).first, u"none") << segment;
  char16_t buffer[freeLenData::kLabelChars];
  EXPECT_FALSE(m_data.obliqueLabels(2, buffer, nullptr));
}

TEST_F(FreeLength, AnIndexBelowTheWholeBarNamesNothing) {
  // Segment -2 would be item -1, before the list.
  for (int segment : {-2, -3, -1000}) {
    m_data.setObliqueFlag(segment, true);
    EXPECT_EQ(labels(segment).first, u"none") << segment;
  }
  m_data.setObliqueFlag(-1, true);  // the whole bar is never oblique
  m_data.setObliqueFlag(3, true);   // the last segment's item does not exist
  for (const freeLenData::Item& item : m_data.items()) EXPECT_FALSE(item.oblique);
}
