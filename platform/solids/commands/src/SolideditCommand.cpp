// SOLIDEDIT: the command's option loop, its Undo, and the picking of faces and edges of one solid.
#include <limits>

#include "DbCmColor.h"
#include "Gs.h"
#include "OrvaInterfaces.h"
#include "OvDb3dSolidPE.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidEdit.h"
#include "SolidEditSteps.h"
#include "sds.h"

using namespace solidcmd;

namespace solidedit {

// Fills the places from left to right. "%d face found, %d removed." with 2 and 2 gives "2 face
// found, 2 removed."; " %d face(s) found." with 3 and 0 gives " 3 face(s) found.", and the second
// number is dropped because no place is left.
std::u16string withCount(const OvString& text, int64_t first, int64_t second) {
  std::u16string out(text.c_str());
  for (int64_t n : {first, second}) {
    const size_t at = out.find(u"%d");
    if (at == std::u16string::npos) break;
    const std::string digits = std::to_string(n);
    // Digits are plain ASCII, so each char widens to one UTF-16 unit. They cannot form a new "%d",
    // so the next search finds the next place.
    out.replace(at, 2, std::u16string(digits.begin(), digits.end()));
  }
  return out;
}

void printOnCommandLine(const std::u16string& text) {
  if (IOrvaIOManager* io = getIOManagerInterface(nullptr)) io->printMessage(text.c_str());
}

void redraw() {
  if (IOrvaViewInternal* view = activeView()) view->update(0, true, 0);
}

int32_t askOption(const OvString& keywords, const OvString& prompt, std::u16string& keyword,
                  IOrvaCmdQueue* failedInput) {
  keyword.clear();
  for (;;) {
    const int32_t rc = askKeyword(keywords, prompt, keyword);
    // Everything but kError goes straight back to the caller, cancel and Enter included.
    if (rc != kError) return rc;
    // Told on each failed turn, before the second prompt. Of the callers, the face loop passes a
    // queue.
    if (failedInput) failedInput->inputFailed();
    // The host's error: asked again without keywords of its own.
    ovSetKeywords(nullptr);
    IOrvaIOManager* io = getIOManagerInterface(nullptr);
    const int32_t again = io ? io->getKeyword(prompt.c_str(), keyword) : kError;
    if (again != kError) {
      // The direct prompt may return the global form of a keyword. Callers compare with the bare
      // word, so "_Copy" has to become "Copy".
      if (!keyword.empty() && keyword[0] == u'_') keyword.erase(0, 1);
      return again;
    }
  }
}

}  // namespace solidedit

using namespace solidedit;

// ---- the selection

int32_t BaseSubEntitySelect::setContext(OdEdCommandContext* context) {
  // A null context fails the cast as well, so it ends in the same exception with no class to name.
  OdDbCommandContextPtr dbContext = OdDbCommandContext::cast(context);
  if (dbContext.isNull())
    throw OdError_NotThatKindOfClass(context ? context->isA() : nullptr, OdDbCommandContext::desc());
  m_context = dbContext;
  return kNorm;
}

// m_selection, m_solid and m_count belong together: the ids are those of m_solid, and m_count is
// the number of ids. With m_solid null, the next select() looks for a solid again.
void BaseSubEntitySelect::clear() {
  m_selection.clear();
  m_solid = OdDbObjectId();
  m_count = 0;
}

OdDb3dSolidPtr BaseSubEntitySelect::openSolid(OdDb::OpenMode mode) const {
  // The solid can be gone by the time a step opens it, for example erased. Callers get a null
  // pointer then, and must test it before use.
  if (m_solid.isNull() || m_solid.isErased()) return OdDb3dSolidPtr();
  return OdDb3dSolid::cast(m_solid.openObject(mode));
}

void BaseSubEntitySelect::highlightSelection(bool on) const {
  OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
  if (solid.isNull()) return;
  for (const OdDbSubentId& id : m_selection) {
    // A sub-entity id alone does not name its solid; the path joins it to m_solid.
    const OdDbFullSubentPath path(m_solid, id);
    if (on) solid->highlight(path);
    else solid->unhighlight(path);
  }
}

