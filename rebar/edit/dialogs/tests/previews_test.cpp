// The preview factory behind newGLObj and the two point callbacks, on preview buttons of a plain pop-up in
// the test's own process: what each request builds, which preview takes it, and the requests it drops.
#include <gtest/gtest.h>

#include <cstdarg>
#include <functional>
#include <string>
#include <vector>

#include "DbTextFormat.h"
#include "EditPreviews.h"
#include "RingOverlapDialog.h"
#include "ui/gdi.h"
#include "win/module.h"
#include "win/text.h"
#include "GLLines.h"
#include "GLSurfaces.h"
#include "gl/record.h"

namespace {

const double p0[3] = {0, 0, 0}, p1[3] = {10, 0, 0}, p2[3] = {10, 10, 0}, p3[3] = {0, 10, 0};
const double quad[12] = {0, 0, 0, 10, 0, 0, 10, 10, 0, 0, 10, 0};
const int32_t fourIndexes[4] = {0, 1, 2, 3};
const int32_t pastTheEnd[4] = {0, 1, 2, 4};

class EditPreviews : public ::testing::Test {
protected:
    void SetUp() override
    {
        parent = CreateWindowExW(0, u"Static", u"owner", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(vertex.SubclassWindow(button(1054)));
        ASSERT_TRUE(anchor.SubclassWindow(button(1055)));
        ASSERT_NE(vertex.getScene(), nullptr);
        ASSERT_NE(anchor.getScene(), nullptr);
    }
    void TearDown() override
    {
        currentVertexPreview = nullptr;
        currentAnchorPreview = nullptr;
        vertex.DestroyWindow();
        anchor.DestroyWindow();
        DestroyWindow(parent);
    }
    HWND button(int id)
    {
        return CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 200, 150, parent,
                               reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    }
    // The calls with the vertex preview being filled; the entities it got.
    std::vector<GLEntity*> fillVertex(const std::function<void()>& calls)
    {
        const uint32_t before = vertex.getScene()->getEntityCount();
        currentVertexPreview = &vertex;
        calls();
        currentVertexPreview = nullptr;
        std::vector<GLEntity*> added;
        for (uint32_t i = before; i < vertex.getScene()->getEntityCount(); ++i)
            added.push_back(vertex.getScene()->getEntity(i));
        return added;
    }
    // The edge flags a face sends when drawn.
    static std::string edgeFlags(GLEntity* face)
    {
        gl::startRecording();
        face->render(0);
        gl::stopRecording();
        std::string out;
        for (const gl::Call& c : gl::calls())
            if (c.name == "glEdgeFlagv") out += c.args.at(0) ? '1' : '0';
        return out;
    }

    HWND parent = nullptr;
    CChangeVertexGL vertex;
    CAnchorGL anchor;
};

}  // namespace

TEST_F(EditPreviews, WhatEachRequestBuilds)
{
    struct Case {
        const char* name;
        std::function<void()> call;
        std::function<bool(GLEntity*)> isExpected;  // null: nothing may be built
        std::string edges;
    };
    auto is = [](auto* probe) {
        return [](GLEntity* e) { return dynamic_cast<decltype(probe)>(e) != nullptr; };
    };
    const std::vector<Case> cases = {
        {"line", [] { AddPreviewObjects(1, p0, p1, 2); }, is((GLLine*)nullptr), ""},
        {"object mark",
         [] { AddPreviewObjects(-1, static_cast<void*>(nullptr), 3, 0); },
         [](GLEntity* e) { return GLName::cast(e) && GLName::cast(e)->getNumber() == -1; }, ""},
        {"triangle, edge flags 5", [] { AddPreviewObjects(2, p0, p1, p2, 3, uint8_t(5)); }, is((GLFace*)nullptr), "101"},
        {"quadrilateral, edge flags 15", [] { AddPreviewObjects(3, p0, p1, p2, p3, 3, uint8_t(15)); }, is((GLFace4*)nullptr),
         "1111"},
        {"shell without normals", [] { AddPreviewObjects(4, 4, fourIndexes, 4, quad, nullptr, 1); }, is((GLShell*)nullptr), ""},
        {"polygon array without normals",
         [] { AddPreviewObjects(5, 4, fourIndexes, 4, quad, nullptr, 1); }, is((GLPolygonArray*)nullptr), ""},
        {"mesh without normals", [] { AddPreviewObjects(6, 2, 2, quad, nullptr, 1); }, is((GLMesh*)nullptr), ""},
        {"kind 0", [] { AddPreviewObjects(0); }, nullptr, ""},
        {"kind 7", [] { AddPreviewObjects(7, p0, p1, 2); }, nullptr, ""},
        {"kind -3", [] { AddPreviewObjects(-3, p0, p1, 2); }, nullptr, ""},
        // Addresses and counts are the bridge's: what cannot be read builds nothing.
        {"line with a null end", [] { AddPreviewObjects(1, p0, nullptr, 2); }, nullptr, ""},
        {"triangle with a null corner", [] { AddPreviewObjects(2, p0, nullptr, p2, 3, uint8_t(7)); }, nullptr, ""},
        {"quadrilateral with a null corner", [] { AddPreviewObjects(3, p0, p1, p2, nullptr, 3, uint8_t(15)); }, nullptr, ""},
        {"shell with a negative index count", [] { AddPreviewObjects(4, -4, fourIndexes, 4, quad, nullptr, 1); }, nullptr, ""},
        {"shell with a negative vertex count", [] { AddPreviewObjects(4, 4, fourIndexes, -4, quad, nullptr, 1); }, nullptr, ""},
        {"shell with a null index list", [] { AddPreviewObjects(4, 4, nullptr, 4, quad, nullptr, 1); }, nullptr, ""},
        {"polygon array with a null vertex array", [] { AddPreviewObjects(5, 4, fourIndexes, 4, nullptr, nullptr, 1); }, nullptr,
         ""},
        {"shell with an index past the vertices", [] { AddPreviewObjects(4, 4, pastTheEnd, 4, quad, nullptr, 1); }, nullptr, ""},
        {"mesh with negative rows", [] { AddPreviewObjects(6, -2, 2, quad, nullptr, 1); }, nullptr, ""},
        {"mesh with negative columns", [] { AddPreviewObjects(6, 2, -2, quad, nullptr, 1); }, nullptr, ""},
        {"mesh with a null vertex array", [] { AddPreviewObjects(6, 2, 2, nullptr, nullptr, 1); }, nullptr, ""},
    };
    for (const Case& c : cases) {
        const std::vector<GLEntity*> added = fillVertex(c.call);
        if (!c.isExpected) {
            EXPECT_TRUE(added.empty()) << c.name;
            continue;
        }
        ASSERT_EQ(added.size(), 1u) << c.name;
        EXPECT_TRUE(c.isExpected(added[0])) << c.name;
        if (!c.edges.empty()) {
            EXPECT_EQ(edgeFlags(added[0]), c.edges) << c.name;
        }
    }
    EXPECT_EQ(anchor.getScene()->getEntityCount(), 0u);
}

// Outside a fill every request is dropped: registering a preview afterwards finds nothing in it.
TEST_F(EditPreviews, NothingBeingFilledKeepsNothing)
{
    const double ax[3] = {0, 1, 0}, ay[3] = {-1, 0, 0}, az[3] = {0, 0, 1};
    AddPreviewObjects(-2, ax, ay, az);
    AddPreviewObjects(-1, static_cast<void*>(nullptr), 3, 0);
    AddPreviewObjects(1, p0, p1, 2);
    AddPreviewObjects(2, p0, p1, p2, 3, uint8_t(5));
    AddPreviewObjects(4, 4, fourIndexes, 4, quad, nullptr, 1);
    AddPreviewObjects(6, 2, 2, quad, quad, 1);
    VertexPreviewPoint(p0, 1);
    AnchorPreviewPoint(p0, 0);
    EXPECT_EQ(vertex.getScene()->getEntityCount(), 0u);
    EXPECT_EQ(anchor.getScene()->getEntityCount(), 0u);
    EXPECT_TRUE(vertex.vertices().empty());
    GLVector x, y, z;
    vertex.getViewAxes(x, y, z);
    EXPECT_EQ(x.x, 1.0);
    EXPECT_EQ(y.y, 1.0);
}

// The axes go to the preview being filled, which turns its camera to them and fits its extents; the other
// preview keeps its own. An axis that cannot be read leaves the view alone.
TEST_F(EditPreviews, ViewAxesFitThePreviewBeingFilled)
{
    const double ax[3] = {0, 1, 0}, ay[3] = {-1, 0, 0}, az[3] = {0, 0, 1};
    fillVertex([&] {
        AddPreviewObjects(1, p1, p2, 2);
        AddPreviewObjects(-2, ax, ay, az);
    });
    GLVector x, y, z;
    vertex.getViewAxes(x, y, z);
    EXPECT_EQ(x.y, 1.0);
    EXPECT_EQ(y.x, -1.0);
    EXPECT_EQ(z.z, 1.0);
    const GLVector* target = vertex.getScene()->getCurrentCamera()->getTarget();
    EXPECT_DOUBLE_EQ(target->x, 10.0);
    EXPECT_DOUBLE_EQ(target->y, 5.0);
    EXPECT_NE(vertex.getCameraAngleZ(), 0.0);  // turned to the new axes

    anchor.getViewAxes(x, y, z);
    EXPECT_EQ(x.x, 1.0);
    EXPECT_EQ(anchor.getCameraAngleZ(), 0.0);
    EXPECT_EQ(anchor.getScene()->getCurrentCamera()->getTarget()->x, 0.0);

    fillVertex([&] { AddPreviewObjects(-2, ay, nullptr, az); });
    vertex.getViewAxes(x, y, z);
    EXPECT_EQ(x.y, 1.0);

    currentAnchorPreview = &anchor;
    AddPreviewObjects(1, p0, p3, 2);
    AddPreviewObjects(-2, ay, ax, az);
    currentAnchorPreview = nullptr;
    anchor.getViewAxes(x, y, z);
    EXPECT_EQ(x.x, -1.0);
    EXPECT_DOUBLE_EQ(anchor.getScene()->getCurrentCamera()->getTarget()->y, 5.0);
}

// The bar's points: a pick marker of -1 first, then a line per further point; the vertex preview keeps the
// points flagged as bends, the anchor preview its first and last point.
TEST_F(EditPreviews, PointCallbacksDrawTheBar)
{
    const double a[3] = {0, 0, 0}, b[3] = {100, 0, 0}, c[3] = {100, 50, 0};
    const std::vector<GLEntity*> added = fillVertex([&] {
        VertexPreviewPoint(a, 0);
        VertexPreviewPoint(b, 1);
        VertexPreviewPoint(nullptr, 1);
        VertexPreviewPoint(c, 0);
    });
    ASSERT_EQ(added.size(), 3u);
    ASSERT_NE(GLName::cast(added[0]), nullptr);
    EXPECT_EQ(GLName::cast(added[0])->getNumber(), -1);
    EXPECT_NE(dynamic_cast<GLLine*>(added[1]), nullptr);
    EXPECT_NE(dynamic_cast<GLLine*>(added[2]), nullptr);
    ASSERT_EQ(vertex.vertices().size(), 1u);
    EXPECT_EQ(vertex.vertices()[0].x, 100.0);

    currentAnchorPreview = &anchor;
    AnchorPreviewPoint(a, 1);
    AnchorPreviewPoint(b, 0);
    AnchorPreviewPoint(c, 0);
    currentAnchorPreview = nullptr;
    EXPECT_EQ(anchor.getScene()->getEntityCount(), 3u);
    EXPECT_EQ(anchor.startPoint().x, 0.0);
    EXPECT_EQ(anchor.lastPoint().y, 50.0);
    // The anchor's points never reach the vertex preview.
    EXPECT_EQ(vertex.getScene()->getEntityCount(), 3u);
}

// The ring overlap dialog's title is a translated format for the mark (an integer) and the diameter (a
// floating-point value): any other conversions leave the text as it stands.
TEST(RingTitle, TranslatedFormats)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Mark %d, diameter %.0f", u"Mark 7, diameter 12"},
        {u"Pos. %i / %g mm", u"Pos. 7 / 12.5 mm"},
        {u"Mark %s, diameter %f", u"Mark %s, diameter %f"},
        {u"Mark %d", u"Mark %d"},
        {u"%f %d", u"%f %d"},
        {u"%d %f %d", u"%d %f %d"},
        {u"%d %lf", u"%d %lf"},
        {u"100%% of %d at %.1f", u"100% of 7 at 12.5"},
    };
    for (const auto& [format, shown] : cases) {
        const double diameter = std::u16string(format).find(u"%.0f") != std::u16string::npos ? 12 : 12.5;
        EXPECT_EQ(FormatDbTextArgs(format, {DbTextArgument::integer(7), DbTextArgument::real(diameter)}),
                  std::u16string(shown));
    }
}

