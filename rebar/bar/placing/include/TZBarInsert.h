// The command object of putting marks into the cuts of a formwork element: the dialog libraries and their
// exports, the element, cut and cut view worked in, the frames between them, the marks being placed and
// what the placement drew or laid. One object per command; the copy, mirror, dimension, field, row,
// running-metre and wall commands use it as a working object too.
#pragma once

#include <cstdint>

#include "DbObjectId.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "OvEd.h"
#include "PvReoBarApi.h"
#include "UnitsAndInputs.h"
#include "win/types.h"

struct BarSheetCall;
struct CKladeniData;
class YlRcBarReference;
class YlRcBarRowReference;
class YlRcFormworkCut;
struct SectionPlacementParams;

// Capacity of the mark list text, terminator included.
constexpr int kMarkListSize = 200;
// Entries of the marks array of the bar and placement records.
constexpr int32_t kRecordMarks = 5;

class PVREOBAR_API TZBarInsert {
public:
  TZBarInsert();
  TZBarInsert(const TZBarInsert&) = delete;
  TZBarInsert& operator=(const TZBarInsert&) = delete;
  virtual ~TZBarInsert();

  // The bodies of InsertToCut_cmd and MakeDefBar_cmd.
  void insertToCut();
  void makeDefBar();
  // The bodies of MirrorRowRef_cmd and DimMeasureByCut_cmd.
  void mirrorRowRef();
  void dimMeasureByCut();
  // The body of CopyBars_cmd, and the copy of picked bar cuts into another cut view: 0 (also when no
  // cut view was found), 353 Enter, 5 cancelled, 28 (reported) for a source or target view of no depth,
  // which copies nothing, else an open error.
  void copyBars();
  int copyBarsToView();
  // One bar of such a copy: the bar's copy moved by the matrix and appended to the element cut, open for
  // write. 0 with the new bar's id, else the move's or the cut's refusal, reported, and no copy left to
  // this command (one the cut stored and gave up is the cut's).
  static int copyBarIntoCut(const YlRcBarReference& bar, const OdGeMatrix3d& move, YlRcFormworkCut& cut,
                            OdDbObjectId& copyId);

  // The bar dialog and the cut-placement dialog, each until an ending answer.
  void runStartBar(OdDbObjectId cutViewIdArg, OdDbObjectId cut2dIdArg);
  void runUmistVPrurezu(OdDbObjectId cutViewIdArg, OdDbObjectId cut2dIdArg, bool fromBarDialog, BarSheetCall* bar);
  // The element and the cut that receive the bars: the cut of the 2D cut, else the element's active cut.
  // 0, 21 when no cut results, else the open status.
  int resolveElementCut(OdDbObjectId cut2dIdArg, OdDbObjectId& element, OdDbObjectId& cut, OdDbObjectId& cut2d);
  // The diameter of the mark's definition in drawing units; 0.0 when it cannot be read.
  double getMarkDiameter(int32_t mark);

  // Frames of the placement (true when built) and of a laying (0 or the open status).
  bool setUpCutMatrices(OdDbObjectId cut, OdDbObjectId cut2d);
  int computeViewMatrices(OdDbObjectId pickedCut2d, const int32_t* cutIndex);
  OdGeVector3d& getCutNormalInView(OdGeVector3d& normal) const;
  // The definition's base matrix, and its covers in drawing units: start, one per inner vertex, end.
  int getDefinitionFrame(OdDbObjectId definition, OdArray<double>& covers, OdGeMatrix3d& matrix);

  // The frame that applies: the view frame when working in a cut view (a picked bar's view for a
  // laying), else the cut's own.
  OdGePlane& getPlacementPlane(OdGePlane& plane) const;
  OdGeVector3d& getPlacementXAxis(OdGeVector3d& axis) const;
  OdGeVector3d& getPlacementNormal(OdGeVector3d& normal) const;
  OdGePlane& getLayingPlane(OdGePlane& plane) const;
  OdGeVector3d& getLayingXAxis(OdGeVector3d& axis) const;
  OdGeVector3d& getLayingNormal(OdGeVector3d& normal) const;

