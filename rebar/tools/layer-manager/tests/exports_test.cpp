// The module's C interface over the working drawing: the drawing's manager made on first use and
// reconciled with the key-word file when read from a drawing, the layers of key words, the users and their
// conversion, linetypes, and the failure answers when there is no manager.
#include <gtest/gtest.h>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "HostScript.h"
#include "LayerExports.h"
#include "LayerFiles.h"
#include "layer_env.h"
#include "OvRxModule.h"
#include "sds.h"
#include "ui/script.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

// Each test runs on a new fixture object, so it starts with its own standard folder and its own
// empty drawing, and no manager exists until an export makes one. The helpers read the drawing
// directly instead of going through the exports, so a wrong export cannot hide its own result.
class Exports : public ::testing::Test {
protected:
    // The message log belongs to the process, not to the fixture. Tests that expect exactly one
    // entry, or read entry 0, would otherwise see the messages of an earlier test.
    void SetUp() override { win::msgBoxClear(); }
    OdDbDatabase* db() const { return drawing.get(); }
    OdDbLayerTableRecordPtr layer(const char16_t* name)
    {
        // A missing name gives a null id and from that a null record, so callers test isNull() for
        // absence and dereference just the layers they expect to exist.
        OdDbLayerTablePtr table = db()->getLayerTableId().safeOpenObject();
        return OdDbLayerTableRecord::cast(table->getAt(OdString(name)).openObject());
    }
    OdDbObjectId addLayer(const char16_t* name, bool locked = false)
    {
        OdDbLayerTablePtr table = db()->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::createObject();
        record->setName(OdString(name));
        record->setIsLocked(locked);
        // Colour 4 marks layers made by the test. When ReadUserLayer or CreateBLAYALT later turns
        // such a layer into a user, a user colour of 4 shows that it was taken from the layer and
        // is not the default 7.
        record->setColorIndex(4);
        return table->add(record.get());
    }
    OdDbObjectId addLine(const OdDbObjectId& layerId, const OdDbObjectId& space = OdDbObjectId())
    {
        // A null space means model space; the conversion test passes a block's id to place a line
        // outside it.
        OdDbBlockTableRecordPtr owner = (space.isNull() ? db()->getModelSpaceId() : space).safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr line = OdDbLine::createObject();
        // The defaults include the drawing's current layer, so they have to be set before
        // setLayer, or they would overwrite the layer asked for.
        line->setDatabaseDefaults(db());
        line->setLayer(layerId);
        return owner->appendOdDbEntity(line.get());
    }
    // The drawing's manager (the last entry of its dictionary), open in the mode, or null.
    YlRcLayerManagerPtr manager(OdDb::OpenMode mode = OdDb::kForRead)
    {
        OdDbDictionaryPtr named = db()->getNamedObjectsDictionaryId().safeOpenObject();
        OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
        if (inner.isNull()) return YlRcLayerManagerPtr();
        OdDbObjectId last;
        // The walk goes to the end so that the last entry wins. An empty dictionary leaves the id
        // null, and the answer is then null just as for a missing dictionary; hasEntry() tells the
        // two apart.
        for (OdDbDictionaryIteratorPtr it = inner->newIterator(); !it->done(); it->next()) last = it->objectId();
        return YlRcLayerManager::cast(last.openObject(mode));
    }
    bool hasEntry() const
    {
        OdDbDictionaryPtr named = db()->getNamedObjectsDictionaryId().safeOpenObject();
        return named->has(u"YLRCLAYERMANAGER");
    }
    std::u16string layerName(OdDbStub* id)
    {
        OdDbLayerTableRecordPtr record = OdDbLayerTableRecord::cast(OdDbObjectId(id).openObject());
        return record.isNull() ? u"<none>" : record->getName().c_str();
    }
    // The names come in list order, each followed by a semicolon, so one comparison checks order,
    // duplicates and missing users together. A key word without a set or without users gives an
    // empty string.
    std::u16string users(uint16_t keyWord)
    {
        std::u16string out;
        YlRcLayerManagerPtr m = manager();
        const TZdataBIN* set = YlRcLayerManager::userSetAt(m->userSets(), keyWord);
        for (const TZkeyUser* u = set ? set->users : nullptr; u; u = u->next) out += std::u16string(u->name()) + u";";
        return out;
    }
    StandardFolder folder;
    ScratchDrawing drawing;
};

// GetKeyWordLayers takes a plain function with no context argument, so listLayer can hand its
// names to the test only through a global. The test clears it before the call.
std::vector<std::u16string> g_listed;

std::u16string sharedTextForTest(int id)
{
    char16_t buffer[512] = {};
    CallTzODBCStringW(13, id, buffer, 512, 0, nullptr, 0);
    return buffer;
}
void listLayer(const char16_t* name) { g_listed.push_back(name); }

}  // namespace

TEST_F(Exports, TheDrawingGetsItsManagerAtTheFirstCallWithTheFirstKeyWordActive)
{
    EXPECT_FALSE(hasEntry());
    // An empty name stands for the actual user of the key word: key word 2 has the group BAR_ and
    // the user MAIN, which gives BAR_MAIN. Colour 0 and a null linetype leave both to that user,
    // hence colour 1 on the layer.
    OdDbStub* made = MakeConcreteLayer(u"", 2, 0, nullptr);
    EXPECT_EQ(layerName(made), u"BAR_MAIN");
    EXPECT_EQ(layer(u"BAR_MAIN")->colorIndex(), 1);
    YlRcLayerManagerPtr m = manager();
    ASSERT_FALSE(m.isNull());
    // The request was for key word 2, yet key word 1 is active: making a layer for a given key
    // word does not activate it.
    EXPECT_EQ(std::u16string(m->actKeyWord()), u"FORMWORK");
    EXPECT_EQ(std::u16string(m->actGroup()), u"FORMWORK_");
    EXPECT_FALSE(m->isFirst());
    EXPECT_EQ(m->NrKeyWord(), 17);
}

