/*
 * Stores two net records: one with just a header and a version, and a drawing record with four
 * owned texts and eight integers. Save and load must agree on the order, and copyFrom relies on
 * both, because a copy is a trip through a filer.
 */
#include "TZDataNet.h"

TZDataNet::~TZDataNet() = default;

bool TZDataNet::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    return true;
}

bool TZDataNet::load(TZFiler& f)
{
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    return true;
}

TZDataNetDraw::TZDataNetDraw()
{
    setNetInCutLineType(u"CONTINUOUS");
    setBinderNetInCutLineType(u"CONTINUOUS");
    setNetInCutMask(u"&M &V2 x &H2");
    setBinderNetInCutMask(u"&M &V2 x &H2");
}

TZDataNetDraw::~TZDataNetDraw()
{
    freeTexts();
}

void TZDataNetDraw::freeTexts()
{
    releaseText(NetInCutLineType);
    releaseText(BinderNetInCutLineType);
    releaseText(NetInCutMask);
    releaseText(BinderNetInCutMask);
}

TZDataNetDraw& TZDataNetDraw::copyFrom(const TZDataNetDraw& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

bool TZDataNetDraw::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeWideString(NetInCutLineType);
    f.writeWideString(BinderNetInCutLineType);
    f.writeWideString(NetInCutMask);
    f.writeWideString(BinderNetInCutMask);
    // These eight values take 32 bytes after the texts; the pointer list in load has to name them
    // in this same order, or values land in the wrong fields without an error.
    for (int32_t v : {NetDraw, NetDrawInView, NetRowDrawInView, NetDrawInCut, BinderNetDraw, BinderNetDrawInView,
                      BinderNetRowDrawInView, BinderNetDrawInCut})
        f.writeValue(v);
    return true;
}

bool TZDataNetDraw::load(TZFiler& f)
{
    // Frees the constructor's defaults or an earlier load's texts before the pointers are
    // overwritten.
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readWideString(&NetInCutLineType);
    f.readWideString(&BinderNetInCutLineType);
    f.readWideString(&NetInCutMask);
    f.readWideString(&BinderNetInCutMask);
    for (int32_t* v : {&NetDraw, &NetDrawInView, &NetRowDrawInView, &NetDrawInCut, &BinderNetDraw,
                       &BinderNetDrawInView, &BinderNetRowDrawInView, &BinderNetDrawInCut})
        f.readValue(*v);
    return true;
}