void BaseSubEntitySelect::unhighlight() {
  // Works from m_solid, not from m_selection. It therefore still clears the display after the
  // selection has been emptied, but has to run before clear().
  if (OdDb3dSolidPtr solid = openSolid(OdDb::kForRead); !solid.isNull()) {
    // Every sub-entity the solid has, whether this selection still holds it or not.
    OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(solid);
    OdArray<OdDbSubentId> all, edges;
    if (!pe.isNull()) {
      pe->getAllFaces(solid, all);
      pe->getAllEdges(solid, edges);
      all.append(edges);
    }
    for (const OdDbSubentId& id : all) solid->unhighlight(OdDbFullSubentPath(m_solid, id));
    // Takes off a highlight of the solid as a whole, which the paths above do not cover.
    solid->unhighlight();
  }
  redraw();
}

void BaseSubEntitySelect::setSolid(const OdDbObjectId& solid) {
  // The old ids would point into another solid, so they go before the new one is set.
  m_selection.clear();
  m_count = 0;
  m_solid = solid;
}

void BaseSubEntitySelect::selectAllFaces() {
  OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
  OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(solid);
  if (solid.isNull() || pe.isNull()) return;
  OdArray<OdDbSubentId> all;
  // On failure the function leaves before it touches the members, so the earlier selection stays
  // whole.
  if (pe->getAllFaces(solid, all) != eOk) return;
  // Replaces the list instead of adding to it, so faces picked before do not appear twice.
  m_selection = all;
  m_count = static_cast<int32_t>(all.size());
}

void BaseSubEntitySelect::selectAllEdges() {
  OdDb3dSolidPtr solid = openSolid(OdDb::kForRead);
  OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(solid);
  if (solid.isNull() || pe.isNull()) return;
  OdArray<OdDbSubentId> all;
  if (pe->getAllEdges(solid, all) != eOk) return;
  // As with the faces, a replacement: edges already picked are part of the full list.
  m_selection = all;
  m_count = static_cast<int32_t>(all.size());
}

// The pointers lead into the caller's array, not to copies. They hold as long as that array lives
// and is neither resized nor reassigned, so callers build them just before the kit call.
OdArray<OdDbSubentId*> BaseSubEntitySelect::toSubentIdPointers(OdArray<OdDbSubentId>& selection) {
  OdArray<OdDbSubentId*> out;
  for (OdDbSubentId& id : selection) out.append(&id);
  return out;
}

// Switches between adding (mode 0) and removing (mode 1). Each prompt loop changes mode through
// its reference to ask for the other one. From mode 0, "Remove" returns kNorm with mode 1 and the
// loop turns; Enter at the remove prompt returns kNorm with mode still 1, so the loop ends.
int32_t BaseSubEntitySelect::select(int32_t mode, bool edges, bool reset) {
  // Without reset, a solid and faces set up beforehand survive, which shell() relies on.
  if (reset) clear();
  SelectionCursor cursor;
  IOrvaInterfaces* interfaces = getOrvaInterfaces();
  IOrvaSysvarManager* vars = interfaces ? interfaces->getSysvarManagerInterface() : nullptr;
  // Picks go to the solid under the cursor, not to its rotation gizmo.
  int32_t rosmode = 0;
  auto setRosmode = [&](int16_t value) {
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = value;
    vars->setVar(u"ROSMODE", &rb);
    // The manager tells the host nothing: what shows the variable follows the announcement.
    if (IOrvaIOManager* io = getIOManagerInterface(nullptr)) io->variableChanged(u"ROSMODE");
  };
  // Changed only if it could be read and was not 0, so there is a known value to put back.
  if (vars && vars->getInt(u"ROSMODE", rosmode) == kNorm && rosmode != 0) setRosmode(0);
  int32_t rc = kNorm;
  for (;;) {
    const int32_t before = mode;
    rc = mode == 0 ? addSubentities(mode, edges) : removeSubentities(mode, edges);
    if (mode == before || rc != kNorm) break;
  }
  // The loop above leaves by break alone, so cancel and error statuses also pass through here and
  // the user's setting returns.
  if (vars && rosmode > 0) setRosmode(static_cast<int16_t>(rosmode));
  return rc;
}

bool BaseSubEntitySelect::candidates(OvEdSelectionSetPtr& set, int32_t& status) const {
  set = OvEdSelectionSet::createObject(database());
  status = selectObjects(OvString(u""), u"X", u"3DSOLID,REGION,BODY", set);
  // A false result means the caller should return the status as it stands. The filter lets regions
  // and bodies in; the pick loops narrow the set to solids by class.
  return status == kNorm || status == kNone;
}

