// The mask language: scanning a mask into literal runs and codes, and the value formatting tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DescMask.h"

namespace {

// Exercises the mask scanner and the value formatter on fixed tables. The helper below walks one
// cursor through a mask, taking literal runs and codes in turn, and the first test compares the
// tokens it collects with those expected. The formatter tests hand in a text holding metres or a
// count and read the result from the same string, since formatting replaces the text in place. The
// remaining tests cover the number formatter, word trimming and the growing heap text.
struct Token {
  bool code;  // false: a literal run
  std::u16string text;
  int32_t symbol;
  int32_t unit;
};

std::vector<Token> scan(const char16_t* mask) {
  std::vector<Token> tokens;
  const char16_t* cursor = mask;
  for (;;) {
    OdString text;
    if (CopyMaskLiteral(cursor, text)) tokens.push_back({false, text.str(), -1, -1});
    Mobrel::TextSymbol code{};
    // Set anew each round to 7, which no mask in the table asks for, so a code that writes no unit
    // is seen to leave it: &T1 comes out with 7, &N with 0.
    int32_t unit = 7;
    // The only way out of the loop. An unknown code still yields a token of its "&", so it does
    // not end the scan.
    if (!ParseMaskCode(cursor, text, code, unit)) break;
    tokens.push_back({true, text.str(), static_cast<int32_t>(code), unit});
  }
  // Both calls also stand still on a character neither accepts; this tells the end of the mask
  // from such an early stop.
  EXPECT_EQ(*cursor, u'\0');
  return tokens;
}

TEST(DescMask, ScansCodesAndLiterals) {
  struct Case {
    const char16_t* mask;
    std::vector<Token> tokens;
  };
  // In the first row &P becomes the text %%c with symbol 0, while &D1 keeps its own characters and
  // carries symbol 7 and unit 1. A %%c written in the mask itself, as in the last row, is literal
  // text.
  const Case cases[] = {
      {u"&N&P&D1 &A1", {{true, u"&N", 2, 0}, {true, u"%%c", 0, 0}, {true, u"&D1", 7, 1}, {false, u" ", -1, -1},
                        {true, u"&A1", 3, 1}}},
      // A length code without its unit digit is a code-0 token of the two characters; the digit stays text.
      {u"&A5", {{true, u"&A", 0, 0}, {false, u"5", -1, -1}}},
      {u"&A x", {{true, u"&A", 0, 0}, {false, u" x", -1, -1}}},
      {u"L=&D", {{false, u"L=", -1, -1}, {true, u"&D", 0, 0}}},
      {u"&X", {{true, u"&", 0, 0}, {false, u"X", -1, -1}}},
      {u"&", {{true, u"&", 0, 0}}},
      // &T keeps the caller's unit digit (7 here).
      {u"&T1x", {{true, u"&T1", 10, 7}, {false, u"x", -1, -1}}},
      {u"&T2", {{true, u"&T2", 11, 7}}},
      {u"&T3", {{true, u"&T", 5, 7}, {false, u"3", -1, -1}}},
      {u"&i", {{true, u"&", 0, 0}, {false, u"i", -1, -1}}},
      {u"%%c&L4&F&S&B&I", {{false, u"%%c", -1, -1}, {true, u"&L4", 8, 4}, {true, u"&F", 4, 0},
                           {true, u"&S", 6, 0}, {true, u"&B", 9, 0}, {true, u"&I", 1, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<Token> got = scan(c.mask);
    // Must stop the test on a mismatch, as the loop below indexes both lists by the size of the
    // first. The number printed is the mask's length, to find the row.
    ASSERT_EQ(got.size(), c.tokens.size()) << OdString(c.mask).str().size();
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].code, c.tokens[i].code) << i;
      EXPECT_EQ(got[i].text, c.tokens[i].text) << i;
      // Literals carry -1 only as filler, so symbol and unit are compared for codes alone.
      if (!got[i].code) continue;
      EXPECT_EQ(got[i].symbol, c.tokens[i].symbol) << i;
      EXPECT_EQ(got[i].unit, c.tokens[i].unit) << i;
    }
  }
}

TEST(DescMask, ParseLeavesEverythingWhenNotOnACode) {
  const char16_t* mask = u"abc";
  const char16_t* cursor = mask;
  // The outputs start with recognisable values, so a write made before the refusal would show.
  OdString token(u"keep");
  Mobrel::TextSymbol code = Mobrel::kLength;
  int32_t unit = 3;
  EXPECT_FALSE(ParseMaskCode(cursor, token, code, unit));
  EXPECT_EQ(cursor, mask);
  EXPECT_EQ(token, OdString(u"keep"));
  EXPECT_EQ(code, Mobrel::kLength);
  EXPECT_EQ(unit, 3);
}

TEST(DescMask, FormatsValues) {
  struct Case {
    const char16_t* value;
    Mobrel::TextSymbol code;
    int32_t unit, kind, precision;
    const char16_t* shown;
  };
  // Equal ends of a range collapse to one value. Counts are rounded to whole numbers, 12.5 to 13,
  // and text that is no number gives 0, except for a steel grade, which passes through.
  const Case cases[] = {
      {u"0.012000", Mobrel::kDiameter, 1, 1, 0, u"12"},     // millimetres, precision 0
      {u"0.012000", Mobrel::kDiameter, 1, 0, 3, u"12"},     // metres, precision 3: 3 - 3 decimals
      {u"0.012000", Mobrel::kDiameter, 2, 0, 3, u"0.012"},
      {u"0.012000", Mobrel::kDiameter, 4, 1, 1, u"1.2"},
      {u"0.150000-0.200000", Mobrel::kSpacing, 1, 1, 0, u"150-200"},
      {u"0.150000-0.150000", Mobrel::kSpacing, 1, 1, 0, u"150"},
      {u"0.150000 - 0.200000", Mobrel::kSpacing, 1, 1, 0, u"150-200"},
      {u"12.000000", Mobrel::kTotalCount, 0, 1, 0, u"12"},
      {u"12.5", Mobrel::kTotalCount, 0, 1, 0, u"13"},
      {u"3.0000001", Mobrel::kElementCount, 0, 1, 0, u"3"},
      {u"abc", Mobrel::kPieceCount, 0, 1, 0, u"0"},
      {u"abc", Mobrel::kLength, 1, 1, 0, u"0"},
      {u"6.70", Mobrel::kBarsPerMetre, 0, 1, 0, u"6.7"},
      {u"5.00", Mobrel::kBarsPerMetre, 0, 1, 0, u"5"},
      {u"B500B", Mobrel::kSteelGrade, 0, 1, 0, u"B500B"},
      {u"1.5", Mobrel::kLength, 3, 3, 0, u"59.1"},          // inches: one decimal without settings
      {u"2e12", Mobrel::kLength, 1, 1, 2, u"0"},            // beyond 1e10 shows 0
  };
  for (const Case& c : cases) {
    OdString value(c.value);
    FormatMaskValue(value, c.code, c.unit, c.kind, c.precision);
    EXPECT_EQ(value.str(), std::u16string(c.shown)) << OdString(c.value).str().size() << " code " << int(c.code);
  }
}

TEST(DescMask, NumberStandsForTheTextOfLengths) {
  OdString value(u"ignored");
  // 0.25 m in unit 4 is 25; the text, no number itself, is overwritten.
  const double length = 0.25;
  FormatMaskValue(value, Mobrel::kLength, 4, 1, 0, &length);
  EXPECT_EQ(value.str(), u"25");
  OdString empty;
  // Without a number an empty text stays empty, unlike "abc", which shows 0.
  FormatMaskValue(empty, Mobrel::kLength, 4, 1, 0);
  EXPECT_TRUE(empty.isEmpty());
}

// Precisions beyond what the settings dialog offers still print: never more than 15 decimals, never a
// negative count.
TEST(DescMask, DecimalsAreClamped) {
  OdString out;
  EXPECT_DOUBLE_EQ(FormatLengthValue(0.5, 2, 1, 1000000, &out), 0.5);
  EXPECT_EQ(out.str(), u"0.5");
  FormatLengthValue(1.0 / 3.0, 2, 1, 1000000, &out);
  EXPECT_EQ(out.str().size(), 17u);  // "0." and 15 decimals
  FormatLengthValue(0.0123, 1, 1, -1000000, &out);
  EXPECT_EQ(out.str(), u"12");
  // The largest int32: adding decimals for a change of unit before clamping would overflow.
  FormatLengthValue(0.0123, 2, 1, 2147483647, &out);
  EXPECT_EQ(out.str(), u"0.0123");
  // The text output is optional; the return value is the length in the asked unit, 0.012 m giving
  // 12.
  EXPECT_DOUBLE_EQ(FormatLengthValue(0.012, 1, 1, 0), 12.0);
}

TEST(DescMask, Words) {
  OdString text(u"  12.5 mm ");
  TrimToFirstWord(text);
  EXPECT_EQ(text.str(), u"12.5");
  OdString blank(u"   ");
  TrimToFirstWord(blank);
  EXPECT_TRUE(blank.isEmpty());

  // A null pointer is a valid start: the first append allocates, a null piece adds nothing, and
  // the caller releases the block with free.
  char16_t* heap = nullptr;
  AppendText(heap, u"12");
  AppendText(heap, nullptr);
  AppendText(heap, u"%%c");
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(std::u16string(heap), u"12%%c");
  std::free(heap);
}

}  // namespace
