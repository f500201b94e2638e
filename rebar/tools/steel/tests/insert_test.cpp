// Cross-sections and side views put into the host's drawing in the test's process, the answers given by
// script lines; and the command's dialog and insertion passes with a dialog of the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DbArc.h"
#include "DbBlockReference.h"
#include "DbDatabase.h"
#include "DbFile.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "InsertSteel.h"
#include "OvEd.h"
#include "OvHost.h"
#include "SteelShared.h"
#include "YlSDocument.h"
#include "YlSShape.h"
#include "sds.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "ProcAddress.h"
#include "win/module.h"
#include "win/text.h"

namespace {

class HostEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        ovhost::Options o;
        o.nologo = true;
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    void TearDown() override { ovhost::stop(); }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new HostEnvironment);

void script(const std::u16string& lines)
{
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
    ovhost::clearOutput();
}

OdDbDatabase* drawing() { return curDoc() ? curDoc()->database() : nullptr; }

std::vector<OdDbEntityPtr> entitiesOf(const OdDbObjectId& space)
{
    std::vector<OdDbEntityPtr> out;
    OdDbBlockTableRecordPtr record = space.safeOpenObject();
    for (OdDbObjectIteratorPtr it = record->newIterator(); !it->done(); it->step())
        out.push_back(it->objectId().safeOpenObject());
    return out;
}

std::u16string layerOf(const OdDbEntity* entity) { return std::u16string(entity->layer().c_str()); }

// The extended data's texts in order (the table name, the designation).
std::vector<std::u16string> xdataTexts(const OdDbEntity* entity)
{
    std::vector<std::u16string> out;
    for (OdResBufPtr rb = entity->xData(u"TZ2D_S"); !rb.isNull(); rb = rb->next())
        if (rb->restype() == 1000) out.emplace_back(rb->getString().c_str());
    return out;
}

class SteelInsertTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(drawing(), nullptr);
        const std::string path = std::string(ORVA_BIN_DIR) + "/DAT/PemmetProfiles2012.sqlite";
        ASSERT_TRUE(std::filesystem::exists(path));
        ASSERT_TRUE(document.loadProfiles(win::utf8ToUtf16(path), 1029));
        reset();
    }
    // Each case starts on an empty model space and sheet.
    void reset()
    {
        for (const OdDbObjectId space : {drawing()->getModelSpaceId(), drawing()->getPaperSpaceId()})
            for (OdDbEntityPtr& e : entitiesOf(space)) {
                e->upgradeOpen();
                e->erase();
            }
        document.readDrawingContext();
    }

    YlSHandleItem* item(const std::u16string& table, const std::u16string& designation)
    {
        YlSHandleProfile* p = document.getRoot()->findProfile(table);
        if (p) p->loadItems();
        return p ? p->findItem(0, designation) : nullptr;
    }
    void choose(const std::u16string& table, const std::u16string& designation, int32_t view)
    {
        YlSHandleItem* it = item(table, designation);
        ASSERT_NE(it, nullptr) << win::utf16ToUtf8(designation);
        YlSHandleView* v = document.findViewHandle(view, it);
        ASSERT_NE(v, nullptr);
        v->setParent(it);
        document.setCurrentHandle(v);
    }
    std::vector<OdDbEntityPtr> model() { return entitiesOf(drawing()->getModelSpaceId()); }
    template <class T>
    std::vector<OdSmartPtr<T>> modelOf()
    {
        std::vector<OdSmartPtr<T>> out;
        for (OdDbEntityPtr& e : model())
            if (T* t = T::cast(e.get())) out.emplace_back(t);
        return out;
    }

    YlSDocument document;
};

