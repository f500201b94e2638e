// The meshes between picked curves where the pick matters: AI_REVSURF (a profile turned about an axis
// curve), AI_RULESURF (a ruled surface between two curves) and AI_TABSURF (a path moved along a direction).
#include <cmath>
#include <vector>

#include "CurveMeshes.h"
#include "Db3dPolyline.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "EdExceptions.h"
#include "MeshCommandClasses.h"
#include "OvEd.h"
#include "OvEdPick.h"
#include "OvEdServices.h"
#include "sds.h"

using namespace curvemesh;

namespace {
// The exact value matters: the revolve command presets its sweep with this constant and later
// compares with ==, so both places must use the same number or an untouched default would no
// longer count as a full turn.
constexpr double kFullTurn = 6.283185307179586;

// The outcome of one pick: the prompt's cancel, a new attempt, or the entity.
enum class Pick { kCancel, kAgain, kTaken };

// One pick in `mode`; a pick point where the host gives one. An error raises OdEdCancel.
Pick pickOne(OdDbDatabase* database, const OvString& prompt, const OdChar* mode, OdDbObjectId& id,
             OdGePoint3d* pickPoint) {
  // The caller's pick point changes only when the pick is taken. The id, however, is overwritten
  // by any answer that is neither a cancel nor an error, so after a new attempt it no longer holds
  // the earlier value.
  ovSetKeywords(u"");
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database);
  OdGePoint3d at;
  bool picked = false;
  const int32_t rc = pickPoint ? ovedSSGet(prompt.c_str(), mode, nullptr, set, at, picked)
                               : ovedSSGet(prompt.c_str(), mode, nullptr, set);
  if (rc == meshio::kCancel) return Pick::kCancel;
  // An error has to leave by exception before the test below. Taken as a new attempt, it would
  // send the callers' endless loops straight back to the same prompt.
  if (rc == meshio::kError) throw OdEdCancel();
  id = firstOf(set.get());
  if (rc != meshio::kNorm || id.isNull()) return Pick::kAgain;
  // The flag can turn true only in the call that was given a pick point, so a null pointer is
  // never written through here.
  if (picked) *pickPoint = at;
  return Pick::kTaken;
}

// Yields null when the object is not a curve, and callers use that as their type test. Each call
// opens the object again from its id, so nothing stays open between the picks and the build.
OdDbCurvePtr curveOf(const OdDbObjectId& id) { return OdDbCurve::cast(id.openObject()); }

void refuse(uint32_t id, const OdChar* text) { ovPrintError(meshText(id, text).c_str()); }

// Picks until a curve is taken (anything else: `unusable` and a new pick); false on cancel.
bool pickCurve(OdDbDatabase* database, const OvString& prompt, const OdChar* mode, OdDbObjectId& id,
               OdGePoint3d* pickPoint, const OvString& unusable) {
  // The loop has no attempt limit: it ends with a curve, with a cancel, or with the exception from
  // pickOne. Only a picked object of the wrong kind gets a message; an empty pick just brings the
  // prompt back.
  for (;;) {
    const Pick pick = pickOne(database, prompt, mode, id, pickPoint);
    if (pick == Pick::kCancel) return false;
    if (pick == Pick::kAgain) continue;
    if (!curveOf(id).isNull()) return true;
    ovPrintError(unusable.c_str());
  }
}

// The mesh's sizes are 16-bit: more points than that make no mesh.
bool fitsMeshSize(size_t count) { return count <= size_t(kMaxMeshSize); }
}  // namespace

// ---- AI_REVSURF

