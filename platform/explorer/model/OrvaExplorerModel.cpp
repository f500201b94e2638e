/*
 * Keeps what the explorer's views share: the current drawing and category, the display settings,
 * the idle state and one drawing's set of record storages. A setter that finds a real change
 * stores it and then tells the registered reactors, which read the new state back from the model.
 * Storages are built when first asked for and thrown away when another drawing is asked for. The
 * free functions at the end map category numbers to storages, containers, record classes and
 * system variables, and objects back to categories.
 */
#include "OrvaExplorerModel.h"

#include "BlockTableStorage.h"
#include "DbLayout.h"
#include "DbHostAppServices.h"
#include "DbRasterImageDef.h"
#include "DbUnderlayDefinition.h"
#include "ExplorerCategoryTable.h"
#include "LayoutDictionaryStorage.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvHostInterfaces.h"
#include "XRefRecordsStorage.h"
#include "sds.h"
#include "ui/afx.h"

namespace {

const char16_t* const kExpBlocksImageSize = u"EXPBLOCKSIMAGESIZE";
const char16_t* const kExpXrefsImageSize = u"EXPXREFSIMAGESIZE";

// Guards each index into the category table. The -1 that stands for no category fails here, so the
// accessors answer it with an empty or error value.
bool inRange(int category) { return category >= 0 && category < kExplorerCategoryCount; }

void writeShort(IOrvaSysvarManager* settings, const char16_t* name, int value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  // The value is narrowed to 16 bits to fit the RTSHORT buffer.
  rb.resval.rint = int16_t(value);
  settings->setVar(name, &rb);
}

}  // namespace

COrvaExplorerModel::COrvaExplorerModel(HINSTANCE resources, IOrvaSysvarManager* settings, OdEdCommandContext* context)
    : resources(resources), settings(settings), commandContext(context) {
  // Without a settings manager both sizes stay 0. A stored value counts only when it was read
  // normally and lies in 0 to 3, so a bad setting cannot reach thumbnailPixels.
  if (!settings) return;
  int32_t value = 0;
  if (settings->getInt(kExpBlocksImageSize, value) == RTNORM && value >= 0 && value <= 3) blocksSize = value;
  // Cleared so that the blocks' size cannot be carried over into the references' size.
  value = 0;
  if (settings->getInt(kExpXrefsImageSize, value) == RTNORM && value >= 0 && value <= 3) referencesSize = value;
}

COrvaExplorerModel::~COrvaExplorerModel() {
  // The sizes are saved only here, not at each change, so the settings manager must outlive the
  // model.
  if (settings) {
    writeShort(settings, kExpBlocksImageSize, blocksSize);
    writeShort(settings, kExpXrefsImageSize, referencesSize);
  }
  dropStorages();
}

// The model owns these raw pointers. After this call each pointer that getStorage handed out is
// dangling.
void COrvaExplorerModel::dropStorages() {
  for (OrvaRecordsStorage* storage : storages) delete storage;
  storages.clear();
}

// Sizes 0 to 3 give 36, 72, 108 and 144 pixels.
int COrvaExplorerModel::thumbnailPixels(int sizeIndex) { return 36 * (sizeIndex + 1); }

OvString COrvaExplorerModel::getCategoryName(int category) const {
  return inRange(category) ? ExplorerText(ExplorerCategoryTable[category].nameStringId) : OvString();
}
int COrvaExplorerModel::getCategoryImageId(int category) const {
  return inRange(category) ? ExplorerCategoryTable[category].treeBitmapId : kStorageError;
}
int COrvaExplorerModel::getCategoryAltImageId(int category) const {
  return inRange(category) ? ExplorerCategoryTable[category].treeSelectedBitmapId : kStorageError;
}
void* COrvaExplorerModel::getTreeImageSlot(int category) const {
  return inRange(category) ? ExplorerCategoryTable[category].treeImages : nullptr;
}
void COrvaExplorerModel::setTreeImageSlot(int category, void* slot) {
  // The slot lives in the global category table, not in the model, so a second model would see the
  // same value.
  if (inRange(category)) ExplorerCategoryTable[category].treeImages = slot;
}
void* COrvaExplorerModel::getListImageSlot(int category) const {
  return inRange(category) ? ExplorerCategoryTable[category].itemViewImage : nullptr;
}
void COrvaExplorerModel::setListImageSlot(int category, void* slot) {
  if (inRange(category)) ExplorerCategoryTable[category].itemViewImage = slot;
}

OdDbDatabasePtr COrvaExplorerModel::getDatabase() const { return currentDatabase; }

