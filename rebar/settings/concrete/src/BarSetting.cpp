#include "BarSetting.h"

#include "ContextHelp.h"
#include "CoverDialogs.h"
#include "MaxLenDlg.h"
#include "ReinfDialogs.h"
#include "Rounding.h"
#include "TZDataBar.h"
#include "TableDialogs.h"
#include "ui/controls.h"
#include "win/text.h"

namespace {

enum class Shown { Real, Length, Integer, MinReinforcement };

// The edits in the order of their texts; the last three stand for the design code's slot.
struct EditField {
    int id;
    Shown shown;
    double TZDataBar::*field;
};
constexpr EditField kEdits[] = {
    {1013, Shown::Real, &TZDataBar::BarTo20Hook},     {1014, Shown::Real, &TZDataBar::BarTo20Bend},
    {1015, Shown::Real, &TZDataBar::BarTo20Loop},     {1018, Shown::Real, &TZDataBar::BarUp20Hook},
    {1016, Shown::Real, &TZDataBar::BarUp20Bend},     {1017, Shown::Real, &TZDataBar::BarUp20Loop},
    {1020, Shown::Real, &TZDataBar::StirrupTo20Hook}, {1035, Shown::Real, &TZDataBar::StirrupTo20Bend},
    {1036, Shown::Real, &TZDataBar::StirrupTo20Loop}, {1022, Shown::Length, &TZDataBar::MinLenSectBar},
    {1023, Shown::Length, &TZDataBar::DistBarLenMin}, {1024, Shown::Real, &TZDataBar::DistBarDiaMin},
    {1025, Shown::Length, &TZDataBar::DistBarLenMax}, {1031, Shown::Integer, nullptr},
    {1026, Shown::MinReinforcement, nullptr},         {1029, Shown::Length, nullptr},
    {1030, Shown::Real, nullptr},
};
static_assert(std::size(kEdits) == 17);
constexpr size_t kFirstItem = 13, kMinReinforcement = 14, kCoverLength = 15, kCoverFactor = 16;

constexpr int32_t kCSN = 0, kEUR = 1, kDIN = 2, kBS = 3, kNEN = 4;

// The slots of a design code; NEN shows and keeps the CSN slot, as it keeps its steel class there.
struct Slot {
    const char16_t* (TZDataBar::*steel)() const;
    void (TZDataBar::*setSteel)(const char16_t*);
    double TZDataBar::*minReinforcement;
    double TZDataBar::*coverLength;
    double TZDataBar::*coverFactor;
};
Slot slotOf(int32_t standard)
{
    switch (standard) {
    case kEUR:
        return {&TZDataBar::getSteelClassEUR, &TZDataBar::setSteelClassEUR, &TZDataBar::MinReinforcementEUR, &TZDataBar::CoverLenMinEUR,
                &TZDataBar::CoverDiaMinEUR};
    case kDIN:
        return {&TZDataBar::getSteelClassDIN, &TZDataBar::setSteelClassDIN, &TZDataBar::MinReinforcementDIN, &TZDataBar::CoverLenMinDIN,
                &TZDataBar::CoverDiaMinDIN};
    case kBS:
        return {&TZDataBar::getSteelClassBS, &TZDataBar::setSteelClassBS, &TZDataBar::MinReinforcementBS, &TZDataBar::CoverLenMinBS,
                &TZDataBar::CoverDiaMinBS};
    default:
        return {&TZDataBar::getSteelClassCSN, &TZDataBar::setSteelClassCSN, &TZDataBar::MinReinforcementCSN, &TZDataBar::CoverLenMinCSN,
                &TZDataBar::CoverDiaMinCSN};
    }
}

CString real(double value, const char16_t* format = u"%.2f")
{
    CString text;
    text.Format(format, value);
    return text;
}

double number(const CString& text) { return TableNumber(text.GetString()); }

std::u16string listText(const CComboBox& list, int index)
{
    if (index < 0 || index >= list.GetCount()) return {};
    CString text;
    list.GetLBText(index, text);
    return text.GetString();
}

}  // namespace

