// The preview geometry of marks as the dialogs receive it: face outlines, markers and axes of plain bars,
// rings, springs, ties and stirrup pairs; and which way a cut view faces.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "BarCutServices.h"
#include "BarGeometry.h"
#include "BarPreviewGeometry.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "RxDynamicLinker.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcCutView.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Segment {
  OdGePoint3d start, end;
  bool startSelectable, endSelectable;
};
struct Sent {
  std::vector<OdGePoint3d> points;
  std::vector<bool> selectable;
  std::vector<Segment> segments;
  std::vector<OdGePoint3d> axis;
} sent;

void onPoint(OdGePoint3d* p, bool selectable) {
  sent.points.push_back(*p);
  sent.selectable.push_back(selectable);
}
void onSegment(OdGePoint3d* a, OdGePoint3d* b, bool sa, bool sb) { sent.segments.push_back({*a, *b, sa, sb}); }
void onAxis(OdGePoint3d* p) { sent.axis.push_back(*p); }
void throwing(OdGePoint3d*, bool) { throw std::runtime_error("the dialog's callback failed"); }

bool preview(std::vector<int32_t> marks) {
  sent = {};
  return GetBarPoints(marks.data(), static_cast<int32_t>(marks.size()), &onPoint, &onSegment);
}
bool axisOf(int32_t mark) {
  sent = {};
  return BarForGL(mark, &onAxis);
}

// Drawing units to the preview's display units.
double displayFactor() {
  UnitsAndInputs units;
  double value = 1.0;
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

struct Vx {
  double x, y;
  OdGeVector3d side = OdGeVector3d();  // toward the face the segment from this vertex was measured from
  double offset = 0.0;
  bool arc = false;
  double z = 0.0;
};

struct Bar {
  std::vector<Vx> vertices;
  const char16_t* name = u"";
  int32_t shape = 0;
  OdGeMatrix3d base = OdGeMatrix3d::kIdentity;
  OdGeVector3d coverDirStart = OdGeVector3d(), coverDirEnd = OdGeVector3d();
  double coverStart = 0.0, coverEnd = 0.0;
  double bend = 0.0;  // the start anchor's bend value
};

OdDbObjectId file(OdDbDatabase* db, int32_t mark, YlRcBarDefinition* d) {
  EXPECT_EQ(d->setNrItemSimple(win::format(u"%d", mark).c_str()), 0);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(d, id), 0);
  return id;
}

OdDbObjectId store(OdDbDatabase* db, int32_t mark, const Bar& bar) {
  YlRcBarVertexArray a;
  for (const Vx& v : bar.vertices)
    a.append(new YlRcBarVertex(OdGePoint3d(v.x, v.y, v.z), v.side, v.offset, v.arc));
  const YlRcBarAnchor anchor(OdGeVector3d(1, 0, 0), 0, bar.bend, 0.0, 0.0, 0.0);
  YlRcBarDefinitionPtr d(new YlRcBarDefinition(&a, bar.base, OdGePoint3d(), bar.coverDirStart, bar.coverDirEnd, &anchor,
                                               &anchor, bar.coverStart, bar.coverEnd, 0.01, u"B500B", 0.0, 0.0, 0.0,
                                               u"1", bar.shape, -1, true, -1, 0, bar.name, -1.0, -1.0),
                         kOdRxObjAttach);
  return file(db, mark, d.get());
}

OdDbObjectId storeRing(OdDbDatabase* db, int32_t mark, double diameter) {
  YlRcBarDefinitionPtr d(new YlRcBarDefinitionRing(diameter, OdGeMatrix3d::kIdentity, 0.0, 2 * kPi, 0, 0, nullptr,
                                                   nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, u"1", 0, 0, true, -1, 0,
                                                   u"TT12", -1.0, -1.0),
                         kOdRxObjAttach);
  return file(db, mark, d.get());
}

