/*
 * Edits the masks and layers of the bar cut descriptions the user picks, through a dialog in a
 * separately loaded module. EditPickedDescriptions takes the orientation from the picked one's
 * cut, gathers further descriptions, filters them and hands the list to RunDescEditDialog. That
 * function has PrepareDescEdit fill a record with the current mask, layer buffers and two
 * callbacks, then shows the dialog inside one undo group. The callbacks get the list back as an
 * untyped context pointer, so list, record and layers have to outlive the dialog call.
 */
#include "EditPickedDescriptions.h"

#include <cstring>
#include <string>

#include "BarCutServices.h"
#include "BarGeometry.h"
#include "CBubbleCreator.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DescDialogExports.h"
#include "OvEd.h"
#include "ProcAddress.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "TZConcreteLayer.h"
#include "YlRcBarCut.h"
#include "YlShBarDescription.h"
#include "YlShBarDescriptionPlain.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr int32_t kTextLockedLayer = 6052, kTextModuleMissing = 5068, kWarningIcon = 48, kStopIcon = 16;

// Whether the description's first described object opens as a bar cut.
bool DescribesBarCut(const YlShBarDescription* description) {
  OdDbObjectIdArray described;
  description->getDescObjects(described, false);
  if (described.isEmpty()) return false;
  OdDbObjectPtr object;
  return described[0].openObject(object, OdDb::kForRead) == eOk && YlRcBarCut::cast(object).get();
}

// The descriptions the user adds to the picked one; false after Esc.
bool SelectFurtherDescriptions(OdDbObjectIdArray& list) {
  sds_resbuf* filter = sds_buildlist(RTDXF0, u"YlShBarDESCRIPTION", 0);
  sds_name set = {0, 0};
  const int32_t status = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (status == RTCAN) return false;
  // An empty selection is no failure: the list keeps just the picked description and the edit goes
  // on.
  if (status != RTNORM) return true;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name entity;
    OdDbObjectId id;
    // The picked description is already in the list, so selecting it again adds no second entry.
    if (sds_ssname(set, i, entity) == RTNORM && ovdbGetObjectId(id, entity) == eOk && !list.contains(id))
      list.append(id);
  }
  sds_ssfree(set);
  return true;
}

void FlushWorkingDrawing() {
  if (OdDbDatabase* db = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr)
    db->flushGraphics();
}

// Each description of the list open for writing gets the change; other objects are left alone.
template <class Change>
void ChangeDescriptions(void* context, Change&& change) {
  // context must be the OdDbObjectIdArray that PrepareDescEdit put in the record; the cast can't
  // check it.
  const auto* list = static_cast<const OdDbObjectIdArray*>(context);
  if (!list) return;
  for (const OdDbObjectId& id : *list) {
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForWrite);
    if (description.openStatus() != eOk) continue;
    change(description.object());
    description.object()->downgradeOpen();
  }
  FlushWorkingDrawing();
}

// Falls back to 1 when the variable can't be read or isn't a short.
int16_t CmdEcho() {
  sds_resbuf value{};
  return sds_getvar(u"cmdecho", &value) == RTNORM && value.restype == RTSHORT ? value.resval.rint : 1;
}
void SetCmdEcho(int16_t echo) {
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = echo;
  sds_setvar(u"cmdecho", &value);
}

}  // namespace

// Returns false as soon as one description can't be opened. Those on locked layers are dropped
// from list and reported through locked, so list may come back empty with a true result.
bool PrepareDescEdit(int32_t kind, OdDbObjectIdArray& list, DescDialogData& record, DescEditLayers& layers,
                     bool& locked) {
  std::memset(&record, 0, sizeof record);
  std::memset(&layers, 0, sizeof layers);
  locked = false;
  record.cutKind = kind;
  // The record holds pointers into layers, not copies, so the dialog works directly on these
  // buffers.
  record.mainLayer = layers.names[0];
  record.secondLayer = layers.names[1];
  record.thirdLayer = layers.names[2];
  record.fourthLayer = layers.names[3];
  record.context = &list;
  record.maskCallback = &ApplyDescriptionMasks;
  record.layerCallback = &ApplyDescriptionLayers;
  record.viewWindow = static_cast<HWND>(sds_getviewhwnd());
  if (!list.isEmpty()) {
    PvReoDbObjectPointer<YlShBarDescription> first(list[0], OdDb::kForRead);
    if (first.openStatus() == eOk) {
      OdDbObjectIdArray described;
      first.object()->getDescObjects(described, true);
      if (!described.isEmpty()) record.describedObject = described[0];
    }
  }
  // Every description is checked for its layer, the masks only up to the first that differs.
  OdString upper, lower;
  bool first = true, masksAgree = true;
  OdDbObjectIdArray kept;
  for (const OdDbObjectId& id : list) {
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForRead);
    if (description.openStatus() != eOk) return false;
    if (IsLayerLocked(description.object()->layerId())) {
      locked = true;
      continue;
    }
    kept.append(id);
    if (!masksAgree) continue;
    OdString u, l;
    description.object()->getMasks(u, l);
    if (first) {
      upper = u, lower = l, first = false;
    } else if (u != upper || l != lower) {
      masksAgree = false;
      // Differing masks leave the field empty rather than showing one description's mask for all.
      upper = lower = OdString();
    }
  }
  // record.context already points at list, so replacing its contents here keeps locked
  // descriptions away from the callbacks.
  list = kept;
  std::u16string mask = upper.c_str();
  // Upper and lower mask share one field, parted by a backslash: 12 and 34 become 12\34, while an
  // empty lower mask adds no backslash. ApplyDescriptionMasks splits it again.
  if (!lower.isEmpty()) mask += u"\\" + std::u16string(lower.c_str());
  // A longer mask is cut so the terminating zero still fits.
  const size_t n = std::min(mask.size(), std::size(record.mask) - 1);
  mask.copy(record.mask, n);
  record.mask[n] = 0;
  return true;
}

