// The model's operations on the named records of a drawing: new records under generated names, the
// selection made current, views restored, picked and turned to preset directions, layer locking in bulk,
// and paste and drop between drawings.
#include <algorithm>
#include <cmath>

#include "DbAbstractViewportData.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbLayerState.h"
#include "DbHostAppServices.h"
#include "DbLayout.h"
#include "DbViewport.h"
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

// createLayout compares the storage's count with this before adding: at 254 one more layout is
// still made, at 255 the user gets a message instead.
constexpr int kMaxLayouts = 255;
constexpr int kRecordsNotification = 4220;

OdGeVector3d vectorOf(const double v[3]) { return OdGeVector3d(v[0], v[1], v[2]); }

// The value is narrowed to 16 bits, so it must lie between -32768 and 32767. The result of setting
// the variable is not reported to the caller.
void writeShortVar(const char16_t* name, int value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = int16_t(value);
  sds_setvar(name, &rb);
}

}  // namespace

// The database argument only decides which document is activated first, because the UCS command
// and the view prompts talk to the active document. The record itself is added to currentDatabase
// by addRecordToTable or createLayout.
OdDbObjectId COrvaExplorerModel::createRecord(int category, OdDbDatabase* database) {
  if (OvApDocManager* documents = ovDocManagerPtr()) {
    OvApDocument* owner = database ? documents->document(database) : nullptr;
    if (owner && owner != documents->curDocument()) documents->activateDocument(owner);
  }
  // A null id is not always a failure. Category 5 returns null even when createLayout succeeded,
  // since that method shows the new layout itself, and 6 and 8 create nothing here.
  switch (category) {
    case 1: {
      OdDbObjectId id;
      if (recordEditor) recordEditor->loadLinetype(id);
      return id;
    }
    case 3: return createUcsByCommand();
    case 5: createLayout(); return OdDbObjectId();
    case 6:
    case 8: return OdDbObjectId();
    case 7:
      if (checkDimDialogDisplay(true)) return OdDbObjectId();
      return addRecordToTable(category);
    default: return addRecordToTable(category);
  }
}

// Builds the record completely, with name and contents, before it goes into the table. Each
// failure on the way returns a null id and leaves the table without a new entry.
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
  // For a view this call prompts the user. Any code other than kStorageNormal leaves before add,
  // so a record whose setup failed never becomes part of the drawing.
  if (initializeNewRecord(record.get(), database) != kStorageNormal) return OdDbObjectId();
  const OdDbObjectId id = table->add(record);
  // Record and table are closed before the editor is told, so that it does not meet them still
  // open for write.
  record.release();
  table.release();
  if (recordEditor && !id.isNull()) recordEditor->showNewRecord(id);
  return id;
}

// Counts up from 1 on each call, so gaps are filled: with a base of "Name" and the records Name1
// and Name3, the result is Name2. An empty string means that the category has no container or that
// it is not a symbol table.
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

// Fills in what the kind of record needs beyond its name; kinds without a branch keep their
// defaults and count as normal. The raw pointers come from temporary smart pointers and stay valid
// because the caller holds the record.
int COrvaExplorerModel::initializeNewRecord(OdDbSymbolTableRecord* record, OdDbDatabase* database) {
  if (OdDbTextStyleTableRecord* style = OdDbTextStyleTableRecord::cast(record).get()) {
    style->setFileName(u"OV-txt.shx");
    // A text size of zero means the style fixes no height, so each text keeps its own.
    style->setTextSize(0.0);
  } else if (OdDbUCSTableRecord* ucs = OdDbUCSTableRecord::cast(record).get()) {
    // The record takes the coordinate system in force at this moment. createUcsByCommand depends
    // on that: it lets the user change the current system first and has it stored here.
    OdGeMatrix3d current;
    ovedGetCurrentUCS(current);
    ucs->setOrigin(OdGePoint3d::kOrigin + current.getCsOrigin().asVector());
    ucs->setXAxis(current.getCsXAxis().normal());
    ucs->setYAxis(current.getCsYAxis().normal());
  } else if (OdDbViewTableRecord* view = OdDbViewTableRecord::cast(record).get()) {
    // A view is defined by picking a window, so it cannot be made without an editor. The code
    // returned by the prompts passes straight back to addRecordToTable.
    return recordEditor ? defineViewByWindow(view, database) : kStorageError;
  } else if (OdDbDimStyleTableRecord* dimension = OdDbDimStyleTableRecord::cast(record).get()) {
    // Copies the drawing's current dimension settings into the record, so the new style starts
    // from what is in force now.
    if (database) database->getDimstyleData(dimension);
  }
  return kStorageNormal;
}

