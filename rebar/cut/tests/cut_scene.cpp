/*
 * Builds small drawing scenes of reinforcement bars cut by a section or plan view, and turns what
 * gets recorded when they are drawn into text. A scene first puts one formwork cut and two views
 * into a block; each cut then adds a bar definition, a reference to it and a probe that ties them
 * together by object id. Because of those ids, the objects have to enter the database in that
 * order. The sweep over all combinations lays its cuts out on a grid, and the two text functions
 * work on a recorder alone, independent of any scene.
 */
#include "cut_scene.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "DbBlockTableRecord.h"
#include "DbPolyline.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "YlRcCutView.h"
#include "CallFunctions.h"
#include "TZDataBarDraw.h"
#include "YlRcFormworkCut.h"
#include "definition_env.h"
#include "EdCommandStack.h"
#include "OvHost.h"

// The registered handler is a lambda without captures, so the step reaches it through the static
// `run`. That allows one step at a time: a nested call would replace and then clear the outer one.
// The command group is removed before `run` is emptied, so the command cannot be invoked with an
// empty function, and clearing it releases whatever the step captured.
bool runAsCommand(const char16_t* command, std::function<void()> step) {
  static std::function<void()> run;
  run = std::move(step);
  odedRegCmds()->addCommand(u"BAR_CUT_TEST", command, command, 0, [](OdEdCommandContext*) { run(); });
  const bool ran = ovhost::runCommand(command);
  odedRegCmds()->removeGroup(u"BAR_CUT_TEST");
  run = nullptr;
  return ran;
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// The definition of the bar, in metres: its vertices with their bend radii, closed or open, hooked or not.
YlRcBarDefinitionPtr barOf(SceneBar bar) {
  struct P {
    double x, y, radius;
  };
  std::vector<P> points;
  // -1 goes to makeBar for the open shapes and 0 for the stirrup, whose last point repeats its
  // first.
  int32_t closed = -1;
  bool hooks = false;
  switch (bar) {
    case SceneBar::kStraight:
      points = {{0, 0, 0}, {1, 0, 0}};
      break;
    case SceneBar::kStirrup:
      points = {{0, 0, 0}, {0.3, 0, 0.02}, {0.3, 0.4, 0.02}, {0, 0.4, 0.02}, {0, 0, 0}};
      closed = 0;
      hooks = true;
      break;
    case SceneBar::kBent:
      points = {{0, 0, 0}, {0.4, 0, 0.05}, {0.6, 0.3, 0}};
      break;
  }
  // The two points given here are only placeholders; the list is cleared and refilled so that each
  // vertex can carry its own bend radius.
  YlRcBarDefinitionPtr definition = makeBar({{0, 0, 0}, {1, 0, 0}}, 0.012, 0.01, closed);
  definition->vertices->clear();
  for (const P& p : points) {
    auto* v = new YlRcBarVertex(OdGePoint3d(p.x, p.y, 0), OdGeVector3d(), 0.0);
    v->axisPoint = v->point;
    v->fillet = p.radius;
    definition->vertices->append(v);
  }
  if (hooks) {
    // The same hook is used twice, with an angle of kPi / 4, or 45 degrees. The call receives a
    // bare pointer without a length, and the temporary vector behind it is gone once the statement
    // ends.
    const YlRcBarAnchor hook(OdGeVector3d::kYAxis, 1, 4.0, kPi / 4.0, 0.08, 10.0);
    definition->setAnchorsSimple(std::vector<YlRcBarAnchor>{hook, hook}.data());
  }
  return definition;
}

// Where the bar lies in the model (millimetres): in the section across the slab x 350..450, in the plan
// inside the slab z -100..0, the bent bar there tilted so that it leaves the slab through the cut plane.
OdGeMatrix3d placementOf(SceneBar bar, SceneView view) {
  // Taking the definition's metres as millimetres, the straight bar spans x 0..1000 and passes
  // right through the slab, the bent bar has its bend at x 400, and the shifted stirrup spans x
  // 400..700, with one leg inside the slab.
  if (view == SceneView::kSection) {
    switch (bar) {
      case SceneBar::kStraight:
        return OdGeMatrix3d::kIdentity;
      case SceneBar::kStirrup:
        return OdGeMatrix3d::translation(OdGeVector3d(400, 0, 0));
      case SceneBar::kBent:
        return OdGeMatrix3d::kIdentity;
    }
  }
  const OdGeMatrix3d down = OdGeMatrix3d::translation(OdGeVector3d(0, 0, -50));
  // The rotation applies first, then the shift down. The far end at y 300 rises by 300 * sin 20° =
  // 102.6, so it ends at z 52.6, above the cut plane at z 0, while the part along the X axis stays
  // at z -50.
  if (bar == SceneBar::kBent) return down * OdGeMatrix3d::rotation(20.0 * kPi / 180.0, OdGeVector3d::kXAxis);
  return down;
}

}  // namespace

