// A report list whose chosen columns are edited in place: a click on an editable cell of a selected row
// opens an edit over the cell, and the text typed there goes into that column of every row that was
// selected when the edit began, once the parent dialog has accepted it.
#pragma once

#include <cstdint>
#include <vector>

#include "EditControls.h"
#include "ui/afx.h"

// The list asks its parent to accept an edit: a direct call of the parent's PreTranslateMessage with the
// list as window, the column as first and the row as second parameter; nonzero accepts.
constexpr UINT kMsgListEditDone = 0x8046;
// The control id of the in-place editor.
constexpr UINT kListEditorId = 10000;

class CEListNew : public CListCtrl {
public:
    CEListNew() = default;

    void setEditableColumns(uint32_t mask) { editableColumns = mask; }
    void addColumnEditKind(int32_t kind) { columnKinds.push_back(kind); }
    // Opens the editor over the cell (with the text, or the cell's own text when none is given).
    bool beginEdit(int32_t row, int32_t column, const char16_t* text = nullptr);
    // Commits the open edit when the parent accepts it; a refused edit stays open with its text selected.
    void endEdit();
    void getEditText(CString& text) const { text = editText; }
    void setEditText(const CString& text) { editText = text; }
    // The input kind of the column: its position among the editable columns indexes the kinds; 0 when
    // there is no kind for it.
    int32_t columnEditKind(int32_t column) const;
    // The last column whose span (both ends included) holds x; -1 when none does.
    int32_t columnAt(int32_t x) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);

    bool editing = false;
    int32_t editItem = -1;
    int32_t editColumn = -1;
    uint32_t editableColumns = 0;
    CString editText;
    CEditNew editor{0};
    std::vector<int32_t> columnKinds;
    std::vector<int32_t> editedItems;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void cancelEdit();
    void focusEditor();
};
