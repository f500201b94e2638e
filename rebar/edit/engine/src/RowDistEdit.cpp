// The partial visibilities of a row cut during a row spacing edit. The row's bars may be re-laid by the edit,
// so the cut shows all of them and its dimension is hidden meanwhile; a refused edit gives back what was
// taken away. One edit at a time: the saved state lives from one preparation to the next.
#include "EditEngine.h"
#include "PvReoDbObjectPointer.h"
#include "BarSelection.h"
#include "YlRcBarCut.h"
#include "YlRcBarRowReference.h"
#include "YlShBarRowDimension.h"

namespace {

struct SavedVisibility {
  OdArray<OdInt32> cutVisibility;        // the cut's bar visibility as it was, or empty
  OdArray<OdInt32> dimensionVisibility;  // the hidden dimension's, as it was
  OdDbObjectId hiddenDimension;
  bool restorePending = false;
};

SavedVisibility& saved() {
  static SavedVisibility state;
  return state;
}

bool hasHiddenBars(const OdArray<OdInt32>* visibility) {
  if (!visibility) return false;
  for (const OdInt32 v : *visibility)
    if (v == 0) return true;
  return false;
}

}  // namespace

void PrepareRowCutForDistEdit(const OdDbObjectId& id) {
  SavedVisibility fresh;
  PvReoDbObjectPointer<YlRcBarRowCut> cut(id, OdDb::kForWrite);
  if (cut.openStatus() != eOk) {
    saved() = fresh;
    return;
  }
  const OdArray<OdInt32>* visibility = cut.object()->getBarVisibility();
  const bool hidden = hasHiddenBars(visibility);
  if (hidden) fresh.cutVisibility = *visibility;
  cut.object()->setBarVisibility(nullptr);
  // A list of shown bars given back is a pending restore on its own, dimension or not.
  fresh.restorePending = hidden;
  const OdArray<OdDbObjectId>* dimensions = cut.object()->getDimIdArr();
  if (hidden && dimensions) {
    // The first dimension of the whole list: null entries (erased dimensions) are passed over.
    for (const OdDbObjectId& d : *dimensions)
      if (!d.isNull()) {
        fresh.hiddenDimension = d;
        break;
      }
  }
  if (!fresh.hiddenDimension.isNull()) {
    PvReoDbObjectPointer<YlShBarRowDimension> dimension(fresh.hiddenDimension, OdDb::kForWrite, true);
    if (dimension.openStatus() == eOk) {
      dimension.object()->getVisibilyArray(fresh.dimensionVisibility);
      dimension.object()->resetVisibilyArray(nullptr);
      dimension.object()->setVisibility(OdDb::kInvisible, true);
    } else {
      fresh.hiddenDimension = OdDbObjectId();
    }
  }
  saved() = fresh;
}

void RestoreRowCutAfterDistEdit(const OdDbObjectId& id) {
  SavedVisibility& state = saved();
  if (!state.restorePending) return;
  state.restorePending = false;
  PvReoDbObjectPointer<YlRcBarRowCut> cut(id, OdDb::kForWrite);
  if (cut.openStatus() != eOk) return;
  if (!state.cutVisibility.isEmpty()) cut.object()->setBarVisibility(&state.cutVisibility);
  if (state.hiddenDimension.isNull()) return;
  PvReoDbObjectPointer<YlShBarRowDimension> dimension(state.hiddenDimension, OdDb::kForWrite, true);
  if (dimension.openStatus() != eOk) return;
  dimension.object()->setVisibility(OdDb::kVisible, true);
  dimension.object()->resetVisibilyArray(&state.dimensionVisibility);
}

int32_t PickRowForDistances(const char16_t* prompt, OdDbObjectId& picked) {
  OdDbObjectIdArray ids;
  OdGePoint3d point;
  OdArray<OdRxClass*> cuts;
  cuts.append(YlRcBarRowCut::desc());
  const int32_t result = CallSelectByCrossing(prompt, &ids, &point, nullptr, nullptr, 0, YlRcBarRowReference::desc(),
                                              0, 0, &cuts, nullptr, nullptr, nullptr, 0, nullptr, 0);
  if (result == 0 && !ids.isEmpty()) {
    picked = ids[0];
    return 5100;
  }
  // Esc (372) and an empty answer (16) both end the pick without a row; only a pick that cannot be made fails.
  return result == 372 || result == 16 ? -5002 : -5001;
}
