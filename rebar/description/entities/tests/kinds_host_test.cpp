// Every kind of bar description through the host program: a drawing holding each (circle and box bubbles,
// end marks 1 to 5, the arc, line, side and plain descriptions) opens, saves and reads back strict, writes
// a DXF of their own classes, stays a proxy without the plug-in, explodes into plain entities, and is
// pictured by PNGOUT. The drawing and its picture stay in build/tests/description-pictures/.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "GiRecorder.h"
#include "OdaKit.h"
#include "drawing_read.h"
#include "host_run.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "TZDataIteming.h"
#include "YlShBarArcDescription.h"
#include "YlShBarArcDimension.h"
#include "YlShBarDescriptionPlain.h"
#include "YlShBarLineDescription.h"
#include "YlShBarSideDescription.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The look every description of the drawing takes: the settings a drawing starts with.
class Look : public YlShBarDescription {
public:
  Look(const OdGePoint3d& at) {
    setupDescription(TZDataItemingBar());
    addInnerText(u"12");
    addOuterText(u"12%%c12 150");
    m_insertPoint = at;
  }
};

template <class T>
OdSmartPtr<T> made(const char16_t* className) {
  OdRxClassPtr c = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(className)));
  return c.isNull() ? OdSmartPtr<T>() : OdSmartPtr<T>(static_cast<T*>(c->create().get()));
}

void styled(YlShBarDescription* d, const OdGePoint3d& at, bool circular = true) {
  d->setupDescription(TZDataItemingBar());
  d->setIsCircular(circular);
  d->deleteTexts();
  d->addInnerText(u"12");
  d->addOuterText(u"12%%c12 150");
  d->setInsertPoint(at);
}

