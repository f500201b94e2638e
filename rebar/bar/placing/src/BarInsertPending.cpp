// Placing the marks into the cut and the laying dialog come with their own sources; until then the
// placement places nothing and ends the exchange, and no laying dialog opens.
#include "TZBarInsert.h"

int TZBarInsert::placeMarksInCut(SectionPlacementParams*, OdDbObjectId, int32_t&) { return -5001; }

bool TZBarInsert::createPreviewReferences(BarSheetCall*, OdDbObjectId) { return false; }

void TZBarInsert::runLayingDialog() {}