namespace {
// The profile's points: an optimised polyline by its segments (arcs in `divisions` steps), a 3D polyline
// at its vertices, any other curve at equal parameter steps.
bool revolvedProfile(const OdDbCurve* profile, int32_t divisions, int32_t count, std::vector<OdGePoint3d>& points) {
  points.clear();
  // The smart pointer made by the cast is gone after this condition; the raw pointer stays valid
  // because the caller holds the profile for the whole call.
  if (const OdDbPolyline* poly = OdDbPolyline::cast(profile).get()) {
    const unsigned n = poly->numVerts();
    for (unsigned k = 0; k < n; ++k) {
      // The last vertex of an open polyline starts no segment, so its bulge is ignored and it adds
      // just its own point. In a closed polyline the last vertex starts the segment back to the
      // first.
      const bool startsSegment = poly->isClosed() || k + 1 < n;
      OdGePoint3d p;
      if (!startsSegment || poly->getBulgeAt(k) == 0.0) {
        if (poly->getPointAtParam(k, p) != eOk) return false;
        points.push_back(p);
        continue;
      }
      // Steps stop short of the arc's end, because the next vertex adds that point itself. With 4
      // divisions, segment 0 gives parameters 0, 0.25, 0.5 and 0.75. An open polyline of 3
      // vertices whose first segment alone is an arc therefore gives 4 + 1 + 1 = 6 points.
      for (int32_t j = 0; j < divisions; ++j) {
        if (poly->getPointAtParam(k + double(j) / divisions, p) != eOk) return false;
        points.push_back(p);
      }
    }
    if (poly->isClosed() && !points.empty()) points.push_back(points.front());
    return true;
  }
  if (const OdDb3dPolyline* poly = OdDb3dPolyline::cast(profile).get()) {
    double end = 0.0;
    if (poly->getEndParam(end) != eOk) return false;
    OdGePoint3d p;
    // Vertices sit at whole-number parameters, so a step of 1.0 visits them one after another, and
    // adding 1.0 to such values brings no rounding drift.
    for (double t = 0.0; t <= end; t += 1.0) {
      if (poly->getPointAtParam(t, p) != eOk) return false;
      points.push_back(p);
      // A polyline of more vertices than a mesh holds is refused after the walk; it needs no more of it.
      if (!fitsMeshSize(points.size())) return true;
    }
    if (poly->isClosed() && poly->getStartPoint(p) == eOk) points.push_back(p);
    return true;
  }
  return sampleCurve(profile, divisions, count, true, points);
}
}  // namespace

// Picks and angles are gathered first and kept as ids and numbers; the build then opens both
// curves again and makes the mesh. A cancel at any prompt returns before the build starts.
void RevSurfaceMeshCommand::run(OdDbCommandContext* ctx, OdDbDatabase* database) {
  context = ctx;
  // Set up ahead of the first prompt, so the early returns and the exceptions thrown by the picks
  // also pass through it.
  ReleasedAtEnd<OdDbCommandContextPtr, OdDbPolygonMeshPtr> done(context, mesh);
  const OvString unusable = meshText(4254, u"\nUnable to use the selected entity. Please pick again.");

  if (!pickCurve(database, meshText(4251, u"\nSelect a entity to revolve: "), u"@", profileId, &pickPoint, unusable))
    return;
  for (const OvString prompt = meshText(4252, u"\nSelect the axis of revolution: ");;) {
    // This pick writes to the same point as the profile pick. The build needs the place where the
    // axis was picked, so the axis has to be picked last.
    const Pick pick = pickOne(database, prompt, u"@", axisId, &pickPoint);
    if (pick == Pick::kCancel) return;
    if (pick == Pick::kAgain) continue;
    OdDbCurvePtr axis = curveOf(axisId);
    OdGePoint3d a, b;
    if (axis.isNull()) {
      ovPrintError(unusable.c_str());
    } else if (axis->isClosed()) {
      refuse(4258, u"\nUnable to use the selected entity. Object not usable as rotation axis. Please pick again.");
    } else if (axis->getStartPoint(a) == eOk && axis->getEndPoint(b) == eOk && same(a, b)) {
      ovPrintError(unusable.c_str());
    } else if (axisId == profileId) {
      refuse(4253, u"\nYou already picked that object. Please pick again.");
    } else {
      break;
    }
  }

  startAngle = 0.0;
  OvString prompt;
  prompt.format(meshText(4255, u"\nAngle to begin surface of revolution <%s>: ").c_str(),
                angleText(startAngle, database).c_str());
  if (askAngle(prompt, startAngle) == meshio::kCancel) return;
  // SURFTAB2 at 1 asks in the clockwise wording and turns the other way.
  const bool clockwise = setting(u"SURFTAB2", database) == 1;
  // Preset to the full turn, which is the default the prompt shows.
  sweep = kFullTurn;
  if (askAngle(clockwise ? meshText(4256, u"\nDegrees to revolve entity (+ for cw, - for ccw <360>: ")
                         : meshText(4257, u"\nDegrees to revolve entity (+ for ccw, - for cw <360>: "),
               sweep) == meshio::kCancel)
    return;
  if (clockwise) sweep = -sweep;

  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    const int32_t s1 = setting(u"SURFTAB1", database), s2 = setting(u"SURFTAB2", database);
    OdDbCurvePtr axis = curveOf(axisId), profile = curveOf(profileId);
    OdGePoint3d a, b;
    double t0 = 0.0, t1 = 0.0;
    if (axis.isNull() || axis->getStartPoint(a) != eOk || axis->getEndPoint(b) != eOk) return OdDbEntityPtr();
    OdGeVector3d direction = b - a;
    // The axis points away from the end nearer the pick, which sets the sense of a positive angle.
    // With a at (0,0,0), b at (0,0,10) and a pick at (0,0,9), the distances are 9 and 1, so the
    // direction becomes (0,0,-10). Equal distances keep a to b. Only the two ends count, so a bent
    // axis curve acts as its chord.
    if (pickPoint.distanceTo(a) > pickPoint.distanceTo(b)) direction = -direction;
    if (profile.isNull() || profile->getStartParam(t0) != eOk || profile->getEndParam(t1) != eOk)
      return OdDbEntityPtr();
    const bool closed = profile->isClosed(), fullTurn = sweep == kFullTurn;
    // A full turn closes onto its first row, while a partial one needs a row of its own at the
    // final angle. With SURFTAB1 at 6, a full turn has 6 rows and a half turn 7.
    const int32_t m = fullTurn ? s1 : s1 + 1;
    std::vector<OdGePoint3d> points;
    // The count, 6 for a closed and 7 for an open profile when SURFTAB2 is 6, matters only to
    // curves that are sampled evenly. Polylines find their own number of points, so the mesh size
    // must come from the vector.
    if (!revolvedProfile(profile.get(), s2, closed ? s2 : s2 + 1, points)) return OdDbEntityPtr();
    // Many arc segments can gather more points than the 16-bit size holds.
    if (!fitsMeshSize(points.size())) return OdDbEntityPtr();
    const int32_t n = static_cast<int32_t>(points.size());
    mesh = newPolygonMesh(database, m, n, fullTurn, closed);
    // The product is formed in 64 bits so that large sizes cannot overflow. The meter needs more
    // than 1000 vertices: 6 rows of 200 points show it, 25 rows of 40 do not.
    const bool meter = int64_t(m) * n > 1000;
    if (meter) ovedSetStatusBarProgressMeter(u"", 0, 100);
    appendTurnedRows(mesh.get(), database, points, m, startAngle, sweep, s1, direction, a, meter);
    if (meter) ovedRestoreStatusBar();
    return mesh;
  });
}