namespace {

// The current pick transform: eye to world of the kit view.
OdGeMatrix3d pickTransform(OdGsView* view) {
  // Without a view the point is taken as it is, through the identity.
  return view ? view->viewingMatrix().inverse() : OdGeMatrix3d::kIdentity;
}

// transformBy() changes the point it is called on, so a copy is transformed and the caller's UCS
// point stays.
OdGePoint3d pickPointInWorld(const OdGePoint3d& ucs) { return OdGePoint3d(ucs).transformBy(OvUcsToWcsTransform()); }

// The paths of the kind at the point; none when the kit finds none.
std::vector<OdDbFullSubentPath> pathsAt(const OdDbEntity* entity, bool edges, const OdGePoint3d& point,
                                        const OdGeMatrix3d& xform) {
  std::vector<OdDbFullSubentPath> out;
  int n = 0;
  OdDbFullSubentPath* paths = nullptr;
  const OdResult r = entity->getSubentPathsAtGsMarker(edges ? OdDb::kEdgeSubentType : OdDb::kFaceSubentType, 0,
                                                      point, xform, n, paths);
  if (r == eOk)
    for (int i = 0; i < n; ++i) out.push_back(paths[i]);
  // The kit allocates the array and the caller owns it. The paths are copied out first, and the
  // array is released after a failed call too; a null pointer does no harm here.
  delete[] paths;
  return out;
}

// Asked before each append, which keeps an id from entering the selection twice and m_count from
// drifting.
bool isSelected(const OdArray<OdDbSubentId>& selection, const OdDbSubentId& id) {
  for (const OdDbSubentId& s : selection)
    if (s == id) return true;
  return false;
}

OdGsView* kitView(IOrvaViewInternal* view) { return view ? view->gsView() : nullptr; }

}  // namespace

bool BaseSubEntitySelect::pickFrontSolid(const OvEdSelectionSet* set, OdGsView* view, const OdGePoint3d& point,
                                         OdDbObjectId& found) {
  const std::vector<OdDbObjectId> ids = idsOf(set);
  // On each false return found is left alone, and the caller keeps its whole candidate set.
  if (ids.empty() || !view) return false;
  int32_t pickbox = 0;
  if (ovedGetVar(u"PICKBOX", pickbox) != kNorm) return false;
  OdGePoint2d density;
  view->getNumPixelsInUnitSquare(point, density);
  // The pick box is in pixels, the aperture in drawing units. With a box of 3 and densities of 12
  // and 10 pixels per unit, the aperture is 3 / 10 = 0.3. The smaller density gives the wider
  // reach; a density of 0 gives an aperture of 0 instead of a division by zero.
  const double smaller = std::min(density.x, density.y);
  const double aperture = smaller > 0 ? pickbox / smaller : 0.0;
  const OdGeMatrix3d xform = pickTransform(view);
  // The eye's Z axis in world coordinates. It points towards the viewer, so -d is the line of
  // sight.
  const OdGeVector3d d = OdGeVector3d(OdGeVector3d::kZAxis).transformBy(xform).normal();
  const OdGePoint3d c = view->position();
  double best = std::numeric_limits<double>::max();
  bool any = false;
  for (const OdDbObjectId& id : ids) {
    OdDb3dSolidPtr solid = OdDb3dSolid::cast(id.openObject());
    if (solid.isNull()) continue;
    OvDb3dSolidPEPtr pe = OvDb3dSolidPE::cast(solid);
    if (pe.isNull()) continue;
    // Depth is measured on faces even when edges are being picked.
    for (const OdDbFullSubentPath& path : pathsAt(solid, false, point, xform)) {
      OdGePoint3d hit;
      if (pe->getIntersectionPoint(solid, point, d, aperture, path.subentId(), hit) != eOk) continue;
      // Distance from the camera along the line of sight. With the camera at z = 10 looking down,
      // d is (0, 0, 1): a hit at z = 4 has depth 6, one at z = 7 has depth 3 and wins.
      const double depth = (hit - c).dotProduct(-d);
      // The small margin keeps rounding from deciding: at equal depth the solid met first stays.
      if (depth < best - 1e-10) {
        best = depth;
        found = id;
        any = true;
      }
    }
  }
  return any;
}

