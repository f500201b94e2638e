// The bar sheet view on the test dialog, over a bar plug-in that hands out a bar of four points
// (mods/bar_preview.cpp, loaded by full path before the binding asks for it by name).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "BarDialogParams.h"
#include "CModule.h"
#include "GlSheetView.h"
#include "golden.h"
#include "ProcAddress.h"
#include "preview_dialog.h"
#include "ui/raster.h"
#include "win/text.h"

using preview::PreviewDialog;

namespace {

constexpr double kPi = 3.141592653589793;

HMODULE fakeBar() {
    static HMODULE module = LoadLibraryW(win::utf8ToUtf16(SCENE_MODS "/PvReoBar.orx").c_str());
    return module;
}

void setFail(bool fail) {
    GetProcAs<void (*)(uint8_t)>(fakeBar(), "SheetFake_SetFail")(fail);
}

// Loads the view with a window 300 pixels wide; the arrows are then 20 units.
void loadInto(GlSheetView& view, BarDialogParams& record, int32_t barType = 3) {
    ::MoveWindow(view.m_hWnd, 10, 10, 300, 200, FALSE);
    ASSERT_TRUE(view.loadBar(barType, record));
    ui::paint(view.m_hWnd);
}

// A window point that shows something and picks the name; `line` asks for a pixel of the polyline's yellow.
std::optional<POINT> pointPicking(GlSheetView& view, int32_t name, bool line = false) {
    ui::paint(view.m_hWnd);
    int w = 0, h = 0;
    const std::vector<uint32_t> pixels = gl::windowPixels(view.m_hWnd, &w, &h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixels[size_t(y) * w + x];
            if (c == 0 || (line && c != 0xFFFF00)) continue;
            if (view.getScene()->pickName(x, y) == name) return POINT{x, y};
        }
    return std::nullopt;
}

void click(GlSheetView& view, POINT p) {
    SendMessageW(view.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageW(view.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
}

void runWith(GlSheetView& view, const std::function<void(GlSheetView&)>& body,
             const std::function<void(PreviewDialog&)>& atEnd = nullptr) {
    ASSERT_NE(fakeBar(), nullptr) << win::moduleLoadError();
    PreviewDialog dialog(view);
    dialog.init = [&](PreviewDialog&) { body(view); };
    dialog.atEnd = atEnd;
    EXPECT_EQ(preview::run(dialog, u"ok"), IDOK);
}

}  // namespace

// The dialog library's binding: this test program binds the one export the view calls.
MBarArx* GetBoundBarArx() {
    static MBarArx* bar = [] {
        auto* b = new MBarArx;
        b->resolve(b->BarPreview, "BarPreview");
        return b;
    }();
    return bar;
}

TEST(SheetView, ReduceAngleBelow2Pi) {
    const double cases[][2] = {{4.0 + kPi, 0.8584073464102069}, {2 * kPi, 0.0}, {13.0, 13.0 - 4 * kPi},
                               {1.0, 1.0}, {-1.0, -1.0}};
    for (auto [in, out] : cases) {
        double a = in;
        ReduceAngleBelow2Pi(a);
        EXPECT_DOUBLE_EQ(a, out) << in;
    }
}

TEST(SheetView, FourPointsGiveThePolylineThenTheNamedArrows) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        loadInto(v, record, 7);
        EXPECT_EQ(GetProcAs<int32_t (*)()>(fakeBar(), "SheetFake_LastType")(), 7);
        GLScene& scene = *v.getScene();
        ASSERT_EQ(scene.getEntityCount(), 8u);
        EXPECT_EQ(GLName::cast(scene.getEntity(0))->getNumber(), -1);
        const GLVector points[4] = {{10, 20, 0}, {110, 20, 0}, {110, 70, 0}, {60, 70, 0}};
        for (int i = 0; i < 3; ++i) {
            auto* line = dynamic_cast<GLLine*>(scene.getEntity(1 + i));
            ASSERT_NE(line, nullptr) << i;
            GLVector s, e;
            line->getPoints(s, e);
            EXPECT_EQ(s, points[i]);
            EXPECT_EQ(e, points[i + 1]);
            EXPECT_EQ(line->getMaterial(), 2);
            EXPECT_EQ(line->getLineWidth(), 2.0f);
        }
        struct Arrow {
            uint32_t index;
            int32_t name;
            GLArrow* arrow;
            GLVector at;
            double angle;
        };
        for (const Arrow& a : {Arrow{4, 0, v.getStartArrow(), points[0], 0.5}, Arrow{6, 1, v.getEndArrow(), points[3], 4.0}}) {
            EXPECT_EQ(GLName::cast(scene.getEntity(a.index))->getNumber(), a.name);
            ASSERT_EQ(scene.getEntity(a.index + 1), a.arrow);
            EXPECT_EQ(a.arrow->getPosition(), a.at);
            EXPECT_EQ(a.arrow->getSize(), 20.0);
            EXPECT_EQ(a.arrow->getAngle(), a.angle);
            EXPECT_EQ(a.arrow->getMaterial(), 4);
            EXPECT_FALSE(a.arrow->isTipAtPosition());
        }
        // The scene transform puts the bar's lower left corner at the origin.
        GLVector corner(10, 20, 0);
        corner.transformPoint(scene.getSceneTransform());
        EXPECT_EQ(corner, GLVector(0, 0, 0));
        double s = 0, e = 0;
        v.getAngles(s, e);
        EXPECT_EQ(s, 0.5);
        EXPECT_EQ(e, 4.0);
    });
    // The view forgets the arrows when its window goes.
    EXPECT_EQ(view.getStartArrow(), nullptr);
    EXPECT_EQ(view.getEndArrow(), nullptr);
}

