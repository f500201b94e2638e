// Schemes of four bars with their bubbles, a ring, a spatial bar, a bar at a cut and a spring, written to the kept
// example drawing and pictured, then edited in the host program: a text and the centre moved by their grips,
// a scheme moved and one mirrored, two exploded; saved, reopened and read by an outside DXF reader.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DroopScheme2Cut.h"
#include "SchemeCutParam.h"
#include "SchemeRecords.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummaryRing.h"
#include "YlRcBarSummarySpatial.h"
#include "YlRcBarSummarySpring.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlShBarDescription.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "host_run.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string Handle(const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); }

// What a test keeps of a scheme once its drawing is gone.
struct Example {
  const char* kind;
  OdDbHandle handle;
  std::string name;  // the handle as the host's picks write it
  int bubbleGrips = 0;
};

// The definition under the mark, its bar placed once to the left at y.
OdDbObjectId PlaceOnce(OdDbDatabase* db, YlRcBarDefinitionPtr bar, const char16_t* mark, double y,
                       OdDbObjectId& definition) {
  bar->setNrItemSimple(mark);
  EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
  OdSmartPtr<YlRcBarReference> reference(
      new YlRcBarReference(OdGePoint3d(-5000, y, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                           OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
      kOdRxObjAttach);
  const OdDbObjectId placed = ToModel(db, reference.get());
  reference.release();
  return placed;
}

// A scheme of the definition placed at y, counting one element that holds its one bar (placed to the
// left, at the same y), built and given its bubble.
Example MakeScheme(OdDbDatabase* db, const char* kind, YlRcBarDefinitionPtr bar, const char16_t* mark, double y,
                   int arcDescriptionType = 0, bool openAtStart = false) {
  OdDbObjectId definition;
  const OdDbObjectId placed = PlaceOnce(db, bar, mark, y, definition);
  YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
  ToModel(db, cut.get());
  cut->appendBarReference(placed);
  YlRcFormworkPtr element = YlRcFormwork::createObject();
  const OdDbObjectId elementId = ToModel(db, element.get());
  element->appendFormworkCut(cut.get(), false);
  cut.release();
  element.release();

  const OdDbObjectId id =
      addScheme(db, definition, {placed}, OdDbObjectId(), OdGeMatrix3d::translation(OdGeVector3d(0, y, 0)));
  Example e{kind, id.getHandle(), Handle(id)};
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
  EXPECT_FALSE(scheme.isNull());
  if (scheme.isNull()) return e;
  SchemeSettings settings;
  settings.ArcDescType = arcDescriptionType;
  settings.DiffFlags = SchemeSettings::kDiffSchemeLayer | SchemeSettings::kDiffPosLayer |
                       SchemeSettings::kDiffNumLayer | SchemeSettings::kDiffDescLayer;
  scheme->setSchParams(&settings);
  scheme->setFormSet({elementId});
  if (openAtStart) {
    SumOpenParam open;
    open.opened = true;
    open.startCount = 1;
    open.startAngle = 0.5;
    scheme->setOpenParameters(&open);
  }
  EXPECT_EQ(scheme->createScheme(), 0) << kind;
  OdGePoint2d size;
  settings.DiffFlags = 0;
  EXPECT_EQ(scheme->addBubble(&settings, nullptr, 0.0, size, OdDbObjectId(), OdDbObjectId(), OdDbObjectId()), 0);
  OdGePoint3dArray grips;
  scheme->getBubblePtr()->getGripPoints(grips);
  e.bubbleGrips = static_cast<int>(grips.size());
  return e;
}

// The bar of the definition placed once to the left at y, and its scheme of that class at y, built.
template <class Scheme>
Example MakeVariant(OdDbDatabase* db, const char* kind, YlRcBarDefinitionPtr bar, const char16_t* mark, double y) {
  OdDbObjectId definition;
  const OdDbObjectId placed = PlaceOnce(db, bar, mark, y, definition);
  const OdGeMatrix3d at = OdGeMatrix3d::translation(OdGeVector3d(0, y, 0));
  const OdDbObjectId id = addCommandScheme<Scheme>(db, definition, placed, at);
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
  // The spatial scheme keeps its view, not the placing: it is moved there.
  if (YlRcBarSummarySpatial::cast(scheme).get()) {
    scheme->transformBy(at);
    EXPECT_EQ(scheme->createScheme(), 0) << kind;
  }
  return Example{kind, id.getHandle(), Handle(id)};
}

// A bar placed to the left at y, cut by a plain cut that shows it at y, and its scheme at the cut.
Example MakeCutScheme(OdDbDatabase* db, const char* kind, YlRcBarDefinitionPtr bar, const char16_t* mark, double y) {
  OdDbObjectId definition;
  const OdDbObjectId placed = PlaceOnce(db, bar, mark, y, definition);
  YlRcBarCutPtr cut = YlRcBarCut::createObject();
  cut->setRefId(placed);
  cut->setBarMatTransForm(OdGeMatrix3d::translation(OdGeVector3d(-5000, y, 0)));
  cut->setCutMatrix(OdGeMatrix3d::translation(OdGeVector3d(5000, 0, 0)));
  const OdDbObjectId cutId = ToModel(db, cut.get());
  cut.release();
  const SchemeCutParam params(true);
  const OdGePoint3d first, second;
  const OdDbObjectId owner;
  OdDbObjectId id;
  droopScheme2Cut(&cutId, &first, &second, 0, &params, &owner, &id);
  EXPECT_TRUE(id.isValid()) << kind;
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
  if (!scheme.isNull()) scheme->upgradeInvalidParts();
  return Example{kind, id.getHandle(), Handle(id)};
}

TEST(SchemeExample, DrawnEditedExplodedAndReadBack) {
  ASSERT_TRUE(startSchemePlugin());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoFormwork.orx"), false).isNull());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-example-" + std::to_string(::getpid()));
  const fs::path examples = fs::path(ORVA_SOURCE_DIR) / "examples";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::vector<Example> made;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    made.push_back(MakeScheme(db, "straight bar, 2 m", makeBar({{0, 0, 0}, {2, 0, 0}}, 0.016, 0.005), u"1", 0));
    {
      // A stirrup of three legs with hooks at both ends, opened at its start.
      YlRcBarAnchor hook(OdGeVector3d(0, -1, 0), 1, 0.04, 0.0, 0.1, 10.0);
      hook.length = 0.1;
      YlRcBarVertexArray a = vertexArray({{0, 0.4, 0}, {0, 0, 0}, {0.6, 0, 0}, {0.6, 0.4, 0}});
      YlRcBarDefinitionPtr stirrup(
          new YlRcBarDefinition(&a, OdGeMatrix3d::kIdentity, OdGePoint3d(0, 1, 0), OdGeVector3d(), OdGeVector3d(),
                                &hook, &hook, 0.0, 0.0, 0.01, u"B500B", 0.005, 0.005, 0.005, u"1", 0, -1, true, -1, 0,
                                u"21;x", -1.0, -1.0),
          kOdRxObjAttach);
      made.push_back(MakeScheme(db, "stirrup with hooks, opened at its start", stirrup, u"2", -2000, 0, true));
    }
    made.push_back(MakeScheme(db, "bar with an arc, diameter mode",
                              makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0}, {1, 1, 0}, {0, 1, 0}}, 0.012, 0.005),
                              u"3", -4000, 1));
    made.push_back(MakeScheme(db, "sloped middle segment with its projection legs",
                              makeBar({{0, 0, 0}, {1, 0, 0}, {1.6, 0.8, 0}, {2.6, 0.8, 0}}, 0.02, 0.005), u"4",
                              -6000));
    YlRcBarDefinitionPtr ring(new YlRcBarDefinitionRing(0.8, OdGeMatrix3d::kIdentity, 0.0, 3.0 * 3.141592653589793, 0,
                                                        0, nullptr, nullptr, 0.0, 0.0, 0.012, u"B500B", 0.0, u"5", 0,
                                                        -1, true, -1, 0, u"R", -1.0, -1.0),
                              kOdRxObjAttach);
    made.push_back(MakeVariant<YlRcBarSummaryRing>(db, "ring of one and a half turns", ring, u"5", -8500));
    YlRcBarDefinitionPtr plain =
        makeBar({{0, 0, 0}, {1, 0, 0, true}, {1.5, 0.5, 0.3}, {2, 0, 0.6}, {2, -1, 0.6}}, 0.012, 0.005);
    made.push_back(MakeVariant<YlRcBarSummarySpatial>(
        db, "spatial bar with an arc", YlRcBarDefinitionPtr(new YlRcBarDefinitionSpatial(*plain, u"6"), kOdRxObjAttach),
        u"6", -11000));
    made.push_back(MakeCutScheme(db, "scheme at a cut of a bent bar",
                                 makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.016, 0.005), u"7", -13000));
    {
      // A spring of two sections of different pitch: 1 m at 100 and 0.6 m at 50.
      OdArray<double> pitches, sections;
      pitches.append(0.1);
      pitches.append(0.05);
      sections.append(1.0);
      sections.append(0.6);
      YlRcBarDefinitionPtr spring(new YlRcBarDefinitionSpring(&pitches, &sections, OdGeMatrix3d::kIdentity, 0.3, 0,
                                                              OdGeVector3d(), OdGeVector3d(), 0.0, 0.0, 0.0, 0.01,
                                                              u"B500B", 0.0, u"8", 0, -2, false, -1, u"S", -1.0, -1.0),
                                  kOdRxObjAttach);
      made.push_back(MakeVariant<YlRcBarSummarySpring>(db, "spring of two sections of different pitch", spring, u"8",
                                                       -17500));
    }
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "bar-schemes.dwg").string()).c_str()));
  }
  ASSERT_EQ(made.size(), 8u);
  {
    // Built from the drawing as filed, as a command leaves them: an opened example draws without writing.
    const OdString path(win::utf8ToUtf16((dir / "bar-schemes.dwg").string()).c_str());
    OdDbDatabasePtr filed = odDbReadFile(path);
    ASSERT_FALSE(filed.isNull());
    for (const Example& e : made) {
      YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(filed->getOdDbObjectId(e.handle).openObject(OdDb::kForWrite));
      ASSERT_FALSE(scheme.isNull()) << e.kind;
      scheme->upgradeInvalidParts();
    }
    odDbWriteFile(filed.get(), path);
  }
  // The kept drawing is renewed when asked (ORVA_WRITE_EXAMPLES) or missing; otherwise the run works on
  // its own copy.
  const bool renew = std::getenv("ORVA_WRITE_EXAMPLES") || !fs::exists(examples / "bar-schemes.dwg");
  const fs::path out = renew ? examples : dir;
  if (renew) fs::copy_file(dir / "bar-schemes.dwg", examples / "bar-schemes.dwg", fs::copy_options::overwrite_existing);
  {
    std::ofstream list(out / "bar-schemes.md");
    list << "# bar-schemes.dwg\n\nWritten by `SchemeExample.DrawnEditedExplodedAndReadBack` (rebar/scheme/tests), "
            "renewed when run with\nORVA_WRITE_EXAMPLES set. Default scheme settings; each bar is placed once; the "
            "first four in a formwork\nelement of their own that the scheme counts, their schemes with their "
            "bubbles; then a ring, a spatial\nbar, a bar at a cut and a spring with their schemes. A picture: "
            "bar-schemes.png (PNGOUT).\n\n| handle | scheme |\n|---|---|\n";
    for (const Example& e : made) list << "| " << e.name << " | " << e.kind << " |\n";
  }
  if (!renew)
    expectExampleIsCurrent(dir / "bar-schemes.dwg", examples / "bar-schemes.dwg", dir / "bar-schemes.md",
                           examples / "bar-schemes.md");
  const std::string modules = "/ld PvReoBar.orx /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBarSummary.orx ";
  const std::string pictured = runHost(
      dir, "OPEN\n" + (out / "bar-schemes.dwg").string() + "\nPNGOUT\n" + (out / "bar-schemes.png").string() + "\n\n\n",
      modules);
  EXPECT_TRUE(fs::exists(out / "bar-schemes.png")) << pictured;
  EXPECT_EQ(pictured.find("skipped YlRcBarSummary"), std::string::npos) << pictured;

  // The straight bar's first text moved by its grip, the stirrup moved by its centre grip, the arc's scheme
  // moved, the sloped one mirrored in place; then the straight one and the stirrup exploded.
  const std::string &h0 = made[0].name, &h1 = made[1].name, &h2 = made[2].name, &h3 = made[3].name;
  const std::string script =
      "OPEN\n" + (dir / "bar-schemes.dwg").string() + "\nGRIP\n#" + h0 + "\n" +
      std::to_string(made[0].bubbleGrips + 1) + "\n3,4,5\nGRIP\n#" + h1 + "\n" + std::to_string(made[1].bubbleGrips) +
      "\n100,0\nMOVE\n#" + h2 + "\n\n0,0\n500,0\nMIRROR\n#" + h3 + "\n\n0,-6000\n1000,-6000\nYes\nSAVEAS\n" +
      (dir / "edited.dwg").string() + "\nEXPLODE\n#" + h0 + "\n#" + h1 + "\n\nSAVEAS\n" +
      (dir / "exploded.dwg").string() + "\nDXFOUT\n" + (dir / "exploded.dxf").string() + "\n";
  const std::string output = runHost(dir, script, modules);
  EXPECT_EQ(output.find("Unhandled exception"), std::string::npos) << output;
  EXPECT_NE(output.find("2 exploded."), std::string::npos) << output;
  {
    OdDbDatabasePtr edited = readStrict(dir / "edited.dwg");
    ASSERT_FALSE(edited.isNull()) << output;
    OdDbObjectId id = edited->getOdDbObjectId(made[0].handle);
    ASSERT_FALSE(id.isNull()) << h0 << output;
    OdGePoint3dArray before, after;
    OdGePoint3d bubbleBefore, bubbleAfter;
    OdGeMatrix3d placedBefore, placedAfter;
    {
      OdDbDatabasePtr original = readStrict(dir / "bar-schemes.dwg");
      YlRcBarSummary::cast(original->getOdDbObjectId(made[2].handle).openObject())->bubbleInsertPoint(bubbleBefore);
      YlRcBarSummary::cast(original->getOdDbObjectId(made[1].handle).openObject())->getDef2Scheme(placedBefore);
      const OdDbObjectId first = original->getOdDbObjectId(made[0].handle);
      ASSERT_FALSE(first.isNull());
      OdDbEntity::cast(first.openObject())->getGripPoints(before);
    }
    OdDbEntity::cast(id.openObject())->getGripPoints(after);
    const int text = made[0].bubbleGrips + 1;
    ASSERT_GT(before.size(), static_cast<unsigned>(text));
    ASSERT_EQ(after.size(), before.size());
    EXPECT_TRUE(after[text].isEqualTo(before[text] + OdGeVector3d(3, 4, 0), OdGeTol(1e-6)));
    EXPECT_TRUE(after[text - 1].isEqualTo(before[text - 1], OdGeTol(1e-6)));
    // The stirrup moved as a whole by its centre grip.
    YlRcBarSummary::cast(edited->getOdDbObjectId(made[1].handle).openObject())->getDef2Scheme(placedAfter);
    EXPECT_TRUE(placedAfter.isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(100, 0, 0)) * placedBefore));
    // The moved scheme took its bubble along.
    YlRcBarSummary::cast(edited->getOdDbObjectId(made[2].handle).openObject())->bubbleInsertPoint(bubbleAfter);
    EXPECT_TRUE(bubbleAfter.isEqualTo(bubbleBefore + OdGeVector3d(500, 0, 0), OdGeTol(1e-6)));
    // The sloped one is gone, its mirrored copy took its place.
    id = edited->getOdDbObjectId(made[3].handle);
    EXPECT_TRUE(id.isNull() || id.isErased());
  }
  {
    OdDbDatabasePtr exploded = readStrict(dir / "exploded.dwg");
    ASSERT_FALSE(exploded.isNull()) << output;
    // Six schemes left as they were (the moved one, the mirrored copy, the ring, the spatial one, the one at
    // the cut and the spring), the other two in pieces.
    int schemes = 0;
    OdDbBlockTableRecordPtr space = exploded->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
      schemes += !YlRcBarSummary::cast(it->objectId().openObject()).isNull();
    EXPECT_EQ(schemes, 6) << output;
  }
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0) {
    std::ofstream(dir / "read.py")
        << "import sys, ezdxf\n"
           "doc = ezdxf.readfile(sys.argv[1])\n"
           "for e in doc.modelspace():\n"
           "    t = e.dxftype()\n"
           "    if t == 'LWPOLYLINE':\n"
           "        print('LWPOLYLINE', len(e), round(e.dxf.const_width, 3))\n"
           "    elif t == 'TEXT':\n"
           "        print('TEXT', e.dxf.text)\n"
           "    else:\n"
           "        print(t)\n";
    const std::string read = "/usr/bin/python3 '" + (dir / "read.py").string() + "' '" +
                             (dir / "exploded.dxf").string() + "' > '" + (dir / "read.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(read.c_str()), 0) << text(dir / "read.txt");
    const std::string entities = text(dir / "read.txt");
    // The straight bar: one polyline of two vertices at its drawn diameter, its length text "2000"; the
    // stirrup's legs with their hooks; the bubbles' circles and texts; two schemes left as they were.
    EXPECT_NE(entities.find("LWPOLYLINE 2 16.0"), std::string::npos) << entities;
    EXPECT_NE(entities.find("TEXT 2000"), std::string::npos) << entities;
    EXPECT_NE(entities.find("CIRCLE"), std::string::npos) << entities;
  }
  fs::remove_all(dir);
}

}  // namespace
