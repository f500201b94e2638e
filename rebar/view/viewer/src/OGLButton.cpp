/*
 * Runs an OpenGL view inside a button window. The first paint starts a loader thread; objects
 * arrive through addObject, and kMsgLoaderView messages have the view fitted, clipped or centred.
 * Mouse and menu change the camera or the scene and mostly just invalidate the window, so the
 * drawing is done in OnPaint, which the bitmap export also calls directly. During a drag a slow
 * paint makes the next one coarser, and the first paint after the drag restores full detail. The
 * loader must be stopped before the scene is emptied or deleted.
 */
#include "OGLButton.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "BMPExportDlg.h"
#include "GLException.h"
#include "Properties.h"
#include "TZViewDlg.h"
#include "ui/afxdlgs.h"
#include "ui/commdlg.h"
#include "ui/menu.h"
#include "win/crt.h"
#include "win/module.h"
#include "win/thread.h"
#include "gl/wgl.h"

namespace {

// Red sits in the lowest byte: 0x808000 splits into red 0, green 128 and blue 128.
constexpr int GetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr int32_t kTextGroup = 26;
constexpr UINT kMenuId = 131;
constexpr int kLensMenu = 12, kDensityMenu = 13;
constexpr UINT kHitCaption = 2;
constexpr int32_t kContrastMaterial = 7;

struct LensItem {
    int mm;
    UINT id;
};
constexpr LensItem kLenses[] = {{15, 40016}, {20, 40018}, {24, 40019}, {28, 40020}, {35, 40021},
                                {50, 40022}, {85, 40023}, {135, 40024}, {200, 40025}};

HCURSOR resourceCursor(UINT id) {
    return LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<uint16_t>(id)));
}

// Rz(-z) Ry(-y) Rx(-x): the camera's view directions in the world.
GLMatrix viewToWorld(const GLCamera& c) {
    GLMatrix m, rz, ry, rx;
    // Negated angles in reverse order give the inverse of the Rx Ry Rz rotation that
    // fillCameraRecord builds for the way from world to view.
    rz.setRotationZ(-c.getAngleZ());
    ry.setRotationY(-c.getAngleY());
    rx.setRotationX(-c.getAngleX());
    m.multiply(rz).multiply(ry).multiply(rx);
    return m;
}

// 18 / mm is the tangent of half the angle: 50 mm gives 2 * atan(0.36), about 0.691 radians or
// 39.6 degrees.
double fieldOfViewOfLens(double mm) { return 2.0 * std::atan(18.0 / mm); }

}  // namespace

