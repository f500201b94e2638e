// The report list of the explorer and its dialogs: owner-drawn rows in three highlight modes, a cell hit
// test and in-place editors (an edit box or a combo box) over single cells, described per column by an
// object kept in the column's header item. An editor reports its text as LVN_ENDLABELEDITW to the list's
// parent, which the framework reflects to the list first. One source, compiled into each plug-in that
// uses it (each with its own state).
#pragma once

#include "ui/afx.h"

class CInPlaceCtrlModel;

class COrvaListCtrl : public CListCtrl {
    DECLARE_DYNAMIC(COrvaListCtrl)
public:
    // The owner of a list with combo columns fills a freshly opened combo box and may refuse it.
    class ICtrlFiller {
    public:
        virtual bool canEditCell(int row, int col, const CRuntimeClass* controlClass) = 0;
        // Fills the control and tells its CInPlaceCtrlModel the cell; the result is ignored.
        virtual bool fillControl(int row, int col, CWnd* control) = 0;
    };

    class HeaderCtrlInplaceControlDataBase {
    public:
        explicit HeaderCtrlInplaceControlDataBase(int kind) : kind(kind) {}
        virtual ~HeaderCtrlInplaceControlDataBase() = default;
        int kind;  // 0 combo box, 1 edit box
    };
    class HeaderInplaceComboboxData : public HeaderCtrlInplaceControlDataBase {
    public:
        HeaderInplaceComboboxData(int rows, unsigned style) : HeaderCtrlInplaceControlDataBase(0), rows(rows), style(style) {}
        const CRuntimeClass* controlClass = nullptr;
        ICtrlFiller* filler = nullptr;  // not owned
        int rows;
        unsigned style;
    };
    class HeaderInplaceEditData : public HeaderCtrlInplaceControlDataBase {
    public:
        HeaderInplaceEditData() : HeaderCtrlInplaceControlDataBase(1) {}
        unsigned style = 0;
    };

    COrvaListCtrl() = default;

    virtual void showInPlaceControl(int row, int col, CWnd* control);
    virtual void adjustInPlaceCombo(CComboBox* combo);
    virtual void drawSubItem(int row, int col, const LVCOLUMNW* column, RECT& cell, CDC* dc);
    virtual bool beginCellEdit(int row, int col);
    virtual bool onCellClick(int row, int col);
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // Pixels a row's highlight, picture and first text are moved right (rows shown under another row).
    virtual int rowIndent(int row) const { return 0; }

    void setHighlightMode(int mode);
    int highlightMode() const { return m_highlightMode; }
    bool setHeaderInplaceCombobox(int col, const CRuntimeClass* controlClass, int rows, unsigned style, ICtrlFiller* filler);
    bool setHeaderInplaceEdit(int col);
    void repaintSelectedItems();

    // The list's header window (null outside report view or without a header) and a column's descriptor.
    CWnd* headerWindow() const;
    HeaderCtrlInplaceControlDataBase* columnDescriptor(int col) const;

    void openInPlaceCombobox(int row, int col, HeaderInplaceComboboxData* data);
    void createInPlaceCombobox(int row, int col, CComboBox* combo, int rows, unsigned style, ICtrlFiller* filler);
    void createInPlaceEditForColumn(int row, int col, CEdit* edit, unsigned style);

protected:
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void onEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnPaint();
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnDestroy();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    int m_highlightMode = 0;
};

// The row under a point and, in report view, its column (-1: no cell).
int HitTestListCell(CListCtrl* list, POINT point, int* col);
// An edit box over a cell (control id 2422), on the caller's request; null for a column narrower than 5
// pixels or a cell that cannot be shown. The caller does not own it and must not use it once it has lost
// the focus.
CEdit* CreateInPlaceEdit(CListCtrl* list, int row, int col);
// The widest item text of a combo box plus its frame and scroll bar.
int FitComboDroppedWidth(CComboBox* combo);

namespace OrvaListCtrl {

class CInPlaceEdit : public CEdit {
    DECLARE_DYNCREATE(CInPlaceEdit)
public:
    CInPlaceEdit() = default;
    CInPlaceEdit(int row, int col, const CString& text) : m_row(row), m_col(col), m_initialText(text) {}
    BOOL PreTranslateMessage(MSG* msg) override;

    int m_row = -1;
    int m_col = -1;
    CString m_initialText;
    int m_cancelled = 0;
    bool* m_gone = nullptr;  // told when the box deletes itself, while its maker still waits on Create

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* next);
    void PostNcDestroy() override;
    DECLARE_MESSAGE_MAP()
};

}  // namespace OrvaListCtrl

// The part every in-place combo box mixes in (the combo's window part first): its cell, the text the cell
// had when it opened, and the end of the edit as the list's end-of-label-edit notification.
class CInPlaceCtrlModel {
public:
    explicit CInPlaceCtrlModel(CWnd* control) : m_control(control) {}
    virtual BOOL preTranslateMessage(MSG* msg);
    virtual ~CInPlaceCtrlModel() = default;
    virtual void notifyOwner(NMLVDISPINFOW* info);

    // After the combo's creation: the list's font and the focus.
    void onControlCreated();
    // On the loss of the focus: the notification for the model's cell, then a posted WM_CLOSE.
    void endEdit();

    CWnd* m_control;
    CString m_initialText;
    int m_cancelled = 0;
    int m_row = -1;
    int m_col = -1;
};

// Whether a key message is one an in-place editor handles itself rather than leave to a dialog around it.
bool IsInPlaceEditorKey(const MSG* msg);
// Such a key, translated and dispatched at once to its window.
void DispatchInPlaceEditorKey(const MSG* msg);