BEGIN_MESSAGE_MAP(BarSetting, CDialog)
    ON_CBN_SELCHANGE(1004, onSteel)
    ON_CBN_SELCHANGE(1005, onSteelSecondary)
    ON_CBN_SELCHANGE(1010, onSegmentStep)
    ON_CBN_SELCHANGE(1011, onSegmentStep)
    ON_CBN_SELCHANGE(1012, onTotalStep)
    ON_BN_CLICKED(1039, onSectionMeasure0)
    ON_BN_CLICKED(1040, onSectionMeasure1)
    ON_BN_CLICKED(1009, onRounding)
    ON_BN_CLICKED(1019, onMaxLength)
    ON_BN_CLICKED(1021, onPickShortest)
    ON_BN_CLICKED(1027, onMinReinforcement)
    ON_BN_CLICKED(1028, onCover)
    ON_BN_CLICKED(1002, onHelp)
    ON_MESSAGE(BarSetting::kReopen, onReopen)
END_MESSAGE_MAP()

BarSetting::BarSetting(TZDataBar& record, const char16_t* concreteClass, int32_t standard, CWnd* parent)
    : CDialog(IDD, parent), m_record(record), m_concrete(concreteClass ? concreteClass : u"B30"),
      m_standard(standard), m_diameterA(u"\u00C6", 1), m_diameterB(u"\u00C6", 1), m_sigma(u"s", 0),
      m_gamma(u".c", 0), m_slideWide(10), m_slideNarrow(5), m_icon(LoadConcreteIcon()),
      m_iconSection0(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(107))),
      m_iconSection1(LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(108)))
{
    const Slot slot = slotOf(standard);
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        const EditField& e = kEdits[i];
        double value = e.field ? record.*e.field : 0;
        if (i == kMinReinforcement) value = record.*slot.minReinforcement;
        if (i == kCoverLength) value = record.*slot.coverLength;
        if (i == kCoverFactor) value = record.*slot.coverFactor;
        switch (e.shown) {
        case Shown::Real:
            m_texts[i] = real(value);
            m_edits[i] = std::make_unique<TZEdit>(TZEdit::kReal, 2);
            break;
        case Shown::MinReinforcement:
            m_texts[i] = real(value, u"%.3f");
            m_edits[i] = std::make_unique<TZEdit>(TZEdit::kReal, 2);
            break;
        case Shown::Length: {
            char16_t shown[400] = {};
            m_units.rozmerProNacteniC(&value, shown, -1, 0);
            m_texts[i] = shown;
            m_edits[i] = std::make_unique<TZEdit>(TZEdit::kReal, 2);
            m_edits[i]->setFormat(0, &m_units);
            break;
        }
        case Shown::Integer:
            m_texts[i].Format(u"%d", record.FirstItem);
            m_edits[i] = std::make_unique<TZEdit>(TZEdit::kInteger, 0);
            break;
        }
    }
    // Shown checked only for 1; OK stores 1 or 0.
    m_hideItem = reinterpret_cast<const uint8_t&>(record.CheckHideItem) == 1 ? 1 : 0;
    m_gammaIndex = record.GammaS == 1.0 ? 0 : 1;
    m_roundLine = record.RoundingLineSeg;
    m_roundArc = record.RoundingArcSeg;
    m_round = record.Rounding;
    m_roundType = record.RoundingType;
    m_divideSame = record.DivideSame ? 1 : 0;
    m_firstLonger = record.FirstLonger ? 1 : 0;
    m_sectionMeasure = record.SectionMeasure ? 1 : 0;
    m_covers = {record.CoverLenMinCSN, record.CoverDiaMinCSN, record.CoverLenMinEUR, record.CoverDiaMinEUR,
                record.CoverLenMinDIN, record.CoverDiaMinDIN, record.CoverLenMinBS,  record.CoverDiaMinBS};
}

BarSetting::~BarSetting() = default;

CString& BarSetting::text(int id)
{
    for (size_t i = 0; i < std::size(kEdits); ++i)
        if (kEdits[i].id == id) return m_texts[i];
    static CString none;
    none.Empty();
    return none;
}

TZEdit& BarSetting::edit(int id)
{
    for (size_t i = 0; i < std::size(kEdits); ++i)
        if (kEdits[i].id == id) return *m_edits[i];
    return *m_edits[0];
}

