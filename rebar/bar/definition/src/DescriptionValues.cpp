// The values a description mask asks of a bar mark, and how many bars of it the formworks hold.
#include <cstdio>
#include <cstring>
#include <string>

#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DefinitionInternal.h"
#include "ModelSpaceIterator.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"

namespace bardef {

// The buffer must hold kDescTextSize characters. Longer text is cut to leave room for the
// terminating zero.
void writeDescText(const OdChar* text, char16_t* buffer) {
  size_t i = 0;
  for (; text[i] && i + 1 < static_cast<size_t>(Mobrel::kDescTextSize); ++i) buffer[i] = text[i];
  buffer[i] = 0;
}

// Six decimals are written, so 12 becomes "12.000000".
void writeDescNumber(double value, char16_t* buffer) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%f", value);
  writeDescText(std::u16string(digits, digits + std::strlen(digits)).c_str(), buffer);
}

}  // namespace bardef


// A null text is accepted: the value is then not written, and the text and dimension codes still
// return 0. Unknown codes return 5 and leave the buffer as it was.
Orva::ErrorStatus YlRcBarDefinition::getDescString(Mobrel::TextSymbol code, char16_t*& text) {
  switch (static_cast<int32_t>(code)) {
    case 1:
      if (getNrItem() && text) bardef::writeDescText(getNrItem(), text);
      return 0;
    case 6:
      if (getBarMaterialName() && text) bardef::writeDescText(getBarMaterialName(), text);
      return 0;
    case 7:
      if (text) bardef::writeDescNumber(getBarDiameter(), text);
      return 0;
    case 8:
      if (text) bardef::writeDescNumber(getLength(true, true, false, 0), text);
      return 0;
    case 5:
      return getNumBars(code, text, nullptr);
    case 10:
    // Codes 10 and 11 share the filter; they part only in getNumBarsInFormworkCut, where 11 leaves
    // out the formwork's multiplier.
    case 11: {
      // Without a current formwork the filter holds the null id: every cut then counts 0.
      OdArray<OdDbObjectId> current;
      current.append(CallGetActualFormwork());
      return getNumBars(code, text, &current);
    }
    default:
      return 5;
  }
}

// ---- bar counts

namespace {
// A null filter lets every formwork through, while an empty one lets none through.
bool passes(const OdArray<OdDbObjectId>* formworks, const OdDbObjectId& formwork) {
  return !formworks || formworks->contains(formwork);
}
}  // namespace

// A mark with countOverwrite set takes the counts kept in the formworks first; otherwise the bars
// are counted from the references in the cuts.
Orva::ErrorStatus YlRcBarDefinition::getNumBars(Mobrel::TextSymbol code, double& count,
                                                const OdArray<OdDbObjectId>* formworks) const {
  return countOverwrite ? getNumBarsOverwrite(code, count, formworks) : getNumBarsNormal(code, count, formworks);
}

Orva::ErrorStatus YlRcBarDefinition::getNumBars(Mobrel::TextSymbol code, char16_t* text,
                                                const OdArray<OdDbObjectId>* formworks) const {
  double count = 0.0;
  const Orva::ErrorStatus status = getNumBars(code, count, formworks);
  // The text is written only after a successful count, so on failure the caller's buffer keeps its
  // old content.
  if (status == 0 && text) bardef::writeDescNumber(count, text);
  return status;
}

// A mark without cuts returns 5 and leaves count untouched. A cut that cannot be opened or counted
// is left out of the sum without failing the whole count.
Orva::ErrorStatus YlRcBarDefinition::getNumBarsNormal(Mobrel::TextSymbol code, double& count,
                                                      const OdArray<OdDbObjectId>* formworks) const {
  if (!formworkCutIds || formworkCutIds->isEmpty()) return 5;
  double sum = 0.0;
  // The loop walks its own copy of the id list, so it does not depend on the member staying
  // unchanged while cuts and references are opened.
  for (const OdDbObjectId& cutId : OdArray<OdDbObjectId>(*formworkCutIds)) {
    double inCut = 0.0;
    if (getNumBarsInFormworkCut(code, cutId, inCut, formworks) == 0) sum += inCut;
  }
  count = sum;
  return 0;
}

Orva::ErrorStatus YlRcBarDefinition::getNumBarsInFormworkCut(Mobrel::TextSymbol code, const OdDbObjectId& cutId,
                                                             double& count,
                                                             const OdArray<OdDbObjectId>* formworks) const {
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != 0) return cut.openStatus();
  return getNumBarsInFormworkCut(code, cut.object(), count, formworks);
}

