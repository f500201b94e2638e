// The model's record operations in a host started in the test's process: generated names, layouts up to
// the limit, making the selection current (standard coordinate systems and child dimension styles
// included), locking layers in bulk, and paste and drop between two drawings, where a cut keeps in the
// source what the source still uses. The dimension-style context's name rules come first.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLayerState.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbTextStyleTableRecord.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbViewport.h"
#include "DimStyleListContext.h"
#include "HostScript.h"
#include "hand_over_recorder.h"
#include "ExplorerCategoryTable.h"
#include "OrvaExplorerModel.h"
#include "OrvaInterfaces.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "OvLangResources.h"
#include "sds.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The detail view as the operations see it: a selection set by the test, the calls it received.
class Editor final : public IOrvaExplorerTableRecordEditor {
public:
  // Stands in for the rows marked in the view. The getters ignore the category they are asked
  // about, so a test has to set the model's category and this array to match each other.
  OdDbObjectIdArray selected;
  // Counts only in tests that leave the selection empty: it is then the row of a standard
  // coordinate system or preset view. The initial -1 means no row.
  int selectedIndex = -1;
  OdDbObjectId current;
  // Only loadLinetype, selectNone and refreshCurrentMark are logged here; the other overrides
  // either answer from the fields above or do nothing.
  std::vector<std::string> calls;
  // Ids handed to showNewRecord, in the order of the calls, so a test can check both which records
  // were announced and their sequence.
  std::vector<OdDbObjectId> shown;

  void showNewRecord(const OdDbObjectId& id) override { shown.push_back(id); }
  void loadLinetype(OdDbObjectId&) override { calls.push_back("loadLinetype"); }
  // With several records selected the first one is given; with none the id is set to null, so the
  // caller never keeps a stale value.
  void getSelectedId(OdDbObjectId& id, int) override { id = selected.isEmpty() ? OdDbObjectId() : selected[0]; }
  void getCurrentRecordId(OdDbObjectId& id, int, OdDbDatabase*) override { id = current; }
  void getSelectedIds(int, OdDbObjectIdArray& ids) override { ids = selected; }
  int getSelectedIndex(int) override { return selectedIndex; }
  void startRename(int) override {}
  void deleteSelected(int) override {}
  void selectAll(int) override {}
  void selectNone(int) override { calls.push_back("selectNone"); }
  void refreshCurrentMark() override { calls.push_back("refreshCurrentMark"); }
  void editDescription(int) override {}
  void selectAllExcept(int, const OdDbObjectId&) override {}
  void invertSelection(int) override {}
};

// Puts a record straight into a symbol table, bypassing the model, so that a test can prepare
// names the model must avoid or records it will act on. The name is set before the add because a
// symbol table files its records by name. The returned id belongs to the drawing that owns the
// table.
OdDbObjectId addNamed(OdDbObjectId tableId, OdDbSymbolTableRecordPtr record, const char16_t* name) {
  OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
  record->setName(name);
  return table->add(record);
}

OdDbObjectId layerIn(OdDbDatabase* db, const char16_t* name) {
  return addNamed(db->getLayerTableId(), OdDbLayerTableRecord::createObject(), name);
}

OdString nameOf(const OdDbObjectId& id) {
  return OdDbSymbolTableRecordPtr(id.safeOpenObject())->getName();
}

// Gives each test a running host with two drawings and a model wired to the fake editor. The
// category numbers the tests pass are 0 layers, 1 linetypes, 2 text styles, 3 coordinate systems,
// 4 views, 5 layouts, 6 blocks, 7 dimension styles and 8 underlay definitions; 9 is a second
// category that also works on layers.
class RecordOps : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::Options options;
    options.nologo = true;
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    // The explorer's texts: the base names and the layouts' messages.
    ASSERT_NE(OvLoadAppLangResourceDLL(GetModuleHandleW(nullptr), u"OrvaExplorerRes.dll", nullptr, nullptr), nullptr);
    // The order decides which drawing is which: the first document's database is taken before the
    // new document is made, because curDoc() follows the active document. From here on b is the
    // current drawing and a is the other one, and many tests depend on that.
    a = curDoc()->database();
    ASSERT_EQ(ovDocManagerPtr()->appContextNewDocument(nullptr), eOk);
    b = curDoc()->database();
    ASSERT_NE(a, b);
    // The model gets no record editor from its constructor; the next line supplies the fake. Tests
    // that need the model without an editor pass null to the same setter later.
    model = std::make_unique<COrvaExplorerModel>(nullptr, getSysvarManagerInterface(nullptr), nullptr);
    model->setRecordEditor(&editor);
    // Both logs are emptied last, so whatever the start-up put there does not count and the tests
    // can compare absolute numbers of messages and commands.
    win::msgBoxClear();
    ovhost::clearHostCommandLog();
  }
  void TearDown() override {
    // The model goes first, while the host it was built on still runs. The check that follows is
    // needed because GoogleTest calls TearDown even when SetUp stopped at a failed assertion, and
    // then the host may not be running.
    model.reset();
    if (ovhost::isRunning()) ovhost::stop();
  }

  // Borrowed pointers: the documents own the databases, so neither may be used once the host has
  // stopped.
  OdDbDatabase* a = nullptr;
  OdDbDatabase* b = nullptr;
  // Declared before the model, so it is destroyed after it; the model keeps using this object
  // through the interface pointer given in SetUp.
  Editor editor;
  std::unique_ptr<COrvaExplorerModel> model;
};

// One name to classify. With checkParent the style before the separator must exist in the drawing
// as well: "Gone$3" is a child name without the check and none with it. The suffix rule holds
// either way, so "Main$x" is refused even unchecked.
struct ChildNameCase {
  const char16_t* name;
  bool checkParent, child;
};

// Starts the host itself rather than using the fixture, as one drawing is enough here. "Main" gets
// two children, while "Other$2" is a child whose parent is missing.
TEST(DimStyleContext, ChildNamesKindsAndOverrides) {
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  OdDbDatabase* db = curDoc()->database();
  for (const char16_t* name : {u"Main", u"Main$0", u"Main$7", u"Other$2"})
    addNamed(db->getDimStyleTableId(), OdDbDimStyleTableRecord::createObject(), name);
  {
    // The context lives in an inner block so that it is gone before the host, and with it the
    // drawing it was initialised from, is stopped.
    DimStyleListContext context;
    InitDimStyleListContext(context, OdDbDatabasePtr(db));
    EXPECT_EQ(context.overridesText(), OvString(u"<Style Overrides>"));
    for (const ChildNameCase& c : {ChildNameCase{u"Main$0", true, true}, {u"Main$1", true, false},
                                   {u"Main$5", true, false}, {u"Main$", true, false}, {u"Main$x", false, false},
                                   {u"Gone$3", true, false}, {u"Gone$3", false, true}, {u"Main:tag", false, true},
                                   {u"Gone:tag", true, false}, {u"Main", true, false}}) {
      SCOPED_TRACE(win::utf16ToUtf8(c.name));
      EXPECT_EQ(IsDimStyleChildName(context, c.name, c.checkParent), c.child);
    }
    OdString parent = u"unchanged";
    OvString kindText;
    int32_t kind = -1;
    // A split that fails must leave the caller's output alone, which is why parent starts with a
    // recognisable text: "Gone$3" has a valid suffix but no parent style in the drawing.
    EXPECT_FALSE(context.splitChildName(u"Gone$3", parent, kindText, kind));
    EXPECT_EQ(parent, OdString(u"unchanged"));
    ASSERT_TRUE(context.splitChildName(u"Main$7", parent, kindText, kind));
    EXPECT_EQ(parent, OdString(u"Main"));
    EXPECT_EQ(kind, 7);
    EXPECT_EQ(kindText, OvString(u"Leader"));
    EXPECT_EQ(context.childKindText(u"Main$0"), OvString(u"Linear"));
    // 1 is not a kind of child, in line with "Main$1" being refused above; the answer is an empty
    // text and not an error.
    EXPECT_EQ(DimStyleChildKindName(1), OvString());

    uint32_t mask = 0;
    EXPECT_TRUE(context.childKindsOfId(context.findDimStyle(u"Main"), mask));
    // One bit for each child kind, at the position of its suffix number: "Main$0" gives 1 << 0 and
    // "Main$7" gives 1 << 7, together 0x81. "Other$2" has another parent and adds nothing.
    EXPECT_EQ(mask, 0x81u);
    EXPECT_FALSE(context.childKindsOf(u"", mask));
    EXPECT_FALSE(context.childKindsOfId(OdDbObjectId(), mask));
    // A null id is answered with false, but the id of some other kind of object, here a layer, is
    // an error and throws. hasOverrides is more lenient and answers false for the same layer id.
    EXPECT_THROW(context.childKindsOfId(db->getCLAYER(), mask), OdError);
    EXPECT_TRUE(context.findDimStyle(u"").isNull());

    // The drawing's variables equal the style it made current; a DIMSCALE of its own overrides it.
    const OdDbObjectId main = context.findDimStyle(u"Main");
    db->setDIMSTYLE(main);
    // Two separate steps: the first only names the current style, the second copies the style's
    // values into the drawing's own dimension variables. Without the copy, variables that differ
    // from the style would already count as overrides.
    db->setDimstyleData(main);
    EXPECT_FALSE(context.hasOverrides(OdDbObjectId()));
    db->setDIMSCALE(db->getDIMSCALE() * 2.0);
    EXPECT_TRUE(context.hasOverrides(OdDbObjectId()));
    // Asking with a null id and asking with the current style's id give the same answer, so both
    // are checked once the scale has been changed.
    EXPECT_TRUE(context.hasOverrides(main));
    EXPECT_FALSE(context.hasOverrides(db->getCLAYER()));
  }
  ovhost::stop();
}