struct SpringCase {
  const char16_t* name;
  double diameter;
  OdArray<double> pitches, lengths;
  double cover = 0.0, coverStart = 0.0, coverEnd = 0.0;
};
OdDbObjectId storeSpring(OdDbDatabase* db, int32_t mark, const SpringCase& c) {
  YlRcBarDefinitionPtr d(new YlRcBarDefinitionSpring(&c.pitches, &c.lengths, OdGeMatrix3d::kIdentity, c.diameter, 0,
                                                     OdGeVector3d(), OdGeVector3d(), c.cover, c.coverStart,
                                                     c.coverEnd, 0.01, u"B500B", 0.0, u"1", 0, -2, true, -1, c.name,
                                                     -1.0, -1.0),
                         kOdRxObjAttach);
  return file(db, mark, d.get());
}

std::vector<OdGePoint3d> xy(std::initializer_list<std::pair<double, double>> points) {
  std::vector<OdGePoint3d> out;
  for (const auto& p : points) out.emplace_back(p.first, p.second, 0.0);
  return out;
}

void expectPoints(const std::vector<OdGePoint3d>& actual, const std::vector<OdGePoint3d>& expected,
                  double tolerance = 1e-9) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_TRUE(actual[i].isEqualTo(expected[i], OdGeTol(tolerance)))
        << i << ": " << actual[i].x << ", " << actual[i].y << ", " << actual[i].z;
}

std::vector<int> selectableIndexes() {
  std::vector<int> out;
  for (size_t i = 0; i < sent.selectable.size(); ++i)
    if (sent.selectable[i]) out.push_back(static_cast<int>(i));
  return out;
}

const OdGeVector3d kLeft(-1, 0, 0), kRight(1, 0, 0), kDown(0, -1, 0), kUp(0, 1, 0);

}  // namespace

TEST(BarPreviewGeometry, ReverseCameraFollowsTheViewsZAxis) {
  const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(path, false).isNull());
  ScratchDrawing drawing;
  struct Case {
    OdGeVector3d z;
    bool reversed;
  } cases[] = {{{0, 0, 1}, false}, {{0, 0, 2}, false}, {{0, 0, -1}, true}, {{1, 0, 0}, true}, {{0, 0, 0}, true}};
  for (const Case& c : cases) {
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, c.z);
    EXPECT_EQ(ReverseCamera(appendToModel(drawing.get(), view.get())), c.reversed) << c.z.x << " " << c.z.z;
  }
  ClearDebugTrace();
  EXPECT_FALSE(ReverseCamera(OdDbObjectId()));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"");
  EXPECT_FALSE(ReverseCamera(store(drawing.get(), 1, {{{0, 0}, {1, 0}}})));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Cannot open YlRcCutView");

  // The view's frame is kept in the drawing file.
  YlRcCutViewPtr view = YlRcCutView::createObject();
  view->setCoordSystem(OdGePoint3d(1, 2, 3), OdGeVector3d(0, 1, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 0, -1));
  const OdDbObjectId id = appendToModel(drawing.get(), view.get());
  std::vector<OdString> warnings;
  OdDbDatabasePtr reread = saveAndReadStrictly(drawing.get(), warnings);
  EXPECT_TRUE(warnings.empty());
  const OdDbObjectId again = reread->getOdDbObjectId(id.getHandle());
  ASSERT_FALSE(again.isNull());
  YlRcCutViewPtr back = YlRcCutView::cast(again.safeOpenObject().get());
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  back->getCoordSystem(origin, x, y, z);
  EXPECT_EQ(origin, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(x, OdGeVector3d(0, 1, 0));
  EXPECT_EQ(y, OdGeVector3d(1, 0, 0));
  EXPECT_EQ(z, OdGeVector3d(0, 0, -1));
}

