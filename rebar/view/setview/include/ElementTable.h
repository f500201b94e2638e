// The element table of the view settings: one row per element (name, visible, work-out, concrete class,
// count), edited in place; an edit made with several rows selected applies to all of them. Every change goes
// into the row's text and its CElementData. The table and its editor are this library's own, apart from the
// UI kit's classes of the same names.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "EditControls.h"
#include "ViewData.h"
#include "ViewListPage.h"
#include "ui/afx.h"

namespace setview {

// The in-place editor: the kit's edit with Enter as WM_APP+50 and Tab and Esc as WM_APP+51 while its report
// flag is set; losing the focus then commits the edit of the table it sits on.
class CEditList : public CEditNew {
public:
    explicit CEditList(int32_t inputKind = 0) : CEditNew(inputKind) {}
    void setReport(bool on) { setInPlace(on); }
    bool report() const { return inPlace; }
    void OnKillFocus(CWnd* next);

protected:
    DECLARE_MESSAGE_MAP()
};

class CListEdit : public CListCtrl {
public:
    static constexpr int kEditorId = 1000;
    static constexpr int kDuplicateName = 5146, kNotPositive = 5120;
    enum Column { Name, Visible, WorkOut, ConcreteClass, Count, ColumnCount };

    CListEdit();
    ~CListEdit() override;

    void setPage(CViewListPage* owner) { page = owner; }
    void insertColumns();
    bool beginEdit(int row, int column, const CRect& cell);
    void endEdit();
    void setColumnOfSelected(int column, const char16_t* text);
    // Another row than `except` already shows the name (letter case aside).
    bool nameExists(const char16_t* text, int except = -1) const;
    CElementData* dataOf(int row) const { return reinterpret_cast<CElementData*>(GetItemData(row)); }
    CEditList* getEditor() const { return editor.get(); }

    CViewListPage* page = nullptr;
    std::unique_ptr<CEditList> editor;
    std::vector<unsigned> editedRows;
    bool editing = false;
    bool refusing = false;
    int32_t editRow = 0, editColumn = 0;
    CBitmap onMark, offMark, checkFrame;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    DECLARE_MESSAGE_MAP()

private:
    void cancelEdit();
    void focusEditor();
    void collectSelected();
    HWND pageWindow() const;
};

}  // namespace setview
