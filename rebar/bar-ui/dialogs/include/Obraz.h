// The fixed schematic pictures of the bar dialogs: a bar end in a concrete corner (1), a bend and a hook
// with their dimensions (4, 5), a divided bar (6, 7) and the arch outlines of the bar breaks (8, 9, 10).
// Not to scale: every point is a fixed number of pixels from an edge or the centre of the client area.
#pragma once

#include <cstdint>

#include "ui/afx.h"

class CObraz : public CStatic {
public:
    CObraz() = default;
    explicit CObraz(int32_t picture) : pictureNumber(picture) {}
    ~CObraz() override;

    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);

    int32_t pictureNumber = 0;  // any number without a picture draws nothing; setting it does not repaint
    int32_t halfWidth = 0;
    int32_t halfHeight = 0;

protected:
    DECLARE_MESSAGE_MAP()

private:
    void drawCoverCorner(CDC& dc, int w, int h);
    void drawBend(CDC& dc, int w, int h);
    void drawHook(CDC& dc, int w, int h);
    void drawSegmentFromStart(CDC& dc, int w, int h);
    void drawSegmentFromEnd(CDC& dc, int w, int h);
    void drawArchOutline(CDC& dc, int w, int h);
    void drawBrokenArc(CDC& dc, int w, int h);
    void drawHalfArc(CDC& dc, int w, int h);
    void drawOuterArc(CDC& dc, int w, int h);
};
