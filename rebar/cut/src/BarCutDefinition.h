// The definition a bar cut works with. A cut computes itself on every draw and before it is filed, open
// for read as often as for write. Every reader (computation, draw, extents, snaps, explode, list, the
// filing) takes the definition in force, its bar's as it is now; the cut keeps it only when open for write,
// which the undo records: kept by a read, it would outlive the undo of the bar's change. One exception:
// while a cut follows the bar it moved (within the command that moved it, set under a write open), its
// next draw or filing takes the bar's definition and placement into the cut even when only read.
#pragma once

#include "DbObjectId.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

namespace BarCutDefinition {

// The kept definition while it is live and the bar names it, else the one the bar names now: either way
// the bar's, so nothing needs opening. A bar that names none leaves the kept one.
inline OdDbObjectId inForce(const OdDbObjectId& kept, const YlRcBarReference& bar) {
  const OdDbObjectId named = bar.getBarDefinitionId();
  return named.isNull() ? kept : named;
}

// Whether the cut holds an element cut of its own: an erased one is none, as the computation cannot open it.
inline bool holdsElementCut(const OdDbObjectId& kept) { return kept.isValid() && !kept.isErased(); }

// The element (formwork) cut in force: the cut's own once it has one, else the one its bar names now. A cut
// takes its bar's into its own only when open for write, for the same reason as the definition.
inline OdDbObjectId elementCutInForce(const OdDbObjectId& kept, const YlRcBarReference& bar) {
  return holdsElementCut(kept) ? kept : bar.getFormworkCutId();
}

// The cut's definition id set for one computation, given back at its end unless kept.
class Lent {
public:
  Lent(OdDbObjectId& id, const OdDbObjectId& value, bool keep) : m_id(id), m_before(id), m_keep(keep) { id = value; }
  ~Lent() {
    if (!m_keep) m_id = m_before;
  }
  Lent(const Lent&) = delete;
  Lent& operator=(const Lent&) = delete;

private:
  OdDbObjectId& m_id;
  const OdDbObjectId m_before;
  const bool m_keep;
};

}  // namespace BarCutDefinition
