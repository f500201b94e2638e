// SECTION: the cross-sections of 3D solids by a plane, added as regions inside one transaction; and the
// plane routines it shares with SLICE.
#include "Db3dSolid.h"
#include "Gs.h"
#include "OrvaInterfaces.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SectionPlanes.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

namespace solidcmd {
namespace {
// Asks for solids, then for a plane in one of several ways, and adds a region for each solid the
// plane cuts. The plane routines share one pattern: they prompt in UCS coordinates, hand kCancel
// back or raise on it, pass other statuses through raiseOnError, and fill the plane in world
// coordinates. SectionCommand's small methods bind these routines to its own choices of cancel
// handling, axes and base point. All prompting is finished before run opens its transaction, so a
// cancelled prompt has nothing to undo.
constexpr int32_t kFail = -5004;

// A point prompt without base point: the status, the point left as it started on Enter.
int32_t askPoint(const OvString& prompt, OdGePoint3d& point, const OdGePoint3d* base = nullptr) {
  ovSetKeywords(nullptr);
  return ovedGetPoint(base, prompt.c_str(), point);
}
}  // namespace

// Other statuses, kCancel and kNone among them, pass through silently, so callers test for kCancel
// themselves.
void raiseOnError(int32_t status) {
  if (status == kError) throw OdEdCancel();
  if (status == kFail) throw OdError(eInvalidInput);
}

int32_t askPlaneByObject(OdDbCommandContext* context, OdGePlane& plane) {
  const OvString prompt = solidText(4662, u"\nSelect a circle, ellipse, arc, 2D-spline, or 2D-polyline: ");
  OdDbDatabase* database = context ? context->database() : nullptr;
  OvEdSelectionSetPtr pick;
  for (;;) {
    ovSetKeywords(nullptr);
    pick = OvEdSelectionSet::createObject(database);
    const int32_t rc = selectObjects(prompt, u"#", u"CIRCLE,ELLIPSE,ARC,SPLINE,2DPOLYLINE,LWPOLYLINE", pick);
    if (rc == kCancel) return kCancel;
    if (rc == kError) throw OdEdCancel();
    // An empty selection asks again; of a larger one only the first object is used below.
    if (!pick.isNull() && pick->numEntities() > 0) break;
  }
  OdDbObjectPtr object = idsOf(pick.get()).front().openObject();
  OdDbEntityPtr entity = OdDbEntity::cast(object);
  if (entity.isNull()) throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDbEntity::desc());
  OdDb::Planarity planarity;
  // A curve that can give no plane, such as a spline that leaves its plane, ends the command here
  // instead of asking again.
  if (entity->getPlane(plane, planarity) != eOk) throw OdError(eInvalidInput);
  return kNorm;
}

int32_t askPlaneByView(OdDbCommandContext*, OdGePlane& plane) {
  IOrvaViewInternal* view = activeView();
  OdGsView* gs = view ? view->gsView() : nullptr;
  OdGePoint3d point;
  const int32_t rc = askPoint(solidText(4667, u"\nSpecify a point on the current view plane <0,0,0>: "), point);
  if (rc == kCancel) return kCancel;
  raiseOnError(rc);
  if (!gs) throw OdError(eInvalidInput);
  // The normal runs from the camera towards its target. On Enter the point keeps its starting
  // value, which is how the <0,0,0> default is taken, and kNone is returned with a valid plane.
  plane = OdGePlane(toWorld(point), gs->target() - gs->position());
  return rc;
}
int32_t askPlaneByZAxisPoints(bool cancelRaises, OdGePlane& plane) {
  auto cancelled = [&]() {
    if (cancelRaises) throw OdEdCancel();
    return kCancel;
  };
  OdGePoint3d p;
  int32_t rc = askPoint(solidText(4664, u"\nSpecify a point on the section plane: "), p);
  if (rc == kCancel) return cancelled();
  raiseOnError(rc);
  // Starting q at p makes a bare Enter count as an identical point, so it is refused below and
  // asked again.
  OdGePoint3d q = p;
  for (;;) {
    rc = askPoint(solidText(4665, u"\nSpecify a point on the Z-axis (normal) of the plane: "), q, &p);
    if (rc == kCancel) return cancelled();
    raiseOnError(rc);
    if (!q.isEqualTo(p)) break;
    ovPrintError(solidText(4666, u"\nPoint on plane and point on Z-axis cannot be identical.").c_str());
  }
  // The prompts answer in the UCS.
  const OdGePoint3d wp = toWorld(p), wq = toWorld(q);
  // The normal points from the second point back to the first: p (0,0,0) and q (0,0,5) in the
  // world UCS give (0,0,-1). Identical points were refused above because their difference has no
  // direction to normalise.
  plane = OdGePlane(wp, (wp - wq).normal());
  return rc;
}

