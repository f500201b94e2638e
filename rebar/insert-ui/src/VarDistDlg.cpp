/*
 * Edits a list of count and distance pairs, plus one closing distance and a radio choice, and
 * keeps them in the registry between runs. The list's cell texts are the working data: there is no
 * second copy of the rows, so saving parses them back out of the control. Opening fills the list
 * through ReadVarDistances, and the registry is written only on the way out through OnOK. Row
 * changes go through addEntry and deleteEntry, which renumber column 0 afterwards.
 */
#include "VarDistDlg.h"

#include "CallFunctions.h"
#include "InsertApp.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "VarDistances.h"
#include "win/text.h"

namespace {
constexpr int kExclamation = 48;
constexpr int kListId = 1232;
}  // namespace

CVarDistDlg::CVarDistDlg(UnitsAndInputs& units, CWnd* parent) : CDialog(IDD, parent), units(units) {}

// Control 1097 is bound twice, as the window lastEdit and as the text lastText. The text is
// current only after UpdateData(TRUE), so handlers call that before they read it.
void CVarDistDlg::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, 1234, insertButton);
    DDX_Control(dx, 1235, addButton);
    DDX_Control(dx, 1236, deleteButton);
    DDX_Control(dx, 1097, lastEdit);
    DDX_Control(dx, kListId, list);
    DDX_Radio(dx, 1108, side);
    DDX_Text(dx, 1097, lastText);
}

BEGIN_MESSAGE_MAP(CVarDistDlg, CDialog)
    ON_BN_CLICKED(1234, onInsert)
    ON_BN_CLICKED(1235, onAdd)
    ON_BN_CLICKED(1236, onDelete)
    ON_EN_CHANGE(1097, onLastChange)
    ON_EN_KILLFOCUS(1097, onLastKillFocus)
    ON_NOTIFY(LVN_ITEMCHANGED, kListId, onItemChanged)
END_MESSAGE_MAP()

CString CVarDistDlg::lengthText(double value)
{
    char16_t buffer[400] = {};
    units.formatujDouble(buffer, value, 0);
    return CString(buffer);
}

BOOL CVarDistDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareInsertDialog(*this, IDD);
    const struct {
        int textId, width, kind;
    } columns[] = {{5860, 50, 0}, {5861, 50, 1}, {5862, 150, 2}};
    // Column 0 has kind 0 and so gets no edit kind. It shows the row number that renumber writes.
    for (int i = 0; i < 3; ++i) {
        list.InsertColumn(i, InsertDbText(columns[i].textId, 256).c_str(), LVCFMT_LEFT, columns[i].width);
        if (columns[i].kind) list.addColumnEditKind(columns[i].kind);
    }
    // Loading has to follow the column setup because addEntry fills columns 1 and 2. It also sets
    // side and lastText, which reach the controls only through the UpdateData(FALSE) below.
    loadSettings();
    updateButtons();
    list.setEditableColumns(6);
    list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    UpdateData(FALSE);
    return TRUE;
}

void CVarDistDlg::loadSettings()
{
    VarDistanceSettings settings;
    // The current choice goes in as the default, so a key without a "Set" value leaves it as it
    // was.
    settings.side = uint32_t(side);
    if (!ReadVarDistances(settings)) return;
    side = int32_t(settings.side);
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&settings.last, buffer, -1, 0);
    lastText = buffer;
    for (const VarDistanceEntry& entry : settings.entries) addEntry(-1, entry.count, entry.distance);
}

// Writes what ReadVarDistances reads back: "Set", "Last", "Count" and one string for each row,
// named from "0" upwards. If the key can't be opened nothing is stored, and OnOK still closes the
// dialog.
void CVarDistDlg::saveSettings()
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kInsertAppName, VarDistanceKey().c_str())) return;
    const uint32_t storedSide = uint32_t(side);
    registry.SetTzDword(u"Set", &storedSide);
    double last = 0;
    units.rozmerProUlozeni(lastText.GetString(), &last);
    registry.SetTzBin(u"Last", &last, sizeof last);
    const int count = list.GetItemCount();
    const uint32_t storedCount = uint32_t(count);
    registry.SetTzDword(u"Count", &storedCount);
    for (int i = 0; i < count; ++i) {
        double distance = 0;
        units.rozmerProUlozeni(list.GetItemText(i, 2).GetString(), &distance);
        // Gives texts such as "3;0.200000" for count 3 and stored distance 0.2. The semicolon is
        // where ParseVarDistanceEntry splits, and the distance is in storage units, not in those
        // shown in the cell.
        const std::u16string value =
            std::u16string(list.GetItemText(i, 1).GetString()) + u";" + win::format(u"%.6f", distance);
        registry.SetTzString(win::intToText(i).c_str(), value.c_str());
    }
    registry.CloseTzKey();
}

int32_t CVarDistDlg::selectedEntry() const { return list.GetNextItem(-1, LVNI_SELECTED); }

