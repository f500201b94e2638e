// The camera: projections, the view matrix, axes and eye point, and the view changes of the preview.
#include <gtest/gtest.h>

#include <cmath>

#include "GLCamera.h"
#include "GLLines.h"
#include "GLScene.h"
#include "GLViewport.h"
#include "gl/record.h"
#include "ui/controls.h"

namespace {

constexpr double kPi = 3.141592653589793;

// The 1e-9 tolerance absorbs the rounding that sines and cosines of a rounded pi leave behind;
// `what` names the failing case.
void expectNear(const GLVector& a, const GLVector& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-9) << what;
    EXPECT_NEAR(a.y, b.y, 1e-9) << what;
    EXPECT_NEAR(a.z, b.z, 1e-9) << what;
}

struct Window {
    HWND hwnd;
    GLViewportWin* viewport;
    Window(int w, int h) {
        hwnd = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
        viewport = new GLViewportWin(hwnd);
        viewport->createContext();
    }
    // The viewport was made on the window handle, so it goes first, while the window still exists.
    ~Window() {
        delete viewport;
        DestroyWindow(hwnd);
    }
};

// Returns the text of the first projection call recorded. If applyProjection issued neither kind,
// the empty result fails the caller's comparison.
std::string projectionCall(GLCamera& camera, GLViewport* viewport) {
    gl::startRecording();
    camera.applyProjection(viewport);
    gl::stopRecording();
    for (const gl::Call& c : gl::calls())
        if (c.name == "gluPerspective" || c.name == "glOrtho") return c.text();
    return "";
}

TEST(Camera, ProjectionsPerspectiveAndOrthographic) {
    Window wide(200, 100), tall(100, 200);
    GLCamera camera;
    // The aspect ratio is the window's 200 / 100 = 2.
    EXPECT_EQ(projectionCall(camera, wide.viewport), "gluPerspective(45, 2, 1, 999999)");
    EXPECT_TRUE(camera.isProjectionValid());
    camera.setPerspective(false);
    camera.setViewSize(10, 4);
    camera.setNearClip(2), camera.setFarClip(50);
    EXPECT_FALSE(camera.isProjectionValid());
    // The shorter window side spans the view width of 10, from -5 to 5, and the longer side is
    // stretched by the 2:1 window ratio to 20. The tall window swaps the two.
    EXPECT_EQ(projectionCall(camera, wide.viewport), "glOrtho(-10, 10, -5, 5, 2, 50)");
    EXPECT_EQ(projectionCall(camera, tall.viewport), "glOrtho(-5, 5, -10, 10, 2, 50)");

    // Moving the camera leaves the projection valid; a pick projection does not.
    camera.setAngles(1, 2, 3), camera.setDistance(7), camera.setTarget(GLVector(1, 1, 1));
    EXPECT_TRUE(camera.isProjectionValid());
    wide.viewport->makeCurrent();
    // Takes the pending viewport change first; otherwise the next apply could reload the
    // projection for that reason, and the count of 0 would prove nothing.
    wide.viewport->takeChanged();
    gl::startRecording();
    camera.apply(wide.viewport);
    EXPECT_EQ(gl::countCalls("glOrtho"), 0u);
    camera.applyForPick(wide.viewport, 10, 20);
    EXPECT_EQ(gl::countCalls("gluPickMatrix"), 1u);
    EXPECT_FALSE(camera.isProjectionValid());
    camera.apply(wide.viewport);
    gl::stopRecording();
    // The count runs on since startRecording: none from the first apply, one under the pick
    // matrix, and one from the apply that replaces the pick projection.
    EXPECT_EQ(gl::countCalls("glOrtho"), 2u);
    // The pick point's y is flipped, since window y runs down and OpenGL's runs up: 100 - 20 = 80.
    for (const gl::Call& c : gl::calls())
        if (c.name == "gluPickMatrix") EXPECT_EQ(c.text(), "gluPickMatrix(10, 80, 5, 5, 0, 0, 200, 100)");
    // A changed viewport reloads a valid projection.
    wide.viewport->applyViewport();
    gl::startRecording();
    camera.apply(wide.viewport);
    gl::stopRecording();
    EXPECT_EQ(gl::countCalls("glOrtho"), 1u);
}

