// The arc row dimension: its record, centre and segments, texts, drawing, grips and the queries the
// description commands ask of it, over rows of radial bars.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <filesystem>
#include <iterator>

#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "DbText.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "drawing_read.h"
#include "YlRcBarCut.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "TZDataBarDraw.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "host_run.h"
#include "placed_row.h"
#include "description_module.h"
#include "row_fixture.h"
#include "win/text.h"

namespace {

struct Arc : YlShBarArcDimension {
  using YlShBarArcDimension::barExtentVecs;
  using YlShBarArcDimension::barIds;
  using YlShBarArcDimension::calculateAngle;
  using YlShBarArcDimension::calculateParams;
  using YlShBarArcDimension::calculatePoints;
  using YlShBarArcDimension::calculateSegments;
  using YlShBarArcDimension::clockwise;
  using YlShBarArcDimension::descIds;
  using YlShBarArcDimension::dimPoints;
  using YlShBarArcDimension::dimTextStyle;
  using YlShBarArcDimension::firstDescribedBar;
  using YlShBarArcDimension::getCutRadius;
  using YlShBarArcDimension::getDistAmongBars;
  using YlShBarArcDimension::getPointBetween;
  using YlShBarArcDimension::insertPoints;
  using YlShBarArcDimension::lastDescribedBar;
  using YlShBarArcDimension::metricFactor;
  using YlShBarArcDimension::radius;
  using YlShBarArcDimension::ratedDist;
  using YlShBarArcDimension::rowCenter;
  using YlShBarArcDimension::stringCount;
  using YlShBarArcDimension::strings;
  using YlShBarArcDimension::subDimAnchors;
  using YlShBarArcDimension::textHeight;
  using YlShBarArcDimension::textOffsets;
  using YlShBarArcDimension::textVecs;
  using YlShBarArcDimension::outerIndices;
  using YlShBarArcDimension::minBounce;
};
typedef OdSmartPtr<Arc> ArcPtr;

constexpr double kDeg = M_PI / 180.0;

// A row cut of radial bars about the origin, from radius `rNear` to `rFar` (drawing units), at the given angles in degrees
// (NAN: not in the cut). With `asPoints` the bars stand across the cut at `rNear`.
Row makeFan(OdDbDatabase* db, std::initializer_list<double> degrees, double rNear = 1000.0, double rFar = 1200.0,
            bool asPoints = false, const OdGePoint3d& centre = OdGePoint3d::kOrigin) {
  OdArray<OdGeMatrix3d> placements;
  OdArray<bool> inCut;
  for (double a : degrees) {
    OdGeMatrix3d m = OdGeMatrix3d::rotation(std::isnan(a) ? 0.0 : a * kDeg, OdGeVector3d::kZAxis);
    if (asPoints)
      m = m * OdGeMatrix3d::translation(OdGeVector3d(rNear, 0, 0)) * OdGeMatrix3d::rotation(-M_PI / 2, OdGeVector3d::kYAxis);
    placements.append(OdGeMatrix3d::translation(centre.asVector()) * m);
    inCut.append(!std::isnan(a));
  }
  Row made;
  made.cutId = asPoints ? placedRowCut(db, OdGePoint3d(0, 0, 0), OdGePoint3d(0.2, 0, 0), placements, inCut, &made.referenceId)
                        : placedRowCut(db, OdGePoint3d(rNear / 1000.0, 0, 0), OdGePoint3d(rFar / 1000.0, 0, 0), placements,
                                       inCut, &made.referenceId);
  EXPECT_FALSE(made.cutId.isNull());
  return made;
}

std::vector<OdInt32> vec(const OdArray<OdInt32>& a) { return std::vector<OdInt32>(a.begin(), a.end()); }

std::vector<std::string> texts(const Arc& d) {
  std::vector<std::string> out;
  for (int i = 0; i < d.stringCount(); ++i) {
    const char16_t* t = d.strings.partAt(i).getString();
    out.push_back(t ? win::utf16ToUtf8(t) : "");
  }
  return out;
}

class ArcDimension : public ::testing::Test {
protected:
  void SetUp() override { loadDimensionModules(); }

  // An arc dimension of bars first to last of the cut, in model space, its arc at `cutRadius`; its text
  // style the settings' own unless given.
  ArcPtr placed(const OdDbObjectId& cut, OdInt32 first, OdInt32 last, double cutRadius = 1300.0,
                OdInt32 rated = 0, OdInt32 style = TZDataBarDraw().RowDimStyle) {
    ArcPtr d(new Arc(), kOdRxObjAttach);
    d->barIds = OdDbObjectIdArray({cut});
    d->firstDescribedBar = first;
    d->lastDescribedBar = last;
    d->ratedDist = rated;
    d->dimTextStyle = style;
    d->reorganize(false);
    d->setCutRadius(cutRadius);
    d->reorganize(false);
    OdDbBlockTableRecordPtr space = scratch.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    space->appendOdDbEntity(d.get());
    return d;
  }

  ScratchDrawing scratch;
};

}  // namespace

TEST_F(ArcDimension, Registration) {
  EXPECT_EQ(YlShBarArcDimension::desc()->name(), OdString(u"YlShBarArcDimension"));
  EXPECT_EQ(YlShBarArcDimension::desc()->myParent(), YlShBarRowDimension::desc());
  EXPECT_EQ(YlShBarArcDimension::desc()->appName(), OdString(u"YlShBarArcDimension | Description: MOBREL+ RC"));
  EXPECT_EQ(YlShBarArcDimension::desc()->proxyFlags(), 1);
}

