/*
 * Keeps the reinforcing bar settings: sets the default steel classes, owns these texts, and stores
 * or restores the whole record through a TZFiler. save and load walk the same fields in the same
 * order, with no names or tags in the stream, so position alone tells which value is which.
 * copyFrom runs through the same pair, which makes them the one place where a field joins both
 * storage and copying.
 */
#include "TZDataBar.h"

TZDataBar::TZDataBar()
{
    setSteelClassCSN(u"10 505");
    setSteelClassEUR(u"S220");
    setSteelClassDIN(u"BSt420");
    // An empty text, not null: save writes it with a count of 1, so it reads back as empty.
    setSteelClassBS(u"");
}

TZDataBar::~TZDataBar()
{
    freeTexts();
}

// releaseText sets each pointer to null, so calling this again, or destroying the object after it,
// frees nothing twice.
void TZDataBar::freeTexts()
{
    releaseText(SteelClassCSN);
    releaseText(SteelClassEUR);
    releaseText(SteelClassDIN);
    releaseText(SteelClassBS);
}

TZDataBar& TZDataBar::copyFrom(const TZDataBar& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

bool TZDataBar::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(kVersion);
    f.writeWideString(SteelClassCSN);
    f.writeWideString(SteelClassEUR);
    f.writeWideString(SteelClassDIN);
    f.writeWideString(SteelClassBS);
    f.writeValue(GammaS);
    f.writeValue(FirstItem);
    f.writeValue(CheckHideItem);
    f.writeValue(SectionMeasure);
    f.writeValue(RoundingLineSeg);
    f.writeValue(RoundingArcSeg);
    f.writeValue(Rounding);
    f.writeValue(RoundingType);
    f.writeValue(DivideSame);
    f.writeValue(FirstLonger);
    // This list and the one in load must keep the same order and length. Swapping two entries in
    // one of them would exchange their values without any read failing.
    for (double v : {BarTo20Hook, BarTo20Bend, BarTo20Loop, BarUp20Hook, BarUp20Bend, BarUp20Loop,
                     StirrupTo20Hook, StirrupTo20Bend, StirrupTo20Loop, MinLenSectBar, DistBarLenMin,
                     DistBarDiaMin, DistBarLenMax, MinReinforcementCSN, CoverLenMinCSN, CoverDiaMinCSN,
                     MinReinforcementEUR, CoverLenMinEUR, CoverDiaMinEUR, MinReinforcementDIN,
                     CoverLenMinDIN, CoverDiaMinDIN, MinReinforcementBS, CoverLenMinBS, CoverDiaMinBS})
        f.writeValue(v);
    return true;
}

bool TZDataBar::load(TZFiler& f)
{
    // Needed before the reads: readWideString replaces the pointers without freeing them, and a
    // stored count of 0 leaves a member as it is, which must then be null.
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    // Read to move past it; no field below depends on the version.
    f.readValue(version);
    f.readWideString(&SteelClassCSN);
    f.readWideString(&SteelClassEUR);
    f.readWideString(&SteelClassDIN);
    f.readWideString(&SteelClassBS);
    f.readValue(GammaS);
    f.readValue(FirstItem);
    f.readValue(CheckHideItem);
    f.readValue(SectionMeasure);
    f.readValue(RoundingLineSeg);
    f.readValue(RoundingArcSeg);
    f.readValue(Rounding);
    f.readValue(RoundingType);
    f.readValue(DivideSame);
    f.readValue(FirstLonger);
    for (double* v : {&BarTo20Hook, &BarTo20Bend, &BarTo20Loop, &BarUp20Hook, &BarUp20Bend, &BarUp20Loop,
                      &StirrupTo20Hook, &StirrupTo20Bend, &StirrupTo20Loop, &MinLenSectBar, &DistBarLenMin,
                      &DistBarDiaMin, &DistBarLenMax, &MinReinforcementCSN, &CoverLenMinCSN, &CoverDiaMinCSN,
                      &MinReinforcementEUR, &CoverLenMinEUR, &CoverDiaMinEUR, &MinReinforcementDIN,
                      &CoverLenMinDIN, &CoverDiaMinDIN, &MinReinforcementBS, &CoverLenMinBS, &CoverDiaMinBS})
        f.readValue(*v);
    return true;
}
