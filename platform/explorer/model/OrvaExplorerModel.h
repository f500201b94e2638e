// The shared state of the explorer window: the current drawing and category, the observers told of its
// changes, the record editor, the transfer buffers, the thumbnail settings and the cache of the current
// drawing's ten records storages. The category table (lists/ExplorerCategoryTable.h) gives the static
// description the accessors read.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "OrvaRecordsStorage.h"
#include "OvString.h"
#include "win/types.h"

class IOrvaSysvarManager;
class XRefParameters;
class OdEdCommandContext;
class OdDbViewTableRecord;
class CListCtrl;

class IOrvaExplorerModelReactor {
public:
  virtual void currentChanged(bool force) = 0;
  virtual void idleChanged(int unused) = 0;
  virtual void blocksDisplayChanged(bool sizeChanged) = 0;
  virtual void referencesDisplayChanged(bool sizeChanged) = 0;
  virtual void layoutsDisplayChanged(bool sizeChanged) = 0;
  virtual void recordsChanged() = 0;

protected:
  ~IOrvaExplorerModelReactor() = default;
};

// Implemented by the detail view, which knows the selection.
class IOrvaExplorerTableRecordEditor {
public:
  virtual void showNewRecord(const OdDbObjectId& id) = 0;
  virtual void loadLinetype(OdDbObjectId& id) = 0;
  virtual void getSelectedId(OdDbObjectId& id, int category) = 0;
  virtual void getCurrentRecordId(OdDbObjectId& id, int category, OdDbDatabase* database) = 0;
  virtual void getSelectedIds(int category, OdDbObjectIdArray& ids) = 0;
  virtual int getSelectedIndex(int category) = 0;
  virtual void startRename(int category) = 0;
  virtual void deleteSelected(int category) = 0;
  virtual void selectAll(int category) = 0;
  virtual void selectNone(int category) = 0;
  virtual void refreshCurrentMark() = 0;
  virtual void editDescription(int category) = 0;
  virtual void selectAllExcept(int category, const OdDbObjectId& id) = 0;
  virtual void invertSelection(int category) = 0;

protected:
  ~IOrvaExplorerTableRecordEditor() = default;
};

class COrvaExplorerModel;

// What the frame hands every view, in this order.
struct OrvaExplorerContext {
  COrvaExplorerModel* model;
  void* statusBar;  // may be null
  HINSTANCE resources;
  void* globalCharHandler;
  void* frame;
  OdEdCommandContext* commandContext;
  void* servicesManager;
  void* ioManager;
  IOrvaSysvarManager* sysvarManager;
  void* guiManager;
  void* supportInternal;
  void* entityManager;
  void* fontManager;
};

// Records in transit between drawings: the copy/paste clipboard and the drag buffer.
struct ExplorerTransferBuffer {
  OdDbObjectIdArray ids;
  int32_t category = -1;
  OdDbDatabasePtr database;
  int32_t mode = 0;  // clipboard: 1 cut; drag: 1 move
};

class COrvaExplorerModel {
public:
  COrvaExplorerModel(HINSTANCE resources, IOrvaSysvarManager* settings, OdEdCommandContext* context);
  COrvaExplorerModel(const COrvaExplorerModel&) = delete;
  COrvaExplorerModel& operator=(const COrvaExplorerModel&) = delete;
  virtual ~COrvaExplorerModel();

  virtual OvString getCategoryName(int category) const;
  virtual int getCategoryImageId(int category) const;
  virtual int getCategoryAltImageId(int category) const;
  virtual void* getTreeImageSlot(int category) const;
  virtual void setTreeImageSlot(int category, void* slot);
  virtual void* getListImageSlot(int category) const;
  virtual void setListImageSlot(int category, void* slot);
  // Fills a new view from the active viewport and a window the user picks: 5100 once both corners are
  // given, else the answer that stopped it.
  virtual int defineViewByWindow(OdDbViewTableRecord* view, OdDbDatabase* database);

