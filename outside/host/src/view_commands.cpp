// Named views and the view point: -VIEW (its _SAVE option), UCS (World, Previous, Origin, 3point), VPOINT and the redraw
// counter. A plug-in that sends one of them through sds_command while its own command runs gets it done
// at once, so it can read what it changed right after the call.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "GsBase.h"
#include "RxObjectImpl.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvPicture.h"
#include "OvView.h"
#include "sds.h"
#include "win/text.h"

using namespace ovhost;

namespace {

int& redrawCount() {
  static int count = 0;
  return count;
}

// A view (VIEWCTR, VIEWSIZE, VIEWDIR, TARGET, VIEWTWIST, perspective and lens) into a view record.
void fillFromView(OdDbAbstractViewTableRecord* view, const HostView& from) {
  sds_resbuf rb{};
  double aspect = 1.0;
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM && rb.resval.rpoint[1] > 0.0)
    aspect = rb.resval.rpoint[0] / rb.resval.rpoint[1];
  view->setHeight(from.size);
  view->setWidth(from.size * aspect);
  view->setCenterPoint(OdGePoint2d(from.center.x, from.center.y));
  view->setViewDirection(from.direction);
  view->setTarget(from.target);
  view->setViewTwist(from.twist);
  view->setPerspectiveEnabled(from.state.perspective);
  if (std::isfinite(from.state.lensLength) && from.state.lensLength > 0.0) view->setLensLength(from.state.lensLength);
}

void fillFromCurrentView(OdDbAbstractViewTableRecord* view) { fillFromView(view, currentHostView()); }

// The current view into the view table under the name, in place of a view of that name.
void saveCurrentView(const std::u16string& name) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  if (name.empty()) throw CommandFailure{u"No view name was given."};
  OdDbDatabase* db = host().current->database.get();
  OdDbSymbolTablePtr table = db->getViewTableId().safeOpenObject(OdDb::kForWrite);
  OdDbViewTableRecordPtr view = table->getAt(OdString(name), OdDb::kForWrite);
  const bool added = view.isNull();
  if (added) view = OdDbViewTableRecord::createObject();
  fillFromCurrentView(view.get());
  if (added) {
    view->setName(OdString(name));
    table->add(view.get());
  }
}

// The options of -VIEW that this host knows, answered from a list (the command's typed answers).
void runView(const std::vector<std::u16string>& answers) {
  if (answers.empty()) throw CommandFailure{u"No view option was given."};
  std::u16string option = win::toUpper(answers[0]);
  if (!option.empty() && option[0] == u'_') option = option.substr(1);
  if (option == u"SAVE" || option == u"S") {
    if (answers.size() < 2) throw CommandFailure{u"No view name was given."};
    saveCurrentView(answers[1]);
    return;
  }
  throw CommandFailure{u"Unknown view option \"" + answers[0] + u"\"."};
}

// A UCS from an origin and axes given in the current UCS; false when the axes span no plane.
bool ucsFromPoints(const OdGePoint3d& origin, const OdGePoint3d& onX, const OdGePoint3d& inXY, OdGeMatrix3d& ucs) {
  OdGeMatrix3d current;
  ovedGetCurrentUCS(current);
  const OdGePoint3d o = current * origin;
  return ucsFromAxes(o, current * onX - o, current * inXY - o, ucs);
}

// Origin (only the origin given: the current axes moved there) or 3point; a point not given is the
// default: the current origin, the point one unit along the current X or Y axis from the new origin.
void setUcsFromPoints(bool originOnly, const std::optional<OdGePoint3d> (&given)[3]) {
  const OdGePoint3d origin = given[0].value_or(OdGePoint3d::kOrigin);
  const OdGePoint3d onX = originOnly ? origin + OdGeVector3d::kXAxis : given[1].value_or(origin + OdGeVector3d::kXAxis);
  const OdGePoint3d inXY = originOnly ? origin + OdGeVector3d::kYAxis : given[2].value_or(origin + OdGeVector3d::kYAxis);
  OdGeMatrix3d ucs;
  if (!ucsFromPoints(origin, onX, inXY, ucs)) throw CommandFailure{u"The points do not define a plane."};
  ovedSetCurrentUCS(ucs);
}

