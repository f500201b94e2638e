// The viewer's view and dialog in the test's own process, over bin's resource library and no bridge (the
// loader thread ends at once): the lens limits, the degradation while dragging, the contrast material of
// the background, the context menu's checks, the camera record, a middle drag, the density command, the
// dialog's layout, and the bitmap export (its dialog, the file's bytes, the viewer left as it was).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "BMPExportDlg.h"
#include "GLLines.h"
#include "gl/record.h"
#include "Properties.h"
#include "TZViewDlg.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/menu.h"
#include "ui/screen.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"
#include "win/thread.h"
#include "win/timer.h"

namespace {

// Degrees in a radian, 180 / pi: the view and the camera give their field of view in radians.
constexpr double kDegree = 57.29577951308232;

// A line that takes `ms` of the (manual) clock each time it is drawn: a slow scene.
class SlowLine : public GLLine {
public:
    // Moves the clock by a fixed amount for each draw, so the time of a frame doesn't depend on
    // the machine. The test must switch the clock to manual first.
    explicit SlowLine(DWORD ms) : GLLine(GLVector(0, 0, 0), GLVector(1, 1, 0), 1), ms(ms) {}
    void draw(int pass, GLMatLib* materials) override {
        win::clockAdvance(ms);
        GLLine::draw(pass, materials);
    }
    DWORD ms;
};

// The view's protected parts the tests look at.
struct TestView : OGLButton {
    using OGLButton::checkMenu;
    using OGLButton::loadingStarted;
    using OGLButton::menu;
};

// Handles the messages now waiting and returns when the queue is empty. It doesn't wait for
// messages that come later.
void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The registry of one test in a folder of its own (the view stores its fog and light when it goes).
struct TempRegistry {
    // The folder's name holds the process id and the test's name, so tests running side by side
    // don't share a registry. Leftovers are cleared first.
    TempRegistry() {
        dir = std::filesystem::temp_directory_path() /
              ("orva-viewer-view-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
    }
    // The registry is led to another file before the folder goes, and that file is then removed
    // too.
    ~TempRegistry() {
        const auto closed = std::filesystem::temp_directory_path() / "orva-viewer-view-closed.db";
        win::registrySetPath(closed.string());
        std::filesystem::remove_all(dir);
        std::filesystem::remove(closed);
    }
    std::filesystem::path dir;
};

// The first paint starts the loader. This waits up to ten seconds for its thread to end, then
// handles the messages waiting in the test's own queue. With no thread started it just empties the
// queue.
void waitForLoader(OGLButton& view) {
    if (view.threadHandle) WaitForSingleObject(view.threadHandle, 10000);
    pump();
}

class ViewerView : public ::testing::Test {
protected:
    // The resource library must be in place before the window is subclassed, because the view
    // takes its menu from it. The earlier resource handle is kept for TearDown. If an ASSERT fails
    // here, the test's body is skipped but TearDown still runs.
    void SetUp() override {
        resources = LoadLibraryW(win::utf8ToUtf16(VIEWER_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        window = CreateWindowExW(0, WC_BUTTON, u"", WS_POPUP | WS_VISIBLE, 0, 0, 64, 48, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_TRUE(view.SubclassWindow(window));
        ASSERT_NE(view.getScene(), nullptr);
        ASSERT_NE(view.getScene()->getCurrentCamera(), nullptr);
    }
    void TearDown() override {
        // The clock is shared by the whole process, so it goes back to real time whatever the test
        // did.
        win::clockSetManual(false);
        // The loader must have ended before the view loses its window and is destroyed, since its
        // thread works on the view.
        waitForLoader(view);
        view.UnsubclassWindow();
        DestroyWindow(window);
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    GLCamera& camera() { return *view.getScene()->getCurrentCamera(); }
    void paint() { ui::paint(window); }

    // Declared first, so it is built before the view and destroyed after it: what the view stores
    // when it goes still lands in the test's own registry.
    TempRegistry registry;
    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
    HWND window = nullptr;
    TestView view;
};

TEST_F(ViewerView, TheLensStaysBetweenOneAnd175Degrees) {
    // The lens counts against a frame 36 mm wide: angle = 2 * atan(18 / lens). 50 mm gives 39.598
    // degrees, and the limits of 1 and 175 degrees correspond to 2062.596 and 0.786 mm. A lens
    // that is not a number ends at the 175 degree limit rather than spreading into the camera.
    const struct {
        double mm, degrees, lens;
    } cases[] = {{5000, 1.000, 2062.596}, {0.5, 175.000, 0.786}, {50, 39.598, 50.0}, {std::nan(""), 175.000, 0.786}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mm);
        view.setLensLength(c.mm);
        EXPECT_NEAR(view.getFieldOfView() * kDegree, c.degrees, 0.001);
        EXPECT_NEAR(view.getLensLength(), c.lens, 0.001);
    }
}

TEST_F(ViewerView, ASlowDragLowersTheModeThenThinsTheDrawingAndTheNextPaintRestores) {
    win::clockSetManual(true);
    GLScene2D_3D& scene = *view.getScene();
    // 150 ms a draw against the 100 ms that 10 frames a second allow: every frame that draws this
    // line is too slow.
    scene.add3DEntity(new SlowLine(150));
    view.layers = GLScene2D_3D::Layer3D;
    view.frameRate = 10;
    scene.setRenderMode(3);
    // A first paint without dragging starts the loader, and waiting for it keeps its messages from
    // falling between the paints measured below.
    paint();
    waitForLoader(view);
    struct Step {
        int32_t mode, step;
    };
    view.setInteracting(true);
    // State after each slow paint: the render mode falls first, one step a frame from 3 to 0, and
    // just then does the draw stride grow. The line is still drawn at strides 2 and 3, so the
    // frames stay slow and the stride goes on growing.
    const Step expected[] = {{2, 1}, {1, 1}, {0, 1}, {0, 2}, {0, 3}};
    for (const Step& s : expected) {
        paint();
        EXPECT_EQ(scene.getRenderMode(), s.mode);
        EXPECT_EQ(scene.getDrawStep(), s.step);
    }
    // Letting go doesn't have to restore anything at once; the next paint must show the full mode
    // and stride 1 again.
    view.setInteracting(false);
    paint();
    EXPECT_EQ(scene.getRenderMode(), 3);
    EXPECT_EQ(scene.getDrawStep(), 1);

    // With degradation off, three frames just as slow leave the mode and the stride alone.
    view.degradation = false;
    view.setInteracting(true);
    for (int i = 0; i < 3; ++i) paint();
    EXPECT_EQ(scene.getRenderMode(), 3) << "nothing simplified without degradation";
    EXPECT_EQ(scene.getDrawStep(), 1);
    view.setInteracting(false);
}

TEST_F(ViewerView, TheContrastMaterialFollowsTheBackground) {
    // One channel above 128 is enough for a dark contrast material; the overall brightness doesn't
    // count. (10, 10, 129) is a dark blue yet gives 0, while the grey (128, 128, 128) gives 1.
    const struct {
        COLORREF colour;
        float diffuse;
    } cases[] = {{RGB(200, 10, 10), 0.0f}, {RGB(10, 10, 129), 0.0f}, {RGB(128, 128, 128), 1.0f}, {RGB(0, 0, 0), 1.0f}};
    for (const auto& c : cases) {
        view.setBackgroundColor(c.colour);
        // Material 7 is fetched again after each change of the background, since
        // setBackgroundColor is what updates it.
        GLMaterial* m = view.getScene()->getMatLib().getMaterial(7);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->diffuse[0], c.diffuse) << std::hex << c.colour;
        EXPECT_EQ(view.getBackgroundColor(), c.colour);
    }
}

TEST_F(ViewerView, TheMenuChecksWhatTheViewShows) {
    ASSERT_NE(view.menu.GetSafeHmenu(), nullptr);
    CMenu* popup = view.menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    auto checked = [popup](UINT id) { return (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
    // Covers the lens items together, to show that a lens between the listed ones checks none of
    // them.
    auto anyLens = [&] {
        for (UINT id : {40016u, 40018u, 40019u, 40020u, 40021u, 40022u, 40023u, 40024u, 40025u})
            if (checked(id)) return true;
        return false;
    };
    // A new camera: perspective at 45 degrees (lens 43.456), which no item names.
    camera().setPerspective(true);
    // The checks are a snapshot set by checkMenu, so it is called again after every change to the
    // view. Calling it directly avoids opening the menu.
    view.checkMenu(*popup);
    EXPECT_TRUE(checked(40002));
    EXPECT_FALSE(checked(40001));
    EXPECT_FALSE(anyLens());
    // Item 12 is asked by its position rather than by a command id. It is grey when the projection
    // is parallel.
    EXPECT_FALSE(popup->GetMenuState(12, MF_BYPOSITION) & MF_GRAYED);
    view.setLensLength(50);
    view.checkMenu(*popup);
    EXPECT_TRUE(checked(40022));
    EXPECT_TRUE(checked(40009)) << "density 4";
    EXPECT_TRUE(checked(40012)) << "pan without a dialog";
    camera().setPerspective(false);
    view.setRenderMode(1);
    view.checkMenu(*popup);
    EXPECT_TRUE(checked(40001));
    EXPECT_TRUE(popup->GetMenuState(12, MF_BYPOSITION) & MF_GRAYED) << "no lens in parallel projection";
    EXPECT_TRUE(checked(40004));
    EXPECT_FALSE(checked(40003));
}

TEST_F(ViewerView, TheCameraRecordPointsFromTheTargetToTheEye) {
    camera().setPerspective(false);
    // With all angles zero the camera looks straight down the z axis, so the eye stands 10 above
    // the target (1, 2, 0) and the direction in the record is (0, 0, 10).
    camera().setAngles(0, 0, 0);
    camera().setTarget(GLVector(1, 2, 0));
    camera().setDistance(10);
    camera().setViewSize(30, 20);
    camera().updateMatrix();
    // Zeroed first, so that a field fillCameraRecord doesn't write, such as twist, reads as 0
    // below.
    ViewCameraRecord r{};
    view.fillCameraRecord(r);
    EXPECT_NEAR(r.viewDirection[2], 10, 1e-12);
    EXPECT_NEAR(r.viewDirection[0], 0, 1e-12);
    EXPECT_NEAR(r.centrePoint[0], 1, 1e-9);
    EXPECT_NEAR(r.centrePoint[1], 2, 1e-9);
    EXPECT_NEAR(r.centrePoint[2], 0, 1e-9) << "the eye moved onto the plane z = 0";
    EXPECT_EQ(r.target[1], 2);
    EXPECT_EQ(r.perspective, 0);
    // The default field of view of 45 degrees: 18 / tan(22.5 degrees) = 43.456. The lens is filled
    // in for a parallel projection too.
    EXPECT_NEAR(r.lensLength, 43.456, 0.001);
    // The view as the window shows it: the larger size (30) across the window's short side, the window's
    // aspect along the other.
    CRect client;
    view.GetClientRect(&client);
    ASSERT_GT(client.Height(), 0);
    // For a client area of 64 by 48 the aspect is 4/3, so the view would be 30 high and 40 wide.
    // The expected values are computed from the real client size, in case it differs.
    const double aspect = double(client.Width()) / client.Height();
    EXPECT_NEAR(r.height, aspect >= 1 ? 30 : 30 / aspect, 1e-4);
    EXPECT_NEAR(r.width, aspect >= 1 ? 30 * aspect : 30, 1e-4);
    EXPECT_EQ(r.twist, 0) << "the other fields stay zero";

    // Looking along the directions of the dialog's buttons, the record points back towards the eye.
    for (const GLVector& d : {GLVector(0, -1, 0), GLVector(1, 0, 0), GLVector(0, 0, 1), GLVector(1, 1, 1)}) {
        // d points from the target to the eye, although the method's name suggests the opposite
        // direction.
        view.lookAlong(d);
        camera().updateMatrix();
        ViewCameraRecord back{};
        view.fillCameraRecord(back);
        GLVector got(back.viewDirection[0], back.viewDirection[1], back.viewDirection[2]), want = d;
        // The record's direction carries the distance to the eye as its length, so both vectors
        // are brought to length 1 before they are compared.
        got.normalize(), want.normalize();
        EXPECT_NEAR((got - want).length(), 0, 1e-9) << d.x << " " << d.y << " " << d.z << " gave " << got.x << " "
                                                    << got.y << " " << got.z;
    }
}

// The loader sets the clip planes for where the camera looked first (the drawing's own view, here the
// origin), then fits the scene 10 km away: the fit leaves what it shows between the clip planes, in both
// projections.
TEST_F(ViewerView, AFitFarFromWhereTheCameraLookedKeepsTheSceneBetweenTheClipPlanes) {
    GLScene2D_3D& scene = *view.getScene();
    // The line's middle is (6000950, 8000000, -200), about 10,000,000 units from the origin, while
    // the line itself is about 1,940 long.
    scene.add3DEntity(new GLLine(GLVector(6000000, 8000000, -400), GLVector(6001900, 8000000, 0), 1));
    view.layers = GLScene2D_3D::Layer3D;
    for (const bool perspective : {false, true}) {
        SCOPED_TRACE(perspective ? "perspective" : "parallel");
        camera().setPerspective(perspective);
        camera().setAngles(0, 0, 0);
        camera().setTarget(GLVector(0, 0, 0));
        camera().setDistance(10);
        camera().updateMatrix();
        // The clip planes now suit a camera 10 units from the origin. Kept as they are, they could
        // cut away the distant scene after the fit.
        view.adjustClipping();
        view.zoomExtents();
        // Measured from the eye to the middle of the line, which must lie between the planes. The
        // bound of 10,000 shows that the camera really moved there: from the origin the distance
        // would be a thousand times as much.
        const double d = PointDistance(*camera().getEyePosition(), GLVector(6000950, 8000000, -200));
        EXPECT_LT(camera().getNearClip(), d);
        EXPECT_GT(camera().getFarClip(), d);
        EXPECT_LT(d, 10000) << "the eye stands by the scene";
    }
}

TEST_F(ViewerView, TheSameDensityAgainStillEmptiesAndReloads) {
    // The first loading is brought to its end, so that it can't add anything while the layers are
    // counted below.
    paint();
    waitForLoader(view);
    ASSERT_TRUE(view.loadingStarted);
    // Already the density that command 40010 asks for, so the command changes no value. It must
    // still empty both layers and allow a new loading.
    view.density = 8;
    view.getScene()->add3DEntity(new GLLine(GLVector(0, 0, 0), GLVector(1, 0, 0), 1));
    view.getScene()->add2DEntity(new GLLine(GLVector(0, 0, 0), GLVector(0, 1, 0), 1));
    // SendMessage returns after the command has been handled, so the results can be checked
    // without pumping.
    view.SendMessage(WM_COMMAND, 40010, 0);
    EXPECT_EQ(view.density, 8);
    EXPECT_EQ(view.getScene()->getEntityCount(), 0u);
    EXPECT_EQ(view.getScene()->get2DCount(), 0u);
    EXPECT_FALSE(view.loadingStarted) << "the next paint reads again";
    paint();
    EXPECT_TRUE(view.loadingStarted);
}

// ---------------------------------------------------------------- the dialog

class ViewerDialogInProcess : public ::testing::Test {
protected:
    // Like the view's fixture, with the whole dialog around the view. The resource handle must be
    // set before Create, which needs the dialog template from the library.
    void SetUp() override {
        resources = LoadLibraryW(win::utf8ToUtf16(VIEWER_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        dialog = std::make_unique<TZViewDlg>(nullptr);
        ASSERT_TRUE(dialog->Create(TZViewDlg::IDD, nullptr));
        dialog->ShowWindow(SW_SHOW);
        pump();
    }
    void TearDown() override {
        // The view is part of the dialog, so its loader thread must end before the window and then
        // the object are destroyed.
        waitForLoader(dialog->view);
        // A test may already have closed the window, and then just the object is left to release.
        if (dialog->m_hWnd) dialog->DestroyWindow();
        dialog.reset();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    // IsWindowVisible also needs the parent to be visible, which is why SetUp shows the dialog. A
    // control that doesn't exist counts as not shown.
    bool shown(int id) { return ::IsWindowVisible(::GetDlgItem(dialog->m_hWnd, id)) != FALSE; }

    // Declared ahead of the dialog so that it outlives it, and the settings stored at the end go
    // to the test's registry.
    TempRegistry registry;
    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
    std::unique_ptr<TZViewDlg> dialog;
};

TEST_F(ViewerDialogInProcess, AMiddleDragPansInZoomModeAndKeepsTheMode) {
    GLCamera& c = *dialog->view.getScene()->getCurrentCamera();
    c.setPerspective(false);
    c.setViewSize(100, 100);
    c.setTarget(GLVector(0, 0, 0));
    // Mode 1 is zooming, in which a plain drag would change the view's size. The middle button
    // must pan all the same, and leave the mode at 1.
    dialog->setNavigationMode(1);
    std::string error;
    // Drags 40 pixels to the right, from (50, 50) to (90, 50), on control 1001. The scene follows
    // the mouse, so the camera's target goes the other way, below x = 0.
    ASSERT_TRUE(ui::script::runOnWindow(dialog->m_hWnd, u"mdrag 1001 50 50 90 50", &error)) << error;
    pump();
    EXPECT_EQ(dialog->navigationMode, 1);
    EXPECT_LT(c.getTarget()->x, 0) << "a drag to the right moves the target to the left";
    EXPECT_EQ(c.getViewWidth(), 100) << "no zoom";
    // Releasing the button must end the interaction, or the view would go on simplifying its
    // frames as during a drag.
    EXPECT_FALSE(dialog->view.isInteracting());
}

TEST_F(ViewerDialogInProcess, ALowerDialogHidesTheButtonsBelowTheTopOfToDrawing) {
    CRect r;
    dialog->GetWindowRect(&r);
    EXPECT_TRUE(shown(1002));
    EXPECT_TRUE(shown(1059));
    // At half the height there is no room for 1059, while 1002, 1011 and the Cancel button stay.
    // The view itself still reaches down to the Cancel button's lower edge.
    dialog->MoveWindow(r.left, r.top, r.Width(), r.Height() / 2);
    EXPECT_FALSE(shown(1059));
    EXPECT_TRUE(shown(1002));
    EXPECT_TRUE(shown(1011));
    EXPECT_TRUE(shown(IDCANCEL));
    CRect view, close;
    dialog->view.GetWindowRect(&view);
    dialog->GetDlgItem(IDCANCEL)->GetWindowRect(&close);
    EXPECT_EQ(view.bottom, close.bottom) << "the view reaches the bottom line";
    // Back to the full height and 40 pixels wider: the hidden button must return. The first
    // position of the Cancel button was taken at the old width, so its right edge alone tells how
    // far the column moved.
    dialog->MoveWindow(r.left, r.top, r.Width() + 40, r.Height());
    EXPECT_TRUE(shown(1059));
    CRect closeWide;
    dialog->GetDlgItem(IDCANCEL)->GetWindowRect(&closeWide);
    EXPECT_EQ(closeWide.right - close.right, 40) << "the column follows the right edge";
}

}  // namespace

// ---------------------------------------------------------------- the bitmap export

namespace {

// Wraps loose arguments into the va_list that ViewerObjectFromArgs reads. The caller must pass
// exactly the types the kind expects, since nothing checks them. SetFactoryTarget has to name a
// view first.
void request(int32_t kind, ...) {
    va_list args;
    va_start(args, kind);
    ViewerObjectFromArgs(kind, args);
    va_end(args);
}

// A file that can't be opened gives an empty vector, which then fails the caller's check of the
// size.
std::vector<uint8_t> bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stops at the end of the data when there are fewer than count bytes, so a file cut short gives a
// shorter text rather than a read beyond the vector.
std::string hex(const std::vector<uint8_t>& bytes, size_t count) {
    std::string out;
    char b[4];
    for (size_t i = 0; i < count && i < bytes.size(); ++i) {
        std::snprintf(b, sizeof b, "%02x", bytes[i]);
        out += b;
    }
    return out;
}

class ViewerExport : public ViewerDialogInProcess {
protected:
    void SetUp() override {
        // The dialog comes first, then a fresh folder for the exported files. TearDown takes the
        // opposite order.
        ViewerDialogInProcess::SetUp();
        dir = std::filesystem::temp_directory_path() / ("orva-viewer-export-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The screen size is shared by the process, so the one a test has set is taken back before
        // the next test.
        ui::setScreenSize(0, 0);
        std::filesystem::remove_all(dir);
        ViewerDialogInProcess::TearDown();
    }
    // The export dialog opened modeless, for its states.
    std::unique_ptr<BMPExportDlg> openExportDialog() {
        // Create returns at once, unlike DoModal, so the test can look at the controls while the
        // dialog is open. The caller destroys the window before the object goes.
        auto d = std::make_unique<BMPExportDlg>(dialog.get());
        EXPECT_TRUE(d->Create(BMPExportDlg::IDD, dialog.get()));
        d->ShowWindow(SW_SHOW);
        pump();
        return d;
    }
    // Runs the actions on one window and then handles the messages they left, so that the caller
    // sees the finished state. A failed action is reported but doesn't stop the test.
    void act(HWND window, const std::u16string& actions) {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(window, actions, &error)) << error;
        pump();
    }
    std::u16string itemText(HWND window, int id) {
        // Zeroed, so a missing control reads as empty text. Longer texts are cut at 63 characters.
        char16_t buffer[64] = {};
        ::GetDlgItemTextW(window, id, buffer, 64);
        return buffer;
    }
    std::filesystem::path dir;
};

}  // namespace

TEST_F(ViewerExport, TheChoicesThatFitTheScreen) {
    const struct {
        int w, h;
        bool choice800, choice1024;
    } cases[] = {{1366, 768, true, true}, {800, 600, true, false}, {1023, 900, true, false}, {799, 600, false, false}};
    // A size is offered when it fits exactly or with room to spare: 1366 x 768 still allows 1024 x
    // 768, 800 x 600 allows 800 x 600. One pixel too few is enough to switch a choice off, as 1023
    // and 799 show.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
        ui::setScreenSize(c.w, c.h);
        auto d = openExportDialog();
        HWND h = d->m_hWnd;
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, 1058)) != FALSE, c.choice800);
        EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(h, 1061)) != FALSE, c.choice1024);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, 1056)));
        // The opening state: 640 x 480, the custom edits off and holding the screen's size, no OK yet.
        EXPECT_EQ(::IsDlgButtonChecked(h, 1057), BST_CHECKED);
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, 1026)));
        EXPECT_EQ(itemText(h, 1026), win::utf8ToUtf16(std::to_string(c.w)));
        EXPECT_EQ(itemText(h, 1027), win::utf8ToUtf16(std::to_string(c.h)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDOK)));
        // Closed before the next case changes the screen size, because the choices are set for the
        // size found on opening.
        d->DestroyWindow();
    }
}

