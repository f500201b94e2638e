#include "GlUmObr.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "BarApp.h"
#include "GLCamera.h"
#include "GLScene.h"
#include "GLViewport.h"
#include "Umisteni.h"

namespace {

constexpr double kPi = 3.141592653589793;
// The smallest side of the view, in scene units: a single point or a straight bar still gets a view.
constexpr double kMinimumSize = 1.0;

using PointFn = void (*)(OdGePoint3d* point, bool pickable);
using SegmentFn = void (*)(OdGePoint3d* first, OdGePoint3d* second, bool firstPickable, bool secondPickable);
using GetBarPointsFn = bool (*)(const int32_t* marks, int32_t markCount, PointFn onPoint, SegmentFn onSegment);

GlUmObr* g_loading = nullptr;

void onBarPoint(OdGePoint3d* point, bool pickable)
{
    if (g_loading && point) g_loading->addBarPoint(*point, pickable);
}

void onSegment(OdGePoint3d* first, OdGePoint3d* second, bool firstPickable, bool secondPickable)
{
    if (g_loading && first && second) g_loading->addFormworkSegment(*first, *second, firstPickable, secondPickable);
}

GLVector flat(const OdGePoint3d& p) { return GLVector(p.x, p.y, 0); }

// Clears the loading target however the plug-in's call ends.
struct LoadingScope {
    explicit LoadingScope(GlUmObr* preview) { g_loading = preview; }
    ~LoadingScope() { g_loading = nullptr; }
};

}  // namespace

