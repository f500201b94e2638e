// The plug-in's three reactors at work: the database reactor notes what a command does, the editor reactor
// processes the notes when certain commands end, the document reactor keeps the records and processes them
// when a modeless operation gives its lock back. The module-wide reactors and attached drawings live here.
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>

#include "BarCutEditing.h"
#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DbFile.h"
#include "DbText.h"
#include "DrawingHelpers.h"
#include "OvHost.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcCutViewReactors.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut2d.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "sds.h"
#include "win/text.h"

namespace {

YlRcCutViewEditorReactorPtr g_editorReactor;
YlRcCutViewDocReactorPtr g_docReactor;
// Entry i of the reactors is the one added to entry i of the drawings.
OdArray<OdDbDatabase*> g_databases;
OdArray<YlRcCutViewDbReactorPtr> g_databaseReactors;

int indexOfDatabase(const OdDbDatabase* database) {
  for (unsigned i = 0; i < g_databases.size(); ++i)
    if (g_databases[i] == database) return static_cast<int>(i);
  return -1;
}

void attach(OdDbDatabase* database) {
  if (!database || indexOfDatabase(database) >= 0) return;
  YlRcCutViewDbReactorPtr reactor = OdRxObjectImpl<YlRcCutViewDbReactor>::createObject();
  database->addReactor(reactor.get());
  g_databases.append(database);
  g_databaseReactors.append(reactor);
}

void detachAt(unsigned i) {
  g_databases[i]->removeReactor(g_databaseReactors[i].get());
  g_databases.removeAt(i);
  g_databaseReactors.removeAt(i);
}

bool isOneOf(const std::u16string& name, std::initializer_list<const char16_t*> names) {
  for (const char16_t* n : names)
    if (name == n) return true;
  return false;
}

// The commands that change much of the drawing: nothing but the views is noted while they run.
bool isLongCommand(const std::u16string& name) {
  return isOneOf(name, {u"YLRCNEWELEMENT", u"YLRCNEWFORMWORK", u"YLRCSETACTUALELEMENT", u"YLRCSETTINGVIEW",
                        u"YLRCDRAWINGEXPLODE", u"YLRCCOPYALL"});
}

// The laying commands, whose end processes the notes.
bool isLayingCommand(const std::u16string& name) {
  return isOneOf(name, {u"YLRCINSERTTOCUT", u"YLRCCREATEROWFROMBARS", u"YLRCMAKEDEFBAR"});
}

// The innermost running command; none when the host has no answer.
std::optional<std::u16string> runningCommand() { return InnermostCommandIfKnown(); }

void listLabels(YlRcDocData& data, const YlRcCutView& view) {
  for (const OdDbObjectId& label : {view.getTextId(), view.getScaleId()})
    if (label.isValid()) data.labelViews[label.stub()] = view.objectId();
}

// The view whose title or scale label the text is, if any. A view open for write when the list is made
// is listed by its own change.
OdDbObjectId viewOfLabel(YlRcDocData& data, const OdDbObject& text) {
  OdDbDatabase* db = text.database();
  if (!data.labelViewsKnown && db) {
    OdDbObjectPtr opened;
    if (db->getModelSpaceId().openObject(opened, OdDb::kForRead) != eOk) return OdDbObjectId();
    const OdDbBlockTableRecord* space = OdDbBlockTableRecord::cast(opened).get();
    if (!space) return OdDbObjectId();
    data.labelViewsKnown = true;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbObjectPtr entity;
      if (it->objectId().openObject(entity, OdDb::kForRead) != eOk) continue;
      if (const YlRcCutView* view = YlRcCutView::cast(entity).get()) listLabels(data, *view);
    }
  }
  const auto found = data.labelViews.find(text.objectId().stub());
  return found == data.labelViews.end() ? OdDbObjectId() : found->second;
}

