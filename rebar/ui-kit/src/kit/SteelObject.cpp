// The steel grade and diameter combo boxes over the design-code library.
#include "SteelObject.h"

#include <string>

#include "CallFunctions.h"
#include "PvReoCommon.h"
#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {

// The standard is asked for at each call, so the answer follows a change of the setting.
bool withoutSecondDesignation()
{
    const int32_t code = CallGetConcreteStandard();
    return code == 1 || code == 4;  // Eurocode, NEN
}

void tell(int textId)
{
    CallMsgBoxByIdEx(::GetActiveWindow(), textId, 48, nullptr);
}

std::u16string itemText(const CComboBox* combo, int index)
{
    // Any index outside the list, -1 included, gives an empty text, so callers can pass a
    // selection unchecked.
    if (!combo || index < 0 || index >= combo->GetCount()) return {};
    CString text;
    combo->GetLBText(index, text);
    return static_cast<const char16_t*>(text);
}

}  // namespace

// Only the pointers are kept, so the lists and selection variables must outlive their use here.
// fillCombos refuses to run while one of them is missing.
void CSteelObject::setSteelCombos(int32_t* steel, CComboBox* steelList, int32_t* second, CComboBox* secondList)
{
    steelSelection = steel, steelCombo = steelList;
    secondSteelSelection = second, secondSteelCombo = secondList;
}

void CSteelObject::setDiameterCombo(int32_t* diameter, CComboBox* diameterList)
{
    diameterSelection = diameter, diameterCombo = diameterList;
}

// The enabled state of the list doubles as the flag: fillCombos disables it for standards without
// a second designation.
bool CSteelObject::secondListInUse() const
{
    return secondSteelCombo->IsWindowEnabled() && secondSteelCombo->GetCount() > 0;
}

// Rebuilds the diameter list for a grade. The library entry is called through its untyped slot, so
// bindAll must have succeeded before.
bool CSteelObject::refillDiameters(int32_t grade)
{
    diameterCombo->ResetContent();
    CModule::slotAs<decltype(&FillComboDiameter)>(standards.FillComboDiameter)(diameterCombo, grade);
    if (diameterCombo->GetCount() == 0) {
        tell(5743);
        return false;
    }
    // Only "nothing selected" becomes the first entry; another index is kept.
    if (*diameterSelection == -1) *diameterSelection = 0;
    return true;
}

// The order matters: the steel lists come first, then the grade is settled, and only then can the
// diameters of that grade be filled in.
bool CSteelObject::fillCombos()
{
    if (!steelSelection || !steelCombo || !secondSteelSelection || !secondSteelCombo || !diameterSelection ||
        !diameterCombo || !standards.bindAll())
        return false;
    // With fillSteelLists off, the grades already in the list are used, but an empty list still
    // fails below.
    if (fillSteelLists &&
        !CModule::slotAs<decltype(&FillComboSteel)>(standards.FillComboSteel)(steelCombo, secondSteelCombo)) {
        tell(5742);
        return false;
    }
    if (steelCombo->GetCount() == 0) {
        tell(5742);
        return false;
    }
    if (*steelSelection == -1) {
        // The library proposes a grade; if it leaves -1, the first one is taken.
        CModule::slotAs<decltype(&GetDefaultClass)>(standards.GetDefaultClass)(steelSelection, steelCombo);
        if (*steelSelection == -1) *steelSelection = 0;
    }
    if (withoutSecondDesignation())
        secondSteelCombo->EnableWindow(FALSE);
    else
        *secondSteelSelection = *steelSelection;
    return refillDiameters(*steelSelection);
}

bool CSteelObject::selectSteelClass(int32_t index)
{
    if (!steelSelection || !diameterCombo || !standards.bindAll()) return false;
    *steelSelection = index;
    // -1 is stored as the selection but leaves the diameters and the second list as they were.
    if (index == -1) return false;
    if (secondSteelCombo && secondListInUse()) {
        *secondSteelSelection = index;
        secondSteelCombo->SetCurSel(index);
    }
    return refillDiameters(index);
}

bool CSteelObject::selectSteelClassByName(const char16_t* grade)
{
    // An unknown grade arrives as -1 and so returns false.
    return selectSteelClass(getClassIndex(grade));
}

bool CSteelObject::selectDiameter(double millimetres)
{
    // The list is searched for the exact text with one decimal: 12 is looked up as "12.0". Without
    // a match the first entry is selected and false tells the caller so.
    const std::u16string text = win::format(u"%.1f", millimetres);
    const int found = diameterCombo->FindStringExact(-1, text.c_str());
    if (found >= 0) {
        *diameterSelection = found;
        return true;
    }
    if (diameterCombo->GetCount() > 0) *diameterSelection = 0;
    return false;
}