int32_t askUcsPlane(OdDbCommandContext* context, int which, bool axesFromVariables, OdGePlane& plane) {
  static const uint32_t ids[] = {4668, 4669, 4670};
  static const OdChar* texts[] = {u"\nSpecify a point on the XY-plane <0,0,0>: ",
                                  u"\nSpecify a point on the YZ-plane <0,0,0>: ",
                                  u"\nSpecify a point on the ZX-plane <0,0,0>: "};
  OdGePoint3d p;
  // The value of which indexes both tables unchecked, so it must be 0, 1 or 2.
  const int32_t rc = askPoint(solidText(ids[which], texts[which]), p);
  if (rc == kCancel) return kCancel;
  raiseOnError(rc);
  const OdGeMatrix3d ucs = OvUcsToWcsTransform();
  // These world axes also stand in when the axes are to come from the variables but no variable
  // manager is found.
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis;
  if (!axesFromVariables) {
    x.transformBy(ucs);
    y.transformBy(ucs);
  } else if (IOrvaSysvarManager* vars = getSysvarManagerInterface(context)) {
    vars->getVector3d(u"UCSXDIR", x);
    vars->getVector3d(u"UCSYDIR", y);
  }
  // With axes read from the variables, Z is not read but derived as X cross Y, which keeps the
  // system right-handed.
  OdGeVector3d z = x.crossProduct(y).normal();
  if (!axesFromVariables) {
    z = OdGeVector3d::kZAxis;
    z.transformBy(ucs);
  }
  // The point is moved by the whole UCS transform, origin included: with a UCS origin at (10,0,0),
  // Enter puts the plane through (10,0,0), not through the world origin.
  OdGePoint3d o = p;
  o.transformBy(ucs);
  // The axis pairs are ordered cyclically, so the normals are +Z, +X and +Y of the axes in use;
  // swapping a pair would flip its normal.
  if (which == 0) plane = OdGePlane(o, x, y);
  else if (which == 1) plane = OdGePlane(o, y, z);
  else plane = OdGePlane(o, z, x);
  return rc;
}

int32_t askPlaneByThreePoints(const OdGePoint3d& p1, bool thirdFromFirst, OdGePlane& plane) {
  // Both points start at the first one, so Enter without a point fails the distinctness tests and
  // prompts again.
  OdGePoint3d p2 = p1, p3 = p1;
  int32_t rc;
  for (;;) {
    rc = askPoint(solidText(4672, u"\nSpecify second point on plane: "), p2, &p1);
    if (rc == kCancel) return kCancel;
    raiseOnError(rc);
    if (!p2.isEqualTo(p1)) break;
    ovPrintError(solidText(4666, u"\nPoint on plane and point on Z-axis cannot be identical.").c_str());
  }
  for (;;) {
    rc = askPoint(solidText(4673, u"\nSpecify third point on plane: "), p3, thirdFromFirst ? &p1 : nullptr);
    if (rc == kCancel) return kCancel;
    // For (0,0,0), (1,0,0) and (3,0,0) the differences are (1,0,0) and (2,0,0): parallel, so the
    // third point is asked again. Equality is tested separately because a zero difference has no
    // direction to compare.
    raiseOnError(rc);
    // Refused: a repeated point, or three points on one line.
    if (!p3.isEqualTo(p2) && !p3.isEqualTo(p1) && !(p2 - p1).isParallelTo(p3 - p2)) break;
    ovPrintError(solidText(4674, u"\nNeed a point distinct from and not collinear with 1st and 2nd points.").c_str());
  }
  plane = OdGePlane(toWorld(p1), toWorld(p2), toWorld(p3));
  return rc;
}
}  // namespace solidcmd

using namespace solidcmd;

SectionCommand::~SectionCommand() { m_context.release(); }