TEST(DescriptionKinds, ThroughTheHostProgram) {
  odInitialize(nullptr);
  const std::string bin = ORVA_BIN_DIR;
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(win::utf8ToUtf16(bin + "/PvReoDescription.orx")), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-description-kinds-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  {
    OdDbDatabasePtr db = OdDbDatabase::create();
    oddbHostAppServices()->setWorkingDatabase(db.get());
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    // Circles with the end marks 1 to 5 and a box.
    for (int mark = 1; mark <= 6; ++mark) {
      const OdGePoint3d at(0.1 * mark, 0.1, 0);
      YlShBarDescriptionPtr d(new YlShBarDescription(at, at + OdGeVector3d(0.02, -0.05, 0), 1, OdDbObjectId(),
                                                     nullptr, nullptr, mark <= 5),
                              kOdRxObjAttach);
      styled(d.get(), at, mark <= 5);
      if (mark > 5) {
        // The box as wide as its texts.
        TZDataItemingNet mesh;
        mesh.BoxWidthAlongText = true;
        const TZDataItemingBar bar;
        d->readSettings(&bar, &mesh);
      }
      d->refLineNodes().setUnitaryMark(mark <= 5 ? mark : 1);
      space->appendOdDbEntity(d.get());
      OdGiRecorder recorder;
      recorder.draw(d.get());
      std::vector<OdString> texts;
      for (const OdGiRecord& r : recorder.records())
        if (r.kind == OdGiRecord::kText) texts.push_back(r.text);
      ASSERT_EQ(texts.size(), 2u);
      EXPECT_EQ(texts[0], OdString(u"12"));
      EXPECT_EQ(texts[1], OdString(u"12%%c12 150"));
    }
    YlShBarArcDimensionPtr arcDim = YlShBarArcDimension::createObject();
    const OdDbObjectId arcDimId = space->appendOdDbEntity(arcDim.get());
    YlShBarArcDescriptionPtr arc = YlShBarArcDescription::createObject();
    arc->setDescObjectId(arcDimId);
    styled(arc.get(), OdGePoint3d(0.1, 0.3, 0));
    space->appendOdDbEntity(arc.get());
    YlShBarLineDescriptionPtr line(new YlShBarLineDescription(OdGePoint3d(0.3, 0.3, 0), OdGeVector3d(0.2, 0, 0),
                                                              OdGeVector3d(0, 1, 0), 0.03, OdGeVector3d(), true),
                                   kOdRxObjAttach);
    styled(line.get(), OdGePoint3d(0.3, 0.3, 0));
    line->setColors(1, 2, 3, 4);
    space->appendOdDbEntity(line.get());
    OdSmartPtr<YlShBarSideDescription> side = made<YlShBarSideDescription>(u"YlShBarSideDescription");
    ASSERT_FALSE(side.isNull());
    {
      // Its bracket comes through its record: the constructors that take one are the plug-in's own.
      OdSmartPtr<Look> look(new Look(OdGePoint3d(0.7, 0.35, 0)), kOdRxObjAttach);
      OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
      look->dwgOutFields(f.get());
      f->wrInt32(31);
      f->wrInt32(2);
      f->wrVector3d(OdGeVector3d(-0.1, 0, 0));
      f->wrVector3d(OdGeVector3d(0.1, 0, 0));
      f->wrVector3d(OdGeVector3d(0, -1, 0));
      f->wrDouble(0.05);
      f->wrDouble(0.05);
      f->seek(0, OdDb::kSeekFromStart);
      ASSERT_EQ(side->dwgInFields(f.get()), eOk);
    }
    space->appendOdDbEntity(side.get());
    OdSmartPtr<YlShBarDescriptionPlain> plain = made<YlShBarDescriptionPlain>(u"YlShBarDescriptionPlain");
    ASSERT_FALSE(plain.isNull());
    styled(plain.get(), OdGePoint3d(0.1, 0.5, 0));
    OdDbObjectIdArray cuts;
    cuts.append(arcDimId);
    plain->setDescObjects(cuts);
    space->appendOdDbEntity(plain.get());
    space.release();
    arc.release();
    arcDim.release();
    line.release();
    side.release();
    plain.release();
    // The save draws every description for its proxy graphics, and drawing lays each out: the records
    // to compare are the ones the file holds.
    odDbWriteFile(db.get(), OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
    written = contents(db.get());
    oddbHostAppServices()->setWorkingDatabase(nullptr);
  }
  ASSERT_EQ(written.size(), 11u);

  // With the plug-in: read, saved and written as DXF by the classes themselves, and pictured. The save
  // leaves out the proxy graphics: drawing lays the descriptions out anew with the host's settings, and
  // this save is to give back what it read.
  const std::string output =
      runHost(dir,
              "OPEN\n" + (dir / "in.dwg").string() + "\nSETVAR\nPROXYGRAPHICS\n0\nSAVEAS\n" +
                  (dir / "descriptions.dwg").string() + "\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\n" + (dir / "out.dxf").string() + "\nPNGOUT\n" + (dir / "descriptions.png").string() +
                  "\n\n\n",
              "/ld PvReoDescription.orx ");
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  for (const char* name : {"YlShBarDescription ", "YlShBarArcDescription ", "YlShBarLineDescription ",
                           "YlShBarSideDescription ", "YlShBarDescriptionPlain "})
    EXPECT_EQ(output.find(std::string("PNGOUT skipped ") + name), std::string::npos) << output;
  OdDbDatabasePtr back = readStrict(dir / "descriptions.dwg");
  ASSERT_FALSE(back.isNull()) << output;
  EXPECT_EQ(contents(back.get()), written);
  back.release();
  std::string dxf = text(dir / "out.dxf");
  for (char& c : dxf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* name : {"YLSHBARDESCRIPTION", "YLSHBARARCDESCRIPTION", "YLSHBARLINEDESCRIPTION",
                           "YLSHBARSIDEDESCRIPTION", "YLSHBARDESCRIPTIONPLAIN"})
    EXPECT_NE(dxf.find(name), std::string::npos) << name;
  EXPECT_EQ(dxf.find("ACAD_PROXY_ENTITY"), std::string::npos);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }
  // The DXF opens in the host as the same classes.
  const std::string reread = runHost(dir,
                                     "DXFIN\n" + (dir / "out.dxf").string() + "\nSAVEAS\n" +
                                         (dir / "fromdxf.dwg").string() + "\n",
                                     "/ld PvReoDescription.orx ");
  OdDbDatabasePtr fromDxf = readStrict(dir / "fromdxf.dwg");
  ASSERT_FALSE(fromDxf.isNull()) << reread;
  std::map<OdString, int> classes, expected;
  for (const auto& [handle, entry] : contents(fromDxf.get())) ++classes[entry.first];
  for (const auto& [handle, entry] : written) ++expected[entry.first];
  EXPECT_EQ(classes, expected) << reread;
  fromDxf.release();

  // Without it every description stays a proxy that saves back unchanged.
  const std::string bare = runHost(
      dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
  ASSERT_FALSE(proxied.isNull()) << bare;
  std::map<OdUInt64, std::vector<OdUInt8>> records, kept;
  for (const auto& [handle, entry] : contents(proxied.get())) records[handle] = entry.second;
  for (const auto& [handle, entry] : written) kept[handle] = entry.second;
  EXPECT_EQ(records, kept) << bare;
  proxied.release();

  // A scripted grip: grip 4 of the first description moves its insertion point.
  const OdUInt64 first = written.begin()->first;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(first));
  const std::string gripped = runHost(dir,
                                      "OPEN\n" + (dir / "in.dwg").string() + "\ngrip #" + handle +
                                          " 4 0.01,0.02\nSAVEAS\n" + (dir / "gripped.dwg").string() + "\n",
                                      "/ld PvReoDescription.orx ");
  OdDbDatabasePtr moved = readStrict(dir / "gripped.dwg");
  ASSERT_FALSE(moved.isNull()) << gripped;
  {
    YlShBarDescriptionPtr d = YlShBarDescription::cast(moved->getOdDbObjectId(OdDbHandle(first)).openObject());
    ASSERT_FALSE(d.isNull()) << gripped;
    EXPECT_TRUE(d->insertPoint().isEqualTo(OdGePoint3d(0.11, 0.12, 0))) << gripped;
  }
  moved.release();

  // EXPLODE leaves plain entities only.
  const std::string exploded =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nEXPLODE\nALL\n\nSAVEAS\n" +
                       (dir / "exploded.dwg").string() + "\n",
              "/ld PvReoDescription.orx ");
  OdDbDatabasePtr pieces = readStrict(dir / "exploded.dwg");
  ASSERT_FALSE(pieces.isNull()) << exploded;
  std::map<OdString, int> kinds;
  for (const auto& [handle, entry] : contents(pieces.get())) ++kinds[entry.first];
  for (const char16_t* gone : {u"YlShBarDescription", u"YlShBarArcDescription", u"YlShBarLineDescription",
                               u"YlShBarSideDescription", u"YlShBarDescriptionPlain"})
    EXPECT_EQ(kinds.count(OdString(gone)), 0u) << win::utf16ToUtf8(gone) << exploded;
  EXPECT_GT(kinds[OdString(u"AcDbText")] + kinds[OdString(u"OdDbText")], 0) << exploded;
  pieces.release();

  // For a person to look at.
  const fs::path pictures = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "description-pictures";
  fs::create_directories(pictures);
  for (const char* name : {"descriptions.dwg", "descriptions.png"}) {
    ASSERT_TRUE(fs::exists(dir / name)) << name << output;
    fs::copy_file(dir / name, pictures / name, fs::copy_options::overwrite_existing);
  }
  fs::remove_all(dir);
  odrxDynamicLinker()->unloadModule(OdString(u"PvReoDescription.orx"));
  odUninitialize();
}

}  // namespace