// UCS: World (the world system, the one it replaces kept for ovedRestorePreviousUCS), Previous, Origin and
// 3point with their points as text in the current UCS (an empty one is the default).
void runUcs(const std::vector<std::u16string>& answers) {
  if (answers.empty()) throw CommandFailure{u"No UCS option was given."};
  std::u16string option = win::toUpper(answers[0]);
  if (!option.empty() && option[0] == u'_') option = option.substr(1);
  if (option == u"W" || option == u"WORLD") {
    ovedSetCurrentUCS(OdGeMatrix3d::kIdentity);
    return;
  }
  if (option == u"P" || option == u"PREVIOUS") {
    if (!ovedRestorePreviousUCS()) throw CommandFailure{u"No previous UCS."};
    return;
  }
  const bool originOnly = option == u"O" || option == u"ORIGIN";
  if (originOnly || option == u"3" || option == u"3POINT") {
    std::optional<OdGePoint3d> given[3];
    for (size_t i = 0; i < (originOnly ? 1u : 3u) && i + 1 < answers.size(); ++i) {
      if (answers[i + 1].empty()) continue;
      OdGePoint3d point;
      if (!parsePoint(answers[i + 1], host().current ? host().current->lastPoint : OdGePoint3d(), point))
        throw CommandFailure{u"\"" + answers[i + 1] + u"\" is not a point."};
      given[i] = point;
    }
    setUcsFromPoints(originOnly, given);
    return;
  }
  throw CommandFailure{u"Unknown UCS option \"" + answers[0] + u"\"."};
}

// VPOINT with a point: the view looks from that point toward the target (VIEWDIR takes it).
void runVpoint(const std::vector<std::u16string>& answers) {
  if (answers.empty()) throw CommandFailure{u"No view point was given."};
  double xyz[3] = {0, 0, 0};
  int n = 0;
  std::u16string text = answers[0];
  size_t pos = 0;
  while (n < 3 && pos <= text.size()) {
    const size_t comma = text.find(u',', pos);
    const std::string part = win::utf16ToUtf8(text.substr(pos, comma == std::u16string::npos ? std::u16string::npos : comma - pos));
    char* end = nullptr;
    xyz[n++] = std::strtod(part.c_str(), &end);
    if (end == part.c_str()) throw CommandFailure{u"No view point was given."};
    if (comma == std::u16string::npos) break;
    pos = comma + 1;
  }
  if (n < 2 || (xyz[0] == 0 && xyz[1] == 0 && xyz[2] == 0)) throw CommandFailure{u"No view point was given."};
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  for (int i = 0; i < 3; ++i) rb.resval.rpoint[i] = xyz[i];
  // VIEWDIR is read-only to programs; the command sets it as the host does.
  setHostVar(u"VIEWDIR", &rb);
}

// A point for UCS; Enter gives none, a cancel ends the command.
std::optional<OdGePoint3d> ucsPoint(const char16_t* prompt, const std::optional<OdGePoint3d>& base) {
  sds_point p = {0, 0, 0};
  sds_point from = {base ? base->x : 0, base ? base->y : 0, base ? base->z : 0};
  const int32_t rc = sds_getpoint(base ? from : nullptr, prompt, p);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) return std::nullopt;
  return OdGePoint3d(p[0], p[1], p[2]);
}

void ucsCommand(OdEdCommandContext*) {
  sds_initget(0, u"World Previous Origin 3point _ World Previous Origin 3point");
  char16_t option[64] = {};
  int32_t rc = sds_getkword(u"Enter an option [World/Previous/Origin/3point] <World>: ", option, 64);
  if (rc == RTCAN) throw OdEdCancel();
  const std::u16string chosen = rc == RTNORM ? std::u16string(option) : std::u16string(u"World");
  if (chosen != u"Origin" && chosen != u"3point") {
    runUcs({chosen});
    return;
  }
  std::optional<OdGePoint3d> given[3];
  given[0] = ucsPoint(u"Specify new origin point <0,0,0>: ", std::nullopt);
  if (chosen == u"3point") {
    const std::optional<OdGePoint3d> origin = given[0].value_or(OdGePoint3d::kOrigin);
    given[1] = ucsPoint(u"Specify point on positive portion of X-axis: ", origin);
    given[2] = ucsPoint(u"Specify point on positive-Y portion of the UCS XY plane: ", origin);
  }
  setUcsFromPoints(chosen == u"Origin", given);
}