// ---- AI_RULESURF

namespace {
// One pick with its pick information: the point is the description's second element when it is a 3D point.
Pick pickWithInformation(OdDbDatabase* database, const OvString& prompt, OdDbObjectId& id, OdGePoint3d& pickPoint) {
  ovSetKeywords(u"");
  OvEdSelectionSetPtr set = OvEdSelectionSet::createObject(database);
  OvEdPickInformation* information = nullptr;
  const int32_t rc = ovedSSGet(prompt.c_str(), u"#", nullptr, set, information);
  // The information is released before the result code is looked at, so a cancel or an error does
  // not leave it behind.
  if (information != nullptr) {
    sds_resbuf* description = ovedDescribePickInformation(information);
    ovedReleasePickInformation(information);
    if (description && description->rbnext && description->rbnext->restype == RT3DPOINT) {
      // This points into the description list, so the coordinates must be copied before the list
      // is freed below.
      const double* p = description->rbnext->resval.rpoint;
      pickPoint = OdGePoint3d(p[0], p[1], p[2]);
    }
    sds_relrb(description);
  }
  if (rc == meshio::kCancel) return Pick::kCancel;
  if (rc == meshio::kError) throw OdEdCancel();
  id = firstOf(set.get());
  if (rc != meshio::kNorm || id.isNull()) return Pick::kAgain;
  // Testing for a curve here lets the command use a taken id without a null test when it compares
  // closed and open paths.
  if (curveOf(id).isNull()) {
    refuse(4273, u"\nUnable to use the selected entity. Please pick again.");
    return Pick::kAgain;
  }
  return Pick::kTaken;
}

// A row of `count` points from the end of the curve nearer its pick (closed curves from their start).
bool ruledRow(const OdDbCurve* curve, const OdGePoint3d& pick, int32_t divisions, int32_t count,
              std::vector<OdGePoint3d>& row) {
  // The build passes freshly opened curves without checking them; one that no longer opens as a
  // curve ends here.
  if (curve == nullptr) return false;
  bool forward = true;
  if (!curve->isClosed()) {
    OdGePoint3d start, end;
    if (curve->getStartPoint(start) != eOk || curve->getEndPoint(end) != eOk) return false;
    // Starting both rows at the picked ends decides which points the ruling joins. A pick 2 from
    // the start and 7 from the end runs forward, 7 and 2 runs backward, and a tie runs forward.
    forward = !(pick.distanceTo(start) > pick.distanceTo(end));
  }
  return sampleCurve(curve, divisions, count, forward, row);
}
}  // namespace

