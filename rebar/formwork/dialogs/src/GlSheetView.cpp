/*
 * Shows an OpenGL scene inside a dialog button and lets the user pan, zoom or pick a named edge in
 * it. COpenGLBtn fills and frames the scene, with each name added as a marker entity ahead of the
 * shape it belongs to. GlSheetView adds a right-click menu that sets mouseMode, which in turn
 * decides the cursors and whether a left press picks. A picked name goes to the parent window as
 * kEdgePicked. Adding entities and fitting the view do nothing while scene is null.
 */
#include "GlSheetView.h"

#include <new>

#include "FormworkApp.h"
#include "GLScene.h"
#include "GLViewport.h"
#include "ProcAddress.h"
#include "PvReoODBC.h"

namespace FormworkDialogs {

namespace {

constexpr UINT kHitCaption = 2;
constexpr double kWheelStep = 25;

}  // namespace

// The leading :: matters: this class shares its name with its global base, and without it the map
// would chain to itself. Handlers that call CButton directly step over the global class.
BEGIN_MESSAGE_MAP(COpenGLBtn, ::COpenGLBtn)
    ON_WM_SIZE()
    ON_WM_MOUSEWHEEL()
    ON_WM_SETCURSOR()
    ON_WM_RBUTTONDOWN()
END_MESSAGE_MAP()

COpenGLBtn::COpenGLBtn(bool drawFrame, bool wheel, bool createOnSubclass)
    : ::COpenGLBtn(drawFrame, wheel), createOnSubclass(createOnSubclass)
{
}

void COpenGLBtn::PreSubclassWindow()
{
    // Without a parent the control shows nothing and is not ready.
    glReady = createOnSubclass && GetParent() && setupScene();
    CButton::PreSubclassWindow();
}

void COpenGLBtn::OnSize(UINT type, int cx, int cy)
{
    CButton::OnSize(type, cx, cy);
    if (!scene) return;
    if (GLViewport* viewport = scene->getCurrentViewport()) viewport->applyViewport();
}

BOOL COpenGLBtn::OnMouseWheel(UINT, short delta, CPoint)
{
    // A negative delta zooms by +25, any other by -25. The message counts as handled even when
    // panAndWheel is off.
    if (panAndWheel) zoom(delta < 0 ? kWheelStep : -kWheelStep);
    return TRUE;
}

BOOL COpenGLBtn::OnSetCursor(CWnd* window, UINT hitTest, UINT message)
{
    return CButton::OnSetCursor(window, hitTest, message);
}

void COpenGLBtn::OnRButtonDown(UINT flags, CPoint point) { CButton::OnRButtonDown(flags, point); }

// Takes over entity: it is deleted when there is no scene or when its marker cannot be added. Name
// 0 adds no marker, and a null entity with a nonzero name adds the marker alone.
bool COpenGLBtn::addNamedEntity(GLEntity* entity, int32_t name)
{
    if (!scene) {
        delete entity;
        return false;
    }
    if (name != 0) {
        auto* marker = new (std::nothrow) GLName(name);
        if (!marker || !addEntity(marker)) {
            delete marker;
            delete entity;
            return false;
        }
    }
    if (!entity) return true;
    entity->setLineWidths(2.0f, 4.0f);
    return addEntity(entity);
}

void COpenGLBtn::zoomExtents(bool repaintNow, double factor)
{
    if (!scene) return;
    if (GLViewport* viewport = scene->getCurrentViewport()) {
        viewport->makeCurrent();
        viewport->applyViewport();
    }
    scene->recalcExtents();
    scene->fitToExtents(&factor);
    scene->adjustClipping();
    if (repaintNow) repaint();
}

// Ratio of the font's full height to that of a capital B, so that a label's height can mean the
// height of its capitals. If the metrics give 1.0 and B measures 0.8, the result is 1.25, and a
// label asked for at 100 gets 125. An invalid or flat glyph box gives 1.0.
double COpenGLBtn::capitalScale(GLTextStyle& style)
{
    GLTextMetrics metrics{};
    style.getTextMetrics(1.0, metrics);
    GLExtents glyph;
    style.getCharExtents(1.0, 'B', glyph);
    GLVector top, bottom;
    glyph.getMax(top);
    glyph.getMin(bottom);
    const double capital = glyph.isValid() ? top.y - bottom.y : 0;
    return capital > 0 ? metrics.height / capital : 1.0;
}

int32_t COpenGLBtn::createTextStyle(double& height, const char16_t* face)
{
    if (!scene) return 0;
    auto* style = new (std::nothrow) GLTextStyle;
    if (!style) return 0;
    style->setFaceName(face);
    height *= capitalScale(*style);
    return static_cast<int32_t>(scene->addTextStyle(style)) - 1;
}

BEGIN_MESSAGE_MAP(GlSheetView, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_MBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_SETCURSOR()
    ON_COMMAND(GlSheetView::kNoMode, onNoMode)
    ON_COMMAND(GlSheetView::kPanMode, onPanMode)
    ON_COMMAND(GlSheetView::kZoomMode, onZoomMode)
    ON_COMMAND(GlSheetView::kFit, onFit)
END_MESSAGE_MAP()

GlSheetView::GlSheetView() : COpenGLBtn(false, false, true)
{
    // GetModuleHandleW finds PvReoODBC.dll only if the process has already loaded it; otherwise
    // the menu keeps the texts of its resource.
    if (popup.LoadMenu(kMenu))
        if (HMODULE odbc = GetModuleHandleW(u"PvReoODBC.dll"))
            if (auto translate = GetProcAs<decltype(&tzODBCMenu)>(odbc, "tzODBCMenu"))
                translate(popup.GetSafeHmenu(), kDialogGroup, static_cast<int32_t>(kMenu));
    arrow = LoadCursorW(nullptr, IDC_ARROW);
}

GlSheetView::~GlSheetView() { popup.DestroyMenu(); }

void GlSheetView::setPanCursors(UINT pressed, UINT hover)
{
    panPressed = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(pressed));
    panHover = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(hover));
}

