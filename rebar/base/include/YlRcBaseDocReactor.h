// The base plug-in's reactors: one working settings store per open document, written into the drawing's
// settings object before the drawing is saved or copied out.
#pragma once

#include "PvReoBaseApi.h"
#include "PvReoReactors.h"
#include "TZDataStore.h"

class PVREOBASE_API YlTzBaseDocData {
public:
  explicit YlTzBaseDocData(OvApDocument* doc) : document(doc) {}
  virtual ~YlTzBaseDocData();

  OvApDocument* document;
  bool loaded = false;
  TZDataStore store;
};

class PVREOBASE_API YlRcBaseDocReactor : public PvReoDocumentReactor {
public:
  YlRcBaseDocReactor();
  ~YlRcBaseDocReactor() override;

  // Finds or creates the document's data (registry defaults, then once the drawing). Null for null.
  TZDataStore* getDocData(OvApDocument* document);
  TZDataStore* getCurrentSettings();
  void setCurrentSettings(const TZDataStore* store);
  // Copies into every listed entry of the document; creates none.
  void setDocSettings(const TZDataStore* store, OvApDocument* document);
  // Number of listed entries (tests and diagnostics).
  unsigned entryCount() const { return m_entries.size(); }

  // The drawing's settings object read back by an undo or redo, from `was` to `now`: when its units or
  // formats change and the document's working store held what the object did (nothing changed beside it
  // since), the store takes `now`, as the texts built in those units come back with the same step.
  void settingsFiledBack(OdDbDatabase* database, const TZDataStore& was, const TZDataStore& now);

  static void saveSettingsToDrawing(OdDbDatabase* database, const TZDataStore* store);
  static void loadSettingsFromDrawing(OdDbDatabase* database, YlTzBaseDocData* data);

  void documentCreated(OvApDocument*) override {}
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode, OvApDocument::LockMode,
                               const char16_t*) override {}
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                  OvApDocument::LockMode, const char16_t*) override {}
  void documentBecameCurrent(OvApDocument* document) override;
  void documentToBeDestroyed(OvApDocument* document) override;

private:
  OdArray<YlTzBaseDocData*> m_entries;
};

class PVREOBASE_API YlRcBaseEditorReactor : public PvReoEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase* database) override;
  // Writes the saved database's own document settings into it.
  void beginSave(OdDbDatabase* database, const char16_t* intendedName) override;
  // A write to DXF (a save to a .dxf name or DXFOUT) that filed rebar entities tells the user once that
  // their own data stays only in DWG.
  void saveComplete(OdDbDatabase* database, const char16_t* actualName) override;
  void beginDxfOut(OdDbDatabase* database) override;
  void dxfOutComplete(OdDbDatabase* database) override;
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  void endDeepClone(OdDbIdMapping&) override {}
  void commandCancelled(const char16_t*) override {}
  void commandEnded(const char16_t*) override {}
  void commandFailed(const char16_t*) override {}
  // QSAVE, SAVE, SAVEAS, WBLOCK and INSERT (an optional leading '_', any case) write the settings first.
  void commandWillStart(const char16_t* commandName) override;
  void beginDeepCloneXlation(OdDbIdMapping&, OdResult*) override {}
};

// The module's reactors while it is loaded (null before initApp).
PVREOBASE_API YlRcBaseDocReactor* pvReoBaseDocReactor();
PVREOBASE_API YlRcBaseEditorReactor* pvReoBaseEditorReactor();
// Calls the named export (no arguments) of each notified rebar module in the base plug-in's folder.
PVREOBASE_API void NotifyRebarModules(const char* exportName);
// Folder of PvReoBase.orx with its trailing backslash, at most 260 characters; empty when unknown.
std::u16string pvReoBaseFolder();
