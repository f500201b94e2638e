// The state the formwork commands share while they run, and the two reactors of their drawing phase:
// the editor reactor that ends the phase at DXF in or out and puts the undo marker back, and the
// database reactor that keeps the list of drawn curves. The plug-in's own record; the bar plug-in's type
// of the same name is another (the namespace keeps them apart), and nothing here is exported.
#pragma once

#include "YlShShapeApi.h"

#include <cstdint>

#include "DbObjectId.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OvEd.h"
#include "PvReoReactors.h"
#include "RxObjectImpl.h"

class YlRcFormworkDbReactor;
typedef OdSmartPtr<YlRcFormworkDbReactor> YlRcFormworkDbReactorPtr;

namespace Formwork {

// The editor reactor of a drawing phase. Not reference counted: its owner deletes it.
class PVREOFORMWORK_API FwEditorReactor : public OvEditorReactor {
public:
  using EndDrawingCallback = void (*)(FwEditorReactor* reactor, OdDbDatabase* database);
  using UndoMarkerCallback = void (*)(FwEditorReactor* reactor, const char16_t* commandName);

  FwEditorReactor(EndDrawingCallback endDrawing, UndoMarkerCallback undoMarker);
  ~FwEditorReactor() override;

  void addRef() override {}
  void release() override {}
  long numRefs() const override { return 0; }

  void beginDxfIn(OdDbDatabase* database) override;
  void beginDxfOut(OdDbDatabase* database) override;
  void commandEnded(const char16_t* commandName) override;
  void commandWillStart(const char16_t* commandName) override;

  // The undo marker was erased during the running command (set by the marker's erase).
  void setUndoMarkerErased() { m_undoMarkerErased = true; }
  bool undoMarkerErased() const { return m_undoMarkerErased; }

private:
  EndDrawingCallback m_endDrawing;
  UndoMarkerCallback m_undoMarker;
  bool m_undoMarkerErased = false;
};

// The one state record of the formwork commands.
struct GlobalStruct {
  GlobalStruct();
  GlobalStruct(const GlobalStruct&) = delete;
  GlobalStruct& operator=(const GlobalStruct&) = delete;
  virtual ~GlobalStruct();

  uint32_t cutTypes = 0;
  double rotationAngle = 0.0;
  double cutDepth = 0.0;
  bool fromSolids = false;
  OdDbViewTableRecord savedView;
  bool tempCutMade = false;
  bool dialogFlag = false;
  OdArray<OdDbObjectId> unlockedLayers;
  OdArray<OdDbObjectId>* selection = nullptr;
  OdArray<OdDbObjectId>* drawnEntities = nullptr;
  OdArray<OdDbObjectId>* hiddenEntities = nullptr;
  OdArray<OdDbObjectId>* tempEntities = nullptr;
  OdGeVector3d lineDirection;
  YlRcFormworkDbReactorPtr dbReactor;
  FwEditorReactor* editorReactor = nullptr;
  int32_t state = 0;
  OdGePoint3d pickedPoint;
  OdGePoint3d cutOrigin;
  OdGeVector3d cutXAxis, cutYAxis, cutNormal;
  OvSavedUcs savedUcs;  // taken by SaveUcsAndView; none (no drawing) until then
  OdGePoint3d selectionPoint;
  bool selectionPointFound = false;
  // The frame the selection's corner and its cut view's turn are taken in: the UCS (turned about Z alone) a
  // front or side outline was laid from, else the world.
  OdGeMatrix3d selectionFrame;
  // What laying a plan outline did to it where it does not lie as drawn (drawn in a tilted or upright UCS):
  // the selection's corner is taken of it as laid, so the cut view lies on its element. Else the identity.
  OdGeMatrix3d selectionLaying;
  int16_t savedCmdEcho = -1;
  uint32_t dialogValue = 0;
  OdArray<OdDbObjectId> solids;
  uint8_t dialogState = 0;
  uint8_t endReason = 0;
  bool newElementRunning = false;
};

// The plug-in's instance, made at load and destroyed at unload.
PVREOFORMWORK_API GlobalStruct& Global();

// Made on first use: the owned list behind one of the four list pointers.
PVREOFORMWORK_API OdArray<OdDbObjectId>& OwnedList(OdArray<OdDbObjectId>*& list);

}  // namespace Formwork

// The database reactor of a drawing phase: keeps the watched list of drawn curves in step with the
// drawing and tells the drawing dialog whether the list still equals the one it started from.
class PVREOFORMWORK_API YlRcFormworkDbReactor : public PvReoDatabaseReactor {
public:
  // The list becomes the watched one and its copy the snapshot; the reactor becomes active.
  void attach(OdArray<OdDbObjectId>* ids);
  // Same number of ids, and every snapshot id watched (the order does not count).
  bool isUnchanged() const;
  void setNotify(bool on) { m_notify = on; }
  bool notify() const { return m_notify; }
  bool active() const { return m_active; }
  const OdArray<OdDbObjectId>* watchedIds() const { return m_watchedIds; }
  const OdArray<OdDbObjectId>& snapshot() const { return m_snapshot; }

  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;

private:
  void tellDialog() const;

  OdArray<OdDbObjectId>* m_watchedIds = nullptr;
  bool m_active = false;
  OdArray<OdDbObjectId> m_snapshot;
  bool m_notify = false;
};

// Tells the drawing dialog of PvReoFormwork.dll (its IsEntity) whether the list changed; true when it
// was told, false when the library or the export is missing.
PVREOFORMWORK_API bool NotifyEntitySetChanged(uint8_t changed);
