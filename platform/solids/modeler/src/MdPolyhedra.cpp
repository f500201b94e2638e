// Polyhedral solids from corner points: wedges, tetrahedra, pyramids with a point or a ridge on top,
// hexahedra and polyhedra from face index lists, each built by the mesh body builder.
#include <cmath>

#include "Ge/GeExtents3d.h"
#include "Ge/GeMatrix3d.h"
#include "MdModeler.h"

namespace md {

namespace {

bool allFinite(const OdGePoint3dArray& v) {
  for (const OdGePoint3d& p : v)
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
  return true;
}

// The reduction of the vertices' bounding box (the kit's extents rule) and the vertices scaled down
// about the first one by it.
double reduceVertices(OdGePoint3dArray& v) {
  // An empty array has no first vertex to start the box from or to scale about. createPolyhedron
  // can reach this, since it tests only its index list for emptiness.
  if (v.isEmpty()) return 1.0;
  OdGePoint3d lo = v[0], hi = v[0];
  for (const OdGePoint3d& p : v) {
    lo.x = std::min(lo.x, p.x), lo.y = std::min(lo.y, p.y), lo.z = std::min(lo.z, p.z);
    hi.x = std::max(hi.x, p.x), hi.y = std::max(hi.y, p.y), hi.z = std::max(hi.z, p.z);
  }
  const double f = reductionFactor(lo.distanceTo(hi));
  if (f > 1.0) {
    // Scaling about the first vertex keeps that corner where the caller put it while the others
    // move towards it. With a factor of 10, vertices (5,0,0) and (20005,0,0) become (5,0,0) and
    // (2005,0,0).
    const OdGeMatrix3d s = OdGeMatrix3d::scaling(1.0 / f, v[0]);
    for (OdGePoint3d& p : v) p.transformBy(s);
  }
  return f;
}

void reverseFace(AsMeshFace& f) {
  // A 0 in the last slot marks a triangle, and it must stay last. So {1,2,4,0} becomes {4,2,1,0},
  // while the quadrilateral {1,4,3,2} becomes {2,3,4,1}.
  int n = f.vertex[3] ? 4 : 3;
  for (int i = 0; i < n / 2; ++i) std::swap(f.vertex[i], f.vertex[n - 1 - i]);
}

// All faces inside out when the reference point lies on the outer side of the base.
void orient(std::vector<AsMeshFace>& faces, const OdGePoint3dArray& v, const OdGePoint3d& reference) {
  const AsMeshFace& base = faces[0];
  const OdGePoint3d &a = v[base.vertex[0] - 1], &b = v[base.vertex[1] - 1], &c = v[base.vertex[2] - 1];
  // The first face must be the base, wound so that its normal points away from the solid. For a
  // tetrahedron with corners (0,0,0), (1,0,0), (0,1,0) the base {1,3,2} has the normal (0,0,-1): a
  // fourth corner at z = 1 gives -1 and the faces stay, one at z = -1 gives 1 and all are
  // reversed. Reversing all of them together keeps neighbouring faces consistent.
  const OdGeVector3d n = (b - a).crossProduct(c - b);
  if (n.dotProduct(reference - a) > SPAresabs)
    for (AsMeshFace& f : faces) reverseFace(f);
}

void checkPlanar(const std::vector<AsMeshFace>& faces, const OdGePoint3dArray& v) {
  for (const AsMeshFace& f : faces) {
    if (!f.vertex[3]) continue;
    const OdGePoint3d& v0 = v[f.vertex[0] - 1];
    // Face entries are vertex numbers from 1, hence the subtraction. The first three corners span
    // the plane, and the fourth must lie in it within the general tolerance. Triangles are skipped
    // as they are flat by nature.
    const OdGeVector3d n = (v[f.vertex[1] - 1] - v0).crossProduct(v[f.vertex[2] - 1] - v0);
    if (!(v[f.vertex[3] - 1] - v0).isPerpendicularTo(n, OdGeContext::gTol)) fail();
  }
}

// Decides when a reduced size is reported: BeforeBuilding reports even if the build then fails,
// AfterSuccess only once the body has been handed out.
enum class Message { None, BeforeBuilding, AfterSuccess };

// Steps 8 to 10 of the common sequence: build, check, place, colour, hand out.
int32_t buildPolyhedron(const OdGePoint3dArray& v, const std::vector<AsMeshFace>& faces,
                        const OdGeMatrix3d* placement, int32_t colour, double factor, Message when, ENTITY*& out) {
  if (factor > 1.0 && when == Message::BeforeBuilding) reportScaledResult();
  // The holder deletes the body on each early return and on an exception. out is set only after
  // colouring has succeeded, so a caller never receives a half-finished body.
  TAutoPtr<BODY> body(makeBodyFromMesh(v, faces));
  if (!body.get()) return 0;
  checkEntityOrThrow(body.get());
  // The placement comes after the reduction and is not reduced itself: a placement that moves by
  // 100 moves the smaller body by the full 100.
  if (placement) setLastError(api_transform_entity(body.get(), transfFromMatrix(*placement)));
  if (!setEntityColor(body.get(), colour)) return 0;
  out = body.release();
  if (factor > 1.0 && when == Message::AfterSuccess) reportScaledResult();
  return 1;
}

// Operations 36 to 40: the vertices of the table, their faces oriented by the reference point, the
// quadrilaterals checked planar.
int32_t fromCorners(OdGePoint3dArray v, std::vector<AsMeshFace> faces, const OdGePoint3d& reference, bool planarCheck,
                    const OdGeMatrix3d* placement, int32_t colour, Message when, ENTITY*& out) {
  out = nullptr;
  // Finiteness is tested before reduceVertices, because the loop in reductionFactor would not end
  // for an infinite size.
  if (!allFinite(v) || !std::isfinite(reference.x) || !std::isfinite(reference.y) || !std::isfinite(reference.z))
    return 0;
  const double f = reduceVertices(v);
  // The reference point is not scaled, yet the side test still holds: the base of each corner
  // table starts at vertex 1, which is the fixed point of the scaling, so the reference stays on
  // the same side of the base plane.
  orient(faces, v, reference);
  if (planarCheck) checkPlanar(faces, v);
  return buildPolyhedron(v, faces, placement, colour, f, when, out);
}

OdGePoint3dArray pointsOf(std::initializer_list<OdGePoint3d> points) {
  OdGePoint3dArray v;
  for (const OdGePoint3d& p : points) v.append(p);
  return v;
}

}  // namespace

// The first three points are one triangle and the last three the other, with p[i] joined to p[i +
// 3]. The order of the points fixes the vertex numbers in the face table, so the two must be
// changed together.
int32_t CMdModeler::createWedgeFromPoints(const OdGePoint3d p[6], const OdGeMatrix3d* placement, int32_t colour,
                                          ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    return fromCorners(pointsOf({p[0], p[1], p[2], p[3], p[4], p[5]}),
                       {{{1, 3, 2, 0}}, {{4, 5, 6, 0}}, {{1, 2, 5, 4}}, {{2, 3, 6, 5}}, {{3, 1, 4, 6}}}, p[3], true,
                       placement, colour, Message::BeforeBuilding, out);
  });
}

