/*
 * Holds the module's shared state and the reactors that follow the host's editor and drawing
 * events. The editor reactor hands DXF starts and command ends to callbacks given at construction.
 * The database reactor edits a list of outline ids it shares with whoever called attach, and
 * compares it with a snapshot taken then. Each edit can be reported to the dialog library through
 * its IsEntity export.
 */
#include "FormworkState.h"

#include "Db2dPolyline.h"
#include "DbArc.h"
#include "DbCircle.h"
#include "DbEllipse.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DbSpline.h"
#include "ProcAddress.h"
#include "YlTzUndoEntity.h"

namespace Formwork {

FwEditorReactor::FwEditorReactor(EndDrawingCallback endDrawing, UndoMarkerCallback undoMarker)
    : m_endDrawing(endDrawing), m_undoMarker(undoMarker) {}

FwEditorReactor::~FwEditorReactor() = default;

void FwEditorReactor::beginDxfIn(OdDbDatabase* database) {
  if (m_endDrawing) m_endDrawing(this, database);
}

void FwEditorReactor::beginDxfOut(OdDbDatabase* database) {
  if (m_endDrawing) m_endDrawing(this, database);
}

// The flag stays until the next command starts, so that the marker command it sends does not repeat.
void FwEditorReactor::commandEnded(const char16_t* commandName) {
  if (m_undoMarkerErased && m_undoMarker) m_undoMarker(this, commandName);
}

void FwEditorReactor::commandWillStart(const char16_t*) { m_undoMarkerErased = false; }

GlobalStruct::GlobalStruct() = default;

// The lists and the editor reactor are deleted here, so no other holder may delete them without
// clearing its slot; a list nobody asked for is still null and passes. The database reactor is
// only released, since it is reference-counted.
GlobalStruct::~GlobalStruct() {
  delete selection;
  delete drawnEntities;
  delete hiddenEntities;
  delete tempEntities;
  delete editorReactor;
  dbReactor.release();
}

GlobalStruct& Global() {
  static GlobalStruct global;
  return global;
}

// Takes the slot itself by reference, so the list made on first use stays in it and belongs to the
// slot's holder.
OdArray<OdDbObjectId>& OwnedList(OdArray<OdDbObjectId>*& list) {
  if (!list) list = new OdArray<OdDbObjectId>();
  return *list;
}

}  // namespace Formwork

namespace {

// The curves an outline is drawn with.
bool isOutlineCurve(const OdDbObject* object) {
  for (OdRxClass* c : {OdDbLine::desc(), OdDbCircle::desc(), OdDbEllipse::desc(), OdDbArc::desc(),
                       OdDb2dPolyline::desc(), OdDbPolyline::desc(), OdDbSpline::desc()})
    if (object->isKindOf(c)) return true;
  return false;
}

}  // namespace

// The list is shared, not copied, and must outlive the watching; only the snapshot is a copy. Call
// it before the outline changes, as isUnchanged measures from this moment.
void YlRcFormworkDbReactor::attach(OdArray<OdDbObjectId>* ids) {
  m_watchedIds = ids;
  m_active = true;
  m_snapshot.clear();
  if (ids)
    for (const OdDbObjectId& id : *ids) m_snapshot.append(id);
}

// Compares sizes, then membership, so order does not count. With a snapshot of A and B, appending
// C gives 3 against 2, a change; erasing C again gives unchanged.
bool YlRcFormworkDbReactor::isUnchanged() const {
  const unsigned watched = m_watchedIds ? m_watchedIds->size() : 0;
  if (watched != m_snapshot.size()) return false;
  for (const OdDbObjectId& id : m_snapshot)
    if (!m_watchedIds->contains(id)) return false;
  return true;
}

void YlRcFormworkDbReactor::tellDialog() const {
  if (m_notify) NotifyEntitySetChanged(isUnchanged() ? 0 : 1);
}

void YlRcFormworkDbReactor::objectAppended(const OdDbDatabase*, const OdDbObject* object) {
  if (!m_active || !m_watchedIds || !object || !isOutlineCurve(object)) return;
  m_watchedIds->append(object->objectId());
  tellDialog();
}

void YlRcFormworkDbReactor::objectReAppended(const OdDbDatabase* database, const OdDbObject* object) {
  objectAppended(database, object);
}

void YlRcFormworkDbReactor::objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) {
  // The marker test stands before the erase path because it must work even when no list is
  // watched.
  if (m_active && object && object->isKindOf(YlTzUndoEntity::desc())) TellUndoMarkerGone();
  objectErased(database, object, true);
}

void YlRcFormworkDbReactor::objectModified(const OdDbDatabase*, const OdDbObject*) {}

void YlRcFormworkDbReactor::objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased) {
  if (!m_active || !m_watchedIds || !object) return;
  // An erase that is undone arrives with erased false and puts the id back through the same curve
  // filter as a new object.
  if (!erased) return objectAppended(database, object);
  unsigned index = 0;
  if (!m_watchedIds->find(object->objectId(), index)) return;
  m_watchedIds->removeAt(index);
  tellDialog();
}

bool NotifyEntitySetChanged(uint8_t changed) {
  HMODULE library = LoadLibraryW(u"PvReoFormwork.dll");
  if (!library) return false;
  using IsEntityFn = void (*)(uint8_t);
  IsEntityFn isEntity = GetProcAs<IsEntityFn>(library, "IsEntity");
  if (isEntity) isEntity(changed);
  FreeLibrary(library);
  return isEntity != nullptr;
}