  // Placing the marks of the placement record into the cut, drawing their previews, and the laying
  // dialog that lays them out.
  // Host statuses: 5100 normal, 5000 Enter, -5001 failure, -5002 cancel, -5005 again (next group).
  int placeMarksInCut(SectionPlacementParams* record, OdDbObjectId cut2d, int32_t& placements);
  bool createPreviewReferences(BarSheetCall* record, OdDbObjectId cut2d);
  // The turn and the keyword prompt after a group's drag: 5000 accepted, -5005 next group, -5001 the
  // group is gone. The group's ids lead with the first mark's.
  int finishPlacement(SectionPlacementParams* record, OdDbObjectIdArray& ids, const OdGePoint3d& point,
                      const OdGeVector3d& normal);
  int moveMarksInCut(OdDbObjectIdArray& ids);
  int askAngleAndDistance(OdDbObjectId firstId, OdGeVector3d& move);
  void runLayingDialog();
  // The command's cut made the element's active cut (at once true when a reference bar was picked).
  bool activateCut();

  // Laying copies of the previews one by one (5100 ended, 5000 Enter after copies, -5001 no laying point
  // or unreadable geometry), its laying point and direction, the offsets of spatial shapes, and the
  // laying of the next copy against a bar of the drawing.
  int layOneByOne(CKladeniData* record, OdDbObjectIdArray& laid);
  int pickLayingPoint(OdGeVector3d& direction, bool& parallel, int32_t inputBits);
  bool spatialOffsets(const CKladeniData* record, const OdGeVector3d& normal, const OdGeVector3d& direction,
                      OdGeVector3d& startOffset, OdGeVector3d& endOffset);
  // The cut's normal (in the laying's frame) turned, when need be, from the laying point into the concrete.
  OdGeVector3d towardsConcrete(const OdGeVector3d& normal) const;
  bool layAgainstBar(const OdGeVector3d& dirSquare, OdDbObjectIdArray& laid);
  // Where the next bar touches the picked one, its pick marker counting members and segments from 1 (a bar reference's segment end in the cut's plane, a bar
  // cut's nearest vertex) and the picked bar's diameter in drawing units.
  bool barAnchor(OdDbObjectId picked, int32_t marker, const OdGePoint3d& at, OdGePoint3d& anchor,
                 double& diameter) const;
  // The change-of-laying dialog and its moves of the laying point: 5100 when the laying moved.
  int runChangeOfLaying(const OdDbObjectIdArray& laid, int32_t& answer);
  int dragLayingPoint();
  int moveLayingInCut();

