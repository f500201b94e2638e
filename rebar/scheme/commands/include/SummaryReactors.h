// The three reactors that keep the schemes of every open drawing true to their bars: each drawing's
// database reactor notes what a command changes, the document reactor runs one update over the notes when
// the command gives back the drawing's write lock, and the editor reactor runs it itself at the start and
// end of the commands that move, copy, erase or edit bars.
#pragma once

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "DbObjectId.h"
#include "OdArray.h"
#include "OdString.h"
#include "OvEd.h"
#include "PvReoBarSummaryApi.h"
#include "PvReoReactors.h"
#include "YlRcDocData.h"

// Ids in the order they came, each valid id once: the list indexed in a flat table beside it (the cut
// view's change record's index), so that a command touching many objects notes them in linear time (the
// list doubles its room as it grows: the kit's arrays grow by a fixed step otherwise).
class PVREOBARSUMMARY_API SummaryIdList {
public:
  SummaryIdList() : m_ids(0, -100) {}
  // The index the id took; -1 for an invalid id or one listed already.
  int add(const OdDbObjectId& id);
  bool contains(const OdDbObjectId& id) const;
  const OdArray<OdDbObjectId>& ids() const { return m_ids; }
  unsigned size() const { return m_ids.size(); }
  bool empty() const { return m_ids.isEmpty(); }
  void clear();

private:
  OdArray<OdDbObjectId> m_ids;
  DocIdIndex m_index;
};

// What became of one bar reference or row of bars (the key of its entry).
struct PVREOBARSUMMARY_API YlRcSummaryRefData {
  bool erased = false;
  SummaryIdList explodedIds;  // the references that took the row's place when it was exploded
  SummaryIdList memberIds;    // modified references of the row
};

// What one update took from one scheme as it let erased references go, kept so that the references brought
// back (OOPS) give the scheme back what it had: the ids only, with their places, as a scheme may hold every
// bar of a drawing.
struct PVREOBARSUMMARY_API SummaryDropped {
  OdDbObjectId scheme;
  std::vector<std::pair<unsigned, OdDbObjectId>> taken;  // the references it lost, at their indexes before
  std::vector<OdDbObjectId> added;                        // and those the update put in (a row's members)
  bool extended = false;                                  // the scheme's role before
  bool erasedHere = false;                                // the update erased the scheme, left with nothing to show
};

// The notes of one document between two updates.
struct PVREOBARSUMMARY_API YlRcSummaryDocData {
  SummaryIdList modifiedDefinitions;
  SummaryIdList modifiedReferences;
  SummaryIdList modifiedFormworks;
  SummaryIdList modifiedSchemes;  // but schemes at a cut; the grip stretch rebuilds them
  SummaryIdList erasedDefinitions;
  SummaryIdList erasedReferences;
  SummaryIdList erasedSchemes;
  bool formworksScanned = false;  // an update has listed the formworks of model space
  bool readSettled = false;       // the drawing as read was settled (`settleRead`), once
  SummaryIdList formworks;        // only ever grows
  std::map<OdDbObjectId, YlRcSummaryRefData> references;
  SummaryIdList unerasedReferences;  // references brought back outside undo and redo (OOPS)
  // What updates took from the schemes, by the update's order: later drops are given back first, so that each
  // reference finds its place. Per erased reference, the drops its erase made; replaced by its next erase,
  // dropped when it comes back. An ERASE forgets them all: the host's OOPS brings back only the last one.
  std::map<unsigned, SummaryDropped> drops;
  std::map<OdDbObjectId, std::vector<unsigned>> dropped;
  unsigned dropCount = 0;

  // Whether an update has anything to take (the stretched schemes are the grip stretch's own).
  bool pending() const;
};

