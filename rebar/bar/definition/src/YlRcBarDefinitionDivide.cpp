// Dividing a mark into new marks at one or two points. The divided definition is erased while a piece
// takes its mark, and comes back when that piece is not stored.
#include "DefinitionInternal.h"
#include "DefinitionPieces.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarDefinitionRing.h"

using namespace bardef;

namespace {

// Decides in both forms of divideDefinition whether a division point lies on a segment.
const OdGeTol kOnSegment(1e-5);

// The middle of the arc between p and q: where the line from the centre through the chord's midpoint
// meets the arc; of two points the one nearer to `end` and `cut` together.
bool arcMiddlePoint(const OdGeCircArc3d& arc, const OdGePoint3d& p, const OdGePoint3d& q, const OdGePoint3d& end,
                    const OdGePoint3d& cut, OdGePoint3d& middle) {
  // When p and q lie opposite each other, the midpoint of the chord is the centre itself. There is
  // then no direction to follow and the result is false.
  const OdGeVector3d dir = (p + (q - p) * 0.5) - arc.center();
  if (dir.isZeroLength()) return false;
  int count = 0;
  OdGePoint3d a, b;
  if (!arc.intersectWith(OdGeLine3d(arc.center(), dir), count, a, b) || count == 0) return false;
  // With the centre at the origin, radius 5, p (3,4) and q (-3,4), the line hits (0,5) and (0,-5).
  // The distances to both ends add up to about 6.3 and 19, so (0,5) is taken.
  middle = count == 2 && b.distanceTo(end) + b.distanceTo(cut) < a.distanceTo(end) + a.distanceTo(cut) ? b : a;
  return true;
}

std::unique_ptr<OdGeCircArc3d> arcThrough(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  // Three points that define no circle make the constructor throw. That becomes null here, which
  // the callers turn into a refused division.
  try {
    return std::unique_ptr<OdGeCircArc3d>(new OdGeCircArc3d(a, b, c));
  } catch (const OdError&) {
    return nullptr;
  }
}

// The piece of a one-point division before (first) or after the point; false when an arc's middle
// cannot be found. The second piece is moved so that the division point lies at the origin.
bool pieceBefore(const YlRcBarDefinition& d, const BarSegment& seg, const OdGePoint3d& b, bool retried,
                 YlRcBarVertexArray& out) {
  const YlRcBarVertexArray& v = *d.vertices;
  const YlRcBarVertex& s = *v.getAt(seg.s);
  const bool ring = d.isKindOf(YlRcBarDefinitionRing::desc());
  // For a ring the whole run from vertex 0 to the division point becomes one arc of three points,
  // instead of a copy of every vertex up to it.
  if (ring && seg.s > 0) {
    // A vertex about halfway along the run gives the arc its third point: for seg.s 4 it is vertex
    // 3. Its other properties go to the new middle, only its position is replaced.
    const int m = seg.s / 2 + 1;
    auto* start = new YlRcBarVertex(*v.getAt(0));
    start->arcStart = true;
    out.append(start);
    std::unique_ptr<OdGeCircArc3d> arc = arcThrough(v.getAt(0)->point, v.getAt(m)->point, b);
    OdGePoint3d x;
    if (!arc || !arcMiddlePoint(*arc, v.getAt(0)->point, b, v.getAt(0)->point, b, x)) return false;
    auto* middle = new YlRcBarVertex(*v.getAt(m));
    middle->point = x;
    out.append(middle);
  } else {
    // All vertices up to and including the start of the divided segment are kept as they are.
    for (int i = 0; i <= seg.s; ++i) out.append(new YlRcBarVertex(*v.getAt(i)));
  }
  // Cutting an arc leaves a shorter one, whose old middle vertex no longer lies halfway. A new
  // middle is worked out between the start vertex and the division point.
  if (seg.arc) {
    std::unique_ptr<OdGeCircArc3d> arc = arcThrough(s.point, v.getAt(seg.m)->point, v.getAt(seg.e)->point);
    OdGePoint3d x;
    if (!arc || !arcMiddlePoint(*arc, s.point, b, s.point, b, x)) return false;
    out.append(new YlRcBarVertex(x, OdGeVector3d(), 0.0, false, s.freeSegment, s.fillet, s.openAngle));
  }
  // In the retry the division point is the start vertex, which has been copied above already;
  // adding it again would double it.
  if (!retried) out.append(new YlRcBarVertex(b, OdGeVector3d(), 0.0, false, s.freeSegment, 0.0, s.openAngle));
  return true;
}

bool pieceAfter(const YlRcBarDefinition& d, const BarSegment& seg, const OdGePoint3d& b, bool retried,
                YlRcBarVertexArray& out) {
  const YlRcBarVertexArray& v = *d.vertices;
  const YlRcBarVertex& s = *v.getAt(seg.s);
  const YlRcBarVertex& e = *v.getAt(seg.e);
  // Added to every point of this piece, so that the division point becomes its origin.
  const OdGeVector3d toOrigin = OdGePoint3d::kOrigin - b;
  const bool ring = d.isKindOf(YlRcBarDefinitionRing::desc());
  // The new first vertex takes its cover from the start of the divided segment and has no fillet,
  // as the bar no longer bends there. In the retry the piece begins with the segment's own end
  // vertex instead.
  if (!retried)
    out.append(new YlRcBarVertex(OdGePoint3d::kOrigin, s.coverVector, s.cover, seg.arc || ring, e.freeSegment, 0.0,
                                 e.openAngle));
  // As in the first piece, the rest of a cut arc needs a middle of its own, here between the
  // division point and the end vertex.
  if (seg.arc) {
    const YlRcBarVertex& m = *v.getAt(seg.m);
    std::unique_ptr<OdGeCircArc3d> arc = arcThrough(s.point, m.point, e.point);
    OdGePoint3d x;
    if (!arc || !arcMiddlePoint(*arc, b, e.point, e.point, b, x)) return false;
    out.append(new YlRcBarVertex(x + toOrigin, OdGeVector3d(), 0.0, false, m.freeSegment, m.fillet, m.openAngle));
  }
  const auto moved = [&](int i) {
    auto* c = new YlRcBarVertex(*v.getAt(i));
    c->point += toOrigin;
    return c;
  };
  if (ring) {
    const int n = v.length();
    const int i = seg.arc ? seg.m : seg.s;
    // The index midway between i and the end of the array: with 9 vertices and i 3 it is 6.
    const int m = (n - i) / 2 + i;
    std::unique_ptr<OdGeCircArc3d> arc = arcThrough(b, v.getAt(m)->point, v.getAt(n - 1)->point);
    OdGePoint3d x;
    if (!arc || !arcMiddlePoint(*arc, b, v.getAt(n - 1)->point, v.getAt(n - 1)->point, b, x)) return false;
    YlRcBarVertex* middle = moved(m);
    middle->point = x + toOrigin;
    out.append(middle);
    out.append(moved(n - 1));
  } else {
    // The end vertex of the divided segment and everything after it follow, shifted by the same
    // vector.
    for (int i = seg.e; i < v.length(); ++i) out.append(moved(i));
  }
  return true;
}

// The new definition of a piece, of the kind the divided one asks for.
YlRcBarDefinitionPtr makePiece(const YlRcBarDefinition& d, int32_t mark, const YlRcBarVertexArray& piece,
                               bool asYard, bool first) {
  const OdString text = markNumberText(mark);
  auto* yard = dynamic_cast<const YlRcBarYardDefinition*>(&d);
  // Pieces stay yards only if the divided definition is one and the caller wants it. They then
  // hang on the same base as the divided yard.
  if (yard && asYard) {
    YlRcBarDefinitionPtr made(new YlRcBarYardDefinition(d, text.c_str()), kOdRxObjAttach);
    made->setBarVertex(piece);
    static_cast<YlRcBarYardDefinition*>(made.get())->setBaseId(yard->resolvedBaseId());
    made->baseMatrix = d.baseMatrix;
    return made;
  }
  // The attach flag hands the new object's reference to the smart pointer without counting it
  // twice.
  YlRcBarDefinitionPtr made(copyOfKind(d, text.c_str(), nullptr, &piece), kOdRxObjAttach);
  made->baseMatrix = d.baseMatrix;
  // The anchor at the cut end goes: the first piece loses its end anchor, index 1, the second its
  // start anchor, index 0. The outer anchors stay.
  made->anchors[first ? 1 : 0].type = 0;
  // A piece of these shapes no longer has the shape its number says, so it becomes the general
  // one, X with number 0.
  if (d.typeShape == 24 || d.typeShape == 22 || d.typeShape == 17) {
    made->setName(u"X");
    made->typeShape = 0;
  }
  return made;
}

// The outcome of storing one piece: its bits in the status, its id, and whether it took a mark.
bool storePiece(YlRcBarDefinitionPtr piece, bool yard, OdGeMatrix3d& matrix, OdDbObjectId* idOut,
                TZBar::TzDivideStatus& status, int32_t equalBit, int32_t failBit, Orva::ErrorStatus& result) {
  OdDbObjectId id;
  OdChar name[50] = {0};
  // A yard piece passes a name buffer and no matrix, so the caller's matrix stays the identity set
  // at the start of the division.
  result = yard ? piece->appendToDatabase(name, &id, nullptr, nullptr, true)
                : piece->appendToDatabase(nullptr, &id, &matrix, nullptr, true);
  if (countsAsStored(result)) {
    if (idOut) *idOut = piece->objectId();
    return true;
  }
  // 31 still delivers an id, which is handed on, but the return value is false because the piece
  // itself was not stored.
  if (result == 31) {
    if (idOut) *idOut = id;
    status |= equalBit;
  } else if (result != 371) {
    status |= failBit;
  }
  return false;
}

// The divided definition's own access while pieces are stored: read, then write again.
struct ReadWhileStoring {
  YlRcBarDefinition* d;
  bool downgraded = false;
  explicit ReadWhileStoring(YlRcBarDefinition* definition) : d(definition) {
    // Only an object of the drawing that is open for write is lowered. The flag makes the
    // destructor restore exactly what was changed here.
    if (!d->objectId().isNull() && d->isWriteEnabled()) {
      d->downgradeOpen();
      downgraded = true;
    }
  }
  ~ReadWhileStoring() {
    if (downgraded) d->upgradeOpen();
  }
};

}  // namespace

