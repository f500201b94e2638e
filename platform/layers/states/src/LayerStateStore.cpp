/*
 * Reads, writes, compares and restores layer states held as chains of group-coded items in
 * xrecords. openRecord finds one state's record, while openStates walks them all. Edits take the
 * whole chain with rbChain, change items in it and set it back through writeBack. In a chain,
 * group 302 names the current layer and each 330 after it starts one layer's entry.
 * RestoreLayerState works on entries, so they are read with ReadLayerStateEntries first. Plot
 * styles are filed as names (group 1) or placeholder ids (group 390), depending on the plot-style
 * mode.
 */
#include "LayerStateStore.h"

#include <unordered_set>

#include "DbDictionary.h"
#include "DbLayerState.h"
#include "DbLayerTransparency.h"
#include "DbLayout.h"
#include "DbPlaceHolder.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "Gs.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvView.h"
#include "PlotStyleServices.h"

namespace {

const OdString kStatesKey(u"ACAD_LAYERSTATES");
// The bit of a record's group 91 value that marks the state restored last; the other bits of that
// value are kept.
constexpr OdInt32 kLastRestored = 0x10000;

// The bits of an entry's group 90 value. They are filed in drawings, so changing one would misread
// the states already saved. Bit 0x1 set means off, the reverse of what the mask name kLsOn
// suggests.
enum EntryBits : OdInt32 {
  kBitOff = 0x1, kBitFrozen = 0x2, kBitLocked = 0x4, kBitPlottable = 0x8, kBitNewVpFrozen = 0x10,
  kBitFrozenInCurrentVp = 0x200,
};

// An object of that class behind the id, or null (a null, erased or foreign object is no error here).
template <class T>
OdSmartPtr<T> openAs(const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNull() || !id.isValid() || id.isErased()) return OdSmartPtr<T>();
  OdDbObjectPtr object;
  if (id.openObject(object, mode) != eOk || object.isNull()) return OdSmartPtr<T>();
  return T::cast(object.get());
}

// Gives the null id when the name does not resolve, so callers need only test the id.
OdDbObjectId idOf(const sds_name name) {
  OdDbObjectId id;
  if (ovdbGetObjectId(id, name) != eOk) return OdDbObjectId();
  return id;
}

void nameOf(const OdDbObjectId& id, sds_name name) {
  // Zeroed first, so a null id gives {0, 0} and not whatever the name held before, such as the
  // linetype of the preceding entry.
  name[0] = name[1] = 0;
  if (!id.isNull()) ovdbGetSdsName(name, id);
}

// The state's record, open for read.
int32_t openRecord(OdDbDatabase* database, const OdString& name, OdDbXrecordPtr& record) {
  OdDbObjectId id;
  if (const int32_t rc = FindLayerStateRecord(database, name, id); rc != kLayerStateOk) return rc;
  record = openAs<OdDbXrecord>(id, OdDb::kForRead);
  // A name without a record ends here as well: the lookup itself does not report it, but its id
  // opens nothing.
  return record.isNull() ? kLayerStateNotOpened : kLayerStateOk;
}

// Sets the chain back into a record open for read; 5 when the kit refuses the write.
int32_t writeBack(OdDbXrecord* record, const OdResBuf* chain, OdDbDatabase* database) {
  try {
    record->upgradeOpen();
    return record->setFromRbChain(chain, database) == eOk ? kLayerStateOk : kLayerStateNotOpened;
  } catch (const OdError&) {
    return kLayerStateNotOpened;
  }
}

