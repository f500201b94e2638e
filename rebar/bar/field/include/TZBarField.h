// The working object of the commands that lay a field of bars into an element: the element and its cut,
// the dialog libraries, the laying records, the outline of the field edge by edge, the first bar, the bar
// positions, the frames and matrices between model, cut and views, and the temporaries of one placing.
// The radial and tangential commands derive from it; other commands build one for a single service.
#pragma once

#include <cstdint>
#include <string>

#include "DbObjectId.h"
#include "DbPolyline.h"
#include "DbSymbolTable.h"
#include "Ge/GeDoubleArray.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "Ge/GeVector3dArray.h"
#include "OdArray.h"
#include "OdString.h"
#include "OvEd.h"
#include "PvReoBarApi.h"
#include "UnitsAndInputs.h"
#include "win/types.h"

struct CKladeniData;
struct InsertToPlaneParams;
struct BarSheetCall;
struct LevelParamRecord;
class CDataSetLevel;
class OdDbArc;
class OdGePlanarEnt;

// The placing record of the field dialogs.
using FieldPlaceData = InsertToPlaneParams;

// An origin with three axes; which axis is the normal is said where a frame is read.
struct FieldFrame {
  OdGePoint3d origin;
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
};

class PVREOBAR_API TZBarField {
public:
  TZBarField();
  TZBarField(const TZBarField&) = delete;
  TZBarField& operator=(const TZBarField&) = delete;
  virtual ~TZBarField();

  // Drops the laying records and the levels, erases the two limit lines; harmless when repeated.
  void releaseWorkData();
  // The outline edge's entity, point, inward direction, cover (in model lengths), the active normal and
  // the bar diameter; false for an index outside the outline.
  bool getEdgeData(int32_t edge, OdDbObjectId& id, OdGePoint3d& point, OdGeVector3d& direction, double& cover,
                   OdGeVector3d& normal, double& diameter) const;

  // ---- set-up and levels
  // 0, or the open status of the element, view or cut that did not open.
  int initFromElement(OdDbObjectId viewId);
  static void loadLevels(const OdGeVector3d& normal, int32_t cutType, OdDbObjectId elementId, int32_t& current,
                         double& value, CDataSetLevel*& list);
  // name gets at most capacity - 1 characters of the current level's name (empty when none).
  static void storeLevels(const CDataSetLevel* list, int32_t cutType, OdDbObjectId elementId, int32_t current,
                          char16_t* name, size_t capacity);
  bool enumLevels(void (*callback)(LevelParamRecord*), int32_t* current) const;
  void appendLevel(const LevelParamRecord* record);
  bool setLevel(int32_t index, int32_t openDialog);
  // 1 free, 0 taken by a level of another cut type, -1 no element; the text is upper-cased in place.
  int32_t checkLevelName(char16_t* text) const;

  // ---- rows of the field
  int layBarsInRows(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool final);
  int offsetFieldEdges(OdDbPolylinePtr& first, OdDbPolylinePtr& second);
  int layVariableRows(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool final);
  int layRowsBetweenEdges(CKladeniData* fieldRecord, CKladeniData* solvedRecord, bool final);
  int createRowReference(CKladeniData* fieldRecord, const CKladeniData& laying, bool final);
  int finishRowReference(bool final);
  bool makeCutThroughBars(OdDbObjectId& viewId, OdDbObjectId& cut2dId, bool make);
  bool pickCutForBars(OdDbObjectId& viewId, OdDbObjectId& cut2dId);

  // ---- circular outlines: 5100, the host's status of a broken-off input, or -5001
  int pickRingOutline(double firstCover, double secondCover, OdGePoint3d& centre, double& firstRadius,
                      double& secondRadius);
  int pickSectorOutline(double startCover, double endCover, OdGePoint3d& centre, double& firstRadius,
                        double& secondRadius);

  // The current element and the cut of a plan view to work in (Enter: the element itself): 0 to go on, else
  // the command ends (no element: text 5550).
  int startInElementCut(OdDbObjectId& cutViewId, OdDbObjectId& cutId);

  // A dialog pass's set-up: the bar layer from the name (100 characters) made and unlocked, the field set up
  // from the element; false ends the dialog loop.
  bool startStep(const char16_t* layerName, OdDbObjectId cut2dId, int32_t& barLayerLocked);
  // The bar layer locked again; again: view, UCS and work data back for the next pass, else the element
  // shows the cut of the bars.
  void finishStep(bool again, int32_t barLayerLocked);

  // ---- straight bars
  // A straight bar ("A1") along the first bar line, stopped short of its end by firstCover and of its start
  // by secondCover (dialog units): 1 a new definition, 2 an equal one reused (its mark in markText), -5001
  // when the reference cannot be appended, else the factory's answer. appendOnly: the reference goes to
  // model space and is erased again (only the definition is wanted); otherwise it goes into the field's cut.
  int layStraightBar(int32_t mode, double firstCover, double secondCover, double diameter,
                     const std::u16string& steelText, std::u16string& markText, bool appendOnly);

  // ---- the laying and bar dialogs
  // 5100 accepted, -5001 otherwise; layingRecord is consumed.
  int runLayingDialog();
  // 1 confirmed and applied, 38 back to the placing step, -5001 failed or cancelled, else the dialog's code.
  int runBarDialog(BarSheetCall& start, const OdDbObjectIdArray& references);

