/*
 * Fills two OpenGL previews of a bar from points that the edit plug-in delivers through callbacks.
 * The callbacks carry no context, so a global pointer names the preview being filled, and Filling
 * sets and clears it around the call. loadBar and buildPreview reset the scene, register the
 * preview and call describeBar; the callbacks then append the line segments. Clicks are resolved
 * by pick names: a GLName placed in the scene names the entities added after it.
 */
#include "EditPreviews.h"

#include <cmath>
#include <memory>
#include <new>

#include "EditDllApp.h"
#include "GLLines.h"
#include "GlRequests.h"
#include "SceneEntities.h"

// Null except while the plug-in is describing a bar; points that arrive at another time are
// ignored.
CAnchorGL* currentAnchorPreview = nullptr;
CChangeVertexGL* currentVertexPreview = nullptr;

namespace {

// The first point of a polyline: a pick marker of -1 before it, so that the bar's lines answer no pick.
bool startPolyline(COpenGLBtn& preview)
{
    std::unique_ptr<GLName> name(new (std::nothrow) GLName(-1));
    // The scene takes ownership only when addEntity succeeds, so the pointer is released after
    // that and a refused entity is deleted here. The other builders follow the same pattern.
    if (!name || !preview.addEntity(name.get())) return false;
    name.release();
    return true;
}

bool addSegment(COpenGLBtn& preview, const GLVector& from, const GLVector& to)
{
    std::unique_ptr<GLLine> line(new (std::nothrow) GLLine(from, to, 2));
    if (!line || !preview.addEntity(line.get())) return false;
    line.release();
    return true;
}

void fit(COpenGLBtn& preview)
{
    preview.resetView(false);
    preview.zoomExtents(false);
}

COpenGLBtn* previewBeingFilled()
{
    // The anchor preview takes precedence if both are registered.
    if (currentAnchorPreview) return currentAnchorPreview;
    return currentVertexPreview;
}

void fitBeingFilled()
{
    if (currentAnchorPreview)
        currentAnchorPreview->fitView();
    else if (currentVertexPreview)
        currentVertexPreview->fitView();
}

bool readVector(const double* p, GLVector& v)
{
    if (!p) return false;
    v = GLVector(p[0], p[1], p[2]);
    return true;
}

}  // namespace

bool CAnchorGL::addPoint(const GLVector& point)
{
    if (!getScene()) return false;
    if (!started) {
        // The first point draws nothing and only opens the polyline, so four points give one name
        // marker and three lines. If the marker fails, started stays false and the next point
        // counts as the first.
        first = last = point;
        if (!startPolyline(*this)) return false;
        started = true;
        return true;
    }
    if (!addSegment(*this, last, point)) return false;
    last = point;
    return true;
}

void CAnchorGL::fitView() { fit(*this); }

namespace {
constexpr double kPi = 3.14159265358979323846;

// An angle of 3/2 pi turned by pi is 5/2 pi and comes back as pi/2. Negative angles pass
// unchanged.
double belowFullTurn(double angle)
{
    while (angle >= 2 * kPi) angle -= 2 * kPi;
    return angle;
}

// The registration lasts exactly as long as the plug-in's call, whichever way it ends.
template <class Preview>
struct Filling {
    Filling(Preview*& slot, Preview* preview) : slot(slot) { slot = preview; }
    ~Filling() { slot = nullptr; }
    Preview*& slot;
};

using EditBarPreviewFn = uint8_t (*)(void* id, void (*callback)(const double*, int32_t), double*, double*);

// The edit plug-in's description of the bar through the callback; false when it cannot be had.
bool describeBar(void* objectId, void (*callback)(const double*, int32_t), double& angle1, double& angle2)
{
    MEditArx plugin;
    if (!plugin.bindAll()) return false;
    // An exception from the plug-in becomes an ordinary failure, so callers have just one case to
    // handle.
    try {
        return CModule::slotAs<EditBarPreviewFn>(plugin.EditBarPreview)(objectId, callback, &angle1, &angle2) != 0;
    } catch (...) {
        return false;
    }
}
}  // namespace

void CAnchorGL::setAngles(double start, double end)
{
    barStart = storedStart = start;
    barEnd = storedEnd = end;
}

