// A test plug-in for the host program: one command per jig driver over a formwork cut with two bar
// references, and a point-by-point path loop with the path options; each prints what it left behind.
#include <cmath>
#include <string>

#include "BarGeometry.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "OvHost.h"
#include "RxModule.h"
#include "YlRcBarDefinition.h"
#include "YlRcFormworkCut.h"
#include "YlRcKeywordArray.h"
#include "factory_texts.h"
#include "formwork_element.h"
#include "sds.h"
#include "win/text.h"

namespace {

// Commands are registered that each run one piece of jig code on live input and print a line with
// the result and what it left behind. They share g_scene, so JPSETUP has to run before JPLOCK and
// before the commands that use its cut, references or marker. JPROW and JPPATH need no scene: the
// first drags a single arc, the second keeps its whole path in a PathLoop. For the drivers, report
// adds the state of the two scene references to the line.
const char16_t kGroup[] = u"JIG_PROBE";
const double kPi = 3.14159265358979323846;

OdDbDatabase* db() { return oddbHostAppServices()->workingDatabase(); }

// Holds ids, not open objects, so nothing stays open between commands. The layer id is null until
// JPLOCK has run.
struct Scene {
  OdDbObjectId cut, definition, first, second, marker, layer;
};
Scene g_scene;

// The object stays open as long as the returned pointer lives, so keep it short-lived, above all
// when opening for write.
YlRcBarReferencePtr open(OdDbObjectId id, OdDb::OpenMode mode = OdDb::kForRead) {
  return YlRcBarReference::cast(id.safeOpenObject(mode));
}

// Reads the cut and the definition from g_scene, so both must be set first. The cut stores the new
// reference and hands back its id.
OdDbObjectId addReference(const OdGePoint3d& at) {
  YlRcBarReferencePtr r(new YlRcBarReference(at, OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis,
                                             g_scene.cut, g_scene.definition, OdArray<double>(), 1.0),
                        kOdRxObjAttach);
  OdDbObjectId id;
  YlRcFormworkCut::cast(g_scene.cut.safeOpenObject(OdDb::kForWrite))->appendBarReference(r.get(), id);
  return id;
}

// A formwork element; its first cut holds two references of one definition, at (1,0) and (2,0).
void setUp(OdEdCommandContext*) {
  FormworkElement element(db());
  // Only the id of the first cut is kept; the element object itself ends with this function.
  g_scene.cut = element.cuts[0];
  YlRcBarDefinitionPtr definition(new YlRcBarDefinition(), kOdRxObjAttach);
  g_scene.definition = db()->addOdDbObject(definition.get());
  g_scene.first = addReference(OdGePoint3d(1, 0, 0));
  g_scene.second = addReference(OdGePoint3d(2, 0, 0));
  g_scene.marker = AppendArrowMarker(OdGePoint3d(), OdGeVector3d::kZAxis, 0.0, 1, 0, OdDbObjectId());
}

// The cut goes onto a locked layer, and the layer manager is loaded.
void lockCut(OdEdCommandContext*) {
  // The table is open for write until it is released below, before the cut is moved onto the new
  // layer.
  OdDbLayerTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"LockedCut");
  layer->setIsLocked(true);
  // Once this id is set, JPA also prints whether the layer is locked.
  g_scene.layer = table->add(layer.get());
  table.release();
  YlRcFormworkCut::cast(g_scene.cut.safeOpenObject(OdDb::kForWrite))->setLayer(g_scene.layer);
  // The handle is not kept and the module is not freed here, so it stays loaded after the command.
  LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoLayerManager.orx").c_str());
}

// Z is dropped and the rest rounded to one decimal, so a change in height doesn't show in the
// output.
std::u16string pt(const OdGePoint3d& p) { return win::format(u"%.1f,%.1f", p.x, p.y); }

// Position, visibility and drag mark of the two references.
std::u16string state() {
  std::u16string s;
  for (OdDbObjectId id : {g_scene.first, g_scene.second}) {
    // Tested before opening, because safeOpenObject throws for an erased object.
    if (id.isErased()) {
      s += u" erased";
      continue;
    }
    YlRcBarReferencePtr r = open(id);
    // Gives for example " 1.0,0.0/v0": at (1,0), visible, drag mark 0. An invisible reference
    // shows i.
    s += u" " + pt(r->getInsPoint(0)) + (r->visibility() == OdDb::kVisible ? u"/v" : u"/i") +
         win::format(u"%d", int(r->dragMark));
  }
  return s;
}

OdArray<OdDbObjectId> both() {
  OdArray<OdDbObjectId> g;
  g.append(g_scene.first);
  g.append(g_scene.second);
  return g;
}

