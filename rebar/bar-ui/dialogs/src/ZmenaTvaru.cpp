/*
 * Edits the values for changing a bar's shape: lengths, an angle, end kinds and the way of change.
 * The lengths live both as text for the edits and as numbers, and DoDataExchange refreshes the
 * numbers whenever the texts are read. OnInitDialog loads the stored values and OnOK saves them. A
 * pick button instead ends the dialog with its own code and sets pickPending, so that opening the
 * same object again keeps the values already entered.
 */
#include "ZmenaTvaru.h"

#include <cmath>

#include "BarApp.h"
#include "DbTextFormat.h"
#include "DeleniUseku.h"
#include "DialogTexts.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The pick buttons and the codes they end the dialog with.
struct PickButton {
    int id;
    int code;
};
// The codes start at 100, well clear of IDOK and IDCANCEL, so the result of DoModal tells which
// pick was asked for.
constexpr PickButton kPickButtons[] = {{1161, 100}, {1162, 101}, {1163, 102}, {1057, 103}, {1170, 104},
                                       {1171, 105}, {1092, 106}, {1079, 107}, {1175, 108}, {1177, 109}};

// The value edits kept in storage units, in the order they are saved.
struct StoredLength {
    // The name is the registry value's name, so renaming it loses what was saved. The member
    // pointers let one loop handle all the lengths.
    const char16_t* name;
    CString CZmenaTvaru::*text;
    double CZmenaTvaru::*value;
};
// lengthLeft picks entries by position: 0 cover, 1 length, 2 diameter, 3 count. A change of order
// here must be made there too.
const StoredLength kStoredLengths[] = {{u"Kryti", &CZmenaTvaru::coverText, &CZmenaTvaru::cover},
                                       {u"NDelka", &CZmenaTvaru::lengthText, &CZmenaTvaru::length},
                                       {u"NPrumer", &CZmenaTvaru::diameterText, &CZmenaTvaru::diameter},
                                       {u"PocetPrum", &CZmenaTvaru::countText, &CZmenaTvaru::diameterCount}};

struct StoredInt {
    const char16_t* name;
    int32_t CZmenaTvaru::*value;
};
const StoredInt kStoredInts[] = {{u"KoncUpr", &CZmenaTvaru::endTreatment},
                                 {u"ZpZmeny", &CZmenaTvaru::wayOfChange},
                                 {u"KuZac", &CZmenaTvaru::startKind},
                                 {u"KuKonec", &CZmenaTvaru::endKind}};

// The number of a value edit formatted with precision kind 0, as text and read back.
double formatted(UnitsAndInputs& units, double value, CString& text)
{
    char16_t buffer[401] = {};
    units.formatujDouble(buffer, value, 0);
    text = CString(buffer);
    // Reading the text back makes the number equal to what is displayed, so digits dropped by the
    // formatting do not linger unseen.
    return win::toDouble(buffer);
}

}  // namespace

CZmenaTvaru::CZmenaTvaru(CWnd* parent) : CDialog(IDD, parent) {}

// A value missing from the registry leaves its member as it was, and so does a key that cannot be
// opened. Only numbers are set here; OnInitDialog makes the texts from them.
void CZmenaTvaru::loadValues()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, u"CZmenaTvaru")) return;
    UnitsAndInputs units;
    for (const StoredLength& stored : kStoredLengths) {
        double value = 0;
        if (!registry.GetTzBin(stored.name, &value, sizeof value)) continue;
        char16_t buffer[401] = {};
        units.rozmerProNacteni(&value, buffer, 0, 0);
        this->*stored.value = win::toDouble(buffer);
    }
    double radians = 0;
    // The angle is kept in radians in the member and in the registry alike, so it needs no unit
    // conversion.
    if (registry.GetTzBin(u"NUhel", &radians, sizeof radians)) angle = radians;
    for (const StoredInt& stored : kStoredInts) {
        uint32_t value = 0;
        if (registry.GetTzDword(stored.name, &value)) this->*stored.value = int32_t(value);
    }
    registry.CloseTzKey();
}

