// YlRcScheme in the host program through the loader and the scheme dialog library: Enter at the
// selection prompt, an angle, bars from the element; or a cut view picked, its bar cuts in plan and in
// elevation laid out in two rows; the schemes made, saved, read back strictly and pictured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "DroopScheme2Cut.h"
#include "Ge/GeExtents3d.h"
#include "GiRecorder.h"
#include "YlRcBarItems.h"
#include "LayerStandardCopy.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "SchemeCutParam.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "drawing_read.h"
#include "scheme_record.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

OdDbObjectId ToModel(OdDbDatabase* db, OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

std::string Text(const fs::path& file) {
  std::ifstream in(file);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Mark i + 1, a bent bar of length 1 + i, with one bar placed into the element's cut; the bar's id (null
// when it could not be placed).
OdDbObjectId PlaceMark(OdDbDatabase* db, YlRcFormworkCut* cut, const OdDbObjectId& cutId, int i) {
  YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1.0 + i, 0, 0}, {1.0 + i, 0.5, 0}}, 0.012, 0.005);
  bar->setNrItemSimple(OdString(std::to_string(i + 1).c_str()));
  OdDbObjectId definition;
  if (YlRcBarItems(db).mergeDef(bar.get(), definition) != 0) return OdDbObjectId();
  OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 1000.0 * i, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                       OdGeVector3d::kZAxis, cutId, definition, YlRcCoverArray(), 1.0),
                  kOdRxObjAttach);
  const OdDbObjectId reference = ToModel(db, OdDbEntity::cast(r).get());
  return cut->appendBarReference(reference) == 0 ? reference : OdDbObjectId();
}

// The folder's drawing element.dwg through `script` in Orva.exe with the loader and the layer standard in
// the user's data folder; the real scheme dialog library (beside the host in bin, as the plug-in loads it by
// file name) driven by the `dialog` actions; what the host printed.
// modules: further /ld switches; bin: the host's folder, where the loader and the modules are found.
std::string RunScheme(const fs::path& dir, const std::string& script, const std::string& dialog,
                      const std::string& modules = "", const std::string& bin = ORVA_BIN_DIR) {
  const fs::path data = dir / "appdata" / "Yldon" / "MOBREL RC" / "BIN";
  fs::create_directories(data);
  for (const char* f : {"BLAYKEY.BDT", "BLAYUSER.BIN"}) fs::copy_file(fs::path(ORVA_BIN_DIR) / "BIN" / f, data / f);
  std::ofstream(dir / "run.scr") << "OPEN\n" << (dir / "element.dwg").string() << "\n"
                                 << (dialog.empty() ? "" : "!dialog\n" + dialog + "\n!end\n") << script << "SAVEAS\n"
                                 << (dir / "schemes.dwg").string() << "\nPNGOUT\n" << (dir / "schemes.png").string()
                                 << "\n\n\nOPEN\n" << (dir / "schemes.dwg").string() << "\nPNGOUT\n"
                                 << (dir / "reopened.png").string() << "\n\n\nQUIT\n";
  const std::string command = "cd '" + dir.string() + "' && ORVA_APPDATA='" +
                              (dir / "appdata").string() + "' ORVA_REGISTRY='" + (dir / "registry.db").string() +
                              "' timeout 120 '" + bin + "/Orva.exe' /nologo /ld '" + bin + "/PvReoConcrete.orx' " +
                              modules + "/b run.scr > out.txt 2>&1";
  std::system(command.c_str());
  return Text(dir / "out.txt");
}

TEST(SchemeCommandHost, EnterAnAngleAndTheElementsBars) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-command-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(PlaceMark(db, cut.get(), cutId, i).isValid());
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    ToModel(db, element.get());
    element->setName(u"S1");
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  // The dialog takes the bars from the elements and is confirmed; the row is picked at the origin.
  const std::string out = RunScheme(dir, "YlRcScheme\n\n30\n0,0\n", "expect 101 { click 1000; ok }");
  EXPECT_NE(out.find("101 ended: IDOK"), std::string::npos) << out;
  EXPECT_NE(out.find("<0.000>"), std::string::npos) << "the rotation offered the first time\n" << out;
  // The drawing keeps the layer manager's object: its plug-in reads it.
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::vector<int> marks;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(it->objectId().openObject());
    if (s.isNull()) continue;
    EXPECT_NE(s->getBubblePtr(), nullptr);
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(d.isNull());
    int32_t mark = 0;
    d->getNrItem(&mark);
    marks.push_back(mark);
  }
  std::sort(marks.begin(), marks.end());
  EXPECT_EQ(marks, (std::vector<int>{1, 2, 3})) << out;
  EXPECT_TRUE(fs::exists(dir / "schemes.png")) << out;
  EXPECT_EQ(out.find("PNGOUT skipped YlRcBarSummary"), std::string::npos) << out;
  fs::remove_all(dir);
}

