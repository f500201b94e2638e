/*
 * Shows a drawing's dimension styles as a two-level list: a top-level style is followed by its
 * indented child styles, and the current one also by an overrides row when the drawing's variables
 * differ from it. Renaming, sorting, new records and change notifications end in rebuildRows,
 * which makes the rows afresh instead of patching them. The overrides row carries a null record
 * id, and the other methods recognise it by that. Operations that need style names or overrides
 * make a short-lived Styles context, so they see the table as it is at that moment.
 */
#include "DimStyleListCtrl.h"

#include <vector>

#include "DbSymbolTable.h"
#include "DimStyleListContext.h"
#include "ExplorerCategoryTable.h"
#include "OdError.h"
#include "OvHostInterfaces.h"
#include "OvSymbolName.h"
#include "ui/gdi.h"
#include "ui/lockupdate.h"

// One direction for all lists of this class, nonzero for ascending: a header click flips it, and
// SortDimStyleIds reads it.
int OEXP_CDimStyleListCtrl::s_sortAscending = 1;

namespace {

const char16_t* const kKey = u"Explorer\\DimStyles";
// The indent is also the mark of a second-level row: branchPicture finds such rows by their text,
// so rowText has to put exactly this in front.
const char16_t kIndent[] = u"     ";
// The order has to match kBranch, kLastBranch and kEditButton, which index m_pictureIndex.
const int kBitmaps[3] = {25122, 25123, 25118};

// An empty name stands for a null id, a record that cannot be opened and one that is no dimension
// style.
OdString styleName(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.openObject(object, OdDb::kForRead) != eOk) return OdString();
  OdDbDimStyleTableRecordPtr style = OdDbDimStyleTableRecord::cast(object);
  return style.isNull() ? OdString() : style->getName();
}

bool indented(const CString& text) { return std::u16string(static_cast<const char16_t*>(text)).rfind(kIndent, 0) == 0; }

// The context over the list's drawing, for one operation.
struct Styles : DimStyleListContext {
  explicit Styles(OdDbDatabase* database) { InitDimStyleListContext(*this, OdDbDatabasePtr(database)); }
};

}  // namespace

void SortDimStyleIds(OdDbObjectIdArray& ids) {
  std::vector<OdString> names;
  for (const OdDbObjectId& id : ids) names.push_back(styleName(id));
  // An exchange sort, as small tables need; equal names keep their order.
  for (unsigned a = 0; a < ids.size(); ++a)
    for (unsigned i = a + 1; i < ids.size(); ++i) {
      const int order = CompareCodeUnits(names[a], names[i]);
      if ((OEXP_CDimStyleListCtrl::s_sortAscending && order > 0) || (!OEXP_CDimStyleListCtrl::s_sortAscending && order < 0)) {
        // Names and ids are swapped together, so names[a] still belongs to ids[a] in later
        // comparisons. Ascending, "B" before "A" gives a positive order and is swapped.
        std::swap(names[a], names[i]);
        const OdDbObjectId kept = ids[a];
        ids[a] = ids[i];
        ids[i] = kept;
      }
    }
}

int RenameDimStyle(OEXP_CListCtrl* list, const OdDbObjectId& style, const OdString& name) {
  void* commandContext = list->context.commandContext;
  auto* manager = list->context.entityManager ? static_cast<IOrvaEntityManager*>(list->context.entityManager)
                                              : getEntityManagerInterface(commandContext);
  // onEndLabelEdit takes -5001 as the failure and any other result as a rename, so the catch below
  // returns the same value once the error has been shown.
  if (!manager) return -5001;
  try {
    DimStyleParameters parameters;
    tUserDialogEchangeData data;
    data.value = 2;
    data.text = name;
    parameters.setUserDialogExchangeData(data);
    parameters.setDimStyleRecordId(style);
    parameters.setModifyActionType(2);
    return manager->modifyDimStyle(commandContext, parameters);
  } catch (const OdError& error) {
    ShowRenameError(list, error.code());
    return -5001;
  }
}

BEGIN_MESSAGE_MAP(OEXP_CDimStyleListCtrl, OEXP_CListCtrl)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_NOTIFY_REFLECT(LVN_BEGINLABELEDITW, onBeginLabelEdit)
  ON_NOTIFY_REFLECT(LVN_ENDLABELEDITW, onEndLabelEdit)
END_MESSAGE_MAP()