TEST_F(Exports, TheNameOfMakeConcreteLayerIsAUserOrALayerOfTheGroup)
{
    struct Case {
        const char16_t* name;
        uint16_t keyWord;
        const char16_t* layer;
    } cases[] = {
        {u"BAR_STIRRUPS", 2, u"BAR_STIRRUPS"},  // not prefixed twice
        {u"BAR_", 2, u"BAR_BAR_"},              // a name as long as the group stays whole
        {u"NEWSET", 2, u"BAR_NEWSET"},
        {u"", 0, u"BAR_OUTLINE"},               // key word 1's user, the active group's layer
    };
    // Makes BAR_ the active group for the last case. There the name comes from key word 1
    // (OUTLINE) but the group from the active key word, so the layer is BAR_OUTLINE and not
    // FORMWORK_OUTLINE.
    ASSERT_EQ(SetActKeyWord(2), 1);
    for (const Case& c : cases) EXPECT_EQ(layerName(MakeConcreteLayer(c.name, c.keyWord, 0, nullptr)), c.layer);
    // The three users of the file keep their places and new ones are appended in the order of the
    // calls. BAR_STIRRUPS adds nothing, because without its group it is the known user STIRRUPS;
    // OUTLINE lands in the set of the active key word.
    EXPECT_EQ(users(2), u"MAIN;STIRRUPS;DISTRIBUTION;BAR_;NEWSET;OUTLINE;");
    YlRcLayerManagerPtr m = manager();
    // A user first seen with colour 0 and no linetype is recorded with 7 and CONTINUOUS.
    EXPECT_EQ(m->findColorUser(u"NEWSET", uint16_t(2)), 7);
    EXPECT_EQ(std::u16string(m->findLtpNameUser(u"NEWSET", uint16_t(2))), u"CONTINUOUS");
}

TEST_F(Exports, WithoutTheStandardFilesTheEntryIsLeftEmptyAndErasedAtTheNextLookUp)
{
    std::filesystem::remove(folder.path() / "BLAYKEY.BDT");
    // The failed call has already put its dictionary into the drawing but no manager in it. This
    // state has to be checked before the next export runs, since that look-up removes the
    // dictionary again.
    EXPECT_EQ(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    EXPECT_TRUE(hasEntry());
    EXPECT_TRUE(manager().isNull());
    EXPECT_EQ(SetActKeyWord(2), 0);
    EXPECT_FALSE(hasEntry());
    // The failure answers without a manager.
    char16_t buffer[20] = u"kept";
    // The failure value differs from export to export: mostly 0, but -1 for ParamsGroup and
    // DeleteConcreteLayer, and the usable colour 7 for FindColorUser. The text buffer must stay
    // untouched, which its starting text "kept" proves at the end.
    EXPECT_EQ(GetGroupLayerName(2, buffer, 20, 1, 0), 0);
    EXPECT_EQ(GetKeyWordUser(u"BAR_MAIN", 2, buffer), 0);
    EXPECT_EQ(GetKeyWordLayers(listLayer, 2), 0);
    int32_t colour = -1;
    EXPECT_EQ(GetParamsGroup(2, nullptr, &colour, nullptr), 0);
    EXPECT_EQ(ParamsGroup(2, 0), -1);
    EXPECT_EQ(DeleteConcreteLayer(u"MAIN", 1, 2, 1), -1);
    EXPECT_EQ(FindColorUser(nullptr, u"MAIN", 2), 7);
    EXPECT_EQ(SetActualUser(2, 1), 0);
    EXPECT_EQ(std::u16string(buffer), u"kept");
    // With the files back, the next call makes the manager.
    std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / "BIN" / "BLAYKEY.BDT", folder.path() / "BLAYKEY.BDT");
    EXPECT_EQ(layerName(MakeConcreteLayer(u"", 2, 0, nullptr)), u"BAR_MAIN");
}

TEST_F(Exports, OfTwoManagersTheLastInSortedOrderIsTheDrawings)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    YlRcLayerManagerPtr other = YlRcLayerManager::createObject();
    ASSERT_TRUE(other->readBDT(u"BLAYKEY.BDT"));
    ASSERT_TRUE(other->readBIN());
    // The changed group is the mark that tells the two managers apart: a layer ZZBAR_MAIN can come
    // only from this one, while the first would give BAR_MAIN.
    other->saveParamsKeyWord(2, u"ZZBAR_");
    {
        OdDbDictionaryPtr named = db()->getNamedObjectsDictionaryId().safeOpenObject();
        OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForWrite));
        // The key ZZZ sorts behind YLRCLAYERMANAGER, so this manager becomes the last entry. A key
        // that sorts before it would leave the first manager in charge.
        inner->setAt(u"ZZZ", other.get());
    }
    other.release();
    EXPECT_EQ(layerName(MakeConcreteLayer(u"", 2, 0, nullptr)), u"ZZBAR_MAIN");
}

