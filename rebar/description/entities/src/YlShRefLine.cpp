/*
 * Keeps the leader lines that tie a bar description to the bars it describes, draws them with
 * their end marks and stores them in the drawing. An array owns nodes, a node owns lines, and a
 * line holds an object id, a bar marker and its points; most array methods skip empty slots and
 * pass the work down node by node. Point 0 of a line sits at the described object, and the offset
 * from the bar's first point lets that point follow a bar that changes. Erase notifications either
 * take the whole description along or move single lines into a list of gone lines, from which they
 * return to their old places. Reading builds everything aside first, so a failed read leaves the
 * present contents alone.
 */
#include "YlShRefLine.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../../../base/src/FilerBounds.h"
#include "BarGeometry.h"
#include "CBarCutScout.h"
#include "DbFiler.h"
#include "DescTextHelpers.h"
#include "Ge/GeCircArc3d.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "GiWorldDraw.h"
#include "OdError.h"
#include "OvHost.h"
#include "RxDictionary.h"
#include "TZDataIteming.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarYardDefinition.h"
#include "YlShBarRowDimension.h"
#include "YlTzEntity.h"
#include "sds.h"

namespace {

// Stands where a bare marker could stand in the stored line, and so tells dwgInFields that the
// longer layout follows. A bare marker of -26 would be taken for the tag.
constexpr OdInt32 kLineTag = -26;
// This value and the next are written after the tag and skipped when read, so they must keep their
// two places in the stream.
constexpr OdInt32 kLevelMarker = 31;
constexpr OdInt32 kLineVersion = 1;
constexpr double kMarkAngle = 2.356194490192345;  // 135 degrees

// A count read from a drawing: not negative and not promising more items than bytes are left.
bool countFits(OdDbDwgFiler* filer, OdInt32 count) {
  // The sign is tested first because the cast would turn -1 into a huge unsigned number. The limit
  // is loose, one byte per item: with 400 bytes left a count of 1000 is refused, while 300 passes
  // and is left to the reads that follow.
  return count >= 0 && static_cast<OdUInt64>(count) <= remainingBytes(filer);
}

bool isFinite(const OdGePoint3d& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// The object behind the id when it is a bar cut (or derived), recognised by the registered class name.
YlRcBarCut* asBarCut(const OdDbObjectPtr& object) {
  // The class is looked up by name at each call, so before it is registered every object counts as
  // no bar cut. The result is a plain pointer into the object: the caller must keep its smart
  // pointer alive as long as it uses the cut.
  if (object.isNull() || odrxClassDictionary().isNull()) return nullptr;
  OdRxClass* cls = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlRcBarCut"))).get();
  if (!cls || !object->isKindOf(cls)) return nullptr;
  return static_cast<YlRcBarCut*>(object.get());
}

// Removes, node line by node line, the lines for which `goes` answers true.
template <class Goes>
void removeLinesWhere(YlShRefLineNode& node, Goes goes) {
  // The index moves on only when the line stays, because removeAt shifts the next line into the
  // freed place. With lines A B C and B going, C is tested at index 1 next. The removal deletes
  // the line, so the test must not hand out references to it.
  for (OdInt32 j = 0; j < node.length();) {
    if (goes(*node.lineAt(j)))
      node.removeAt(j);
    else
      ++j;
  }
}

// The leader of a line as the kit draws it: from `end` through its points.
OdGePoint3dArray leaderOf(const YlShRefLine& line, const OdGePoint3d* end) {
  OdGePoint3dArray points;
  // Without an end the leader begins at the line's own first point, so a line of one point then
  // gives no segment at all.
  if (end) points.append(*end);
  line.getPoints(points);
  return points;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
CAttachParam::CAttachParam(const OdGePoint3d& p) : point(p), isPoint(true) {}

CAttachParam::CAttachParam(const OdGePoint3d& c, double radius) : center(c), isCircle(true) {
  // The radius travels in the x component alone; YlShRefLineNode::draw reads it back from there.
  radiusVector.x = radius;
}

// ---------------------------------------------------------------------------------------------------
YlShRefLine::YlShRefLine() = default;

YlShRefLine::YlShRefLine(const OdGePoint3d& first, const OdGePoint3d& second, OdInt32 marker)
    : m_marker(marker) {
  m_points.append(first);
  m_points.append(second);
}

YlShRefLine::YlShRefLine(const YlShRefLine& other) = default;
YlShRefLine& YlShRefLine::operator=(const YlShRefLine& other) = default;
YlShRefLine::~YlShRefLine() = default;

const OdGePoint3d& YlShRefLine::pointAt(OdInt32 index) const {
  // A negative index must be stopped before the cast makes it a large unsigned one. The upper end
  // is left to the array's own indexing.
  if (index < 0) throw OdError_InvalidIndex();
  return m_points[static_cast<unsigned>(index)];
}

OdGePoint3d& YlShRefLine::pointAt(OdInt32 index) {
  if (index < 0) throw OdError_InvalidIndex();
  return m_points[static_cast<unsigned>(index)];
}

OdInt32 YlShRefLine::appendPoint(const OdGePoint3d& point) {
  return static_cast<OdInt32>(m_points.append(point));
}

bool YlShRefLine::setPoint(OdInt32 index, const OdGePoint3d& point) {
  if (index < 0 || index >= numPoints()) return false;
  m_points[static_cast<unsigned>(index)] = point;
  return true;
}

bool YlShRefLine::insertPoint(OdInt32 index, const OdGePoint3d& point) {
  // An index equal to the number of points is allowed and appends, unlike in setPoint, where it is
  // out of range.
  if (index < 0 || index > numPoints()) return false;
  m_points.insertAt(static_cast<unsigned>(index), point);
  return true;
}

bool YlShRefLine::removePoint(OdInt32 index) {
  // A line of two points refuses to lose one, so this call cannot reduce a leader to less than a
  // segment. Only removeAllPoints goes below that.
  if (numPoints() < 3 || index < 0 || index >= numPoints()) return false;
  m_points.removeAt(static_cast<unsigned>(index));
  return true;
}

void YlShRefLine::removeAllPoints() { m_points.clear(); }

void YlShRefLine::movePoint(OdInt32 index, const OdGeVector3d& offset) {
  if (index >= 0 && index < numPoints()) m_points[static_cast<unsigned>(index)] += offset;
}

// Appends to what the caller already has and does not clear it; leaderOf and getAllPoints build
// their lists on this.
void YlShRefLine::getPoints(OdGePoint3dArray& points) const { points.append(m_points); }

void YlShRefLine::setObjectId(const OdDbObjectId& id) {
  m_objectId = id;
  // Set for a null id as well. From here on draw uses the mark for lines on objects instead of the
  // one for loose lines.
  m_hasObject = true;
}

// Stores how far point 0 lies from the first point of the line's bar. With the bar's first point
// at (100,50) and point 0 at (103,50) the offset is (3,0). It is const because draw calls it on
// demand; each early return leaves the old offset and its flag as they were, so a later call can
// try again.
void YlShRefLine::updateObjectVector() const {
  if (m_objectId.isNull() || m_points.isEmpty()) return;
  OdDbObjectPtr object;
  if (m_objectId.openObject(object, OdDb::kForNotify) != eOk) return;
  const YlRcBarCut* cut = asBarCut(object);
  if (!cut) return;  // a row dimension: tried again at the next drawing
  // The scout works on the object already open: the cut may be open for write in its notification.
  const CBarCutScout scout(cut);
  OdGePoint3d first = OdGePoint3d::kOrigin;
  const int bar = m_marker;
  scout.firstPoint(first, &bar);
  m_objectVector = m_points[0] - first;
  m_objectVectorValid = true;
}

// Turns a bar's first point into the place where the line should meet the object. With an offset
// of (3,0) and the bar now at (200,50) the answer is (203,50). Without a valid offset the line's
// own point 0 serves, and the bar point only when there are no points.
OdGePoint3d YlShRefLine::objectPoint(const OdGePoint3d& barPoint) const {
  if (m_objectVectorValid) return barPoint + m_objectVector;
  return m_points.isEmpty() ? barPoint : m_points[0];
}

// Slides point 0 along the straight way to the target, to the crossing with the bar that lies
// nearest the target. With the start 10 away and crossings 7 and 4 away, the one at 4 wins. If no
// crossing is strictly nearer than the start, the point stays.
void YlShRefLine::solveIntersections(const OdGePoint3d& target) {
  if (m_points.isEmpty() || m_objectId.isNull()) return;
  const OdGePoint3d start = m_points[0];
  if (start.isEqualTo(target)) return;  // nothing lies strictly nearer
  OdDbObjectPtr object;
  if (m_objectId.openObject(object, OdDb::kForRead) != eOk || OdDbEntity::cast(object).isNull()) return;
  const YlRcBarCut* cut = asBarCut(object);
  if (!cut) return;
  const CBarCutScout scout(cut);
  OdArray<OdGePoint3d> found;
  const int bar = m_marker;
  if (!scout.intersections(OdGeLineSeg3d(start, target), found, &bar)) return;
  // Starting from the present distance also leaves out a crossing at the start point itself, which
  // would be no move.
  double best = start.distanceTo(target);
  bool moved = false;
  OdGePoint3d nearest;
  for (const OdGePoint3d& p : found) {
    const double d = p.distanceTo(target);
    if (d < best) {
      best = d;
      nearest = p;
      moved = true;
    }
  }
  if (moved) m_points[0] = nearest;
}

void YlShRefLine::draw(OdGiWorldDraw* wd, OdInt32 objectMark, OdInt32 looseMark, double s,
                       const OdGePoint3d& end, OdInt32& selectionMarker) const {
  // The offset is worked out at the first drawing at which the object can be opened as a bar cut,
  // so a line just read without one gets it here.
  if (!m_objectVectorValid) updateObjectVector();
  std::vector<OdGePoint3d> p;
  p.push_back(end);
  for (unsigned i = 0; i < m_points.length(); ++i) p.push_back(m_points[i]);
  // The end is always in the list, so fewer than two entries means the line has no points. Leaving
  // before the counter goes up means such a line uses no selection marker.
  if (p.size() < 2) return;
  const OdInt32 t = m_hasObject ? objectMark : looseMark;
  // The mark sits at the last point of the line, the far end from `end`, and is aligned with the
  // last segment.
  OdGePoint3d a = p.back();
  const OdGeVector3d d = a - p[p.size() - 2];
  OdGeVector3d u = d;
  // A last segment without length leaves the direction at zero, since it cannot be normalised. The
  // strokes of marks 1 to 3 then shrink to a point.
  if (!u.isZeroLength()) u.normalize();
  // For the circle marks the leader stops at the rim instead of running to the centre. With size 2
  // and a last segment from (0,0) to (10,0), the line ends at (9,0) and the circle of radius 1 is
  // centred on (10,0). A segment shorter than half the size is not cut back, as that would turn it
  // round.
  if ((t == 4 || t == 5) && d.length() / s >= 0.5) {
    p.back() = a - u * (s / 2.0);
    a = p.back();
  }
  OdGiSubEntityTraits& traits = wd->subEntityTraits();
  // The counter belongs to the caller and runs on through all nodes, so each drawn line has a
  // number of its own. Starting from 0, three lines with points get 1, 2 and 3.
  traits.setSelectionMarker(++selectionMarker);
  OdGiWorldGeometry& geom = wd->geometry();
  geom.polyline(static_cast<OdInt32>(p.size()), p.data());

  const OdGeVector3d normal = OdGeVector3d::kZAxis;
  const OdGeVector3d us = u * s;
  // Both strokes point back along the leader. For a direction of (1,0) and size 1 they run to
  // about (-0.71,0.71) and (-0.71,-0.71) from the tip.
  OdGeVector3d plus = us, minus = us;
  plus.rotateBy(kMarkAngle, normal);
  minus.rotateBy(-kMarkAngle, normal);
  switch (t) {
    case 1: {
      const OdGePoint3d stroke[2] = {a, a + (m_markSide ? plus : minus)};
      geom.polyline(2, stroke);
      break;
    }
    case 2:
    case 3: {
      const OdGePoint3d head[3] = {a + plus, a, a + minus};
      if (t == 2) {
        geom.polyline(3, head);
      } else {
        // The fill type is put back afterwards because the traits go on to serve whatever is drawn
        // next; without it later shapes could come out filled.
        const OdGiFillType old = traits.fillType();
        traits.setFillType(kOdGiFillAlways);
        geom.polygon(3, head);
        traits.setFillType(old);
      }
      break;
    }
    case 4:
    case 5: {
      const OdGePoint3d c = a + u * (s / 2.0);
      if (t == 4) {
        geom.circle(c, s / 2.0, normal);
      } else {
        const OdGiFillType old = traits.fillType();
        traits.setFillType(kOdGiFillAlways);
        geom.circle(c, s / 2.0, normal);
        traits.setFillType(old);
      }
      break;
    }
    default:
      break;
  }
}

// Unless forced, the line moves only when its object is in the selection, so that a leader goes
// along with a bar moved together with it and stays put otherwise. The result is eOk in both
// cases.
OdResult YlShRefLine::transformBy(const OdGeMatrix3d& xform, bool force) {
  bool move = force;
  if (!move) move = PickfirstOrPreviousSelection().contains(m_objectId);
  if (move)
    for (unsigned i = 0; i < m_points.length(); ++i) m_points[i].transformBy(xform);
  return eOk;
}

// The order of the fields is the format: dwgInFields must read them in just this order. The tag is
// always written, so whatever is written here is read back by the longer branch.
OdResult YlShRefLine::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrHardPointerId(m_objectId);
  filer->wrInt32(numPoints());
  for (unsigned i = 0; i < m_points.length(); ++i) filer->wrPoint3d(m_points[i]);
  filer->wrInt32(kLineTag);
  filer->wrInt32(kLevelMarker);
  filer->wrInt32(kLineVersion);
  filer->wrInt32(m_marker);
  filer->wrVector3d(m_objectVector);
  filer->wrBool(m_objectVectorValid);
  return eOk;
}

// Everything is read into locals and assigned at the end, so a refused count leaves the line as it
// was.
OdResult YlShRefLine::dwgInFields(OdDbDwgFiler* filer) {
  const OdDbObjectId id = filer->rdHardPointerId();
  const OdInt32 k = filer->rdInt32();
  if (!countFits(filer, k)) return eInvalidInput;
  OdGePoint3dArray points;
  for (OdInt32 i = 0; i < k; ++i) {
    const OdGePoint3d p = filer->rdPoint3d();
    // The value has been taken from the filer already, so dropping it keeps the reading in step.
    // The line may end up with fewer points than the stored count: 4 stored with one not finite
    // gives 3.
    if (isFinite(p)) points.append(p);  // a point that is not a number cannot be drawn or moved
  }
  OdInt32 marker = filer->rdInt32();
  OdGeVector3d vector;
  bool valid = false;
  // Without the tag the number just read is the marker itself and nothing more belongs to the
  // line. The offset then stays invalid until updateObjectVector finds it.
  if (marker == kLineTag) {
    filer->rdInt32();
    filer->rdInt32();
    marker = filer->rdInt32();
    vector = filer->rdVector3d();
    valid = filer->rdBool();
  }
  m_objectId = id;
  m_points = points;
  m_marker = marker;
  m_objectVector = vector;
  m_objectVectorValid = valid;
  return eOk;
}

// ---------------------------------------------------------------------------------------------------
YlShRefLineNode::~YlShRefLineNode() { removeAll(); }

YlShRefLine* YlShRefLineNode::lineAt(OdInt32 index) {
  if (index < 0) throw OdError_InvalidIndex();
  return m_lines[static_cast<unsigned>(index)];
}

const YlShRefLine* YlShRefLineNode::lineAt(OdInt32 index) const {
  if (index < 0) throw OdError_InvalidIndex();
  return m_lines[static_cast<unsigned>(index)];
}

// The node takes the line over and deletes it later, so it must come from new and belong to no
// other node. The same holds for insertAt and setAt.
OdInt32 YlShRefLineNode::append(YlShRefLine* line) { return static_cast<OdInt32>(m_lines.append(line)); }

bool YlShRefLineNode::removeAt(OdInt32 index) {
  if (index < 0 || index >= length()) return false;
  delete m_lines[static_cast<unsigned>(index)];
  m_lines.removeAt(static_cast<unsigned>(index));
  return true;
}

void YlShRefLineNode::removeAll() {
  for (unsigned i = 0; i < m_lines.length(); ++i) delete m_lines[i];
  m_lines.clear();
}

bool YlShRefLineNode::setAt(OdInt32 index, YlShRefLine* line, bool deleteOld) {
  if (index < 0 || index >= length()) return false;
  YlShRefLine*& slot = m_lines[static_cast<unsigned>(index)];
  // With deleteOld false the old line is only dropped from the slot and someone else must delete
  // it. Putting the same line in again must not delete it, hence the second test.
  if (deleteOld && slot != line) delete slot;
  slot = line;
  return true;
}

bool YlShRefLineNode::insertAt(OdInt32 index, YlShRefLine* line) {
  if (index < 0 || index > length()) return false;
  m_lines.insertAt(static_cast<unsigned>(index), line);
  return true;
}

// Finds for each line the point where it leaves the description, then lets the line draw itself.
// That is either one fixed point shared by the lines or a point on the circle around the centre.
void YlShRefLineNode::draw(OdGiWorldDraw* wd, OdInt32 objectMark, OdInt32 looseMark, double markSize,
                           const CAttachParam& end, OdInt32& selectionMarker) const {
  OdGePoint3d previous;
  for (OdInt32 i = 0; i < length(); ++i) {
    const YlShRefLine* line = m_lines[static_cast<unsigned>(i)];
    try {
      OdGePoint3d e;
      const double r = end.radiusVector.x;
      if (end.isPoint) {
        e = end.point;
      } else if (r == 0.0 || line->numPoints() == 0) {
        // With no radius, or with no point to aim at, the centre is the only end that can be
        // given.
        e = end.center;
      } else if (line->pointAt(0).isEqualTo(end.center)) {
        // A line that starts at the centre has no direction towards it, so the rightmost point of
        // the circle is taken.
        e = end.center + OdGeVector3d(r, 0, 0);
      } else {
        OdGePoint3d q = line->pointAt(0);
        // The point is brought to z 0 before the meeting with the circle is sought. If it then
        // falls on the centre, or the circle is not met, the end of the line before is used again;
        // for the first line that is the default point.
        q.z = 0.0;
        e = previous;
        if (!q.isEqualTo(end.center)) {
          // The line through the point and the centre meets the circle on both sides, and the
          // meeting nearer the point is wanted. With centre (0,0), radius 5 and the point at
          // (20,0) the choice is (5,0), not (-5,0).
          const OdGeCircArc3d circle(end.center, OdGeVector3d::kZAxis, r);
          int n = 0;
          OdGePoint3d p1, p2;
          if (circle.intersectWith(OdGeLine3d(q, end.center), n, p1, p2) && n > 0)
            e = (n == 2 && q.distanceTo(p2) < q.distanceTo(p1)) ? p2 : p1;
        }
      }
      previous = e;
      line->draw(wd, objectMark, looseMark, markSize, e, selectionMarker);
    } catch (...) {
      // Reports which line failed and passes the exception on; the array's draw catches it, so the
      // rest of this node is not drawn but the next nodes are.
      ovPrintf(u"\nLine: %d", static_cast<int>(i));
      throw;
    }
  }
}

void YlShRefLineNode::getAttachPoints(OdGePoint3dArray& points) const {
  for (unsigned i = 0; i < m_lines.length(); ++i)
    if (m_lines[i]->numPoints() > 0) points.append(m_lines[i]->pointAt(0));
}

void YlShRefLineNode::getObjectIds(OdDbObjectIdArray& ids) const {
  for (unsigned i = 0; i < m_lines.length(); ++i) {
    const OdDbObjectId id = m_lines[i]->objectId();
    // An object reached by several lines is listed once. Ids already in the caller's list count
    // too.
    if (!ids.contains(id)) ids.append(id);
  }
}

void YlShRefLineNode::getMarkers(OdArray<OdInt32>& markers) const {
  for (unsigned i = 0; i < m_lines.length(); ++i) markers.append(m_lines[i]->marker());
}

// Starts from the number of lines and takes one off for each line that repeats a bar already seen,
// meaning the same reference id and the same point 0. Five lines of which two share both give 4.
// Lines without points, or whose object is no bar cut or cannot be opened, still count as one
// each.
OdInt32 YlShRefLineNode::countDescribedBars() const {
  struct Key {
    OdDbObjectId ref;
    OdGePoint3d point;
  };
  std::vector<Key> seen;
  OdInt32 count = length();
  for (unsigned i = 0; i < m_lines.length(); ++i) {
    const YlShRefLine* line = m_lines[i];
    if (line->numPoints() == 0) continue;
    OdDbObjectPtr object;
    if (line->objectId().openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcBarCut* cut = asBarCut(object);
    if (!cut) continue;
    const Key key{cut->getRefId(), line->pointAt(0)};
    bool known = false;
    for (const Key& k : seen) known = known || (k.ref == key.ref && k.point.isEqualTo(key.point));
    if (known)
      --count;
    else
      seen.push_back(key);
  }
  return count;
}

void YlShRefLineNode::removeOrphanLines() {
  removeLinesWhere(*this, [](const YlShRefLine& line) {
    OdDbObjectPtr object;
    const OdResult status = line.objectId().openObject(object, OdDb::kForRead);
    // Only a null id or an erased object makes an orphan. An object that cannot be opened for
    // another reason keeps its line.
    return status == eNullObjectId || status == eWasErased;
  });
}

// Fills two lists in step: entry n of the definitions belongs to entry n of the cuts, and repeated
// bars stay repeated. Objects that cannot be opened are passed over, but one that is not a bar cut
// ends the search with false, and what was added before then stays in the lists.
bool YlShRefLineNode::getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions) const {
  for (unsigned i = 0; i < m_lines.length(); ++i) {
    OdDbObjectPtr object;
    if (m_lines[i]->objectId().openObject(object, OdDb::kForRead) != eOk) continue;
    const YlRcBarCut* cut = asBarCut(object);
    if (!cut) return false;
    cuts.append(m_lines[i]->objectId());
    OdDbObjectId definition = cut->getDefId();
    // Bars cut from one yard bar share its base definition.
    OdDbObjectPtr opened;
    // When the definition does not open or is not a yard definition, the cut's own definition id
    // is used.
    if (definition.openObject(opened, OdDb::kForRead) == eOk)
      if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(opened).get()) definition = yard->resolvedBaseId();
    definitions.append(definition);
  }
  return true;
}

// Parts the description from the given cuts on both sides: the cut forgets the description's id,
// then the line goes. If the cut cannot be opened for write the line stays, so neither side is
// left with half of the link.
void YlShRefLineNode::removeStrangeLines(const OdDbObjectIdArray& ids, const OdDbObjectId& descriptionId) {
  removeLinesWhere(*this, [&](const YlShRefLine& line) {
    if (!ids.contains(line.objectId())) return false;
    OdDbObjectPtr object;
    if (line.objectId().openObject(object, OdDb::kForWrite) != eOk) return false;
    YlRcBarCut* cut = asBarCut(object);
    if (!cut) return false;
    cut->removeBarDescId(descriptionId);
    return true;
  });
}

OdResult YlShRefLineNode::transformBy(const OdGeMatrix3d& xform, bool force) {
  for (unsigned i = 0; i < m_lines.length(); ++i) m_lines[i]->transformBy(xform, force);
  return eOk;
}

OdResult YlShRefLineNode::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrInt32(length());
  for (unsigned i = 0; i < m_lines.length(); ++i) m_lines[i]->dwgOutFields(filer);
  return eOk;
}

