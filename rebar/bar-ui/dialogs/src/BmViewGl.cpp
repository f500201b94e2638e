#include "BmViewGl.h"

#include "BarApp.h"

CBmViewGl::CBmViewGl() : COpenGLBtn(false, false) {}

CBmViewGl::~CBmViewGl() = default;

bool CBmViewGl::refreshScene()
{
    resetScene();
    using FillFn = uint8_t (*)();
    auto fill = CModule::slotAs<FillFn>(BarApp().bar.GetGlFormwork5);
    bool filled = false;
    try {
        filled = fill && fill() != 0;
    } catch (...) {
        filled = false;
    }
    if (!filled) return false;
    GLCamera* view = camera();
    if (!scene || !view) return false;
    GLVector x, y, z;
    getViewAxes(x, y, z);
    view->setFromAxes(x, y, z);
    view->updateMatrix();
    zoomExtents(false);
    // The element may lie far from the origin: the scene transform brings it there, the entities stay.
    GLMatrix shift;
    scene->shiftToOrigin(shift, false);
    return true;
}