TEST(BarPreviewGeometry, FaceOutlines) {
  // Axis points, sides, offsets and arcs, and the face outline they make.
  struct Case {
    const char* what;
    OdGePoint3dArray axis;
    OdGeVector3dArray sides;
    OdArray<double> offsets;
    OdArray<int32_t> arcs;
    std::vector<OdGePoint3d> outline;
    bool dropped = false;
    int axisLeft = -1;  // the axis points left, when some are dropped
  } cases[] = {
      {"U bar: corners where the faces meet",
       {OdGePoint3d(0, 5, 0), OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 5, 0)},
       {kLeft, kDown, kRight, OdGeVector3d()},
       {1, 1, 1, 0},
       OdArray<int32_t>(),
       xy({{-1, 5}, {-1, -1}, {5, -1}, {5, 5}})},
      {"a straight piece after an arc and a straight piece joins the straight one",
       {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(2, -3, 0),
        OdGePoint3d(5, -3, 0)},
       {kLeft, kUp, kRight, kDown, OdGeVector3d()},
       {0.5, 0.5, 0.5, 0.5, 0},
       {0},
       xy({{-0.5, 0}, {1, 1.5}, {2.5, 0}, {2.5, -3.5}, {5, -3.5}})},
      {"an arc index without two following points: plain points",
       {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 5, 0)},
       {kDown, kRight, OdGeVector3d()},
       {1, 1, 0},
       {1, 2},
       xy({{0, -1}, {5, -1}, {5, 5}})},
      {"a tail that comes back over the start (seen from above) is dropped",
       {OdGePoint3d(0, 0, 0), OdGePoint3d(4, 0, 0), OdGePoint3d(4, 5, 0), OdGePoint3d(0, 0, 2)},
       {kDown, kRight, kUp, OdGeVector3d()},
       {1, 1, 1, 0},
       OdArray<int32_t>(),
       xy({{0, -1}, {5, -1}, {5, 5}}),
       true,
       3},
      {"one point: no outline", {OdGePoint3d(1, 1, 0)}, {kDown}, {1}, OdArray<int32_t>(), {}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    OdGePoint3dArray outline;
    EXPECT_EQ(BarFaceOutline(c.axis, c.sides, c.offsets, c.arcs, outline), c.dropped);
    expectPoints(std::vector<OdGePoint3d>(outline.begin(), outline.end()), c.outline);
    if (c.axisLeft >= 0) {
      EXPECT_EQ(static_cast<int>(c.axis.length()), c.axisLeft);
    }
  }
}

