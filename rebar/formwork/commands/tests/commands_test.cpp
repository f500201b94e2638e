// The new-element and new-formwork commands with the generator dialogs stood in: their runs, states and
// drawing phases, and the section line input.
#include <string>

#include "Db3dSolid.h"
#include "DbBlockTableRecord.h"
#include <cmath>
#include "FormworkServices.h"
#include "HostScript.h"
#include "OvHost.h"
#include "PvReoBaseExports.h"
#include "YlShPoint.h"
#include "YlTzUndoEntity.h"
#include "commands_env.h"
#include "sds.h"
#include "ui/script.h"

using namespace Formwork;

namespace {

struct Modules {
  HeldPath dialogs{std::string(FORMWORK_CMD_MODS) + "/PvReoFormwork.dll"};
  HeldPath layers{std::string(FORMWORK_MODS) + "/PvReoLayerManager.orx"};
  template <class Fn>
  Fn fn(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(dialogs.module, name)));
  }
};


// What the commands sent to the command line (the undo marker, the drawing dialog's command text) is
// dropped: the tests run the commands themselves.
void script(const std::string& lines) {
  ovhost::scriptClear();
  ovhost::scriptAppend(win::utf8ToUtf16(lines), u"test");
}

struct CutSeen {
  int type;
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  double depth;
};

std::vector<CutSeen> cutsOf(const OdDbObjectId& element) {
  std::vector<CutSeen> seen;
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element);
  for (OdUInt32 i = 0; i < f->lengthCut(); ++i) {
    YlRcFormworkCutPtr cut = openAs<YlRcFormworkCut>((*f)[i]);
    CutSeen s{};
    s.type = cut->getType();
    cut->getCoordSystem(s.origin, s.x, s.y, s.z);
    s.depth = cut->getCutDepth();
    seen.push_back(s);
  }
  return seen;
}

void resetState() {
  GlobalStruct& g = Global();
  g.state = 0;
  g.savedCmdEcho = -1;
  DropList(g.selection);
  DropList(g.drawnEntities);
  DropList(g.tempEntities);
  DropList(g.hiddenEntities);
  g.solids.clear();
  g.fromSolids = false;
  RemoveDrawingReactors();
}

// The new-element command with NGb setting the fields, selecting the outline and answering; the output.
std::string newElementFrom(const OdDbObjectId& outline, const std::string& fields, const std::string& answers) {
  SetActualFormwork(nullptr);
  setShort(u"CMDECHO", 1);
  const size_t cut = answers.find('\n');
  script(fields + " GetEntities " + answers.substr(0, cut) + "\n#" + handleOf(outline) + "\n\n" +
         answers.substr(cut + 1));
  ovhost::clearOutput();
  EXPECT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); })) << win::utf16ToUtf8(ovhost::lastFailure());
  return win::utf16ToUtf8(ovhost::output());
}

}  // namespace

TEST(FormworkNewElement, AnElementWithItsPlanFrontAndSideCuts) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  const OdDbObjectId outline = addRectangle(db, 0, 0, 2000, 400);
  const std::string out = newElementFrom(outline, "cutTypes=1 depth=300 count=2 elementName=E1 sourceHandling=0", "2\n");
  EXPECT_NE(out.find("GetEntities 1"), std::string::npos) << out;
  const OdDbObjectId element(GetActualFormwork());
  ASSERT_FALSE(element.isNull()) << out;
  YlRcFormworkPtr f = openAs<YlRcFormwork>(element);
  EXPECT_EQ(OdString(f->getName()), OdString(u"E1"));
  EXPECT_DOUBLE_EQ(f->count(), 2);
  EXPECT_DOUBLE_EQ(f->getDepth(), 300);
  f.release();
  const std::vector<CutSeen> cuts = cutsOf(element);
  ASSERT_EQ(cuts.size(), 3u) << out;
  EXPECT_EQ(cuts[0].type, 0);
  EXPECT_TRUE(cuts[0].origin.isEqualTo({0, 0, 0}));
  EXPECT_DOUBLE_EQ(cuts[0].depth, 300);
  EXPECT_EQ(cuts[1].type, 1);
  EXPECT_TRUE(cuts[1].origin.isEqualTo({0, 200, -300}))
      << cuts[1].origin.x << "," << cuts[1].origin.y << "," << cuts[1].origin.z;
  EXPECT_TRUE(cuts[1].x.isEqualTo(OdGeVector3d::kXAxis) && cuts[1].y.isEqualTo(OdGeVector3d::kZAxis) &&
              cuts[1].z.isEqualTo(-OdGeVector3d::kYAxis));
  EXPECT_DOUBLE_EQ(cuts[1].depth, 200);
  EXPECT_EQ(cuts[2].type, 2);
  EXPECT_TRUE(cuts[2].origin.isEqualTo({1000, 0, -300}))
      << cuts[2].origin.x << "," << cuts[2].origin.y << "," << cuts[2].origin.z;
  EXPECT_TRUE(cuts[2].x.isEqualTo(OdGeVector3d::kYAxis) && cuts[2].y.isEqualTo(OdGeVector3d::kZAxis) &&
              cuts[2].z.isEqualTo(OdGeVector3d::kXAxis));
  EXPECT_DOUBLE_EQ(cuts[2].depth, 1000);
  EXPECT_EQ(getShort(u"CMDECHO"), 1) << "put back";
  EXPECT_EQ(Global().state, 0);
  EXPECT_FALSE(Global().newElementRunning);
  SetActualFormwork(nullptr);
}