void GlSheetView::setZoomCursors(UINT pressed, UINT hover)
{
    zoomPressed = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(pressed));
    zoomHover = LoadCursorW(AfxGetResourceHandle(), MAKEINTRESOURCEW(hover));
}

void GlSheetView::clearScene(bool repaintNow)
{
    resetScene();
    if (repaintNow && GetSafeHwnd()) repaint();
}

void GlSheetView::addLabel(const char16_t* text, const GLVector& position, double height, int32_t name)
{
    if (!scene) return;
    int32_t styleIndex = -1;
    double scale = 1.0;
    for (uint32_t i = 0; i < scene->getTextStyleCount(); ++i)
        if (GLTextStyle* style = scene->getTextStyle(i)) {
            styleIndex = static_cast<int32_t>(i);
            scale = capitalScale(*style);
            break;
        }
    // With no style to reuse, createTextStyle multiplies the 1.0 in scale by the new font's ratio,
    // so scale means the same on both paths.
    if (styleIndex < 0) styleIndex = createTextStyle(scale, u"Arial");
    auto* marker = new (std::nothrow) GLName(name);
    if (!marker || !addEntity(marker)) {
        delete marker;
        return;
    }
    auto* label = new (std::nothrow) GLText(text, 7);
    if (!label) return;
    label->setTextStyle(styleIndex);
    label->height = scale * height;
    label->position = position;
    if (!addEntity(label)) delete label;
}

void GlSheetView::showPressCursor()
{
    HCURSOR pressed = mouseMode == 1 ? panPressed : mouseMode == 2 ? zoomPressed : nullptr;
    SetCursor(pressed ? pressed : arrow);
}

void GlSheetView::OnLButtonDown(UINT flags, CPoint point)
{
    SetFocus();
    if (mouseMode != 0) {
        ::COpenGLBtn::OnLButtonDown(flags, point);
        showPressCursor();
        return;
    }
    if (scene) {
        const int32_t name = scene->pickName(point.x, point.y);
        if (name >= 1)
            if (CWnd* parent = GetParent()) {
                // The parent's PreTranslateMessage is called directly, not through the queue, so
                // the pick is dealt with before the base class sees the press. Names count from 1
                // and lParam from 0: name 1 arrives as 0.
                MSG msg{};
                msg.hwnd = m_hWnd;
                msg.message = kEdgePicked;
                msg.lParam = name - 1;
                parent->PreTranslateMessage(&msg);
            }
    }
    ::COpenGLBtn::OnLButtonDown(flags, point);
}

void GlSheetView::OnMButtonDown(UINT flags, CPoint point)
{
    ::COpenGLBtn::OnMButtonDown(flags, point);
    if (panAndWheel) showPressCursor();
}

void GlSheetView::OnRButtonDown(UINT, CPoint point)
{
    CMenu* menu = popup.GetSafeHmenu() ? popup.GetSubMenu(0) : nullptr;
    if (!menu) return;
    ClientToScreen(&point);
    // The marks are set again at each opening because mouseMode may have changed since the last
    // one. With this window as the menu's owner, the chosen command reaches the ON_COMMAND entries
    // above.
    menu->CheckMenuItem(kPanMode, MF_BYCOMMAND | (mouseMode == 1 ? MF_CHECKED : MF_UNCHECKED));
    menu->CheckMenuItem(kZoomMode, MF_BYCOMMAND | (mouseMode == 2 ? MF_CHECKED : MF_UNCHECKED));
    menu->TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

BOOL GlSheetView::OnSetCursor(CWnd*, UINT hitTest, UINT)
{
    HCURSOR hover = hitTest == kHitCaption ? nullptr : mouseMode == 1 ? panHover : mouseMode == 2 ? zoomHover : nullptr;
    SetCursor(hover ? hover : arrow);
    // TRUE ends the handling here, so default processing does not put another cursor in place of
    // this one.
    return TRUE;
}

void GlSheetView::onPanMode()
{
    mouseMode = 1;
    setPanCursors(kPanCursor, kPanCursor);
}

void GlSheetView::onZoomMode()
{
    mouseMode = 2;
    setZoomCursors(kZoomCursor, kZoomCursor);
}

}  // namespace FormworkDialogs