TEST_F(Exports, AManagerReadFromADrawingIsReconciledWithTheKeyWordFileOnce)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    std::vector<OdString> warnings;
    OdDbFileReadOptions strict;
    strict.strict = true;
    strict.warnings = &warnings;
    // The drawing is saved once, before the loop, so the cases load the same bytes with the same
    // BAR_ groups and differ only in the key-word file they meet.
    const std::vector<OdUInt8> saved = odDbSaveDrawing(db());
    struct Case {
        const char* name;
        const char16_t* barGroup;  // in the key-word file: null keeps it, "" removes the file
        const char16_t* layer;     // the bars' layer once the request goes on
    } cases[] = {{"the same groups", nullptr, u"BAR_MAIN"},
                 {"the bars' group differs: the layer-set dialog", u"STEEL_", u"STEEL_MAIN"},
                 {"no key-word file: the layer-set dialog", u"", u"BAR_MAIN"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the changed or removed key-word file of one case out of
        // the next.
        StandardFolder own;
        if (c.barGroup && !*c.barGroup) std::filesystem::remove(own.path() / "BLAYKEY.BDT");
        if (c.barGroup && *c.barGroup) {
            YlRcLayerManagerPtr edit = YlRcLayerManager::createObject();
            ASSERT_TRUE(edit->readBDT(u"BLAYKEY.BDT"));
            edit->saveParamsKeyWord(2, c.barGroup);
            ASSERT_TRUE(edit->writeBDT(u"BLAYKEY.BDT"));
        }
        OdDbDatabasePtr back = odDbLoadDrawing(saved.data(), saved.size(), strict);
        ASSERT_FALSE(back.isNull());
        EXPECT_TRUE(warnings.empty());
        OdDbDatabase* previous = hostDatabase();
        // The exports take no drawing and use the host's working one, so the loaded drawing has to
        // be made current. The previous one is put back at the end of the pass, before the loaded
        // drawing is destroyed with its pointer.
        oddbHostAppServices()->setWorkingDatabase(back.get());
        OdDbDictionaryPtr named = back->getNamedObjectsDictionaryId().safeOpenObject();
        OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
        ASSERT_FALSE(inner.isNull());
        YlRcLayerManagerPtr read = YlRcLayerManager::cast(inner->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
        ASSERT_FALSE(read.isNull());
        // isFirst() is what asks for the reconciliation: true on a manager just read from a
        // drawing, and false once a request has gone through. A manager made by an export has it
        // false from the start.
        EXPECT_TRUE(read->isFirst());
        EXPECT_EQ(read->NrKeyWord(), 17);
        read.release();
        // With equal groups no dialog comes up and the request goes straight on. In the other two
        // cases it must first stop with no layer and leave isFirst() true, or the user would not
        // be asked again.
        if (c.barGroup) {
            // The groups dialog in view mode, cancelled by a scripted user without actions: no layer, and
            // the next request asks again.
            ui::script::clear();
            EXPECT_EQ(layerName(MakeConcreteLayer(u"", 2, 0, nullptr)), u"<none>");
            read = YlRcLayerManager::cast(inner->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
            EXPECT_TRUE(read->isFirst());
            read.release();
            // Accepted after opening the key-word file (the drawing's standard when there is none).
            ASSERT_TRUE(ui::script::load(u"expect 86 { ok }\nclick 1006\nok\n"));
        }
        // The layer name shows whose groups won. After the accepted dialog the bars follow the
        // file (STEEL_MAIN); without a file they keep the group saved in the drawing (BAR_MAIN).
        EXPECT_EQ(layerName(MakeConcreteLayer(u"", 2, 0, nullptr)), c.layer);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        ui::script::clear();
        read = YlRcLayerManager::cast(inner->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
        EXPECT_FALSE(read->isFirst());
        read.release();
        inner.release();
        named.release();
        oddbHostAppServices()->setWorkingDatabase(previous);
    }
    // Through DXF the layer standard does not travel: an empty manager comes back.
    const std::string dxf = odDbSaveDxf(db());
    OdDbDatabasePtr fromDxf = odDbLoadDxf(dxf.data(), dxf.size());
    ASSERT_FALSE(fromDxf.isNull());
    OdDbDictionaryPtr named = fromDxf->getNamedObjectsDictionaryId().safeOpenObject();
    OdDbDictionaryPtr inner = OdDbDictionary::cast(named->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
    ASSERT_FALSE(inner.isNull());
    YlRcLayerManagerPtr empty = YlRcLayerManager::cast(inner->getAt(u"YLRCLAYERMANAGER", OdDb::kForRead));
    ASSERT_FALSE(empty.isNull());
    // The entry and its object survive DXF but hold no key words, no users and no file name.
    // isFirst() is false too, unlike after loading a drawing.
    EXPECT_EQ(empty->keyWords(), nullptr);
    EXPECT_EQ(empty->userSets(), nullptr);
    EXPECT_EQ(empty->NrKeyWord(), 0);
    EXPECT_EQ(std::u16string(empty->FileBDT()), u"");
    EXPECT_FALSE(empty->isFirst());
}

TEST_F(Exports, GroupsUsersAndLayerNamesOfKeyWords)
{
    ASSERT_EQ(SetActKeyWord(2), 1);
    YlRcLayerManagerPtr m = manager();
    // Key words count from 1 to 17, and 0 stands for the active one, here 2. Number 18 lies past
    // the end and gives an empty group; GetPosKeyWord answers the same 18 for a prompt it does not
    // find.
    EXPECT_EQ(std::u16string(ActGroup(m.get(), 0)), u"BAR_");
    EXPECT_EQ(std::u16string(ActGroup(m.get(), 17)), u"TITLE_");
    EXPECT_EQ(std::u16string(FindGroupKeyWord(m.get(), 12)), u"DIM_");
    EXPECT_EQ(std::u16string(FindGroupKeyWord(m.get(), 18)), u"");
    EXPECT_EQ(std::u16string(FindNatPromptKeyWord(m.get(), 2)), LayerText(2));
    EXPECT_EQ(FindColorUser(m.get(), u"stirrups", 2), 3);
    // A null manager means the drawing's own, so the answer is the same 3. An unknown user has
    // colour 0 but still the linetype CONTINUOUS, so only the colour tells that it is missing.
    EXPECT_EQ(FindColorUser(nullptr, u"stirrups", 2), 3);
    EXPECT_EQ(FindColorUser(m.get(), u"none", 2), 0);
    EXPECT_EQ(std::u16string(FindLtpNameUser(m.get(), u"none", 2)), u"CONTINUOUS");
    EXPECT_EQ(GetPosKeyWord(m.get(), LayerText(12).c_str()), 12);
    EXPECT_EQ(GetPosKeyWord(m.get(), u"no such prompt"), 18);
    // Groups are compared whole and without regard to case: "bar_" is taken, while "BAR" without
    // the underscore is a different group.
    EXPECT_EQ(TestDuplGroup(m.get(), u"bar_"), 1);
    EXPECT_EQ(TestDuplGroup(m.get(), u"BAR"), 0);
    m.release();

    // Mode 0 gives the group, 1 the group with the actual user, 2 the user alone. The maximum
    // counts the terminator: with 5, BAR_MAIN is cut to the four characters BAR_, and with 1 only
    // the terminator fits. A cut text still answers 1.
    struct Case {
        int32_t maximum;
        int32_t mode;
        const char16_t* text;
    } cases[] = {{100, 0, u"BAR_"}, {100, 1, u"BAR_MAIN"}, {100, 2, u"MAIN"}, {5, 1, u"BAR_"}, {1, 1, u""}};
    for (const Case& c : cases) {
        char16_t buffer[100] = u"####";
        EXPECT_EQ(GetGroupLayerName(2, buffer, c.maximum, c.mode, 0), 1);
        EXPECT_EQ(std::u16string(buffer), c.text) << c.maximum << " " << c.mode;
    }
    char16_t user[260];
    EXPECT_EQ(GetKeyWordUser(u"BAR_MAIN", 2, user), 1);
    EXPECT_EQ(std::u16string(user), u"MAIN");
    int32_t colour = 0;
    // Outputs that are not wanted may be null; the colour is that of the actual user MAIN.
    EXPECT_EQ(GetParamsGroup(2, nullptr, &colour, nullptr), 1);
    EXPECT_EQ(colour, 1);
    g_listed.clear();
    EXPECT_EQ(GetKeyWordLayers(listLayer, 11), 1);
    EXPECT_EQ(g_listed, std::vector<std::u16string>{u"TEXT"});
    EXPECT_EQ(std::u16string(manager()->actKeyWord()), u"DESCRIPTION");  // made active
}

TEST_F(Exports, CheckLockLayerUnlocksForTheCommandAndLocksAgain)
{
    struct Case {
        bool locked;
    } cases[] = {{false}, {true}};
    for (const Case& c : cases) {
        OdDbObjectId id = addLayer(c.locked ? u"LOCKED" : u"OPEN", c.locked);
        int32_t state = 0;
        const int32_t before = ovhost::layerTableChangesApplied();
        // State 0 says that no unlocking went before, so mode 0 does nothing, even for the layer
        // that is locked at this moment.
        EXPECT_EQ(CheckLockLayer(db(), &id, 0, &state), 0);  // nothing to give back
        EXPECT_EQ(ovhost::layerTableChangesApplied(), before);
        EXPECT_EQ(CheckLockLayer(db(), &id, 1, &state), 0);
        EXPECT_EQ(state, c.locked ? 1 : 0);
        EXPECT_FALSE(OdDbLayerTableRecordPtr(id.openObject())->isLocked());
        EXPECT_EQ(CheckLockLayer(db(), &id, 0, &state), 0);
        EXPECT_EQ(OdDbLayerTableRecordPtr(id.openObject())->isLocked(), c.locked);
        // Mode 1 applies a table change whether or not the layer was locked, and mode 0 applies
        // one only when the state is 1. The open layer therefore counts 1 + 0, the locked one 1 +
        // 1.
        EXPECT_EQ(ovhost::layerTableChangesApplied(), before + (c.locked ? 2 : 1));
    }
    OdDbObjectId notALayer = db()->getModelSpaceId();
    int32_t state = 1;
    // An id of another kind of object answers 5 and a null id has its own code. With a null
    // drawing and a null id together the answer is 5, so the drawing is checked first.
    EXPECT_EQ(CheckLockLayer(db(), &notALayer, 1, &state), 5);
    OdDbObjectId none;
    EXPECT_EQ(CheckLockLayer(db(), &none, 1, &state), eNullObjectId);
    EXPECT_EQ(CheckLockLayer(nullptr, &none, 1, &state), 5);
}

TEST_F(Exports, LayerNamesWithAForbiddenCharacterAreRefusedWithTheMessage)
{
    // Backslash, colon, semicolon, space and the empty name pass; asterisk, double quote, bar and
    // backquote do not. A refused name brings exactly one message, and an accepted one brings
    // none.
    struct Case {
        const char16_t* name;
        int32_t result;
    } cases[] = {{u"", 1}, {u"Beams\\Upper:level;1 a", 1}, {u"a*b", 0}, {u"x\"y", 0}, {u"a|b", 0}, {u"a`b", 0}};
    for (const Case& c : cases) {
        win::msgBoxClear();
        EXPECT_EQ(CheckNameLayer(nullptr, c.name), c.result) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(win::msgBoxLog().size(), c.result ? 0u : 1u);
        if (!c.result) {
            EXPECT_EQ(win::msgBoxLog()[0].text, LayerText(38));
        }
    }
}

TEST_F(Exports, DeletingTheLayerOfAUser)
{
    ASSERT_NE(MakeConcreteLayer(u"STIRRUPS", 2, 0, nullptr), nullptr);
    ASSERT_NE(MakeConcreteLayer(u"DISTRIBUTION", 2, 0, nullptr), nullptr);
    // A layer still used stays, and so does its user.
    addLine(layer(u"BAR_DISTRIBUTION")->objectId());
    EXPECT_EQ(DeleteConcreteLayer(u"DISTRIBUTION", 2, 2, 1), -1);
    EXPECT_FALSE(layer(u"BAR_DISTRIBUTION").isNull());
    EXPECT_EQ(users(2), u"MAIN;STIRRUPS;DISTRIBUTION;");
    // An unused one goes with its user; the others keep their order.
    EXPECT_EQ(DeleteConcreteLayer(u"STIRRUPS", 1, 2, 1), 1);
    EXPECT_TRUE(layer(u"BAR_STIRRUPS").isNull());
    EXPECT_EQ(users(2), u"MAIN;DISTRIBUTION;");
    // A missing layer: with mode 1 the user still goes, with mode 0 nothing changes.
    EXPECT_EQ(DeleteConcreteLayer(u"BAR_NONE", 0, 2, 0), 0);
    EXPECT_EQ(users(2), u"MAIN;DISTRIBUTION;");
    // The user is removed by its position, not by its name. No user is called NONE, but position 1
    // of MAIN;DISTRIBUTION; is DISTRIBUTION, so that one goes although the answer is 0 for the
    // missing layer.
    EXPECT_EQ(DeleteConcreteLayer(u"NONE", 1, 2, 1), 0);
    EXPECT_EQ(users(2), u"MAIN;");
    // Key word 0 is the active key word (FORMWORK).
    ASSERT_NE(MakeConcreteLayer(u"HIDDEN", 1, 0, nullptr), nullptr);
    EXPECT_EQ(DeleteConcreteLayer(u"HIDDEN", 1, 0, 1), 1);
    EXPECT_EQ(users(1), u"OUTLINE;AXES;");
}

TEST_F(Exports, TheActualUserAndDeletingUsersWithTheirQuestion)
{
    ASSERT_EQ(SetActualUser(2, 0), 1);
    EXPECT_EQ(users(2), u"MAIN;STIRRUPS;DISTRIBUTION;");
    // The actual user is simply the first of the list. Choosing position 2 moves DISTRIBUTION to
    // the front, and MAIN and STIRRUPS follow in their old order.
    ASSERT_EQ(SetActualUser(2, 2), 1);
    EXPECT_EQ(users(2), u"DISTRIBUTION;MAIN;STIRRUPS;");
    ASSERT_EQ(SetActualUser(2, 9), 1);  // beyond the users: the order stays
    EXPECT_EQ(users(2), u"DISTRIBUTION;MAIN;STIRRUPS;");
    // The actual user is not deleted; No keeps the user; Yes deletes it and writes the user file.
    EXPECT_EQ(DeleteUser(nullptr, u"DISTRIBUTION", 0, 2), 2);
    ASSERT_EQ(win::msgBoxLog().size(), 1u);
    EXPECT_EQ(win::msgBoxLog()[0].text, LayerText(52));
    win::msgBoxClear();
    // The answer has to be queued before the call, because the question is asked and answered
    // inside DeleteUser.
    win::msgBoxPushAnswer(7);
    EXPECT_EQ(DeleteUser(nullptr, u"MAIN", 1, 2), 2);
    EXPECT_EQ(win::msgBoxLog()[0].text, LayerText(36));
    EXPECT_EQ(users(2), u"DISTRIBUTION;MAIN;STIRRUPS;");
    // Read after the refused attempts, so the difference found below comes from the confirmed
    // deletion alone.
    const std::string before = folder.read("BLAYUSER.BIN");
    win::msgBoxPushAnswer(6);
    EXPECT_EQ(DeleteUser(nullptr, u"MAIN", 1, 2), 0);  // no layer: the user goes
    EXPECT_EQ(users(2), u"DISTRIBUTION;STIRRUPS;");
    EXPECT_NE(folder.read("BLAYUSER.BIN"), before);
    YlRcLayerManagerPtr back = YlRcLayerManager::createObject();
    ASSERT_TRUE(back->readBIN());
    // The order of the users is written too, so the choice of the actual user survives in the
    // file.
    EXPECT_EQ(std::u16string(back->findActUser(uint16_t(2))), u"DISTRIBUTION");
}

TEST_F(Exports, ListsOfUsersAndLinetypes)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    YlRcLayerManagerPtr m = manager(OdDb::kForWrite);
    // The list belongs to the caller and is given back with DeleteArrayUser, which also accepts
    // null.
    TZlistUser* list = ArrayUsers(m.get(), 2);
    EXPECT_EQ(std::u16string(GetUser(list)), u"MAIN");
    EXPECT_EQ(std::u16string(GetUser(list->next->next)), u"DISTRIBUTION");
    DeleteArrayUser(list);
    delete YlRcLayerManager::userSetAt(m->userSets(), 3)->users;
    // The set stays in the manager after its users are deleted, so its pointer must be cleared
    // before ArrayUsers walks it again.
    YlRcLayerManager::userSetAt(m->userSets(), 3)->users = nullptr;
    list = ArrayUsers(m.get(), 3);  // nothing to list: one empty node
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(GetUser(list)), u"");
    EXPECT_EQ(list->next, nullptr);
    DeleteArrayUser(list);
    DeleteArrayUser(nullptr);

    // ArrayLtp has three sources: a manager without a file gives the linetypes of its users, a
    // file name gives the definitions in that file, and two nulls give the linetypes of the
    // drawing.
    TZArrayLtp* linetypes = ArrayLtp(m.get(), nullptr);
    int n = 0;
    for (const TZArrayLtp* l = linetypes; l; l = l->next) ++n;
    EXPECT_EQ(n, 20);  // one per user, duplicates kept
    DeleteArrayLtp(linetypes);
    // Only lines that begin with an asterisk count. The name runs to the first comma and keeps its
    // asterisk, and the description ends at the second comma. The last line has 301 characters
    // before its comma, so its first piece of 254 holds none and becomes a name as a whole.
    folder.write("TEST.LIN", "*ZIGZAG,Zig zag /\\/\\,ignored\nA,.5,-.25\n;comment\n*" + std::string(300, 'L') + ",long\n");
    const std::u16string file = win::utf8ToUtf16((folder.path() / "TEST.LIN").string());
    linetypes = ArrayLtp(nullptr, file.c_str());
    ASSERT_NE(linetypes, nullptr);
    EXPECT_EQ(std::u16string(linetypes->name()), u"*ZIGZAG");
    EXPECT_EQ(std::u16string(linetypes->description()), u"Zig zag /\\/\\");
    ASSERT_NE(linetypes->next, nullptr);  // a long line comes in pieces of 254 characters
    EXPECT_EQ(std::u16string(linetypes->next->name()).size(), 254u);
    DeleteArrayLtp(linetypes);
    EXPECT_EQ(ArrayLtp(nullptr, u"NOSUCH.LIN"), nullptr);
    linetypes = ArrayLtp(nullptr, nullptr);  // the drawing's linetypes without BYBLOCK and BYLAYER
    ASSERT_NE(linetypes, nullptr);
    for (const TZArrayLtp* l = linetypes; l; l = l->next) {
        EXPECT_NE(win::toUpper(std::u16string_view(l->name())), u"BYBLOCK");
        EXPECT_NE(win::toUpper(std::u16string_view(l->name())), u"BYLAYER");
    }
    EXPECT_EQ(win::toUpper(std::u16string_view(linetypes->name())), u"CONTINUOUS");
    DeleteArrayLtp(linetypes);
    m.release();

    // Linetypes loaded from a file and deleted while nothing uses them.
    EXPECT_EQ(LoadLtype(u"DASHDOT", u"orva.lin"), 1);
    EXPECT_EQ(LoadLtype(u"NOSUCH", u"orva.lin"), 0);
    // DeleteLtp answers 1 when the linetype is deleted, 0 when the drawing does not have it, and
    // -1 when something still uses it, as the layer of HIDDEN does below.
    EXPECT_EQ(DeleteLtp(u"DASHDOT"), 1);
    EXPECT_EQ(DeleteLtp(u"DASHDOT"), 0);
    ASSERT_NE(MakeConcreteLayer(u"HIDDEN", 1, 0, nullptr), nullptr);  // its linetype HIDDEN comes with it
    EXPECT_EQ(DeleteLtp(u"HIDDEN"), -1);
}

TEST_F(Exports, LayersOfTheGroupsBecomeUsersAndAreConverted)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    for (const char16_t* name : {u"BAR_OLD", u"bar_other", u"DIM_OWN", u"OUTSIDE"}) addLayer(name);
    YlRcLayerManagerPtr m = manager(OdDb::kForWrite);
    // Only layers that begin with the key word's group are listed, found without regard to case
    // but shown in their own: bar_other gives "other". Key word 0 lists the layers of all groups,
    // and OUTSIDE, which has none, is left out.
    TZDataCNV* bars = ReadLayerTable(m.get(), 2);
    std::u16string listed;
    for (TZDataCNV* r = bars; r; r = r->next) listed += std::u16string(GetItemCNV(r, 2)) + u";";
    EXPECT_EQ(listed, u"MAIN;OLD;other;");
    EXPECT_EQ(std::u16string(GetItemCNV(bars, 0)), LayerText(2));
    EXPECT_EQ(std::u16string(GetItemCNV(bars, 1)), u"BAR_");
    // Columns 3 and 4 describe the target. As long as they hold this text and an empty name,
    // RenameUserLayer leaves the layer alone, which the first call below relies on.
    EXPECT_EQ(std::u16string(GetItemCNV(bars, 3)), LayerText(65));
    EXPECT_EQ(std::u16string(GetItemCNV(bars, 4)), u"");
    TZDataCNV* all = ReadLayerTable(m.get(), 0);
    listed.clear();
    for (TZDataCNV* r = all; r; r = r->next) listed += std::u16string(r->keyWord()) + u":" + r->user() + u";";
    EXPECT_EQ(listed, u"BAR:MAIN;BAR:OLD;BAR:other;DIMENSION:OWN;");
    DeleteConvUser(all);

    // All targets left as they are: nothing changes.
    RenameUserLayer(m.get(), bars);
    EXPECT_FALSE(layer(u"BAR_OLD").isNull());
    // OLD to MAIN: the entities of model space move, the old layer goes; "other" to NEW is also used in a
    // block, so its layer stays for the block while model space moves to the new one.
    const OdDbObjectId onOld = addLine(layer(u"BAR_OLD")->objectId());
    const OdDbObjectId onOther = addLine(layer(u"bar_other")->objectId());
    OdDbObjectId block;
    {
        OdDbBlockTablePtr blocks = db()->getBlockTableId().safeOpenObject(OdDb::kForWrite);
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
        record->setName(u"DETAIL");
        block = blocks->add(record.get());
    }
    addLine(layer(u"bar_other")->objectId(), block);
    // Rows are found without regard to case: "old" meets OLD and "OTHER" meets other. MAIN already
    // has a layer, so the entities join it, while for NEW a layer and a user are made.
    ModifyUserData(bars, LayerText(2).c_str(), u"old", u"MAIN");
    ModifyUserData(bars, LayerText(2).c_str(), u"OTHER", u"NEW");
    RenameUserLayer(m.get(), bars);
    // The conversion does not free its rows, which is why the same list could serve both calls;
    // the caller frees it once at the end.
    DeleteConvUser(bars);
    m.release();
    EXPECT_TRUE(layer(u"BAR_OLD").isNull());
    EXPECT_FALSE(layer(u"bar_other").isNull());
    EXPECT_EQ(OdDbEntityPtr(onOld.openObject())->layer(), OdString(u"BAR_MAIN"));
    EXPECT_EQ(OdDbEntityPtr(onOther.openObject())->layer(), OdString(u"BAR_NEW"));
    EXPECT_EQ(std::u16string(manager()->findUser(u"NEW", u"BAR")), u"NEW");

    // The layers of the drawing's groups become users of their key words with the layers' colours.
    ReadUserLayer(12);
    EXPECT_EQ(manager()->findColorUser(u"OWN", uint16_t(12)), 4);
    EXPECT_EQ(manager()->findUser(u"OUTSIDE", u"DIMENSION"), nullptr);
}

TEST_F(Exports, TheAlternativeUserSetComesFromTheDrawingsLayers)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    addLayer(u"BAR_FROMDWG");
    addLayer(u"DIM_FROMDWG");
    YlRcLayerManagerPtr m = manager(OdDb::kForWrite);
    // The second argument takes the users from the drawing's layers, the third also keeps those of
    // the user file. They come back as DwgLayer() and FileLayer(), and the first of them switches
    // the file name to BLAYALT.BIN.
    CreateBLAYALT(m.get(), 1, 0);
    EXPECT_TRUE(m->DwgLayer());
    EXPECT_FALSE(m->FileLayer());
    EXPECT_EQ(std::u16string(m->FileBIN()), u"BLAYALT.BIN");
    EXPECT_EQ(std::u16string(m->findActUser(uint16_t(2))), u"MAIN");  // BAR_MAIN is a layer of the drawing
    EXPECT_EQ(m->findColorUser(u"FROMDWG", uint16_t(2)), 4);
    EXPECT_EQ(m->findColorUser(u"STIRRUPS", uint16_t(2)), 0);  // the file's users are not kept
    EXPECT_EQ(std::u16string(m->findActUser(uint16_t(12))), u"FROMDWG");
    // Key word 5 has no layer in this drawing, so it gets a made-up user, a text with the number
    // 1, instead of an empty set.
    EXPECT_EQ(std::u16string(m->findActUser(uint16_t(5))), LayerText(50) + u"1");
    CreateBLAYALT(m.get(), 0, 0);
    EXPECT_FALSE(m->DwgLayer());  // "From the drawing" unticked is stored
    EXPECT_EQ(std::u16string(m->FileBIN()), u"BLAYUSER.BIN");
    EXPECT_EQ(m->findColorUser(u"STIRRUPS", uint16_t(2)), 3);
    CreateBLAYALT(m.get(), 1, 1);  // keeping the file's users
    EXPECT_EQ(m->findColorUser(u"STIRRUPS", uint16_t(2)), 3);
    EXPECT_EQ(m->findColorUser(u"FROMDWG", uint16_t(2)), 4);
    EXPECT_TRUE(m->DwgLayer());
    EXPECT_TRUE(m->FileLayer());
    CreateBLAYALT(m.get(), 1, 0);  // the file's users switched off again
    EXPECT_TRUE(m->DwgLayer());
    EXPECT_FALSE(m->FileLayer());
}

