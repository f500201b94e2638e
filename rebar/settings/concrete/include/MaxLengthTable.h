// The maximum bar lengths of a design code: a table file of 16-byte records (diameter in millimetres, the
// longest bar in metres) without header or count, in the folder named by TZRCBIN, and the steel table in
// TZRCDAT whose diameters the maximum length dialog lists. A diameter without a record has 12 m up to 12 mm
// and 14 m above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct MaxLengthRecord {
    double diameter;   // millimetres
    double maxLength;  // storage units (metres)
};
static_assert(sizeof(MaxLengthRecord) == 16);
static_assert(offsetof(MaxLengthRecord, diameter) == 0);
static_assert(offsetof(MaxLengthRecord, maxLength) == 8);

// The design code's files: 0 CSN, 1 EUR, 2 DIN, 3 BS (no steel table: an empty name), 4 NEN; any other
// code is CSN's.
const char16_t* MaxLengthTableName(int32_t standard);
const char16_t* SteelTableName(int32_t standard);
// The steel table's field of a grade's diameters.
int SteelDiameterField(int32_t standard);

double DefaultMaxLength(double diameter);
// The length of the first record within 1e-10 of the diameter, read from the stream's position to its end;
// the default when none is, or when that record ends before its length.
double LookUpMaxLength(std::FILE* table, double diameter);
// The lookup in the code's table file; the default without TZRCBIN or the file. The file is parsed once and
// read again when its size, time or identity changed (or WriteMaxLengthTable replaced it).
double ReadMaxLengthOf(int32_t standard, double diameter);
// Inserts the value before the first larger one, appends it when there is none, and leaves the array as it
// is when it holds the value already (the array ascends and holds no value twice).
void InsertAscendingUnique(std::vector<double>& values, double value);
// The diameters of every grade of the code's steel table, ascending, each once: the diameter field of each
// line (at most 99 characters) split at commas, an empty piece read as 0, up to the first line whose field
// is empty. Throws YlTzException when the table cannot be opened (TZRCDAT unset, the file missing, the BS
// code, which has none).
std::vector<double> ReadSteelDiameters(int32_t standard);
// Replaces the code's table file by the records; false when TZRCBIN is unset or the file cannot be opened.
// Writing stops at the first record that cannot be written: the ones before stay.
bool WriteMaxLengthTable(int32_t standard, const std::vector<MaxLengthRecord>& records);
