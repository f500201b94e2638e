// The wall generator's edge list (control 1128 of the bar location page): one owner-drawn row per edge of
// the wall outline with the colour swatch of how bars end there, the six column widths kept in step with
// the library's shared widths, a context menu that selects or clears every row, and each click on a row
// told to the page.
#pragma once

#include <cstdint>

#include "ui/afx.h"

namespace FormworkDialogs {

// The widths of the edge list's six columns (order, colour, extension, length, anchorages A and B), shared
// by every edge list of the library; the bar location page loads and stores them.
extern int32_t edgeColumnWidths[6];

// The page an edge list tells of the clicks on its rows.
class EdgeListOwner {
public:
    virtual ~EdgeListOwner() = default;
    // The colour (item data) of the row clicked when it is the only one selected.
    virtual void setColourChoice(COLORREF colour) = 0;
    // The row clicked; `fromPreview` false: the list's selection is to be taken over.
    virtual void syncSelection(int32_t row, bool fromPreview) = 0;
};

class CListCtrlEdge : public CListCtrl {
public:
    static constexpr UINT kMenu = 135;
    // The colours of the rows' item data.
    static constexpr COLORREF kWhite = 0xFFFFFF, kMagenta = 0xFF00FF, kCyan = 0xFFFF00, kRed = 0x0000FF;

    CListCtrlEdge();
    ~CListCtrlEdge() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The row scrolled into view (partly is enough) and given the state under the selected and focused mask.
    void showItem(int item, UINT state);

    CMenu contextMenu;
    CMenu* shownPopup = nullptr;
    COLORREF textColour, backgroundColour;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void onRightClick(NMHDR*, LRESULT* result);
    void onSelectAll();
    void onDeselectAll();
    DECLARE_MESSAGE_MAP()
};

}  // namespace FormworkDialogs