TEST(Camera, FramesFromAxesAndTheEyePoint) {
    struct Case {
        const char* name;
        GLVector x, y, z;
        double ax, ay, az;
        GLVector eye;
    } cases[] = {
        {"plan", GLVector(1, 0, 0), GLVector(0, 1, 0), GLVector(0, 0, 1), 0, 0, 0, GLVector(0, 0, 10)},
        {"front", GLVector(1, 0, 0), GLVector(0, 0, 1), GLVector(0, -1, 0), -kPi / 2, 0, 0, GLVector(0, -10, 0)},
        {"side", GLVector(0, 1, 0), GLVector(0, 0, 1), GLVector(1, 0, 0), -kPi / 2, -kPi / 2, 0, GLVector(10, 0, 0)},
    };
    for (const Case& c : cases) {
        GLCamera camera;
        camera.setDistance(10);
        camera.setFromAxes(c.x, c.y, c.z);
        EXPECT_NEAR(camera.getAngleX(), c.ax, 1e-12) << c.name;
        EXPECT_NEAR(camera.getAngleY(), c.ay, 1e-12) << c.name;
        EXPECT_NEAR(camera.getAngleZ(), c.az, 1e-12) << c.name;
        // The target is still at the origin, so the eye lies 10 units along the camera's z axis:
        // for "front", 10 * (0, -1, 0) = (0, -10, 0).
        expectNear(*camera.getEyePosition(), c.eye, c.name);
        GLVector x, y, z;
        // Reading the axes back closes the round trip through the three angles.
        camera.getAxes(x, y, z);
        expectNear(x, c.x, c.name), expectNear(y, c.y, c.name), expectNear(z, c.z, c.name);
    }
}

TEST(Camera, TheViewCarriesTheTargetBeforeTheEye) {
    GLScene scene;
    auto* camera = new GLCamera;
    scene.addCamera(camera);
    // Gives the scene extents away from the origin, so that there is something to shift.
    scene.addEntity(new GLLine(GLVector(10, 20, 0), GLVector(30, 40, 5), 0));
    GLMatrix shift;
    ASSERT_TRUE(scene.shiftToOrigin(shift, false));
    for (double a : {0.0, 0.7, -2.1}) {
        camera->setAngles(a, a * 2, -a);
        camera->setDistance(25);
        camera->setTarget(GLVector(3, -4, 5));
        camera->updateMatrix();
        GLVector t(3, -4, 5);
        // transformPoint changes the vector in place, so each check starts from a fresh copy.
        // Whatever the angles, the target must land on the view axis, 25 units in front of the
        // eye.
        t.transformPoint(*camera->getViewMatrix());
        expectNear(t, GLVector(0, 0, -25), "raw target");
        // The rendered view takes the target through the scene transform.
        GLMatrix view;
        camera->computeViewMatrix(view);
        GLVector s(3, -4, 5);
        // The order matters: computeViewMatrix expects points already moved by the scene
        // transform, so the shift comes before the view.
        s.transformPoint(shift);
        s.transformPoint(view);
        expectNear(s, GLVector(0, 0, -25), "scene target");
    }
}

TEST(Camera, PanZoomAndOrbits) {
    GLCamera camera;
    camera.setViewSize(10, 8);
    camera.zoom(25, 200);  // a 300 x 200 window
    // Both sizes grow by the same 2.5 rather than by the same factor: 10 to 12.5 and 8 to 10.5.
    EXPECT_DOUBLE_EQ(camera.getViewWidth(), 12.5);
    EXPECT_DOUBLE_EQ(camera.getViewHeight(), 10.5);

    // A drag to the right and down moves the target left and up along the camera's axes.
    camera.setFromAxes(GLVector(1, 0, 0), GLVector(0, 0, 1), GLVector(0, -1, 0));
    camera.pan(20, 40, 200);
    // Pixels become units through the zoomed width over the window height: 20 / 200 * 12.5 = 1.25
    // against the x axis, and 40 / 200 * 12.5 = 2.5 along the y axis, which here is world Z.
    expectNear(*camera.getTarget(), GLVector(-1.25, 0, 2.5), "pan");

    GLCamera orbit;
    // The orbits add up, each starting from the axes the one before left.
    orbit.orbitWorldZ(kPi / 2);
    GLVector x, y, z;
    orbit.getAxes(x, y, z);
    expectNear(x, GLVector(0, 1, 0), "about Z");
    expectNear(z, GLVector(0, 0, 1), "about Z");
    orbit.orbitX(kPi / 2);  // the up direction turns to where the camera's backward direction was
    orbit.getAxes(x, y, z);
    expectNear(x, GLVector(0, 1, 0), "about X");
    expectNear(y, GLVector(0, 0, 1), "about X");
    orbit.orbitWorldY(kPi);
    orbit.getAxes(x, y, z);
    // The x axis already lies along world Y, so the half turn leaves it alone and only flips y.
    expectNear(x, GLVector(0, 1, 0), "about Y");
    expectNear(y, GLVector(0, 0, -1), "about Y");
}

}  // namespace