int32_t BaseSubEntitySelect::addSubentities(int32_t& mode, bool edges) {
  IOrvaViewInternal* viewInterface = activeView();
  if (!viewInterface) return kError;
  OdGsView* view = kitView(viewInterface);
  OdGeMatrix3d xform = pickTransform(view);
  OvEdSelectionSetPtr set;
  // Candidates are needed only until a solid is chosen. After that, picks are tested against
  // m_solid alone.
  if (m_solid.isNull()) {
    int32_t status = kNorm;
    if (!candidates(set, status)) return status;
    // With nothing to pick from there is no prompt. The selection stays empty, which callers test
    // for themselves.
    if ((set.isNull() || set->numEntities() == 0) && m_count == 0) return status;
  }
  for (;;) {
    // ALL is offered once something is selected, because selectAllFaces() and selectAllEdges()
    // need the solid that the first pick sets. Worked out again on each turn.
    const bool all = m_count > 0;
    const OvString prompt = edges ? (all ? solidText(4625, u"\nSelect edges or [Undo/Remove/ALL]: ")
                                         : solidText(4624, u"\nSelect edges or [Undo/Remove]: "))
                                  : (all ? solidText(4597, u"\nSelect faces or [Undo/Remove/ALL]: ")
                                         : solidText(4596, u"\nSelect faces or [Undo/Remove]: "));
    ovSetKeywords(all ? solidText(4599, u"Undo Remove ALL ~_Undo ~_Remove ~_ALL").c_str()
                      : solidText(4598, u"Undo Remove ~_Undo ~_Remove").c_str());
    OdGePoint3d point;
    const int32_t rc = ovedGetPoint(nullptr, prompt.c_str(), point);
    std::u16string word;
    if (rc == kKeyword) word = keywordAnswer();
    // The keywords hold for this prompt alone; left in place, they would still be set at the next
    // one.
    ovSetKeywords(nullptr);
    // Taken again after the answer, since the view may have been zoomed or turned while the prompt
    // was open.
    xform = pickTransform(view);
    // Enter finishes a selection, but with nothing selected it counts as a cancel.
    if (rc == kNone) return m_count > 0 ? kNorm : kCancel;
    if (rc == kCancel || rc == kError) return rc;
    if (rc == kKeyword) {
      if (word == u"REMOVE") {
        // kNorm together with the changed mode is what makes select() go on with the remove
        // prompt.
        mode = 1;
        return kNorm;
      }
      if (word == u"ALL" && all) {
        if (edges) selectAllEdges();
        else selectAllFaces();
        highlightSelection(true);
        redraw();
      }
      continue;
    }
    if (rc != kNorm) return rc;
    const OdGePoint3d p = pickPointInWorld(point);
    if (OdDb3dSolidPtr solid = openSolid(OdDb::kForRead); !solid.isNull()) {
      const std::vector<OdDbFullSubentPath> paths = pathsAt(solid, edges, p, xform);
      if (!paths.empty()) {
        // Several faces can lie under one point; each pick adds just the first path the kit
        // returns.
        const OdDbSubentId& first = paths.front().subentId();
        // Picking a selected item again neither adds nor removes it.
        if (!isSelected(m_selection, first)) {
          m_selection.append(first);
          solid->highlight(OdDbFullSubentPath(m_solid, first));
          ++m_count;
        }
        redraw();
        // The faces beyond those under this pick; the faces behind the picked one make that no count.
        const int64_t more = m_count - static_cast<int64_t>(paths.size());
        if (!edges && more > 0) printOnCommandLine(withCount(solidText(4602, u" %d face(s) found."), more, 0));
      }
      continue;
    }
    // The first pick: the solid nearest to the viewer under the point.
    OdDbObjectId front;
    // Cuts the candidates down to the front solid. If no face is hit, the set stays as it is and
    // the loop below takes the first solid with something under the point.
    if (pickFrontSolid(set.get(), view, p, front) && front.isValid()) {
      set = OvEdSelectionSet::createObject(database());
      set->append(front);
    }
    bool found = false;
    for (const OdDbObjectId& id : idsOf(set.get())) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      // An exact class test: regions and bodies from the candidate set drop out, and so do classes
      // derived from the solid.
      if (object.isNull() || object->isA() != OdDb3dSolid::desc()) continue;
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
      const std::vector<OdDbFullSubentPath> paths = pathsAt(solid, edges, p, xform);
      if (paths.empty()) continue;
      // From now on the branch above handles the picks, so the whole selection comes from this one
      // solid.
      m_solid = id;
      const OdDbSubentId& first = paths.front().subentId();
      solid->highlight(OdDbFullSubentPath(id, first));
      redraw();
      if (!isSelected(m_selection, first)) {
        m_selection.append(first);
        ++m_count;
      }
      found = true;
      // One pick settles on one solid, even if others lie under the point.
      break;
    }
    if (found && !edges && m_count > 0)
      printOnCommandLine(withCount(solidText(4602, u" %d face(s) found."), m_count, 0));
  }
}

