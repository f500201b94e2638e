// Marking settings: what bar and mesh item marks share, and the circle (bars) and box (meshes) rules.
// Lengths are sizes on the sheet in metres, angles radians.
#pragma once

#include "TZData.h"

// Gathers the marking settings that bars and meshes have in common, with two owned text style
// names, and is the base of the two records that add the mark's shape. The derived classes
// override save and load, so a call through the base also covers their added values. Copying is
// offered only by the derived classes, each from its own type.
class TZDataIteming : public TZData {
public:
    TZDataIteming();
    ~TZDataIteming() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataIteming"; }
    void freeTexts();

    const char16_t* getTextStyleNumItem() const { return TextStyleNumItem; }
    const char16_t* getTextStyleDescItem() const { return TextStyleDescItem; }
    void setTextStyleNumItem(const char16_t* text) { assignText(TextStyleNumItem, text); }
    void setTextStyleDescItem(const char16_t* text) { assignText(TextStyleDescItem, text); }

    // Sheet metres: 0.005 is a number 5 mm high, 0.0025 below a description 2.5 mm high.
    double TextHeightNumItem = 0.005;
    double WidthFactorNumItem = 0.8;
    double TextHeightDescItem = 0.0025;
    double WidthFactorDescItem = 0.8;
    bool BoundMarkAlongPos = false;
    int32_t BoundMark = 0;
    int32_t BoundMarkOnObject = 1;
    int32_t BoundMarkFree = 5;
    double BoundMarkSize = 0.001;
    bool AttachLine = false;
    bool AttachLinePerpToText = false;
    double AttachLineLength = 0.005;
    double TextAngle = 0.0;
    double DistDescFromEdge = 0.001;

private:
    // Saved before the values although declared after them.
    char16_t* TextStyleNumItem = nullptr;
    char16_t* TextStyleDescItem = nullptr;
};

// Adds the circle of bar marks. It has no text of its own, so the inherited freeTexts covers all
// it owns.
class TZDataItemingBar : public TZDataIteming {
public:
    TZDataItemingBar() = default;
    ~TZDataItemingBar() override;

    // The image carries a separate Int32 1 and layout version for the base level and for this one.
    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataItemingBar"; }
    TZDataItemingBar& copyFrom(const TZDataItemingBar& other);

    int32_t DiaType = 0;
    double DiaCircleMultHeight = 1.5;
    double DiaCircle = 0.01;
};

// Adds the box of mesh marks, again without texts of its own.
class TZDataItemingNet : public TZDataIteming {
public:
    TZDataItemingNet() = default;
    ~TZDataItemingNet() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataItemingNet"; }
    // Takes only a mesh record; the shared base values of a bar record cannot be passed in here.
    TZDataItemingNet& copyFrom(const TZDataItemingNet& other);

    bool BoxWidthAlongText = false;
    bool BoxHeightMultHeight = true;
    // Sheet metres like BoxHeight: 7.5 mm wide and 10 mm high.
    double BoxWidth = 0.0075;
    double BoxHeightMult = 1.5;
    double BoxHeight = 0.01;
};
