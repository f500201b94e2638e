// The layer conversion dialog.
#include "LayerConvDialog.h"

#include "ContextHelp.h"
#include "LayerDllApp.h"
#include "YlRcLayerManager.h"
#include "win/text.h"

int32_t layerConvUserWidths[2] = {150, 140};

namespace {

constexpr int kKeyWordList = 1001, kConversionList = 1035, kAssignButton = 1036, kUnchangedButton = 1037,
              kUserList = 1038;
constexpr int32_t kHelpTopic = 128;
constexpr UINT kUnchangedIcon = 90, kAssignIcon = 91;
// Texts of group 22.
constexpr int32_t kTextUnchanged = 65, kTextKeyWords = 72, kTextOldUser = 73, kTextNewUser = 74, kTextUsers = 75,
                  kTextKeyWordsTip = 76, kTextAssignTip = 77, kTextUnchangedTip = 78;
constexpr const char16_t* kRegistryKey = u"CLayerConv";
constexpr const char16_t* kWidthNames[2] = {u"OldGroupName", u"NewGroupName"};

std::u16string text(const char16_t* value) { return value ? value : u""; }

// The whole control is the tool.
void addWindowTool(CToolTipCtrl& tip, CWnd& owner, CWnd& control, const std::u16string& tipText)
{
    if (!tip.Create(&owner)) return;
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = owner.m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(control.m_hWnd);
    tool.lpszText = const_cast<LPWSTR>(tipText.c_str());
    tip.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    tip.Activate(TRUE);
}

}  // namespace

BEGIN_MESSAGE_MAP(CLayerConv, CDialog)
    ON_NOTIFY(NM_CLICK, kKeyWordList, OnClickKeyWords)
    ON_NOTIFY(NM_CLICK, kConversionList, OnClickList)
    ON_NOTIFY(NM_CLICK, kUserList, OnClickList)
    ON_NOTIFY(NM_RCLICK, kUserList, OnClickList)
    ON_BN_CLICKED(kAssignButton, OnAssign)
    ON_BN_CLICKED(kUnchangedButton, OnUnchanged)
    ON_BN_CLICKED(IDHELP, OnHelpButton)
    ON_MESSAGE(WM_HELP, onHelpRequest)
    ON_MESSAGE(kConvMenuClosed, onMenuClosed)
END_MESSAGE_MAP()

CLayerConv::CLayerConv(CWnd* parent) : CDialog(IDD, parent) {}

CLayerConv::~CLayerConv()
{
    if (records && layers.DeleteConvUser) layers.DeleteConvUser(records);
}

void CLayerConv::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kKeyWordList, keyWords);
    DDX_Control(dx, kUserList, users);
    DDX_Control(dx, kConversionList, conversions);
    DDX_Control(dx, kAssignButton, assignButton);
    DDX_Control(dx, kUnchangedButton, unchangedButton);
    DDX_Control(dx, IDOK, okButton);
}

BOOL CLayerConv::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    SetIcon(LayerDialogIcon(), FALSE);
    CDialog::OnInitDialog();
    TranslateLayerDialog(m_hWnd, IDD);
    ReadLayerWidths(kRegistryKey, kWidthNames, layerConvUserWidths, 2);
    keyWords.InsertColumn(0, LoadLayerText(kTextKeyWords).c_str(), LVCFMT_LEFT, 150);
    conversions.InsertColumn(0, LoadLayerText(kTextOldUser).c_str(), LVCFMT_LEFT, layerConvUserWidths[0]);
    conversions.InsertColumn(1, LoadLayerText(kTextNewUser).c_str(), LVCFMT_LEFT, layerConvUserWidths[1]);
    for (int i = 0; i < 2; ++i) conversions.cachedWidths[i] = layerConvUserWidths[i];
    users.InsertColumn(0, LoadLayerText(kTextUsers).c_str(), LVCFMT_LEFT, 150);

    const HINSTANCE resources = AfxGetResourceHandle();
    assignIcon = ::LoadIconW(resources, MAKEINTRESOURCEW(kAssignIcon));
    unchangedIcon = ::LoadIconW(resources, MAKEINTRESOURCEW(kUnchangedIcon));
    assignButton.SetIcon(assignIcon);
    unchangedButton.SetIcon(unchangedIcon);

    addWindowTool(keyWordsTip, *this, keyWords, LoadLayerText(kTextKeyWordsTip));
    addWindowTool(assignTip, *this, assignButton, LoadLayerText(kTextAssignTip));
    addWindowTool(unchangedTip, *this, unchangedButton, LoadLayerText(kTextUnchangedTip));

    if (layers.ReadLayerTable) records = layers.ReadLayerTable(manager, 0);
    if (!records || !layers.GetItemCNV) {
        assignButton.EnableWindow(FALSE);
        unchangedButton.EnableWindow(FALSE);
        return TRUE;
    }
    std::u16string firstPrompt;
    for (auto* record = static_cast<TZDataCNV*>(records); record; record = record->next) {
        const std::u16string prompt = text(layers.GetItemCNV(record, 0));
        if (record == records) {
            firstPrompt = prompt;
            keyWords.InsertItem(0, prompt.c_str());
        } else if (FindRowNoCase(keyWords, prompt) < 0) {
            keyWords.InsertItem(keyWords.GetItemCount(), prompt.c_str());
        }
    }
    rowMarks.assign(static_cast<size_t>(keyWords.GetItemCount()), 0);
    if (!rowMarks.empty()) rowMarks[0] = 1;
    keyWords.setRowMarks(rowMarks.data(), static_cast<int>(rowMarks.size()));
    showKeyWord(firstPrompt);
    assignButton.EnableWindow(FALSE);
    unchangedButton.EnableWindow(FALSE);
    return TRUE;
}

