// A new bar's shape from the drawing: picked polylines and bars (SelectCurve, SelectBarForDef), the covers
// of curve mode 2, and the bar enclosing picked bars (SelectBars). Picks, points and distances come from
// the host's script: the picks are answered by the description plug-in, in a document of the test's own.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BarFromDrawing.h"
#include "BarInput.h"
#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "GlobalStruct.h"
#include "HostScript.h"
#include "ProcAddress.h"
#include "YlRcBarReference.h"
#include "input_env.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

struct Pt {
  double x, y, bulge;
};

std::vector<OdGePoint3d> List(const OdGePoint3dArray& a) { return std::vector<OdGePoint3d>(a.begin(), a.end()); }
std::vector<int32_t> List(const OdArray<int32_t>& a) { return std::vector<int32_t>(a.begin(), a.end()); }
std::vector<double> List(const OdArray<double>& a) { return std::vector<double>(a.begin(), a.end()); }

::testing::AssertionResult NearAll(const std::vector<OdGePoint3d>& a, const std::vector<OdGePoint3d>& e,
                                   double tol = 1e-6) {
  if (a.size() != e.size()) return ::testing::AssertionFailure() << a.size() << " points, not " << e.size();
  for (size_t i = 0; i < a.size(); ++i) {
    auto r = Near(a[i], e[i], tol);
    if (!r) return r << " at " << i;
  }
  return ::testing::AssertionSuccess();
}

int16_t GetVar(const char16_t* name) {
  sds_resbuf rb{};
  sds_getvar(name, &rb);
  return rb.resval.rint;
}

void SetVar(const char16_t* name, int16_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(name, &rb);
}

// The prompts appear in the output in this order.
::testing::AssertionResult InOrder(const std::u16string& output, std::initializer_list<std::u16string> prompts) {
  size_t at = 0;
  for (const std::u16string& p : prompts) {
    at = output.find(p, at);
    if (at == std::u16string::npos)
      return ::testing::AssertionFailure() << win::utf16ToUtf8(p) << " missing in " << win::utf16ToUtf8(output);
    at += p.size();
  }
  return ::testing::AssertionSuccess();
}

size_t Count(const std::u16string& output, const std::u16string& text) {
  size_t n = 0;
  for (size_t at = output.find(text); at != std::u16string::npos; at = output.find(text, at + text.size())) ++n;
  return n;
}

class FromDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    UseCutViews();
    win::msgBoxClear();
  }

  OdDbObjectId polyline(OdDbDatabase* db, std::vector<Pt> points, bool closed = false) {
    OdDbPolylinePtr pl = OdDbPolyline::createObject();
    for (unsigned i = 0; i < points.size(); ++i)
      pl->addVertexAt(i, OdGePoint2d(points[i].x, points[i].y), points[i].bulge);
    pl->setClosed(closed);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(pl.get());
  }

  OdDbObjectId place(OdDbDatabase* db, const YlRcBarDefinitionPtr& d, const OdGePoint3d& at) {
    const OdDbObjectId definition = db->addOdDbObject(d.get());
    OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                         OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  }

  // A straight bar of diameter 10 standing up along Z: seen end-on at its insertion point in plan.
  OdDbObjectId standing(OdDbDatabase* db, double x, double y) {
    return place(db, makeBar({{0, 0, 0}, {0, 0, 0.5}}), OdGePoint3d(x, y, 0));
  }
};

// ---- polylines and placed bars

