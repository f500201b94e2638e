// The main road's drawings as scripts/run.sh leaves them (ORVA_CUT_VIEW_RUN names its folder): every rebar
// entity of place-bar, bar-table, cut-view and copy-element leaves proxy graphics that an outside reader
// (ezdxf's proxy-graphic decoder) decodes into primitives, the 2D formwork cuts and the cut line mark among
// them; examples/cut-view.scr run again on bar-table.dwg with Back at the depth drag asks for the cut line
// again, paints every entity (the mark too), lays the section around its bar cuts, and saves a drawing that
// reads strictly with every view and its content.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "Ge/GeExtents3d.h"
#include "RxDynamicLinker.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "drawing_read.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

class CutViewRoad : public ::testing::Test {
protected:
  void SetUp() override {
    const char* run = std::getenv("ORVA_CUT_VIEW_RUN");
    if (!run) GTEST_SKIP() << "ORVA_CUT_VIEW_RUN names no road run";
    road = run;
    dir = fs::temp_directory_path() / ("orva-cut-view-road-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const char* name : {"PvReoLayerManager.orx", "PvReoFormwork.orx", "PvReoBar.orx", "PvReoCutView.orx",
                             "PvReoDescription.orx", "PvReoBarSummary.orx", "PvReoItemManager.orx", "PvReoBarTable.orx"}) {
      const OdString module(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/" + name).c_str());
      ASSERT_FALSE(odrxDynamicLinker()->loadModule(module, false).isNull()) << name;
    }
  }
  void TearDown() override {
    if (!dir.empty() && !HasFailure()) fs::remove_all(dir);
  }
  // Orva.exe with the rebar application's loader, in the test's folder, under the road's registry.
  std::string host(const std::string& script, int& status) const {
    std::ofstream(dir / "run.scr") << script;
    const std::string command = "cd '" + dir.string() + "' && timeout 300 '" + ORVA_BIN_DIR +
                                "/Orva.exe' /nologo /ld PvReoConcrete.orx /b run.scr > out.txt 2>&1";
    status = std::system(command.c_str());
    return readAll(dir / "out.txt");
  }
  // Every rebar entity of the road's drawing <name>.dwg, written as DXF with its proxy graphics, decodes
  // into primitives with ezdxf's proxy-graphic decoder; the kinds decoded are counted.
  void expectDecoded(const std::string& name, std::map<std::string, int>& decodedKinds) const {
    ASSERT_TRUE(fs::exists(road / (name + ".dwg")));
    fs::copy_file(road / (name + ".dwg"), dir / (name + ".dwg"), fs::copy_options::overwrite_existing);
    std::ofstream(dir / "decode.py")
        << "import sys, ezdxf\n"
           "from ezdxf.proxygraphic import ProxyGraphic\n"
           "doc = ezdxf.readfile(sys.argv[1])\n"
           "for e in doc.modelspace():\n"
           "    if not e.dxftype().upper().startswith(('YLRC', 'YLSH', 'YLTZ')): continue\n"
           "    data = getattr(e, 'proxy_graphic', None)\n"
           "    n = len(list(ProxyGraphic(data, doc).virtual_entities())) if data else 0\n"
           "    print(e.dxftype().upper(), e.dxf.handle, n)\n";
    int status = 0;
    const std::string output =
        host("OPEN\n" + name + ".dwg\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\n" + name + ".dxf\nQUIT\n", status);
    ASSERT_EQ(status, 0) << output;
    const std::string decode = "/usr/bin/python3 '" + (dir / "decode.py").string() + "' '" +
                               (dir / (name + ".dxf")).string() + "' > '" + (dir / "decoded.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(decode.c_str()), 0) << readAll(dir / "decoded.txt");
    std::istringstream lines(readAll(dir / "decoded.txt"));
    std::string kind, handle;
    int primitives = 0, entities = 0;
    while (lines >> kind >> handle >> primitives) {
      ++entities;
      EXPECT_GT(primitives, 0) << kind << " " << handle << " leaves no primitive for an outside reader";
      if (primitives > 0) ++decodedKinds[kind];
    }
    EXPECT_GT(entities, 5);
  }
  fs::path road, dir;
};

// The beam of the road (examples/beam-*.scr), run after the element's road: the same fixture under its
// own name, so that the road's run can ask for it once the beam is there.
class BeamRoad : public CutViewRoad {};

TEST_F(CutViewRoad, EveryRebarEntityOfTheRoadDecodesToPrimitives) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  std::map<std::string, int> decodedKinds;
  for (const char* name : {"place-bar", "bar-table", "cut-view", "copy-element"}) {
    SCOPED_TRACE(name);
    expectDecoded(name, decodedKinds);
  }
  EXPECT_GT(decodedKinds["YLRCFORMWORKCUT2D"], 0);
  EXPECT_GT(decodedKinds["YLRCCUTVIEWMARK"], 0);
  EXPECT_GT(decodedKinds["YLRCCUTVIEW"], 0);
  EXPECT_GT(decodedKinds["YLRCBARCUT"], 0);
}

