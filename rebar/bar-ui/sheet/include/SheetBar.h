// The bar definition sheet: a dialog whose tab control 1002 holds the pages of the definition, the row of
// closing buttons, and the state the pages share. StartBar shows one sheet object again and again; its
// members survive between the showings, only its windows are made anew.
#pragma once

#include <memory>

#include "BarSheetRecords.h"
#include "ItemNumberSpace.h"
#include "KoncUpr.h"
#include "ShapeGroupSettings.h"
#include "StartBar.h"
#include "TypTvaryState.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CBarDataPage;
class CTypTvary;
class CZadBodu;
class CVybKrivky;
class CVybPricPrutu;
class CInsertBarToPlane;

class CSheetBar : public CDialog, public BarSheetSession {
public:
    enum { IDD = 135 };
    static constexpr UINT kEndSheet = WM_APP + 100;        // code, 1 to keep the pages' state
    static constexpr UINT kEnableFinish = WM_APP + 106;    // 0, enable flag

    CSheetBar(const BarPlacementData* placement, BarSheetCall* call, CWnd* parent);
    ~CSheetBar() override;

    int32_t showModal() override { return static_cast<int32_t>(DoModal()); }
    bool defineBar(BarSheetCall* call, int32_t code, int32_t& result, bool& again) override;
    void runPick(int32_t code) override;

    bool checkGapSize(int32_t& choice, bool doubled);
    void setGroupCaption(int group);

    ItemNumberSpace space;
    int32_t mode = -1;
    int32_t layingKind = -1;
    int32_t marksNeeded = 0;
    bool cutView = false;
    bool spatial = false;
    BarSheetCall* call = nullptr;
    double extraDistance1 = 0, extraDistance2 = 0, thirdDistance = 0, level = 0;
    CString steelClass2, steelClass;
    double insertValue1 = 0, insertValue2 = 0, diameter = 0;
    double scale = 1.0;
    double segmentStep = 0, overallStep = 0;  // the rounding steps last taken from a page, display units
    ShapeGroupSettings groups;
    TypTvaryState shapePage;  // the shape type page's state; its window comes and goes with the sheet's
    TzRegistry registry;
    HICON icon183 = nullptr, icon182 = nullptr;
    UnitsAndInputs units;
    bool valid = false;
    CString caption;
    std::unique_ptr<CTypTvary> shapeTypePage;  // made when its tab is first shown
    std::unique_ptr<CZadBodu> pointPage;       // likewise; it lives for the whole StartBar call
    std::unique_ptr<CVybKrivky> curvePage;     // likewise
    std::unique_ptr<CVybPricPrutu> transversePage;  // likewise
    std::unique_ptr<CInsertBarToPlane> insertPage;  // the one page of placing into a plane (mode 0)
    // Kept for the sheet's life: it fills the end treatment part of the previews and the definition without
    // being shown, and the end treatment pick runs it.
    std::unique_ptr<CKoncUpr> endTreatmentDialog;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    void OnClose1118();
    void OnClose1116();
    void OnClose1119();
    void OnClose1269();
    void OnClose1146();
    void OnPlace1256();
    void OnHelp1003();
    void OnShowWindow(BOOL show, UINT status);
    void OnTabChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    bool insertTabs();
    bool createActivePage();
    bool placePage(CDialog& page, UINT templateId);
    void showActivePage();
    void markPagesReturning();
    void presetGroupSteel();
    void arrangeButtons();
    void storeAndEnd(int code);
    void pickShapePoints();
    void runEndTreatment();
    void editViewSettings();
    void pickBarSteel();
    void pickBarDiameter();
    CBarDataPage* activeBarPage();  // the page the sheet shows; null when it was never made
    void loadState();
    void storeState();
    void storePages();
    std::u16string stateKey() const;
    int helpTopic() const;

    CTabCtrl tabs;
};
