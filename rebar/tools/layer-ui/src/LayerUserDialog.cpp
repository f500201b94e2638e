// The user layer sets dialog of one key word, as the exports run it.
#include "LayerUserDialog.h"

#include <algorithm>
#include <vector>

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "LayerDllApp.h"
#include "YlRcLayerManager.h"
#include "win/text.h"

namespace {

// Runs the dialog that edits the users of one key word, with the list control as the working copy
// of the plug-in's stored users. RunLayerUserDialog copies the call into the dialog, OnInitDialog
// fills the rows through the function pointers in `layers`, and OnOK writes all rows back in list
// order. Row 0 is what OnSetCurrent treats as the current user, so row order is data. Deleting a
// user calls the plug-in at once and does not wait for OK. `users.currentRow` is kept beside the
// control's own selection, and the handlers check it before use.
constexpr int kUserList = 1001, kPickButton = 1011, kSetCurrentButton = 1012, kNewUserButton = 1013,
              kDeleteButton = 1014, kLabel = 1015, kGroupEdit = 1016;
constexpr int32_t kHelpTopic = 52;
// Texts of group 22.
constexpr int32_t kTextColour = 32, kTextLinetype = 33, kTextTitle = 34, kTextDeleteAsk = 36,
                  kTextGroupTooLong = 39, kTextNewUser = 50, kTextOneRowOnly = 51, kTextRowsStay = 52,
                  kTextListTip = 58, kTextPickPrompt = 66, kTextNoRowSelected = 67, kTextName = 79,
                  kTextLayerLabel = 80, kTextChooseTitle = 84;
// Passed to LoadDbText, not LoadLayerText: this id plus 0 to 6 names the colours 1 to 7.
constexpr int32_t kTextFirstColour = 5705;
constexpr UINT kFlagsWarning = MB_ICONEXCLAMATION | MB_OK;
constexpr UINT kFlagsQuestion = MB_ICONQUESTION | MB_YESNO;
constexpr const char16_t* kRegistryKey = u"CLayerUser";
// In the order of the list columns and of layerUserWidths; one index serves all three.
constexpr const char16_t* kWidthNames[3] = {u"UserName", u"UserColor", u"UserLtp"};

std::u16string text(int32_t id) { return LoadLayerText(id); }

std::u16string cell(const CListCtrl& list, int row, int column) { return list.GetItemText(row, column).GetString(); }

// The list keeps a colour only as its displayed text, so the number has to be recovered from the
// cell whenever a row is read.
int16_t colourOfCell(const CListCtrl& list, int row)
{
    return static_cast<int16_t>(win::toInt(ColorNameToNumberText(cell(list, row, 1)).c_str()));
}

}  // namespace

// Turns a displayed colour name back into number text by comparing it, case included, with the
// seven loaded names. A match with text 5707 is i = 2 and gives "3".
std::u16string ColorNameToNumberText(const std::u16string& name)
{
    for (int32_t i = 0; i < 7; ++i) {
        const std::u16string colour = LoadDbText(kTextFirstColour + i);
        // Without the check for an empty text, an empty name could match it and come back as a
        // colour number.
        if (!colour.empty() && colour == name) return win::intToText(i + 1);
    }
    // Everything else passes through unchanged, so a cell that already shows a number keeps it.
    return name;
}

// Enter in the edit box asks the parent to take over the text instead of reaching the dialog's
// default button. Key down and key up are both swallowed.
BOOL EditBox::PreTranslateMessage(MSG* message)
{
    if ((message->message == WM_KEYDOWN || message->message == WM_KEYUP) && message->wParam == VK_RETURN) {
        // Posted, not sent: CLayerUser picks the message up in PreTranslateMessage, which only
        // sees queued messages. The window handle in lParam tells it which box asked.
        if (CWnd* parent = GetParent()) parent->PostMessage(WM_USER, 0, reinterpret_cast<LPARAM>(m_hWnd));
        SendMessage(EM_SETSEL, 0, -1);
        SendMessage(EM_SCROLLCARET, 0, 0);
        return TRUE;
    }
    return CEdit::PreTranslateMessage(message);
}