TEST_F(CutViewRoad, TheCutViewOnceMoreWithBackAtTheDepth) {
  // examples/cut-view.scr on the road's bar-table.dwg, Back typed at the first depth drag: the second point
  // is asked again, the same line given and the depth dragged as the road does.
  std::string script = readAll(fs::path(ORVA_SOURCE_DIR) / "examples" / "cut-view.scr");
  const std::string line = "500,700\n";
  const size_t at = script.find(line);
  ASSERT_NE(at, std::string::npos);
  script.insert(at + line.size(), "Back\n" + line);
  fs::copy_file(road / "bar-table.dwg", dir / "bar-table.dwg", fs::copy_options::overwrite_existing);
  int status = 0;
  const std::string output = host(script, status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_EQ(occurrences(output, "Specify the second point of the cut line [Back]:"), 2u) << output;
  EXPECT_EQ(occurrences(output, "Specify the depth of the cut [Back]:"), 2u) << output;
  // Every entity painted, the cut line mark among them (an entity that draws nothing is named as skipped).
  EXPECT_EQ(output.find("PNGOUT skipped"), std::string::npos) << output;
  EXPECT_NE(output.find("cut-view.png written (1600 x 1000)"), std::string::npos) << output;

  // Read strictly: every view with its bar cuts and 2D cuts, each naming the view; the new view's section
  // (its 2D cuts) encloses its bar cuts.
  OdDbDatabasePtr db = readStrict(dir / "cut-view.dwg");
  ASSERT_FALSE(db.isNull());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  int views = 0, sections = 0;
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
    if (view.isNull()) continue;
    ++views;
    OdArray<OdDbObjectId> cuts;
    view->getBarCutsId(cuts);
    OdGeExtents3d outline;
    for (const OdDbObjectId& id : view->getFormworkCuts2d()) {
      YlRcFormworkCut2dPtr image = YlRcFormworkCut2d::cast(id.openObject());
      ASSERT_FALSE(image.isNull()) << "a 2D cut of the view is missing";
      EXPECT_EQ(image->getCutViewId(), view->objectId());
      OdGeExtents3d box;
      if (image->getGeomExtents(box) == eOk) outline.addExt(box);
    }
    ASSERT_TRUE(outline.isValidExtents()) << "a view without its section";
    for (const OdDbObjectId& id : cuts) {
      YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject());
      ASSERT_FALSE(cut.isNull()) << "a bar cut of the view is missing";
      EXPECT_EQ(cut->getCutViewId(), view->objectId());
    }
    // The section (the new view's, laid along the road's cut line, and the element's own): its bar cuts lie
    // within its concrete outline.
    if (cuts.isEmpty()) continue;
    ++sections;
    for (const OdDbObjectId& id : cuts) {
      OdGeExtents3d box;
      if (YlRcBarCut::cast(id.openObject())->getGeomExtents(box) != eOk) continue;
      for (const OdGePoint3d& p : {box.minPoint(), box.maxPoint()})
        EXPECT_TRUE(p.x >= outline.minPoint().x - 1e-6 && p.x <= outline.maxPoint().x + 1e-6 &&
                    p.y >= outline.minPoint().y - 1e-6 && p.y <= outline.maxPoint().y + 1e-6)
            << "a bar cut at " << p.x << "," << p.y << " outside the section " << outline.minPoint().x << ","
            << outline.minPoint().y << " - " << outline.maxPoint().x << "," << outline.maxPoint().y;
    }
  }
  EXPECT_EQ(views, 2);
  EXPECT_GT(sections, 0);
}

