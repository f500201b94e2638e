// The layer file dialog and the conversion dialog's layer list.
#include "LayerFileDialog.h"

#include "CallFunctions.h"
#include "ContextHelp.h"
#include "LayerDllApp.h"
#include "TZConcreteLayer.h"
#include "YlRcLayerManager.h"
#include "ui/afxdlgs.h"
#include "win/text.h"

namespace {

constexpr int kKeyWordList = 1001, kShownFile = 1033, kBrowseButton = 1044;
constexpr int32_t kHelpTopic = 53;
constexpr int32_t kTextPrompt = 30, kTextFilter = 48, kTextCannotLoad = 55, kTextGroup = 81;
constexpr const char16_t* kRegistryKey = u"CListBDT";
constexpr const char16_t* kWidthNames[2] = {u"Group", u"GroupName"};

size_t fileNameStart(const std::u16string& path)
{
    const size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string::npos ? 0 : slash + 1;
}

}  // namespace

bool IsDrawingReference(const std::u16string& reference)
{
    const std::u16string name = reference.substr(fileNameStart(reference));
    const size_t dot = name.rfind(u'.');
    return dot != std::u16string::npos && win::compareNoCase(name.substr(dot + 1), u"DWG") == 0;
}

BEGIN_MESSAGE_MAP(CListBDT, CDialog)
    ON_BN_CLICKED(kBrowseButton, OnBrowse)
    ON_BN_CLICKED(IDHELP, OnHelpButton)
END_MESSAGE_MAP()

CListBDT::CListBDT(CWnd* parent) : CDialog(IDD, parent) {}

void CListBDT::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kKeyWordList, keyWords);
    DDX_Text(dx, kShownFile, shownFile);
}

BOOL CListBDT::OnInitDialog()
{
    ModifyStyleEx(0, WS_EX_CONTEXTHELP);
    SetIcon(LayerDialogIcon(), FALSE);
    CDialog::OnInitDialog();
    TranslateLayerDialog(m_hWnd, IDD);
    ReadLayerWidths(kRegistryKey, kWidthNames, layerConvWidths, 2);
    keyWords.InsertColumn(0, LoadLayerText(kTextPrompt).c_str(), LVCFMT_LEFT, layerConvWidths[0]);
    keyWords.InsertColumn(1, LoadLayerText(kTextGroup).c_str(), LVCFMT_LEFT, layerConvWidths[1]);
    shownFile = fileReference.c_str();

    TZConcreteLayer layers;
    uint8_t loaded = 0;
    if (layers.OpenBDTFile) {
        // A drawing is read by its full path, a key-word file by its name in the settings folder.
        loaded = IsDrawingReference(fileReference) ? layers.OpenBDTFile(manager, nullptr, fileReference.c_str())
                                                   : layers.OpenBDTFile(manager, fileReference.c_str(), nullptr);
    }
    if (!loaded) {
        UpdateData(FALSE);
        return FALSE;
    }
    fillList();
    UpdateData(FALSE);
    return TRUE;
}

void CListBDT::fillList()
{
    keyWords.DeleteAllItems();
    if (!manager) return;
    int row = 0;
    for (const TZdataBDT* entry = manager->keyWords(); entry; entry = entry->next, ++row) {
        keyWords.InsertItem(row, entry->natPrompt() ? entry->natPrompt() : u"");
        keyWords.SetItemText(row, 1, entry->group() ? entry->group() : u"");
    }
}

void CListBDT::OnBrowse()
{
    char16_t start[kLayerPathCapacity] = {};
    if (!MakeBinFilePath("TZRCBIN", u"BLAYKEY.BDT", start)) return;
    const std::u16string filter = LoadLayerText(kTextFilter);
    CFileDialog dialog(TRUE, u"BDT,DWG", start, 0, filter.c_str(), this);
    if (dialog.DoModal() != IDOK) return;
    const std::u16string path = win::toUpper(std::u16string(dialog.GetPathName().GetString()));
    const std::u16string name = path.substr(fileNameStart(path));
    TZConcreteLayer layers;
    if (!layers.OpenBDTFile || layers.OpenBDTFile(manager, name.c_str(), path.c_str()) != 1) {
        CallMsgBoxEx(m_hWnd, LoadLayerText(kTextCannotLoad).c_str(), MB_ICONEXCLAMATION | MB_OK);
        return;
    }
    chosenPath = path;
    fileReference = IsDrawingReference(path) ? path : name;
    shownFile = fileReference.c_str();
    fillList();
    UpdateData(FALSE);
    Invalidate(TRUE);
}

void CListBDT::saveColumnWidths()
{
    for (int i = 0; i < 2; ++i) layerConvWidths[i] = keyWords.GetColumnWidth(i);
    WriteLayerWidths(kRegistryKey, kWidthNames, layerConvWidths, 2);
}

void CListBDT::OnOK()
{
    saveColumnWidths();
    EndDialog(IDOK);
}

void CListBDT::OnCancel()
{
    saveColumnWidths();
    EndDialog(IDCANCEL);
}

void CListBDT::OnHelpButton() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void CListConv::DrawItem(LPDRAWITEMSTRUCT item)
{
    if (static_cast<int>(item->itemID) < 0) return;
    const bool selected = (item->itemState & ODS_SELECTED) != 0;
    CDC& dc = *CDC::FromHandle(item->hDC);
    dc.SetBkColor(::GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc.SetBkMode(OPAQUE);
    RECT box = item->rcItem;
    box.left += 5;
    dc.DrawText(GetItemText(static_cast<int>(item->itemID), 0), &box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
}