// Keeps both grade lists on the same index: 0 copies the second selection to the first, 1 the
// other way. SetCurSel sends no change notification, so the two cannot set each other off.
void CSteelObject::onSteelChanged(int32_t which)
{
    if (!standards.bindAll()) return;
    if (which == 0) {
        *steelSelection = *secondSteelSelection;
        steelCombo->SetCurSel(*steelSelection);
    } else if (which == 1 && secondListInUse()) {
        *secondSteelSelection = *steelSelection;
        secondSteelCombo->SetCurSel(*secondSteelSelection);
    }
    // Read while the list and its selection still belong together, as both are handed to the
    // library next.
    double diameter = getDiameterMm();
    CModule::slotAs<decltype(&SelClassSteel)>(standards.SelClassSteel)(*steelSelection, diameterCombo,
                                                                        diameterSelection, &diameter);
}

void CSteelObject::getSteelClasses(CString& first, CString& second)
{
    first = itemText(steelCombo, *steelSelection).c_str();
    // Eurocode and NEN give an empty second text whatever the list holds.
    second = withoutSecondDesignation() ? u"" : itemText(secondSteelCombo, *secondSteelSelection).c_str();
}

void CSteelObject::getSteelClasses(char16_t* first, char16_t* second)
{
    // Callers give buffers of 50 characters; a longer grade text is cut, never written past them.
    SafeCopyText(itemText(steelCombo, *steelSelection).c_str(), first, kSteelTextCapacity);
    // Here the state of the list decides, not the standard; a disabled list or no selection writes
    // an empty text.
    const bool shown = secondSteelCombo->IsWindowEnabled() && *secondSteelSelection >= 0;
    SafeCopyText(shown ? itemText(secondSteelCombo, *secondSteelSelection).c_str() : u"", second, kSteelTextCapacity);
}

double CSteelObject::getDiameterMm()
{
    // No selection gives 0, which getDiameter takes as "none".
    const std::u16string text = itemText(diameterCombo, diameterSelection ? *diameterSelection : -1);
    return text.empty() ? 0 : win::toDouble(text.c_str());
}

double CSteelObject::getDiameterStorage()
{
    // Millimetres to metres: 12 becomes 0.012.
    return getDiameterMm() / 1000;
}

double CSteelObject::getDiameter()
{
    double value = getDiameterMm() / 1000;
    // Returned before any unit conversion, so callers can test for 0.
    if (value == 0) return 0;
    UnitsAndInputs units;
    units.rozmerProNacteni(&value, nullptr, -1, 0);
    return value;
}

int32_t CSteelObject::getDiameterIndex(double diameter, const char16_t* grade)
{
    if (!standards.bindAll()) return -1;
    UnitsAndInputs units;
    return CModule::slotAs<decltype(&GetDiameterIndex)>(standards.GetDiameterIndex)(&units, diameter, grade);
}

int32_t CSteelObject::getClassIndex(const char16_t* grade)
{
    if (!standards.bindAll()) return -1;
    return CModule::slotAs<decltype(&GetClassIndex)>(standards.GetClassIndex)(grade);
}

// False covers both a library that cannot be bound and a pick that gave no bar.
bool CSteelObject::pickBar(double* diameter, char16_t* grade)
{
    MBarArx bar;
    if (!bar.bindAll()) return false;
    return CModule::slotAs<GetDiameterFn>(bar.GetDiameter)(diameter, grade) != 0;
}

// Tries the picked diameter in the asked grade first, then in the bar's own grade. gradeIndex is
// written only in the second case, so an untouched value means that the asked grade still holds.
bool CSteelObject::findBarDiameter(const char16_t* grade, int32_t* diameterIndex, int32_t* gradeIndex)
{
    double diameter = 0;
    char16_t barGrade[257] = {};
    if (!pickBar(&diameter, barGrade)) return false;
    *diameterIndex = getDiameterIndex(diameter, grade);
    if (*diameterIndex != -1) return true;
    const int32_t own = getClassIndex(barGrade);
    if (own == -1) return false;
    *gradeIndex = own;
    *diameterIndex = getDiameterIndex(diameter, barGrade);
    return *diameterIndex != -1;
}

// On success an empty barGrade means that the asked grade has this diameter; otherwise it names
// the bar's own grade, which the caller has to take over.
bool CSteelObject::getBarDiameterMm(const char16_t* grade, double* diameter, char16_t* barGrade)
{
    if (!pickBar(diameter, barGrade)) return false;
    if (getDiameterIndex(*diameter, grade) != -1)
        barGrade[0] = 0;
    else if (getClassIndex(barGrade) == -1 || getDiameterIndex(*diameter, barGrade) == -1)
        return false;
    // Converted only after the lookups, which need the diameter as it was picked. The result goes
    // to metres and then to millimetres.
    UnitsAndInputs units;
    units.rozmerProUlozeni(nullptr, diameter);
    *diameter *= 1000;
    return true;
}

bool CSteelObject::getBarSteel(char16_t* grade, int32_t* gradeIndex)
{
    MBarArx bar;
    if (!bar.bindAll() || !CModule::slotAs<GetSteelFn>(bar.GetSteel)(grade)) return false;
    *gradeIndex = getClassIndex(grade);
    return *gradeIndex != -1;
}
