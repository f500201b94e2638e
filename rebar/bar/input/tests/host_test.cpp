// End to end in Orva.exe: a probe plug-in calls Points, GetCovering and GetShapePoints on a record while
// the script answers prompts, keywords, jig samples and Escape; then the catalogue bar of the picked
// points becomes a definition that the saved and reopened drawing holds.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbPolyline.h"
#include "PvReoBaseExports.h"
#include "YlRcBarReference.h"
#include "UnitsAndInputs.h"
#include "YlRcBarItems.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesStarting(const std::string& output, const std::string& start) {
  std::vector<std::string> lines;
  for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1))
    if (at == 0 || output[at - 1] == '\n') lines.push_back(output.substr(at, output.find('\n', at) - at));
  return lines;
}

// Orva.exe with the formwork, cut view and bar plug-ins and the probe, running the folder's run.scr; the
// exit status, and everything it printed into output.
int runOrva(const fs::path& dir, std::string& output) {
  const fs::path probe = fs::path(ORVA_BIN_DIR).parent_path() / "tests" / "InputProbe.orx";
  const std::string command = "ORVA_REGISTRY='" + (dir / "registry.db").string() + "' timeout 60 '" + ORVA_BIN_DIR +
                              "/Orva.exe' /nologo /ld PvReoFormwork.orx /ld PvReoCutView.orx /ld PvReoBar.orx /ld '" +
                              probe.string() + "' /b '" + (dir / "run.scr").string() + "' > '" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream out(dir / "out.txt");
  output.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
  return status;
}

// Bars of diameter 10 standing 500 along Z at the points, seen end-on in plan, of one definition.
void placeStandingBars(OdDbDatabase* db, std::initializer_list<OdGePoint3d> points) {
  YlRcBarDefinitionPtr standing = makeBar({{0, 0, 0}, {0, 0, 0.5}});
  const OdDbObjectId definition = db->addOdDbObject(standing.get());
  OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
  for (const OdGePoint3d& at : points) {
    OdDbObjectPtr bar(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                           OdDbObjectId(), definition, YlRcCoverArray(), 1.0),
                      kOdRxObjAttach);
    space->appendOdDbEntity(OdDbEntity::cast(bar).get());
  }
}

