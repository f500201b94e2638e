/*
 * Edits the bend values at a bar's vertices, either the one selected in the preview or all of them
 * at once. The value and its ratio to the bar diameter are two views of the same number: leaving
 * one field recalculates the other. Apply and OK write straight into the caller's array.
 * RunVertexDialog shows the dialog repeatedly, since the mandrel calculation is a separate dialog
 * run between two showings, and the members carry the fields across.
 */
#include "VertexDialog.h"

#include <new>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "LengthDialogs.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kVertexHelpTopic = 60;
constexpr int kLabelId = 2000;
const int32_t kDiameterSign[] = {198};

CString ratioOf(double value, double diameter)
{
    // A bar of no diameter has no ratio to show.
    const double ratio = diameter != 0 ? value / diameter : 0.0;
    return CString(win::format(u"%.1f", ratio).c_str());
}

}  // namespace

CChangeVertex::CChangeVertex(void* objectId, BarStartParams* mandrel, double* values, uint32_t count, CWnd* parent)
    : CDialog(IDD, parent), objectId(objectId), values(values), count(count), mandrel(mandrel)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CChangeVertex")) {
        // The scope must be known before the start value is chosen: it decides between the
        // selected vertex and the first one. OnOK stores it under the same name.
        ReadRegistryInt(registry, u"R1", scope);
        registry.CloseTzKey();
    }
    double start = 0;
    if (scope == 0 && preview.getSelectedVertex() < count && values)
        start = values[preview.getSelectedVertex()];
    else if (scope == 1 && count > 0 && values)
        start = values[0];
    showValue(start);
}

CChangeVertex::~CChangeVertex()
{
    if (label && label->GetSafeHwnd()) label->DestroyWindow();
}

double CChangeVertex::barDiameter()
{
    // The division by 1000 comes before the unit conversion, which changes the number in place;
    // the null buffer means no text is wanted. Without a mandrel record the result is 0, which
    // ratioOf and onRatioLeft both handle.
    double diameter = mandrel ? mandrel->barDiameterMm / 1000 : 0;
    units.rozmerProNacteni(&diameter, nullptr, -1, 0);
    return diameter;
}

void CChangeVertex::showValue(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    valueText = buffer;
    ratioText = ratioOf(value, barDiameter());
    // Has to follow each ratio set by code, or onRatioLeft would take it for one typed by the
    // user.
    shownRatio = ratioText;
}

void CChangeVertex::setMandrelButtonHidden(bool hidden)
{
    // Remembered as well as applied, because the window may not exist yet; OnInitDialog then
    // replaces the button.
    mandrelButtonHidden = hidden;
    if (HWND button = GetSafeHwnd() ? ::GetDlgItem(m_hWnd, 1024) : nullptr) ::EnableWindow(button, !hidden);
}

void CChangeVertex::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1062, ratioEdit);
    DDX_Control(dx, 1025, valueEdit);
    DDX_Control(dx, 1061, diameterSign);
    DDX_Control(dx, 1054, preview);
    DDX_Radio(dx, 1059, scope);
    DDX_Text(dx, 1025, valueText);
    DDX_Text(dx, 1062, ratioText);
}

BEGIN_MESSAGE_MAP(CChangeVertex, CDialog)
    ON_BN_CLICKED(1063, applyValue)
    ON_BN_CLICKED(1024, onMandrel)
    ON_BN_CLICKED(1059, onScopeSelected)
    ON_BN_CLICKED(1060, onScopeAll)
    ON_EN_KILLFOCUS(1025, onValueLeft)
    ON_EN_KILLFOCUS(1062, onRatioLeft)
    ON_BN_CLICKED(1010, onHelp)
END_MESSAGE_MAP()

BOOL CChangeVertex::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    diameterSign.setParams(kDiameterSign, 1);
    if (!preview.isGlReady()) {
        CallMsgBoxById(5135, MB_ICONSTOP);
        EndDialog(-1);
        return TRUE;
    }
    if (!preview.buildPreview(objectId)) {
        EndDialog(-1);
        return TRUE;
    }
    preview.setVertexPicking(scope == 0);
    if (mandrelButtonHidden || !mandrel || mandrel->concreteClassText[0] == 0) replaceMandrelButton();
    UpdateData(FALSE);
    return TRUE;
}

// Without a concrete class (or in the scheme editor) no mandrel diameter can be computed: the button's
// caption stays as the label of the fields.
void CChangeVertex::replaceMandrelButton()
{
    HWND button = ::GetDlgItem(m_hWnd, 1024);
    if (!button) return;
    const CRect across = DialogChildRect(*this, 1024), high = DialogChildRect(*this, 1061);
    // Takes its width from the button and its height from control 1061, so the label lines up with
    // the row of fields.
    const CRect place(across.left, high.top, across.right, high.bottom);
    ::ShowWindow(button, SW_HIDE);
    char16_t caption[257] = {};
    ::GetWindowTextW(button, caption, 256);
    // Trailing dots go and a colon follows: "Diameter..." becomes "Diameter:". At least one
    // character is kept.
    std::u16string text(caption);
    while (text.size() > 1 && text.back() == u'.') text.pop_back();
    text += u":";
    if (!label) label.reset(new (std::nothrow) CStatic);
    if (!label) return;
    // The label object survives from one showing to the next but its window does not, so the
    // window is created only when there is none.
    if (!label->GetSafeHwnd() &&
        !label->Create(text.c_str(), WS_CHILD | SS_LEFT, place, this, kLabelId))
        return;
    label->SetWindowText(text.c_str());
    label->SetFont(CWnd::FromHandle(button)->GetFont());
    label->ShowWindow(SW_SHOW);
}

