/*
 * Fills the lists of the quick-select dialog from a copied catalogue and turns the user's choices
 * into a query. The lists depend on each other: the scope decides the types, the type decides the
 * properties, and the property and operator decide the value control, which is therefore rebuilt
 * last. The change handlers first pull the windows' state into members with readControls and then
 * refill what depends on it. The flags live outside the dialog in applyFlags() and the chosen
 * value in currentValue(). setData has to run before the dialog is shown, and getQuery works from
 * members and shared state.
 */
#include "QuickSelectDlg.h"

#include <algorithm>

#include "CompareStringsNoCase.h"
#include "OrvaCommon.h"
#include "QuickSelectState.h"
#include "res/resource.h"
#include "win/text.h"

using namespace qselect;

namespace {

// A chain of the property's listed strings, sorted ignoring case and without exact repeats, headed by a
// copy of the first of them; a chain without strings stays as it is.
OdResBufPtr sortedValueList(const OdResBufPtr& chain) {
  // The values b, a, b give the chain a, a, b: the head repeats the first sorted string and the
  // full list follows it. Buffers of other types are dropped once there is a string.
  std::vector<std::u16string> strings;
  for (OdResBufPtr rb = chain; !rb.isNull(); rb = rb->next())
    if (rb->restype() == OdResBufType::kRtString) strings.push_back(rb->getString().c_str());
  if (strings.empty()) return chain;
  if (strings.size() >= 2)
    std::stable_sort(strings.begin(), strings.end(), [](const std::u16string& a, const std::u16string& b) {
      return CompareStringsNoCase(OdString(a), OdString(b)) < 0;
    });
  // The comparison is exact here, so Walls and WALLS both stay although the sort ranks them as
  // equal.
  strings.erase(std::unique(strings.begin(), strings.end()), strings.end());
  OdResBufPtr head = OdResBuf::newRb(OdResBufType::kRtString, OdString(strings.front()));
  OdResBufPtr last = head;
  for (const std::u16string& s : strings) last = last->insert(OdResBuf::newRb(OdResBufType::kRtString, OdString(s)));
  return head;
}

// Cuts a name after its first colon for display: "a:b" shows as "b", and a name without a colon
// shows whole. Lookups keep using the full name.
std::u16string shownName(const OdString& name) {
  const std::u16string full = name.c_str();
  const size_t colon = full.find(u':');
  return colon == std::u16string::npos ? full : full.substr(colon + 1);
}

}  // namespace

BEGIN_MESSAGE_MAP(PvQuickSelectDlg, CDialog)
ON_CBN_SELCHANGE(IDC_QS_SCOPE, OnScopeChanged)
ON_CBN_SELCHANGE(IDC_QS_OBJECT_TYPE, OnObjectTypeChanged)
ON_LBN_SELCHANGE(IDC_QS_PROPERTIES, OnPropertySelected)
ON_CBN_SELCHANGE(IDC_QS_OPERATOR, OnOperatorChanged)
ON_BN_CLICKED(IDC_QS_APPEND, OnAppendClicked)
ON_BN_CLICKED(IDC_QS_PICK, OnPick)
END_MESSAGE_MAP()

PvQuickSelectDlg::PvQuickSelectDlg(CWnd* parent) : CDialog(IDD_QUICKSELECT, parent) {}

PvQuickSelectDlg::~PvQuickSelectDlg() = default;

// Chooses the starting scope, type and property before any window exists. For a scope that has
// types, fillScope and fillObjectTypes later reach the same choice from the same maps and flags,
// so the property name set here still fits.
void PvQuickSelectDlg::setData(const PropertyValueMap& propertyValues, const TypePropertyMap& properties,
                               const TypeSetMap& selectionTypes, const TypeSetMap& drawingTypes) {
  m_propertyValues.clear();
  for (const auto& [name, chain] : propertyValues) m_propertyValues[name] = sortedValueList(chain);
  m_typeProperties = properties;
  m_selectionTypes = selectionTypes;
  m_drawingTypes = drawingTypes;

  const ApplyFlags& flags = applyFlags();
  if (flags.append || m_selectionTypes.empty()) {
    m_scopeIndex = kWholeDrawing;
    m_objectType = m_drawingTypes.size() == 1 ? m_drawingTypes.begin()->first.c_str() : text(4021).c_str();
  } else {
    m_scopeIndex = kCurrentSelection;
    m_objectType = m_selectionTypes.size() == 1 ? m_selectionTypes.begin()->first.c_str() : text(4022).c_str();
  }
  // A type without properties leaves the name empty: no value control, and its query matches nothing.
  const OdStringArray* names = typeProperties();
  m_propertyName = names && !names->empty() ? (*names)[0].c_str() : u"";
  m_operatorIndex = kEqual;
}

