/*
 * A push button that shows a three-dimensional scene and lets the user pan, zoom and orbit it with
 * the mouse. Subclassing the window builds the scene with one camera, viewport and light; the add
 * methods then hand it entities, optionally preceded by a name for selection. Mouse handlers turn
 * screen movement into camera steps according to mouseMode (1 pan, 2 zoom, 3 orbit) and invalidate
 * the window, and OnPaint renders the scene and draws the frame around the control. Camera methods
 * reach the camera through camera() and do nothing when it answers null.
 */
#include "COpenGLBtn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "GLCurves.h"
#include "GLException.h"
#include "GLLines.h"
#include "ui/menu.h"
#include "win/module.h"

namespace {

// Degrees per radian (180 / pi). An orbit drag divides its pixels by it, so one pixel turns the
// view by one degree.
constexpr double kDegree = 57.29577951308232;
// The value of HTCAPTION in WM_SETCURSOR.
constexpr UINT kHitCaption = 2;
constexpr int32_t kMenuGroup = 18;

// The scene owns what it was given; these were made for it and not handed over.
template <class... T>
void deleteAll(T*... objects) {
    (delete objects, ...);
}

// At a border of the desktop the cursor goes on from the opposite one, so a drag never runs out of room;
// the last point moves with it and the step of this move stays as it was.
bool wrapAtBorder(LONG& p, LONG& last, LONG low, LONG high) {
    // The new position is high - 2, not high - 1, because high - 1 would trigger the other branch
    // on the next move. With low 0, high 1920, p 0 and last 5, last becomes 1923 and p 1918: the
    // step is still -5.
    if (p == low) {
        last = last - p + (high - 2);
        p = high - 2;
        return true;
    }
    if (p == high - 1) {
        // With low 0, high 1920, p 1919 and last 1912, p becomes 7 and last 0, which keeps the
        // step of 7. p must be computed first, since it needs the old last.
        p = std::abs(low + last - p);
        last = low;
        return true;
    }
    return false;
}

}  // namespace

