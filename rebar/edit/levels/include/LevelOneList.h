// The list of the level-one rows beside their picture: two layouts (five columns with the end treatment,
// six with the row's own diameter and lengths), every row drawn here, values changed in place into all
// selected rows, end directions and anchorage lengths from a context menu, and the bar diameters of the
// steel class in a drop-down. The parent dialog hears of changes in its pre-translation: 0x8064 redraw the
// picture, 0x8065 show the row given in lParam (selected row + 1, or 0).
#pragma once

#include <cstdint>
#include <vector>

#include "EditControls.h"
#include "EditDialogControls.h"
#include "LevelDlgParams.h"
#include "LevelOneRows.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class MCommonDll;
class CLevel1List;

inline constexpr UINT kMsgLevelRedraw = 0x8064;
inline constexpr UINT kMsgLevelShowRow = 0x8065;
inline constexpr UINT kMsgDiameterPicked = 0x80C8;
inline constexpr UINT kDropButtonId = 10000;
inline constexpr UINT kLevelEditorId = 10001;
inline constexpr UINT kDropListId = 10002;

// The drop-down's list box: its mouse and keys go to the pop-up that hosts it.
class CDropList : public CListBox {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

// The pop-up of the drop-down: it hosts the list box, hands the line picked to its owner list as 0x80C8
// and closes on a pick, Enter, Escape or when it loses the activation.
class CWndForward : public CWnd {
public:
    // The list box moves into the pop-up, at (0, 0), the pop-up taking its place on the screen.
    void attach(CListBox* list);
    void close();
    void onMouseMove(CPoint point);
    void onLButtonDown(CPoint point);
    void onKey(UINT key);

    CLevel1List* owner = nullptr;
    CListBox* list = nullptr;
    CRect rect;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

class CLevel1List : public CListCtrl {
public:
    CLevel1List(LevelDlgParams* params, MCommonDll* common);
    ~CLevel1List() override;

    // Takes over the dialog's list control and gives it the columns of the layout.
    bool subclass(UINT id, CWnd* dialog);
    // The rows into the control; with `restore` the rows selected at the last click are selected again.
    void showRows(bool restore);
    void showRowsSix(bool restore);
    void selectFromPicture(int32_t name);

    void setDirection(int32_t direction);
    // False, nothing changed, when AnchorDlg of the bar dialog library cannot be bound.
    bool applyEndType(int32_t type);
    void computeAnchorage(int32_t mode);
    void openDiameterList();
    void pickDiameter(int index);
    bool beginEdit(int32_t row, int32_t column, const RECT& cell);
    void commitEdit();
    void commitEditSix();
    // OK's take of an open edit: committed unless it holds the value just refused (its message is not shown
    // twice); false while the editor stays open.
    bool takeOpenEdit();
    void dropEdit();
    // The column under x, -1 past the last one; `left` gets its left edge.
    int32_t columnAt(int x, int* left = nullptr) const;
    int32_t columnWidth(int32_t column) const;
    std::vector<int32_t> selectedRows() const;

    CLevel1Sez rows;
    CBitmap icons[3];  // 155 direction 2, 157 direction 1, 154 direction 0
    bool editing = false;
    // While a refusal's message shows: the editor's loss of focus to the box is no new value.
    bool refusing = false;
    CString refusedText;  // what the editor held when it was last refused
    bool sixColumns = false;
    int32_t currentRow = -1;
    int32_t editColumn = -1;
    int32_t dropColumn = -1;
    CEditNew editor{0};
    std::vector<int32_t> selection;
    CMenu menu;
    LevelDlgParams* params;
    CButtonNew dropButton;
    CDropList dropList;
    CWndForward popup;
    CRect dropRect;
    MCommonDll* common;
    UnitsAndInputs units;

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    afx_msg void OnVScroll(UINT code, UINT position, CScrollBar* bar);

    void tellParent(UINT message, LPARAM lParam);
    void tellSelection();
    void rebuildSelection();
    bool cellRect(int32_t row, int32_t column, CRect& cell);
    void placeDropButton(const CRect& cell);
    void showSubMenu(int index, CPoint point);
    void runEndDialog(int32_t row);
    void setRowCells(int32_t index, const CLevel1Item& row);
    void insertRows(bool restore);
    // Text `text` with the dialog as owner; the editor keeps the focus and its text selected.
    void refuseEdit(int32_t text);
    // The editor closed after a value taken: the selection cleared, the picture redrawn.
    void endEdit();
    // The editor's value into the selection's rows, as the layout takes it.
    void takeValue();
    CString formatted(double value);
    CString dbText(int32_t id);
    DECLARE_MESSAGE_MAP()
};
