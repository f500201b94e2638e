// Descriptions through the host program: a drawing with one description opened in Orva.exe with the
// description plug-in and a plug-in of the tests' description, saved and written as DXF, reads back
// strict and equal; without the plug-ins the description stays a proxy that saves back unchanged. The
// host's MOVE, COPY and MIRROR take the leaders along as the description's rules say.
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
#include "DbText.h"
#include "OdaKit.h"
#include "host_run.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcCutView.h"
#include "YlShBarDescription.h"
#include "test_description.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// An empty folder of that name and this process's id.
fs::path freshDir(const std::string& prefix) {
  const fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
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
  const fs::path dir = freshDir("orva-description-host-");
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

// A description whose leader goes to a bar cut in a cut view, moved with its cut, then with the cut and
// its view, copied alone and the copy mirrored, in the host program; the saved drawing reads back strict.
TEST(DescriptionHost, MoveCopyAndMirrorInTheHostProgram) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoCutView.orx")), false).isNull());
  TestDescription::rxInit();
  const fs::path dir = freshDir("orva-description-moves-");
  OdDbHandle desc;
  std::string picks[3];  // the description, its cut, the cut's view
  OdGeVector3d offset;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // The view's title gives it a frame: a view that collapsed to a point goes at the end of a move.
    OdDbTextPtr title = OdDbText::createObject();
    title->setTextString(OdString(u"A-A"));
    title->setPosition(OdGePoint3d(100, 100, 0));
    title->setHeight(10.0);
    YlRcCutViewPtr shown = YlRcCutView::createObject();
    shown->setTextId(space->appendOdDbEntity(title.get()));
    const OdDbObjectId view = space->appendOdDbEntity(shown.get());
    YlRcBarCutPtr c = YlRcBarCut::createObject();
    c->setCutViewId(view);
    const OdDbObjectId cut = space->appendOdDbEntity(c.get());
    c.release();
    TestDescriptionPtr d = TestDescription::createObject();
    auto* line = new YlShRefLine();
    line->appendPoint(OdGePoint3d(10, 10, 0));
    line->setObjectId(cut);
    d->appendRefLine(line);
    const OdDbObjectId id = space->appendOdDbEntity(d.get());
    line->updateObjectVector();
    ASSERT_TRUE(line->objectVectorValid());
    offset = line->objectVector();
    desc = id.getHandle();
    const OdDbObjectId ids[3] = {id, cut, view};
    for (int i = 0; i < 3; ++i) picks[i] = "#" + win::utf16ToUtf8(ids[i].getHandle().ascii().c_str()) + " ";
    space.release();
    d.release();
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  ASSERT_FALSE(offset.isZeroLength());

  // With its cut the leader moves; with the cut's view as well it stays where the view takes the cut.
  const std::string script = "OPEN\n" + (dir / "in.dwg").string() + "\nMOVE\n" + picks[0] + picks[1] + "\n\n0,0\n5,0\n" +
                             "MOVE\n" + picks[0] + picks[1] + picks[2] + "\n\n0,0\n5,0\n" + "COPY\n" + picks[0] +
                             "\n\n0,0\n0,5\n" + "MIRROR\n#last\n\n0,0\n0,1\nNo\n" + "SAVEAS\n" +
                             (dir / "out.dwg").string() + "\n";
  const std::string output = runHost(dir, script,
                                     "/ld PvReoDescription.orx /ld PvReoCutView.orx /ld '" +
                                         std::string(ORVA_TEST_MODULE) + "' ");
  EXPECT_EQ(output.find("Cannot load"), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(dir / "out.dwg", 0);
  ASSERT_FALSE(back.isNull()) << output;
  // Each description's insertion point and leader point, by what the commands made of it.
  struct Placed {
    OdGePoint3d insert, leader;
    OdGeVector3d offset;
  };
  std::vector<Placed> found;
  {
    OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      TestDescriptionPtr d = TestDescription::cast(it->objectId().openObject());
      if (d.isNull()) continue;
      ASSERT_EQ(d->refLineCount(), 1) << output;
      const YlShRefLine* line = d->refLineAt(0, 0);
      // The source first, then its copy and the copy's mirror image.
      found.insert(it->objectId().getHandle() == desc ? found.begin() : found.end(),
                   {d->insertPoint(), line->pointAt(0), line->objectVector()});
    }
  }
  ASSERT_EQ(found.size(), 3u) << output;
  if (found[1].insert.x < found[2].insert.x) std::swap(found[1], found[2]);
  const Placed expected[] = {
      {{10, 0, 0}, {15, 10, 0}, offset},
      {{10, 5, 0}, {15, 15, 0}, offset},
      {{-10, 5, 0}, {-15, 15, 0}, OdGeVector3d(-offset.x, offset.y, offset.z)},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(found[i].insert.isEqualTo(expected[i].insert)) << output;
    EXPECT_TRUE(found[i].leader.isEqualTo(expected[i].leader)) << output;
    EXPECT_TRUE(found[i].offset.isEqualTo(expected[i].offset)) << output;
  }
  fs::remove_all(dir);

  back.release();
  TestDescription::rxUninit();
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  odUninitialize();
}

}  // namespace

