// The line description: its record and the old levels it converts, the dimension line it moves, the end
// marks, the bubble over the middle of the span for the kinds that ask for it, its grips.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "DbBlockTableRecord.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "HostScript.h"
#include "RxDynamicLinker.h"
#include "YlShBarLineDescription.h"
#include "YlShBarRowDimension.h"
#include "definition_env.h"
#include "description_module.h"
#include "sds.h"
#include "win/text.h"

namespace {

// A row dimension whose descriptions are of kind `kind`.
class KindDimension : public YlShBarRowDimension {
public:
  // A description reads the kind from the dimension it describes, so setting this one field is
  // enough to try each kind.
  explicit KindDimension(OdInt32 kind) { descType = kind; }
};

// The span from the origin along (10, 0), the dimension line 3 above it, the bubble offset (2, 5).
YlShBarLineDescriptionPtr span(const OdGeVector3d& bubble = OdGeVector3d(2, 5, 0)) {
  // The offset across the row is a factor on the unit vector (0, 1, 0), so 3.0 puts the dimension
  // line at y = 3. The smart pointer takes over the reference that new created.
  YlShBarLineDescriptionPtr d(new YlShBarLineDescription(OdGePoint3d(), OdGeVector3d(10, 0, 0),
                                                         OdGeVector3d(0, 1, 0), 3.0, bubble, true),
                              kOdRxObjAttach);
  // The one inner text; the test of kinds 6 and 7 counts on it being the only text drawn.
  d->addInnerText(u"&I");
  return d;
}

// The records come in drawing order and are returned by value, so they outlive the recorder. Tests
// rely on that order, for instance on the bubble being the first record.
std::vector<OdGiRecord> drawn(const OdGiDrawable* d) {
  OdGiRecorder recorder;
  recorder.draw(d);
  return recorder.records();
}

// The record of `d` with its line level replaced by the given one.
OdDbMemoryFilerPtr withLevel(const YlShBarDescription& bar, const std::function<void(OdDbDwgFiler*)>& level) {
  // The qualified call writes only the part of the base class, passing by the override that would
  // add the line level. The callback then writes that level field by field, in the order and with
  // the types the reader expects, and the filer is rewound for reading.
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  bar.YlShBarDescription::dwgOutFields(f.get());
  level(f.get());
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}

class LineDescription : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // The module comes first, since the tests create and read objects of its classes.
    loadDescriptionModule();
  }
};

TEST_F(LineDescription, EndMarks) {
  // With s = 2 the half width of the arrow is 2 * tan 15°, about 0.536. An arrow has its tip at
  // the given point and its open end at x = -s, against the direction.
  const double s = 2.0, side = s * std::tan(15.0 * OdaPI / 180.0);
  YlShBarLineDescriptionPtr d = span();
  const struct {
    OdInt32 kind;
    OdGiRecord::Kind drawn;
    std::vector<OdGePoint3d> points;
    bool filled;
  } rows[] = {
      {1, OdGiRecord::kPolyline, {{0, 0, 0}, {-s, side, 0}}, false},
      {2, OdGiRecord::kPolyline, {{-s, side, 0}, {0, 0, 0}, {-s, -side, 0}}, false},
      {3, OdGiRecord::kPolygon, {{-s, side, 0}, {0, 0, 0}, {-s, -side, 0}}, true},
      {4, OdGiRecord::kCircle, {}, false},
      {5, OdGiRecord::kCircle, {}, true},
      {6, OdGiRecord::kPolyline, {{-s / 2, -s / 2, 0}, {s / 2, s / 2, 0}}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.kind);
    OdGiRecorder recorder;
    // The direction has length 3 while the expected points depend on s alone: only its heading
    // counts, not its length.
    d->drawMark(recorder.worldDraw(), OdGePoint3d(), OdGeVector3d(3, 0, 0), row.kind, s);
    ASSERT_EQ(recorder.records().size(), 1u);
    const OdGiRecord& r = recorder.records()[0];
    EXPECT_EQ(r.kind, row.drawn);
    EXPECT_EQ(r.traits.fillType == kOdGiFillAlways, row.filled);
    // A filled mark must put the fill back, or the shapes drawn after it would be filled too.
    EXPECT_EQ(recorder.currentTraits().fillType, kOdGiFillNever);
    // The size is the diameter of a round mark, so the radius is 1 here. The rows for circles list
    // no points, and the size check below expects none.
    if (row.drawn == OdGiRecord::kCircle) EXPECT_DOUBLE_EQ(r.radius, s / 2);
    ASSERT_EQ(r.points.size(), row.points.size());
    for (size_t i = 0; i < r.points.size(); ++i) EXPECT_TRUE(r.points[i].isEqualTo(row.points[i])) << i;
  }
  // The kinds just outside 1 to 6 draw nothing at all.
  for (OdInt32 kind : {0, 7}) {
    OdGiRecorder recorder;
    d->drawMark(recorder.worldDraw(), OdGePoint3d(), OdGeVector3d(1, 0, 0), kind, s);
    EXPECT_TRUE(recorder.records().empty()) << kind;
  }
}

