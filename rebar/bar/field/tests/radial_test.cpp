// The radial layout: rings of straight bars between two circles, their counts, radii, spacings and turns,
// and the layouts refused before anything is laid.
#include <cmath>

#include <memory>

#include "BarCommandState.h"
#include "BarDialogParams.h"
#include "BarGeometry.h"
#include "FieldCallbacks.h"
#include "InsertRecords.h"
#include "OvEd.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRadial.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "formwork_element.h"
#include "gtest/gtest.h"
#include "input_env.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "ucs_states.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// k 1, covers 0.05, MinDist 0.15, MaxDist 0.7, MinOver 0.5; the longest bar is handed in.
struct Radial {
  Radial() {
    command.radialRecord = &record;
    record.minDistance = 0.15;
    record.maxDistance = 0.7;
    record.middleCover = 0.05;
    record.edgeCover = 0.05;
    record.minOverlap = 0.5;
    record.standardDistance = 0.2;
  }
  ~Radial() { command.radialRecord = nullptr; }  // the record is the test's
  int plan(double r1, double r2, double maxLength = 12.0, double minSection = 0.0) {
    return command.planRings(r1, r2, maxLength, minSection, result);
  }
  RadialLayingData record;
  TZBarRadial command;
  RadialPlan result;
};

TEST(RadialLayout, OneRingWhenTheFirstReachesTheOuterCover) {
  Radial r;
  ASSERT_EQ(r.plan(1.0, 5.0), 0);
  ASSERT_TRUE(r.result.single);
  ASSERT_EQ(r.result.rings.size(), 1u);
  EXPECT_EQ(r.result.rings[0].count, 43);
  EXPECT_NEAR(r.result.firstSpacing, 2.0 * kPi * 1.05 / 43, 1e-12);
  EXPECT_NEAR(r.result.firstSpacing, 0.1534, 1e-4);
  EXPECT_NEAR(r.result.innerBarRadius, 1.05, 1e-12);
  // The covers stay with the picked circles, whichever is the inner one.
  EXPECT_EQ(r.result.rings[0].endCover, 0.05);
  EXPECT_EQ(r.result.rings[0].startCover, 0.05);
  Radial turned;
  ASSERT_EQ(turned.plan(5.0, 1.0), 0);
  EXPECT_EQ(turned.result.rings[0].count, 43);
}

TEST(RadialLayout, TwoRingsDoubleTheCount) {
  Radial r;
  ASSERT_EQ(r.plan(8.0, 1.0), 0);
  ASSERT_FALSE(r.result.single);
  ASSERT_EQ(r.result.rings.size(), 2u);
  const RadialRing& inner = r.result.rings[0];
  const RadialRing& outer = r.result.rings[1];
  EXPECT_EQ(inner.count, 43);
  EXPECT_NEAR(inner.startRadius, 1.05, 1e-12);
  EXPECT_NEAR(inner.endRadius, 4.7906, 1e-4);
  EXPECT_NEAR(inner.endRadius - inner.startCover, 5.2906, 1e-4);  // the bars run on by the lap
  EXPECT_NEAR(inner.endSpacing, 0.7, 1e-12);
  EXPECT_EQ(inner.endCover, 0.05);
  EXPECT_EQ(inner.startCover, -0.5);
  EXPECT_EQ(outer.count, 86);
  EXPECT_NEAR(outer.startRadius, inner.endRadius, 1e-12);
  EXPECT_NEAR(outer.endRadius, 7.95, 1e-12);
  EXPECT_NEAR(outer.startSpacing, 0.35, 1e-12);
  EXPECT_EQ(outer.offset, 0.0);
  EXPECT_EQ(outer.endCover, 0.0);
  EXPECT_EQ(outer.startCover, 0.0);
}

TEST(RadialLayout, CentreMeshHalvesTheFirstCount) {
  Radial r;
  r.record.orto = 1;
  ASSERT_EQ(r.plan(1.0, 5.0), 0);
  EXPECT_EQ(r.result.rings[0].count, 21);
}