TEST_F(SteelInsertTest, CrossSectionStandsOnItsGripScaledToTheDrawing)
{
    choose(u"EXT_IPE", u"IPE 200", 0);
    OdGePoint2d low, high;
    ASSERT_TRUE(getSectionBounds(document.getCurrentItem(), low, high));
    ASSERT_NEAR(low.x, -50, 1e-9);
    ASSERT_NEAR(high.y, 100, 1e-9);
    const struct {
        int32_t insertPoint;
        double unitFactor;
        OdGePoint3d position;  // of the block reference for a pick at (1000, 2000), angle 0
    } cases[] = {
        {4, 1000, {1000, 2000, 0}},
        {0, 1000, {1050, 1900, 0}},   // the top left corner (-50, 100) under the cursor
        {8, 1000, {950, 2100, 0}},
        {9, 1000, {1000, 2000, 0}},   // the section's own origin
        {0, 1, {1000.05, 1999.9, 0}}, // metres
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.insertPoint);
        reset();
        document.unitFactor = c.unitFactor;
        document.settings.insertPoint = c.insertPoint;
        script(u"1000,2000\n\n");
        ASSERT_EQ(document.insertCrossSection(), RTNORM);
        auto refs = modelOf<OdDbBlockReference>();
        ASSERT_EQ(refs.size(), 1u);
        EXPECT_TRUE(refs[0]->position().isEqualTo(c.position, OdGeTol(1e-9))) << refs[0]->position().x << " " << refs[0]->position().y;
        EXPECT_NEAR(refs[0]->scaleFactors().sx, c.unitFactor / 1000, 1e-12);
        EXPECT_EQ(layerOf(refs[0].get()), u"CSPROFILY_REZY");
        EXPECT_EQ(xdataTexts(refs[0].get()), (std::vector<std::u16string>{u"EXT_IPE", u"IPE 200"}));
        // The axes on their layer, reaching the overhang (10 mm) beyond the section on each side.
        auto lines = modelOf<OdDbLine>();
        ASSERT_FALSE(lines.empty());
        const double cf = c.unitFactor / 1000;
        bool horizontal = false;
        for (auto& line : lines) {
            EXPECT_EQ(layerOf(line.get()), u"CSPROFILY_OSY");
            if (std::fabs(line->startPoint().y - line->endPoint().y) < 1e-9) {
                horizontal = true;
                EXPECT_NEAR(line->endPoint().x - line->startPoint().x, (100 + 20) * cf, 1e-9);
                EXPECT_NEAR(line->startPoint().x, c.position.x + (-50 - 10) * cf, 1e-9);
            }
            EXPECT_TRUE(line->xData().isNull());
        }
        EXPECT_TRUE(horizontal);
    }
}

// Under any UCS a cross-section, turned by the cut angle, and its axes are the world's carried by the
// UCS (moved far off, tilted, turned about a slanted axis): the section turns in the UCS's plane.
TEST_F(SteelInsertTest, CrossSectionTurnsInTheUcsPlane)
{
    auto section = [&](const OdGeMatrix3d& ucs, int32_t insertPoint) {
        EXPECT_TRUE(ovedSetCurrentUCS(ucs));
        reset();
        choose(u"EXT_IPE", u"IPE 200", 0);
        document.settings.insertPoint = insertPoint;
        document.settings.cutAngle = 0.5;
        document.settings.axisCutHor = document.settings.axisCutVert = 1;
        script(u"1000,2000\n\n");
        EXPECT_EQ(document.insertCrossSection(), RTNORM);
        std::vector<OdGePoint3d> out;
        for (auto& e : model()) {
            if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(e.get()))
                for (const OdGePoint3d& p : {OdGePoint3d(0, 0, 0), OdGePoint3d(-50, 100, 0), OdGePoint3d(50, -100, 0)})
                    out.push_back(OdGePoint3d(p).transformBy(ref->blockTransform()));
            if (OdDbLinePtr line = OdDbLine::cast(e.get())) {
                out.push_back(line->startPoint());
                out.push_back(line->endPoint());
            }
        }
        return out;
    };
    const OdGeMatrix3d ucses[] = {
        OdGeMatrix3d::translation(OdGeVector3d(2e6, 0, 100)) * OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis),
        OdGeMatrix3d::translation(OdGeVector3d(-1e8, 2e6, -40)) *
            OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3).normal()),
    };
    for (int32_t insertPoint : {0, 4, 9}) {
        const auto world = section(OdGeMatrix3d(), insertPoint);
        ASSERT_GT(world.size(), 3u);
        for (size_t u = 0; u < std::size(ucses); ++u) {
            SCOPED_TRACE(testing::Message() << "UCS " << u << " grip " << insertPoint);
            const auto placed = section(ucses[u], insertPoint);
            ASSERT_EQ(placed.size(), world.size());
            for (size_t i = 0; i < world.size(); ++i)
                EXPECT_TRUE(placed[i].isEqualTo(OdGePoint3d(world[i]).transformBy(ucses[u]), OdGeTol(1e-6)))
                    << i << ": " << placed[i].x << " " << placed[i].y << " " << placed[i].z;
        }
    }
    ovedSetCurrentUCS(OdGeMatrix3d());
}

