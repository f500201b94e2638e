// Grip edits and stretching of a placed bar. The bar has no shape of its own: new vertex positions go to
// its definition's editVertices, which changes the mark in place, finds an equal mark or makes a new one;
// the bar then points to the mark that came back and is re-aligned so that it stays in place.
#include <cmath>

#include "BarGeometry.h"
#include "BarUnits.h"
#include "BarsInNoCut.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "ReferenceShapes.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"
#include "YardDefinitions.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcFormworkCut.h"

using namespace barref;

namespace {

// The mark text read as an integer (its leading digits).
int32_t markNumber(const OdString& mark) {
  int32_t n = 0;
  for (const OdChar* p = mark.c_str(); *p >= u'0' && *p <= u'9'; ++p) n = n * 10 + (*p - u'0');
  return n;
}

bool isSuccess(Orva::ErrorStatus s) { return s == 0 || s == 30 || s == 31 || s == 118; }

bool holds(const OdIntArray& list, int value) {
  for (int v : list)
    if (v == value) return true;
  return false;
}

void addMoved(int index) {
  if (!MovedGripVertices.contains(index)) MovedGripVertices.append(index);
}

// The working lists of an ordinary bar: every vertex point (arc middles included), the corners, one arc
// flag per segment and, per vertex, whether it belongs to an arc.
struct BarLists {
  OdGePoint3dArray points, corners;
  OdArray<bool> arcs;
  OdArray<int> onArc;
  TZBar::TzOpenTypes openType = -1;
  int count = 0;  // vertices of the definition
};

Orva::ErrorStatus readLists(YlRcBarDefinition* d, BarLists& l) {
  YlRcBarVertexArray v;
  const Orva::ErrorStatus status = d->getVertices(v, nullptr, nullptr, nullptr, nullptr, &l.openType);
  if (status != 0) return status;
  if (v.length() == 0) return 5;
  ScaleBarVertices(v, true);
  l.count = v.length();
  l.onArc.resize(l.count + 1, 0);
  for (int i = 0; i < l.count; ++i) {
    const YlRcBarVertex* x = v.getAt(i);
    l.points.append(x->point);
    if (i > 0 && v.getAt(i - 1)->arcStart) continue;  // an arc's middle is no corner
    l.corners.append(x->point);
    if (i < l.count - 1) l.arcs.append(x->arcStart && i + 2 < l.count);
    if (x->arcStart && i + 2 < l.count) l.onArc[i] = l.onArc[i + 1] = l.onArc[i + 2] = 1;
  }
  return 0;
}

// Travel directions of the arc through three points at its start and at its end.
void arcTangents(const OdGePoint3d& a, const OdGePoint3d& m, const OdGePoint3d& b, OdGeVector3d& start,
                 OdGeVector3d& end, OdGeVector3d& normal, OdGePoint3d& centre) {
  const OdGeCircArc3d arc(a, m, b);
  normal = arc.normal();
  centre = arc.center();
  start = normal.crossProduct(a - centre);
  end = normal.crossProduct(b - centre);
}

bool isArcPoints(const OdGePoint3d& a, const OdGePoint3d& m, const OdGePoint3d& b) {
  return !(m - a).crossProduct(b - a).isZeroLength();
}

}  // namespace

// ---- the edit's frame, the definition and its marks

