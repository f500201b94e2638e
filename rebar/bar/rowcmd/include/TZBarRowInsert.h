// The command object of the bar row commands: the state of a row edit on top of the cut insertion's
// (the row and definition worked on, the picked bar, the row path and its temporary copies, the
// multiple-row values) and the row services the placing commands borrow for one call: the row path
// input, the bar vertices of a row, the spacing confirmation. Temporaries it owns are erased when it goes.
#pragma once

#include <cstdint>

#include "CKladeniData.h"
#include "DbEntity.h"
#include "DbObjectId.h"
#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "TZBarInsert.h"
#include "UnitsAndInputs.h"

class YlRcBarRowReference;

// The values of a multiple row (the member multiRow of the row command object).
struct PVREOBAR_API TZMultiRowData {
  TZMultiRowData();
  double rowDistance;
  double maxOffset;
  double minOffset;
  char16_t firstText[50];   // carried for the dialog; no row command reads them
  char16_t secondText[50];
  double diameter;
};

class PVREOBAR_API TZBarRowInsert : public TZBarInsert {
public:
  typedef int32_t (*ChangeLengthFunction)(HWND owner, double* value, int32_t* segmentFlags, int32_t segmentCount,
                                          int32_t first, int32_t second, int32_t third, uint8_t* flag);
  // The segment callback of the previews: (start, end, across, straight).
  typedef void (*SegmentCallback)(const OdGePoint3d& start, const OdGePoint3d& end, int32_t across,
                                  int32_t straight);

  TZBarRowInsert();
  ~TZBarRowInsert() override;

  // Erases every entity of the list that is in the drawing and empties its slot; the length stays.
  static void eraseTempEntities(OdArray<OdDbEntity*>& entities);

  // ---- row path input
  // 5100 with two or more points, -5005 with fewer (or a keyword at the first point), 5000 cancelled.
  int inputRowPath(const char16_t* firstPrompt, const char16_t* curvePrompt, const char16_t* firstKeywords,
                   const OdGeVector3d& normal, OdDbObjectId& pathId, OdGePoint3dArray& points,
                   OdArray<double>& bulges, uint8_t& curvePicked, double& pathAngle, int32_t circlesAllowed,
                   uint8_t takeOver);
  // The path taken from a picked curve: 5100, the pick's own code when it was left, -5001 when the
  // picked object does not open.
  int pickPathCurve(const char16_t* prompt, const char16_t* keywords, const OdGeVector3d& normal,
                    int32_t circlesAllowed, OdDbObjectId& pathId, OdGePoint3dArray& points,
                    OdArray<double>& bulges, uint8_t takeOver);

  // ---- row geometry
  int getRowBarVertices(const YlRcBarRowReference* row, OdDbObjectId definition, OdGePoint3dArray& vertices,
                        int32_t barIndexArg, bool keepArcMiddles);
  int getRowBarVerticesById(OdDbObjectId row, OdDbObjectId definition, OdGePoint3dArray& vertices,
                            int32_t barIndexArg, bool keepArcMiddles);
  // Per segment: code 0 with the start's projection, 1 with the end's (the nearer end to P of the two
  // projected onto the plane through P with normal N), -1 with the origin for a segment not chosen.
  int nearerSegmentEnds(const YlRcBarRowReference* row, OdDbObjectId definition, const OdGePoint3d& point,
                        const OdGeVector3d& normal, const OdArray<int32_t>& segmentFlags,
                        OdArray<int32_t>& endCodes, OdGePoint3dArray& endPoints);
  // 1 for each straight segment across the direction (every segment of a two-point bar), else 0.
  void markPerpendicularSegments(OdDbObjectId row, const OdGeVector3d& direction, OdArray<int32_t>& segmentFlags);
  static bool noSegmentChosen(const OdArray<int32_t>& segmentFlags, int32_t count);
  // 0 accepted, 367 refused below the minimum, 368 refused above the maximum; each warning is asked
  // once per laying record (its spacingConfirmed keeps the answers).
  int confirmBarSpacing(double spacing, CKladeniData& laying, uint8_t skewed);

  // ---- previews
  void emitBarSegments(OdDbObjectId row, const OdGeVector3d& normal, SegmentCallback callback);

  // ---- what the cut insertion does not keep
  OdDbObjectId barCutLinkId;           // the bar-cut link given to rows made from a bar cut
  OdGeVector3d shiftVector;            // shift of a new row path
  OdGePoint3d bandPoints[2];           // largest-offset point, smallest-offset point of a multiple row
  OdGeVector3d xAxis, yAxis, zAxis;    // the world axes

  // ---- own state
  ChangeLengthFunction changeLengthEntry = nullptr;
  UnitsAndInputs units;
  TZMultiRowData multiRow;
  OdGePoint3d pathPoints[6];
  OdArray<double> distances;
  OdGePoint3dArray layPoints;
  OdGePlane firstBarPlane, lastBarPlane;
  OdGePoint3d firstBarPoint, lastBarPoint;
  OdDbPolyline* tempPolylines[9] = {};
  OdDbObjectId resultRowId;
  OdDbObjectId definitionId;
  OdDbObjectId rowId;
  OdDbObjectId formworkCutId;
  OdDbObjectId cutViewId;
  OdDbObjectId newBarLayerId;
  OdDbObjectId tempLayerId;
  double turnAngle = 0.0, baseAngle = 0.0;
  double pathAngle = 0.0;
  double barsLaidCount = 0.0;
  int32_t barIndex = -1;
  OdArray<OdDbEntity*> tempSegments;
  OdDbObjectId previewIds[2];
  OdGePoint3d cutLineStart, cutLineEnd;
  double firstOffset = 0.0;
  char16_t layerName[100] = {};
  int32_t markNumber = 0;
  OdGePoint3dArray barVertices;
  OdArray<double> barDistances;
  OdDbObjectIdArray foldedRowIds;
  OdDbObjectIdArray foldedPreviewIds;
  OdDbObjectIdArray tempIds;
  OdArray<int32_t> barStates;
  OdDbObjectIdArray usedDefinitionIds;
  OdGeVector3d cutNormal = OdGeVector3d::kIdentity;
  uint8_t trimming = 0;
  uint8_t variableRow = 0;
};

// The running row command; null while none runs (the dialog callbacks then work on the current element).
extern PVREOBAR_API TZBarRowInsert* currentRowInsert;

// A copy of the polyline of the id (opened for write, erased ones included): 0 or the kit status.
PVREOBAR_API int CopyPolylineById(OdDbObjectId id, OdDbPolylinePtr& polyline);

extern "C" {
// Row commands this system does not have: each returns at once.
PVREOBAR_API void VarLengthRowBar();
PVREOBAR_API void VarLengthRowPlines();
PVREOBAR_API void MultiRowsPlines();
}
