// The colour-book editor: the system colour dialog on template 1971 of the host's resource library, whose
// own red, green and blue edits edit the colour of the selected page or colour; the template adds the tree
// of pages and colours, the name boxes, the buttons and a toolbar.
#pragma once

#include <memory>
#include <string>

#include "ColorBookEditorModel.h"
#include "ColorBooks.h"
#include "ui/afx.h"
#include "ui/afxext.h"
#include "ui/commdlg.h"

class CColorBookEditorTreeCtrl : public CTreeCtrl {
public:
  // The client width the bands behind the items reach to.
  void RememberWidth();

  int clientWidth = 0;

protected:
  void PreSubclassWindow() override;
  void OnCustomDraw(NMHDR* header, LRESULT* result);
  void OnClick(NMHDR* header, LRESULT* result);
  DECLARE_MESSAGE_MAP()
};

class CColorBookEditorDialog : public CDialog, public MColorBookModelObserver {
public:
  enum { IDD = 1971 };
  // Commands of the buttons and of toolbar 1980.
  enum {
    kAddPage = 2720, kAddColor = 2721, kApply = 2722, kDelete = 2723, kTree = 2724, kColorName = 2726,
    kMoveUp = 2727, kMoveDown = 2728, kHelp = 9,
    kNew = 57600, kOpen = 57601, kSave = 57603, kSaveAs = 57604, kToolBar = 1980,
  };

  // `path`: the book to open first, null for none.
  CColorBookEditorDialog(CWnd* parent, const CString* path);
  ~CColorBookEditorDialog() override;

  // Runs the system colour dialog on the template; its result, which callers do not use.
  INT_PTR DoModal() override;
  // A change of the modified mark redraws the caption only: the name box may hold a name typed since.
  void OnModelChanged() override { UpdateCaption(false); }

  bool LoadBookIntoEditor(ColorBookCollection* collection, const CString& path);
  void ClearModel();
  // The colour of the red, green and blue edits, each cut to its low byte.
  int32_t ReadRgbEdits();
  // False means stop (Cancel).
  bool AskToSave(bool withCancel);
  bool ConfirmClose();
  bool Save();
  bool SaveAs();
  // The caption from the file and the modified mark; with `withName` the name box shows the book's name.
  void UpdateCaption(bool withName = true);

  // The editor that runs (one at a time) and its own custom colours, white at start.
  static CColorBookEditorDialog* running;
  static COLORREF customColors[16];

  CColorBookEditorTreeCtrl treeCtrl;
  CButton moveUpButton, moveDownButton;
  CEdit redEdit, greenEdit, blueEdit, colorNameEdit, bookNameEdit;
  CToolBar toolBar;
  std::unique_ptr<ColorBookEditorModel> model;
  CString baseCaption;
  CString initialPath;
  bool hasInitialPath = false;
  std::u16string fileFilter;  // description, pattern, double-terminated

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDestroy();
  void OnSelChanged(NMHDR* header, LRESULT* result);
  void OnAddPage();
  void OnAddColor();
  void OnApply();
  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  void OnNew();
  void OnOpen();
  void OnSaveCommand() { Save(); }
  void OnSaveAsCommand() { SaveAs(); }
  void OnHelpButton();
  LRESULT OnHelpMessage(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

private:
  static UINT_PTR EditorHookProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT EditorSubclassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  CColorBookEditorTreeItem* selectedObject() const;
  void movePage(CColorPageTreeItem* page, bool up);
  void moveColor(CColorTreeItem* color, bool up);
  // The item's new tree item takes the selection before the old one goes, so no notification names it.
  void replaceTreeItem(CColorBookEditorTreeItem* object, HTREEITEM fresh);
  void takeEdits(CColorBookEditorTreeItem* object, bool withName);
  void select(CColorBookEditorTreeItem* object);
  int message(UINT text, UINT style) const;
  CString askForFile(bool save, const CString& start, DWORD flags);

  WNDPROC previousProc = nullptr;
  bool closeConfirmed = false;  // the close was asked about already
  CImageList toolImages;
};