// Every end of a run that set CMDECHO puts it back: the dialog's failures -1 and -2, Cancel, a library
// without its export.
TEST(FormworkNewElement, EveryEndPutsCmdEchoBack) {
  Modules modules;
  ScratchDocument doc;
  for (const char* answer : {"-1", "-2", "0", "7"}) {
    resetState();
    setShort(u"CMDECHO", 1);
    ovhost::scriptClear();
    script(std::string(answer) + "\n");
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    EXPECT_EQ(getShort(u"CMDECHO"), 1) << answer;
    EXPECT_EQ(Global().savedCmdEcho, -1) << answer;
    EXPECT_FALSE(UndoGroupOpen()) << answer;
  }
}

TEST(FormworkNewElement, ARunDuringADrawingPhaseOnlyTidiesUp) {
  Modules modules;
  ScratchDocument doc;
  for (int state : {2, 5}) {
    resetState();
    Global().state = state;
    SavedAutoSave() = 13;
    setShort(u"SAVETIME", 0);
    ovhost::scriptClear();
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    EXPECT_EQ(Global().state, state);
    EXPECT_EQ(getShort(u"SAVETIME"), 13);
    EXPECT_EQ(win::utf16ToUtf8(ovhost::output()).find("NGb"), std::string::npos) << "no dialog";
  }
  resetState();
  setShort(u"SAVETIME", 10);
}

TEST(FormworkNewFormwork, TheEndRefusedWhileACommandRuns) {
  resetState();
  Global().state = 5;
  int32_t answer = -1;
  ASSERT_TRUE(runAs(u"FWOTHER", [&] { answer = TheEnd(1); }));
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Global().state, 5);
  EXPECT_EQ(TheEnd(1), 1);
  EXPECT_EQ(Global().state, 4);
  EXPECT_EQ(Global().endReason, 1);
  Global().state = 2;
  EXPECT_EQ(TheEnd(0), 1);
  EXPECT_EQ(Global().state, 1);
  EXPECT_EQ(Global().endReason, 0);
  resetState();
}

TEST(FormworkNewFormwork, NoElementOnlyTheMarkerAndSaveTime) {
  Modules modules;
  ScratchDocument doc;
  resetState();
  SetActualFormwork(nullptr);
  SavedAutoSave() = 21;
  UndoMarkerId() = OdDbObjectId();
  ovhost::scriptClear();
  ovhost::clearOutput();
  EXPECT_EQ(NewFormwork_cmd(), 0);
  EXPECT_EQ(getShort(u"SAVETIME"), 21);
  EXPECT_EQ(Global().state, 0);
  EXPECT_EQ(win::utf16ToUtf8(ovhost::output()).find("Gb"), std::string::npos);
  setShort(u"SAVETIME", 10);
}

namespace {

using CloseFn = int32_t (*)(int32_t);

bool erased(const OdDbObjectId& id) { return id.isErased(); }

}  // namespace

// A generator run with a drawing phase: Gb answers 3, the user draws a line and closes the drawing dialog
// with OK or Cancel; the next run resumes and ends.
TEST(FormworkNewFormwork, DrawingPhaseKeptOrDiscarded) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  for (int keep : {1, 0}) {
    resetState();
    PlanElement element(db, keep ? u"K1" : u"K0");
    SetActualFormwork(element.id);
    openAs<OdDbEntity>(element.id, OdDb::kForWrite)->setLayer(db->getLayerZeroId());
    ASSERT_FALSE(IsEntityLayerLocked(element.id));
    ASSERT_EQ(CurrentElement(), element.id);
    setShort(u"CMDECHO", 1);
    setShort(u"SAVETIME", 10);
    ovhost::scriptClear();
    script("3\n");
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    std::string out = win::utf16ToUtf8(ovhost::output());
    EXPECT_NE(out.find("Kreslit YlRcNewFormwork"), std::string::npos) << out;
    EXPECT_NE(out.find("cmdecho=0"), std::string::npos) << out;
    EXPECT_EQ(Global().state, 5);
    EXPECT_EQ(getShort(u"SAVETIME"), 0);
    EXPECT_EQ(getShort(u"CMDECHO"), 0) << "the run goes on";
    EXPECT_FALSE(UndoGroupOpen());
    // A rerun while the phase is open changes nothing.
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    EXPECT_EQ(Global().state, 5);
    EXPECT_EQ(getShort(u"SAVETIME"), 10);
    SuspendAutoSave();
    OdDbObjectId drawn;
    ASSERT_TRUE(runAs(u"LINE", [&] { drawn = addLine(db, {100, 100, 0}, {300, 100, 0}); }));
    ASSERT_TRUE(Global().drawnEntities);
    EXPECT_TRUE(Global().drawnEntities->contains(drawn)) << "the reactor watched it";
    EXPECT_EQ(modules.fn<CloseFn>("CloseDrawingDialog")(keep), 1);
    EXPECT_EQ(Global().state, 4);
    script("-1\n");
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    out = win::utf16ToUtf8(ovhost::output());
    EXPECT_NE(out.find("KillModelessDlg"), std::string::npos) << out;
    EXPECT_EQ(Global().state, 0);
    EXPECT_EQ(erased(drawn), keep == 0) << keep;
    EXPECT_EQ(getShort(u"SAVETIME"), 10);
    EXPECT_EQ(getShort(u"CMDECHO"), 1) << "put back once the run ends";
    EXPECT_TRUE(Global().dbReactor.isNull() && !Global().editorReactor);
  }
  SetActualFormwork(nullptr);
}