void BarSetting::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    for (size_t i = 0; i < std::size(kEdits); ++i) {
        DDX_Control(dx, kEdits[i].id, *m_edits[i]);
        DDX_Text(dx, kEdits[i].id, m_texts[i]);
    }
    DDX_Control(dx, 1004, m_steelList);
    DDX_Control(dx, 1005, m_steelSecondary);
    DDX_Control(dx, 1006, m_gammaList);
    DDX_Control(dx, 1010, m_lineList);
    DDX_Control(dx, 1011, m_arcList);
    DDX_Control(dx, 1012, m_totalList);
    DDX_Control(dx, 1044, m_diameterA);
    DDX_Control(dx, 1043, m_diameterB);
    DDX_Control(dx, 1042, m_sigma);
    DDX_Control(dx, 1041, m_gamma);
    DDX_Control(dx, 1034, m_slideWide);
    DDX_Control(dx, 1033, m_slideNarrow);
    DDX_Check(dx, 1032, m_hideItem);
    DDX_CBIndex(dx, 1004, m_steelIndex);
    // The parallel list only shows the same row.
    if (m_secondaryUsed && !dx->m_bSaveAndValidate) DDX_CBIndex(dx, 1005, m_steelIndex);
    DDX_CBIndex(dx, 1006, m_gammaIndex);
    DDX_CBIndex(dx, 1010, m_lineIndex);
    DDX_CBIndex(dx, 1011, m_arcIndex);
    DDX_CBIndex(dx, 1012, m_totalIndex);
}

BOOL BarSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    PrepareConcreteDialog(*this, IDD, m_icon);
    ::SendDlgItemMessageW(m_hWnd, 1039, BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(m_iconSection0));
    ::SendDlgItemMessageW(m_hWnd, 1040, BM_SETIMAGE, 1, reinterpret_cast<LPARAM>(m_iconSection1));
    if (m_standard == kDIN) {
        GetDlgItem(1027)->EnableWindow(FALSE);
        GetDlgItem(1026)->EnableWindow(FALSE);
    }
    if (m_standard != kEUR) GetDlgItem(1006)->EnableWindow(FALSE);
    m_gammaList.ResetContent();
    m_gammaList.AddString(u"1.0");
    m_gammaList.AddString(u"1.15");
    refillRoundingLists(true);
    setSectionMeasureChecks();

    // The steel class lists, and their row, from the record at every creation.
    const Slot slot = slotOf(m_standard);
    const char16_t* recordClass = (m_record.*slot.steel)();
    const SteelClassLists lists = ReadSteelClassLists(m_standard, recordClass ? recordClass : u"", m_tables);
    m_steelList.ResetContent();
    m_steelSecondary.ResetContent();
    for (const std::u16string& name : lists.names) m_steelList.AddString(name.c_str());
    m_secondaryUsed = lists.secondaryUsed;
    if (m_secondaryUsed)
        for (const std::u16string& name : lists.secondary) m_steelSecondary.AddString(name.c_str());
    else
        m_steelSecondary.EnableWindow(FALSE);
    m_steelIndex = lists.selected;

    UpdateData(FALSE);
    if (m_pending != 0) PostMessage(kReopen, 0, reinterpret_cast<LPARAM>(m_hWnd));
    return TRUE;
}

LRESULT BarSetting::onReopen(WPARAM wParam, LPARAM lParam)
{
    if (wParam != 0 || lParam != reinterpret_cast<LPARAM>(m_hWnd)) return 0;
    const int32_t code = m_pending;
    if (code == MaxLenDlg::kPickCode) {
        m_pending = 0;
        runMaxLength();
    } else if (code >= ReinfCSN::kPickLength && code <= ReinfEUR::kPickHeight) {
        m_pending = 0;
        runMinReinforcement();
    }
    return 0;
}

void BarSetting::onSteel()
{
    UpdateData(TRUE);
    UpdateData(FALSE);
}

void BarSetting::onSteelSecondary()
{
    UpdateData(TRUE);
    m_steelIndex = m_steelSecondary.GetCurSel();
    UpdateData(FALSE);
}

