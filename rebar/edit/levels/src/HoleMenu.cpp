/*
 * Lets the user choose how a row's bar ends, either by an end type (option 0) or by a length
 * (option 1), in a modal dialog. Handlers first pull the controls into the members with
 * UpdateData(TRUE), change the members and push them back with UpdateData(FALSE). The length can
 * be typed or taken from the anchorage dialog of the current design code. OnOK stores option,
 * length and type in the row; the constructor and ShortenedAnchorage may change the row's lengths
 * earlier.
 */
#include "HoleMenu.h"

#include <algorithm>

#include "CallFunctions.h"
#include "EditDllApp.h"
#include "LengthDialogs.h"
#include "PvReoCommon.h"
#include "TZDataConcrete.h"
#include "UiKit.h"
#include "win/text.h"

bool RunDesignCodeAnchorage(AnchorLengthData& data, CWnd* parent)
{
    TZDataConcrete settings;
    CallGetConcreteSettings(settings);
    // The standard in the settings picks the dialog. DoModal gives 1 for OK, so false means
    // cancelled or a standard with no dialog here, and the caller must not use data then.
    if (settings.Standard == TZDataConcrete::kCSN) return CAnchorCSN(&data, parent).DoModal() == 1;
    if (settings.Standard == TZDataConcrete::kEUR) return CAnchorEuro(&data, parent).DoModal() == 1;
    if (settings.Standard == TZDataConcrete::kDIN) return CAnchorDin(0, &data, parent).DoModal() == 1;
    return false;
}

bool ShortenedAnchorage(double anchorage, double& rowLength, int32_t& option, int32_t& typeIndex, double& difference)
{
    // An anchorage of 0.75 on a row of 0.5 leaves 0.25 and returns true. With 0.5 on 0.75 nothing
    // is left, so the choice goes back to the first end type and the row itself grows to 1.25.
    // Equal lengths count as nothing left.
    difference = anchorage - rowLength;
    if (difference > 0) return true;
    option = 0;
    typeIndex = 0;
    rowLength += anchorage;
    return false;
}

CHoleMenu::CHoleMenu(LevelDlgParams* params, CLevel1Item* row, CWnd* parent)
    : CDialog(IDD, parent), row(row), params(params)
{
    if (!row || !row->valid()) return;
    if (row->segment->anchorByType == 1) {
        // An end type without a radio button gives a negative index, shown as the first button.
        const int32_t index = IndexOfEndType(row->end->anchorChoice);
        typeIndex = index < 0 ? 0 : index;
    } else {
        option = 1;
    }
    // An end length of 0 means none was given yet, so the edit starts from the segment's own
    // length.
    if (row->segment->endLength == 0) row->segment->endLength = row->segment->length;
    lengthText = formatted(row->segment->endLength);
}

CString CHoleMenu::formatted(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    buffer[399] = 0;
    return CString(buffer);
}

void CHoleMenu::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1074, lengthEdit);
    DDX_Radio(dx, 1239, option);
    DDX_Radio(dx, 1242, typeIndex);
    DDX_Text(dx, 1074, lengthText);
}

BEGIN_MESSAGE_MAP(CHoleMenu, CDialog)
    ON_BN_CLICKED(1242, onType)
    ON_BN_CLICKED(1243, onType)
    ON_BN_CLICKED(1244, onType)
    ON_BN_CLICKED(1245, onType)
    ON_BN_CLICKED(1246, onType)
    ON_EN_SETFOCUS(1074, onLengthFocus)
    ON_EN_KILLFOCUS(1074, checkLength)
    ON_BN_CLICKED(1248, onAnchorage)
    ON_BN_CLICKED(1249, onShortenedAnchorage)
    ON_BN_CLICKED(1186, onEndDialog)
END_MESSAGE_MAP()

void CHoleMenu::enable(int id, bool on)
{
    if (HWND item = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(item, on);
}

BOOL CHoleMenu::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    // A row without an end stroke has no end length to give.
    if (row && row->valid() && row->segment->direction == 1) {
        option = 0;
        for (int id : {1240, 1250, 1074, 1249, 1248, 1251}) enable(id, false);
    }
    // The first type has no details to edit, and onEndDialog also returns early for it.
    enable(1186, typeIndex != 0);
    UpdateData(FALSE);
    return TRUE;
}

void CHoleMenu::onType()
{
    if (!UpdateData(TRUE)) return;
    option = 0;
    enable(1186, typeIndex != 0);
    UpdateData(FALSE);
}

