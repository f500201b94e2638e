// External references: loading a drawing named by a block record, its dependent records, unloading,
// detaching, binding, nesting, and what files and DXF keep of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "Ge/GeExtents3d.h"
#include "Ge/GeScale3d.h"
#include "OdError.h"
#include "RxObjectImpl.h"
#include "db_test_util.h"
#include "file_test_util.h"

namespace fs = std::filesystem;

namespace {
OdString text(const fs::path& p) { return OdString(p.string().c_str()); }

OdDbObjectId recordIn(OdDbDatabase* db, const OdDbObjectId& tableId, const char* name) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
  return table->getAt(OdString(name));
}

OdDbObjectId addLinetype(OdDbDatabase* db, const char* name) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite));
  OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::createObject();
  lt->setName(OdString(name));
  return table->add(lt);
}

OdDbObjectId addLayer(OdDbDatabase* db, const char* name, const OdDbObjectId& linetype = OdDbObjectId()) {
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(db->getLayerTableId().safeOpenObject(OdDb::kForWrite));
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(name));
  if (!linetype.isNull()) layer->setLinetypeObjectId(linetype);
  return table->add(layer);
}

void addLine(OdDbDatabase* db, const OdGePoint3d& a, const OdGePoint3d& b, const OdDbObjectId& layer) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(b);
  ms->appendOdDbEntity(line);
  if (!layer.isNull()) line->setLayer(layer);
}

// plan: a line (0,0)-(10,0) on layer WALLS, whose line type is DASHED; lines at y 0, 1, ... with more, and
// further layers.
void writePlan(const fs::path& file, int lines = 1, const std::vector<std::string>& layers = {}) {
  OdDbDatabasePtr plan = OdDbDatabase::create();
  const OdDbObjectId walls = addLayer(plan, "WALLS", addLinetype(plan, "DASHED"));
  for (const std::string& layer : layers) addLayer(plan, layer.c_str());
  for (int i = 0; i < lines; ++i) addLine(plan, OdGePoint3d(0, i, 0), OdGePoint3d(10, i, 0), walls);
  odDbWriteFile(plan, text(file));
}

OdDbDatabasePtr sheetIn(const fs::path& folder) {
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  sheet->setFilename(text(folder / "sheet.dwg"));
  return sheet;
}

OdDbObjectId attach(OdDbDatabase* db, const char* path, const char* name, bool overlay = false) {
  return OdDbXRefManExt::addNewXRefDefBlock(db, OdString(path), OdString(name), overlay)->objectId();
}

// An insert at (100,50), scale 2, turned a quarter.
OdDbObjectId insert(OdDbDatabase* db, const OdDbObjectId& block) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(block);
  ref->setPosition(OdGePoint3d(100, 50, 0));
  ref->setScaleFactors(OdGeScale3d(2, 2, 2));
  ref->setRotation(M_PI / 2);
  return ms->appendOdDbEntity(ref);
}

OdDbBlockTableRecordPtr openBlock(const OdDbObjectId& id) { return id.safeOpenObject(OdDb::kForWrite); }

// The names of the records "<reference>|..." (not erased) of the layer, line type and text style tables.
std::vector<std::string> dependentsOf(OdDbDatabase* db, const char* reference) {
  std::vector<std::string> names;
  const std::string prefix = std::string(reference) + "|";
  for (const OdDbObjectId& tableId : {db->getLayerTableId(), db->getLinetypeTableId(), db->getTextStyleTableId()}) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject());
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      const std::string name = narrow(it->getRecord()->getName());
      if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
  }
  return names;
}

bool extentsOf(const OdDbObjectId& id, OdGeExtents3d& ext) {
  OdDbEntityPtr e = id.safeOpenObject();
  return e->getGeomExtents(ext) == eOk;
}

class XRef : public ::testing::Test {
protected:
  void SetUp() override { dir = fileTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};
}  // namespace

TEST_F(XRef, LoadedReferenceDrawsItsDrawingAndBringsDependentRecords) {
  writePlan(dir / "plan.dwg");
  OdDbDatabasePtr sheet = sheetIn(dir);
  const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
  const OdDbObjectId ref = insert(sheet, block);
  {
    OdDbBlockTableRecordPtr r = openBlock(block);
    EXPECT_EQ(r->xrefStatus(), OdDb::kXrfUnresolved);
    EXPECT_EQ(OdDbXRefMan::load(r), eOk);
    EXPECT_TRUE(r->isResolved());
    ASSERT_NE(r->xrefDatabase(), nullptr);
    EXPECT_FALSE(r->isFromOverlayReference());
    EXPECT_TRUE(r->entityIds().isEmpty());  // the content stays in the reference's drawing
  }
  OdGeExtents3d ext;
  ASSERT_TRUE(extentsOf(ref, ext));
  EXPECT_NEAR(ext.minPoint().x, 100, 1e-9);
  EXPECT_NEAR(ext.minPoint().y, 50, 1e-9);
  EXPECT_NEAR(ext.maxPoint().y, 70, 1e-9);

  const OdDbObjectId walls = recordIn(sheet, sheet->getLayerTableId(), "plan|WALLS");
  const OdDbObjectId dashed = recordIn(sheet, sheet->getLinetypeTableId(), "plan|DASHED");
  ASSERT_FALSE(walls.isNull());
  ASSERT_FALSE(dashed.isNull());
  EXPECT_TRUE(recordIn(sheet, sheet->getLayerTableId(), "WALLS").isNull());
  EXPECT_TRUE(recordIn(sheet, sheet->getLayerTableId(), "plan|0").isNull());
  EXPECT_TRUE(recordIn(sheet, sheet->getLinetypeTableId(), "plan|Continuous").isNull());
  EXPECT_FALSE(recordIn(sheet, sheet->getTextStyleTableId(), "plan|Standard").isNull());
  OdDbLayerTableRecordPtr layer = walls.safeOpenObject();
  EXPECT_EQ(layer->linetypeObjectId(), dashed);
  EXPECT_TRUE(layer->isDependent());

  // Loading again keeps the records it made.
  EXPECT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  EXPECT_EQ(recordIn(sheet, sheet->getLayerTableId(), "plan|WALLS"), walls);
}

TEST_F(XRef, SavedPathIsFoundBesideTheDrawingOnlyAsARegularFile) {
  fs::create_directories(dir / "sub");
  writePlan(dir / "sub" / "plan.dwg");
  writePlan(dir / "beside.dwg");
  std::ofstream(dir / "junk.dwg") << "not a drawing";
  fs::create_directories(dir / "folder.dwg");
  struct Case {
    std::string path;
    OdResult result;
    OdDb::XrefStatus status;
  };
  const Case cases[] = {
      {"sub\\plan.dwg", eOk, OdDb::kXrfResolved},
      {(dir / "sub" / "plan.dwg").string(), eOk, OdDb::kXrfResolved},
      {"C:\\Somewhere\\Else\\beside.dwg", eOk, OdDb::kXrfResolved},  // the file name beside the drawing
      {"missing.dwg", eCantOpenFile, OdDb::kXrfFileNotFound},
      {"junk.dwg", eInvalidInput, OdDb::kXrfUnresolved},
      {"folder.dwg", eCantOpenFile, OdDb::kXrfFileNotFound},
      {"/dev/zero", eCantOpenFile, OdDb::kXrfFileNotFound},
      {"sheet.dwg", eCantOpenFile, OdDb::kXrfFileNotFound},  // the drawing itself, not saved yet
  };
  OdDbDatabasePtr sheet = sheetIn(dir);
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "r" + std::to_string(n++);
    OdDbBlockTableRecordPtr r = openBlock(attach(sheet, c.path.c_str(), name.c_str()));
    EXPECT_EQ(OdDbXRefMan::load(r), c.result) << c.path;
    EXPECT_EQ(r->xrefStatus(), c.status) << c.path;
    EXPECT_EQ(r->xrefDatabase() != nullptr, c.result == eOk) << c.path;
  }
}

