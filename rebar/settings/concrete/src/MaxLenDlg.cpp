/*
 * Edits the maximum length kept for each steel diameter of a design code. Diameters come from the
 * steel table and lengths from the maximum length table, held in parallel vectors indexed by list
 * row. A successful read happens once per dialog object, so after onPick has closed the dialog
 * with kPickCode the same object can be shown again with its edits and selection. OnOK turns the
 * list text back into numbers and writes the table file.
 */
#include "MaxLenDlg.h"

#include <algorithm>

#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "DbTextFormat.h"
#include "DesignCodeTables.h"
#include "MaxLengthTable.h"
#include "UnitsAndInputs.h"
#include "YlTzException.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "win/text.h"

namespace {
constexpr int kListId = 1058;
// These values are also image indexes, so they must match the order in which fillList adds the two
// icons.
constexpr int kRowNotChosen = 0, kRowChosen = 1;
}  // namespace

MaxLenDlg::MaxLenDlg(UnitsAndInputs* units, int32_t standard, CWnd* parent)
    : CDialog(IDD, parent), m_units(units), m_standard(standard), m_icon(LoadConcreteIcon()), m_list(units)
{
}

void MaxLenDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kListId, m_list);
}

BEGIN_MESSAGE_MAP(MaxLenDlg, CDialog)
    ON_BN_CLICKED(1002, onPick)
    ON_BN_CLICKED(1001, onHelp)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL MaxLenDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    CRect client;
    m_list.GetClientRect(&client);
    // Dividing by 2.2 keeps both columns together narrower than the list: a client width of 300
    // gives 136 each and leaves 28 over.
    const int width = static_cast<int>(client.Width() / 2.2);
    m_list.InsertColumn(0, LoadDbText(5301).c_str(), LVCFMT_CENTER, width);
    m_list.InsertColumn(1, LoadDbText(5302).c_str(), LVCFMT_CENTER, width);
    fillList();
    return TRUE;
}

void MaxLenDlg::readSteelTable()
{
    try {
        m_diameters = ReadSteelDiameters(m_standard);
    } catch (const YlTzException& error) {
        // Told once, by the table's name; the list stays empty and OK leaves the table file as it is.
        m_steelTable = SteelTable::Unreadable;
        TableErrors().failed(error, SteelTableName(m_standard));
        return;
    }
    m_rowCount = static_cast<int>(m_diameters.size());
    m_maxLengths.clear();
    for (double diameter : m_diameters) m_maxLengths.push_back(ReadMaxLengthOf(m_standard, diameter));
    // Set last, because OnOK takes this state as proof that the rows are complete enough to write.
    m_steelTable = SteelTable::Read;
}

void MaxLenDlg::fillList()
{
    if (m_steelTable == SteelTable::NotRead) readSteelTable();

    // fillList runs at each showing, so an image list left from before is dropped before a new one
    // is created.
    m_images.DeleteImageList();
    m_images.Create(12, 12, ILC_COLOR16, 2, 2);
    m_images.Add(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(134)));
    m_images.Add(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(135)));
    m_list.SetImageList(&m_images, LVSIL_SMALL);

    bool anyChosen = false;
    for (int row = 0; row < m_rowCount; ++row) {
        // The diameter as it stands (ten decimals without trailing zeros), the length in drawing units.
        char16_t text[400] = {};
        // The formatter takes a pointer, so it gets a copy and the stored value stays out of its
        // reach.
        double diameter = m_diameters[size_t(row)];
        m_units->rozmerProNacteni(&diameter, text, -2, -1);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row;
        item.pszText = text;
        item.iImage = kRowNotChosen;
        m_list.InsertItem(&item);
        char16_t lengthText[400] = {};
        double length = m_maxLengths[size_t(row)];
        m_units->rozmerProNacteni(&length, lengthText, -1, 0);
        m_list.SetItemText(row, 1, lengthText);
        // m_selected is empty until the first pick, hence the size check. A row chosen then is
        // selected again and shows the picked length in place of its own.
        if (size_t(row) < m_selected.size() && m_selected[size_t(row)] == 1) {
            m_list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            m_list.setRowImage(row, kRowChosen);
            if (!m_pickedLength.empty()) m_list.SetItemText(row, 1, m_pickedLength.c_str());
            anyChosen = true;
        }
    }
    if (!anyChosen && m_rowCount > 0) {
        m_list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        m_list.setRowImage(0, kRowChosen);
    }
}

void MaxLenDlg::onPick()
{
    CString caption;
    GetDlgItemText(1002, caption);
    m_pickPrompt = caption.GetString();
    // The smaller count keeps the row index inside m_maxLengths.
    const int rows = std::min(m_list.GetItemCount(), m_rowCount);
    m_selected.clear();
    for (int row = 0; row < rows; ++row) {
        const bool chosen = (m_list.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
        m_selected.push_back(chosen ? 1 : 0);
        // With several rows chosen the last one wins: rows 1 and 3 leave the text of row 3.
        if (chosen) m_pickedLength = m_list.GetItemText(row, 1).GetString();
    }
    // The edits survive the pick.
    for (int row = 0; row < rows; ++row)
        m_units->rozmerProUlozeni(m_list.GetItemText(row, 1).GetString(), &m_maxLengths[size_t(row)]);
    EndDialog(kPickCode);
}

void MaxLenDlg::OnOK()
{
    // Without this check an unread steel table, whose list is empty, would replace the table file
    // with one that has no records.
    if (m_steelTable == SteelTable::Read) {
        std::vector<MaxLengthRecord> records;
        const int rows = std::min(m_list.GetItemCount(), m_rowCount);
        for (int row = 0; row < rows; ++row) {
            // The diameter is parsed from its displayed text, and ReadMaxLengthOf matches within
            // 1e-10, so the column must keep enough decimals for the record to be found again.
            MaxLengthRecord record{win::toDouble(m_list.GetItemText(row, 0).GetString()), m_maxLengths[size_t(row)]};
            m_units->rozmerProUlozeni(m_list.GetItemText(row, 1).GetString(), &record.maxLength);
            records.push_back(record);
        }
        WriteMaxLengthTable(m_standard, records);
    }
    EndDialog(IDOK);
}

void MaxLenDlg::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void MaxLenDlg::OnDestroy()
{
    // A list view destroys its small image list along with itself unless told to share it, so the
    // list is detached first and m_images remains the owner.
    m_list.SetImageList(nullptr, LVSIL_SMALL);
    m_images.DeleteImageList();
    CDialog::OnDestroy();
}
