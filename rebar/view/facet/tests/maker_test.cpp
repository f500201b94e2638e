// The conversions of each primitive into requests (and face records), through the world geometry.
#include <gtest/gtest.h>

#include <cmath>

#include "FacetPipeline.h"
#include "pline_adaptor.h"
#include "facet_fixture.h"

namespace {

// Checks how each primitive of the world geometry is broken down: curves into chained line
// requests, polygons, meshes and shells into triangles, quads or whole grids. The tests call the
// geometry of a MyWorldDraw directly, without an entity or the entry, and read the result from
// recorded(). One colour, 3, is set on the traits beforehand and is expected back in the requests.
// Where the exact split into triangles is open, a test compares areas instead. The last tests
// switch to the face callback and to damaged face lists.
const double kPi = 3.14159265358979323846;

class MakerTest : public FacetTest {
protected:
    // The base has to run first, since it resets the state and installs the recording callback.
    void SetUp() override
    {
        FacetTest::SetUp();
        draw.traits().setColor(3);
    }
    // Hands out the base interface, so the tests call the primitives the way an entity's draw
    // does.
    OdGiWorldGeometry& g() { return draw.geometry(); }

    // Line requests chain: each starts where the one before ended.
    void expectChain(size_t segments)
    {
        // The size is checked first so that the loop stays inside the list. A mismatch leaves this
        // helper only, and the calling test goes on.
        ASSERT_EQ(recorded().size(), segments);
        for (size_t i = 0; i < segments; ++i) {
            EXPECT_EQ(recorded()[i].kind, kGlLine);
            EXPECT_EQ(recorded()[i].colour, 3);
            if (i > 0) EXPECT_TRUE(near(recorded()[i].points[0], recorded()[i - 1].points[1])) << i;
        }
    }
    // Adds up half the length of the cross product of two sides for each triangle. Quads are not
    // counted, and overlapping triangles count twice, so a wrong split changes the sum.
    double surfaceArea() const
    {
        double area = 0;
        for (const Request& r : recorded())
            if (r.kind == kGlTriangle)
                area += 0.5 * (r.points[1] - r.points[0]).crossProduct(r.points[2] - r.points[0]).length();
        return area;
    }

