// The design-code tables of the bar and concrete settings dialogs and what they work out of them: the
// steel class lists, the concrete cover of each code and the minimum reinforcement ratio. Tables are text
// files in the folder of TZRCDAT read with DatFile; a keyed lookup that finds no row gives an empty text,
// which reads as 0. A table that cannot be opened is told once per TableErrors and then read as empty, so
// its lists stay empty and its terms read as 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class DatFile;
class YlTzException;

// Tells the first table that cannot be opened, by its name, once for the owner's life (a dialog and its runs).
class TableErrors {
public:
    void failed(const YlTzException& error, const char16_t* table);
    bool any() const { return m_reported; }

private:
    bool m_reported = false;
};

// Sizes of the fields read, terminator included: list entries, keys and NEN's cover; every other value.
inline constexpr int kTableListField = 100;
inline constexpr int kTableValueField = 50;

// A number as a table or an edit holds it: plain decimal, 0 for an empty or non-numeric text.
double TableNumber(const std::u16string& text);

// Field 0 of each row up to the first row whose field 0 is empty.
std::vector<std::u16string> ReadTableKeys(const char16_t* file, TableErrors& errors);

// ---------------------------------------------------------------- steel classes

// The steel class table of the design code: CSNTMSDS.DAT for CSN, BS and unknown codes, EUROSFMB.DAT,
// DINTMSDS.DAT, NENTMSDS.DAT.
const char16_t* SteelClassTable(int32_t standard);
struct SteelClassLists {
    std::vector<std::u16string> names;     // field 0, up to the first row without one
    std::vector<std::u16string> secondary;  // field 1, for CSN, DIN, BS and unknown codes only
    int selected = 0;                       // the last row equal to the record's class (case of A-Z ignored)
    bool secondaryUsed = false;
};
SteelClassLists ReadSteelClassLists(int32_t standard, const std::u16string& recordClass, TableErrors& errors);

// ---------------------------------------------------------------- concrete cover

// Millimetres from the tables and the diameter factor.
struct CoverResult {
    double coverMm = 0;
    double diameterFactor = 0;
};

// CSNBCO.DAT's further list: the rows of its second comment-introduced block.
std::vector<std::u16string> ReadCsnCoverBlockList(TableErrors& errors);
CoverResult ComputeCoverCSN(const std::u16string& element, const std::u16string& concrete,
                            const std::u16string& block, const std::u16string& environment, TableErrors& errors);
// `exposure` as listed; its text up to the first blank is the code EUROBCO.DAT is keyed by.
CoverResult ComputeCoverEUR(const std::u16string& exposure, const std::u16string& concrete, TableErrors& errors);

// Every row of DINDICO.DAT with a non-empty field 0, to the end of the file.
std::vector<std::u16string> ReadDinCoverTypes(TableErrors& errors);
// The diameters of the steel class (DINTMSDS.DAT field 3): each piece followed by a comma, 9 characters
// at most.
std::vector<std::u16string> ReadDinDiameters(const std::u16string& steelClass, TableErrors& errors);
// A type's row carries its first pair of diameter and cover; the rows after it, with an empty field 0,
// carry its further pairs in rising diameters. The lookup of a type passes over the rows of the types
// before it, continuation rows included, as the type list does.
CoverResult ComputeCoverDIN(const std::u16string& type, const std::u16string& diameter,
                            const std::u16string& concrete, TableErrors& errors);
// Environment index 0 to 4 (field index + 1 of NENELNCO.DAT).
CoverResult ComputeCoverNEN(const std::u16string& type, int32_t environment, bool s1, bool s2, bool s3,
                            const std::u16string& concrete, TableErrors& errors);

// ---------------------------------------------------------------- minimum reinforcement, in percent

// Type 1: LEN / HEIGHT × 0.01 within [0.05, 0.25] (a positive length over height 0: 0.25, 0 over 0: 0.05);
// type 0: the concrete value of CSNBRS.DAT over three times the steel value of CSNSRS.DAT, 0 when the steel
// value is 0.
double ComputeMinReinforcementCSN(int32_t type, double length, double height, const std::u16string& concrete,
                                  const std::u16string& steel, TableErrors& errors);
// `typeIndex` and `typeText`: the element type chosen in EUROELRR.DAT's list; `area` in storage units.
// A quotient by a zero area or yield strength is 0 before the table ratio raises it.
double ComputeMinReinforcementEUR(int32_t typeIndex, const std::u16string& typeText, double force, double area,
                                  double gammaS, const std::u16string& steel, TableErrors& errors);
// The text of NENRERA.DAT for the concrete class in the column of the steel group; empty when no row.
std::u16string ReadMinReinforcementNEN(const std::u16string& steel, const std::u16string& concrete,
                                       TableErrors& errors);
