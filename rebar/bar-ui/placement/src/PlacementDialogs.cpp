#include "PlacementDialogs.h"

namespace {
CDefLevelDlg* g_openLevelDialog = nullptr;
}  // namespace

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

CDefLevelDlg::CDefLevelDlg(double cover, double* level, bool spatial, bool planePicked, CWnd* parent)
    : CEndCodeDialog(IDD, parent, {116}), cover(cover), level(level), spatial(spatial), planePicked(planePicked)
{
}

CDefLevelDlg::~CDefLevelDlg()
{
    if (g_openLevelDialog == this) g_openLevelDialog = nullptr;
}

void CDefLevelDlg::forEachLevel(void (*)(void*)) {}

void CDefLevelDlg::pickLevelDistance() {}

BOOL CDefLevelDlg::OnInitDialog()
{
    g_openLevelDialog = this;
    return CEndCodeDialog::OnInitDialog();
}

void CDefLevelDlg::OnDestroy()
{
    if (g_openLevelDialog == this) g_openLevelDialog = nullptr;
    CDialog::OnDestroy();
}

BEGIN_MESSAGE_MAP(CDefLevelDlg, CEndCodeDialog)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDefLevelDlg* OpenLevelDialog() { return g_openLevelDialog; }
