// The wall generator: the sheet (template 147) with its tab control over its pages, owning every datum
// the pages share, and its element page CWallShape (template 146). NGWall runs the sheet modally again
// after every pick or other library's dialog a page asks for, on the same object, which keeps its state.
#pragma once

#include <cstdint>
#include <string>

#include <memory>

#include "ComboControls.h"
#include "EdgeData.h"
#include "EditControls.h"
#include "FormworkElementData.h"
#include "ShapeGroupSettings.h"
#include "TzRegistry.h"
#include "UnitsAndInputs.h"
#include "WallBarData.h"
#include "ui/afx.h"

class CSheetWall;

namespace FormworkDialogs {
// The tab shown last; the first showing of every sheet starts again on 0.
extern int32_t currentWallTab;
// The sheet whose edges the plug-in's edge callbacks exchange; null outside the exchange.
extern CSheetWall* currentWallSheet;
// A page's request to its sheet: wParam the end code, lParam 1 (save the pages first) or 0.
inline constexpr UINT kSheetRequest = WM_APP + 101;
}  // namespace FormworkDialogs

// The wall element: formwork name, element layer, concrete class, count, depth and what becomes of the
// picked entities. Its own last values live under "WGenerator" (no standard's suffix).
class CWallShape : public CPropertyPage {
public:
    enum { IDD = 146 };
    static constexpr int kFormworkName = 1039, kElementLayer = 1004, kLayerGroup = 1027, kClass = 1029,
                         kCount = 1064, kDepth = 1012, kFirstChoice = 1013, kEntityLayer = 1016, kCurrent = 1031;
    static constexpr int kLayerParameters = 107, kCurrentElement = 127;

    explicit CWallShape(CSheetWall* sheet);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnCancel() override;

    // The page's last values under "WGenerator"; false without the registry library or the key.
    bool loadSettings(TzRegistry& registry);
    bool saveSettings(TzRegistry& registry);
    // The sheet's OK: the page into the element record, then its settings stored.
    void collectOnOk();
    // Code 127: the view settings library's element choice; false when that library cannot be bound.
    bool chooseElement(HWND owner);

    uint8_t reopened = 0;
    uint8_t depthChecking = 0;
    CSheetWall* sheet;
    CString depthText = u"0.45";
    int entityChoiceIndex = 0;
    int modeIndex = 0;
    int elementLayerIndex = 0;
    CString entityLayerText;
    int classIndex = -1;
    CString countText = u"1.000";
    uint8_t entitiesChosen = 0;
    uint8_t closing = 0;
    CString elementText, formworkNameText;
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    // Hidden: the page into the element record; false (nothing collected) for a move without a layer.
    bool collectOnHide();
    void applyOkRule();
    void request(int code);
    void endForPick(int code, bool validated);
    void proposeName();
    bool fillClasses();
    void layerListAnswered(bool answered);

    void OnShowWindow(BOOL show, UINT status);
    void onNameEdited();
    void onNameChosen();
    void onNameLeft();
    void onDepthEdited();
    void onDepthFocus() { depthEdit.SetSel(0, -1); }
    void onDepthLeft();
    void onCountLeft();
    void onChoice();
    void onElementLayerChosen();
    void onElementLayerLeft();
    void onClassChosen() { UpdateData(TRUE); }
    void onClassLeft();
    void onEntityLayerLeft();
    void onLayerGroup() { endForPick(kLayerParameters, false); }
    void onCurrent() { endForPick(kCurrentElement, true); }

    CEditNew depthEdit{2}, countEdit{2};
    CComboBoxNew formworkNames, elementLayers{1}, classes, entityLayers;
    CButton current;
};

class CWallBar;
class CBarLocation;

class CSheetWall : public CDialog {
public:
    enum { IDD = 147 };
    static constexpr int kTabs = 1070, kHelp = 1001;

    explicit CSheetWall(CWnd* parent);
    ~CSheetWall() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    // The registry key of a fixed name followed by the current standard's code, opened on `registry`.
    static bool openKey(TzRegistry& registry, const char16_t* section, const char16_t* name);

    CButton cancelButton, okButton;
    CTabCtrl tabs;
    uint8_t wallBarsKept = 0;
    uint8_t edgeParamsKept = 0;
    int32_t edgeCount = 0;
    int32_t barLocationOption = 0;
    FormworkElementData element;
    WallBarData wallBars;
    // The edges the plug-in delivered through the edge read callback.
    std::unique_ptr<FormworkDialogs::CEdgeData> edges;
    ShapeGroupSettings sheetData;
    TzRegistry registry{0, u"PvReoReg.dll"};
    CWallShape* shapePage = nullptr;
    CWallBar* barPage = nullptr;
    CBarLocation* locationPage = nullptr;
    UnitsAndInputs units;
    uint8_t registryOk = 0;
    CString caption;
    CString ksdText = u"1.0";

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    // The page of `tab` made and placed over the tab control's display area, the others hidden, and shown
    // unless `show` is false (the sheet's own showing shows it); false when it fails.
    bool showTab(int tab, bool show = true);
    // The page's window made over the tab control's display area when it has none.
    bool placePage(CPropertyPage& page, UINT templateId);
    void onTabChanged(NMHDR*, LRESULT* result);
    void OnShowWindow(BOOL show, UINT status);
    void onHelp();
    void fail();
};