TEST_F(LineDescription, RecordRoundTripsAndOldLevelsConvert) {
  ScratchDrawing drawing;
  YlShBarLineDescriptionPtr d = span();
  d->setColors(1, 2, 3, 4);
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setStrict(true);
  d->dwgOutFields(out.get());
  OdDbMemoryFilerPtr in = OdDbMemoryFiler::createObject();
  in->setStrict(true);
  // The bytes go into a second filer, are read into a new object and written once more; comparing
  // the two writes finds a field that was lost or changed on the way.
  in->setData(out->data().data(), out->data().size());
  YlShBarLineDescriptionPtr back = YlShBarLineDescription::createObject();
  ASSERT_EQ(back->dwgInFields(in.get()), eOk);
  EXPECT_TRUE(in->atEnd());
  OdDbMemoryFilerPtr again = OdDbMemoryFiler::createObject();
  again->setStrict(true);
  back->dwgOutFields(again.get());
  EXPECT_EQ(again->data(), out->data());

  // Level 1: the bubble stood at the insertion point, the span given by start and end offsets.
  const OdGeVector3d s(-4, -6, 0), e(6, -6, 0), n(0, -1, 0);
  const double dist = 3.0;
  OdDbMemoryFilerPtr old = withLevel(*d, [&](OdDbDwgFiler* f) {
    f->wrInt32(31);
    f->wrInt32(1);
    f->wrVector3d(s);
    f->wrVector3d(e);
    f->wrVector3d(n);
    f->wrDouble(dist);
    f->wrDouble(0.0);
    f->wrDouble(0.5);
    f->wrBool(false);
  });
  YlShBarLineDescriptionPtr converted = YlShBarLineDescription::createObject();
  ASSERT_EQ(converted->dwgInFields(old.get()), eOk);
  EXPECT_TRUE(old->atEnd());
  EXPECT_TRUE(converted->getParaVec().isEqualTo(e - s));
  const OdGePoint3d stored = d->insertPoint();
  // Insertion point plus shift is the centre of the bubble. After the conversion it lies one
  // radius from the stored insertion point, on the side away from the row, which is +Y because n
  // is -Y.
  EXPECT_TRUE((converted->insertPoint() + converted->getDescShiftVec())
                  .isEqualTo(stored + OdGeVector3d(0, 1, 0) * converted->getRadius()));
  OdDbObjectId own, lines, inner, outer, dimension;
  converted->getLayers(own, lines, inner, outer, dimension);
  // Level 1 has no field for the dimension layer, so it must come back null.
  EXPECT_TRUE(dimension.isNull());

  // Level 2 adds the dimension layer and the colours after the converted block.
  const OdDbObjectId zero = drawing.get()->getLayerZeroId();
  OdDbMemoryFilerPtr second = withLevel(*d, [&](OdDbDwgFiler* f) {
    f->wrInt32(31);
    f->wrInt32(2);
    f->wrVector3d(s);
    f->wrVector3d(e);
    f->wrVector3d(n);
    f->wrDouble(dist);
    f->wrDouble(0.0);
    f->wrDouble(0.5);
    f->wrBool(true);
    f->wrHardPointerId(zero);
    // The second colour, 6, is the one of the dimension line; the four values differ so that a
    // mix-up shows.
    for (int colour : {5, 6, 7, 0x10008}) f->wrInt32(colour);
  });
  YlShBarLineDescriptionPtr levelTwo = YlShBarLineDescription::createObject();
  ASSERT_EQ(levelTwo->dwgInFields(second.get()), eOk);
  EXPECT_TRUE(second->atEnd());
  levelTwo->getLayers(own, lines, inner, outer, dimension);
  EXPECT_EQ(dimension, zero);
  // The distance of 3 is measured from the converted insertion point, away from the row, so the
  // line starts 3 above it although the stored n points down.
  const OdGePoint3d p0 = levelTwo->insertPoint() + OdGeVector3d(0, 3, 0);
  int dimensionLines = 0;
  for (const OdGiRecord& record : drawn(levelTwo.get()))
    if (record.kind == OdGiRecord::kPolyline && record.points.size() == 2 && record.points[0].isEqualTo(p0) &&
        record.points[1].isEqualTo(p0 + (e - s))) {
      EXPECT_EQ(record.traits.color, 6);
      ++dimensionLines;
    }
  // The count makes sure that the colour check in the loop ran, and that the line was drawn once.
  EXPECT_EQ(dimensionLines, 1);

  // A level above the 3 read further down. No fields follow the number, so the reader has to
  // refuse on the number alone; the drawing can then keep the record as a proxy.
  OdDbMemoryFilerPtr later = withLevel(*d, [](OdDbDwgFiler* f) {
    f->wrInt32(31);
    f->wrInt32(4);
  });
  EXPECT_EQ(YlShBarLineDescription::createObject()->dwgInFields(later.get()), eMakeMeProxy);
}

