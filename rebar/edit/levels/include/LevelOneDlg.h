// The level-one dialog: the rows of level one in their list beside their picture. OK hands the rows to the
// bar plug-in; the rows and the selection stay in the object when a nested step ends the dialog (0x8067)
// to be shown again.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "LevelDlgParams.h"
#include "LevelGL.h"
#include "LevelOneList.h"
#include "ui/afx.h"

inline constexpr UINT kMsgLevelEnd = 0x8067;

class CLevel1 : public CDialog {
public:
    static constexpr UINT IDD = 149;
    CLevel1(LevelDlgParams* record, CWnd* parent);

    LevelDlgParams* record;
    MCommonDll common;  // lent to the list
    CLevelGL picture;
    CLevel1List list;
    bool keepRows = false;

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void onHelp();
    DECLARE_MESSAGE_MAP()
};

// The level-one dialog shown until it ends with OK or Cancel (true) or anything but 134 (false); 134 shows
// it again with its rows.
bool RunLevelOneDialog(CLevel1& dialog);
