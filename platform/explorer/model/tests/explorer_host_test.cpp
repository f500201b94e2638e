// The storages in Orva.exe through the test plug-in: records added, renamed, deleted and purged in the
// current drawing, pasted from another open drawing, a layout created, and an attached reference's kinds,
// counts and path; layers cut and pasted between drawings, a view's layer state restored, a block written;
// a category's list in the test dialog; a drawing, an image and a PDF attached by the explorer.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLine.h"
#include "DbRasterImage.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayReference.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXRefMan.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Runs Orva.exe as a child process on a script the test has written, then judges the run by its
// log and by the drawings it saved. A test makes a temporary folder, writes its input files and
// run.scr there, starts the program through the shell and looks for the expected answers in the
// log. Where drawings are saved, they are read back through the library and, if Python has ezdxf,
// their DXF through that as well. Script lines are taken in order, so the script, the expected
// answers and the final checks have to be changed together. The folder is removed last, so a
// failed ASSERT leaves it for inspection.
std::string readText(const fs::path& p) {
  // Binary mode keeps the bytes as they were written. A file that can't be opened gives an empty
  // string, so a run that left no log shows up as a missing answer.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// plan.dwg in the folder: one line in its model space.
void writePlan(const fs::path& dir) {
  OdDbDatabasePtr plan = OdDbDatabase::create();
  OdDbBlockTableRecordPtr ms = plan->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 10, 0));
  ms->appendOdDbEntity(line);
  ms.release();
  odDbWriteFile(plan, OdString(win::utf8ToUtf16((dir / "plan.dwg").string())));
}