BEGIN_MESSAGE_MAP(CLayerUser, CDialog)
    ON_BN_CLICKED(kPickButton, OnPickLayer)
    ON_BN_CLICKED(kSetCurrentButton, OnSetCurrent)
    ON_BN_CLICKED(kNewUserButton, OnNewUser)
    ON_BN_CLICKED(kDeleteButton, OnDeleteUsers)
    ON_EN_KILLFOCUS(kGroupEdit, OnKillFocusPrefix)
    ON_BN_CLICKED(IDHELP, OnHelpButton)
END_MESSAGE_MAP()

CLayerUser::CLayerUser(CWnd* parent) : CDialog(IDD, parent) {}

// The two DDX_Text lines move `group` and `label` together, so UpdateData(TRUE) overwrites both
// members and UpdateData(FALSE) overwrites both windows.
void CLayerUser::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kSetCurrentButton, setCurrentButton);
    DDX_Control(dx, IDHELP, helpButton);
    DDX_Control(dx, IDCANCEL, cancelButton);
    DDX_Control(dx, IDOK, okButton);
    DDX_Control(dx, kPickButton, pickButton);
    DDX_Control(dx, kGroupEdit, groupEdit);
    DDX_Control(dx, kDeleteButton, deleteButton);
    DDX_Control(dx, kUserList, users);
    DDX_Text(dx, kGroupEdit, group);
    DDX_Text(dx, kLabel, label);
}

// Changes the member only; the window shows it after the next UpdateData(FALSE).
void CLayerUser::setLabel(const std::u16string& layerName) { label = (text(kTextLayerLabel) + layerName).c_str(); }

// Makes an existing row current and selected. Other selected rows are not cleared here, so a
// caller wanting a single selection clears them first.
void CLayerUser::selectRow(int row)
{
    users.currentRow = row;
    users.EnsureVisible(row, FALSE);
    users.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    users.SetFocus();
}