TEST_F(XRef, CirclesAndOverlaysAreNotFollowed) {
  // a attaches b, b attaches a and overlays c; the sheet attaches a.
  writePlan(dir / "c.dwg");
  for (const char* self : {"a", "b"}) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    addLine(db, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdDbObjectId());
    attach(db, std::string(self) == "a" ? "b.dwg" : "a.dwg", std::string(self) == "a" ? "b" : "a");
    if (std::string(self) == "b") attach(db, "c.dwg", "c", true);
    odDbWriteFile(db, text(dir / (std::string(self) + ".dwg")));
  }
  OdDbDatabasePtr sheet = sheetIn(dir);
  OdDbBlockTableRecordPtr a = openBlock(attach(sheet, "a.dwg", "a"));
  ASSERT_EQ(OdDbXRefMan::load(a), eOk);
  OdDbDatabase* adb = a->xrefDatabase();
  OdDbBlockTableRecordPtr b = openBlock(recordIn(adb, adb->getBlockTableId(), "b"));
  ASSERT_NE(b->xrefDatabase(), nullptr);
  OdDbDatabase* bdb = b->xrefDatabase();
  OdDbBlockTableRecordPtr back = openBlock(recordIn(bdb, bdb->getBlockTableId(), "a"));
  EXPECT_EQ(back->xrefDatabase(), nullptr);
  EXPECT_EQ(back->xrefStatus(), OdDb::kXrfUnresolved);
  OdDbBlockTableRecordPtr c = openBlock(recordIn(bdb, bdb->getBlockTableId(), "c"));
  EXPECT_TRUE(c->isFromOverlayReference());
  EXPECT_EQ(c->xrefDatabase(), nullptr);
  // The nested reference's records reach the sheet under both names.
  EXPECT_FALSE(recordIn(sheet, sheet->getTextStyleTableId(), "a|b|Standard").isNull());
}

// Drawings that each attach the next one three times, nine deep: one load reads them a bounded number of
// times (unbounded, each level triples them; drawings that attach the next ten times, sixteen deep, would
// be read without end) and tells how many references it left unresolved for it. The first chain down is
// read whole. A load of all shares one bound among its references, so that many of them do not read the
// drawings again and again; those refused keep their paths for a later load.
TEST_F(XRef, DrawingsThatAttachTheNextManyTimesAreReadABoundedNumberOfTimes) {
  constexpr int kLevels = 9;
  for (int level = 0; level <= kLevels; ++level) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    addLine(db, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdDbObjectId());
    if (level < kLevels)
      for (int i = 0; i < 3; ++i)
        attach(db, ("f" + std::to_string(level + 1) + ".dwg").c_str(),
               ("f" + std::to_string(level + 1) + "_" + std::to_string(i)).c_str());
    odDbWriteFile(db, text(dir / ("f" + std::to_string(level) + ".dwg")));
  }
  // The hostile reference first, then 100 of 13 reads each: the first spends the bound, the others are
  // refused whole and counted, a reference refused twice once.
  OdDbDatabasePtr many = sheetIn(dir);
  attach(many, "f0.dwg", "f0");
  for (int i = 0; i < 100; ++i) attach(many, "f7.dwg", ("f7_" + std::to_string(i)).c_str());
  std::vector<OdString> lines;
  {
    const OdDbXRefLoadScope scope;
    std::size_t inScope = 99;
    EXPECT_EQ(OdDbXRefMan::loadAll(many, false, &inScope), eInvalidInput);  // those refused answer so
    EXPECT_EQ(OdDbXRefMan::load(openBlock(recordIn(many, many->getBlockTableId(), "f7_0")), &inScope), eInvalidInput);
    EXPECT_EQ(inScope, 0u) << "the scope tells them";
    lines = scope.messages();
  }
  // The drawings read (a drawing's records of its nested references' references lead to them again), the
  // depth of the first chain, and the references left without a drawing (all of them for the bound), each
  // named once for its holder's file however many times that was read.
  OdDbBlockTableRecordPtr top = openBlock(recordIn(many, many->getBlockTableId(), "f0"));
  ASSERT_NE(top->xrefDatabase(), nullptr);
  std::set<OdDbDatabase*> read;
  int depth = 0;
  std::set<std::pair<std::u16string, std::u16string>> leftOut;
  std::vector<std::pair<OdDbDatabase*, int>> pending{{top->xrefDatabase(), 1}};
  while (!pending.empty()) {
    const auto [db, level] = pending.back();
    pending.pop_back();
    if (!read.insert(db).second) continue;
    depth = std::max(depth, level);
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(it->getRecord());
      if (OdDbDatabase* nested = record->xrefDatabase()) pending.emplace_back(nested, level + 1);
      else if (record->isFromExternalReference()) leftOut.emplace(db->getFilename().c_str(), record->getName().c_str());
    }
  }
  EXPECT_EQ(read.size(), OdDbXRefMan::kMaxReadsInAll) << "1 + 3 + 9 + ... + 3^9 = 29,524 unbounded";
  EXPECT_EQ(depth, kLevels + 1);
  EXPECT_GT(leftOut.size(), 0u);
  const std::vector<OdString> expected = {OdDbXRefMan::leftForBoundMessage(leftOut.size() + 100)};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(OdDbXRefMan::leftForBoundMessage(2),
            u"2 references were left unresolved: one load reads at most 1,024 drawings, 16,384 times in all");
  for (const char* name : {"f7_0", "f7_99"}) {
    OdDbBlockTableRecordPtr refused = openBlock(recordIn(many, many->getBlockTableId(), name));
    EXPECT_EQ(refused->xrefDatabase(), nullptr) << name;
    EXPECT_EQ(refused->xrefStatus(), OdDb::kXrfUnresolved) << name;
    EXPECT_EQ(refused->pathName(), u"f7.dwg") << name;
  }
  // A later load is one of its own: the refused reference reads whole, and leaves none.
  std::size_t left = 99;
  EXPECT_EQ(OdDbXRefMan::load(openBlock(recordIn(many, many->getBlockTableId(), "f7_99")), &left), eOk);
  EXPECT_EQ(left, 0u);
}

