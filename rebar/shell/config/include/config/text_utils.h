// Small text utilities the maker's product lines share: attribute names of building-services elements,
// storey-name and natural comparisons, arrowhead names, and line and list helpers. No state.
//
// Texts handed out (NextLine, the texts of a FreeTextArray array) live on the C heap.
#pragma once

#include <cstddef>
#include <cstdint>

// Attribute codes by label, key or short code; discipline is one of E, T, V, Z or X. 0 when unknown or null.
uint32_t AttributeCodeFromName(const char16_t* text, char16_t discipline);
// The same with the discipline letter in either case (anything but E, T, V, Z counts as X).
uint32_t AttributeCodeForDiscipline(const char16_t* text, char16_t letter);
// The label or key of a code (static text); empty for codes without one.
const char16_t* AttributeNameFromCode(uint32_t code);

// Storeys: basements ("PP") deepest first, then other names, then upper storeys ("NP") lowest first.
// 1, 0 or -1; -2 when both are empty.
int32_t CompareFloorNames(const char16_t* a, const char16_t* b);
// Runs of digits compare as numbers: "a9" < "a10". 0 when either is null.
int32_t CompareNatural(const char16_t* a, const char16_t* b);
// Empty texts first, then a caseless comparison.
int32_t CompareTextsEmptyFirst(const char16_t* a, const char16_t* b);
// -1 when either is null, else an exact comparison.
int32_t CompareTextsNullFirst(const char16_t* a, const char16_t* b);

// Index 0..19 of a dimension arrowhead name (without regard to case); 20 when unknown or null.
int32_t ArrowheadIndex(const char16_t* name);
// 1 for A, 2 for B, 3 for D (either case), 0 otherwise.
int32_t FeatureKindCode(const char16_t* text);
// A decimal number written with '.' or, when no '.' is present, with ',' as the decimal mark. 0 for null.
double ParseDecimal(const char16_t* text);

// The next line of buffer[0, length) from *cursor: a copy (free with free()), or null at the end, where
// *cursor becomes null. The line feed is replaced by a zero in the buffer; carriage returns stay.
char16_t* NextLine(char16_t* buffer, size_t length, char16_t** cursor);
// Line feeds before the end of the text (at most length characters).
size_t CountLines(const char16_t* buffer, size_t length);
// Frees the texts of a null-terminated array, then the array, and clears the pointer.
void FreeTextArray(char16_t*** array);
// n + 1 zeroed pointers (free with FreeTextArray).
char16_t** NewPointerArray(size_t n);
// Appends the text and a line feed; false (buffer unchanged) when that does not fit in size characters.
bool AppendLine(char16_t* buffer, size_t size, const char16_t* text);
// Holds '$', a digit, '$'.
bool HasDigitPlaceholder(const char16_t* text);
// "E@<width>x<height>" into a buffer of capacity characters; the length, or -1 when cut.
int32_t FormatSizeTag(char16_t* buffer, size_t capacity, uint32_t width, uint32_t height);
// Reads what FormatSizeTag writes.
bool ParseSizeTag(const char16_t* text, int32_t* width, int32_t* height);
// Removes trailing '/' and '\' (never the first character) from a text of at most length characters.
void TrimTrailingSeparators(char16_t* buffer, size_t length);
