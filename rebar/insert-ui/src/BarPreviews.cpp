/*
 * Fills two OpenGL previews with geometry that the bar plug-in delivers through plain callbacks:
 * one shows a bar's outline, the other a section whose pieces can be picked. The callbacks carry
 * no context, so a file-level pointer names the preview that is loading, and outside a load they
 * do nothing. In the section, the number of a piece is its index in pieceFlags and pieceDirections
 * and also the name put before its lines in the scene. A click is turned into that number, which
 * changes the flag and then the drawing.
 */
#include "BarPreviews.h"

#include <algorithm>
#include <cmath>

#include "CModule.h"
#include "ChangeLength.h"
#include "GLCamera.h"
#include "GLEntity.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GLViewport.h"

namespace {
using PointFn = void (*)(double*);
using BarForGlFn = uint8_t (*)(int32_t, PointFn);
using NameFn = void (*)(const char16_t*, bool);
using SegmentFn = void (*)(const double*, const double*, int32_t, int32_t);
using SectionFn = uint8_t (*)(NameFn, SegmentFn, uint8_t);

// The previews that are loading: the bar plug-in calls back into them during one load only.
CBarPreviewGL* loadingBar = nullptr;
CBarSectionGL* loadingSection = nullptr;

void onPoint(double* point) { CBarPreviewGL::addPoint(point); }

void onSegment(const double* start, const double* end, int32_t selectable, int32_t straight)
{
    if (!start || !end) return;
    // Just the low byte of each flag counts, so 0x100 reads as false.
    CBarSectionGL::addSegment(GLVector(start[0], start[1], start[2]), GLVector(end[0], end[1], end[2]),
                              (selectable & 0xff) != 0, (straight & 0xff) != 0);
}

// Clears the slot on every way out of the block, an exception included. It writes null and not the
// earlier value, so loads of one kind must not be nested.
template <class Preview>
struct LoadingScope {
    LoadingScope(Preview*& slot, Preview* preview) : slot(slot) { slot = preview; }
    ~LoadingScope() { slot = nullptr; }
    Preview*& slot;
};
}  // namespace

// ---------------------------------------------------------------- one bar

void CBarPreviewGL::showBar(int32_t mark, MBarArx& bar)
{
    if (!scene) return;
    resetScene();
    points.clear();
    // Mark 0 stands for no bar: the earlier points and lines are gone and the plug-in is not
    // asked.
    if (mark == 0) return;
    bool loaded = false;
    {
        LoadingScope<CBarPreviewGL> loading(loadingBar, this);
        try {
            // The plug-in calls onPoint during this call, and the points gather in this preview.
            // An exception counts as a failed load.
            loaded = CModule::slotAs<BarForGlFn>(bar.BarForGL)(mark, &onPoint) != 0;
        } catch (...) {
            loaded = false;
        }
    }
    if (loaded) {
        scene->addEntity(new GLName(-1));
        // Joins neighbouring points, so four points give three lines. Writing i + 1 < size keeps
        // an empty list from wrapping around. The z coordinate is dropped for a flat view.
        for (size_t i = 0; i + 1 < points.size(); ++i)
            scene->addEntity(new GLLine(GLVector(points[i].x, points[i].y, 0), GLVector(points[i + 1].x, points[i + 1].y, 0), 2));
    }
    scene->recalcExtents();
    const GLExtents extents = scene->getExtents();
    GLVector min, max;
    if (extents.isValid()) {
        extents.getMin(min);
        extents.getMax(max);
    }
    const double width = max.x - min.x, height = max.y - min.y;
    centreX = min.x + width / 2;
    centreY = min.y + height / 2;
    if (GLCamera* camera = scene->getCurrentCamera()) {
        camera->setTarget(GLVector(centreX, centreY, 0));
        camera->updateMatrix();
        // A tenth is added in all, half of it on each side because the camera looks at the centre:
        // a width of 200 is shown as 220.
        viewWidth = width + width / 10;
        viewHeight = height + height / 10;
        camera->setViewSize(viewWidth, viewHeight);
        scene->adjustClipping();
        repaint();
    }
}

void CBarPreviewGL::getViewSize(double& width, double& height) const
{
    width = viewWidth;
    height = viewHeight;
}

// Changes the camera and leaves viewWidth and viewHeight as they are. getViewSize thus keeps
// giving the bar's own size, and a caller can derive a common scale for two previews again and
// again.
void CBarPreviewGL::setViewSize(double width, double height)
{
    if (!scene) return;
    GLCamera* camera = scene->getCurrentCamera();
    if (!camera) return;
    camera->setViewSize(width, height);
    repaint();
}

// Returns the number of points gathered so far, or 0 when no bar is loading or the point is null.
int32_t CBarPreviewGL::addPoint(const double* point)
{
    if (!loadingBar || !point) return 0;
    loadingBar->points.emplace_back(point[0], point[1], point[2]);
    return int32_t(loadingBar->points.size());
}

// ---------------------------------------------------------------- the section and its pieces

BEGIN_MESSAGE_MAP(CBarSectionGL, COpenGLBtn)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

bool CBarSectionGL::loadSection(int32_t mode, MBarArx& bar)
{
    if (!scene) return false;
    resetScene();
    pieceFlags.clear();
    pieceDirections.clear();
    if (!bar.bindAll()) return false;
    // Restarts together with the two emptied vectors, because pickCounter has to equal their
    // length for numbers and indices to agree.
    pickCounter = 0;
    inBend = false;
    bool loaded = false;
    {
        LoadingScope<CBarSectionGL> loading(loadingSection, this);
        try {
            // Cut names go to the dialog that is loading, segments to this preview.
            loaded = CModule::slotAs<SectionFn>(mode == 1 ? bar.GetGlFormwork4 : bar.GetGlFormwork3)(
                         &CChangeLength::addCutName, &onSegment, useCurrentCut ? 1 : 0) != 0;
        } catch (...) {
            loaded = false;
        }
    }
    if (!loaded || !scene->getCurrentCamera()) return false;
    resetView(false);
    zoomExtents(true);
    return true;
}

