// Binding and detaching many external references in one step: the drawing they leave (record names and
// lists, layers, blocks and their contents), after the step, its undo and its redo, is the one kept in
// data/xref-many.txt (ORVA_WRITE_XREF_MANY=1 writes it anew). And the indexes that spare those steps a walk
// of the drawing per reference: the tables' names and the placements of a block.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "db_test_util.h"
#include "file_test_util.h"

namespace fs = std::filesystem;

namespace {
constexpr int kReferences = 60;

OdDbObjectId addRecord(OdDbDatabase* db, const OdDbObjectId& tableId, OdDbSymbolTableRecordPtr record,
                       const std::string& name) {
  OdDbSymbolTablePtr table = tableId.safeOpenObject(OdDb::kForWrite);
  record->setName(OdString(name.c_str()));
  return table->add(record);
}

void addLine(OdDbDatabase* db, const OdDbObjectId& layer) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbLinePtr line = OdDbLine::createObject();
  line->setEndPoint(OdGePoint3d(10, 0, 0));
  ms->appendOdDbEntity(line);
  line->setLayer(layer);
}

OdDbObjectId place(OdDbDatabase* db, const OdDbObjectId& block) {
  OdDbBlockTableRecordPtr ms = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  insert->setBlockTableRecord(block);
  return ms->appendOdDbEntity(insert);
}

// A drawing of lines on layers of its own (one with a line type of its own), with a text style; with
// `nested`, it places a reference of its own to that file.
void writePlan(const fs::path& file, const std::string& tag, const fs::path& nested = {}) {
  OdDbDatabasePtr plan = OdDbDatabase::create();
  const OdDbObjectId dashed =
      addRecord(plan, plan->getLinetypeTableId(), OdDbLinetypeTableRecord::createObject(), "DASHED");
  addRecord(plan, plan->getTextStyleTableId(), OdDbTextStyleTableRecord::createObject(), "NOTES");
  for (int i = 0; i < 4; ++i) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    if (i == 0) layer->setLinetypeObjectId(dashed);
    addLine(plan, addRecord(plan, plan->getLayerTableId(), layer, tag + std::to_string(i)));
  }
  if (!nested.empty()) {
    OdDbBlockTableRecordPtr block = OdDbXRefManExt::addNewXRefDefBlock(
        plan, OdString(nested.filename().string().c_str()), OdString(u"C"), false);
    place(plan, block->objectId());
  }
  odDbWriteFile(plan, OdString(file.string().c_str()));
}

std::string dumpOf(OdDbDatabase* db) {
  std::ostringstream out;
  const std::pair<const char*, OdDbObjectId> tables[] = {{"block", db->getBlockTableId()},
                                                         {"layer", db->getLayerTableId()},
                                                         {"linetype", db->getLinetypeTableId()},
                                                         {"style", db->getTextStyleTableId()}};
  for (const auto& [kind, tableId] : tables) {
    OdDbSymbolTablePtr table = tableId.safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr record = it->getRecord();
      out << kind << ' ' << narrow(record->getName());
      if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(record); !layer.isNull()) {
        OdDbSymbolTableRecordPtr linetype = OdDbSymbolTableRecord::cast(layer->linetypeObjectId().openObject());
        out << " lt " << (linetype.isNull() ? std::string("-") : narrow(linetype->getName()));
      }
      if (OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(record); !block.isNull()) {
        out << (block->isFromExternalReference() ? " xref " + fs::path(narrow(block->pathName())).filename().string()
                                                 : std::string(" block"));
        OdDbObjectIdArray inserts;
        block->getBlockReferenceIds(inserts);
        out << " placed " << inserts.size() << " :";
        for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step()) {
          OdDbEntityPtr entity = e->entity();
          OdDbSymbolTableRecordPtr layer = OdDbSymbolTableRecord::cast(entity->layerId().openObject());
          out << ' ' << (layer.isNull() ? std::string("-") : narrow(layer->getName()));
          if (OdDbBlockReferencePtr insert = OdDbBlockReference::cast(entity); !insert.isNull()) {
            OdDbSymbolTableRecordPtr placed = OdDbSymbolTableRecord::cast(insert->blockTableRecord().openObject());
            out << '>' << (placed.isNull() ? std::string("-") : narrow(placed->getName()));
          }
        }
      }
      out << '\n';
    }
  }
  return out.str();
}

class XRefMany : public ::testing::Test {
protected:
  void SetUp() override { dir = fileTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()); }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// Sixty references to four drawings, two of which place a reference "C" of their own, bound or detached in