TEST(BarPreviewGeometry, PlainBars) {
  ScratchDrawing drawing;
  const double k = displayFactor();
  // A straight bar without offsets: no face, two selectable axis points.
  store(drawing.get(), 1, {{{0, 0}, {0.5, 0}}});
  ASSERT_TRUE(preview({1}));
  EXPECT_TRUE(sent.segments.empty());
  expectPoints(sent.points, xy({{0, 0}, {0.5 * k, 0}}));
  EXPECT_EQ(selectableIndexes(), (std::vector<int>{0, 1}));

  // A closed stirrup: four faces meeting at the corners, the first and last outline point one corner.
  store(drawing.get(), 2,
        {{{0, 0, kDown, 0.05}, {0.4, 0, kRight, 0.05}, {0.4, 0.3, kUp, 0.05}, {0, 0.3, kLeft, 0.05}, {0, 0}}});
  ASSERT_TRUE(preview({2}));
  EXPECT_TRUE(TheGlobalStruct().closed);
  const std::vector<OdGePoint3d> corners =
      xy({{-0.05 * k, -0.05 * k}, {0.45 * k, -0.05 * k}, {0.45 * k, 0.35 * k}, {-0.05 * k, 0.35 * k},
          {-0.05 * k, -0.05 * k}});
  expectPoints(std::vector<OdGePoint3d>(TheGlobalStruct().pickedPoints.begin(), TheGlobalStruct().pickedPoints.end()),
               corners, 1e-6);
  ASSERT_EQ(sent.segments.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(sent.segments[i].start.isEqualTo(corners[i], OdGeTol(1e-6))) << i;
    EXPECT_TRUE(sent.segments[i].end.isEqualTo(corners[i + 1], OdGeTol(1e-6))) << i;
    EXPECT_TRUE(sent.segments[i].startSelectable && sent.segments[i].endSelectable);
  }
  EXPECT_EQ(sent.points.size(), 5u);
  EXPECT_EQ(TheGlobalStruct().barPoints.length(), 5u);

  // An open U bar: the end faces moved by the end covers along their directions.
  Bar u{{{0, 0.5, kLeft, 0.05}, {0, 0, kDown, 0.05}, {0.4, 0, kRight, 0.05}, {0.4, 0.5}}};
  u.coverDirStart = kUp;
  u.coverDirEnd = kUp;
  u.coverStart = 0.02;
  u.coverEnd = 0.03;
  store(drawing.get(), 3, u);
  ASSERT_TRUE(preview({3}));
  EXPECT_FALSE(TheGlobalStruct().closed);
  ASSERT_EQ(sent.segments.size(), 3u);
  EXPECT_TRUE(sent.segments[0].start.isEqualTo(OdGePoint3d(-0.05 * k, 0.52 * k, 0), OdGeTol(1e-6)));
  EXPECT_TRUE(sent.segments[2].end.isEqualTo(OdGePoint3d(0.45 * k, 0.53 * k, 0), OdGeTol(1e-6)));

  // An arc between two legs: the leg's start, 33 samples with their middle and last selectable, the
  // arc's end again, then the rest.
  store(drawing.get(), 4,
        {{{0, 0}, {0.1, 0, OdGeVector3d(), 0, true}, {0.2, 0.1}, {0.3, 0}, {0.4, 0}}});
  ASSERT_TRUE(preview({4}));
  ASSERT_EQ(sent.points.size(), 1u + 33 + 1 + 1);
  EXPECT_EQ(selectableIndexes(), (std::vector<int>{0, 17, 33, 34, 35}));
  EXPECT_TRUE(sent.points[33].isEqualTo(sent.points[34]));
  EXPECT_TRUE(sent.segments.empty());
  // The axis alone: the arc sampled once, drawing units.
  ASSERT_TRUE(axisOf(4));
  ASSERT_EQ(sent.axis.size(), 1u + 33 + 1);
  EXPECT_TRUE(sent.axis[33].isEqualTo(OdGePoint3d(0.3, 0, 0)));
  EXPECT_TRUE(sent.axis[34].isEqualTo(OdGePoint3d(0.4, 0, 0)));

  // An arc with a face: its samples as segments, start, middle and end selectable.
  store(drawing.get(), 5,
        {{{0, 0, kDown, 0.05}, {0.1, 0, kDown, 0.05, true}, {0.2, -0.1, kDown, 0.05}, {0.3, 0, kDown, 0.05},
          {0.4, 0}}});
  ASSERT_TRUE(preview({5}));
  ASSERT_EQ(sent.segments.size(), 1u + 32 + 1);
  for (size_t j = 1; j <= 32; ++j) {
    EXPECT_EQ(sent.segments[j].startSelectable, j == 1 || j == 1 + 16) << j;
    EXPECT_EQ(sent.segments[j].endSelectable, j == 32) << j;
  }
}