// The view whose frame the object's change moves: a bar cut's, a 2D formwork cut's, a title's or a scale
// label's, or the view itself. An undo brings the view back from its own record.
void noteFrameContent(YlRcDocData& data, const OdDbObject* object) {
  const YlRcCutView* changedView = YlRcCutView::cast(object).get();
  if (changedView) listLabels(data, *changedView);
  if (object->isUndoing() || (object->database() && object->database()->isUndoing())) return;
  OdDbObjectId view;
  if (changedView)
    view = object->objectId();
  else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
    view = cut->getCutViewId();
  else if (const YlRcFormworkCut2d* image = YlRcFormworkCut2d::cast(object).get())
    view = image->getCutViewId();
  else if (object->isKindOf(OdDbText::desc()))
    view = viewOfLabel(data, *object);
  if (view.isValid() && data.framesNoted.insert(view.stub()).second) data.framesToRenew.append(view);
}

void noteChainOf(YlRcDocData& data, const OdDbObjectId& id) {
  if (id.isValid() && data.chainsNoted.insert(id.stub()).second) data.chainsToRenew.append(id);
}

// A row or arc dimension changed by the command, or whose bar cut it changed, is rebuilt from its bars at the
// command's end: a transform or a notification leaves parts of its chain for that rebuild, and a cut set
// anew from its bars (a view's copy) tells its dimensions nothing.
void noteChain(YlRcDocData& data, const OdDbObject* object) {
  if (object->isUndoing() || (object->database() && object->database()->isUndoing()) || object->isErased()) return;
  if (object->isKindOf(YlShBarRowDimension::desc())) return noteChainOf(data, object->objectId());
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get())
    if (const OdArray<OdDbObjectId>* dimensions = cut->getDimIdArr())
      for (const OdDbObjectId& id : *dimensions) noteChainOf(data, id);
}

// A renewal that fails leaves the rest of the command's end to run: an OdError is a refusal (the object
// cannot be written now) and passes in silence, anything else is told on the command line.
template <class Renew>
void renewOrTell(const char16_t* what, const OdDbObjectId& id, Renew renew) {
  try {
    renew();
  } catch (const OdError&) {
  } catch (const std::exception& e) {
    ovPrintf(u"\n%ls %ls could not be renewed: %ls\n", what, id.getHandle().ascii().c_str(),
             OdString(win::utf8ToUtf16(e.what()).c_str()).c_str());
  } catch (...) {
    ovPrintf(u"\n%ls %ls could not be renewed.\n", what, id.getHandle().ascii().c_str());
  }
}

// What the draws found: the views let their gone cuts go, the dimensions without bars go, the dimensions
// whose rows differ gather them and their chains follow.
void setRightWhatDrawsFound(YlRcDocData& data) {
  const OdArray<OdDbObjectId> views = data.goneCutsToDrop, dimensions = data.dimensionsWithoutBars,
                              gathering = data.rowsToGather;
  data.goneCutsToDrop.clear();
  data.goneCutsNoted.clear();
  data.dimensionsWithoutBars.clear();
  data.withoutBarsNoted.clear();
  data.rowsToGather.clear();
  data.rowsNoted.clear();
  for (const OdDbObjectId& id : views) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForWrite);
    if (view.openStatus() == eOk) renewOrTell(u"Cut view", id, [&] { view.object()->dropGoneBarCuts(); });
  }
  for (const OdDbObjectId& id : dimensions) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
    if (dimension.openStatus() == eOk) renewOrTell(u"Dimension", id, [&] { dimension.object()->eraseWhenBarsGone(); });
  }
  for (const OdDbObjectId& id : gathering) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
    if (dimension.openStatus() != eOk) continue;
    renewOrTell(u"Dimension", id, [&] { dimension.object()->addIdenticalRowsPub(); });
    noteChainOf(data, id);
  }
}

// Before the frames: a chain is drawn in its view.
void renewNotedChains(YlRcDocData& data) {
  const OdArray<OdDbObjectId> dimensions = data.chainsToRenew;
  data.chainsToRenew.clear();
  data.chainsNoted.clear();
  for (const OdDbObjectId& id : dimensions) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
    if (dimension.openStatus() != eOk) continue;
    // A dimension that cannot be rebuilt keeps its record; its draw shows what it can.
    renewOrTell(u"Dimension", id, [&] { dimension.object()->renewChain(); });
  }
}