// The order matters: the UCS command changes the current coordinate system, and addRecordToTable
// then saves that system under a generated name. If the command does not end normally, nothing is
// added. endHostCommand runs in both cases to match beginHostCommand.
OdDbObjectId COrvaExplorerModel::createUcsByCommand() {
  if (!recordEditor) return OdDbObjectId();
  beginHostCommand();
  if (getRegenMode() == 1) runHostCommand(u"_REGENALL", true);
  const int rc = runHostCommand(u"_UCS", true);
  endHostCommand();
  return rc == kStorageNormal ? addRecordToTable(3) : OdDbObjectId();
}

void COrvaExplorerModel::createLayout() {
  OrvaRecordsStorage* layouts = getStorage(currentDatabase.get(), 5);
  if (!layouts) return;
  const int count = layouts->getRecordCount();
  if (count >= kMaxLayouts) {
    AfxMessageBox(ExplorerText(25138).c_str(), MB_OK);
    return;
  }
  // The text must contain a %d. Without one each pass would build the same name, and the loop
  // could not end once that name is taken.
  const OvString format = ExplorerText(25129, u"Layout%d");
  OdString name;
  // The search starts at the present count rather than at 1. With three records it tries Layout3
  // first, then Layout4, until a name is free, so lower gaps are not filled.
  for (int n = count;; ++n) {
    name = OdString(win::format(format.c_str(), n).c_str());
    if (!layouts->hasRecordName(name)) break;
  }
  const OdDbObjectId id = layouts->createNamedRecord(name);
  if (!recordEditor || id.isNull()) return;
  // The host hears of the new layout before the explorer moves to it. The switch to category 5
  // precedes selectNone, which reads currentCategory, and the old selection is cleared before the
  // new layout is shown.
  if (IOrvaIOManager* io = getIOManagerInterface(commandContext)) io->executeHostCommand(kRecordsNotification, 0);
  setCategory(5);
  recordEditor->selectNone(currentCategory);
  recordEditor->showNewRecord(id);
}

