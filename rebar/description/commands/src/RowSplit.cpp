// The split of a row cut into the parts that one row dimension each covers.
#include <cmath>
#include <optional>

#include "BarGeometry.h"
#include "CRowDescCreator.h"
#include "DescTextHelpers.h"
#include "Ge/GeGbl.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlShBarRowDimensionJig.h"

namespace {

constexpr int32_t kTextNoPart = 6353, kTextOutOfPlane = 6354, kPlainFlags = 0, kWarningFlags = 48;
// These codes share the int32_t result with 0 for a finished split and, in splitRowIntoParts, with
// the status of a failed open.
constexpr int32_t kNothing = 353, kNotARowCut = 3;

OdGePoint3d flat(OdGePoint3d p) {
  p.z = 0;
  return p;
}
OdGeVector3d flat(OdGeVector3d v) {
  v.z = 0;
  return v;
}

// The centre of the circle through three points of the plane; none when they lie on a line.
std::optional<OdGePoint3d> circleCentre(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c) {
  // d is four times the signed area of the triangle, so it vanishes when the points line up or
  // coincide. For (1,0), (0,1), (-1,0) it is 4 and both quotients below come to 0, the centre of
  // the unit circle.
  const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
  if (std::fabs(d) <= OdGeContext::gTol.equalPoint()) return std::nullopt;
  const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
  return OdGePoint3d((a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                     (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d, 0);
}

// Where the lines through p along d and through q along e meet; none when they are parallel.
std::optional<OdGePoint3d> meet(const OdGePoint3d& p, const OdGeVector3d& d, const OdGePoint3d& q,
                                const OdGeVector3d& e) {
  const double cross = d.x * e.y - d.y * e.x;
  // Scaling by both lengths turns this into a limit on the sine of the angle between the lines,
  // and it stops a zero vector before the division.
  if (std::fabs(cross) <= OdGeContext::gTol.equalVector() * d.length() * e.length()) return std::nullopt;
  // t is the distance from p in multiples of d. With p (0,0), d (1,0), q (2,3) and e (0,1), cross
  // is 1 and t is 2, so the lines meet at (2,0).
  const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / cross;
  return OdGePoint3d(p.x + t * d.x, p.y + t * d.y, 0);
}

// The kit's isParallelTo with a reference vector taken apart once: its unit and whether it has a length;
// per vector one length and one cross product instead of two normalisations.
struct ParallelTo {
  ParallelTo() = default;
  ParallelTo(const OdGeVector3d& v, const OdGeTol& tol) : tolerance(tol.equalVector()) {
    const double l = v.length();
    // A reference too short to have a direction leaves the object unusable; it then answers false
    // for every vector, as a default-constructed one does.
    usable = l > tolerance && l > 0.0;
    if (usable) unit = v / l;
  }
  bool operator()(const OdGeVector3d& v) const {
    if (!usable) return false;
    const double l = v.length();
    if (l <= tolerance || !(l > 0.0)) return false;
    return unit.crossProduct(v).length() <= tolerance * l;
  }
  OdGeVector3d unit;
  double tolerance = 0.0;
  bool usable = false;
};

class RowSplitter {
public:
  RowSplitter(CRowDescCreator& creator, const YlRcBarRowCut* row, YlRcBarDefinition* definition)
      : m_creator(creator) {
    const YlRcBarVertexArray* vertices = nullptr;
    // When the vertices cannot be read, the end points keep their defaults and the bar does not
    // count as straight, so inPlane tests it like a bent one.
    if (definition->getVertices(&vertices, nullptr, nullptr, nullptr, nullptr, nullptr) != eOk) vertices = nullptr;
    if (vertices) BarVerticesExtents(*vertices, m_p1, m_p2);
    m_straight = vertices && vertices->size() == 2;
    row->getTransMatrixArray(m_placements);
    m_cut = row->getCutMatrix();
    double length = 1e-5;
    UnitsAndInputs units;
    units.rozmerProNacteni(&length, nullptr, 0, 0);
    m_lengthTol.setEqualPoint(length);
    m_lengthTol.setEqualVector(length);
  }

  int32_t split() {
    OdArray<int32_t>& bounds = m_creator.bounds;
    bounds.clear();
    m_creator.radialPart.clear();
    m_creator.curvedPart.clear();
    int first = 0;
    while (first < count() && !m_placements[first]) ++first;
    // Leading empty placements are skipped, so the first bound need not be 0; a row of nothing but
    // empty placements has no parts.
    if (first == count()) return kNothing;
    bounds.append(first);
    int result = 0;
    for (;;) {
      // Each call starts at the last bound, so straight or curved parts and fans alternate along
      // the row, and neighbouring parts share the bar at their common bound. A result of 0 merely
      // hands over to the other mode.
      result = extend(false);
      if (result >= 0) result = extend(true);
      if (result < 0) break;
    }
    if (result == -2) return kNothing;
    if (bounds.size() < 2) {
      ShowMessageById(kTextNoPart, kPlainFlags);
      return kNothing;
    }
    bool fan = false;
    for (uint8_t radial : m_creator.radialPart) fan |= radial != 0;
    // Without a fan, several parts collapse into one plain part over the whole range: bounds 0, 3,
    // 7 become 0, 7 with a single 0 in each flag array. The flag arrays must stay one shorter than
    // bounds.
    if (bounds.size() > 2 && !fan) {
      const int32_t last = bounds.last();
      bounds = OdArray<int32_t>();
      bounds.append(first);
      bounds.append(last);
      m_creator.radialPart = OdArray<uint8_t>();
      m_creator.radialPart.append(0);
      m_creator.curvedPart = OdArray<uint8_t>();
      m_creator.curvedPart.append(0);
    }
    return 0;
  }

private:
  int count() const { return static_cast<int>(m_placements.size()); }
  OdGeMatrix3d bar(int i) const { return m_cut * *m_placements[i]; }

  // A bent bar must lie in the drawing plane; false after warning 6354.
  bool inPlane(int i) const {
    if (m_straight) return true;
    // The test is on the bar's own Z axis, which after the cut matrix may have no component along
    // Z. A failure makes extend return -2, which abandons the whole split.
    if ((bar(i) * OdGeVector3d::kZAxis).isPerpendicularTo(OdGeVector3d::kZAxis, OdGeContext::gTol)) return true;
    ShowMessageById(kTextOutOfPlane, kWarningFlags);
    return false;
  }

  // -1 no further part, -2 a bar lies wrong, 0 nothing added, 1 a part appended.
  int extend(bool fanMode) {
    const int s = m_creator.bounds.last();
    // An empty placement after the last bound ends the row just as the end of the array does; bars
    // beyond such a gap are not reached.
    if (s + 1 >= count() || !m_placements[s + 1]) return -1;
    if (!inPlane(s)) return -2;
    const OdGeTol defaultTol(1e-5, 1e-5);
    const OdGeMatrix3d bs = bar(s);
    const OdGePoint3d p = flat(bs * m_p1), origin = flat(bs * OdGePoint3d::kOrigin);
    const OdGeVector3d x = bs * OdGeVector3d::kXAxis;
    const OdGeVector3d fallback = x.isParallelTo(OdGeVector3d::kZAxis, defaultTol) ? OdGeVector3d::kYAxis
                                                                                   : OdGeVector3d::kXAxis;
    OdGeVector3d along = m_p2 - m_p1;
    OdGeVector3d d = flat(bs * along);
    // A bar seen end on shrinks to a point when flattened. One of its local axes then stands in:
    // X, unless X itself points along Z, in which case Y. The same choice in along is used for
    // every later bar of this part.
    if (d.isZeroLength(defaultTol)) {
      along = fallback;
      d = flat(bs * along);
    }
    bool arc = false;
    OdGeVector3d reference;
    OdGePoint3d window[3] = {origin, origin, origin};
    std::optional<OdGePoint3d> centre;
    int last = s;
    const ParallelTo alongD(d, defaultTol), alongDKit(d, OdGeContext::gTol);
    ParallelTo alongReference;
    for (int i = s + 1; i < count() && m_placements[i]; ++i) {
      if (!inPlane(i)) return -2;
      const OdGeMatrix3d bi = bar(i);
      const OdGePoint3d fi = flat(bi * OdGePoint3d::kOrigin);
      const OdGeVector3d di = flat(bi * along);
      const int k = i - s;
      if (!fanMode) {
        // (d parallel to di is di parallel to d: the test is symmetric.)
        if (!alongD(di)) break;
        const OdGeVector3d offset = origin - fi;
        if (k == 1) {
          reference = offset;
          alongReference = ParallelTo(reference, defaultTol);
        } else if (k == 2) {
          // The third bar decides the shape: if its offset from the first bar has another
          // direction than the second bar's, the part is treated as an arc from here on.
          arc = !alongReference(offset);
        } else if (!arc) {
          if (!alongReference(offset)) break;
        } else {
          const std::optional<OdGePoint3d> c = circleCentre(window[0], window[1], window[2]);
          // From the fourth bar on, the new origin must be as far from the centre as the previous
          // one, where the centre comes from the three origins before it.
          if (!c || std::fabs(c->distanceTo(fi) - c->distanceTo(window[2])) > OdGeContext::gTol.equalPoint()) break;
        }
        window[0] = window[1];
        window[1] = window[2];
        window[2] = fi;
        if (k == 1) window[0] = window[1] = origin;
      } else if (!alongDKit(di)) {
        // Each bar's line is cut with the line of the part's first bar. The first meeting point
        // becomes the centre, and later ones must agree with it within m_lengthTol.
        const std::optional<OdGePoint3d> at = meet(p, d, flat(bi * m_p1), di);
        if (!at) break;
        if (!centre)
          centre = at;
        else if (!centre->isEqualTo(*at, m_lengthTol))
          break;
      } else {
        // A bar parallel to the first one gives no meeting point, as happens half a turn round a
        // fan. It is accepted once a centre is known, provided the row ends there or the next
        // bar's line passes through that centre again.
        if (!centre) break;
        const int next = i + 1;
        bool goesOn = next >= count() || !m_placements[next];
        if (!goesOn) {
          const OdGeMatrix3d bn = bar(next);
          const OdGeVector3d dn = flat(bn * along);
          if (!alongDKit(dn)) {
            const std::optional<OdGePoint3d> at = meet(p, d, flat(bn * m_p1), dn);
            goesOn = at && centre->isEqualTo(*at, m_lengthTol);
          }
        }
        if (!goesOn) break;
      }
      last = i;
    }
    if (last == s) return 0;
    // Three points off a line fit some circle, so three bars prove no arc. The third is given
    // back: with s = 0 and last = 2 the part becomes the straight pair 0 to 1, and the next part
    // starts at bar 1.
    if (arc && last - s + 1 < 4) {
      --last;
      arc = false;
    }
    m_creator.bounds.append(last);
    m_creator.radialPart.append(fanMode ? 1 : 0);
    m_creator.curvedPart.append(arc ? 1 : 0);
    return 1;
  }

  CRowDescCreator& m_creator;
  OdGePoint3d m_p1, m_p2;
  bool m_straight = false;
  OdArray<const OdGeMatrix3d*> m_placements;
  OdGeMatrix3d m_cut;
  OdGeTol m_lengthTol;
};

}  // namespace

int32_t CRowDescCreator::splitRowIntoParts() {
  if (!isRowCut || cuts.isEmpty()) return kNotARowCut;
  PvReoDbObjectPointer<YlRcBarRowCut> row(cuts[0], OdDb::kForRead);
  if (row.openStatus() != eOk) {
    DebugTrace(u"Cannot open the row cut");
    return row.openStatus();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(row.object()->getDefId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open the bar definition");
    return definition.openStatus();
  }
  fixedLength = !definition.object()->isFreeLengthItem();
  setRowCutOffset(row.object()->getTransVecToCutPnt().length() > 1e-4);
  // The splitter keeps raw pointers to the row's matrices and frees none of them, so it is used up
  // in this statement while both objects are still open.
  return RowSplitter(*this, row.object(), definition.object()).split();
}
