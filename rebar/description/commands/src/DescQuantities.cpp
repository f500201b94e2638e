/*
 * Edits the quantities of a bar description or a bar scheme in a dialog from a library loaded for
 * the call. EditDescriptionQuantities reads the records under a read open, hands them to the
 * dialog as a plain array and stores them only after confirmation, reopening the object by id for
 * writing. A description takes the records back directly. A scheme takes them worked into its
 * mask, so the mask read at the start is carried along to the store.
 */
#include "DescQuantities.h"

#include <cstdlib>
#include <string>

#include "BarCutServices.h"
#include "DescDialogExports.h"
#include "DescMaskEval.h"
#include "FillMaskExchange.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarSummary.h"
#include "YlShBarDescription.h"
#include "sds.h"
#include "win/module.h"

namespace {
constexpr int32_t kTextLockedLayer = 6052, kTextModuleMissing = 5068, kWarningIcon = 48, kStopIcon = 16;

// The quantities of the description or scheme and the scheme's mask; false when there is nothing to edit
// (`locked` set when the layer is locked).
bool ReadQuantities(bool isNew, const OdDbObjectId& id, OdArray<FillMaskExchange>& records, bool& scheme,
                    std::u16string& schemeMask, bool& locked) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  if (const YlShBarDescription* description = YlShBarDescription::cast(object).get()) {
    // The lock is tested before reading, and the flag lets the caller tell a locked layer from the
    // other reasons for false.
    if ((locked = IsLayerLocked(description->layerId()))) return false;
    description->getQuantities(isNew, records, nullptr);
    return !records.isEmpty();
  }
  const YlRcBarSummary* summary = YlRcBarSummary::cast(object).get();
  if (!summary) return false;
  const YlShBarDescription* bubble = summary->getBubblePtr();
  if (!bubble) return false;
  scheme = true;
  // A null mask becomes an empty string, since constructing a string from null is undefined. The
  // copy also outlives the object opened here.
  schemeMask = summary->getCurrentMask() ? summary->getCurrentMask() : u"";
  // The bubble lives inside its scheme: without a layer of its own it lies on the scheme's.
  const OdDbObjectId layer = bubble->layerId().isNull() ? summary->layerId() : bubble->layerId();
  if ((locked = IsLayerLocked(layer))) return false;
  bubble->getQuantities(isNew, records, schemeMask.c_str());
  return !records.isEmpty();
}

// An object that can't be opened for write is left unchanged, without a message.
void StoreQuantities(const OdDbObjectId& id, const OdArray<FillMaskExchange>& records, bool scheme,
                     const std::u16string& schemeMask) {
  if (!scheme) {
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForWrite);
    if (description.openStatus() == eOk) description.object()->setQuantities(records);
    return;
  }
  PvReoDbObjectPointer<YlRcBarSummary> summary(id, OdDb::kForWrite);
  if (summary.openStatus() != eOk) return;
  // The returned text belongs to this function and is freed after the scheme has received it;
  // freeing null does nothing.
  char16_t* mask = ApplyMaskTable(records, schemeMask.c_str());
  summary.object()->setCurrentMaskAndInvalidate(mask ? mask : u"");
  std::free(mask);
  summary.object()->recordGraphicsModified(true);
}
}  // namespace

uint8_t EditDescriptionQuantities(bool isNew, const OdDbObjectId& id) {
  OdArray<FillMaskExchange> records;
  bool scheme = false, locked = false;
  std::u16string schemeMask;
  if (!ReadQuantities(isNew, id, records, scheme, schemeMask, locked)) {
    // Having nothing to edit ends quietly with 1; only the locked layer gives 0.
    if (!locked) return 1;
    ShowMessageById(kTextLockedLayer, kWarningIcon);
    return 0;
  }
  HMODULE library = LoadLibraryW(kDescDialogLibrary);
  if (!library) {
    ShowMessageById(kTextModuleMissing, kStopIcon);
    return 1;
  }
  auto dialog = GetProcAs<DescContModDialFunction>(library, "DescContModDial");
  void* owner = nullptr;
  sds_getmainhwnd(&owner);
  // A missing entry point counts as not confirmed, so nothing is stored. The second argument is 0
  // for a new object and 1 for an existing one.
  const bool confirmed = dialog && dialog(static_cast<HWND>(owner), isNew ? 0 : 1, records.asArrayPtr(),
                                          static_cast<int32_t>(records.size())) != 0;
  FreeLibrary(library);
  if (confirmed) StoreQuantities(id, records, scheme, schemeMask);
  return 1;
}