// A cut view picked by its handle: its bar cuts of marks 1 and 2 lie in plan, that of mark 3 in elevation,
// its bar upright in the drawing, near the primary direction (270 degrees). With TwoDir and only the cut
// views' bars the plan schemes take the primary row one after the other and the elevation one the
// secondary row; the schemes draw in the picture, also once the saved drawing is opened again.
TEST(SchemeCommandHost, APickedCutViewOfThreeMarksInTwoRows) {
  ASSERT_TRUE(startSchemePlugin());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-cutview-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string viewHandle;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId elementId = ToModel(db, element.get());
    element->setName(u"S1");
    YlRcCutViewPtr view(new YlRcCutView(elementId, cutId), kOdRxObjAttach);
    const OdDbObjectId viewId = ToModel(db, view.get());
    const OdGeMatrix3d places[3] = {OdGeMatrix3d::kIdentity, OdGeMatrix3d::translation(OdGeVector3d(0.2, 0, 0)),
                                    OdGeMatrix3d::translation(OdGeVector3d(3, 0, 0)) *
                                        OdGeMatrix3d::rotation(3.141592653589793 / 2, OdGeVector3d::kYAxis)};
    for (int i = 0; i < 3; ++i) {
      const OdDbObjectId reference = PlaceMark(db, cut.get(), cutId, i);
      ASSERT_TRUE(reference.isValid());
      YlRcBarCutPtr barCut = YlRcBarCut::createObject();
      barCut->setRefId(reference);
      barCut->setCutMatrixC(places[i]);
      barCut->setCutViewId(viewId);
      view->appendBarCutId(ToModel(db, barCut.get()));
    }
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    viewHandle = win::utf16ToUtf8(viewId.getHandle().ascii().c_str());
    cut.release();
    element.release();
    view.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  // The view picked, Enter ends the selection; OK with only the cut views' bars and two rows, both picked at
  // the origin.
  const std::string out =
      RunScheme(dir, "YlRcScheme\n#" + viewHandle + "\n\n0,0\n0,0\n", "expect 101 { click 1002; check 1012 1; ok }");
  EXPECT_NE(out.find("101 ended: IDOK"), std::string::npos) << out;
  EXPECT_EQ(out.find("Rotation"), std::string::npos) << out;
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  struct Made {
    OdDbObjectId layer;
    double start, length;  // along the primary row
    OdGeVector3d placed;
  };
  std::map<int, Made> made;
  const OdGeVector3d d1(0, -1, 0), d2(1, 0, 0);
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(it->objectId().openObject());
    if (s.isNull()) continue;
    EXPECT_EQ(s->isA(), YlRcBarSummary::desc());
    EXPECT_NE(s->getBubblePtr(), nullptr);
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(d.isNull());
    int32_t mark = 0;
    d->getNrItem(&mark);
    OdGePoint2d size;
    OdGeVector3d corner;
    OdGePoint3d start;
    s->computeExtents(d1, d2, size, corner, start, false);
    OdGeMatrix3d placing;
    s->getDef2Scheme(placing);
    const OdGeVector3d t(placing.entry[0][3], placing.entry[1][3], 0);
    made[mark] = {s->layerId(), t.dotProduct(d1), size.x, t};
  }
  ASSERT_EQ(made.size(), 3u) << out;
  // One scheme layer for all three, not the bars' own.
  EXPECT_EQ(made[1].layer, made[2].layer);
  EXPECT_EQ(made[1].layer, made[3].layer);
  EXPECT_NE(made[1].layer, back->getLayerZeroId());
  // The plan schemes one after the other along the primary row, no overlap.
  EXPECT_GE(std::fabs(made[2].start - made[1].start), std::min(made[1].length, made[2].length) - 1e-6)
      << made[1].start << " " << made[2].start;
  // The elevation scheme begins the secondary row at its point (the origin); in the primary row it would
  // have come after the plan ones.
  EXPECT_NEAR(made[3].start, 0.0, 1e-6);
  EXPECT_NEAR(made[3].placed.length(), 0.0, 1e-6);
  EXPECT_GT(made[1].start, made[3].start + 1.0);
  for (const char* picture : {"schemes.png", "reopened.png"}) EXPECT_TRUE(fs::exists(dir / picture)) << picture;
  EXPECT_EQ(out.find("PNGOUT skipped YlRcBarSummary"), std::string::npos) << out;
  fs::remove_all(dir);
}

