// The scheme of a bar drawn into a table cell by the exported functions: the cell data stream they keep,
// the grips of its texts, the geometry of each kind of bar, the fit into the cell and what is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbCircle.h"
#include "DbHostAppServices.h"
#include "DbMemoryFiler.h"
#include "DbSymbolTable.h"
#include "GiRecorder.h"
#include "MeasureTextSize.h"
#include "SchemeCellExports.h"
#include "SchemeSketch.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "definition_env.h"
#include "scheme_record.h"

namespace {

constexpr double kPi = 3.141592653589793;
using Bytes = std::vector<OdUInt8>;

OdSmartPtr<OdDbMemoryFiler> filerOf(const Bytes& bytes) {
  OdSmartPtr<OdDbMemoryFiler> f = OdDbMemoryFiler::createObject();
  if (!bytes.empty()) f->setData(bytes.data(), bytes.size());
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}
Bytes contentOf(OdDbMemoryFiler* f) {
  f->seek(0, OdDb::kSeekFromEnd);
  const OdUInt64 n = f->tell();
  return Bytes(f->data().begin(), f->data().begin() + static_cast<std::ptrdiff_t>(n));
}
// A stream as the exports write it, from its fields.
Bytes streamOf(int8_t version, bool open, bool atStart, bool direction, double angle, int32_t n,
               const std::vector<OdGePoint2d>& points) {
  OdSmartPtr<OdDbMemoryFiler> f = filerOf({});
  f->wrInt8(1);
  f->wrInt8(version);
  f->wrBool(open);
  f->wrBool(atStart);
  f->wrBool(direction);
  f->wrDouble(angle);
  f->wrInt32(n);
  for (const OdGePoint2d& p : points) f->wrPoint2d(p);
  return contentOf(f.get());
}
// The positions a stream holds, read back by hand.
std::vector<OdGePoint2d> positionsOf(const Bytes& bytes) {
  OdSmartPtr<OdDbMemoryFiler> f = filerOf(bytes);
  f->rdInt8();
  f->rdInt8();
  f->rdBool();
  f->rdBool();
  f->rdBool();
  f->rdDouble();
  std::vector<OdGePoint2d> out(static_cast<size_t>(f->rdInt32()));
  for (OdGePoint2d& p : out) p = f->rdPoint2d();
  return out;
}

int count(const OdGiRecorder& r, OdGiRecord::Kind kind) {
  int n = 0;
  for (const OdGiRecord& rec : r.records()) n += rec.kind == kind;
  return n;
}
std::vector<std::u16string> textsOf(const OdGiRecorder& r) {
  std::vector<std::u16string> out;
  for (const OdGiRecord& rec : r.records())
    if (rec.kind == OdGiRecord::kText) out.emplace_back(rec.text.c_str());
  return out;
}

class SchemeCells : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_TRUE(startSchemePlugin()); }

  OdDbObjectId add(YlRcBarDefinitionPtr bar, const char16_t* mark = u"1") {
    bar->setNrItemSimple(mark);
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(m_drawing.get()).mergeDef(bar.get(), id), 0);
    return id;
  }
  OdDbObjectId addBar(std::initializer_list<V> points, int32_t closing = -1) {
    return add(makeBar(points, 0.01, 0.01, closing));
  }
  OdDbObjectId addRing(double diameter, double angle) {
    return add(YlRcBarDefinitionPtr(new YlRcBarDefinitionRing(diameter, OdGeMatrix3d::kIdentity, 0.0, angle, 0, 0,
                                                              nullptr, nullptr, 0.0, 0.0, 0.01, u"B500B", 0.0, u"1", 0,
                                                              -1, true, -1, 0, u"R", -1.0, -1.0),
                                    kOdRxObjAttach));
  }
  OdDbObjectId addSpring(std::initializer_list<double> pitches, std::initializer_list<double> lengths) {
    OdArray<double> p, h;
    for (double v : pitches) p.append(v);
    for (double v : lengths) h.append(v);
    return add(YlRcBarDefinitionPtr(new YlRcBarDefinitionSpring(&p, &h, OdGeMatrix3d::kIdentity, 0.2, 0,
                                                                OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0, 0.01,
                                                                u"B500B", 0.0, u"1", 0, -2, false, -1, u"S", -1.0,
                                                                -1.0),
                                    kOdRxObjAttach));
  }

  // A closed stirrup of mark "1", its first side the longer, in the drawing's bar list.
  static OdDbObjectId closedStirrupIn(OdDbDatabase* db) {
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0.4, 0, 0}, {0.4, 0.3, 0}, {0, 0.3, 0}, {0, 0, 0}}, 0.01, 0.01, 0);
    bar->setNrItemSimple(u"1");
    OdDbObjectId id;
    EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), id), 0);
    return id;
  }

  // drawBarScheme03 as the bar table calls it, into the cell of that size at the origin.
  int32_t draw(const OdDbObjectId& id, OdDbMemoryFiler* data, double width = 400.0, double height = 150.0,
               bool layFlat = false, bool saving = false) {
    m_origin = OdGePoint3d(10.0, 20.0, 0.0);
    m_x = OdGeVector3d(width, 0.0, 0.0);
    m_y = OdGeVector3d(0.0, height, 0.0);
    const uint16_t line = 1, text = 2, obliqueColour = 3, obliqueLine = 4;
    const double h = 10.0, factor = 0.8, obliqueHeight = 8.0;
    const int32_t obliqueWeight = 13;
    const OdDbObjectId none;
    auto fn = saving ? saveAsBarScheme03 : drawBarScheme03;
    return fn(m_recorder.worldDraw(), &id, &m_origin, &m_x, &m_y, &line, &text, &h, data, 0, layFlat ? 1 : 0,
              &factor, &none, 18, 25, &obliqueHeight, &obliqueColour, &factor, &none, &obliqueLine, &obliqueWeight,
              &none);
  }

  ScratchDrawing m_drawing;
  OdGiRecorder m_recorder;
  OdGePoint3d m_origin;
  OdGeVector3d m_x, m_y;
};