Orva::ErrorStatus YlRcBarReference::beginVertexEdit(VertexEdit& e) {
  getMatrix(0, e.matrix);
  OdGeTol tol;
  tol.setEqualPoint(1e-10);
  SafeInverse(e.inverse, e.matrix, tol);
  // A stretch with a plane normal keeps its move in that plane before it is taken into the bar plane.
  e.local = e.inverse * (stretchNormal.isZeroLength() ? e.offset : e.offset.orthoProject(stretchNormal));
  e.local.z = 0.0;
  e.world = e.matrix * e.local;
  e.insertion = insPoint;
  e.row = !YlRcBarRowReference::cast(this).isNull();
  e.definition.reset(new PvReoDbObjectPointer<YlRcBarDefinition>(barDefinitionId, OdDb::kForWrite));
  if (e.definition->openStatus() != eOk) {
    const Orva::ErrorStatus status = e.definition->openStatus();
    e.definition.reset();
    return status;
  }
  YlRcBarDefinition* d = e.def();
  tempDefinition = d;
  e.owner = this;
  e.oldId = barDefinitionId;
  e.oldMark = d->getNrItem() ? OdString(d->getNrItem()) : OdString();
  e.yard = d->isKindOf(YlRcBarYardDefinition::desc());
  if (objectId().isNull()) return 0;
  // Shared: the mark lies in a second formwork cut, or the drawing holds another bar of it, listed by a
  // cut or not: an in-place change would reshape that bar too.
  OdDbObjectId second;
  if (d->getFormworkCut(1, &second) == 0) e.shared = true;
  {
    OdArray<OdDbObjectId> bars;
    MarkBars(d, bars);
    for (const OdDbObjectId& bar : bars)
      if (bar != objectId()) e.others = true;
    if (e.others) e.shared = true;
  }
  OdArray<OdDbObjectId> cuts;
  if (d->getFormworkCut(&cuts) == 0)
    for (const OdDbObjectId& cutId : cuts) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() == eOk) cut.object()->getReferences(e.oldId, e.references);
    }
  return 0;
}

// A straight bar of one segment whose new vertices only turn it (its length stays): the world motion that
// takes its old segment onto the new one; false for any other edit.
namespace {
bool turnOfStraightBar(bool row, const OdGeMatrix3d& placement, YlRcBarDefinition* d, const OdGePoint3dArray& points,
                       OdGeMatrix3d& motion) {
  if (row || points.size() != 2 || d->isA() != YlRcBarDefinition::desc()) return false;
  YlRcBarVertexArray v;
  if (d->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr) != 0 || v.length() != 2 || v.getAt(0)->arcStart)
    return false;
  ScaleBarVertices(v, true);
  const OdGeVector3d before = placement * (v.getAt(1)->point - v.getAt(0)->point);
  const OdGeVector3d after = placement * (points[1] - points[0]);
  const double length = before.length();
  if (length <= 0.0 || std::fabs(after.length() - length) > 1e-9 * std::max(1.0, length)) return false;
  if (after.isCodirectionalTo(before)) return false;
  const OdGeVector3d normal = (placement * OdGeVector3d::kZAxis).normal();
  const OdGePoint3d from = placement * v.getAt(0)->point, to = placement * points[0];
  motion = OdGeMatrix3d::translation(to - from) * OdGeMatrix3d::rotation(before.angleTo(after, normal), normal, from);
  return true;
}
}  // namespace