// Takes one of three routes: a saved view is copied into the active viewport, a standard row
// without a record is applied from its table, and any other record becomes current through the
// system variable of its category. A category without such a variable is left alone.
void COrvaExplorerModel::setCurrent() {
  if (!recordEditor) return;
  const int category = currentCategory;
  OdDbObjectId selected;
  recordEditor->getSelectedId(selected, category);
  if (!selected.isNull() && category == 4) {
    restoreView(selected);
    return;
  }
  if (selected.isNull()) {
    // The coordinate-system and view lists head their records with standard rows, without records.
    if (category == 4) {
      // The row number doubles as the index into the table, which works only while the standard
      // rows come first and in table order. The bounds check also turns away a negative index.
      const int row = recordEditor->getSelectedIndex(category);
      if (row >= 0 && row < kStandardViewCount) setPresetViewDirection(vectorOf(StandardViewTable[row].direction));
      return;
    }
    if (category != 3) return;
    const int row = recordEditor->getSelectedIndex(category);
    if (row < 0 || row >= kStandardUcsCount) return;
    const StandardUcsInfo& standard = StandardUcsTable[row];
    const OdGeVector3d x = vectorOf(standard.xAxis), y = vectorOf(standard.yAxis);
    OdGeMatrix3d ucs;
    // The table stores just the X and Y axes. Z is their cross product, which makes the system
    // right-handed: X (1,0,0) and Y (0,1,0) give Z (0,0,1).
    ucs.setCoordSystem(OdGePoint3d(standard.origin[0], standard.origin[1], standard.origin[2]), x, y, x.crossProduct(y));
    // A nonzero orthographicView is passed along with the matrix, so the host learns which
    // orthographic system this is; zero means an ordinary one.
    if (standard.orthographicView) ovedSetCurrentOrthographicUCS(standard.orthographicView, ucs);
    else ovedSetCurrentUCS(ucs);
    recordEditor->refreshCurrentMark();
    return;
  }
  const OvString variable = CategorySystemVariable(category);
  if (variable.isEmpty()) return;
  OdDbObjectPtr object = selected.safeOpenObject();
  // The setters below act on the drawing that owns the record, so it is taken from the object and
  // not from currentDatabase.
  OdDbDatabase* database = object->database();
  if (!database) return;
  if (category == 5) {
    // The kit keeps two spaces: the model layout and the paper layout that owns paper space.
    const OdDbLayoutPtr layout = OdDbLayout::cast(object);
    if (layout.isNull()) return;
    // Any paper layout becomes current through the layout manager, which gives it paper space.
    OdDbHostAppServices* services = database->appServices() ? database->appServices() : oddbHostAppServices();
    if (OdDbLayoutManager* manager = services ? services->layoutManager() : nullptr) {
      manager->setCurrentLayout(database, layout->getLayoutName());
      return;
    }
    // Without a layout manager only the tile mode can be switched. A layout whose block is neither
    // the model space nor the present paper space therefore changes nothing.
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
    // Child styles hold the variations of a parent for one type of dimension, so they are not made
    // current by themselves.
    if (style.isNull() || IsDimStyleChildName(context, style->getName(), true)) return;
    // Both calls are needed: the first names the current style, the second loads its values into
    // the drawing's dimension variables. With the first alone the old values would stay in force
    // as overrides.
    database->setDIMSTYLE(selected);
    database->setDimstyleData(selected);
  } else if (variable.iCompare(u"UCSNAME") == 0) {
    const OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(object);
    if (ucs.isNull()) return;
    ovedSetNamedUCSOf(database, selected);  // the shown drawing's, current or not
    recordEditor->refreshCurrentMark();
  } else if (variable.iCompare(u"CLAYER") == 0 || variable.iCompare(u"CELTYPE") == 0 ||
             variable.iCompare(u"TEXTSTYLE") == 0) {
    // A reference's record is the reference's: new objects never take it (its detach or reload takes it away).
    const OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(object);
    const bool layer = variable.iCompare(u"CLAYER") == 0, linetype = variable.iCompare(u"CELTYPE") == 0;
    if (!record.isNull() && record->isDependent()) {
      AfxMessageBox(ExplorerText(layer ? 10141 : linetype ? 10197 : 10198).c_str(), MB_OK);
      return;
    }
    if (layer) database->setCLAYER(selected);
    else if (linetype) database->setCELTYPE(selected);
    else database->setTEXTSTYLE(selected);
  }
}

// Sets the lock on each layer either way: selected layers are unlocked even if they were locked
// before, the rest are locked. With an empty selection the whole table ends up locked.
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

