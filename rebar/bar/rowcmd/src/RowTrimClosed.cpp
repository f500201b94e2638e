/*
 * Trims a bar row of closed shape: the codes of the cut segments pick a rule, the rule hands the
 * pieces of the cut path to the bar's vertices, and a variable row built from them replaces the
 * old row. trimClosedBars drives this, reading the row first and then calling matchClosedShape,
 * applyClosedRule and replaceByVariableRow. It reads tempPolylines[6] and cutLineEnd, which must
 * be set beforehand. In between, tempSegments holds one slot per bar vertex.
 */
#include <climits>

#include "BarGeometry.h"
#include "BarPolylines.h"
#include "CallFunctions.h"
#include "Db3dPolyline.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarRowInsert.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarRowVarReference.h"

namespace {

constexpr int kDone = 5100;
constexpr int kFailed = -5001;
constexpr int32_t kLast = ClosedTrimRule::kLastVertex;

// A code the list does not hold matches no pattern.
struct Codes {
  const OdArray<int32_t>& list;
  int32_t operator[](int i) const { return i < static_cast<int>(list.size()) ? list[i] : INT_MIN; }
  bool are(std::initializer_list<int32_t> values, int from = 0) const {
    int i = from;
    for (int32_t v : values)
      if ((*this)[i++] != v) return false;
    return true;
  }
};

// These builders fill an entry in field order: vertex, piece, copy, fallback, moveTo, moveFrom,
// times. A -1 means no fallback or no move, and applyClosedRule tests for it.
ClosedTrimEdge piece(int32_t vertex, int32_t p) { return {vertex, p, false, -1, -1, -1, 0}; }
ClosedTrimEdge pieceOr(int32_t vertex, int32_t p, int32_t fallback) { return {vertex, p, false, fallback, -1, -1, 0}; }
ClosedTrimEdge copyOf(int32_t vertex, int32_t p) { return {vertex, p, true, -1, -1, -1, 0}; }
ClosedTrimEdge copyMoved(int32_t vertex, int32_t p, int32_t to, int32_t from, int32_t times = 1) {
  return {vertex, p, true, -1, to, from, times};
}

void set(ClosedTrimRule& rule, std::initializer_list<int32_t> flags, std::initializer_list<int32_t> discarded,
         std::initializer_list<ClosedTrimEdge> edges) {
  for (int32_t f : flags) rule.flags.append(f);
  for (int32_t d : discarded) rule.discarded.append(d);
  for (const ClosedTrimEdge& e : edges) rule.edges.append(e);
}

OdArray<void*> asBoundaries(const OdArray<OdDbEntity*>& entities) {
  OdArray<void*> out;
  for (OdDbEntity* e : entities) out.append(e);
  return out;
}

// Copies 3D polylines only; another kind of source or a failed copy gives null. The caller owns
// the returned reference and must release it.
OdDbEntity* copyEntity(const OdDbEntity* source, const OdGePoint3d& from, const OdGePoint3d& to) {
  const OdDb3dPolyline* line = OdDb3dPolyline::cast(source).get();
  if (!line) return nullptr;
  OdDbEntityPtr copy;
  if (CopyMoved3dPolyline(line, from, to, copy) != 0 || copy.isNull()) return nullptr;
  return copy.detach();
}

}  // namespace