BEGIN_MESSAGE_MAP(COpenGLBtn, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

COpenGLBtn::COpenGLBtn(bool drawFrame, bool panAndWheel)
    : drawFrame(drawFrame), panAndWheel(panAndWheel), arrowCursor(LoadCursorW(nullptr, IDC_ARROW)) {}

COpenGLBtn::~COpenGLBtn() {
    delete scene;
    if (menuId != 0) menu.DestroyMenu();
}

// The scene is built here and not in the constructor because the viewport needs m_hWnd, which
// exists by now. A failed setup only clears glReady; the control is subclassed all the same.
void COpenGLBtn::PreSubclassWindow() {
    if (!setupScene()) glReady = false;
    CButton::PreSubclassWindow();
}

// Replaces an existing scene. On false, scene is still set but has received neither camera nor
// light, so a non-null scene does not prove that the setup succeeded.
bool COpenGLBtn::setupScene() {
    delete scene;
    scene = new GLScene;
    auto* cam = new (std::nothrow) GLCamera;
    auto* viewport = new (std::nothrow) GLViewportWin(m_hWnd);
    auto* light = new (std::nothrow) GLOmniLight(0);
    if (!cam || !viewport || !light) {
        // Some of the three may be null here; deleting a null pointer does nothing.
        deleteAll(cam, viewport, light);
        return false;
    }
    cam->setPerspective(false);
    cam->setAngles(0, 0, 0);
    cam->setDistance(0);
    cam->setTarget(GLVector(0, 0, 0));
    cam->setNearClip(1.0);
    cam->setFarClip(99999999.0);
    cam->updateMatrix();

    GLMaterial white;
    white.diffuse[0] = white.diffuse[1] = white.diffuse[2] = 1.0f;
    light->setMaterial(white);
    light->setFixedInScene(false);

    // Stays 0 when addViewport refuses the viewport and also when either call throws, so one test
    // below covers all these failures.
    uint32_t added = 0;
    try {
        scene->getMatLib().loadFromResource();
        added = scene->addViewport(viewport);
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
    } catch (...) {
    }
    if (added == 0) {
        // The camera and light are handed over only after the viewport was accepted, so at this
        // point all three still belong to this function.
        deleteAll(cam, viewport, light);
        return false;
    }
    scene->addCamera(cam);
    scene->addLight(light);
    return true;
}

// ---------------------------------------------------------------- entities

bool COpenGLBtn::addEntity(GLEntity* entity) {
    return scene && scene->addEntity(entity);
}

namespace {

// Adds the name (when not 0) and then the entity, which gets the selection width of the previews.
bool addNamed(COpenGLBtn& button, GLEntity* entity, int32_t name) {
    // The entity belongs to this function from the call on: the early exits delete it. A null
    // entity, from a failed nothrow allocation in the callers, ends here with false.
    if (!entity || !button.getScene()) {
        delete entity;
        return false;
    }
    // The marker goes in before its entity, and if it cannot be added the entity is dropped too,
    // so no entity appears without the name asked for.
    if (name != 0) {
        auto* marker = new (std::nothrow) GLName(name);
        if (!marker || !button.addEntity(marker)) {
            delete entity;
            return false;
        }
    }
    entity->setSelectedLineWidth(3.0f);
    return button.addEntity(entity);
}

}  // namespace

bool COpenGLBtn::addLine(const GLVector& start, const GLVector& end, int32_t material, int32_t name) {
    // Tested before the allocation, so that nothing is created for a control without a scene.
    if (!scene) return false;
    return addNamed(*this, new (std::nothrow) GLLine(start, end, material), name);
}

bool COpenGLBtn::addArc(const GLVector& start, const GLVector& end, double bulge, int32_t material, int32_t name) {
    if (!scene) return false;
    return addNamed(*this, new (std::nothrow) GLArc(start, end, bulge, material, 32), name);
}

bool COpenGLBtn::addArc(const GLVector& centre, double radius, double startAngle, double endAngle,
                        int32_t material, int32_t name) {
    if (!scene) return false;
    return addNamed(*this, new (std::nothrow) GLArc(centre, radius, startAngle, endAngle, material, 32), name);
}

bool COpenGLBtn::addCircle(const GLVector& centre, double radius, int32_t material, int32_t name) {
    if (!scene) return false;
    return addNamed(*this, new (std::nothrow) GLCircle(centre, GLZAxis, radius, material, 64), name);
}

bool COpenGLBtn::addEllipse(const GLVector& centre, const GLVector& majorAxis, const GLVector& normal, double ratio,
                            double startParam, double endParam, int32_t material, int32_t name) {
    if (!scene) return false;
    return addNamed(*this,
                    new (std::nothrow) GLEllipse(centre, majorAxis, normal, ratio, material, startParam, endParam, 64),
                    name);
}

bool COpenGLBtn::addSelectPoint(const GLVector& position, int32_t material, int32_t name) {
    if (!scene) return false;
    return addNamed(*this, new (std::nothrow) GLSelectPoint(position, material, 20.0, 0, GLXAxis, GLYAxis, GLZAxis),
                    name);
}

// Also puts the stored view axes back to the world axes, so a later resetView does not return to
// the view of the former contents.
void COpenGLBtn::resetScene() {
    if (!scene) return;
    scene->deleteAllEntities();
    scene->recalcExtents();
    viewAxisX = GLXAxis, viewAxisY = GLYAxis, viewAxisZ = GLZAxis;
    if (GLCamera* c = camera()) {
        c->setAngles(0, 0, 0);
        c->updateMatrix();
    }
    repaint();
}

void COpenGLBtn::selectName(int32_t number, bool repaintNow) {
    if (!scene) return;
    scene->selectName(number, 1, true);
    if (repaintNow) repaint();
}

void COpenGLBtn::setNameMaterial(int32_t number, int32_t material) {
    if (!scene) return;
    scene->setNameMaterial(number, material);
    repaint();
}

// ---------------------------------------------------------------- view

GLCamera* COpenGLBtn::camera() {
    return scene ? scene->getCurrentCamera() : nullptr;
}

// Only marks the client area invalid; the drawing happens in OnPaint when WM_PAINT arrives, so
// several calls in a row can end in one rendering. The window test allows calls before creation
// and after destruction.
void COpenGLBtn::repaint() {
    if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

int COpenGLBtn::minClientSide() const {
    // Zeroed so that a failing GetClientRect gives a side of 0 rather than a random value.
    RECT r{};
    ::GetClientRect(m_hWnd, &r);
    return std::min(r.right - r.left, r.bottom - r.top);
}

// Only stores the axes; the camera takes them over in resetView.
void COpenGLBtn::setViewAxes(const GLVector& x, const GLVector& y, const GLVector& z) {
    viewAxisX = x, viewAxisY = y, viewAxisZ = z;
}

void COpenGLBtn::getViewAxes(GLVector& x, GLVector& y, GLVector& z) const {
    x = viewAxisX, y = viewAxisY, z = viewAxisZ;
}

void COpenGLBtn::getZAxisParts(double& x, double& y, double& z) const {
    x = viewAxisZ.x, y = viewAxisZ.y, z = viewAxisZ.z;
}

void COpenGLBtn::resetView(bool repaintNow) {
    GLCamera* c = camera();
    if (!c) return;
    c->setFromAxes(viewAxisX, viewAxisY, viewAxisZ);
    c->updateMatrix();
    if (repaintNow) repaint();
}

// Turns the camera without touching the stored axes, so resetView still leads back to the view set
// by setViewAxes.
void COpenGLBtn::setViewDirection(const GLVector& direction, bool repaintNow) {
    GLCamera* c = camera();
    if (!c) return;
    GLVector x, y, z;
    MakeViewAxes(direction, x, y, z);
    c->setFromAxes(x, y, z);
    if (repaintNow) repaint();
}

void COpenGLBtn::updateView() {
    GLCamera* c = camera();
    if (!c) return;
    c->updateMatrix();
    repaint();
}

void COpenGLBtn::zoomExtents(bool repaintNow) {
    if (!camera()) return;
    // The viewport is applied before the fit, and the clipping is adjusted after it because the
    // fit changes the camera. scene needs no test here: camera() is null without one.
    if (GLViewport* viewport = scene->getCurrentViewport()) viewport->applyViewport();
    const double factor = 1.0;
    scene->fitToExtents(&factor);
    scene->adjustClipping();
    if (repaintNow) repaint();
}

double COpenGLBtn::getCameraAngleX() {
    GLCamera* c = camera();
    return c ? c->getAngleX() : 0.0;
}

double COpenGLBtn::getCameraAngleY() {
    GLCamera* c = camera();
    return c ? c->getAngleY() : 0.0;
}

double COpenGLBtn::getCameraAngleZ() {
    GLCamera* c = camera();
    return c ? c->getAngleZ() : 0.0;
}

void COpenGLBtn::pan(double dx, double dy) {
    GLCamera* c = camera();
    if (!c) return;
    // The casts cut fractions toward zero, so a step below one pixel has no effect.
    c->pan(static_cast<int>(dx), static_cast<int>(dy), minClientSide());
    repaint();
}

void COpenGLBtn::zoom(double k) {
    GLCamera* c = camera();
    if (!c) return;
    c->zoom(static_cast<int>(k), minClientSide());
    repaint();
}

// Like the other two orbit methods, neither updates the matrix nor repaints. The caller combines
// the turns it wants and ends with updateView, as OnMouseMove does.
void COpenGLBtn::orbitAboutX(double t) {
    if (GLCamera* c = camera()) c->orbitX(t);
}

void COpenGLBtn::orbitAboutY(double t) {
    if (GLCamera* c = camera()) c->orbitWorldY(t);
}

void COpenGLBtn::orbitAboutZ(double t) {
    if (GLCamera* c = camera()) c->orbitWorldZ(t);
}

// ---------------------------------------------------------------- settings

void COpenGLBtn::setHighlight(bool on, bool repaintNow) {
    highlight = on;
    if (repaintNow) repaint();
}

namespace {

// LoadCursorW gives shared cursors, which must not be destroyed; that is why the setters simply
// overwrite the old handles.
HCURSOR resourceCursor(UINT id) {
    return LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<uint16_t>(id)));
}

}  // namespace

