#include "CollectSelectedBars.h"

#include <algorithm>
#include <utility>

#include "BarGeometry.h"
#include "CBarCutScout.h"
#include "OvEdSelectionSet.h"
#include "SelectByCrossing.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"

namespace {

// The mark of the cut's bar, a yard definition's by its base; the open status on failure.
OdResult cutMark(const YlRcBarCut* cut, int32_t& mark) {
  OdDbObjectPtr opened;
  OdResult status = cut->getDefId().openObject(opened, OdDb::kForRead, true);
  if (status == eOk) status = OpenMarkDefinition(opened);
  if (status == eOk) mark = MarkTextValue(YlRcBarDefinition::cast(opened)->getNrItem());
  return status;
}

// A pick above or below the drawing plane taken back along the view direction to it.
OdGePoint3d onThePlane(const OvEdSelectionEntry& details) {
  OdGePoint3d point = details.points.front();
  if (details.points.size() > 1 && point.z != 0) {
    const OdGeVector3d direction = details.points[1].asVector();
    // A direction in the plane never reaches it: only the elevation goes.
    if (direction.z != 0) point -= direction * (point.z / direction.z);
  }
  point.z = 0;
  return point;
}

}  // namespace

DescribedBars::DescribedBars(OdDbObjectIdArray& cutIds, OdArray<int32_t>& barIndexes)
    : m_ids(cutIds), m_bars(barIndexes) {
  const unsigned n = std::min(cutIds.size(), barIndexes.size());
  for (unsigned i = 0; i < n; ++i) m_known.insert(cutIds[i]);
}

void DescribedBars::makeSets() {
  if (m_setsMade) return;
  m_setsMade = true;
  const unsigned n = std::min(m_ids.size(), m_bars.size());
  for (unsigned i = 0; i < n; ++i) m_sets[m_ids[i]].insert(m_bars[i]);
}

bool DescribedBars::contains(const OdDbObjectId& cutId, int32_t bar) {
  if (!m_known.contains(cutId)) return false;
  makeSets();
  const auto found = m_sets.find(cutId);
  return found != m_sets.end() && found->second.count(bar) != 0;
}

void DescribedBars::append(OdDbStub* cut, const int32_t* bars, size_t count) {
  // The lists grow by a fixed step of their own: grown here by doubling and written in one go, a long
  // selection appends in linear time.
  const unsigned before = m_ids.size(), needed = before + static_cast<unsigned>(count);
  if (needed > m_ids.physicalLength()) m_ids.reserve(std::max(needed, 2 * m_ids.physicalLength()));
  if (needed > m_bars.physicalLength()) m_bars.reserve(std::max(needed, 2 * m_bars.physicalLength()));
  m_ids.resize(needed, OdDbObjectId(cut));
  m_bars.resize(needed);
  std::copy(bars, bars + count, m_bars.asArrayPtr() + before);
  if (m_setsMade) m_sets[cut].insert(bars, bars + count);
}

void DescribedBars::reserve(size_t count, size_t cuts) {
  m_known.reserve(cuts);
  const unsigned needed = m_ids.size() + static_cast<unsigned>(count);
  if (needed > m_ids.physicalLength()) m_ids.reserve(needed);
  if (needed > m_bars.physicalLength()) m_bars.reserve(needed);
}

void DescribedBars::merge(const OdDbObjectId& cutId, const OdArray<int32_t>& bars) {
  merge(cutId, bars.asArrayPtr(), bars.size());
}

void DescribedBars::merge(const OdDbObjectId& cutId, const int32_t* bars, size_t count) {
  if (count == 0) return;
  m_new.clear();
  if (!m_known.insert(cutId)) {
    makeSets();
    const std::unordered_set<int32_t>& pairs = m_sets[cutId];
    std::unordered_set<int32_t> added;
    for (size_t i = 0; i < count; ++i)
      if (!pairs.count(bars[i]) && added.insert(bars[i]).second) m_new.push_back(bars[i]);
    append(cutId, m_new.data(), m_new.size());
    return;
  }
  // New to the lists: only repeats among its own indexes (a fence passing a bar twice) go; indexes in
  // rising order (a window, or a row taken whole) have none.
  size_t risingTo = 1;
  while (risingTo < count && bars[risingTo] > bars[risingTo - 1]) ++risingTo;
  if (risingTo >= count) {
    append(cutId, bars, count);
    return;
  }
  int32_t highest = -1;
  bool dense = true;
  for (size_t i = 0; i < count; ++i) {
    highest = std::max(highest, bars[i]);
    dense = dense && bars[i] >= -1;
  }
  if (!dense || highest >= (1 << 20)) {
    std::unordered_set<int32_t> seen;
    for (size_t i = 0; i < count; ++i)
      if (seen.insert(bars[i]).second) m_new.push_back(bars[i]);
  } else {
    m_scratch.assign(static_cast<size_t>(highest) + 2, 0);
    for (size_t i = 0; i < count; ++i) {
      const int32_t bar = bars[i];
      uint8_t& flag = m_scratch[static_cast<size_t>(bar + 1)];
      if (!flag) m_new.push_back(bar);
      flag = 1;
    }
  }
  append(cutId, m_new.data(), m_new.size());
}

