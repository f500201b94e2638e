// The body of the view settings sheet: one child dialog that serves the sheet's four uses (view choice,
// cut visibility, element choice, element table) by showing, hiding and moving its controls when the tab
// changes. It holds the two previews, the lists and the records behind them, and writes the user's choices
// back through the sheet's bindings on OK.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ButtonGl.h"
#include "CSeznam.h"
#include "ComboControls.h"
#include "ElementTable.h"
#include "ListCtrlVisibility.h"
#include "ViewBmp.h"
#include "ViewData.h"
#include "ViewListPage.h"
#include "ui/afx.h"
#include "ui/afxext.h"

class CSheetView;

class CPageView : public CDialog, public CViewListPage {
public:
    enum { IDD = 130 };
    static constexpr int kNoGlText = 5135;

    CPageView(bool elementMode, int32_t mode);
    ~CPageView() override;

    void switchTab(int32_t newMode);
    void loadSettings();
    void saveSettings();
    void applyToolChoice(int32_t tool);

    // For the object factory, during a preview load.
    void addViewItem(const char16_t* name, int32_t group, int32_t image);
    void addCutItem(const char16_t* name, int32_t group, int32_t image, int32_t colour);
    // For the lists and the previews.
    bool isCurrentCut(const char16_t* name) override;
    void renameRow(int32_t row, const char16_t* name) override;
    int findCutItem(int32_t group) const { return cutList.findBySceneName(group); }
    const char16_t* cutName(int row) const;
    // For the sheet's OK and the pick round trip.
    void applyCutVisibility();
    void applyElementChanges();
    bool activateSelectedElement();
    bool getSelectedViewName(char16_t* buffer, int32_t size);
    void requestElementPick();

    // The element enumeration's callback; the page being enumerated is kept for the call only.
    static void addElementRecord(const char16_t* name);
    void enumerateElements();
    void fillFromRecords();
    void makeCurrentViewVisible();
    void selectViewByGroup(int32_t group);
    void toggleCutByGroup(int32_t group);
    int32_t recordCount() const;

    CSheetView* sheet = nullptr;

    setview::CListEdit elementTable;
    CButtonGl cutPreview{1};
    CButtonGl viewPreview{0};
    CButtonBmp rotate;
    CViewBmp cutKindPicture{7}, toolPicture4{4}, toolPicture6{6}, toolPicture5{5};
    CColorBtn visibleSwatch, hiddenSwatch;
    CViewBmp legend0{0}, legend2{2}, legend1{1};
    CListCtrl viewList;
    ListCtrlVisibility cutList;

    int toolChoice = 2;
    int formworkMode = 0;
    int32_t mode;
    int32_t visibleColour = 2;
    int32_t hiddenColour = 6;
    int32_t pickedElement = -1;
    bool elementMode;
    CSeznam items;
    CImageList viewImages;
    int32_t enumerationCounter = 0;
    // The positions (from 1) of the elements the enumeration could not read, told once it ends.
    std::u16string unreadElements;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnPaint();
    afx_msg void OnToolRadio();
    afx_msg void OnFormworkRadio();
    afx_msg void OnZoomExtents();
    afx_msg void OnViewPoint(UINT id);
    afx_msg void OnPick();
    afx_msg void OnViewListChanged(NMHDR* header, LRESULT* result);
    afx_msg void OnViewListDblClk(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    CButtonGl* currentPreview();
    CWnd* currentList();
    void layout();
    void showControls(const int* ids, size_t count, bool show);
    CRect childRect(int id);
    void moveChild(int id, const CRect& r);
    void enableOk(bool on);
    int focusedSelectedItem() const;
    void viewPoint(double x, double y, double z);
    void selectItem(CListCtrl& list, int item);

    static CPageView* enumerating;
};

// The page the library's dialogs and factory address: one at a time, set by the constructor and cleared
// by the destructor.
CPageView* CurrentPageView();
