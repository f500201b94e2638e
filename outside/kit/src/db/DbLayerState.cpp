/*
 * Keeps named snapshots of a drawing's layer settings as xrecords in a dictionary hung from the
 * layer table, and lets a view remember the name of one. Saving walks the layer table into one
 * flat chain of typed items: a short header, then a run of items per layer that opens with item
 * 330. Restoring reads that chain back, makes the saved layer current first, then applies one
 * layer's run at a time under the caller's mask. Lookups by name go through dictionaryId and come
 * back null or as an error code or exception when the state is absent.
 */
#include "DbLayerState.h"

#include <unordered_set>

#include "DbDictionary.h"
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "DbViewport.h"
#include "DbXrecord.h"
#include "OdError.h"

namespace {

const OdString kStates(u"ACAD_LAYERSTATES");
const OdString kViewState(u"LAYERSTATE");

// Bits of item 90 as stored in the drawing, separate from the mask constants of OdDbLayerState.
// Changing a value here would misread states already saved.
enum LayerBits {
  kOff = 0x1, kFrozenBit = 0x2, kLockedBit = 0x4, kPlottable = 0x8, kNewVpFrozen = 0x10, kVpFrozen = 0x200
};

// Gate before a stored number is cast to OdDb::LineWeight: 25 passes, while 26 is refused and the
// layer keeps the weight it has.
bool isLineWeight(int value) {
  switch (value) {
    case -3: case -2: case -1: case 0: case 5: case 9: case 13: case 15: case 18: case 20: case 25: case 30:
    case 35: case 40: case 50: case 53: case 60: case 70: case 80: case 90: case 100: case 106: case 120:
    case 140: case 158: case 200: case 211:
      return true;
    default:
      return false;
  }
}

// An id of this drawing that opens as a live object of that class; else null.
template <class T>
OdSmartPtr<T> openLive(OdDbDatabase* database, const OdDbObjectId& id, OdDb::OpenMode mode) {
  if (id.isNull() || id.isErased() || id.database() != database) return OdSmartPtr<T>();
  OdDbObjectPtr object;
  if (id.openObject(object, mode) != eOk) return OdSmartPtr<T>();
  return T::cast(object);
}

// A null database, an absent dictionary, an unknown name and an entry of another class end alike
// in a null pointer, so callers need one test.
OdDbXrecordPtr stateRecord(OdDbDatabase* database, const OdString& name, OdDb::OpenMode mode) {
  const OdDbObjectId dictionary = OdDbLayerState::dictionaryId(database);
  OdDbDictionaryPtr states = openLive<OdDbDictionary>(database, dictionary, OdDb::kForRead);
  if (states.isNull()) return OdDbXrecordPtr();
  return openLive<OdDbXrecord>(database, states->getAt(name), mode);
}

// One layer of a state as read: which items it had.
struct Entry {
  // The has flags tell an item that was absent from one that was zero. Without them a layer
  // lacking item 90 would be treated as flags 0 and be turned on, thawed, unlocked and made
  // non-plotting.
  OdDbObjectId layer;
  bool hasFlags = false, hasColor = false, hasWeight = false, hasLinetype = false, hasStyle = false;
  OdInt32 flags = 0;
  OdInt16 color = 0, weight = 0;
  OdDbObjectId linetype;
  OdString style;
};

// Item 330 is not handled here, since restore uses it to start a new entry. If a type occurs twice
// for one layer, the later value wins.
void read(const OdResBuf* item, OdDbDatabase* database, Entry& entry) {
  switch (item->restype()) {
    case 90: entry.hasFlags = true; entry.flags = item->getInt32(); break;
    case 62: entry.hasColor = true; entry.color = item->getInt16(); break;
    case 370: entry.hasWeight = true; entry.weight = item->getInt16(); break;
    case 331: entry.hasLinetype = true; entry.linetype = item->getObjectId(database); break;
    case 1: entry.hasStyle = true; entry.style = item->getString(); break;
    default: break;  // the plot style's placeholder (390), transparency (440): this kit's layers keep neither
  }
}

// Changes a property when the mask asks for it, the state held it and the value is usable;
// otherwise the layer keeps what it has. A layer erased since the save is passed over.
void apply(OdDbDatabase* database, const Entry& entry, int mask, const OdDbObjectId& current) {
  OdDbLayerTableRecordPtr layer = openLive<OdDbLayerTableRecord>(database, entry.layer, OdDb::kForWrite);
  if (layer.isNull()) return;
  if (entry.hasFlags) {
    if (mask & OdDbLayerState::kOn) layer->setIsOff((entry.flags & kOff) != 0);
    // The current layer is never frozen.
    if ((mask & OdDbLayerState::kFrozen) && !((entry.flags & kFrozenBit) && entry.layer == current))
      layer->setIsFrozen((entry.flags & kFrozenBit) != 0);
    if (mask & OdDbLayerState::kLocked) layer->setIsLocked((entry.flags & kLockedBit) != 0);
    if (mask & OdDbLayerState::kPlot) layer->setIsPlottable((entry.flags & kPlottable) != 0);
    if (mask & OdDbLayerState::kNewViewport) layer->setVPDFLT((entry.flags & kNewVpFrozen) != 0);
  }
  // Indexes 0 and 256 mean ByBlock and ByLayer, which make no sense on a layer itself, so the
  // range stops at 1 to 255.
  if ((mask & OdDbLayerState::kColor) && entry.hasColor && entry.color >= 1 && entry.color <= 255)
    layer->setColorIndex(entry.color);
  // The linetype may have been erased since the save, so it is opened first as proof that it still
  // exists.
  if ((mask & OdDbLayerState::kLineType) && entry.hasLinetype &&
      !openLive<OdDbLinetypeTableRecord>(database, entry.linetype, OdDb::kForRead).isNull())
    layer->setLinetypeObjectId(entry.linetype);
  if ((mask & OdDbLayerState::kLineWeight) && entry.hasWeight && isLineWeight(entry.weight))
    layer->setLineWeight(OdDb::LineWeight(entry.weight));
  if ((mask & OdDbLayerState::kPlotStyle) && entry.hasStyle && !entry.style.isEmpty())
    layer->setPlotStyleName(entry.style);
}

// Moves the caller's tail on to the new item, while head in save stays at the start. The item is
// returned so that a value can be set after linking.
OdResBufPtr append(OdResBufPtr& tail, OdResBufPtr item) {
  tail->setNext(item);
  tail = item;
  return item;
}

}  // namespace