// The DXF's ENTITIES section: what a save writes of every entity, its proxy graphics included.
std::string entitiesOf(const std::string& dxf) {
  const size_t begin = dxf.find("ENTITIES");
  const size_t end = dxf.find("ENDSEC", begin);
  return begin == std::string::npos || end == std::string::npos ? std::string() : dxf.substr(begin, end - begin);
}

TEST_F(CutViewRoad, UndoneTheRoadsChangesLeaveEveryEntityAsItWas) {
  // As many U as commands bring every entity back as it was, proxy graphics and links included.
  fs::copy_file(road / "cut-view.dwg", dir / "cut-view.dwg", fs::copy_options::overwrite_existing);
  auto erase = [](std::initializer_list<const char*> handles) {
    std::string steps;
    for (const char* handle : handles) steps += std::string("ERASE\n#") + handle + "\n\n";
    return steps + "U\nU\nU\n";
  };
  const struct {
    const char* what;
    std::string steps;
  } cases[] = {
      // A description, the row's dimension and the row's cut erased by three commands (the description
      // goes with its cut too).
      {"the new view's row: its description, dimension and cut", erase({"78", "74", "69"})},
      {"the element's view: the row's description, the dimension and the row's cut", erase({"56", "74", "52"})},
      {"the cut first, its description gone with it", erase({"52", "56", "74"})},
      // The complete copy changes no source object for good: the copied formwork must not keep the
      // source's cuts.
      {"the complete copy", "YlRcCopyAll\n#2B\n0,0\n3000,0\nU\n"},
  };
  int status = 0;
  std::string output = host("OPEN\ncut-view.dwg\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\nbefore.dxf\nQUIT\n", status);
  ASSERT_EQ(status, 0) << output;
  const std::string before = entitiesOf(readAll(dir / "before.dxf"));
  ASSERT_FALSE(before.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "after.dxf");
    output = host("OPEN\ncut-view.dwg\nSETVAR\nPROXYGRAPHICS\n1\n" + c.steps + "DXFOUT\nafter.dxf\nQUIT\nN\n", status);
    ASSERT_EQ(status, 0) << output;
    const std::string after = entitiesOf(readAll(dir / "after.dxf"));
    EXPECT_EQ(after.size(), before.size()) << output;
    EXPECT_TRUE(after == before) << "an entity differs after the undo";
  }
}

