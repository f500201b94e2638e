// Placing marks into the element cut and laying them one by one, against stand-ins of the bar dialogs and
// the laying dialogs, the real view settings library (the element visibility dialog) and the layer manager. The element's active cut is
// its third one: origin (0, 0, 300), the world's X and Y axes.
#include <cstdio>
#include <string>
#include <vector>

#include "BarJigs.h"
#include "BarModelSpace.h"
#include "BarSheetRecords.h"
#include "BarUnits.h"
#include "CKladeniData.h"
#include "CallFunctions.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "OvEd.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "PvReoBaseExports.h"
#include "PvReoDbObjectPointer.h"
#include "SectionPlacementParams.h"
#include "TZBarInsert.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "cut_view_fixture.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "placing_fixture.h"
#include "row_env.h"
#include "laying_env.h"
#include "ucs_states.h"
#include "win/module.h"
#include "win/text.h"

namespace {

HMODULE LoadByPath(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

template <typename F>
F Export(HMODULE module, const char* name) {
  return GetProcAs<F>(module, name);
}

struct Stand_ins {
  HMODULE bar = LoadByPath(std::string(BAR_PLACING_MODS) + "/bar/PvReoBar.dll");
  HMODULE insert = LoadByPath(std::string(BAR_PLACING_MODS) + "/insert/PvReoInsert.dll");
  HMODULE layers = StartLayerManager();
  HMODULE setView = LoadByPath(std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll");

  void placement(std::vector<int32_t> answers, void (*hook)(SectionPlacementParams*)) const {
    std::vector<int32_t> none;
    Export<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(bar, "Dialogs_Reset")(
        none.data(), 0, answers.data(), static_cast<int32_t>(answers.size()));
    Export<void (*)(void (*)(BarSheetCall*), void (*)(SectionPlacementParams*))>(bar, "Dialogs_Hooks")(nullptr,
                                                                                                       hook);
  }
  void laying(std::vector<int32_t> answers, void (*hook)(CKladeniData*), std::vector<int32_t> change = {}) const {
    Export<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(insert, "Laying_Reset")(
        answers.data(), static_cast<int32_t>(answers.size()), change.data(), static_cast<int32_t>(change.size()));
    Export<void (*)(void (*)(CKladeniData*))>(insert, "Laying_Hook")(hook);
  }
  const std::vector<SectionPlacementParams>& placed() const {
    return *Export<const std::vector<SectionPlacementParams>* (*)()>(bar, "Dialogs_PlaceLog")();
  }
  const std::vector<CKladeniData>& layings() const {
    return *Export<const std::vector<CKladeniData>* (*)()>(insert, "Laying_Log")();
  }
  const std::vector<std::u16string>& changes() const {
    return *Export<const std::vector<std::u16string>* (*)()>(insert, "Laying_ChangeLog")();
  }
};

const Stand_ins& Mods() {
  static const Stand_ins mods;
  return mods;
}

// The commands find their dialog libraries by name, and the plug-in keeps the first one a command found
// until it unloads: the stand-ins are loaded before any case runs a command, or bin's libraries, found by
// an earlier case's command, would answer for them in this program.
class StandInsFirst : public ::testing::Environment {
public:
  void SetUp() override {
    for (const char* module : {"/bar/PvReoBar.dll", "/insert/PvReoInsert.dll"})
      ASSERT_NE(LoadByPath(std::string(BAR_PLACING_MODS) + module), nullptr) << module;
  }
};
const auto* const g_standInsFirst = ::testing::AddGlobalTestEnvironment(new StandInsFirst);

// The placement dialog's choice: mark 1 (and mark 2 when asked) onto layer "B1".
int32_t g_marks = 1;
void PlaceMarkOne(SectionPlacementParams* record) {
  const char16_t name[] = u"B1";
  std::copy(std::begin(name), std::end(name), record->layerName);
  for (int32_t i = 0; i < g_marks; ++i) record->marks[i] = 1 + i;
  record->markCount = g_marks;
}

void LayOneByOne(CKladeniData* record) { record->layingKind = 0; }

class Laying : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NE(Mods().bar, nullptr);
    ASSERT_NE(Mods().insert, nullptr);
    ASSERT_NE(Mods().layers, nullptr);
    ASSERT_NE(Mods().setView, nullptr);
  }
  void SetUp() override {
    UseTexts();
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    element.reset(new FormworkElement(hostDatabase(), {-1, -1, -1, 2}));
    SetActualFormwork(element->id);
    mark = Store(Bar({{0, 0, 0}, {1, 0, 0}}, u"1", 0.012));
    YlRcBarItems().appendItem(1);
    g_marks = 1;
    Mods().placement({}, nullptr);
    Mods().laying({}, nullptr);
  }
  void TearDown() override { SetActualFormwork(nullptr); }

  // The live references of the cut.
  std::vector<OdDbObjectId> inCut(int cut = 2) const {
    OdArray<OdDbObjectId> list;
    YlRcFormworkCut::cast(element->cuts[cut].safeOpenObject())->getReferenceIdArray(list);
    std::vector<OdDbObjectId> live;
    for (const OdDbObjectId& id : list)
      if (!id.isErased()) live.push_back(id);
    return live;
  }
  // The laying cut's outline, for the cut of a laying along an arc to be laid across.
  void outlineLayingCut() const {
    OdDbPolylinePtr outline = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{-500, -500}, {2000, -500}, {2000, 1500}, {-500, 1500}};
    for (unsigned int i = 0; i < 4; ++i) outline->addVertexAt(i, corners[i]);
    outline->setClosed(true);
    outline->setElevation(300);
    PvReoDbObjectPointer<YlRcFormworkCut> cut(element->cuts[2], OdDb::kForWrite);
    cut.object()->appendEntity(outline.get());
  }
  // A laying in the first cut, shown in the element's cut view at the given scale, to be moved there.
  void prepareMoveInCut(TZBarInsert& insert, double scale) const {
    insert.elementId = element->id;
    insert.cutId = element->cuts[0];
    insert.inCutView = true;
    insert.cutViewScale = scale;
    insert.cut2dId = element->cut2d;
    ASSERT_EQ(insert.computeViewMatrices(OdDbObjectId(), nullptr), 0);
    ASSERT_TRUE(insert.setUpCutMatrices(insert.cutId, insert.cut2dId));
    insert.appendToMarkList(1);
    insert.closeMarkList();
    insert.basePoint.set(100, 30, 40);
    insert.layingVector = OdGeVector3d(0, 1, 0);
  }
  OdDbObjectId actualCut() const {
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
    return e.object()->getActualCut();
  }

  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
  OdDbObjectId mark;
};

OdGePoint3d InsPoint(OdDbObjectId id) {
  PvReoDbObjectPointer<YlRcBarReference> r(id, OdDb::kForRead);
  return r.object()->getInsPoint(0);
}

