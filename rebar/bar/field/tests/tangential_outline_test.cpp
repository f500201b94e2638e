// The circular outlines picked in the drawing, the step prompts, and the field's laying and bar dialogs
// against stand-ins of the dialog libraries.
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BarCommandState.h"
#include "BarSheetRecords.h"
#include "BarDefinitionQueries.h"
#include "CKladeniData.h"
#include "DbBlockTableRecord.h"
#include "DbSymbolTable.h"
#include "InsertRecords.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarTangential.h"
#include "TzRegistry.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "row_env.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"
#include "ucs_states.h"

namespace {

TEST(FieldPrompts, OneIntegerFilledIn) {
  struct Case {
    const char16_t* format;
    const char16_t* expected;
  } cases[] = {
      {u"Point %d:", u"Point 2:"},   {u"%3d.", u"  2."},       {u"100%% of %i", u"100% of 2"},
      {u"No number", u"No number"}, {u"%s point", u"%s point"}, {u"%d of %d", u"%d of %d"},
      {u"%x", u"%x"},               {u"%.1f", u"%.1f"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(std::u16string(FormatWithOneInteger(OdString(c.format), 2).c_str()), std::u16string(c.expected))
        << win::utf16ToUtf8(c.format);
}

// A bare field in the world XY plane with its temporary layer.
class Outlines : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    field.cutPlane = OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis);
    field.placeRecord = new FieldPlaceData();
    field.placeRecord->extraCover1 = 10;
    field.placeRecord->extraCover2 = 20;
  }
  ScratchDrawing drawing;
  TZBarField field;
  OdGePoint3d centre;
  double r1 = 0, r2 = 0;
};

