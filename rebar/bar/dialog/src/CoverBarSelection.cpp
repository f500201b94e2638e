/*
 * Finds the cover that brings a new bar up against an existing bar picked by the user.
 * CoverBarSelection fills the shared work lists with the shape's side directions and points, and
 * the later steps read them, so it has to prepare them first. SelectCoverBar handles the
 * selection, and ComputeCoverFromBar uses FindCoverSegment to find the matching segment, then asks
 * on which side the new bar goes. Distances stay in drawing units on the way and are converted to
 * stored units once, when the cover is handed back.
 */
#include "CoverBarSelection.h"

#include <cmath>

#include "BarDialogExports.h"
#include "BarGeometry.h"
#include "BarInputJigs.h"
#include "BarInputServices.h"
#include "BarSelection.h"
#include "CatalogueSides.h"
#include "GlobalStruct.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "ShapeHub.h"
#include "UnitsAndInputs.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcKeywordArray.h"

namespace {

constexpr int32_t kStraightBetweenPoints = 200;

OdString PromptOf(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return OdString(u"\n") + text;
}

double ToDrawing(UnitsAndInputs& units, double value) {
  units.rozmerProNacteni(&value, nullptr, -1, 0);
  return value;
}

// The catalogue's cover direction of a side, or null when the work lists do not reach it.
const OdGeVector3d* SideDirection(int32_t shapeType, int32_t side) {
  // The pointer leads into the shared work list and is valid only until that list is refilled.
  const GlobalStruct& g = TheGlobalStruct();
  const int32_t index = SideDirectionIndex(shapeType, side);
  return index >= 0 && index < static_cast<int32_t>(g.coverDirs.size()) ? &g.coverDirs[index] : nullptr;
}

// The catalogue's point on a side, or null when the side table names a vertex the shape does not have.
const OdGePoint3d* SidePoint(int32_t shapeType, int32_t side) {
  const GlobalStruct& g = TheGlobalStruct();
  const int32_t index = SideVertexIndex(shapeType, side);
  return index >= 0 && index < static_cast<int32_t>(g.vertices.size()) ? &g.vertices[index] : nullptr;
}

// The side line jig, which keeps the point actually picked: a pick on the base point leaves the drawn line
// as it was but must reach the caller as that point.
class CoverSideJig : public YlShLineJig {
public:
  using YlShLineJig::YlShLineJig;
  DragStatus sampler() override {
    setUserInputControls(UserInputControls(ConvertJigInputControls(128)));
    OdGePoint3d point;
    const DragStatus status = acquirePoint(point);
    if (status != kNormal) return status;
    // Projects the cursor onto the side line, which needs a direction of unit length. From the
    // origin along X, a cursor at (30, 40) gives (30, 0). The result is stored before the early
    // return below, so it is kept even when the drawn line does not change.
    picked = startPoint + direction * (point - startPoint).dotProduct(direction);
    if (picked.isEqualTo(startPoint) || picked.isEqualTo(endPoint)) return kNoChange;
    endPoint = picked;
    return status;
  }
  OdGePoint3d picked;  // WCS
};

}  // namespace

void ClearCoverValues(BarDialogParams* params) {
  if (!params) return;
  for (double& c : params->dims().covers) c = 0.0;
}

