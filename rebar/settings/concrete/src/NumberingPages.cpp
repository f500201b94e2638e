#include "NumberingPages.h"

#include <algorithm>

#include "CallFunctions.h"
#include "ConcreteFrame.h"
#include "TZDataIteming.h"
#include "win/text.h"

namespace {
// Paper and drawing edit of each shared length, in the order of ItemingPage::Length.
constexpr UINT kPaper[ItemingPage::kLengths] = {1014, 1020, 1022, 1029, 1025};
constexpr UINT kDrawing[ItemingPage::kLengths] = {1013, 1019, 1023, 1026, 1024};
constexpr UINT kMarkIds[3] = {1009, 1011, 1012};
constexpr double kHalfPi = 1.5707963267948966;

int checked(bool value) { return value ? 1 : 0; }
CString sixDecimals(double value) { return CString(win::format(u"%f", value).c_str()); }
double number(const CString& text) { return win::toDouble(text.GetString()); }

void attachPair(UnitsAndInputs* units, double* value, EditAlongScale& paper, EditAlongScale& drawing)
{
    paper.attach(units, value, EditAlongScale::kPaper, &drawing);
    drawing.attach(units, value, EditAlongScale::kDrawing, &paper);
}
}  // namespace

// ---------------------------------------------------------------- ComPage

ComPage::ComPage(UINT templateId) : CPropertyPage(templateId), m_templateId(templateId) {}

ComPage::~ComPage() = default;

void ComPage::onResultCode(int32_t) {}

void ComPage::pickLength(double* stored)
{
    if (!stored) return;
    double offered = *stored;
    m_units.rozmerTextuProNacteniAcad(&offered, nullptr);
    double distance = 0;
    if (PickLength(m_units, TrimPickPrompt(m_prompt), offered, &distance) != 5100) return;
    m_units.rozmerTextuProUlozeniAcad(nullptr, &distance);
    *stored = distance;
}

// ---------------------------------------------------------------- ItemingPage

BEGIN_MESSAGE_MAP(ItemingPage, ComPage)
    ON_BN_CLICKED(1055, onReferenceLine)
    ON_BN_CLICKED(1056, onRepaint)
    ON_BN_CLICKED(1048, onRepaint)
    ON_BN_CLICKED(1049, onRepaint)
    ON_BN_CLICKED(1032, onBoundaryMarks)
    ON_BN_CLICKED(1001, onNumberStyle)
    ON_BN_CLICKED(1003, onDescStyle)
    ON_BN_CLICKED(1027, onPickLine)
    ON_BN_CLICKED(1028, onPickEdge)
    ON_MESSAGE(WM_USER, onNotify)
END_MESSAGE_MAP()

ItemingPage::ItemingPage(UINT templateId, TZDataIteming& record, int32_t sizeMode, int32_t edgeDistance,
                         int32_t lineCode, int32_t edgeCode)
    : ComPage(templateId), m_common(record), m_sizeMode(sizeMode), m_edgeDistance(edgeDistance),
      m_lineCode(lineCode), m_edgeCode(edgeCode), m_widthNumberEdit(TZEdit::kReal, 1),
      m_widthDescEdit(TZEdit::kReal, 1)
{
    const double lengths[kLengths] = {record.TextHeightNumItem, record.TextHeightDescItem, record.BoundMarkSize,
                                      record.DistDescFromEdge, record.AttachLineLength};
    std::copy(std::begin(lengths), std::end(lengths), m_lengths);
    m_attachLine = checked(record.AttachLine);
    m_attachLinePerp = checked(record.AttachLinePerpToText);
    m_alongPos = checked(record.BoundMarkAlongPos);
    m_marks[0].setState(record.BoundMark);
    m_marks[1].setState(record.BoundMarkOnObject);
    m_marks[2].setState(record.BoundMarkFree);
    m_widthNumber = sixDecimals(record.WidthFactorNumItem);
    m_widthDesc = sixDecimals(record.WidthFactorDescItem);
    for (int i = 0; i < kLengths; ++i) attachPair(&m_units, &m_lengths[i], m_pairs[2 * i], m_pairs[2 * i + 1]);
    m_pairs[2 * kNumberHeight].setNotifyParent(true);
    m_pairs[2 * kNumberHeight + 1].setNotifyParent(true);
    m_pairs[2 * kLineLength].setNotifyParent(true);
    m_pairs[2 * kLineLength + 1].setNotifyParent(true);
}