// A new stream of an open bar gets the header and the computed positions (1); the next call reads them
// back and changes nothing (0); a changed count of texts writes the computed ones again (1).
TEST_F(SchemeCells, ANewStreamIsFilledThenReadThenRewrittenOnAChangedCount) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  OdSmartPtr<OdDbMemoryFiler> data = filerOf({});
  ASSERT_EQ(draw(bar, data.get()), 1);
  const Bytes first = contentOf(data.get());
  const std::vector<OdGePoint2d> stored = positionsOf(first);
  ASSERT_EQ(stored.size(), 2u);  // one text per segment
  EXPECT_EQ(first, streamOf(2, false, true, false, 0.5235987755983, 2, stored));
  for (const OdGePoint2d& p : stored) {
    EXPECT_GT(p.x, -0.5);
    EXPECT_LT(p.x, 1.5);
  }
  // The texts are drawn where the stream says, in fractions of the cell's axes.
  std::vector<OdGePoint3d> drawn;
  for (const OdGiRecord& r : m_recorder.records())
    if (r.kind == OdGiRecord::kText) drawn.push_back(r.points[0]);
  ASSERT_EQ(drawn.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(drawn[i].x, m_origin.x + stored[i].x * m_x.x, 1e-9);
    EXPECT_NEAR(drawn[i].y, m_origin.y + stored[i].y * m_y.y, 1e-9);
  }

  OdSmartPtr<OdDbMemoryFiler> again = filerOf(first);
  EXPECT_EQ(draw(bar, again.get()), 0);
  EXPECT_EQ(contentOf(again.get()), first);

  // A stream that knew three texts is rewritten with the two of today.
  OdSmartPtr<OdDbMemoryFiler> stale = filerOf(streamOf(2, false, true, false, 0.5235987755983, 3,
                                                       {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}}));
  EXPECT_EQ(draw(bar, stale.get()), 1);
  EXPECT_EQ(positionsOf(contentOf(stale.get())).size(), 2u);
}

// A text moved by its grip stays at its place in the cell whatever the size the cell is drawn at.
TEST_F(SchemeCells, AMovedTextKeepsItsPlaceInTheCellAtAnyScale) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  OdSmartPtr<OdDbMemoryFiler> data = filerOf({});
  ASSERT_EQ(draw(bar, data.get()), 1);
  const Bytes before = contentOf(data.get());

  OdGePoint3dArray grips;
  OdSmartPtr<OdDbMemoryFiler> g = filerOf(before);
  ASSERT_EQ(getSchemeGripPoints(g.get(), &m_origin, &m_x, &m_y, &grips), 0);
  ASSERT_EQ(grips.size(), 2u);

  // An empty index list writes the same values back.
  OdArray<int32_t> none;
  const OdGeVector3d offset(40.0, 15.0, 0.0);
  OdSmartPtr<OdDbMemoryFiler> m = filerOf(before);
  ASSERT_EQ(moveSchemeGripPointsAt(m.get(), &m_x, &m_y, &none, &offset), 0);
  EXPECT_EQ(contentOf(m.get()), before);

  OdArray<int32_t> second;
  second.append(1);
  second.append(1);  // listed twice, moved once
  ASSERT_EQ(moveSchemeGripPointsAt(m.get(), &m_x, &m_y, &second, &offset), 0);
  const Bytes moved = contentOf(m.get());
  OdGePoint3dArray after;
  OdSmartPtr<OdDbMemoryFiler> g2 = filerOf(moved);
  ASSERT_EQ(getSchemeGripPoints(g2.get(), &m_origin, &m_x, &m_y, &after), 0);
  EXPECT_TRUE(after[0].isEqualTo(grips[0]));
  EXPECT_TRUE(after[1].isEqualTo(grips[1] + offset));

  // Drawn into a cell twice as large the moved text sits at the same fraction of it.
  for (double scale : {1.0, 2.0}) {
    m_recorder.clear();
    OdSmartPtr<OdDbMemoryFiler> d = filerOf(moved);
    ASSERT_EQ(draw(bar, d.get(), 400.0 * scale, 150.0 * scale), 0);
    const std::vector<OdGePoint2d> f = positionsOf(moved);
    std::vector<OdGePoint3d> drawn;
    for (const OdGiRecord& r : m_recorder.records())
      if (r.kind == OdGiRecord::kText) drawn.push_back(r.points[0]);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[1].x, m_origin.x + f[1].x * m_x.x, 1e-9) << scale;
    EXPECT_NEAR(drawn[1].y, m_origin.y + f[1].y * m_y.y, 1e-9) << scale;
  }
}

