// The viewer's factory: requests of the faceting convention become objects of the layer their group names,
// the degenerate quadrilateral, edge masks, the placeholder scene, ignored kinds and a missing target.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "GLLines.h"
#include "GLPolygon.h"
#include "GLSurfaces.h"
#include "GlRequests.h"
#include "viewer_window.h"

namespace {

void request(int32_t kind, ...) {
    va_list args;
    va_start(args, kind);
    ViewerObjectFromArgs(kind, args);
    va_end(args);
}

// The edge flags the face sends when the frame draws it as lines (the layer holding only this face).
std::vector<double> edgeFlagsDrawn(GLScene2D_3D& scene) {
    scene.setRenderMode(0);
    gl::startRecording();
    scene.render();
    gl::stopRecording();
    std::vector<double> flags;
    for (const gl::Call& c : gl::calls())
        if (c.name == "glEdgeFlagv") flags.push_back(c.args.at(0));
    return flags;
}

TEST(ViewerFactory, TheGroupNamesTheLayer) {
    ViewerWindow w;
    SceneTarget target(*w.scene);
    const double a[3] = {0, 0, 0}, b[3] = {1, 2, 3};
    request(kGlLine, kGlGroupLines, a, b, 7);
    ASSERT_EQ(w.scene->get2DCount(), 1u);
    EXPECT_EQ(w.scene->getEntityCount(), 0u);
    request(kGlLine, kGlGroupSurfaces, a, b, 7);
    request(kGlLine, 9, a, b, 7);  // any group but 3 is the 2D layer's
    EXPECT_EQ(w.scene->getEntityCount(), 1u);
    EXPECT_EQ(w.scene->get2DCount(), 2u);
    auto* line = dynamic_cast<GLLine*>(w.scene->getEntity(0));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getMaterial(), 7);
}

TEST(ViewerFactory, QuadrilateralsAndTheirDegenerateForm) {
    ViewerWindow w;
    SceneTarget target(*w.scene);
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0}, p3[3] = {0, 1, 0};
    request(kGlQuad, kGlGroupSurfaces, p0, p1, p2, p3, 5, kGlAllEdges);
    auto* quad = dynamic_cast<GLFace4*>(w.scene->getEntity(0));
    ASSERT_NE(quad, nullptr);
    ASSERT_NE(quad->normalOf(0), nullptr);
    EXPECT_EQ(*quad->normalOf(0), GLVector(0, 0, 1));
    EXPECT_EQ(quad->getMaterial(), 5);

    // The first three corners on a line: the triangle of the first, third and fourth.
    w.scene->clearAll();
    const double q1[3] = {0, 0, 0}, q2[3] = {1, 0, 0}, q3[3] = {1, 1, 0};
    request(kGlQuad, kGlGroupSurfaces, p0, q1, q2, q3, 5, 6);
    auto* tri = dynamic_cast<GLFace*>(w.scene->getEntity(0));
    ASSERT_NE(tri, nullptr);
    EXPECT_EQ(tri->getVertex(0), GLVector(0, 0, 0));
    EXPECT_EQ(tri->getVertex(1), GLVector(1, 0, 0));
    EXPECT_EQ(tri->getVertex(2), GLVector(1, 1, 0));
    EXPECT_EQ(edgeFlagsDrawn(*w.scene), (std::vector<double>{0, 1, 1}));

    // A null corner sends nothing.
    w.scene->clearAll();
    request(kGlQuad, kGlGroupSurfaces, p0, nullptr, p2, p3, 5, 15);
    EXPECT_EQ(w.scene->getEntityCount(), 0u);
}

TEST(ViewerFactory, EdgeMasksOfTrianglesAndQuadrilaterals) {
    struct Case { int32_t kind, mask; std::vector<double> flags; } cases[] = {
        {kGlTriangle, 5, {1, 0, 1}},
        {kGlTriangle, 0, {0, 0, 0}},
        {kGlQuad, 10, {0, 1, 0, 1}},
        {kGlQuad, 0x1F, {1, 1, 1, 1}},  // only the byte's four low bits count
    };
    const double p0[3] = {0, 0, 0}, p1[3] = {1, 0, 0}, p2[3] = {1, 1, 0}, p3[3] = {0, 1, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        ViewerWindow w;
        SceneTarget target(*w.scene);
        if (c.kind == kGlTriangle)
            request(kGlTriangle, kGlGroupSurfaces, p0, p1, p2, 1, c.mask);
        else
            request(kGlQuad, kGlGroupSurfaces, p0, p1, p2, p3, 1, c.mask);
        ASSERT_EQ(w.scene->getEntityCount(), 1u);
        EXPECT_EQ(edgeFlagsDrawn(*w.scene), c.flags);
    }
}