void ItemingPage::DoDataExchange(CDataExchange* dx)
{
    ComPage::DoDataExchange(dx);
    DDX_Control(dx, 1004, m_numberStyles);
    DDX_Control(dx, 1005, m_descStyles);
    DDX_Control(dx, 1015, m_widthNumberEdit);
    DDX_Control(dx, 1021, m_widthDescEdit);
    DDX_Control(dx, 1056, m_perpendicular);
    for (int i = 0; i < 3; ++i) DDX_Control(dx, kMarkIds[i], m_marks[i]);
    for (int i = 0; i < kLengths; ++i) {
        DDX_Control(dx, kPaper[i], m_pairs[2 * i]);
        DDX_Control(dx, kDrawing[i], m_pairs[2 * i + 1]);
    }
    DDX_Text(dx, 1015, m_widthNumber);
    DDX_Text(dx, 1021, m_widthDesc);
    DDX_Check(dx, 1055, m_attachLine);
    DDX_Check(dx, 1056, m_attachLinePerp);
    DDX_Check(dx, 1032, m_alongPos);
    DDX_Radio(dx, 1048, m_rotated);
    if (dx->m_bSaveAndValidate) {
        m_numberStyle = m_numberStyles.GetCurSel();
        m_descStyle = m_descStyles.GetCurSel();
    }
}

BOOL ItemingPage::OnInitDialog()
{
    ComPage::OnInitDialog();
    TranslateConcreteDialog(*this, templateId());
    for (EditAlongScale& edit : m_pairs) edit.refresh();
    runRules();
    m_widthNumberEdit.reformat();
    m_widthDescEdit.reformat();
    // A reopened page selects the record's styles again, whatever was chosen before the pick.
    fillStyles(m_common.getTextStyleNumItem() ? m_common.getTextStyleNumItem() : u"",
               m_common.getTextStyleDescItem() ? m_common.getTextStyleDescItem() : u"");
    enable(1028, m_edgeDistance != 0);
    return TRUE;
}

void ItemingPage::enable(UINT id, bool on)
{
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(on);
}

void ItemingPage::bySizeMode(EditAlongScale& paper, EditAlongScale& drawing, bool on)
{
    paper.EnableWindow(on && isTyped());
    drawing.EnableWindow(on && !isTyped());
}

void ItemingPage::sizeModeRule()
{
    for (int i : {kNumberHeight, kDescHeight, kMarkSize}) bySizeMode(m_pairs[2 * i], m_pairs[2 * i + 1]);
    bySizeMode(m_pairs[2 * kEdgeDistance], m_pairs[2 * kEdgeDistance + 1], m_edgeDistance != 0);
}

void ItemingPage::referenceLineRule()
{
    const bool on = m_attachLine != 0;
    enable(1056, on);
    enable(1027, on);
    bySizeMode(m_pairs[2 * kLineLength], m_pairs[2 * kLineLength + 1], on);
}

void ItemingPage::boundaryMarkRule()
{
    const bool along = m_alongPos != 0;
    for (UINT id : {1011u, 1012u, 1064u, 1065u}) enable(id, along);
    for (UINT id : {1009u, 1066u}) enable(id, !along);
    for (BoundarySign& sign : m_marks)
        if (sign.GetSafeHwnd()) sign.Invalidate(TRUE);
}

void ItemingPage::onReferenceLine()
{
    UpdateData(TRUE);
    referenceLineRule();
    preview().Invalidate(TRUE);
}

void ItemingPage::onRepaint()
{
    UpdateData(TRUE);
    preview().Invalidate(TRUE);
}

void ItemingPage::onBoundaryMarks()
{
    UpdateData(TRUE);
    boundaryMarkRule();
}

