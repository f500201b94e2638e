// The outline of the bars a bar cut or a row cut shows: 2D pieces of the first visible bar in drawing
// coordinates (z = 0), and for a row cut one placement per bar carrying that outline to the bar. Made on
// the stack from a cut, asked, and dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DbObjectId.h"
#include "Ge/GeLinearEnt3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint3dArray.h"
#include "Ge/GePoint3d.h"
#include "OdArray.h"
#include "PvReoDescriptionApi.h"

class OdDbObject;

// One piece of an outline: 0 a point, 1 a straight piece first to second, 2 an arc from first through
// second to third. Every z is 0.
class PVREODESCRIPTION_API CutOutlineSegment {
public:
  explicit CutOutlineSegment(const OdGePoint3d& point);
  // A point when both are equal, else a straight piece.
  CutOutlineSegment(const OdGePoint3d& first, const OdGePoint3d& second);
  // Kind 2 asked for stays an arc. Otherwise the three points are sorted out: all equal a point, the
  // first two equal a piece to the third, the third on the line of the first two a piece covering it,
  // else an arc.
  CutOutlineSegment(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third, int32_t kind);

  // The nearest point to p of the piece carried by placement (p and the result flattened to z = 0).
  // With an object id of a bar cut or a bar definition whose bar is of free length, a straight piece
  // counts as its unbounded line.
  OdGePoint3d nearestPoint(const OdGePoint3d& p, const OdGeMatrix3d& placement, OdDbObjectId objectId) const;
  // The point itself, the midpoint of a piece, the point half way along an arc; carried by placement.
  OdGePoint3d middle(const OdGeMatrix3d& placement) const;

  int32_t kind = 0;
  OdGePoint3d first;
  OdGePoint3d second;
  OdGePoint3d third;
};

class YlRcBarCut;
class YlRcBarRowCut;

class PVREODESCRIPTION_API CBarCutScout {
public:
  // Status of the questions: no segments, or no valid bar for the index.
  static constexpr int kNothing = 353;
  // A row cut none of whose bars has a placement.
  static constexpr int kNoPlacement = 147;
  // Not a bar cut.
  static constexpr int kNotACut = 3;

  CBarCutScout();
  explicit CBarCutScout(OdDbObjectId cutId);
  explicit CBarCutScout(const YlRcBarCut* cut);
  CBarCutScout(const CBarCutScout&) = delete;
  CBarCutScout& operator=(const CBarCutScout&) = delete;
  virtual ~CBarCutScout();

  int loadFromId(OdDbObjectId cutId);
  int loadFromObject(const YlRcBarCut* cut);
  void reset();

  // Bar index -1 (or none) is the single bar of a single cut. Outputs are written on status 0 only.
  int findNearest(const OdGePoint3d& point, OdGePoint3d& nearest, double* distance = nullptr, int* bar = nullptr,
                  const int* barFilter = nullptr, OdDbObjectId objectId = OdDbObjectId()) const;
  int middlePoint(OdGePoint3d& point, int bar) const;
  int middlePoints(OdArray<OdGePoint3d>& points, OdArray<int>* bars) const;
  int firstPoint(OdGePoint3d& point, const int* bar) const;
  bool barMatrix(OdGeMatrix3d& matrix, int bar) const;
  int mapPointToAllBars(const OdGePoint3d& point, int bar, OdArray<OdGePoint3d>& points, OdArray<int>& bars) const;
  int mapPointToBar(const OdGePoint3d& point, const OdGeMatrix3d& reference, OdGePoint3d& out, int bar) const;
  // Window and crossing tests against a closed convex polygon. Without placements the answer is the single
  // bar's and no index is written; with placements the bars that pass are appended.
  bool barsInside(const OdGePoint3dArray& polygon, OdArray<int>& bars) const;
  bool barsCrossing(const OdGePoint3dArray& polygon, OdArray<int>& bars) const;
  // Where a straight curve meets the outline of every bar shown (or only the filter's).
  bool intersections(const OdGeLinearEnt3d& curve, OdArray<OdGePoint3d>& points, const int* barFilter = nullptr) const;
  // Positions i whose cut and first point of bar bars[i] repeat an earlier position's. Reloads the scout.
  int filterDuplicates(const OdArray<OdDbObjectId>& cutIds, const OdArray<int>& bars, OdArray<int>& duplicates);

  // The outline of the first visible bar.
  std::vector<std::unique_ptr<CutOutlineSegment>> segments;
  // Row cuts: one entry per bar in row order, null for a bar not shown; empty for a single cut.
  std::vector<std::unique_ptr<OdGeMatrix3d>> barPlacements;
  // The coordinate system of the first visible bar.
  OdGeMatrix3d placement;

private:
  const OdGeMatrix3d* placementOf(int bar) const;
  // From the bar's definition; every straight piece becomes the point where the bar pierces the cut
  // plane when that point is given.
  void addDefinitionSegments(OdDbObject* definition, const OdGeMatrix3d& m, const OdGePoint3d* pierced);
  // The pieces of the bar as the cut projects it.
  void addProjectionSegments(const YlRcBarCut* cut, const YlRcBarRowCut* row);
  bool polygonTest(const OdGePoint3dArray& polygon, OdArray<int>& bars, bool crossing) const;
};