int32_t CMdModeler::createTetrahedron(const OdGePoint3d p[4], const OdGeMatrix3d* placement, int32_t colour,
                                      ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    // With four triangles there is nothing to check for planarity.
    return fromCorners(pointsOf({p[0], p[1], p[2], p[3]}), {{{1, 3, 2, 0}}, {{1, 2, 4, 0}}, {{2, 3, 4, 0}}, {{3, 1, 4, 0}}},
                       p[3], false, placement, colour, Message::BeforeBuilding, out);
  });
}

namespace {
// Two faces that meet at an edge run along it in opposite directions, as 1 to 4 in the base and 4
// to 1 in the first side. An edited entry has to keep this, or the faces no longer agree on which
// side is outside.
const std::vector<AsMeshFace> kPyramidFaces = {{{1, 4, 3, 2}}, {{4, 1, 5, 0}}, {{1, 2, 5, 0}}, {{2, 3, 5, 0}}, {{3, 4, 5, 0}}};
}

int32_t CMdModeler::createPyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& apex,
                                            const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    return fromCorners(pointsOf({base[0], base[1], base[2], base[3], apex}), kPyramidFaces, apex, true, placement,
                       colour, Message::BeforeBuilding, out);
  });
}

int32_t CMdModeler::createRidgePyramidFromPoints(const OdGePoint3d base[4], const OdGePoint3d& p5, double length,
                                                 const OdGeMatrix3d* placement, int32_t colour, ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (!std::isfinite(length)) return 0;
    // The ridge runs level from its start towards the middle of p1 and p3.
    const OdGeVector3d towards(0.5 * (base[0].x + base[2].x) - p5.x, 0.5 * (base[0].y + base[2].y) - p5.y, 0.0);
    OdGePoint3d p6 = p5;
    if (towards.length() > OdGeContext::gTol.equalVector()) p6 = p5 + towards.normal(OdGeContext::gTol) * length;
    else if (length != 0.0)
      return 0;  // a start above that middle gives the ridge no direction
    // A ridge of no length would give two coinciding vertices and collapsed faces, so it is built
    // as a pyramid with its apex at p5.
    if (p6.isEqualTo(p5, OdGeContext::gTol))
      return fromCorners(pointsOf({base[0], base[1], base[2], base[3], p5}), kPyramidFaces, p5, true, placement, colour,
                         Message::BeforeBuilding, out);
    return fromCorners(pointsOf({base[0], base[1], base[2], base[3], p5, p6}),
                       {{{1, 4, 3, 2}}, {{4, 1, 5, 0}}, {{1, 2, 6, 5}}, {{2, 3, 6, 0}}, {{3, 4, 5, 6}}}, p5, true,
                       placement, colour, Message::BeforeBuilding, out);
  });
}

