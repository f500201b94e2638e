// Grip edits of the standard shapes B4 and T9, rings and springs, and the shape commit they all end in.
// Vertex lists are in drawing units and the definition's frame; w is the local drag, dw the drawing one.
#include "BarGeometry.h"
#include "BarUnits.h"
#include "Ge/GeLine3d.h"
#include "ReferenceShapes.h"
#include "YardDefinitions.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarRowReference.h"

using namespace barref;

namespace barref {

// Turns a grip drag into new vertices for the bar definition and a new insertion point for the
// reference. A shape's member applies the dragged grips one after another to its vertex list,
// using projections and line crossings to keep neighbouring segments in their directions, while a
// local insertion point collects how far the bar's start moves in the drawing. commitShapeVertices
// then rebases the list on its first vertex, hands it to the definition and updates the reference
// according to the returned status. A centre grip reached inside a grip loop moves the insertion
// point and returns at once, so vertex changes from earlier grips of that call are dropped.
OdGeVector3d Across(const OdGeVector3d& u, const OdGeVector3d& a) {
  const double aa = a.dotProduct(a);
  // Subtracts the part of u that runs along a: u (3,4,0) and a (2,0,0) give (0,4,0). A zero a has
  // no direction, so u comes back whole instead of being divided by zero.
  return aa > 0.0 ? u - a * (u.dotProduct(a) / aa) : u;
}

bool CrossLines(const OdGePoint3d& p, const OdGeVector3d& dp, const OdGePoint3d& q, const OdGeVector3d& dq,
                OdGePoint3d& out) {
  // A zero direction defines no line, so coinciding vertices count as "no crossing" and out stays
  // untouched.
  if (dp.isZeroLength() || dq.isZeroLength()) return false;
  return OdGeLine3d(p, dp).intersectWith(OdGeLine3d(q, dq), out);
}

bool HoldsGrip(const OdIntArray& grips, int value) {
  for (int g : grips)
    if (g == value) return true;
  return false;
}

}  // namespace barref

namespace {

OdGeVector3d turned(const OdGeVector3d& v) { return OdGeVector3d(-v.y, v.x, v.z); }  // +90 degrees about Z

// Re-places a vertex at the crossing of two lines; it stays when they do not cross.
void placeAt(OdGePoint3d& vertex, const OdGePoint3d& p, const OdGeVector3d& dp, const OdGePoint3d& q,
             const OdGeVector3d& dq) {
  // The crossing goes into a local first because callers pass the vertex itself as one of the line
  // points; it may change only once the intersection is known.
  OdGePoint3d x;
  if (CrossLines(p, dp, q, dq, x)) vertex = x;
}

}  // namespace

// Rewrites the caller's list in place: afterwards it starts at the origin and is scaled. The
// insertion must therefore already contain the move of the first vertex, since the rebasing
// removes it from the vertices.
Orva::ErrorStatus YlRcBarReference::commitShapeVertices(YlRcBarDefinition* definition, OdGePoint3dArray& vertices,
                                                        const OdGePoint3d& insertion, bool shared) {
  if (!vertices.isEmpty() && !vertices[0].isEqualTo(OdGePoint3d::kOrigin)) {
    // This has to be a copy, because the first pass of the loop turns vertices[0] into the origin.
    const OdGeVector3d back = vertices[0].asVector();
    for (OdGePoint3d& p : vertices) p -= back;
  }
  ScalePointsByUnits(vertices, false);
  // Read before the edit, so that the alignment below gets the base as it was together with the
  // matrix the edit returns.
  const OdGeMatrix3d base = definition->getBaseMatrix();
  OdDbObjectId newId = definition->objectId();
  OdGeMatrix3d returned;
  // A reference without an object id passes -1, whatever shared says.
  const TZBar::TzMakeTypes make = objectId().isNull() ? -1 : (shared ? 1 : 0);
  const Orva::ErrorStatus result = definition->editVertices(&vertices, objectId(), make, &newId, &returned);
  // These four codes count as success; with another result the insertion point is left alone.
  const bool success = result == 0 || result == 30 || result == 31 || result == 118;
  if (success && !insertion.isEqualTo(insPoint)) setInsPoint(insertion);
  // Kept because setBarDefinitionId replaces the member, while the filing step below still needs
  // the previous id.
  const OdDbObjectId oldId = barDefinitionId;
  // Only 31 and 118 can switch the reference to another definition, and only when the id really
  // differs; 0 and 30 keep the present one.
  const bool repointed = (result == 31 || result == 118) && oldId != newId;
  if (repointed) setBarDefinitionId(newId, false);
  alignRefByMatrix(base, nullptr, &returned);
  // As every grip edit ends: a bar of a yard definition gets its new shape filed under the yard's base.
  if (repointed && !objectId().isNull()) ApplyDefinitionBaseMatrix(newId, oldId, this, result == 118);
  return result;
}