// With "NewLayer1" already in the table the numbering starts at 2, and the second call must see
// the record made by the first and go on to 3.
TEST_F(RecordOps, NewRecordsTakeTheFirstFreeNumbers) {
  layerIn(a, u"NewLayer1");
  model->setCategoryAndDatabase(0, a);
  const OdDbObjectId second = model->createRecord(0, a);
  const OdDbObjectId third = model->createRecord(0, a);
  ASSERT_FALSE(second.isNull());
  EXPECT_EQ(nameOf(second), OdString(u"NewLayer2"));
  EXPECT_EQ(nameOf(third), OdString(u"NewLayer3"));
  EXPECT_EQ(OdDbLayerTableRecordPtr(second.safeOpenObject())->linetypeObjectId(), a->getLinetypeContinuousId());
  EXPECT_EQ(editor.shown, (std::vector<OdDbObjectId>{second, third}));
  // Blocks and references are made by host commands, linetypes by the editor's loading dialog.
  EXPECT_TRUE(model->createRecord(6, a).isNull());
  EXPECT_TRUE(model->createRecord(1, a).isNull());
  // One entry for the two refused calls: the linetype category asks the editor to load, while the
  // block category neither calls the editor nor makes a record.
  EXPECT_EQ(editor.calls, std::vector<std::string>{"loadLinetype"});
}

TEST_F(RecordOps, NewRecordsAreFilledByKind) {
  model->setCategoryAndDatabase(2, a);
  const OdDbObjectId style = model->createRecord(2, a);
  OdDbTextStyleTableRecordPtr text = style.safeOpenObject();
  EXPECT_EQ(text->getName(), OdString(u"NewStyle1"));
  EXPECT_EQ(text->fileName(), OdString(u"OV-txt.shx"));
  EXPECT_EQ(text->textSize(), 0.0);

  // Sets the coordinate system of the current drawing, b. The record added below has to take over
  // its origin and axes, so the values are chosen to differ from the world's in each of them.
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(OdGePoint3d(5, 6, 7), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0), OdGeVector3d(0, 0, 1));
  ASSERT_TRUE(ovedSetCurrentUCS(ucs));
  model->setCategoryAndDatabase(3, b);
  // addRecordToTable makes the record directly from the current coordinate system, with no command
  // asked. It also uses up "NewUCS1", so the one made by the command further down is "NewUCS2".
  OdDbUCSTableRecordPtr record = model->addRecordToTable(3).safeOpenObject();
  EXPECT_EQ(record->origin(), OdGePoint3d(5, 6, 7));
  EXPECT_EQ(record->xAxis(), OdGeVector3d(0, 1, 0));
  EXPECT_EQ(record->yAxis(), OdGeVector3d(-1, 0, 0));

  // A new dimension style starts with the drawing's current variables; 3.5 makes the copied value
  // easy to tell from a default.
  b->setDIMSCALE(3.5);
  model->setCategoryAndDatabase(7, b);
  OdDbDimStyleTableRecordPtr dim = model->createRecord(7, b).safeOpenObject();
  EXPECT_EQ(dim->dimscale(), 3.5);

  // A coordinate system comes from the host's UCS command; a cancelled one makes none.
  ovhost::scriptAppend(u"World\n");
  OdDbUCSTableRecordPtr world = model->createRecord(3, b).safeOpenObject();
  EXPECT_EQ(world->getName(), OdString(u"NewUCS2"));
  EXPECT_EQ(world->xAxis(), OdGeVector3d(1, 0, 0));
  EXPECT_EQ(world->origin(), OdGePoint3d(0, 0, 0));
  ovhost::scriptAppend(u"*Cancel*\n");
  EXPECT_TRUE(model->createRecord(3, b).isNull());
  // A cancelled command must also hand control back: a model left busy would be a failure even
  // though no record was made.
  EXPECT_TRUE(model->isIdle());
  // Origin and 3point take their points in the UCS the previous row left; Enter keeps the default.
  const struct {
    // Answers to the UCS command, one per line, starting with its option. The rows form a chain
    // and cannot be reordered. After row two the origin is (5,5,0) and X points along world Y, so
    // the last row's point 2,0,0 lies two units along that X, at world (5,7,0), and its two empty
    // answers keep the axes.
    const char16_t* answers;
    bool made;
    // Expected values are in world coordinates although the answers are typed in the current UCS.
    // A refused row leaves the system as it was, so the row after it continues from the last one
    // that was made.
    OdGePoint3d origin;
    OdGeVector3d x, y;
  } ucsCases[] = {
      {u"Origin\n5,5,0\n", true, {5, 5, 0}, {1, 0, 0}, {0, 1, 0}},
      {u"3point\n0,0,0\n0,3,0\n-2,0,0\n", true, {5, 5, 0}, {0, 1, 0}, {-1, 0, 0}},
      {u"3point\n1,1,0\n2,1,0\n4,1,0\n", false, {}, {}, {}},  // the three points on one line
      {u"Origin\n\n", true, {5, 5, 0}, {0, 1, 0}, {-1, 0, 0}},
      {u"3point\n2,0,0\n\n\n", true, {5, 7, 0}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : ucsCases) {
    SCOPED_TRACE(win::utf16ToUtf8(c.answers));
    ovhost::scriptAppend(c.answers);
    const OdDbObjectId made = model->createRecord(3, b);
    // Drops answers the command did not read, which a refused row may leave; otherwise they would
    // be taken as the next row's input.
    ovhost::scriptClear();
    ASSERT_EQ(!made.isNull(), c.made);
    if (!c.made) continue;
    OdDbUCSTableRecordPtr system = made.safeOpenObject();
    // Compared within the geometry library's tolerance, since the axes and the origin are computed
    // from the points that were entered.
    EXPECT_TRUE(system->origin().isEqualTo(c.origin)) << system->origin().x << "," << system->origin().y;
    EXPECT_TRUE(system->xAxis().isEqualTo(c.x));
    EXPECT_TRUE(system->yAxis().isEqualTo(c.y));
  }

  // A view needs a window picked in the editor; without the editor nothing is made.
  model->setRecordEditor(nullptr);
  model->setCategoryAndDatabase(4, b);
  EXPECT_TRUE(model->createRecord(4, b).isNull());
  OdDbSymbolTablePtr views = b->getViewTableId().safeOpenObject();
  EXPECT_FALSE(views->has(u"NewView1"));
}

TEST_F(RecordOps, DimensionStylesWaitWhileTheirDialogIsShown) {
  // The result buffer is static because sds_setvar gets its address after the lambda has returned;
  // a local one would be gone by then.
  ASSERT_EQ(sds_setvar(u"DIMDIALOGDISPLAY", [] {
              static sds_resbuf rb{};
              rb.restype = RTSHORT;
              rb.resval.rint = 1;
              return &rb;
            }()),
            RTNORM);
  model->setCategoryAndDatabase(7, a);
  EXPECT_TRUE(model->createRecord(7, a).isNull());
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  // Added to the table by hand, because the model refuses to make dimension styles in this state.
  // Making it current is then refused too, with a second message, and DIMSTYLE keeps its value.
  const OdDbObjectId other = addNamed(a->getDimStyleTableId(), OdDbDimStyleTableRecord::createObject(), u"Other");
  editor.selected = {other};
  const OdDbObjectId before = a->getDIMSTYLE();
  model->setCurrent();
  EXPECT_EQ(a->getDIMSTYLE(), before);
  EXPECT_EQ(win::msgBoxLog().size(), 2u);
}

