/*
 * Fills an OpenGL preview with what the plug-ins draw, lets the user pick groups in it, and turns
 * it by means of a separate handle button. A load clears the scene, points the shared factory at
 * this control's kind of target, calls a plug-in function through its bound slot and then fits the
 * camera. Clicks change the look of a group at once and reach the parent window as posted
 * messages. The handle has no scene of its own: it turns mouse movement into orbits of the preview
 * that selected() returns.
 */
#include "ButtonGl.h"

#include "CModule.h"
#include "GLCamera.h"
#include "GLScene.h"
#include "MFormworkArx.h"
#include "PageSettings.h"
#include "PageView.h"
#include "SetViewFactory.h"
#include "CallFunctions.h"
#include "GLEntity.h"
#include "SetViewFrame.h"
#include "ui/bitmap.h"
#include "ui/gdi.h"

namespace {

constexpr double kDegree = 57.29577951308232;
constexpr UINT kMaskBitmap = 153, kPictureBitmap = 154, kDragCursor = 155, kIdleCursor = 156;

using GetGLCutsNewFn = bool (*)(bool includeFormwork, const double* direction);
using VisibilityForGLNewFn = bool (*)(bool includeFormwork, int32_t visible, int32_t hidden);
using LoadElementFn = void (*)(int32_t index, uint8_t flag);
using LoadBarToSlideFn = bool (*)(int32_t sample);

}  // namespace

