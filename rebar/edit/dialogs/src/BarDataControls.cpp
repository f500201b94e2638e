// The bar data controls of the properties page and the scheme editor.
#include "BarDataControls.h"

#include <cmath>
#include <cstdio>

#include "BarSheet.h"
#include "ConcreteExports.h"
#include "DbTextFormat.h"
#include "EditDllApp.h"
#include "UiKit.h"
#include "win/text.h"

namespace {
constexpr int kMarkControls[] = {1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020};

double numberOf(const CString& text) { return win::toDouble(text.GetString()); }

// The window check allows a call before DDX has attached the list, and an index outside the list
// gives an empty text.
CString listText(CComboBox& list, int32_t index)
{
    CString text;
    if (index >= 0 && list.GetSafeHwnd() && index < list.GetCount()) list.GetLBText(index, text);
    return text;
}
}  // namespace

void EnableControls(CWnd& dialog, std::initializer_list<int> ids, bool on)
{
    for (int id : ids)
        if (CWnd* item = dialog.GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
}

// Nothing selected gives the caller's fallback, which differs by use: writeBarData passes -1,
// roundingDialog 0.
double ListItemNumber(CComboBox& list, int32_t index, double fallback)
{
    if (index < 0 || !list.GetSafeHwnd() || index >= list.GetCount()) return fallback;
    return numberOf(listText(list, index));
}

void BarDataControls::initBarData(const BarEditParams& r)
{
    if (CYlRcEditDllApp* app = EditApp(); app && app->resources && app->resources->isLoaded()) {
        axisIcon = LoadIconW(app->resources->getModule(), MAKEINTRESOURCEW(133));
        faceIcon = LoadIconW(app->resources->getModule(), MAKEINTRESOURCEW(132));
    }
    numbering.initFirstSpace(true);
    // -1 leaves the text empty, and openBarData then disables the whole group of mark controls.
    if (r.itemNumber != -1) markText = CString(win::intToText(r.itemNumber));
    // Kinds 0, 1 and 2 take texts 6018, 6019 and 6020; another value leaves the text empty.
    if (r.definitionKind >= 0 && r.definitionKind <= 2) kindText = CString(LoadDbText(6018 + r.definitionKind));
    nameText = r.definitionName;
    faceChoice = r.faceDimensions;
    // The later calls on `steel` name no list, so it must get its combos and indexes here, before
    // openBarData fills them.
    steel.setSteelCombos(&steelIndex, &steelList, &secondSteelIndex, &secondSteelList);
    steel.setDiameterCombo(&diameterIndex, &diameterList);
    // A mixed or unknown coefficient stays an empty text, which writeBarData does not write back.
    // 1.25 is shown as 1.250.
    if (r.baseCoefficientKnown && !r.baseCoefficientMixed) {
        char buffer[64] = {};
        std::snprintf(buffer, sizeof buffer, "%.3f", r.baseCoefficient);
        coefficientText = CString(win::utf8ToUtf16(buffer));
    }
    BarPageState state;
    ReadBarPageState(state);
    // Both checks start from the page state, not from the record; applyPermissions clears
    // mandrelCheck later if the mandrel may not be changed.
    mandrelCheck = state.mandrelCheck;
    keepCover = state.keepCover;
}

void BarDataControls::exchangeBarData(CDataExchange* dx)
{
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
    // DDX_Radio counts from the control it is given, so 0 is the axis radio 1045, and -1 leaves
    // the group unchecked.
    DDX_Radio(dx, 1045, faceChoice);
    DDX_CBIndex(dx, 1021, diameterIndex);
    DDX_CBIndex(dx, 1039, steelIndex);
    DDX_CBIndex(dx, 1040, secondSteelIndex);
    DDX_CBIndex(dx, 1043, firstRoundingIndex);
    DDX_CBIndex(dx, 1042, secondRoundingIndex);
    DDX_Text(dx, 1025, mandrelText);
    DDX_Text(dx, 1017, newMarkText);
    DDX_Text(dx, 1030, nameText);
    // 0 keeps the item number in writeBarData, 1 takes the mark from the range and 2 the newly
    // typed one.
    DDX_Radio(dx, 1012, markChoice);
    DDX_Text(dx, 1020, rangeMarkText);
    DDX_Text(dx, 1016, rangeText);
    DDX_Check(dx, 1023, mandrelCheck);
    DDX_Check(dx, 1026, keepCover);
    DDX_Text(dx, 1015, markText);
    DDX_Text(dx, 1028, kindText);
    DDX_Text(dx, 1265, coefficientText);
}

void BarDataControls::applyMarkChoice(int32_t choice) { ApplyMarkChoiceRule(barDialog(), choice, numbering.mode); }

void BarDataControls::markChoiceClicked()
{
    if (!barDialog().UpdateData(TRUE)) return;
    applyMarkChoice(markChoice);
}

// Must come before the pick: pickDiameter starts from pickedSteel and compares its result with the
// diameter stored here.
bool BarDataControls::takeForDiameterPick(BarEditParams& r)
{
    if (!barDialog().UpdateData(TRUE)) return false;
    steel.getSteelClasses(pickedSteel, pickedSecondSteel);
    r.barDiameter = steel.getDiameterMm();
    return true;
}

// Sets texts and indexes in members without an UpdateData(FALSE) of its own, so the caller has to
// transfer them to the controls afterwards. False means that the steel and diameter lists could
// not be filled.
bool BarDataControls::openBarData(const BarEditParams& r)
{
    CWnd& dialog = barDialog();
    axisRadio.SetIcon(axisIcon);
    faceRadio.SetIcon(faceIcon);
    if (nameText.IsEmpty() || !r.canRename) EnableControls(dialog, {1029, 1030}, false);
    EnableControls(dialog, {1044, 1045}, faceChoice != -1);
    if (r.itemNumber == -1) {
        for (int id : kMarkControls) EnableControls(dialog, {id}, false);
    } else {
        applyMarkChoice(markChoice);
    }
    numbering.formatRange(rangeText);
    numbering.formatChosenMark(rangeMarkText);
    numbering.formatTypedMark(newMarkText);
    // The selections below need filled lists, so this comes first. An empty grade or a zero
    // diameter selects nothing, index -1, rather than showing a value the record does not have.
    if (!steel.fillCombos()) return false;
    if (r.steelGrade[0]) {
        steel.selectSteelClassByName(r.steelGrade);
    } else {
        steelIndex = secondSteelIndex = -1;
    }
    if (r.barDiameter != 0)
        steel.selectDiameter(r.barDiameter);
    else
        diameterIndex = -1;
    return true;
}

void BarDataControls::fillRoundings(const BarEditParams& r)
{
    // Copies are converted, so the record keeps its own units.
    double r2 = r.rounding2, r3 = r.rounding3, r1 = r.rounding1;
    for (double* v : {&r2, &r3, &r1}) barUnits().rozmerProUlozeni(nullptr, v);
    if (!barSettings().SetComboBox) return;
    CModule::slotAs<ConcreteExport::SetComboBox>(barSettings().SetComboBox)(
        &barUnits(), &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, &r2, &r3, &r1);
}

// A granted permission enables nothing, so a control disabled elsewhere stays disabled. The
// exception is the pair 1024 and 1025, which follows mandrelCheck both ways. With lengthsAndRows
// false, 1033 and 1036 are left alone whatever the record says.
void BarDataControls::applyPermissions(const BarEditParams& r, bool lengthsAndRows)
{
    CWnd& dialog = barDialog();
    if (lengthsAndRows && !r.canEditLengths) EnableControls(dialog, {1033}, false);
    if (!r.canEditBends) EnableControls(dialog, {1035}, false);
    if (lengthsAndRows && !r.canEditRowDistances) EnableControls(dialog, {1036}, false);
    if (!r.canEditAnchors) EnableControls(dialog, {1034}, false);
    if (r.fromItemManager || !r.canKeepCover) EnableControls(dialog, {1026}, false);
    if (!r.canEditRounding) EnableControls(dialog, {1041, 1042, 1043}, false);
    // Clearing the check here also disables 1024 and 1025 below, and the emptied text makes
    // writeBarData keep the record's mandrel diameter.
    if (!r.canChangeMandrel) {
        mandrelText.Empty();
        mandrelCheck = 0;
        EnableControls(dialog, {1023}, false);
    }
    EnableControls(dialog, {1024, 1025}, mandrelCheck == 1);
}

// Works mostly from the exchanged members, so a successful UpdateData(TRUE) must come first. The
// second steel is taken by the index passed in, not by secondSteelIndex.
void BarDataControls::writeBarData(BarEditParams& r, int32_t secondIndex)
{
    if (r.itemNumber != -1) {
        if (markChoice == 1) r.itemNumber = win::parseLong(rangeMarkText.GetString(), nullptr, 10);
        if (markChoice == 2) r.itemNumber = win::parseLong(newMarkText.GetString(), nullptr, 10);
    }
    r.barDiameter = steel.getDiameterMm();
    SafeCopyText(listText(steelList, steelIndex).GetString(), r.steelGrade, 50);
    // A disabled second list counts as no second steel, even if it still shows a selection.
    const bool second = secondSteelList.GetSafeHwnd() && secondSteelList.IsWindowEnabled();
    SafeCopyText(second ? listText(secondSteelList, secondIndex).GetString() : u"", r.steelName, 50);
    r.mandrelForAllBends = mandrelCheck == 1;
    // An empty text stands for bends that differ: their mandrel stays.
    if (r.mandrelDiameter != -1.0 && !mandrelText.IsEmpty()) r.mandrelDiameter = numberOf(mandrelText);
    r.keepCover = keepCover == 1;
    SafeCopyText(nameText.GetString(), r.definitionName, 100);
    r.faceDimensions = faceChoice;
    // rounding3 is not written here; secondRoundingChanged and roundingDialog put it into the
    // record as soon as it changes.
    r.rounding2 = ListItemNumber(secondRoundingList, secondRoundingIndex, -1.0);
    r.rounding1 = ListItemNumber(firstRoundingList, firstRoundingIndex, -1.0);
    if (coefficientEdit.GetSafeHwnd() && coefficientEdit.IsWindowEnabled() && !coefficientText.IsEmpty()) {
        const double x = numberOf(coefficientText);
        // Zero, negative and non-finite values leave the record's coefficient as it was. An
        // accepted value, such as 1.25, also ends the mixed state.
        if (std::isfinite(x) && x > 0) {
            r.baseCoefficientMixed = 0;
            r.baseCoefficient = x;
        }
    }
}

void BarDataControls::stepRange(bool forward)
{
    CWnd& dialog = barDialog();
    // Reads the controls first, or the UpdateData(FALSE) at the end would overwrite what the user
    // has typed in other fields with older member values.
    if (!dialog.UpdateData(TRUE)) return;
    const bool moved = forward ? numbering.nextSpace(rangeText, rangeMarkText)
                               : numbering.prevSpace(rangeText, rangeMarkText);
    if (!moved) return;
    applyMarkChoice(markChoice);
    dialog.UpdateData(FALSE);
}

bool BarDataControls::checkRangeMark()
{
    CWnd& dialog = barDialog();
    // `validating` stops re-entry: a message or the focus change below can make an edit lose the
    // focus and start a check inside this one. Such a nested call, like a failed exchange, reports
    // true and leaves the verdict to the outer call.
    if (validating || !dialog.UpdateData(TRUE)) return true;
    validating = true;
    const bool ok = numbering.parseItemInSpace(dialog.GetSafeHwnd(), rangeMarkText);
    // With TRUE the message takes a window handle, and unlike SetFocus it keeps the dialog's
    // default button right. It is sent, not posted, so the focus moves while `validating` is still
    // set.
    if (!ok) dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(rangeMarkEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return ok;
}

bool BarDataControls::checkNewMark()
{
    CWnd& dialog = barDialog();
    if (validating || !dialog.UpdateData(TRUE)) return true;
    validating = true;
    const bool ok = numbering.parseItem(dialog.GetSafeHwnd(), newMarkText);
    if (!ok) dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(newMarkEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return ok;
}

bool BarDataControls::checkMandrel()
{
    CWnd& dialog = barDialog();
    // An empty field passes, since it asks for no change of the mandrel.
    if (validating || !dialog.UpdateData(TRUE) || mandrelText.IsEmpty()) return true;
    const double x = numberOf(mandrelText);
    if (x != 0) {
        char16_t buffer[401] = {};
        // The number is formatted and read back, so mandrelTyped gets the value the field will
        // show, not the digits as typed.
        barUnits().formatujDouble(buffer, x, 0);
        mandrelText = buffer;
        mandrelTyped(numberOf(mandrelText));
        dialog.UpdateData(FALSE);
        return true;
    }
    // Set before the box opens, because the box itself takes the focus from the edit.
    validating = true;
    CallMsgBoxByIdEx(dialog.GetSafeHwnd(), 5120, MB_ICONEXCLAMATION, nullptr);
    dialog.SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(mandrelEdit.GetSafeHwnd()), TRUE);
    validating = false;
    return false;
}

// True means that the message belonged to one of these edits and is dealt with, even if its check
// refused the text. The name has no check and is only selected.
bool BarDataControls::enterInEdit(const MSG* msg)
{
    if (msg->message != kMsgEditEnter) return false;
    CEditNew* edits[] = {&rangeMarkEdit, &newMarkEdit, &nameEdit, &mandrelEdit};
    for (CEditNew* edit : edits) {
        // Skipping an edit without a window keeps its null handle from matching a message that has
        // none.
        if (!edit->GetSafeHwnd() || msg->hwnd != edit->GetSafeHwnd()) continue;
        if (edit == &rangeMarkEdit) checkRangeMark();
        if (edit == &newMarkEdit) checkNewMark();
        if (edit == &mandrelEdit) checkMandrel();
        // Selecting comes last because checkMandrel can rewrite the text.
        SelectWholeText(edit->GetSafeHwnd());
        return true;
    }
    return false;
}

void BarDataControls::secondRoundingChanged(BarEditParams& r)
{
    if (!barDialog().UpdateData(TRUE) || secondRoundingIndex == -1 || !barSettings().SetComboBox) return;
    double v = 0;
    barUnits().rozmerProUlozeni(listText(secondRoundingList, secondRoundingIndex).GetString(), &v);
    // The first list is set up again for the new second rounding, so its old index no longer
    // applies.
    firstRoundingIndex = 0;
    // The chosen value goes in the place where fillRoundings passes rounding3, with null for the
    // other two. So rounding3 follows the choice at once, while rounding1 and rounding2 wait for
    // writeBarData.
    CModule::slotAs<ConcreteExport::SetComboBox>(barSettings().SetComboBox)(
        &barUnits(), &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, nullptr, &v,
        nullptr);
    // Turns the value back into the record's units, the reverse of rozmerProUlozeni.
    barUnits().rozmerProNacteni(&v, nullptr, -1, 0);
    r.rounding3 = v;
    barDialog().UpdateData(FALSE);
}

bool BarDataControls::roundingDialog(BarEditParams& r)
{
    MConcreteDll& settings = barSettings();
    if (!barDialog().UpdateData(TRUE) || !settings.RoundingDlg || !settings.SetComboBox) return false;
    double a = ListItemNumber(secondRoundingList, secondRoundingIndex, 0);
    double b = r.rounding3;
    double c = ListItemNumber(firstRoundingList, firstRoundingIndex, 0);
    for (double* v : {&a, &b, &c}) barUnits().rozmerProUlozeni(nullptr, v);
    // The three roundings go in as copies, so a result other than 1 changes neither rounding3 nor
    // the lists. The two anchor settings and the type are passed by address in the record itself.
    if (CModule::slotAs<ConcreteExport::RoundingDlg>(settings.RoundingDlg)(barDialog().GetSafeHwnd(), &barUnits(), &a,
                                                                           &b, &c, &r.anchorRoundOff, &r.anchorRoundUp,
                                                                           &r.roundingType) != 1)
        return false;
    CModule::slotAs<ConcreteExport::SetComboBox>(settings.SetComboBox)(
        &barUnits(), &secondRoundingList, &firstRoundingList, &secondRoundingIndex, &firstRoundingIndex, &a, &b, &c);
    barUnits().rozmerProNacteni(&b, nullptr, -1, 0);
    r.rounding3 = b;
    barDialog().UpdateData(FALSE);
    return true;
}

void BarDataControls::pickSteel(BarEditParams& r)
{
    char16_t grade[101] = {};
    int32_t index = -1;
    // A pick that returns false leaves the record's grade unchanged.
    if (steel.getBarSteel(grade, &index)) SafeCopyText(grade, r.steelGrade, 50);
}

void BarDataControls::pickDiameter(BarEditParams& r)
{
    double diameter = 0;
    char16_t grade[257] = {};
    if (!steel.getBarDiameterMm(pickedSteel.GetString(), &diameter, grade)) return;
    // An empty grade means the pick named no steel, so the record's steel stays.
    if (grade[0]) SafeCopyText(grade, r.steelGrade, 50);
    // Compared before the new diameter is stored. Going from 12 to 16 clears keepRowSpacing;
    // picking 12 again leaves it as it was.
    if (diameter != r.barDiameter) r.keepRowSpacing = 0;
    r.barDiameter = diameter;
}