namespace {

// Every viewport entity of every layout of the drawing's layout dictionary, opened for write.
template <class F>
void forEachLayoutViewport(OdDbDatabase* database, F f) {
  OdDbDictionaryPtr layouts = database->getLayoutDictionaryId().safeOpenObject();
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(it->objectId().openObject());
    if (layout.isNull()) continue;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block.isNull()) continue;
    for (OdDbObjectIteratorPtr entities = block->newIterator(); !entities->done(); entities->step()) {
      // Entities are opened for read first, and only those that prove to be viewports are raised
      // to write, so the rest of the block is not touched. Whatever fails to open or is of another
      // class is skipped.
      OdDbViewportPtr viewport = OdDbViewport::cast(entities->objectId().openObject());
      if (viewport.isNull()) continue;
      viewport->upgradeOpen();
      f(*viewport);
    }
  }
}

// The editor's selection frozen (or thawed) in every viewport of every layout of the drawing.
void freezeSelectionInAllViewports(IOrvaExplorerTableRecordEditor* editor, int category, OdDbDatabase* database,
                                   bool freeze) {
  if (!editor || !database) return;
  OdDbObjectIdArray selected;
  editor->getSelectedIds(category, selected);
  // Leaves before any viewport is opened for write, so an empty selection does not mark the
  // drawing as changed.
  if (selected.isEmpty()) return;
  forEachLayoutViewport(database, [&](OdDbViewport& viewport) {
    if (freeze) viewport.freezeLayersInViewport(selected);
    else viewport.thawLayersInViewport(selected);
  });
}

}  // namespace

void COrvaExplorerModel::freezeSelectedLayersInAllViewports() {
  freezeSelectionInAllViewports(recordEditor, currentCategory, currentDatabase.get(), true);
}

void COrvaExplorerModel::thawSelectedLayersInAllViewports() {
  freezeSelectionInAllViewports(recordEditor, currentCategory, currentDatabase.get(), false);
}

// Freezing needs two steps: the layer's default covers viewports created later, and the walk over
// the layouts covers those that exist now.
void COrvaExplorerModel::createLayerFrozenInAllViewports() {
  if (currentDatabase.isNull()) return;
  const OdDbObjectId id = createRecord(0, currentDatabase.get());
  if (id.isNull()) return;
  {
    // The inner scope closes the layer before the viewports are opened and handed its id.
    OdDbLayerTableRecordPtr layer = id.safeOpenObject(OdDb::kForWrite);
    layer->setVPDFLT(true);
  }
  const OdDbObjectIdArray layers{id};
  forEachLayoutViewport(currentDatabase.get(), [&](OdDbViewport& viewport) { viewport.freezeLayersInViewport(layers); });
}

// Returns false only when the target has no storage for the category. A true result therefore does
// not prove that anything was copied. Mode 1 moves: after a successful copy the records are erased
// from the source where possible.
bool COrvaExplorerModel::transferRecords(ExplorerTransferBuffer& buffer, OdDbDatabase* target) {
  OrvaRecordsStorage* storage = getStorage(target, buffer.category);
  if (!storage) return false;
  // A failed copy returns before the erasing part, so a move cannot lose records that did not
  // arrive.
  if (storage->copyRecords(buffer.ids) != kStorageNormal) return true;
  OdDbDatabase* source = buffer.database.get();
  // Source and target must differ: cloning within one drawing copies nothing and still reports
  // success, so erasing would remove the only records there are.
  if (buffer.mode != 1 || !source || source == target) return true;
  // Works on a copy of the ids, which is then narrowed down. From A, B and C with B current, A and
  // C remain; if C is in use, purge drops it and only A is erased.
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
  // After a move the ids are spent, and emptying them makes a second paste do nothing. A buffer in
  // another mode keeps its ids and can be pasted repeatedly.
  buffer.ids.clear();
  return true;
}

// The ids are replaced even when nothing is selected. That empties the clipboard, and since
// pasteRecords looks at the ids first, the mode, drawing and category left from before do no harm.
bool COrvaExplorerModel::fillClipboardFromSelection(int mode) {
  if (!recordEditor) return false;
  OdDbObjectIdArray ids;
  recordEditor->getSelectedIds(currentCategory, ids);
  clipboard.ids = ids;
  if (ids.isEmpty()) return false;
  clipboard.mode = mode;
  clipboard.database = currentDatabase;
  clipboard.category = currentCategory;
  return true;
}