TEST_F(ViewerExport, ACustomSizeStaysOnTheScreenAndNeverEmpty) {
    ui::setScreenSize(1920, 1080);
    // Too large a number becomes the screen's width, and 0 becomes 1. A negative one doesn't go to
    // the lower end: -5 gives 1920, like 5000.
    const struct {
        const char16_t* typed;
        const char16_t* shown;
    } cases[] = {{u"5000", u"1920"}, {u"-5", u"1920"}, {u"0", u"1"}, {u"700", u"700"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        auto d = openExportDialog();
        // The custom choice 1062 comes first, as its edits are off until then. The typed number is
        // corrected when the tab key leaves the field.
        act(d->m_hWnd, u"click 1062; type 1026 \"" + std::u16string(c.typed) + u"\"; key 1026 tab");
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d->m_hWnd, 1026)));
        EXPECT_EQ(itemText(d->m_hWnd, 1026), c.shown);
        d->DestroyWindow();
    }
}

TEST_F(ViewerExport, AChosenFileIsNamedOnItsButtonAndAllowsOk) {
    auto d = openExportDialog();
    const std::string file = (dir / "chosen.bmp").string();
    // The file action stands before the click, so the answer is ready when button 1001 asks for a
    // file.
    act(d->m_hWnd, u"file \"" + win::utf8ToUtf16(file) + u"\"; click 1001");
    // The button shows the name without its folder; getPath keeps the full path.
    EXPECT_EQ(itemText(d->m_hWnd, 1001), u"chosen.bmp");
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(d->m_hWnd, IDOK)));
    EXPECT_EQ(d->getPath(), win::utf8ToUtf16(file));
    d->DestroyWindow();
}