const char* sceneName(SceneBar bar) {
  switch (bar) {
    case SceneBar::kStraight:
      return "straight";
    case SceneBar::kStirrup:
      return "stirrup";
    default:
      return "bent";
  }
}

const char* sceneName(SceneView view) { return view == SceneView::kSection ? "section" : "plan"; }

CutScene::CutScene(OdDbDatabase* db, const OdDbObjectId& space)
    : m_db(db), m_space(space.isNull() ? db->getModelSpaceId() : space) {
  // The scene's views draw every bar, oblique ones too: bar drawing mode 1 of the settings.
  if (TZDataBarDraw* settings = CallGetDataBarDraw()) settings->BarDraw = 1;
  // Appended before the views, since each view is constructed with this id.
  m_formworkCut = append(YlRcFormworkCut::createObject().get());
  for (OdDbObjectId* id : {&m_section, &m_plan}) {
    YlRcCutViewPtr view(new YlRcCutView(OdDbObjectId(), m_formworkCut), kOdRxObjAttach);
    view->setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
    *id = append(view.get());
  }
}

// Opens the block for writing only for the duration of the call; the returned id is how the rest
// of the scene refers to the entity.
OdDbObjectId CutScene::append(OdDbEntity* entity) {
  OdDbBlockTableRecordPtr space = m_space.safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(entity);
}

CutProbePtr CutScene::cut(SceneBar bar, SceneView view, const DrawChoice& choice, const OdGePoint3d& at) {
  return cutOf(barOf(bar), placementOf(bar, view), view, choice, at);
}

CutProbePtr CutScene::cutOf(YlRcBarDefinitionPtr definition, const OdGeMatrix3d& placement, SceneView view,
                            const DrawChoice& choice, const OdGePoint3d& at) {
  YlRcBarReferencePtr reference = YlRcBarReference::createObject();
  // The definition needs an object id before the reference can point to it, and the probe below
  // asks for the same id again.
  reference->barDefinitionId = m_db->addOdDbObject(definition.get());
  reference->formworkCutId = m_formworkCut;
  reference->transformBy(placement);
  const OdDbObjectId referenceId = append(reference.get());
  // This flag selects both the planes and the drawing frame, which must agree. In section, model Y
  // runs along view X and model Z along view Y, so the model point (450, 100, 50) belongs at `at`
  // plus (100, 50).
  const bool section = view == SceneView::kSection;
  const OdGePlane cutPlane = section ? OdGePlane(OdGePoint3d(450, 0, 0), OdGeVector3d::kXAxis)
                                     : OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis);
  // Parallel to the cut plane and 100 behind it, with the same normal, so the two planes bound the
  // slab.
  const OdGePlane depthPlane = section ? OdGePlane(OdGePoint3d(350, 0, 0), OdGeVector3d::kXAxis)
                                       : OdGePlane(OdGePoint3d(0, 0, -100), OdGeVector3d::kZAxis);
  CutProbePtr cut(new CutProbe(definition->objectId(), referenceId, m_formworkCut, &placement, cutPlane, depthPlane,
                               cutPlane.normal(), OdDbObjectId()),
                  kOdRxObjAttach);
  cut->setCutViewId(this->view(view));
  cut->setProjectStyle(choice.trueWidth, choice.type, choice.diameter, choice.choice, choice.choice2);
  append(cut.get());
  // The model frame on the cut plane onto the view frame at the place.
  if (section)
    cut->setDraw(1.0, at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGePoint3d(450, 0, 0),
                 OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis);
  else
    cut->setDraw(1.0, at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdGePoint3d::kOrigin,
                 OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis);
  return cut;
}