TEST(FormworkNewElement, AnElementThenTheGeneratorKeepsCmdEchoOff) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  const OdDbObjectId outline = addRectangle(db, 0, 0, 500, 200);
  const std::string out = newElementFrom(outline, "cutTypes=1 depth=100 elementName=G1 sourceHandling=1", "1\n-2\n");
  const size_t gb = out.find("Gb record");
  ASSERT_NE(gb, std::string::npos) << out;
  EXPECT_NE(out.find("name=G1 cmdecho=0", gb), std::string::npos) << out;
  EXPECT_TRUE(erased(outline)) << "source handling 1";
  EXPECT_EQ(cutsOf(OdDbObjectId(GetActualFormwork())).size(), 1u);
  EXPECT_EQ(getShort(u"CMDECHO"), 1);
  EXPECT_FALSE(UndoGroupOpen()) << "the element's group, which the generator's run joined, is ended";
  SetActualFormwork(nullptr);
}

// The first cut made from the solids at the start of a drawing phase goes when the phase ends, whatever
// the user chose.
TEST(FormworkNewElement, TheSolidsFirstCutErasedEitherWay) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  for (int keep : {1, 0}) {
    resetState();
    SetActualFormwork(nullptr);
    OdDb3dSolidPtr box = OdDb3dSolid::createObject();
    box->createBox(100, 40, 30);
    const OdDbObjectId solid = appendToModelSpace(db, box.get());
    ovhost::scriptClear();
    script("cutTypes=1 GetEntities 3\n#" + handleOf(solid) + "\n\n");
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    ASSERT_EQ(Global().state, 2) << win::utf16ToUtf8(ovhost::output());
    const OdDbObjectId first = FirstSolidCutId();
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(erased(first));
    EXPECT_EQ(modules.fn<CloseFn>("CloseDrawingDialog")(keep), 1);
    EXPECT_EQ(Global().state, 1);
    script("0\n");
    ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
    EXPECT_TRUE(erased(first)) << keep;
    EXPECT_FALSE(erased(solid));
    EXPECT_EQ(Global().state, 0);
  }
}

TEST(FormworkNewElement, PlanViewForOutlinesDrawnIn2D) {
  Modules modules;
  ScratchDocument doc;
  resetState();
  SetActualFormwork(nullptr);
  sds_resbuf dir{};
  dir.restype = RT3DPOINT;
  dir.resval.rpoint[0] = dir.resval.rpoint[1] = dir.resval.rpoint[2] = 1;
  sds_setvar(u"VIEWDIR", &dir);
  ovhost::scriptClear();
  script("3\n");
  ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
  ASSERT_EQ(Global().state, 2);
  sds_getvar(u"VIEWDIR", &dir);
  EXPECT_TRUE(OdGeVector3d(dir.resval.rpoint[0], dir.resval.rpoint[1], dir.resval.rpoint[2])
                  .isCodirectionalTo(OdGeVector3d::kZAxis));
  EXPECT_EQ(Modules().fn<CloseFn>("CloseDrawingDialog")(0), 1);
  script("-1\n");
  ASSERT_TRUE(runAs(u"YlRcNewElement", [] { NewElement_cmd(); }));
  EXPECT_EQ(Global().state, 0);
}

// No exception leaves a command: it ends as on a failure, its undo group closed and CMDECHO back.
TEST(FormworkNewElement, AnExceptionEndsTheRunAsAFailure) {
  Modules modules;
  ScratchDocument doc;
  resetState();
  setShort(u"CMDECHO", 1);
  ovhost::scriptClear();
  script("throw\n");
  ASSERT_TRUE(runAs(u"YlRcNewElement", [] { EXPECT_EQ(NewElement_cmd(), 0); }));
  EXPECT_FALSE(UndoGroupOpen());
  EXPECT_EQ(getShort(u"CMDECHO"), 1);
  EXPECT_FALSE(Global().newElementRunning);
  resetState();
}

