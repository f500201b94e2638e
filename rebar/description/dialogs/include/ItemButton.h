// The preview of a description as the drawing will show it: the item number in a circle in the colour of
// the bubble layer, and to its right one or two description lines in the colour of the text layer, the
// diameter sign from the "Symbol" font. Owner-drawn and display only.
#pragma once

#include <cstdint>
#include <string>

#include "ui/afx.h"

class CItemButton : public CButton {
public:
    // The colours of the layer standard's current layers.
    CItemButton();

    // Null gives an empty line.
    void setTexts(const char16_t* upper, const char16_t* lower);
    void setItemNumber(int32_t number) { itemNumber = number; }
    // The colours of the named layers (key words 8, 7 and 11), each of a null name from the layer
    // standard's current layer of its key word.
    void setColours(const char16_t* mainLayer, const char16_t* thirdLayer, const char16_t* fourthLayer);

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The picture into the rectangle.
    void paint(CDC& dc, const CRect& r);

    int32_t showBubble = 1;
    int32_t itemNumber = 1;
    std::u16string upperText, lowerText;
    int32_t bubbleColour = 7, numberColour = 7, textColour = 7;

protected:
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonUp(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()

private:
    void drawLine(CDC& dc, int x, int y, const std::u16string& text);
};

// The colour index of a layer of a key word: by name through the description plug-in (0 when it does not
// know the layer, or cannot be bound), without a name the colour of the key word's current layer; 7
// when the layer manager cannot be bound.
int32_t PreviewLayerColour(const char16_t* layerName, int32_t keyWord);