TEST_F(ViewerExport, TheImageHasTheChosenSizeAndTheViewerStaysAsItWas) {
    // The placeholder (both layers shown) on a background the test chooses.
    SetFactoryTarget(&dialog->view);
    // The target is set just around this request, so the object goes into this dialog's view.
    request(0, 3);
    ClearFactoryTarget(&dialog->view);
    // Pure blue, so that the order of the colour bytes in the file can be told: the first byte of
    // a pixel must be 255.
    dialog->view.setBackgroundColor(RGB(0, 0, 255));
    dialog->view.layers = GLScene2D_3D::Layer2D | GLScene2D_3D::Layer3D;
    dialog->view.zoomExtents();
    CRect before, viewBefore;
    dialog->GetWindowRect(&before);
    dialog->view.GetWindowRect(&viewBefore);
    // The style is kept along with both rectangles, because the viewer must come out of an export
    // with the same frame as well as the same place and size.
    const LONG style = ::GetWindowLongW(dialog->m_hWnd, GWL_STYLE);
    const struct {
        const char16_t* actions;
        const char* file;
        int w, h;
        const char* header;
    } cases[] = {
        {u"click 1056", "small.bmp", 320, 200,
         "424d36ee020000000000360000002800000040010000c8000000010018000000000000ee0200130b0000130b00000000000000000000"},
        {u"click 1062; type 1026 \"3\"; type 1027 \"2\"", "tiny.bmp", 3, 2,
         "424d4e0000000000000036000000280000000300000002000000010018000000000018000000130b0000130b00000000000000000000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (dir / c.file).string();
        // The answers are loaded beforehand, since exportBitmap returns only after its dialog has
        // closed.
        ASSERT_TRUE(ui::script::load(std::u16string(c.actions) + u"; file \"" + win::utf8ToUtf16(path) + u"\"; click 1001; ok"));
        dialog->view.exportBitmap();
        EXPECT_EQ(ui::script::errorCount(), 0u);
        const std::vector<uint8_t> bmp = bytesOf(path);
        // Bitmap rows are filled up to a multiple of 4 bytes. 320 pixels take 960 and need no
        // filling; 3 pixels take 9 and become 12. The tiny file is then 54 + 12 * 2 = 78 bytes.
        const size_t row = ((3 * c.w + 3) / 4) * 4;
        ASSERT_EQ(bmp.size(), 54 + row * c.h);
        EXPECT_EQ(hex(bmp, 54), c.header);
        // The background in the bottom row's first pixel (blue, green, red) and the row padded with zeros.
        EXPECT_EQ(bmp[54], 255);
        EXPECT_EQ(bmp[55], 0);
        EXPECT_EQ(bmp[56], 0);
        // Bytes 9 to 11 of the tiny image's first row. For the 320 wide image the loop has nothing
        // to check.
        for (size_t i = 3 * c.w; i < row; ++i) EXPECT_EQ(bmp[54 + i], 0) << "padding byte " << i;
        CRect after, viewAfter;
        dialog->GetWindowRect(&after);
        dialog->view.GetWindowRect(&viewAfter);
        EXPECT_EQ(after, before);
        EXPECT_EQ(viewAfter, viewBefore);
        EXPECT_EQ(::GetWindowLongW(dialog->m_hWnd, GWL_STYLE), style);
        // Empties the script, so that nothing left from this case answers the next dialog.
        ui::script::clear();
    }
    // The larger image shows the placeholder: not every pixel is the background.
    const std::vector<uint8_t> bmp = bytesOf(dir / "small.bmp");
    // The rows of this image have no filling, so the loop can step through the file 3 bytes at a
    // time.
    size_t drawn = 0;
    for (size_t i = 54; i + 2 < bmp.size(); i += 3)
        if (bmp[i] != 255 || bmp[i + 1] != 0 || bmp[i + 2] != 0) ++drawn;
    EXPECT_GT(drawn, 100u);
    // Its rows are the view's own frame at that size, bottom row first.
    dialog->view.MoveWindow(0, 0, 320, 200);
    // The view gets the image's size and is drawn on the screen for comparison, still with the
    // same camera, layers and background.
    ui::paint(dialog->view.m_hWnd);
    int width = 0, height = 0;
    const std::vector<uint32_t> frame = gl::windowPixels(dialog->view.m_hWnd, &width, &height);
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    size_t differing = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            // The file begins with the bottom row, the window's pixels with the top one: y = 199
            // is found right after the 54 header bytes, y = 0 in the last 960 bytes.
            const uint8_t* p = bmp.data() + 54 + size_t(199 - y) * 960 + size_t(x) * 3;
            // The file holds blue, green, red; the window's pixel has red in the higher bits. Its
            // top byte is masked off below, as the file has no counterpart.
            const uint32_t rgb = (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
            if ((frame[size_t(y) * 320 + x] & 0xFFFFFF) != rgb) ++differing;
        }
    EXPECT_EQ(differing, 0u);
}

TEST_F(ViewerExport, ACancelledExportChangesNothing) {
    CRect before;
    dialog->GetWindowRect(&before);
    // A size is chosen before cancelling, to show that the choice alone neither resizes the viewer
    // nor writes a file.
    ASSERT_TRUE(ui::script::load(u"click 1056; cancel"));
    dialog->view.exportBitmap();
    CRect after;
    dialog->GetWindowRect(&after);
    EXPECT_EQ(after, before);
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// ---------------------------------------------------------------- the properties

namespace {

class ViewerProperties : public ViewerExport {
protected:
    // Opened modeless, so the controls and the scene can be compared while it is up. The dialog
    // reads the scene when it opens, so a test sets the scene's state first.
    std::unique_ptr<Properties> open() {
        auto p = std::make_unique<Properties>(dialog.get());
        EXPECT_TRUE(p->Create(Properties::IDD, dialog.get()));
        p->ShowWindow(SW_SHOW);
        pump();
        return p;
    }
    GLScene2D_3D& scene() { return *dialog->view.getScene(); }
    GLCamera& camera() { return *scene().getCurrentCamera(); }
    int sliderPos(HWND p, int id) { return static_cast<int>(::SendMessageW(::GetDlgItem(p, id), TBM_GETPOS, 0, 0)); }
    bool enabled(HWND p, int id) { return ::IsWindowEnabled(::GetDlgItem(p, id)) != FALSE; }
    void putNumber(const char16_t* name, int32_t v) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx\\PROPERTIESPOS", 0, nullptr, 0,
                                  KEY_WRITE, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
        RegCloseKey(key);
    }
    // Gives -1 when the key or the value is missing, so it suits just values that are never -1.
    int64_t storedNumber(const char16_t* name) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Yldon\\PvReoViewEx\\PROPERTIESPOS", 0, KEY_READ, &key) !=
            ERROR_SUCCESS)
            return -1;
        int32_t v = 0;
        DWORD size = sizeof v;
        const bool found = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS;
        RegCloseKey(key);
        return found ? v : -1;
    }
};

}  // namespace

