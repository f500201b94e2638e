// The hole creation dialog: the cover, the mark of the new bars (typed, or a free number from a gap of the
// drawing's mark numbering), the division count and the hidden sub-numbering choices. It ends with the
// closing button used (1, 31 to 34), 2, or a pick code (116 the cover, 117 the view settings) after which
// the entry point performs the pick and shows the same object again.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "EditControls.h"
#include "HoleCreationData.h"
#include "HoleDlgState.h"
#include "ItemNumberSpace.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CHoleDlg : public CDialog {
public:
    static constexpr UINT IDD = 143;
    CHoleDlg(HoleCreationData* record, CWnd* parent);

    // The hidden label of the sub-numbering: text 5155, the chosen mark, the separator and the style.
    CString sampleLabel() const;

    CString markText;
    CString freeText;
    CString gapText;
    int32_t markOption = 1;
    int32_t numberingStyle = 0;
    int32_t separator = 0;
    CString coverText;
    int32_t changeLength = 0;
    int32_t Surftab = 6;
    bool checking = false;
    bool ending = false;  // set once a closing or pick button ends the current showing
    CString toldMark;     // the refused mark text the user was last told about (a field left again with it tells nothing new)
    ItemNumberSpace space;
    HoleCreationData* record;
    MBarArx bar;
    UnitsAndInputs units;
    CEditNew markEdit{1};
    CEditNew freeEdit{1};
    CEditNew coverEdit{4};
    CEditNew surftabEdit{1};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    void applyMarkRules();
    void updateSample();
    void enableFlagButtons();
    void changeCover(double value);
    void onFreeOption();
    void onTypedOption();
    void onNextGap();
    void onPrevGap();
    void onMarkLeft();
    void onFreeLeft();
    void onCoverLeft();
    void onSurftabLeft();
    void onSelection();
    void onPickCover();
    void onViewSettings();
    void onHelp();
    void close(int32_t code);
    void on1113() { close(31); }
    void on1114() { close(32); }
    void on1116() { close(33); }
    void on1151() { close(34); }
    void checkMark(bool free, bool confirming = false);
    void enable(int id, bool on);

    friend void HolePickCover(CHoleDlg& dialog);
    DECLARE_MESSAGE_MAP()
};

// After 116: the cover as a distance in the drawing (a cancelled input keeps it).
void HolePickCover(CHoleDlg& dialog);
// After 117: the element view settings sheet (its answer is not used).
void HoleSetView(CHoleDlg& dialog, HWND parent);