  // The row setting of a laying: the record solved for this command (1 solved; 0 failed or not for this
  // laying; -1 refused with a message; else the solver's answer), and the rows laid last made to follow
  // the solved record (1 done, -1 when no row path can be made).
  int32_t solveRowSetting(CKladeniData& in, CKladeniData& out);
  int32_t applyRowSetting(const CKladeniData& out);
  // The path of a row along a curve through its preview copy (the offset: from rowStartPoint to the
  // copy's centre in the laying plane), given to the row unless keepRowPath: 0, or the open or path error.
  int curveRowPath(const CKladeniData& record, YlRcBarRowReference& row, OdDbObjectId copyId, OdDbPolylinePtr& path,
                   OdGeVector3d& offset, bool keepRowPath);
  // Laying along an arc: the preview copies turned by pi about the laying normal through the point (erased
  // ones too; 0), and turned to follow a path direction (or the record's angle for bars at an angle) by at
  // most a quarter turn either way, the turn given back (0, or the open error of a copy).
  int flipRowPreviews(const OdDbObjectIdArray& ids, const OdGePoint3d& point);
  int turnRowPreviews(const OdGePoint3d& point, const CKladeniData& record, double pathDirection, double& turn);
  // The angle the copies take at the start of a row in the direction (folded as above), and, given the
  // offsets, a copy of every preview there, turned by it, in model space and in rowPreviewIds.
  void showRowPreview(const CKladeniData& record, const OdGePoint3d& start, const OdArray<OdGeVector3d>* offsets,
                      const OdGeVector3d& rowDirection, double& angle);
  // A picked polyline, arc or circle in the laying plane as the path (in the UCS; a polyline or arc picked
  // nearer its end runs from there), the copies shown at its start, the side chosen: 5100 accepted,
  // -5005 abandoned, else how the pick ended.
  int pickArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges, double& length, int& side,
                  double& turn);
  // The entered path made ready for the laying (the copies erased and their offsets turned with them; a
  // closed path stopped 1e-5 unit factors short of its start; the temporary path taken as layingPath; the
  // record's length and angles set; the points in the world through the first bar): 5100, 5000 for
  // fewer than two points, -5001 when the path cannot be copied.
  int completeArcPath(CKladeniData& record, OdGePoint3dArray& points, OdArray<double>& bulges, double turn);
  // The laying along an arc: the path entered, the rows laid along it in a cut of their own, and the arc
  // laying dialog, whose back-to-path answer takes them back and starts over: 5100 (also for a path
  // abandoned), -5001 without the dialog or when the laying fails, else the row laying's status.
  int layAlongArc(CKladeniData& record);
  // The cut across the path's start, in the element's cuts and arcLayingObjectIds: 0, 353 when the laying
  // cut already lies across it, else the element's error (text 5296 shown).
  int makeArcLayingCut(const OdGePoint3d& point, double turn, OdDbObjectId& cut);
  // One row per preview reference from the solved record along the line secondPoint - rowEndPoint
  // (kind 1), appended to the element cut and to rows, or, continuing, the last rows of rows extended:
  // 5100, or -5001 at the first row that cannot be made or that the cut refuses.
  int createRows(const CKladeniData& out, int16_t sign, int32_t kind, bool continuing, OdDbObjectIdArray& rows);
  // The row's path: the laying line through the preview bar's centre (nothing when continuing).
  void straightRowPath(YlRcBarRowReference& row, OdDbObjectId previewId, bool continuing);
  // With a picked bar, the rows' cuts follow it.
  void refreshRows(const OdDbObjectIdArray& rows);
  // Erases the rows of the last laying (one per preview reference, the newest of placedReferenceIds).
  void takeBackRows();
  // Laying along a line: the line picked or continued, the rows built, the row laying dialog until OK
  // (5100), another laying after pick-again, 5000 for a cancelled pick, else -5001.
  int layRow(CKladeniData& in);
  // The line's start and end in the UCS (secondPoint, rowEndPoint in the drawing): -5005 fixed, 5000
  // cancelled, -5001 a failed prompt; continuing starts at the previous row's last bar.
  int pickRowLine(CKladeniData& record, OdGePoint3d& start, OdGePoint3d& end, const OdGePlane& plane);
  int continueRowLine(CKladeniData& record, OdGePoint3d& start, OdGePoint3d& end, const OdGePlane& plane);
  // A point of the laying frame (Z dropped) in the drawing, on the plane.
  OdGePoint3d layingPointToDrawing(const OdGePoint3d& local, const OdGePlane& plane) const;
  // The cut normal's direction in the laying plane, folded into the right half: [0, 2pi).
  double cutNormalAngleOnLayingPlane() const;
  // Sets the first placed bar against a picked bar at half the sum of the diameters, in a direction the
  // user gives, on the side chosen by drag; true when the new place was accepted (else it stays).
  bool alignMarksToBar(OdDbObjectId referenceId);
  // Where the picked segment (marker, counted over all bars of the reference) passes through the cut:
  // the bar's index, the crossing point (near the pick) and the bar's diameter in display units.
  bool findBarCrossing(const YlRcBarReference& reference, const OdGeVector3d& normal, int32_t& marker,
                       int32_t& barIndex, OdGePoint3d& point, double& diameter);
  // The polyline of definitionId in drawing units: vertex points, their second points, and for the start,
  // every vertex but the last and the end, the cover and the side it is measured on (n + 1 each for n
  // vertices). 0, or the open or read status.
  int readDefinitionPolyline(OdGePoint3dArray& points, OdGePoint3dArray& secondPoints, OdArray<double>& covers,
                             OdArray<OdGeVector3d>& coverVectors);
  // Walks the ends and segments of the placed bar; an outline edge picked for one gives its cover, Enter
  // keeps the definition's. covering (may be null) gives the covers to start from and receives the new
  // ones. The host status of the last input, -5002 when cancelled (the bar keeps its covering).
  int fitCoversToOutline(OdDbObjectId referenceId, OdArray<double>* covering, const OdGeMatrix3d& matrix);
  // (Un)highlights the edge of the entity whose graphics marker is the segment index, when it has one.
  void highlightSegment(OdDbObjectId entityId, int32_t segment, bool on);
  // The definition's covers in drawing units (start, one per inner vertex, end): 0 or the open status.
  int getDefinitionCovers(OdDbObjectId definition, OdArray<double>& covers);

  // markList: "<mark>," appended only when it fits whole; the trailing "," taken off once complete.
  bool appendToMarkList(int32_t mark);
  void closeMarkList();
  // A mark count read from a dialog record, held to the five entries the records have.
  static int32_t clampMarkCount(int32_t count);

  typedef int32_t (*StartBarFunction)(BarSheetCall* record, void* second);
  typedef int32_t (*UmistVPrurezuFunction)(SectionPlacementParams* record);
  typedef int32_t (*DialogFunction)(void* record);
  typedef int32_t (*ChangeOfLayingFunction)(HWND parent, const char16_t* markList, uint8_t* followUp);

  StartBarFunction startBarProc = nullptr;
  UmistVPrurezuFunction umistVPrurezuProc = nullptr;
  DialogFunction kladeniProc = nullptr;
  DialogFunction kladeniRadaProc = nullptr;
  DialogFunction kladeniObloukProc = nullptr;
  ChangeOfLayingFunction zmenaVKladeniProc = nullptr;
  OdDbObjectIdArray placedReferenceIds;
  bool inCutView = false;
  bool barPicked = false;
  OdGeVector3d cutNormal;
  HMODULE insertDllHandle = nullptr;
  HMODULE barDllHandle = nullptr;
  HMODULE setViewDllHandle = nullptr;
  UnitsAndInputs units;
  OdGePoint3d basePoint;
  OdGePoint3d secondPoint;
  OdGeVector3d layingVector;
  double layingAngle = 0.0;
  char16_t markList[kMarkListSize] = {};
  OdArray<int32_t> markNumbers;
  double barDiameter = 0.0;
  double defaultRotation = 0.0;
  OdDbObjectId elementId;
  OdDbObjectId definitionId;
  OdDbObjectIdArray previewReferenceIds;
  OdDbObjectId markerId;
  OdDbObjectId layerId;
  OdDbObjectId temporaryLayerId;
  OdDbObjectId cutId;
  OdDbObjectId cut2dId;
  OdDbObjectId pickedCut2dId;
  OdDbObjectId activeCutId;
  OdDbObjectId cutViewId;
  OdDbObjectId pickedBarId;
  OdGeMatrix3d viewToCut, cutToView, viewToAxes, axesToView;
  OdGePoint3d viewOrigin;
  OdGeVector3d viewXAxis, viewYAxis, viewZAxis;
  OdGePlane viewPlane;
  OdGeMatrix3d pickedViewToCut, cutToPickedView, pickedViewToAxes, axesToPickedView;
  OdGePoint3d pickedViewOrigin;
  OdGeVector3d pickedViewXAxis, pickedViewYAxis, pickedViewZAxis;
  OdGePlane pickedViewPlane;
  OdGeMatrix3d axesToCut, cutToAxes;
  OdGePoint3d cutOrigin;
  OdGeVector3d cutXAxis, cutYAxis;
  OdGePlane cutPlane;
  OdGeMatrix3d axesToLayingCut, layingCutToAxes;
  OdGePoint3d layingCutOrigin;
  OdGeVector3d layingCutNormal, layingCutXAxis, layingCutYAxis;
  OdGePlane layingCutPlane;
  OdGePoint3d rowEndPoint;
  OdGePoint3d previousRowStart, previousRowEnd;
  double previousLastDistance = 0.0;
  OdDbPolylinePtr layingPath, farEdgePath, nearEdgePath, axisPath;
  OdGePoint3d farBarEnd, nearBarEnd, barCentre;
  OdGePoint3d rowStartPoint;
  OdDbObjectId arcLayingId;
  OdDbObjectIdArray rowPreviewIds;
  OdArray<OdGeVector3d> rowPreviewOffsets;
  OdArray<double> laidSpacings;
  OdArray<OdGePoint3d> laidPositions;
  OdDbObjectIdArray arcLayingObjectIds;
  OdDbObjectIdArray elementCutIds;
  int32_t layingMode = 0;
  bool planViewPicked = false;
  OdDbViewportTableRecordPtr savedView;
  OvSavedUcs savedUcs;  // the whole UCS state the command found, given back at its end
  double cutViewScale = 1.0;
  double pickScale = 1.0;
  bool offsetFlag = true;
  bool spatialMarks = false;

