// The rebuild of a multiple row: the row path wrapped into the band between the smallest and the largest
// offset line, each piece of it a row of bars of varying length under a new free-length mark.
#include <string>

#include "BarCommandState.h"
#include "BarGeometry.h"
#include "BarModelSpace.h"
#include "BarPolylines.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarRowVarReference.h"

namespace {

constexpr int kNewDefinition = 118;
// Bounds the shifting loop in buildMultiRows, which rounding could otherwise keep from ending.
constexpr int kMaxSteps = 100000;

bool degenerate(const OdGeLineSeg3d& edge) { return edge.startPoint().isEqualTo(edge.endPoint()); }

bool meet(const OdGeLinearEnt3d& a, const OdGeLinearEnt3d& b, OdGePoint3d& point) {
  return a.intersectWith(b, point);
}

// A null path gives 0, the same as a point at the path's start.
double along(const OdDbPolyline* path, const OdGePoint3d& point) {
  double d = 0.0;
  if (path) path->getDistAtPoint(point, d);
  return d;
}

// The edge is extended to an endless line, so hits beyond its ends count too. foldRowIntoBand
// takes element 0 as the first hit along the path and so relies on the order of this list. A
// degenerate edge defines no line and gives no hits.
OdGePoint3dArray crossings(const OdGeLineSeg3d& edge, const OdDbPolyline* path) {
  OdGePoint3dArray points;
  if (path && !degenerate(edge))
    IntersectPolylineWithLineAll(OdGeLine3d(edge.startPoint(), edge.endPoint()), path, points);
  return points;
}

void moveBy(OdDbPolyline* path, const OdGeVector3d& v) {
  if (path) path->transformBy(OdGeMatrix3d::translation(v));
}

// Removing first means an id already listed is moved and not entered twice.
void moveToEnd(OdDbObjectIdArray& ids, OdDbObjectId id) {
  ids.remove(id);
  ids.append(id);
}

}  // namespace