// a.dwg attaches b, b attaches a again and gone.dwg (missing) and junk.dwg (no drawing), each twice.
// Opened from its file, a's load of b does not read a again (A -> B -> A), and the scope names the circle
// and the others left unresolved inside, each once; a reference of its own drawing is circular too.
TEST_F(XRef, NestedAndCircularReferencesLeftUnresolvedAreNamedOnce) {
  std::ofstream(dir / "junk.dwg") << "not a drawing";
  {
    OdDbDatabasePtr a = OdDbDatabase::create();
    attach(a, "b.dwg", "b");
    attach(a, "a.dwg", "self");
    odDbWriteFile(a, text(dir / "a.dwg"));
    OdDbDatabasePtr b = OdDbDatabase::create();
    for (const char* copy : {"1", "2"}) {
      attach(b, "a.dwg", (std::string("a") + copy).c_str());
      attach(b, "gone.dwg", (std::string("gone") + copy).c_str());
      attach(b, "junk.dwg", (std::string("junk") + copy).c_str());
    }
    odDbWriteFile(b, text(dir / "b.dwg"));
  }
  OdDbDatabasePtr a = odDbReadFile(text(dir / "a.dwg"));
  a->setFilename(text(dir / "a.dwg"));
  std::vector<OdString> lines;
  {
    const OdDbXRefLoadScope scope;
    EXPECT_EQ(OdDbXRefMan::loadAll(a), eInvalidInput);  // its own reference
    lines = scope.messages();
  }
  OdDbBlockTableRecordPtr b = openBlock(recordIn(a, a->getBlockTableId(), "b"));
  ASSERT_NE(b->xrefDatabase(), nullptr);
  OdDbDatabase* bdb = b->xrefDatabase();
  for (const char* name : {"a1", "a2", "junk1"}) {
    OdDbBlockTableRecordPtr back = openBlock(recordIn(bdb, bdb->getBlockTableId(), name));
    EXPECT_EQ(back->xrefDatabase(), nullptr) << name;
    EXPECT_EQ(back->xrefStatus(), OdDb::kXrfUnresolved) << name;
  }
  const std::vector<OdString> expected = {
      OdString(u"The following xref is circular and is left unresolved: ") + text(dir / "a.dwg"),
      OdString(u"The following xref was not found and is left unresolved: ") + text(dir / "gone.dwg"),
      OdString(u"The following xref could not be read and is left unresolved: ") + text(dir / "junk.dwg"),
  };
  EXPECT_EQ(lines, expected);
  // Outside a scope, and within another, nothing is gathered to tell.
  const OdDbXRefLoadScope outer;
  const OdDbXRefLoadScope inner;
  EXPECT_EQ(OdDbXRefMan::load(b), eOk);
  EXPECT_TRUE(inner.messages().empty());
  EXPECT_EQ(outer.messages().size(), 3u);
}

// Drawings in two folders each attach a missing "gone.dwg" of their own folder, twice: two files, a line
// each, naming where it was looked for.
TEST_F(XRef, MissingReferencesOfOneNameInTwoFoldersAreNamedEach) {
  OdDbDatabasePtr sheet = sheetIn(dir);
  for (const char* folder : {"one", "two"}) {
    fs::create_directories(dir / folder);
    OdDbDatabasePtr db = OdDbDatabase::create();
    attach(db, "gone.dwg", "gone");
    attach(db, "gone.dwg", "again");
    odDbWriteFile(db, text(dir / folder / "x.dwg"));
    attach(sheet, (std::string(folder) + "/x.dwg").c_str(), folder);
  }
  const OdDbXRefLoadScope scope;
  EXPECT_EQ(OdDbXRefMan::loadAll(sheet), eOk);
  const std::vector<OdString> expected = {
      OdString(u"The following xref was not found and is left unresolved: ") + text(dir / "one" / "gone.dwg"),
      OdString(u"The following xref was not found and is left unresolved: ") + text(dir / "two" / "gone.dwg"),
  };
  EXPECT_EQ(scope.messages(), expected);
}

// A project of 100 sheets that each attach the same 10 drawings: 1,100 reads of 111 files. A drawing read
// again is not one more against the bound, so that the project loads whole, and nothing is told.
TEST_F(XRef, SheetsThatAttachTheSameDrawingsLoadWhole) {
  constexpr int kSheets = 100, kCommons = 10;
  for (int c = 0; c < kCommons; ++c) writePlan(dir / ("c" + std::to_string(c) + ".dwg"));
  OdDbDatabasePtr top = sheetIn(dir);
  for (int s = 0; s < kSheets; ++s) {
    OdDbDatabasePtr sheet = OdDbDatabase::create();
    for (int c = 0; c < kCommons; ++c) attach(sheet, ("c" + std::to_string(c) + ".dwg").c_str(), ("c" + std::to_string(c)).c_str());
    odDbWriteFile(sheet, text(dir / ("s" + std::to_string(s) + ".dwg")));
    attach(top, ("s" + std::to_string(s) + ".dwg").c_str(), ("s" + std::to_string(s)).c_str());
  }
  const OdDbXRefLoadScope scope;
  std::size_t left = 99;
  EXPECT_EQ(OdDbXRefMan::loadAll(top, false, &left), eOk);
  EXPECT_EQ(left, 0u);
  EXPECT_TRUE(scope.messages().empty());
  int resolved = 0;
  for (int s = 0; s < kSheets; ++s) {
    OdDbDatabase* sheet = openBlock(recordIn(top, top->getBlockTableId(), ("s" + std::to_string(s)).c_str()))->xrefDatabase();
    ASSERT_NE(sheet, nullptr) << s;
    for (int c = 0; c < kCommons; ++c)
      if (openBlock(recordIn(sheet, sheet->getBlockTableId(), ("c" + std::to_string(c)).c_str()))->xrefDatabase()) ++resolved;
  }
  EXPECT_EQ(resolved, kSheets * kCommons);
}

// A chain of drawings d0 -> d1 -> ... -> d17: a reference nested 16 deep is not read, and is named.
TEST_F(XRef, AReferenceNestedTooDeepIsNamed) {
  for (int i = 0; i < 17; ++i) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    attach(db, ("d" + std::to_string(i + 1) + ".dwg").c_str(), ("d" + std::to_string(i + 1)).c_str());
    odDbWriteFile(db, text(dir / ("d" + std::to_string(i) + ".dwg")));
  }
  writePlan(dir / "d17.dwg");
  OdDbDatabasePtr sheet = sheetIn(dir);
  OdDbBlockTableRecordPtr top = openBlock(attach(sheet, "d0.dwg", "d0"));
  const OdDbXRefLoadScope scope;
  ASSERT_EQ(OdDbXRefMan::load(top), eOk);
  OdDbDatabase* db = top->xrefDatabase();
  int depth = 1;
  for (int i = 1;; ++i) {
    OdDbBlockTableRecordPtr next = openBlock(recordIn(db, db->getBlockTableId(), ("d" + std::to_string(i)).c_str()));
    if (!next->xrefDatabase()) break;
    db = next->xrefDatabase();
    ++depth;
  }
  EXPECT_EQ(depth, int(OdDbXRefMan::kMaxNesting));
  const std::vector<OdString> expected = {OdString(u"The following xref is nested more than 16 deep and is left unresolved: ") +
                                          text(dir / "d16.dwg")};
  EXPECT_EQ(scope.messages(), expected);
}

