// The ring, spatial, spring and cut schemes through the host program: opened with the plug-in and saved back equal,
// a DXF carrying the cut's own fields and every scheme's layer and colour, the ring and the spatial scheme exploded into what ezdxf reads, the
// scheme at a cut moved alone taking its bar along and moved with its cut view leaving it, and every one a
// proxy saved back unchanged without the plug-in.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DroopScheme2Cut.h"
#include "SchemeCutParam.h"
#include "SchemeRecords.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.141592653589793;

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

OdDbObjectId Filed(OdDbDatabase* db, YlRcBarDefinition* definition, const char16_t* mark) {
  definition->setNrItemSimple(mark);
  OdDbObjectId id;
  EXPECT_EQ(YlRcBarItems(db).mergeDef(definition, id), 0);
  return id;
}

OdDbObjectId Placed(OdDbDatabase* db, const OdDbObjectId& definition, const OdGePoint3d& at) {
  OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                       OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  return ToModel(db, OdDbEntity::cast(r).get());
}

std::string Handle(const OdDbHandle& h) { return win::utf16ToUtf8(h.ascii().c_str()); }

TEST(SchemeVariantsHost, SavedExplodedMovedAndKeptAsProxies) {
  ASSERT_TRUE(startSchemePlugin());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-variants-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::map<OdUInt64, std::pair<OdString, std::vector<OdUInt8>>> written;
  std::map<OdUInt64, OdString> layers;  // each scheme's, as written
  OdDbObjectId ringId, spatialId, springId, cutSchemeId, cutBarId;
  OdDbHandle ring, spatial, spring, cutScheme, cutBar, viewedScheme, viewedBar, view;  // the ids go with their drawing
  OdGePoint3d barBefore;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr ringDefinition(
        new YlRcBarDefinitionRing(0.4, OdGeMatrix3d::kIdentity, 0.0, 3 * kPi, 0, 0, nullptr, nullptr, 0.0, 0.0, 0.01,
                                  u"B500B", 0.0, u"1", 0, -1, true, -1, 0, u"R", -1.0, -1.0),
        kOdRxObjAttach);
    const OdDbObjectId ringDef = Filed(db, ringDefinition.get(), u"1");
    ringId = addCommandScheme<YlRcBarSummaryRing>(db, ringDef, Placed(db, ringDef, {0, 0, 0}), OdGeMatrix3d::kIdentity);
    // A spring of two sections of different pitch: 300 at 100 and 200 at 50.
    OdArray<double> pitches, sections;
    pitches.append(0.1);
    pitches.append(0.05);
    sections.append(0.3);
    sections.append(0.2);
    YlRcBarDefinitionPtr springDefinition(
        new YlRcBarDefinitionSpring(&pitches, &sections, OdGeMatrix3d::kIdentity, 0.2, 0, OdGeVector3d(), OdGeVector3d(),
                                    0.0, 0.0, 0.0, 0.01, u"B500B", 0.0, u"4", 0, -2, false, -1, u"S", -1.0, -1.0),
        kOdRxObjAttach);
    const OdDbObjectId springDef = Filed(db, springDefinition.get(), u"4");
    springId = addCommandScheme<YlRcBarSummarySpring>(db, springDef, Placed(db, springDef, {3000, 0, 0}),
                                                      OdGeMatrix3d::kIdentity);
    YlRcBarDefinitionPtr plain = makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0.3}, {2, 0, 0.6}, {2, -1, 0.6}});
    YlRcBarDefinitionPtr spatialDefinition(new YlRcBarDefinitionSpatial(*plain, u"2"), kOdRxObjAttach);
    const OdDbObjectId spatialDef = Filed(db, spatialDefinition.get(), u"2");
    spatialId = addCommandScheme<YlRcBarSummarySpatial>(db, spatialDef, Placed(db, spatialDef, {0, 3000, 0}),
                                             OdGeMatrix3d::kIdentity);
    const OdDbObjectId straight = Filed(db, makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}).get(), u"3");
    cutBarId = Placed(db, straight, {0, -3000, 0});
    YlRcBarCutPtr cut = YlRcBarCut::createObject();
    cut->setRefId(cutBarId);
    cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(4000, 0, 0)));
    const OdDbObjectId cutId = ToModel(db, cut.get());
    cut.release();
    SchemeCutParam params(true);
    const OdGePoint3d first(0, 0, 0), second(0, 0, 0);
    const OdDbObjectId owner;
    droopScheme2Cut(&cutId, &first, &second, 0, &params, &owner, &cutSchemeId);
    ASSERT_TRUE(cutSchemeId.isValid());
    {
      OdGeMatrix3d m;
      YlRcBarReference::cast(cutBarId.openObject())->getMatrix(0, m);
      barBefore = m * OdGePoint3d::kOrigin;
    }
    // A second bar whose cut lies in a cut view.
    const OdDbObjectId viewedBarId = Placed(db, straight, {0, -6000, 0});
    YlRcCutViewPtr cutView = YlRcCutView::createObject();
    const OdDbObjectId viewId = ToModel(db, cutView.get());
    YlRcBarCutPtr viewed = YlRcBarCut::createObject();
    viewed->setRefId(viewedBarId);
    viewed->setCutViewId(viewId);
    viewed->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(4000, 0, 0)));
    const OdDbObjectId viewedCutId = ToModel(db, viewed.get());
    viewed.release();
    cutView->appendBarCutId(viewedCutId);
    cutView.release();
    OdDbObjectId viewedSchemeId;
    droopScheme2Cut(&viewedCutId, &first, &second, 0, &params, &owner, &viewedSchemeId);
    ASSERT_TRUE(viewedSchemeId.isValid());
    viewedScheme = viewedSchemeId.getHandle();
    viewedBar = viewedBarId.getHandle();
    view = viewId.getHandle();
    ring = ringId.getHandle();
    spatial = spatialId.getHandle();
    spring = springId.getHandle();
    cutScheme = cutSchemeId.getHandle();
    cutBar = cutBarId.getHandle();
    // Each scheme in a colour of its own, which its DXF form carries.
    OdUInt16 colour = 1;
    for (const OdDbObjectId& id : {ringId, spatialId, springId, cutSchemeId}) {
      OdDbEntityPtr scheme = id.safeOpenObject(OdDb::kForWrite);
      scheme->setColorIndex(colour++);
      layers[static_cast<OdUInt64>(id.getHandle())] = scheme->layer();
    }
    // Filed built, as the drawing opened shows them: an open builds what a file left to be built.
    for (const OdDbObjectId& id : {ringId, spatialId, springId, cutSchemeId}) {
      YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
      scheme->upgradeInvalidParts();
      if (scheme->getInvalidFlags() != 0) scheme->rebuildInvalidParts();
    }
    written = contents(db);
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "in.dwg").string()).c_str()));
  }
  const std::string modules = "/ld PvReoBar.orx /ld PvReoCutView.orx /ld PvReoBarSummary.orx ";
  const std::string saved = runHost(dir,
                                    "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "saved.dwg").string() +
                                        "\nDXFOUT\n" + (dir / "out.dxf").string() + "\n",
                                    modules);
  EXPECT_EQ(saved.find("Unhandled exception"), std::string::npos) << saved;
  {
    OdDbDatabasePtr back = readStrict(dir / "saved.dwg");
    ASSERT_FALSE(back.isNull()) << saved;
    const auto all = contents(back.get());
    for (const OdDbHandle& id : {ring, spatial, spring, cutScheme}) {
      const OdUInt64 handle = static_cast<OdUInt64>(id);
      ASSERT_EQ(all.count(handle), 1u) << saved;
      EXPECT_EQ(all.at(handle), written.at(handle)) << Handle(id);
    }
  }
  {
    std::string dxf = text(dir / "out.dxf");
    EXPECT_NE(dxf.find("YlRcBarSummaryCut"), std::string::npos);
    for (char& c : dxf) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const char* name : {"YLRCBARSUMMARYRING", "YLRCBARSUMMARYSPATIAL", "YLRCBARSUMMARYSPRING", "YLRCBARSUMMARYCUT"})
      EXPECT_NE(dxf.find(name), std::string::npos) << name;
    // OPEN of the .dxf gives each scheme back on its layer and in its colour, without a warning.
    const std::string out = text(dir / "out.dxf");
    OdDbDatabasePtr fromDxf = ReadDxfWithoutWarnings(out);
    ASSERT_FALSE(fromDxf.isNull());
    OdUInt16 colour = 1;
    for (const OdDbHandle& id : {ring, spatial, spring, cutScheme}) {
      OdDbEntityPtr scheme = OdDbEntity::cast(fromDxf->getOdDbObjectId(id).openObject());
      ASSERT_FALSE(scheme.isNull()) << Handle(id);
      EXPECT_EQ(scheme->colorIndex(), colour++) << Handle(id);
      EXPECT_EQ(scheme->layer(), layers[static_cast<OdUInt64>(id)]) << Handle(id);
    }
  }

  // The ring, the spatial and the spring scheme exploded; the scheme at the cut moved alone moves its bar.
  const std::string script = "OPEN\n" + (dir / "in.dwg").string() + "\nEXPLODE\n#" + Handle(ring) + "\n#" +
                             Handle(spatial) + "\n#" + Handle(spring) + "\n\nMOVE\n#" + Handle(cutScheme) + "\n\n0,0\n0,500\nMOVE\n#" + Handle(viewedScheme) + "\n#" +
                             Handle(view) + "\n\n0,0\n0,500\nSAVEAS\n" +
                             (dir / "edited.dwg").string() + "\nDXFOUT\n" + (dir / "edited.dxf").string() + "\n";
  const std::string edited = runHost(dir, script, modules);
  EXPECT_EQ(edited.find("Unhandled exception"), std::string::npos) << edited;
  EXPECT_NE(edited.find("3 exploded."), std::string::npos) << edited;
  {
    OdDbDatabasePtr back = readStrict(dir / "edited.dwg");
    ASSERT_FALSE(back.isNull()) << edited;
    for (const OdDbHandle& id : {ring, spatial, spring}) {
      const OdDbObjectId now = back->getOdDbObjectId(id);
      EXPECT_TRUE(now.isNull() || now.isErased()) << Handle(id);
    }
    OdGeMatrix3d m;
    YlRcBarReference::cast(back->getOdDbObjectId(cutBar).openObject())->getMatrix(0, m);
    EXPECT_TRUE((m * OdGePoint3d::kOrigin).isEqualTo(barBefore + OdGeVector3d(0, 500, 0), OdGeTol(1e-6))) << edited;
    // Moved with its cut view, the scheme leaves its cut to the view: that bar stays.
    YlRcBarReference::cast(back->getOdDbObjectId(viewedBar).openObject())->getMatrix(0, m);
    EXPECT_TRUE((m * OdGePoint3d::kOrigin).isEqualTo(OdGePoint3d(0, -6000, 0), OdGeTol(1e-6))) << edited;
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    std::ofstream(dir / "read.py") << "import sys, ezdxf\n"
                                      "doc = ezdxf.readfile(sys.argv[1])\n"
                                      "audit = doc.audit()\n"
                                      "print('AUDIT', len(audit.errors), len(audit.fixes))\n"
                                      "for e in doc.modelspace():\n"
                                      "    t = e.dxftype()\n"
                                      "    if t == 'LWPOLYLINE':\n"
                                      "        print('LWPOLYLINE', len(e))\n"
                                      "    elif t == 'DIMENSION':\n"
                                      "        p = [e.dxf.get(k) for k in ('defpoint2', 'defpoint3', 'defpoint')]\n"
                                      "        print('DIMENSION', e.dxf.text, len(e.get_geometry_block()),\n"
                                      "              ' '.join('%g,%g' % (v.x, v.y) for v in p))\n"
                                      "    else:\n"
                                      "        print(t)\n";
    const std::string read = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" +
                             (dir / "edited.dxf").string() + "' > '" + (dir / "read.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(read.c_str()), 0) << text(dir / "read.txt");
    const std::string entities = text(dir / "read.txt");
    // The ring's outline of four vertices and its diameter line, texts; the spatial outline with its arc.
    EXPECT_NE(entities.find("LWPOLYLINE 4"), std::string::npos) << entities;
    EXPECT_NE(entities.find("LWPOLYLINE 2"), std::string::npos) << entities;
    EXPECT_NE(entities.find("TEXT"), std::string::npos) << entities;
    bool longOutline = false;
    for (size_t at = entities.find("LWPOLYLINE "); at != std::string::npos; at = entities.find("LWPOLYLINE ", at + 1))
      longOutline |= std::stoi(entities.substr(at + 11)) >= 33;
    EXPECT_TRUE(longOutline) << entities;
    // The spring: its side view of 97 + 129 vertices; the drawing audits clean.
    EXPECT_NE(entities.find("LWPOLYLINE 226"), std::string::npos) << entities;
    EXPECT_NE(entities.find("AUDIT 0 0"), std::string::npos) << entities;
    // One aligned dimension per record, its number the scheme's text, its pieces in its block: the
    // diameter beyond the far end, the total, each section's pitch from its first crest, the first length.
    for (const char* dimension : {"DIMENSION 200 6 -100,500 100,500 -100,800", "DIMENSION 500 6 100,0 100,500 1300,0",
                                  "DIMENSION 100 6 100,25 100,125 500,25", "DIMENSION 300 6 100,0 100,300 900,0",
                                  "DIMENSION 50 6 100,312.5 100,362.5 500,312.5"})
      EXPECT_NE(entities.find(dimension), std::string::npos) << dimension << "\n" << entities;
  }

  // Without the plug-in every scheme is a proxy saved back unchanged.
  const std::string bare =
      runHost(dir, "OPEN\n" + (dir / "in.dwg").string() + "\nSAVEAS\n" + (dir / "proxy.dwg").string() + "\n", "");
  {
    OdDbDatabasePtr proxied = readStrict(dir / "proxy.dwg");
    ASSERT_FALSE(proxied.isNull()) << bare;
    const auto all = contents(proxied.get());
    for (const OdDbHandle& id : {ring, spatial, spring, cutScheme}) {
      const OdUInt64 handle = static_cast<OdUInt64>(id);
      ASSERT_EQ(all.count(handle), 1u) << bare;
      EXPECT_EQ(all.at(handle).second, written.at(handle).second) << Handle(id) << bare;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