const TypeSetMap& PvQuickSelectDlg::scopeTypes() const {
  return m_scopeIndex == kCurrentSelection ? m_selectionTypes : m_drawingTypes;
}

// The object type must match a key exactly, including a count such as " (3)". Null means that the
// type has no entry, and callers have to check for it.
const OdStringArray* PvQuickSelectDlg::typeProperties() const {
  auto it = m_typeProperties.find(m_objectType.GetString());
  return it == m_typeProperties.end() ? nullptr : &it->second;
}

void PvQuickSelectDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_QS_PROPERTIES, m_properties);
  DDX_Control(dx, IDC_QS_PICK, m_pick);
  DDX_LBIndex(dx, IDC_QS_PROPERTIES, m_propertyIndex);
  DDX_CBString(dx, IDC_QS_OBJECT_TYPE, m_objectType);
  DDX_CBIndex(dx, IDC_QS_OPERATOR, m_operatorIndex);
  DDX_CBIndex(dx, IDC_QS_SCOPE, m_scopeIndex);
  ApplyFlags& flags = applyFlags();
  // The shared flags are the source when the controls are loaded and the target when they are
  // saved. The int members stand between because DDX_Check exchanges an int.
  if (!dx->m_bSaveAndValidate) {
    m_include = flags.include;
    m_exclude = flags.exclude;
    m_append = flags.append;
  }
  DDX_Check(dx, IDC_QS_INCLUDE, m_include);
  DDX_Check(dx, IDC_QS_EXCLUDE, m_exclude);
  DDX_Check(dx, IDC_QS_APPEND, m_append);
  if (dx->m_bSaveAndValidate) {
    flags.include = m_include != 0;
    flags.exclude = m_exclude != 0;
    flags.append = m_append != 0;
  }
}

BOOL PvQuickSelectDlg::OnInitDialog() {
  // The base call runs the first data exchange, which attaches m_properties and m_pick to their
  // windows; the steps below need them attached.
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(GetSafeHwnd(), IDD_QUICKSELECT, kDomain, true);
  // The bitmap's top-left colour (white) is its transparent one.
  m_pick.SetBitmaps(LoadBitmapW(moduleInstance(), MAKEINTRESOURCEW(IDB_PICK)), RGB(255, 255, 255));
  // The value static only marks the place of the value control, which takes its id.
  GetDlgItem(IDC_QS_VALUE)->ShowWindow(SW_HIDE);
  // The order matters: the scope selects the type map, the type selects the property list, and the
  // value control needs both the property and the operator.
  fillScope();
  fillObjectTypes();
  fillProperties();
  fillOperators();
  buildValueControl();
  m_pick.EnableWindow(!applyFlags().append);
  PvPrompts::updateDialogTitle(GetSafeHwnd());
  return TRUE;
}

// The position in the list is the scope value that the data exchange reads back, so the whole
// drawing must stay at 0 and the selection at 1. The selection is offered only when it has types
// and append is off.
void PvQuickSelectDlg::fillScope() {
  CComboBox* scope = static_cast<CComboBox*>(GetDlgItem(IDC_QS_SCOPE));
  scope->ResetContent();
  scope->InsertString(0, text(4013).c_str());
  if (applyFlags().append || m_selectionTypes.empty()) {
    scope->SetCurSel(0);
    m_scopeIndex = kWholeDrawing;
  } else {
    scope->InsertString(1, text(4014).c_str());
    scope->SetCurSel(1);
    m_scopeIndex = kCurrentSelection;
  }
}

void PvQuickSelectDlg::fillObjectTypes() {
  CComboBox* types = static_cast<CComboBox*>(GetDlgItem(IDC_QS_OBJECT_TYPE));
  types->ResetContent();
  const TypeSetMap& map = scopeTypes();
  std::u16string allEntry;
  // A map with fewer than two types has no entry for all of them, so the single type itself is
  // chosen, or an empty name when there is none.
  if (map.size() < 2) {
    m_objectType = map.empty() ? u"" : map.begin()->first.c_str();
  } else {
    allEntry = text(m_scopeIndex == kCurrentSelection ? 4022 : 4021);
    m_objectType = allEntry.c_str();
    types->AddString(allEntry.c_str());
  }
  // The entry for all types is also a key of the map and was added first above, so it is passed
  // over here.
  for (const auto& [key, set] : map)
    if (allEntry.empty() || key != allEntry) types->AddString(key.c_str());
  types->SelectString(0, m_objectType.GetString());
}

// A row's index later serves as an index into the type's names, so the rows have to keep the order
// of that array.
void PvQuickSelectDlg::fillProperties() {
  m_properties.ResetContent();
  if (const OdStringArray* names = typeProperties())
    for (const OdString& name : *names) m_properties.AddString(shownName(name).c_str());
}

