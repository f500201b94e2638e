#include "SmallDialogs.h"

#include <cmath>

#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "InsertApp.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
constexpr int kExclamation = 48;

CString lengthText(double value)
{
    UnitsAndInputs units;
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

void enableItem(HWND dialog, int id, bool on) { ::EnableWindow(::GetDlgItem(dialog, id), on ? TRUE : FALSE); }
}  // namespace

CModifyRow::CModifyRow(double spacing, double scale, CWnd* parent)
    : CDialog(IDD, parent), spacing(spacing), startSpacing(spacing), scale(scale)
{
}

bool CModifyRow::countFits() const
{
    // In doubles: a tiny spacing gives a quotient no 32-bit integer holds.
    if (!(spacing > 0)) return false;
    return double(countLimit) >= std::trunc(rowLength / spacing);
}

void CModifyRow::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1107, applyButton);
    DDX_Control(dx, 1106, spacingEdit);
    DDX_Radio(dx, 1108, mode);
    DDX_Text(dx, 1141, countText);
    DDX_Text(dx, 1106, spacingText);
}

BEGIN_MESSAGE_MAP(CModifyRow, CDialog)
    ON_EN_CHANGE(1106, onSpacingChange)
    ON_EN_KILLFOCUS(1106, onSpacingKillFocus)
    ON_BN_CLICKED(1108, onModeFirst)
    ON_BN_CLICKED(1109, onModeSecond)
    ON_BN_CLICKED(1105, onPick)
    ON_BN_CLICKED(1107, onApply)
    ON_BN_CLICKED(1004, onHelp)
END_MESSAGE_MAP()

BOOL CModifyRow::OnInitDialog()
{
    checking = false;
    countText = CString(win::format(u"%.0f", barCount).c_str());
    spacingText = lengthText(spacing);
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    // On after a pick that changed the spacing.
    enableItem(m_hWnd, 1107, spacing != startSpacing);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CModifyRow::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter && msg->hwnd == spacingEdit.GetSafeHwnd()) {
        onSpacingKillFocus();
        if (::IsWindow(msg->hwnd)) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

bool CModifyRow::readControls() { return UpdateData(TRUE) != FALSE; }

void CModifyRow::warn(int32_t textId)
{
    checking = true;
    CallMsgBoxByIdEx(m_hWnd, textId, kExclamation, nullptr);
    checking = false;
}

void CModifyRow::backToEdit()
{
    if (spacingEdit.GetSafeHwnd()) GotoDlgCtrl(&spacingEdit);
}

void CModifyRow::onSpacingChange()
{
    if (!spacingEdit.GetSafeHwnd()) return;
    spacingEdit.GetWindowText(spacingText);
    enableItem(m_hWnd, 1107, win::toDouble(spacingText.GetString()) != startSpacing);
}

void CModifyRow::onSpacingKillFocus()
{
    if (checking || !readControls()) return;
    const double value = win::toDouble(spacingText.GetString());
    if (value <= 0) {
        warn(5120);
        backToEdit();
        return;
    }
    if (value > rowLength) {
        warn(5362);
        spacingText = lengthText(spacing);
        spacingEdit.SetWindowText(spacingText);
        backToEdit();
        return;
    }
    spacingText = lengthText(value);
    spacing = value;
    if (countLimit == -1 || mode != 1 || countFits()) {
        UpdateData(FALSE);
        return;
    }
    warn(5367);
    end(17);
}

void CModifyRow::onModeFirst() { readControls(); }

void CModifyRow::onModeSecond()
{
    if (!readControls()) return;
    if (countLimit != -1 && mode == 1 && !countFits()) {
        warn(5367);
        end(17);
    }
}

void CModifyRow::onPick()
{
    if (readControls()) end(110);
}

void CModifyRow::onApply()
{
    if (readControls()) end(24);
}

void CModifyRow::onHelp() { ShowHelpTopic(m_hWnd, 47); }

void CModifyRow::OnOK()
{
    if (readControls()) end(1);
}

void CModifyRow::OnCancel() { end(2); }

void CModifyRow::end(int32_t code)
{
    // The edit loses the focus as the dialog goes: no check then.
    checking = true;
    EndDialog(code);
}

void CModifyRow::pickSpacing()
{
    const double remembered = spacing;
    const std::u16string prompt = InsertDbText(5298, 100);
    UnitsAndInputs units;
    units.tzInitGet(6, nullptr);
    units.tzGetDistScale(&spacing, &scale, prompt.c_str(), nullptr, spacing);
    if (spacing > rowLength) {
        spacing = remembered;
        CallMsgBoxByIdEx(m_hWnd, 5362, kExclamation, nullptr);
    }
}

CZmenaVKladeni::CZmenaVKladeni(const char16_t* text, CWnd* parent) : CDialog(IDD, parent)
{
    SafeCopyText(text ? text : u"", objectText, 100);
}

std::u16string CZmenaVKladeni::caption(const char16_t* format, const char16_t* text)
{
    std::u16string result = FormatDbTextArgs(format, {DbTextArgument::text(text)});
    if (result.size() > 99) result.resize(99);
    return result;
}

void CZmenaVKladeni::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1077, button1077);
    DDX_Control(dx, 1076, button1076);
    DDX_Check(dx, 1078, followUp);
}

BEGIN_MESSAGE_MAP(CZmenaVKladeni, CDialog)
    ON_BN_CLICKED(1071, onAction25)
    ON_BN_CLICKED(1076, onAction26)
    ON_BN_CLICKED(1077, onAction27)
    ON_BN_CLICKED(1078, onFollowUp)
END_MESSAGE_MAP()

BOOL CZmenaVKladeni::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    SetWindowText(caption(InsertDbText(5142, 100).c_str(), objectText).c_str());
    if (std::u16string_view(objectText).find(u',') != std::u16string_view::npos) {
        button1076.EnableWindow(FALSE);
        button1077.EnableWindow(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

void CZmenaVKladeni::onFollowUp()
{
    UpdateData(TRUE);
    UpdateData(FALSE);
}

CContinueDlg::CContinueDlg(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CContinueDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    SetWindowText(InsertDbText(5000, 100).c_str());
    return TRUE;
}