OdDbObjectId LayerOf(OdDbObjectId id) {
  PvReoDbObjectPointer<YlRcBarReference> r(id, OdDb::kForRead);
  return r.object()->layerId();
}

bool CurrentLayerLocked() {
  return OdDbLayerTableRecordPtr(hostDatabase()->getCLAYER().safeOpenObject())->isLocked();
}

void LockCurrentLayer(bool locked) {
  OdDbLayerTableRecordPtr(hostDatabase()->getCLAYER().safeOpenObject(OdDb::kForWrite))->setIsLocked(locked);
}

// Whether the mark shows in 2D: a hidden mark hides its schemes and its cuts in the cut views.
OdDb::Visibility MarkVisibility(const OdDbObjectId& mark) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(mark, OdDb::kForRead);
  return definition.openStatus() == eOk ? definition.object()->get2DVisibility() : OdDb::kInvisible;
}

// The group dragged to 10,10, the turn and the keyword prompt taken with Enter.
const std::u16string kPlaceGroup = u"drag 5,5\n10,10\n\n\n";

}  // namespace

TEST_F(Laying, InsertToCutPlacesTheMarkAndLaysTwoCopiesOneByOne) {
  for (bool locked : {false, true}) {
    SCOPED_TRACE(locked);
    for (const OdDbObjectId& id : inCut()) EraseObjectById(id, true);
    LockCurrentLayer(locked);
    Mods().placement({2}, PlaceMarkOne);
    Mods().laying({14}, LayOneByOne);
    // Laying point 0,0 and the direction across the cut; two copies, then Enter.
    Script(kPlaceGroup + u"0,0\n\n20,0\n30,0\n\n");
    InsertToCut_cmd();
    ASSERT_EQ(Mods().placed().size(), 1u);
    ASSERT_EQ(Mods().layings().size(), 1u);
    const CKladeniData& record = Mods().layings()[0];
    EXPECT_EQ(record.barPicked, 0);
    EXPECT_EQ(record.spatialShape, 0);
    EXPECT_EQ(record.scale, 1.0);
    EXPECT_GT(record.diameter, 0.0);
    EXPECT_EQ(record.fieldKind, -1);

    // The copies only: the dragged group was the preview and is gone.
    const std::vector<OdDbObjectId> laid = inCut();
    ASSERT_EQ(laid.size(), 2u);
    OdDbLayerTablePtr layers = hostDatabase()->getLayerTableId().safeOpenObject();
    const OdDbObjectId b1 = layers->getAt(u"BAR_B1");
    for (const OdDbObjectId& id : laid) {
      PvReoDbObjectPointer<YlRcBarReference> r(id, OdDb::kForRead);
      EXPECT_EQ(r.object()->getBarDefinitionId(), mark);
      EXPECT_EQ(r.object()->layerId(), b1);
      EXPECT_EQ(r.object()->visibility(), OdDb::kVisible);
    }
    EXPECT_FALSE(InsPoint(laid[0]).isEqualTo(InsPoint(laid[1])));
    EXPECT_EQ(MarkVisibility(mark), OdDb::kVisible);
    EXPECT_EQ(g_currentBarInsert, nullptr);
    EXPECT_EQ(CurrentLayerLocked(), locked);
    const OdDbObjectId temporary = layers->getAt(u"YlRcTemplate1");
    EXPECT_TRUE(temporary.isNull() || temporary.isErased());
  }
  LockCurrentLayer(false);
}

TEST_F(Laying, AnswersOfTheLayingDialog) {
  struct Case {
    std::vector<int32_t> answers;
    size_t dialogs;
  } cases[] = {{{1}, 1}, {{2}, 1}, {{-1}, 1}, {{14, 1}, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers[0]);
    for (const OdDbObjectId& id : inCut()) EraseObjectById(id, true);
    Mods().placement({2}, PlaceMarkOne);
    // A laying along a line with no line given lays nothing: the dialog opens again.
    Mods().laying(c.answers, [](CKladeniData* record) { record->layingKind = 1; });
    Script(kPlaceGroup);
    InsertToCut_cmd();
    EXPECT_EQ(Mods().layings().size(), c.dialogs);
    EXPECT_TRUE(inCut().empty());
  }
}

// Along a line by a spacing of 200: the row dialog's OK keeps one row of 6 bars, the laying dialog's OK
// ends with it in the cut and the preview gone; its Cancel takes the row back.
TEST_F(Laying, InsertToCutLaysARowAlongALine) {
  typedef void (*RowReset)(const int32_t*, int32_t);
  struct Case {
    int32_t ending;
    size_t rows;
  } cases[] = {{1, 1}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    for (const OdDbObjectId& id : inCut()) EraseObjectById(id, true);
    Mods().placement({2}, PlaceMarkOne);
    Mods().laying({14, c.ending}, [](CKladeniData* record) {
      record->layingKind = 1;
      record->distanceKind = 1;
      record->cenDistance = 200;
    });
    const int32_t rowOk[] = {1};
    Export<RowReset>(Mods().insert, "RowLaying_Reset")(rowOk, 1);
    Script(kPlaceGroup + u"0,0\n1000,0\n");
    InsertToCut_cmd();
    ASSERT_EQ(Mods().layings().size(), 2u);
    EXPECT_EQ(Mods().layings()[1].barsPlaced, 1);
    const std::vector<OdDbObjectId> laid = inCut();
    ASSERT_EQ(laid.size(), c.rows);
    if (c.rows == 0) continue;
    PvReoDbObjectPointer<YlRcBarRowReference> row(laid[0], OdDb::kForRead);
    ASSERT_EQ(row.openStatus(), eOk);
    EXPECT_EQ(groupsOf(row.object()), (std::vector<std::pair<double, double>>{{5, 200}}));
    EXPECT_EQ(actualCut(), element->cuts[2]);
    EXPECT_EQ(MarkVisibility(mark), OdDb::kVisible);
  }
}

