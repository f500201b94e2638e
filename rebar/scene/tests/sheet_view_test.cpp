// The bar sheet view on the test dialog over the real bar plug-in (its BarPreview bound by name, as the
// dialog libraries bind it), with the host in the test's process: a bar entered by four points, previewed
// in the actual cut of a formwork element of a scratch drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

#include "BarDialogParams.h"
#include "CModule.h"
#include "GlSheetView.h"
#include "GlobalStruct.h"
#include "PvReoBaseExports.h"
#include "definition_env.h"
#include "formwork_element.h"
#include "golden.h"
#include "ProcAddress.h"
#include "preview_dialog.h"
#include "ui/raster.h"
#include "win/text.h"

using preview::PreviewDialog;

namespace {

constexpr double kPi = 3.141592653589793;

// The element's actual cut is its cut 2, in the plan (origin (0, 0, 300), normal along z); no cut is
// remembered as the bend cut, so kind 0 finds none.
struct Element : ScratchDrawing, FormworkElement {
    Element() : FormworkElement(get()) {
        remember(-1, -1, -1, 2);
        SetActualFormwork(id);
    }
    ~Element() { SetActualFormwork(nullptr); }
};

// An entered bar (its points taken as they are) through four points in the plan.
BarDialogParams enteredBar() {
    ClearDialogWorkArrays();
    TheGlobalStruct().barPoints = {OdGePoint3d(10, 20, 0), OdGePoint3d(110, 20, 0), OdGePoint3d(110, 70, 0),
                                   OdGePoint3d(60, 70, 0)};
    BarDialogParams record;
    record.shapeDefined = true;
    record.inputMethod = 2;
    return record;
}

// Loads the view with a window 300 pixels wide; the arrows are then 20 units.
void loadInto(GlSheetView& view, BarDialogParams& record, int32_t barType = -1) {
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
    // The test dialog's resources from the tests' folder, loaded by path before the dialog asks by name.
    static const HMODULE resources = LoadLibraryW(win::utf8ToUtf16(SCENE_PREVIEW_TZR).c_str());
    ASSERT_NE(resources, nullptr) << win::moduleLoadError();
    Element element;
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
        BarDialogParams record = enteredBar();
        loadInto(v, record);
        GLScene& scene = *v.getScene();
        ASSERT_EQ(scene.getEntityCount(), 8u);
        EXPECT_EQ(GLName::cast(scene.getEntity(0))->getNumber(), -1);
        // The plan's points in the actual cut's plane, 300 up.
        const GLVector points[4] = {{10, 20, 300}, {110, 20, 300}, {110, 70, 300}, {60, 70, 300}};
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
        // The plug-in's end angles: across the first segment and across the last, turned the other way.
        for (const Arrow& a : {Arrow{4, 0, v.getStartArrow(), points[0], kPi / 2}, Arrow{6, 1, v.getEndArrow(), points[3], 3 * kPi / 2}}) {
            EXPECT_EQ(GLName::cast(scene.getEntity(a.index))->getNumber(), a.name);
            ASSERT_EQ(scene.getEntity(a.index + 1), a.arrow);
            EXPECT_EQ(a.arrow->getPosition(), a.at);
            EXPECT_EQ(a.arrow->getSize(), 20.0);
            EXPECT_DOUBLE_EQ(a.arrow->getAngle(), a.angle);
            EXPECT_EQ(a.arrow->getMaterial(), 4);
            EXPECT_FALSE(a.arrow->isTipAtPosition());
        }
        // The scene transform moves the bar's lowest x and y to the origin; z stays.
        GLVector corner(10, 20, 300);
        corner.transformPoint(scene.getSceneTransform());
        EXPECT_EQ(corner, GLVector(0, 0, 300));
        double s = 0, e = 0;
        v.getAngles(s, e);
        EXPECT_DOUBLE_EQ(s, kPi / 2);
        EXPECT_DOUBLE_EQ(e, 3 * kPi / 2);
    });
    // The view forgets the arrows when its window goes.
    EXPECT_EQ(view.getStartArrow(), nullptr);
    EXPECT_EQ(view.getEndArrow(), nullptr);
}

// Clicking an arrow turns it over; clicking it again turns it back. The polyline answers no pick.
TEST(SheetView, ClicksTurnTheArrowsOver) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record = enteredBar();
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
            {0, [&] { return v.getStartArrow(); }, [&] { return v.isStartFlipped(); }, kPi / 2, 3 * kPi / 2},
            // 3 pi / 2 turned over passes 2 pi and is brought below it.
            {1, [&] { return v.getEndArrow(); }, [&] { return v.isEndFlipped(); }, 3 * kPi / 2, kPi / 2}};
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
            EXPECT_DOUBLE_EQ(end.arrow()->getAngle(), end.angle);
        }
    });
}

// With a mouse mode the clicks drag the view; a flip survives a reload until setAngles clears it.
TEST(SheetView, MouseModesKeepTheArrowsAndFlipsSurviveAReload) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record = enteredBar();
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
        EXPECT_DOUBLE_EQ(v.getStartArrow()->getAngle(), kPi / 2 + kPi);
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
        BarDialogParams record = enteredBar();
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

// A bar inserted into a plane keeps the angles set before and ends at the two extra points. Its points come
// from its segments, which this record has none of: the plug-in gives none and leaves the angles alone, so
// the polyline is the extra points' line.
TEST(SheetView, IntoAPlaneKeepsTheAnglesAndAppendsTheExtraPoints) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record = enteredBar();
        record.inputMethod = 5;
        v.setAngles(1.0, true);
        v.setExtraPoints(GLVector(210, 120, 0), GLVector(260, 120, 0));
        loadInto(v, record, -1);
        EXPECT_EQ(v.getScene()->getEntityCount(), 6u);
        EXPECT_EQ(v.getStartArrow()->getPosition(), GLVector(210, 120, 0));
        EXPECT_EQ(v.getEndArrow()->getPosition(), GLVector(260, 120, 0));
        EXPECT_EQ(v.getStartArrow()->getAngle(), 1.0);
        EXPECT_EQ(v.getEndArrow()->getAngle(), 1.0);
    });
}

// The element has no bend cut, so the plug-in cannot give the bar for kind 0.
TEST(SheetView, APlugInThatCannotGiveTheBarLeavesTheViewEmpty) {
    GlSheetView view;
    runWith(view, [](GlSheetView& v) {
        BarDialogParams record = enteredBar();
        loadInto(v, record);
        ASSERT_NE(v.getScene()->getEntityCount(), 0u);
        EXPECT_FALSE(v.loadBar(0, record));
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
                BarDialogParams record = enteredBar();
                ASSERT_TRUE(view.loadBar(-1, record));
                ui::paint(view.m_hWnd);
                expectLikeGolden(view.m_hWnd, "sheet_view");
                const std::string path = (std::filesystem::path(SCENE_PICTURES) / "sheet_view_dialog.png").string();
                std::string error;
                EXPECT_TRUE(ui::renderWindowPng(d.m_hWnd, path, &error)) << error;
            });
}