OdResult YlShRefLineNode::dwgInFields(OdDbDwgFiler* filer) {
  const OdInt32 m = filer->rdInt32();
  if (!countFits(filer, m)) return eInvalidInput;
  // Until all lines are read they belong to this vector, which frees them on an early return. Only
  // then are the old lines deleted and the new ones handed over.
  std::vector<std::unique_ptr<YlShRefLine>> read;
  for (OdInt32 i = 0; i < m; ++i) {
    read.push_back(std::make_unique<YlShRefLine>());
    const OdResult status = read.back()->dwgInFields(filer);
    if (status != eOk) return status;
  }
  removeAll();
  for (auto& line : read) m_lines.append(line.release());
  return eOk;
}

// ---------------------------------------------------------------------------------------------------
YlShRefLineNodeArray::~YlShRefLineNodeArray() { removeAll(); }

YlShRefLineNode* YlShRefLineNodeArray::refLineNode(OdInt32 index) {
  if (index < 0) throw OdError_InvalidIndex();
  return m_nodes[static_cast<unsigned>(index)];
}

const YlShRefLineNode* YlShRefLineNodeArray::refLineNode(OdInt32 index) const {
  if (index < 0) throw OdError_InvalidIndex();
  return m_nodes[static_cast<unsigned>(index)];
}