TEST(BarPreviewGeometry, ShapeMarkers) {
  ScratchDrawing drawing;
  const double k = displayFactor();
  const std::vector<Vx> t10 = {{0, 0, kDown, 0.02}, {0.1, 0, kDown, 0.02}, {0.2, 0, kRight, 0.02},
                               {0.2, 0.2, kUp, 0.02}, {0.1, 0.2, kUp, 0.02}, {0, 0.2, kLeft, 0.02},
                               {0, 0.1}};
  struct Case {
    const char* what;
    std::vector<Vx> vertices;
    const char16_t* name;
    int32_t shape;
    std::vector<OdGePoint3d> markers;
  } cases[] = {
      {"T10: the middle of outline points 1 and 5", t10, u"T10", 18, xy({{0.04 * k, 0.1 * k}})},
      {"T10 under six points: no marker",
       std::vector<Vx>(t10.begin(), t10.begin() + 5), u"T10", 18, {}},
      {"no shape code: no marker", t10, u"", 18, {}},
      {"TP5 with a corner in the plane",
       {{0, 0, kDown, 0.02}, {0.1, 0, kDown, 0.02}, {0.2, 0, kRight, 0.02}, {0.2, 0.2, kUp, 0.02},
        {0.1, 0.2, kUp, 0.02}, {0, 0.2, kLeft, 0.02}, {0, 0.1, kLeft, 0.02}, {0, 0.05}},
       u"TP5", 54, xy({{-0.01 * k, 0.04 * k}})},
  };
  int mark = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bar bar{c.vertices, c.name, c.shape};
    store(drawing.get(), mark, bar);
    ASSERT_TRUE(preview({mark++}));
    std::vector<OdGePoint3d> markers;
    for (const Segment& s : sent.segments)
      if (s.start.isEqualTo(s.end)) {
        EXPECT_TRUE(s.startSelectable && s.endSelectable);
        markers.push_back(s.start);
      }
    expectPoints(markers, c.markers, 1e-6);
  }
}

TEST(BarPreviewGeometry, FailuresSendNothingAndLeaveTheWorkArea) {
  ScratchDrawing drawing;
  store(drawing.get(), 1, {{{0, 0}, {0.5, 0}}});
  ClearDialogWorkArrays();
  TheGlobalStruct().pickedPoints.append(OdGePoint3d(7, 7, 7));
  ClearDebugTrace();
  EXPECT_FALSE(preview({9}));
  EXPECT_EQ(std::u16string(LastDebugTrace()), u"Cannot obtain definition id");
  EXPECT_FALSE(axisOf(9));
  EXPECT_TRUE(sent.points.empty() && sent.segments.empty() && sent.axis.empty());
  EXPECT_EQ(TheGlobalStruct().pickedPoints.length(), 1u);
  EXPECT_FALSE(GetBarPoints(nullptr, 0, &onPoint, &onSegment));

  // A callback that throws ends the call as a failure, with the definition closed again.
  const int32_t mark = 1;
  EXPECT_FALSE(GetBarPoints(&mark, 1, &throwing, &onSegment));
  EXPECT_FALSE(BarForGL(1, [](OdGePoint3d*) { throw std::runtime_error("failed"); }));
  EXPECT_TRUE(preview({1}));
  EXPECT_EQ(sent.points.size(), 2u);
  ClearDialogWorkArrays();
}

