// TABSURF: a profile curve swept along the chord of a path curve (its start to its end) into an extruded
// surface; both curves stay.
#include "DbSurface.h"
#include "DbSweepOptions.h"
#include "OvEdServices.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

// Asks for two different curves, checks each one as it is picked, and commits a new extruded
// surface built from the first. pickTwo calls back into pickCurve, which hands a successful pick
// to checkCurve. pickCurve reaches the database through m_context, so run has to set that before
// the first prompt, and it lets go of it again when it ends.
TabSurfaceCommand::~TabSurfaceCommand() { m_context.release(); }

int32_t TabSurfaceCommand::pickCurve(const OvString& prompt, OdDbObjectId& target, bool path) {
  const int32_t rc = pickOneEntity(prompt, OdDbCommandContext::cast(m_context)->database(), target);
  return rc == kNorm ? checkCurve(target, path) : rc;
}

int32_t TabSurfaceCommand::checkCurve(const OdDbObjectId& id, bool path) {
  if (id.isNull()) return kError;
  OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
  if (curve.isNull()) {
    ovPrintError(solidText(4413, u"\nUnable to use the selected entity. Please pick again."));
    return kError;
  }
  // The chord is tested for the path only, so a closed profile passes. A closed path such as a
  // full circle starts and ends at the same point and is refused, since it gives no direction.
  if (!path) return kNorm;
  OdGePoint3d start, end;
  if (curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk) return kError;
  if ((end - start).isZeroLength()) {
    ovPrintError(solidText(
        4414, u"\nUnable to use the selected entity. Object not usable as direction vector. Please pick again."));
    return kError;
  }
  return kNorm;
}

void TabSurfaceCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  // The context belongs to the host, which may end before the module lets its command objects go.
  struct EndOfRun {
    TabSurfaceCommand& c;
    // Runs on the early return and on both throws as well.
    ~EndOfRun() { c.m_context.release(); }
  } endOfRun{*this};
  if (!pickTwo(solidText(4411, u"\nSelect entity to extrude: "),
               solidText(4412, u"\nSelect line or open polyline for extrusion path: "),
               solidText(4415, u"\nYou already picked that object. Please pick again."),
               [this](const OvString& prompt, OdDbObjectId& id, bool path) { return pickCurve(prompt, id, path); },
               m_profileId, m_pathId))
    return;

  OdDbCurvePtr profile = OdDbCurve::cast(m_profileId.openObject());
  OdDbCurvePtr path = OdDbCurve::cast(m_pathId.openObject());
  OdGePoint3d start, end;
  if (profile.isNull() || path.isNull() || path->getStartPoint(start) != eOk || path->getEndPoint(end) != eOk)
    throw OdEdCancel();
  OdDbExtrudedSurfacePtr surface = OdDbExtrudedSurface::createObject();
  surface->setDatabaseDefaults(database);
  // Only the end points of the path count: an arc from (0,0,0) to (3,4,0) sweeps the profile
  // straight along (3,4,0), 5 units.
  if (surface->createExtrudedSurface(profile, end - start, OdDbSweepOptions()) != eOk) throw OdEdCancel();
  ovCommitToDB(surface.get(), database);
}
