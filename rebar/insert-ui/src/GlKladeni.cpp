/*
 * Adds picking to a GL preview: a click highlights the named object under the cursor and posts its
 * number to the parent window.
 */
#include "GlKladeni.h"

#include "GLScene.h"
#include "GLViewport.h"

BEGIN_MESSAGE_MAP(GlKladeni, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

GlKladeni::GlKladeni() : COpenGLBtn(false, false) {}

void GlKladeni::fitView()
{
    if (!scene || !scene->getCurrentCamera()) return;
    resetView(false);
    zoomExtents(false);
}

void GlKladeni::highlightName(int32_t number)
{
    if (!scene) return;
    scene->selectName(number, 1, true);
    repaint();
}

void GlKladeni::OnLButtonDown(UINT, CPoint point)
{
    if (!scene || !pickingEnabled) return;
    SetFocus();
    pickAt(point);
}

void GlKladeni::OnLButtonDblClk(UINT, CPoint point)
{
    if (!scene || !pickingEnabled) return;
    pickAt(point);
}

void GlKladeni::pickAt(CPoint point)
{
    int32_t number = -1;
    try {
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        number = scene->pickName(point.x, point.y);
    } catch (...) {
        return;
    }
    // A miss keeps the earlier highlight.
    if (number == -1) return;
    scene->selectName(number, 1, true);
    // Posted, not sent, so the message passes through the parent's message loop, where a
    // PreTranslateMessage can take it with the number in lParam.
    if (HWND parent = ::GetParent(m_hWnd)) ::PostMessageW(parent, kMsgCutPicked, 0, number);
    repaint();
}
