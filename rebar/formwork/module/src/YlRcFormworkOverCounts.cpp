// The element's count and the bar numbers a user keeps per mark instead of the counted ones.
#include <cmath>

#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"

double YlRcFormwork::count() const {
  assertReadEnabled();
  return m_count;
}

void YlRcFormwork::setCount(double count) {
  assertWriteEnabled();
  // The negated equality also counts a NaN on either side as a change; otherwise any difference,
  // however small, raises the flag.
  if (!(count == m_count)) m_countChanged = true;
  m_count = count;
}

OdInt32 YlRcFormwork::GetDefOverCount(OdDbObjectId definition) const {
  assertReadEnabled();
  if (!m_overCountIds || !m_overCounts) return 0;
  OdArray<OdDbObjectId>::size_type at = 0;
  // An unlisted definition, or one whose index runs past the end of the values, reads as 0, just
  // like a stored 0.
  if (!m_overCountIds->find(definition, at) || at >= m_overCounts->size()) return 0;
  return (*m_overCounts)[at];
}

Orva::ErrorStatus YlRcFormwork::SetDefOverCount(const OdDbObjectId& definition, int value) {
  m_version = 3;
  assertWriteEnabled();
  if (!m_overCountIds) m_overCountIds = new OdArray<OdDbObjectId>;
  if (!m_overCounts) m_overCounts = new OdArray<OdInt32>;
  // Entry n of one list belongs to entry n of the other, so nothing is written while their lengths
  // differ.
  if (m_overCountIds->size() != m_overCounts->size()) return 28;
  OdArray<OdDbObjectId>::size_type at = 0;
  if (m_overCountIds->find(definition, at)) {
    (*m_overCounts)[at] = value;
  } else {
    m_overCountIds->append(definition);
    m_overCounts->append(value);
  }
  return 0;
}

// The kept number is per piece and is multiplied by the count: 6 kept at a count of 4 gives 24. An
// id that cannot be opened gives -2, and an object neither definition nor reference gives -1.
double YlRcFormwork::GetCountOverWrite(OdDbObjectId id) const {
  assertReadEnabled();
  PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
  if (object.openStatus() != eOk) return -2;
  if (object.object()->isKindOf(YlRcBarDefinition::desc())) return m_count * GetDefOverCount(id);
  if (object.object()->isKindOf(YlRcBarReference::desc()))
    return m_count * GetDefOverCount(static_cast<YlRcBarReference*>(object.object())->getBarDefinitionId());
  return -1;
}