// The layer-states dictionary through the layer table's extension dictionary, for the walks over every
// state.
int32_t openStates(OdDbDatabase* database, OdDbDictionaryIteratorPtr& states) {
  if (!database) return kLayerStateNotOpened;
  OdDbLayerTablePtr table = openAs<OdDbLayerTable>(database->getLayerTableId(), OdDb::kForRead);
  if (table.isNull()) return kLayerStateNotOpened;
  // Only the id is needed from the table, which is released before the dictionaries are opened.
  const OdDbObjectId extension = table->extensionDictionary();
  table.release();
  if (extension.isNull()) return kLayerStateNoExtensionDictionary;
  OdDbDictionaryPtr dictionary = openAs<OdDbDictionary>(extension, OdDb::kForRead);
  if (dictionary.isNull()) return kLayerStateNotOpened;
  OdDbObjectId statesId;
  // A failed lookup goes back as the kit's own result number, so callers test for kLayerStateOk
  // and pass anything else on.
  if (const OdResult rc = dictionary->getAt(kStatesKey, statesId); rc != eOk) return int32_t(rc);
  OdDbDictionaryPtr statesDictionary = openAs<OdDbDictionary>(statesId, OdDb::kForRead);
  if (statesDictionary.isNull()) return kLayerStateNotOpened;
  states = statesDictionary->newIterator(OdRx::DictIterType(1));
  return states.isNull() ? kLayerStateNoIterator : kLayerStateOk;
}

// The first item of that group, looked up in place (a state holds thousands of items); null for none.
OdResBufPtr firstItem(const OdDbXrecord* record, int group) {
  for (OdDbXrecordIteratorPtr it = record->newIterator(); !it->done(); it->next())
    if (it->curRestype() == group) return it->getCurResbuf();
  return OdResBufPtr();
}

// Gives the item of the chain itself, so a change made through it goes out when that chain is
// written back. The overload above serves lookups that need no edit.
OdResBufPtr firstItem(const OdResBufPtr& chain, int group) {
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next())
    if (item->restype() == group) return item;
  return OdResBufPtr();
}

// Moves the caller's tail on to the new item, so the tail must not be null. The item is returned
// so that a 16-bit value can be set on it after linking.
OdResBufPtr append(OdResBufPtr& tail, OdResBufPtr item) {
  tail->setNext(item.get());
  tail = item;
  return item;
}

// The reverse of the group 90 case in ReadLayerStateEntries; both must change together. A layer
// that is off, locked and plottable gives 0x1 | 0x4 | 0x8 = 0xD.
OdInt32 flagsOf(const LayerStateEntry& e) {
  return (e.isOff ? kBitOff : 0) | (e.isFrozen ? kBitFrozen : 0) | (e.isLocked ? kBitLocked : 0) |
         (e.isPlottable ? kBitPlottable : 0) | (e.isFrozenInNewViewports ? kBitNewVpFrozen : 0) |
         (e.isFrozenInCurrentViewport ? kBitFrozenInCurrentVp : 0);
}

// The values a layer can hold: a record with another would not be read back from a file.
bool isLayerColor(int16_t index) { return index >= 1 && index <= 255; }
// Only the listed steps pass. A value between them, such as 10, gives false, and restoreEntry then
// leaves the layer's lineweight as it is.
bool isLayerLineWeight(int16_t value) {
  switch (value) {
    case -3: case 0: case 5: case 9: case 13: case 15: case 18: case 20: case 25: case 30: case 35: case 40:
    case 50: case 53: case 60: case 70: case 80: case 90: case 100: case 106: case 120: case 140: case 158:
    case 200: case 211:
      return true;
    default:
      return false;
  }
}

// False only when the variable reads as a short of 1; a failed read or another type counts as
// named styles.
bool namedPlotStylesApply() {
  sds_resbuf value{};
  return !(sds_getvar(u"PSTYLEMODE", &value) == RTNORM && value.restype == RTSHORT && value.resval.rint == 1);
}

}  // namespace

bool IsLayoutActiveSpace(OdDbDatabase* database) { return database && !database->getTILEMODE(); }

OdDbObjectId ActiveViewportId() {
  OdGsView* view = ovGetActiveView();
  if (!view) return OdDbObjectId();
  OdGsClientViewInfo info;
  info.viewportId = 0xFFFFFFFF;
  info.acadWindowId = 0;
  // Cleared before the call, so a view that fills in no object yields the null id.
  info.viewportObjectId = nullptr;
  info.viewportFlags = 0;
  view->clientViewInfo(info);
  return OdDbObjectId(info.viewportObjectId);
}

int32_t SaveLayerState(OdDbDatabase* database, const OdString& name, const OdDbObjectId& viewport) {
  OdDbLayerState::save(database, name, kLsAll, viewport);
  // Both this step and the next look the record up by name, so they must follow the save. The
  // conversion then turns plot style names into ids when the drawing uses named styles.
  SetLayerStateInLayout(database, name, IsLayoutActiveSpace(database) ? 1 : 0);
  ConvertPlotStyleNamesToIds(database, name);
  return kLayerStateOk;
}

