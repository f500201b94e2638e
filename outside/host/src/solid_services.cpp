// The editor services of the solid, mesh and render modules (OvEdServices.h), the host's shared
// alignment and angle-mode settings, and the body protocol extension of dishes and domes.
#include "OvEdServices.h"
#include "OvDb3dSolidPE.h"

#include <atomic>
#include <cstring>

#include "DbBlockTableRecord.h"
#include "Gs.h"
#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "sds.h"

using namespace ovhost;

// ---- keyword lists

std::u16string ovhost::hostKeywordList(const char16_t* list) {
  if (!list) return {};
  const std::u16string text(list);
  // A list without any "~_" goes on untouched, bars included; only a list with globals is taken
  // apart.
  if (text.find(u"~_") == std::u16string::npos) return text;
  // Entries are separated by blanks, except inside parentheses.
  std::vector<std::u16string> entries;
  std::u16string entry;
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'(') ++depth;
    // An unmatched closing parenthesis must not take the depth below zero, or later blanks would
    // no longer separate entries.
    if (c == u')' && depth > 0) --depth;
    // A blank before a parenthesis belongs to the shown part: "2Point (Two Points)|2Points".
    if (c == u' ' && depth == 0 && !(i + 1 < text.size() && text[i + 1] == u'(')) {
      // The test for an empty entry makes a run of several blanks count as one separator.
      if (!entry.empty()) entries.push_back(entry);
      entry.clear();
      continue;
    }
    entry += c;
  }
  // The last entry has no blank after it to push it, so it is added here.
  if (!entry.empty()) entries.push_back(entry);
  std::u16string locals, globals;
  for (const std::u16string& e : entries) {
    // Globals are gathered apart from the locals, each with its "~_" cut off and a blank put
    // before it. "Yes No ~_Yes ~_No" leaves "Yes No" in locals and " Yes No" in globals, and the
    // result is "Yes No _ Yes No". sds_initget pairs the two halves by position, so both keep the
    // order of the list.
    if (e.rfind(u"~_", 0) == 0) {
      if (e.size() > 2) globals += u" " + e.substr(2);
      continue;
    }
    // The keyword is what follows the first bar, the text before it being for show: "2Point (Two
    // Points)|2Points" stays one entry, since its blanks stand before or inside the parentheses,
    // and yields "2Points".
    const size_t bar = e.find(u'|');
    std::u16string key = bar == std::u16string::npos ? e : e.substr(bar + 1);
    // A lone "~" (and its global "~_") only separates groups of a menu: no keyword, and none pairs with it.
    if (key.empty() || key == u"~") continue;
    if (!locals.empty()) locals += u" ";
    locals += key;
  }
  return globals.empty() ? locals : locals + u" _" + globals;
}

// ---- prompts

namespace {
void toSds(const OdGePoint3d& p, sds_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}
}  // namespace

// The caller's point changes only on RTNORM; after a cancel, a keyword or an empty answer it still
// holds what it held before, and the return code tells which it was.
int32_t ovedGetPoint(const OdGePoint3d* base, const OdChar* prompt, OdGePoint3d& point) {
  sds_point b, result;
  if (base) toSds(*base, b);
  toSds(point, result);
  const int32_t rc = sds_getpoint(base ? b : nullptr, prompt, result);
  if (rc == RTNORM) point.set(result[0], result[1], result[2]);
  return rc;
}

namespace {
// An angle prompt of the sds interface, the value kept on RTNONE.
int32_t angleAnswer(int32_t (*ask)(const sds_point, const char16_t*, sds_real*), const OdGePoint3d* base,
                    const OdChar* prompt, double& angle) {
  sds_point b;
  if (base) toSds(*base, b);
  // The prompt works on a copy, so that no code other than RTNORM can alter the caller's angle.
  double value = angle;
  const int32_t rc = ask(base ? b : nullptr, prompt, &value);
  if (rc == RTNORM) angle = value;
  return rc;
}
}  // namespace

int32_t ovedGetAngle(const OdGePoint3d* base, const OdChar* prompt, double& angle) {
  return angleAnswer(&sds_getangle, base, prompt, angle);
}

int32_t ovedGetOrient(const OdGePoint3d* base, const OdChar* prompt, double& angle) {
  return angleAnswer(&sds_getorient, base, prompt, angle);
}

int32_t ovedGetInt(const OdChar* prompt, int32_t& value) {
  int32_t v = value;
  const int32_t rc = sds_getint(prompt, &v);
  if (rc == RTNORM) value = v;
  return rc;
}