// Cancelling here raises OdEdCancel, whereas the other plane prompts return kCancel and let run
// end quietly.
int32_t SectionCommand::askPlaneByZAxis(OdGePlane& plane) { return askPlaneByZAxisPoints(true, plane); }
int32_t SectionCommand::askPlaneXY(OdGePlane& plane) { return askUcsPlane(m_context.get(), 0, true, plane); }
int32_t SectionCommand::askPlaneYZ(OdGePlane& plane) { return askUcsPlane(m_context.get(), 1, true, plane); }
int32_t SectionCommand::askPlaneZX(OdGePlane& plane) { return askUcsPlane(m_context.get(), 2, true, plane); }

int32_t SectionCommand::askFirstPlanePoint(OdGePoint3d& point) {
  const int32_t rc = askPoint(solidText(4671, u"\nSpecify first point on plane: "), point);
  raiseOnError(rc);
  return rc;
}

int32_t SectionCommand::askPlaneBy3Points(const OdGePoint3d& p1, OdGePlane& plane) {
  return askPlaneByThreePoints(p1, true, plane);
}

void SectionCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  // The context belongs to this run's drawing: it is not held past the run.
  struct EndOfRun {
    SectionCommand& c;
    ~EndOfRun() { c.m_context.release(); }
  } endOfRun{*this};
  OvEdSelectionSetPtr selection = OvEdSelectionSet::createObject(database);
  if (selectObjectsToCut(solidText(4461, u"\nSelect entities: "), selection) != kNorm) return;
  int32_t rc;

  OdGePlane plane;
  OdGePoint3d first;
  ovSetKeywords(solidText(4660, u"Object Zaxis View XY YZ ZX ~_Object ~_Zaxis ~_View ~_XY ~_YZ ~_ZX").c_str());
  rc = ovedGetPoint(nullptr,
                    solidText(4661, u"\nSpecify first point on Section plane by [Object/Zaxis/View/XY/YZ/ZX] <3points>: ")
                        .c_str(),
                    first);
  std::u16string word;
  // The word is fetched at once, ahead of the keyword list being cleared and of the further
  // prompts below.
  if (rc == kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  // Enter accepts the <3points> default, so the first point still has to be asked; a point given
  // straight away already is that first point.
  if (rc == kNone) {
    if (askFirstPlanePoint(first) == kCancel) return;
    rc = askPlaneBy3Points(first, plane);
  } else if (rc == kNorm) {
    rc = askPlaneBy3Points(first, plane);
  } else if (rc == kKeyword) {
    if (word == u"OBJECT") rc = askPlaneByObject(context, plane);
    else if (word == u"ZAXIS") rc = askPlaneByZAxis(plane);
    else if (word == u"VIEW") rc = askPlaneByView(context, plane);
    else if (word == u"XY") rc = askPlaneXY(plane);
    else if (word == u"YZ") rc = askPlaneYZ(plane);
    else rc = askPlaneZX(plane);
  } else if (rc == kCancel) {
    return;
  } else {
    throw OdError(eInvalidInput);
  }
  // Only kCancel stops here quietly; kNone, left by an Enter that accepted a default point, goes
  // on with the plane it produced.
  if (rc == kCancel) return;
  if (rc == kError) throw OdEdCancel();

  BatchFrame frame(0);
  database->startTransaction();
  try {
    for (const OdDbObjectId& id : idsOf(selection.get())) {
      OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
      OdDb3dSolidPtr solid = OdDb3dSolid::cast(object);
      // One object that is not a solid stops the whole command: the throw reaches the abort below,
      // which also takes back regions added for earlier solids.
      if (solid.isNull())
        throw OdError_NotThatKindOfClass(object.isNull() ? nullptr : object->isA(), OdDb3dSolid::desc());
      OdDbRegionPtr region;
      // The kit answers a plane that misses with no region.
      if (solid->getSection(plane, region) != eOk || region.isNull()) {
        ovPrintError(solidText(4663, u"\nSectioning plane does not intersect the selected solid.").c_str());
        // A miss skips this solid alone; the remaining ones are still sectioned.
        continue;
      }
      ovCommitToDB(region.get(), database);
    }
    database->endTransaction();
  } catch (const OdError&) {
    // The error is not raised again, so run returns normally with the drawing as it was before the
    // transaction.
    database->abortTransaction();
  }
}
