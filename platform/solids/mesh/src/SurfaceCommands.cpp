// The meshes made from curves of the drawing: AI_EDGESURF (a Coons patch between four edges) and
// AI_REVOLVE (curves turned about an axis).
#include <cmath>
#include <vector>

#include "CurveMeshes.h"
#include "DbCurve.h"
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "OvEdServices.h"
#include "OvResbuf.h"
#include "SolidCommon.h"
#include "sds.h"

using namespace curvemesh;

// ---- AI_EDGESURF

int32_t EdgeSurfaceMeshCommand::pickEdge(const OdChar* prompt, OdDbObjectId& id) {
  // Cleared first, so a cancel or an error never leaves an id from an earlier pick.
  id = OdDbObjectId::kNull;
  ovSetKeywords(u"");
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database.get());
  const int32_t rc = ovedSSGet(prompt, u"#", nullptr, nullptr, set, true, false, true, true, nullptr);
  if (rc == meshio::kCancel) return rc;
  if (rc == meshio::kError) throw OdEdCancel();
  id = firstOf(set.get());
  // An empty pick is refused without a message; the caller asks again with the same prompt.
  if (id.isNull()) return kMeshRefused;
  return acceptEdge(id);
}

// Checks one pick against those already stored. It does not store the id itself; run does that
// once kMeshOk comes back.
int32_t EdgeSurfaceMeshCommand::acceptEdge(const OdDbObjectId& id) {
  // Edges not picked yet are null and cannot match, because pickEdge has turned a null id away
  // before.
  if (id == edge1 || id == edge2 || id == edge3 || id == edge4) {
    ovPrintError(meshText(4317, u"\nThis entity is already selected:").c_str());
    return kMeshRefused;
  }
  OdDbCurvePtr curve = OdDbCurve::cast(id.safeOpenObject());
  OdGePoint3d start, end;
  if (curve.isNull() || curve->isClosed() || curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk) {
    ovPrintError(meshText(4315, u"\nUnable to use the selected entity. Please pick again.").c_str());
    return kMeshRefused;
  }
  return kMeshOk;
}

// The matching of edges needs two distinct ends, so a curve whose ends coincide is refused along
// with one that cannot give them.
int32_t EdgeSurfaceMeshCommand::edgeEndPoints(const OdDbObjectId& id, OdGePoint3d& start, OdGePoint3d& end) {
  OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
  if (curve.isNull() || curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk || same(start, end))
    return kMeshRefused;
  return kMeshOk;
}

// Renames the picks so that they go around the loop: edge2 meets the end of edge1, edge4 its
// start, edge3 lies opposite. The order of picking does not matter. With edge1 from (0,0) to
// (10,0) and the side (0,10)-(10,10) picked second, that side moves to edge3.
int32_t EdgeSurfaceMeshCommand::orderEdges() {
  const OdDbObjectId candidates[3] = {edge2, edge3, edge4};
  OdGePoint3d s1, e1, s[3], e[3];
  if (edgeEndPoints(edge1, s1, e1) != kMeshOk) return kMeshRefused;
  for (int i = 0; i < 3; ++i)
    if (edgeEndPoints(candidates[i], s[i], e[i]) != kMeshOk) return kMeshRefused;
  // Gives the index of the first candidate with an end at p, in the order of picking, or -1.
  // Either end counts, since a curve may have been drawn in either direction.
  const auto touching = [&](const OdGePoint3d& p) {
    for (int i = 0; i < 3; ++i)
      if (same(s[i], p) || same(e[i], p)) return i;
    return -1;
  };
  const auto noLoop = [] {
    ovPrintError(meshText(4316, u"\nLines with coincident endpoints are needed.").c_str());
    return kMeshRefused;
  };
  const int endNeighbour = touching(e1);
  if (endNeighbour < 0) return noLoop();
  const int startNeighbour = touching(s1);
  if (startNeighbour < 0) return noLoop();
  int opposite = 0;
  while (opposite < 3 && (opposite == endNeighbour || opposite == startNeighbour)) ++opposite;
  // Both neighbours the same curve leaves no third one to close the loop.
  if (opposite == 3) return noLoop();
  OdGePoint3d sE, eE, sS, eS, sO, eO;
  if (edgeEndPoints(candidates[endNeighbour], sE, eE) != kMeshOk ||
      edgeEndPoints(candidates[startNeighbour], sS, eS) != kMeshOk ||
      edgeEndPoints(candidates[opposite], sO, eO) != kMeshOk)
    return kMeshRefused;
  const auto touches = [](const OdGePoint3d& p, const OdGePoint3d& a, const OdGePoint3d& b) {
    return same(p, a) || same(p, b);
  };
  // The opposite edge has to join the two neighbours, one end on each; the two halves allow for it
  // being drawn either way round.
  const bool closes = (touches(sO, sE, eE) && touches(eO, sS, eS)) || (touches(sO, sS, eS) && touches(eO, sE, eE));
  if (!closes) return noLoop();
  // The members are changed only here, after every check, so a refusal leaves the picks as they
  // were. The ids come from the copy in candidates, which keeps one assignment from overwriting
  // what the next one reads.
  edge2 = candidates[endNeighbour];
  edge3 = candidates[opposite];
  edge4 = candidates[startNeighbour];
  return kMeshOk;
}