// The number tried first is the count of layouts before the new one is made: with three present
// the name is "Layout3". The loop before the first call only fills up to three, so the names it
// uses must not look like the generated ones.
TEST_F(RecordOps, LayoutsAreNumberedFromTheirCountUpToTheLimit) {
  OdDbLayoutManager* layouts = a->appServices()->layoutManager();
  layouts->ensureLayouts(a);
  while (layouts->countLayouts(a) < 3) layouts->createLayout(a, OdString(win::format(u"Sheet %d", layouts->countLayouts(a)).c_str()));
  model->setCategoryAndDatabase(0, a);
  model->createLayout();
  ASSERT_FALSE(layouts->findLayoutNamed(a, u"Layout3").isNull());
  // The test began in the layers category, so this shows that making a layout switches the model
  // to the layouts. The old selection is dropped before the new layout is shown.
  EXPECT_EQ(model->getCategory(), 5);
  EXPECT_EQ(editor.calls, std::vector<std::string>{"selectNone"});
  ASSERT_EQ(editor.shown.size(), 1u);
  EXPECT_EQ(editor.shown[0], layouts->findLayoutNamed(a, u"Layout3"));
  // A taken number moves on to the next: five layouts, "Layout5" taken.
  layouts->createLayout(a, u"Layout5");
  model->createLayout();
  EXPECT_FALSE(layouts->findLayoutNamed(a, u"Layout6").isNull());

  while (layouts->countLayouts(a) < 255) layouts->createLayout(a, OdString(win::format(u"Filler %d", layouts->countLayouts(a)).c_str()));
  win::msgBoxClear();
  model->createLayout();
  // At the limit nothing is added and the user gets exactly one message; the box log was cleared
  // just before so that earlier messages cannot be counted.
  EXPECT_EQ(layouts->countLayouts(a), 255);
  ASSERT_EQ(win::msgBoxLog().size(), 1u);
  EXPECT_EQ(win::msgBoxLog()[0].text, u"A drawing holds at most 255 layouts.");
}

TEST_F(RecordOps, TheSelectionBecomesCurrent) {
  const OdDbObjectId layer = layerIn(b, u"Walls");
  const OdDbObjectId linetype = addNamed(b->getLinetypeTableId(), OdDbLinetypeTableRecord::createObject(), u"Dots");
  const OdDbObjectId style = addNamed(b->getTextStyleTableId(), OdDbTextStyleTableRecord::createObject(), u"Notes");
  const OdDbObjectId parent = addNamed(b->getDimStyleTableId(), OdDbDimStyleTableRecord::createObject(), u"Main");
  const OdDbObjectId child = addNamed(b->getDimStyleTableId(), OdDbDimStyleTableRecord::createObject(), u"Main$2");
  // Each row makes one record current and reads the drawing variable that should name it, through
  // a pointer to the getter.
  struct Case {
    int category;
    OdDbObjectId record;
    OdDbObjectId (OdDbDatabase::*current)() const;
    // For the child style this is the DIMSTYLE found while the table is being built, before any
    // row has run: a child cannot become current by itself, so the value must stay. The parent's
    // row comes after it, because it does change the variable.
    OdDbObjectId expected;
  };
  for (const Case& c : {Case{0, layer, &OdDbDatabase::getCLAYER, layer}, {9, layer, &OdDbDatabase::getCLAYER, layer},
                        {1, linetype, &OdDbDatabase::getCELTYPE, linetype},
                        {2, style, &OdDbDatabase::getTEXTSTYLE, style},
                        {7, child, &OdDbDatabase::getDIMSTYLE, b->getDIMSTYLE()},
                        {7, parent, &OdDbDatabase::getDIMSTYLE, parent}}) {
    SCOPED_TRACE(c.category);
    model->setCategoryAndDatabase(c.category, b);
    editor.selected = {c.record};
    model->setCurrent();
    EXPECT_EQ((b->*c.current)(), c.expected);
  }
  // Nothing changed in the other drawing, which was not the records'.
  EXPECT_NE(a->getCLAYER(), layer);
}

// A named coordinate system made current in the shown drawing is that drawing's, whichever drawing is current.
TEST_F(RecordOps, ANamedUcsBecomesCurrentInTheShownDrawing) {
  // Stores a coordinate system with the world's axes, so that its origin alone tells it from the
  // world system.
  auto ucsIn = [](OdDbDatabase* db, const char16_t* name, const OdGePoint3d& origin) {
    OdDbUCSTableRecordPtr record = OdDbUCSTableRecord::createObject();
    record->setOrigin(origin);
    record->setXAxis(OdGeVector3d::kXAxis);
    record->setYAxis(OdGeVector3d::kYAxis);
    return addNamed(db->getUCSTableId(), record, name);
  };
  // The shown drawing is first the one that is not current and then the current one. In the second
  // pass the other drawing is a, which by then has "WallA" as its current system, so the last
  // check would notice if setting "WallB" in b disturbed it.
  for (OdDbDatabase* shown : {a, b}) {
    SCOPED_TRACE(shown == b ? "current drawing" : "other drawing");
    OdDbDatabase* other = shown == a ? b : a;
    // Each name exists in one drawing only, so a lookup by name in the wrong table could not
    // succeed by chance. The large origin is far from what any default would give.
    const OdDbObjectId wall = ucsIn(shown, shown == a ? u"WallA" : u"WallB", OdGePoint3d(3000000, -2000000, 0));
    const OdDbObjectId before = ovedCurrentNamedUCS(other);
    model->setCategoryAndDatabase(3, shown);
    editor.selected = {wall};
    model->setCurrent();
    EXPECT_EQ(ovedCurrentNamedUCS(shown), wall);
    OdGeMatrix3d ucs;
    ASSERT_TRUE(ovedGetUCSOf(shown, ucs));
    EXPECT_EQ(ucs.getCsOrigin(), OdGePoint3d(3000000, -2000000, 0));
    EXPECT_EQ(ovedCurrentNamedUCS(other), before);
  }
}

// A reference's layer never becomes current: the explorer says so and the current layer stays. A frozen
// or turned-off layer of the drawing's own is made current as any other.
TEST_F(RecordOps, AReferencesLayerDoesNotBecomeCurrent) {
  const OdDbObjectId start = layerIn(b, u"Start");
  const OdDbObjectId walls = layerIn(b, u"Walls");
  // The vertical bar in the name marks a record as dependent on an external reference, in the form
  // reference|record. The test needs no attached reference; the name is enough for the refusal.
  const OdDbObjectId dependent = layerIn(b, u"X|WALLS");
  const OdDbObjectId frozen = layerIn(b, u"Frozen");
  const OdDbObjectId off = layerIn(b, u"Off");
  OdDbLayerTableRecordPtr(frozen.safeOpenObject(OdDb::kForWrite))->setIsFrozen(true);
  OdDbLayerTableRecordPtr(off.safeOpenObject(OdDb::kForWrite))->setIsOff(true);
  struct Case {
    int category;
    OdDbObjectId layer;
    bool refused;
  };
  for (const Case& c : {Case{0, walls, false}, {9, walls, false}, {0, dependent, true}, {9, dependent, true},
                        {0, frozen, false}, {0, off, false}}) {
    SCOPED_TRACE(win::utf16ToUtf8(nameOf(c.layer).c_str()) + " in category " + std::to_string(c.category));
    // Every row starts from "Start". Without this reset a refused row could not be told from one
    // that left the previous row's layer in place.
    b->setCLAYER(start);
    win::msgBoxClear();
    model->setCategoryAndDatabase(c.category, b);
    editor.selected = {c.layer};
    model->setCurrent();
    EXPECT_EQ(b->getCLAYER(), c.refused ? start : c.layer);
    ASSERT_EQ(win::msgBoxLog().size(), c.refused ? 1u : 0u);
    if (c.refused) EXPECT_EQ(win::msgBoxLog()[0].text, u"A layer of an external reference cannot be made current.");
  }
  // A reference's linetype and text style likewise.
  struct Other {
    int category;
    OdDbObjectId (OdDbDatabase::*table)() const;
    OdDbObjectId (OdDbDatabase::*current)() const;
    // The whole message, which differs with the kind of record; the linetype and text style rows
    // share all other steps.
    const char16_t* told;
  };
  for (const Other& o : {Other{1, &OdDbDatabase::getLinetypeTableId, &OdDbDatabase::getCELTYPE,
                               u"A linetype of an external reference cannot be made current."},
                         Other{2, &OdDbDatabase::getTextStyleTableId, &OdDbDatabase::getTEXTSTYLE,
                               u"A text style of an external reference cannot be made current."}}) {
    SCOPED_TRACE(o.category);
    // Both branches are converted to the base record pointer because the conditional operator
    // needs one common type.
    OdDbSymbolTableRecordPtr record = o.category == 1 ? OdDbSymbolTableRecordPtr(OdDbLinetypeTableRecord::createObject())
                                                      : OdDbSymbolTableRecordPtr(OdDbTextStyleTableRecord::createObject());
    const OdDbObjectId id = addNamed((b->*o.table)(), record, u"X|OTHER");
    const OdDbObjectId before = (b->*o.current)();
    win::msgBoxClear();
    model->setCategoryAndDatabase(o.category, b);
    editor.selected = {id};
    model->setCurrent();
    EXPECT_EQ((b->*o.current)(), before);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, o.told);
  }
}

