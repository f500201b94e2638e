// The explorer window's command surface: its toolbars, the menu items of the current category, the
// command table and the model's notices that change them.
#include <functional>
#include <vector>

#include "OEXP_CDetailView.h"
#include "OEXP_CItemListView.h"
#include "OEXP_Explorer.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "sds.h"

namespace {

const char16_t* const kResourceGroup = u"ORVAEXPLORERRES";

const UINT kMainButtons[] = {6052, 9527, ID_SEPARATOR, 40089, 40091, 40087, ID_SEPARATOR, 9529, 40116, ID_SEPARATOR, 40118, 40120};
// createToolBars gives positions 0 and 1 the check-group style, and addCategoryItems checks 41002
// for thumbnails or 41000 for the list, so this pair has to stay first. The same holds for the
// first two reference buttons.
const UINT kBlockButtons[] = {41002, 41000, ID_SEPARATOR, 41004, 41008, 41006, ID_SEPARATOR, 43012};
const UINT kReferenceButtons[] = {43002, 43000, ID_SEPARATOR, 43004, ID_SEPARATOR, 43006, ID_SEPARATOR, 43008, 43010};
const UINT kViewButtons[] = {60045};
const UINT kHelpButtons[] = {6054};
// Top alignment with tool tips and fly-by texts.
constexpr DWORD kBarStyle = 0x2935;

// appendItems recognises a separator by id 0 and looks up textId only for the other items.
struct MenuItem {
  UINT id;
  UINT textId;  // 0: a separator
};
using MenuItems = std::vector<MenuItem>;
// What a category adds while it is current: to the second menu (the first for dimension styles).
const MenuItems& categoryItems(int category) {
  // removeCategoryItems deletes as many entries as the list holds, so a list must have the same
  // length at removal as when it was appended. Constant lists keep that true.
  static const MenuItems layers{{0, 0}, {1137, 10129}};
  // The ids 1138 to 1141 must stay consecutive, because they are turned into the sizes 0 to 3 by
  // adding to or subtracting from 1138. The references do the same with 1144 to 1147.
  static const MenuItems blocks{{0, 0}, {1138, 10131}, {1139, 10134}, {1140, 10132}, {1141, 10133}, {41000, 10114}};
  static const MenuItems references{{0, 0}, {1144, 10131}, {1145, 10134}, {1146, 10132}, {1147, 10133}, {43000, 10114}};
  static const MenuItems dimensions{{0, 0}, {1142, 10130}};
  static const MenuItems none;
  switch (category) {
    case 0: return layers;
    case 6: return blocks;
    case 7: return dimensions;
    case 8: return references;
    default: return none;
  }
}
// What the references add to the first menu besides.
const MenuItems kReferenceOperations{{0, 0}, {1149, 10175}, {1150, 10172}, {1151, 10173}, {1152, 10174}};

// Reads the window's own style bit, so a bar still counts as visible while the frame around it is
// hidden. The handle test covers bars that are not created yet.
bool visible(CWnd& window) { return window.GetSafeHwnd() && (window.GetStyle() & WS_VISIBLE); }

void setItemText(CMenu* menu, UINT id, const OvString& text) {
  // An empty text leaves the entry as it is, so a text that could not be had does not blank a menu
  // item.
  if (menu && !text.isEmpty()) menu->ModifyMenu(id, MF_BYCOMMAND | MF_STRING, id, text.c_str());
}

// Appends the items; their position, or -1 when one could not be appended (those appended go again).
int appendItems(CMenu* menu, const MenuItems& items, const std::function<OvString(UINT)>& text) {
  if (!menu) return -1;
  // The position identifies the group later, since separators have no id of their own. With 12
  // entries in the menu, the two layer items land at 12 and 13 and the answer is 12.
  const int position = menu->GetMenuItemCount();
  for (const MenuItem& item : items) {
    const BOOL done = item.id == 0 ? menu->AppendMenu(MF_SEPARATOR)
                                   : menu->AppendMenu(MF_STRING, item.id, text(item.textId).c_str());
    if (!done) {
      while (menu->GetMenuItemCount() > position) menu->DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
      return -1;
    }
  }
  return position;
}

void removeItems(CMenu* menu, int position, size_t count) {
  if (!menu || position < 0) return;
  // Each deletion moves the following entries up, so the same position is deleted again and again.
  // The count test ends the loop early if the menu has become shorter than expected.
  for (size_t i = 0; i < count && menu->GetMenuItemCount() > position; ++i)
    menu->DeleteMenu(static_cast<UINT>(position), MF_BYPOSITION);
}

}  // namespace

