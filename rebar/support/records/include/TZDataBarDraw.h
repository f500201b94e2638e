// Bar drawing settings: description masks, how bars and rows are drawn, marked and dimensioned.
#pragma once

#include "TZData.h"

// Keeps the settings for drawing, marking and dimensioning bars and rows, together with five
// description masks. The masks are private because the record owns their memory and has to release
// it; the numbers and flags are public and carry no such duty. save and load move both kinds
// through a TZFiler, and the layout version in the image tells load which fields an older image
// lacks.
class TZDataBarDraw : public TZData {
public:
    TZDataBarDraw();
    ~TZDataBarDraw() override;

    bool save(TZFiler& filer) const override;
    // TZFiler::readWideString leaves the pointer as it was when the stored count is 0, so a mask
    // still set at that moment would survive an image that has none.
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataBarDraw"; }
    TZDataBarDraw& copyFrom(const TZDataBarDraw& other);
    void freeTexts();

    const char16_t* getBarPerpenDescMask() const { return BarPerpenDescMask; }
    const char16_t* getBarParallelDescMask() const { return BarParallelDescMask; }
    const char16_t* getBarInSpaceDescMask() const { return BarInSpaceDescMask; }
    const char16_t* getBarRowPerpenDescMask() const { return BarRowPerpenDescMask; }
    const char16_t* getBarRowParallelDescMask() const { return BarRowParallelDescMask; }
    void setBarPerpenDescMask(const char16_t* text) { assignText(BarPerpenDescMask, text); }
    void setBarParallelDescMask(const char16_t* text) { assignText(BarParallelDescMask, text); }
    void setBarInSpaceDescMask(const char16_t* text) { assignText(BarInSpaceDescMask, text); }
    void setBarRowPerpenDescMask(const char16_t* text) { assignText(BarRowPerpenDescMask, text); }
    void setBarRowParallelDescMask(const char16_t* text) { assignText(BarRowParallelDescMask, text); }

    // Version 2 added RowDimFirstAndLast and RowDimFirstAndLastDist.
    static constexpr int32_t kVersion = 2;

private:
    // A mask is stored as its byte count with the zero byte, then the bytes: four ASCII characters
    // give the count 5 and take 9 bytes in all.
    char16_t* BarPerpenDescMask = nullptr;
    char16_t* BarParallelDescMask = nullptr;
    char16_t* BarInSpaceDescMask = nullptr;
    char16_t* BarRowPerpenDescMask = nullptr;
    char16_t* BarRowParallelDescMask = nullptr;

public:
    int32_t BarDraw = 0;
    int32_t BarDrawInView = 0;
    int32_t BarDrawInDia = 1;
    int32_t BarDrawInCutView = 0;
    int32_t BarDrawInCutSheme = 0;
    int32_t TypeProjection = 1;
    bool ItemingBarPerpen = true;
    bool ItemingBarParallel = true;
    bool ItemingBarInSpace = true;
    bool ItemingBarRowPerp = true;
    bool ItemingBarRowParallel = true;
    int32_t BarRowStyle = 0;
    int32_t BoundaryMarkSide = 3;
    int32_t BoundaryMarkMidl = 4;
    int32_t BarRowDim = 0;
    int32_t DescParallel = 0;
    int32_t RowDimStyle = 1;
    // A version 1 image has no bytes for this flag and the next; reading them anyway would take
    // two bytes of other data and shift whatever follows.
    bool RowDimFirstAndLast = false;
    bool RowDimFirstAndLastDist = false;
    int32_t DescBarNumItemInCirc = 0;
    bool DescBarWithoutRefLine = false;
    int32_t DescRowNumItemInCirc = 0;
    bool DescRowWithoutRefLine = false;
};