int32_t BaseSubEntitySelect::removeSubentities(int32_t& mode, bool edges) {
  IOrvaViewInternal* viewInterface = activeView();
  if (!viewInterface) return kError;
  OdGsView* view = kitView(viewInterface);
  OdGeMatrix3d xform = pickTransform(view);
  OvEdSelectionSetPtr set;
  if (m_solid.isNull()) {
    int32_t status = kNorm;
    if (!candidates(set, status)) return status;
    if ((set.isNull() || set->numEntities() == 0) && m_count == 0) return status;
  }
  for (;;) {
    // ALL appears from two selected items on; a single one goes with a plain pick.
    const bool all = m_count > 1;
    const OvString prompt = edges ? (all ? solidText(4728, u"\nRemove edges or [Undo/Add/ALL]: ")
                                         : solidText(4626, u"\nRemove edges or [Undo/Add]: "))
                                  : (all ? solidText(4730, u"\nRemove faces or [Undo/Add/ALL]: ")
                                         : solidText(4729, u"\nRemove faces or [Undo/Add]: "));
    ovSetKeywords(all ? solidText(4731, u"Undo Add ALL ~_Undo ~_Add ~_ALL").c_str()
                      : solidText(4727, u"Undo Add ~_Undo ~_Add").c_str());
    OdGePoint3d point;
    const int32_t rc = ovedGetPoint(nullptr, prompt.c_str(), point);
    std::u16string word;
    if (rc == kKeyword) word = keywordAnswer();
    ovSetKeywords(nullptr);
    xform = pickTransform(view);
    // Unlike the add prompt, Enter is accepted with an empty selection, so callers have to test
    // for that.
    if (rc == kNone) return kNorm;
    if (rc == kCancel || rc == kError) return rc;
    if (rc == kKeyword) {
      if (word == u"ADD") {
        mode = 0;
        return kNorm;
      }
      if (word == u"ALL" && all) {
        // m_solid is kept: unhighlight() needs it, and a later Add goes on with the same solid.
        m_selection.clear();
        m_count = 0;
        unhighlight();
      }
      continue;
    }
    if (rc != kNorm) return rc;
    const OdGePoint3d p = pickPointInWorld(point);
    if (OdDb3dSolidPtr solid = openSolid(OdDb::kForRead); !solid.isNull()) {
      const std::vector<OdDbFullSubentPath> paths = pathsAt(solid, edges, p, xform);
      // A pick beside the solid changes nothing and asks again.
      if (paths.empty()) continue;
      // Of the selected faces under the pick, the plane ones (regions) go first; when none is one, all go.
      std::vector<int> kind;  // 1 region, 0 other, -1 the kit gives nothing
      // A first pass sorts the paths, a second one removes. If a plane and a curved face, both
      // selected, lie under the pick, regions is 1 and only the plane one goes. If both are
      // curved, regions is 0 and both go.
      int regions = 0;
      for (const OdDbFullSubentPath& path : paths) {
        if (!isSelected(m_selection, path.subentId())) {
          kind.push_back(-1);
          continue;
        }
        OdDbEntityPtr sub = solid->subentPtr(path);
        kind.push_back(sub.isNull() ? -1 : sub->isKindOf(OdDbRegion::desc()) ? 1 : 0);
        if (kind.back() == 1) ++regions;
      }
      int removed = 0;
      for (size_t i = 0; i < paths.size(); ++i) {
        // The selection is asked again because an earlier turn may have removed the same id;
        // m_count then drops once per id, not once per path.
        if (kind[i] < 0 || !isSelected(m_selection, paths[i].subentId())) continue;
        if (kind[i] == 1 || regions == 0) {
          for (unsigned j = 0; j < m_selection.size(); ++j)
            if (m_selection[j] == paths[i].subentId()) {
              // Removing shifts the later indexes, so the inner loop stops at once.
              m_selection.removeAt(j);
              break;
            }
          --m_count;
          ++removed;
        }
      }
      // The display is rebuilt from nothing: first all highlights go, then the remaining selection
      // gets its own back.
      unhighlight();
      highlightSelection(true);
      redraw();
      if (!edges && removed > 0)
        printOnCommandLine(withCount(solidText(4738, u"%d face found, %d removed."), removed, removed));
      continue;
    }
    // Reached while no solid is chosen. Candidates are tried in the order of the set, and the
    // first with something under the point becomes the solid.
    for (const OdDbObjectId& id : idsOf(set.get())) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      if (object.isNull() || object->isA() != OdDb3dSolid::desc()) continue;
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
      const std::vector<OdDbFullSubentPath> paths = pathsAt(solid, edges, p, xform);
      if (paths.empty()) continue;
      for (const OdDbFullSubentPath& path : paths) solid->unhighlight(OdDbFullSubentPath(id, path.subentId()));
      redraw();
      m_solid = id;
      for (const OdDbFullSubentPath& path : paths)
        for (unsigned j = 0; j < m_selection.size(); ++j)
          if (m_selection[j] == path.subentId()) {
            m_selection.removeAt(j);
            --m_count;
            break;
          }
      break;
    }
  }
}

