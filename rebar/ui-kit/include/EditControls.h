// Numeric edits that turn Enter, Esc and Tab into private messages for their dialog, and the owner-drawn
// report list whose value column is edited in place, one value into all selected rows at once.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/afx.h"

// Private messages of the kit's edits, seen by the owning dialog in its pre-translation.
constexpr UINT kMsgEditEnter = 0x8032;     // Enter in an edit
constexpr UINT kMsgEditCancel = 0x8033;    // Esc (or Tab) in an in-place edit
constexpr UINT kMsgEditLeft = 0x8034;      // an in-place edit lost the focus (a direct call)
constexpr UINT kMsgEditTabNext = 0x8035;   // Tab in an in-place edit that moves on

// Whether a typed character fits an input kind: 1 digits, 2 digits and '.', 3 digits and '-', 4 digits,
// '.' and '-', 5 hexadecimal digits, 6 digits and 'U'; backspace always; every other kind takes all.
bool InputKindAccepts(int32_t kind, char16_t c);

class CEditNew : public CEdit {
public:
    explicit CEditNew(int32_t inputKind = 0);
    void setInPlace(bool on) { inPlace = on; }
    void setTabNext(bool on) { tabNext = on; }
    void setInputKind(int32_t kind) { inputKind = kind; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKillFocus(CWnd* next);

    bool inPlace = false;
    bool ctrlDown = false;
    bool tabNext = false;
    int32_t inputKind;

protected:
    DECLARE_MESSAGE_MAP()
};

// The in-place editor of a list cell.
class CEditList : public CEditNew {
public:
    explicit CEditList(int32_t inputKind = 0) : CEditNew(inputKind) {}
    void setMustBePositive(bool on) { mustBePositive = on; }

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnKillFocus(CWnd* next);

    bool active = false;
    bool mustBePositive = false;

protected:
    DECLARE_MESSAGE_MAP()
};

// What the dialog that owns the editable lists does after a committed edit: read the lists back and
// refresh (the shape-type page).
class CListEditOwner {
public:
    virtual ~CListEditOwner() = default;
    virtual void onListEdited() = 0;
};

class CListEdit : public CListCtrl {
public:
    // mode: 0 the dimension list, 1 the angle list, 2 the third list of the shape-type page.
    explicit CListEdit(int32_t mode);
    void setShapeCode(int32_t code) { shapeCode = code; }
    bool beginEdit(int32_t row, int32_t column, const RECT& cell);
    void endEdit();
    int32_t editInputKind(int32_t row) const;
    bool needsPositive(int32_t row) const;
    // The row's column-0 text is exactly one of the letters A..E whose bit (A = bit 0) is set.
    bool rowLabelIn(int32_t row, uint32_t letterMask) const;

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);

    bool anglePrecision = false;
    bool editing = false;
    int32_t editRow = 0;
    int32_t editColumn = 0;
    int32_t shapeCode = 0;
    int32_t mode;
    CEditList editor{4};
    std::vector<uint32_t> editRows;

protected:
    DECLARE_MESSAGE_MAP()

private:
    // Ends the edit without committing: the editor's loss of focus neither checks nor commits.
    void dropEditor();
    void leaveEditForScroll();
};
