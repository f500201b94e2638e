// YlRcLayerManager without its module's look-up: the active key word and group, the key words and users,
// the look-ups' answers where nothing is found, the drawing record and the snapshot.
#include <gtest/gtest.h>

#include "DbMemoryFiler.h"
#include "OdError.h"
#include "layer_env.h"

namespace {

// The shared fixture: positions count from 1, so FORMWORK is 1, BAR is 2 with the two users MAIN
// and STIRRUPS, and TITLE is 3. The numbers expected in the tests below, such as 4 for "count +
// 1", rest on these three entries.
YlRcLayerManagerPtr Standard()
{
    return MakeManager({{u"FORMWORK", u"Formwork", u"FORMWORK_"}, {u"BAR", u"Bars", u"BAR_"}, {u"TITLE", u"Titles", u"TITLE_"}},
                       {u"OUTLINE:7:CONTINUOUS", u"MAIN:1:CONTINUOUS|STIRRUPS:3:HIDDEN", u"TITLE:7:CONTINUOUS"});
}

// Joins the users at a position as "NAME/LINETYPE;" in chain order, so one comparison checks
// names, linetypes, order and number. Colours are left out; the tests ask for them through
// findColorUser.
std::u16string UserList(const YlRcLayerManager* manager, uint16_t position)
{
    std::u16string out;
    // A position without an entry and an entry without users both give an empty string.
    const TZdataBIN* set = YlRcLayerManager::userSetAt(manager->userSets(), position);
    for (const TZkeyUser* u = set ? set->users : nullptr; u; u = u->next)
        out += std::u16string(u->name()) + u"/" + std::u16string(u->ltype()) + u";";
    return out;
}

}  // namespace

// Key word and group pull each other along. With TITLE_ active, naming BAR moves the group to
// FORMWORK_, and that change picks the group's first key word, FORMWORK. With FORMWORK_ already
// active the group does not change, so BAR stays. An unknown name is kept as given and leaves the
// group alone.
TEST(LayerManagerObject, ActiveKeyWordFollowsItsGroupWithTheFirstKeyWordOfAGroupWinning)
{
    // FORMWORK and BAR share the group FORMWORK_.
    struct Case {
        const char* name;
        const char16_t* activeGroup;  // before
        const char16_t* named;
        const char16_t* keyWord;      // after
        const char16_t* group;
    } cases[] = {
        {"another group active", u"TITLE_", u"BAR", u"FORMWORK", u"FORMWORK_"},
        {"their group active", u"FORMWORK_", u"BAR", u"BAR", u"FORMWORK_"},
        {"a name not in the chain", u"TITLE_", u"NOSUCH", u"NOSUCH", u"TITLE_"},
        {"case does not matter", u"TITLE_", u"title", u"title", u"TITLE_"},
    };
    for (const Case& c : cases) {
        YlRcLayerManagerPtr m = MakeManager(
            {{u"FORMWORK", u"Formwork", u"FORMWORK_"}, {u"BAR", u"Bars", u"FORMWORK_"}, {u"TITLE", u"Titles", u"TITLE_"}});
        m->setActKeyWord(u"TITLE");
        // Set after the key word, because setting a group can move the active key word; this fixes
        // the group that the call under test starts from.
        m->setActGroup(c.activeGroup);
        m->setActKeyWord(c.named);
        EXPECT_EQ(std::u16string(m->actKeyWord()), c.keyWord) << c.name;
        EXPECT_EQ(std::u16string(m->actGroup()), c.group) << c.name;
    }
    // By position: the key word at it, beyond the chain nothing changes.
    YlRcLayerManagerPtr m = Standard();
    m->setActKeyWord(u"FORMWORK");
    m->setActGroup(u"FORMWORK_");
    // A position names one entry exactly, so both values come from entry 3. Position 9 in a chain
    // of three leaves them as they are.
    m->setActKeyWord(uint16_t(3));
    EXPECT_EQ(std::u16string(m->actKeyWord()), u"TITLE");
    EXPECT_EQ(std::u16string(m->actGroup()), u"TITLE_");
    m->setActKeyWord(uint16_t(9));
    EXPECT_EQ(std::u16string(m->actKeyWord()), u"TITLE");
    // Key words of one name under several groups end the walk instead of going round for ever.
    YlRcLayerManagerPtr loop = MakeManager({{u"A", u"a", u"G1_"}, {u"B", u"b", u"G1_"}, {u"B", u"b", u"G2_"}, {u"A", u"a", u"G2_"}});
    loop->setActKeyWord(u"A");
    loop->setActGroup(u"G0_");
    loop->setActGroup(u"G2_");
    EXPECT_NE(std::u16string(loop->actKeyWord()), u"");
}

