// The placement dialogs that the library's exports run: placement definition, insert to plane, insert
// into an element, placement in a cut, mark position, and the level definition dialog.
#pragma once

#include <cstdint>

#include "BarSheetRecords.h"
#include "DefLevelList.h"
#include "DefinePlace.h"
#include "EndCodeDialog.h"
#include "InsertToBm.h"
#include "InsertToPlane.h"
#include "SelectLMPos.h"
#include "Umisteni.h"

// The level definition dialog: an element's levels listed, added, renamed, measured in the drawing and on
// OK handed back to the plug-in with the current level. Ends with 1, 2, 116 to pick the distance of a level
// (shown again after `pickLevelDistance`) or -1 when the plug-in has no levels to give.
class CDefLevelDlg : public CEndCodeDialog {
public:
    static constexpr UINT IDD = 183;
    // The default cover of new levels, the value shown below the list, the second set of side pictures,
    // and whether a distance may be picked in the drawing.
    CDefLevelDlg(double cover, double* level, bool spatial, bool planePicked, CWnd* parent);
    ~CDefLevelDlg() override;

    // Hands each level row below the base row to the callback as a LevelParamRecord.
    void exportLevels(void (*callback)(void*));
    void pickLevelDistance();

    double value;
    CButton afterButton, currentButton, deleteButton, beforeButton;
    CDefLevelList list;
    CString currentName;
    CString valueText;
    bool restore = false;
    CDoubleDataArray savedRows;  // of CLevelParamData, across a pick

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnItemChanged(NMHDR* header, LRESULT* result);
    void OnCurrent();
    void OnInsertBefore();
    void OnInsertAfter();
    void OnDelete();
    void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void enable(int id, bool on);
    void enableDelete();
};

// The level dialog whose OK is handing its levels to the plug-in, or null.
CDefLevelDlg* OpenLevelDialog();
