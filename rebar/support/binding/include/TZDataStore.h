// The settings store of one drawing and its two own records: the common settings (units, scale, number
// formats) and the documentation texts. Its byte image stands in drawings and in the registry
// ("DATACOMMON" of "MOBRELUNITS"), so the layout never changes.
#pragma once

#include <cstdint>

#include "TZData.h"
#include "TZDataConcrete.h"

class TZDataCommon : public TZData {
public:
    TZDataCommon() = default;
    ~TZDataCommon() override;

    // Image: Int32 1, Int32 1 (version), the four doubles, the four integers, the flag byte: 57 bytes.
    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataCommon"; }
    TZDataCommon& copyFrom(const TZDataCommon& other);

    // Units per metre: 1, 100, 1000 or 39.37007874015748; DimUnits may also be -1.
    double Units = 1000.0;
    double Scale = 50.0;
    double DimUnits = 1000.0;
    double TextUnits = 1000.0;
    int32_t DrawPrecision = 0;
    int32_t DimPrecision = 0;
    int32_t ScalePrecision = 1;
    int32_t AnglePrecision = 4;
    bool commonFlag = true;
};

class TZDataDocumentation : public TZData {
public:
    static constexpr int kEntries = 21;

    TZDataDocumentation();
    ~TZDataDocumentation() override;

    // Image: Int32 1, Int32 2 (version), the logo name, the 21 names, the 21 values.
    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataDocumentation"; }
    TZDataDocumentation& copyFrom(const TZDataDocumentation& other);

    const char16_t* getLogoDwgName() const { return LogoDwgName; }
    void setLogoDwgName(const char16_t* name) { assignText(LogoDwgName, name); }
    // Null for an index outside 0 to 20.
    const char16_t* getUserText(int index) const;
    const char16_t* getUserValue(int index) const;
    // False, and nothing changed, for an index outside 0 to 20.
    bool setUserText(int index, const char16_t* text);
    bool setUserValue(int index, const char16_t* text);
    // Names from texts 2011 to 2031 of group 12 of the text database; empty without it.
    void setDefaultUserTexts();

private:
    void releaseAll();

    char16_t* LogoDwgName = nullptr;
    char16_t* userTexts[kEntries] = {};
    char16_t* userValues[kEntries] = {};
};

// Largest store image taken from the registry ("DATACOMMON" of "MOBRELUNITS"); a larger "LENDATA" is not
// believed.
inline constexpr uint32_t kStoredImageLimit = 1u << 20;

class TZDataStore : public TZData {
public:
    TZDataStore() = default;
    ~TZDataStore() override;

    // Image: Int32 1, Int32 2 (version), then common, concrete and documentation. A version-1 image has
    // no documentation part.
    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataStore"; }
    TZDataStore& copyFrom(const TZDataStore& other);

    // Refreshes the values the store writes itself (entries 0, 13, 14 and 20) and gives its own record.
    TZDataDocumentation& getDocumentation();
    void getDocumentation(TZDataDocumentation& target);
    void setDocumentation(const TZDataDocumentation& source);

    TZDataCommon common;
    TZDataConcrete concrete;
    TZDataDocumentation documentation;

private:
    void refreshDocumentation();
};

// "1:<scale>" with two decimals, trailing zeros and the point dropped when the fraction is zero.
void FormatScaleText(double scale, char16_t* buffer, size_t size);
