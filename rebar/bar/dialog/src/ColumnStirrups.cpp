/*
 * Creates the column's stirrups: one row up its height and up to two single ones at given heights
 * above the top outline. Each outline first becomes a definition in the record's units; the
 * references are then placed in drawing units from the context's corners and directions. The
 * shapes of the vertical bars rely on the anchor and factory-result helpers defined here. Because
 * a stored definition uses up the context's next mark, each result must be taken over before
 * another definition is requested.
 */
#include <cmath>
#include <utility>

#include "BarModelSpace.h"
#include "ColumnGenerator.h"
#include "DefinitionFactory.h"
#include "Ge/GeMatrix3d.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"

namespace {

constexpr double kRightAngle = 1.5707963267948966;
constexpr int32_t kStirrupShapeType = 20;
constexpr int32_t kBinderKind = 1;

// Six covers of one value. (The array's (size, grow) constructor would make none.)
YlRcCoverArray stirrupCovering(double cover) { return YlRcCoverArray({cover, cover, cover, cover, cover, cover}); }

YlRcBarAnchor stirrupAnchor() {
  return ColumnAnchor(OdGeVector3d::kYAxis, 7, 2.5, kRightAngle, 0.06, -1.0, 0.06, -1.0);
}

// The closed stirrup of a column of width w and depth dp (stored units) as a binder definition of
// shape "B2"; its id goes to the slot, and a new mark moves the context's next mark on.
void createStirrup(ColumnGenContext& c, const ColumnDialogParams& params, double w, double dp, double d,
                   double cover, double under20, double over20, OdDbObjectId& slot) {
  // Side lengths along the bar axis: a width of 400 with cover 30 and diameter 8 gives 400 - 68 =
  // 332, and the axis lies 34 from the concrete face.
  const double a = w - (2 * cover + d), b = dp - (2 * cover + d);
  const double distance = 0.5 * d + cover, bend = 3.5 * d;
  // The fifth vertex repeats the first to close the outline and carries no cover direction.
  const struct {
    OdGePoint3d point;
    OdGeVector3d direction;
    double cover;
  } corners[] = {{OdGePoint3d(0, 0, 0), -OdGeVector3d::kYAxis, distance},
                 {OdGePoint3d(a, 0, 0), OdGeVector3d::kXAxis, distance},
                 {OdGePoint3d(a, b, 0), OdGeVector3d::kYAxis, distance},
                 {OdGePoint3d(0, b, 0), -OdGeVector3d::kXAxis, distance},
                 {OdGePoint3d(0, 0, 0), OdGeVector3d(), 0.0}};
  YlRcBarVertexArray vertices;
  for (const auto& k : corners) vertices.append(new YlRcBarVertex(k.point, k.direction, k.cover, false, false, bend));
  OdGeVector3d coverStart, coverEnd;
  YlRcBarAnchor anchors[2] = {stirrupAnchor(), stirrupAnchor()};
  int32_t mark = 0, answer354 = 1, answer355 = 1;
  int32_t roundType = c.roundingType, anchorRoundType = DefaultRoundAnchorType();
  const int32_t result = CreateBarDefinition(
      c.nextMark, &mark, &vertices, &coverStart, &coverEnd, &anchors[0], &anchors[1], 0.0, 0.0, d, c.stirrupMaterial,
      params.BRoundAll, params.BRoundSeg, params.BRoundSeg, kStirrupShapeType, 0, c.toAxis, false, u"B2", under20,
      over20, kBinderKind, &answer354, &answer355, &roundType, &anchorRoundType, true, false, true);
  // Only a newly stored definition gets the base matrix, a half turn about X. A joined one may
  // already serve other bars and is left as it is.
  if (ColumnTakeDefinition(c, result, mark, slot) && !slot.isNull()) {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(slot, OdDb::kForWrite);
    if (definition.openStatus() == eOk) {
      OdGeMatrix3d base;
      base.setCoordSystem(OdGePoint3d::kOrigin, OdGeVector3d::kXAxis, -OdGeVector3d::kYAxis, -OdGeVector3d::kZAxis);
      definition.object()->setBaseMatrix(base);
    }
  }
}

}  // namespace

YlRcBarAnchor ColumnAnchor(const OdGeVector3d& direction, int32_t type, double factor, double angle,
                           double straight, double straightDiam, double given, double givenDiam) {
  YlRcBarAnchor a(direction, type, factor, angle, straight, straightDiam);
  a.length = 0;
  a.givenLength = given;
  a.givenLengthDiam = givenDiam;
  return a;
}

// Takes over the caller's pointer. The views are told only when the append succeeded and gave an
// id.
void ColumnAppend(OdSmartPtr<YlRcBarReference> reference) {
  OdDbObjectId id;
  const bool appended = reference->appendBarReference(reference.get(), id) == 0 && !id.isNull();
  // The cut leaves the new bar open: its first close comes first, then the write that tells the views.
  reference.release();
  if (appended) TellViewsOfNewBar(id);
}

void ColumnSetLayer(YlRcBarReference* reference, OdDbObjectId layer) {
  if (!layer.isNull()) reference->setLayer(layer, true);
}

