// The row jig in its four modes, driven by scripted samples, keywords, Enter and Esc.
#include <cmath>

#include "BarGeometry.h"
#include "YlShArc.h"
#include "jig_fixture.h"

namespace {

TEST(RowJig, KeywordsEnterAndEscapeByMode) {
  UseTexts();
  struct Case {
    bool flag;
    int mode;
    const char16_t* script;
    int result;
  } cases[] = {
      {true, 2, u"Exit\n", -5011},   // the seventh keyword only with the flag
      {false, 2, u"Exit\n", -5001},  // without it the word is no keyword
      {false, 2, u"Undo\n", -5010},
      {false, 2, u"Centre\n", -5005},
      {false, 2, u"\n", 5000},
      {false, 2, u"^C\n", 5000},
      {false, 2, u"drag 3,3\n4,2\n", 5100},
      {false, 1, u"^C\n", -5001},
      {false, 3, u"^C\n", -5001},
      {false, 0, u"^C\n", -5001},
  };
  for (const Case& c : cases) {
    TZBarRowJig jig(c.flag);
    OdGePoint3d start(0, 0, 0), second(5, 0, 0), centre(-5, 0, 0), before(-1, 0, 0), end(-9, -9, 0);
    double radius = 5;
    Script(c.script);
    EXPECT_EQ(jig.dragArc(&start, &end, &second, &centre, nullptr, nullptr, &radius, c.mode, nullptr, &before),
              c.result)
        << c.mode << " " << std::string(c.script, c.script + 3);
    // A cancelled drag writes no output; mode 2 writes them on every ending.
    if (c.result == -5001 && c.mode != 2) EXPECT_TRUE(Near(end, OdGePoint3d(-9, -9, 0)));
    else EXPECT_FALSE(Near(end, OdGePoint3d(-9, -9, 0)));
  }
  TZBarRowJig six(false), seven(true);
  EXPECT_EQ(six.keywords(), OdString(u"Centre Close Line Radius Second Undo"));
  EXPECT_EQ(seven.keywords(), OdString(u"Centre Close Line Radius Second Undo Exit"));
}

TEST(RowJig, ArcsOfTheModes) {
  UseTexts();
  struct Case {
    int mode;
    const char16_t* script;
    OdGePoint3d end, mid, centre;
  } cases[] = {
      // About (-5,0) from (0,0) to 90 degrees.
      {0, u"drag 45\n90\n", {-5, 5, 0}, {-5 + 5 * std::cos(M_PI / 4), 5 * std::sin(M_PI / 4), 0}, {-5, 0, 0}},
      // Through (0,0), (5,0) and (5,5): (5,0) is the middle of that arc.
      {1, u"drag 7,7\n5,5\n", {5, 5, 0}, {5, 0, 0}, {2.5, 2.5, 0}},
      // Tangent to the direction (-1,0) -> (0,0), to (0,10): the half circle about (0,5) through (5,5).
      {2, u"0,10\n", {0, 10, 0}, {5, 5, 0}, {0, 5, 0}},
      // Radius 5, counter-clockwise from (0,0) to (10,0): below the chord.
      {3, u"drag 8,0\n10,0\n", {10, 0, 0}, {5, -5, 0}, {5, 0, 0}},
  };
  for (const Case& c : cases) {
    TZBarRowJig jig(false);
    OdGePoint3d start(0, 0, 0), second(5, 0, 0), centre(-5, 0, 0), before(-1, 0, 0), end;
    double radius = 5;
    Script(c.script);
    ASSERT_EQ(jig.dragArc(&start, &end, &second, &centre, nullptr, nullptr, &radius, c.mode, nullptr, &before), 5100)
        << c.mode;
    EXPECT_TRUE(Near(start, OdGePoint3d(), 1e-9)) << c.mode;
    EXPECT_TRUE(Near(end, c.end, 1e-9)) << c.mode;
    EXPECT_TRUE(Near(second, c.mid, 1e-9)) << c.mode;
    EXPECT_TRUE(Near(centre, c.centre, 1e-9)) << c.mode;
  }
}

TEST(RowJig, FirstPreviewsAndMissingArguments) {
  UseTexts();
  // Mode 1 starts with the half circle over S and 2M - S; mode 0 with a zero-length arc.
  TZBarRowJig jig(false);
  OdGePoint3d start(0, 0, 0), second(5, 0, 0), centre(0, 5, 0);
  Script(u"^C\n");
  jig.dragArc(&start, nullptr, &second, nullptr, nullptr, nullptr, nullptr, 1, nullptr, nullptr);
  const YlShArc* arc = YlShArc::cast(jig.entity()).get();
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(Near(arc->center(), OdGePoint3d(5, 0, 0)));
  EXPECT_DOUBLE_EQ(arc->radius(), 5.0);
  EXPECT_TRUE(Near(arc->endPoint(), OdGePoint3d(10, 0, 0), 1e-9));
  start.set(0, 0, 0);
  Script(u"^C\n");
  jig.dragArc(&start, nullptr, nullptr, &centre, nullptr, nullptr, nullptr, 0, nullptr, nullptr);
  EXPECT_TRUE(Near(arc->startPoint(), arc->endPoint(), 1e-9));

  // A missing argument: the trace, -5001, no drag; the given points are flattened into world coordinates.
  ClearDebugTrace();
  OdGePoint3d raised(1, 2, 7);
  Script(u"4,4\n");
  EXPECT_EQ(jig.dragArc(&raised, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 3, nullptr, nullptr), -5001);
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Invalid parameter");
  EXPECT_TRUE(Near(raised, OdGePoint3d(1, 2, 0)));
}

}  // namespace
