// The main page of the bar properties sheet: mark, steel and diameter, bends, rounding, cover, name and base
// coefficient of the edited bars, and the steps BarEdit runs for its picks.
#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "BarSheet.h"
#include "ConcreteExports.h"
#include "EditDllApp.h"
#include "EditRegistry.h"
#include "DbTextFormat.h"
#include "TzRegistry.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr const char16_t* kPageKey = u"CBarPage_1";
constexpr int kMarkControls[] = {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020};

void enable(CWnd& page, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* item = page.GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

double numberOf(const CString& text) { return win::toDouble(text.GetString()); }

// The number of a list's item; the fallback when no item is selected.
double itemNumber(CComboBox& list, int32_t index, double fallback)
{
    if (index < 0 || !list.GetSafeHwnd() || index >= list.GetCount()) return fallback;
    CString text;
    list.GetLBText(index, text);
    return numberOf(text);
}

CString dbText(int32_t id) { return CString(LoadDbText(id)); }
}  // namespace

bool ReadBarPageValues(TzRegistry& registry, BarPageState& state)
{
    BarPageState read = state;
    const bool mandrel = ReadRegistryInt(registry, u"CurveDiameterCH", read.mandrelCheck);
    const bool cover = ReadRegistryInt(registry, u"Cover", read.keepCover);
    state = read;
    return mandrel || cover;
}

bool ReadBarPageState(BarPageState& state)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, kPageKey)) return false;
    const bool read = ReadBarPageValues(registry, state);
    registry.CloseTzKey();
    return read;
}

void WriteBarPageState(const BarPageState& state)
{
    TzRegistry registry(0, u"PvReoReg.dll");
    if (!registry.openTzKey(kEditAppName, kPageKey)) return;
    WriteRegistryInt(registry, u"CurveDiameterCH", state.mandrelCheck);
    WriteRegistryInt(registry, u"Cover", state.keepCover);
    registry.CloseTzKey();
}

BEGIN_MESSAGE_MAP(CBarPage_1, CPropertyPage)
    ON_BN_CLICKED(1034, onAnchorage)
    ON_BN_CLICKED(1035, onVertices)
    ON_BN_CLICKED(1033, onSegments)
    ON_BN_CLICKED(1036, onRowDistances)
    ON_BN_CLICKED(1024, onMandrelPick)
    ON_BN_CLICKED(1038, onSteelPick)
    ON_BN_CLICKED(1107, onDiameterPick)
    ON_BN_CLICKED(1012, onMarkChoice)
    ON_BN_CLICKED(1013, onMarkChoice)
    ON_BN_CLICKED(1014, onMarkChoice)
    ON_BN_CLICKED(1018, onPreviousRange)
    ON_BN_CLICKED(1019, onNextRange)
    ON_BN_CLICKED(1023, onMandrelCheck)
    ON_BN_CLICKED(1041, onRounding)
    ON_CBN_SELENDOK(1021, onDiameter)
    ON_CBN_SELENDOK(1039, onSteel)
    ON_CBN_SELENDOK(1040, onSecondSteel)
    ON_CBN_SELENDOK(1042, onSecondRounding)
    ON_EN_KILLFOCUS(1020, onRangeMarkLeft)
    ON_EN_KILLFOCUS(1017, onNewMarkLeft)
    ON_EN_KILLFOCUS(1025, onMandrelLeft)
END_MESSAGE_MAP()