// The centre and the breaks: the first comparison is made between the second and the third space.
TEST_F(ArcDimension, CentreAndSegments) {
  struct Case {
    const char* name;
    std::initializer_list<double> degrees;
    std::vector<OdInt32> segments;
  } cases[] = {
      {"two bars draw nothing", {0, 10}, {}},
      {"three equal spaces", {0, 10, 20}, {0, 2}},
      {"first space differs: no break at the second bar", {0, 5, 15, 25}, {0, 3}},
      {"third space differs: a break at the third bar", {0, 10, 20, 25}, {0, 2, 3}},
      {"clockwise row", {20, 10, 0}, {0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Row row = makeFan(scratch.get(), c.degrees);
    ArcPtr d = placed(row.cutId, 0, static_cast<OdInt32>(c.degrees.size()) - 1);
    EXPECT_TRUE(d->rowCenter.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(1e-6))) << d->rowCenter.x << " " << d->rowCenter.y;
    OdArray<OdInt32> segments;
    ASSERT_TRUE(d->calculateSegments(segments, nullptr, false, false));
    EXPECT_EQ(vec(segments), c.segments);
    // Near ends first.
    ASSERT_EQ(d->dimPoints.length(), 2 * c.degrees.size());
    EXPECT_NEAR(d->dimPoints[0].distanceTo(OdGePoint3d::kOrigin), 1000.0, 1e-6);
    EXPECT_NEAR(d->dimPoints[1].distanceTo(OdGePoint3d::kOrigin), 1200.0, 1e-6);
    EXPECT_EQ(d->insertPoints.length(), c.segments.size());
  }
  // The sense follows the row and signs the angles.
  const Row ccw = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(ccw.cutId, 0, 2);
  EXPECT_TRUE(d->clockwise);
  EXPECT_NEAR(d->calculateAngle(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis), M_PI / 2, 1e-12);
  const Row cw = makeFan(scratch.get(), {20, 10, 0});
  ArcPtr e = placed(cw.cutId, 0, 2);
  EXPECT_FALSE(e->clockwise);
  EXPECT_NEAR(e->calculateAngle(OdGeVector3d::kXAxis, OdGeVector3d::kYAxis), M_PI / 2 - 2 * M_PI, 1e-12);
}

// Bars perpendicular to the cut are points: the centre comes from their placements' diagonals and from the
// circle through three near ends.
TEST_F(ArcDimension, BarsSeenAsPoints) {
  const Row row = makeFan(scratch.get(), {0, 10, 20, 30}, 1000.0, 1000.0, true);
  ArcPtr d = placed(row.cutId, 0, 3);
  OdArray<OdInt32> segments;
  d->dimPoints.clear();
  ASSERT_TRUE(d->calculateSegments(segments, nullptr, false, false));
  EXPECT_EQ(vec(segments), std::vector<OdInt32>({0, 3}));
}

TEST_F(ArcDimension, TextsByStyleAndRatedPoint) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  struct Case {
    OdInt32 rated, style;
    const char* text;
  } cases[] = {
      // 20 degrees at radius 1000, 1100 and 1200: 349.07, 383.97, 418.88.
      {0, 0, "2x175=349"},
      {1, 0, "2x192=384"},
      {2, 0, "2x209=419"},
      {0, 1, "349"},
      {0, 2, "2x175"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ArcPtr d = placed(row.cutId, 0, 2, 1300.0, c.rated, c.style);
    EXPECT_EQ(texts(*d), std::vector<std::string>({c.text}));
  }
}

// After the angle rule every text reads from below or from the right: its angle in (-59.5, 120.5] degrees.
TEST_F(ArcDimension, TextAnglesReadUpright) {
  for (double start = 0.0; start < 360.0; start += 15.0) {
    SCOPED_TRACE(start);
    const Row row = makeFan(scratch.get(), {start, start + 10, start + 20});
    ArcPtr d = placed(row.cutId, 0, 2);
    ASSERT_EQ(d->stringCount(), 1);
    const double g = d->strings.partAt(0).getAngle();
    EXPECT_GT(g, -59.5 * kDeg);
    EXPECT_LE(g, 120.5 * kDeg + 1e-12);
  }
}

// The arc at the cut radius between the outer marks; the extension lines from the bars' near ends when the
// arc lies inside, none when it crosses the bars; all in the colour the marks leave.
TEST_F(ArcDimension, DrawsItsArcMarksAndTexts) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  struct Case {
    double cutRadius;
    size_t extensionLines;
  } cases[] = {{700.0, 2}, {1500.0, 2}, {1100.0, 0}};  // bars from 1000 to 1200, minBounce 250
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cutRadius);
    ArcPtr d = placed(row.cutId, 0, 2, c.cutRadius);
    OdGiRecorder recorder;
    d->worldDraw(recorder.worldDraw());

    size_t arcs = 0, lines = 0, text = 0;
    for (const OdGiRecord& r : recorder.records()) {
      if (r.kind == OdGiRecord::kCircularArc) {
        ++arcs;
        EXPECT_NEAR(r.radius, c.cutRadius, 1e-6);
        EXPECT_NEAR(r.sweepAngle, 20 * kDeg, 1e-9);
        EXPECT_EQ(r.traits.color, d->getMarkColor());
      } else if (r.kind == OdGiRecord::kPolyline && r.points.size() == 2 &&
                 std::fabs(r.points[0].distanceTo(OdGePoint3d::kOrigin) - r.points[1].distanceTo(OdGePoint3d::kOrigin)) > 1) {
        ++lines;
        EXPECT_EQ(r.traits.color, d->getMarkColor());
      } else if (r.kind == OdGiRecord::kText) {
        ++text;
        EXPECT_EQ(r.traits.color, d->getTextColor());
      }
    }
    EXPECT_EQ(arcs, 1u);
    EXPECT_EQ(lines, c.extensionLines);
    EXPECT_EQ(text, 1u);
  }
  // Two bars: nothing at all.
  const Row two = makeFan(scratch.get(), {0, 10});
  ArcPtr d = placed(two.cutId, 0, 1);
  OdGiRecorder recorder;
  d->worldDraw(recorder.worldDraw());
  EXPECT_TRUE(recorder.records().empty());
}