// Every size of every family goes in far from the origin under a turned UCS: a section that lands on
// the picked point with its outline, and each side view the family offers.
TEST_F(SteelInsertTest, EverySizeOfEveryFamilyGoesInFarOff)
{
    const OdGeMatrix3d ucs = OdGeMatrix3d::translation(OdGeVector3d(2e6, -2e6, 0)) * OdGeMatrix3d::rotation(0.4, OdGeVector3d::kZAxis);
    ASSERT_TRUE(ovedSetCurrentUCS(ucs));
    std::vector<YlSHandleItem*> items;
    std::vector<YlSHandle*> open(document.getRoot()->children().begin(), document.getRoot()->children().end());
    while (!open.empty()) {
        YlSHandle* h = open.back();
        open.pop_back();
        if (auto* p = dynamic_cast<YlSHandleProfile*>(h)) p->loadItems();
        if (h->getKind() == YlSHandle::kItem) items.push_back(static_cast<YlSHandleItem*>(h));
        else for (YlSHandle* c : h->children()) open.push_back(c);
    }
    size_t sides = 0;
    for (YlSHandleItem* it : items) {
        const std::string name = win::utf16ToUtf8(it->getProfile()->tableName) + " " + win::utf16ToUtf8(it->getText(0));
        SCOPED_TRACE(name);
        for (int32_t view = 0; view <= 4; ++view) {
            if (view > 0 && !it->getProfile()->getViewFlag(view)) continue;
            reset();
            YlSHandleView* v = document.findViewHandle(view, it);
            ASSERT_NE(v, nullptr);
            v->setParent(it);
            document.setCurrentHandle(v);
            document.settings.insertPoint = 4;
            document.settings.lengthMode = 0;
            document.settings.length = 1000;
            script(u"3,4\n\n");
            ASSERT_EQ(view == 0 ? document.insertCrossSection() : document.insertSideView(), RTNORM) << view;
            const auto all = model();
            EXPECT_FALSE(all.empty()) << view;
            sides += view > 0;
            if (view > 0) continue;
            auto refs = modelOf<OdDbBlockReference>();
            ASSERT_EQ(refs.size(), 1u);
            OdGePoint2d low, high;
            ASSERT_TRUE(getSectionBounds(it, low, high));
            const OdGePoint3d centre = OdGePoint3d((low.x + high.x) / 2, (low.y + high.y) / 2, 0).transformBy(refs[0]->blockTransform());
            EXPECT_TRUE(centre.isEqualTo(OdGePoint3d(3, 4, 0).transformBy(ucs), OdGeTol(1e-6))) << centre.x << " " << centre.y;
        }
    }
    EXPECT_GT(items.size(), 300u);
    EXPECT_GT(sides, 300u);
    ovedSetCurrentUCS(OdGeMatrix3d());
}

TEST_F(SteelInsertTest, TheBlockHoldsTheOutlineInMillimetresAndIsRebuiltOnce)
{
    choose(u"EXT_IPE", u"IPE 200", 0);
    document.settings.axisCutHor = document.settings.axisCutVert = 0;
    script(u"0,0\n\n500,0\n90\n");
    ASSERT_EQ(document.insertCrossSection(), RTNORM);
    ASSERT_EQ(document.insertCrossSection(), RTNORM);
    // Only the references: no axes with both switches off.
    auto all = model();
    ASSERT_EQ(all.size(), 2u);
    auto refs = modelOf<OdDbBlockReference>();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0]->blockTableRecord(), refs[1]->blockTableRecord());
    EXPECT_NEAR(refs[1]->rotation(), M_PI / 2, 1e-9);
    OdDbBlockTableRecordPtr block = refs[0]->blockTableRecord().safeOpenObject();
    EXPECT_EQ(std::u16string(block->getName().c_str()), u"TZ_S_EXT_IPEIPE 200");
    int lines = 0, arcs = 0;
    for (OdDbEntityPtr& e : entitiesOf(block->objectId())) {
        EXPECT_EQ(layerOf(e.get()), u"0");
        lines += OdDbLine::cast(e.get()) != nullptr;
        arcs += OdDbArc::cast(e.get()) != nullptr;
    }
    const YlSShapeRecord* shape = getShape(document.getCurrentItem(), 0);
    int outline = 0;
    for (int32_t kind : shape->kinds) outline += kind == kLineOutline;
    EXPECT_EQ(lines + arcs, outline);  // rebuilt, not doubled
    EXPECT_EQ(arcs, 4);                // the root fillets
    // A second item gets its own extended data.
    choose(u"EXT_HEB", u"HEB 300", 0);
    script(u"0,1000\n\n");
    ASSERT_EQ(document.insertCrossSection(), RTNORM);
    std::vector<std::vector<std::u16string>> data;
    for (auto& r : modelOf<OdDbBlockReference>()) data.push_back(xdataTexts(r.get()));
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[2], (std::vector<std::u16string>{u"EXT_HEB", u"HEB 300"}));
    EXPECT_EQ(data[0], (std::vector<std::u16string>{u"EXT_IPE", u"IPE 200"}));
}