void COrvaExplorerModel::setCategoryAndDatabase(int category, OdDbDatabase* database) {
  // Nothing changed means no notice, which also stops a reactor that sets the same values again
  // from starting an endless round.
  if (category == currentCategory && database == currentDatabase.get()) return;
  currentCategory = category;
  // Both fields are set before the one notice goes out, so no reactor sees the new category with
  // the old drawing. The storages are left alone here; getStorage replaces them when it is next
  // asked.
  if (database != currentDatabase.get()) currentDatabase = database;
  tell([](IOrvaExplorerModelReactor* r) { r->currentChanged(false); });
}

void COrvaExplorerModel::setCategory(int category) {
  if (category == currentCategory) return;
  currentCategory = category;
  tell([](IOrvaExplorerModelReactor* r) { r->currentChanged(false); });
}

// Reactors are not owned and must be removed before they are destroyed. One added twice is told
// twice, while a single removal takes out both entries.
void COrvaExplorerModel::addReactor(IOrvaExplorerModelReactor* reactor) { reactors.push_back(reactor); }
void COrvaExplorerModel::removeReactor(IOrvaExplorerModelReactor* reactor) { reactors.remove(reactor); }

void COrvaExplorerModel::beginHostCommand() {
  // The state is a flag, not a counter: a second begin does nothing, and the first end makes the
  // model idle even if begin was called twice.
  if (!idle) return;
  idle = false;
  tell([](IOrvaExplorerModelReactor* r) { r->idleChanged(0); });
}

void COrvaExplorerModel::endHostCommand() {
  if (idle) return;
  idle = true;
  tell([](IOrvaExplorerModelReactor* r) { r->idleChanged(0); });
}

void COrvaExplorerModel::setBlocksDisplay(int mode, int sizeIndex) {
  if (mode == blocksMode && sizeIndex == blocksSize) return;
  // Worked out before the fields are overwritten, so that reactors can tell a new thumbnail size
  // from a mere change of mode.
  const bool sizeChanged = sizeIndex != blocksSize;
  blocksMode = mode;
  blocksSize = sizeIndex;
  tell([&](IOrvaExplorerModelReactor* r) { r->blocksDisplayChanged(sizeChanged); });
}

void COrvaExplorerModel::setReferencesDisplay(int mode, int sizeIndex) {
  if (mode == referencesMode && sizeIndex == referencesSize) return;
  const bool sizeChanged = sizeIndex != referencesSize;
  referencesMode = mode;
  referencesSize = sizeIndex;
  tell([&](IOrvaExplorerModelReactor* r) { r->referencesDisplayChanged(sizeChanged); });
}

void COrvaExplorerModel::notifyRecordsChanged() {
  tell([](IOrvaExplorerModelReactor* r) { r->recordsChanged(); });
}

void COrvaExplorerModel::notifyUcsReactors() {
  // Category 3 holds the coordinate systems; with another category shown the list has nothing to
  // refresh.
  if (currentCategory == 3) notifyRecordsChanged();
}

OrvaRecordsStorage* COrvaExplorerModel::getStorage(OdDbDatabase* database, int category) {
  if (!database) database = currentDatabase.get();
  if (category == -1) category = currentCategory;
  if (category < 0) return nullptr;
  // The cache serves one drawing at a time, and its first storage tells which. Asking for another
  // drawing deletes all the storages, so callers must not keep a pointer across such a call.
  if (storages.empty() || storages.front()->getDatabase().get() != database) {
    dropStorages();
    if (!database) return nullptr;
    // All categories are built at once and in order, which is what lets the category serve as the
    // index below. release() passes the ownership to the model, and dropStorages ends it.
    for (int c = 0; c < kExplorerCategoryCount; ++c) storages.push_back(MakeCategoryStorage(database, c).release());
  }
  return category < int(storages.size()) ? storages[size_t(category)] : nullptr;
}

int COrvaExplorerModel::getRegenMode() const {
  int32_t value = 0;
  // The current drawing is passed along with the name; without a settings manager the mode is 0.
  if (settings) settings->getInt(u"REGENMODE", value, currentDatabase.get());
  return value;
}

bool COrvaExplorerModel::checkDimDialogDisplay(bool showMessage) const {
  int32_t value = 0;
  // Only a value read normally and equal to 1 counts as set; a missing manager or a failed read
  // answers false without a message.
  if (!settings || settings->getInt(u"DIMDIALOGDISPLAY", value, currentDatabase.get()) != RTNORM || value != 1)
    return false;
  if (showMessage) AfxMessageBox(ExplorerText(10188).c_str(), MB_OK);
  return true;
}

