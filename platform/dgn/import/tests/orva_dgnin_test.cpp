// Orva.exe end to end: an ezdxf drawing with external references written with DGNOUT, the design file read
// with DGNIN into a new drawing whose xrefs are those of the first, saved, read back strictly and listed
// by ezdxf.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbSymbolTable.h"
#include "OdaKit.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be opened gives an empty string, so a missing log shows up as a failed
// search, not as an exception.
std::string readAll(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The LINE and INSERT entities of a DXF file's ENTITIES section, as "<lines> <inserts>".
std::string drawnIn(const fs::path& dxf) {
  std::ifstream in(dxf);
  std::string code, value;
  bool entities = false;
  int lines = 0, inserts = 0;
  // DXF is read as pairs of lines, a group code and its value; an odd line at the end is dropped.
  while (std::getline(in, code) && std::getline(in, value)) {
    // Files with CR LF line ends leave the CR on the value, and no comparison below would match
    // with it.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    const int group = std::atoi(code.c_str());
    if (group != 0) {
      // The section's name comes as a group 2 value and switches the count on until ENDSEC.
      // Entities inside block definitions lie in another section and are not counted.
      entities = entities || (group == 2 && value == "ENTITIES");
      continue;
    }
    if (value == "ENDSEC") entities = false;
    // The comparisons add 1 or 0, so a group 0 value raises at most one of the two counts.
    if (entities) lines += value == "LINE", inserts += value == "INSERT";
  }
  return std::to_string(lines) + " " + std::to_string(inserts);
}
std::string commandOutput(const std::string& command) {
  std::string out;
  // pclose as the deleter also waits for the command to end. Its exit status is dropped, so
  // callers judge the command by its output alone.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}
}  // namespace

TEST(DgnInOrva, ReferencesOfAnExportedDrawingComeBackAsItsXrefs) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "ezdxf is not installed (Debian python3-ezdxf)";
  const fs::path dir = fs::temp_directory_path() / ("orva-dgnin-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string make = "/usr/bin/python3 '" DGN_TEST_DIR "/ezdxf_xrefs.py' '" + (dir / "xrefs.dxf").string() + "'";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  // Each line answers one prompt of the program; the blank lines after the DGNOUT path are bare
  // Enters. The temporary stream is closed with the statement, so the script is complete before it
  // is run.
  std::ofstream(dir / "run.scr") << "DXFIN\n" << (dir / "xrefs.dxf").string() << "\n"
                                 << "DGNOUT\n" << (dir / "xrefs.dgn").string() << "\n\n\n"
                                 << "DGNIN\n" << (dir / "xrefs.dgn").string() << "\n"
                                 << "SAVE\n" << (dir / "back.dwg").string() << "\n";
  // The script and the log are named relative to the folder, hence the cd. A program that hangs is
  // ended after 120 seconds, which gives a status other than 0 and fails the assertion with the
  // log.
  const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                          "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
  ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
  const std::string log = readAll(dir / "out.txt");
  EXPECT_NE(log.find("result 0, 3 xrefs attached"), std::string::npos) << log;

  // The kit is started in this process only now, to read what the other process saved. The inner
  // block lets the drawing and its objects go before odUninitialize.
  odInitialize(nullptr);
  {
    OdDbFileReadOptions options;
    options.strict = true;
    OdDbDatabasePtr db = odDbReadFile(OdString((dir / "back.dwg").c_str()), options);
    ASSERT_FALSE(db.isNull()) << log;
    struct Expected {
      const char16_t* block;
      const char16_t* path;
      double x, y, rotation, scale;
    } expected[] = {
        {u"site", u"C:\\plans\\site.dwg", 10, 20, M_PI / 2, 1},
        {u"site1", u"C:\\plans\\site.dwg", 0, 0, -M_PI, 2},
        {u"plan", u"C:\\a.b\\plan.dwg", 5, 5, 0, 1},
    };
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject().get());
    OdDbObjectIteratorPtr it = space->newIterator();
    // Goes through model space in step with the table, so the order of the references is checked
    // too. An iterator that ends early stops the test before an object is asked of it.
    for (const Expected& e : expected) {
      SCOPED_TRACE(OdAnsiString(OdString(e.block)).c_str());
      ASSERT_FALSE(it->done());
      OdDbBlockReferencePtr r = OdDbBlockReference::cast(it->objectId().openObject().get());
      it->step();
      ASSERT_FALSE(r.isNull());
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(r->blockTableRecord().openObject().get());
      EXPECT_EQ(block->getName(), e.block);
      EXPECT_EQ(block->pathName(), e.path);
      EXPECT_TRUE(block->isFromExternalReference());
      EXPECT_NEAR(r->position().x, e.x, 1e-6);
      EXPECT_NEAR(r->position().y, e.y, 1e-6);
      EXPECT_NEAR(std::remainder(r->rotation() - e.rotation, 2 * M_PI), 0.0, 1e-9);
      EXPECT_NEAR(r->scaleFactors().sx, e.scale, 1e-12);
    }
    odDbWriteFile(db.get(), OdString((dir / "back.dxf").c_str()), OdDb::kDxf);
  }
  odUninitialize();
  // The output is kept in rows before the folder is deleted. Errors of the script are merged into
  // it, so they appear in the failure messages.
  const std::string rows = commandOutput("/usr/bin/python3 '" DGN_TEST_DIR "/ezdxf_read_xrefs.py' '" + (dir / "back.dxf").string() + "' 2>&1");
  fs::remove_all(dir);
  EXPECT_NE(rows.find("block site 4 C:\\plans\\site.dwg"), std::string::npos) << rows;
  EXPECT_NE(rows.find("block site1 4 C:\\plans\\site.dwg"), std::string::npos) << rows;
  EXPECT_NE(rows.find("block plan 4 C:\\a.b\\plan.dwg"), std::string::npos) << rows;
  EXPECT_NE(rows.find("insert site 10 20 90.000000 1"), std::string::npos) << rows;
  // Angles are listed in degrees: the half turn that the table above gives as -pi reads 180 here,
  // and the quarter turn of site reads 90.
  EXPECT_NE(rows.find("insert site1 0 0 180.000000 2"), std::string::npos) << rows;
  EXPECT_NE(rows.find("insert plan 5 5 0.000000 1"), std::string::npos) << rows;
}

