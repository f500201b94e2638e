// Rows through the host program: a drawing with rows opened in Orva.exe with the plug-in, saved and written
// as DXF (checked by an outside reader where it is installed), read back strict and equal; without the
// plug-in the rows stay proxies that save back unchanged.
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "row_env.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// Runs one script through the host and returns everything it printed. A failed or timed-out run
// doesn't stop the test here; its status is added to the text, which the callers attach to their
// own checks.
std::string runHost(const fs::path& dir, const std::string& script, bool withModule) {
  // The stream is a temporary, closed at the end of this statement, so the script is complete on
  // disk before the host starts.
  std::ofstream(dir / "run.scr") << script;
  // The registry variable holds for this one command and points into the scratch directory. The
  // switch that loads the plug-in is the only difference between the two kinds of run.
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              ORVA_BIN_DIR + "/Orva.exe' /nologo " + (withModule ? "/ld PvReoBar.orx " : "") +
                              "/b '" + (dir / "run.scr").string() + "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}

// Any warning fails the test, but the database is still returned, so callers check it for null
// themselves.
OdDbDatabasePtr readStrict(const fs::path& file) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  EXPECT_TRUE(warnings.empty()) << file;
  return db;
}

// Gives an object's fields as bytes that can be compared between two databases. An unknown handle
// gives an empty record.
std::vector<OdUInt8> recordOf(OdDbDatabase* db, OdDbHandle handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  // Object ids belong to one open database, while handles are stored in the file. Writing
  // references as handles lets equal rows from different files give equal bytes.
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}

TEST(BarRowHost, RowsOpenSaveAndWriteDxfInTheHostAndStayProxiesWithoutThePlugIn) {
  // The process id keeps test runs going on at the same time out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-row-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<OdDbHandle> rows;
  {
    // This database lives only inside the block. The later checks work on files read back from
    // disk.
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbObjectId definition;
    YlRcBarItems items(db.get());
    YlRcBarDefinitionPtr d = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.012);
    d->setNrItemSimple(u"1");
    d->solveBar(true, false);
    ASSERT_EQ(items.mergeDef(d.get(), definition), 0);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    YlRcBarRowReferencePtr straight = makeRow(definition, {{0, 0}, {3000, 0}}, 50, {{10, 200}, {2, 150}}, 100);
    straight->setIndDefArray(OdArray<int>({0, 1}));
    // This row adds what the straight one lacks: an arc segment, an offset vector and a fan
    // centre.
    YlRcBarRowReferencePtr curved =
        makeRow(definition, {{0, 1000, 0.4}, {2000, 1000}, {2000, 3000}}, 75, {{12, 250}}, 0);
    curved->offsetArray = new OdArray<OdGeVector3d>({OdGeVector3d(0, 0.01, 0)});
    curved->createFanRow(OdGePoint3d(1000, 0, 0), 3);
    // Handles are kept because they still find the rows in every file read later, after this
    // database is gone.
    rows.push_back(space->appendOdDbEntity(straight.get()).getHandle());
    rows.push_back(space->appendOdDbEntity(curved.get()).getHandle());
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  // The comparison starts from the file as read, not from the rows in memory, so both sides have
  // been through the same writing and reading.
  OdDbDatabasePtr reference = readStrict(dir / "in.dwg");
  ASSERT_FALSE(reference.isNull());

  const std::string output = runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" +
                                              (dir / "out.dwg").string() + "\nDXFOUT\n" +
                                              (dir / "out.dxf").string() + "\n", true);
  OdDbDatabasePtr back = readStrict(dir / "out.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  for (OdDbHandle h : rows) {
    // The cast gives null for an object of another class, which is how a row left as a proxy is
    // noticed.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::cast(back->getOdDbObjectId(h).openObject().get());
    ASSERT_FALSE(row.isNull()) << "kept as a proxy\n" << output;
    EXPECT_EQ(recordOf(back.get(), h), recordOf(reference.get(), h));
  }
  ASSERT_TRUE(fs::exists(dir / "out.dxf")) << output;
  {
    std::ifstream in(dir / "out.dxf");
    const std::string dxf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dxf.find("YlRcBarRowReference"), std::string::npos);
  }
  // The import is a probe. Where it fails, the audit is passed over and the rest of the test still
  // counts.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    const int rc = std::system(audit.c_str());
    std::ifstream in(dir / "audit.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << report;
    EXPECT_NE(report.find("No errors found"), std::string::npos) << report;
  }

  // Without the plug-in every row is a proxy that saves back the bytes it was read with.
  const std::string plain =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", false);
  OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
  ASSERT_FALSE(proxied.isNull()) << plain;
  // The row class is registered in this process, so both files are read as real rows here. Equal
  // records mean that the host carried the data through without knowing the class.
  for (OdDbHandle h : rows) EXPECT_EQ(recordOf(proxied.get(), h), recordOf(reference.get(), h)) << plain;
  // A failed ASSERT returns before this point and leaves the directory with its scripts and output
  // behind.
  fs::remove_all(dir);
}

}  // namespace