BOOL CLayerUser::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    SetIcon(LayerDialogIcon(), FALSE);
    // Runs the first data exchange, which attaches the control members; the code below that uses
    // them has to come after it.
    CDialog::OnInitDialog();
    TranslateLayerDialog(m_hWnd, IDD);
    // Has to precede the InsertColumn calls, which take their widths from this array.
    ReadLayerWidths(kRegistryKey, kWidthNames, layerUserWidths, 3);

    // In mode 1 the user chooses one row and OnOK returns it, so setting a current user is
    // switched off.
    if (mode == 1) {
        setCurrentButton.EnableWindow(FALSE);
        SetWindowText(text(kTextChooseTitle).c_str());
    } else {
        setCurrentButton.EnableWindow(TRUE);
        SetWindowText((text(kTextTitle) + keyWordPrompt).c_str());
    }
    setLabel(group.GetString());
    swatch.colour = colour;
    swatch.rgb = static_cast<COLORREF>(CallGetRGBColor(colour, 7));

    users.InsertColumn(0, text(kTextName).c_str(), LVCFMT_LEFT, layerUserWidths[0]);
    users.InsertColumn(1, text(kTextColour).c_str(), LVCFMT_LEFT, layerUserWidths[1]);
    users.InsertColumn(2, text(kTextLinetype).c_str(), LVCFMT_LEFT, layerUserWidths[2]);

    int current = 0;
    size_t longest = 0;
    if (layers.ArrayUsers && layers.GetUser) {
        void* list = layers.ArrayUsers(manager, keyWord);
        auto* first = static_cast<TZlistUser*>(list);
        if (first) {
            currentUser = layers.GetUser(first);
            setLabel(std::u16string(group.GetString()) + currentUser);
            if (layers.FindColorUser) colour = static_cast<int16_t>(layers.FindColorUser(manager, currentUser.c_str(), keyWord));
            if (layers.FindLtpNameUser)
                if (const char16_t* lt = layers.FindLtpNameUser(manager, currentUser.c_str(), keyWord)) linetype = lt;
        }
        // Counts inserted rows, not nodes, so that `current` stays a valid list index when an
        // empty node is skipped.
        int row = 0;
        for (TZlistUser* node = first; node; node = node->next) {
            const std::u16string name = layers.GetUser(node);
            // The plug-in hands an empty node for a key word without users: no row for it.
            if (name.empty()) continue;
            if (mode == 1 && name == preselectedUser) current = row;
            longest = std::max(longest, name.size());
            users.InsertItem(row, name.c_str());
            const int32_t userColour = layers.FindColorUser ? layers.FindColorUser(manager, name.c_str(), keyWord) : 0;
            users.SetItemText(row, 1, GetColorName(userColour).c_str());
            const char16_t* lt = layers.FindLtpNameUser ? layers.FindLtpNameUser(manager, name.c_str(), keyWord) : nullptr;
            users.SetItemText(row, 2, lt ? lt : u"");
            ++row;
        }
        // Released only after the walk, since the nodes are read until then.
        if (list && layers.DeleteArrayUser) layers.DeleteArrayUser(list);
    }
    // Prefix and user name together must fit kLayerNameLimit. With a longest user name of 12 and a
    // prefix of 4, the prefix may grow to the limit minus 12 and a user name to the limit minus 4.
    users.longestGroup = kLayerNameLimit - static_cast<int32_t>(longest);
    users.longestUser = kLayerNameLimit - group.GetLength();
    if (users.GetItemCount() == 0) deleteButton.EnableWindow(FALSE);
    if (hidePick == 1) pickButton.ShowWindow(SW_HIDE);
    if (users.GetItemCount() > 0) selectRow(current);
    else users.currentRow = current;
    users.SetFocus();
    users.manager = manager;

    tooltip.Create(this);
    // The whole list is the tool, wherever its rows are.
    const std::u16string tip = text(kTextListTip);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // Makes uId a window handle. TTF_SUBCLASS is not set, so the tooltip depends on the mouse
    // messages relayed in PreTranslateMessage.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(users.m_hWnd);
    tool.lpszText = const_cast<LPWSTR>(tip.c_str());
    tooltip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tooltip.Activate(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

// Moves the current row to the top: with rows A, B, C and row 2 current, the order becomes C, A,
// B. OnOK then stores that order.
void CLayerUser::OnSetCurrent()
{
    const UINT count = users.GetSelectedCount();
    if (count == 0) return;
    if (count > 1) {
        CallMsgBoxEx(m_hWnd, text(kTextOneRowOnly).c_str(), kFlagsWarning);
        return;
    }
    const int row = users.currentRow;
    if (row < 0 || row >= users.GetItemCount()) return;
    // The cell texts are fetched before DeleteItem, because the row is rebuilt from them at index
    // 0.
    currentUser = cell(users, row, 0);
    if (currentUser.empty()) return;
    const std::u16string colourName = cell(users, row, 1);
    linetype = cell(users, row, 2);
    users.DeleteItem(row);
    users.InsertItem(0, currentUser.c_str());
    users.SetItemText(0, 1, colourName.c_str());
    users.SetItemText(0, 2, linetype.c_str());
    selectRow(0);
    setLabel(std::u16string(group.GetString()) + currentUser);
    UpdateData(FALSE);
}

void CLayerUser::OnNewUser()
{
    const int count = users.GetItemCount();
    // No row selected, or a current row past the end: the last row is the template. A click below the
    // last row leaves no current row: the last row serves then too.
    if (users.GetSelectedCount() == 0 || users.currentRow >= count || users.currentRow < 0) users.currentRow = count - 1;
    const int templateRow = users.currentRow;
    if (templateRow >= 0) {
        colour = colourOfCell(users, templateRow);
        linetype = cell(users, templateRow, 2);
    }
    swatch.colour = colour;
    swatch.rgb = static_cast<COLORREF>(CallGetRGBColor(colour, 7));
    // Takes the first free number, ignoring case: if the names with 1 and 2 exist, the new one
    // gets 3.
    std::u16string name;
    for (int n = 1;; ++n) {
        name = text(kTextNewUser) + win::intToText(n);
        if (FindRowNoCase(users, name) < 0) break;
    }
    if (count == 0) return;
    users.oldName = name;
    // Clears the old selection so that the new row is the only one selected.
    for (int i = 0; i < count; ++i) users.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    users.Invalidate(TRUE);
    users.currentRow = count;
    users.InsertItem(count, name.c_str());
    users.SetItemText(count, 1, GetColorName(colour).c_str());
    users.SetItemText(count, 2, linetype.c_str());
    selectRow(count);
    // In-place editing needs the list to have the focus, which selectRow has just given it.
    users.EditLabel(count);
}

void CLayerUser::OnDeleteUsers()
{
    if (users.GetSelectedCount() == 0) {
        CallMsgBoxEx(m_hWnd, text(kTextNoRowSelected).c_str(), kFlagsWarning);
        return;
    }
    // The indices are collected before anything is deleted, since deleting rows would upset the
    // walk over the selection.
    std::vector<int> rows;
    POSITION position = users.GetFirstSelectedItemPosition();
    while (position) rows.push_back(users.GetNextSelectedItem(position));
    if (CallMsgBoxEx(m_hWnd, text(kTextDeleteAsk).c_str(), kFlagsQuestion) != IDYES) return;
    bool stayed = false;
    int lastDeleted = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        users.currentRow = rows[i];
        const std::u16string name = cell(users, rows[i], 0);
        const std::u16string layerName = std::u16string(group.GetString()) + name;
        // The current user is kept without asking the plug-in; for the others a result of -1 means
        // the row stays.
        if (name == currentUser ||
            layers.deleteConcreteLayer(layerName.c_str(), static_cast<int>(i), keyWord, false) == -1) {
            stayed = true;
            continue;
        }
        users.DeleteItem(rows[i]);
        lastDeleted = rows[i];
        // Rows below a deleted one move up. For 1, 3, 4: deleting 1 turns the rest into 2 and 3,
        // and deleting 2 turns the last into 2. A kept row shifts nothing.
        for (size_t j = i + 1; j < rows.size(); ++j) --rows[j];
    }
    if (stayed) {
        CallMsgBoxEx(m_hWnd, text(kTextRowsStay).c_str(), kFlagsWarning);
        return;
    }
    // The row before the last deleted one; the first row when that was the first.
    const int next = std::max(lastDeleted - 1, 0);
    if (next < users.GetItemCount()) selectRow(next);
}