TEST(RadialLayout, AnOddSplitTurnsTheRing) {
  // 0.7 / 0.1 gives u 7, taken as 6: three bars for each, turned by half their start spacing.
  Radial r;
  r.record.minDistance = 0.1;
  ASSERT_EQ(r.plan(1.0, 30.0), 0);
  ASSERT_GE(r.result.rings.size(), 2u);
  const RadialRing& second = r.result.rings[1];
  EXPECT_EQ(second.count % r.result.rings[0].count, 0);
  EXPECT_NEAR(second.offset, second.startSpacing / 2.0 / second.startRadius, 1e-12);
  for (const RadialRing& ring : r.result.rings) EXPECT_LE(ring.endSpacing, 0.7 + 1e-9);
  EXPECT_NEAR(r.result.rings.back().endRadius, 29.95, 1e-3);
}

TEST(RadialLayout, RefusedBeforeAnythingIsLaid) {
  struct Case {
    const char* what;
    double minDistance, maxDistance, r2, maxLength;
  } cases[] = {
      {"MaxDist below 4 x MinDist", 0.2, 0.7, 8.0, 12.0},
      {"MinDist 0", 0.0, 0.7, 8.0, 12.0},
      {"MinDist below 0", -0.15, 0.7, 8.0, 12.0},
      {"spacing above the inner circle", 7.0, 30.0, 8.0, 12.0},
      {"no longest bar", 0.15, 0.7, 8.0, 0.0},
  };
  for (const Case& c : cases) {
    Radial r;
    r.record.minDistance = c.minDistance;
    r.record.maxDistance = c.maxDistance;
    EXPECT_EQ(r.plan(1.0, c.r2, c.maxLength), TZBarRadial::kBack) << c.what;
    EXPECT_TRUE(r.result.rings.empty()) << c.what;
  }
}

TEST(RadialLayout, AShortLastRingShortensTheOneBefore) {
  // The 86 bars reach 0.7 apart at 86 x 0.7 / 2pi; an outer cover 0.2 beyond leaves a third ring of 0.2,
  // 0.3 short of the lap.
  const double spread = 86 * 0.7 / (2.0 * kPi);
  Radial r;
  ASSERT_EQ(r.plan(1.0, spread + 0.25), 0);
  ASSERT_EQ(r.result.rings.size(), 3u);
  EXPECT_NEAR(r.result.rings[2].startRadius, spread, 1e-12);
  EXPECT_NEAR(r.result.rings[1].endRadius, spread - 0.3, 1e-9);
  EXPECT_EQ(r.result.rings[1].startCover, -0.5);
  EXPECT_EQ(r.result.rings[2].startCover, 0.0);
  // Shorter than the shortest section bar: not laid; the ring before keeps running on by the lap.
  Radial dropped;
  ASSERT_EQ(dropped.plan(1.0, spread + 0.25, 12.0, 0.3), 0);
  ASSERT_EQ(dropped.result.rings.size(), 2u);
  EXPECT_EQ(dropped.result.rings[1].startCover, -0.5);
  // Long enough: nothing moves.
  Radial kept;
  ASSERT_EQ(kept.plan(1.0, spread + 0.65), 0);
  ASSERT_EQ(kept.result.rings.size(), 3u);
  EXPECT_NEAR(kept.result.rings[1].endRadius, spread, 1e-9);
}

TEST(RadialLayout, RecordScaledExceptAtOne) {
  RadialLayingData record;
  record.minDistance = 1, record.standardDistance = 2, record.maxDistance = 3, record.middleCover = 4,
  record.edgeCover = 5, record.minOverlap = 6;
  ScaleRadialRecord(record, 1.0);
  EXPECT_EQ(record.minDistance, 1);
  ScaleRadialRecord(record, 10.0);
  EXPECT_EQ(record.minDistance, 10);
  EXPECT_EQ(record.standardDistance, 20);
  EXPECT_EQ(record.maxDistance, 30);
  EXPECT_EQ(record.middleCover, 40);
  EXPECT_EQ(record.edgeCover, 50);
  EXPECT_EQ(record.minOverlap, 6);
}

// ---- straight bars in a drawing

class RadialDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
    element->remember(-1, -1, -1, 2);
    SetActualFormwork(element->id);
    ASSERT_EQ(field.initFromElement(OdDbObjectId()), 0);
    const OdGePoint3d origin = field.cutFrame.origin;
    field.firstBarStart = origin;
    field.firstBarEnd = origin + field.activeXAxis() * 1000;
  }
  void TearDown() override { SetActualFormwork(OdDbObjectId()); }
  int lay(std::u16string& mark, bool appendOnly) {
    return field.layStraightBar(2, 50, 30, 10, u"B500B", mark, appendOnly);
  }
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
  TZBarRadial field;
};

