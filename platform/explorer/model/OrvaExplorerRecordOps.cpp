// The model's operations on the named records of a drawing: new records under generated names, the
// selection made current, layer locking in bulk, and paste and drop between drawings.
#include "DbLayout.h"
#include "DbTextStyleTableRecord.h"
#include "DimStyleListContext.h"
#include "ExplorerCategoryTable.h"
#include "OrvaExplorerModel.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "sds.h"
#include "ui/afx.h"
#include "win/text.h"

namespace {

constexpr int kMaxLayouts = 255;
constexpr int kRecordsNotification = 4220;

void setCurrentUcs(const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis) {
  OdGeMatrix3d ucs;
  ucs.setCoordSystem(origin, xAxis, yAxis, xAxis.crossProduct(yAxis));
  ovedSetCurrentUCS(ucs);
}

OdGeVector3d vectorOf(const double v[3]) { return OdGeVector3d(v[0], v[1], v[2]); }

}  // namespace

OdDbObjectId COrvaExplorerModel::createRecord(int category, OdDbDatabase* database) {
  if (OvApDocManager* documents = ovDocManagerPtr()) {
    OvApDocument* owner = database ? documents->document(database) : nullptr;
    if (owner && owner != documents->curDocument()) documents->activateDocument(owner);
  }
  switch (category) {
    case 1: {
      OdDbObjectId id;
      if (recordEditor) recordEditor->loadLinetype(id);
      return id;
    }
    case 3: return OdDbObjectId();  // made by the host's UCS command, which this host does not run
    case 5: createLayout(); return OdDbObjectId();
    case 6:
    case 8: return OdDbObjectId();
    case 7:
      if (checkDimDialogDisplay(true)) return OdDbObjectId();
      return addRecordToTable(category);
    default: return addRecordToTable(category);
  }
}

OdDbObjectId COrvaExplorerModel::addRecordToTable(int category) {
  OdDbDatabase* database = currentDatabase.get();
  const OdDbObjectId containerId = GetCategoryContainerId(category, database);
  if (containerId.isNull()) return OdDbObjectId();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(containerId.safeOpenObject(OdDb::kForWrite));
  if (table.isNull()) return OdDbObjectId();
  OdDbSymbolTableRecordPtr record = CreateCategoryRecord(category);
  if (record.isNull()) return OdDbObjectId();
  const OvString name = makeUniqueRecordName(category, database);
  if (name.isEmpty()) return OdDbObjectId();
  record->setName(name);
  if (initializeNewRecord(record.get(), database) != kStorageNormal) return OdDbObjectId();
  const OdDbObjectId id = table->add(record);
  record.release();
  table.release();
  if (recordEditor && !id.isNull()) recordEditor->showNewRecord(id);
  return id;
}

OvString COrvaExplorerModel::makeUniqueRecordName(int category, OdDbDatabase* database) {
  const OdDbObjectId containerId = GetCategoryContainerId(category, database);
  if (containerId.isNull()) return OvString();
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(containerId.safeOpenObject());
  if (table.isNull()) return OvString();
  const OvString base = getNewRecordBaseName(category);
  // A table of n records leaves a free number among the first n + 1.
  for (int n = 1;; ++n) {
    const OvString candidate(OdString(win::format(u"%s%d", base.c_str(), n).c_str()));
    if (!table->has(candidate)) return candidate;
  }
}

int COrvaExplorerModel::initializeNewRecord(OdDbSymbolTableRecord* record, OdDbDatabase* database) {
  if (OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(record).get()) {
    style->setFileName(u"OV-txt.shx");
    style->setTextSize(0.0);
  } else if (OdDbUCSTableRecord* ucs = OdDbUCSTableRecord::cast(record).get()) {
    OdGeMatrix3d current;
    ovedGetCurrentUCS(current);
    ucs->setOrigin(OdGePoint3d::kOrigin + current.getCsOrigin().asVector());
    ucs->setXAxis(current.getCsXAxis().normal());
    ucs->setYAxis(current.getCsYAxis().normal());
  } else if (OdDbViewTableRecord* view = OdDbViewTableRecord::cast(record).get()) {
    return recordEditor ? defineViewByWindow(view, database) : kStorageError;
  } else if (OdDbDimStyleTableRecord* dimension = OdDbDimStyleTableRecord::cast(record).get()) {
    if (database) database->getDimstyleData(dimension);
  }
  return kStorageNormal;
}

void COrvaExplorerModel::createLayout() {
  OrvaRecordsStorage* layouts = getStorage(currentDatabase.get(), 5);
  if (!layouts) return;
  const int count = layouts->getRecordCount();
  if (count >= kMaxLayouts) {
    AfxMessageBox(ExplorerText(25138).c_str(), MB_OK);
    return;
  }
  const OvString format = ExplorerText(25129, u"Layout%d");
  OdString name;
  for (int n = count;; ++n) {
    name = OdString(win::format(format.c_str(), n).c_str());
    if (!layouts->hasRecordName(name)) break;
  }
  const OdDbObjectId id = layouts->createNamedRecord(name);
  if (!recordEditor || id.isNull()) return;
  if (IOrvaIOManager* io = getIOManagerInterface(commandContext)) io->executeHostCommand(kRecordsNotification, 0);
  setCategory(5);
  recordEditor->selectNone(currentCategory);
  recordEditor->showNewRecord(id);
}

