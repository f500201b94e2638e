/*
 * Presents the block table as a filtered set of records in which a dynamic block goes by the true
 * name kept in its extended data. IsListableBlock is the one filter behind listing, counting and
 * lookup, so these agree on what exists. Renaming and purging treat dynamic blocks separately,
 * because their own names are not the ones shown and their anonymous variants refer to them. The
 * last function is independent of the storage and renders a block into a new bitmap for the
 * caller.
 */
#include "BlockTableStorage.h"

#include "AutoEntities.h"
#include "CompareStringsNoCase.h"
#include "DbDynBlockReference.h"
#include "DbResBuf.h"
#include "RenameBlockRecord.h"
#include "ui/gdi.h"
#include "ui/mapping.h"

namespace {

// readTrueName tries this application first and the next one when the record has no data for it.
const OdString kTrueNameApp(u"AcDbDynamicBlockTrueName");
const OdString kTrueNameApp2(u"AcDbDynamicBlockTrueName2");

// The string after the application-name item of the first of the two true-name applications present.
bool readTrueName(const OdDbObject* record, OdString& name) {
  OdResBufPtr data = record->xData(kTrueNameApp);
  if (data.isNull()) data = record->xData(kTrueNameApp2);
  // On false the name is left untouched, so callers must test the result before using it.
  if (data.isNull() || data->next().isNull()) return false;
  name = data->next()->getString();
  return true;
}

}  // namespace

bool IsListableBlock(const OdDbBlockTableRecord* record) {
  if (record->xrefStatus() != OdDb::kXrfNotAnXref) return false;
  if (record->isLayout()) return false;
  // An ordinary anonymous block is dropped here, while an anonymous block that is dynamic stays
  // in.
  return !record->isAnonymous() || OdDbDynBlockReference::isDynamicBlock(record->objectId());
}

void CollectDynamicBlocks(const OdDbObjectIdArray& ids, OdDbObjectIdArray& dynamicIds) {
  dynamicIds.clear();
  for (const OdDbObjectId& id : ids)
    if (OdDbDynBlockReference::isDynamicBlock(id)) dynamicIds.append(id);
}

void DropReferencedDynamicBlocks(OdDbObjectIdArray& ids) {
  // The index moves on when an id is kept. After a removal the next id has moved into the same
  // place.
  for (unsigned i = 0; i < ids.size();) {
    const OdDbObjectId id = ids[i];
    // Null and erased ids cannot be opened and are kept in the array.
    if (!id.isNull() && !id.isErased()) {
      OdDbBlockTableRecordPtr record = id.safeOpenObject();
      OdDbObjectIdArray references;
      record->getBlockReferenceIds(references);
      if (!references.isEmpty()) {
        // The one moving into this place is examined next.
        ids.removeAt(i);
        continue;
      }
    }
    ++i;
  }
}

OdDbObjectId FindOtherBlockNamed(OdDbSymbolTable* blocks, const OdString& name, const OdDbObjectId& except) {
  if (!blocks) return OdDbObjectId();
  const OdDbObjectId own = blocks->getAt(name);
  // Finding `except` itself does not end the search: a dynamic block may still have the same text
  // as its true name.
  if (!own.isNull() && own != except) return own;
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true); !it->done(); it->step()) {
    const OdDbObjectId other = it->getRecordId();
    // Both tests need just the id, so the record is opened for dynamic blocks alone.
    if (other == except || !OdDbDynBlockReference::isDynamicBlock(other)) continue;
    OdString trueName;
    if (readTrueName(OdDbObjectPtr(other.safeOpenObject()).get(), trueName) && trueName.iCompare(name.c_str()) == 0)
      return other;
  }
  return OdDbObjectId();
}

OvString GetBlockDisplayName(const OdDbObjectId& blockId) {
  // Tested first because safeOpenObject throws for such ids.
  if (blockId.isNull() || blockId.isErased()) return OvString();
  OdDbBlockTableRecordPtr record = blockId.safeOpenObject();
  OdString name;
  // A dynamic block without true-name data shows under its own name.
  if (OdDbDynBlockReference::isDynamicBlock(blockId) && readTrueName(record.get(), name)) return name;
  return record->getName();
}

BlockTableStorage::BlockTableStorage(OdDbDatabasePtr database, int categoryIndex, const OdDbObjectId& blockTableId)
    : SymbolTableStorage(std::move(database), categoryIndex, blockTableId) {}

OdDbObjectId BlockTableStorage::getRecordId(const OdString& name) {
  // The held table answers a record's own name; only a dynamic block's true name needs the search.
  OdDbObjectId id = table->getAt(name);
  if (id.isNull()) id = FindDynamicBlockByTrueName(tableId, name);
  if (id.isNull()) return id;
  OdDbBlockTableRecordPtr record = id.safeOpenObject();
  // A name that belongs to a layout or an external reference gives a null id, as if there were no
  // such block.
  return IsListableBlock(record.get()) ? id : OdDbObjectId();
}

OdString BlockTableStorage::getRecordName(OdDbObjectPtr record) {
  if (record.isNull()) return OdString();
  const OdDbObjectId id = record->objectId();
  // The id is read first, then this reference is dropped, because GetBlockDisplayName opens the
  // same record again.
  record.release();
  return GetBlockDisplayName(id);
}