// Counts the bars of this mark in one cut. With a formwork count of 3, a row reference of 10 bars
// and one single bar give 33, or 11 for code 11. On an error status count is not set.
Orva::ErrorStatus YlRcBarDefinition::getNumBarsInFormworkCut(Mobrel::TextSymbol code, const YlRcFormworkCut* cut,
                                                             double& count,
                                                             const OdArray<OdDbObjectId>* formworks) const {
  if (!cut) return 5;
  const OdDbObjectId formworkId = cut->getFormworkId();
  // A cut outside the filter is a valid answer of 0, not an error, so the callers can simply add
  // it up.
  if (!passes(formworks, formworkId)) {
    count = 0.0;
    return 0;
  }
  double multiplier = 1.0;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(formworkId, OdDb::kForRead);
    if (formwork.openStatus() != 0) return formwork.openStatus();
    // The formwork must open for code 11 too, although its count is then not used.
    if (static_cast<int32_t>(code) != 11) multiplier = formwork.object()->count();
  }
  const OdDbObjectId self = objectId();
  double sum = 0.0;
  const uint32_t n = cut->lengthReference();
  for (uint32_t i = 0; i < n; ++i) {
    const OdDbObjectId id = (*cut)(i);
    if (!id.isValid()) continue;
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForRead);
    // A cut can hold references of other marks; only those pointing back to this definition count.
    if (reference.openStatus() != 0 || reference.object()->getBarDefinitionId() != self) continue;
    const YlRcBarReference* bar = reference.object();
    // A row reference stands for several bars, any other reference for one.
    const double bars = bar->isKindOf(YlRcBarRowReference::desc()) ? bar->getNrBar(false) : 1.0;
    sum += bars * multiplier;
  }
  count = sum;
  return 0;
}

// A count kept in a formwork replaces what its cuts would give. If formwork A keeps 20 while its
// cuts hold 12, and B keeps nothing while its cuts give 8, the result is 28. Unlike the normal
// count, a mark without cuts still returns 0 as status.
Orva::ErrorStatus YlRcBarDefinition::getNumBarsOverwrite(Mobrel::TextSymbol code, double& count,
                                                         const OdArray<OdDbObjectId>* formworks) const {
  double sum = 0.0;
  OdArray<OdDbObjectId> overwritten;
  for (ModelSpaceIterator walker; !walker.done(); walker.step()) {
    OdDbObjectId id;
    // The false leaves the stepping to the loop header; stepping here as well would pass over
    // every second entity.
    if (walker.getObjectId(id, false) != 0 || !id.isValid() || !passes(formworks, id)) continue;
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForRead);
    if (formwork.openStatus() != 0) continue;
    const double kept = formwork.object()->GetCountOverWrite(objectId());
    // Zero or less means nothing is kept for this mark, and the formwork is counted through its
    // cuts below. A kept count is added as it is, without the multiplier and whatever the code.
    if (kept > 0) {
      sum += kept;
      overwritten.append(id);
    }
  }
  if (formworkCutIds) {
    for (const OdDbObjectId& cutId : OdArray<OdDbObjectId>(*formworkCutIds)) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
      if (cut.openStatus() != 0) continue;
      const OdDbObjectId formworkId = cut.object()->getFormworkId();
      // Formworks already summed above are skipped, or their bars would count twice.
      if (overwritten.contains(formworkId) || !passes(formworks, formworkId)) continue;
      double inCut = 0.0;
      // The filter was applied just above, so none is passed on.
      if (getNumBarsInFormworkCut(code, cut.object(), inCut, nullptr) == 0) sum += inCut;
    }
  }
  count = sum;
  return 0;
}

// Gives this mark the counts that the formworks keep for the other mark. The ids are gathered
// first and written in a second pass, when the walker and its hold on the model space are gone.
void YlRcBarDefinition::copyOverwrite(const OdDbObjectId& other) {
  OdArray<OdDbObjectId> formworks;
  for (ModelSpaceIterator walker; !walker.done(); walker.step()) {
    OdDbObjectId id;
    if (walker.getObjectId(id, false) != 0) continue;
    // Notify mode serves only to find out which entities open as a formwork.
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForNotify);
    if (formwork.openStatus() == 0) formworks.append(id);
  }
  OvApDocManager* manager = ovDocManagerPtr();
  OvApDocument* document = manager ? manager->curDocument() : nullptr;
  constexpr int32_t kLock = 0, kUnlock = 1;
  // The write opens below happen between lock and unlock, so a new exit from this stretch must
  // unlock first.
  LockDocument(manager, document, kLock);
  const OdDbObjectId self = objectId();
  for (const OdDbObjectId& id : formworks) {
    PvReoDbObjectPointer<YlRcFormwork> formwork(id, OdDb::kForWrite);
    if (formwork.openStatus() != 0) continue;
    formwork.object()->SetDefOverCount(self, formwork.object()->GetDefOverCount(other));
  }
  LockDocument(manager, document, kUnlock);
}