TEST(BarPreviewGeometry, RingsAndSprings) {
  ScratchDrawing drawing;
  // A ring: 51 points on a circle whose radius is the ring diameter, and a marker at the origin.
  storeRing(drawing.get(), 1, 100);
  ASSERT_TRUE(preview({1}));
  ASSERT_EQ(sent.points.size(), 51u);
  for (const OdGePoint3d& p : sent.points) EXPECT_NEAR(p.asVector().length(), 100, 1e-9);
  EXPECT_TRUE(sent.points.front().isEqualTo(sent.points.back()));
  EXPECT_TRUE(selectableIndexes().empty());
  ASSERT_EQ(sent.segments.size(), 1u);
  EXPECT_TRUE(sent.segments[0].start.isEqualTo(OdGePoint3d::kOrigin) && sent.segments[0].startSelectable &&
              !sent.segments[0].endSelectable);

  struct Case {
    SpringCase spring;
    std::vector<OdGePoint3d> points;  // empty: the ring's circle
    double height = 0.0;              // of the cover rectangle
  } cases[] = {
      {{u"", 80, {10}, {100}}, {}},
      {{u";1", 80, {10}, {100}}, {}},
      // One zone of pitch 10 and length 100 (step 20), two empty zones.
      {{u";2", 80, {10}, {100}, 5, 3, 4},
       xy({{0, 0},     {40, 0},    {-40, 0},   {40, 10},   {-40, 20},  {40, 30},   {-40, 40},  {40, 50},
           {-40, 60},  {40, 70},   {-40, 80},  {40, 90},   {-40, 100}, {40, 100},  {-40, 100}, {-40, 100},
           {40, 100},  {-40, 100}, {-40, 100}, {40, 100},  {-40, 100}, {0, 100}}),
       3 + 100 + 4},
      // A pitch under the floor steps by a sixteenth of the diameter.
      {{u";2", 160, {1, 0, 0}, {10, 0, 0}},
       xy({{0, 0}, {80, 0}, {-80, 0}, {80, 5}, {-80, 10}, {80, 10}, {-80, 10}, {-80, 10}, {80, 10}, {-80, 10},
           {-80, 10}, {80, 10}, {-80, 10}, {0, 10}}),
       10},
      // No diameter and no pitch: a step that never moves on draws each zone as one pair at its end.
      {{u";2", 0, {0, 0, 0}, {30, 20, 10}},
       xy({{0, 0}, {0, 0}, {0, 0}, {0, 30}, {0, 30}, {0, 30}, {0, 50}, {0, 50}, {0, 50}, {0, 60}, {0, 60},
           {0, 60}}),
       60},
  };
  int mark = 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << win::utf16ToUtf8(c.spring.name) << " " << c.spring.diameter);
    storeSpring(drawing.get(), mark, c.spring);
    ASSERT_TRUE(preview({mark++}));
    if (c.points.empty()) {
      EXPECT_EQ(sent.points.size(), 51u);
      continue;
    }
    expectPoints(sent.points, c.points);
    std::vector<int> ends = {0, static_cast<int>(c.points.size()) - 1};
    EXPECT_EQ(selectableIndexes(), ends);
    EXPECT_EQ(TheGlobalStruct().curveDiameter, c.spring.diameter);
    ASSERT_EQ(sent.segments.size(), 6u);
    const double d = c.spring.diameter;
    const OdGePoint3d corner(-d / 2 - c.spring.cover, -c.spring.coverStart, 0);
    EXPECT_TRUE(sent.segments[0].start.isEqualTo(corner));
    EXPECT_TRUE(sent.segments[1].end.isEqualTo(corner + OdGeVector3d(d + 2 * c.spring.cover, c.height, 0)));
    EXPECT_TRUE(sent.segments[5].start.isEqualTo(OdGePoint3d(0, c.height, 0)));
    EXPECT_FALSE(sent.segments[5].endSelectable);
  }
}