int BlockTableStorage::getRecordIds(OdDbObjectIdArray& ids) {
  ids.clear();
  int appended = 0;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(true, true); !it->done(); it->step()) {
    const OdDbObjectId id = it->getRecordId();
    if (id.isNull() || id.isErased()) continue;
    OdDbBlockTableRecordPtr record = id.safeOpenObject();
    if (!IsListableBlock(record.get())) continue;
    ids.append(id);
    ++appended;
  }
  return appended;
}

int BlockTableStorage::getRecordCount() {
  // Counts by collecting, so the number matches getRecordIds, at the cost of opening the records
  // each time.
  OdDbObjectIdArray ids;
  return getRecordIds(ids);
}

bool BlockTableStorage::hasRecordName(const OdString& name) { return !getRecordId(name).isNull(); }

bool BlockTableStorage::hasRecord(const OdDbObjectId& id) {
  if (id.isNull() || id.isErased()) return false;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.safeOpenObject());
  return !record.isNull() && IsListableBlock(record.get());
}

void BlockTableStorage::renameRecord(const OdDbObjectId& id, const OdString& name) {
  // A null id is ignored without an error.
  if (id.isNull()) return;
  // The table refuses its own names only: a dynamic block's true name is the explorer's to guard.
  if (!FindOtherBlockNamed(table.get(), name, id).isNull()) throw OdError(eDuplicateKey, name);
  OdDbSymbolTableRecordPtr record = id.safeOpenObject(OdDb::kForWrite);
  if (!OdDbDynBlockReference::isDynamicBlock(id)) {
    if (OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(record).get()) RenameBlockRecord(block, name);
    else record->setName(name);
    return;
  }
  // A dynamic block keeps its own (anonymous) name; its true name is what the user sees and changes.
  OdResBufPtr data = record->xData();
  // Edits the fetched list in place: the string after the application's name item is the true
  // name, the same layout readTrueName relies on. The record does not change until setXData below.
  for (OdResBufPtr item = data; !item.isNull(); item = item->next()) {
    if (item->restype() != 1001 || item->next().isNull()) continue;
    if (CompareStringsNoCase(item->getString(), u"ACDBDYNAMICBLOCKTRUENAME") != 0) continue;
    item->next()->setString(name);
    break;
  }
  if (!data.isNull()) record->setXData(data.get());
}

void BlockTableStorage::purgeRecords() {
  OdDbObjectIdArray listed;
  getRecordIds(listed);
  OdDbObjectIdArray dynamic;
  // Must come before the purge, which takes ids still in use out of `listed` and would take
  // dynamic blocks with them.
  CollectDynamicBlocks(listed, dynamic);
  database->purge(listed);
  // A dynamic block is referenced by its anonymous variants; only inserts of its own keep it.
  DropReferencedDynamicBlocks(dynamic);
  // A dynamic block that passed both tests is now in the array twice.
  listed.append(dynamic);
  for (const OdDbObjectId& id : listed) {
    OdDbObjectPtr object;
    // The second occurrence of an id fails to open because the record is already erased, so it is
    // skipped, as is any record that cannot be opened for write.
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    object->erase(true);
  }
}

CBitmap* RenderBlockPreviewBitmap(CDC* dc, OdDbBlockTableRecordPtr record, int width, int height,
                                  BlockPreviewRenderer* renderer) {
  if (!renderer || !dc || !dc->GetSafeHdc()) return nullptr;
  // Compatible with the screen; released by its owner at the end, bitmap or not.
  struct ScreenContext : CDC {
    ScreenContext() { Attach(::CreateCompatibleDC(nullptr)); }
    // Detached before deletion, so the base class destructor finds no handle to delete again.
    ~ScreenContext() override { ::DeleteDC(Detach()); }
  } memory;
  if (!memory.m_hDC) return nullptr;
  // Made from the caller's context: a new memory context holds a monochrome bitmap, and one
  // compatible with it would have no colours.
  HBITMAP handle = CreateCompatibleBitmap(dc->GetSafeHdc(), width, height);
  if (!handle) return nullptr;
  auto* bitmap = new CBitmap;
  bitmap->Attach(handle);
  HGDIOBJ previous = ::SelectObject(memory.m_hDC, handle);
  // A new bitmap's pixels are undefined, so the background must be painted before drawing.
  memory.FillSolidRect(0, 0, width, height, RGB(0, 0, 0));

  // Window extents can be set in this mode; in the default mode the calls below would be ignored.
  const int mode = SetMapMode(memory.m_hDC, MM_ANISOTROPIC);
  POINT origin{};
  SIZE extent{};
  GetWindowOrgEx(memory.m_hDC, &origin);
  GetWindowExtEx(memory.m_hDC, &extent);
  // Moving the origin to the bottom and negating the vertical extent turns y upward: with a height
  // of 100, y = 0 falls on pixel row 100 and y = 100 on row 0.
  SetWindowOrgEx(memory.m_hDC, 0, height, nullptr);
  SetWindowExtEx(memory.m_hDC, extent.cx, -extent.cy, nullptr);
  renderer->draw(memory.m_hDC, OdGePoint2d(0, 0), OdGePoint2d(width, height), record.get(), 0);
  // The extents go back before the mode does, since the default mode would ignore them.
  SetWindowExtEx(memory.m_hDC, extent.cx, extent.cy, nullptr);
  SetWindowOrgEx(memory.m_hDC, origin.x, origin.y, nullptr);
  SetMapMode(memory.m_hDC, mode);
  ::SelectObject(memory.m_hDC, previous);
  // The bitmap has been selected out by now, which it must be before the caller can select it into
  // another context. The caller has to delete it.
  return bitmap;
}