OvString COrvaExplorerModel::getColumnHeader(int category, int column) const {
  if (!inRange(category) || column < 0 || column >= ExplorerCategoryTable[category].columnCount) return OvString();
  return ExplorerText(ExplorerCategoryTable[category].columns[column].titleStringId);
}

OvString COrvaExplorerModel::getNewRecordBaseName(int category) const {
  return inRange(category) ? ExplorerText(ExplorerCategoryTable[category].newNameStringId) : OvString();
}

std::unique_ptr<OrvaRecordsStorage> MakeCategoryStorage(OdDbDatabase* database, int category) {
  OdDbDatabasePtr owner(database);
  // Layouts, blocks and references have storages of their own; the other categories share the
  // symbol table storage and differ only in the container it is given.
  if (category == 5) return std::make_unique<LayoutDictionaryStorage>(owner, category);
  if (category == 6)
    return std::make_unique<BlockTableStorage>(owner, category, GetCategoryContainerId(category, database));
  if (category == 8) return std::make_unique<XRefRecordsStorage>(owner, category);
  return std::make_unique<SymbolTableStorage>(owner, category, GetCategoryContainerId(category, database));
}

int GetCategoryColumnId(int category, int column) {
  if (!inRange(category) || column < 0 || column >= ExplorerCategoryTable[category].columnCount) return kStorageError;
  return ExplorerCategoryTable[category].columns[column].columnId;
}

int CategoryOfObject(const OdDbObject* object) {
  if (!object) return -1;
  // Images and underlays share category 8 with drawing references, which are block records: a
  // plain block gives 6, a referenced one 8. Layouts are not recognised and give -1, and a layer
  // gives 0, never 9.
  if (OdDbRasterImageDef::cast(object).get() || OdDbUnderlayDefinition::cast(object).get()) return 8;
  if (OdDbDimStyleTableRecord::cast(object).get()) return 7;
  if (const OdDbBlockTableRecord* block = OdDbBlockTableRecord::cast(object).get())
    return block->xrefStatus() == OdDb::kXrfNotAnXref ? 6 : 8;
  if (OdDbLayerTableRecord::cast(object).get()) return 0;
  if (OdDbLinetypeTableRecord::cast(object).get()) return 1;
  if (OdDbTextStyleTableRecord::cast(object).get()) return 2;
  if (OdDbViewTableRecord::cast(object).get()) return 4;
  if (OdDbUCSTableRecord::cast(object).get()) return 3;
  return -1;
}

int CategoryOfObjectId(const OdDbObjectId& id) {
  if (id.isErased()) return -1;
  OdDbObjectPtr object = id.safeOpenObject();
  return CategoryOfObject(object.get());
}

OdDbObjectId GetCategoryContainerId(int category, OdDbDatabase* database) {
  if (!database || !inRange(category)) return OdDbObjectId();
  switch (category) {
    case 0:
    case 9: return database->getLayerTableId();
    case 1: return database->getLinetypeTableId();
    case 2: return database->getTextStyleTableId();
    case 3: return database->getUCSTableId();
    case 4: return database->getViewTableId();
    case 5: {
      // Made when missing, as the layouts' storage needs it.
      if (OdDbHostAppServices* services = database->appServices())
        if (OdDbLayoutManager* manager = services->layoutManager()) manager->ensureLayouts(database);
      return database->getLayoutDictionaryId();
    }
    case 6:
    case 8: return database->getBlockTableId();
    // Only category 7 gets here, as the range was checked above. A category added to the table
    // would silently get the dimension styles unless it has a case of its own.
    default: return database->getDimStyleTableId();
  }
}

OdDbSymbolTableRecordPtr CreateCategoryRecord(int category) {
  if (!inRange(category)) return OdDbSymbolTableRecordPtr();
  // The class comes from the category table, so the range check has to precede this lookup.
  OdRxObjectPtr made = ExplorerCategoryTable[category].recordClass()->create();
  return OdDbSymbolTableRecordPtr(made);
}

OvString CategorySystemVariable(int category) {
  switch (category) {
    case 0:
    case 9: return u"CLAYER";
    case 1: return u"CELTYPE";
    case 2: return u"TEXTSTYLE";
    case 3: return u"UCSNAME";
    case 5: return u"CTAB";
    case 7: return u"DIMSTYLE";
    // Views, blocks and references (4, 6 and 8) end here, as do numbers outside the table.
    default: return OvString();
  }
}