TEST(LayerManagerObject, AppendKeyWordCompletesTheBuiltInKeyWordsOnly)
{
    std::vector<std::array<const char16_t*, 3>> fifteen, twenty;
    // The first 15 turns fill one list and the last 5 start the other, which the next loop brings
    // to 20. All key words are called K, so completion cannot depend on finding the built-in
    // names.
    for (int i = 0; i < 20; ++i) (i < 15 ? fifteen : twenty).push_back({u"K", u"k", u"K_"});
    for (int i = 0; i < 15; ++i) twenty.push_back({u"K", u"k", u"K_"});
    YlRcLayerManagerPtr many = MakeManager(twenty);
    many->appendKeyWord();
    EXPECT_EQ(many->NrKeyWord(), 20);
    YlRcLayerManagerPtr few = MakeManager(fifteen);
    few->appendKeyWord();
    // Completion goes by position: 15 entries stand for built-in key words 1 to 15, so just 16 and
    // 17 are added. Their prompts are the texts of the same number, and their groups are those
    // texts with an underscore.
    EXPECT_EQ(few->NrKeyWord(), 17);
    EXPECT_EQ(std::u16string(few->findKeyWord(16)), u"PARMESCHTAB");
    EXPECT_EQ(std::u16string(few->findKeyWord(17)), u"TITLE");
    EXPECT_EQ(std::u16string(few->findNatPrompt(17)), LayerText(17));
    EXPECT_EQ(std::u16string(few->findGroupKeyWord(16)), LayerText(16) + u"_");
    EXPECT_EQ(std::u16string(few->findGroupKeyWord(17)), LayerText(17) + u"_");
    EXPECT_EQ(YlRcLayerManager::userSetAt(few->userSets(), 16), nullptr);  // the users are not touched
}

TEST(LayerManagerObject, UsersAreAddedOrUpdatedAndTheCountIsWhatTheEntryHolds)
{
    YlRcLayerManagerPtr m = Standard();
    // user1 updates USER1 as stored; a new user is appended; a count stated wrongly is not trusted.
    m->appendDataUser(m->userSets(), 2, 2, u"main", 4, u"DASHED");
    EXPECT_EQ(UserList(m.get(), 2), u"MAIN/DASHED;STIRRUPS/HIDDEN;");
    EXPECT_EQ(m->userSets()->countAt(2), 2);
    // The entry holds two users although 9 is stated; the count afterwards is 3, taken from the
    // chain and not from 9 + 1.
    m->appendDataUser(m->userSets(), 2, 9, u"P1", 5, u"CONTINUOUS");
    EXPECT_EQ(m->userSets()->countAt(2), 3);
    EXPECT_EQ(m->findColorUser(u"p1", uint16_t(2)), 5);
    // Count 0 starts the entry anew.
    m->appendDataUser(m->userSets(), 3, 0, u"NEW", 2, u"CONTINUOUS");
    EXPECT_EQ(UserList(m.get(), 3), u"NEW/CONTINUOUS;");
    EXPECT_EQ(m->userSets()->countAt(3), 1);
    // Beyond the chain nothing happens.
    m->appendDataUser(m->userSets(), 7, 0, u"X", 2, u"CONTINUOUS");
    EXPECT_EQ(m->userSets()->countAt(7), 0);
    // An entry without users gets the default user; one with users keeps them.
    delete YlRcLayerManager::userSetAt(m->userSets(), 1)->users;
    // The pointer must be cleared after the delete, because appendDataDefUser looks at it to tell
    // whether the entry has users, and a stale one would be followed.
    YlRcLayerManager::userSetAt(m->userSets(), 1)->users = nullptr;
    m->appendDataDefUser(m->userSets(), 1);
    m->appendDataDefUser(m->userSets(), 3);
    EXPECT_EQ(UserList(m.get(), 1), LayerText(50) + u"1/CONTINUOUS;");
    EXPECT_EQ(UserList(m.get(), 3), u"NEW/CONTINUOUS;");
    // Merged into another chain: same names updated, others appended.
    TZdataBIN other(*m->userSets(), 0);
    m->appendDefBIN(&other);
    // Position 2 holds MAIN, STIRRUPS and P1 by now; a count of 3 shows that the merge put none of
    // them in twice.
    EXPECT_EQ(other.countAt(2), 3);
}