void BarSetting::refillRoundingLists(bool fromValues)
{
    if (fromValues)
        m_units.fillRoundingStepLists(m_lineList, m_arcList, m_totalList, m_lineIndex, m_arcIndex, m_totalIndex,
                                      &m_roundLine, &m_roundArc, &m_round);
    else
        m_units.fillRoundingStepLists(m_lineList, m_arcList, m_totalList, m_lineIndex, m_arcIndex, m_totalIndex,
                                      nullptr, nullptr, nullptr);
}

void BarSetting::takeRoundingSteps()
{
    // Each step from its list's chosen entry, in storage units; a list without one keeps its value.
    const std::pair<CComboBox*, std::pair<int, double*>> lists[] = {
        {&m_lineList, {m_lineIndex, &m_roundLine}},
        {&m_arcList, {m_arcIndex, &m_roundArc}},
        {&m_totalList, {m_totalIndex, &m_round}}};
    for (const auto& [list, choice] : lists) {
        const std::u16string entry = listText(*list, choice.first);
        if (!entry.empty()) m_units.rozmerProUlozeni(entry.c_str(), choice.second);
    }
}

void BarSetting::onSegmentStep()
{
    UpdateData(TRUE);
    refillRoundingLists(false);
    takeRoundingSteps();
    UpdateData(FALSE);
}

void BarSetting::onTotalStep()
{
    UpdateData(TRUE);
    takeRoundingSteps();
}