// Without createIfNotFound nothing is written and a missing level gives a null id. With it, the
// extension dictionary and then the states dictionary are made as needed, each parent being
// upgraded to write just before its change.
OdDbObjectId OdDbLayerState::dictionaryId(OdDbDatabase* database, bool createIfNotFound) {
  if (!database) return OdDbObjectId();
  OdDbLayerTablePtr table = database->getLayerTableId().safeOpenObject();
  OdDbObjectId extension = table->extensionDictionary();
  if (extension.isNull()) {
    if (!createIfNotFound) return OdDbObjectId();
    table->upgradeOpen();
    table->createExtensionDictionary();
    extension = table->extensionDictionary();
  }
  OdDbDictionaryPtr dictionary = openLive<OdDbDictionary>(database, extension, OdDb::kForRead);
  if (dictionary.isNull()) return OdDbObjectId();
  OdDbObjectId states = dictionary->getAt(kStates);
  if (states.isNull() && createIfNotFound) {
    dictionary->upgradeOpen();
    states = dictionary->setAt(kStates, OdDbDictionary::createObject());
  }
  return states;
}

bool OdDbLayerState::has(OdDbDatabase* database, const OdString& name) {
  return !stateRecord(database, name, OdDb::kForRead).isNull();
}

// Saving under an existing name reuses its record but replaces the whole chain, so an earlier
// description gives way to the empty one written here.
void OdDbLayerState::save(OdDbDatabase* database, const OdString& name, int mask, const OdDbObjectId& viewportId) {
  if (!database) throw OdError(eInvalidInput);
  if (name.isEmpty()) throw OdError(eInvalidInput);
  OdDbLayerTablePtr table = database->getLayerTableId().safeOpenObject();
  OdString currentName;
  if (OdDbLayerTableRecordPtr current = openLive<OdDbLayerTableRecord>(database, database->getCLAYER(), OdDb::kForRead);
      !current.isNull())
    currentName = current->getName();

  // The order matters: the header items 91, 301, 290 and 302 come before the first 330, because
  // restore takes whatever follows a 330 as belonging to that layer.
  OdResBufPtr head = OdResBuf::newRb(91, OdInt32(mask & kAll)), tail = head;
  append(tail, OdResBuf::newRb(301, OdString()));
  OdResBufPtr layout = append(tail, OdResBuf::newRb(290));
  layout->setBool(!database->getTILEMODE());
  append(tail, OdResBuf::newRb(302, currentName));
  // With a viewport of this drawing the layers are kept as it shows them: its freezes and overrides.
  OdDbViewportPtr viewport = openLive<OdDbViewport>(database, viewportId, OdDb::kForRead);
  // A viewport id that is null, erased, from another drawing or of another class becomes null
  // here, and the layers' own values are saved instead.
  const OdDbObjectId seenIn = viewport.isNull() ? OdDbObjectId() : viewportId;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecord());
    if (layer.isNull()) continue;
    // A layer that is off, locked and plottable gives 0x1 | 0x4 | 0x8 = 13.
    OdInt32 flags = (layer->isOff() ? kOff : 0) | (layer->isFrozen() ? kFrozenBit : 0) |
                    (layer->isLocked() ? kLockedBit : 0) | (layer->isPlottable() ? kPlottable : 0) |
                    (layer->VPDFLT() ? kNewVpFrozen : 0) |
                    (!viewport.isNull() && viewport->isLayerFrozenInViewport(layer->objectId()) ? kVpFrozen : 0);
    append(tail, OdResBuf::newRb(330, layer->objectId()));
    append(tail, OdResBuf::newRb(90, flags));
    OdResBufPtr color = append(tail, OdResBuf::newRb(62));
    color->setInt16(layer->color(seenIn).colorIndex());
    OdResBufPtr weight = append(tail, OdResBuf::newRb(370));
    weight->setInt16(OdInt16(layer->lineWeight(seenIn)));
    append(tail, OdResBuf::newRb(331, layer->linetypeObjectId(seenIn)));
    append(tail, OdResBuf::newRb(1, layer->plotStyleName(seenIn)));
    const OdUInt32 alpha = seenIn.isNull() ? oddbLayerTransparencyValue(*layer)
                                           : oddbTransparencyValue(layer->transparency(seenIn));
    append(tail, OdResBuf::newRb(440, OdInt32(alpha)));
  }
  // Let go before dictionaryId opens the same table, which it may have to upgrade to write.
  table.release();

  OdDbDictionaryPtr states = dictionaryId(database, true).safeOpenObject(OdDb::kForWrite);
  OdDbXrecordPtr record = openLive<OdDbXrecord>(database, states->getAt(name), OdDb::kForWrite);
  if (record.isNull()) {
    record = OdDbXrecord::createObject();
    states->setAt(name, record);
  }
  record->adoptRbChain(head);
}

