// Text styles and text extents from the fixed font table, and the extents calculator.
#include <gtest/gtest.h>

#include <cmath>

#include "Ge/GeExtents3d.h"
#include "Ge/GeLineSeg3d.h"
#include "GiFastExtCalc.h"
#include "GiWorldDraw.h"
#include "RxObjectImpl.h"

namespace {

// Sets only the three properties that the tests here vary; everything else keeps the defaults of a
// new style.
OdGiTextStyle styleOf(double size, double xScale = 1.0, double oblique = 0.0) {
  OdGiTextStyle style;
  style.setTextSize(size);
  style.setXScale(xScale);
  style.setObliquingAngle(oblique);
  return style;
}

TEST(GiTextExtents, FixedTableGivesTheBoxOfEachText) {
  // A length of -1 measures up to the end of the string. lastX is where the pen stops, which
  // differs from maxX when the text ends in blanks that leave no ink.
  struct Case {
    const char16_t* text;
    int length;
    OdUInt32 flags;
    double size, xScale;
    double minY, maxX, maxY, lastX;
  };
  // The rows follow from widths at size 1: 0.3 for i and l, 1.0 for m and w, 0.6 for a digit, 0.5
  // for a blank and 0.7 for the other characters used. So "a b " puts ink up to 0.7 + 0.5 + 0.7 =
  // 1.9 and the pen at 2.4. Widths scale with size and width factor, heights with size alone.
  const Case cases[] = {
      {u"il", -1, 0, 1.0, 1.0, 0.0, 0.6, 1.0, 0.6},           // narrow
      {u"mw", -1, 0, 2.0, 1.0, 0.0, 4.0, 2.0, 4.0},           // wide
      {u"0123456789", -1, 0, 1.0, 1.0, 0.0, 6.0, 1.0, 6.0},   // digits of one width
      {u"Ag", -1, 0, 1.0, 1.0, -0.3, 1.4, 1.0, 1.4},          // default width, a descender
      {u"a b ", -1, 0, 1.0, 1.0, 0.0, 1.9, 1.0, 2.4},         // a trailing blank does not widen the box
      {u"a b ", -1, kOdGiIncludePenups, 1.0, 1.0, 0.0, 2.4, 1.0, 2.4},
      {u" a", -1, 0, 1.0, 1.0, 0.0, 1.2, 1.0, 1.2},           // a leading blank does
      {u"  ", -1, 0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0},           // blanks only: no ink
      {u"", -1, 0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0},
      {u"mmm", 2, 0, 1.0, 1.0, 0.0, 2.0, 1.0, 2.0},           // length counts
      {u"mm", -1, 0, 1.0, 0.5, 0.0, 1.0, 1.0, 1.0},           // width factor
      {u"mm", -1, 0, 0.0, 1.0, 0.0, 2.0, 1.0, 2.0},           // size 0 measures as 1
      {u"%%c", -1, 0, 1.0, 1.0, 0.0, 0.7, 1.0, 0.7},          // diameter sign
      {u"%%c", -1, kOdGiRawText, 1.0, 1.0, 0.0, 2.1, 1.0, 2.1},
      {u"%%%", -1, 0, 1.0, 1.0, 0.0, 0.7, 1.0, 0.7},
      {u"%%u12%%u", -1, 0, 1.0, 1.0, 0.0, 1.2, 1.0, 1.2},     // underline switches draw nothing
      {u"%%065", -1, 0, 1.0, 1.0, 0.0, 0.7, 1.0, 0.7},        // a character by its code
      {u"%%dx", -1, 0, 2.0, 1.0, 0.0, 2.8, 2.0, 2.8},
  };
  for (const Case& c : cases) {
    // The loop variable is a reference into the array, so this difference is the row's index.
    SCOPED_TRACE(&c - cases);
    OdGePoint3d lo, hi, last;
    odgiTextExtents(styleOf(c.size, c.xScale), c.text, c.length, c.flags, lo, hi, &last);
    EXPECT_NEAR(lo.x, 0.0, 1e-12);
    EXPECT_NEAR(lo.y, c.minY, 1e-12);
    EXPECT_NEAR(hi.x, c.maxX, 1e-12);
    EXPECT_NEAR(hi.y, c.maxY, 1e-12);
    EXPECT_NEAR(last.x, c.lastX, 1e-12);
    EXPECT_EQ(lo.z, 0.0);
    EXPECT_EQ(last.y, 0.0);
  }
}

TEST(GiTextExtents, ObliquingSlantsTheBox) {
  // The tangent of this angle is 0.5, so a point at height h moves sideways by h / 2.
  const double angle = std::atan(0.5);
  OdGePoint3d lo, hi;
  odgiTextExtents(styleOf(1.0, 1.0, angle), u"m", -1, 0, lo, hi);
  EXPECT_NEAR(lo.x, 0.0, 1e-12);
  EXPECT_NEAR(hi.x, 1.5, 1e-12);
  // At size 2 the g is 1.4 wide, its top at 2 moves right by 1.0 and its descender at -0.6 moves
  // left by 0.3. The box therefore starts left of the insertion point.
  odgiTextExtents(styleOf(2.0, 1.0, angle), u"g", -1, 0, lo, hi);
  EXPECT_NEAR(lo.x, -0.3, 1e-12);
  EXPECT_NEAR(lo.y, -0.6, 1e-12);
  EXPECT_NEAR(hi.x, 1.4 + 1.0, 1e-12);
  // With a negative angle the top leans left by 0.5 while the foot still reaches 1.0, so the box
  // grows on the left side only.
  odgiTextExtents(styleOf(1.0, 1.0, -angle), u"m", -1, 0, lo, hi);
  EXPECT_NEAR(lo.x, -0.5, 1e-12);
  EXPECT_NEAR(hi.x, 1.0, 1e-12);
}

TEST(GiTextExtents, CharacterWidthsAddUpToTheText) {
  // Measuring one character at a time gives the width of the whole (what callers rely on).
  const OdGiTextStyle style = styleOf(3.0, 0.8);
  const char16_t* text = u"Bar 12 %%c16 mm";
  OdGePoint3d lo, hi;
  // Pen movements have to be included here and in the loop. A blank measured alone has no ink and
  // would add nothing to the sum, although it takes up width inside the whole text.
  odgiTextExtents(style, text, -1, kOdGiIncludePenups, lo, hi);
  double sum = 0.0;
  for (int i = 0; text[i];) {
    // A control code has to be measured as one piece of three characters, since split up it would
    // count as separate signs. Looking one character ahead stays within the string, as the current
    // one is not the terminator.
    const int n = (text[i] == u'%' && text[i + 1] == u'%') ? 3 : 1;
    OdGePoint3d a, b;
    odgiTextExtents(style, text + i, n, kOdGiIncludePenups, a, b);
    sum += b.x - a.x;
    i += n;
  }
  EXPECT_NEAR(sum, hi.x - lo.x, 1e-9);
}

TEST(GiTextStyle, SetFillsEveryPropertyInOrder) {
  OdGiTextStyle style;
  EXPECT_EQ(style.textSize(), 0.0);
  EXPECT_EQ(style.xScale(), 1.0);
  EXPECT_EQ(style.trackingPercent(), 1.0);
  // The numbers all differ and the flags alternate, so two neighbouring arguments stored the wrong
  // way round would show up below.
  style.set(OdString(u"txt.shx"), OdString(u"big.shx"), 2.5, 0.7, 0.2, 1.1, true, false, true, false, true);
  EXPECT_EQ(style.fileName(), OdString(u"txt.shx"));
  EXPECT_EQ(style.bigFontFileName(), OdString(u"big.shx"));
  EXPECT_EQ(style.textSize(), 2.5);
  EXPECT_EQ(style.xScale(), 0.7);
  EXPECT_EQ(style.obliquingAngle(), 0.2);
  EXPECT_EQ(style.trackingPercent(), 1.1);
  EXPECT_TRUE(style.isBackward());
  EXPECT_FALSE(style.isUpsideDown());
  EXPECT_TRUE(style.isVertical());
  EXPECT_FALSE(style.isOverlined());
  EXPECT_TRUE(style.isUnderlined());

  style.setFont(OdString(u"Arial"), true, false, 238, 34);
  OdString face;
  // Each variable starts with a value other than the expected one, so the checks hold only if
  // font() writes all of them.
  bool bold = false, italic = true;
  int charset = 0, pitch = 0;
  style.font(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 238);
  EXPECT_EQ(pitch, 34);

  OdGiTextStyle copy = style;  // a value: the copy does not follow the original
  style.setTextSize(9.0);
  EXPECT_EQ(copy.textSize(), 2.5);
  // Loading from a null record leaves the style as it was. The file name also shows that
  // setFont(), called before the copy was made, did not clear it.
  copy.loadStyleRec(nullptr);
  EXPECT_EQ(copy.fileName(), OdString(u"txt.shx"));
}

// ---- the extents calculator

struct LineSquare : public OdGiPolyline {
  void addRef() override {}
  void release() override {}
  unsigned int numVerts() const override { return 3; }
  bool isClosed() const override { return false; }
  OdGeVector3d normal() const override { return OdGeVector3d::kZAxis; }
  double thickness() const override { return 0.0; }
  double elevation() const override { return 0.0; }
  double getConstantWidth() const override { return 0.0; }
  bool hasWidth() const override { return false; }
  bool isOnlyLines() const override { return true; }
  // Gives the open path (0, 0), (5, 0), (0, 6): x differs from zero only at index 1 and y only at
  // index 2.
  void getPointAt(unsigned int i, OdGePoint2d& p) const override { p.set(i == 1 ? 5.0 : 0.0, i == 2 ? 6.0 : 0.0); }
  double getBulgeAt(unsigned int) const override { return 0.0; }
  void getWidthsAt(unsigned int, double& s, double& e) const override { s = e = 0.0; }
  SegType segType(unsigned int) const override { return kLine; }
  void getLineSegAt(unsigned int i, OdGeLineSeg3d& line) const override {
    OdGePoint2d a, b;
    getPointAt(i, a);
    getPointAt(i + 1, b);
    line.set(OdGePoint3d(a.x, a.y, 0), OdGePoint3d(b.x, b.y, 0));
  }
  void getArcSegAt(unsigned int, OdGeCircArc3d&) const override {}
};

void expectBox(const OdGiFastExtCalc& calc, const OdGePoint3d& lo, const OdGePoint3d& hi) {
  OdGeExtents3d ext;
  calc.getExtents(ext);
  // An empty box has no meaningful corners, so the comparison stops here. A failed ASSERT leaves
  // only this helper, and the calling test goes on.
  ASSERT_TRUE(ext.isValidExtents());
  EXPECT_TRUE(ext.minPoint().isEqualTo(lo)) << ext.minPoint().x << " " << ext.minPoint().y << " " << ext.minPoint().z;
  EXPECT_TRUE(ext.maxPoint().isEqualTo(hi)) << ext.maxPoint().x << " " << ext.maxPoint().y << " " << ext.maxPoint().z;
}

TEST(GiFastExtCalc, TextIsBoundedByItsMeasuredBoxAlongItsDirection) {
  OdStaticRxObject<OdGiFastExtCalc> calc;
  const OdGiTextStyle style = styleOf(2.0);
  // At size 2, "mg" is (1.0 + 0.7) x 2 = 3.4 wide and its descender reaches 0.6 below the line,
  // which gives x from 10 to 13.4 and y from 4.4 to 7.
  calc.text(OdGePoint3d(10, 5, 0), OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, u"mg", -1, false, &style);
  expectBox(calc, OdGePoint3d(10, 4.4, 0), OdGePoint3d(13.4, 7, 0));

  // The box grows with each call, so it has to be emptied before the next case or the earlier text
  // would still count.
  calc.resetExtents();
  // Along Y the text runs 4 upwards, and its height of 2 points to the left, towards negative X.
  calc.text(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kYAxis, u"mm", -1, false, &style);
  expectBox(calc, OdGePoint3d(-2, 0, 0), OdGePoint3d(0, 4, 0));

  calc.resetExtents();
  calc.text(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.5, 0.0, OdString(u"mm"));
  expectBox(calc, OdGePoint3d(0, 0, 0), OdGePoint3d(2, 2, 0));
}

TEST(GiFastExtCalc, CurvesAreBoundedExactly) {
  OdStaticRxObject<OdGiFastExtCalc> calc;
  OdGeExtents3d ext;
  calc.getExtents(ext);
  EXPECT_FALSE(ext.isValidExtents());

  calc.circle(OdGePoint3d(1, 2, 0), 3.0, OdGeVector3d::kZAxis);
  expectBox(calc, OdGePoint3d(-2, -1, 0), OdGePoint3d(4, 5, 0));

  calc.resetExtents();
  // With its normal along X the circle lies in a YZ plane, so the box has no width in x.
  calc.circle(OdGePoint3d(1, 2, 3), 1.0, OdGeVector3d::kXAxis);
  expectBox(calc, OdGePoint3d(1, 1, 2), OdGePoint3d(1, 3, 4));

  calc.resetExtents();  // a quarter from 45 degrees passes the top of the circle
  // The arc runs from 45 to 135 degrees. Its ends alone would give a top of about 1.414, but the
  // box has to reach 2. The start vector is not of unit length, so only its direction may count.
  calc.circularArc(OdGePoint3d::kOrigin, 2.0, OdGeVector3d::kZAxis, OdGeVector3d(1, 1, 0), OdaPI2);
  const double r = std::sqrt(2.0);
  expectBox(calc, OdGePoint3d(-r, r, 0), OdGePoint3d(r, 2, 0));

  calc.resetExtents();
  calc.pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 7)));
  LineSquare pl;
  calc.pline(pl);
  // Popping the transform keeps what was already added at z = 7. The line drawn afterwards lies at
  // z = 0, so the box spans both heights.
  calc.popModelTransform();
  const OdGePoint3d pts[2] = {{-1, 0, 0}, {0, 0, 0}};
  calc.polyline(2, pts);
  expectBox(calc, OdGePoint3d(-1, 0, 0), OdGePoint3d(5, 6, 7));
}

TEST(GiFastExtCalc, NestedDrawablesAddTheirExtents) {
  struct Dot : public OdGiDrawable {
    void addRef() override {}
    void release() override {}
    bool subWorldDraw(OdGiWorldDraw* wd) const override {
      // Checked from inside the nested drawable, since this is where a drawable learns that it is
      // being measured and not displayed.
      EXPECT_EQ(wd->regenType(), kOdGiForExtents);
      wd->geometry().circle(OdGePoint3d(0, 0, 0), 1.0, OdGeVector3d::kZAxis);
      return true;
    }
    void subViewportDraw(OdGiViewportDraw*) const override {}
  } dot;
  OdStaticRxObject<OdGiFastExtCalc> calc;
  // The push is made on the calculator itself and has to reach the nested drawable: its unit
  // circle at the origin ends up around x = 10, from 9 to 11.
  calc.pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)));
  calc.draw(&dot);
  calc.popModelTransform();
  expectBox(calc, OdGePoint3d(9, -1, 0), OdGePoint3d(11, 1, 0));
}

}  // namespace