// The explode of the row dimension applies: the pieces its draw collects, on its layer: the text and the
// dimension arc, the extension lines with their marks.
TEST_F(ArcDimension, ExplodesIntoWhatItDraws) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(row.cutId, 0, 2);
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(d->explode(pieces), eOk);
  std::vector<std::string> texts;
  size_t arcs = 0;
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntity* e = OdDbEntity::cast(piece).get();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->layerId(), d->layerId());
    if (OdDbText* t = OdDbText::cast(piece).get()) texts.push_back(win::utf16ToUtf8(t->textString().c_str()));
    if (OdDbArc* a = OdDbArc::cast(piece).get()) {
      ++arcs;
      EXPECT_NEAR(a->radius(), 1300.0, 1e-6);
    }
  }
  EXPECT_EQ(texts, std::vector<std::string>({"349"}));
  EXPECT_EQ(arcs, 1u);
  EXPECT_GT(pieces.size(), 2u);
}

// Colours and a text height set on one dimension stay: its draw uses them and does not read the
// settings over them.
TEST_F(ArcDimension, WhatIsSetOnTheDimensionStaysThroughItsDraw) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(row.cutId, 0, 2);
  d->setTextColor(3);
  d->setMarkColor(5);
  d->setTextHeight(d->textHeight * 2);
  const double height = d->textHeight;
  for (int draw = 0; draw < 2; ++draw) {
    SCOPED_TRACE(draw);
    OdGiRecorder recorder;
    d->worldDraw(recorder.worldDraw());
    size_t texts = 0, arcs = 0;
    for (const OdGiRecord& r : recorder.records()) {
      if (r.kind == OdGiRecord::kText) {
        ++texts;
        EXPECT_EQ(r.traits.color, 3);
      } else if (r.kind == OdGiRecord::kCircularArc) {
        ++arcs;
        EXPECT_EQ(r.traits.color, 5);
      }
    }
    EXPECT_EQ(texts, 1u);
    EXPECT_EQ(arcs, 1u);
    EXPECT_EQ(d->getTextColor(), 3);
    EXPECT_EQ(d->getMarkColor(), 5);
    EXPECT_EQ(d->textHeight, height);
  }
}

// Grips 0 to 2 set the cut radius to their moved distance from the centre, grip 3 moves the first text;
// only the first index counts; a transformation changes nothing.
TEST_F(ArcDimension, GripsAndTransform) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  struct Case {
    int grip;
    OdGeVector3d offset;
    double cutRadius;
    bool textMoved;
  } cases[] = {
      {0, OdGeVector3d(0, 0, 0), 1300.0, false},
      {1, OdGeVector3d(100, 0, 0), 1400.0, false},
      {2, OdGeVector3d(0, 0, 0), 1300.0, false},
      {3, OdGeVector3d(5, 7, 0), 1300.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grip);
    ArcPtr d = placed(row.cutId, 0, 2, 1300.0, 0, 3);
    OdGePoint3dArray grips;
    ASSERT_EQ(d->getGripPoints(grips), eOk);
    ASSERT_EQ(grips.length(), 4u);
    EXPECT_NEAR(grips[0].distanceTo(OdGePoint3d::kOrigin), 1300.0, 1e-6);
    EXPECT_TRUE(grips[1].isEqualTo(OdGePoint3d(1300, 0, 0), OdGeTol(1e-6)));
    EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(grips[0] - OdGePoint3d::kOrigin), 10 * kDeg, 1e-9);
    ASSERT_EQ(d->moveGripPointsAt(OdIntArray({c.grip, 1}), c.offset), eOk);
    EXPECT_NEAR(d->getCutRadius(), c.cutRadius, 1e-6);
    // Only the grip that moves the text gives it an offset.
    ASSERT_EQ(d->textOffsets.length(), c.textMoved ? 1u : 0u);
    if (c.textMoved) EXPECT_TRUE(d->textOffsets[0].isEqualTo(OdGeVector3d(5, 7, 0)));
  }
  ArcPtr d = placed(row.cutId, 0, 2, 1300.0, 0, 0);  // no text: the extents end at the arc
  const double before = d->getCutRadius();
  EXPECT_EQ(d->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_EQ(d->getCutRadius(), before);
  EXPECT_TRUE(d->rowCenter.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(1e-6)));
  OdGePoint3dArray snaps;
  OdIntArray geometry;
  EXPECT_EQ(d->getOsnapPoints(OdDb::kOsModeCen, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), snaps, geometry), eOk);
  ASSERT_EQ(snaps.length(), 1u);
  snaps.clear();
  EXPECT_EQ(d->getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d(), snaps, geometry), eOk);
  EXPECT_EQ(snaps.length(), 2u);
  OdGeExtents3d extents;
  EXPECT_EQ(d->getGeomExtents(extents), eOk);
  EXPECT_NEAR(extents.maxPoint().x, 1300.0, 1e-6);
}