TEST_F(SteelInsertTest, NothingIsDrawnWithoutAnItemOrOnCancel)
{
    document.setCurrentHandle(nullptr);
    EXPECT_EQ(document.insertCrossSection(), RTERROR);
    EXPECT_EQ(document.insertSideView(), RTERROR);
    choose(u"EXT_IPE", u"IPE 200", 0);
    for (const char16_t* lines : {u"^C\n", u"10,10\n^C\n"}) {
        script(lines);
        EXPECT_EQ(document.insertCrossSection(), RTCAN);
    }
    choose(u"EXT_IPE", u"IPE 200", 1);
    script(u"^C\n");
    EXPECT_EQ(document.insertSideView(), RTCAN);
    EXPECT_TRUE(model().empty());
}

TEST_F(SteelInsertTest, EntitiesGoToModelSpaceUnlessTheSheetItselfIsWorkedOn)
{
    choose(u"EXT_IPE", u"IPE 200", 0);
    document.settings.axisCutHor = document.settings.axisCutVert = 0;
    const struct {
        bool tilemode;
        int16_t viewport;
        bool onSheet;
    } cases[] = {{true, 2, false}, {false, 2, false}, {false, 1, true}};
    for (const auto& c : cases) {
        reset();
        drawing()->setTILEMODE(c.tilemode);
        sds_resbuf rb{};
        rb.restype = RTSHORT;
        rb.resval.rint = c.viewport;
        sds_setvar(u"CVPORT", &rb);
        script(u"0,0\n\n");
        EXPECT_EQ(document.insertCrossSection(), RTNORM);
        EXPECT_EQ(entitiesOf(drawing()->getPaperSpaceId()).size(), c.onSheet ? 1u : 0u);
        EXPECT_EQ(model().size(), c.onSheet ? 0u : 1u);
    }
    drawing()->setTILEMODE(true);
    sds_resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = 2;
    sds_setvar(u"CVPORT", &rb);
}