// A command's motions end with it in every drawing: automation moves views of drawings not current.
void forgetViewMotions() {
  if (!g_docReactor.get()) return;
  for (auto& [document, record] : g_docReactor->documentRecords) record.viewMotion.clear();
}

void updateExtentsOf(const OdDbObjectId& id, bool eraseCollapsed) {
  PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForWrite, true);
  if (view.openStatus() == eOk) view.object()->updateExtents(eraseCollapsed);
}

}  // namespace

// ---- the module's reactors

void StartCutViewReactors() {
  g_editorReactor = OdRxObjectImpl<YlRcCutViewEditorReactor>::createObject();
  if (OvEditor* editor = ovEditor) editor->addReactor(g_editorReactor.get());
  g_docReactor = OdRxObjectImpl<YlRcCutViewDocReactor>::createObject();
  OvApDocManager* documents = ovDocManagerPtr();
  if (!documents) return;
  documents->addReactor(g_docReactor.get());
  // The drawings open before the module came, the host's start-up one among them, became current without
  // it: none would hear its notices.
  for (int32_t i = 0; i < documents->documentCount(); ++i)
    if (OvApDocument* document = documents->documentAt(i)) attach(document->database());
}

void StopCutViewReactors() {
  if (OvApDocManager* documents = ovDocManagerPtr())
    if (!g_docReactor.isNull()) documents->removeReactor(g_docReactor.get());
  if (OvEditor* editor = ovEditor)
    if (!g_editorReactor.isNull()) editor->removeReactor(g_editorReactor.get());
  // The drawings' reactors go with the module's code: none may be told anything after it.
  while (!g_databases.isEmpty()) detachAt(g_databases.size() - 1);
  g_docReactor.release();
  g_editorReactor.release();
}

YlRcCutViewEditorReactor* CutViewEditorReactor() { return g_editorReactor.get(); }
YlRcCutViewDocReactor* CutViewDocReactor() { return g_docReactor.get(); }
bool CutViewUndoRedoRunning() { return g_editorReactor.get() && g_editorReactor->undoRedoRunning; }

YlRcDocData* GetCurrentDocData() {
  OvApDocManager* documents = ovDocManagerPtr();
  if (!g_docReactor.get() || !documents) return nullptr;
  return g_docReactor->getDocData(documents->curDocument());
}

YlRcDocData* DocDataOfDatabase(const OdDbDatabase* database) {
  OvApDocManager* documents = ovDocManagerPtr();
  if (!g_docReactor.get() || !documents || !database) return nullptr;
  return g_docReactor->getDocData(documents->document(database));
}

namespace {
void noteOnce(const OdDbObjectId& id, OdArray<OdDbObjectId> YlRcDocData::*list,
              std::unordered_set<OdDbStub*> YlRcDocData::*noted) {
  YlRcDocData* data = id.isValid() ? DocDataOfDatabase(id.database()) : nullptr;
  if (data && !data->renewingFrames && (data->*noted).insert(id.stub()).second) (data->*list).append(id);
}
}  // namespace

void NoteDimensionWithoutBars(const OdDbObjectId& dimension) {
  noteOnce(dimension, &YlRcDocData::dimensionsWithoutBars, &YlRcDocData::withoutBarsNoted);
}

void NoteGoneCutsOfView(const OdDbObjectId& view) {
  noteOnce(view, &YlRcDocData::goneCutsToDrop, &YlRcDocData::goneCutsNoted);
}

void NoteRowsToGather(const OdDbObjectId& dimension) {
  noteOnce(dimension, &YlRcDocData::rowsToGather, &YlRcDocData::rowsNoted);
}

unsigned CutViewAttachedDatabaseCount() { return g_databases.size(); }

YlRcCutViewDbReactor* CutViewDatabaseReactor(const OdDbDatabase* database) {
  const int i = indexOfDatabase(database);
  return i < 0 ? nullptr : g_databaseReactors[static_cast<unsigned>(i)].get();
}

