// The grouping behind the row table's diameter columns: steel grades in their order, each with its
// diameters in ascending order, each with the bar definitions that fall into it. It also keeps the row
// table's options that are filed with it. Walking the steels and their diameters in order numbers the
// diameter columns 0, 1, 2, ...
#pragma once

#include <cstdint>
#include <vector>

#include "DbObjectId.h"
#include "OdResult.h"
#include "TableCell.h"

class OdDbDwgFiler;

class PVREOBARTABLE_API Diameter {
public:
    // The id is taken only when it is not null.
    Diameter(double value, const char16_t* text, const OdDbObjectId& id);
    virtual ~Diameter() = default;
    Diameter(const Diameter&) = default;
    Diameter& operator=(const Diameter&) = default;

    // Exactly equal values and equal (or both missing) texts.
    bool sameAs(double value, const char16_t* text) const;

    CellText diaText;  // the definitions' material name
    double diaValue;   // metres
    OdArray<OdDbObjectId> defIds;
};

class PVREOBARTABLE_API Steel {
public:
    explicit Steel(const char16_t* name);
    virtual ~Steel() = default;
    Steel(const Steel&) = default;
    Steel& operator=(const Steel&) = default;

    CellText steelName;
    std::vector<Diameter> diameters;  // ascending by value
};

class PVREOBARTABLE_API SteelsAndDiaArray {
public:
    SteelsAndDiaArray() = default;
    virtual ~SteelsAndDiaArray() = default;
    SteelsAndDiaArray(const SteelsAndDiaArray&) = default;
    SteelsAndDiaArray& operator=(const SteelsAndDiaArray&) = default;

    // The steels go; the options stay.
    void clear() { steels.clear(); }
    void addBar(const char16_t* steelName, const double* diameter, const char16_t* diaText, const OdDbObjectId& id);
    // The first diameter holding the id; the outputs stay as they were when none does.
    bool findBar(const OdDbObjectId& id, int32_t& steel, int32_t& diameter, int32_t& position) const;
    // The diameter column of a steel's diameter.
    int32_t columnOf(int32_t steel, int32_t diameter) const;
    int32_t columnCount() const;

    void SetDrawClassSteel(bool draw) { drawClassSteel = draw; }
    bool DrawClassSteel() const { return drawClassSteel; }
    void SetLeftOver(double percent) { leftOver = percent; }
    double LeftOver() const { return leftOver; }

    void dwgOut(OdDbDwgFiler* filer) const;
    // Reads the whole block first; a count beyond the data answers eDwgObjectImproperlyRead and changes
    // nothing.
    OdResult dwgIn(OdDbDwgFiler* filer);

    std::vector<Steel> steels;
    bool spareFlag = true;
    bool drawClassSteel = true;
    bool showMaterialName = true;
    double leftOver = 5.0;
};
