// The entities previews are made of: lines, arrows and point markers; faces, shells and meshes; circles,
// arcs and ellipses. Their drawing, extents, transforms and stream records.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>

#include "GLCurves.h"
#include "GLLines.h"
#include "GLSurfaces.h"
#include "record_bytes.h"
#include "scene_window.h"

namespace {

// Checks scene entities one at a time, mostly by drawing them and comparing the GL calls that come
// out. `drawn` brackets a render with the recorder and returns the calls as text, so a test can
// compare a whole sequence or search it for one call. A `SceneWindow` supplies what an entity
// needs from its scene: the pixel size that scales arrows and markers, and the material table that
// `addColours` fills. Geometry is read back as points or extents, and stream records are compared
// as bytes or hex and then read into a second entity.
constexpr double kPi = 3.141592653589793;

// The tolerance is absolute and applies to each component separately. It absorbs the rounding of
// sines and cosines, so exact `EXPECT_EQ` is kept for vectors that involve no trigonometry. `what`
// names the case when a loop fails.
void expectNear(const GLVector& a, const GLVector& b, const std::string& what, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

std::vector<std::string> texts() {
    std::vector<std::string> out;
    for (const gl::Call& c : gl::calls()) out.push_back(c.text());
    return out;
}

// The recorded calls are still readable after recording stops, and the strings returned are
// copies, so a later recording doesn't change an earlier result. `pass` goes straight to `render`,
// which lets a test ask for a pass that doesn't exist.
std::vector<std::string> drawn(GLEntity& e, int pass = 0) {
    gl::startRecording();
    e.render(pass);
    gl::stopRecording();
    return texts();
}

// The order fixes the material numbers the tests use: 0 red, 1 blue, 2 green, 3 white. A line
// built with materials 0 and 1 therefore runs from red to blue.
void addColours(GLScene& scene) {
    const float red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1}, green[4] = {0, 1, 0, 1}, white[4] = {1, 1, 1, 1};
    for (const float* c : {red, blue, green, white}) scene.addMaterial(new GLMaterial(c));
}

// Lines, arrows and markers

TEST(Lines, WidthLightingAndTheColourOfEachEnd) {
    SceneWindow w(32, 32);
    addColours(*w.scene);
    auto* line = new GLLine(GLVector(1, 2, 3), GLVector(4, 5, 6), 0, 1);
    w.scene->addEntity(line);
    // A width other than 1 and a known lighting state let the recording show what drawing
    // restores. The width 2 is read, replaced by 1 and set again at the end. Lighting was already
    // off, so no closing glEnable is expected.
    glLineWidth(2);
    glDisable(GL_LIGHTING);
    EXPECT_EQ(drawn(*line), (std::vector<std::string>{
        "glIsEnabled(2896)", "glDisable(2896)", "glGetFloatv(2849)", "glLineWidth(1)", "glBegin(1)",
        "glColor4fv(1, 0, 0, 1)", "glVertex3d(1, 2, 3)", "glColor4fv(0, 0, 1, 1)", "glVertex3d(4, 5, 6)", "glEnd()",
        "glLineWidth(2)"}));
    // Selection widens the line from 1 to 6. With lighting on beforehand, the last call must now
    // be the one that turns it on again.
    line->setSelected(true);
    glEnable(GL_LIGHTING);
    std::vector<std::string> calls = drawn(*line, 7);  // an unknown pass emits no vertex
    EXPECT_EQ(calls[3], "glLineWidth(6)");
    EXPECT_EQ(calls[4], "glBegin(1)");
    EXPECT_EQ(calls[5], "glEnd()");
    EXPECT_EQ(calls.back(), "glEnable(2896)");
    // Asks GL itself, so the restore is proved by the state left behind and not only by the
    // recorded calls.
    GLfloat width = 0;
    glGetFloatv(GL_LINE_WIDTH, &width);
    EXPECT_EQ(width, 2.0f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    glDisable(GL_LIGHTING);
    line->setMaterial(3);
    EXPECT_EQ(line->getMaterial(), 3);
}

TEST(Lines, TheArrowIsSizedInPixels) {
    SceneWindow w(100, 100);  // 10 world units over 100 pixels: P = 0.1
    EXPECT_DOUBLE_EQ(w.scene->getPixelSize(), 0.1);
    const double size = 30, angle = 0;
    auto* arrow = new GLArrow(GLVector(), 0, size, GLXAxis, GLYAxis, GLZAxis, angle, true);
    w.scene->addEntity(arrow);
    EXPECT_FALSE(w.scene->getExtents().isValid());  // not in extents
    GLVector p[7];
    arrow->buildPoints(w.scene->getPixelSize(), p);
    // Size 30 at 0.1 units per pixel makes an arrow 3 units long. The head takes the first unit,
    // with corners 1 off the axis. The shaft is points 3 to 6, running from 1 to 3 at 0.5 off the
    // axis.
    const GLVector tip[7] = {{0, 0, 0}, {1, 1, 0}, {1, -1, 0}, {1, 0.5, 0}, {1, -0.5, 0}, {3, -0.5, 0}, {3, 0.5, 0}};
    for (int i = 0; i < 7; ++i) expectNear(p[i], tip[i], "tip at position " + std::to_string(i));
    // Now the tail sits on the position and the tip lies the full 3 units along the axis. The
    // point numbering stays the same, so point 0 is still the tip.
    arrow->setTipAtPosition(false);
    arrow->buildPoints(0.1, p);
    expectNear(p[0], GLVector(3, 0, 0), "tip away");
    expectNear(p[5], GLVector(0, -0.5, 0), "tail");
    arrow->setTipAtPosition(true);
    // Half a turn about the position negates x and y: the tail corner (3, -0.5) becomes (-3, 0.5),
    // and the head corner (1, 1) becomes (-1, -1).
    arrow->setAngle(kPi);
    arrow->buildPoints(0.1, p);
    expectNear(p[5], GLVector(-3, 0.5, 0), "turned");
    expectNear(p[1], GLVector(-1, -1, 0), "turned");

    // An arrow joins the extents only on request. The box is that of the turned arrow at the
    // scene's pixel size: x from -3 to 0, and y from -1 to 1 across the head.
    arrow->setInExtents(true);
    GLVector max, min;
    arrow->getExtents().getMax(max), arrow->getExtents().getMin(min);
    expectNear(max, GLVector(0, 1, 0), "box"), expectNear(min, GLVector(-3, -1, 0), "box");
    std::vector<std::string> calls = drawn(*arrow);
    // Three vertices for the head triangle and four for the shaft quad.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& t) { return t.rfind("glVertex3d", 0) == 0; }), 7);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "glBegin(4)"), calls.end());  // the head
    EXPECT_NE(std::find(calls.begin(), calls.end(), "glBegin(7)"), calls.end());  // the shaft
    EXPECT_EQ(calls.back(), "glPolygonMode(1032, 6914)");

    GLMatrix scale;
    scale.setScale(4);
    scale.setTranslation(1, 0, 0);
    // The matrix moves the position to (1, 0, 0), but its factor 4 must not reach the length. The
    // tail corner therefore lies at x = 1 + 3 = 4, where scaled axes would give 1 + 12 = 13.
    arrow->transform(scale);
    EXPECT_EQ(arrow->getPosition(), GLVector(1, 0, 0));
    arrow->setAngle(0);
    arrow->buildPoints(0.1, p);
    expectNear(p[5], GLVector(4, -0.5, 0), "axes stay unit");

    // Record: position, material, size, angle, tip byte.
    GLArrow record(GLVector(1, 0, 0), 7, size, GLXAxis, GLYAxis, GLZAxis, angle, true);
    EXPECT_EQ(hex(written(record)), "000000000000f03f" "0000000000000000" "0000000000000000" "07000000"
                                    "0000000000003e40" "0000000000000000" "01");
}

// The scene is needed for its pixel size. The marker is a local handed over by address, so the
// scene is emptied before the function returns. This removes everything in the scene, not just the
// marker.
std::vector<std::string> markerCalls(GLScene& scene, int shape, bool selected) {
    const double size = 20;
    GLSelectPoint marker(GLVector(5, 5, 0), 0, size, shape, GLXAxis, GLYAxis, GLZAxis);
    scene.addEntity(&marker);
    marker.setSelected(selected);
    std::vector<std::string> calls = drawn(marker);
    scene.removeAllEntities();
    return calls;
}

TEST(Lines, MarkerShapes) {
    SceneWindow w(100, 100);
    // Some numbers are other names for a shape: 500 draws as 3 and 501 as 32. A number without a
    // shape of its own, such as 9, falls back to the cross of shape 0.
    EXPECT_EQ(markerCalls(*w.scene, 500, false), markerCalls(*w.scene, 3, false));
    EXPECT_EQ(markerCalls(*w.scene, 501, true), markerCalls(*w.scene, 32, true));
    EXPECT_EQ(markerCalls(*w.scene, 9, false), markerCalls(*w.scene, 0, false));
    // From 3 up to 32 the shape number is the count of polygon corners. Selecting a marker turns
    // its filled fan into an outline loop with the same corners.
    struct Case { int shape; bool selected; int begin; size_t vertices; } cases[] = {
        {0, false, GL_LINES, 4},      {2, false, GL_LINE_STRIP, 2}, {3, false, GL_TRIANGLE_FAN, 3},
        {3, true, GL_LINE_LOOP, 3},   {8, false, GL_TRIANGLE_FAN, 8}, {32, false, GL_TRIANGLE_FAN, 32},
        {502, false, GL_LINES, 5},    {503, false, GL_LINE_STRIP, 6}, {9, false, GL_LINES, 4},
    };
    // Vertices are counted over the whole drawing, while only the first glBegin is compared, so a
    // marker drawn in several blocks is checked by its first mode and its total.
    for (const Case& c : cases) {
        std::vector<std::string> calls = markerCalls(*w.scene, c.shape, c.selected);
        size_t vertices = 0;
        std::string firstBegin;
        for (const std::string& t : calls) {
            if (t.rfind("glVertex3d", 0) == 0) ++vertices;
            if (firstBegin.empty() && t.rfind("glBegin", 0) == 0) firstBegin = t;
        }
        EXPECT_EQ(firstBegin, "glBegin(" + std::to_string(c.begin) + ")") << c.shape;
        EXPECT_EQ(vertices, c.vertices) << c.shape;
    }
    // The cross of size 20 at P = 0.1: corners 1 from the position.
    std::vector<std::string> cross = markerCalls(*w.scene, 0, false);
    EXPECT_NE(std::find(cross.begin(), cross.end(), "glVertex3d(4, 4, 0)"), cross.end());
    EXPECT_NE(std::find(cross.begin(), cross.end(), "glVertex3d(6, 4, 0)"), cross.end());

    // Transforms keep the axes' length; the record is position and material.
    const double size = 20;
    GLSelectPoint marker(GLVector(1, 2, 3), 4, size, 3, GLXAxis, GLYAxis, GLZAxis);
    marker.setInExtents(true);
    GLMatrix scale;
    scale.setScale(2);
    // The position doubles to (2, 4, 6) while the half size stays 20 / 2 = 10, which gives a
    // corner at (12, 14, 6).
    marker.transform(scale);
    GLVector max;
    marker.getExtents().getMax(max);
    expectNear(max, GLVector(2 + 20 / 2.0, 4 + 10, 6), "scaled axes");  // no scene: P = 1
    EXPECT_EQ(hex(written(marker)), "0000000000000040" "0000000000001040" "0000000000001840" "04000000");
    // Hiding wins over the earlier `setInExtents(true)`.
    marker.setHidden(true);
    EXPECT_FALSE(marker.getExtents().isValid());
}

TEST(Lines, RecordsRoundTrip) {
    GLLine line(GLVector(1, 2, 3), GLVector(4, 5, 6), 7, 8);
    const std::vector<uint8_t> bytes = written(line);
    EXPECT_EQ(hex(bytes), "000000000000f03f" "0000000000000040" "0000000000000840" "0000000000001040" "0000000000001440"
                          "0000000000001840" "07000000" "08000000");
    GLLine back;
    GLIstream in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(written(back), bytes);
    GLArrow arrow;
    // An arrow record is 24 + 4 + 8 + 8 + 1 = 45 bytes, so the start of the line's record can
    // stand in for one. The values make no sensible arrow, but reading and writing must return
    // them bit for bit. Byte 44 is 0, which reads as a tip that is not at the position.
    GLIstream ain(bytes.data(), 45);
    arrow.read(ain);
    EXPECT_EQ(written(arrow), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 45));
}

// Faces, shells and meshes

TEST(Faces, NormalsFromThePoints) {
    // Three points on one line span no plane, so their cross product has no direction. The face
    // then takes (0, 0, -1) instead of a zero or undefined normal.
    struct Case { const char* name; GLVector a, b, c, d; GLVector normal; } cases[] = {
        {"counter-clockwise", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {}, {0, 0, 1}},
        {"collinear", {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        GLFace face(c.a, c.b, c.c, 0);
        ASSERT_NE(face.normalOf(0), nullptr);
        expectNear(*face.normalOf(0), c.normal, c.name);
        // With one normal for the whole face there is no entry for a second vertex, and the result
        // is null.
        EXPECT_EQ(face.normalOf(1), nullptr);
    }
    // Points 0, 1 and 2 are collinear, so a normal taken from them would be the fallback (0, 0,
    // -1). Only points 1, 2 and 3 give +Z.
    GLFace4 quad(GLVector(0, 0, 0), GLVector(1, 0, 0), GLVector(2, 0, 0), GLVector(2, 1, 0), 0);
    expectNear(*quad.normalOf(0), GLVector(0, 0, 1), "from points 1, 2, 3");
}

TEST(Faces, EdgeFlagsShowInWireframe) {
    SceneWindow w(100, 100);
    auto* face = new GLFace(GLVector(1, 1, 0), GLVector(9, 1, 0), GLVector(1, 9, 0), 0);
    // One bit per edge, each edge starting at the vertex of the same number: 5 is binary 101,
    // which shows edges 0 and 2 and hides edge 1.
    face->setEdgeVisibility(5);
    w.scene->addEntity(face);
    w.scene->setRenderMode(0);
    // Black makes the background pixels zero, so any other value counts as drawn.
    w.viewport->setClearColor(0, 0, 0, 1);
    w.scene->render();
    int width = 0, height = 0;
    const std::vector<uint32_t> px = gl::windowPixels(w.hwnd, &width, &height);
    // Converts world units to pixels at 10 per unit and flips y, because row 0 is the top: (5, 1)
    // is column 50, row 89. The 3 x 3 search allows for a line rasterised one pixel off. There is
    // no bounds check, so probes must stay at least a pixel inside the window.
    auto lit = [&](double x, double y) {
        const int c = int(x * 10), r = height - 1 - int(y * 10);
        for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
                if (px[(r + dr) * width + c + dc]) return true;
        return false;
    };
    EXPECT_TRUE(lit(5, 1));   // from vertex 0
    EXPECT_FALSE(lit(5, 5));  // from vertex 1 to vertex 2: hidden
    EXPECT_TRUE(lit(1, 5));   // from vertex 2
    gl::startRecording();
    face->render(0);
    gl::stopRecording();
    std::vector<std::string> flags;
    for (const gl::Call& c : gl::calls())
        if (c.name == "glEdgeFlagv") flags.push_back(c.text());
    EXPECT_EQ(flags, (std::vector<std::string>{"glEdgeFlagv(1)", "glEdgeFlagv(0)", "glEdgeFlagv(1)"}));
}

TEST(Faces, PassesMaterialsAndNormals) {
    SceneWindow w(16, 16);
    addColours(*w.scene);
    auto* face = new GLFace(GLVector(0, 0, 0), GLVector(1, 0, 0), GLVector(0, 1, 0), GLVector(0, 0, 1),
                            GLVector(0, 1, 0), GLVector(1, 0, 0), 1);
    w.scene->addEntity(face);
    // The second argument is a vertex number counted from 1, with 0 meaning the whole face. On a
    // triangle, 4 names no vertex and changes nothing.
    face->setVertexMaterial(7, 4);  // beyond a triangle: nothing
    EXPECT_EQ(face->getMaterial(), 1);
    face->setVertexMaterial(2, 3);  // vertex 2
    std::vector<std::string> pass1 = drawn(*face, 1);
    // A colour is sent only when it differs from the previous vertex's: blue at vertex 0, nothing
    // at vertex 1, green at vertex 2.
    EXPECT_EQ(pass1, (std::vector<std::string>{"glBegin(4)", "glColor4fv(0, 0, 1, 1)", "glNormal3d(0, 0, 1)",
                                               "glVertex3d(0, 0, 0)", "glNormal3d(0, 1, 0)", "glVertex3d(1, 0, 0)",
                                               "glColor4fv(0, 1, 0, 1)", "glNormal3d(1, 0, 0)", "glVertex3d(0, 1, 0)",
                                               "glEnd()"}));
    std::vector<std::string> pass3 = drawn(*face, 3);
    // glBegin, three normals, three vertices and glEnd make 8, which leaves no room for a colour
    // call.
    EXPECT_EQ(pass3.size(), 8u);  // geometry only
    std::vector<std::string> pass2 = drawn(*face, 2);
    // Pass 2 sends the same blue as a material and not through glColor.
    EXPECT_NE(std::find(pass2.begin(), pass2.end(), "glMaterialfv(1032, 4609, 0, 0, 1, 1)"), pass2.end());
    face->setVertexMaterial(7, 0);
    EXPECT_EQ(face->getMaterial(), 7);

    // Vertex normals go out in the order vertex 1, 2, 0 and come back the same.
    const std::vector<uint8_t> bytes = written(*face);
    // Three points of 24 bytes, three material numbers of 4, one byte for the normal mode, then
    // three normals of 24.
    ASSERT_EQ(bytes.size(), 72u + 12 + 1 + 72);
    // The mode byte sits at 72 + 12 = 84, and 1 means a normal per vertex. The first normal stored
    // is (0, 1, 0), which belongs to vertex 1.
    EXPECT_EQ(hex(std::vector<uint8_t>(bytes.begin() + 84, bytes.begin() + 85 + 24)),
              "01" "0000000000000000" "000000000000f03f" "0000000000000000");
    GLFace back;
    GLIstream in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.read(in));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(*back.normalOf(i), *face->normalOf(i)) << i;
    EXPECT_EQ(written(back), bytes);

    // Face-normal mode: 24 bytes of normal.
    GLFace4 quad(GLVector(0, 0, 0), GLVector(1, 0, 0), GLVector(1, 1, 0), GLVector(0, 1, 0), GLVector(0, 0, 1), 2);
    const std::vector<uint8_t> qbytes = written(quad);
    EXPECT_EQ(qbytes.size(), 96u + 16 + 1 + 24);
    EXPECT_EQ(hex(std::vector<uint8_t>(qbytes.begin() + 96, qbytes.end())),
              "02000000020000000200000002000000" "00" "0000000000000000" "0000000000000000" "000000000000f03f");
    // On a quad, number 4 addresses vertex 0, since 0 itself stands for the whole face. Setting
    // one vertex switches to normals per vertex without copying the old face normal, so the
    // vertices not yet set hold zero vectors.
    quad.setNormal(4, GLVector(1, 0, 0));  // vertex 0 of a block started at zero
    EXPECT_TRUE(quad.hasVertexNormals());
    EXPECT_EQ(*quad.normalOf(0), GLVector(1, 0, 0));
    EXPECT_EQ(*quad.normalOf(1), GLVector());
    // Number 0 goes back to a single normal for the face.
    quad.setNormal(0, GLVector(0, 1, 0));
    EXPECT_FALSE(quad.hasVertexNormals());
}

// Two unit squares side by side that share the edge from vertex 1 to vertex 2.
const GLVector kGrid[6] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
const GLVector kUp[6] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};

TEST(Shells, ArraysIndicesAndWhatDoesNotFit) {
    SceneWindow w(16, 16);
    const uint32_t quads[8] = {0, 1, 2, 3, 1, 4, 5, 2};
    auto* shell = new GLShell(8, quads, 6, kGrid, nullptr, nullptr, 0);
    w.scene->addEntity(shell);
    std::vector<std::string> calls = drawn(*shell);
    // The normal array is switched off explicitly, because client state left on by an earlier draw
    // would make GL read normals this shell doesn't have.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "glDisableClientState(32885)"), calls.end());  // no normals
    EXPECT_EQ(calls.back(), "glDrawElements(7, 8, 5125, 0, 1, 2, 3, 1, 4, 5, 2)");
    GLVector max;
    shell->getExtents().getMax(max);
    EXPECT_EQ(max, GLVector(2, 1, 0));
    // Uses only the first four of the eight indices, so the polygon is the left square alone.
    auto* polygon = new GLPolygonArray(4, quads, 6, kGrid, kUp, nullptr, 0);
    w.scene->addEntity(polygon);
    calls = drawn(*polygon);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "glEnableClientState(32885)"), calls.end());
    EXPECT_EQ(calls.back(), "glDrawElements(9, 4, 5125, 0, 1, 2, 3)");

    // What draws nothing: an empty list, an index past the vertices, a count past the list.
    const uint32_t beyond[4] = {0, 1, 2, 6};
    GLShell empty(0, nullptr, 6, kGrid, nullptr, nullptr, 0), far(4, beyond, 6, kGrid, nullptr, nullptr, 0),
        counted(12, quads, 6, kGrid, nullptr, nullptr, 0);
    // Empty means no GL call at all, not even a state change.
    for (GLShell* s : {&empty, &far, &counted}) EXPECT_TRUE(drawn(*s).empty());

    // Round trip, and a read whose index list names a vertex that is not there.
    const std::vector<uint8_t> bytes = written(*polygon);
    EXPECT_EQ(hex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12)), "0b000000" "06000000" "0a000000");
    EXPECT_EQ(hex(std::vector<uint8_t>(bytes.end() - 8, bytes.end())), "00000000" "04000000");
    GLPolygonArray back;
    GLIstream in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.read(in));
    EXPECT_TRUE(back.isDrawable());
    EXPECT_EQ(written(back), bytes);
    std::vector<uint8_t> hostile = bytes;
    // Skips 4 leading bytes, then the vertex and normal arrays, each 8 bytes ahead of six 24-byte
    // vectors, then the 8 bytes ahead of the indices: 4 + 304 + 8 = 316.
    const size_t firstIndex = 4 + 2 * (8 + 6 * 24) + 8;
    // Changes the low byte of the first index from 0 to 200, far past the six vertices.
    hostile[firstIndex] = 200;
    GLIstream hin(hostile.data(), hostile.size());
    // `back` was drawable a moment ago, so the second read must also replace that verdict.
    back.read(hin);
    EXPECT_FALSE(back.isDrawable());
    EXPECT_TRUE(drawn(back).empty());
}

