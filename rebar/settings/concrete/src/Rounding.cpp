#include "Rounding.h"

#include "ConcreteFrame.h"
#include "ContextHelp.h"
#include "UnitsAndInputs.h"
#include "ui/controls.h"

namespace {
int directionOf(int32_t roundingType)
{
    switch (roundingType) {
    case -1: return 0;
    case 1: return 1;
    case 0: return 2;
    default: return -1;
    }
}
}  // namespace

Rounding::Rounding(CWnd* parent, UnitsAndInputs* units, double* lineSegment, double* arcSegment, double* rounding,
                   uint8_t* divideSame, uint8_t* firstLonger, int32_t* roundingType)
    : CDialog(IDD, parent), m_parent(parent), m_units(units), m_lineSegment(lineSegment), m_arcSegment(arcSegment),
      m_rounding(rounding), m_divideSame(divideSame), m_firstLonger(firstLonger), m_roundingType(roundingType),
      m_icon(LoadConcreteIcon())
{
}

void Rounding::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1004, m_lineList);
    DDX_Control(dx, 1005, m_arcList);
    DDX_Control(dx, 1006, m_totalList);
    DDX_Radio(dx, 1046, divideChoice);
    DDX_Radio(dx, 1048, firstLongerChoice);
    DDX_CBIndex(dx, 1004, lineIndex);
    DDX_CBIndex(dx, 1005, arcIndex);
    DDX_CBIndex(dx, 1006, totalIndex);
    DDX_Radio(dx, 1052, directionChoice);
}

BEGIN_MESSAGE_MAP(Rounding, CDialog)
    ON_BN_CLICKED(1046, onDivideChoice)
    ON_BN_CLICKED(1047, onDivideChoice)
    ON_CBN_SELCHANGE(1004, onSegmentStep)
    ON_CBN_SELCHANGE(1005, onSegmentStep)
    ON_BN_CLICKED(1001, onHelp)
END_MESSAGE_MAP()

BOOL Rounding::OnInitDialog()
{
    divideChoice = *m_divideSame == 1 ? 0 : 1;
    firstLongerChoice = *m_firstLonger == 1 ? 0 : 1;
    directionChoice = directionOf(*m_roundingType);
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    m_units->fillRoundingStepLists(m_lineList, m_arcList, m_totalList, lineIndex, arcIndex, totalIndex, m_lineSegment,
                                   m_arcSegment, m_rounding);
    updateEnabling();
    UpdateData(FALSE);
    return TRUE;
}

void Rounding::updateEnabling()
{
    const BOOL unequal = divideChoice == 1 ? TRUE : FALSE;
    for (int id : {1048, 1049, 1050}) ::EnableWindow(::GetDlgItem(m_hWnd, id), unequal);
}

void Rounding::onDivideChoice()
{
    UpdateData(TRUE);
    updateEnabling();
}

void Rounding::onSegmentStep()
{
    // The total list is rebuilt for the new segment steps; its selection follows its step.
    UpdateData(TRUE);
    m_units->fillRoundingStepLists(m_lineList, m_arcList, m_totalList, lineIndex, arcIndex, totalIndex, nullptr,
                                   nullptr, nullptr);
    UpdateData(FALSE);
}

void Rounding::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void Rounding::takeStep(CComboBox& list, int index, double* value)
{
    if (index < 0 || index >= list.GetCount()) return;
    CString text;
    list.GetLBText(index, text);
    m_units->rozmerProUlozeni(text.GetString(), value);
}

void Rounding::OnOK()
{
    if (!UpdateData(TRUE)) return;
    *m_divideSame = divideChoice == 0 ? 1 : 0;
    *m_firstLonger = firstLongerChoice == 0 ? 1 : 0;
    if (directionChoice == 0) *m_roundingType = -1;
    if (directionChoice == 1) *m_roundingType = 1;
    if (directionChoice == 2) *m_roundingType = 0;
    takeStep(m_lineList, lineIndex, m_lineSegment);
    takeStep(m_arcList, arcIndex, m_arcSegment);
    takeStep(m_totalList, totalIndex, m_rounding);
    EndDialog(IDOK);
}