// The caller's mask decides what is applied; the one stored in item 91 is not consulted. A null
// database or unknown name returns eKeyNotFound before any layer is touched.
OdResult OdDbLayerState::restore(OdDbDatabase* database, const OdString& name, int flags, int mask,
                                 const OdDbObjectId&) {
  OdDbXrecordPtr record = stateRecord(database, name, OdDb::kForRead);
  if (record.isNull()) return eKeyNotFound;
  const OdResBufPtr chain = record->rbChain(database);
  record.release();

  // The state's current layer first: the layer that is current is the one never frozen.
  OdDbObjectId current = database->getCLAYER();
  // Done before any layer is applied, so that the layer that was current until now can be frozen
  // if the state says so. If the named layer is gone, the drawing's present current layer stays
  // and is the one protected from freezing.
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
    if (item->restype() != 302) continue;
    OdDbLayerTablePtr table = database->getLayerTableId().safeOpenObject();
    const OdDbObjectId named = table->getAt(item->getString());
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(named.openObject());
    if (!layer.isNull() && !layer->isDependent()) {  // a reference's layer is never current
      database->setCLAYER(named);
      current = named;
    }
    break;
  }

  // Handles of the layers the state mentions, including those that could not be opened, so the
  // last step can tell which layers it does not know.
  std::unordered_set<OdUInt64> listed;
  Entry entry;
  bool pending = false;
  // A 330 closes the previous layer's run and starts the next. Items met before the first 330 are
  // header and are ignored.
  for (OdResBufPtr item = chain; !item.isNull(); item = item->next()) {
    if (item->restype() == 330) {
      if (pending) apply(database, entry, mask, current);
      // A fresh entry keeps values of the previous layer from leaking into one that lacks them.
      entry = Entry();
      entry.layer = item->getObjectId(database);
      listed.insert(OdUInt64(entry.layer.getHandle()));
      pending = true;
    } else if (pending) {
      read(item, database, entry);
    }
  }
  // No further 330 follows the last layer, so its entry is applied here.
  if (pending) apply(database, entry, mask, current);

  // Deals with layers the state does not list, such as those added after it was saved. The current
  // layer may be turned off but is not frozen.
  if (flags & (kUndefTurnOff | kUndefFreeze)) {
    OdDbLayerTablePtr table = database->getLayerTableId().safeOpenObject();
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
      if (listed.count(OdUInt64(it->getRecordId().getHandle()))) continue;
      OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecord(OdDb::kForWrite));
      if (layer.isNull()) continue;
      if (flags & kUndefTurnOff) layer->setIsOff(true);
      if ((flags & kUndefFreeze) && layer->objectId() != current) layer->setIsFrozen(true);
    }
  }
  return eOk;
}