// Streams that cannot be trusted: nothing is read past their end, an old or cut header draws nothing, a
// count that does not hold is a changed count for drawing and unreadable for the grips.
TEST_F(SchemeCells, DamagedStreamsAreNeverReadPastTheirEnd) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}});
  Bytes cutHeader = streamOf(2, false, true, false, 0.5, 0, {});
  cutHeader.resize(5);
  Bytes cutPoints = streamOf(2, false, true, false, 0.5, 5, {{0.1, 0.1}, {0.2, 0.2}});
  cutPoints.resize(cutPoints.size() - 3);
  Bytes noCount = streamOf(2, false, true, false, 0.5, 0, {});
  noCount.resize(noCount.size() - 5);
  struct Case {
    const char* name;
    Bytes stream;
    int32_t drawn;  // the drawing export's answer
    int textsDrawn;
  } cases[] = {
      {"version 1", streamOf(1, false, true, false, 0.5, 2, {{0.1, 0.1}, {0.2, 0.2}}), 0, 0},
      {"version 0", streamOf(0, false, true, false, 0.5, 0, {}), 0, 0},
      {"header cut short", cutHeader, 0, 0},
      {"one byte", Bytes{1}, 0, 0},
      {"negative count", streamOf(2, false, true, false, 0.5, -4, {}), 1, 2},
      {"no count", noCount, 1, 2},
      {"positions cut short", cutPoints, 1, 2},
      {"a count beyond any stream", streamOf(2, false, true, false, 0.5, 2147483647, {{0.1, 0.1}}), 1, 2},
  };
  for (const Case& c : cases) {
    m_recorder.clear();
    OdSmartPtr<OdDbMemoryFiler> d = filerOf(c.stream);
    EXPECT_EQ(draw(bar, d.get()), c.drawn) << c.name;
    EXPECT_EQ(static_cast<int>(textsOf(m_recorder).size()), c.textsDrawn) << c.name;
    if (c.drawn == 1) EXPECT_EQ(positionsOf(contentOf(d.get())).size(), 2u) << c.name;

    OdGePoint3dArray grips;
    grips.append(OdGePoint3d(1, 2, 3));
    OdSmartPtr<OdDbMemoryFiler> g = filerOf(c.stream);
    EXPECT_EQ(getSchemeGripPoints(g.get(), &m_origin, &m_x, &m_y, &grips), 6) << c.name;
    EXPECT_EQ(grips.size(), 1u) << c.name;
    OdArray<int32_t> all;
    all.append(0);
    const OdGeVector3d offset(1, 1, 0);
    OdSmartPtr<OdDbMemoryFiler> m = filerOf(c.stream);
    EXPECT_EQ(moveSchemeGripPointsAt(m.get(), &m_x, &m_y, &all, &offset), 6) << c.name;
    EXPECT_EQ(contentOf(m.get()), c.stream) << c.name;
  }
}

// Every pointer argument of the drawing exports may be missing: 3 and nothing drawn, never a crash.
TEST_F(SchemeCells, AMissingArgumentGivesThreeAndDrawsNothing) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0}});
  const OdGePoint3d o;
  const OdGeVector3d x(100, 0, 0), y(0, 50, 0);
  const uint16_t c = 1;
  const double h = 5.0, f = 0.8;
  const int32_t w = 13;
  const OdDbObjectId none;
  for (int missing = 0; missing < 18; ++missing) {
    m_recorder.clear();
    OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
    auto p = [&](auto* ptr, int index) { return missing == index ? nullptr : ptr; };
    const int32_t r = drawBarScheme03(
        missing == 0 ? nullptr : m_recorder.worldDraw(), p(&bar, 1), p(&o, 2), p(&x, 3), p(&y, 4), p(&c, 5), p(&c, 6),
        p(&h, 7), missing == 8 ? nullptr : d.get(), 0, 0, p(&f, 9), p(&none, 10), -1, -1, p(&h, 11), p(&c, 12),
        p(&f, 13), p(&none, 14), p(&c, 15), p(&w, 16), p(&none, 17));
    EXPECT_EQ(r, 3) << missing;
    EXPECT_TRUE(m_recorder.records().empty()) << missing;
    EXPECT_TRUE(contentOf(d.get()).empty()) << missing;
  }
  EXPECT_EQ(drawBarScheme(m_recorder.worldDraw(), nullptr, &o, &x, &y, 1, 2, 5.0, nullptr, 0), 3);
  EXPECT_EQ(drawBarScheme02(m_recorder.worldDraw(), &bar, &o, &x, &y, 1, 2, 5.0, nullptr, 0, 0, 0.8, nullptr), 3);
  EXPECT_EQ(getSchemeGripPoints(nullptr, &o, &x, &y, nullptr), 6);
  // saveAsBarScheme with a null id emits nothing and answers 0.
  m_recorder.clear();
  EXPECT_EQ(saveAsBarScheme(m_recorder.worldDraw(), &none, &o, &x, &y, 1, 2, 5.0), 0);
  EXPECT_TRUE(m_recorder.records().empty());
  // The old entry without cell data draws the bar.
  EXPECT_EQ(saveAsBarScheme(m_recorder.worldDraw(), &bar, &o, &x, &y, 1, 2, 5.0), 0);
  EXPECT_FALSE(m_recorder.records().empty());
}

