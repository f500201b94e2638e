// Layer states: named snapshots of the drawing's layer properties, kept as xrecords in the dictionary
// "ACAD_LAYERSTATES" of the layer table's extension dictionary. A state's items: 91 flags, 301
// description, 290 saved in a layout, 302 the current layer, then per layer 330 the layer, 90 its flags
// (0x1 off, 0x2 frozen, 0x4 locked, 0x8 plottable, 0x10 frozen in new viewports, 0x200 frozen in the
// current viewport), 62 colour index, 370 lineweight, 331 linetype, 1 plot style name (or 390 its
// placeholder), 440 transparency.
#pragma once

#include "DbDatabase.h"
#include "DbObjectId.h"
#include "OdString.h"

class OdDbViewTableRecord;

class ORVA_KIT_API OdDbLayerState {
public:
  // Which properties save and restore take.
  enum Mask {
    kNone = 0x0, kOn = 0x1, kFrozen = 0x2, kLocked = 0x4, kPlot = 0x8, kNewViewport = 0x10, kColor = 0x20,
    kLineType = 0x40, kLineWeight = 0x80, kPlotStyle = 0x100, kCurrentViewport = 0x200, kTransparency = 0x400,
    kAll = 0x7FF,
  };
  // What restore does with the layers the state does not list.
  enum RestoreFlags { kUndefDoNothing = 0, kUndefTurnOff = 1, kUndefFreeze = 2, kRestoreAsOverrides = 4 };

  // The states' dictionary; created (with the layer table's extension dictionary) only when asked to,
  // else the null id when the drawing has none.
  static OdDbObjectId dictionaryId(OdDbDatabase* database, bool createIfNotFound = false);
  static bool has(OdDbDatabase* database, const OdString& name);
  // The drawing's layers as they are now, under `name` (a state of that name is replaced whole, its
  // description too). The mask goes into the 91 item. With a viewport of the drawing the layers are
  // kept as that viewport shows them: its freezes (0x200) and its overrides of the other properties.
  static void save(OdDbDatabase* database, const OdString& name, int mask,
                   const OdDbObjectId& viewport = OdDbObjectId::kNull);
  // Applies the state's properties that the mask names to the layers it lists that still are layers of
  // the drawing, and makes its current layer current; items of another kind or out of range are passed
  // over. eKeyNotFound when there is no such state.
  static OdResult restore(OdDbDatabase* database, const OdString& name, int flags = kUndefDoNothing,
                          int mask = kAll, const OdDbObjectId& viewport = OdDbObjectId::kNull);
  static OdResult remove(OdDbDatabase* database, const OdString& name);
  // eKeyNotFound for no such state, eDuplicateKey when the new name is taken.
  static OdResult rename(OdDbDatabase* database, const OdString& oldName, const OdString& newName);
  static OdString description(OdDbDatabase* database, const OdString& name);
  static void setDescription(OdDbDatabase* database, const OdString& name, const OdString& description);
};

// The layer state a named view restores with it (kept in the view's extension dictionary); empty for none.
ORVA_KIT_API OdString oddbViewLayerState(const OdDbViewTableRecord* view);
// Sets it on a view of a drawing, open for write; an empty name takes it away.
ORVA_KIT_API void oddbSetViewLayerState(OdDbViewTableRecord* view, const OdString& name);