// Setting the cut radius moves each attached description radially by the change.
TEST_F(ArcDimension, CutRadiusCarriesDescriptions) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(row.cutId, 0, 2);
  OdDbObjectId id;
  const OdDbObjectId none;
  ASSERT_EQ(d->autoPlaceOneDesc(0, 2, u"", u"", false, false, id, none, none, none, none, 0, OdGeVector3d(), 0.0,
                                OdGeVector3d(), OdGeVector3d(), false, OdGePoint3d(), OdGePoint3d()),
            0);
  ASSERT_TRUE(d->descIds.contains(id));
  OdGePoint3d before;
  {
    YlShBarDescriptionPtr desc = YlShBarDescription::cast(id.openObject());
    before = desc->insertPoint();
  }
  // Outside the arc on the bisector of the two bars.
  EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(before - OdGePoint3d::kOrigin), 10 * kDeg, 1e-6);
  EXPECT_GT(before.distanceTo(OdGePoint3d::kOrigin), 1300.0);
  d->setCutRadius(1500.0);
  YlShBarDescriptionPtr desc = YlShBarDescription::cast(id.openObject());
  EXPECT_NEAR(desc->insertPoint().distanceTo(OdGePoint3d::kOrigin) - before.distanceTo(OdGePoint3d::kOrigin), 200.0,
              1e-6);
}

// The distance between the middle bars of a range at the rated point; parallel bars have none.
TEST_F(ArcDimension, DistanceAmongBars) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  for (OdInt32 rated : {0, 1, 2}) {
    SCOPED_TRACE(rated);
    ArcPtr d = placed(row.cutId, 0, 2, 1300.0, rated);
    char16_t text[Mobrel::kDescTextSize] = {};
    ASSERT_EQ(d->getDistAmongBars(OdDbObjectId(), 0, 1, text, false), 0);
    const double expected = (1.0 + 0.1 * rated) * 10 * kDeg;  // stored metres
    EXPECT_NEAR(std::stod(win::utf16ToUtf8(text)), expected, 1e-6);
  }
  const Row parallel = makeRow(scratch.get(), {0, 100, 200});
  ArcPtr d = placed(parallel.cutId, 0, 2);
  char16_t text[Mobrel::kDescTextSize] = u"kept";
  EXPECT_EQ(d->getDistAmongBars(OdDbObjectId(), 0, 1, text, false), 4);
  EXPECT_EQ(std::u16string(text), u"kept");
}

// Droop points lie on the stored radius; a bar outside the described range gives none, and no point
// between; two sub-dimensions of one bar give no text for their stretch.
TEST_F(ArcDimension, QueriesOutsideTheRange) {
  const Row row = makeFan(scratch.get(), {NAN, 0, 10, 20});
  ArcPtr d = placed(row.cutId, 1, 3);
  d->radius = 1.1;  // stored: 1100 drawn only with a unit factor of 1
  OdGePoint3d p(7, 7, 7), q(8, 8, 8);
  ASSERT_TRUE(d->getDroopPoints(2, p, q));
  EXPECT_NEAR(p.distanceTo(OdGePoint3d::kOrigin), 1.1, 1e-9);
  EXPECT_NEAR(OdGeVector3d::kXAxis.angleTo(p - OdGePoint3d::kOrigin), 10 * kDeg, 1e-9);
  EXPECT_NEAR((q - p).dotProduct(p - OdGePoint3d::kOrigin), 0.0, 1e-9);
  for (int bar : {0, 4, -1}) {
    SCOPED_TRACE(bar);
    OdGePoint3d a(7, 7, 7), b(8, 8, 8);
    EXPECT_FALSE(d->getDroopPoints(bar, a, b));
    EXPECT_EQ(a, OdGePoint3d(7, 7, 7));
    EXPECT_EQ(b, OdGePoint3d(8, 8, 8));
    EXPECT_EQ(d->getPointBetween(bar, 3), OdGePoint3d::kOrigin);
  }
  ArcPtr e = placed(row.cutId, 1, 3);
  e->subDimAnchors[1].barIndex = e->subDimAnchors[0].barIndex;
  ASSERT_TRUE(e->calculateTexts(OdArray<OdInt32>()));
  EXPECT_EQ(e->stringCount(), 0);
}

namespace {
OdDbMemoryFilerPtr strictFiler() {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  return f;
}
}  // namespace

