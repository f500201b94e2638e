// The field object: its lifetime, the set-up from the current element, the level list and its way to the
// dialogs and back, the readable angle and the geometry helpers.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "BarSheetRecords.h"
#include "CKladeniData.h"
#include "DbArc.h"
#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "FieldGeometry.h"
#include "LevelParamRecord.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarField.h"
#include "TZBarLinearM.h"
#include "YlRcFormwork.h"
#include "YlRcKeywordArray.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "input_env.h"
#include "sds.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// flag2 is the same for every level made here, so the tests tell levels apart by name, flag1 and
// the two values alone.
YlRcFormworkLevel Level(const char16_t* name, bool flag1, double value1, double value2) {
  YlRcFormworkLevel level;
  level.setName(name);
  level.flag1 = flag1;
  level.flag2 = true;
  level.value1 = value1;
  level.value2 = value2;
  return level;
}

// Replaces the element's whole list of one cut kind. current is a position counted from 0, with -1
// for none, while the field counts from 1: storing 1 here is read back as currentLevel 2.
void SetLevels(OdDbObjectId element, int32_t type, std::vector<YlRcFormworkLevel> levels, int current) {
  PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForWrite);
  YlRcFormworkLevelSet* set = e.object()->getLevel(type);
  set->clear();
  for (const YlRcFormworkLevel& level : levels) set->append(level);
  set->setCurrent(current);
}

// The levels are copied into a local set, so the result stays usable after the element is closed
// at the return.
YlRcFormworkLevelSet LevelsOf(OdDbObjectId element, int32_t type) {
  PvReoDbObjectPointer<YlRcFormwork> e(element, OdDb::kForRead);
  YlRcFormworkLevelSet set;
  e.object()->getLevel(type, set);
  return set;
}

// The callback gets nothing but the record, so what it collects has to live outside the test.
// SetUp empties the list, which keeps one test's records out of the next.
std::vector<LevelParamRecord> g_records;
void Collect(LevelParamRecord* record) { g_records.push_back(*record); }

class Field : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    g_records.clear();
  }
  // The element with its plan cut (normal Z) as the actual cut, made the current element.
  FormworkElement& element() {
    // Built on the first call and returned unchanged afterwards, so a test that never asks for the
    // element runs without a current one.
    if (!m_element) {
      m_element.reset(new FormworkElement(drawing.get()));
      {
        // The inner block closes both cuts, opened for writing, before the element is remembered
        // and made current.
        PvReoDbObjectPointer<YlRcFormworkCut> plan(m_element->cuts[2], OdDb::kForWrite);
        plan.object()->setType(CutType::kPlan);
        PvReoDbObjectPointer<YlRcFormworkCut> tilted(m_element->cuts[1], OdDb::kForWrite);
        tilted.object()->setType(CutType::kFront);
      }
      // The last argument picks the actual cut by its index in cuts: 2 gives the plan cut here,
      // and a test passing 0 afterwards gets cuts[0].
      m_element->remember(-1, -1, -1, 2);
      SetActualFormwork(m_element->id);
    }
    return *m_element;
  }
  // The current element is state outside the fixture. It is reset here because TearDown runs
  // before the members, and with them the drawing, are destroyed.
  void TearDown() override { SetActualFormwork(OdDbObjectId()); }
  ScratchDrawing drawing;
  // Declared after the drawing, so it is destroyed first, while the drawing it was made in still
  // exists.
  std::unique_ptr<FormworkElement> m_element;
};

TEST_F(Field, LifetimeErasesOnlyItsOwn) {
  // Kept outside the block below so that the layer can still be looked up once the field is gone.
  OdDbObjectId layer;
  {
    OdDbLayerTablePtr table = drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(u"YlRcTemplate1");
    layer = table->add(record);
  }
  {
    TZBarField field;
    field.tempLayerId = layer;
    // The records and the level list are handed over to the field: releaseWorkData disposes of
    // them and the test never deletes them.
    field.layingRecord = new CKladeniData;
    field.layingRecord2 = new CKladeniData;
    field.levels = new CDataSetLevel;
    field.releaseWorkData();
    EXPECT_EQ(field.layingRecord, nullptr);
    EXPECT_EQ(field.levels, nullptr);
    // A second release meets the null pointers left by the first and must do nothing harmful. The
    // defaults checked next have to survive both calls.
    field.releaseWorkData();
    EXPECT_EQ(field.sideFlag, 1);
    EXPECT_EQ(field.lengthFactor, 1.0);
    EXPECT_EQ(field.pickedViewScale, 1.0);
  }
  OdDbObjectPtr erased;
  // The last argument allows opening an erased object. Without it the open would fail and the
  // erased state could not be read.
  ASSERT_EQ(layer.openObject(erased, OdDb::kForRead, true), eOk);
  EXPECT_TRUE(erased->isErased());
  TZBarField bare;  // nothing set: nothing to erase
}