// Laying along an arc through the cut insertion: the path entered point by point, the rows built and
// the arc laying dialog; its OK keeps the rows and the cut made across the path's start, which becomes the
// element's active cut; back to the path erases that cut and gives the laying its cut back, so the
// laying that follows works; the laying dialog's Cancel takes the rows and the cut away.
TEST_F(Laying, InsertToCutLaysRowsAlongAnArc) {
  typedef void (*ArcReset)(const int32_t*, int32_t);
  typedef const std::vector<std::pair<CKladeniData, CKladeniData>>* (*ArcLog)();
  outlineLayingCut();
  const std::u16string path = u"0,0\n1000,0\n\n";
  struct Case {
    const char* what;
    std::vector<int32_t> arc;
    int32_t ending;
    std::u16string paths;
    size_t rows;
  } cases[] = {{"ok", {1}, 1, path, 1}, {"back to the path", {2, 16, 1}, 1, path + path, 1},
               {"dialog failed", {255}, 1, path, 1}, {"laying cancelled", {1}, 2, path, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The path is entered in the laying cut's plane.
    UcsScope cutPlane{OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300))};
    OdDbObjectIdArray before;
    {
      PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
      e.object()->getFormworkCuts(before);
    }
    Mods().placement({2}, PlaceMarkOne);
    Mods().laying({14, c.ending}, [](CKladeniData* record) {
      record->layingKind = 2;
      record->distanceKind = 1;
      record->cenDistance = 200;
    });
    Export<ArcReset>(Mods().insert, "ArcLaying_Reset")(c.arc.data(), static_cast<int32_t>(c.arc.size()));
    Script(kPlaceGroup + c.paths);
    InsertToCut_cmd();
    EXPECT_EQ(Export<ArcLog>(Mods().insert, "ArcLaying_Log")()->size(), c.arc.size());
    ASSERT_EQ(Mods().layings().size(), 2u);
    EXPECT_TRUE(inCut().empty());
    OdDbObjectIdArray after;
    {
      PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
      e.object()->getFormworkCuts(after);
    }
    // The rows go into the cut of the laying; a cut taken back (or cancelled) leaves the list, erased
    // with its rows: every new cut listed is a live one.
    std::vector<OdDbObjectId> made, laid;
    for (const OdDbObjectId& id : after) {
      if (before.contains(id)) continue;
      OdArray<OdDbObjectId> rows;
      YlRcFormworkCut::cast(id.openObject(OdDb::kForRead, true))->getReferenceIdArray(rows);
      for (const OdDbObjectId& row : rows)
        if (!row.isErased()) laid.push_back(row);
      if (!id.isErased()) made.push_back(id);
    }
    ASSERT_EQ(laid.size(), c.rows);
    EXPECT_EQ(after.size(), before.size() + made.size());
    if (c.rows == 0) {
      EXPECT_TRUE(made.empty());
      EXPECT_EQ(actualCut(), element->cuts[2]);
      continue;
    }
    EXPECT_EQ(Mods().layings()[1].barsPlaced, 1);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(actualCut(), made[0]);
    PvReoDbObjectPointer<YlRcBarRowReference> row(laid[0], OdDb::kForRead);
    ASSERT_EQ(row.openStatus(), eOk);
    EXPECT_EQ(groupsOf(row.object()), (std::vector<std::pair<double, double>>{{5, 200}}));
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForWrite);
    e.object()->setActualCut(element->cuts[2], Formwork::kViewKeep);
  }
}

// Going back to the path erases the arc laying's cut, which leaves the element's list, and gives the
// laying its own cut back: a path then
// abandoned lays nothing, and a row along a line laid next goes into the laying cut, not the erased one.
TEST_F(Laying, BackToThePathGivesTheLayingItsCutBack) {
  typedef void (*Reset)(const int32_t*, int32_t);
  outlineLayingCut();
  UcsScope cutPlane{OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300))};
  static int layings;
  layings = 0;
  Mods().placement({2}, PlaceMarkOne);
  Mods().laying({14, 14, 1}, [](CKladeniData* record) {
    record->layingKind = layings++ == 0 ? 2 : 1;
    record->distanceKind = 1;
    record->cenDistance = 200;
  });
  const int32_t back[] = {16}, ok[] = {1};
  Export<Reset>(Mods().insert, "ArcLaying_Reset")(back, 1);
  Export<Reset>(Mods().insert, "RowLaying_Reset")(ok, 1);
  // The arc path, back to it, Enter and no curve picked; then the line.
  Script(kPlaceGroup + u"0,0\n1000,0\n\n" + u"\n^C\n" + u"0,0\n1000,0\n");
  InsertToCut_cmd();
  ASSERT_EQ(Mods().layings().size(), 3u);
  const std::vector<OdDbObjectId> laid = inCut();
  ASSERT_EQ(laid.size(), 1u);
  PvReoDbObjectPointer<YlRcBarRowReference> row(laid[0], OdDb::kForRead);
  EXPECT_EQ(groupsOf(row.object()), (std::vector<std::pair<double, double>>{{5, 200}}));
  EXPECT_EQ(actualCut(), element->cuts[2]);
  // The erased cut left the element's list.
  PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForRead);
  ASSERT_EQ(e.object()->lengthCut(), 3u);
  for (unsigned long i = 0; i < 3; ++i) EXPECT_FALSE((*e.object())[i].isErased()) << i;
}

// The preview copies follow the start of the path as it is entered; taking the second point back turns
// them back, so a path entered again along the cut keeps them as the previews lie.
TEST_F(Laying, UndoTurnsThePreviewCopiesBack) {
  typedef void (*Reset)(const int32_t*, int32_t);
  TZBarInsert command;
  const OdDbObjectId preview = PrepareLaying(command, drawing.get(), *element);
  outlineLayingCut();
  UcsScope cutPlane{OdGeMatrix3d::translation(OdGeVector3d(0, 0, 300))};
  command.layingCutXAxis = OdGeVector3d::kXAxis;
  command.layingCutPlane.set(OdGePoint3d(0, 0, 300), OdGeVector3d::kZAxis);
  command.basePoint = OdGePoint3d(0, 50, 0);  // the preview's insertion point
  if (command.insertDllHandle) FreeLibrary(command.insertDllHandle);
  command.insertDllHandle = LoadByPath(std::string(BAR_PLACING_MODS) + "/insert/PvReoInsert.dll");
  (void)preview;
  // The copies' axes after a path along X, entered straight away and after a second point taken back.
  std::vector<OdGeVector3d> axes;
  for (const char16_t* path : {u"0,0\n1000,0\n\n", u"0,0\n1000,1000\nUndo\n1000,0\n\n"}) {
    SCOPED_TRACE(win::utf16ToUtf8(path));
    const int32_t ok[] = {1};
    Export<Reset>(Mods().insert, "ArcLaying_Reset")(ok, 1);
    Script(path);
    CKladeniData record;
    record.layingKind = 2;
    record.distanceKind = 1;
    record.cenDistance = 200;
    EXPECT_EQ(command.layAlongArc(record), 5100) << win::utf16ToUtf8(Output());
    ASSERT_EQ(command.rowPreviewIds.size(), 1u);
    OdGeVector3d x, y, z;
    YlRcBarReference::cast(command.rowPreviewIds[0].openObject(OdDb::kForRead, true))->getCoordSystem(x, y, z, 0);
    axes.push_back(x);
  }
  ASSERT_EQ(axes.size(), 2u);
  EXPECT_TRUE(axes[1].isEqualTo(axes[0], OdGeTol(1e-9)));

  // Without the arc laying dialog nothing is asked.
  FreeLibrary(command.insertDllHandle);
  command.insertDllHandle = nullptr;
  CKladeniData record;
  EXPECT_EQ(command.layAlongArc(record), -5001);
}