TEST_F(RadialDrawing, ShortenedByBothCoversIntoTheCut) {
  std::u16string mark = u"7";
  ASSERT_EQ(lay(mark, false), 1);
  const OdGeVector3d x = field.activeXAxis();
  EXPECT_TRUE(field.firstBarStartInset.isEqualTo(field.firstBarStart + x * 30));
  EXPECT_TRUE(field.firstBarEndInset.isEqualTo(field.firstBarStart + x * 950));
  PvReoDbObjectPointer<YlRcBarDefinition> definition(field.newDefinitionId, OdDb::kForRead);
  ASSERT_EQ(definition.openStatus(), eOk);
  EXPECT_EQ(OdString(definition.object()->getName()), OdString(u"A1"));
  OdGePoint3dArray points;
  ASSERT_TRUE(definition.object()->getVertexArray(points, 0, false));
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].distanceTo(points[1]) * field.unitsAndInputs.getUnitFactor(), 920, 1e-9);
  PvReoDbObjectPointer<YlRcBarReference> reference(field.newReferenceId, OdDb::kForRead);
  ASSERT_EQ(reference.openStatus(), eOk);
  EXPECT_EQ(reference.object()->getFormworkCutId(), field.layingCutId);
  OdGePoint3d start = field.firstBarStartInset;
  EXPECT_TRUE(reference.object()->getInsPoint(0).isEqualTo(start.transformBy(field.viewToCut), OdGeTol(1e-6)));
}

TEST_F(RadialDrawing, AnEqualDefinitionIsReusedAndAppendOnlyKeepsNoReference) {
  std::u16string first = u"3";
  ASSERT_EQ(lay(first, true), 1);
  const OdDbObjectId definitionId = field.newDefinitionId;
  EXPECT_TRUE(field.newReferenceId.isErased());
  {
    PvReoDbObjectPointer<YlRcBarDefinition> kept(definitionId, OdDb::kForRead);
    EXPECT_EQ(kept.openStatus(), eOk);
  }
  // The definition no bar uses yet is the same bar all the same: laid again, placed or not, it is mark 3.
  std::u16string placed = u"4";
  EXPECT_EQ(lay(placed, false), 2);
  EXPECT_EQ(placed, u"3");
  EXPECT_EQ(field.newDefinitionId, definitionId);
  EXPECT_FALSE(field.newReferenceId.isErased());
  std::u16string again = u"9";
  ASSERT_EQ(lay(again, true), 2);
  EXPECT_EQ(again, u"3");
  EXPECT_EQ(field.newDefinitionId, definitionId);
}

TEST_F(RadialDrawing, TooDenseRingsAreRefusedBeforeAnythingIsLaid) {
  // Millimetres: MaxDist 500 below four times MinDist 150 as soon as a second ring is needed.
  RadialLayingData record;
  record.minDistance = 150, record.maxDistance = 500, record.middleCover = record.edgeCover = 50;
  record.minOverlap = 500, record.diameter = 12;
  field.radialRecord = &record;
  field.centre = field.cutFrame.origin;
  field.baseBarStart = field.centre + field.activeXAxis() * 8000;
  field.baseBarEnd = field.centre + field.activeXAxis() * 1000;
  win::msgBoxClear();
  OdDbObjectId viewId, cutId;
  double inner = -1;
  EXPECT_EQ(field.layRings(8000, 1000, viewId, cutId, inner), TZBarRadial::kBack);
  field.radialRecord = nullptr;
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 1u);
  OdString text;
  GetTextById(text, 5010);
  EXPECT_FALSE(text.isEmpty());
  EXPECT_EQ(shown[0].text, std::u16string(text.c_str()));
  EXPECT_EQ(shown[0].type, 0x30u);
  EXPECT_TRUE(field.createdIds.isEmpty());
  EXPECT_TRUE(field.createdDefinitionIds.isEmpty());
  EXPECT_EQ(record.minDistance, 150);
  EXPECT_TRUE(cutId.isNull());
}

