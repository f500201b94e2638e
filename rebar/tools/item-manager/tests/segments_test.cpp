// The segment rows of marks (stored in metres, reported in millimetres): straight, bent and arc bars, anchors, the reference point and matrix, base and
// ring definitions, free-length marks, and a damaged arc marking.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Ge/GeMatrix3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarVertex.h"
#include "item_env.h"
#include "win/text.h"

namespace {

std::vector<SegmentRowData> g_rows;
int32_t collect(const SegmentRowData* row) {
  g_rows.push_back(*row);
  return 0;
}

struct Vertex {
  OdGePoint3d point;
  double fillet = 0.0;
  bool arcStart = false;
};

// A stored definition of the points under the mark, with optional anchors.
OdDbObjectId StoreShape(int32_t mark, const std::vector<Vertex>& points, const YlRcBarAnchor* start = nullptr,
                        const YlRcBarAnchor* end = nullptr, double d = 0.01, TZBar::TzOpenTypes closing = -1,
                        double rounding = 0.01) {
  YlRcBarVertexArray a;
  for (const Vertex& v : points) {
    auto* vertex = new YlRcBarVertex(v.point, OdGeVector3d(), 0.0, v.arcStart);
    vertex->fillet = v.fillet;
    a.append(vertex);
  }
  const std::u16string text = win::format(u"%d", mark);
  YlRcBarDefinitionPtr definition(new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(), OdGeVector3d(),
                                                        OdGeVector3d(), start, end, 0.0, 0.0, d, u"B500B", rounding,
                                                        rounding, rounding, text.c_str(), 0, closing, true, -1, 0, u"21;x", -1.0,
                                                        -1.0),
                                  kOdRxObjAttach);
  OdChar out[20] = {0};
  OdDbObjectId id;
  EXPECT_EQ(definition->appendToDatabase(out, &id, nullptr, nullptr, false), 0) << mark;
  if (!definition->objectId().isNull()) definition->downgradeOpen();
  return definition->objectId();
}

std::vector<SegmentRowData> Rows(int32_t mark, int32_t subItem = -1, const OdGeMatrix3d* matrix = nullptr,
                                 const OdGePoint3d* reference = nullptr, bool anchors = true, bool* ok = nullptr) {
  g_rows.clear();
  const bool answer = GetSegmentData(mark, subItem, &collect, matrix, reference, anchors);
  if (ok) *ok = answer;
  return g_rows;
}

std::string Describe(const std::vector<SegmentRowData>& rows) {
  std::string text;
  for (const SegmentRowData& r : rows) {
    char line[160];
    std::snprintf(line, sizeof line, "%d %.3f %.3f %.3f %.3f %.4f; ", r.row, r.length, r.angle, r.projectionX,
                  r.projectionY, r.mandrel);
    text += line;
  }
  return text;
}

}  // namespace