// DGNIN fills a new drawing as one undo step of its own: U there takes back the import alone, never what
// was drawn before it in the drawing it left nor an import before it.
TEST(DgnInOrva, UAfterAnImportTakesBackThatImportAlone) {
  const fs::path dir = fs::temp_directory_path() / ("orva-dgnin-u-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // This file holds three references, hence the "0 3" wherever an import is left standing.
  const std::string dgn = DGN_TEST_DIR "/../fuzz/corpus/dgn_import_references/references1.dgn";
  // The blank line at the end finishes LINE after one segment, so it counts as one entity.
  const std::string line = "LINE\n0,0\n10,0\n\n";
  const std::string in = "DGNIN\n" + dgn + "\n";
  auto out = [&](const char* name) { return "DXFOUT\n" + (dir / name).string() + "\n"; };
  // DGNIN moves to a new drawing and CLOSE goes back to the one before. In the first case U
  // empties the new drawing, "0 0", and after CLOSE the line is still there, "1 0". In the last
  // case the line is drawn in the imported drawing, so the first U takes it back, "0 3", and the
  // second the import, "0 0".
  struct Case {
    const char* what;
    std::string script;
    std::vector<std::pair<const char*, const char*>> drawn;  // DXF file, "<lines> <inserts>"
  } cases[] = {
      {"LINE, DGNIN, U", line + in + "U\n" + out("import.dxf") + "CLOSE\n" + out("first.dxf"),
       {{"import.dxf", "0 0"}, {"first.dxf", "1 0"}}},
      {"DGNIN, DGNIN, U", in + in + "U\n" + out("second.dxf") + "CLOSE\n" + out("first.dxf"),
       {{"second.dxf", "0 0"}, {"first.dxf", "0 3"}}},
      {"DGNIN, LINE, U, U", in + line + "U\n" + out("one.dxf") + "U\n" + out("none.dxf"),
       {{"one.dxf", "0 3"}, {"none.dxf", "0 0"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // first.dxf is written by two of the cases, so old output is removed to make sure the counts
    // come from this run.
    for (const auto& d : c.drawn) fs::remove(dir / d.first);
    std::ofstream(dir / "run.scr") << c.script;
    const std::string run = "cd '" + dir.string() + "' && timeout 120 '" ORVA_BIN_DIR
                            "/Orva.exe' /nologo /b run.scr > out.txt 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << readAll(dir / "out.txt");
    const std::string log = readAll(dir / "out.txt");
    EXPECT_NE(log.find("result 0, 3 xrefs attached"), std::string::npos) << log;
    for (const auto& d : c.drawn) EXPECT_EQ(drawnIn(dir / d.first), d.second) << d.first << "\n" << log;
  }
  fs::remove_all(dir);
}
