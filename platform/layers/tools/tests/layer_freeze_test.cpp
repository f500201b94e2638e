// LAYFRZ in a host started in the test's process, its answers from the script queue: the settings line,
// the current layer, model space and a layout's viewport, nesting in blocks and external references,
// and Undo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "HostScript.h"
#include "LayerFreeze.h"
#include "LayerStateDialogs.h"
#include "OvDoc.h"
#include "OvHost.h"
#include "win/text.h"
#include "layer_test_drawing.h"

namespace {


// Appends a horizontal line ten units long at height y to the block behind owner, so model space,
// paper space and a new block definition are all filled the same way. The block is opened for
// write here and closed when the smart pointers go at return; the id that comes back is what
// pick() turns into a scripted selection.
OdDbObjectId addLine(const OdDbObjectId& owner, const OdDbObjectId& layer, double y) {
  OdDbBlockTableRecordPtr block = owner.safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(OdGePoint3d(0, y, 0));
  line->setEndPoint(OdGePoint3d(10, y, 0));
  line->setLayer(layer);
  return block->appendOdDbEntity(line);
}

// Reads the layer's global flag through a temporary that closes at the end of the statement, so a
// test can open the same layer for write on its next line. A freeze in one viewport does not show
// here; the layout test asks the viewport for that.
bool frozen(const OdDbObjectId& layer) { return OdDbLayerTableRecordPtr(layer.safeOpenObject())->isFrozen(); }

// Gives the scripted form of a selection: "#" and the object's handle, so handle 2A becomes "#2A".
std::u16string pick(const OdDbObjectId& id) { return u"#" + std::u16string(id.getHandle().ascii().c_str()); }

// Each test gets its own host and drawing, with three layers and two lines in model space: one on
// Walls, which may be frozen, and one on layer 0, which the tests count on being current.
class LayerFreeze : public ::testing::Test {
protected:
  void SetUp() override {
    ovhost::Options options;
    options.nologo = true;
    // A fatal failure here skips the test body but not TearDown, which is why TearDown asks
    // whether the host is running before it stops it.
    ASSERT_TRUE(ovhost::start(options)) << win::utf16ToUtf8(ovhost::lastFailure());
    db = curDoc()->database();
    walls = addTestLayer(db, u"Walls");
    doors = addTestLayer(db, u"Doors");
    refs = addTestLayer(db, u"Refs");
    wall = addLine(db->getModelSpaceId(), walls, 0);
    onCurrent = addLine(db->getModelSpaceId(), db->getLayerZeroId(), 5);
  }
  void TearDown() override {
    if (ovhost::isRunning()) ovhost::stop();
  }

  // One run with these answers; what it wrote.
  std::string run(const std::vector<std::u16string>& answers) {
    // Answers left over from a run that ended early would otherwise be read by this one.
    ovhost::scriptClear();
    std::u16string text;
    // Each answer ends in a newline, so an empty string becomes a bare Enter and takes the
    // prompt's default: {"Viewports", "", "Exit"} is sent as "Viewports", an empty line and
    // "Exit".
    for (const std::u16string& answer : answers) text += answer + u"\n";
    ovhost::scriptAppend(text);
    // Output of the host and of earlier runs is dropped, so that a test can demand the settings
    // line at position 0.
    ovhost::clearOutput();
    RunLayerFreeze();
    return win::utf16ToUtf8(ovhost::output());
  }

  // A block of one line on Doors, referenced on Refs; external when a path is given.
  OdDbObjectId insertBlock(const char16_t* name, const char16_t* path, OdDbObjectId& inner) {
    OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    // The path alone makes the definition external. No drawing is loaded from it; the line inside
    // is added by hand below.
    if (path) block->setPathName(path);
    const OdDbObjectId blockId = blocks->add(block);
    // The record and the table are closed before addLine opens the record again for write by its
    // id.
    block.release();
    blocks.release();
    inner = addLine(blockId, doors, 0);
    OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(blockId);
    reference->setPosition(OdGePoint3d(100, 0, 0));
    // The inner line is on Doors and the reference on Refs, so the layer that ends up frozen tells
    // which nesting level was used.
    reference->setLayer(refs);
    return model->appendOdDbEntity(reference);
  }