TEST_F(ViewerProperties, FieldOfViewAndLensStayInTheirRanges) {
    // The two fields are tied: a lens of 10 gives 2 * atan(18 / 10) = 121.891 degrees. The sliders
    // cover less than the fields allow. At 175 degrees they stand at 122 and 98 while the lens
    // reads 0.786. The lens slider counts tenths, so 10 mm is 100.
    const struct {
        const char16_t* actions;
        const char16_t *fov, *lens;
        int fovSlider, lensSlider;
    } cases[] = {
        {u"type 1027 \"200\"; key 1027 enter", u"175.000", u"0.786", 122, 98},
        {u"type 1034 \"10\"; key 1034 enter", u"121.891", u"10.000", 121, 100},
        {u"type 1034 \"5000\"; key 1034 enter", u"1.000", u"2062.596", 1, 20620},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        auto p = open();
        act(p->m_hWnd, c.actions);
        EXPECT_EQ(itemText(p->m_hWnd, 1027), c.fov);
        EXPECT_EQ(itemText(p->m_hWnd, 1034), c.lens);
        EXPECT_EQ(sliderPos(p->m_hWnd, 1029), c.fovSlider);
        EXPECT_EQ(sliderPos(p->m_hWnd, 1031), c.lensSlider);
        // The camera must agree with the text shown, within the three decimals the text has.
        EXPECT_NEAR(camera().getFieldOfView() * kDegree, std::strtod(win::utf16ToUtf8(c.fov).c_str(), nullptr), 0.001);
        p->DestroyWindow();
    }
}