TEST_F(RadialDrawing, AFailedStepTakesItsCutAway) {
  // The first ring made a cut and a row; the step fails: both go and the element's cut is the one before.
  const OdDbObjectId before = field.layingCutId;
  std::u16string mark = u"5";
  ASSERT_EQ(lay(mark, false), 1);
  field.createdIds.append(field.newReferenceId);
  field.createdDefinitionIds.append(field.newDefinitionId);
  const OdDbObjectId made = element->cuts[0] == before ? element->cuts[1] : element->cuts[0];
  field.layingCutId = made;
  ASSERT_TRUE(field.undoStep(before));
  EXPECT_EQ(field.layingCutId, before);
  EXPECT_TRUE(made.isErased());
  EXPECT_TRUE(field.createdIds.isEmpty());
  EXPECT_TRUE(field.createdDefinitionIds.isEmpty());
  EXPECT_TRUE(field.newReferenceId.isErased());
  EXPECT_TRUE(field.newDefinitionId.isErased());
  PvReoDbObjectPointer<YlRcFormwork> formwork(element->id, OdDb::kForRead);
  EXPECT_EQ(formwork.object()->getActualCut(), before);
}

TEST_F(RadialDrawing, CallbacksReachTheRadialCommand) {
  std::u16string earlier = u"1";
  ASSERT_EQ(lay(earlier, false), 1);
  const OdDbObjectId earlierId = field.newDefinitionId;
  field.firstBarEnd = field.firstBarStart + field.activeXAxis() * 2000;
  std::u16string mark = u"2";
  ASSERT_EQ(lay(mark, false), 1);
  field.createdDefinitionIds.append(field.newDefinitionId);
  g_barGlobal.radial = &field;
  BarDialogParams record;
  record.barRounding[0] = 10, record.barRounding[1] = 20, record.barRounding[2] = 30;
  SetRadArcData(&record);
  // Only the radial command runs: nothing to check.
  EXPECT_EQ(GetRowSetting2(nullptr, nullptr), 1);
  g_barGlobal.radial = nullptr;
  auto totalOf = [](OdDbObjectId id) {
    PvReoDbObjectPointer<YlRcBarDefinition> d(id, OdDb::kForRead);
    double total = 0, line = 0, arc = 0;
    d.object()->getBarRounding(total, line, arc);
    return total;
  };
  EXPECT_NEAR(totalOf(field.newDefinitionId), 20 / field.unitsAndInputs.getUnitFactor(), 1e-12);
  EXPECT_NEAR(totalOf(earlierId), 0.05, 1e-12);
}

// ---- the centre mesh

// Millimetres, k 1: the first ring of the mesh option (21 bars at radius 1050), hooks of the lap 500.
class RadialMesh : public RadialDrawing {
protected:
  void SetUp() override {
    RadialDrawing::SetUp();
    record.minOverlap = 500, record.diameter = 10;
    field.radialRecord = &record;
    field.centre = field.cutFrame.origin;
    field.baseBarEnd = field.centre + field.activeXAxis() * 1050;
    field.baseBarStart = field.centre + field.activeXAxis() * 4000;
    field.innerBarRadius = 1050;
    field.firstRingSpacing = 2 * kPi * 1050 / 21;
  }
  void TearDown() override {
    field.radialRecord = nullptr;
    RadialDrawing::TearDown();
  }
  // The definition's vertices as laid down (a bent bar gives no solved vertex list).
  static OdGePoint3dArray shapeOf(OdDbObjectId id) {
    PvReoDbObjectPointer<YlRcBarDefinition> shape(id, OdDb::kForWrite);
    OdGePoint3dArray points;
    const YlRcBarVertexArray* vertices = nullptr;
    if (shape.openStatus() != eOk || shape.object()->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr,
                                                                 nullptr) != 0 || !vertices)
      return points;
    for (int i = 0; i < vertices->length(); ++i) points.append(vertices->getAt(i)->point);
    return points;
  }
  OdGePoint3d centreInCut() {
    OdGePoint3d c = field.centre;
    return c.transformBy(field.viewToCut);
  }
  RadialLayingData record;
};

