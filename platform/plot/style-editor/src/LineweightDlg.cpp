#include "LineweightDlg.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "OrvaCommon.h"
#include "OrvaPlotStyleEditor.h"
#include "resource.h"
#include "win/text.h"

BEGIN_MESSAGE_MAP(OvPsEditLineweightDlg, CDialog)
  ON_BN_CLICKED(IDC_MILLIMETRES, OnMillimetres)
  ON_BN_CLICKED(IDC_INCHES, OnInches)
  ON_BN_CLICKED(IDC_EDIT_LINEWEIGHT, OnEditValue)
  ON_BN_CLICKED(IDC_SORT, OnSort)
  ON_BN_CLICKED(IDHELP, OnHelpButton)
  ON_NOTIFY(LVN_ENDLABELEDITW, IDC_LINEWEIGHT_LIST, OnEndLabelEdit)
END_MESSAGE_MAP()

namespace {
double numberOf(const std::u16string& text) { return std::strtod(win::utf16ToUtf8(text).c_str(), nullptr); }
}  // namespace

OvPsEditLineweightDlg::OvPsEditLineweightDlg(OvPsPlotStyleTable* table, int initialRow, CWnd* parent)
    : CDialog(IDD_LINEWEIGHTS, parent), m_table(table), m_initialRow(initialRow) {}

OvPsEditLineweightDlg::~OvPsEditLineweightDlg() = default;

BOOL OvPsEditLineweightDlg::DestroyWindow() {
  m_rows.clear();
  return CDialog::DestroyWindow();
}

void OvPsEditLineweightDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_LINEWEIGHT_LIST, m_list);
  DDX_Control(dx, IDC_MILLIMETRES, m_millimetres);
  DDX_Control(dx, IDC_INCHES, m_inches);
}

// Rounded to single precision first, as the values are shown everywhere.
OdString OvPsEditLineweightDlg::shown(double millimetres, bool inches) const {
  const double value = static_cast<float>(millimetres);
  OdString text;
  text.format(u"%.4f", inches ? value / 25.4 : value);
  return text;
}

BOOL OvPsEditLineweightDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD_LINEWEIGHTS, pse::kResourceModule, true);
  PvPrompts::updateDialogTitle(m_hWnd);
  if (HICON icon = LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_HELP_BUTTON)))
    if (CWnd* help = GetDlgItem(IDHELP)) help->SendMessage(BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(icon));
  if (!m_table) return FALSE;
  (m_table->isDisplayCustomLineweightUnits() ? m_inches : m_millimetres).SetCheck(BST_CHECKED);
  m_images.Create(IDB_LINEWEIGHT_UNUSED, 16, 3, RGB(255, 255, 255));
  CBitmap used;
  if (used.LoadBitmap(IDB_LINEWEIGHT_USED)) m_images.Add(&used, RGB(255, 255, 255));
  m_list.SetImageList(&m_images, LVSIL_SMALL);
  fill();
  return TRUE;
}