LRESULT ItemingPage::onNotify(WPARAM, LPARAM control)
{
    // The scale-following edits have stored their value and refreshed their partner already.
    if (multiplierEdit() && reinterpret_cast<HWND>(control) == multiplierEdit()) {
        UpdateData(TRUE);
        takeMultiplier();
    }
    preview().Invalidate(TRUE);
    return 0;
}

std::u16string ItemingPage::selectedStyle(CComboBox& list, int index) const
{
    if (index < 0 || index >= list.GetCount()) return {};
    CString name;
    list.GetLBText(index, name);
    return std::u16string(name.GetString());
}

void ItemingPage::fillStyles(const std::u16string& number, const std::u16string& description)
{
    CComboBox* const lists[2] = {&m_numberStyles, &m_descStyles};
    const std::u16string* const names[2] = {&number, &description};
    int* const indices[2] = {&m_numberStyle, &m_descStyle};
    for (CComboBox* list : lists) {
        list->ResetContent();
        fillComboTarget = list;
        CallGetTextStyleName(AddToFillCombo);
        fillComboTarget = nullptr;
    }
    for (int l = 0; l < 2; ++l) {
        // The first entry unless the name is there exactly (case counts).
        int found = lists[l]->GetCount() > 0 ? 0 : -1;
        for (int i = 0; i < lists[l]->GetCount(); ++i)
            if (selectedStyle(*lists[l], i) == *names[l]) {
                found = i;
                break;
            }
        lists[l]->SetCurSel(found);
        *indices[l] = found;
    }
}

void ItemingPage::chooseStyle(bool number)
{
    UpdateData(TRUE);
    const std::u16string numberName = selectedStyle(m_numberStyles, m_numberStyle);
    const std::u16string descName = selectedStyle(m_descStyles, m_descStyle);
    const std::u16string& start = number ? numberName : descName;
    char16_t buffer[kStyleBuffer] = {};
    start.copy(buffer, std::min<size_t>(start.size(), kStyleBuffer - 1));
    CallTextStyleDlg(buffer);
    buffer[kStyleBuffer - 1] = 0;
    if (number) fillStyles(buffer, descName);
    else fillStyles(numberName, buffer);
}

void ItemingPage::onNumberStyle() { chooseStyle(true); }
void ItemingPage::onDescStyle() { chooseStyle(false); }

void ItemingPage::closeForPick(UINT button, int32_t code)
{
    UpdateData(TRUE);
    CString caption;
    if (CWnd* item = GetDlgItem(button)) item->GetWindowText(caption);
    m_prompt = caption.GetString();
    if (CWnd* sheet = GetParent()) ::EndDialog(sheet->GetSafeHwnd(), code);
}

void ItemingPage::onPickLine() { closeForPick(1027, m_lineCode); }
void ItemingPage::onPickEdge() { closeForPick(1028, m_edgeCode); }

BOOL ItemingPage::OnApply()
{
    UpdateData(TRUE);
    TZDataIteming& r = m_common;
    r.TextHeightNumItem = m_lengths[kNumberHeight];
    r.TextHeightDescItem = m_lengths[kDescHeight];
    r.AttachLineLength = m_lengths[kLineLength];
    applyOwn();
    r.DistDescFromEdge = m_lengths[kEdgeDistance];
    r.BoundMarkSize = m_lengths[kMarkSize];
    r.AttachLine = m_attachLine != 0;
    r.AttachLinePerpToText = m_attachLinePerp != 0;
    r.BoundMarkAlongPos = m_alongPos != 0;
    r.TextAngle = m_rotated == 1 ? kHalfPi : 0.0;
    r.BoundMark = m_marks[0].getState();
    r.BoundMarkOnObject = m_marks[1].getState();
    r.BoundMarkFree = m_marks[2].getState();
    r.WidthFactorNumItem = number(m_widthNumber);
    r.WidthFactorDescItem = number(m_widthDesc);
    // An empty list (a drawing without styles, or no base plug-in) keeps the record's styles.
    if (m_numberStyle >= 0) r.setTextStyleNumItem(selectedStyle(m_numberStyles, m_numberStyle).c_str());
    if (m_descStyle >= 0) r.setTextStyleDescItem(selectedStyle(m_descStyles, m_descStyle).c_str());
    return ComPage::OnApply();
}