// Codes hold one entry per segment: -1 not cut, 1 cut and running along the side direction, 0 cut
// otherwise. Each flag stands for a bar vertex: 1 marks one whose edge comes from the rule's
// entries, 0 one that trimClosedBars may fill from the row's path. False means that no pattern
// fits.
bool TZBarRowInsert::matchClosedShape(int32_t shapeType, const OdArray<int32_t>& codeList, ClosedTrimRule& rule) {
  rule = ClosedTrimRule();
  const Codes c{codeList};
  const int n = static_cast<int>(codeList.size());
  // With 7 or 5 codes, type 17 knows only the patterns in this block and returns even when none
  // fits. Codes starting -1, -1, 1 give eight flags with 1 at vertices 3 and 4, which receive
  // pieces 2 and 4, while pieces 0 and 6 are dropped.
  if (shapeType == 17 && (n == 7 || n == 5)) {
    if (n == 7 && (c.are({-1, -1, 1}) || c.are({0, -1, 1}))) {
      set(rule, {0, 0, 0, 1, 1, 0, 0, 0}, {0, 6}, {piece(3, 2), piece(4, 4)});
    } else if (n == 7 && (c.are({-1, -1, 0}) || c.are({1, -1, 0}))) {
      set(rule, {1, 1, 1, 0, 0, 1, 1, 1}, {},
          {piece(2, 2), pieceOr(6, 6, 2), copyMoved(7, 2, 0, 1), piece(5, 4), pieceOr(1, 0, 4),
           copyMoved(0, 4, 7, 6)});
    } else if (n == 5 && c.are({-1, 1})) {
      set(rule, {0, 0, 1, 1, 0, 0}, {}, {piece(2, 1), piece(3, 3)});
    } else if (n == 5 && c.are({-1, 0})) {
      set(rule, {1, 1, 0, 0, 1, 1}, {}, {piece(1, 1), copyOf(5, 1), piece(4, 3), copyOf(0, 3)});
    }
    return !rule.flags.isEmpty();
  }
  // The tests overlap, so their order counts: type 22 with codes 0, -1, 1, -1 stops here with six
  // flags, where the next test would give five.
  if (shapeType == 22 && c.are({-1, 1}, 1)) {
    set(rule, {0, 0, 0, 1, 1, 0}, {0}, {piece(3, 2), piece(4, 4)});
  } else if (c.are({0, -1, 1, -1})) {
    set(rule, {1, 0, 0, 1, 1}, {}, {piece(0, 0), copyOf(4, 0), piece(3, 2)});
    if (shapeType == 24) rule.flags.append(0);
  } else if (shapeType == 22 && c.are({-1, 0}, 1)) {
    set(rule, {1, 1, 1, 0, 0, 1}, {0},
        {piece(2, 2), piece(1, 4), copyMoved(0, 4, 0, 1, 2), copyMoved(5, 4, kLast, 1, 2)});
  } else if (c.are({1, -1, 0, -1})) {
    set(rule, {0, 1, 1, 0, 0}, {}, {piece(2, 2), piece(1, 0)});
    if (shapeType == 24) {
      rule.flags.append(1);
      rule.edges.append(copyOf(5, 0));
    }
  } else if (c.are({-1, 0, -1, 1})) {
    set(rule, {1, 1, 0, 0, 1}, {}, {piece(0, 3), copyOf(4, 3), piece(1, 1)});
    // This adds a second entry for vertex 0, so applyClosedRule puts the moved copy of piece 1 in
    // place of piece 3, which the first entry had put there.
    if (shapeType == 22) {
      rule.flags.append(1);
      rule.edges.append(copyMoved(0, 1, 0, 1));
      rule.edges.append(copyMoved(5, 1, kLast, 1));
    } else if (shapeType == 24) {
      rule.flags.append(1);
      rule.edges.append(copyOf(5, 1));
    }
  } else if (c.are({-1, 1, -1, 0})) {
    set(rule, {0, 0, 1, 1, 0}, {}, {piece(2, 1), piece(3, 3)});
    // One more flag for each uncut code at positions 4 to 7: codes -1, 1, -1, 0, -1, -1 give 5 + 2
    // = 7 flags. Positions past the end of the list add nothing.
    for (int i = 4; i <= 7; ++i)
      if (c[i] == -1) rule.flags.append(0);
  }
  return !rule.flags.isEmpty();
}