  // ---- placing the bar into the cover
  // The bar line moved into the cover at the distance cover (dialog units) and turned to side; with
  // pickFirst 1 the user picks the cut view and drags the bar first. 1 placed, 0 not.
  int insertInCover(double cover, uint8_t pickFirst, OdGePoint3d& startOut, OdGePoint3d& endOut,
                    OdGeVector3d& axisOut, double& angle, uint8_t& side, uint8_t depthMode, BarSheetCall* start);
  // Angles of the shown cut turned into the frame of the bar newRowId; unchanged when it does not open.
  void convertBarAngles(double& first, double& second, double& third) const;
  // The edge's cover (drop 0: to the bar axis) or drop asked in the drawing; false for an edge outside the
  // outline or a cancelled input, and the cover is kept.
  bool pickCoverOrDrop(int32_t edge, uint8_t drop, double& value);
  // A point picked within the depth and a distance typed from it, measured from face (1 near, 0 far; a
  // keyword switches it); false when cancelled.
  bool pickDistanceFromFace(uint8_t& face, double& distance);

  // ---- axes
  // The cut normal as seen in the display plane, turned so that it never points left, in [0, 2pi).
  double getReadableAngle() const;
  OdGePlane activePlane() const;
  OdGeVector3d activeXAxis() const;
  OdGeVector3d activeYAxis() const;
  OdGeVector3d activeNormal() const;
  OdGeVector3d displayXAxis() const;
  OdGeVector3d displayYAxis() const;
  OdGeVector3d displayNormal() const;
  // The placing mode of placeRecord (0 without one).
  int32_t placingMode() const;

  // ---- level data and element
  CDataSetLevel* levels = nullptr;
  int32_t cutType = 0;
  HMODULE barDll = nullptr, insertDll = nullptr, setViewDll = nullptr, barEditDll = nullptr;
  OdDbObjectId elementId, layingCutId;
  void* layingDialogFn = nullptr;
  void* startBarFn = nullptr;
  void* definePlaceFn = nullptr;
  UnitsAndInputs unitsAndInputs;
  CKladeniData* layingRecord = nullptr;
  CKladeniData* layingRecord2 = nullptr;
  FieldPlaceData* placeRecord = nullptr;

  // ---- points of the field (model)
  OdGePoint3d firstBarStart, firstBarEnd, firstBarMid, firstCorner, firstBarStartInset, firstBarEndInset;
  OdGeDoubleArray positionParams;
  OdGePoint3dArray positions;
  OdDbPolylinePtr layingPath, rowPath;

  // ---- outline, one entry per edge
  OdDbObjectIdArray outlineIds;
  OdGePoint3dArray edgeMidpoints;
  OdGeVector3dArray edgeInwardDirs;
  OdGeDoubleArray edgeCovers;

  OdDbObjectId newDefinitionId, newReferenceId, newRowId, elementCutId, startViewId, barLayerId, tempLayerId;

  // ---- frames, planes, matrices
  OdGeMatrix3d viewToCut, cutToView;
  FieldFrame startViewFrame;  // z: the view's Z
  OdGePlane startViewPlane;
  OdGeMatrix3d worldToCut, cutToWorld;
  FieldFrame cutFrame;        // z: the cut normal
  OdGePlane cutPlane, nearPlane, farPlane;
  OdGeMatrix3d pickedViewToCut, cutToPickedView;
  FieldFrame pickedViewFrame;
  OdGePlane pickedViewPlane;
  FieldFrame shownCutFrame;   // z: the shown cut's normal
  OdGePlane pickPlane;
  OdGeVector3d moveVector;

  // ---- scalars and flags
  int32_t sideFlag = 1;
  double barAngle = 0.0;
  double barDirectionAngle = 0.0;
  double elementDepth = 0.0;
  double deltaY = 0.0;
  int32_t currentLevel = 0;
  uint8_t viewPicked = 0;
  uint8_t cutMode = 0;
  uint8_t planViewFlag = 0;
  OdDbViewportTableRecordPtr savedView;
  OvSavedUcs savedUcs;  // the whole UCS state the command found, given back at its end
  double pickedViewScale = 1.0;
  double lengthFactor = 1.0;
  OdDbObjectId limitLineId1, limitLineId2;
  OdGePoint3d barLineStartSaved;
  OdGePoint3dArray extents;
};

// A placing record as the field commands start one: counts, bars per length and pick scale 1.0, the rest 0.
PVREOBAR_API void InitFieldPlaceData(FieldPlaceData& record);
// A bar dialog call as the field commands start one: scale 1.0, the rest 0 (the mark count left alone).
PVREOBAR_API void InitBarStartData(BarSheetCall& call);

// The plane filter of the bar picks while a field command runs: does a bar in this plane belong to the field.
PVREOBAR_API bool AcceptBarPlane(const OdGePlanarEnt& plane);
// True when the plane is square to the polyline's line segment, or holds the centre of its arc segment,
// at the first of the points.
PVREOBAR_API bool IsPlaneRadialToPolyline(const OdDbPolyline* polyline, const OdGePoint3dArray& points,
                                          const OdGePlane& plane);
// A new arc outside the database (the caller owns it).
PVREOBAR_API OdSmartPtr<OdDbArc> CreateArc(const OdGePoint3d& centre, const OdGeVector3d& normal, double radius,
                                           double startAngle, double endAngle);

// The format with its one integer conversion filled in; a format with any other conversions, or none,
// comes back as it is.
PVREOBAR_API OdString FormatWithOneInteger(const OdString& format, int value);

extern "C" {
// Named by the loader's command table; does nothing.
PVREOBAR_API void HoleCreation();
}
