// The options of a mark unification run: the scope (the drawing, or an active element chosen between two
// showings: code 127), two lengths, a length mode and a diameter that a check box switches off.
#pragma once

#include <cstdint>

#include "EditControls.h"
#include "ItemUnificationData.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CItemUnificationDlg : public CDialog {
public:
    static constexpr UINT IDD = 150;
    CItemUnificationDlg(ItemUnificationData* record, CWnd* parent);

    CString diameterText;
    CString length1Text;
    CString length2Text;
    int32_t scope = 0;
    int32_t CH1 = 0;
    int32_t CH2 = 0;
    int32_t CH3 = 0;
    ItemUnificationData* record;
    UnitsAndInputs units;
    CEditNew length1Edit{2};
    CEditNew length2Edit{2};
    CEditNew diameterEdit{2};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void applyRules();
    void onOption();
    void onEditLeft();
    void reformat(CString& text);
    void onElement();
    void onHelp();
    void enable(int id, bool on);
    bool ending = false;
    DECLARE_MESSAGE_MAP()
};

// After 127: the user chooses the active element (the view settings library's element dialog).
void UnificationSetElement(CItemUnificationDlg& dialog, HWND parent);