// A bar whose outline collapses to a point has no scale: 3, nothing drawn (no NaN geometry).
TEST_F(SchemeCells, AnOutlineWithoutSizeFailsInsteadOfScalingToInfinity) {
  const OdDbObjectId ring = addRing(0.0, 2.0 * kPi);
  OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
  EXPECT_EQ(draw(ring, d.get()), 3);
  EXPECT_TRUE(m_recorder.records().empty());
  // A cell lower than a straight bar's text and its gap is no room (2) and draws nothing either.
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0}});
  OdSmartPtr<OdDbMemoryFiler> small = filerOf({});
  EXPECT_EQ(draw(bar, small.get(), 400.0, 12.0), 2);
  EXPECT_TRUE(m_recorder.records().empty());
}

// A straight bar along X is limited by the width; an upright one by the height and drawn at half its
// fitting scale, unless it is laid flat.
TEST_F(SchemeCells, StraightBarsFitByWidthOrAtHalfTheHeight) {
  struct Case {
    const char* name;
    V end;
    bool layFlat;
    bool horizontal;
  } cases[] = {{"along X", {2, 0, 0}, false, true},
               {"upright", {0, 2, 0}, false, false},
               {"upright laid flat", {0, 2, 0}, true, true}};
  for (const Case& c : cases) {
    const OdDbObjectId bar = add(makeBar({{0, 0, 0}, c.end}), c.name[1] == 'l' ? u"2" : c.name[0] == 'a' ? u"3" : u"4");
    SchemeSketch sketch(bar, OdGePoint3d(0, 0, 0), OdGeVector3d(400, 0, 0), OdGeVector3d(0, 150, 0), 10.0,
                        c.layFlat);
    sketch.prepare();
    ASSERT_EQ(sketch.getStatus(), 0) << c.name;
    const OdGePoint3dArray& p = sketch.getPoints();
    ASSERT_EQ(p.size(), 2u) << c.name;
    const OdGeVector3d d = p[1] - p[0];
    if (c.horizontal) {
      EXPECT_NEAR(d.y, 0.0, 1e-9) << c.name;
      EXPECT_GT(std::fabs(d.x), 300.0) << c.name;  // the width less the texts' room
      EXPECT_LE(std::fabs(d.x), 400.0) << c.name;
    } else {
      EXPECT_NEAR(d.x, 0.0, 1e-9) << c.name;
      // The height left beside the text, halved.
      EXPECT_LT(std::fabs(d.y), 75.0 + 1e-9) << c.name;
      EXPECT_GT(std::fabs(d.y), 50.0) << c.name;
    }
    // Everything lies inside the cell.
    for (const OdGePoint3d& q : p) {
      EXPECT_GE(q.x, -1e-9) << c.name;
      EXPECT_LE(q.x, 400.0 + 1e-9) << c.name;
      EXPECT_GE(q.y, -1e-9) << c.name;
      EXPECT_LE(q.y, 150.0 + 1e-9) << c.name;
    }
  }
}

// The texts of a closed stirrup lie outside it (drawn opened at its start, the three sides left whole are
// checked); a segment from right to left reads left to right; after the fit a text keeps its gap.
TEST_F(SchemeCells, TextsReadLeftToRightOutsideAClosedStirrupAtTheirGap) {
  const OdDbObjectId stirrup = add(makeBar({{0, 0, 0}, {0.4, 0, 0}, {0.4, 0.3, 0}, {0, 0.3, 0}, {0, 0, 0}}, 0.01,
                                           0.01, 0));
  SchemeSketch sketch(stirrup, OdGePoint3d(0, 0, 0), OdGeVector3d(400, 0, 0), OdGeVector3d(0, 300, 0), 10.0, false);
  EXPECT_TRUE(sketch.isOpenStirrup());
  sketch.prepare();
  ASSERT_EQ(sketch.getStatus(), 0);
  const OdGePoint3dArray& p = sketch.getPoints();
  const OdGePoint3dArray& t = sketch.getTextPositions();
  const OdGeVector3dArray& d = sketch.getTextDirections();
  ASSERT_EQ(p.size(), 5u);
  ASSERT_EQ(t.size(), 4u);
  // The rectangle of the sides not opened.
  const double x0 = std::min(p[3].x, p[1].x), x1 = std::max(p[3].x, p[1].x);
  const double y0 = std::min(p[1].y, p[2].y), y1 = std::max(p[1].y, p[2].y);
  const double h = 10.0;
  for (unsigned i = 1; i < 4; ++i) {
    EXPECT_TRUE(d[i].x > 0.5 || d[i].y > 0.5) << i;  // never upside down
    // The middle of the text's box: along its direction and up by half its height.
    const OdGeVector3d up = OdGeVector3d::kZAxis.crossProduct(d[i]);
    const OdGePoint3d mid = t[i] + d[i] * 5.0 + up * (h / 2.0);
    EXPECT_TRUE(mid.x < x0 || mid.x > x1 || mid.y < y0 || mid.y > y1) << i;
  }
  // The top side runs from right to left, reads along +X and stands its gap (a quarter of 10) above it.
  EXPECT_GT(p[2].x, p[3].x);
  EXPECT_GT(d[2].x, 0.99);
  EXPECT_DOUBLE_EQ(sketch.getGap(), 2.5);
  EXPECT_NEAR(t[2].y - p[2].y, 2.5, 1e-9);
  // The right side's text stands its gap outside the right side.
  EXPECT_NEAR(t[1].x - h - p[1].x, 2.5, 1e-9);
}

