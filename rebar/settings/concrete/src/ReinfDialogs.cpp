#include "ReinfDialogs.h"

#include "ConcreteFrame.h"
#include "UnitsAndInputs.h"
#include "ui/controls.h"

namespace {

CString displayLength(UnitsAndInputs* units, double value)
{
    char16_t text[400] = {};
    if (units) units->rozmerProNacteni(&value, text, -1, 0);
    return CString(text);
}

}  // namespace

void PickIntoText(UnitsAndInputs& units, const std::u16string& prompt, CString& text)
{
    double distance = 0;
    if (PickLength(units, prompt, TableNumber(text.GetString()), &distance) == UnitsAndInputs::kUnbound) return;
    text = FormatPickedLength(units, distance).c_str();
}

// ---------------------------------------------------------------- ReinfCSN

BEGIN_MESSAGE_MAP(ReinfCSN, ConcreteTableDialog)
    ON_BN_CLICKED(1046, onType)
    ON_BN_CLICKED(1047, onType)
    ON_BN_CLICKED(1002, onPickLength)
    ON_BN_CLICKED(1003, onPickHeight)
END_MESSAGE_MAP()

ReinfCSN::ReinfCSN(UnitsAndInputs* units, CWnd* parent, const char16_t* concrete, const char16_t* steel)
    : ConcreteTableDialog(IDD, 122, units, parent), m_concrete(concrete ? concrete : u""), m_steel(steel ? steel : u"")
{
    if (units)
        ReadDialogState(u"MIN_REINFORCEMENT_CSN", {{u"LEN", nullptr, &length}, {u"HEIGHT", nullptr, &height},
                                                   {u"TYPE", &type}});
    lengthText = displayLength(units, length);
    heightText = displayLength(units, height);
}

void ReinfCSN::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Radio(dx, 1046, type);
    DDX_Text(dx, 1013, lengthText);
    DDX_Text(dx, 1014, heightText);
}

BOOL ReinfCSN::OnInitDialog()
{
    startDialog();
    applyEnabling();
    return TRUE;
}

void ReinfCSN::applyEnabling() { enable({1002, 1013, 1003, 1014}, type != 0); }

void ReinfCSN::onType()
{
    UpdateData(TRUE);
    applyEnabling();
}

void ReinfCSN::closeForPick(int buttonId, int32_t code)
{
    UpdateData(TRUE);
    m_prompt = TrimPickPrompt(itemText(buttonId));
    EndDialog(code);
}

void ReinfCSN::onPickLength() { closeForPick(1002, kPickLength); }
void ReinfCSN::onPickHeight() { closeForPick(1003, kPickHeight); }

void ReinfCSN::pick(int32_t code)
{
    if (!m_units) return;
    if (code == kPickLength) PickIntoText(*m_units, m_prompt, lengthText);
    if (code == kPickHeight) PickIntoText(*m_units, m_prompt, heightText);
}

void ReinfCSN::OnOK()
{
    UpdateData(TRUE);
    if (m_units) {
        m_units->rozmerProUlozeni(lengthText.GetString(), &length);
        m_units->rozmerProUlozeni(heightText.GetString(), &height);
    }
    WriteDialogState(u"MIN_REINFORCEMENT_CSN", {{u"LEN", nullptr, &length}, {u"HEIGHT", nullptr, &height},
                                                {u"TYPE", &type}});
    // The ratio of the texts as shown: it does not depend on the unit.
    if (m_result)
        *m_result = ComputeMinReinforcementCSN(type, TableNumber(lengthText.GetString()),
                                               TableNumber(heightText.GetString()), m_concrete, m_steel, m_tables);
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- ReinfEUR

BEGIN_MESSAGE_MAP(ReinfEUR, ConcreteTableDialog)
    ON_CBN_SELCHANGE(1004, onType)
    ON_BN_CLICKED(1046, onAreaRadio)
    ON_BN_CLICKED(1047, onAreaRadio)
    ON_BN_CLICKED(1003, onPickLength)
    ON_BN_CLICKED(1009, onPickHeight)
END_MESSAGE_MAP()

ReinfEUR::ReinfEUR(UnitsAndInputs* units, CWnd* parent)
    : ConcreteTableDialog(IDD, 123, units, parent), m_forceEdit(TZEdit::kReal, 2), m_areaEdit(TZEdit::kReal, 2),
      m_lengthEdit(TZEdit::kReal, 2), m_heightEdit(TZEdit::kReal, 2)
{
    ReadDialogState(u"MIN_REINFORCEMENT_EUR", {{u"FORCE", nullptr, &force}, {u"AREA", nullptr, &area},
                                               {u"LEN", nullptr, &length}, {u"HEIGHT", nullptr, &height},
                                               {u"TYPE", &type}, {u"AREARADIO", &areaRadio}});
    forceText.Format(u"%.2f", force);
    areaText = displayLength(units, area);
    lengthText = displayLength(units, length);
    heightText = displayLength(units, height);
    for (TZEdit* edit : {&m_areaEdit, &m_lengthEdit, &m_heightEdit}) edit->setFormat(0, units);
}

void ReinfEUR::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, 1013, m_forceEdit);
    DDX_Control(dx, 1016, m_areaEdit);
    DDX_Control(dx, 1014, m_lengthEdit);
    DDX_Control(dx, 1015, m_heightEdit);
    DDX_CBIndex(dx, 1004, type);
    DDX_Text(dx, 1013, forceText);
    DDX_Text(dx, 1016, areaText);
    DDX_Text(dx, 1014, lengthText);
    DDX_Text(dx, 1015, heightText);
    DDX_Radio(dx, 1046, areaRadio);
}