fs::path scratchFolder(const char* name) {
  const fs::path dir = fs::temp_directory_path() / (name + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(BarInputHost, ExportsLeaveNothingBehindAndTheShapeBecomesADefinition) {
  const fs::path dir = scratchFolder("orva-bar-input-");
  {
    // A drawing whose actual formwork element has an actual cut.
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(-1, -1, -1, 0);
    SetActualFormwork(element.id);
    odDbWriteFile(drawing.get(), OdString((dir / "element.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "element.dwg").string() << "\nIPSNAP\nIPSTATE\n"
      // A line, a tangent arc, a line; one side for all, then a cover per segment (the arc's by default).
      << "IPPOINTS\n0,0\n100,0\nArc\ndrag 120,80\n100,100\n0,100\n\n50,50\n"
      << "IPCOVERS\n50,50\n25\n120,50\n\n50,50\n25\nIPSTATE\n"
      // Escape at a cover question: the arrow goes, the path keeps the covers given before.
      << "IPCOVERS\n50,50\n^C\nIPSTATE\n"
      // Escape inside the arc jig cancels the whole input; the temporary path goes with it.
      << "IPPOINTS\n0,0\n100,0\nArc\ndrag 150,150\n^C\nIPSTATE\n"
      << "IPSHAPE\n2\n0\n0,0\n\n1000,0\n1000,1000\nIPFORMS\n5\n"
      << "SAVEAS\n" << (dir / "bar.dwg").string() << "\n"
      << "OPEN\n" << (dir / "bar.dwg").string() << "\nIPDEF\n5\nIPFORMS\n6\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;

  const std::vector<std::string> states = linesStarting(output, "STATE");
  ASSERT_EQ(states.size(), 4u) << output;
  EXPECT_EQ(states[0], "STATE entities=5 osmode=35 orthomode=0") << output;
  EXPECT_EQ(states[1], states[0]) << output;
  EXPECT_EQ(states[2], states[0]) << output;
  EXPECT_EQ(states[3], states[0]) << output;

  const std::vector<std::string> points = linesStarting(output, "POINTS");
  ASSERT_EQ(points.size(), 2u) << output;
  // Offset 31 inside: the arc's axis is 19 from its centre (100, 50).
  EXPECT_EQ(points[0], "POINTS 1 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1") << output;
  EXPECT_EQ(points[1].substr(0, 8), "POINTS 0") << output;
  // Covers 25 typed, 25 the record's, 25 typed, plus half the diameter 12.
  EXPECT_EQ(linesStarting(output, "COVERS"),
            (std::vector<std::string>{"COVERS 1 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1",
                                      "COVERS 0 0.0,31.0 100.0,31.0 119.0,50.0 100.0,69.0 0.0,69.0 bent=1"}))
      << output;
  EXPECT_EQ(linesStarting(output, "SHAPE"), std::vector<std::string>{"SHAPE 1 0.0,0.0 1000.0,0.0 1000.0,1000.0"})
      << output;
  // The second time, under another mark, the equal definition of the first mark answers.
  EXPECT_EQ(linesStarting(output, "FORMS"), (std::vector<std::string>{"FORMS 1 5", "FORMS 2 5"})) << output;
  EXPECT_EQ(linesStarting(output, "DEFINITION"), std::vector<std::string>{"DEFINITION 5 1"}) << output;
  fs::remove_all(dir);
}

// A ring about three bars picked in the drawing, a spring lying across a picked edge and three spatial bars:
// each becomes its definition, and the saved and reopened drawing holds them.
TEST(BarInputHost, RingAboutPickedBarsSpringAndSpatialBar) {
  const fs::path dir = fs::temp_directory_path() / ("orva-bar-ring-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // Three bars standing along Z, seen end-on in plan, on a circle of radius 100 about the origin, in a
    // drawing with an actual formwork element as the other drawings here.
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(-1, -1, -1, 0);
    SetActualFormwork(element.id);
    placeStandingBars(drawing.get(), {OdGePoint3d(100, 0, 0), OdGePoint3d(0, 100, 0), OdGePoint3d(-100, 0, 0)});
    odDbWriteFile(drawing.get(), OdString((dir / "bars.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "bars.dwg").string() << "\n"
      << "IPSHAPE\n67\n0\n100,0\n0,100\n-100,0\nIPTYPE\n67\n0\n0\nIPFORMS\n21\n"
      << "IPSHAPE\n104\n0\n0,0\n300,0\n0,2000\nIPTYPE\n104\n0\n7\n0\n50\n100\n50\n500\n500\n0\n"
      // The spring's wire is longer than the 12 m stock length of no table: the user goes on.
      << "!msgbox YES\nIPFORMS\n22\n"
      << "IPSHAPE\n105\n0\n0,0\n1000,0\n500,-400\nIPTYPE\n105\n0\n2\n0\n200\nIPFORMS\n23\n"
      << "IPSHAPE\n120\n4\n0,0\n1000,0\n1000,500\nIPTYPE\n120\n4\n3\n400\n300\n200\nIPFORMS\n24\n"
      << "IPSHAPE\n121\n1\n0,0\n1000,0\n0,600\nIPTYPE\n121\n1\n4\n0\n200\n400\n50\nIPFORMS\n25\n"
      << "SAVEAS\n" << (dir / "saved.dwg").string() << "\n"
      << "OPEN\n" << (dir / "saved.dwg").string() << "\nIPKIND\n21\nIPKIND\n22\nIPKIND\n23\nIPKIND\n24\nIPKIND\n25\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(linesStarting(output, "SHAPE"),
            (std::vector<std::string>{"SHAPE 1 100.0,0.0 0.0,100.0 -100.0,0.0", "SHAPE 1 0.0,0.0 300.0,0.0 -100.0,0.0",
                                      "SHAPE 1 0.0,0.0 1000.0,0.0 500.0,-400.0",
                                      "SHAPE 1 0.0,0.0 1000.0,0.0 1000.0,500.0", "SHAPE 1 0.0,0.0 1000.0,0.0 0.0,600.0"}))
      << output;
  EXPECT_EQ(linesStarting(output, "FORMS"), (std::vector<std::string>{"FORMS 1 21", "FORMS 1 22", "FORMS 1 23", "FORMS 1 24", "FORMS 1 25"}))
      << output;
  // The ring touches the bars (diameter 10) on their outside: radius 100 + (10 + 12) / 2. The spring lies
  // across the edge of 300 inside covers of 25 and half the diameter 12. The loop bar carries no code, not
  // the one of the bar before it.
  EXPECT_EQ(linesStarting(output, "KIND"),
            (std::vector<std::string>{"KIND 21 TT13 ring 0.2220", "KIND 22 E1;2 spring 0.2380", "KIND 23 TP1 bar 6",
                                      "KIND 24 TP6 bar 6", "KIND 25  bar 11"}))
      << output;
  fs::remove_all(dir);
}

// A polyline picked as the axis and with covers per segment, a placed bar and two bars to pass, each
// answered by the script through the description plug-in's selection; the curve's definition takes the
// polyline out of the drawing.
TEST(BarInputHost, ShapesFromAPolylineAPlacedBarAndPickedBars) {
  const fs::path dir = scratchFolder("orva-bar-from-drawing-");
  {
    ScratchDrawing drawing;
    FormworkElement element(drawing.get());
    element.remember(-1, -1, -1, 0);
    SetActualFormwork(element.id);
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    polyline->addVertexAt(0, OdGePoint2d(0, 1000));
    polyline->addVertexAt(1, OdGePoint2d(100, 1000));
    polyline->addVertexAt(2, OdGePoint2d(100, 1100));
    OdDbBlockTableRecordPtr(drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite))
        ->appendOdDbEntity(polyline.get());
    placeStandingBars(drawing.get(), {OdGePoint3d(0, 0, 0), OdGePoint3d(100, 0, 0), OdGePoint3d(50, 100, 0)});
    odDbWriteFile(drawing.get(), OdString((dir / "drawing.dwg").u16string().c_str()), OdDb::kDwg);
  }
  std::ofstream(dir / "run.scr")
      << "OPEN\n" << (dir / "drawing.dwg").string() << "\nIPSTATE\n"
      // Covers: Enter everywhere takes the least cover 20 of the diameter 12.
      << "IPCURVE\n2\n50,1000\n\n\n\n\nIPSTATE\n"
      << "IPCURVE\n0\n50,1000\nIPDEFINE\n2\n31\nIPSTATE\n"
      << "IPBAR\n100,0\n"
      // Three bars passed on their outside and closed: a tie about them.
      << "IPBARS\n0,0\n-50,-50\n100,0\n150,-50\n50,100\n50,150\nClose\nIPDEFINE\n3\n32\nIPSTATE\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  // The arrows and temporary polylines are gone after each input; the polyline goes with the curve's
  // definition.
  const std::vector<std::string> states = linesStarting(output, "STATE");
  ASSERT_EQ(states.size(), 4u) << output;
  EXPECT_EQ(states[1], states[0]) << output;
  EXPECT_EQ(states[2], "STATE entities=" + std::to_string(std::stoi(states[0].substr(15)) - 1) +
                           " osmode=0 orthomode=0") << output;
  EXPECT_EQ(states[3], states[2]) << output;
  // Covers of 20 and half the diameter 12 inside the turn, the ends held back by 20.
  EXPECT_EQ(linesStarting(output, "CURVE"),
            (std::vector<std::string>{"CURVE 1 20.0,1026.0 74.0,1026.0 74.0,1080.0 bent=1",
                                      "CURVE 1 0.0,1000.0 100.0,1000.0 100.0,1100.0 bent=1"}))
      << output;
  EXPECT_NE(output.find("Cover of segment 2 <20>"), std::string::npos) << output;
  EXPECT_EQ(linesStarting(output, "BAR "), std::vector<std::string>{"BAR 1 100.0,0.0 100.0,0.0 bent=0"}) << output;
  // Closed: four points, the last on the first; the lowest side 11 (half of 10 and of 12) below the bars.
  const std::vector<std::string> bars = linesStarting(output, "BARS");
  ASSERT_EQ(bars.size(), 1u) << output;
  ASSERT_EQ(bars[0].substr(0, 7), "BARS 1 ") << output;
  std::vector<std::string> points;
  for (size_t at = 7, space; (space = bars[0].find(' ', at)) != std::string::npos; at = space + 1)
    points.push_back(bars[0].substr(at, space - at));
  ASSERT_EQ(points.size(), 4u) << bars[0];
  EXPECT_EQ(points[0], points[3]) << bars[0];
  EXPECT_EQ(points[0].substr(points[0].find(',')), ",-11.0") << bars[0];
  EXPECT_EQ(linesStarting(output, "DEFINED"), (std::vector<std::string>{"DEFINED 1 31", "DEFINED 1 32"})) << output;
  fs::remove_all(dir);
}

// Without an actual formwork the formwork plug-in is asked for one through the base plug-in's module
// cache; the host must still end cleanly.
TEST(BarInputHost, QuitsCleanlyAfterAskingForTheCutAxesOfADrawingWithoutFormwork) {
  const fs::path dir = scratchFolder("orva-bar-axes-");
  std::ofstream(dir / "run.scr") << "IPAXES\nQUIT\n";
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(linesStarting(output, "AXES"), std::vector<std::string>{"AXES 0"}) << output;
  fs::remove_all(dir);
}

// Catalogue shapes picked through GetShapePoints in Orva.exe and made through TypeForms: each definition
// the saved drawing holds, read back strictly, is the generator's bar laid in the definition's own frame.
struct Xy {
  double x, y;
};
struct Cover {
  double x, y, dist;  // {0, 0, 0}: no cover
};
struct Stored {
  int32_t mark;
  std::vector<Xy> vertices;  // drawing units, as the generator lays the bar out
  std::vector<Cover> covers;  // at each vertex
  std::vector<int> arcStarts;
  double start, end;
  std::u16string name;  // empty: not checked
};
struct PickedShape {
  const char* what;
  const char* kind;  // the definition's class
  int32_t type, row;
  double diameter;
  std::vector<double> dims, lengths;
  double pickedBar;
  std::vector<std::string> answers;  // to GetShapePoints' questions
  std::vector<Stored> definitions;   // the first one's mark is the one asked for
  double tol;
};

// The definition's frame: the first vertex at the origin, the first segment along +x and the third point
// (when there is one) on the +y side.
struct Frame {
  OdGePoint3d origin;
  OdGeVector3d x, y;
  explicit Frame(const std::vector<Xy>& v) : origin(v[0].x, v[0].y, 0) {
    x = (OdGePoint3d(v[1].x, v[1].y, 0) - origin).normal();
    y = OdGeVector3d::kZAxis.crossProduct(x);
    if (v.size() > 2) {
      const OdGeVector3d w = OdGePoint3d(v[2].x, v[2].y, 0) - origin;
      y = (w - x * w.dotProduct(x)).normal();
    }
  }
  Xy point(Xy p) const { return along(OdGePoint3d(p.x, p.y, 0) - origin); }
  Xy along(const OdGeVector3d& d) const { return {d.dotProduct(x), d.dotProduct(y)}; }
};

double stored(double drawing) {
  UnitsAndInputs units;
  units.rozmerProUlozeni(nullptr, &drawing);
  return drawing;
}

TEST(BarInputHost, PickedCatalogueShapesBecomeDefinitionsThatADrawingKeeps) {
  const std::vector<std::string> outline = {"0,0", "400,0", "130,600"};
  const std::vector<double> covers25 = {25, 25, 25, 25};
  const Cover none{0, 0, 0};
  const PickedShape shapes[] = {
      {"U bar", "YlRcBarDefinition", 3, 0, 12, {25, 30, 35, 40}, {}, 0, {"0,0", "1000,0", "500,400"},
       {{1, {{31, 360}, {31, 36}, {959, 36}, {959, 360}}, {{-1, 0, 31}, {0, -1, 36}, {1, 0, 41}, none}, {}, 40, 40}},
       1e-9},
      {"arc bar", "YlRcBarDefinition", 16, 0, 10, {100, 30, 0, 50}, {}, 0, {"1000,0", "707.1068,707.1068", "0,1000"},
       {{2, {{99.821, 959.823}, {699.805, 664.453}, {963.705, 49.978}},
         {{0.1034, 0.9946, 35}, {0.7252, 0.6886, 35}, none}, {0}, 100, 50}},
       2e-3},
      {"closed stirrup", "YlRcBarDefinitionBinder", 50, 0, 10, covers25, {}, 0, outline,
       {{3, {{30, 570}, {30, 30}, {370, 30}, {370, 570}, {30, 570}},
         {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, {0, 1, 30}, none}, {}, 0, 0}},
       1e-9},
      // The cap goes under the mark asked for, the U under the first free one. The dialog gives outer
      // dimensions: legs C = 200 outside are 195 on the axis.
      {"two-bar stirrup", "YlRcBarDefinitionBinder", 56, 0, 10, covers25, {0, 0, 200}, 0, outline,
       {{4, {{30, 375}, {30, 570}, {370, 570}, {370, 375}}, {{-1, 0, 30}, {0, 1, 30}, {1, 0, 30}, none}, {}, 0, 0,
         u"TT2;4,5"},
        {5, {{30, 570}, {30, 30}, {370, 30}, {370, 570}}, {{-1, 0, 30}, {0, -1, 30}, {1, 0, 30}, none}, {}, 25, 25,
         u"TT2;4,5"}},
       1e-9},
      // Bars of 20 placed from two faces 390 apart: their centres are 300 apart on the x axis. The tie's
      // side is square to it, on its left.
      {"tie", "YlRcBarDefinitionBinder", 54, 1, 10, {25, 25}, {}, 20, {"345,0", "-45,0"},
       {{6, {{318.400, 16.925}, {-18.400, -16.925}}, {{0.1, -0.995, 0}, none}, {}, 25, 25}}, 2e-3},
  };
  const fs::path dir = scratchFolder("orva-bar-shapes-");
  const fs::path saved = dir / "shapes.dwg";
  {
    std::ofstream script(dir / "run.scr");
    for (const PickedShape& s : shapes) {
      script << "IPRECORD\n" << s.type << "\n" << s.row << "\n" << s.diameter << "\n";
      for (const auto* values : {&s.dims, &s.lengths}) {
        script << values->size() << "\n";
        for (double v : *values) script << v << "\n";
      }
      script << s.pickedBar << "\nIPSHAPE\n" << s.type << "\n" << s.row << "\n";
      for (const std::string& a : s.answers) script << a << "\n";
      script << "IPFORMS\n" << s.definitions[0].mark << "\n";
    }
    script << "SAVEAS\n" << saved.string() << "\nQUIT\n";
  }
  std::string output;
  const int status = runOrva(dir, output);
  ASSERT_TRUE(WIFEXITED(status)) << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  std::vector<std::string> forms;
  for (const PickedShape& s : shapes) forms.push_back("FORMS 1 " + std::to_string(s.definitions[0].mark));
  EXPECT_EQ(linesStarting(output, "FORMS"), forms) << output;

  OdDbFileReadOptions strict;
  strict.strict = true;
  std::vector<OdString> warnings;
  strict.warnings = &warnings;
  OdDbDatabasePtr db = odDbReadFile(OdString(win::utf8ToUtf16(saved.string()).c_str()), strict);
  ASSERT_FALSE(db.isNull()) << output;
  EXPECT_TRUE(warnings.empty());
  for (const PickedShape& s : shapes) {
    for (const Stored& e : s.definitions) {
      SCOPED_TRACE(testing::Message() << s.what << ", mark " << e.mark);
      OdDbObjectId id;
      ASSERT_EQ(GetBarDefinitionIdInDatabase(win::utf8ToUtf16(std::to_string(e.mark)).c_str(), id, db.get()), 0);
      YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(id.openObject());
      ASSERT_FALSE(definition.isNull());
      EXPECT_EQ(win::utf16ToUtf8(definition->isA()->name().c_str()), s.kind);
      if (!e.name.empty()) EXPECT_EQ(std::u16string(definition->getName()), e.name);
      YlRcBarVertexArray vertices;
      definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
      ASSERT_EQ(vertices.length(), static_cast<int>(e.vertices.size()));
      const Frame frame(e.vertices);
      const double tol = stored(s.tol);
      for (int i = 0; i < vertices.length(); ++i) {
        const YlRcBarVertex* v = vertices.getAt(i);
        const Xy p = frame.point(e.vertices[i]);
        const Xy c = frame.along(OdGeVector3d(e.covers[i].x, e.covers[i].y, 0));
        EXPECT_NEAR(v->point.x, stored(p.x), tol) << "vertex " << i;
        EXPECT_NEAR(v->point.y, stored(p.y), tol) << "vertex " << i;
        EXPECT_NEAR(v->point.z, 0.0, tol) << "vertex " << i;
        EXPECT_NEAR(v->coverVector.x, c.x, s.tol) << "vertex " << i;
        EXPECT_NEAR(v->coverVector.y, c.y, s.tol) << "vertex " << i;
        EXPECT_NEAR(v->cover, stored(e.covers[i].dist), tol) << "vertex " << i;
        EXPECT_EQ(v->arcStart, std::find(e.arcStarts.begin(), e.arcStarts.end(), i) != e.arcStarts.end())
            << "vertex " << i;
      }
      double start = 0, end = 0;
      definition->getCover(nullptr, nullptr, &start, &end);
      EXPECT_NEAR(start, stored(e.start), 1e-12);
      EXPECT_NEAR(end, stored(e.end), 1e-12);
    }
  }
  fs::remove_all(dir);
}

}  // namespace