TEST(ItemManagerSegments, RowsOfTheShapes) {
  ItemDrawing d;
  StoreShape(1, {{{0, 0, 0}}, {{2.5, 0, 0}}});
  StoreShape(2, {{{0, 0, 0}}, {{1, 0, 0}, 0.05}, {{1, 2, 0}}});
  StoreShape(3, {{{0, 0, 0}, 0.0, true}, {{1, 1, 0}}, {{2, 0, 0}}, {{2, -1, 0}}});
  const OdGePoint3d nearEnd(2400, 0, 0);  // in drawing units
  const OdGeMatrix3d turn = OdGeMatrix3d::rotation(3.14159265358979323846 / 2, OdGeVector3d::kZAxis);
  struct Case {
    const char* what;
    int32_t mark;
    const OdGeMatrix3d* matrix;
    const OdGePoint3d* reference;
    const char* rows;
  } cases[] = {
      {"straight, Y projection negative zero", 1, nullptr, nullptr, "1 2500.000 0.000 2500.000 -0.000 0.0000; "},
      {"reference point nearer the end reverses", 1, nullptr, &nearEnd, "1 2500.000 180.000 -2500.000 -0.000 0.0000; "},
      {"turned by the matrix", 1, &turn, nullptr, "1 2500.000 90.000 -0.000 2500.000 0.0000; "},
      {"L: the corner's bend on the first row", 2, nullptr, nullptr,
       "1 1000.000 0.000 1000.000 -0.000 90.0000; 2 2000.000 90.000 -0.000 2000.000 0.0000; "},
  };
  for (const Case& c : cases) {
    bool ok = false;
    EXPECT_EQ(Describe(Rows(c.mark, -1, c.matrix, c.reference, true, &ok)), c.rows) << c.what;
    EXPECT_TRUE(ok) << c.what;
  }
  // An arc row: length from the definition, angle and projections 0; the straight one after it.
  const std::vector<SegmentRowData> arc = Rows(3);
  ASSERT_EQ(arc.size(), 2u) << Describe(arc);
  EXPECT_EQ(arc[0].row, 1);
  EXPECT_NEAR(arc[0].length, 3140.0, 1e-9);  // half a circle of radius 1 m, rounded to 0.01 m
  EXPECT_EQ(arc[0].angle, 0.0);
  EXPECT_EQ(arc[0].projectionX, 0.0);
  EXPECT_EQ(arc[0].projectionY, 0.0);
  // The definition keeps its shape turned so that the arc's chord lies along X: the leg after it goes up left.
  EXPECT_EQ(Describe({arc[1]}), "2 1000.000 135.000 -707.107 707.107 0.0000; ");
}

TEST(ItemManagerSegments, NothingForAMissingMarkAndTheWindowsShortForm) {
  ItemDrawing d;
  StoreShape(1, {{{0, 0, 0}}, {{2.5, 0, 0}}});
  bool ok = true;
  EXPECT_TRUE(Rows(7, -1, nullptr, nullptr, true, &ok).empty());
  EXPECT_FALSE(ok);
  g_rows.clear();
  EXPECT_TRUE(GetBarSegment(1, -1, &collect));
  EXPECT_EQ(Describe(g_rows), "1 2500.000 0.000 2500.000 -0.000 0.0000; ");
  // A null callback reports nothing and crashes nothing.
  EXPECT_TRUE(GetBarSegment(1, -1, nullptr));
}

TEST(ItemManagerSegments, AnArcMarkingWithoutItsTwoVerticesGoesOnStraight) {
  // A damaged definition: the arc marking on the last vertex or the one before it.
  for (int marked : {1, 2}) {
    ItemDrawing d;
    StoreShape(4, {{{0, 0, 0}}, {{1, 0, 0}}, {{1, 1, 0}}});
    {
      PvReoDbObjectPointer<YlRcBarDefinition> def(d.definitionOf(4), OdDb::kForWrite);
      ASSERT_EQ(def.openStatus(), eOk);
      (*def.object()->vertices)[marked]->arcStart = true;
    }
    bool ok = false;
    const std::vector<SegmentRowData> rows = Rows(4, -1, nullptr, nullptr, true, &ok);
    EXPECT_TRUE(ok) << marked;
    ASSERT_EQ(rows.size(), 2u) << marked << ": " << Describe(rows);
    EXPECT_EQ(rows[0].row, 1) << marked;
    EXPECT_EQ(rows[1].row, 2) << marked;
  }
}

std::string hexOf(const SegmentRowData& row) {
  std::string hex;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&row);
  for (size_t i = 0; i < sizeof(SegmentRowData); ++i) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    hex += pair;
  }
  return hex;
}