// Bit k of mask allows side k, so a mask of 5 allows sides 0 and 2. Returns true only when a cover
// was measured; otherwise the caller's value is left alone. The work is done on a copy of dims.
bool CoverBarSelection(int32_t mask, BarDialogDims* dims, double* cover, double diameter, int64_t opaque,
                       OdDbObjectId cutId) {
  if (!dims || !cover) return false;
  try {
    BarDialogParams params;
    params.dims() = *dims;
    ClearCoverValues(&params);
    GlobalStruct& g = TheGlobalStruct();
    bool straight = false;
    if (dims->shapeType == kStraightBetweenPoints) {
      // The picked line, moved off by the side's cover to the bar axis; its one side faces the bar.
      params.shapeType = 1;
      OdGePoint3d first = WcsToUcs(OdGePoint3d(dims->dimensions[1], dims->dimensions[2], dims->dimensions[3]));
      OdGePoint3d second = WcsToUcs(OdGePoint3d(dims->dimensions[4], dims->dimensions[5], dims->dimensions[6]));
      first.z = second.z = 0.0;
      OdGeVector3d u = (first - second).rotateBy(OdaPI2, OdGeVector3d::kZAxis);
      // Coinciding points leave u at zero length, and the side is then dropped by the check
      // further down.
      if (!u.isZeroLength()) u.normalize();
      // The lists are shared and may still hold an earlier shape, so each is emptied before it is
      // filled.
      g.coverDirs.setLogicalLength(0);
      g.coverDirs.append(u);
      g.coverDirs.append(OdGeVector3d());
      // The cover is read from the caller's dims because the covers in params were just cleared. A
      // line from (0, 0) to (1000, 0) has u = (0, -1), so cover 30 and diameter 10 move it by 35
      // to y = -35.
      const OdGeVector3d offset = u * (dims->covers[1] + diameter / 2.0);
      g.vertices.setLogicalLength(0);
      g.vertices.append(first + offset);
      g.vertices.append(second + offset);
      g.arcIndices.setLogicalLength(0);
      straight = true;
    } else if (!SolveTypeShape(&params)) {
      return false;
    }
    AppendEndCoverDirections(&params);

    OdArray<int32_t> sides;
    for (int32_t k = 0; k <= 5; ++k) {
      if (!(mask & (1 << k))) continue;
      const OdGeVector3d* w = SideDirection(params.shapeType, k);
      // A side whose table entry lies past the shape's points cannot be measured from.
      if (w && !w->isZeroLength() && SidePoint(params.shapeType, k)) sides.append(k);
    }
    const OdString prompt = PromptOf(5463);
    return SelectCoverBar(prompt.c_str(), sides, cover, diameter, params.dims(), opaque, cutId, straight) ==
           CoverPick::kMeasured;
  } catch (...) {
    DebugTrace(u"Cover from a bar failed");
    return false;
  }
}

// A result other than success, cancel or no selection asks again. A failed measurement ends the
// loop without writing cover.
int32_t SelectCoverBar(const char16_t* prompt, const OdArray<int32_t>& sides, double* cover, double diameter,
                       const BarDialogDims& dims, int64_t opaque, OdDbObjectId cutId, bool straight) {
  double measured = 0.0;
  for (;;) {
    OdDbObjectIdArray ids;
    OdGePoint3d pick;
    OdArray<int32_t> markers;
    const int32_t rc = CallSelectByCrossing(prompt, &ids, &pick, nullptr, nullptr, 1,
                                            cutId.isNull() ? YlRcBarReference::desc() : YlRcBarCut::desc(), 1, 0,
                                            nullptr, nullptr, nullptr, &markers, 0, nullptr, 0);
    if (rc == 0) {
      if (!ComputeCoverFromBar(pick, sides, &measured, diameter, dims, ids, markers, opaque, cutId, straight))
        return CoverPick::kFailed;
      break;
    }
    if (rc == CoverPick::kCancelled || rc == CoverPick::kNoSelection) return rc;
  }
  UnitsAndInputs().rozmerProUlozeni(nullptr, &measured);
  if (cover) *cover = measured;
  return CoverPick::kMeasured;
}