// B places its own reference "B" (another B.dwg, in a folder below) and the same file again as "S"; the
// sheet attaches B as "B". Each drawing's records reach the sheet under a name of their own ("B|WALLS" is
// B's, "B|B|WALLS" the nested one's), a reload keeps them, and a bind gives the nested "B" a free name.
TEST_F(XRef, ANestedReferenceNamedAsItsHolderLoadsUnderNamesOfItsOwn) {
  fs::create_directories(dir / "sub");
  writePlan(dir / "sub" / "B.dwg", 3);  // WALLS, line type DASHED; lines at y 0, 1, 2
  {
    OdDbDatabasePtr b = OdDbDatabase::create();
    addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), addLayer(b, "WALLS"));
    insert(b, attach(b, "sub/B.dwg", "B"));
    insert(b, attach(b, "sub/B.dwg", "S"));
    odDbWriteFile(b, text(dir / "B.dwg"));
  }
  OdDbDatabasePtr sheet = sheetIn(dir);
  const OdDbObjectId block = attach(sheet, "B.dwg", "B");
  const OdDbObjectId placed = insert(sheet, block);
  ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  OdDbDatabase* b = openBlock(block)->xrefDatabase();
  ASSERT_NE(b, nullptr);
  for (const char* nested : {"B", "S"})
    EXPECT_EQ(openBlock(recordIn(b, b->getBlockTableId(), nested))->xrefStatus(), OdDb::kXrfResolved) << nested;
  // The nested lines, placed twice over: x 0..10, y 0..2 in sub/B.dwg reach x -40..0, y 242..250.
  OdGeExtents3d ext;
  ASSERT_TRUE(extentsOf(placed, ext));
  EXPECT_NEAR(ext.minPoint().x, -40, 1e-9);
  EXPECT_NEAR(ext.maxPoint().y, 250, 1e-9);

  const OdDbObjectId layers = sheet->getLayerTableId(), linetypes = sheet->getLinetypeTableId();
  auto linetypeOf = [](const OdDbObjectId& layer) {
    return OdDbLayerTableRecordPtr(layer.safeOpenObject())->linetypeObjectId();
  };
  const OdDbObjectId own = recordIn(sheet, layers, "B|WALLS"), nested = recordIn(sheet, layers, "B|B|WALLS"),
                     again = recordIn(sheet, layers, "B|S|WALLS");
  ASSERT_FALSE(own.isNull());
  ASSERT_FALSE(nested.isNull());
  ASSERT_FALSE(again.isNull());
  EXPECT_EQ(linetypeOf(own), sheet->getLinetypeContinuousId());
  EXPECT_EQ(linetypeOf(nested), recordIn(sheet, linetypes, "B|B|DASHED"));
  EXPECT_EQ(linetypeOf(again), recordIn(sheet, linetypes, "B|S|DASHED"));
  EXPECT_TRUE(recordIn(sheet, linetypes, "B|DASHED").isNull());
  EXPECT_EQ(linetypeOf(recordIn(b, b->getLayerTableId(), "B|WALLS")), recordIn(b, b->getLinetypeTableId(), "B|DASHED"));

  ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  EXPECT_EQ(recordIn(sheet, layers, "B|WALLS"), own);
  EXPECT_EQ(recordIn(sheet, layers, "B|B|WALLS"), nested);
  EXPECT_EQ(recordIn(sheet, layers, "B|S|WALLS"), again);

  OdDbXRefMan::bind(openBlock(block));
  const OdDbObjectId renamed = recordIn(sheet, sheet->getBlockTableId(), "B$0");
  ASSERT_FALSE(renamed.isNull());
  EXPECT_EQ(openBlock(renamed)->xrefStatus(), OdDb::kXrfResolved);
  EXPECT_EQ(linetypeOf(recordIn(sheet, layers, "B$0|WALLS")), recordIn(sheet, linetypes, "B$0|DASHED"));
  EXPECT_EQ(linetypeOf(recordIn(sheet, layers, "S|WALLS")), recordIn(sheet, linetypes, "S|DASHED"));
  EXPECT_FALSE(recordIn(sheet, layers, "B$0$WALLS").isNull());
}

// A detach takes the reference's records along but for those the drawing still uses: a layer a line of
// the drawing is on, the current layer, and the line type of a layer kept; the others go, a line type
// only a gone layer used as well. U brings every one back.
TEST_F(XRef, ADetachLeavesTheRecordsTheDrawingStillUses) {
  writePlan(dir / "plan.dwg", 1, {"DOORS", "ROOF"});
  const struct {
    const char* name;
    const char* lineOn;   // the drawing's own line on this record of the reference, or none
    const char* current;  // the current layer, or none
    std::vector<std::string> kept;
  } cases[] = {
      {"nothing used", nullptr, nullptr, {}},
      {"a line on a layer whose line type is the reference's", "plan|WALLS", nullptr, {"plan|WALLS", "plan|DASHED"}},
      {"a line on a layer", "plan|DOORS", nullptr, {"plan|DOORS"}},
      {"the current layer", nullptr, "plan|ROOF", {"plan|ROOF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr sheet = sheetIn(dir);
    const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
    ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
    const std::vector<std::string> all = dependentsOf(sheet, "plan");
    if (c.lineOn) addLine(sheet, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), recordIn(sheet, sheet->getLayerTableId(), c.lineOn));
    if (c.current) sheet->setCLAYER(recordIn(sheet, sheet->getLayerTableId(), c.current));
    sheet->startUndoRecord();
    ASSERT_EQ(OdDbXRefMan::detach(openBlock(block)), eOk);
    std::vector<std::string> kept = dependentsOf(sheet, "plan"), want = c.kept;
    std::sort(kept.begin(), kept.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(kept, want);
    sheet->undo();
    EXPECT_EQ(dependentsOf(sheet, "plan"), all);
  }
}

// A drawing of 20,000 layers loads, reloads and detaches in time linear in them: each copy is named as it
// is added, so that the layer table's index moves it by its name (made again for each copy, the index cost
// 20,000 walks of up to 20,000 names). The detach finds every record through that index.
TEST_F(XRef, AReferenceOfManyLayersLoadsInTimeLinearInThem) {
  constexpr int kLayers = 20000;
  std::vector<std::string> layers;
  for (int i = 0; i < kLayers; ++i) layers.push_back("L" + std::to_string(i));
  writePlan(dir / "plan.dwg", 1, layers);
  OdDbDatabasePtr sheet = sheetIn(dir);
  const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  EXPECT_EQ(dependentsOf(sheet, "plan").size(), kLayers + 3u);  // WALLS, DASHED and Standard too
  EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "plan|L19999").isNull());
  EXPECT_EQ(OdDbXRefMan::detach(openBlock(block)), eOk);
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
  EXPECT_EQ(dependentsOf(sheet, "plan"), std::vector<std::string>{});
}

// Binding a reference that places one of 20,000 layers renames each nested record "B|C|Lx" to "C|Lx"
// among the records "C|..." already renamed, in time linear in them, in both modes: each rename moves
// that one record in the layer table's index (made again for each, the index cost 20,000 walks of the
// table). The detach of C then finds every one of them through that index.
TEST_F(XRef, BindingANestedReferenceOfManyLayersTakesTimeLinearInThem) {
  constexpr int kLayers = 20000;
  std::vector<std::string> layers;
  for (int i = 0; i < kLayers; ++i) layers.push_back("L" + std::to_string(i));
  writePlan(dir / "c.dwg", 1, layers);
  {
    OdDbDatabasePtr b = OdDbDatabase::create();
    b->setFilename(text(dir / "b.dwg"));
    addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), addLayer(b, "OWN"));
    const OdDbObjectId nested = attach(b, "c.dwg", "C");
    insert(b, nested);
    ASSERT_EQ(OdDbXRefMan::load(openBlock(nested)), eOk);
    odDbWriteFile(b, text(dir / "b.dwg"));
  }
  for (const bool insertMode : {false, true}) {
    SCOPED_TRACE(insertMode ? "insert" : "bind");
    OdDbDatabasePtr sheet = sheetIn(dir);
    const OdDbObjectId block = attach(sheet, "b.dwg", "B");
    insert(sheet, block);
    ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
    ASSERT_EQ(dependentsOf(sheet, "B").size(), kLayers + 5u);  // B|OWN, B|Standard, C's WALLS, DASHED, Standard
    const auto start = std::chrono::steady_clock::now();
    OdDbXRefMan::bind(openBlock(block), insertMode);
    const OdDbObjectId layerTable = sheet->getLayerTableId();
    EXPECT_FALSE(recordIn(sheet, layerTable, "C|L19999").isNull());
    EXPECT_FALSE(recordIn(sheet, layerTable, "c|l0").isNull());
    EXPECT_TRUE(recordIn(sheet, layerTable, "B|C|L0").isNull());
    EXPECT_EQ(dependentsOf(sheet, "B"), std::vector<std::string>{});
    EXPECT_EQ(dependentsOf(sheet, "C").size(), kLayers + 3u);
    EXPECT_FALSE(recordIn(sheet, layerTable, insertMode ? "OWN" : "B$0$OWN").isNull());
    const OdDbObjectId nested = recordIn(sheet, sheet->getBlockTableId(), "C");
    ASSERT_FALSE(nested.isNull());
    EXPECT_EQ(OdDbXRefMan::detach(openBlock(nested)), eOk);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0);
    EXPECT_EQ(dependentsOf(sheet, "C"), std::vector<std::string>{});
    EXPECT_TRUE(recordIn(sheet, layerTable, "C|L19999").isNull());
  }
}

