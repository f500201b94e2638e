// The book that the colour-book editor edits: the editor's tree holds the pages and colours, one item
// object per tree item (its address is the item's data); the model keeps the name, file and modified mark.
#pragma once

#include <cstdint>
#include <memory>

#include "ColorBooks.h"
#include "ui/afx.h"
#include "ui/afxext.h"

namespace colorbooks {
// Controls of the editor's template that the model and the save read.
constexpr int kBookNameEdit = 2725;
// The text every page item shows (host string 60051) and a colour without a name.
const char16_t* pageItemText();
}  // namespace colorbooks

class MColorBookModelObserver {
public:
  virtual void OnModelChanged() = 0;

protected:
  ~MColorBookModelObserver() = default;
};

class ColorBookEditorModel {
public:
  ColorBookEditorModel(CTreeCtrl* treeCtrl, MColorBookModelObserver* modelObserver)
      : tree(treeCtrl), observer(modelObserver) {}
  ~ColorBookEditorModel();
  void SetModified();
  void ClearModified();

  std::unique_ptr<CFileColorBook> loadedBook;
  CString bookName;
  int loaded = 0;
  CString filePath;
  CTreeCtrl* tree = nullptr;
  bool modified = false;
  MColorBookModelObserver* observer = nullptr;
};

class CColorBookEditorTreeItem {
public:
  enum Kind { kColor = 0, kPage = 1 };
  virtual ~CColorBookEditorTreeItem() = default;
  virtual int GetItemKind() = 0;
  virtual void UpdateItem() = 0;

  HTREEITEM treeItem = nullptr;
};

class CColorPageTreeItem : public CColorBookEditorTreeItem {
public:
  explicit CColorPageTreeItem(ColorBookEditorModel* owner) : model(owner) {}
  // Deletes the objects of its colours (each with its tree item), then its own tree item.
  ~CColorPageTreeItem() override;
  int GetItemKind() override { return kPage; }
  void UpdateItem() override;

  int32_t rgb = 0;
  int32_t encrypted = 0;
  ColorBookEditorModel* model;
};

class CColorTreeItem : public CColorBookEditorTreeItem {
public:
  explicit CColorTreeItem(CColorPageTreeItem* owner) : page(owner) {}
  ~CColorTreeItem() override;
  int GetItemKind() override { return kColor; }
  // Text: the name, or 15 spaces for an empty one (an empty label could not be clicked).
  void UpdateItem() override;

  CString name;
  int32_t rgb = 0;
  int32_t encrypted = 0;
  CColorPageTreeItem* page;
};

namespace colorbooks {
// The object of a tree item, null for none.
CColorBookEditorTreeItem* itemObject(CTreeCtrl* tree, HTREEITEM item);
// A new page item at the root after `after` (TVI_LAST: the end), its object owned by the tree.
CColorPageTreeItem* insertPage(ColorBookEditorModel& model, HTREEITEM after);
// A new colour item under its page after `after` (TVI_FIRST, TVI_LAST or a sibling).
CColorTreeItem* insertColor(CColorPageTreeItem* page, HTREEITEM after);
// Deletes every item object (pages with their colours) and every tree item.
void clearTree(ColorBookEditorModel& model);
// The tree filled from a book's pages and entries, in order.
void fillTree(ColorBookEditorModel& model, CFileColorBook& book);
}  // namespace colorbooks