TEST_F(Exports, KeyWordsFromAnotherFileOrDrawingReplaceTheOldOnlyWhenRead)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    YlRcLayerManagerPtr m = manager(OdDb::kForWrite);
    // A failing file or drawing keeps the key words.
    folder.write("BROKEN.BDT", "#BETON_LAYER_DEFINITION9");
    // The file has nothing but a header line. The old key words may be replaced only after a
    // complete read, so the count of 17 and the group BAR_ must survive both failures.
    EXPECT_EQ(OpenBDTFile(m.get(), u"BROKEN.BDT", nullptr), 0);
    EXPECT_EQ(OpenBDTFile(m.get(), nullptr, u"/no/such/drawing.dwg"), 0);
    EXPECT_EQ(m->NrKeyWord(), 17);
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(2)), u"BAR_");

    // Another key-word file, written by SaveBDTFile.
    SaveParamsKeyWord(m.get(), 2, u"STEEL_");
    EXPECT_EQ(SaveBDTFile(m.get(), u"OTHER.BDT", nullptr), 1);
    // Going back to BAR_ before opening makes the check mean something: STEEL_ can then come only
    // from the file. The file is found although the case differs, and its name is kept as passed.
    SaveParamsKeyWord(m.get(), 2, u"BAR_");
    EXPECT_EQ(OpenBDTFile(m.get(), u"other.bdt", nullptr), 1);
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(2)), u"STEEL_");
    EXPECT_EQ(std::u16string(m->FileBDT()), u"other.bdt");

    // Another drawing's key words: its file name becomes the key-word file, which is then never written.
    YlRcLayerManagerPtr drawingManager = YlRcLayerManager::createObject();
    ASSERT_TRUE(drawingManager->readBDT(u"BLAYKEY.BDT"));
    ASSERT_TRUE(drawingManager->readBIN());
    drawingManager->saveParamsKeyWord(12, u"DIMS_");
    OdDbDatabasePtr other = OdDbDatabase::create();
    {
        OdDbDictionaryPtr named = other->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
        OdDbDictionaryPtr inner = OdDbDictionary::createObject();
        named->setAt(u"YLRCLAYERMANAGER", inner.get());
        inner->setAt(u"YLRCLAYERMANAGER", drawingManager.get());
    }
    drawingManager.release();
    const std::u16string path = win::utf8ToUtf16((folder.path() / "OTHER.DWG").string());
    odDbWriteFile(other.get(), OdString(path.c_str()));
    EXPECT_EQ(OpenBDTFile(m.get(), nullptr, path.c_str()), 1);
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(12)), u"DIMS_");
    EXPECT_EQ(std::u16string(m->FileBDT()), path);
    EXPECT_EQ(std::u16string(m->actGroup()), u"FORMWORK_");
    const std::string drawingBytes = folder.read("OTHER.DWG");
    // The answer is true although nothing is written, so only the comparison of the bytes shows
    // that the drawing file was left alone.
    EXPECT_TRUE(m->writeBDT());
    EXPECT_EQ(folder.read("OTHER.DWG"), drawingBytes);

    // Snapshots of key words and the actual user's settings.
    TZdataBDT* copy = SavePrevBDT(m->keyWords());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m->keyWords());
    EXPECT_EQ(std::u16string(YlRcLayerManager::keyWordAt(copy, 12)->group()), u"DIMS_");
    FreePrevBDT(copy);
    FreePrevBDT(nullptr);
    SaveParamToActUser(m.get(), 2, 6, u"DASHED");
    EXPECT_EQ(m->findColorUser(u"MAIN", uint16_t(2)), 6);
    // A null linetype means "leave it", so DASHED from the call before stays.
    SaveParamToActUser(m.get(), 2, 0, nullptr);
    EXPECT_EQ(std::u16string(m->findLtpNameUser(u"MAIN", uint16_t(2))), u"DASHED");
    // The dialogs' own steps: detach the users, append them again with their layers checked.
    TZkeyUser* detached = YlRcLayerManager::userSetAt(m->userSets(), 2)->users;
    TZdataBIN* set = DeleteDataUser(m.get(), 2, 0);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->users, nullptr);
    EXPECT_EQ(std::u16string(detached->name()), u"MAIN");  // still the caller's to read
    delete detached;
    AppendDataUser(m.get(), 2, 0, u"ONLY", 2, u"CONTINUOUS");
    EXPECT_EQ(users(2), u"ONLY;");
    sds_resbuf measurement{};
    ASSERT_EQ(sds_getvar(u"MEASUREMENT", &measurement), RTNORM);
    EXPECT_EQ(GetMEASUREMENT(), measurement.resval.rint);
}

