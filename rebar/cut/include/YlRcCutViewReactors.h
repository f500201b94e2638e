// The cut view plug-in's document and database reactors, the per-document change records they keep, and
// what the copying of cut views shares with the tests.
#pragma once

#include <cstdint>
#include <map>

#include "PvReoCutViewApi.h"
#include "StubTable.h"
#include "PvReoReactors.h"
#include "YlRcCutViewEditorReactor.h"
#include "YlRcDocData.h"

class YlRcCutView;

// Owns the change record of every open document and runs the processing when a modeless operation gives
// the document's write lock back.
class PVREOCUTVIEW_API YlRcCutViewDocReactor : public PvReoDocumentReactor {
public:
  ~YlRcCutViewDocReactor() override { documentRecords.clear(); }

  void documentCreated(OvApDocument*) override {}
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                               OvApDocument::LockMode, const char16_t*) override {}
  void documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                  OvApDocument::LockMode myNewMode, OvApDocument::LockMode currentMode,
                                  const char16_t* globalCommandName) override;
  void documentBecameCurrent(OvApDocument*) override {}
  void documentToBeDestroyed(OvApDocument* document) override;

  // The record of the document, made empty at the first call; null for no document.
  YlRcDocData* getDocData(OvApDocument* document);

  std::map<OvApDocument*, YlRcDocData> documentRecords;
};
typedef OdSmartPtr<YlRcCutViewDocReactor> YlRcCutViewDocReactorPtr;

// One per drawing: notes in the record of the drawing's document what a command does to cut views, bar
// cuts and bar references. A bar reference appended by a laying command (YLRCINSERTTOCUT,
// YLRCCREATEROWFROMBARS, YLRCMAKEDEFBAR) is noted as a modified one: it may never be modified again before
// the command ends, and its views give it its cuts then.
class PVREOCUTVIEW_API YlRcCutViewDbReactor : public PvReoDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
};
typedef OdSmartPtr<YlRcCutViewDbReactor> YlRcCutViewDbReactorPtr;

// What the database reactor notes of a modified or erased object in the record of the object's document;
// the tests note into a record of their own.
PVREOCUTVIEW_API void NoteObjectModified(YlRcDocData& data, const OdDbObject* object);
PVREOCUTVIEW_API void NoteObjectErased(YlRcDocData& data, const OdDbObject* object, bool erased);
// At a command's end, in the command's step: what the draws noted set right, the noted row and arc
// dimensions rebuilt from their bars, then the noted views' frames set, each as it is shown.
PVREOCUTVIEW_API void RenewNotedFrames(YlRcDocData& data);

// The module's start and shutdown: the editor and document reactors added, then removed with every
// drawing's database reactor.
void StartCutViewReactors();
void StopCutViewReactors();
// The module's reactors while it is started, else null.
PVREOCUTVIEW_API YlRcCutViewEditorReactor* CutViewEditorReactor();
PVREOCUTVIEW_API YlRcCutViewDocReactor* CutViewDocReactor();
// Whether an undo or redo runs, as the module's editor reactor heard it (false while it is not started).
PVREOCUTVIEW_API bool CutViewUndoRedoRunning();
// The record of the host's current document; null without one or while the module is not started.
PVREOCUTVIEW_API YlRcDocData* GetCurrentDocData();
// The record of the document of the database; null for a database without document.
PVREOCUTVIEW_API YlRcDocData* DocDataOfDatabase(const OdDbDatabase* database);
// The drawings that carry the module's database reactor, and its reactor on one (null: none).
PVREOCUTVIEW_API unsigned CutViewAttachedDatabaseCount();
PVREOCUTVIEW_API YlRcCutViewDbReactor* CutViewDatabaseReactor(const OdDbDatabase* database);

// Attach and detach the database reactor of the working drawing; the base plug-in calls them by name.
extern "C" PVREOCUTVIEW_API int32_t PvReoLoadDwg();
extern "C" PVREOCUTVIEW_API int32_t PvReoUnloadDwg();

// The pairs of one copy, indexed once for the copy: the copy of a source object or the source of a copy,
// as the first pair naming the id gives it.
class PVREOCUTVIEW_API CloneCounterparts {
public:
  explicit CloneCounterparts(const OdDbIdMapping& idMap);
  // Null for a null id or one no pair names.
  OdDbObjectId lookup(const OdDbObjectId& id) const;

private:
  // The place of the first pair naming a stub as its key or as its value; flat, as a copy of a view of
  // 10,000 cuts indexes as many pairs.
  struct Slot {
    const OdDbStub* stub = nullptr;
    std::size_t at = 0;
  };
  const OdDbIdMapping& m_map;
  StubTable<Slot, StubKeys<Slot>> m_byKey, m_byValue;
};

// The counterpart of one id; a walk over the pairs, for a single look-up.
PVREOCUTVIEW_API OdDbObjectId lookupCloneCounterpart(const OdDbObjectId& id, const OdDbIdMapping& idMap);
// Links the copied view (open for write) to the copies of its source view's objects.
PVREOCUTVIEW_API void fixClonedCutView(YlRcCutView* clone, const CloneCounterparts& counterparts);