void vpointCommand(OdEdCommandContext*) {
  sds_point p = {0, 0, 1};
  const int32_t rc = sds_getpoint(nullptr, u"Specify a view point: ", p);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No view point was given."};
  runVpoint({win::utf8ToUtf16(std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]))});
}

void viewCommand(OdEdCommandContext*) {
  std::vector<std::u16string> answers(1);
  sds_initget(0, u"Save _Save");
  char16_t option[64] = {};
  int32_t rc = sds_getkword(u"Enter an option [Save]: ", option, 64);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No view option was given."};
  answers[0] = option;
  char16_t name[256] = {};
  rc = sds_getstring(1, u"Enter view name to save: ", name, 256);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No view name was given."};
  answers.push_back(name);
  runView(answers);
}

}  // namespace

void ovRedrawAll() { ++redrawCount(); }

int32_t sds_redraw(const sds_name entity, int32_t mode) {
  // No entity: the whole drawing, counted with the other redraws of every view.
  if (!entity || (entity[0] == 0 && entity[1] == 0)) {
    ++redrawCount();
    return RTNORM;
  }
  const OdDbObjectId id = idFromName(entity);
  OdDbEntityPtr e = OdDbEntity::cast(id.openObject(OdDb::kForRead));
  if (e.isNull()) return RTERROR;
  ovhost::recordEntityRedraw(entity, mode);
  if (mode == 3) e->highlight();
  if (mode == 4) e->unhighlight();
  return RTNORM;
}

namespace ovhost {

namespace {
// The drawing's "*Active" viewport record; null when it has none.
OdDbViewportTableRecordPtr activeViewport(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db) return OdDbViewportTableRecordPtr();
  OdDbSymbolTablePtr table = db->getViewportTableId().openObject(OdDb::kForRead);
  if (table.isNull()) return OdDbViewportTableRecordPtr();
  return OdDbViewportTableRecord::cast(table->getAt(OdString(u"*Active"), mode));
}
OdDbViewportTableRecordPtr activeViewport(OdDb::OpenMode mode) {
  return activeViewport(oddbHostAppServices()->workingDatabase(), mode);
}
}  // namespace

HostView currentHostView() {
  HostView v;
  v.held = true;
  sds_resbuf rb{};
  auto point = [&](const char16_t* name, OdGePoint3d& p) {
    if (sds_getvar(name, &rb) == RTNORM) p.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  };
  point(u"VIEWCTR", v.center);
  OdGePoint3d direction(v.direction.x, v.direction.y, v.direction.z);
  point(u"VIEWDIR", direction);
  v.direction = direction.asVector();
  point(u"TARGET", v.target);
  if (sds_getvar(u"VIEWSIZE", &rb) == RTNORM) v.size = rb.resval.rreal;
  if (sds_getvar(u"VIEWTWIST", &rb) == RTNORM) v.twist = rb.resval.rreal;
  v.state = currentViewState();
  return v;
}

void applyHostView(const HostView& view) {
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  auto point = [&](const char16_t* name, const OdGePoint3d& p) {
    rb.resval.rpoint[0] = p.x;
    rb.resval.rpoint[1] = p.y;
    rb.resval.rpoint[2] = p.z;
    setHostVar(name, &rb);
  };
  point(u"VIEWCTR", view.center);
  point(u"VIEWDIR", OdGePoint3d::kOrigin + view.direction);
  point(u"TARGET", view.target);
  rb.restype = RTREAL;
  rb.resval.rreal = view.twist;
  setHostVar(u"VIEWTWIST", &rb);
  rb.resval.rreal = view.size;
  setHostVar(u"VIEWSIZE", &rb);
  restoreViewState(view.state);
}