// Lets the user pick a layer in the drawing and makes its user current if the list has it.
void CLayerUser::OnPickLayer()
{
    CWnd* owner = GetParent();
    // The modal dialog keeps its owner disabled, so the owner is enabled for the pick and disabled
    // again afterwards.
    if (owner) {
        owner->EnableWindow(TRUE);
        owner->SetFocus();
    }
    ShowWindow(SW_HIDE);
    char16_t picked[256] = {};
    const bool chosen = layers.SelectLayer &&
                        layers.SelectLayer(text(kTextPickPrompt).c_str(), group.GetString(), picked) != 0;
    // Guarantees an end to the text whatever the plug-in wrote into the buffer.
    picked[255] = 0;
    if (owner) owner->EnableWindow(FALSE);
    EnableWindow(TRUE);
    ShowWindow(SW_SHOW);
    if (!chosen || !picked[0]) return;
    const std::u16string layerName = picked;
    setLabel(layerName);
    // The prefix is cut off by length alone: with "BAR_", the layer "BAR_P7" gives "P7". A name no
    // longer than the prefix gives an empty user.
    const size_t prefix = static_cast<size_t>(group.GetLength());
    currentUser = layerName.size() > prefix ? layerName.substr(prefix) : std::u16string();
    const std::u16string wanted = win::toUpper(currentUser);
    for (int i = 0; i < users.GetItemCount(); ++i) {
        if (win::toUpper(cell(users, i, 0)) == wanted) {
            users.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED | LVIS_FOCUSED);
            users.currentRow = i;
        } else {
            users.SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        }
    }
    Invalidate(TRUE);
    // At most the matching row is selected now. Without a match OnSetCurrent returns at once, and
    // the label and currentUser keep the picked name.
    OnSetCurrent();
    UpdateData(FALSE);
}

