// The row distance editor: two bars of a row picked, the distances between them edited in the modeless
// dialog of PvReoBarEdit.dll while the prompt waits, the distances bordering the range taking up the
// change. One object per ChangeRowDist call; the dialog's callbacks reach it through
// g_currentBarEditDist.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "win/types.h"

class OdGeMatrix3d;
struct RowDistRecord;

class PVREOBAR_API TZBarEditDist {
public:
  TZBarEditDist();
  TZBarEditDist(const TZBarEditDist&) = delete;
  TZBarEditDist& operator=(const TZBarEditDist&) = delete;
  virtual ~TZBarEditDist();

  // The whole edit: 1 when the dialog was closed normally at the end, else 0.
  uint8_t run();
  uint8_t pickLoop(RowDistRecord* record);
  // The lists of the picked range made ready for the dialog, the skipped positions merged.
  void prepareRecord(RowDistRecord* record, const OdArray<int>& skipFlags);
  // The row given the distances (restore 0) or its saved state (restore 1): 1 done, 0 failed.
  uint8_t applyDistances(RowDistRecord* record, OdArray<double> distances, double& before, double& after,
                         int32_t restore, int32_t side);
  // 0 accepted; 367 or 368 when the user keeps a distance below or above the spacing limits from use.
  int32_t askSpacing(double distance, RowDistRecord* record);

  HMODULE editDllHandle = nullptr;
  RowDistRecord* dialogRecord = nullptr;
  RowDistRecord* savedRecord = nullptr;
  OdDbObjectId editedId;
  OdDbObjectId rowId;
  OdArray<double> pathDistances[5];
  double pathBefore = 0.0, pathAfter = 0.0;
  OdArray<double> perpDistances[5];
  double perpBefore = 0.0, perpAfter = 0.0;
  int32_t barCount = 0;
  int32_t firstBar = 0, secondBar = 0;
  OdDbObjectId temporaryLayerId;
  bool reversed = false;
  bool viaCutView = false;
  OdDbObjectId cutViewId;
  OdDbObjectId arrowMarkerId, crossMarkerId;
  double savedFirstOffset = 0.0, savedLastOffset = 0.0;
  double firstPathOffset = 0.0, lastPathOffset = 0.0;
  double savedSkipValue = 0.0;
  double firstPerpOffset = 0.0, lastPerpOffset = 0.0;
  bool savedSkipFlag = false;

private:
  // The bar number of a graphics marker of the row or row cut picked: false when it is neither.
  bool barOfMarker(int32_t marker, int32_t& bar, OdGeMatrix3d& toDrawing);
  // A marker at the bar's middle, carried into the drawing.
  OdDbObjectId markBar(int32_t bar, const OdArray<int>& skipFlags, const OdGeMatrix3d& toDrawing, bool arrow);
};

// The running editor, for the dialog's callbacks; the dialog's distances as ModifyRowDist collects them.
extern PVREOBAR_API TZBarEditDist* g_currentBarEditDist;
extern PVREOBAR_API OdArray<double> g_dialogDistances;

extern "C" {
// The callbacks of the dialog: the distances of a side (non-zero: path), the change and its undo.
PVREOBAR_API int32_t GetDistArray(void (*callback)(double), int32_t side);
PVREOBAR_API uint8_t ModifyRowDist(RowDistRecord* record, int32_t restore, int32_t side);
PVREOBAR_API uint8_t UndoRowDist(RowDistRecord* record, int32_t* skipFlag, double* skipValue, int32_t side);
PVREOBAR_API void RowDistPart();
}
