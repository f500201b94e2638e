// Descriptions through the host program: a drawing with one description opened in Orva.exe with the
// description plug-in and a plug-in of the tests' description, saved and written as DXF, reads back
// strict and equal; without the plug-ins the description stays a proxy that saves back unchanged.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "test_description.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string runHost(const fs::path& dir, const std::string& script, const std::string& modules) {
  std::ofstream(dir / "run.scr") << script;
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 120 '" +
                              ORVA_BIN_DIR + "/Orva.exe' /nologo " + modules + "/b '" + (dir / "run.scr").string() +
                              "' > '" + (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  if (status != 0) output += "\n(exit status " + std::to_string(status) + ")";
  return output;
}

OdDbDatabasePtr readStrict(const fs::path& file, size_t proxyWarnings) {
  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(file.string()).c_str()), strict);
  EXPECT_EQ(warnings.size(), proxyWarnings) << file;
  return db;
}

std::vector<OdUInt8> recordOf(OdDbDatabase* db, OdDbHandle handle) {
  OdDbObjectPtr object = db->getOdDbObjectId(handle).openObject();
  if (object.isNull()) return {};
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(f.get());
  return f->data();
}

TEST(DescriptionHost, OpensSavesAndWritesDxfWithThePlugInsAndStaysAProxyWithout) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  // The class of the test plug-in sits on the description plug-in's classes: both are loaded here too.
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  TestDescription::rxInit();
  const fs::path dir = fs::temp_directory_path() / ("orva-description-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  OdDbHandle handle;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    TestDescriptionPtr d = TestDescription::createObject();
    d->appendString(DescString(u"&N&D1", 2));
    d->setInsertPoint(OdGePoint3d(3, 4, 0));
    d->setAngle(2.5);
    d->setAttachSegment(0, OdGePoint3d(1, 1, 0), OdGePoint3d(2, 1, 0));
    auto* line = new YlShRefLine();
    line->appendPoint(OdGePoint3d(7, 7, 0));
    d->appendRefLine(line);
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    handle = space->appendOdDbEntity(d.get()).getHandle();
    space.release();
    d.release();
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  OdDbDatabasePtr reference = readStrict(dir / "in.dwg", 0);
  ASSERT_FALSE(reference.isNull());

  const std::string output =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "out.dwg").string() + "\nDXFOUT\n" +
                       (dir / "out.dxf").string() + "\n",
              "/ld PvReoDescription.orx /ld '" + std::string(ORVA_TEST_MODULE) + "' ");
  EXPECT_EQ(output.find("Cannot load"), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(dir / "out.dwg", 0);
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_NE(TestDescription::cast(back->getOdDbObjectId(handle).openObject()).get(), nullptr) << output;
  EXPECT_EQ(recordOf(back.get(), handle), recordOf(reference.get(), handle));
  ASSERT_TRUE(fs::exists(dir / "out.dxf")) << output;
  {
    // Written by the class itself, not kept as a proxy.
    std::ifstream in(dir / "out.dxf");
    const std::string dxf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(dxf.find("TESTDESCRIPTION"), std::string::npos);
    EXPECT_EQ(dxf.find("ACAD_PROXY_ENTITY"), std::string::npos);
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    const int rc = std::system(audit.c_str());
    std::ifstream in(dir / "audit.txt");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(rc, 0) << report;
    EXPECT_NE(report.find("No errors found"), std::string::npos) << report;
  }

  const std::string plain =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg", 0);
  ASSERT_FALSE(proxied.isNull()) << plain;
  EXPECT_EQ(recordOf(proxied.get(), handle), recordOf(reference.get(), handle)) << plain;
  fs::remove_all(dir);

  reference.release();
  back.release();
  proxied.release();
  TestDescription::rxUninit();
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  odUninitialize();
}

}  // namespace
