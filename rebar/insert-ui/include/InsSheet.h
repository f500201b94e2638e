// The laying sheet of the cut-insertion command: a tab per laying kind (single bar, row along a line,
// bars along an arc) over one page that holds every value. The sheet ends with 1, 2 or 14 for the
// command, or with a request (a pick, the layer dialog, the view settings) that Kladeni performs before it
// shows the same sheet again.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "GlKladeni.h"
#include "ui/afx.h"

struct CKladeniData;
class CInsSheet;

class CInsPage : public CPropertyPage {
public:
    static constexpr UINT IDD = 133;
    explicit CInsPage(int32_t kind);

    void setKind(int32_t kind);
    bool checkSpacing();
    void writeRecord();
    void saveSettings();

    void pickAngle();
    void pickMinDistance();
    void pickCenDistance();
    void pickMaxDistance();
    void pickFirstAxis();
    void pickFirstCover();
    void pickLastAxis();
    void pickLastCover();

    void enableDistance(int32_t rule);
    void enableCount(int32_t rule);
    void enableFirstEnd(int32_t rule);
    void enableLastEnd(int32_t rule);
    void enableAngle(int32_t rule);
    void enableStyles(int32_t rule);

    int32_t kind;
    CInsSheet* sheet = nullptr;
    bool afterPick = false;
    bool compactDone = false;
    bool busy = false;
    int DistanceR = 0;
    int FirstR = 0;
    int LastR = 0;
    int Style = 0;
    int AngleR = 0;
    int layerIndex = 0;
    int cutIndex = -1;
    int continueRow = 0;
    CString minText, cenText, maxText, firstAxisText, firstCoverText, lastAxisText, lastCoverText, countText,
        countMText, angleText, cutName;

    CEditNew minEdit{2}, cenEdit{2}, maxEdit{2}, firstAxisEdit{4}, firstCoverEdit{4}, lastAxisEdit{4},
        lastCoverEdit{4}, countEdit{2}, countMEdit{2}, angleEdit{2};
    CComboBoxNew layerList{1};
    CComboBoxNew cutList;
    GlKladeni preview;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg LRESULT onCutPicked(WPARAM, LPARAM number);
    void onLayerChosen();
    void onCutChosen();
    DECLARE_MESSAGE_MAP()

private:
    void loadSettings();
    void applyKind();
    void showKind();
    void compactLayout();
    bool takeControls();
    void fill();
    bool cutGiven() const;
    CKladeniData& record() const;
    void endSheet(int32_t code);
    // The check of an edit that was left or took Enter; false when it did not belong to an edit.
    bool commitEdit(int id);
    void reject(int32_t textId, int id);
    void pickEnd(CString& text, CString& partner, int32_t promptId, bool axis);
    void pickSpacing(CString& text, int32_t promptId);
    void enableIds(std::initializer_list<int> ids, bool on);
};

class CInsSheet : public CDialog {
public:
    static constexpr UINT IDD = 132;
    CInsSheet(uint8_t cutGiven, CWnd* parent);
    ~CInsSheet() override;

    bool createPage();
    bool fitPageIntoTab(CInsPage* page);
    void insertTabs();
    void loadSelectedPage();
    void saveSelectedPage();
    void loadModifySettings();
    bool showViewSettings(CWnd* parent);

    bool afterPick = false;
    bool cutGiven;
    int32_t kind = 0;
    CInsPage* page = nullptr;
    CKladeniData* record = nullptr;
    MCommonDll common;
    MBarArx bar;
    CButton helpButton, cancelButton, placeButton, okButton;
    CTabCtrl tabs;
    bool bound = true;
    bool singleKind = false;
    HICON smallIcon = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnShowWindow(BOOL show, UINT status);
    void onTabChange(NMHDR*, LRESULT* result);
    void onPlace();
    void onHelp();
    DECLARE_MESSAGE_MAP()
};
