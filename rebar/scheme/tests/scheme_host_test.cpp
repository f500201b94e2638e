// A drawing with bar schemes through the host program: it opens with the plug-in, lists its schemes and
// saves them back equal, writes a DXF an outside reader audits clean, and keeps them as proxies that save
// back unchanged without the plug-in.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "YlRcBarReference.h"
#include "TZExplodeDraw.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "scheme_probe.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

// The schemes of the model space: class and record by handle.
std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> Schemes(OdDbDatabase* db) {
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> schemes;
  for (const auto& [handle, entry] : contents(db))
    if (entry.first == u"YlRcBarSummary") schemes[handle] = entry;
  return schemes;
}

// One placed bar of the definition in model space.
OdDbObjectId placeBar(OdDbDatabase* db, const OdDbObjectId& definition) {
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(OdDbEntity::cast(r).get());
}

// Through the record: a probe's bubble at the point goes into the drawing's scheme.
void giveBubble(const YlRcBarSummaryPtr& scheme, const OdGePoint3d& at) {
  SchemeProbePtr probe = NewProbe();
  OdDbMemoryFilerPtr f = OdDbMemoryFiler::createObject();
  f->setDatabase(scheme->database());
  scheme->dwgOutFields(f.get());
  f->rewind();
  probe->dwgInFields(f.get());
  YlShBarDescriptionPtr bubble = YlShBarDescription::createObject();
  bubble->setInsertPoint(at);
  probe->bubble = bubble.detach();
  f->reset();
  probe->dwgOutFields(f.get());
  f->rewind();
  ASSERT_EQ(scheme->dwgInFields(f.get()), eOk);
  ASSERT_NE(scheme->getBubblePtr(), nullptr);
}

// A mark hidden in 2D hides its scheme: nothing on screen lays its bubble out, and a save, which draws every
// scheme for the file's graphics, must not lay it out either, unrecorded (U could not take it back).
TEST(SchemeHost, ASaveLeavesTheSchemeOfAHiddenMarkAsItWas) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-hidden-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.04, 0.005);
    bar->setNrItemSimple(u"7");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    bar.release();
    const OdDbObjectId placed = placeBar(db, definition);
    const OdDbObjectId id = addScheme(db, definition, {placed});
    ASSERT_TRUE(id.isValid());
    {
      YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
      scheme->createScheme();
      giveBubble(scheme, OdGePoint3d(100, 100, 0));
    }
    // What the file's graphics get: the scheme's lines and texts while the mark shows, nothing once hidden.
    for (OdDb::Visibility v : {OdDb::kVisible, OdDb::kInvisible}) {
      YlRcBarDefinition::cast(definition.openObject(OdDb::kForWrite))->set2DVisibility(v);
      OdRxObjectPtrArray drawn;
      TZExplodeDraw draw(drawn);
      YlRcBarSummary::cast(id.openObject())->saveAs(&draw, 0);
      EXPECT_EQ(drawn.isEmpty(), v == OdDb::kInvisible) << drawn.size() << " pieces, visibility " << int(v);
    }
    const auto before = Schemes(db);
    ASSERT_EQ(before.size(), 1u);
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "hidden.dwg").string()).c_str()));
    EXPECT_EQ(Schemes(db), before) << "the save laid the hidden scheme's bubble out";
    OdDbDatabasePtr back = readStrict(dir / "hidden.dwg");
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(Schemes(back.get()), before);
  }
  fs::remove_all(dir);
}

TEST(SchemeHost, OpensListsSavesAndWritesDxf) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-host-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  std::string handles;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.04, 0.005);
    bar->setNrItemSimple(u"7");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    bar.release();
    const OdDbObjectId placed = placeBar(db, definition);
    // One scheme built from its definition, one with a bubble besides.
    for (bool withBubble : {false, true}) {
      const OdDbObjectId id = addScheme(db, definition, {placed}, OdDbObjectId(),
                                        OdGeMatrix3d::translation(OdGeVector3d(0, withBubble ? 3000 : 0, 0)));
      ASSERT_TRUE(id.isValid());
      YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
      scheme->createScheme();
      if (withBubble) giveBubble(scheme, OdGePoint3d(100, 3100, 0));
      // Filed built, as the drawing opened shows it: an open builds what a file left to be built.
      scheme->rebuildInvalidParts();
      handles += "#" + std::string(win::utf16ToUtf8(id.getHandle().ascii().c_str())) + "\n";
    }
    // The save draws the schemes for their proxy graphics, and drawing lays out the bubble: the records to
    // compare are the ones the file holds.
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
    written = Schemes(db);
  }
  ASSERT_EQ(written.size(), 2u);
  const std::string modules = "/ld PvReoBar.orx /ld PvReoBarSummary.orx ";

  const std::string output = runHost(dir,
                                     "OPEN\n" + (dir / "in.dwg").string() + "\nLIST\n" + handles + "\nSAVEAS\n" +
                                         (dir / "saved.dwg").string() + "\nDXFOUT\n" + (dir / "out.dxf").string() +
                                         "\n",
                                     modules);
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  // Listed: the class, then the mark's item, name, diameter and length, once per scheme.
  size_t listed = 0;
  for (size_t at = output.find("Item : 7     Name : 21;x"); at != std::string::npos;
       at = output.find("Item : 7     Name : 21;x", at + 1))
    ++listed;
  EXPECT_EQ(listed, 2u) << output;
  EXPECT_NE(output.find("YLRCBARSUMMARY  Layer: "), std::string::npos) << output;
  EXPECT_NE(output.find("Diameter : 0.0400"), std::string::npos) << output;
  {
    OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
    ASSERT_FALSE(back.isNull()) << output;
    EXPECT_EQ(Schemes(back.get()), written);
  }
  std::string dxf = text(dir / "out.dxf");
  for (char& c : dxf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_NE(dxf.find("YLRCBARSUMMARY"), std::string::npos);
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    const std::string audit = "/usr/bin/python3 -m ezdxf audit '" + (dir / "out.dxf").string() + "' > '" +
                              (dir / "audit.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(audit.c_str()), 0) << text(dir / "audit.txt");
    EXPECT_NE(text(dir / "audit.txt").find("No errors found"), std::string::npos) << text(dir / "audit.txt");
  }

  // Without the plug-in the schemes are proxies that save back unchanged.
  const std::string bare =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  {
    OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
    ASSERT_FALSE(proxied.isNull()) << bare;
    const auto all = contents(proxied.get());
    for (const auto& [handle, entry] : written) {
      ASSERT_EQ(all.count(handle), 1u) << bare;
      EXPECT_EQ(all.at(handle).second, entry.second) << bare;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
