/*
 * Runs the four layer state dialogs, in which the named layer states of the working drawing are
 * listed, saved, edited, renamed, deleted and restored. The manager is the hub: its buttons open
 * the new and edit dialogs and then refill the list, and the edit dialog opens the one that offers
 * further layers. UpdateData keeps members and controls in step, TRUE reading the controls and
 * FALSE writing them, so the order of these calls matters. While a state is edited, the list rows
 * are its only working copy, and they are written to the drawing on OK.
 */
#include "LayerStateDialogs.h"

#include <algorithm>

#include "DbBlockTableRecord.h"
#include "DbHostAppServices.h"
#include "DbLayerState.h"
#include "DbLayerTransparency.h"
#include "DbSymbolTable.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvRegen.h"
#include "ui/commctl.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// The control numbers of all four templates together; kOk, kCancel and kHelp serve in more than
// one message map. 6001 to 6003 are dialog template numbers as well, which does not clash because
// templates and controls are numbered separately.
enum Control {
  kStateList = 6001, kNew = 6002, kSave = 6003, kEdit = 6004, kRename = 6005, kDelete = 6006, kHideXrefs = 6007,
  kTurnOff = 6008, kOverrides = 6009, kSelectAll = 6020, kClearAll = 6021, kClose = 6023, kRestore = 6024,
  kHelp = 6037, kStatus = 6040, kNameBox = 6026, kDescriptionBox = 6027, kOk = 6029, kCancel = 6030,
  kAddLayer = 6032, kRemoveLayer = 6033, kEditList = 6034, kAddList = 6035,
};

// The property boxes in the member order of the flags.
constexpr int kPropertyBoxes[kPropCount] = {6010, 6011, 6012, 6013, 6014, 6015, 6016, 6017, 6072, 6018, 6019};

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// The low byte is the opacity: 255 gives 0 percent, 127 gives 128 * 100 / 255 = 50 and 0 gives
// 100. The division drops the fraction.
int transparencyPercent(uint32_t value) { return (255 - int(value & 0xFF)) * 100 / 255; }
// The way back from the cell's text: 50 gives 50 * 255 / 100 = 127, which shows as 50 again, and
// each whole percent from 0 to 100 survives the round trip. A stored byte need not: 200 shows as
// 21, and 21 is read back as 201.
uint32_t transparencyOfPercent(int percent) { return (uint32_t((100 - percent) * 255 / 100) & 0xFF) + 0x2000000u; }

// The ascending order is part of the contract: OnRemove relies on it when it corrects the row
// numbers.
std::vector<int> selectedRows(const CListCtrl& list) {
  std::vector<int> rows;
  for (POSITION position = list.GetFirstSelectedItemPosition(); position;) rows.push_back(list.GetNextSelectedItem(position));
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

// ---- Layer States Manager

BEGIN_MESSAGE_MAP(DlgLayerStatesMng, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, kStateList, OnItemChanged)
  ON_NOTIFY(NM_DBLCLK, kStateList, OnListDblClk)
  ON_BN_CLICKED(kNew, OnNew)
  ON_BN_CLICKED(kSave, OnSave)
  ON_BN_CLICKED(kEdit, OnEdit)
  ON_BN_CLICKED(kRename, OnRename)
  ON_BN_CLICKED(kDelete, OnDelete)
  ON_BN_CLICKED(kRestore, OnRestore)
  ON_BN_CLICKED(kSelectAll, OnSelectAll)
  ON_BN_CLICKED(kClearAll, OnClearAll)
  ON_BN_CLICKED(kHideXrefs, OnHideXrefs)
  ON_BN_CLICKED(kTurnOff, OnTurnOff)
  ON_BN_CLICKED(kOverrides, OnViewportOverrides)
  ON_BN_CLICKED(6010, OnProperty)
  ON_BN_CLICKED(6011, OnProperty)
  ON_BN_CLICKED(6012, OnProperty)
  ON_BN_CLICKED(6013, OnProperty)
  ON_BN_CLICKED(6014, OnProperty)
  ON_BN_CLICKED(6015, OnProperty)
  ON_BN_CLICKED(6016, OnProperty)
  ON_BN_CLICKED(6017, OnProperty)
  ON_BN_CLICKED(6018, OnProperty)
  ON_BN_CLICKED(6019, OnProperty)
  ON_BN_CLICKED(6072, OnProperty)
  ON_BN_CLICKED(kClose, OnCloseButton)
  ON_BN_CLICKED(kHelp, OnHelpButton)
  ON_WM_CLOSE()
END_MESSAGE_MAP()

DlgLayerStatesMng::DlgLayerStatesMng() : CDialog(IDD, nullptr) {
  // Runs before the window exists, so only members are set. Whether a layout is active is read
  // once here, and EnableStateControls goes by that value while the dialog is open.
  database = workingDatabase();
  layoutActive = IsLayoutActiveSpace(database);
  currentStateText = OdString(LavrentText(6066).GetString());
}

// Serves both directions. DDX_Check works on an int, so the int32_t members pass through local
// copies and are assigned back; when writing to the boxes this changes nothing.
void DlgLayerStatesMng::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kStateList, stateList);
  for (int i = 0; i < kPropCount; ++i) {
    int value = properties[i];
    DDX_Check(dx, kPropertyBoxes[i], value);
    properties[i] = value;
  }
  int overrides = applyAsViewportOverrides, hide = hideXrefStates, turnOff = turnOffLayersNotInState;
  DDX_Check(dx, kOverrides, overrides);
  DDX_Check(dx, kHideXrefs, hide);
  DDX_Check(dx, kTurnOff, turnOff);
  applyAsViewportOverrides = overrides;
  hideXrefStates = hide;
  turnOffLayersNotInState = turnOff;
}

