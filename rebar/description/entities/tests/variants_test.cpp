// The side and plain descriptions, made as the drawing reader makes them (by class name) and filled
// through their records: the side level, the bracket and its grips, texts under the bubble; the plain
// description's list of cuts, its one grip and its drawing of texts only.
#include <gtest/gtest.h>

#include <cmath>

#include "DbBlockTableRecord.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbTextStyleTableRecord.h"
#include "GiRecorder.h"
#include "GiTextStyle.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "PvReoBaseExports.h"
#include "TZDataBarDraw.h"
#include "YlShBarArcDescription.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescriptionPlain.h"
#include "YlShBarSideDescription.h"
#include "definition_env.h"
#include "description_module.h"
#include "win/text.h"

namespace {

// A bar description of radius 2 at `insert`, with "&I" inside and the outer masks given.
class Look : public YlShBarDescription {
public:
  Look(const OdGePoint3d& insert, std::initializer_list<const char16_t*> outer) {
    addInnerText(u"&I");
    for (const char16_t* mask : outer) addOuterText(mask);
    m_insertPoint = insert;
    m_radius = 2.0;
    m_fixedSize = true;
  }
};

OdRxObjectPtr made(const char16_t* className) {
  OdRxClassPtr c = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(className)));
  return c.isNull() ? OdRxObjectPtr() : c->create();
}

// The bar description's record of `look`, then the given level (Int32 31, version, fields).
OdDbMemoryFilerPtr sideRecord(const Look& look, OdInt32 version, const OdGeVector3d& side1,
                              const OdGeVector3d& side2, const OdGeVector3d& leg, double length1, double length2) {
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  look.dwgOutFields(f.get());
  f->wrInt32(31);
  f->wrInt32(version);
  f->wrVector3d(side1);
  f->wrVector3d(side2);
  f->wrVector3d(leg);
  f->wrDouble(length1);
  f->wrDouble(length2);
  f->seek(0, OdDb::kSeekFromStart);
  return f;
}

class Variants : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    loadDescriptionModule();
  }
  // As a row dimension places one over the span from (0, 0) along (10, 0), 5 above it.
  OdSmartPtr<YlShBarSideDescription> bracket(std::initializer_list<const char16_t*> outer = {}, OdInt32 version = 2) {
    OdSmartPtr<Look> look(new Look(OdGePoint3d(5, 5, 0), outer), kOdRxObjAttach);
    OdRxObjectPtr object = made(u"YlShBarSideDescription");
    EXPECT_FALSE(object.isNull());
    OdSmartPtr<YlShBarSideDescription> side(static_cast<YlShBarSideDescription*>(object.get()));
    OdDbMemoryFilerPtr f = sideRecord(*look, version, {-5, 0, 0}, {5, 0, 0}, {0, -1, 0}, 5.0, 5.0);
    EXPECT_EQ(side->dwgInFields(f.get()), version > 2 ? eMakeMeProxy : eOk);
    return side;
  }
  static std::vector<OdGiRecord> draw(const OdGiDrawable* d) {
    OdGiRecorder recorder;
    recorder.draw(d);
    return recorder.records();
  }
  ScratchDrawing drawing;
};

TEST_F(Variants, SideLevelRoundTripsAndOlderLevelsReadAlike) {
  OdSmartPtr<YlShBarSideDescription> side = bracket();
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setStrict(true);
  side->dwgOutFields(out.get());
  OdSmartPtr<Look> look(new Look(OdGePoint3d(5, 5, 0), {}), kOdRxObjAttach);
  EXPECT_EQ(out->data(), sideRecord(*look, 2, {-5, 0, 0}, {5, 0, 0}, {0, -1, 0}, 5.0, 5.0)->data());
  OdGePoint3dArray grips, older;
  side->getGripPoints(grips);
  bracket({}, 1)->getGripPoints(older);
  EXPECT_EQ(grips, older);
  bracket({}, 3);
}