Orva::ErrorStatus YlRcBarReference::commitVertexEdit(VertexEdit& e, OdGePoint3dArray& points, bool stretch) {
  // Turned, a straight bar is still the same bar: it keeps its mark and lies in its new direction. Through
  // the definition the turned shape would meet its own mark as an equal one and be set back onto it.
  OdGeMatrix3d turn;
  if (!objectId().isNull() && turnOfStraightBar(e.row, e.matrix, e.def(), points, turn)) {
    e.release(*this);
    setInsPoint(turn * insPoint);
    setCoordSystem(OdGeVector3d(xAxis).transformBy(turn), OdGeVector3d(yAxis).transformBy(turn),
                   OdGeVector3d(normal).transformBy(turn), false);
    barCutChange(nullptr, false);
    return 0;
  }
  // The edit moved the insertion point with a moved first vertex as if that vertex lay at the definition's
  // origin; one that lay off it (a definition filed so) takes the insertion point along, since the
  // definition comes back with its first vertex at its origin.
  {
    YlRcBarVertexArray v;
    if (e.def()->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr) == 0 && v.length() > 0) {
      ScaleBarVertices(v, true);
      OdGeVector3d first = v.getAt(0)->point.asVector();
      if (!first.isZeroLength()) e.insertion += first.transformBy(e.matrix);
    }
  }
  if (!points.isEmpty() && !points[0].isEqualTo(OdGePoint3d::kOrigin) && points[0].asVector().length() > 0.0) {
    const OdGeVector3d back = points[0].asVector();
    for (OdGePoint3d& p : points) p -= back;
  }
  ScalePointsByUnits(points, false);
  YlRcBarDefinition* d = e.def();
  const OdGeMatrix3d base = d->getBaseMatrix();
  OdDbObjectId newId = e.oldId;
  OdGeMatrix3d returned;
  const TZBar::TzMakeTypes make = objectId().isNull() ? -1 : (e.shared ? 1 : 0);
  const Orva::ErrorStatus result = d->editVertices(&points, objectId(), make, &newId, &returned);
  e.release(*this);
  if (!isSuccess(result)) return result;
  if (!e.insertion.isEqualTo(insPoint)) setInsPoint(e.insertion);
  if (objectId().isNull()) return 0;
  if ((result == 31 || result == 118) && newId != e.oldId) setBarDefinitionId(newId, false);
  // A bar that re-points is re-aligned and tells its cuts even when the clean-up of the marks fails.
  const auto realign = [&]() {
    alignRefByMatrix(base, nullptr, &returned);
    barCutChange(nullptr, false);
  };
  // A plain mark its only bar left goes, and the equal one takes its number. A yard's number names no plain
  // mark (a plain mark of that number is another mark); a yard left by its last bar goes with the refiling.
  if (result == 31 && e.references.size() == 1 && !e.others && !e.yard && objectId().isValid()) {
    OdDbObjectId oldMarkId;
    if (GetBarDefinitionIdByName(e.oldMark.c_str(), oldMarkId) == 0) {
      {
        PvReoDbObjectPointer<YlRcBarDefinition> old(oldMarkId, OdDb::kForWrite);
        if (old.openStatus() != eOk) {
          realign();
          return old.openStatus();
        }
        old.object()->erase();
      }
      PvReoDbObjectPointer<YlRcBarDefinition> now(newId, OdDb::kForWrite);
      if (now.openStatus() != eOk) {
        realign();
        return now.openStatus();
      }
      if (stretch) now.object()->copyOverwrite(e.oldId);
      int32_t newMark = 0;
      now.object()->getNrItem(&newMark);
      if (markNumber(e.oldMark) < newMark) now.object()->setNrItem(e.oldMark.c_str(), false);
    }
  }
  alignRefByMatrix(base, nullptr, &returned);
  ApplyDefinitionBaseMatrix(newId, e.oldId, this, result == 118);
  barCutChange(nullptr, false);
  return 0;
}

// Rings, springs and the spatial shapes edit themselves.
Orva::ErrorStatus YlRcBarReference::moveShapeGrips(VertexEdit& e, const OdIntArray& indices,
                                                   const OdGeVector3d& offset, bool& handled) {
  YlRcBarDefinition* d = e.def();
  handled = true;
  Orva::ErrorStatus status = 0;
  if (auto* spring = YlRcBarDefinitionSpring::cast(d).get()) {
    status = moveGripPointsAtSpring(spring, indices, offset, e.inverse, e.matrix, e.shared);
  } else if (auto* ring = YlRcBarDefinitionRing::cast(d).get()) {
    status = moveGripPointsAtRing(ring, indices, offset, e.inverse, e.matrix, e.shared);
  } else if (auto* spatial = YlRcBarDefinitionSpatial::cast(d).get();
             spatial && SpatialVertexCount(d->getTypeShape()) > 0) {
    status = moveGripPointsAtSpatial(spatial, indices, offset, e.inverse, e.matrix, e.shared);
  } else {
    handled = false;
    return 0;
  }
  e.release(*this);
  barCutChange(nullptr, false);
  return status;
}

// ---- grip edit

