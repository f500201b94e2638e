// Dimension chain settings of bar rows. Lengths are paper lengths in metres; colours palette indexes.
#pragma once

#include "TZData.h"

// Holds the look of dimension chains: one owned text style name, and sizes, colours and flags that
// are open to direct change. The name is replaced through its setter, which copies, and freeTexts
// gives it back. The whole record travels through a TZFiler by save and load.
class TZDataConcreteDim : public TZData {
public:
    TZDataConcreteDim();
    ~TZDataConcreteDim() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataConcreteDim"; }
    TZDataConcreteDim& copyFrom(const TZDataConcreteDim& other);
    void freeTexts() { releaseText(DimTextStyle); }

    const char16_t* getDimTextStyle() const { return DimTextStyle; }
    void setDimTextStyle(const char16_t* text) { assignText(DimTextStyle, text); }

    // Version 2 added ExtendLinealways.
    static constexpr int32_t kVersion = 2;

private:
    char16_t* DimTextStyle = nullptr;

public:
    // Paper metres: 0.0025 is 2.5 mm.
    double TextHeight = 0.0025;
    double WidthFactor = 0.8;
    double OffTextOverDimLine = 0.001;
    double BoundaryMarkSize = 0.002;
    double ExtensionLineLength = 0.005;
    double ExtensionLineOver = 0.0016;
    double ExtensionLineMinOff = 0.005;
    int32_t TextColor = 7;
    int32_t DimLineColor = 7;
    int32_t BoundaryMarkColor = 7;
    int32_t ExtensionLineColor = 7;
    bool TextOverDimLine = true;
    // Missing in a version 1 image, so it may be read only when the stored version is at least 2.
    bool ExtendLinealways = false;
};
