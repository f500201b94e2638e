/*
 * Turns a change of bar diameter and steel into a coefficient and stores it in the caller's
 * record. Opening the dialog reads the concrete standard, looks up the strengths of the old and
 * new steel through bound functions, and multiplies the squared diameter ratio by a strength
 * ratio. The two radio buttons pick which pair of strengths counts, and a typed coefficient can
 * replace the computed one. The record receives its coefficient only in OnOK, once the number is
 * known to be positive.
 */
#include "SpacingDialog.h"

#include <algorithm>

#include "CallFunctions.h"
#include "EditCalculations.h"
#include "EditDllApp.h"
#include "PvReoCommon.h"
#include "TZDataConcrete.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {
using CsnStrengthFn = uint8_t (*)(CurDiameterData*);
using EuroAnchorFn = uint8_t (*)(const char16_t*, const char16_t*, int32_t*, double*, double*, double*);
using DinFykFn = uint8_t (*)(const char16_t*, double*);
using NenFn = uint8_t (*)(const char16_t*, double*, double*);

CString printed(const char16_t* format, double value) { return CString(win::format(format, value).c_str()); }

// A name of any length into a 50-character field: at most 49 characters and the terminator.
void copyName(const char16_t* name, char16_t (&field)[50])
{
    // The fill supplies the terminator after a short name and leaves an empty string for a null
    // one.
    std::fill(std::begin(field), std::end(field), u'\0');
    for (size_t i = 0; name && name[i] && i < 49; ++i) field[i] = name[i];
}
}  // namespace

CNewDistance::CNewDistance(NewBarsDistData* record, CWnd* parent)
    : CDialog(IDD, parent), record(record), unknownSpacing(EditDbString(6013))
{
}

void CNewDistance::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, 1053, coefficientEdit);
    DDX_Text(dx, 1053, coefficientText);
    DDX_Radio(dx, 1059, variant);
    DDX_Text(dx, 1101, spacingText);
}

BEGIN_MESSAGE_MAP(CNewDistance, CDialog)
    ON_BN_CLICKED(1059, onVariant)
    ON_BN_CLICKED(1060, onVariant)
    ON_EN_KILLFOCUS(1053, onCoefficientLeft)
END_MESSAGE_MAP()

BOOL CNewDistance::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    // loadStrengths calls through these slots, so a failed binding has to end the dialog before it
    // runs.
    if (!common.bindAll()) {
        EndDialog(-1);
        return TRUE;
    }
    TZDataConcrete concrete;
    CallGetConcreteSettings(concrete);
    standard = concrete.Standard;
    // For this standard loadStrengths puts one value into both strength pairs, so the choice
    // between them could not change the coefficient.
    if (standard == kStandardEuro)
        for (int id : {1059, 1060})
            if (HWND radio = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(radio, FALSE);
    showSpacing();
    if (!loadStrengths()) {
        EndDialog(-1);
        return TRUE;
    }
    computeCoefficient();
    UpdateData(FALSE);
    return TRUE;
}

void CNewDistance::showSpacing()
{
    // A minimum of exactly -1 marks the spacing as unknown, and the text loaded by the constructor
    // is shown instead of a range.
    if (record->minSpacing == -1) {
        spacingText = unknownSpacing;
        return;
    }
    UnitsAndInputs units;
    const double factor = units.getUnitFactor();
    const std::u16string low = win::format(u"%.3f", record->minSpacing / factor);
    const std::u16string high = win::format(u"%.3f", record->maxSpacing / factor);
    std::u16string label = low;
    // The rounded texts are compared, not the raw values: 0.2001 and 0.2004 both print as 0.200
    // and give one number instead of a range.
    if (win::toDouble(low.c_str()) != win::toDouble(high.c_str())) label += u" - " + high;
    spacingText = CString(win::format(u"%s m", label.c_str()).c_str());
}

