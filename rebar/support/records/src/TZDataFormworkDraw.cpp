/*
 * Keeps one formwork drawing record whose one text, CutName, it owns, and moves it to and from a
 * filer in a fixed field order.
 */
#include "TZDataFormworkDraw.h"

TZDataFormworkDraw::TZDataFormworkDraw()
{
    CutName = allocText(2);
    if (CutName) {
        CutName[0] = u'1';
        CutName[1] = 0;
    }
}

TZDataFormworkDraw::~TZDataFormworkDraw()
{
    freeTexts();
}

void TZDataFormworkDraw::freeTexts()
{
    releaseText(CutName);
}

TZDataFormworkDraw& TZDataFormworkDraw::copyFrom(const TZDataFormworkDraw& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

bool TZDataFormworkDraw::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(kVersion);
    f.writeValue(DrawType);
    f.writeValue(Color);
    f.writeWideString(CutName);
    return true;
}

bool TZDataFormworkDraw::load(TZFiler& f)
{
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readValue(DrawType);
    f.readValue(Color);
    // CutName is stored from version 2 on; an older record ends after Color and leaves the text
    // released above, not the constructor's "1".
    if (uint32_t(version) >= 2)
        f.readWideString(&CutName);
    return true;
}