TEST(BarPreviewGeometry, TiesAndStirrupPairs) {
  ScratchDrawing drawing;
  const double k = displayFactor();
  // A tie of two vertices: its ends, and a marker beside each end by the held bar and the covers.
  Bar tie{{{0, 0}, {0.3, 0}}, u"D1", 23};
  tie.bend = 2.0;
  tie.coverDirStart = kUp;
  tie.coverStart = 0.01;
  store(drawing.get(), 1, tie);
  ASSERT_TRUE(preview({1}));
  expectPoints(sent.points, xy({{0, 0}, {0.3 * k, 0}}));
  ASSERT_EQ(sent.segments.size(), 2u);
  {
    const double d = 0.01 * k, b = 2 * d, a = 0.15 * k - (d + b / 2), w = d + b;
    const double r = std::sqrt(a * a + w * w / 4), phi = std::asin(w / 2 / r);
    OdGeVector3d v(-a, 0, 0);
    v.rotateBy(-phi, OdGeVector3d::kZAxis);
    v = v.normal() * r;
    const OdGePoint3d m(0.15 * k, 0, 0);
    EXPECT_TRUE(sent.segments[0].start.isEqualTo(m + v + OdGeVector3d(0, 0.01 * k, 0), OdGeTol(1e-6)));
    EXPECT_TRUE(sent.segments[1].start.isEqualTo(m - v, OdGeTol(1e-6)));
    EXPECT_FALSE(sent.segments[0].endSelectable);
  }
  // Three vertices: message 5460, nothing sent.
  store(drawing.get(), 2, {{{0, 0}, {0.3, 0}, {0.3, 0.3}}, u"D1", 23});
  win::msgBoxClear();
  EXPECT_FALSE(preview({2}));
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  const win::MsgBoxRecord shown = win::msgBoxLog()[0];
  win::msgBoxClear();
  ShowMessageById(5460, 48);
  EXPECT_EQ(shown.text, win::msgBoxLog().at(0).text);
  EXPECT_EQ(shown.type, 48u);
  EXPECT_TRUE(sent.points.empty() && sent.segments.empty());

  // A TT2 pair (marks 3 and 4): the same geometry whichever mark comes first; the partner's code in any
  // case.
  const std::vector<Vx> first = {{0, 0, kDown, 0.05}, {0.4, 0, kRight, 0.05}, {0.4, 0.3, kUp, 0.05}, {0, 0.3}};
  const std::vector<Vx> second = {{0, 0.3, kUp, 0.05}, {0, 0, kLeft, 0.05}, {0.2, 0, kDown, 0.05}, {0.2, 0.3}};
  store(drawing.get(), 3, {first, u"TT2;3,4", 25});
  store(drawing.get(), 4, {second, u"tt2;3,4", 25});
  ASSERT_TRUE(preview({3, 4}));
  const Sent forward = sent;
  ASSERT_EQ(forward.points.size(), 5u);
  EXPECT_EQ(selectableIndexes().size(), 5u);
  EXPECT_TRUE(forward.points[0].isEqualTo(forward.points[4]));
  EXPECT_EQ(forward.segments.size(), 4u);
  // Shifted by the first bar's first side.
  EXPECT_TRUE(forward.points[0].isEqualTo(OdGePoint3d(0.4 * k, 0.3 * k, 0), OdGeTol(1e-6)));
  ASSERT_TRUE(preview({4, 3}));
  expectPoints(sent.points, forward.points);
  ASSERT_EQ(sent.segments.size(), forward.segments.size());
  for (size_t i = 0; i < sent.segments.size(); ++i)
    EXPECT_TRUE(sent.segments[i].start.isEqualTo(forward.segments[i].start)) << i;
  EXPECT_EQ(TheGlobalStruct().pickedPoints.length(), 5u);

  // Marks that are not the pair, or a partner of another pair: no preview, the work area untouched.
  store(drawing.get(), 5, {second, u"TT2;5,6", 25});
  for (std::vector<int32_t> marks : {std::vector<int32_t>{3, 5}, std::vector<int32_t>{5, 3}}) {
    ClearDebugTrace();
    EXPECT_FALSE(preview(marks));
    EXPECT_EQ(std::u16string(LastDebugTrace()), u"Error in supplement information");
    EXPECT_TRUE(sent.points.empty());
  }
  // A single mark of the pair is previewed as a plain bar.
  ASSERT_TRUE(preview({3}));
  EXPECT_EQ(sent.points.size(), 4u);

  // A doubled stirrup: nine axis points, and four faces even with a direction at the fifth vertex.
  const std::vector<Vx> loop = {{0, 0, kDown, 0.05}, {0.4, 0, kRight, 0.05}, {0.4, 0.3, kUp, 0.05},
                                {0, 0.3, kLeft, 0.05}, {0, 0, kDown, 0.05}};
  store(drawing.get(), 6, {loop, u"TT3", 26});
  ASSERT_TRUE(preview({6, 6}));
  ASSERT_EQ(sent.points.size(), 9u);
  EXPECT_EQ(selectableIndexes().size(), 9u);
  EXPECT_TRUE(sent.points[4].isEqualTo(OdGePoint3d(0, 0.15 * k, 0), OdGeTol(1e-6)));
  EXPECT_EQ(sent.segments.size(), 4u);
  store(drawing.get(), 7, {std::vector<Vx>(loop.begin(), loop.begin() + 4), u"TT4", 27});
  win::msgBoxClear();
  EXPECT_FALSE(preview({7, 7}));
  EXPECT_EQ(win::msgBoxLog().size(), 1u);
  ClearDialogWorkArrays();
}
