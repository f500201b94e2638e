// The geometry-collecting draw context: renumbered selection markers and their translation back to the
// shape that set them, traits passed on to the host's context, and the pass-through of everything else.
#include <gtest/gtest.h>

#include <vector>

#include "GiRecorder.h"
#include "TZViewportDraw.h"

namespace {
// What an owner does for each of its shapes: set the shape's index, then let it draw with its markers.
struct Shape {
    // As the shape itself numbers them; different shapes may use the same values.
    std::vector<OdGsMarker> markers;
};

// setDraw() comes first because it puts the index back to 0 and empties the tables. Each marker is
// followed by one polyline, so the host gets one record per number.
void drawShapes(TZViewportDraw& vd, OdGiRecorder& host, const std::vector<Shape>& shapes) {
    vd.setDraw(host.viewportDraw());
    for (size_t i = 0; i < shapes.size(); ++i) {
        vd.traits().setCurrentIndex(static_cast<int32_t>(i));
        for (OdGsMarker m : shapes[i].markers) {
            vd.subEntityTraits().setSelectionMarker(m);
            // The end point moves with the shape index; the tests look only at the traits of the
            // record.
            OdGePoint3d pts[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(double(i), 1, 0)};
            vd.geometry().polyline(2, pts);
        }
    }
}
}  // namespace

// Runs a whole drawing per case and checks both directions: the number the host received and what
// that number translates back to.
TEST(TZViewportDraw, MarkersTranslateBackToTheirShapes) {
    // In the second case the markers 1, 7, 8, 9, 3 get the numbers 1 to 5, so number 3 leads to
    // shape index 1 and its marker 8. In the third, 0x100000005 keeps its low 32 bits and comes
    // back as 5.
    struct Case {
        const char* what;
        std::vector<Shape> shapes;
        // number -> (shape index, shape marker)
        std::vector<std::pair<int32_t, int32_t>> table;
    } cases[] = {
        {"three shapes, one marker each", {{{1}}, {{2}}, {{3}}}, {{0, 1}, {1, 2}, {2, 3}}},
        {"a shape with several markers", {{{1}}, {{7, 8, 9}}, {{3}}}, {{0, 1}, {1, 7}, {1, 8}, {1, 9}, {2, 3}}},
        {"a marker cut to 32 bits", {{{OdGsMarker(0x100000005LL)}}}, {{0, 5}}},
        {"nothing drawn", {}, {}},
    };
    for (const Case& c : cases) {
        OdGiRecorder host;
        TZViewportDraw vd;
        drawShapes(vd, host, c.shapes);
        // An ASSERT, as the loops below take their numbers from the table's size.
        ASSERT_EQ(vd.traits().markerCount(), static_cast<int32_t>(c.table.size())) << c.what;
        for (size_t n = 1; n <= c.table.size(); ++n) {
            EXPECT_EQ(vd.traits().subEntityIndexAt(n), c.table[n - 1].first) << c.what << " #" << n;
            EXPECT_EQ(vd.traits().shapeMarkerAt(n), c.table[n - 1].second) << c.what << " #" << n;
        }
        // The host saw the running numbers, not the shapes' markers.
        ASSERT_EQ(host.records().size(), c.table.size()) << c.what;
        for (size_t n = 1; n <= c.table.size(); ++n)
            EXPECT_EQ(host.records()[n - 1].traits.selectionMarker, OdGsMarker(n)) << c.what;
        // Numbers never issued translate to 0.
        for (int64_t m : {int64_t(0), int64_t(-1), int64_t(c.table.size() + 1), int64_t(1) << 40}) {
            // One past the last number is the nearest miss; in the case with nothing drawn that is
            // 1, tried against empty tables.
            EXPECT_EQ(vd.traits().subEntityIndexAt(m), 0) << c.what << " " << m;
            EXPECT_EQ(vd.traits().shapeMarkerAt(m), 0) << c.what << " " << m;
        }
    }
}

// The same context object draws twice, as an owner does that keeps it as a member.
TEST(TZViewportDraw, ASecondDrawingStartsNumberingAgain) {
    OdGiRecorder host;
    TZViewportDraw vd;
    drawShapes(vd, host, {{{4}}, {{5}}});
    drawShapes(vd, host, {{{6}}});
    EXPECT_EQ(vd.traits().markerCount(), 1);
    EXPECT_EQ(vd.traits().shapeMarkerAt(1), 6);
    // Number 2 belonged to marker 5 of the first drawing and must not survive into the second,
    // which issued only number 1.
    EXPECT_EQ(vd.traits().shapeMarkerAt(2), 0);
    EXPECT_EQ(vd.traits().currentIndex(), 0);
    // The recorder is used for both drawings, so the last record is the one from the second.
    EXPECT_EQ(host.records().back().traits.selectionMarker, 1);
}

