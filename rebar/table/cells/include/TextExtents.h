// Measuring texts in a text style, the narrow (code-page) texts of the table's text export and the texts
// of its spreadsheet export.
#pragma once

#include <cstdint>
#include <ostream>
#include <utility>

#include "Ge/GePoint2d.h"
#include "GiTextStyle.h"
#include "PvReoBarTableApi.h"
#include "win/types.h"

class Excel;

// Width and height of the text drawn in the style at the origin along X, in the style's units. With
// keepBlanks, blanks at the ends count in the width. count is the number of characters, -1 for all.
// The corners of the measured box go to the optional points. Without a working drawing, or when it has
// no drawing context to give, the result is (0, 0) and the points are left as they were.
PVREOBARTABLE_API std::pair<double, double> MeasureTextExtents(OdGiTextStyle style, const char16_t* text,
                                                               bool keepBlanks, int32_t count, bool raw,
                                                               OdGePoint2d* minPoint = nullptr,
                                                               OdGePoint2d* maxPoint = nullptr);

// The buffer, emptied first and then filled with the converted text and its terminator; null when a
// pointer is null, the size is not positive or the conversion fails (a text that does not fit fails).
PVREOBARTABLE_API char16_t* ConvertToWide(char16_t* buffer, const char* text, int32_t size, UINT codePage);
PVREOBARTABLE_API char* ConvertToMultiByte(char* buffer, const char16_t* text, int32_t size, UINT codePage);

// Converts the text, with its terminating zero, to the ANSI code page and writes exactly count bytes of
// it; the callers pad the text to the field width, so count never exceeds the converted text.
PVREOBARTABLE_API void WriteNarrowText(std::ostream& out, const char16_t* text, int32_t count);

// The text into the selected cells of the sheet as the drawing shows it: a workbook knows no drawing-text
// codes, so "%%c" goes as the diameter sign (odgiShownText). As it stands (SetTextAsIs of Excel.h) or as
// typed input; a null text puts nothing.
PVREOBARTABLE_API void SetShownText(Excel* sheet, const char16_t* text, bool asIs);
