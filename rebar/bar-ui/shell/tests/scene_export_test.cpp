// newGLObj2 on a preview button of the scene tests' dialog: what each kind adds, which target takes it, and
// the calls it drops (null points, negative counts, indexes past the vertices).
#include <gtest/gtest.h>

#include <vector>

#include "GLSurfaces.h"
#include "SceneExport.h"
#include "preview_dialog.h"

namespace {

struct Counts {
    uint32_t shapeType = 0, curve = 0;
};

// Runs the calls with the shape type page's preview and the curve page's preview registered, and tells
// how many entities each scene got.
Counts addWith(int32_t activePage, const std::function<void()>& calls)
{
    COpenGLBtn shapeView(false, false), curveView(false, false);
    preview::PreviewDialog dialog(shapeView);
    Counts counts;
    dialog.init = [&](preview::PreviewDialog& d) {
        curveView.SubclassDlgItem(IDOK, &d);
        ActiveSheetPage() = activePage;
        const uint32_t shapeBefore = shapeView.getScene() ? shapeView.getScene()->getEntityCount() : 0;
        const uint32_t curveBefore = curveView.getScene() ? curveView.getScene()->getEntityCount() : 0;
        SetSceneTarget(SceneTarget::ShapeType, &shapeView);
        SetSceneTarget(SceneTarget::Curve, &curveView);
        calls();
        SetSceneTarget(SceneTarget::ShapeType, nullptr);
        SetSceneTarget(SceneTarget::Curve, nullptr);
        if (shapeView.getScene()) counts.shapeType = shapeView.getScene()->getEntityCount() - shapeBefore;
        if (curveView.getScene()) counts.curve = curveView.getScene()->getEntityCount() - curveBefore;
    };
    preview::run(dialog, u"cancel");
    ActiveSheetPage() = 0;
    return counts;
}

const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0}, p3[3] = {0, 1, 0};
const double quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
const int32_t fourIndexes[4] = {0, 1, 2, 3};
const int32_t pastTheEnd[4] = {0, 1, 2, 4};
const int32_t negative[4] = {0, -1, 2, 3};

}  // namespace

TEST(SceneExport, KindsAndDroppedCalls)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        uint32_t added;
    };
    const std::vector<Case> cases = {
        {"line", [] { newGLObj2(1, p0, p1, 2); }, 1},
        {"triangle with edge flags", [] { newGLObj2(2, p0, p1, p2, 3, uint8_t(5)); }, 1},
        {"quadrilateral", [] { newGLObj2(3, p0, p1, p2, p3, 3, uint8_t(15)); }, 1},
        {"shell without normals", [] { newGLObj2(4, 4, fourIndexes, 4, quad, nullptr, 1); }, 1},
        {"polygon array", [] { newGLObj2(5, 4, fourIndexes, 4, quad, quad, 1); }, 1},
        {"mesh", [] { newGLObj2(6, 2, 2, quad, quad, 1); }, 1},
        {"object start adds nothing", [] { newGLObj2(-1, nullptr, 3, 0); }, 0},
        {"unknown kind", [] { newGLObj2(7); }, 0},
        {"line with a null point", [] { newGLObj2(1, p0, nullptr, 2); }, 0},
        {"triangle with a null point", [] { newGLObj2(2, nullptr, p1, p2, 3, uint8_t(7)); }, 0},
        {"shell with a negative count", [] { newGLObj2(4, -4, fourIndexes, 4, quad, nullptr, 1); }, 0},
        {"shell with an index past the vertices", [] { newGLObj2(4, 4, pastTheEnd, 4, quad, nullptr, 1); }, 0},
        {"shell with a negative index", [] { newGLObj2(5, 4, negative, 4, quad, nullptr, 1); }, 0},
        {"shell with a null index list", [] { newGLObj2(4, 4, nullptr, 4, quad, nullptr, 1); }, 0},
        {"shell with a null vertex array", [] { newGLObj2(4, 4, fourIndexes, 4, nullptr, nullptr, 1); }, 0},
        {"mesh with negative rows", [] { newGLObj2(6, -2, 2, quad, quad, 1); }, 0},
        {"mesh with a null vertex array", [] { newGLObj2(6, 2, 2, nullptr, nullptr, 1); }, 0},
    };
    for (const Case& c : cases) {
        const Counts counts = addWith(0, c.call);
        EXPECT_EQ(counts.shapeType, c.added) << c.name;
        EXPECT_EQ(counts.curve, 0u) << c.name;
    }
}

TEST(SceneExport, TheActivePageSelectsTheTarget)
{
    struct Case {
        int32_t page;
        uint32_t shapeType, curve;
    };
    for (const Case& c : std::vector<Case>{{0, 1, 0}, {2, 0, 1}, {1, 0, 0}, {3, 0, 0}, {7, 0, 0}}) {
        const Counts counts = addWith(c.page, [] { newGLObj2(1, p0, p1, 2); });
        EXPECT_EQ(counts.shapeType, c.shapeType) << c.page;
        EXPECT_EQ(counts.curve, c.curve) << c.page;
    }
}

TEST(SceneExport, ViewAxesGoToTheSelectedTarget)
{
    COpenGLBtn view(false, false);
    preview::PreviewDialog dialog(view);
    GLVector x, y, z;
    dialog.init = [&](preview::PreviewDialog&) {
        ActiveSheetPage() = 0;
        SetSceneTarget(SceneTarget::ShapeType, &view);
        const double ax[3] = {0, 1, 0}, ay[3] = {-1, 0, 0}, az[3] = {0, 0, 1};
        newGLObj2(-2, ax, ay, az);
        newGLObj2(-2, ax, nullptr, az);  // dropped
        SetSceneTarget(SceneTarget::ShapeType, nullptr);
        view.getViewAxes(x, y, z);
    };
    preview::run(dialog, u"cancel");
    EXPECT_EQ(x.y, 1.0);
    EXPECT_EQ(y.x, -1.0);
    EXPECT_EQ(z.z, 1.0);
}