BOOL DlgLayerStatesMng::OnInitDialog() {
  // The base call attaches stateList to its control through DoDataExchange; the list cannot be
  // given styles or columns before that.
  const BOOL result = CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"LAVRENT", true);
  stateList.SetExtendedStyle(0x221);
  const struct { uint32_t text; int width; } columns[] = {{6041, 110}, {6042, 110}, {6043, 110}, {6044, 200}};
  for (int i = 0; i < 4; ++i) stateList.InsertColumn(i, LavrentText(columns[i].text).GetString(), LVCFMT_LEFT, columns[i].width);
  // The defaults come first and the stored options overwrite only what was found, so a missing
  // option keeps its default.
  for (int32_t& flag : properties) flag = 1;
  applyAsViewportOverrides = 1;
  {
    int32_t value = 0;
    if (LoadLayerStateOption(u"HideXrefLs", value)) hideXrefStates = value;
    if (LoadLayerStateOption(u"OffLayersNotInLs", value)) turnOffLayersNotInState = value;
    if (LoadLayerStateOption(u"PropAsVPOverrides", value)) applyAsViewportOverrides = value;
    // Has to come before RefillStateList, which begins by reading the boxes. Without it the boxes'
    // initial state would replace the options just loaded.
    UpdateData(FALSE);
  }
  RefillStateList();
  OdString last;
  GetLastRestoredLayerState(database, last);
  if (!last.isEmpty()) currentStateText = last;
  if (CWnd* status = GetDlgItem(kStatus))
    status->SetWindowText((LavrentText(6067) + CString(currentStateText.c_str())).GetString());
  // No row is selected after the fill, so the controls that act on a state start disabled.
  DisableStateControls();
  PvPrompts::updateDialogTitle(m_hWnd);
  if (CWnd* help = GetDlgItem(kHelp)) {
    help->EnableWindow(FALSE);
    help->ShowWindow(SW_HIDE);
  }
  return result;
}

BOOL DlgLayerStatesMng::PreTranslateMessage(MSG* msg) {
  if (msg->wParam == 27) OrvaSharedGlobals::SetEndMultipleCommand(true);
  return CDialog::PreTranslateMessage(msg);
}

// The window's close box comes through here. The Close button goes to OnCloseButton instead, which
// does not set the flag.
void DlgLayerStatesMng::OnClose() {
  OrvaSharedGlobals::SetEndMultipleCommand(true);
  CDialog::OnClose();
}

// -1 when nothing is selected. With several rows selected the first one counts, and the actions on
// a state work on that row alone.
int DlgLayerStatesMng::selectedRow() const {
  POSITION position = stateList.GetFirstSelectedItemPosition();
  return position ? stateList.GetNextSelectedItem(position) : -1;
}

OdString DlgLayerStatesMng::selectedName() const {
  const int row = selectedRow();
  return row < 0 ? OdString() : OdString(stateList.GetItemText(row, 0).GetString());
}