TEST_F(Field, SetUpFromThePlanCut) {
  FormworkElement& e = element();
  SetLevels(e.id, 0, {Level(u"Lower", false, 30, 25), Level(u"Upper", true, 40, 35)}, 1);
  TZBarField field;
  // With a null id no start view is given, and the set-up takes the current element and its actual
  // cut.
  ASSERT_EQ(field.initFromElement(OdDbObjectId()), 0);
  EXPECT_EQ(field.elementId, e.id);
  EXPECT_EQ(field.layingCutId, e.cuts[2]);
  EXPECT_EQ(field.elementCutId, e.cuts[2]);
  EXPECT_EQ(field.cutType, 0);
  EXPECT_EQ(field.cutFrame.z, OdGeVector3d::kZAxis);
  EXPECT_TRUE(field.cutPlane.isOn(OdGePoint3d(5, 7, 300)));
  EXPECT_TRUE(field.activePlane().isOn(OdGePoint3d(5, 7, 300)));
  // The plan cut lies at Z 300 and cutToWorld takes that height away, so (1,2,300) becomes
  // (1,2,0); worldToCut puts it back.
  EXPECT_TRUE(Near(OdGePoint3d(1, 2, 300).transformBy(field.cutToWorld), OdGePoint3d(1, 2, 0)));
  EXPECT_TRUE(Near(OdGePoint3d(1, 2, 0).transformBy(field.worldToCut), OdGePoint3d(1, 2, 300)));
  // The level at position 2 is current: its second value is the distance of the bar line.
  EXPECT_EQ(field.currentLevel, 2);
  EXPECT_EQ(field.deltaY, 35.0);
  ASSERT_NE(field.levels, nullptr);
  EXPECT_EQ(field.levels->getCount(), 2);

  char16_t name[32];
  // The position is counted from 1 here: 2 selects "Upper" for the name buffer and is stored in
  // the element as 1.
  TZBarField::storeLevels(field.levels, 0, e.id, 2, name, 32);
  EXPECT_EQ(std::u16string(name), u"Upper");
  EXPECT_EQ(LevelsOf(e.id, 0).storedCurrent(), 1);
  // No list: the element's levels stay, the name is empty.
  TZBarField::storeLevels(nullptr, 0, e.id, 1, name, 32);
  // The buffer still held "Upper" from the call before, so an empty name shows that it is written
  // even without a list.
  EXPECT_EQ(name[0], u'\0');
  EXPECT_EQ(LevelsOf(e.id, 0).size(), 2u);
}

TEST_F(Field, SetUpFromAStartView) {
  FormworkElement& e = element();
  TZBarField field;
  field.cutMode = 1;
  field.lengthFactor = 2;
  ASSERT_EQ(field.initFromElement(e.cut2d), 0);
  EXPECT_EQ(field.startViewId, e.cut2d);
  EXPECT_EQ(field.layingCutId, e.cuts[0]);
  EXPECT_EQ(field.cutFrame.z, OdGeVector3d::kXAxis);
  // View lengths are twice the model's; the two matrices undo each other.
  EXPECT_TRUE(Near(OdGePoint3d(field.startViewFrame.origin).transformBy(field.viewToCut), field.cutFrame.origin));
  const OdGePoint3d p = field.cutFrame.origin + field.cutFrame.y * 10;
  // The point lies 10 from the cut's origin, and with a length factor of 2 it lands 10 * 2 = 20
  // from the view's origin.
  EXPECT_NEAR(OdGePoint3d(p).transformBy(field.cutToView).distanceTo(field.startViewFrame.origin), 20, 1e-9);
  EXPECT_TRUE(Near(OdGePoint3d(p).transformBy(field.cutToView).transformBy(field.viewToCut), p));
  EXPECT_TRUE(field.activePlane().isOn(field.startViewFrame.origin));
  // A view that does not open ends the set-up with its status.
  TZBarField broken;
  broken.cutMode = 1;
  // A cut's id is passed where a 2D view is expected, so the view cannot be opened as one.
  EXPECT_NE(broken.initFromElement(e.cuts[0]), 0);
}