// The lengths are taken from the texts, not the numbers, so the edits must have been read with
// UpdateData(TRUE) first. The angle comes from its number.
void CZmenaTvaru::saveValues()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kBarAppName, u"CZmenaTvaru")) return;
    UnitsAndInputs units;
    for (const StoredLength& stored : kStoredLengths) {
        double value = 0;
        units.rozmerProUlozeni((this->*stored.text).GetString(), &value);
        registry.SetTzBin(stored.name, &value, sizeof value);
    }
    registry.SetTzBin(u"NUhel", &angle, sizeof angle);
    for (const StoredInt& stored : kStoredInts) {
        // The cast keeps the bits, so a negative value survives the round trip through the
        // unsigned registry type.
        const uint32_t value = uint32_t(this->*stored.value);
        registry.SetTzDword(stored.name, &value);
    }
    registry.CloseTzKey();
}

void CZmenaTvaru::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1164, lengthEdit);
    DDX_Control(dx, 1165, angleEdit);
    DDX_Control(dx, 1166, diameterEdit);
    DDX_Control(dx, 1169, countEdit);
    DDX_Control(dx, 1058, coverEdit);
    DDX_Control(dx, 1148, edit1148);
    DDX_Control(dx, 1168, edit1168);
    DDX_Control(dx, 1094, firstCombo);
    DDX_Control(dx, 1096, secondCombo);
    DDX_Control(dx, 1176, startCombo);
    DDX_Control(dx, 1178, endCombo);
    DDX_Control(dx, 1004, symbol1004);
    DDX_Control(dx, 1005, symbol1005);
    DDX_Text(dx, 1164, lengthText);
    DDX_Text(dx, 1165, angleText);
    DDX_Text(dx, 1166, diameterText);
    DDX_Text(dx, 1169, countText);
    DDX_Text(dx, 1058, coverText);
    DDX_Text(dx, 1148, text1148);
    DDX_Text(dx, 1168, text1168);
    // DDX_Radio numbers the group from its first button, so wayOfChange is 0 when 1157 is checked.
    DDX_Radio(dx, 1157, wayOfChange);
    DDX_CBIndex(dx, 1176, startKind);
    DDX_CBIndex(dx, 1178, endKind);
    DDX_CBIndex(dx, 1094, firstChoice);
    DDX_CBIndex(dx, 1096, secondChoice);
    if (dx->m_bSaveAndValidate) {
        // The numbers follow their texts; the angle changes only through its edit's check.
        for (const StoredLength& stored : kStoredLengths)
            this->*stored.value = win::toDouble((this->*stored.text).GetString());
    }
}