// The answer for "not found" depends on the overload: a look-up by position gives the linetype
// CONTINUOUS, one by key word or by the active key word gives an empty string. The colour is 0 in
// both. Callers that switch overloads must allow for this.
TEST(LayerManagerObject, LookUpsAnswerTheirNotFoundValues)
{
    YlRcLayerManagerPtr m = Standard();
    m->setActKeyWord(u"BAR");
    struct Case {
        const char* name;
        uint16_t colour;
        std::u16string linetype;
        uint16_t wantColour;
        const char16_t* wantLinetype;
    } cases[] = {
        {"by position", m->findColorUser(u"NOSUCH", uint16_t(2)), m->findLtpNameUser(u"NOSUCH", uint16_t(2)), 0, u"CONTINUOUS"},
        {"by key word", m->findColorUser(u"NOSUCH", u"BAR"), m->findLtpNameUser(u"NOSUCH", u"BAR"), 0, u""},
        {"active key word", m->findColorUser(u"NOSUCH"), m->findLtpNameUser(u"NOSUCH"), 0, u""},
        {"found", m->findColorUser(u"stirrups", uint16_t(2)), m->findLtpNameUser(u"stirrups"), 3, u"HIDDEN"},
        {"beyond the chain", m->findColorUser(u"MAIN", uint16_t(8)), m->findLtpNameUser(u"MAIN", uint16_t(8)), 0, u"CONTINUOUS"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.colour, c.wantColour) << c.name;
        EXPECT_EQ(c.linetype, c.wantLinetype) << c.name;
    }
    EXPECT_EQ(std::u16string(m->findKeyWord(0)), u"FORMWORK");  // 0 as 1
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(4)), u"");
    EXPECT_EQ(std::u16string(m->findNatPrompt(4)), u"");
    // Beyond the chain the user look-ups answer null, where the text look-ups above answer an
    // empty string that can be used at once.
    EXPECT_EQ(m->findActUser(uint16_t(4)), nullptr);
    EXPECT_EQ(std::u16string(m->findActUser(u"bar")), u"MAIN");
    EXPECT_EQ(m->findUser(u"x", u"BAR"), nullptr);
    EXPECT_EQ(std::u16string(m->findUser(u"main", u"BAR")), u"MAIN");
    // The argument is compared with the groups and not with the key words: "formwork_" matches in
    // another case, "FORMWORK" without the underscore does not.
    EXPECT_TRUE(m->testDuplGroup(u"formwork_"));
    EXPECT_FALSE(m->testDuplGroup(u"FORMWORK"));
    // Both 0 and 18 are replaced by the position of the active key word, which is BAR at 2.
    for (uint16_t given : {0, 18}) {
        uint16_t position = given;
        m->getIndexKeyWord(position);
        EXPECT_EQ(position, 2) << given;
    }
    // An unknown name stays active, so the look-up of the active key word now runs through all
    // three entries and ends at 4.
    m->setActKeyWord(u"NOSUCH");
    uint16_t position = 0;
    m->getIndexKeyWord(position);
    EXPECT_EQ(position, 4);  // count + 1
    int32_t count = 1;
    // This overload searches the prompts: "titles" matches the prompt Titles at 3, although the
    // key word there is TITLE.
    m->getIndexKeyWord(u"titles", count);
    EXPECT_EQ(count, 3);
    count = 1;
    m->getIndexKeyWord(u"none", count);
    EXPECT_EQ(count, 4);
    // A marker address that is never followed; finding it again proves that the call did not write
    // to the output pointer.
    TZlistUser* list = reinterpret_cast<TZlistUser*>(0x1);
    m->arrayUsers(&list, uint16_t(9));
    EXPECT_EQ(list, reinterpret_cast<TZlistUser*>(0x1));  // untouched
    m->arrayUsers(&list, u"BAR");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(std::u16string(list->name()), u"MAIN");
    EXPECT_EQ(std::u16string(list->next->name()), u"STIRRUPS");
    // The list from arrayUsers belongs to the caller and is separate from the manager's own users.
    delete list;
}

