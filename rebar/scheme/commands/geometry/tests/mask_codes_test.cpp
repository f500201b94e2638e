// Length codes of masks, number texts without trailing zeros, codes replaced in a mask and the labels of
// free segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "MaskCodes.h"
#include "TZDataStore.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
TZDataStore* g_settings = nullptr;
TZDataStore* Settings() { return g_settings; }
void DrawingFormat(char16_t* buffer, double value, int32_t precision) {
  win::formatToBuffer(buffer, 260, u"<%g,%d>", value, precision);
}

std::u16string expanded(const char16_t* mask, double value, double dimUnits, int dimPrecision, bool settings = true) {
  TZDataStore store;
  store.common.DimUnits = dimUnits;
  store.common.DimPrecision = dimPrecision;
  g_settings = settings ? &store : nullptr;
  UnitsAndInputs units;
  units.GetSettingPtr = &Settings;
  units.FormatujDouble = &DrawingFormat;
  char16_t out[300];
  ExpandLengthCodes(units, out, mask, value);
  g_settings = nullptr;
  return out;
}
}  // namespace

TEST(MaskCodes, LengthCodesInTheirUnits) {
  struct Case {
    const char16_t* mask;
    double value, dimUnits;
    int dimPrecision;
    const char16_t* text;
  } cases[] = {
      {u"&R1", 0.25, 1000, 0, u"250"},            // millimetres: the precision itself
      {u"&R2", 0.25, 1000, 0, u"0.25"},           // metres: three more decimals, trimmed
      {u"&R4", 0.25, 1000, 0, u"25"},             // centimetres
      {u"&R3", 0.25, 1000, 0, u"9.8"},            // inches, one more decimal
      {u"R=&R1 mm", 0.0125, 1000, 1, u"R=12.5 mm"},
      {u"&D1", 0.0125, 1, 2, u"12.5"},             // metres in the drawing: five decimals
      {u"&D2", 0.0125, 1, 2, u"0.0125"},           // no more than five
      {u"&D1", 0.0125, 100, 0, u"12.5"},           // centimetres: one decimal
      {u"&D1", 0.0125, 39.37007874015748, 0, u"12.5"},
      {u"&D1", 0.0126, 12, 3, u"13"},              // another factor: no decimals
      {u"&R5", 0.25, 1000, 0, u"<0.25,-1>"},       // the drawing's own format
      {u"&R9 &r1 &", 0.25, 1000, 0, u"&R9 &r1 &"},  // no codes
      {u"d&D", 0.25, 1000, 0, u"d&D"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(expanded(c.mask, c.value, c.dimUnits, c.dimPrecision), c.text) << win::utf16ToUtf8(c.mask);
  EXPECT_EQ(expanded(u"&R2", 0.25, 1, 2, false), u"0.25");  // no settings: precision 0
  // The result stops at 299 characters, a code's text with it.
  const std::u16string longMask = std::u16string(297, u'a') + u"&R1";
  EXPECT_EQ(expanded(longMask.c_str(), 0.25, 1000, 0), std::u16string(297, u'a') + u"25");
}

// The same masks and values expanded again and again with the dimension settings changed between them:
// each text is the one its settings give, whatever was expanded before; the drawing's own format is asked
// every time.
TEST(MaskCodes, ExpansionsFollowTheirSettingsWhateverCameBefore) {
  auto trimmed = [](double shown, int decimals) {
    char16_t out[kDecimalTextChars];
    FormatDecimalTrimmed(out, &shown, decimals);
    return std::u16string(out);
  };
  const struct {
    double factor;
    int extra;
  } settings[] = {{1000, 0}, {100, 1}, {1, 3}};
  const double values[] = {0.25, 0.0125, 0.016, 0.0125, 1.0 / 3.0};
  for (int round = 0; round < 3; ++round)
    for (const auto& setting : settings)
      for (int precision = 0; precision <= 2; ++precision)
        for (double value : values) {
          const int p = std::min(5, precision + setting.extra);
          EXPECT_EQ(expanded(u"R&R1", value, setting.factor, precision), u"R" + trimmed(value * 1000.0, p));
          EXPECT_EQ(expanded(u"&D2 m", value, setting.factor, precision), trimmed(value, p + 3) + u" m");
        }
  static int asked = 0;
  TZDataStore store;
  g_settings = &store;
  UnitsAndInputs units;
  units.GetSettingPtr = &Settings;
  units.FormatujDouble = [](char16_t* buffer, double, int32_t) { win::formatToBuffer(buffer, 260, u"<%d>", ++asked); };
  char16_t first[300], second[300];
  ExpandLengthCodes(units, first, u"&R5", 0.25);
  ExpandLengthCodes(units, second, u"&R5", 0.25);
  g_settings = nullptr;
  EXPECT_EQ(std::u16string(first), u"<1>");
  EXPECT_EQ(std::u16string(second), u"<2>");
}

TEST(MaskCodes, DecimalsAndTrailingZeros) {
  char16_t out[kDecimalTextChars];
  const double value = 2.625;
  FormatDecimalTrimmed(out, &value, 9);  // at most five
  EXPECT_EQ(std::u16string(out), u"2.625");
  FormatDecimalTrimmed(out, &value, -3);  // at least none
  EXPECT_EQ(std::u16string(out), u"3");
  const double huge = 1e300;
  FormatDecimalTrimmed(out, &huge, 5);
  EXPECT_EQ(std::u16string(out).size(), 301u);

  struct Case {
    const char16_t *text, *trimmed;
  } cases[] = {
      {u"12.500", u"12.5"}, {u"3.000", u"3"}, {u"2,50", u"2,5"}, {u"1200", u"1200"}, {u"0.000", u"0"},
      {u"10,", u"10"},      {u"", u""},       {u"-0.10", u"-0.1"},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::u16string text = cases[i].text;
    TrimTrailingZerosAnySeparator(text.data());
    EXPECT_EQ(std::u16string(text.c_str()), cases[i].trimmed) << "case " << i;
  }
  TrimTrailingZerosAnySeparator(nullptr);
}

// The trimmed number is the text of the "%.Nf" format, trimmed, at every count of decimals: halves that
// round either way, signed zeros, the largest values, infinities and NaNs.
TEST(MaskCodes, DecimalsAsTheFormatWritesThem) {
  std::vector<double> values = {0.0,   -0.0,   0.5,    1.5,    2.5,     -0.5,     0.125,   2.675, 99.995, -0.001,
                                1e22,  1e300,  -1.7e308, 5e-324, 1234.5, 0.000049, 0.00005,
                                std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN()};
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> spread(-5000.0, 5000.0);
  for (int i = 0; i < 2000; ++i) values.push_back(i % 2 ? std::round(spread(random) * 1e4) / 1e4 : spread(random));
  const char16_t* const formats[] = {u"%.0f", u"%.1f", u"%.2f", u"%.3f", u"%.4f", u"%.5f"};
  for (int decimals = 0; decimals <= 5; ++decimals)
    for (double value : values) {
      char16_t expected[kDecimalTextChars], out[kDecimalTextChars];
      win::formatToBuffer(expected, kDecimalTextChars, formats[decimals], value);
      TrimTrailingZerosAnySeparator(expected);
      FormatDecimalTrimmed(out, &value, decimals);
      ASSERT_EQ(std::u16string(out), std::u16string(expected)) << decimals << " " << value;
    }
}

TEST(MaskCodes, ReplaceMaskCode) {
  struct Case {
    const char16_t *mask, *replacement;
    int size;
    const char16_t* out;
  } cases[] = {
      {u"Pos &N", u"12", 200, u"Pos 12"},
      {u"&N&N", u"7", 200, u"77"},
      {u"A&NB", u"0123456789", 8, u"AB"},  // does not fit: the code goes, the rest is copied
      {u"A&NB", u"01234", 8, u"A01234B"},
      {u"ABCDEFGH", u"", 5, u"ABCD"},      // the output ends at size - 1
      {u"A&", u"x", 10, u"A&"},
  };
  for (const Case& c : cases) {
    char16_t out[200];
    ReplaceMaskCode(c.mask, u"&N", c.replacement, out, c.size);
    EXPECT_EQ(std::u16string(out), c.out) << win::utf16ToUtf8(c.mask) << " " << c.size;
  }
}

TEST(MaskCodes, FreeSegmentLabels) {
  struct Case {
    int index, style;
    const char16_t* label;
  } cases[] = {
      {0, 0, u"x1"},  {1, 0, u"x2"},  {25, 1, u"X26"}, {27, 1, u"X28"}, {0, 2, u"a"},  {1, 2, u"b"},
      {25, 2, u"z"},  {26, 2, u"ab"}, {27, 2, u"bb"},  {52, 2, u"ac"},  {27, 3, u"BB"}, {2147483647, 0, u"x2147483648"},
  };
  for (const Case& c : cases) {
    std::unique_ptr<char16_t[]> label = MakeFreeSegmentLabel(c.index, c.style);
    ASSERT_NE(label, nullptr) << c.index << " " << c.style;
    EXPECT_EQ(std::u16string(label.get()), c.label) << c.index << " " << c.style;
  }
  EXPECT_EQ(MakeFreeSegmentLabel(0, 4), nullptr);
  EXPECT_EQ(MakeFreeSegmentLabel(-1, 2), nullptr);
  EXPECT_LE(std::u16string(MakeFreeSegmentLabel(2147483647, 2).get()).size(), 19u);
}
