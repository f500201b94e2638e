// EDGESURF: four open curves that meet end to end, picked round the loop, bound a surface the host's
// body extension makes into a new body.
#include "DbBody.h"
#include "OvEdServices.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"

using namespace solidcmd;

EdgeSurfaceCommand::~EdgeSurfaceCommand() {
  m_context.release();
  m_database.release();
}

int32_t EdgeSurfaceCommand::pickEdge(const OvString& prompt, OdDbObjectId& target) {
  target = OdDbObjectId();
  OdDbObjectId picked;
  const int32_t rc = pickOneEntity(prompt, m_database, picked);
  if (rc != kNorm) return rc;
  const int32_t valid = validateEdge(picked);
  // Only a usable pick takes its place among the edges: a refused one must not count as picked.
  if (valid == kNorm) target = picked;
  return valid;
}

int32_t EdgeSurfaceCommand::validateEdge(const OdDbObjectId& id) {
  for (const OdDbObjectId& edge : m_edges)
    if (!edge.isNull() && edge == id) {
      ovPrintError(solidText(4507, u"\nThis entity is already selected:"));
      return kError;
    }
  OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
  OdGePoint3d start, end;
  if (curve.isNull() || curve->isClosed() || curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk) {
    ovPrintError(solidText(4505, u"\nUnable to use the selected entity. Please pick again."));
    return kError;
  }
  return kNorm;
}

void EdgeSurfaceCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_database = database;
  for (OdDbObjectId& edge : m_edges) edge = OdDbObjectId();
  // The context belongs to the host, which may end before the module lets its command objects go.
  struct EndOfRun {
    EdgeSurfaceCommand& c;
    ~EndOfRun() {
      c.m_context.release();
      c.m_database.release();
    }
  } endOfRun{*this};

  const OvString prompts[4] = {
      solidText(4501, u"\nSelect the first of four connected linear entities for edge surface: "),
      solidText(4502, u"\nSelect second edge: "), solidText(4503, u"\nSelect third edge: "),
      solidText(4504, u"\nSelect last edge: ")};
  for (int i = 0; i < 4; ++i) {
    for (;;) {
      const int32_t rc = pickEdge(prompts[i], m_edges[i]);
      if (rc == kCancel) return;
      if (rc == kNorm) break;
    }
  }

  OdDbCurvePtr curves[4];
  for (int i = 0; i < 4; ++i) curves[i] = OdDbCurve::cast(m_edges[i].openObject());
  OdDbBodyPtr body = OdDbBody::createObject();
  body->setDatabaseDefaults(database);
  OvDbBodyPEPtr extension = OvDbBodyPE::cast(body);
  if (extension.isNull() ||
      extension->edgeSurface(body, curves[0], curves[1], curves[2], curves[3]) != 0) {
    ovPrintError(solidText(4506, u"\nLines with coincident endpoints are needed."));
    throw OdEdCancel();
  }
  ovCommitToDB(body.get(), database);
}