BEGIN_MESSAGE_MAP(OGLButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MBUTTONDOWN()
    ON_WM_MBUTTONUP()
    ON_WM_MBUTTONDBLCLK()
    ON_WM_RBUTTONDOWN()
    ON_WM_RBUTTONUP()
    ON_WM_RBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_SETCURSOR()
    ON_WM_SIZE()
    ON_COMMAND_RANGE(40001, 40025, OnMenuCommand)
    ON_MESSAGE(kMsgLoaderView, OnLoaderView)
END_MESSAGE_MAP()

OGLButton::OGLButton() : arrowCursor(LoadCursorW(nullptr, IDC_ARROW)) {}

// The order matters: the loader ends first, then no new request can find this view, then fog and
// light are read from the scene, and only then is the scene deleted.
OGLButton::~OGLButton() {
    stopLoader();
    ClearFactoryTarget(this);
    if (threadHandle) CloseHandle(threadHandle);
    if (scene) saveFogAndLight();
    delete scene;
}

void OGLButton::stopLoader() {
    if (!threadHandle) return;
    DWORD code = 0;
    // A thread that has already ended needs no message. The handle stays open either way; closing
    // it is left to the caller.
    if (!GetExitCodeThread(threadHandle, &code) || code != STILL_ACTIVE) return;
    // The thread answers between batches; it must be gone before the scene it fills is touched.
    restarting = true;
    if (DWORD id = threadId.load()) PostThreadMessageW(id, kMsgLoaderStop, 0, 0);
    WaitForSingleObject(threadHandle, INFINITE);
    restarting = false;
}

void OGLButton::saveFogAndLight() {
    // The stored record is read first, so the settings not held by the scene are written back
    // unchanged. The scene must exist; the destructor checks that.
    ViewerSettings s = LoadViewerSettings();
    s.fog = scene->isFog() ? 1 : 0;
    s.fogType = scene->getFogMode();
    scene->getFogRange(s.fogStart, s.fogEnd);
    s.fogDensity = scene->getFogDensity();
    scene->getFogColor(s.fogColor[0], s.fogColor[1], s.fogColor[2], s.fogColor[3]);
    if (GLLight* light = scene->getLight(0)) {
        GLMaterial m;
        light->getMaterial(m);
        std::copy(m.diffuse, m.diffuse + 4, s.lightDiffuse);
        std::copy(m.ambient, m.ambient + 4, s.lightAmbient);
        std::copy(m.specular, m.specular + 4, s.lightSpecular);
    }
    StoreViewerSettings(s);
}

void OGLButton::PreSubclassWindow() {
    CButton::PreSubclassWindow();
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // Inside the viewer dialog the settings it holds are used; a view without an owner reads the
    // registry itself.
    const ViewerSettings s = owner ? owner->settings : LoadViewerSettings();
    auto* cam = new (std::nothrow) GLCamera;
    auto* viewport = new (std::nothrow) GLViewportWin(m_hWnd);
    auto* light = new (std::nothrow) GLOmniLight(0);
    if (!scene) scene = new (std::nothrow) GLScene2D_3D;
    // If one allocation fails the others are freed here; deleting a null pointer does nothing. The
    // scene is kept, but has no camera, so the camera methods return at once.
    if (!cam || !viewport || !light || !scene) {
        delete cam, delete viewport, delete light;
        return;
    }
    GLMaterial m;
    std::copy(s.lightDiffuse, s.lightDiffuse + 4, m.diffuse);
    std::copy(s.lightAmbient, s.lightAmbient + 4, m.ambient);
    std::copy(s.lightSpecular, s.lightSpecular + 4, m.specular);
    light->setMaterial(m);
    // The light is not tied to the scene: it keeps its direction relative to the viewer while the
    // model is turned.
    light->setFixedInScene(false);
    light->setDirectional(true);
    light->setPosition(GLVector(1, 1, 5));

    scene->setUseDisplayList(owner && owner->displayLists == 1);
    scene->setFog(s.fog != 0);
    scene->setFogMode(s.fogType);
    scene->setFogRange(s.fogStart, s.fogEnd);
    scene->setFogDensity(s.fogDensity);
    scene->setFogColor(s.fogColor[0], s.fogColor[1], s.fogColor[2], s.fogColor[3]);

    // Stays 0 when loading the materials or adding the viewport throws, which sends viewport,
    // camera and light to the deletion below. Otherwise the scene takes all three over and they
    // must not be freed here.
    uint32_t added = 0;
    try {
        scene->getMatLib().loadFromResource();
        added = scene->addViewport(viewport);
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
    } catch (...) {
    }
    if (added == 0) {
        delete cam, delete viewport, delete light;
    } else {
        scene->addCamera(cam);
        scene->addLight(light);
    }

    panCursor = resourceCursor(129), zoomCursor = resourceCursor(130);
    panPressedCursor = resourceCursor(131), zoomPressedCursor = resourceCursor(132);
    if (menu.Attach(LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kMenuId)))) {
        // The text service is found, never loaded, here.
        if (HMODULE texts = GetModuleHandleW(u"PvReoODBC.dll")) {
            using MenuFn = void (*)(HMENU, int32_t, int32_t);
            if (auto translate = reinterpret_cast<MenuFn>(reinterpret_cast<void*>(GetProcAddress(texts, "tzODBCMenu"))))
                translate(menu.GetSafeHmenu(), kTextGroup, kMenuId);
        }
    }
    // A new window is to be painted: its first paint starts the loading.
    Invalidate(FALSE);
}