int OEXP_CDimStyleListCtrl::OnCreate(LPCREATESTRUCT create) {
  const int result = OEXP_CListCtrl::OnCreate(create);
  if (result == 0) {
    m_pictures.Create(15, 15, ILC_COLOR24 | ILC_MASK, 3, 1);
    HINSTANCE resources = context.resources ? context.resources : AfxGetResourceHandle();
    for (int i = 0; i < 3; ++i) {
      HBITMAP picture = LoadBitmapW(resources, MAKEINTRESOURCEW(kBitmaps[i]));
      // White becomes the transparent colour. The image list keeps its own copy, so the bitmap can
      // be deleted at once; a picture that fails to load leaves -1, which the drawing code skips.
      m_pictureIndex[i] = picture ? ImageList_AddMasked(m_pictures.GetSafeHandle(), picture, RGB(255, 255, 255)) : -1;
      if (picture) DeleteObject(picture);
    }
  }
  // This default holds until setDatabase finds a stored sort state.
  s_sortAscending = 1;
  LoadColumnWidths(this, OvString(kKey), 2);
  return result;
}

void OEXP_CDimStyleListCtrl::OnDestroy() {
  SaveColumnWidths(this, OvString(kKey), 2);
  OEXP_CListCtrl::OnDestroy();
}

void OEXP_CDimStyleListCtrl::setDatabase(OdDbDatabase* database, bool force) {
  if (database == m_database && !force) return;
  // Taking the reactor off first also covers a forced call with the same drawing, which would
  // otherwise add it again while still registered.
  if (m_database) m_database->removeReactor(m_reactor.get());
  m_database = database;
  if (!database) return;
  database->addReactor(m_reactor.get());
  int column = 0, type = 0;
  if (LoadSortState(OvString(kKey), column, type)) s_sortAscending = type;
  rebuildRows();
}

OvString OEXP_CDimStyleListCtrl::rowText(const OdDbObjectId& id, const DimStyleListContext& styles) const {
  if (id.isNull()) return OvString(kIndent) + styles.overridesText();
  const OdString name = styleName(id);
  // With "Std" in the table, "Std$0" is shown as the indent and "Linear"; without it, the full
  // name appears as a top-level row.
  if (IsDimStyleChildName(styles, name, true)) return OvString(kIndent) + styles.childKindText(name);
  return OvString(name.c_str());
}

void OEXP_CDimStyleListCtrl::rebuildRows(const OdDbObjectId& entering) {
  // Windows lets one window at a time be locked this way, so the lock is released below only if it
  // was obtained here.
  const bool locked = m_hWnd && LockWindowUpdate(m_hWnd);
  // The rows come back with the selection and focus the user gave them (a rebuild follows every change
  // of a system variable, a style made current by a click among them).
  OdDbObjectIdArray selected;
  OdDbObjectId focused;
  // The overrides row has no id to remember, so its selection and focus are kept in these two
  // flags.
  bool overridesSelected = false, overridesFocused = false;
  for (int row = 0, n = GetItemCount(); row < n; ++row) {
    const UINT state = GetItemState(row, LVIS_SELECTED | LVIS_FOCUSED);
    const OdDbObjectId id = RecordIdOfRow(this, row);
    if (state & LVIS_SELECTED) id.isNull() ? void(overridesSelected = true) : void(selected.append(id));
    if (state & LVIS_FOCUSED) id.isNull() ? void(overridesFocused = true) : void(focused = id);
  }
  DeleteAllItems();
  OrvaRecordsStorage* storage = context.model && m_database ? context.model->getStorage(m_database, 7) : nullptr;
  if (!storage) {
    // The early exit has to unlock too, or the list would stay frozen on screen.
    if (locked) LockWindowUpdate(nullptr);
    return;
  }
  m_currentRecordId = OdDbObjectId();
  Styles styles(m_database);
  OdDbObjectIdArray all, top;
  storage->getRecordIds(all);
  // The storage may not list a record that is just being added, so its id is appended by hand.
  if (!entering.isNull() && !all.contains(entering)) all.append(entering);
  std::vector<OdString> names;
  for (const OdDbObjectId& id : all) {
    names.push_back(styleName(id));
    // A child name whose parent is missing counts as top-level, so that style still gets a row.
    if (!IsDimStyleChildName(styles, names.back(), true)) top.append(id);
  }
  SortDimStyleIds(top);
  const OdDbObjectId current = styles.currentDimStyleId();
  OdDbObjectIdArray rows;
  for (const OdDbObjectId& parent : top) {
    rows.append(parent);
    // A null id directly below the current style becomes its overrides row.
    if (parent == current && styles.hasOverrides(parent)) rows.append(OdDbObjectId());
    const OdString parentName = styleName(parent);
    for (unsigned i = 0; i < all.size(); ++i) {
      const int dollar = names[i].find(u'$');
      // Children follow in storage order, as only the parents were sorted. With "A" current and
      // overridden, the rows run "A", null, "A$0", "B".
      if (dollar >= 0 && IsDimStyleChildName(styles, names[i], true) && names[i].left(dollar) == parentName) rows.append(all[i]);
    }
  }
  int row = 0;
  for (const OdDbObjectId& id : rows) {
    if (!id.isNull() && styleName(id) == OdString(u"dddimSTYLETMP")) continue;
    // A skipped or failed row leaves the counter alone, so the next one takes its place and the
    // states below go to the right row.
    if (!InsertExplorerListItem(this, rowText(id, styles), row, id)) continue;
    UINT state = 0;
    if (id.isNull() ? overridesSelected : selected.contains(id)) state |= LVIS_SELECTED;
    if (id.isNull() ? overridesFocused : (!focused.isNull() && id == focused)) state |= LVIS_FOCUSED;
    if (state) SetItemState(row, state, state);
    ++row;
  }
  refreshCurrentMark(m_database);
  if (locked) LockWindowUpdate(nullptr);
}