int32_t ovSetKeywords(const OdChar* keywords) {
  const std::u16string list = hostKeywordList(keywords);
  // The list replaces the keywords for the next prompt without setting any input flags; a null or
  // empty list is sent as null.
  return sds_initget(0, list.empty() ? nullptr : list.c_str());
}

int32_t ovGetKeyword(OvString& keyword) {
  char16_t buffer[512] = {};
  // The length passed must stay equal to the size of the buffer, which is zeroed so that it starts
  // as an empty string.
  const int32_t rc = sds_getinput(buffer, 512);
  if (rc == RTNORM) keyword = OvString(buffer);
  return rc;
}

void ovPrintError(const OdChar* text) {
  echo(std::u16string(text ? text : u"") + u"\n");
}

// ---- system variables

namespace {
OdDbDatabase* databaseOr(OdDbDatabase* database) {
  // A given database wins; otherwise the current drawing's is used. With no drawing open the
  // result is null, which each caller has to test for.
  if (database) return database;
  return host().current ? host().current->database.get() : nullptr;
}

int32_t readVar(const OdChar* name, sds_resbuf& rb) {
  // Clearing the buffer first keeps a stale type code from steering the callers, which choose the
  // union member to read by restype.
  rb = sds_resbuf{};
  return name ? sds_getvar(name, &rb) : RTERROR;
}
}  // namespace

int32_t ovedGetVar(const OdChar* name, int32_t& value, OdDbDatabase*) {
  sds_resbuf rb;
  int32_t rc = readVar(name, rb);
  if (rc != RTNORM) return rc;
  // The type code decides which union member is valid. A variable of another type, a real for
  // instance, gives RTERROR and leaves value as it was, rather than being rounded.
  if (rb.restype == RTSHORT) value = rb.resval.rint;
  else if (rb.restype == RTLONG) value = rb.resval.rlong;
  else return RTERROR;
  return RTNORM;
}

int32_t ovedGetVar(const OdChar* name, double& value, OdDbDatabase*) {
  sds_resbuf rb;
  int32_t rc = readVar(name, rb);
  if (rc != RTNORM) return rc;
  // Angles come in the same member as reals, and a short is widened, so a caller may read a small
  // integer variable as a double.
  if (rb.restype == RTREAL || rb.restype == RTANG) value = rb.resval.rreal;
  else if (rb.restype == RTSHORT) value = rb.resval.rint;
  else return RTERROR;
  return RTNORM;
}

int32_t ovedGetVar(const OdChar* name, OdGePoint3d& value, OdDbDatabase*) {
  sds_resbuf rb;
  int32_t rc = readVar(name, rb);
  if (rc != RTNORM) return rc;
  // A 2D variable fills only X and Y; Z is set to 0 so that nothing left in the caller's point
  // shows through.
  if (rb.restype == RT3DPOINT) value.set(rb.resval.rpoint[0], rb.resval.rpoint[1], rb.resval.rpoint[2]);
  else if (rb.restype == RTPOINT) value.set(rb.resval.rpoint[0], rb.resval.rpoint[1], 0.0);
  else return RTERROR;
  return RTNORM;
}

int32_t ovedGetVar(const OdChar* name, OdGeVector3d& value, OdDbDatabase* database) {
  OdGePoint3d p;
  int32_t rc = ovedGetVar(name, p, database);
  // A vector is stored as a point variable and read as the offset from the origin, so the type
  // rules of the point overload hold here too.
  if (rc == RTNORM) value = p - OdGePoint3d::kOrigin;
  return rc;
}

int32_t ovedGetVar(const OdChar* name, OdCmColor& value, OdDbDatabase* database) {
  // CECOLOR, in upper or lower case, is the one name this overload knows. It is read from the
  // database itself and not through sds_getvar, so the database argument counts here.
  if (!name || OdString(name).iCompare(u"CECOLOR") != 0) return RTERROR;
  OdDbDatabase* db = databaseOr(database);
  if (!db) return RTERROR;
  value = db->getCECOLOR();
  return RTNORM;
}

int32_t ovedSetVar(const OdChar* name, int32_t value, OdDbDatabase*) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<int16_t>(value);
  return name ? sds_setvar(name, &rb) : RTERROR;
}

int32_t ovedSetVar(const OdChar* name, double value, OdDbDatabase*) {
  sds_resbuf rb{};
  rb.restype = RTREAL;
  rb.resval.rreal = value;
  return name ? sds_setvar(name, &rb) : RTERROR;
}