TEST_F(SteelInsertTest, SideViewRunsFromTheFirstPointAlongTheMember)
{
    const struct {
        int32_t view, lengthMode, insertPoint;
        const char16_t* lines;
        double angle;       // direction of the member, degrees
        double length;
        double viewAngle;   // stored afterwards
    } cases[] = {
        {1, 0, 4, u"0,0\n\n", 0, 6000, 0},       // Enter: VIEW_ANGLE
        {1, 0, 4, u"0,0\n0,10\n", 90, 6000, 90},
        {1, 1, 4, u"0,0\n0,3000\n", 90, 3000, 0},
        {1, 0, 0, u"0,0\n\n", 0, 6000, 0},       // the top edge on the point
        {1, 0, 9, u"0,0\n\n", 0, 6000, 0},       // the origin line (the axis) on the point
        {2, 0, 0, u"0,0\n\n", 0, 6000, 0},       // the left flange tip on the point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "view " << c.view << " mode " << c.lengthMode << " at " << c.insertPoint);
        reset();
        choose(u"EXT_IPE", u"IPE 200", c.view);
        document.settings.lengthMode = c.lengthMode;
        document.settings.length = 6000;
        document.settings.viewAngle = 0;
        document.settings.insertPoint = c.insertPoint;
        script(c.lines);
        ASSERT_EQ(document.insertSideView(), RTNORM);
        EXPECT_NEAR(document.settings.viewAngle, c.viewAngle, 1e-9);
        auto lines = modelOf<OdDbLine>();
        ASSERT_GT(lines.size(), 4u);
        const OdGeVector3d d(std::cos(c.angle * M_PI / 180), std::sin(c.angle * M_PI / 180), 0);
        int along = 0, axes = 0;
        bool onPoint = false;
        for (auto& line : lines) {
            const OdGeVector3d run = line->endPoint() - line->startPoint();
            if (std::fabs(run.length() - c.length) < 1e-6) {
                ++along;
                EXPECT_TRUE(run.normal().isEqualTo(d, OdGeTol(1e-9)));
                // The line through the first point is the grip line: cross coordinate 0 from the start.
                if (line->startPoint().distanceTo(OdGePoint3d::kOrigin) < 1e-6) onPoint = true;
                const bool axis = layerOf(line.get()) == u"CSPROFILY_OSY";
                axes += axis;
                EXPECT_EQ(xdataTexts(line.get()).empty(), !axis);
            } else {
                EXPECT_EQ(layerOf(line.get()), u"CSPROFILY_POHLEDY");  // the end lines
            }
        }
        EXPECT_GE(along, 2);
        EXPECT_GE(axes, 1);
        EXPECT_EQ(lines.size(), static_cast<size_t>(along + 2));
        // The grip line (an edge or the axis) starts on the first point.
        EXPECT_TRUE(onPoint);
    }
}