void OvPsEditLineweightDlg::fill() {
  m_list.InsertColumn(0, pse::resourceString(IDS_LINEWEIGHT_VALUE).c_str(), LVCFMT_LEFT, 75);
  m_list.InsertColumn(1, pse::resourceString(IDS_LINEWEIGHT_IN_USE).c_str(), LVCFMT_LEFT, 75);
  std::set<int> used;
  for (OdUInt32 i = 0; i < m_table->plotStyleSize(); ++i) {
    OvPsPlotStyleData d;
    m_table->getPlotStyleAt(i)->getData(d);
    used.insert(static_cast<int>(d.lineweight) - 1);
  }
  const bool inches = m_table->isDisplayCustomLineweightUnits();
  for (OdUInt32 k = 0; k < m_table->lineweightSize(); ++k) {
    auto row = std::make_unique<Row>(Row{static_cast<int32_t>(k), static_cast<int32_t>(k), m_table->getLineweightAt(k)});
    m_list.SetRedraw(FALSE);
    const int at = m_list.InsertItem(static_cast<int>(k), shown(row->value, inches).c_str());
    LVITEMW image{};
    image.mask = LVIF_IMAGE;
    image.iItem = at;
    image.iSubItem = 1;
    image.iImage = used.count(static_cast<int>(k)) ? 1 : 0;
    m_list.SetItem(&image);
    m_list.SetItemData(at, reinterpret_cast<DWORD_PTR>(row.get()));
    m_list.SetRedraw(TRUE);
    m_rows.push_back(std::move(row));
  }
  if (m_initialRow >= 0) {
    m_list.SetItemState(m_initialRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    m_list.SetSelectionMark(m_initialRow);
  }
}

void OvPsEditLineweightDlg::showValues(bool inches) {
  for (int r = 0; r < m_list.GetItemCount(); ++r) {
    const auto* row = reinterpret_cast<const Row*>(m_list.GetItemData(r));
    m_list.SetItemText(r, 0, shown(row->value, inches).c_str());
  }
}

void OvPsEditLineweightDlg::OnMillimetres() { showValues(false); }
void OvPsEditLineweightDlg::OnInches() { showValues(true); }

void OvPsEditLineweightDlg::OnEditValue() {
  m_list.ModifyStyle(0, LVS_EDITLABELS);
  m_list.SetFocus();
  const int mark = m_list.GetSelectionMark();
  if (mark >= 0) m_list.EditLabel(mark);
}

void OvPsEditLineweightDlg::OnEndLabelEdit(NMHDR* header, LRESULT* result) {
  *result = FALSE;
  const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(header);
  if (!info->item.pszText || info->item.iItem < 0) return;
  const double typed = numberOf(info->item.pszText);
  OdString text;
  text.format(u"%.4f", typed);
  m_list.SetItemText(info->item.iItem, 0, text.c_str());
  auto* row = reinterpret_cast<Row*>(m_list.GetItemData(info->item.iItem));
  if (row) row->value = m_inches.GetCheck() == BST_CHECKED ? typed * 25.4 : typed;
}

void OvPsEditLineweightDlg::OnSort() {
  std::vector<std::pair<double, Row*>> order;
  for (int r = 0; r < m_list.GetItemCount(); ++r)
    order.emplace_back(numberOf(std::u16string(m_list.GetItemText(r, 0).GetString())),
                       reinterpret_cast<Row*>(m_list.GetItemData(r)));
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const bool inches = m_inches.GetCheck() == BST_CHECKED;
  for (int r = 0; r < static_cast<int>(order.size()); ++r) {
    Row* row = order[static_cast<size_t>(r)].second;
    row->current = r;
    m_list.SetItemData(r, reinterpret_cast<DWORD_PTR>(row));
    m_list.SetItemText(r, 0, shown(row->value, inches).c_str());
  }
}

void OvPsEditLineweightDlg::OnHelpButton() { pse::showHelp(190); }

void OvPsEditLineweightDlg::OnOK() {
  OnSort();
  m_table->setDisplayCustomLineweightUnits(m_inches.GetCheck() == BST_CHECKED);
  for (OdUInt32 i = 0; i < m_table->plotStyleSize(); ++i) {
    OvPsPlotStylePtr style = m_table->getPlotStyleAt(i);
    OvPsPlotStyleData d;
    style->getData(d);
    const int k = static_cast<int>(d.lineweight) - 1;
    if (k < 0) continue;
    for (const auto& row : m_rows)
      if (row->start == k && row->current != k) {
        d.lineweight = row->current + 1;
        style->setData(d);
        break;
      }
  }
  OdArray<double> widths;
  for (int r = 0; r < m_list.GetItemCount(); ++r) widths.push_back(reinterpret_cast<const Row*>(m_list.GetItemData(r))->value);
  m_table->setLineweights(widths);
  CDialog::OnOK();
}