// YlRcStirrupOpening on a scheme picked by its handle: Enter proposes 1 and 1, the start switched on at 45
// degrees and OK opens it; in a second drawing a point on the scheme (a straight bar: fewer than three
// candidates), the start opened live and a cancel leave the scheme closed. Each drawing saved and read back
// strictly.
TEST(SchemeCommandHost, StirrupOpeningWithEnterAndWithAPoint) {
  ASSERT_TRUE(startSchemePlugin());
  for (bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "Enter" : "a point");
    const fs::path dir = fs::temp_directory_path() / ("orva-scheme-opening-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string handle, point;
    SumOpenParam made;
    {
      ScratchDrawing drawing;
      OdDbDatabase* db = drawing.get();
      YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
      bar->setNrItemSimple(u"1");
      OdDbObjectId definition;
      ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      const OdDbObjectId reference = ToModel(db, OdDbEntity::cast(r).get());
      const OdDbObjectId scheme = addCommandScheme<YlRcBarSummary>(db, definition, reference, OdGeMatrix3d::kIdentity);
      handle = win::utf16ToUtf8(scheme.getHandle().ascii().c_str());
      YlRcBarSummary::cast(scheme.openObject())->getOpenParameters(&made);
      OdSmartPtr<OdDbPolyline> outline = OdDbPolyline::createObject();
      YlRcBarSummary::cast(scheme.openObject())->explodePline(outline);
      ASSERT_GE(outline->numVerts(), 2u);
      OdGePoint3d a, b;
      outline->getPointAt(0, a);
      outline->getPointAt(1, b);
      const OdGePoint3d m = a + 0.5 * (b - a);
      point = std::to_string(m.x) + "," + std::to_string(m.y) + "," + std::to_string(m.z);
      odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
    }
    const std::string out =
        RunScheme(dir, "YlRcStirrupOpening\n#" + handle + "\n" + (enter ? "" : point) + "\n",
                  std::string("expect 128 { click 1124; type 1127 \"") + (enter ? "45\"; ok }" : "30\"; cancel }"));
    EXPECT_NE(out.find(enter ? "128 ended: IDOK" : "128 ended: IDCANCEL"), std::string::npos) << out;
    OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
    ASSERT_FALSE(back.isNull()) << out;
    const OdDbObjectId id = back->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())));
    SumOpenParam stored;
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(id.openObject());
    ASSERT_FALSE(s.isNull());
    s->getOpenParameters(&stored);
    EXPECT_EQ(stored.opened, enter);
    EXPECT_EQ(stored.startCount, enter ? 1 : made.startCount);
    EXPECT_NEAR(stored.startAngle, enter ? 0.785398163397448 : made.startAngle, 1e-9);
    EXPECT_EQ(stored.endCount, made.endCount);
    fs::remove_all(dir);
  }
}

}  // namespace


