// A drawing with row dimensions through the host program: it opens with the plug-in and saves back
// equal, writes a DXF of the dimension's own class that an outside reader audits clean and that reads
// back as that class, and stays a proxy that saves back unchanged without the plug-in.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlShBarRowDimension.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

TEST(RowDimensionHost, OpensSavesAndWritesDxf) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(db.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    for (int i = 0; i < 2; ++i) {
      YlShBarRowDimensionPtr d = YlShBarRowDimension::createObject();
      d->setTextColor(1 + i);
      d->setMarkSize(2.5);
      d->setIsStraightArc(i == 1);
      d->setExtLineVec(OdGeVector3d(0, 1, 0), 4.0);
      space->appendOdDbEntity(d.get());
    }
    space.release();
    written = contents(db.get());
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  ASSERT_EQ(written.size(), 2u);

  const std::string output = runHost(dir,
                                     "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" +
                                         (dir / "saved.dwg").string() + "\nDXFOUT\n" + (dir / "out.dxf").string() +
                                         "\n",
                                     "/ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_EQ(contents(back.get()), written);
  back.release();
  std::string dxf = text(dir / "out.dxf");
  for (char& c : dxf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(dxf.find("YLSHBARROWDIMENSION"), std::string::npos);
  EXPECT_EQ(dxf.find("ACAD_PROXY_ENTITY"), std::string::npos);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }
  // The DXF reads back as the dimension's class (its own data is not in DXF).
  const std::string reread = runHost(
      dir, "DXFIN\n" + (dir / "out.dxf").string() + "\nSAVEAS\n" + (dir / "fromdxf.dwg").string() + "\n",
      "/ld PvReoDescription.orx ");
  OdDbDatabasePtr fromDxf = readStrict(dir / "fromdxf.dwg");
  ASSERT_FALSE(fromDxf.isNull()) << reread;
  int dimensions = 0;
  for (const auto& [handle, entry] : contents(fromDxf.get())) dimensions += entry.first == u"YlShBarRowDimension";
  EXPECT_EQ(dimensions, 2) << reread;
  fromDxf.release();

  // Without the plug-in the dimensions are proxies that save back unchanged.
  const std::string bare = runHost(
      dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
  ASSERT_FALSE(proxied.isNull()) << bare;
  std::map<OdUInt64, std::vector<OdUInt8>> records, kept;
  for (const auto& [handle, entry] : contents(proxied.get())) records[handle] = entry.second;
  for (const auto& [handle, entry] : written) kept[handle] = entry.second;
  EXPECT_EQ(records, kept) << bare;
  proxied.release();
  fs::remove_all(dir);
}

// A dimension placed by the command (the probe's jig, registering it with its cuts as the row description
// does) goes with the row cut it measures: ERASE of the cut takes the dimension along; U brings both back,
// and so does OOPS, outside any undo; each state saved and reopened strictly.
TEST(RowDimensionHost, APlacedDimensionGoesWithItsCutAndComesBackWithIt) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  for (const char* module : {"PvReoBar.orx", "PvReoCutView.orx", "PvReoDescription.orx"})
    ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/" + module)), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-row-dimension-erase-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path probe = fs::path(bin).parent_path() / "tests" / "DimJigProbe.orx";
  const std::string modules = "/ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld PvReoDescription.orx /ld '" +
                              probe.string() + "' ";
  const std::string placing = "NEW\n\nDMJROWS\nDMJROW\n200,500\n";
  // The handles of a fresh drawing are the same from run to run: the first run names them.
  const std::string named = runHost(dir, placing + "QUIT\n", modules);
  const size_t cutAt = named.find("CUTS straight="), dimensionAt = named.find("DIMENSION ");
  ASSERT_NE(cutAt, std::string::npos) << named;
  ASSERT_NE(dimensionAt, std::string::npos) << named;
  const std::string cut = named.substr(cutAt + 14, named.find(' ', cutAt + 14) - cutAt - 14);
  const std::string dimension = named.substr(dimensionAt + 10, named.find('\n', dimensionAt) - dimensionAt - 10);
  const auto saved = [&](const char* name) { return (dir / name).string(); };
  const struct {
    const char* what;
    std::string back;
  } ways[] = {{"undone", "UNDO\n2\n"}, {"oops", "OOPS\n"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    const std::string output =
        runHost(dir,
                placing + "SAVEAS\n" + saved("placed.dwg") + "\nERASE\n#" + cut + "\n\nSAVEAS\n" + saved("erased.dwg") +
                    "\n" + way.back + "SAVEAS\n" + saved("back.dwg") + "\nQUIT\n",
                modules);
    EXPECT_NE(output.find("DIMENSION " + dimension + "\n"), std::string::npos) << output;
    const auto present = [&](const char* file, const std::string& handle) {
      OdDbDatabasePtr db = readStrict(dir / file);
      EXPECT_FALSE(db.isNull()) << file << output;
      if (db.isNull()) return false;
      return !db->getOdDbObjectId(OdDbHandle(win::utf8ToUtf16(handle).c_str())).openObject().isNull();
    };
    EXPECT_TRUE(present("placed.dwg", cut)) << output;
    EXPECT_TRUE(present("placed.dwg", dimension)) << output;
    EXPECT_FALSE(present("erased.dwg", cut)) << output;
    EXPECT_FALSE(present("erased.dwg", dimension)) << "the dimension stayed without its cut\n" << output;
    EXPECT_TRUE(present("back.dwg", cut)) << output;
    EXPECT_TRUE(present("back.dwg", dimension)) << "the cut came back without its dimension\n" << output;
  }
  if (!::testing::Test::HasFailure()) fs::remove_all(dir);
}

}  // namespace
