// The command object of the row-editing commands: the bars picked to join into a row, their frame, the
// construction lines shown while selecting, the bars found on the row line, the cut view's frame, and
// the free bar shapes of a row of varying bars. One object per command; the restoring of bindings and the
// multi-row commands use it as a working object too.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "UnitsAndInputs.h"

class OdDbEntity;
class OdRxObject;

class PVREOBAR_API TZBarEdit {
public:
  TZBarEdit();
  TZBarEdit(const TZBarEdit&) = delete;
  TZBarEdit& operator=(const TZBarEdit&) = delete;
  virtual ~TZBarEdit();

  // The row-from-bars command: the current element and the marks checked, then the picks.
  void runCreateRowFromBars();
  // The two bars, the construction line and the further bars: true when the selection was reached.
  bool pickRowBars();
  // The second bar fits the first (not in its plane, facing the same way) and the line is drawn.
  bool checkSecondBar();
  // The bars on the row line collected, confirmed and joined: the row maker's answer.
  bool collectRowBars();
  // Selection filters of the two picks; the second takes a pointer to the first bar's definition id.
  static bool acceptFirstBar(OdDbEntity* entity, void* context);
  static bool acceptSecondBar(OdDbEntity* entity, void* context);

  // One row from the bars, one point per bar (sorted unless keepOrder): true when the row is in the
  // drawing and the single bars erased. diameter 0 reads it from the mark; endPoints (per bar) may be null.
  bool createRowFromBars(const OdDbObjectIdArray& barIds, OdGePoint3dArray& points, OdDbObjectId& rowId,
                         double diameter, bool keepOrder, int32_t count, OdDbObjectId elementCut, bool openErased,
                         const OdArray<OdGePoint3dArray>* endPoints);
  // The points and ids ordered along the first bar that opens (X, Y, Z of its third, first, second axis);
  // with dropCollinear a point between the last two within tolerance (times the unit factor) is dropped.
  void sortBarsAlongFirstBar(OdGePoint3dArray& points, OdDbObjectIdArray& ids, bool dropCollinear,
                             double tolerance);
  // The new bars of the multi-row commands gathered into rows of varying bars, one per group of kindred
  // marks in parallel planes: the list is emptied; lastMark gets the free-length mark made last. False
  // when no plane passes through a group's bars (5562; the bars not yet handled stay in the list).
  bool makeRowsFromBars(OdDbObjectIdArray& bars, OdDbObjectId& lastMark, OdDbObjectId elementCut, bool flag);
  // Sets differs when the other bar's mark is not the first definition's.
  void markDiffers(const class YlRcBarDefinition* first, const class YlRcBarReference* other, bool& differs);
  // The line from the first point to the one farthest from it (the last, then the second to the
  // third-last; a later one only when strictly farther).
  void farthestLine(const OdGePoint3dArray& points, class OdGeLine3d& line);
  // Of three points in a line (within 0.01), the one between the others removed.
  void dropMiddlePoints(OdGePoint3dArray& points);
  // The row turned into a row of varying bars with one free 3D polyline per vertex.
  bool makeVarRowStraight(class YlRcBarRowReference* row, OdDbObjectId& rowId,
                          const OdArray<OdGePoint3dArray>& endPoints, const OdGePoint3dArray& firstEnds,
                          const OdDbObjectIdArray& barIds, OdArray<int32_t>& flags, double diameter,
                          int32_t segments);
  // The same for arc marks, the row's path through the bars' first points given: false when no plane
  // passes through the points of a vertex.
  bool makeVarRowArc(class YlRcBarRowReference* row, OdDbObjectId& rowId, const OdArray<OdGePoint3dArray>& endPoints,
                     const OdGePoint3dArray& firstEnds, const OdDbObjectIdArray& barIds, OdArray<int32_t>& flags,
                     double diameter, int32_t segments, class OdDbPolyline* path);
  // The repair of the links between the rebar objects of model space.
  void restoreBindings();

  OdDbObjectId temporaryLayerId;
  UnitsAndInputs units;
  char16_t firstBarLayer[260] = {};
  OdDbObjectId previewLineId;
  OdDbObjectId viewLineId;
  OdDbObjectId firstBarId;
  OdDbObjectId secondBarId;
  OdDbObjectId firstCutId;
  OdDbObjectId secondCutId;
  OdGeVector3d barXAxis, barYAxis, barZAxis;
  OdGePoint3dArray rowPoints;
  OdDbObjectIdArray rowBarIds;
  OdGeMatrix3d cutMatrixInverse;
  OdGeMatrix3d cutMatrix;
  bool pickedByReference = false;
  OdArray<OdRxObject*> freeBarShapes;
  bool arcBars = false;
};

// X, then Y, then Z; coordinates within 1e-5 count as equal: -1, 0 or 1.
PVREOBAR_API int compareRowPoints(const OdGePoint3d& first, const OdGePoint3d& second);

// The running row-editing command, for the callbacks made while it runs.
extern PVREOBAR_API TZBarEdit* g_currentBarEdit;

extern "C" {
PVREOBAR_API void CreateRowFromBars_cmd();
PVREOBAR_API void CreateRowFromRows();
PVREOBAR_API void CreateVarRow();
PVREOBAR_API void CreateCircleRow();
PVREOBAR_API void RestoreBind_cmd();
}