namespace {

// An empty folder of the temporary directory for one host run.
fs::path FreshDir(const std::string& name) {
  const fs::path dir = fs::temp_directory_path() / ("orva-scheme-" + name + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// The mark of a bar's definition; 0 when it does not open.
int32_t MarkOf(const YlRcBarReference* bar) {
  YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
  int32_t mark = 0;
  if (!d.isNull()) d->getNrItem(&mark);
  return mark;
}

}  // namespace

namespace {

// The scheme exports called by name from another plug-in's commands in the host program, over the element's
// three schemes made by YlRcScheme: EditSummary edits all three through the edit dialog (125), the scheme-at-
// a-cut dialog (129, with its segment texts 108) stores what its user changed, and replaceAllItems puts mark
// 2 in place of mark 1 through the replace-all dialog (130); the drawing saved and read back strictly.
TEST(SchemeCommandHost, ExportsCalledByNameFromAnotherPlugIn) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = FreshDir("exports");
  std::string first, second;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    std::vector<OdDbObjectId> bars;
    for (int i = 0; i < 3; ++i) bars.push_back(PlaceMark(db, cut.get(), cutId, i));
    ASSERT_TRUE(bars[0].isValid() && bars[1].isValid());
    first = win::utf16ToUtf8(bars[0].getHandle().ascii().c_str());
    second = win::utf16ToUtf8(bars[1].getHandle().ascii().c_str());
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    ToModel(db, element.get());
    element->setName(u"S1");
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  const std::string out = RunScheme(
      dir, "YlRcScheme\n\n30\n0,0\nSCHEMEEDIT\nALL\n\nSCHEMECUT\nSCHEMEREPLACE\n#" + first + "\n#" + second + "\n",
      "expect 101 { click 1000; ok }; expect 125 { ok }; expect 129 { check 1141 0; click 1018 }; "
      "expect 108 { type 1048 \"0.7\"; ok }; expect 129 { click 1021; ok }; expect 130 { ok }",
      "/ld '" + std::string(SCHEME_EXPORTS_PROBE) + "' ");
  EXPECT_NE(out.find("EDITSUMMARY schemes=3 bound=1"), std::string::npos) << out;
  EXPECT_NE(out.find("125 ended: IDOK"), std::string::npos) << out;
  EXPECT_NE(out.find("CUTDIALOG 1 drawDiam=0 descSeg=0 gap=0.700"), std::string::npos) << out;
  EXPECT_NE(out.find("REPLACEALL 1"), std::string::npos) << out;
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  int schemes = 0;
  std::vector<int> barMarks;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    if (!YlRcBarSummary::cast(it->objectId().openObject()).isNull()) ++schemes;
    YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
    if (!bar.isNull()) barMarks.push_back(MarkOf(bar.get()));
  }
  std::sort(barMarks.begin(), barMarks.end());
  EXPECT_EQ(schemes, 3) << out;
  EXPECT_EQ(barMarks, (std::vector<int>{2, 2, 3})) << out;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The middle of the first leg of a scheme's oblique line as the scheme draws it, and the line's segment.
bool ObliqueLeg(const OdDbObjectId& schemeId, int line, OdGePoint3d& middle, OdGePoint3d& start, OdGePoint3d& end) {
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(schemeId.openObject());
  int first = 0, last = 0;
  scheme->getMarkersInterval(first, last);
  int index = -1;
  OdGeVector3d direction;
  if (!scheme->getObliqueFromMarker(last + 1 + line, index, start, end, direction)) return false;
  OdGiRecorder recorder;
  recorder.setDatabase(schemeId.database());
  recorder.draw(scheme.get());
  for (const OdGiRecord& r : recorder.records())
    if (r.traits.selectionMarker == last + 1 + line && r.points.size() >= 2) {
      OdGePoint3d a = r.points[0], b = r.points[1];
      a.transformBy(r.modelTransform);
      b.transformBy(r.modelTransform);
      middle = a + 0.5 * (b - a);
      return true;
    }
  return false;
}

// YlRcSlopSectDesc in the host program: the schemes' segments all given 30 degrees; then by the keyword at
// the selection (whose Enter the command types into the view window) one segment given a direction 60
// degrees off it on the side picked; the drawing saved and read back strictly keeps both.
TEST(SchemeCommandHost, SlopeSectionsInBothModes) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = FreshDir("slope");
  std::string pick;
  double a = 0;
  OdGePoint3d side;
  std::string handle;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2.5, 2, 0}});
    bar->setNrItemSimple(u"1");
    OdDbObjectId definition;
    ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definition), 0);
    OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, 5, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                         OdGeVector3d::kZAxis, OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                    kOdRxObjAttach);
    const OdDbObjectId reference = ToModel(db, OdDbEntity::cast(r).get());
    const OdDbObjectId scheme = addCommandScheme<YlRcBarSummary>(db, definition, reference, OdGeMatrix3d::kIdentity);
    OdGePoint3d middle, start, end;
    ASSERT_TRUE(ObliqueLeg(scheme, 0, middle, start, end));
    a = std::atan2(end.y - start.y, end.x - start.x);
    side = start + OdGeVector3d(start.y - end.y, end.x - start.x, 0);  // left of the segment
    handle = win::utf16ToUtf8(scheme.getHandle().ascii().c_str());
    pick = "#" + handle + " " + win::utf16ToUtf8(PickAt(middle));
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  char angle[64];
  std::snprintf(angle, sizeof angle, "%.9f", (a + 3.141592653589793 / 3) * 180 / 3.141592653589793);
  const std::string out = RunScheme(dir,
                                    "YlRcSlopSectDesc\n#" + handle + "\n\n30\nYlRcSlopSectDesc\nSegment\n" + pick +
                                        angle + "\n" + win::utf16ToUtf8(PickAt(side)),
                                    "");
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  OdDbObjectId schemeId;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (!YlRcBarSummary::cast(it->objectId().openObject()).isNull()) schemeId = it->objectId();
  ASSERT_TRUE(schemeId.isValid()) << out;
  YlRcBarSummaryPtr scheme = YlRcBarSummary::cast(schemeId.openObject());
  int first = 0, last = 0;
  scheme->getMarkersInterval(first, last);
  // Drawn and so rebuilt after the first run, the scheme has an oblique line on every segment the 30 degrees
  // cross (the scheme counts its bar 0 times, no element holding it, and stays): the picked segment's line
  // turned 60 degrees off it, every other one at 30 degrees.
  const double turned = a + 3.141592653589793 / 3;
  int lines = 0, turnedLines = 0;
  for (int k = 0;; ++k) {
    int index = -1;
    OdGePoint3d s, e;
    OdGeVector3d direction;
    if (!scheme->getObliqueFromMarker(last + 1 + k, index, s, e, direction)) break;
    ++lines;
    // The picked segment by its run: the lines are numbered anew by the rebuild.
    const bool picked = std::fabs(std::atan2(e.y - s.y, e.x - s.x) - a) < 1e-9;
    turnedLines += picked ? 1 : 0;
    const OdGeVector3d expected = picked ? OdGeVector3d(std::cos(turned), std::sin(turned), 0)
                                         : OdGeVector3d(std::cos(0.5236), std::sin(0.5236), 0);
    EXPECT_TRUE(direction.isEqualTo(expected, OdGeTol(1e-4)))
        << "line " << k << ": " << direction.x << "," << direction.y << "\n" << out;
  }
  EXPECT_GE(lines, 2) << out;
  EXPECT_EQ(turnedLines, 1) << out;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// YlRcItemRelaying in the host program: a bar of mark 1 picked, the other bar and a row of mark 1 and the bar