// Rebuilds the laid row as a set of folded rows. Two copies of the path, one band width apart, are
// shifted until the start of the walk lies in the band; foldRowIntoBand cuts them into
// tempSegments, and each piece then becomes a row of its own. firstOffset and resultRowId must
// come from the row just laid.
void TZBarRowInsert::buildMultiRows() {
  const OdDbPolyline* path = tempPolylines[0];
  const OdDbPolyline* picked = tempPolylines[6];
  // A band of no width cannot hold the folded path: the laid row stays as it is.
  if (!path || !picked || picked->numVerts() < 2 || !(multiRow.maxOffset > multiRow.minOffset)) return;
  OdGePoint3d v0, v1;
  picked->getPointAt(0, v0);
  picked->getPointAt(1, v1);
  const OdGeVector3d d = v1 - v0;
  const OdGeVector3d u = (cutLineEnd - cutLineStart).normal();
  // Offsets are measured from cutLineEnd along the cut line: with the end at (0,0), u (0,1) and
  // offsets 0.3 and 2.3, aMin is (0,0.3), aMax is (0,2.3) and w below is (0,2).
  const OdGePoint3d aMin = cutLineEnd + u * multiRow.minOffset, aMax = cutLineEnd + u * multiRow.maxOffset;
  bandPoints[0] = aMax;
  bandPoints[1] = aMin;

  for (OdDbObjectId& id : previewIds) {
    EraseObjectById(id, true);
    id = OdDbObjectId();
  }
  // The band is computed in the cut's coordinates but shown in the picked view, so points and
  // direction are transformed for the preview lines only.
  const OdGeVector3d direction = OdGeVector3d(d).transformBy(cutToPickedView);
  const uint16_t minColour = 1, maxColour = 2;
  AppendXline(&previewIds[0], OdGePoint3d(aMin).transformBy(cutToPickedView), direction, &minColour, tempLayerId);
  AppendXline(&previewIds[1], OdGePoint3d(aMax).transformBy(cutToPickedView), direction, &maxColour, tempLayerId);

  OdDbPolylinePtr minCopy, maxCopy;
  if (CopyPolylineMoved(path, cutLineStart, aMin, minCopy, nullptr) != 0 || minCopy.isNull()) return;
  if (CopyPolylineMoved(path, cutLineStart, aMax, maxCopy, nullptr) != 0 || maxCopy.isNull()) return;
  for (int k : {1, 2})
    if (tempPolylines[k]) tempPolylines[k]->release();
  // The temporary pointer adds a reference that detach hands to the slot. Slot and copy therefore
  // share one polyline, and the shifts below move both.
  tempPolylines[1] = OdDbPolylinePtr(minCopy).detach();
  tempPolylines[2] = OdDbPolylinePtr(maxCopy).detach();

  // Each edge runs between the lines through the copies' starts and through their ends.
  OdGePoint3d minStart, minEnd, maxStart, maxEnd;
  minCopy->getStartPoint(minStart);
  minCopy->getEndPoint(minEnd);
  maxCopy->getStartPoint(maxStart);
  maxCopy->getEndPoint(maxEnd);
  // An end falls back on the one passed in where the two copies' ends coincide or the lines do not
  // meet.
  const auto edgeFrom = [&](const OdGePoint3d& base, const OdGePoint3d& ownStart, const OdGePoint3d& ownEnd) {
    const OdGeLineSeg3d seg(base, base + d);
    OdGePoint3d s = ownStart, e = ownEnd, hit;
    if (!minStart.isEqualTo(maxStart) && meet(seg, OdGeLine3d(minStart, maxStart), hit)) s = hit;
    if (!minEnd.isEqualTo(maxEnd) && meet(seg, OdGeLine3d(minEnd, maxEnd), hit)) e = hit;
    return OdGeLineSeg3d(s, e);
  };
  const OdGeLineSeg3d eMin = edgeFrom(aMin, minStart, minEnd), eMax = edgeFrom(aMax, minStart, minEnd);

  OdGePoint3d m, n;
  // The copies differ only by a translation, so points at equal distance along them differ by aMax
  // - aMin. The line through m and n thus crosses the band, and a and b are its points on the two
  // edges.
  if (minCopy->getPointAtDist(firstOffset, m) != eOk || maxCopy->getPointAtDist(firstOffset, n) != eOk) return;
  OdGePoint3d a, b;
  // Without both points the band cannot be told from outside it.
  if (m.isEqualTo(n) || degenerate(eMin) || degenerate(eMax) ||
      !meet(OdGeLine3d(m, n), OdGeLine3d(eMin.startPoint(), eMin.endPoint()), a) ||
      !meet(OdGeLine3d(m, n), OdGeLine3d(eMax.startPoint(), eMax.endPoint()), b))
    return;

  // The old pieces are dropped only here, after the last early return, so a rebuild that stops
  // above keeps them.
  eraseTempEntities(tempSegments);
  tempSegments.clear();
  EraseObjects(tempIds, true);
  tempIds.clear();

  const OdGeVector3d w = aMax - aMin;
  const OdGeTol tol(1e-10, 0.001);
  // While a and b lie on the same side of m, m is outside the band and everything moves one band
  // width towards a. With a at 0, b at 2 and m at 5, m goes to 3 and then to 1, where the edges
  // lie on opposite sides and the loop ends.
  for (int step = 0; step < kMaxSteps && !m.isEqualTo(a) && !m.isEqualTo(b) && (m - a).isCodirectionalTo(m - b, tol);
       ++step) {
    const OdGeVector3d shift = (a - m).normal() * w.length();
    m += shift;
    n += shift;
    moveBy(minCopy.get(), shift);
    moveBy(maxCopy.get(), shift);
  }
  const double width = multiRow.maxOffset - multiRow.minOffset;
  double dist = m.distanceTo(b);
  // Here m sits on the smaller edge and its position alone cannot tell which way the path goes, so
  // a point one unit further along decides. With width 2, a point 0.5 inside the band gives 1.5
  // and the first branch below; 0.5 outside gives 2.5 and the second.
  if (IsNearlyEqual(dist, width, 1e-6)) {
    OdGePoint3d p1, hit;
    dist = 0.0;
    if (minCopy->getPointAtDist(firstOffset + 1, p1) == eOk &&
        meet(OdGeLine3d(p1, p1 + (n - m)), OdGeLine3d(eMax.startPoint(), eMax.endPoint()), hit))
      dist = p1.distanceTo(hit);
    else
      dist = p1.distanceTo(OdGePoint3d::kOrigin);
  }
  if (width > dist) {
    if (foldRowIntoBand(eMin, eMax, minCopy, maxCopy, w, true) == 0) {
      // After this shift maxCopy lies where minCopy was, so the same stretch is tried again with
      // the two edges exchanged.
      moveBy(minCopy.get(), -w);
      moveBy(maxCopy.get(), -w);
      foldRowIntoBand(eMax, eMin, maxCopy, minCopy, -w, true);
    }
  } else {
    // Puts n exactly on the larger edge at b; m follows one band width behind.
    moveBy(minCopy.get(), b - n);
    moveBy(maxCopy.get(), b - n);
    foldRowIntoBand(eMax, eMin, maxCopy, minCopy, -w, true);
  }

  // makeVarRowFromPiece appends to both lists, so the results of the previous rebuild are erased
  // and the lists emptied first.
  EraseObjects(foldedRowIds, true);
  EraseObjects(foldedPreviewIds, true);
  foldedRowIds.clear();
  foldedPreviewIds.clear();
  OdDbObjectId id = resultRowId;
  const unsigned count = tempSegments.size();
  // id is passed by reference: each call takes one piece's length off the row and leaves the
  // remaining row in id, or null when nothing remains, which ends the walk.
  for (unsigned i = 0; i < count && !id.isNull(); ++i) {
    OdDbPolyline* piece = OdDbPolyline::cast(tempSegments[i]).get();
    if (!piece) continue;
    makeVarRowFromPiece(id, piece, static_cast<int32_t>(i), i + 1 < count);
    piece->transformBy(cutToPickedView);
    const OdDbObjectId coloured = AppendPolylineCopyColoured(piece, 1);
    if (!coloured.isNull()) tempIds.append(coloured);
    // The pieces are kept in the cut's coordinates; only the coloured copy belongs in the picked
    // view.
    piece->transformBy(pickedViewToCut);
  }
  if (barPicked)
    for (const OdDbObjectId& rowRef : foldedRowIds) {
      PvReoDbObjectPointer<YlRcBarReference> row(rowRef, OdDb::kForWrite);
      if (row.openStatus() == 0) row.object()->barCutChange(nullptr, false);
    }
}