// Mode -1 appends a row built from the arguments. Any other mode copies the selected row and
// ignores the arguments, placing the copy below it for mode 1 and above it otherwise. Without a
// selection it falls back to appending, and mode 1 then uses count 1 and distance 0.2.
void CVarDistDlg::addEntry(int32_t mode, int32_t count, double distance)
{
    const int32_t selected = selectedEntry();
    if (mode != -1 && selected == -1) {
        if (mode == 1) count = 1, distance = 0.2;
        mode = -1;
    }
    CString countText(win::intToText(count).c_str());
    char16_t buffer[400] = {};
    units.rozmerProNacteni(&distance, buffer, -1, 0);
    CString distanceText(buffer);
    int32_t item = 0;
    if (mode == -1) {
        item = list.InsertItem(list.GetItemCount(), u"");
        list.EnsureVisible(item, FALSE);
    } else {
        // The texts are read before the insertion, which may shift the selected row. With row 2
        // selected, mode 1 creates row 3, while mode 0 creates a new row 2 and pushes the old one
        // to 3.
        countText = list.GetItemText(selected, 1);
        distanceText = list.GetItemText(selected, 2);
        item = list.InsertItem(mode == 1 ? selected + 1 : selected, u"");
    }
    list.SetItemText(item, 1, countText);
    list.SetItemText(item, 2, distanceText);
    if (mode != -1) {
        list.SetFocus();
        list.EnsureVisible(item, FALSE);
        // The old selection must go first: selectedEntry returns the first selected row, which
        // after mode 1 would still be the source row.
        clearSelection();
        list.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    renumber();
}

void CVarDistDlg::deleteEntry()
{
    const int32_t selected = selectedEntry();
    if (selected == -1) return;
    list.DeleteItem(selected);
    renumber();
    list.SetFocus();
    const int count = list.GetItemCount();
    if (count > 0) {
        // The row that moved up takes the selection, or the new last row if the end was deleted.
        // Of four rows, deleting index 1 selects 1 again, and deleting index 3 selects 2.
        const int next = selected < count ? selected : count - 1;
        list.SetItemState(next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    updateButtons();
}

void CVarDistDlg::renumber()
{
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemText(i, 0, win::intToText(i + 1).c_str());
}

void CVarDistDlg::clearSelection()
{
    for (int i = 0; i < list.GetItemCount(); ++i) list.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
}

void CVarDistDlg::updateButtons()
{
    // The list has no window until the first data exchange attaches it, and before that there is
    // nothing to query.
    if (!list.m_hWnd) return;
    const bool selected = selectedEntry() != -1;
    insertButton.EnableWindow(selected);
    deleteButton.EnableWindow(selected);
    addButton.EnableWindow(TRUE);
}

void CVarDistDlg::onLastChange()
{
    // An edit change can arrive before the exchange has attached the OK button, hence the handle
    // test.
    if (!okButton.m_hWnd || !UpdateData(TRUE)) return;
    okButton.EnableWindow(!lastText.IsEmpty());
}

void CVarDistDlg::onLastKillFocus()
{
    if (guard || !UpdateData(TRUE)) return;
    const double value = win::toDouble(lastText.GetString());
    if (value > 0) {
        lastText = lengthText(value);
        UpdateData(FALSE);
        return;
    }
    // The message box itself takes the focus away, which can raise this notification again. The
    // flag stops a second message until the focus is back in the edit.
    guard = true;
    CallMsgBoxByIdEx(m_hWnd, 5120, kExclamation, nullptr);
    GotoDlgCtrl(&lastEdit);
    guard = false;
}

// Checks the text in the cell editor before it is taken over. A zero count or distance shows
// message 5120 and returns false; otherwise the text is replaced by its number formatted anew.
bool CVarDistDlg::acceptCell(int32_t column)
{
    CString text;
    list.getEditText(text);
    if (column == 1) {
        const int32_t count = win::toInt(text.GetString());
        if (count == 0) {
            CallMsgBoxByIdEx(m_hWnd, 5120, kExclamation, nullptr);
            return false;
        }
        text = win::intToText(count).c_str();
    } else if (column == 2) {
        const double distance = win::toDouble(text.GetString());
        if (distance == 0) {
            CallMsgBoxByIdEx(m_hWnd, 5120, kExclamation, nullptr);
            return false;
        }
        text = lengthText(distance);
    }
    list.setEditText(text);
    return true;
}

BOOL CVarDistDlg::PreTranslateMessage(MSG* msg)
{
    // The edited column arrives in wParam, and the verdict of acceptCell becomes the return value
    // of this function.
    if (msg->message == kMsgListEditDone && msg->hwnd == list.m_hWnd) return acceptCell(int32_t(msg->wParam));
    if (msg->message == kMsgEditEnter && msg->hwnd == lastEdit.m_hWnd) {
        onLastKillFocus();
        // The check above may have run a message box, whose message loop could have let the edit
        // be destroyed.
        if (::IsWindow(msg->hwnd)) {
            ::SendMessageW(msg->hwnd, EM_SETSEL, 0, -1);
            ::SendMessageW(msg->hwnd, EM_SCROLLCARET, 0, 0);
        }
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CVarDistDlg::OnOK()
{
    if (!UpdateData(TRUE)) return;
    if (win::toDouble(lastText.GetString()) == 0) {
        CallMsgBoxByIdEx(m_hWnd, 5120, kExclamation, nullptr);
        GotoDlgCtrl(&lastEdit);
        return;
    }
    saveSettings();
    EndDialog(IDOK);
}
