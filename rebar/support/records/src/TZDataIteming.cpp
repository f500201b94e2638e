/*
 * Stores text and mark settings for items as a flat run of fields, with a common block in
 * TZDataIteming and a further block in each of the bar and net variants. A variant first saves or
 * loads the common block and then its own, which has its own header and version. Save and load
 * name the fields in the same order, since nothing in the stream identifies a field. Copies of the
 * variants go through a filer, so a field left out of either method is not carried over.
 */
#include "TZDataIteming.h"

TZDataIteming::TZDataIteming()
{
    setTextStyleNumItem(u"STANDARD");
    setTextStyleDescItem(u"STANDARD");
}

TZDataIteming::~TZDataIteming()
{
    freeTexts();
}

void TZDataIteming::freeTexts()
{
    releaseText(TextStyleNumItem);
    releaseText(TextStyleDescItem);
}

bool TZDataIteming::save(TZFiler& f) const
{
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeWideString(TextStyleNumItem);
    f.writeWideString(TextStyleDescItem);
    f.writeValue(TextHeightNumItem);
    f.writeValue(WidthFactorNumItem);
    f.writeValue(TextHeightDescItem);
    f.writeValue(WidthFactorDescItem);
    f.writeValue(BoundMarkAlongPos);
    f.writeValue(BoundMark);
    f.writeValue(BoundMarkOnObject);
    f.writeValue(BoundMarkFree);
    f.writeValue(BoundMarkSize);
    f.writeValue(AttachLine);
    f.writeValue(AttachLinePerpToText);
    f.writeValue(AttachLineLength);
    f.writeValue(TextAngle);
    f.writeValue(DistDescFromEdge);
    return true;
}

bool TZDataIteming::load(TZFiler& f)
{
    // A stored count of 0 leaves the destination pointer as it was, so the old texts go first;
    // otherwise a null text in the stream would keep the previous one.
    freeTexts();
    int32_t header = 0, version = 0;
    f.readValue(header);
    // Both values are read only to move past them; the fields that follow are the same for each
    // version.
    f.readValue(version);
    f.readWideString(&TextStyleNumItem);
    f.readWideString(&TextStyleDescItem);
    f.readValue(TextHeightNumItem);
    f.readValue(WidthFactorNumItem);
    f.readValue(TextHeightDescItem);
    f.readValue(WidthFactorDescItem);
    f.readValue(BoundMarkAlongPos);
    f.readValue(BoundMark);
    f.readValue(BoundMarkOnObject);
    f.readValue(BoundMarkFree);
    f.readValue(BoundMarkSize);
    f.readValue(AttachLine);
    f.readValue(AttachLinePerpToText);
    f.readValue(AttachLineLength);
    f.readValue(TextAngle);
    f.readValue(DistDescFromEdge);
    return true;
}

// Releases nothing itself: both texts belong to the base, whose destructor runs after this one.
TZDataItemingBar::~TZDataItemingBar() = default;

bool TZDataItemingBar::save(TZFiler& f) const
{
    TZDataIteming::save(f);
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeValue(DiaType);
    f.writeValue(DiaCircleMultHeight);
    f.writeValue(DiaCircle);
    return true;
}

bool TZDataItemingBar::load(TZFiler& f)
{
    TZDataIteming::load(f);
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readValue(DiaType);
    f.readValue(DiaCircleMultHeight);
    f.readValue(DiaCircle);
    return true;
}

TZDataItemingBar& TZDataItemingBar::copyFrom(const TZDataItemingBar& other)
{
    copyThroughFiler(*this, other);
    return *this;
}

TZDataItemingNet::~TZDataItemingNet() = default;

bool TZDataItemingNet::save(TZFiler& f) const
{
    TZDataIteming::save(f);
    f.writeValue(int32_t(1));
    f.writeValue(int32_t(1));
    f.writeValue(BoxWidthAlongText);
    f.writeValue(BoxHeightMultHeight);
    f.writeValue(BoxWidth);
    f.writeValue(BoxHeightMult);
    f.writeValue(BoxHeight);
    return true;
}

bool TZDataItemingNet::load(TZFiler& f)
{
    TZDataIteming::load(f);
    int32_t header = 0, version = 0;
    f.readValue(header);
    f.readValue(version);
    f.readValue(BoxWidthAlongText);
    f.readValue(BoxHeightMultHeight);
    f.readValue(BoxWidth);
    f.readValue(BoxHeightMult);
    f.readValue(BoxHeight);
    return true;
}

TZDataItemingNet& TZDataItemingNet::copyFrom(const TZDataItemingNet& other)
{
    copyThroughFiler(*this, other);
    return *this;
}
