// Where the bars of a row go: positions along the row path (each result an increment from the one
// before, the first from the path start), across a band between two edge polylines, or for a variable
// row whose bars span the band; the lengths of the band's inner and outer edge and the direction of each
// bar. The polylines belong to the caller. Results are kit codes: 0, 5 (the geometry does not fit, past
// the end, no intersection), 149 (a point on no segment, or on one of the wrong kind).
#pragma once

#include <cstdint>

#include "CKladeniData.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "Ge/GePlane.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GeVector3d.h"
#include "OdArray.h"
#include "PvReoBarApi.h"

class PVREOBAR_API TzBarRowPoly {
public:
  explicit TzBarRowPoly(OdDbPolyline* path);
  TzBarRowPoly(OdDbPolyline* path, const CKladeniData& laying);
  TzBarRowPoly(const TzBarRowPoly&) = delete;
  TzBarRowPoly& operator=(const TzBarRowPoly&) = delete;
  virtual ~TzBarRowPoly();

  // flag 1 lays a zero step too (a bar at the path start for a zero start cover).
  int distributeBars(OdGePoint3dArray& points, OdArray<double>& distances, int32_t flag);
  // edgeDistances: the first edge's increments, then the second's.
  int layBarsBetween(OdDbPolyline* first, OdDbPolyline* second, OdGePoint3dArray& points,
                     OdArray<double>& distances, OdArray<double>& edgeDistances);
  // outerFlag 1 measures the outer edge, else the inner; firstSide is the outer edge's side after the
  // first segment (+1 edgeB, -1 edgeA; negated for the outer edge).
  int measureParallelEdges(OdDbPolyline* edgeA, OdDbPolyline* edgeB, int32_t outerFlag, double& length,
                           int32_t& firstSide, int32_t& startSideOut);
  int getBarDirections(const OdGePoint3dArray& points, const OdArray<double>& distances,
                       OdArray<OdGeVector3d>& directions);

  static double maxValue(const OdArray<double>& values);
  static double minValue(const OdArray<double>& values);
  static double sumValues(const OdArray<double>& values);
  static double segmentLength(const OdDbPolyline* polyline, unsigned int segment);
  static double polylineLength(const OdDbPolyline* polyline);

  // ---- the steps of the laying operations
  int layStep(double step, OdGePoint3dArray& points, OdArray<double>& distances, int32_t flag);
  int layStepBetween(double step, OdGePoint3dArray& points, OdArray<double>& distances, OdArray<double>& a,
                     OdArray<double>& b, bool forced);
  int layVariableStep(double step, OdGePoint3dArray& guidePoints, OdGePoint3dArray& firstPoints,
                      OdGePoint3dArray& secondPoints, OdArray<double>& guideDistances,
                      OdArray<double>& firstDistances, OdArray<double>& secondDistances);
  int crossBoundaries(OdDbPolyline* lead, OdDbPolyline* other, int32_t sideArg, double step,
                      const OdArray<double>& leadDistances, const OdArray<double>& otherDistances,
                      OdDbLinePtr& leadLine, OdDbLinePtr& otherLine, double& hitLead, double& hitOther);
  int projectToGuide(OdDbPolyline* edge, const OdDbLine* crossLine, OdGePoint3dArray& guidePoints,
                     OdArray<double>& guideDistances, OdGePoint3dArray& edgePoints, OdArray<double>& edgeDistances);
  int crossDirection(const OdDbPolyline* polyline, const OdGePoint3d& point, int32_t sideArg,
                     OdGeVector3d& direction) const;
  int normalAtPoint(const OdGePoint3d& point, double position, OdGeVector3d& direction) const;
  int arcNormalAtPoint(const OdGePoint3d& point, OdGeVector3d& direction) const;
  int segmentAtDistance(double position, unsigned int& segment) const;
  int32_t startSide(const OdDbPolyline* edge, const OdGePoint3d& a0, const OdGePoint3d& b0) const;

  OdDbPolyline* path = nullptr;
  OdDbPolyline* firstEdge = nullptr;
  OdDbPolyline* secondEdge = nullptr;
  double spacing = 0.0;
  double startCover = 0.0;
  double firstGap = 0.0;
  double lastGap = 0.0;
  double barCount = 0.0;
  OdGePlane plane;
  double width = 0.0;
  uint8_t alternate = 0;
  int32_t side = 1;
  int32_t direction = 1;   // variable rows: +1 the first edge leads, -1 the second
  int32_t resultWord = 0;  // variable rows: handed from step to step

private:
  // The steps of a laying: start cover, first gap, the spacings, last gap; the first error ends it.
  template <class Step>
  int runSequence(Step step);
  OdGeVector3d pathNormal() const;
  double runningSum = 0.0;  // the sum of the distances laid so far, in the order they were added
};

// A variable row: guide, first-edge and second-edge points and increments; alternate selects the
// second placement rule. The start vertices the arrays begin with are removed again at the end. The two
// side values are those measureParallelEdges gave for the two edges in this same order (the other
// order's values cross the band the wrong way: nothing is laid).
PVREOBAR_API int LayVariableRowBars(TzBarRowPoly* poly, OdDbPolyline* firstEdge, OdDbPolyline* secondEdge,
                                    int32_t startDirection, int32_t side, OdGePoint3dArray& guidePoints,
                                    OdGePoint3dArray& firstPoints, OdGePoint3dArray& secondPoints,
                                    OdArray<double>& guideDistances, OdArray<double>& firstDistances,
                                    OdArray<double>& secondDistances, uint8_t alternate);
