// RULESURF: a ruled polygon mesh of two rows, the division points of two picked curves (or a curve and a
// point), inside one transaction.
#include "DbPoint.h"
#include "DbPolygonMesh.h"
#include "OvEdPick.h"
#include "OvEdServices.h"
#include "SolidBatch.h"
#include "SolidCommandClasses.h"
#include "sds.h"

using namespace solidcmd;

// Asks for two ends, checks that they can be joined and builds the mesh between them. The answers
// travel in members: pickEnd fills the ids and pick points, checkPair sets m_closed, and buildMesh
// reads them together with the division count, so the calls must keep that order. buildMesh calls
// appendRow for the first end and then the second, and commits the mesh only when both rows are
// complete. Cancelling either prompt ends the run before a transaction is opened.
RuleSurfaceCommand::~RuleSurfaceCommand() {
  m_context.release();
  m_database.release();
}

// An empty pick answers kError, which makes run ask again; a kError from the prompt itself raises
// OdEdCancel and so leaves the loop.
int32_t RuleSurfaceCommand::pickEnd(const OvString& prompt, OdDbObjectId& id, OdGePoint3d& point) {
  ovSetKeywords(nullptr);
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(m_database);
  OvEdPickInformation* information = nullptr;
  const int32_t rc = ovedSSGet(prompt.c_str(), u"#", nullptr, set, information);
  if (information) {
    sds_resbuf* description = ovedDescribePickInformation(information);
    ovedReleasePickInformation(information);
    if (description && description->rbnext && description->rbnext->restype == RT3DPOINT) {
      const double* p = description->rbnext->resval.rpoint;
      // The coordinates are copied here because p points into the list that sds_relrb frees below.
      point = OdGePoint3d(p[0], p[1], p[2]);
    }
    sds_relrb(description);
  }
  if (rc == kCancel) return kCancel;
  if (rc == kError) throw OdEdCancel();
  const std::vector<OdDbObjectId> ids = idsOf(set.get());
  if (ids.empty()) return kError;
  id = ids.front();
  return kNorm;
}

int32_t RuleSurfaceCommand::checkPair() {
  if (m_secondId == m_firstId) {
    ovPrintError(solidText(4444, u"\nThis entity is already selected:"));
    return kError;
  }
  OdDbCurvePtr first = OdDbCurve::cast(m_firstId.openObject());
  OdDbCurvePtr second = OdDbCurve::cast(m_secondId.openObject());
  // Whatever is not a curve (a point) counts as open, never as what an earlier run left.
  m_closed = !first.isNull() && first->isClosed();
  // The test needs two curves, so a point may be paired with an open or a closed one.
  if (!first.isNull() && !second.isNull() && first->isClosed() != second->isClosed()) {
    ovPrintError(solidText(4445, u"\nCannot mix closed and open paths."));
    return kError;
  }
  return kNorm;
}

int32_t RuleSurfaceCommand::appendRow(const OdDbObjectId& id, const OdGePoint3d& pick, OdDbPolygonMesh* mesh) {
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
  const int32_t count = mesh->nSize();
  std::vector<OdGePoint3d> row;
  if (OdDbCurvePtr curve = OdDbCurve::cast(entity); !curve.isNull()) {
    double s = 0.0, e = 0.0;
    if (curve->getStartParam(s) != eOk || curve->getEndParam(e) != eOk) return kError;
    // With parameters 0 to 12 and 6 divisions the step is 2: an open mesh takes 7 points at 0, 2
    // ... 12, a closed one takes 6 and stops at 10, because its start also serves as its end. The
    // min and max below keep rounding from carrying the last point past the curve's range.
    const double step = (e - s) / m_divisions;
    bool forward = true;
    if (!curve->isClosed()) {
      OdGePoint3d start, end;
      const bool hasStart = curve->getStartPoint(start) == eOk, hasEnd = curve->getEndPoint(end) == eOk;
      if (!hasStart && !hasEnd) return kError;
      if (!hasStart) start = OdGePoint3d::kOrigin;
      if (!hasEnd) end = OdGePoint3d::kOrigin;
      // The row starts at the end nearer the pick, so picking both curves on the same side keeps
      // the ruling lines from crossing. A tie goes forward.
      forward = !(pick.distanceTo(start) > pick.distanceTo(end));
    }
    for (int32_t i = 0; i < count; ++i) {
      OdGePoint3d p;
      if (curve->getPointAtParam(forward ? s : e, p) != eOk) return kError;
      row.push_back(p);
      if (forward)
        s = std::min(s + step, e);
      else
        e = std::max(e - step, s);
    }
  } else if (OdDbPointPtr point = OdDbPoint::cast(entity); !point.isNull()) {
    row.assign(count, point->position());
  } else {
    // Anything else gives no row: a mesh short of its sizes is not added.
    return kError;
  }
  for (const OdGePoint3d& p : row) {
    OdDbPolygonMeshVertexPtr vertex = OdDbPolygonMeshVertex::createObject();
    vertex->setDatabaseDefaults(m_database);
    vertex->setPosition(p);
    vertex->setVertexType(OdDb::k3dSimpleVertex);
    mesh->appendVertex(vertex);
  }
  return kNorm;
}

int32_t RuleSurfaceCommand::buildMesh() {
  m_divisions = m_database->getSURFTAB1();
  if (m_divisions < 1) return kError;  // a broken drawing's setting: no step to walk by
  OdDbPolygonMeshPtr mesh = OdDbPolygonMesh::createObject();
  mesh->setDatabaseDefaults(m_database);
  mesh->setMSize(2);
  if (m_closed) {
    mesh->makeNClosed();
    mesh->setNSize(static_cast<OdInt16>(m_divisions));
  } else {
    mesh->setNSize(static_cast<OdInt16>(m_divisions + 1));
  }
  // The order matters: the first row's vertices must all precede the second's, as the mesh takes
  // its vertices row by row. A failed row returns before the commit, so nothing reaches the
  // drawing.
  if (appendRow(m_firstId, m_firstPick, mesh.get()) != kNorm || appendRow(m_secondId, m_secondPick, mesh.get()) != kNorm)
    return kError;
  ovCommitToDB(mesh.get(), m_database);
  return kNorm;
}

void RuleSurfaceCommand::run(OdDbCommandContext* context, OdDbDatabase* database) {
  m_context = context;
  m_database = database;
  // The context belongs to the host, which may end before the module lets its command objects go.
  struct EndOfRun {
    RuleSurfaceCommand& c;
    ~EndOfRun() {
      c.m_context.release();
      c.m_database.release();
    }
  } endOfRun{*this};

  const OvString firstPrompt = solidText(4441, u"\nSelect entity to define first end of ruled surface: ");
  for (;;) {
    const int32_t rc = pickEnd(firstPrompt, m_firstId, m_firstPick);
    if (rc == kCancel) return;
    if (rc == kNorm) break;
  }
  const OvString secondPrompt = solidText(4442, u"\nSelect entity to define other end: ");
  for (;;) {
    // A pair that checkPair refuses repeats only this prompt; the first end is kept.
    const int32_t rc = pickEnd(secondPrompt, m_secondId, m_secondPick);
    if (rc == kCancel) return;
    if (rc == kNorm && checkPair() == kNorm) break;
  }

  BatchFrame frame(1);
  database->startTransaction();
  try {
    buildMesh();
    database->endTransaction();
  } catch (...) {
    database->abortTransaction();
  }
}