  OdDbDatabasePtr getDatabase() const;
  int getCategory() const { return currentCategory; }
  void setCategoryAndDatabase(int category, OdDbDatabase* database);
  void setCategory(int category);
  void addReactor(IOrvaExplorerModelReactor* reactor);
  void removeReactor(IOrvaExplorerModelReactor* reactor);
  void setRecordEditor(IOrvaExplorerTableRecordEditor* editor) { recordEditor = editor; }
  IOrvaExplorerTableRecordEditor* getRecordEditor() const { return recordEditor; }
  bool isIdle() const { return idle; }
  void beginHostCommand();
  void endHostCommand();
  bool showDependentLayers() const { return showDependent; }
  void setShowDependentLayers(bool show) { showDependent = show; }
  void setBlocksDisplay(int mode, int sizeIndex);
  void setReferencesDisplay(int mode, int sizeIndex);
  int blocksDisplayMode() const { return blocksMode; }
  int blocksSizeIndex() const { return blocksSize; }
  int referencesDisplayMode() const { return referencesMode; }
  int referencesSizeIndex() const { return referencesSize; }
  int layoutsDisplayMode() const { return layoutsMode; }
  int layoutsSizeIndex() const { return layoutsSize; }
  void setLayoutsDisplay(int mode, int sizeIndex) { layoutsMode = mode, layoutsSize = sizeIndex; }
  // The storage of that drawing (null: the current one) and category (-1: the current one); null for a
  // negative category. The model keeps it.
  OrvaRecordsStorage* getStorage(OdDbDatabase* database, int category);
  int getRegenMode() const;
  bool checkDimDialogDisplay(bool showMessage) const;
  void notifyUcsReactors();
  OvString getColumnHeader(int category, int column) const;
  OvString getNewRecordBaseName(int category) const;
  HINSTANCE resourceHandle() const { return resources; }
  IOrvaSysvarManager* settingsManager() const { return settings; }
  OdEdCommandContext* getCommandContext() const { return commandContext; }
  ExplorerTransferBuffer& clipboardBuffer() { return clipboard; }
  ExplorerTransferBuffer& dragTransferBuffer() { return dragBuffer; }
  // Tells the reactors that records, or the clipboard, may have changed.
  void notifyRecordsChanged();
  // Tells every reactor that the current drawing and category are to be shown again.
  void notifyCurrentChanged(bool force) {
    tell([force](IOrvaExplorerModelReactor* reactor) { reactor->currentChanged(force); });
  }

  // Record operations (OrvaExplorerRecordOps.cpp); each works on the current drawing and category.
  // A record of the category under a generated name; null when nothing was made.
  OdDbObjectId createRecord(int category, OdDbDatabase* database);
  OdDbObjectId addRecordToTable(int category);
  // The category's base name followed by the first free number from 1; empty outside symbol tables.
  OvString makeUniqueRecordName(int category, OdDbDatabase* database);
  // 5100, or -5001 when the record cannot be filled (it is then not added).
  int initializeNewRecord(OdDbSymbolTableRecord* record, OdDbDatabase* database);
  // A coordinate system the user makes with the host's UCS command, kept under a generated name.
  OdDbObjectId createUcsByCommand();
  void createLayout();
  void setCurrent();
  // The view into the drawing's active viewport; kit errors on the way stop it where it got.
  void restoreView(const OdDbObjectId& view);
  void setPresetViewDirection(const OdGeVector3d& direction);
  void lockAllButSelectedLayers();
  // The selected layers frozen, or thawed, in every viewport of every layout (each viewport's own list).
  void freezeSelectedLayersInAllViewports();
  void thawSelectedLayersInAllViewports();
  // A new layer under a generated name, frozen in new viewports and in every viewport there is.
  void createLayerFrozenInAllViewports();
  // The drawing's base coordinate system (UCSBASE) by name: empty for the world or a record gone;
  // setting a name no record has exactly (case counts) makes it the world.
  OvString getUcsBaseName(OdDbDatabase* database);
  void setUcsBase(const OvString& name, OdDbDatabase* database);
  // Cut (mode 1) or copy (mode 0) of the frame's commands 40089 and 40091: the record editor's selection of
  // the current category becomes the clipboard, which takes the mode, drawing and category only when it
  // holds records (so an empty selection cannot turn an earlier copy into a cut). Whether it holds any.
  bool fillClipboardFromSelection(int mode);
  void pasteRecords();
  void dropRecords(OdDbDatabase* target);

