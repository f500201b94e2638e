// Points and GetCovering driven by scripted answers: the path, undo, close, arcs, sides, covers and
// what is left behind in the drawing and the system variables.
#include <vector>

#include "BarInput.h"
#include "DbBlockTableRecord.h"
#include "GlobalStruct.h"
#include "input_env.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

int ModelCount() {
  int n = 0;
  OdDbBlockTableRecordPtr space = hostDatabase()->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) ++n;
  return n;
}

int16_t Osmode() {
  sds_resbuf rb{};
  sds_getvar(u"OSMODE", &rb);
  return rb.resval.rint;
}

void SetOsmode(int16_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(u"OSMODE", &rb);
}

std::vector<OdGePoint3d> Picked() {
  std::vector<OdGePoint3d> p;
  for (const OdGePoint3d& q : TheGlobalStruct().pickedPoints) p.push_back(q);
  return p;
}

struct PointsCase {
  const char* what;
  std::u16string script;
  bool ok;
  std::vector<OdGePoint3d> picked;
  std::vector<int32_t> arcs;
  bool closed;
  bool bent;
};

TEST(Points, PathsWithUndoCloseAndArcs) {
  UseTexts();
  SetOsmode(35);
  const PointsCase cases[] = {
      {"three points", u"0,0\n100,0\n100,100\n\n50,50\n", true, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, {}, false,
       true},
      {"undo right after an arc takes the whole arc", u"0,0\n100,0\nArc\n100,100\nUndo\n\n50,50\n", true,
       {{0, 0, 0}, {100, 0, 0}}, {}, false, false},
      {"a tangent arc after a line", u"0,0\n100,0\nArc\n100,100\n\n50,50\n", true,
       {{0, 0, 0}, {100, 0, 0}, {150, 50, 0}, {100, 100, 0}}, {1}, false, true},
      {"closing on the line of the last segment replaces the last point",
       u"0,0\n100,0\n100,100\n0,100\n0,50\nClose\n50,50\n", true,
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}, {0, 0, 0}}, {}, true, true},
      {"closing elsewhere adds the closing segment", u"0,0\n100,0\n100,100\nClose\n60,40\n", true,
       {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 0, 0}}, {}, true, true},
      {"the arc option before the first point starts at the origin and records no arc",
       u"Arc\n10,10\n20,0\n\n10,-10\n", true, {{10, 10, 0}, {20, 0, 0}}, {}, false, false},
      {"one arc through three points", u"0,0\nArc\n50,50\n100,0\n\n50,0\n", true,
       {{0, 0, 0}, {50, 50, 0}, {100, 0, 0}}, {0}, false, false},
      {"one point and Enter: no side, no axis", u"5,5\n\n", true, {{5, 5, 0}}, {}, false, false},
      {"cancelled at the side", u"0,0\n100,0\n\n^C\n", false, {{0, 0, 0}, {100, 0, 0}}, {}, false, false},
  };
  for (const PointsCase& c : cases) {
    BarDialogParams r;
    r.segmentOffset = 10.0;
    r.bentFlag = true;
    const int before = ModelCount();
    Script(c.script);
    EXPECT_EQ(Points(&r), c.ok) << c.what;
    const std::vector<OdGePoint3d> picked = Picked();
    ASSERT_EQ(picked.size(), c.picked.size()) << c.what;
    for (size_t i = 0; i < picked.size(); ++i) EXPECT_TRUE(Near(picked[i], c.picked[i], 1e-9)) << c.what << " " << i;
    const GlobalStruct& g = TheGlobalStruct();
    EXPECT_EQ(std::vector<int32_t>(g.arcStarts.begin(), g.arcStarts.end()), c.arcs) << c.what;
    EXPECT_EQ(g.closed, c.closed) << c.what;
    EXPECT_EQ(r.bentFlag, c.bent) << c.what;
    if (c.ok && picked.size() > 1) {
      EXPECT_EQ(g.barPoints.length(), picked.size()) << c.what;
      EXPECT_EQ(g.pointDirections.length(), picked.size() - 1) << c.what;
    }
    if (picked.size() < 2) EXPECT_EQ(g.barPoints.length(), 0u) << c.what;
    // Nothing temporary stays in the drawing; object snap is back.
    EXPECT_EQ(ModelCount(), before) << c.what;
    EXPECT_EQ(Osmode(), 35) << c.what;
  }
}

