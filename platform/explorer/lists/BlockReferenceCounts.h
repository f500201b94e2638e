// The block references of every block of one drawing, counted in one walk of the drawing and kept until
// a block reference or a block changes: a count asked per row would walk the whole drawing once a row.
#pragma once

#include <unordered_map>
#include <utility>

#include "DbDatabase.h"
#include "DbObjectId.h"

class BlockReferenceCounts {
public:
  // live: references not erased whose owner is not erased; listed: every reference not erased, as the
  // kit's direct reference ids list them.
  void count(const OdDbObjectId& block, int& live, int& listed);
  // Forgets the counts when the object is a block reference or a block table record.
  void objectChanged(const OdDbObject* object);
  void forget() { m_database = nullptr; }

private:
  const OdDbDatabase* m_database = nullptr;
  std::unordered_map<OdDbStub*, std::pair<int, int>> m_counts;
};

// The counts that CountBlockReferences uses while a list fills or sorts its rows (one per list, so that
// each list's drawing reactor keeps its own in step).
class ScopedBlockReferenceCounts {
public:
  explicit ScopedBlockReferenceCounts(BlockReferenceCounts* counts);
  ~ScopedBlockReferenceCounts();
  ScopedBlockReferenceCounts(const ScopedBlockReferenceCounts&) = delete;
  ScopedBlockReferenceCounts& operator=(const ScopedBlockReferenceCounts&) = delete;

private:
  BlockReferenceCounts* previous;
};

// The block's references through the counts in use, else by one walk of its drawing.
void CountBlockReferences(const OdDbObjectId& block, int& live, int& listed);