TEST_F(Laying, CancelGivesTheElementItsCutBack) {
  Mods().placement({2}, PlaceMarkOne);
  // The first answer lays along a line in the second cut the dialog lists (which becomes the active
  // one); Cancel then takes everything back, the active cut included.
  Mods().laying({14, 2}, [](CKladeniData* record) {
    if (TZBarInsert* command = g_currentBarInsert; command && command->elementCutIds.isEmpty()) {
      PvReoDbObjectPointer<YlRcFormwork> e(CallGetActualFormwork(), OdDb::kForRead);
      OdDbObjectIdArray cuts;
      e.object()->getFormworkCuts(cuts);
      command->elementCutIds = cuts;
      record->layingKind = 1;
      record->cutIndex = 1;
    }
  });
  Script(kPlaceGroup);
  InsertToCut_cmd();
  ASSERT_EQ(Mods().layings().size(), 2u);
  EXPECT_EQ(actualCut(), element->cuts[2]);
}

TEST_F(Laying, CoverKeywordFitsTheFirstBarAndTheAdjustingGoesOn) {
  Mods().placement({2}, PlaceMarkOne);
  Mods().laying({14}, LayOneByOne);
  {
    // Only the start cover has a side to be measured on: the one position asked.
    PvReoDbObjectPointer<YlRcBarDefinition> definition(mark, OdDb::kForWrite);
    definition.object()->setCoverVectorStart(OdGeVector3d(-1, 0, 0));
    definition.object()->setCoverStart(0.02);
  }
  // Cover, Enter keeps the start cover, the prompt comes back: Enter accepts and two copies are laid.
  Script(u"drag 5,5\n10,10\n\nCover\n\n\n0,0\n\n20,0\n30,0\n\n");
  Output();
  InsertToCut_cmd();
  const std::u16string out = Output();
  const size_t asked = out.find(u"Start of the bar");
  ASSERT_NE(asked, std::u16string::npos) << std::string(out.begin(), out.end());
  EXPECT_NE(out.find(u"Adjust the placed bars", asked), std::u16string::npos);
  EXPECT_EQ(inCut().size(), 2u);
  PvReoDbObjectPointer<OdDbEntity> shown(element->id, OdDb::kForRead);
  EXPECT_EQ(shown.object()->visibility(), OdDb::kVisible);
}

TEST_F(Laying, EnterAtTheFirstDragReopensThePlacementAndAfterAGroupEndsIt) {
  // Enter at the drag, a group, Enter at the next drag: the laying dialog follows the group.
  Mods().placement({2, 2, 2}, PlaceMarkOne);
  Mods().laying({1}, nullptr);
  // The third keyword places the next group.
  Script(u"\n" + std::u16string(u"drag 5,5\n10,10\n\nNext\n") + u"\n");
  InsertToCut_cmd();
  ASSERT_EQ(Mods().placed().size(), 3u);
  EXPECT_EQ(Mods().placed()[0].planarOnly, 0);
  EXPECT_EQ(Mods().placed()[1].planarOnly, 0);
  EXPECT_EQ(Mods().placed()[2].planarOnly, 1);
  EXPECT_EQ(Mods().layings().size(), 1u);
}

TEST_F(Laying, CancelAtTheKeywordPromptErasesTheGroup) {
  g_marks = 2;
  Store(Bar({{0, 0, 0}, {2, 0, 0}}, u"2", 0.012));
  YlRcBarItems().appendItem(2);
  Mods().placement({2}, PlaceMarkOne);
  Script(u"drag 5,5\n10,10\n\n^C\n");
  InsertToCut_cmd();
  EXPECT_TRUE(inCut().empty());
  EXPECT_TRUE(Mods().layings().empty());
}

TEST_F(Laying, AMarkThatCannotBePlacedTakesItsGroupAlong) {
  // Mark 2 is made and appended, mark 3 has no definition: neither stays.
  g_marks = 3;
  Store(Bar({{0, 0, 0}, {2, 0, 0}}, u"2", 0.012));
  YlRcBarItems().appendItem(2);
  Mods().placement({2}, PlaceMarkOne);
  Script(kPlaceGroup);
  InsertToCut_cmd();
  EXPECT_TRUE(inCut().empty());
  EXPECT_TRUE(Mods().layings().empty());
}

TEST_F(Laying, PreviewsOfTheBarDialogAllOrNone) {
  TZBarInsert insert;
  insert.cutId = element->cuts[2];
  BarSheetCall record;
  record.marks[0] = 1;
  record.marks[1] = 7;  // no such definition
  record.markCount = 2;
  Script(u"3,4\n");
  EXPECT_FALSE(insert.createPreviewReferences(&record, OdDbObjectId()));
  EXPECT_TRUE(inCut().empty());
  EXPECT_TRUE(insert.previewReferenceIds.isEmpty());

  // One mark, the base point cancelled: the preview goes again.
  record.markCount = 1;
  Script(u"^C\n");
  EXPECT_FALSE(insert.createPreviewReferences(&record, OdDbObjectId()));
  EXPECT_TRUE(inCut().empty());

  TZBarInsert fresh;
  fresh.cutId = element->cuts[2];
  TZBarInsert& insert2 = fresh;
  record.insertPoint[0] = 1.0;
  Script(u"3,4\n");
  ASSERT_TRUE(insert2.createPreviewReferences(&record, OdDbObjectId()));
  ASSERT_EQ(inCut().size(), 1u);
  EXPECT_EQ(insert2.previewReferenceIds.size(), 1u);
  EXPECT_EQ(std::u16string(insert2.markList), u"1");
  EXPECT_TRUE(Near(insert2.basePoint, OdGePoint3d(3, 4, 300)));
  EXPECT_TRUE(Near(OdGePoint3d::kOrigin + insert2.layingVector, OdGePoint3d(2, 4, 0)));
}