void CAnchorGL::getAngles(double& start, double& end)
{
    // An arrow that no longer stands at the bar's angle has been flipped by a click, and the
    // stored angle is then turned by half a turn: pi/2 is returned as 3/2 pi. An arrow not yet
    // built counts as not flipped.
    const double startNow = startArrow ? startArrow->getAngle() : barStart;
    const double endNow = endArrow ? endArrow->getAngle() : barEnd;
    if (startNow != barStart) storedStart = belowFullTurn(storedStart + kPi);
    if (endNow != barEnd) storedEnd = belowFullTurn(storedEnd + kPi);
    start = storedStart;
    end = storedEnd;
}

bool CAnchorGL::loadBar(void* objectId)
{
    resetScene();
    started = false;
    // The arrows belong to the scene that was just reset, so the pointers are dropped and
    // showArrows builds new ones.
    startArrow = endArrow = nullptr;
    bool read = false;
    {
        // The inner block ends the registration before the repaint.
        Filling<CAnchorGL> fill(currentAnchorPreview, this);
        read = describeBar(objectId, AnchorPreviewPoint, barStart, barEnd);
    }
    if (read) repaint();
    return read;
}

void CAnchorGL::showArrows(int32_t mode)
{
    GLScene* scene = getScene();
    if (!scene) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    // One twentieth of the client width: 20 for a width of 400.
    const double size = (client.right - client.left) / 20.0;
    GLVector x, y, z;
    getViewAxes(x, y, z);
    auto build = [&](int32_t name, const GLVector& at, double angle) -> GLArrow* {
        // The marker goes in before its arrow, so that a pick on the arrow returns 0 for the start
        // or 1 for the end, as OnLButtonDown expects.
        std::unique_ptr<GLName> marker(new (std::nothrow) GLName(name));
        if (!marker || !addEntity(marker.get())) return nullptr;
        marker.release();
        std::unique_ptr<GLArrow> arrow(new (std::nothrow) GLArrow(at, 4, size, x, y, z, angle, false));
        if (!arrow || !addEntity(arrow.get())) return nullptr;
        return arrow.release();
    };
    // Each arrow is built once per loaded bar, and later calls only show or hide it. The positions
    // come from first and last, so the bar must be loaded before.
    if (!startArrow) startArrow = build(0, first, barStart);
    if (!endArrow) endArrow = build(1, last, barEnd);
    // Bit 1 shows the start arrow and bit 2 the end arrow; 3 shows both and 0 neither.
    if (startArrow) startArrow->setHidden((mode & 1) == 0);
    if (endArrow) endArrow->setHidden((mode & 2) == 0);
    scene->recalcExtents();
    repaint();
    ::UpdateWindow(m_hWnd);
}

void CChangeVertexGL::addPreviewPoint(const GLVector& point, uint8_t vertex)
{
    if (!getScene()) return;
    if (started) {
        if (!addSegment(*this, last, point)) return;
        last = point;
    } else {
        last = point;
        if (!startPolyline(*this)) return;
        started = true;
    }
    // Only points flagged by the plug-in get a marker; the others just shape the line.
    if (vertex) vertexPoints.push_back(point);
}

void CChangeVertexGL::fitView() { fit(*this); }

