/*
 * Turns stored bar definitions into preview points and segments and hands them to the caller's
 * callbacks. GetBarPoints opens a definition and picks a preview by its class, its coded shape and
 * the marks given. A plain definition fills the shared GlobalStruct work area, from which the face
 * outline, the shape markers and the sampled axis are sent in that order. Directions and offsets
 * there run parallel to the vertices, and arc starts are vertex indices, so they are cleared and
 * filled together. BarForGL is a shorter path that sends the axis alone and leaves the work area
 * untouched.
 */
#include <cmath>
#include <memory>

#include "BarDialogExports.h"
#include "BarGeometry.h"
#include "BarPreviewGeometry.h"
#include "BarPreviewLines.h"
#include "BarVectors.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "GlobalStruct.h"
#include "YlRcBarDefinitionRing.h"
#include "YlRcBarItems.h"

namespace {

constexpr TypeShapeId kShapeT10 = 18, kShapeD1 = 23, kShapeTT2 = 25, kShapeTT3 = 26, kShapeTT4 = 27,
                      kShapeTP5 = 54;

// The nearer of two candidate points to the reference, the first on a tie.
OdGePoint3d Nearer(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& reference) {
  return b.distanceTo(reference) < a.distanceTo(reference) ? b : a;
}

// Where the arc (or its full circle) meets the line, the crossing nearer to the reference; false when
// they do not meet.
bool ArcMeetsLine(const OdGeCircArc3d& arc, const OdGeLine3d& line, const OdGePoint3d& reference,
                  OdGePoint3d& at) {
  int count = 0;
  OdGePoint3d p1, p2;
  if (!arc.intersectWith(line, count, p1, p2) || count == 0) return false;
  // With one crossing just p1 is filled, so there is nothing to compare. On a false return the
  // output stays unchanged, which lets callers keep their own point.
  at = count == 1 ? p1 : Nearer(p1, p2, reference);
  return true;
}

// The face outline walk over the remaining axis points. Lists shorter than the axis (a definition
// from a drawing) read as zero directions and offsets.
class OutlineWalk {
public:
  // Holds references only, so the four arrays must outlive the walk.
  OutlineWalk(const OdGePoint3dArray& a, const OdGeVector3dArray& v, const OdArray<double>& d,
              const OdArray<int32_t>& arcs)
      : m_a(a), m_v(v), m_d(d), m_arcs(arcs) {}

  // Adds one point per axis vertex: a straight piece adds its start, an arc its start and middle,
  // and the end of the last piece closes the list. Outline index i therefore belongs to axis
  // vertex i, which FinishOutlineEnds and SendOutline rely on. Fewer than two axis points add
  // nothing.
  void run(OdGePoint3dArray& outline) {
    const int n = static_cast<int>(m_a.length());
    if (n < 2) return;
    OdGePoint3d last = m_a[n - 1];
    for (int i = 0; i < n - 1;) {
      OdGeCircArc3d axisArc;
      // An arc index without two following points, or points that make no arc, is a straight piece.
      if (m_arcs.contains(i) && i + 2 < n && ArcThroughPoints(m_a[i], m_a[i + 1], m_a[i + 2], axisArc)) {
        // Just the piece that reaches the final vertex gets the pointer: with n = 5 and an arc at
        // 2, i + 3 is 5, so this arc supplies the last point.
        arcPiece(i, axisArc, outline, i + 3 == n ? &last : nullptr);
        // The arc's end vertex is also the start of the next piece, so the walk moves on by two,
        // not three.
        i += 2;
      } else {
        straightPiece(i, outline, i + 2 == n ? &last : nullptr);
        i += 1;
      }
    }
    outline.append(last);
  }

private:
  OdGeVector3d v(int i) const { return i < static_cast<int>(m_v.length()) ? m_v[i] : OdGeVector3d(); }
  double d(int i) const { return i < static_cast<int>(m_d.length()) ? m_d[i] : 0.0; }

