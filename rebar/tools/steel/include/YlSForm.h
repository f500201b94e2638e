// The insertion form: the insertion point on a 3 x 3 grid drawn inside the outline of the profile's shape,
// the axis lines, and for side views how the length is given.
#pragma once

#include <vector>

#include "YlSPane.h"
#include "ui/afxviews.h"

class YlSForm : public CFormView, public tzMFC::tzPaneUpdate {
    DECLARE_DYNCREATE(YlSForm)
public:
    static constexpr UINT kTemplate = 100;
    YlSForm() : CFormView(kTemplate) {}

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    // The checked grid point, length mode and length into the document.
    void storeValues();

    // The outline around the grid for a shape kind: closed polygons, each corner w pixels outside the
    // rectangle of a grid radio (r[0] ... r[8] for 102 ... 110, client coordinates).
    static std::vector<std::vector<POINT>> outline(int32_t shapeKind, const RECT r[9], int w);

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnPaint();
    void OnAxisMode(UINT id);
    void OnLengthMode(UINT id);
    void OnHorizontalAxis();
    void OnVerticalAxis();
    void OnToolTipText(UINT id, NMHDR* header, LRESULT* result);
    int checkedGridPoint() const;
    bool sideView() const;
    void notifyOthers();
    DECLARE_MESSAGE_MAP()

    YlSPaneLink m_host;
    int32_t m_updating = 0;
    char16_t m_tooltip[1024] = {};
    CToolTipCtrl m_tips;
};
