// End to end in Orva.exe: a probe plug-in runs the row path input as a command would (points, arcs,
// undo, close, a picked curve, keywords, Escape, a taken-over polyline) and lays a row of a placed bar
// along a drawn path; the drawing saved, reopened strictly and pictured. Folder kept in
// build/tests/rowcmd-pictures/ for a person to look at.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "Db2dPolyline.h"
#include "DbCircle.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "DbXline.h"
#include "PvReoBaseExports.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"
#include "definition_env.h"
#include "drawn_mark.h"
#include "row_env.h"
#include "formwork_element.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
    if (at == 0 || output[at - 1] == '\n') lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

int runOrva(const fs::path& dir, std::string& output) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "RowProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return status;
}

std::string handleOf(OdDbObjectId id) { return "#" + win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// element.dwg: an element and a row of ten bars (mark 3, from the origin to `bar`) at 300 climbing from
// the origin to 3000,1500 in the element's cut; the row's handle.
std::string writeClimbingRow(const fs::path& dir, const OdGeVector3d& bar) {
  ScratchDrawing drawing;
  OdDbDatabase* db = drawing.get();
  FormworkElement element(db);
  element.remember(-1, -1, -1, 2);
  SetActualFormwork(element.id);
  OdDbObjectId definition;
  YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {bar.x, bar.y, bar.z}});
  d->setNrItemSimple(u"3");
  EXPECT_EQ(storeDrawnMark(db, d.get(), definition), 0);
  YlRcBarRowReferencePtr r = makeRow(definition, {{0, 0}, {3000, 1500}}, 0, {{10, 300}}, 0);
  r->setFormworkCutId(element.cuts[2]);
  const std::string row = handleOf(appendToModel(db, r.get()));
  odDbWriteFile(db, OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  SetActualFormwork(OdDbObjectId());
  return row;
}