  // Offsets segment i sideways and moves its start to where this face meets the previous one. For
  // the axis (0,0), (100,0), (100,50) with directions (0,-1), (1,0) and offsets of 5, the faces y
  // = -5 and x = 105 meet at (105,-5), and the outline becomes (0,-5), (105,-5), (105,50).
  void straightPiece(int i, OdGePoint3dArray& outline, OdGePoint3d* last) {
    const OdGeVector3d shift = v(i) * d(i);
    OdGePoint3d s = m_a[i] + shift;
    const OdGeLine3d line(s, m_a[i + 1] + shift);
    if (i > 0) {
      OdGePoint3d joined;
      if (m_previousArc) {
        // A line can cut the arc twice, so the crossing nearer to the plain offset start is taken.
        // Without a face arc or a crossing, s stays where the offset put it.
        if (m_haveFaceArc && ArcMeetsLine(m_faceArc, line, s, joined)) s = joined;
      } else if (m_faceLine.intersectWith(line, joined)) {
        // Both faces count as endless lines here, so the corner may lie beyond either segment.
        // Parallel faces have no crossing and s keeps its plain offset.
        s = joined;
      }
    }
    outline.append(s);
    if (last) *last = m_a[i + 1] + shift;
    m_faceLine = line;
    m_previousArc = false;
  }

  // Offsets the three axis points of an arc, fits a face arc through them and joins its start to a
  // straight face before it. An arc at vertex 0 uses the offset of vertex 0 for its ends and that
  // of vertex 1 for its middle; a later arc uses the offset of its middle vertex i + 1 for all
  // three. Between two arcs in a row no joint is computed.
  void arcPiece(int i, const OdGeCircArc3d& axisArc, OdGePoint3dArray& outline, OdGePoint3d* last) {
    const OdGePoint3d c = axisArc.center();
    // Offset outward when the side direction has a part along the radius, else inward.
    const int k = i > 0 ? i + 1 : 0;
    // With the centre at (0,0), the arc point (100,0) and an offset of 10, a side direction with
    // positive x moves the point to (110,0), otherwise it goes to (90,0).
    const bool outward = v(k).dotProduct(m_a[k] - c) > 0;
    auto radial = [&](const OdGePoint3d& p) {
      OdGeVector3d r = p - c, unit;
      SafeUnitVector(unit, r);
      return outward ? unit : -unit;
    };
    OdGePoint3d s, m, e;
    if (i > 0) {
      s = m_a[i] + radial(m_a[i]) * d(i + 1);
      m = m_a[i + 1] + v(i + 1) * d(i + 1);
      e = m_a[i + 2] + radial(m_a[i + 2]) * d(i + 1);
    } else {
      s = m_a[0] + v(0) * d(0);
      m = m_a[1] + v(1) * d(1);
      e = m_a[2] + radial(m_a[2]) * d(0);
    }
    OdGeCircArc3d faceArc;
    const bool haveFaceArc = ArcThroughPoints(s, m, e, faceArc);
    // Three tries in order: the bounded face arc against the previous face line, then its full
    // circle for a line that passes beyond the arc's ends, then the radius line through s. If all
    // of them fail, s keeps its radial offset.
    if (i > 0 && !m_previousArc) {
      OdGePoint3d joined;
      if (haveFaceArc && (ArcMeetsLine(faceArc, m_faceLine, m_a[i], joined) ||
                          ArcMeetsLine(OdGeCircArc3d(faceArc.center(), faceArc.normal(), faceArc.radius()),
                                       m_faceLine, m_a[i], joined))) {
        s = joined;
      } else if (m_faceLine.intersectWith(OdGeLine3d(s, c), joined)) {
        s = joined;
      }
    }
    outline.append(s);
    outline.append(m);
    if (last) *last = e;
    m_faceArc = faceArc;
    // Kept for the next straight piece, which must not use m_faceArc when no arc could be fitted.
    m_haveFaceArc = haveFaceArc;
    m_previousArc = true;
  }