class PVREOBARSUMMARY_API YlRcSummaryDocReactor : public PvReoDocumentReactor {
public:
  void documentCreated(OvApDocument*) override {}
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode, OvApDocument::LockMode,
                               const char16_t*) override {}
  // Runs the update when a command gives the write lock back (4 to 2, named "#" and the command).
  void documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                  OvApDocument::LockMode myNewMode, OvApDocument::LockMode currentMode,
                                  const char16_t* globalCommandName) override;
  void documentBecameCurrent(OvApDocument*) override {}
  // Drops the document's notes; a drawing still attached loses its database reactor as well.
  void documentToBeDestroyed(OvApDocument* document) override;

  // The document's notes, made when missing; null for a null document.
  YlRcSummaryDocData* getDocData(OvApDocument* document);
  // The notes of a document when it has some; nothing is made.
  YlRcSummaryDocData* findDocData(OvApDocument* document) const;
  // The update of the schemes of the document's drawing after the notes; nothing without a drawing.
  void updateSchemes(OvApDocument* document);
  // The update of the drawing's schemes when its notes hold anything; nothing else costs.
  void updatePending(OdDbDatabase* database);
  // A drawing read, once it is the working one: its elements listed for the schemes' counts, and every
  // scheme filed invalid rebuilt and every bubble laid out, unrecorded, as the drawing it opens as.
  void settleRead(OvApDocument* document);

private:
  std::map<OvApDocument*, YlRcSummaryDocData> m_data;
};

class PVREOBARSUMMARY_API YlRcSummaryEditorReactor : public PvReoEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase*) override {}
  // A drawing saved or written as DXF before the step that changed it gave its lock back (a save inside an
  // automation block, of a drawing it edited in the background) takes the update first, in that step.
  void beginSave(OdDbDatabase* database, const char16_t*) override;
  void beginDxfOut(OdDbDatabase* database) override;
  void saveComplete(OdDbDatabase*, const char16_t*) override {}
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  void endDeepClone(OdDbIdMapping&) override {}
  void commandCancelled(const char16_t*) override {}
  void commandEnded(const char16_t* commandName) override;
  void commandFailed(const char16_t*) override {}
  void commandWillStart(const char16_t* commandName) override;
  void beginDeepCloneXlation(OdDbIdMapping&, OdResult*) override {}

  // Upper case without one leading "_".
  static OdString normalize(const char16_t* commandName);
  static bool inStartList(const OdString& name);
  static bool inEndList(const OdString& name);
};

class PVREOBARSUMMARY_API YlRcSummaryDbReactor : public PvReoDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectUnAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectReAppended(const OdDbDatabase*, const OdDbObject*) override {}
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
};

// ---- module-wide state (the module object starts and stops it)
// Brings the document and editor reactors up; the drawings are attached one by one by PvReoLoadDwg.
void StartSummaryReactors();
// Takes both reactors off the host and every attached drawing's reactor off its drawing.
void StopSummaryReactors();
PVREOBARSUMMARY_API YlRcSummaryDocReactor* SummaryDocReactor();
// The drawings that carry a database reactor of this module, in the order they were attached.
PVREOBARSUMMARY_API const OdArray<OdDbDatabase*>& SummaryAttachedDatabases();
PVREOBARSUMMARY_API unsigned SummaryAttachedReactorCount();
// Detaches that drawing's reactor, when it has one.
void DetachSummaryDatabase(OdDbDatabase* database);
// What PvReoLoadDwg does; the module's own calls take this one, as other plug-ins export PvReoLoadDwg too.
int32_t AttachWorkingSummaryDatabase();

extern "C" PVREOBARSUMMARY_API int32_t PvReoLoadDwg();
extern "C" PVREOBARSUMMARY_API int32_t PvReoUnloadDwg();
// The units command changed the working drawing's units or number formats: every scheme of model space is
// built again in them, in the command's step (else it shows the old units until an edit of its bars).
extern "C" PVREOBARSUMMARY_API void changeDocSchemes();
// The scheme's explode of a row tells which references took the row's place.
extern "C" PVREOBARSUMMARY_API int32_t notifySummaryRfrExploded(const OdDbObjectId& row,
                                                                const OdArray<OdDbObjectId>& newIds);
