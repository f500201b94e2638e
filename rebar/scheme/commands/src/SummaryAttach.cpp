// The module-wide reactors of the scheme plug-in and the drawings that carry its database reactor.
#include "DbHostAppServices.h"
#include "OvOutput.h"
#include "SchemeSketch.h"
#include "SummaryReactors.h"

namespace {

OdSmartPtr<YlRcSummaryDocReactor> g_docReactor;
OdSmartPtr<YlRcSummaryEditorReactor> g_editorReactor;
// Entry i of the reactors is the one registered with entry i of the drawings.
OdArray<OdDbDatabase*> g_attachedDatabases;
OdArray<OdSmartPtr<YlRcSummaryDbReactor>> g_attachedReactors;

int indexOfDatabase(const OdDbDatabase* database) {
  for (unsigned i = 0; i < g_attachedDatabases.size(); ++i)
    if (g_attachedDatabases[i] == database) return int(i);
  return -1;
}

void attach(OdDbDatabase* database) {
  if (!database || indexOfDatabase(database) >= 0) return;
  OdSmartPtr<YlRcSummaryDbReactor> reactor = OdRxObjectImpl<YlRcSummaryDbReactor>::createObject();
  database->addReactor(reactor.get());
  g_attachedDatabases.append(database);
  g_attachedReactors.append(reactor);
}

void detachAt(unsigned i) {
  g_attachedDatabases[i]->removeReactor(g_attachedReactors[i].get());
  g_attachedDatabases.removeAt(i);
  g_attachedReactors.removeAt(i);
}

}  // namespace

// A picture, plot or written copy of a drawing shows its schemes as a save would file them (the update a
// save runs first), also before the step that changed it is over.
static void updateBeforeOutput(OdDbDatabase* database) {
  if (!g_docReactor.isNull()) g_docReactor->updatePending(database);
}

void StartSummaryReactors() {
  g_docReactor = OdRxObjectImpl<YlRcSummaryDocReactor>::createObject();
  g_editorReactor = OdRxObjectImpl<YlRcSummaryEditorReactor>::createObject();
  OvApDocManager* documents = ovDocManagerPtr();
  if (documents) documents->addReactor(g_docReactor.get());
  if (OvEditor* editor = ovEditor) editor->addReactor(g_editorReactor.get());
  ovedAddOutputHook(updateBeforeOutput);
  if (!documents) return;
  // The drawings open before the module came became current without it: none would hear its notices.
  for (int32_t i = 0; i < documents->documentCount(); ++i)
    if (OvApDocument* document = documents->documentAt(i)) attach(document->database());
}

void StopSummaryReactors() {
  if (OvApDocManager* documents = ovDocManagerPtr())
    if (!g_docReactor.isNull()) documents->removeReactor(g_docReactor.get());
  if (OvEditor* editor = ovEditor)
    if (!g_editorReactor.isNull()) editor->removeReactor(g_editorReactor.get());
  ovedRemoveOutputHook(updateBeforeOutput);
  // The code of the drawings' reactors goes with the module: none may stay registered.
  while (!g_attachedDatabases.isEmpty()) detachAt(g_attachedDatabases.size() - 1);
  StopWatchingPlacedBars();
  g_docReactor.release();
  g_editorReactor.release();
}

YlRcSummaryDocReactor* SummaryDocReactor() { return g_docReactor.get(); }
const OdArray<OdDbDatabase*>& SummaryAttachedDatabases() { return g_attachedDatabases; }
unsigned SummaryAttachedReactorCount() { return g_attachedReactors.size(); }

void DetachSummaryDatabase(OdDbDatabase* database) {
  const int i = indexOfDatabase(database);
  if (i >= 0) detachAt(unsigned(i));
}

// Only a started module attaches: the base plug-in also calls this in a module file it merely opened for
// the call and frees right after, which would leave the reactor's code unloaded under the drawing.
extern "C" int32_t PvReoLoadDwg() { return AttachWorkingSummaryDatabase(); }

// A drawing read from a file is settled as it is met for the first time, before it is attached; a new
// drawing has nothing filed to settle.
int32_t AttachWorkingSummaryDatabase() {
  if (g_docReactor.isNull()) return 0;
  OdDbDatabase* database = oddbHostAppServices()->workingDatabase();
  if (!database || indexOfDatabase(database) >= 0) return 0;
  OvApDocManager* documents = ovDocManagerPtr();
  if (documents && !database->getFilename().isEmpty()) g_docReactor->settleRead(documents->document(database));
  attach(database);
  return 0;
}

extern "C" int32_t PvReoUnloadDwg() {
  DetachSummaryDatabase(oddbHostAppServices()->workingDatabase());
  return 0;
}

extern "C" int32_t notifySummaryRfrExploded(const OdDbObjectId& row, const OdArray<OdDbObjectId>& newIds) {
  YlRcSummaryDocReactor* reactor = SummaryDocReactor();
  OvApDocManager* documents = ovDocManagerPtr();
  if (!reactor || !documents || !row.isValid() || !row.database()) return 0;
  OvApDocument* document = documents->document(row.database());
  if (!document) return 0;
  SummaryIdList& exploded = reactor->getDocData(document)->references[row].explodedIds;
  for (const OdDbObjectId& id : newIds) exploded.add(id);
  return 0;
}
