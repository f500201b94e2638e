// The description mask language: "&" codes standing for values of the described bars, the scanning of a
// mask into literal runs and codes, and the formatting of a code's raw value into the text shown.
#pragma once

#include <cstdint>

#include "OdString.h"
#include "PvReoDescriptionApi.h"
#include "YlTzEntity.h"

namespace Mobrel {
constexpr TextSymbol kDiameterSign = TextSymbol(0);  // &P, and every "&" that starts no code
constexpr TextSymbol kItem = TextSymbol(1);          // &I
constexpr TextSymbol kCount = TextSymbol(2);         // &N
constexpr TextSymbol kSpacing = TextSymbol(3);       // &A and a unit digit
constexpr TextSymbol kBarsPerMetre = TextSymbol(4);  // &F
constexpr TextSymbol kTotalCount = TextSymbol(5);    // &T
constexpr TextSymbol kSteelGrade = TextSymbol(6);    // &S
constexpr TextSymbol kDiameter = TextSymbol(7);      // &D and a unit digit
constexpr TextSymbol kLength = TextSymbol(8);        // &L and a unit digit
constexpr TextSymbol kPointedCount = TextSymbol(9);  // &B
constexpr TextSymbol kElementCount = TextSymbol(10); // &T1
constexpr TextSymbol kPieceCount = TextSymbol(11);   // &T2
}  // namespace Mobrel

// Copies the literal run at the cursor (up to the next "&" or the end) to out and moves the cursor past
// it; false when there was none.
PVREODESCRIPTION_API bool CopyMaskLiteral(const char16_t*& cursor, OdString& out);
// Parses the code at a cursor on "&" into its token text, code and unit digit (1 mm, 2 m, 3 in, 4 cm;
// left as given for &T, &T1 and &T2) and moves the cursor past it; false, nothing changed, when the
// cursor is not on "&".
PVREODESCRIPTION_API bool ParseMaskCode(const char16_t*& cursor, OdString& token, Mobrel::TextSymbol& code,
                                        int32_t& unitDigit);

// Rewrites a code's raw value text as it is shown. dimUnitKind: 0 metre, 1 millimetre, 2 other, 3 no
// dimension settings; precision: the decimal places of dimension texts. number, when given, stands for
// the text of lengths (codes 3, 7, 8).
PVREODESCRIPTION_API void FormatMaskValue(OdString& value, Mobrel::TextSymbol code, int32_t unitDigit,
                                          int32_t dimUnitKind, int32_t precision, const double* number = nullptr);
// The length in metres converted to the unit digit's unit; printed to out when given, the decimals
// following from the unit, the settings and the precision (0 to 15).
PVREODESCRIPTION_API double FormatLengthValue(double value, int32_t unitDigit, int32_t dimUnitKind, int32_t precision,
                                              OdString* out = nullptr);
// Drops the leading blanks and cuts at the first blank left.
PVREODESCRIPTION_API void TrimToFirstWord(OdString& text);
// Appends piece to a text on the C heap (release with free), creating it when absent.
PVREODESCRIPTION_API void AppendText(char16_t*& text, const char16_t* piece);