TEST_F(RadialMesh, BarsPerDirectionFollowTheInscribedSquare) {
  // The square inside radius 1050 - 314.16 has the side 1040.6.
  const struct { double spacing; int count; } cases[] = {{250, 4}, {200, 5}, {520, 2}, {600, 1}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) {
    record.standardDistance = c.spacing;
    EXPECT_EQ(field.meshBarCount(), c.count) << c.spacing;
  }
}

TEST_F(RadialMesh, EvenCountLaysDiametersAndChordsAtQuarterTurns) {
  record.standardDistance = 250;  // 4: a diameter and 2 chords a side
  ASSERT_EQ(field.layCentreMesh(), TZBarRadial::kLaid);
  // The diameter and its quarter turn, two chords at four quarter turns.
  ASSERT_EQ(field.createdIds.size(), 10u);
  ASSERT_EQ(field.createdDefinitionIds.size(), 1u);
  PvReoDbObjectPointer<YlRcBarDefinition> diameter(field.createdDefinitionIds[0], OdDb::kForRead);
  OdGePoint3dArray points;
  ASSERT_TRUE(diameter.object()->getVertexArray(points, 0, false));
  EXPECT_NEAR(points[0].distanceTo(points.last()) * field.unitsAndInputs.getUnitFactor(), 3100, 1e-6);
  // The first chord: radius plus lap from the centre, a hook of the lap, the chord 250 off the centre line.
  PvReoDbObjectPointer<YlRcBarReference> chord(field.createdIds[1], OdDb::kForRead);
  ASSERT_EQ(chord.openStatus(), eOk);
  const OdGePoint3d c = centreInCut();
  const OdGePoint3d at = chord.object()->getInsPoint(0);
  EXPECT_NEAR(at.distanceTo(c), 1550, 1e-6);
  points = shapeOf(chord.object()->getBarDefinitionId());
  ASSERT_EQ(points.size(), 4u);
  const double unit = field.unitsAndInputs.getUnitFactor();
  EXPECT_NEAR(points[0].distanceTo(points[1]) * unit, 500, 1e-6);
  EXPECT_NEAR(points[1].distanceTo(points[2]) * unit, 2 * std::sqrt(1050.0 * 1050 - 250 * 250), 1e-6);
  EXPECT_NEAR(points[2].distanceTo(points[3]) * unit, 500, 1e-6);
  // Its three quarter turns about the centre.
  OdGeVector3d previous = at - c;
  for (int i = 2; i <= 4; ++i) {
    PvReoDbObjectPointer<YlRcBarReference> turned(field.createdIds[i], OdDb::kForRead);
    ASSERT_EQ(turned.openStatus(), eOk);
    const OdGeVector3d now = turned.object()->getInsPoint(0) - c;
    EXPECT_NEAR(now.length(), 1550, 1e-6);
    EXPECT_NEAR(previous.angleTo(now), kPi / 2, 1e-9);
    previous = now;
  }
}

TEST_F(RadialMesh, OddCountLaysPairsBesideTheCentreLine) {
  record.standardDistance = 200;  // 5: two bars 100 off the centre line, 2 chords a side
  ASSERT_EQ(field.layCentreMesh(), TZBarRadial::kLaid);
  ASSERT_EQ(field.createdIds.size(), 12u);
  PvReoDbObjectPointer<YlRcBarReference> first(field.createdIds[0], OdDb::kForRead);
  PvReoDbObjectPointer<YlRcBarReference> beside(field.createdIds[1], OdDb::kForRead);
  ASSERT_EQ(first.openStatus(), eOk);
  ASSERT_EQ(beside.openStatus(), eOk);
  EXPECT_NEAR(first.object()->getInsPoint(0).distanceTo(beside.object()->getInsPoint(0)), 200, 1e-6);
  // The pair straddles the centre: each 100 off the line through it.
  const OdGePoint3d c = centreInCut();
  const OdGeVector3d along = (first.object()->getInsPoint(0) - c);
  const OdGeVector3d w = (field.baseBarStart - field.baseBarEnd).normal();
  OdGeVector3d axis = w;
  axis.transformBy(field.viewToCut).normalize();
  EXPECT_NEAR(along.crossProduct(axis).length(), 100, 1e-6);
  // The first chord sits 300 off the centre line: half a spacing plus one.
  PvReoDbObjectPointer<YlRcBarReference> chord(field.createdIds[2], OdDb::kForRead);
  const OdGePoint3dArray points = shapeOf(chord.object()->getBarDefinitionId());
  ASSERT_EQ(points.size(), 4u);
  EXPECT_NEAR(points[1].distanceTo(points[2]) * field.unitsAndInputs.getUnitFactor(),
              2 * std::sqrt(1050.0 * 1050 - 300 * 300), 1e-6);
}