TEST_F(Laying, PreviewsTheCutCannotTakeAreErased) {
  // Previews drawn in a cut view whose element cut cannot be opened: nothing is left unregistered.
  TZBarInsert insert;
  insert.inCutView = true;
  insert.cutId = element->cut2d;  // not an element cut
  YlRcBarReferencePtr preview(new YlRcBarReference(OdGePoint3d(1, 1, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                   OdGeVector3d::kZAxis, element->cuts[2], mark, OdArray<double>(),
                                                   1.0),
                              kOdRxObjAttach);
  const OdDbObjectId id = appendToModel(drawing.get(), preview.get());
  preview.release();
  insert.previewReferenceIds.append(id);
  Mods().laying({1}, nullptr);
  insert.runLayingDialog();
  EXPECT_TRUE(id.isErased());
  EXPECT_TRUE(Mods().layings().empty());
}

TEST_F(Laying, ActivateCut) {
  TZBarInsert insert;
  insert.elementId = element->id;
  insert.cutId = element->cuts[0];
  insert.barPicked = true;
  EXPECT_TRUE(insert.activateCut());
  EXPECT_EQ(actualCut(), element->cuts[2]);
  insert.barPicked = false;
  EXPECT_TRUE(insert.activateCut());
  EXPECT_EQ(actualCut(), element->cuts[0]);
  insert.elementId = OdDbObjectId();
  EXPECT_FALSE(insert.activateCut());
}

TEST_F(Laying, ChangeOfLayingDialog) {
  TZBarInsert insert;
  insert.elementId = element->id;
  insert.cutId = element->cuts[2];
  ASSERT_EQ(insert.computeViewMatrices(OdDbObjectId(), nullptr), 0);
  ASSERT_TRUE(insert.setUpCutMatrices(insert.cutId, OdDbObjectId()));
  insert.appendToMarkList(1);
  insert.appendToMarkList(2);
  insert.closeMarkList();
  insert.basePoint.set(1, 1, 300);
  OdDbObjectIdArray laid;
  {
    PvReoDbObjectPointer<YlRcFormwork> e(element->id, OdDb::kForWrite);
    e.object()->setActualCut(element->cuts[1], Formwork::kViewCut);
  }
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);  // the active cut brought its own
  struct Case {
    int32_t answer;
    const char16_t* script;
    int result;
    OdGePoint3d base;
  } cases[] = {{1, u"", -5001, {1, 1, 300}},
               {17, u"", -5001, {1, 1, 300}},
               {-1, u"", -5001, {1, 1, 300}},
               {26, u"drag 4,4\n5,6\n", 5100, {5, 6, 300}},
               {26, u"^C\n", -5002, {5, 6, 300}},
               // Enter is no answer at this point prompt: asked again, then cancelled.
               {25, u"\n", -5002, {5, 6, 300}},
               {27, u"drag 1,1\n7,8\n", 5100, {7, 8, 300}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Mods().laying({}, nullptr, {c.answer});
    Script(c.script);
    int32_t answer = 0;
    EXPECT_EQ(insert.runChangeOfLaying(laid, answer), c.result);
    EXPECT_EQ(answer, c.answer);
    EXPECT_TRUE(Near(insert.basePoint, c.base));
    ASSERT_EQ(Mods().changes().size(), 1u);
    EXPECT_EQ(Mods().changes()[0], u"1,2");
  }
  // The move in the cut gave the element its active cut back.
  EXPECT_EQ(actualCut(), element->cuts[1]);
}

// The move in the cut drags the laying point where the cut view shows it; the move comes back into the
// cut at the view's scale, start and end alike, and the UCS the laying had is given back. Views at scale
// 1 and 2; the drag is 10 along the view's X.
TEST_F(Laying, MoveInTheCutOfAScaledCutViewMovesByTheDrag) {
  for (double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    TZBarInsert insert;
    ASSERT_NO_FATAL_FAILURE(prepareMoveInCut(insert, scale));
    const OdGePoint3d base = insert.basePoint;
    const OdGeMatrix3d laying = OdGeMatrix3d::translation(OdGeVector3d(0, 0, 7));
    ovedSetCurrentUCS(laying);
    // Where the view shows the laying point, in the view's UCS, and the drag's end 10 further along X.
    OdGeMatrix3d viewUcs;
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(element->cut2d, OdDb::kForRead);
      OdGePoint3d o;
      OdGeVector3d x, y, z;
      image.object()->getCoordSys(o, x, y, z);
      viewUcs.setCoordSystem(o, x, y, z);
    }
    const OdGePoint3d shown = OdGePoint3d(base).transformBy(insert.cutToView).transformBy(viewUcs.inverse());
    Mods().laying({}, nullptr, {27});
    Script(win::format(u"%.6f,%.6f\n", shown.x + 10, shown.y));
    OdDbObjectIdArray laid;
    int32_t answer = 0;
    ASSERT_EQ(insert.runChangeOfLaying(laid, answer), 5100);
    const OdGeVector3d moved = OdGeVector3d(10, 0, 0).transformBy(viewUcs).transformBy(insert.viewToCut);
    EXPECT_NEAR(moved.length(), 10 / scale, 1e-9);
    EXPECT_TRUE(insert.basePoint.isEqualTo(base + moved, OdGeTol(1e-6)))
        << insert.basePoint.x << "," << insert.basePoint.y << "," << insert.basePoint.z;
    EXPECT_TRUE((insert.layingVector - OdGeVector3d(0, 1, 0)).isEqualTo(moved, OdGeTol(1e-6)));
    OdGeMatrix3d after;
    ovedGetCurrentUCS(after);
    EXPECT_TRUE(after.isEqualTo(laying));
  }
}

// The move in the cut works in the view's UCS and gives back the whole UCS the laying had, whether the
// drag ends or is cancelled: its name, its orthographic kind and UCS P.
TEST_F(Laying, TheMoveInTheCutGivesBackTheWholeUcs) {
  for (const ucsstates::Case& c : ucsstates::kCases) {
    for (const char16_t* script : {u"drag 1,1\n7,8\n", u"^C\n"}) {
      const std::string label = std::string(c.name) + ", " + win::utf16ToUtf8(script);
      TZBarInsert insert;
      ASSERT_NO_FATAL_FAILURE(prepareMoveInCut(insert, 2.0));
      const ucsstates::Found found = ucsstates::Enter(c.kind);
      Mods().laying({}, nullptr, {27});
      Script(script);
      OdDbObjectIdArray laid;
      int32_t answer = 0;
      insert.runChangeOfLaying(laid, answer);
      EXPECT_EQ(answer, 27) << label;
      ucsstates::ExpectGivenBack(found, label.c_str());
    }
  }
}

// The move's second keyword sets the group against a bar: its prompts come, and a cancelled pick brings
// the keyword prompt back, whose Enter goes on to the laying.
TEST_F(Laying, TheMovesBarKeywordAlignsToABar) {
  Mods().placement({2}, PlaceMarkOne);
  Mods().laying({1}, nullptr);
  Script(u"drag 5,5\n10,10\n\nMove\nBar\n10,10\n0\n^C\n\n");
  InsertToCut_cmd();
  EXPECT_NE(Output().find(u"Select the bar to take the shape from:"), std::u16string::npos) << win::utf16ToUtf8(Output());
  EXPECT_EQ(Mods().layings().size(), 1u);
}

TEST_F(Laying, MoveByAngleAndDistance) {
  TZBarInsert insert;
  insert.cutId = element->cuts[2];
  ASSERT_TRUE(insert.setUpCutMatrices(insert.cutId, OdDbObjectId()));
  insert.barDiameter = 0.012;
  OdGeVector3d move;
  // Cancel at the angle: nothing moves; Enter at the distance: the default bar distance.
  Script(u"^C\n");
  EXPECT_EQ(insert.askAngleAndDistance(OdDbObjectId(), move), -5002);
  Script(u"90\n\n");
  ASSERT_EQ(insert.askAngleAndDistance(OdDbObjectId(), move), 5100);
  EXPECT_NEAR(move.x, 0.0, 1e-9);
  EXPECT_NEAR(move.y, DefaultBarDistance(0.012), 1e-9);
  Script(u"0\n25\n");
  ASSERT_EQ(insert.askAngleAndDistance(OdDbObjectId(), move), 5100);
  EXPECT_TRUE(Near(OdGePoint3d::kOrigin + move, OdGePoint3d(25, 0, 0)));
}