int32_t ListLayerStateNames(OdDbDatabase* database, OdStringArray& names) {
  OdDbDictionaryIteratorPtr it;
  if (const int32_t rc = openStates(database, it); rc != kLayerStateOk) return rc;
  // Cleared only after the dictionary has opened, so on an error the caller's list stays as it
  // was.
  names.clear();
  for (; !it->done(); it->next()) names.append(it->name());
  return kLayerStateOk;
}

int32_t FindLayerStateRecord(OdDbDatabase* database, const OdString& name, OdDbObjectId& record) {
  // The false keeps a mere lookup from creating the dictionary in a drawing that has none.
  const OdDbObjectId dictionaryId = OdDbLayerState::dictionaryId(database, false);
  if (dictionaryId.isNull()) return kLayerStateNoDictionary;
  OdDbDictionaryPtr states = openAs<OdDbDictionary>(dictionaryId, OdDb::kForRead);
  if (states.isNull()) {
    ovPrintfAsync(u"\nFailed to open the LAYERSTATES dictionary.");
    return kLayerStateNotOpened;
  }
  // The id is not tested here, so kLayerStateOk alone does not prove that the state exists.
  record = states->getAt(name);
  return kLayerStateOk;
}

int32_t ReadLayerStateEntries(OdDbDatabase* database, const OdString& name, LayerStateEntryArray& entries) {
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  const OdResBufPtr chain = record->rbChain(database);
  // The chain is held separately, so the record can be closed before the loop opens layer tables
  // and plot style dictionaries.
  record.release();

  // Read whole into a local list, handed over at the end. An item an entry lacks keeps the value of the
  // entry before it, as the records of the kit's save hold every item.
  LayerStateEntryArray read;
  LayerStateEntry pending;
  OdDbObjectId current;
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
    switch (item->restype()) {
      // Has to come before the 330 items, since isCurrent is settled when an entry starts. A name
      // the drawing lacks gives a null id, and then no entry is current.
      case 302: FindLayerIdByName(database, item->getString(), current); break;
      case 330:
        // A new 330 closes the entry before it. For 330 A, 90, 62, 330 B, entry A is added when B
        // arrives and B after the loop. Entries with a null layer id are dropped.
        if (!pending.layerId.isNull()) read.append(pending);
        pending.layerId = item->getObjectId(database);
        pending.isCurrent = !current.isNull() && pending.layerId == current;
        break;
      case 90: {
        const OdInt32 flags = item->getInt32();
        pending.isOff = (flags & kBitOff) != 0;
        pending.isFrozen = (flags & kBitFrozen) != 0;
        pending.isLocked = (flags & kBitLocked) != 0;
        pending.isPlottable = (flags & kBitPlottable) != 0;
        pending.isFrozenInNewViewports = (flags & kBitNewVpFrozen) != 0;
        pending.isFrozenInCurrentViewport = (flags & kBitFrozenInCurrentVp) != 0;
        break;
      }
      case 62: pending.colorIndex = item->getInt16(); break;
      case 370: pending.lineWeight = item->getInt16(); break;
      case 440: pending.transparency = OdUInt32(item->getInt32()); break;
      case 331: nameOf(item->getObjectId(database), pending.linetype); break;
      case 1: pending.plotStyleName = item->getString(); break;
      // Turns the placeholder's id back into a name, so entries look the same in either plot-style
      // mode. An id that leads to no drawing leaves the name as it is.
      case 390: {
        sds_name placeholder;
        nameOf(item->getObjectId(database), placeholder);
        GetPlotStyleNameById(placeholder, pending.plotStyleName);
        break;
      }
      default: break;
    }
  }
  if (!pending.layerId.isNull()) read.append(pending);
  // The rows are added to what the caller already holds, so a caller that wants only this state
  // clears its list first.
  if (entries.isEmpty()) entries = read;
  else entries.append(read);
  return kLayerStateOk;
}

