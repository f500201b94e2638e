// The colour-books page of the colour dialog (template 1061): a book chosen in a combo box, its pages
// browsed with a scroll bar that shows each page as a band of its colour, a colour picked in an owner-drawn
// list of the page's colours.
#pragma once

#include <cstdint>

#include "ColorBooks.h"
#include "OvString.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class CColorBooksDialog;

class CColorBookListBox : public CListBox {
public:
  void DrawItem(LPDRAWITEMSTRUCT item) override;
  // Up on the first item and Down on the last go on to the neighbouring page with colours (-2); else -1.
  virtual int VKeyToItem(UINT key, UINT index);
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CColorBooksDialog* page = nullptr;
};

class CColorBookPageScrollBar : public CScrollBar {
public:
  ~CColorBookPageScrollBar() override;
  // Shown with a band per page for a paged book of more than one page; hidden otherwise.
  virtual void SetupPages();
  // Page i of n takes the band from round(i·h/n) to round((i+1)·h/n).
  virtual void PaintPageBands(CDC* dc, int width, int height);
  // The position a scroll action of that code leads to.
  int PositionAfter(UINT code, UINT position) const;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  CColorBookBase* book = nullptr;
  HBITMAP bands = nullptr;

protected:
  void VScroll(UINT code, UINT position);
  HBRUSH PaintTrack(CDC* dc);
  DECLARE_MESSAGE_MAP()

private:
  void DropBands();
};

class CColorBooksDialog : public CDialog {
public:
  enum { IDD = 1061 };
  enum { kList = 10264, kCombo = 10265, kPageBar = 2632, kOtherBooks = 10271, kEditBooks = 2637 };

  CColorBooksDialog(const OvString& bookName, const OvString& colorName, CWnd* parent);

  bool SelectByNames(const CString& bookName, const CString& colorName);
  bool SelectBook(int32_t bookId);
  bool SelectEntry(int32_t entryId);
  void SelectFirst();
  void ShowPage(MColorList* list);
  void FitList();
  void RefillBooks();

  // The book of the list shown with that id, null for none.
  CColorBookBase* ShownBook(int32_t bookId) const;
  // The entry of the list's selected item, null for none.
  ColorBookEntry* SelectedEntry() const;
  void OnListSelChange();

  // The book last chosen in any page's combo and that book's first entry.
  static int32_t lastChosenBookId;
  static int32_t lastChosenEntryId;

  CComboBox bookCombo;
  CColorBookListBox colorList;
  CColorBookPageScrollBar pageBar;
  int showOtherBooks = 1;
  int32_t currentBookId = -1, currentEntryId = -1;
  int32_t previousBookId = -1, previousEntryId = -1;
  int32_t baseItemHeight = 0, listHeight = 0;
  CWnd* parent = nullptr;
  ColorBookCollection* collection = nullptr;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnBookChange();
  void OnOtherBooks();
  void OnEditBooks();
  void OnPaint();
  void OnVScroll(UINT code, UINT position, CScrollBar* bar);
  DECLARE_MESSAGE_MAP()

private:
  const std::vector<std::unique_ptr<CColorBookBase>>& shownBooks() const;
};
