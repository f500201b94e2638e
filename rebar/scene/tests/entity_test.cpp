// Entities: flags and rendering, names, extents, the matrix brackets and the tessellation store.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <map>
#include <vector>

#include "GLEntity.h"
#include "GLScene.h"
#include "gl_window.h"

namespace {

TEST(Extents, EmptyPointsAndMerging) {
    GLExtents e;
    EXPECT_FALSE(e.isValid());
    GLVector max, min;
    e.getMax(max);
    // An empty box keeps its maximum at the lowest double, so the first point added replaces it
    // and becomes both corners.
    EXPECT_EQ(max.x, -DBL_MAX);
    e.addPoint(GLVector(1, 2, 3));
    EXPECT_TRUE(e.isValid());
    e.getMax(max), e.getMin(min);
    EXPECT_EQ(max, GLVector(1, 2, 3));
    EXPECT_EQ(min, GLVector(1, 2, 3));
    GLExtents before = e;
    e.merge(GLExtents());
    EXPECT_EQ(e, before);
    // The constructor takes the maximum first. Merging works axis by axis: the maximum of (1, 2,
    // 3) and (5, 0, 3) is (5, 2, 3).
    e.merge(GLExtents(GLVector(5, 0, 3), GLVector(0, -1, 3)));
    e.getMax(max), e.getMin(min);
    EXPECT_EQ(max, GLVector(5, 2, 3));
    EXPECT_EQ(min, GLVector(0, -1, 3));
    GLMatrix shift;
    shift.setTranslation(1, 1, 1);
    e.transform(shift);
    e.getMin(min);
    EXPECT_EQ(min, GLVector(1, 0, 4));
    // One axis inverted is enough to make a box invalid.
    EXPECT_FALSE(GLExtents(GLVector(1, 1, -1), GLVector(0, 0, 0)).isValid());
}

TEST(Entities, NamesHaveNoExtentsAndPickByNumber) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    GLScene scene;
    scene.addEntity(new GLName(5));
    scene.addEntity(new GLName(7));
    EXPECT_FALSE(scene.getExtents().isValid());
    EXPECT_EQ(scene.getEntity(0)->getMaterial(), 0);

    gl::startRecording();
    for (uint32_t i = 0; i < scene.getEntityCount(); ++i) scene.getEntity(i)->render(0);
    EXPECT_TRUE(gl::calls().empty());  // names draw nothing
    scene.getEntity(1)->setHidden(true);
    // The recording is still running and still empty here, so the single call counted below comes
    // from this pick pass alone.
    for (uint32_t i = 0; i < scene.getEntityCount(); ++i) scene.getEntity(i)->renderForPick(0);
    ASSERT_EQ(gl::calls().size(), 1u);  // the hidden name loads nothing
    EXPECT_EQ(gl::calls()[0].text(), "glLoadName(5)");
}

TEST(Entities, FlagsDecideWhatRenders) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    GLPushMatrix push;
    struct Case {
        bool hidden, disabled, selected;
        // Calls expected from each of render and renderForPick, hence the factor of 2 below.
        // Selection alone does not stop either.
        size_t drawn;
    } cases[] = {{false, false, false, 1}, {true, false, false, 0}, {false, true, false, 0}, {false, false, true, 1}};
    for (const Case& c : cases) {
        push.setHidden(c.hidden);
        push.setDisabled(c.disabled);
        push.setSelected(c.selected);
        EXPECT_EQ(push.isSelected(), c.selected);
        gl::startRecording();
        push.render(0);
        push.renderForPick(0);
        EXPECT_EQ(gl::countCalls("glPushMatrix"), 2 * c.drawn);
        // Resets the top matrix only. The two drawn cases leave two pushed entries each, which
        // stay on the modelview stack; keep its limited depth in mind when adding cases.
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    EXPECT_EQ(push.getLineWidth(), 1.0f);
    EXPECT_EQ(push.getSelectedLineWidth(), 6.0f);
    push.setLineWidths(2, 8);
    EXPECT_EQ(push.getSelectedLineWidth(), 8.0f);
    push.setMaterial(9);
    // The matrix brackets report material 0 even after one has been set.
    EXPECT_EQ(push.getMaterial(), 0);
    EXPECT_EQ(GLPopMatrix().getMaterial(), 0);
    EXPECT_FALSE(push.getExtents().isValid());
}

