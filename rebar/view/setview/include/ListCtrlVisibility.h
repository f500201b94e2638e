// The cut visibility list: each cut of the actual element with the picture of its kind and a check mark;
// a click in the check column shows or hides the selected cuts, except that the current cut is never hidden.
// Every change is posted to the page (WM_APP+101, lParam the state applied).
#pragma once

#include <cstdint>

#include "ViewData.h"
#include "ViewListPage.h"
#include "ui/afx.h"

class ListCtrlVisibility : public CListCtrl {
public:
    static constexpr UINT kChangedMessage = WM_APP + 101;
    static constexpr int kCurrentCutText = 5722;

    ListCtrlVisibility();

    void setPage(CViewListPage* owner) { page = owner; }
    void insertColumns();
    // The first row whose cut has the scene number; -1 for none, for an empty list, or when a row without
    // data comes first.
    int findBySceneName(int32_t number) const;
    void setVisibleOfSelected(int32_t state);
    CCutData* dataOf(int row) const { return reinterpret_cast<CCutData*>(GetItemData(row)); }

    CViewListPage* page = nullptr;
    CBitmap visibleMark, hiddenMark, checkFrame;
    CBitmap kindPictures[3], kindMask;  // kinds 0, 1, 2; one mask for the three
    int32_t nameWidth = 140;
    int32_t checkWidth = 65;

protected:
    void PreSubclassWindow() override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnRButtonDown(UINT flags, CPoint point);
    void click(CPoint point, bool doubleClick);
    DECLARE_MESSAGE_MAP()
};
