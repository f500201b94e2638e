// The owner-drawn key-word lists of the layer dialogs: the key words of the standard with the layer,
// colour and linetype of their current users (the groups dialog), and the key words of the drawing's
// layers in the conversion dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TZConcreteLayer.h"
#include "ui/afx.h"

class YlRcLayerManager;

// The column widths shared by every groups dialog: prompt, layer name, colour, linetype.
extern int32_t layerSetWidths[4];

// Bitmaps of the conversion key-word list: the current row, the other rows, the mask under either.
inline constexpr UINT kRowCurrentBitmap = 92, kRowOtherBitmap = 93, kRowMaskBitmap = 94;

class CListKeyWord : public CListCtrl {
public:
    CListKeyWord();
    ~CListKeyWord() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // -1 with no row selected, 0 when the selected rows' colours differ, else their common colour index.
    int32_t commonSelectedColor() const;
    bool isRowSelected(int row) const;
    // The RGB colour of a row's key word; one entry per row of the list, so a standard of any length fits.
    COLORREF rowColour(int row) const;
    void setRowColour(int row, COLORREF rgb);
    // Runs the user layer sets dialog of the row's key word (pick hidden); on OK the row and its colour
    // follow the dialog. True on OK.
    bool editRowUsers(int row);

    YlRcLayerManager* manager = nullptr;
    TZConcreteLayer binding;
    std::vector<COLORREF> colours;
    CMenu contextMenu;
    CMenu* popup = nullptr;
    int32_t cachedWidths[4];
    int32_t drawnRow = -1;
    COLORREF textColour, backgroundColour;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRClick(NMHDR* header, LRESULT* result);
    void onSelectAll();
    void onDeselectAll();
    DECLARE_MESSAGE_MAP()

private:
    void chooseColour();
    void chooseLinetype();
    void repaintParent();
};

class CListKeyWordConv : public CListCtrl {
public:
    CListKeyWordConv();
    ~CListKeyWordConv() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The owner's marks, one per row (not owned): rows marked 1 are drawn in bold.
    void setRowMarks(int32_t* marks, int count);

    int32_t currentRow = 0;
    int32_t* marks = nullptr;
    int markCount = 0;
    CBitmap currentPicture, otherPicture, mask;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    bool isMarked(int row) const { return marks && row >= 0 && row < markCount && marks[row] == 1; }
};