// Both curves are picked, and checked against each other, before anything is built. The first
// choice stands once taken: an unsuitable second curve repeats only the second prompt.
void RuleSurfaceMeshCommand::run(OdDbCommandContext* ctx, OdDbDatabase* db) {
  context = ctx;
  database = db;
  ReleasedAtEnd<OdDbCommandContextPtr, OdDbDatabasePtr, OdDbPolygonMeshPtr> done(context, database, mesh);

  for (const OvString prompt = meshText(4271, u"\nSelect entity to define first end of ruled surface: ");;) {
    const Pick pick = pickWithInformation(db, prompt, firstId, firstPick);
    if (pick == Pick::kCancel) return;
    if (pick == Pick::kTaken) break;
  }
  for (const OvString prompt = meshText(4272, u"\nSelect entity to define other end: ");;) {
    const Pick pick = pickWithInformation(db, prompt, secondId, secondPick);
    if (pick == Pick::kCancel) return;
    if (pick == Pick::kAgain) continue;
    if (secondId == firstId) {
      refuse(4274, u"\nThis entity is already selected:");
      continue;
    }
    // Kept for the build, where one flag sets both the column count and the closing of the mesh.
    // Two rows of one mesh share these, which is why a closed and an open curve cannot be
    // combined.
    closed = curveOf(firstId)->isClosed();
    if (curveOf(secondId)->isClosed() != closed) {
      refuse(4275, u"\nCannot mix closed and open paths.");
      continue;
    }
    break;
  }

  commitMeshEntity(db, [&]() -> OdDbEntityPtr {
    surftab1 = setting(u"SURFTAB1", db);
    // An open row needs both of its ends, a closed one would repeat its start. With SURFTAB1 at 6,
    // open curves give 2 rows of 7 vertices and closed ones 2 rows of 6.
    const int32_t n = closed ? surftab1 : surftab1 + 1;
    mesh = newPolygonMesh(db, 2, n, false, closed);
    std::vector<OdGePoint3d> first, second;
    // The temporary curve pointers live until the whole condition is evaluated, so each raw
    // pointer outlasts its ruledRow call.
    if (!ruledRow(curveOf(firstId).get(), firstPick, surftab1, n, first) ||
        !ruledRow(curveOf(secondId).get(), secondPick, surftab1, n, second))
      return OdDbEntityPtr();
    // The vertices go in row by row, the whole first curve before the second, to match the 2 by n
    // size given to the mesh.
    for (const auto* row : {&first, &second})
      for (const OdGePoint3d& p : *row) appendMeshVertex(mesh.get(), db, p);
    return mesh;
  });
}

// ---- AI_TABSURF

