/*
 * Lets the user choose the conditions for concrete cover under one of four sets of rules and
 * computes a diameter factor and a cover from them. CoverDialog holds the common flow, while the
 * derived classes supply the lists, the saved state and the computation. Saved selections are read
 * in the derived constructors, shown once the lists are filled, and on OK read back, saved and
 * used for computing. Results leave through the caller's factor and cover pointers, which must
 * stay valid until the dialog ends.
 */
#include "CoverDialogs.h"

#include "UnitsAndInputs.h"
#include "ui/controls.h"

CoverDialog::CoverDialog(UINT templateId, int helpTopic, const char16_t* section, UnitsAndInputs* units,
                         double* factor, double* cover, const char16_t* concrete, CWnd* parent)
    : ConcreteTableDialog(templateId, helpTopic, units, parent), m_section(section), m_factor(factor),
      m_cover(cover), m_concrete(concrete)
{
}

BOOL CoverDialog::OnInitDialog()
{
    startDialog();
    // The lists come before UpdateData(FALSE), because a position cannot be selected in a combo
    // box that is still empty.
    fillLists();
    UpdateData(FALSE);
    return TRUE;
}

void CoverDialog::OnOK()
{
    // Brings the controls into the index members, from which writeState saves and which compute
    // may read.
    UpdateData(TRUE);
    writeState();
    // Either result pointer may be null and is then passed over. If all results are needed, one
    // null among factor, cover and concrete skips the computation, yet the selections are already
    // saved and the dialog still returns IDOK.
    if (!needsAllResults() || (m_factor && m_cover && m_concrete)) {
        const CoverResult result = compute();
        if (m_factor) *m_factor = result.diameterFactor;
        if (m_cover) {
            // Millimetres to storage units, then to the drawing's units.
            double cover = result.coverMm / 1000;
            // A cover of 25 mm arrives here as 0.025; without m_units the caller receives that
            // value unconverted.
            if (m_units) m_units->rozmerProNacteni(&cover, nullptr, -1, 0);
            *m_cover = cover;
        }
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- CSN

CoverCSN::CoverCSN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent)
    : CoverDialog(IDD, 125, u"COVER_CSN", units, factor, cover, concrete, parent)
{
    // Done in this constructor and not in the base, since the members being filled do not exist
    // until the base is constructed. The keys must match those in writeState, or a saved choice
    // would not come back.
    ReadDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_CONCRETE", &concreteIndex},
                                {u"COVER_ENV", &environment}});
}

void CoverCSN::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    // The members hold positions, not texts: a saved 2 means the third row, so reordering the
    // table changes what a saved choice refers to.
    DDX_CBIndex(dx, 1004, type);
    DDX_CBIndex(dx, 1005, concreteIndex);
    DDX_CBIndex(dx, 1006, environment);
}

void CoverCSN::writeState()
{
    WriteDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_CONCRETE", &concreteIndex},
                                 {u"COVER_ENV", &environment}});
}

void CoverCSN::fillLists()
{
    fillList(1004, ReadTableKeys(u"CSNELCO.DAT", m_tables));
    fillList(1006, ReadTableKeys(u"CSNENCO.DAT", m_tables));
    fillList(1005, ReadCsnCoverBlockList(m_tables));
}

CoverResult CoverCSN::compute()
{
    // Unlike the saved state, the computation takes the selected texts, together with the same
    // m_tables the lists were read from.
    return ComputeCoverCSN(selectedText(1004), concrete(), selectedText(1005), selectedText(1006), m_tables);
}

// ---------------------------------------------------------------- EUR

CoverEUR::CoverEUR(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent)
    : CoverDialog(IDD, 126, u"COVER_EUR", units, factor, cover, concrete, parent)
{
    ReadDialogState(m_section, {{u"COVER_TYPE", &type}});
}

void CoverEUR::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, 1004, type);
}

void CoverEUR::writeState() { WriteDialogState(m_section, {{u"COVER_TYPE", &type}}); }

void CoverEUR::fillLists() { fillList(1004, ReadTableKeys(u"EUROENCO.DAT", m_tables)); }

CoverResult CoverEUR::compute() { return ComputeCoverEUR(selectedText(1004), concrete(), m_tables); }

// ---------------------------------------------------------------- DIN

CoverDIN::CoverDIN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete,
                   const char16_t* steelClass, CWnd* parent)
    : CoverDialog(IDD, 127, u"COVER_DIN", units, factor, cover, concrete, parent),
      m_steelClass(steelClass ? steelClass : u"")
{
    // The diameter is saved as a position in a list read for the steel class, so the same number
    // can select another diameter under another class.
    ReadDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_DIA", &diameter}});
}

void CoverDIN::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, 1004, type);
    DDX_CBIndex(dx, 1005, diameter);
}

void CoverDIN::writeState() { WriteDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_DIA", &diameter}}); }

void CoverDIN::fillLists()
{
    fillList(1004, ReadDinCoverTypes(m_tables));
    fillList(1005, ReadDinDiameters(m_steelClass, m_tables));
}

CoverResult CoverDIN::compute() { return ComputeCoverDIN(selectedText(1004), selectedText(1005), concrete(), m_tables); }

// ---------------------------------------------------------------- NEN

CoverNEN::CoverNEN(UnitsAndInputs* units, double* factor, double* cover, const char16_t* concrete, CWnd* parent)
    : CoverDialog(IDD, 0, u"COVER_NEN", units, factor, cover, concrete, parent)
{
    ReadDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_ENV", &environment}, {u"S1", &s1}, {u"S2", &s2},
                                {u"S3", &s3}});
}

void CoverNEN::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_CBIndex(dx, 1004, type);
    DDX_CBIndex(dx, 1005, environment);
    DDX_Check(dx, 1032, s1);
    DDX_Check(dx, 1055, s2);
    DDX_Check(dx, 1056, s3);
}

void CoverNEN::writeState()
{
    WriteDialogState(m_section, {{u"COVER_TYPE", &type}, {u"COVER_ENV", &environment}, {u"S1", &s1}, {u"S2", &s2},
                                 {u"S3", &s3}});
}

void CoverNEN::fillLists()
{
    fillList(1004, ReadTableKeys(u"NENELNCO.DAT", m_tables));
    fillList(1005, {u"1", u"2", u"3", u"4", u"5"});
}

CoverResult CoverNEN::compute()
{
    // The environment goes in as a position, so the entry "3" is passed as 2. Comparing with 1
    // counts the undetermined check state, 2, as off.
    return ComputeCoverNEN(selectedText(1004), environment, s1 == 1, s2 == 1, s3 == 1, concrete(), m_tables);
}
