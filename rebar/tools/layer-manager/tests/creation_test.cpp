// Layers of the layer standard in a drawing: made under a key word's group with the user's colour and
// linetype, checked, found without regard to case, and renamed with their group after an accepted
// groups dialog (the dialog library in bin, driven by the scripted user), or left alone when it is cancelled.
#include <gtest/gtest.h>

#include "DbSymbolTable.h"
#include "ProcAddress.h"
#include "layer_env.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/registry.h"
#include "win/text.h"

namespace {

class LayerCreation : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = YlRcLayerManager::createObject();
        ASSERT_TRUE(manager->readBDT(u"BLAYKEY.BDT"));
        ASSERT_TRUE(manager->readBIN());
        manager->setActKeyWord(u"FORMWORK");
        manager->setActGroup(u"FORMWORK_");
    }
    OdDbLayerTablePtr table() { return drawing.get()->getLayerTableId().safeOpenObject(OdDb::kForWrite); }
    OdDbLayerTableRecordPtr layer(const char16_t* name)
    {
        return OdDbLayerTableRecord::cast(table()->getAt(OdString(name)).openObject());
    }
    std::u16string linetypeOf(const char16_t* name)
    {
        OdDbLinetypeTableRecordPtr lt = OdDbLinetypeTableRecord::cast(layer(name)->linetypeObjectId().openObject());
        return lt.isNull() ? u"" : win::toUpper(std::u16string_view(lt->getName().c_str()));
    }
    OdDbObjectId make(const char16_t* user, uint16_t position, uint16_t colour = 0, const char16_t* linetype = nullptr)
    {
        return manager->makeLayer(drawing.get(), table().get(), user, position, colour, linetype);
    }
    StandardFolder folder;
    ScratchDrawing drawing;
    YlRcLayerManagerPtr manager;
};

}  // namespace

TEST_F(LayerCreation, ALayerIsMadeUnderTheGroupAndItsUserRecorded)
{
    const OdDbObjectId made = make(u"p1", 2);
    ASSERT_FALSE(made.isNull());
    OdDbLayerTableRecordPtr p1 = layer(u"BAR_p1");
    ASSERT_FALSE(p1.isNull());
    EXPECT_EQ(std::u16string(p1->getName().c_str()), u"BAR_p1");  // the case as passed
    EXPECT_FALSE(p1->isOff());
    EXPECT_FALSE(p1->isFrozen());
    EXPECT_FALSE(p1->isLocked());
    EXPECT_TRUE(p1->isPlottable());
    EXPECT_FALSE(p1->VPDFLT());
    EXPECT_EQ(p1->colorIndex(), 7);
    EXPECT_EQ(linetypeOf(u"BAR_p1"), u"CONTINUOUS");
    EXPECT_EQ(std::u16string(manager->findUser(u"p1", u"BAR")), u"P1");  // recorded in upper case
    EXPECT_EQ(make(u"P1", 2), made);
    // Position 0 is the active key word and group.
    EXPECT_TRUE(layer(u"FORMWORK_OUTLINE").isNull());
    ASSERT_FALSE(make(u"OUTLINE", 0).isNull());
    EXPECT_EQ(layer(u"FORMWORK_OUTLINE")->colorIndex(), 7);
    EXPECT_EQ(OdDbLayerTableRecordPtr(layer(u"bar_p1"))->objectId(), made);
    // A name no layer can have is refused.
    EXPECT_TRUE(make(std::u16string(260, u'X').c_str(), 2).isNull());
}

TEST_F(LayerCreation, ColourAndLinetypeComeFromTheCallOrTheUser)
{
    struct Case {
        const char* name;
        const char16_t* user;
        uint16_t recordedColour;  // 0: not recorded before
        uint16_t colour;
        const char16_t* linetype;
        uint16_t layerColour;
        const char16_t* layerLinetype;
        uint16_t userColour;  // recorded afterwards
    } cases[] = {
        {"colour 300 is recorded, the layer gets 7", u"C300", 0, 300, nullptr, 7, u"CONTINUOUS", 300},
        {"the user's colour", u"C5", 5, 0, nullptr, 5, u"CONTINUOUS", 5},
        {"a user of colour 0 is recorded again with 7", u"C0", 99, 0, u"DASHED", 7, u"DASHED", 7},
        {"a linetype the drawing lacks comes from the host's file", u"LT", 0, 2, u"HIDDEN", 2, u"HIDDEN", 2},
        {"a linetype nobody has is CONTINUOUS", u"NOLT", 0, 2, u"NOSUCHLINETYPE", 2, u"CONTINUOUS", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.recordedColour)
            manager->appendDataUser(manager->userSets(), 2, 3, c.user, c.recordedColour == 99 ? 0 : c.recordedColour,
                                    u"CONTINUOUS");
        ASSERT_FALSE(make(c.user, 2, c.colour, c.linetype).isNull());
        const std::u16string name = u"BAR_" + std::u16string(c.user);
        EXPECT_EQ(layer(name.c_str())->colorIndex(), c.layerColour);
        EXPECT_EQ(linetypeOf(name.c_str()), c.layerLinetype);
        EXPECT_EQ(manager->findColorUser(c.user, uint16_t(2)), c.userColour);
    }
}