void COpenGLBtn::setPanCursors(UINT idle, UINT pressed) {
    panCursor = resourceCursor(idle), panCursorPressed = resourceCursor(pressed);
}

void COpenGLBtn::setZoomCursors(UINT idle, UINT pressed) {
    zoomCursor = resourceCursor(idle), zoomCursorPressed = resourceCursor(pressed);
}

void COpenGLBtn::setOrbitCursors(UINT idle, UINT pressed) {
    orbitCursor = resourceCursor(idle), orbitCursorPressed = resourceCursor(pressed);
}

void COpenGLBtn::setPopupMenu(int32_t id, int32_t subMenu) {
    menuId = id, subMenuIndex = subMenu;
    // An id of 0 switches the popup off: OnRButtonDown then reports the click to the parent
    // instead.
    if (id == 0) return;
    menu.DestroyMenu();
    menu.Attach(LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<uint16_t>(id))));
    // The text service is found, never loaded, here: the loader plug-in owns its lifetime.
    if (HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll")) {
        using MenuFn = void (*)(HMENU, int32_t, int32_t);
        if (auto translate = reinterpret_cast<MenuFn>(reinterpret_cast<void*>(GetProcAddress(texts, "tzODBCMenu"))))
            translate(menu.GetSafeHmenu(), kMenuGroup, id);
    }
}