// ---- B4: six vertices; the last leg must meet the line of S1 and stay longer than that crossing's
// distance from V5.

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtB4(YlRcBarDefinition* definition, int32_t,
                                                       const OdGeMatrix3d& matrix, OdGePoint3dArray& V,
                                                       const OdGePoint3dArray&, const OdIntArray& grips,
                                                       const OdGeVector3d& w, const OdGeVector3d& dw, bool shared) {
  if (V.size() != 6) return 5;  // the rules address six fixed vertices
  OdGePoint3d crossing;
  if (!CrossLines(V[1], V[2] - V[1], V[4], V[5] - V[4], crossing)) return 5;
  // Measured once, before a grip is applied, and used as the limit after each of them. A last leg
  // from (5,8) to (5,-2) that crosses the line of S1 at (5,0) gives 2, so the leg must stay longer
  // than 2.
  const double dmin = crossing.distanceTo(V[5]);
  const OdGePoint3dArray old = V;
  OdGePoint3d ip = insPoint;
  const auto shiftAll = [&](std::initializer_list<int> which, const OdGeVector3d& t) {
    for (int i : which) V[i] += t;
  };
  for (int g : grips) {
    switch (g) {
      case 0: {
        const OdGeVector3d s0 = old[1] - old[0];
        // Removing the part across the first leg leaves the drag along it, so the leg changes
        // length but not direction.
        const OdGeVector3d t = Across(w, turned(s0));
        // A drag that would bring V0 onto or past V1 is ignored. With s0 (10,0,0), a drag of
        // (12,3,0) gives t (12,0,0) and is skipped, while (4,3,0) leaves a leg of 6.
        if (!(t.isCodirectionalTo(s0) && t.length() >= s0.length())) {
          V[0] += t;
          ip += matrix * t;
        }
        break;
      }
      case 1:
        shiftAll({0, 1, 5}, w);
        ip += dw;
        // V4 moves to where the line through V1 and V5 meets the line of V3-V4, so that segment
        // keeps its direction. If V5 lies on V1 there is no direction to follow and V4 stays.
        placeAt(V[4], V[1], V[5] - V[1], V[3], V[4] - V[3]);
        break;
      case 2:
      case 3: V[g] += w; break;
      case 4: {
        // V0, V1 and V5 take only the part of the drag across the last leg, V4 takes all of it.
        // The difference runs along the leg, so the leg keeps its direction and only its length
        // changes.
        const OdGeVector3d t = Across(w, V[4] - V[5]);
        shiftAll({0, 1, 5}, t);
        V[4] += w;
        ip += matrix * t;
        break;
      }
      case 5: {
        const OdGeVector3d before = V[4] - V[5];
        V[5] += Across(w, turned(before));
        // Keeps the leg from ending short of V1. With V4 (0,10), V1 (0,0) and V5 (0,-3), a drag of
        // 5 upwards puts V5 at (0,2), on the V4 side of V1, so it is set back to (0,0).
        if (before.isCodirectionalTo(V[5] - V[1])) V[5] = V[1];
        break;
      }
      case 6:
      case 10: {
        // Taken from the old vertices because V4 is shifted before its crossing is worked out; the
        // present V3-V4 would already be tilted.
        const OdGeVector3d along = old[3] - old[4];
        const OdGeVector3d t = Across(w, V[4] - V[5]);
        shiftAll({0, 1, 4, 5}, t);
        ip += matrix * t;
        placeAt(V[4], V[3], along, V[4], V[5] - V[4]);
        break;
      }
      case 7: {
        // Moves S1 parallel to itself through the dragged point. V1 slides along the line of the
        // last leg, taking V0 and V5 with it, and V2 slides along the line of V2-V3.
        const OdGePoint3d through = V[2] + w;
        const OdGeVector3d m = V[1] - V[2];
        OdGePoint3d x;
        if (CrossLines(through, m, V[4], V[5] - V[4], x)) {
          const OdGeVector3d shift = x - V[1];
          V[1] = x;
          shiftAll({0, 5}, shift);
          ip += matrix * shift;
        }
        placeAt(V[2], through, m, V[2], V[3] - V[2]);
        break;
      }
      case 8: {
        // Offsets the segment V2-V3 while its ends slide along the neighbouring segments. With V1
        // (0,0), V2 (10,0), V3 (10,8), V4 (0,8) and a drag of (2,5), V2 becomes (12,0) and V3
        // (12,8). V0 stays, so the insertion point does too.
        const OdGePoint3d through = V[2] + w;
        const OdGeVector3d m = V[2] - V[3];
        const OdGePoint3d v1 = V[1], v2 = V[2], v3 = V[3], v4 = V[4];
        placeAt(V[2], through, m, v1, v2 - v1);
        placeAt(V[3], through, m, v3, v4 - v3);
        break;
      }
      case 9: {
        // The same parallel offset for V3-V4, whose ends slide along V2-V3 and the last leg.
        const OdGePoint3d through = V[3] + w;
        const OdGeVector3d m = V[3] - V[4];
        const OdGePoint3d v2 = V[2], v3 = V[3], v4 = V[4], v5 = V[5];
        placeAt(V[3], through, m, v2, v3 - v2);
        placeAt(V[4], through, m, v4, v5 - v4);
        break;
      }
      default: break;
    }
    // Checked after each grip, and a leg of exactly dmin is refused as well. Returning here skips
    // the commit, so the definition and the insertion point stay as they were.
    if (V[4].distanceTo(V[5]) <= dmin) return 353;
    if (g == 11) {
      setInsPoint(insPoint + dw);
      return 0;
    }
  }
  return commitShapeVertices(definition, V, ip, shared);
}