TEST_F(XRef, UnloadReloadAndDetach) {
  writePlan(dir / "plan.dwg");
  OdDbDatabasePtr sheet = sheetIn(dir);
  const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
  const OdDbObjectId ref = insert(sheet, block);
  OdDbXRefMan::loadAll(sheet);
  OdGeExtents3d ext;
  ASSERT_TRUE(extentsOf(ref, ext));
  EXPECT_NEAR(ext.minPoint().x, 100, 1e-9);

  EXPECT_EQ(OdDbXRefMan::unloadAll(sheet), eOk);
  EXPECT_TRUE(openBlock(block)->isUnloaded());
  EXPECT_EQ(openBlock(block)->xrefStatus(), OdDb::kXrfUnloaded);
  EXPECT_FALSE(extentsOf(ref, ext));
  EXPECT_EQ(OdDbXRefMan::loadAll(sheet), eOk);  // an unloaded reference stays so
  EXPECT_TRUE(openBlock(block)->isUnloaded());

  writePlan(dir / "plan.dwg", 3);  // lines at y 0, 1, 2: the insert reaches x 100 - 4
  EXPECT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
  EXPECT_FALSE(openBlock(block)->isUnloaded());
  ASSERT_TRUE(extentsOf(ref, ext));
  EXPECT_NEAR(ext.minPoint().x, 96, 1e-9);

  const OdDbObjectId walls = recordIn(sheet, sheet->getLayerTableId(), "plan|WALLS");
  EXPECT_EQ(OdDbXRefMan::detach(openBlock(block)), eOk);
  EXPECT_TRUE(block.isErased());
  EXPECT_TRUE(ref.isErased());
  EXPECT_TRUE(walls.isErased());
  EXPECT_TRUE(recordIn(sheet, sheet->getLinetypeTableId(), "plan|DASHED").isNull());
  EXPECT_TRUE(recordIn(sheet, sheet->getBlockTableId(), "plan").isNull());
}

// The history holds no drawing: undoing an unload, detach or bind reads the reference again as its file now
// is, as a reload does; a file gone meanwhile leaves it not found.
TEST_F(XRef, UndoOfAnUnloadDetachOrBindReadsTheReferenceAgain) {
  enum Step { kUnload, kDetach, kBind };
  enum File { kSame, kChanged, kRemoved };
  for (Step step : {kUnload, kDetach, kBind})
    for (File file : {kSame, kChanged, kRemoved}) {
      SCOPED_TRACE(testing::Message() << "step " << step << " file " << file);
      writePlan(dir / "plan.dwg");
      OdDbDatabasePtr sheet = sheetIn(dir);
      const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
      const OdDbObjectId ref = insert(sheet, block);
      ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
      OdDbDatabasePtr loaded = openBlock(block)->xrefDatabase();
      sheet->startUndoRecord();
      if (step == kDetach) OdDbXRefMan::detach(openBlock(block));
      else if (step == kUnload) OdDbXRefMan::unload(openBlock(block));
      else OdDbXRefMan::bind(openBlock(block));
      EXPECT_EQ(loaded->numRefs(), 1);  // ours alone
      loaded = nullptr;
      // Lines at y 0, 1, 2 (the insert reaches x 96), and a layer the sheet has no record for yet.
      if (file == kChanged) writePlan(dir / "plan.dwg", 3, {"NEW"});
      if (file == kRemoved) fs::remove(dir / "plan.dwg");
      sheet->undo();
      OdDbBlockTableRecordPtr r = openBlock(block);
      EXPECT_TRUE(r->isFromExternalReference());
      EXPECT_FALSE(r->isUnloaded());
      EXPECT_EQ(r->xrefStatus(), file == kRemoved ? OdDb::kXrfFileNotFound : OdDb::kXrfResolved);
      r.release();
      EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "plan|WALLS").isNull());
      OdGeExtents3d ext;
      if (file == kRemoved) EXPECT_FALSE(extentsOf(ref, ext));
      else
        EXPECT_TRUE(extentsOf(ref, ext) && std::fabs(ext.minPoint().x - (file == kSame ? 100 : 96)) < 1e-9 &&
                    std::fabs(ext.maxPoint().y - 70) < 1e-9);
      if (file == kChanged) {
        EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "plan|NEW").isNull());
      }
      if (file == kRemoved) writePlan(dir / "plan.dwg");  // back before the redo
      sheet->redo();
      EXPECT_EQ(block.isErased(), step == kDetach);
      if (step == kUnload) EXPECT_EQ(openBlock(block)->xrefStatus(), OdDb::kXrfUnloaded);
      if (step == kBind) EXPECT_FALSE(openBlock(block)->isFromExternalReference());
      // No record of the reference outlives it, the one the undo's load made included.
      if (step != kUnload) {
        EXPECT_EQ(dependentsOf(sheet, "plan"), std::vector<std::string>{});
      }
      // Undone again: as the file is now, once more (a file not found before is looked for again).
      sheet->undo();
      EXPECT_EQ(openBlock(block)->xrefStatus(), OdDb::kXrfResolved);
      EXPECT_TRUE(extentsOf(ref, ext));
      if (file == kChanged) {
        EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "plan|NEW").isNull());
      }
    }
}

// Taking a reference back past its attach leaves none of its records, those a load made while undoing a
// later step among them: by two undos, by one undo back to a mark, and by aborting the transaction.
TEST_F(XRef, TakingAnAttachBackLeavesNoneOfItsRecords) {
  enum Way { kUndoTwice, kUndoBack, kAbort };
  for (Way way : {kUndoTwice, kUndoBack, kAbort}) {
    SCOPED_TRACE(testing::Message() << "way " << way);
    writePlan(dir / "plan.dwg");
    OdDbDatabasePtr sheet = sheetIn(dir);
    if (way == kAbort) sheet->startTransaction();
    if (way == kUndoBack) sheet->setUndoMark();
    sheet->startUndoRecord();
    const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
    insert(sheet, block);
    ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
    sheet->startUndoRecord();
    OdDbXRefMan::detach(openBlock(block));
    writePlan(dir / "plan.dwg", 1, {"NEW"});
    if (way == kUndoTwice) {
      sheet->undo();
      EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "plan|NEW").isNull());
      sheet->undo();
    } else if (way == kUndoBack) {
      sheet->undoBack();
    } else {
      sheet->abortTransaction();
    }
    EXPECT_TRUE(block.isErased());
    EXPECT_EQ(dependentsOf(sheet, "plan"), std::vector<std::string>{});
    if (way == kUndoTwice) {
      sheet->redo();  // the attach, loaded as the file is
      sheet->redo();  // the detach
      EXPECT_TRUE(block.isErased());
      EXPECT_EQ(dependentsOf(sheet, "plan"), std::vector<std::string>{});
    }
    // Nor does the drawing saved.
    odDbWriteFile(sheet, text(dir / "saved.dwg"));
    EXPECT_EQ(dependentsOf(odDbReadFile(text(dir / "saved.dwg")), "plan"), std::vector<std::string>{});
  }
}