bool ComputeCoverFromBar(const OdGePoint3d& pick, const OdArray<int32_t>& sides, double* cover, double diameter,
                         const BarDialogDims& dims, const OdDbObjectIdArray& ids, const OdArray<int32_t>& markers,
                         int64_t, OdDbObjectId cutId, bool straight) {
  // A selection may answer success without naming what it picked.
  if (ids.isEmpty() || markers.isEmpty()) {
    DebugTrace(u"Nothing picked");
    return false;
  }
  const OdDbObjectId picked = ids[0];
  const int32_t marker = markers[0];
  const bool cutMode = !cutId.isNull();
  OdDbObjectId referenceId = picked;
  OdGeMatrix3d cutMatrix;
  double scale = 1.0;
  // In a cut the picked object is a view of the bar: the bar itself comes from getRefId, and the
  // view's scale is read as the length of the transformed X axis.
  if (cutMode) {
    PvReoDbObjectPointer<YlRcBarCut> cut(picked, OdDb::kForRead);
    if (cut.openStatus() != eOk) {
      DebugTrace(u"Cannot open YlRcBarCut");
      return false;
    }
    cutMatrix = cut.object()->getCutMatrix();
    scale = (cut.object()->getScaleMatrix() * OdGeVector3d::kXAxis).length();
    referenceId = cut.object()->getRefId();
  }

  OdGePoint3d start;
  int32_t position = 0, startVertex = 0;
  double distance = 0.0;
  {
    // Opened in its own scope, so the bar is not held open while the user is prompted for a side.
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) {
      DebugTrace(u"Cannot open YlRcBarReference");
      return false;
    }
    OdGeMatrix3d matrix;
    int32_t bar = 0;
    if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(reference.object()).get()) {
      // A row cut's markers count bars, a row's markers count the segments of its bars.
      if (!ComputeRowItemPosition(row, marker, matrix, cutMode, nullptr, nullptr, nullptr, nullptr, &bar))
        return false;
    } else {
      reference.object()->getMatrix(0, matrix);
    }
    // The bar's own placement is applied first, then the cut's matrix.
    if (cutMode) matrix = cutMatrix * matrix;
    if (!FindCoverSegment(pick, reference.object(), matrix, bar, sides, start, position, distance, dims, cutMode,
                          startVertex)) {
      ShowMessageById(5338, 48);
      return false;
    }
  }

  UnitsAndInputs units;
  double existingDiameter = 0.0;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return false;
    PvReoDbObjectPointer<YlRcBarDefinition> definition(reference.object()->getBarDefinitionId(), OdDb::kForRead);
    if (definition.openStatus() != eOk) return false;
    existingDiameter = ToDrawing(units, definition.object()->getBarDiameter());
  }

  start.z = 0.0;
  // In a cut the distance was measured in the scaled view: at a scale of 2, a measured 60 becomes
  // 30.
  distance /= scale;
  // position is an index into sides, not a side number.
  const OdGeVector3d* listed = SideDirection(dims.shapeType, sides[position]);
  if (!listed) return false;
  const OdGeVector3d sideDirection = *listed;
  const OdString prompt = PromptOf(5464);
  for (;;) {
    const OdGePoint3d base = UcsToWcs(start);
    // In a cut the listed direction is taken as world coordinates, elsewhere as user coordinates.
    // The comparison further down follows the same rule.
    CoverSideJig jig(base, cutMode ? sideDirection : UcsToWcs(sideDirection));
    if (!RunLineJig(&jig, prompt.c_str(), nullptr)) return false;
    const OdGeVector3d picked = WcsToUcs(jig.picked) - start;
    // A pick on the base point names no side, so the user is told and asked again.
    if (picked.isZeroLength()) {
      ShowMessageById(5328, 48);
      continue;
    }
    // The distance runs from the side to the existing bar's axis. With 50, an existing diameter of
    // 20 and a new one of 12, a bar placed towards the side gets 50 - 10 - 12 = 28; one placed
    // beyond the existing bar gets 50 + 10 = 60.
    double measured = distance;
    bool sameSide = false;
    if (straight) {
      double existingCover = 0.0;
      // For the two-point line the cover stored at the bar's vertex replaces the measured
      // distance, provided that vertex has a cover direction. Without one the distance stays and
      // the pick counts as lying beyond the bar.
      const OdGeVector3d w = GetBarVertexCover(ids[0], static_cast<uint32_t>(startVertex), &existingCover);
      if (!w.isZeroLength()) measured = ToDrawing(units, existingCover);
      sameSide = picked.dotProduct(w) > 0.0;
    } else {
      const OdGeVector3d w = cutMode ? WcsToUcs(sideDirection) : sideDirection;
      sameSide = picked.isCodirectionalTo(w);
    }
    *cover = sameSide ? measured - existingDiameter / 2.0 - diameter : measured + existingDiameter / 2.0;
    return true;
  }
}