// The texts of the schemes' proxy graphics in a DXF, one a line, as an outside reader decodes them.
std::string schemeTexts(const fs::path& dir, const fs::path& dxf) {
  std::ofstream(dir / "texts.py")
      << "import sys, ezdxf\n"
         "from ezdxf.proxygraphic import ProxyGraphic\n"
         "doc = ezdxf.readfile(sys.argv[1])\n"
         "for e in doc.modelspace():\n"
         "    if e.dxftype().upper() != 'YLRCBARSUMMARY' or not e.proxy_graphic: continue\n"
         "    for v in ProxyGraphic(e.proxy_graphic, doc).virtual_entities():\n"
         "        if v.dxftype() == 'TEXT': print(v.dxf.text)\n";
  const std::string decode = "/usr/bin/python3 '" + (dir / "texts.py").string() + "' '" + dxf.string() + "' > '" +
                             (dir / "texts.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(decode.c_str()), 0) << readAll(dir / "texts.txt");
  return readAll(dir / "texts.txt");
}

TEST_F(CutViewRoad, AFileWrittenAfterAChangeCarriesTheSchemeAsItReadsNow) {
  // Mark 1 (eight bars, 1000 long in the cut view's drawing) changed and the drawing written at once, before
  // anything drew the scheme: an outside reader finds what the scheme shows now.
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  const struct {
    const char* what;
    const char* steps;
    std::vector<std::string> shown, gone;
    const char* told;
  } cases[] = {
      {"the whole mark 1500 long", "YlRcLengthChangeItem\n#55\n0,0\n1500\n", {"150\n", "/1500 - 8 ks"}, {"/1000"}, nullptr},
      // One bar of mark 1 shortened: it goes to a new mark, announced; mark 1's only scheme stays with mark 1
      // and counts one bar less.
      {"one bar 800 long", "YlRcSecLenChanBar\n#3C\n0,0\n800\n", {"1%%cR6/1000 - 7 ks"}, {"/800"}, "Bar mark 2 created."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::copy_file(road / "cut-view.dwg", dir / "cut-view.dwg", fs::copy_options::overwrite_existing);
    fs::remove(dir / "changed.dxf");
    int status = 0;
    const std::string output = host(std::string("OPEN\ncut-view.dwg\n") + c.steps +
                                        "SETVAR\nPROXYGRAPHICS\n1\nDXFOUT\nchanged.dxf\nQUIT\nN\n",
                                    status);
    ASSERT_EQ(status, 0) << output;
    const std::string texts = schemeTexts(dir, dir / "changed.dxf");
    for (const std::string& shown : c.shown) EXPECT_NE(texts.find(shown), std::string::npos) << shown << "\n" << texts;
    for (const std::string& gone : c.gone) EXPECT_EQ(texts.find(gone), std::string::npos) << gone << "\n" << texts;
    if (c.told) EXPECT_NE(output.find(c.told), std::string::npos) << output;
  }
}

}  // namespace

// The beam's drawing and its schedule drawing decode for an outside reader and read back strictly with what
// the beam's scripts made: the front view and the two sections, the six bars laid one by one and the three
// stirrup rows, the four marks labelled in the sections and the three rows' labels, their three dimension
// chains, the four schemes; the schedule drawing holds the schedule and its summary by diameter besides,
// and the wall's and the column's schemes.
TEST_F(BeamRoad, TheBeamDecodesAndReadsStrictlyWithItsViewsBarsAndLabels) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  std::map<std::string, int> decodedKinds;
  for (const char* name : {"beam", "beam-table"}) {
    SCOPED_TRACE(name);
    expectDecoded(name, decodedKinds);
  }
  EXPECT_GT(decodedKinds["YLRCBARROWCUT"], 0);
  EXPECT_GT(decodedKinds["YLSHBARDESCRIPTION"], 0);
  EXPECT_GT(decodedKinds["YLRCBARSUMMARY"], 0);

  for (const char* name : {"beam", "beam-table"}) {
    SCOPED_TRACE(name);
    OdDbDatabasePtr db = readStrict(road / (std::string(name) + ".dwg"));
    ASSERT_FALSE(db.isNull());
    std::map<std::string, int> kinds;
    OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      std::string kind = win::utf16ToUtf8(it->objectId().openObject()->isA()->name().c_str());
      for (char& c : kind) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      ++kinds[kind];
    }
    // The schedule drawing holds the wall and the column besides (examples/generators.scr): a view of each
    // element, the column's four corner bars and two intermediate bars laid singly, the wall's two layers on
    // two faces and the column's stirrups as rows.
    const bool withGenerated = std::string(name) == "beam-table";
    EXPECT_EQ(kinds["ylrccutview"], withGenerated ? 3 + 2 : 3);
    EXPECT_EQ(kinds["ylrcbarreference"], withGenerated ? 6 + 6 : 6);
    EXPECT_EQ(kinds["ylrcbarrowreference"], withGenerated ? 3 + 5 : 3);
    EXPECT_EQ(kinds["ylshbardescription"], 7);
    EXPECT_EQ(kinds["ylshbarrowdimension"], 3);
    // The wall's two marks and the column's three have their schemes in the schedule drawing besides.
    EXPECT_EQ(kinds["ylrcbarsummary"], withGenerated ? 4 + 2 + 3 : 4);
    // The schedule and its summary by diameter.
    EXPECT_EQ(kinds["ylshtable"], std::string(name) == "beam-table" ? 2 : 0);
  }
}