// A null node is accepted and keeps its place, because the index of a node also picks its segment
// in draw.
OdInt32 YlShRefLineNodeArray::appendNode(YlShRefLineNode* node) {
  return static_cast<OdInt32>(m_nodes.append(node));
}

bool YlShRefLineNodeArray::appendRefLine(OdInt32 nodeIndex, YlShRefLine* line) {
  if (nodeIndex < 0 || nodeIndex >= lengthRefLineNode()) return false;
  YlShRefLineNode*& node = m_nodes[static_cast<unsigned>(nodeIndex)];
  // An empty slot gets its node when the first line arrives. On a false result the line has not
  // been taken over and still belongs to the caller.
  if (!node) node = new YlShRefLineNode();
  node->append(line);
  return true;
}

// Answers null for any index out of range or an empty slot, where refLineNode and lineAt throw on
// a negative index.
YlShRefLine* YlShRefLineNodeArray::refLineAt(OdInt32 nodeIndex, OdInt32 lineIndex) const {
  if (nodeIndex < 0 || nodeIndex >= lengthRefLineNode()) return nullptr;
  YlShRefLineNode* node = m_nodes[static_cast<unsigned>(nodeIndex)];
  if (!node || lineIndex < 0 || lineIndex >= node->length()) return nullptr;
  return node->lineAt(lineIndex);
}