// turn in one step (a fifth in insert mode), with names in the way: the host's own block C and layer
// "R0$0$A0", a dependent record its drawing no longer has ("R1|GONE"), and a host reference C$0 to another
// file.
TEST_F(XRefMany, BindAndDetachOfManyLeaveTheDrawingKept) {
  writePlan(dir / "c.dwg", "K");
  writePlan(dir / "other.dwg", "O");
  writePlan(dir / "a.dwg", "A", dir / "c.dwg");
  writePlan(dir / "b.dwg", "B");
  writePlan(dir / "d.dwg", "D", dir / "c.dwg");
  writePlan(dir / "e.dwg", "E");
  OdDbDatabasePtr sheet = OdDbDatabase::create();
  sheet->setFilename(OdString((dir / "sheet.dwg").string().c_str()));
  addRecord(sheet, sheet->getBlockTableId(), OdDbBlockTableRecord::createObject(), "C");
  addRecord(sheet, sheet->getLayerTableId(), OdDbLayerTableRecord::createObject(), "R0$0$A0");
  addRecord(sheet, sheet->getLayerTableId(), OdDbLayerTableRecord::createObject(), "R1|GONE");
  const OdDbObjectId other = OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString("other.dwg"), OdString("C$0"),
                                                                false)->objectId();
  ASSERT_EQ(OdDbXRefMan::load(other), eOk);
  place(sheet, other);
  const char* files[] = {"a.dwg", "b.dwg", "d.dwg", "e.dwg"};
  std::vector<OdDbObjectId> references;
  for (int i = 0; i < kReferences; ++i) {
    const std::string name = "R" + std::to_string(i);
    const OdDbObjectId id = OdDbXRefManExt::addNewXRefDefBlock(sheet, OdString(files[i % 4]),
                                                               OdString(name.c_str()), false)->objectId();
    ASSERT_EQ(OdDbXRefMan::load(id), eOk) << name;
    place(sheet, id);
    if (i % 7 == 0) place(sheet, id);
    references.push_back(id);
  }
  std::string dumps = "attached\n" + dumpOf(sheet);
  sheet->startUndoRecord();
  for (int i = 0; i < kReferences; ++i) {
    OdDbBlockTableRecordPtr record = references[i].safeOpenObject(OdDb::kForWrite);
    if (i % 3 == 2) OdDbXRefMan::detach(record);
    else OdDbXRefMan::bind(record, i % 5 == 4);
  }
  dumps += "bound and detached\n" + dumpOf(sheet);
  sheet->undo();
  dumps += "undone\n" + dumpOf(sheet);
  sheet->redo();
  dumps += "redone\n" + dumpOf(sheet);

  const fs::path kept = fs::path(ORVA_SOURCE_DIR) / "outside/kit/tests/data/xref-many.txt";
  if (std::getenv("ORVA_WRITE_XREF_MANY")) std::ofstream(kept) << dumps;
  std::ifstream in(kept);
  std::stringstream expected;
  expected << in.rdbuf();
  // Line by line, so that a difference names its place.
  std::istringstream got(dumps), want(expected.str());
  std::string a, b;
  int line = 0;
  while (true) {
    const bool moreGot = static_cast<bool>(std::getline(got, a)), moreWant = static_cast<bool>(std::getline(want, b));
    ++line;
    if (!moreGot && !moreWant) break;
    ASSERT_EQ(moreGot ? a : "<end>", moreWant ? b : "<end>") << "line " << line;
  }
}

OdDbObjectId blockNamed(OdDbDatabase* db, const char* name) {
  return addRecord(db, db->getBlockTableId(), OdDbBlockTableRecord::createObject(), name);
}

size_t placementsOf(const OdDbObjectId& block) {
  OdDbBlockTableRecordPtr record = block.safeOpenObject();
  OdDbObjectIdArray ids;
  record->getBlockReferenceIds(ids);
  return ids.size();
}

// Each way an entity comes to place a block or stops, asked after the placements were known once.
TEST(XRefManyIndexes, PlacementsFollowEachWrite) {
  enum Change { kRepointClosed, kRepointHeldOpen, kErase, kUndoAppend, kAppendNew };
  const struct {
    Change change;
    size_t a, b;  // placements of A and B after it
  } cases[] = {{kRepointClosed, 0, 1}, {kRepointHeldOpen, 0, 1}, {kErase, 0, 0}, {kUndoAppend, 0, 0},
               {kAppendNew, 2, 0}};
  for (const auto& c : cases) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    const OdDbObjectId a = blockNamed(db, "A"), b = blockNamed(db, "B");
    if (c.change == kUndoAppend) db->startUndoRecord();
    const OdDbObjectId insert = place(db, a);
    ASSERT_EQ(placementsOf(a), 1u) << c.change;
    switch (c.change) {
      case kRepointClosed: {
        OdDbBlockReferencePtr ref = insert.safeOpenObject(OdDb::kForWrite);
        ref->setBlockTableRecord(b);
        break;
      }
      case kRepointHeldOpen: {
        OdDbBlockReferencePtr ref = insert.safeOpenObject(OdDb::kForWrite);
        EXPECT_EQ(placementsOf(b), 0u);  // asked while it is open for write, before it changes
        ref->setBlockTableRecord(b);
        EXPECT_EQ(placementsOf(b), 1u);
        break;
      }
      case kErase: insert.safeOpenObject(OdDb::kForWrite)->erase(); break;
      case kUndoAppend: db->undo(); break;
      case kAppendNew: place(db, a); break;
    }
    EXPECT_EQ(placementsOf(a), c.a) << c.change;
    EXPECT_EQ(placementsOf(b), c.b) << c.change;
  }
}

