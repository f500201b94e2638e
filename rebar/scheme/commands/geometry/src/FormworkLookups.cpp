/*
 * Gathers the formworks of the working drawing's model space, finds the one formwork that a set of
 * cut views agrees on, and orders doubles for a C-style sort.
 */
#include "FormworkLookups.h"

#include "DbEntity.h"
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "SchemeTables.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"

int CollectModelSpaceFormworks(OdArray<OdDbObjectId>& ids) {
  // The elements a command offers: those of the drawing it acts on.
  OdDbHostAppServices* services = oddbHostAppServices();
  return WalkModelSpace(services ? services->workingDatabase() : nullptr, [&](const OdDbEntity& entity) {
    if (entity.isKindOf(YlRcFormwork::desc())) ids.append(entity.objectId());
    return true;
  });
}

// A view that cannot be opened or has no valid formwork does not count. The result is null when no
// view names one.
void GetCommonFormworkOfCutViews(const OdArray<OdDbObjectId>& cutViews, OdDbObjectId& formwork) {
  formwork = OdDbObjectId();
  for (const OdDbObjectId& id : cutViews) {
    PvReoDbObjectPointer<YlRcCutView> view(id, OdDb::kForRead);
    if (view.openStatus() != 0) continue;
    OdDbObjectId own;
    view.object()->getFormworkId(own);
    if (!formwork.isValid()) {
      formwork = own;
    } else if (own.isValid() && own != formwork) {
      // Two different formworks settle it: views on A, none, B give null.
      formwork = OdDbObjectId();
      return;
    }
  }
}

int CompareDoubles(const void* a, const void* b) {
  const double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  // A NaN compares equal to everything.
  return y > x ? -1 : (y < x ? 1 : 0);
}