// Yields 2 views * 3 bars * 3 types * 4 diameters * 2 widths = 144 cuts, with the width changing
// fastest.
std::vector<SceneCut> everySceneCut(CutScene& scene) {
  std::vector<SceneCut> cuts;
  for (SceneView view : {SceneView::kSection, SceneView::kPlan})
    for (SceneBar bar : {SceneBar::kStraight, SceneBar::kStirrup, SceneBar::kBent})
      for (int type = 0; type < 3; ++type)
        for (int diameter = 0; diameter < 4; ++diameter)
          for (bool width : {false, true}) {
            const DrawChoice choice{static_cast<Mobrel::TzDrawCutType>(type),
                                    static_cast<Mobrel::TzDrawCutDiameter>(diameter), width};
            // Read before the push, so it equals the index of the new cut. One view and bar pair
            // gives 3 * 4 * 2 = 24 cuts and fills exactly one row; index 25 lands in the second
            // row at (1500, -1500).
            const int place = static_cast<int>(cuts.size());
            const OdGePoint3d at(1500.0 * (place % 24), -1500.0 * (place / 24), 0);
            std::string name = std::string(sceneName(view)) + " " + sceneName(bar) + " type " + std::to_string(type) +
                               " marks " + std::to_string(diameter) + (width ? " wide" : "");
            cuts.push_back({scene.cut(bar, view, choice, at), name});
          }
  return cuts;
}

namespace {
std::string kindName(OdGiRecord::Kind kind) {
  switch (kind) {
    case OdGiRecord::kCircle:
      return "circle";
    case OdGiRecord::kCircularArc:
      return "arc";
    case OdGiRecord::kPolyline:
      return "polyline";
    case OdGiRecord::kPolygon:
      return "polygon";
    case OdGiRecord::kPline:
      return "pline";
    default:
      return "other";
  }
}

std::string round3(double v) {
  char text[32];
  // Values that would round to zero are replaced by 0.0 so that no "-0.000" appears: -0.0003 gives
  // "0.000", while -0.0007 gives "-0.001".
  std::snprintf(text, sizeof text, "%.3f", std::fabs(v) < 5e-4 ? 0.0 : v);
  return text;
}
}  // namespace

// Writes one line per record in recorded order, so a change in drawing order changes the text.
// Polygons show only their kind and fill, without points.
std::string describeRecords(const OdGiRecorder& recorder) {
  std::ostringstream out;
  for (const OdGiRecord& r : recorder.records()) {
    out << kindName(r.kind);
    if (r.kind == OdGiRecord::kCircle || r.kind == OdGiRecord::kPolygon)
      out << (r.traits.fillType == kOdGiFillAlways ? " filled" : "");
    if (r.kind == OdGiRecord::kCircle) out << " c " << round3(r.center.x) << "," << round3(r.center.y) << " r " << round3(r.radius);
    if (r.kind == OdGiRecord::kCircularArc)
      out << " c " << round3(r.center.x) << "," << round3(r.center.y) << " r " << round3(r.radius) << " sweep "
          << round3(r.sweepAngle);
    if (r.kind == OdGiRecord::kPolyline || r.kind == OdGiRecord::kPline)
      for (const OdGePoint3d& p : r.points) out << " " << round3(p.x) << "," << round3(p.y);
    out << "\n";
  }
  return out.str();
}

// Filled circles and polygons are counted apart from unfilled ones. The map sorts by name, so the
// result does not depend on drawing order: a filled circle followed by two arcs gives "arc 2
// circle(filled) 1".
std::string countRecords(const OdGiRecorder& recorder) {
  std::map<std::string, int> counts;
  for (const OdGiRecord& r : recorder.records()) {
    std::string name = kindName(r.kind);
    if ((r.kind == OdGiRecord::kCircle || r.kind == OdGiRecord::kPolygon) && r.traits.fillType == kOdGiFillAlways)
      name += "(filled)";
    ++counts[name];
  }
  std::string line;
  for (const auto& [name, count] : counts) line += (line.empty() ? "" : " ") + name + " " + std::to_string(count);
  return line.empty() ? "nothing" : line;
}