TEST_F(LayerCreation, CheckGivesAnExistingLayerItsColourAndLinetype)
{
    ASSERT_FALSE(make(u"MAIN", 2).isNull());
    EXPECT_EQ(layer(u"BAR_MAIN")->colorIndex(), 1);
    EXPECT_EQ(manager->checkLayer(drawing.get(), table().get(), u"main", 2, 0, u"DASHED"), 0);
    EXPECT_EQ(layer(u"BAR_MAIN")->colorIndex(), 7);
    EXPECT_EQ(linetypeOf(u"BAR_MAIN"), u"DASHED");
    EXPECT_EQ(manager->checkLayer(drawing.get(), table().get(), u"main", 2, 3, u"NOSUCH"), 0);
    EXPECT_EQ(layer(u"BAR_MAIN")->colorIndex(), 3);
    EXPECT_EQ(linetypeOf(u"BAR_MAIN"), u"CONTINUOUS");
    EXPECT_EQ(manager->checkLayer(drawing.get(), table().get(), u"NOSUCH", 2, 3, nullptr), 0);  // nothing to check
    EXPECT_TRUE(manager->isExists(drawing.get(), u"DASHED"));
    EXPECT_FALSE(manager->isExists(drawing.get(), u"NOSUCH"));
}

namespace {

// The dialog library in bin, driven by the scripted user.
class WithDialogs : public LayerCreation {
protected:
    void SetUp() override
    {
        LayerCreation::SetUp();
        registry = std::filesystem::temp_directory_path() / ("orva-layer-creation-" + std::to_string(::getpid()) + ".db");
        win::registrySetPath(registry.string());
        ui::script::clear();
    }
    void TearDown() override
    {
        ui::script::clear();
        win::registrySetPath("");
        std::filesystem::remove(registry);
    }
    void script(const char16_t* actions)
    {
        std::string error;
        ASSERT_TRUE(ui::script::load(actions, &error)) << error;
    }
    std::filesystem::path registry;
};

// The groups dialog: the bars' layer name opens their user layer sets, whose group becomes STEEL_.
constexpr const char16_t* kSteelGroup = u"expect 1024 { type 1016 \"STEEL_\"; key 1016 enter; ok }\ncell 1046 1 1\n";

}  // namespace

TEST_F(WithDialogs, AnAcceptedGroupRenamesItsLayersAndWritesTheStandard)
{
    for (const char16_t* name : {u"BAR_P1", u"bar_p2", u"BARX", u"STEEL_TAKEN", u"BAR_TAKEN"}) {
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        table()->add(record.get());
    }
    manager->setFileBIN(u"BLAYUSER.BIN");
    // The drawing's layers into the user lists first: the users go to their own file.
    script((u"click 1041\n" + std::u16string(kSteelGroup) + u"ok\n").c_str());
    EXPECT_EQ(manager->setKeyWords(1), 1);
    for (const char16_t* name : {u"STEEL_P1", u"STEEL_p2", u"BARX", u"STEEL_TAKEN", u"BAR_TAKEN"})
        EXPECT_FALSE(layer(name).isNull()) << win::utf16ToUtf8(name);
    EXPECT_TRUE(layer(u"BAR_P1").isNull());
    EXPECT_EQ(std::u16string(manager->findGroupKeyWord(2)), u"STEEL_");
    // The accepted standard is written: the key words to their file, the users to the dialog's user file.
    YlRcLayerManagerPtr back = YlRcLayerManager::createObject();
    ASSERT_TRUE(back->readBDT(u"BLAYKEY.BDT"));
    EXPECT_EQ(std::u16string(back->findGroupKeyWord(2)), u"STEEL_");
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "BLAYALT.BIN"));
}

TEST_F(WithDialogs, ACancelledLayerSetPutsTheStandardBack)
{
    OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
    record->setName(OdString(u"BAR_P1"));
    table()->add(record.get());
    manager->setFileBIN(u"BLAYUSER.BIN");
    const std::string keys = folder.read("BLAYKEY.BDT"), users = folder.read("BLAYUSER.BIN");
    script((std::u16string(kSteelGroup) + u"cancel\n").c_str());
    EXPECT_EQ(manager->setKeyWords(1), 0);
    EXPECT_EQ(std::u16string(manager->findGroupKeyWord(2)), u"BAR_");
    EXPECT_EQ(std::u16string(manager->FileBIN()), u"BLAYUSER.BIN");
    EXPECT_EQ(std::u16string(manager->FileBDT()), u"BLAYKEY.BDT");
    EXPECT_EQ(manager->findColorUser(u"MAIN", uint16_t(2)), 1);
    EXPECT_EQ(std::u16string(manager->actKeyWord()), u"FORMWORK");
    EXPECT_FALSE(layer(u"BAR_P1").isNull());
    EXPECT_EQ(folder.read("BLAYKEY.BDT"), keys);
    EXPECT_EQ(folder.read("BLAYUSER.BIN"), users);
    // The other two dialogs: the bars' third user chosen, and the user layer sets accepted.
    script(u"cell 1001 2 0\nok\n");
    char16_t text[10] = {};
    EXPECT_EQ(manager->getExtentGroup(2, text, 9, false, 0, 1), 1);
    EXPECT_EQ(std::u16string(text), u"BAR_DIST");  // nine characters with the terminator
    script(u"ok\n");
    EXPECT_EQ(manager->setGroupParams(2, 5, 0), 1);
}