bool YlShRefLineNodeArray::setAt(OdInt32 index, YlShRefLineNode* node, bool deleteOld) {
  if (index < 0 || index >= lengthRefLineNode()) return false;
  YlShRefLineNode*& slot = m_nodes[static_cast<unsigned>(index)];
  if (deleteOld && slot != node) delete slot;
  slot = node;
  return true;
}

bool YlShRefLineNodeArray::insertAt(OdInt32 index, YlShRefLineNode* node) {
  if (index < 0 || index > lengthRefLineNode()) return false;
  m_nodes.insertAt(static_cast<unsigned>(index), node);
  return true;
}

bool YlShRefLineNodeArray::removeAt(OdInt32 index) {
  if (index < 0 || index >= lengthRefLineNode()) return false;
  delete m_nodes[static_cast<unsigned>(index)];
  m_nodes.removeAt(static_cast<unsigned>(index));
  return true;
}

void YlShRefLineNodeArray::removeAll() {
  for (unsigned i = 0; i < m_nodes.length(); ++i) delete m_nodes[i];
  m_nodes.clear();
}

void YlShRefLineNodeArray::draw(OdGiWorldDraw* wd, const OdGePoint3dArray& segments, bool toSegmentEnd,
                                const OdGePoint3d& center, double radius, OdInt32& selectionMarker) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    const YlShRefLineNode* node = m_nodes[i];
    if (!node) continue;
    try {
      // Node i owns the points 2i and 2i+1 of the list. Four points serve nodes 0 and 1; node 2
      // has no segment, so its lines end at the circle even when toSegmentEnd is set.
      const bool hasSegment = 2 * i + 1 < segments.length();
      if (hasSegment) {
        const OdGePoint3d segment[2] = {segments[2 * i], segments[2 * i + 1]};
        wd->geometry().polyline(2, segment);
      }
      const CAttachParam end = (toSegmentEnd && hasSegment) ? CAttachParam(segments[2 * i + 1])
                                                            : CAttachParam(center, radius);
      // Unless different marks are switched on, the one common mark is passed for both kinds of
      // line.
      node->draw(wd, m_diffTypes ? m_objectMark : m_unitaryMark, m_diffTypes ? m_looseMark : m_unitaryMark,
                 m_markSize, end, selectionMarker);
    } catch (...) {
      // A failing node is reported and the loop goes on, so one bad line does not keep the other
      // nodes from being drawn.
      std::u16string text = u"Node: ";
      for (char c : std::to_string(i)) text += static_cast<char16_t>(c);
      sds_alert((text + u"\n").c_str());
    }
  }
}

