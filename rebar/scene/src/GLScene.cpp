/*
 * Holds a drawing's entities, lights, cameras, text styles and viewports, and draws, picks and
 * frames them through OpenGL. A frame goes from render through passes, which chooses the walks the
 * render mode needs, to walk, which visits the entities in array order; pickName takes the same
 * path in selection mode. With useDisplayList set, the passes are recorded once and replayed until
 * displayListValid is cleared. That flag and the cached extents are guarded by a GLOpenObject on
 * entities, 1 to read and 2 to write.
 */
#include "GLScene.h"
#include "GLTextStyle.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "GLException.h"
#include "win/crt.h"
#include "win/msgbox.h"

GL_IMPLEMENT_CLASS(GLScene, GLObject)

namespace {
// Indexed by fogMode when applyFog turns fog on, so the order must not change.
constexpr GLenum kFogModes[] = {GL_EXP, GL_EXP2, GL_LINEAR};
}  // namespace

// The scene deletes whatever its add methods accepted, so an added object must not be deleted
// elsewhere while its array still holds it.
GLScene::~GLScene() {
    entities.deleteAll();
    lights.deleteAll();
    cameras.deleteAll();
    textStyles.deleteAll();
    // The list goes while the viewports' contexts still exist.
    if (displayList) glDeleteLists(displayList, 1);
    viewports.deleteAll();
}

uint32_t GLScene::addTextStyle(GLTextStyle* style) {
    if (style) style->setOwner(this);
    return textStyles.add(style);
}

GLTextStyle* GLScene::getTextStyle(int64_t i) { return static_cast<GLTextStyle*>(textStyles.getAt(i)); }

// Returns a copy taken under the lock. addEntity only widens the cached box; recalcExtents is what
// rebuilds it after entities shrink or move.
GLExtents GLScene::getExtents() {
    GLOpenObject lock(&entities, 1);
    return extents;
}

bool GLScene::isDisplayListValid() {
    GLOpenObject lock(&entities, 1);
    return displayListValid;
}

bool GLScene::addEntity(GLEntity* entity) {
    if (!entity) return false;
    // The owner is set before measuring because an entity may need the scene, for instance its
    // text styles, to know its size.
    entity->setOwner(this);
    GLExtents e;
    try {
        e = entity->getExtents();
    } catch (const GLException& error) {
        // An entity the scene cannot measure (a text naming a style past the list) is not taken: the
        // user is told, and the caller keeps the entity.
        entity->setOwner(nullptr);
        error.showMessage(nullptr, MB_ICONWARNING);
        return false;
    }
    entities.add(entity);
    // The dialog thread reads these while a worker adds entities.
    GLOpenObject lock(&entities, 2);
    // Cleared only after the entity is in the array: a list recorded before the add cannot stay
    // marked valid without it.
    if (useDisplayList) displayListValid = false;
    if (e.isValid()) extents.merge(e);
    return true;
}

bool GLScene::addLight(GLLight* light) {
    if (!light) return false;
    light->setOwner(this);
    lights.add(light);
    return true;
}

// Returns a one-based number, with 0 for a null camera. The first camera becomes the current one;
// later ones leave the choice alone.
uint32_t GLScene::addCamera(GLCamera* camera) {
    if (!camera) return 0;
    camera->setOwner(this);
    const uint32_t n = cameras.add(camera);
    if (n == 1) currentCamera = 1;
    return n;
}

uint32_t GLScene::addViewport(GLViewport* viewport) {
    if (!viewport) return 0;
    viewport->setOwner(this);
    // A viewport without a context cannot be drawn to, so it must get one here or be refused. On
    // refusal the owner is taken back and the caller keeps the viewport.
    if (!viewport->isValid() && !viewport->createContext()) {
        viewport->setOwner(nullptr);
        return 0;
    }
    const uint32_t n = viewports.add(viewport);
    if (n == 1) currentViewport = 1;
    return n;
}