namespace {

struct TempCutSeen {
  uint8_t answer;
  OdGePoint3d origin;
  OdGeVector3d x, z;
  double depth;
  int points;  // temporary points left in model space
};

TempCutSeen sectionLine(OdDbDatabase* db, const std::string& lines) {
  script(lines);
  FormworkElementData record;
  record.cutTypes = 0x11;
  TempCutSeen seen{};
  EXPECT_TRUE(runAs(u"FWGETPOINTS", [&] { seen.answer = GetPoints(&record); }));
  seen.depth = Global().cutDepth;
  if (YlRcFormworkCutPtr cut = OpenTempCut(); !cut.isNull()) {
    OdGeVector3d y;
    cut->getCoordSystem(seen.origin, seen.x, y, seen.z);
  }
  for (OdDbObjectIteratorPtr it = OdDbBlockTableRecord::cast(db->getModelSpaceId().safeOpenObject())->newIterator();
       !it->done(); it->step())
    if (it->objectId().openObject()->isKindOf(YlShPoint::desc())) ++seen.points;
  return seen;
}

}  // namespace

TEST(FormworkSectionLine, TheTemporaryCutAlongTheLineAndItsDepth) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  PlanElement element(db, u"L1");
  openAs<OdDbEntity>(element.id, OdDb::kForWrite)->setLayer(db->getLayerZeroId());
  SetActualFormwork(element.id);
  // An equal second point is asked again; Enter takes the line, Enter at the depth gives 1.
  const TempCutSeen right = sectionLine(db, "-100,200\n-100,200\n1100,200\n\n\n");
  EXPECT_EQ(right.answer, 1);
  EXPECT_DOUBLE_EQ(right.depth, 1.0);
  EXPECT_TRUE(Global().tempCutMade);
  EXPECT_EQ(right.points, 0) << "the temporary points erased";
  EXPECT_TRUE(right.x.isCodirectionalTo(OdGeVector3d::kXAxis));
  EXPECT_TRUE(Global().pickedPoint.isEqualTo({-100, 200, 0}));
  // Drawn from right to left: the same cut.
  const TempCutSeen left = sectionLine(db, "1100,200\n-100,200\n\n\n");
  EXPECT_EQ(left.answer, 1);
  EXPECT_TRUE(left.origin.isEqualTo(right.origin));
  EXPECT_TRUE(left.x.isEqualTo(right.x) && left.z.isEqualTo(right.z));
  // Back at the added points drops the crossings and asks the second point again.
  const TempCutSeen back = sectionLine(db, "-100,200\n1100,200\nBack\n1100,200\n\n\n");
  EXPECT_EQ(back.answer, 1);
  EXPECT_EQ(back.points, 0);
  // The depth dragged to either side: opposite signs, negative toward the normal.
  const TempCutSeen one = sectionLine(db, "-100,200\n1100,200\n\n500,700\n");
  const TempCutSeen other = sectionLine(db, "-100,200\n1100,200\n\n500,-300\n");
  ASSERT_EQ(one.answer, 1);
  ASSERT_EQ(other.answer, 1);
  EXPECT_NEAR(one.depth, -other.depth, 1e-9);
  EXPECT_GT(std::fabs(one.depth), 0.0);
  const double towardNormal = (OdGePoint3d(500, 700, 0) - one.origin).dotProduct(one.z) > 0 ? one.depth : other.depth;
  EXPECT_LT(towardNormal, 0.0);
  // Escape at the first point: nothing made.
  EXPECT_EQ(sectionLine(db, "<Esc>\n").answer, 0);
  SetActualFormwork(nullptr);
  resetState();
}

TEST(FormworkSelection, ASolidDropsTheLinesAndFurtherCurves) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  const OdDbObjectId line = addLine(db, {0, 0, 0}, {10, 0, 0}), later = addLine(db, {0, 5, 0}, {10, 5, 0});
  OdDb3dSolidPtr box = OdDb3dSolid::createObject();
  box->createBox(10, 10, 10);
  const OdDbObjectId solid = appendToModelSpace(db, box.get());
  script("#" + handleOf(line) + "\n#" + handleOf(solid) + "\n#" + handleOf(later) + "\n\n");
  FormworkElementData record;
  record.cutTypes = 1;
  uint8_t answer = 0;
  ASSERT_TRUE(runAs(u"FWSELECT", [&] { answer = GetEntities(&record); }));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(Global().fromSolids);
  EXPECT_EQ(record.fromSolids, 1);
  EXPECT_TRUE(Global().selection->isEmpty());
  EXPECT_EQ(Global().solids.size(), 1u);
  EXPECT_DOUBLE_EQ(Global().rotationAngle, 0.0) << "no angle for solids";
  resetState();
}