OdInt32 YlShRefLineNodeArray::numLines() const {
  OdInt32 n = 0;
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) n += m_nodes[i]->length();
  return n;
}

YlShRefLine* YlShRefLineNodeArray::firstLine() const {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i] && !m_nodes[i]->isEmpty()) return m_nodes[i]->firstLine();
  return nullptr;
}

OdDbObjectId YlShRefLineNodeArray::getFirstObjectId() const {
  const YlShRefLine* line = firstLine();
  return line ? line->objectId() : OdDbObjectId();
}

void YlShRefLineNodeArray::setFirstObjectId(const OdDbObjectId& id) {
  if (YlShRefLine* line = firstLine()) line->setObjectId(id);
}

void YlShRefLineNodeArray::getAttachPoints(OdGePoint3dArray& points) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) m_nodes[i]->getAttachPoints(points);
}

void YlShRefLineNodeArray::getAllPoints(OdGePoint3dArray& points) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i])
      for (OdInt32 j = 0; j < m_nodes[i]->length(); ++j) m_nodes[i]->lineAt(j)->getPoints(points);
}

void YlShRefLineNodeArray::getDescObjects(OdDbObjectIdArray& ids) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    if (!m_nodes[i]) continue;
    // A fresh list for each node means ids are unique within a node only: an object reached from
    // two nodes appears twice.
    OdDbObjectIdArray nodeIds;
    m_nodes[i]->getObjectIds(nodeIds);
    ids.append(nodeIds);
  }
}

void YlShRefLineNodeArray::getBarNumbers(OdArray<OdInt32>& numbers) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) m_nodes[i]->getMarkers(numbers);
}

OdInt32 YlShRefLineNodeArray::countDescribedBars() const {
  OdInt32 n = 0;
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) n += m_nodes[i]->countDescribedBars();
  return n;
}

bool YlShRefLineNodeArray::allNodesEmpty() const { return numLines() == 0; }

bool YlShRefLineNodeArray::setLastPoint(const OdGePoint3d& point) {
  // The test lowers the counter before the body uses it, which lets an unsigned index run down to
  // 0 and stop. The last node that exists decides alone: if it is empty the answer is false and
  // earlier nodes are not tried.
  for (unsigned i = m_nodes.length(); i-- > 0;) {
    YlShRefLineNode* node = m_nodes[i];
    if (!node) continue;
    if (node->isEmpty()) return false;
    YlShRefLine* line = node->lineAt(node->length() - 1);
    return line->setPoint(line->numPoints() - 1, point);
  }
  return false;
}

