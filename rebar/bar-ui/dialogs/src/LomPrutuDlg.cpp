/*
 * Offers a set of pictured styles as radio buttons and remembers the choice in the registry,
 * reading it on opening and writing it only on OK.
 */
#include "LomPrutuDlg.h"

#include "BarApp.h"
#include "DialogTexts.h"
#include "TzRegistry.h"

CLomPrutuDlg::CLomPrutuDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CLomPrutuDlg::loadStyle()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, u"CLomPrutuDlg")) return;
    uint32_t value = 0;
    // A stored number at or past kStyleCount becomes 0, so the radio group gets a valid index; a
    // missing value leaves `style` alone.
    if (registry.GetTzDword(u"Style", &value)) style = value < uint32_t(kStyleCount) ? int(value) : 0;
    registry.CloseTzKey();
}

void CLomPrutuDlg::saveStyle()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, u"CLomPrutuDlg")) return;
    const uint32_t value = uint32_t(style);
    registry.SetTzDword(u"Style", &value);
    registry.CloseTzKey();
}

void CLomPrutuDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1278, pictures[0]);
    DDX_Control(dx, 1276, pictures[1]);
    DDX_Control(dx, 1275, pictures[2]);
    DDX_Radio(dx, kFirstStyle, style);
}

BOOL CLomPrutuDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, true);
    loadStyle();
    // The base call ran its exchange before the style was loaded.
    UpdateData(FALSE);
    return TRUE;
}

void CLomPrutuDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    saveStyle();
    EndDialog(IDOK);
}