TEST_F(Outlines, RingAroundTheHighestPoint) {
  // The second point again where the first was; the circle through (0,0), (200,0) and (100,100).
  Script(u"0,0\n0,0\n200,0\ndrag 50,80\n100,100\n100,250\n");
  ASSERT_EQ(field.pickRingOutline(3, 4, centre, r1, r2), 5100);
  EXPECT_TRUE(Near(centre, OdGePoint3d(100, 0, 0), 1e-9));
  EXPECT_NEAR(r1, 100, 1e-9);
  EXPECT_NEAR(r2, 250, 1e-9);
  ASSERT_EQ(field.outlineIds.size(), 2u);
  // The first bar runs from the top of the first circle (along the cut's Y) outwards.
  EXPECT_TRUE(Near(field.firstBarStart, OdGePoint3d(100, 100, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarEnd, OdGePoint3d(100, 250, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarStartInset, OdGePoint3d(100, 104, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarEndInset, OdGePoint3d(100, 247, 0), 1e-9));
  EXPECT_EQ(field.edgeInwardDirs[0], OdGeVector3d::kYAxis);
  EXPECT_EQ(field.edgeInwardDirs[1], -OdGeVector3d::kYAxis);
  EXPECT_EQ(field.edgeCovers[0], 4);
  EXPECT_EQ(field.edgeCovers[1], 3);
  EXPECT_TRUE(Output().find(u"point 2 of the first circle") != std::u16string::npos) << win::utf16ToUtf8(Output());
}

TEST_F(Outlines, RingWithTheSecondCircleInside) {
  field.cutFrame.y = OdGeVector3d::kXAxis;  // the cut's Y along world X: the first bar starts at (200,0)
  Script(u"0,0\n200,0\n100,100\n100,50\n");
  ASSERT_EQ(field.pickRingOutline(3, 4, centre, r1, r2), 5100);
  EXPECT_TRUE(Near(field.firstBarStart, OdGePoint3d(200, 0, 0), 1e-9));
  EXPECT_EQ(field.edgeInwardDirs[0], -OdGeVector3d::kXAxis);
  EXPECT_EQ(field.edgeInwardDirs[1], OdGeVector3d::kXAxis);
}

TEST_F(Outlines, RingOfEqualRadiiFails) {
  Script(u"0,0\n200,0\n100,100\n100,100\n");
  EXPECT_EQ(field.pickRingOutline(3, 4, centre, r1, r2), -5001);
  Script(u"^C\n");
  EXPECT_NE(field.pickRingOutline(3, 4, centre, r1, r2), 5100);
}

TEST_F(Outlines, SectorBetweenTwoArcs) {
  // A third point on the chord drags again; a second radius equal to the first is asked again.
  Script(u"100,0\n100,0\n0,100\n50,50\n-100,0\n0,100\n0,200\n");
  ASSERT_EQ(field.pickSectorOutline(3, 4, centre, r1, r2), 5100);
  EXPECT_TRUE(Near(centre, OdGePoint3d(), 1e-9));
  EXPECT_NEAR(r1, 100, 1e-9);
  EXPECT_NEAR(r2, 200, 1e-9);
  ASSERT_EQ(field.outlineIds.size(), 4u);
  ASSERT_EQ(field.edgeInwardDirs.size(), 4u);
  // The arcs' inward directions are as long as their radii.
  EXPECT_TRUE(field.edgeInwardDirs[0].isEqualTo(OdGeVector3d(0, 100, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(field.edgeInwardDirs[2].isEqualTo(OdGeVector3d(0, -200, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(field.edgeInwardDirs[1].isEqualTo(OdGeVector3d(0, 1, 0), OdGeTol(1e-9)));
  EXPECT_TRUE(field.edgeInwardDirs[3].isEqualTo(OdGeVector3d(0, 1, 0), OdGeTol(1e-9)));
  EXPECT_EQ(field.edgeCovers, (OdGeDoubleArray{20, 4, 10, 3}));
  EXPECT_TRUE(Near(field.firstBarStart, OdGePoint3d(100, 0, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarEnd, OdGePoint3d(200, 0, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarStartInset, OdGePoint3d(120, 0, 0), 1e-9));
  EXPECT_TRUE(Near(field.firstBarEndInset, OdGePoint3d(190, 0, 0), 1e-9));
}

// ---- the dialogs

HMODULE LoadMod(const char* library) {
  return LoadLibraryW(win::utf8ToUtf16(std::string(FIELD_MODS) + "/" + library).c_str());
}

struct Mods {
  HMODULE bar = LoadMod("Bar/PvReoBar.dll");
  HMODULE insert = LoadMod("Insert/PvReoInsert.dll");
  void answers(HMODULE module, const char* name, std::vector<int32_t> list) const {
    GetProcAs<void (*)(const char*, const int32_t*, int32_t)>(module, "Mods_Answers")(
        name, list.data(), static_cast<int32_t>(list.size()));
  }
  void covers(double first, double second) const {
    GetProcAs<void (*)(double, double)>(bar, "Mods_Covers")(first, second);
  }
  int32_t calls(HMODULE module, const char* name) const {
    return GetProcAs<int32_t (*)(const char*)>(module, "Mods_Calls")(name);
  }
};
const Mods& TheMods() {
  static Mods mods;
  return mods;
}

// Loaded before any test makes a field object: a field finds its libraries by name, so the stand-ins
// must be the first of their names.
// A registry of this process alone: the tests read back values that tests in other processes write too.
// The registry is named while the program starts: the other environments' set-up may open it already.
struct ModsFirst : ::testing::Environment {
  ModsFirst() {
    registry = (std::filesystem::temp_directory_path() / ("orva-field-" + std::to_string(::getpid()) + ".db")).string();
    ::setenv("ORVA_REGISTRY", registry.c_str(), 1);
  }
  void SetUp() override { TheMods(); }
  void TearDown() override {
    // SQLite's companions too: the connection may still be open.
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(registry + suffix);
  }
  std::string registry;
};
const auto* const kModsFirst = ::testing::AddGlobalTestEnvironment(new ModsFirst);

class FieldDialogs : public ::testing::Test {
protected:
  void SetUp() override {
    UseTexts();
    ASSERT_NE(TheMods().bar, nullptr);
    ASSERT_NE(TheMods().insert, nullptr);
    element.reset(new FormworkElement(drawing.get()));
    {
      PvReoDbObjectPointer<YlRcFormworkCut> plan(element->cuts[2], OdDb::kForWrite);
      plan.object()->setType(CutType::kPlan);
    }
    element->remember(-1, -1, -1, 2);
    // The plan cut outlined, so that cuts through the bars can be laid across it.
    element->outline(2, {{-2000, -2000, 300}, {2000, -2000, 300}, {2000, 2000, 300}, {-2000, 2000, 300}});
    SetActualFormwork(element->id);
  }
  void TearDown() override {
    g_barGlobal.tangential = TZBarTangential::current = nullptr;
    SetActualFormwork(OdDbObjectId());
  }
  double storedDeltaY() {
    TzRegistry registry(0, u"PvReoReg.dll");
    double value = -1;
    if (registry.openTzKey(u"PvReoBarDefinition", nullptr)) {
      registry.GetTzBin(u"DeltaY", &value, sizeof value);
      registry.CloseTzKey();
    }
    return value;
  }
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
};

TEST_F(FieldDialogs, LayingDialogAsksTheRadiiAgain) {
  TZBarTangential command(0);
  g_barGlobal.tangential = TZBarTangential::current = &command;
  command.tangentialRecord = new TangentialLayingData();
  command.innerRadius = 1000;
  command.outerRadius = 2000;
  command.placeRecord = new FieldPlaceData();
  command.placeRecord->layout = 11;
  command.layingRecord = new CKladeniData();
  command.layingRecord2 = new CKladeniData();
  TheMods().answers(TheMods().insert, "KladeniRada", {15, 15, 15, 1});
  // Enter keeps a radius.
  Script(u"\n1500\n\n\n\n2500\n");
  EXPECT_EQ(command.runLayingDialog(), 5100);
  EXPECT_EQ(TheMods().calls(TheMods().insert, "KladeniRada"), 4);
  EXPECT_EQ(command.layingRecord, nullptr);
  EXPECT_EQ(command.innerRadius, 1000);
  EXPECT_EQ(command.outerRadius, 2500);

  command.layingRecord = new CKladeniData();
  TheMods().answers(TheMods().insert, "KladeniRada", {2});
  EXPECT_EQ(command.runLayingDialog(), -5001);
  EXPECT_EQ(command.layingRecord, nullptr);
}

TEST_F(FieldDialogs, BarDialogAnswers) {
  TZBarField field;
  ASSERT_EQ(field.initFromElement(OdDbObjectId()), 0);
  field.placeRecord = new FieldPlaceData();
  field.layingRecord2 = new CKladeniData();
  field.layingRecord2->countBars = 4;
  const OdDbObjectId bar = appendToModel(
      drawing.get(), OdDbEntity::cast(OdDbObjectPtr(new YlRcBarReference(OdGePoint3d(), OdGeVector3d::kXAxis,
                                                                         OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                                                         OdDbObjectId(), addStraightBar(drawing.get()),
                                                                         YlRcCoverArray(), 1.0),
                                                    kOdRxObjAttach))
                          .get());
  OdDbObjectIdArray bars;
  bars.append(bar);
  field.moveVector = OdGeVector3d(0, 0, 7);
  field.deltaY = 0.5;
  const double before = storedDeltaY();

  // 6: back to the placing step, nothing touched.
  BarSheetCall start;
  TheMods().answers(TheMods().bar, "StartBar", {6});
  EXPECT_EQ(field.runBarDialog(start, bars), 38);
  EXPECT_EQ(start.marks[0], 1);  // an empty mark list offers 1
  EXPECT_EQ(field.placeRecord->barCount, 4);
  EXPECT_EQ(storedDeltaY(), before);
  {
    PvReoDbObjectPointer<YlRcBarReference> r(bar, OdDb::kForRead);
    EXPECT_EQ(r.object()->getInsPoint(0), OdGePoint3d());
  }
  // 1 with no bars still stores the distance; with the bar it is moved.
  TheMods().answers(TheMods().bar, "StartBar", {1, 1, 0, 9});
  EXPECT_EQ(field.runBarDialog(start, OdDbObjectIdArray()), 1);
  EXPECT_NEAR(storedDeltaY(), 0.5 / field.unitsAndInputs.getUnitFactor(), 1e-12);
  EXPECT_EQ(field.runBarDialog(start, bars), 1);
  {
    PvReoDbObjectPointer<YlRcBarReference> r(bar, OdDb::kForRead);
    EXPECT_EQ(r.object()->getInsPoint(0), OdGePoint3d(0, 0, 7));
  }
  EXPECT_EQ(field.runBarDialog(start, bars), -5001);
  EXPECT_EQ(field.runBarDialog(start, bars), 9);
}

}  // namespace

// ---- one pass of the commands

namespace {

int ModelReferences(OdDbDatabase* db) {
  int n = 0;
  OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
    if (YlRcBarReference::cast(it->entity()).get()) ++n;
  return n;
}

double StoredContactAngle() {
  TzRegistry registry(0, u"PvReoReg.dll");
  double value = -1;
  if (registry.openTzKey(u"YlRcBar", nullptr)) {
    registry.GetTzBin(u"ContactAngle", &value, sizeof value);
    registry.CloseTzKey();
  }
  return value;
}

void StoreContactAngle(double value) {
  TzRegistry registry(0, u"PvReoReg.dll");
  if (registry.openTzKey(u"YlRcBar", nullptr)) {
    registry.SetTzBin(u"ContactAngle", &value, sizeof value);
    registry.CloseTzKey();
  }
}

}  // namespace

class TangentialPass : public FieldDialogs {
protected:
  // The command as its dialog loop leaves it before a pass: the records filled, the field set up.
  void start(TZBarTangential& command) {
    g_barGlobal.tangential = TZBarTangential::current = &command;
    command.tangentialRecord = new TangentialLayingData();
    TangentialLayingData& t = *command.tangentialRecord;
    t.layingType = command.segmentMode ? 12 : 11;
    t.scale = 1.0;
    fillRecord(t);
    command.fillPlacingRecords();
    ASSERT_EQ(command.initFromElement(OdDbObjectId()), 0);
  }
  // Rings 200 apart of 10 mm bars, 50 from both edges, at most 12 m long with laps of 600.
  static void fillRecord(TangentialLayingData& t) {
    t.spacing = 200;
    t.firstAxis = t.lastAxis = 50;
    t.diameter = 10;
    t.maxLength = 12000;
    t.minOverlap = 600;
    t.countBars = 1;
  }
  OdArray<OdDbObjectId> listedCuts() {
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
    OdArray<OdDbObjectId> ids;
    e.object()->getFormworkCuts(ids);
    return ids;
  }
};

TEST_F(TangentialPass, CancelledBarDialogLeavesNothing) {
  TZBarTangential command(0);
  start(command);
  StoreContactAngle(0.5);
  const OdArray<OdDbObjectId> listed = listedCuts();
  const OdDbObjectId cutBefore = command.layingCutId;
  TheMods().answers(TheMods().insert, "KladeniRada", {1});
  TheMods().answers(TheMods().bar, "StartBar", {0});
  // The ring between 100 and 1000 about (100, 0); Enter at the contact angle keeps the stored one.
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
  Script(u"0,0\n200,0\n100,100\n100,1000\n\n");
  EXPECT_EQ(command.placeRings(), -5001) << win::utf16ToUtf8(Output());
  EXPECT_DOUBLE_EQ(command.contactAngle, 0.5);
  EXPECT_DOUBLE_EQ(StoredContactAngle(), 0.5);
  EXPECT_EQ(TheMods().calls(TheMods().bar, "StartBar"), 1);
  EXPECT_EQ(ModelReferences(drawing.get()), 0);
  EXPECT_TRUE(command.createdReferences.isEmpty());
  EXPECT_TRUE(command.createdDefinitions.isEmpty());
  // The cut made for the bars leaves the element's list with its erasure; the element's cut is the one
  // before.
  EXPECT_EQ(listedCuts(), listed);
  EXPECT_EQ(command.layingCutId, cutBefore);
  PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
  EXPECT_EQ(e.object()->getActualCut(), cutBefore);
}

TEST_F(TangentialPass, RingsThatCannotBeMadeTakeTheirCut) {
  TZBarTangential command(0);
  start(command);
  command.tangentialRecord->maxLength = 600;  // not above the lap: no piece can be cut
  const OdArray<OdDbObjectId> listed = listedCuts();
  const OdDbObjectId cutBefore = command.layingCutId;
  TheMods().answers(TheMods().insert, "KladeniRada", {1});
  TheMods().answers(TheMods().bar, "StartBar", {});
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
  Script(u"0,0\n200,0\n100,100\n100,1000\n\n");
  EXPECT_EQ(command.placeRings(), -5001);
  EXPECT_EQ(TheMods().calls(TheMods().bar, "StartBar"), 0);
  EXPECT_EQ(ModelReferences(drawing.get()), 0);
  EXPECT_EQ(listedCuts(), listed);
  EXPECT_EQ(command.layingCutId, cutBefore);
}

TEST_F(TangentialPass, ConfirmedRingsStayWithTheTypedContactAngle) {
  TZBarTangential command(0);
  start(command);
  StoreContactAngle(0.5);
  TheMods().answers(TheMods().insert, "KladeniRada", {1});
  TheMods().answers(TheMods().bar, "StartBar", {1});
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
  // Between 100 and 1000, covers 50, spacing 200: five closed rings.
  Script(u"0,0\n200,0\n100,100\n100,1000\n30\n");
  EXPECT_EQ(command.placeRings(), 1) << win::utf16ToUtf8(Output());
  EXPECT_NEAR(command.contactAngle, M_PI / 6, 1e-12);
  EXPECT_NEAR(StoredContactAngle(), M_PI / 6, 1e-12);
  EXPECT_EQ(command.layingRecord2->countBars, 5);
  EXPECT_EQ(ModelReferences(drawing.get()), 5);
  EXPECT_EQ(command.createdReferences.size(), 5u);
  EXPECT_NE(command.layingCutId, command.elementCutId);
}

TEST_F(TangentialPass, SegmentsAskNoAngleAndPickAgainOn3) {
  TZBarTangential command(1);
  start(command);
  TheMods().answers(TheMods().bar, "DefinePlace", {3, 2});
  command.newRowId = element->cuts[0];  // left by an earlier pass: a pass starts without it
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
  Script(u"100,0\n0,100\n-100,0\n0,200\n100,0\n0,100\n-100,0\n0,300\n");
  EXPECT_EQ(command.placeRings(), 38);
  EXPECT_EQ(TheMods().calls(TheMods().bar, "DefinePlace"), 2);
  EXPECT_EQ(Output().find(u"Angle of the laps"), std::u16string::npos);
  EXPECT_EQ(command.outerRadius, 300);
  EXPECT_EQ(command.innerRadius, 100);
  for (const OdDbObjectId& id : command.outlineIds) EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(command.newRowId.isNull());
}

// The row dialog calls back with its record's diameter in drawing units: a spacing within the limits of
// the bar settings asks nothing, one below them asks once, and the record keeps its diameter.
TEST_F(TangentialPass, RowDialogSpacingCheckedWithItsDiameter) {
  TZBarTangential command(0);
  start(command);
  CKladeniData entered = *command.layingRecord, solved = *command.layingRecord;
  auto asked = [] {
    int n = 0;
    for (const win::MsgBoxRecord& r : win::msgBoxLog())
      n += r.text == u"The spacing is below the minimum of the bar settings. Use it?" ? 1 : 0;
    return n;
  };
  // No laying path here: the solve after the check fails, which is not what is looked at.
  win::msgBoxClear();
  solved.cenDistance = 200;
  command.getRowSetting(&entered, &solved);
  EXPECT_EQ(asked(), 0);
  solved.cenDistance = 5;
  command.getRowSetting(&entered, &solved);
  EXPECT_EQ(asked(), 1);
  EXPECT_DOUBLE_EQ(entered.diameter, 10);
}

TEST_F(TangentialPass, WithoutAnElementOnlyTheMessage) {
  ASSERT_NE(StartLayerManager(), nullptr);
  element->erase();
  // The current layer is locked: the command unlocks it for its run and locks it again.
  auto currentLayer = [&] {
    return OdDbLayerTableRecord::cast(drawing.get()->getCLAYER().openObject(OdDb::kForWrite));
  };
  currentLayer()->setIsLocked(true);
  win::msgBoxClear();
  InsertTangentialBars_cmd();
  EXPECT_TRUE(currentLayer()->isLocked());
  const std::vector<win::MsgBoxRecord> shown = win::msgBoxLog();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, u"There is no current element.");
  EXPECT_EQ(shown[0].type, 16u);
  EXPECT_EQ(g_barGlobal.tangential, nullptr);
  OdDbLayerTablePtr layers = drawing.get()->getLayerTableId().safeOpenObject();
  EXPECT_FALSE(layers->has(u"YlRcTemplate1"));
  EXPECT_EQ(ModelReferences(drawing.get()), 0);
}

// The command gives back the whole UCS it was started in, its dialog cancelled or its ring pick: the name,
// the orthographic kind and UCS P.
TEST_F(TangentialPass, TheCommandGivesBackTheWholeUcs) {
  TangentialLayingData given;
  fillRecord(given);
  GetProcAs<void (*)(const TangentialLayingData*)>(TheMods().insert, "Mods_Record")(&given);
  const struct {
    const char* name;
    int32_t dialog;
    const char16_t* script;
    int32_t asked;  // the cancelled pick goes back to the dialog, whose cancel then ends the command
  } roads[] = {{"dialog cancelled", 2, u"", 1}, {"ring pick cancelled", 1, u"^C\n", 2}};
  for (const auto& road : roads) {
    for (const ucsstates::Case& c : ucsstates::kCases) {
      const std::string label = std::string(road.name) + ", " + c.name;
      TZBarTangential command(0);
      g_barGlobal.tangential = TZBarTangential::current = &command;
      const auto load = [] { return LoadMod("BarEdit/PvReoBarEdit.dll"); };
      if (!command.setViewDll) command.setViewDll = load();
      if (!command.barEditDll) command.barEditDll = load();
      TheMods().answers(TheMods().insert, "KladeniTVyztuze", {road.dialog});
      const ucsstates::Found found = ucsstates::Enter(c.kind, OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
      Script(road.script);
      command.run();
      EXPECT_EQ(TheMods().calls(TheMods().insert, "KladeniTVyztuze"), road.asked) << label;
      ucsstates::ExpectGivenBack(found, label.c_str());
    }
  }
}

TEST_F(TangentialPass, SectorArcsOfDistanceGroups) {
  TZBarTangential command(1);
  start(command);
  TangentialLayingData& t = *command.tangentialRecord;
  t.variableDistances = 1;
  t.spacing = 2;  // two groups, the second empty: no single spacing
  double two[] = {50, 50};
  int32_t twoCounts[] = {3, 0};
  t.distances = two;
  t.distanceCounts = twoCounts;
  t.firstAxis = 20;
  t.unlimited = 1;  // one arc per ring
  t.minOverlap = 50;
  command.fillPlacingRecords();
  TheMods().answers(TheMods().bar, "DefinePlace", {1});
  TheMods().answers(TheMods().insert, "KladeniRada", {1});
  TheMods().answers(TheMods().bar, "StartBar", {1});
  UcsScope ucs(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300)));
  // The half annulus between 100 and 300 above the X axis.
  Script(u"100,0\n0,100\n-100,0\n0,300\n");
  TheMods().covers(40, 60);
  const int placed = command.placeRings();
  TheMods().covers(-1, -1);
  EXPECT_EQ(placed, 1) << win::utf16ToUtf8(Output());
  // Rings at 120, 170, 220, 270 (the last group distance fills on): one outline and one arc each.
  EXPECT_EQ(command.ringOutlines.size(), 4u);
  ASSERT_EQ(command.createdReferences.size(), 4u);
  EXPECT_EQ(ModelReferences(drawing.get()), 4);
  // Each arc starts 40 along its own ring from the start edge (the X axis, the arc running
  // anticlockwise), not at the angle of the outer ring's 40.
  for (const OdDbObjectId& id : command.createdReferences) {
    PvReoDbObjectPointer<YlRcBarReference> arc(id, OdDb::kForRead);
    ASSERT_EQ(arc.openStatus(), eOk);
    const OdGePoint3d start = arc.object()->getInsPoint(0);
    const double r = std::hypot(start.x, start.y);
    EXPECT_NEAR(std::atan2(start.y, start.x) * r, 40.0, 1e-6) << r;
  }
}