namespace {
// The path's points: a curve with a spline form at equal parameter steps, an optimised polyline by its
// pieces (straight ones by their end points, arcs in `divisions` steps). False when the build cannot go on.
bool tabulatedPath(const OdDbCurve* path, int32_t divisions, std::vector<OdGePoint3d>& points) {
  points.clear();
  const bool closed = path->isClosed();
  OdDbSpline* spline = nullptr;
  if (path->getSpline(spline) == eOk && spline != nullptr) {
    // Takes over the spline handed out by getSpline so that it is released on return. The spline
    // serves only as a test; the points are sampled from the path itself.
    OdDbSplinePtr held(spline, kOdRxObjAttach);
    return sampleCurve(path, divisions, closed ? divisions : divisions + 1, true, points);
  }
  OdGePoint3d start;
  double t0 = 0.0, t1 = 0.0;
  if (path->getStartPoint(start) != eOk || path->getStartParam(t0) != eOk || path->getEndParam(t1) != eOk)
    return false;
  points.push_back(start);
  OdGeDoubleArray cuts;
  // Cuts fall at the inner vertices only, since the start and end parameters are no cuts. A path
  // running from 0 to 4 is cut at 1, 2 and 3.
  for (double t = t0 + 1.0; t < t1; t += 1.0) cuts.append(t);
  OdRxObjectPtrArray pieces;
  if (path->getSplitCurves(cuts, pieces) != eOk) return false;
  std::vector<OdGePoint3d> samples;
  for (const OdRxObjectPtr& object : pieces) {
    OdDbPolylinePtr piece = OdDbPolyline::cast(object);
    // An unexpected piece type raises an error, unlike the failed curve calls around it, which
    // return false.
    if (piece.isNull()) throw OdError(eNotThatKindOfClass);
    if (piece->getBulgeAt(0) != 0.0) {
      if (!sampleCurve(piece.get(), divisions, divisions + 1, true, samples)) return false;
      // The first sample repeats the point where the previous piece ended, so it is left out. With
      // 6 divisions an arc is sampled at 7 points and adds 6; a straight piece adds 1.
      points.insert(points.end(), samples.begin() + 1, samples.end());
    } else {
      OdGePoint3d end;
      if (piece->getEndPoint(end) != eOk) return false;
      points.push_back(end);
    }
    // Returning true here does not mean the path fits: the caller must test the size again, and it
    // does so before narrowing the count. Stopping early merely saves walking the remaining
    // pieces.
    if (!fitsMeshSize(points.size())) return true;
  }
  OdGePoint3d end;
  if (!closed) {
    if (path->getEndPoint(end) != eOk) return false;
    points.push_back(end);
  }
  return true;
}
}  // namespace

// The path gives the first mesh row, and the second is that row moved by the vector between the
// direction curve's ends. The bends of a direction polyline have no effect.
void TabSurfaceMeshCommand::run(OdDbCommandContext* ctx, OdDbDatabase* database) {
  context = ctx;
  ReleasedAtEnd<OdDbCommandContextPtr, OdDbPolygonMeshPtr> done(context, mesh);
  const OvString unusable = meshText(4243, u"\nUnable to use the selected entity. Please pick again.");

  if (!pickCurve(database, meshText(4241, u"\nSelect entity to extrude: "), u"?", pathId, nullptr, unusable)) return;
  for (const OvString prompt = meshText(4242, u"\nSelect line or open polyline for extrusion path: ");;) {
    const Pick pick = pickOne(database, prompt, u"?", directionId, nullptr);
    if (pick == Pick::kCancel) return;
    if (pick == Pick::kAgain) continue;
    // Closed direction curves need no test of their own: their ends coincide, so the vector has
    // zero length and the pick is refused.
    OdDbCurvePtr direction = curveOf(directionId);
    OdGePoint3d a, b;
    if (direction.isNull()) {
      ovPrintError(unusable.c_str());
    } else if (direction->getStartPoint(a) != eOk || direction->getEndPoint(b) != eOk) {
      // Asked again without a word.
    } else if ((b - a).isZeroLength()) {
      refuse(4244, u"\nUnable to use the selected entity. Object not usable as direction vector. Please pick again.");
    } else if (directionId == pathId) {
      refuse(4245, u"\nYou already picked that object. Please pick again.");
    } else {
      break;
    }
  }

  commitMeshEntity(database, [&]() -> OdDbEntityPtr {
    const int32_t s1 = setting(u"SURFTAB1", database);
    OdDbCurvePtr path = curveOf(pathId), direction = curveOf(directionId);
    // The curves are opened anew from their ids, so the build repeats the checks made at the picks
    // and returns no entity if one fails.
    if (path.isNull() || direction.isNull()) return OdDbEntityPtr();
    std::vector<OdGePoint3d> points;
    if (!tabulatedPath(path.get(), s1, points)) return OdDbEntityPtr();
    // Many arc segments can gather more points than the 16-bit size holds.
    if (!fitsMeshSize(points.size())) return OdDbEntityPtr();
    OdGePoint3d a, b;
    if (direction->getStartPoint(a) != eOk || direction->getEndPoint(b) != eOk) return OdDbEntityPtr();
    const OdGeVector3d v = b - a;
    if (v.isZeroLength()) return OdDbEntityPtr();
    mesh = newPolygonMesh(database, 2, static_cast<int32_t>(points.size()), false, path->isClosed());
    for (const OdGePoint3d& p : points) appendMeshVertex(mesh.get(), database, p);
    // The second row must follow the order of the first so that each vertex faces its own copy.
    // With v = (0,0,5), the point (1,2,0) is paired with (1,2,5).
    for (const OdGePoint3d& p : points) appendMeshVertex(mesh.get(), database, p + v);
    return mesh;
  });
}
