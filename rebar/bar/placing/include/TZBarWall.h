// The wall bar generator's records and command object: the wall parameters and the end treatment per
// contour segment that a caller hands over, and the object that lays the wall's bars on top of the
// running-metre object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

#include "BarContainers.h"
#include "DbObject.h"
#include "TZBarLinearM.h"
#include "UnitsAndInputs.h"

// The wall record, passed by pointer from the caller's module: its layout is the contract. Lengths are
// stored values; the generator converts the marked ones (ConvertWallLengthsToDrawing) in place.
struct CWallBarData {
  double cover1 = 0.0;  // converted; also the cover of bar ends at a plain contour edge
  double cover2 = 0.0;  // converted
  double diameter2 = 0.0;  // converted
  double diameter0 = 0.0;  // converted
  double linkDiameter = 0.0;  // converted
  int32_t layingMode2 = 0;  // 0 by spacing, 1 by bars per metre
  int32_t layingMode0 = 0;
  int32_t placeLayer2 = 0;  // 0: the layer's references are erased at its end
  int32_t placeLayer0 = 0;
  int32_t makeLinks = 0;
  double spacing2 = 0.0;  // converted
  double spacing0 = 0.0;  // converted
  double extraLength = 0.0;  // converted
  double barsPerMetre2 = 0.0;
  double barsPerMetre0 = 0.0;
  double linksPerSquareMetre = 0.0;  // its whole part is used
  double edgeDistance2 = 0.0;  // converted
  double edgeDistance0 = 0.0;  // converted
  char16_t steelGrade[50] = {};
  char16_t steelGrade2[50] = {};
  char16_t layerName2[100] = {};  // empty: no layer change
  char16_t layerName0[100] = {};
  char16_t linkLayerName[100] = {};
  int32_t linkShape = 0;
  int32_t factoryFlag = 0;
  int32_t factoryValue = 0;
  double barRounding = 0.0;  // converted
  double lineSegmentRounding = 0.0;  // converted
  int32_t runningMetre2 = 0;
  int32_t runningMetre0 = 0;
  double runningMetreFactor2 = 0.0;
  double runningMetreFactor0 = 0.0;
};
static_assert(sizeof(CWallBarData) == 984, "CWallBarData layout");
static_assert(offsetof(CWallBarData, layingMode2) == 40, "CWallBarData layout");
static_assert(offsetof(CWallBarData, spacing2) == 64, "CWallBarData layout");
static_assert(offsetof(CWallBarData, steelGrade) == 128, "CWallBarData layout");
static_assert(offsetof(CWallBarData, linkLayerName) == 728, "CWallBarData layout");
static_assert(offsetof(CWallBarData, linkShape) == 928, "CWallBarData layout");
static_assert(offsetof(CWallBarData, barRounding) == 944, "CWallBarData layout");
static_assert(offsetof(CWallBarData, runningMetreFactor0) == 976, "CWallBarData layout");

// How the bars end at one contour segment; records are chained, a record owns its successors. Lengths
// are drawing units as they stand.
struct PVREOBAR_API CWallEdgeData {
  CWallEdgeData() = default;
  CWallEdgeData(const CWallEdgeData&) = delete;
  CWallEdgeData& operator=(const CWallEdgeData&) = delete;
  ~CWallEdgeData();

  // A deep copy of the chain from source on; a failed allocation frees what the copy made and passes on.
  static CWallEdgeData* copyChain(const CWallEdgeData* source);
  // Frees the successors; the record stays.
  static void releaseChain(CWallEdgeData* record);
  // The first record along the chain with the key; null when none or first is null.
  static const CWallEdgeData* findByKey(const CWallEdgeData* first, int32_t key);