// Clicking an arrow turns it over; clicking it again turns it back. The polyline answers no pick.
TEST(SheetView, ClicksTurnTheArrowsOver) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        loadInto(v, record);
        auto onLine = pointPicking(v, -1, true);
        ASSERT_TRUE(onLine);
        click(v, *onLine);
        EXPECT_FALSE(v.isStartFlipped() || v.isEndFlipped());

        struct End {
            int32_t name;
            std::function<GLArrow*()> arrow;
            std::function<bool()> flipped;
            double angle, seen;  // the plug-in's angle; what getAngles gives once turned over
        };
        const End ends[] = {
            {0, [&] { return v.getStartArrow(); }, [&] { return v.isStartFlipped(); }, 0.5, 0.5 + kPi},
            {1, [&] { return v.getEndArrow(); }, [&] { return v.isEndFlipped(); }, 4.0, 0.8584073464102069}};
        for (const End& end : ends) {
            auto p = pointPicking(v, end.name);
            ASSERT_TRUE(p) << end.name;
            click(v, *p);
            EXPECT_TRUE(end.flipped());
            EXPECT_DOUBLE_EQ(end.arrow()->getAngle(), end.seen);
            double s = 0, e = 0;
            v.getAngles(s, e);
            EXPECT_DOUBLE_EQ(end.name == 0 ? s : e, end.seen);
            p = pointPicking(v, end.name);
            ASSERT_TRUE(p) << end.name;
            click(v, *p);
            EXPECT_FALSE(end.flipped());
            EXPECT_EQ(end.arrow()->getAngle(), end.angle);
        }
    });
}

// With a mouse mode the clicks drag the view; a flip survives a reload until setAngles clears it.
TEST(SheetView, MouseModesKeepTheArrowsAndFlipsSurviveAReload) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        loadInto(v, record);
        auto p = pointPicking(v, 0);
        ASSERT_TRUE(p);
        v.setMouseMode(1);
        click(v, *p);
        EXPECT_FALSE(v.isStartFlipped());
        v.setMouseMode(0);
        click(v, *p);
        ASSERT_TRUE(v.isStartFlipped());
        loadInto(v, record);
        EXPECT_DOUBLE_EQ(v.getStartArrow()->getAngle(), 0.5 + kPi);
        v.setAngles(0.25, true);
        double s = 0, e = 0;
        v.getAngles(s, e);
        EXPECT_EQ(s, 0.25);
        EXPECT_EQ(e, 0.25);
        v.setPickEnabled(false);
        loadInto(v, record);
        click(v, *p);
        EXPECT_FALSE(v.isStartFlipped());
    });
}

TEST(SheetView, ShowArrows) {
    GlSheetView view;
    EXPECT_EQ(view.showArrows(3), 0);
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        loadInto(v, record);
        struct Case {
            int mode;
            bool startHidden, endHidden;
        };
        // 7 is no mode: the arrows stay as the mode before left them.
        for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}, Case{7, true, false},
                              Case{3, false, false}}) {
            EXPECT_EQ(v.showArrows(c.mode), 1);
            EXPECT_EQ(v.getStartArrow()->isHidden(), c.startHidden) << c.mode;
            EXPECT_EQ(v.getEndArrow()->isHidden(), c.endHidden) << c.mode;
        }
    });
}

// A bar inserted into a plane keeps the angles set before and ends at the two extra points.
TEST(SheetView, IntoAPlaneKeepsTheAnglesAndAppendsTheExtraPoints) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        record.inputMethod = 5;
        v.setAngles(1.0, true);
        v.setExtraPoints(GLVector(210, 120, 0), GLVector(260, 120, 0));
        loadInto(v, record, -1);
        EXPECT_EQ(v.getScene()->getEntityCount(), 10u);
        EXPECT_EQ(v.getEndArrow()->getPosition(), GLVector(260, 120, 0));
        EXPECT_EQ(v.getStartArrow()->getAngle(), 1.0);
        EXPECT_EQ(v.getEndArrow()->getAngle(), 1.0);
    });
}

TEST(SheetView, APlugInThatCannotGiveTheBarLeavesTheViewEmpty) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record;
        loadInto(v, record);
        setFail(true);
        EXPECT_FALSE(v.loadBar(3, record));
        setFail(false);
        EXPECT_EQ(v.getScene()->getEntityCount(), 0u);
        EXPECT_EQ(v.getStartArrow(), nullptr);
    });
}

// The dialog with the bar and its arrows, for a person to look at; the view's own picture against its golden.
// Loaded once the dialog is up, at the size it shows the view.
TEST(SheetView, PictureOfTheDialog) {
    GlSheetView view;
    runWith(view, [](GlSheetView&) {},
            [&](PreviewDialog& d) {
                BarDialogParams record;
                ASSERT_TRUE(view.loadBar(3, record));
                ui::paint(view.m_hWnd);
                expectLikeGolden(view.m_hWnd, "sheet_view");
                const std::string path = (std::filesystem::path(SCENE_PICTURES) / "sheet_view_dialog.png").string();
                std::string error;
                EXPECT_TRUE(ui::renderWindowPng(d.m_hWnd, path, &error)) << error;
            });
}