// Relies on the order made by orderEdges. Forward means that edge2 and edge4 lead away from edge1
// and that edge3 runs from edge4 to edge2, the same way as edge1.
void EdgeSurfaceMeshCommand::edgeDirections(bool& forward2, bool& forward3, bool& forward4) {
  forward2 = forward3 = forward4 = false;
  OdGePoint3d s1, e1, s2, e2, s3, e3, s4, e4;
  edgeEndPoints(edge1, s1, e1);
  edgeEndPoints(edge2, s2, e2);
  edgeEndPoints(edge3, s3, e3);
  edgeEndPoints(edge4, s4, e4);
  if (same(e1, s2)) {
    forward2 = true;
    forward4 = same(s1, s4);
    // Edge2 ends at its far corner e2, so an edge3 that starts there runs against edge1 and is
    // sampled backwards. With e2 = (10,10) and edge3 from (0,10) to (10,10) the starts differ and
    // edge3 is forward.
    forward3 = !same(e2, s3);
  } else if (same(e1, e2)) {
    forward2 = false;
    forward4 = same(s1, s4);
    forward3 = !same(s2, s3);
  }
}

int32_t EdgeSurfaceMeshCommand::sampleEdge(const OdDbObjectId& id, int32_t count, bool forward,
                                           std::vector<OdGePoint3d>& points) {
  OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
  // An edge is open, so count divisions give count + 1 points, both ends included.
  return sampleCurve(curve.get(), count, count + 1, forward, points) ? kMeshOk : kMeshRefused;
}