// The boxes of a sketch's texts as it lays them out: corner, direction and the measured size.
struct TextBox {
  OdGePoint3d corners[4];
};
std::vector<TextBox> textBoxes(const SchemeSketch& sketch, double height) {
  OdGiTextStyle style;
  style.setTextSize(height);
  style.setXScale(0.8);
  std::vector<TextBox> out;
  const unsigned n = std::min(sketch.getTexts().size(), sketch.getTextPositions().size());
  for (unsigned i = 0; i < n; ++i) {
    OdGePoint2d size;
    MeasureTextSize(size, style, sketch.getTexts()[i], true, -1, true);
    const OdGePoint3d p = sketch.getTextPositions()[i];
    const OdGeVector3d d = sketch.getTextDirections()[i].normal(), up = OdGeVector3d::kZAxis.crossProduct(d);
    out.push_back({{p, p + d * size.x, p + d * size.x + up * size.y, p + up * size.y}});
  }
  return out;
}
// Whether two boxes share more than an edge: apart along none of their sides.
bool overlapping(const TextBox& a, const TextBox& b) {
  for (const TextBox* box : {&a, &b})
    for (int side : {1, 3}) {
      const OdGeVector3d u = (box->corners[side] - box->corners[0]).normal();
      double a0 = 1e300, a1 = -1e300, b0 = 1e300, b1 = -1e300;
      for (const OdGePoint3d& c : a.corners) a0 = std::min(a0, c.asVector().dotProduct(u)), a1 = std::max(a1, c.asVector().dotProduct(u));
      for (const OdGePoint3d& c : b.corners) b0 = std::min(b0, c.asVector().dotProduct(u)), b1 = std::max(b1, c.asVector().dotProduct(u));
      if (a1 <= b0 + 1e-6 || b1 <= a0 + 1e-6) return false;
    }
  return true;
}

// A stirrup hooked at both ends of its closing corner and a hooked U bar, in a cell of the schedule's size
// and in a wide one: the hook lengths stand clear of each other and of the side lengths, and neither the
// line nor a text leaves the cell (the room is that of the fitted sketch, not of the bar at its own size).
TEST_F(SchemeCells, TextsStandApartInsideCellsOfAnySize) {
  YlRcBarAnchor hook(OdGeVector3d(1, 0, 0), 1, 4.0, 0.0, 0.056, 7.0);
  hook.length = 0.056;
  YlRcBarDefinitionPtr stirrup =
      makeBar({{0, 0, 0}, {0.252, 0, 0}, {0.252, 0.552, 0}, {0, 0.552, 0}, {0, 0, 0}}, 0.008, 0.01, 0);
  YlRcBarDefinitionPtr u = makeBar({{0, 0.5, 0}, {0, 0, 0}, {0.3, 0, 0}, {0.3, 0.5, 0}}, 0.016, 0.01);
  for (YlRcBarDefinitionPtr* bar : {&stirrup, &u}) {
    YlRcBarAnchor pair[2] = {hook, hook};
    pair[1].direction = OdGeVector3d(0, 1, 0);
    (*bar)->setAnchorsSimple(pair);
  }
  const OdDbObjectId ids[] = {add(stirrup, u"7"), add(u, u"8")};
  struct Case {
    const char* name;
    double width, height, text;
  } cases[] = {{"a schedule's shape cell", 36.0, 13.5, 2.5}, {"a wide cell", 400.0, 150.0, 10.0}};
  for (const OdDbObjectId& id : ids) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (id == ids[0] ? "stirrup, " : "U bar, ") << c.name);
      const OdGePoint3d corner(10, 20, 0);
      SchemeSketch sketch(id, corner, OdGeVector3d(c.width, 0, 0), OdGeVector3d(0, c.height, 0), c.text, false);
      sketch.prepare();
      ASSERT_EQ(sketch.getStatus(), 0);
      const std::vector<TextBox> boxes = textBoxes(sketch, c.text);
      ASSERT_GE(boxes.size(), 4u);
      auto inside = [&](const OdGePoint3d& q) {
        return q.x >= corner.x - 1e-6 && q.x <= corner.x + c.width + 1e-6 && q.y >= corner.y - 1e-6 &&
               q.y <= corner.y + c.height + 1e-6;
      };
      for (const OdGePoint3d& q : sketch.getPoints()) EXPECT_TRUE(inside(q)) << q.x << "," << q.y;
      for (unsigned i = 0; i < boxes.size(); ++i) {
        for (const OdGePoint3d& q : boxes[i].corners) EXPECT_TRUE(inside(q)) << "text " << i << " at " << q.x << "," << q.y;
        for (unsigned j = 0; j < i; ++j) EXPECT_FALSE(overlapping(boxes[i], boxes[j])) << "texts " << j << " and " << i;
      }
    }
  }
}

