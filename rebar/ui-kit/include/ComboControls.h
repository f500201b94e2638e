// A combo box with a registry history and private messages for Enter, Delete and the closing of its
// list; a button that shows nothing but a colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/afx.h"

class TzRegistry;

constexpr UINT kMsgComboEnter = 0x803C;    // Enter in the combo or its edit field
constexpr UINT kMsgComboDelete = 0x803D;   // Delete on the selected item of the open list (lParam: index)
constexpr UINT kMsgComboClosed = 0x803E;   // the list closed (a direct call of the parent's pre-translation)

// Value names of a history are made in buffers of this many characters; a longer name is not used.
constexpr int kHistoryNameCapacity = 104;

class CComboBoxNew : public CComboBox {
public:
    // flags: bit 0 Delete in the open list reports kMsgComboDelete, bit 1 Insert adds the current text.
    CComboBoxNew(int32_t flags = 0, int32_t inputKind = 0);

    // Histories in the key the caller opened through the wrapper: "<prefix>Count" and "<prefix><i>".
    bool loadHistory(TzRegistry& registry, const char16_t* prefix);
    // Numbers stored in storage units, shown in drawing units. A stored 0 shows nothing unless keepZeros
    // is set (a history of committed values, where 0 is one); an entry that cannot be read never shows.
    bool loadNumberHistory(TzRegistry& registry, const char16_t* prefix, bool keepZeros = false);
    bool saveHistory(TzRegistry& registry, const char16_t* prefix, int32_t limit);
    bool saveNumberHistory(TzRegistry& registry, const char16_t* prefix, int32_t limit);
    bool insertUnique(const char16_t* text);
    bool addUniqueAndSelect(const char16_t* text);
    void saveItems();
    void fillFromArray();

    BOOL PreTranslateMessage(MSG* msg) override;
    // The list's own notifications; the dialog sees them too.
    BOOL OnDropDown();
    BOOL OnCloseUp();

    bool dropped = false;
    int32_t flags;
    std::vector<std::u16string> items;
    int32_t inputKind;

protected:
    DECLARE_MESSAGE_MAP()

private:
    bool meantForCombo(HWND window) const;
    int32_t historyCount(TzRegistry& registry, const char16_t* prefix, bool boundByValues);
    // Writes the count of a save (the items, or the limit when it is not -1 and smaller); the count.
    int32_t saveCount(TzRegistry& registry, const char16_t* prefix, int32_t limit);
};

class CColorBtn : public CButton {
public:
    CColorBtn() = default;
    CColorBtn(uint8_t r, uint8_t g, uint8_t b) : red(r), green(g), blue(b) {}
    void setRgb(uint8_t r, uint8_t g, uint8_t b);
    void setColor(COLORREF color);
    void getRgb(uint8_t& r, uint8_t& g, uint8_t& b) const;
    COLORREF getColor(COLORREF& color) const;

    void OnPaint();
    void OnLButtonUp(UINT flags, CPoint point);
    // Presses, releases, double clicks and keys are taken without default handling.
    void OnLButtonDown(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnMButtonDown(UINT, CPoint) {}
    void OnMButtonUp(UINT, CPoint) {}
    void OnMButtonDblClk(UINT, CPoint) {}
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}
    void OnRButtonDblClk(UINT, CPoint) {}
    void OnKeyDown(UINT, UINT, UINT) {}
    void OnKeyUp(UINT, UINT, UINT) {}

    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

protected:
    DECLARE_MESSAGE_MAP()
};
