// Bar cuts as a cut view shows them: three bars (a straight bar, a closed stirrup with hooks and fillets,
// a bar bent across the cut) placed in a formwork cut, each cut in a section (the cut plane across the
// bar's plane) or in a plan (the bar lying in the slab, the plan of the bent bar tilted across the cut
// plane), computed and laid out in the drawing like a cut view does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "GiRecorder.h"
#include "cut_probe.h"

enum class SceneBar { kStraight, kStirrup, kBent };
enum class SceneView { kSection, kPlan };

const char* sceneName(SceneBar bar);
const char* sceneName(SceneView view);

struct DrawChoice {
  Mobrel::TzDrawCutType type;
  Mobrel::TzDrawCutDiameter diameter;
  bool trueWidth;
  Mobrel::TzDrawCutChoice choice = Mobrel::TzDrawCutChoice{};   // 0 half circles
  Mobrel::TzDrawCutChoice choice2 = Mobrel::TzDrawCutChoice{};  // 0 a dashed scheme line
};

// The drawing's formwork cut and a cut view of each kind, made once per drawing.
class CutScene {
public:
  // Its entities in the space (the model space when none).
  explicit CutScene(OdDbDatabase* db, const OdDbObjectId& space = OdDbObjectId());
  // The cut of a new bar of the kind, in the scene's space, drawn with the choices at the place in the
  // drawing; computed and laid out (the view's scale 1).
  CutProbePtr cut(SceneBar bar, SceneView view, const DrawChoice& choice, const OdGePoint3d& at);
  // The same of a bar of the definition (added to the drawing) placed by the matrix.
  CutProbePtr cutOf(YlRcBarDefinitionPtr definition, const OdGeMatrix3d& placement, SceneView view,
                    const DrawChoice& choice, const OdGePoint3d& at);
  OdDbObjectId formworkCut() const { return m_formworkCut; }
  OdDbObjectId view(SceneView view) const { return view == SceneView::kSection ? m_section : m_plan; }

private:
  OdDbObjectId append(OdDbEntity* entity);
  OdDbDatabase* m_db;
  OdDbObjectId m_space;
  OdDbObjectId m_formworkCut, m_section, m_plan;
};

// Every way of drawing (each drawing type against each kind of marks, without and with true width) on each
// bar in each view, the cuts laid out in rows of 24 from the origin, 1500 apart; each with its name.
struct SceneCut {
  CutProbePtr cut;
  std::string name;
};
std::vector<SceneCut> everySceneCut(CutScene& scene);

// What a drawable drew into a recorder as one line per primitive: kind, points (rounded to 1e-3), the
// fill, and for plines bulges and widths; what the tests compare.
std::string describeRecords(const OdGiRecorder& recorder);
// One line of counts: circles (filled), arcs, polylines, plines, polygons.
std::string countRecords(const OdGiRecorder& recorder);
// Runs the step inside a host command of that name (CMDNAMES names it meanwhile); false when it failed.
bool runAsCommand(const char16_t* command, std::function<void()> step);