// A driver called in the argument list has finished before this body starts, so state() shows the
// drawing after the drag.
void report(const char16_t* what, int result, const std::u16string& extra = u"") {
  ovPrintf(u"%s %d%s%s\n", what, result, extra.c_str(), state().c_str());
}

void jigA(OdEdCommandContext*) {
  TZBarJigA jig(OdArray<OdGeVector3d>(), OdGeVector3d(1, 0, 0));
  OdArray<OdDbObjectId> group;
  // The group starts with one member. A placed reference joins it and prints group=2, and a
  // cancelled drag prints group=1.
  group.append(g_scene.second);
  // No usual answer, so -7.0,-7.0 in the output shows that the driver did not write the point.
  OdGePoint3d point(-7, -7, 0);
  const int r = DragBarIntoPlace(jig, g_scene.cut, g_scene.definition, OdDbObjectId(), OdGeVector3d::kXAxis,
                                 OdGeVector3d::kYAxis, OdGeVector3d::kZAxis, OdArray<double>(), 1.0, false, group, point);
  std::u16string extra = win::format(u" group=%d point=", int(group.size())) + pt(point);
  if (!g_scene.layer.isNull())
    extra += OdDbLayerTableRecordPtr(g_scene.layer.safeOpenObject())->isLocked() ? u" locked" : u" unlocked";
  report(u"JIGA", r, extra);
}

void jigB(OdEdCommandContext*) {
  // Measured from where the first reference stands now, so a repeated JPB goes on from the last
  // move.
  TZBarJigB jig(OdGeVector3d(1, 0, 0), open(g_scene.first)->getInsPoint(0));
  report(u"JIGB", DragBarReferenceMove(jig, both()));
}

void jigD(OdEdCommandContext*) {
  TZBarJigD jig;
  jig.m_p1.set(0, 0, 0);
  // The two places to step between; the nearer one to the cursor wins, so a point at 8,0 means
  // (10,0).
  jig.m_p2.set(10, 0, 0);
  report(u"JIGD", DragBarReferenceStep(jig, g_scene.first, OdGePoint3d(), OdGeVector3d::kZAxis));
}

void jigE(OdEdCommandContext*) {
  TZBarJigE jig;
  OdGePoint3d point(-7, -7, 0);
  const int r = DragCrossMarkerInPlane(jig, OdGeVector3d::kZAxis, OdGeVector3d::kZAxis, point);
  report(u"JIGE", r, u" point=" + pt(point));
}

void jigH(OdEdCommandContext*) {
  TZBarJigH jig(OdGePoint3d(), OdGeVector3d::kZAxis);
  // The default for Enter, in radians. It is not printed, as the turn shows in the positions of
  // the references.
  double angle = kPi / 2;
  report(u"JIGH", DragBarReferenceRotation(jig, both(), angle, 1.0));
}

void jigC(OdEdCommandContext*) {
  int32_t mode = 0;
  // Any answer but a number ends the command without a report line.
  if (sds_getint(u"Mode: ", &mode) != RTNORM) return;
  // Both are static, so a later JPC in the same session is handed the ids and the count left by
  // the one before.
  static OdArray<OdDbObjectId> created;
  static int copies = 0;
  bool flipped = false;
  TZBarJigC jig(OdGeVector3d::kYAxis, OdGeVector3d::kYAxis, OdGeVector3d(), OdGePoint3d(), OdGeVector3d::kYAxis,
                OdGeVector3d(), OdGeVector3d(), false, mode);
  jig.setMarkerId(g_scene.marker);
  const int r = DragBarReferenceCopies(jig, both(), OdGeVector3d::kZAxis, OdGeVector3d::kZAxis,
                                       OdGeMatrix3d::kIdentity, 1.0, OdDbObjectId(), created, copies, flipped);
  report(u"JIGC", r, win::format(u" created=%d flipped=%d", int(created.size()), flipped ? 1 : 0));
}

void jigI(OdEdCommandContext*) {
  TZBarJigI jig(OdGeVector3d(), OdGePlane(OdGePoint3d(), OdGeVector3d::kZAxis));
  // Starts empty on every run, unlike the list of JPC.
  OdArray<OdDbObjectId> created;
  OdGePoint3d point(-7, -7, 0);
  const int r = DragBarReferenceGroupCopy(jig, both(), OdArray<OdGeVector3d>(), OdGeMatrix3d::kIdentity, 1.0,
                                          created, point);
  report(u"JIGI", r, win::format(u" created=%d point=", int(created.size())) + pt(point));
}