namespace {

struct Placed {
  uint8_t answer = 0;
  int16_t orthoMode = -1;
  OdGeExtents3d extents;
  size_t copies = 0;
};

Placed placeOutline(const std::string& lines) {
  setShort(u"ORTHOMODE", 0);
  script(lines);
  FormworkElementData record;
  Placed placed;
  EXPECT_TRUE(runAs(u"FWPLACE", [&] { placed.answer = GenGetEnts(&record); }));
  placed.orthoMode = getShort(u"ORTHOMODE");
  if (Global().tempEntities) {
    placed.copies = Global().tempEntities->size();
    GetEntitiesExtents(*Global().tempEntities, placed.extents);
  }
  return placed;
}

}  // namespace

// The outline copied into the temporary cut: the angle asked again after its keyword, the base point
// kept; Enter leaves the copies where they were laid, Escape moves them by the base point to the origin.
TEST(FormworkSelection, PlacingCopiesIntoTheTemporaryCut) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  resetState();
  PlanElement element(db, u"T1");
  openAs<OdDbEntity>(element.id, OdDb::kForWrite)->setLayer(db->getLayerZeroId());
  SetActualFormwork(element.id);
  ASSERT_EQ(sectionLine(db, "-100,200\n1100,200\n\n\n").answer, 1);
  const OdDbObjectId outline = addRectangle(db, 5000, 0, 5100, 50);
  const std::string pick = "#" + handleOf(outline) + "\n\n";
  EXPECT_EQ(placeOutline("<Esc>\n").answer, 0) << "nothing selected";
  const Placed entered = placeOutline(pick + "0\n0,0\nAngle\n0\n\n");
  EXPECT_EQ(entered.answer, 1);
  EXPECT_EQ(entered.orthoMode, 1);
  EXPECT_EQ(entered.copies, 1u);
  const Placed escaped = placeOutline(pick + "0\n5050,25\n<Esc>\n");
  EXPECT_EQ(escaped.answer, 1);
  EXPECT_EQ(escaped.orthoMode, 1);
  EXPECT_FALSE(escaped.extents.minPoint().isEqualTo(entered.extents.minPoint()))
      << "moved by the base point " << escaped.extents.minPoint().x << "," << escaped.extents.minPoint().y << ","
      << escaped.extents.minPoint().z;
  EXPECT_NEAR((escaped.extents.maxPoint() - escaped.extents.minPoint()).length(),
              (entered.extents.maxPoint() - entered.extents.minPoint()).length(), 1e-6);
  EXPECT_FALSE(outline.isErased()) << "the source stays";
  SetActualFormwork(nullptr);
  resetState();
}

// A hidden element: the view settings library's warning is shown; OK shows it and the generator runs,
// Cancel ends.
TEST(FormworkNewFormwork, AHiddenElementShownOrLeft) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  for (const bool shown : {false, true}) {
    resetState();
    PlanElement element(db, shown ? u"H1" : u"H2");
    OdDbEntityPtr e = openAs<OdDbEntity>(element.id, OdDb::kForWrite);
    e->setLayer(db->getLayerZeroId());
    e->setVisibility(OdDb::kInvisible, false);
    e.release();
    SetActualFormwork(element.id);
    ui::script::clear();
    ASSERT_TRUE(ui::script::load(shown ? u"expect 166 { ok }" : u"expect 166 { cancel }"));
    script("-1\n");
    ovhost::clearOutput();
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    const std::string out = win::utf16ToUtf8(ovhost::output());
    const std::string log = ::testing::PrintToString(ui::script::log());
    EXPECT_NE(log.find("166"), std::string::npos) << log;
    EXPECT_EQ(ui::script::errorCount(), 0u) << log;
    EXPECT_EQ(out.find("Gb record") != std::string::npos, shown) << out;
    EXPECT_EQ(openAs<OdDbEntity>(element.id)->visibility() == OdDb::kVisible, shown);
  }
  SetActualFormwork(nullptr);
  resetState();
}

// A drawing phase discarded after result 4 erases the copies and drops the selection list; after result 3
// both stay.
TEST(FormworkNewFormwork, DiscardedPhaseOfResult4DropsTheCopies) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  for (const char* result : {"4", "3"}) {
    resetState();
    PlanElement element(db, result[0] == '4' ? u"R4" : u"R3");
    openAs<OdDbEntity>(element.id, OdDb::kForWrite)->setLayer(db->getLayerZeroId());
    SetActualFormwork(element.id);
    const OdDbObjectId copy = addLine(db, {0, 0, 0}, {5, 5, 0});
    OwnedList(Global().tempEntities).append(copy);
    OwnedList(Global().selection).append(addLine(db, {0, 9, 0}, {5, 9, 0}));
    script(std::string(result) + "\n");
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    ASSERT_EQ(Global().state, 5) << result;
    EXPECT_EQ(modules.fn<CloseFn>("CloseDrawingDialog")(0), 1);
    script("-1\n");
    ASSERT_TRUE(runAs(u"YlRcNewFormwork", [] { NewFormwork_cmd(); }));
    const bool four = result[0] == '4';
    EXPECT_EQ(erased(copy), four) << result;
    EXPECT_EQ(Global().selection == nullptr, four) << result;
  }
  SetActualFormwork(nullptr);
  resetState();
}

