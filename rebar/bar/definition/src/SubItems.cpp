// Sub-items of the bars of a row: the displacements that bring each bar's free vertices onto the row's
// boundary or guide curves, and the merging of equal sub-items once every bar has its own.
#include <algorithm>
#include <cmath>
#include <vector>

#include "BarGeometry.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DefinitionInternal.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "UnitsAndInputs.h"
#include "YlRcBarDefinition.h"

using namespace bardef;

namespace {

// The scaling is about the origin, so a definition point p goes to the drawing as placement *
// scaling * p; toLocal undoes exactly that product.
OdGeMatrix3d unitScaling() {
  UnitsAndInputs units;
  return OdGeMatrix3d::scaling(units.getUnitFactor(), OdGePoint3d::kOrigin);
}

// Drawing coordinates back to the definition's: through the inverse of the placement, then of the scaling.
OdGePoint3d toLocal(const OdGePoint3d& point, const OdGeMatrix3d& placement, const OdGeMatrix3d& scaling) {
  OdGeTol tol(1e-10, 1e-10);
  OdGeMatrix3d placementInverse, scalingInverse;
  SafeInverse(placementInverse, placement, tol);
  SafeInverse(scalingInverse, scaling, tol);
  OdGePoint3d p = point;
  // The placement came last on the way out, so it is taken off first. With a factor of 10 and an
  // offset of 100, a local x of 2 is drawn at 120; back it goes to 20 and then to 2. The other
  // order would divide the offset too.
  p.transformBy(placementInverse);
  p.transformBy(scalingInverse);
  return p;
}

// An arc segment takes up two steps in the vertex list, its start and its middle, where a straight
// one takes one. The count is therefore the number of vertices a bar has beyond those of an
// all-straight bar, which both size checks below rely on.
int arcStartCount(const YlRcBarVertexArray& v) {
  int a = 0;
  for (int i = 0; i < v.length(); ++i) a += v.getAt(i)->arcStart ? 1 : 0;
  return a;
}

// The record at the index, a new one for a negative index; null when the index names no record.
YlRcDistVector* subItemRecord(YlRcBarDefinition* d, int32_t& index) {
  // A negative index asks for a new record, and the number it got is written back through the
  // reference so that the caller can name it later. The definition's list owns the record from
  // here on.
  if (index < 0) {
    d->appendDistVec(new YlRcDistVector(d->vertices));
    index = static_cast<int32_t>(d->distVec->size()) - 1;
  }
  if (!d->distVec || index >= static_cast<int32_t>(d->distVec->size())) return nullptr;
  return (*d->distVec)[index];
}

// Where the moving end of a segment meets its boundary: candidate points in drawing coordinates.
OdGePoint3dArray arcCandidates(const OdDbEntity* boundary, const OdGePoint3d& a, const OdGePoint3d& mid,
                               const OdGePoint3d& p, const OdGeMatrix3d& toDrawing) {
  OdGePoint3dArray out;
  OdGeCircArc3d arc(a, mid, p);
  arc.transformBy(toDrawing);
  // The full circle is cut instead of the arc, so that a bend can be lengthened to a boundary
  // beyond its present sweep as well as shortened.
  const OdGeCircArc3d circle(arc.center(), arc.normal(), arc.radius());
  OdGePlane plane;
  OdDb::Planarity planarity = OdDb::kNonPlanar;
  if (boundary->getPlane(plane, planarity) != eOk || planarity != OdDb::kPlanar) return out;
  OdGeLine3d meet;
  // The boundary counts only by its plane, not by its outline. The two planes share a line, and
  // the circle meets that line in at most two points; parallel planes give no line and hence no
  // candidates.
  if (!OdGePlane(circle.center(), circle.normal()).intersectWith(plane, meet)) return out;
  int count = 0;
  OdGePoint3d p1, p2;
  if (circle.intersectWith(meet, count, p1, p2)) {
    if (count > 0) out.append(p1);
    if (count > 1) out.append(p2);
  }
  return out;
}

// false when the segment runs along the boundary's normal and takes no displacement.
bool lineCandidates(const OdDbEntity* boundary, const OdGePoint3d& a, const OdGePoint3d& p,
                    const OdGeMatrix3d& scaling, const OdGeMatrix3d& placement, OdGePoint3dArray& out) {
  // A temporary line, not added to any database, stands for the segment in the drawing, with the
  // scaling applied before the placement.
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(a);
  line->setEndPoint(p);
  line->transformBy(scaling);
  line->transformBy(placement);
  const OdDbPolyline* polyline = OdDbPolyline::cast(boundary);
  const OdGeVector3d normal = polyline ? polyline->normal() : OdGeVector3d::kZAxis;
  const OdGeVector3d direction = line->endPoint() - line->startPoint();
  // Seen along the normal such a segment shrinks to a point, so there is no direction in which to
  // extend it.
  if (direction.isParallelTo(normal)) return false;
  bool bothExtended = false;
  // A polyline of one straight piece is taken as an endless line, so a segment passing beside its
  // ends still finds a point. With more vertices or a bulge only the segment is extended and the
  // boundary keeps its real extent.
  if (polyline && polyline->numVerts() == 2) bothExtended = std::fabs(polyline->getBulgeAt(0)) < 1e-10;
  line->intersectWith(boundary, bothExtended ? OdDb::kExtendBoth : OdDb::kExtendThis,
                      OdGePlane(OdGePoint3d::kOrigin, normal), out);
  // True says only that the segment could be tried: out may still be empty, and the caller then
  // leaves the displacements as they are.
  return true;
}

// The arc's middle refitted through its moved ends: the change of the middle vertex.
OdGeVector3d refitArcMiddle(const OdGePoint3d& p0, OdGePoint3d pm, OdGePoint3d pe, const OdGeVector3d& d,
                            const OdGeMatrix3d* extra) {
  if (extra) {
    pm.transformBy(*extra);
    pe.transformBy(*extra);
  }
  // The arc keeps its centre and radius and only its sweep changes. With t0 = 0 and the moved end
  // at t = 1.2, the new middle is taken at 0.6.
  const OdGeCircArc3d arc(p0, pm, pe);
  const double t0 = arc.paramOf(p0);
  const double t = arc.paramOf(pe + d);
  return arc.evalPoint((t - t0) / 2.0) - pm;
}

// Adds or takes off one displacement d at chosen vertices of a record. Indices outside the record
// are passed over, so the per-shape lists below may name vertices that a shorter bar does not
// have. It holds references, so it must not outlive the vectors and d.
struct Shift {
  OdArray<OdGeVector3d>& v;
  const OdGeVector3d& d;
  void add(int i) const {
    if (i >= 0 && i < static_cast<int>(v.size())) v[i] += d;
  }
  void sub(int i) const {
    if (i >= 0 && i < static_cast<int>(v.size())) v[i] -= d;
  }
  void add(std::initializer_list<int> list) const {
    for (int i : list) add(i);
  }
  void sub(std::initializer_list<int> list) const {
    for (int i : list) sub(i);
  }
};

bool isShapeOfFirstGroup(TypeShapeId t) { return t == 19 || t == 20 || t == 26 || t == 27 || t == 62; }

}  // namespace

