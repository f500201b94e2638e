// The end anchorage of a bar: its kind, which ends carry it and the direction of each end's anchor, over a
// preview of the bar whose arrows a click turns round. The dialog edits the caller's record in place on OK.
#pragma once

#include <cstdint>

#include "BarAnchorParams.h"
#include "ComboControls.h"
#include "EditPreviews.h"
#include "ui/afx.h"

class CChangeKU : public CDialog {
public:
    static constexpr UINT IDD = 135;
    CChangeKU(BarAnchorParams* record, void* objectId, double diameter, CWnd* parent);

    // The anchor definition dialog of the bar dialog library for the kind now chosen, on the working copy;
    // false when it cannot be shown.
    bool defineAnchor(CWnd* parent);

    int32_t startCheck = 0;
    int32_t endCheck = 0;
    int32_t kindIndex = 4;
    void* objectId;
    double diameter;
    BarAnchorParams working{};
    BarAnchorParams* record;
    CAnchorGL preview;
    CComboBoxNew kindList;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    afx_msg void onChoice();
    afx_msg void onDefine();
    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()

    void showState();
};

// The dialog's loop: 1 accepted, 2 cancelled, -1 failure, 101 when the anchor definition step failed.
int32_t RunAnchorDialog(CChangeKU& dialog, CWnd* parent);
