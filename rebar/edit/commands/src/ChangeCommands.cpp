// The change commands of one picked bar: its anchorage, bends, a segment's length or angle, of the whole
// mark (Item) or of the picked bar alone (Bar). Each takes one target and hands it to the edit engine.
#include "CommandSupport.h"
#include "EditEngine.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

constexpr double kPlaneTolerance = 1e-5;
// Why a pick is refused: not a bar at all, or a bar whose segments are not seen in the view.
constexpr int32_t kNoBar = 6095, kNotInViewPlane = 6096;

OdDbObjectId idOf(const sds_name entity) {
  OdDbObjectId id;
  if (ovdbGetObjectId(id, entity) != eOk) return OdDbObjectId();
  return id;
}

// The segment edits need the bar lying in the view plane; the anchorage and bend edits take any bar.
bool needsViewPlane(int32_t mode) { return mode == 2 || mode == 3 || mode == 6 || mode == 7; }

}  // namespace

bool IsChangeTarget(const OdDbObjectId& id, bool inViewPlane) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return false;
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) {
    if (!inViewPlane) return true;
    OdGeMatrix3d transform;
    if (const YlRcBarRowCut* row = YlRcBarRowCut::cast(object).get()) {
      OdArray<const OdGeMatrix3d*> matrices;
      row->getTransMatrixArray(matrices);
      const OdGeMatrix3d* first = nullptr;
      for (const OdGeMatrix3d* m : matrices)
        if (m) {
          first = m;
          break;
        }
      if (!first) return false;
      transform = cut->getCutMatrix() * *first;
    } else {
      transform = cut->getTransMatrix();
    }
    OdGeVector3d z = OdGeVector3d::kZAxis;
    z.transformBy(transform);
    return z.isParallelTo(OdGeVector3d::kZAxis, OdGeTol(kPlaneTolerance));
  }
  if (const YlRcBarReference* reference = YlRcBarReference::cast(object).get()) {
    if (!inViewPlane) return true;
    OdGeMatrix3d matrix;
    if (reference->getMatrix(0, matrix) != 0) return false;
    OdGeVector3d z = OdGeVector3d::kZAxis;
    z.transformBy(matrix);
    return z.isParallelTo(UcsZInWorld(), OdGeTol(kPlaneTolerance));
  }
  return false;
}

void RunChangeCommand(int32_t mode) {
  const bool inPlane = needsViewPlane(mode);
  OdArray<OdDbObjectId> targets;
  const OdDbObjectId picked = SinglePickFirst();
  if (!picked.isNull() && IsChangeTarget(picked, inPlane)) targets.append(picked);
  OdString text;
  GetTextById(text, inPlane ? 6054 : 6101);
  const OdString prompt = OdString(u"\n") + text;
  while (targets.isEmpty()) {
    sds_name entity = {0, 0};
    sds_point point = {0, 0, 0};
    const int32_t status = sds_entsel(prompt.c_str(), entity, point);
    if (status == RTCAN || status == RTERROR) break;
    if (status != RTNORM) continue;
    EditState().lastSegmentObject = OdDbObjectId();
    const OdDbObjectId id = idOf(entity);
    if (IsChangeTarget(id, inPlane)) {
      targets.append(id);
    } else {
      // A refused pick says why before the prompt comes again.
      OdString why;
      GetTextById(why, inPlane && IsChangeTarget(id, false) ? kNotInViewPlane : kNoBar);
      sds_printf(u"%s", (OdString(u"\n") + why).c_str());
    }
  }
  if (targets.isEmpty()) return;
  EditBars(targets, mode, false, -1, nullptr, false);
}

extern "C" {
PVREOEDIT_API void LengthChangeItem_cmd() { RunChangeCommand(2); }
PVREOEDIT_API void AngleChangeItem_cmd() { RunChangeCommand(3); }
PVREOEDIT_API void AnchorChangeItem_cmd() { RunChangeCommand(4); }
PVREOEDIT_API void FilletChangeItem_cmd() { RunChangeCommand(5); }
PVREOEDIT_API void SecLenChanBar_cmd() { RunChangeCommand(6); }
PVREOEDIT_API void AngleChangeBar_cmd() { RunChangeCommand(7); }
PVREOEDIT_API void AnchorChangeBar_cmd() { RunChangeCommand(8); }
PVREOEDIT_API void FilletChangeBar_cmd() { RunChangeCommand(9); }
// No command runs these: the scheme's length change and the ring overlap have nothing to do here.
PVREOEDIT_API void LengthChangeScheme() {}
PVREOEDIT_API void RingOverlap() {}
}