TEST(ExplorerInTheHost, StoragesAnswerThroughTheTestCommand) {
  // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
  // the X characters. The path is taken from it only after that call.
  char pattern[] = "/tmp/orva-explorer-e2e-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  writePlan(dir);
  // RFILEDIA is set to 0 first, and the lines after -XREF are its input. EXPTEST then takes one
  // request a line until an empty one. The leading number picks the list (0 layers, 5 layouts, 8
  // references) and | separates names. Walls is added twice on purpose, and after its rename to
  // Piers "has Walls" has to answer 0. "delete Doors|Nothing" answers 1, since only Doors exists.
  // The requests to 10 and x are there to be refused.
  std::ofstream(dir / "run.scr")
      << "SETVAR\nRFILEDIA\n0\n-XREF\nATTACH\nplan\n0,0\n\n\n0\n"
         "EXPTEST\n"
         "0 add Walls\n0 add Doors\n0 add Walls\n0 names\n0 count\n0 has walls\n0 create Roof\n"
         "0 rename Walls|Piers\n0 has Walls\n0 id Nothing\n0 delete Doors|Nothing\n0 names\n"
         "5 create Sheet A\n5 names\n"
         "8 names\n8 kindcount 0\n8 refcount plan\n8 path plan\n8 setpath plan|refs/plan.dwg\n8 path plan\n"
         "0 refcount Piers\n10 count\nx count\n0 frobnicate\n"
         "\n"
         "NEW\nEXPTEST\n0 copy Drawing1.dwg|Piers|Nothing\n0 names\n0 copy Nobody.dwg|Piers\n0 purge\n0 names\n\n";
  const std::string log = (dir / "orva.txt").string();
  // The cd lets the script name plan without a folder. ORVA_REGISTRY points to a new file in the
  // test's folder, which keeps the settings of this run apart from others. If the program hangs,
  // timeout ends it after 120 seconds with a nonzero status, which the check of std::system
  // reports together with the log.
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld Tolvane.orx /ld '" EXPLORER_TEST_PLUGIN
                              "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  // Each answer in the order the script asks.
  const char* const answers[] = {
      "EXPTEST names 0|Walls|Doors\n", "EXPTEST count 3\n", "EXPTEST has 1\n",
      "EXPTEST create 0\n",  // a table makes no record by a name alone
      "EXPTEST rename done\n", "EXPTEST has 0\n", "EXPTEST id 0\n", "EXPTEST delete 1\n",
      "EXPTEST names 0|Piers\n", "EXPTEST names Layout1|Model|Sheet A\n", "EXPTEST names plan\n",
      "EXPTEST kindcount 1\n", "EXPTEST refcount 1\n", "EXPTEST path plan.dwg\n", "EXPTEST setpath done\n",
      "EXPTEST path refs/plan.dwg\n", "EXPTEST refcount error\n", "EXPTEST count error\n",
      "EXPTEST count error\n", "EXPTEST frobnicate error\n",
      // The second drawing: Piers pasted from the first, an unknown drawing refused, the pasted layer purged.
      "EXPTEST copy 5100\n", "EXPTEST names 0|Piers\n", "EXPTEST copy error\n", "EXPTEST purge done\n",
      "EXPTEST names 0\n"};
  size_t at = 0;
  for (const char* answer : answers) {
    // Each search starts where the previous answer was found, so the order is checked while other
    // output may stand in between. The newline in an answer matters: without it "EXPTEST names 0"
    // would already match a list that still holds Piers.
    const size_t found = out.find(answer, at);
    ASSERT_NE(found, std::string::npos) << answer << " after " << at << ":\n" << out;
    at = found;
  }
  // A second record of a name the table has is refused, the first one stays.
  EXPECT_NE(out.find("EXPTEST add error\n"), std::string::npos) << out;
  // With an error code remove_all doesn't throw, so a folder that can't be removed doesn't fail
  // the test.
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

namespace {

// The record operations in Orva.exe: layers cut from one drawing and pasted into another (the one in use
// stays in the first), a layer frozen in a sheet's viewport, a block written as DXF with its entities about its base, and both drawings saved
// and read again strictly.
TEST(ExplorerInTheHost, RecordOperationsBetweenTwoDrawings) {
  char pattern[] = "/tmp/orva-explorer-ops-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  {
    OdDbDatabasePtr a = OdDbDatabase::create();
    OdDbLayerTablePtr layers = a->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId used;
    for (const char16_t* name : {u"Used", u"Free"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      const OdDbObjectId id = layers->add(layer);
      if (OdString(name) == u"Used") used = id;
    }
    OdDbBlockTableRecordPtr ms = a->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    // This line is what keeps Used in use. The cut later selects both layers, but only Free may
    // leave the drawing.
    line->setLayer(used);
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    ms->appendOdDbEntity(line);
    OdDbBlockTablePtr blocks = a->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    OdDbBlockTableRecordPtr part = OdDbBlockTableRecord::createObject();
    part->setName(u"Part");
    // The base point is deliberately not the origin: the written block must carry (10, 0, 0) as
    // its INSBASE and keep its line at the same coordinates.
    part->setOrigin(OdGePoint3d(10, 0, 0));
    blocks->add(part);
    OdDbLinePtr edge = OdDbLine::createObject();
    edge->setStartPoint(OdGePoint3d(10, 0, 0));
    edge->setEndPoint(OdGePoint3d(20, 5, 0));
    part->appendOdDbEntity(edge);
    // A view that shows "Used" again: its layer state has it on, the drawing has it off.
    OdDbLayerState::save(a, u"Plan", OdDbLayerState::kAll);
    // Has to come after the layer state is saved. In the other order the state would hold Used as
    // off, and making the view North current could not turn it on again.
    OdDbLayerTableRecordPtr(used.safeOpenObject(OdDb::kForWrite))->setIsOff(true);
    OdDbViewTablePtr views = a->getViewTableId().safeOpenObject(OdDb::kForWrite);
    OdDbViewTableRecordPtr north = OdDbViewTableRecord::createObject();
    north->setName(u"North");
    north->setHeight(20);
    north->setWidth(20);
    views->add(north);
    // Ties the saved state to the view, so that "4 current" in the script has layer settings to
    // restore along with the view.
    oddbSetViewLayerState(north, u"Plan");
    north.release();
    views.release();
    OdDbUCSTablePtr ucs = a->getUCSTableId().safeOpenObject(OdDb::kForWrite);
    OdDbUCSTableRecordPtr tilted = OdDbUCSTableRecord::createObject();
    tilted->setName(u"Tilted");
    ucs->add(tilted);
    ucs.release();
    // A sheet's viewport, in which the explorer freezes layers.
    oddbHostAppServices()->layoutManager()->ensureLayouts(a);
    OdDbBlockTableRecordPtr(a->getPaperSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(OdDbViewport::createObject());
    odDbWriteFile(a, OdString(win::utf8ToUtf16((dir / "a.dwg").string())));
  }
  // The two ucsbase requests differ only in case: "tilted" is expected to leave *WORLD* and
  // "Tilted" to be taken. Both layers are then frozen and Free alone is thawed, which leaves Used
  // frozen in the sheet's viewport. The cut has to come before NEW, because the paste happens in
  // the new drawing. After that drawing is saved as b.dwg, DOCSWITCH returns to a.dwg so that
  // QSAVE writes the first one with Free gone.
  std::ofstream(dir / "run.scr") << "OPEN\na.dwg\n"
                                    "EXPTEST\n3 ucsbase tilted\n3 ucsbase Tilted\n4 select North\n4 current\n"
                                    "0 select Used|Free\n0 freeze\n0 select Free\n0 thaw\n0 select Used|Free\n0 cut\n6 select Part\n6 wblock\n"
                                 << (dir / "part").string()
                                 << ".DXF\n\n"
                                    "NEW\nEXPTEST\n0 paste\n0 names\n0 new\n0 select Free\n0 current\n\n"
                                    "SAVEAS\n"
                                 << (dir / "b.dwg").string()
                                 << "\nDOCSWITCH\na.dwg\nEXPTEST\n0 names\n\nQSAVE\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" EXPLORER_TEST_PLUGIN
                              "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  size_t at = 0;
  // The cut answers 2, the number selected, although Used stays behind. The two names answers show
  // the difference: 0, Used and Free in the new drawing after the paste, then only 0 and Used back
  // in a.dwg.
  for (const char* answer : {"EXPTEST ucsbase *WORLD*\n", "EXPTEST ucsbase Tilted\n", "EXPTEST select 1\n", "EXPTEST current done\n", "EXPTEST freeze done\n", "EXPTEST thaw done\n", "EXPTEST select 2\n", "EXPTEST cut 2\n", "EXPTEST wblock done\n",
                             "EXPTEST paste done\n", "EXPTEST names 0|Used|Free\n", "EXPTEST new NewLayer1\n",
                             "EXPTEST current done\n", "EXPTEST names 0|Used\n"}) {
    const size_t found = out.find(answer, at);
    ASSERT_NE(found, std::string::npos) << answer << " after " << at << ":\n" << out;
    at = found;
  }
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr a = odDbReadFile(OdString(win::utf8ToUtf16((dir / "a.dwg").string())), strict);
  OdDbDatabasePtr b = odDbReadFile(OdString(win::utf8ToUtf16((dir / "b.dwg").string())), strict);
  OdDbSymbolTablePtr aLayers = a->getLayerTableId().safeOpenObject();
  OdDbSymbolTablePtr bLayers = b->getLayerTableId().safeOpenObject();
  EXPECT_TRUE(aLayers->has(u"Used"));
  EXPECT_FALSE(aLayers->has(u"Free"));
  // The drawing was written with Used off, so finding it on shows that making North current
  // restored the view's layer state.
  EXPECT_FALSE(OdDbLayerTableRecordPtr(aLayers->getAt(u"Used", OdDb::kForRead))->isOff());
  EXPECT_EQ(a->getSysVar(u"UCSBASE")->getString(), OdString(u"Tilted"));
  {
    OdDbBlockTableRecordPtr paper = a->getPaperSpaceId().safeOpenObject();
    OdString frozenNames;
    for (OdDbObjectIteratorPtr it = paper->newIterator(); !it->done(); it->step()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(it->objectId().safeOpenObject());
      // Paper space may hold entities of other types; the cast gives null for them.
      if (viewport.isNull()) continue;
      OdDbObjectIdArray frozen;
      viewport->getFrozenLayerList(frozen);
      // The names are joined without a separator over all viewports, so comparing with "Used"
      // covers the number as well: if Free had stayed frozen the text would be longer, as in
      // "UsedFree".
      for (const OdDbObjectId& id : frozen) frozenNames += OdDbSymbolTableRecordPtr(id.safeOpenObject())->getName();
    }
    EXPECT_EQ(frozenNames, OdString(u"Used"));
  }
  EXPECT_TRUE(bLayers->has(u"Used") && bLayers->has(u"Free") && bLayers->has(u"NewLayer1"));
  // The pasted Free was selected and made current after "0 new", so the current layer has to be
  // Free and not NewLayer1.
  EXPECT_EQ(OdDbSymbolTableRecordPtr(b->getCLAYER().safeOpenObject())->getName(), OdString(u"Free"));

  // The block's drawing: its base as INSBASE, its line where the block has it.
  const fs::path dxf = dir / "part.DXF";
  ASSERT_TRUE(fs::exists(dxf));
  OdDbDatabasePtr part = odDbReadFile(OdString(win::utf8ToUtf16(dxf.string())));
  EXPECT_EQ(part->getINSBASE(), OdGePoint3d(10, 0, 0));
  // Looks first whether Python can import ezdxf. On a machine without it this second reading is
  // skipped and the test can still pass.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // The backslash before $INSBASE is for the shell: inside double quotes it would otherwise put
    // the value of a variable of that name there, and Python would look up the wrong key.
    const std::string py = "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + dxf.string() +
                           "'); l = d.modelspace().query('LINE')[0]; print(d.header['\\$INSBASE'], l.dxf.start, "
                           "l.dxf.end)\" > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0) << readText(dir / "ezdxf.txt");
    // The line runs from (10, 0, 0) to (20, 5, 0), just as in the block. Had it been moved by the
    // base point it would start at (0, 0, 0).
    EXPECT_EQ(readText(dir / "ezdxf.txt"), "(10.0, 0.0, 0.0) (10.0, 0.0, 0.0) (20.0, 5.0, 0.0)\n");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace

// A layer still in use deleted from the explorer in Orva.exe, its entities given to another layer by the
// answer in the decision dialog; the drawing saved and read again strictly.
TEST(ExplorerInTheHost, AUsedLayerIsDeletedWithAReplacement) {
  char pattern[] = "/tmp/orva-explorer-delete-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  {
    OdDbDatabasePtr a = OdDbDatabase::create();
    OdDbLayerTablePtr layers = a->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbObjectId old;
    for (const char16_t* name : {u"Old", u"New"}) {
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
      layer->setName(name);
      const OdDbObjectId id = layers->add(layer);
      // Only the id of Old is kept, for the line below; New is later found by its name.
      if (OdString(name) == u"Old") old = id;
    }
    OdDbBlockTableRecordPtr ms = a->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    OdDbLinePtr line = OdDbLine::createObject();
    line->setLayer(old);
    line->setEndPoint(OdGePoint3d(10, 10, 0));
    ms->appendOdDbEntity(line);
    ms.release();
    layers.release();
    odDbWriteFile(a, OdString(win::utf8ToUtf16((dir / "a.dwg").string())));
  }
  // The dialog's answers stand before the request that opens it, so they are ready when it comes
  // up. 59400 and 59402 choose New as the replacement, and 59404 takes that decision. QSAVE then
  // writes over a.dwg, the file read back below.
  std::ofstream(dir / "run.scr") << "OPEN\na.dwg\n!dialog\nclick 59400\nselect 59402 \"New\"\nclick 59404\n!end\n"
                                    "EXPTEST\n0 select Old\n0 deleteui\n0 names\n\nQSAVE\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" EXPLORER_TEST_PLUGIN
                              "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  const size_t deleted = out.find("EXPTEST deleteui done\n");
  ASSERT_NE(deleted, std::string::npos) << out;
  // Searched from the position of the deletion's answer, so that a list printed before it could
  // not satisfy the check.
  EXPECT_NE(out.find("EXPTEST names 0|New\n", deleted), std::string::npos) << out;
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr a = odDbReadFile(OdString(win::utf8ToUtf16((dir / "a.dwg").string())), strict);
  OdDbSymbolTablePtr layers = a->getLayerTableId().safeOpenObject();
  EXPECT_FALSE(layers->has(u"Old"));
  OdDbBlockTableRecordPtr ms = a->getModelSpaceId().safeOpenObject();
  int onNew = 0;
  // Adds one for each entity on New. The count of 1 shows that the line outlived its old layer;
  // had it been erased with Old, the count would be 0.
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step())
    onNew += OdDbEntity::cast(it->objectId().safeOpenObject())->layer() == OdString(u"New");
  EXPECT_EQ(onNew, 1);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// EXPLIST in Orva.exe: a category's list over the current drawing in the test dialog, driven and pictured
// by the scripted user and closed with OK; a category out of range is refused without a dialog, and the
// scripted record editor is the model's again once the dialog is gone. The layer list's changes, made
// through its cells and the host's dialogs, are in the saved drawing and its DXF.
TEST(ExplorerInTheHost, TheListCommandShowsACategorysList) {
  char pattern[] = "/tmp/orva-explorer-list-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  // Pictures go beside the plug-in and not into the temporary folder, so they are still there
  // after the test has cleaned up.
  const fs::path snapshots = fs::path(EXPLORER_TEST_PLUGIN).parent_path() / "explorer";
  fs::create_directories(snapshots);
  // These pictures are removed before the run, so finding them afterwards means that this run made
  // them.
  for (const char* name : {"explorer_explist_layers.png", "explorer_host_transparency.png", "explorer_host_lineweight.png",
                           "explorer_host_linetype.png", "explorer_explist_ucs.png"})
    fs::remove(snapshots / name);
  // Rows: 0, Walls, Doors.
  std::ofstream(dir / "run.scr") << "EXPTEST\n0 add Walls\n0 add Doors\n4 add North\n3 add Wall\n\n"
                                    "!dialog\n"
                                    "cell 1001 1 4\ncell 1001 2 3\ncell 1001 1 9\ncell 1001 2 11\ncell 1001 1 5\n"
                                    "color 255 0 0\ncell 1001 1 1\n"
                                    "expect 12013 { snapshot explorer_host_transparency; type 1001 \"50\"; ok }\ncell 1001 1 7\n"
                                    "expect 12012 { snapshot explorer_host_lineweight; select 1001 \"0.50 mm\"; ok }\ncell 1001 2 6\n"
                                    "expect 12011 { snapshot explorer_host_linetype; select 1001 \"ByBlock\"; ok }\ncell 1001 2 2\n"
                                    "settle\nsnapshot explorer_explist_layers\n"
                                    "cell 1001 2 12\ntype focus \"the garden door\"\nkey focus enter\n"
                                    "settle\nsnapshot explorer_explist_layers_description\nok\n!end\n"
                                    "EXPLIST\n0\n"
                                    "!dialog\nsettle\nsnapshot explorer_explist_linetypes\nok\n!end\nEXPLIST\n1\n"
                                    "!dialog\ncell 1001 14 1\ntype focus \"25\"\nkey focus enter\n"
                                    "cell 1001 14 3\ntype focus \"1,-1,1\"\nkey focus enter\nsettle\nsnapshot explorer_explist_views\nok\n!end\n"
                                    "EXPLIST\n4\n"
                                    "!dialog\ncell 1001 7 1\ntype focus \"1,2,3\"\nkey focus enter\n"
                                    "cell 1001 7 3\ntype focus \"0,0,1\"\nkey focus enter\ncell 1001 1 0\n"
                                    "settle\nsnapshot explorer_explist_ucs\nok\n!end\nEXPLIST\n3\n"
                                    "LAYOUT\nSet\nLayout1\nMVIEW\n10,10\n110,80\n"
                                    "!dialog\ncell 1001 2 10\ncolor 0 0 255\ncell 1001 1 12\n"
                                    "expect 12013 { type 1001 \"30\"; ok }\ncell 1001 1 15\n"
                                    "settle\nsnapshot explorer_explist_layout_layers\nok\n!end\nEXPLIST\n9\n"
                                    "EXPLIST\n10\nEXPLIST\nlayers\n"
                                    "EXPTEST\n0 select Walls\n0 copy\n\n"
                                    "SAVEAS\n"
                                 << (dir / "a.dwg").string() << "\nDXFOUT\n" << (dir / "a.dxf").string() << "\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" + snapshots.string() + "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld '" EXPLORER_TEST_PLUGIN "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  size_t at = 0;
  // An answer gives the category and then the number of rows. Rows count from 0, which is why the
  // script edits North in row 14 of the 15 views and Wall in row 7 of the 8 coordinate systems.
  // The requests "10" and "layers" are refused, and the select and copy after them show that
  // requests outside the dialog still work.
  for (const char* answer : {"EXPLIST 0 3 1\n", "EXPLIST 1 3 1\n", "EXPLIST 4 15 1\n", "EXPLIST 3 8 1\n", "EXPLIST 9 3 1\n",
                             "EXPLIST error\n", "EXPLIST error\n", "EXPTEST select 1\n",
                             "EXPTEST copy 1\n"}) {
    at = out.find(answer, at);
    ASSERT_NE(at, std::string::npos) << answer << out;
  }
  for (const char* name : {"explorer_explist_layers.png", "explorer_host_transparency.png", "explorer_host_lineweight.png",
                           "explorer_host_linetype.png", "explorer_explist_linetypes.png", "explorer_explist_views.png",
                           "explorer_explist_ucs.png", "explorer_explist_layout_layers.png"})
    EXPECT_TRUE(fs::exists(snapshots / name)) << name;

  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr a = odDbReadFile(OdString(win::utf8ToUtf16((dir / "a.dwg").string())), strict);
  OdDbSymbolTablePtr layers = a->getLayerTableId().safeOpenObject();
  OdDbLayerTableRecordPtr walls = layers->getAt(u"Walls").safeOpenObject();
  OdDbLayerTableRecordPtr doors = layers->getAt(u"Doors").safeOpenObject();
  // Row 1 of the list is Walls and row 2 is Doors. The script changes both in turn, so a change
  // that landed in the wrong row shows up on the other layer here.
  EXPECT_TRUE(walls->isLocked());
  EXPECT_FALSE(walls->isPlottable());
  EXPECT_TRUE(walls->isFrozen());
  EXPECT_TRUE(walls->color().isByColor());
  EXPECT_EQ(walls->color().red(), 255);
  // The dialog takes a percentage and the layer keeps an alpha: 50 percent leaves 255 * 0.5 =
  // 127.5, stored as 127.
  EXPECT_EQ(oddbLayerTransparency(*walls).alpha(), 127);
  EXPECT_TRUE(doors->isOff());
  EXPECT_TRUE(doors->VPDFLT());
  // The dialog's "0.50 mm" is kept in hundredths of a millimetre, which is also why the DXF check
  // below expects 50.
  EXPECT_EQ(doors->lineWeight(), OdDb::kLnWt050);
  EXPECT_EQ(doors->linetypeObjectId(), a->getLinetypeByBlockId());
  EXPECT_EQ(doors->description(), OdString(u"the garden door"));
  // The layout list's changes went to Layout1's active viewport only (ezdxf below sees its other one
  // untouched).
  a->setTILEMODE(false);
  // Read only after TILEMODE is off, so that the active viewport is one of the layout's and not
  // one of model space.
  const OdDbObjectId own = a->activeViewportId();
  // Uses openObject, which gives null where safeOpenObject would throw, so the assertion below can
  // report a missing viewport.
  OdDbViewportPtr ownViewport = OdDbViewport::cast(own.openObject());
  ASSERT_FALSE(ownViewport.isNull());
  EXPECT_TRUE(ownViewport->isLayerFrozenInViewport(doors->objectId()));
  EXPECT_FALSE(ownViewport->isLayerFrozenInViewport(walls->objectId()));
  // Blue is an override for this viewport alone. The layer's own colour, set in the first list,
  // has to stay red, as the next check shows.
  EXPECT_EQ(walls->color(own).blue(), 255);
  EXPECT_EQ(walls->color().red(), 255);
  // The same conversion as for the layer itself: 30 percent leaves 255 * 0.7 = 178.5, stored as
  // 178.
  EXPECT_EQ(walls->transparency(own).alpha(), 178);
  OdDbViewTableRecordPtr north = OdDbSymbolTablePtr(a->getViewTableId().safeOpenObject())->getAt(u"North").safeOpenObject();
  EXPECT_DOUBLE_EQ(north->height(), 25.0);
  // Compares the direction only, so it doesn't matter whether the typed 1,-1,1 was stored with its
  // length or brought to unit length.
  EXPECT_TRUE(north->viewDirection().isParallelTo(OdGeVector3d(1, -1, 1)));
  OdDbUCSTableRecordPtr wall = OdDbSymbolTablePtr(a->getUCSTableId().safeOpenObject())->getAt(u"Wall").safeOpenObject();
  EXPECT_EQ(wall->origin(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(wall->yAxis(), OdGeVector3d(0, 0, 1));
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    // Prints a list with one entry for each viewport of Layout1, so the text shows the viewport
    // that was changed and also the one that wasn't. The transparency is rounded because an alpha
    // of 127 reads back as about 0.502.
    const std::string py = "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + (dir / "a.dxf").string() +
                           "'); w = d.layers.get('Walls'); o = d.layers.get('Doors'); "
                           "print(w.is_locked(), w.dxf.plot, w.is_frozen(), w.rgb, round(w.transparency, 2), "
                           "o.is_off(), o.dxf.lineweight, o.dxf.linetype, o.description, d.views.get('North').dxf.height, "
                           "tuple(d.ucs.get('Wall').dxf.origin), tuple(d.ucs.get('Wall').dxf.yaxis), "
                           "[v.frozen_layers for v in d.layouts.get('Layout1').viewports()], "
                           "[w.get_vp_overrides().get_rgb(v.dxf.handle) for v in d.layouts.get('Layout1').viewports()])\" > '" +
                           (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0) << readText(dir / "ezdxf.txt");
    // The second viewport has no frozen layer and reports (255, 0, 0), the layer's own red,
    // because the override belongs to the first one only.
    EXPECT_EQ(readText(dir / "ezdxf.txt"), "True 0 True (255, 0, 0) 0.5 True 50 ByBlock the garden door 25.0 (1.0, 2.0, 3.0) (0.0, 0.0, 1.0) "
                                           "[['Doors'], []] [(0, 0, 255), (255, 0, 0)]\n");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// EXPLIST 2 in Orva.exe: the text-style list edited through its cells and font combos by the scripted
// user, with a font folder of its own; the saved drawing keeps the sizes, oblique angle, flags and fonts,
// read strictly and by ezdxf from the DXF.
TEST(ExplorerInTheHost, TheListCommandEditsTextStyles) {
  char pattern[] = "/tmp/orva-explorer-styles-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path snapshots = fs::path(EXPLORER_TEST_PLUGIN).parent_path() / "explorer";
  fs::create_directories(snapshots);
  for (const char* name : {"explorer_explist_textstyles.png", "explorer_explist_font_combo.png", "explorer_explist_bigfont_combo.png",
                           "explorer_explist_style_combo.png"})
    fs::remove(snapshots / name);
  // A font folder of the test's own, handed over in ORVA_FONT_PATH, means that the two .shx
  // choices in the script don't depend on what the machine has installed.
  fs::create_directories(dir / "fonts");
  // Only the header line is written and no glyphs follow. The words "shapes" here and "bigfont" in
  // the next file are what sets the two kinds apart.
  std::ofstream(dir / "fonts" / "romans.shx", std::ios::binary) << "AutoCAD-86 shapes 1.1\r\n\x1a";
  std::ofstream(dir / "fonts" / "chineset.shx", std::ios::binary) << "AutoCAD-86 bigfont 1.0\r\n\x1a";
  // Rows: Standard, Notes, Titles.
  std::ofstream(dir / "run.scr") << "EXPTEST\n2 add Notes\n2 add Titles\n\n"
                                    "!dialog\n"
                                    "cell 1001 1 1\ntype focus \"3.5\"\nkey focus enter\n"
                                    "cell 1001 1 2\ntype focus \"0.8\"\nkey focus enter\n"
                                    "cell 1001 1 3\ntype focus \"15\"\nkey focus enter\n"
                                    "cell 1001 1 8\ncell 1001 1 10\n"
                                    "cell 1001 1 4\nsettle\nsnapshot explorer_explist_font_combo\nselect focus \"DejaVu Sans\"\n"
                                    "cell 1001 1 5\nsettle\nsnapshot explorer_explist_style_combo\nselect focus \"Oblique\"\n"
                                    "cell 1001 2 4\nselect focus \"romans.shx\"\n"
                                    "cell 1001 2 7\nsettle\nsnapshot explorer_explist_bigfont_combo\nselect focus \"chineset.shx\"\n"
                                    "settle\nsnapshot explorer_explist_textstyles\nok\n!end\nEXPLIST\n2\n"
                                    "SAVEAS\n"
                                 << (dir / "a.dwg").string() << "\nDXFOUT\n" << (dir / "a.dxf").string() << "\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_FONT_PATH='" + (dir / "fonts").string() + "' ORVA_REGISTRY='" +
                              (dir / "registry.db").string() + "' ORVA_UI_SNAPSHOTS='" + snapshots.string() + "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld '" EXPLORER_TEST_PLUGIN "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  // Three rows: Standard, Notes and Titles. The script relies on this order, with Notes edited in
  // row 1 and Titles in row 2.
  EXPECT_NE(out.find("EXPLIST 2 3 1\n"), std::string::npos) << out;
  for (const char* name : {"explorer_explist_textstyles.png", "explorer_explist_font_combo.png", "explorer_explist_bigfont_combo.png",
                           "explorer_explist_style_combo.png"})
    EXPECT_TRUE(fs::exists(snapshots / name)) << name;

  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr a = odDbReadFile(OdString(win::utf8ToUtf16((dir / "a.dwg").string())), strict);
  OdDbSymbolTablePtr styles = a->getTextStyleTableId().safeOpenObject();
  OdDbTextStyleTableRecordPtr notes = styles->getAt(u"Notes").safeOpenObject();
  EXPECT_DOUBLE_EQ(notes->textSize(), 3.5);
  EXPECT_DOUBLE_EQ(notes->xScale(), 0.8);
  // The cell takes degrees and the record keeps radians: 15 becomes about 0.2618. The small
  // tolerance allows for rounding in the conversion.
  EXPECT_NEAR(notes->obliquingAngle(), 15 * M_PI / 180, 1e-12);
  EXPECT_TRUE(notes->isBackwards());
  EXPECT_TRUE(notes->isVertical());
  // The script clicks columns 8 and 10 of the row and skips 9, so exactly two of the three flags
  // may be set.
  EXPECT_FALSE(notes->isUpsideDown());
  OdString typeface;
  // Both start as the opposite of what is expected, so a call that left them untouched would fail
  // the checks.
  bool bold = true, italic = false;
  int charset = -1, pitch = -1;
  notes->font(typeface, bold, italic, charset, pitch);
  EXPECT_EQ(typeface, OdString(u"DejaVu Sans"));
  EXPECT_FALSE(bold);
  EXPECT_TRUE(italic);
  // Picking a typeface must leave no font file behind in the style; Titles below is the reverse
  // case, with files and no typeface chosen.
  EXPECT_EQ(notes->fileName(), OdString());
  OdDbTextStyleTableRecordPtr titles = styles->getAt(u"Titles").safeOpenObject();
  EXPECT_EQ(titles->fileName(), OdString(u"romans.shx"));
  EXPECT_EQ(titles->bigFontFileName(), OdString(u"chineset.shx"));
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string py = "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + (dir / "a.dxf").string() +
                           "'); n = d.styles.get('Notes'); t = d.styles.get('Titles'); "
                           "print(n.dxf.height, n.dxf.width, round(n.dxf.oblique, 6), n.dxf.generation_flags, n.dxf.flags, "
                           "n.get_extended_font_data(), t.dxf.font, t.dxf.bigfont)\" > '" + (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0) << readText(dir / "ezdxf.txt");
    // The flags are the DXF values: generation flag 2 means backwards and style flag 4 means
    // vertical. The font data lists italic before bold, so True, False agrees with the checks on
    // the record above.
    EXPECT_EQ(readText(dir / "ezdxf.txt"), "3.5 0.8 15.0 2 4 ('DejaVu Sans', True, False) romans.shx chineset.shx\n");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// The explorer's attach operations in Orva.exe with the reference manager and the raster application
// loaded: a drawing chosen in the attach dialog goes to Tolvane's XREF with the dialog's parameters, an
// image to the raster application's IMAGEATTACH, a PDF to the host's PDFATTACH; the drawing saved holds
// the three, read again strictly.
TEST(ExplorerInTheHost, ReferencesImagesAndPdfsAreAttached) {
  char pattern[] = "/tmp/orva-explorer-attach-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  writePlan(dir);
  // A one-pixel PNG and a file that passes for a PDF (the host only checks that it is there).
  const unsigned char png[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
      0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x04, 0x00, 0x00, 0x00, 0xb5, 0x1c, 0x0c, 0x02, 0x00,
      0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0x64, 0x60, 0x00, 0x00, 0x00, 0x06, 0x00,
      0x02, 0x30, 0x81, 0xd0, 0x2f, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  // Written by its size and in binary mode, because the data holds zero bytes and line-end bytes
  // that must arrive unchanged.
  std::ofstream(dir / "site.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
  std::ofstream(dir / "sheet.pdf") << "%PDF-1.4\n";
  // Two dialog answers come first, ahead of the requests that bring the dialogs up. Each path is
  // followed by its placement: 3,4 for the drawing, 20,0 for the image, and 40,0 with the scale 2
  // for the PDF. The empty lines are input as well, so removing one would shift everything after
  // it, up to the SAVEAS.
  std::ofstream(dir / "run.scr") << "!dialog\nok\n!end\n!dialog\nok\n!end\n"
                                    "EXPTEST\n8 attach\n"
                                 << (dir / "plan.dwg").string() << "\n3,4\n8 image " << (dir / "site.png").string()
                                 << "\n20,0\n8 underlay " << (dir / "sheet.pdf").string()
                                 << "\n\n40,0\n2\n\n\nSAVEAS\n" << (dir / "out.dwg").string() << "\n";
  const std::string log = (dir / "orva.txt").string();
  // Loads two applications besides the test plug-in, since the drawing and the image are attached
  // by their commands, while the PDF goes through the host's own.
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld Tolvane.orx /ld '" ORVA_BIN_DIR
                              "/MirenRasterSDS.dll' /ld '" EXPLORER_TEST_PLUGIN "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16((dir / "out.dwg").string())), strict);
  ASSERT_FALSE(db.isNull()) << out;
  // Each entity found becomes one line of text, so a single comparison covers kind, order and
  // values, and a failure prints what was there instead.
  std::vector<std::string> placed;
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = ms->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().safeOpenObject());
    // The raw pointer outlives the temporary smart pointer it came from; entity holds the object
    // for the rest of the pass.
    if (OdDbBlockReference* reference = OdDbBlockReference::cast(entity).get()) {
      OdDbBlockTableRecordPtr block = reference->blockTableRecord().safeOpenObject();
      // Adds " not external" only when the block isn't a reference. A plain insert of the same
      // name at 3,4 would therefore not match the expected text.
      placed.push_back("xref " + win::utf16ToUtf8(block->getName().c_str()) + " " +
                       std::to_string(int(reference->position().x)) + "," + std::to_string(int(reference->position().y)) +
                       (block->isFromExternalReference() ? "" : " not external"));
    } else if (OdDbRasterImage* image = OdDbRasterImage::cast(entity).get()) {
      OdDbRasterImageDefPtr def = image->imageDefId().safeOpenObject();
      // Only the file name is compared, since the folder has a different name in each run.
      placed.push_back("image " + fs::path(win::utf16ToUtf8(def->sourceFileName().c_str())).filename().string());
    } else if (OdDbPdfReference* pdf = OdDbPdfReference::cast(entity).get()) {
      placed.push_back("pdf " + std::to_string(int(pdf->position().x)) + " " + std::to_string(int(pdf->scaleFactors().sx)));
    }
  }
  EXPECT_EQ(placed, (std::vector<std::string>{"xref plan 3,4", "image site.png", "pdf 40 2"})) << out;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// EXPLIST over the lists of dimension styles, blocks, layouts and references and the summary (-1), each
// pictured in details and, where it has them, in thumbnails; the changes made through them (a style and
// a layout renamed, a block's base point, a reference's new file) are in the saved drawing, read again
// strictly, and in its DXF as ezdxf reads it.
TEST(ExplorerInTheHost, TheListCommandShowsTheRecordLists) {
  char pattern[] = "/tmp/orva-explorer-records-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  const fs::path snapshots = fs::path(EXPLORER_TEST_PLUGIN).parent_path() / "explorer";
  fs::create_directories(snapshots);
  const std::vector<std::string> pictures = {"explorer_explist_dimstyles", "explorer_explist_blocks", "explorer_explist_block_icons",
                                             "explorer_explist_layouts", "explorer_explist_layout_icons", "explorer_explist_xrefs",
                                             "explorer_explist_xref_icons", "explorer_explist_summary"};
  // The same list of names serves for this removal and for the check after the run, so a picture
  // left by an earlier run can't pass for a new one.
  for (const std::string& name : pictures) fs::remove(snapshots / (name + ".png"));
  writePlan(dir);
  // A second file with the same content under another name: only the path tells whether the
  // reference was really given its new file.
  fs::copy_file(dir / "plan.dwg", dir / "plan2.dwg");
  // The setup gives each list something to change: the block Gate, then Door, the dimension style
  // Narrow and the attached plan. Each dialog block stands before the EXPLIST it answers. The path
  // of plan2.dwg comes after "EXPLIST 8" instead, as input for the choice of a file made from that
  // list. The forms "6icons", "5icons" and "8icons" show the same lists as thumbnails.
  std::ofstream(dir / "run.scr")
      << "LINE\n0,0\n10,10\n\nBLOCK\nGate\n0,0\nL\n\n"
         "EXPTEST\n6 add Door\n7 add Narrow\n\n"
         "!dialog\nok\n!end\nEXPTEST\n8 attach\n" << (dir / "plan.dwg").string() << "\n3,4\n\n"
         // Dimension styles: Narrow (row 0) made current by a click, which rebuilds the rows, then renamed
         // by its label (F2).
         "!dialog\ncell 1001 0 0\nkey 1001 f2\ntype focus \"Slim\"\nkey focus enter\nsettle\nsnapshot explorer_explist_dimstyles\nok\n!end\n"
         "EXPLIST\n7\n"
         // Blocks: Door's base point in its cell, then the thumbnails.
         "!dialog\ncell 1001 1 2\ntype focus \"5,6,0\"\nkey focus enter\nsettle\nsnapshot explorer_explist_blocks\nok\n!end\n"
         "EXPLIST\n6\n"
         "!dialog\nsettle\nsnapshot explorer_explist_block_icons\nok\n!end\nEXPLIST\n6icons\n"
         // Layouts: Layout1 (row 1) renamed by its label.
         "!dialog\ncell 1001 1 0\ncell 1001 1 0\ntype focus \"Plan\"\nkey focus enter\nsettle\nsnapshot explorer_explist_layouts\nok\n!end\n"
         "EXPLIST\n5\n"
         "!dialog\nsettle\nsnapshot explorer_explist_layout_icons\nok\n!end\nEXPLIST\n5icons\n"
         // References: the drawing's saved path pressed, and another file chosen.
         "!dialog\ncell 1001 0 6\nsettle\nsnapshot explorer_explist_xrefs\nok\n!end\nEXPLIST\n8\n" << (dir / "plan2.dwg").string() << "\n"
         "!dialog\nsettle\nsnapshot explorer_explist_xref_icons\nok\n!end\nEXPLIST\n8icons\n"
         "!dialog\nsettle\nsnapshot explorer_explist_summary\nok\n!end\nEXPLIST\n-1\n"
         "EXPLIST\n-2\n"
         "SAVEAS\n" << (dir / "a.dwg").string() << "\nDXFOUT\n" << (dir / "a.dxf").string() << "\n";
  const std::string log = (dir / "orva.txt").string();
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' ORVA_UI_SNAPSHOTS='" + snapshots.string() + "' timeout 120 '" ORVA_BIN_DIR
                              "/Orva.exe' /nologo /ld Tolvane.orx /ld '" EXPLORER_TEST_PLUGIN "' /b run.scr > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  size_t at = 0;
  // Blocks has two rows, Gate and Door: the attached plan is a reference and is counted in list 8
  // only. The thumbnail runs have to report the same number of rows as the details, and -2 is
  // refused although -1 shows the summary.
  for (const char* answer : {"EXPLIST 7 2 1\n", "EXPLIST 6 2 1\n", "EXPLIST 6 2 1\n", "EXPLIST 5 2 1\n", "EXPLIST 5 2 1\n",
                             "EXPLIST 8 1 1\n", "EXPLIST 8 1 1\n", "EXPLIST -1 14 1\n", "EXPLIST error\n"}) {
    at = out.find(answer, at);
    ASSERT_NE(at, std::string::npos) << answer << out;
  }
  for (const std::string& name : pictures) EXPECT_TRUE(fs::exists(snapshots / (name + ".png"))) << name;

  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr a = odDbReadFile(OdString(win::utf8ToUtf16((dir / "a.dwg").string())), strict);
  ASSERT_FALSE(a.isNull());
  OdDbSymbolTablePtr styles = a->getDimStyleTableId().safeOpenObject();
  EXPECT_TRUE(styles->has(u"Slim"));
  // Together with the check for Slim this tells a rename from a copy, which would leave both names
  // in the table.
  EXPECT_FALSE(styles->has(u"Narrow"));
  OdDbSymbolTablePtr blocks = a->getBlockTableId().safeOpenObject();
  EXPECT_EQ(OdDbBlockTableRecordPtr(blocks->getAt(u"Door").safeOpenObject())->origin(), OdGePoint3d(5, 6, 0));
  OdDbBlockTableRecordPtr plan = blocks->getAt(u"plan").safeOpenObject();
  // Looks for the file name inside the path, because the folder in front of it changes with each
  // run.
  EXPECT_NE(std::u16string(plan->pathName().c_str()).find(u"plan2.dwg"), std::u16string::npos);
  OdDbDictionaryPtr layouts = a->getLayoutDictionaryId().safeOpenObject();
  // Layouts are kept in a dictionary under their names, so finding the key "Plan" shows that the
  // rename reached the dictionary too.
  EXPECT_FALSE(layouts->getAt(u"Plan").isNull());
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string py = "/usr/bin/python3 -c \"import ezdxf; d = ezdxf.readfile('" + (dir / "a.dxf").string() +
                           "'); print(sorted(s.dxf.name for s in d.dimstyles), tuple(d.blocks.get('Door').block.dxf.base_point), "
                           "'Plan' in d.layouts.names(), d.blocks.get('plan').block.dxf.xref_path.endswith('plan2.dwg'))\" > '" +
                           (dir / "ezdxf.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(py.c_str()), 0) << readText(dir / "ezdxf.txt");
    // The whole list of styles is compared, so a leftover Narrow would show here as well. In the
    // path only the end is tested, for the same reason as above.
    EXPECT_EQ(readText(dir / "ezdxf.txt"), "['Slim', 'Standard'] (5.0, 6.0, 0.0) True True\n");
  }
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// b attaches 1,030 drawings of their own: a load of b stops at its bound. The explorer's reload of b, and
// its change of b's path, say so in the line the opening of the drawing placing b says it in.
TEST(ExplorerInTheHost, ReferencesLeftUnresolvedForTheReadBoundAreToldAtReloadAndPathChange) {
  char pattern[] = "/tmp/orva-explorer-bound-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path dir = pattern;
  writePlan(dir);
  auto write = [&](const char* name, const char* attached, int times) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    // The block's name is the file name with the pass number after it, so the single reference in
    // top.dwg is called "b.dwg0". The script uses that name.
    for (int i = 0; i < times; ++i)
      OdDbXRefManExt::addNewXRefDefBlock(db, OdString(attached), OdString(attached) + OdString().format(u"%d", i), false);
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / name).string())));
  };
  {
    OdDbDatabasePtr b = OdDbDatabase::create();
    // 1030 is a little over the 1,024 drawings that one load reads, and every reference has a file
    // of its own. Repeating one file would not reach that bound, since it counts drawings and not
    // references.
    for (int i = 0; i < 1030; ++i) {
      const OdString file = OdString().format(u"p%d.dwg", i);
      odDbWriteFile(OdDbDatabase::create(), OdString(win::utf8ToUtf16(dir.string())) + OdString(u"/") + file);
      OdDbXRefManExt::addNewXRefDefBlock(b, file, OdString().format(u"p%d", i), false);
    }
    odDbWriteFile(b, OdString(win::utf8ToUtf16((dir / "b.dwg").string())));
  }
  write("top.dwg", "b.dwg", 1);
  // The path given to setpath is the one the reference already has, so the change loads the same
  // b.dwg again and meets the bound again.
  std::ofstream(dir / "run.scr") << "EXPTEST\n8 reload b.dwg0\n8 setpath b.dwg0|b.dwg\n\n";
  const std::string log = (dir / "orva.txt").string();
  // top.dwg is named on the command line, so it is opened without a request in the script, and
  // that opening gives the first of the three messages.
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" ORVA_BIN_DIR "/Orva.exe' /nologo /ld '" EXPLORER_TEST_PLUGIN
                              "' /b run.scr top.dwg > '" + log + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readText(log);
  const std::string out = readText(log);
  // Starts at the word "references", so whatever stands before it in the line, such as a count, is
  // left open.
  const std::string line = "references were left unresolved: one load reads at most 1,024 drawings, 16,384 times in all\n";
  size_t lines = 0;
  // Counts the occurrences by searching on from one character past the last one found; without the
  // + 1 it would find the same place for ever.
  for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++lines;
  // One each for the opening, the reload and the path change. A message missing from any of them,
  // or given twice, changes the count.
  EXPECT_EQ(lines, 3u) << out;
  // Reaching the bound is told but is no failure: the path change still has to report that it was
  // done.
  EXPECT_NE(out.find("EXPTEST setpath done\n"), std::string::npos) << out;
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