// The second prompt of the side view ends with its colon, as the others do: the angle's default before it.
TEST_F(SteelInsertTest, SideViewAnglePromptEndsWithItsColon)
{
    // The delivered wording of the prompt, in the text library's double (unloaded again after).
    HMODULE odbc = LoadLibraryW(win::utf8ToUtf16(std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll").c_str());
    ASSERT_NE(odbc, nullptr);
    auto setText = GetProcAs<void (*)(int32_t, int32_t, const char16_t*)>(odbc, "OdbcDouble_SetText");
    ASSERT_NE(setText, nullptr);
    setText(27, 344, u"Angle");
    reset();
    choose(u"EXT_IPE", u"IPE 200", 1);
    document.settings.lengthMode = 0;
    document.settings.viewAngle = 0;
    ovhost::clearOutput();
    script(u"250000,-40000\n\n");
    ASSERT_EQ(document.insertSideView(), RTNORM);
    const std::u16string shown = ovhost::output();
    EXPECT_NE(shown.find(u"Angle <0.00>:"), std::u16string::npos) << win::utf16ToUtf8(shown);
    setText(27, 344, u"");
    FreeLibrary(odbc);
}

TEST_F(SteelInsertTest, TheCrossAxesOfTheFarViewsPointTheOtherWay)
{
    // The end line at the first point spans the cross range along the view's cross axis: its start is
    // the cross axis times the low end of the range (the section's origin line on the point).
    auto endLineStart = [&](int32_t view) {
        reset();
        choose(u"EXT_Angle_uneq", u"L 150x100x10", view);
        document.settings.lengthMode = 1;
        document.settings.insertPoint = 9;
        document.settings.axisViewHor = 0;
        script(u"0,0\n0,3000\n");
        EXPECT_EQ(document.insertSideView(), RTNORM);
        OdGePoint3d start(1e9, 1e9, 0);
        for (auto& line : modelOf<OdDbLine>()) {
            EXPECT_TRUE(xdataTexts(line.get()).empty());  // no axes, so no extended data
            EXPECT_NE(layerOf(line.get()), u"CSPROFILY_OSY");
            if (std::fabs(line->startPoint().y) < 1e-9 && std::fabs(line->endPoint().y) < 1e-9) start = line->startPoint();
        }
        return start;
    };
    for (const auto& pair : {std::pair{1, 3}, std::pair{2, 4}}) {
        SCOPED_TRACE(pair.first);
        const OdGePoint3d near = endLineStart(pair.first), far = endLineStart(pair.second);
        ASSERT_LT(near.x, 1e8);
        ASSERT_LT(far.x, 1e8);
        EXPECT_GT(std::fabs(near.x), 1.0);
        EXPECT_NEAR(near.x, -far.x, 1e-9);
    }
    // Views 1/3 span the height: the low end of y lies across the member going up at x = -(min y).
    const double x = endLineStart(1).x;
    OdGePoint2d low, high;
    ASSERT_TRUE(getSectionBounds(document.getCurrentItem(), low, high));
    EXPECT_NEAR(x, -low.y, 1e-9);
}

// A side view is laid out in the UCS: under any UCS it is the world's drawing carried by the UCS, in
// the plane of the first point (moved far off, raised, tilted, turned about a slanted axis).
TEST_F(SteelInsertTest, SideViewLiesInTheUcsOfItsPoints)
{
    auto sideView = [&](const OdGeMatrix3d& ucs, int32_t lengthMode, const char16_t* lines) {
        EXPECT_TRUE(ovedSetCurrentUCS(ucs));
        reset();
        choose(u"EXT_HEB", u"HEB 300", 1);
        document.settings.lengthMode = lengthMode;
        document.settings.length = 4000;
        document.settings.viewAngle = 30;
        document.settings.insertPoint = 4;
        document.settings.axisViewHor = 1;
        script(lines);
        EXPECT_EQ(document.insertSideView(), RTNORM);
        std::vector<std::pair<OdGePoint3d, OdGePoint3d>> out;
        for (auto& line : modelOf<OdDbLine>()) out.emplace_back(line->startPoint(), line->endPoint());
        return out;
    };
    const OdGeMatrix3d ucses[] = {
        OdGeMatrix3d::translation(OdGeVector3d(2e6, 3e6, 500)),
        OdGeMatrix3d::translation(OdGeVector3d(2e6, 0, 100)) * OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d::kXAxis),
        OdGeMatrix3d::translation(OdGeVector3d(-1e8, 2e6, -40)) *
            OdGeMatrix3d::rotation(0.7, OdGeVector3d(1, 2, 3).normal()),
    };
    const struct {
        int32_t lengthMode;
        const char16_t* lines;
    } inputs[] = {{0, u"10,20\n\n"}, {0, u"10,20,7\n-5,40\n"}, {1, u"10,20\n1500,2500\n"}};
    for (const auto& input : inputs) {
        const auto world = sideView(OdGeMatrix3d(), input.lengthMode, input.lines);
        ASSERT_GT(world.size(), 4u);
        for (size_t u = 0; u < std::size(ucses); ++u) {
            SCOPED_TRACE(testing::Message() << "UCS " << u << " mode " << input.lengthMode);
            const auto placed = sideView(ucses[u], input.lengthMode, input.lines);
            ASSERT_EQ(placed.size(), world.size());
            for (size_t i = 0; i < world.size(); ++i) {
                const OdGeTol tol(1e-6);
                EXPECT_TRUE(placed[i].first.isEqualTo(OdGePoint3d(world[i].first).transformBy(ucses[u]), tol)) << i;
                EXPECT_TRUE(placed[i].second.isEqualTo(OdGePoint3d(world[i].second).transformBy(ucses[u]), tol)) << i;
            }
        }
    }
    ovedSetCurrentUCS(OdGeMatrix3d());
}

TEST_F(SteelInsertTest, CoincidingPointsGiveNoMember)
{
    choose(u"EXT_IPE", u"IPE 200", 1);
    document.settings.lengthMode = 1;
    script(u"5,5\n5,5\n");
    EXPECT_EQ(document.insertSideView(), RTERROR);
    EXPECT_TRUE(model().empty());
}

TEST_F(SteelInsertTest, PassesRepeatTheInsertionAndTheDialogOnlyAfterACompletedOne)
{
    const struct {
        int32_t repeatInsert, repeatDlg;
        const char16_t* lines;
        int dialogs;
        size_t references;
    } cases[] = {
        {0, 0, u"0,0\n\n", 1, 1},
        {1, 0, u"0,0\n\n10,0\n\n^C\n", 1, 2},         // Esc ends the repetition
        {1, 1, u"0,0\n\n10,0\n\n^C\n", 1, 2},         // ... and the dialog does not come back
        {0, 1, u"0,0\n\n10,0\n\n20,0\n\n", 4, 3},     // the dialog comes back after each; the 4th is cancelled
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.repeatInsert << c.repeatDlg);
        reset();
        choose(u"EXT_IPE", u"IPE 200", 0);
        document.settings.axisCutHor = document.settings.axisCutVert = 0;
        document.settings.repeatInsert = c.repeatInsert;
        document.settings.repeatDlg = c.repeatDlg;
        script(c.lines);
        int dialogs = 0;
        RunInsertPasses(document, [&](YlSDocument&) { return ++dialogs <= 3; });
        EXPECT_EQ(dialogs, c.dialogs);
        EXPECT_EQ(modelOf<OdDbBlockReference>().size(), c.references);
    }
    // Cancel in the dialog inserts nothing.
    reset();
    choose(u"EXT_IPE", u"IPE 200", 0);
    RunInsertPasses(document, [](YlSDocument&) { return false; });
    EXPECT_TRUE(model().empty());
}