void COrvaExplorerModel::pasteRecords() {
  if (clipboard.ids.isEmpty()) return;
  transferRecords(clipboard, currentDatabase.get());
}

// Dragging has its own buffer, so a drop leaves the clipboard as it was. The host is notified
// whenever the target had a storage for the category.
void COrvaExplorerModel::dropRecords(OdDbDatabase* target) {
  if (dragBuffer.ids.isEmpty()) return;
  if (!transferRecords(dragBuffer, target)) return;
  if (IOrvaIOManager* io = getIOManagerInterface(commandContext)) io->executeHostCommand(kRecordsNotification, 0);
}

// The result can be one of two classes: a viewport entity when a paper layout is current, or the
// "*Active" record of the viewport table in tiled mode. Callers have to cast for both. A layout
// without an active viewport also falls back to the table record.
OdDbObjectId ActiveViewportId(OdDbDatabase* database) {
  if (!database) return OdDbObjectId();
  if (!database->getTILEMODE()) {
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    if (!layout.isNull() && !layout->activeViewportId().isNull()) return layout->activeViewportId();
  }
  OdDbSymbolTablePtr records = database->getViewportTableId().safeOpenObject();
  return records->getAt(u"*Active");
}

// Copies the saved view field by field into the active viewport, then brings back its layer state.
// An OdError from any step inside the try ends the restore without a message.
void COrvaExplorerModel::restoreView(const OdDbObjectId& viewId) {
  if (viewId.isNull() || currentDatabase.isNull()) return;
  OdDbSymbolTablePtr views = currentDatabase->getViewTableId().safeOpenObject();
  try {
    OdDbViewTableRecordPtr view = viewId.safeOpenObject();
    OdDbObjectPtr viewport = ActiveViewportId(currentDatabase.get()).safeOpenObject(OdDb::kForWrite);
    // A layout viewport gets just the height: its visible width follows from its own proportions
    // on the sheet.
    if (OdDbViewport* paper = OdDbViewport::cast(viewport).get()) {
      paper->setViewCenter(view->centerPoint());
      paper->setViewHeight(view->height());
      paper->setViewTarget(view->target());
      paper->setViewDirection(view->viewDirection());
      paper->setTwistAngle(view->viewTwist());
      paper->setLensLength(view->lensLength());
    } else if (OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport).get()) {
      record->setCenterPoint(view->centerPoint());
      record->setHeight(view->height());
      record->setWidth(view->width());
      record->setTarget(view->target());
      record->setViewDirection(view->viewDirection());
      OdGePoint3d origin;
      OdGeVector3d xAxis, yAxis;
      view->getUcs(origin, xAxis, yAxis);
      record->setUcs(origin, xAxis, yAxis);
      record->setViewTwist(view->viewTwist());
      record->setLensLength(view->lensLength());
      record->setPerspectiveEnabled(view->perspectiveEnabled());
    }
    // The viewport is closed first, and the view as soon as its layer state name has been read, so
    // neither is open while the layer state is restored.
    viewport.release();
    // The layers as the view was saved with: on/off and frozen (mask 3).
    const OdString layerState = oddbViewLayerState(view);
    view.release();
    // An empty name means no layer state was saved with the view, and the layers stay as they are.
    if (!layerState.isEmpty()) OdDbLayerState::restore(currentDatabase.get(), layerState, 0, 3);
  } catch (const OdError&) {
  }
}

