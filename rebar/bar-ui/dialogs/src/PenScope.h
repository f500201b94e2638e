// A pen selected into a device context for one group of strokes; the previous pen comes back after it.
#pragma once

#include "ui/afx.h"

class PenScope {
public:
    PenScope(CDC& dc, int style, int width, COLORREF color) : m_dc(dc), m_pen(style, width, color)
    {
        m_old = m_dc.SelectObject(&m_pen);
    }
    ~PenScope() { m_dc.SelectObject(m_old); }
    PenScope(const PenScope&) = delete;
    PenScope& operator=(const PenScope&) = delete;

private:
    CDC& m_dc;
    CPen m_pen;
    CPen* m_old;
};