int32_t WriteLayerStateEntries(OdDbDatabase* database, const OdString& name, const LayerStateEntryArray& entries,
                               const OdString& currentLayerName) {
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  OdResBufPtr chain = record->rbChain(database);
  OdResBufPtr marker = firstItem(chain, 302);
  // The marker is where the layer items begin. Items before it, such as the flags and the
  // description of the state, are kept; without it there is no place to link the new ones.
  if (marker.isNull()) return kLayerStateIncompatible;

  // The new layer items are built apart and linked in only when every plot style has its id.
  const bool byColor = IsColorDependentStyleMode();
  OdResBufPtr head = OdResBuf::newRb(302, currentLayerName), tail = head;
  for (const LayerStateEntry& entry : entries) {
    // The 330 must lead each entry, because the reader takes it as the start of a new one.
    append(tail, OdResBuf::newRb(330, entry.layerId));
    append(tail, OdResBuf::newRb(90, flagsOf(entry)));
    append(tail, OdResBuf::newRb(62))->setInt16(entry.colorIndex);
    append(tail, OdResBuf::newRb(370))->setInt16(entry.lineWeight);
    append(tail, OdResBuf::newRb(331, idOf(entry.linetype)));
    if (byColor) {
      append(tail, OdResBuf::newRb(1, entry.plotStyleName));
    } else {
      OdDbObjectId style;
      // Returning here leaves the record as it was: the chain read from it has not been changed
      // yet.
      if (const int32_t rc = GetOrCreatePlotStyleNameId(database, entry.plotStyleName, style); rc != kLayerStateOk)
        return rc;
      append(tail, OdResBuf::newRb(390, style));
    }
    append(tail, OdResBuf::newRb(440, OdInt32(entry.transparency)));
  }
  marker->setString(currentLayerName);
  // Replaces everything after the marker. The head only served to start the list, so its successor
  // is linked, not the head itself. With no entries that successor is null and the chain ends at
  // the marker.
  marker->setNext(head->next().get());
  return writeBack(record.get(), chain.get(), database);
}

