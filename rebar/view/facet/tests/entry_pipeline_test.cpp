// The entry (colour and layer rules), the pipeline (deviation, colours, transforms, nested drawables, the
// viewport draw) and the exports of PvReoFacetObj.orx.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "DbLine.h"
#include "DbOleFrame.h"
#include "DbText.h"
#include "FacetPipeline.h"
#include "ProcAddress.h"
#include "facet_fixture.h"
#include "win/module.h"
#include "win/text.h"

namespace {

// Drives the faceting from its entry down to single requests and compares what arrives at a
// recording callback. A probe entity runs a lambda as its world draw; readGlObject or facetObject
// walks it, and each primitive it draws ends up as a request in recorded(). Settings such as
// callback, deviation and current colour sit in facet::state(), which the fixture resets around
// each of its tests, so a test sets them before it starts a run. Some tests skip the entry and
// work on MyWorldDraw or the traits directly, and the last one goes through the functions the
// plug-in exports.
const OdGePoint3d kLine[2] = {{0, 0, 0}, {1, 0, 0}};

// Two points make one line request, so the size of recorded() counts how often this ran. Returning
// true tells the pipeline that the world draw was enough; false would send it on to the viewport
// draw.
bool drawLine(OdGiWorldDraw* wd)
{
    wd->geometry().polyline(2, kLine);
    return true;
}

// The colour passes two stages: the entry picks the entity's index or, for 256, its layer's, and
// the traits then turn what is still 256 or 0 into a drawable colour. The cases look at the end of
// both stages, the last part at the first stage alone.
TEST_F(FacetTest, ReadGlObjectTakesTheEntitysColourOrItsLayers)
{
    const OdDbObjectId blue = addLayer(u"BLUE", 5);
    struct Case {
        OdUInt16 colour;
        bool onLayer;
        int32_t expected;
    } cases[] = {
        {3, true, 3},
        {256, true, 5},
        // Without a layer record ByLayer stays 256 in the entry; the traits then answer white for it.
        {256, false, 7},
        {0, true, 7},  // ByBlock at the top: the stack holds only the entity's own 0
    };
    // Each round starts with an empty record, so element 0 belongs to this case. Colour 256 on
    // layer BLUE, for example, must arrive as 5, and colour 3 on the same layer stays 3.
    for (const Case& c : cases) {
        recorded().clear();
        ProbePtr probe = makeProbe(drawLine);
        if (c.onLayer) probe->setLayer(blue);
        probe->setColorIndex(c.colour);
        facet::readGlObject(probe.get());
        ASSERT_EQ(recorded().size(), 1u) << c.colour;
        EXPECT_EQ(recorded()[0].colour, c.expected) << c.colour << " " << c.onLayer;
        EXPECT_EQ(recorded()[0].group, kGlGroupLines);
    }
    // What the entry itself leaves as the current colour before the faceting: 256 without a layer, 0 ByBlock.
    facet::state().callback = nullptr;
    // With no callback nothing is sent, but the entry still stores the colour it chose in the
    // state, which is what the next checks read.
    ProbePtr loose = makeProbe(drawLine);
    loose->setColorIndex(256);
    facet::readGlObject(loose.get());
    EXPECT_EQ(facet::state().colour, 256);
    loose->setColorIndex(0);
    facet::readGlObject(loose.get());
    EXPECT_EQ(facet::state().colour, 0);
}

// The hidden names have a capital C in first place and M or m in eighth; what follows the eighth
// letter does not matter. CQRSTUVMXY is hidden although it goes on after its M, while a small c, a
// seven-letter name or an eighth letter X leaves the entity shown.
TEST_F(FacetTest, LayersOfTheMaskRuleYieldNothing)
{
    struct Case {
        const char16_t* layer;
        bool shown;
    } cases[] = {
        {u"CABCDEFM", false}, {u"CXYZWVUm", false}, {u"CQRSTUVMXY", false}, {u"cKLMNOPM", true},
        {u"CEFGHIM", true},   {u"CABCDEFX", true},
    };
    for (const Case& c : cases) {
        recorded().clear();
        ProbePtr probe = makeProbe(drawLine);
        probe->setLayer(addLayer(c.layer, 2));
        // The entity has a colour of its own, so the layer takes part here through its name alone.
        probe->setColorIndex(3);
        facet::readGlObject(probe.get());
        EXPECT_EQ(recorded().size(), c.shown ? 1u : 0u) << win::utf16ToUtf8(c.layer);
    }
    recorded().clear();
    ProbePtr unnamed = makeProbe(drawLine);  // no layer: an empty name
    facet::readGlObject(unnamed.get());
    EXPECT_EQ(recorded().size(), 1u);
}

TEST_F(FacetTest, NoCallbackNoRequestAndOleFramesAndFrozenTopLevel)
{
    facet::state().callback = nullptr;
    facet::readGlObject(makeProbe(drawLine).get());
    // All three arguments are null: the call has to return without touching an entity, a face
    // record or a callback.
    facet::facetObject(nullptr, nullptr, nullptr);
    EXPECT_TRUE(recorded().empty());

    facet::state().callback = &recordRequest;
    struct Ole : public OdDbOleFrame {
        bool subWorldDraw(OdGiWorldDraw* wd) const override { return drawLine(wd); }
    };
    // The attach flag hands the reference made by new to the smart pointer, and the temporary
    // lives until the whole call has returned. The frame would draw a line if it were asked, so an
    // empty record shows that it was passed over.
    facet::readGlObject(OdDbEntityPtr(new Ole, kOdRxObjAttach).get());
    EXPECT_TRUE(recorded().empty());

    // Only nested entities are tested for frozen and off layers.
    ProbePtr frozen = makeProbe(drawLine);
    // The layer is both frozen and off, and the entity keeps its default colour. The line still
    // comes through, with the layer's colour 4.
    frozen->setLayer(addLayer(u"FROZEN", 4, true, true));
    facet::readGlObject(frozen.get());
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].colour, 4);
}