  const OdGePoint3dArray& m_a;
  const OdGeVector3dArray& m_v;
  const OdArray<double>& m_d;
  const OdArray<int32_t>& m_arcs;
  OdGeLine3d m_faceLine;
  OdGeCircArc3d m_faceArc;
  bool m_haveFaceArc = false;
  bool m_previousArc = false;
};

// Drops z, so that points lying above each other compare as equal in BarFaceOutline.
OdGePoint3d Flat(const OdGePoint3d& p) { return OdGePoint3d(p.x, p.y, 0.0); }

// The first and last outline points of the previewed bar: moved by the end covers on an open bar, the
// corner of the last and the first face on a closed one.
void FinishOutlineEnds(const GlobalStruct& g, OdGePoint3dArray& outline, bool dropped,
                       OdGeVector3d coverDirStart, OdGeVector3d coverDirEnd, double coverStart, double coverEnd,
                       PreviewValues& values) {
  // These are still the points the outline was walked from, shortened if BarFaceOutline dropped
  // any, so both arrays have the same length.
  const OdGePoint3dArray& a = g.barPoints;
  const int n = static_cast<int>(outline.length());
  if (n < 2) return;
  // The side shift of vertex i (display units already).
  auto shift = [&](int i) {
    const OdGeVector3d v = i < static_cast<int>(g.pointDirections.length()) ? g.pointDirections[i] : OdGeVector3d();
    return v * (i < static_cast<int>(g.segmentOffsets.length()) ? g.segmentOffsets[i] : 0.0);
  };
  auto shifted = [&](int point, int by) { return a[point] + shift(by); };
  if (!a.first().isEqualTo(a.last())) {
    outline[0] += coverDirStart * values.length(coverStart);
    // After a drop the list ends inside the bar and not at its real end, so the last point takes
    // the side shift of its own vertex in place of the end cover.
    outline[n - 1] += dropped ? shift(n - 1) : coverDirEnd * values.length(coverEnd);
    return;
  }
  // On a closed bar the first and last outline points belong to one vertex but were offset from
  // two different faces, so both are set to the crossing of these faces. A counterclockwise square
  // from (0,0) to (100,100) with an outward offset of 5 has the first face y = -5 and the last
  // face x = -5, which gives (-5,-5).
  const OdGeLine3d lastFace(shifted(n - 2, n - 2), shifted(n - 1, n - 2));
  OdGePoint3d corner;
  bool found = false;
  OdGeCircArc3d firstArc;
  if (g.arcStarts.contains(0) && n >= 3 && ArcThroughPoints(shifted(0, 0), shifted(1, 1), shifted(2, 2), firstArc)) {
    int count = 0;
    OdGePoint3d p1, p2;
    if (firstArc.intersectWith(lastFace, count, p1, p2) && count > 0) {
      found = true;
      // On equal distances the second crossing wins here, unlike in Nearer.
      corner = count == 2 && p2.distanceTo(a[0]) <= p1.distanceTo(a[0]) ? p2 : p1;
    }
  } else {
    found = lastFace.intersectWith(OdGeLine3d(shifted(0, 0), shifted(1, 0)), corner);
  }
  if (found) outline[0] = outline[n - 1] = corner;
}

// The face outline as segments: straight faces with both ends selectable, a face arc as short segments
// with its start, middle and end selectable; pieces without an offset are not sent.
void SendOutline(const GlobalStruct& g, const OdGePoint3dArray& outline, const BarPreviewStream& out) {
  const int n = static_cast<int>(outline.length());
  for (int i = 0; i + 1 < n; ++i) {
    // A vertex beyond the end of the offset list counts as having no offset, the same as an exact
    // zero.
    const bool offset = i < static_cast<int>(g.segmentOffsets.length()) && g.segmentOffsets[i] != 0.0;
    if (g.arcStarts.contains(i) && i + 2 < n) {
      if (offset) {
        OdGePoint2dArray samples;
        SampleArc2d(outline[i], outline[i + 1], outline[i + 2], samples);
        const int count = static_cast<int>(samples.length());
        for (int j = 0; j + 1 < count; ++j) {
          // An arc of up to one turn gives 33 samples and segments 0 to 31: the starts of 0 and 16
          // and the end of 31 are selectable. Points that make no arc come back as three samples,
          // and the same tests then make all three selectable.
          const OdGePoint3d start(samples[j].x, samples[j].y, 0.0), end(samples[j + 1].x, samples[j + 1].y, 0.0);
          out.segment(start, end, j == 0 || j == count / 2, j == count - 2);
        }
      }
      ++i;  // the arc's middle point
    } else if (offset) {
      out.segment(outline[i], outline[i + 1], true, true);
    }
  }
}

// The markers of two shapes: the middle of a T10 and the corner of a TP5 that lies in the plane.
void SendShapeMarkers(TypeShapeId shape, const OdGePoint3dArray& outline, const BarPreviewStream& out) {
  const int n = static_cast<int>(outline.length());
  OdGePoint3d middle;
  // The length limits cover the highest index each case reads, 5 here and 6 below.
  if (shape == kShapeT10 && n >= 6) {
    out.marker(MidPoint(middle, outline[1], outline[5]), true);
  } else if (shape == kShapeTP5 && n > 6) {
    // This normal is parallel to Z when points 0, 1 and 6 lie at one height, which is the
    // condition for the marker.
    const OdGeVector3d normal = (outline[0] - outline[6]).crossProduct(outline[0] - outline[1]);
    if (normal.isParallelTo(OdGeVector3d::kZAxis)) out.marker(MidPoint(middle, outline[0], outline[6]), true);
  }
}

// The axis as one polyline: each vertex selectable, an arc sampled with its middle and last sample
// selectable and its end vertex met again.
void SendAxis(const GlobalStruct& g, const BarPreviewStream& out) {
  const OdGePoint3dArray& a = g.barPoints;
  const int n = static_cast<int>(a.length());
  OdGePoint2dArray list;
  OdArray<int32_t> selectable;
  for (int i = 0; i < n;) {
    if (g.arcStarts.contains(i) && i + 2 < n) {
      const int first = static_cast<int>(list.length());
      SampleArc2d(a[i], a[i + 1], a[i + 2], list);
      // An arc that begins at list index 4 with 33 samples fills 4 to 36, so 20 and 36 become
      // selectable. Its end vertex then comes a second time, as a plain point or as the first
      // sample of the next arc.
      const int last = static_cast<int>(list.length()) - 1;
      selectable.append(first + (last - first) / 2);
      selectable.append(last);
      i += 2;
    } else {
      selectable.append(static_cast<int32_t>(list.length()));
      list.append(OdGePoint2d(a[i].x, a[i].y));
      i += 1;
    }
  }
  for (int i = 0; i < static_cast<int>(list.length()); ++i)
    out.point(OdGePoint3d(list[i].x, list[i].y, 0.0), selectable.contains(i));
}

// A plain definition: the work area filled from it, then the outline, the shape markers and the axis.
void GeneralPreview(YlRcBarDefinition& definition, bool coded, TypeShapeId shape, const BarPreviewStream& out) {
  GlobalStruct& g = TheGlobalStruct();
  // The loop below appends to the shared arrays, so points of the previous bar must be gone first.
  ClearPreviewWork();
  YlRcBarVertexArray vertices;
  OdGeVector3d coverDirStart, coverDirEnd;
  double coverStart = 0.0, coverEnd = 0.0;
  definition.getVertices(vertices, &coverDirStart, &coverDirEnd, &coverStart, &coverEnd, nullptr);
  const int n = vertices.length();
  g.closed = n > 0 && vertices[0]->point.isEqualTo(vertices[n - 1]->point);
  PreviewValues values(definition.getBaseMatrix());
  for (int i = 0; i < n; ++i) {
    const YlRcBarVertex& v = *vertices[i];
    g.barPoints.append(values.point(v.point));
    // Directions become unit vectors and covers become display lengths, so a side shift is simply
    // direction times offset.
    g.pointDirections.append(values.direction(v.coverVector));
    g.segmentOffsets.append(values.length(v.cover));
    if (v.arcStart) g.arcStarts.append(i);
  }
  OdGePoint3dArray outline;
  // May shorten g.barPoints in place, and FinishOutlineEnds needs the array in that state. The
  // axis points may therefore replace it only after both calls.
  const bool dropped = BarFaceOutline(g.barPoints, g.pointDirections, g.segmentOffsets, g.arcStarts, outline);
  FinishOutlineEnds(g, outline, dropped, values.direction(coverDirStart), values.direction(coverDirEnd), coverStart,
                    coverEnd, values);
  g.pickedPoints = outline;
  g.barPoints.clear();
  // All n vertices come back, also those dropped for the outline. The arc starts still fit,
  // because they are indices into the same vertices.
  for (int i = 0; i < n; ++i) g.barPoints.append(values.point(vertices[i]->axisPoint));

  SendOutline(g, outline, out);
  if (coded) SendShapeMarkers(shape, outline, out);
  SendAxis(g, out);
}

}  // namespace