TEST_F(ViewerProperties, ClippingDistancesThatCannotBeAreRefused) {
    // Control 1042 is the near distance and 1041 the far one. A refused number puts the old one
    // back in the field and leaves the camera untouched; it is not moved to the nearest allowed
    // value.
    const struct {
        int id;
        const char16_t* typed;
        const char16_t* shown;
        double nearClip, farClip;
    } cases[] = {
        {1041, u"5", u"100.000", 10, 100},     // far before near
        {1042, u"200", u"10.000", 10, 100},    // near beyond far
        {1042, u"0", u"10.000", 10, 100},      // near at the eye
        {1042, u"-3", u"10.000", 10, 100},     // near behind the eye
        {1042, u"20", u"20.000", 20, 100},
        {1041, u"50", u"50.000", 10, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.typed));
        // Each case starts from 10 and 100 again, set before the dialog opens and reads them.
        camera().setNearClip(10);
        camera().setFarClip(100);
        auto p = open();
        act(p->m_hWnd, u"type " + win::utf8ToUtf16(std::to_string(c.id)) + u" \"" + c.typed + u"\"; key " +
                           win::utf8ToUtf16(std::to_string(c.id)) + u" enter");
        EXPECT_EQ(itemText(p->m_hWnd, c.id), c.shown);
        EXPECT_EQ(camera().getNearClip(), c.nearClip);
        EXPECT_EQ(camera().getFarClip(), c.farClip);
        p->DestroyWindow();
    }
}