// of mark 2 selected as further bars, mark 2 chosen on the relaying dialog's new bar page and turned by a right angle;
// the saved drawing read back strictly holds both bars and the row of mark 1 on mark 2, the bars turned and
// moved alike, and mark 2's own bar where it was.
TEST(SchemeCommandHost, RelayingTwoBarsAndARowOntoAnotherMark) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = FreshDir("relay");
  std::string pickFirst, further, other, rowHandle;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    OdDbObjectId definitions[2];
    for (int i = 0; i < 2; ++i) {
      YlRcBarDefinitionPtr bar = makeBar({{0, 0, 0}, {1, 0, 0}});
      bar->setNrItemSimple(i == 0 ? u"1" : u"2");
      ASSERT_EQ(YlRcBarItems(db).mergeDef(bar.get(), definitions[i]), 0);
    }
    auto place = [&](int mark, double y) {
      OdDbObjectPtr r(new YlRcBarReference(OdGePoint3d(0, y, 0), OdGeVector3d::kXAxis, OdGeVector3d::kYAxis,
                                           OdGeVector3d::kZAxis, OdDbObjectId(), definitions[mark], YlRcCoverArray(),
                                           1.0),
                      kOdRxObjAttach);
      return ToModel(db, OdDbEntity::cast(r).get());
    };
    const OdDbObjectId a = place(0, 5), b = place(0, 2000), c = place(1, 4000);
    // A row of mark 1: twelve bars at 150 along 1800.
    YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
    row->barDefinitionId = definitions[0];
    row->angleInsert = -1.0;
    OdGePoint3dArray path;
    path.append(OdGePoint3d(0, 6000, 0));
    path.append(OdGePoint3d(1800, 6000, 0));
    OdGeDoubleArray bulges;
    bulges.append(0.0);
    bulges.append(0.0);
    row->createPoly(path, bulges, OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
    row->appendDist(11, 150);
    row->prvOds = row->prvOdsBase = 75;
    row->posOds = row->posOdsBase = 75;
    const OdDbObjectId rowId = ToModel(db, row.get());
    rowHandle = win::utf16ToUtf8(rowId.getHandle().ascii().c_str());
    pickFirst = win::utf16ToUtf8(PickOn(a));
    further = "#" + win::utf16ToUtf8(b.getHandle().ascii().c_str()) + " #" +
              win::utf16ToUtf8(c.getHandle().ascii().c_str()) + " #" + rowHandle + "\n\n";
    other = win::utf16ToUtf8(c.getHandle().ascii().c_str());
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  std::string clicks;
  for (int x = 2; x < 400; x += 10)
    for (int y = 2; y < 300; y += 10) clicks += "click 1161 " + std::to_string(x) + " " + std::to_string(y) + "; ";
  // The rotation picked at the command line (1170) turns the new bars by a right angle.
  const std::string out = RunScheme(dir, "YlRcItemRelaying\n" + pickFirst + further + "90\n",
                                    "expect 130 { " + clicks + "tab 1; select 1151 \"2\"; click 1170 }; expect 130 { ok }");
  EXPECT_NE(out.find("130 ended: IDOK"), std::string::npos) << out;
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::vector<OdGePoint3d> relaid;
  int rows = 0;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
    if (bar.isNull()) continue;
    EXPECT_EQ(MarkOf(bar.get()), 2) << out;
    if (win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str()) == rowHandle) {
      ++rows;  // changed through its definition and form
      continue;
    }
    OdGeMatrix3d m;
    bar->getMatrix(0, m);
    OdGePoint3d origin = OdGePoint3d::kOrigin;
    origin.transformBy(m);
    OdGePoint3d at;
    OdGeVector3d x, y, z;
    m.getCoordSystem(at, x, y, z);
    const bool own = win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str()) == other;
    EXPECT_TRUE(x.normal().isEqualTo(own ? OdGeVector3d::kXAxis : OdGeVector3d::kYAxis, OdGeTol(1e-9)))
        << x.x << "," << x.y << "," << x.z;
    if (own)
      EXPECT_TRUE(origin.isEqualTo(OdGePoint3d(0, 4000, 0), OdGeTol(1e-6))) << origin.x << "," << origin.y;
    else
      relaid.push_back(origin);
  }
  EXPECT_EQ(rows, 1) << out;
  ASSERT_EQ(relaid.size(), 2u) << out;
  EXPECT_NEAR(relaid[1].y - relaid[0].y, 1995.0, 1e-6) << "moved alike";
  fs::remove_all(dir);
}

}  // namespace