  int32_t segmentKey = 0;  // number of the contour segment
  int32_t extensionSelector = 0;  // non-zero: the kind-1 extension is extensionA, else extensionB
  int32_t endKind = 0;  // 1 extension, 2 U bar at the edge, 3 and above U bar set back, else a plain end
  double extensionA = 0.0;
  double legLength0 = 0.0;
  double setBackLegLength0 = 0.0;
  double setBackDistance0 = 0.0;
  double extensionB = 0.0;
  double legLength2 = 0.0;
  double setBackLegLength2 = 0.0;
  double setBackDistance2 = 0.0;
  CWallEdgeData* next = nullptr;
};
static_assert(sizeof(CWallEdgeData) == 88, "CWallEdgeData layout");
static_assert(offsetof(CWallEdgeData, extensionA) == 16, "CWallEdgeData layout");
static_assert(offsetof(CWallEdgeData, setBackDistance2) == 72, "CWallEdgeData layout");
static_assert(offsetof(CWallEdgeData, next) == 80, "CWallEdgeData layout");

// The twelve stored lengths of the wall record into drawing units, in place; unchanged when the base
// plug-in's conversion is not bound.
PVREOBAR_API void ConvertWallLengthsToDrawing(CWallBarData* wall, UnitsAndInputs& units);

class TZBarInsert;

class PVREOBAR_API TZBarWall : public TZBarLinearM {
public:
  TZBarWall(const CWallEdgeData* edgeChain, CWallBarData* wallRecord);
  ~TZBarWall() override;

  // Distances from the wall face to the axes of the two layers, from the converted record and wallType.
  void computeAxisDistances();
  // netArea (stored units squared) and the number of each contour's first segment (-1 for a contour
  // that is no polyline or does not open).
  void measureContours(const OdDbObjectIdArray& contours, OdArray<int32_t>& firstSegments);
  // The element's first cut of the type that opens as a formwork cut; false when none or no element.
  bool findFormworkCut(int32_t type, OdDbObjectId& cutId) const;
  // The count of link bars: the whole links per square metre times the whole net area.
  int32_t linkCount() const;
  // The layer's bars made running-metre items with the factor; the item takes the layer's first free
  // mark, which the layer's own definitions left without bars give up with theirs. The conversion's
  // result (0 when nothing was converted).
  int32_t convertLayerToRunningMetre(int32_t firstFreeMark, double factor);
  void renumberRunningMetreMark(int32_t firstFreeMark, int32_t madeMark, const OdDbObjectIdArray& definitions);

  // Both layers of the wall in the contours of the cut; 1 made, 0 not (nothing made).
  int32_t generate(const OdDbObjectIdArray& contours, OdDbObjectId contourCut, double thickness, int32_t type);
  // The element, its mirror planes and the frames between the contour cut and the view; 0 or a status.
  int32_t prepareGeometry(double& scale, const OdDbObjectIdArray& contours);

  // ---- one layer
  // Lays, closes, mirrors, links and registers the bars of the layer of the cut type; 1 placed, 0 failed.
  int32_t generateLayer(int32_t type, const OdDbObjectIdArray& contours, CSingleBarData*& list, int32_t mode,
                        double diameter, double spacing, double edgeDistance, double barsPerMetre,
                        const char16_t* layerName);
  // A straight bar (shape -1) extending a row of its definition or placed alone, or the link bar; 0 or 5.
  int32_t createBar(int32_t& counter, const OdGePoint3d& start, const OdGePoint3d& end, const OdGeMatrix3d& matrix,
                    OdDbObjectIdArray& ids, OdDbObjectIdArray& definitionIds, OdDbObjectId& definitionId,
                    const OdGeVector3d& yAxis, const OdGeVector3d& zAxis, int32_t shape, const char16_t* level);
  int32_t createEndClosure(int32_t& counter, OdGePoint3d base, const OdGePoint3d& barEnd, double leg, double width,
                           double diameter, double offset, const OdGeVector3d& inward, bool clipped,
                           bool otherClosed);
  // 0 with the row (its pair taken out of both arrays), 353 when no reference of the definition lies one
  // row spacing beside the point along the direction.
  int32_t findRowToExtend(OdDbObjectIdArray& ids, OdDbObjectIdArray& definitionIds, OdDbObjectId definitionId,
                          const OdGeVector3d& direction, OdDbObjectId& rowId, const OdGePoint3d& point,
                          const OdGeVector3d& axis = OdGeVector3d());
  // bars: how many the row holds with the new one, when the caller knows (0: the row is asked).
  int32_t extendRow(OdDbObjectIdArray& ids, OdDbObjectId rowId, const OdGePoint3d& point, const OdGeVector3d& barVector,
                    const OdGeVector3d& normal, int32_t bars = 0);
  // After a failed layer or a conversion: the definitions this call made that no reference uses leave
  // the mark list.
  void eraseUnusedMadeDefinitions();