// The arc level after the row dimension's record; a version other than 3 leaves the arc level unread.
TEST_F(ArcDimension, RecordRoundTripAndVersions) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  ArcPtr d = placed(row.cutId, 0, 2);
  OdDbMemoryFilerPtr f = strictFiler();
  d->dwgOutFields(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  ArcPtr back(new Arc(), kOdRxObjAttach);
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_TRUE(f->atEnd());
  EXPECT_EQ(back->rowCenter, d->rowCenter);
  EXPECT_EQ(back->radius, d->radius);
  EXPECT_EQ(back->clockwise, d->clockwise);
  OdDbMemoryFilerPtr again = strictFiler();
  back->dwgOutFields(again.get());
  EXPECT_EQ(again->data(), f->data());
  // The fuzz seeds are these records, renewed when asked.
  const bool seeds = std::getenv("ORVA_WRITE_EXAMPLES") != nullptr;
  const std::string corpus = std::string(ORVA_SOURCE_DIR) + "/rebar/description/dimensions/fuzz/corpus/arc_dimension_record/";
  auto seed = [&](const char* name, const OdDbMemoryFilerPtr& filer) {
    if (!seeds) return;
    std::ofstream out(corpus + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(filer->data().data()), static_cast<std::streamsize>(filer->data().size()));
  };
  seed("placed_v3", f);

  OdDbMemoryFilerPtr rowPart = strictFiler();
  d->YlShBarRowDimension::dwgOutFields(rowPart.get());
  for (OdInt32 version : {2, 4}) {
    SCOPED_TRACE(version);
    OdDbMemoryFilerPtr patched = strictFiler();
    d->YlShBarRowDimension::dwgOutFields(patched.get());
    patched->wrInt32(31);
    patched->wrInt32(version);
    patched->wrPoint3d(OdGePoint3d(1, 2, 3));
    patched->wrDouble(9.0);
    patched->wrBool(true);
    seed(version == 2 ? "older_v2" : "newer_v4", patched);
    patched->seek(0, OdDb::kSeekFromStart);
    ArcPtr refused(new Arc(), kOdRxObjAttach);
    refused->radius = 0.5;
    EXPECT_EQ(refused->dwgInFields(patched.get()), eMakeMeProxy);
    EXPECT_EQ(refused->radius, 0.5);
    EXPECT_EQ(refused->rowCenter, OdGePoint3d::kOrigin);
  }
}

namespace {
// An arc dimension whose arc level carries another version.
struct OddArc : Arc {
  OdInt32 version = 4;
  void dwgOutFields(OdDbDwgFiler* filer) const override {
    YlShBarRowDimension::dwgOutFields(filer);
    filer->wrInt32(31);
    filer->wrInt32(version);
    filer->wrPoint3d(OdGePoint3d(1, 2, 0));
    filer->wrDouble(1.3);
    filer->wrBool(true);
  }
};
}  // namespace

// An arc level of version 2 or 4 leaves a proxy, saved back as it was read.
TEST_F(ArcDimension, RefusedVersionsStayAsProxies) {
  for (OdInt32 version : {2, 4}) {
    SCOPED_TRACE(version);
    ScratchDrawing drawing;
    OdDbObjectId id;
    {
      OdSmartPtr<OddArc> odd(new OddArc(), kOdRxObjAttach);
      odd->version = version;
      OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      id = space->appendOdDbEntity(odd.get());
    }
    std::vector<OdString> warnings;
    OdDbDatabasePtr back = saveAndReadStrictly(drawing.get(), warnings);
    ASSERT_FALSE(back.isNull());
    const OdDbObjectId kept = back->getOdDbObjectId(id.getHandle());
    EXPECT_TRUE(YlShBarArcDimension::cast(kept.openObject(OdDb::kForRead)).isNull());
    const OdDbProxyData* proxy = odDbProxyData(kept.openObject(OdDb::kForRead).get());
    ASSERT_NE(proxy, nullptr);
    const std::vector<OdUInt8> first = proxy->originalStream();
    OdDbDatabasePtr again = saveAndReadStrictly(back.get(), warnings);
    ASSERT_FALSE(again.isNull());
    const OdDbProxyData* proxy2 = odDbProxyData(again->getOdDbObjectId(id.getHandle()).openObject(OdDb::kForRead).get());
    ASSERT_NE(proxy2, nullptr);
    EXPECT_EQ(proxy2->originalStream(), first);
  }
}

// ERASE of one of the example's bar row references through the host program, with no display to draw:
// its row cut and the cut's arc dimensions go with it in the ERASE step, the other row keeps its own, and
// U brings every one back. The cut stayed when the reference did not list it, and only a later draw of its
// dimensions found their bars gone.
TEST_F(ArcDimension, AnErasedRowReferenceTakesItsCutAndDimensionsInTheStep) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("orva-arc-dimension-erase-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const struct {
    const char* reference;
    std::vector<const char*> gone, kept;
  } cases[] = {{"21", {"21", "22", "23", "24", "25"}, {"27", "28", "29", "36", "3F"}},
               {"27", {"27", "28", "29"}, {"21", "22", "23", "24", "25", "36", "3F"}}};
  const auto present = [](OdDbDatabase* db, const char* handle) {
    return !db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject().isNull();
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reference);
    const auto file = [&](const char* name) { return (dir / (std::string(c.reference) + name)).string(); };
    const std::string output =
        runHost(dir,
                "OPEN\n" + (fs::path(ORVA_SOURCE_DIR) / "examples" / "arc-dimensions.dwg").string() + "\nSAVEAS\n" +
                    file("before.dwg") + "\nERASE\n#" + c.reference + "\n\nSAVEAS\n" + file("erased.dwg") +
                    "\nU\nSAVEAS\n" + file("undone.dwg") + "\nQUIT\nY\n",
                "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx ");
    OdDbDatabasePtr before = readStrict(file("before.dwg")), erased = readStrict(file("erased.dwg")),
                    undone = readStrict(file("undone.dwg"));
    ASSERT_FALSE(before.isNull() || erased.isNull() || undone.isNull()) << output;
    for (const char* handle : c.gone) {
      EXPECT_TRUE(present(before.get(), handle)) << handle;
      EXPECT_FALSE(present(erased.get(), handle)) << handle << " outlived the erased reference\n" << output;
    }
    for (const char* handle : c.kept) EXPECT_TRUE(present(erased.get(), handle)) << handle;
    EXPECT_EQ(contents(undone.get()), contents(before.get())) << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

