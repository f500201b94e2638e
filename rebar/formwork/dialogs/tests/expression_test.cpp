// The expression evaluator, its normalisation, the reference substitution and the text and point
// utilities of the formwork dialog library.
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "FormworkExpression.h"
#include "win/text.h"

using namespace FormworkDialogs;

namespace {

// One evaluation's outcome, its text already in UTF-8 so that the tests compare it with plain
// literals and gtest prints it readably.
struct Evaluated {
  int32_t code;
  double value;
  std::string text;
};

// Works on copies of both strings, so the shared definitions of the cases stay as they are
// whatever the evaluator does with its arguments.
Evaluated evaluate(const std::u16string& definitions, const std::u16string& expression, int32_t depth = 10) {
  std::u16string d = definitions, e = expression, text;
  // No case expects -99, so a call that reports success without setting the value fails the
  // comparison.
  double value = -99;
  const int32_t code = EvaluateExpression(d, e, text, value, depth);
  return {code, value, win::utf16ToUtf8(text)};
}

}  // namespace

TEST(FormworkExpression, Cases) {
  // a is 2 and b is 2*3 = 6, which gives b+1 = 7 and 1-2*-b = 13 below.
  const std::u16string ab = u"a=2;b=a*3;";
  struct Case {
    std::u16string definitions, expression;
    int32_t code;
    // Compared only where the expected code is 0; in the failing rows the 0 just fills the place.
    double value;
    const char* text;  // null: not looked at
  };
  // Operators of one rank run left to right: 8/-2*2 is -4*2 = -8. The R suffix takes 30 as
  // degrees, D turns the radians of asin(0.5) into 30 degrees. The row of functions adds 4+2+2+1,
  // so log is to base ten, and pi(7)-pi(0) cancels because pi ignores its argument. For an unknown
  // name (code 8) the text carries that name.
  const Case cases[] = {
      {u"", u"", 0, 0, "0.00"},
      {u"", u"1+2;", 0, 3, "3.00"},
      {u"", u"1+2", 0, 1, "1.00"},  // the last operand waits for ";"
      {u"", u" 1 +\r\n 2 ;", 0, 3, "3.00"},
      {u"", u"2+3*4;", 0, 14, nullptr},
      {u"", u"2*3+4*5;", 0, 26, nullptr},
      {u"", u"(2+3)*4;", 0, 20, nullptr},
      {u"", u"2+12/4*3;", 0, 11, nullptr},
      {u"", u"10/0;", 2, 0, nullptr},
      {u"", u"sqrt(-1);", 3, 0, nullptr},
      {u"", u"ln(0);", 3, 0, nullptr},
      {u"", u"asin(2);", 3, 0, nullptr},
      {u"", u"foo(1);", 9, 0, nullptr},
      {u"", u"sin(30R);", 0, 0.5, "0.50"},
      {u"", u"asin(0.5)D;", 0, 30, "30.00"},
      {u"", u"sqrt(16)+abs(-2)+log(100)+exp(0)+pi(7)-pi(0);", 0, 9, "9.00"},
      {ab, u"b+1;", 0, 7, "7.00"},
      {ab, u"c+1;", 8, 0, "c"},
      {u"a=a+1;", u"a;", 1, 0, nullptr},
      {u"a=2", u"a;", 5, 0, nullptr},
      {u"", u"2)", 4, 0, nullptr},
      {u"", u"(2", 4, 0, nullptr},
      {u"a=(1;", u"1;", 4, 0, nullptr},
      {u"", u"-3+1;", 0, -2, nullptr},
      // A sign after another operation is its operand's.
      {u"", u"2*-3;", 0, -6, "-6.00"},
      {u"", u"6/-2;", 0, -3, nullptr},
      {u"", u"2--3;", 0, 5, nullptr},
      {u"", u"1+2*-3*4;", 0, -23, nullptr},
      {u"", u"8/-2*2;", 0, -8, nullptr},
      {u"", u"2*-(1+2);", 0, -6, nullptr},
      {ab, u"1-2*-b;", 0, 13, nullptr},
      {u"", std::u16string(65, u'1') + u";", 6, 0, nullptr},
      {u"", u"x" + std::u16string(64, u'1') + u";", 7, 0, nullptr},
      {u"", std::u16string(65, u'x') + u";", 6, 0, nullptr},
      {std::u16string(65, u'k') + u"=1;", u"a;", 7, 0, nullptr},
  };
  for (const Case& c : cases) {
    const Evaluated e = evaluate(c.definitions, c.expression);
    const std::string shown = win::utf16ToUtf8(c.expression);
    EXPECT_EQ(e.code, c.code) << shown;
    if (c.code == 0) {
      EXPECT_NEAR(e.value, c.value, 1e-9) << shown;
    }
    // Checked whatever the code is, because the row with code 8 expects the missing name "c" here.
    if (c.text) {
      EXPECT_EQ(e.text, c.text) << shown;
    }
  }
  // A negative depth gives code 1 even for a plain number, the same code as the self-referring
  // a=a+1 above.
  EXPECT_EQ(evaluate(u"", u"1;", -1).code, 1);
}

