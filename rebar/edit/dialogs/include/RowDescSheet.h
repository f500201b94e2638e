// The row description sheet: the drawing settings of the selected row dimensions (text and mark sizes in
// drawing and paper units, width factor, colours, text style and the text above the dimension line, with
// the dimension style picture) on page 1, the dimension style and the two boundary marks on page 2. A value
// that differs arrives as -1 (an empty text style) and goes back so when its field is left empty.
#pragma once

#include <cstdint>
#include <memory>

#include "ComboControls.h"
#include "DescEditRecord.h"
#include "DimensionSlide.h"
#include "EditControls.h"
#include "EditDialogControls.h"
#include "EditSheets.h"
#include "ui/afx.h"

class CRowDescSheet;

class CRowDescPage1 : public CPropertyPage {
public:
    static constexpr UINT IDD = 161;
    // The six size pairs, in the order of their record fields.
    static constexpr int kPairs = 6;
    CRowDescPage1(RowDimEditRecord* record, CRowDescSheet* sheet);

    // The sizes, width factor, style and switches from the record (at the sheet's construction).
    void load();
    // Into the record at OK; the colours were written when they were chosen.
    void store();

    RowDimEditRecord* record;
    CRowDescSheet* sheet;
    CEditAcadUnit drawingEdits[kPairs]{CEditAcadUnit(true), CEditAcadUnit(true), CEditAcadUnit(true),
                                       CEditAcadUnit(true), CEditAcadUnit(true), CEditAcadUnit(true)};
    CEditAcadUnit paperEdits[kPairs]{CEditAcadUnit(false), CEditAcadUnit(false), CEditAcadUnit(false),
                                     CEditAcadUnit(false), CEditAcadUnit(false), CEditAcadUnit(false)};
    CString drawingTexts[kPairs], paperTexts[kPairs];
    CEditNew widthEdit{2};
    CString widthText;
    CComboBoxNew styleBox{0, 0};
    int styleIndex = -1;
    CString styleName;
    CColorBtn colourButtons[4];
    CString colourLabels[4];
    int textAbove = 0;
    int extendAlways = 0;
    DimensionSlide sketch;
    CString various;
    bool textAboveKnown = true;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* msg) override;

private:
    int32_t& colourOf(int which);
    void showColour(int which);
    bool fillStyles();
    void selectStyle(const CString& name);
    void textAboveChanged();
    void chooseColour(int which);
    void chooseStyle();
};

class CRowDescPage2 : public CPropertyPage {
public:
    static constexpr UINT IDD = 162;
    CRowDescPage2(RowDimEditRecord* record);

    void load();
    void store();

    RowDimEditRecord* record;
    int styleIndex = -1;
    int32_t disabledStyles = 0;
    BoundarySign outerSign, innerSign;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
};

class CRowDescSheet : public CEditTabSheet {
public:
    static constexpr UINT IDD = 160;
    CRowDescSheet(RowDimEditRecord* record, CWnd* parent);
    ~CRowDescSheet() override;

    bool usable = true;
    RowDimEditRecord* record;
    std::unique_ptr<CRowDescPage1> page1;
    std::unique_ptr<CRowDescPage2> page2;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()
};

// One modal run: 1 or 2, else -1.
int32_t RunRowDescDlg(RowDimEditRecord* record);