// ---------------------------------------------------------------- BarIteming

BEGIN_MESSAGE_MAP(BarIteming, ItemingPage)
    ON_BN_CLICKED(1046, onDiaType)
    ON_BN_CLICKED(1047, onDiaType)
    ON_BN_CLICKED(1002, onPickCircle)
END_MESSAGE_MAP()

BarIteming::BarIteming(TZDataItemingBar* record, int32_t sizeMode, int32_t edgeDistance)
    : ItemingPage(IDD, *record, sizeMode, edgeDistance, kPickLine, kPickEdge), m_record(*record),
      m_diaCircle(record->DiaCircle), m_multiplier(record->DiaCircleMultHeight), m_diaType(record->DiaType),
      m_multiplierText(sixDecimals(record->DiaCircleMultHeight)), m_multiplierEdit(TZEdit::kReal, 1)
{
    m_rotated = record->TextAngle > 0.000001 ? 1 : 0;
    attachPair(&m_units, &m_diaCircle, m_circlePair[0], m_circlePair[1]);
    m_circle.setValues(&m_diaCircle, &m_multiplier, &m_lengths[kNumberHeight], &m_lengths[kLineLength],
                       &m_attachLine, &m_attachLinePerp, &m_diaType, &m_rotated);
    m_circlePair[0].setNotifyParent(true);
    m_circlePair[1].setNotifyParent(true);
    m_multiplierEdit.setNotifyParent(true);
}

void BarIteming::DoDataExchange(CDataExchange* dx)
{
    ItemingPage::DoDataExchange(dx);
    DDX_Control(dx, 1016, m_multiplierEdit);
    DDX_Control(dx, 1017, m_circlePair[0]);
    DDX_Control(dx, 1018, m_circlePair[1]);
    DDX_Control(dx, 1067, m_circle);
    DDX_Text(dx, 1016, m_multiplierText);
    DDX_Radio(dx, 1046, m_diaType);
}

void BarIteming::runRules()
{
    m_circlePair[0].refresh();
    m_circlePair[1].refresh();
    referenceLineRule();
    boundaryMarkRule();
    circleRule();
    sizeModeRule();
}

void BarIteming::circleRule()
{
    const bool fixed = m_diaType == 1;
    enable(1002, fixed);
    bySizeMode(m_circlePair[0], m_circlePair[1], fixed);
    m_multiplierEdit.EnableWindow(!fixed);
}

void BarIteming::onDiaType()
{
    UpdateData(TRUE);
    circleRule();
    m_circle.Invalidate(TRUE);
}

void BarIteming::onPickCircle() { closeForPick(1002, kPickCircle); }

void BarIteming::takeMultiplier() { m_multiplier = number(m_multiplierText); }

void BarIteming::onResultCode(int32_t code)
{
    switch (code) {
    case kPickLine: pickLength(&m_lengths[kLineLength]); break;
    case kPickEdge: pickLength(&m_lengths[kEdgeDistance]); break;
    case kPickCircle: pickLength(&m_diaCircle); break;
    default: break;
    }
}

void BarIteming::applyOwn()
{
    m_record.DiaCircle = m_diaCircle;
    // The multiplier as typed (its numeric copy only follows the edit's notifications).
    m_record.DiaCircleMultHeight = number(m_multiplierText);
    m_record.DiaType = m_diaType;
}

// ---------------------------------------------------------------- NetIteming

BEGIN_MESSAGE_MAP(NetIteming, ItemingPage)
    ON_BN_CLICKED(1061, onAlongText)
    ON_BN_CLICKED(1062, onMultHeight)
    ON_BN_CLICKED(1002, onPickWidth)
    ON_BN_CLICKED(1039, onPickHeight)
END_MESSAGE_MAP()