// The angle of an outline is asked only for front and side cuts: Enter gives 0.
TEST(FormworkSelection, TheAngleOnlyForFrontAndSideCuts) {
  Modules modules;
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  const OdDbObjectId line = addLine(db, {0, 0, 0}, {10, 0, 0});
  const struct {
    int32_t cutTypes;
    const char* answer;
    double angle;
  } cases[] = {{2, "90", OdaPI / 2}, {4, "", 0.0}, {1, "", 0.0}};
  for (const auto& c : cases) {
    resetState();
    Global().rotationAngle = 7;
    script("#" + handleOf(line) + "\n\n" + (c.cutTypes == 1 ? std::string() : std::string(c.answer) + "\n"));
    FormworkElementData record;
    record.cutTypes = c.cutTypes;
    uint8_t answer = 0;
    ASSERT_TRUE(runAs(u"FWSELECT", [&] { answer = GetEntities(&record); }));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(record.hasEntities, 1);
    EXPECT_NEAR(Global().rotationAngle, c.angle, 1e-9) << c.cutTypes;
    EXPECT_EQ(Global().cutTypes, static_cast<uint32_t>(c.cutTypes));
  }
  resetState();
}

// An outline drawn in any UCS is laid into the front or side plane as the same outline drawn in the world
// frame would be: the UCS's own turn taken out, the angle turning it within that plane, and moved so its
// lowest corner stays where it was drawn. A beam drawn along a turned UCS must not stand up tilted.
TEST(FormworkNewElement, AnOutlineDrawnInAnyUcsLaysAsInTheWorldFrame) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  const OdGeVector3d far(200000, -300000, 0);
  OdGeMatrix3d front;
  front.setCoordSystem(OdGePoint3d::kOrigin + far, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  const struct {
    const char* name;
    OdGeMatrix3d ucs;
  } ucses[] = {
      {"moved", OdGeMatrix3d::translation(far)},
      {"turned 30 about Z", OdGeMatrix3d::translation(far) * OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis)},
      {"turned -120 about Z", OdGeMatrix3d::rotation(-2 * OdaPI / 3, OdGeVector3d::kZAxis)},
      {"front", front},
  };
  struct Laid {
    OdGeExtents3d extents;
    OdGePoint3d origin;
    OdGeVector3d x, y, normal;
  };
  // The rectangle 6000 x 600 drawn at 0,0 of `ucs`, laid by `bit` at `angle`.
  const auto lay = [&](const OdGeMatrix3d& ucs, uint32_t bit, double angle) {
    resetState();
    const OdDbObjectId outline = addRectangle(db, 0, 0, 6000, 600);
    openAs<OdDbEntity>(outline, OdDb::kForWrite)->transformBy(ucs);
    OwnedList(Global().tempEntities).append(outline);
    Global().rotationAngle = angle;
    ovedSetCurrentUCS(ucs);
    LayOutlineIntoCutPlane(bit);
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    Laid laid;
    GetEntitiesExtents(*Global().tempEntities, laid.extents);
    const GlobalStruct& g = Global();
    laid.origin = g.cutOrigin, laid.x = g.cutXAxis, laid.y = g.cutYAxis, laid.normal = g.cutNormal;
    return laid;
  };
  for (const uint32_t bit : {2u, 4u}) {
    for (const double angle : {0.0, OdaPI / 6, 2.5}) {
      const Laid world = lay(OdGeMatrix3d::kIdentity, bit, angle);
      for (const auto& u : ucses) {
        const Laid laid = lay(u.ucs, bit, angle);
        const std::string what = std::string(u.name) + ", bit " + std::to_string(bit) + ", angle " + std::to_string(angle);
        const OdGePoint3d drawnCorner = u.ucs * world.origin;
        EXPECT_TRUE(laid.origin.isEqualTo(drawnCorner, OdGeTol(1e-6))) << what;
        const OdGeVector3d shift = drawnCorner - world.origin;
        EXPECT_TRUE(laid.extents.minPoint().isEqualTo(world.extents.minPoint() + shift, OdGeTol(1e-6))) << what;
        EXPECT_TRUE(laid.extents.maxPoint().isEqualTo(world.extents.maxPoint() + shift, OdGeTol(1e-6))) << what;
        EXPECT_TRUE(laid.x.isEqualTo(world.x) && laid.y.isEqualTo(world.y) && laid.normal.isEqualTo(world.normal)) << what;
        // The cut view takes the drawn outline's place: its corner and turn are those of the UCS when it is
        // turned about Z alone.
        const bool aboutZ = u.ucs.getCsZAxis().isCodirectionalTo(OdGeVector3d::kZAxis);
        if (aboutZ) {
          EXPECT_TRUE(Global().selectionFrame.isEqualTo(u.ucs)) << what;
        }
        const OdDbObjectId drawn = addRectangle(db, 0, 0, 6000, 600), plain = addRectangle(db, 0, 0, 6000, 600);
        openAs<OdDbEntity>(drawn, OdDb::kForWrite)->transformBy(u.ucs);
        OdGePoint3d corner, plainCorner;
        ASSERT_TRUE(LowestCornerTurned(IdList{drawn}, angle, corner, Global().selectionFrame)) << what;
        ASSERT_TRUE(LowestCornerTurned(IdList{plain}, angle, plainCorner)) << what;
        if (aboutZ) {
          EXPECT_TRUE(corner.isEqualTo(u.ucs * plainCorner, OdGeTol(1e-6))) << what;
        }
      }
      if (angle == 0.0) {  // upright: 6000 along the cut's X, 600 up
        const OdGeVector3d span = world.extents.maxPoint() - world.extents.minPoint();
        EXPECT_NEAR(span.dotProduct(world.x), 6000, 1e-6) << bit;
        EXPECT_NEAR(span.dotProduct(world.y), 600, 1e-6) << bit;
        EXPECT_NEAR(span.dotProduct(world.normal), 0, 1e-6) << bit;
      }
    }
  }
  resetState();
}

