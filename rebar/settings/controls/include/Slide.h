// The picture of three bar bends around a mandrel (a hook of 135 degrees, a bend of 45, a hook of 180),
// each in a third of the control, the bar in a magenta pen of the given width.
#pragma once

#include <cstdint>

#include "ui/afx.h"
#include "ui/gdi.h"

class Slide : public CStatic {
public:
    explicit Slide(int32_t penWidth);
    ~Slide() override;

    int32_t penWidth() const { return m_penWidth; }

protected:
    BOOL OnEraseBkgnd(CDC* dc);
    void OnPaint();

private:
    LOGBRUSH m_barLogBrush{};
    CBrush m_barBrush;
    CPen m_barPen;
    CPen m_mandrelPen;
    int32_t m_penWidth;

    DECLARE_MESSAGE_MAP()
};