bool ContainsBarPair(const OdDbObjectIdArray& cutIds, const OdArray<int32_t>& barIndexes, const OdDbObjectId& cutId,
                     int32_t bar) {
  const unsigned n = cutIds.size() < barIndexes.size() ? cutIds.size() : barIndexes.size();
  for (unsigned i = 0; i < n; ++i)
    if (cutIds[i] == cutId && barIndexes[i] == bar) return true;
  return false;
}

void MergeBarPairs(OdDbObjectIdArray& cutIds, OdArray<int32_t>& barIndexes, const OdDbObjectId& cutId,
                   const OdArray<int32_t>& bars) {
  DescribedBars(cutIds, barIndexes).merge(cutId, bars);
}

int32_t GetBarsFromRow(const OvEdSelectionEntry& details, const OdDbObjectId& id, OdArray<int32_t>& bars,
                       const int32_t* item) {
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForRead);
  if (opened != eOk) {
    DebugTrace(u"Cannot open an object");
    return opened;
  }
  const YlRcBarCut* cut = YlRcBarCut::cast(object).get();
  if (!cut) return SelectedBarsResult::kNotACut;
  if (item) {
    int32_t mark = 0;
    if (const OdResult status = cutMark(cut, mark); status != eOk) return status;
    if (mark != *item) return SelectedBarsResult::kNothing;
  }
  const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get();
  if (!row) {
    bars.append(-1);
    return SelectedBarsResult::kDone;
  }
  switch (details.method) {
    case 0: {
      OdArray<const OdGeMatrix3d*> placements;
      row->getTransMatrixArray(placements);
      // Written in one pass over room for every bar, cut back to the present ones: a row of many bars is
      // not appended bar by bar, and its placements are read through their plain pointer.
      const unsigned count = placements.size(), start = bars.size();
      bars.resize(start + count);
      const OdGeMatrix3d* const* in = placements.getPtr();
      int32_t* const first = bars.asArrayPtr() + start;
      int32_t* out = first;
      for (unsigned i = 0; i < count; ++i) {
        *out = static_cast<int32_t>(i);
        out += in[i] ? 1 : 0;
      }
      bars.resize(start + static_cast<unsigned>(out - first));
      return SelectedBarsResult::kDone;
    }
    case 1:
    case 4: {
      if (details.points.empty()) return SelectedBarsResult::kNothing;
      CBarCutScout scout(cut);
      std::vector<OdGePoint3d> points;
      if (details.method == 1) points.push_back(onThePlane(details));
      else points = details.points;
      for (const OdGePoint3d& point : points) {
        OdGePoint3d nearest;
        int bar = -1;
        if (const int status = scout.findNearest(point, nearest, nullptr, &bar); status != 0) return status;
        bars.append(bar);
      }
      return SelectedBarsResult::kDone;
    }
    case 2:
    case 3: {
      OdGePoint3dArray polygon;
      for (const OdGePoint3d& p : details.points) polygon.append(p);
      CBarCutScout scout(cut);
      OdArray<int> found;
      if (details.method == 2) scout.barsInside(polygon, found);
      else scout.barsCrossing(polygon, found);
      for (int bar : found) bars.append(bar);
      return SelectedBarsResult::kDone;
    }
    default:
      DebugTrace(u"Unknown selection type");
      return SelectedBarsResult::kNothing;
  }
}

bool CollectSelectedBars(const sds_name set, OdDbObjectIdArray& cutIds, OdArray<int32_t>& barIndexes,
                         const int32_t* item) {
  int64_t length = 0;
  if (sds_sslength(set, &length) != RTNORM) return false;
  OvEdSelectionSetPtr selection;
  if (ovNameToSSet(set, selection) != eOk || selection.isNull()) return false;
  // The bars of every object gathered first, so that the described lists are sized once and not grown and
  // copied again and again over a long selection. The gathering list grows by doubling and keeps its room
  // for the next selection: the host asks for one selection at a time.
  static OdArray<int32_t> bars;
  bars.clear();
  bars.setGrowLength(-100);
  std::vector<std::pair<OdDbObjectId, unsigned>> taken;  // each object with the end of its bars
  taken.reserve(selection->entries().size());
  for (const OvEdSelectionEntry& details : selection->entries()) {
    const unsigned start = bars.size();
    const int32_t result = GetBarsFromRow(details, details.objectId, bars, item);
    if (result == SelectedBarsResult::kDone) {
      taken.emplace_back(details.objectId, bars.size());
      continue;
    }
    bars.resize(start);
    if (result != SelectedBarsResult::kNotACut && result != SelectedBarsResult::kNothing)
      DebugTrace(u"Error in GetBarsFromRow");
  }
  DescribedBars described(cutIds, barIndexes);
  described.reserve(bars.size(), taken.size());
  unsigned start = 0;
  for (const auto& [id, end] : taken) {
    described.merge(id, bars.asArrayPtr() + start, end - start);
    start = end;
  }
  return true;
}