void syncActiveViewport(OvApDocument::Impl* doc) {
  if (!doc) return;
  const bool current = doc == host().current;
  if (!current && !doc->view.held) return;  // never current: its record holds its view
  OdDbViewportTableRecordPtr active = activeViewport(doc->database.get(), OdDb::kForRead);
  if (active.isNull()) return;
  // Opened for write with its undo recording off: the write is no step of its own.
  const bool wasDisabled = active->undoRecordingDisabled();
  active->disableUndoRecording(true);
  try {
    active->upgradeOpen();
    fillFromView(active.get(), current ? currentHostView() : doc->view);
  } catch (...) {
    active->disableUndoRecording(wasDisabled);
    throw;
  }
  active->disableUndoRecording(wasDisabled);
}

// The one view is what the user sees: the working drawing's "*Active" viewport record follows it, a
// working drawing of no document too.
void syncActiveViewport() {
  OdDbDatabase* working = oddbHostAppServices()->workingDatabase();
  if (host().current && host().current->database.get() == working) return syncActiveViewport(host().current);
  OdDbViewportTableRecordPtr active = activeViewport(OdDb::kForWrite);
  if (!active.isNull()) fillFromCurrentView(active.get());
}

namespace {
// A stored view made the one view. What no view can be (a height not above 0, a direction of no length,
// a value that is not a number) keeps the value the view had.
struct StoredView {
  OdGePoint2d centre;
  OdGeVector3d direction;
  OdGePoint3d target;
  double twist = 0.0, height = 0.0, lens = 0.0;
  bool perspective = false;
};
void loadView(const StoredView& view) {
  auto finite = [](std::initializer_list<double> values) {
    for (double v : values)
      if (!std::isfinite(v)) return false;
    return true;
  };
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  if (finite({view.centre.x, view.centre.y})) {
    rb.resval.rpoint[0] = view.centre.x;
    rb.resval.rpoint[1] = view.centre.y;
    rb.resval.rpoint[2] = 0.0;
    setHostVar(u"VIEWCTR", &rb);
  }
  const OdGeVector3d& direction = view.direction;
  if (finite({direction.x, direction.y, direction.z}) && !direction.isZeroLength()) {
    rb.resval.rpoint[0] = direction.x;
    rb.resval.rpoint[1] = direction.y;
    rb.resval.rpoint[2] = direction.z;
    setHostVar(u"VIEWDIR", &rb);
  }
  const OdGePoint3d& target = view.target;
  if (finite({target.x, target.y, target.z})) {
    rb.resval.rpoint[0] = target.x;
    rb.resval.rpoint[1] = target.y;
    rb.resval.rpoint[2] = target.z;
    setHostVar(u"TARGET", &rb);
  }
  rb.restype = RTREAL;
  if (finite({view.twist})) {
    rb.resval.rreal = view.twist;
    setHostVar(u"VIEWTWIST", &rb);
  }
  if (finite({view.height}) && view.height > 0.0) {
    rb.resval.rreal = view.height;
    setHostVar(u"VIEWSIZE", &rb);
  }
  ViewState state = currentViewState();
  state.perspective = view.perspective;
  if (finite({view.lens}) && view.lens > 0.0) state.lensLength = view.lens;
  restoreViewState(state);
}

// The one view into a floating viewport: its view centre, height, target, direction, twist and lens.
void fillViewport(OdDbViewport* viewport, const HostView& from) {
  viewport->setViewCenter(OdGePoint2d(from.center.x, from.center.y));
  if (std::isfinite(from.size) && from.size > 0.0) viewport->setViewHeight(from.size);
  viewport->setViewTarget(from.target);
  if (!from.direction.isZeroLength()) viewport->setViewDirection(from.direction);
  viewport->setTwistAngle(from.twist);
  if (std::isfinite(from.state.lensLength) && from.state.lensLength > 0.0)
    viewport->setLensLength(from.state.lensLength);
}

OdDbLayoutPtr currentLayout(OdDbDatabase* db, OdDb::OpenMode mode) {
  if (!db || db->getTILEMODE()) return OdDbLayoutPtr();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(db->getActiveLayoutBTRId().openObject());
  if (block.isNull()) return OdDbLayoutPtr();
  return OdDbLayout::cast(block->getLayoutId().openObject(mode));
}
}  // namespace