void BaseSubEntitySelect::undoStep(uint32_t* counter, bool onCommandLine) const {
  OdDbDatabase* db = database();
  if (!db || !counter) return;
  // Only steps counted during this run are taken back, so Undo stops before work done ahead of the
  // command.
  if (db->hasUndo() && *counter > 0) {
    try {
      db->undo();
      // Comes after undo(), so a throw skips it and the count still matches the steps that remain.
      --*counter;
    } catch (...) {
      // The counter stays: nothing was taken back.
    }
  }
  // Said only when the database has nothing left to undo and no counted step remains.
  if (!db->hasUndo() && *counter == 0) {
    const OvString text = solidText(4735, u"\nCommand has been completely undone.");
    if (onCommandLine) printOnCommandLine(text.c_str());
    else ovPrintError(text.c_str());
  }
}

// ---- the command

SolideditCommand::SolideditCommand()
    : SolidCommand(4591, u"SOLIDEDIT", 0, true), m_faces(&m_undoSteps), m_edges(&m_undoSteps), m_bodies(&m_undoSteps) {}

SolideditCommand::~SolideditCommand() { m_context.release(); }

void SolideditCommand::run(OdDbCommandContext* context, OdDbDatabase*) {
  m_context = context;
  // The run ends through several returns and through exceptions. This guard releases the contexts
  // on each of those ways, so none is held after the run.
  struct EndOfRun {
    SolideditCommand& c;
    ~EndOfRun() {
      c.m_faces.m_context.release();
      c.m_edges.m_context.release();
      c.m_bodies.m_context.release();
      c.m_context.release();
    }
  } endOfRun{*this};
  // Steps counted in an earlier run are not this run's to take back.
  m_undoSteps = 0;
  const OvString keywords = solidText(4593, u"Face Edge Body Undo eXit ~_Face ~_Edge ~_Body ~_Undo ~_eXit");
  const OvString prompt = solidText(4592, u"\nEnter a solids editing option [Face/Edge/Body/Undo/eXit] <eXit>: ");
  for (;;) {
    std::u16string word;
    int32_t rc = askOption(keywords, prompt, word);
    // At this top prompt Enter and cancel both end the command without an error.
    if (rc == kNone || rc == kCancel) return;
    if (rc == kNorm || rc == kKeyword) {
      // A loop that returns kNorm leads back to this prompt, while its kCancel ends the command
      // below.
      if (sameText(word, u"Face")) rc = m_faces.run(context);
      else if (sameText(word, u"Edge")) rc = m_edges.run(context);
      else if (sameText(word, u"Body")) rc = m_bodies.run(context);
      else if (sameText(word, u"Undo")) {
        // Undo can be the first choice of a run, before any loop has set a context, and the guard
        // released the one of the last run.
        m_faces.setContext(context);
        m_faces.undoStep(&m_undoSteps, true);
      } else if (sameText(word, u"eXit")) {
        return;
      }
    }
    if (rc == kCancel) return;
    // A failure such as the kError of a refused clean() leaves as an exception; the guard still
    // releases the contexts.
    if (rc != kNorm) throw OdError(eInvalidInput);
  }
}
