// What the scheme dialogs with text looks share: the drawing's names (text styles, line types) in a combo
// box, and a text size turned from one side of a height pair to the other through the base plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "CallFunctions.h"
#include "ui/afx.h"

class UnitsAndInputs;

namespace SchemeTexts {

// The combo emptied and filled with every name the base plug-in reports.
void FillNames(CComboBox& combo, intptr_t (*report)(TzTextCallback));
// The index of the entry of that name (without regard to case), or -1.
int FindName(CComboBox& combo, const std::u16string& name);
// A plotted height turned into the drawing-unit text, or (fromPlotted false) the other way.
std::u16string OtherSide(UnitsAndInputs& units, bool fromPlotted, const std::u16string& text);
// The height pair of a stored size: the drawing-unit text and the plotted text, each from the stored value
// (the base plug-in turns the value it is given in place).
void SizeTexts(UnitsAndInputs& units, double size, std::u16string& drawing, std::u16string& plotted);
// A plotted height as the record keeps it.
double PlottedToStorage(UnitsAndInputs& units, const std::u16string& text);

}  // namespace SchemeTexts
