// The owner-drawn user lists of the layer dialogs: the users of one key word (name, colour, linetype),
// edited in place, and the conversion list of old and new users.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TZConcreteLayer.h"
#include "ui/afx.h"

class YlRcLayerManager;

// The longest layer name the standard allows.
inline constexpr int32_t kLayerNameLimit = 31;
inline constexpr UINT kLayerListMenu = 1010;
// Posted to the conversion list's parent when its context menu closed.
inline constexpr UINT kConvMenuClosed = WM_APP + 100;

// The column widths shared by every user layer sets dialog and user list: name, colour, linetype.
extern int32_t layerUserWidths[3];
// The column widths of the layer file dialog (prompt, group), which the conversion list starts with.
extern int32_t layerConvWidths[2];

// The manager object of `id` opened for write; null when the id is null, erased or the object is no manager.
YlRcLayerManager* OpenLayerManagerById(OdDbObjectId id);

// The list's first row whose column 0 equals `text` regardless of case; -1 when none.
int FindRowNoCase(const CListCtrl& list, const std::u16string& text);

// What the owner-drawn lists of the library share.
namespace layer_list {
std::vector<int> selectedRows(const CListCtrl& list);
// A changed column width: the rows above were drawn with the old one, so their strip is repainted.
void followWidths(CListCtrl& list, int32_t* cached, int columns, int top);
// Column 0 in the selection's colours, opaque.
void drawFirstColumn(CDC& dc, const std::u16string& text, RECT box, bool selected);
// Menu 1010 from the resource library, translated when the text database is loaded.
void loadMenu(CMenu& menu, CMenu*& popup);
// Shows the select/deselect menu at the cursor with `list` as owner.
void trackMenu(CListCtrl& list, CMenu* popup);
// A row's colour swatch with its outline; white (7) split along the diagonal into a near-black and a white
// triangle so that it shows on a white list.
void drawSwatch(CDC& dc, int left, int top, int right, int bottom, int32_t colour, COLORREF rgb, int rowHeight);
}  // namespace layer_list

class CListUser : public CListCtrl {
public:
    CListUser();
    ~CListUser() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    BOOL PreTranslateMessage(MSG* message) override;
    // -1 with no row selected, 0 when the selected rows' colours differ, else their common colour index.
    int32_t commonSelectedColor() const;
    bool isRowSelected(int row) const;

    YlRcLayerManager* manager = nullptr;
    int32_t currentRow = 0;
    int32_t longestGroup = 0;
    int32_t longestUser = 0;
    std::u16string editText;
    std::u16string oldName;
    CMenu contextMenu;
    CMenu* popup = nullptr;
    int32_t cachedWidths[3];
    COLORREF textColour, backgroundColour;

protected:
    void OnLButtonDown(UINT flags, CPoint point);
    void OnRClick(NMHDR* header, LRESULT* result);
    void OnEndLabelEdit(NMHDR* header, LRESULT* result);
    void onSelectAll();
    void onDeselectAll();
    DECLARE_MESSAGE_MAP()

private:
    void chooseColour();
    void chooseLinetype();
};

class CListUserConv : public CListCtrl {
public:
    CListUserConv();
    ~CListUserConv() override;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    // The new user written into the conversion records of every selected row and into its column 1.
    void assignToSelected(void* records, const char16_t* natPrompt, const char16_t* newUser);

    TZConcreteLayer binding;
    CMenu contextMenu;
    CMenu* popup = nullptr;
    int32_t cachedWidths[2];
    COLORREF textColour, backgroundColour;

protected:
    void OnRClick(NMHDR* header, LRESULT* result);
    void onSelectAll();
    void onDeselectAll();
    DECLARE_MESSAGE_MAP()
};