OdResult YlRcBarReference::subMoveGripPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (objectId().isNull()) return eOk;
  assertWriteEnabled();
  MovedGripVertices.clear();
  const bool wasStretched = modifyFlag != 0;
  modifyFlag = 0;
  VertexEdit e;
  e.offset = offset;
  Orva::ErrorStatus status = beginVertexEdit(e);
  if (status != 0) return static_cast<OdResult>(status);
  bool handled = false;
  status = moveShapeGrips(e, indices, offset, handled);
  if (handled) return static_cast<OdResult>(status);

  YlRcBarDefinition* d = e.def();
  BarLists l;
  status = readLists(d, l);
  if (status != 0) {
    e.release(*this);
    return static_cast<OdResult>(status);
  }
  OdGePoint3dArray& P = l.points;
  const int n = static_cast<int>(P.size());
  const int k = static_cast<int>(l.corners.size());
  // The middle grip of a one-segment bar moves the bar (a row moves its bars itself).
  if (l.count == 2 && indices.size() == 1 && indices[0] == 2 && !e.row) {
    transformBy(OdGeMatrix3d::translation(offset));
    e.release(*this);
    barCutChange(nullptr, false);
    return eOk;
  }
  const TypeShapeId type = d->getTypeShape();
  if (type == 22 || type == 17) {
    status = type == 22 ? moveGripPointsAtB4(d, k, e.matrix, P, l.corners, indices, e.local, e.world, e.shared)
                        : moveGripPointsAtT9(d, k, e.matrix, P, l.corners, indices, e.local, e.world, e.shared);
    e.release(*this);
    return static_cast<OdResult>(status);
  }

  OdIntArray G = indices;
  OdGeVector3d d0 = e.local;  // a parallel bend narrows it for this and the later grips
  const auto onArc = [&](int g) { return g >= 0 && g < n && l.onArc[g] != 0; };
  const auto shift = [&](int c) { return shiftArcIndex(l.arcs, c); };
  const auto arcFlag = [&](int s) { return s >= 0 && s < static_cast<int>(l.arcs.size()) && l.arcs[s]; };
  // A stretch left the flag: grips on the same arc are a whole arc moved by the stretch; nothing more.
  if (wasStretched)
    for (int g : G) {
      if (static_cast<int>(G.size()) >= n) break;
      if (onArc(g) && ((holds(G, g + 1) && onArc(g + 1)) || (holds(G, g - 1) && onArc(g - 1)))) {
        e.release(*this);
        return eOk;
      }
    }

  bool stop = false;
  for (unsigned pos = 0; !stop && pos < G.size() && static_cast<int>(G.size()) < n; ++pos) {
    const int g = G[pos];
    if (g >= 0 && g < k) {
      // Corner c, and any other corner on the same point (a closed bar's ends).
      const int c = g, s = shift(c);
      int x = -1;
      if (l.openType >= -1 && isInVertex(l.corners, l.arcs, c, x)) {
        P[x] += d0;
        for (unsigned q = 0; q < G.size(); ++q)
          if (G[q] == x) {
            G.removeAt(q);
            if (q < pos) --pos;
            break;
          }
        addMoved(x);
      }
      if ((c == 0 || x == 0) && !(e.row && l.count == 2)) e.insertion += e.world;
      P[c + s] += d0;
      addMoved(c + s);
      if (s > 0) {
        if (c > 0 && arcFlag(c - 1) && !holds(G, c - 1)) {
          P[c + s - 1] = ArcMiddle(P[c + s - 2], P[c + s - 1], P[c + s]);
          addMoved(c + s - 1);
        }
        if (c < k - 1 && arcFlag(c)) {
          P[c + s + 1] = ArcMiddle(P[c + s], P[c + s + 1], P[c + s + 2]);
          addMoved(c + s + 1);
        }
      }
    } else if (k != 2 && g >= k && g < 2 * k - 1) {
      const int seg = g - k, f = shift(seg);
      const int a = seg + f;
      if (arcFlag(seg)) {
        // The middle grip of an arc segment.
        const bool prev = arcFlag(seg - 1), next = arcFlag(seg + 1);
        const bool first = seg == 0, last = seg == k - 2;
        if (first || last || prev || next) {
          bool move = false;
          if (first && last) move = true;
          else if (first) move = !next;
          else if (last) move = !prev;
          if (move) {
            P[a + 1] += d0;
            addMoved(a + 1);
          }
          continue;
        }
        OdGeVector3d ts, te, nrm;
        OdGePoint3d centre;
        const bool fitted = isArcPoints(P[a], P[a + 1], P[a + 2]);
        if (fitted) arcTangents(P[a], P[a + 1], P[a + 2], ts, te, nrm, centre);
        const OdGeVector3d before = P[a] - P[a - 1], after = P[a + 3] - P[a + 2];
        if (fitted && ts.isParallelTo(before) && te.isParallelTo(after)) {
          if (ts.isParallelTo(te)) {
            // A half-circle bend between parallel legs moves along the legs only, and not past them.
            const OdGeVector3d across = OdGeVector3d(ts).rotateBy(OdaPI / 2.0, nrm);
            d0 = d0.orthoProject(across.normal());
            if ((P[a] + d0 - P[a - 1]).isCodirectionalTo(before) && (P[a + 3] - (P[a + 2] + d0)).isCodirectionalTo(after)) {
              for (int q = 0; q < 3; ++q) {
                P[a + q] += d0;
                addMoved(a + q);
              }
            }
            continue;
          }
          // A fillet between legs that meet at T: the new arc touches both legs and the line square to
          // the bisector through the dragged middle.
          const OdGeLine3d startLine(P[a], ts), endLine(P[a + 2], te);
          OdGePoint3d T;
          if (!startLine.intersectWith(endLine, T)) continue;
          const OdGeVector3d u = (T - centre).normal();
          const OdGeVector3d q = OdGeVector3d(u).rotateBy(OdaPI / 2.0, nrm);
          const OdGeLine3d cutLine(P[a + 1] + d0, q);
          OdGePoint3d Ra, Sb;
          if (!cutLine.intersectWith(startLine, Ra) || !cutLine.intersectWith(endLine, Sb)) {
            stop = true;
            break;
          }
          OdGeCircArc3d arc;
          double p1 = 0, p2 = 0, p3 = 0;
          bool ok = false;
          if (!Ra.isEqualTo(P[a - 1]) && !Sb.isEqualTo(P[a + 3]) && !Ra.isEqualTo(Sb))
            arc.set(OdGeLineSeg3d(Ra, P[a - 1]), OdGeLineSeg3d(Ra, Sb), OdGeLineSeg3d(Sb, P[a + 3]), p1, p2, p3, ok);
          if (ok && u.isCodirectionalTo(T - arc.center())) {
            P[a] = arc.startPoint();
            P[a + 1] = Ra + (Sb - Ra) / 2.0;
            P[a + 2] = arc.endPoint();
            for (int r = 0; r < 3; ++r) addMoved(a + r);
          }
          continue;
        }
        P[a + 1] += d0;
        addMoved(a + 1);
        continue;
      }
      // The middle grip of a straight segment: the segment moves by d0 and its ends slide along the
      // neighbouring segments (at a free end, square to the segment).
      const OdGePoint3d A = P[a], B = P[a + 1];
      const OdGeLine3d moved(A + d0, B + d0);
      OdGeVector3d vs, ve;
      bool startOk = false, endOk = false;
      const OdGeVector3d square = (B - A).rotateBy(OdaPI / 2.0, OdGeVector3d::kZAxis);
      OdGePoint3d cut;
      if (g == k && !square.isZeroLength() && OdGeLine3d(A, square).intersectWith(moved, cut)) {
        vs = cut - A;
        e.insertion += e.matrix * vs;
        startOk = true;
      }
      if (g == 2 * k - 2 && !square.isZeroLength() && OdGeLine3d(B, square).intersectWith(moved, cut)) {
        ve = cut - B;
        endOk = true;
      }
      if (k > 2) {
        if (seg > 0) {
          if (arcFlag(seg - 1)) {
            vs = d0;
            startOk = true;
            P[a - 1] += d0 / 2.0;
            addMoved(a - 1);
          } else if (!P[a - 1].isEqualTo(A) && OdGeLine3d(P[a - 1], A).intersectWith(moved, cut)) {
            vs = cut - A;
            startOk = true;
          }
        }
        if (seg < k - 2) {
          if (arcFlag(seg + 1)) {
            ve = d0;
            endOk = true;
            P[a + 2] += d0 / 2.0;
            addMoved(a + 2);
          } else if (!P[a + 2].isEqualTo(B) && OdGeLine3d(B, P[a + 2]).intersectWith(moved, cut)) {
            ve = cut - B;
            endOk = true;
          }
        }
      }
      const int lastIndex = n - 1;
      if (g == 2 * k - 2 && l.openType >= -1 && n > 1) {
        if (isOnSegment(P[0], P[1], P[lastIndex], P[lastIndex - 1]) && startOk && endOk) {
          P[1] += vs;
          addMoved(1);
        }
        if (startOk && endOk) {
          P[0] += vs;
          addMoved(0);
          e.insertion += e.matrix * vs;
        }
      }
      if (g == k && l.openType >= -1 && n > 1) {
        if (isOnSegment(P[lastIndex], P[lastIndex - 1], A, B) && startOk && endOk &&
            !MovedGripVertices.contains(lastIndex - 1)) {
          P[lastIndex - 1] += ve;
          addMoved(lastIndex - 1);
        }
        if (startOk && endOk && !MovedGripVertices.contains(lastIndex)) {
          P[lastIndex] += ve;
          addMoved(lastIndex);
        }
      }
      if (startOk && endOk) {
        if (!MovedGripVertices.contains(a)) {
          P[a] += vs;
          addMoved(a);
        }
        if (!MovedGripVertices.contains(a + 1)) {
          P[a + 1] += ve;
          addMoved(a + 1);
        }
      }
    } else if (g == 2 * k - 1 || g == 2) {
      if (!e.row) {
        e.insertion += e.world;
        setInsPoint(e.insertion);
      }
    }
  }
  if (static_cast<int>(G.size()) == n && !e.row) {
    e.insertion += e.world;
    setInsPoint(e.insertion);
  }
  return static_cast<OdResult>(commitVertexEdit(e, P, false));
}