namespace {
// The properties a restore into a viewport keeps as that viewport's.
constexpr int32_t kViewportBits = kLsOn | kLsFrozen | kLsColor | kLsLinetype | kLsLineweight | kLsPlotStyle |
                                  kLsTransparency;

// One entry applied; `namedStyles`: plot style names are the layers' own (PSTYLEMODE is not 1), asked once
// per restore. `linetypes` remembers the last linetype found to be one of the drawing's.
int32_t restoreEntry(const OdDbObjectId& layerId, const LayerStateEntry& entry, int32_t mask,
                     const OdDbObjectId& viewport, bool namedStyles, OdDbObjectId& knownLinetype) {
  // Opened for write even when the restore goes into a viewport, since overrides are set through
  // the layer record.
  OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(layerId, OdDb::kForWrite);
  if (layer.isNull()) return kLayerStateNotOpened;
  OdDbDatabase* database = layerId.database();
  const bool global = viewport.isNull();
  if (global) {
    if (mask & kLsOn) layer->setIsOff(entry.isOff);
    // The drawing's current layer is never frozen: what is drawn next would not show.
    if ((mask & kLsFrozen) && !(entry.isFrozen && database && layerId == database->getCLAYER()))
      layer->setIsFrozen(entry.isFrozen);
  } else if (mask & kViewportBits) {
    // Overrides are kept for a viewport of the layer's own drawing only.
    const bool freezes = (mask & (kLsOn | kLsFrozen)) != 0;
    // Write access is asked for only when the freeze list changes. The check returns before any
    // property is set, so a wrong viewport leaves the layer untouched.
    OdDbViewportPtr port = openAs<OdDbViewport>(viewport, freezes ? OdDb::kForWrite : OdDb::kForRead);
    if (port.isNull() || port->database() != database) return kLayerStateNotOpened;
    // On, off and frozen become the viewport's freeze of the layer; the layer itself keeps its own.
    if (freezes) {
      OdDbObjectIdArray one;
      one.append(layerId);
      // Both flags count whichever of the two mask bits is set: an entry that is on but frozen is
      // frozen in the viewport under kLsOn alone.
      if (entry.isOff || entry.isFrozen) port->freezeLayersInViewport(one);
      else port->thawLayersInViewport(one);
    }
  }
  // Locked, plottable and frozen in new viewports are set on the layer itself even when a viewport
  // is given.
  if (mask & kLsLocked) layer->setIsLocked(entry.isLocked);
  if (mask & kLsPlot) layer->setIsPlottable(entry.isPlottable);
  if (mask & kLsNewViewport) layer->setVPDFLT(entry.isFrozenInNewViewports);
  // With a viewport the rest become that viewport's overrides of the layer; the layer keeps its own.
  if ((mask & kLsColor) && isLayerColor(entry.colorIndex)) {
    OdCmColor color;
    color.setColorIndex(entry.colorIndex);
    if (global) layer->setColor(color);
    else layer->setColor(color, viewport);
  }
  if (mask & kLsLinetype) {
    const OdDbObjectId linetype = idOf(entry.linetype);
    // Many layers share a linetype, so one that matched the entry before is not opened again.
    // Otherwise it must belong to this drawing and open as a linetype; failing that, the layer
    // keeps its own.
    const bool known = !linetype.isNull() && linetype == knownLinetype && !linetype.isErased();
    if (known || (linetype.database() == database &&
                  !openAs<OdDbLinetypeTableRecord>(linetype, OdDb::kForRead).isNull())) {
      if (global) layer->setLinetypeObjectId(linetype);
      else layer->setLinetypeObjectId(linetype, viewport);
      knownLinetype = linetype;
    }
  }
  if ((mask & kLsLineweight) && isLayerLineWeight(entry.lineWeight)) {
    if (global) layer->setLineWeight(OdDb::LineWeight(entry.lineWeight));
    else layer->setLineWeight(OdDb::LineWeight(entry.lineWeight), viewport);
  }
  // A viewport's plot style must be one of the drawing's names; one it lacks is passed over.
  if ((mask & kLsPlotStyle) && namedStyles) {
    if (global) layer->setPlotStyleName(entry.plotStyleName);
    else layer->setPlotStyleName(entry.plotStyleName, viewport);
  }
  if (mask & kLsTransparency) {
    if (global) oddbSetLayerTransparency(*layer, oddbTransparencyOf(entry.transparency));
    else layer->setTransparency(oddbTransparencyOf(entry.transparency), viewport);
  }
  return kLayerStateOk;
}
}  // namespace

int32_t RestoreLayerEntry(const OdDbObjectId& layerId, LayerStateEntry entry, int32_t mask,
                          const OdDbObjectId& viewport) {
  // Starts null, so a single entry always has its linetype checked. Unlike RestoreLayerState, this
  // call does not change the drawing's current layer.
  OdDbObjectId knownLinetype;
  return restoreEntry(layerId, entry, mask, viewport, (mask & kLsPlotStyle) && namedPlotStylesApply(), knownLinetype);
}

int32_t RestoreLayerState(OdDbDatabase* database, const LayerStateEntryArray& entries, int32_t mask,
                          const OdDbObjectId& viewport) {
  // Asked once for the whole restore, and only when the mask includes plot styles.
  const bool namedStyles = (mask & kLsPlotStyle) && namedPlotStylesApply();
  // The state's current layer first, so that no entry freezes the layer current before it. A layer the
  // restore leaves frozen (frozen is not restored, the state has it frozen, or the restore goes into a
  // viewport) is not made current: thawing it would undo a freeze the user chose to keep.
  const bool thawsGlobally = viewport.isNull() && (mask & kLsFrozen);
  // If the state's current layer WALLS is frozen in the drawing but not in the state, a global
  // restore with kLsFrozen makes it current here and the loop below thaws it. Without kLsFrozen it
  // would stay frozen, so the current layer is kept.
  for (const LayerStateEntry& entry : entries) {
    const OdDbObjectId id = entry.layerId;
    if (!entry.isCurrent || !database || id.isNull() || !id.isValid() || id.isErased()) continue;
    if (id.database() != database) continue;
    const OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(id, OdDb::kForRead);
    if (layer.isNull()) continue;
    // A reference's layer ("X|WALLS", from a state of a reference's copy) is never current: nothing is
    // drawn on it in this drawing.
    if (!layer->isDependent() && (!layer->isFrozen() || (thawsGlobally && !entry.isFrozen))) database->setCLAYER(id);
    // The first usable current entry settles the matter, even when it was not made current.
    break;
  }
  OdDbObjectId knownLinetype;
  for (const LayerStateEntry& entry : entries) {
    const OdDbObjectId id = entry.layerId;
    if (id.isNull() || !id.isValid() || id.isErased()) continue;
    // A failure of one entry does not stop the others; the layers that can be restored are.
    restoreEntry(id, entry, mask, viewport, namedStyles, knownLinetype);
  }
  return kLayerStateOk;
}