// ---------------------------------------------------------------- messages

void COpenGLBtn::OnPaint() {
    // Constructed before the scene test on purpose: its BeginPaint validates the update region,
    // and without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!scene) return;
    if (GLViewport* viewport = scene->getCurrentViewport()) {
        // The result is not tested, because false also means that this context was already
        // current.
        viewport->makeCurrent();
        float r = 0, g = 0, b = 0, a = 0;
        viewport->getClearColor(r, g, b, a);
        // The background is forced to black; a colour that differs only in alpha is left alone.
        if (r != 0 || g != 0 || b != 0) viewport->setClearColor(0, 0, 0, 1);
    }
    try {
        scene->render();
    } catch (...) {
        // An exception must not leave the message handler; this paint just ends, without the
        // frame.
        return;
    }
    if (!drawFrame) return;
    CWnd* parent = GetParent();
    if (!parent) return;
    CDC* parentDc = parent->GetDC();
    CPen pen;
    // Without the highlight the frame is drawn in the button face colour and wider, which covers a
    // red frame drawn earlier.
    if (highlight) pen.CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    else pen.CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNFACE));
    CPen* previous = parentDc->SelectObject(&pen);
    CRect r;
    GetWindowRect(&r);
    // The frame lies just outside the control, so it is drawn on the parent's DC in the parent's
    // client coordinates. A control at (10, 10) to (110, 60) gets lines from (9, 9) to (111, 61).
    parent->ScreenToClient(&r);
    parentDc->MoveTo(r.left - 1, r.top - 1);
    parentDc->LineTo(r.right + 1, r.top - 1);
    parentDc->LineTo(r.right + 1, r.bottom + 1);
    parentDc->LineTo(r.left - 1, r.bottom + 1);
    parentDc->LineTo(r.left - 1, r.top - 1);
    // The pen must be out of the DC before it is deleted.
    parentDc->SelectObject(previous);
    pen.DeleteObject();
    parent->ReleaseDC(parentDc);
}

BOOL COpenGLBtn::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, so it is not filled before the scene is rendered over it,
    // which would flicker.
    return TRUE;
}

void COpenGLBtn::showPressedCursor() {
    HCURSOR pressed = mouseMode == 1 ? panCursorPressed
                    : mouseMode == 2 ? zoomCursorPressed
                    : mouseMode == 3 ? orbitCursorPressed
                                     : nullptr;
    // A null handle would hide the cursor, so the arrow stands in for a mode without a pressed
    // cursor.
    SetCursor(pressed ? pressed : arrowCursor);
}

void COpenGLBtn::OnLButtonDown(UINT, CPoint point) {
    if (mouseMode != 0) {
        dragging = true;
        // Drags are tracked in screen coordinates, because the border test and SetCursorPos in
        // OnMouseMove use them.
        ClientToScreen(&point);
        lastPoint = point;
        previousCapture = ::SetCapture(m_hWnd);
        showPressedCursor();
    }
    // Wheel messages go to the window with the focus, so a control with wheel zoom takes it even
    // without being a tab stop.
    if ((GetStyle() & WS_TABSTOP) || panAndWheel) SetFocus();
}