TEST(LayerManagerObject, StringsCompareAndCutAtAnyLength)
{
    const std::u16string long300(300, u'a'), long300Upper(300, u'A');
    EXPECT_TRUE(YlRcLayerManager::CompareStringW(long300.c_str(), long300Upper.c_str()));
    // The strings agree for 300 characters and differ only in length, so a comparison that stopped
    // early would call them equal.
    EXPECT_FALSE(YlRcLayerManager::CompareStringW(long300.c_str(), (long300Upper + u"B").c_str()));
    EXPECT_TRUE(YlRcLayerManager::CompareStringW(static_cast<const char16_t*>(nullptr), u""));
    YlRcLayerManagerPtr m = Standard();
    // The prefix is cut only when something remains: BAR_P1 gives P1, but BAR_ alone comes back
    // whole instead of empty. The last case leaves 300 characters, of which 259 fit beside the
    // terminator in a buffer of 260.
    struct Case {
        std::u16string string;
        const char16_t* prefix;
        std::u16string out;
    } cases[] = {{u"BAR_P1", u"BAR_", u"P1"},
                 {u"BAR_", u"BAR_", u"BAR_"},
                 {u"PQ", u"XYZ", u"PQ"},
                 {u"BAR_" + long300, u"BAR_", std::u16string(259, u'a')}};
    for (const Case& c : cases) {
        char16_t out[261];
        // One element more than substrString may use; the mark in it shows any write past the end.
        out[260] = u'#';
        m->substrString(c.string.c_str(), c.prefix, out);
        EXPECT_EQ(std::u16string(out), c.out);
        EXPECT_EQ(out[260], u'#');  // nothing past the 260 characters
    }
}