// Sets the traits through the wrapper, then reads them twice: from the host and through the
// wrapper's getters.
TEST(TZViewportDraw, TraitsGoToTheHostAndBack) {
    OdGiRecorder host;
    TZViewportDraw vd;
    vd.setDraw(host.viewportDraw());
    OdGiSubEntityTraits& t = vd.subEntityTraits();
    // These pointers lead to no object; the test only compares their values.
    OdDbStub* layer = reinterpret_cast<OdDbStub*>(0x10);
    OdDbStub* lineType = reinterpret_cast<OdDbStub*>(0x20);
    t.setColor(3);
    t.setLayer(layer);
    t.setLineType(lineType);
    t.setLineTypeScale(2.5);
    t.setLineWeight(OdDb::kLnWt050);
    t.setThickness(0.75);
    t.setFillType(kOdGiFillAlways);
    t.setPlotStyleName(OdDb::kPlotStyleNameById, reinterpret_cast<OdDbStub*>(0x30));  // stays here
    // The state is read from the host without drawing, so the setters must have passed their
    // values on at once.
    OdGiRecordedTraits h = host.currentTraits();
    EXPECT_EQ(h.color, 3);
    EXPECT_EQ(h.layer, layer);
    EXPECT_EQ(h.lineType, lineType);
    EXPECT_EQ(h.lineTypeScale, 2.5);
    EXPECT_EQ(h.lineWeight, OdDb::kLnWt050);
    EXPECT_EQ(h.thickness, 0.75);
    EXPECT_EQ(h.fillType, kOdGiFillAlways);
    // Still by layer with a null id, although the wrapper was given kPlotStyleNameById and an id.
    EXPECT_EQ(h.plotStyleNameType, OdDb::kPlotStyleNameByLayer);
    EXPECT_EQ(h.plotStyleNameId, nullptr);
    // The getters answer what the host's traits hold.
    EXPECT_EQ(t.color(), 3);
    EXPECT_EQ(t.layer(), layer);
    EXPECT_EQ(t.lineType(), lineType);
    EXPECT_EQ(t.lineTypeScale(), 2.5);
    EXPECT_EQ(t.thickness(), 0.75);
    // The getter does go to the host, so it answers the host's value and not the one set above.
    EXPECT_EQ(t.plotStyleNameType(), OdDb::kPlotStyleNameByLayer);
}

// Uses the traits alone, with neither context set, so each getter has to give its default.
TEST(TZViewportDraw, WithoutAHostContext) {
    TZSubEntityTraits t;
    t.setColor(5);  // nowhere to go: nothing happens
    t.setSelectionMarker(9);
    EXPECT_EQ(t.color(), 0);
    EXPECT_EQ(t.layer(), nullptr);
    EXPECT_EQ(t.lineTypeScale(), 0.0);
    // The default true colour is built with the by-colour method.
    EXPECT_EQ(t.trueColor().colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(t.markerCount(), 1);  // still recorded
    EXPECT_EQ(t.shapeMarkerAt(1), 9);
}

// Gives the host distinct values and expects them back through the wrapper; for objects it
// compares addresses, so a copy would fail.
TEST(TZViewportDraw, PassesThroughAndIsNotCounted) {
    OdGiRecorder host;
    host.setRegenType(kOdGiHideOrShadeCommand);
    host.setDeviation(0.125);
    host.setNumberOfIsolines(7);
    host.setRegenAbort(true);
    host.setDragging(true);
    TZViewportDraw vd;
    vd.setDraw(host.viewportDraw());
    EXPECT_EQ(vd.regenType(), kOdGiHideOrShadeCommand);
    EXPECT_EQ(vd.deviation(kOdGiMaxDevForCurve, OdGePoint3d()), 0.125);
    EXPECT_EQ(vd.numberOfIsolines(), 7u);
    EXPECT_TRUE(vd.regenAbort());
    EXPECT_EQ(vd.context(), host.viewportDraw()->context());
    EXPECT_EQ(&vd.viewport(), &host.viewportDraw()->viewport());
    EXPECT_EQ(&vd.rawGeometry(), &host.viewportDraw()->rawGeometry());
    // The one reference that must not be the host's: shapes have to reach the embedded traits for
    // their markers to be numbered.
    EXPECT_EQ(&vd.subEntityTraits(), &vd.traits());
    // The recorder was set to dragging above, so false shows that its flag is not consulted.
    EXPECT_FALSE(vd.isDragging());  // the host's drag state, not the wrapped context's
    EXPECT_EQ(vd.numRefs(), 0);
    // Counting is a no-op, as the object belongs to whoever declares it; here it lives on the
    // stack.
    vd.addRef();
    EXPECT_EQ(vd.numRefs(), 0);
    EXPECT_EQ(vd.traits().numRefs(), 0);
}