TEST(ItemManagerSegments, TheRecordGolden) {
  ItemDrawing d;
  StoreShape(1, {{{0, 0, 0}}, {{2.5, 0, 0}}});
  const std::vector<SegmentRowData> rows = Rows(1);
  ASSERT_EQ(rows.size(), 1u);
  // row 1, length 2500, angle 0, X 2500, Y -0, mandrel 0, reserved 0, 0, 1, 1, 0 (padding cleared).
  EXPECT_EQ(hexOf(rows[0]),
            "0100000000000000" "000000000088a340" "0000000000000000" "000000000088a340" "0000000000000080"
            "0000000000000000" "0000000000000000" "0000000000000000" "0100000001000000"
            "000000000000000000000000000000000000000000000000");
  // After that segment, an end anchor of type 7 (row -4), 90 degrees, mandrel 5 x 10 mm: the reused record
  // keeps nothing of the segment's projections.
  const double quarter = 3.14159265358979323846 / 2;
  const YlRcBarAnchor end(OdGeVector3d::kYAxis, 7, 5.0, quarter, 0.2, 0.0);
  StoreShape(2, {{{0, 0, 0}}, {{2.5, 0, 0}}}, nullptr, &end);
  const std::vector<SegmentRowData> anchored = Rows(2);
  ASSERT_EQ(anchored.size(), 2u);
  // The anchor as the definition keeps it is 220 mm long.
  EXPECT_EQ(hexOf(anchored[1]),
            "fcffffff00000000" "0000000000806b40" "0000000000805640" "0000000000000000" "0000000000000000"
            "0000000000004940" "0000000000000000" "0000000000000000" "0100000001000000"
            "000000000000000000000000000000000000000000000000");
}

TEST(ItemManagerSegments, AnchorsInFrontAndBehindUnlessLeftOut) {
  ItemDrawing d;
  const double quarter = 3.14159265358979323846 / 2;
  const YlRcBarAnchor start(OdGeVector3d::kYAxis, 1, 4.0, quarter, 0.1, 0.0);
  const YlRcBarAnchor end(OdGeVector3d::kYAxis, 7, 5.0, quarter, 0.2, 0.0);
  StoreShape(5, {{{0, 0, 0}}, {{2.5, 0, 0}}}, &start, &end);
  YlRcBarAnchor stored[2];
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(d.definitionOf(5), OdDb::kForRead);
    def.object()->getAnchors(stored);
  }
  const std::vector<SegmentRowData> rows = Rows(5);
  ASSERT_EQ(rows.size(), 3u) << Describe(rows);
  const int32_t numbers[] = {-1, 1, -4};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rows[i].row, numbers[i]) << i;
  EXPECT_NEAR(rows[0].angle, 90.0, 1e-9);
  EXPECT_NEAR(rows[0].mandrel, 4.0 * 0.01 * 1000, 1e-9);
  EXPECT_NEAR(rows[0].length, stored[0].length * 1000, 1e-9);
  EXPECT_NEAR(rows[2].length, stored[1].length * 1000, 1e-9);
  EXPECT_NEAR(rows[2].mandrel, 5.0 * 0.01 * 1000, 1e-9);
  // The end anchor clears the projections the segment left; the start anchor had none to clear.
  EXPECT_EQ(rows[2].projectionX, 0.0);
  EXPECT_EQ(rows[0].projectionX, 0.0);
  EXPECT_EQ(Describe(Rows(5, -1, nullptr, nullptr, false)), "1 2500.000 0.000 2500.000 -0.000 0.0000; ");
}

TEST(ItemManagerSegments, BaseRingAndFreeLengthMarks) {
  ItemDrawing d;
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = 0.012;
  base->setNrItemSimple(u"6");
  OdDbObjectId id;
  ASSERT_EQ(YlRcBarItems(d.db()).mergeDef(base.get(), id), 0);
  YlRcBarDefinitionRingPtr ring(new YlRcBarDefinitionRing(), kOdRxObjAttach);
  ring->setNrItemSimple(u"7");
  ASSERT_EQ(YlRcBarItems(d.db()).mergeDef(ring.get(), id), 0);

  bool ok = false;
  const std::vector<SegmentRowData> one = Rows(6, -1, nullptr, nullptr, true, &ok);
  EXPECT_TRUE(ok);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].row, 1);
  EXPECT_GE(one[0].length, 0.0);
  EXPECT_EQ(one[0].projectionX, one[0].length);
  EXPECT_TRUE(Rows(7, -1, nullptr, nullptr, true, &ok).empty());
  EXPECT_TRUE(ok);

  // A free-length straight bar whose three sub-items are 1, 2 and 3 m long.
  StoreShape(8, {{{0, 0, 0}}, {{1, 0, 0}}});
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(d.definitionOf(8), OdDb::kForWrite);
    ASSERT_EQ(def.openStatus(), eOk);
    def.object()->barFreeLengthItem = true;
    for (double shift : {0.0, 1.0, 2.0}) {
      auto* record = new YlRcDistVector(def.object()->vertices);
      record->vectors[1] = OdGeVector3d(shift, 0, 0);  // the end moves, the start stays
      def.object()->appendDistVec(record);
    }
  }
  EXPECT_EQ(Describe(Rows(8, 2)), "1 3000.000 0.000 3000.000 -0.000 0.0000; ");
  EXPECT_EQ(Describe(Rows(8, -1)), "1 2000.000 0.000 2000.000 -0.000 0.0000; ");
}