bool RunDescEditDialog(int32_t kind, OdDbObjectIdArray& list) {
  DescDialogData record;
  DescEditLayers layers;
  bool locked = false;
  if (!PrepareDescEdit(kind, list, record, layers, locked)) return false;
  if (locked) ShowMessageById(kTextLockedLayer, kWarningIcon);
  if (list.isEmpty()) return true;
  HMODULE library = LoadLibraryW(kDescDialogLibrary);
  if (!library) {
    ShowMessageById(kTextModuleMissing, kStopIcon);
    return false;
  }
  auto dialog = GetProcAs<DescEditDialogFunction>(library, "DescEditDialog");
  if (!dialog) {
    FreeLibrary(library);
    return false;
  }
  // From here on there is no early return, so the saved echo is restored and the library freed on
  // both outcomes.
  const int16_t echo = CmdEcho();
  SetCmdEcho(0);
  sds_command(RTSTR, u"._undo", RTSTR, u"_begin", RTNONE);
  void* main = nullptr;
  sds_getmainhwnd(&main);
  const bool confirmed = dialog(static_cast<HWND>(main), &record) != 0;
  sds_command(RTSTR, u"._undo", RTSTR, u"_end", RTNONE);
  // The group must be closed first; a single undo step then takes back what the callbacks changed
  // before the user cancelled.
  if (!confirmed) sds_command(RTSTR, u"._undo", RTSTR, u"1", RTNONE);
  SetCmdEcho(echo);
  FreeLibrary(library);
  return confirmed;
}

bool EditPickedDescriptions(const OdDbObjectId& id) {
  int32_t kind = 0;
  {
    // The inner block closes the description and its cut before the selection and the dialog,
    // whose callbacks open descriptions for write.
    PvReoDbObjectPointer<YlShBarDescription> picked(id, OdDb::kForRead);
    if (picked.openStatus() != eOk) return false;
    OdDbObjectIdArray described;
    picked.object()->getDescObjects(described, false);
    if (described.isEmpty()) return true;
    PvReoDbObjectPointer<YlRcBarCut> cut(described[0], OdDb::kForRead);
    if (cut.openStatus() != eOk) {
      DebugTrace(u"Cannot open described object");
      return true;
    }
    GetRowCutOrientation(kind, cut.object());
  }
  OdDbObjectIdArray gathered;
  gathered.append(id);
  if (!SelectFurtherDescriptions(gathered)) return true;
  OdDbObjectIdArray list;
  for (const OdDbObjectId& candidate : gathered) {
    PvReoDbObjectPointer<YlShBarDescription> description(candidate, OdDb::kForRead);
    if (description.openStatus() != eOk) continue;
    // The picked description passes the same filter, so list can end up empty; RunDescEditDialog
    // then returns without a dialog.
    if (YlShBarDescriptionPlain::cast(description.object()).get() || !DescribesBarCut(description.object()))
      continue;
    list.append(candidate);
  }
  RunDescEditDialog(kind, list);
  return true;
}

void ApplyDescriptionMasks(void* context, const char16_t* mask, uint8_t withoutRefLine, uint8_t) {
  const std::u16string text = mask ? mask : u"";
  const size_t split = text.find(u'\\');
  const std::u16string upper = text.substr(0, split);
  const std::u16string lower = split == std::u16string::npos ? std::u16string() : text.substr(split + 1);
  ChangeDescriptions(context, [&](YlShBarDescription* d) {
    d->setMaskStrings(upper.c_str(), split == std::u16string::npos ? nullptr : lower.c_str());
    d->setSuppressFlag(withoutRefLine != 0);
  });
}

void ApplyDescriptionLayers(void* context, const char16_t* mainLayer, const char16_t* secondLayer,
                            const char16_t* thirdLayer, const char16_t* fourthLayer) {
  TZConcreteLayer layers;
  const struct {
    const char16_t* name;
    int keyWord;
  } slots[4] = {{mainLayer, 8}, {secondLayer, 8}, {thirdLayer, 7}, {fourthLayer, 11}};
  // A null name leaves its id null. The layers are made once here, before the descriptions are
  // opened, and the same four ids go to each description.
  OdDbObjectId ids[4];
  for (int s = 0; s < 4; ++s)
    if (slots[s].name) ids[s] = layers.makeConcreteLayer(slots[s].name, slots[s].keyWord, 0, nullptr);
  ChangeDescriptions(context, [&](YlShBarDescription* d) { d->setLayers(ids[0], ids[1], ids[2], ids[3]); });
}
