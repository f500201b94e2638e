// The index-colour tab of the colour dialog: the page (template 1055) with swatches of single indices, a
// preview and an edit box taking a number or a colour name, and the grid panel (template 1060) inside it
// that paints the indices 10 to 249 as 24 columns of 10.
#pragma once

#include <array>
#include <cstdint>

#include "OrvaDialog.h"
#include "ui/afx.h"

class COrvaColorDialog;
class CIndexColor2Dialog;

// The index shown in grid cell (row, column): column c holds 10·(c+1) to 10·(c+1)+9, the odd ones in the
// upper five rows falling, the even ones in the lower five rising.
int16_t IndexColorCell(int row, int column);

// A colour name or number as the edit box reads it: the empty text 7, the English and host names (without
// regard to case) their index, else the leading number when below 257 (as a 16-bit unsigned number), else 7.
// Text without a leading number gives 0 there, which the low 16 bits of the result tell.
uint32_t ParseColorName(const char16_t* text);

class CIndexColorDialog : public CDialog {
public:
  enum { IDD = 1060 };
  explicit CIndexColorDialog(CIndexColor2Dialog* owner);

  // The index of the cell under a point of the panel; -1 between cells and outside the grid.
  int HitTest(CPoint point) const;
  CRect CellRect(int row, int column) const;

  int16_t pitchX = 18, pitchY = 18, cellWidth = 18, cellHeight = 17;
  int32_t left = 10, top = 25;
  std::array<int16_t, 240> cells{};
  CIndexColor2Dialog* page = nullptr;

protected:
  BOOL OnInitDialog() override;
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class CIndexColor2Dialog : public COrvaDialog {
public:
  enum { IDD = 1055 };
  enum { kPreview = 10257, kEdit = 10261, kByBlock = 10000, kByLayer = 10256, kSpecial = 10258, kCaption = 59332 };

  explicit CIndexColor2Dialog(COrvaColorDialog* owner);

  // A different index goes to the owner (its colour too while it is at most 256) and the page repaints.
  void SetIndex(uint32_t index);
  // SetIndex, then OK to the colour dialog.
  void SetIndexAndClose(uint32_t index);
  void ShowHelp() override;
  // Paints the preview by the owner's index.
  void PaintPreview(HWND preview);
  // The preview filled with one colour, or the button face with a label (0 for none).
  void FillPreview(COLORREF color, UINT label);

  CIndexColorDialog grid;
  COrvaColorDialog* owner = nullptr;

protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  int OnCreate(LPCREATESTRUCT create);
  // The host's logical palette handed back to the host as the page becomes active.
  LRESULT OnActivateMessage(WPARAM, LPARAM);
  void OnEditChange();
  void OnOkCommand() { CDialog::OnOK(); }
  void OnHelpButton() { ShowHelp(); }
  DECLARE_MESSAGE_MAP()

private:
  static LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static WNDPROC previousStaticProc;
};
