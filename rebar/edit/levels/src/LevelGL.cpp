/*
 * Draws the rows as horizontal lines at their positions, with an optional hook and end arrow, then
 * fits the camera to the result. Lines are named by segment number and arrows by kArrowName plus
 * that number, so a picked name tells both the row and the part hit. A click is passed to the
 * parent window, and the highlighted number is kept so that it survives a redraw.
 */
#include "LevelGL.h"

#include <algorithm>
#include <cmath>

#include "GLLines.h"
#include "GLScene.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

GLEntity* widened(GLEntity* line)
{
    line->setSelectedLineWidth(3);
    return line;
}
}  // namespace

BEGIN_MESSAGE_MAP(CLevelGL, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_KEYDOWN()
    ON_WM_KEYUP()
END_MESSAGE_MAP()

bool CLevelGL::showLevels(CLevel1Sez* rows, int32_t variant)
{
    GLScene* scene = getScene();
    if (!scene || !rows) return false;
    resetScene();
    double lowest = 0, highest = 0;
    bool any = false;
    for (CSeznam* p = rows->getHead(); p; p = CSeznam::getNext(p)) {
        const double level = static_cast<CLevel1Item*>(p)->segment->level;
        lowest = any ? std::min(lowest, level) : level;
        highest = any ? std::max(highest, level) : level;
        any = true;
    }
    // Lines end at the spread of the levels: 2 and 5 give 3. With a single level the spread is
    // zero, so its absolute value serves instead, -4 giving 4.
    const double rightEnd = highest != lowest ? highest - lowest : std::fabs(lowest);
    CRect client;
    GetClientRect(&client);
    const double arrowSize = static_cast<int>(client.Width() / 10);
    for (CSeznam* p = rows->getHead(); p; p = CSeznam::getNext(p)) {
        auto* row = static_cast<CLevel1Item*>(p);
        BarSegmentData& s = *row->segment;
        const GLVector start(row->position[0], row->position[1], row->position[2]);
        const GLVector end(rightEnd, start.y, 0);
        // Cleared before the early exits below, so a row drawn without an arrow holds null, which
        // the list tests before turning one.
        row->arrow = nullptr;
        scene->addEntity(new GLName(s.number));
        scene->addEntity(widened(new GLLine(start, end, 1)));
        if (variant == 2) continue;
        GLVector tip = end;
        bool hooked = false;
        // Direction 0 hooks downwards and 2 upwards by the segment's length; direction 1 stays
        // straight, leaving the tip at the line's end.
        if (s.direction == 0 || s.direction == 2) {
            tip.y = s.direction == 0 ? end.y - s.length : end.y + s.length;
            scene->addEntity(widened(new GLLine(end, tip, 1)));
            hooked = true;
        }
        if (s.anchorByType == 1) {
            if (row->end->anchorChoice == 4) continue;
            double& angle = row->end->startAnchorAngle;
            if (s.direction == 1) {
                // A straight bar needs a vertical arrow, so a horizontal angle is replaced in the
                // row itself: down (3/2 pi) above the middle level, otherwise up.
                if (angle == 0 || angle == kPi) angle = s.level > rows->middle ? 3 * kPi / 2 : kPi / 2;
            } else if (angle == kPi / 2 || angle == 3 * kPi / 2) {
                angle = kPi;
            }
            scene->addEntity(new GLName(kArrowName + s.number));
            auto* arrow = new GLArrow(tip, 4, arrowSize, GLVector(1, 0, 0), GLVector(0, 1, 0), GLVector(0, 0, 1), angle,
                                      false);
            scene->addEntity(arrow);
            row->arrow = arrow;
        } else if (hooked) {
            // The return leg stops at the line's start: tip 3, end length 5 and start 0 give 0,
            // not -2.
            const GLVector back(std::max(tip.x - s.endLength, start.x), tip.y, tip.z);
            scene->addEntity(widened(new GLLine(tip, back, 1)));
        }
    }
    GLCamera* camera = scene->getCurrentCamera();
    if (!camera) return false;
    resetView(false);
    const GLExtents extents = scene->getExtents();
    GLVector max, min;
    extents.getMax(max);
    extents.getMin(min);
    double l = max.x - min.x, h = max.y - min.y;
    GLVector centre(min.x + l / 2, min.y + h / 2, 0);
    l *= 1.2;
    h *= 1.2;
    const double ratio = client.Height() ? double(client.Width()) / client.Height() : 1.0;
    // A window taller than wide needs a wider view: at 200 by 400 the ratio is 0.5 and a width of
    // 6 becomes 12.
    if (ratio < 1 && ratio > 0) l /= ratio;
    // Room for the arrow, whose size is in pixels: 300 pixels wide with an arrow of 30 turns width
    // 6 into 6.6. Moving the centre by half the growth puts the extra space on the right.
    const double grow = client.Width() ? (client.Width() + arrowSize) * l / client.Width() - l : 0;
    centre.x += grow / 2;
    l += grow;
    camera->setTarget(centre);
    camera->updateMatrix();
    camera->setViewSize(l, h);
    camera->updateMatrix();
    if (highlighted) scene->selectName(highlighted, 1, true);
    GLMatrix transform;
    scene->shiftToOrigin(transform, false);
    Invalidate(FALSE);
    return true;
}

void CLevelGL::selectLevel(int32_t number)
{
    highlighted = number;
    if (GLScene* scene = getScene()) scene->selectName(number, 1, true);
    Invalidate(FALSE);
}

void CLevelGL::OnLButtonDown(UINT, CPoint point)
{
    GLScene* scene = getScene();
    if (!scene) return;
    const int32_t name = scene->pickName(point.x, point.y);
    if (name < 0) return;
    if (name < kArrowName) {
        scene->selectName(name, 1, true);
        Invalidate(FALSE);
    }
    CWnd* parent = GetParent();
    if (!parent) return;
    MSG message{};
    message.hwnd = m_hWnd;
    message.message = kMsgLevelPicked;
    message.lParam = name;
    // Called directly, not posted, so the parent has handled the pick before this returns and the
    // message may live on the stack.
    parent->PreTranslateMessage(&message);
}