  // Borrowed from the current document of the running host; not to be used after TearDown has
  // stopped it.
  OdDbDatabase* db = nullptr;
  OdDbObjectId walls, doors, refs, wall, onCurrent;
};

TEST_F(LayerFreeze, FreshRunsStartWithOffAndNoneAndRefuseTheCurrentLayer) {
  // Both settings are moved away from their defaults, to Vpfreeze and Entity, so that the second
  // run would show it if they were kept.
  const std::string first = run({u"Settings", u"Viewports", u"Vpfreeze", u"Settings", u"Block", u"Entity", u"Settings",
                                 u"Other", u"", u"nothing", u"Exit"});
  EXPECT_EQ(first.find("\nCurrent settings: Viewports=Off, Block nesting level=None"), 0u) << first;
  // The prompt offers Off because it was written before Vpfreeze was given as its answer.
  EXPECT_NE(first.find("\nIn paper space viewport use [Freeze/Vpfreeze] <Off>:"), std::string::npos);
  EXPECT_NE(first.find("\nEnter Block Selection nesting level [Block/Entity/None] <None>:"), std::string::npos);
  EXPECT_NE(first.find("\nInvalid option"), std::string::npos);
  EXPECT_NE(first.find("\n No selection"), std::string::npos);
  // The settings of the run before are gone.
  const std::string second = run({u"Settings", u"Viewports", u"", u"Exit"});
  EXPECT_EQ(second.find("\nCurrent settings: Viewports=Off, Block nesting level=None"), 0u);
  EXPECT_NE(second.find("[Freeze/Vpfreeze] <Off>:"), std::string::npos);

  // The current layer, with Off, with Freeze and with Vpfreeze in model space.
  for (const std::vector<std::u16string>& settings :
       {std::vector<std::u16string>{}, {u"Settings", u"Viewports", u"Freeze"}, {u"Settings", u"Viewports", u"Vpfreeze"}}) {
    std::vector<std::u16string> answers = settings;
    answers.push_back(pick(onCurrent));
    answers.push_back(u"Exit");
    const std::string out = run(answers);
    EXPECT_NE(out.find("\nThis layer cannot be frozen because it is the current layer."), std::string::npos) << out;
    // The message alone would not show that the layer was left as it was.
    EXPECT_FALSE(frozen(db->getLayerZeroId()));
  }
}

TEST_F(LayerFreeze, GlobalFreezesAreUndoneLastFirst) {
  const OdDbObjectId door = addLine(db->getModelSpaceId(), doors, 9);
  // Doors is picked twice and undone once. If the second pick had recorded a step of its own, the
  // single Undo could be spent on it and Doors would stay frozen.
  std::string out = run({pick(wall), pick(door), pick(door), u"Undo", u"Exit"});
  EXPECT_NE(out.find("\nFrozen layer Walls"), std::string::npos);
  EXPECT_EQ(out.find("\nFrozen layer Doors"), out.rfind("\nFrozen layer Doors"));  // once: already frozen
  EXPECT_TRUE(frozen(walls));
  EXPECT_FALSE(frozen(doors));
  // The first run leaves Walls frozen, and a frozen layer is passed over when picked, so it is
  // thawed by hand before Walls is picked again. Doors was already thawed by the Undo.
  OdDbLayerTableRecordPtr(walls.safeOpenObject(OdDb::kForWrite))->setIsFrozen(false);
  // Two freezes and three undos: the third finds nothing left and brings the message checked
  // below.
  out = run({pick(wall), pick(door), u"Undo", u"Undo", u"Undo", u"Exit"});
  EXPECT_FALSE(frozen(walls) || frozen(doors));
  EXPECT_NE(out.find("\nEverything has been undone."), std::string::npos);
  // Vpfreeze in model space freezes globally.
  out = run({u"Settings", u"Viewports", u"Vpfreeze", pick(wall), u"Exit"});
  EXPECT_TRUE(frozen(walls));
  // A frozen layer is left alone: no message, nothing to undo.
  out = run({pick(wall), u"Undo", u"Exit"});
  EXPECT_EQ(out.find("Frozen layer"), std::string::npos);
  EXPECT_NE(out.find("\nEverything has been undone."), std::string::npos);
  // Walls was frozen by the run before, so this run's Undo must not reach back and thaw it.
  EXPECT_TRUE(frozen(walls));
}

TEST_F(LayerFreeze, InALayoutVpfreezeFreezesInTheActiveViewportOnce) {
  // This comes first because Vpfreeze works on a viewport just in a layout, and the paper space
  // and layout ids asked for below then belong to Layout1.
  ASSERT_EQ(oddbHostAppServices()->layoutManager()->setCurrentLayout(db, u"Layout1"), eOk);
  OdDbObjectId viewport;
  OdDbObjectId onSheet;
  {
    OdDbBlockTableRecordPtr paper = db->getPaperSpaceId().safeOpenObject(OdDb::kForWrite);
    // The first viewport of a paper space stands for the sheet itself, so the one under test has
    // to be the second.
    paper->appendOdDbEntity(OdDbViewport::createObject());
    OdDbViewportPtr port = OdDbViewport::createObject();
    port->setCenterPoint(OdGePoint3d(100, 100, 0));
    port->setWidth(100);
    port->setHeight(80);
    viewport = paper->appendOdDbEntity(port);
  }
  // Names the viewport that the command has to freeze in.
  OdDbLayoutPtr(db->currentLayoutId().safeOpenObject(OdDb::kForWrite))->setActiveViewportId(viewport);
  onSheet = addLine(db->getPaperSpaceId(), walls, 0);
  const OdDbObjectId current = addLine(db->getPaperSpaceId(), db->getLayerZeroId(), 3);
  // Walls is picked twice, then the current layer twice: Enter takes the default No the first
  // time, and Yes is given the second. That leaves two recorded freezes for the two undos.
  std::string out = run({u"Settings", u"Viewports", u"Vpfreeze", pick(onSheet), pick(onSheet), pick(current), u"",
                         pick(current), u"Yes", u"Undo", u"Undo", u"Exit"});
  EXPECT_NE(out.find("\nFrozen layer \"Walls\" for the current viewport."), std::string::npos) << out;
  // The second pick of Walls changes nothing: one message for Walls, one for the current layer.
  EXPECT_EQ(out.find("\nFrozen layer \"Walls\""), out.rfind("\nFrozen layer \"Walls\""));
  EXPECT_NE(out.find("\nFrozen layer \"0\" for the current viewport."), std::string::npos);
  EXPECT_NE(out.find("\nLayer \"0\" is current, do you want to Vpfreeze it? [Yes/No] <No>:"), std::string::npos);
  EXPECT_FALSE(frozen(walls));
  OdDbViewportPtr port = viewport.safeOpenObject();
  // Two undos: the current layer's viewport freeze, then Walls'.
  EXPECT_FALSE(port->isLayerFrozenInViewport(db->getLayerZeroId()));
  EXPECT_FALSE(port->isLayerFrozenInViewport(walls));
  // Closed before the next run, which has to change this same viewport.
  port.release();
  // The run above ended with everything undone, so this one leaves out Undo to show that the
  // freeze does reach the viewport.
  out = run({u"Settings", u"Viewports", u"Vpfreeze", pick(onSheet), u"Exit"});
  EXPECT_TRUE(OdDbViewportPtr(viewport.safeOpenObject())->isLayerFrozenInViewport(walls));
  // Nothing was undone in this run, so the flag shows that the layer itself was not touched.
  EXPECT_FALSE(frozen(walls));
}

// One nesting setting applied to one kind of block, with the layer that has to be frozen by the
// pick.
struct NestingCase {
  const char16_t* level;
  bool external;
  bool innerFrozen;  // else the reference's layer
};

TEST_F(LayerFreeze, NestingDecidesWhichLayerAPickInABlockFreezes) {
  OdDbObjectId inBlock, inXref;
  const OdDbObjectId block = insertBlock(u"Door", nullptr, inBlock);
  const OdDbObjectId xref = insertBlock(u"Site", u"C:\\plans\\site.dwg", inXref);
  // For a plain block, None and Block both freeze the reference's layer and Entity the line's. For
  // an external reference Block already reaches the line's layer, and None still takes the
  // reference's.
  for (const NestingCase& c : {NestingCase{u"None", false, false}, {u"Block", false, false}, {u"Entity", false, true},
                               {u"Block", true, true}, {u"None", true, false}, {u"Entity", true, true}}) {
    SCOPED_TRACE(win::utf16ToUtf8(c.level) + (c.external ? " xref" : " block"));
    // A nested pick names the reference and then the line inside it, as in "#2A/1F"; substr(1)
    // drops the second "#".
    const std::u16string nested = pick(c.external ? xref : block) + u"/" + pick(c.external ? inXref : inBlock).substr(1);
    run({u"Settings", u"Block", c.level, nested, u"Exit"});
    EXPECT_EQ(frozen(doors), c.innerFrozen);
    // Both layers are checked, so freezing both or neither fails the case.
    EXPECT_EQ(frozen(refs), !c.innerFrozen);
    // The cases share one drawing. A layer left frozen would be passed over by the next pick and
    // would also spoil its checks.
    for (const OdDbObjectId& layer : {doors, refs}) OdDbLayerTableRecordPtr(layer.safeOpenObject(OdDb::kForWrite))->setIsFrozen(false);
  }
}

}  // namespace

namespace {
TEST(LayerStateEditList, LoadsEveryPicture) {
  ovhost::Options options;
  options.nologo = true;
  ASSERT_TRUE(ovhost::start(options));
  {
    // The inner scope destroys the list while the host is still running.
    OrvaLayerStEditListCtrl list;
    // These are picture indexes, zero or higher once loaded; a negative one counts as a picture
    // that did not load.
    for (int picture : {list.layerOff, list.layerOn, list.locked, list.unlocked, list.frozen, list.thawed, list.newVpFrozen,
                        list.newVpThawed, list.notPlotted, list.plotted, list.current})
      EXPECT_GE(picture, 0);
    for (int picture : list.lineweightClasses) EXPECT_GE(picture, 0);
  }
  ovhost::stop();
}
}  // namespace
