#include "ViewGL.h"

#include "GLEntity.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GLViewport.h"
#include "ItemManagerDlg.h"

namespace {
// The view being filled: the plug-in calls back a plain function.
CViewGL* g_filling = nullptr;
// The plug-in's point: three doubles, x, y and z.
struct ScenePoint {
    double x, y, z;
};
using FillSceneFn = bool (*)(int32_t mark, int32_t (*)(const void* point));
}  // namespace

BEGIN_MESSAGE_MAP(CViewGL, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int32_t CViewGL::onPoint(const void* point)
{
    CViewGL* view = g_filling;
    if (!view || !point) return 0;
    const auto* p = static_cast<const ScenePoint*>(point);
    view->points.emplace_back(p->x, p->y, p->z);
    return static_cast<int32_t>(view->points.size());
}

void CViewGL::Clear()
{
    resetScene();
    mark = 0;
    points.clear();
}

bool CViewGL::ShowMark(int32_t shown)
{
    if (!scene) return false;
    Clear();
    g_filling = this;
    mark = shown;
    bool filled = false;
    try {
        auto fill = reinterpret_cast<FillSceneFn>(fillScene);
        filled = fill && fill(shown, &CViewGL::onPoint);
    } catch (...) {
        filled = false;
    }
    g_filling = nullptr;
    if (!filled) return false;
    addEntity(new GLName(-1));
    for (size_t i = 0; i + 1 < points.size(); ++i) addEntity(new GLLine(points[i], points[i + 1], 2));
    resetView(false);
    zoomExtents(true);
    // The shape may lie away from the origin: the scene transform brings its middle there, the lines stay.
    GLMatrix shift;
    scene->shiftToOrigin(shift, false);
    return true;
}

// A click selects the view in the window; the camera does not turn.
void CViewGL::OnLButtonDown(UINT, CPoint)
{
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), reinterpret_cast<LPARAM>(parent->GetSafeHwnd()));
}

void CViewGL::OnRButtonDown(UINT, CPoint)
{
    if (!properties || mark == 0) return;
    if (CWnd* parent = GetParent()) parent->PostMessage(CManagerDlg::kPropertyRequest, 0, static_cast<LPARAM>(mark));
}

void CViewGL::OnSize(UINT type, int width, int height)
{
    COpenGLBtn::OnSize(type, width, height);
    if (!scene || !IsWindowVisible()) return;
    if (GLViewport* viewport = scene->getCurrentViewport()) viewport->applyViewport();
    const double factor = 1.0;
    scene->fitToExtents(&factor);
}