// Runs when the prefix box loses the focus and when Enter is pressed in it. A new prefix is taken
// only if it is short enough and CheckNameLayer returns 1; otherwise the old text is put back.
void CLayerUser::OnKillFocusPrefix()
{
    const CString old = group;
    UpdateData(TRUE);
    // Leaving the box without a change skips the name check and its possible messages.
    if (group == old) {
        UpdateData(FALSE);
        return;
    }
    if (group.GetLength() > users.longestGroup) {
        CallMsgBoxEx(m_hWnd, text(kTextGroupTooLong).c_str(), kFlagsWarning);
        group = old;
    } else if (!layers.CheckNameLayer || layers.CheckNameLayer(m_hWnd, group.GetString()) != 1) {
        group = old;
    } else {
        setLabel(std::u16string(group.GetString()) + currentUser);
        users.longestUser = kLayerNameLimit - group.GetLength();
    }
    UpdateData(FALSE);
}

void CLayerUser::OnOK()
{
    if (mode == 1 && users.currentRow >= 0 && users.currentRow < users.GetItemCount())
        currentUser = cell(users, users.currentRow, 0);
    const int count = users.GetItemCount();
    // The stored users are removed first and then appended again by row index, so deleted rows
    // vanish and the new order holds.
    if (layers.DeleteDataUser) layers.DeleteDataUser(manager, keyWord, static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        const std::u16string name = cell(users, i, 0);
        const int16_t rowColour = colourOfCell(users, i);
        const std::u16string rowLinetype = cell(users, i, 2);
        // The first row supplies the dialog's own colour and linetype.
        if (i == 0) {
            swatch.colour = rowColour;
            swatch.rgb = static_cast<COLORREF>(CallGetRGBColor(rowColour, 7));
            linetype = rowLinetype;
        }
        if (layers.AppendDataUser)
            layers.AppendDataUser(manager, keyWord, static_cast<uint16_t>(i), name.c_str(),
                                  static_cast<uint16_t>(rowColour), rowLinetype.c_str());
    }
    if (layers.SaveParamsKeyWord) layers.SaveParamsKeyWord(manager, keyWord, group.GetString());
    saveColumnWidths();
    // No further UpdateData(TRUE) happens here, so a typed prefix counts only once
    // OnKillFocusPrefix has accepted it.
    EndDialog(IDOK);
}

void CLayerUser::OnCancel()
{
    saveColumnWidths();
    EndDialog(IDCANCEL);
}

// Called on OK and on Cancel alike, so column widths survive even when the edits are dropped.
void CLayerUser::saveColumnWidths()
{
    for (int i = 0; i < 3; ++i) layerUserWidths[i] = users.GetColumnWidth(i);
    WriteLayerWidths(kRegistryKey, kWidthNames, layerUserWidths, 3);
}

BOOL CLayerUser::PreTranslateMessage(MSG* message)
{
    // The handle is tested because messages can arrive before OnInitDialog has created the
    // tooltip.
    if (message->message >= WM_MOUSEMOVE && message->message <= WM_MBUTTONUP &&
        message->message != WM_LBUTTONDBLCLK && message->message != WM_RBUTTONDBLCLK && tooltip.m_hWnd)
        tooltip.RelayEvent(message);
    // The request posted by EditBox ends here; a WM_USER carrying another handle is swallowed
    // without effect.
    if (message->message == WM_USER) {
        if (reinterpret_cast<HWND>(message->lParam) == groupEdit.m_hWnd) OnKillFocusPrefix();
        return TRUE;
    }
    return CDialog::PreTranslateMessage(message);
}

void CLayerUser::OnHelpButton()
{
    ShowHelpTopic(m_hWnd, kHelpTopic);
}

// Returns IDOK, IDCANCEL, or 0 for any other result of DoModal, such as a dialog that could not be
// created. The group and chosen user in `call` are changed only on IDOK.
int32_t RunLayerUserDialog(LayerUserCall& call)
{
    CLayerUser dialog;
    dialog.manager = call.manager;
    dialog.keyWord = call.keyWord;
    dialog.keyWordPrompt = call.prompt;
    dialog.group = call.group.c_str();
    dialog.mode = call.chooseMode;
    dialog.hidePick = call.hidePick;
    dialog.preselectedUser = call.preselectedUser;
    const INT_PTR result = dialog.DoModal();
    if (result != IDOK) return result == IDCANCEL ? IDCANCEL : 0;
    call.group = dialog.group.GetString();
    call.chosenUser = dialog.currentUser;
    return IDOK;
}