TEST(RowCommandHost, PathInputAndARowLaidAlongIt) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "rowcmd-pictures";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string bar, circle, picked, tilted, old;
  {
    // An element with a current cut holding one bar, a circle and a polyline to pick.
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    FormworkElement element(db);
    element.remember(-1, -1, -1, 0);
    SetActualFormwork(element.id);
    const OdDbObjectId definition = db->addOdDbObject(makeBar({{0, 0, 0}, {0, 0.4, 0}}).get());
    OdDbObjectPtr reference(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                                 OdGeVector3d::kZAxis, element.cuts[0], definition,
                                                 YlRcCoverArray(), 1.0),
                            kOdRxObjAttach);
    bar = handleOf(appendToModel(db, OdDbEntity::cast(reference).get()));
    OdDbCirclePtr c = OdDbCircle::createObject();
    c->setCenter(OdGePoint3d(5000, 5000, 0));
    c->setRadius(500);
    circle = handleOf(appendToModel(db, c.get()));
    OdDbPolylinePtr p = OdDbPolyline::createObject();
    p->addVertexAt(0, OdGePoint2d(0, 3000));
    p->addVertexAt(1, OdGePoint2d(1000, 3000));
    p->addVertexAt(2, OdGePoint2d(1000, 4000));
    picked = handleOf(appendToModel(db, p.get()));
    OdDbPolylinePtr t = OdDbPolyline::createObject();
    t->addVertexAt(0, OdGePoint2d(0, 0));
    t->addVertexAt(1, OdGePoint2d(500, 0));
    t->setNormal(OdGeVector3d(0, 1, 1).normal());
    tilted = handleOf(appendToModel(db, t.get()));
    OdDb2dPolylinePtr o = OdDb2dPolyline::createObject();
    old = handleOf(appendToModel(db, o.get()));
    for (const OdGePoint3d& v : {OdGePoint3d(3000, 0, 0), OdGePoint3d(4000, 0, 0), OdGePoint3d(4000, 1000, 0)}) {
      OdDb2dVertexPtr vertex = OdDb2dVertex::createObject();
      vertex->setPosition(v);
      if (v.y == 0 && v.x == 4000) vertex->setBulge(0.5);
      o->appendVertex(vertex);
    }
    odDbWriteFile(db, OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "element.dwg").string() << "\n"
      // Points, the arc option (text 5267), an arc by drag samples, undo after it, the arc again, close.
      << "RPPATH\n0\n0\n0,0\n100,0\nArc\ndrag 150,50\n200,100\nUndo\ndrag 180,80\n200,100\nClose\n"
      // Enter first, then a circle (circles allowed), then a keyword first, then Escape.
      << "RPPATH\n1\n0\n\n" << circle << " 5000,5500\n"
      << "RPPATH\n0\n0\nLeft\n"
      // A tilted polyline is refused with text 5278; an old-style one is taken.
      << "RPPATH\n0\n0\n\n" << tilted << "\n" << old << "\n"
      << "RPPATH\n0\n0\n0,0\n^C\n"
      // Taking over a picked polyline: it goes, a closed temporary path with its vertices takes its place.
      << "RPPATH\n1\n1\n\n" << picked << "\n"
      // A row of the bar: five bars from 100 at 500 along a line and an arc.
      << "RPROW\n" << bar << "\n5\n100\n500\n0\n0\n0,0\n1000,0\nArc\ndrag 1500,500\n2000,1000\n\n"
      << "SAVEAS\n" << (dir / "row.dwg").string() << "\n"
      << "PNGOUT\n" << (dir / "row.png").string() << "\n\n\n"
      << "QUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  const std::vector<std::string> paths = linesStarting(output, "PATH");
  ASSERT_EQ(paths.size(), 7u) << output;
  // The arc of the undone attempt is gone; its start vertex keeps the bulge of the arc drawn again.
  EXPECT_EQ(paths[0].substr(0, 45), "PATH 5100 picked=0 angle=0.0000 0.0,0.0,0.000") << output;
  EXPECT_NE(paths[0].find(" 200.0,100.0,"), std::string::npos) << output;
  EXPECT_NE(paths[0].find(" 0.0,0.0,0.0000", 20), std::string::npos) << output;  // closed back to the start
  EXPECT_EQ(paths[1], "PATH 5100 picked=1 angle=0.0000 5000.0,5500.0,1.0000 5000.0,4500.0,1.0000 "
                      "5000.0,5500.0,0.0000") << output;
  EXPECT_EQ(paths[2].substr(0, 10), "PATH -5005") << output;
  EXPECT_EQ(paths[3], "PATH 5100 picked=1 angle=0.0000 3000.0,0.0,0.0000 4000.0,0.0,0.5000 "
                      "4000.0,1000.0,0.0000") << output;
  EXPECT_NE(output.find("-> The curve does not lie in the plane of the path."), std::string::npos) << output;
  EXPECT_EQ(paths[4].substr(0, 9), "PATH 5000") << output;
  EXPECT_EQ(paths[5], "PATH 5100 picked=1 angle=0.0000 0.0,3000.0,0.0000 1000.0,3000.0,0.0000 "
                      "1000.0,4000.0,0.0000") << output;
  const std::vector<std::string> laid = linesStarting(output, "LAID");
  ASSERT_EQ(laid.size(), 1u) << output;
  // The third bar lies 100 into the arc.
  EXPECT_EQ(laid[0].substr(0, 37), "LAID 0 100.0,0.0 600.0,0.0 1099.8,5.0") << output;
  const std::vector<std::string> rows = linesStarting(output, "ROW ");
  ASSERT_EQ(rows.size(), 1u) << output;
  EXPECT_EQ(rows[0].substr(0, 13), "ROW 0 bars=5 ") << output;
  EXPECT_EQ(output.find("PNGOUT skipped YlRcBarRowReference"), std::string::npos) << output;
  EXPECT_TRUE(fs::exists(dir / "row.png")) << output;

  // Reopened strictly: the row with its path, its bars and the picked polyline taken over.
  OdDbFileReadOptions strict;
  std::vector<OdString> warnings;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbReadFile(OdString((dir / "row.dwg").u16string().c_str()), strict);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  int rowsFound = 0;
  bool pickedFound = false;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (handleOf(e->objectId()) == picked) pickedFound = true;
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(e);
    if (row.isNull()) continue;
    ++rowsFound;
    EXPECT_EQ(row->getNrBar(false), 5);
    OdDbPolylinePtr axis = row->getPoly();
    ASSERT_FALSE(axis.isNull());
    EXPECT_EQ(axis->numVerts(), 3u);
    EXPECT_NE(axis->getBulgeAt(1), 0.0);
  }
  EXPECT_EQ(rowsFound, 1);
  EXPECT_FALSE(pickedFound);
}

// The rebuild of a multiple row in the program: a row climbing through the band between y = 500 and
// y = 1500 becomes two rows of varying bars under marks 4 and 5, the two limit lines beside them; saved,
// reopened strictly and pictured (build/tests/rowcmd-fold/).
TEST(RowCommandHost, ARowFoldedIntoTheBand) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "rowcmd-fold";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string row = writeClimbingRow(dir, OdGeVector3d(0.4, 0, 0));
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "element.dwg").string() << "\n"
                                 << "RPFOLD\n" << row << " 0,0\n0\n1000\n-5000,500\n5000,500\n"
                                 << "SAVEAS\n" << (dir / "folded.dwg").string() << "\n"
                                 << "PNGOUT\n" << (dir / "folded.png").string() << "\n\n\n"
                                 << "QUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  const std::vector<std::string> folds = linesStarting(output, "FOLD");
  ASSERT_EQ(folds.size(), 1u) << output;
  EXPECT_EQ(folds[0], "FOLD rows=2 pieces=2 lines=2") << output;
  EXPECT_TRUE(fs::exists(dir / "folded.png")) << output;

  OdDbFileReadOptions strict;
  std::vector<OdString> warnings;
  strict.strict = true;
  strict.warnings = &warnings;
  OdDbDatabasePtr back = odDbReadFile(OdString((dir / "folded.dwg").u16string().c_str()), strict);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  std::vector<int32_t> marks;
  int xlines = 0;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (!OdDbXline::cast(e).isNull()) ++xlines;
    YlRcBarRowVarReferencePtr folded = YlRcBarRowVarReference::cast(e);
    if (folded.isNull()) continue;
    YlRcBarDefinitionPtr mark = YlRcBarDefinition::cast(folded->getBarDefinitionId().openObject());
    ASSERT_FALSE(mark.isNull());
    marks.push_back(mark->getNrItemInt());
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, std::vector<int32_t>({4, 5})) << output;
  EXPECT_EQ(xlines, 2) << output;
}

