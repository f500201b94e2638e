// The reinforced-concrete settings: class, design standard, safety factor and the embedded records,
// whose images stand inside this one in a fixed order.
#pragma once

#include <string>

#include "TZDataBar.h"
#include "TZDataBarDraw.h"
#include "TZDataConcreteDim.h"
#include "TZDataFormworkDraw.h"
#include "TZDataIteming.h"
#include "TZDataNet.h"

class TZDataConcrete : public TZData {
public:
    // Design standard codes (Standard).
    enum : int32_t { kCSN = 0, kEUR = 1, kDIN = 2, kBS = 3, kNEN = 4 };

    TZDataConcrete();
    ~TZDataConcrete() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataConcrete"; }
    // Member by member; the embedded records by their own copyFrom.
    TZDataConcrete& copyFrom(const TZDataConcrete& other);

    const char16_t* getConcreteClass() const { return ConcreteClass; }
    void setConcreteClass(const char16_t* text) { assignText(ConcreteClass, text); }

    // "CSN", "EUR", "DIN", "BS", "NEN"; the empty text for any other code.
    static const char16_t* standardSuffix(int32_t standard);
    // prefix and the standard's suffix ("%s%s"); the prefix alone for an unknown code.
    static std::u16string standardName(const char16_t* prefix, int32_t standard);

private:
    char16_t* ConcreteClass = nullptr;

public:
    int32_t Standard = kCSN;
    double GammaC = 1.5;
    bool SizeTextScale = true;
    double spareValue = 1.0;  // the running-metre coefficient of new running-metre items

    TZDataBar dataBar;
    TZDataNet dataNet;
    TZDataBarDraw dataBarDraw;
    TZDataNetDraw dataNetDraw;
    TZDataItemingBar dataItemingBar;
    TZDataItemingNet dataItemingNet;
    TZDataFormworkDraw dataFormworkDraw;
    TZDataConcreteDim dataConcreteDim;
};