// True means that a new definition was stored under nextMark, which is then used up. A joined
// definition fills the slot but returns false and keeps the number free.
bool ColumnTakeDefinition(ColumnGenContext& c, int32_t result, int32_t foundMark, OdDbObjectId& slot) {
  // A bar the factory could not make (points beyond what the geometry holds) takes back the whole column,
  // as a kit error does.
  if (result == BarRequest::kFailed) throw OdError(eInvalidInput);
  if (result == BarRequest::kStored) {
    GetBarDefinitionIdByNumber(c.nextMark, slot);
    ++c.nextMark;
    return true;
  }
  if (result == BarRequest::kJoined) GetBarDefinitionIdByNumber(foundMark, slot);
  return false;
}

// Fits the spacings of three zones into the height. A rest larger than both outer pitches together
// is shared by the outer zones, and what still remains is halved between the ends. With H 3100,
// lengths 500, 1800, 500 and pitches 100, 200, 100 the counts are 5, 9, 5; the rest of 300 adds
// one to each outer zone and leaves 50 at each end.
ColumnStirrupZones ColumnStirrupDivision(const ColumnGenContext& c) {
  ColumnStirrupZones z;
  const double tol = c.tolerance;
  for (int i = 0; i < 3; ++i) c.zoneDivision(c.BMainLenD[i], c.BMainPitchD[i], z.count[i], z.pitch[i]);
  auto covered = [&] { return z.count[0] * z.pitch[0] + z.count[1] * z.pitch[1] + z.count[2] * z.pitch[2]; };
  double s = covered();
  const double outer = z.pitch[0] + z.pitch[2];
  // Requiring one real outer pitch also keeps the division below away from zero.
  if (c.H - s > outer && (z.pitch[0] > tol || z.pitch[2] > tol)) {
    const double extra = std::floor((c.H - s) / outer);
    if (z.pitch[0] > tol) z.count[0] += extra;
    if (z.pitch[2] > tol) z.count[2] += extra;
  }
  s = covered();
  if (c.H > s) z.start = z.end = 0.5 * (c.H - s);
  z.length = z.start + s + z.end;
  for (int i = 0; i < 3; ++i)
    if (z.count[i] > 0 && z.pitch[i] > tol) {
      // Entries go in pairs, count then pitch; a zone without spacings is left out.
      z.distances.append(z.count[i]);
      z.distances.append(z.pitch[i]);
    }
  return z;
}

int32_t ColumnCreateStirrups(ColumnGenContext& c, const ColumnDialogParams& params) {
  createStirrup(c, params, params.ColWidth, params.ColDepth, params.BMainDiam, params.BMainCover, c.bendUnder20,
                c.bendOver20, c.stirrupDef);

  YlRcBarRowReferencePtr row = YlRcBarRowReference::createObject();
  ColumnSetLayer(row.get(), c.stirrupLayer);
  row->setFormworkCutId(c.sectionCut);
  row->setBarDefinitionId(c.stirrupDef, false);
  row->setCovering(stirrupCovering(c.BMainCover));
  row->setAngleInsert(-1.0);
  row->setInsPoint(c.bottom[0]);
  row->setCoordSystem(c.firstDir, c.secondDir, c.heightDir, false);
  OdGePoint3d centre;
  // The definition and axes are set before the centre is asked for; the centre then shifts the
  // start of the row's path.
  row->getCenterDefBar(centre);
  const ColumnStirrupZones zones = ColumnStirrupDivision(c);
  const OdGePoint3d start =
      c.bottom[0] + (c.BMainCover + 0.5 * c.BMainDiam) * (c.firstDir + c.secondDir) + centre.asVector();
  row->createPoly(OdGePoint3dArray({start, start + zones.length * c.heightDir}), OdGeDoubleArray({0.0, 0.0}),
                  c.heightDir, c.secondDir);
  row->appendDist(zones.distances);
  row->setLength(zones.start, zones.end);
  ColumnAppend(std::move(row));

  // With neither upper stirrup wanted, no second definition is made and no mark is spent on it.
  if (params.BStruct1 == 0 && params.BStruct2 == 0) return 0;
  const bool above = params.ColumnType == 2;
  // Both single stirrups share this definition. For column type 2 it takes the upper outline's
  // sizes, matching c.top.
  createStirrup(c, params, above ? params.ColWidthB1 : params.ColWidth, above ? params.ColDepthA1 : params.ColDepth,
                params.BStructDiam, params.BStructCover, c.structBendUnder20, c.structBendOver20, c.upperStirrupDef);
  const struct {
    int32_t wanted;
    double height;
  } positions[] = {{params.BStruct1, c.BStructPos1}, {params.BStruct2, c.BStructPos2}};
  for (const auto& at : positions) {
    if (at.wanted == 0) continue;
    const OdGePoint3d point = c.top[0] + (c.BStructCover + 0.5 * c.BStructDiam) * (c.firstDir + c.secondDir) +
                              at.height * c.heightDir;
    // kOdRxObjAttach lets the smart pointer take over the new object's reference count without
    // raising it.
    OdSmartPtr<YlRcBarReference> reference(
        new YlRcBarReference(point, c.firstDir, c.secondDir, c.heightDir, c.sectionCut, c.upperStirrupDef,
                             stirrupCovering(c.BStructCover), 1.0),
        kOdRxObjAttach);
    ColumnSetLayer(reference.get(), c.stirrupLayer);
    ColumnAppend(std::move(reference));
  }
  return 0;
}