BEGIN_MESSAGE_MAP(CButtonGl, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CButtonGl::CButtonGl(int32_t kind) : COpenGLBtn(false, false), targetKind(kind)
{
    setPanCursors(160, 159);
    setZoomCursors(158, 157);
}

// With `loaded` cleared the next load call fills the scene again; while it is set, the loads that
// test it return true without calling the plug-in.
void CButtonGl::resetScene()
{
    COpenGLBtn::resetScene();
    loaded = false;
}

// `markLoaded` is false for the sample bars, so that every request for a sample loads anew.
void CButtonGl::finishLoad(bool resetToAxes, bool markLoaded)
{
    if (resetToAxes) resetView(false);
    // The fit puts the camera's target on the centre of the extents, which is what the views turn about;
    // the scene is not moved as well, since not every entity moves with a shift and the fit would then
    // frame where the scene was.
    scene->recalcExtents();
    zoomExtents(true);
    if (markLoaded) loaded = true;
}

bool CButtonGl::loadViewCuts(const double* viewVector)
{
    if (!ready()) return false;
    // A different `viewVector` has no effect while the scene counts as loaded; call resetScene
    // first.
    if (loaded) return true;
    // The scene is emptied before the plug-in is bound: after a failure the preview stays without
    // the old content, and `loaded` is still false, so the next call tries again.
    clearScene();
    MBarArx bar;
    if (!bar.bindAll()) return false;
    // The factory is shared, so its target is set right before each plug-in call; another preview
    // may have loaded in between.
    SetViewFactory().target = targetKind;
    SetViewFactory().counter = 0;
    if (!CModule::slotAs<GetGLCutsNewFn>(bar.GetGLCutsNew)(true, viewVector)) return false;
    finishLoad(true, true);
    return true;
}

bool CButtonGl::loadCutVisibility(int32_t visible, int32_t hidden)
{
    if (!ready()) return false;
    if (loaded) return true;
    // OnLButtonDown toggles between these two looks, so they are kept together with the scene that
    // was loaded with them.
    visibleLook = visible, hiddenLook = hidden;
    clearScene();
    MBarArx bar;
    if (!bar.bindAll()) return false;
    SetViewFactory().target = targetKind;
    SetViewFactory().counter = 0;
    if (!CModule::slotAs<VisibilityForGLNewFn>(bar.VisibilityForGLNew)(true, visible, hidden)) return false;
    finishLoad(true, true);
    return true;
}

bool CButtonGl::loadElement(int32_t index)
{
    if (!ready()) return false;
    if (loaded) return true;
    clearScene();
    MFormworkArx formwork;
    if (!formwork.bindAll()) return false;
    SetViewFactory().target = targetKind;
    // The plug-in function returns nothing, so true from this method means only that the call was
    // made.
    CModule::slotAs<LoadElementFn>(formwork.LoadElement)(index, 1);
    // With `keepView` set the orientation survives a change of element, but the fit to the new
    // extents still takes place.
    finishLoad(!keepView, true);
    return true;
}

bool CButtonGl::loadBarsForSlide(int32_t kind)
{
    if (!ready()) return false;
    scene->setRenderMode(2);
    clearScene();
    CModule summary(u"PvReoBarSummary.orx", true);
    void* slot = nullptr;
    if (!summary.resolve(slot, "LoadBarToSlide")) return false;
    SetViewFactory().target = targetKind;
    // `slot` points into the module, so it is called while `summary` is still in scope.
    if (!CModule::slotAs<LoadBarToSlideFn>(slot)(kind)) return false;
    finishLoad(true, false);
    return true;
}

// Takes over size, target and angles, or nothing at all when either camera is missing. The other
// preview needs only a scene, while this one must be ready. No repaint is requested here.
void CButtonGl::copyCamera(CButtonGl& other)
{
    GLCamera* mine = ready() ? camera() : nullptr;
    GLCamera* theirs = other.scene ? other.camera() : nullptr;
    if (!mine || !theirs) return;
    double w, h, x, y, z;
    theirs->getViewSize(w, h);
    theirs->getAngles(x, y, z);
    mine->setViewSize(w, h);
    mine->setTarget(*theirs->getTarget());
    mine->setAngles(x, y, z);
    mine->updateMatrix();
}

// The vector runs from the target to the eye and is not normalised: an eye at (0, 0, 10) and a
// target at (0, 0, 4) give (0, 0, 6). On false `direction` is left untouched.
bool CButtonGl::getViewDirection(double direction[3])
{
    GLCamera* c = ready() ? camera() : nullptr;
    if (!c) return false;
    const GLVector eye = *c->getEyePosition();
    const GLVector target = *c->getTarget();
    direction[0] = eye.x - target.x;
    direction[1] = eye.y - target.y;
    direction[2] = eye.z - target.z;
    return true;
}

bool CButtonGl::readCamera(PreviewCamera& out)
{
    GLCamera* c = ready() ? camera() : nullptr;
    if (!c) return false;
    PreviewCamera read;
    c->getViewSize(read.width, read.height);
    c->getAngles(read.angleX, read.angleY, read.angleZ);
    const GLVector target = *c->getTarget();
    read.targetX = target.x, read.targetY = target.y, read.targetZ = target.z;
    // Assigned only when everything is read, so a missing camera leaves the caller's record as it
    // was.
    out = read;
    return true;
}

void CButtonGl::applyCamera(const PreviewCamera& value, bool size, bool orientation)
{
    GLCamera* c = scene ? camera() : nullptr;
    if (!c) return;
    if (size) c->setViewSize(value.width, value.height);
    // A call for the size alone ends here, without updating the matrix or repainting.
    if (!orientation) return;
    c->setAngles(value.angleX, value.angleY, value.angleZ);
    c->setTarget(GLVector(value.targetX, value.targetY, value.targetZ));
    c->updateMatrix();
    repaint();
}

void CButtonGl::restoreCamera()
{
    if (!scene || !camera()) return;
    const std::optional<PageSettings> settings = LoadPageSettings();
    if (!settings) return;
    if (settings->camera) {
        applyCamera(*settings->camera, true, true);
    } else if (settings->size) {
        // The other fields keep their defaults and are not read, because the orientation is not
        // applied.
        PreviewCamera size;
        size.width = settings->size->first, size.height = settings->size->second;
        applyCamera(size, true, false);
    }
}

// Kind 0 selects the group and ignores `value`; the other kinds give the group the material
// `value`.
void CButtonGl::markGroup(int32_t group, int32_t value)
{
    if (!scene) return;
    if (targetKind != 0)
        scene->setNameMaterial(group, value);
    else
        scene->selectName(group, 1, true);
    repaint();
}

void CButtonGl::hideFormwork(bool hide)
{
    if (!scene) return;
    int32_t first = -1;
    if (!scene->findName(currentGroup, &first) || first < 0) return;
    const int64_t count = scene->getEntityCount();
    // A name entity opens a group and the entities behind it belong to it until a name with
    // another number. With group 5 named at 3 and 6 and group 8 named at 8, the entities 4, 5 and
    // 7 are changed and the loop stops at 8.
    for (int64_t i = first + 1; i < count; ++i) {
        GLEntity* entity = scene->getEntity(i);
        if (!entity) continue;
        if (GLName* name = GLName::cast(entity)) {
            if (name->getNumber() != currentGroup) break;
            continue;
        }
        entity->setHidden(hide);
    }
    repaint();
}

int32_t CButtonGl::pickAt(CPoint point)
{
    if (!scene) return -1;
    try {
        // OpenGL works on the context that is current in the thread, which may be that of another
        // preview.
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        return scene->pickName(point.x, point.y);
    } catch (...) {
        return -1;
    }
}

void CButtonGl::notify(WPARAM notice, int32_t group)
{
    // Posted rather than sent, so the parent reacts after the mouse handler has returned.
    if (CWnd* parent = GetParent()) parent->PostMessage(WM_SETVIEW_PREVIEW, notice, static_cast<LPARAM>(group));
}

void CButtonGl::OnLButtonDown(UINT flags, CPoint point)
{
    if (mouseMode != 0) {
        COpenGLBtn::OnLButtonDown(flags, point);
        return;
    }
    const int32_t group = pickAt(point);
    if (group == -1 || group == currentGroup) return;
    if (targetKind == 0) {
        scene->selectName(group, 1, true);
        repaint();
        notify(kGroupClicked, group);
        return;
    }
    int32_t look = 0;
    scene->getNameMaterial(group, look);
    // With looks 3 for visible and 7 for hidden, 3 becomes 7, and 7 or any other look becomes 3.
    const int32_t next = look == visibleLook ? hiddenLook : visibleLook;
    if (!page) return;
    const int row = page->findCutItem(group);
    if (row < 0) return;
    // Only hiding is refused, and the test comes before the material is set, so a refusal leaves
    // scene and list in step.
    if (next == hiddenLook && page->isCurrentCut(page->cutName(row))) {
        CallMsgBoxEx(page->GetSafeHwnd(), SetViewText(kCurrentCutText).c_str(), MB_ICONEXCLAMATION);
        return;
    }
    scene->setNameMaterial(group, next);
    repaint();
    notify(kCutToggled, group);
}

void CButtonGl::OnLButtonDblClk(UINT flags, CPoint point)
{
    if (mouseMode != 0) {
        COpenGLBtn::OnLButtonDblClk(flags, point);
        return;
    }
    // Windows delivers the first press of a double click as an ordinary button-down. For the other
    // kinds the second press does nothing, so a double click toggles a cut once.
    if (targetKind != 0) return;
    const int32_t group = pickAt(point);
    if (group == -1 || group == currentGroup) return;
    scene->selectName(group, 1, true);
    repaint();
    notify(kGroupDoubleClicked, group);
}

// ---------------------------------------------------------------- rotate handle

BEGIN_MESSAGE_MAP(CButtonBmp, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CButtonBmp::CButtonBmp()
{
    mask.LoadBitmap(kMaskBitmap);
    picture.LoadBitmap(kPictureBitmap);
    // The cursors come from the resource library in force at construction, so the handle must be
    // created while that is the right one.
    idleCursor = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kIdleCursor));
    dragCursor = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kDragCursor));
}