TEST(Points, AxisOfAClosedSquareAndOfATangentArc) {
  UseTexts();
  BarDialogParams r;
  r.segmentOffset = 10.0;
  Script(u"0,0\n100,0\n100,100\n0,100\n0,50\nClose\n50,50\n");
  ASSERT_TRUE(Points(&r));
  const OdGePoint3d square[5] = {{10, 10, 0}, {90, 10, 0}, {90, 90, 0}, {10, 90, 0}, {10, 10, 0}};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near(TheGlobalStruct().barPoints[i], square[i], 1e-9)) << i;

  // Line, then an arc carried on from it and a second arc carried on from the first: each stays tangent.
  Script(u"0,0\n100,0\nArc\n100,100\nArc\n100,200\n\n50,50\n");
  ASSERT_TRUE(Points(&r));
  const std::vector<OdGePoint3d> picked = Picked();
  ASSERT_EQ(picked.size(), 6u);
  EXPECT_TRUE(Near(picked[2], OdGePoint3d(150, 50, 0), 1e-9));
  // Tangent at (100, 100) runs along -X; the second arc bends back to (100, 200) through (50, 150).
  EXPECT_TRUE(Near(picked[4], OdGePoint3d(50, 150, 0), 1e-9));
}

TEST(Points, SidePerSegment) {
  UseTexts();
  BarDialogParams r;
  r.segmentOffset = 10.0;
  r.sidePerSegment = 1;
  r.defaultEndValue = 5.0;
  // Every segment asks its side through the line jig; a side point on the segment's line is asked again.
  Script(u"0,0\n100,0\ndrag 50,30\n50,-20\n100,100\n150,50\n\n");
  ASSERT_TRUE(Points(&r));
  const GlobalStruct& g = TheGlobalStruct();
  ASSERT_EQ(g.pointDirections.length(), 2u);
  EXPECT_TRUE(g.pointDirections[0].isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE(g.pointDirections[1].isEqualTo(OdGeVector3d(-1, 0, 0)));
  // The final computation holds both ends back.
  const OdGePoint3d axis[3] = {{5, -10, 0}, {110, -10, 0}, {110, 95, 0}};
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(g.barPoints[i], axis[i], 1e-9)) << i;

  // An arc before the first point is a straight segment: its side is that of a line.
  Script(u"Arc\n10,10\n20,0\n15,20\n\n");
  ASSERT_TRUE(Points(&r));
  ASSERT_EQ(g.pointDirections.length(), 1u);
  EXPECT_TRUE(g.arcStarts.isEmpty());

  // A cancel during a side question cancels the whole input.
  Script(u"0,0\n100,0\n^C\n");
  EXPECT_FALSE(Points(&r));
}

// Line, arc, line as Points leaves it, sides towards the inside.
void LineArcLine(BarDialogParams& r) {
  GlobalStruct& g = TheGlobalStruct();
  g.pickedPoints.clear();
  g.arcStarts.clear();
  g.pointDirections.clear();
  g.segmentOffsets.clear();
  g.enteredCovers.clear();
  g.closed = false;
  g.scaleFactor = 1.0;
  for (OdGePoint3d p : {OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), OdGePoint3d(150, 50, 0),
                        OdGePoint3d(100, 100, 0), OdGePoint3d(0, 100, 0)})
    g.pickedPoints.append(p);
  g.arcStarts.append(1);
  for (OdGeVector3d v : {OdGeVector3d(0, -1, 0), OdGeVector3d(0, -1, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0)})
    g.pointDirections.append(v);
  r.diameter = 10.0;
  r.cover = 25.0;
  r.segmentOffset = 30.0;
}