namespace {
std::vector<OdGePoint3d> g_scene;
int32_t scenePoint(const OdGePoint3d* point) {
  g_scene.push_back(*point);
  return 0;
}
std::string Scene(int32_t mark, bool* ok = nullptr) {
  g_scene.clear();
  const bool answer = FillScene(mark, &scenePoint);
  if (ok) *ok = answer;
  std::string text;
  for (const OdGePoint3d& p : g_scene) {
    char pair[80];
    std::snprintf(pair, sizeof pair, "%s%g,%g", text.empty() ? "" : " ", p.x, p.y);
    text += pair;
  }
  return text;
}
}  // namespace

// The preview polyline: a base definition's unit line, a spring's crests and troughs, a bar's scheme
// outline from the origin; nothing for a missing mark.
TEST(ItemManagerSegments, ThePreviewPolyline) {
  ItemDrawing d;
  OdDbObjectId id;
  YlRcBarBaseDefinitionPtr base = YlRcBarBaseDefinition::createObject();
  base->barDiameter = 0.012;
  base->setNrItemSimple(u"6");
  ASSERT_EQ(YlRcBarItems(d.db()).mergeDef(base.get(), id), 0);
  bool ok = false;
  EXPECT_EQ(Scene(6, &ok), "0,0 1,0");
  EXPECT_TRUE(ok);
  EXPECT_EQ(Scene(9, &ok), "");
  EXPECT_FALSE(ok);

  // D = 1.6 (m = 0.1): d0 = 0.5 with p0 = 0.1 (h 0.2), d1 = 0.3 with p1 = 0 (h = m), d2 = 0.
  const OdArray<double> pitches{0.1, 0.0, 0.0}, lengths{0.5, 0.3, 0.0};
  YlRcBarDefinitionPtr spring(new YlRcBarDefinitionSpring(&pitches, &lengths, OdGeMatrix3d::kIdentity, 1.6, 0,
                                                          OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0, 0.01,
                                                          u"B500B", 0.0, u"7", 0, -2, true, -1, u"S", -1.0, -1.0),
                              kOdRxObjAttach);
  spring->setNrItemSimple(u"7");
  ASSERT_EQ(YlRcBarItems(d.db()).mergeDef(spring.get(), id), 0);
  EXPECT_EQ(Scene(7, &ok),
            "0.1,1.6 0.2,0 0.3,1.6 0.4,0 0.45,1.6 0.5,0 0.5,0 0.55,1.6 0.6,0 0.65,1.6 0.7,0 0.75,1.6 0.8,0 0.8,0");
  EXPECT_TRUE(ok);

  // A straight bar's scheme outline, drawn in millimetres, moved to start at the origin.
  StoreShape(1, {{{0, 0, 0}}, {{2.5, 0, 0}}});
  const std::string straight = Scene(1, &ok);
  EXPECT_TRUE(ok) << straight;
  EXPECT_EQ(straight, "0,0 2500,0");
}