// Cuts piece where it first leaves the band, stores the part before the cut in tempSegments and
// recurses with the rest brought in at the opposite edge. twin is the same path one v away, on
// either side. Returns 0 if piece does not cross e1, or crosses nothing but e1 while twin is null
// or misses e2; otherwise 1. The results of the recursive calls are not used.
int TZBarRowInsert::foldRowIntoBand(const OdGeLineSeg3d& e1, const OdGeLineSeg3d& e2, OdDbPolylinePtr piece,
                                    OdDbPolylinePtr twin, const OdGeVector3d& v, bool first) {
  if (piece.isNull()) return 0;
  OdGePoint3dArray r = crossings(e1, piece.get());
  if (r.isEmpty()) {
    if (crossings(e2, piece.get()).isEmpty()) {
      OdDbPolylinePtr copy;
      if (CopyPolyline(piece.get(), copy) == 0) tempSegments.append(copy.detach());
    }
    return 0;
  }
  // After the first call piece starts on e1, so its first hit is that start and not an exit. In
  // the first call, hits up to firstOffset lie before the walk: with firstOffset 3 and hits at 2.5
  // and 7, only 7 remains.
  if (!first || along(piece.get(), r[0]) <= firstOffset + 1e-6) r.removeAt(0);
  OdGePoint3dArray s = crossings(e2, piece.get());
  if (first && !s.isEmpty() && along(piece.get(), s[0]) <= firstOffset + 1e-6) s.clear();

  if (s.isEmpty() && r.isEmpty()) {
    OdDbPolylinePtr copy;
    if (CopyPolyline(piece.get(), copy) == 0) tempSegments.append(copy.detach());
    return 1;
  }
  double pieceLength = 0.0;
  PolylineLength(piece.get(), pieceLength);
  // The part of the piece before x goes to the pieces; the rest (of the piece and of the twin) goes on.
  const auto splitPiece = [&](const OdGePoint3d& x, OdDbPolylinePtr& rest) {
    OdDbPolylinePtr before;
    if (SplitPolylineAtPoint(x, piece.get(), before, rest, layingCutNormal, false) != 0) return false;
    if (!before.isNull()) tempSegments.append(before.detach());
    double restLength = 0.0;
    if (!rest.isNull()) PolylineLength(rest.get(), restLength);
    return !rest.isNull() && restLength < pieceLength;  // a step that does not shorten the path ends it
  };
  // Returns 1 or -1 for the side on which the twin was cut and 0 if neither point lies on it.
  // Callers multiply v by this, so a wrong sense of v corrects itself and 0 means no shift.
  const auto splitTwin = [&](const OdGePoint3d& at, const OdGePoint3d& otherwise, OdDbPolylinePtr& rest) {
    OdDbPolylinePtr before;
    if (twin.isNull()) return 0;
    if (SplitPolylineAtPoint(at, twin.get(), before, rest, layingCutNormal, false) == 0 && !rest.isNull()) return 1;
    rest.release();
    if (SplitPolylineAtPoint(otherwise, twin.get(), before, rest, layingCutNormal, false) == 0 && !rest.isNull())
      return -1;
    return 0;
  };
  OdDbPolylinePtr restPiece, restTwin;
  if (s.isEmpty()) {
    const OdGePoint3d x = r[0];
    if (twin.isNull()) return 0;
    OdGePoint3dArray twinHits = crossings(e2, twin.get());
    if (twinHits.isEmpty()) return 0;
    splitTwin(x + v, x - v, restTwin);
    if (!splitPiece(x, restPiece)) return 1;
    // The twin takes over as piece. With edges at heights 0 and 2 and v (0,2), a path leaving
    // downwards at (4,0) goes on from (4,2) along the twin, so the edges change places as well.
    foldRowIntoBand(e2, e1, restTwin, restPiece, v, false);
  } else if (r.isEmpty()) {
    const OdGePoint3d x = s[0];
    const int sign = splitTwin(x - v, x + v, restTwin);
    if (!splitPiece(x, restPiece)) return 1;
    // The path left through e2, so both rests move back by one band width: from an exit at (4,2)
    // the rest of the piece starts again at (4,0) on e1. The edges keep their order.
    moveBy(restPiece.get(), v * sign);
    moveBy(restTwin.get(), v * sign);
    foldRowIntoBand(e1, e2, restPiece, restTwin, -v, false);
  } else if (along(piece.get(), r[0]) > along(piece.get(), s[0])) {
    const OdGePoint3d x = s[0];
    const int sign = splitTwin(x + v, x - v, restTwin);
    if (!splitPiece(x, restPiece)) return 1;
    moveBy(restPiece.get(), -v * sign);
    moveBy(restTwin.get(), -v * sign);
    foldRowIntoBand(e1, e2, restPiece, restTwin, v, false);
  } else {
    const OdGePoint3d x = r[0];
    splitTwin(x + v, x - v, restTwin);
    if (!splitPiece(x, restPiece)) return 1;
    foldRowIntoBand(e2, e1, restTwin, restPiece, v, false);
  }
  return 1;
}

