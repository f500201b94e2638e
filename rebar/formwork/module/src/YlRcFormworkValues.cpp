// The element's values: work-out and export flags, the count, the hole and its layers, the level sets and
// the bar numbers a user keeps per mark instead of the counted ones.
#include <climits>
#include <cmath>

#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"

namespace {

constexpr Orva::ErrorStatus kListsDiffer = static_cast<Orva::ErrorStatus>(28);
constexpr Orva::ErrorStatus kNoLists = static_cast<Orva::ErrorStatus>(224);

// Types outside the three with levels share the plan's.
int levelIndex(int32_t cutType) { return cutType >= 0 && cutType < 3 ? cutType : 0; }

}  // namespace

bool YlRcFormwork::workOut() const {
  assertReadEnabled();
  return m_workOut;
}

void YlRcFormwork::setWorkOut(bool workOut) {
  assertWriteEnabled();
  m_workOut = workOut;
}

bool YlRcFormwork::inclExport() const {
  assertReadEnabled();
  return m_inclExport;
}

void YlRcFormwork::setInclExport(bool include) {
  assertWriteEnabled();
  m_inclExport = include;
}

double YlRcFormwork::count() const {
  assertReadEnabled();
  return m_count;
}

void YlRcFormwork::setCount(double count) {
  assertWriteEnabled();
  // A NaN differs even from itself, so this form marks it as a change where a plain inequality
  // test would read the same but be easier to turn round by mistake.
  if (!(count == m_count)) m_countChanged = true;
  m_count = count;
}

// Asking clears the flag: after one setCount with a new value, the first call answers true and the
// second false. Only one caller can therefore learn of a change.
bool YlRcFormwork::isCountChanged() {
  const bool changed = m_countChanged;
  m_countChanged = false;
  return changed;
}

// ---- the hole

void YlRcFormwork::getHole(bool& set, double& a, double& b, double& c) const {
  assertReadEnabled();
  set = m_holeFlag;
  a = m_hole[0];
  b = m_hole[1];
  c = m_hole[2];
}

void YlRcFormwork::setHole(const double& a, const double& b, const double& c) {
  assertWriteEnabled();
  m_hole[0] = a;
  m_hole[1] = b;
  m_hole[2] = c;
  // The flag is raised even for three zeros, so getHole can tell such a hole from one that was not
  // set.
  m_holeFlag = true;
}

unsigned YlRcFormwork::getCountHoleLayers() const {
  assertReadEnabled();
  return m_holeLayers.size();
}

bool YlRcFormwork::getHoleLayer(unsigned index, YlRcHoleLayer& layer) const {
  assertReadEnabled();
  if (index >= m_holeLayers.size()) return false;
  layer = *m_holeLayers[index];
  return true;
}

// Keeps at most one layer per first value and owns the copy it makes, which removeHoleLayer
// deletes.
bool YlRcFormwork::appendHoleLayer(const YlRcHoleLayer& layer) {
  assertWriteEnabled();
  // A record may hold its layers out of order: the whole list is searched for the key.
  for (const YlRcHoleLayer* held : m_holeLayers)
    if (held->values[0] == layer.values[0]) return false;
  // The new layer goes before the first larger key: 6 added to 2, 5, 9 lands at index 2. In an
  // unsorted 5, 9, 2 it lands at index 1, and the list is not sorted again.
  unsigned at = 0;
  while (at < m_holeLayers.size() && !(m_holeLayers[at]->values[0] > layer.values[0])) ++at;
  m_holeLayers.insertAt(at, new YlRcHoleLayer(layer));
  return true;
}

bool YlRcFormwork::removeHoleLayer(unsigned index) {
  assertWriteEnabled();
  if (index >= m_holeLayers.size()) return false;
  // The layer is deleted before its slot is removed, since afterwards the list no longer holds the
  // pointer.
  delete m_holeLayers[index];
  m_holeLayers.removeAt(index);
  return true;
}

// ---- levels

void YlRcFormwork::getLevel(int32_t cutType, YlRcFormworkLevelSet& levels) const {
  assertReadEnabled();
  levels = m_levels[levelIndex(cutType)];
}