BOOL CZmenaTvaru::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareBarDialog(*this, IDD, false);
    for (int32_t id = 6727; id <= 6731; ++id) {
        // Both lists get the same five texts, which is why the count of startCombo can serve as
        // the limit for both kinds below.
        const std::u16string kind = DbTextIn(id, 100);
        startCombo.AddString(kind.c_str());
        endCombo.AddString(kind.c_str());
    }
    startCombo.SetCurSel(startKind);
    endCombo.SetCurSel(endKind);
    // The diameter sign through the Symbol face's character code.
    CString pattern;
    symbol1004.GetWindowText(pattern);
    symbol1004.setText(FormatDbTextArgs(pattern.GetString(), {DbTextArgument::character(198),
                                                              DbTextArgument::character(198)})
                           .c_str());
    symbol1005.GetWindowText(pattern);
    symbol1005.setText(FormatDbTextArgs(pattern.GetString(), {DbTextArgument::character(198)}).c_str());
    GetDlgItem(1155)->EnableWindow(FALSE);
    GetDlgItem(1156)->EnableWindow(FALSE);
    // After a pick the members still hold what the user entered, and loading would replace it with
    // the last saved values.
    if (!pickPending) loadValues();
    // A stored kind outside the lists selects the first kind, so OK never stores a kind of none (-1).
    for (int32_t* kind : {&startKind, &endKind})
        if (*kind < 0 || *kind >= startCombo.GetCount()) *kind = 0;
    // The texts have to be made before UpdateData(FALSE), which copies them into the edits.
    UnitsAndInputs units;
    for (const StoredLength& stored : kStoredLengths)
        this->*stored.value = formatted(units, this->*stored.value, this->*stored.text);
    // Shown in degrees with four decimals, so a stored pi/2 appears as 90.0000. Rounding affects
    // only the text; angle keeps its full value.
    angleText = CString(win::format(u"%.4f", angle * 180 / kPi));
    showEndTreatment();
    UpdateData(FALSE);
    // Done after UpdateData(FALSE), which would otherwise put back the old choice. Both combos
    // start at their first entry, and an empty one keeps its member unchanged.
    if (firstCombo.GetCount() > 0) {
        firstCombo.SetCurSel(0);
        firstChoice = 0;
    }
    if (secondCombo.GetCount() > 0) {
        secondCombo.SetCurSel(0);
        secondChoice = 0;
    }
    startCombo.SetCurSel(startKind);
    endCombo.SetCurSel(endKind);
    return TRUE;
}

// Bit 1 of endTreatment stands for the start and bit 2 for the end. A value of 2 checks 1145 and
// enables 1177 and endCombo, while the start's button and combo are disabled.
void CZmenaTvaru::showEndTreatment()
{
    const BOOL start = (endTreatment & 1) != 0, end = (endTreatment & 2) != 0;
    GetDlgItem(1175)->EnableWindow(start);
    startCombo.EnableWindow(start);
    GetDlgItem(1177)->EnableWindow(end);
    endCombo.EnableWindow(end);
    CheckDlgButton(1183, start ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1145, end ? BST_CHECKED : BST_UNCHECKED);
}

void CZmenaTvaru::lengthLeft(int id)
{
    takeValues();
    // Cover is the default entry, so id 1058 needs no case of its own.
    const StoredLength* stored = &kStoredLengths[0];
    switch (id) {
    case 1164: stored = &kStoredLengths[1]; break;
    case 1166: stored = &kStoredLengths[2]; break;
    case 1169: stored = &kStoredLengths[3]; break;
    }
    UnitsAndInputs units;
    this->*stored->value = formatted(units, win::toDouble((this->*stored->text).GetString()), this->*stored->text);
    // Writes every member back to its control, not just the reformatted one, so the members must
    // already hold the current entries.
    UpdateData(FALSE);
}

void CZmenaTvaru::angleLeft()
{
    // The message box and GotoDlgCtrl move the focus, which can bring the edit's leave notice in
    // again. Without this guard the box could open a second time on the same text.
    if (angleBusy) return;
    takeValues();
    const double degrees = win::toDouble(angleText.GetString());
    // A negative entry leaves angle at its last accepted value and returns the user to the edit.
    // An entry of 45 is stored as about 0.7854.
    if (degrees < 0) {
        angleBusy = true;
        CallMsgBoxByIdEx(m_hWnd, 5121, MB_ICONEXCLAMATION, nullptr);
        GotoDlgCtrl(&angleEdit);
    } else {
        angle = degrees * kPi / 180;
        UpdateData(FALSE);
    }
    angleBusy = false;
}

// Shared by the Enter key and the loss of focus, so both treat an edit alike. False means the id
// is not one of these edits and the message should go on to the base class.
bool CZmenaTvaru::editLeft(int id)
{
    switch (id) {
    case 1164:
    case 1166:
    case 1169:
    case 1058: lengthLeft(id); return true;
    case 1165: angleLeft(); return true;
    case 1148:
    case 1168: takeValues(); return true;
    default: return false;
    }
}

