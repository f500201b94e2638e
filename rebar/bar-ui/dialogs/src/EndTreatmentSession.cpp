#include "EndTreatmentSession.h"

// The end treatment dialog is not part of this library yet: AnchorDlg reports it as not created.
std::unique_ptr<EndTreatmentSession> MakeEndTreatmentSession(HWND, BarAnchorParams&, double, bool, double, bool)
{
    return nullptr;
}
