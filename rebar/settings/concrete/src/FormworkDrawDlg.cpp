/*
 * Lets the user edit the draw type and colour index of one TZDataFormworkDraw record. The
 * constructor copies both values into the dialog and its swatch, the handlers change those copies,
 * and OnOK writes them back, so cancelling leaves the record as it was. The colour button is
 * disabled while draw type 0 is chosen. The swatch holds the index together with the RGB value it
 * resolves to, and paints the latter.
 */
#include "FormworkDrawDlg.h"

#include "CallFunctions.h"
#include "ConcreteFrame.h"
#include "ProcAddress.h"
#include "TZDataFormworkDraw.h"
#include "win/module.h"

// ---------------------------------------------------------------- ColorBtn

// Every mouse button message is swallowed: the swatch is never pressed or focused by the mouse.
BEGIN_MESSAGE_MAP(ColorBtn, CButton)
    ON_WM_PAINT()
    ON_MESSAGE(WM_LBUTTONDOWN, onMouse)
    ON_MESSAGE(WM_LBUTTONUP, onMouse)
    ON_MESSAGE(WM_LBUTTONDBLCLK, onMouse)
    ON_MESSAGE(WM_MBUTTONDOWN, onMouse)
    ON_MESSAGE(WM_MBUTTONUP, onMouse)
    ON_MESSAGE(WM_MBUTTONDBLCLK, onMouse)
    ON_MESSAGE(WM_RBUTTONDOWN, onMouse)
    ON_MESSAGE(WM_RBUTTONUP, onMouse)
    ON_MESSAGE(WM_RBUTTONDBLCLK, onMouse)
END_MESSAGE_MAP()

ColorBtn::ColorBtn() = default;
ColorBtn::~ColorBtn() = default;

void ColorBtn::setColorIndex(int32_t index)
{
    // The index is stored even when the library or its function cannot be found; m_color then
    // keeps its former value.
    m_index = index;
    HMODULE base = LoadLibraryW(u"PvReoBase.orx");
    if (!base) return;
    if (auto rgb = GetProcAs<TzExport::GetRGBColor>(base, "GetRGBColor"))
        m_color = static_cast<COLORREF>(rgb(index, 7));
    FreeLibrary(base);
}

void ColorBtn::setColorIndexOnBackground(int32_t index, int32_t background)
{
    setColorIndex(index);
    // A colour that would vanish is flipped: black on background 0 is painted white, white on
    // background 7 is painted black.
    if (m_color == 0 && background == 0)
        m_color = 0xFFFFFF;
    else if (m_color == 0xFFFFFF && background == 7)
        m_color = 0;
}

void ColorBtn::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, m_color);
}

// ---------------------------------------------------------------- FormworkDrawDlg

BEGIN_MESSAGE_MAP(FormworkDrawDlg, CDialog)
    ON_BN_CLICKED(1046, onType0)
    ON_BN_CLICKED(1047, onType1)
    ON_BN_CLICKED(1003, onColour)
END_MESSAGE_MAP()

FormworkDrawDlg::FormworkDrawDlg(TZDataFormworkDraw* record, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_icon(LoadConcreteIcon())
{
    // Without a record the value is -1, which DDX_Radio shows as no button checked.
    m_drawType = record ? record->DrawType : -1;
    m_swatch.setColorIndex(record ? record->Color : 0);
}

FormworkDrawDlg::~FormworkDrawDlg() = default;

void FormworkDrawDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1003, m_colourButton);
    DDX_Control(dx, 1002, m_swatch);
    DDX_Radio(dx, 1046, m_drawType);
}

BOOL FormworkDrawDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    m_colourButton.EnableWindow(m_drawType != 0);
    return TRUE;
}

void FormworkDrawDlg::onType0() { m_colourButton.EnableWindow(FALSE); }
void FormworkDrawDlg::onType1() { m_colourButton.EnableWindow(TRUE); }

void FormworkDrawDlg::onColour()
{
    int32_t value = m_swatch.colorIndex();
    // The colour dialog works on a local copy, and a result other than 1 leaves the swatch
    // untouched.
    if (CallColorDlg(&value, 1) != 1) return;
    m_swatch.setColorIndex(value);
    m_swatch.Invalidate(TRUE);
}

void FormworkDrawDlg::OnOK()
{
    // The radio handlers do not update m_drawType, so it is fetched from the buttons before it is
    // stored.
    UpdateData(TRUE);
    if (m_record) {
        m_record->DrawType = m_drawType;
        m_record->Color = m_swatch.colorIndex();
    }
    EndDialog(IDOK);
}