void COrvaExplorerModel::setCurrent() {
  if (!recordEditor) return;
  const int category = currentCategory;
  OdDbObjectId selected;
  recordEditor->getSelectedId(selected, category);
  if (selected.isNull()) {
    // The coordinate-system list heads its records with the standard systems, without records.
    if (category != 3) return;
    const int row = recordEditor->getSelectedIndex(category);
    if (row < 0 || row >= kStandardUcsCount) return;
    const StandardUcsInfo& standard = StandardUcsTable[row];
    setCurrentUcs(OdGePoint3d(standard.origin[0], standard.origin[1], standard.origin[2]), vectorOf(standard.xAxis),
                  vectorOf(standard.yAxis));
    recordEditor->refreshCurrentMark();
    return;
  }
  const OvString variable = CategorySystemVariable(category);
  if (variable.isEmpty()) return;
  OdDbObjectPtr object = selected.safeOpenObject();
  OdDbDatabase* database = object->database();
  if (!database) return;
  if (category == 5) {
    // The kit keeps two spaces: the model layout and the paper layout that owns paper space.
    const OdDbLayoutPtr layout = OdDbLayout::cast(object);
    if (layout.isNull()) return;
    const OdDbObjectId block = layout->getBlockTableRecordId();
    if (block == database->getModelSpaceId()) database->setTILEMODE(true);
    else if (block == database->getPaperSpaceId()) database->setTILEMODE(false);
    return;
  }
  if (variable.iCompare(u"DIMSTYLE") == 0) {
    DimStyleListContext context;
    InitDimStyleListContext(context, OdDbDatabasePtr(database));
    if (checkDimDialogDisplay(true)) return;
    const OdDbSymbolTableRecordPtr style = OdDbSymbolTableRecord::cast(object);
    if (style.isNull() || IsDimStyleChildName(context, style->getName(), true)) return;
    database->setDIMSTYLE(selected);
    database->setDimstyleData(selected);
  } else if (variable.iCompare(u"UCSNAME") == 0) {
    const OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object);
    if (ucs.isNull()) return;
    setCurrentUcs(ucs->origin(), ucs->xAxis(), ucs->yAxis());
    recordEditor->refreshCurrentMark();
  } else if (variable.iCompare(u"CLAYER") == 0) {
    database->setCLAYER(selected);
  } else if (variable.iCompare(u"CELTYPE") == 0) {
    database->setCELTYPE(selected);
  } else if (variable.iCompare(u"TEXTSTYLE") == 0) {
    database->setTEXTSTYLE(selected);
  }
}

void COrvaExplorerModel::lockAllButSelectedLayers() {
  if (!recordEditor || currentDatabase.isNull()) return;
  OdDbObjectIdArray selected;
  recordEditor->getSelectedIds(currentCategory, selected);
  OdDbSymbolTablePtr layers = currentDatabase->getLayerTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = layers->newIterator(); !it->done(); it->step()) {
    OdDbLayerTableRecordPtr layer = it->getRecordId().safeOpenObject(OdDb::kForWrite);
    layer->setIsLocked(!selected.contains(it->getRecordId()));
  }
}

bool COrvaExplorerModel::transferRecords(ExplorerTransferBuffer& buffer, OdDbDatabase* target) {
  OrvaRecordsStorage* storage = getStorage(target, buffer.category);
  if (!storage) return false;
  if (storage->copyRecords(buffer.ids) != kStorageNormal) return true;
  OdDbDatabase* source = buffer.database.get();
  if (buffer.mode != 1 || !source || source == target) return true;
  OdDbObjectIdArray erase = buffer.ids;
  if (recordEditor) {
    OdDbObjectId current;
    recordEditor->getCurrentRecordId(current, buffer.category, source);
    erase.remove(current);
  }
  // Records the source still uses (a layer holding entities, a block inserted) stay there, as the
  // current one does: erasing them would leave the users pointing at an erased record. Layouts own what
  // they hold and go whole.
  if (buffer.category != 5) source->purge(erase);
  // The source's own storage deletes: the layouts' storage deletes by name in its drawing.
  MakeCategoryStorage(source, buffer.category)->deleteRecords(erase);
  buffer.ids.clear();
  return true;
}

void COrvaExplorerModel::pasteRecords() {
  if (clipboard.ids.isEmpty()) return;
  transferRecords(clipboard, currentDatabase.get());
}

void COrvaExplorerModel::dropRecords(OdDbDatabase* target) {
  if (dragBuffer.ids.isEmpty()) return;
  if (!transferRecords(dragBuffer, target)) return;
  if (IOrvaIOManager* io = getIOManagerInterface(commandContext)) io->executeHostCommand(kRecordsNotification, 0);
}

int ListUcsNames(OdStringArray& names, OdDbDatabase* database) {
  names.clear();
  if (!database) return 0;
  int count = 0;
  OdDbSymbolTablePtr table = database->getUCSTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    if (it->getRecordId().isErased()) continue;
    const OdString name = OdDbSymbolTableRecordPtr(it->getRecord())->getName();
    if (name.isEmpty()) continue;
    names.append(name);
    ++count;
  }
  return count;
}
