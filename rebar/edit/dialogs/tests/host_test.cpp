// The segment editor in Orva.exe over the real edit plug-in and the real library: a bent bar of the edit
// engine probe's scene edited at the plug-in's prompts, the editor driven by the script's window blocks;
// Cancel leaves the drawing as it was, OK keeps the new length; both drawings read back strictly.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "drawing_read.h"
#include "host_run.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

std::string field(const std::string& output, const std::string& name) {
  std::smatch m;
  return std::regex_search(output, m, std::regex(name + "=([0-9A-F]+)")) ? m[1].str() : std::string();
}

// The bar's vertices in the world (drawing units) and its mark.
std::vector<OdGePoint3d> barPoints(OdDbDatabase* db, const std::string& handle, std::u16string& mark) {
  std::vector<OdGePoint3d> points;
  OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(OdString(win::utf8ToUtf16(handle).c_str())));
  YlRcBarReferencePtr bar = YlRcBarReference::cast(id.openObject());
  if (bar.isNull()) return points;
  YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(bar->getBarDefinitionId().openObject());
  if (definition.isNull()) return points;
  mark = definition->getNrItem();
  YlRcBarVertexArray vertices;
  definition->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGeMatrix3d matrix;
  bar->getMatrix(0, matrix);
  for (int32_t i = 0; i < vertices.length(); ++i)
    points.push_back(OdGePoint3d(vertices[i]->point.x * 1000, vertices[i]->point.y * 1000, 0).transformBy(matrix));
  return points;
}

TEST(SegmentEditorHost, LengthAngleThenCancelOrOk) {
  odrxDynamicLinker()->loadModule(OdString(u"PvReoEdit.orx"), false);
  const fs::path dir = fs::temp_directory_path() / ("orva-segment-editor-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string modules = "/ld PvReoConcrete.orx /ld PvReoEdit.orx /ld '" + std::string(ENGINE_PROBE) +
                              "' /ld '" + std::string(SEGMENT_PROBE) + "' ";
  const std::string made =
      runHost(dir, "EDITSEGSCENE\nQSAVE\n" + (dir / "scene.dwg").string() + "\nQUIT\n", modules);
  const std::string d = field(made, "d");
  ASSERT_FALSE(d.empty()) << made;
  // Segment 0 of the bar at (5000, 10000), its start staying; 1.5 m; the angle mode by its radio, 15 degrees.
  const std::string edit = "EDITSEGRUN\n#" + d + "\n5500,10000\n5000,10000\n1500\n" +
                           "!window 138\nclick 1072\n!end\n15\n";
  const std::string script = "OPEN\n" + (dir / "scene.dwg").string() + "\n" + edit +
                             "!window 138\nclick 2\n!end\nSAVEAS\n" + (dir / "cancelled.dwg").string() + "\n" +
                             "EDITSEGRUN\n#" + d + "\n5500,10000\n5000,10000\n1500\n" +
                             "!window 138\nclick 1\n!end\nSAVEAS\n" + (dir / "kept.dwg").string() + "\nQUIT\n";
  const std::string output = runHost(dir, script, modules);
  // The plug-in answers that it ran, whatever the user chose; the drawings tell.
  EXPECT_EQ(LinesStarting(output, {"SEGMENTEDITOR "}),
            (std::vector<std::string>{"SEGMENTEDITOR result=1", "SEGMENTEDITOR result=1"}))
      << output;

  OdDbDatabasePtr cancelled = readStrict(dir / "cancelled.dwg");
  ASSERT_FALSE(cancelled.isNull()) << output;
  std::u16string mark;
  std::vector<OdGePoint3d> points = barPoints(cancelled.get(), d, mark);
  ASSERT_EQ(points.size(), 3u) << output;
  EXPECT_EQ(mark, u"6");
  EXPECT_TRUE((points[1] - points[0]).isEqualTo(OdGeVector3d(1000, 0, 0), OdGeTol(1e-6)));
  EXPECT_TRUE((points[2] - points[1]).isEqualTo(OdGeVector3d(0, 500, 0), OdGeTol(1e-6)));

  OdDbDatabasePtr kept = readStrict(dir / "kept.dwg");
  ASSERT_FALSE(kept.isNull()) << output;
  points = barPoints(kept.get(), d, mark);
  ASSERT_EQ(points.size(), 3u) << output;
  EXPECT_NE(mark, u"6");  // the edited bar on a mark of its own
  EXPECT_TRUE((points[1] - points[0]).isEqualTo(OdGeVector3d(1500, 0, 0), OdGeTol(1e-6)))
      << points[1].x - points[0].x << "," << points[1].y - points[0].y;
  fs::remove_all(dir);
}

}  // namespace