// Drawn, or asked for its grips, snap points and extents while it is open for read, an arc dimension whose
// bars turned behind its back files what it filed, its centre and sense with the rest.
TEST_F(ArcDimension, ReadingItLeavesItsRecordAsItWas) {
  const Row row = makeFan(scratch.get(), {0, 10, 20});
  const OdDbObjectId id = placed(row.cutId, 0, 2)->objectId();
  {
    // The row turned about another centre and given a wider second space.
    OdArray<OdGeMatrix3d> placements;
    OdArray<bool> inCut;
    for (double a : {0.0, 15.0, 40.0}) {
      placements.append(OdGeMatrix3d::translation(OdGeVector3d(500, 0, 0)) * OdGeMatrix3d::rotation(a * kDeg, OdGeVector3d::kZAxis));
      inCut.append(true);
    }
    YlRcBarRowCutPtr cut = row.cutId.safeOpenObject(OdDb::kForWrite);
    cut->setTransMatrixArray(placements, inCut);
  }
  const auto record = [](const OdDbObject* object) {
    OdDbMemoryFilerPtr filer = strictFiler();
    object->dwgOutFields(filer.get());
    return filer->data();
  };
  YlShBarArcDimensionPtr d = id.safeOpenObject(OdDb::kForRead);
  const auto filed = record(d.get());
  OdGiRecorder recorder;
  recorder.setDatabase(scratch.get());
  recorder.draw(d.get());
  EXPECT_EQ(record(d.get()), filed) << "draw";
  OdGePoint3dArray points;
  d->getGripPoints(points);
  OdIntArray geomIds;
  d->getOsnapPoints(OdDb::kOsModeEnd, 0, OdGePoint3d(), OdGePoint3d(), OdGeMatrix3d::kIdentity, points, geomIds);
  OdGeExtents3d box;
  d->getGeomExtents(box);
  EXPECT_EQ(record(d.get()), filed) << "grips, snap points, extents";
}

// Saved and reopened strictly, the dimension is the same.
TEST_F(ArcDimension, StrictReopen) {
  const Row row = makeFan(scratch.get(), {0, 10, 20, 25});
  ArcPtr d = placed(row.cutId, 0, 3);
  const OdDbHandle handle = d->objectId().getHandle();
  std::vector<OdString> warnings;
  OdDbDatabasePtr back = saveAndReadStrictly(scratch.get(), warnings);
  EXPECT_TRUE(warnings.empty());
  OdDbObjectId id = back->getOdDbObjectId(handle);
  ArcPtr reopened = ArcPtr(static_cast<Arc*>(YlShBarArcDimension::cast(id.openObject()).get()));
  ASSERT_FALSE(reopened.isNull());
  EXPECT_EQ(reopened->rowCenter, d->rowCenter);
  EXPECT_EQ(reopened->radius, d->radius);
  OdDbMemoryFilerPtr a = strictFiler(), b = strictFiler();
  d->dwgOutFields(a.get());
  reopened->dwgOutFields(b.get());
  EXPECT_EQ(a->data().size(), b->data().size());
}