// The factor is the number of whole thirties in the sum, and never less than 1: 59 holds one, 60
// two and 3900 a hundred and thirty. Infinity, NaN and a sum as large as 1e30 leave the deviation
// as it was.
TEST(FacetDeviation, ScalesByTheExtentsSum)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double sum;
        double factor;
    } cases[] = {{29, 1}, {29.99, 1}, {30, 1}, {59, 1}, {60, 2}, {3900, 130}, {inf, 1},
                 {std::nan(""), 1}, {1e30, 1}, {0, 1}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(facet::scaledDeviation(0.1, c.sum), 0.1 * c.factor) << c.sum;
}

TEST_F(FacetTest, SizedClassesScaleTheRunsDeviation)
{
    // A value other than the default 0.1 shows that the run starts from the state's deviation. For
    // the box of 20 by 20 by 20 the sum is 60, the factor 2 and the result 1.0.
    facet::state().deviation = 0.5;
    auto seenFor = [](const OdGePoint3d& a, const OdGePoint3d& b) {
        // Each call builds a new region, so seen starts at -1 again and cannot carry over a value
        // from the box before.
        OdSmartPtr<SizedProbe> region(new SizedProbe, kOdRxObjAttach);
        region->box.set(a, b);
        facet::facetObject(region.get(), nullptr, nullptr);
        return region->seen;
    };
    EXPECT_DOUBLE_EQ(seenFor(P(0, 0), P(10, 10, 9)), 0.5);  // sum 29
    EXPECT_DOUBLE_EQ(seenFor(P(0, 0), P(20, 20, 20)), 1.0);  // 60
    // The expected 1.0 needs the lengths without their signs: the signed ones add up to -20 + 20 +
    // 20 = 20, which would leave 0.5.
    EXPECT_DOUBLE_EQ(seenFor(P(20, 0, 0), P(0, 20, 20)), 1.0);  // corners the wrong way round
    EXPECT_DOUBLE_EQ(seenFor(P(0, 0), P(1300, 1300, 1300)), 65.0);  // 3,900
    EXPECT_DOUBLE_EQ(facet::state().deviation, 0.5);  // the run scaled a copy

    // A plain entity (as a text is) keeps the deviation whatever its size.
    double seen = -1;
    // The lambda writes to a local by reference, so the local has to outlive the run. Its start
    // value of -1 would remain if the draw were never called.
    ProbePtr big = makeProbe([&](OdGiWorldDraw* wd) {
        seen = wd->deviation(kOdGiMaxDevForCurve, OdGePoint3d());
        return true;
    });
    facet::facetObject(big.get(), nullptr, nullptr);
    EXPECT_DOUBLE_EQ(seen, 0.5);
}

