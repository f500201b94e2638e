/*
 * Shows one of four bar samples in a 3D preview and hands the chosen viewing direction back
 * through the caller's array. Radio buttons reload the sample, the view point buttons turn the
 * camera, and OK copies the direction out. Loading registers the dialog in the factory state,
 * which is where SetViewNewObject looks for its preview.
 */
#include "View3DBars.h"

#include "SetViewFactory.h"
#include "SetViewFrame.h"
#include "ui/controls.h"

namespace {
constexpr WPARAM kImageIcon = 1;
}

BEGIN_MESSAGE_MAP(CView3DBars, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, 1050, 1053, OnSample)
    ON_CONTROL_RANGE(BN_CLICKED, 1008, 1011, OnViewPoint)
END_MESSAGE_MAP()

CView3DBars::CView3DBars(bool fixed, double* out, CWnd* parent)
    : CDialog(IDD, parent), fixedSample(fixed), icon(LoadSetViewIcon()), result(out)
{
    rotate.firstPreview = &preview;
}

CView3DBars::~CView3DBars()
{
    // Another dialog may have registered since; its pointer is left in place.
    if (SetViewFactory().bars == this) SetViewFactory().bars = nullptr;
}

void CView3DBars::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1054, preview);
    DDX_Control(dx, 1012, rotate);
    DDX_Radio(dx, 1050, sample);
}

bool CView3DBars::load()
{
    // Registered before the load, so that entities sent during it can reach this preview.
    SetViewFactory().bars = this;
    return preview.loadBarsForSlide(sample);
}

BOOL CView3DBars::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareSetViewDialog(*this, IDD, icon);
    const std::pair<int, UINT> icons[] = {{1008, 140}, {1010, 138}, {1009, 139}, {1011, 141},
                                          {1050, 168}, {1051, 169}, {1052, 170}, {1053, 171}};
    for (auto [id, iconId] : icons)
        if (CWnd* button = GetDlgItem(id))
            button->SendMessage(BM_SETIMAGE, kImageIcon,
                                reinterpret_cast<LPARAM>(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(iconId))));
    preview.setMouseMode(0);
    // A fixed sample locks the four radio buttons and loads nothing here.
    if (fixedSample) {
        for (int id = 1050; id <= 1053; ++id)
            if (CWnd* radio = GetDlgItem(id)) radio->EnableWindow(FALSE);
    } else {
        sample = 0;
        if (!load()) {
            EndDialog(-1);
            return TRUE;
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

void CView3DBars::OnSample(UINT)
{
    // The radio choice must be in sample before load reads it: button 1052 gives 2.
    if (!UpdateData(TRUE)) return;
    if (!load()) EndDialog(-1);
}

void CView3DBars::OnViewPoint(UINT id)
{
    // The buttons differ only in the signs of x and y; z stays 1, so 1011 gives (1, -1, 1).
    GLVector direction;
    switch (id) {
    case 1011: direction = GLVector(1, -1, 1); break;
    case 1009: direction = GLVector(-1, -1, 1); break;
    case 1010: direction = GLVector(1, 1, 1); break;
    case 1008: direction = GLVector(-1, 1, 1); break;
    default: return;
    }
    preview.setViewDirection(direction, false);
    preview.zoomExtents(true);
}

void CView3DBars::OnOK()
{
    // Without a camera the caller's direction stays as it gave it.
    double direction[3];
    if (result && preview.getViewDirection(direction))
        for (int i = 0; i < 3; ++i) result[i] = direction[i];
    CDialog::OnOK();
}