BOOL OGLButton::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_MOUSEWHEEL) {
        // One wheel notch forward is 120, so the amount is -60; on a 1080 pixel high screen that
        // brings the view about 5.6 percent nearer.
        zoom(static_cast<short>(HIWORD(msg->wParam)) / -2.0);
        return TRUE;
    }
    return CButton::PreTranslateMessage(msg);
}

GLCamera* OGLButton::camera() { return scene ? scene->getCurrentCamera() : nullptr; }

void OGLButton::repaint() {
    // This only marks the window, so several changes in a row end in one paint. The background is
    // not erased, since the scene clears the whole surface itself.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

// ---------------------------------------------------------------- objects and camera

bool OGLButton::addObject(GLEntity* object, int32_t group) {
    // On false the object still belongs to the caller.
    return scene && FileViewerObject(*scene, object, group);
}

void OGLButton::setCameraAxes(const GLVector& x, const GLVector& y, const GLVector& z) {
    if (GLCamera* c = camera()) c->setFromAxes(x, y, z);
}

void OGLButton::lookAlong(const GLVector& direction) {
    GLCamera* c = camera();
    if (!c) return;
    GLVector x, y, z;
    MakeViewAxes(direction, x, y, z);
    c->setFromAxes(x, y, z);
}

void OGLButton::fitView() {
    if (!camera()) return;
    // The extents count the layers shown, which the scene otherwise learns only when painted.
    scene->setLayers(layers);
    const double factor = 1.0;
    scene->fitToExtents(&factor);
    // The fit moves the camera: clip planes set for where it looked before (the drawing's own view, which
    // may lie kilometres away) would cut away everything it now shows.
    scene->adjustClipping();
}

void OGLButton::zoomExtents() {
    fitView();
    repaint();
}

void OGLButton::adjustClipping() {
    if (!camera()) return;
    scene->setLayers(layers);
    scene->adjustClipping();
}

void OGLButton::centerScene() {
    if (!scene) return;
    scene->setLayers(layers);
    GLMatrix m;
    scene->centerExtents(m, false);
}

void OGLButton::updateCamera() {
    if (GLCamera* c = camera()) c->updateMatrix();
}

double OGLButton::getCameraAngleX() {
    GLCamera* c = camera();
    return c ? c->getAngleX() : 0.0;
}

double OGLButton::getCameraAngleY() {
    GLCamera* c = camera();
    return c ? c->getAngleY() : 0.0;
}

void OGLButton::rotateAboutWorldZ(double angle) {
    GLCamera* c = camera();
    if (!c) return;
    GLVector x, y, z;
    // The camera's axes are turned in world coordinates, so the model spins about its vertical
    // whatever the tilt.
    c->getAxes(x, y, z);
    GLMatrix r;
    r.setRotationZ(angle);
    x.transformVector(r), y.transformVector(r), z.transformVector(r);
    c->setFromAxes(x, y, z);
}

void OGLButton::rotateAboutViewX(double angle) {
    GLCamera* c = camera();
    if (!c) return;
    GLMatrix r;
    r.setRotationX(angle);
    // Taken before setFromAxes changes the angles it is built from.
    const GLMatrix toWorld = viewToWorld(*c);
    GLVector axes[3] = {GLVector(1, 0, 0), GLVector(0, 1, 0), GLVector(0, 0, 1)};
    for (GLVector& a : axes) {
        // The unit axes are turned first in view space and then carried into the world. The other
        // way round, the turn would be about the world's X axis.
        a.transformVector(r);
        a.transformVector(toWorld);
    }
    c->setFromAxes(axes[0], axes[1], axes[2]);
}

void OGLButton::setCameraDistance(double d) {
    if (GLCamera* c = camera()) c->setDistance(d);
}

void OGLButton::setCameraTarget(const GLVector& p) {
    if (GLCamera* c = camera()) c->setTarget(p);
}

void OGLButton::setViewSize(double width, double height) {
    if (GLCamera* c = camera()) c->setViewSize(width, height);
}

void OGLButton::setPerspective(bool on) {
    if (GLCamera* c = camera()) c->setPerspective(on);
}

double OGLButton::getFieldOfView() {
    GLCamera* c = camera();
    return c ? c->getFieldOfView() : 0.0;
}

void OGLButton::setFieldOfView(double radians) {
    GLCamera* c = camera();
    if (!c) return;
    c->setFieldOfView(radians);
    repaint();
}

double OGLButton::getLensLength() {
    GLCamera* c = camera();
    // The inverse of fieldOfViewOfLens: 90 degrees gives 18 / tan(45 degrees) = 18 mm. Without a
    // camera the answer is 0, which is no valid lens.
    return c ? 18.0 / std::tan(c->getFieldOfView() / 2.0) : 0.0;
}

void OGLButton::setLensLength(double mm) {
    // NaN falls to the shortest lens rather than into the camera.
    if (!(mm >= kMinLensLength)) mm = kMinLensLength;
    mm = std::min(mm, kMaxLensLength);
    setFieldOfView(fieldOfViewOfLens(mm));
}

void OGLButton::setRenderMode(int32_t mode) {
    if (scene) scene->setRenderMode(mode);
}

// Also switches the contrast material so that its objects stay visible. The window is not
// repainted here; that is up to the caller.
void OGLButton::setBackgroundColor(COLORREF colour) {
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    if (!viewport) return;
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    viewport->makeCurrent();
    viewport->setClearColor(r / 255.0f, g / 255.0f, b / 255.0f, 1.0f);
    if (GLMaterial* m = scene->getMatLib().getMaterial(kContrastMaterial)) {
        // One channel above 128 is enough for black. The default background 0x808000 reaches
        // exactly 128 in two channels and so gets white.
        const float v = r > 128 || g > 128 || b > 128 ? 0.0f : 1.0f;
        m->diffuse[0] = m->diffuse[1] = m->diffuse[2] = v;
    }
}

COLORREF OGLButton::getBackgroundColor() {
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    if (!viewport) return 0;
    float r = 0, g = 0, b = 0, a = 0;
    viewport->getClearColor(r, g, b, a);
    // The fraction is cut off, not rounded: 0.5 gives 127.
    auto byte = [](float v) { return static_cast<BYTE>(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
    return RGB(byte(r), byte(g), byte(b));
}

void OGLButton::chooseBackgroundColor(CWnd* parent) {
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    if (!viewport) return;
    // The colour dialog needs room for sixteen custom colours; they start black and are forgotten
    // after the call.
    COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = parent ? parent->GetSafeHwnd() : ::GetParent(m_hWnd);
    cc.rgbResult = getBackgroundColor();
    cc.lpCustColors = custom;
    cc.Flags = 0x183;
    if (!ChooseColorW(&cc)) return;
    viewport->makeCurrent();
    viewport->setClearColor(GetRValue(cc.rgbResult) / 255.0f, GetGValue(cc.rgbResult) / 255.0f,
                            GetBValue(cc.rgbResult) / 255.0f, 1.0f);
    repaint();
}

void OGLButton::fillCameraRecord(ViewCameraRecord& record) {
    GLCamera* c = camera();
    if (!c) return;
    // The view's Z axis, as long as the camera's distance, turned into the world: the record's
    // direction carries the distance in its length.
    GLVector direction(0, 0, c->getDistance());
    direction.transformVector(viewToWorld(*c));
    GLVector centre(c->getEyePosition());
    centre.moveToCoordinatePlane(direction);
    GLMatrix toView, rx, ry, rz;
    rx.setRotationX(c->getAngleX());
    ry.setRotationY(c->getAngleY());
    rz.setRotationZ(c->getAngleZ());
    // The rotation from world to view, so the centre point is stored in view coordinates while
    // direction and target stay in world coordinates.
    toView.multiply(rx).multiply(ry).multiply(rz);
    centre.transformPoint(toView);
    const GLVector* target = c->getTarget();
    for (int i = 0; i < 3; ++i) {
        record.viewDirection[i] = direction[i];
        record.centrePoint[i] = centre[i];
        record.target[i] = (*target)[i];
    }
    record.perspective = c->isPerspective() ? 1 : 0;
    record.lensLength = static_cast<float>(18.0f / std::tan(static_cast<float>(c->getFieldOfView()) / 2.0f));
    // What the window shows: the larger view size across its short side, the window's aspect along the other,
    // as the projection draws it.
    bool wide = false;
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    const double aspect = viewport ? viewport->getAspectRatioOriented(wide) : 1.0;
    const double side = std::max(c->getViewWidth(), c->getViewHeight());
    // With a side of 200 and an aspect of 1.5 a wide window gives 300 by 200, a tall one 200 by
    // 300 (width by height).
    record.height = wide ? side : side * aspect;
    record.width = wide ? side * aspect : side;
}

void OGLButton::zoom(double amount) {
    GLCamera* c = camera();
    if (!c) return;
    const int h = std::max(1, GetSystemMetrics(SM_CYSCREEN));
    // The amount counts as a share of the screen's height: 108 pixels down on a 1080 pixel screen
    // enlarge distance or view size by 10 percent.
    const double x = amount / h;
    if (c->isPerspective()) {
        c->setDistance(c->getDistance() + c->getDistance() * x);
        c->updateMatrix();
    } else {
        // In parallel projection the distance does not change the size of the picture, so the view
        // size is scaled instead.
        c->setViewSize(c->getViewWidth() * (1 + x), c->getViewHeight() * (1 + x));
    }
    repaint();
}

void OGLButton::pan(double dx, double dy) {
    GLCamera* c = camera();
    if (!c) return;
    const double fx = dx / std::max(1, GetSystemMetrics(SM_CXSCREEN));
    const double fy = dy / std::max(1, GetSystemMetrics(SM_CYSCREEN));
    const double m = std::max(c->getViewWidth(), c->getViewHeight());
    // The target moves against the drag so that the picture follows the cursor; Y keeps its sign
    // because screen Y runs downwards. With a view size of 200, 192 pixels to the right on a 1920
    // pixel screen give -20.
    GLVector offset(-m * fx, m * fy, 0);
    // The matrix holds rotations only, so this turns the offset into world directions without
    // shifting it.
    offset.transformPoint(viewToWorld(*c));
    c->setTarget(*c->getTarget() + offset);
    c->updateMatrix();
    repaint();
}

// ---------------------------------------------------------------- painting and loading

void OGLButton::OnPaint() {
    // Constructed before the early return on purpose: it validates the window, and without that
    // Windows would send the paint message again and again.
    CPaintDC dc(this);
    if (painting) return;
    painting = true;
    // The first paint outside a drag undoes the degradation: every object is drawn again, in the
    // mode saved before the first drop. A saved mode of -1 means there was none.
    if (scene && !interacting) {
        scene->setDrawStep(1);
        if (savedRenderMode != -1) {
            scene->setRenderMode(savedRenderMode);
            savedRenderMode = -1;
        }
    }
    const long t0 = win::clock();
    const int32_t rate = std::clamp(frameRate, 1, 30);
    if (scene) {
        // The limit is a moment on the millisecond clock: at 8 frames a second it lies 125 ms
        // after the start of this paint.
        if (interacting && degradation) scene->setTimeLimit(static_cast<int32_t>(t0 + 1000 / rate));
        scene->setLayers(layers);
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        try {
            // An exception must end here, or it would leave the window procedure with the painting
            // flag still set and no later paint would draw.
            scene->render();
        } catch (...) {
        }
    }
    if (!loadingStarted) {
        const bool blend = owner && owner->blending == 1;
        if (scene) {
            scene->setBlend(blend);
            // Line smoothing takes effect only together with blending, as smoothed edges are
            // blended into the background.
            scene->setLineSmooth(blend && owner->lineSmoothing == 1);
        }
        startLoader();
        loadingStarted = true;
    }
    const double frameTime = (win::clock() - t0) / 1000.0;
    // The limit belongs to this paint alone; left in place, it would cut short later drawing.
    if (scene) scene->setTimeLimit(-1);
    // Too slow a frame costs one step of detail: first the render mode goes down by one, and at
    // mode 0 the draw step goes up, so that the next paint draws every second object, then every
    // third.
    if (scene && interacting && degradation && frameTime > 1.0 / rate) {
        const int32_t mode = scene->getRenderMode();
        if (mode > 0) {
            // Saved on the first drop only: after going from 2 to 1 to 0 the drag's end brings
            // back 2.
            if (savedRenderMode == -1) savedRenderMode = mode;
            scene->setRenderMode(mode - 1);
        } else {
            scene->setDrawStep(scene->getDrawStep() + 1);
        }
    }
    painting = false;
}

void OGLButton::startLoader() {
    if (threadHandle) {
        stopLoader();
        CloseHandle(threadHandle);
        threadHandle = nullptr;
    }
    DWORD id = 0;
    // The thread works on this very object, so the view must outlive it; the destructor waits for
    // it through stopLoader.
    threadHandle = CreateThread(nullptr, 0, LoaderThreadProc, this, 0, &id);
    if (threadHandle) threadId = id;
}

LRESULT OGLButton::OnLoaderView(WPARAM what, LPARAM) {
    // The value is a set of bits, so one message can ask for several of these steps.
    if (what & kLoaderFitPlaceholder) zoomExtents();
    if (what & kLoaderClipAndCentre) {
        adjustClipping();
        centerScene();
        repaint();
    }
    // A drawing far from the origin would show nothing until fitted by hand.
    if ((what & kLoaderEnd) && !fittedOnce) {
        // Only the first finished load fits the view. A reload at another density keeps the camera
        // where the user has put it.
        fittedOnce = true;
        if (!(what & kLoaderFitPlaceholder)) zoomExtents();
    }
    return 0;
}

void OGLButton::setDensity(int32_t value) {
    // Only one loader may read: a running one is stopped and waited for before the scene is emptied.
    stopLoader();
    density = value;
    if (scene) scene->clearAll();
    // The next paint finds the flag down and starts a new loader, which fills the emptied scene.
    loadingStarted = false;
    repaint();
}

// ---------------------------------------------------------------- mouse

void OGLButton::beginDrag(CPoint point, bool middle) {
    dragging = true;
    middleDrag = middle;
    ::GetCursorPos(&pressPosition);
    // The previous owner of the capture is remembered for endDrag. With the capture held, moves
    // and the release arrive even when the cursor is outside the window.
    previousCapture = ::SetCapture(m_hWnd);
    ClientToScreen(&point);
    // Kept in screen coordinates, as OnMouseMove compares and wraps the cursor there.
    lastPosition = point;
    interacting = true;
}

void OGLButton::OnLButtonDown(UINT, CPoint point) {
    if (dragging) return;
    beginDrag(point, false);
    const int32_t mode = owner ? owner->navigationMode : 0;
    SetCursor(mode == 0 ? panPressedCursor : zoomPressedCursor);
}

void OGLButton::OnMButtonDown(UINT, CPoint point) {
    if (dragging) return;
    beginDrag(point, true);
    if (owner) {
        // The middle button pans in either navigation mode: the mode is set to 0 for the drag and
        // put back on release.
        savedNavigationMode = owner->navigationMode;
        owner->navigationMode = 0;
    }
    SetCursor(panPressedCursor);
}

void OGLButton::endDrag() {
    dragging = false;
    const int32_t mode = owner ? owner->navigationMode : 0;
    SetCursor(mode == 0 ? panCursor : zoomCursor);
    ::SetCapture(previousCapture);
    ::SetCursorPos(pressPosition.x, pressPosition.y);
    // Cleared before the repaint, so that paint restores full detail. The cursor has just gone
    // back to where the button was pressed, however far the drag ran.
    interacting = false;
    repaint();
}

void OGLButton::OnLButtonUp(UINT, CPoint) {
    // Releasing the button that did not start the drag does not end it.
    if (!dragging || middleDrag) return;
    endDrag();
}

void OGLButton::OnMButtonUp(UINT, CPoint) {
    if (!dragging || !middleDrag) return;
    // Restored before endDrag, which picks the cursor by this mode.
    if (owner) owner->navigationMode = savedNavigationMode;
    middleDrag = false;
    endDrag();
}

void OGLButton::OnMButtonDblClk(UINT, CPoint) { zoomExtents(); }

void OGLButton::OnMouseMove(UINT flags, CPoint point) {
    if (dragging) {
        POINT cursor = point;
        ::ClientToScreen(m_hWnd, &cursor);
        // Must come before the differences are taken: it moves both positions together, so a jump
        // across the desktop does not count as movement.
        WrapCursorAtDesktop(cursor, lastPosition);
        const double dx = cursor.x - lastPosition.x, dy = cursor.y - lastPosition.y;
        if ((owner ? owner->navigationMode : 0) == 0)
            pan(dx, dy);
        else
            zoom(dy);
        lastPosition = cursor;
    }
    CButton::OnMouseMove(flags, point);
}

BOOL OGLButton::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    if (hitTest == kHitCaption) {
        SetCursor(arrowCursor);
        return TRUE;
    }
    const bool pan = (owner ? owner->navigationMode : 0) == 0;
    if (dragging)
        SetCursor(pan ? panPressedCursor : zoomPressedCursor);
    else
        SetCursor(pan ? panCursor : zoomCursor);
    (void)window, (void)message;
    // TRUE stops Windows from replacing the cursor with the window class's own.
    return TRUE;
}

// The GL surface takes the window's size when its context is made current: it is made current afresh.
void OGLButton::rebindSurface() {
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    if (!viewport) return;
    // The context is released only if it is this view's; making a context current that already is
    // could leave the old size in place.
    if (wglGetCurrentContext() == viewport->getContext()) wglMakeCurrent(nullptr, nullptr);
    viewport->applyViewport();
}

void OGLButton::OnSize(UINT type, int cx, int cy) {
    CButton::OnSize(type, cx, cy);
    rebindSurface();
}

// The window itself is brought to the picture's size, painted and read back, then window, frame
// and viewport return to their former state.
void OGLButton::exportBitmap() {
    GLViewport* viewport = scene ? scene->getCurrentViewport() : nullptr;
    if (!viewport) return;
    BMPExportDlg dialog(this);
    if (dialog.DoModal() != IDOK) return;
    const RECT r = dialog.getResultRect();
    const std::u16string path = dialog.getPath();
    HWND frame = ::GetParent(m_hWnd);
    WINDOWPLACEMENT own{}, frames{};
    // GetWindowPlacement needs the structure's length filled in beforehand.
    own.length = frames.length = sizeof(WINDOWPLACEMENT);
    ::GetWindowPlacement(m_hWnd, &own);
    if (frame) ::GetWindowPlacement(frame, &frames);
    WINDOWPLACEMENT maximised = frames;
    constexpr UINT kRestoreToMaximized = 0x2;
    maximised.showCmd = SW_SHOWMAXIMIZED;
    maximised.flags |= kRestoreToMaximized;

    viewport->setRect(r.left, r.right, r.top, r.bottom);
    // From here until the export is done the viewport uses the rectangle just set instead of the
    // client area.
    viewport->setUseClientRect(false);
    const LONG style = frame ? ::GetWindowLongW(frame, GWL_STYLE) : 0;
    // Without caption and borders, and maximised, the frame leaves room for a picture as large as
    // the screen.
    if (frame) {
        ::SetWindowLongW(frame, GWL_STYLE, style & ~static_cast<LONG>(WS_OVERLAPPEDWINDOW));
        ::SetWindowPlacement(frame, &maximised);
    }
    ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOOWNERZORDER);
    rebindSurface();
    // Called directly because an invalidated window would be painted only later, after the pixels
    // had been read.
    OnPaint();
    viewport->makeCurrent();
    viewport->saveBitmap(r.left, r.right, r.top, r.bottom, path.c_str());

    viewport->setUseClientRect(true);
    // The style goes back before the placement, so the frame takes its old rectangle with its
    // caption and borders on.
    if (frame) {
        ::SetWindowLongW(frame, GWL_STYLE, style);
        ::SetWindowPlacement(frame, &frames);
    }
    ::SetWindowPlacement(m_hWnd, &own);
    rebindSurface();
    OnPaint();
}

// ---------------------------------------------------------------- context menu

void OGLButton::checkMenu(CMenu& popup) {
    GLCamera* c = camera();
    const bool persp = c && c->isPerspective();
    popup.CheckMenuItem(40002, MF_BYCOMMAND | (persp ? MF_CHECKED : MF_UNCHECKED));
    popup.CheckMenuItem(40001, MF_BYCOMMAND | (persp ? MF_UNCHECKED : MF_CHECKED));
    popup.EnableMenuItem(kLensMenu, MF_BYPOSITION | (persp ? MF_ENABLED : MF_GRAYED));
    // A density other than 2, 4 or 8 has no item, and the ticks are then left as they are.
    const UINT densityItem = density == 2 ? 40008 : density == 4 ? 40009 : density == 8 ? 40010 : 0;
    if (densityItem)
        for (UINT id = 40008; id <= 40010; ++id)
            popup.CheckMenuItem(id, MF_BYCOMMAND | (id == densityItem ? MF_CHECKED : MF_UNCHECKED));
    const int32_t mode = scene ? scene->getRenderMode() : 3;
    // Mode 3, also assumed without a scene, has no menu item and leaves the three ticks untouched.
    if (mode >= 0 && mode <= 2)
        for (UINT id = 40003; id <= 40005; ++id)
            popup.CheckMenuItem(id, MF_BYCOMMAND | (id == 40003u + mode ? MF_CHECKED : MF_UNCHECKED));
    if (persp) {
        // A lens set from the menu comes back a hair short (50 gives 49.99999...): the truncation takes
        // that rounding error along, not a shorter lens.
        const int mm = static_cast<int>(getLensLength() + 1e-6);
        for (const LensItem& l : kLenses)
            popup.CheckMenuItem(l.id, MF_BYCOMMAND | (l.mm == mm ? MF_CHECKED : MF_UNCHECKED));
    }
    const bool panMode = (owner ? owner->navigationMode : 0) == 0;
    popup.CheckMenuItem(40012, MF_BYCOMMAND | (panMode ? MF_CHECKED : MF_UNCHECKED));
    popup.CheckMenuItem(40013, MF_BYCOMMAND | (panMode ? MF_UNCHECKED : MF_CHECKED));
}

void OGLButton::OnRButtonDown(UINT, CPoint point) {
    CMenu* popup = menu.GetSafeHmenu() ? menu.GetSubMenu(0) : nullptr;
    if (!popup) return;
    // The ticks are brought up to date at every opening, since dialog buttons and the properties
    // change the same state.
    checkMenu(*popup);
    ClientToScreen(&point);
    popup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

void OGLButton::OnMenuCommand(UINT id) {
    switch (id) {
    case 40001:
    case 40002:
        if (owner) {
            // The dialog's box is set first and its handler called next, so a menu choice takes
            // the same path as the button and both agree.
            owner->setPerspectiveBox(id == 40002);
            owner->onPerspective();
        }
        return;
    case 40003:
    case 40004:
    case 40005:
        if (owner) {
            owner->setDrawModeRadio(static_cast<int32_t>(id - 40003));
            owner->onDrawMode(1058);
        }
        return;
    case 40008: setDensity(2); return;
    case 40009: setDensity(4); return;
    case 40010: setDensity(8); return;
    case 40012:
    case 40013:
        if (owner) owner->setNavigationMode(id == 40012 ? 0 : 1);
        return;
    case 40007:
        if (owner) {
            Properties properties(owner);
            properties.DoModal();
        }
        return;
    case 40014: zoomExtents(); return;
    case 40015: exportBitmap(); return;
    default: break;
    }
    // Any id the switch did not handle is looked up among the lenses: 40022 sets 50 mm, and an id
    // not in the table does nothing.
    for (const LensItem& l : kLenses)
        if (l.id == id) setLensLength(l.mm);
}
