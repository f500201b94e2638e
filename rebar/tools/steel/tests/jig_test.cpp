// The placement jig driven by script lines in the host of the test's process, and the profile layers of
// a scratch drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "DbDatabase.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "OvHost.h"
#include "ReoSteelJig.h"
#include "SteelShared.h"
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

void script(const char16_t* lines)
{
    ovhost::scriptClear();
    ovhost::scriptAppend(lines);
    ovhost::clearOutput();
}

TEST(SteelJig, PlacesAndTurnsTheEntityStageByStage)
{
    const struct {
        const char16_t* lines;
        bool placed;
        double angle;           // radians
        OdGePoint3d point;      // where the base point went
    } cases[] = {
        // A point and an angle in degrees; samples first, as the mouse moves.
        {u"drag 1,1\ndrag 2,2\n3,4\ndrag 0\n90\n", true, M_PI / 2, OdGePoint3d(3, 4, 0)},
        // Enter at the point stage puts the section back and asks again (the point answers the point, not
        // the angle); Enter at the angle takes the default.
        {u"drag 5,5\n\n3,4\n\n", true, M_PI / 6, OdGePoint3d(3, 4, 0)},
        // A typed number is radians as it stands.
        {u"3,4\n0.5 rad\n", true, 0.5, OdGePoint3d(3, 4, 0)},
        {u"3,4\nnone\n", true, 0.0, OdGePoint3d(3, 4, 0)},
        // As is a number that is not finite: no turn is made of it.
        {u"3,4\nnan\n", true, 0.0, OdGePoint3d(3, 4, 0)},
        {u"3,4\n-inf\n", true, 0.0, OdGePoint3d(3, 4, 0)},
        {u"3,4\n1e999\n", true, 0.0, OdGePoint3d(3, 4, 0)},
        // Escape at either stage cancels.
        {u"^C\n", false, 0.0, OdGePoint3d()},
        {u"3,4\n^C\n", false, 0.0, OdGePoint3d()},
    };
    for (const auto& c : cases) {
        OdDbLinePtr line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(1, 1, 0));
        line->setEndPoint(OdGePoint3d(11, 1, 0));
        ReoSteelJig jig(nullptr, OdString(u"\nPoint: "), OdString(u"\nAngle"), OdGePoint3d(1, 1, 0));
        jig.setDefaultAngle(M_PI / 6, true);
        jig.setEntity(line.get());
        script(c.lines);
        EXPECT_EQ(jig.run(), c.placed) << win::utf16ToUtf8(c.lines);
        if (!c.placed) continue;
        EXPECT_NEAR(jig.currentAngle(), c.angle, 1e-12);
        // The entity stands where the transform puts its created geometry, also after several samples.
        const OdGePoint3d end = OdGePoint3d(11, 1, 0).transformBy(jig.transform());
        EXPECT_TRUE(line->startPoint().isEqualTo(c.point)) << win::utf16ToUtf8(c.lines);
        EXPECT_TRUE(line->endPoint().isEqualTo(end));
        EXPECT_NEAR(line->endPoint().x, c.point.x + 10 * std::cos(c.angle), 1e-9);
        EXPECT_NEAR(line->endPoint().y, c.point.y + 10 * std::sin(c.angle), 1e-9);
    }
}

TEST(SteelJig, PromptsAndMissingStages)
{
    ReoSteelJig shown(nullptr, OdString(u"P"), OdString(u"\nAngle"), OdGePoint3d());
    shown.setDefaultAngle(M_PI / 2, true);
    EXPECT_EQ(std::u16string(shown.anglePrompt().c_str()), u"\nAngle <90.00>:");
    ReoSteelJig plain(nullptr, OdString(u"P"), OdString(u"A"), OdGePoint3d());
    plain.setDefaultAngle(1.0, false);
    EXPECT_EQ(std::u16string(plain.anglePrompt().c_str()), u"A");

    // No entity: nothing is asked.
    script(u"3,4\n");
    EXPECT_FALSE(plain.run());
    EXPECT_EQ(ovhost::output(), u"");

    // Empty prompts skip their stage: the entity stays where it was made.
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint(OdGePoint3d(1, 0, 0));
    ReoSteelJig none(nullptr, OdString(), OdString(), OdGePoint3d());
    none.setEntity(line.get());
    script(u"3,4\n");
    EXPECT_TRUE(none.run());
    EXPECT_TRUE(line->endPoint().isEqualTo(OdGePoint3d(1, 0, 0)));
}