// ---- stretch

OdResult YlRcBarReference::subGetStretchPoints(OdGePoint3dArray& stretchPoints) const {
  OdGeMatrix3d matrix;
  // Other bars: every vertex, arc middles included.
  const auto ordinary = [&](const YlRcBarVertexArray& grips, const OdGeMatrix3d& placed, double) {
    for (int i = 0; i < grips.length(); ++i) stretchPoints.append(placed * grips.getAt(i)->axisPoint);
  };
  return static_cast<OdResult>(ShapeGripFrame(*this, matrix, stretchPoints, ordinary));
}

OdResult YlRcBarReference::subMoveStretchPointsAt(const OdIntArray& indices, const OdGeVector3d& offset) {
  if (objectId().isNull()) return eOk;
  assertWriteEnabled();
  modifyFlag = 1;
  return static_cast<OdResult>(moveStretchPoints(indices, offset));
}

Orva::ErrorStatus YlRcBarReference::moveStretchPoints(const OdIntArray& indices, const OdGeVector3d& offset) {
  VertexEdit e;
  e.offset = offset;
  Orva::ErrorStatus status = beginVertexEdit(e);
  if (status != 0) return status;
  bool handled = false;
  status = moveShapeGrips(e, indices, offset, handled);
  if (handled) return status;

  YlRcBarDefinition* d = e.def();
  BarLists l;
  status = readLists(d, l);
  if (status != 0) {
    e.release(*this);
    return status;
  }
  OdGePoint3dArray& P = l.points;
  const int n = static_cast<int>(P.size());
  const int k = static_cast<int>(l.corners.size());
  const TypeShapeId type = d->getTypeShape();
  if (type == 22 || type == 17) {
    status = type == 22 ? moveGripPointsAtB4(d, k, e.matrix, P, l.corners, indices, e.local, e.world, e.shared)
                        : moveGripPointsAtT9(d, k, e.matrix, P, l.corners, indices, e.local, e.world, e.shared);
    e.release(*this);
    return status;
  }
  if (static_cast<int>(indices.size()) == n) {
    // The whole bar lies in the window: it moves, its definition stays.
    e.insertion += offset;
    setInsPoint(e.insertion);
    e.release(*this);
    barCutChange(nullptr, false);
    return 0;
  }
  // Arc roles: 1 starts an arc (also when it ends the one before), 2 an arc's middle, 3 ends an arc.
  OdArray<int> role;
  role.resize(n + 2, 0);
  {
    YlRcBarVertexArray v;
    d->getVertices(v, nullptr, nullptr, nullptr, nullptr, nullptr);
    for (int j = 0; j < n; ++j) {
      if (!v.getAt(j)->arcStart || j + 2 >= n) continue;
      role[j] = 1;
      role[j + 1] = 2;
      if (role[j + 2] == 0) role[j + 2] = 3;
    }
  }
  const OdIntArray& G = indices;
  const OdGeVector3d d0 = e.local, none;
  for (unsigned pos = 0; pos < G.size() && static_cast<int>(G.size()) < l.count; ++pos) {
    const int i = G[pos];
    if (i < 0 || i >= n) continue;
    if (i == 0 && !(e.row && l.count == 2)) e.insertion += e.world;
    switch (role[i]) {
      case 1: {
        if (i + 2 >= n) break;
        const bool withMiddle = holds(G, i + 1), withEnd = holds(G, i + 2);
        OdGePoint3d s0 = P[i], s1 = P[i + 1], s2 = P[i + 2];
        OdGeVector3d m0 = d0, m1 = withMiddle ? d0 : none, m2 = withEnd ? d0 : none;
        if (withMiddle) ++pos;
        if (withEnd && role[i + 2] == 3) ++pos;
        const OdGePoint3d oldStart = P[i];
        StretchArcGrips(s0, s1, s2, m0, m1, m2);
        P[i] = s0;
        P[i + 1] = s1;
        if (withEnd && role[i + 2] == 3) P[i + 2] = s2;
        if (i > 0 && !holds(G, i - 1) && role[i - 1] == 2 && i >= 2) {
          OdGePoint3d a = P[i - 2], m = P[i - 1], b = oldStart;
          OdGeVector3d z0, z1, z2 = d0;
          StretchArcGrips(a, m, b, z0, z1, z2);
          P[i - 1] = m;
        }
        break;
      }
      case 2: {
        if (!holds(G, i + 1) || i < 1 || i + 1 >= n) break;
        OdGePoint3d s0 = P[i - 1], s1 = P[i], s2 = P[i + 1];
        OdGeVector3d m0, m1 = d0, m2 = d0;
        const bool endsArc = role[i + 1] == 3;
        if (endsArc) ++pos;
        StretchArcGrips(s0, s1, s2, m0, m1, m2);
        P[i - 1] = s0;
        P[i] = s1;
        if (endsArc) P[i + 1] = s2;
        break;
      }
      case 3: {
        if (i < 2) break;
        OdGePoint3d s0 = P[i - 2], s1 = P[i - 1], s2 = P[i];
        OdGeVector3d m0, m1, m2 = d0;
        StretchArcGrips(s0, s1, s2, m0, m1, m2);
        P[i - 2] = s0;
        P[i - 1] = s1;
        P[i] = s2;
        break;
      }
      default: P[i] += d0;
    }
  }
  return commitVertexEdit(e, P, true);
}
