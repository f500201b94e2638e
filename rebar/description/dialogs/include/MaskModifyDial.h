// The quantities of a description (the values its mask shows) in a two-column list whose values are
// edited in place; each commit goes at once into the caller's record.
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "FillMaskExchange.h"
#include "ui/afx.h"

class MaskModifyDial;

class CMaskListCtrl : public CListCtrl {
public:
    CMaskListCtrl() : m_editor(0) {}
    ~CMaskListCtrl() override;

    BOOL PreTranslateMessage(MSG* msg) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    bool editing() const { return m_editing; }
    void setOwner(MaskModifyDial* owner) { m_owner = owner; }
    // The column under x (-1: none); both ends of a column's span belong to it.
    int columnAt(int x);

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void openEditor(int row, int column, const CRect& cell);
    void closeEditor();
    void commit();

    bool m_editing = false;
    CEditNew m_editor;
    MaskModifyDial* m_owner = nullptr;
    int m_row = -1, m_column = -1;
};

class MaskModifyDial : public CDialog {
public:
    enum { IDD = 173 };
    MaskModifyDial(int32_t editable, FillMaskExchange* records, int32_t count, CWnd* parent);

    // The value of the row's record (cut to its room) and its flag set.
    void setValue(int row, const char16_t* text);
    CMaskListCtrl& list() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    int32_t m_editable;
    FillMaskExchange* m_records;
    int32_t m_count;
    CButton m_cancel;
    CMaskListCtrl m_list;
};