CBarPage_1::CBarPage_1(CBarSheet* owner) : CPropertyPage(IDD), sheet(owner)
{
    const BarEditParams& r = owner->data();
    if (CYlRcEditDllApp* app = EditApp(); app && app->resources && app->resources->isLoaded()) {
        axisIcon = LoadIconW(app->resources->getModule(), MAKEINTRESOURCEW(133));
        faceIcon = LoadIconW(app->resources->getModule(), MAKEINTRESOURCEW(132));
    }
    numbering.initFirstSpace(true);
    if (r.itemNumber != -1) markText = CString(win::intToText(r.itemNumber));
    if (r.definitionKind >= 0 && r.definitionKind <= 2) kindText = dbText(6018 + r.definitionKind);
    nameText = r.definitionName;
    faceChoice = r.faceDimensions;
    steel.setSteelCombos(&steelIndex, &steelList, &secondSteelIndex, &secondSteelList);
    steel.setDiameterCombo(&diameterIndex, &diameterList);
    if (r.baseCoefficientKnown && !r.baseCoefficientMixed) {
        char buffer[64] = {};
        std::snprintf(buffer, sizeof buffer, "%.3f", r.baseCoefficient);
        coefficientText = CString(win::utf8ToUtf16(buffer));
    }
    BarPageState state;
    ReadBarPageState(state);
    mandrelCheck = state.mandrelCheck;
    keepCover = state.keepCover;
    owner->bends.setScaling(mandrelCheck == 1);
}

BarEditParams& CBarPage_1::record() { return sheet->data(); }

void CBarPage_1::DoDataExchange(CDataExchange* dx)
{
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, 1020, rangeMarkEdit);
    DDX_Control(dx, 1030, nameEdit);
    DDX_Control(dx, 1017, newMarkEdit);
    DDX_Control(dx, 1025, mandrelEdit);
    DDX_Control(dx, 1265, coefficientEdit);
    DDX_Control(dx, 1043, firstRoundingList);
    DDX_Control(dx, 1042, secondRoundingList);
    DDX_Control(dx, 1021, diameterList);
    DDX_Control(dx, 1040, secondSteelList);
    DDX_Control(dx, 1039, steelList);
    DDX_Control(dx, 1044, faceRadio);
    DDX_Control(dx, 1045, axisRadio);
    DDX_Radio(dx, 1045, faceChoice);
    DDX_CBIndex(dx, 1021, diameterIndex);
    DDX_CBIndex(dx, 1039, steelIndex);
    DDX_CBIndex(dx, 1040, secondSteelIndex);
    DDX_CBIndex(dx, 1043, firstRoundingIndex);
    DDX_CBIndex(dx, 1042, secondRoundingIndex);
    DDX_Text(dx, 1025, mandrelText);
    DDX_Text(dx, 1017, newMarkText);
    DDX_Text(dx, 1030, nameText);
    DDX_Radio(dx, 1012, markChoice);
    DDX_Text(dx, 1020, rangeMarkText);
    DDX_Text(dx, 1016, rangeText);
    DDX_Check(dx, 1023, mandrelCheck);
    DDX_Check(dx, 1026, keepCover);
    DDX_Text(dx, 1015, markText);
    DDX_Text(dx, 1028, kindText);
    DDX_Text(dx, 1265, coefficientText);
}

void ApplyMarkChoiceRule(CWnd& dialog, int32_t choice, int32_t m)
{
    switch (choice) {
    case 0:
        enable(dialog, {1016, 1020, 1019, 1018, 1017}, false);
        if (m == 0) enable(dialog, {1013}, false);
        break;
    case 1:
        enable(dialog, {1016, 1020}, true);
        enable(dialog, {1017}, false);
        if (m == 1) enable(dialog, {1019, 1018}, false);
        if (m == 2) enable(dialog, {1019}, false), enable(dialog, {1018}, true);
        if (m == 3) enable(dialog, {1019}, true), enable(dialog, {1018}, false);
        if (m == 4) enable(dialog, {1019, 1018}, true);
        break;
    case 2:
        enable(dialog, {1017}, true);
        enable(dialog, {1016, 1020, 1019, 1018}, false);
        if (m == 0) enable(dialog, {1013}, false);
        break;
    default: break;
    }
}

void CBarPage_1::applyMarkChoice(int32_t choice) { ApplyMarkChoiceRule(*this, choice, numbering.mode); }