// Each view's frame holds what it shows and no more: on the drawing with the schedule, the frames of the
// beam's elevation, its two sections and the wall's and the column's views lie apart from each other and
// from the schedule's tables; what a section shows besides its title is about its 300 x 600 section (a bar
// laid from a view off the origin once stood metres away and grew the frame over the elevation and the
// schedule). The title's length is the description's the cut view sheet remembered, so it is not measured.
TEST_F(BeamRoad, EachViewsFrameHoldsItsViewAndNoMore) {
  OdDbDatabasePtr db = readStrict(road / "beam-table.dwg");
  ASSERT_FALSE(db.isNull());
  struct Box {
    std::string kind, handle;
    OdGeExtents3d ext, shown;  // the whole frame; a view's images and bar cuts alone
  };
  std::vector<Box> frames, tables;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbEntityPtr e = it->entity();
    std::string kind = win::utf16ToUtf8(e->isA()->name().c_str());
    if (kind != "YlRcCutView" && kind != "YlShTable") continue;
    Box box{kind, win::utf16ToUtf8(e->objectId().getHandle().ascii().c_str()), {}};
    ASSERT_EQ(e->getGeomExtents(box.ext), eOk) << kind << " " << box.handle;
    if (YlRcCutViewPtr view = YlRcCutView::cast(e); !view.isNull()) {
      OdArray<OdDbObjectId> shown;
      view->getFormworkCuts2d(shown);
      OdArray<OdDbObjectId> bars;
      view->getBarCutsId(bars);
      shown.append(bars);
      for (const OdDbObjectId& id : shown) {
        OdGeExtents3d own;
        if (OdDbEntityPtr part = OdDbEntity::cast(id.openObject()); !part.isNull() && part->getGeomExtents(own) == eOk)
          box.shown.addExt(own);
      }
    }
    (kind == "YlRcCutView" ? frames : tables).push_back(box);
  }
  ASSERT_EQ(frames.size(), 5u);
  ASSERT_EQ(tables.size(), 2u);
  auto apart = [](const OdGeExtents3d& a, const OdGeExtents3d& b) {
    return a.maxPoint().x <= b.minPoint().x || b.maxPoint().x <= a.minPoint().x || a.maxPoint().y <= b.minPoint().y ||
           b.maxPoint().y <= a.minPoint().y;
  };
  int sections = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    const OdGeExtents3d& f = frames[i].ext;
    SCOPED_TRACE("view " + frames[i].handle + ": " + std::to_string(f.minPoint().x) + "," +
                 std::to_string(f.minPoint().y) + " .. " + std::to_string(f.maxPoint().x) + "," +
                 std::to_string(f.maxPoint().y));
    for (size_t j = i + 1; j < frames.size(); ++j) EXPECT_TRUE(apart(f, frames[j].ext)) << "over view " << frames[j].handle;
    for (const Box& t : tables) EXPECT_TRUE(apart(f, t.ext)) << "over the table " << t.handle;
    const OdGeExtents3d& shown = frames[i].shown;
    ASSERT_TRUE(shown.isValidExtents());
    const double width = shown.maxPoint().x - shown.minPoint().x, height = shown.maxPoint().y - shown.minPoint().y;
    if (shown.minPoint().x >= 6500 && shown.maxPoint().x <= 10500 && shown.maxPoint().y <= 1000) {
      ++sections;
      EXPECT_GE(width, 300.0);
      EXPECT_LT(width, 1500.0);
      EXPECT_GE(height, 600.0);
      EXPECT_LT(height, 1500.0);
    }
  }
  EXPECT_EQ(sections, 2) << "the beam's two sections beside it";
}

namespace {

// What a drawing holds of the rebar's kinds, and how many views list how many bar cuts (a copy has other
// handles).
std::map<std::string, int> rebarCounts(OdDbDatabase* db) {
  std::map<std::string, int> counts;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
    OdDbObjectPtr object = it->objectId().openObject();
    const std::string kind = win::utf16ToUtf8(object->isA()->name().c_str());
    if (kind.rfind("Yl", 0) != 0) continue;
    ++counts[kind];
    if (YlRcCutViewPtr view = YlRcCutView::cast(object); !view.isNull()) {
      OdArray<OdDbObjectId> bars;
      view->getBarCutsId(bars);
      ++counts["views of " + std::to_string(bars.size()) + " bar cuts"];
    }
  }
  return counts;
}

