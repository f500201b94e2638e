/*
 * Shows a preview of a bar as a polyline with a clickable angle arrow at each end. loadBar clears
 * the scene and calls the plug-in, which hands its points one by one to a static callback that
 * reaches the view through a global pointer; the arrows follow once both ends are known. The
 * stored angles stay unflipped, and separate flags record which ends the user has turned, so
 * getAngles combines the two.
 */
#include "GlSheetView.h"

#include <new>

#include "BarDialogParams.h"
#include "CModule.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// The input method of the dialog that inserts a bar into a plane.
constexpr int32_t kIntoPlane = 5;
constexpr int32_t kPolylineMaterial = 2, kArrowMaterial = 4;

// The view that receives the plug-in's points while it loads.
GlSheetView* g_currentSheetView = nullptr;

// A flipped end points the other way; an unflipped one keeps the plug-in's angle as it is.
double userAngle(double angle, bool flipped) {
    if (!flipped) return angle;
    // An end at 3π/2 becomes 5π/2 and is reduced to π/2.
    angle += kPi;
    ReduceAngleBelow2Pi(angle);
    return angle;
}

}  // namespace

// Brings 7.0 down to about 0.717; negative angles stay as they are, since only the upper bound is
// applied.
void ReduceAngleBelow2Pi(double& angle) {
    while (angle >= kTwoPi) angle -= kTwoPi;
}

BEGIN_MESSAGE_MAP(GlSheetView, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

GlSheetView::GlSheetView() : COpenGLBtn(false, false) {}

bool GlSheetView::loadBar(int32_t barType, BarDialogParams& record) {
    if (!scene) return false;
    resetScene();
    pointsAdded = started = false;
    // The arrows were entities of the scene just reset, so the old pointers must not be used
    // again.
    startArrow = endArrow = nullptr;
    // For the into-plane method the angles given through setAngles are kept and passed on to the
    // plug-in.
    if (record.inputMethod != kIntoPlane) startAngle = endAngle = 0;

    MBarArx* bar = GetBoundBarArx();
    auto preview = bar ? CModule::slotAs<BarPreviewFn>(bar->BarPreview) : nullptr;
    if (!preview) return false;
    double axes[3][3] = {};
    GlSheetView* previous = g_currentSheetView;
    g_currentSheetView = this;
    const bool read = preview(barType, &GlSheetView::pointCallback, axes[0], axes[1], axes[2], &record, &startAngle,
                              &endAngle) != 0;
    // Putting the previous view back, rather than null, lets a load nested inside another return
    // to the outer view.
    g_currentSheetView = previous;
    if (!read) return false;
    arrowAxisX.set(axes[0][0], axes[0][1], axes[0][2]);
    arrowAxisY.set(axes[1][0], axes[1][1], axes[1][2]);
    arrowAxisZ.set(axes[2][0], axes[2][1], axes[2][2]);

    if (record.inputMethod == kIntoPlane) {
        // The two extra points extend the plug-in's polyline, so its end, and with it the end
        // arrow, moves to extraPoint2.
        addPolylinePoint(extraPoint1);
        addPolylinePoint(extraPoint2);
    }
    if (pointsAdded) addAngleArrows();
    resetView(false);
    zoomExtents(true);
    GLMatrix shift;
    scene->shiftToOrigin(shift, false);
    return true;
}

void GlSheetView::setAngles(double angle, bool clearFlips) {
    startAngle = endAngle = angle;
    if (clearFlips) flipStart = flipEnd = false;
}

void GlSheetView::getAngles(double& start, double& end) const {
    start = userAngle(startAngle, flipStart);
    end = userAngle(endAngle, flipEnd);
}

void GlSheetView::setExtraPoints(const GLVector& p1, const GLVector& p2) {
    extraPoint1 = p1, extraPoint2 = p2;
}

int GlSheetView::showArrows(int mode) {
    if (!scene) return 0;
    // Bit 1 shows the start arrow and bit 2 the end arrow, so mode 2 shows the end alone. Modes
    // outside 0 to 3 change no visibility and just repaint.
    if (mode >= 0 && mode <= 3) {
        if (startArrow) startArrow->setHidden((mode & 1) == 0);
        if (endArrow) endArrow->setHidden((mode & 2) == 0);
    }
    repaint();
    return 1;
}

GlSheetView* GlSheetView::addPolylinePoint(const GLVector& point) {
    if (!scene) return nullptr;
    // The first point only sets both ends; lines start with the second, so three points give two
    // lines.
    if (!started) {
        polylineStart = polylineEnd = point;
        // The polyline answers no pick.
        addEntity(new GLName(-1));
        started = pointsAdded = true;
        return this;
    }
    auto* line = new (std::nothrow) GLLine(polylineEnd, point, kPolylineMaterial);
    if (!line) return nullptr;
    line->setLineWidth(2.0f);
    addEntity(line);
    polylineEnd = point;
    pointsAdded = true;
    return this;
}

void GlSheetView::pointCallback(double* point) {
    if (g_currentSheetView && point) g_currentSheetView->addPolylinePoint(GLVector(point[0], point[1], point[2]));
}

bool GlSheetView::addAngleArrows() {
    if (!scene) return false;
    RECT client{};
    ::GetClientRect(m_hWnd, &client);
    const double size = client.right / 15.0;
    struct End {
        int32_t name;
        GLArrow*& arrow;
        const GLVector& at;
        double angle;
        bool flipped;
    };
    const End ends[] = {{0, startArrow, polylineStart, startAngle, flipStart}, {1, endArrow, polylineEnd, endAngle, flipEnd}};
    for (const End& e : ends) {
        auto* name = new (std::nothrow) GLName(e.name);
        if (!name) return false;
        // The name goes in ahead of its arrow, so that a pick on the arrow yields 0 for the start
        // or 1 for the end.
        addEntity(name);
        e.arrow = new (std::nothrow)
            GLArrow(e.at, kArrowMaterial, size, arrowAxisX, arrowAxisY, arrowAxisZ, userAngle(e.angle, e.flipped), false);
        if (!e.arrow) return false;
        addEntity(e.arrow);
    }
    return true;
}

void GlSheetView::OnLButtonDown(UINT flags, CPoint point) {
    COpenGLBtn::OnLButtonDown(flags, point);
    if (mouseMode != 0 || !scene || !pickEnabled) return;
    int32_t n = -1;
    try {
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        n = scene->pickName(point.x, point.y);
    } catch (...) {
        return;
    }
    if (n != 0 && n != 1) return;
    GLArrow* arrow = n == 0 ? startArrow : endArrow;
    double& stored = n == 0 ? startAngle : endAngle;
    bool& flipped = n == 0 ? flipStart : flipEnd;
    if (!arrow) return;
    double angle = stored;
    // The arrow showing the stored angle means this click flips it. With 0.5 stored, the first
    // click shows about 3.642 and the second 0.5 again; the stored value does not change.
    flipped = arrow->getAngle() == stored;
    if (flipped) angle += kPi;
    ReduceAngleBelow2Pi(angle);
    arrow->setAngle(angle);
    repaint();
}

void GlSheetView::OnDestroy() {
    COpenGLBtn::OnDestroy();
    startArrow = endArrow = nullptr;
}