// Turns the active viewport to the given direction and then frames the drawing again, because the
// old centre and height were measured in the old eye coordinates.
void COrvaExplorerModel::setPresetViewDirection(const OdGeVector3d& direction) {
  if (currentDatabase.isNull()) return;
  OdDbObjectPtr viewport = ActiveViewportId(currentDatabase.get()).safeOpenObject(OdDb::kForWrite);
  OdDbAbstractViewportDataPtr view = OdDbAbstractViewportData::cast(viewport);
  if (view.isNull()) return;
  OdDbViewport* paper = OdDbViewport::cast(viewport).get();
  OdDbViewportTableRecord* record = paper ? nullptr : OdDbViewportTableRecord::cast(viewport).get();
  if (record && record->perspectiveEnabled()) {
    // Target and field size stay; only the direction turns.
    record->setViewDirection(direction);
    view->zoomExtents(viewport, nullptr, 1.02);
    return;
  }
  // The direction must be set before worldToEye and viewExtents are called below, since both give
  // their results in the coordinates of the new direction.
  if (paper) paper->setViewDirection(direction);
  else if (record) {
    record->setViewDirection(direction);
    record->setViewTwist(0.0);
  } else {
    return;
  }
  // The view's centre is kept in eye coordinates, where the target is the origin.
  const OdGePoint3d target = view->target(viewport).transformBy(view->worldToEye(viewport));
  OdGeBoundBlock3d box;
  // Without extents there is nothing to frame: the new direction stays and the size and centre are
  // left alone.
  if (!view->viewExtents(viewport, box)) return;
  OdGePoint3d low = box.minPoint(), high = box.maxPoint();
  // Keeps the sums and differences below finite; limits near the largest double would overflow to
  // infinity when added or subtracted.
  for (double* v : {&low.x, &low.y, &low.z, &high.x, &high.y, &high.z}) *v = std::clamp(*v, -1e101, 1e101);
  // The middle of the box is taken relative to the target: with x from 10 to 30 and the target at
  // x 5, the centre is 20 - 5 = 15.
  const OdGePoint2d centre((low.x + high.x) / 2 - target.x, (low.y + high.y) / 2 - target.y);
  double height = (high.y - low.y) * 1.02;
  // Written as a negation so that it catches zero and negative heights and also NaN, for which
  // each comparison is false.
  if (!(height > 0.0)) height = 1.0;
  const double width = (high.x - low.x) * 1.02;
  if (paper) {
    // If the viewport is taller in proportion than the drawing, the height must grow until the
    // width fits. A box 40 wide and 20 high gives 40.8 by 20.4; in a square viewport 1 exceeds
    // 0.5, so the height becomes 40.8, and 61.2 after the factor 1.5. The two width tests prevent
    // a division by zero.
    if (std::fabs(width) > 1e-10 && std::fabs(paper->width()) > 1e-10 &&
        paper->height() / paper->width() > height / width)
      height = width * (paper->height() / paper->width());
    paper->setViewHeight(height * 1.5);
    paper->setViewCenter(centre);
  } else {
    record->setHeight(height * 1.5);
    record->setWidth(width);
    record->setCenterPoint(centre);
  }
}

