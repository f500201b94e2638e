// The work area of the bar dialog services: the one state object that the geometry input, the shape
// catalogue and the dialog services share while the plug-in is loaded. The definition factory only
// empties its work arrays after a definition request.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "BarContainers.h"
#include "DbSymbolTable.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeTol.h"
#include "Ge/GeVector3d.h"
#include "Ge/GeVector3dArray.h"
#include "OdArray.h"
#include "OvEd.h"
#include "PvReoBarApi.h"

// A record the work area owns and frees with itself.
class PVREOBAR_API GlobalStructRecord {
public:
  virtual ~GlobalStructRecord();
};

class PVREOBAR_API GlobalStruct {
public:
  GlobalStruct();
  ~GlobalStruct();
  GlobalStruct(const GlobalStruct&) = delete;
  GlobalStruct& operator=(const GlobalStruct&) = delete;

  OdGePoint3d insertPointUcs;
  OdGePoint3d insertPoint;
  // The work arrays.
  OdGePoint3dArray pickedPoints;
  OdGePoint3dArray barPoints;
  OdGePoint3dArray vertices;
  OdGeVector3dArray pointDirections;
  OdGeVector3dArray coverDirs;
  OdGeVector3dArray sideVectors;  // per picked bar: from the bar to the side point given
  OdArray<double> segmentOffsets;
  OdArray<double> coverDists;
  OdArray<double> enteredCovers;
  OdArray<int32_t> arcStarts;
  OdArray<int32_t> keptIndices;  // not emptied with the work arrays
  OdArray<int32_t> arcIndices;

  OdGePoint3d refPoints[20];
  void* context = nullptr;
  TZSStrings strings;
  OdGeVector3d formworkCutAxes[3];
  OvSavedUcs savedUcs;  // the whole UCS state SaveCurrentUcs took
  OdGeMatrix3d cutMatrix;
  OdGeMatrix3d alignMatrix;
  OdGeMatrix3d insertMatrix;
  std::vector<std::unique_ptr<GlobalStructRecord>> records;
  OdDbViewTableRecordPtr savedView;
  bool viewSaved = false;  // savedView and the saved UCS hold what SaveCurrentView / SaveCurrentUcs took
  OdGeVector3d springVectorA;
  OdGeVector3d springVectorB;
  OdGePoint3d fixedInsertPoint;
  int32_t shapeNumber = 0;
  OdGeTol tol{1e-10, 1e-10};

  // Values of the catalogue and of the entered path.
  double scaleFactor = 1.0;
  double halfDiameter = 0.0;
  double pickedBarValue1 = 0.0;
  double pickedBarValue2 = 0.0;
  bool closed = false;
  double startExtension = 0.0;
  double endExtension = 0.0;

  // The shape catalogue's results beyond the work arrays.
  OdGePoint3d& insertPointWcs = insertPoint;
  char16_t shapeCode[52] = {};
  double curveDiameter = 0.0;
  double curveValueA = 0.0;
  double curveValueB = 0.0;
  double curveValueC = 0.0;
  double curveCover = 0.0;  // types 103 and 104 keep an int32 cover direction type in its first bytes
  int32_t curveCoverDirA = 0;
  int32_t curveCoverDirB = 0;
};

// The plug-in's work area: made when the plug-in loads, gone when it unloads.
PVREOBAR_API GlobalStruct& TheGlobalStruct();
// Empties the ten work arrays (the point, vector and real lists, the first and third integer lists).
PVREOBAR_API void ClearDialogWorkArrays();

// Pairs of indexes of two picked points between which one dimension of a catalogue shape is measured.
class PVREOBAR_API TZPointList {
public:
  struct Pair {
    int32_t first = 0;
    int32_t second = 0;
  };
  TZPointList() = default;
  ~TZPointList();
  TZPointList(const TZPointList&) = delete;
  TZPointList& operator=(const TZPointList&) = delete;

  void append(int32_t first, int32_t second);
  // Entry i; an index past the end gives one shared empty pair.
  const Pair& getAt(int32_t index) const;
  int32_t count() const { return m_count; }

private:
  struct Node {
    Pair pair;
    Node* next = nullptr;
  };
  int32_t m_count = 0;
  Node* m_first = nullptr;
  Node* m_last = nullptr;
};