// Hands out the element's own set, not a copy, so write access is demanded before the caller can
// change it. Types 0, 1 and 2 have their own set; -1 or 7 gives set 0.
YlRcFormworkLevelSet* YlRcFormwork::getLevel(int32_t cutType) {
  assertWriteEnabled();
  return &m_levels[levelIndex(cutType)];
}

// ---- over-counts

OdInt32 YlRcFormwork::GetDefOverCount(OdDbObjectId definition) const {
  assertReadEnabled();
  if (!m_overCountIds || !m_overCounts) return 0;
  OdArray<OdDbObjectId>::size_type at = 0;
  if (!m_overCountIds->find(definition, at) || at >= m_overCounts->size()) return 0;
  return (*m_overCounts)[at];
}

Orva::ErrorStatus YlRcFormwork::SetDefOverCount(const OdDbObjectId& definition, int value) {
  m_version = 3;
  assertWriteEnabled();
  if (!m_overCountIds) m_overCountIds = new OdArray<OdDbObjectId>;
  if (!m_overCounts) m_overCounts = new OdArray<OdInt32>;
  if (!m_overCountIds || !m_overCounts) return kNoLists;
  // Both lists are used by the same index, so lists of different length are refused rather than
  // paired wrongly.
  if (m_overCountIds->size() != m_overCounts->size()) return kListsDiffer;
  OdArray<OdDbObjectId>::size_type at = 0;
  if (m_overCountIds->find(definition, at)) {
    (*m_overCounts)[at] = value;
  } else {
    m_overCountIds->append(definition);
    m_overCounts->append(value);
  }
  return 0;
}

// Takes a total for all pieces but keeps the number per piece, rounded towards zero: a total of 10
// at a count of 4 is kept as 2 and reads back as 8. A count within 1e-5 of zero is not divided by,
// and the total is kept as it is.
Orva::ErrorStatus YlRcFormwork::SetCountOverWrite(OdDbObjectId definition, int total) {
  int value = total;
  if (std::fabs(m_count) > 1e-5) {
    // A tiny count would make a number no Int32 holds: it stays at the nearest one.
    const double perPiece = std::trunc(total / m_count);
    value = perPiece >= INT_MAX ? INT_MAX : perPiece <= INT_MIN ? INT_MIN : static_cast<int>(perPiece);
  }
  return SetDefOverCount(definition, value);
}

// A removed entry answers -3, not 0; -2 means there was nothing to remove and -1 that the lists
// differ in length.
int YlRcFormwork::RemoveCountOverWrite(OdDbObjectId definition) {
  m_version = 3;
  assertWriteEnabled();
  if (!m_overCountIds || !m_overCounts) return -2;
  if (m_overCountIds->size() != m_overCounts->size()) return -1;
  OdArray<OdDbObjectId>::size_type at = 0;
  if (!m_overCountIds->find(definition, at)) return -2;
  // The same index must leave both lists, or every later definition would take its neighbour's
  // number.
  m_overCountIds->removeAt(at);
  m_overCounts->removeAt(at);
  return -3;
}

double YlRcFormwork::GetCountOverWrite(OdDbObjectId id) const {
  assertReadEnabled();
  PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
  if (object.openStatus() != eOk) return -2;
  if (object.object()->isKindOf(YlRcBarDefinition::desc())) return m_count * GetDefOverCount(id);
  if (object.object()->isKindOf(YlRcBarReference::desc()))
    return m_count * GetDefOverCount(static_cast<YlRcBarReference*>(object.object())->getBarDefinitionId());
  return -1;
}

double YlRcFormwork::GetCountOverWrite(const char16_t* mark) const {
  assertReadEnabled();
  OdDbObjectId definition;
  // The mark of the element's own drawing, which need not be the current one; an element of no drawing
  // asks the current one.
  OdDbDatabase* own = database();
  // A null mark gets an error code without any lookup and so ends as -2, like a mark that is not
  // found.
  const Orva::ErrorStatus found = !mark ? 26
                                  : own  ? GetBarDefinitionIdInDatabase(mark, definition, own)
                                         : GetBarDefinitionIdByName(mark, definition);
  if (found != 0) return -2;
  return GetCountOverWrite(definition);
}
