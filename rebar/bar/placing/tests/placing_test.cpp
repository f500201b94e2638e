// The cut insertion against stand-ins of its dialog library, the element visibility dialog and the layer
// manager, loaded by path before the command looks them up by name.
#include <string>
#include <vector>

#include "BarSheetRecords.h"
#include "CallFunctions.h"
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
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "formwork_element.h"
#include "input_env.h"
#include "LayerStandardCopy.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The handle is not freed anywhere here, so a module stays loaded for the rest of the process. A
// failed load gives null, which the suite set-up checks.
HMODULE LoadByPath(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

// The stand-in dialogs: queued answers and the records they received.
struct Dialogs {
  // Loads the module when the object is constructed, so creating the struct is all the set-up the
  // other methods need.
  HMODULE module = LoadByPath(std::string(BAR_PLACING_MODS) + "/bar/PvReoBar.dll");
  // Hands over two queues as pointer and length: the answers of the bar dialog, then those of the
  // placement dialog. The arrays belong to the by-value parameters and end with this call.
  void reset(std::vector<int32_t> start, std::vector<int32_t> place = {}) const {
    GetProcAs<void (*)(const int32_t*, int32_t, const int32_t*, int32_t)>(module, "Dialogs_Reset")(
        start.data(), static_cast<int32_t>(start.size()), place.data(), static_cast<int32_t>(place.size()));
  }
  // Both hooks go over in one call, so leaving out the second passes null for it. They are plain
  // function pointers: a lambda given here must not capture anything.
  void hooks(void (*start)(BarSheetCall*), void (*place)(SectionPlacementParams*) = nullptr) const {
    GetProcAs<void (*)(void (*)(BarSheetCall*), void (*)(SectionPlacementParams*))>(module, "Dialogs_Hooks")(start,
                                                                                                           place);
  }
  const std::vector<BarSheetCall>& started() const {
    return *GetProcAs<const std::vector<BarSheetCall>* (*)()>(module, "Dialogs_StartLog")();
  }
  const std::vector<SectionPlacementParams>& placed() const {
    return *GetProcAs<const std::vector<SectionPlacementParams>* (*)()>(module, "Dialogs_PlaceLog")();
  }
};

// The local static is built on the first call, so the module is loaded once and every test talks
// to the same instance.
const Dialogs& TheDialogs() {
  static const Dialogs dialogs;
  return dialogs;
}

// Keeps the order of the boxes but only their type, so the tests compare how many boxes came and
// of what type, not their texts.
std::vector<UINT> BoxTypes() {
  std::vector<UINT> out;
  for (const win::MsgBoxRecord& box : win::msgBoxLog()) out.push_back(box.type);
  return out;
}

class Placing : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_NE(TheDialogs().module, nullptr);
    ASSERT_NE(StartLayerManager(), nullptr);
    ASSERT_NE(LoadByPath(std::string(ORVA_BIN_DIR) + "/PvReoSetView.dll"), nullptr);
  }
  // The module and the box log outlive a single test, so both are emptied here. The log is cleared
  // after the element is made, which leaves only the boxes of the test itself.
  void SetUp() override {
    UseTexts();
    element.reset(new FormworkElement(drawing.get()));
    SetActualFormwork(element->id);
    win::msgBoxClear();
    TheDialogs().reset({});
  }
  // Runs before the members are destroyed, so the current element is unset while its drawing still
  // exists.
  void TearDown() override {
    SetActualFormwork(nullptr);
    win::msgBoxClear();
  }
  OdDbDatabase* db() const { return drawing.get(); }

  // Declared before the element so that it is destroyed after it; the element is built inside this
  // drawing.
  ScratchDrawing drawing;
  std::unique_ptr<FormworkElement> element;
};

// Plays a user who accepts the proposal: the mark offered in the first slot is added to the
// drawing's marks and reported as the one defined.
void DefineProposedMark(BarSheetCall* record) {
  YlRcBarItems().appendItem(record->marks[0]);
  record->markCount = 1;
}

}  // namespace

// The order of adding must not matter: with 7 and then 2 the proposal is 8, not 3. An empty
// drawing starts at 1.
TEST_F(Placing, BarDialogProposesTheMarkAfterTheHighest) {
  struct Case {
    std::vector<int32_t> marks;
    int32_t proposed;
  } cases[] = {{{}, 1}, {{3, 7}, 8}, {{7, 2}, 8}};
  for (const Case& c : cases) {
    // A drawing of its own for each case, since the marks added by one case would raise the
    // proposal of the next.
    ScratchDrawing fresh;
    FormworkElement f(fresh.get());
    SetActualFormwork(f.id);
    for (int32_t mark : c.marks) YlRcBarItems().appendItem(mark);
    TheDialogs().reset({0});
    MakeDefBar_cmd();
    ASSERT_EQ(TheDialogs().started().size(), 1u);
    const BarSheetCall& call = TheDialogs().started()[0];
    EXPECT_EQ(call.marks[0], c.proposed);
    // The proposal already stands in the first slot, yet the count stays 0: a proposed mark is not
    // a defined one.
    EXPECT_EQ(call.markCount, 0);
    EXPECT_EQ(call.scale, 1.0);
    EXPECT_TRUE(call.cutViewId.isNull());
    EXPECT_TRUE(TheDialogs().placed().empty());
  }
}