CMenu* OEXP_Explorer::firstMenu() const {
  // A frame without a menu bar gives null here, which the callers and the menu helpers accept.
  CMenu* bar = GetMenu();
  return bar ? bar->GetSubMenu(0) : nullptr;
}

CMenu* OEXP_Explorer::secondMenu() const {
  CMenu* bar = GetMenu();
  return bar ? bar->GetSubMenu(1) : nullptr;
}

// ---------------------------------------------------------------- toolbars

bool OEXP_Explorer::createToolBar(COrvaToolBar& bar, UINT bitmap, UINT title, const UINT* buttons, int count) {
  if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | kBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) return false;
  bar.ModifyStyle(0, TBSTYLE_FLAT);
  if (!bar.imageList().Create(16, 16, ILC_COLOR24 | ILC_MASK, 1, 1)) return false;
  CBitmap picture;
  {
    // LoadBitmap searches the current resource module, so the explorer's own is set for this one
    // call. The previous one is put back before the result is tested, so a failed load does not
    // leave it changed.
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(m_resources);
    const BOOL loaded = picture.LoadBitmap(bitmap);
    AfxSetResourceHandle(previous);
    if (!loaded) return false;
  }
  // Light grey (192, 192, 192) in the picture becomes the transparent colour through the list's
  // mask.
  if (bar.imageList().Add(&picture, RGB(192, 192, 192)) < 0) return false;
  // The control just refers to the list and does not own it; the toolbar object holds it and
  // deletes it in its destructor.
  bar.GetToolBarCtrl().SetImageList(&bar.imageList());
  if (!bar.SetButtons(buttons, count)) return false;
  bar.SetWindowText(text(title).c_str());
  bar.EnableDocking(CBRS_ALIGN_ANY);
  return true;
}

bool OEXP_Explorer::createUcsToolBar() {
  CUCSToolBar& bar = m_ucsBar;
  if (!bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | kBarStyle, CRect(0, 0, 0, 0), AFX_IDW_TOOLBAR)) return false;
  bar.ModifyStyle(0, TBSTYLE_FLAT);
  // The single button is a placeholder: it reserves the room on the bar that the drop-down box is
  // then laid over. Box and button share the id.
  const UINT button = CUCSToolBar::kBoxId;
  if (!bar.SetButtons(&button, 1)) return false;
  bar.GetToolBarCtrl().EnableButton(CUCSToolBar::kBoxId, TRUE);
  CRect rect;
  bar.GetItemRect(0, &rect);
  // Taken before the rectangle grows, because the added 100 is room for the dropped-down list and
  // must not make the bar taller. A button of 23 by 22 gives a box rectangle of 143 by 122, but a
  // bar button of 143 by 22.
  const int buttonHeight = rect.Height();
  rect.right += 120;
  rect.bottom += 100;
  if (!bar.box().Create(CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_AUTOHSCROLL | WS_VSCROLL | WS_CHILD, rect, &bar,
                        CUCSToolBar::kBoxId))
    return false;
  bar.SetSizes(CSize(rect.Width(), buttonHeight), CSize(16, 15));
  bar.SetWindowText(text(60043).c_str());
  bar.EnableDocking(CBRS_ALIGN_ANY);
  // The box is created without WS_VISIBLE and shown after it has been filled. It must exist by
  // now, since fillUcsBox returns at once without a box window.
  fillUcsBox();
  bar.box().ShowWindow(SW_SHOW);
  return true;
}

