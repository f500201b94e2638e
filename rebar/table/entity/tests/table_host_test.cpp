// A bar schedule through the host program: a test plug-in makes a table with its body; SAVE and a strict
// read keep it whole; opened without the plug-in it is a proxy that saves back unchanged; MOVE, COPY (its
// body copied under a free key), EXPLODE (ezdxf counts the lines and texts of its DXF), ERASE and U with
// the body. Its picture stays in build/tests/table/.
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>

#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbMemoryFiler.h"
#include "DbText.h"
#include "table_env.h"
#include "test_body.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Orva.exe on a script, with the table plug-in and the test plug-in unless `bare`; what it printed.
std::string runHost(const fs::path& dir, const std::string& script, bool bare = false) {
  std::ofstream(dir / "run.scr") << script;
  const std::string modules = bare ? "" : std::string("/ld PvReoBase.orx /ld PvReoBarTable.orx /ld '") +
                                              TABLE_MAKER_PLUGIN + "' ";
  const std::string command = "cd '" + dir.string() + "' && ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" + ORVA_BIN_DIR + "/Orva.exe' /nologo " + modules +
                              "/b run.scr > out.txt 2>&1";
  const int status = std::system(command.c_str());
  std::string out = readAll(dir / "out.txt");
  if (status != 0) out += "\n(exit status " + std::to_string(status) + ")";
  return out;
}

std::string path(const fs::path& p) { return p.string(); }

OdDbDatabasePtr ReadStrict(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  for (const OdString& w : warnings) ADD_FAILURE() << win::utf16ToUtf8(w.c_str());
  return db;
}

// The class name and record of every model-space entity, by handle.
std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> Contents(OdDbDatabase* db) {
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> all;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
    f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
    object->dwgOutFields(f.get());
    all[static_cast<OdUInt64>(it->objectId().getHandle())] = {object->isA()->name(), f->data()};
  }
  return all;
}

std::vector<YlShTablePtr> Tables(OdDbDatabase* db) {
  std::vector<YlShTablePtr> tables;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlShTablePtr t = YlShTable::cast(it->objectId().openObject()); !t.isNull()) tables.push_back(t);
  return tables;
}

// The bodies of "BARTABLEBODYDICT" that are not erased, by key.
std::map<std::u16string, OdDbObjectId> Bodies(OdDbDatabase* db) {
  std::map<std::u16string, OdDbObjectId> bodies;
  OdDbDictionaryPtr named = db->getNamedObjectsDictionaryId().safeOpenObject();
  OdDbDictionaryPtr dict = OdDbDictionary::cast(named->getAt(OdString(u"BARTABLEBODYDICT"), OdDb::kForRead));
  if (dict.isNull()) return bodies;
  for (OdDbDictionaryIteratorPtr it = dict->newIterator(); !it->done(); it->next())
    if (!it->objectId().isErased()) bodies[it->name().c_str()] = it->objectId();
  return bodies;
}

OdDbObjectId ByHandle(OdDbDatabase* db, const std::string& handle) {
  return db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())), false);
}

using TableHost = TableTest;