TEST(Entities, PushEntityPopLeavesTheMatrix) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Starts from a matrix other than the identity, so that a pop that merely reset the matrix
    // would be noticed.
    glTranslated(1, 2, 3);
    GLdouble before[16], inside[16], after[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, before);

    GLMatrix m;
    m.setScale(2);
    m.setTranslation(10, 0, 0);
    GLScene scene;
    scene.addEntity(new GLPushMatrix(m));
    scene.addEntity(new GLName(1));
    scene.addEntity(new GLPopMatrix);
    gl::startRecording();
    scene.getEntity(0)->render(2);
    glGetDoublev(GL_MODELVIEW_MATRIX, inside);
    scene.getEntity(1)->render(2);
    scene.getEntity(2)->render(2);
    glGetDoublev(GL_MODELVIEW_MATRIX, after);
    // Exact comparison is right here, because glPopMatrix brings back the saved matrix instead of
    // multiplying by an inverse.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], before[i]) << i;
    // Inside the bracket the entity's matrix applies first: x' = 2 x + 10, then the translation.
    EXPECT_EQ(inside[0], 2);
    // OpenGL stores matrices by column, so elements 12 and 13 are the x and y translation: 10 + 1
    // = 11 and 0 + 2 = 2.
    EXPECT_EQ(inside[12], 11);
    EXPECT_EQ(inside[13], 2);
    // Drops the test's own matrix queries. The name between the brackets draws nothing, so three
    // calls remain.
    std::vector<gl::Call> calls;
    for (const gl::Call& c : gl::calls())
        if (c.name != "glGetDoublev") calls.push_back(c);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "glPushMatrix");
    EXPECT_EQ(calls[1].name, "glMultMatrixd");
    EXPECT_EQ(calls[1].args, std::vector<double>(m.m, m.m + 16));
    EXPECT_EQ(calls[2].name, "glPopMatrix");
}

// The vertex callback checks that every address GLU hands back still holds the point it held when it was
// handed out.
std::map<const void*, GLVector> handedOut;
// Counts vertices whose stored point no longer matches the copy taken when their address was
// handed out.
int moved = 0;
// Lets TessCombineVertex choose the storage, then keeps a copy of the point by value, so that a
// later overwrite or move shows up.
void GLAPIENTRY combine(GLdouble c[3], void* d[4], GLfloat w[4], void** out) {
    TessCombineVertex(c, d, w, out);
    handedOut[*out] = *static_cast<GLVector*>(*out);
}
// Addresses missing from the map are the contours' own input points, which need no check. The cast
// to doubles relies on GLVector starting with x, y and z.
void GLAPIENTRY vertex(void* data) {
    auto it = handedOut.find(data);
    if (it != handedOut.end() && !(*static_cast<GLVector*>(data) == it->second)) ++moved;
    glVertex3dv(static_cast<const GLdouble*>(data));
}
void GLAPIENTRY begin(GLenum mode) { glBegin(mode); }
void GLAPIENTRY end() { glEnd(); }

TEST(TessStore, ElevenCombinedVerticesKeepTheirPlaces) {
    GlWindow w;
    ASSERT_TRUE(w.ok());
    ClearTessCombineStore();  // on an empty store: nothing
    EXPECT_EQ(TessCombineStore::instance().getCount(), 0u);
    // Eleven crossings: a band whose lower edge a zigzag crosses six times, and a five-pointed star apart
    // from them that crosses itself five times.
    std::vector<GLVector> band = {{0, 0, 0}, {30, 0, 0}, {30, 10, 0}, {0, 10, 0}};
    std::vector<GLVector> zigzag;
    // Seven points alternate between y = -5 and y = 5 with x from 2 to 29, so each of the six
    // segments crosses the band's edge at y = 0 once. The closing edge stays at y = -5 and crosses
    // nothing.
    for (int i = 0; i <= 6; ++i) zigzag.push_back(GLVector(2 + 4.5 * i, i % 2 ? 5 : -5, 0));
    std::vector<GLVector> star;
    for (int k = 0; k < 5; ++k) {
        // Steps of 0.8 pi, or 144 degrees, visit every second tip, which makes the outline cross
        // itself five times. Centred on (60, 50) with radius 20, it stays clear of the band.
        double a = 3.141592653589793 * (0.5 + 0.8 * k);
        star.push_back(GLVector(60 + 20 * std::cos(a), 50 + 20 * std::sin(a), 0));
    }
    handedOut.clear();
    moved = 0;
    GLUtesselator* tess = gluNewTess();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(begin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(vertex));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(end));
    gluTessCallback(tess, GLU_TESS_COMBINE, reinterpret_cast<_GLUfuncptr>(combine));
    gluTessBeginPolygon(tess, nullptr);
    // Goes through pointers, not copies: GLU keeps the address of every vertex until
    // gluTessEndPolygon, so the points must stay where they are.
    for (auto* contour : {&band, &zigzag, &star}) {
        gluTessBeginContour(tess);
        for (GLVector& v : *contour) gluTessVertex(tess, &v.x, &v);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    EXPECT_EQ(TessCombineStore::instance().getCount(), 11u);
    // The map is keyed by address, so eleven entries mean that no address was handed out twice.
    EXPECT_EQ(handedOut.size(), 11u);
    EXPECT_EQ(moved, 0);
    int onTheBand = 0;
    for (const auto& [address, point] : handedOut) onTheBand += point.y == 0;
    EXPECT_EQ(onTheBand, 6);

    GLVector* first = TessCombineStore::instance().at(0);
    ClearTessCombineStore();
    EXPECT_EQ(TessCombineStore::instance().getCount(), 0u);
    // The storage stays: the next vertex goes where the first one was.
    void* out = nullptr;
    GLdouble c[3] = {1, 2, 3};
    // With no neighbours or weights given, the point has to come from the coordinates alone.
    TessCombineVertex(c, nullptr, nullptr, &out);
    EXPECT_EQ(out, first);
    // The store is one shared instance, so it is left empty for whatever uses it next.
    ClearTessCombineStore();
}

}  // namespace