// Copies the active viewport into the view first, so that target, direction, twist and lens have
// values, and then replaces centre and size by the picked window. Returns the code of the last
// prompt. Nothing after beginHostCommand may return early, or the command would stay open and
// SELECTIONAREA switched off.
int COrvaExplorerModel::defineViewByWindow(OdDbViewTableRecord* view, OdDbDatabase* database) {
  if (!view || !database) return kStorageError;
  beginHostCommand();
  ovRegenAll();
  OdDbObjectPtr viewport = ActiveViewportId(database).safeOpenObject();
  OdDbAbstractViewportDataPtr protocol = OdDbAbstractViewportData::cast(viewport);
  OdDbViewportTableRecord* record = OdDbViewportTableRecord::cast(viewport).get();
  OdDbViewport* paper = OdDbViewport::cast(viewport).get();
  if (record) {
    view->setCenterPoint(record->centerPoint());
    view->setHeight(record->height());
    view->setWidth(record->width());
    view->setTarget(record->target());
    view->setViewDirection(record->viewDirection());
  } else if (paper) {
    view->setCenterPoint(paper->viewCenter());
    view->setHeight(paper->viewHeight());
    view->setTarget(paper->viewTarget());
    view->setViewDirection(paper->viewDirection());
  }
  int32_t keepsUcs = 0;
  // The current coordinate system is stored with the view only when UCSVIEW can be read and is 1.
  if (settings && settings->getInt(u"UCSVIEW", keepsUcs, database) == RTNORM && keepsUcs == 1) {
    ovPrintf(u"\n%s\n", ExplorerText(10110).c_str());
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    view->setUcs(OdGePoint3d::kOrigin + ucs.getCsOrigin().asVector(), ucs.getCsXAxis().normal(),
                 ucs.getCsYAxis().normal());
  }
  if (record) {
    view->setViewTwist(record->viewTwist());
    view->setLensLength(record->lensLength());
    view->setPerspectiveEnabled(record->perspectiveEnabled());
  } else if (paper) {
    view->setViewTwist(paper->twistAngle());
    view->setLensLength(paper->lensLength());
  }
  int32_t selectionArea = 0;
  // Remembers whether the variable could be read. Only then is it set to 0 for the picks and put
  // back afterwards, also when the user cancels.
  const bool hadArea = settings && settings->getInt(u"SELECTIONAREA", selectionArea, database) == RTNORM;
  if (hadArea) writeShortVar(u"SELECTIONAREA", 0);
  sds_point first{}, second{};
  int32_t answer = sds_getpoint(nullptr, ExplorerText(10111, u"\nFirst corner: ").c_str(), first);
  // A cancelled first corner skips the second prompt, and its code becomes the method's result.
  if (answer == RTNORM) {
    sds_initget(16392, nullptr);
    answer = sds_getcorner(first, ExplorerText(10112, u"\nOpposite corner: ").c_str(), second);
  }
  if (answer == RTNORM && !protocol.isNull()) {
    // The centre and size are the view's own, in eye coordinates.
    const OdGeMatrix3d toEye = protocol->worldToEye(viewport);
    const OdGePoint3d a = OdGePoint3d(first[0], first[1], first[2]).transformBy(toEye);
    const OdGePoint3d b = OdGePoint3d(second[0], second[1], second[2]).transformBy(toEye);
    // Corners at (2,1) and (10,5) in eye coordinates give the centre (6,3), the height 4 and the
    // width 8. The absolute values let the corners be picked in any order.
    view->setCenterPoint(OdGePoint2d((a.x + b.x) / 2, (a.y + b.y) / 2));
    view->setHeight(std::fabs(a.y - b.y));
    view->setWidth(std::fabs(a.x - b.x));
  }
  if (hadArea) writeShortVar(u"SELECTIONAREA", selectionArea);
  endHostCommand();
  return answer;
}

// An empty name stands for a missing database as well as for a variable without a value.
OvString COrvaExplorerModel::getUcsBaseName(OdDbDatabase* database) {
  if (!database) return OvString();
  OdResBufPtr value = database->getSysVar(u"UCSBASE");
  return value.isNull() ? OvString() : OvString(value->getString());
}

void COrvaExplorerModel::setUcsBase(const OvString& name, OdDbDatabase* database) {
  if (!database) return;
  OdDbObjectId base;
  OdDbSymbolTablePtr table = database->getUCSTableId().safeOpenObject();
  // The table looks names up without case; the base is the record of exactly this name.
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done() && base.isNull(); it->step())
    if (OdDbSymbolTableRecordPtr(it->getRecord())->getName() == name) base = it->getRecordId();
  // The table is closed before the variable is set. If no name matched, base is still null, and
  // writing it clears the base.
  table.release();
  database->setSysVar(u"UCSBASE", OdResBuf::newRb(331, base));
}

// The returned count equals the length of the list. The list is emptied first, so a null database
// leaves no old names behind; erased and unnamed records are left out.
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