TEST(Meshes, StripsRunAlongTheLongerSide) {
    GLVector v[15], n[15];
    // Row by row, five to a row: vertex 7 is (2, 1, 0).
    for (int i = 0; i < 15; ++i) v[i].set(i % 5, i / 5, 0), n[i].set(0, 0, 1);
    // The strip length is the longer side, and the strip count is one less than the shorter. In 3
    // x 5 each strip runs along a row, pairing 5 with 0 and 6 with 1. In 5 x 3 it runs down the
    // columns, pairing 0 with 1 and 3 with 4. A single row or column has no neighbour to join, so
    // it gives no strips.
    struct Case { int rows, columns; int32_t strips, length; std::vector<uint32_t> first; } cases[] = {
        {3, 5, 2, 5, {5, 0, 6, 1, 7, 2, 8, 3, 9, 4}},
        {5, 3, 2, 5, {0, 1, 3, 4, 6, 7, 9, 10, 12, 13}},
        {1, 5, 0, 5, {}},
        {5, 1, 0, 5, {}},
    };
    for (const Case& c : cases) {
        GLMesh mesh(c.rows, c.columns, v, n, nullptr, 0);
        EXPECT_EQ(mesh.getStripCount(), c.strips) << c.rows << " x " << c.columns;
        EXPECT_EQ(mesh.getStripLength(), c.length) << c.rows << " x " << c.columns;
        const GLUIntArray* list = mesh.getIndices();
        // Stops the test here if the list is short, because the comparison below copies that many
        // elements from the raw data.
        ASSERT_GE(list->getCount(), c.first.size());
        EXPECT_EQ(list->getCount(), uint32_t(2 * c.strips * c.length));
        EXPECT_EQ(std::vector<uint32_t>(list->getData(), list->getData() + c.first.size()), c.first);
    }
    SceneWindow w(16, 16);
    auto* mesh = new GLMesh(3, 5, v, n, nullptr, 0);
    w.scene->addEntity(mesh);
    std::vector<std::string> calls = drawn(*mesh);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "glBegin(8)"), 2);
    EXPECT_EQ(calls[0], "glBegin(8)");  // pass 0 colour needs a material: none here
    EXPECT_EQ(calls[1], "glNormal3d(0, 0, 1)");
    // The first index of the first strip is 5, the start of row 1.
    EXPECT_EQ(calls[2], "glVertex3d(0, 1, 0)");

    // Without normals: never drawn, yet in the extents.
    GLMesh bare(3, 5, v, nullptr, nullptr, 0);
    EXPECT_TRUE(drawn(bare).empty());
    GLVector max;
    bare.getExtents().getMax(max);
    EXPECT_EQ(max, GLVector(4, 2, 0));
    GLMesh none(0, 5, v, n, nullptr, 0), negative(3, -1, v, n, nullptr, 0);
    EXPECT_FALSE(none.getExtents().isValid());
    EXPECT_TRUE(drawn(negative).empty());

    // Round trip; a record whose rows x columns exceed its vertices draws nothing.
    const std::vector<uint8_t> bytes = written(*mesh);
    EXPECT_EQ(hex(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 4)), "0b000000");
    EXPECT_EQ(hex(std::vector<uint8_t>(bytes.end() - 12, bytes.end())), "00000000" "03000000" "05000000");
    GLMesh back;
    GLIstream in(bytes.data(), bytes.size());
    ASSERT_TRUE(back.read(in));
    EXPECT_EQ(back.getStripCount(), 2);
    EXPECT_TRUE(back.isDrawable());
    EXPECT_EQ(written(back), bytes);
    std::vector<uint8_t> tall = bytes;
    // The record ends with rows and columns, four bytes each, so this is the low byte of the row
    // count. 9 x 5 asks for 45 vertices where 15 are stored.
    tall[tall.size() - 8] = 9;  // 9 rows of 5
    GLIstream tin(tall.data(), tall.size());
    back.read(tin);
    EXPECT_FALSE(back.isDrawable());
    EXPECT_TRUE(drawn(back).empty());
}