namespace {
// The ring overlap dialog open in this process over the library's templates, its sketch painted once.
struct OpenRing {
    explicit OpenRing(uint8_t counterClockwise)
    {
        static HMODULE templates = [] {
            HMODULE m = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoEdit.tzr").c_str());
            AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(m));
            return m;
        }();
        EXPECT_NE(templates, nullptr);
        record.ringAngle = 3 * 3.14159265358979323846;
        record.ringStartAngle = 0.3;
        record.ringCounterClockwise = counterClockwise;
        record.overlapPosition = 2;
        EXPECT_TRUE(dialog.Create(CRingOverlapDlg::IDD, nullptr));
        ui::paint(dialog.GetDlgItem(1100)->GetSafeHwnd());
    }
    ~OpenRing() { dialog.DestroyWindow(); }
    int32_t checked() const
    {
        for (int id : {1270, 1271, 1272})
            if (const_cast<CRingOverlapDlg&>(dialog).IsDlgButtonChecked(id)) return id;
        return 0;
    }
    void click(POINT at)
    {
        ::SendMessageW(dialog.GetDlgItem(1100)->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    }
    BarEditParams record;
    CRingOverlapDlg dialog{&record, nullptr, nullptr};
};
}  // namespace

// A click less than 10 pixels from a handle in both directions chooses its position; the end handles swap
// with the turning sense.
TEST(RingSketch, HandlesAndClicks)
{
    struct Case {
        const char* what;
        int dx, dy;
        int32_t checked;
    } cases[] = {
        {"on the first end's handle", 0, 0, 1270},
        {"9 right and 9 below", 9, 9, 1270},
        {"9 left and 9 above", -9, -9, 1270},
        {"10 right", 10, 0, 1271},
        {"10 below", 0, 10, 1271},
    };
    for (const Case& c : cases) {
        OpenRing ring(1);
        ASSERT_EQ(ring.checked(), 1271) << c.what;
        const POINT h = ring.dialog.handle(1);
        ring.click(POINT{h.x + c.dx, h.y + c.dy});
        EXPECT_EQ(ring.checked(), c.checked) << c.what;
    }
    OpenRing counter(1), clockwise(0);
    // Drawn: the handles lie apart inside the sketch.
    RECT sketch{};
    ::GetClientRect(counter.dialog.GetDlgItem(1100)->GetSafeHwnd(), &sketch);
    for (int32_t position : {1, 2, 3}) {
        const POINT h = counter.dialog.handle(position);
        EXPECT_TRUE(h.x > 10 && h.x < sketch.right - 5 && h.y > 5 && h.y < sketch.bottom - 5) << position;
    }
    EXPECT_GT(std::abs(counter.dialog.handle(1).x - counter.dialog.handle(3).x) +
                  std::abs(counter.dialog.handle(1).y - counter.dialog.handle(3).y),
              10);
    EXPECT_EQ(clockwise.dialog.handle(1).x, counter.dialog.handle(3).x);
    EXPECT_EQ(clockwise.dialog.handle(1).y, counter.dialog.handle(3).y);
    const POINT third = clockwise.dialog.handle(3);
    clockwise.click(third);
    EXPECT_EQ(clockwise.checked(), 1272);
}