bool OEXP_Explorer::createToolBars() {
  if (!createToolBar(toolBar(kMain), 6050, 10026, kMainButtons, static_cast<int>(std::size(kMainButtons)))) return false;
  refreshRegenButton();
  COrvaToolBar& blocks = toolBar(kBlocks);
  if (!createToolBar(blocks, 1342, 10028, kBlockButtons, static_cast<int>(std::size(kBlockButtons)))) return false;
  blocks.SetButtonStyle(0, TBBS_CHECKGROUP);
  blocks.SetButtonStyle(1, TBBS_CHECKGROUP);
  blocks.GetToolBarCtrl().EnableButton(41004, FALSE);
  blocks.GetToolBarCtrl().EnableButton(41006, FALSE);
  COrvaToolBar& references = toolBar(kReferences);
  if (!createToolBar(references, 1442, 41100, kReferenceButtons, static_cast<int>(std::size(kReferenceButtons))))
    return false;
  references.SetButtonStyle(0, TBBS_CHECKGROUP);
  references.SetButtonStyle(1, TBBS_CHECKGROUP);
  references.GetToolBarCtrl().EnableButton(43004, FALSE);
  references.GetToolBarCtrl().EnableButton(43010, TRUE);
  if (!createUcsToolBar()) return false;
  if (!createToolBar(toolBar(kViews), 10113, 10035, kViewButtons, 1)) return false;
  if (!createToolBar(toolBar(kHelp), 1085, 2710, kHelpButtons, 1)) return false;
  refreshRegenButton();
  return true;
}

void OEXP_Explorer::initialDocking() {
  EnableDocking(CBRS_ALIGN_ANY);
  DockControlBar(&toolBar(kMain));
  // These four bars belong to single categories and are brought up by addCategoryItems when theirs
  // is current. The help bar is not touched here, because it is docked again on each change of
  // category.
  for (ToolBar hidden : {kReferences, kUcs, kViews, kBlocks}) ShowControlBar(&toolBar(hidden), FALSE, FALSE);
}

void OEXP_Explorer::dockBeside(CControlBar& bar, CControlBar& beside) {
  CRect rect;
  beside.GetWindowRect(&rect);
  // The bar is docked at the other bar's rectangle moved one pixel to the right, which places it
  // after that bar in the same row. The other bar's window rectangle must therefore be up to date.
  rect.OffsetRect(1, 0);
  DockControlBar(&bar, AFX_IDW_TOOLBAR, &rect);
}

// ---------------------------------------------------------------- category items

void OEXP_Explorer::removeCategoryItems(int category) {
  const size_t c = static_cast<size_t>(category);
  CMenu* target = category == 7 ? firstMenu() : secondMenu();
  // -1 means that nothing of this category is in the menu, so a second removal does nothing. The
  // position is reset at once so that the items can be appended again later.
  if (m_menuPositions[c] != -1) {
    removeItems(target, m_menuPositions[c], categoryItems(category).size());
    m_menuPositions[c] = -1;
    // Blocks and references put their own wording on commands 9527 and 9529 while current; the
    // initial texts are restored with the removal.
    if (category == 6 || category == 8) setItemText(firstMenu(), 9527, m_initialCurrentText);
    if (category == 8) setItemText(firstMenu(), 9529, m_initialDeleteText);
  }
  if (m_firstMenuPositions[c] != -1) {
    removeItems(firstMenu(), m_firstMenuPositions[c], kReferenceOperations.size());
    m_firstMenuPositions[c] = -1;
  }
  if (category == 6 && visible(toolBar(kBlocks))) ShowControlBar(&toolBar(kBlocks), FALSE, FALSE);
  if (category == 8 && visible(toolBar(kReferences))) ShowControlBar(&toolBar(kReferences), FALSE, FALSE);
}