// Rebuilds the rows from the drawing, which also drops the selection. The names of the states in
// the loaded external references are collected first, because FillStateRows needs them to
// recognise which of the drawing's own states are copies of those.
void DlgLayerStatesMng::RefillStateList() {
  UpdateData(TRUE);
  stateList.DeleteAllItems();
  // stateStoredNames is not cleared here. RestoreListedState consults it only after finding the
  // name in this map, and FillStateRows fills both together, so an entry left over there is not
  // used.
  stateDatabaseIds.clear();
  OdStringArray scratch, xrefNames;
  if (OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database->getBlockTableId().openObject()); !blocks.isNull()) {
    for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(true, true); !it->done(); it->step()) {
      OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
      // Only references that are loaded and resolved are asked for their states.
      if (block.isNull() || !block->isFromExternalReference() || block->isUnloaded() || !block->isResolved()) continue;
      OdDbDatabase* xref = block->xrefDatabase(false);
      scratch.clear();
      OdString base;
      if (xref && ListLayerStateNames(xref, scratch) == 0) {
        base = block->pathName();
        // The file's name: after the last separator (the kit keeps the path in this system's form).
        const int slash = std::max(base.reverseFind(u'\\'), base.reverseFind(u'/'));
        if (slash >= 0) base = base.mid(slash + 1);
        // Drops a four-character extension; the max keeps the length from going negative for a
        // shorter name. A path ending in "Site.dwg" leaves "Site", and its state "Night" is then
        // looked for in the drawing as "Site__Night".
        base = base.left(std::max(0, base.getLength() - 4));
      }
      for (const OdString& name : scratch) xrefNames.append(base + u"__" + name);
    }
  }
  scratch.clear();
  if (ListLayerStateNames(database, scratch) == 0) FillStateRows(database, scratch, xrefNames);
  UpdateData(FALSE);
}

// Adds a row for each state of the drawing. A state counts as a copy when its name is among the
// prefixed names from the external references; it is left out while those are hidden, and
// otherwise gets fixed texts in place of the two checks.
void DlgLayerStatesMng::FillStateRows(OdDbDatabase* db, const OdStringArray& names, const OdStringArray& xrefNames) {
  int row = 0;
  for (const OdString& name : names) {
    const bool copy = std::find(xrefNames.begin(), xrefNames.end(), name) != xrefNames.end();
    if (copy && hideXrefStates == 1) continue;
    const int at = stateList.InsertItem(row++, name.c_str());
    stateDatabaseIds[name] = db;
    stateStoredNames[name] = name;
    OdString description;
    GetLayerStateDescription(db, name, description);
    if (copy) {
      stateList.SetItemText(at, 1, LavrentText(6065).GetString());
      stateList.SetItemText(at, 2, LavrentText(6062).GetString());
    } else {
      // Both start as false, so a check that delivers nothing shows the same texts as a negative
      // answer.
      bool inLayout = false, same = false;
      IsLayerStateInLayout(db, name, inLayout);
      IsLayerStateSameAsDrawing(db, name, same);
      stateList.SetItemText(at, 1, LavrentText(inLayout ? 6064 : 6063).GetString());
      stateList.SetItemText(at, 2, LavrentText(same ? 6061 : 6062).GetString());
    }
    stateList.SetItemText(at, 3, description.c_str());
  }
}

void DlgLayerStatesMng::enableControl(int id, bool enable) {
  if (CWnd* control = GetDlgItem(id)) control->EnableWindow(enable ? TRUE : FALSE);
}

// Boxes 6010 and 6011 are offered only outside a layout, 6012 and the viewport overrides only
// inside one. RestoreListedState and OnClearAll look at the enabled state of the boxes, so these
// lines decide more than appearance.
void DlgLayerStatesMng::EnableStateControls() {
  const int row = selectedRow();
  if (row < 0) return;
  for (int id : {int(kRestore), int(kSelectAll), int(kClearAll), 6013, 6014, 6015, 6016, 6017, 6018, 6019, 6072, int(kTurnOff)})
    enableControl(id, true);
  enableControl(6010, !layoutActive);
  enableControl(6011, !layoutActive);
  enableControl(6012, layoutActive);
  enableControl(kOverrides, layoutActive);
  // Text 6065 in the second column is the mark FillStateRows gives to a copy; such a state can be
  // restored but not changed here. The four buttons are only ever switched on at this point;
  // switching them off is the work of DisableStateControls when a row loses its selection.
  if (stateList.GetItemText(row, 1) != LavrentText(6065))
    for (int id : {int(kSave), int(kEdit), int(kDelete), int(kRename)}) enableControl(id, true);
  UpdateData(FALSE);
}

// New, Close and the box that hides external states are left alone, since they need no selected
// state.
void DlgLayerStatesMng::DisableStateControls() {
  for (int id : {int(kSave), int(kDelete), int(kRename), int(kRestore), int(kSelectAll), int(kClearAll), int(kEdit), 6010, 6011, 6012, 6013, 6014, 6015,
                 6016, 6017, 6072, 6018, 6019, int(kOverrides), int(kTurnOff)})
    enableControl(id, false);
  UpdateData(FALSE);
}

// Shows the ticks stored for the selected state. The leading :: reaches the free function of the
// same name, which this method would otherwise hide.
void DlgLayerStatesMng::LoadRestoreMask() {
  if (selectedRow() < 0) return;
  ::LoadRestoreMask(selectedName(), properties);
  UpdateData(FALSE);
}