TEST_F(LineDescription, DimensionLineMovesAcrossTheRowOnly) {
  ScratchDrawing drawing;
  const struct {
    OdGePoint3d origin;
    double ratio;
    OdGeVector3d shift;
  } rows[] = {{{4, -2, 0}, -2.0, {2, 0, 0}}, {{7, 0, 0}, 0.0, {2, 2, 0}}, {{0, 6, 0}, 6.0, {2, 8, 0}}};
  // Only the part of the new origin across the row counts, and the bubble moves by the same
  // change. For (4, -2) the factor goes from 3 to -2, a change of -5, so the bubble offset goes
  // from (2, 5) to (2, 0) and the 4 along the row is dropped.
  for (const auto& row : rows) {
    YlShBarLineDescriptionPtr d = span();
    d->setDimLineOrigin(row.origin);
    EXPECT_DOUBLE_EQ(d->getPerpVecRatio(), row.ratio);
    EXPECT_TRUE(d->getDescShiftVec().isEqualTo(row.shift));
  }
  // Grip 7 dragged along the row changes nothing; across it, the line and the bubble follow.
  YlShBarLineDescriptionPtr d = span();
  OdIntArray grip;
  grip.append(7);
  d->moveGripPointsAt(grip, OdGeVector3d(4, 0, 0));
  EXPECT_DOUBLE_EQ(d->getPerpVecRatio(), 3.0);
  EXPECT_TRUE(d->getDescShiftVec().isEqualTo(OdGeVector3d(2, 5, 0)));
  // The drag before left the line at 3, so this one gives 3 - 5 = -2 and a bubble offset of 5 - 5
  // = 0 across the row; the 1 along the row is dropped.
  d->moveGripPointsAt(grip, OdGeVector3d(1, -5, 0));
  EXPECT_DOUBLE_EQ(d->getPerpVecRatio(), -2.0);
  EXPECT_TRUE(d->getDescShiftVec().isEqualTo(OdGeVector3d(2, 0, 0)));

  // A zero bubble offset puts the bubble one radius along the row and one beyond the line.
  YlShBarLineDescriptionPtr placed = span(OdGeVector3d());
  // The radius is asked of the description, so the expected offset holds whatever size the
  // settings give the bubble.
  const double r = placed->getRadius();
  EXPECT_TRUE(placed->getDescShiftVec().isEqualTo(OdGeVector3d(r, r + 3.0, 0)));
}

TEST_F(LineDescription, DrawsItsDimensionWithExtensionLinesPastTheLine) {
  ScratchDrawing drawing;
  YlShBarLineDescriptionPtr d = span();
  d->setColors(1, 2, 3, 4);
  const std::vector<OdGiRecord> r = drawn(d.get());
  // Bubble, inner text, dimension text, dimension line, two marks, two extension lines.
  std::vector<OdGiRecord> lines;
  // Two-point polylines are the dimension line, the extension lines and such marks as are plain
  // strokes. The checks below take the first as the dimension line and the last as the second
  // extension line, so they depend on the order of drawing.
  for (const OdGiRecord& record : r)
    if (record.kind == OdGiRecord::kPolyline && record.points.size() == 2) lines.push_back(record);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines.front().points[0].isEqualTo(OdGePoint3d(0, 3, 0)));
  EXPECT_TRUE(lines.front().points[1].isEqualTo(OdGePoint3d(10, 3, 0)));
  EXPECT_EQ(lines.front().traits.color, 2);
  const OdGiRecord& second = lines.back();
  EXPECT_EQ(second.traits.color, 4);
  // The extension line starts on the row, at the far end of the span, and runs past the dimension
  // line at y = 3.
  EXPECT_TRUE(second.points[0].isEqualTo(OdGePoint3d(10, 0, 0)));
  EXPECT_GT(second.points[1].y, 3.0);
  EXPECT_EQ(r[0].kind, OdGiRecord::kCircle);
  EXPECT_TRUE(r[0].center.isEqualTo(OdGePoint3d(2, 5, 0)));

  // Without overshoot the extension lines end on the dimension line.
  OdDbMemoryFilerPtr flush = withLevel(*d, [](OdDbDwgFiler* f) {
    // A record of level 3 with the geometry of span(): the row vector, the vector across it, the
    // factor 3 and the bubble offset (2, 5) come first, in this order.
    f->wrInt32(31);
    f->wrInt32(3);
    f->wrVector3d(OdGeVector3d(10, 0, 0));
    f->wrVector3d(OdGeVector3d(0, 1, 0));
    f->wrDouble(3.0);
    f->wrVector3d(OdGeVector3d(2, 5, 0));
    f->wrVector3d(OdGeVector3d());
    f->wrDouble(0.0);
    f->wrBool(false);
    f->wrHardPointerId(OdDbObjectId());
    for (int colour : {1, 2, 3, 4}) f->wrInt32(colour);
  });
  YlShBarLineDescriptionPtr exact = YlShBarLineDescription::createObject();
  ASSERT_EQ(exact->dwgInFields(flush.get()), eOk);
  int ends = 0;
  // The fourth colour belongs to the extension lines alone, so filtering by 4 leaves the dimension
  // line out. The count of 2 fails if none were drawn and the loop checked nothing.
  for (const OdGiRecord& record : drawn(exact.get()))
    if (record.kind == OdGiRecord::kPolyline && record.traits.color == 4) {
      EXPECT_DOUBLE_EQ(record.points.back().y, 3.0);
      ++ends;
    }
  EXPECT_EQ(ends, 2);
}