// A block of colour 3 that draws its entities as nested drawables (moved by 10 in x).
TEST_F(FacetTest, NestedEntitiesTakeTheBlocksColourOrTheirOwn)
{
    // The four nested lines cover ByBlock, ByLayer, a colour of their own and a layer that is
    // switched off. The last one has the plain colour 3, so only its layer can be the reason that
    // it yields nothing.
    const OdDbObjectId blue = addLayer(u"BLUE", 5), off = addLayer(u"HIDDEN", 2, false, true);
    struct Nested {
        OdUInt16 colour;
        OdDbObjectId layer;
        double y;
    } nested[] = {{0, OdDbObjectId(), 0}, {256, blue, 1}, {1, OdDbObjectId(), 2}, {3, off, 3}};
    // The smart pointers keep the lines alive while the block draws them, since draw() is given
    // bare pointers.
    std::vector<OdDbLinePtr> lines;
    for (const Nested& n : nested) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(P(0, n.y));
        line->setEndPoint(P(1, n.y));
        line->setColorIndex(n.colour);
        if (!n.layer.isNull()) line->setLayer(n.layer);
        lines.push_back(line);
    }
    ProbePtr block = makeProbe([&](OdGiWorldDraw* wd) {
        // The push has to come before the nested draws and the pop after them, so that the shift
        // reaches the nested lines and the stack is even again at the end.
        wd->geometry().pushModelTransform(OdGeVector3d(10, 0, 0));
        for (const OdDbLinePtr& line : lines) wd->geometry().draw(line.get());
        wd->geometry().popModelTransform();
        return true;
    });
    block->setColorIndex(3);
    facet::readGlObject(block.get());
    // Four lines go in and three requests come out, in drawing order: ByBlock takes the block's 3,
    // ByLayer takes 5 from BLUE, and the third keeps its own 1. The y of each line equals its
    // index, which ties a request to the line it came from.
    ASSERT_EQ(recorded().size(), 3u);
    const int32_t expected[3] = {3, 5, 1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(recorded()[i].colour, expected[i]) << i;
        EXPECT_TRUE(near(recorded()[i].points[0], P(10, i))) << i;
    }
}

TEST_F(FacetTest, NestedByLayerWithoutALayerRecordIsWhite)
{
    // The world draw is used without the entry, so the test itself sets up what an outer entity of
    // colour 3 would leave: the current colour and one entry on the stack.
    MyWorldDraw draw;
    draw.traits().setColor(3);
    draw.traits().pushColor(3);
    ProbePtr inner = makeProbe(drawLine);
    // ByLayer must not fall back to the enclosing colour. With no layer record the answer is
    // white, 7, although 3 is both current and on the stack.
    inner->setColorIndex(256);
    draw.geometry().draw(inner.get());
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].colour, 7);
    // The outer colour and the stack come back after the nested drawable.
    EXPECT_EQ(draw.traits().color(), 3);
    EXPECT_EQ(draw.traits().colorStack().length(), 1u);

    // A nested drawable that throws is left out; the outer drawing goes on.
    ProbePtr failing = makeProbe([](OdGiWorldDraw*) -> bool { throw OdError(eInvalidInput); });
    // The exception must end inside draw(); if it came out, the test would stop here and the next
    // line would not be drawn.
    draw.geometry().draw(failing.get());
    static_cast<OdGiWorldGeometry&>(draw.geometry()).polyline(2, kLine);
    // The record was not cleared: one request is from the inner probe, one from the polyline just
    // drawn, and none from the probe that threw.
    EXPECT_EQ(recorded().size(), 2u);
}