namespace {
// Throws as a second layer is appended: a load stops part way through the records it makes.
struct ThrowOnSecondLayer : OdDbDatabaseReactor {
  int layers = 0;
  void objectAppended(const OdDbDatabase*, const OdDbObject* object) override {
    if (OdDbLayerTableRecord::cast(object).get() && ++layers == 2) throw std::runtime_error("refused");
  }
};
}  // namespace

// A load stopped part way, by a reload or inside an undo, leaves the reference unloaded as a failed reload
// does and keeps no record it had made.
TEST_F(XRef, ALoadStoppedPartWayKeepsNoneOfWhatItMade) {
  for (bool inUndo : {false, true}) {
    SCOPED_TRACE(inUndo ? "in undo" : "reload");
    writePlan(dir / "plan.dwg");
    OdDbDatabasePtr sheet = sheetIn(dir);
    const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
    ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
    sheet->startUndoRecord();
    if (inUndo) OdDbXRefMan::detach(openBlock(block));
    writePlan(dir / "plan.dwg", 1, {"NEW", "OTHER"});
    OdSmartPtr<ThrowOnSecondLayer> refuse = OdRxObjectImpl<ThrowOnSecondLayer>::createObject();
    sheet->addReactor(refuse);
    if (inUndo) EXPECT_NO_THROW(sheet->undo());
    else EXPECT_THROW(OdDbXRefMan::load(openBlock(block)), std::runtime_error);
    sheet->removeReactor(refuse);
    EXPECT_EQ(refuse->layers, 2);
    OdDbBlockTableRecordPtr r = openBlock(block);
    EXPECT_EQ(r->xrefStatus(), OdDb::kXrfUnresolved);
    EXPECT_EQ(r->xrefDatabase(), nullptr);
    r.release();
    std::vector<std::string> kept = dependentsOf(sheet, "plan");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"plan|DASHED", "plan|Standard", "plan|WALLS"}));
    OdDbSymbolTablePtr layers = OdDbSymbolTable::cast(sheet->getLayerTableId().openObject());
    int live = 0;
    for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) ++live;
    EXPECT_EQ(live, 2);  // 0 and plan|WALLS
  }
}

TEST_F(XRef, BindMakesAPlainBlockWithRenamedOrMergedRecords) {
  writePlan(dir / "plan.dwg");
  for (bool insertMode : {false, true}) {
    SCOPED_TRACE(insertMode ? "insert" : "bind");
    OdDbDatabasePtr sheet = sheetIn(dir);
    const OdDbObjectId ownWalls = insertMode ? addLayer(sheet, "WALLS") : OdDbObjectId();
    if (!insertMode) addLayer(sheet, "plan$0$WALLS");  // taken: the next number is used
    const OdDbObjectId block = attach(sheet, "plan.dwg", "plan");
    const OdDbObjectId ref = insert(sheet, block);
    OdDbXRefMan::bind(openBlock(block), insertMode);  // loads it first
    OdDbBlockTableRecordPtr r = openBlock(block);
    EXPECT_FALSE(r->isFromExternalReference());
    EXPECT_EQ(r->xrefStatus(), OdDb::kXrfNotAnXref);
    ASSERT_EQ(r->entityIds().size(), 1u);
    OdDbEntityPtr line = r->entityIds()[0].safeOpenObject();
    const OdDbObjectId layer =
        recordIn(sheet, sheet->getLayerTableId(), insertMode ? "WALLS" : "plan$1$WALLS");
    ASSERT_FALSE(layer.isNull());
    EXPECT_EQ(line->layerId(), layer);
    if (insertMode) {
      EXPECT_EQ(layer, ownWalls);
    }
    EXPECT_TRUE(recordIn(sheet, sheet->getLayerTableId(), "plan|WALLS").isNull());
    EXPECT_FALSE(recordIn(sheet, sheet->getLinetypeTableId(), insertMode ? "DASHED" : "plan$0$DASHED").isNull());
    OdGeExtents3d ext;
    ASSERT_TRUE(extentsOf(ref, ext));
    EXPECT_NEAR(ext.maxPoint().y, 70, 1e-9);
    // Plain now: a second bind is refused.
    EXPECT_THROW(OdDbXRefMan::bind(r), OdError);
  }
  OdDbDatabasePtr sheet = sheetIn(dir);
  OdDbBlockTableRecordPtr missing = openBlock(attach(sheet, "missing.dwg", "m"));
  try {
    OdDbXRefMan::bind(missing);
    ADD_FAILURE() << "bind of a reference that does not load";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCantOpenFile);
  }
  EXPECT_TRUE(missing->isFromExternalReference());
  EXPECT_EQ(OdDbXRefMan::unload(openBlock(sheet->getModelSpaceId())), eNotApplicable);
}