TEST_F(LineDescription, KindsSixAndSevenCentreTheBubbleAndGripFourNeedsItAlone) {
  OdDbDatabase* db = hostDatabase();
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (OdInt32 kind : {6, 7}) {
    // The dimension has to be in the drawing, because the description finds it, and with it the
    // kind, through its id.
    const OdDbObjectId dim = space->appendOdDbEntity(OdSmartPtr<KindDimension>(new KindDimension(kind), kOdRxObjAttach).get());
    YlShBarLineDescriptionPtr d = span();
    d->setDescObjectId(dim);
    const std::vector<OdGiRecord> r = drawn(d.get());
    ASSERT_FALSE(r.empty());
    // The middle of the span, (5, 0), plus the bubble offset (2, 5).
    EXPECT_TRUE(r[0].center.isEqualTo(OdGePoint3d(7, 5, 0))) << kind;
    int texts = 0;
    for (const OdGiRecord& record : r) texts += record.kind == OdGiRecord::kText ? 1 : 0;
    EXPECT_EQ(texts, 1) << kind;  // the inner text only
    OdGePoint3dArray grips;
    d->getGripPoints(grips);
    // Grip 4 sits at the centre of the bubble and has to move with it when the kind centres it.
    EXPECT_TRUE(grips[4].isEqualTo(OdGePoint3d(7, 5, 0)));
  }

  // From here on a kind that is neither 6 nor 7, to try grip 4 with different selections.
  const OdDbObjectId dim = space->appendOdDbEntity(OdSmartPtr<KindDimension>(new KindDimension(4), kOdRxObjAttach).get());
  YlShBarLineDescriptionPtr d = span();
  d->setDescObjectId(dim);
  const OdDbObjectId desc = space->appendOdDbEntity(d.get());
  // The model space and the description are closed here; dragBubble opens the description again by
  // its id for each drag.
  space.release();
  d.release();
  // Answers the selection prompt from the script and frees the set at once, so the drag that
  // follows can depend only on what the host remembers of the selection. The blank lines after the
  // picks end the prompt.
  const auto select = [](const std::string& picks) {
    ovhost::scriptClear();
    ovhost::scriptAppend(win::utf8ToUtf16(picks + "\n\n"));
    sds_name set{0, 0};
    ASSERT_EQ(sds_ssget(nullptr, nullptr, nullptr, nullptr, set), RTNORM);
    sds_ssfree(set);
  };
  // An entity is picked in the script by # and its handle; the space at the end lets several picks
  // be joined.
  const auto pick = [](OdDbObjectId id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()) + " "; };
  const auto dragBubble = [&] {
    YlShBarLineDescriptionPtr open = YlShBarLineDescription::cast(desc.openObject(OdDb::kForWrite));
    OdIntArray grip;
    grip.append(4);
    open->moveGripPointsAt(grip, OdGeVector3d(1, 1, 0));
    return open->getDescShiftVec();
  };
  // With the dimension selected as well, the bubble stays where it is: the drag by (1, 1) leaves
  // the offset at (2, 5).
  select(pick(desc) + pick(dim));
  EXPECT_TRUE(dragBubble().isEqualTo(OdGeVector3d(2, 5, 0)));
  // Selected alone, the description lets grip 4 move the bubble: the unchanged (2, 5) plus (1, 1)
  // gives (3, 6).
  select(pick(desc));
  EXPECT_TRUE(dragBubble().isEqualTo(OdGeVector3d(3, 6, 0)));
}

}  // namespace