TEST(SteelLayers, ProfileLayersAreMadeOnceWithTheirProperties)
{
    OdDbDatabasePtr db = OdDbDatabase::create();
    {
        // Only "dashed" is in the drawing; the axes keep a new layer's Continuous.
        OdDbLinetypeTablePtr linetypes = db->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
        dashed->setName(OdString(u"DASHED"));
        linetypes->add(dashed.get());
    }
    const OdDbObjectId dashedId = FindLinetypeId(db.get(), u"dashed");
    ASSERT_FALSE(dashedId.isNull());
    EXPECT_TRUE(FindLinetypeId(db.get(), u"dashdot").isNull());
    const OdDbObjectId defaultLinetype = db->getLinetypeContinuousId();
    ASSERT_FALSE(defaultLinetype.isNull());
    const struct {
        const char16_t* name;
        OdInt16 colour;
        OdDb::LineWeight weight;
        bool dashed;
    } cases[] = {
        {u"CSPROFILY_REZY", 4, OdDb::kLnWt050, false},
        {u"csprofily_pohledy", 2, OdDb::kLnWt035, false},
        {u"CSPROFILY_SKRYTE", 7, OdDb::kLnWt025, true},
        {u"CSPROFILY_OSY", 1, OdDb::kLnWt018, false},
    };
    for (const auto& c : cases) {
        const OdDbObjectId id = GetOrCreateProfileLayer(db.get(), c.name);
        ASSERT_FALSE(id.isNull());
        EXPECT_EQ(GetOrCreateProfileLayer(db.get(), c.name), id);
        OdDbLayerTableRecordPtr layer = id.safeOpenObject();
        EXPECT_EQ(std::u16string(layer->getName().c_str()), c.name);
        EXPECT_EQ(layer->colorIndex(), c.colour);
        EXPECT_EQ(layer->lineWeight(), c.weight);
        // Without the text library the description stays empty.
        EXPECT_TRUE(layer->description().isEmpty());
        EXPECT_EQ(layer->linetypeObjectId(), c.dashed ? dashedId : defaultLinetype);
    }

    // A layer the drawing has already keeps its properties; any other name is a plain layer.
    OdDbDatabasePtr other = OdDbDatabase::create();
    {
        OdDbLayerTablePtr layers = other->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr axes = OdDbLayerTableRecord::createObject();
        axes->setName(OdString(u"CSProfily_Osy"));
        axes->setColorIndex(3);
        layers->add(axes.get());
    }
    OdDbLayerTableRecordPtr kept = GetOrCreateProfileLayer(other.get(), kLayerAxes).safeOpenObject();
    EXPECT_EQ(kept->colorIndex(), 3);
    EXPECT_EQ(std::u16string(kept->getName().c_str()), u"CSProfily_Osy");
    OdDbLayerTableRecordPtr plain = GetOrCreateProfileLayer(other.get(), u"OTHER").safeOpenObject();
    EXPECT_EQ(plain->colorIndex(), OdDbLayerTableRecord::createObject()->colorIndex());
    EXPECT_TRUE(GetOrCreateProfileLayer(nullptr, kLayerAxes).isNull());
}

TEST(SteelLayers, TextsAreEmptyWithoutTheTextLibrary)
{
    OdString text(u"stale");
    EXPECT_EQ(std::u16string(LoadSteelText(text, 320)), u"");
    EXPECT_TRUE(text.isEmpty());
}

}  // namespace