    // Built together with the fixture, before SetUp runs. What a test later puts into
    // facet::state(), such as a face callback, is set when this object already exists.
    MyWorldDraw draw;
};

TEST_F(MakerTest, CirclesAndArcs)
{
    // At the default deviation a full turn of radius 1 gives 31 chords. The chain closes: the
    // first start and the last end are the same point.
    g().circle(P(0, 0), 1.0, OdGeVector3d::kZAxis);
    expectChain(31);
    EXPECT_TRUE(near(recorded().front().points[0], recorded().back().points[1]));
    for (const Request& r : recorded()) EXPECT_NEAR(r.points[0].distanceTo(P(0, 0)), 1.0, 1e-9);

    recorded().clear();
    // The three points lie on the upper half of the unit circle about the origin, so a chord end
    // below y = -0.9 can only come from the rest of the turn.
    g().circle(P(1, 0), P(0, 1), P(-1, 0));
    expectChain(31);
    bool below = false;
    for (const Request& r : recorded()) {
        EXPECT_NEAR(r.points[1].distanceTo(P(0, 0)), 1.0, 1e-9);
        below = below || r.points[1].y < -0.9;
    }
    EXPECT_TRUE(below) << "the whole turn, not the arc through the three points";

    recorded().clear();
    // A quarter turn gives 20 chords, more closely spaced than those of the full circle. Starting
    // on the x axis and sweeping by half of pi, it ends at (0, 1).
    g().circularArc(P(0, 0), 1.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, kPi / 2, kOdGiArcSimple);
    expectChain(20);
    EXPECT_TRUE(near(recorded().front().points[0], P(1, 0)));
    EXPECT_TRUE(near(recorded().back().points[1], P(0, 1)));

    recorded().clear();
    // The middle point lies at 45 degrees on the same quarter, so both forms of the call must give
    // the same count and the same ends.
    g().circularArc(P(1, 0), P(std::sqrt(0.5), std::sqrt(0.5)), P(0, 1), kOdGiArcSimple);
    expectChain(20);
    EXPECT_TRUE(near(recorded().front().points[0], P(1, 0)));
    EXPECT_TRUE(near(recorded().back().points[1], P(0, 1)));

    recorded().clear();
    g().circularArc(P(0, 0), 0.0, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, kPi / 2, kOdGiArcSimple);
    EXPECT_TRUE(recorded().empty()) << "a degenerate arc sends nothing";
}

// Three corners go out as one triangle and four as one quad; more are cut into a fan around the
// first corner, so six give 6 - 2 = 4 triangles. Two corners enclose nothing and are dropped.
TEST_F(MakerTest, Polygons)
{
    const OdGePoint3d p[6] = {P(0, 0), P(1, 0), P(2, 1), P(1, 2), P(0, 2), P(-1, 1)};
    struct Case {
        int count;
        int triangles, quads;
    } cases[] = {{3, 1, 0}, {4, 0, 1}, {6, 4, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        recorded().clear();
        g().polygon(c.count, p);
        EXPECT_EQ(countOf(kGlTriangle), c.triangles) << c.count;
        EXPECT_EQ(countOf(kGlQuad), c.quads) << c.count;
        for (size_t i = 0; i < recorded().size(); ++i) {
            const Request& r = recorded()[i];
            EXPECT_EQ(r.group, kGlGroupSurfaces);
            EXPECT_EQ(r.mask, kGlAllEdges);
            EXPECT_TRUE(near(r.points[0], p[0]));
            // Triangle i of the fan ends at corner i + 2: the first at p[2], the fourth at p[5].
            if (c.count == 6) EXPECT_TRUE(near(r.points[2], p[i + 2]));
        }
    }
}

TEST_F(MakerTest, LightPolylines)
{
    OdDbPolylinePtr open = OdDbPolyline::createObject();
    open->addVertexAt(0, OdGePoint2d(0, 0), 0);
    // The bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle: from (1, 0)
    // to (3, 0) about (2, 0) with radius 1.
    open->addVertexAt(1, OdGePoint2d(1, 0), 1);
    open->addVertexAt(2, OdGePoint2d(3, 0), 0);
    g().pline(PlineAdaptor(*open), 0, 0);
    // One request for the straight part and 20 for the half circle.
    expectChain(21);
    EXPECT_TRUE(near(recorded()[0].points[1], P(1, 0)));
    EXPECT_TRUE(near(recorded().back().points[1], P(3, 0)));
    // Request 0 is the straight part, so request 10 is the tenth of the 20 chords and ends in the
    // middle of the arc. Its distance from the centre shows that the arc is really curved.
    EXPECT_NEAR(recorded()[10].points[1].distanceTo(P(2, 0)), 1.0, 1e-9);

    OdDbPolylinePtr square = OdDbPolyline::createObject();
    const OdGePoint2d corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (unsigned i = 0; i < 4; ++i) square->addVertexAt(i, corners[i], 0);
    square->setClosed(true);
    recorded().clear();
    // A count of zero stands for all segments; the closing one, back to the first vertex, is among
    // them.
    g().pline(PlineAdaptor(*square), 0, 0);
    expectChain(4);
    EXPECT_TRUE(near(recorded().back().points[1], P(0, 0)));

    // A segment count counts from the first segment asked for.
    recorded().clear();
    g().pline(PlineAdaptor(*square), 1, 2);
    expectChain(2);
    // Two segments from index 1 run from (1, 0) over (1, 1) to (0, 1). An end index of 2 would
    // have given one segment only.
    EXPECT_TRUE(near(recorded()[0].points[0], P(1, 0)));
    EXPECT_TRUE(near(recorded()[1].points[1], P(0, 1)));
}

// A mesh of one cell goes out as a quad with an edge mask, a larger one as a whole grid with
// normals. The normals are worked out when there is no vertex data and passed on when there is.
TEST_F(MakerTest, Meshes)
{
    // The grid is stored row by row, but a quad goes round its outline: the corners come out as
    // grid[0], grid[1], grid[3], grid[2]. That is why points 2 and 3 are checked below.
    const OdGePoint3d grid[4] = {P(0, 0), P(1, 0), P(0, 1), P(1, 1)};
    const OdUInt8 all[4] = {1, 1, 1, 1}, first[4] = {1, 0, 0, 0};
    OdGiEdgeData allEdges, firstEdge, noVisibility;
    allEdges.setVisibility(all);
    firstEdge.setVisibility(first);
    struct Case {
        const OdGiEdgeData* edges;
        // The mask has one bit for each visible edge: four give 15, the first alone gives 1. Edge
        // data without visibility counts the same as no edge data, 0.
        int32_t mask;
    } cases[] = {{&allEdges, 15}, {&firstEdge, 1}, {&noVisibility, 0}, {nullptr, 0}};
    for (const Case& c : cases) {
        recorded().clear();
        g().mesh(2, 2, grid, c.edges, nullptr, nullptr);
        ASSERT_EQ(recorded().size(), 1u);
        const Request& r = recorded()[0];
        EXPECT_EQ(r.kind, kGlQuad);
        EXPECT_EQ(r.mask, c.mask);
        EXPECT_TRUE(near(r.points[2], P(1, 1)));
        EXPECT_TRUE(near(r.points[3], P(0, 1)));
    }

    OdGePoint3d flat[9];
    // x grows along a row and y from row to row, which makes the computed normals of this flat
    // grid point to +z.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) flat[i * 3 + j] = P(j, i);
    recorded().clear();
    g().mesh(3, 3, flat, nullptr, nullptr, nullptr);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].kind, kGlMesh);
    ASSERT_EQ(recorded()[0].normals.size(), 9u);
    for (const OdGeVector3d& n : recorded()[0].normals) EXPECT_TRUE(n.isEqualTo(OdGeVector3d(0, 0, 1))) << n.z;

