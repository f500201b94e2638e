// The drawing phase of the formwork commands: the UCS and view saved at the start of a run and put back at
// its end, the entities hidden while the user draws, the two reactors of the phase, autosave held off, and
// the undo marker that lets the host's undo step back over the start of a phase.
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "OvEd.h"
#include "OvView.h"
#include "PvReoDbObjectPointer.h"
#include "RxObjectImpl.h"
#include "YlRcFormwork.h"
#include "YlTzUndoEntity.h"

namespace Formwork {

namespace {

const char16_t kTempView[] = u"TZVIEWTMP";

OdDbDatabase* workingDb() {
  return oddbHostAppServices() ? oddbHostAppServices()->workingDatabase() : nullptr;
}

void eraseTempView(OdDbDatabase* db) {
  OdDbObjectPtr object;
  if (db->getViewTableId().openObject(object, OdDb::kForRead) != eOk) return;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
  if (table.isNull()) return;
  OdDbSymbolTableRecordPtr view = table->getAt(OdString(kTempView), OdDb::kForWrite);
  if (!view.isNull()) view->erase(true);
}

// Undo recording off for the scope: visibility changes of a drawing phase are no steps of the user's.
struct NoUndo {
  explicit NoUndo(OdDbDatabase* db) : db(db), was(db && db->undoRecordingDisabled()) {
    if (db) db->disableUndoRecording(true);
  }
  ~NoUndo() {
    if (db) db->disableUndoRecording(was);
  }
  OdDbDatabase* db;
  bool was;
};

}  // namespace

void SaveUcsAndView() {
  GlobalStruct& g = Global();
  g.savedUcs = ovedSaveUCS();
  OdDbDatabase* db = workingDb();
  if (!db) return;
  eraseTempView(db);
  sds_command(RTSTR, u"_UCS", RTSTR, u"_W", RTNONE);
  sds_command(RTSTR, u"_-VIEW", RTSTR, u"_SAVE", RTSTR, kTempView, RTNONE);
  OdDbObjectPtr object;
  if (db->getViewTableId().openObject(object, OdDb::kForRead) == eOk) {
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
    OdDbViewTableRecordPtr view =
        table.isNull() ? OdDbViewTableRecordPtr() : OdDbViewTableRecord::cast(table->getAt(OdString(kTempView), OdDb::kForWrite));
    if (!view.isNull()) {
      g.savedView.setViewDirection(view->viewDirection());
      g.savedView.setWidth(view->width());
      g.savedView.setHeight(view->height());
      g.savedView.setPerspectiveEnabled(view->perspectiveEnabled());
      g.savedView.setTarget(view->target());
      g.savedView.setCenterPoint(view->centerPoint());
      g.savedView.setViewTwist(view->viewTwist());
      view->erase(true);
    }
  }
  // The whole state, not UCS P: the phase draws in the user's named or orthographic UCS.
  ovedRestoreUCS(g.savedUcs);
}

void RestoreUcsAndView() {
  GlobalStruct& g = Global();
  // A UCS never saved, or saved in another drawing, leaves the current one.
  ovedRestoreUCS(g.savedUcs);
  if (!g.savedView.viewDirection().isZeroLength()) ovedSetCurrentView(&g.savedView, nullptr);
  ovRegenAll();
}

bool ShowHiddenEntities() {
  GlobalStruct& g = Global();
  if (!g.hiddenEntities) return false;
  {
    NoUndo noUndo(workingDb());
    for (const OdDbObjectId& id : *g.hiddenEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      if (OdDbEntityPtr entity = OdDbEntity::cast(object); !entity.isNull()) entity->setVisibility(OdDb::kVisible);
    }
  }
  DropList(g.hiddenEntities);
  ovedUpdateDisplay();
  ovRegenAll();
  return true;
}

bool HideForDrawingPhase(const IdList* keep, bool hideElement) {
  if (!keep) return false;
  GlobalStruct& g = Global();
  OwnedList(g.hiddenEntities).clear();
  OdDbDatabase* db = workingDb();
  if (!db) return false;
  const OdDbObjectId element = CurrentElement();
  OdDbObjectId tempCut;
  {
    PvReoDbObjectPointer<YlRcFormwork> formwork(element, OdDb::kForRead);
    if (formwork.openStatus() == eOk) formwork.object()->getTempCut(tempCut);
  }
  OdDbObjectPtr object;
  if (db->getModelSpaceId().openObject(object, OdDb::kForRead) != eOk) return false;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(object);
  OdDbObjectIteratorPtr it = space.isNull() ? OdDbObjectIteratorPtr() : space->newIterator();
  if (it.isNull()) return false;
  const IdLookup kept(*keep);
  {
    NoUndo noUndo(db);
    for (; !it->done(); it->step()) {
      const OdDbObjectId id = it->objectId();
      if (kept.contains(id) || id == tempCut || (!hideElement && id == element)) continue;
      OdDbObjectPtr o;
      if (id.openObject(o, OdDb::kForRead) != eOk) continue;
      OdDbEntityPtr entity = OdDbEntity::cast(o);
      if (entity.isNull() || entity->visibility() != OdDb::kVisible) continue;
      if (YlRcFormworkCutPtr cut = YlRcFormworkCut::cast(entity.get()); !cut.isNull()) {
        OdDbObjectId owner;
        cut->getFormworkId(owner);
        if (owner != element) continue;
      }
      entity.release();
      o.release();
      if (id.openObject(o, OdDb::kForWrite) != eOk) continue;
      // Alone: an element hidden here keeps its cuts as they are (other elements' cuts stay visible).
      OdDbEntity::cast(o)->setVisibility(OdDb::kInvisible, false);
      g.hiddenEntities->append(id);
    }
  }
  ovRegenAll();
  return true;
}

void InstallDrawingReactors(IdList** drawn) {
  GlobalStruct& g = Global();
  IdList*& list = drawn ? *drawn : g.drawnEntities;
  OwnedList(list);
  if (OdDbDatabase* db = workingDb()) {
    g.dbReactor = OdRxObjectImpl<YlRcFormworkDbReactor>::createObject();
    g.dbReactor->attach(list);
    g.dbReactor->setNotify(true);
    db->addReactor(g.dbReactor.get());
  }
  delete g.editorReactor;
  g.editorReactor = new FwEditorReactor(&EndDrawingCallback, &UndoMarkerCallback);
  if (OvEditor* editor = ovEditor) editor->addReactor(g.editorReactor);
}

void RemoveDrawingReactors() {
  GlobalStruct& g = Global();
  if (!g.dbReactor.isNull()) {
    if (OdDbDatabase* db = workingDb()) db->removeReactor(g.dbReactor.get());
    g.dbReactor.release();
  }
  if (g.editorReactor) {
    if (OvEditor* editor = ovEditor) editor->removeReactor(g.editorReactor);
    delete g.editorReactor;
    g.editorReactor = nullptr;
  }
}

int32_t& SavedAutoSave() {
  static int32_t saved = -1;
  return saved;
}

void SuspendAutoSave() {
  sds_resbuf value{};
  if (sds_getvar(u"SAVETIME", &value) == RTNORM && SavedAutoSave() == -1) SavedAutoSave() = value.resval.rint;
  value.restype = RTSHORT;
  value.resval.rint = 0;
  sds_setvar(u"SAVETIME", &value);
}

void RestoreAutoSave() {
  if (SavedAutoSave() < 0) return;
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = static_cast<int16_t>(SavedAutoSave());
  sds_setvar(u"SAVETIME", &value);
  SavedAutoSave() = -1;
}

void EraseUndoMarker() {
  OdDbObjectPtr object;
  if (!UndoMarkerId().isNull() && UndoMarkerId().openObject(object, OdDb::kForWrite) == eOk) object->erase(true);
}

void ForgetUndoMarker() { UndoMarkerId().setNull(); }

void SendUndoMarkerCommand() { SendCommandFw(u"YlRcAddUndoEntity\n"); }

void UndoMarkerCallback(FwEditorReactor*, const char16_t*) { SendUndoMarkerCommand(); }

void DiscardDrawingWhenCancelled() {
  GlobalStruct& g = Global();
  if (g.endReason != 0) return;
  EraseAndDropList(g.drawnEntities);
  if (g.dialogFlag) {
    EraseAndDropList(g.tempEntities);
    DropList(g.selection);
  }
}

bool& UndoGroupOpen() {
  static bool open = false;
  return open;
}

void UndoBegin() {
  sds_command(RTSTR, u"._UNDO", RTSTR, u"_BEGIN", RTNONE);
  UndoGroupOpen() = true;
}

void UndoEnd() {
  sds_command(RTSTR, u"._UNDO", RTSTR, u"_END", RTNONE);
  UndoGroupOpen() = false;
}

}  // namespace Formwork