BEGIN_MESSAGE_MAP(CAnchorGL, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CAnchorGL::OnLButtonDown(UINT, CPoint point)
{
    if (locked || !getScene()) return;
    const int32_t name = getScene()->pickName(point.x, point.y);
    GLArrow* arrow = name == 0 ? startArrow : name == 1 ? endArrow : nullptr;
    if (!arrow) return;
    const double bar = name == 0 ? barStart : barEnd;
    // The click toggles between two values and goes back to bar itself instead of adding pi again.
    // The exact comparisons here and in getAngles depend on that, since repeated additions would
    // leave rounding errors.
    arrow->setAngle(arrow->getAngle() == bar ? belowFullTurn(bar + kPi) : bar);
    repaint();
    ::UpdateWindow(m_hWnd);
}

bool CChangeVertexGL::buildPreview(void* objectId)
{
    resetScene();
    started = false;
    vertexPoints.clear();
    {
        Filling<CChangeVertexGL> fill(currentVertexPreview, this);
        double angle1 = 0, angle2 = 0;
        // The early return also clears the registration, through the destructor of fill.
        if (!describeBar(objectId, VertexPreviewPoint, angle1, angle2)) return false;
        // The markers follow when all lines are in, as their names would otherwise apply to later
        // segments and make these answer picks.
        addVertexMarkers();
    }
    if (GLScene* scene = getScene()) {
        GLMatrix shift;
        // Only the centring is wanted; the matrix is not read afterwards.
        scene->centerExtents(shift, false);
    }
    return true;
}

void CChangeVertexGL::addVertexMarkers()
{
    if (!getScene()) return;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const double size = (client.right - client.left) / 20.0;
    GLVector x, y, z;
    getViewAxes(x, y, z);
    for (size_t i = 0; i < vertexPoints.size(); ++i) {
        // The name is the index in vertexPoints, so a picked name can serve directly as
        // selectedVertex.
        std::unique_ptr<GLName> name(new (std::nothrow) GLName(static_cast<int32_t>(i)));
        if (!name || !addEntity(name.get())) return;
        name.release();
        std::unique_ptr<GLSelectPoint> marker(new (std::nothrow) GLSelectPoint(vertexPoints[i], 1, size, 0, x, y, z));
        if (!marker || !addEntity(marker.get())) return;
        marker.release();
    }
}

void CChangeVertexGL::setVertexPicking(bool on)
{
    // The choice is kept even when there is no window or scene yet to show it.
    picking = on;
    if (!m_hWnd || !getScene()) return;
    GLScene* scene = getScene();
    if (on) {
        scene->selectName(static_cast<int32_t>(selectedVertex), 1, true);
    } else {
        // The scene's selection by name ignores -1: every entity is cleared here.
        for (uint32_t i = 0; i < scene->getEntityCount(); ++i)
            if (GLEntity* entity = scene->getEntity(i)) entity->setSelected(false);
    }
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

BEGIN_MESSAGE_MAP(CChangeVertexGL, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CChangeVertexGL::OnLButtonDown(UINT, CPoint point)
{
    // No orbit drag here: a click picks a bend.
    if (!picking || !getScene()) return;
    const int32_t name = getScene()->pickName(point.x, point.y);
    // -1 is also the name of the bar's own line, so a click on it keeps the present selection.
    if (name == -1) return;
    selectedVertex = static_cast<uint32_t>(name);
    selectName(name, true);
    if (CWnd* parent = GetParent()) {
        // The parent gets the message by a direct call, not through the queue, so it is handled
        // before this returns. It carries no vertex number, which is why selectedVertex is set
        // first.
        MSG msg{};
        msg.hwnd = m_hWnd;
        msg.message = kMsgVertexPicked;
        parent->PreTranslateMessage(&msg);
    }
}

void AnchorPreviewPoint(const double* point, int32_t)
{
    if (currentAnchorPreview && point) currentAnchorPreview->addPoint(GLVector(point[0], point[1], point[2]));
}

void VertexPreviewPoint(const double* point, int32_t vertex)
{
    if (currentVertexPreview && point)
        currentVertexPreview->addPreviewPoint(GLVector(point[0], point[1], point[2]), static_cast<uint8_t>(vertex));
}

void AddPreviewObject(int32_t kind, va_list& args)
{
    try {
        GLEntity* built = nullptr;
        switch (kind) {
        case kGlViewAxes: {
            GLVector axes[3];
            bool ok = true;
            // readVector stands before ok, so all three pointers are taken from the list even when
            // an earlier one was null.
            for (GLVector& axis : axes) ok = readVector(va_arg(args, const double*), axis) && ok;
            COpenGLBtn* preview = previewBeingFilled();
            if (!ok || !preview) return;
            preview->setViewAxes(axes[0], axes[1], axes[2]);
            fitBeingFilled();
            return;
        }
        case kGlObjectMark:
            // The object, its colour and flag are not used: the mark only keeps the object's primitives
            // out of the picks, as the bar's own line is.
            va_arg(args, void*);
            va_arg(args, int32_t);
            va_arg(args, int);
            built = new (std::nothrow) GLName(-1);
            break;
        case kGlLine:
        case kGlTriangle:
        case kGlQuad:
        case kGlShell:
        case kGlPolygonArray:
        case kGlMesh: built = SceneEntityFromArgs(kind, args); break;
        default: return;
        }
        // An entity that no preview accepts, or that arrives while none is being filled, is
        // deleted here.
        std::unique_ptr<GLEntity> owned(built);
        COpenGLBtn* preview = previewBeingFilled();
        if (owned && preview && preview->addEntity(owned.get())) owned.release();
    } catch (...) {
        // A request that cannot be met (memory for a huge mesh) is dropped: nothing goes back to the bridge.
    }
}

void AddPreviewObjects(int32_t kind, ...)
{
    va_list args;
    // Packs the variable arguments into a list, so both entry points share the code of
    // AddPreviewObject.
    va_start(args, kind);
    AddPreviewObject(kind, args);
    va_end(args);
}