    // With vertex data the grid and its normals go as they are, row after row.
    OdGePoint3d v[12];
    OdGeVector3d n[12];
    for (int i = 0; i < 12; ++i) {
        // The index is also the height, so each point can be recognised: number 7 is column 3 of
        // row 1, (3, 1, 7). The given normals do not fit this surface, so they can only arrive if
        // they are passed on unchanged.
        v[i] = P(i % 4, i / 4, i);
        n[i] = OdGeVector3d(0, 1, 0);
    }
    OdGiVertexData data;
    data.setNormals(n);
    recorded().clear();
    g().mesh(3, 4, v, nullptr, nullptr, &data);
    ASSERT_EQ(recorded().size(), 1u);
    const Request& r = recorded()[0];
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.columns, 4);
    ASSERT_EQ(r.points.size(), 12u);
    ASSERT_EQ(r.normals.size(), 12u);
    EXPECT_TRUE(near(r.points[7], P(3, 1, 7)));
    EXPECT_EQ(r.colour, 3);
}

TEST_F(MakerTest, ShellsOfTrianglesAndQuadrilaterals)
{
    const OdGePoint3d v[5] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1), P(2, 0)};
    // Each face is a corner count followed by that many vertex indices. The length handed to
    // shell() counts all entries, here 1 + 3 + 1 + 4 = 9.
    const OdInt32 faces[] = {3, 0, 1, 4, 4, 0, 1, 2, 3};
    // Without vertex data the faces are sent one by one, in list order, so the triangle is request
    // 0.
    g().shell(5, v, 9, faces);
    EXPECT_EQ(countOf(kGlTriangle), 1);
    EXPECT_EQ(countOf(kGlQuad), 1);
    EXPECT_TRUE(near(recorded()[0].points[2], P(2, 0)));

    OdGeVector3d n[5];
    for (OdGeVector3d& e : n) e = OdGeVector3d::kZAxis;
    OdGiVertexData data;
    data.setNormals(n);
    recorded().clear();
    g().shell(5, v, 9, faces, nullptr, nullptr, &data);
    ASSERT_EQ(recorded().size(), 1u);
    const Request& r = recorded()[0];
    EXPECT_EQ(r.kind, kGlShell);
    // Each face takes four places in the indices; the triangle fills its fourth with 0.
    EXPECT_EQ(r.indices, (std::vector<int32_t>{0, 1, 4, 0, 0, 1, 2, 3}));
    EXPECT_EQ(r.points.size(), 5u);
    EXPECT_EQ(r.normals.size(), 5u);

    OdGiVertexData noNormals;
    recorded().clear();
    // It is the presence of vertex data that selects the single shell request. If it holds no
    // normals, the request goes out with a null pointer in their place.
    g().shell(5, v, 9, faces, nullptr, nullptr, &noNormals);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_TRUE(recorded()[0].nullNormals);
}