// A half circle's scheme outline through the preview: 18 points at even steps round one centre, the end
// once more after them; as the outline starts at the origin, so does the preview.
TEST(ItemManagerSegments, AHalfCirclesPreview) {
  ItemDrawing d;
  StoreShape(4, {{{0, 0, 0}, 0.0, true}, {{1, 1, 0}}, {{2, 0, 0}}}, nullptr, nullptr, 0.01, -2, 0.0);
  bool ok = false;
  const std::string text = Scene(4, &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(g_scene.size(), 19u) << text;
  EXPECT_EQ(g_scene[0], OdGePoint3d(0, 0, 0));
  EXPECT_EQ(g_scene[18], g_scene[17]) << text;
  const OdGePoint3d centre = g_scene[0] + (g_scene[17] - g_scene[0]) / 2.0;
  const double radius = g_scene[0].distanceTo(centre);
  EXPECT_NEAR(radius, 1000.0, 1e-6) << text;  // the scheme draws in millimetres
  for (size_t i = 1; i < 18; ++i) {
    EXPECT_NEAR(g_scene[i].distanceTo(centre), radius, 1e-6) << i << ": " << text;
    EXPECT_NEAR(g_scene[i].distanceTo(g_scene[i - 1]), g_scene[1].distanceTo(g_scene[0]), 1e-6) << i << ": " << text;
  }
}

// A closed stirrup's scheme outline comes back to its first point, and so does its preview. Its corners
// are rounded with no radius (bulges between equal points): no arc, and no failure, comes of them.
TEST(ItemManagerSegments, AClosedOutlinesPreview) {
  ItemDrawing d;
  StoreShape(5, {{{0, 0, 0}}, {{0.4, 0, 0}}, {{0.4, 0.3, 0}}, {{0, 0.3, 0}}, {{0, 0, 0}}});
  OdGePoint3dArray points;
  OdArray<int32_t> arcStarts;
  ASSERT_TRUE(GetBarSlidePoints(5, &points, &arcStarts));
  EXPECT_TRUE(arcStarts.isEmpty());
  bool ok = false;
  EXPECT_EQ(Scene(5, &ok), "0,0 400,0 400,0 400,300 400,300 0,300 0,300 0,0");
  EXPECT_TRUE(ok);
  EXPECT_EQ(g_scene.size(), points.length());
}

// Spring outlines for given lengths, pitches and ring diameter through the preview: a section whose step
// comes out 0 adds no points, one that is an exact multiple of its step ends with a crest and a trough at
// the same place, a pitch below a sixteenth of the diameter steps by that sixteenth.
TEST(ItemManagerSegments, SpringOutlines) {
  struct Case {
    const char* what;
    double diameter;
    OdArray<double> lengths, pitches;
    const char* points;
  } cases[] = {
      {"step 0: no ring diameter, no pitch", 0.0, {0.5, 0.3, 0.2}, {0, 0, 0}, "0.5,0 0.8,0"},
      {"exact multiple of the step", 1.6, {0.4, 0, 0}, {0.1, 0, 0},
       "0.1,1.6 0.2,0 0.3,1.6 0.4,0 0.4,1.6 0.4,0 0.4,0 0.4,0"},
      {"a pitch under the sixteenth of the diameter", 1.6, {0, 0.2, 0}, {0, 0.01, 0},
       "0,0 0.05,1.6 0.1,0 0.15,1.6 0.2,0 0.2,1.6 0.2,0 0.2,0"},
  };
  int32_t mark = 20;
  for (const Case& c : cases) {
    ItemDrawing d;
    OdDbObjectId id;
    const std::u16string text = win::format(u"%d", ++mark);
    YlRcBarDefinitionPtr spring(new YlRcBarDefinitionSpring(&c.pitches, &c.lengths, OdGeMatrix3d::kIdentity, c.diameter, 0,
                                                            OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0, 0.01, u"B500B",
                                                            0.0, text.c_str(), 0, -2, true, -1, u"S", -1.0, -1.0),
                                kOdRxObjAttach);
    spring->setNrItemSimple(text.c_str());
    ASSERT_EQ(YlRcBarItems(d.db()).mergeDef(spring.get(), id), 0) << c.what;
    bool ok = false;
    EXPECT_EQ(Scene(mark, &ok), c.points) << c.what;
    EXPECT_TRUE(ok) << c.what;
  }
}
