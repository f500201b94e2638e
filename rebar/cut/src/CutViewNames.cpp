// The names of cut views: the next free cut name, the description name formed from a cut name, and the
// ids of a view translated after a copy.
#include <cstdint>
#include <limits>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "Ge/GeExtents3d.h"
#include "KindOf.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcCutView.h"

namespace {

constexpr int kNameLength = 1000;

// a * b held at the limits of 64 bits.
int64_t saturatingProduct(int64_t a, int64_t b) {
  int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product)) return product;
  // A zero factor can't overflow, so differing signs mean the true product lies below the range
  // and equal signs mean it lies above.
  return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

int64_t saturatingSum(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both terms have the same sign, so the sign of b alone picks the
  // limit.
  return b < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
}

}  // namespace

// Reads the name as a number in base 94 whose digits are the character codes less 33, so "A1"
// weighs 32 * 94 + 16 = 3024 and "10" (1519) outweighs "9" (24). Null and empty names weigh 0.
// Long names may stop at the 64-bit limit and then compare equal.
int64_t CutNameWeight(const OdChar* name) {
  if (!name) return 0;
  int length = 0;
  while (name[length]) ++length;
  int64_t weight = 0;
  for (int i = 0; i < length; ++i) {
    int64_t term = static_cast<int64_t>(name[i]) - 33;
    for (int k = i + 1; k < length && term != 0; ++k) term = saturatingProduct(term, 94);
    weight = saturatingSum(weight, term);
  }
  return weight;
}

// The search starts from "0", which weighs 15, and only a strictly heavier name replaces it, so
// the first of equals stays. The flag is false if model space could not be walked; "0" then comes
// back as a mere default.
OdString YlRcCutView::highestCutName(bool& walked) {
  OdString best(u"0");
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  OdDbBlockTableRecordPtr space;
  if (db) space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForRead));
  OdDbObjectIteratorPtr it;
  if (!space.isNull()) it = space->newIterator();
  walked = !it.isNull();
  if (walked) {
    for (; !it->done(); it->step()) {
      const OdDbObjectPtr object = it->objectId().openObject(OdDb::kForRead);
      const YlRcCutView* view = KindOf<YlRcCutView>(object.get());
      if (!view || !view->getCutName()) continue;
      const OdString name = OdString(view->getCutName()).left(kNameLength);
      if (CutNameWeight(best.c_str()) < CutNameWeight(name.c_str())) best = name;
    }
  }
  return best;
}

// Raises only the last character, with no carry: "A1" gives "A2", and a walk that finds no names
// gives "1". Without a walk the name is returned unchanged. The caller owns the returned array.
OdChar* YlRcCutView::nextCutName(OdString& highest, bool walked) {
  const int length = highest.getLength();
  OdChar* next = new OdChar[length + 1];
  for (int i = 0; i < length; ++i) next[i] = highest.c_str()[i];
  next[length] = u'\0';
  if (walked && length > 0) ++next[length - 1];
  // The view named next is the heaviest from now on, as a walk would find it.
  if (CutNameWeight(highest.c_str()) < CutNameWeight(next)) highest = OdString(next);
  return next;
}

OdChar* YlRcCutView::setLastCutName() {
  bool walked = false;
  OdString highest = highestCutName(walked);
  return nextCutName(highest, walked);
}

// Takes over the array and frees it once copied, so it must come from new[], as nextCutName
// returns it. Null clears the name.
void YlRcCutView::setCutName(OdChar* name) {
  assertWriteEnabled();
  m_hasCutName = name != nullptr;
  m_cutName = name ? OdString(name) : OdString();
  delete[] name;
}

// For the cut "A", format 1 gives "A - A", 2 gives "A-A" and 3 gives "A". Unlike setCutName, this
// leaves the caller's array alone.
void YlRcCutView::setCutDescName(const OdChar* name) {
  assertWriteEnabled();
  const OdString cut = name ? OdString(name) : OdString();
  switch (m_descFormat) {
    case 1: m_cutDescriptionName = cut + u" - " + cut; break;
    case 2: m_cutDescriptionName = cut + u"-" + cut; break;
    case 3: m_cutDescriptionName = cut; break;
    default: m_cutDescriptionName = OdString(); break;
  }
}

void YlRcCutView::updateExtents(bool eraseCollapsed) {
  setExtentsToArray();
  if (!eraseCollapsed || !m_corners || m_corners->size() != 4) return;
  // One corner apart from the first is enough to keep the view.
  for (const OdGePoint3d& corner : *m_corners)
    if (!corner.isEqualTo((*m_corners)[0])) return;
  if (!isWriteEnabled()) upgradeOpen();
  erase(true);
}

void YlRcCutView::xlateCopyAll(const OdDbIdMapping& mapping) {
  assertWriteEnabled();
  // An id without a cloned counterpart in the mapping stays as it is.
  auto xlate = [&](OdDbObjectId& id) {
    OdDbIdPair pair(id);
    if (mapping.compute(pair) && pair.isCloned()) id = pair.value();
  };
  for (OdDbObjectId* id : {&m_formworkId, &m_titleTextId, &m_scaleLabelId, &m_formworkCutId, &m_tempFormworkCutId,
                           &m_ownerMarkId})
    xlate(*id);
  for (OdDbObjectId& id : m_cutLineIds) xlate(id);
  if (m_barCutIds)
    for (OdDbObjectId& id : *m_barCutIds) xlate(id);
  for (OdDbObjectId& id : m_formworkCutIds) xlate(id);
  for (OdDbObjectId& id : m_formworkCut2dIds) xlate(id);
}
