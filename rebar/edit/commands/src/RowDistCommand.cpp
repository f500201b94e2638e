// The row distance command: one row (a row reference or a row cut), checked against the view, handed to
// the row distance editor of the bar plug-in between the engine's preparation and restore steps.
#include <cmath>

#include "CommandSupport.h"
#include "EditCommands.h"
#include "OvEd.h"
#include "PvReoBarMessages.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcKeywordArray.h"
#include "YlRcBarRowReference.h"
#include "YlRcBarRowVarReference.h"
#include "sds.h"
#include "win/module.h"

namespace {

constexpr double kAxisTolerance = 1e-5;

bool perpendicular(const OdGeVector3d& a, const OdGeVector3d& b) {
  if (a.isZeroLength() || b.isZeroLength()) return false;
  return std::fabs(a.normal().dotProduct(b.normal())) <= kAxisTolerance;
}

bool isVaryingRow(const OdDbObjectId& rowId) {
  OdDbObjectPtr object;
  if (rowId.openObject(object, OdDb::kForRead) != eOk) return false;
  return YlRcBarRowVarReference::cast(object).get() != nullptr;
}


}  // namespace

// The reasons a row is refused, told at the prompt (a silent refusal leaves the user guessing).
constexpr int32_t kNotARow = 6091, kFlatInView = 6092, kFreeLengths = 6093;

int32_t RowDistancesRefusal(const OdDbObjectId& id) {
  bool varying = false;
  OdDbObjectId definitionId;
  {
    OdDbObjectPtr object;
    if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return kNotARow;
    if (const YlRcBarRowReference* row = YlRcBarRowReference::cast(object).get()) {
      OdGeVector3d x, y, z;
      row->getCoordSystem(x, y, z, 0);
      if (!perpendicular(z, UcsZInWorld())) return kFlatInView;
      varying = YlRcBarRowVarReference::cast(object).get() != nullptr;
      definitionId = row->getBarDefinitionId();
    } else if (const YlRcBarRowCut* cut = YlRcBarRowCut::cast(object).get()) {
      varying = isVaryingRow(cut->getRefId());
      definitionId = cut->getDefId();
      OdArray<const OdGeMatrix3d*> matrices;
      cut->getTransMatrixArray(matrices);
      for (const OdGeMatrix3d* m : matrices) {
        if (!m) continue;
        // The first bar shown decides; a cut without any placed bar passes.
        OdGeVector3d z = OdGeVector3d::kZAxis;
        z.transformBy(cut->getCutMatrix() * *m);
        if (!perpendicular(z, OdGeVector3d::kZAxis)) return kFlatInView;
        break;
      }
    } else {
      return kNotARow;
    }
  }
  PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
  if (definition.openStatus() != eOk) return kNotARow;
  return definition.object()->isFreeLengthItem() && !varying ? kFreeLengths : 0;
}

bool IsRowForDistances(const OdDbObjectId& id) { return RowDistancesRefusal(id) == 0; }

void RunRowDistances(ChangeRowDistFn changeRowDist, RowPickFn pick) {
  OdDbObjectId candidate = SinglePickFirst();
  OdString text;
  GetTextById(text, 6090);
  const OdString prompt = OdString(u"\n") + text;
  for (;;) {
    if (candidate.isNull()) {
      OdDbObjectId picked;
      const int32_t status = pick(prompt.c_str(), picked);
      // A pick that cannot be made (the selection service missing) ends the command as a cancel does:
      // asking again would never end.
      if (status == -5002 || status == -5001) return;
      if (status != 5100) continue;
      candidate = picked;
    }
    const OdDbObjectId id = candidate;
    candidate = OdDbObjectId();
    if (const int32_t refusal = RowDistancesRefusal(id)) {
      OdString why;
      GetTextById(why, refusal);
      sds_printf(u"%s", (OdString(u"\n") + why).c_str());
      continue;
    }
    PrepareRowCutForDistEdit(id);
    // The editor answers in its low byte.
    if (static_cast<uint8_t>(changeRowDist(id)) == 0) RestoreRowCutAfterDistEdit(id);
    return;
  }
}

extern "C" {

PVREOEDIT_API void RowDist_cmd() {
  HMODULE bar = LoadLibraryW(u"PvReoBar.orx");
  if (!bar) {
    ShowMessageById(5068, 16);
    return;
  }
  if (const auto changeRowDist = reinterpret_cast<ChangeRowDistFn>(GetProcAddress(bar, "ChangeRowDist")))
    RunRowDistances(changeRowDist);
  FreeLibrary(bar);
}

}  // extern "C"
