// The bar cuts of the scene drawn in every way a cut view draws them: each drawing type against each
// kind of marks, with and without true width, on the three bars in a section and in a plan; what the
// kit's recorder holds and what an explode makes, against the kept table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "DbPolyline.h"
#include "RxDynamicLinker.h"
#include "YlRcBarVertex.h"
#include "cut_scene.h"
#include "definition_env.h"
#include "win/text.h"

namespace {

class CutSceneTest : public ::testing::Test {
protected:
  void SetUp() override { odrxDynamicLinker()->loadModule(OdString(u"PvReoCutView.orx"), false); }
  ScratchDrawing drawing;
};

// The entities an explode makes, each with its kind, vertex count and width.
std::string exploded(const YlRcBarCut* cut) {
  OdRxObjectPtrArray pieces;
  if (cut->explode(pieces) != eOk) return "refused";
  std::ostringstream out;
  for (const OdRxObjectPtr& piece : pieces) {
    if (OdDbPolyline* pl = OdDbPolyline::cast(piece).get()) {
      double width = 0.0;
      out << " pl" << pl->numVerts();
      if (pl->getConstantWidth(width) && width > 0.0) out << "w" << width;
    } else {
      out << " " << win::utf16ToUtf8(piece->isA()->name().c_str());
    }
  }
  return pieces.isEmpty() ? " nothing" : out.str();
}

TEST_F(CutSceneTest, EveryWayOfDrawing) {
  CutScene scene(drawing.get());
  std::ostringstream table;
  for (const SceneCut& c : everySceneCut(scene)) {
    OdGiRecorder recorder;
    recorder.draw(c.cut.get());
    table << c.name << ": " << countRecords(recorder) << " |" << exploded(c.cut.get()) << "\n";
  }
  const std::string golden = std::string(ORVA_SOURCE_DIR) + "/rebar/cut/tests/bar_cut_drawing.golden";
  if (std::getenv("ORVA_WRITE_GOLDEN")) std::ofstream(golden) << table.str();
  std::ifstream in(golden);
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(table.str(), kept);
}

}  // namespace