TEST_F(Field, SetUpTurnsTheViewToTheCut) {
  FormworkElement& e = element();
  // Overrides the plan cut chosen by element(): cuts[0], whose normal is the X axis, becomes the
  // actual one.
  e.remember(-1, -1, -1, 0);
  TZBarField field;
  ASSERT_EQ(field.initFromElement(OdDbObjectId()), 0);
  EXPECT_EQ(field.layingCutId, e.cuts[0]);
  sds_resbuf rb{};
  ASSERT_EQ(sds_getvar(u"VIEWDIR", &rb), RTNORM);
  // Only the direction is compared, since the length of the VIEWDIR vector does not matter.
  EXPECT_TRUE(OdGeVector3d(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]).isCodirectionalTo(OdGeVector3d::kXAxis));
  // A cut of the fourth kind carries no levels.
  EXPECT_EQ(field.cutType, 3);
  EXPECT_EQ(field.levels, nullptr);
}

TEST_F(Field, EdgeData) {
  TZBarField field;
  field.lengthFactor = 2;
  field.placeRecord = new FieldPlaceData;
  field.placeRecord->diameter = 12;
  // The outline ids, midpoints, inward directions and covers are parallel arrays: one index
  // addresses the same edge in all four, so each gets one entry.
  field.outlineIds.append(OdDbObjectId());
  field.edgeMidpoints.append(OdGePoint3d(1, 2, 3));
  field.edgeInwardDirs.append(OdGeVector3d::kYAxis);
  field.edgeCovers.append(50);
  OdDbObjectId id;
  OdGePoint3d point;
  OdGeVector3d direction, normal;
  double cover = 0, diameter = 0;
  ASSERT_TRUE(field.getEdgeData(0, id, point, direction, cover, normal, diameter));
  EXPECT_EQ(point, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(direction, OdGeVector3d::kYAxis);
  // The stored cover is a view length and is divided by the length factor, 50 / 2 = 25. The
  // diameter below is handed out unscaled as 12.
  EXPECT_EQ(cover, 25.0);
  EXPECT_EQ(normal, OdGeVector3d::kZAxis);
  EXPECT_EQ(diameter, 12.0);
  EXPECT_FALSE(field.getEdgeData(1, id, point, direction, cover, normal, diameter));
  EXPECT_FALSE(field.getEdgeData(-1, id, point, direction, cover, normal, diameter));
}

TEST_F(Field, LevelsLoadedByCutKind) {
  FormworkElement& e = element();
  // No levels in a plan cut: the two default levels go into the element, none current.
  {
    // Start values that must come back untouched: with no current level, neither the position 0
    // nor the distance 12.5 is replaced.
    int32_t current = 0;
    double value = 12.5;
    CDataSetLevel* list = nullptr;
    TZBarField::loadLevels(OdGeVector3d::kZAxis, 0, e.id, current, value, list);
    const YlRcFormworkLevelSet set = LevelsOf(e.id, 0);
    ASSERT_EQ(set.size(), 2u);
    OdString first, second;
    // The default names come from the text table, so the expected names are read by the same ids
    // instead of being spelled out.
    GetTextById(first, 5863);
    GetTextById(second, 5864);
    EXPECT_EQ(std::u16string(set[0].getName()), std::u16string(first.c_str()));
    EXPECT_EQ(std::u16string(set[1].getName()), std::u16string(second.c_str()));
    EXPECT_FALSE(set[0].flag1);
    EXPECT_TRUE(set[1].flag1);
    EXPECT_EQ(set.storedCurrent(), -1);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(value, 12.5);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getCount(), 2);
    // The list made by loadLevels belongs to the caller.
    delete list;
  }
  // A tilted normal, or a cut kind without levels, loads nothing.
  for (auto [normal, type] : {std::pair{OdGeVector3d(1, 1, 0).normal(), 0}, std::pair{OdGeVector3d::kZAxis, 3}}) {
    int32_t current = 0;
    double value = 7;
    CDataSetLevel* list = nullptr;
    TZBarField::loadLevels(normal, type, e.id, current, value, list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(current, 0);
    EXPECT_EQ(value, 7.0);
  }
  EXPECT_TRUE(LevelsOf(e.id, 1).isEmpty());
}

TEST_F(Field, LevelsToTheDialogAndBack) {
  FormworkElement& e = element();
  SetLevels(e.id, 1, {Level(u"Deck", false, 1, 2)}, -1);
  TZBarField field;
  field.elementId = e.id;
  int32_t current = 9;
  // No list: the callback is never called, the caller's current stays.
  EXPECT_TRUE(field.enumLevels(&Collect, &current));
  EXPECT_TRUE(g_records.empty());
  EXPECT_EQ(current, 9);

  LevelParamRecord given;
  for (char16_t& c : given.name) c = u'x';  // no terminator: at most 255 taken
  given.side = 1;
  given.distance = 4;
  given.secondValue = 6;
  // The field had no list until now; the first appended level creates it, which the direct access
  // to field.levels below relies on.
  field.appendLevel(&given);
  CDataSetLevel* longName = new CDataSetLevel;
  longName->name = new char16_t[401];
  std::fill(longName->name, longName->name + 400, u'n');
  longName->name[400] = u'\0';
  // Added straight to the list, past the cut made by appendLevel, so that the shortening in
  // enumLevels itself is tested.
  field.levels->addTail(longName);
  field.currentLevel = 2;
  EXPECT_TRUE(field.enumLevels(&Collect, &current));
  ASSERT_EQ(g_records.size(), 2u);
  EXPECT_EQ(std::u16string(g_records[0].name), std::u16string(255, u'x'));
  EXPECT_EQ(g_records[0].side, 1);
  EXPECT_EQ(g_records[0].surface, 0);
  EXPECT_EQ(g_records[0].distance, 4.0);
  EXPECT_EQ(g_records[0].secondValue, 6.0);
  // A level name longer than the record holds is cut at 255 characters and terminated.
  EXPECT_EQ(std::u16string(g_records[1].name), std::u16string(255, u'n'));
  EXPECT_EQ(current, 2);

  // The names of the other cut kinds are compared without regard to case; the text comes back upper-cased.
  field.cutType = 0;
  // A writable array is needed because the upper-cased name is written back into it. The result is
  // 0 for a taken name, 1 for a free one and -1 when there is no element to search.
  char16_t taken[] = u"deck";
  EXPECT_EQ(field.checkLevelName(taken), 0);
  EXPECT_EQ(std::u16string(taken), u"DECK");
  char16_t free[] = u"Roof";
  EXPECT_EQ(field.checkLevelName(free), 1);
  field.cutType = 1;  // its own kind is the list being edited
  char16_t own[] = u"Deck";
  EXPECT_EQ(field.checkLevelName(own), 1);
  field.elementId = OdDbObjectId();
  EXPECT_EQ(field.checkLevelName(own), -1);
  // Without the level dialog's library nothing changes.
  field.barDll = nullptr;
  // A second argument of 1 goes through the dialog and fails without the library, leaving the
  // level at 2; with 0 the level is set directly.
  EXPECT_FALSE(field.setLevel(1, 1));
  EXPECT_EQ(field.currentLevel, 2);
  EXPECT_TRUE(field.setLevel(1, 0));
  EXPECT_EQ(field.currentLevel, 1);
}

// Directions above 90 and up to 270 degrees are turned by half a circle: 100 gives 280 and 270
// gives 90, while 90 and 271 stay as they are. The cases sit on both sides of each limit.
TEST_F(Field, ReadableAngle) {
  struct Case {
    double degrees, readable;
  };
  for (const Case c : {Case{100, 280}, Case{90, 90}, Case{270, 90}, Case{271, 271}, Case{0, 0}, Case{180, 0}}) {
    SCOPED_TRACE(c.degrees);
    TZBarField field;
    const double a = c.degrees * kPi / 180;
    field.cutFrame.z = OdGeVector3d(std::cos(a), std::sin(a), 0);
    EXPECT_NEAR(field.getReadableAngle() * 180 / kPi, c.readable, 1e-9);
  }
  // The display axes follow the picked view; the active ones the start view.
  TZBarField field;
  field.pickedViewFrame.x = OdGeVector3d::kYAxis;
  field.startViewFrame.z = -OdGeVector3d::kZAxis;
  EXPECT_EQ(field.displayXAxis(), OdGeVector3d::kXAxis);
  field.viewPicked = 1;
  EXPECT_EQ(field.displayXAxis(), OdGeVector3d::kYAxis);
  field.cutFrame.x = OdGeVector3d(0, 1, 0);
  field.cutFrame.z = OdGeVector3d(0, 0, 1);
  // The cut's X axis and the picked view's X axis both point along Y, and the angle is 0 rather
  // than 90: it is measured against the display axis, not the world's.
  EXPECT_NEAR(field.getReadableAngle(), 0.0, 1e-12);
  EXPECT_EQ(field.activeNormal(), OdGeVector3d::kZAxis);
  // cutMode switches the active normal from the cut's frame to the start view's, whose Z axis was
  // reversed above.
  field.cutMode = 1;
  EXPECT_EQ(field.activeNormal(), -OdGeVector3d::kZAxis);
}

TEST_F(Field, GeometryHelpers) {
  // A, B, B, C: two pieces, the repeated vertex skipped.
  OdDbPolylinePtr abbc = OdDbPolyline::createObject();
  const OdGePoint2d points[] = {{0, 0}, {100, 0}, {100, 0}, {100, 50}};
  for (unsigned int i = 0; i < 4; ++i) abbc->addVertexAt(i, points[i]);
  // The caller owns the returned curve.
  std::unique_ptr<OdGeCompositeCurve3d> curve(PolylineToCompositeCurve(abbc.get()));
  ASSERT_TRUE(curve);
  OdArray<const OdGeCurve3d*> pieces;
  curve->getCurveList(pieces);
  ASSERT_EQ(pieces.size(), 2u);
  // A bulge of 1e-10 is a straight piece.
  OdDbPolylinePtr flat = OdDbPolyline::createObject();
  // Taken as an arc, this bulge over a chord of 10 would give a radius of about 10 / (4 * 1e-10) =
  // 2.5e10, far too large for useful arc geometry.
  flat->addVertexAt(0, OdGePoint2d(0, 0), 1e-10);
  flat->addVertexAt(1, OdGePoint2d(10, 0));
  curve.reset(PolylineToCompositeCurve(flat.get()));
  // The pointers collected before belong to the curve just replaced, so they are dropped before
  // the list is filled again.
  pieces.clear();
  curve->getCurveList(pieces);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_EQ(pieces[0]->type(), OdGe::kLineSeg3d);

  OdSmartPtr<OdDbArc> arc = CreateArc(OdGePoint3d(1, 2, 0), OdGeVector3d::kZAxis, 5, 0, kPi / 2);
  EXPECT_EQ(arc->radius(), 5.0);
  EXPECT_EQ(arc->endAngle(), kPi / 2);
  // The arc is not added to any drawing, so it has no valid id yet.
  EXPECT_FALSE(arc->objectId().isValid());

  FieldPlaceData place;
  place.diameter = 3;
  InitFieldPlaceData(place);
  EXPECT_EQ(place.barCount + place.barsPerLength + place.pickScale, 3.0);
  EXPECT_EQ(place.diameter + place.level, 0.0);
  BarSheetCall call;
  call.markCount = 3;
  call.scale = 7;
  InitBarStartData(call);
  EXPECT_EQ(call.scale, 1.0);
  // This is no full reset: the scale returns from 7 to 1, but a mark count set beforehand is kept.
  EXPECT_EQ(call.markCount, 3);

  CKladeniData record;
  record.cenDistance = 2;
  record.length = 10;
  record.countBars = 4;
  record.scaleLengths(3);
  EXPECT_EQ(record.cenDistance, 6.0);
  EXPECT_EQ(record.length, 30.0);
  // The count is a double like the lengths, yet it must not be scaled: 2 and 10 become 6 and 30,
  // and 4 bars remain 4.
  EXPECT_EQ(record.countBars, 4.0);
}

}  // namespace
