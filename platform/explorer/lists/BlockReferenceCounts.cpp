/*
 * Counts the references to all blocks of a drawing in one pass and answers later questions from
 * the map. A null m_database marks the counts as stale, and the next count() rebuilds them.
 * CountBlockReferences goes through activeCounts, which the scope object sets and then restores,
 * so scopes can nest.
 */
#include "BlockReferenceCounts.h"

#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"

void BlockReferenceCounts::count(const OdDbObjectId& block, int& live, int& listed) {
  live = listed = 0;
  const OdDbDatabase* database = block.isNull() ? nullptr : block.database();
  if (!database) return;
  if (database != m_database) {
    m_counts.clear();
    for (const OdDbObjectId& id : database->allObjectIds()) {
      if (id.isErased()) continue;
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForRead) != eOk) continue;
      const OdDbBlockReference* reference = OdDbBlockReference::cast(object).get();
      if (!reference) continue;
      std::pair<int, int>& counts = m_counts[static_cast<OdDbStub*>(reference->blockTableRecord())];
      // Three references to a block, one of them with an erased owner, give listed 3 and live 2.
      ++counts.second;
      const OdDbObjectId owner = reference->ownerId();
      if (!owner.isNull() && !owner.isErased()) ++counts.first;
    }
    m_database = database;
  }
  const auto found = m_counts.find(static_cast<OdDbStub*>(block));
  // A block nobody refers to has no entry and keeps the zeros set at the top.
  if (found == m_counts.end()) return;
  live = found->second.first;
  listed = found->second.second;
}

void BlockReferenceCounts::objectChanged(const OdDbObject* object) {
  if (object && (object->isKindOf(OdDbBlockReference::desc()) || object->isKindOf(OdDbBlockTableRecord::desc())))
    m_database = nullptr;
}

namespace {
BlockReferenceCounts* activeCounts = nullptr;
}

ScopedBlockReferenceCounts::ScopedBlockReferenceCounts(BlockReferenceCounts* counts) : previous(activeCounts) {
  activeCounts = counts;
}

ScopedBlockReferenceCounts::~ScopedBlockReferenceCounts() { activeCounts = previous; }

void CountBlockReferences(const OdDbObjectId& block, int& live, int& listed) {
  if (activeCounts) return activeCounts->count(block, live, listed);
  // Outside a scope the counts last for this one call, at the cost of a full walk.
  BlockReferenceCounts once;
  once.count(block, live, listed);
}