TEST_F(XRef, FilesKeepTheFlagsAndReopeningLoads) {
  writePlan(dir / "plan.dwg");
  OdDbDatabasePtr sheet = sheetIn(dir);
  const OdDbObjectId attached = attach(sheet, "plan.dwg", "plan");
  const OdDbObjectId overlaid = attach(sheet, "plan.dwg", "over", true);
  OdDbXRefMan::loadAll(sheet);
  OdDbXRefMan::unload(openBlock(overlaid));
  odDbWriteFile(sheet, text(dir / "sheet.dwg"));
  OdDbFileReadOptions strict;
  strict.strict = true;
  OdDbDatabasePtr again = odDbReadFile(text(dir / "sheet.dwg"), strict);
  again->setFilename(text(dir / "sheet.dwg"));
  EXPECT_EQ(OdDbXRefMan::loadAll(again), eOk);
  OdDbBlockTableRecordPtr a = openBlock(again->getOdDbObjectId(attached.getHandle()));
  OdDbBlockTableRecordPtr o = openBlock(again->getOdDbObjectId(overlaid.getHandle()));
  EXPECT_TRUE(a->isResolved());
  EXPECT_FALSE(a->isFromOverlayReference());
  EXPECT_TRUE(o->isFromOverlayReference());
  EXPECT_TRUE(o->isUnloaded());
  EXPECT_FALSE(recordIn(again, again->getLayerTableId(), "plan|WALLS").isNull());

  // DXF: the flags of group 70 and the path, and the overlay read back.
  const std::string dxf = odDbSaveDxf(sheet);
  EXPECT_NE(dxf.find("AcDbBlockBegin\r\n  2\r\nplan\r\n 70\r\n36\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("AcDbBlockBegin\r\n  2\r\nover\r\n 70\r\n12\r\n"), std::string::npos);
  OdDbDatabasePtr read = odDbLoadDxf(dxf.data(), dxf.size());
  OdDbBlockTableRecordPtr ro = openBlock(recordIn(read, read->getBlockTableId(), "over"));
  EXPECT_TRUE(ro->isFromOverlayReference());
  EXPECT_EQ(ro->pathName(), OdString(u"plan.dwg"));
  expectEzdxfAuditClean(sheet, "xref_dxf", "sheet.dxf");
}

namespace {
// The references of the drawing's block table with that name, and the one found.
int referencesNamed(OdDbDatabase* db, const char* name, OdDbObjectId& found) {
  int n = 0;
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr r = OdDbBlockTableRecord::cast(it->getRecord());
    if (r->isFromExternalReference() && r->getName().iCompare(OdString(name)) == 0) {
      found = r->objectId();
      ++n;
    }
  }
  return n;
}
}  // namespace

TEST_F(XRef, BindMakesTheNestedReferencesTheDrawingsOwn) {
  // b: a line on OWN and a placement of c (its line on WALLS, line type DASHED); saved with c loaded.
  // The sheet's own block C: none, c itself, plain, other.dwg, c bound before.
  enum SheetC { kNone, kSame, kPlain, kOther, kBound };
  struct Case {
    const char* what;
    bool insertMode;
    bool overlay;   // b overlays c
    SheetC sheetC;
    bool cMissing;  // c is not there
    bool inFolder;  // b and c in a folder below the sheet
    bool undo;      // the bind undone, then redone
  };
  const Case cases[] = {
      {"bind", false, false, kNone, false, false, false},
      {"insert", true, false, kNone, false, false, false},
      {"also attached to the sheet", false, false, kSame, false, false, false},
      {"nested overlay", false, true, kNone, false, false, false},
      {"nested overlay, insert", true, true, kNone, false, false, false},
      {"c missing", false, false, kNone, true, false, false},
      {"in a folder", true, false, kNone, false, true, false},
      {"the sheet has a plain C", false, false, kPlain, false, false, false},
      {"the sheet has a plain C, insert", true, false, kPlain, false, true, false},
      {"the sheet's C is another file", false, false, kOther, false, false, false},
      {"the sheet's C was bound before", false, false, kBound, false, false, false},
      {"undone and redone", false, false, kNone, false, true, true},
      {"undone and redone, c also attached", true, false, kSame, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    const fs::path folder = c.inFolder ? dir / "plans" : dir;
    fs::create_directories(folder);
    writePlan(folder / "c.dwg");
    {
      OdDbDatabasePtr b = OdDbDatabase::create();
      b->setFilename(text(folder / "b.dwg"));
      addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), addLayer(b, "OWN"));
      const OdDbObjectId nested = attach(b, "c.dwg", "C", c.overlay);
      insert(b, nested);
      ASSERT_EQ(OdDbXRefMan::load(openBlock(nested)), eOk);
      odDbWriteFile(b, text(folder / "b.dwg"));
    }
    if (c.cMissing) fs::remove(folder / "c.dwg");
    OdDbDatabasePtr sheet = sheetIn(dir);
    OdDbObjectId sheetC, sheetWalls;
    if (c.sheetC == kSame || c.sheetC == kOther || c.sheetC == kBound) {
      if (c.sheetC == kOther) writePlan(dir / "other.dwg", 3);
      sheetC = attach(sheet, c.sheetC == kOther ? "other.dwg" : c.inFolder ? "plans/c.dwg" : "c.dwg", "C");
      ASSERT_EQ(OdDbXRefMan::load(openBlock(sheetC)), eOk);
      sheetWalls = recordIn(sheet, sheet->getLayerTableId(), "C|WALLS");
      if (c.sheetC == kBound) OdDbXRefMan::bind(openBlock(sheetC));
    } else if (c.sheetC == kPlain) {
      OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(sheet->getBlockTableId().safeOpenObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr plain = OdDbBlockTableRecord::createObject();
      plain->setName(u"C");
      sheetC = blocks->add(plain);
      OdDbLinePtr line = OdDbLine::createObject();
      line->setEndPoint(OdGePoint3d(500, 500, 0));
      plain->appendOdDbEntity(line);
    }
    // Where the nested reference is named, and where its placement draws in b: c's line (0,0)-(10,0)
    // placed at (100,50), scale 2, turned a quarter.
    const bool clash = c.sheetC == kPlain || c.sheetC == kOther || c.sheetC == kBound;
    const char* cName = clash ? "C$0" : "C";
    const std::string cWalls = std::string(cName) + "|WALLS", cDashed = std::string(cName) + "|DASHED";
    const OdDbObjectId block = attach(sheet, c.inFolder ? "plans/b.dwg" : "b.dwg", "B");
    const OdDbObjectId placed = insert(sheet, block);
    ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
    OdGeExtents3d loaded;
    ASSERT_TRUE(extentsOf(placed, loaded));
    if (c.undo) sheet->startUndoRecord();
    OdDbXRefMan::bind(openBlock(block), c.insertMode);
    EXPECT_FALSE(openBlock(block)->isFromExternalReference());
    if (c.undo) {
      // As it was before the bind: a loaded reference that draws b, c included.
      sheet->undo();
      OdDbBlockTableRecordPtr back = openBlock(block);
      EXPECT_TRUE(back->isFromExternalReference());
      EXPECT_EQ(back->xrefStatus(), OdDb::kXrfResolved);
      EXPECT_NE(back->xrefDatabase(), nullptr);
      back.release();
      OdGeExtents3d ext;
      EXPECT_TRUE(extentsOf(placed, ext) && ext.minPoint().isEqualTo(loaded.minPoint()) &&
                  ext.maxPoint().isEqualTo(loaded.maxPoint()));
      EXPECT_FALSE(recordIn(sheet, sheet->getLayerTableId(), "B|C|WALLS").isNull());
      EXPECT_EQ(recordIn(sheet, sheet->getLayerTableId(), "C|WALLS"), sheetWalls);
      sheet->redo();
      EXPECT_FALSE(openBlock(block)->isFromExternalReference());
    }

    auto check = [&](OdDbDatabase* db, const char* when) {
      SCOPED_TRACE(when);
      const OdDbObjectId layers = db->getLayerTableId();
      EXPECT_FALSE(recordIn(db, layers, c.insertMode ? "OWN" : "B$0$OWN").isNull());
      for (const char* gone : {"B|C|WALLS", "B$0$C|WALLS", "WALLS", "B|OWN"})
        EXPECT_TRUE(recordIn(db, layers, gone).isNull()) << gone;
      // No layer without its reference.
      if (c.sheetC == kPlain || c.sheetC == kBound) EXPECT_TRUE(recordIn(db, layers, "C|WALLS").isNull());
      OdDbObjectId nested;
      const int references = referencesNamed(db, cName, nested);
      if (c.overlay) {
        EXPECT_EQ(references, 0);
        EXPECT_TRUE(recordIn(db, layers, cWalls.c_str()).isNull());
        EXPECT_TRUE(recordIn(db, db->getLinetypeTableId(), cDashed.c_str()).isNull());
        return;
      }
      ASSERT_EQ(references, 1);
      OdDbBlockTableRecordPtr r = openBlock(nested);
      EXPECT_EQ(r->xrefStatus(), c.cMissing ? OdDb::kXrfFileNotFound : OdDb::kXrfResolved);
      if (c.inFolder && c.sheetC != kSame) EXPECT_EQ(r->pathName(), OdString(u"plans/c.dwg"));
      if (c.cMissing) return;
      const OdDbObjectId walls = recordIn(db, layers, cWalls.c_str());
      ASSERT_FALSE(walls.isNull());
      OdDbLayerTableRecordPtr layer = walls.safeOpenObject();
      EXPECT_EQ(layer->linetypeObjectId(), recordIn(db, db->getLinetypeTableId(), cDashed.c_str()));
      // The placement of c inside the bound block draws c, where b placed it.
      OdDbObjectIdArray placements;
      r->getBlockReferenceIds(placements);
      ASSERT_EQ(placements.size(), 1u);
      OdDbEntityPtr placement = placements[0].safeOpenObject();
      EXPECT_EQ(placement->ownerId(), db->getOdDbObjectId(block.getHandle()));
      OdGeExtents3d ext;
      ASSERT_TRUE(extentsOf(placements[0], ext));
      EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(100, 50, 0), OdGeTol(1e-9)));
      EXPECT_TRUE(ext.maxPoint().isEqualTo(OdGePoint3d(100, 70, 0), OdGeTol(1e-9)));
      if (clash) {  // the sheet's own C is left as it was
        OdDbBlockTableRecordPtr own = openBlock(recordIn(db, db->getBlockTableId(), "C"));
        EXPECT_EQ(own->isFromExternalReference(), c.sheetC == kOther);
        OdDbObjectIdArray ownPlacements;
        own->getBlockReferenceIds(ownPlacements);
        EXPECT_TRUE(ownPlacements.isEmpty());
      }
    };
    check(sheet, "bound");
    if (c.sheetC == kSame || c.sheetC == kOther) {
      EXPECT_EQ(recordIn(sheet, sheet->getBlockTableId(), "C"), sheetC);
      EXPECT_EQ(recordIn(sheet, sheet->getLayerTableId(), "C|WALLS"), sheetWalls);
    }

    odDbWriteFile(sheet, text(dir / "sheet.dwg"));
    OdDbDatabasePtr again = odDbReadFile(text(dir / "sheet.dwg"));
    again->setFilename(text(dir / "sheet.dwg"));
    OdDbXRefMan::loadAll(again);
    check(again, "DWG read back");

    const std::string dxf = odDbSaveDxf(sheet);
    OdDbDatabasePtr read = odDbLoadDxf(dxf.data(), dxf.size());
    read->setFilename(text(dir / "sheet.dxf"));
    OdDbXRefMan::loadAll(read);
    check(read, "DXF read back");
  }
}

