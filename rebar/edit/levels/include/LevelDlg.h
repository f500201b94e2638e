// The level dialog: how the bars are treated at an element in up to three levels, each switched on by a
// check box, levels one and two in two variants, all under a master switch. Levels one and two are
// detailed in their own dialogs, opened between two showings of this one (codes 132 and 133).
#pragma once

#include <cstdint>

#include "LevelDlgParams.h"
#include "LevelDlgState.h"
#include "LevelView.h"
#include "StaticControls.h"
#include "ui/afx.h"

class CLevel : public CDialog {
public:
    static constexpr UINT IDD = 144;
    CLevel(LevelDlgParams* record, CWnd* parent);

    int32_t Level1 = 1;
    int32_t Level2 = 0;
    int32_t Level3 = 0;
    int32_t L2_Radio = 0;
    int32_t levelsOn = 0;     // the master switch
    int32_t level1Radio = 0;  // the level-one variant
    bool reopened = false;
    LevelDlgParams* record;

    void enableLevels();
    void writeParams();
    void saveState();
    void loadState();

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void enableGroup(int level, bool on);
    void onLevelBox(int id);
    void onLevel1Box() { onLevelBox(1118); }
    void onLevel2Box() { onLevelBox(1119); }
    void onLevel3Box() { onLevelBox(1120); }
    void onSwitch();
    void openLevel(int code);
    void onLevelOne() { openLevel(132); }
    void onLevelTwo() { openLevel(133); }
    void onHelp();
    CStaticNew markups[5];  // 1126, 1133, 1138, 1143, 1135
    CLevelView pictures[10]{CLevelView(0), CLevelView(1), CLevelView(2), CLevelView(3), CLevelView(4),
                            CLevelView(5), CLevelView(6), CLevelView(7), CLevelView(10), CLevelView(11)};
    DECLARE_MESSAGE_MAP()
};

// The level dialog's sub-dialogs, run while it is closed: true when the sub-dialog ended with OK or
// Cancel, false when it could not be built or did not start.
bool RunLevelOneDialog(CLevel& dialog, HWND owner);
bool RunLevelTwoDialog(CLevel& dialog, HWND owner);

// The entry point's loop once its checks passed: 1 or 2 as the level dialog ended; after 132 or 133 the
// sub-dialog runs and the same dialog is shown again, unless the sub-dialog failed (then 132 or 133);
// -1 for anything else. Text 5157 and -1 when the dialog cannot be built.
int32_t RunLevelDlg(CLevel& dialog);
int32_t RunLevelDlg(LevelDlgParams* record);