// A front or side outline drawn in a tilted, upright or upside-down UCS: its cut view, drawn level, is placed
// and turned so that it covers the outline seen from above, as for one drawn in the level UCS turned alike.
// The view took the world's turn and the corner of the outline's world extents once the UCS left the level
// by as little as a hair: turned with the UCS, it lay off the outline and across it.
TEST(FormworkNewElement, AnUprightOutlinesViewCoversItSeenFromAboveWhateverTheUcs) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  const OdGeMatrix3d far = OdGeMatrix3d::translation(OdGeVector3d(200000, -300000, 400));
  const auto about = [](double degrees, const OdGeVector3d& axis) {
    return OdGeMatrix3d::rotation(degrees * OdaPI / 180, axis);
  };
  OdGeMatrix3d front;
  front.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis, -OdGeVector3d::kYAxis);
  const struct {
    const char* name;
    OdGeMatrix3d ucs;
    double turn;  // of the UCS's X seen from above, in degrees
  } ucses[] = {
      {"turned 30 about Z, tilted a hair about its X", far * about(30, OdGeVector3d::kZAxis) * about(1e-6, OdGeVector3d::kXAxis), 30},
      {"turned 30 about Z, tilted 10 about its X", far * about(30, OdGeVector3d::kZAxis) * about(10, OdGeVector3d::kXAxis), 30},
      {"turned -120 about Z, tilted -20 about its X", far * about(-120, OdGeVector3d::kZAxis) * about(-20, OdGeVector3d::kXAxis), -120},
      {"turned 30 about Z, Z down", far * about(30, OdGeVector3d::kZAxis) * about(180, OdGeVector3d::kXAxis), 30},
      {"front", far * front, 0},
      {"front turned 30 about Z", far * about(30, OdGeVector3d::kZAxis) * front, 30},
  };
  for (const uint32_t bit : {2u, 4u}) {
    for (const auto& u : ucses) {
      const std::string what = std::string(u.name) + ", bit " + std::to_string(bit);
      resetState();
      const OdDbObjectId outline = addRectangle(db, 0, 0, 6000, 600), drawn = addRectangle(db, 0, 0, 6000, 600);
      openAs<OdDbEntity>(outline, OdDb::kForWrite)->transformBy(u.ucs);
      openAs<OdDbEntity>(drawn, OdDb::kForWrite)->transformBy(u.ucs);
      OwnedList(Global().tempEntities).append(outline);
      ovedSetCurrentUCS(u.ucs);
      LayOutlineIntoCutPlane(bit);
      ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
      const GlobalStruct& g = Global();
      OdGePoint3d corner;
      ASSERT_TRUE(LowestCornerTurned(IdList{drawn}, 0.0, corner, g.selectionFrame, g.selectionLaying)) << what;
      const OdGeVector3d x = g.selectionFrame.getCsXAxis();
      EXPECT_NEAR(std::atan2(x.y, x.x) * 180 / OdaPI, u.turn, 1e-6) << what;
      // The view, 6000 along its X and 600 along its Y from the corner, covers the outline seen from above
      // and starts at its lowest corner.
      OdGeMatrix3d view;
      view.setCoordSystem(corner, x.normal(), OdGeVector3d::kZAxis.crossProduct(x.normal()), OdGeVector3d::kZAxis);
      OdGeExtents3d seen;
      for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(6000, 0, 0), OdGePoint3d(6000, 600, 0), OdGePoint3d(0, 600, 0)})
        seen.addPoint(view.inverse() * (u.ucs * p));
      EXPECT_NEAR(seen.minPoint().x, 0, 1e-6) << what;
      EXPECT_NEAR(seen.minPoint().y, 0, 1e-6) << what;
      EXPECT_LT(seen.maxPoint().x, 6000 + 1e-6) << what;
      EXPECT_LT(seen.maxPoint().y, 600 + 1e-6) << what;
    }
  }
  resetState();
}