// currentCamera counts from 1, so 0 means none and the array index is one less. A number past the
// end gives null, which callers have to expect.
GLCamera* GLScene::getCurrentCamera() {
    if (currentCamera <= 0 || uint32_t(currentCamera) > cameras.getCount()) return nullptr;
    return static_cast<GLCamera*>(cameras.getAt(currentCamera - 1));
}

// Writes the stored number to index even when it names no viewport and null is returned.
GLViewport* GLScene::getCurrentViewport(int32_t* index) {
    if (index) *index = currentViewport;
    if (currentViewport <= 0 || uint32_t(currentViewport) > viewports.getCount()) return nullptr;
    return static_cast<GLViewport*>(viewports.getAt(currentViewport - 1));
}

// Stores the number unchecked; a null result tells the caller that it names no viewport.
GLViewport* GLScene::setCurrentViewport(int32_t index) {
    currentViewport = index;
    return getCurrentViewport();
}

// Drawing

void GLScene::walk(int pass, bool pick) {
    // Taken once, so entities appended during the walk wait for the next one.
    const uint32_t count = entities.getCount();
    const int32_t step = drawStep > 0 ? drawStep : 1;
    for (uint32_t i = 0; i < count; ++i) {
        GLEntity* e = static_cast<GLEntity*>(entities.getAt(i));
        if (pick) {
            // Picking ignores drawStep and the time limit, so an entity left out of a quick draw
            // can still be hit.
            if (e) e->renderForPick(pass);
            continue;
        }
        // Thins the drawing: a drawStep of 3 renders entities 0, 3, 6 and so on.
        if (e && i % step == 0) e->render(pass);
        // timeLimit is a clock value to stop at, not a duration, and -1 means no limit. The clock
        // is read only at every fiftieth index, so a walk can overrun by up to 50 entities.
        if (timeLimit != -1 && i % 50 == 0 && timeLimit < win::clock()) break;
    }
    materials.reset();
}

// The edges over the filled pass: a walk in line mode pulled towards the viewer.
void GLScene::offsetLines(float units, int pass, bool pick) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    glEnable(GL_POLYGON_OFFSET_LINE);
    glPolygonOffset(-1.0f, units);
    walk(pass, pick);
    glDisable(GL_POLYGON_OFFSET_LINE);
    // Fill mode is put back because mode 3 walks without setting a polygon mode itself.
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// Turns the render mode into walks: 0 is plain wireframe, 1 wireframe with hidden lines removed, 2
// flat filled faces with edges, 3 lit surfaces. Any other mode draws nothing. The pass number
// tells each entity what to apply; GLTeaPot, for one, sets colours in passes 0 and 1 and full
// materials in pass 2.
void GLScene::passes(bool pick) {
    switch (renderMode) {
    case 0:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        walk(0, pick);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case 1: {
        GLViewport* viewport = getCurrentViewport();
        if (!viewport) break;
        float r, g, b, a;
        viewport->getClearColor(r, g, b, a);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        // Faces filled in the background colour leave no visible trace but do fill the depth
        // buffer, which hides the lines behind them. Pass 3 suits this because an entity such as
        // GLTeaPot then applies no colour of its own over this one.
        glColor4f(r, g, b, a);
        walk(3, pick);
        offsetLines(0.0f, 0, pick);
        break;
    }
    case 2:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        walk(1, pick);
        glColor3i(0, 0, 0);
        offsetLines(100.0f, 3, pick);
        break;
    case 3:
        walk(2, pick);
        break;
    default:
        break;
    }
}

// GL transforms a light's position by the modelview matrix current at the call. Callers therefore
// run this twice: before the camera is applied for lights that travel with the viewer, and after
// it for lights fixed in the scene. Below mode 3 lighting is off and positions don't matter.
void GLScene::applyLights(bool fixedInScene) {
    if (renderMode < 3) return;
    for (uint32_t i = 0; i < lights.getCount(); ++i) {
        GLLight* l = getLight(i);
        if (l && l->isFixedInScene() == fixedInScene) l->applyPosition();
    }
}