BOOL CZmenaTvaru::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        const int id = ::GetDlgCtrlID(msg->hwnd);
        if (!editLeft(id)) return CDialog::PreTranslateMessage(msg);
        // After Enter the focus stays in the edit with its whole text selected, so typing replaces
        // the value.
        if (CWnd* edit = GetDlgItem(id)) {
            edit->SetFocus();
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    if (msg->message == kMsgComboEnter) {
        HWND combo = msg->hwnd;
        // The message may come from the combo's edit field.
        while (combo && ::GetDlgCtrlID(combo) != 1094 && ::GetDlgCtrlID(combo) != 1096 && ::GetParent(combo) != m_hWnd)
            combo = ::GetParent(combo);
        // The climb ends at one of the two combos, at a direct child of the dialog or at null;
        // only the two combos are handled here.
        const int id = combo ? ::GetDlgCtrlID(combo) : 0;
        if (id == 1094 || id == 1096) {
            takeValues();
            GetDlgItem(id)->SetFocus();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

BOOL CZmenaTvaru::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam), notification = HIWORD(wParam);
    if (notification == BN_CLICKED) {
        for (const PickButton& button : kPickButtons)
            if (button.id == id) {
                // If the entries cannot be read, the dialog stays open and no pick starts.
                if (!UpdateData(TRUE)) return TRUE;
                pickPending = true;
                // This path bypasses OnOK, so nothing is written to the registry by a pick.
                EndDialog(button.code);
                return TRUE;
            }
        switch (id) {
        case 1183: endCheckChanged(1183, 1175, startCombo, 1); return TRUE;
        case 1145: endCheckChanged(1145, 1177, endCombo, 2); return TRUE;
        case 1157:
        case 1158: takeValues(); return TRUE;
        case 1159: OnDivision(); return TRUE;
        }
    } else if (notification == EN_KILLFOCUS) {
        if (editLeft(id)) return TRUE;
    } else if (notification == CBN_KILLFOCUS) {
        if (id == 1094 || id == 1096 || id == 1176 || id == 1178) {
            takeValues();
            return TRUE;
        }
    } else if (notification == CBN_SELENDOK) {
        // No return here: the message still goes on to CDialog::OnCommand.
        if (id == 1094) OnFirstChosen();
        if (id == 1096) OnSecondChosen();
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CZmenaTvaru::OnOK()
{
    // Must come before saveValues, which works from the texts.
    if (!UpdateData(TRUE)) return;
    saveValues();
    CDialog::OnOK();
}

void CZmenaTvaru::endCheckChanged(int checkId, int buttonId, CComboBox& combo, int32_t bit)
{
    takeValues();
    const bool on = IsDlgButtonChecked(checkId) == BST_CHECKED;
    GetDlgItem(buttonId)->EnableWindow(on);
    combo.EnableWindow(on);
    // Changes only its own bit: with endTreatment 3, clearing the start check leaves 2.
    endTreatment = on ? (endTreatment | bit) : (endTreatment & ~bit);
}

void CZmenaTvaru::OnFirstChosen()
{
    const int index = firstCombo.GetCurSel();
    firstChoice = index;
    // The second combo follows the first by position, except under Standard 1 or when it has no
    // entries.
    if (BarApp().concreteSettings.Standard == 1 || secondCombo.GetCount() <= 0) return;
    secondCombo.SetCurSel(index);
    secondChoice = index;
}

void CZmenaTvaru::OnSecondChosen()
{
    const int index = secondCombo.GetCurSel();
    secondChoice = index;
    if (firstCombo.GetCount() <= 0) return;
    // SetCurSel sends no selection notice to the dialog, so the two handlers do not call each
    // other in a loop.
    firstCombo.SetCurSel(index);
    firstChoice = index;
}

void CZmenaTvaru::OnDivision()
{
    CDeleniUseku division(nullptr);
    division.DoModal();
}

BEGIN_MESSAGE_MAP(CZmenaTvaru, CDialog)
END_MESSAGE_MAP()