// The example drawing: three radial bars dimensioned at each rated point, an arc row of 9 bars with one
// wider spacing; every text as drawn on the recording context, then the drawing and its list kept in
// examples/ with a picture of it, and its DXF audited.
TEST_F(ArcDimension, ExampleDrawing) {
  namespace fs = std::filesystem;
  const fs::path examples = fs::path(ORVA_SOURCE_DIR) / "examples";
  const fs::path dir = fs::temp_directory_path() / ("orva-arc-dimension-example-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<std::pair<OdUInt64, std::string>> made;
  std::vector<std::string> lookHandles;  // the three arc dimensions of the three radial bars
  std::vector<OdDbObjectId> cuts;        // every row cut and bar cut, for the element's cut
  ElementCut element;                    // the formwork element the bars lie in, and its cut
  auto drawn = [&](YlShBarArcDimension* d) {
    OdGiRecorder recorder;
    recorder.setDatabase(scratch.get());
    recorder.draw(d);
    std::vector<std::string> out;
    for (const OdGiRecord& r : recorder.records())
      if (r.kind == OdGiRecord::kText) out.push_back(win::utf16ToUtf8(r.text.c_str()));
    return out;
  };
  {
    const Row three = makeFan(scratch.get(), {0, 10, 20});
    cuts.push_back(three.cutId);
    made.push_back({static_cast<OdUInt64>(three.referenceId.getHandle()), "bar row reference of the three radial bars"});
    made.push_back({static_cast<OdUInt64>(three.cutId.getHandle()),
                    "row cut, 3 radial bars from radius 1000 to 1200 at 0, 10 and 20 degrees about the origin"});
    const struct {
      OdInt32 rated;
      double cutRadius;
      const char* text;
    } looks[] = {{0, 1300.0, "349"}, {1, 1450.0, "384"}, {2, 1600.0, "419"}};  // the settings' text style 1
    for (const auto& look : looks) {
      ArcPtr d = placed(three.cutId, 0, 2, look.cutRadius, look.rated);
      d->notifyObjects();  // as the commands leave a dimension: listed with the cut it measures
      lookHandles.push_back(win::utf16ToUtf8(d->objectId().getHandle().ascii().c_str()));
      EXPECT_EQ(drawn(d.get()), std::vector<std::string>({look.text})) << look.rated;
      made.push_back({static_cast<OdUInt64>(d->objectId().getHandle()),
                      "arc dimension, ratedDist " + std::to_string(look.rated) + ", cut radius " +
                          std::to_string(static_cast<int>(look.cutRadius)) + ": " + look.text});
    }
    // 9 bars 8 degrees apart about (4000, 0) but one space of 12 degrees.
    const Row nine = makeFan(scratch.get(), {0, 8, 16, 24, 36, 44, 52, 60, 68}, 1000.0, 1200.0, false,
                             OdGePoint3d(4000, 0, 0));
    cuts.push_back(nine.cutId);
    made.push_back({static_cast<OdUInt64>(nine.referenceId.getHandle()), "bar row reference of the arc row"});
    made.push_back({static_cast<OdUInt64>(nine.cutId.getHandle()),
                    "row cut, 9 radial bars about (4000, 0), 8 degrees apart but one 12-degree space"});
    ArcPtr d = placed(nine.cutId, 0, 8, 1300.0, 0);
    d->notifyObjects();
    OdArray<OdInt32> segments;
    ASSERT_TRUE(d->calculateSegments(segments, nullptr, false, false));
    EXPECT_EQ(vec(segments), std::vector<OdInt32>({0, 3, 4, 8}));
    EXPECT_EQ(drawn(d.get()), std::vector<std::string>({"419", "209", "559"}));
    made.push_back({static_cast<OdUInt64>(d->objectId().getHandle()), "arc dimension of the arc row, ratedDist 0"});
  }
  {
    // Separate bars seen in their plane, standing along Y at x 0, 300, 600 and 1050: a dimension across
    // them with its line 150 above their start, once over bars whose first segment is straight, once
    // over a straight bar and three whose first segment is an arc bowing towards +x.
    odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false);  // the cuts lay themselves out
    OdDbDatabase* db = scratch.get();
    OdDbObjectId straight, arc;
    element = makeElementCut(db);  // the single cuts' formwork cut
    ASSERT_EQ(YlRcBarItems(db).mergeDef(makeBar({{0, 0, 0}, {0, 0.2, 0}, {0.1, 0.3, 0}}).get(), straight), 0);
    ASSERT_EQ(YlRcBarItems(db).mergeDef(makeBar({{0, 0, 0, true}, {0.1, 0.1, 0}, {0, 0.2, 0}}).get(), arc), 0);
    const struct {
      const char* kind;
      OdDbObjectId later;  // the definition of the bars after the first
      double y;
    } sets[] = {{"straight first segments", straight, -2000.0},
                {"a straight bar, then arc first segments", arc, -3000.0}};
    for (const auto& set : sets) {
      OdDbObjectIdArray ids;
      for (double x : {0.0, 300.0, 600.0, 1050.0})
        ids.append(singleCut(db, ids.isEmpty() ? straight : set.later, x, set.y, element.cut));
      cuts.insert(cuts.end(), ids.begin(), ids.end());
      made.push_back({static_cast<OdUInt64>(ids[0].getHandle()),
                      std::string("first of 4 bar cuts in the view plane (") + set.kind +
                          ") at x 0, 300, 600, 1050 and y " + std::to_string(static_cast<int>(set.y))});
      YlShBarRowDimensionPtr d(new YlShBarRowDimension(false, true, ids, 0, 3, 0), kOdRxObjAttach);
      OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
      space->appendOdDbEntity(d.get());
      d->DP_setExtLineVec(OdGeVector3d(0, 150, 0), 150.0);
      OdGiRecorder recorder;
      recorder.setDatabase(db);
      recorder.draw(d.get());
      std::vector<std::string> texts;
      for (const OdGiRecord& r : recorder.records())
        if (r.kind == OdGiRecord::kText) texts.push_back(win::utf16ToUtf8(r.text.c_str()));
      EXPECT_EQ(texts, std::vector<std::string>({"600", "450"})) << set.kind;
      d->notifyObjects();
      // Every foot where the line crosses its bar, 150 above the bars' start: on one line also over arcs.
      const RowDimTempParam& records = d->DP_getDimTempPar();
      ASSERT_EQ(records.points.length(), 4u) << set.kind;
      for (const RowDimBarPoint& r : records.points)
        EXPECT_NEAR(r.footPoint.y, set.y + 150.0, 1e-9) << set.kind << " " << r.barIndex;
      made.push_back({static_cast<OdUInt64>(d->objectId().getHandle()),
                      std::string("in-plane dimension of the bars (") + set.kind + "): 600, 450"});
    }
  }
  {
    placeInElementCut(scratch.get(), cuts, element);
    made.push_back({static_cast<OdUInt64>(element.element.getHandle()), "formwork element of the bars"});
    made.push_back({static_cast<OdUInt64>(element.cut.getHandle()),
                    "its formwork cut \"A\" in the XY plane, listing every bar reference"});
  }
  odDbWriteFile(scratch.get(), OdString(win::utf8ToUtf16((dir / "arc-dimensions.dwg").string()).c_str()));
  const bool renew = std::getenv("ORVA_WRITE_EXAMPLES") || !fs::exists(examples / "arc-dimensions.dwg");
  const fs::path out = renew ? examples : dir;
  if (renew)
    fs::copy_file(dir / "arc-dimensions.dwg", examples / "arc-dimensions.dwg", fs::copy_options::overwrite_existing);
  {
    std::ofstream list(out / "arc-dimensions.md");
    list << "# arc-dimensions.dwg\n\nWritten by `ArcDimension.ExampleDrawing` (rebar/description/dimensions/tests), "
            "renewed when run with ORVA_WRITE_EXAMPLES set. Default settings (text style 1: the arc length at the rated point); the bars lie in the XY "
            "plane. A picture: arc-dimensions.png (PNGOUT).\n\n| handle | kind |\n|---|---|\n";
    for (const auto& m : made) {
      char handle[32];
      std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(m.first));
      list << "| " << handle << " | " << m.second << " |\n";
    }
  }
  if (!renew)
    expectExampleIsCurrent(dir / "arc-dimensions.dwg", examples / "arc-dimensions.dwg", dir / "arc-dimensions.md",
                           examples / "arc-dimensions.md");
  // Then EXPLODE of the three arc dimensions, saved: what they drew stays as plain entities.
  std::string picks;
  for (const std::string& h : lookHandles) picks += "#" + h + "\n";
  const std::string output = runHost(dir,
                                     "OPEN\n" + (out / "arc-dimensions.dwg").string() + "\nPNGOUT\n" +
                                         (out / "arc-dimensions.png").string() + "\n\n\nDXFOUT\n" +
                                         (dir / "out.dxf").string() + "\n\nEXPLODE\n" + picks + "\nSAVEAS\n" +
                                         (dir / "exploded.dwg").string() + "\nQUIT\n",
                                     "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoDescription.orx ");
  EXPECT_NE(output.find("3 exploded."), std::string::npos) << output;
  {
    // Reopened strictly: the dimensions are gone, their texts and arcs stand in model space.
    OdDbDatabasePtr back = readStrict(dir / "exploded.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    for (const std::string& h : lookHandles)
      EXPECT_TRUE(back->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(h).c_str())).openObject().isNull()) << h;
    std::vector<std::string> texts;
    std::vector<double> radii;
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr object = it->objectId().openObject();
      if (OdDbText* t = OdDbText::cast(object).get()) texts.push_back(win::utf16ToUtf8(t->textString().c_str()));
      if (OdDbArc* a = OdDbArc::cast(object).get()) radii.push_back(std::round(a->radius()));
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, std::vector<std::string>({"349", "384", "419"}));
    for (double r : {1300.0, 1450.0, 1600.0})
      EXPECT_NE(std::find(radii.begin(), radii.end(), r), radii.end()) << r;
  }
  EXPECT_TRUE(fs::exists(out / "arc-dimensions.png")) << output;
  EXPECT_TRUE(fs::exists(dir / "out.dxf")) << output;
  {
    // Every object of the drawing comes back from its DXF as its own class: none is left without an owner,
    // which a DXF would drop.
    OdDbDatabasePtr drawing = readStrict(out / "arc-dimensions.dwg"), dxf = readStrict(dir / "out.dxf");
    ASSERT_FALSE(drawing.isNull()) << output;
    ASSERT_FALSE(dxf.isNull()) << output;
    for (const OdDbObjectId& id : drawing->allObjectIds()) {
      OdDbObjectPtr object = id.openObject();
      if (object.isNull()) continue;
      OdDbObjectPtr back = dxf->getOdDbObjectId(id.getHandle()).openObject();
      const std::string what = win::utf16ToUtf8(id.getHandle().ascii().c_str()) + " " +
                               win::utf16ToUtf8(object->isA()->name().c_str());
      ASSERT_FALSE(back.isNull()) << what;
      EXPECT_EQ(back->isA(), object->isA()) << what;
    }
  }
  EXPECT_EQ(output.find("skipped YlShBarArcDimension"), std::string::npos) << output;
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0);
    std::ifstream report(dir / "audit.txt");
    const std::string text((std::istreambuf_iterator<char>(report)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("No errors found"), std::string::npos) << text;
  }
  fs::remove_all(dir);
}

