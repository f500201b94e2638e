// The end treatment of one level-one row: by an end type (straight or one of four end shapes) or by an end
// length, typed or from the anchorage dialog of the design code (whole, or less the row's own length).
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "LevelDlgParams.h"
#include "LevelOneRows.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

// The type radios list the straight end first: index 0 is end type 4, indexes 1 to 4 end types 0 to 3.
inline int32_t EndTypeOfIndex(int32_t index) { return (index + 4) % 5; }
// -1 for an end type outside 0 to 4.
inline int32_t IndexOfEndType(int32_t type) { return type >= 0 && type <= 4 ? (type + 1) % 5 : -1; }

// The anchorage less the row's length: when the row's length covers it the end becomes straight (option
// and type index 0) and the anchorage is added to the row's length; false then. Else true with the
// difference, which becomes the end length.
bool ShortenedAnchorage(double anchorage, double& rowLength, int32_t& option, int32_t& typeIndex, double& difference);

// AnchorDlg of the bar dialog library: without a parent it recomputes the end record, showing nothing.
using AnchorDlgFn = int32_t (*)(HWND parent, double diameter, uint8_t kindLocked, BarAnchorParams* params,
                                double pickScale, uint8_t picksAllowed);

struct AnchorLengthData;
// The anchorage length dialog of the current design code (CSN, EUR, DIN) over the record: true when it
// ended with OK; false when it was cancelled or the code has none.
bool RunDesignCodeAnchorage(AnchorLengthData& data, CWnd* parent);

class CHoleMenu : public CDialog {
public:
    static constexpr UINT IDD = 163;
    CHoleMenu(LevelDlgParams* params, CLevel1Item* row, CWnd* parent);

    // The anchorage length for the row in drawing units; -1 without a dialog for the design code or when
    // it is cancelled.
    double anchorageLength();

    int32_t option = 0;     // 0 by type, 1 by length
    int32_t typeIndex = 0;  // 1242-1246
    CString lengthText;
    CLevel1Item* row;
    LevelDlgParams* params;
    UnitsAndInputs units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void enable(int id, bool on);
    CString formatted(double value);
    void onType();
    void onLengthFocus();
    void checkLength();
    void onAnchorage();
    void onShortenedAnchorage();
    void onEndDialog();
    CEditNew lengthEdit{2};
    bool checking = false;
    DECLARE_MESSAGE_MAP()
};