TEST_F(ViewerProperties, SwitchesThatHangTogether) {
    // Line smoothing works through blending, so both are switched on before the dialog opens.
    // Switching blending off in it must take smoothing along and lock its box.
    scene().setBlend(true);
    scene().setLineSmooth(true);
    auto p = open();
    HWND h = p->m_hWnd;
    EXPECT_TRUE(enabled(h, 1024));
    act(h, u"click 1025");
    EXPECT_FALSE(scene().isBlend());
    EXPECT_FALSE(scene().isLineSmooth()) << "no line smoothing without blending";
    EXPECT_EQ(::IsDlgButtonChecked(h, 1024), BST_UNCHECKED);
    EXPECT_FALSE(enabled(h, 1024));

    EXPECT_TRUE(enabled(h, 1001));
    EXPECT_FALSE(enabled(h, 1046)) << "fog off: its controls too";
    act(h, u"click 1043");
    EXPECT_TRUE(scene().isFog());
    EXPECT_FALSE(enabled(h, 1001)) << "no background colour under fog";
    // The two fog modes use different controls: mode 2 works with 1045 and 1044, mode 1 with 1046.
    // Changing the mode swaps which are enabled.
    act(h, u"click 1058");
    EXPECT_EQ(scene().getFogMode(), 2);
    EXPECT_FALSE(enabled(h, 1046));
    EXPECT_TRUE(enabled(h, 1045));
    EXPECT_TRUE(enabled(h, 1044));
    act(h, u"click 1057");
    EXPECT_EQ(scene().getFogMode(), 1);
    EXPECT_TRUE(enabled(h, 1046));
    EXPECT_FALSE(enabled(h, 1045));
    EXPECT_FALSE(enabled(h, 1044));

    // The same range of 1 to 30 as for a stored frame rate, here with the corrected number written
    // back into the field.
    for (auto [typed, rate] : {std::pair<const char16_t*, int>{u"0", 1}, {u"45", 30}, {u"12", 12}}) {
        act(h, u"type 1026 \"" + std::u16string(typed) + u"\"; key 1026 enter");
        EXPECT_EQ(dialog->view.frameRate, rate);
        EXPECT_EQ(itemText(h, 1026), win::utf8ToUtf16(std::to_string(rate)));
    }
    p->DestroyWindow();
}