void GLScene::compileList() {
    {
        GLOpenObject lock(&entities, 2);
        // Marked valid before recording, not after: an entity added by another thread meanwhile
        // clears the flag again, and the next frame records anew. Setting it at the end would
        // overwrite that.
        displayListValid = true;
    }
    if (displayList) glDeleteLists(displayList, 1);
    displayList = glGenLists(1);
    // Records and draws at once, so the frame that compiles the list also shows it.
    glNewList(displayList, GL_COMPILE_AND_EXECUTE);
    try {
        passes(false);
    } catch (...) {
        // A half-recorded list must not be replayed.
        glEndList();
        GLOpenObject lock(&entities, 2);
        displayListValid = false;
        throw;
    }
    glEndList();
}

// Draws one frame and swaps the buffers. Without a current camera or viewport it only clears the
// back buffer and shows nothing. An exception from an entity passes on to the caller once the
// matrix stack and the material state are restored.
void GLScene::render() {
    // Comes before glClear because switching fog on or off also changes the clear colour.
    applyFog();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    applyLights(false);
    GLCamera* camera = getCurrentCamera();
    GLViewport* viewport = getCurrentViewport();
    if (!camera || !viewport) {
        glPopMatrix();
        return;
    }
    try {
        camera->apply(viewport);
        applyLights(true);
        if (!useDisplayList)
            passes(false);
        else if (isDisplayListValid())
            glCallList(displayList);
        else
            compileList();
    } catch (...) {
        glPopMatrix();
        materials.reset();
        throw;
    }
    glPopMatrix();
    glFlush();
    SwapBuffers(viewport->getDC());
    materials.reset();
}

