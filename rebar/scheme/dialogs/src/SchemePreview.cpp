/*
 * Draws the scheme's points and lines as an OpenGL scene inside a button and lets the user pick
 * points in it; two small painted controls and a loader for mask code texts stand beside it.
 * buildScene turns the point lists into entities and gives the pickable ones running numbers. A
 * click yields such a number, selectPickNumber turns it into a list and an index, and the parent
 * is told by a posted command. pickNumberOfSelection goes the other way when the scene is rebuilt,
 * so the numbering order in these methods has to stay the same.
 */
#include "SchemePreview.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "BarDllApp.h"
#include "CallFunctions.h"
#include "GLException.h"
#include "GLLines.h"
#include "GLScene.h"
#include "win/text.h"

namespace {

constexpr int32_t kPointMaterial = 1, kMainLineMaterial = 2, kSecondLineMaterial = 3;
constexpr int32_t kAuxiliaryMaterial = 253, kMarkedPointMaterial = 254;
constexpr double kPointSize = 20.0;
constexpr double kClip = 10000.0;
constexpr float kMarkedPointWidth = 6.0f, kAuxiliaryWidth = 2.0f;
constexpr int32_t kNoPick = -1;

// The scene keeps what it takes; an entity it refuses is freed here.
void Add(GLScene& scene, GLEntity* entity)
{
    if (!scene.addEntity(entity)) delete entity;
}

void AddPolyline(GLScene& scene, const std::vector<GLVector>& points, int32_t material, const float* selectedWidth)
{
    // Starts at the second point, so a list of none or one draws nothing and n points give n - 1
    // lines.
    for (size_t i = 1; i < points.size(); ++i) {
        auto* line = new GLLine(points[i - 1], points[i], material);
        if (selectedWidth) line->setSelectedLineWidth(*selectedWidth);
        Add(scene, line);
    }
}

GLSelectPoint* PickPoint(const GLVector& at, int32_t material)
{
    // The height is dropped: points are drawn in the plane z = 0 whatever z they carry.
    return new GLSelectPoint(GLVector(at.x, at.y, 0.0), material, kPointSize, 0, GLXAxis, GLYAxis, GLZAxis);
}

// Rejects the index -1 that stands for no selection as well as one past the end of a list that has
// shrunk.
bool Within(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace

// ---------------------------------------------------------------- CBtnGL

BEGIN_MESSAGE_MAP(CBtnGL, CButton)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CBtnGL::~CBtnGL()
{
    delete scene;
    // The arrow is freed apart from the scene because the scene is only ever given a copy of it.
    delete arrow;
}

bool CBtnGL::createScene()
{
    // Replaces the scene with a new one. A failed call still leaves scene set, but without a
    // camera added, so a non-null scene alone does not mean there is something to draw.
    delete scene;
    scene = new GLScene;
    auto* camera = new (std::nothrow) GLCamera;
    auto* light = new (std::nothrow) GLOmniLight(0);
    if (!camera || !light) {
        delete camera;
        delete light;
        return false;
    }
    // A parallel projection with clip planes on both sides of the camera: at distance 0 the plane
    // z = 0 lies midway between -10000 and 10000 and is not cut off.
    camera->setPerspective(false);
    camera->setAngles(0, 0, 0);
    camera->setDistance(0);
    camera->setNearClip(-kClip);
    camera->setFarClip(kClip);
    camera->setTarget(GLVector((minX + maxX) / 2, (minY + maxY) / 2, 0));
    // The view spans exactly the stored extents: x from 0 to 200 gives the target 100 and the
    // width 200.
    camera->setViewSize(maxX - minX, maxY - minY);
    camera->updateMatrix();
    GLMaterial white;
    white.diffuse[0] = white.diffuse[1] = white.diffuse[2] = 1.0f;
    light->setMaterial(white);
    auto* viewport = new GLViewportWin(m_hWnd);
    uint32_t added = 0;
    try {
        scene->getMatLib().loadFromResource();
        added = scene->addViewport(viewport);
    } catch (const GLException& e) {
        e.showMessage(nullptr, MB_ICONWARNING);
    } catch (...) {
    }
    // An exception from the material library or the viewport also ends here, as added is then
    // still 0. Camera and light have not been given to the scene yet, so they are freed by hand.
    if (added == 0) {
        delete viewport;
        delete camera;
        delete light;
        return false;
    }
    scene->addCamera(camera);
    scene->addLight(light);
    buildScene();
    return true;
}

int CBtnGL::OnCreate(LPCREATESTRUCT)
{
    if (Default() == -1) return -1;
    // Returning -1 from WM_CREATE makes the creation of the window fail.
    return createScene() ? 0 : -1;
}

void CBtnGL::PreSubclassWindow()
{
    // A button of a template is subclassed, not created: its scene comes now.
    CButton::PreSubclassWindow();
    if (!scene) createScene();
}

void CBtnGL::addPickPoints(const std::vector<int32_t>& selectable, const std::vector<GLVector>& points,
                           int32_t& pick)
{
    for (int32_t entry : selectable) {
        if (!Within(entry, points.size())) continue;  // no point, no number
        // The name goes in before its point, since it applies to the entities that follow. pick is
        // a reference, so the numbers run on from one list to the next.
        Add(*scene, new GLName(pick++));
        GLSelectPoint* point = PickPoint(points[static_cast<size_t>(entry)], kPointMaterial);
        point->setLineWidth(pointLineWidth);
        Add(*scene, point);
    }
}

void CBtnGL::buildScene()
{
    if (!scene) return;
    // Rebuilds everything from the member lists; changed points or switches show up only after
    // another call.
    scene->deleteAllEntities();
    scene->recalcExtents();
    int32_t pick = 0;
    // Lines go under the name -1, which the click handler treats as a miss. With three main
    // points, two second points and both lists shown, the points get 0 to 2 and 3 to 4, and the
    // free points start at 5.
    Add(*scene, new GLName(kNoPick));
    AddPolyline(*scene, mainPoints, kMainLineMaterial, nullptr);
    if (showMainVertices) addPickPoints(mainSelectable, mainPoints, pick);
    Add(*scene, new GLName(kNoPick));
    AddPolyline(*scene, secondPoints, kSecondLineMaterial, nullptr);
    if (showSecondVertices) addPickPoints(secondSelectable, secondPoints, pick);
    for (size_t i = 0; i < freePoints.size(); ++i) {
        // The marked point is drawn in its own material and gets no number. As it is the last one,
        // the numbers of the others do not shift.
        if (markLastFreePoint && i + 1 == freePoints.size()) {
            Add(*scene, new GLName(kNoPick));
            GLSelectPoint* marked = PickPoint(freePoints[i], kMarkedPointMaterial);
            marked->setSelectedLineWidth(kMarkedPointWidth);
            Add(*scene, marked);
            continue;
        }
        Add(*scene, new GLName(pick++));
        GLSelectPoint* point = PickPoint(freePoints[i], kPointMaterial);
        point->setLineWidth(pointLineWidth);
        Add(*scene, point);
    }
    Add(*scene, new GLName(kNoPick));
    AddPolyline(*scene, firstAuxiliary, kAuxiliaryMaterial, &kAuxiliaryWidth);
    AddPolyline(*scene, secondAuxiliary, kAuxiliaryMaterial, &kAuxiliaryWidth);
    // A copy is added because deleteAllEntities clears the scene at the next rebuild, while the
    // member must live on with its angle and position.
    if (arrow)
        Add(*scene, new GLArrow(arrow->getPosition(), arrow->getMaterial(), arrow->getSize(), GLXAxis, GLYAxis,
                                GLZAxis, arrow->getAngle(), arrow->isTipAtPosition()));
    // The new entities carry no highlight, so it is worked out again from the selection kept in
    // the members.
    highlighted = pickNumberOfSelection();
    if (highlighted != kNoPick) scene->selectName(highlighted, 1, true);
}

void CBtnGL::setExtents(double minimumX, double maximumX, double minimumY, double maximumY, const GLVector* centre)
{
    // Stored even when there is no camera yet, so that a later createScene starts with them.
    minX = minimumX, maxX = maximumX, minY = minimumY, maxY = maximumY;
    GLCamera* camera = scene ? scene->getCurrentCamera() : nullptr;
    if (!camera) return;
    // A given centre moves the target only; the size of the view still comes from the extents.
    camera->setTarget(centre ? GLVector(centre->x, centre->y, 0) : GLVector((minX + maxX) / 2, (minY + maxY) / 2, 0));
    camera->setViewSize(maxX - minX, maxY - minY);
    camera->updateMatrix();
}

bool CBtnGL::ensureArrow()
{
    // Creates the arrow once; later calls keep its angle and position.
    if (!arrow)
        arrow = new (std::nothrow)
            GLArrow(GLVector(0, 0, 0), kPointMaterial, kPointSize, GLXAxis, GLYAxis, GLZAxis, 0.0, false);
    return arrow != nullptr;
}

void CBtnGL::setArrowAngle(double radians)
{
    // Changes the member only. The scene holds a copy, so the new angle is seen after the next
    // buildScene.
    if (arrow) arrow->setAngle(radians);
}

void CBtnGL::setArrowPosition(const GLVector& position)
{
    if (arrow) arrow->setPosition(position);
}

void CBtnGL::selectFirst()
{
    // Sets the selection without touching the scene. The index counts within the selectable list,
    // not within the points, so if that list is empty currentSelection still reports point -1.
    selectionIndex = 0;
    if (showMainVertices && !mainPoints.empty()) selectionKind = kMainVertex;
    else if (!secondPoints.empty()) selectionKind = kSecondVertex;
    else selectionKind = kNone, selectionIndex = -1;
}

void CBtnGL::currentSelection(int32_t& kind, int32_t& pointIndex) const
{
    kind = selectionKind;
    pointIndex = -1;
    switch (selectionKind) {
    case kMainVertex:
    case kSecondVertex: {
        const std::vector<int32_t>& list = selectionKind == kMainVertex ? mainSelectable : secondSelectable;
        // The selectable list translates the index: with {4, 7} and selectionIndex 1 the point
        // reported is 7. Free points have no such list and use the index directly.
        if (Within(selectionIndex, list.size())) pointIndex = list[static_cast<size_t>(selectionIndex)];
        break;
    }
    case kFreePoint:
        if (Within(selectionIndex, freePoints.size())) pointIndex = selectionIndex;
        break;
    default: kind = kNone; break;
    }
}

int32_t CBtnGL::pickNumberOfSelection() const
{
    const auto a = static_cast<int32_t>(mainSelectable.size());
    const auto b = static_cast<int32_t>(secondSelectable.size());
    const int32_t i = selectionIndex;
    const bool valid = (selectionKind == kMainVertex && Within(i, mainSelectable.size())) ||
                       (selectionKind == kSecondVertex && Within(i, secondSelectable.size())) ||
                       (selectionKind == kFreePoint && Within(i, freePoints.size()));
    // A selection that no longer fits its list gets no number, so the rebuilt scene highlights
    // nothing.
    if (!valid) return kNoPick;
    if (!showMainVertices) {
        if (selectionKind == kSecondVertex) return i;
        return selectionKind == kFreePoint ? b + i : kNoPick;
    }
    if (selectionKind == kMainVertex) return i;
    if (!showSecondVertices) return selectionKind == kFreePoint ? a + i : kNoPick;
    // With a = 3 and b = 2, the second list's index 1 is number 4 and free point 0 is number 5.
    return selectionKind == kSecondVertex ? a + i : a + b + i;
}

void CBtnGL::selectPickNumber(int32_t p)
{
    const auto a = static_cast<int32_t>(mainSelectable.size());
    const auto b = static_cast<int32_t>(secondSelectable.size());
    const auto c = static_cast<int32_t>(freePoints.size());
    selectionKind = kNone;
    selectionIndex = -1;
    // The selection has been cleared already, so a negative number deselects.
    if (p < 0) return;
    // The lists that take numbers, in the order of the scene.
    struct Span {
        int32_t kind, count;
    };
    std::vector<Span> spans;
    if (showMainVertices) spans.push_back({kMainVertex, a});
    if (!showMainVertices || showSecondVertices) spans.push_back({kSecondVertex, b});
    spans.push_back({kFreePoint, c});
    for (const Span& span : spans) {
        if (p < span.count) {
            selectionKind = span.kind;
            selectionIndex = p;
            return;
        }
        // Passes over a list by taking its length off the number. With lists of 3 and 2, number 4
        // becomes 1 after the first and is index 1 of the second.
        p -= span.count;
    }
}

void CBtnGL::OnPaint()
{
    // Constructed before the early returns, because it validates the window's update region;
    // without that Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!scene) return;
    GLViewport* viewport = scene->getCurrentViewport();
    if (!viewport) return;
    viewport->makeCurrent();
    // If the call writes nothing, this white is turned to black below.
    int32_t background = 0xFFFFFF;
    CallGetAcadBackColorsRGB_Arx(&background, nullptr);
    // A white drawing is shown on black, as the host's own views do.
    COLORREF colour = static_cast<COLORREF>(background) & 0xFFFFFF;
    if (colour == RGB(255, 255, 255)) colour = 0;
    // A COLORREF holds red in its lowest byte, then green, then blue, hence the shifts 0, 8 and
    // 16. A byte of 255 becomes 1.0.
    const auto channel = [colour](int shift) { return static_cast<float>((colour >> shift) & 0xFF) / 255.0f; };
    viewport->setClearColor(channel(0), channel(8), channel(16), 1.0f);
    try {
        scene->render();
    } catch (...) {
    }
}

void CBtnGL::OnLButtonDown(UINT, CPoint point)
{
    if (!scene) return;
    const int32_t name = scene->pickName(point.x, point.y);
    if (name == kNoPick) return;
    // The highlight is set directly on the present scene; a repaint is enough and no rebuild is
    // needed.
    scene->selectName(name, 1, true);
    highlighted = name;
    selectPickNumber(name);
    Invalidate();
    // The button's default handling is not called, so the parent learns of the pick through this
    // message. Being posted, it is handled after this method has returned.
    if (HWND parent = ::GetParent(m_hWnd))
        ::PostMessageW(parent, WM_COMMAND, kPickedCommand, reinterpret_cast<LPARAM>(m_hWnd));
}

// Swallows the second press of a double click, which therefore neither picks nor reaches the
// button's default handling.
void CBtnGL::OnLButtonDblClk(UINT, CPoint) {}

// ---------------------------------------------------------------- CBtnIteming

BEGIN_MESSAGE_MAP(CBtnIteming, CButton)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBtnIteming::CBtnIteming()
{
    font.lfHeight = 17;
    font.lfWeight = 400;
    font.lfQuality = 2;
    font.lfPitchAndFamily = 49;
    // Copies at most the size of the array, terminator included.
    lstrcpynW(font.lfFaceName, u"Arial", static_cast<int32_t>(std::size(font.lfFaceName)));
}

void CBtnIteming::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const int side = std::min(w, h);
    dc.FillSolidRect(&client, backgroundColor);
    const int d = side * 4 / 5;
    int diameter = d, textSize = d;
    // The larger of circle and text takes d, and ratio is text size over diameter. For a client
    // area of 100 by 60, d is 48: ratio 0.5 gives circle 48 and text 24, ratio 2 gives circle 24
    // and text 48.
    if (ratio < 1.0) textSize = static_cast<int>(d * ratio);
    else diameter = static_cast<int>(d / ratio);
    // A font height of 0 would make Windows choose its default size instead of a tiny one.
    if (textSize == 0) textSize = 1;
    CPen pen(PS_SOLID, 1, outlineColor);
    CBrush brush(backgroundColor);
    CPen* previousPen = dc.SelectObject(&pen);
    CBrush* previousBrush = dc.SelectObject(&brush);
    const int x = (w - diameter) / 2, y = (h - diameter) / 2;
    dc.Ellipse(x, y, x + diameter, y + diameter);
    // Works on a copy, so the stored font keeps its own height.
    LOGFONTW shown = font;
    shown.lfHeight = textSize * 7 / 5;
    CFont textFont;
    textFont.CreateFontIndirect(&shown);
    CFont* previousFont = dc.SelectObject(&textFont);
    dc.SetTextColor(textColor);
    dc.SetBkMode(TRANSPARENT);
    // Bottom-centre at (w / 2, (font height + h) / 2).
    CRect box(0, 0, w, (shown.lfHeight + h) / 2);
    dc.DrawText(u"1", 1, &box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOCLIP);
    // The old objects go back before the locals are destroyed, as GDI objects must not be deleted
    // while selected into a device context.
    dc.SelectObject(previousFont);
    dc.SelectObject(previousBrush);
    dc.SelectObject(previousPen);
}

// ---------------------------------------------------------------- CColorStatic

BEGIN_MESSAGE_MAP(CColorStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CColorStatic::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // Fills the whole client area and does not call the static control's own painting, so no
    // caption appears.
    dc.FillSolidRect(&client, color);
}

// ---------------------------------------------------------------- mask codes

DiameterMaskCodes LoadDiameterMaskCodes(bool diameter)
{
    static constexpr const char16_t* kRadiusCodes[] = {u"&R1", u"&R2", u"&R3", u"&R4", u"&R5"};
    static constexpr const char16_t* kDiameterCodes[] = {u"&D1", u"&D2", u"&D3", u"&D4", u"&D5"};
    static constexpr int32_t kRadiusTexts[] = {5631, 5632, 5633, 5954, 5955};
    static constexpr int32_t kDiameterTexts[] = {5949, 5950, 5951, 5956, 5957};
    const auto text = SchemeDialogs::LoadText;
    DiameterMaskCodes codes;
    // Codes and text numbers belong together by index, and each table has five, so entries must
    // not grow beyond that without them. For a diameter, entry 0 is "&D1", four spaces and text
    // 5949.
    for (size_t i = 0; i < codes.entries.size(); ++i)
        codes.entries[i] = std::u16string(diameter ? kDiameterCodes[i] : kRadiusCodes[i]) + u"    " +
                           text(diameter ? kDiameterTexts[i] : kRadiusTexts[i]);
    codes.label = text(diameter ? 5948 : 5947);
    return codes;
}