TEST_F(MakerTest, FacesOfMoreCornersOrWithHolesComeBackAsRegions)
{
    // A pentagon: a house of area 1 + 0.5.
    const OdGePoint3d house[5] = {P(0, 0), P(1, 0), P(1, 1), P(0.5, 2), P(0, 1)};
    const OdInt32 pentagon[] = {5, 0, 1, 2, 3, 4};
    g().shell(5, house, 6, pentagon);
    EXPECT_GT(countOf(kGlTriangle), 0);
    // The area is compared because the split into triangles is left to the region's own faceting.
    EXPECT_NEAR(surfaceArea(), 1.5, 1e-6);
    for (const Request& r : recorded()) EXPECT_EQ(r.colour, 3);

    // A square of 4 with a hole of 1 in its middle.
    const OdGePoint3d frame[8] = {P(0, 0), P(2, 0), P(2, 2), P(0, 2), P(0.5, 0.5), P(1.5, 0.5), P(1.5, 1.5), P(0.5, 1.5)};
    // A negative count marks a hole in the face before it: -4 takes corners 4 to 7 out of the
    // outer square, which leaves 4 - 1 = 3.
    const OdInt32 holed[] = {4, 0, 1, 2, 3, -4, 4, 5, 6, 7};
    recorded().clear();
    g().shell(8, frame, 10, holed);
    EXPECT_NEAR(surfaceArea(), 3.0, 1e-6);
    for (const Request& r : recorded())
        if (r.kind == kGlTriangle) {
            // The area alone could come out right with a triangle in the wrong place, so the
            // centre of each one is tested against the hole as well.
            const OdGePoint3d c((r.points[0].x + r.points[1].x + r.points[2].x) / 3,
                                (r.points[0].y + r.points[1].y + r.points[2].y) / 3, 0);
            EXPECT_FALSE(c.x > 0.5 && c.x < 1.5 && c.y > 0.5 && c.y < 1.5) << "a triangle in the hole";
        }

    // Two corners closer than 0.0001 are one: no edge of the rebuilt region is that short.
    const OdGePoint3d nearly[5] = {P(0, 0), P(1, 0), P(1, 0.00005), P(1, 1), P(0, 1)};
    recorded().clear();
    g().shell(5, nearly, 6, pentagon);
    // The extra corner lies on the side from (1, 0) to (1, 1), so the area is 1 whether or not the
    // two corners are merged. It is the edge lengths checked next that show the merging.
    EXPECT_NEAR(surfaceArea(), 1.0, 1e-6);
    for (const Request& r : recorded())
        if (r.kind == kGlLine) EXPECT_GT(r.points[0].distanceTo(r.points[1]), 0.0001);

    // One or two corners, or an outline that collapses to three points or fewer, yield nothing.
    const OdInt32 small[] = {2, 0, 1, 1, 2};
    // Equal and nearly equal neighbours are merged, which leaves two points, (0, 0) and (1, 0), of
    // the five.
    const OdGePoint3d collapsed[5] = {P(0, 0), P(0, 0), P(1, 0), P(1, 0), P(1, 0.00005)};
    recorded().clear();
    g().shell(5, house, 5, small);
    g().shell(5, collapsed, 6, pentagon);
    EXPECT_TRUE(recorded().empty());
}