TEST_F(Exports, NoExceptionLeavesAnExport)
{
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);
    YlRcLayerManager* closed = nullptr;
    {
        YlRcLayerManagerPtr m = manager();
        // Leaving the block closes the manager but does not destroy it, since the drawing owns it.
        // The pointer stays valid to pass, and what fails inside the export is the access to a
        // closed object.
        closed = m.get();
    }
    // A manager not open: its getters throw, the export answers its failure value.
    EXPECT_EQ(std::u16string(ActGroup(closed, 0)), u"");
    // The 9 is no answer of the export, so the 0 checked below must have come from it.
    uint8_t answer = 9;
    EXPECT_NO_THROW(answer = OpenBDTFile(closed, u"BLAYKEY.BDT", nullptr));
    EXPECT_EQ(answer, 0);
}

TEST(ExportsInTheDocument, SelectLayerRepeatsThePickUntilAnEntityOfTheGroup)
{
    StandardFolder folder;
    OdDbDatabase* db = hostDatabase();
    ASSERT_NE(MakeConcreteLayer(u"", 2, 0, nullptr), nullptr);  // BAR_MAIN in the document's drawing
    OdDbLayerTablePtr table = db->getLayerTableId().safeOpenObject();
    const OdDbObjectId bars = table->getAt(u"BAR_MAIN");
    table.release();
    auto line = [&](const OdDbObjectId& layer) {
        OdDbBlockTableRecordPtr model = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        OdDbLinePtr l = OdDbLine::createObject();
        l->setDatabaseDefaults(db);
        l->setEndPoint(OdGePoint3d(1, 1, 0));
        if (!layer.isNull()) l->setLayer(layer);
        // The handle is returned as text because the script picks entities by "#" and their
        // handle; the text stays usable after the line is closed.
        return model->appendOdDbEntity(l.get()).getHandle().ascii();
    };
    const OdString onZero = line(OdDbObjectId()), onBars = line(bars);
    win::msgBoxClear();
    ovhost::scriptClear();
    // Three answers for one call: the line on layer 0 is outside the group and brings the message,
    // "nothing" picks no entity and repeats the prompt silently, and the line on BAR_MAIN ends the
    // loop. That is why the log holds a single entry.
    ovhost::scriptAppend(u"#" + std::u16string(onZero.c_str()) + u"\nnothing\n#" + onBars.c_str() + u"\n");
    char16_t layer[256] = {};
    // The group is given in lower case to show that the comparison with the layer ignores case;
    // the layer comes back in its own spelling.
    EXPECT_EQ(SelectLayer(u"Pick:", u"bar_", layer), 1);
    EXPECT_EQ(std::u16string(layer), u"BAR_MAIN");
    ASSERT_EQ(win::msgBoxLog().size(), 1u);  // the object on layer 0, then nothing picked
    EXPECT_EQ(win::msgBoxLog()[0].text, sharedTextForTest(5456));
    ovhost::scriptClear();  // Escape
    EXPECT_EQ(SelectLayer(u"Pick:", u"BAR_", layer), 0);
    // The layer-set dialog without its library does nothing.
    SetConcreteLayer(nullptr);
}
