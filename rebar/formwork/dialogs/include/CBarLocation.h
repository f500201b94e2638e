// The wall generator's bar location page (template 149, the sheet's third tab): the wall's edges in a
// preview and a list, picked in either; how bars end at the selected edges (a colour) with the lengths
// of vertical and horizontal edges; the options handed to the caller and the anchorage sketch.
#pragma once

#include <cstdint>

#include "CListCtrlEdge.h"
#include "EditControls.h"
#include "FormworkApp.h"
#include "GlSheetView.h"
#include "KotveniSlide.h"
#include "ui/afx.h"

class CSheetWall;
class TzRegistry;

class CBarLocation : public CPropertyPage, public FormworkDialogs::EdgeListOwner {
public:
    enum { IDD = 149 };
    static constexpr int kPreview = 1106, kList = 1128, kSlide = 1117, kOption = 1107, kColour = 1109;
    static constexpr int kVertical[4] = {1118, 1119, 1120, 1121};
    static constexpr int kHorizontal[4] = {1123, 1124, 1125, 1126};
    static constexpr int kVerticalAnchor = 1122, kHorizontalAnchor = 1127;

    explicit CBarLocation(CSheetWall* sheet);
    ~CBarLocation() override;

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    void storeOption();
    // The six column widths under "BarLocation" of the standard; true without a window.
    bool saveColumnWidths(TzRegistry& registry);
    void setColourChoice(COLORREF colour) override;
    void syncSelection(int32_t index, bool fromPreview) override;

    uint8_t validating = 0;
    uint8_t listFilled = 0;
    int32_t previewEdgeCount = 0;
    CSheetWall* sheet;
    FormworkDialogs::KotveniSlide slide;
    FormworkDialogs::CListCtrlEdge edgeList;
    ColorRect swatches[4]{ColorRect(0xFFFFFF), ColorRect(0xFF00FF), ColorRect(0xFFFF00), ColorRect(0x0000FF)};
    CEditNew verticalEdits[4]{CEditNew(2), CEditNew(2), CEditNew(2), CEditNew(2)};
    CEditNew horizontalEdits[4]{CEditNew(2), CEditNew(2), CEditNew(2), CEditNew(2)};
    CString verticalTexts[4], horizontalTexts[4];
    int option = 0, colourChoice = 0;
    FormworkDialogs::GlSheetView preview;
    HICON icons[4] = {};
    int32_t ctrlDown = 0, shiftDown = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    DECLARE_MESSAGE_MAP()

    void OnShowWindow(BOOL show, UINT status);
    void onOption(UINT id);
    void onColour(UINT id);
    void onVerticalAnchor() { anchorageButton(true); }
    void onHorizontalAnchor() { anchorageButton(false); }
    void onEditLeft(UINT id) { checkValue(static_cast<int>(id)); }
    LRESULT onQueryState(WPARAM, LPARAM) { return 1; }

    void fillEdgeList();
    void checkValue(int id);
    void anchorageButton(bool vertical);
    void setKindTexts(bool vertical, double length);
    void applyColour(COLORREF colour, bool set);
    void updateEnableState();
    void insertColumns();
    void buildPreview();
    void highlight(int32_t edge, bool on);
    CString formatted(double value);
};
