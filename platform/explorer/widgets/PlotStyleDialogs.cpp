#include "PlotStyleDialogs.h"

#include "CompareStringsNoCase.h"
#include "DbLayout.h"
#include "OdArray.h"
#include "OrvaCommon.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvLangResources.h"
#include "OvPlUtils.h"
#include "OvPlotStyleUsage.h"
#include "OvPlotTools.h"
#include "PlotStyleServices.h"
#include "win/module.h"

namespace {

constexpr int kStyleList = 1801;
constexpr int kInitialStyleText = 1804;
constexpr int kChangedStyleText = 1805;
constexpr int kLayoutText = 1807;
constexpr int kTableCombo = 1808;
constexpr int kEditTableButton = 1809;
constexpr int kChosenStyleText = 1690;
constexpr int kHelpButton = 9;

const char16_t* const kHost = u"ORVARES";

OdString hostText(uint32_t id) { return OdString(__ResourceString(id, kHost).str().c_str()); }

OdString prompt(uint32_t id) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, kHost, 0, true, nullptr);
  return OdString(text.c_str());
}

// A one-argument "%s" format of the host's texts.
OdString formatted(uint32_t id, const OdString& argument) {
  std::u16string format(hostText(id).c_str());
  const size_t at = format.find(u"%s");
  if (at != std::u16string::npos) format.replace(at, 2, argument.c_str());
  return OdString(format.c_str());
}

COrvaDoc* activeDocument() {
  OvApDocManager* manager = ovDocManagerPtr();
  return manager ? CastToOrvaDoc(manager->curDocument()) : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelPlotStyleDlg, CDialog)
  ON_CBN_SELCHANGE(kTableCombo, onTableSelChange)
  ON_LBN_SELCHANGE(kStyleList, onStyleSelChange)
  ON_LBN_DBLCLK(kStyleList, onStyleDoubleClick)
  ON_BN_CLICKED(kEditTableButton, onEditTable)
  ON_BN_CLICKED(kHelpButton, onHelp)
  ON_MESSAGE(WM_HELP, onHelpRequest)
END_MESSAGE_MAP()

CSelPlotStyleDlg::CSelPlotStyleDlg(const OdString& tableName, int nameType, const OdDbObjectId* styleId, CWnd* parent)
    : CDialog(IDD, parent), m_nameType(nameType), m_tableName(tableName) {
  if (styleId) m_styleId = *styleId;
}

void CSelPlotStyleDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kStyleList, m_styles);
  if (dx->m_bSaveAndValidate) readSelection();
}

BOOL CSelPlotStyleDlg::OnInitDialog() {
  SetIcon(AppIdentity::getAppIcon(), TRUE);
  if (CWnd* help = GetDlgItem(kHelpButton))
    static_cast<CButton*>(help)->SetIcon(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(32014)));
  if (!m_database) {
    COrvaDoc* document = activeDocument();
    m_database = document ? document->database() : nullptr;
  }
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), 253, kHost, true);
  showLayoutName();
  fillTableCombo();
  updateStyleText(true);
  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

void CSelPlotStyleDlg::showLayoutName() {
  m_tableChanged = false;
  if (!m_database) return;
  OdDbLayoutPtr layout = OdDbLayout::cast(m_database->currentLayoutId().openObject());
  if (layout.isNull() || layout->getLayoutName().isEmpty()) return;
  SetDlgItemText(kLayoutText, formatted(59244, layout->getLayoutName()).c_str());
}

void CSelPlotStyleDlg::fillTableCombo() {
  auto* tables = static_cast<CComboBox*>(GetDlgItem(kTableCombo));
  if (!tables) return;
  // The tables of the drawing's kind; without a drawing the colour-dependent ones.
  const bool colorDependent = !m_database || IsColorDependentStyleMode();
  OdArray<OdString> names;
  PlotStyleTools::GetPlotStyleTables(names, colorDependent);
  tables->ResetContent();
  tables->AddString(hostText(59306).c_str());
  for (const OdString& name : names) tables->AddString(name.c_str());
  int chosen = 0;
  for (unsigned i = 0; i < names.size(); ++i)
    if (CompareStringsNoCase(names[i], m_tableName) == 0) {
      chosen = static_cast<int>(i) + 1;
      break;
    }
  tables->SetCurSel(chosen);
  if (CWnd* edit = GetDlgItem(kEditTableButton)) edit->EnableWindow(chosen != 0);
  fillStyleList();
}