void DlgLayerStatesMng::OnItemChanged(NMHDR* header, LRESULT* result) {
  auto* change = reinterpret_cast<NMLISTVIEW*>(header);
  *result = 0;
  // Notifications also arrive for changes of text or focus; only a gained or lost selection
  // switches the controls. Moving to another row sends one for the row left and one for the row
  // entered. LoadRestoreMask runs for all of them and returns at once when nothing is selected.
  if (change->uChanged & LVIF_STATE) {
    if (change->uNewState & LVIS_SELECTED) EnableStateControls();
    else if (change->uOldState & LVIS_SELECTED) DisableStateControls();
  }
  LoadRestoreMask();
}

// A double click restores all properties whatever the ticks say, and unlike OnRestore it does not
// store the ticks for the state. The boxes are still read first, for the viewport overrides and
// the turning off of layers.
void DlgLayerStatesMng::OnListDblClk(NMHDR*, LRESULT* result) {
  *result = 0;
  UpdateData(TRUE);
  if (selectedRow() < 0) return;
  RestoreListedState(selectedName(), true);
  EndDialog(IDCANCEL);
}

void DlgLayerStatesMng::OnNew() {
  DlgNewLayerState dialog;
  // 11 is the value DlgNewLayerState ends with once it has saved a state; any other result leaves
  // the list as it is.
  if (dialog.DoModal() == 11) RefillStateList();
}

void DlgLayerStatesMng::OnSave() {
  if (selectedRow() < 0) return;
  const OdString name = selectedName();
  const CString question = LavrentText(6055) + CString(name.c_str()) + u"?";
  if (MessageBoxW(m_hWnd, question.GetString(), LavrentText(6056).GetString(), MB_YESNO) == IDYES) {
    // The description is fetched before the state is saved over and written back afterwards, so it
    // survives whatever the save does to it.
    OdString description;
    GetLayerStateDescription(database, name, description);
    SaveLayerState(database, name, OdDbObjectId::kNull);
    OdDbLayerState::setDescription(database, name, description);
    RefillStateList();
  }
  DisableStateControls();
}

void DlgLayerStatesMng::OnEdit() {
  if (selectedRow() < 0) return;
  DlgLayerStateEdit dialog(selectedName());
  dialog.DoModal();
  // The edit dialog ends with IDCANCEL on OK as well, so its result tells nothing and the list is
  // refilled in either case.
  RefillStateList();
  DisableStateControls();
}

void DlgLayerStatesMng::OnRename() {
  const int row = selectedRow();
  if (row < 0) return;
  // Only opens the name cell for editing; the rename is made by the list when that edit ends.
  stateList.startCellEdit(row, 0);
}

void DlgLayerStatesMng::OnDelete() {
  if (selectedRow() < 0) return;
  const OdString name = selectedName();
  OdDbLayerState::remove(database, name);
  // The ticks are stored under the name. Left behind, they would be applied to a later state of
  // the same name.
  DeleteRestoreMask(name);
  RefillStateList();
  DisableStateControls();
}

// The ticks are read before the restore and stored under the state's name after it, so
// LoadRestoreMask shows the same choice when the state is next selected.
void DlgLayerStatesMng::OnRestore() {
  UpdateData(TRUE);
  if (selectedRow() < 0) return;
  const OdString name = selectedName();
  RestoreListedState(name, false);
  SaveRestoreMask(name, properties);
  EndDialog(IDCANCEL);
}

void DlgLayerStatesMng::OnSelectAll() {
  for (int32_t& flag : properties) flag = 1;
  UpdateData(FALSE);
}

// Clears the ticks, but a box bound to model space or to a layout keeps its value while it is
// disabled, since the user could not set it again here. The boxes are read first so that the kept
// values are the ones shown.
void DlgLayerStatesMng::OnClearAll() {
  UpdateData(TRUE);
  for (int i = 0; i < kPropCount; ++i) {
    const bool layoutBound = i == kPropOn || i == kPropFrozen || i == kPropCurrentViewport;
    CWnd* box = GetDlgItem(kPropertyBoxes[i]);
    if (!layoutBound || (box && box->IsWindowEnabled())) properties[i] = 0;
  }
  UpdateData(FALSE);
}

void DlgLayerStatesMng::OnHideXrefs() {
  UpdateData(TRUE);
  RefillStateList();
  SaveLayerStateOption(u"HideXrefLs", hideXrefStates);
}

void DlgLayerStatesMng::OnTurnOff() {
  UpdateData(TRUE);
  SaveLayerStateOption(u"OffLayersNotInLs", turnOffLayersNotInState);
}

void DlgLayerStatesMng::OnViewportOverrides() {
  UpdateData(TRUE);
  SaveLayerStateOption(u"PropAsVPOverrides", applyAsViewportOverrides);
}

