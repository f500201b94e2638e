// The layer state store: named snapshots of a drawing's layer properties, one xrecord per state in the
// dictionary "ACAD_LAYERSTATES" of the layer table's extension dictionary (docs/layer-states.md). Free
// functions without state; each opens what it needs and releases it before it returns. Results are
// LayerStateResult values, 0 on success.
#pragma once

#include <cstdint>

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdArray.h"
#include "OdString.h"
#include "sds.h"

// One layer of a state.
struct LayerStateEntry {
  OdDbObjectId layerId;
  OdString layerName;  // not filed: the editors use it for their rows
  bool isOff = false;
  bool isFrozen = false;
  bool isLocked = false;
  bool isPlottable = false;
  bool isFrozenInNewViewports = false;
  int16_t colorIndex = 0;
  sds_name linetype = {0, 0};
  int16_t lineWeight = 0;
  OdString plotStyleName;
  bool isFrozenInCurrentViewport = false;
  bool isCurrent = false;  // the state's current layer (group 302), not filed per entry
  uint32_t transparency = 0;
};
typedef OdArray<LayerStateEntry> LayerStateEntryArray;

enum LayerStateResult : int32_t {
  kLayerStateOk = 0,
  kLayerStateNoExtensionDictionary = 4,  // also: colour-dependent plot-style mode
  kLayerStateNotOpened = 5,
  kLayerStateIncompatible = 68,  // no 302 item
  kLayerStateNoIterator = 226,
  kLayerStateNoDictionary = 398,
};

// The restore mask.
enum LayerStateMaskBits : int32_t {
  kLsOn = 0x1, kLsFrozen = 0x2, kLsLocked = 0x4, kLsPlot = 0x8, kLsNewViewport = 0x10, kLsColor = 0x20,
  kLsLinetype = 0x40, kLsLineweight = 0x80, kLsPlotStyle = 0x100, kLsCurrentViewport = 0x200,
  kLsTransparency = 0x400, kLsAll = 0x7FF,
};

int32_t SaveLayerState(OdDbDatabase* database, const OdString& name, const OdDbObjectId& viewport);
int32_t ListLayerStateNames(OdDbDatabase* database, OdStringArray& names);
int32_t FindLayerStateRecord(OdDbDatabase* database, const OdString& name, OdDbObjectId& record);
int32_t ReadLayerStateEntries(OdDbDatabase* database, const OdString& name, LayerStateEntryArray& entries);
int32_t WriteLayerStateEntries(OdDbDatabase* database, const OdString& name, const LayerStateEntryArray& entries,
                               const OdString& currentLayerName);
int32_t RestoreLayerState(OdDbDatabase* database, const LayerStateEntryArray& entries, int32_t mask,
                          const OdDbObjectId& viewport);
int32_t RestoreLayerEntry(const OdDbObjectId& layerId, LayerStateEntry entry, int32_t mask,
                          const OdDbObjectId& viewport);
int32_t MarkLastRestoredLayerState(OdDbDatabase* database, const OdString& name);
int32_t GetLastRestoredLayerState(OdDbDatabase* database, OdString& name);
int32_t SetLayerStateInLayout(OdDbDatabase* database, const OdString& name, int32_t flag);
int32_t IsLayerStateInLayout(OdDbDatabase* database, const OdString& name, bool& inLayout);
int32_t IsLayerStateSameAsDrawing(OdDbDatabase* database, const OdString& name, bool& same);
int32_t GetLayerStateLayerIds(OdDbDatabase* database, const OdString& name, OdDbObjectIdArray& ids);
int32_t GetLayerStateDescription(OdDbDatabase* database, const OdString& name, OdString& description);
int32_t SetLayerStateDescription(OdDbDatabase* database, const OdString& name, const OdString& description);
int32_t GetAllLayerIds(OdDbDatabase* database, OdDbObjectIdArray& ids);
int32_t FindLayerIdByName(OdDbDatabase* database, const OdString& name, OdDbObjectId& id);
int32_t FindLinetypeIdByName(OdDbDatabase* database, const OdString& name, OdDbObjectId& id);
int32_t GetLayerNameById(const OdDbObjectId& id, OdString& name);
int32_t GetLinetypeNameById(const OdDbObjectId& id, OdString& name);
int32_t GetOrCreatePlotStyleNameId(OdDbDatabase* database, const OdString& name, OdDbObjectId& id);
int32_t GetPlotStyleNameById(const sds_name placeholder, OdString& name);
int32_t ConvertPlotStyleNamesToIds(OdDbDatabase* database, const OdString& name);

// Whether a layout, not model space, is the drawing's active space.
bool IsLayoutActiveSpace(OdDbDatabase* database);
// The viewport object of the host's active view (its client view information); null without one.
OdDbObjectId ActiveViewportId();