TEST_F(FromDrawing, PolylinePointsArcsAndBends) {
  const double q = std::tan(M_PI / 8);  // a quarter circle
  const double s = std::sqrt(0.5) * 100;
  struct Case {
    const char* what;
    std::vector<Pt> points;
    bool closed;
    bool ok;
    std::vector<OdGePoint3d> picked;
    std::vector<int32_t> arcs;
    bool bent;
  } cases[] = {
      {"a half circle on B", {{0, 0, 0}, {100, 0, 1}, {100, 100, 0}}, false, true,
       {{0, 0, 0}, {100, 0, 0}, {150, 50, 0}, {100, 100, 0}}, {1}, true},
      {"a closed square; the bulge of its last vertex is ignored",
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0.5}}, true, true,
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}, {}, true},
      {"two quarter circles turning the same way", {{100, 0, q}, {0, 100, q}, {-100, 0, 0}}, false, true,
       {{100, 0, 0}, {s, s, 0}, {0, 100, 0}, {-s, s, 0}, {-100, 0, 0}}, {0, 2}, true},
      {"one straight segment", {{0, 0, 0}, {10, 0, 0}}, false, true, {{0, 0, 0}, {10, 0, 0}}, {}, false},
      {"one arc", {{100, 0, q}, {0, 100, 0}}, false, true, {{100, 0, 0}, {s, s, 0}, {0, 100, 0}}, {0}, false},
      {"two straight segments", {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, false, true,
       {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, {}, true},
  };
  for (const Case& c : cases) {
    ScratchDocument drawing;
    BarDialogParams r;
    r.bentFlag = !c.bent;
    Script(PickOn(polyline(drawing.get(), c.points, c.closed)));
    ASSERT_EQ(SelectCurve(&r), c.ok) << c.what;
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_TRUE(NearAll(List(g.pickedPoints), c.picked)) << c.what;
    EXPECT_TRUE(NearAll(List(g.barPoints), c.picked)) << c.what;
    EXPECT_EQ(List(g.arcStarts), c.arcs) << c.what;
    EXPECT_EQ(g.closed, c.closed) << c.what;
    EXPECT_EQ(r.bentFlag, c.bent) << c.what;
    EXPECT_EQ(List(g.segmentOffsets), std::vector<double>(c.picked.size(), 0.0)) << c.what;
  }
  EXPECT_TRUE(win::msgBoxLog().empty());
}

TEST_F(FromDrawing, ArcsThatDoNotContinueSmoothlyAreRefused) {
  const double q = std::tan(M_PI / 8);
  for (std::vector<Pt> points : {
           std::vector<Pt>{{100, 0, q}, {0, 100, -q}, {-100, 0, 0}},  // opposite bulges
           std::vector<Pt>{{0, 0, q}, {100, 0, q}, {200, 0, 0}},      // same sense, a kink between them
       }) {
    ScratchDocument drawing;
    win::msgBoxClear();
    BarDialogParams r;
    Script(PickOn(polyline(drawing.get(), points)));
    EXPECT_FALSE(SelectCurve(&r));
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, u"Two arcs of the polyline do not continue smoothly: they turn opposite ways, "
                                        u"meet at a kink or bend about opposite sides.");
  }
}

TEST_F(FromDrawing, PickedBarLineArcArcLine) {
  ScratchDocument drawing;
  const double s = std::sqrt(0.5) * 0.1;
  const OdDbObjectId bar = place(drawing.get(),
                                 makeBar({{0, 0, 0},
                                          {0.1, 0, 0, true},
                                          {0.1 + s, 0.1 - s, 0},
                                          {0.2, 0.1, 0, true},
                                          {0.1 + s, 0.1 + s, 0},
                                          {0.1, 0.2, 0},
                                          {0, 0.2, 0}}),
                                 OdGePoint3d(1000, 0, 0));
  BarDialogParams r;
  Script(PickOn(bar));
  ASSERT_TRUE(SelectBarForDef(&r));
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(List(g.arcStarts), (std::vector<int32_t>{1, 3}));
  ASSERT_EQ(g.pickedPoints.length(), 7u);
  EXPECT_TRUE(r.bentFlag);
  EXPECT_EQ(g.pointDirections.length(), 7u);
}

TEST_F(FromDrawing, ThePickedPolylineIsErasedOnlyWhenItGaveTheBar) {
  ScratchDocument drawing;
  const OdDbObjectId curve = polyline(drawing.get(), {{0, 0, 0}, {10, 0, 0}});
  BarDialogParams r;
  r.inputMethod = 2;
  r.eraseCurve = true;
  Script(PickOn(curve));
  ASSERT_TRUE(SelectCurve(&r));
  EXPECT_EQ(pickedCurveId, curve);

  // No definition made (too few axis points): the polyline stays.
  TheGlobalStruct().barPoints.setLogicalLength(0);
  EXPECT_NE(DefineFromCurve(&r), 1);
  EXPECT_FALSE(curve.isErased());

  // A bar taken afterwards forgets the polyline, which a later definition therefore never erases.
  Script(PickOn(standing(drawing.get(), 500, 500)));
  ASSERT_TRUE(SelectBarForDef(&r));
  EXPECT_TRUE(pickedCurveId.isNull());
  // A failed bar pick keeps it.
  Script(PickOn(curve));
  ASSERT_TRUE(SelectCurve(&r));
  Script(u"<ESC>\n");
  EXPECT_FALSE(SelectBarForDef(&r));
  EXPECT_EQ(pickedCurveId, curve);
}