TEST_F(SteelInsertTest, TheDrawingContextRanksThePensAndFollowsTheUcs)
{
    const struct {
        int32_t weights[4];
        int32_t pens[4];
    } ranks[] = {{{0, 0, 0, 0}, {1, 1, 1, 1}}, {{50, 35, 25, 18}, {4, 3, 2, 1}}, {{25, 25, 0, 50}, {2, 2, 1, 3}}};
    for (const auto& r : ranks) {
        std::copy(std::begin(r.weights), std::end(r.weights), document.styleLineWeight);
        document.readDrawingContext();
        EXPECT_EQ(std::vector<int32_t>(document.stylePenWidth, document.stylePenWidth + 4),
                  std::vector<int32_t>(r.pens, r.pens + 4));
    }

    // A UCS turned by 30 degrees: the section is turned with it and its grip offset too; a side view
    // with Enter runs along the UCS X axis.
    const double turn = M_PI / 6;
    ASSERT_TRUE(ovedSetCurrentUCS(OdGeMatrix3d::rotation(turn, OdGeVector3d::kZAxis)));
    reset();
    EXPECT_TRUE(document.ucsXAxis.isEqualTo(OdGeVector3d(std::cos(turn), std::sin(turn), 0), OdGeTol(1e-12)));
    EXPECT_NEAR(angleInPlane(OdGeVector3d::kXAxis, document.ucsXAxis), turn, 1e-12);
    choose(u"EXT_IPE", u"IPE 200", 0);
    document.settings.insertPoint = 0;
    document.settings.axisCutHor = document.settings.axisCutVert = 0;
    script(u"0,0\n\n");  // the UCS origin is the world's
    ASSERT_EQ(document.insertCrossSection(), RTNORM);
    auto refs = modelOf<OdDbBlockReference>();
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_NEAR(refs[0]->rotation(), turn, 1e-9);
    // The corner (-50, 100) of the section, turned with the UCS, lies on the picked point.
    const OdGePoint3d corner = OdGePoint3d(-50, 100, 0).transformBy(refs[0]->blockTransform());
    EXPECT_TRUE(corner.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(1e-9))) << corner.x << " " << corner.y;

    reset();
    choose(u"EXT_IPE", u"IPE 200", 1);
    document.settings.lengthMode = 0;
    document.settings.length = 2000;
    document.settings.viewAngle = 0;
    script(u"0,0\n\n");
    ASSERT_EQ(document.insertSideView(), RTNORM);
    bool along = false;
    for (auto& line : modelOf<OdDbLine>()) {
        const OdGeVector3d run = line->endPoint() - line->startPoint();
        if (std::fabs(run.length() - 2000) < 1e-6) {
            along = true;
            EXPECT_TRUE(run.normal().isEqualTo(document.ucsXAxis, OdGeTol(1e-9)));
        }
    }
    EXPECT_TRUE(along);
    ovedSetCurrentUCS(OdGeMatrix3d());
}