// Looks for a segment that runs along one of the allowed sides, preferring the one whose start
// point is nearest to the pick. Returns false, with the outputs untouched, when no segment fits or
// the definition cannot be opened.
bool FindCoverSegment(const OdGePoint3d& pick, const YlRcBarReference* bar, const OdGeMatrix3d& matrix,
                      int32_t barNumber, const OdArray<int32_t>& sides, OdGePoint3d& start, int32_t& position,
                      double& distance, const BarDialogDims& dims, bool cutMode, int32_t& startVertex) {
  if (!bar) return false;
  const OdGePoint3d pickUcs = WcsToUcs(pick);
  PvReoDbObjectPointer<YlRcBarDefinition> definition(bar->getBarDefinitionId(), OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  OdGePoint3dArray points;
  if (definition.object()->isFreeLengthItem()) {
    definition.object()->getVertexArray(points, barNumber, false);
  } else {
    for (int i = 0; i < vertices.length(); ++i) points.append(vertices[i]->axisPoint);
  }

  UnitsAndInputs units;
  auto placed = [&](OdGePoint3d p) {
    // Stored units are converted first, because the matrix places points given in drawing units.
    ConvertPointFromStorage(units, p);
    return WcsToUcs(matrix * p);
  };
  bool taken = false;
  double bestRange = 0.0, bestDistance = 0.0;
  const int count = static_cast<int>(points.size());
  // With an arc starting at vertex 1 the index goes from 0 to 3, so the pieces inside the arc are
  // not compared with the sides.
  for (int i = 0; i + 1 < count;) {
    const int end = i + 1;
    const OdGePoint3d a = placed(points[i]);
    const OdGeVector3d along = placed(points[end]) - a;
    for (int32_t j = 0; j < static_cast<int32_t>(sides.size()); ++j) {
      const OdGeVector3d* direction = SideDirection(dims.shapeType, sides[j]);
      const OdGePoint3d* sidePoint = SidePoint(dims.shapeType, sides[j]);
      if (!direction || !sidePoint) continue;
      const OdGeVector3d w = cutMode ? WcsToUcs(*direction) : *direction;
      if (!along.isPerpendicularTo(w, GetDefaultTol())) continue;
      // The range is taken to the segment's start vertex, so it is the same for each side tried on
      // one segment. The smaller distance to the side then decides: of two parallel sides 30 and
      // 370 away, the first is taken. A strictly nearer start vertex wins whatever its distance to
      // the side.
      const double range = OdGePoint3d(a.x, a.y, 0.0).distanceTo(pickUcs);
      if (taken && range > bestRange) continue;
      OdGePoint3d p = *sidePoint;
      if (cutMode) {
        p = WcsToUcs(p);
        p.z = 0.0;
      }
      const double q = ProjectVectorOnto(a - p, w).length();
      if (!taken || q < bestDistance || range < bestRange) {
        taken = true;
        start = a;
        position = j;
        distance = q;
        startVertex = i;
        bestDistance = q;
        bestRange = range;
      }
    }
    // An arc starting at the segment's end is passed over to its last vertex.
    i = end < vertices.length() && vertices[end]->arcStart ? end + 2 : end;
  }
  return taken;
}

// Gives a vertex's cover direction in user coordinates and its cover in stored units, which
// ComputeCoverFromBar converts. A zero vector means failure or a vertex without a direction, such
// as the closing vertex of a stirrup. cover is written only once the vertex is found.
OdGeVector3d GetBarVertexCover(OdDbObjectId bar, uint32_t vertex, double* cover) {
  OdDbObjectPtr object;
  if (bar.openObject(object, OdDb::kForRead) != eOk || object.isNull()) {
    DebugTrace(u"Cannot open a bar");
    return OdGeVector3d();
  }
  OdDbObjectId definitionId;
  OdGeMatrix3d matrix;
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
    definitionId = reference->getBarDefinitionId();
    reference->getMatrix(0, matrix);
  } else if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    definitionId = cut->getDefId();
    // A row cut also passes the cast to YlRcBarCut, so it is singled out inside that branch. Its
    // first non-null placement stands for the row; if there is none, the identity matrix is used.
    if (const YlRcBarRowCut* rowCut = YlRcBarRowCut::cast(object).get()) {
      OdArray<const OdGeMatrix3d*> placements;
      rowCut->getTransMatrixArray(placements);
      OdGeMatrix3d first;
      for (const OdGeMatrix3d* m : placements) {
        if (!m) continue;
        first = *m;
        break;
      }
      matrix = cut->getCutMatrix() * first;
    } else {
      matrix = cut->getTransMatrix();
    }
  } else {
    DebugTrace(u"Invalid object type");
    return OdGeVector3d();
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) {
    DebugTrace(u"Cannot open a bar definition");
    return OdGeVector3d();
  }
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Bounds are checked against the definition's own vertices, as the index was found on points
  // that may come from a free-length bar.
  if (vertex >= static_cast<uint32_t>(vertices.length())) {
    DebugTrace(u"Invalid vertex index");
    return OdGeVector3d();
  }
  if (cover) *cover = vertices[static_cast<int>(vertex)]->cover;
  return WcsToUcs(matrix * vertices[static_cast<int>(vertex)]->coverVector);
}