// A selected record wins; with the selection empty the model uses the selected index as a row
// among the standard systems. All the steps work on b, the current drawing, whose system
// ovedGetCurrentUCS reads.
TEST_F(RecordOps, StandardAndNamedCoordinateSystemsBecomeCurrent) {
  OdDbUCSTableRecordPtr named = OdDbUCSTableRecord::createObject();
  named->setOrigin(OdGePoint3d(1, 2, 3));
  named->setXAxis(OdGeVector3d(0, 1, 0));
  named->setYAxis(OdGeVector3d(0, 0, 1));
  const OdDbObjectId id = addNamed(b->getUCSTableId(), named, u"Side");
  model->setCategoryAndDatabase(3, b);
  editor.selected = {id};
  model->setCurrent();
  OdGeMatrix3d ucs;
  ovedGetCurrentUCS(ucs);
  EXPECT_EQ(ucs.getCsOrigin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(ucs.getCsXAxis(), OdGeVector3d(0, 1, 0));

  // *WORLD* is row 0 even though a named system exists; *FRONT* turns the Y axis up.
  editor.selected.clear();
  editor.selectedIndex = 0;
  model->setCurrent();
  ovedGetCurrentUCS(ucs);
  EXPECT_TRUE(ucs.isEqualTo(OdGeMatrix3d::kIdentity));
  // Row 3 is *FRONT*. Its Y axis is world Z, which tells it from the world system set just before.
  editor.selectedIndex = 3;
  model->setCurrent();
  ovedGetCurrentUCS(ucs);
  EXPECT_EQ(ucs.getCsYAxis(), OdGeVector3d(0, 0, 1));
  // One refresh for each of the three setCurrent calls, standard systems included, so the view's
  // mark follows every change.
  EXPECT_EQ(std::count(editor.calls.begin(), editor.calls.end(), "refreshCurrentMark"), 3);

  OdStringArray names;
  // Counts the drawing's own records only, not the standard rows. The array is emptied on each
  // call, so asking with a null database leaves no names from the call before.
  EXPECT_EQ(ListUcsNames(names, b), 1);
  EXPECT_EQ(names[0], OdString(u"Side"));
  EXPECT_EQ(ListUcsNames(names, nullptr), 0);
  EXPECT_TRUE(names.isEmpty());
}

// The base is kept per drawing, and an empty name stands for the world. It starts empty in b, and
// setting it there leaves a without one.
TEST_F(RecordOps, TheBaseCoordinateSystemIsNamedExactly) {
  addNamed(b->getUCSTableId(), OdDbUCSTableRecord::createObject(), u"North");
  EXPECT_EQ(model->getUcsBaseName(b), OvString());
  model->setUcsBase(u"North", b);
  EXPECT_EQ(model->getUcsBaseName(b), OvString(u"North"));
  EXPECT_EQ(model->getUcsBaseName(a), OvString());
  // Another case, or no such record: the world.
  for (const char16_t* name : {u"north", u"South", u""}) {
    // Set back to "North" before each name. An empty result then shows that the unknown name
    // cleared the base, rather than that it had been empty all along.
    model->setUcsBase(u"North", b);
    model->setUcsBase(name, b);
    EXPECT_EQ(model->getUcsBaseName(b), OvString()) << win::utf16ToUtf8(name);
  }
  EXPECT_EQ(model->getUcsBaseName(nullptr), OvString());
  // Only has to return: with a null database there is nothing to set, just as reading one gives an
  // empty name.
  model->setUcsBase(u"North", nullptr);
}

TEST_F(RecordOps, LockAllButTheSelectedLayers) {
  const OdDbObjectId kept = layerIn(a, u"Kept");
  const OdDbObjectId other = layerIn(a, u"Other");
  // The selected layer starts locked, so the test also shows that the operation unlocks the
  // selection instead of merely skipping it. The current layer gets no exception and is locked
  // with the rest.
  OdDbLayerTableRecordPtr(kept.safeOpenObject(OdDb::kForWrite))->setIsLocked(true);
  model->setCategoryAndDatabase(0, a);
  editor.selected = {kept};
  model->lockAllButSelectedLayers();
  EXPECT_FALSE(OdDbLayerTableRecordPtr(kept.safeOpenObject())->isLocked());
  EXPECT_TRUE(OdDbLayerTableRecordPtr(other.safeOpenObject())->isLocked());
  EXPECT_TRUE(OdDbLayerTableRecordPtr(a->getCLAYER().safeOpenObject())->isLocked());
}

// Every viewport of every layout freezes and thaws the selection in its own list; a layer made frozen in
// all viewports is frozen in new ones too. Model space keeps its viewport table records as they were.
TEST_F(RecordOps, LayersFreezeAndThawInEveryViewportOfEveryLayout) {
  OdDbLayoutManager* layouts = a->appServices()->layoutManager();
  layouts->ensureLayouts(a);
  OdDbObjectId sheet;
  ASSERT_EQ(layouts->createLayout(a, u"Sheet", &sheet), eOk);
  std::vector<OdDbObjectId> viewports;
  // Two viewports in each of two layouts, four in all, so that an operation that stops at the
  // first layout or the first viewport is caught.
  for (const OdDbObjectId& layoutId : {layouts->findLayoutNamed(a, u"Layout1"), sheet}) {
    OdDbLayoutPtr layout = layoutId.safeOpenObject();
    OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 2; ++i) viewports.push_back(block->appendOdDbEntity(OdDbViewport::createObject()));
  }
  const OdDbObjectId walls = layerIn(a, u"Walls");
  const OdDbObjectId doors = layerIn(a, u"Doors");
  auto frozenIn = [](const OdDbObjectId& viewport) {
    OdDbObjectIdArray frozen;
    OdDbViewportPtr(viewport.safeOpenObject())->getFrozenLayerList(frozen);
    return frozen;
  };
  model->setCategoryAndDatabase(0, a);
  // With nothing selected the operation must leave the viewports' lists empty and not fall back on
  // some other layer.
  editor.selected.clear();
  model->freezeSelectedLayersInAllViewports();
  for (const OdDbObjectId& v : viewports) EXPECT_TRUE(frozenIn(v).isEmpty());
  editor.selected = {walls, doors};
  model->freezeSelectedLayersInAllViewports();
  // Run twice on purpose: a layer already in a viewport's list must not be added to it again, so
  // the list still holds exactly two ids.
  model->freezeSelectedLayersInAllViewports();
  for (const OdDbObjectId& v : viewports) EXPECT_EQ(frozenIn(v), (OdDbObjectIdArray{walls, doors}));
  editor.selected = {doors};
  model->thawSelectedLayersInAllViewports();
  for (const OdDbObjectId& v : viewports) EXPECT_EQ(frozenIn(v), OdDbObjectIdArray{walls});

  // Takes the first generated name, which makes the new layer "NewLayer2" and lets the test find
  // it by name, as the operation returns nothing.
  layerIn(a, u"NewLayer1");
  model->createLayerFrozenInAllViewports();
  const OdDbObjectId made = OdDbSymbolTablePtr(a->getLayerTableId().safeOpenObject())->getAt(u"NewLayer2");
  ASSERT_FALSE(made.isNull());
  EXPECT_TRUE(OdDbLayerTableRecordPtr(made.safeOpenObject())->VPDFLT());
  for (const OdDbObjectId& v : viewports) EXPECT_EQ(frozenIn(v), (OdDbObjectIdArray{walls, made}));
  // Freezing an existing layer in all viewports fills their lists only. The flag for future
  // viewports is set just on the layer created frozen.
  EXPECT_FALSE(OdDbLayerTableRecordPtr(walls.safeOpenObject())->VPDFLT());
}