// Two references that place the same c over a sheet's C of another kind share one name for it; a
// reference b attaches and never places draws nothing bound and brings neither a block nor records.
TEST_F(XRef, BindNamesOneNestedFileOnceAndCarriesOnlyPlacedOnes) {
  enum SheetC { kPlain, kOther };
  // Where each b places c: in its model space, in a block placed there, in a block it never places, nowhere.
  enum Where { kModel, kInBlock, kInUnplacedBlock, kNowhere };
  struct Case {
    const char* what;
    int drawings;  // b1 .. bn, each attaching c
    Where where;
    bool insertMode;
    SheetC sheetC;
  };
  const Case cases[] = {
      {"two over a plain C", 2, kModel, false, kPlain},
      {"two over a plain C, insert", 2, kModel, true, kPlain},
      {"three over another file's C", 3, kModel, false, kOther},
      {"two placing c inside a block of theirs", 2, kInBlock, false, kPlain},
      {"never placed", 1, kNowhere, false, kPlain},
      {"never placed, insert", 1, kNowhere, true, kOther},
      {"placed in a block never placed", 1, kInUnplacedBlock, false, kPlain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool placed = c.where == kModel || c.where == kInBlock;
    fs::remove_all(dir);
    fs::create_directories(dir);
    writePlan(dir / "c.dwg");
    writePlan(dir / "other.dwg", 3);
    OdDbDatabasePtr sheet = sheetIn(dir);
    if (c.sheetC == kOther) {
      ASSERT_EQ(OdDbXRefMan::load(openBlock(attach(sheet, "other.dwg", "C"))), eOk);
    } else {
      OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(sheet->getBlockTableId().safeOpenObject(OdDb::kForWrite));
      OdDbBlockTableRecordPtr plain = OdDbBlockTableRecord::createObject();
      plain->setName(u"C");
      blocks->add(plain);
    }
    std::vector<OdDbObjectId> bound;
    for (int i = 1; i <= c.drawings; ++i) {
      const std::string name = "b" + std::to_string(i), file = name + ".dwg";
      {
        OdDbDatabasePtr b = OdDbDatabase::create();
        b->setFilename(text(dir / file));
        addLine(b, OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0), OdDbObjectId());
        const OdDbObjectId nested = attach(b, "c.dwg", "C");
        if (c.where == kModel) insert(b, nested);
        if (c.where == kInBlock || c.where == kInUnplacedBlock) {
          OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(b->getBlockTableId().safeOpenObject(OdDb::kForWrite));
          OdDbBlockTableRecordPtr holder = OdDbBlockTableRecord::createObject();
          holder->setName(OdString((u"HOLDER" + std::u16string(1, char16_t(u'0' + i))).c_str()));  // each its own
          const OdDbObjectId holderId = blocks->add(holder);
          OdDbBlockReferencePtr inside = OdDbBlockReference::createObject();
          inside->setBlockTableRecord(nested);
          holder->appendOdDbEntity(inside);
          if (c.where == kInBlock) {
            OdDbBlockTableRecordPtr ms = b->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
            OdDbBlockReferencePtr outer = OdDbBlockReference::createObject();
            outer->setBlockTableRecord(holderId);
            ms->appendOdDbEntity(outer);
          }
        }
        ASSERT_EQ(OdDbXRefMan::load(openBlock(nested)), eOk);
        odDbWriteFile(b, text(dir / file));
      }
      const OdDbObjectId block = attach(sheet, file.c_str(), name.c_str());
      insert(sheet, block);
      ASSERT_EQ(OdDbXRefMan::load(openBlock(block)), eOk);
      bound.push_back(block);
    }
    for (const OdDbObjectId& block : bound) OdDbXRefMan::bind(openBlock(block), c.insertMode);

    const OdDbObjectId layers = sheet->getLayerTableId();
    OdDbObjectId nested;
    EXPECT_EQ(referencesNamed(sheet, "C$0", nested), placed ? 1 : 0);
    for (const char* none : {"C$1", "C$2"}) EXPECT_TRUE(recordIn(sheet, sheet->getBlockTableId(), none).isNull()) << none;
    for (const char* none : {"C$1|WALLS", "C$2|WALLS", "B1|C|WALLS", "B1$0$C|WALLS"})
      EXPECT_TRUE(recordIn(sheet, layers, none).isNull()) << none;
    if (c.sheetC == kPlain) EXPECT_TRUE(recordIn(sheet, layers, "C|WALLS").isNull());
    EXPECT_EQ(recordIn(sheet, layers, "C$0|WALLS").isNull(), !placed);
    if (!placed) continue;
    // Every bound drawing's placement of c is one of the one reference, and draws c.
    OdDbObjectIdArray placements;
    openBlock(nested)->getBlockReferenceIds(placements);
    EXPECT_EQ(placements.size(), unsigned(c.drawings));
    if (c.where != kModel) continue;
    for (const OdDbObjectId& p : placements) {
      OdGeExtents3d ext;
      ASSERT_TRUE(extentsOf(p, ext));
      EXPECT_TRUE(ext.minPoint().isEqualTo(OdGePoint3d(100, 50, 0), OdGeTol(1e-9)));
    }
  }
}
