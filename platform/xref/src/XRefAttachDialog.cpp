#include "XRefAttachDialog.h"

#include <unordered_map>
#include <unordered_set>

#include "OdError.h"
#include "OrvaCommon.h"
#include "OrvaProfilesManager.h"
#include "OvDoc.h"
#include "OvEd.h"
#include "OvEdServices.h"
#include "OvHostInterfaces.h"
#include "OvPlotTools.h"
#include "OvXRef.h"
#include "XRefDialogs.h"
#include "XRefFiles.h"
#include "XRefOperation.h"
#include "XRefTree.h"
#include "ui/tooltips.h"
#include "win/text.h"

namespace {

const char16_t* const kGroup = u"TOLVANERES";
constexpr int kNameCombo = 10023;
constexpr int kBrowse = 10024;
constexpr int kAttachRadio = 10027;
constexpr int kPointCheck = 10029;
constexpr int kScaleCheck = 10030;
constexpr int kRotationCheck = 10031;
constexpr int kPointEdits = 10032;  // X, Y, Z
constexpr int kScaleEdits = 10035;  // X, Y, Z
constexpr int kRotationEdit = 10038;
constexpr int kPathCombo = 10081;
constexpr int kUnitsText = 10085;
constexpr int kFactorText = 10086;
constexpr int kHelpButton = 9;

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

int32_t intVar(OdEdCommandContext* context, const char16_t* name, int32_t& value) {
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  return sysvars ? sysvars->getInt(name, value) : kXrError;
}

std::u16string textVar(OdEdCommandContext* context, const char16_t* name) {
  std::u16string value;
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  if (sysvars) sysvars->getString(name, value);
  return value;
}

size_t lastSeparator(const std::u16string& path) { return path.find_last_of(u"\\/"); }

}  // namespace

BEGIN_MESSAGE_MAP(CAttachDialog, CDialog)
  ON_BN_CLICKED(kBrowse, OnBrowse)
  ON_BN_CLICKED(kPointCheck, OnOnScreen)
  ON_BN_CLICKED(kScaleCheck, OnOnScreen)
  ON_BN_CLICKED(kRotationCheck, OnOnScreen)
  ON_CBN_SELCHANGE(kNameCombo, OnNameChanged)
  ON_CBN_SELCHANGE(kPathCombo, OnPathKindChanged)
  ON_BN_CLICKED(kHelpButton, OnHelp)
  ON_MESSAGE(WM_HELP, OnHelpRequest)
END_MESSAGE_MAP()

CAttachDialog::CAttachDialog(OdEdCommandContext* context, XRefTreeNode* root, XRefParameters& parameters,
                             const std::vector<XRefTreeNode*>* selection, CWnd* parent)
    : CDialog(IDD, parent),
      m_context(context),
      m_root(root),
      m_parameters(parameters),
      m_selected(selection && !selection->empty() ? selection->front() : nullptr) {}

CAttachDialog::~CAttachDialog() { closeKey(); }

void CAttachDialog::closeKey() {
  if (m_key) RegCloseKey(m_key);
  m_key = nullptr;
}

void CAttachDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_CBIndex(dx, kPathCombo, m_pathKind);
  DDX_Radio(dx, kAttachRadio, m_overlay);
  DDX_Check(dx, kPointCheck, m_pointOnScreen);
  DDX_Check(dx, kScaleCheck, m_scaleOnScreen);
  DDX_Check(dx, kRotationCheck, m_rotationOnScreen);
  for (int i = 0; i < 3; ++i) {
    DDX_Text(dx, kPointEdits + i, m_point[i]);
    DDX_Text(dx, kScaleEdits + i, m_scale[i]);
  }
  DDX_Text(dx, kRotationEdit, m_rotation);
}