TEST_F(Variants, SideBracketRunsFromTheBubbleOverTheSpanToTheBars) {
  OdSmartPtr<YlShBarSideDescription> side = bracket();
  OdGePoint3dArray grips;
  side->getGripPoints(grips);
  ASSERT_EQ(grips.length(), 7u);
  EXPECT_TRUE(grips[4].isEqualTo(OdGePoint3d(5, 5, 0)));
  EXPECT_TRUE(grips[5].isEqualTo(OdGePoint3d(0, 0, 0)));
  EXPECT_TRUE(grips[6].isEqualTo(OdGePoint3d(10, 0, 0)));
  std::vector<std::vector<OdGePoint3d>> lines;
  for (const OdGiRecord& r : draw(side.get()))
    if (r.kind == OdGiRecord::kPolyline) lines.push_back(r.points);
  ASSERT_EQ(lines.size(), 2u);
  const std::vector<OdGePoint3d> expected[2] = {{{3, 5, 0}, {0, 5, 0}, {0, 0, 0}}, {{7, 5, 0}, {10, 5, 0}, {10, 0, 0}}};
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(lines[i].size(), 3u);
    for (int j = 0; j < 3; ++j) EXPECT_TRUE(lines[i][j].isEqualTo(expected[i][j])) << i << j;
  }
}

TEST_F(Variants, SideBubbleMovesWhileTheBracketStays) {
  const struct {
    OdGeVector3d offset;
    OdGePoint3d insert;
  } rows[] = {
      {{0, 1, 0}, {5, 6, 0}},    // along the legs: both legs grow by one
      {{2, 0, 0}, {7, 5, 0}},    // along the row, clear of the side points
      {{-20, 1, 0}, {5, 6, 0}},  // beyond the first side point: only along the legs
  };
  for (const auto& row : rows) {
    OdSmartPtr<YlShBarSideDescription> side = bracket();
    OdIntArray grip;
    grip.append(4);
    ASSERT_EQ(side->moveGripPointsAt(grip, row.offset), eOk);
    OdGePoint3dArray grips;
    side->getGripPoints(grips);
    ASSERT_EQ(grips.length(), 7u);
    EXPECT_TRUE(grips[4].isEqualTo(row.insert)) << grips[4].x << ", " << grips[4].y;
    EXPECT_TRUE(grips[5].isEqualTo(OdGePoint3d(0, 0, 0)));
    EXPECT_TRUE(grips[6].isEqualTo(OdGePoint3d(10, 0, 0)));
  }
  // Grip 5 without outer texts and the leg ends move nothing.
  OdSmartPtr<YlShBarSideDescription> side = bracket();
  for (int g : {5, 6}) {
    OdIntArray grip;
    grip.append(g);
    side->moveGripPointsAt(grip, OdGeVector3d(1, 1, 0));
  }
  OdGePoint3dArray grips;
  side->getGripPoints(grips);
  EXPECT_TRUE(grips[4].isEqualTo(OdGePoint3d(5, 5, 0)));
}