BOOL CChangeVertex::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgVertexPicked) {
        showSelectedVertex();
        return TRUE;
    }
    if (msg->message == kMsgEditEnter) {
        if (msg->hwnd == valueEdit.GetSafeHwnd()) {
            onValueLeft();
            SelectWholeText(msg->hwnd);
        } else if (msg->hwnd == ratioEdit.GetSafeHwnd()) {
            onRatioLeft();
            SelectWholeText(msg->hwnd);
        }
        // Enter is consumed for whichever edit sent it, so the base class never acts on this
        // message.
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CChangeVertex::applyValue()
{
    // The array is changed at once, so closing with Cancel later does not take back a value
    // already applied.
    if (!UpdateData(TRUE) || !values) return;
    const double value = win::toDouble(valueText.GetString());
    if (scope == 0) {
        // With no valid vertex selected the index fails this test and nothing is written.
        if (preview.getSelectedVertex() < count) values[preview.getSelectedVertex()] = value;
    } else if (scope == 1) {
        for (uint32_t i = 0; i < count; ++i) values[i] = value;
    }
}

void CChangeVertex::showSelectedVertex()
{
    if (!values || preview.getSelectedVertex() >= count) return;
    showValue(values[preview.getSelectedVertex()]);
    UpdateData(FALSE);
}

void CChangeVertex::onMandrel()
{
    if (UpdateData(TRUE)) EndDialog(105);
}

void CChangeVertex::onScopeSelected()
{
    if (UpdateData(TRUE)) preview.setVertexPicking(true);
}

void CChangeVertex::onScopeAll()
{
    if (UpdateData(TRUE)) preview.setVertexPicking(false);
}

void CChangeVertex::onValueLeft()
{
    if (!UpdateData(TRUE)) return;
    showValue(win::toDouble(valueText.GetString()));
    UpdateData(FALSE);
}

void CChangeVertex::onRatioLeft()
{
    if (!UpdateData(TRUE)) return;
    // The ratio shown is rounded: leaving it untouched (again after Enter) must not turn the length into
    // the rounded ratio's.
    if (ratioText == shownRatio) return;
    const double ratio = win::toDouble(ratioText.GetString());
    ratioText = CString(win::format(u"%.1f", ratio).c_str());
    const double diameter = barDiameter();
    // Without a bar diameter the ratio says nothing about the length: the value stays.
    if (diameter != 0) {
        char16_t buffer[400] = {};
        units.formatujDouble(buffer, ratio * diameter, 0);
        valueText = buffer;
    }
    UpdateData(FALSE);
    // The rewritten ratio becomes the new reference, so leaving the field again does not calculate
    // a second time.
    shownRatio = ratioText;
}

void CChangeVertex::onHelp() { ShowHelpTopic(m_hWnd, kVertexHelpTopic); }

void CChangeVertex::OnOK()
{
    applyValue();
    TzRegistry registry(0, u"PvReoReg.dll");
    if (registry.openTzKey(kEditAppName, u"CChangeVertex")) {
        WriteRegistryInt(registry, u"R1", scope);
        registry.CloseTzKey();
    }
    CDialog::OnOK();
}

// Returns false only when the dialog cannot be created or ends with -1, which stops
// RunVertexDialog. Cancelling returns true and leads back to the vertex dialog with its fields
// unchanged.
bool CChangeVertex::editMandrelDiameter(CWnd* parent)
{
    std::unique_ptr<CCurDiameter> dialog(new (std::nothrow) CCurDiameter(CallGetConcreteStandard(), mandrel, parent));
    if (!dialog) {
        CallMsgBoxById(5157, MB_ICONSTOP);
        return false;
    }
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog->DoModal());
        if (code == -1) return false;
        if (code == 2) return true;
        if (code == 1) {
            const double bar = mandrel ? mandrel->barDiameterMm : 0;
            const double diameter = mandrel ? mandrel->mandrelDiameter : 0;
            // Both numbers come straight from the mandrel record, so the ratio needs no unit
            // conversion; only the length shown below does. The vertex values stay untouched until
            // applyValue runs.
            ratioText = ratioOf(diameter, bar);
            shownRatio = ratioText;
            double value = diameter / 1000;
            char16_t buffer[400] = {};
            units.rozmerProNacteni(&value, buffer, -1, 0);
            valueText = buffer;
            return true;
        }
        // After the cover was picked the loop shows the same dialog again.
        if (code == 116) dialog->pickCover();
    }
}

int32_t RunVertexDialog(CChangeVertex& dialog, CWnd* parent)
{
    for (;;) {
        const int32_t code = static_cast<int32_t>(dialog.DoModal());
        if (code == -1 || code == 1 || code == 2) return code;
        // After a successful mandrel step the loop goes round and the dialog opens with the new
        // value in its fields.
        if (code == 105 && !dialog.editMandrelDiameter(parent)) return -1;
    }
}