namespace {

// YlRcExtractBar in the host program: a bar cut of mark 1 selected before the command serves the first pass
// without a prompt; "DBOX" at the next prompt shows the parameter form (125), mark 2 typed is placed; then
// the first row left in the item list is clicked, which types its mark at the waiting prompt: the rows of
// the placed marks are gone, so it is mark 3; Enter ends. Each scheme is dragged with its bubble, Enter
// keeps the bubble's angle. Read back strictly: each mark has one scheme with its bubble, registered with
// its definition.
TEST(SchemeCommandHost, ExtractingAPreselectedCutATypedMarkAndAClickedRow) {
  ASSERT_TRUE(startSchemePlugin());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  const fs::path dir = FreshDir("extract");
  std::string cutHandle;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    std::vector<OdDbObjectId> bars;
    for (int i = 0; i < 3; ++i) bars.push_back(PlaceMark(db, cut.get(), cutId, i));
    ASSERT_TRUE(bars[0].isValid());
    YlRcBarCutPtr barCut = YlRcBarCut::createObject();
    barCut->setRefId(bars[0]);
    cutHandle = win::utf16ToUtf8(ToModel(db, barCut.get()).getHandle().ascii().c_str());
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    ToModel(db, element.get());
    element->setName(u"S1");
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  const std::string out =
      RunScheme(dir,
                "SCHEMEPICKFIRST\n#" + cutHandle + "\n\nYlRcExtractBar\n5,5\n6,6\n\nDBOX\n2\n2000,5\n2001,6\n\n"
                "!window 127\nselect 1117 0\n!end\n4000,5\n4001,6\n\n\n",
                "expect 125 { ok }", "/ld '" + std::string(SCHEME_EXPORTS_PROBE) + "' ");
  EXPECT_NE(out.find("PICKFIRST 1 1"), std::string::npos) << out;
  EXPECT_NE(out.find("125 ended: IDOK"), std::string::npos) << out;
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::map<int, int> schemes, registered;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(it->objectId().openObject());
    if (s.isNull()) continue;
    EXPECT_NE(s->getBubblePtr(), nullptr);
    EXPECT_FALSE(s->getExtended());
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(d.isNull());
    int32_t mark = 0;
    d->getNrItem(&mark);
    ++schemes[mark];
    const OdArray<OdDbObjectId>* listed = d->getBarSummary();
    if (listed && listed->contains(it->objectId())) ++registered[mark];
  }
  EXPECT_EQ(schemes, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}})) << out;
  EXPECT_EQ(registered, schemes) << out;
  fs::remove_all(dir);
}

}  // namespace

namespace {

// The edit and replace-all exports called by name in a host whose folder lacks the dialog library (a folder
// of the host's files without it): each tells the library's name missing with text 5640, replace-all answers
// -1, and the saved drawing keeps its bars on their marks.
TEST(SchemeCommandHost, ExportsTellTheMissingDialogLibrary) {
  ASSERT_TRUE(startSchemePlugin());
  const fs::path dir = FreshDir("missing");
  const fs::path bin = dir / "bin";
  fs::create_directories(bin);
  for (const fs::directory_entry& e : fs::directory_iterator(ORVA_BIN_DIR)) {
    const std::string name = e.path().filename().string();
    if (name == "PvReoBarSummary.dll") continue;
    // The program itself is a copy: its folder is where it lies, not where a link points.
    if (name == "Orva.exe") fs::copy_file(e.path(), bin / name);
    else if (e.is_directory()) fs::create_directory_symlink(e.path(), bin / name);
    else fs::create_symlink(e.path(), bin / name);
  }
  std::string first, second;
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    const OdDbObjectId a = PlaceMark(db, cut.get(), cutId, 0), b = PlaceMark(db, cut.get(), cutId, 1);
    ASSERT_TRUE(a.isValid() && b.isValid());
    YlRcBarReferencePtr bar = YlRcBarReference::cast(a.openObject());
    ASSERT_TRUE(addScheme(db, bar->getBarDefinitionId(), {a}).isValid());
    first = win::utf16ToUtf8(a.getHandle().ascii().c_str());
    second = win::utf16ToUtf8(b.getHandle().ascii().c_str());
    cut.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  const std::string out = RunScheme(dir, "SCHEMEEDIT\nALL\n\nSCHEMEREPLACE\n#" + first + "\n#" + second + "\n", "",
                                    "/ld '" + std::string(SCHEME_EXPORTS_PROBE) + "' ", bin.string());
  EXPECT_NE(out.find("EDITSUMMARY schemes=1 bound=1"), std::string::npos) << out;
  EXPECT_NE(out.find("REPLACEALL -1"), std::string::npos) << out;
  // Both stop boxes name the library at the end of their text.
  int told = 0;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("MessageBox type=0x00000010 ", 0) == 0 && line.size() > 20 &&
        line.compare(line.size() - 20, 20, "PvReoBarSummary.dll\"") == 0)
      ++told;
  EXPECT_EQ(told, 2) << out;
  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::vector<int> barMarks;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarReferencePtr bar = YlRcBarReference::cast(it->objectId().openObject());
    if (!bar.isNull()) barMarks.push_back(MarkOf(bar.get()));
  }
  std::sort(barMarks.begin(), barMarks.end());
  EXPECT_EQ(barMarks, (std::vector<int>{1, 2})) << out;
  fs::remove_all(dir);
}