BOOL CBarPage_1::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    PrepareEditDialog(*this, IDD);
    BarEditParams& r = record();
    axisRadio.SetIcon(axisIcon);
    faceRadio.SetIcon(faceIcon);
    if (nameText.IsEmpty() || !r.canRename) enable(*this, {1029, 1030}, false);
    enable(*this, {1044, 1045}, faceChoice != -1);
    if (r.itemNumber == -1) {
        for (int id : kMarkControls) enable(*this, {id}, false);
    } else {
        applyMarkChoice(markChoice);
    }
    numbering.formatRange(rangeText);
    numbering.formatChosenMark(rangeMarkText);
    numbering.formatTypedMark(newMarkText);
    if (!steel.fillCombos()) {
        sheet->EndDialog(-1);
        return TRUE;
    }
    if (r.steelGrade[0]) {
        steel.selectSteelClassByName(r.steelGrade);
    } else {
        steelIndex = secondSteelIndex = -1;
    }
    if (r.barDiameter != 0)
        steel.selectDiameter(r.barDiameter);
    else
        diameterIndex = -1;
    if (sheet->bends.hasValues() && r.itemNumber != -1) {
        sheet->bends.setDiameter(sheet->units, mandrelCheck == 1, steel.getDiameterMm());
        sheet->bends.commonText(sheet->units, mandrelText);
    }
    double r2 = r.rounding2, r3 = r.rounding3, r1 = r.rounding1;
    for (double* v : {&r2, &r3, &r1}) sheet->units.rozmerProUlozeni(nullptr, v);
    CModule::slotAs<ConcreteExport::SetComboBox>(sheet->settings.SetComboBox)(
        &sheet->units, &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, &r2, &r3,
        &r1);
    if (!r.canEditLengths) enable(*this, {1033}, false);
    if (!r.canEditBends) enable(*this, {1035}, false);
    if (!r.canEditRowDistances) enable(*this, {1036}, false);
    if (!r.canEditAnchors) enable(*this, {1034}, false);
    if (r.fromItemManager || !r.canKeepCover) enable(*this, {1026}, false);
    if (!r.canEditRounding) enable(*this, {1041, 1042, 1043}, false);
    if (!r.canChangeMandrel) {
        mandrelText.Empty();
        mandrelCheck = 0;
        enable(*this, {1023}, false);
    }
    enable(*this, {1024, 1025}, mandrelCheck == 1);
    if (!r.baseCoefficientKnown) enable(*this, {1266, 1265}, false);
    UpdateData(FALSE);
    return TRUE;
}

void CBarPage_1::writeRecord(BarEditParams& r)
{
    if (r.itemNumber != -1) {
        if (markChoice == 1) r.itemNumber = win::parseLong(rangeMarkText.GetString(), nullptr, 10);
        if (markChoice == 2) r.itemNumber = win::parseLong(newMarkText.GetString(), nullptr, 10);
    }
    r.barDiameter = steel.getDiameterMm();
    r.steelGrade[0] = 0;
    if (steelIndex != -1 && steelList.GetSafeHwnd()) {
        CString text;
        steelList.GetLBText(steelIndex, text);
        SafeCopyText(text.GetString(), r.steelGrade, 50);
    }
    r.steelName[0] = 0;
    if (steelIndex != -1 && secondSteelList.GetSafeHwnd() && secondSteelList.IsWindowEnabled() &&
        steelIndex < secondSteelList.GetCount()) {
        CString text;
        secondSteelList.GetLBText(steelIndex, text);
        SafeCopyText(text.GetString(), r.steelName, 50);
    }
    r.mandrelForAllBends = mandrelCheck == 1;
    if (r.mandrelDiameter != -1.0 && !mandrelText.IsEmpty()) r.mandrelDiameter = numberOf(mandrelText);
    if (r.bendDiameters && r.bendDiameterCount > 0 && sheet->bends.hasValues())
        for (int32_t i = 0; i < r.bendDiameterCount && uint32_t(i) < sheet->bends.size(); ++i)
            r.bendDiameters[i] = sheet->bends.values()[i];
    r.keepCover = keepCover == 1;
    SafeCopyText(nameText.GetString(), r.definitionName, 100);
    r.faceDimensions = faceChoice;
    r.rounding2 = itemNumber(secondRoundingList, secondRoundingIndex, -1.0);
    r.rounding1 = itemNumber(firstRoundingList, firstRoundingIndex, -1.0);
    if (coefficientEdit.GetSafeHwnd() && coefficientEdit.IsWindowEnabled() && !coefficientText.IsEmpty()) {
        const double x = numberOf(coefficientText);
        if (std::isfinite(x) && x > 0) {
            r.baseCoefficientMixed = 0;
            r.baseCoefficient = x;
        }
    }
}

