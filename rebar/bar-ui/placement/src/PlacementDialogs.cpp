#include "PlacementDialogs.h"

CDefinePlace::CDefinePlace(bool modal, BarPlacementData* record, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {10, 11, 12, 13, 14, 15, 16, 17, 18}), modal(modal), record(record)
{
    if (!modal && Create(IDD, parent)) ShowWindow(SW_SHOW);
}

void CDefinePlace::pickPlacement(int32_t, int32_t) {}

void CDefinePlace::pickPlacementAlt(int32_t, int32_t) {}

bool CDefinePlace::checkPlacement() { return true; }

CInsertToBm::CInsertToBm(void* record, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {14, 115, 116, 137, 138, 141}), record(record)
{
}

void CInsertToBm::pick(int32_t) {}

void CInsertToBm::pickWithParent(int32_t, CWnd*) {}

bool CInsertToBm::step(int32_t) { return true; }