// Without a callback the call does nothing. The callback gets a pointer to a local copy, so it
// can't change the caller's point and must not keep the pointer.
void BarPreviewStream::point(const OdGePoint3d& p, bool selectable) const {
  if (!m_onPoint) return;
  OdGePoint3d copy = p;
  m_onPoint(&copy, selectable);
}

void BarPreviewStream::segment(const OdGePoint3d& start, const OdGePoint3d& end, bool startSelectable,
                               bool endSelectable) const {
  if (!m_onSegment) return;
  OdGePoint3d a = start, b = end;
  m_onSegment(&a, &b, startSelectable, endSelectable);
}

OdGePoint3d PreviewValues::converted(const OdGePoint3d& p) {
  OdGePoint3d q = p;
  ConvertPointFromStorage(m_units, q);
  return q;
}

// The vector is brought to unit length after the matrix, so a scale in the matrix does not change
// the offsets multiplied by it.
OdGeVector3d PreviewValues::direction(const OdGeVector3d& v) const {
  OdGeVector3d turned = m_base * v, unit;
  return SafeUnitVector(unit, turned);
}

// The conversion writes into the by-value parameter, so the caller's number stays as it was.
double PreviewValues::length(double value) {
  m_units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

// Returns an owner that the caller keeps alive while it uses the object, or null when the mark has
// no definition or the object does not open.
std::unique_ptr<DefinitionPointer> OpenMarkDefinition(int32_t mark, OdDb::OpenMode mode) {
  OdDbObjectId id;
  if (GetBarDefinitionIdByNumber(mark, id) != 0 || id.isNull()) {
    DebugTrace(u"Cannot obtain definition id");
    return nullptr;
  }
  auto definition = std::make_unique<DefinitionPointer>(id, mode);
  if (definition->openStatus() != eOk) {
    DebugTrace(u"Cannot open object");
    return nullptr;
  }
  return definition;
}

// g.closed is not reset here; GeneralPreview sets it anew for its bar.
void ClearPreviewWork() {
  GlobalStruct& g = TheGlobalStruct();
  g.barPoints = OdGePoint3dArray();
  g.pickedPoints = OdGePoint3dArray();
  g.pointDirections = OdGeVector3dArray();
  g.segmentOffsets = OdArray<double>();
  g.arcStarts = OdArray<int32_t>();
}

// Appends without clearing, so SendAxis can collect several pieces in one list. z is dropped after
// sampling, so an arc that leaves the plane is drawn as its projection.
void SampleArc2d(const OdGePoint3d& p0, const OdGePoint3d& p1, const OdGePoint3d& p2, OdGePoint2dArray& list) {
  OdGePoint3dArray points;
  SampleArcTransformed(p0, p1, p2, points, OdGeMatrix3d::kIdentity);
  for (const OdGePoint3d& p : points) list.append(OdGePoint2d(p.x, p.y));
}

// Folds away a return leg that lies over the outward leg in plan, then walks what remains. For
// A(0,0,0), B(100,0,0), C(100,0,50), D(0,0,50), D matches A and C matches B once z is ignored, so
// A and B are left and the result is true. The caller's axis is changed, its other arrays are not.
bool BarFaceOutline(OdGePoint3dArray& axis, const OdGeVector3dArray& directions, const OdArray<double>& offsets,
                    const OdArray<int32_t>& arcStarts, OdGePoint3dArray& outline) {
  outline.clear();
  OdArray<int32_t> arcs = arcStarts;
  bool dropped = false;
  // A bar closed in space is left alone, since its equal end points would look like a fold and the
  // closing point would be lost.
  if (axis.length() >= 2 && !axis.first().isEqualTo(axis.last())) {
    const OdGeTol tol(1e-5, 1e-5);
    for (int i = 0, k = static_cast<int>(axis.length()) - 1; i < k; ++i, --k) {
      if (!Flat(axis[i]).isEqualTo(Flat(axis[k]), tol)) break;
      axis.removeAt(k);
      // Arc starts up to three places before the removed vertex leave the local copy, so the walk
      // takes those pieces as straight.
      for (int32_t index : {k - 1, k - 2, k - 3}) arcs.remove(index);
      dropped = true;
    }
  }
  OutlineWalk(axis, directions, offsets, arcs).run(outline);
  return dropped;
}

// Any exception ends here as false, so a false result can follow points that were already sent.
bool GetBarPoints(const int32_t* marks, int32_t markCount, BarPointCallback onPoint, BarSegmentCallback onSegment) {
  try {
    if (!marks) return false;
    // marks[0] is read whatever markCount says, so a non-null array needs at least one entry.
    const std::unique_ptr<DefinitionPointer> opened = OpenMarkDefinition(marks[0], OdDb::kForWrite);
    if (!opened) return false;
    YlRcBarDefinition& definition = *opened->object();
    const BarPreviewStream out(onPoint, onSegment);
    // A spring is also a ring.
    if (definition.isKindOf(YlRcBarDefinitionSpring::desc()))
      return SpringPreview(static_cast<const YlRcBarDefinitionSpring&>(definition), out);
    if (definition.isKindOf(YlRcBarDefinitionRing::desc()))
      return RingPreview(static_cast<const YlRcBarDefinitionRing&>(definition), out);
    TypeShapeId shape = 0;
    const bool coded = definition.getCodedShapeType(&shape) == 0;
    if (coded) {
      // marks[1] may be read only when there are two marks, which the order of the tests below
      // ensures. Two different marks of a TT2 make a pair and the same mark twice makes a doubled
      // TT3 or TT4; a TT2 with a single mark goes on to the general preview.
      const bool pair = markCount == 2;
      if (shape == kShapeTT2 && pair && marks[1] != marks[0]) return PairPreview(definition, marks, out);
      if ((shape == kShapeTT3 || shape == kShapeTT4) && pair && marks[1] == marks[0])
        return DoubledStirrupPreview(definition, out);
      if (shape == kShapeD1) return TiePreview(definition, out);
    }
    GeneralPreview(definition, coded, shape, out);
    return true;
  } catch (...) {
    return false;
  }
}

// Sends points transformed by the base matrix alone, without the unit conversion that
// PreviewValues does.
bool BarForGL(int32_t mark, BarAxisCallback onPoint) {
  try {
    const std::unique_ptr<DefinitionPointer> opened = OpenMarkDefinition(mark, OdDb::kForRead);
    if (!opened) return false;
    YlRcBarVertexArray vertices;
    opened->object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    const OdGeMatrix3d base = opened->object()->getBaseMatrix();
    const int n = vertices.length();
    OdGePoint2dArray list;
    for (int i = 0; i < n;) {
      if (vertices[i]->arcStart && i + 2 < n) {
        SampleArc2d(base * vertices[i]->axisPoint, base * vertices[i + 1]->axisPoint,
                    base * vertices[i + 2]->axisPoint, list);
        // Steps past the arc's end, which the last sample already gave; SendAxis steps by two and
        // so gets that point twice.
        i += 3;
      } else {
        const OdGePoint3d p = base * vertices[i]->axisPoint;
        list.append(OdGePoint2d(p.x, p.y));
        i += 1;
      }
    }
    // The list is complete before the first callback, so a failure while reading the definition
    // sends nothing. A null callback still gives true.
    if (onPoint)
      for (const OdGePoint2d& p : list) {
        OdGePoint3d sent(p.x, p.y, 0.0);
        onPoint(&sent);
      }
    return true;
  } catch (...) {
    return false;
  }
}