TEST_F(TableHost, ASavedTableKeepsItsBodyAndIsEditedWithIt) {
  const fs::path dir = fs::temp_directory_path() / ("orva-table-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string made = runHost(dir, "TBLMAKE\nPNGOUT\n" + path(dir / "table.png") + "\n800\n500\nSAVEAS\n" +
                                            path(dir / "table.dwg") + "\nQUIT\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(made, m, std::regex("TBLMAKE TABLE=(\\w+) BODY=(\\w+)"))) << made;
  const std::string T = m[1], B = m[2];
  EXPECT_NE(made.find("table.png written (800 x 500)"), std::string::npos) << made;

  // Read back strictly: the table and its body, each pointing at the other.
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  {
    OdDbDatabasePtr back = ReadStrict(dir / "table.dwg");
    ASSERT_FALSE(back.isNull()) << made;
    written = Contents(back.get());
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.begin()->second.first, OdString(u"YlShTable"));
    YlShTablePtr table = YlShTable::cast(ByHandle(back.get(), T).openObject());
    ASSERT_FALSE(table.isNull());
    EXPECT_EQ(table->getTableBody(), ByHandle(back.get(), B));
    EXPECT_EQ(static_cast<const YlShTable*>(table.get())->getTable().rowCount(), 3);
    EXPECT_EQ(std::u16string(table->inscription()), u"Bars of the slab");
    TestTableBodyPtr body = TestTableBody::cast(table->getTableBody().openObject());
    ASSERT_FALSE(body.isNull());
    EXPECT_EQ(body->tableId, table->objectId());
  }

  // Without the plug-in the table is a proxy that saves back unchanged.
  const std::string bare =
      runHost(dir, "OPEN\n" + path(dir / "table.dwg") + "\nSAVEAS\n" + path(dir / "proxy.dwg") + "\nQUIT\n", true);
  {
    OdDbDatabasePtr proxied = ReadStrict(dir / "proxy.dwg");
    ASSERT_FALSE(proxied.isNull()) << bare;
    EXPECT_EQ(Contents(proxied.get()), written) << bare;
  }

  // MOVE, then COPY: the copy has a body of its own under the next free key.
  // While COPY drags it, the table draws its lines but writes no text.
  const std::string copied = runHost(dir, "OPEN\n" + path(dir / "table.dwg") + "\nMOVE\n#" + T +
                                              "\n\n0,0\n10,0\nCOPY\n#" + T + "\n\n0,0\ndrag 0,-50\n0,-100\n" +
                                              "TBLDRAGS\nSAVEAS\n" + path(dir / "copied.dwg") + "\nQUIT\n");
  ASSERT_TRUE(std::regex_search(copied, m, std::regex("TBLDRAGS samples=1 texts=(\\d+) polylines=(\\d+)"))) << copied;
  EXPECT_EQ(m[1], "0");
  EXPECT_GT(std::stoi(m[2]), 10);
  {
    OdDbDatabasePtr db2 = ReadStrict(dir / "copied.dwg");
    ASSERT_FALSE(db2.isNull()) << copied;
    const std::vector<YlShTablePtr> tables = Tables(db2.get());
    ASSERT_EQ(tables.size(), 2u) << copied;
    std::map<double, YlShTablePtr> byY;
    for (const YlShTablePtr& t : tables) byY[t->insPoint().y] = t;
    ASSERT_EQ(byY.size(), 2u);
    EXPECT_EQ(byY.rbegin()->second->insPoint(), OdGePoint3d(10, 0, 0));
    EXPECT_EQ(byY.begin()->second->insPoint(), OdGePoint3d(10, -100, 0));
    EXPECT_EQ(byY.rbegin()->second->getTableBody(), ByHandle(db2.get(), B));
    const std::map<std::u16string, OdDbObjectId> bodies = Bodies(db2.get());
    ASSERT_EQ(bodies.size(), 2u) << copied;
    EXPECT_EQ(bodies.count(u"2"), 1u);
    EXPECT_EQ(byY.begin()->second->getTableBody(), bodies.at(u"2"));
  }

  // EXPLODE: the lines and texts the table's own explode gives, also in the DXF.
  size_t lines = 0, texts = 0;
  {
    OdDbDatabasePtr db2 = ReadStrict(dir / "table.dwg");
    ASSERT_FALSE(db2.isNull());
    oddbHostAppServices()->setWorkingDatabase(db2.get());
    OdRxObjectPtrArray pieces;
    ASSERT_EQ(YlShTable::cast(ByHandle(db2.get(), T).openObject())->explode(pieces), eOk);
    for (unsigned i = 0; i < pieces.size(); ++i) {
      if (OdDbLine::cast(pieces[i].get())) ++lines;
      if (OdDbText::cast(pieces[i].get())) ++texts;
    }
    EXPECT_EQ(lines + texts, pieces.size());
    EXPECT_EQ(texts, 3u + 3 * 3 + 2 + 1);  // heading, rows, sum row, inscription
    oddbHostAppServices()->setWorkingDatabase(db.get());
  }
  const std::string exploded = runHost(dir, "OPEN\n" + path(dir / "table.dwg") + "\nEXPLODE\n#" + T + "\n\nDXFOUT\n" +
                                                path(dir / "exploded.dxf") + "\nSAVEAS\n" +
                                                path(dir / "exploded.dwg") + "\nQUIT\n");
  {
    OdDbDatabasePtr db2 = ReadStrict(dir / "exploded.dwg");
    ASSERT_FALSE(db2.isNull()) << exploded;
    size_t savedLines = 0, savedTexts = 0, others = 0;
    OdDbBlockTableRecordPtr space = db2->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr e = it->objectId().openObject();
      if (OdDbLine::cast(e.get()))
        ++savedLines;
      else if (OdDbText::cast(e.get()))
        ++savedTexts;
      else
        ++others;
    }
    EXPECT_EQ(savedLines, lines) << exploded;
    EXPECT_EQ(savedTexts, texts) << exploded;
    EXPECT_EQ(others, 0u) << exploded;
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string count = "/usr/bin/python3 -c \"import ezdxf,sys; d=ezdxf.readfile(sys.argv[1]); "
                              "m=d.modelspace(); print(len(m.query('LINE')), len(m.query('TEXT')))\" '" +
                              path(dir / "exploded.dxf") + "' > '" + path(dir / "counts.txt") + "' 2>&1";
    EXPECT_EQ(std::system(count.c_str()), 0) << readAll(dir / "counts.txt");
    EXPECT_EQ(readAll(dir / "counts.txt"), std::to_string(lines) + " " + std::to_string(texts) + "\n");
  }

  // ERASE takes the body along; U brings both back.
  const std::string erase = "OPEN\n" + path(dir / "table.dwg") + "\nERASE\n#" + T + "\n\n";
  const std::string erased = runHost(dir, erase + "SAVEAS\n" + path(dir / "erased.dwg") + "\nQUIT\n") +
                             runHost(dir, erase + "U\nSAVEAS\n" + path(dir / "undone.dwg") + "\nQUIT\n");
  {
    OdDbDatabasePtr gone = ReadStrict(dir / "erased.dwg");
    ASSERT_FALSE(gone.isNull()) << erased;
    EXPECT_TRUE(Tables(gone.get()).empty()) << erased;
    EXPECT_TRUE(Bodies(gone.get()).empty()) << erased;
    OdDbDatabasePtr back = ReadStrict(dir / "undone.dwg");
    ASSERT_FALSE(back.isNull()) << erased;
    EXPECT_EQ(Tables(back.get()).size(), 1u) << erased;
    EXPECT_EQ(Bodies(back.get()).size(), 1u) << erased;
  }

  // For a person to look at.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "table";
  fs::create_directories(pictures);
  ASSERT_TRUE(fs::exists(dir / "table.png")) << made;
  fs::copy_file(dir / "table.png", pictures / "table.png", fs::copy_options::overwrite_existing);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
