// The overlap of a ring bar: the new total length or the new overlap length, and the end at which the ring
// grows or shrinks, chosen in a sketch of the ring with a handle for each position.
#pragma once

#include <cstdint>

#include "BarEditParams.h"
#include "EditControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CRingOverlapDlg;

// The sketch control: a click tells the dialog where it was.
class CRingSketch : public CButton {
public:
    CRingOverlapDlg* dialog = nullptr;

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()
};

class CRingOverlapDlg : public CDialog {
public:
    static constexpr UINT IDD = 167;
    CRingOverlapDlg(BarEditParams* record, void* objectId, CWnd* parent);

    // The handle of a position (1 to 3) under a point of the sketch, 0 for none.
    int32_t handleAt(POINT point) const;
    // A click on the sketch: the handle hit becomes the position.
    void sketchClicked(POINT point);
    const POINT& handle(int32_t position) const { return handles[position - 1]; }

    CEditNew ringNow{0}, ringNew{0}, overlapNow{0}, overlapNew{0};
    UnitsAndInputs units;
    BarEditParams* record;
    void* objectId;
    POINT handles[3] = {};
    CRingSketch sketch;

protected:
    BOOL OnInitDialog() override;

    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void onPosition();
    afx_msg void onMode();
    afx_msg void onSelectedBars();
    afx_msg void onWholeMark();
    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()

    CString lengthText(double value);
    void loadValues();
    void enableByMode();
    void storeValues();
    void drawSketch(CDC& dc, const CRect& area);
};
