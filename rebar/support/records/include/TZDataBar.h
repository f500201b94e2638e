// Bar settings: steel grade names per design code, rounding, bend factors, bar distances and covers.
#pragma once

#include "TZData.h"

// Holds the bar settings as public values plus four steel names, which it owns as heap texts. The
// values may be written directly, but the names go through setters that copy the given text before
// the old one is released. save and load carry everything through a TZFiler as a flat image in
// which position alone identifies a field, so the two must agree on order and width.
class TZDataBar : public TZData {
public:
    TZDataBar();
    ~TZDataBar() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataBar"; }
    // Stands in for the copy assignment that TZData deletes: copying the bare pointers would leave
    // two records releasing the same texts.
    TZDataBar& copyFrom(const TZDataBar& other);
    void freeTexts();

    // The text stays the record's own, so the pointer is invalid once the name is set again or
    // released.
    const char16_t* getSteelClassCSN() const { return SteelClassCSN; }
    const char16_t* getSteelClassEUR() const { return SteelClassEUR; }
    const char16_t* getSteelClassDIN() const { return SteelClassDIN; }
    const char16_t* getSteelClassBS() const { return SteelClassBS; }
    void setSteelClassCSN(const char16_t* text) { assignText(SteelClassCSN, text); }
    void setSteelClassEUR(const char16_t* text) { assignText(SteelClassEUR, text); }
    void setSteelClassDIN(const char16_t* text) { assignText(SteelClassDIN, text); }
    void setSteelClassBS(const char16_t* text) { assignText(SteelClassBS, text); }

    static constexpr int32_t kVersion = 1;

private:
    char16_t* SteelClassCSN = nullptr;
    char16_t* SteelClassEUR = nullptr;
    char16_t* SteelClassDIN = nullptr;
    char16_t* SteelClassBS = nullptr;

public:
    double GammaS = 1.0;
    int32_t FirstItem = 1;
    // TZFiler::writeValue stores a bool as one byte, 0 or 1, so the image is not a copy of the
    // padded object in memory.
    bool CheckHideItem = true;
    bool SectionMeasure = false;
    double RoundingLineSeg = 0.01;
    double RoundingArcSeg = 0.01;
    double Rounding = 0.01;
    int32_t RoundingType = -1;
    bool DivideSame = true;
    bool FirstLonger = true;
    double BarTo20Hook = 4.0;
    double BarTo20Bend = 20.0;
    double BarTo20Loop = 10.0;
    double BarUp20Hook = 7.0;
    double BarUp20Bend = 20.0;
    double BarUp20Loop = 7.0;
    double StirrupTo20Hook = 2.5;
    double StirrupTo20Bend = 2.5;
    double StirrupTo20Loop = 2.5;
    double MinLenSectBar = 0.0;
    double DistBarLenMin = 0.01;
    double DistBarDiaMin = 2.5;
    double DistBarLenMax = 0.4;
    // The standard kNEN of TZDataConcrete has no set of its own among these, and no steel name
    // above.
    double MinReinforcementCSN = 0.25;
    double CoverLenMinCSN = 0.02;
    double CoverDiaMinCSN = 1.0;
    double MinReinforcementEUR = 0.15;
    double CoverLenMinEUR = 0.015;
    double CoverDiaMinEUR = 0.5;
    double MinReinforcementDIN = 2.0;
    double CoverLenMinDIN = 0.02;
    double CoverDiaMinDIN = 1.0;
    double MinReinforcementBS = 0.15;
    double CoverLenMinBS = 0.015;
    double CoverDiaMinBS = 0.5;
};