void YlShRefLineNodeArray::removeOrphanLines() {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) m_nodes[i]->removeOrphanLines();
}

void YlShRefLineNodeArray::notifyErase(const OdDbObjectId& erased, bool erasing, OdDbObject* description) {
  // The counts decide between three cases: no line leads to the object, some do, or all do. With 5
  // lines of which 2 lead to it, those 2 are taken out and kept while 3 remain; with 5 of 5 the
  // description itself is erased and no line is touched.
  OdInt32 lines = 0, toErased = 0;
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    for (OdInt32 j = 0; m_nodes[i] && j < m_nodes[i]->length(); ++j) {
      ++lines;
      if (m_nodes[i]->lineAt(j)->objectId() == erased) ++toErased;
    }
  if (!erasing) {
    // Gone with the object all its lines lead to, the description comes back with it.
    if (description && description->isErased() && toErased > 0) description->erase(false);
    // No line to the object means they were taken out when it was erased, so they are put back
    // from the gone lines.
    if (toErased == 0) {
      bringBackLines(erased);
    } else {
      // Its lines are here already (undo gave them back): what was kept of them holds no place any more.
      m_gone.erase(std::remove_if(m_gone.begin(), m_gone.end(), [&](const GoneLine& g) { return g.object == erased; }),
                   m_gone.end());
    }
    return;
  }
  // Every line leads to the erased object: the description goes with its lines kept, so that it can come
  // back with the object (OOPS); lines to other objects stay as they are.
  if (lines > 0 && toErased == lines) {
    if (description) description->erase(true);
    return;
  }
  // Must come before the removal, which deletes the lines and shifts the places that are noted
  // here.
  keepGoneLines(erased);
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) removeLinesWhere(*m_nodes[i], [&](const YlShRefLine& line) { return line.objectId() == erased; });
  // Lines to other objects remain after a partial removal, so this holds only for a description
  // that had no lines to begin with.
  if (allNodesEmpty() && description) description->erase(true);
}

// A gone line keeps its slot in its node as the node would be with every line still away put back, so
// that lines taken by the erases of several objects, one after the other, come back each at its place.
namespace {
// The slots of the node's lines still away, in order.
template <class Gone>
std::vector<OdInt32> awaySlots(const std::vector<Gone>& gone, OdInt32 node) {
  std::vector<OdInt32> slots;
  for (const Gone& g : gone)
    if (g.node == node) slots.push_back(g.at);
  std::sort(slots.begin(), slots.end());
  return slots;
}
}  // namespace

void YlShRefLineNodeArray::keepGoneLines(const OdDbObjectId& erased) {
  // Earlier notes for the same object are dropped first; otherwise a second erase would bring each
  // of its lines back twice.
  m_gone.erase(std::remove_if(m_gone.begin(), m_gone.end(), [&](const GoneLine& g) { return g.object == erased; }),
               m_gone.end());
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    OdInt32 taken = 0;  // this object's lines of the node before this one, noted already
    for (OdInt32 j = 0; m_nodes[i] && j < m_nodes[i]->length(); ++j) {
      const YlShRefLine* line = m_nodes[i]->lineAt(j);
      if (line->objectId() != erased) continue;
      // Turns the present index into a slot that also counts the lines away. In A B C D E, B
      // leaves from slot 1; D then stands at index 2 of A C D E, and as slot 1 is at or before it,
      // its slot becomes 3. This object's lines noted earlier are still in the node but already
      // among the slots away, so `taken` removes them from the index first to avoid counting them
      // twice.
      OdInt32 slot = j - taken;
      for (OdInt32 away : awaySlots(m_gone, static_cast<OdInt32>(i)))
        if (away <= slot) ++slot;
      // A copy is kept, because the line itself is deleted with its removal from the node.
      m_gone.push_back({erased, static_cast<OdInt32>(i), slot, std::make_shared<YlShRefLine>(*line)});
      ++taken;
    }
  }
}

void YlShRefLineNodeArray::bringBackLines(const OdDbObjectId& restored) {
  std::vector<GoneLine> left, back;
  for (GoneLine& gone : m_gone) (gone.object == restored ? back : left).push_back(gone);
  // From here m_gone holds only lines of other objects, which is what awaySlots has to count
  // below.
  m_gone.swap(left);
  // Without the lines still away a slot is a place in the node as it is now; placed in that order, each
  // goes where it stood among those already back.
  std::sort(back.begin(), back.end(), [](const GoneLine& a, const GoneLine& b) { return a.at < b.at; });
  for (const GoneLine& gone : back) {
    // The node may have been removed since; its lines are then dropped, as they have already left
    // m_gone.
    if (gone.node < 0 || gone.node >= static_cast<OdInt32>(m_nodes.length()) || !m_nodes[gone.node]) continue;
    const std::vector<OdInt32> away = awaySlots(m_gone, gone.node);
    // Takes off the slots before this one that are still empty. If D with slot 3 returns while B
    // with slot 1 is away, the place is 3 - 1 = 2, and A C E becomes A C D E. B then has nothing
    // away before it and goes in at 1.
    const OdInt32 at = gone.at - static_cast<OdInt32>(std::lower_bound(away.begin(), away.end(), gone.at) - away.begin());
    YlShRefLineNode* node = m_nodes[gone.node];
    // The place is held within the node because its lines may have changed in the meantime. The
    // node gets a copy of its own, since the kept line belongs to a shared pointer.
    node->insertAt(std::min(std::max(at, 0), node->length()), new YlShRefLine(*gone.line));
  }
}

OdResult YlShRefLineNodeArray::notifyErasedDescription(OdDbObject* description, bool erasing) {
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    if (!m_nodes[i]) continue;
    for (OdInt32 j = 0; j < m_nodes[i]->length(); ++j) {
      OdDbObjectPtr object;
      const OdResult status = m_nodes[i]->lineAt(j)->objectId().openObject(object, OdDb::kForRead);
      if (status == eNullObjectId) continue;
      if (status != eOk) return eOk;  // the objects after it are not told
      const OdString name = object->isA()->name();
      // The names are compared exactly, so classes derived from these are not told, unlike in
      // asBarCut. An object with several lines here is told once for each of them.
      if (name != OdString(u"YlRcBarCut") && name != OdString(u"YlRcBarRowCut") &&
          name != OdString(u"YlShBarRowDimension"))
        continue;
      YlTzEntity* told = YlTzEntity::cast(object).get();
      if (!told) continue;
      // The object was opened for read so that its class could be looked at first; only those to
      // be told are raised to write.
      object->upgradeOpen();
      told->notifyErase(description, erasing);
    }
  }
  return eOk;
}