// A closed stirrup that no bar places and whose count is not overwritten draws nothing and leaves its cell
// empty; once a bar places it the next empty cell is opened as that bar, and after the bar is erased again
// the cell is left empty as before: the placed bars it looks up follow the drawing.
TEST_F(SchemeCells, AClosedStirrupCellFollowsTheBarsThatPlaceIt) {
  const OdDbObjectId stirrup = add(makeBar({{0, 0, 0}, {0.4, 0, 0}, {0.4, 0.3, 0}, {0, 0.3, 0}, {0, 0, 0}}, 0.01,
                                           0.01, 0));
  const OdDbObjectId other = addBar({{0, 0, 0}, {1, 0, 0}});
  auto drawnInto = [&](int32_t expected) {
    OdSmartPtr<OdDbMemoryFiler> cell = filerOf({});
    EXPECT_EQ(draw(stirrup, cell.get()), expected);
    return contentOf(cell.get()).size();
  };
  EXPECT_EQ(drawnInto(0), 0u);
  EXPECT_EQ(drawnInto(0), 0u);
  auto place = [&](const OdDbObjectId& definition) {
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    OdDbBlockTableRecordPtr space = m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    return space->appendOdDbEntity(OdDbEntity::cast(r).get());
  };
  place(other);
  EXPECT_EQ(drawnInto(0), 0u);  // a bar of another mark
  const OdDbObjectId placed = place(stirrup);
  OdSmartPtr<OdDbMemoryFiler> cell = filerOf({});
  EXPECT_EQ(draw(stirrup, cell.get()), 1);
  EXPECT_EQ(positionsOf(contentOf(cell.get())).size(), 4u);
  placed.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(drawnInto(0), 0u);
}

// The placed bars go with their drawing: in a drawing opened in the place of a closed one, a closed
// stirrup placed before its first draw there is drawn as its bar, not looked up in the closed one's list.
TEST_F(SchemeCells, AClosedStirrupCellGoesWithItsDrawing) {
  const auto drawn = [&](const OdDbObjectId& stirrup) {
    OdSmartPtr<OdDbMemoryFiler> cell = filerOf({});
    return draw(stirrup, cell.get());
  };
  std::uintptr_t closed = 0;
  {
    ScratchDrawing first;
    ASSERT_EQ(drawn(closedStirrupIn(first.get())), 0);  // placed by no bar
    closed = reinterpret_cast<std::uintptr_t>(first.get());
  }
  std::optional<ScratchDrawing> second;
  if (!OpenAtAddress(second, closed)) GTEST_SKIP() << "no new drawing took the closed one's address";
  OdDbDatabase* db = second->get();
  const OdDbObjectId stirrup = closedStirrupIn(db);
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), stirrup, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
      ->appendOdDbEntity(OdDbEntity::cast(r).get());
  r.release();
  EXPECT_EQ(drawn(stirrup), 1);
}

// A shape cell looks up the placed bars of its table's drawing, whichever drawing works: the same closed
// stirrup under mark "1" in two open drawings, placed far from the origin upright (side view) in the first
// and in plan in the second, opens at its start in the first and at its end in the second, each drawn
// while either drawing works. Erasing the first drawing's bar leaves its cell empty; undoing brings it back.
TEST_F(SchemeCells, AShapeCellOpensAsTheBarOfItsOwnDrawing) {
  const auto placedIn = [](OdDbDatabase* db, const OdGeVector3d& y, const OdGeVector3d& z, OdDbObjectId& bar) {
    const OdDbObjectId id = closedStirrupIn(db);
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(2500, -700, 300), OdGeVector3d::kXAxis, y, z, OdDbObjectId(),
                                         id, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    bar = OdDbBlockTableRecordPtr(db->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
              ->appendOdDbEntity(OdDbEntity::cast(r).get());
    return id;
  };
  // The status of a new cell's draw and, when written, whether the stream opens the stirrup at its start.
  const auto opened = [&](const OdDbObjectId& stirrup) {
    OdSmartPtr<OdDbMemoryFiler> cell = filerOf({});
    const int32_t status = draw(stirrup, cell.get());
    const Bytes bytes = contentOf(cell.get());
    if (bytes.empty()) return std::pair<int32_t, int>(status, -1);
    OdSmartPtr<OdDbMemoryFiler> read = filerOf(bytes);
    read->rdInt8();
    read->rdInt8();
    EXPECT_TRUE(read->rdBool());  // opened
    return std::pair<int32_t, int>(status, read->rdBool() ? 1 : 0);
  };
  OdDbDatabase* first = m_drawing.get();
  OdDbObjectId uprightBar, planBar;
  const OdDbObjectId upright = placedIn(first, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis, uprightBar);
  ScratchDrawing other;
  OdDbDatabase* second = other.get();
  const OdDbObjectId inPlan = placedIn(second, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, planBar);
  const struct {
    const OdDbObjectId* stirrup;
    OdDbDatabase* working;
    int atStart;
  } cases[] = {{&upright, second, 1}, {&inPlan, first, 0}, {&upright, first, 1},
               {&inPlan, second, 0}, {&upright, second, 1}, {&inPlan, first, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.stirrup == &upright ? "the upright bar's cell, " : "the plan bar's cell, ")
                                    << (c.working == first ? "its first drawing working" : "the second working"));
    oddbHostAppServices()->setWorkingDatabase(c.working);
    EXPECT_EQ(opened(*c.stirrup), (std::pair<int32_t, int>(1, c.atStart)));
  }
  // A change in the drawing that is not the working one reaches its cells.
  oddbHostAppServices()->setWorkingDatabase(second);
  first->startUndoRecord();
  uprightBar.safeOpenObject(OdDb::kForWrite)->erase();
  EXPECT_EQ(opened(upright), (std::pair<int32_t, int>(0, -1)));
  EXPECT_EQ(opened(inPlan), (std::pair<int32_t, int>(1, 0)));
  first->undo();
  EXPECT_FALSE(uprightBar.isErased());
  EXPECT_EQ(opened(upright), (std::pair<int32_t, int>(1, 1)));
}