int OEXP_CDimStyleListCtrl::insertRecordRow(OdDbObject* record, int) {
  if (OdDbDimStyleTableRecord::cast(record).isNull()) throw OdError(eNotThatKindOfClass);
  // The position argument is ignored, since name and parent decide the place. A new "Std" can also
  // pull an existing "Std$0" from the top level to below it.
  rebuildRows(record->objectId());
  return 1;
}

void OEXP_CDimStyleListCtrl::updateRecordRow(int row, const OdDbObjectId& id) {
  if (!m_database) return;
  Styles styles(m_database);
  SetItemText(row, kName, rowText(id, styles).c_str());
  // The text stays empty because drawSubItem paints the button over it.
  SetItemText(row, kEdit, u"");
}

void OEXP_CDimStyleListCtrl::DrawItem(LPDRAWITEMSTRUCT item) {
  COrvaListCtrl::DrawItem(item);
  const int branch = branchPicture(static_cast<int>(item->itemID));
  const int picture = branch < 0 ? -1 : m_pictureIndex[branch];
  if (picture < 0) return;
  SIZE space{};
  GetTextExtentPoint32W(item->hDC, u" ", 1, &space);
  // The picture goes into the indent, after the base has drawn the row: with a space 4 pixels wide
  // it starts 20 pixels from the left edge.
  ImageList_Draw(m_pictures.GetSafeHandle(), picture, item->hDC, item->rcItem.left + space.cx + 16, item->rcItem.top + 2,
                 ILD_NORMAL);
}

int OEXP_CDimStyleListCtrl::branchPicture(int row) const {
  if (row < 0 || row >= GetItemCount() || !indented(GetItemText(row, kName))) return -1;
  // A branch is the last one when the list ends or the next row is not indented. For "A", Linear,
  // Radial, "B", Linear gets kBranch and Radial kLastBranch.
  return row + 1 >= GetItemCount() || !indented(GetItemText(row + 1, kName)) ? kLastBranch : kBranch;
}

void OEXP_CDimStyleListCtrl::drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc) {
  // The base moves the rectangle onto this column; the button goes over its (empty) text.
  COrvaListCtrl::drawSubItem(row, col, column, cell, dc);
  // The button is centred in the column: at a width of 60 it starts at left + 30 - 8, that is left
  // + 22.
  if (GetCategoryColumnId(7, col) == kEdit && m_pictureIndex[kEditButton] >= 0 && dc && column)
    ImageList_Draw(m_pictures.GetSafeHandle(), m_pictureIndex[kEditButton], dc->GetSafeHdc(), cell.left + column->cx / 2 - 8,
                   cell.top + 2, ILD_NORMAL);
}

bool OEXP_CDimStyleListCtrl::isEditableCell(int row, int col) {
  // The edit column is open for each row, the overrides row included; a name can be edited only
  // for a top-level style.
  if (GetCategoryColumnId(7, col) != kName) return GetCategoryColumnId(7, col) == kEdit;
  const OdDbObjectId id = RecordIdOfRow(this, row);
  if (id.isNull() || !m_database) return false;
  Styles styles(m_database);
  return !IsDimStyleChildName(styles, styleName(id), true);
}

bool OEXP_CDimStyleListCtrl::beginCellEdit(int row, int col) {
  if (COrvaListCtrl::beginCellEdit(row, col)) return true;
  if (GetCategoryColumnId(7, col) == kName) return false;
  if (!isEditableCell(row, col)) return true;
  // A true answer from checkDimDialogDisplay stops the edit, but the call still returns true.
  if (context.model && context.model->checkDimDialogDisplay(true)) return true;
  // The id is null for the overrides row, which passes the test above in this column.
  if (context.model) context.model->editDimensionStyle(7, RecordIdOfRow(this, row));
  return true;
}