// Where every bar cut of the drawing draws its bar's cut, by the cut's handle.
std::map<std::string, std::vector<OdGePoint3d>> cutPoints(OdDbDatabase* db) {
  std::map<std::string, std::vector<OdGePoint3d>> points;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcBarCutPtr cut = YlRcBarCut::cast(it->objectId().openObject()); !cut.isNull()) {
      const OdGePoint3dArray& met = cut->getCutPoints();
      points[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())].assign(met.begin(), met.end());
    }
  return points;
}

// The cut plane of every view, by the view's handle.
std::map<std::string, OdGePlane> cutPlanes(OdDbDatabase* db) {
  std::map<std::string, OdGePlane> planes;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject()); !view.isNull())
      planes[win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str())] = view->getCutPlane();
  return planes;
}

// The bar cuts of `expected`, each drawn where `drawnBy` carries it.
void expectDrawnBy(const OdGeMatrix3d& drawnBy, const std::map<std::string, std::vector<OdGePoint3d>>& expected,
                   const std::map<std::string, std::vector<OdGePoint3d>>& actual) {
  ASSERT_EQ(actual.size(), expected.size());
  for (const auto& [handle, points] : expected) {
    const auto found = actual.find(handle);
    ASSERT_NE(found, actual.end()) << "bar cut " << handle;
    ASSERT_EQ(found->second.size(), points.size()) << "bar cut " << handle;
    for (size_t i = 0; i < points.size(); ++i) {
      const OdGePoint3d want = drawnBy * points[i], got = found->second[i];
      EXPECT_TRUE(got.isEqualTo(want, OdGeTol(1e-6))) << "bar cut " << handle << ", point " << i << ": " << got.x
                                                        << "," << got.y << " for " << want.x << "," << want.y;
    }
  }
}

}  // namespace