void CBarSectionGL::copyPieceFlags(int32_t* flags, int32_t capacity) const
{
    if (!flags || capacity < 1) return;
    // Entries beyond the number of pieces stay untouched: with 4 pieces and a capacity of 10, four
    // are written.
    const size_t count = std::min(size_t(capacity), pieceFlags.size());
    std::copy(pieceFlags.begin(), pieceFlags.begin() + ptrdiff_t(count), flags);
}

bool CBarSectionGL::addSegment(const GLVector& start, const GLVector& end, bool selectable, bool straight)
{
    return loadingSection && loadingSection->add(start, end, selectable, straight);
}

// Each straight segment is a piece of its own, while a run of bend segments forms one piece.
// Straight, three bend segments, straight gives the pieces 0, 1 and 2; the bend lines are named
// -1, so a click does not pick them, and the last line is named 2.
bool CBarSectionGL::add(const GLVector& start, const GLVector& end, bool selectable, bool straight)
{
    GLVector direction(end.x - start.x, end.y - start.y, end.z - start.z);
    const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // A zero length (or one a NaN coordinate makes unknown) keeps the zero direction.
    if (length > 0 && std::isfinite(length)) direction = GLVector(direction.x / length, direction.y / length, direction.z / length);
    else direction = GLVector();
    int32_t number = -1, material = materialOther;
    if (straight) {
        if (selectable) {
            number = pickCounter;
            material = materialPickable;
        }
        // Also counted when the segment is not selectable, so its index stays taken and later
        // numbers still match the vectors.
        ++pickCounter;
        inBend = false;
        pieceFlags.push_back(0);
        // Only the first segment of a bend adds an entry, and its direction stands for the whole
        // bend.
        pieceDirections.push_back(direction);
    } else if (!inBend) {
        inBend = true;
        pieceFlags.push_back(0);
        pieceDirections.push_back(direction);
        ++pickCounter;
    }
    if (!scene) return false;
    // The name has to precede its line: drawPiece looks for the name and treats the entities after
    // it as the piece.
    scene->addEntity(new GLName(number));
    auto* line = new GLLine(start, end, material);
    line->setLineWidths(1, 3);
    return scene->addEntity(line);
}

// Gives -1 when the picking fails, a number that pickPiece ignores.
int32_t CBarSectionGL::nameAt(CPoint point)
{
    if (!scene) return -1;
    try {
        if (GLViewport* viewport = scene->getCurrentViewport()) viewport->makeCurrent();
        return scene->pickName(point.x, point.y);
    } catch (...) {
        return -1;
    }
}

void CBarSectionGL::drawPiece(int32_t number, bool picked)
{
    int32_t index = -1;
    // Bends and pieces that are not selectable have no name of their own in the scene, so
    // unpickAll passes over their drawing here.
    if (!scene || !scene->findName(number, &index) || index < 0) return;
    for (uint32_t i = uint32_t(index) + 1; i < scene->getEntityCount(); ++i) {
        GLEntity* entity = scene->getEntity(i);
        if (GLName* name = GLName::cast(entity)) {
            // Another number ends the piece; a repeated name with the same number belongs to it.
            if (name->getNumber() != number) break;
            continue;
        }
        if (entity) entity->setLineWidth(picked ? 3 : 1);
    }
    scene->setNameMaterial(number, picked ? materialPicked : materialPickable);
}

void CBarSectionGL::unpickAll()
{
    for (size_t i = 0; i < pieceFlags.size(); ++i) {
        pieceFlags[i] = 0;
        drawPiece(int32_t(i), false);
    }
}

// A picked piece is released. Otherwise rule 1 first releases all others, rule 2 releases those
// with the same direction, and any other value adds the piece to the picked ones.
void CBarSectionGL::pickPiece(int32_t number, bool directionRule)
{
    if (number < 0 || size_t(number) >= pieceFlags.size()) return;
    if (pieceFlags[size_t(number)] == 1) {
        pieceFlags[size_t(number)] = 0;
        drawPiece(number, false);
    } else {
        const int32_t rule = directionRule ? selectionMode : 1;
        if (rule == 1) {
            unpickAll();
        } else if (rule == 2) {
            const GLVector& own = pieceDirections[size_t(number)];
            for (size_t i = 0; i < pieceFlags.size(); ++i) {
                const GLVector& other = pieceDirections[i];
                // The directions have unit length, so the lengths of the pieces do not matter. A
                // piece running the opposite way counts as another direction.
                if (pieceFlags[i] == 1 && other.x == own.x && other.y == own.y && other.z == own.z) {
                    pieceFlags[i] = 0;
                    drawPiece(int32_t(i), false);
                }
            }
        }
        pieceFlags[size_t(number)] = 1;
        drawPiece(number, true);
    }
    repaint();
    // At once: the click's answer is what the user looks at next.
    if (m_hWnd) ::UpdateWindow(m_hWnd);
}

void CBarSectionGL::OnLButtonDown(UINT flags, CPoint point)
{
    COpenGLBtn::OnLButtonDown(flags, point);
    // In the other mouse modes a click moves the view and picks nothing.
    if (mouseMode != 0) return;
    pickPiece(nameAt(point), true);
}

// Without the direction rule, a newly picked piece is the only one picked, whatever selectionMode
// says.
void CBarSectionGL::OnLButtonDblClk(UINT, CPoint point) { pickPiece(nameAt(point), false); }