void CBarPage_1::storeState() { WriteBarPageState(BarPageState{mandrelCheck, keepCover}); }

// ---------------------------------------------------------------- buttons and lists

void CBarPage_1::endWith(int32_t code)
{
    if (!UpdateData(TRUE)) return;
    sheet->endWithCode(code);
}

void CBarPage_1::onAnchorage() { endWith(101); }
void CBarPage_1::onVertices() { endWith(102); }
void CBarPage_1::onSegments() { endWith(103); }
void CBarPage_1::onRowDistances() { endWith(104); }
void CBarPage_1::onMandrelPick() { endWith(105); }
void CBarPage_1::onSteelPick() { endWith(106); }

void CBarPage_1::onDiameterPick()
{
    if (!UpdateData(TRUE)) return;
    CString second;
    steel.getSteelClasses(pickedSteel, second);
    record().barDiameter = steel.getDiameterMm();
    sheet->endWithCode(143);
}

void CBarPage_1::onMarkChoice()
{
    if (!UpdateData(TRUE)) return;
    applyMarkChoice(markChoice);
}

void CBarPage_1::stepRange(bool forward)
{
    if (!UpdateData(TRUE)) return;
    const bool moved = forward ? numbering.nextSpace(rangeText, rangeMarkText)
                               : numbering.prevSpace(rangeText, rangeMarkText);
    if (!moved) return;
    applyMarkChoice(markChoice);
    UpdateData(FALSE);
}

void CBarPage_1::onPreviousRange() { stepRange(false); }
void CBarPage_1::onNextRange() { stepRange(true); }

void CBarPage_1::onMandrelCheck()
{
    if (!UpdateData(TRUE)) return;
    sheet->bends.setScaling(mandrelCheck == 1);
    enable(*this, {1024, 1025}, mandrelCheck == 1);
}

// After a change of the diameter or of a steel list: the bends follow the diameter.
void CBarPage_1::diameterChanged(int32_t oldIndex, int32_t* watched)
{
    sheet->bends.setDiameter(sheet->units, mandrelCheck == 1, steel.getDiameterMm());
    sheet->bends.commonText(sheet->units, mandrelText);
    if (watched && *watched != oldIndex) record().keepRowSpacing = 0;
    UpdateData(FALSE);
}

void CBarPage_1::onDiameter()
{
    const int32_t old = diameterIndex;
    if (!UpdateData(TRUE)) return;
    diameterChanged(old, &diameterIndex);
}

void CBarPage_1::onSteel()
{
    const int32_t old = steelIndex;
    if (!UpdateData(TRUE)) return;
    steel.onSteelChanged(1);
    diameterChanged(old, &steelIndex);
}

void CBarPage_1::onSecondSteel()
{
    const int32_t old = secondSteelIndex;
    if (!UpdateData(TRUE)) return;
    steel.onSteelChanged(0);
    diameterChanged(old, &secondSteelIndex);
}

void CBarPage_1::onSecondRounding()
{
    if (!UpdateData(TRUE) || secondRoundingIndex == -1) return;
    CString text;
    secondRoundingList.GetLBText(secondRoundingIndex, text);
    double v = 0;
    sheet->units.rozmerProUlozeni(text.GetString(), &v);
    firstRoundingIndex = 0;
    CModule::slotAs<ConcreteExport::SetComboBox>(sheet->settings.SetComboBox)(
        &sheet->units, &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, nullptr, &v,
        nullptr);
    sheet->units.rozmerProNacteni(&v, nullptr, -1, 0);
    record().rounding3 = v;
    UpdateData(FALSE);
}

