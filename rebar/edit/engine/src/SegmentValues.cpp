// The picked bar of a segment edit: the copy of its definition taken before the edit, the matrices of the
// object it was picked on, and the values of its segment as the steps show them.
#include <cmath>

#include "EditEngine.h"
#include "Ge/GeCircArc3d.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

// Lifts the negative half of atan2's answers by a full turn, so angles read here run from 0 up to
// a full turn.
constexpr double kTwoPi = 2.0 * 3.141592653589793;

OdGePoint3d toDrawing(const OdGePoint3d& p) {
  return OdGePoint3d(ToDrawingUnits(p.x), ToDrawingUnits(p.y), ToDrawingUnits(p.z));
}

OdGeVector3d toDrawing(const OdGeVector3d& v) {
  return OdGeVector3d(ToDrawingUnits(v.x), ToDrawingUnits(v.y), ToDrawingUnits(v.z));
}

// A row cut shows the bar through its first bar in the cut; a row cut without one leaves out as it was.
int32_t cutMatrixOf(const OdDbObjectId& cutId, OdGeMatrix3d& out) {
  // Returns 0 or the status that kept the cut from opening, in which case out is untouched.
  PvReoDbObjectPointer<YlRcBarCut> cut(cutId, OdDb::kForRead);
  if (cut.openStatus() != eOk) return cut.openStatus();
  // The plain pointer outlives the cast's temporary because the opened cut still holds the object;
  // it must not be used beyond this function.
  if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(cut.object()).get()) {
    OdArray<void*> matrices;
    row->getTransMatrixArray(matrices);
    for (void* m : matrices) {
      if (!m) continue;
      // The bar's own matrix acts first and the cut's matrix on its result, so the order of the
      // product matters. Null entries were passed over, and the loop stops at the first matrix
      // found.
      out = row->getCutMatrix() * *static_cast<const OdGeMatrix3d*>(m);
      break;
    }
  } else {
    out = cut.object()->getTransMatrix();
  }
  return 0;
}

int32_t schemeMatrixOf(const OdDbObjectId& schemeId, OdGeMatrix3d& out) {
  PvReoDbObjectPointer<YlRcBarSummary> scheme(schemeId, OdDb::kForRead);
  if (scheme.openStatus() != eOk) return scheme.openStatus();
  scheme.object()->getDef2Scheme(out);
  return 0;
}

int32_t referenceMatrixOf(const OdDbObjectId& refId, OdGeMatrix3d& out) {
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return reference.openStatus();
  reference.object()->getMatrix(0, out);
  return 0;
}

}  // namespace

// Takes one copy per edit: while one is held, further calls answer true without looking at the id,
// so later steps cannot overwrite the state from before the first change. A cut leads to the
// definition through its reference, a scheme names it directly, and an object of another kind is
// refused.
bool SaveDefinitionCopy(const OdDbObjectId& id) {
  EditModuleState& state = EditState();
  if (state.savedDefinition) return true;
  PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
  if (object.openStatus() != eOk) return false;
  OdDbObjectId definitionId;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get()) {
    PvReoDbObjectPointer<YlRcBarReference> reference(cut->getRefId(), OdDb::kForWrite);
    if (reference.openStatus() != eOk) return false;
    definitionId = reference.object()->getBarDefinitionId();
  } else if (const YlRcBarReference* reference = YlRcBarReference::cast(object.object()).get()) {
    definitionId = reference->getBarDefinitionId();
  } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object.object()).get()) {
    definitionId = scheme->getBarDefId();
  } else {
    return false;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return false;
  // Of the definition's own class: the restore files the kind it saved.
  state.savedDefinition = CopyDefinitionOfKind(*definition.object(), u"0");
  return state.savedDefinition != nullptr;
}

// A cut goes before a scheme, and the reference is the fallback. The open status becomes RTNORM or
// RTERROR here, so its callers can pass it on like a prompt's result.
int32_t GetObjectMatrix(SegmentEditContext& data, OdGeMatrix3d& out) {
  int32_t status = 0;
  if (data.pickedInCut) status = cutMatrixOf(data.cutId, out);
  else if (data.pickedInScheme) status = schemeMatrixOf(data.schemeId, out);
  else status = referenceMatrixOf(data.refId, out);
  return status == 0 ? RTNORM : RTERROR;
}

