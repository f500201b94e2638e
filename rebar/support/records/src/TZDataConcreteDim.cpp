/*
 * Keeps the dimension drawing settings: one owned text style name, then measures, colours and two
 * closing values. save and load share one field order, and copyFrom sends the record through both.
 */
#include "TZDataConcreteDim.h"

TZDataConcreteDim::TZDataConcreteDim()
{
    setDimTextStyle(u"STANDARD");
}

TZDataConcreteDim::~TZDataConcreteDim()
{
    freeTexts();
}

TZDataConcreteDim& TZDataConcreteDim::copyFrom(const TZDataConcreteDim& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

bool TZDataConcreteDim::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(kVersion);
    f.writeWideString(DimTextStyle);
    for (double v : {TextHeight, WidthFactor, OffTextOverDimLine, BoundaryMarkSize, ExtensionLineLength,
                     ExtensionLineOver, ExtensionLineMinOff})
        f.writeValue(v);
    for (int32_t v : {TextColor, DimLineColor, BoundaryMarkColor, ExtensionLineColor})
        f.writeValue(v);
    f.writeValue(TextOverDimLine);
    // Stays last, so version 1 data is simply this layout without its final value.
    f.writeValue(ExtendLinealways);
    return true;
}

bool TZDataConcreteDim::load(TZFiler& f)
{
    // The style name must be released and null before readWideString stores a new pointer over it.
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readWideString(&DimTextStyle);
    for (double* v : {&TextHeight, &WidthFactor, &OffTextOverDimLine, &BoundaryMarkSize, &ExtensionLineLength,
                      &ExtensionLineOver, &ExtensionLineMinOff})
        f.readValue(*v);
    for (int32_t* v : {&TextColor, &DimLineColor, &BoundaryMarkColor, &ExtensionLineColor})
        f.readValue(*v);
    f.readValue(TextOverDimLine);
    // Version 1 data ends before this value; reading it anyway would take bytes that belong to
    // whatever follows the record. ExtendLinealways then keeps the value it had before the load.
    if (version > 1)
        f.readValue(ExtendLinealways);
    return true;
}
