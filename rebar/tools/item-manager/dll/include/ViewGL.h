// The small 3D view of the item manager window: a mark's bent shape from the plug-in's points as a chain of
// lines. A left click selects the view in the window, a right click asks the window for the shown mark's
// properties (its property request, posted with the mark).
#pragma once

#include <cstdint>
#include <vector>

#include "COpenGLBtn.h"

class CViewGL : public COpenGLBtn {
public:
    // frame: drawn with a frame on the window (red while highlighted); properties: a right click asks for them.
    CViewGL(bool frame, bool properties) : COpenGLBtn(frame, false), properties(properties) {}

    // The mark's shape, the camera back to the view's axes and fitted to it; false without a scene or when
    // the plug-in gives no points (the view keeps the mark and the points it got, without lines).
    bool ShowMark(int32_t mark);
    void Clear();
    int32_t GetMark() const { return mark; }
    void EnableProperties(bool on) { properties = on; }
    // The points the plug-in delivered for the shown mark.
    const std::vector<GLVector>& Points() const { return points; }

    // The plug-in's FillScene, bool (int32_t mark, int32_t (*)(const OdGePoint3d*)); set by the window.
    void* fillScene = nullptr;

protected:
    static int32_t onPoint(const void* point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int width, int height);
    DECLARE_MESSAGE_MAP()

    std::vector<GLVector> points;
    int32_t mark = 0;
    bool properties;
};