int32_t EdgeSurfaceMeshCommand::buildEdgeSurface() {
  const int32_t m = setting(u"SURFTAB1", database.get()), n = setting(u"SURFTAB2", database.get());
  // Both directions are open and need one point more than their divisions: with SURFTAB1 = 6 and
  // SURFTAB2 = 8 the mesh is 7 by 9.
  mesh = newPolygonMesh(database.get(), m + 1, n + 1, false, false);
  if (mesh.isNull()) return kMeshRefused;
  if (orderEdges() != kMeshOk) return kMeshRefused;
  bool forward2 = false, forward3 = false, forward4 = false;
  // Must follow orderEdges and come before the sampling: the formula below pairs points by index,
  // which holds only if opposite edges run the same way.
  edgeDirections(forward2, forward3, forward4);
  std::vector<OdGePoint3d> P1, P2, P3, P4;
  if (sampleEdge(edge1, m, true, P1) != kMeshOk || sampleEdge(edge2, n, forward2, P2) != kMeshOk ||
      sampleEdge(edge3, m, forward3, P3) != kMeshOk || sampleEdge(edge4, n, forward4, P4) != kMeshOk)
    return kMeshRefused;
  // The corners are taken from edge1 and edge3 alone: A and B at v = 0, C and D at v = 1.
  const OdGePoint3d A = P1[0], B = P1[m], C = P3[0], D = P3[m];
  // Per coordinate, in the order of the blended formula: the two ruled surfaces less the bilinear one.
  const auto coordinate = [&](int k, int l, int c) {
    const double u = k * (1.0 / m), v = l * (1.0 / n);
    // L runs from edge4 at u = 0 to edge2 at u = 1, and R from edge1 at v = 0 to edge3 at v = 1.
    // Each of them contains the corners, so the bilinear part is taken off once. At k = 0 what
    // remains is P4[l], and the border follows its curve.
    const double L = (P2[l][c] - P4[l][c]) / m * k + P4[l][c];
    const double R = l * ((P3[k][c] - P1[k][c]) / n) + P1[k][c];
    // With m = n = 2, all edges at z = 0 but for P1[1] at z = 4, the middle point has L = 0, R =
    // (0 - 4) / 2 + 4 = 2 and corners of 0, so z = 2: the bulge of one edge has faded by half.
    return L + R - ((1 - u) * (1 - v)) * A[c] - ((1 - v) * u) * B[c] - ((1 - u) * v) * C[c] - (v * u) * D[c];
  };
  // N runs fastest: all points along edge4's direction for one k, then the next k. The mesh takes
  // its vertices in this order.
  for (int k = 0; k <= m; ++k)
    for (int l = 0; l <= n; ++l)
      appendMeshVertex(mesh.get(), database.get(),
                       OdGePoint3d(coordinate(k, l, 0), coordinate(k, l, 1), coordinate(k, l, 2)));
  return kMeshOk;
}

void EdgeSurfaceMeshCommand::run(OdDbCommandContext* ctx, OdDbDatabase* db) {
  context = ctx;
  database = db;
  // Declared before the first return or throw so that it spans every way out of run. It has to
  // stay a named object, since a temporary would end with its own statement.
  ReleasedAtEnd<OdDbCommandContextPtr, OdDbDatabasePtr, OdDbPolygonMeshPtr> done(context, database, mesh);
  // acceptEdge compares with all four members, so an id left from an earlier run would be refused
  // as already selected.
  edge1 = edge2 = edge3 = edge4 = OdDbObjectId::kNull;
  const struct {
    OdDbObjectId* edge;
    uint32_t id;
    const OdChar* prompt;
  } picks[] = {{&edge1, 4311, u"\nSelect the first of four connected linear entities for edge surface: "},
               {&edge2, 4312, u"\nSelect second edge: "},
               {&edge3, 4313, u"\nSelect third edge: "},
               {&edge4, 4314, u"\nSelect last edge: "}};
  // Each prompt repeats until its pick is accepted. A cancel leaves before anything is built, and
  // a selection error comes out of pickEdge as OdEdCancel.
  for (const auto& pick : picks) {
    const OvString prompt = meshText(pick.id, pick.prompt);
    for (;;) {
      OdDbObjectId id;
      const int32_t rc = pickEdge(prompt.c_str(), id);
      if (rc == meshio::kCancel) return;
      if (rc == kMeshOk) {
        *pick.edge = id;
        break;
      }
    }
  }
  commitMeshEntity(database.get(), [&]() -> OdDbEntityPtr {
    return buildEdgeSurface() == kMeshOk ? OdDbEntityPtr(mesh) : OdDbEntityPtr();
  });
}

// ---- AI_REVOLVE