// Index 0 is the old steel and 1 the new one. The first failed lookup returns false, which makes
// OnInitDialog end the dialog with -1.
bool CNewDistance::loadStrengths()
{
    const char16_t* steels[2] = {record->oldSteel, record->newSteel};
    double* a[2] = {&oldA, &newA};
    double* b[2] = {&oldB, &newB};
    for (int i = 0; i < 2; ++i) {
        switch (standard) {
        case kStandardCsn: {
            CurDiameterData lookup{};
            copyName(steels[i], lookup.steelGrade);
            copyName(record->concreteClass, lookup.groupText);
            if (!CModule::slotAs<CsnStrengthFn>(common.GetCsnStrength)(&lookup)) return false;
            *a[i] = lookup.strengths[2];
            *b[i] = lookup.strengths[3];
            break;
        }
        case kStandardEuro: {
            int32_t steelInteger = 0;
            double steelValue = 0, concrete1 = 0, concrete3 = 0;
            if (!CModule::slotAs<EuroAnchorFn>(common.GetEuroAnchor)(steels[i], record->concreteClass, &steelInteger,
                                                                      &steelValue, &concrete1, &concrete3))
                return false;
            *a[i] = *b[i] = steelValue;
            break;
        }
        case kStandardDin: {
            double fyk = 0;
            if (!CModule::slotAs<DinFykFn>(common.GetDinFyk)(steels[i], &fyk)) return false;
            *a[i] = *b[i] = fyk;
            break;
        }
        case kStandardNen: {
            double fsrep = 0, fs = 0;
            if (!CModule::slotAs<NenFn>(common.GetNenFsrepFs)(steels[i], &fsrep, &fs)) return false;
            *a[i] = *b[i] = fsrep;
            break;
        }
        default: break;  // no strengths: the diameters alone
        }
    }
    return true;
}

void CNewDistance::computeCoefficient()
{
    // Diameters 20 and 10 give a ratio of 2 and k = 4; strengths of 400 old and 500 new then scale
    // it by 0.8 to 3.2000. A new strength of zero leaves that factor out, which avoids a division
    // by zero.
    const double ratio = record->oldDiameter / record->newDiameter;
    double k = ratio * ratio;
    if (variant == 0) {
        if (newA != 0) k *= oldA / newA;
    } else if (newB != 0) {
        k *= oldB / newB;
    }
    coefficientText = printed(u"%.4f", k);
    // The control is written directly, so onVariant needs no UpdateData(FALSE) after the
    // calculation.
    if (HWND edit = ::GetDlgItem(m_hWnd, 1053)) ::SetWindowTextW(edit, coefficientText.GetString());
}

// Switching the variant computes the coefficient afresh and so replaces one typed by hand.
void CNewDistance::onVariant()
{
    if (!UpdateData(TRUE)) return;
    computeCoefficient();
}

void CNewDistance::onCoefficientLeft()
{
    // Towards OK the confirmation checks it, towards Cancel it is dropped: neither is told here as well.
    const HWND to = ::GetFocus();
    if (to && (to == ::GetDlgItem(m_hWnd, IDOK) || to == ::GetDlgItem(m_hWnd, IDCANCEL))) return;
    checkCoefficient(false);
}

bool CNewDistance::checkCoefficient(bool confirming)
{
    // The message box and SetFocus below move the focus and can bring the kill-focus handler back
    // in here; the checking flag stops that second pass.
    if (checking || closing || !::IsWindow(m_hWnd) || !UpdateData(TRUE)) return false;
    const double value = win::toDouble(coefficientText.GetString());
    if (value <= 0) {
        // On merely leaving the field, the same refused text is reported once. Enter and OK pass
        // confirming and report it again.
        if (!confirming && coefficientText == toldText) return false;
        toldText = coefficientText;
        checking = true;
        CallMsgBoxById(5120, MB_ICONEXCLAMATION);
        coefficientEdit.SetFocus();
        checking = false;
        return false;
    }
    toldText.Empty();
    coefficientText = printed(u"%.4f", value);
    UpdateData(FALSE);
    return true;
}

BOOL CNewDistance::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter && msg->hwnd == coefficientEdit.GetSafeHwnd()) {
        checkCoefficient(true);
        SelectWholeText(msg->hwnd);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(msg);
}

void CNewDistance::OnOK()
{
    if (!UpdateData(TRUE)) return;
    const double value = win::toDouble(coefficientText.GetString());
    // A refused coefficient never reaches the rows, however the dialog is confirmed.
    if (value <= 0) {
        checkCoefficient(true);
        return;
    }
    // The text is parsed as it stands: 1.23456 followed directly by OK is stored unrounded, while
    // leaving the field for another control first makes it 1.2346.
    record->coefficient = value;
    // Set before the base class closes the window, so that a focus loss during closing starts no
    // further check.
    closing = true;
    CDialog::OnOK();
}

void CNewDistance::OnCancel()
{
    closing = true;
    CDialog::OnCancel();
}
