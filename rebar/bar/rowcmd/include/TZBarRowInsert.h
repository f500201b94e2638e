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
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"
#include "TZBarInsert.h"
#include "UnitsAndInputs.h"

class YlRcBarCut;
class YlRcBarRowReference;
struct EditCommandData;

// One edge polyline that a known closed shape gives a vertex when it is trimmed: the piece itself, or a
// copy of it moved `times` times by V[moveTo] - V[moveFrom] (kLastVertex names the bar's last vertex); a
// piece that is empty falls back to a copy of `fallback`.
struct ClosedTrimEdge {
  int32_t vertex;
  int32_t piece;
  bool copy;
  int32_t fallback;
  int32_t moveTo, moveFrom;
  int32_t times;
};

// What the table of known closed shapes gives one code pattern: a flag per vertex (1 follows the picked
// path), the pieces let go unused, and the edge polylines in the order they are made.
struct ClosedTrimRule {
  static constexpr int32_t kLastVertex = -2;
  OdArray<int32_t> flags;
  OdArray<int32_t> discarded;
  OdArray<ClosedTrimEdge> edges;
};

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

// While it lives, the record's diameter is in stored units, as the spacing check reads it. An open laying
// dialog holds the diameter in drawing units; its callbacks check the record through this scope.
class PVREOBAR_API StoredDiameter {
public:
  explicit StoredDiameter(CKladeniData& record);
  ~StoredDiameter();
  StoredDiameter(const StoredDiameter&) = delete;
  StoredDiameter& operator=(const StoredDiameter&) = delete;

private:
  CKladeniData& record;
  const double shown;
};