namespace {

// Sets the scene transform directly, so the test knows the exact shift without needing entities to
// derive it from.
struct ShiftedScene : GLScene {
    explicit ShiftedScene(const GLMatrix& m) { sceneTransform = m; }
};

TEST(SceneFrame, HelpersAndLightsFollowTheSceneTransform) {
    GLMatrix shift;
    shift.setTranslation(-10, -20, 0);
    ShiftedScene scene(shift);
    EXPECT_EQ(GLScene::toScenePoint(&scene, GLVector(10, 25, 1)), GLVector(0, 5, 1));
    // Without a scene the point comes back unchanged.
    EXPECT_EQ(GLScene::toScenePoint(nullptr, GLVector(10, 25, 1)), GLVector(10, 25, 1));
    EXPECT_EQ(GLScene::toSceneDirection(&scene, GLVector(0, 1, 0)), GLVector(0, 1, 0));
    float point[4] = {10, 20, 30, 1}, direction[4] = {1, 0, 0, 0};
    GLScene::toSceneHomogeneous(&scene, point);
    // The fourth component decides: with 1 the translation applies, with 0 the vector is a
    // direction and stays as it is.
    GLScene::toSceneHomogeneous(&scene, direction);
    EXPECT_EQ(point[0], 0.0f);
    EXPECT_EQ(point[1], 0.0f);
    EXPECT_EQ(point[2], 30.0f);
    EXPECT_EQ(direction[0], 1.0f);
    GLMatrix placed;
    placed.setTranslation(11, 22, 0);
    EXPECT_EQ(GLScene::toSceneMatrix(&scene, placed).m[12], 1);
    // Going back undoes the shift of -20: 22 + 20 = 42, while the way in gave 11 - 10 = 1.
    EXPECT_EQ(GLScene::fromSceneMatrix(&scene, placed).m[13], 42);

    GlWindow w;
    ASSERT_TRUE(w.ok());
    auto* bulb = new GLOmniLight(3);
    bulb->setPosition(GLVector(12, 20, 5));
    auto* sun = new GLDirectionLight(4);
    sun->setPosition(GLVector(0, 0, 1));
    sun->setSpotDirection(GLVector(7, 8, 9));
    // applyPosition takes no scene, so the lights must be added before it for the shift to reach
    // them: the bulb's (12, 20, 5) is sent as (2, 0, 5).
    scene.addLight(bulb);
    scene.addLight(sun);
    gl::startRecording();
    bulb->applyPosition();
    sun->applyPosition();
    std::vector<std::string> positions;
    for (const gl::Call& c : gl::calls())
        if (c.name == "glLightfv" && (c.args[1] == GL_POSITION || c.args[1] == GL_SPOT_DIRECTION)) positions.push_back(c.text());
    // A point light moves with the scene, a directional one keeps its direction, the spot direction is sent
    // as stored.
    EXPECT_EQ(positions, (std::vector<std::string>{"glLightfv(16387, 4611, 2, 0, 5, 1)", "glLightfv(16388, 4611, 0, 0, 1, 0)",
                                                   "glLightfv(16388, 4612, 7, 8, 9)"}));
}

}  // namespace