void OEXP_Explorer::addCategoryItems(int category) {
  const size_t c = static_cast<size_t>(category);
  auto texts = [this](UINT id) { return text(id); };
  const MenuItems& items = categoryItems(category);
  // The position test keeps the items from being appended twice. The code below it runs on each
  // call, so calling this again for the current category refreshes the check marks and buttons.
  if (!items.empty() && m_menuPositions[c] == -1) {
    m_menuPositions[c] = appendItems(category == 7 ? firstMenu() : secondMenu(), items, texts);
    if (m_menuPositions[c] != -1 && (category == 6 || category == 8)) setItemText(firstMenu(), 9527, text(10170));
    if (m_menuPositions[c] != -1 && category == 8) setItemText(firstMenu(), 9529, text(10073));
  }
  if (category == 8 && m_firstMenuPositions[c] == -1) m_firstMenuPositions[c] = appendItems(firstMenu(), kReferenceOperations, texts);

  CMenu* second = secondMenu();
  auto check = [second](UINT id, bool on) {
    if (second) second->CheckMenuItem(id, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  };
  if (category == 0) check(1137, m_model->showDependentLayers());
  if (category == 6 || category == 8) {
    const bool blocks = category == 6;
    const int mode = blocks ? m_model->blocksDisplayMode() : m_model->referencesDisplayMode();
    const int size = blocks ? m_model->blocksSizeIndex() : m_model->referencesSizeIndex();
    const UINT first = blocks ? 1138 : 1144;
    // A size is marked in mode 0 alone, the thumbnails. For blocks, mode 0 with size 2 checks
    // 1140; mode 1 clears all four and checks 41000 instead.
    for (int i = 0; i < 4; ++i) check(first + static_cast<UINT>(i), mode == 0 && size == i);
    check(blocks ? 41000 : 43000, mode == 1);
  }

  CControlBar* own = category == 6   ? static_cast<CControlBar*>(&toolBar(kBlocks))
                     : category == 8 ? &toolBar(kReferences)
                     : category == 3 ? &toolBar(kUcs)
                     : category == 4 ? &toolBar(kViews)
                                     : nullptr;
  if (own) {
    // A bar that is already showing is not docked again, so it stays where it is; for coordinate
    // systems its box is just filled anew.
    if (!visible(*own)) {
      dockBeside(*own, toolBar(kMain));
      // Gives the newly docked bar its real rectangle, which the help bar is placed by further
      // down.
      RecalcLayout();
      ShowControlBar(own, TRUE, FALSE);
    } else if (category == 3) {
      fillUcsBox();
    }
  }
  if (category == 6 || category == 8) {
    const bool list = (category == 6 ? m_model->blocksDisplayMode() : m_model->referencesDisplayMode()) == 1;
    CToolBarCtrl& bar = toolBar(category == 6 ? kBlocks : kReferences).GetToolBarCtrl();
    const UINT listButton = category == 6 ? 41000 : 43000, thumbnails = category == 6 ? 41002 : 43002;
    // The two buttons are set as a pair from the model's mode, so the toolbar agrees with the
    // check marks in the menu.
    bar.CheckButton(listButton, list);
    bar.CheckButton(thumbnails, !list);
  }
  // The help bar comes last, after the category's own bar or, when there is none, after the main
  // bar.
  dockBeside(toolBar(kHelp), own ? *own : static_cast<CControlBar&>(toolBar(kMain)));
  ShowControlBar(&toolBar(kHelp), TRUE, FALSE);
}

void OEXP_Explorer::applyCategoryItems() {
  // While the main bar is hidden neither menus nor bars follow the category. toggleToolBars calls
  // this again once the bar is back.
  if (!m_model || !visible(toolBar(kMain))) return;
  const int current = m_model->getCategory();
  // The other categories' items go before the current ones are appended. The stored positions are
  // plain indexes into shared menus, so items of two categories at once would make the position of
  // the later group wrong when the earlier one is removed.
  for (int category = 0; category < 10; ++category)
    if (category != current) removeCategoryItems(category);
  if (current != 3 && visible(toolBar(kUcs))) {
    fillUcsBox();
    ShowControlBar(&toolBar(kUcs), FALSE, FALSE);
  }
  if (current != 4 && visible(toolBar(kViews))) ShowControlBar(&toolBar(kViews), FALSE, FALSE);
  // A category outside 0 to 9, such as -1 for none, leaves just the main and help bars.
  if (current >= 0 && current < 10) addCategoryItems(current);
  else {
    dockBeside(toolBar(kHelp), toolBar(kMain));
    ShowControlBar(&toolBar(kHelp), TRUE, FALSE);
  }
  DrawMenuBar();
}

// ---------------------------------------------------------------- switches

void OEXP_Explorer::refreshRegenButton() {
  if (!m_model || !database()) return;
  m_regenFlag = m_model->getRegenMode() == 1;
  // The flag can be refreshed before the main bar has a window, hence the handle test.
  if (toolBar(kMain).GetSafeHwnd()) toolBar(kMain).GetToolBarCtrl().PressButton(40120, m_regenFlag);
}

void OEXP_Explorer::toggleRegeneration() {
  if (!database()) return;
  // The member is the state being switched: the button and REGENMODE are both set from its new
  // value. refreshRegenButton reads it back from the model.
  m_regenFlag = !m_regenFlag;
  toolBar(kMain).GetToolBarCtrl().PressButton(40120, m_regenFlag);
  writeInt(u"REGENMODE", m_regenFlag ? 1 : 0);
}

void OEXP_Explorer::toggleToolBars() {
  CMenu* second = secondMenu();
  // The main bar's visibility stands for that of the whole set: if it is showing, every enabled
  // bar is hidden.
  if (visible(toolBar(kMain))) {
    for (ToolBar which : {kMain, kHelp, kBlocks, kReferences, kUcs, kViews})
      if (toolBar(which).IsWindowEnabled()) ShowControlBar(&toolBar(which), FALSE, FALSE);
    if (second) second->CheckMenuItem(9533, MF_BYCOMMAND | MF_UNCHECKED);
  } else {
    // The main bar has to be shown first, because applyCategoryItems returns early without it.
    // That call then brings up the category's bar and the help bar.
    if (toolBar(kMain).IsWindowEnabled()) ShowControlBar(&toolBar(kMain), TRUE, FALSE);
    if (second) second->CheckMenuItem(9533, MF_BYCOMMAND | MF_CHECKED);
    applyCategoryItems();
  }
  RecalcLayout();
  Invalidate();
  UpdateWindow();
}

void OEXP_Explorer::toggleStatusBar() {
  CMenu* second = secondMenu();
  // The state before the switch, so the bar and the check mark below both take the opposite.
  const bool shown = visible(m_statusBar);
  ShowControlBar(&m_statusBar, !shown, FALSE);
  if (second) second->CheckMenuItem(9534, MF_BYCOMMAND | (shown ? MF_UNCHECKED : MF_CHECKED));
  if (m_model) m_model->notifyCurrentChanged(true);
}

void OEXP_Explorer::fillUcsBox() {
  if (!m_model || !database() || !m_ucsBar.box().GetSafeHwnd()) return;
  CComboBox& box = m_ucsBar.box();
  box.ResetContent();
  box.AddString(text(10142, u"*WORLD*").c_str());
  OdStringArray names;
  ListUcsNames(names, database());
  for (const OdString& name : names) box.AddString(name.c_str());
  const OvString base = m_model->getUcsBaseName(database());
  // Entry 0 is the world system. It stays selected when the base name is empty or not in the list,
  // and the search starts at 1 to pass over it. With the names A and B and the base B the result
  // is 2; the box is created without sorting, so this order holds.
  int selected = 0;
  if (!base.isEmpty())
    for (int i = 1; i < box.GetCount(); ++i) {
      CString entry;
      box.GetLBText(i, entry);
      if (OvString(entry.GetString()) == base) {
        selected = i;
        break;
      }
    }
  box.SetCurSel(selected);
}

void OEXP_Explorer::setPasteAvailable(bool available) {
  // Menu item, button and this member change together; runCommand tests the member before it
  // pastes.
  m_pasteAvailable = available;
  if (CMenu* first = firstMenu()) first->EnableMenuItem(40087, MF_BYCOMMAND | (available ? MF_ENABLED : MF_GRAYED));
  if (toolBar(kMain).GetSafeHwnd()) toolBar(kMain).GetToolBarCtrl().EnableButton(40087, available);
  DrawMenuBar();
}

// ---------------------------------------------------------------- the model's notices

void OEXP_Explorer::currentChanged(bool) {
  refreshRegenButton();
  updateCaption();
  applyCategoryItems();
}

void OEXP_Explorer::idleChanged(int unused) {
  // A non-zero argument just activates the host's window and leaves the explorer shown or hidden
  // as it is.
  if (unused) {
    if (m_hostMainWindow) m_hostMainWindow->SetActiveWindow();
    return;
  }
  if (!m_model) return;
  if (!m_model->isIdle()) {
    // The host is activated before the explorer hides; otherwise Windows would choose the next
    // active window itself.
    if (m_hostMainWindow) m_hostMainWindow->SetActiveWindow();
    ShowWindow(SW_HIDE);
  } else {
    ShowWindow(SW_SHOWNORMAL);
    Invalidate();
    UpdateWindow();
  }
}

void OEXP_Explorer::blocksDisplayChanged(bool) { applyCategoryItems(); }
void OEXP_Explorer::referencesDisplayChanged(bool) { applyCategoryItems(); }
void OEXP_Explorer::layoutsDisplayChanged(bool) { applyCategoryItems(); }

void OEXP_Explorer::recordsChanged() {
  // An emptied clipboard buffer switches paste off. A filled one does not switch it on here; the
  // copy commands in runCommand do that.
  if (m_model && m_model->clipboardBuffer().ids.isEmpty()) setPasteAvailable(false);
  if (m_model && m_model->getCategory() == 3) fillUcsBox();
}

// ---------------------------------------------------------------- commands

BOOL OEXP_Explorer::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // A non-zero lParam marks a notification from a control, which CUCSToolBar sends on to the
  // frame. Just an accepted choice changes the coordinate system, but the box's other
  // notifications end here too.
  if (id == CUCSToolBar::kBoxId && lParam) {
    if (code == CBN_SELENDOK && m_model && database()) {
      CComboBox& box = m_ucsBar.box();
      CString chosen;
      if (box.GetCurSel() >= 0) box.GetLBText(box.GetCurSel(), chosen);
      // The smart pointer keeps the drawing open for the length of the call.
      OdDbDatabasePtr held = m_model->getDatabase();
      m_model->setUcsBase(OvString(chosen.GetString()), held.get());
    }
    return TRUE;
  }
  // Code 0 is a menu item or toolbar button, 1 an accelerator; higher codes are control
  // notifications and go to the base class.
  if (code <= 1 && runCommand(id)) return TRUE;
  return CFrameWnd::OnCommand(wParam, lParam);
}