// Reading the boxes at each click matters because other handlers call UpdateData(FALSE), which
// would put back the old ticks from the members.
void DlgLayerStatesMng::OnProperty() { UpdateData(TRUE); }

void DlgLayerStatesMng::OnCloseButton() { EndDialog(IDCANCEL); }

// Does the restoring for both the button and the double click. The entries are read from the
// state's own drawing but applied to the working one, and the screen is regenerated once at the
// end, after the layers have been turned off.
void DlgLayerStatesMng::RestoreListedState(const OdString& name, bool allProperties) {
  OdDbObjectId viewport;
  CWnd* overridesBox = GetDlgItem(kOverrides);
  // The box must be both ticked and enabled: its tick may come from the stored option while no
  // layout is active, and then the viewport id has to stay null.
  if (applyAsViewportOverrides == 1 && overridesBox && overridesBox->IsWindowEnabled()) viewport = ActiveViewportId();
  // A row renamed in place since the last refill is not in the maps: its state is the working drawing's.
  OdDbDatabase* source = database;
  OdString stored = name;
  if (auto it = stateDatabaseIds.find(name); it != stateDatabaseIds.end()) {
    if (it->second) source = it->second;
    if (auto s = stateStoredNames.find(name); s != stateStoredNames.end()) stored = s->second;
  }
  LayerStateEntryArray entries;
  ReadLayerStateEntries(source, stored, entries);
  const int32_t mask = allProperties ? kLsAll : RestoreMaskOf(properties);
  if (RestoreLayerState(database, entries, mask, viewport) == 0) MarkLastRestoredLayerState(database, name);
  // A separate step that does not depend on the restore's result or on the property mask: each
  // layer of the drawing whose id is missing from the state is turned off.
  if (turnOffLayersNotInState == 1) {
    OdDbObjectIdArray all, kept;
    GetAllLayerIds(database, all);
    GetLayerStateLayerIds(source, stored, kept);
    for (const OdDbObjectId& id : all) {
      if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
      if (OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite)); !layer.isNull())
        layer->setIsOff(true);
    }
  }
  ovRegen(nullptr);
}

// ---- Edit Layer State

BEGIN_MESSAGE_MAP(DlgLayerStateEdit, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, kEditList, OnItemChanged)
  ON_BN_CLICKED(kAddLayer, OnAdd)
  ON_BN_CLICKED(kRemoveLayer, OnRemove)
  ON_BN_CLICKED(kOk, OnOkButton)
  ON_BN_CLICKED(kCancel, OnCancelButton)
  ON_BN_CLICKED(kHelp, OnHelpButton)
END_MESSAGE_MAP()

DlgLayerStateEdit::DlgLayerStateEdit(const OdString& name) : CDialog(IDD, nullptr), stateName(name) {
  database = workingDatabase();
}

void DlgLayerStateEdit::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kEditList, layerList);
  DDX_Control(dx, kRemoveLayer, removeButton);
}

BOOL DlgLayerStateEdit::OnInitDialog() {
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"LAVRENT", true);
  CString title;
  GetWindowText(title);
  // Adds the state's name to the title the template text has just supplied, which is why the texts
  // are set first.
  SetWindowText((title + u":  " + CString(stateName.c_str())).GetString());
  const BOOL result = CDialog::OnInitDialog();
  layerList.SetExtendedStyle(0x23);
  // In the order of OrvaLayerStEditListCtrl::Column, as the cells are addressed through that enum.
  // A new column needs its place in both, and a new count in the loop below.
  const struct { uint32_t text; int width; } columns[] = {{6045, 110}, {6046, 30}, {6047, 85}, {6048, 50},
                                                          {6049, 50},  {6050, 80}, {6051, 80}, {6071, 80},
                                                          {6052, 75},  {6053, 50}, {6054, 85}};
  for (int i = 0; i < 11; ++i) layerList.InsertColumn(i, LavrentText(columns[i].text).GetString(), LVCFMT_LEFT, columns[i].width);
  layerList.SetImageList(&layerList.pictures, LVSIL_SMALL);
  layerList.DeleteAllItems();
  LayerStateEntryArray entries;
  ReadLayerStateEntries(database, stateName, entries);
  int row = 0;
  for (const LayerStateEntry& entry : entries) appendEntryRow(row++, entry);
  UpdateData(FALSE);
  PvPrompts::updateDialogTitle(m_hWnd);
  return result;
}