// Moves one end of each segment that has a boundary onto it, along the segment's own line or
// circle, and stores the moves per vertex in the sub-item's record. An entry of 1 in ends moves
// the segment's end, any other value its start. The work is cumulative: each segment starts from
// the moves already in the record. Every path returns 0, also those that change no displacement.
Orva::ErrorStatus YlRcBarDefinition::makeSubItem(OdArray<void*> boundaries, OdArray<int32_t> ends,
                                                 OdGeMatrix3d placement, int32_t& subItem,
                                                 const OdGeMatrix3d* extra) {
  assertWriteEnabled();
  const OdGeMatrix3d scaling = unitScaling();
  if (!vertices || vertices->length() == 0) return 0;
  YlRcDistVector* record = subItemRecord(this, subItem);
  if (!record) return 0;
  const int n = static_cast<int>(boundaries.size());
  const int nv = vertices->length();
  // There is one boundary per segment here, null for a segment that stays. Three segments, one of
  // them an arc, need 3 + 1 + 1 = 5 vertices.
  if (static_cast<int>(ends.size()) != n || n + arcStartCount(*vertices) + 1 != nv) return 0;
  auto pt = [&](int i) { return vertices->getAt(i)->point; };
  auto arcAt = [&](int i) { return i >= 0 && i < nv && vertices->getAt(i)->arcStart; };

  // The vertex that ends a segment with a moving end, or starts one with a moving start, is free.
  vertices->getAt(0)->freeSegment = false;
  for (int seg = 0, v = 0; seg < n; ++seg) {
    // After this step v is the vertex that ends the segment: with an arc as the second of three
    // segments it runs 1, 3, 4.
    v += arcAt(v) ? 2 : 1;
    if (!boundaries[seg]) continue;
    const int f = ends[seg] == 1 ? v : v - 1;
    if (f >= 0 && f < nv) vertices->getAt(f)->freeSegment = true;
  }
  // The loops below index the displacements by vertex number, so the record must have one for each
  // vertex.
  if (static_cast<int>(record->vectors.size()) != nv) return 0;
  OdArray<OdGeVector3d>& vec = record->vectors;

  // s is the vertex that starts the segment. For an arc the branch below moves it on to the middle
  // vertex, and the step at the end of the loop then brings it to the next segment in both cases.
  for (int seg = 0, s = 0; seg < n && s < nv - 1; ++seg) {
    const OdDbEntity* boundary = static_cast<const OdDbEntity*>(boundaries[seg]);
    if (!boundary) {
      s += arcAt(s) ? 2 : 1;
      continue;
    }
    const int e = ends[seg] == 1 ? 1 : 0;
    // Both ends are shifted by what the moving end has already taken, so the segment keeps its
    // direction and only the remaining distance is looked for.
    const OdGeVector3d dv = vec[s + e];
    OdGePoint3d movingEnd;
    OdGePoint3dArray candidates;
    if (arcAt(s) && s + 2 < nv) {
      // With e = 1 the arc runs from s to s + 2 and its end moves; with e = 0 it is built
      // backwards, from s + 2 to s, so that the moving point comes last either way.
      const OdGePoint3d a = pt(s + 2 - 2 * e) + dv, mid = pt(s + 1) + dv;
      movingEnd = pt(s + 2 * e) + dv;
      ++s;
      OdGeMatrix3d toDrawing = placement * scaling;
      if (extra) toDrawing = toDrawing * *extra;
      candidates = arcCandidates(boundary, a, mid, movingEnd, toDrawing);
    } else {
      const OdGePoint3d a = pt(s + 1 - e) + dv;
      movingEnd = pt(s + e) + dv;
      if (!lineCandidates(boundary, a, movingEnd, scaling, placement, candidates)) {
        ++s;
        continue;
      }
    }
    if (!candidates.isEmpty()) {
      // The candidates are compared in the definition's coordinates, where movingEnd lies. The
      // shortest move wins, and of two equally near points the first stays.
      OdGePoint3d nearest = toLocal(candidates[0], placement, scaling);
      for (unsigned k = 1; k < candidates.size(); ++k) {
        const OdGePoint3d x = toLocal(candidates[k], placement, scaling);
        if (x.distanceTo(movingEnd) < nearest.distanceTo(movingEnd)) nearest = x;
      }
      // The z part is dropped so that the displacement stays in the plane of the shape.
      const OdGeVector3d d(nearest.x - movingEnd.x, nearest.y - movingEnd.y, 0.0);
      const Shift shift{vec, d};
      if (e == 1) {
        // A moved end hands its displacement on to the vertices behind it, so that the later
        // segments keep their length and direction. With closeStatus at -1 or below, a straight
        // segment with s = 1 in a bar of 4 vertices moves vertices 2 and 3. Otherwise the shape
        // type decides which vertices follow, and a type not listed moves none for a straight
        // segment.
        for (int c = s; c <= nv - 2; ++c) {
          if (c > 0 && arcAt(c - 1) && c == s) {
            vec[c] += refitArcMiddle(pt(c - 1) + vec[c - 1], pt(c) + vec[c], pt(c + 1) + vec[c + 1], d, extra);
            vec[c + 1] += d;
            ++c;
          } else if (closeStatus <= -1) {
            shift.add(c + 1);
          } else if (isShapeOfFirstGroup(typeShape)) {
            // In a bar of 5 vertices with straight segments, s = 2 moves 3, 4 and 0, and s = 3
            // moves 4, 0 and 1. The first and last vertex thus move together or not at all, which
            // keeps the two ends in place relative to each other.
            if (c <= s + 1) shift.add(c + 1);
            if (c == s && s >= 2) shift.add(s == 3 ? std::initializer_list<int>{0, 1} : std::initializer_list<int>{0});
          } else if (typeShape == 17) {
            // All later vertices get d, and the lists then correct the sum, whatever the order.
            // With 11 vertices and s = 0, vertices 1 to 10 are raised and 4, 5, 6 and 10 lowered
            // again, which leaves 1, 2, 3, 7, 8 and 9 moved.
            shift.add(c + 1);
            if (c == s && s == 0) shift.sub({4, 5, 6, 10});
            if (c == s && s == 3) shift.sub({7, 8, 9, 10});
            if (c == s && s == 6) shift.add({0, 1, 2, 3});
          } else if (typeShape == 34) {
            if (c <= s + 2) shift.add(c + 1);
            if (c == s && s >= 3) shift.add(s == 4 ? std::initializer_list<int>{0, 1} : std::initializer_list<int>{0});
          } else if (typeShape == 22) {
            if (c <= s + 1) shift.add(c + 1);
            if (c == s && s == 0) shift.add({3, 4, 5});
            if (c == s && s == 2) shift.add(5);
            if (c == s && s == 3) shift.add({0, 1});
          } else if (typeShape == 24) {
            if (c <= s + 1) shift.add(c + 1);
            if (c == s && s == 2) shift.add(0);
            if (c == s && s == 3) shift.add({0, 1});
            if (c == s && s == 4) shift.add({1, 2});
          }
        }
      } else {
        // The mirror case: a moved start takes the vertices before it along, so the loop runs from
        // vertex 0 up to s and shifts c itself instead of c + 1.
        for (int c = 0; c <= s; ++c) {
          if (arcAt(c) && s == c + 1 && c < nv - 2) {
            vec[c + 1] += refitArcMiddle(pt(c) + vec[c], pt(c + 1) + vec[c + 1], pt(c + 2) + vec[c + 2], d, extra);
            vec[c] += d;
            ++c;
          } else if (closeStatus <= -1) {
            shift.add(c);
          } else if (isShapeOfFirstGroup(typeShape)) {
            if (c >= s - 1) shift.add(c);
            if (c == s && s < 2) shift.add(s == 0 ? std::initializer_list<int>{4, 3} : std::initializer_list<int>{4});
          } else if (typeShape == 17) {
            shift.add(c);
            if (c == s && s == 3) shift.add({7, 8, 9, 10});
            if (c == s && s == 6) shift.sub({0, 1, 2, 3});
            if (c == s && s == 9) {
              // With s = 9 the loop raises 0 to 9; taking 4 to 6 back and adding 10 leaves 0 to 3
              // and 7 to 10 moved.
              shift.sub({4, 5, 6});
              shift.add(10);
            }
          } else if (typeShape == 34) {
            if (c >= s - 2) shift.add(c);
            if (c == s && s < 2) shift.add(s == 0 ? std::initializer_list<int>{5, 4} : std::initializer_list<int>{5});
          } else if (typeShape == 22) {
            shift.add(c);
            if (c == s && s == 1) shift.add({4, 5});
            if (c == s && s == 3) shift.sub({0, 1});
          } else if (typeShape == 24) {
            if (c >= s - 1) shift.add(c);
            if (c == s && s == 0) shift.add({3, 4});
            if (c == s && s == 1) shift.add({4, 5});
            if (c == s && s == 2) shift.add(5);
            if (c == s && s == 4) shift.add(0);
          }
        }
      }
    }
    ++s;
  }
  return 0;
}