  UnitsAndInputs units;
  int32_t wallType = 0;
  double axisDistance2 = 0.0;
  double axisDistance0 = 0.0;
  double closureAllowance = 0.05;
  double rowSpacing = 0.0;
  double netArea = 0.0;
  OdGePoint3d linkPoint;
  OdGePoint3d mirrorPoint;
  OdDbObjectId contourCutId;
  OdDbObjectId cut2dId;
  OdDbObjectIdArray barIds;
  OdDbObjectIdArray closureIds;
  OdDbObjectIdArray barDefIds;
  OdDbObjectIdArray closureDefIds;
  OdDbObjectId linkId;
  OdGeMatrix3d mirrorMatrix;
  OdGeMatrix3d mirrorMatrixSwapped;
  CWallEdgeData* edges = nullptr;  // owned copy
  CWallBarData* wall = nullptr;  // the caller's
  CSingleBarData* bars2 = nullptr;  // owned
  CSingleBarData* bars0 = nullptr;  // owned
  // The straight bars' definitions of the layer in progress by length and diameter (stored units), with
  // their covering: an equal bar takes its definition without asking the factory again.
  struct LaidDefinition {
    double length = 0.0, diameter = 0.0;
    OdDbObjectId id;
    int32_t mark = 0;
    OdArray<double> covering;
    OdGeMatrix3d transform;
  };
  OdArray<LaidDefinition> laidDefinitions;
  // Where the last bar of each reference of the layer was matched, and its axis: a row need not walk its
  // bars to give its last one.
  struct RowEnd {
    OdGePoint3d point;
    OdGeVector3d axis;
    int32_t bars = 1;
  };
  std::map<OdDbStub*, RowEnd> rowEnds;
  // While a layer lays its straight bars, the rows it extends stay open for write and their lengths are
  // fitted when they close: one open and one fitting per row, not per added bar.
  bool holdRows = false;
  std::map<OdDbStub*, OdDbObjectPtr> heldRows;
  // Fits the held rows' lengths and closes them; anything that opens the layer's references comes after.
  void closeRows();
  // The cut-insertion object that answers the definitions' coverings, made on first use (it loads its
  // dialog libraries).
  std::unique_ptr<TZBarInsert> frames;
  // The inverse of the last frame a straight bar came in.
  OdGeMatrix3d inverseOf, inverse;
  bool inverseValid = false;
  // Definitions the factory made new during this call, with their marks.
  OdDbObjectIdArray madeDefinitionIds;
  OdArray<int32_t> madeMarks;
};

// The wall object of the call in progress.
PVREOBAR_API extern TZBarWall* activeWall;

extern "C" {
// The wall contours picked or drawn, largest area first, appended to contours; non-zero when taken.
// Reinforces the wall; 1 when the bars were made, else 0. The wall record is converted in place.
PVREOBAR_API int32_t CreateWallBars(const CWallEdgeData* edges, CWallBarData* wall, const OdDbObjectIdArray* contours,
                                    OdDbObjectId contourCut, double thickness, int32_t type);
PVREOBAR_API int32_t GetContours(OdDbObjectIdArray* contours, uint8_t* picked);
}