// The extraction, the move and the update of schemes in Orva.exe over an element counted 0 times: mark "Y1",
// a straight bar at 275 degrees, typed at the extract prompt gets a scheme whose segment text reads along
// the bar; a cut chosen before the command serves that run only, the next run asks for its cut; MOVE of the
// scheme at a cut with its cut moves the cut once; a pick at a point on a scheme finds it for MOVE; erasing
// one of two bars of a mark leaves the mark's schemes though its element counts 0. Saved and reopened
// strictly, every scheme is where the session left it.
TEST(SchemeCommandHost, ExtractMoveAndUpdateOverAnElementCountedZeroTimes) {
  ASSERT_TRUE(startSchemePlugin());
  ASSERT_FALSE(odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false).isNull());
  const fs::path dir = FreshDir("extract-move");
  constexpr double kPi = 3.141592653589793;
  const OdGeVector3d along(std::cos(275 * kPi / 180), std::sin(275 * kPi / 180), 0);
  std::string cutHandle, atCutHandle, plainHandle, keptBar, erasedBar;
  OdGePoint3d pick, barBefore;
  OdGeExtents3d plainBefore;
  auto handleOf = [](const OdDbObjectId& id) { return win::utf16ToUtf8(id.getHandle().ascii().c_str()); };
  {
    ScratchDrawing drawing;
    OdDbDatabase* db = drawing.get();
    YlRcFormworkCutPtr cut(new YlRcFormworkCut(), kOdRxObjAttach);
    const OdDbObjectId cutId = ToModel(db, cut.get());
    auto mark = [&](YlRcBarDefinitionPtr bar, const char16_t* number) {
      bar->setNrItemSimple(number);
      OdDbObjectId id;
      EXPECT_EQ(YlRcBarItems(db).mergeDef(bar.get(), id), 0);
      return id;
    };
    auto place = [&](const OdDbObjectId& definition, const OdGePoint3d& at) {
      OdDbObjectPtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                           cutId, definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
      const OdDbObjectId id = ToModel(db, OdDbEntity::cast(r).get());
      EXPECT_EQ(cut->appendBarReference(id), 0);
      return id;
    };
    const OdDbObjectId y1 = mark(makeBar({{0, 0, 0}, {along.x, along.y, 0}}, 0.012, 0.005), u"Y1");
    const OdDbObjectId two = mark(makeBar({{0, 0, 0}, {1, 0, 0}, {1, 0.5, 0}}, 0.012, 0.005), u"2");
    place(y1, OdGePoint3d(0, 5000, 0));
    const OdDbObjectId first = place(two, OdGePoint3d(3000, 0, 0)), second = place(two, OdGePoint3d(3000, 1000, 0));
    keptBar = handleOf(first);
    erasedBar = handleOf(second);
    YlRcBarCutPtr barCut = YlRcBarCut::createObject();
    barCut->setRefId(first);
    const OdDbObjectId barCutId = ToModel(db, barCut.get());
    cutHandle = handleOf(barCutId);
    {
      // Drawn once, as the host does on opening: the cut computes its place.
      OdGiRecorder recorder;
      recorder.setDatabase(db);
      barCut->worldDraw(recorder.worldDraw());
    }
    barCut.release();
    YlRcFormworkPtr element = YlRcFormwork::createObject();
    const OdDbObjectId elementId = ToModel(db, element.get());
    element->setName(u"S1");
    element->setCount(0.0);
    ASSERT_EQ(element->appendFormworkCut(cut.get(), false), 0);
    cut.release();
    element.release();
    // The scheme at the cut, laid down away from it on a dimension line, and a plain scheme of both bars.
    SchemeCutParam look(true);
    const OdGePoint3d p1(0, -3000, 0), p2(6000, -3000, 0);
    const OdDbObjectId owner;
    OdDbObjectId atCut;
    droopScheme2Cut(&barCutId, &p1, &p2, 0, &look, &owner, &atCut);
    ASSERT_TRUE(atCut.isValid());
    atCutHandle = handleOf(atCut);
    const OdDbObjectId plain =
        addScheme(db, two, {first, second}, OdDbObjectId(), OdGeMatrix3d::translation(OdGeVector3d(9000, 0, 0)));
    plainHandle = handleOf(plain);
    for (const OdDbObjectId& id : {atCut, plain}) {
      YlRcBarSummaryPtr s = YlRcBarSummary::cast(id.openObject(OdDb::kForWrite));
      s->setFormSet({elementId});  // counted over the element, as the command would choose it
      s->setInvalidFlag(YlRcBarSummary::kInvalidGeometry | YlRcBarSummary::kInvalidTexts);
      s->upgradeInvalidParts();
    }
    // A point on the plain scheme's outline, away from everything else.
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(plain.openObject());
    ASSERT_EQ(s->getGeomExtents(plainBefore), eOk);
    s->getHeadPosition(pick, true);
    OdGeMatrix3d m;
    YlRcBarReference::cast(first.openObject())->getMatrix(0, m);
    barBefore = m * OdGePoint3d::kOrigin;
    s.release();
    odDbWriteFile(db, OdString(win::utf8ToUtf16((dir / "element.dwg").string()).c_str()));
  }
  char at[64];
  std::snprintf(at, sizeof at, "%.6f,%.6f", pick.x, pick.y);
  const std::string out = RunScheme(
      dir,
      "YlRcExtractBar\nY1\n20000,5\n20000,-500\n\n2\n21000,5\n21000,-500\n\n\n"
      "SCHEMEPICKFIRST\n#" + cutHandle + "\n\nYlRcExtractBar\n22000,5\n22000,-500\n\n\n"
      "YlRcExtractBar\n\n"
      "MOVE\n#" + atCutHandle + " #" + cutHandle + "\n\n0,0\n100,0\n"
      "MOVE\nC " + at + " " + at + "\n\n0,0\n0,100\n"
      "ERASE\n#" + erasedBar + "\n\n",
      "", "/ld '" + std::string(SCHEME_EXPORTS_PROBE) + "' ");
  EXPECT_NE(out.find("PICKFIRST 1 1"), std::string::npos) << out;
  // Asked for a cut at the start of the first and of the third run; the second took the chosen cut.
  size_t asked = 0;
  for (size_t p = out.find("Select a bar cut or type a mark"); p != std::string::npos;
       p = out.find("Select a bar cut or type a mark", p + 1))
    ++asked;
  EXPECT_EQ(asked, 2u) << out;
  EXPECT_EQ(out.find("A function the dialog library needs is missing"), std::string::npos) << out;

  ASSERT_NE(StartLayerManager(), nullptr);
  OdDbDatabasePtr back = readStrict(dir / "schemes.dwg");
  ASSERT_FALSE(back.isNull()) << out;
  std::map<std::string, int> schemes;
  std::string y1Text;
  OdGeVector3d y1Direction;
  OdDbBlockTableRecordPtr space = back->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcBarSummaryPtr s = YlRcBarSummary::cast(it->objectId().openObject(OdDb::kForWrite));
    if (s.isNull()) continue;
    s->upgradeInvalidParts();  // as its first draw after opening does
    YlRcBarDefinitionPtr d = YlRcBarDefinition::cast(s->getBarDefId().openObject());
    ASSERT_FALSE(d.isNull());
    const std::string number = win::utf16ToUtf8(d->getNrItem());
    ++schemes[number];
    const std::string handle = handleOf(it->objectId());
    OdGeExtents3d box;
    ASSERT_EQ(s->getGeomExtents(box), eOk) << handle;
    if (handle == atCutHandle) {
      // On its cut, which moved by 100 along X with its bar.
      EXPECT_TRUE(box.minPoint().isEqualTo(barBefore + OdGeVector3d(100, 0, 0), OdGeTol(1e-3)))
          << box.minPoint().x << "," << box.minPoint().y;
    } else if (handle == plainHandle) {
      EXPECT_TRUE(box.minPoint().isEqualTo(plainBefore.minPoint() + OdGeVector3d(0, 100, 0), OdGeTol(1e-3)))
          << "picked at a point and moved: " << box.minPoint().x << "," << box.minPoint().y;
    } else {
      // An extracted scheme, where its drag left it.
      EXPECT_GT(box.minPoint().x, 15000) << handle;
    }
    if (number != "Y1") continue;
    OdGiRecorder recorder;
    recorder.setDatabase(back);
    s->worldDraw(recorder.worldDraw());
    // The segment text comes first, the bubble's after it.
    for (const OdGiRecord& r : recorder.records())
      if (r.kind == OdGiRecord::kText && y1Text.empty()) {
        y1Text = win::utf16ToUtf8(r.text.c_str());
        y1Direction = r.startVector;
      }
  }
  // Y1's one scheme, mark 2's: the plain one, the one at the cut and two extracted.
  EXPECT_EQ(schemes, (std::map<std::string, int>{{"Y1", 1}, {"2", 4}})) << out;
  ASSERT_FALSE(y1Text.empty()) << out;
  EXPECT_TRUE(y1Direction.normal().isEqualTo(along, OdGeTol(1e-9))) << "the text at 275 degrees reads along the bar: "
                                                                     << y1Direction.x << "," << y1Direction.y;
  // The cut moved once, its bar with it.
  YlRcBarReferencePtr bar;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (handleOf(it->objectId()) == keptBar) bar = YlRcBarReference::cast(it->objectId().openObject());
  ASSERT_FALSE(bar.isNull());
  OdGeMatrix3d m;
  bar->getMatrix(0, m);
  EXPECT_TRUE((m * OdGePoint3d::kOrigin).isEqualTo(barBefore + OdGeVector3d(100, 0, 0), OdGeTol(1e-6)))
      << (m * OdGePoint3d::kOrigin).x - barBefore.x;
  fs::remove_all(dir);
}

}  // namespace
