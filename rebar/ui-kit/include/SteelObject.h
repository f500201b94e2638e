// The steel grade, second designation and diameter combo boxes of a bar dialog, filled from the design-code
// library and kept in step; a bar picked in the drawing can give its grade and diameter.
#pragma once

#include <cstdint>

#include "CModule.h"
#include "ui/afx.h"

// The bar plug-in's picks, as this caller binds them: a picked bar's diameter (drawing units) and grade
// (room for 256 characters), and a picked bar's grade alone (room for 100).
using GetDiameterFn = uint8_t (*)(double* diameter, char16_t* steelGrade);
using GetSteelFn = uint8_t (*)(char16_t* steelGrade);

// Character buffers handed to getSteelClasses hold this many characters with the terminator.
constexpr int kSteelTextCapacity = 50;

class CSteelObject {
public:
    CSteelObject() = default;
    CSteelObject(const CSteelObject&) = delete;
    CSteelObject& operator=(const CSteelObject&) = delete;
    virtual ~CSteelObject() = default;

    void setSteelCombos(int32_t* steel, CComboBox* steelList, int32_t* second, CComboBox* secondList);
    void setDiameterCombo(int32_t* diameter, CComboBox* diameterList);

    bool fillCombos();
    bool selectSteelClass(int32_t index);
    bool selectSteelClassByName(const char16_t* grade);
    bool selectDiameter(double millimetres);
    // 0: the second list changed, 1: the first.
    void onSteelChanged(int32_t which);

    void getSteelClasses(CString& first, CString& second);
    // At most kSteelTextCapacity - 1 characters and the terminator into each.
    void getSteelClasses(char16_t* first, char16_t* second);
    double getDiameterMm();
    double getDiameterStorage();
    double getDiameter();
    int32_t getDiameterIndex(double diameter, const char16_t* grade);
    int32_t getClassIndex(const char16_t* grade);

    bool findBarDiameter(const char16_t* grade, int32_t* diameterIndex, int32_t* gradeIndex);
    bool getBarDiameterMm(const char16_t* grade, double* diameter, char16_t* barGrade);
    bool getBarSteel(char16_t* grade, int32_t* gradeIndex);

    int32_t* steelSelection = nullptr;
    int32_t* secondSteelSelection = nullptr;
    int32_t* diameterSelection = nullptr;
    CComboBox* steelCombo = nullptr;
    CComboBox* secondSteelCombo = nullptr;
    CComboBox* diameterCombo = nullptr;
    MCommonDll standards;
    bool fillSteelLists = true;

private:
    bool refillDiameters(int32_t grade);
    bool secondListInUse() const;
    // The picked bar's diameter (drawing units) and grade; false when the binding or the pick fails.
    static bool pickBar(double* diameter, char16_t* grade);
};