namespace {
std::u16string Pick(OdDbObjectId id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()) + u"\n"; }

OdDbObjectId PlaceReference(OdDbObjectId cut, OdDbObjectId definition, const OdGePoint3d& at,
                            const OdGeVector3d& y = OdGeVector3d::kYAxis) {
  YlRcBarReferencePtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, y, OdGeVector3d::kXAxis.crossProduct(y),
                                             cut, definition, OdArray<double>(), 1.0),
                        kOdRxObjAttach);
  return AppendToFormworkCut(cut, r.get());
}
}  // namespace

TEST_F(Laying, WhereANewBarTouchesAPickedOne) {
  TZBarInsert insert;
  ASSERT_TRUE(insert.setUpCutMatrices(element->cuts[2], OdDbObjectId()));
  const OdDbObjectId across = PlaceReference(element->cuts[2], Store(Bar({{0, 0, 0}, {0, 0, 3}}, u"5", 0.012)),
                                             OdGePoint3d(500, 0, 300));
  // A hook standing up from the cut: its first segment along the cut, its second through it.
  const OdDbObjectId hook =
      PlaceReference(element->cuts[2], Store(Bar({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}, u"6", 0.016)),
                     OdGePoint3d(0, 0, 300), OdGeVector3d::kZAxis);
  const OdDbObjectId flat = PlaceReference(element->cuts[2], Store(Bar({{0, 0, 0}, {4, 0, 0}}, u"7", 0.02)),
                                           OdGePoint3d(0, 0, 300));
  struct Case {
    OdDbObjectId bar;
    int32_t marker;
    OdGePoint3d at;
    bool found;
    OdGePoint3d anchor;
  } cases[] = {
      {across, 1, {500, 0, 3300}, false, {}},             // one segment through the cut
      {hook, 2, {2000, 0, 500}, true, {2000, 0, 300}},   // through the cut from the bend: the bend
      {hook, 2, {2000, 0, 2200}, false, {}},             // nearer the end that pierces
      {hook, 1, {1500, 0, 300}, true, {2000, 0, 300}},   // along the cut: the nearer end
      {flat, 1, {3000, 0, 300}, true, {4000, 0, 300}},
      {flat, 1, {2000, 0, 300}, true, {4000, 0, 300}},  // a tie takes the end
      {flat, 0, {0, 0, 300}, false, {}},
      {element->cut2d, 1, {0, 0, 300}, false, {}},  // not a bar
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marker);
    OdGePoint3d anchor;
    double diameter = 0.0;
    ASSERT_EQ(insert.barAnchor(c.bar, c.marker, c.at, anchor, diameter), c.found);
    if (!c.found) continue;
    EXPECT_TRUE(Near(anchor, c.anchor, 1e-6));
    EXPECT_GT(diameter, 1.0);  // drawing units
  }
}