BEGIN_MESSAGE_MAP(GlUmObr, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

GlUmObr::GlUmObr() : COpenGLBtn(false, false) {}

GlUmObr::~GlUmObr()
{
    if (g_loading == this) g_loading = nullptr;
}

GlUmObr* GlUmObr::loading() { return g_loading; }

bool GlUmObr::loadPoints(const int32_t* marks, int32_t markCount, const void*)
{
    if (!scene) return false;
    resetScene();
    arrow = nullptr;
    barPoints.clear();
    formworkPoints.clear();
    barPickable.clear();
    formworkPickable.clear();
    auto getBarPoints = CModule::slotAs<GetBarPointsFn>(BarApp().bar.GetBarPoints);
    if (!getBarPoints) return false;
    try {
        LoadingScope scope(this);
        if (!getBarPoints(marks, markCount, onBarPoint, onSegment)) return false;
    } catch (...) {
        return false;
    }
    buildLines();
    buildPoints();
    fitView();
    return true;
}

void GlUmObr::addBarPoint(const OdGePoint3d& point, bool pickable)
{
    barPoints.push_back(point);
    if (pickable) barPickable.push_back(unsigned(barPoints.size() - 1));
}

void GlUmObr::addFormworkSegment(const OdGePoint3d& first, const OdGePoint3d& second, bool firstPickable,
                                 bool secondPickable)
{
    formworkPoints.push_back(first);
    formworkPoints.push_back(second);
    if (firstPickable) formworkPickable.push_back(unsigned(formworkPoints.size() - 2));
    if (secondPickable) formworkPickable.push_back(unsigned(formworkPoints.size() - 1));
}

void GlUmObr::buildLines()
{
    if (!scene) return;
    if (!addEntity(new (std::nothrow) GLName(-1))) return;
    for (size_t i = 0; i + 1 < barPoints.size(); ++i)
        if (!addEntity(new (std::nothrow) GLLine(flat(barPoints[i]), flat(barPoints[i + 1]), 2))) return;
    for (size_t i = 0; i + 1 < formworkPoints.size(); i += 2)
        if (!addEntity(new (std::nothrow) GLLine(flat(formworkPoints[i]), flat(formworkPoints[i + 1]), 3))) return;
    GLMatrix transform;
    scene->shiftToOrigin(transform, false);
}

bool GlUmObr::addPointSymbol(const OdGePoint3d& point, int32_t number, bool chosen)
{
    if (!addEntity(new (std::nothrow) GLName(number))) return false;
    auto* symbol = new (std::nothrow) GLSelectPoint(flat(point), 1, 20.0, 0, GLXAxis, GLYAxis, GLZAxis);
    if (!addEntity(symbol)) return false;
    if (!chosen) return true;
    symbol->setSelected(true);
    chosenPoint[0] = point.x, chosenPoint[1] = point.y, chosenPoint[2] = point.z;
    if (!addEntity(new (std::nothrow) GLName(-1))) return false;
    auto* made = new (std::nothrow) GLArrow(flat(point), 4, 40.0, GLXAxis, GLYAxis, GLZAxis, angle, false);
    if (!addEntity(made)) return false;
    arrow = made;
    return true;
}

void GlUmObr::buildPoints()
{
    if (!scene) return;
    if (formworkPickable.empty()) {
        group = 0;
        barShown = true;
        if (auto* owner = dynamic_cast<CUmisteni*>(GetParent())) owner->forceBarPoints();
    }
    if (barShown && !barPoints.empty()) {
        if (barIndex >= double(barPickable.size())) barIndex = 0;
        for (size_t i = 0; i < barPickable.size(); ++i)
            if (!addPointSymbol(barPoints[barPickable[i]], int32_t(i), double(i) == barIndex && group == 0)) return;
    }
    if (formworkShown && !formworkPoints.empty()) {
        if (formworkIndex >= double(formworkPickable.size())) formworkIndex = 0;
        const int32_t offset = int32_t(barPoints.size());
        for (size_t i = 0; i < formworkPickable.size(); ++i)
            if (!addPointSymbol(formworkPoints[formworkPickable[i]], int32_t(i) + offset,
                                double(i) == formworkIndex && group == 1))
                return;
    }
}

void GlUmObr::fitView()
{
    if (!scene) return;
    const GLExtents extents = scene->getExtents();
    GLVector max, min;
    extents.getMax(max);
    extents.getMin(min);
    if (!extents.isValid()) max = min = GLVector(0, 0, 0);
    width = max.x - min.x;
    height = max.y - min.y;
    centre[0] = min.x + width / 2;
    centre[1] = min.y + height / 2;
    GLCamera* c = camera();
    if (!c) return;
    c->setTarget(GLVector(centre[0], centre[1], centre[2]));
    c->updateMatrix();
    // Empty or flat extents would give a view of no size and a division by zero below.
    width = std::max(width, kMinimumSize);
    height = std::max(height, kMinimumSize);
    width += width / 10;
    height += height / 10;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const double pixelsX = std::max<double>(client.right - client.left, 1);
    const double pixelsY = std::max<double>(client.bottom - client.top, 1);
    if (width / height > 1)
        width += width / pixelsX * 40 * 2;
    else
        height += height / pixelsY * 40 * 2;
    c->setViewSize(width / ratio, height / ratio);
}

bool GlUmObr::rebuild()
{
    if (!scene) return false;
    resetScene();
    arrow = nullptr;
    buildLines();
    buildPoints();
    fitView();
    GLCamera* c = camera();
    if (!c) return false;
    if (zoomed) {
        c->setTarget(GLVector(chosenPoint[0], chosenPoint[1], chosenPoint[2]));
        c->updateMatrix();
    }
    c->setViewSize(width / ratio, height / ratio);
    GLMatrix transform;
    scene->shiftToOrigin(transform, false);
    return true;
}

void GlUmObr::setGroups(int32_t type, int32_t chosenGroup)
{
    if (type < 1 || type > 3) return;
    barShown = type != 2;
    formworkShown = type != 1;
    group = chosenGroup;
}

void GlUmObr::getSelection(double selection[3]) const
{
    selection[0] = barIndex;
    selection[1] = formworkIndex;
    selection[2] = group;
}

void GlUmObr::setSelection(const double selection[3])
{
    barIndex = selection[0];
    formworkIndex = selection[1];
    if (barShown && formworkShown) group = selection[2];
}

double GlUmObr::displayAngle() const
{
    const bool turned = (reversed && !mirror1) || (!reversed && mirror1);
    double shown = angle;
    if (turned) shown = angle <= kPi ? kPi - angle : 3 * kPi - angle;
    return mirror2 ? 2 * kPi - shown : shown;
}

void GlUmObr::setAngle(double radians)
{
    angle = radians;
    if (arrow) arrow->setAngle(displayAngle());
    repaint();
}

void GlUmObr::setRatio(double value)
{
    if (!scene) return;
    ratio = value;
    if (GLCamera* c = camera()) c->setViewSize(width / ratio, height / ratio);
}

void GlUmObr::setZoomed(bool on)
{
    GLCamera* c = camera();
    if (!scene || !c) return;
    if (on) {
        c->setTarget(GLVector(chosenPoint[0], chosenPoint[1], chosenPoint[2]));
        zoomed = true;
    } else {
        c->setTarget(GLVector(centre[0], centre[1], centre[2]));
        zoomed = false;
        ratio = 1;
        c->setViewSize(width, height);
    }
    c->updateMatrix();
    repaint();
}

void GlUmObr::reverseView()
{
    GLCamera* c = camera();
    if (!scene || !c) return;
    c->setAngleY(c->getAngleY() == 0 ? kPi : 0);
    reversed = true;
    c->updateMatrix();
    repaint();
}

void GlUmObr::mirror(int32_t which)
{
    GLCamera* c = camera();
    if (!scene || !c) return;
    if (which == 1) {
        const bool flat = c->getAngleY() == 0;
        c->setAngleY(flat ? kPi : 0);
        mirror1 = reversed ? !flat : flat;
    } else if (which == 2) {
        const bool flat = c->getAngleX() == 0;
        c->setAngleX(flat ? kPi : 0);
        mirror2 = flat;
    }
    c->updateMatrix();
    if (arrow) arrow->setAngle(displayAngle());
    repaint();
}

void GlUmObr::OnLButtonDown(UINT, CPoint point)
{
    if (!scene) return;
    int32_t number = -1;
    try {
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        number = scene->pickName(point.x, point.y);
    } catch (...) {
        return;
    }
    if (number == -1) return;
    scene->selectName(number, 1, true);
    const int32_t bars = int32_t(barPoints.size());
    const OdGePoint3d* picked = nullptr;
    const bool barPick = barShown && (!formworkShown || number < bars);
    if (barPick) {
        if (number >= 0 && number < int32_t(barPickable.size())) {
            barIndex = number;
            group = 0;
            picked = &barPoints[barPickable[size_t(number)]];
        }
    } else if (formworkShown) {
        const int32_t position = number - bars;
        if (position >= 0 && position < int32_t(formworkPickable.size())) {
            formworkIndex = position;
            group = 1;
            picked = &formworkPoints[formworkPickable[size_t(position)]];
        }
    }
    if (picked) {
        chosenPoint[0] = picked->x, chosenPoint[1] = picked->y, chosenPoint[2] = picked->z;
        if (arrow) arrow->setPosition(flat(*picked));
    }
    repaint();
}

void GlUmObr::OnDestroy()
{
    COpenGLBtn::OnDestroy();
    arrow = nullptr;
}