TEST_F(ViewerProperties, ThePlaceIsStoredWithItsCrossedNamesAndCentredOnASmallerScreen) {
    ui::setScreenSize(1920, 1080);
    // The stored corner lies outside the 1920 x 1080 screen, so the dialog can't open where it
    // was.
    putNumber(u"X", 3000);
    putNumber(u"Y", 2000);
    putNumber(u"Width", 200);   // the height
    putNumber(u"Height", 300);  // the width
    auto p = open();
    CRect r;
    p->GetWindowRect(&r);
    // The size is kept at 300 by 200 and centred: (1920 - 300) / 2 = 810 and (1080 - 200) / 2 =
    // 440. Read without crossing the names, it would be 200 wide and 300 high.
    EXPECT_EQ(r, CRect(810, 440, 1110, 640));
    p->DestroyWindow();

    ASSERT_TRUE(ui::script::load(u"ok"));
    Properties modal(dialog.get());
    EXPECT_EQ(modal.DoModal(), IDOK);
    // Closing with OK replaces the 3000 by the place actually used. Width and Height are written
    // crossed just as they are read, so the size survives being stored; setting one side right
    // alone would turn the dialog on its side.
    EXPECT_EQ(storedNumber(u"X"), 810);
    EXPECT_EQ(storedNumber(u"Width"), 200);
    EXPECT_EQ(storedNumber(u"Height"), 300);
}

