// The single object of PvReoCommon.dll: holds at most one loaded table, made by a loader at the start of
// a query and deleted when the query has its answer, so every answer reflects the files and settings of
// the moment.
#pragma once

#include <cstdint>

#include "CFileSez.h"
#include "PvReoCommon.h"

class CCommon {
public:
    CCommon() = default;
    CCommon(const CCommon&) = delete;
    CCommon& operator=(const CCommon&) = delete;
    virtual ~CCommon();

    // The held table becomes the table of the current design code; false when the code has none or the
    // file cannot be read (the anchorage loader lets the reader's exception pass).
    bool loadSteelTable();
    bool loadAnchorageTable(bool meshFlag);
    bool loadStrengthTable();
    void deleteTable();
    const CFileSez* table() const { return m_table; }

    bool getConcreteClasses(ConcreteClassCallback callback);
    void getDefaultClass(int32_t* index, CComboBox* combo);
    int32_t getClassIndex(const char16_t* steelGrade);
    int32_t getDiameterIndex(UnitsAndInputs* units, double diameter, const char16_t* steelGrade);
    bool getCsnAnchor(AnchorLengthData* record);
    bool getCsnStrength(CurDiameterData* record);
    bool getDinAnchor(int32_t meshFlag, AnchorLengthData* record);
    bool getDinFyk(const char16_t* steelGrade, double* fyk);
    bool getEuroAnchor(const char16_t* steelGrade, const char16_t* concreteClass, int32_t* steelInteger,
                       double* steelValue, double* concreteValue1, double* concreteValue3);
    bool getNenFsrepFs(const char16_t* steelGrade, double* fsrep, double* fs);

    bool fillComboSteel(CComboBox* grades, CComboBox* labels);
    bool fillComboDiameter(CComboBox* combo, int32_t gradePosition);
    bool fillComboAllDiameter(CComboBox* combo);
    bool fillListBoxDiameter(CListBox* list, const char16_t* steelGrade);
    void selClassSteel(int32_t gradePosition, CComboBox* combo, int32_t* index, double* diameter);

private:
    bool newTable();
    CFileSez* m_table = nullptr;
};

CCommon& TheCommon();