// Registers the description with each bar cut its lines lead to. An object is noted once it has
// been opened, so several lines to one cut add the id a single time.
OdResult YlShRefLineNodeArray::notifyBarCut(const OdDbObjectId& descriptionId) {
  OdDbObjectIdArray done;
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    if (!m_nodes[i]) continue;
    for (OdInt32 j = 0; j < m_nodes[i]->length(); ++j) {
      const OdDbObjectId id = m_nodes[i]->lineAt(j)->objectId();
      if (done.contains(id)) continue;
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;  // tried again at its next line
      done.append(id);
      if (YlRcBarCut* cut = asBarCut(object)) cut->appendBarDescId(descriptionId);
    }
  }
  return eOk;
}

void YlShRefLineNodeArray::removeStrangeLines(const OdDbObjectIdArray& ids, const OdDbObjectId& descriptionId) {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) m_nodes[i]->removeStrangeLines(ids, descriptionId);
}

bool YlShRefLineNodeArray::getBarsAndDefinitions(OdDbObjectIdArray& cuts, OdDbObjectIdArray& definitions) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i] && !m_nodes[i]->getBarsAndDefinitions(cuts, definitions)) return false;
  // True needs at least one definition found, so an array without lines, or with none that can be
  // opened, answers false.
  return !definitions.isEmpty();
}

// Puts point 0 of each line on this dimension back onto its line after it changed. With limits
// (0,0) and (100,0), a point at (30,20) goes to (30,0); the other points of the leader stay.
void YlShRefLineNodeArray::notifyChangedDimension(const YlShBarRowDimension* dimension, OdInt32 firstBar,
                                                  OdInt32 lastBar) {
  if (!dimension) return;
  const OdDbObjectId id = dimension->objectId();
  OdDbObjectIdArray ids;
  getDescObjects(ids);
  OdGePoint3d start, end;
  if (id.isNull() || !ids.contains(id) || !dimension->getLineLimits(start, end, firstBar, lastBar)) return;
  const OdGeLineSeg3d segment(start, end);
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    if (!m_nodes[i]) continue;
    for (OdInt32 j = 0; j < m_nodes[i]->length(); ++j) {
      YlShRefLine* line = m_nodes[i]->lineAt(j);
      // When the two limits coincide the segment has no direction to project on, so the limit
      // itself is taken.
      if (line->objectId() == id && line->numPoints() > 0)
        line->setPoint(0, start.isEqualTo(end) ? start : segment.closestPointTo(line->pointAt(0)));
    }
  }
}

// The indices run through the points of all lines in the order getAllPoints lists them. With lines
// of 3 and 2 points, index 4 becomes 4 - 3 = 1, the second point of the second line. An index that
// fits no point makes the result eInvalidInput, yet the others are still moved.
OdResult YlShRefLineNodeArray::moveStretchPoints(const OdIntArray& indices, const OdGeVector3d& offset) {
  OdResult result = eOk;
  for (int index : indices) {
    bool moved = false;
    // The index is a copy that is counted down, and a negative one never enters the loop.
    for (unsigned i = 0; i < m_nodes.length() && !moved && index >= 0; ++i) {
      if (!m_nodes[i]) continue;
      for (OdInt32 j = 0; j < m_nodes[i]->length() && !moved; ++j) {
        YlShRefLine* line = m_nodes[i]->lineAt(j);
        if (index < line->numPoints()) {
          line->movePoint(index, offset);
          moved = true;
        } else {
          index -= line->numPoints();
        }
      }
    }
    if (!moved) result = eInvalidInput;
  }
  return result;
}

// Replaces each leader by separate line entities, one per segment and without the end marks. A
// line of 3 points with a leaving point gives 3 pieces, without one it gives 2.
void YlShRefLineNodeArray::explode(OdRxObjectPtrArray& entities, const OdDbObjectId& layerId,
                                   const LeavingPoint& leaving) const {
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    if (!m_nodes[i]) continue;
    for (OdInt32 j = 0; j < m_nodes[i]->length(); ++j) {
      const YlShRefLine& line = *m_nodes[i]->lineAt(j);
      if (line.numPoints() == 0) continue;
      OdGePoint3d end;
      if (leaving) end = leaving(line.pointAt(0), static_cast<OdInt32>(i));
      const OdGePoint3dArray points = leaderOf(line, leaving ? &end : nullptr);
      // Starting at 1 lets a list with a single point pass without a piece.
      for (unsigned k = 1; k < points.length(); ++k) {
        OdDbLinePtr piece = makeLine(points[k - 1], points[k]);
        if (!layerId.isNull()) piece->setLayer(layerId);
        entities.append(piece);
      }
    }
  }
}

void YlShRefLineNodeArray::applySettings(const TZDataIteming& settings) {
  UnitsAndInputs& units = BoundUnits();
  // The size is passed on by address, so a local copy is used and the settings keep their own
  // value.
  double size = settings.BoundMarkSize;
  units.rozmerTextuProNacteniAcad(&size, nullptr);
  m_unitaryMark = settings.BoundMark;
  m_objectMark = settings.BoundMarkOnObject;
  m_looseMark = settings.BoundMarkFree;
  m_markSize = size;
  m_diffTypes = settings.BoundMarkAlongPos;
}

bool YlShRefLineNodeArray::linesIntersect(const OdGePoint3d& ownEnd, const YlShRefLineNodeArray& other,
                                          const OdGePoint3d& otherEnd) const {
  const YlShRefLine* own = firstLine();
  const YlShRefLine* theirs = other.firstLine();
  // The counts are tested before the pointers are used: exactly one line on each side guarantees
  // that firstLine did not give null.
  if (numLines() != 1 || other.numLines() != 1 || own->numPoints() == 0 || theirs->numPoints() == 0) return false;
  const OdGePoint3dArray a = leaderOf(*own, &ownEnd), b = leaderOf(*theirs, &otherEnd);
  for (unsigned i = 1; i < a.length(); ++i)
    for (unsigned k = 1; k < b.length(); ++k) {
      OdGePoint3d at;
      // Segments without length have no direction and are left out of the test.
      if (a[i - 1].isEqualTo(a[i]) || b[k - 1].isEqualTo(b[k])) continue;
      if (OdGeLineSeg3d(a[i - 1], a[i]).intersectWith(OdGeLineSeg3d(b[k - 1], b[k]), at)) return true;
    }
  return false;
}