// ERASE of a bar cut in the host program takes the bar descriptions' lines to it and a description whose
// last line it was; U brings back the cut, the description, its line and the cut's list.
TEST(DescriptionHost, EraseOfACutTakesItsDescriptionsAndUndoBringsThemBack) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoCutView.orx")), false).isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  const fs::path dir = freshDir("orva-description-erase-");
  OdDbHandle cutA, both, onlyA;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId a = space->appendOdDbEntity(YlRcBarCut::createObject().get());
    const OdDbObjectId b = space->appendOdDbEntity(YlRcBarCut::createObject().get());
    auto describe = [&](std::initializer_list<OdDbObjectId> objects) {
      YlShBarDescriptionPtr d = YlShBarDescription::createObject();
      for (const OdDbObjectId& id : objects) {
        auto* line = new YlShRefLine(OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), 1);
        line->setObjectId(id);
        d->appendRefLine(line);
      }
      const OdDbObjectId id = space->appendOdDbEntity(d.get());
      d->notifyBarCut();
      return id.getHandle();
    };
    both = describe({a, b});
    onlyA = describe({a});
    cutA = a.getHandle();
    space.release();
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  const std::string pick = "#" + win::utf16ToUtf8(cutA.ascii().c_str()) + " ";
  // U right after the ERASE: saving in between starts a new undo history.
  const std::string erase = "OPEN\n" + (dir / "in.dwg").string() + "\nERASE\n" + pick + "\n\n";
  const std::string modules = "/ld PvReoCutView.orx /ld PvReoDescription.orx ";
  std::string output = runHost(dir, erase + "SAVEAS\n" + (dir / "erased.dwg").string() + "\n", modules);
  output += runHost(dir, erase + "U\nSAVEAS\n" + (dir / "undone.dwg").string() + "\n", modules);
  EXPECT_EQ(output.find("Cannot load"), std::string::npos) << output;
  auto state = [&](const char* file, bool cutErased, OdInt32 lines, bool onlyAErased, size_t listed) {
    OdDbDatabasePtr db = readStrict(dir / file, 0);
    ASSERT_FALSE(db.isNull()) << output;
    auto open = [&](const OdDbHandle& h) { return db->getOdDbObjectId(h).openObject(OdDb::kForRead, true); };
    EXPECT_EQ(open(cutA)->isErased(), cutErased) << file << output;
    YlShBarDescriptionPtr o = YlShBarDescription::cast(open(onlyA));
    EXPECT_EQ(o.isNull() || o->isErased(), onlyAErased) << file << (o.isNull() ? -1 : o->numLines());
    YlShBarDescriptionPtr d = YlShBarDescription::cast(open(both));
    ASSERT_FALSE(d.isNull()) << file;
    EXPECT_EQ(d->numLines(), lines) << file;
    if (!cutErased) EXPECT_EQ(YlRcBarCut::cast(open(cutA))->getDescIdArr()->length(), listed) << file;
  };
  state("erased.dwg", true, 1, true, 0);
  state("undone.dwg", false, 2, false, 2);
  fs::remove_all(dir);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoCutView.orx"));
  odUninitialize();
}
