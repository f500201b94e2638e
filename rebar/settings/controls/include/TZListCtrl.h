// The report list of the settings dialogs whose second column is edited in place: a click right of a row's
// label opens a TZEdit over that row's value; what it takes goes into column 1 of its row, or of every
// selected row when several are. Esc and scrolling write nothing. Selected rows show image 1, the others
// image 0 (the owner gives the list its images). The owner fills the rows and reads them back itself.
#pragma once

#include <memory>

#include "TZEdit.h"
#include "ui/afx.h"

class UnitsAndInputs;

class TZListCtrl : public CListCtrl {
public:
    // The units object (may be null) is handed to the in-place edit, which then edits lengths.
    explicit TZListCtrl(UnitsAndInputs* units);
    ~TZListCtrl() override;

    // Null until the first click opened it.
    TZEdit* inPlaceEdit() const { return m_edit.get(); }
    // The row's image: 1 chosen, 0 not.
    void setRowImage(int row, int image);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void onItemChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool editShown() const;
    // Hides the edit so that the loss of the focus this causes writes nothing.
    void hideEdit();
    // The edit's text into column 1 of its row, or of every selected row with `toSelection` and two or more
    // selected.
    void writeEdit(bool toSelection);
    void openEdit(int row);

    std::unique_ptr<TZEdit> m_edit;
    UnitsAndInputs* m_units;
    int32_t m_cancel = 0;
};
