// The preview of an edited bar for the edit dialogs: every point of the bar's polyline to the caller's
// callback, and the bar's formwork cut with the preview's axes to the viewer bridge PvReoViewEx.orx.
#include <cmath>

#include "CallFunctions.h"
#include "EditEngine.h"
#include "Ge/GeCircArc3d.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "SegmentShared.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcFormworkCut.h"
#include "win/module.h"

using namespace segsteps;

namespace {

constexpr double kTwoPi = 6.283185307179586;

using ReadObjectsFn = void (*)(const OdDbObjectIdArray* ids, const OdArray<const char16_t*>* names,
                               const OdArray<int32_t>* kinds, const OdArray<int32_t>* flags, const OdGeVector3d* x,
                               const OdGeVector3d* y, const OdGeVector3d* z, int32_t selector);

// The angle of the preview's x axis turned to the world x axis turned by a and carried by the placement.
double inPreview(double a, const OdGeMatrix3d& placement, const OdGeVector3d& x, const OdGeVector3d& z) {
  // The angle is first laid out in the bar's own plane, then carried by the placement, and last
  // measured about the preview's z axis from its x axis. A vector without length has no angle to
  // measure, so the input comes back unchanged.
  OdGeVector3d v = OdGeVector3d::kXAxis;
  v.rotateBy(a, OdGeVector3d::kZAxis);
  v.transformBy(placement);
  if (v.isZeroLength() || x.isZeroLength() || z.isZeroLength()) return a;
  return x.angleTo(v, z);
}

// Runs in four steps: the picked object is resolved to a definition and perhaps a reference, the
// placement and axes are read, the points go to the callback, and the bridge gets the axes. The
// answer is 1 only when the bridge call has returned, so points may already have been handed on
// when it is 0.
int32_t preview(OdDbObjectId id, EditPreviewPoint callback, double* angle1, double* angle2) {
  OdDbObjectId definitionId, referenceId;
  {
    // The inner scope closes the picked object before the definition and reference are opened
    // again below.
    PvReoDbObjectPointer<OdDbObject> object(id, OdDb::kForRead);
    if (object.openStatus() != eOk) return 0;
    if (const YlRcBarReference* reference = YlRcBarReference::cast(object.object()).get()) {
      definitionId = reference->getBarDefinitionId();
      // Without a formwork cut the bar is seen as its definition.
      if (!reference->getFormworkCutId().isNull()) referenceId = id;
    } else if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get()) {
      referenceId = cut->getRefId();
      PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
      if (reference.openStatus() != eOk) return 0;
      definitionId = reference.object()->getBarDefinitionId();
    } else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object.object()).get()) {
      definitionId = scheme->getBarDefId();
    } else if (YlRcBarDefinition::cast(object.object()).get()) {
      definitionId = id;
    } else {
      return 0;
    }
  }
  YlRcBarVertexArray vertices;
  OdGeMatrix3d placement;
  {
    PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
    if (definition.openStatus() != eOk) return 0;
    definition.object()->getVertices(vertices, nullptr, nullptr, nullptr, nullptr, nullptr);
    // This placement holds for a bar shown as its definition; a reference overwrites it below with
    // the matrix of its first bar.
    placement = definition.object()->getBaseMatrix();
  }
  OdGeVector3d x = OdGeVector3d::kXAxis, y = OdGeVector3d::kYAxis, z = OdGeVector3d::kZAxis;
  bool fromCut = false;
  OdDbObjectId formworkCutId;
  if (!referenceId.isNull()) {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk) return 0;
    reference.object()->getMatrix(0, placement);
    reference.object()->getCoordSystemCut(x, y, z, fromCut, -1);
    formworkCutId = reference.object()->getFormworkCutId();
    if (!fromCut) {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(formworkCutId, OdDb::kForRead);
      if (cut.openStatus() != eOk) return 0;
      OdGePoint3d origin;
      OdGeVector3d cx, cy, cz;
      cut.object()->getCoordSystem(origin, cx, cy, cz);
      // The cut's axes replace the reference's only when they have a part along them. Each is
      // projected onto its counterpart, which keeps the reference's line but takes the cut's
      // sense: a cut x of (-1,0,0) on a reference x of (1,0,0) turns the preview's x round.
      if (!cx.isPerpendicularTo(x) && !cy.isPerpendicularTo(y)) {
        const auto onto = [](const OdGeVector3d& a, const OdGeVector3d& b) {
          const double bb = b.dotProduct(b);
          return bb > 0.0 ? b * (a.dotProduct(b) / bb) : OdGeVector3d();
        };
        const OdGeVector3d px = onto(cx, x), py = onto(cy, y), pz = onto(cz, z);
        // The three projections are taken together or not at all, since a mix of old and new axes
        // could be no frame.
        if (!px.isZeroLength() && !py.isZeroLength() && !pz.isZeroLength() && px.isPerpendicularTo(py) &&
            py.isPerpendicularTo(pz) && px.isPerpendicularTo(pz)) {
          x = px;
          y = py;
          z = pz;
        }
      }
    }
  }
  // Both angles are read and written in place, so the caller must set them before the call; a null
  // pointer skips its angle.
  if (angle1) *angle1 = inPreview(*angle1, placement, x, z);
  if (angle2) *angle2 = inPreview(*angle2, placement, x, z);

  const int32_t n = vertices.length();
  const auto hand = [&](const OdGePoint3d& stored, int32_t flag) {
    OdGePoint3d p = ToDrawing(stored).transformBy(placement);
    const double point[3] = {p.x, p.y, p.z};
    if (callback) callback(point, flag);
  };
  for (int32_t i = 0; i < n; ++i) {
    const YlRcBarVertex& v = *vertices[i];
    // The flag is 0 at the two ends of the bar and 1 at the vertices between them.
    hand(v.point, i > 0 && i < n - 1 ? 1 : 0);
    // An arc needs its start, middle and end vertex; a start flag too near the end of the list is
    // treated as a straight run.
    if (!v.arcStart || i + 2 >= n) continue;
    const OdGeCircArc3d arc(v.point, vertices[i + 1]->point, vertices[i + 2]->point);
    const double from = arc.startAng(), to = arc.endAng();
    // The number of steps grows with the sweep: a half circle gives 2 + 15 = 17 steps, so 18
    // points, and a full one 32 steps. The constant 2 keeps the division below away from zero.
    const int32_t count = static_cast<int32_t>(2.0 + 30.0 * std::fabs(to - from) / kTwoPi);
    // Only the middle sample carries flag 1, so an arc counts as one inner vertex; for 17 steps
    // that is k = 8.
    for (int32_t k = 0; k <= count; ++k) hand(arc.evalPoint(from + k * (to - from) / count), k == count / 2 ? 1 : 0);
    ++i;  // the arc's middle point; its end is the next vertex handed on
  }

  HMODULE bridge = LoadLibraryW(u"PvReoViewEx.orx");
  if (!bridge) {
    ShowMessageById(5068, 16);
    return 0;
  }
  const auto readObjects = reinterpret_cast<ReadObjectsFn>(GetProcAddress(bridge, "ReadObjects"));
  if (!readObjects) {
    FreeLibrary(bridge);
    return 0;
  }
  OdDbObjectIdArray ids;
  OdArray<const char16_t*> names;
  OdArray<int32_t> kinds, flags;
  // The formwork cut is named to the bridge only when the axes came from it; otherwise the lists
  // go empty and only the axes matter. The four lists run in step, one entry each per object.
  if (!referenceId.isNull() && fromCut) {
    ids.append(formworkCutId);
    names.append(u"***");
    kinds.append(6);
    flags.append(1);
  }
  try {
    readObjects(&ids, &names, &kinds, &flags, &x, &y, &z, 5);
  } catch (...) {
    // The module is released on this way out too, then the exception goes on to the handler in
    // PreviewEditedBar.
    FreeLibrary(bridge);
    throw;
  }
  FreeLibrary(bridge);
  return 1;
}

}  // namespace

// Stops exceptions here, those of the callback and the bridge included, and turns them into a
// message and the answer 0.
uint8_t PreviewEditedBar(const OdDbObjectId& id, EditPreviewPoint callback, double* angle1, double* angle2) {
  try {
    return static_cast<uint8_t>(preview(id, callback, angle1, angle2));
  } catch (...) {
    // The preview is not filled: the dialog is told so, not that it was done.
    CallMsgBox(u"An exception was thrown", 16);
    return 0;
  }
}