TEST_F(Variants, SideTextsStandUnderTheBubble) {
  OdSmartPtr<YlShBarSideDescription> side = bracket({u"SAME", u"SAME"});
  // Texts of three heights (the second descends), in an upright and in a slanted style: each stands its
  // own height under the one before, the first under 1.1 half heights, the middle of each box under the
  // bubble's centre.
  const char16_t* texts[3] = {u"SAME", u"gap", u"A"};
  OdDbTextStyleTableRecordPtr current = drawing.get()->getTEXTSTYLE().safeOpenObject(OdDb::kForWrite);
  const double upright = current->obliquingAngle();
  for (double slant : {0.0, 0.25}) {
    SCOPED_TRACE(slant);
    current->setObliquingAngle(slant);
    OdSmartPtr<YlShBarSideDescription> three = bracket({texts[0], texts[1]});
    three->appendString(DescString(texts[2], 0));
    std::vector<OdGePoint3d> at;
    for (const OdGiRecord& r : draw(three.get()))
      if (r.kind == OdGiRecord::kText && r.hasStyle) at.push_back(r.points[0]);
    ASSERT_EQ(at.size(), 3u);
    // Their grips (after the bubble's five and the block's) stand at the same middles.
    OdGePoint3dArray grips;
    three->getGripPoints(grips);
    ASSERT_EQ(grips.length(), 11u);
    double y = 5 - 1.1 * 2;
    for (int i = 0; i < 3; ++i) {
      OdGePoint3d lower, upper;
      odgiTextExtents(three->outerTextStyle(), texts[i], -1, 0, lower, upper);
      if (i == 1) EXPECT_LT(lower.y, 0.0);
      if (i == 1 && slant > 0) EXPECT_LT(lower.x, 0.0);
      y -= upper.y - lower.y;
      EXPECT_NEAR(at[i].y, y, 1e-9) << i;
      EXPECT_NEAR(at[i].x + lower.x + (upper.x - lower.x) / 2, 5.0, 1e-9) << i;
      EXPECT_NEAR(grips[6 + i].x, 5.0, 1e-9) << i;
    }
  }
  current->setObliquingAngle(upright);
  current.release();
  // The middle of the first text is under the bubble's centre.
  OdGePoint3dArray grips;
  side->getGripPoints(grips);
  ASSERT_EQ(grips.length(), 10u);
  EXPECT_NEAR(grips[6].x, 5.0, 1e-9);
}

TEST_F(Variants, PlainKeepsItsCutsAndGoesWithTheLast) {
  OdDbObjectId cuts[2];
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (OdDbObjectId& id : cuts) id = space->appendOdDbEntity(OdDbLine::createObject().get());
  OdRxObjectPtr object = made(u"YlShBarDescriptionPlain");
  ASSERT_FALSE(object.isNull());
  OdSmartPtr<YlShBarDescriptionPlain> plain(static_cast<YlShBarDescriptionPlain*>(object.get()));
  plain->addOuterText(u"x");
  plain->setInsertPoint(OdGePoint3d(1, 1, 0));
  OdDbObjectIdArray list;
  list.append(cuts[1]);
  list.append(cuts[0]);
  plain->setDescObjects(list);
  space->appendOdDbEntity(plain.get());
  OdDbObjectIdArray back;
  plain->getDescObjects(back, true);
  EXPECT_EQ(back, list);

  // No bubble, no lines: only the texts.
  for (const OdGiRecord& r : draw(plain.get())) EXPECT_EQ(r.kind, OdGiRecord::kText);
  OdInt32 item = 0;
  EXPECT_EQ(plain->getNumItem(item), eOk);
  EXPECT_EQ(item, -1);

  // One grip; it moves only when listed, and ends at z 0.
  OdGePoint3dArray grips;
  plain->getGripPoints(grips);
  ASSERT_EQ(grips.length(), 1u);
  const struct {
    std::vector<int> indices;
    OdGePoint3d insert;
  } rows[] = {{{1}, {1, 1, 0}}, {{0}, {2, 2, 0}}, {{2, 0}, {3, 3, 0}}};
  for (const auto& row : rows) {
    OdIntArray indices;
    for (int i : row.indices) indices.append(i);
    EXPECT_EQ(plain->moveGripPointsAt(indices, OdGeVector3d(1, 1, 5)), eOk);
    EXPECT_TRUE(plain->insertPoint().isEqualTo(row.insert));
  }

  OdDbLinePtr stranger = OdDbLine::createObject();
  space->appendOdDbEntity(stranger.get());
  plain->notifyErase(stranger.get(), true);
  plain->getDescObjects(back, false);
  EXPECT_EQ(back.length(), 2u);
  for (const OdDbObjectId& id : cuts) {
    OdDbObjectPtr cut = id.openObject();
    plain->notifyErase(cut.get(), true);
  }
  plain->getDescObjects(back, false);
  EXPECT_TRUE(back.isEmpty());
  EXPECT_TRUE(plain->isErased());
}

// An arc dimension about the origin whose first and last bars start at (10, 0) and (0, 10).
class QuarterArc : public YlShBarArcDimension {
public:
  QuarterArc() {
    insertPoints.append(OdGePoint3d(10, 0, 0));
    insertPoints.append(OdGePoint3d(0, 10, 0));
  }
};