int32_t MarkLastRestoredLayerState(OdDbDatabase* database, const OdString& name) {
  OdDbDictionaryIteratorPtr it;
  if (const int32_t rc = openStates(database, it); rc != kLayerStateOk) return rc;
  // Visits every state, because the old mark must go as the new one is set. For 0x10001 the mask
  // leaves 0x1, and the named state gets 0x10000 added again. A name that matches none leaves no
  // state marked.
  for (; !it->done(); it->next()) {
    OdDbXrecordPtr record = openAs<OdDbXrecord>(it->objectId(), OdDb::kForRead);
    // Ends the walk at an entry that is not an xrecord; the records before it have been rewritten
    // by then.
    if (record.isNull()) return kLayerStateNotOpened;
    OdResBufPtr chain = record->rbChain(database);
    if (OdResBufPtr flags = firstItem(chain, 91); !flags.isNull()) {
      OdInt32 value = flags->getInt32() & ~kLastRestored;
      if (it->name() == name) value |= kLastRestored;
      flags->setInt32(value);
    }
    if (writeBack(record.get(), chain.get(), database) != kLayerStateOk) return kLayerStateNotOpened;
  }
  return kLayerStateOk;
}

int32_t GetLastRestoredLayerState(OdDbDatabase* database, OdString& name) {
  // Here empty() clears the string, it does not test it. An empty name with kLayerStateOk
  // therefore means that no state is marked.
  name.empty();
  OdDbDictionaryIteratorPtr it;
  if (const int32_t rc = openStates(database, it); rc != kLayerStateOk) return rc;
  for (; !it->done(); it->next()) {
    OdDbXrecordPtr record = openAs<OdDbXrecord>(it->objectId(), OdDb::kForRead);
    if (record.isNull()) return kLayerStateNotOpened;
    const OdResBufPtr flags = firstItem(record.get(), 91);
    // The first marked state in the iterator's order wins.
    if (!flags.isNull() && (flags->getInt32() & kLastRestored)) {
      name = it->name();
      return kLayerStateOk;
    }
  }
  return kLayerStateOk;
}

int32_t SetLayerStateInLayout(OdDbDatabase* database, const OdString& name, int32_t flag) {
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  // A record that holds the flag already, or holds no flag, would be written back as it is.
  if (const OdResBufPtr held = firstItem(record.get(), 290); held.isNull() || held->getBool() == (flag == 1))
    return kLayerStateOk;
  OdResBufPtr chain = record->rbChain(database);
  // Cannot be null, as the same record was just seen to hold a 290 item. Only a flag of exactly 1
  // stores true.
  firstItem(chain, 290)->setBool(flag == 1);
  return writeBack(record.get(), chain.get(), database);
}

int32_t IsLayerStateInLayout(OdDbDatabase* database, const OdString& name, bool& inLayout) {
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  // Without a 290 item the caller's value is left alone, so it should be set before the call.
  if (const OdResBufPtr item = firstItem(record.get(), 290); !item.isNull()) inLayout = item->getBool();
  return kLayerStateOk;
}