int32_t ovedSetVar(const OdChar* name, const OdGePoint3d& value, OdDbDatabase*) {
  sds_resbuf rb{};
  rb.restype = RT3DPOINT;
  toSds(value, rb.resval.rpoint);
  return name ? sds_setvar(name, &rb) : RTERROR;
}

// ---- coordinates

OdGeMatrix3d OvUcsToWcsTransform() {
  OdGeMatrix3d m;
  ovedGetCurrentUCS(m);
  return m;
}

bool ovdbUcs2WcsMatrix(OdGeMatrix3d& ucsToWcs) { return ovedGetCurrentUCS(ucsToWcs); }

OdGePoint2d OvWcsToDcs(const OdGePoint3d& wcsPoint, const OdGsView* view) {
  // Without a view the world point is taken as if it were already in eye coordinates. Dropping Z
  // loses the depth, so OvDcsToUcs cannot give back the original point unless it lay at eye depth
  // 0.
  const OdGePoint3d eye = view ? view->viewingMatrix() * wcsPoint : wcsPoint;
  return OdGePoint2d(eye.x, eye.y);
}

OdGePoint3d OvDcsToUcs(const OdGePoint2d& dcsPoint, const OdGsView* view) {
  // The point is placed at depth 0 of the view, carried to world and from there into the UCS. With
  // no view and an unrotated UCS whose origin is at (10, 0, 0), the point (12, 5) becomes (2, 5,
  // 0).
  OdGePoint3d world(dcsPoint.x, dcsPoint.y, 0.0);
  if (view) world = view->viewingMatrix().inverse() * world;
  return OvUcsToWcsTransform().inverse() * world;
}

// ---- drawing

OdDbObjectId ovCommitToDB(OdDbEntity* entity, OdDbDatabase* database, const OdDbObjectId* owner) {
  OdDbDatabase* db = databaseOr(database);
  if (!entity || !db) return OdDbObjectId();
  // A null id behind the owner pointer counts as no owner: the entity then goes to the active
  // layout's block.
  const OdDbObjectId spaceId = owner && !owner->isNull() ? *owner : db->getActiveLayoutBTRId();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject(OdDb::kForWrite));
  // The cast gives null when the id does not open as a block table record; the entity is then not
  // added and a null id is returned.
  if (space.isNull()) return OdDbObjectId();
  // A layer already set by the caller is kept. Otherwise the entity takes the current layer, or
  // layer 0 if there is none, before it joins the block.
  if (entity->layerId().isNull()) {
    const OdDbObjectId current = db->getCLAYER();
    entity->setLayer(current.isNull() ? db->getLayerZeroId() : current);
  }
  return space->appendOdDbEntity(entity);
}

void PvCommonUtils::startUndoRecording(OdDbDatabase* database) {
  if (OdDbDatabase* db = databaseOr(database)) db->startUndoRecord();
}

namespace {
// Counts of the cursor objects alive now, so nested ones add up: with two held, destroying one
// leaves 1 and the cursor still counts as held.
std::atomic<int32_t> g_pointCursors{0};
std::atomic<int32_t> g_selectionCursors{0};
bool g_zPolarOrOrthoAligns = true;
double g_angModeDistance = 0.0;
}  // namespace

AskPointCursor::AskPointCursor() { ++g_pointCursors; }
AskPointCursor::~AskPointCursor() { --g_pointCursors; }
int32_t AskPointCursor::held() { return g_pointCursors.load(); }

SelectionCursor::SelectionCursor() { ++g_selectionCursors; }
SelectionCursor::~SelectionCursor() { --g_selectionCursors; }
int32_t SelectionCursor::held() { return g_selectionCursors.load(); }

void OrvaSharedGlobals::SetCreateZPolarOrOrthoAligns(bool on) { g_zPolarOrOrthoAligns = on; }
bool OrvaSharedGlobals::GetCreateZPolarOrOrthoAligns() { return g_zPolarOrOrthoAligns; }
double OrvaSharedGlobals::GetAngModeDistance() { return g_angModeDistance; }
void OrvaSharedGlobals::SetAngModeDistance(double distance) { g_angModeDistance = distance; }

// ---- the body protocol extension

ODRX_NO_CONS_DEFINE_MEMBERS(OvDbBodyPE, OdRxObject)