TEST(LayerManagerObject, DrawingRecordRoundTripsStrictlyAndDxfCarriesNothing)
{
    YlRcLayerManagerPtr m = Standard();
    m->setFileBDT(u"BLAYKEY.BDT");
    m->setDwgLayer(true);
    m->setActKeyWord(u"BAR");
    m->setActGroup(u"BAR_");
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();
    filer->setFilerType(OdDb::kFileFiler);
    m->dwgOutFields(filer.get());
    // Writing leaves the filer at its end, so it has to go back before the same bytes are read.
    filer->rewind();
    filer->setStrict(true);
    YlRcLayerManagerPtr back = YlRcLayerManager::createObject();
    ASSERT_EQ(back->dwgInFields(filer.get()), eOk);
    // Reading must use up exactly what was written; a field missing on one side would leave bytes
    // over or shift the later ones.
    EXPECT_TRUE(filer->atEnd());
    EXPECT_EQ(std::u16string(back->FileBDT()), u"BLAYKEY.BDT");
    EXPECT_EQ(std::u16string(back->FileBIN()), u"");  // a null member comes back empty
    EXPECT_TRUE(back->DwgLayer());
    EXPECT_FALSE(back->FileLayer());
    EXPECT_EQ(back->NrKeyWord(), 3);
    EXPECT_EQ(std::u16string(back->actKeyWord()), u"BAR");
    EXPECT_EQ(std::u16string(back->actGroup()), u"BAR_");
    EXPECT_EQ(std::u16string(back->findNatPrompt(3)), u"Titles");
    EXPECT_EQ(UserList(back.get(), 2), u"MAIN/CONTINUOUS;STIRRUPS/HIDDEN;");
    EXPECT_EQ(back->userSets()->countAt(2), 2);
    EXPECT_TRUE(back->isFirst());
    back->First();
    EXPECT_FALSE(back->isFirst());

    // A record cut short is refused and the object keeps what it had.
    std::vector<OdUInt8> image = filer->data();
    // Ten bytes are taken off the end, so most fields still read well before the failure. As the
    // earlier values must survive, dwgInFields may replace members only after the whole record has
    // been read.
    image.resize(image.size() - 10);
    OdDbMemoryFilerPtr cut = OdDbMemoryFiler::createObject();
    cut->setFilerType(OdDb::kFileFiler);
    cut->setData(image);
    EXPECT_NE(back->dwgInFields(cut.get()), eOk);
    EXPECT_EQ(back->NrKeyWord(), 3);
    EXPECT_EQ(UserList(back.get(), 2), u"MAIN/CONTINUOUS;STIRRUPS/HIDDEN;");

    // The snapshot: equal in every filed field, its own chains, no drawing, the first-use flag set.
    YlRcLayerManagerPtr snapshot = m->savePrevData();
    EXPECT_EQ(snapshot->database(), nullptr);
    // Different addresses with equal contents: the snapshot has copies, so later changes to the
    // manager do not reach it.
    EXPECT_NE(snapshot->keyWords(), m->keyWords());
    EXPECT_EQ(UserList(snapshot.get(), 2), UserList(m.get(), 2));
    EXPECT_EQ(std::u16string(snapshot->actKeyWord()), u"BAR");
    EXPECT_TRUE(snapshot->isFirst());
}

TEST(LayerManagerObject, DialogsWithoutTheirLibraryChangeNothing)
{
    StandardFolder folder;
    YlRcLayerManagerPtr m = Standard();
    m->setFileBDT(u"BLAYKEY.BDT");
    m->setFileBIN(u"BLAYUSER.BIN");
    m->saveParamsKeyWord(2, u"STEEL_");
    // Taken before the dialogs run, to show at the end that neither they nor saveParamsKeyWord
    // wrote to the files.
    const std::string keys = folder.read("BLAYKEY.BDT"), users = folder.read("BLAYUSER.BIN");
    // The dialogs of the library in bin, cancelled by a scripted user without actions: the groups dialog
    // answers 0 (its standard put back), the layer sets dialogs 2.
    EXPECT_EQ(m->setKeyWords(0), 0);
    char16_t text[100] = u"BAR_MAIN";
    EXPECT_EQ(m->getExtentGroup(2, text, 100, false, 0, 1), 2);
    EXPECT_EQ(m->setGroupParams(2, 0, 0), 2);
    EXPECT_EQ(std::u16string(text), u"BAR_MAIN");
    // Cancelling puts back the group set in memory before the dialog, STEEL_, and not the one in
    // the file.
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(2)), u"STEEL_");
    m->saveParamsKeyWord(9, u"NONE_");  // beyond the chain: nothing
    EXPECT_EQ(folder.read("BLAYKEY.BDT"), keys);
    EXPECT_EQ(folder.read("BLAYUSER.BIN"), users);
}