class PVREOBAR_API TZBarRowInsert : public TZBarInsert {
public:
  // The length-change dialog of PvReoInsert.dll: (owner, choice, the caller's pointer to its segment
  // flags, flag count, mode, permission, selection mode, keep-cut flag).
  typedef int32_t (*ChangeLengthFunction)(HWND owner, int32_t* value, int32_t** segmentFlags, int32_t segmentCount,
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
  // once per laying record (its spacingConfirmed keeps the answers). The record's diameter is read in
  // stored units, the record's own; a record an open laying dialog holds is checked through a
  // StoredDiameter scope.
  int confirmBarSpacing(double spacing, CKladeniData& laying, uint8_t skewed);

  // ---- row trimming
  void runTrimRow();
  void trimRow(EditCommandData* record);
  // The reference plane of the bars from the row's formwork cut; 0 or the failed open's status.
  int loadReferencePlane(OdDbObjectId formworkCut2d);
  // The picked path and the span end to cut off: 5100 with cutEnd written, -5001, or the prompt's code.
  int pickTrimPath(OdGePoint3d& cutEnd, int32_t& flag, bool extend);
  bool getBarSpan(OdGePoint3d& start, OdGePoint3d& end, OdGePoint3d& middle, OdGePoint3d& middleCopy);
  // 0 when the path does not cross the picked path, else 5 (text 5369 for a real crossing).
  int checkPathCrossing(const OdDbPolyline* path);
  int extendPathToEndBars(const int32_t* extend);
  int offsetPathThroughPoint(const OdDbPolyline* path, const OdGePoint3d& base, const OdGePoint3d& target,
                             OdDbPolylinePtr& result, bool strictCount);
  int findOffsetSide(const OdDbPolyline* path, const OdGePoint3d& base, const OdGePoint3d& target,
                     double& distance, bool strictCount);
  // The cut line across the picked bar and the codes of the shape's segments (1 cut towards the side
  // point, 0 cut away from it, -1 not cut); 0, or the failure shown to the user.
  int cutBarShape(const OdGePoint3d& sidePoint, int32_t closeStatus, OdArray<int32_t>& codes);
  int classifyCutSegments(const OdGeLine3d& cutLine, OdDbObjectId definition, const OdGeMatrix3d& barMatrix,
                          const OdGeVector3d& rowNormal, OdArray<int32_t>& codes, int32_t closeStatus);
  // The codes of segments given by their placed vertices (arcStarts marks a vertex that starts an arc):
  // 0 with a 0 or 1 among them, 353 with none, 372 (an arc cut) or 7 (neighbours cut).
  static int codeCutSegments(const OdGeLine3d& cutLine, const OdGePoint3dArray& points,
                             const OdArray<uint8_t>& arcStarts, double diameter, const OdGeVector3d& rowNormal,
                             const OdGeVector3d& referenceNormal, const OdGeVector3d& side, bool trimmingMode,
                             int32_t closeStatus, OdArray<int32_t>& codes);
  int makeFreeLengthMark(const EditCommandData* record, OdDbObjectId& newDefinition, OdDbObjectIdArray& changedIds);
  int trimOpenBars(const OdGePoint3d& sidePoint, const OdArray<int32_t>& choices, const OdArray<int32_t>& codes,
                   OdArray<int32_t>& states, OdGeVector3d& lastDirection, int32_t& lastSide);
  int trimClosedBars(const OdArray<int32_t>& codes, int32_t shapeType);
  // The table of known closed shapes; false when the pattern has no row (the rule is then empty).
  static bool matchClosedShape(int32_t shapeType, const OdArray<int32_t>& codes, ClosedTrimRule& rule);
  // The rule applied to the pieces: the edge polylines go into `edges` (sized to the vertices), the pieces
  // not handed on are let go; the pieces' slots are empty afterwards.
  static void applyClosedRule(const ClosedTrimRule& rule, OdArray<OdDbEntity*>& pieces,
                              const OdGePoint3dArray& vertices, OdArray<OdDbEntity*>& edges);
  // resultRowId replaced by a variable row copied from it with the edge polylines of tempSegments;
  // wasVariable -1 asks the row. 5100, or -5001 (a failed append erases the new row again).
  int replaceByVariableRow(const OdArray<int32_t>& flags, bool closedShape, int32_t wasVariable);
  bool isBarSeenEdgeOn(OdDbObjectId id);
  bool getCutBarMatrix(const YlRcBarCut* cut, OdGeMatrix3d& matrix);
  bool findCutFormwork(const YlRcBarCut* cut, OdDbObjectId& formworkCut2d);
  static int turnPathAboutChord(OdDbPolyline* path, const OdGeVector3d& direction);
  OdDbObjectIdArray& reassignDefinition(OdDbObjectIdArray& result, const OdDbObjectIdArray& ids,
                                        OdDbObjectId excluded, OdDbObjectId newDefinition,
                                        const OdGeMatrix3d* first, const OdGeMatrix3d& second, bool flag);

  // ---- multiple rows
  // The row path split at the reference point into the halves of the laying; 5100, -5001, or -5005 after
  // its message.
  int prepareRowHalves(EditCommandData* record, OdGePoint3dArray& points, OdArray<double>& bulges);
  // 0 with resultRowId the new row, else a status (the drawing as it was when refused before laying).
  int layRowInTwoParts(EditCommandData* edit, CKladeniData& first, CKladeniData& second, CKladeniData& firstResult,
                       CKladeniData& secondResult);
  int layTwoPartsAlongPath(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                           CKladeniData& firstResult, CKladeniData& secondResult, OdDbPolyline* firstHalf,
                           OdDbPolyline* secondHalf, bool alongPath);
  int createRowReference(CKladeniData& result, bool alongPath);
  // The edges of both halves offset through the span's ends; 5 after text 5293 when one cannot be made
  // and the spacing is given at the minimum.
  int offsetHalfPathEdges(const CKladeniData& first, OdDbPolylinePtr edges[4]);
  int layTwoPartsBetweenEdges(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                              CKladeniData& firstResult, CKladeniData& secondResult);
  int layTwoPartsVariable(EditCommandData* edit, CKladeniData& first, CKladeniData& second,
                          CKladeniData& firstResult, CKladeniData& secondResult);
  // Both halves solved (style 0) or spaced by the style; 5 when refused.
  int solveHalves(CKladeniData& first, CKladeniData& second, CKladeniData& firstResult, CKladeniData& secondResult);
  void layingFromEditData(const EditCommandData* edit, CKladeniData& laying, bool secondHalf);
  // Both halves are let go; 5 when there is nothing to join.
  int joinPathHalves(OdDbPolyline*& first, OdDbPolyline*& second, OdDbPolylinePtr& joined, bool allowSecondOnly);
  // The regular spacing of a laying style other than 0; 5 after text 5202 when the record leaves none.
  int spacingOfHalves(const CKladeniData& first, const CKladeniData& second, double& spacing, bool byGaps);
  static void halvesFromSpacing(const CKladeniData& first, const CKladeniData& second, double spacing,
                                CKladeniData& firstResult, CKladeniData& secondResult);
  int joinHalfLayings(EditCommandData* edit, CKladeniData& firstResult, CKladeniData& secondResult,
                      const OdGePoint3dArray& secondPoints, const OdArray<double>& secondDistances, bool alongPath);
  void buildMultiRows();
  // 1 when the piece was placed to its end, 0 when it stops before.
  int foldRowIntoBand(const OdGeLineSeg3d& e1, const OdGeLineSeg3d& e2, OdDbPolylinePtr piece, OdDbPolylinePtr twin,
                      const OdGeVector3d& v, bool first);
  void makeVarRowFromPiece(OdDbObjectId& row, OdDbPolyline* piece, int32_t index, bool notLast);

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
// The row trimming command: a row (or its row cut) cut to a drawn line, under a new free-length mark.
PVREOBAR_API void TrimRow_cmd();
// Row commands this system does not have: each returns at once.
PVREOBAR_API void VarLengthRowBar();
PVREOBAR_API void VarLengthRowPlines();
PVREOBAR_API void MultiRowsPlines();
// The multiple-row dialog's callback: the running row command laid again with the values (1), else 0.
PVREOBAR_API int32_t SettingMultiRow(double* rowDistance, double* maxOffset, double* minOffset, int32_t rebuild);
}

// The path points (in the UCS, flattened) and bulges of a picked polyline (a 2D one converted), arc (when
// asked) or circle (when asked: from the point nearest the pick round and back), with the curve's normal
// and length and the polyline read; false for anything else.
PVREOBAR_API bool CurvePathPoints(const OdDbObject* object, const OdGePoint3d& pick, bool circles, bool arcs,
                                  OdGePoint3dArray& points, OdArray<double>& bulges, OdGeVector3d& normal,
                                  double* length, OdDbPolylinePtr* polyline);
