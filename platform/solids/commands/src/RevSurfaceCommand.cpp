// REVSURF: a profile curve revolved about the line through an axis curve's start and end into a revolved
// surface; both curves stay.
#include "DbRevolveOptions.h"
#include "DbSurface.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

namespace {
constexpr double kFullTurn = 6.283185307179586;
}

RevSurfaceCommand::~RevSurfaceCommand() { m_context.release(); }

int32_t RevSurfaceCommand::pickCurve(const OvString& prompt, OdDbObjectId& target, bool axis) {
  const int32_t rc = pickOneEntity(prompt, m_context->database(), target);
  return rc == kNorm ? checkCurve(target, axis) : rc;
}

int32_t RevSurfaceCommand::checkCurve(const OdDbObjectId& id, bool axis) {
  const OvString unusable = solidText(4424, u"\nUnable to use the selected entity. Please pick again.");
  OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
  if (curve.isNull()) {
    ovPrintError(unusable);
    return kError;
  }
  if (!axis) return kNorm;
  if (curve->isClosed()) {
    ovPrintError(solidText(
        4428, u"\nUnable to use the selected entity. Object not usable as rotation axis. Please pick again."));
    return kError;
  }
  OdGePoint3d start, end;
  if (curve->getStartPoint(start) == eOk && curve->getEndPoint(end) == eOk && (end - start).isZeroLength()) {
    ovPrintError(unusable);
    return kError;
  }
  return kNorm;
}

void RevSurfaceCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  // The context belongs to the host, which may end before the module lets its command objects go.
  struct EndOfRun {
    RevSurfaceCommand& c;
    ~EndOfRun() { c.m_context.release(); }
  } endOfRun{*this};

  if (!pickTwo(solidText(4421, u"\nSelect a entity to revolve: "),
               solidText(4422, u"\nSelect the axis of revolution: "),
               solidText(4423, u"\nYou already picked that object. Please pick again."),
               [this](const OvString& prompt, OdDbObjectId& id, bool axis) { return pickCurve(prompt, id, axis); },
               m_profileId, m_axisId))
    return;

  IOrvaServicesManager* services = getServicesManagerInterface(context);
  if (!services) return;
  OvString prompt;
  prompt.format(solidText(4425, u"\nAngle to begin surface of revolution <%s>: ").c_str(),
                services->angleToString(m_startAngle, -1, -1).c_str());
  int32_t rc = ovedGetAngle(nullptr, prompt.c_str(), m_startAngle);
  if (rc == kCancel) return;
  if (rc == kError) throw OdEdCancel();

  // SURFTAB2 1 turns the sense of the angle (the prompt says so).
  const bool clockwise = database->getSURFTAB2() == 1;
  m_revolutionAngle = kFullTurn;
  rc = ovedGetAngle(nullptr,
                    clockwise ? solidText(4426, u"\nDegrees to revolve entity (+ for cw, - for ccw <360>: ").c_str()
                              : solidText(4427, u"\nDegrees to revolve entity (+ for ccw, - for cw <360>: ").c_str(),
                    m_revolutionAngle);
  if (rc == kCancel) return;
  if (rc == kError) throw OdEdCancel();
  if (clockwise) m_revolutionAngle = -m_revolutionAngle;

  OdDbCurvePtr axis = OdDbCurve::cast(m_axisId.openObject());
  OdGePoint3d start, end;
  if (axis.isNull() || axis->getStartPoint(start) != eOk || axis->getEndPoint(end) != eOk) throw OdEdCancel();
  OdDbRevolvedSurfacePtr surface = OdDbRevolvedSurface::createObject();
  surface->setDatabaseDefaults(database);
  OdDbCurvePtr profile = OdDbCurve::cast(m_profileId.openObject());
  if (surface->createRevolvedSurface(profile, start, end - start, m_revolutionAngle, m_startAngle,
                                     OdDbRevolveOptions(), false) != eOk)
    throw OdEdCancel();
  ovCommitToDB(surface.get(), database);
}
