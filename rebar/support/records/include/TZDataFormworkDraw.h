// Formwork drawing settings and the name of the last cut view.
#pragma once

#include "TZData.h"

class TZDataFormworkDraw : public TZData {
public:
    TZDataFormworkDraw();
    ~TZDataFormworkDraw() override;

    bool save(TZFiler& filer) const override;
    bool load(TZFiler& filer) override;
    const char16_t* className() const override { return u"TZDataFormworkDraw"; }
    TZDataFormworkDraw& copyFrom(const TZDataFormworkDraw& other);
    void freeTexts();
    void setCutName(const char16_t* text) { assignText(CutName, text); }

    // Version 2 added CutName; an older image leaves it null.
    static constexpr int32_t kVersion = 2;

    int32_t DrawType = 0;
    int32_t Color = 3;
    char16_t* CutName = nullptr;  // read directly by its users; change it through setCutName
};
