// The definition a bar cut works with. A cut computes itself on every draw and before it is filed, open
// for read as often as for write; what it takes from its bar then is kept only by a cut open for write,
// which the undo records: kept by a read, it would outlive the undo of the bar's change.
#pragma once

#include "DbObjectId.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"

namespace BarCutDefinition {

// The kept definition, or the bar's when the kept one is erased.
inline OdDbObjectId inForce(const OdDbObjectId& kept, const YlRcBarReference& bar) {
  PvReoDbObjectPointer<YlRcBarDefinition> definition(kept, OdDb::kForRead);
  return definition.openStatus() == eWasErased ? bar.getBarDefinitionId() : kept;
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