int32_t IsLayerStateSameAsDrawing(OdDbDatabase* database, const OdString& name, bool& same) {
  if (!database) return kLayerStateNotOpened;
  OdDbLayerTablePtr table = openAs<OdDbLayerTable>(database->getLayerTableId(), OdDb::kForRead);
  if (table.isNull() || table->newIterator(true, true).isNull()) return kLayerStateNotOpened;
  table.release();
  LayerStateEntryArray entries;
  ReadLayerStateEntries(database, name, entries);

  OdDbViewportPtr viewport;
  // In model space the viewport stays null, and the freeze in the current viewport is then left
  // out of the comparison.
  if (IsLayoutActiveSpace(database)) viewport = openAs<OdDbViewport>(ActiveViewportId(), OdDb::kForRead);
  const OdDbObjectId current = database->getCLAYER();
  // Only an entry can clear this, so with no entries it stays true. Layers of the drawing that the
  // state does not list are not looked at.
  same = true;
  for (const LayerStateEntry& entry : entries) {
    OdDbLayerTableRecordPtr layer = openAs<OdDbLayerTableRecord>(entry.layerId, OdDb::kForRead);
    // An entry whose layer is erased or cannot be opened counts as a difference.
    bool differs = layer.isNull();
    if (!differs) {
      const OdUInt16 index = OdUInt16(layer->color().colorIndex());
      differs = entry.colorIndex < 0 || index != OdUInt16(entry.colorIndex) ||
                layer->plotStyleName() != entry.plotStyleName || layer->isFrozen() != entry.isFrozen ||
                layer->isOff() != entry.isOff || layer->isLocked() != entry.isLocked ||
                layer->VPDFLT() != entry.isFrozenInNewViewports || layer->isPlottable() != entry.isPlottable ||
                int16_t(layer->lineWeight()) != entry.lineWeight ||
                oddbLayerTransparencyValue(*layer) != entry.transparency ||
                (entry.isCurrent && current != entry.layerId) ||
                layer->linetypeObjectId() != idOf(entry.linetype) ||
                (!viewport.isNull() &&
                 viewport->isLayerFrozenInViewport(entry.layerId) != entry.isFrozenInCurrentViewport);
    }
    if (differs) {
      same = false;
      break;
    }
  }
  return kLayerStateOk;
}

int32_t GetLayerStateLayerIds(OdDbDatabase* database, const OdString& name, OdDbObjectIdArray& ids) {
  ids.clear();
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  const OdResBufPtr chain = record->rbChain(database);
  record.release();
  OdDbObjectIdArray all;
  if (const int32_t rc = GetAllLayerIds(database, all); rc != kLayerStateOk) return rc;
  // A set keeps the test cheap for states with thousands of items. The result follows the record's
  // order and drops ids that are not in the drawing's layer table.
  std::unordered_set<const OdDbStub*> layers;
  for (const OdDbObjectId& id : all) layers.insert(id.stub());
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
    if (item->restype() != 330) continue;
    const OdDbObjectId id = item->getObjectId(database);
    if (layers.count(id.stub())) ids.append(id);
  }
  return kLayerStateOk;
}

int32_t GetLayerStateDescription(OdDbDatabase* database, const OdString& name, OdString& description) {
  try {
    description = OdDbLayerState::description(database, name);
    return kLayerStateOk;
  } catch (const OdError&) {
    // The caller never sees an old description after a failure.
    description.empty();
    return kLayerStateNotOpened;
  }
}

int32_t SetLayerStateDescription(OdDbDatabase* database, const OdString& name, const OdString& description) {
  OdDbLayerState::setDescription(database, name, description);
  return kLayerStateOk;
}

int32_t GetAllLayerIds(OdDbDatabase* database, OdDbObjectIdArray& ids) {
  ids.clear();
  if (!database) return kLayerStateNotOpened;
  OdDbLayerTablePtr table = openAs<OdDbLayerTable>(database->getLayerTableId(), OdDb::kForRead);
  if (table.isNull()) return kLayerStateNotOpened;
  // The second true skips erased layers, so callers get only those still in the drawing.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step())
    ids.append(it->getRecordId());
  return kLayerStateOk;
}

namespace {
int32_t findRecord(OdDbDatabase* database, const OdDbObjectId& tableId, const OdString& name, OdDbObjectId& id) {
  // Reset before any check, so a failed call cannot leave an older id behind. An unknown name
  // gives kLayerStateOk with a null id; ReadLayerStateEntries relies on that and tests the id.
  id = OdDbObjectId();
  OdDbSymbolTablePtr table = openAs<OdDbSymbolTable>(tableId, OdDb::kForRead);
  if (!database || table.isNull()) return kLayerStateNotOpened;
  id = table->getAt(name, false);
  return kLayerStateOk;
}

// Serves both layers and linetypes; an id of the wrong class fails to open and leaves the caller's
// name unchanged.
template <class T>
int32_t recordName(const OdDbObjectId& id, OdString& name) {
  OdSmartPtr<T> record = openAs<T>(id, OdDb::kForRead);
  if (record.isNull()) return kLayerStateNotOpened;
  name = record->getName();
  return kLayerStateOk;
}
}  // namespace