// Takes over the references in pieces: each one either moves to edges or is released, and pieces
// holds only nulls afterwards.
void TZBarRowInsert::applyClosedRule(const ClosedTrimRule& rule, OdArray<OdDbEntity*>& pieces,
                                     const OdGePoint3dArray& vertices, OdArray<OdDbEntity*>& edges) {
  const int count = static_cast<int>(vertices.size());
  if (static_cast<int>(edges.size()) < count) edges.resize(count, nullptr);
  // A piece handed to an edge stays in pieces with its mark set, so later entries can still copy
  // from it. The mark keeps the last loop from releasing it.
  OdArray<uint8_t> taken;
  taken.resize(pieces.size(), 0);
  auto pieceAt = [&](int32_t p) -> OdDbEntity* {
    return p >= 0 && p < static_cast<int32_t>(pieces.size()) ? pieces[p] : nullptr;
  };
  auto vertexAt = [&](int32_t v) { return v == kLast ? vertices.last() : vertices[v]; };
  for (int32_t d : rule.discarded) {
    if (d < 0 || d >= static_cast<int32_t>(pieces.size()) || !pieces[d]) continue;
    pieces[d]->release();
    pieces[d] = nullptr;
  }
  for (const ClosedTrimEdge& e : rule.edges) {
    if (e.vertex < 0 || e.vertex >= count) continue;
    OdDbEntity* made = nullptr;
    int32_t handed = -1;
    if (!e.copy && pieceAt(e.piece)) {
      made = pieces[e.piece];
      handed = e.piece;
    } else {
      // A missing piece is replaced by a copy of its fallback: the entry for vertex 6 with piece 6
      // and fallback 2 copies piece 2 when piece 6 is null.
      const int32_t from = e.copy ? e.piece : e.fallback;
      const OdDbEntity* source = pieceAt(from);
      if (source) {
        OdGePoint3d a = OdGePoint3d::kOrigin, b = OdGePoint3d::kOrigin;
        if (e.moveTo != -1 && e.moveFrom != -1 && count > 0) {
          // With times 2, vertex 0 at (0,0) and vertex 1 at (100,0), a move to 0 from 1 shifts the
          // copy by (-200,0).
          const OdGeVector3d step = vertexAt(e.moveTo) - vertexAt(e.moveFrom);
          b = a + step * static_cast<double>(e.times);
        }
        made = copyEntity(source, a, b);
      }
    }
    if (!made) continue;
    OdDbEntity*& slot = edges[e.vertex];
    if (slot) {
      // A later entry replaces an earlier one; a piece handed on goes back to the pieces.
      bool wasPiece = false;
      for (unsigned p = 0; p < pieces.size(); ++p)
        if (pieces[p] == slot && taken[p]) {
          taken[p] = 0;
          wasPiece = true;
        }
      if (!wasPiece) slot->release();
    }
    slot = made;
    if (handed >= 0) taken[handed] = 1;
  }
  for (unsigned p = 0; p < pieces.size(); ++p) {
    if (pieces[p] && !taken[p]) pieces[p]->release();
    pieces[p] = nullptr;
  }
}

// Returns 5100 with resultRowId set to the new row. On failure the old row is not erased and
// resultRowId keeps its value. A negative wasVariable lets the type of the opened row decide
// between making the free bar and remaking it.
int TZBarRowInsert::replaceByVariableRow(const OdArray<int32_t>& flags, bool closedShape, int32_t wasVariable) {
  PvReoDbObjectPointer<YlRcBarRowReference> row(resultRowId, OdDb::kForWrite);
  if (row.openStatus() != 0) return kFailed;
  if (wasVariable < 0) wasVariable = YlRcBarRowVarReference::cast(row.object()).get() != nullptr;
  YlRcBarRowVarReferencePtr fresh(new YlRcBarRowVarReference(*row.object()), kOdRxObjAttach);
  fresh->appendFreePoly(tempSegments, flags, closedShape);
  if (!wasVariable)
    fresh->makeFreeBar(asBoundaries(tempSegments), flags, nullptr, 0, 0, false);
  else
    fresh->remakeFreeBar(nullptr);
  // The new row is filed before the old one goes: erasing a yard's last row first would take the yard.
  OdDbObjectId newId;
  if (row.object()->appendBarReference(fresh.get(), newId) != 0 || newId.isNull()) {
    if (!fresh->objectId().isNull()) fresh->erase(true);
    return kFailed;
  }
  row.object()->erase(true);
  resultRowId = newId;
  return kDone;
}

