// Filled polygons tessellated once into a display list, their contours, the pointer array template and
// the teapot.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "GLCurves.h"
#include "GLPolygon.h"
#include "record_bytes.h"
#include "scene_window.h"

namespace fs = std::filesystem;

namespace {

// Checks filled polygons, contours, the pointer array and the teapot in two ways: by the GL calls
// a draw makes and by the pixels it leaves. A drawing test puts contours into a polygon and the
// polygon into a window's scene, renders between startRecording and stopRecording, then reads
// gl::calls() or asks lit(). The contours come from square(), which lists the corners
// counter-clockwise at z = 0 and hands the caller a new object. The array, contour and record
// tests compare values directly and need no window.
GLContour* square(double x0, double y0, double x1, double y1, uint8_t kind = 0) {
    auto* c = new GLContour;
    for (const GLVector& p : {GLVector(x0, y0, 0), GLVector(x1, y0, 0), GLVector(x1, y1, 0), GLVector(x0, y1, 0)})
        c->addPoint(p);
    c->setKind(kind);
    return c;
}

// White on black, so a pixel that is not black was drawn. The 100 pixel window shows world 0 to 10
// on each axis.
struct FilledWindow : SceneWindow {
    FilledWindow() : SceneWindow(100, 100) {
        const float white[4] = {1, 1, 1, 1};
        scene->addMaterial(new GLMaterial(white));
        scene->setRenderMode(0);  // wireframe: the polygon fills all the same
        viewport->setClearColor(0, 0, 0, 1);
    }
    // Whether the pixel at world (x, y) is lit; 10 pixels a unit.
    bool lit(double x, double y) {
        int width = 0, height = 0;
        const std::vector<uint32_t> px = gl::windowPixels(hwnd, &width, &height);
        // Pixel rows count from the top and world y from the bottom, hence the flip: lit(3, 5)
        // reads column 30 of row 99 - 50 = 49. The mask drops the top byte, leaving the colour.
        // Both coordinates must stay below 10, or the index leaves its row or the buffer.
        return (px[(height - 1 - int(y * 10)) * width + int(x * 10)] & 0xffffff) != 0;
    }
};

size_t count(const std::vector<gl::Call>& calls, const std::string& name) {
    return size_t(std::count_if(calls.begin(), calls.end(), [&](const gl::Call& c) { return c.name == name; }));
}

}  // namespace

TEST(PointerArray, GrowsByTheStepAndKeepsWhatItHolds) {
    int a = 1, b = 2, c = 3;
    GLArray<int*> array(0, 2);
    EXPECT_EQ(array.getCapacity(), 0u);
    EXPECT_EQ(array.append(&a), 0u);
    EXPECT_EQ(array.append(&c), 1u);
    EXPECT_EQ(array.getCapacity(), 2u);
    // The array is full at 2, so the insertion adds one step of 2, giving 4, and moves c up to
    // index 2.
    array.insertAt(1, &b);
    EXPECT_EQ(array.getCapacity(), 4u);
    EXPECT_EQ(array.getCount(), 3u);
    // Gives each slot its own decimal digit, so one number proves the order: 1 + 10 * 2 + 100 * 3
    // = 321.
    EXPECT_EQ(*array.at(0) + 10 * *array.at(1) + 100 * *array.at(2), 321);
    EXPECT_EQ(*array.last(), &c);
    // Shrinking below the count cuts the count too: the third element is dropped.
    array.setCapacity(2);
    EXPECT_EQ(array.getCount(), 2u);
    array.setCount(7);  // more than a step: exactly the count
    EXPECT_EQ(array.getCapacity(), 7u);
    array.setCount(0);
    EXPECT_EQ(array.last(), nullptr);
}