TEST_F(RecordOps, CutLayersLeaveInTheSourceWhatItStillUses) {
  const OdDbObjectId used = layerIn(a, u"Used");
  const OdDbObjectId unused = layerIn(a, u"Unused");
  const OdDbObjectId current = layerIn(a, u"Current");
  a->setCLAYER(current);
  {
    // The layer is set after setDatabaseDefaults because that call puts the line on the current
    // layer. The block scope releases the space and the line before the first paste, leaving
    // "Used" held by an entity.
    OdDbBlockTableRecordPtr space = a->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(a);
    line->setLayer(used);
    space->appendOdDbEntity(line);
  }
  struct Case {
    const char* name;
    // 0 is a copy and 1 a cut, the same numbers the clipboard's fill operation takes.
    int mode;
    bool intoOther;
    // What should be true after the paste. A cut into another drawing empties the buffer even
    // though some of its layers had to stay in the source.
    bool usedErased, unusedErased, cleared;
  };
  // The rows share the same three layers, so the one that erases comes last. In it "Unused" goes,
  // "Used" stays because the line is on it, and "Current" stays because the drawing's current
  // layer cannot go. By then b already has all three names from the first row, and the cut must
  // still work.
  for (const Case& c : {Case{"copy", 0, true, false, false, false}, {"cut into the same", 1, false, false, false, false},
                        {"cut into another", 1, true, false, true, true}}) {
    SCOPED_TRACE(c.name);
    ExplorerTransferBuffer& clip = model->clipboardBuffer();
    clip.ids = {used, unused, current};
    clip.category = 0;
    clip.database = a;
    clip.mode = c.mode;
    // The fake answers getCurrentRecordId from this field, so it has to agree with the CLAYER set
    // on the drawing above.
    editor.current = current;
    model->setCategoryAndDatabase(0, c.intoOther ? b : a);
    model->pasteRecords();
    OdDbSymbolTablePtr target = (c.intoOther ? b : a)->getLayerTableId().safeOpenObject();
    EXPECT_TRUE(target->has(u"Used") && target->has(u"Unused") && target->has(u"Current"));
    EXPECT_EQ(used.isErased(), c.usedErased);
    EXPECT_EQ(unused.isErased(), c.unusedErased);
    EXPECT_FALSE(current.isErased());
    EXPECT_EQ(clip.ids.isEmpty(), c.cleared);
  }
}

TEST_F(RecordOps, CutAndCopyTakeTheEditorsSelection) {
  const OdDbObjectId first = layerIn(a, u"First");
  const OdDbObjectId second = layerIn(a, u"Second");
  // A reference to the model's own buffer, so every later check sees what the commands did to it
  // without asking again.
  ExplorerTransferBuffer& clip = model->clipboardBuffer();
  model->setCategoryAndDatabase(0, a);
  editor.selected = {first, second};
  EXPECT_TRUE(model->fillClipboardFromSelection(0));
  EXPECT_EQ(clip.ids.size(), 2u);
  EXPECT_EQ(clip.mode, 0);
  EXPECT_EQ(clip.category, 0);
  EXPECT_EQ(clip.database.get(), a);
  // A cut with nothing selected empties the clipboard but leaves it a copy, so nothing can be erased.
  editor.selected.clear();
  EXPECT_FALSE(model->fillClipboardFromSelection(1));
  EXPECT_TRUE(clip.ids.isEmpty());
  EXPECT_EQ(clip.mode, 0);
  // The cut pasted into the other drawing moves the records there.
  editor.selected = {second};
  EXPECT_TRUE(model->fillClipboardFromSelection(1));
  model->setCategoryAndDatabase(0, b);
  model->pasteRecords();
  EXPECT_TRUE(OdDbSymbolTablePtr(b->getLayerTableId().safeOpenObject())->has(u"Second"));
  EXPECT_TRUE(second.isErased());
  // The earlier copy had put "First" in the buffer too; the cut replaced that content, so only
  // "Second" may leave the drawing.
  EXPECT_FALSE(first.isErased());
  EXPECT_TRUE(clip.ids.isEmpty());
  // Without a record editor the commands do nothing.
  model->setRecordEditor(nullptr);
  clip.ids = {first};
  EXPECT_FALSE(model->fillClipboardFromSelection(1));
  // The refusal comes before the buffer is touched, unlike a cut with an empty selection, which
  // clears it.
  EXPECT_EQ(clip.ids.size(), 1u);
}

TEST_F(RecordOps, DropsMoveBetweenDrawingsAndNotifyTheHost) {
  const OdDbObjectId moved = layerIn(a, u"Moved");
  const OdDbObjectId stays = layerIn(a, u"Stays");
  ExplorerTransferBuffer& drag = model->dragTransferBuffer();
  drag.ids = {stays};
  drag.category = 0;
  drag.database = a;
  drag.mode = 1;
  // A drop onto the drawing the records came from moves nothing, even in cut mode, and keeps the
  // buffer filled.
  model->dropRecords(a);
  EXPECT_FALSE(stays.isErased());
  EXPECT_FALSE(drag.ids.isEmpty());

  // Only the ids change; the category, the source drawing and the cut mode are still those set for
  // the first drop.
  drag.ids = {moved};
  model->dropRecords(b);
  EXPECT_TRUE(moved.isErased());
  EXPECT_TRUE(OdDbSymbolTablePtr(b->getLayerTableId().safeOpenObject())->has(u"Moved"));
  EXPECT_TRUE(drag.ids.isEmpty());
  // A copy of the log, taken once the records have moved. The final check reads the log anew and
  // expects the same two entries, so a drop with an empty buffer must not notify the host.
  const std::vector<ovhost::HostCommandRecord> log = ovhost::hostCommandLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].command, 4220);
  EXPECT_EQ(log[1].argument, 0);
  // An empty buffer is no drop at all.
  model->dropRecords(b);
  EXPECT_EQ(ovhost::hostCommandLog().size(), 2u);
}

// The source is a while b is both the shown and the current drawing, so the deletion after the
// paste has to address a explicitly. The one layout manager serves both drawings, since its calls
// are given the database.
TEST_F(RecordOps, CutLayoutsAreDeletedInTheirOwnDrawing) {
  OdDbLayoutManager* layouts = a->appServices()->layoutManager();
  layouts->ensureLayouts(a);
  layouts->ensureLayouts(b);
  OdDbObjectId sheet;
  ASSERT_EQ(layouts->createLayout(a, u"Sheet", &sheet), eOk);
  ExplorerTransferBuffer& clip = model->clipboardBuffer();
  clip.ids = {sheet};
  clip.category = 5;
  clip.database = a;
  clip.mode = 1;
  model->setCategoryAndDatabase(5, b);
  model->pasteRecords();
  EXPECT_FALSE(layouts->findLayoutNamed(b, u"Sheet").isNull());
  EXPECT_TRUE(layouts->findLayoutNamed(a, u"Sheet").isNull());
}

}  // namespace