// Returns the name number found under the pixel, or -1 for none. It draws the entities directly
// and never through the display list, which holds the normal render calls and not the picking
// ones.
int32_t GLScene::pickName(int x, int y) {
    GLuint buffer[100] = {};
    // GL requires the buffer to be set before selection mode is entered, and ignores name stack
    // calls outside that mode, so this order matters.
    glSelectBuffer(100, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    // Gives the stack one entry to be replaced, since glLoadName fails on an empty stack. Geometry
    // drawn before a real name is loaded then reports -1, the number for no name.
    glPushName(GLuint(-1));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPushMatrix();
    GLCamera* camera = getCurrentCamera();
    GLViewport* viewport = getCurrentViewport();
    if (!camera || !viewport) {
        glPopMatrix();
        // Each way out must leave selection mode, or later frames would produce hit records and no
        // pixels.
        glRenderMode(GL_RENDER);
        return -1;
    }
    try {
        applyLights(false);
        camera->applyForPick(viewport, x, y);
        applyLights(true);
        passes(true);
    } catch (...) {
        glPopMatrix();
        materials.reset();
        glRenderMode(GL_RENDER);
        throw;
    }
    glPopMatrix();
    materials.reset();
    const GLint hits = glRenderMode(GL_RENDER);
    // The count is negative when the hits overflowed the buffer; that too is reported as nothing
    // found.
    if (hits <= 0) return -1;
    // Records: name count, minimum and maximum depth, then the names; the last name of the last record
    // that carries one other than -1 wins.
    int32_t found = -1;
    size_t at = 0;
    for (GLint h = 0; h < hits && at + 3 <= 100; ++h) {
        const GLuint names = buffer[at];
        // For a record 1, zmin, zmax, 7 at position 0, end is 4 and the name is read from
        // buffer[3]. The next record starts at 4.
        const size_t end = at + 3 + names;
        if (end > 100) break;
        if (names > 0 && buffer[end - 1] != GLuint(-1)) found = int32_t(buffer[end - 1]);
        at = end;
    }
    return found;
}

void GLScene::setRenderMode(int32_t mode) {
    renderMode = mode;
    // The recorded list holds the walks of the previous mode and must not be replayed in the new
    // one.
    if (useDisplayList) {
        GLOpenObject lock(&entities, 2);
        displayListValid = false;
    }
    if (mode < 3) {
        glShadeModel(GL_FLAT);
        glDisable(GL_LIGHTING);
    } else {
        glEnable(GL_LIGHTING);
        glLightModelf(GL_LIGHT_MODEL_LOCAL_VIEWER, 1.0f);
        // Lets back faces be lit with a back material of their own, as GLTeaPot sets in pass 2.
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
        glShadeModel(GL_SMOOTH);
    }
    materials.reset();
}

// Only the value 1 switches smoothing on; any other number switches it off.
void GLScene::setLineSmooth(int on) {
    if (on == 1) {
        glEnable(GL_LINE_SMOOTH);
        glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    } else {
        glHint(GL_LINE_SMOOTH_HINT, GL_DONT_CARE);
        glDisable(GL_LINE_SMOOTH);
    }
}

// The setting lives in the GL context and not in the scene, so this answers for the current
// context.
bool GLScene::isLineSmooth() const { return glIsEnabled(GL_LINE_SMOOTH); }

void GLScene::setBlend(int on) {
    if (on == 1) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

bool GLScene::isBlend() const { return glIsEnabled(GL_BLEND) == 1; }

// Fog

void GLScene::applyFog() {
    const bool on = glIsEnabled(GL_FOG);
    if (on && !fogEnabled) {
        glDisable(GL_FOG);
        glHint(GL_FOG_HINT, GL_DONT_CARE);
        if (GLViewport* v = getCurrentViewport()) v->applyClearColor();
    } else if (!on && fogEnabled) {
        glEnable(GL_FOG);
        glFogi(GL_FOG_MODE, fogMode >= 0 && fogMode <= 2 ? GLint(kFogModes[fogMode]) : 0);
        glFogfv(GL_FOG_COLOR, fogColor);
        glFogf(GL_FOG_DENSITY, fogDensity);
        glFogf(GL_FOG_START, fogStart);
        glFogf(GL_FOG_END, fogEnd);
        glHint(GL_FOG_HINT, GL_NICEST);
        glClearColor(fogColor[0], fogColor[1], fogColor[2], fogColor[3]);
    }
}

void GLScene::setFogMode(int32_t mode) {
    fogMode = mode;
    glFogi(GL_FOG_MODE, mode);
}

void GLScene::setFogColor(float r, float g, float b, float a) {
    fogColor[0] = r, fogColor[1] = g, fogColor[2] = b, fogColor[3] = a;
    glFogfv(GL_FOG_COLOR, fogColor);
    // While fog is on the background has to keep matching it; otherwise applyFog sets the clear
    // colour when fog is enabled.
    if (glIsEnabled(GL_FOG)) glClearColor(r, g, b, a);
}

void GLScene::getFogColor(float& r, float& g, float& b, float& a) const {
    r = fogColor[0], g = fogColor[1], b = fogColor[2], a = fogColor[3];
}

void GLScene::setFogDensity(float d) {
    fogDensity = d;
    glFogf(GL_FOG_DENSITY, d);
}

void GLScene::setFogRange(float start, float end) {
    fogStart = start, fogEnd = end;
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
}

// Fits the fog to the scene as seen from the current eye: it starts at the near side of the
// bounding sphere and ends a quarter radius behind the centre. The extents are rebuilt even if
// there is no camera to fit to.
void GLScene::fitFog() {
    recalcExtents();
    const GLExtents e = getExtents();
    GLVector max, min, c;
    e.getMax(max), e.getMin(min);
    Midpoint(max, min, c);
    GLCamera* camera = getCurrentCamera();
    if (!camera) return;
    const double r = PointDistance(max, c);
    const double d = PointDistance(*camera->getEyePosition(), c);
    fogStart = float(d - r);
    fogEnd = float(d + 0.25 * r);
    const float span = fogEnd - fogStart;
    // Picks the density at which exponential fog is as thick at the centre as linear fog. With d =
    // 10 and r = 4 the range is 6 to 11, the linear factor at the centre is 1 / 5, and the density
    // is ln 5 / 10, about 0.161.
    fogDensity = float(-std::log((fogEnd - d) / span) / d);
    glFogf(GL_FOG_DENSITY, fogDensity);
    glFogf(GL_FOG_START, fogStart);
    glFogf(GL_FOG_END, fogEnd);
}

// Extents and view fitting

void GLScene::recalcExtents() {
    GLExtents result;
    GLMatrixArray stack(0, 10);
    GLMatrix current;
    uint32_t depth = 0;
    const uint32_t count = entities.getCount();
    for (uint32_t i = 0; i < count; ++i) {
        GLObject* o = entities.getAt(i);
        if (GLPushMatrix* push = GLPushMatrix::cast(o)) {
            push->getMatrix(current);
            // A nested matrix is combined with the enclosing one, so each stack entry holds the
            // whole transform down to its depth.
            if (depth > 0) current = *stack.at(depth - 1) * current;
            // Deeper entries left from an earlier bracket are overwritten, not stacked upon.
            while (stack.getCount() > depth) stack.removeLast();
            stack.insertAt(depth, current);
            ++depth;
        } else if (GLPopMatrix::cast(o)) {
            // A pop without a push is ignored. At depth 0 current is left stale, which is harmless
            // as it is read only inside a bracket.
            if (depth > 0 && --depth > 0) current = *stack.at(depth - 1);
        } else if (GLEntity* e = GLEntity::cast(o)) {
            GLExtents box = e->getExtents();
            // An entity without a size adds nothing.
            if (!box.isValid()) continue;
            if (depth > 0) {
                GLVector a, b;
                box.getMax(a), box.getMin(b);
                a.transformPoint(current), b.transformPoint(current);
                box.reset();
                box.addPoint(a), box.addPoint(b);
            }
            result.merge(box);
        }
    }
    GLOpenObject lock(&entities, 2);
    extents = result;
}

// Finds the translation that brings the lower x and y bounds to zero and keeps z: a minimum of
// (100, 50, 5) gives (-100, -50, 0). With no valid extents, out is the identity and the result is
// false.
bool GLScene::shiftToOrigin(GLMatrix& out, bool apply) {
    out.setIdentity();
    const GLExtents e = getExtents();
    if (!e.isValid()) return false;
    GLVector min;
    e.getMin(min);
    out.setTranslation(-min.x, -min.y, 0);
    useTranslation(out, apply);
    return true;
}

// The shift ends up either in the entities themselves or in sceneTransform, never in both, as
// drawing would then move everything twice.
void GLScene::useTranslation(const GLMatrix& shift, bool apply) {
    if (apply) {
        for (uint32_t i = 0; i < entities.getCount(); ++i)
            if (GLEntity* en = getEntity(i)) en->transform(shift);
        sceneTransform.setIdentity();
    } else {
        sceneTransform = shift;
    }
}

// Like shiftToOrigin, but about the middle: x bounds of 10 and 30 give a shift of -20.
bool GLScene::centerExtents(GLMatrix& out, bool apply) {
    out.setIdentity();
    const GLExtents e = getExtents();
    if (!e.isValid()) return false;
    GLVector min, max;
    e.getMin(min), e.getMax(max);
    out.setTranslation(-(min.x + max.x) * 0.5, -(min.y + max.y) * 0.5, 0);
    useTranslation(out, apply);
    return true;
}

// Measures the box as the view sees it: w and h span the transformed corners plus a margin of 5
// percent, and depth is the distance from the box's centre to the middle of the face with the
// smallest view z.
void GLScene::projectExtents(const GLMatrix& view, const GLExtents& e, double& w, double& h, double& depth) {
    GLVector max, min, c;
    e.getMax(max), e.getMin(min);
    c.set((max.x + min.x) * 0.5, (max.y + min.y) * 0.5, (max.z + min.z) * 0.5);
    double minX = 999999999999999.0, minY = minX, minZ = minX, maxX = -999999999999999.0, maxY = maxX;
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose the corner: k = 5 takes the largest x, the smallest y and the
        // largest z.
        GLVector p(k & 1 ? max.x : min.x, k & 2 ? max.y : min.y, k & 4 ? max.z : min.z);
        p.transformPoint(view);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
    }
    c.transformPoint(view);
    w = (maxX - minX) * 1.05, h = (maxY - minY) * 1.05;
    depth = PointDistance(c, GLVector((minX + maxX) / 2, (minY + maxY) / 2, minZ));
}

// Aims the current camera at the centre of the extents and sizes the view to hold them. A factor
// above 1 leaves more room around the scene, and a null one counts as 1.
void GLScene::fitToExtents(const double* factor) {
    GLCamera* camera = getCurrentCamera();
    const GLExtents e = getExtents();
    if (!camera || e == GLExtents()) return;
    const double f = factor ? *factor : 1.0;
    GLVector max, min;
    e.getMax(max), e.getMin(min);
    const GLVector c((max.x + min.x) * 0.5, (max.y + min.y) * 0.5, (max.z + min.z) * 0.5);
    // The view matrix is used for measuring below, so it has to be current first.
    if (!camera->isProjectionValid()) camera->updateMatrix();
    double w, h, depth;
    projectExtents(*camera->getViewMatrix(), e, w, h, depth);
    if (camera->isPerspective()) {
        // Half the larger side over the tangent of half the angle, which is in radians: a side of
        // 10 seen at a right angle needs 5 / 1, and depth is added on top.
        const double s = std::max(w, h) * 0.5 * f;
        camera->setDistance(s / std::tan(camera->getFieldOfView() * 0.5) + depth);
    }
    camera->setTarget(c);
    camera->updateMatrix();
    camera->setViewSize(f * w, f * h);
}

// Places the near and far planes around the scene for the current eye, where s is the box's
// diagonal and d the eye's distance from its centre. With s = 10 and d = 20 the near plane is at
// (20 - 5) / 10 = 1.5 and the far one at 120.
void GLScene::adjustClipping() {
    GLCamera* camera = getCurrentCamera();
    if (!camera) return;
    const GLExtents e = getExtents();
    GLVector max, min, c;
    double s = 0;
    if (e == GLExtents()) {
        // Nothing to clip to: the box the view shows (a unit while it has no size), about the target, stands
        // in for the scene; the corners of no extents would put the eye at an infinite distance.
        s = std::max(camera->getViewWidth(), camera->getViewHeight());
        if (!(s > 0) || !std::isfinite(s)) s = 1.0;
        c = *camera->getTarget();
    } else {
        e.getMax(max), e.getMin(min);
        s = PointDistance(max, min);
        Midpoint(max, min, c);
    }
    if (!camera->isPerspective()) camera->setDistance(2 * s);
    double d = PointDistance(*camera->getEyePosition(), c);
    double nearClip = 1.0;
    if (d < s) {
        if (camera->isPerspective()) {
            const double g = d - s * 0.5;
            // For a perspective eye close to or inside the scene the near plane is the largest
            // step that neither s nor g falls below, else 1. With s = 3000 and d = 2000, g is 500
            // and the plane goes to 100.
            for (double step : {100.0, 1000.0, 10000.0, 100000.0})
                if (s >= step && g >= step) nearClip = step;
        } else {
            // An eye at the centre cannot be moved out by scaling its distance.
            if (d > 0) camera->setDistance(s / d * s);
            d = PointDistance(*camera->getEyePosition(), c);
            nearClip = (d - s * 0.5) / 10;
        }
    } else {
        nearClip = (d - s * 0.5) / 10;
    }
    double farClip = s * 10 + d;
    // Infinite or undefined values must not reach the projection, so fixed planes replace both.
    if (!std::isfinite(nearClip) || !std::isfinite(farClip)) nearClip = 1.0, farClip = 999999.0;
    // A scene of one point has no depth: keep a slab in front of the eye.
    if (farClip <= nearClip) farClip = nearClip + 1.0;
    camera->setNearClip(nearClip);
    camera->setFarClip(farClip);
    camera->updateMatrix();
}

// Gives scene units per pixel, from the larger view side and the smaller window side: a 20 by 10
// view in an 800 by 400 window gives 20 / 400 = 0.05. The fallback of 1 also avoids dividing by
// zero in a window without area.
double GLScene::getPixelSize() {
    GLCamera* camera = getCurrentCamera();
    GLViewport* viewport = getCurrentViewport();
    if (!camera || !viewport) return 1.0;
    int32_t w = 0, h = 0;
    viewport->getSize(w, h);
    const int32_t side = std::min(w, h);
    if (side <= 0) return 1.0;
    return std::max(camera->getViewWidth(), camera->getViewHeight()) / side;
}

// Names

GLName* GLScene::findName(int32_t number, int32_t* index) {
    if (number == -1) return nullptr;
    for (uint32_t i = 0; i < entities.getCount(); ++i) {
        GLName* n = GLName::cast(entities.getAt(i));
        if (n && n->getNumber() == number) {
            if (index) *index = int32_t(i);
            return n;
        }
    }
    return nullptr;
}

// A group is the run of entities after its name up to the next name or the end of the array: with
// names at 0 and 4, the first group is 1 up to but not including 4. A name directly followed by
// another has an empty group, first equal to end.
bool GLScene::groupOf(int32_t number, uint32_t& first, uint32_t& end) {
    int32_t at = -1;
    if (!findName(number, &at)) return false;
    first = uint32_t(at) + 1;
    end = first;
    while (end < entities.getCount() && !GLName::cast(entities.getAt(end))) ++end;
    return true;
}

// The group's first entity answers for all of it; material keeps its value when the number is
// unknown.
void GLScene::getNameMaterial(int32_t number, int32_t& material) {
    uint32_t first, end;
    if (!groupOf(number, first, end) || first >= entities.getCount()) return;
    if (GLEntity* e = getEntity(first)) material = e->getMaterial();
}

void GLScene::selectName(int32_t number, int clearAll, bool selected) {
    if (number == -1) return;
    // Clearing comes before the lookup, so an unknown number still deselects everything while
    // selectedName stays as it was.
    if (clearAll == 1)
        for (uint32_t i = 0; i < entities.getCount(); ++i)
            if (GLEntity* e = getEntity(i)) e->setSelected(false);
    uint32_t first, end;
    if (!groupOf(number, first, end)) return;
    selectedName = number;
    for (uint32_t i = first; i < end; ++i)
        if (GLEntity* e = getEntity(i)) e->setSelected(selected);
}

void GLScene::setNameMaterial(int32_t number, int32_t material) {
    uint32_t first, end;
    if (!groupOf(number, first, end)) return;
    for (uint32_t i = first; i < end; ++i)
        if (GLEntity* e = getEntity(i)) e->setMaterial(material);
}

// Scene-frame helpers

GLVector GLScene::toScenePoint(const GLScene* scene, const GLVector& p) {
    GLVector r = p;
    if (scene) r.transformPoint(scene->sceneTransform);
    return r;
}

GLVector GLScene::toSceneDirection(const GLScene* scene, const GLVector& d) {
    GLVector r = d;
    if (scene) r.transformVector(scene->sceneTransform);
    return r;
}

void GLScene::toSceneHomogeneous(const GLScene* scene, float p[4]) {
    if (!scene) return;
    const double* m = scene->sceneTransform.m;
    // A copy, because the loop overwrites p while later components still need the old values. A w
    // of 0 drops m[12] to m[14], so directions are not translated.
    double in[4] = {p[0], p[1], p[2], p[3]};
    for (int j = 0; j < 4; ++j) p[j] = static_cast<float>(in[0] * m[j] + in[1] * m[4 + j] + in[2] * m[8 + j] + in[3] * m[12 + j]);
}

GLMatrix GLScene::toSceneMatrix(const GLScene* scene, const GLMatrix& m) {
    return scene ? m * scene->sceneTransform : m;
}

// Undoes toSceneMatrix. It inverts a translation only, which holds for the shifts that
// shiftToOrigin and centerExtents store.
GLMatrix GLScene::fromSceneMatrix(const GLScene* scene, const GLMatrix& m) {
    if (!scene) return m;
    GLMatrix inverse = scene->sceneTransform;
    return m * inverse.invertTranslation();
}
