/*
 * Gathers the concrete settings and the eight nested records into one unit that is stored, loaded
 * and copied together. save writes its own values and then has each nested record append itself to
 * the same filer; load repeats that sequence. copyFrom works member by member instead, with no
 * stream at this level.
 */
#include "TZDataConcrete.h"

#include "win/text.h"

TZDataConcrete::TZDataConcrete()
{
    setConcreteClass(u"B30");
}

TZDataConcrete::~TZDataConcrete()
{
    // Only this text is released here; the nested records are members with destructors of their
    // own.
    releaseText(ConcreteClass);
}

bool TZDataConcrete::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeWideString(ConcreteClass);
    f.writeValue(Standard);
    f.writeValue(GammaC);
    f.writeValue(SizeTextScale);
    f.writeValue(spareValue);
    // This order stands in every stored settings store.
    dataBar.save(f);
    dataNet.save(f);
    dataBarDraw.save(f);
    dataNetDraw.save(f);
    dataItemingBar.save(f);
    dataItemingNet.save(f);
    dataFormworkDraw.save(f);
    dataConcreteDim.save(f);
    return true;
}

bool TZDataConcrete::load(TZFiler& f)
{
    releaseText(ConcreteClass);
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readWideString(&ConcreteClass);
    f.readValue(Standard);
    f.readValue(GammaC);
    f.readValue(SizeTextScale);
    f.readValue(spareValue);
    // Nothing marks where a nested record begins, so each load must consume exactly what its save
    // wrote, or the records after it start at the wrong byte.
    dataBar.load(f);
    dataNet.load(f);
    dataBarDraw.load(f);
    dataNetDraw.load(f);
    dataItemingBar.load(f);
    dataItemingNet.load(f);
    dataFormworkDraw.load(f);
    dataConcreteDim.load(f);
    return true;
}

TZDataConcrete& TZDataConcrete::copyFrom(const TZDataConcrete& other)
{
    if (&other == this)
        return *this;
    setConcreteClass(other.ConcreteClass);
    Standard = other.Standard;
    GammaC = other.GammaC;
    SizeTextScale = other.SizeTextScale;
    spareValue = other.spareValue;
    // dataNet is not in this list, as TZDataNet declares no fields of its own.
    dataBar.copyFrom(other.dataBar);
    dataBarDraw.copyFrom(other.dataBarDraw);
    dataNetDraw.copyFrom(other.dataNetDraw);
    dataItemingBar.copyFrom(other.dataItemingBar);
    dataItemingNet.copyFrom(other.dataItemingNet);
    dataFormworkDraw.copyFrom(other.dataFormworkDraw);
    dataConcreteDim.copyFrom(other.dataConcreteDim);
    return *this;
}

// Returns string literals, which the caller must not free. An unknown standard gives an empty
// text, so standardName then yields the prefix alone; with the prefix u"Gamma", kDIN gives
// "GammaDIN".
const char16_t* TZDataConcrete::standardSuffix(int32_t standard)
{
    switch (standard) {
    case kCSN: return u"CSN";
    case kEUR: return u"EUR";
    case kDIN: return u"DIN";
    case kBS: return u"BS";
    case kNEN: return u"NEN";
    default: return u"";
    }
}

std::u16string TZDataConcrete::standardName(const char16_t* prefix, int32_t standard)
{
    return win::format(u"%s%s", prefix ? prefix : u"", standardSuffix(standard));
}