// The counterpart of readRow: what is not put into the row here is lost when the state is written
// back. The flags are kept as pictures with an empty text, the other values as text.
void DlgLayerStateEdit::appendEntryRow(int row, const LayerStateEntry& entry) {
  OdString name;
  GetLayerNameById(entry.layerId, name);
  OrvaLayerStEditListCtrl& l = layerList;
  const int at = l.InsertItem(row, name.c_str(), entry.isCurrent ? l.current : OrvaLayerStEditListCtrl::kNoPicture);
  auto picture = [&](int col, bool set, int yes, int no) {
    l.SetItemText(at, col, u"");
    l.setCellPicture(at, col, set ? yes : no);
  };
  // The first picture stands for a set flag. In this column set means off, whereas in the print
  // column it means plotted, so the pictures must not be swapped to look alike.
  picture(OrvaLayerStEditListCtrl::kOn, entry.isOff, l.layerOff, l.layerOn);
  picture(OrvaLayerStEditListCtrl::kFreeze, entry.isFrozen, l.frozen, l.thawed);
  picture(OrvaLayerStEditListCtrl::kLock, entry.isLocked, l.locked, l.unlocked);
  l.SetItemText(at, OrvaLayerStEditListCtrl::kColor, win::intToText(entry.colorIndex).c_str());
  OdDbObjectId linetype;
  ovdbGetObjectId(linetype, entry.linetype);
  OdString linetypeName;
  GetLinetypeNameById(linetype, linetypeName);
  l.SetItemText(at, OrvaLayerStEditListCtrl::kLinetype, linetypeName.c_str());
  CString weightText;
  int weightPicture = -1;
  // Above 211 the function produces nothing, and the cell is left without text or picture.
  if (l.getLineweightDisplay(entry.lineWeight, weightText, weightPicture)) {
    l.SetItemText(at, OrvaLayerStEditListCtrl::kLineweight, weightText.GetString());
    l.setCellPicture(at, OrvaLayerStEditListCtrl::kLineweight, weightPicture);
  }
  l.SetItemText(at, OrvaLayerStEditListCtrl::kTransparency, win::intToText(transparencyPercent(entry.transparency)).c_str());
  l.SetItemText(at, OrvaLayerStEditListCtrl::kPrintStyle, entry.plotStyleName.c_str());
  picture(OrvaLayerStEditListCtrl::kPrint, entry.isPlottable, l.plotted, l.notPlotted);
  picture(OrvaLayerStEditListCtrl::kNewVpFreeze, entry.isFrozenInNewViewports, l.newVpFrozen, l.newVpThawed);
}

// Rebuilds an entry from what the row shows, with the layer and the linetype looked up by name in
// the drawing.
LayerStateEntry DlgLayerStateEdit::readRow(int row) const {
  const OrvaLayerStEditListCtrl& l = layerList;
  LayerStateEntry entry;
  entry.layerName = OdString(l.GetItemText(row, OrvaLayerStEditListCtrl::kName).GetString());
  FindLayerIdByName(database, entry.layerName, entry.layerId);
  // The test for picture >= 0 keeps a picture that was not loaded, with position -1, from matching
  // a cell that holds -1 too.
  auto shows = [&](int col, int picture) { return picture >= 0 && l.cellPicture(row, col) == picture; };
  entry.isCurrent = shows(OrvaLayerStEditListCtrl::kName, l.current);
  entry.isOff = shows(OrvaLayerStEditListCtrl::kOn, l.layerOff);
  entry.isFrozen = shows(OrvaLayerStEditListCtrl::kFreeze, l.frozen);
  entry.isLocked = shows(OrvaLayerStEditListCtrl::kLock, l.locked);
  entry.isPlottable = shows(OrvaLayerStEditListCtrl::kPrint, l.plotted);
  entry.isFrozenInNewViewports = shows(OrvaLayerStEditListCtrl::kNewVpFreeze, l.newVpFrozen);
  CString color = l.GetItemText(row, OrvaLayerStEditListCtrl::kColor);
  color.Trim();
  entry.colorIndex = int16_t(win::toInt(color.GetString()));
  OdDbObjectId linetype;
  FindLinetypeIdByName(database, OdString(l.GetItemText(row, OrvaLayerStEditListCtrl::kLinetype).GetString()), linetype);
  ovdbGetSdsName(entry.linetype, linetype);
  CString word = l.GetItemText(row, OrvaLayerStEditListCtrl::kLineweight);
  word.Trim();
  // Keeps only the first word, so that a unit after the number does not get into the digits.
  if (const int blank = word.Find(u' '); blank >= 0) word = word.Left(blank);
  if (word == u"Default") {
    // -3 is the lineweight value that stands for the drawing's default; the word is compared
    // exactly as the cell shows it.
    entry.lineWeight = -3;
  } else {
    // "0.25" gives 25: the first, third and fourth characters.
    CString digits;
    // Index 1 is the decimal point, so "2.11" gives 211. The length test skips the places a
    // shorter text does not have.
    for (int i : {0, 2, 3})
      if (i < word.GetLength()) digits += CString(std::u16string(1, word.GetAt(i)).c_str());
    entry.lineWeight = int16_t(win::toInt(digits.GetString()));
  }
  entry.plotStyleName = OdString(l.GetItemText(row, OrvaLayerStEditListCtrl::kPrintStyle).GetString());
  CString percent = l.GetItemText(row, OrvaLayerStEditListCtrl::kTransparency);
  percent.Trim();
  entry.transparency = transparencyOfPercent(win::toInt(percent.GetString()));
  // No column shows this flag, so it cannot be recovered from the row.
  entry.isFrozenInCurrentViewport = false;
  return entry;
}