void RevolveMeshCommand::run(OdDbCommandContext* ctx, OdDbDatabase* database) {
  context = ctx;
  ReleasedAtEnd<OdDbCommandContextPtr, OdSmartPtr<OdRxObject>> done(context, selection);
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database);
  selection = set;

  ovSetKeywords(nullptr);
  OdResBufPtr types = makeEntityTypeFilter(u"ELLIPSE,ARC,CIRCLE,POLYLINE,LINE,LWPOLYLINE,SPLINE,REGION");
  sds_resbuf* filter = ConvertResbufOdToSDS(types.get());
  const int32_t picked = ovedSSGet(meshText(4291, u"\nSelect entities: ").c_str(), nullptr, filter, set);
  // Released before the status is tested, so the throw below cannot leave the converted filter
  // behind.
  sds_relrb(filter);
  // Unlike AI_EDGESURF, a cancel here ends in OdEdCancel, as does an empty selection.
  if (picked != meshio::kNorm || set.isNull() || set->numEntities() == 0) throw OdEdCancel();
  selection = set;

  // The axis.
  ovSetKeywords(meshText(4295, u"Object Xaxis Yaxis ~_Object ~_Xaxis ~_Yaxis").c_str());
  OdGePoint3d first;
  int32_t rc = ovedGetPoint(
      nullptr,
      meshText(4294, u"\nSpecify start point for axis of revolution or define axis by Object/Xaxis/Yaxis <Object>: ")
          .c_str(),
      first);
  std::u16string word;
  // The word is read before the keyword list is cleared and before another prompt can replace the
  // answer.
  if (rc == meshio::kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == meshio::kCancel || rc == meshio::kError) throw OdEdCancel();
  if (rc == meshio::kKeyword && word == u"XAXIS") {
    axisDirection = OdGeVector3d::kXAxis;
    // A rotation needs any one point on its axis, and (1,0,0) lies on the X axis just as the
    // origin does.
    axisPoint = OdGePoint3d(1, 0, 0);
  } else if (rc == meshio::kKeyword && word == u"YAXIS") {
    axisDirection = OdGeVector3d::kYAxis;
    axisPoint = OdGePoint3d(0, 1, 0);
  } else if (rc == meshio::kNorm) {
    // The end starts as the first point. If the answer leaves it there the direction has no
    // length, and the axis becomes the Z direction through that point.
    OdGePoint3d second = first;
    rc = ovedGetPoint(&first, meshText(4296, u"\nSpecify endpoint of axis: ").c_str(), second);
    if (rc == meshio::kCancel || rc == meshio::kError) throw OdEdCancel();
    axisPoint = meshio::toWorld(first);
    // The direction is the difference of two converted points, so axisPoint has to be set on the
    // line before.
    axisDirection = meshio::toWorld(second) - axisPoint;
    if (axisDirection.isZeroLength()) axisDirection = OdGeVector3d::kZAxis;
  } else {
    // Enter or Object: an open curve is the axis, from its start to its end.
    const OvString prompt = meshText(4301, u"\nSelect line or planar polyline: ");
    // Only a cancel or an error leaves this loop without an axis. An empty pick asks again
    // silently, an unusable object with a message.
    for (;;) {
      OvEdSelectionSetPtr pick = OvEdSelectionSet::createObject(database);
      rc = ovedSSGet(prompt.c_str(), u"#", nullptr, pick);
      if (rc == meshio::kCancel || rc == meshio::kError) throw OdEdCancel();
      const OdDbObjectId id = firstOf(pick.get());
      if (rc != meshio::kNorm || id.isNull()) continue;
      OdDbCurvePtr curve = OdDbCurve::cast(id.openObject());
      OdGePoint3d start, end;
      if (!curve.isNull() && !curve->isClosed() && curve->getStartPoint(start) == eOk &&
          curve->getEndPoint(end) == eOk) {
        // Only the two ends count: a polyline with bends still gives the straight line between
        // them.
        axisDirection = end - start;
        axisPoint = start;
        break;
      }
      ovPrintError(meshText(4292, u"\nUnable to use the selected entity. Please pick again.").c_str());
    }
  }

  // The angles: nothing of an earlier run is kept.
  startAngle = 0.0;
  // Angles are in radians, and this is the value that Enter at the <360> prompt keeps.
  sweep = 2 * M_PI;
  ovSetKeywords(meshText(4298, u"Start_angle|STart ~_STart").c_str());
  rc = askAngle(meshText(4297, u"\nSpecify angle of revolution or [STart angle] <360>: "), sweep);
  if (rc == meshio::kKeyword) word = keywordAnswer();
  ovSetKeywords(nullptr);
  if (rc == meshio::kCancel) throw OdEdCancel();
  if (rc == meshio::kKeyword && word == u"START") {
    OvString prompt;
    prompt.format(meshText(4299, u"\nSpecify start angle <%s>: ").c_str(), angleText(startAngle, database).c_str());
    if (askAngle(prompt, startAngle) == meshio::kCancel) throw OdEdCancel();
    // Set anew because sweep was already handed to the prompt that the keyword answered; Enter at
    // the next one must again mean the full turn.
    sweep = 2 * M_PI;
    if (askAngle(meshText(4300, u"\nSpecify angle of revolution <360>: "), sweep) == meshio::kCancel)
      throw OdEdCancel();
  }

  surftab1 = setting(u"SURFTAB1", database);
  surftab2 = setting(u"SURFTAB2", database);
  std::vector<OdDbObjectId> ids;
  // The ids are copied out first, which gives the loop its count for the meter and keeps it
  // independent of the selection set while meshes are added.
  for (OvEdSelectionSetIteratorPtr it = set->newIterator(); !it->done(); it->next()) ids.push_back(it->objectId());
  const bool meter = ids.size() > 1000;
  bool built = true;
  {
    // The block ends the bracket before OdEdCancel is thrown further down.
    MeshViewBracket bracket;
    if (meter) ovedSetStatusBarProgressMeter(u"", 0, 100);
    database->startTransaction();
    try {
      // Exactly a full turn closes the rows; any other sweep, -360 degrees too, leaves them open.
      const bool fullTurn = sweep == 2 * M_PI;
      // A closed mesh joins its last row to the first, so a full turn needs no repeated row. With
      // SURFTAB1 = 6 it has 6 rows, while a sweep of 90 degrees needs 7 to bound its 6 strips.
      const int32_t m = fullTurn ? surftab1 : surftab1 + 1;
      std::vector<OdGePoint3d> samples;
      for (size_t k = 0; k < ids.size() && built; ++k) {
        OdDbObjectPtr object = ids[k].safeOpenObject();
        OdDbCurvePtr curve = OdDbCurve::cast(object);
        // The handler below turns this into built = false, and the abort then takes back the
        // meshes of the earlier curves too: either every curve is turned or none.
        if (curve.isNull()) throw OdError(eNotThatKindOfClass);
        const bool closed = curve->isClosed();
        // The same rule along the curve: a closed one needs SURFTAB2 points, an open one the end
        // point as well. sampleCurve gets this same n, so samples and mesh size agree.
        const int32_t n = closed ? surftab2 : surftab2 + 1;
        OdDbPolygonMeshPtr mesh = newPolygonMesh(database, m, n, fullTurn, closed);
        if (mesh.isNull() || !sampleCurve(curve.get(), surftab2, n, true, samples)) {
          built = false;
          break;
        }
        appendTurnedRows(mesh.get(), database, samples, m, startAngle, sweep, surftab1, axisDirection, axisPoint,
                         false);
        ovCommitToDB(mesh.get(), database);
        mesh.release();
        // Whole percent, rounded down: k = 500 of 2000 shows 25, and the last curve shows 99.
        if (meter) ovedSetStatusBarProgressMeterPos(static_cast<int32_t>(k * 100 / ids.size()));
      }
    } catch (...) {
      built = false;
    }
    if (built) database->endTransaction();
    else database->abortTransaction();
    // Runs after success and failure alike, since the handler above lets no exception past it.
    if (meter) ovedRestoreStatusBar();
  }
  if (!built) throw OdEdCancel();
}
