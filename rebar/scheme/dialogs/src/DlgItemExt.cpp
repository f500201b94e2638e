/*
 * Shows the items in a six-column list and hands the mark of a clicked row to sds_sendmessage,
 * then removes that row. setUp has to supply the records and the row source before the window is
 * made, as OnInitDialog gives up unless ready() holds. The layer combo lists the layers of one key
 * word; after each change it is refilled and its first entry becomes the scheme layer of the draw
 * record.
 */
#include "DlgItemExt.h"

#include <algorithm>
#include <vector>

#include "BarDllApp.h"
#include "sds.h"
#include "win/module.h"
#include "win/text.h"

namespace {

constexpr uint16_t kSchemeKeyWord = 5;
constexpr int32_t kRefillFailedText = 5177;
constexpr int32_t kFirstTitleText = 5903;
constexpr size_t kRowText = 304;  // the row source writes at most 300 characters a column
constexpr int kMarkChars = 300;
constexpr const char16_t* kDefaultTitles[DlgItemExt::kColumns] = {u"Položka", u"Průměr [mm]", u"Délka [m]",
                                                                   u"Ocel",    u"Název",       u"V prvku"};

}  // namespace

BEGIN_MESSAGE_MAP(DlgItemExt, CDialog)
    ON_NOTIFY(NM_CLICK, DlgItemExt::kList, onRowClicked)
    ON_NOTIFY(NM_DBLCLK, DlgItemExt::kList, onRowClicked)
    ON_CBN_SELENDOK(DlgItemExt::kLayers, onLayerChosen)
    ON_BN_CLICKED(DlgItemExt::kLayerGroup, onLayerGroup)
    ON_BN_CLICKED(DlgItemExt::kParameters, onParameters)
    ON_MESSAGE(DlgItemExt::kQueryMessage, onQuery)
END_MESSAGE_MAP()

DlgItemExt::DlgItemExt(CWnd* parent) : CDialog(kTemplate, parent)
{
    // The default titles stay when the text library is not loaded or has an empty text for a
    // column.
    const bool database = GetModuleHandleW(u"PvReoODBC.dll") != nullptr;
    for (int i = 0; i < kColumns; ++i) {
        titles[i] = kDefaultTitles[i];
        if (!database) continue;
        std::u16string text = SchemeDialogs::LoadText(kFirstTitleText + i);
        if (!text.empty()) titles[i] = std::move(text);
    }
    m_layerCombo.keyWord = kSchemeKeyWord;
    m_layerCombo.layers = &layers;
}

void DlgItemExt::setUp(SchemeSettings* drawRecord, SchemeData* commandRecord, TZDataItemingBar* itemSettings,
                       void* context, RowSource rows)
{
    // All or nothing: with one argument missing the members keep their earlier values.
    if (!drawRecord || !commandRecord || !itemSettings || !context || !rows) return;
    m_draw = drawRecord;
    m_command = commandRecord;
    m_itemSettings = itemSettings;
    m_context = context;
    m_rows = rows;
    m_view = commandRecord->ViewWnd;
}

void DlgItemExt::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, kList, m_list);
    DDX_Control(dx, kLayers, m_layerCombo);
    DDX_CBIndex(dx, kLayers, layerIndex);
}

BOOL DlgItemExt::OnInitDialog()
{
    if (!ready()) return FALSE;
    CDialog::OnInitDialog();
    SchemeDialogs::PrepareDialog(*this, kTemplate);
    if (CBarDllApp* app = BarDllApp()) app->FillLayerCombo(layers, m_layerCombo, kSchemeKeyWord);
    layerIndex = 0;

    CRect frame;
    m_list.GetWindowRect(&frame);
    // Integer division, with the last column one pixel narrower: a frame 600 wide gives five
    // columns of 100 and one of 99.
    const int width = frame.Width() / kColumns;
    for (int i = 0; i < kColumns; ++i)
        m_list.InsertColumn(i, titles[i].c_str(), LVCFMT_LEFT, i + 1 == kColumns ? width - 1 : width);

    // The rows in the numeric order of their marks (a mark without leading digits counts as 0).
    struct Row {
        int32_t key;
        std::array<std::u16string, kColumns> texts;
    };
    std::vector<Row> rows;
    // The number of rows is not known beforehand: the source is asked with a rising index until it
    // answers false. The buffers are zeroed anew for each row, so a column left unwritten shows as
    // empty.
    for (int32_t index = 0;; ++index) {
        std::array<std::array<char16_t, kRowText>, kColumns> buffers{};
        if (!m_rows(m_context, index, buffers[0].data(), buffers[1].data(), buffers[2].data(), buffers[3].data(),
                    buffers[4].data(), buffers[5].data()))
            break;
        Row row;
        for (int i = 0; i < kColumns; ++i) {
            buffers[i][kRowText - 1] = u'\0';
            row.texts[i] = buffers[i].data();
        }
        row.key = win::toInt(row.texts[0].c_str());
        rows.push_back(std::move(row));
    }
    // Marks 10, 9 and 2 come out as 2, 9, 10, where a text order would give 10, 2, 9. Rows with
    // equal keys keep the order of the source.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    for (const Row& row : rows) {
        const int at = m_list.InsertItem(m_list.GetItemCount(), row.texts[0].c_str());
        // The cast through uint32_t keeps a negative key from being sign-extended to 64 bits.
        m_list.SetItemData(at, static_cast<DWORD_PTR>(static_cast<uint32_t>(row.key)));
        for (int i = 1; i < kColumns; ++i) m_list.SetItemText(at, i, row.texts[i].c_str());
    }
    // Only now does the combo hold its entries, so that layerIndex 0 can select the first.
    UpdateData(FALSE);
    return TRUE;
}