TEST_F(RadialMesh, TooFewBarsWithoutTheWarningLaysNothing) {
  // No mesh spacing counts as too few bars; the warning's library is not there.
  if (field.barDll) FreeLibrary(field.barDll);
  field.barDll = nullptr;
  for (double spacing : {600.0, 0.0}) {
    record.standardDistance = spacing;
    EXPECT_EQ(field.layCentreMesh(), -5001) << spacing;
    EXPECT_TRUE(field.createdIds.isEmpty());
  }
}

TEST_F(RadialMesh, TooFewBarsAskTheWarning) {
  // Its cancel goes back to the placing dialog, any other answer keeps the field without a mesh.
  if (field.barDll) FreeLibrary(field.barDll);
  field.barDll = LoadLibraryW(win::utf8ToUtf16(std::string(FIELD_MODS) + "/Bar/PvReoBar.dll").c_str());
  ASSERT_NE(field.barDll, nullptr);
  const int32_t answers[] = {2, 1};
  GetProcAs<void (*)(const char*, const int32_t*, int32_t)>(field.barDll, "Mods_Answers")("BarWarning2", answers, 2);
  record.standardDistance = 600;
  EXPECT_EQ(field.layCentreMesh(), TZBarRadial::kBack);
  EXPECT_EQ(field.layCentreMesh(), TZBarRadial::kLaid);
  EXPECT_TRUE(field.createdIds.isEmpty());
  EXPECT_TRUE(field.createdDefinitionIds.isEmpty());
}

}  // namespace