namespace {
// A drawing saved without a view (another program's DXF may have no "*Active" record, or one of no
// height) opens in plan on its extents, as ZOOM Extents shows them, so that a Display plot shows the
// drawing. False when it has nothing with extents.
bool loadExtentsView() {
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return false;
  const PictureScene scene = collectPicture(db, db->getActiveLayoutBTRId(), 0xFFFFFF);
  if (!scene.hasExtents) return false;
  double aspect = 1024.0 / 768.0;
  sds_resbuf rb{};
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM && rb.resval.rpoint[0] > 0 && rb.resval.rpoint[1] > 0)
    aspect = rb.resval.rpoint[0] / rb.resval.rpoint[1];
  // Less 3 % a side, as PNGOUT and ZOOM fit the extents; a drawing of one point still gets a height.
  const double w = scene.maxX - scene.minX, h = scene.maxY - scene.minY;
  StoredView view;
  view.centre.set((scene.minX + scene.maxX) / 2, (scene.minY + scene.maxY) / 2);
  view.direction = OdGeVector3d::kZAxis;
  view.height = std::max({h, w / aspect, 1e-6}) / 0.94;
  loadView(view);
  return true;
}
}  // namespace

// A drawing opens in the view it was saved in: the working drawing's "*Active" record becomes the one
// view.
void loadActiveViewport() {
  OdDbViewportTableRecordPtr active = activeViewport(OdDb::kForRead);
  const bool saved = !active.isNull() && std::isfinite(active->height()) && active->height() > 0.0;
  // The record takes the extents' view as well: the drawing frame makes its view from it.
  if (!saved && loadExtentsView()) return syncActiveViewport();
  if (active.isNull()) return;
  StoredView view;
  view.centre = active->centerPoint();
  view.direction = active->viewDirection();
  view.target = active->target();
  view.twist = active->viewTwist();
  view.height = active->height();
  view.lens = active->lensLength();
  view.perspective = active->perspectiveEnabled();
  loadView(view);
}

OdDbViewportPtr activeFloatingViewport(OdDbDatabase* db, OdDb::OpenMode mode) {
  OdDbLayoutPtr layout = currentLayout(db, OdDb::kForRead);
  if (layout.isNull()) return OdDbViewportPtr();
  const OdDbObjectId active = layout->activeViewportId();
  if (active.isNull() || active == layout->overallVportId()) return OdDbViewportPtr();
  return OdDbViewport::cast(active.openObject(mode));
}

bool activateFloatingViewport(OdDbDatabase* db, bool model) {
  OdDbLayoutPtr layout = currentLayout(db, OdDb::kForWrite);
  if (layout.isNull()) return false;
  const OdDbObjectId overall = layout->overallVportId();
  if (!model) {
    layout->setActiveViewportId(overall);
    return true;
  }
  OdDbViewportPtr chosen = OdDbViewport::cast(layout->activeViewportId().openObject());
  if (chosen.isNull() || chosen->objectId() == overall) {
    chosen.release();
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block.isNull()) return false;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done() && chosen.isNull(); it->step()) {
      OdDbViewportPtr viewport = OdDbViewport::cast(it->entity());
      if (!viewport.isNull() && viewport->objectId() != overall && viewport->isOn()) chosen = viewport;
    }
  }
  if (chosen.isNull()) return false;
  layout->setActiveViewportId(chosen->objectId());
  if (db == oddbHostAppServices()->workingDatabase()) {
    StoredView view;
    view.centre = chosen->viewCenter();
    view.direction = chosen->viewDirection();
    view.target = chosen->viewTarget();
    view.twist = chosen->twistAngle();
    view.height = chosen->viewHeight();
    view.lens = chosen->lensLength();
    loadView(view);
    chosen.release();
    layout.release();
    ovGetActiveView();  // the viewport's graphics view from now on
  }
  return true;
}

}  // namespace ovhost