TEST_F(FromDrawing, SelectionEndsOnCancel) {
  // Enter asks again; Escape ends the selection, the rest of the script left alone.
  ScratchDocument drawing;
  const OdDbObjectId curve = polyline(drawing.get(), {{0, 0, 0}, {10, 0, 0}});
  BarDialogParams r;
  Script(u"\n<ESC>\n" + PickOn(curve));
  EXPECT_FALSE(SelectCurve(&r));
  EXPECT_EQ(Count(Output(), u"\nSelect the polyline:"), 2u);
  EXPECT_FALSE(ovhost::scriptExhausted());
}

// ---- covers per segment (curve mode 2)

TEST_F(FromDrawing, SegmentCoversAskedInOrder) {
  const double q = std::tan(M_PI / 8);
  struct Case {
    const char* what;
    std::vector<Pt> points;
    double diameter;
    std::u16string answers;
    std::vector<double> offsets;
    double start, end;
    std::vector<std::u16string> prompts;
    std::vector<OdGePoint3d> axis;
  } cases[] = {
      // Both segments inside the turn, the ends held back by the end covers.
      {"two segments, Enter everywhere: the least cover of the diameter 10 is 20",
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 10, u"\n\n\n\n", {25, 25}, 20, 20,
       {u"Cover at the start of the bar <20>", u"Cover of segment 1 <20>", u"Cover of segment 2 <20>",
        u"Cover at the end of the bar (last 20) <20>"},
       {{20, 25, 0}, {75, 25, 0}, {75, 80, 0}}},
      {"a diameter above 20 is its own least cover", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 30, u"\n\n\n\n",
       {45, 45}, 30, 30, {u"Cover at the end of the bar (last 30)"}},
      {"an arc is asked once and offset twice", {{100, 0, q}, {0, 100, 0}}, 10, u"15\n40\n\n", {45, 45}, 15, 40,
       {u"Cover of segment 1 <15>", u"Cover at the end of the bar (last 40) <40>"}},
      {"a negative cover puts the axis on the other side", {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 10,
       u"30\n-10\n\n50\n", {-15, -15}, 30, 50, {u"Cover of segment 2 <-10>"}},
  };
  for (const Case& c : cases) {
    ScratchDocument drawing;
    BarDialogParams r;
    r.curveMode = 2;
    r.diameter = c.diameter;
    Script(PickOn(polyline(drawing.get(), c.points)) + c.answers);
    ASSERT_TRUE(SelectCurve(&r)) << c.what;
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_EQ(List(g.segmentOffsets), c.offsets) << c.what;
    EXPECT_DOUBLE_EQ(g.startExtension, c.start) << c.what;
    EXPECT_DOUBLE_EQ(g.endExtension, c.end) << c.what;
    if (!c.axis.empty()) EXPECT_TRUE(NearAll(List(g.barPoints), c.axis)) << c.what;
    const std::u16string out = Output();
    for (const std::u16string& p : c.prompts)
      EXPECT_NE(out.find(p), std::u16string::npos) << c.what << ": " << win::utf16ToUtf8(p) << " in "
                                                   << win::utf16ToUtf8(out);
  }
  // A cancelled cover fails the pick.
  ScratchDocument drawing;
  BarDialogParams r;
  r.curveMode = 2;
  r.diameter = 10;
  Script(PickOn(polyline(drawing.get(), {{0, 0, 0}, {100, 0, 0}})) + u"\n^C\n");
  EXPECT_FALSE(SelectCurve(&r));
}

TEST_F(FromDrawing, CoverOnThePickedSide) {
  ScratchDocument drawing;
  BarDialogParams r;
  r.curveMode = 1;
  r.diameter = 10;
  r.cover = 25;
  const OdDbObjectId bent = polyline(drawing.get(), {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
  Script(PickOn(bent) + u"50,50\n");
  ASSERT_TRUE(SelectCurve(&r));
  const GlobalStruct& g = TheGlobalStruct();
  // 25 + 5 inside every segment, both ends held back by the cover.
  EXPECT_TRUE(NearAll(List(g.barPoints), {{25, 30, 0}, {70, 30, 0}, {70, 75, 0}}));
  EXPECT_DOUBLE_EQ(g.startExtension, 30);
  // A cancelled side keeps the pick from succeeding.
  bent.safeOpenObject(OdDb::kForWrite)->erase();
  Script(PickOn(polyline(drawing.get(), {{0, 0, 0}, {100, 0, 0}})) + u"^C\n");
  EXPECT_FALSE(SelectCurve(&r));
}

TEST(FormatTextReal, OnePlaceholderOrTheTextAsItIs) {
  struct Case {
    const char16_t* text;
    const char16_t* out;
  } cases[] = {
      {u"last %g:", u"last 2.5:"},   {u"%.2f%%", u"2.50%"},      {u"%8.1e|", u" 2.5e+00|"},
      {u"%s and %g", u"%s and %g"},  {u"%g %g", u"%g %g"},        {u"%d", u"%d"},
      {u"no number", u"no number"},  {u"%123456g", u"%123456g"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(FormatTextReal(c.text, 2.5).c_str()), c.out) << win::utf16ToUtf8(c.text);
}

// ---- bars enclosing picked bars

TEST(TangentFromPoint, NoTangentFromInsideOrAlongAVerticalSlope) {
  BarTangentLine line;
  EXPECT_FALSE(TangentFromPoint({1, 1, 0}, {0, 0, 0}, 5, {0, 1, 0}, line));   // inside: no real root
  EXPECT_FALSE(TangentFromPoint({5, 20, 0}, {0, 0, 0}, 5, {0, 1, 0}, line));  // one tangent is vertical
  ASSERT_TRUE(TangentFromPoint({-20, 5, 0}, {0, 0, 0}, 5, {0, 1, 0}, line));
  EXPECT_TRUE(line.direction.isParallelTo(OdGeVector3d::kXAxis));
}

class EnclosingBars : public FromDrawing {
protected:
  void SetUp() override {
    FromDrawing::SetUp();
    r.diameter = 8;
    r.startLengthFactor = 2;  // 16
    r.endLengthMin = 30;
    r.endLengthFactor = 1;
  }
  // Standing bars at the points, in a drawing of the test's own, each picked and then its side given.
  std::u16string bars(const std::vector<OdGePoint3d>& at, const std::vector<OdGePoint3d>& sides) {
    std::u16string lines;
    for (size_t i = 0; i < at.size(); ++i) lines += PickOn(standing(drawing->get(), at[i].x, at[i].y)) + PickAt(sides[i]);
    return lines;
  }
  // A drawing for the next bars.
  void fresh() {
    drawing.reset();
    drawing.reset(new ScratchDocument);
  }
  int entities() const {
    int n = 0;
    OdDbBlockTableRecordPtr space = drawing->get()->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
    return n;
  }
  BarDialogParams r;
  std::unique_ptr<ScratchDocument> drawing{new ScratchDocument};
};

TEST_F(EnclosingBars, TwoBarsOnOneSideGiveOneOuterTangent) {
  Script(bars({{0, 0, 0}, {100, 0, 0}}, {{0, -50, 0}, {100, -50, 0}}) + u"\n");
  ASSERT_TRUE(SelectBars(&r));
  const GlobalStruct& g = TheGlobalStruct();
  // 5 (the picked bars' half diameter) + 4 (the new bar's) below the bars, 16 before and 30 past them.
  EXPECT_TRUE(NearAll(List(g.barPoints), {{-16, -9, 0}, {130, -9, 0}}));
  EXPECT_EQ(List(g.segmentOffsets), (std::vector<double>{10, 10}));
  ASSERT_EQ(g.pointDirections.length(), 1u);
  EXPECT_TRUE(Near(OdGePoint3d::kOrigin + g.pointDirections[0], {0, 1, 0}));
  EXPECT_FALSE(g.closed);
  EXPECT_TRUE(InOrder(Output(), {u"\nSelect the first bar to enclose:", u"\nSelect bar 2 or [Undo]:"}));
}

TEST_F(EnclosingBars, UndoAfterTheThirdBarAndCloseFromTheThird) {
  // Close with two bars picked is ignored; undo drops the third bar and its side.
  const std::u16string two = bars({{0, 0, 0}, {100, 0, 0}}, {{0, -50, 0}, {100, -50, 0}});
  Script(two + u"Close\n" + bars({{50, 100, 0}}, {{50, 150, 0}}) + u"Undo\n\n");
  ASSERT_TRUE(SelectBars(&r));
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(g.pickedPoints.length(), 2u);
  EXPECT_EQ(g.sideVectors.length(), 2u);
  EXPECT_TRUE(NearAll(List(g.barPoints), {{-16, -9, 0}, {130, -9, 0}}));
  EXPECT_TRUE(InOrder(Output(), {u"\nSelect bar 3 or [Undo]:", u"\nSelect bar 3 or [Undo]:",
                                 u"\nSelect bar 4 or [Undo/Close]:"}));

  // Three bars closed: three tangent lines, four points, the first equal to the last.
  fresh();
  Script(bars({{0, 0, 0}, {100, 0, 0}, {50, 100, 0}}, {{-50, -50, 0}, {150, -50, 0}, {50, 150, 0}}) + u"Close\n");
  ASSERT_TRUE(SelectBars(&r));
  EXPECT_TRUE(g.closed);
  ASSERT_EQ(g.barPoints.length(), 4u);
  EXPECT_TRUE(Near(g.barPoints[0], g.barPoints[3]));
  EXPECT_EQ(g.pointDirections.length(), 3u);
}

TEST_F(EnclosingBars, ArcsMarkedOnTheAxisWithTheBendAboutEveryBar) {
  const std::vector<OdGePoint3d> at = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
  // The new bar passes inside the turn: the corner bar is passed on the side of both its neighbours.
  const std::vector<OdGePoint3d> sides = {{0, 50, 0}, {50, 50, 0}, {50, 100, 0}};
  // Without the bend about every bar nothing is marked.
  Script(bars(at, sides) + u"\n");
  ASSERT_TRUE(SelectBars(&r));
  EXPECT_TRUE(ovhost::scriptExhausted());
  const OdGePoint3dArray plain = TheGlobalStruct().barPoints;
  ASSERT_EQ(plain.length(), 3u);  // two segments
  // A pick on segment k (from 1) of the axis drawn for the marking.
  auto segment = [&](int k) { return PickAt(plain[k - 1] + 0.5 * (plain[k] - plain[k - 1])); };

  // With it: segment 2 marked (its start, corner 1, follows an arc); segment 1 next to it and an undo
  // with marks, then Enter.
  r.uniformBend = 1;
  r.bendDiameter = 10;
  fresh();
  Script(bars(at, sides) + u"\n" + segment(2) + segment(1) + u"\n");
  ASSERT_TRUE(SelectBars(&r));
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(List(g.arcStarts), std::vector<int32_t>{1});
  EXPECT_TRUE(InOrder(Output(), {u"\nSelect a segment to bend as an arc or [Undo]:"}));
  ASSERT_EQ(g.barPoints.length(), plain.length());
  // The corner at the arc moves: the circle keeps its plain distance from the bar, not the mitre's.
  EXPECT_FALSE(Near(g.barPoints[1], plain[1]));

  fresh();
  Script(bars(at, sides) + u"\n" + segment(2) + u"Undo\n\n");
  ASSERT_TRUE(SelectBars(&r));
  EXPECT_TRUE(g.arcStarts.isEmpty());
  // Cancelled marking fails the bar; no temporary polyline stays behind.
  fresh();
  const std::u16string picks = bars(at, sides);
  const int before = entities();
  Script(picks + u"\n<ESC>\n");
  EXPECT_FALSE(SelectBars(&r));
  EXPECT_EQ(entities(), before);
}

TEST_F(EnclosingBars, ParallelTangentsFailAndOrthomodeComesBack) {
  SetVar(u"ORTHOMODE", 1);
  // Three bars in a row passed on one side: the two tangent lines never meet.
  Script(bars({{0, 0, 0}, {100, 0, 0}, {200, 0, 0}}, {{0, -50, 0}, {100, -50, 0}, {200, -50, 0}}) + u"\n");
  EXPECT_FALSE(SelectBars(&r));
  EXPECT_EQ(GetVar(u"ORTHOMODE"), 1);
  // A cancelled side point ends the picking; the variable is back too.
  fresh();
  Script(PickOn(standing(drawing->get(), 0, 0)) + u"^C\n");
  EXPECT_FALSE(SelectBars(&r));
  EXPECT_EQ(GetVar(u"ORTHOMODE"), 1);
  SetVar(u"ORTHOMODE", 0);
}

}  // namespace
