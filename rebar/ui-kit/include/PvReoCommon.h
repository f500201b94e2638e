// PvReoCommon.dll: the design-code tables (concrete classes, steel grades and diameters, anchorage values
// and strengths of CSN, Eurocode, DIN and NEN) and the layer-set lists. Callers bind the exports by name
// (MCommonDll); the declarations give the exact signatures. Results named bool are one byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win/types.h"

#if defined(PVREOCOMMON_BUILD)
#define PVREOCOMMON_API extern "C" __attribute__((visibility("default")))
#else
#define PVREOCOMMON_API extern "C"
#endif

class CComboBox;
class CListBox;
class UnitsAndInputs;

// The record of the anchorage length dialog (AnchorLengthDlg of PvReoEdit.dll) and of the design-code
// queries; lengths in millimetres while a dialog works on them.
struct AnchorLengthData {
    char16_t steelGrade[50] = {};     // read within its 50 characters; need not be terminated
    char16_t concreteClass[50] = {};
    int32_t lapLength = 0;      // 0 the anchorage length, else the lap length
    // The kind of bar end: 0 to 3 hooks and bends, 4 straight. The CSN column: 0 and 2 "PU", 1 and 3
    // "PK", others "B".
    int32_t bondCondition = 0;
    double diameter = 0.0;      // millimetres
    double bendDiameter = 0.0;  // millimetres (the DIN minimum of a hooked end)
    double anchorValue = 0.0;   // the value found; the dialogs' result
    int32_t dinColumn = 0;      // the DIN bond zone: 0 first integer of the row (zone I), 1 second
    int32_t reserved236 = 0;
};
static_assert(sizeof(AnchorLengthData) == 240);
static_assert(offsetof(AnchorLengthData, steelGrade) == 0 && offsetof(AnchorLengthData, concreteClass) == 100 &&
              offsetof(AnchorLengthData, lapLength) == 200 && offsetof(AnchorLengthData, bondCondition) == 204 &&
              offsetof(AnchorLengthData, diameter) == 208 && offsetof(AnchorLengthData, bendDiameter) == 216 &&
              offsetof(AnchorLengthData, anchorValue) == 224 && offsetof(AnchorLengthData, dinColumn) == 232);

// The record of the bend-diameter dialog, as far as GetCsnStrength uses it.
struct CurDiameterData {
    char16_t steelGrade[50];
    char16_t groupText[50];
    double strengths[4];
};
static_assert(offsetof(CurDiameterData, groupText) == 100 && offsetof(CurDiameterData, strengths) == 200 &&
              sizeof(CurDiameterData) == 232);

using ConcreteClassCallback = void (*)(const char16_t* className);

// Design-code queries. Those tied to one code answer false under any other.
PVREOCOMMON_API uint8_t GetConcreteClasses(ConcreteClassCallback callback);
PVREOCOMMON_API void GetDefaultClass(int32_t* index, CComboBox* combo);
PVREOCOMMON_API int32_t GetClassIndex(const char16_t* steelGrade);
PVREOCOMMON_API int32_t GetDiameterIndex(UnitsAndInputs* units, double diameter, const char16_t* steelGrade);
PVREOCOMMON_API uint8_t GetCsnAnchor(AnchorLengthData* record);
PVREOCOMMON_API uint8_t GetCsnStrength(CurDiameterData* record);
PVREOCOMMON_API uint8_t GetDinAnchor(int32_t meshFlag, AnchorLengthData* record);
PVREOCOMMON_API uint8_t GetDinFyk(const char16_t* steelGrade, double* fyk);
PVREOCOMMON_API uint8_t GetEuroAnchor(const char16_t* steelGrade, const char16_t* concreteClass, int32_t* steelInteger,
                                      double* steelValue, double* concreteValue1, double* concreteValue3);
PVREOCOMMON_API uint8_t GetNenFsrepFs(const char16_t* steelGrade, double* fsrep, double* fs);

// Steel and diameter lists; diameters are shown as "%.1f" millimetres.
PVREOCOMMON_API uint8_t FillComboSteel(CComboBox* grades, CComboBox* labels);
PVREOCOMMON_API uint8_t FillComboDiameter(CComboBox* combo, int32_t gradePosition);
PVREOCOMMON_API uint8_t FillComboAllDiameter(CComboBox* combo);
PVREOCOMMON_API uint8_t FillListBoxDiameter(CListBox* list, const char16_t* steelGrade);
PVREOCOMMON_API void SelClassSteel(int32_t gradePosition, CComboBox* combo, int32_t* index, double* diameter);

// Layer sets of a key word, through the layer manager plug-in PvReoLayerManager.orx.
PVREOCOMMON_API uint8_t FillComboLayer(CComboBox* combo, uint16_t keyWord);
PVREOCOMMON_API uint8_t SetActComboLayer(uint16_t keyWord, CComboBox* combo, uint16_t position);
PVREOCOMMON_API uint8_t DeleteComboLayer(uint16_t keyWord, CComboBox* combo, int32_t index);
PVREOCOMMON_API int32_t CheckLayerName(HWND owner, const char16_t* layerName);
PVREOCOMMON_API int32_t LayerDlg(uint16_t keyWord, int32_t value1, int32_t value2);