TEST_F(FacetTest, ModelTransformsMoveThePointsUntilPopped)
{
    // The same two points are drawn under a push and again after the pop, so the difference
    // between the two requests comes from the transform alone: z is 10 in the first and 0 in the
    // second.
    ProbePtr probe = makeProbe([](OdGiWorldDraw* wd) {
        wd->geometry().pushModelTransform(OdGeVector3d(0, 0, 10));
        wd->geometry().polyline(2, kLine);
        wd->geometry().popModelTransform();
        wd->geometry().polyline(2, kLine);
        // The geometry's own transforms answer the identity whatever is pushed.
        wd->geometry().pushModelTransform(OdGeMatrix3d::translation(OdGeVector3d(1, 0, 0)));
        EXPECT_EQ(wd->geometry().getModelToWorldTransform(), OdGeMatrix3d::kIdentity);
        wd->geometry().popModelTransform();
        return true;
    });
    facet::facetObject(probe.get(), nullptr, nullptr);
    ASSERT_EQ(recorded().size(), 2u);
    EXPECT_TRUE(near(recorded()[0].points[0], P(0, 0, 10)));
    EXPECT_TRUE(near(recorded()[0].points[1], P(1, 0, 10)));
    EXPECT_TRUE(near(recorded()[1].points[1], P(1, 0, 0)));
}

// A world draw that returns false has drawn nothing that counts, and the pipeline then calls the
// entity's viewport draw. That one must find the same regeneration type and the run's deviation,
// and its geometry must lead to the same callback.
TEST_F(FacetTest, AnEntityWhoseWorldDrawDeclinesDrawsThroughTheViewportDraw)
{
    facet::state().deviation = 0.25;
    ProbePtr probe = makeProbe([](OdGiWorldDraw* wd) {
        EXPECT_EQ(wd->regenType(), kOdGiRenderCommand);
        EXPECT_EQ(wd->subEntityTraits().layer(), nullptr);
        return false;
    });
    probe->viewport = [](OdGiViewportDraw* vd) {
        EXPECT_EQ(vd->regenType(), kOdGiRenderCommand);
        EXPECT_DOUBLE_EQ(vd->deviation(kOdGiMaxDevForCircle, OdGePoint3d()), 0.25);
        EXPECT_EQ(vd->numberOfIsolines(), 1u);
        EXPECT_FALSE(vd->regenAbort());
        EXPECT_FALSE(vd->isDragging());
        // The view is a fixed stand-by: identity transforms and the direction (1, 1, 1), with no
        // real viewport behind it. Entities that ask for these values must still get an answer.
        EXPECT_FALSE(vd->viewport().isPerspective());
        EXPECT_EQ(vd->viewport().getWorldToEyeTransform(), OdGeMatrix3d::kIdentity);
        EXPECT_EQ(vd->viewport().getModelToEyeTransform(), OdGeMatrix3d::kIdentity);
        EXPECT_EQ(vd->viewport().viewDir(), OdGeVector3d(1, 1, 1));
        EXPECT_TRUE(vd->viewport().layerVisible(nullptr));
        EXPECT_EQ(vd->sequenceNumber(), 0u);
        EXPECT_FALSE(vd->isValidId(1));
        EXPECT_EQ(vd->context()->openDrawable(nullptr).get(), nullptr);
        EXPECT_FALSE(vd->context()->isPlotGeneration());
        EXPECT_EQ(vd->subEntityTraits().numRefs(), 0);
        vd->geometry().polyline(2, kLine);
    };
    facet::state().colour = 2;  // as the entry sets it
    facet::facetObject(probe.get(), nullptr, nullptr);
    // One request shows that the viewport draw ran once; its colour 2 comes from the state, as the
    // entity was handed to facetObject without passing through the entry.
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].colour, 2);
}

