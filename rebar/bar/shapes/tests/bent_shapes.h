// A bent catalogue bar through the hub: the record, the picks, and what the work area must hold after.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "BarDialogParams.h"
#include "DbBlockTableRecord.h"
#include "Ge/GeVector3dArray.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "RxDynamicLinker.h"
#include "ShapeHub.h"
#include "YlRcCutView.h"
#include "definition_env.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace bent {

struct Xy {
  double x, y;
};
// A segment's cover: direction and distance; {0, 0, 0} is no cover.
struct Cover {
  double x, y, dist;
};

constexpr Cover kNone{0, 0, 0};

// The dialog's record of a shape type and row: diameter d, shape dimensions D, side lengths L.
struct Bar {
  int32_t type;
  int32_t row;
  std::vector<double> D = {};
  std::vector<double> L = {};
  double d = 10.0;
  int32_t outer = 0;

  BarDialogParams record() const {
    BarDialogParams r;
    r.shapeType = type;
    r.shapeRow = row;
    r.diameter = d;
    r.outerDimensions = outer;
    for (size_t i = 0; i < D.size(); ++i) r.shapeDims[i] = D[i];
    for (size_t i = 0; i < L.size(); ++i) r.sideLengths[i] = L[i];
    return r;
  }
};

inline void Pick(std::initializer_list<Xy> points) {
  int i = 0;
  for (const Xy& p : points) TheGlobalStruct().refPoints[i++] = OdGePoint3d(p.x, p.y, 0.0);
}

// What the work area and the record's covers hold after a successful run.
struct Result {
  std::vector<Xy> vertices = {};
  std::vector<Cover> covers = {};
  std::vector<int32_t> arcs = {};
  double startCover = 0.0;
  double endCover = 0.0;
};

// The result mirrored in the x axis.
inline Result Mirrored(Result r) {
  for (Xy& v : r.vertices) v.y = -v.y;
  for (Cover& c : r.covers) c.y = -c.y;
  return r;
}

// The generator's own bar, taken in its slot before the hub trims short end segments (a segment of 10
// drawing units is short in a drawing of millimetres stored in metres).
struct Generated {
  std::vector<OdGePoint3d> vertices;
  std::vector<OdGeVector3d> coverDirs;
  std::vector<double> coverDists;
  std::vector<int32_t> arcs;
};

class GeneratorOutput {
public:
  explicit GeneratorOutput(int32_t type) : m_type(type), m_generator(GetShapeGenerator(type)) {
    s_generator = m_generator;
    SetShapeGenerator(type, Capture);
  }
  ~GeneratorOutput() { SetShapeGenerator(m_type, m_generator); }
  GeneratorOutput(const GeneratorOutput&) = delete;
  GeneratorOutput& operator=(const GeneratorOutput&) = delete;
  const Generated& get() const { return s_generated; }

private:
  static bool Capture(BarDialogParams& work) {
    const bool ok = s_generator(work);
    const GlobalStruct& g = TheGlobalStruct();
    s_generated = Generated();
    for (unsigned i = 0; i < g.vertices.length(); ++i) s_generated.vertices.push_back(g.vertices[i]);
    for (unsigned i = 0; i < g.coverDirs.length(); ++i) s_generated.coverDirs.push_back(g.coverDirs[i]);
    for (unsigned i = 0; i < g.coverDists.length(); ++i) s_generated.coverDists.push_back(g.coverDists[i]);
    for (unsigned i = 0; i < g.arcIndices.length(); ++i) s_generated.arcs.push_back(g.arcIndices[i]);
    return ok;
  }
  static inline ShapeGenerator s_generator = nullptr;
  static inline Generated s_generated;
  int32_t m_type;
  ShapeGenerator m_generator;
};

inline void ExpectResult(const BarDialogParams& r, const Generated& g, const Result& e, const std::string& what,
                         double tol = 1e-3) {
  ASSERT_EQ(g.vertices.size(), e.vertices.size()) << what;
  for (size_t i = 0; i < e.vertices.size(); ++i) {
    EXPECT_NEAR(g.vertices[i].x, e.vertices[i].x, tol) << what << " V" << i;
    EXPECT_NEAR(g.vertices[i].y, e.vertices[i].y, tol) << what << " V" << i;
    EXPECT_EQ(g.vertices[i].z, 0.0) << what << " V" << i;
  }
  if (!e.covers.empty()) {
    ASSERT_EQ(g.coverDirs.size(), e.covers.size()) << what;
    ASSERT_EQ(g.coverDists.size(), e.covers.size()) << what;
    for (size_t i = 0; i < e.covers.size(); ++i) {
      EXPECT_NEAR(g.coverDirs[i].x, e.covers[i].x, 1e-4) << what << " cover " << i;
      EXPECT_NEAR(g.coverDirs[i].y, e.covers[i].y, 1e-4) << what << " cover " << i;
      EXPECT_NEAR(g.coverDists[i], e.covers[i].dist, tol) << what << " cover " << i;
    }
  }
  EXPECT_EQ(g.arcs, e.arcs) << what;
  EXPECT_NEAR(r.startCover, e.startCover, 1e-9) << what;
  EXPECT_NEAR(r.endCover, e.endCover, 1e-9) << what;
}

// Runs the hub on the bar (in the cut view when one is given) and checks the generator's bar.
inline void ExpectBar(const Bar& bar, const Result& e, double tol = 1e-3, OdDbObjectId cutView = OdDbObjectId()) {
  GeneratorOutput output(bar.type);
  BarDialogParams r = bar.record();
  r.cutViewId = cutView;
  const std::string what = "type " + std::to_string(bar.type) + " row " + std::to_string(bar.row);
  ASSERT_TRUE(SolveTypeShape(&r)) << what;
  ExpectResult(r, output.get(), e, what, tol);
}

inline OdGePoint3d Vertex(int i) { return TheGlobalStruct().vertices[i]; }

// The boxes shown since the last clear.
class Boxes {
public:
  Boxes() { win::msgBoxClear(); }
  ~Boxes() { win::msgBoxClear(); }
  // Exactly one box, the catalogue's text for lines that do not meet.
  void expectNoMeet(const std::string& what) {
    const std::vector<win::MsgBoxRecord> log = win::msgBoxLog();
    win::msgBoxClear();
    ShowMessageById(5303, 48);
    const std::u16string text = win::msgBoxLog().at(0).text;
    win::msgBoxClear();
    ASSERT_EQ(log.size(), 1u) << what;
    EXPECT_EQ(log[0].text, text) << what;
    EXPECT_EQ(log[0].type, 48u) << what;
  }
  size_t count() const { return win::msgBoxLog().size(); }
};

// A drawing with a cut view of the scale, for bars drawn at a scale other than 1.
class ScaledView {
public:
  explicit ScaledView(double scale) {
    const OdString path(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoCutView.orx"));
    odrxDynamicLinker()->loadModule(path, false);
    YlRcCutViewPtr view = YlRcCutView::createObject();
    view->setScaleFactor(scale);
    OdDbBlockTableRecordPtr space = m_drawing.get()->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    id = space->appendOdDbEntity(view.get());
  }
  ~ScaledView() { TheGlobalStruct().scaleFactor = 1.0; }
  OdDbObjectId id;

private:
  ScratchDrawing m_drawing;
};

}  // namespace bent
