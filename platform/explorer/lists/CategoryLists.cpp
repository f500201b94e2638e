/*
 * Turns a category number into its list control through a single switch. The numbers are fixed
 * ids, not positions: the block list, for instance, gives 6 to its base and to its storage
 * lookups, so a case must keep its number when the switch is edited.
 */
#include "CategoryLists.h"

#include "BlockListCtrl.h"
#include "DimStyleListCtrl.h"
#include "ExternalReferencesListCtrl.h"
#include "LayerListCtrl.h"
#include "LayoutLayerListCtrl.h"
#include "LayoutListCtrl.h"
#include "LinetypeListCtrl.h"
#include "TextStyleListCtrl.h"
#include "UcsListCtrl.h"
#include "ViewListCtrl.h"

std::unique_ptr<OEXP_CListCtrl> MakeCategoryList(int category) {
  switch (category) {
    case 0: return std::make_unique<OEXP_CLayerListCtrl>();
    case 1: return std::make_unique<OEXP_CLTypeListCtrl>();
    case 2: return std::make_unique<OEXP_CTextStyleListCtrl>();
    case 3: return std::make_unique<OEXP_CUCSListCtrl>();
    case 4: return std::make_unique<OEXP_CViewListCtrl>();
    case 5: return std::make_unique<OEXP_CLayoutListCtrl>();
    case 6: return std::make_unique<OEXP_CBlockListCtrl>();
    case 7: return std::make_unique<OEXP_CDimStyleListCtrl>();
    case 8: return std::make_unique<OEXP_CExternalReferencesListCtrl>();
    case 9: return std::make_unique<OEXP_CLayerListForLayoutSpaceCtrl>();
    // The stub has no category of its own and is told the number.
    default: return std::make_unique<OEXP_CStubListCtrl>(category);
  }
}