namespace {
bool readFromDxf(const OdDbDatabase* database) { return odDbOriginalFileType(database) == OdDb::kDxf; }

// A drawing filed while the views' draws still labelled their marks may bring a mark that reads otherwise
// (renamed and filed before a draw). Each view's mark takes its name as the drawing opens, with undo off:
// else it showed, plotted and saved the old label until a command changed that view.
// The same walk lists the views' labels, which a label's change would otherwise walk model space for.
void labelMarksOfViews(YlRcDocData& data, OdDbDatabase* database) {
  OdArray<OdDbObjectId> views;
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
    if (space.isNull()) return;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (const YlRcCutView* view = YlRcCutView::cast(entity).get()) {
        views.append(it->objectId());
        listLabels(data, *view);
      }
    }
    data.labelViewsKnown = true;
  }
  if (views.isEmpty()) return;
  const bool wasOff = database->undoRecordingDisabled();
  database->disableUndoRecording(true);
  for (const OdDbObjectId& id : views) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() == eOk) renewOrTell(u"Cut view", id, [&] { view.object()->labelOwnerMark(); });
  }
  database->disableUndoRecording(wasOff);
}

// A drawing read from DXF brings its row dimensions without bars (DXF files no reinforcement data, as DXFOUT
// tells): they go as the drawing opens, once, with undo off, before its reactor is attached. Left in, they
// drew nothing, and the first command that drew, a REGEN among them, erased them in its step. Its
// descriptions, which come describing nothing, are laid out then too: else their first draw did it, outside
// any step.
void SettleReadDrawing(OdDbDatabase* database) {
  OvApDocManager* documents = ovDocManagerPtr();
  YlRcDocData* data = documents && g_docReactor.get() ? g_docReactor->getDocData(documents->document(database)) : nullptr;
  if (!data || data->readSettled) return;
  data->readSettled = true;
  labelMarksOfViews(*data, database);
  if (!readFromDxf(database)) return;
  OdArray<OdDbObjectId> dimensions, descriptions;
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(database->getBlockTableId().openObject());
  if (blocks.isNull()) return;
  for (OdDbSymbolTableIteratorPtr b = blocks->newIterator(); !b->done(); b->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(b->getRecordId().openObject());
    if (block.isNull()) continue;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull()) continue;
      if (entity->isKindOf(YlShBarRowDimension::desc())) dimensions.append(it->objectId());
      else if (entity->isKindOf(YlShBarDescription::desc())) descriptions.append(it->objectId());
    }
  }
  blocks.release();
  const bool wasOff = database->undoRecordingDisabled();
  database->disableUndoRecording(true);
  for (const OdDbObjectId& id : dimensions) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(id, OdDb::kForWrite);
    if (dimension.openStatus() == eOk)
      renewOrTell(u"Dimension", id, [&] { dimension.object()->eraseWhenBarsGone(); });
  }
  for (const OdDbObjectId& id : descriptions) {
    PvReoDbObjectPointer<YlShBarDescription> description(id, OdDb::kForWrite);
    if (description.openStatus() == eOk)
      renewOrTell(u"Description", id, [&] { description.object()->followBars(); });
  }
  database->disableUndoRecording(wasOff);
}
}  // namespace

// Only a started module attaches: the base plug-in also calls this in a module file it merely opened for
// the call and frees right after.
int32_t PvReoLoadDwg() {
  if (g_docReactor.isNull()) return 0;
  OdDbDatabase* database = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  if (database && indexOfDatabase(database) < 0) SettleReadDrawing(database);
  attach(database);
  return 0;
}

int32_t PvReoUnloadDwg() {
  OdDbDatabase* database = oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
  const int i = indexOfDatabase(database);
  if (database && i >= 0) detachAt(static_cast<unsigned>(i));
  return 0;
}

// ---- the document reactor

YlRcDocData* YlRcCutViewDocReactor::getDocData(OvApDocument* document) {
  if (!document) return nullptr;
  return &documentRecords[document];
}

