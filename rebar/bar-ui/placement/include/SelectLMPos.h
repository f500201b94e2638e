// The mark selection dialog: one mark out of the candidates a plug-in command collected. Only OK ends it;
// the mark of the last row clicked (at first the last row's) is its result.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/afx.h"

struct LMItemsList;

// The list of candidates: a click on a row makes that row's mark the chosen one.
class CListLMItems1 : public CListCtrl {
public:
    std::vector<int32_t> marks;  // per row
    int32_t* chosen = nullptr;   // the dialog's selected mark

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CSelectLMPos : public CDialog {
public:
    static constexpr UINT IDD = 185;
    CSelectLMPos(CWnd* parent, LMItemsList* chain);

    // -1 when the dialog cannot run, else the selected mark, whichever way it ended.
    INT_PTR DoModal() override;

    // The diameter (storage units) in millimetres as the list shows it; the length with three decimals,
    // empty when there is none.
    static std::u16string diameterText(double diameter);
    static std::u16string lengthText(double length);

    CListLMItems1 list;
    int32_t selectedMark = 0;
    LMItemsList* chain;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnCancel() override {}
};
