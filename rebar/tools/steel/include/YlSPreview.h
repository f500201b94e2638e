// The browser's preview: the current item's cross-section or side view fitted into the pane, drawn with
// the document's line styles on the drawing's background.
#pragma once

#include "Ge/GeMatrix2d.h"
#include "Ge/GePoint2d.h"
#include "tzSplitterFrame.h"

class YlSDocument;
struct YlSShapeRecord;

class YlSPreview : public CView, public tzMFC::tzPaneUpdate {
    DECLARE_DYNCREATE(YlSPreview)
public:
    void OnDraw(CDC* dc) override;
    void OnInitialUpdate() override { OnUpdate(nullptr, 0, nullptr); }
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;

    // The transform that puts the extents' centre into the rectangle's centre, 8 pixels clear of its edges,
    // the model's y axis up. An extent without width fits by its height and one without height by its
    // width; false when the rectangle is too small or the extents have neither.
    static bool fitExtents(const OdGePoint2d& low, const OdGePoint2d& high, const CRect& client,
                           OdGeMatrix2d& transform);
    // The record's segments through the transform with the pens of their kinds (0 visible, 1 hidden, 2 section
    // outline, 3 axis); a segment of another kind keeps the pen selected before.
    static void drawShape(CDC& dc, const YlSShapeRecord& record, const OdGeMatrix2d& transform, CPen* const pens[4]);

    YlSDocument* document() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* dc);
    DECLARE_MESSAGE_MAP()

private:
    tzMFC::tzSplitterLayout* m_node = nullptr;
    OdGeMatrix2d m_inverse;
    OdGeMatrix2d m_transform;
    OdGeMatrix2d m_transformCopy;
    // Section outline, visible edge, hidden edge, axis: made at the first paint with something to draw.
    CPen m_outlinePen, m_visiblePen, m_hiddenPen, m_axisPen;
};