void YlRcCutViewDocReactor::documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                                       OvApDocument::LockMode myNewMode, OvApDocument::LockMode,
                                                       const char16_t* globalCommandName) {
  // A modeless operation, which locks under a "#" name, gives its write lock back.
  if (myCurrentMode != OvApDocument::kWrite || myNewMode != OvApDocument::kNotLocked) return;
  if (!document || !document->database() || !globalCommandName || globalCommandName[0] != u'#') return;
  YlRcDocData* data = getDocData(document);
  if (data->isUpdating()) return;
  data->processChanges();
  RenewNotedFrames(*data);
}

void YlRcCutViewDocReactor::documentToBeDestroyed(OvApDocument* document) {
  documentRecords.erase(document);
  // The drawing goes with its document: its reactor must not stay behind on freed memory, whichever
  // drawing is the working one meanwhile.
  const int i = document ? indexOfDatabase(document->database()) : -1;
  if (i >= 0) detachAt(static_cast<unsigned>(i));
}

// ---- the database reactor

void YlRcCutViewDbReactor::objectAppended(const OdDbDatabase* database, const OdDbObject* object) {
  if (!object) return;
  // A copy (COPY, MIRROR, a view's copy) takes its chain from its bars at the command's end.
  if (object->isKindOf(YlShBarRowDimension::desc())) {
    YlRcDocData* data = DocDataOfDatabase(database);
    if (data && !data->renewingFrames) noteChain(*data, object);
    return;
  }
  // A new view gets its title and scale label after its append, and its first close tells no change:
  // noted, it is opened at the command's end, where its labels are listed.
  if (object->isKindOf(YlRcCutView::desc())) {
    if (YlRcDocData* data = DocDataOfDatabase(database)) noteFrameContent(*data, object);
    return;
  }
  if (!object->isKindOf(YlRcBarReference::desc())) return;
  const std::optional<std::u16string> command = runningCommand();
  if (!command || !isLayingCommand(NormaliseCommandName(command->c_str()))) return;
  if (YlRcDocData* data = DocDataOfDatabase(database)) NoteObjectModified(*data, object);
}

void YlRcCutViewDbReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
  if (YlRcDocData* data = DocDataOfDatabase(database)) NoteObjectModified(*data, object);
}

void YlRcCutViewDbReactor::objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
  if (YlRcDocData* data = DocDataOfDatabase(database)) NoteObjectErased(*data, object, erased);
}

void NoteObjectModified(YlRcDocData& record, const OdDbObject* object) {
  YlRcDocData* data = &record;
  if (!object || record.renewingFrames) return;
  noteFrameContent(record, object);
  noteChain(record, object);
  if (object->isKindOf(YlRcCutView::desc())) data->addCutViewToUpdate(object->objectId());
  if (data->isUpdating()) return;
  if (object->isKindOf(YlRcBarCut::desc())) {
    data->addModifiedBarCut(object->objectId());
    return;
  }
  const YlRcBarReference* reference = YlRcBarReference::cast(object).get();
  if (!reference) return;
  DocIdArraysItem change;
  const std::optional<std::u16string> command = runningCommand();
  if (command) change.setText(command->c_str());
  const char16_t* name = change.getText();
  if (name && (IsUndoRedoCommand(name) || change.compareText(u"YLRCHOLECREATIONUNDO") == 0)) return;
  data->beginUpdate();
  struct Ended {
    YlRcDocData* data;
    ~Ended() { data->endUpdate(); }
  } ended{data};
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk || definition.object()->isThisBarTemp()) return;
  }
  OdDbObjectId formworkId;
  reference->getFormworkId(formworkId);
  const bool copying = name && (change.compareText(u"COPY") == 0 || change.compareText(u"MIRROR") == 0 ||
                                change.compareText(u"ARRAY") == 0 || change.compareText(u"YLRCMAKECUTVIEW") == 0 ||
                                change.compareText(u"") == 0);
  // Judged by the bar's own element: moved with another element's formwork, the bar moves alone and its
  // cuts are computed afresh, leaving the views whose depth it left. A copy's element is the copy of one
  // chosen, never chosen itself: copies are judged by the selection as a whole.
  const bool wholeModel = copying ? data->selectWholeModel() : data->selectWholeElement(formworkId);
  if (reference->getModifyFlag() != 1 && wholeModel && copying) return;
  change.referenceId = object->objectId();
  change.wholeModel = wholeModel;
  data->addBarReferenceChange(change);
  OdDbObjectPtr opened;
  OdResult status = formworkId.openObject(opened, OdDb::kForRead);
  if (status == eWasOpenForWrite) status = formworkId.openObject(opened, OdDb::kForNotify);
  const YlRcFormwork* formwork = status == eOk ? YlRcFormwork::cast(opened).get() : nullptr;
  if (!formwork) return;
  OdArray<OdDbObjectId> views;
  formwork->getCutViews(views);
  data->addCutViewsToUpdate(views);
}