void jigK(OdEdCommandContext*) {
  TZBarJigK jig(OdGePoint3d(), OdGeVector3d(1, 0, 0), OdGeVector3d::kXAxis, OdGeVector3d::kZAxis);
  jig.setMarkerId(g_scene.marker);
  // The angle and placement printed below show these starting values if the driver leaves them
  // alone.
  double angle = 0.5;
  OdGeVector3d placement(-7, -7, 0);
  const int r = DragNewBarReference(jig, g_scene.first, OdGeVector3d::kZAxis, OdGeMatrix3d::kIdentity, 1, angle,
                                    placement, 1.0);
  report(u"JIGK", r, win::format(u" angle=%.4f placement=%.1f,%.1f", angle, placement.x, placement.y));
}

void rowJig(OdEdCommandContext*) {
  int32_t flag = 0;
  if (sds_getint(u"Flag: ", &flag) != RTNORM) return;
  TZBarRowJig jig(flag != 0);
  // The point before the start lies one unit to its left, so the arc sets off along +X.
  OdGePoint3d start(0, 0, 0), before(-1, 0, 0), end(-7, -7, 0);
  const int r = jig.dragArc(&start, &end, nullptr, nullptr, nullptr, nullptr, nullptr, 2, nullptr, &before);
  ovPrintf(u"ROW %d end=%s\n", r, pt(end).c_str());
}

// ---- the path loop: straight mode with the keywords of text 5264, arc mode with the row jig's

struct PathLoop {
  // points, bulges and modes grow and shrink together. bulges[i] and modes[i] describe the segment
  // that leaves points[i], so the last bulge is 0 and the last mode, 1 for straight and 0 for arc,
  // is the one now in force.
  OdGePoint3dArray points;
  OdArray<double> bulges;
  OdArray<int> modes;
  int lines = 0, arcs = 0;
  // The direction at the end of the path, in radians.
  double angle = 0;
  // The polyline that shows the path while it is entered. It is null until the first redraw, and
  // path() erases it at the end.
  OdDbObjectId temp;
  OdGePoint3d buffer;

  void undo() {
    // The first point can't be undone.
    if (points.size() < 2) return;
    // The removed segment left the last point but one, so its kind is in that point's mode. After
    // a line, the Arc keyword and an arc, modes is 1,0,0: entry 1 is 0, so arcs goes down, and the
    // remaining 1,0 keeps the loop in arc mode.
    if (modes.size() >= 2) (modes[modes.size() - 2] == 1 ? lines : arcs)--;
    if (!modes.isEmpty()) modes.removeLast();
    points.removeLast();
    bulges.removeLast();
    // This vertex no longer starts a segment. Adding a line does not write the bulge of the vertex
    // it leaves, so an old arc value would bend the next line.
    bulges[bulges.size() - 1] = 0.0;
    RedrawInputPolyline(OdDbObjectId(), points, bulges, temp, true, false);
  }
  // One tangent arc dragged by its end; the status of the row jig.
  int tangentArc() {
    TZBarRowJig jig(false);
    OdGePoint3d start = points[points.size() - 1], end, centre, second;
    // The arc's starting direction comes from the point before. With a single point there is none,
    // so one is made a unit back along the angle: (0,0) and angle 0 give (-1,0).
    OdGePoint3d before = points.size() > 1 ? points[points.size() - 2] : start - OdGeVector3d(std::cos(angle), std::sin(angle), 0);
    const int r = jig.dragArc(&start, &end, &second, &centre, nullptr, nullptr, nullptr, 2, nullptr, &before);
    // Keywords and cancelling go back to the caller as they are. An arc that ends where it starts
    // returns RTNORM with nothing added, so the loop simply asks again.
    if (r != RTNORM || end.isEqualTo(points[points.size() - 1])) return r;
    OdGePoint3d c;
    PolylineInputEndAngle(points, bulges, c, angle, false);
    // A single point has no segment to take a direction from, so the angle comes from the made-up
    // point instead.
    if (points.size() == 1) angle = std::atan2(start.y - before.y, start.x - before.x);
    double bulge = 0;
    // Has to come before the append, because the last point is still the arc's start here.
    BulgeFromArcPoints(points[points.size() - 1], end, centre, angle, bulge, false);
    points.append(end);
    // The bulge goes to the vertex the arc leaves, and the new end vertex then gets 0.
    bulges[bulges.size() - 1] = bulge;
    bulges.append(0.0);
    modes.append(0);
    ++arcs;
    RedrawInputPolyline(OdDbObjectId(), points, bulges, temp, true, false);
    return r;
  }
};