// Here the curves belong to vertices, not to segments: each one is cut by the bar's plane and its
// vertex is put on the cut. A displacement is set outright, not added to the earlier one, so a
// repeated call with the same curves gives the same result. A vertex without a curve, or whose
// curve misses the plane, keeps what it had.
Orva::ErrorStatus YlRcBarDefinition::makeSubItemNew(OdArray<void*> curves, OdArray<int32_t> ends,
                                                    OdGeMatrix3d placement, int32_t& subItem, const OdGeMatrix3d*) {
  assertWriteEnabled();
  const OdGePlane barPlane(placement.getCsOrigin(), placement.getCsZAxis());
  const OdGeMatrix3d scaling = unitScaling();
  if (!vertices || vertices->length() == 0) return 0;
  YlRcDistVector* record = subItemRecord(this, subItem);
  if (!record) return 0;
  const int n = static_cast<int>(curves.size());
  const int a = arcStartCount(*vertices);
  const int nv = vertices->length();
  // One curve per vertex, arc middles left out: 4 curves and one arc need 5 vertices.
  if (static_cast<int>(ends.size()) != n || n + a != nv) return 0;

  vertices->getAt(0)->freeSegment = true;
  for (int j = 0, v = 0; j + 1 < n; ++j) {
    v += vertices->getAt(v)->arcStart ? 2 : 1;
    if (curves[j] && v < nv) vertices->getAt(v)->freeSegment = true;
  }
  if (static_cast<int>(record->vectors.size()) != n + a) return 0;
  for (int k = 0, arcs = 0; k < n; ++k) {
    // Curve k belongs to vertex k plus the arc middles passed so far; arcs is therefore raised
    // only after the arc's own start is done.
    const int vi = k + arcs;
    if (vi >= nv) break;
    const YlRcBarVertex* vertex = vertices->getAt(vi);
    OdGePoint3d x, second;
    int count = 0;
    if (curves[k] && IntersectCurveWithPlane(static_cast<const OdDbEntity*>(curves[k]), barPlane, x, second, count,
                                             false)) {
      const OdGePoint3d local = toLocal(x, placement, scaling);
      const OdGeVector3d d(local.x - vertex->point.x, local.y - vertex->point.y, 0.0);
      record->vectors[vi] = d;
      // The middle has no curve of its own and moves along with the start of its arc.
      if (vertex->arcStart && vi + 1 < nv) record->vectors[vi + 1] = d;
    }
    if (vertex->arcStart) ++arcs;
  }
  return 0;
}