TEST(ViewerFactory, ShellsAndMeshes) {
    ViewerWindow w;
    SceneTarget target(*w.scene);
    const double vertices[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const int32_t indices[4] = {0, 1, 2, 3};
    request(kGlShell, kGlGroupSurfaces, 4, indices, 4, &vertices[0][0], nullptr, 2);
    request(kGlPolygonArray, kGlGroupLines, 4, indices, 4, &vertices[0][0], nullptr, 2);
    request(kGlMesh, kGlGroupSurfaces, 2, 2, &vertices[0][0], &vertices[0][0], 2);
    EXPECT_NE(dynamic_cast<GLShell*>(w.scene->getEntity(0)), nullptr);
    EXPECT_NE(dynamic_cast<GLMesh*>(w.scene->getEntity(1)), nullptr);
    EXPECT_NE(dynamic_cast<GLPolygonArray*>(w.scene->get2DEntity(0)), nullptr);
    // An index past the vertices drops the shell.
    const int32_t bad[4] = {0, 1, 2, 4};
    request(kGlShell, kGlGroupSurfaces, 4, bad, 4, &vertices[0][0], nullptr, 2);
    EXPECT_EQ(w.scene->getEntityCount(), 2u);
}

TEST(ViewerFactory, ThePlaceholderScene) {
    ViewerWindow w;
    SceneTarget target(*w.scene);
    request(kGlPlaceholder, kGlGroupSurfaces);
    ASSERT_EQ(w.scene->get2DCount(), 3u);
    ASSERT_EQ(w.scene->getEntityCount(), 3u);
    const int32_t lineColours[] = {1, 3, 5};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_NE(dynamic_cast<GLLine*>(w.scene->get2DEntity(i)), nullptr);
        EXPECT_EQ(w.scene->get2DEntity(i)->getMaterial(), lineColours[i]);
        auto* pot = dynamic_cast<GLTeaPot*>(w.scene->getEntity(i));
        ASSERT_NE(pot, nullptr);
        EXPECT_EQ(pot->getMaterial(), lineColours[i]);
    }
    // The three pots span the triangle plus their size.
    w.scene->setLayers(GLScene2D_3D::Layer3D);
    EXPECT_EQ(w.scene->getExtents(), GLExtents(GLVector(3, 3, 1), GLVector(-3, -3, -1)));
}

// The placeholder's pots are seen in every render mode: the 3D layer alone, 10 pixels a unit, inks a
// square of a unit around each corner of the triangle and nothing at its middle.
TEST(ViewerFactory, ThePlaceholdersPotsAreDrawn) {
    ViewerWindow w(80, 80, 8);
    w.scene->getMatLib().loadFromResource();
    SceneTarget target(*w.scene);
    request(kGlPlaceholder, kGlGroupSurfaces);
    w.scene->setLayers(GLScene2D_3D::Layer3D);
    for (int32_t mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        w.scene->setRenderMode(mode);
        w.scene->render();
        int width = 0, height = 0;
        const std::vector<uint32_t> pixels = gl::windowPixels(w.hwnd, &width, &height);
        ASSERT_EQ(width, 80);
        auto inked = [&](double cx, double cy) {
            int n = 0;
            for (int y = int((4 - cy - 0.5) * 10); y < int((4 - cy + 0.5) * 10); ++y)
                for (int x = int((cx + 4 - 0.5) * 10); x < int((cx + 4 + 0.5) * 10); ++x)
                    n += (pixels[size_t(y) * width + x] & 0xffffff) != 0;
            return n;
        };
        for (const GLVector& pot : {GLVector(0, -2, 0), GLVector(-2, 2, 0), GLVector(2, 2, 0)})
            EXPECT_GT(inked(pot.x, pot.y), 15) << pot.x << " " << pot.y;
        EXPECT_EQ(inked(0, 0.5), 0);
    }
}

TEST(ViewerFactory, KindsNotServedChangeNothing) {
    ViewerWindow w;
    SceneTarget target(*w.scene);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    request(kGlViewAxes, a, b, c);
    request(kGlObjectMark, nullptr, 1, -1);
    request(7, kGlGroupLines, a, b, 1);
    EXPECT_EQ(target.offered, 0);
    EXPECT_EQ(w.scene->get2DCount() + w.scene->getEntityCount(), 0u);
}

// The control clears the target when it goes: a later request must not reach it, and clearing another
// target leaves the current one.
TEST(ViewerFactory, ATargetThatWentAwayGetsNothing) {
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    ViewerWindow w;
    {
        SceneTarget gone(*w.scene);
        EXPECT_EQ(GetFactoryTarget(), &gone);
    }
    EXPECT_EQ(GetFactoryTarget(), nullptr);
    request(kGlLine, kGlGroupLines, a, b, 1);  // made and freed
    EXPECT_EQ(w.scene->get2DCount(), 0u);

    SceneTarget current(*w.scene);
    {
        ViewerWindow other;
        SceneTarget older(*other.scene);
        SetFactoryTarget(&current);  // a newer viewer took the factory meanwhile
    }
    EXPECT_EQ(GetFactoryTarget(), &current);
    request(kGlLine, kGlGroupLines, a, b, 1);
    EXPECT_EQ(w.scene->get2DCount(), 1u);
}

}  // namespace
