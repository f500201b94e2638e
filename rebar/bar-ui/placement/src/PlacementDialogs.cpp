#include "PlacementDialogs.h"

CInsertToBm::CInsertToBm(void* record, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {14, 115, 116, 137, 138, 141}), record(record)
{
}

void CInsertToBm::pick(int32_t) {}

void CInsertToBm::pickWithParent(int32_t, CWnd*) {}

bool CInsertToBm::step(int32_t) { return true; }

