/*
 * Keeps the rows of a tree control and the heap objects behind them in step. A row's item data
 * holds the pointer to its object, itemObject reads it back, and deleting an object also removes
 * its row, so the destructors and clearTree walk the tree rather than a separate list. fillTree
 * copies a loaded book into page rows with colour rows beneath them. The modified flag tells the
 * observer about changes of state, not about repeated calls.
 */
#include "ColorBookEditorModel.h"

#include <string>

#include "OrvaCommon.h"

const char16_t* colorbooks::pageItemText() {
  static std::u16string text;
  // The static string is overwritten by the next call, so a caller must use the returned pointer
  // before asking again. An empty resource falls back to a fixed word.
  text = __ResourceString(60051, u"ORVARES").str();
  if (text.empty()) text = u"Page";
  return text.c_str();
}

ColorBookEditorModel::~ColorBookEditorModel() = default;

void ColorBookEditorModel::SetModified() {
  if (modified) return;
  modified = true;
  if (observer) observer->OnModelChanged();
}

void ColorBookEditorModel::ClearModified() {
  if (!modified) return;
  modified = false;
  if (observer) observer->OnModelChanged();
}

CColorPageTreeItem::~CColorPageTreeItem() {
  CTreeCtrl* tree = model ? model->tree : nullptr;
  if (!tree || !treeItem) return;
  for (HTREEITEM child = tree->GetChildItem(treeItem); child;) {
    // The next sibling is fetched first because deleting the child's object also deletes its row,
    // after which the handle can no longer be walked from.
    const HTREEITEM next = tree->GetNextSiblingItem(child);
    delete colorbooks::itemObject(tree, child);
    child = next;
  }
  tree->DeleteItem(treeItem);
}

void CColorPageTreeItem::UpdateItem() {
  if (!model || !model->tree || !treeItem) return;
  model->tree->SetItemData(treeItem, reinterpret_cast<DWORD_PTR>(this));
  model->tree->SetItemText(treeItem, colorbooks::pageItemText());
}

CColorTreeItem::~CColorTreeItem() {
  if (page && page->model && page->model->tree && treeItem) page->model->tree->DeleteItem(treeItem);
}

void CColorTreeItem::UpdateItem() {
  CTreeCtrl* tree = page && page->model ? page->model->tree : nullptr;
  if (!tree || !treeItem) return;
  tree->SetItemData(treeItem, reinterpret_cast<DWORD_PTR>(this));
  // A run of blanks stands in for an empty name, so that the row still has some width.
  tree->SetItemText(treeItem, name.IsEmpty() ? u"               " : name.GetString());
}

CColorBookEditorTreeItem* colorbooks::itemObject(CTreeCtrl* tree, HTREEITEM item) {
  return tree && item ? reinterpret_cast<CColorBookEditorTreeItem*>(tree->GetItemData(item)) : nullptr;
}

CColorPageTreeItem* colorbooks::insertPage(ColorBookEditorModel& model, HTREEITEM after) {
  auto* page = new CColorPageTreeItem(&model);
  // The tree must exist here. The new object belongs to its row from now on, and clearTree frees
  // it through the item data.
  page->treeItem = model.tree->InsertItem(pageItemText(), TVI_ROOT, after);
  page->UpdateItem();
  return page;
}

CColorTreeItem* colorbooks::insertColor(CColorPageTreeItem* page, HTREEITEM after) {
  auto* color = new CColorTreeItem(page);
  color->treeItem = page->model->tree->InsertItem(u"", page->treeItem, after);
  color->UpdateItem();
  return color;
}

void colorbooks::clearTree(ColorBookEditorModel& model) {
  CTreeCtrl* tree = model.tree;
  if (!tree) return;
  for (HTREEITEM item = tree->GetRootItem(); item;) {
    const HTREEITEM next = tree->GetNextSiblingItem(item);
    delete itemObject(tree, item);
    item = next;
  }
  // Removes what the loop leaves behind, such as a root row that had no object.
  tree->DeleteAllItems();
}

void colorbooks::fillTree(ColorBookEditorModel& model, CFileColorBook& book) {
  for (const auto& page : book.pages) {
    CColorPageTreeItem* pageItem = insertPage(model, TVI_LAST);
    pageItem->rgb = page->pageColor;
    pageItem->encrypted = page->pageEncrypted;
    for (const auto& entry : page->entries) {
      CColorTreeItem* color = insertColor(pageItem, TVI_LAST);
      color->name = entry->name;
      color->rgb = entry->rgb;
      color->encrypted = entry->encrypted;
      // insertColor has already shown the row with a blank name, so the text is set again now that
      // the name is known.
      color->UpdateItem();
    }
  }
}
