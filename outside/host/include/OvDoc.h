// The host's document as the automation server reaches it: its drawing, modified flag and notices,
// entity redraw, the current space, saving and exporting, and the document's automation object. Every
// document the host opens is one (an OvApDocument of the host's class); a document made on a drawing
// alone belongs to no host list (tests, benchmarks).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DbDatabase.h"
#include "OvEd.h"
#include "OvHost.h"
#include "com/com.h"

class PlotStyleUsage;

class ORVA_HOST_API COrvaDoc : public OvApDocument {
public:
  // A document of its own on a drawing (kept counted), in no host list, not named.
  explicit COrvaDoc(OdDbDatabase* database);
  // The host's document of an open drawing.
  explicit COrvaDoc(Impl* impl);
  ~COrvaDoc() override;
  COrvaDoc(const COrvaDoc&) = delete;
  COrvaDoc& operator=(const COrvaDoc&) = delete;

  OdDbDatabase* database() const;
  // Any change of the drawing's objects sets the flag; a successful save clears it.
  void SetModifiedFlag(bool modified = true);
  bool IsModified() const { return m_modified; }
  // A change the document's views hear of (1: the drawing changed); counted.
  void modificationNotice(int32_t kind);
  int32_t modificationNotices() const { return m_notices; }
  // Redraws an entity: mode 3 highlighted, 4 normal. S_OK, or E_FAIL for an entity that can't be opened
  // or another mode.
  HRESULT redrawEntity(const OdDbObjectId& id, int32_t mode);
  // The block record of the current layout (model space while the model tab is current).
  OdDbObjectId currentSpaceId() const;

  // Counts erasures, unerasures and removals of objects in the drawing: walks of a table or a dictionary
  // that remember where they stood go on from there while this is unchanged (appends come at the end).
  uint64_t listChanges() const { return m_listChanges; }
  // The same for the entities of blocks only, so that one entity's delete is one change whatever goes
  // with it: walks of a block go on from there while this is unchanged.
  uint64_t entityListChanges() const { return m_entityListChanges; }

  // ---- the framework document
  // The full path once the drawing is saved or was opened under a name; empty before.
  std::u16string GetPathName() const;
  // The name shown in the window's caption ("Drawing1.dwg" until saved).
  std::u16string GetTitle() const;
  // The name the document's file is known by (the path name, else the title).
  std::u16string reportedFileName() const;
  bool IsReadOnly() const { return m_readOnly; }
  void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
  // Saves under path (none: the path name, else the title in the current folder); replace: the document
  // takes the new name. Nonzero on success; a failure is written on the command line.
  int DoSave(const char16_t* path, bool replace = true);
  // Writes the drawing to path in the output format and the document manager's save version; the document
  // keeps its name. Nonzero on success.
  int OnSaveDocument(const char16_t* path);
  // Save under the path name (DoSave with none).
  int DoFileSave();
  // 0 drawing format, 1 DXF: what OnSaveDocument writes.
  int32_t m_outputFormat = 0;

  // Writes the drawing, or the entities of a host selection set (null: all), to path: code 0 a drawing of
  // them (base point INSBASE), 3 a PDF painted as PNGOUT paints; the other codes are recorded and answer
  // S_OK. E_FAIL when the file cannot be written, E_INVALIDARG for an empty set.
  HRESULT exportTo(const std::u16string& path, int32_t code, const int64_t* hostSet);
  // The boundary of a hatch from the closed curves of a host selection set: one loop for each closed
  // polyline, circle and full ellipse, in the hatch's plane, the first one external; the other entities
  // are passed over. 0 with at least one loop; RTERROR (nothing changed) for no set, no hatch or no
  // closed curve.
  int32_t hatchObjects(const int64_t hostSet[2], class OdDbHatch* hatch);
  struct ExportRecord {
    std::u16string path;
    int32_t code;
    int32_t entities;  // -1: the whole drawing
  };
  const std::vector<ExportRecord>& exports() const { return m_exports; }
  // Erases the unreferenced named objects (layers, line types, text styles, blocks); how many went.
  int32_t purgeAll();
  // Erases a block definition with its entities: S_OK; E_INVALIDARG for a layout's block or a block still
  // inserted (nothing changed), E_FAIL for no record.
  HRESULT deleteBlock(const OdDbObjectId& block);
  // An operation on an external reference's block: 1 reload and 2 unload (the host loads no external
  // drawings: S_OK while the drawing's file is there, E_FAIL when it is missing), 3 bind (the drawing
  // read in as the block's entities; the block becomes an ordinary one), 4 detach (the block and its
  // references erased). path: the drawing's path, empty for the one the block names. E_INVALIDARG for a
  // block that is no external reference or another kind.
  HRESULT xrefOperation(int32_t kind, const std::u16string& path, const OdDbObjectId& block);
  // Regenerates the active viewport or all; counted.
  void regen(bool allViewports);
  int32_t regenCount() const { return m_regens; }
  // The model-space switch of a paper-space layout: S_OK, E_FAIL while the model tab is current.
  HRESULT setModelSpace(bool model);
  // True while paper space (not its floating model space) takes the input.
  bool isPaperSpaceActive() const;
  // Shape files given to the host (recorded; the headless host draws no shapes).
  void loadShapeFile(const std::u16string& path) { m_shapeFiles.push_back(path); }
  const std::vector<std::u16string>& shapeFiles() const { return m_shapeFiles; }