void BarSetting::setSectionMeasureChecks()
{
    CheckDlgButton(1039, m_sectionMeasure == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(1040, m_sectionMeasure == 1 ? BST_CHECKED : BST_UNCHECKED);
}

void BarSetting::onSectionMeasure0()
{
    m_sectionMeasure = 0;
    setSectionMeasureChecks();
}

void BarSetting::onSectionMeasure1()
{
    m_sectionMeasure = 1;
    setSectionMeasureChecks();
}

void BarSetting::onRounding()
{
    UpdateData(TRUE);
    Rounding dialog(this, &m_units, &m_roundLine, &m_roundArc, &m_round, &m_divideSame, &m_firstLonger,
                    &m_roundType);
    if (dialog.DoModal() != IDOK) return;
    refillRoundingLists(true);
    UpdateData(FALSE);
}

void BarSetting::runMaxLength()
{
    UpdateData(TRUE);
    if (!m_maxLength) m_maxLength = std::make_unique<MaxLenDlg>(&m_units, m_standard, this);
    const int32_t result = static_cast<int32_t>(m_maxLength->DoModal());
    if (result < 10) {
        m_maxLength.reset();
        return;
    }
    m_pending = result;
    EndDialog(result);
}

void BarSetting::onPickShortest()
{
    UpdateData(TRUE);
    CString caption;
    GetDlgItemText(1021, caption);
    m_prompt = caption.GetString();
    EndDialog(11);
}

std::u16string BarSetting::selectedSteel() const { return listText(m_steelList, m_steelIndex); }

double BarSetting::gammaS() const { return TableNumber(listText(m_gammaList, m_gammaIndex)); }

void BarSetting::runMinReinforcement()
{
    UpdateData(TRUE);
    const std::u16string steel = selectedSteel();
    double result = 0;
    int32_t answer;
    if (m_standard == kEUR) {
        if (!m_reinfEUR) m_reinfEUR = std::make_unique<ReinfEUR>(&m_units, this);
        m_reinfEUR->prepare(&result, gammaS(), steel);
        answer = static_cast<int32_t>(m_reinfEUR->DoModal());
    } else if (m_standard == kNEN) {
        ReinfNEN dialog(&m_units, this, m_concrete.c_str(), steel.c_str());
        dialog.setResult(&result);
        answer = static_cast<int32_t>(dialog.DoModal());
    } else {
        if (!m_reinfCSN) m_reinfCSN = std::make_unique<ReinfCSN>(&m_units, this, m_concrete.c_str(), steel.c_str());
        m_reinfCSN->setResult(&result);
        answer = static_cast<int32_t>(m_reinfCSN->DoModal());
    }
    if (answer == IDOK) {
        m_reinfCSN.reset();
        m_reinfEUR.reset();
        m_texts[kMinReinforcement] = real(result);
        UpdateData(FALSE);
    } else if (answer >= 10) {
        m_pending = answer;
        EndDialog(answer);
    }
}

void BarSetting::onCover()
{
    UpdateData(TRUE);
    double factor = 0, cover = 0;
    std::unique_ptr<CoverDialog> dialog;
    const std::u16string steel = selectedSteel();
    switch (m_standard) {
    case kEUR: dialog = std::make_unique<CoverEUR>(&m_units, &factor, &cover, m_concrete.c_str(), this); break;
    case kDIN:
        dialog = std::make_unique<CoverDIN>(&m_units, &factor, &cover, m_concrete.c_str(), steel.c_str(), this);
        break;
    case kNEN: dialog = std::make_unique<CoverNEN>(&m_units, &factor, &cover, m_concrete.c_str(), this); break;
    default: dialog = std::make_unique<CoverCSN>(&m_units, &factor, &cover, m_concrete.c_str(), this); break;
    }
    if (dialog->DoModal() != IDOK) return;
    m_texts[kCoverLength] = FormatPickedLength(m_units, cover).c_str();
    m_texts[kCoverFactor] = real(factor);
    UpdateData(FALSE);
}

void BarSetting::onHelp() { ShowHelpTopic(m_hWnd, kHelpTopic); }

void BarSetting::pick(int32_t code)
{
    switch (code) {
    case MaxLenDlg::kPickCode: {
        if (!m_maxLength) return;
        double distance = 0;
        const double offered = TableNumber(m_maxLength->getPickedLength());
        if (PickLength(m_units, TrimPickPrompt(m_maxLength->getPickPrompt()), offered, &distance) == 5100)
            m_maxLength->setPickedLength(FormatPickedLength(m_units, distance));
        return;
    }
    case 11: {
        double distance = 0;
        CString& shortest = text(1022);
        if (PickLength(m_units, TrimPickPrompt(m_prompt), number(shortest), &distance) == 5100)
            shortest = FormatPickedLength(m_units, distance).c_str();
        return;
    }
    case ReinfCSN::kPickLength:
    case ReinfCSN::kPickHeight:
        if (m_reinfCSN) m_reinfCSN->pick(code);
        return;
    case ReinfEUR::kPickLength:
    case ReinfEUR::kPickHeight:
        if (m_reinfEUR) m_reinfEUR->pick(code);
        return;
    default: return;
    }
}

void BarSetting::OnOK()
{
    UpdateData(TRUE);
    const Slot slot = slotOf(m_standard);
    // No row to take (a table that could not be read): the record keeps its class.
    const std::u16string steel = selectedSteel();
    if (m_steelIndex >= 0 && m_steelIndex < m_steelList.GetCount()) (m_record.*slot.setSteel)(steel.c_str());

    m_record.RoundingLineSeg = m_roundLine;
    m_record.RoundingArcSeg = m_roundArc;
    m_record.Rounding = m_round;
    m_record.RoundingType = m_roundType;
    m_record.DivideSame = m_divideSame == 1;
    m_record.FirstLonger = m_firstLonger == 1;

    double* covers[] = {&m_record.CoverLenMinCSN, &m_record.CoverDiaMinCSN, &m_record.CoverLenMinEUR,
                        &m_record.CoverDiaMinEUR, &m_record.CoverLenMinDIN, &m_record.CoverDiaMinDIN,
                        &m_record.CoverLenMinBS,  &m_record.CoverDiaMinBS};
    for (size_t i = 0; i < m_covers.size(); ++i) *covers[i] = m_covers[i];
    m_record.SectionMeasure = m_sectionMeasure == 1;

    for (size_t i = 0; i < kFirstItem; ++i) {
        const EditField& e = kEdits[i];
        if (e.shown == Shown::Length)
            m_units.rozmerProUlozeni(m_texts[i].GetString(), &(m_record.*e.field));
        else
            m_record.*e.field = number(m_texts[i]);
    }
    m_record.FirstItem = win::toInt(m_texts[kFirstItem].GetString());
    m_record.*slot.minReinforcement = number(m_texts[kMinReinforcement]);
    m_units.rozmerProUlozeni(m_texts[kCoverLength].GetString(), &(m_record.*slot.coverLength));
    m_record.*slot.coverFactor = number(m_texts[kCoverFactor]);
    m_record.CheckHideItem = m_hideItem == 1;
    m_record.GammaS = gammaS();
    EndDialog(IDOK);
}