void CHoleMenu::onLengthFocus()
{
    // While checkLength reports a bad value it moves the focus itself; checking keeps that from
    // running this handler again.
    if (checking || !UpdateData(TRUE)) return;
    option = 1;
    UpdateData(FALSE);
}

void CHoleMenu::checkLength()
{
    if (checking || !UpdateData(TRUE)) return;
    const double value = win::toDouble(lengthText.GetString());
    // Written as a negation so that NaN is refused along with zero and negative numbers.
    if (!(value > 0)) {
        // The message box takes the focus from the edit and SetFocus gives it back. Both send
        // focus notifications, which the flag silences until the edit has the focus again.
        checking = true;
        CallMsgBoxByIdEx(m_hWnd, 5120, MB_ICONEXCLAMATION, nullptr);
        ::SetFocus(lengthEdit.GetSafeHwnd());
        checking = false;
        return;
    }
    lengthText = formatted(value);
    UpdateData(FALSE);
}

BOOL CHoleMenu::PreTranslateMessage(MSG* msg)
{
    // Enter in the length edit checks and selects the text instead of reaching the dialog.
    // Returning TRUE stops further handling.
    if (msg->message == kMsgEditEnter && msg->hwnd == lengthEdit.GetSafeHwnd()) {
        checkLength();
        ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
        ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

double CHoleMenu::anchorageLength()
{
    // -1 tells both callers that there is no length, whether the input is missing or the dialog
    // was cancelled.
    if (!params || !row || !row->valid()) return -1;
    AnchorLengthData data;
    data.lapLength = 0;
    data.bondCondition = row->end->anchorChoice;
    std::copy(params->steelClass, params->steelClass + 50, data.steelGrade);
    std::copy(params->concreteClass, params->concreteClass + 50, data.concreteClass);
    // The design code dialogs work in thousandths: a diameter of 0.012 goes in as 12, and a result
    // of 480 comes back as 0.48 before it is converted to display units.
    data.diameter = params->diameter * 1000;
    if (!RunDesignCodeAnchorage(data, this)) return -1;
    double length = data.anchorValue / 1000;
    units.rozmerProNacteni(&length, nullptr, -1, 0);
    return length;
}

void CHoleMenu::onAnchorage()
{
    if (!UpdateData(TRUE)) return;
    // Set before the anchorage dialog opens, so the length option stays chosen even if that dialog
    // is cancelled.
    option = 1;
    UpdateData(FALSE);
    const double length = anchorageLength();
    if (length == -1) return;
    lengthText = formatted(length);
    UpdateData(FALSE);
}

void CHoleMenu::onShortenedAnchorage()
{
    if (!UpdateData(TRUE)) return;
    option = 1;
    UpdateData(FALSE);
    const double length = anchorageLength();
    if (length == -1 || !row || !row->valid()) return;
    double difference = 0;
    // The row's length, option and typeIndex go in by reference. On false they have already been
    // changed, so only the button for end details is left to switch off, as typeIndex is now 0.
    if (ShortenedAnchorage(length, row->segment->length, option, typeIndex, difference))
        lengthText = formatted(difference);
    else
        enable(1186, false);
    UpdateData(FALSE);
}

void CHoleMenu::onEndDialog()
{
    if (!UpdateData(TRUE)) return;
    option = 0;
    UpdateData(FALSE);
    MBarDll bars;
    if (!bars.bindAnchorDlg() || !params || typeIndex == 0) return;
    double diameter = params->diameter;
    units.rozmerProNacteni(&diameter, nullptr, -1, 0);
    BarAnchorParams end;
    end.anchorChoice = EndTypeOfIndex(typeIndex);
    if (CModule::slotAs<AnchorDlgFn>(bars.AnchorDlg)(m_hWnd, diameter, 0, &end, 1.0, 0) != 1) return;
    // Only types 0 to 3 are taken over; for another one the radio button stays as it was.
    if (end.anchorChoice < 0 || end.anchorChoice > 3) return;
    typeIndex = IndexOfEndType(end.anchorChoice);
    UpdateData(FALSE);
}

void CHoleMenu::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (row && row->valid()) {
        row->segment->anchorByType = option == 0 ? 1 : 0;
        // Stored for either option, so the length is still there when the row is later switched
        // from type to length.
        row->segment->endLength = win::toDouble(lengthText.GetString());
        row->end->anchorChoice = EndTypeOfIndex(typeIndex);
    }
    CDialog::OnOK();
}