void CSelPlotStyleDlg::onTableSelChange() {
  auto* tables = static_cast<CComboBox*>(GetDlgItem(kTableCombo));
  if (!tables) return;
  const int chosen = tables->GetCurSel();
  if (CWnd* edit = GetDlgItem(kEditTableButton)) edit->EnableWindow(chosen > 0);
  if (chosen <= 0) {
    m_tableName = OdString();
  } else {
    if (tables->GetLBTextLen(chosen) <= 0) return;
    CString text;
    tables->GetLBText(chosen, text);
    m_tableName = OdString(static_cast<const char16_t*>(text));
  }
  m_tableChanged = true;
  fillStyleList();
}

void CSelPlotStyleDlg::onStyleSelChange() { updateStyleText(false); }

void CSelPlotStyleDlg::onStyleDoubleClick() { OnOK(); }

void CSelPlotStyleDlg::onEditTable() {
  OdString path;
  if (!LocalSearch::SearchPlotStyleTable(m_tableName, path)) return;
  const HINSTANCE saved = AfxGetResourceHandle();
  const bool changed = OvPlUtils::editPStyleTable(path, GetParent());
  AfxSetResourceHandle(saved);
  if (!changed) return;
  fillTableCombo();
  if (PlotStyleUsage* usage = ActivePlotStyleUsage()) {
    usage->syncWithTable(m_tableName);
    StorePlotStyleUsage(activeDocument(), usage);
  }
}

void CSelPlotStyleDlg::OnOK() {
  if (PlotStyleUsage* usage = ActivePlotStyleUsage(); usage && usage->tables.count(m_tableName)) {
    usage->currentTable = m_tableName;
    StorePlotStyleUsage(activeDocument(), usage);
  }
  CDialog::OnOK();
}

void CSelPlotStyleDlg::onHelp() { LocalSearch::CommandRefHelp(GetSafeHwnd(), helpTopic()); }

LRESULT CSelPlotStyleDlg::onHelpRequest(WPARAM, LPARAM) {
  onHelp();
  return TRUE;
}

// ---- the base's own hooks

void CSelPlotStyleDlg::fillStyleList() {
  m_styles.ResetContent();
  m_entries.clear();
  if (m_withByLayerAndByBlock) {
    m_entries.push_back({prompt(59239), prompt(59239), OdDbObjectId()});
    m_entries.push_back({prompt(59240), prompt(59240), OdDbObjectId()});
  }
  PlotStyleNameMap names;
  if (!IsColorDependentStyleMode()) CollectPlotStyleNames(names, m_database, m_tableName);
  for (const auto& [name, entry] : names)
    m_entries.push_back({entry.id.isNull() ? name + u" " + hostText(59243) : name, name, entry.id});
  for (const StyleEntry& entry : m_entries) m_styles.AddString(entry.text.c_str());
  m_styles.SetCurSel(m_styles.FindStringExact(-1, OvPlUtils::getCPLOTSTYLE().c_str()));
}

void CSelPlotStyleDlg::updateStyleText(bool initial) {
  const int chosen = m_styles.GetCurSel();
  OdString text = u"<" + hostText(59241) + u">";
  if (chosen >= 0 && chosen < static_cast<int>(m_entries.size())) text = m_entries[chosen].text;
  SetDlgItemText(initial ? kInitialStyleText : kChangedStyleText, text.c_str());
}

void CSelPlotStyleDlg::readSelection() {
  m_styleName = OdString();
  const int chosen = m_styles.GetCurSel();
  if (chosen < 0 || chosen >= static_cast<int>(m_entries.size())) return;
  const StyleEntry& entry = m_entries[chosen];
  if (m_withByLayerAndByBlock && chosen < 2) {
    m_nameType = chosen;
    m_styleId = OdDbObjectId();
    m_styleName = entry.text;
    return;
  }
  m_nameType = 3;
  m_styleId = entry.id;
  m_styleName = entry.name;
  if (entry.id.isNull())
    if (PlotStyleUsage* usage = ActivePlotStyleUsage()) usage->markUsed(entry.text);
}

