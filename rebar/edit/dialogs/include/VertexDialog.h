// The bend diameters of one bar: a preview in which the user clicks a bend, the value as a length and as a
// multiple of the bar diameter, written into the clicked bend or into all of them. The dialog works on the
// caller's private copy of the values; the caller writes it back on OK.
#pragma once

#include <cstdint>
#include <memory>

#include "BarSheetRecords.h"
#include "EditControls.h"
#include "EditPreviews.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CChangeVertex : public CDialog {
public:
    static constexpr UINT IDD = 136;
    CChangeVertex(void* objectId, BarStartParams* mandrel, double* values, uint32_t count, CWnd* parent);
    ~CChangeVertex() override;

    void setMandrelButtonHidden(bool hidden);
    // The bending diameter dialog for this bar; its result comes back as the two texts. False when it
    // cannot be shown.
    bool editMandrelDiameter(CWnd* parent);
    void applyValue();
    void showSelectedVertex();

    CEditNew ratioEdit{2};
    CEditNew valueEdit{2};
    CStaticNew diameterSign;
    CChangeVertexGL preview;
    int32_t scope = 0;
    CString valueText;
    CString ratioText;
    CString shownRatio;  // the ratio as the dialog last wrote it
    bool mandrelButtonHidden = false;
    void* objectId;
    double* values;
    uint32_t count;
    std::unique_ptr<CStatic> label;
    BarStartParams* mandrel;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;

    afx_msg void onMandrel();
    afx_msg void onScopeSelected();
    afx_msg void onScopeAll();
    afx_msg void onValueLeft();
    afx_msg void onRatioLeft();
    afx_msg void onHelp();
    DECLARE_MESSAGE_MAP()

    // The bar diameter in display units, from the record as it is now.
    double barDiameter();
    void showValue(double value);
    void replaceMandrelButton();
    UnitsAndInputs units;
};

// The dialog's loop as every caller runs it: 1 accepted (the values are the caller's to write back), 2
// cancelled, -1 when the dialog or the bending diameter dialog cannot be used.
int32_t RunVertexDialog(CChangeVertex& dialog, CWnd* parent);
