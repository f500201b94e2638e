// Reading the module's edit boxes: a control's text and the number at its start, as the C library reads
// it (what is no number reads as 0).
#pragma once

#include <cstdint>
#include <string>

class CWnd;

std::u16string pvWindowText(const CWnd& control);
// Leading blanks and a sign, then digits; kept just beyond the range of a 32-bit integer.
int64_t pvLeadingInteger(const std::u16string& text);
// Leading blanks, then a decimal number with an optional exponent; none, or one beyond the range of a
// double, reads as 0.
double pvLeadingDecimal(const std::u16string& text);