namespace {

// Opens the viewport table record that holds the drawing's active view, the object that restoring
// a view or zooming changes.
OdDbViewportTableRecordPtr activeRecord(OdDbDatabase* db, OdDb::OpenMode mode = OdDb::kForRead) {
  return ActiveViewportId(db).safeOpenObject(mode);
}

// The saved view differs from a plain default in centre, size, direction and coordinate system, so
// each property copied to the active viewport is checked separately.
TEST_F(RecordOps, NamedViewsAreRestoredAndPickedByWindow) {
  OdDbViewTableRecordPtr saved = OdDbViewTableRecord::createObject();
  saved->setCenterPoint(OdGePoint2d(4, 5));
  saved->setHeight(20);
  saved->setWidth(30);
  saved->setViewDirection(OdGeVector3d(1, 1, 1));
  saved->setUcs(OdGePoint3d(1, 0, 0), OdGeVector3d(0, 1, 0), OdGeVector3d(-1, 0, 0));
  const OdDbObjectId id = addNamed(b->getViewTableId(), saved, u"Saved");
  model->setCategoryAndDatabase(4, b);
  editor.selected = {id};
  model->setCurrent();
  {
    OdDbViewportTableRecordPtr active = activeRecord(b);
    EXPECT_EQ(active->centerPoint(), OdGePoint2d(4, 5));
    EXPECT_EQ(active->height(), 20.0);
    EXPECT_EQ(active->width(), 30.0);
    EXPECT_EQ(active->viewDirection(), OdGeVector3d(1, 1, 1));
    OdGePoint3d origin;
    OdGeVector3d x, y;
    active->getUcs(origin, x, y);
    EXPECT_EQ(origin, OdGePoint3d(1, 0, 0));
  }
  // A null or erased view changes nothing and throws nothing.
  model->restoreView(OdDbObjectId());

  // A window picked in a plan view: its centre and size; without a second corner no view is added.
  activeRecord(b, OdDb::kForWrite)->setViewDirection(OdGeVector3d(0, 0, 1));
  editor.selected.clear();
  // The corners 2,3 and 8,11 give the centre ((2+8)/2, (3+11)/2) = (5,7), the height 11-3 = 8 and
  // the width 8-2 = 6. The direction was set to plan view first because the restored view looks
  // from (1,1,1), where these numbers would not hold.
  ovhost::scriptAppend(u"2,3\n8,11\n");
  const OdDbObjectId picked = model->createRecord(4, b);
  ASSERT_FALSE(picked.isNull());
  OdDbViewTableRecordPtr view = picked.safeOpenObject();
  EXPECT_EQ(view->getName(), OdString(u"NewView1"));
  EXPECT_TRUE(view->centerPoint().isEqualTo(OdGePoint2d(5, 7)));
  EXPECT_DOUBLE_EQ(view->height(), 8.0);
  EXPECT_DOUBLE_EQ(view->width(), 6.0);
  EXPECT_TRUE(model->isIdle());
  // Starts at -1 so that a read that stores nothing fails the check. SELECTIONAREA has to be 1
  // after the window has been picked.
  int32_t area = -1;
  getSysvarManagerInterface(nullptr)->getInt(u"SELECTIONAREA", area);
  EXPECT_EQ(area, 1);
  ovhost::scriptAppend(u"2,3\n");
  EXPECT_TRUE(model->createRecord(4, b).isNull());
  EXPECT_FALSE(OdDbSymbolTablePtr(b->getViewTableId().safeOpenObject())->has(u"NewView2"));
}

// The layer state is saved with everything in it, colour 1 included, and then the layer is turned
// off, frozen and recoloured. Restoring the view may bring back visibility only, so the later
// colour 5 has to survive.
TEST_F(RecordOps, AViewBringsBackItsLayerStatesVisibility) {
  const OdDbObjectId walls = layerIn(b, u"Walls");
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    layer->setColorIndex(1);
  }
  OdDbLayerState::save(b, u"Plan", OdDbLayerState::kAll);
  OdDbViewTableRecordPtr saved = OdDbViewTableRecord::createObject();
  saved->setHeight(10);
  saved->setWidth(10);
  const OdDbObjectId id = addNamed(b->getViewTableId(), saved, u"WithLayers");
  oddbSetViewLayerState(saved, u"Plan");
  // Lets go of the view, which was still open for writing, before restoreView opens it by its id.
  saved.release();
  {
    OdDbLayerTableRecordPtr layer = walls.safeOpenObject(OdDb::kForWrite);
    layer->setIsOff(true);
    layer->setIsFrozen(true);
    layer->setColorIndex(5);
  }
  model->setCategoryAndDatabase(4, b);
  model->restoreView(id);
  // On/off and frozen come back; the colour is the drawing's.
  OdDbLayerTableRecordPtr layer = walls.safeOpenObject();
  EXPECT_FALSE(layer->isOff());
  EXPECT_FALSE(layer->isFrozen());
  EXPECT_EQ(layer->colorIndex(), 5);
  // A view naming a state the drawing no longer has is restored without it.
  OdDbLayerState::remove(b, u"Plan");
  // The view still names "Plan", which has just been removed; a missing state is skipped and does
  // not fail the restore.
  EXPECT_NO_THROW(model->restoreView(id));
}

TEST_F(RecordOps, PresetViewsZoomToTheExtents) {
  {
    OdDbBlockTableRecordPtr space = b->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(b);
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(10, 4, 0));
    space->appendOdDbEntity(line);
  }
  {
    OdDbViewportTableRecordPtr active = activeRecord(b, OdDb::kForWrite);
    // Begins from a side view with a twist, so both must be reset for the result to be a top view;
    // starting from plan view would prove nothing.
    active->setViewDirection(OdGeVector3d(1, 0, 0));
    active->setViewTwist(0.5);
  }
  model->setCategoryAndDatabase(4, b);
  editor.selectedIndex = 0;  // the top view
  model->setCurrent();
  OdDbViewportTableRecordPtr active = activeRecord(b);
  EXPECT_EQ(active->viewDirection(), OdGeVector3d(0, 0, 1));
  EXPECT_EQ(active->viewTwist(), 0.0);
  EXPECT_TRUE(active->centerPoint().isEqualTo(OdGePoint2d(5, 2)));
  // The line spans 10 by 4, so the centre is (5,2). Both sides are enlarged by 1.02, and the
  // height by a further 1.5: the height is 4 * 1.02 * 1.5 = 6.12 and the width 10 * 1.02 = 10.2.
  EXPECT_NEAR(active->height(), 4 * 1.02 * 1.5, 1e-9);
  EXPECT_NEAR(active->width(), 10 * 1.02, 1e-9);
}

}  // namespace