// Unlike GetObjectMatrix this answers 0 for success. The reference's matrix is read in each case,
// since stretches and directions are worked out with it even when the bar was picked in a cut or
// scheme. If the picked object fails to open, refMatrix keeps its old value.
int32_t RefreshMatrices(SegmentEditContext& data) {
  if (data.pickedInCut) {
    if (const int32_t status = cutMatrixOf(data.cutId, data.cutMatrix)) return status;
  } else if (data.pickedInScheme) {
    if (const int32_t status = schemeMatrixOf(data.schemeId, data.schemeMatrix)) return status;
  }
  return referenceMatrixOf(data.refId, data.refMatrix);
}

// Needs segmentNumber, segmentStartVertex, isArc and fixedEndIsEnd as LocateSegment leaves them.
// The matrices are refreshed first because direction and plane normal are built from refMatrix.
int32_t ReadSegmentValues(SegmentDialogParams& params, SegmentEditContext& data) {
  if (RefreshMatrices(data) != 0) return RTERROR;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(data.defId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return RTERROR;
  data.barDiameter = definition.object()->getBarDiameter();
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const TZBar::TzOpenTypes close = definition.object()->getCloseStatus();
  data.closed = static_cast<int32_t>(close) == 0 || static_cast<int32_t>(close) == 1;
  const int32_t n = vertices.length();
  const int32_t v = data.segmentStartVertex;
  // An arc needs two vertices after its first. Params is still untouched at this return.
  if (v < 0 || v + 1 >= n || (data.isArc && v + 2 >= n)) return RTERROR;
  const double length = ToDrawingUnits(definition.object()->getSegLength(data.segmentNumber, true, 0));
  params.segmentLength = length;
  data.lengthValue = length;
  const YlRcBarVertex& start = *vertices[v];
  if (data.isArc) {
    const OdGePoint3d a = toDrawing(start.point), m = toDrawing(vertices[v + 1]->point),
                      b = toDrawing(vertices[v + 2]->point);
    const OdGeCircArc3d arc(a, m, b);
    // The middle vertex serves to find the circle; the sweep then comes from the start and end as
    // seen from its centre, with the cross product as sine and the dot product as cosine.
    OdGeVector3d from = a - arc.center(), to = b - arc.center();
    from.z = to.z = 0.0;
    double sweep = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
    if (sweep < 0.0) sweep += kTwoPi;
    if (arc.normal().z <= 0.0) sweep = -sweep;
    params.segmentAngle = sweep;
  } else {
    data.startVertexVector = start.coverVector;
    data.startVertexVectorWorld = start.coverVector;
    data.startVertexVectorWorld.transformBy(data.refMatrix);
    OdGePoint3d a = toDrawing(start.point), b = toDrawing(vertices[v + 1]->point);
    a.transformBy(data.refMatrix);
    b.transformBy(data.refMatrix);
    // Runs from the fixed end to the moving one, which is what ApplySegmentLength multiplies by
    // the wanted length. It follows fixedEndIsEnd, so a new choice of fixed end makes it stale
    // until the values are read again.
    data.direction = data.fixedEndIsEnd ? a - b : b - a;
    const sds_point world = {data.direction.x, data.direction.y, data.direction.z};
    sds_point ucs = {0, 0, 0};
    // The angle is taken in the UCS because the angle prompts measure there. The true flag
    // converts a direction, without the origin.
    ovdbWcs2Ucs(world, ucs, true);
    double angle = std::atan2(ucs[1], ucs[0]);
    if (angle < 0.0) angle += kTwoPi;
    params.segmentAngle = angle;
  }
  // The offset is the vertex's cover less half the diameter: a cover of 30 on a bar of 12 gives
  // 24, then converted to drawing units.
  const double offset = ToDrawingUnits(start.cover - data.barDiameter / 2.0);
  params.shiftDistance = offset;
  data.offsetValue = offset;
  data.planeNormal = OdGeVector3d(0, 0, 1);
  // The bar plane's Z axis in the world, handed to Stretch with straight segments. It is not
  // normalised, so a scaled matrix gives it another length than 1.
  data.planeNormal.transformBy(data.refMatrix);
  return RTNORM;
}

// Turns segmentNumber into a first vertex, then settles which end stays. For a straight segment or
// a lone arc the user points at the bar; if that prompt gives no point, its own result is returned
// and the old fixed end stays.
int32_t LocateSegment(SegmentEditContext& data, bool singleUse) {
  OdGeMatrix3d m;
  // The matrix of the object the bar was picked on, so the ends are compared with the pick where
  // the user sees them.
  const int32_t status = GetObjectMatrix(data, m);
  if (status != RTNORM) return status;
  OdDbObjectId definitionId;
  if (!DefinitionOfEditTarget(definitionId, data)) return RTERROR;
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return RTERROR;
  YlRcBarVertexArray vertices;
  definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
  const int32_t n = vertices.length();
  int32_t v = 0;
  // A straight segment moves on by one vertex and an arc by two, over its middle point. For
  // straight, arc, straight the segments start at vertices 0, 1 and 3. The first test keeps v
  // inside the array, and a number beyond the last segment ends in the error below.
  for (int32_t s = 0; v < n - 1 && s < data.segmentNumber; ++s) v += vertices[v]->arcStart ? 2 : 1;
  if (v >= n - 1) return RTERROR;
  // A vertex marked as an arc's start without two more after it is treated as straight, so v + 2
  // is not read out of range.
  const bool arc = vertices[v]->arcStart && v + 2 < n;
  data.segmentStartVertex = v;
  data.isArc = arc;
  const auto placed = [&](int32_t i) { return toDrawing(vertices[i]->point).transformBy(m); };
  if (arc && n > 3) {
    // An arc among other segments keeps its end towards the rest of the bar without a question.
    data.fixedEndIsEnd = data.segmentNumber == 0 ? 1 : 0;
    data.fixedPoint = placed(data.segmentNumber == 0 ? v + 2 : v);
    return RTNORM;
  }
  const OdGePoint3d start = placed(v), end = placed(arc ? v + 2 : v + 1);
  OdString prompt;
  GetTextById(prompt, 6026);
  const std::u16string text = std::u16string(u"\n") + prompt.c_str();
  sds_point answer = {0, 0, 0};
  int32_t result = RTNONE;
  do {
    // RSG_NONULL makes the prompt insist on a point, and the loop repeats it should an empty
    // answer still come. In single use an empty answer is allowed and goes back to the caller as
    // RTNONE. The setting lasts for one input call, hence its place inside the loop.
    sds_initget(singleUse ? 0 : RSG_NONULL, nullptr);
    result = sds_getpoint(nullptr, text.c_str(), answer);
  } while (!singleUse && result == RTNONE);
  if (result != RTNORM) return result;
  answer[2] = 0.0;
  sds_point world = {0, 0, 0};
  ovdbUcs2Wcs(answer, world, false);
  const OdGePoint3d picked(world[0], world[1], world[2]);
  // The end nearer to the pick stays fixed: on a segment from 0 to 100 a pick at 70 fixes the end.
  // At equal distances the start stays.
  if (picked.distanceTo(start) > picked.distanceTo(end)) {
    data.fixedEndIsEnd = 1;
    data.fixedPoint = end;
  } else {
    data.fixedEndIsEnd = 0;
    data.fixedPoint = start;
  }
  const OdGeVector3d along = end - start;
  // The pick's place as a fraction from start to end: 70 on a length of 100 is 0.7. Ends that
  // coincide give 0 instead of a division by zero.
  double p = along.lengthSqrd() > 0.0 ? (picked - start).dotProduct(along) / along.lengthSqrd() : 0.0;
  // Picks at or beyond an end become exactly 0 or 1; 130 on a length of 100 is 1.3 and becomes 1.
  // ApplySegmentLength relies on it: a value in between keeps the picked spot in place, while 0 or
  // 1 keeps the fixed end.
  if (p > 0.99999) p = 1.0;
  if (p < 0.00001) p = 0.0;
  data.pickParameter = p;
  return RTNORM;
}