TEST(GetCovering, OneQuestionPerSegmentAndTheArcTwice) {
  UseTexts();
  BarDialogParams r;
  LineArcLine(r);
  const int before = ModelCount();
  Script(u"50,50\n20\n120,50\n\n50,50\n30\n");
  ASSERT_TRUE(GetCovering(&r));
  const GlobalStruct& g = TheGlobalStruct();
  EXPECT_EQ(std::vector<double>(g.segmentOffsets.begin(), g.segmentOffsets.end()),
            (std::vector<double>{25, 30, 30, 35}));
  EXPECT_EQ(std::vector<double>(g.enteredCovers.begin(), g.enteredCovers.end()), (std::vector<double>{20, 25, 30}));
  EXPECT_TRUE(r.perSegmentOffsets);
  const std::u16string out = Output();
  for (const char16_t* prompt : {u"Cover of segment 1 <", u"Cover of segment 2 <", u"Cover of segment 3 <"})
    EXPECT_NE(out.find(prompt), std::u16string::npos) << win::utf16ToUtf8(prompt);
  // The axis: 25 above the first line, the arc 30 inside, 35 below the last line.
  EXPECT_TRUE(Near(g.barPoints[0], OdGePoint3d(0, 25, 0), 1e-9));
  EXPECT_TRUE(Near(g.barPoints[2], OdGePoint3d(120, 50, 0), 1e-9));
  EXPECT_TRUE(Near(g.barPoints[4], OdGePoint3d(0, 65, 0), 1e-9));
  EXPECT_EQ(ModelCount(), before);

  // Again on the same path: the covers given are the defaults, in order.
  Script(u"50,50\n\n120,50\n\n50,50\n\n");
  ASSERT_TRUE(GetCovering(&r));
  EXPECT_EQ(std::vector<double>(g.enteredCovers.begin(), g.enteredCovers.end()), (std::vector<double>{20, 25, 30}));
}

TEST(GetCovering, CancelledPartWayChangesNothing) {
  UseTexts();
  BarDialogParams r;
  LineArcLine(r);
  GlobalStruct& g = TheGlobalStruct();
  g.segmentOffsets.append(1.0);
  const OdGeVector3dArray directions = g.pointDirections;
  const int before = ModelCount();
  // The first answer turns the first segment's side outwards; the cover question of the arc is cancelled.
  Script(u"50,-50\n20\n120,50\n^C\n");
  EXPECT_FALSE(GetCovering(&r));
  ASSERT_EQ(g.pointDirections.length(), directions.length());
  for (unsigned int i = 0; i < directions.length(); ++i) EXPECT_TRUE(g.pointDirections[i] == directions[i]) << i;
  EXPECT_EQ(g.segmentOffsets.length(), 1u);
  EXPECT_TRUE(g.enteredCovers.isEmpty());
  EXPECT_FALSE(r.perSegmentOffsets);
  EXPECT_EQ(ModelCount(), before);
}

TEST(GetCovering, SegmentWithoutASideTakesItsPerpendicular) {
  UseTexts();
  BarDialogParams r;
  GlobalStruct& g = TheGlobalStruct();
  LineArcLine(r);
  g.pickedPoints.setLogicalLength(2);
  g.arcStarts.clear();
  g.pointDirections.setLogicalLength(1);
  g.pointDirections[0] = OdGeVector3d();
  win::msgBoxClear();
  // A side point on the line is refused with a message first.
  Script(u"200,0\n50,-10\n20\n");
  ASSERT_TRUE(GetCovering(&r));
  EXPECT_TRUE(g.pointDirections[0].isEqualTo(OdGeVector3d(0, 1, 0)));
  EXPECT_TRUE(Near(g.barPoints[0], OdGePoint3d(0, -25, 0), 1e-9));
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, u"The side point lies on the line of the segment.");
}

TEST(InputTexts, OneIntegerPlaceholderIsFilledAnyOtherTextShownAsItIs) {
  struct Case {
    const char16_t* text;
    const char16_t* shown;
  } cases[] = {
      {u"Specify point %d:", u"Specify point 7:"},
      {u"Point %3d of 100%%", u"Point   7 of 100%"},
      {u"Point %i", u"Point 7"},
      {u"Point %s:", u"Point %s:"},          // not a number's placeholder
      {u"Point %d of %d", u"Point %d of %d"},  // two
      {u"No number here", u"No number here"},
      {u"Trailing %", u"Trailing %"},
      {u"%n %d", u"%n %d"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string(FormatTextNumber(c.text, 7).c_str()), c.shown);
}

}  // namespace