namespace {

// Rings in millimetres on the element's plan cut outlined 8100 about its origin, the points given in
// the cut's plane (as the command's UCS gives them), the settings library's longest bar of 12 m.
class RadialRings : public RadialDrawing {
protected:
  void SetUp() override {
    RadialDrawing::SetUp();
    concrete = LoadLibraryW(win::utf8ToUtf16(std::string(FIELD_MODS) + "/Concrete/PvReoConcrete.dll").c_str());
    ASSERT_NE(concrete, nullptr);
    element->outline(2, {{-8100, -8100, 300}, {8100, -8100, 300}, {8100, 8100, 300}, {-8100, 8100, 300}});
    ovedSetCurrentUCS(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
    record.minDistance = 150, record.maxDistance = 700, record.middleCover = record.edgeCover = 50;
    record.minOverlap = 500, record.diameter = 12;
  }
  void TearDown() override {
    g_barGlobal.field = g_barGlobal.radial = nullptr;
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    if (concrete) FreeLibrary(concrete);
    RadialDrawing::TearDown();
  }
  // The test's record handed over by the radial dialog, which answers the given list.
  void dialogAnswers(TZBarRadial& command, std::vector<int32_t> dialog, std::vector<int32_t> sheet) {
    GetProcAs<void (*)(const RadialLayingData*)>(command.insertDll, "Mods_RadialRecord")(&record);
    GetProcAs<void (*)(const char*, const int32_t*, int32_t)>(command.insertDll, "Mods_Answers")(
        "KladeniVyztuze", dialog.data(), static_cast<int32_t>(dialog.size()));
    GetProcAs<void (*)(const char*, const int32_t*, int32_t)>(command.barDll, "Mods_Answers")(
        "StartBar", sheet.data(), static_cast<int32_t>(sheet.size()));
  }
  RadialLayingData seen(TZBarRadial& command, int32_t call) {
    RadialLayingData r;
    EXPECT_EQ(GetProcAs<int32_t (*)(int32_t, RadialLayingData*)>(command.insertDll, "Mods_RadialSeen")(call, &r), 1);
    return r;
  }
  // A cut view of the element, for the cut prompt to be asked in a plan view.
  void appendCutView() {
    const OdDbObjectId view = appendToModel(drawing.get(), YlRcCutViewPtr(new YlRcCutView(element->id, element->cuts[2]),
                                                                          kOdRxObjAttach).get());
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForWrite);
    e.object()->appendCutView(view);
  }
  // The view settings and row dialogs are not asked on the element's road; the command wants them loaded.
  static void loadUnaskedLibraries(TZBarRadial& command) {
    const auto load = [] {
      return LoadLibraryW(win::utf8ToUtf16(std::string(FIELD_MODS) + "/BarEdit/PvReoBarEdit.dll").c_str());
    };
    if (!command.setViewDll) command.setViewDll = load();
    if (!command.barEditDll) command.barEditDll = load();
  }
  HMODULE concrete = nullptr;
  RadialLayingData record;
};

// The rings of the radii 1/8 example in millimetres laid in a drawing from the ring pick, with the inner
// circle picked first (the bars then lie on the radius opposite the picked point) and with the outer one
// first: each ring one row of as many bars as its circle holds, no bar twice where the ring closes.
TEST_F(RadialRings, RingsAreLaidRoundTheBarsWhicheverCircleComesFirst) {
  struct Case {
    const char16_t* script;
  } cases[] = {{u"-1000,0\n0,1000\n1000,0\n8000,0\n"}, {u"-8000,0\n0,8000\n8000,0\n1000,0\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.script));
    RadialLayingData ring = record;  // the layout writes each ring's spacing into it
    TZBarRadial radial;
    radial.radialRecord = &ring;
    radial.tempLayerId = field.tempLayerId;
    ASSERT_EQ(radial.initFromElement(OdDbObjectId()), 0);
    OdGePoint3d centre;
    double first = 0, second = 0;
    Script(c.script);
    ASSERT_EQ(radial.pickRingOutline(ring.middleCover, ring.edgeCover, centre, first, second), TZBarRadial::kLaid);
    radial.centre = centre;
    radial.baseBarStart = radial.firstBarStart;
    radial.baseBarEnd = radial.firstBarEnd;
    OdDbObjectId viewId, cutId;
    double inner = 0;
    win::msgBoxClear();
    EXPECT_EQ(radial.layRings(first, second, viewId, cutId, inner), TZBarRadial::kLaid);
    EXPECT_TRUE(win::msgBoxLog().empty());
    std::vector<int32_t> counts;
    for (const OdDbObjectId& id : radial.createdIds) {
      PvReoDbObjectPointer<YlRcBarReference> row(id, OdDb::kForRead);
      ASSERT_EQ(row.openStatus(), eOk);
      counts.push_back(row.object()->getNrBar(false));
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{43, 86}));
    EXPECT_EQ(radial.createdDefinitionIds.size(), 2u);
    EXPECT_NEAR(inner, 1050, 1e-9);
    radial.undoStep(field.layingCutId);
    radial.radialRecord = nullptr;
  }
}

std::vector<OdDbObjectId> g_firstPassIds;
OdDbObjectId g_firstPassCut;

// At the first bar sheet: what the step made, before its answer takes it away.
void KeepFirstPass(BarSheetCall*) {
  if (!g_firstPassIds.empty() || !g_barGlobal.radial) return;
  for (const OdDbObjectId& id : g_barGlobal.radial->createdIds) g_firstPassIds.push_back(id);
  for (const OdDbObjectId& id : g_barGlobal.radial->createdDefinitionIds) g_firstPassIds.push_back(id);
  g_firstPassCut = g_barGlobal.radial->layingCutId;
}

// The bar sheet's answer 6 goes back to the radial dialog: the step's rows, definitions and new cut are
// erased and the element's cut is the one before; the dialog gets the record as the step left it, and
// the second step's bars stay.
TEST_F(RadialRings, BackFromTheBarSheetErasesTheStepAndAsksAgain) {
  TZBarRadial command;
  ASSERT_NE(command.insertDll, nullptr);
  ASSERT_NE(command.barDll, nullptr);
  dialogAnswers(command, {1, 1}, {6, 1});
  g_firstPassIds.clear();
  GetProcAs<void (*)(void (*)(BarSheetCall*))>(command.barDll, "Mods_StartHook")(&KeepFirstPass);
  const OdDbObjectId cutBefore = YlRcFormwork::cast(element->id.openObject())->getActualCut();
  g_barGlobal.field = g_barGlobal.radial = &command;
  Script(u"-1000,0\n0,1000\n1000,0\n8000,0\n-1000,0\n0,1000\n1000,0\n8000,0\n");
  command.runDialogLoop(OdDbObjectId());
  GetProcAs<void (*)(void (*)(BarSheetCall*))>(command.barDll, "Mods_StartHook")(nullptr);

  EXPECT_EQ(GetProcAs<int32_t (*)(const char*)>(command.insertDll, "Mods_Calls")("KladeniVyztuze"), 2);
  EXPECT_EQ(GetProcAs<int32_t (*)(const char*)>(command.barDll, "Mods_Calls")("StartBar"), 2);
  ASSERT_EQ(g_firstPassIds.size(), 4u);  // two rows, two definitions
  for (const OdDbObjectId& id : g_firstPassIds) EXPECT_TRUE(id.isErased());
  EXPECT_NE(g_firstPassCut, cutBefore);
  EXPECT_TRUE(g_firstPassCut.isErased());
  {
    // The erased cut has left the element's list.
    OdArray<OdDbObjectId> listed;
    YlRcFormwork::cast(element->id.openObject())->getFormworkCuts(listed);
    EXPECT_FALSE(listed.contains(g_firstPassCut));
  }
  // The second pass: its rows kept, in a cut of their own.
  ASSERT_EQ(command.createdIds.size(), 2u);
  for (const OdDbObjectId& id : command.createdIds) EXPECT_FALSE(id.isErased());
  EXPECT_FALSE(command.layingCutId.isErased());
  EXPECT_NE(command.layingCutId, g_firstPassCut);
  // The dialog asked again with the record the first pass left: the outer ring's spacing in MinDist.
  const RadialLayingData again = seen(command, 1);
  EXPECT_NEAR(again.minDistance, 350, 1e-6);
  EXPECT_EQ(again.maxDistance, 700);
}

// Enter at the cut prompt in a plan view: the command works in the element itself, without a cut view
// (in-cut flag 0, scale 1), and lays its rings there.
TEST_F(RadialRings, EnterAtTheCutPromptWorksInTheElement) {
  appendCutView();
  TZBarRadial command;
  loadUnaskedLibraries(command);
  dialogAnswers(command, {1}, {1});
  g_barGlobal.field = g_barGlobal.radial = &command;
  Script(u"\n-1000,0\n0,1000\n1000,0\n8000,0\n");
  command.run();

  OdString prompt;
  GetTextById(prompt, 5408);
  EXPECT_NE(Output().find(prompt.c_str()), std::u16string::npos);
  EXPECT_EQ(command.cutMode, 0);
  EXPECT_EQ(command.lengthFactor, 1.0);
  const RadialLayingData asked = seen(command, 0);
  EXPECT_EQ(asked.cutGiven, 0);
  EXPECT_EQ(asked.scale, 1.0);
  ASSERT_EQ(command.createdIds.size(), 2u);
  for (const OdDbObjectId& id : command.createdIds) EXPECT_FALSE(id.isErased());
}

// The command works in the element's cut and gives back the whole UCS it was started in: its name, its
// orthographic kind and UCS P, whether its rings are laid, the bar sheet goes back to the dialog first, or
// the ring pick is cancelled.
TEST_F(RadialRings, TheCommandGivesBackTheWholeUcs) {
  const std::u16string rings = u"-1000,0\n0,1000\n1000,0\n8000,0\n";
  const struct {
    const char* name;
    std::vector<int32_t> dialog, sheet;
    std::u16string script;
  } roads[] = {{"laid", {1}, {1}, u"\n" + rings},
               {"back to the dialog, then laid", {1, 1}, {6, 1}, u"\n" + rings + rings},
               {"ring pick cancelled", {1}, {}, u"\n^C\n"}};
  appendCutView();
  for (const auto& road : roads) {
    for (const ucsstates::Case& c : ucsstates::kCases) {
      const std::string label = std::string(road.name) + ", " + c.name;
      TZBarRadial command;
      loadUnaskedLibraries(command);
      dialogAnswers(command, road.dialog, road.sheet);
      g_barGlobal.field = g_barGlobal.radial = &command;
      const ucsstates::Found found = ucsstates::Enter(c.kind, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
      Script(road.script);
      command.run();
      ucsstates::ExpectGivenBack(found, label.c_str());
    }
  }
}

}  // namespace