void NoteObjectErased(YlRcDocData& record, const OdDbObject* object, bool erased) {
  YlRcDocData* data = &record;
  if (!object) return;
  noteFrameContent(record, object);
  if (data->isUpdating()) return;
  // An undo or redo brings the owners back as they were told: told again, they would keep an entry the undo
  // takes away. Only an erase or restore still waiting for its command's end is set right by it.
  if (object->isUndoing()) {
    const YlRcDocData::DocEraseRecords& records = data->eraseRecords;
    const OdDbObjectId id = object->objectId();
    const bool waiting =
        object->isKindOf(YlRcCutView::desc())
            ? records.hasErasedCutView(id)
            : records.erasedBarCutIndex.find(records.erasedBarCuts, id,
                                             [](const DocIdPairItem& r) { return r.objectId; }) >= 0;
    if (!waiting) return;
  }
  if (object->isKindOf(YlRcCutView::desc())) {
    data->eraseRecords.addErasedCutView(object->objectId());
  } else if (object->isKindOf(YlRcBarCut::desc())) {
    DocIdPairItem record(object->objectId());
    const std::optional<std::u16string> command = runningCommand();
    if (command) record.setText(command->c_str());
    record.erased = erased;
    data->eraseRecords.addBarCutErase(record);
  }
}

void RenewNotedFrames(YlRcDocData& data) {
  struct Renewing {
    explicit Renewing(YlRcDocData& data) : data(data) { data.renewingFrames = true; }
    ~Renewing() { data.renewingFrames = false; }
    YlRcDocData& data;
  } renewing(data);
  setRightWhatDrawsFound(data);
  renewNotedChains(data);
  const OdArray<OdDbObjectId> views = data.framesToRenew;
  data.framesToRenew.clear();
  data.framesNoted.clear();
  for (const OdDbObjectId& id : views) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    // A view made in the command got its labels while it was new, which tells no change.
    listLabels(data, *view.object());
    // A view the drawing refuses to write keeps its frame as filed. Its own mark takes its name here, in the
    // step that changed the view: no draw writes it.
    renewOrTell(u"Cut view", id, [&] {
      view.object()->renewFrame();
      view.object()->labelOwnerMark();
    });
  }
}

// ---- the editor reactor: the command events

// A command ending inside another leaves the frames to the outer one; U and REDO gave every view back
// from its own record.
void YlRcCutViewEditorReactor::renewFramesAtEnd(YlRcDocData& data) const {
  if (data.isUpdating()) return;
  if (!undoRedoRunning) return RenewNotedFrames(data);
  data.chainsToRenew.clear();
  data.chainsNoted.clear();
  data.goneCutsToDrop.clear();
  data.goneCutsNoted.clear();
  data.dimensionsWithoutBars.clear();
  data.withoutBarsNoted.clear();
  data.rowsToGather.clear();
  data.rowsNoted.clear();
  data.framesToRenew.clear();
  data.framesNoted.clear();
}