TEST_F(MakerTest, FaceCallbackGetsTheFacesOfShells)
{
    // Static, because the callback is a plain function pointer and its lambda cannot capture a
    // local. It is cleared at once, as it would keep its content if the test ran again.
    static std::vector<FacetFace> faces;
    faces.clear();
    FacetFace record{};
    record.flags = 0x100;
    facet::state().faceRecord = &record;
    // The one record is filled anew for each face, so the callback copies it instead of keeping
    // the pointer.
    facet::state().faceFunct = [](FacetFace* f) { faces.push_back(*f); };
    draw.traits().setColor(1);

    const OdGePoint3d v[4] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
    const OdInt32 two[] = {3, 0, 1, 2, 3, 0, 2, 3};
    g().shell(4, v, 8, two);
    ASSERT_EQ(faces.size(), 2u);
    EXPECT_EQ(faces[1].corners, 3);
    // The 0x100 set by the caller is kept and the low four bits are added: 0x100 | 0xF.
    EXPECT_EQ(faces[1].flags, 0x10F);
    EXPECT_DOUBLE_EQ(faces[1].red, 1.0);  // colour 1 is red
    EXPECT_DOUBLE_EQ(faces[1].green, 0.0);
    // The second face is 0, 2, 3, so its last corner is v[3] = (0, 1) and its y is 1.
    EXPECT_DOUBLE_EQ(faces[1].corner[2][1], 1.0);
    EXPECT_TRUE(recorded().empty()) << "the faces go to the face callback only";

    faces.clear();
    // A face of five corners stands before a plain triangle. Neither is reported, so the larger
    // face also keeps the one after it from the callback.
    const OdInt32 fiveFirst[] = {5, 0, 1, 2, 3, 0, 3, 0, 1, 2};
    g().shell(4, v, 10, fiveFirst);
    EXPECT_TRUE(faces.empty());

    // Other primitives of the run still go to the object callback.
    g().polygon(3, v);
    // The record has not been cleared in this test, so a count of one also shows that none of the
    // shells above sent a triangle here.
    EXPECT_EQ(countOf(kGlTriangle), 1);
}

// Face lists come from the drawing: an index outside the vertices drops its face, a count that runs past
// the end of the list ends the walk.
TEST_F(MakerTest, BrokenFaceListsReadNothingOutside)
{
    // Four vertices allow the indices 0 to 3. In the first list the 7 drops one triangle and the
    // walk goes on to the next; in the third the count 4 has only two entries left, so the walk
    // ends after the first triangle.
    const OdGePoint3d v[4] = {P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
    struct Case {
        std::vector<OdInt32> list;
        int faces;
    } cases[] = {
        {{3, 0, 1, 7, 3, 0, 2, 3}, 1},
        {{3, 0, -1, 2, 4, 0, 1, 2, 3}, 1},
        {{3, 0, 1, 2, 4, 0, 1}, 1},
        {{4, 0, 1, 2, 3, 9, 0, 1}, 1},
        {{5, 0, 1, 2, 3, 9}, 0},
        {{4, 0, 1, 2, 3, -3, 0, 1, 8}, 0},
        {{-3000000, 3, 0, 1, 2}, 0},
    };
    for (const Case& c : cases) {
        recorded().clear();
        // In the list with -3 the outer square is sound, but the bad index 8 in its hole drops the
        // whole face. A negative count at the very start, with no face before it and far more
        // corners than entries, yields nothing either.
        g().shell(4, v, static_cast<OdInt32>(c.list.size()), c.list.data());
        EXPECT_EQ(countOf(kGlTriangle) + countOf(kGlQuad), c.faces) << c.list.size();
    }
    // Static for the same reason as a callback's other data here: the lambda behind the function
    // pointer cannot capture.
    static int calls;
    calls = 0;
    FacetFace record{};
    facet::state().faceRecord = &record;
    facet::state().faceFunct = [](FacetFace*) { ++calls; };
    // The same rules hold on the way to the face callback. Index 4 is the first one past the end
    // and drops its face, 0, 1, 2 is reported, and the last face claims four corners with two
    // left, which makes one call.
    const OdInt32 outside[] = {3, 0, 1, 4, 3, 0, 1, 2, 4, 0, 1};
    g().shell(4, v, 11, outside);
    EXPECT_EQ(calls, 1);
}

}  // namespace