// ---- T9: three half-circle bends, with end legs (11 vertices) or without (9).

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtT9(YlRcBarDefinition* definition, int32_t,
                                                       const OdGeMatrix3d& matrix, OdGePoint3dArray& V,
                                                       const OdGePoint3dArray&, const OdIntArray& grips,
                                                       const OdGeVector3d& w, const OdGeVector3d& dw, bool shared) {
  const int n = static_cast<int>(V.size());
  if (n != 11 && n != 9) return 5;  // the rules address fixed vertex positions
  const bool legs = n == 11;
  // The centre grip is 15 with legs and 11 without.
  const int k = legs ? 8 : 6, centre = 2 * k - 1;
  OdGePoint3d ip = insPoint;
  if ((grips.size() == 1 && grips[0] == centre) || static_cast<int>(grips.size()) == n) {
    ip += dw;
    setInsPoint(ip);
    return commitShapeVertices(definition, V, ip, shared);
  }
  // Bends (start, middle, end) and the grips on their middles and on the start side.
  const int b1 = legs ? 1 : 0, b2 = legs ? 4 : 3, b3 = legs ? 7 : 6;
  const std::initializer_list<int> middles = legs ? std::initializer_list<int>{9, 11, 13}
                                                  : std::initializer_list<int>{6, 8, 10};
  const std::initializer_list<int> startSide = legs ? std::initializer_list<int>{0, 1, 4, 5, 8, 12}
                                                    : std::initializer_list<int>{0, 3, 4, 9};
  const auto in = [](std::initializer_list<int> list, int g) {
    for (int x : list)
      if (x == g) return true;
    return false;
  };
  // Along the straight parts: from V1 to V0 with legs, otherwise from V0 to the end of the second
  // bend. The first bend's middle lies on the opposite side of its centre, which the rebuilding
  // below relies on.
  const OdGeVector3d dir = (legs ? V[0] - V[1] : V[5] - V[0]).normal();
  const OdGeVector3d perp = turned(dir);
  for (int g : grips) {
    if (g == centre) {
      setInsPoint(insPoint + dw);
      return 0;
    }
    if (in(middles, g)) {
      // Leaves the drag along the straight parts, so moving a bend lengthens or shortens them
      // without tilting them.
      const OdGeVector3d q = Across(w, perp);
      const int which = g == *middles.begin() ? 0 : (g == *(middles.begin() + 1) ? 1 : 2);
      if (which == 1) {
        for (int i = b2; i <= b2 + 2; ++i) V[i] += q;
      } else {
        // The first and third bends move together with their legs, whichever of the two is
        // dragged. V0 is among them, so the insertion point follows; for the second bend it does
        // not.
        for (int i = 0; i <= b1 + 2; ++i) V[i] += q;
        for (int i = b3; i < n; ++i) V[i] += q;
        ip += matrix * q;
      }
      continue;
    }
    // Any other grip: all three bends change their width and stay half circles.
    const OdGeVector3d p = Across(w, dir);
    // One side of the bar follows the drag and the other stays, so the middles between them move
    // by half.
    V[b1 + 1] += p / 2.0;
    V[b2 + 1] += p / 2.0;
    V[b3 + 1] += p / 2.0;
    const OdGePoint3d a1m = V[b1 + 1];
    OdGePoint3d u;
    OdGeVector3d o;
    // The fixed side is the bend's end for a start-side grip and its start otherwise. In both
    // cases o points from the middle line to the start side, and its length is the new radius.
    if (in(startSide, g)) {
      if (!CrossLines(a1m, perp, V[b1 + 2], dir, u)) continue;
      o = a1m - u;
    } else {
      if (!CrossLines(a1m, perp, V[b1], dir, u)) continue;
      o = u - a1m;
    }
    // Rebuilds the half circle from its middle. With dir (0,1), V1 (0,0), V3 (4,0) and middle
    // (2,-2), a start-side drag of (-2,0) moves the middle to (1,-2); the radius becomes 3, the
    // centre (1,1), V1 (-2,1) and V3 (4,1).
    const OdGePoint3d c1 = a1m + dir * o.length();
    // Both shifts must be taken before the two ends are overwritten; the third bend, the legs and
    // the insertion point reuse them.
    const OdGeVector3d v = (c1 + o) - V[b1], s = (c1 - o) - V[b1 + 2];
    V[b1] = c1 + o;
    V[b1 + 2] = c1 - o;
    const OdGePoint3d c2 = V[b2 + 1] - dir * o.length();
    V[b2 + 2] = c2 + o;
    V[b2] = c2 - o;
    V[b3] += v;
    V[b3 + 2] += s;
    if (legs) {
      V[0] += v;
      V[n - 1] += s;
    }
    ip += matrix * v;
  }
  return commitShapeVertices(definition, V, ip, shared);
}

