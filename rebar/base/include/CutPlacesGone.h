// Where the ids taken off an ordered list stood, so that those brought back (OOPS) take their places again.
// In memory only, never filed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"

class CutPlacesGone {
 public:
  // Each id taken off keeps a slot in the list as it would be with every id still away put back: the
  // slots stay true however many passes took ids off, and wherever they stood. The ids taken off in one
  // pass share a batch: each place counts the list before the pass, and they are noted in its order.
  unsigned newBatch() { return ++m_lastBatch; }
  void note(const OdDbObjectId& id, unsigned at, unsigned batch) {
    OdDbStub* key = static_cast<OdDbStub*>(id);
    forget(id);
    if (batch != m_batch) {
      m_batch = batch;
      m_takenInBatch = 0;
    }
    const unsigned slot = m_away.slotOfPresent(at - std::min(at, m_takenInBatch));
    m_away.set(slot, true);
    m_gone.emplace(key, slot);
    ++m_takenInBatch;
  }
  // The ids put back into the list, each at the place it was taken from when that is known, the others at
  // the end. One pass over the list.
  void putBack(OdArray<OdDbObjectId>& list, const OdArray<OdDbObjectId>& ids) {
    std::vector<std::pair<unsigned, OdDbObjectId>> placed;
    OdArray<OdDbObjectId> last;
    for (const OdDbObjectId& id : ids) {
      const auto at = m_gone.find(static_cast<OdDbStub*>(id));
      if (at == m_gone.end()) {
        last.append(id);
        continue;
      }
      placed.emplace_back(at->second, id);
      m_away.set(at->second, false);
      m_gone.erase(at);
    }
    if (placed.empty()) {
      list.append(last);
      return;
    }
    // Without the ids still away a slot is a place in the list as it is now.
    for (auto& entry : placed) entry.first -= m_away.before(entry.first);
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
  // The place in the list as it is now (of `length` entries) where the id goes back: the place it was taken
  // from when that is known, else the end. Brought back, it keeps no place any more.
  unsigned placeBack(const OdDbObjectId& id, unsigned length) {
    const auto at = m_gone.find(static_cast<OdDbStub*>(id));
    if (at == m_gone.end()) return length;
    const unsigned slot = at->second;
    m_away.set(slot, false);
    m_gone.erase(at);
    return std::min(length, slot - m_away.before(slot));
  }
  bool knows(const OdDbObjectId& id) const { return m_gone.count(static_cast<OdDbStub*>(id)) != 0; }
  // The ids away now, in no order.
  OdArray<OdDbObjectId> away() const {
    OdArray<OdDbObjectId> ids;
    ids.reserve(static_cast<unsigned>(m_gone.size()));
    for (const auto& entry : m_gone) ids.append(OdDbObjectId(entry.first));
    return ids;
  }
  // The entry at `at` of the list as it is now leaves it for good, with no id to bring it back (a name
  // pruned): its slot stays away, so that the places kept for the ids taken off still count it.
  void drop(unsigned at) { m_away.set(m_away.slotOfPresent(at), true); }
  // The entries at those places of the list as it is now (ascending, each once) leave it for good together:
  // as a drop of each in turn, in one pass over the slots.
  void drop(const std::vector<unsigned>& places) { m_away.setPresentAway(places); }
  // The id is listed again otherwise (an append): it takes no place of its own any more. Its slot stays
  // away, as for an id that never comes back, so that the other slots keep their meaning.
  void forget(const OdDbObjectId& id) { m_gone.erase(static_cast<OdDbStub*>(id)); }

  // The places as an undo record keeps them (ids as they stand in the session), so that U and REDO give
  // back the places of their moment along with the list. Never for a drawing file.
  template <class Filer>
  void undoOut(Filer* filer) const {
    filer->wrInt32(static_cast<OdInt32>(m_gone.size()));
    for (const auto& [key, slot] : m_gone) {
      filer->wrSoftPointerId(OdDbObjectId(key));
      filer->wrInt32(static_cast<OdInt32>(slot));
    }
    const std::vector<unsigned> away = m_away.awaySlots();
    filer->wrInt32(static_cast<OdInt32>(away.size()));
    for (const unsigned slot : away) filer->wrInt32(static_cast<OdInt32>(slot));
    filer->wrInt32(static_cast<OdInt32>(m_lastBatch));
    filer->wrInt32(static_cast<OdInt32>(m_batch));
    filer->wrInt32(static_cast<OdInt32>(m_takenInBatch));
  }
  // What undoOut wrote, read whole before it is taken.
  template <class Filer>
  static CutPlacesGone undoIn(Filer* filer) {
    CutPlacesGone read;
    for (OdInt32 n = filer->rdInt32(); n > 0; --n) {
      const OdDbObjectId id = filer->rdSoftPointerId();
      const auto slot = static_cast<unsigned>(filer->rdInt32());
      read.m_gone[static_cast<OdDbStub*>(id)] = slot;
    }
    for (OdInt32 n = filer->rdInt32(); n > 0; --n) read.m_away.set(static_cast<unsigned>(filer->rdInt32()), true);
    read.m_lastBatch = static_cast<unsigned>(filer->rdInt32());
    read.m_batch = static_cast<unsigned>(filer->rdInt32());
    read.m_takenInBatch = static_cast<unsigned>(filer->rdInt32());
    return read;
  }

 private:
  // The slots whose ids are away, counted and found in logarithmic time (a tree of partial sums over a
  // power of two of slots, grown as slots further on are taken): a large list taken off and brought back
  // one by one costs no square.
  class Slots {
   public:
    void set(unsigned slot, bool away) {
      if (slot >= m_flags.size()) {
        if (!away) return;
        grow(slot + 1);
      }
      if (static_cast<bool>(m_flags[slot]) == away) return;
      m_flags[slot] = away;
      for (size_t i = slot + 1; i <= m_sums.size(); i += i & (0 - i)) m_sums[i - 1] += away ? 1 : -1;
    }
    // The slots of the entries at those places of the list as it is (ascending, each once) set away, the
    // tree made again once: linear in the slots and the places, not a walk down the tree for each.
    void setPresentAway(const std::vector<unsigned>& places) {
      if (places.empty()) return;
      std::vector<size_t> slots;
      slots.reserve(places.size());
      size_t next = 0, present = 0;
      for (size_t i = 0; i < m_flags.size() && next < places.size(); ++i) {
        if (m_flags[i]) continue;
        if (present == places[next]) slots.push_back(i), ++next;
        ++present;
      }
      // Past the slots kept every slot is present.
      for (; next < places.size(); ++next) slots.push_back(m_flags.size() + (places[next] - present));
      if (slots.back() >= m_flags.size()) grow(slots.back() + 1);
      for (const size_t slot : slots) m_flags[slot] = 1;
      rebuild();
    }
    // The slots before `slot` that are away.
    unsigned before(unsigned slot) const {
      unsigned sum = 0;
      for (size_t i = std::min<size_t>(slot, m_sums.size()); i > 0; i -= i & (0 - i)) sum += m_sums[i - 1];
      return sum;
    }
    // The slot of the entry at `place` of the list as it is, the slots away passed over.
    unsigned slotOfPresent(unsigned place) const {
      const size_t n = m_sums.size();
      size_t pos = 0;
      size_t left = static_cast<size_t>(place) + 1;
      for (size_t step = n; step > 0; step >>= 1) {
        if (pos + step > n) continue;
        const size_t present = step - m_sums[pos + step - 1];
        if (present < left) {
          pos += step;
          left -= present;
        }
      }
      return static_cast<unsigned>(pos < n ? pos : n + left - 1);
    }

    std::vector<unsigned> awaySlots() const {
      std::vector<unsigned> away;
      for (size_t i = 0; i < m_flags.size(); ++i)
        if (m_flags[i]) away.push_back(static_cast<unsigned>(i));
      return away;
    }

   private:
    void grow(size_t size) {
      size_t n = std::max<size_t>(m_sums.size(), 16);
      while (n < size) n *= 2;
      m_flags.resize(n, 0);
      rebuild();
    }
    void rebuild() {
      const size_t n = m_flags.size();
      m_sums.assign(n, 0);
      for (size_t i = 1; i <= n; ++i) {
        m_sums[i - 1] += m_flags[i - 1];
        const size_t up = i + (i & (0 - i));
        if (up <= n) m_sums[up - 1] += m_sums[i - 1];
      }
    }
    std::vector<uint8_t> m_flags;
    std::vector<unsigned> m_sums;  // 1-based: m_sums[i - 1] covers the slots (i - lowbit(i), i]
  };
  std::unordered_map<OdDbStub*, unsigned> m_gone;
  Slots m_away;
  unsigned m_lastBatch = 0;
  unsigned m_batch = 0;
  unsigned m_takenInBatch = 0;
};
