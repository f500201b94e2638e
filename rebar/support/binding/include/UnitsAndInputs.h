// Unit conversion, number formatting and distance and angle input in drawing units, all done by the base
// plug-in's exports, bound lazily in groups on first use. Without the base plug-in every operation does
// nothing or returns its fallback, and tries again on the next use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

#include "win/types.h"

class CComboBox;
class OdGePoint3d;
class TZDataStore;

class UnitsAndInputs {
public:
    // Result of the input operations when the base plug-in or the export is missing.
    static constexpr int kUnbound = -5001;

    // With a settings record: hands it to the base plug-in for the object's lifetime; the destructor
    // puts back the settings the drawing had before.
    explicit UnitsAndInputs(TZDataStore* settings = nullptr);

    // While one lives on this thread, this module looks the settings record up once rather than at every
    // use, and formats dimension numbers in it: a build that formats many opens one. The record is the
    // drawing's own, so a value changed meanwhile reads as it stands; a record handed over meanwhile
    // (setSettingPtr) is looked up again. Passes nest, each looking up on its own.
    class SettingsPass {
    public:
        SettingsPass();
        ~SettingsPass();
        SettingsPass(const SettingsPass&) = delete;
        SettingsPass& operator=(const SettingsPass&) = delete;

    private:
        friend class UnitsAndInputs;
        SettingsPass* m_outer;
        TZDataStore* m_store = nullptr;
        bool m_known = false;
    };
    UnitsAndInputs(const UnitsAndInputs&) = delete;
    UnitsAndInputs& operator=(const UnitsAndInputs&) = delete;
    virtual ~UnitsAndInputs();

    void bindInputFunctions();
    void bindSizeFunctions();
    void bindTextSizeFunctions();
    void bindDimTextFunctions();
    void bindUnitFunctions();
    void bindFormatFunctions();

    TZDataStore* getSettingPtr();
    void setSettingPtr(TZDataStore* settings);
    TZDataStore* getDataStore() { return getSettingPtr(); }
    double getUnitFactor();
    double getScale();
    double getDimUnitFactor();
    int getDimPrecision();

    int tzInitGet(int flags, const char16_t* keywords);
    int tzGetAngle(double* out, const char16_t* prompt, const double* basePoint, double defaultAngle);
    int tzGetDist(double* out, const char16_t* prompt, const OdGePoint3d* basePoint, double defaultValue);
    int tzGetDistScale(double* out, double* scale, const char16_t* prompt, const OdGePoint3d* basePoint,
                       double defaultValue);
    void rozmerProUlozeni(const char16_t* text, double* value);
    void rozmerProNacteni(double* value, char16_t* buffer, int precision, int unitType);
    void rozmerProNacteniC(double* value, char16_t* buffer, int precision, int unitType);
    // Three coordinates, converted from storage to drawing units in place.
    void ConvertPointFromStorage(double* point);
    void rozmerProNacteniVector(double* vector);
    void rozmerTextuProUlozeni(const char16_t* text, double* value);
    void rozmerTextuProNacteni(double* value, char16_t* buffer);
    void rozmerTextuProUlozeniAcad(const char16_t* text, double* value);
    void rozmerTextuProNacteniAcad(double* value, char16_t* buffer);
    void rozmerTextuAcad2XL(const char16_t* text, double* value);
    void rozmerTextuKotyProNacteni(double* value, char16_t* buffer);
    void getTextUnits(char16_t* buffer, int size);
    void getDrawUnits(char16_t* buffer, int size);
    void formatujDouble(char16_t* buffer, double value, int precision);

    // The three rounding step lists (straight segments, arc segments, the whole length) filled with the
    // steps in drawing units, four decimals, and each index moved to its value's step; the total list offers
    // no step finer than the segments' and leaves out 0.025 beside a segment step of 0.01 and 0.0025 unless
    // both segment steps are 0.0025. A second list without a window is neither read nor filled. With a null
    // value the three values are read from the lists' entries at their indexes first. An index outside the
    // segment table takes part in no rule. Nothing is selected in the lists (rebar_support_binding_ui).
    void fillRoundingStepLists(CComboBox& first, CComboBox& second, CComboBox& third, int32_t& firstIndex,
                               int32_t& secondIndex, int32_t& thirdIndex, double* firstValue, double* secondValue,
                               double* thirdValue);

    // The entry points, null until bound.
    int32_t (*TZinitGet)(int32_t flags, const char16_t* keywords);
    int32_t (*TZgetAngle)(double* out, const char16_t* prompt, const double* basePoint, double defaultAngle);
    int32_t (*TZgetDist)(double* out, const char16_t* prompt, const OdGePoint3d* basePoint, double defaultValue);
    int32_t (*TZgetDistScale)(double* out, double* scale, const char16_t* prompt, const OdGePoint3d* basePoint,
                              double defaultValue);
    void (*RozmerProUlozeni)(const char16_t* text, double* value);
    void (*RozmerProNacteni)(double* value, char16_t* buffer, int32_t precision, int32_t unitType);
    void (*RozmerProNacteniC)(double* value, char16_t* buffer, int32_t precision, int32_t unitType);
    void (*RozmerTextuProUlozeni)(const char16_t* text, double* value);
    void (*RozmerTextuProNacteni)(double* value, char16_t* buffer);
    void (*RozmerTextuProUlozeniAcad)(const char16_t* text, double* value);
    void (*RozmerTextuProNacteniAcad)(double* value, char16_t* buffer);
    void (*RozmerTextuAcad2XL)(const char16_t* text, double* value);
    void (*RozmerTextuKotyProUlozeni)(const char16_t* text, double* value);
    void (*RozmerTextuKotyProNacteni)(double* value, char16_t* buffer);
    void (*RozmerTextuKotyProNacteniDle)(const TZDataStore* settings, double* value, char16_t* buffer);
    void (*RozmerTextuKotyProAcad)(const char16_t* text, double* value);
    void (*RozmerTextuKotyZAcadu)(double* value, char16_t* buffer);
    intptr_t (*GetTextUnits)(char16_t* buffer, int32_t size);
    intptr_t (*GetDrawUnits)(char16_t* buffer, int32_t size);
    intptr_t (*GetDimUnits)(char16_t* buffer, int32_t size);
    void (*FormatujString)(char16_t* buffer, int32_t precision);
    void (*FormatujDouble)(char16_t* buffer, double value, int32_t precision);
    TZDataStore* (*GetSettingPtr)();
    void (*SetSettingPtr)(TZDataStore* settings);
    HMODULE module;
    TZDataStore* notedSettings;

private:
    // True when the module is at hand; looks up each named export whose member is still null.
    bool bindGroup(std::initializer_list<std::pair<const char*, void*>> exports);
    // The settings record, looked up once in the pass when there is one.
    TZDataStore* settingsIn(SettingsPass* pass);

    // The drawing's values before the hand-over, put back by the destructor.
    std::unique_ptr<TZDataStore> m_savedSettings;
};

// 0 within the limits of the bar settings, 1 closer than the minimum, 2 farther than the maximum;
// spacing and diameter in drawing units.
int CheckBarSpacing(double spacing, double diameter);