void CLayerConv::showKeyWord(const std::u16string& prompt)
{
    currentPrompt = prompt;
    conversions.DeleteAllItems();
    if (layers.GetItemCNV)
        for (auto* record = static_cast<TZDataCNV*>(records); record; record = record->next) {
            if (text(layers.GetItemCNV(record, 0)) != prompt) continue;
            // Each row goes to the top: the rows show the records in reverse order.
            conversions.InsertItem(0, text(layers.GetItemCNV(record, 2)).c_str());
            conversions.SetItemText(0, 1, text(layers.GetItemCNV(record, 3)).c_str());
        }
    users.DeleteAllItems();
    if (!layers.GetPosKeyWord || !layers.ArrayUsers || !layers.GetUser) return;
    const int32_t position = layers.GetPosKeyWord(manager, prompt.c_str());
    void* chain = layers.ArrayUsers(manager, static_cast<uint16_t>(position));
    int row = 0;
    for (auto* node = static_cast<TZlistUser*>(chain); node; node = node->next) {
        const std::u16string name = text(layers.GetUser(node));
        // The plug-in hands an empty node for a key word without users: no row for it.
        if (name.empty()) continue;
        users.InsertItem(row++, name.c_str());
    }
    if (layers.DeleteArrayUser) layers.DeleteArrayUser(chain);
}

void CLayerConv::updateButtons()
{
    const bool rows = conversions.GetSelectedCount() > 0;
    unchangedButton.EnableWindow(rows);
    assignButton.EnableWindow(rows && users.GetSelectedCount() > 0);
}

void CLayerConv::OnClickKeyWords(NMHDR*, LRESULT* result)
{
    *result = 0;
    const int row = keyWords.GetNextItem(-1, LVNI_SELECTED | LVNI_FOCUSED);
    if (row < 0) return;
    showKeyWord(keyWords.GetItemText(row, 0).GetString());
    // The rows shown are new and none is selected.
    updateButtons();
}

void CLayerConv::OnClickList(NMHDR*, LRESULT* result)
{
    *result = 0;
    updateButtons();
}

LRESULT CLayerConv::onMenuClosed(WPARAM, LPARAM)
{
    updateButtons();
    return 0;
}

void CLayerConv::OnAssign()
{
    POSITION position = users.GetFirstSelectedItemPosition();
    while (position) {
        const int row = users.GetNextSelectedItem(position);
        const std::u16string user = users.GetItemText(row, 0).GetString();
        conversions.assignToSelected(records, currentPrompt.c_str(), user.c_str());
    }
}

void CLayerConv::OnUnchanged()
{
    const std::u16string unchanged = LoadLayerText(kTextUnchanged);
    conversions.assignToSelected(records, currentPrompt.c_str(), unchanged.c_str());
}

void CLayerConv::OnHelpButton() { ShowHelpTopic(m_hWnd, kHelpTopic); }

// F1: consumed; help comes from the help button.
LRESULT CLayerConv::onHelpRequest(WPARAM, LPARAM) { return TRUE; }

void CLayerConv::saveColumnWidths()
{
    for (int i = 0; i < 2; ++i) layerConvUserWidths[i] = conversions.GetColumnWidth(i);
    WriteLayerWidths(kRegistryKey, kWidthNames, layerConvUserWidths, 2);
}

void CLayerConv::OnOK()
{
    if (records && layers.RenameUserLayer) layers.RenameUserLayer(manager, records);
    saveColumnWidths();
    EndDialog(IDOK);
}

void CLayerConv::OnCancel()
{
    saveColumnWidths();
    EndDialog(IDCANCEL);
}

BOOL CLayerConv::PreTranslateMessage(MSG* message)
{
    const UINT m = message->message;
    if (m >= WM_MOUSEMOVE && m <= WM_MBUTTONUP && m != WM_LBUTTONDBLCLK && m != WM_RBUTTONDBLCLK && m != WM_MBUTTONDBLCLK)
        for (CToolTipCtrl* tip : {&keyWordsTip, &assignTip, &unchangedTip})
            if (tip->m_hWnd) tip->RelayEvent(message);
    return CDialog::PreTranslateMessage(message);
}