CButtonBmp::~CButtonBmp() = default;

void CButtonBmp::PreSubclassWindow() { CButton::PreSubclassWindow(); }

void CButtonBmp::DrawItem(LPDRAWITEMSTRUCT) {}

void CButtonBmp::OnPaint()
{
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_3DDKSHADOW),
                   face = GetSysColor(COLOR_3DFACE);
    // Four rings of one pixel, each as top-left and bottom-right colour: a raised edge, two in the
    // face colour and a sunken edge. A client area of 40 by 40 leaves 32 by 32 for the picture.
    const COLORREF frames[4][2] = {{light, dark}, {face, face}, {face, face}, {dark, light}};
    for (const auto& frame : frames) {
        dc.Draw3dRect(&r, frame[0], frame[1]);
        r.DeflateRect(1, 1);
    }
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // MERGEPAINT turns the target white where the mask is black and keeps it where the mask is
    // white; SRCAND then puts the picture on the white part. The order matters, as the picture
    // needs the white ground.
    for (auto [bitmap, rop] : {std::pair<CBitmap*, DWORD>{&mask, MERGEPAINT}, {&picture, SRCAND}}) {
        if (!bitmap->GetSafeHandle()) continue;
        BITMAP size{};
        bitmap->GetObject(sizeof size, &size);
        CBitmap* previous = memory.SelectObject(bitmap);
        dc.StretchBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, size.bmWidth, size.bmHeight, rop);
        // A bitmap must be out of the device context before that is destroyed.
        memory.SelectObject(previous);
    }
}