BOOL CAttachDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD, kGroup, true);

  // The references that name a file, each name once, in the tree's depth-first order.
  auto* names = static_cast<CComboBox*>(GetDlgItem(kNameCombo));
  std::unordered_map<std::u16string, int> listed;
  std::vector<XRefTreeNode*> pending;
  if (m_root && m_root->firstChild) pending.push_back(m_root->firstChild);
  while (!pending.empty()) {
    XRefTreeNode* node = pending.back();
    pending.pop_back();
    if (node->next) pending.push_back(node->next);
    if (node->firstChild) pending.push_back(node->firstChild);
    OvString path;
    if (node == m_root || !(node->flags & kXrNodeXref) || !getNodePath(node, path)) continue;
    const std::u16string name = u16(node->name);
    if (listed.count(name)) continue;
    listed.emplace(name, names->AddString(name.c_str()));
  }

  if (m_selected) {
    const auto found = listed.find(u16(m_selected->name));
    if (found == listed.end()) {
      names->SetCurSel(0);
    } else {
      names->SetCurSel(found->second);
      const std::u16string saved = u16(m_selected->savedPath);
      const size_t dot = saved.rfind(u'.');
      if (dot != std::u16string::npos) m_parameters.SetFileName(OvString(std::u16string_view(found->first + saved.substr(dot))));
    }
  } else if (!browse()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }

  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kPathCombo));
  for (uint32_t text : {10075u, 10076u, 10077u}) kinds->AddString(XRefOperation::moduleText(text).c_str());
  kinds->SetCurSel(0);
  m_pathKind = 0;

  if (RegCreateKeyExW(HKEY_CURRENT_USER, attachDialogKeyPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &m_key, nullptr) == ERROR_SUCCESS) {
    const AttachDialogSettings settings = readAttachDialogSettings(m_key);
    m_pointOnScreen = settings.locationOnScreen;
    m_scaleOnScreen = settings.scaleOnScreen;
    m_rotationOnScreen = settings.rotationOnScreen;
    int32_t titled = 0;
    intVar(m_context, u"DWGTITLED", titled);
    // A relative path needs the drawing's own folder.
    m_pathKind = settings.retainPath == 1 && titled == 0 ? 0 : settings.retainPath;
  } else {
    m_key = nullptr;
  }

  int32_t overlay = 0;
  intVar(m_context, u"XREFTYPE", overlay);
  m_overlay = overlay != 0 ? 1 : 0;
  UpdateData(FALSE);
  m_controlsFilled = true;
  enableEdits();

  const HINSTANCE resources = AfxGetResourceHandle();
  if (auto* help = static_cast<CButton*>(GetDlgItem(kHelpButton)))
    help->SetIcon(LoadIconW(resources, MAKEINTRESOURCEW(10080)));
  SetIcon(LoadIconW(resources, MAKEINTRESOURCEW(10014)), TRUE);

  if (m_tips.Create(this, TTS_ALWAYSTIP)) {
    m_tips.Activate(TRUE);
    m_tips.SendMessage(TTM_SETMAXTIPWIDTH, 0, 400);
    m_tips.SendMessage(TTM_SETDELAYTIME, TTDT_AUTOMATIC, 0);
    m_tipText = u16(XRefOperation::moduleText(kBrowse));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = m_hWnd;
    tool.uId = reinterpret_cast<UINT_PTR>(CWnd::SafeHwndOf(GetDlgItem(kBrowse)));
    tool.lpszText = const_cast<LPWSTR>(m_tipText.c_str());
    m_tips.SendMessage(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }

  showUnits();
  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

BOOL CAttachDialog::PreTranslateMessage(MSG* msg) {
  if (m_tips.GetSafeHwnd()) m_tips.RelayEvent(msg);
  return CDialog::PreTranslateMessage(msg);
}

void CAttachDialog::enableEdits() {
  const struct {
    int check, first, count;
  } groups[] = {{kPointCheck, kPointEdits, 3}, {kScaleCheck, kScaleEdits, 3}, {kRotationCheck, kRotationEdit, 1}};
  for (const auto& group : groups) {
    const bool onScreen = IsDlgButtonChecked(group.check) == BST_CHECKED;
    for (int id = group.first; id < group.first + group.count; ++id) {
      auto* edit = static_cast<CEdit*>(GetDlgItem(id));
      if (!edit) continue;
      edit->SetReadOnly(onScreen);
      edit->EnableWindow(!onScreen);
    }
  }
}

void CAttachDialog::showUnits() {
  int32_t units = 0;
  if (intVar(m_context, u"INSUNITS", units) != kXrNormal) return;
  SetDlgItemText(kUnitsText, units >= 0 && units <= 20 ? XRefOperation::hostText(2819 + uint32_t(units)).c_str() : u"");
  auto* names = static_cast<CComboBox*>(GetDlgItem(kNameCombo));
  const int selected = names->GetCurSel();
  if (selected < 0) return;
  CString name;
  names->GetLBText(selected, name);
  int32_t blockUnits = 0;
  try {
    blockUnits = getBlockInsertUnits(m_context, OvString(static_cast<const char16_t*>(name)));
  } catch (const OdError&) {
    blockUnits = 0;
  }
  SetDlgItemText(kFactorText, win::format(u"%.6f", insertUnitsFactor(blockUnits, units)).c_str());
}

bool CAttachDialog::browse() {
  // At the start the controls are not filled yet: the members hold the values.
  if (m_controlsFilled) UpdateData(TRUE);
  OvString chosen;
  if (getReferenceFileName(m_overlay, m_context, chosen) != kXrNormal) return false;
  const std::u16string path = u16(chosen);
  const size_t cut = lastSeparator(path);
  const std::u16string file = cut == std::u16string::npos ? path : path.substr(cut + 1);
  m_parameters.SetFileName(OvString(std::u16string_view(file)));
  if (!path.empty()) {
    const size_t dot = file.rfind(u'.');
    m_parameters.SetBlockName(OvString(std::u16string_view(dot == std::u16string::npos ? file : file.substr(0, dot))));
    if (!isValidBlockName(m_parameters.GetBlockName())) {
      BlockNameDialog named(m_context, m_parameters, this);
      if (named.DoModal() != IDOK) return false;
    }
  }
  auto* names = static_cast<CComboBox*>(GetDlgItem(kNameCombo));
  if (m_browsedIndex >= 0) names->DeleteString(UINT(m_browsedIndex));
  m_browsedIndex = names->AddString(m_parameters.GetBlockName().c_str());
  names->SetCurSel(m_browsedIndex);
  return true;
}

void CAttachDialog::OnBrowse() {
  if (browse()) showUnits();
}

void CAttachDialog::OnOnScreen() {
  m_pointOnScreen = IsDlgButtonChecked(kPointCheck) == BST_CHECKED;
  m_scaleOnScreen = IsDlgButtonChecked(kScaleCheck) == BST_CHECKED;
  m_rotationOnScreen = IsDlgButtonChecked(kRotationCheck) == BST_CHECKED;
  enableEdits();
}

void CAttachDialog::OnNameChanged() { showUnits(); }

void CAttachDialog::OnPathKindChanged() {
  auto* kinds = static_cast<CComboBox*>(GetDlgItem(kPathCombo));
  m_pathKind = kinds->GetCurSel();
  if (m_pathKind != XRefParameters::kRelativePath) return;
  int32_t titled = 0;
  intVar(m_context, u"DWGTITLED", titled);
  const std::u16string savePath = textVar(m_context, u"XREFSAVEPATH");
  if (titled == 0) {
    AfxMessageBox(XRefOperation::moduleText(10072).c_str(), MB_OK);
    kinds->SetCurSel(0);
  }
  std::u16string folder;
  if (COrvaDoc* document = CastToOrvaDoc(ovDocManagerPtr()->curDocument())) {
    folder = document->GetPathName();
    const size_t cut = lastSeparator(folder);
    folder.resize(cut == std::u16string::npos ? 0 : cut + 1);
  }
  const OvString target(std::u16string_view(savePath + u16(m_parameters.GetFileName())));
  if (folder.empty() ||
      NameBase::ConvertToRelative(target, OvString(std::u16string_view(folder))) == static_cast<const OdString&>(target)) {
    AfxMessageBox(XRefOperation::moduleText(10088).c_str(), MB_OK);
    kinds->SetCurSel(0);
  }
  m_pathKind = kinds->GetCurSel();
}

void CAttachDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  auto* names = static_cast<CComboBox*>(GetDlgItem(kNameCombo));
  CString name;
  if (names->GetCurSel() >= 0) names->GetLBText(names->GetCurSel(), name);
  if (!std::u16string(static_cast<const char16_t*>(name)).empty()) {
    double rotation = 0.0;
    IOrvaServicesManager* services = getServicesManagerInterface(m_context);
    int32_t angleUnits = 0;
    intVar(m_context, u"AUNITS", angleUnits);
    if (!services || services->angleToReal(static_cast<const char16_t*>(m_rotation), angleUnits, &rotation) != kXrNormal) {
      // A rotation the host cannot read is not taken as 0: the dialog stays open on it.
      if (CWnd* edit = GetDlgItem(kRotationEdit)) GotoDlgCtrl(edit);
      return;
    }
    m_parameters.setInsertionPoint(OdGePoint3d(m_point[0], m_point[1], m_point[2]));
    m_parameters.SetScale(OdGeScale3d(m_scale[0], m_scale[1], m_scale[2]));
    m_parameters.setOverlay(m_overlay == 1);
    m_parameters.setInsertionPointOnScreen(m_pointOnScreen);
    m_parameters.setScaleOnScreen(m_scaleOnScreen);
    m_parameters.setRotationOnScreen(m_rotationOnScreen);
    if (m_pathKind >= 0 && m_pathKind <= 2) m_parameters.setPathType(m_pathKind);
    m_parameters.setRotation(rotation);
  }
  ovedSetVar(u"XREFTYPE", m_overlay == 1 ? 1 : 0);
  if (m_key) {
    AttachDialogSettings settings;
    settings.scaleOnScreen = m_scaleOnScreen;
    settings.rotationOnScreen = m_rotationOnScreen;
    settings.retainPath = m_pathKind < 0 ? 0 : m_pathKind;
    settings.locationOnScreen = m_pointOnScreen;
    writeAttachDialogSettings(m_key, settings);
  }
  closeKey();
  EndDialog(IDOK);
}

void CAttachDialog::OnHelp() { LocalSearch::CommandRefHelp(m_hWnd, 175); }

LRESULT CAttachDialog::OnHelpRequest(WPARAM, LPARAM) {
  OnHelp();
  return TRUE;
}