BOOL ReinfEUR::OnInitDialog()
{
    startDialog();
    fillList(1004, ReadTableKeys(u"EUROELRR.DAT", m_tables));
    applyAreaRule();
    applyTypeRule();
    UpdateData(FALSE);
    return TRUE;
}

void ReinfEUR::applyTypeRule()
{
    const bool first = type == 0;
    enable({1051, 1046, 1047, 1002, 1003, 1014, 1009, 1015, 1016}, first);
    if (first) applyAreaRule();
    enable({1013}, first);
}

void ReinfEUR::applyAreaRule()
{
    const bool given = areaRadio == 0;
    enable({1002, 1016}, given);
    enable({1003, 1014, 1009, 1015}, !given);
}

void ReinfEUR::onType()
{
    UpdateData(TRUE);
    applyTypeRule();
}

void ReinfEUR::onAreaRadio()
{
    UpdateData(TRUE);
    applyAreaRule();
}

void ReinfEUR::closeForPick(int buttonId, int32_t code)
{
    UpdateData(TRUE);
    m_prompt = TrimPickPrompt(itemText(buttonId));
    EndDialog(code);
}

void ReinfEUR::onPickLength() { closeForPick(1003, kPickLength); }
void ReinfEUR::onPickHeight() { closeForPick(1009, kPickHeight); }

void ReinfEUR::pick(int32_t code)
{
    if (!m_units) return;
    if (code == kPickLength) PickIntoText(*m_units, m_prompt, lengthText);
    if (code == kPickHeight) PickIntoText(*m_units, m_prompt, heightText);
}

double ReinfEUR::storage(const CString& text, double previous)
{
    if (m_units) m_units->rozmerProUlozeni(text.GetString(), &previous);
    return previous;
}

void ReinfEUR::OnOK()
{
    UpdateData(TRUE);
    force = TableNumber(forceText.GetString());
    area = storage(areaText, area);
    length = storage(lengthText, length);
    height = storage(heightText, height);
    WriteDialogState(u"MIN_REINFORCEMENT_EUR", {{u"FORCE", nullptr, &force}, {u"AREA", nullptr, &area},
                                                {u"LEN", nullptr, &length}, {u"HEIGHT", nullptr, &height},
                                                {u"TYPE", &type}, {u"AREARADIO", &areaRadio}});
    if (m_result) {
        const double given = areaRadio == 1 ? length * height : area;
        *m_result = ComputeMinReinforcementEUR(type, selectedText(1004), force, given, m_gammaS, m_steel, m_tables);
    }
    EndDialog(IDOK);
}

// ---------------------------------------------------------------- ReinfNEN

ReinfNEN::ReinfNEN(UnitsAndInputs* units, CWnd* parent, const char16_t* concrete, const char16_t* steel)
    : ConcreteTableDialog(IDD, 0, units, parent), m_concrete(concrete ? concrete : u""), m_steel(steel ? steel : u"")
{
}

BOOL ReinfNEN::OnInitDialog()
{
    startDialog();
    SetDlgItemText(1110, m_steel.c_str());
    SetDlgItemText(1111, m_concrete.c_str());
    SetDlgItemText(1112, ReadMinReinforcementNEN(m_steel, m_concrete, m_tables).c_str());
    return TRUE;
}

void ReinfNEN::OnOK()
{
    if (m_result) *m_result = TableNumber(itemText(1112));
    EndDialog(IDOK);
}