// The whole beam turned or mirrored about a point far off or about the origin (its source kept or erased), or
// scaled by 2, 0.5 or 3 about the origin or a point far off, keeps every view's bar cuts, marks and the rows'
// labels, saved and read again; as many U as commands bring every entity back. A section turned with the cut
// line mark it was cut from, both moved far off first, keeps its bar cuts too. (The mark, closed in the
// middle of the command, once cut its view again against rows not turned yet: their cuts and the label went.
// Scaled, the sections' cuts once went off with their scaled formwork cuts, away from the bars, which stay:
// a section near the support caught a stirrup row of the middle.)
TEST_F(BeamRoad, TheBeamTurnedMirroredOrScaledKeepsItsCutsAndUndoesToItsBytes) {
  fs::copy_file(road / "beam-table.dwg", dir / "beam-table.dwg", fs::copy_options::overwrite_existing);
  OdDbDatabasePtr road = readStrict(dir / "beam-table.dwg");
  ASSERT_FALSE(road.isNull());
  const std::map<std::string, int> before = rebarCounts(road.get());
  const auto metBefore = cutPoints(road.get());
  const auto planesBefore = cutPlanes(road.get());
  ASSERT_EQ(before.at("YlShBarDescription"), 7);
  // A section cut from a mark in the elevation: the handles of both.
  std::string section;
  {
    OdDbBlockTableRecordPtr space = road->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done() && section.empty(); it->step()) {
      YlRcCutViewPtr view = YlRcCutView::cast(it->objectId().openObject());
      if (view.isNull() || view->getCutOwnerMark().isNull()) continue;
      OdArray<OdDbObjectId> bars;
      view->getBarCutsId(bars);
      if (bars.isEmpty()) continue;
      section = "#" + win::utf16ToUtf8(it->objectId().getHandle().ascii().c_str()) + "\n#" +
                win::utf16ToUtf8(view->getCutOwnerMark().getHandle().ascii().c_str()) + "\n\n";
    }
  }
  ASSERT_FALSE(section.empty());
  road.release();
  const std::string far = "2000000,2000000\n";
  const OdGePoint3d farPoint(2000000, 2000000, 0), fartherPoint(5000000, 5000000, 0);
  const auto scale = [](const OdGePoint3d& about, double factor) {
    std::ostringstream steps;
    steps << std::setprecision(12) << "SCALE\nALL\n\n" << about.x << "," << about.y << "\n" << factor << "\n";
    return steps.str();
  };
  const struct {
    const char* what;
    std::string steps;
    int commands;
    int copies = 1;  // a mirror keeps its source
    // A SCALE's factor and base point: the bars refuse it, so each section keeps the cuts it has and
    // draws them scaled with itself.
    double factor = 0.0;
    OdGePoint3d about;
  } cases[] = {
      {"turned about a far point", "ROTATE\nALL\n\n" + far + "37\n", 1},
      {"turned about the origin", "ROTATE\nALL\n\n0,0\n37\n", 1},
      {"mirrored about a far line", "MIRROR\nALL\n\n" + far + "2000100,2000300\nN\n", 1, 2},
      {"mirrored about a line through the origin", "MIRROR\nALL\n\n0,0\n100,300\nN\n", 1, 2},
      // The copies keep the cut line marks the erase of their sources takes along.
      {"mirrored about a line through the origin, the source erased", "MIRROR\nALL\n\n0,0\n100,300\nY\n", 1},
      {"scaled about a far point", scale(farPoint, 2), 1, 1, 2, farPoint},
      {"scaled about the origin", scale(OdGePoint3d::kOrigin, 2), 1, 1, 2, OdGePoint3d::kOrigin},
      {"shrunk about the origin", scale(OdGePoint3d::kOrigin, 0.5), 1, 1, 0.5, OdGePoint3d::kOrigin},
      {"scaled by 3 about the origin", scale(OdGePoint3d::kOrigin, 3), 1, 1, 3, OdGePoint3d::kOrigin},
      {"scaled about a farther point", scale(fartherPoint, 2), 1, 1, 2, fartherPoint},
      {"shrunk about a farther point", scale(fartherPoint, 0.5), 1, 1, 0.5, fartherPoint},
      // The first section and the mark in the elevation it was cut from.
      {"a section and its mark moved far off, then turned",
       "MOVE\n" + section + "0,0\n" + far + "ROTATE\n" + section + far + "37\n", 2},
  };
  int status = 0;
  std::string output = host("OPEN\nbeam-table.dwg\nSETVAR\nPROXYGRAPHICS\n1\nDXFOUT\nbefore.dxf\nQUIT\n", status);
  ASSERT_EQ(status, 0) << output;
  const std::string entities = entitiesOf(readAll(dir / "before.dxf"));
  ASSERT_FALSE(entities.empty());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"changed.dwg", "undone.dxf"}) fs::remove(dir / file);
    std::string undo;
    for (int i = 0; i < c.commands; ++i) undo += "U\n";
    output = host("OPEN\nbeam-table.dwg\nSETVAR\nPROXYGRAPHICS\n1\n" + c.steps + "SAVEAS\nchanged.dwg\n" + undo +
                      "DXFOUT\nundone.dxf\nQUIT\nN\n",
                  status);
    ASSERT_EQ(status, 0) << output;
    OdDbDatabasePtr changed = readStrict(dir / "changed.dwg");
    ASSERT_FALSE(changed.isNull());
    std::map<std::string, int> expected = before;
    for (auto& [kind, count] : expected) count *= c.copies;
    EXPECT_EQ(rebarCounts(changed.get()), expected);
    if (c.factor > 0.0) {
      expectDrawnBy(OdGeMatrix3d::scaling(c.factor, c.about), metBefore, cutPoints(changed.get()));
      // Each view still cuts its bars where they are.
      for (const auto& [handle, plane] : cutPlanes(changed.get()))
        EXPECT_TRUE(planesBefore.count(handle) && plane.isCoplanarTo(planesBefore.at(handle), OdGeTol(1e-6)))
            << "view " << handle;
    }
    const std::string undone = entitiesOf(readAll(dir / "undone.dxf"));
    EXPECT_EQ(undone.size(), entities.size());
    EXPECT_TRUE(undone == entities) << "an entity differs after the undo";
  }
}

// The wall and the column of the road (examples/generators.scr through the example plug-in), made in the
// beam's drawing before its schedule: the same fixture under its own name.
class GeneratorsRoad : public CutViewRoad {};