// ---- rings and springs: face-on their diameter (or helix radius), edge-on their outline or height.

namespace {

// The drag seen in the view: across the normal face-on, across the view edge-on, nothing otherwise; local.
OdGeVector3d viewDrag(const OdGeVector3d& offset, const OdGeVector3d& normal, const OdGeVector3d& view,
                      const OdGeMatrix3d& inverse, bool& faceOn, bool& edgeOn) {
  // An oblique or zero view sets neither flag, so the ring and spring loops match no grip and
  // commit their points unchanged.
  faceOn = !view.isZeroLength() && normal.isParallelTo(view);
  edgeOn = !view.isZeroLength() && !faceOn && normal.isPerpendicularTo(view);
  if (faceOn) return inverse * Across(offset, normal);
  if (edgeOn) return inverse * Across(offset, view);
  return OdGeVector3d();
}

OdGePoint3dArray gripPointsOf(const YlRcBarVertexArray& g) {
  OdGePoint3dArray p;
  for (int i = 0; i < g.length(); ++i) p.append(g.getAt(i)->point);
  return p;
}

}  // namespace

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtRing(YlRcBarDefinitionRing* definition, const OdIntArray& grips,
                                                         const OdGeVector3d& offset, const OdGeMatrix3d& inverse,
                                                         const OdGeMatrix3d& matrix, bool shared) {
  YlRcBarVertexArray g;
  const Orva::ErrorStatus status = getBarGripVerts(g);
  if (status != 0) return status;
  if (g.length() < 2) return 5;
  const OdGeVector3d view = viewVector();
  // With every grip selected the entity is translated as a whole and its definition is not edited.
  if (static_cast<int>(grips.size()) == getNrGripPointsRing(definition, matrix, view)) {
    subTransformBy(OdGeMatrix3d::translation(offset));
    return 0;
  }
  OdGePoint3dArray P = gripPointsOf(g);
  const OdGePoint3d c = P[0] + (P[1] - P[0]) / 2.0;
  const double r = P[0].distanceTo(P[1]) / 2.0;
  const OdGeVector3d u = (P[0] - P[1]).normal();
  bool faceOn = false, edgeOn = false;
  const OdGeVector3d w = viewDrag(offset, normal, view, inverse, faceOn, edgeOn);
  OdGePoint3d ip = insPoint;
  for (int grip : grips) {
    if (faceOn && grip == 0) {
      // Only the distance from the centre counts, not the direction of the drag. With c (0,0) and
      // P[0] (5,0), a drag of (1,8) reaches (6,8), so the radius is 10 and the ends become (10,0)
      // and (-10,0).
      const double rho = (P[0] + w).distanceTo(c);
      P[0] = c + u * rho;
      P[1] = c - u * rho;
    } else if (faceOn && grip == 1) {
      if (YlRcBarRowReference::cast(this).isNull()) setInsPoint(insPoint + Across(offset, normal));
      return 0;
    } else if (edgeOn && (grip == 0 || grip == 1)) {
      // The direction in the ring's plane across the view, along which the ring shows its full
      // diameter. Grip 1 drags one end of that outline, grip 0 the other.
      const OdGeVector3d e = (inverse * normal.crossProduct(view)).normal();
      OdGePoint3d a = c - e * r, b = c + e * r;
      (grip == 1 ? a : b) += w;
      const double rho = a.distanceTo(b) / 2.0;
      P[0] = c + u * rho;
      P[1] = c - u * rho;
      // The opposite end of the outline stays, so the centre moves by half the drag: pulling one
      // end of a 10 long outline out by 4 gives a radius of 7 and a shift of 2.
      ip += Across(Across(matrix * w, normal), view) / 2.0;
    }
  }
  return commitShapeVertices(definition, P, ip, shared);
}