void path(OdEdCommandContext*) {
  PathLoop p;
  sds_point first{};
  if (sds_getpoint(nullptr, u"First point: ", first) != RTNORM) return;
  p.points.append(OdGePoint3d(first[0], first[1], 0));
  p.bulges.append(0.0);
  // The path starts in straight mode.
  p.modes.append(1);
  OdString straightKeys, arcKeys;
  GetTextById(straightKeys, 5264);
  int result = RTNORM;
  // result keeps the last status. Enter, Esc or a failing helper ends the loop, and that status is
  // what gets printed.
  for (;;) {
    const OdDbObjectId none;
    if (p.modes[p.modes.size() - 1] == 1) {
      // The keywords hold for the next input call only, so they are set again on every pass.
      sds_initget(0, straightKeys.c_str());
      sds_point next{};
      const OdGePoint3d& last = p.points[p.points.size() - 1];
      // Copies the coordinates, because last refers into the array and may no longer be valid once
      // a point is appended.
      const sds_point base{last.x, last.y, 0};
      result = sds_getpoint(base, u"Next point: ", next);
      if (result == RTNORM) {
        p.points.append(OdGePoint3d(next[0], next[1], 0));
        p.bulges.append(0.0);
        p.modes.append(1);
        ++p.lines;
        RedrawInputPolyline(none, p.points, p.bulges, p.temp, true, false);
        continue;
      }
      if (result != RTKWORD) break;
      char16_t word[64] = {};
      // Fetches the keyword just typed, so no other prompt may come between.
      sds_getinput(word, 64);
      const std::u16string w(word);
      // Overwrites the mode of the last point instead of adding one, so the next segment counts as
      // an arc and the three arrays stay equally long.
      if (w == u"Arc") p.modes[p.modes.size() - 1] = 0;
      else if (w == u"Close") {
        result = PolylineInputClose(none, p.lines, p.arcs, p.points, p.bulges, p.angle, p.temp, p.modes);
        // In straight mode only -5005 from closing ends the path; after any other status the
        // prompt comes back.
        if (result == -5005) break;
      } else if (w == u"Length") {
        result = PolylineInputLength(none, p.points, p.bulges, p.temp, p.lines, p.modes);
        if (result != RTNORM) break;
      } else if (w == u"Undo") p.undo();
      continue;
    }
    result = p.tangentArc();
    // The row jig reports its keywords as negative codes, and most of them lead to another input
    // helper. A continue here goes on with the path loop, while a break leaves only the switch, so
    // the check after it decides on the helper's status.
    switch (result) {
      case RTNORM: continue;
      case -5005: result = PolylineInputArcCenter(none, p.buffer, 0, p.points, p.bulges, p.angle, p.temp, p.arcs, p.modes); break;
      case -5006: result = PolylineInputClose(none, p.lines, p.arcs, p.points, p.bulges, p.angle, p.temp, p.modes); break;
      // Back to straight mode, again by changing the last point's mode without adding a point.
      case -5007: p.modes[p.modes.size() - 1] = 1; continue;
      case -5008: result = PolylineInputArcRadius(none, false, p.points, p.bulges, p.angle, p.temp, p.arcs, p.modes); break;
      case -5009: result = PolylineInputArcSecondPoint(none, p.buffer, false, p.points, p.bulges, p.angle, p.temp, p.arcs, p.modes); break;
      case -5010: p.undo(); continue;
      default: break;
    }
    if (result != RTNORM) break;
  }
  std::u16string line = win::format(u"PATH %d lines=%d arcs=%d", result, p.lines, p.arcs);
  for (unsigned i = 0; i < p.points.size(); ++i)
    line += u" " + pt(p.points[i]) + win::format(u"/%.3f", p.bulges[i]);
  int vertices = 0;
  // Still null when the input ended before anything was drawn. The vertices are counted before the
  // erase, which keeps the preview from staying in the drawing.
  if (!p.temp.isNull()) {
    OdDbPolylinePtr temp = OdDbPolyline::cast(p.temp.safeOpenObject(OdDb::kForWrite));
    vertices = int(temp->numVerts());
    temp->erase(true);
  }
  ovPrintf(u"%s vertices=%d\n", line.c_str(), vertices);
}

class JigProbeModule : public OdRxModule {
public:
  void initApp() override {
    // Comes before the commands are registered, as the path loop reads its keywords from text
    // 5264.
    LoadTextDatabase();
    const struct {
      const char16_t* name;
      OdEdCommandFunction function;
    } commands[] = {{u"JPSETUP", setUp}, {u"JPLOCK", lockCut}, {u"JPA", jigA},     {u"JPB", jigB},
                    {u"JPD", jigD},      {u"JPE", jigE},       {u"JPH", jigH},     {u"JPC", jigC},
                    {u"JPI", jigI},      {u"JPK", jigK},       {u"JPROW", rowJig}, {u"JPPATH", path}};
    for (const auto& c : commands) odedRegCmds()->addCommand(kGroup, c.name, c.name, OdEdCommand::kModal, c.function);
  }
  // Removes the whole group, so no command is left pointing into a module that is being unloaded.
  void uninitApp() override { odedRegCmds()->removeGroup(kGroup); }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(JigProbeModule)