// The index counts lines through all nodes. With nodes of 2 and 3 lines, index 3 becomes 3 - 2 =
// 1, the second line of the second node.
bool YlShRefLineNodeArray::moveGripOnObject(OdInt32 lineIndex, const OdGePoint3d& point) {
  if (lineIndex < 0) return false;
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    YlShRefLineNode* node = m_nodes[i];
    if (!node) continue;
    if (lineIndex < node->length()) {
      YlShRefLine* line = node->lineAt(lineIndex);
      if (line->numPoints() == 0)
        line->appendPoint(point);
      else
        line->setPoint(0, point);
      // Has to follow the new point, so that the offset matches it and later changes of the cut
      // lead the line to where the grip was put.
      line->updateObjectVector();
      return true;
    }
    lineIndex -= node->length();
  }
  return false;
}

// Brings the lines of a changed cut back onto their bars: the bar's new first point plus the kept
// offset gives a target, and point 0 goes to the spot on the bar nearest to it. If the first point
// went from (100,50) to (120,50) with an offset of (3,0), the search is made around (123,50).
void YlShRefLineNodeArray::notifyChangedCut(const YlRcBarCut* cut, bool dropGoneBars, const OdGeMatrix3d* motion) {
  if (!cut) return;
  const OdDbObjectId id = cut->objectId();
  if (id.isNull()) return;
  CBarCutScout scout;
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    YlShRefLineNode* node = m_nodes[i];
    if (!node) continue;
    for (OdInt32 j = 0; j < node->length();) {
      YlShRefLine* line = node->lineAt(j);
      if (line->objectId() == id && motion) {
        // Left as it was, the offset led the line to another point of its turned bar. A line without one
        // yet is found from its own point, which goes with the bar.
        OdGeVector3d offset = line->objectVector();
        // As a vector the offset is turned by the motion but not shifted; the shift is already in
        // the bar's new first point.
        if (line->objectVectorValid()) line->setObjectVector(offset.transformBy(*motion));
        else if (line->numPoints() > 0) line->setPoint(0, *motion * line->pointAt(0));
      }
      // A line to another object, or a cut the scout cannot load, is left as it is.
      if (line->objectId() != id || scout.loadFromObject(cut) != 0) {
        ++j;
        continue;
      }
      const int bar = line->marker();
      OdGePoint3d first;
      const int status = scout.firstPoint(first, &bar);
      // Without dropGoneBars a line whose bar is gone stays where it was. After a removal the
      // index must not advance, as the next line has moved into this place.
      if (status == CBarCutScout::kNothing && dropGoneBars) {
        node->removeAt(j);  // the row no longer has that bar
        continue;
      }
      OdGePoint3d nearest;
      if (status == 0 && line->numPoints() > 0 &&
          scout.findNearest(line->objectPoint(first), nearest, nullptr, nullptr, &bar, OdDbObjectId()) == 0)
        line->setPoint(0, nearest);  // the offset from the bar stays as it was
      ++j;
    }
  }
}

OdResult YlShRefLineNodeArray::transformBy(const OdGeMatrix3d& xform, bool force) {
  for (unsigned i = 0; i < m_nodes.length(); ++i)
    if (m_nodes[i]) m_nodes[i]->transformBy(xform, force);
  return eOk;
}

OdResult YlShRefLineNodeArray::dwgOutFields(OdDbDwgFiler* filer) const {
  filer->wrInt16(m_diffTypes ? 1 : 0);
  // The marks are held as 32-bit numbers but stored in 16 bits, so their values must fit that
  // range.
  filer->wrInt16(static_cast<OdInt16>(m_unitaryMark));
  filer->wrInt16(static_cast<OdInt16>(m_looseMark));
  filer->wrInt16(static_cast<OdInt16>(m_objectMark));
  filer->wrDouble(m_markSize);
  filer->wrInt32(lengthRefLineNode());
  for (unsigned i = 0; i < m_nodes.length(); ++i) {
    // An empty slot is stored as a 0 flag, so every node keeps its index after reading.
    filer->wrInt16(m_nodes[i] ? 1 : 0);
    if (m_nodes[i]) m_nodes[i]->dwgOutFields(filer);
  }
  return eOk;
}

void YlShRefLineNodeArray::swap(YlShRefLineNodeArray& other) {
  std::swap(m_nodes, other.m_nodes);
  std::swap(m_diffTypes, other.m_diffTypes);
  std::swap(m_unitaryMark, other.m_unitaryMark);
  std::swap(m_looseMark, other.m_looseMark);
  std::swap(m_objectMark, other.m_objectMark);
  std::swap(m_markSize, other.m_markSize);
}

OdResult YlShRefLineNodeArray::dwgInFields(OdDbDwgFiler* filer) {
  const bool diffTypes = filer->rdInt16() != 0;
  const OdInt32 unitary = filer->rdInt16();
  const OdInt32 loose = filer->rdInt16();
  const OdInt32 object = filer->rdInt16();
  const double size = filer->rdDouble();
  const OdInt32 n = filer->rdInt32();
  if (!countFits(filer, n)) return eInvalidInput;
  std::vector<std::unique_ptr<YlShRefLineNode>> read;
  for (OdInt32 i = 0; i < n; ++i) {
    if (filer->rdInt16() == 0) {
      // Adds an empty pointer for a slot stored without a node.
      read.emplace_back();
      continue;
    }
    read.push_back(std::make_unique<YlShRefLineNode>());
    const OdResult status = read.back()->dwgInFields(filer);
    if (status != eOk) return status;
  }
  // Nothing of the array is changed before this point; from here on no read can fail any more.
  removeAll();
  for (auto& node : read) m_nodes.append(node.release());
  m_diffTypes = diffTypes;
  m_unitaryMark = unitary;
  m_looseMark = loose;
  m_objectMark = object;
  m_markSize = size;
  return eOk;
}

// ---------------------------------------------------------------------------------------------------
OdDbLinePtr makeLine(const OdGePoint3d& start, const OdGePoint3d& end) {
  OdDbLinePtr line = OdDbLine::createObject();
  line->setStartPoint(start);
  line->setEndPoint(end);
  return line;
}