int32_t FindLayerIdByName(OdDbDatabase* database, const OdString& name, OdDbObjectId& id) {
  return findRecord(database, database ? database->getLayerTableId() : OdDbObjectId(), name, id);
}

int32_t FindLinetypeIdByName(OdDbDatabase* database, const OdString& name, OdDbObjectId& id) {
  return findRecord(database, database ? database->getLinetypeTableId() : OdDbObjectId(), name, id);
}

int32_t GetLayerNameById(const OdDbObjectId& id, OdString& name) { return recordName<OdDbLayerTableRecord>(id, name); }

int32_t GetLinetypeNameById(const OdDbObjectId& id, OdString& name) {
  return recordName<OdDbLinetypeTableRecord>(id, name);
}

int32_t GetOrCreatePlotStyleNameId(OdDbDatabase* database, const OdString& name, OdDbObjectId& id) {
  // Placeholder ids belong to named plot styles only, so in colour-dependent mode nothing is
  // looked up or created.
  if (IsColorDependentStyleMode()) return kLayerStateNoExtensionDictionary;
  if (!database) return kLayerStateNotOpened;
  OdDbDictionaryPtr styles = openAs<OdDbDictionary>(database->getPlotStyleNameDictionaryId(true), OdDb::kForRead);
  if (styles.isNull()) return kLayerStateNotOpened;
  OdDbObjectId found;
  if (styles->getAt(name, found) == eKeyNotFound || found.isNull()) {
    // A name the dictionary cannot take (an empty one) gets no placeholder.
    try {
      // The dictionary is opened for read and raised to write only when a name has to be added, so
      // looking up known names does not modify the drawing.
      styles->upgradeOpen();
      found = styles->setAt(name, OdDbPlaceHolder::createObject());
    } catch (const OdError&) {
      return kLayerStateNotOpened;
    }
  }
  // Handed over only on success; on any failure the caller's id keeps its value.
  id = found;
  return kLayerStateOk;
}

int32_t GetPlotStyleNameById(const sds_name placeholder, OdString& name) {
  const OdDbObjectId id = idOf(placeholder);
  OdDbDatabase* database = id.isNull() ? nullptr : id.database();
  // An id that resolves to nothing is no error: the result is still kLayerStateOk and the name is
  // untouched.
  if (!database) return kLayerStateOk;
  OdDbDictionaryPtr styles = openAs<OdDbDictionary>(database->getPlotStyleNameDictionaryId(), OdDb::kForRead);
  if (!styles.isNull()) name = styles->nameAt(id);
  return kLayerStateOk;
}

int32_t ConvertPlotStyleNamesToIds(OdDbDatabase* database, const OdString& name) {
  // In colour-dependent mode styles stay filed as names, so the record is right as it stands.
  if (IsColorDependentStyleMode()) return kLayerStateOk;
  OdDbXrecordPtr record;
  if (const int32_t rc = openRecord(database, name, record); rc != kLayerStateOk) return rc;
  OdResBufPtr chain = record->rbChain(database);
  // Every id first, so that a failure leaves the chain as it was read.
  std::vector<std::pair<OdResBufPtr, OdDbObjectId>> changes;
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
    if (item->restype() != 1) continue;
    OdDbObjectId id;
    if (const int32_t rc = GetOrCreatePlotStyleNameId(database, item->getString(), id); rc != kLayerStateOk) return rc;
    changes.emplace_back(item, id);
  }
  for (auto& [item, id] : changes) {
    // The group is changed from the string code 1 to the id code 390 first, so the item already is
    // an id item when it takes the id. ReadLayerStateEntries accepts both forms.
    item->setRestype(390);
    item->setObjectId(id);
  }
  return writeBack(record.get(), chain.get(), database);
}