TEST(Polygons, AFourPointContourIsFilled) {
    FilledWindow w;
    auto* polygon = new GLPolygon(0);
    polygon->addContour(square(2, 2, 8, 6));
    w.scene->addEntity(polygon);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    // Taken as a copy because the second recording below replaces what gl::calls() returns.
    const std::vector<gl::Call> first = gl::calls();
    EXPECT_NE(polygon->getDisplayList(), 0);
    EXPECT_EQ(count(first, "glNewList"), 1u);
    // A lower bound, since the number of vertices depends on how the tessellator splits the
    // square.
    EXPECT_GE(count(first, "glVertex3dv"), 4u);
    EXPECT_TRUE(w.lit(3, 3) && w.lit(7, 5) && w.lit(3, 5) && w.lit(7, 3));
    EXPECT_FALSE(w.lit(1, 1) || w.lit(9, 7));
    const fs::path run = fs::path(SCENE_PICTURES) / "polygon_quad.png", golden = fs::path(SCENE_GOLDEN) / "polygon_quad.png";
    std::string error;
    ASSERT_TRUE(gl::writeWindowPng(w.hwnd, run.string(), &error)) << error;
    // A golden picture is created only when it is absent and the variable is set; an existing one
    // is never overwritten here, so it must be deleted before it can be renewed.
    if (!fs::exists(golden) && std::getenv("ORVA_UPDATE_GOLDEN")) fs::copy_file(run, golden);
    EXPECT_TRUE(gl::comparePng(run.string(), golden.string(), 3, &error)) << error;

    // Later draws replay the list; a contour added now is not drawn but counts in the extents.
    polygon->addContour(square(0, 0, 1, 1));
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(count(gl::calls(), "glNewList"), 0u);
    EXPECT_EQ(count(gl::calls(), "glCallList"), 1u);
    EXPECT_EQ(count(gl::calls(), "glVertex3dv"), 0u);
    EXPECT_FALSE(w.lit(0.5, 0.5));
    GLVector min;
    polygon->getExtents().getMin(min);
    EXPECT_EQ(min, GLVector(0, 0, 0));
}

TEST(Polygons, ASquareHoleWhateverTheKinds) {
    for (uint8_t kind : {uint8_t(0), uint8_t(1)}) {
        FilledWindow w;
        auto* polygon = new GLPolygon(0);
        polygon->addContour(square(1, 1, 9, 9));
        // The source contour dies at the end of this statement, before the render, so the polygon
        // must hold its own copy. Its points run the same way round as the outer square's, so the
        // hole needs no reversed order.
        polygon->addContourCopy(*std::unique_ptr<GLContour>(square(3, 3, 7, 7, kind)));
        polygon->addContour(nullptr);  // skipped
        w.scene->addEntity(polygon);
        w.scene->render();
        EXPECT_TRUE(w.lit(2, 2) && w.lit(8, 5)) << int(kind);
        EXPECT_FALSE(w.lit(5, 5)) << int(kind);
        // The null contour is passed over in drawing but still takes a place in the count.
        EXPECT_EQ(polygon->getContourCount(), 3u);
    }
}

TEST(Polygons, ModesAreRestoredAfterAFilledDraw) {
    FilledWindow w;
    auto* polygon = new GLPolygon(0);
    polygon->addContour(square(2, 2, 8, 8));
    w.scene->addEntity(polygon);
    // The context must be current here because the test calls GL and polygon->render directly, not
    // through the scene.
    w.viewport->makeCurrent();
    glPolygonMode(GL_FRONT, GL_LINE);
    // Front and back get different modes, neither of them fill, so restoring one mode to both
    // sides would show.
    glPolygonMode(GL_BACK, GL_POINT);
    gl::startRecording();
    polygon->render(0);
    gl::stopRecording();
    std::vector<std::string> modes;
    // glBegin is kept among the modes so that the order shows: fill is set before the first
    // primitive and the old modes come back after the last.
    for (const gl::Call& c : gl::calls())
        if (c.name == "glPolygonMode" || c.name == "glBegin") modes.push_back(c.text());
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes.front(), "glPolygonMode(1032, 6914)");
    EXPECT_EQ(modes[modes.size() - 2], "glPolygonMode(1028, 6913)");
    EXPECT_EQ(modes.back(), "glPolygonMode(1029, 6912)");
    GLint now[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, now);
    EXPECT_EQ(now[0], GL_LINE);
    EXPECT_EQ(now[1], GL_POINT);
}

