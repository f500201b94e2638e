// The host's selection-set objects: the entries of an sds selection set with their selection method, points
// and the sub-entity markers of the primitives the selection met (found by drawing each entity).
#include <algorithm>
#include <cmath>
#include <map>

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "GiRecorder.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvEdPick.h"
#include "OvEdSelectionSet.h"

namespace ovhost {
namespace {

// What is remembered about how one sds selection set came to be, kept beside the set because the
// set itself is just a list of ids. With `region` set, `low` and `high` span one box that applies
// to every entity; otherwise an entity may have a box of its own in `pickBoxes`. ovNameToSSet
// turns this record into the entries' method, points and markers.
struct Selection {
  int32_t method = 0;
  std::vector<OdGePoint3d> points;
  bool region = false;
  OdGePoint3d low, high;
  std::map<OdDbStub*, std::pair<OdGePoint3d, OdGePoint3d>> pickBoxes;
};

// Keyed by the first number of the sds name. The map is built on first use and lives as long as
// the process, so a record stays until forgetSelection erases it.
std::map<int64_t, Selection>& selections() {
  static std::map<int64_t, Selection> m;
  return m;
}

// A box in plan; z plays no part in the test. The sides count as inside, and x0 <= x1 and y0 <= y1
// must hold, which is why the callers sort the corners with min and max first.
struct Box {
  double x0, y0, x1, y1;
  bool inside(const OdGePoint3d& p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

// Whether the segment a-b (in plan) meets the box: an end inside, or a crossing of one of its sides.
bool segmentMeets(const Box& b, const OdGePoint3d& a, const OdGePoint3d& c) {
  // Settles a segment lying wholly inside the box, which crosses no side and would be missed by
  // the loop below.
  if (b.inside(a) || b.inside(c)) return true;
  // Two segments cross when the ends of each lie on different sides of the other. With the box 0,0
  // to 2,2 and the segment (-1,1) to (3,1), the right side's ends give -4 and 4 and the segment's
  // ends give 6 and -2: both pairs differ in sign, so they cross.
  auto cross = [](double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    auto side = [](double px, double py, double qx, double qy, double rx, double ry) {
      return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    double d1 = side(ax, ay, bx, by, cx, cy), d2 = side(ax, ay, bx, by, dx, dy);
    double d3 = side(cx, cy, dx, dy, ax, ay), d4 = side(cx, cy, dx, dy, bx, by);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
  };
  // The corners in turn, with the first one repeated so that the fourth side needs no special
  // case.
  const double xs[5] = {b.x0, b.x1, b.x1, b.x0, b.x0}, ys[5] = {b.y0, b.y0, b.y1, b.y1, b.y0};
  for (int i = 0; i < 4; ++i)
    if (cross(a.x, a.y, c.x, c.y, xs[i], ys[i], xs[i + 1], ys[i + 1])) return true;
  return false;
}

// The outline of a recorded primitive in world coordinates, as chains of points.
std::vector<std::vector<OdGePoint3d>> outlines(const OdGiRecord& r) {
  std::vector<std::vector<OdGePoint3d>> chains;
  // The transform changes the point it is called on, so it works on a copy and the record stays as
  // drawn.
  auto world = [&](const OdGePoint3d& p) {
    OdGePoint3d q = p;
    return q.transformBy(r.modelTransform);
  };
  // Approximates an arc by 32 chords, that is 33 points. A sweep of a full turn brings the last
  // point back onto the first, so a circle needs no closing step.
  auto arc = [&](const OdGePoint3d& center, double radius, const OdGeVector3d& normal, OdGeVector3d start,
                 double sweep) {
    std::vector<OdGePoint3d> chain;
    // A zero start vector cannot be normalized into a direction, so any direction square to the
    // normal takes its place.
    if (start.isZeroLength()) start = normal.perpVector();
    start.normalize();
    const int n = 32;
    for (int i = 0; i <= n; ++i) {
      OdGeVector3d v = start;
      if (!normal.isZeroLength()) v.rotateBy(sweep * i / n, normal);
      chain.push_back(world(center + v * radius));
    }
    chains.push_back(chain);
  };
  switch (r.kind) {
    case OdGiRecord::kCircle:
      // A circle or arc recorded by three points is followed by straight chords through them:
      // closed for the circle, open for the arc.
      if (r.points.size() == 3) {
        chains.push_back({world(r.points[0]), world(r.points[1]), world(r.points[2]), world(r.points[0])});
      } else {
        arc(r.center, r.radius, r.normal, r.normal.perpVector(), 2 * M_PI);
      }
      break;
    case OdGiRecord::kCircularArc:
      if (r.points.size() == 3) {
        chains.push_back({world(r.points[0]), world(r.points[1]), world(r.points[2])});
      } else {
        arc(r.center, r.radius, r.normal, r.startVector, r.sweepAngle);
      }
      break;
    case OdGiRecord::kShell: {
      // Each face as a closed loop.
      for (size_t i = 0; i < r.faceList.size();) {
        // The face list holds a vertex count followed by that many vertex indexes, and a negative
        // count marks a hole. In {4,0,1,2,3,-3,4,5,6} the first face starts at 0 and the next at 0
        // + 1 + 4 = 5; the absolute value makes the hole a loop like the others.
        const int count = std::abs(r.faceList[i]);
        std::vector<OdGePoint3d> loop;
        // The second condition stops at the end of a list that is shorter than its last count
        // promises.
        for (int k = 1; k <= count && i + k < r.faceList.size(); ++k) {
          // A negative index becomes a huge unsigned number, so the single comparison below drops
          // it along with those past the last point.
          const size_t v = static_cast<size_t>(r.faceList[i + k]);
          if (v < r.points.size()) loop.push_back(world(r.points[v]));
        }
        if (!loop.empty()) loop.push_back(loop.front());
        chains.push_back(loop);
        i += 1 + count;
      }
      break;
    }
    default: {
      std::vector<OdGePoint3d> chain;
      for (const OdGePoint3d& p : r.points) chain.push_back(world(p));
      // Closing adds a segment from the last point to the first; in markersMet that segment of a
      // closed polyline gets a marker too.
      if ((r.kind == OdGiRecord::kPolygon || r.closed) && !chain.empty()) chain.push_back(chain.front());
      chains.push_back(chain);
    }
  }
  return chains;
}

// The plan distance of a point from the segment a-b.
double planDistance(double x, double y, const OdGePoint3d& a, const OdGePoint3d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  // The position of the foot of the perpendicular along the segment, 0 at a and 1 at b. For (13,4)
  // and the segment (0,0) to (10,0) it is 130 / 100 = 1.3, clamped to 1, so the distance is
  // measured to b and is 5. A segment of no length uses a, which avoids dividing by zero.
  double t = length2 > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
}

// A chain of one point is measured to that point. An empty chain gives HUGE_VAL, which can't win
// the strict comparison for the nearest marker.
double planDistance(double x, double y, const std::vector<OdGePoint3d>& chain) {
  double best = chain.size() == 1 ? std::hypot(x - chain[0].x, y - chain[0].y) : HUGE_VAL;
  for (size_t i = 1; i < chain.size(); ++i) best = std::min(best, planDistance(x, y, chain[i - 1], chain[i]));
  return best;
}

// The markers of the primitives the box meets. The set takes an entity by its extents, so the box may meet
// none of its primitives (a pick between the outlines of a bar): then the primitive nearest the box's centre
// is the one picked, as a display's pick would have found it.
std::vector<OdGsMarker> markersMet(const OdDbObjectId& id, const Box& box) {
  std::vector<OdGsMarker> found;
  const double cx = (box.x0 + box.x1) / 2.0, cy = (box.y0 + box.y1) / 2.0;
  OdGsMarker nearest = 0;
  double nearestDistance = HUGE_VAL;
  // Keeps the closest marker so far; at equal distances the one drawn first stays.
  auto consider = [&](OdGsMarker marker, double distance) {
    if (distance < nearestDistance) {
      nearestDistance = distance;
      nearest = marker;
    }
  };
  // An id that opens to nothing, or to something other than an entity, yields no markers.
  OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
  if (entity.isNull()) return found;
  OdGiRecorder recorder;
  recorder.setDatabase(id.database());
  try {
    recorder.draw(entity.get());
  } catch (const OdError&) {
    // An entity that cannot draw itself offers the markers of what it drew before it failed.
  }
  for (const OdGiRecord& r : recorder.records()) {
    OdGsMarker marker = r.traits.selectionMarker;
    // This comes before the general case because one record yields several markers here. With a
    // base marker of 10 and four points, the segments answer to 10, 11 and 12.
    if (marker <= 0 && r.baseSubEntMarker > 0 && r.kind == OdGiRecord::kPolyline) {
      // A polyline with a base marker: each of its segments is met under its own marker, also where the
      // drawing set no marker of its own (-1, a bar cut's projection).
      const auto chains = outlines(r);
      if (chains.empty()) continue;
      const std::vector<OdGePoint3d>& chain = chains.front();
      for (size_t i = 1; i < chain.size(); ++i) {
        const OdGsMarker own = r.baseSubEntMarker + static_cast<OdGsMarker>(i - 1);
        consider(own, planDistance(cx, cy, chain[i - 1], chain[i]));
        if (segmentMeets(box, chain[i - 1], chain[i]) && std::find(found.begin(), found.end(), own) == found.end())
          found.push_back(own);
      }
      continue;
    }
    if (marker == 0 && r.baseSubEntMarker > 0) marker = r.baseSubEntMarker;
    // Marker 0 means that the primitive cannot be told apart. One already found is skipped, as
    // several primitives may share a marker and each is reported once.
    if (marker == 0 || std::find(found.begin(), found.end(), marker) != found.end()) continue;
    bool meets = false;
    for (const auto& chain : outlines(r)) {
      consider(marker, planDistance(cx, cy, chain));
      // A lone point has no segment for the loop below to test.
      if (chain.size() == 1) meets = box.inside(chain.front());
      for (size_t i = 1; i < chain.size() && !meets; ++i) meets = segmentMeets(box, chain[i - 1], chain[i]);
      // Leaving early skips the distances of the remaining chains. That does no harm: once a
      // marker is found, the nearest one is not used.
      if (meets) break;
    }
    if (meets) found.push_back(marker);
  }
  if (found.empty() && nearest != 0) found.push_back(nearest);
  return found;
}

}  // namespace

// Creates the record or overwrites its fields, but leaves pick boxes already noted for the set in
// place. The two corners may come in any order, since ovNameToSSet sorts them.
void noteSelection(int64_t set, int32_t method, std::vector<OdGePoint3d> points, bool region,
                   const OdGePoint3d& low, const OdGePoint3d& high) {
  Selection& s = selections()[set];
  s.method = method;
  s.points = std::move(points);
  s.region = region;
  s.low = low;
  s.high = high;
}

// Adds to the boxes already noted; a second box for the same entity replaces the first. It does
// not touch the other fields, so it can run before or after noteSelection.
void notePickBoxes(int64_t set, std::vector<std::pair<OdDbObjectId, std::pair<OdGePoint3d, OdGePoint3d>>> boxes) {
  Selection& s = selections()[set];
  for (auto& [id, box] : boxes) s.pickBoxes[id.stub()] = box;
}

// Without this, a later set given the same number would inherit the pick boxes of the old one.
// Erasing an unknown number does nothing.
void forgetSelection(int64_t set) { selections().erase(set); }

}  // namespace ovhost

using namespace ovhost;

// The database may be null, as it is from ovNameToSSet without a current document; fillWithAll
// then adds nothing.
OvEdSelectionSetPtr OvEdSelectionSet::createObject(OdDbDatabase* database) {
  OvEdSelectionSetPtr set = OdRxObjectImpl<OvEdSelectionSet>::createObject();
  set->m_database = database;
  return set;
}

bool OvEdSelectionSet::append(const OdDbObjectId& id) {
  OvEdSelectionEntry entry;
  entry.objectId = id;
  return append(entry);
}

bool OvEdSelectionSet::append(const OvEdSelectionEntry& entry) {
  // The size before the push is the slot the entry will take, blanked slots included, so index and
  // vector agree. A failed emplace means that the entity is already in the set.
  if (entry.objectId.isNull() || !m_index.emplace(entry.objectId.stub(), m_entries.size()).second) return false;
  m_entries.push_back(entry);
  return true;
}

// Lets an entity occur more than once. The emplace does nothing for a repeat, so the index keeps
// pointing at the first occurrence.
void OvEdSelectionSet::appendRepeat(const OvEdSelectionEntry& entry) {
  if (entry.objectId.isNull()) return;
  m_index.emplace(entry.objectId.stub(), m_entries.size());
  m_entries.push_back(entry);
}

// Blanks the slot instead of closing the gap, so the positions held by the index and by running
// iterators stay right. Removing B from A, B, C leaves A, blank, C with one hole.
bool OvEdSelectionSet::remove(const OdDbObjectId& id) {
  auto it = m_index.find(id.stub());
  if (it == m_index.end()) return false;
  m_entries[it->second] = OvEdSelectionEntry();
  m_index.erase(it);
  ++m_holes;
  return true;
}

// Closes the gaps left by remove, though the set counts as const. Positions change here, so the
// index is rebuilt: after A, blank, C, entity C moves from 2 to 1. An iterator keeps a bare
// position, so a walk should not span this call once something was removed.
void OvEdSelectionSet::compact() const {
  if (!m_holes) return;
  std::vector<OvEdSelectionEntry> kept;
  kept.reserve(m_entries.size() - m_holes);
  for (auto& e : m_entries)
    if (!e.objectId.isNull()) kept.push_back(std::move(e));
  m_entries.swap(kept);
  m_holes = 0;
  m_index.clear();
  for (size_t i = 0; i < m_entries.size(); ++i) m_index.emplace(m_entries[i].objectId.stub(), i);
}

// Callers thus see no blank entries. The reference is to the set's own vector and is good until
// the set changes.
const std::vector<OvEdSelectionEntry>& OvEdSelectionSet::entries() const {
  compact();
  return m_entries;
}

// Adds to what the set already holds, model space before paper space; append turns away entities
// that are present.
void OvEdSelectionSet::fillWithAll() {
  if (!m_database) return;
  for (const OdDbObjectId& space : {m_database->getModelSpaceId(), m_database->getPaperSpaceId()}) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(space.openObject());
    if (block.isNull()) continue;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
      if (!it->objectId().isErased()) append(it->objectId());
  }
}

void OvEdSelectionSet::takeOver(const OvEdSelectionSet* other) {
  // Must come before the clearing, which would otherwise empty the very set to be copied.
  if (other == this) return;
  m_entries.clear();
  m_index.clear();
  m_holes = 0;
  if (!other) return;
  // Reads the other set's slots directly and passes over the blanks, so that set is not compacted.
  // Going through append drops repeats: A, B, A arrives as A, B.
  for (const OvEdSelectionEntry& e : other->m_entries)
    if (!e.objectId.isNull()) append(e);
}

// Starts at the first entry that is not blank and does not compact, so entries may be removed
// during the walk.
OvEdSelectionSetIteratorPtr OvEdSelectionSet::newIterator() const {
  OvEdSelectionSetIteratorPtr it = OdRxObjectImpl<OvEdSelectionSetIterator>::createObject();
  it->m_set = const_cast<OvEdSelectionSet*>(this);
  while (it->m_at < m_entries.size() && m_entries[it->m_at].objectId.isNull()) ++it->m_at;
  return it;
}

bool OvEdSelectionSetIterator::done() const { return m_set.isNull() || m_at >= m_set->m_entries.size(); }

void OvEdSelectionSetIterator::next() {
  if (done()) return;
  ++m_at;
  while (m_at < m_set->m_entries.size() && m_set->m_entries[m_at].objectId.isNull()) ++m_at;
}

// Gives a null id at the end, and also when the current entry was removed after the iterator
// reached it.
OdDbObjectId OvEdSelectionSetIterator::objectId() const {
  return done() ? OdDbObjectId() : m_set->m_entries[m_at].objectId;
}

// Builds a set object from an sds name, with the method and points of the selection copied into
// each entry. The name must still be live, as both the ids and the record are looked up by it.
OdResult ovNameToSSet(const sds_name set, OvEdSelectionSetPtr& result) {
  const std::vector<OdDbObjectId>* ids = selectionSetIds(set);
  if (!ids) return eInvalidInput;
  result = OvEdSelectionSet::createObject(host().current ? host().current->database.get() : nullptr);
  Selection how;
  // A set without a record keeps the defaults: method 0, no points and no markers.
  if (auto it = selections().find(set[0]); it != selections().end()) how = it->second;
  const Box box{std::min(how.low.x, how.high.x), std::min(how.low.y, how.high.y), std::max(how.low.x, how.high.x),
                std::max(how.low.y, how.high.y)};
  for (const OdDbObjectId& id : *ids) {
    OvEdSelectionEntry entry;
    entry.objectId = id;
    entry.method = how.method;
    entry.points = how.points;
    // A region tests each entity against the one shared box, while a pick uses the entity's own.
    // An entity with neither gets no markers and is not drawn at all.
    if (how.region) {
      entry.markers = markersMet(id, box);
    } else if (auto pick = how.pickBoxes.find(id.stub()); pick != how.pickBoxes.end()) {
      const OdGePoint3d& a = pick->second.first;
      const OdGePoint3d& b = pick->second.second;
      entry.markers = markersMet(id, Box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
    }
    // Unlike append, this keeps an entity that the sds set lists twice, so both have the same
    // length and order.
    result->appendRepeat(entry);
  }
  return eOk;
}

OdResult ovSSetToName(const OvEdSelectionSet* set, sds_name result) {
  if (!set || !result) return eInvalidInput;
  // Zeroed first because the test after the loop reads these two numbers to tell whether a set was
  // made.
  result[0] = result[1] = 0;
  sds_name entity = {0, 0};
  for (const OvEdSelectionEntry& e : set->entries()) {
    // An entry whose id has no entity name is left out and the rest still go in.
    if (ovdbGetSdsName(entity, e.objectId) != eOk) continue;
    if (sds_ssadd(entity, result, result) != RTNORM) return eInvalidInput;
  }
  // An empty set is a set all the same.
  if (!result[0] && !result[1] && sds_ssadd(nullptr, nullptr, result) != RTNORM) return eInvalidInput;
  return eOk;
}

namespace {
// The selection of ovedSSGet; with `pickPoint`, the point of the first entity's pick where it had one.
int32_t selectFor(const char16_t* prompt, const char16_t* mode, const void* points, const sds_resbuf* filter,
                  OvEdSelectionSetPtr& result, int32_t* resultFlag, OdGePoint3d* pickPoint, bool* picked) {
  if (resultFlag) *resultFlag = 0;
  if (picked) *picked = false;
  result.release();
  std::u16string m = mode ? mode : u"";
  for (size_t at = m.find(u":?"); at != std::u16string::npos; at = m.find(u":?")) m.erase(at, 2);
  // The modes of the solid, mesh and render commands: "X" the whole drawing; "#", "?" and "@" one pick with
  // the prompt; "&" an ordinary selection with the prompt.
  bool onePick = false;
  if (m == u"X" || m == u"x") m = u"_X";
  if (m == u"&") m.clear();
  if (m == u"#" || m == u"?" || m == u"@") {
    m.clear();
    onePick = true;
  }
  // The prompt goes through the ":$" form; points are passed on only to a mode that takes them.
  const char16_t* texts[2] = {prompt, nullptr};
  // True when no selection mode is left, underscores aside, so the user has to be asked. An empty
  // mode then becomes ":$" and "#" becomes ":S:$"; in these cases the caller's points are not
  // passed on.
  const bool asks = m.find_first_not_of(u"_") == std::u16string::npos || m.empty();
  if (asks) m += onePick ? u":S:$" : u":$";
  sds_name set = {0, 0};
  const int32_t rc = sds_ssget(m.c_str(), asks ? static_cast<const void*>(texts) : points, nullptr, filter, set);
  if (rc != RTNORM) return rc;
  // Has to happen before the set is freed below, since it reads the ids and the record through the
  // set's name.
  const OdResult made = ovNameToSSet(set, result);
  if (made == eOk && pickPoint && picked && !result->entries().empty()) {
    // A pick box is centred on its pick.
    if (auto it = selections().find(set[0]); it != selections().end()) {
      auto box = it->second.pickBoxes.find(result->entries().front().objectId.stub());
      // A first entity that was not taken by a pick has no box, and `picked` stays false. For a
      // box from (1,1,0) to (3,5,0) the point is (2,3,0).
      if (box != it->second.pickBoxes.end()) {
        *pickPoint = box->second.first + (box->second.second - box->second.first) / 2.0;
        *picked = true;
      }
    }
  }
  sds_ssfree(set);
  return made == eOk ? RTNORM : RTERROR;
}
}  // namespace

int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const void* points, const sds_resbuf* filter,
                  OvEdSelectionSetPtr& result, bool, bool, bool, bool, int32_t* resultFlag) {
  return selectFor(prompt, mode, points, filter, result, resultFlag, nullptr, nullptr);
}

int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const sds_resbuf* filter, OvEdSelectionSetPtr& result,
                  OdGePoint3d& pickPoint, bool& picked) {
  return selectFor(prompt, mode, nullptr, filter, result, nullptr, &pickPoint, &picked);
}

// The pick information is null unless the selection succeeded and its first entity was picked.
// Otherwise the caller owns it and hands it to ovedReleasePickInformation.
int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const sds_resbuf* filter, OvEdSelectionSetPtr& result,
                  OvEdPickInformation*& pickInformation) {
  pickInformation = nullptr;
  OdGePoint3d point;
  bool picked = false;
  const int32_t rc = selectFor(prompt, mode, nullptr, filter, result, nullptr, &point, &picked);
  if (rc == RTNORM && picked) {
    pickInformation = new OvEdPickInformation;
    pickInformation->point = point;
    // The plan view's direction, kept when VIEWDIR cannot be read as a point.
    pickInformation->viewDirection = OdGePoint3d(0, 0, 1);
    sds_resbuf dir{};
    if (sds_getvar(u"VIEWDIR", &dir) == RTNORM && dir.restype == RT3DPOINT)
      pickInformation->viewDirection = OdGePoint3d(dir.resval.rpoint[0], dir.resval.rpoint[1], dir.resval.rpoint[2]);
  }
  return rc;
}

// The list holds the method, the pick point and the view direction, in that order, and belongs to
// the caller. The information itself is not released here.
sds_resbuf* ovedDescribePickInformation(const OvEdPickInformation* info) {
  if (!info) return nullptr;
  const double point[3] = {info->point.x, info->point.y, info->point.z};
  const double view[3] = {info->viewDirection.x, info->viewDirection.y, info->viewDirection.z};
  return sds_buildlist(RTSHORT, int(info->method), RT3DPOINT, point, RT3DPOINT, view, 0);
}

void ovedReleasePickInformation(OvEdPickInformation* info) { delete info; }

int32_t ovedSSGet(const char16_t* prompt, const char16_t* mode, const sds_resbuf* filter, OvEdSelectionSetPtr& result) {
  return ovedSSGet(prompt, mode, nullptr, filter, result, false, false, false, false, nullptr);
}