void CBarPage_1::onRounding()
{
    if (!UpdateData(TRUE)) return;
    BarEditParams& r = record();
    double a = itemNumber(secondRoundingList, secondRoundingIndex, 0);
    double b = r.rounding3;
    double c = itemNumber(firstRoundingList, firstRoundingIndex, 0);
    for (double* v : {&a, &b, &c}) sheet->units.rozmerProUlozeni(nullptr, v);
    const int32_t answer = CModule::slotAs<ConcreteExport::RoundingDlg>(sheet->settings.RoundingDlg)(
        m_hWnd, &sheet->units, &a, &b, &c, &r.anchorRoundOff, &r.anchorRoundUp, &r.roundingType);
    if (answer != 1) return;
    CModule::slotAs<ConcreteExport::SetComboBox>(sheet->settings.SetComboBox)(
        &sheet->units, &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, &a, &b, &c);
    sheet->units.rozmerProNacteni(&b, nullptr, -1, 0);
    r.rounding3 = b;
    UpdateData(FALSE);
}

// ---------------------------------------------------------------- checks when an edit is left

bool CBarPage_1::checkRangeMark()
{
    if (validating || !UpdateData(TRUE)) return true;
    validating = true;
    const bool ok = numbering.parseItemInSpace(m_hWnd, rangeMarkText);
    if (!ok) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(rangeMarkEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return ok;
}

bool CBarPage_1::checkNewMark()
{
    if (validating || !UpdateData(TRUE)) return true;
    validating = true;
    const bool ok = numbering.parseItem(m_hWnd, newMarkText);
    if (!ok) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(newMarkEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return ok;
}

bool CBarPage_1::checkMandrel()
{
    if (validating || !UpdateData(TRUE)) return true;
    if (mandrelText.IsEmpty()) return true;
    const double x = numberOf(mandrelText);
    if (x != 0) {
        char16_t buffer[401] = {};
        sheet->units.formatujDouble(buffer, x, 0);
        mandrelText = buffer;
        sheet->bends.setAll(numberOf(mandrelText));
        UpdateData(FALSE);
        return true;
    }
    validating = true;
    CallMsgBoxByIdEx(m_hWnd, 5120, MB_ICONEXCLAMATION, nullptr);
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(mandrelEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return false;
}

void CBarPage_1::onRangeMarkLeft() { checkRangeMark(); }
void CBarPage_1::onNewMarkLeft() { checkNewMark(); }
void CBarPage_1::onMandrelLeft() { checkMandrel(); }

BOOL CBarPage_1::PreTranslateMessage(MSG* msg)
{
    if (msg->message == kMsgEditEnter) {
        CEditNew* edits[] = {&rangeMarkEdit, &newMarkEdit, &nameEdit, &mandrelEdit};
        for (CEditNew* edit : edits) {
            if (!edit->GetSafeHwnd() || msg->hwnd != edit->GetSafeHwnd()) continue;
            if (edit == &rangeMarkEdit) checkRangeMark();
            if (edit == &newMarkEdit) checkNewMark();
            if (edit == &mandrelEdit) checkMandrel();
            SelectWholeText(edit->GetSafeHwnd());
            return TRUE;
        }
    }
    return CPropertyPage::PreTranslateMessage(msg);
}

// ---------------------------------------------------------------- BarEdit's steps of this page

void CBarPage_1::pickMandrel()
{
    const std::u16string prompt = u"\n" + std::u16string(dbText(5143).GetString());
    const double value = numberOf(mandrelText);
    double picked = value, scale = 1.0;
    if (sheet->units.tzGetDistScale(&picked, &scale, prompt.c_str(), nullptr, value) != 5100) return;
    char16_t buffer[401] = {};
    sheet->units.formatujDouble(buffer, picked, 0);
    mandrelText = buffer;
    sheet->bends.setAll(numberOf(mandrelText));
}

void CBarPage_1::pickSteel()
{
    char16_t grade[101] = {};
    int32_t index = -1;
    if (steel.getBarSteel(grade, &index)) SafeCopyText(grade, record().steelGrade, 50);
}

void CBarPage_1::pickDiameter()
{
    double diameter = 0;
    char16_t grade[257] = {};
    if (!steel.getBarDiameterMm(pickedSteel.GetString(), &diameter, grade)) return;
    BarEditParams& r = record();
    if (grade[0]) SafeCopyText(grade, r.steelGrade, 50);
    if (diameter != r.barDiameter) r.keepRowSpacing = 0;
    r.barDiameter = diameter;
}
