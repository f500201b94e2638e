/*
 * Keeps the bar drawing settings: five description masks as owned texts, followed by groups of
 * integers and flags. save writes the groups in a fixed order and load takes them back in that
 * order, using the stored version to skip a pair of fields that version 1 data does not hold.
 * copyFrom passes through both, so it relies on the same order and on the same version test.
 */
#include "TZDataBarDraw.h"

TZDataBarDraw::TZDataBarDraw()
{
    // Empty masks are set as real texts, so they are stored as empty rather than as null.
    setBarPerpenDescMask(u"");
    setBarParallelDescMask(u"&N&P&S&D1");
    setBarInSpaceDescMask(u"");
    setBarRowPerpenDescMask(u"&B&P&S&D1 \u00e1 &A1 mm");
    setBarRowParallelDescMask(u"&N&P&S&D1 \u00e1 &A1 mm");
}

TZDataBarDraw::~TZDataBarDraw()
{
    freeTexts();
}

void TZDataBarDraw::freeTexts()
{
    releaseText(BarPerpenDescMask);
    releaseText(BarParallelDescMask);
    releaseText(BarInSpaceDescMask);
    releaseText(BarRowPerpenDescMask);
    releaseText(BarRowParallelDescMask);
}

// The masks are duplicated on the way through the memory filer, so the two objects share no
// buffer. Copying an object to itself does nothing.
TZDataBarDraw& TZDataBarDraw::copyFrom(const TZDataBarDraw& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

bool TZDataBarDraw::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(kVersion);
    f.writeWideString(BarPerpenDescMask);
    f.writeWideString(BarParallelDescMask);
    f.writeWideString(BarInSpaceDescMask);
    f.writeWideString(BarRowPerpenDescMask);
    f.writeWideString(BarRowParallelDescMask);
    for (int32_t v : {BarDraw, BarDrawInView, BarDrawInDia, BarDrawInCutView, BarDrawInCutSheme, TypeProjection})
        f.writeValue(v);
    // Each flag must go out as a bool: load reads it back as a single byte, and a wider value
    // would shift all that follows.
    for (bool v : {ItemingBarPerpen, ItemingBarParallel, ItemingBarInSpace, ItemingBarRowPerp, ItemingBarRowParallel})
        f.writeValue(v);
    for (int32_t v : {BarRowStyle, BoundaryMarkSide, BoundaryMarkMidl, BarRowDim, DescParallel, RowDimStyle})
        f.writeValue(v);
    f.writeValue(RowDimFirstAndLast);
    f.writeValue(RowDimFirstAndLastDist);
    f.writeValue(DescBarNumItemInCirc);
    f.writeValue(DescBarWithoutRefLine);
    f.writeValue(DescRowNumItemInCirc);
    f.writeValue(DescRowWithoutRefLine);
    return true;
}

bool TZDataBarDraw::load(TZFiler& f)
{
    // Drops the old masks first, because the text reads below neither free a pointer nor clear it
    // for a null text.
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readWideString(&BarPerpenDescMask);
    f.readWideString(&BarParallelDescMask);
    f.readWideString(&BarInSpaceDescMask);
    f.readWideString(&BarRowPerpenDescMask);
    f.readWideString(&BarRowParallelDescMask);
    for (int32_t* v : {&BarDraw, &BarDrawInView, &BarDrawInDia, &BarDrawInCutView, &BarDrawInCutSheme, &TypeProjection})
        f.readValue(*v);
    for (bool* v : {&ItemingBarPerpen, &ItemingBarParallel, &ItemingBarInSpace, &ItemingBarRowPerp,
                    &ItemingBarRowParallel})
        f.readValue(*v);
    for (int32_t* v : {&BarRowStyle, &BoundaryMarkSide, &BoundaryMarkMidl, &BarRowDim, &DescParallel, &RowDimStyle})
        f.readValue(*v);
    // In version 1 data the next value is already DescBarNumItemInCirc, so reading the pair there
    // would shift the rest; the two members keep their present values instead. save writes the
    // pair unconditionally, so kVersion must stay at 2 or more. The cast makes a negative version
    // count as a high one.
    if (uint32_t(version) >= 2) {
        f.readValue(RowDimFirstAndLast);
        f.readValue(RowDimFirstAndLastDist);
    }
    f.readValue(DescBarNumItemInCirc);
    f.readValue(DescBarWithoutRefLine);
    f.readValue(DescRowNumItemInCirc);
    f.readValue(DescRowWithoutRefLine);
    return true;
}