OdResult OdDbLayerState::remove(OdDbDatabase* database, const OdString& name) {
  OdDbDictionaryPtr states = openLive<OdDbDictionary>(database, dictionaryId(database), OdDb::kForWrite);
  if (states.isNull() || !states->has(name)) return eKeyNotFound;
  OdDbObjectId removed;
  // The entry goes first and hands back the id, then the record itself is erased so that it does
  // not stay behind without an owner entry.
  const OdResult rc = states->remove(name, removed);
  if (rc != eOk) return rc;
  if (OdDbObjectPtr record = openLive<OdDbObject>(database, removed, OdDb::kForWrite); !record.isNull()) record->erase();
  return eOk;
}

OdResult OdDbLayerState::rename(OdDbDatabase* database, const OdString& oldName, const OdString& newName) {
  OdDbDictionaryPtr states = openLive<OdDbDictionary>(database, dictionaryId(database), OdDb::kForWrite);
  if (states.isNull() || !states->has(oldName)) return eKeyNotFound;
  if (newName.isEmpty()) return eInvalidInput;
  // A new name that leads to the same record is no clash, so renaming a state to its own name
  // passes this test.
  if (states->has(newName) && states->getAt(newName) != states->getAt(oldName)) return eDuplicateKey;
  return states->setName(oldName, newName) ? eOk : eInvalidInput;
}

// An unknown state throws, while a state without a 301 item yields an empty string.
OdString OdDbLayerState::description(OdDbDatabase* database, const OdString& name) {
  OdDbXrecordPtr record = stateRecord(database, name, OdDb::kForRead);
  if (record.isNull()) throw OdError(eKeyNotFound);
  for (OdResBufPtr item = record->rbChain(database); !item.isNull(); item = item->next())
    if (item->restype() == 301) return item->getString();
  return OdString();
}

void OdDbLayerState::setDescription(OdDbDatabase* database, const OdString& name, const OdString& description) {
  OdDbXrecordPtr record = stateRecord(database, name, OdDb::kForWrite);
  if (record.isNull()) throw OdError(eKeyNotFound);
  OdResBufPtr head = record->rbChain(database);
  OdResBufPtr item = head;
  while (!item.isNull() && item->restype() != 301) item = item->next();
  // An existing 301 is changed in place. Otherwise the new item goes in behind a leading 91, or to
  // the front when the chain is empty or starts with something else. The chain is then written
  // back to the record.
  if (!item.isNull()) {
    item->setString(description);
  } else if (!head.isNull() && head->restype() == 91) {
    head->insert(OdResBuf::newRb(301, description));
  } else {
    OdResBufPtr first = OdResBuf::newRb(301, description);
    first->setNext(head);
    head = first;
  }
  record->setFromRbChain(head, database);
}

// A null view, a missing dictionary or record and a record without item 1 all read as an empty
// string, meaning no state is attached.
OdString oddbViewLayerState(const OdDbViewTableRecord* view) {
  if (!view) return OdString();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(view->extensionDictionary().openObject());
  if (dictionary.isNull()) return OdString();
  OdDbXrecordPtr record = OdDbXrecord::cast(dictionary->getAt(kViewState, OdDb::kForRead));
  if (record.isNull()) return OdString();
  for (OdResBufPtr item = record->rbChain(); !item.isNull(); item = item->next())
    if (item->restype() == 1) return item->getString();
  return OdString();
}

// An empty name detaches the state: the entry is removed and its record erased.
void oddbSetViewLayerState(OdDbViewTableRecord* view, const OdString& name) {
  if (!view) return;
  // Clearing a view that has no extension dictionary leaves it untouched rather than creating one
  // for nothing.
  if (view->extensionDictionary().isNull()) {
    if (name.isEmpty()) return;
    view->createExtensionDictionary();
  }
  OdDbDictionaryPtr dictionary = view->extensionDictionary().safeOpenObject(OdDb::kForWrite);
  OdDbXrecordPtr record = OdDbXrecord::cast(dictionary->getAt(kViewState, OdDb::kForWrite));
  if (name.isEmpty()) {
    if (!record.isNull()) {
      dictionary->remove(kViewState);
      record->erase();
    }
    return;
  }
  if (record.isNull()) {
    record = OdDbXrecord::createObject();
    dictionary->setAt(kViewState, record);
  }
  // The chain is a single item 1, the type oddbViewLayerState looks for, and it replaces any
  // earlier name.
  record->setFromRbChain(OdResBuf::newRb(1, name));
}