// A plan is laid into a level plane. Drawn in a level UCS (moved, turned about Z, or with Z straight down) it
// stays exactly where it was drawn; drawn in a UCS tilted off the horizontal only the tilt is taken out: it
// lies as drawn in the level UCS nearest to it at the same origin (its X seen from above, its Z up or down),
// so a UCS within rounding of level lays it as the level one does, neither turned back to the world's X
// nor mirrored.
TEST(FormworkNewElement, APlanOutlineLaysLevelWhateverTheUcsItWasDrawnIn) {
  ScratchDocument doc;
  OdDbDatabase* db = doc.get();
  const OdGeVector3d far(200000, -300000, 0);
  const OdGeMatrix3d moved = OdGeMatrix3d::translation(far);
  const OdGeMatrix3d tilt = OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kXAxis);
  const OdGeMatrix3d turned = moved * OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis);
  const OdGeMatrix3d raised = OdGeMatrix3d::translation(far + OdGeVector3d(0, 0, 1000)) *
                              OdGeMatrix3d::rotation(OdaPI / 6, OdGeVector3d::kZAxis);
  const OdGeMatrix3d down = moved * OdGeMatrix3d::rotation(OdaPI, OdGeVector3d::kXAxis);
  // ucs: the UCS drawn in; level: the level UCS the outline must lie in as drawn.
  const struct {
    const char* name;
    OdGeMatrix3d ucs, level;
  } ucses[] = {
      {"world", OdGeMatrix3d::kIdentity, OdGeMatrix3d::kIdentity},
      {"moved", moved, moved},
      {"turned 30 about Z", turned, turned},
      {"turned -120 about Z", OdGeMatrix3d::rotation(-2 * OdaPI / 3, OdGeVector3d::kZAxis),
       OdGeMatrix3d::rotation(-2 * OdaPI / 3, OdGeVector3d::kZAxis)},
      {"Z straight down", down, down},
      {"tilted 30 about X", tilt, OdGeMatrix3d::kIdentity},
      {"tilted 30 about X, moved", moved * tilt, moved},
      {"turned 30 about Z, then tilted about its X, raised",
       raised * OdGeMatrix3d::rotation(-OdaPI / 4, OdGeVector3d::kXAxis), raised},
      {"turned 30 about Z, tilted by 1e-6", turned * OdGeMatrix3d::rotation(1e-6, OdGeVector3d::kXAxis), turned},
      {"Z down, tilted 10", moved * OdGeMatrix3d::rotation(OdaPI * 17 / 18, OdGeVector3d::kXAxis), down},
  };
  for (const auto& u : ucses) {
    resetState();
    // The outline as a user draws it in that UCS: four lines round 6000 x 600 from its origin.
    const OdGePoint3d corners[4] = {{0, 0, 0}, {6000, 0, 0}, {6000, 600, 0}, {0, 600, 0}};
    IdList& temp = OwnedList(Global().tempEntities);
    for (int i = 0; i < 4; ++i) temp.append(addLine(db, u.ucs * corners[i], u.ucs * corners[(i + 1) % 4]));
    Global().rotationAngle = 0.0;
    ovedSetCurrentUCS(u.ucs);
    LayOutlineIntoCutPlane(1);
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    const GlobalStruct& g = Global();
    OdGeExtents3d laid;
    GetEntitiesExtents(*g.tempEntities, laid);
    const OdGePoint3d drawnCorner = u.ucs * OdGePoint3d::kOrigin;
    OdGeExtents3d expected;
    for (const OdGePoint3d& c : corners) expected.addPoint(u.level * c);
    EXPECT_TRUE(laid.minPoint().isEqualTo(expected.minPoint(), OdGeTol(1e-6)) &&
                laid.maxPoint().isEqualTo(expected.maxPoint(), OdGeTol(1e-6)))
        << u.name << ": laid " << laid.minPoint().x << "," << laid.minPoint().y << "," << laid.minPoint().z << " .. "
        << laid.maxPoint().x << "," << laid.maxPoint().y << "," << laid.maxPoint().z;
    EXPECT_TRUE(g.cutOrigin.isEqualTo(drawnCorner, OdGeTol(1e-6))) << u.name;
    EXPECT_TRUE(g.cutXAxis == OdGeVector3d::kXAxis && g.cutYAxis == OdGeVector3d::kYAxis &&
                g.cutNormal == OdGeVector3d::kZAxis)
        << u.name;
    // The selection, still standing as drawn, gives its cut view the laid plan's corner seen from above.
    IdList selection;
    for (int i = 0; i < 4; ++i) selection.append(addLine(db, u.ucs * corners[i], u.ucs * corners[(i + 1) % 4]));
    OdGePoint3d corner;
    ASSERT_TRUE(LowestCornerTurned(selection, 0.0, corner, g.selectionFrame, g.selectionLaying)) << u.name;
    EXPECT_TRUE(corner.isEqualTo({laid.minPoint().x, laid.minPoint().y, 0.0}, OdGeTol(1e-6)))
        << u.name << ": " << corner.x << "," << corner.y << "," << corner.z;
  }
  resetState();
}