// Curves

TEST(Curves, CountsAndTheCache) {
    const double r = 2, a0 = 0, a1 = kPi;
    GLCircle circle(GLVector(), GLZAxis, r, 0, 2);
    GLVectorArray points;
    circle.getPoints(points);
    // A circle's count is of segments, so 2 segments give 3 points with the last closing the ring.
    // The arcs and ellipses below take a count of points.
    EXPECT_EQ(points.getCount(), 3u);
    EXPECT_EQ(circle.getCache().getCount(), 0u);  // getting points does not fill the cache
    expectNear(*points.at(0), GLVector(2, 0, 0), "first on X");
    GLOstream none;
    EXPECT_FALSE(circle.write(none));

    // Point counts below 2 give 2 points, not a division by zero or a huge array.
    for (int n : {1, 0, -5}) {
        // The constructor and `setSegmentCount` both raise the count to 2, the least that gives a
        // start and an end.
        GLArc arc(GLVector(), r, a0, a1, 0, n);
        EXPECT_EQ(arc.getSegmentCount(), 2) << n;
        arc.getPoints(points);
        ASSERT_EQ(points.getCount(), 2u);
        expectNear(*points.at(0), GLVector(2, 0, 0), "arc start");
        expectNear(*points.at(1), GLVector(-2, 0, 0), "arc end");
        arc.setSegmentCount(n);
        EXPECT_EQ(arc.getSegmentCount(), 2);
        GLEllipse ellipse(GLVector(), GLVector(3, 0, 0), GLZAxis, 0.5, 0, a0, a1, n);
        ellipse.getPoints(points);
        ASSERT_EQ(points.getCount(), 2u);
        expectNear(*points.at(1), GLVector(-3, 0, 0), "ellipse end");
        EXPECT_TRUE(ellipse.write(none));
    }

    // A full turn: equal angles.
    GLArc full(GLVector(), r, a1, a1, 0, 9);
    full.getPoints(points);
    expectNear(*points.at(0), *points.at(8), "closed");
    expectNear(*points.at(4), GLVector(2, 0, 0), "through 0");

    // Once drawn, a changed angle shows only after setSegmentCount.
    SceneWindow w(16, 16);
    auto* arc = new GLArc(GLVector(), r, a0, a1, 0, 5);
    w.scene->addEntity(arc);
    // Drawn only to fill the cache; the calls are not looked at.
    drawn(*arc);
    // `endAngle()` hands out a reference, so the arc isn't told of the change and keeps serving
    // the points it cached.
    arc->endAngle() = kPi / 2;
    arc->getPoints(points);
    expectNear(*points.at(4), GLVector(-2, 0, 0), "cached");
    // Setting the count drops the cache even when the number is the same.
    arc->setSegmentCount(5);
    arc->getPoints(points);
    expectNear(*points.at(4), GLVector(0, 2, 0), "anew");
    std::vector<std::string> calls = drawn(*arc);
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(), [](const std::string& t) { return t.rfind("glVertex3d", 0) == 0; }), 5);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "glBegin(3)"), calls.end());
}

