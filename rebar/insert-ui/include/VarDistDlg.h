// The list of variable distances of the tangential bars: entries of a repeat count and a distance, the
// closing distance and the side the list is measured from. The list lives in the registry only: read at
// opening, written on OK.
#pragma once

#include <cstdint>

#include "EListNew.h"
#include "EditControls.h"
#include "ui/afx.h"

class UnitsAndInputs;

class CVarDistDlg : public CDialog {
public:
    static constexpr UINT IDD = 154;
    CVarDistDlg(UnitsAndInputs& units, CWnd* parent);

    // Mode -1 appends; 1 inserts a copy of the selected entry after it, 0 before it (without a selection
    // both append). The distance is in storage units.
    void addEntry(int32_t mode, int32_t count, double distance);
    void deleteEntry();
    void renumber();
    void clearSelection();
    void updateButtons();
    void loadSettings();
    void saveSettings();

    CButton okButton;
    CButton insertButton;
    CButton addButton;
    CButton deleteButton;
    CEditNew lastEdit{2};
    CEListNew list;
    int32_t side = 0;
    CString lastText;
    bool guard = false;
    UnitsAndInputs& units;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void onInsert() { addEntry(0, 1, 0); }
    void onAdd() { addEntry(1, 1, 0); }
    void onDelete() { deleteEntry(); }
    void onLastChange();
    void onLastKillFocus();
    void onItemChanged(NMHDR*, LRESULT*) { updateButtons(); }

private:
    int32_t selectedEntry() const;
    bool acceptCell(int32_t column);
    CString lengthText(double value);
    DECLARE_MESSAGE_MAP()
};