int32_t CMdModeler::createHexahedron(const OdGePoint3d p[8], const OdGeMatrix3d* placement, int32_t colour,
                                     ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    // The first four points are the base and the last four the opposite face, with p[i] joined to
    // p[i + 4]. The fifth point serves as the reference for the side test.
    return fromCorners(pointsOf({p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}),
                       {{{1, 4, 3, 2}}, {{5, 6, 7, 8}}, {{1, 2, 6, 5}}, {{2, 3, 7, 6}}, {{3, 4, 8, 7}}, {{4, 1, 5, 8}}},
                       p[4], true, placement, colour, Message::AfterSuccess, out);
  });
}

int32_t CMdModeler::createPolyhedron(const OdGePoint3dArray& vertices, const OdArray<int32_t>& indices, int32_t colour,
                                     ENTITY*& out) {
  return locked([&] {
    lastError = 0;
    out = nullptr;
    if (indices.isEmpty() || !allFinite(vertices)) return 0;
    // A copy is scaled, so the caller's vertices stay as they are.
    OdGePoint3dArray v = vertices;
    const double f = reduceVertices(v);
    if (indices.size() % 4 != 0) return 0;
    const int32_t n = (int32_t)v.size();
    std::vector<AsMeshFace> faces;
    for (unsigned i = 0; i < indices.size(); i += 4) {
      AsMeshFace rec{{indices[i], indices[i + 1], indices[i + 2], indices[i + 3]}};
      // Every entry a vertex number or 0, and no 0 before a used entry.
      for (int k = 0; k < 4; ++k) {
        if (rec.vertex[k] > n || rec.vertex[k] < 0) return 0;
        // Zeros may only fill the end of a record: {1,2,3,0} passes as a triangle, while {1,0,3,0}
        // is refused because a vertex follows a 0.
        if (k > 0 && rec.vertex[k] != 0 && rec.vertex[k - 1] == 0) return 0;
      }
      faces.push_back(rec);
    }
    // Neither orient nor checkPlanar is called for a free polyhedron, so the winding of the
    // caller's faces reaches the mesh builder unchanged.
    return buildPolyhedron(v, faces, nullptr, colour, f, Message::AfterSuccess, out);
  });
}

}  // namespace md
