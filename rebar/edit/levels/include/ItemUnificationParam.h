// Two marks of the drawing side by side, as the bar plug-in compares them: a summary line per mark, the
// segments and both ends of each mark with every differing row marked, and the choice of one mark.
#pragma once

#include <cstdint>
#include <string>

#include "BarAnchorParams.h"
#include "ComboControls.h"
#include "MarkUnification.h"
#include "StaticControls.h"
#include "UnificationColumns.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"
#include "ui/afxext.h"

// The summary line of a mark from the static's translated text: filled with the name, the diameter in
// millimetres, the steel and the length text when its conversions are exactly a text, a floating-point
// number, a text and a text; any other text is shown as it stands.
std::u16string FormatUnificationSummary(const char16_t* pattern, const char16_t* mark, double diameterMm,
                                        const char16_t* steel, const char16_t* length);

class CItemUnificationParam : public CDialog {
public:
    static constexpr UINT IDD = 151;
    // The names are the caller's and must outlive the dialog.
    CItemUnificationParam(const char16_t* firstMark, const char16_t* secondMark, CWnd* parent);
    ~CItemUnificationParam() override;

    // The rows the bar plug-in reports while the dialog is being filled.
    void addEndRows(uint64_t mark, const BarAnchorParams* first, const BarAnchorParams* second);
    void addSegmentRow(uint64_t mark, const UnifySegmentData* segment);

    const char16_t* firstMark;
    const char16_t* secondMark;
    int32_t chosen = -1;  // 0 the first mark, 1 the second
    CImageList images;
    CListCtrl ends[4];    // 1171-1174: first mark's first and second end, second mark's
    CListCtrl segments[2];  // 1175, 1176
    CStaticNew summary[2];  // 1169, 1170
    CComboBoxNew markCombo;  // 1177
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    bool fill();
    bool summarize(int which, const char16_t* mark);
    int appendRow(CListCtrl& list, bool differs);
    void setLength(CListCtrl& list, int row, int column, double storage);
    void setAngle(CListCtrl& list, int row, int column, double degrees);
    void saveColumns();
    void onOther();
    void onHelp();
    DECLARE_MESSAGE_MAP()
};

// The callbacks given to the bar plug-in's comparison: they find the dialog being filled.
void AddUnifiEndRows(uint64_t mark, BarAnchorParams* first, BarAnchorParams* second);
void AddUnifiSegmentRow(uint64_t mark, UnifySegmentData* segment);

// The entry point's run once its checks passed: 1 with 0 (the first mark) or 1 (the second) in *result,
// 2 and 35 with *result untouched, -1 for anything else (the comparison could not be made).
int32_t RunItemUnificationParam(CItemUnificationParam& dialog, uint8_t* result);
int32_t RunItemUnificationParam(HWND parent, const char16_t* firstMark, const char16_t* secondMark, uint8_t* result);