// The list position is used directly as the operator value in getQuery and buildValueControl, so
// these entries must keep the order of the operator constants.
void PvQuickSelectDlg::fillOperators() {
  CComboBox* operators = static_cast<CComboBox*>(GetDlgItem(IDC_QS_OPERATOR));
  operators->ResetContent();
  operators->AddString(win::format(u"= %s", text(4009).c_str()).c_str());
  operators->AddString(win::format(u"<> %s", text(4010).c_str()).c_str());
  operators->AddString(win::format(u"< %s", text(4011).c_str()).c_str());
  operators->AddString(win::format(u"> %s", text(4012).c_str()).c_str());
  operators->AddString(win::format(u"%s", text(4019).c_str()).c_str());
  operators->SetCurSel(0);
  m_operatorIndex = 0;
}

void PvQuickSelectDlg::selectFirstProperty() {
  m_propertyIndex = 0;
  m_properties.SetCurSel(0);
  const OdStringArray* names = typeProperties();
  m_propertyName = names && !names->empty() ? (*names)[0].c_str() : u"";
}

void PvQuickSelectDlg::buildValueControl() {
  if (m_holder) {
    m_holder->destroy();
    m_holder.reset();
  } else {
    // Measured only while no value control exists, since the control takes the static's id and
    // this lookup could otherwise find the control.
    GetDlgItem(IDC_QS_VALUE)->GetWindowRect(&m_valueRect);
    ScreenToClient(&m_valueRect);
  }
  const bool withValue = m_operatorIndex != kSelectAll;
  if (withValue && !m_propertyName.IsEmpty()) {
    auto chain = m_propertyValues.find(m_propertyName.GetString());
    // A listed property without a value has no chain: no value control.
    if (chain != m_propertyValues.end()) {
      m_holder = std::make_unique<PvQuickSelectControlHolder>();
      m_holder->build(m_valueRect, this, chain->second);
    }
  }
  // Selecting everything needs no property or value from the user, so the label and the property
  // list are greyed and no control is built.
  GetDlgItem(IDC_QS_VALUE_LABEL)->EnableWindow(withValue);
  m_properties.EnableWindow(withValue);
}

void PvQuickSelectDlg::OnScopeChanged() {
  readControls();
  fillObjectTypes();
  fillProperties();
  selectFirstProperty();
  fillOperators();
  // Reads the refilled controls back, so that the members agree with what is shown before the
  // value control is built.
  readControls();
  buildValueControl();
}

void PvQuickSelectDlg::OnObjectTypeChanged() {
  readControls();
  fillProperties();
  selectFirstProperty();
  buildValueControl();
}

void PvQuickSelectDlg::OnPropertySelected() {
  readControls();
  const OdStringArray* names = typeProperties();
  // An index of -1, when no row is selected, ends here and keeps the previous property.
  if (!names || m_propertyIndex < 0 || m_propertyIndex >= static_cast<int>(names->size())) return;
  const CString previous = m_propertyName;
  m_propertyName = (*names)[static_cast<unsigned>(m_propertyIndex)].c_str();
  // Clicking the current property again doesn't rebuild the control, so a value already entered
  // stays in place.
  if (CompareStringsNoCase(OdString(previous.GetString()), OdString(m_propertyName.GetString())) != 0)
    buildValueControl();
}

void PvQuickSelectDlg::OnOperatorChanged() {
  readControls();
  buildValueControl();
}

void PvQuickSelectDlg::OnAppendClicked() {
  readControls();
  buildValueControl();
  // readControls has just stored the new append flag, so the pick button follows the click at
  // once.
  m_pick.EnableWindow(!applyFlags().append);
}

void PvQuickSelectDlg::OnPick() {
  readControls();
  EndDialog(kPick);
}

void PvQuickSelectDlg::OnOK() {
  // A failed exchange keeps the dialog open.
  if (!UpdateData(TRUE)) return;
  EndDialog(kApply);
}

// Reads no controls, but flags that an earlier handler stored in applyFlags() stay changed.
void PvQuickSelectDlg::OnCancel() { EndDialog(kCancel); }

PvQuickSelectQuery PvQuickSelectDlg::getQuery() const {
  PvQuickSelectQuery q;
  q.objectType = m_objectType.GetString();
  q.propertyName = OdString(m_propertyName.GetString());
  q.scope = static_cast<uint32_t>(m_scopeIndex);
  q.op = static_cast<uint32_t>(m_operatorIndex);
  const ApplyFlags& flags = applyFlags();
  q.include = flags.include;
  q.append = flags.append;
  q.exclude = flags.exclude;
  q.value = currentValue();
  return q;
}