// On return row names what is left of the row after this piece, for the next call. The row read at
// entry is replaced by a varying-length one and erased.
void TZBarRowInsert::makeVarRowFromPiece(OdDbObjectId& row, OdDbPolyline* piece, int32_t, bool notLast) {
  PvReoDbObjectPointer<YlRcBarRowReference> open(row, OdDb::kForWrite, true);
  if (open.openStatus() != 0 || !piece) return;
  YlRcBarRowReference* source = open.object();
  // The last piece takes the whole remaining row, so only earlier ones are broken off, at their
  // own length along the row's path.
  if (notLast) {
    double length = 0.0;
    PolylineLength(piece, length);
    OdDbPolylinePtr own = source->getPoly();
    OdGePoint3d at;
    if (!own.isNull() && own->getPointAtDist(length, at) == eOk) {
      const OdDbObjectId before = row;
      OdDbObjectId second, third;
      OdGePoint3dArray points;
      points.append(at);
      if (source->breakRowRef(points, layingCutNormal, row, second, third, true) && row == before)
        row = OdDbObjectId();  // no rest: the walk ends with this piece
    }
  }
  OdDbObjectId newDefinition;
  int32_t segments = 0;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> def(source->getBarDefinitionId(), OdDb::kForWrite, true);
    if (def.openStatus() != 0) return;
    moveToEnd(usedDefinitionIds, source->getBarDefinitionId());
    int32_t last = 0;
    YlRcBarItems(source->database()).getLastItem(last);
    // The new mark is the last item number plus one, so 12 gives 13. Digits are ASCII, so widening
    // each char yields valid UTF-16.
    const std::string digits = std::to_string(last + 1);
    const std::u16string name(digits.begin(), digits.end());
    // Any other result leaves newDefinition null, and the row then keeps its present definition.
    if (def.object()->makeFreeLengthItem(0, 0, name.c_str(), &newDefinition, true) != kNewDefinition)
      newDefinition = OdDbObjectId();
    segments = def.object()->getSegNr();
  }
  if (!newDefinition.isNull()) {
    source->setBarDefinitionId(newDefinition, false);
    // Listed here so that the next rebuild erases this definition together with its row.
    foldedPreviewIds.append(newDefinition);
    moveToEnd(usedDefinitionIds, newDefinition);
  }
  OdArray<OdDbEntity*> list;
  OdArray<void*> boundaries;
  OdArray<int> sides;
  for (int32_t k = 0; k < segments; ++k) {
    // A state of -1, or a segment past the end of barStates, gets a null boundary and keeps clear
    // of the piece. Three segments with states -1, 0, -1 give null, piece, null, so the index
    // still matches the segment.
    const bool follows = k < static_cast<int32_t>(barStates.size()) && barStates[k] != -1;
    list.append(follows ? piece : nullptr);
    boundaries.append(follows ? piece : nullptr);
  }
  for (int32_t state : barStates) sides.append(state);
  // The copy is made while source is still intact, and kOdRxObjAttach lets the smart pointer take
  // over the new object's reference without adding one.
  YlRcBarRowVarReferencePtr folded(new YlRcBarRowVarReference(*source), kOdRxObjAttach);
  folded->appendFreePoly(list, barStates, false);
  folded->makeFreeBar(boundaries, sides, nullptr, 0, 0, false);
  folded->sortIndDefArray();
  source->erase(true);
  OdDbObjectId made;
  // Only rows that were really appended are recorded, since buildMultiRows later opens or erases
  // the ids in this list.
  if (source->appendBarReference(folded.get(), made) != 0 || made.isNull()) return;
  foldedRowIds.append(made);
}