// A ring of a full turn: overlap 0, the four points of kinds 2, 2, 2, 32, three texts stored; a spring with
// m dimensions stores 2m points.
TEST_F(SchemeCells, RingsAndSpringsStoreTheirTextPositions) {
  const OdDbObjectId ring = addRing(0.4, 2.0 * kPi);
  OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
  ASSERT_EQ(draw(ring, d.get()), 1);
  const Bytes ringStream = contentOf(d.get());
  const std::vector<OdGePoint2d> ringTexts = positionsOf(ringStream);
  EXPECT_EQ(ringTexts.size(), 3u);
  EXPECT_EQ(ringStream, streamOf(2, false, true, false, 0.5235987755983, 3, ringTexts));
  const std::vector<std::u16string> texts = textsOf(m_recorder);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0], u"0");
  SchemeSketch sketch(ring, OdGePoint3d(), OdGeVector3d(400, 0, 0), OdGeVector3d(0, 150, 0), 10.0, false);
  sketch.prepare();
  const OdArray<int32_t>& kinds = sketch.getVertexKinds();
  ASSERT_EQ(kinds.size(), 4u);
  EXPECT_EQ(kinds[0], 2);
  EXPECT_EQ(kinds[1], 2);
  EXPECT_EQ(kinds[2], 2);
  EXPECT_EQ(kinds[3], 32);
  // The diameter line with two open arrowheads, each three points of the text height.
  int arrows = 0;
  for (const OdGiRecord& r : m_recorder.records())
    if (r.kind == OdGiRecord::kPolyline && r.points.size() == 3 && r.traits.color == 2) ++arrows;
  EXPECT_EQ(arrows, 2);

  const OdDbObjectId spring = addSpring({0.05, 0.1, 0.05}, {0.2, 0.4, 0.2});
  m_recorder.clear();
  OdSmartPtr<OdDbMemoryFiler> s = filerOf({});
  ASSERT_EQ(draw(spring, s.get(), 400.0, 400.0), 1);
  SchemeSketch springSketch(spring, OdGePoint3d(), OdGeVector3d(400, 0, 0), OdGeVector3d(0, 400, 0), 10.0, false);
  springSketch.prepare();
  const unsigned m = springSketch.springDimensionCount();
  ASSERT_GT(m, 0u);
  const Bytes springStream = contentOf(s.get());
  const std::vector<OdGePoint2d> springPoints = positionsOf(springStream);
  EXPECT_EQ(springPoints.size(), 2u * m);
  EXPECT_EQ(springStream, streamOf(2, false, true, false, 0.5235987755983, static_cast<int32_t>(2 * m), springPoints));
  OdSmartPtr<OdDbMemoryFiler> again = filerOf(contentOf(s.get()));
  EXPECT_EQ(draw(spring, again.get(), 400.0, 400.0), 0);
}

// What is drawn: one polyline for an ordinary bar with one "R=" text and one dashed mark per arc; the same
// bar as plain primitives for saving.
TEST_F(SchemeCells, AnOrdinaryBarDrawsAsOnePolylineWithARadiusPerArc) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0, true}, {1.3, 0.3, 0}, {1.6, 0, 0}, {2.6, 0, 0}});
  OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
  ASSERT_EQ(draw(bar, d.get(), 600.0, 200.0), 1);
  // The scheme line is one polyline entity drawn in the line colour: its pieces (line, arc, line) come
  // from one nested drawing.
  std::vector<OdGiRecord::Kind> line;
  for (const OdGiRecord& r : m_recorder.records())
    if (r.depth == 1) {
      EXPECT_EQ(r.traits.color, 1);
      line.push_back(r.kind);
    }
  EXPECT_EQ(line, (std::vector<OdGiRecord::Kind>{OdGiRecord::kPolyline, OdGiRecord::kCircularArc,
                                                 OdGiRecord::kPolyline}));
  int radius = 0;
  for (const std::u16string& t : textsOf(m_recorder)) radius += t.rfind(u"R=", 0) == 0;
  EXPECT_EQ(radius, 1);
  // The radius mark: two dashed lines from the arc's ends towards its centre, in the text colour.
  int dashed = 0;
  for (const OdGiRecord& r : m_recorder.records())
    if (r.kind == OdGiRecord::kPolyline && r.depth == 0 && r.traits.lineType && r.traits.color == 2) ++dashed;
  EXPECT_EQ(dashed, 2);

  m_recorder.clear();
  OdSmartPtr<OdDbMemoryFiler> saved = filerOf(contentOf(d.get()));
  EXPECT_EQ(draw(bar, saved.get(), 600.0, 200.0, false, true), 0);
  EXPECT_EQ(count(m_recorder, OdGiRecord::kPline), 0);
  EXPECT_GE(count(m_recorder, OdGiRecord::kCircularArc), 1);
  EXPECT_EQ(textsOf(m_recorder).size(), 4u);  // three segments and the radius
}