private:
  // The row setting along a path: the previews measured, the record solved and the positions laid.
  int32_t solvePathSetting(CKladeniData& in, CKladeniData& out);
  int32_t distributeAlong(OdDbPolyline* path, const CKladeniData& out);
  // A row along a curve follows the solved record through the positions laid: 1, or -1 (row unchanged).
  int32_t applyCurveSetting(YlRcBarRowReference& row, const CKladeniData& out, unsigned int preview);
  // A new row along a curve: its path through the preview copy and the distances of the laid positions.
  int32_t curveRowDistances(const CKladeniData& out, YlRcBarRowReference& row, unsigned int preview);
  // The distances along the path where the bars at the laid positions meet it (the first from the path
  // start unless the record has a gap), and what is left at both ends: 1, or -1 when a bar direction or
  // a crossing is missing.
  int32_t laidDistancesAlong(const OdDbPolyline* path, const OdGeVector3d& offset, const CKladeniData& out,
                             bool extended, OdArray<double>& distances, double& start, double& end);
  // The dialog libraries are there and the drawing has a current element (else the user is told).
  bool startWithElement();
  // Gives back the view and UCS that were current when the cut was picked.
  void restoreViewAndUcs();
  // The cut pick of both commands; 0 with the ids filled, else the status that ends the command.
  int pickCut(OdDbObjectId& cutView, OdDbObjectId& cut2d, uint8_t warningKind);
  // A mark of a record joins the marks placed; definitionId becomes its definition.
  void addPlacedMark(int32_t mark);
  // The previews drawn in a cut view moved into the element cut and registered with it.
  bool movePreviewsIntoCut();
  void makeCutImageUcsCurrent(OdDbObjectId cut2d) const;
};

// The running cut-insertion command, for the callbacks the dialogs make while they are open.
extern PVREOBAR_API TZBarInsert* g_currentBarInsert;

extern "C" PVREOBAR_API void InsertToCut_cmd();
extern "C" PVREOBAR_API void MakeDefBar_cmd();
extern "C" PVREOBAR_API void MirrorRowRef_cmd();
// What the mirror command does with the object picked: a row, or the row of a row cut, turned over; anything
// else, or a row that does not open for write, stays as it is.
PVREOBAR_API void MirrorPickedRow(const OdDbObjectId& picked);
extern "C" PVREOBAR_API void CopyBars_cmd();
extern "C" PVREOBAR_API void DimMeasureByCut_cmd();