// The host's one view as a graphics view: camera one unit from the target along VIEWDIR, the up vector of
// the view's eye frame (twist included), the field of VIEWSIZE and SCREENSIZE, and as its viewport object
// the floating viewport active in the current layout, else the drawing's "*Active" viewport record (either
// brought up to the view). A floating viewport's gsView answers this view.
namespace {
int32_t g_displayState = 0;
}

int32_t ovGetActiveViewDisplayState() {
  return oddbHostAppServices()->workingDatabase() ? g_displayState : 0;
}

void ovSetActiveViewDisplayState(int32_t state) { g_displayState = state; }

OdGsView* ovGetActiveView() {
  static OdGsViewPtr kept;
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!db) return nullptr;
  const HostView v = currentHostView();
  OdGsClientViewInfo info;
  OdDbViewportPtr floating = activeFloatingViewport(db, OdDb::kForWrite);
  if (!floating.isNull()) {
    fillViewport(floating.get(), v);
    info.viewportObjectId = floating->objectId();
  } else {
    OdDbViewportTableRecordPtr record = activeViewport(db, OdDb::kForWrite);
    if (record.isNull()) return nullptr;
    fillFromView(record.get(), v);
    info.viewportObjectId = record->objectId();
  }
  OdGeVector3d direction = v.direction;
  if (direction.isZeroLength()) direction = OdGeVector3d::kZAxis;
  direction.normalize();
  OdGeVector3d up = OdGeMatrix3d::planeToWorld(direction).getCsYAxis();
  up.rotateBy(-v.twist, direction);
  sds_resbuf rb{};
  double aspect = 1.0;
  if (sds_getvar(u"SCREENSIZE", &rb) == RTNORM && rb.resval.rpoint[1] > 0.0)
    aspect = rb.resval.rpoint[0] / rb.resval.rpoint[1];
  if (kept.isNull()) kept = OdRxObjectImpl<OdGsBaseView>::createObject();
  OdGsBaseView* view = static_cast<OdGsBaseView*>(kept.get());
  view->init(nullptr, &info);
  view->setView(v.target + direction, v.target, up, v.size * aspect, v.size);
  if (!floating.isNull()) OdDbAbstractViewportData::cast(floating)->setGsView(floating.get(), view);
  return view;
}


int ovhost::redrawAllCount() { return redrawCount(); }

namespace ovhost {

void registerViewCommands(const char16_t* group) {
  odedRegCmds()->addCommand(group, u"-VIEW", u"-VIEW", OdEdCommand::kModal, viewCommand);
  odedRegCmds()->addCommand(group, u"UCS", u"UCS", OdEdCommand::kModal, ucsCommand);
  odedRegCmds()->addCommand(group, u"VPOINT", u"VPOINT", OdEdCommand::kModal, vpointCommand);
}

bool runBuiltinNow(const std::vector<std::u16string>& lines, int32_t& rc) {
  // An SDS application's call runs like a command: what it sends acts before it goes on.
  if (lines.empty() || (host().commandNames.empty() && !sdsCallRunning())) return false;
  if (runUndoNow(lines, rc)) return true;
  size_t start = lines[0].find_first_not_of(u"._'");
  if (start == std::u16string::npos) return false;
  const std::u16string name = win::toUpper(lines[0].substr(start));
  if (name == u"REDRAW" && lines.size() == 1 && sdsCallRunning()) {
    rc = sds_redraw(nullptr, 1);
    return true;
  }
  void (*run)(const std::vector<std::u16string>&) =
      name == u"-VIEW" || name == u"VIEW" ? runView : name == u"UCS" ? runUcs : name == u"VPOINT" ? runVpoint : nullptr;
  if (!run) return false;
  try {
    run(std::vector<std::u16string>(lines.begin() + 1, lines.end()));
    rc = RTNORM;
  } catch (const CommandFailure& f) {
    ovPrintf(u"%s\n", f.message.c_str());
    rc = RTERROR;
  } catch (const OdError& e) {
    ovPrintf(u"%s\n", e.description().c_str());
    rc = RTERROR;
  }
  return true;
}

}  // namespace ovhost