void DlgLayerStateEdit::OnItemChanged(NMHDR*, LRESULT* result) {
  *result = 0;
  removeButton.EnableWindow(layerList.GetSelectedCount() > 0 ? TRUE : FALSE);
}

// Offers the layers that have no row yet, compared by id. The chosen ones are only added as rows;
// the state itself changes when OnOkButton writes it.
void DlgLayerStateEdit::OnAdd() {
  OdDbObjectIdArray listed, all, candidates;
  for (int row = 0; row < layerList.GetItemCount(); ++row) {
    OdDbObjectId id;
    FindLayerIdByName(database, OdString(layerList.GetItemText(row, 0).GetString()), id);
    listed.append(id);
  }
  GetAllLayerIds(database, all);
  for (const OdDbObjectId& id : all)
    if (std::find(listed.begin(), listed.end(), id) == listed.end()) candidates.append(id);
  if (candidates.isEmpty()) {
    MessageBoxW(m_hWnd, LavrentText(6057).GetString(), LavrentText(6058).GetString(), MB_OK);
    return;
  }
  DlgLayersToAddToLayerState dialog(candidates);
  // 11 means that the selection was confirmed.
  if (dialog.DoModal() != 11) return;
  for (const OdDbObjectId& id : dialog.chosenLayers) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject());
    if (layer.isNull()) continue;
    // A new row starts from the values the layer has in the drawing at this moment.
    LayerStateEntry entry;
    entry.layerId = id;
    entry.isOff = layer->isOff();
    entry.isFrozen = layer->isFrozen();
    entry.isLocked = layer->isLocked();
    entry.isPlottable = layer->isPlottable();
    entry.isFrozenInNewViewports = layer->VPDFLT();
    entry.colorIndex = layer->color().colorIndex();
    entry.lineWeight = int16_t(layer->lineWeight());
    ovdbGetSdsName(entry.linetype, layer->linetypeObjectId());
    entry.plotStyleName = layer->plotStyleName();
    entry.transparency = oddbLayerTransparencyValue(*layer);
    appendEntryRow(layerList.GetItemCount(), entry);
  }
}

void DlgLayerStateEdit::OnRemove() {
  int removed = 0;
  // Each deletion moves the later rows up by one, so the number already removed is subtracted:
  // rows 2, 5 and 6 are deleted as 2, 4 and 4. This works only with ascending rows.
  for (int row : selectedRows(layerList)) layerList.DeleteItem(row - removed++);
  removeButton.EnableWindow(layerList.GetSelectedCount() > 0 ? TRUE : FALSE);
}

void DlgLayerStateEdit::OnOkButton() {
  LayerStateEntryArray entries;
  OdString current;
  for (int row = 0; row < layerList.GetItemCount(); ++row) {
    entries.append(readRow(row));
    // The current layer is the one whose row carries the current picture. If several do, the last
    // one wins; if none does, the name stays empty.
    if (entries.last().isCurrent) current = entries.last().layerName;
  }
  if (WriteLayerStateEntries(database, stateName, entries, current) != 0)
    MessageBoxW(m_hWnd, LavrentText(6068).GetString(), LavrentText(6069).GetString(), MB_OK);
  EndDialog(IDCANCEL);
}

// ---- New Layer State

BEGIN_MESSAGE_MAP(DlgNewLayerState, CDialog)
  ON_EN_CHANGE(kNameBox, OnNameChanged)
  ON_EN_CHANGE(kDescriptionBox, OnDescriptionChanged)
  ON_BN_CLICKED(kOk, OnOkButton)
  ON_BN_CLICKED(kCancel, OnCancelButton)
  ON_BN_CLICKED(kHelp, OnHelpButton)
END_MESSAGE_MAP()

DlgNewLayerState::DlgNewLayerState() : CDialog(IDD, nullptr) { database = workingDatabase(); }

void DlgNewLayerState::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kOk, okButton);
  DDX_Text(dx, kNameBox, stateName);
  DDX_Text(dx, kDescriptionBox, description);
  DDX_Control(dx, kNameBox, nameBox);
}