// Merges the sub-items of a row that are equal in shape or, between neighbours, in length, then
// renumbers items, sums the bar counts and looks for the finished shape in the drawing. Each entry
// of items is one bar and holds the number of its sub-item. It returns 353 for a mark without free
// length or without records, and otherwise the status of the search.
Orva::ErrorStatus YlRcBarDefinition::compareFreeItems(OdArray<int32_t>& items, OdArray<int32_t>& oldItems,
                                                      const OdChar* name, OdDbObjectId* idOut,
                                                      OdGeMatrix3d* matrixOut, OdArray<OdGeVector3d>* shifts) {
  assertWriteEnabled();
  if (!isFreeLengthItem() || !distVec) return 353;
  const OdArray<int32_t> incoming = items;
  auto referenced = [&items](int32_t index) {
    for (int32_t v : items)
      if (v == index) return true;
    return false;
  };
  auto closeGap = [&items](int32_t index) {
    // Names above a removed record go down by one so that they still mean the same record: with
    // record 1 gone, 0, 2, 2 becomes 0, 1, 1.
    for (int32_t& v : items)
      if (v > index) --v;
  };
  for (int32_t i = 0; i < static_cast<int32_t>(distVec->size());) {
    if (referenced(i)) {
      ++i;
      continue;
    }
    // The list holds plain pointers, so the record is deleted before its place is removed. The
    // index stays, as the next record moves into this place.
    delete (*distVec)[i];
    distVec->removeAt(i);
    closeGap(i);
  }
  oldItems = items;
  const OdArray<int32_t> afterUnreferenced = items;

  const int32_t count = static_cast<int32_t>(distVec->size());
  // The bars a sub-item counts go with the bars of the row: the first bar naming a sub-item carries its
  // count, and whichever sub-item a bar names at the end counts what the bar carries. Every bar is counted
  // once, however the merges by shape and by length renumber it.
  std::vector<int32_t> carried(items.size(), 0);
  {
    std::vector<bool> seen(count, false);
    for (unsigned k = 0; k < items.size(); ++k) {
      const int32_t v = items[k];
      if (v < 0 || v >= count || seen[v] || !(*distVec)[v]) continue;
      seen[v] = true;
      // If the bars name 0, 0, 1 and the records count 2 and 1, the bars carry 2, 0, 1. Should the
      // last bar be merged into record 0, that record ends with 3.
      carried[k] = (*distVec)[v]->barCount;
    }
  }
  std::vector<bool> merged(count, false);
  bool havePrevious = false;
  double previous = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    YlRcDistVector* first = (*distVec)[i];
    if (merged[i] || !first) continue;
    for (int32_t j = i + 1; j < count; ++j) {
      YlRcDistVector* later = (*distVec)[j];
      if (!later || merged[j]) continue;
      bool equal = false;
      if (shifts) {
        OdGeVector3d shift;
        equal = YlRcDistVector::isEqualShifted(*first, *later, shift);
        if (equal) {
          if (j < static_cast<int32_t>(shifts->size())) (*shifts)[j] = shift;
          merged[j] = true;
        }
      } else {
        equal = YlRcDistVector::isEqual(*first, *later);
      }
      // The record's number also serves as the position in items, which fits a row where bar j
      // names record j. The name is copied, not the number i, so a record equal to one already
      // merged passes on the first one's name.
      if (equal && j < static_cast<int32_t>(items.size()) && i < static_cast<int32_t>(items.size()))
        items[j] = items[i];
    }
    // Neighbours of the same length name one sub-item.
    const double length = getLength(true, true, true, i);
    if (havePrevious && i > 0 && i < static_cast<int32_t>(items.size()) && std::fabs(previous - length) < 0.001)
      items[i] = items[i - 1];
    // Each record is measured against the one before, not against the first of its group: lengths
    // 1000, 1000.0006 and 1000.0012 all end up under one name.
    previous = length;
    havePrevious = true;
  }
  for (unsigned k = 0; k < afterUnreferenced.size() && k < items.size(); ++k) {
    const int32_t v = afterUnreferenced[k];
    if (referenced(v) || v < 0 || v >= count || !(*distVec)[v]) continue;
    // The place is only emptied for now, so that the remaining numbers hold until the loop is
    // done. The null check above also keeps a number that occurs twice from being deleted twice.
    delete (*distVec)[v];
    (*distVec)[v] = nullptr;
  }
  for (int32_t i = 0; i < static_cast<int32_t>(distVec->size());) {
    if ((*distVec)[i]) {
      ++i;
      continue;
    }
    distVec->removeAt(i);
    closeGap(i);
  }
  const int32_t kept = static_cast<int32_t>(distVec->size());
  std::vector<int32_t> counted(kept, 0);
  std::vector<bool> named(kept, false);
  for (unsigned k = 0; k < items.size(); ++k) {
    const int32_t v = items[k];
    if (v < 0 || v >= kept) continue;
    counted[v] += carried[k];
    named[v] = true;
  }
  // Counts are replaced, not added to, since the bars already carry the old ones.
  for (int32_t i = 0; i < kept; ++i)
    if (named[i]) (*distVec)[i]->barCount = counted[i];
  // The caller gets back the numbering it passed in, from before the removals and merges.
  oldItems = incoming;
  bool reversed = false;
  // The search comes last because it has to see the merged records and their final counts.
  const Orva::ErrorStatus found =
      searchFreeBarShapeInDb(const_cast<OdChar*>(name), idOut, matrixOut, &reversed);
  // On a reversed match the bars are listed from the other end: 0, 0, 1 becomes 1, 0, 0.
  if (reversed) std::reverse(items.begin(), items.end());
  return found;
}