NetIteming::NetIteming(TZDataItemingNet* record, int32_t sizeMode, int32_t edgeDistance)
    : ItemingPage(IDD, *record, sizeMode, edgeDistance, kPickLine, kPickEdge), m_record(*record),
      m_boxWidth(record->BoxWidth), m_boxHeight(record->BoxHeight), m_multiplier(record->BoxHeightMult),
      m_alongText(checked(record->BoxWidthAlongText)), m_multHeight(checked(record->BoxHeightMultHeight)),
      m_multiplierText(sixDecimals(record->BoxHeightMult)), m_multiplierEdit(TZEdit::kReal, 1)
{
    // Any angle but 0 (one that is not a number too) is vertical here.
    m_rotated = record->TextAngle == 0.0 ? 0 : 1;
    attachPair(&m_units, &m_boxWidth, m_widthPair[0], m_widthPair[1]);
    attachPair(&m_units, &m_boxHeight, m_heightPair[0], m_heightPair[1]);
    m_box.setValues(&m_boxWidth, &m_boxHeight, &m_multiplier, &m_lengths[kNumberHeight], &m_lengths[kLineLength],
                    &m_attachLine, &m_attachLinePerp, &m_alongText, &m_multHeight, &m_rotated);
    for (EditAlongScale* edit : {&m_widthPair[0], &m_widthPair[1], &m_heightPair[0], &m_heightPair[1]})
        edit->setNotifyParent(true);
    m_multiplierEdit.setNotifyParent(true);
}

void NetIteming::DoDataExchange(CDataExchange* dx)
{
    ItemingPage::DoDataExchange(dx);
    DDX_Control(dx, 1018, m_multiplierEdit);
    DDX_Control(dx, 1017, m_widthPair[0]);
    DDX_Control(dx, 1016, m_widthPair[1]);
    DDX_Control(dx, 1031, m_heightPair[0]);
    DDX_Control(dx, 1030, m_heightPair[1]);
    DDX_Control(dx, 1068, m_box);
    DDX_Text(dx, 1018, m_multiplierText);
    DDX_Check(dx, 1061, m_alongText);
    DDX_Check(dx, 1062, m_multHeight);
}

void NetIteming::runRules()
{
    for (EditAlongScale* edit : {&m_widthPair[0], &m_widthPair[1], &m_heightPair[0], &m_heightPair[1]})
        edit->refresh();
    boundaryMarkRule();
    sizeModeRule();
    referenceLineRule();
    widthRule();
    heightRule();
}

void NetIteming::widthRule()
{
    const bool free = m_alongText == 0;
    enable(1002, free);
    bySizeMode(m_widthPair[0], m_widthPair[1], free);
}

void NetIteming::heightRule()
{
    const bool multiple = m_multHeight != 0;
    enable(1039, !multiple);
    m_multiplierEdit.EnableWindow(multiple);
    bySizeMode(m_heightPair[0], m_heightPair[1], !multiple);
}

void NetIteming::onAlongText()
{
    UpdateData(TRUE);
    widthRule();
    m_box.Invalidate(TRUE);
}

void NetIteming::onMultHeight()
{
    UpdateData(TRUE);
    heightRule();
    m_box.Invalidate(TRUE);
}

void NetIteming::onPickWidth() { closeForPick(1002, kPickWidth); }
void NetIteming::onPickHeight() { closeForPick(1039, kPickHeight); }

void NetIteming::takeMultiplier() { m_multiplier = number(m_multiplierText); }

void NetIteming::onResultCode(int32_t code)
{
    switch (code) {
    case kPickLine: pickLength(&m_lengths[kLineLength]); break;
    case kPickEdge: pickLength(&m_lengths[kEdgeDistance]); break;
    case kPickWidth: pickLength(&m_boxWidth); break;
    case kPickHeight: pickLength(&m_boxHeight); break;
    default: break;
    }
}

void NetIteming::applyOwn()
{
    m_record.BoxWidthAlongText = m_alongText != 0;
    m_record.BoxHeightMultHeight = m_multHeight != 0;
    m_record.BoxWidth = m_boxWidth;
    m_record.BoxHeight = m_boxHeight;
    m_record.BoxHeightMult = number(m_multiplierText);
}