void YlRcCutViewEditorReactor::commandWillStart(const char16_t* commandName) {
  const std::u16string name = NormaliseCommandName(commandName);
  if (name == u"ORTHO") return;
  forgetViewMotions();
  BarCutEditing::ForgetStretchedBars();
  if (YlRcDocData* data = GetCurrentDocData()) {
    data->modifiedBarCuts.clear();
    data->forgetSelectWholeModel();
    if (isLongCommand(name)) data->beginUpdate();
  }
  undoRedoRunning = IsUndoRedoCommand(name.c_str());
}

namespace {
// Whether a bar changed by the command has its cuts computed afresh (moved without its element, stretched):
// such a bar may have left a view's depth or come into one.
bool anyBarComputedAfresh(const YlRcDocData& data) {
  for (const DocIdArraysItem& record : data.barReferenceChanges) {
    PvReoDbObjectPointer<YlRcBarReference> reference(record.referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk || BarCutEditing::RecomputedBy(record, *reference.object())) return true;
  }
  return false;
}
}  // namespace

void YlRcCutViewEditorReactor::commandEnded(const char16_t* commandName) {
  forgetViewMotions();
  YlRcDocData* data = GetCurrentDocData();
  const std::u16string name = NormaliseCommandName(commandName);
  if (data) {
    data->actualizeBarCutDescriptions();
    data->forgetSelectWholeModel();
    if (name == u"YLRCMAKECUTVIEW") {
      data->beginUpdate();
      sds_name last;
      OdDbObjectId id;
      if (sds_entlast(last) == RTNORM && ovdbGetObjectId(id, last) == eOk) updateExtentsOf(id, true);
      data->endUpdate();
    }
    if (isLongCommand(name)) data->endUpdate();
    if (isLayingCommand(name)) data->processChanges();
    if (isOneOf(name, {u"ERASE", u"STRETCH", u"YLRCRESTOREBIND", u"YLRCTRIMROW", u"YLRCSHUTDOWNMANAGER", u"OOPS"})) {
      // A command ending inside another keeps its notes for the outer one.
      if (data->isUpdating()) return;
      data->processChanges();
    }
    if (isOneOf(name, {u"MOVE", u"ROTATE", u"GRIP_STRETCH"})) {
      if (data->isUpdating()) return;
      // A view moved with what it shows keeps it, even when its frame has collapsed to a point. The views
      // stay noted with the changes of the bars moved meanwhile, which the next processing hands them: a bar
      // moved out of a view's depth leaves it, one moved in gets its cut.
      for (const OdDbObjectId& id : OdArray<OdDbObjectId>(data->cutViewsToUpdate)) updateExtentsOf(id, false);
      // Under a move of whole elements each cut went along with its bar: handed the records, the views
      // would only align every cut where it stands (100,000 of them under a ROTATE of everything).
      if (!anyBarComputedAfresh(*data)) data->cutViewsToUpdate.clear();
    }
    renewFramesAtEnd(*data);
  }
  undoRedoRunning = false;
}

void YlRcCutViewEditorReactor::commandCancelled(const char16_t* commandName) {
  forgetViewMotions();
  const std::u16string name = NormaliseCommandName(commandName);
  if (YlRcDocData* data = GetCurrentDocData()) {
    data->actualizeBarCutDescriptions();
    data->forgetSelectWholeModel();
    if (isLongCommand(name)) data->endUpdate();
    if (isOneOf(name, {u"YLRCINSERTTOCUT", u"YLRCMAKEDEFBAR"})) data->processChanges();
    renewFramesAtEnd(*data);
  }
  undoRedoRunning = false;
}

void YlRcCutViewEditorReactor::commandFailed(const char16_t* commandName) {
  forgetViewMotions();
  const std::u16string name = NormaliseCommandName(commandName);
  if (YlRcDocData* data = GetCurrentDocData()) {
    data->actualizeBarCutDescriptions();
    data->forgetSelectWholeModel();
    if (isLongCommand(name)) data->endUpdate();
    renewFramesAtEnd(*data);
  }
  undoRedoRunning = false;
}
