// One design-code table in memory: a tree of owning lists read from a .DAT file in the TZRCDAT folder.
#pragma once

#include <cstdint>
#include <vector>

#include "CSeznam.h"

// One node: its children are its sub-rows, in file order.
class CFileData : public CDoubleDataArray {
public:
    // Arrays of fixed length whose elements start at 0.
    CFileData(int integerCount, int valueCount);
    ~CFileData() override;
    // A node, or null when memory runs out.
    static CFileData* make(int integerCount, int valueCount);

    // Each keeps a copy of the text; null changes nothing and answers false.
    bool setKey(const char16_t* text) { return setText(key, text); }
    bool setName(const char16_t* text) { return setText(name, text); }
    bool setLabel(const char16_t* text) { return setText(label, text); }
    bool setCode(const char16_t* text) { return setText(code, text); }

    // The first child of the node whose text equals the given one exactly; null texts never match.
    static CFileData* findByName(const CSeznam& node, const char16_t* text);
    static CFileData* findByKey(const CSeznam& node, const char16_t* text);
    static CFileData* findByCode(const CSeznam& node, const char16_t* text);
    // The first child whose first value equals the number exactly.
    static CFileData* findByValue(const CSeznam& node, double value);
    static CFileData* child(const CSeznam* item) { return static_cast<CFileData*>(const_cast<CSeznam*>(item)); }

    std::vector<int32_t> integers;
    std::vector<double> values;
    char16_t* key = nullptr;
    char16_t* name = nullptr;
    char16_t* label = nullptr;
    char16_t* code = nullptr;

private:
    static bool setText(char16_t*& field, const char16_t* text);
};

// The root of one table; each reader fills an empty root from its file and answers true when the file
// was read to its end. DatFile's YlTzException (no TZRCDAT, no file) passes to the caller.
class CFileSez : public CDoubleDataArray {
public:
    ~CFileSez() override;

    bool readCsnSteel();       // CSNTMSDS.DAT
    bool readEuroSteel();      // EUROSFMB.DAT
    bool readDinSteel();       // DINTMSDS.DAT
    bool readNenSteel();       // NENTMSDS.DAT
    bool readCsnAnchorage();   // CSNBSA.DAT
    bool readEuroConcrete();   // EUROBFC.DAT
    bool readDinAnchorage(const char16_t* fileName);  // DINBSAM.DAT or DINBSAB.DAT
    bool readCsnStrength();    // CSNSRS.DAT
};