bool OEXP_Explorer::runCommand(UINT id) {
  if (!m_model) return false;
  COrvaExplorerModel& model = *m_model;
  // The drawing stays while an operation on it runs.
  OdDbDatabasePtr held = model.getDatabase();
  // May be null, so the commands that use it test it first and still count as handled without it.
  IOrvaExplorerTableRecordEditor* editor = model.getRecordEditor();
  const int category = model.getCategory();
  // Asked for only by the commands that attach to it: the list is made when first asked for.
  auto references = [this]() -> CListCtrl* { return m_detailPane ? m_detailPane->getCategoryList(8) : nullptr; };

  // The selection of the current category is cleared first, even when the new record belongs to
  // another one. Blocks and references have no plain record to create and go through their own
  // commands.
  auto newRecord = [&](int of) {
    if (editor) editor->selectNone(category);
    if (of == 6) model.runBlockCommand();
    else if (of == 8) model.attachReferenceByDialog(references());
    else model.createRecord(of, held.get());
  };
  // Indexed by the command id less 6020: 6020 creates in category 5, 6021 in 0 and 6026 in 6.
  static const int kNewRecordCategories[] = {5, 0, 1, 2, 3, 4, 6, 7, 8};  // commands 6020 to 6028
  if (id >= 6020 && id <= 6028) {
    newRecord(kNewRecordCategories[id - 6020]);
    return true;
  }
  switch (id) {
    case 6052:
      // With no category (-1) nothing is created, but the command still counts as handled.
      if (category == 8 || category == 6) newRecord(category);
      else if (category != -1) newRecord(category);
      return true;
    case 9527:
      // One command with three meanings, matching the text that addCategoryItems gives 9527:
      // attach for references, insert for blocks, make current for the rest.
      if (category == 8) model.attachSelectedReference();
      else if (category == 6) model.insertSelectedBlock();
      else model.setCurrent();
      return true;
    case 40089:
    case 40091:
      // Paste is switched on when the model reports success; a copy that fails leaves the earlier
      // state.
      if (model.fillClipboardFromSelection(id == 40089 ? 1 : 0)) setPasteAvailable(true);
      return true;
    case 40087:
      if (!m_pasteAvailable) return true;
      model.pasteRecords();
      // Paste stays available as long as the buffer still holds records after the operation, so
      // the same ones can be pasted again.
      if (model.clipboardBuffer().ids.isEmpty()) setPasteAvailable(false);
      return true;
    case 9529:
      if (editor) editor->deleteSelected(category);
      return true;
    case 40116:
      if (OrvaRecordsStorage* storage = model.getStorage(held.get(), category)) storage->purgeRecords();
      return true;
    case 40114:
    case 40118: ovRegenAll(); return true;
    case 40120: toggleRegeneration(); return true;
    case 9531:
      // For dimension styles the model is asked first, and its true ends the command without a
      // rename.
      if (category == 7 && model.checkDimDialogDisplay(true)) return true;
      if (editor) editor->startRename(category);
      return true;
    case 40115:
      if (editor) editor->selectAll(category);
      return true;
    case 6054:
      if (m_detailPane) m_detailPane->showHelp();
      return true;
    case 9533: toggleToolBars(); return true;
    case 9534: toggleStatusBar(); return true;
    case 1137:
      model.setShowDependentLayers(!model.showDependentLayers());
      // Brings the check mark of 1137 in line with the new setting before the model announces the
      // change.
      applyCategoryItems();
      model.notifyCurrentChanged(true);
      return true;
    case 1142:
    case 1143: {
      // Stays a null id when there is no editor, and is passed on as it is.
      OdDbObjectId style;
      if (editor) editor->getSelectedId(style, category);
      model.editDimensionStyle(category, style);
      return true;
    }
    case 1138: case 1139: case 1140: case 1141:
      // Choosing a size also switches to thumbnails: 1140 sets mode 0 and size 2.
      model.setBlocksDisplay(0, static_cast<int>(id - 1138));
      return true;
    case 41000:
    case 41002:
      // Switching between list and thumbnails hands back the current size, so it is still there
      // when the thumbnails return.
      model.setBlocksDisplay(id == 41000 ? 1 : 0, model.blocksSizeIndex());
      return true;
    case 41004: model.insertSelectedBlock(); return true;
    case 41006: model.writeSelectedBlock(held.get()); return true;
    case 41008: model.insertBlockFromFile(); return true;
    case 43012: model.runRefEdit(); return true;
    case 43000:
    case 43002:
      model.setReferencesDisplay(id == 43000 ? 1 : 0, model.referencesSizeIndex());
      return true;
    case 1144: case 1145: case 1146: case 1147:
      model.setReferencesDisplay(0, static_cast<int>(id - 1144));
      return true;
    case 43004: model.attachSelectedReference(); return true;
    case 43006:
    case 1149: model.attachReferenceByDialog(references()); return true;
    case 43008: model.runReferenceManager(); return true;
    case 43010: model.runImageCommand(); return true;
    case 1150: model.clipSelectedReference(); return true;
    case 1151: model.unloadSelectedReferences(); return true;
    case 1152: model.reloadSelectedReferences(); return true;
    case 60045: model.runViewCommand(); return true;
    case 1153:
      if (editor) editor->editDescription(category);
      return true;
    case 1154: model.createLayerFrozenInAllViewports(); return true;
    case 1155: model.freezeSelectedLayersInAllViewports(); return true;
    case 1156: model.thawSelectedLayersInAllViewports(); return true;
    case 1157: model.lockAllButSelectedLayers(); return true;
    case 1158:
      if (editor) editor->selectNone(category);
      return true;
    case 1159:
      if (editor) {
        // The current record is looked up in the held drawing and is the one left out of the
        // selection.
        OdDbObjectId current;
        editor->getCurrentRecordId(current, category, held.get());
        editor->selectAllExcept(category, current);
      }
      return true;
    case 1160:
      if (editor) editor->invertSelection(category);
      return true;
    case 1161:
      if (m_io) m_io->executeHostCommand(4234, 0);
      return true;
    // Ids not known here go on to the base class through OnCommand. Known ones answer true even
    // when there was nothing to act on.
    default: return false;
  }
}