TEST_F(Laying, EnterAtTheDirectionTakesTheCutNormalFoldedIntoTheRightHalf) {
  TZBarInsert insert;
  insert.elementId = element->id;
  ASSERT_EQ(insert.computeViewMatrices(OdDbObjectId(), nullptr), 0);  // the laying cut: cut 2, in XY
  const double pi = 3.14159265358979323846;
  struct Case {
    OdGeVector3d normal;
    double angle;
  } cases[] = {{{1, 0, 0}, 0.0}, {{-1, 0, 0}, 0.0}, {{0, 1, 0}, pi / 2}, {{0, -1, 0}, pi / 2},
               {{-1, 1, 0}, 7 * pi / 4}, {{1, -1, 0}, 7 * pi / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    insert.cutNormal = c.normal;
    insert.basePoint.set(0, 0, 300);
    Script(u"\n\n");
    OdGeVector3d direction;
    bool parallel = true;
    ASSERT_EQ(insert.pickLayingPoint(direction, parallel, 0), 5100);
    EXPECT_NEAR(insert.layingAngle, c.angle, 1e-9);
    EXPECT_TRUE(direction.isParallelTo(c.normal));
    EXPECT_FALSE(parallel);
    EXPECT_TRUE(Near(insert.secondPoint, OdGePoint3d(0, 0, 300)));
  }
  // A given direction: square to the cut normal in view is parallel to its turn.
  insert.cutNormal = OdGeVector3d::kXAxis;
  Script(u"2,3\n90\n");
  OdGeVector3d direction;
  bool parallel = false;
  ASSERT_EQ(insert.pickLayingPoint(direction, parallel, 0), 5100);
  EXPECT_TRUE(parallel);
  EXPECT_TRUE(Near(insert.secondPoint, OdGePoint3d(2, 3, 300)));
  Script(u"^C\n");
  EXPECT_EQ(insert.pickLayingPoint(direction, parallel, 0), -5002);
}

namespace {
OdGeVector3d g_firstX;
void ReadFirstPreview(CKladeniData*) {
  PvReoDbObjectPointer<YlRcBarReference> r(g_currentBarInsert->previewReferenceIds[0], OdDb::kForRead);
  OdGeMatrix3d m;
  r.object()->getMatrix(0, m);
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  m.getCoordSystem(origin, x, y, z);
  g_firstX = x;
}
int32_t g_mirror = 0;
double g_angle = 0.0;
void PlaceTurned(SectionPlacementParams* record) {
  PlaceMarkOne(record);
  record->mirrorFlags = g_mirror;
  record->angle = g_angle;
}
}  // namespace

TEST_F(Laying, MirrorAndRotationOfTheRecord) {
  const double pi = 3.14159265358979323846;
  struct Case {
    int32_t mirror;
    double angle;
    OdGeVector3d x;
  } cases[] = {{0, 0.0, {1, 0, 0}}, {0, 1e-7, {1, 0, 0}}, {1, 0.0, {-1, 0, 0}}, {2, 0.0, {1, 0, 0}},
               {0, pi / 2, {0, -1, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mirror * 10 + c.angle);
    g_mirror = c.mirror;
    g_angle = c.angle;
    Mods().placement({2}, PlaceTurned);
    Mods().laying({1}, ReadFirstPreview);
    Script(kPlaceGroup);
    InsertToCut_cmd();
    ASSERT_EQ(Mods().layings().size(), 1u);
    EXPECT_TRUE(g_firstX.normal().isEqualTo(c.x)) << g_firstX.x << " " << g_firstX.y << " " << g_firstX.z;
  }
}

TEST_F(Laying, ClosingThePlacementAfterAGroupOpensTheLaying) {
  Mods().placement({2, 0}, PlaceMarkOne);
  Mods().laying({1}, nullptr);
  Script(u"drag 5,5\n10,10\n\nNext\n");
  InsertToCut_cmd();
  ASSERT_EQ(Mods().placed().size(), 2u);
  EXPECT_EQ(Mods().placed()[1].barsPlaced, 1);
  EXPECT_EQ(Mods().layings().size(), 1u);

  // Another answer ends the exchange with nothing to lay.
  Mods().placement({7}, PlaceMarkOne);
  Mods().laying({1}, nullptr);
  InsertToCut_cmd();
  EXPECT_TRUE(Mods().layings().empty());
}

TEST_F(Laying, BarDialogAnswerFourPutsTheMarksDownAndLays) {
  Export<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(Mods().bar, "Dialogs_Reset")(
      std::vector<int32_t>{4}.data(), 1, nullptr, 0);
  Export<void (*)(void (*)(BarSheetCall*), void (*)(SectionPlacementParams*))>(Mods().bar, "Dialogs_Hooks")(
      [](BarSheetCall* record) {
        record->marks[0] = 1;
        record->markCount = 1;
      },
      nullptr);
  static size_t s_previews;
  Mods().laying({1}, [](CKladeniData*) { s_previews = g_currentBarInsert->previewReferenceIds.size(); });
  s_previews = 0;
  Script(u"3,4\n");
  MakeDefBar_cmd();
  ASSERT_EQ(Mods().layings().size(), 1u);
  EXPECT_EQ(s_previews, 1u);
  EXPECT_TRUE(inCut().empty());  // OK without a laying: the previews go
}

namespace {

// The bar sheet's and the placement dialog's answers, the sheet choosing mark 1; the laying dialog's OK.
void AnswerWithMarkOne(std::vector<int32_t> sheet, std::vector<int32_t> placement,
                       void (*placed)(SectionPlacementParams*)) {
  Export<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(Mods().bar, "Dialogs_Reset")(
      sheet.data(), static_cast<int32_t>(sheet.size()), placement.data(), static_cast<int32_t>(placement.size()));
  Export<void (*)(void (*)(BarSheetCall*), void (*)(SectionPlacementParams*))>(Mods().bar, "Dialogs_Hooks")(
      [](BarSheetCall* record) {
        record->marks[0] = 1;
        record->markCount = 1;
      },
      placed);
  Mods().laying({1}, nullptr);
}

// A view away from the origin made current, and whether it still is.
void ShowFarView() {
  OdDbViewTableRecordPtr far = OdDbViewTableRecord::createObject();
  far->setCenterPoint(OdGePoint2d(2e6, 2e6));
  far->setHeight(20);
  far->setWidth(30);
  far->setViewDirection(OdGeVector3d::kZAxis);
  ASSERT_EQ(ovedSetCurrentView(far.get(), nullptr), eOk);
}
void ExpectFarView(const std::string& label) {
  const ovhost::ViewState shown = ovhost::currentViewState();
  EXPECT_TRUE(shown.center.isEqualTo(OdGePoint2d(2e6, 2e6)) && shown.height == 20.0)
      << label << ": the view went to " << shown.center.x << "," << shown.center.y << " height " << shown.height;
}

}  // namespace

// The bar command gives back the whole UCS and the view it started in: the bar dialog cancelled, and its
// marks laid with the laying dialog's OK. The picks are world points: the named UCS keeps the world's frame.
// The element has no cut views: the cut pick takes no view of its own.
TEST_F(Laying, TheBarCommandGivesBackTheWholeUcs) {
  const struct {
    const char* name;
    int32_t barAnswer;
  } roads[] = {{"bar dialog cancelled", 0}, {"marks laid", 4}};
  for (const auto& road : roads) {
    for (const ucsstates::Case& c : ucsstates::kCases) {
      const std::string label = std::string(road.name) + ", " + c.name;
      AnswerWithMarkOne({road.barAnswer}, {}, nullptr);
      const ucsstates::Found found = ucsstates::Enter(c.kind, OdGeMatrix3d::kIdentity);
      ShowFarView();
      Script(u"3,4\n");
      MakeDefBar_cmd();
      ucsstates::ExpectGivenBack(found, label.c_str());
      ExpectFarView(label);
    }
  }
}

namespace {

// Picks find only what the current document holds: the element made in a document of its own.
class LayingInADocument : public Laying {
protected:
  ScratchDocument document;
};

}  // namespace

// The laying cut shown in a cut view of the element with its 2D image: the cut is picked there, and the
// laying asks for a bar in a view of the laying's plane. Esc at that pick gives the whole UCS back (the
// placement worked in the image's UCS). A front UCS is no plan view: no pick is asked, the marks are laid.
TEST_F(LayingInADocument, EscAtTheBarPickGivesBackTheWholeUcs) {
  ASSERT_EQ(hostDatabase(), document.get());
  UseCutViews();
  // A cut view of the laying cut, and one of the first cut (across the laying's plane), with their images.
  auto showInACutView = [&](int cut, OdDbObjectId imageId) {
    YlRcCutViewPtr view(new YlRcCutView(element->id, element->cuts[cut]), kOdRxObjAttach);
    const OdDbObjectId viewId = appendToModel(hostDatabase(), view.get());
    if (imageId.isNull())
      imageId = appendToModel(hostDatabase(), YlRcFormworkCut2dPtr(new YlRcFormworkCut2d(element->cuts[cut], 1.0),
                                                                    kOdRxObjAttach).get());
    PvReoDbObjectPointer<YlRcFormworkCut2d>(imageId, OdDb::kForWrite).object()->setCutViewId(viewId);
    CutAlongItsCut(viewId, element->cuts[cut], imageId);
    PvReoDbObjectPointer<YlRcFormwork>(element->id, OdDb::kForWrite).object()->appendCutView(viewId);
    return imageId;
  };
  const OdDbObjectId imageId = showInACutView(2, OdDbObjectId());
  showInACutView(0, element->cut2d);
  const std::u16string pickImage = u"#" + std::u16string(imageId.getHandle().ascii().c_str()) + u"\n";
  // After the cut pick: the bar sheet's previews put down at 3,4, or a group placed by the cut insertion.
  const struct {
    const char* name;
    bool barSheet;
    std::u16string afterCut;
    bool barPickAsked;
  } roads[] = {{"the bar sheet's previews, Esc at the bar pick", true, u"3,4\n^C\n", true},
               {"a group placed in the cut, Esc at the bar pick", false, kPlaceGroup + u"^C\n", true},
               {"Esc at the group's drag", false, u"^C\n", false}};
  OdString barPick;
  GetTextById(barPick, 5408);
  for (const auto& road : roads) {
    for (const ucsstates::Case& c : ucsstates::kCases) {
      const std::string label = std::string(road.name) + ", " + c.name;
      if (road.barSheet)
        AnswerWithMarkOne({4}, {}, PlaceMarkOne);
      else
        AnswerWithMarkOne({}, {2}, PlaceMarkOne);
      const ucsstates::Found found = ucsstates::Enter(c.kind, OdGeMatrix3d::kIdentity);
      ShowFarView();
      // A front UCS is no plan view: neither the cut nor a bar is picked.
      const bool plan = c.kind != ucsstates::Kind::front;
      Script((plan ? pickImage : u"") + road.afterCut);
      if (road.barSheet)
        MakeDefBar_cmd();
      else
        InsertToCut_cmd();
      const std::u16string out = Output();
      const size_t first = out.find(barPick.c_str());
      if (plan) {
        ASSERT_NE(first, std::u16string::npos) << label;
        EXPECT_EQ(out.find(barPick.c_str(), first + 1) != std::u16string::npos, road.barPickAsked)
            << label << ": " << win::utf16ToUtf8(out);
        EXPECT_TRUE(Mods().layings().empty()) << label;
      }
      ucsstates::ExpectGivenBack(found, label.c_str());
      ExpectFarView(label);
    }
  }
}

TEST_F(Laying, TheRoadOfBothCommandsSavedAndReadBackStrictly) {
  // The bar dialog hands its mark to the placement (answer 3); two copies are laid one by one. Then the
  // cut insertion lays the mark once more.
  Export<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(Mods().bar, "Dialogs_Reset")(
      std::vector<int32_t>{3}.data(), 1, std::vector<int32_t>{2}.data(), 1);
  Export<void (*)(void (*)(BarSheetCall*), void (*)(SectionPlacementParams*))>(Mods().bar, "Dialogs_Hooks")(
      [](BarSheetCall* record) {
        record->marks[0] = 1;
        record->markCount = 1;
      },
      PlaceMarkOne);
  Mods().laying({14}, LayOneByOne);
  Script(kPlaceGroup + u"0,0\n\n20,0\n30,0\n\n");
  MakeDefBar_cmd();
  ASSERT_EQ(inCut().size(), 2u);
  Mods().placement({2}, PlaceMarkOne);
  Mods().laying({14}, LayOneByOne);
  Script(kPlaceGroup + u"0,0\n\n40,0\n\n");
  InsertToCut_cmd();
  ASSERT_EQ(inCut().size(), 3u);

  const std::string path = ::testing::TempDir() + "placing_road.dwg";
  // The drawing goes when the test ends, however it ends.
  const struct Removed {
    std::string path;
    ~Removed() { std::remove(path.c_str()); }
  } removed{path};
  odDbWriteFile(hostDatabase(), OdString(win::utf8ToUtf16(path).c_str()));
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr read = odDbReadFile(OdString(win::utf8ToUtf16(path).c_str()), strict);
  ASSERT_FALSE(read.isNull());
  EXPECT_TRUE(warnings.empty());
  OdDbObjectId cut = read->getOdDbObjectId(element->cuts[2].getHandle());
  YlRcFormworkCutPtr formworkCut = YlRcFormworkCut::cast(cut.openObject());
  ASSERT_FALSE(formworkCut.isNull());
  OdArray<OdDbObjectId> references;
  formworkCut->getReferenceIdArray(references);
  int live = 0;
  for (const OdDbObjectId& id : references) {
    YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
    if (reference.isNull()) continue;
    ++live;
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(reference->getBarDefinitionId().openObject());
    ASSERT_FALSE(definition.isNull());
    EXPECT_EQ(definition->getNrItemInt(), 1);
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(reference->layerId().openObject());
    ASSERT_FALSE(layer.isNull());
    EXPECT_NE(std::u16string(layer->getName().c_str()).find(u"B1"), std::u16string::npos);
  }
  EXPECT_EQ(live, 3);
  OdDbLayerTablePtr layers = read->getLayerTableId().safeOpenObject();
  EXPECT_TRUE(layers->getAt(u"YlRcTemplate1").isNull());
}

TEST_F(Laying, TheLayingsLayerGoesToTheLaidBars) {
  Mods().placement({2}, PlaceMarkOne);
  Mods().laying({14}, [](CKladeniData* record) {
    record->layingKind = 0;
    const char16_t name[] = u"L2";
    std::copy(std::begin(name), std::end(name), record->layerName);
  });
  Script(kPlaceGroup + u"0,0\n\n20,0\n\n");
  InsertToCut_cmd();
  const std::vector<OdDbObjectId> laid = inCut();
  ASSERT_EQ(laid.size(), 1u);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(LayerOf(laid[0]).openObject());
  ASSERT_FALSE(layer.isNull());
  EXPECT_NE(std::u16string(layer->getName().c_str()).find(u"L2"), std::u16string::npos);
  EXPECT_FALSE(layer->isLocked());
}

TEST_F(Laying, SwitchingTheSideTwiceGivesTheFirstSideBack) {
  std::vector<OdGePoint3d> at;
  for (const char16_t* flips : {u"", u"Flip\n", u"Flip\nFlip\n"}) {
    for (const OdDbObjectId& id : inCut()) EraseObjectById(id, true);
    Mods().placement({2}, PlaceMarkOne);
    Mods().laying({14}, [](CKladeniData* record) {
      record->layingKind = 0;
      record->firstDistance = 10.0;
    });
    Script(kPlaceGroup + u"0,0\n\n" + flips + u"20,0\n\n");
    InsertToCut_cmd();
    const std::vector<OdDbObjectId> laid = inCut();
    ASSERT_EQ(laid.size(), 1u);
    at.push_back(InsPoint(laid[0]));
  }
  EXPECT_FALSE(at[1].isEqualTo(at[0]));
  EXPECT_TRUE(at[2].isEqualTo(at[0]));
}

TEST_F(Laying, SpatialMarksAreNotOfferedTheCoverFitting) {
  Store(Bar({{0, 0, 0}, {5, 0, 0}}, u"2", 0.012, 45));
  YlRcBarItems().appendItem(2);
  Mods().placement({2}, [](SectionPlacementParams* record) {
    PlaceMarkOne(record);
    record->marks[0] = 2;
  });
  Mods().laying({1}, nullptr);
  // "Cover" is no keyword here: asked again, Enter accepts.
  Script(u"drag 5,5\n10,10\n\nCover\n\n");
  InsertToCut_cmd();
  ASSERT_EQ(Mods().layings().size(), 1u);
  EXPECT_EQ(Mods().layings()[0].spatialShape, 1);
  const std::u16string out = Output();
  EXPECT_NE(out.find(u"[Move/Next]"), std::u16string::npos) << win::utf16ToUtf8(out);
  EXPECT_EQ(out.find(u"Move/Cover"), std::u16string::npos);
}