TEST(Curves, SweepsAndBulges) {
    GLVectorArray points;
    // The end angle is less than the start, so the counter-clockwise sweep passes 2 pi. It covers
    // pi in all, and its middle is at angle 0.
    const double r = 1, from = 3 * kPi / 2, to = kPi / 2;
    GLArc ccw(GLVector(), r, from, to, 0, 3);
    ccw.getPoints(points);
    expectNear(*points.at(1), GLVector(1, 0, 0), "counter-clockwise through 0");
    // A bulge of 1 or -1 is a half circle on the chord. The sign picks the side: counter-clockwise
    // from (0, 0) to (2, 0) passes below the chord, clockwise above it.
    struct Case { double bulge; bool clockwise; GLVector middle; } cases[] = {
        {1, false, {1, -1, 0}},
        {-1, true, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        GLArc arc(GLVector(0, 0, 0), GLVector(2, 0, 0), c.bulge, 0, 3);
        expectNear(arc.getCentre(), GLVector(1, 0, 0), "centre");
        EXPECT_NEAR(arc.getRadius(), 1, 1e-12);
        // Both signs give the same two angles, so only the clockwise flag tells the two half
        // circles apart.
        EXPECT_NEAR(arc.startAngle(), kPi, 1e-12);
        EXPECT_NEAR(arc.endAngle(), 0, 1e-12);
        EXPECT_EQ(arc.isClockwise(), c.clockwise);
        arc.getPoints(points);
        expectNear(*points.at(0), GLVector(0, 0, 0), "from");
        expectNear(*points.at(1), c.middle, "through");
        expectNear(*points.at(2), GLVector(2, 0, 0), "to");
        if (c.clockwise) {
            // The clockwise sweep with the angles of the counter-clockwise one goes through pi.
            GLArc cw(GLVector(0, 0, 0), GLVector(2, 0, 0), c.bulge, 0, 3);
            cw.startAngle() = from, cw.endAngle() = to;
            cw.setSegmentCount(3);
            cw.getPoints(points);
            expectNear(*points.at(1), GLVector(0, 0, 0), "clockwise through pi");
        }
    }
    // A quarter bulge: the centre off the chord.
    GLArc quarter(GLVector(0, 0, 0), GLVector(2, 0, 0), std::tan(kPi / 8), 0, 3);
    expectNear(quarter.getCentre(), GLVector(1, 1, 0), "quarter");
}

TEST(Curves, TransformsMirrorAndScale) {
    GLArc arc(GLVector(0, 0, 0), GLVector(2, 0, 0), 1, 0, 5);  // through (1, -1)
    GLVectorArray before;
    arc.getPoints(before);
    GLMatrix mirror;
    // A mirror reverses the sense of rotation, so the arc must change to clockwise to keep its
    // points in order. Point i afterwards is the mirror image of point i before, for example (1,
    // -1) becomes (-1, -1).
    mirror.setScaleX(-1);
    arc.transform(mirror);
    EXPECT_TRUE(arc.isClockwise());
    expectNear(arc.getCentre(), GLVector(-1, 0, 0), "mirrored centre");
    GLVectorArray after;
    arc.getPoints(after);
    for (uint32_t i = 0; i < 5; ++i) {
        GLVector m = *before.at(i);
        m.x = -m.x;
        expectNear(*after.at(i), m, "mirrored point " + std::to_string(i));
    }
    // Drawn (cached) points follow a transform too.
    arc.getExtents();
    GLMatrix shift;
    shift.setTranslation(0, 10, 0);
    arc.transform(shift);
    EXPECT_EQ(arc.getCache().getCount(), 5u);
    expectNear(*arc.getCache().at(2), GLVector(-1, 9, 0), "cached moved");

    const double r = 1;
    GLCircle circle(GLVector(1, 1, 0), GLZAxis, r, 0, 8);
    GLMatrix scale;
    scale.setScale(3);
    circle.transform(scale);
    EXPECT_DOUBLE_EQ(circle.getRadius(), 3);
    GLVector max;
    circle.getExtents().getMax(max);
    // The centre goes to (3, 3) and the radius to 3. Eight segments put points exactly on the
    // axes, so the box reaches 6 without loss from the chords.
    expectNear(max, GLVector(6, 6, 0), "scaled circle");

    // The ellipse keeps its geometry.
    const double ratio = 0.5, s = 0, e = 2 * kPi;
    GLEllipse ellipse(GLVector(), GLVector(2, 0, 0), GLZAxis, ratio, 0, s, e, 65);
    ellipse.transform(scale);
    ellipse.getExtents().getMax(max);
    // Still the half axes 2 and 2 x 0.5 = 1; a scaled ellipse would reach (6, 3).
    expectNear(max, GLVector(2, 1, 0), "ellipse", 1e-3);
}

}  // namespace