// The traits keep two views of a colour: storedColor() is the index as it was set, color() is what
// it resolves to for drawing.
TEST(FacetTraits, ColourSetters)
{
    MySubEntityTraits traits;
    traits.setColor(12);
    traits.setTrueColor(OdCmEntityColor(10, 20, 30));  // by colour: ignored
    EXPECT_EQ(traits.color(), 12);
    OdCmEntityColor indexed(OdCmEntityColor::kByACI);
    indexed.setColorIndex(30);
    traits.setTrueColor(indexed);
    EXPECT_EQ(traits.color(), 30);
    // An index above 256 is stored as 256, the ByLayer value.
    traits.setColor(300);
    EXPECT_EQ(traits.storedColor(), 256);
    EXPECT_EQ(traits.trueColor().colorMethod(), OdCmEntityColor::kByColor);
    EXPECT_EQ(traits.fillType(), kOdGiFillAlways);
    EXPECT_EQ(traits.lineWeight(), static_cast<OdDb::LineWeight>(5));
    // ByBlock resolves through the stack, innermost first, skipping ByBlock entries; white without one.
    traits.setColor(0);
    // Stored 0 with nothing on the stack resolves to white.
    EXPECT_EQ(traits.color(), 7);
    traits.pushColor(4);
    traits.pushColor(0);
    // The innermost entry is 0 and is skipped, so the 4 below it answers.
    EXPECT_EQ(traits.color(), 4);
    traits.popColor();
    traits.popColor();
    traits.popColor();  // an empty stack stays empty
    EXPECT_TRUE(traits.colorStack().isEmpty());
}

// The exports as the bridge binds them, from the module folder.
TEST_F(FacetTest, ExportsOfThePlugIn)
{
    // The module is taken from the folder that the build passes in as ORVA_BIN_DIR. Without it
    // there is nothing to bind, hence the assertion before the lookups.
    HMODULE module = LoadLibraryW(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/PvReoFacetObj.orx").c_str());
    ASSERT_NE(module, nullptr) << win::moduleLoadError();
    auto setNewFunct = GetProcAs<NewGLObjFunct (*)(NewGLObjFunct)>(module, "SetNewFunct");
    auto setDeviation = GetProcAs<void (*)(uint32_t)>(module, "SetDeviation");
    auto read = GetProcAs<void (*)(const OdDbEntity*)>(module, "ReadGLObject");
    auto facetObject = GetProcAs<void (*)(const OdDbEntity*, FacetFace*, FacetFaceFunct)>(module, "FacetObject");
    ASSERT_TRUE(setNewFunct && setDeviation && read && facetObject);

    double seen = -1;
    ProbePtr probe = makeProbe([&](OdGiWorldDraw* wd) {
        seen = wd->deviation(kOdGiMaxDevForCurve, OdGePoint3d());
        return drawLine(wd);
    });
    // The module keeps a state of its own: the fixture has already set a callback in the test's
    // copy, and yet nothing is recorded until SetNewFunct is called.
    read(probe.get());  // no callback yet
    EXPECT_TRUE(recorded().empty());
    EXPECT_EQ(setNewFunct(&recordRequest), &recordRequest);
    read(probe.get());
    EXPECT_DOUBLE_EQ(seen, 0.1);
    // The argument is not the deviation itself: 10 makes the next run see 0.001. A zero is
    // ignored, and the earlier value stays in force.
    setDeviation(10);
    read(probe.get());
    EXPECT_DOUBLE_EQ(seen, 0.001);
    setDeviation(0);
    read(probe.get());
    EXPECT_DOUBLE_EQ(seen, 0.001);
    // Four reads were made, but the first had no callback, so three lines were recorded.
    EXPECT_EQ(recorded().size(), 3u);

    // An error of the top-level draw stays in the plug-in; what was sent before it stands.
    ProbePtr failing = makeProbe([](OdGiWorldDraw* wd) -> bool {
        drawLine(wd);
        throw OdError(eInvalidInput);
    });
    // Each of the two calls below sends its line before the throw, so the record must hold two
    // requests at the end.
    recorded().clear();
    EXPECT_NO_THROW(read(failing.get()));
    EXPECT_NO_THROW(facetObject(failing.get(), nullptr, nullptr));
    EXPECT_EQ(recorded().size(), 2u);
    // The callback is taken back before the module is released; after FreeLibrary none of the
    // function pointers bound above may be called.
    setNewFunct(nullptr);
    FreeLibrary(module);
}

}  // namespace
