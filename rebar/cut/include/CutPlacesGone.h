// Where the ids taken off an ordered list stood, so that those brought back (OOPS) take their places again.
// In memory only, never filed.
#pragma once

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"

class CutPlacesGone {
 public:
  // The ids taken off in one pass share a batch: each place counts the list before the pass.
  unsigned newBatch() { return ++m_lastBatch; }
  void note(const OdDbObjectId& id, unsigned at, unsigned batch) {
    OdDbStub* key = static_cast<OdDbStub*>(id);
    const auto was = m_gone.find(key);
    if (was != m_gone.end()) back(was->second);
    Batch& of = m_batches[batch];
    m_gone[key] = Place{at, batch, of.append()};
  }
  // The ids put back into the list, each at the place it was taken from when that is known, the others at
  // the end. A place counts the ids of its batch that stood before it and are still away: without them it
  // is a place in the list as it is now. One pass over the list.
  void putBack(OdArray<OdDbObjectId>& list, const OdArray<OdDbObjectId>& ids) {
    std::vector<std::pair<Place, OdDbObjectId>> found;
    OdArray<OdDbObjectId> last;
    for (const OdDbObjectId& id : ids) {
      const auto at = m_gone.find(static_cast<OdDbStub*>(id));
      if (at == m_gone.end()) {
        last.append(id);
        continue;
      }
      found.emplace_back(at->second, id);
      m_gone.erase(at);
    }
    if (found.empty()) {
      list.append(last);
      return;
    }
    for (const auto& entry : found) m_batches[entry.first.batch].markBack(entry.first.rank);
    std::vector<std::pair<unsigned, OdDbObjectId>> placed;
    placed.reserve(found.size());
    for (const auto& [place, id] : found) {
      const Batch& of = m_batches[place.batch];
      const unsigned before = of.awayBefore(place.rank);
      placed.emplace_back(place.at - std::min(before, place.at), id);
    }
    for (const auto& entry : found) {
      const auto batch = m_batches.find(entry.first.batch);
      if (batch != m_batches.end() && batch->second.away == 0) m_batches.erase(batch);
    }
    // In the order of their places, each goes where it stood among those already back.
    std::stable_sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    OdArray<OdDbObjectId> merged;
    merged.reserve(list.length() + ids.length());
    unsigned next = 0;
    for (const auto& [at, id] : placed) {
      while (merged.length() < at && next < list.length()) merged.append(list[next++]);
      merged.append(id);
    }
    while (next < list.length()) merged.append(list[next++]);
    merged.append(last);
    list = merged;
  }

 private:
  struct Place {
    unsigned at = 0;
    unsigned batch = 0;
    unsigned rank = 0;  // in its batch, in the order taken
  };
  // The ids of a batch still away, counted before a rank in logarithmic time (a tree of partial sums that
  // grows as the pass takes ids): a large batch brought back one by one costs no square.
  struct Batch {
    std::vector<int> sums;  // 1-based: sums[i - 1] covers the ranks (i - lowbit(i), i]
    unsigned away = 0;
    unsigned append() {
      const unsigned i = static_cast<unsigned>(sums.size()) + 1;
      sums.push_back(1 + prefix(i - 1) - prefix(i - (i & (0u - i))));
      ++away;
      return i - 1;
    }
    void markBack(unsigned rank) {
      for (unsigned i = rank + 1; i <= sums.size(); i += i & (0u - i)) --sums[i - 1];
      --away;
    }
    int prefix(unsigned n) const {
      int sum = 0;
      for (unsigned i = n; i > 0; i -= i & (0u - i)) sum += sums[i - 1];
      return sum;
    }
    unsigned awayBefore(unsigned rank) const { return static_cast<unsigned>(prefix(rank)); }
  };
  void back(const Place& place) {
    const auto batch = m_batches.find(place.batch);
    if (batch == m_batches.end()) return;
    batch->second.markBack(place.rank);
    if (batch->second.away == 0) m_batches.erase(batch);
  }
  std::unordered_map<OdDbStub*, Place> m_gone;
  std::unordered_map<unsigned, Batch> m_batches;
  unsigned m_lastBatch = 0;
};