// The generators' drawing decodes for an outside reader and reads back strictly with both elements. The
// wall's bars are the ones its sheet asks for in its 4,000 x 3,000 face, on both faces: vertical bars at 150
// from 75 to 3,925 (26) and horizontal bars at 200 from 100 to 2,900 (15). The column's bars are the ones
// its parameter file asks for (examples/generators-column.dat): stirrups over the three zones, 500 / 100 +
// 2,000 / 200 + 500 / 100 = 5 + 10 + 5 in one row, four corner bars and one intermediate bar on each X face.
TEST_F(GeneratorsRoad, TheWallAndTheColumnReadStrictlyWithTheirBars) {
  if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3-ezdxf";
  std::map<std::string, int> decodedKinds;
  expectDecoded("generators", decodedKinds);
  EXPECT_GT(decodedKinds["YLRCBARROWREFERENCE"], 0);

  OdDbDatabasePtr db = readStrict(road / "generators.dwg");
  ASSERT_FALSE(db.isNull());
  std::map<std::string, OdDbObjectId> elements;
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject();
  for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
    if (YlRcFormworkPtr f = YlRcFormwork::cast(it->objectId().openObject()); !f.isNull() && f->getName())
      elements[win::utf16ToUtf8(f->getName())] = it->objectId();
  // The beam's drawing, which the wall and the column joined.
  ASSERT_EQ(elements.size(), 3u);
  ASSERT_TRUE(elements.count("B1") && elements.count("W1") && elements.count("C1"));
  // The element's bar references: how many are rows, and the bars they hold.
  const auto barsOf = [&](const char* name, int& rows) {
    OdArray<OdDbObjectId> references;
    YlRcFormwork::cast(elements[name].safeOpenObject())->getBarReferences(references);
    int bars = 0;
    rows = 0;
    for (const OdDbObjectId& id : references) {
      YlRcBarReferencePtr reference = YlRcBarReference::cast(id.openObject());
      if (reference.isNull()) {
        ADD_FAILURE() << name << ": a bar reference is missing";
        continue;
      }
      if (!YlRcBarRowReference::cast(reference).isNull()) ++rows;
      bars += reference->getNrBar(false);
    }
    return bars;
  };
  int rows = 0;
  EXPECT_EQ(barsOf("W1", rows), 2 * (26 + 15));
  EXPECT_EQ(barsOf("C1", rows), 20 + 4 + 2);
  EXPECT_EQ(rows, 1) << "the column's stirrups";

  // The wall's view of its face, 250 deep as the wall is thick, holds both faces' rows from their making:
  // the mirrored face was laid as copies of the first, which its cut at a later change took in only then.
  {
    OdArray<OdDbObjectId> views, references;
    YlRcFormworkPtr wall = YlRcFormwork::cast(elements["W1"].safeOpenObject());
    wall->getCutViews(views);
    wall->getBarReferences(references);
    ASSERT_EQ(views.size(), 1u);
    ASSERT_EQ(references.size(), 4u);
    std::set<OdDbStub*> cutBars;
    OdArray<OdDbObjectId> cuts;
    YlRcCutView::cast(views[0].safeOpenObject())->getBarCutsId(cuts);
    for (const OdDbObjectId& id : cuts)
      if (YlRcBarCutPtr cut = YlRcBarCut::cast(id.openObject()); !cut.isNull()) cutBars.insert(cut->getRefId().stub());
    EXPECT_EQ(cuts.size(), references.size());
    for (const OdDbObjectId& id : references)
      EXPECT_TRUE(cutBars.count(id.stub())) << "row " << win::utf16ToUtf8(id.getHandle().ascii().c_str());
  }

  // Every mark of the drawing has one scheme: the wall's and the column's were placed after the beam's
  // (the wall's from its cut view, the column's from its element alone), and no scheme of the beam's was
  // made again. Each scheme names its mark's bars and pieces in its description.
  const std::string texts = schemeTexts(dir, dir / "generators.dxf");
  for (const char* description : {"B16/6350 - 3 ks", "B12/5960 - 2 ks", "B8/1608 - 33 ks", "B16/6411 - 1 ks",
                                  "B12/2940 - 52 ks", "B10/3940 - 30 ks", "B8/1500 - 20 ks", "B16/2900 - 4 ks",
                                  "B12/2900 - 2 ks"})
    EXPECT_EQ(occurrences(texts, description), 1u) << description << " in\n" << texts;
}
