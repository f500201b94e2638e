/*
 * Fills and searches combos of names and converts text sizes between their drawing and plotted
 * forms. Conversions between the two go through the storage value: one UnitsAndInputs call parses
 * the text into a double, another formats that double for the other side.
 */
#include "SchemeTextSizes.h"

#include "UnitsAndInputs.h"
#include "win/text.h"

namespace SchemeTexts {

namespace {

// The text buffers of the conversions.
constexpr int kTextChars = 195;

// The combo the name callbacks of the base plug-in fill (they carry no context).
CComboBox* g_nameTarget = nullptr;
void AddName(const char16_t* name)
{
    // Names that arrive outside a FillNames call, or as null, are dropped.
    if (g_nameTarget && name) g_nameTarget->AddString(name);
}

std::u16string Convert(void (UnitsAndInputs::*read)(const char16_t*, double*),
                       void (UnitsAndInputs::*write)(double*, char16_t*), UnitsAndInputs& units,
                       const std::u16string& text)
{
    // Stays zero if the parse stores nothing, and zero is then what gets formatted.
    double value = 0.0;
    (units.*read)(text.c_str(), &value);
    char16_t buffer[kTextChars + 1] = {};
    (units.*write)(&value, buffer);
    buffer[kTextChars] = u'\0';
    return buffer;
}

}  // namespace

void FillNames(CComboBox& combo, intptr_t (*report)(TzTextCallback))
{
    combo.ResetContent();
    // The target is set just for the duration of report, so FillNames must not be nested or run on
    // two threads at once.
    g_nameTarget = &combo;
    report(AddName);
    g_nameTarget = nullptr;
}

int FindName(CComboBox& combo, const std::u16string& name)
{
    // Returns the first entry that matches without regard to case, or -1.
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString entry;
        combo.GetLBText(i, entry);
        if (win::compareNoCase(std::u16string_view(entry.GetString()), name) == 0) return i;
    }
    return -1;
}

std::u16string OtherSide(UnitsAndInputs& units, bool fromPlotted, const std::u16string& text)
{
    return fromPlotted
               ? Convert(&UnitsAndInputs::rozmerTextuProUlozeni, &UnitsAndInputs::rozmerTextuProNacteniAcad, units, text)
               : Convert(&UnitsAndInputs::rozmerTextuProUlozeniAcad, &UnitsAndInputs::rozmerTextuProNacteni, units, text);
}

void SizeTexts(UnitsAndInputs& units, double size, std::u16string& drawing, std::u16string& plotted)
{
    char16_t buffer[kTextChars + 1] = {};
    double value = size;
    units.rozmerTextuProNacteniAcad(&value, buffer);
    drawing = buffer;
    buffer[0] = u'\0';
    // The conversion takes the value by pointer, so it is set again to give both texts the same
    // starting number.
    value = size;
    units.rozmerTextuProNacteni(&value, buffer);
    plotted = buffer;
}

double PlottedToStorage(UnitsAndInputs& units, const std::u16string& text)
{
    double value = 0.0;
    units.rozmerTextuProUlozeni(text.c_str(), &value);
    return value;
}

}  // namespace SchemeTexts
