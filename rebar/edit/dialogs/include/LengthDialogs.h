// The bending diameter dialog and the three anchorage length dialogs (CSN, Eurocode, DIN) with the DIN
// bond-zone sketch.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "PvReoCommon.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

// The mandrel diameter from the cover: 1 computed (mandrelDiameter written), 2, 116 the cover pick, -1
// when the CSN table lookup throws. Its state lives under "CCurDiameter": "R1", "Type" and the 8-byte
// "Cover" (storage units).
class CCurDiameter : public CDialog {
public:
    static constexpr UINT IDD = 137;
    CCurDiameter(int32_t standard, BarStartParams* record, CWnd* parent);

    void loadSettings();
    void saveSettings();
    // Between two showings: the cover as a distance in the drawing (a cancelled input keeps it).
    void pickCover();

    int32_t r1 = 0;
    CString coverText;
    int32_t type = 0;
    int32_t standard;
    BarStartParams* record;
    CEditNew coverEdit{4};
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    void onPick();
    void onCoverLeft();
    void onHelp();
    void layout();
    void computeMandrel();
    DECLARE_MESSAGE_MAP()
};

// What the three anchorage dialogs share: the record, the ratio edit's check on leaving it or Enter, the
// help button and the factors read from list lines.
class CAnchorDialog : public CDialog {
public:
    CAnchorDialog(UINT templateId, int ratioEditId, AnchorLengthData* record, CWnd* parent);

    AnchorLengthData* record;
    CString ratioText;
    CEditNew ratioEdit{2};
    bool escape = false;  // set by Esc (CSN, Eurocode) or while the range message shows

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void onHelp();
    void onRatioLeft();
    // The check of the ratio text after the controls were read; false: the range message was shown.
    virtual bool checkRatio(double value) = 0;
    virtual bool watchesEscape() const { return true; }
    // The number in the selected line of a list; 1.0 when none is selected.
    double listFactor(int listId) const;
    void fillList(CComboBox& list, std::initializer_list<const char16_t*> lines, int32_t selected);
    void enableItem(int id, bool on);
    // Shows the range message with the focus going back into the ratio edit.
    void refuseRatio(int32_t textId);
    bool cursorOver(int id) const;

    UINT templateId;
    int ratioEditId;
    DECLARE_MESSAGE_MAP()
};

class CAnchorCSN : public CAnchorDialog {
public:
    static constexpr UINT IDD = 139;
    CAnchorCSN(AnchorLengthData* record, CWnd* parent);

    int32_t kpsIndex = 0;
    int32_t kjIndex = 0;
    CComboBoxNew kpsList, kjList;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool checkRatio(double value) override;
    DECLARE_MESSAGE_MAP()
};

class CAnchorEuro : public CAnchorDialog {
public:
    static constexpr UINT IDD = 140;
    CAnchorEuro(AnchorLengthData* record, CWnd* parent);

    int32_t alphaAIndex = 1;
    int32_t alpha1Index = 0;
    int32_t minimumChoice = 0;
    int32_t factorChoice = 0;
    CComboBoxNew alphaAList, alpha1List;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool checkRatio(double value) override;
    DECLARE_MESSAGE_MAP()
};

// The bond-zone sketch: a click in the zone II area selects zone II, anywhere else zone I, and tells the
// parent with a command of the control's id.
class CDinView : public CButton {
public:
    CDinView();
    ~CDinView() override;

    int32_t getViewType() const { return viewType; }
    void setViewType(int32_t value);
    // The layout of a client area w x h for a text height th and the parent font's text widths.
    void computeHitAreas(int w, int h, int th);
    bool inZoneTwo(POINT point) const;

    int32_t viewType = 0;
    COLORREF plainColor = RGB(0, 0, 0);
    COLORREF selectionColor = RGB(255, 0, 0);
    CRect hitA, hitB;
    HRGN hitTriangle = nullptr;
    CString scaleCaption;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonUp(UINT, CPoint) {}
    void OnLButtonDblClk(UINT, CPoint) {}
    void OnRButtonDown(UINT, CPoint) {}
    void OnRButtonUp(UINT, CPoint) {}
    void OnMButtonDown(UINT, CPoint) {}
    void OnKeyDown(UINT, UINT, UINT) {}
    void paint(CDC& dc, int w, int h);
    DECLARE_MESSAGE_MAP()
};

class CAnchorDin : public CAnchorDialog {
public:
    static constexpr UINT IDD = 141;
    CAnchorDin(int32_t unused, AnchorLengthData* record, CWnd* parent);

    int32_t coefficientIndex = 0;
    CString captionBase;
    CComboBoxNew coefficientList;
    CDinView sketch;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    // Only a result button computes: the framework's OK leaves the dialog open.
    void OnOK() override {}
    bool checkRatio(double value) override;
    bool watchesEscape() const override { return false; }
    void onSketch();
    void onResult(int buttonId);
    void onTable() { onResult(3); }
    void onLength() { onResult(1182); }
    void onLengthToo() { onResult(1097); }
    void onTwoThirds() { onResult(1096); }
    void updateZoneCaption();
    DECLARE_MESSAGE_MAP()
};