TEST(Contours, CurvesAndTransforms) {
    GLContour c;
    // A sweep of 1e-11 radians counts as no arc: the append answers false and adds no point.
    GLArc flat(GLVector(), 1.0, 1.0, 1.0 + 1e-11, 0, 8);
    EXPECT_FALSE(c.appendArcPoints(flat));
    EXPECT_EQ(c.getPoints().getCount(), 0u);
    c.addPoint(GLVector(5, 5, 0));
    GLArc quarter(GLVector(), 1.0, 0.0, 1.5707963267948966, 0, 8);
    EXPECT_TRUE(c.appendArcPoints(quarter));
    // The arc goes after the point already there and its 8 points include both ends: index 1 is
    // (1, 0) and index 8 is (0, 1).
    ASSERT_EQ(c.getPoints().getCount(), 9u);
    EXPECT_EQ(*c.getPoints().at(0), GLVector(5, 5, 0));
    EXPECT_NEAR(c.getPoints().at(1)->x, 1.0, 1e-12);
    EXPECT_NEAR(c.getPoints().at(8)->y, 1.0, 1e-12);
    GLEllipse whole(GLVector(), GLVector(2, 0, 0), GLZAxis, 0.5, 0, 0.0, 6.283185307179586, 16);
    EXPECT_TRUE(c.appendEllipsePoints(whole));
    EXPECT_EQ(c.getPoints().getCount(), 9u + 16u);
    GLContour copy(c);
    GLMatrix shift;
    shift.setTranslation(1, 0, 0);
    // Moves only the copy; the original's first point stays at x = 5, so the two share no points.
    copy.transform(shift);
    EXPECT_EQ(*copy.getPoints().at(0), GLVector(6, 5, 0));
    EXPECT_EQ(*c.getPoints().at(0), GLVector(5, 5, 0));
    GLCircle circle(GLVector(), GLZAxis, 1.0, 0, 12);
    copy.setFromCircle(circle);
    // Setting from a circle replaces the 25 points the copy held instead of adding to them.
    EXPECT_EQ(copy.getPoints().getCount(), 12u);
}

TEST(TeaPots, ExtentsRecordAndStateLeftAsFound) {
    GLTeaPot pot(GLVector(1, 2, 3), 0.5, 4, 5);
    GLVector max, min;
    pot.getExtents().getMax(max), pot.getExtents().getMin(min);
    EXPECT_EQ(max, GLVector(1.5, 2.5, 3.5));
    EXPECT_EQ(min, GLVector(0.5, 1.5, 2.5));
    // A size of 0 shrinks the extents to the position itself.
    GLTeaPot point(GLVector(1, 2, 3), 0, 0, 0);
    point.getExtents().getMax(max), point.getExtents().getMin(min);
    EXPECT_EQ(max, min);

    const std::vector<uint8_t> bytes = written(pot);
    // Four little-endian doubles: x = 1, y = 2, z = 3 and the size 0.5. The 4 and 5 given to the
    // constructor are not in the record, so the pot read back has material 0.
    EXPECT_EQ(hex(bytes), "000000000000f03f" "0000000000000040" "0000000000000840" "000000000000e03f");
    GLTeaPot back;
    GLIstream in(bytes.data(), bytes.size());
    EXPECT_TRUE(back.read(in));
    EXPECT_EQ(back.getPosition(), GLVector(1, 2, 3));
    EXPECT_EQ(back.getSize(), 0.5);
    EXPECT_EQ(back.getMaterial(), 0);
    pot.setMaterial(9);
    // setMaterial changes the back material along with the front.
    EXPECT_EQ(pot.getBackMaterial(), 9);

    SceneWindow w(50, 50);
    auto* drawnPot = new GLTeaPot(GLVector(1, 2, 3), 0.5, 0, 0);
    w.scene->addEntity(drawnPot);
    w.scene->setRenderMode(2);
    gl::startRecording();
    w.scene->render();
    gl::stopRecording();
    EXPECT_EQ(count(gl::calls(), "glTranslated"), 1u);  // pass 3 of mode 2 draws nothing
    EXPECT_EQ(count(gl::calls(), "glPushAttrib"), count(gl::calls(), "glPopAttrib"));
}