TEST(FormworkExpression, NumbersUseThePointWhateverTheLocale) {
  // A null locale only asks for the current one. The answer is copied at once, since a later
  // setlocale call may overwrite the string it points to.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string kept = previous ? previous : "C";
  // A locale with a decimal comma, where the system has one.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8");
  const Evaluated e = evaluate(u"", u"1.5*3;");
  // Put back before the checks, so that neither they nor later tests run with a decimal comma.
  std::setlocale(LC_NUMERIC, kept.c_str());
  EXPECT_DOUBLE_EQ(e.value, 4.5) << (comma ? "decimal comma" : "no comma locale here");
  EXPECT_EQ(e.text, "4.50");
}

TEST(FormworkExpression, NormalisationBindsProductsFirst) {
  // Only a product after a sum or difference gets brackets; one that leads, such as a*b, needs
  // none. The product ends at ";" or at a closing bracket. Spaces go, but a tab stays.
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"a+b*c;", u"a+(b*c);"},
      {u"a*b+c*d;", u"a*b+(c*d);"},
      {u"a - b / c ;", u"a-(b/c);"},
      {u"a+b*c", u"a+b*c"},  // no end of the product: left as it is
      {u"1+2*-3;", u"1+(2*-3);"},
      {u"(a+b*c)*d;", u"(a+(b*c))*d;"},
      {u"a\t+b;", u"a\t+b;"},
  };
  for (const auto& c : cases) {
    std::u16string text = c.in;
    EXPECT_EQ(NormalizeExpression(text), 0) << win::utf16ToUtf8(c.in);
    EXPECT_EQ(text, c.out) << win::utf16ToUtf8(c.in);
  }
  // The second text has one bracket of each kind, so counting them would not find the error: their
  // order matters too.
  std::u16string open = u"(a", close = u"a)(";
  EXPECT_EQ(NormalizeExpression(open), 4);
  EXPECT_EQ(NormalizeExpression(close), 4);
}

TEST(FormworkExpression, SubstitutionAndLookUp) {
  // n is written 3.0 but comes out as "3": numbers are rounded to whole ones, while text such as
  // wall is passed on unchanged.
  const std::u16string definitions = u"n=3.0;w=wall;r=2.5;";
  // The semicolons after a reference vanish with it, all three after #w. A quoted slash loses its
  // quotes, and a reference may also end with the template.
  const struct {
    std::u16string templ;
    std::u16string out;
  } cases[] = {
      {u"#n; bars", u"3 bars"},
      {u"#w;;; #r;'/'#x;.", u"wall 2/."},  // 2.5 rounds to even; an unknown name adds nothing
      {u"a/b", u"a/b"},
      {u"#n", u"3"},
  };
  for (const auto& c : cases) {
    // The old content must be gone afterwards: the output is replaced, not appended to.
    std::u16string out = u"old";
    EXPECT_EQ(SubstituteReferences(definitions, c.templ, out), 0);
    EXPECT_EQ(out, c.out) << win::utf16ToUtf8(c.templ);
  }
  std::u16string value;
  LookUpDefinition(definitions, u"w", value);
  EXPECT_EQ(value, u"wall");
  // "wall" is a value and not a name, so nothing is found, and the result of the look-up before is
  // emptied.
  LookUpDefinition(definitions, u"wall", value);
  EXPECT_EQ(value, u"");
}

TEST(FormworkExpression, SubstitutionStaysWithinItsBounds) {
  // Keys beyond 31 and values beyond 255 characters are cut; the output stops at 2047 characters.
  const std::u16string longKey(40, u'k'), longValue(300, u'v');
  const std::u16string definitions = longKey.substr(0, 31) + u"=" + longValue + u";";
  std::u16string out;
  // The reference has 40 letters and the definition 31; they meet only because the reference's key
  // is cut to 31.
  SubstituteReferences(definitions, u"#" + longKey + u";", out);
  EXPECT_EQ(out, longValue.substr(0, 255));
  std::u16string many;
  // Twenty values of 255 characters would make 5100, well past the output's limit.
  for (int i = 0; i < 20; ++i) many += u"#" + longKey + u";";
  SubstituteReferences(definitions, many, out);
  EXPECT_EQ(out.size(), kSubstitutedLength);
  // Plain text without a reference is held to the same limit.
  SubstituteReferences(u"", std::u16string(5000, u'x'), out);
  EXPECT_EQ(out.size(), kSubstitutedLength);
}