// What the insertions leave reads back whole from a saved drawing, in the strict mode of the reader.
TEST_F(SteelInsertTest, TheDrawingReadsBackStrictly)
{
    choose(u"EXT_IPE", u"IPE 200", 0);
    script(u"0,0\n\n");
    ASSERT_EQ(document.insertCrossSection(), RTNORM);
    choose(u"EXT_HEB", u"HEB 300", 2);
    document.settings.lengthMode = 1;
    script(u"0,3000\n6000,3000\n");
    ASSERT_EQ(document.insertSideView(), RTNORM);
    const size_t written = model().size();

    const std::vector<OdUInt8> bytes = odDbSaveDrawing(drawing());
    OdDbFileReadOptions options;
    options.strict = true;
    std::vector<OdString> warnings;
    options.warnings = &warnings;
    OdDbDatabasePtr back = odDbLoadDrawing(bytes.data(), bytes.size(), options);
    ASSERT_FALSE(back.isNull());
    EXPECT_TRUE(warnings.empty());
    std::vector<OdDbEntityPtr> entities = entitiesOf(back->getModelSpaceId());
    EXPECT_EQ(entities.size(), written);
    size_t withData = 0;
    for (OdDbEntityPtr& e : entities) withData += !xdataTexts(e.get()).empty();
    EXPECT_EQ(withData, 2u);  // the section's reference and the side view's axis
    OdDbBlockTablePtr blocks = back->getBlockTableId().safeOpenObject();
    EXPECT_FALSE(blocks->getAt(u"TZ_S_EXT_IPEIPE 200").isNull());
}

// The data folders come in Windows form ("...\\Dat\\PemmetProfiles2012.sqlite"), which SQLite cannot open
// by itself.
TEST(SteelDatabasePath, TheWindowsFormOfThePathOpens)
{
    std::u16string path = win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/DAT/PemmetProfiles2012.sqlite");
    const size_t cut = path.rfind(u"/DAT/");
    path.replace(cut, 5, u"\\dat\\");
    YlSDocument document;
    EXPECT_TRUE(document.loadProfiles(path, 1029)) << win::utf16ToUtf8(path);
    EXPECT_NE(document.getRoot()->findProfile(u"EXT_IPE"), nullptr);
    YlSDocument missing;
    EXPECT_FALSE(missing.loadProfiles(path + u"x", 1029));
}

// The plug-in itself, loaded as the loader loads it, its command called by name.
TEST_F(SteelInsertTest, TheCommandNeedsItsResourceLibraryAndLeavesTheResourceModuleAsItWas)
{
    using Command = void (*)();
    const HINSTANCE before = AfxGetResourceHandle();
    const std::filesystem::path plugin = std::filesystem::path(ORVA_BIN_DIR) / "PvReoSteel.orx";
    ASSERT_TRUE(std::filesystem::exists(plugin));

    // Beside a plug-in without its resource library the command shows nothing at all; with the library
    // but without the product definition (config.ini) the run ends quietly as well, before any dialog.
    const std::filesystem::path alone = std::filesystem::temp_directory_path() / ("orva-steel-alone-" + std::to_string(::getpid()));
    std::filesystem::create_directories(alone);
    std::filesystem::create_symlink(plugin, alone / "PvReoSteel.orx");
    for (const bool withResources : {false, true}) {
        SCOPED_TRACE(withResources);
        if (withResources) std::filesystem::create_symlink(plugin.parent_path() / "PvReoSteel.tzr", alone / "PvReoSteel.tzr");
        HMODULE module = LoadLibraryW(win::utf8ToUtf16((alone / "PvReoSteel.orx").string()).c_str());
        ASSERT_NE(module, nullptr) << win::moduleLoadError();
        auto command = reinterpret_cast<Command>(GetProcAddress(module, "InsertS_cmd"));
        ASSERT_NE(command, nullptr);
        ui::script::clear();
        ASSERT_TRUE(ui::script::load(u"cancel\n"));
        command();
        EXPECT_EQ(ui::script::pendingCount(), 1u) << "no dialog";
        EXPECT_EQ(AfxGetResourceHandle(), before);
        EXPECT_EQ(GetModuleHandleW(u"PvReoSteel.tzr"), nullptr) << "the library is freed";
        FreeLibrary(module);
    }
    std::filesystem::remove_all(alone);

    // With it, the dialog comes; Cancel there inserts nothing and the resource module is restored.
    HMODULE module = LoadLibraryW(win::utf8ToUtf16(plugin.string()).c_str());
    ASSERT_NE(module, nullptr) << win::moduleLoadError();
    auto command = reinterpret_cast<Command>(GetProcAddress(module, "InsertS_cmd"));
    ASSERT_NE(command, nullptr);
    ui::script::clear();
    ASSERT_TRUE(ui::script::load(u"cancel\n"));
    command();
    EXPECT_EQ(ui::script::pendingCount(), 0u) << "the dialog took the answer";
    EXPECT_EQ(AfxGetResourceHandle(), before);
    EXPECT_TRUE(model().empty());
    FreeLibrary(module);
}

}  // namespace