struct MultiRowsFound {
  std::vector<int32_t> marks;  // of the rows of varying bars
  int foldedBars = 0, rows = 0, rowBars = 0, xlines = 0;
};

MultiRowsFound reopenStrictly(const fs::path& file) {
  OdDbFileReadOptions strict;
  std::vector<OdString> warnings;
  strict.strict = true;
  strict.warnings = &warnings;
  MultiRowsFound found;
  OdDbDatabasePtr back = odDbReadFile(OdString(file.u16string().c_str()), strict);
  EXPECT_FALSE(back.isNull());
  if (back.isNull()) return found;
  EXPECT_TRUE(warnings.empty());
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    if (!OdDbXline::cast(e).isNull()) ++found.xlines;
    if (YlRcBarRowVarReferencePtr folded = YlRcBarRowVarReference::cast(e)) {
      YlRcBarDefinitionPtr mark = YlRcBarDefinition::cast(folded->getBarDefinitionId().openObject());
      EXPECT_FALSE(mark.isNull());
      if (!mark.isNull()) found.marks.push_back(mark->getNrItemInt());
      found.foldedBars += folded->getNrBar(false);
    } else if (YlRcBarRowReferencePtr laid = YlRcBarRowReference::cast(e)) {
      ++found.rows;
      found.rowBars += laid->getNrBar(false);
    }
  }
  std::sort(found.marks.begin(), found.marks.end());
  return found;
}

// The multiple rows of a running row command in the program: a row prepared as the trimming command does
// up to its path step, its bar laid again across its span and folded into the band above the drawn line,
// first through SettingMultiRow with the script's values (a rebuild, other values, no rebuild), then
// through the multiple-rows dialog with the values typed into it; each saved, reopened strictly and
// pictured (build/tests/rowcmd-multirow/).
TEST(RowCommandHost, MultipleRowsOfARunningRowCommand) {
  const fs::path dir = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "rowcmd-multirow";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string row = writeClimbingRow(dir, OdGeVector3d(0, 0.4, 0));
  const std::string pathStep = "1500,500\n5000,500\n\n\n";
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "element.dwg").string() << "\n"
      << "RPMULTI\n" << row << " 0,0\n6\n0\n" << pathStep
      << "300\n1000\n0\n1\n" << "250\n800\n100\n1\n" << "200\n900\n0\n0\n" << "0\n"
      << "SAVEAS\n" << (dir / "called.dwg").string() << "\n"
      << "PNGOUT\n" << (dir / "called.png").string() << "\n\n\n"
      << "OPEN\n" << (dir / "element.dwg").string() << "\n"
      << "RPMULTI\n" << row << " 0,0\n6\n1\n" << pathStep
      << "!window 142\ntype 1022 \"300\"\nkey 1022 enter\ntype 1025 \"1000\"\nkey 1025 enter\nok\n!end\n"
      << "SAVEAS\n" << (dir / "dialog.dwg").string() << "\n"
      << "PNGOUT\n" << (dir / "dialog.png").string() << "\n\n\n"
      << "QUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // Rebuilt: the laid row goes into the two folded rows; not rebuilt: it stands beside the last rebuild's,
  // with as many bars as the laying counted.
  EXPECT_EQ(linesStarting(output, "MULTI"),
            std::vector<std::string>({"MULTI path 5100", "MULTI 1 bars=0 laid=9 rows=2 lines=2",
                                      "MULTI 1 bars=0 laid=10 rows=2 lines=2", "MULTI 1 bars=12 laid=12 rows=2 lines=2",
                                      "MULTI path 5100", "MULTI dialog 1", "MULTI 1 bars=0 laid=9 rows=2 lines=2"}))
      << output;
  EXPECT_TRUE(fs::exists(dir / "called.png")) << output;
  EXPECT_TRUE(fs::exists(dir / "dialog.png")) << output;
  const MultiRowsFound called = reopenStrictly(dir / "called.dwg");
  const MultiRowsFound dialog = reopenStrictly(dir / "dialog.dwg");
  // The folded rows under consecutive new marks, the laid row beside them only without a rebuild.
  for (const MultiRowsFound* found : {&called, &dialog}) {
    EXPECT_EQ(found->marks, std::vector<int32_t>({4, 5})) << output;
    EXPECT_EQ(found->xlines, 2) << output;
  }
  EXPECT_EQ(called.rows, 1);
  EXPECT_EQ(dialog.rows, 0);
  // The laid row kept beside them holds as many bars as were laid, the one at the reference point once.
  EXPECT_EQ(called.rowBars, 12);
  // The folded rows hold the bars of their rebuild's spacing: 250 in the script, 300 typed in the dialog.
  EXPECT_EQ(called.foldedBars, 10);
  EXPECT_EQ(dialog.foldedBars, 9);
}

}  // namespace