Orva::ErrorStatus YlRcBarReference::moveGripPointsAtSpring(YlRcBarDefinitionSpring* definition,
                                                           const OdIntArray& grips, const OdGeVector3d& offset,
                                                           const OdGeMatrix3d& inverse, const OdGeMatrix3d& matrix,
                                                           bool shared) {
  YlRcBarVertexArray g;
  const Orva::ErrorStatus status = getBarGripVerts(g);
  if (status != 0) return status;
  if (g.length() < 3) return 5;
  const OdGeVector3d view = viewVector();
  if (static_cast<int>(grips.size()) == getNrGripPointsSpring(definition, matrix, view)) {
    subTransformBy(OdGeMatrix3d::translation(offset));
    return 0;
  }
  OdGePoint3dArray P = gripPointsOf(g);
  bool faceOn = false, edgeOn = false;
  const OdGeVector3d w = viewDrag(offset, normal, view, inverse, faceOn, edgeOn);
  OdGePoint3d ip = insPoint;
  for (int grip : grips) {
    if (faceOn && grip == 0) {
      P[0] += w;
    } else if (faceOn && grip == 1) {
      if (YlRcBarRowReference::cast(this).isNull()) setInsPoint(insPoint + Across(offset, normal));
      return 0;
    } else if (edgeOn && (grip == 0 || grip == 1)) {
      // The sideways part is removed, leaving the drag along the spring's axis.
      const OdGeVector3d d = Across(w, inverse * normal.crossProduct(view));
      if (grip == 1) {
        P[2] += d;
      } else {
        // Dragging the start changes the height the other way and moves the insertion point along,
        // so the far end stays. At a height of 20, a drag of 3 towards the far end leaves 17.
        P[2] -= d;
        ip += Across(matrix * d, view);
      }
    }
  }
  return commitShapeVertices(definition, P, ip, shared);
}
