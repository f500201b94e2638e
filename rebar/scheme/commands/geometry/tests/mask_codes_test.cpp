// Number texts without their trailing zeros, with either decimal separator.
#include <gtest/gtest.h>

#include <string>

#include "MaskCodes.h"

TEST(MaskCodes, TrimTrailingZerosAnySeparator) {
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