int TZBarRowInsert::trimClosedBars(const OdArray<int32_t>& codes, int32_t shapeType) {
  OdArray<OdDbEntity*> groupA, groupB;
  OdArray<int32_t> kindsA, kindsB;
  bool variable = false;
  OdGePoint3dArray pathPoints3d;
  OdGeVector3d x, y, z;
  OdArray<void*> pieceSlots;
  {
    // The row stays open only inside this block, because replaceByVariableRow later opens the same
    // row for write and an open reader would block that.
    PvReoDbObjectPointer<YlRcBarRowReference> row(resultRowId, OdDb::kForRead);
    if (row.openStatus() != 0) return kFailed;
    YlRcBarRowVarReference* varRow = YlRcBarRowVarReference::cast(row.object()).get();
    if (varRow) {
      variable = true;
      groupA = varRow->getPolyArray(kindsA, true);
      groupB = varRow->getPolyArray(kindsB, false);
      unsigned expected = groupA.size();
      {
        PvReoDbObjectPointer<YlRcBarDefinition> def(varRow->getBarDefinitionId(), OdDb::kForRead, true);
        if (def.openStatus() == 0) expected = static_cast<unsigned>(def.object()->getVertNr());
      }
      if (varRow->getVarRefVersion() == 0 && groupA.size() < expected) {
        row.object()->upgradeOpen();
        if (varRow->makeEdgePolys() == 0) {
          groupA = varRow->getPolyArray(kindsA, true);
          groupB = varRow->getPolyArray(kindsB, false);
        }
      }
    }
    OdDbPolylinePtr path = row.object()->getPoly();
    if (!path.isNull())
      for (unsigned i = 0; i < path->numVerts(); ++i) {
        OdGePoint3d p;
        path->getPointAt(i, p);
        pathPoints3d.append(p);
      }
    barVertices.clear();
    if (getRowBarVertices(row.object(), row.object()->getBarDefinitionId(), barVertices, barIndex, false) != 0)
      return kFailed;
    row.object()->getCoordSystem(x, y, z, barIndex);
    pieceSlots.resize(codes.size(), nullptr);
    if (row.object()->getIntersWithPline(OdDbPolylinePtr(tempPolylines[6]), codes, pieceSlots) != 0) {
      for (void* p : pieceSlots)
        if (p) static_cast<OdDbEntity*>(p)->release();
      return kFailed;
    }
  }
  const OdGePlane planeC(cutLineEnd, z);
  OdArray<OdDbEntity*> pieces;
  for (void* p : pieceSlots) pieces.append(static_cast<OdDbEntity*>(p));
  eraseTempEntities(tempSegments);
  tempSegments.resize(barVertices.size(), nullptr);

  ClosedTrimRule rule;
  matchClosedShape(shapeType, codes, rule);
  // One flag per bar vertex is required: type 24 with codes 0, -1, 1, -1 gives six flags, so a bar
  // with any other vertex count is refused with a message.
  if (rule.flags.isEmpty() || rule.flags.size() != barVertices.size()) {
    for (OdDbEntity*& p : pieces)
      if (p) p->release(), p = nullptr;
    CallMsgBoxById(5023, 48);
    return kFailed;
  }
  applyClosedRule(rule, pieces, barVertices, tempSegments);

  for (unsigned j = 0; j < rule.flags.size(); ++j) {
    if (rule.flags[j] == 1) continue;
    const OdArray<OdDbEntity*>& group = j == 0 ? groupA : groupB;
    // A variable row that already has a polyline for this vertex needs no filler. Vertex 0 is
    // looked up in groupA, the others in groupB.
    if (variable && j < group.size() && group[j]) continue;
    OdDb3dPolylinePtr line = Create3dPolyline(OdDb::k3dSimplePoly, pathPoints3d);
    OdGePoint3d meet;
    if (line.isNull() || !IntersectPolylineWithPlane(line.get(), planeC, meet, true, false)) continue;
    OdDbEntityPtr moved;
    // Shifts the path's copy so that the point where it meets the plane across the bar's z axis
    // lands on vertex j.
    if (CopyMoved3dPolyline(line.get(), meet, barVertices[j], moved) != 0 || moved.isNull()) continue;
    if (tempSegments[j]) tempSegments[j]->release();
    tempSegments[j] = moved.detach();
  }

  const int result = replaceByVariableRow(rule.flags, true, -1);
  eraseTempEntities(tempSegments);
  return result;
}