BOOL DlgNewLayerState::OnInitDialog() {
  CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"LAVRENT", true);
  nameBox.SetFocus();
  PvPrompts::updateDialogTitle(m_hWnd);
  // FALSE because the focus was set here; with TRUE the dialog would move it to its first control.
  return FALSE;
}

void DlgNewLayerState::OnNameChanged() {
  UpdateData(TRUE);
  const CString typed = stateName;
  // Only leading blanks go while typing, since a trailing one may be the gap before the next word;
  // OnOkButton trims both ends. Writing the text back can raise this notification again, but by
  // then nothing is left to trim and the text is not set a second time.
  stateName.TrimLeft();
  if (stateName != typed) nameBox.SetWindowText(stateName.GetString());
  okButton.EnableWindow(stateName.IsEmpty() ? FALSE : TRUE);
}

void DlgNewLayerState::OnDescriptionChanged() {
  UpdateData(TRUE);
  // The limit is 150 characters, and pasted text is cut in the same way. A notification caused by
  // the shortened text finds 150 and stops.
  if (description.GetLength() > 150) {
    description = description.Left(150);
    if (CWnd* box = GetDlgItem(kDescriptionBox)) box->SetWindowText(description.GetString());
  }
}

// An empty or a taken name keeps the dialog open with OK disabled until OnNameChanged sees new
// text. Otherwise the state is saved first and then given its description, which needs a state to
// belong to.
void DlgNewLayerState::OnOkButton() {
  UpdateData(TRUE);
  stateName.Trim();
  const OdString name(stateName.GetString());
  if (name.isEmpty()) {
    okButton.EnableWindow(FALSE);
    UpdateData(FALSE);
    return;
  }
  if (OdDbLayerState::has(database, name)) {
    stateName.Empty();
    okButton.EnableWindow(FALSE);
    UpdateData(FALSE);
    MessageBoxW(m_hWnd, u"There already exists a layer state with this name.", u"Error", MB_OK);
    return;
  }
  SaveLayerState(database, name, OdDbObjectId::kNull);
  description.Trim();
  if (!description.IsEmpty()) OdDbLayerState::setDescription(database, name, OdString(description.GetString()));
  // Ticks stored for an earlier state of this name must not be taken over by the new one.
  DeleteRestoreMask(name);
  EndDialog(11);
}

// ---- Select Layers to Add

BEGIN_MESSAGE_MAP(DlgLayersToAddToLayerState, CDialog)
  ON_BN_CLICKED(kOk, OnOkButton)
  ON_BN_CLICKED(kCancel, OnCancelButton)
  ON_BN_CLICKED(kHelp, OnHelpButton)
END_MESSAGE_MAP()

DlgLayersToAddToLayerState::DlgLayersToAddToLayerState(const OdDbObjectIdArray& candidates)
    : CDialog(IDD, nullptr), candidateLayers(candidates) {
  database = workingDatabase();
}

void DlgLayersToAddToLayerState::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  DDX_Control(dx, kAddList, layerList);
}

BOOL DlgLayersToAddToLayerState::OnInitDialog() {
  const BOOL result = CDialog::OnInitDialog();
  PvPrompts::setDialogAndControlText(m_hWnd, IDD, u"LAVRENT", true);
  layerList.SetExtendedStyle(0x21);
  layerList.InsertColumn(0, LavrentText(6041).GetString(), LVCFMT_LEFT, 110);
  layerList.InsertColumn(1, LavrentText(6044).GetString(), LVCFMT_LEFT, 240);
  int row = 0;
  for (const OdDbObjectId& id : candidateLayers) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject());
    if (layer.isNull()) return result;
    const int at = layerList.InsertItem(row++, layer->getName().c_str());
    layerList.SetItemText(at, 1, layer->description().c_str());
  }
  PvPrompts::updateDialogTitle(m_hWnd);
  return result;
}

// Rows are turned back into ids by the layer's name, so the result does not depend on row numbers
// matching candidateLayers. Confirming without a selection returns an empty array, and OnAdd then
// adds nothing.
void DlgLayersToAddToLayerState::OnOkButton() {
  for (int row : selectedRows(layerList)) {
    OdDbObjectId id;
    FindLayerIdByName(database, OdString(layerList.GetItemText(row, 0).GetString()), id);
    chosenLayers.append(id);
  }
  EndDialog(11);
}

// ---- LAYERSTATE

void RunLayerStatesManager() {
  // The constructor already asks for a text, so the caller has to set the resource handle before
  // this point, as layerStateCommand does. The dialog's result is not needed: whatever the user
  // chose has been carried out by the time it closes.
  DlgLayerStatesMng dialog;
  dialog.DoModal();
}