TEST_F(ViewerProperties, CancelKeepsWhatWasChangedAndTheLightDialogItsOwn) {
    GLLight* light = scene().getLight(0);
    ASSERT_NE(light, nullptr);
    // A copy of the light's material, which stays as it is when the light changes.
    GLMaterial before;
    light->getMaterial(before);
    // The expect block stands before the click on 1003, because that click opens dialog 134 and
    // doesn't return until it is closed. The block answers the inner dialog; the last cancel is
    // for the properties.
    ASSERT_TRUE(ui::script::load(u"click 1043; expect 134 { color 255 0 0; click 1001; cancel } click 1003; cancel"));
    Properties modal(dialog.get());
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    EXPECT_EQ(ui::script::errorCount(), 0u);
    // The properties act on the scene at once, so their Cancel has nothing to take back. The light
    // dialog differs: its colour reaches the light just on OK.
    EXPECT_TRUE(scene().isFog()) << "Cancel keeps the fog";
    GLMaterial after;
    light->getMaterial(after);
    // Green is the channel to watch: the red chosen in the dialog would have brought it to 0.
    EXPECT_EQ(after.diffuse[1], before.diffuse[1]) << "a cancelled light dialog keeps the light";

    ui::script::clear();
    ASSERT_TRUE(ui::script::load(u"expect 134 { color 255 0 0; click 1001; ok } click 1003; ok"));
    Properties again(dialog.get());
    EXPECT_EQ(again.DoModal(), IDOK);
    light->getMaterial(after);
    // 255 of 255 becomes 1.0 and 0 becomes 0. The colour picker has no alpha, so the light must
    // keep its own.
    EXPECT_EQ(after.diffuse[0], 1.0f);
    EXPECT_EQ(after.diffuse[1], 0.0f);
    EXPECT_EQ(after.diffuse[3], before.diffuse[3]) << "alpha untouched";
}