void COpenGLBtn::OnLButtonUp(UINT, CPoint) {
    if (!dragging) return;
    dragging = false;
    ::SetCapture(previousCapture);
}

void COpenGLBtn::OnMButtonDown(UINT, CPoint point) {
    if (!panAndWheel) return;
    dragging = true;
    middleDrag = true;
    // The pan borrows mode 1 so that OnMouseMove needs no case of its own for the middle button;
    // OnMButtonUp puts the former mode back.
    savedMouseMode = mouseMode;
    mouseMode = 1;
    ClientToScreen(&point);
    lastPoint = point;
    previousCapture = ::SetCapture(m_hWnd);
}

void COpenGLBtn::OnMButtonUp(UINT, CPoint) {
    // Only the end of a pan this control's middle button began: any other release would reset the
    // left-button mode and hand the capture away in the middle of a drag.
    if (!middleDrag || !panAndWheel) return;
    middleDrag = false;
    mouseMode = savedMouseMode;
    savedMouseMode = 0;
    dragging = false;
    ::SetCapture(previousCapture);
}

void COpenGLBtn::OnMouseMove(UINT flags, CPoint point) {
    if (dragging && mouseMode != 0) {
        ClientToScreen(&point);
        RECT s{};
        ::GetWindowRect(GetDesktopWindow(), &s);
        // Both axes are evaluated in separate statements: joined by a short-circuit operator, a
        // wrap in x would skip the one in y when the cursor sits in a corner.
        const bool movedX = wrapAtBorder(point.x, lastPoint.x, s.left, s.right);
        const bool movedY = wrapAtBorder(point.y, lastPoint.y, s.top, s.bottom);
        const bool moved = movedX || movedY;
        if (moved) SetCursorPos(point.x, point.y);
        const double dx = point.x - lastPoint.x, dy = point.y - lastPoint.y;
        if (mouseMode == 1) {
            pan(dx, dy);
        } else if (mouseMode == 2) {
            zoom(dy);
        } else if (mouseMode == 3) {
            // Dragging 90 pixels to the right passes -90 / 57.2958 = -1.5708, a quarter turn in
            // radians.
            orbitAboutZ(-dx / kDegree);
            orbitAboutX(-dy / kDegree);
            updateView();
        }
        // After a wrap this is the position the cursor was moved to, so the mouse message caused
        // by SetCursorPos yields a step of 0.
        lastPoint = point;
    }
    CButton::OnMouseMove(flags, point);
}

BOOL COpenGLBtn::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Only the sign of delta counts: each message zooms by 25, the same as a zoom drag of 25
    // pixels, upward for a positive delta.
    if (panAndWheel) zoom(delta >= 0 ? -25 : 25);
    return CButton::OnMouseWheel(flags, delta, point);
}

BOOL COpenGLBtn::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (hitTest == kHitCaption) return CButton::OnSetCursor(window, hitTest, message);
    SetCursor(mouseMode == 1 ? panCursor
            : mouseMode == 2 ? zoomCursor
            : mouseMode == 3 ? orbitCursor
                             : arrowCursor);
    return TRUE;
}

void COpenGLBtn::OnRButtonDown(UINT flags, CPoint point) {
    CButton::OnRButtonDown(flags, point);
    CWnd* parent = GetParent();
    MSG msg{};
    msg.hwnd = m_hWnd;
    if (menuId == 0) {
        if (!parent) return;
        msg.message = WM_OPENGLBTN_RCLICK;
        msg.wParam = flags;
        // The parent's PreTranslateMessage is called directly, not through the queue. The pointer
        // refers to this handler's parameter, so it is valid only during the call; the point is in
        // client coordinates.
        msg.lParam = reinterpret_cast<LPARAM>(&point);
        parent->PreTranslateMessage(&msg);
        return;
    }
    ClientToScreen(&point);
    CMenu* popup = menu.GetSubMenu(subMenuIndex);
    if (!popup) return;
    if (parent) {
        msg.message = WM_OPENGLBTN_POPUPMENU;
        msg.lParam = reinterpret_cast<LPARAM>(popup);
        // Called before the menu opens, which lets the parent change the items of the popup passed
        // in lParam.
        parent->PreTranslateMessage(&msg);
    }
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, parent);
}
