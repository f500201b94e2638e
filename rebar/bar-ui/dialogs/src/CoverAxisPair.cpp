/*
 * Keeps two dialog texts half a bar diameter apart by parsing the entered one, computing the other
 * and writing both back through the base plug-in's number format. The texts are the only store of
 * the values, so each step starts from the number as displayed.
 */
#include "CoverAxisPair.h"

#include "UiKit.h"
#include "UnitsAndInputs.h"
#include "win/text.h"

namespace {

double leadingNumber(const CString* text) { return text ? win::parseDouble(text->GetString(), nullptr) : 0.0; }

// Precision kind 0 of the base plug-in; the text is left as it was when the plug-in cannot format.
void format(CString* text, double value)
{
    if (!text) return;
    UnitsAndInputs units;
    units.bindFormatFunctions();
    if (!units.FormatujDouble) return;
    char16_t buffer[400] = {};
    units.FormatujDouble(buffer, value, 0);
    *text = CString(buffer);
}

}  // namespace

CCoverAxisPair::CCoverAxisPair(int32_t* flag, CString* axis, CString* cover)
    : coverEntered(flag), axisText(axis), coverText(cover)
{
}

double CCoverAxisPair::axisFromText() const { return leadingNumber(axisText); }
double CCoverAxisPair::coverFromText() const { return leadingNumber(coverText); }

void CCoverAxisPair::setDiameter(double value, bool recompute)
{
    diameter = value;
    if (recompute) update();
}

void CCoverAxisPair::write(double axis, double cover)
{
    format(axisText, axis);
    format(coverText, cover);
}

// With diameter 12, a cover of 25 writes axis 31, and an axis of 31 writes cover 25. Reading the
// text back gives the caller the rounded number the user sees.
void CCoverAxisPair::setValue(double* value, bool coverGiven)
{
    if (!value) return;
    if (coverGiven) write(*value + diameter / 2, *value);
    else write(*value, *value - diameter / 2);
    *value = coverGiven ? coverFromText() : axisFromText();
}

void CCoverAxisPair::update()
{
    // A null flag counts as the axis distance having been entered.
    if (coverEntered && *coverEntered != 0) {
        const double cover = coverFromText();
        write(cover + diameter / 2, cover);
    } else {
        const double axis = axisFromText();
        write(axis, axis - diameter / 2);
    }
}

// Leaves the entered flag alone, so a later update still starts from whichever text the flag
// names.
void CCoverAxisPair::setMinimumCover()
{
    double cover = GetMinCover(diameter);
    setValue(&cover, true);
}