bool OEXP_CDimStyleListCtrl::onCellClick(int row, int col) {
  // Child and overrides rows have no editable name, so a click on their name leaves the current
  // style unchanged.
  if (!isEditableCell(row, col)) return true;
  if (GetCategoryColumnId(7, col) != kName) return false;
  if (context.model) context.model->setCurrent();
  return true;
}

void OEXP_CDimStyleListCtrl::onBeginLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  // A result of 1 makes the list control refuse to open the label editor.
  if (info->item.iSubItem == 0 &&
      ((context.model && context.model->checkDimDialogDisplay(false)) || !isEditableCell(info->item.iItem, kName))) {
    *result = 1;
    return;
  }
  if (CEdit* edit = GetEditControl()) edit->SendMessage(EM_LIMITTEXT, 255);
  *result = 0;
}

void OEXP_CDimStyleListCtrl::onEndLabelEdit(NMHDR* header, LRESULT* result) {
  auto* info = reinterpret_cast<NMLVDISPINFOW*>(header);
  *result = 0;
  // The text is null when the user cancelled the edit.
  if (!info->item.pszText) return rebuildRows();
  const OdString text(info->item.pszText);
  if (!isValidSymbolName(OvString(text.c_str()))) return ShowInvalidNameMessage();
  const OdDbObjectId id = RecordIdOfRow(this, info->item.iItem);
  if (id.isNull() || info->item.iSubItem != 0 || !m_database) return;
  bool renamed = false;
  {
    // The inner block ends the context and its open table before rebuildRows makes its own.
    Styles styles(m_database);
    // The parent is not checked, so "New$0" is refused even while no "New" exists; it would turn
    // into a child once that style was added.
    if (IsDimStyleChildName(styles, text, false))
      AfxMessageBox(ExplorerText(10140, u"A name with a '$' and a kind digit is a child style's name.").c_str(), MB_OK);
    else if (!styles.findDimStyle(text).isNull())
      AfxMessageBox(ExplorerText(10094, u"A record of that name already exists.").c_str(), MB_OK);
    else
      renamed = RenameDimStyle(this, id, text) != -5001;
  }
  if (renamed) rebuildRows();
}

// True is returned only for a style without children. For the overrides row the work is done here
// and false is returned, so the caller has no record to delete.
bool OEXP_CDimStyleListCtrl::canDelete(const OdDbObjectId& id) {
  if (!m_database || (context.model && context.model->checkDimDialogDisplay(true))) return false;
  bool overridden = false;
  {
    Styles styles(m_database);
    if (!id.isNull()) {
      uint32_t kinds = 0;
      if (!styles.childKindsOfId(id, kinds)) return true;
      AfxMessageBox(ExplorerText(10189, u"A dimension style that has child styles cannot be deleted.").c_str(), MB_OK);
      return false;
    }
    overridden = styles.hasOverrides(m_currentRecordId);
  }
  // Deleting the overrides row puts the drawing's dimension variables back to the style's.
  if (overridden) {
    // A null m_currentRecordId falls back to the drawing's current style, the same one
    // hasOverrides tested.
    const OdDbObjectId style = m_currentRecordId.isNull() ? m_database->getDIMSTYLE() : m_currentRecordId;
    m_database->setDimstyleData(style);
    rebuildRows();
  }
  return false;
}

int OEXP_CDimStyleListCtrl::onColumnClick(NMHDR* notification) {
  if (reinterpret_cast<NMLISTVIEW*>(notification)->iSubItem != 0) return 1;
  s_sortAscending = s_sortAscending ? 0 : 1;
  rebuildRows();
  SaveSortState(OvString(kKey), 0, s_sortAscending);
  return 1;
}

void OEXP_CDimStyleListCtrl::onObjectModified(const OdDbDatabase* database, const OdDbObject* object) {
  OEXP_CListCtrl::onObjectModified(database, object);
  if (database == m_database && !OdDbDimStyleTableRecord::cast(object).isNull()) rebuildRows();
}

void OEXP_CDimStyleListCtrl::onHeaderSysVarChanged(const OdDbDatabase* database, const OdString& name) {
  OEXP_CListCtrl::onHeaderSysVarChanged(database, name);
  // The variable's name is not tested, because a new current style and a changed dimension
  // variable can both add or remove the overrides row.
  if (database == m_database) rebuildRows();
}