  // Host operations (OrvaExplorerHostOps.cpp).
  // The selected block as a drawing of its own, in the file the user names (DWG, or DXF by its ending).
  void writeSelectedBlock(OdDbDatabase* database);
  // Host commands run on the active drawing with data left in its command context ("BLOCKNAME",
  // "BROWSESTATE", "UNDERLAYNAME", "ATTACHMODE", "XREFKEY", "DIMSTYLEKEY"); the model is not idle while
  // one runs. Preconditions not met (category, record editor, active drawing, selection) do nothing.
  void insertSelectedBlock();
  void insertBlockFromFile();
  void attachSelectedReference();
  // The attach dialog over the explorer's list of references (may be null), then the chosen file attached
  // by its extension: a drawing as a reference, PDF, DWF and DGN as underlays, JPG and the raster engine's
  // types as images.
  void attachReferenceByDialog(CListCtrl* references);
  // Underlay kinds 3 DWF, 4 DGN, 5 PDF; only a PDF starts a command.
  void attachUnderlay(int kind, const OvString& path);
  void attachDrawingReference(const XRefParameters& parameters);
  void attachImage(const OvString& path);
  void runReferenceManager();
  void runRefEdit();
  void runImageCommand();
  void clipSelectedReference();
  void unloadSelectedReferences();
  void reloadSelectedReferences();
  void runBlockCommand();
  void runViewCommand();
  void editDimensionStyle(int category, const OdDbObjectId& style);

  // The pixels of a thumbnail size index (0 to 3).
  static int thumbnailPixels(int sizeIndex);

private:
  template <class F>
  void tell(F f) {
    for (IOrvaExplorerModelReactor* reactor : reactors) f(reactor);
  }
  void dropStorages();
  // Copies the buffer's records into the target; a cut or move between two drawings then erases in the
  // source those nothing there still uses. Whether the copy succeeded.
  bool transferRecords(ExplorerTransferBuffer& buffer, OdDbDatabase* target);
  // A host command by name ('_' and '.' prefixes taken off), with the active document's command context
  // or a fresh one: 5100, -5002 when cancelled, -5001 otherwise.
  int runHostCommand(const char16_t* name, bool withContext);
  // The command run with the at-command-line flag off, the flag put back after it.
  int runOffCommandLine(const char16_t* name, bool withContext);
  // The command context of the active document, and whether the model shows its drawing.
  static OdEdCommandContext* activeCommandContext();
  void changeSelectedReferences(bool reload);
  bool showsActiveDrawing() const;

  std::list<IOrvaExplorerModelReactor*> reactors;
  IOrvaExplorerTableRecordEditor* recordEditor = nullptr;
  HINSTANCE resources;
  int32_t currentCategory = -1;
  OdDbDatabasePtr currentDatabase;
  bool idle = true;
  bool showDependent = true;
  int32_t blocksMode = 0, blocksSize = 0;
  int32_t referencesMode = 1, referencesSize = 0;
  int32_t layoutsMode = 1, layoutsSize = 0;
  IOrvaSysvarManager* settings;
  OdEdCommandContext* commandContext;
  ExplorerTransferBuffer clipboard;
  ExplorerTransferBuffer dragBuffer;
  std::vector<OrvaRecordsStorage*> storages;
};

// A new storage of the drawing's records of a category (0 to 9), which the caller owns.
std::unique_ptr<OrvaRecordsStorage> MakeCategoryStorage(OdDbDatabase* database, int category);
// The column id at a position of a category's table; -5001 out of range.
int GetCategoryColumnId(int category, int column);
// The category of a database object: 8 for images and underlay definitions and for references, 7 dimension
// styles, 6 blocks, 0 layers, 1 linetypes, 2 text styles, 4 views, 3 coordinate systems, else -1.
int CategoryOfObject(const OdDbObject* object);
// -1 for an erased id; open errors pass.
int CategoryOfObjectId(const OdDbObjectId& id);
// The table or dictionary that holds the category's records; null for a null database or category.
OdDbObjectId GetCategoryContainerId(int category, OdDbDatabase* database);
// A new record of the category's class, in no database; null outside 0..9.
OdDbSymbolTableRecordPtr CreateCategoryRecord(int category);
// The system variable naming the category's current record; empty where there is none.
OvString CategorySystemVariable(int category);
// The viewport the drawing shows now: the "*Active" record in model space, the layout's active viewport
// in paper space (the record when the layout has none); null for a null database.
OdDbObjectId ActiveViewportId(OdDbDatabase* database);
// The names of the drawing's coordinate systems in table order (erased and unnamed ones skipped); how
// many were appended to the emptied array.
int ListUcsNames(OdStringArray& names, OdDbDatabase* database);