  // A value from one unit to another by their names ("inch", "millimeter", "degree", ...): S_OK, or
  // E_INVALIDARG for a unit not known or of another kind.
  HRESULT convertUnit(double value, const std::u16string& from, const std::u16string& to, double* result) const;
  // The user's pick of a nested entity: its id, the picked point and the transformation to the world as
  // four rows of three (the images of the x, y and z axes, then the translation). S_OK; E_INVALIDARG when
  // the user answered a keyword; E_FAIL when nothing was picked.
  HRESULT nestedSelection(const char16_t* prompt, OdDbObjectId& id, double point[3], double rows[4][3]);

  // The user's selection on the screen (the script's selection lines) with a filter in the kit's form
  // (null: none), as a kit selection set; null when nothing was selected.
  OdSmartPtr<class OdDbSelectionSet> selectOnScreen(const class OdResBuf* filter);

  // The drawing's current selection (the pick-first set while the document is current).
  std::vector<OdDbObjectId>& currentSelection();
  // The current (pick-first) and the previous selection sets as host selection sets: each read is a new
  // set of its own; a write makes the document's set a copy of the given one (null: empty).
  OdSmartPtr<class OvEdSelectionSet> pickfirstSelectionSet();
  void setPickfirstSelectionSet(const class OvEdSelectionSet* set);
  OdSmartPtr<class OvEdSelectionSet> previousSelectionSet() const;
  void setPreviousSelectionSet(const class OvEdSelectionSet* set);
  // Takes the highlighting of the current selection off the screen (counted; the selection stays).
  void resetSelectionDisplay() { ++m_displayResets; }
  int32_t selectionDisplayResets() const { return m_displayResets; }

  // The document's automation object (counted; set by the server when it makes one).
  IDispatch* m_pAutoDoc = nullptr;

  // The record of the plot styles used (OvPlotStyleUsage.h; none at first). Setting another record
  // releases the old one and keeps a reference of the new.
  PlotStyleUsage* plotStyleUsage() const { return m_plotStyleUsage; }
  void setPlotStyleUsage(PlotStyleUsage* usage);

private:
  explicit COrvaDoc(std::unique_ptr<Impl> own);
  void watch();

  std::unique_ptr<Impl> m_own;  // the document's state when no host list holds it
  OdDbDatabaseReactorPtr m_watch;
  uint64_t m_listChanges = 0;
  uint64_t m_entityListChanges = 0;
  bool m_modified = false;
  bool m_readOnly = false;
  bool m_floatingModel = false;
  int32_t m_notices = 0;
  int32_t m_regens = 0;
  int32_t m_displayResets = 0;
  std::vector<ExportRecord> m_exports;
  std::vector<std::u16string> m_shapeFiles;
  std::vector<OdDbObjectId> m_selection;
  PlotStyleUsage* m_plotStyleUsage = nullptr;
};

// The host's document class of a document interface (run-time typed), null for null or another class.
ORVA_HOST_API COrvaDoc* CastToOrvaDoc(OvApDocument* document);

// The host's document manager as the automation server reaches it: the kit drawing-version code that
// saves write (29 unless set).
struct ORVA_HOST_API COrvaDocManager {
  int32_t saveVersion = 29;
  // The selection service: a set handed over becomes the current document's pick-first set (shown with
  // grips); `out` is the service's answer object, none here. Counted.
  void setSelection(const class OvEdSelectionSet* set, OdRxObjectPtr& out);
  int32_t selectionsHanded = 0;
};
ORVA_HOST_API COrvaDocManager* orvaDocManager();

// The drawing-document template: the open documents in order, and what the framework does to all.
class ORVA_HOST_API COrvaDocTemplate {
public:
  std::vector<COrvaDoc*> documents() const;
  // Saves every document with changes (DoFileSave); false when one failed.
  bool SaveAllModified();
  // Saves every document (DoFileSave), stopping at the first that fails; false then.
  bool SaveAll();
  void CloseAllDocuments(bool endSession);
};
ORVA_HOST_API COrvaDocTemplate* orvaDocTemplate();

// Prints the current view once (the headless host has one view and no printer: the print is counted
// and reported on the command line); false without a current document.
ORVA_HOST_API bool ovPrintCurrentView();

namespace ovhost {
// How many prints ovPrintCurrentView made.
ORVA_HOST_API int32_t printCount();
// How the host gets the automation object of each document it opens, and lets it go when the document
// closes (the program sets it; without it documents have none).
struct DocumentAutomation {
  std::function<IDispatch*(COrvaDoc*)> create;
  std::function<void(IDispatch*)> detach;
};
ORVA_HOST_API void setDocumentAutomation(DocumentAutomation automation);
// The document events (_EOrvaDocument) to the sinks of a document's automation object, each through
// IDispatch::Invoke with the event's id; args in Invoke's order (the last first).
ORVA_HOST_API void raiseDocumentEvent(COrvaDoc* document, int32_t id, VARIANT* args, uint32_t count);
// Runs the host commands posted through the I/O manager (the host does before each script line).
ORVA_HOST_API void runPostedCommands();
// The sinks of an object's first connection point, counted (the caller releases them).
ORVA_HOST_API std::vector<IDispatch*> eventSinks(IDispatch* source);
}  // namespace ovhost
