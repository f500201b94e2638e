// The field's straight bar along its first bar line: the definition of a radial ring's bars, or a bar
// placed into the field's cut.
#include <cstdlib>

#include "BarDialogUtils.h"
#include "BarModelSpace.h"
#include "CallFunctions.h"
#include "DefinitionFactory.h"
#include "DrawingHelpers.h"
#include "FieldDialogs.h"
#include "TZBarField.h"
#include "TZDataConcrete.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarVertex.h"
#include "win/text.h"

namespace {
constexpr int kFailed = -5001;
}  // namespace

// Shortens the first bar line by the covers, creates a straight definition of that length and
// places one reference to it. Results 1 and 2 come from CreateBarDefinition and mean there is a
// definition to use; its other results are passed on unchanged. kFailed means that the reference
// could not be appended. The insets, newDefinitionId and newReferenceId are left in the members
// for the caller.
int TZBarField::layStraightBar(int32_t /*mode*/, double firstCover, double secondCover, double diameter,
                               const std::u16string& steelText, std::u16string& markText, bool appendOnly) {
  const double s = lengthFactor;
  const OdGeVector3d u = (firstBarEnd - firstBarStart).normal();
  firstBarEndInset = firstBarEnd - u * (firstCover * s);
  firstBarStartInset = firstBarStart + u * (secondCover * s);
  const double unit = unitsAndInputs.getUnitFactor() != 0.0 ? unitsAndInputs.getUnitFactor() : 1.0;
  // Both factors are divided out again, since the definition holds the length without the
  // drawing's scale; a factor of 0 counts as 1.
  const double length = firstBarStartInset.distanceTo(firstBarEndInset) / unit / (s != 0.0 ? s : 1.0);

  YlRcBarVertexArray vertices;
  vertices.append(new YlRcBarVertex(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis, 0.0));
  vertices.append(new YlRcBarVertex(OdGePoint3d(length, 0.0, 0.0), OdGeVector3d::kIdentity * 0.0, 0.0));
  OdGeVector3d startDirection = -OdGeVector3d::kXAxis, endDirection = OdGeVector3d::kXAxis;
  YlRcBarAnchor startAnchor(OdGeVector3d::kIdentity, 0, 0.0, 0.0, 0.0, 0.0);
  YlRcBarAnchor endAnchor(OdGeVector3d::kIdentity, 0, 0.0, 0.0, 0.0, 0.0);
  TZDataConcrete concrete;
  CallGetConcreteSettings(concrete);
  const double stored = StoredLength(unitsAndInputs, diameter);
  // Text that does not begin with a number gives mark 0. The mark is also passed by address, so
  // the one read after the call may differ from the one offered.
  int32_t mark = static_cast<int32_t>(std::strtol(std::string(markText.begin(), markText.end()).c_str(), nullptr, 10));
  int32_t roundType = RoundTypeFromDialog(-1), anchorRoundType = RoundAnchorTypeFromDialog(true, true);
  const int result = CreateBarDefinition(mark, &mark, &vertices, &startDirection, &endDirection, &startAnchor,
                                         &endAnchor, 0.0, 0.0, stored, steelText.c_str(), 0.05, 0.05, 0.05, 0, -1,
                                         true, false, u"A1", -1.0, -1.0, 0, nullptr, nullptr, &roundType,
                                         &anchorRoundType, true, false, false);
  // With result 2 the mark may be another than the offered one, so the caller's text is brought in
  // line with it.
  if (result == 2) markText = win::format(u"%d", mark);
  if (result != 1 && result != 2) return result;
  const std::u16string name = win::format(u"%d", mark);
  newDefinitionId = OdDbObjectId();
  // The definition is found again by its mark, as the creating call hands back no id. If that
  // fails no reference is placed, yet result is still 1 or 2.
  if (GetBarDefinitionIdByName(name.c_str(), newDefinitionId) != 0 || newDefinitionId.isNull()) return result;
  const OdArray<double> covers = DefinitionCovers(newDefinitionId);

  const OdGeVector3d normal = activeNormal();
  const OdGeVector3d xAxis = activeXAxis().rotateBy(barDirectionAngle, normal);
  const OdGeVector3d zAxis = xAxis.crossProduct(normal);
  YlRcBarReferencePtr reference(new YlRcBarReference(firstBarStartInset, xAxis, normal, zAxis,
                                                     appendOnly ? OdDbObjectId() : layingCutId, newDefinitionId,
                                                     covers, s),
                                kOdRxObjAttach);
  if (!barLayerId.isNull()) reference->setLayer(barLayerId, true);
  newReferenceId = OdDbObjectId();
  int appended;
  if (appendOnly) {
    appended = AppendEntityToSpace(reference.get(), newReferenceId, u"*Model_Space", 1);
  } else {
    // The insertion point and axes were given in view coordinates, so the reference is moved into
    // the cut's before it is appended there.
    reference->transformByMatrix(viewToCut, 1.0);
    appended = reference->appendBarReference(reference.get(), newReferenceId);
  }
  // After a failure newReferenceId is null, so no later step can copy from a half-placed bar.
  if (appended != 0 || newReferenceId.isNull()) {
    reference->erase(true);
    newReferenceId = OdDbObjectId();
    return kFailed;
  }
  // For a ring only the definition is wanted: the reference is erased once it has been appended,
  // although newReferenceId still holds its id.
  if (appendOnly) EraseObjectById(newReferenceId, true);
  return result;
}
