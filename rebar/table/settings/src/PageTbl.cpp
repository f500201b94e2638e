/*
 * Gives the settings pages a common base, whose table-data exchange does nothing by default and
 * whose window messages run under the plug-in's module state, and builds an error page on it. The
 * error page loads its texts and columns in OnInitDialog, and addEntry then appends one row per
 * message with an error or information icon. A page with nothing to exchange with a table can
 * leave both exchange methods alone.
 */
#include "PageTbl.h"

#include "DbTextFormat.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"
#include "TablesDLL.h"
#include "ui/commctl.h"
#include "win/module.h"

void PageTbl::writeToTableData(TableData&, InsertTable*) {}
void PageTbl::readFromTableData(const TableData&, InsertTable*) {}

LRESULT PageTbl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The window outlives the entry point's call: a click on it comes from the host's message loop.
    AFX_MANAGE_STATE(m_moduleState);
    return CPropertyPage::WindowProc(message, wParam, lParam);
}

namespace {
constexpr int kMessageList = 1109;
constexpr int kInformationText = 5687, kErrorText = 5688, kDefaultMessageText = 5689;
}  // namespace

PageTblError::PageTblError(InsertTable* table) : PageTbl(IDD), m_table(table)
{
    // Image 0 is the error icon and image 1 the information icon; addEntry passes these indexes,
    // so the order of the Add calls matters.
    m_images.Create(16, 16, ILC_COLORDDB | ILC_MASK, 2, 2);
    m_images.Add(LoadIconW(nullptr, IDI_ERROR));
    m_images.Add(LoadIconW(nullptr, IDI_INFORMATION));
}

void PageTblError::DoDataExchange(CDataExchange* dx)
{
    PageTbl::DoDataExchange(dx);
    DDX_Control(dx, kMessageList, m_list);
}

BOOL PageTblError::OnInitDialog()
{
    PageTbl::OnInitDialog();
    TranslateTableDialog(m_hWnd, IDD);
    static const int widths[] = {180, 125, 125, 125};
    // The captions are consecutive texts: 5683 for column 0 up to 5686 for column 3.
    for (int column = 0; column < 4; ++column)
        m_list.InsertColumn(column, LoadDbText(5683 + column).c_str(), LVCFMT_LEFT);
    for (int column = 0; column < 4; ++column) m_list.SetColumnWidth(column, widths[column]);
    m_informationKind = LoadDbText(kInformationText);
    m_errorKind = LoadDbText(kErrorText);
    m_defaultMessage = LoadDbText(kDefaultMessageText);
    m_list.SetImageList(&m_images, LVSIL_SMALL);
    return TRUE;
}

void PageTblError::addEntry(const char16_t* message, const char16_t* firstDetail, const char16_t* secondDetail,
                            uint8_t information)
{
    // Before the list window exists an entry is dropped, not kept for later.
    if (!m_list.m_hWnd) return;
    std::u16string text = m_defaultMessage;
    if (message) {
        text = message;
        for (char16_t& c : text)
            if (c == u'\n') c = u' ';
    }
    const int row = m_list.InsertItem(m_list.GetItemCount(), text.c_str(), information ? 1 : 0);
    m_list.SetItemText(row, 1, firstDetail ? firstDetail : u"");
    m_list.SetItemText(row, 2, secondDetail ? secondDetail : u"");
    m_list.SetItemText(row, 3, (information ? m_informationKind : m_errorKind).c_str());
}