BOOL CButtonBmp::OnSetCursor(CWnd*, UINT, UINT)
{
    ::SetCursor(dragging ? dragCursor : idleCursor);
    return TRUE;
}

void CButtonBmp::OnLButtonDown(UINT, CPoint point)
{
    dragging = true;
    ::GetCursorPos(&start);
    ::SetCursor(dragCursor);
    // Read before SetCapture replaces it, so that OnLButtonUp can give the capture back.
    previousCapture = ::GetCapture();
    SetCapture();
    ClientToScreen(&point);
    reference = point;
}

void CButtonBmp::dragTo(CPoint point)
{
    CRect desktop;
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    bool wrapped = false;
    // Lets a drag go on past the edge of the desktop by moving the cursor to the other side while
    // `ref - p` stays the same. On a desktop from 0 to 1920, p = 0 with ref = 5 becomes 1918 and
    // 1923; p = 1919 with ref = 1900 becomes 19 and 0.
    auto wrap = [&](LONG& p, LONG& ref, LONG low, LONG high) {
        if (p == low) {
            ref += (high - 2 - p);
            p = high - 2;
            wrapped = true;
        } else if (p == high - 1) {
            LONG moved = low + (ref - p);
            if (moved < 0) moved = -moved;
            p = moved;
            ref = low;
            wrapped = true;
        }
    };
    wrap(point.x, reference.x, desktop.left, desktop.right);
    wrap(point.y, reference.y, desktop.top, desktop.bottom);
    if (wrapped) ::SetCursorPos(point.x, point.y);
    // One pixel counts as one degree, given in radians: 90 pixels to the left make 90 / 57.2958 =
    // 1.5708.
    const double horizontal = (reference.x - point.x) / kDegree;
    const double vertical = (reference.y - point.y) / kDegree;
    if (COpenGLBtn* preview = selected()) {
        preview->orbitAboutY(horizontal);
        preview->orbitAboutX(vertical);
        preview->updateView();
    }
    // SetCursorPos brings another mouse move at the new place; as the reference is already there,
    // it turns nothing.
    reference = point;
}

void CButtonBmp::OnMouseMove(UINT, CPoint point)
{
    if (!dragging) return;
    ClientToScreen(&point);
    dragTo(point);
}

void CButtonBmp::OnLButtonUp(UINT, CPoint)
{
    if (!dragging) return;
    // Cleared before the cursor jumps back to where the drag began, or the mouse move from that
    // jump would turn the preview.
    dragging = false;
    ::ReleaseCapture();
    // The earlier owner of the capture may have been destroyed during the drag.
    if (previousCapture && ::IsWindow(previousCapture)) ::SetCapture(previousCapture);
    ::SetCursorPos(start.x, start.y);
    if (COpenGLBtn* preview = selected()) preview->updateView();
}