TEST_F(Variants, ArcTextTurnsWithTheArc) {
  OdDbBlockTableRecordPtr space = drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId arc = space->appendOdDbEntity(OdSmartPtr<QuarterArc>(new QuarterArc, kOdRxObjAttach).get());
  const OdDbObjectId straight = space->appendOdDbEntity(YlShBarRowDimension::createObject().get());
  const struct {
    OdDbObjectId dimension;
    bool parallel;
    double degrees;
  } rows[] = {
      // Straight above the centre: across the radius is pi, which reads as the X axis.
      {arc, false, 0.0},
      {arc, true, 90.0},
      // A straight dimension leaves the text as it was.
      {straight, true, 30.0},
      {straight, false, 30.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.degrees);
    YlShBarArcDescriptionPtr d = YlShBarArcDescription::createObject();
    d->addInnerText(u"&I");
    d->setAngle(30.0 * OdaPI / 180.0);
    d->setDescObjectId(row.dimension);
    d->setIsParalleltoBars(row.parallel);
    d->setInsertPoint(OdGePoint3d(0, 20, 0));
    EXPECT_TRUE(d->insertPoint().isEqualTo(OdGePoint3d(0, 20, 0)));
    EXPECT_NEAR(d->getTextAngle(), row.degrees * OdaPI / 180.0, 1e-9);
  }
  bool clockwise = true;
  OdGePoint3d center, first, middle, last;
  OdDbObjectPtr object = arc.openObject();
  ASSERT_TRUE(YlShBarRowDimension::cast(object)->getOrientationParams(OdGePoint3d(), center, first, middle, last,
                                                                       clockwise));
  EXPECT_FALSE(clockwise);
  EXPECT_TRUE(middle.isEqualTo(OdGePoint3d(std::sqrt(0.5), std::sqrt(0.5), 0) * first.distanceTo(center)));
}

TEST_F(Variants, ArcFlagFollowsTheSettingsAndItsLevel) {
  TZDataBarDraw* settings = getDataBarDraw();
  ASSERT_NE(settings, nullptr);
  const int32_t kept = settings->DescParallel;
  YlShBarArcDescriptionPtr d = YlShBarArcDescription::createObject();
  for (const auto& [value, parallel] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}}) {
    settings->DescParallel = value;
    d->setDescOrientation();
    EXPECT_EQ(d->isParallelToBars(), parallel) << value;
  }
  settings->DescParallel = kept;

  // The arc level is three items behind the bar description's; a later one keeps the object a proxy.
  d->setIsParalleltoBars(true);
  OdDbMemoryFilerPtr out = OdDbMemoryFiler::createObject();
  out->setStrict(true);
  d->dwgOutFields(out.get());
  const std::vector<OdUInt8> bytes = out->data();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setStrict(true);
  f->setData(bytes.data(), bytes.size());
  YlShBarDescriptionPtr bar = YlShBarDescription::createObject();
  ASSERT_EQ(bar->dwgInFields(f.get()), eOk);
  EXPECT_EQ(f->rdInt32(), 31);
  EXPECT_EQ(f->rdInt32(), 1);
  EXPECT_TRUE(f->rdBool());
  EXPECT_TRUE(f->atEnd());
  f->seek(0, OdDb::kSeekFromStart);
  YlShBarArcDescriptionPtr back = YlShBarArcDescription::createObject();
  ASSERT_EQ(back->dwgInFields(f.get()), eOk);
  EXPECT_TRUE(f->atEnd());
  EXPECT_TRUE(back->isParallelToBars());

  OdDbMemoryFilerPtr later = OdDbMemoryFiler::createObject();
  later->setStrict(true);
  bar->dwgOutFields(later.get());
  later->wrInt32(31);
  later->wrInt32(2);
  later->wrBool(true);
  later->seek(0, OdDb::kSeekFromStart);
  EXPECT_EQ(YlShBarArcDescription::createObject()->dwgInFields(later.get()), eMakeMeProxy);
}

}  // namespace