// The dashed radius marks of a cell drawn or saved while another drawing works take the linetype of the
// table's own drawing, loaded there; the working drawing's linetypes are left alone.
TEST_F(SchemeCells, ARadiusMarkIsDashedInTheCellsOwnDrawing) {
  const OdDbObjectId bar = addBar({{0, 0, 0}, {1, 0, 0, true}, {1.3, 0.3, 0}, {1.6, 0, 0}, {2.6, 0, 0}});
  OdDbDatabase* first = m_drawing.get();
  ScratchDrawing other;
  const auto dashedIn = [](OdDbDatabase* db) {
    OdDbSymbolTablePtr table = db->getLinetypeTableId().safeOpenObject();
    return table->getAt(OdString(u"DASHED"));
  };
  ASSERT_TRUE(dashedIn(first).isNull());
  ASSERT_TRUE(dashedIn(other.get()).isNull());
  for (bool saving : {false, true}) {
    SCOPED_TRACE(saving ? "saved" : "drawn");
    m_recorder.clear();
    OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
    EXPECT_EQ(draw(bar, d.get(), 600.0, 200.0, false, saving), 1);
    const OdDbObjectId dashed = dashedIn(first);
    ASSERT_FALSE(dashed.isNull());
    EXPECT_TRUE(dashedIn(other.get()).isNull());
    int marks = 0;
    for (const OdGiRecord& r : m_recorder.records())
      if (r.kind == OdGiRecord::kPolyline && r.depth == 0 && r.traits.lineType && r.traits.color == 2) {
        ++marks;
        EXPECT_EQ(OdDbObjectId(r.traits.lineType), dashed);
      }
    EXPECT_EQ(marks, 2);
  }
}

// A spring cell's dimensions take their arrow block "_Open30" from the table's own drawing, whichever
// drawing works: solid heads while only the working drawing has the block, then, once the cell's drawing
// has it and the working one not, the block's circle at each arrow.
TEST_F(SchemeCells, SpringDimensionArrowsComeFromTheCellsOwnDrawing) {
  const auto withArrowBlock = [](OdDbDatabase* db) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(u"_Open30");
    OdDbBlockTablePtr(db->getBlockTableId().safeOpenObject(OdDb::kForWrite))->add(block.get());
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setRadius(0.5);
    block->appendOdDbEntity(circle.get());
  };
  const OdDbObjectId spring = addSpring({0.05, 0.1, 0.05}, {0.2, 0.4, 0.2});
  const auto circlesDrawn = [&] {
    m_recorder.clear();
    OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
    EXPECT_EQ(draw(spring, d.get(), 400.0, 400.0), 1);
    return count(m_recorder, OdGiRecord::kCircle);
  };
  ScratchDrawing withBlock;
  withArrowBlock(withBlock.get());
  EXPECT_EQ(circlesDrawn(), 0);
  withArrowBlock(m_drawing.get());
  ScratchDrawing without;
  EXPECT_GT(circlesDrawn(), 0);
}

// A spatial bar with two arcs: both arcs drawn from their own records (kind 64), each with its "R=" text,
// and its stream of one position per text.
TEST_F(SchemeCells, ASpatialBarBreaksItsLineAtEachArc) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {0.5, 0, 0, true}, {0.7, 0.2, 0}, {0.7, 0.4, 0.1},
                                      {0.7, 0.8, 0.3, true}, {0.7, 1.0, 0.6}, {0.9, 1.1, 0.6}, {1.4, 1.1, 0.6}});
  YlRcBarDefinitionPtr spatial(new YlRcBarDefinitionSpatial(*bar, u"9"), kOdRxObjAttach);
  const OdDbObjectId id = add(spatial, u"9");
  SchemeSketch sketch(id, OdGePoint3d(), OdGeVector3d(600, 0, 0), OdGeVector3d(0, 400, 0), 10.0, false);
  sketch.prepare();
  ASSERT_EQ(sketch.getStatus(), 0);
  EXPECT_EQ(sketch.getKind(), SchemeSketch::kSpatial);
  int arcs = 0;
  for (int32_t k : sketch.getVertexKinds()) arcs += k == 64;
  EXPECT_EQ(arcs, 2);
  OdSmartPtr<OdDbMemoryFiler> d = filerOf({});
  ASSERT_EQ(draw(id, d.get(), 600.0, 400.0), 1);
  int radius = 0;
  for (const std::u16string& t : textsOf(m_recorder)) radius += t.rfind(u"R=", 0) == 0;
  EXPECT_EQ(radius, 2);
  EXPECT_EQ(positionsOf(contentOf(d.get())).size(), textsOf(m_recorder).size());
  for (const OdGiRecord& r : m_recorder.records())
    for (const OdGePoint3d& p : r.points) {
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
