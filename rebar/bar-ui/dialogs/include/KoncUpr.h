// The end treatment dialog (template 136): the kind of a bar's end and, per kind, its angle, tail,
// mandrel diameter and total length, stored as "CKuData1" under "KU", drawn to scale, taken from the
// drawing through the pick codes 100-103. Its result is the end treatment part of the bar's record.
#pragma once

#include <array>
#include <cstdint>

#include "BarDialogParams.h"
#include "ComboControls.h"
#include "EditControls.h"
#include "KuData.h"
#include "KuObr.h"
#include "Obraz.h"
#include "StaticControls.h"
#include "UnitsAndInputs.h"
#include "ui/afx.h"

class CKoncUpr : public CDialog {
public:
    enum { IDD = 136 };
    enum PickCode { kPickAngle = 100, kPickTail = 101, kPickMandrel = 102, kPickTotal = 103 };

    // params: the caller's end treatment record, or null (the sheet keeps its own object without one).
    CKoncUpr(BarAnchorParams* params, CWnd* parent);
    ~CKoncUpr() override;

    // The bar diameter in display units (0: none known, -1: start with the modes cleared); loadNow reads
    // the stored record at once, for filling a record without showing the dialog.
    void setDiameter(double value, bool loadNow);
    void setPickScale(double value) { pickScale = value; }
    void setPicksAllowed(bool value) { picksAllowed = value; }
    void setKind(int32_t value) { kind = value; }
    void setKindLocked(bool value) { kindLocked = value; }

    void pickAngle();
    void pickTailLength();
    void pickMandrelDiameter();
    void pickTotalLength();

    void storeKind(BarAnchorParams* params) const;
    // The angle, tail and mandrel of the kind the record names.
    void fillAnchorParams(BarAnchorParams* params);

    bool loadState();
    void saveState();
    // d in storage units.
    void setDefaults(double d);
    void takeSettingsMultiples(double d);
    double bendAllowance(int k, double d) const;
    double totalFromTail(int k, double d) const;
    double tailFromTotal(int k, double d) const;

    CString angleText, tailText;
    int kind = 0;
    CString mandrelText;
    int tailCheck = 0, mandrelCheck = 0;
    CString totalText;
    int totalCheck = 0;
    bool backFromPick = false;
    bool inValidation = false;
    CKuData1 data;
    BarAnchorParams* anchorParams = nullptr;
    bool kindLocked = false;
    bool picksAllowed = true;
    double diameter = 0.0;
    double pickScale = 1.0;
    std::array<CStatic, 4> labels;  // in place of 1123, 1315, 1125, 1012 when picks are not allowed
    bool labelsMade = false;
    UnitsAndInputs units;

    CComboBoxNew kindBox{0, 0}, tailMultipleBox{0, 2}, mandrelMultipleBox{0, 2};
    CEditNew angleEdit{2}, tailEdit{2}, totalEdit{0}, mandrelEdit{2};
    CSymbolStatic diameterCaption;
    CObraz diagram;
    CKuObr picture;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPickAngle() { endForPick(kPickAngle); }
    void OnPickTail() { endForPick(kPickTail); }
    void OnPickMandrel() { endForPick(kPickMandrel); }
    void OnPickTotal() { endForPick(kPickTotal); }
    void OnTotalGiven() { lengthModeClicked(true); }
    void OnTailAbsolute() { lengthModeClicked(false); }
    void OnMandrelAbsolute();
    void OnHelp();
    void OnKindChosen();
    void OnLengthLeft(UINT id);
    void OnAngleLeft();
    void OnMultipleLeft(UINT id);
    void OnMultipleChosen(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    void takeCallersValues();
    void lengthModeClicked(bool totalClicked);
    void enableLengthControls(int total, int tail);
    void enableMandrelControls(int absolute);
    void updatePicture();
    void showValues();
    void placeTailMultipleBox();
    void placeLabels();
    void endForPick(int code);
    bool validateLength(int id);
    bool validateAngle();
    bool validateMultiple(int id);
    void warn(int textId, int focusId);
    bool focusStaysInside() const;
    void convertLengths(bool toStorage);
    double pictureDiameter() const;
    CWnd* label(int index);
};

// The sheet's end treatment pick and AnchorDlg's dialog: the dialog shown again after each of its picks
// and after any code it does not know, until it ends with 1, 2 or -1; that code.
int32_t RunEndTreatmentLoop(CKoncUpr& dialog);

// The end treatment part of a bar record from the stored values, for the record's kind and a diameter in
// display units; a record of kind 4 (none) is left alone.
void FillEndTreatment(CKoncUpr& dialog, double diameter, BarAnchorParams& anchor);