TEST(FormworkExpression, TextUtilities) {
  std::vector<std::u16string> items;
  // A quoted slash does not split and keeps its quotes here. Two slashes in a row give an empty
  // item, but a slash at the end adds none.
  EXPECT_TRUE(SplitSlashItems(u"a/'/'b//c/", items));
  EXPECT_EQ(items, (std::vector<std::u16string>{u"a", u"'/'b", u"", u"c"}));
  items.clear();
  EXPECT_FALSE(SplitSlashItems(u"", items));
  // Text before the first "#" is dropped, and a slash ends a name.
  EXPECT_TRUE(SplitHashNames(u"x#one/#two", items));
  EXPECT_EQ(items, (std::vector<std::u16string>{u"one", u"two"}));

  const std::u16string text = u"first\r\nsecond\n\rthird";
  size_t position = 0;
  std::u16string line;
  // This reader takes the carriage return and the line feed as two ends, so the second call finds
  // an empty line between them.
  EXPECT_TRUE(ReadTextLineEnd(text, position, line, 100));
  EXPECT_EQ(line, u"first");
  EXPECT_FALSE(ReadTextLineEnd(text, position, line, 100));
  EXPECT_EQ(line, u"") << "exactly one end skipped";
  // The limit counts a terminator: 4 leaves room for three characters. FileNameOfPath below counts
  // the same way, 5 giving "name".
  EXPECT_FALSE(ReadTextLineEnd(text, position, line, 4));
  EXPECT_EQ(line, u"sec");
  position = 0;
  // Unlike the reader above, this one takes "\r\n" as a single end, so the second call already
  // returns "second".
  ReadTextLine(text, position, line, 100);
  ReadTextLine(text, position, line, 100);
  EXPECT_EQ(line, u"second");
  ReadTextLine(text, position, line, 100);
  EXPECT_EQ(line, u"") << "a line feed then a carriage return: one line each";
  ReadTextLine(text, position, line, 100);
  EXPECT_EQ(line, u"third");
  EXPECT_EQ(position, text.size());

  EXPECT_EQ(FileNameOfPath(u"C:\\dir/sub\\name.txt", 100), u"name.txt");
  EXPECT_EQ(FileNameOfPath(u"name.txt", 5), u"name");
}

TEST(FormworkExpression, PointsAndScaledComparison) {
  // Scaled by 100 the values are 100 and 100.4, less than one unit apart and so equal; 1.02
  // becomes 102 and differs.
  EXPECT_EQ(CompareScaled(1.0, 1.004, 100), 0);
  EXPECT_EQ(CompareScaled(1.0, 1.02, 100), -1);
  EXPECT_EQ(CompareScaled(1.02, 1.0, 100), 1);
  EXPECT_TRUE(PointsEqualScaled({1, 2, 3}, {1.001, 2, 3}, 100));
  EXPECT_FALSE(PointsEqualScaled({1, 2, 3}, {1, 2, 3.5}, 100));
  const OdGePoint3d p(0, 0, 0), q(10, 5, 0);
  // The answer is 1 at the first end, 2 at the second, 0 between them and -1 elsewhere. Height is
  // ignored: (4, 2, 7) lies on the segment. (12, 6) is on the line but past its end. Where both
  // ends coincide, the first one wins.
  const struct {
    OdGePoint3d p, q, r;
    int32_t answer;
  } cases[] = {
      {p, q, p, 1},           {p, q, q, 2},           {p, q, {4, 2, 7}, 0},  {p, q, {4, 2.1, 0}, -1},
      {p, q, {12, 6, 0}, -1}, {p, p, p, 1},           {p, p, q, -1},         {p, {0, 4, 0}, {0, 1, 0}, 0},
      {p, {0, 4, 0}, {1, 1, 0}, -1}, {p, {4, 0, 0}, {5, 0, 0}, -1}, {{4, 0, 0}, p, {1, 0, 0}, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PointOnSegment(c.p, c.q, c.r), c.answer) << c.r.x << "," << c.r.y;
}
