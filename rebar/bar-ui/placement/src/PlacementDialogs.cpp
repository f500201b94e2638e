#include "PlacementDialogs.h"

CDefinePlace::CDefinePlace(bool modal, BarPlacementData* record, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {10, 11, 12, 13, 14, 15, 16, 17, 18}), modal(modal), record(record)
{
    if (!modal && Create(IDD, parent)) ShowWindow(SW_SHOW);
}

void CDefinePlace::pickPlacement(int32_t, int32_t) {}

void CDefinePlace::pickPlacementAlt(int32_t, int32_t) {}

bool CDefinePlace::checkPlacement() { return true; }