OdGePoint3d YlRcBarDefinition::getDividePoint(int32_t vertexIndex, const OdGePoint3d& nearPoint,
                                              int32_t* segmentOut) const {
  OdGePoint3d best = nearPoint;
  // If no segment qualifies, nearPoint comes back unchanged and segmentOut is not written.
  bool found = false;
  int32_t number = 0;
  for (const BarSegment& seg : barSegments(*vertices)) {
    // -1 searches the whole bar; any other value restricts the search to the segment starting at
    // that vertex.
    if (vertexIndex != -1 && seg.s != vertexIndex) continue;
    const OdGePoint3d p = segmentCurve(*vertices, seg, false)->closestPointTo(nearPoint);
    // The comparison is strict, so of equally near segments the first one counts.
    if (!found || p.distanceTo(nearPoint) < best.distanceTo(nearPoint)) {
      best = p;
      found = true;
      if (segmentOut) *segmentOut = number;
    }
    ++number;
  }
  return best;
}

TZBar::TzDivideStatus YlRcBarDefinition::connectDefinition(YlRcBarDefinitionPtr) { return -1; }

TZBar::TzDivideStatus YlRcBarDefinition::divideDefinition(OdGePoint3d nearPoint, int32_t firstMark,
                                                          int32_t secondMark, OdGeMatrix3d& firstMatrix,
                                                          OdGeMatrix3d& secondMatrix, OdDbObjectId* firstId,
                                                          OdDbObjectId* secondId, bool asYard, int32_t vertexIndex) {
  firstMatrix.setToIdentity();
  secondMatrix.setToIdentity();
  // The status collects bits: 1, 2 and 64 speak of the first piece, 4, 8 and 128 of the second,
  // for 31, a retry after 371 and a failure. 0 means that each requested piece was stored at the
  // first try, and -1 that the division was refused.
  TZBar::TzDivideStatus status = 0;
  const OdGePoint3d b = getDividePoint(vertexIndex, nearPoint, nullptr);
  BarSegment seg;
  bool found = false;
  for (const BarSegment& each : barSegments(*vertices))
    if (segmentCurve(*vertices, each, false)->isOn(b, kOnSegment)) {
      // The first segment holding the point counts, so a point on a shared vertex belongs to the
      // segment that ends there.
      seg = each, found = true;
      break;
    }
  // A point off the bar (a vertex index naming no segment) divides nothing: refused as the others, since 0
  // would read as two pieces stored.
  if (!found) return -1;
  // A negative mark means that this piece is not wanted. At least one must be, and two pieces
  // cannot share a mark.
  if ((firstMark < 0 && secondMark < 0) || firstMark == secondMark) return -1;

  // Both pieces are worked out before anything is erased or stored, so that -1 changes nothing.
  YlRcBarVertexArray before, after;
  if ((firstMark >= 0 && !pieceBefore(*this, seg, b, false, before)) ||
      (secondMark >= 0 && !pieceAfter(*this, seg, b, false, after)))
    return -1;

  const bool yard = isKindOf(YlRcBarYardDefinition::desc());
  const bool yardPieces = yard && asYard;
  const int32_t own = getNrItemInt();
  // 0 or 1 for the piece that takes over the divided definition's own mark, -1 when neither does.
  const int32_t ownPiece = own == firstMark ? 0 : (own == secondMark ? 1 : -1);
  bool erased = false;
  // Erasing frees the mark, so that the piece can be stored under it. If the erase fails, erased
  // stays false and nothing is brought back later.
  if (ownPiece >= 0 && !yard && !objectId().isNull() && erase(true) == eOk) erased = true;
  bool ownStored = false;
  {
    // Ends with the block, so write access is restored before the erase is undone below.
    ReadWhileStoring reading(this);
    Orva::ErrorStatus result = 0;
    if (firstMark >= 0) {
      bool stored = storePiece(makePiece(*this, firstMark, before, yardPieces, true), yardPieces, firstMatrix,
                               firstId, status, 1, 64, result);
      if (!stored && result == 371) {
        // Once more with the division point at the segment's start vertex.
        status |= 2;
        // The retry gives up the part between the segment's start vertex and the division point.
        // Bit 2 stays set even if this shorter piece is stored.
        YlRcBarVertexArray again;
        stored = pieceBefore(*this, seg, vertices->getAt(seg.s)->point, true, again) &&
                 storePiece(makePiece(*this, firstMark, again, yardPieces, true), yardPieces, firstMatrix, firstId,
                            status, 1, 64, result);
        // Covers a retry that ends in 371 again or whose vertices could not be worked out. 31 is
        // left out because its own bit is already set.
        if (!stored && result != 31) status |= 64;
      }
      if (ownPiece == 0) ownStored = stored;
    }
    if (secondMark >= 0) {
      bool stored = storePiece(makePiece(*this, secondMark, after, yardPieces, false), yardPieces, secondMatrix,
                               secondId, status, 4, 128, result);
      if (!stored && result == 371) {
        status |= 8;
        YlRcBarVertexArray again;
        // For the second piece the retry moves the cut forward to the end vertex, so the piece
        // loses its first partial segment.
        const OdGePoint3d e = vertices->getAt(seg.e)->point;
        stored = pieceAfter(*this, seg, e, true, again) &&
                 storePiece(makePiece(*this, secondMark, again, yardPieces, false), yardPieces, secondMatrix,
                            secondId, status, 4, 128, result);
        if (!stored && result != 31) status |= 128;
      }
      if (ownPiece == 1) ownStored = stored;
    }
  }
  // The divided definition comes back unless the piece with its mark was stored, since both cannot
  // hold the mark at once.
  if (erased && !ownStored) erase(false);
  return status;
}

