// The preview of a description mask: the mask expanded with fixed sample values, drawn on one line in the
// drawing's description colour on the drawing's background colour. The edit dialog library and the settings
// dialog library both compile it in.
#pragma once

#include <cstdint>

#include "ui/afx.h"

// Clears the sample, then appends the mask's expansion (nothing for a null mask). Codes the preview does not
// expand, and length codes without a unit digit 1 to 4, are copied as written.
void BuildMaskSample(const char16_t* mask, CString& sample);

class MaskSlide : public CStatic {
public:
    // Reads the colours once: the layer standard's description colour and the drawing's background.
    MaskSlide();
    ~MaskSlide() override = default;

    // A null text counts as empty; the sample is rebuilt and a live window repainted.
    void setMask(const char16_t* text);
    const char16_t* mask() const { return maskText.GetString(); }
    const CString& sample() const { return sampleText; }

    COLORREF backgroundColour = 0xFFFFFF;
    COLORREF textColour = 0;
    LOGFONTW font{};

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

private:
    CString maskText;
    CString sampleText;
    DECLARE_MESSAGE_MAP()
};