namespace {

// Adds a scratch folder and a selected block in drawing a to the base fixture. The base SetUp has
// to run first, as it makes the drawing and the model used here; TearDown goes the other way
// round.
class WriteBlock : public RecordOps {
protected:
  void SetUp() override {
    RecordOps::SetUp();
    // Named after the running test, so that tests of this fixture do not share files. Whatever an
    // interrupted run left there is removed before the folder is made again.
    dir = std::filesystem::temp_directory_path() /
          ("explorer_ops_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    // A block whose base is at (10, 0, 0), holding a line from its base to (20, 0, 0).
    OdDbBlockTablePtr blocks = a->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(u"Part");
    record->setOrigin(OdGePoint3d(10, 0, 0));
    block = blocks->add(record);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setDatabaseDefaults(a);
    line->setStartPoint(OdGePoint3d(10, 0, 0));
    line->setEndPoint(OdGePoint3d(20, 0, 0));
    record->appendOdDbEntity(line);
    model->setCategoryAndDatabase(6, a);
    editor.selected = {block};
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    RecordOps::TearDown();
  }
  // Names of everything in the folder, subfolders included, so a leftover temporary file would
  // show up in the comparisons. They are sorted because a directory iterator gives no fixed order.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir;
  OdDbObjectId block;
};

TEST_F(WriteBlock, TheAnswerNamesTheFileAndItsFormat) {
  struct Case {
    // What is typed at the prompt. A name without an extension gets .dwg, one with .dwg is not
    // given a second, and .DXF is kept as typed and still selects the text format, so the
    // extension is matched without regard to case.
    const char* answer;
    const char* file;
    bool dxf;
  };
  for (const Case& c : {Case{"Plain", "Plain.dwg", false}, {"Upper.DXF", "Upper.DXF", true}, {"Kept.dwg", "Kept.dwg", false}}) {
    SCOPED_TRACE(c.answer);
    ovhost::scriptAppend(win::utf8ToUtf16(dir.string() + "/" + c.answer + "\n"));
    model->writeSelectedBlock(a);
    const std::filesystem::path written = dir / c.file;
    ASSERT_TRUE(std::filesystem::exists(written));
    std::ifstream in(written, std::ios::binary);
    std::string head(6, '\0');
    in.read(head.data(), 6);
    // Tells the formats apart by content, not by name. A DXF starts with group code 0 and the word
    // SECTION; the three patterns allow for padding and line endings, each six characters long
    // like the bytes read. A DWG row must match none of them.
    EXPECT_EQ(head.rfind("  0\r\nS", 0) == 0 || head.rfind("0\nSECT", 0) == 0 || head.rfind("  0\nSE", 0) == 0, c.dxf)
        << head;
    OdDbDatabasePtr copy = odDbReadFile(OdString(win::utf8ToUtf16(written.string()).c_str()));
    // The block's base becomes the file's insertion base and the geometry keeps its coordinates:
    // the line still runs from 10 to 20. Moving it to the origin and keeping this base would shift
    // it when the file is inserted.
    EXPECT_EQ(copy->getINSBASE(), OdGePoint3d(10, 0, 0));
    OdDbBlockTableRecordPtr space = copy->getModelSpaceId().safeOpenObject();
    OdDbObjectIteratorPtr it = space->newIterator();
    ASSERT_FALSE(it->done());
    OdDbLinePtr line = it->objectId().safeOpenObject();
    EXPECT_EQ(line->startPoint(), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(line->endPoint(), OdGePoint3d(20, 0, 0));
  }
  // The folder is remembered in the system's form.
  std::u16string folder = win::utf8ToUtf16(dir.string() + "/");
  for (char16_t& ch : folder)
    if (ch == u'/') ch = u'\\';
  EXPECT_EQ(OrvaSharedGlobals::GetLastOpenFilePath(), folder);
  EXPECT_EQ(files(), (std::vector<std::string>{"Kept.dwg", "Plain.dwg", "Upper.DXF"}));
}

TEST_F(WriteBlock, ACancelledOrFailedWriteLeavesTheFolderAlone) {
  // Cancelled: nothing.
  ovhost::scriptAppend(u"^C\n");
  model->writeSelectedBlock(a);
  EXPECT_TRUE(files().empty());
  // A file already there is replaced whole; a write that cannot finish leaves what was there.
  { std::ofstream(dir / "Old.dwg") << "the user's drawing"; }
  // A folder with something in it takes the target's name, so the write cannot put a file there.
  // It must fail with an error, and the listing after it shows that no partial file stays behind.
  std::filesystem::create_directories(dir / "Busy.dwg" / "inside");
  ovhost::scriptAppend(win::utf8ToUtf16((dir / "Busy.dwg").string() + "\n"));
  EXPECT_THROW(model->writeSelectedBlock(a), OdError);
  EXPECT_EQ(files(), (std::vector<std::string>{"Busy.dwg", "Old.dwg"}));
  ovhost::scriptAppend(win::utf8ToUtf16((dir / "Old.dwg").string() + "\n"));
  model->writeSelectedBlock(a);
  EXPECT_EQ(files(), (std::vector<std::string>{"Busy.dwg", "Old.dwg"}));
  // The old content was plain text, which is no drawing, so reading it successfully shows that the
  // file was replaced.
  EXPECT_FALSE(odDbReadFile(OdString(win::utf8ToUtf16((dir / "Old.dwg").string()).c_str())).isNull());
  // Only the blocks category with a block selected writes.
  editor.selected.clear();
  // The answer is queued although no prompt should appear: if the model asked all the same,
  // "None.dwg" would be written and the check would fail. The unread line is cleared at the end.
  ovhost::scriptAppend(win::utf8ToUtf16((dir / "None.dwg").string() + "\n"));
  model->writeSelectedBlock(a);
  EXPECT_FALSE(std::filesystem::exists(dir / "None.dwg"));
  ovhost::scriptClear();
}

}  // namespace

namespace {

// Files an object under a key in one of the drawing's named dictionaries and makes that dictionary
// when it is missing. The named objects dictionary is opened for writing for that reason. The
// returned id is the entry's, ready to be used as a selection.
OdDbObjectId dictionaryEntry(OdDbDatabase* db, const char16_t* dictionary, const char16_t* key, OdDbObjectPtr object) {
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId id = named->getAt(dictionary);
  if (id.isNull()) id = named->setAt(dictionary, OdDbDictionary::createObject());
  OdDbDictionaryPtr entries = id.safeOpenObject(OdDb::kForWrite);
  return entries->setAt(key, object);
}

std::string output() { return win::utf16ToUtf8(ovhost::output()); }

// For operations that run host commands and are judged by the text those print. The output is
// cleared after the base SetUp so that start-up messages do not count.
class HostOps : public RecordOps {
protected:
  void SetUp() override {
    RecordOps::SetUp();
    ovhost::clearOutput();
  }
  // Reads what an operation left for a command in the document's command context. A missing key,
  // or data that is not a result buffer, gives an empty text, so absent and empty look the same to
  // a test.
  std::u16string textData(const char16_t* key) {
    OdResBufPtr item = OdResBuf::cast(getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext()->arbitraryData(key));
    return item.isNull() ? u"" : item->getString().c_str();
  }
};

// Both drawings have a block "Part", so a match by name alone would not show which drawing was
// used. Only the last row may insert: the first shows a drawing that is not active, the second is
// in the text style category.
TEST_F(HostOps, TheSelectedBlockIsInsertedIntoTheActiveDrawingOnly) {
  const OdDbObjectId part = addNamed(b->getBlockTableId(), OdDbBlockTableRecord::createObject(), u"Part");
  addNamed(a->getBlockTableId(), OdDbBlockTableRecord::createObject(), u"Part");
  editor.selected = {part};
  struct Case {
    OdDbDatabase* shown;
    int category;
    size_t inserts;
  };
  for (const Case& c : {Case{a, 6, 0}, {b, 2, 0}, {b, 6, 1}}) {
    SCOPED_TRACE(c.category);
    model->setCategoryAndDatabase(c.category, c.shown);
    ovhost::scriptAppend(u"5,5\n2\n0\n");
    model->insertSelectedBlock();
    // The refused rows read none of the answers, which would otherwise wait for the next row's
    // prompts.
    ovhost::scriptClear();
    OdDbBlockTableRecordPtr space = b->getModelSpaceId().safeOpenObject();
    size_t count = 0;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbBlockReferencePtr reference = it->objectId().safeOpenObject();
      // The position and the scale come from the answers 5,5 and 2, and the definition must be the
      // one in b, not its namesake in a.
      EXPECT_EQ(reference->blockTableRecord(), part);
      EXPECT_EQ(reference->position(), OdGePoint3d(5, 5, 0));
      EXPECT_EQ(reference->scaleFactors().sx, 2.0);
      ++count;
    }
    EXPECT_EQ(count, c.inserts);
  }
  EXPECT_EQ(textData(u"BLOCKNAME"), u"Part");
  EXPECT_TRUE(OrvaSharedGlobals::GetIsAtCommandLine());
  EXPECT_TRUE(model->isIdle());
}

TEST_F(HostOps, UnderlaysAndImagesHandTheirPathsOver) {
  HandOverRecorder recorder;
  OdDbPdfDefinitionPtr pdf = OdDbPdfDefinition::createObject();
  pdf->setSourceFileName(u"C:/refs/sheet.pdf");
  const OdDbObjectId pdfId = dictionaryEntry(b, u"ACAD_PDFDEFINITIONS", u"sheet", pdf);
  OdDbDwfDefinitionPtr dwf = OdDbDwfDefinition::createObject();
  dwf->setSourceFileName(u"C:/refs/plan.dwf");
  const OdDbObjectId dwfId = dictionaryEntry(b, u"ACAD_DWFDEFINITIONS", u"plan", dwf);
  model->setCategoryAndDatabase(8, b);

  // The DWF goes first so that the absence of PDFATTACH in the output means something: its path is
  // handed over, but the PDF command does not start.
  editor.selected = {dwfId};
  model->attachSelectedReference();
  EXPECT_EQ(textData(u"UNDERLAYNAME"), u"C:/refs/plan.dwf");
  EXPECT_EQ(output().find("PDFATTACH"), std::string::npos);
  editor.selected = {pdfId};
  model->attachSelectedReference();
  EXPECT_NE(output().find("PDFATTACH UNDERLAYNAME=C:/refs/sheet.pdf off\n"), std::string::npos) << output();
  EXPECT_TRUE(OrvaSharedGlobals::GetIsAtCommandLine());

  ovhost::clearOutput();
  // Backslashes in an underlay's path become slashes before it is handed over. This kind only
  // leaves the path in the context and prints nothing.
  model->attachUnderlay(3, u"D:\\refs\\other.dwf");
  EXPECT_EQ(textData(u"UNDERLAYNAME"), u"D:/refs/other.dwf");
  EXPECT_EQ(output(), "");
  // With an empty path the name handed over before stays in place, hence other.dwf in the expected
  // line, and the attach mode is added to it.
  model->attachUnderlay(5, u"");
  EXPECT_NE(output().find("PDFATTACH UNDERLAYNAME=D:/refs/other.dwf ATTACHMODE=1 off\n"), std::string::npos) << output();

  ovhost::clearOutput();
  model->attachImage(u"");
  EXPECT_EQ(output(), "");
  // An image path is passed on as given, backslashes included, and an empty one starts no command.
  model->attachImage(u"C:\\pictures\\site.jpg");
  EXPECT_NE(output().find("IMAGEATTACH C:\\pictures\\site.jpg off\n"), std::string::npos) << output();
  EXPECT_TRUE(OrvaSharedGlobals::GetIsAtCommandLine());
  EXPECT_TRUE(model->isIdle());
}

TEST_F(HostOps, CommandsThatOnlyStartTheHostsOwn) {
  const OdDbObjectId style = b->getDIMSTYLE();
  const OdDbObjectId block = addNamed(b->getBlockTableId(), OdDbBlockTableRecord::createObject(), u"Part");
  model->setCategoryAndDatabase(6, b);
  editor.selected = {block};
  model->clipSelectedReference();
  // Category 6 is not the dimension styles, so this call must print nothing. The same call with 7
  // starts DIMSTYLE with the style's handle as its key.
  model->editDimensionStyle(6, style);
  model->editDimensionStyle(7, style);
  model->runRefEdit();
  model->runImageCommand();
  // The whole output is compared, so an extra command, a missing one or another order fails: five
  // different operations are called and four lines besides the ignored call would be too few.
  EXPECT_EQ(output(), "XCLIP\nDIMSTYLE DIMSTYLEKEY=" + win::utf16ToUtf8(style.getHandle().ascii().c_str()) +
                          "\nREFEDIT\nIMAGE\n");
  EXPECT_TRUE(model->isIdle());
}

// The host's BLOCK, as the explorer starts it: the selection moves into a new block about the base point;
// a name in use or not valid, or a cancel, changes nothing.
TEST_F(HostOps, TheBlockCommandMakesABlockOfTheSelection) {
  OdDbObjectIdArray lines;
  {
    OdDbBlockTableRecordPtr space = b->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 3; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      line->setStartPoint(OdGePoint3d(10 + i, 0, 0));
      line->setEndPoint(OdGePoint3d(10 + i, 5, 0));
      lines.append(space->appendOdDbEntity(line));
    }
  }
  addNamed(b->getBlockTableId(), OdDbBlockTableRecord::createObject(), u"Taken");
  // Builds the answer that picks an entity by its handle, in the form the host's selection prompt
  // reads.
  const auto pick = [&](int i) { return u"#" + std::u16string(lines[i].getHandle().ascii().c_str()); };
  // A name in use, a name with a character that is not allowed, and a valid name followed by a
  // cancel. The remaining answers are queued each time, so a command that wrongly went on would
  // have all it needs to erase the line.
  for (const std::u16string& refused : {std::u16string(u"Taken\n"), std::u16string(u"a<b\n"), std::u16string(u"Part\n^C\n")}) {
    ovhost::scriptAppend(refused + u"10,0\n" + pick(0) + u"\n\n");
    model->runBlockCommand();
    ovhost::scriptClear();
    EXPECT_FALSE(lines[0].isErased());
  }
  // Picks the first and third lines and skips the middle one, which must stay in the drawing. The
  // empty line ends the selection.
  ovhost::scriptAppend(u"Part\n10,0\n" + pick(0) + u" " + pick(2) + u"\n\n");
  model->runBlockCommand();
  ovhost::scriptClear();
  EXPECT_TRUE(model->isIdle());
  OdDbBlockTablePtr blocks = b->getBlockTableId().safeOpenObject();
  ASSERT_TRUE(blocks->has(u"Part")) << output();
  EXPECT_FALSE(blocks->has(u"a<b"));
  OdDbBlockTableRecordPtr part = blocks->getAt(u"Part", OdDb::kForRead);
  EXPECT_EQ(part->origin(), OdGePoint3d(10, 0, 0));
  std::vector<double> starts;
  for (OdDbObjectIteratorPtr it = part->newIterator(); !it->done(); it->step())
    starts.push_back(OdDbLinePtr(it->objectId().safeOpenObject())->startPoint().x);
  // The lines keep their coordinates 10 and 12 inside the block; the base point is stored as the
  // block's origin and not subtracted from the geometry.
  EXPECT_EQ(starts, (std::vector<double>{10, 12}));
  EXPECT_TRUE(lines[0].isErased());
  EXPECT_FALSE(lines[1].isErased());
  EXPECT_TRUE(lines[2].isErased());
}

// The host's PDFATTACH, as the explorer's underlay operations start it: the file found, its page, point,
// scale and rotation asked; a definition of the same file and page is used again, a missing file refused.
TEST_F(HostOps, APdfIsAttachedByTheHostsCommand) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("explorer_pdf_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "sheet.pdf") << "%PDF-1.4\n";
  const std::u16string sheet = win::utf8ToUtf16((dir / "sheet.pdf").string());
  model->setCategoryAndDatabase(8, b);
  // The document's command context outlives a test: nothing an earlier one handed over stays.
  OdEdCommandContext* context = getOrvaInterfaces()->getDocInternalInterface()->currentCommandContext();
  for (const char16_t* key : {u"UNDERLAYNAME", u"ATTACHMODE"}) context->setArbitraryData(key, nullptr);
  // One row for each PDF reference in model space: page, whole x of its position, scale, and
  // number of reactors on its definition. The last number shows sharing, since each reference
  // registers itself with the definition it uses.
  const auto references = [&] {
    std::vector<std::string> rows;
    OdDbBlockTableRecordPtr space = b->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbPdfReferencePtr ref = OdDbPdfReference::cast(it->objectId().safeOpenObject());
      if (ref.isNull()) continue;
      OdDbPdfDefinitionPtr def = ref->definitionId().safeOpenObject();
      rows.push_back(win::utf16ToUtf8(def->getItemName().c_str()) + " " + std::to_string(int(ref->position().x)) + " " +
                     std::to_string(ref->scaleFactors().sx) + " " + std::to_string(def->getPersistentReactors().size()));
    }
    return rows;
  };
  // An empty answer takes the default page, then come the point, the scale 2 and the rotation 0.
  ovhost::scriptAppend(u"\n5,5\n2\n0\n");
  model->attachUnderlay(5, OvString(sheet.c_str()));
  ovhost::scriptClear();
  // The same file and page again, then another page asked with the file.
  ovhost::scriptAppend(u"1\n7,0\n\n\n");
  model->attachUnderlay(5, OvString(sheet.c_str()));
  // Called without a path, so the command asks for the file first and only then for the page, here
  // 2.
  ovhost::scriptAppend(sheet + u"\n2\n9,0\n\n\n");
  model->attachUnderlay(5, u"");
  ovhost::scriptAppend(u"\n1,1\n\n\n");
  model->attachUnderlay(5, OvString(win::utf8ToUtf16((dir / "missing.pdf").string()).c_str()));
  ovhost::scriptClear();
  // Read after all four calls, so the two references to page 1 both report two reactors and the
  // one to page 2 reports one. The missing file would have added a row at x = 1. Three references
  // share two definitions, named after the file and the page.
  EXPECT_EQ(references(), (std::vector<std::string>{"1 5 2.000000 2", "1 7 1.000000 2", "2 9 1.000000 1"}))
      << output();
  OdDbDictionaryPtr named = b->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr definitions = named->getAt(u"ACAD_PDFDEFINITIONS").safeOpenObject();
  EXPECT_EQ(definitions->numEntries(), 2u);
  EXPECT_TRUE(definitions->has(u"sheet - 1") && definitions->has(u"sheet - 2"));
  // The command takes its data: nothing stays for the next run.
  EXPECT_EQ(textData(u"UNDERLAYNAME"), u"");
  EXPECT_TRUE(OrvaSharedGlobals::GetIsAtCommandLine());
  EXPECT_TRUE(model->isIdle());
  std::filesystem::remove_all(dir);
}

}  // namespace