namespace {
// A protocol extension the host's library gives a kit class while it is loaded. The kit outlives the
// host: the kit class lets go of the extension before the host's code goes. The extension's class stays
// registered (at the process's end the kit's registry may already be gone), so a library unloaded and
// loaded again finds its class of before, whose code went with the old copy: it is replaced. Nothing may
// throw out of a library's start; a class that cannot be registered leaves the library without it.
template <class Extension, class Host>
struct HostExtension {
  explicit HostExtension(const char16_t* className) {
    try {
      // A null descriptor means this copy of the library has not registered its class yet, so a
      // class found under the same name comes from an earlier copy.
      if (!Extension::desc()) {
        OdRxClassPtr stale = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(className)));
        if (!stale.isNull()) {
          // The host class must drop its entry for the stale class before that class is deleted,
          // or it would keep a dangling key.
          if (Host::desc()) Host::desc()->delX(stale.get());
          deleteOdRxClass(stale.get());
        }
        Extension::rxInit();
      }
      // The host class is given the address of a member, so this object has to live as long as the
      // extension is attached.
      if (Host::desc()) Host::desc()->addX(Extension::desc(), &m_extension);
    } catch (const OdError&) {
    }
  }
  // The body runs before m_extension is destroyed, so the host class has let go of the extension
  // while it still exists. An exception leaving a destructor would end the process, hence the
  // catch.
  ~HostExtension() {
    try {
      if (Host::desc() && Extension::desc()) Host::desc()->delX(Extension::desc());
    } catch (const OdError&) {
    }
  }
  OdStaticRxObject<Extension> m_extension;
};

// The one body extension, carried by the body class from the host's start.
HostExtension<OvDbBodyPE, OdDbBody> g_bodyExtension(u"OvDbBodyPE");
}  // namespace

// A dish and a dome are the same hemisphere call, told apart by the flag: false here, true for the
// dome.
int32_t OvDbBodyPE::dish(OdDbBody* body, double radius) {
  return body ? static_cast<int32_t>(body->createHemisphere(radius, false)) : static_cast<int32_t>(eInvalidInput);
}

int32_t OvDbBodyPE::dome(OdDbBody* body, double radius) {
  return body ? static_cast<int32_t>(body->createHemisphere(radius, true)) : static_cast<int32_t>(eInvalidInput);
}

int32_t OvDbBodyPE::edgeSurface(OdDbBody* body, const OdDbCurve* first, const OdDbCurve* second,
                                const OdDbCurve* third, const OdDbCurve* last) {
  // Only the body is tested here; the four curves are passed on in the order given, nulls
  // included.
  return body ? static_cast<int32_t>(body->createEdgeSurface(first, second, third, last))
              : static_cast<int32_t>(eInvalidInput);
}

// ---- the 3D solid protocol extension

ODRX_NO_CONS_DEFINE_MEMBERS(OvDb3dSolidPE, OdRxObject)

namespace {
HostExtension<OvDb3dSolidPE, OdDb3dSolid> g_solidExtension(u"OvDb3dSolidPE");
}  // namespace

OdResult OvDb3dSolidPE::getAllFaces(const OdDb3dSolid* solid, OdArray<OdDbSubentId>& faces) const {
  // Clearing comes first so that a null solid leaves an empty list beside its error, not the faces
  // of an earlier call.
  faces.clear();
  return solid ? solid->getSubentIds(OdDb::kFaceSubentType, faces) : eInvalidInput;
}

OdResult OvDb3dSolidPE::getAllEdges(const OdDb3dSolid* solid, OdArray<OdDbSubentId>& edges) const {
  edges.clear();
  return solid ? solid->getSubentIds(OdDb::kEdgeSubentType, edges) : eInvalidInput;
}

OdResult OvDb3dSolidPE::getEdgesOfFace(const OdDb3dSolid* solid, const OdDbSubentId& face,
                                       OdArray<OdDbSubentId>& edges) const {
  edges.clear();
  return solid ? solid->getEdgesOfFace(face, edges) : eInvalidInput;
}

bool OvDb3dSolidPE::isPlanarFace(const OdDb3dSolid* solid, const OdDbSubentId& face) const {
  bool planar = false;
  // False covers a null solid and a failed query as well as a curved face, so it does not prove
  // that the face is curved. The status is tested before planar is read.
  return solid && solid->isPlanarFace(face, planar) == eOk && planar;
}

OdResult OvDb3dSolidPE::getIntersectionPoint(const OdDb3dSolid* solid, const OdGePoint3d& point,
                                             const OdGeVector3d& direction, double, const OdDbSubentId& face,
                                             OdGePoint3d& hit) const {
  // The face comes first in the solid's own call, ahead of the line's point and direction. With a
  // null solid, hit is not written.
  return solid ? solid->intersectFaceWithLine(face, point, direction, hit) : eInvalidInput;
}