// A record renamed is found by its new name and no longer by its old one, also when the name is that of
// an erased record, differs only in case, or the rename is undone.
TEST(XRefManyIndexes, RenamedRecordsAreFoundByTheirNewName) {
  const struct {
    const char* to;
    bool eraseNamesake, undo;
  } cases[] = {{"P|B", false, false}, {"Q", true, false}, {"p|a", false, false}, {"Z|Z", false, true}};
  for (const auto& c : cases) {
    OdDbDatabasePtr db = OdDbDatabase::create();
    const OdDbObjectId layers = db->getLayerTableId();
    const OdDbObjectId renamed = addRecord(db, layers, OdDbLayerTableRecord::createObject(), "P|A");
    const OdDbObjectId namesake = addRecord(db, layers, OdDbLayerTableRecord::createObject(), "Q");
    if (c.eraseNamesake) namesake.safeOpenObject(OdDb::kForWrite)->erase();
    OdDbSymbolTablePtr table = layers.safeOpenObject();
    ASSERT_EQ(table->getAt(u"P|A"), renamed);  // the index is made before the rename
    table.release();
    db->startUndoRecord();
    OdDbSymbolTableRecordPtr(renamed.safeOpenObject(OdDb::kForWrite))->setName(OdString(c.to));
    if (c.undo) db->undo();
    table = layers.safeOpenObject();
    const char* now = c.undo ? "P|A" : c.to;
    EXPECT_EQ(table->getAt(OdString(now)), renamed) << c.to;
    if (OdString(now).iCompare(u"P|A") != 0) EXPECT_TRUE(table->getAt(u"P|A").isNull()) << c.to;
    if (!c.undo) EXPECT_TRUE(table->getAt(u"Z|Z").isNull()) << c.to;
    const OdDbObjectId q = std::string(c.to) == "Q" ? renamed : c.eraseNamesake ? OdDbObjectId() : namesake;
    EXPECT_EQ(table->getAt(u"Q"), q) << c.to;
  }
}

// A renamed record takes its place in table order among the records of its new name: of the erased ones
// the last in the table is the one found, whether the rename came before or after them, and undoing the
// rename gives the name back.
TEST(XRefManyIndexes, ARenamedRecordKeepsItsPlaceAmongItsNamesakes) {
  const struct {
    const char *name, *to;
    bool undo;
  } cases[] = {{"N", "n", false}, {"P|N", "p|n", false}, {"P|N", "P|N", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OdDbDatabasePtr db = OdDbDatabase::create();
    const OdDbObjectId layers = db->getLayerTableId();
    const auto erase = [](const OdDbObjectId& id) { id.safeOpenObject(OdDb::kForWrite)->erase(); };
    const OdDbObjectId first = addRecord(db, layers, OdDbLayerTableRecord::createObject(), c.name);
    erase(first);
    const OdDbObjectId middle = addRecord(db, layers, OdDbLayerTableRecord::createObject(), "R|M");
    const OdDbObjectId last = addRecord(db, layers, OdDbLayerTableRecord::createObject(), c.name);
    erase(last);
    const OdDbObjectId after = addRecord(db, layers, OdDbLayerTableRecord::createObject(), "Q|M");
    OdDbSymbolTablePtr table = layers.safeOpenObject();
    ASSERT_EQ(table->getAt(OdString(c.name), true), last);  // the index is made before the rename
    table.release();
    db->startUndoRecord();
    OdDbSymbolTableRecordPtr(middle.safeOpenObject(OdDb::kForWrite))->setName(OdString(c.to));
    OdDbSymbolTableRecordPtr(after.safeOpenObject(OdDb::kForWrite))->setName(u"R|M");
    table = layers.safeOpenObject();
    EXPECT_EQ(table->getAt(OdString(c.name)), middle);
    EXPECT_EQ(table->getAt(u"R|M"), after);
    table.release();
    if (c.undo) {
      db->undo();
      table = layers.safeOpenObject();
      EXPECT_EQ(table->getAt(u"R|M"), middle);
      EXPECT_EQ(table->getAt(u"Q|M"), after);
      EXPECT_TRUE(table->getAt(OdString(c.name)).isNull());
      EXPECT_EQ(table->getAt(OdString(c.name), true), last);
      continue;
    }
    erase(middle);
    table = layers.safeOpenObject();
    EXPECT_TRUE(table->getAt(OdString(c.name)).isNull());
    EXPECT_EQ(table->getAt(OdString(c.name), true), last);
    EXPECT_EQ(table->getAt(u"Q|M"), OdDbObjectId());
  }
}
}  // namespace