// Removes the first row whose mark matches without regard to case. False for a null mark, before
// the window exists, or when no row matches.
bool DlgItemExt::deleteItem(const char16_t* mark)
{
    if (!mark || !m_list.GetSafeHwnd()) return false;
    for (int i = 0; i < m_list.GetItemCount(); ++i) {
        if (win::compareNoCase(m_list.GetItemText(i, 0).GetString(), mark) != 0) continue;
        return m_list.DeleteItem(i) != FALSE;
    }
    return false;
}

void DlgItemExt::onRowClicked(NMHDR* header, LRESULT* result)
{
    if (result) *result = 0;
    // A click beside the rows reports -1, which the check below rejects.
    const int row = reinterpret_cast<NMITEMACTIVATE*>(header)->iItem;
    if (!m_draw || !m_draw->ItemListActive || !m_view || row < 0 || row >= m_list.GetItemCount()) return;
    char16_t mark[kMarkChars + 1] = {};
    // The mark is copied out before the row is deleted, cut to 300 characters if longer.
    m_list.GetItemText(row, 0, mark, kMarkChars);
    ::SetFocus(m_view);
    sds_sendmessage(mark);
    m_list.DeleteItem(row);
}

bool DlgItemExt::refillLayers()
{
    // Emptied first because FillLayerCombo only appends.
    m_layerCombo.ResetContent();
    CBarDllApp* app = BarDllApp();
    return app && app->FillLayerCombo(layers, m_layerCombo, kSchemeKeyWord);
}

// Relies on the refilled list having the active layer at its top. With an empty list or an empty
// first name the record keeps its scheme layer.
void DlgItemExt::takeFirstLayer()
{
    m_layerCombo.SetCurSel(0);
    layerIndex = 0;
    UpdateData(FALSE);
    CString first;
    if (m_layerCombo.GetCount() > 0) m_layerCombo.GetLBText(0, first);
    if (m_draw && !first.IsEmpty()) CopySchemeText(m_draw->SchemeLayer, first.GetString(), kSchemeNameCopy);
}

void DlgItemExt::onLayerChosen()
{
    UpdateData(TRUE);
    // The combo position is passed on as the layer's index, so this must come before the refill
    // changes the order.
    if (layerIndex >= 0 && layers.SetActualUser)
        layers.SetActualUser(kSchemeKeyWord, static_cast<uint16_t>(layerIndex));
    if (!refillLayers()) {
        if (CBarDllApp* app = BarDllApp()) app->ShowMessage(kRefillFailedText, SchemeDialogs::kErrorIcon);
        return;
    }
    takeFirstLayer();
}

void DlgItemExt::onLayerGroup()
{
    // Hidden while the layer group call runs, and shown again only after the list and the record
    // have taken up its result.
    ShowWindow(SW_HIDE);
    if (layers.ParamsGroup) layers.ParamsGroup(kSchemeKeyWord, 0);
    refillLayers();
    takeFirstLayer();
    ShowWindow(SW_SHOW);
}

void DlgItemExt::onParameters()
{
    // Opens nothing itself: the focus moves to the view, if there is one, and the word is handed
    // over.
    if (m_view) ::SetFocus(m_view);
    sds_sendmessage(u"DBOX");
}

void DlgItemExt::OnCancel()
{
    // Character 13 is the carriage return: the view handles an Enter before the dialog goes on to
    // close.
    if (m_view) ::SendMessageW(m_view, WM_CHAR, 13, 0);
    CDialog::OnCancel();
}

LRESULT DlgItemExt::onQuery(WPARAM, LPARAM) { return m_queryAnswer; }