TZBar::TzDivideStatus YlRcBarDefinition::divideDefinition(OdGePoint3d firstPoint, OdGePoint3d secondPoint,
                                                          int32_t firstMark, int32_t secondMark,
                                                          OdGeMatrix3d& firstMatrix, OdGeMatrix3d& secondMatrix,
                                                          OdDbObjectId* firstId, OdDbObjectId* secondId, bool,
                                                          bool keepShape, int32_t firstVertexIndex,
                                                          int32_t secondVertexIndex, OdGeVector3d& firstShift,
                                                          OdGeVector3d& secondShift) {
  firstMatrix.setToIdentity();
  secondMatrix.setToIdentity();
  TZBar::TzDivideStatus status = 0;
  OdGePoint3d points[2] = {getDividePoint(firstVertexIndex, firstPoint, nullptr),
                           getDividePoint(secondVertexIndex, secondPoint, nullptr)};
  // Of the segments holding a point the last one counts.
  int number[2] = {-1, -1};
  BarSegment segs[2];
  const std::vector<BarSegment> all = barSegments(*vertices);
  // No break here: a later segment overwrites an earlier one, so a point on a shared vertex
  // belongs to the segment that starts there.
  for (int k = 0; k < static_cast<int>(all.size()); ++k)
    for (int p = 0; p < 2; ++p)
      if (segmentCurve(*vertices, all[k], false)->isOn(points[p], kOnSegment)) number[p] = k, segs[p] = all[k];
  if (number[0] < 0 || number[1] < 0) return -1;
  // Two points on the same straight segment are refused, while two on the same arc are allowed.
  if (number[0] == number[1] && !segs[0].arc) return -1;
  if ((firstMark < 0 && secondMark < 0) || firstMark == secondMark) return -1;
  // The point met first along the bar.
  const YlRcBarVertexArray& v = *vertices;
  // a is the index of the point that comes first and z that of the other. With segment numbers 3
  // and 1, a becomes 1 and z becomes 0. On the same segment the distance from its start vertex
  // decides.
  int a = 0, z = 1;
  if (number[1] < number[0] || (number[1] == number[0] && v.getAt(segs[1].s)->point.distanceTo(points[1]) <
                                                              v.getAt(segs[0].s)->point.distanceTo(points[0])))
    a = 1, z = 0;
  // A straight segment gives a default arc, which only fills the parameter of the solve calls
  // below.
  const auto arcOf = [&](const BarSegment& seg) {
    std::unique_ptr<OdGeCircArc3d> arc;
    if (seg.arc) arc = arcThrough(v.getAt(seg.s)->point, v.getAt(seg.m)->point, v.getAt(seg.e)->point);
    return arc ? *arc : OdGeCircArc3d();
  };
  const OdGeCircArc3d arcA = arcOf(segs[a]), arcZ = arcOf(segs[z]);

  std::unique_ptr<YlRcBarVertexArray> firstPiece, secondPiece;
  if (firstMark >= 0) {
    // The part between the two points drops out and the cuts are joined directly. With six
    // vertices, a on segment 1-2 and z on segment 3-4, the piece is 0, 1, cut a, cut z, 4, 5.
    if (keepShape) {
      firstPiece.reset(new YlRcBarVertexArray);
      for (int i = 0; i <= segs[a].s; ++i) firstPiece->append(new YlRcBarVertex(*v.getAt(i)));
      auto* cutA = new YlRcBarVertex(*v.getAt(segs[a].e));
      cutA->point = points[a];
      firstPiece->append(cutA);
      auto* cutZ = new YlRcBarVertex(*v.getAt(segs[z].s));
      cutZ->point = points[z];
      firstPiece->append(cutZ);
      for (int i = segs[z].e; i < v.length(); ++i) firstPiece->append(new YlRcBarVertex(*v.getAt(i)));
    } else {
      // The returned array is owned here. Null means that no piece could be formed, and since
      // nothing has been erased yet, -1 leaves everything as it was.
      firstPiece.reset(solveOpenFirst(segs[a].s + 1, points[a], points[z], number[z], arcA, arcZ));
    }
    if (!firstPiece) return -1;
  }
  if (secondMark >= 0) {
    // Also fills secondShift, while firstShift is worked out only when the first piece is stored.
    secondPiece.reset(solveSecond(segs[a].s + 1, points[a], points[z], number[z], arcA, arcZ, keepShape, number[a],
                                  secondShift));
    if (!secondPiece) return -1;
  }

  // A yard's mark is its base's: erasing the yard would take it off its base and its loose bars with it, and
  // bringing it back gives neither back. So, as at one point, a yard is never erased here.
  const int32_t own = getNrItemInt();
  const bool yard = isKindOf(YlRcBarYardDefinition::desc());
  bool erased = false;
  if ((own == firstMark || own == secondMark) && !yard && !objectId().isNull() && erase(true) == eOk) erased = true;
  bool bringBack = false;
  const bool spatial = isKindOf(YlRcBarDefinitionSpatial::desc());
  // A binder stays a binder only if its shape is kept; otherwise its pieces become ordinary
  // definitions. Spatial ones keep their kind either way.
  const bool binder = isKindOf(YlRcBarDefinitionBinder::desc());
  const auto make = [&](int32_t mark, const YlRcBarVertexArray& piece) {
    const OdString text = markNumberText(mark);
    YlRcBarDefinition* made = nullptr;
    if (spatial)
      made = new YlRcBarDefinitionSpatial(*this, text.c_str());
    else if (binder && keepShape)
      made = new YlRcBarDefinitionBinder(*this, text.c_str());
    else
      made = new YlRcBarDefinition(*this, text.c_str());
    YlRcBarDefinitionPtr held(made, kOdRxObjAttach);
    made->setBarVertex(piece);
    // A piece that does not keep the shape loses both anchors and becomes the general shape.
    if (!keepShape) {
      const YlRcBarAnchor none[2];
      made->setAnchorsSimple(none);
      made->setName(u"X");
      made->typeShape = 0;
    }
    made->closeStatus = -1;
    made->baseMatrix = baseMatrix;
    return held;
  };
  {
    ReadWhileStoring reading(this);
    Orva::ErrorStatus result = 0;
    const OdGePoint3d p0 = v.getAt(0)->point;
    if (firstMark >= 0) {
      const YlRcBarVertexArray& piece = *firstPiece;
      const OdGePoint3d head = piece.getAt(0)->point, tail = piece.getAt(piece.length() - 1)->point;
      // The shift runs from the old first vertex to whichever end of the piece is nearer. With the
      // old vertex at x 0, head at 10 and tail at 2, it is 2 along X.
      firstShift = tail.distanceTo(p0) > head.distanceTo(p0) ? head - p0 : tail - p0;
      if (!storePiece(make(firstMark, piece), false, firstMatrix, firstId, status, 1, 64, result)) {
        // There is no second try in this form: bit 2 alone reports the 371, without the failure
        // bit.
        if (result == 371) status |= 2;
        // Only the piece meant to take over the own mark decides whether the divided definition
        // returns; a failure of the other one does not matter for that.
        if (erased && own == firstMark) bringBack = true;
      }
    }
    if (secondMark >= 0) {
      if (!storePiece(make(secondMark, *secondPiece), false, secondMatrix, secondId, status, 4, 128, result)) {
        if (result == 371) status |= 8;
        if (erased && own == secondMark) bringBack = true;
      }
    }
  }
  // Only once write access is back: the un-erase needs it.
  if (bringBack) erase(false);
  return status;
}