// ---- the lists' dialog

BOOL CCurPlotStyleDlg::OnInitDialog() {
  m_withByLayerAndByBlock = 1;
  CSelPlotStyleDlg::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kHost, true);
  return TRUE;
}

void CCurPlotStyleDlg::fillStyleList() {
  m_styles.ResetContent();
  m_entries.clear();
  m_entries.push_back({prompt(59239), prompt(59239), OdDbObjectId()});
  m_entries.push_back({prompt(59240), prompt(59240), OdDbObjectId()});
  int preselected = m_nameType == 0 ? 0 : m_nameType == 1 ? 1 : -1;
  if (!IsColorDependentStyleMode()) {
    PlotStyleNameMap names;
    CollectPlotStyleNames(names, m_database, m_tableName);
    for (const auto& [name, entry] : names) {
      OdString text = name;
      if (name.iCompare(u"Normal") != 0 && entry.kind != 3) text += u" " + hostText(entry.kind == 2 ? 59099 : 59100);
      m_entries.push_back({text, name, entry.id});
    }
  }
  for (const StyleEntry& entry : m_entries) m_styles.AddString(entry.text.c_str());
  if (preselected < 0) {
    const OdString current = OvPlUtils::getCPLOTSTYLE();
    for (size_t i = 0; i < m_entries.size(); ++i)
      if (m_entries[i].name.iCompare(current) == 0) {
        preselected = static_cast<int>(i);
        break;
      }
  }
  m_styles.SetCurSel(preselected);
  updateStyleText(false);
}

void CCurPlotStyleDlg::updateStyleText(bool) {
  CWnd* chosenText = GetDlgItem(kChosenStyleText);
  if (!chosenText) return;
  const int chosen = m_styles.GetCurSel();
  const OdString text = chosen >= 0 && chosen < static_cast<int>(m_entries.size()) ? m_entries[chosen].text : OdString();
  chosenText->SetWindowText(formatted(59245, text).c_str());
}

void CCurPlotStyleDlg::readSelection() {
  m_styleName = OdString();
  const int chosen = m_styles.GetCurSel();
  if (chosen < 0 || chosen >= static_cast<int>(m_entries.size())) return;
  const StyleEntry& entry = m_entries[chosen];
  if (chosen < 2) {
    m_styleId = OdDbObjectId();
    m_nameType = chosen;
    m_styleName = entry.name;
    return;
  }
  m_nameType = 3;
  m_styleId = entry.id;
  m_styleName = entry.name;
  if (PlotStyleUsage* usage = ActivePlotStyleUsage()) {
    usage->markUsed(m_styleName);
    StorePlotStyleUsage(activeDocument(), usage);
  }
}

PlotStyleChoice ChoosePlotStyle(OdDbDatabase* database) {
  PlotStyleChoice choice;
  OdString table;
  if (database)
    if (OdDbPlotSettingsPtr layout = OdDbPlotSettings::cast(database->currentLayoutId().openObject()); !layout.isNull())
      table = layout->getCurrentStyleSheet();
  HMODULE host = LoadLibraryW(u"OrvaRes.dll");
  const HINSTANCE saved = AfxGetResourceHandle();
  if (host) AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(host));
  CCurPlotStyleDlg dialog(table, OvPlUtils::plotStyleNameTypeByStr(OvPlUtils::getCPLOTSTYLE()), nullptr, nullptr);
  choice.result = dialog.DoModal();
  AfxSetResourceHandle(saved);
  if (host) FreeLibrary(host);
  if (choice.result == IDOK) {
    choice.styleName = dialog.getPlotStyleName();
    choice.tableName = dialog.getTableName();
    choice.tableChanged = dialog.m_tableChanged;
    choice.nameType = dialog.m_nameType;
    choice.styleId = dialog.m_styleId;
  }
  return choice;
}
