// The bar list from which the user picks one mark when a pick hit several: one row per item, a picture
// for its kind and its orientation, the mark and four text columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "BarListItem.h"
#include "UiKit.h"
#include "ui/afx.h"

// The seven texts of an item's row: kind "B", "N" or "P"; the mark; orientation "E", "A" or "L"; diameter
// and length with `decimals` decimals and the trailing zeros trimmed; material; name.
std::array<std::u16string, 7> BarRowTexts(const BarListItem& item, int decimals);
// A number's text without the trailing zeros of its decimals, nor a point that nothing follows.
std::u16string TrimDecimals(std::u16string text);

class CListCtrlSelectBar : public CListCtrl {
public:
    // The six pictures from the current resource library.
    CListCtrlSelectBar();
    ~CListCtrlSelectBar() override;

    // The seven columns with their headers from the text database.
    virtual void setupColumns();
    // The first selected row; 0 when none is.
    int selectedRow();
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    // The pictures of a kind (column 0) and of an orientation (column 2) by the text's first character.
    static int kindBitmap(const CString& text);
    static int orientationBitmap(const CString& text);

protected:
    DECLARE_MESSAGE_MAP()

private:
    void drawBitmap(CDC& dc, int id, int centreX, int top);
    CBitmap m_bitmaps[6];
};

class CBarSelectDial : public CDialog {
public:
    enum { IDD = 134 };
    CBarSelectDial(CWnd* parent, CResourceTzr* resources, BarListItem** items, int32_t count);

    int32_t chosenIndex() const { return m_chosen; }
    CListCtrlSelectBar& list() { return m_list; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnListClick(NMHDR* header, LRESULT* result);
    void OnAgain();
    DECLARE_MESSAGE_MAP()

private:
    CButton m_ok;
    CListCtrlSelectBar m_list;
    BarListItem** m_items;
    int32_t m_count;
    CResourceTzr* m_resources;
    CWnd* m_parent;
    bool m_ready = true;
    int m_decimals = 0;
    int32_t m_chosen = -1;
};