TEST_F(Placing, AnswerOneDefinesOneMarkAfterAnother) {
  // Answer 1 asks for another round and 0 ends the command, so four answers mean four dialogs.
  TheDialogs().reset({1, 1, 1, 0});
  TheDialogs().hooks(DefineProposedMark);
  MakeDefBar_cmd();
  std::vector<int32_t> proposed, counts;
  for (const BarSheetCall& call : TheDialogs().started()) {
    proposed.push_back(call.marks[0]);
    counts.push_back(call.markCount);
  }
  // Each exchange starts from a fresh record and from the marks the drawing holds by then.
  EXPECT_EQ(proposed, (std::vector<int32_t>{1, 2, 3, 4}));
  // The hook sets the count to 1 each time, but the log shows 0: it holds the records as the
  // dialog received them, before the hook changed them.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 0, 0}));
  int32_t last = 0;
  EXPECT_EQ(YlRcBarItems().getLastItem(last), 0);
  // The hook also runs in the round answered with 0, so the fourth proposal is in the drawing too.
  EXPECT_EQ(last, 4);
}

TEST_F(Placing, CancelledBarDialogRestoresViewAndUcs) {
  TZBarInsert insert;
  insert.savedView->setCenterPoint(OdGePoint2d(123, 45));
  insert.savedView->setViewDirection(OdGeVector3d::kZAxis);
  insert.savedView->setHeight(80);
  insert.savedView->setWidth(120);
  const int views = ovhost::currentViewState().count;
  OdGeMatrix3d found;
  // Moved and turned a quarter about Z, so that it differs from the identity in both origin and
  // axes.
  found.setCoordSystem(OdGePoint3d(5, 6, 0), OdGeVector3d::kYAxis, -OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  ovedSetCurrentUCS(found);
  // Saves whichever UCS is current, so the wanted one is set first. The switch to identity
  // afterwards makes a missing restore visible.
  insert.savedUcs = ovedSaveUCS();
  ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
  TheDialogs().reset({0});
  insert.runStartBar(OdDbObjectId(), OdDbObjectId());
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  EXPECT_TRUE(ucs.isEqualTo(found));
  const ovhost::ViewState view = ovhost::currentViewState();
  // Exactly one view change: a second one would fail even if it ended at the right place.
  EXPECT_EQ(view.count, views + 1);
  EXPECT_TRUE(view.center.isEqualTo(OdGePoint2d(123, 45)));
  EXPECT_EQ(view.height, 80);
}

// The count coming back from the bar dialog is limited to 0 to 5, the slots of the record: 9
// becomes 5 and -3 becomes 0.
TEST_F(Placing, MarksGoOnToThePlacementDialogWithACountItCanHold) {
  struct Case {
    int32_t count;
    int32_t passed;
  } cases[] = {{2, 2}, {5, 5}, {9, 5}, {-3, 0}};
  // Static because the hook below cannot capture the loop's case.
  static int32_t s_count;
  for (const Case& c : cases) {
    s_count = c.count;
    TheDialogs().reset({3}, {0});
    TheDialogs().hooks([](BarSheetCall* record) {
      // Fills all five slots whatever the count, so the check of the rest proves something: with a
      // count of 2, marks 11 and 12 pass and 13 to 15 must arrive as 0.
      for (int i = 0; i < 5; ++i) record->marks[i] = 11 + i;
      record->markCount = s_count;
    });
    MakeDefBar_cmd();
    ASSERT_EQ(TheDialogs().placed().size(), 1u) << c.count;
    const SectionPlacementParams& p = TheDialogs().placed()[0];
    EXPECT_EQ(p.markCount, c.passed);
    for (int i = 0; i < c.passed; ++i) EXPECT_EQ(p.marks[i], 11 + i);
    for (int i = c.passed; i < 5; ++i) EXPECT_EQ(p.marks[i], 0);
    EXPECT_EQ(p.pointGroups, 2);
    EXPECT_EQ(p.planarOnly, 0);
    EXPECT_EQ(p.barsPlaced, 0);
    EXPECT_EQ(p.angle, 0.0);
    EXPECT_TRUE(p.sectionId.isNull());
  }
}

TEST_F(Placing, MessagesOfTheCommands) {
  // No marks: the placement dialog is not opened, the user is told after the cut pick.
  InsertToCut_cmd();
  EXPECT_TRUE(TheDialogs().placed().empty());
  EXPECT_EQ(BoxTypes(), (std::vector<UINT>{16}));

  win::msgBoxClear();
  YlRcBarItems().appendItem(4);
  TheDialogs().reset({}, {0});
  InsertToCut_cmd();
  ASSERT_EQ(TheDialogs().placed().size(), 1u);
  // Started directly, the placement dialog gets no marks preselected, although the drawing holds
  // mark 4.
  EXPECT_EQ(TheDialogs().placed()[0].markCount, 0);
  EXPECT_TRUE(win::msgBoxLog().empty());

  // No current element: neither dialog.
  element->erase();
  TheDialogs().reset({0}, {0});
  MakeDefBar_cmd();
  InsertToCut_cmd();
  EXPECT_TRUE(TheDialogs().started().empty());
  EXPECT_TRUE(TheDialogs().placed().empty());
  // One box from each of the two commands; the log was empty before them.
  EXPECT_EQ(BoxTypes(), (std::vector<UINT>{16, 16}));
}

TEST_F(Placing, PlacementAnswerOneHandsOverToTheBarDialog) {
  YlRcBarItems().appendItem(4);
  TheDialogs().reset({0}, {1});
  InsertToCut_cmd();
  EXPECT_EQ(TheDialogs().placed().size(), 1u);
  ASSERT_EQ(TheDialogs().started().size(), 1u);
  EXPECT_EQ(TheDialogs().started()[0].marks[0], 5);
}

namespace {
// The defaults are the opposite of what the test expects, so a hook that never ran fails all three
// checks.
struct DuringCommand {
  bool running = false, templateLayer = false, layerLocked = true;
} g_during;

// Looks from inside the dialog, because the running insert, the temporary layer and the lifted
// lock exist only while the command runs.
void LookAtTheCommand(BarSheetCall*) {
  OdDbDatabase* db = hostDatabase();
  g_during.running = g_currentBarInsert != nullptr;
  OdDbLayerTablePtr layers = db->getLayerTableId().safeOpenObject();
  g_during.templateLayer = !layers->getAt(u"YlRcTemplate1").isNull();
  g_during.layerLocked = OdDbLayerTableRecordPtr(db->getCLAYER().safeOpenObject())->isLocked();
}

bool CurrentLayerLocked() {
  return OdDbLayerTableRecordPtr(hostDatabase()->getCLAYER().safeOpenObject())->isLocked();
}

void LockCurrentLayer(bool locked) {
  OdDbLayerTableRecordPtr(hostDatabase()->getCLAYER().safeOpenObject(OdDb::kForWrite))->setIsLocked(locked);
}
}  // namespace

TEST_F(Placing, CommandKeepsTheLayerLockAndItsTemporaryLayer) {
  // Both starting states are needed: a command that simply locked or unlocked the layer at its end
  // would pass one of them.
  for (bool locked : {true, false}) {
    LockCurrentLayer(locked);
    g_during = DuringCommand();
    TheDialogs().reset({0});
    TheDialogs().hooks(LookAtTheCommand);
    MakeDefBar_cmd();
    EXPECT_TRUE(g_during.running);
    EXPECT_TRUE(g_during.templateLayer);
    EXPECT_FALSE(g_during.layerLocked);
    EXPECT_EQ(g_currentBarInsert, nullptr);
    EXPECT_EQ(CurrentLayerLocked(), locked);
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject();
    const OdDbObjectId temporary = layers->getAt(u"YlRcTemplate1");
    EXPECT_TRUE(temporary.isNull() || temporary.isErased());
  }
  LockCurrentLayer(false);
}

TEST_F(Placing, PlacingAnswerTakesTheCutAndTheLayerOfTheBars) {
  YlRcBarItems().appendItem(4);
  OdDbObjectId layer;
  {
    // The block closes the table and the new record, both open for write, before the insertion
    // opens them itself.
    OdDbLayerTablePtr layers = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(u"BAR_B1");
    record->setIsLocked(true);
    layer = layers->add(record.get());
  }
  TZBarInsert insert;
  TheDialogs().reset({}, {2});
  TheDialogs().hooks(nullptr, [](SectionPlacementParams* record) {
    const char16_t name[] = u"B1";
    // The end of the array lies after its terminating zero, so the copied name is terminated as
    // well.
    std::copy(std::begin(name), std::end(name), record->layerName);
    record->marks[0] = 4;
    record->markCount = 1;
  });
  insert.runUmistVPrurezu(OdDbObjectId(), element->cut2d, false, nullptr);
  EXPECT_EQ(TheDialogs().placed().size(), 1u);
  EXPECT_EQ(insert.cutId, element->cuts[0]);
  EXPECT_EQ(insert.activeCutId, element->cuts[0]);
  EXPECT_EQ(insert.cut2dId, element->cut2d);
  // The dialog returned only "B1"; the insertion must find the existing layer "BAR_B1" from it,
  // and leave it locked.
  EXPECT_EQ(insert.layerId, layer);
  EXPECT_TRUE(OdDbLayerTableRecordPtr(layer.safeOpenObject())->isLocked());
}