// Marking bars a to b: a red arc at the cut radius between the nearest sub-dimensions, with an arrow at
// each end; a row running clockwise gives the arc normal -Z with its angles taken from pi; a bar halfway
// between two segment bars takes the later.
TEST_F(ArcDimension, MarkingARange) {
  struct Case {
    std::initializer_list<double> degrees;  // segments {0, 2, 3} and {0, 3}
    int a, b;
    double normalZ, start, end;
  } cases[] = {
      {{0, 10, 20, 35}, 0, 3, 1.0, 0.0, 35.0},
      {{0, 10, 20, 35}, 1, 2, 1.0, 20.0, 20.0},
      {{35, 20, 10, 0}, 0, 3, -1.0, 180.0 - 35.0, 180.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.normalZ);
    const Row row = makeFan(scratch.get(), c.degrees);
    ArcPtr d = placed(row.cutId, 0, 3);
    OdDbObjectIdArray ids;
    ASSERT_EQ(d->getSubDimEnts(false, c.a, c.b, ids), 0);
    ASSERT_EQ(ids.length(), 3u);
    OdDbArcPtr arc = OdDbArc::cast(ids[0].openObject());
    ASSERT_FALSE(arc.isNull());
    EXPECT_EQ(arc->colorIndex(), 1);
    EXPECT_NEAR(arc->radius(), 1300.0, 1e-6);
    EXPECT_NEAR(arc->normal().z, c.normalZ, 1e-12);
    EXPECT_NEAR(arc->startAngle(), c.start * kDeg, 1e-9);
    EXPECT_NEAR(arc->endAngle(), c.end * kDeg, 1e-9);
  }
}
