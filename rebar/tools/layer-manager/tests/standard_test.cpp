// The layer standard files through the manager: reading and completing, writing, generating, comparing a
// drawing's key words with the key-word file, and every refusal with the object and the files unchanged.
#include <gtest/gtest.h>

#include "write_limit.h"
#include "LayerFiles.h"
#include "layer_env.h"
#include "win/env.h"
#include "win/text.h"

namespace {

// Bytes of a key-word file made by the library's own writer, so the tests can damage or extend a
// valid image. The check is an EXPECT because gtest's ASSERT macros need a function that returns
// void.
std::string KeyFile(const std::vector<LayerFiles::KeyWordEntry>& keyWords)
{
    std::string image;
    EXPECT_TRUE(LayerFiles::writeKeyWordFile(keyWords, image));
    return image;
}

// The source is a block for each key word: its name in brackets, the number of users, then a line
// NAME;colour;LINETYPE for each user.
std::string UserFile(const std::string& source)
{
    std::string image;
    EXPECT_TRUE(LayerFiles::generateUserFile(source, image));
    return image;
}

// "KEY USER colour LINETYPE" of the entry's first user, "-" without one.
std::u16string FirstUser(const YlRcLayerManager* m, uint16_t position)
{
    const TZdataBIN* set = YlRcLayerManager::userSetAt(m->userSets(), position);
    // A missing entry and an entry without users look the same here; where the difference matters,
    // the tests check Length as well.
    if (!set || !set->users) return u"-";
    return std::u16string(set->name()) + u" " + set->users->name() + u" " + win::intToText(set->users->color()) + u" " +
           set->users->ltype();
}

// Counts by walking the chain, so the number of user sets is checked apart from NrKeyWord, which
// counts key words.
uint16_t Length(const TZdataBIN* set)
{
    uint16_t n = 0;
    for (; set; set = set->next) ++n;
    return n;
}

// The 17 built-in key words in the order of their positions, which is what completion goes by.
// Prompts and groups are derived from the names, as in "BAR prompt" and BAR_.
std::vector<LayerFiles::KeyWordEntry> Standard17()
{
    std::vector<LayerFiles::KeyWordEntry> keys;
    const char16_t* names[] = {u"FORMWORK", u"BAR", u"STANDARDMESH", u"PARAMMESH", u"BARSCHEMA", u"MESCHSCHEMA",
                               u"NUMBARPOS", u"BARPOSITION", u"NUMMESCHPOS", u"MESCHPOSITION", u"DESCRIPTION",
                               u"DIMENSION", u"TABLES", u"SECTION", u"RESTMESCH", u"PARMESCHTAB", u"TITLE"};
    for (const char16_t* n : names) keys.push_back({n, std::u16string(n) + u" prompt", std::u16string(n) + u"_"});
    return keys;
}

}  // namespace

TEST(LayerStandardFiles, TheDeliveredStandardReadsWhole)
{
    StandardFolder folder;
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    // Called without a name, readBIN takes BLAYUSER.BIN, and FileBIN reports that name below.
    ASSERT_TRUE(m->readBIN());
    EXPECT_EQ(m->NrKeyWord(), 17);
    EXPECT_EQ(Length(m->userSets()), 17);
    EXPECT_EQ(std::u16string(m->FileBDT()), u"BLAYKEY.BDT");
    EXPECT_EQ(std::u16string(m->FileBIN()), u"BLAYUSER.BIN");
    // Key words, user sets and prompts are tied together by position alone: text p is the prompt
    // of key word p, and user set p carries its name. A change of order in one of them would break
    // the others.
    for (uint16_t p = 1; p <= 17; ++p) {
        EXPECT_EQ(std::u16string(m->findNatPrompt(p)), LayerText(p)) << p;
        EXPECT_EQ(std::u16string(YlRcLayerManager::userSetAt(m->userSets(), p)->name()), m->findKeyWord(p)) << p;
    }
    // The bars' first user is not colour 7: placed bars show their layer.
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(2)), u"BAR_");
    EXPECT_EQ(FirstUser(m.get(), 2), u"BAR MAIN 1 CONTINUOUS");
}

TEST(LayerStandardFiles, MissingKeyWordsAndUsersAreCompleted)
{
    StandardFolder folder;
    // Ten blocks, the fourth without users.
    std::string source;
    const char* names[] = {"FORMWORK", "BAR", "STANDARDMESH", "PARAMMESH", "BARSCHEMA", "MESCHSCHEMA",
                           "NUMBARPOS", "BARPOSITION", "NUMMESCHPOS", "MESCHPOSITION"};
    // Block 4 states 0 users and has no user line; the other nine have one user with colour 2 and
    // linetype DASHED.
    for (int i = 0; i < 10; ++i) source += std::string("[") + names[i] + "]\n" + (i == 3 ? "0\n" : "1\nU;2;DASHED\n");
    folder.write("BLAYUSER.BIN", UserFile(source));
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    // No key-word file has been read into this manager, so the seven missing sets are filled in
    // from the built-in key words.
    ASSERT_TRUE(m->readBIN(u"BLAYUSER.BIN"));
    ASSERT_EQ(Length(m->userSets()), 17);
    EXPECT_EQ(FirstUser(m.get(), 1), u"FORMWORK U 2 DASHED");
    // An entry that was in the file but empty gets its default user with the fixed linetype
    // CONTINUOUS, while the sets added below take theirs from text 85.
    EXPECT_EQ(FirstUser(m.get(), 4), u"PARAMMESH " + LayerText(50) + u"1 7 CONTINUOUS");
    const char16_t* added[] = {u"DESCRIPTION", u"DIMENSION", u"TABLES", u"SECTION", u"RESTMESCH", u"PARMESCHTAB", u"TITLE"};
    for (uint16_t p = 11; p <= 17; ++p) {
        // Positions 11 to 17 map to added[0] to added[6].
        EXPECT_EQ(FirstUser(m.get(), p), std::u16string(added[p - 11]) + u" " + LayerText(50) + u"1 7 " + LayerText(85));
        EXPECT_EQ(m->userSets()->countAt(p), 1);
    }
    // Twenty key words stay twenty.
    std::vector<LayerFiles::KeyWordEntry> twenty = Standard17();
    // Three more entries of the same name bring the list to 20; repeated key words are accepted
    // and not merged.
    for (int i = 0; i < 3; ++i) twenty.push_back({u"EXTRA", u"Extra", u"EXTRA_"});
    folder.write("BLAYKEY.BDT", KeyFile(twenty));
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    EXPECT_EQ(m->NrKeyWord(), 20);
    EXPECT_EQ(std::u16string(m->findKeyWord(20)), u"EXTRA");
}

TEST(LayerStandardFiles, ADamagedOrMissingFileIsRefusedAndTheManagerKeepsItsStandard)
{
    StandardFolder folder;
    const std::string keys = folder.read("BLAYKEY.BDT"), users = folder.read("BLAYUSER.BIN");
    // The same kind of damage is done to both files. In the key-word file the count is a field of
    // three bytes at offset 23, in the user file it stands at the very start, so the cuts and
    // replacements differ by 23.
    struct Case {
        const char* name;
        std::string keyImage;
        std::string userImage;
    } cases[] = {
        {"truncated", keys.substr(0, keys.size() - 5), users.substr(0, users.size() - 5)},
        {"shorter than a count", keys.substr(0, 24), users.substr(0, 1)},
        {"a count past the end", keys.substr(0, 23) + "99" + keys.substr(25), "99" + users.substr(2)},
        {"a record over 254", keys.substr(0, 26) + "900" + std::string(900, 'a'), users.substr(0, 3) + "900" + std::string(900, 'a')},
    };
    // A good standard is loaded first, so that each refusal can be shown to leave key words, users
    // and file names as they were.
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    ASSERT_TRUE(m->readBIN());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write("BROKEN.BDT", c.keyImage);
        folder.write("BROKEN.BIN", c.userImage);
        // Cleared for each case, otherwise the messages of an earlier case would satisfy the
        // searches below.
        ClearHostOutput();
        EXPECT_FALSE(m->readBDT(u"BROKEN.BDT"));
        EXPECT_FALSE(m->readBIN(u"BROKEN.BIN"));
        const std::u16string said = HostOutput();
        EXPECT_NE(said.find(u"BROKEN.BDT cannot be opened or is damaged"), std::u16string::npos) << win::utf16ToUtf8(said);
        EXPECT_NE(said.find(u"BROKEN.BIN cannot be opened or is damaged"), std::u16string::npos) << win::utf16ToUtf8(said);
        EXPECT_EQ(m->NrKeyWord(), 17);
        EXPECT_EQ(std::u16string(m->findGroupKeyWord(2)), u"BAR_");
        EXPECT_EQ(FirstUser(m.get(), 2), u"BAR MAIN 1 CONTINUOUS");
        EXPECT_EQ(std::u16string(m->FileBDT()), u"BLAYKEY.BDT");
        EXPECT_EQ(std::u16string(m->FileBIN()), u"BLAYUSER.BIN");
    }
    ClearHostOutput();
    EXPECT_FALSE(m->readBDT(u"NOSUCH.BDT"));
    EXPECT_NE(HostOutput().find(u"NOSUCH.BDT cannot be opened"), std::u16string::npos);
}

TEST(LayerStandardFiles, WithoutTheDataFolderNothingIsReadOrWritten)
{
    StandardFolder folder;
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    // The standard was read while the variable was set; from here each file operation has to fail,
    // with false or, for compareBDT, with -1, and the 17 key words stay in memory.
    win::setEnv(u"TZRCBIN", std::nullopt);
    ClearHostOutput();
    EXPECT_FALSE(m->readBDT(u"BLAYKEY.BDT"));
    EXPECT_FALSE(m->writeBIN());
    EXPECT_EQ(m->compareBDT(), -1);
    EXPECT_NE(HostOutput().find(u"The environment variable TZRCBIN is not set."), std::u16string::npos)
        << win::utf16ToUtf8(HostOutput());
    EXPECT_EQ(m->NrKeyWord(), 17);
}

TEST(LayerStandardFiles, WritersRoundTripRefuseWhatCannotBeHeldAndLeaveDrawingsAlone)
{
    StandardFolder folder;
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    ASSERT_TRUE(m->readBIN());
    // Changes the object only; the delivered files keep BAR_, and the change reaches the disk
    // through the copies written below.
    m->saveParamsKeyWord(2, u"STEEL_");
    m->appendDataUser(m->userSets(), 2, 3, u"P1", 4, u"DASHED");
    ASSERT_TRUE(m->writeBDT(u"COPY.BDT"));
    ASSERT_TRUE(m->writeBIN(u"COPY.BIN"));
    YlRcLayerManagerPtr back = YlRcLayerManager::createObject();
    ASSERT_TRUE(back->readBDT(u"COPY.BDT"));
    ASSERT_TRUE(back->readBIN(u"COPY.BIN"));
    EXPECT_EQ(std::u16string(back->findGroupKeyWord(2)), u"STEEL_");
    EXPECT_EQ(back->findColorUser(u"P1", uint16_t(2)), 4);
    std::string copied = folder.read("COPY.BDT");

    // A record over 254 characters refuses the whole file before anything is written over it.
    m->saveParamsKeyWord(3, std::u16string(300, u'G').c_str());
    EXPECT_FALSE(m->writeBDT(u"COPY.BDT"));
    EXPECT_EQ(folder.read("COPY.BDT"), copied);
    const std::string users = folder.read("COPY.BIN");
    // The names U0 to U999 differ, so each call appends a user instead of updating one. A thousand
    // at one position is more than the file can hold, and the old file stays.
    for (int i = 0; i < 1000; ++i) m->appendDataUser(m->userSets(), 1, 1, (u"U" + win::intToText(i)).c_str(), 1, u"X");
    EXPECT_FALSE(m->writeBIN(u"COPY.BIN"));
    EXPECT_EQ(folder.read("COPY.BIN"), users);
    // A write that fails (a full disk) says so and keeps the old files whole.
    m->saveParamsKeyWord(3, u"OTHER_");
    {
        // The limit lasts until the end of this block. The user file is written through back,
        // because m still holds the thousand users and would be refused before it reached the
        // disk.
        WriteLimit full(16);
        EXPECT_FALSE(m->writeBDT(u"COPY.BDT"));
        EXPECT_FALSE(back->writeBIN(u"COPY.BIN"));
    }
    EXPECT_EQ(folder.read("COPY.BDT"), copied);
    EXPECT_EQ(folder.read("COPY.BIN"), users);

    // Key words taken from a drawing have that drawing as their file: writing without a name writes nothing.
    for (const char16_t* drawing : {u"PLAN.DWG", u"plan.dwg"}) {
        folder.write("plan.dwg", "a drawing");
        m->setFileBDT(drawing);
        EXPECT_TRUE(m->writeBDT());
        EXPECT_EQ(folder.read("plan.dwg"), "a drawing");
    }
}

TEST(LayerStandardFiles, GeneratorsWriteWhatTheSourcesHold)
{
    StandardFolder folder;
    // Mixed line ends, an empty line and a last line without an end: five records must come out,
    // with E_ as the fifth group.
    folder.write("BLAYKEY.TXT", "A;a;A_\r\nB;b;B_\n\nC;c;C_\nD;d;D_\nE;e;E_");
    YlRcLayerManagerPtr m = YlRcLayerManager::createObject();
    ASSERT_TRUE(m->writeDefBDT());
    const std::string made = folder.read("BLAYKEY.BDT");
    // The length is given because the count is padded with zero bytes, which would end a plain C
    // string after the 5.
    EXPECT_EQ(made.substr(23, 3), std::string("5\0\0", 3));
    ASSERT_TRUE(m->readBDT(u"BLAYKEY.BDT"));
    EXPECT_EQ(std::u16string(m->findGroupKeyWord(5)), u"E_");
    // The names A to E match no built-in key word, yet the sixth entry is the sixth built-in one:
    // completion continues by position.
    EXPECT_EQ(std::u16string(m->findKeyWord(6)), u"MESCHSCHEMA");  // completed from the built-in key words
    ASSERT_TRUE(m->writeDefBIN());
    EXPECT_EQ(folder.read("BLAYUSER.BIN"), UserFile(folder.read("BLAYUSER.TXT")));
    // A source line over 254 characters: refused, the file as it was.
    folder.write("BLAYKEY.TXT", "A;a;A_\n" + std::string(300, 'x') + "\n");
    EXPECT_FALSE(m->writeDefBDT());
    EXPECT_EQ(folder.read("BLAYKEY.BDT"), made);
    std::filesystem::remove(folder.path() / "BLAYKEY.TXT");
    ClearHostOutput();
    EXPECT_FALSE(m->writeDefBDT());
    // The Czech message says that the file cannot be found.
    EXPECT_NE(HostOutput().find(u"Nelze nalézt soubor BLAYKEY.TXT\n"), std::u16string::npos);
}

TEST(LayerStandardFiles, CompareTellsWhetherTheGroupsOfTheFileAreTheDrawings)
{
    StandardFolder folder;
    std::vector<LayerFiles::KeyWordEntry> file = Standard17();
    folder.write("BLAYKEY.BDT", KeyFile(file));
    // The groups are compared position by position without regard to case, and key words and
    // prompts do not count. So formwork_ and bar_ under other key words give 1, while STEEL_
    // against BAR_ at position 2 gives 0.
    struct Case {
        const char* name;
        std::vector<std::array<const char16_t*, 3>> drawing;
        int32_t result;
    } cases[] = {
        {"groups equal in another case, key words differ",
         {{u"OTHER", u"x", u"formwork_"}, {u"B", u"y", u"bar_"}}, 1},
        {"a group differs", {{u"FORMWORK", u"x", u"FORMWORK_"}, {u"BAR", u"y", u"STEEL_"}}, 0},
    };
    for (const Case& c : cases) {
        YlRcLayerManagerPtr m = MakeManager(c.drawing);
        m->setFileBDT(u"BLAYKEY.BDT");
        // The file knows more key words: they are taken, with their users, before the comparison.
        EXPECT_EQ(m->compareBDT(), c.result) << c.name;
        // The drawing has two key words, so entries 3 to 17 come from the file, even when the
        // result is 0.
        EXPECT_EQ(m->NrKeyWord(), 17) << c.name;
        EXPECT_EQ(Length(m->userSets()), 17) << c.name;
        EXPECT_EQ(std::u16string(m->findKeyWord(17)), u"TITLE") << c.name;
    }
    YlRcLayerManagerPtr m = MakeManager({{u"FORMWORK", u"x", u"FORMWORK_"}});
    m->setFileBDT(u"NOSUCH.BDT");
    EXPECT_EQ(m->compareBDT(), -1);

    // A key-word file that promises more records than it holds: the pass that adds nothing is the last.
    std::string image = KeyFile(file);
    // The file still holds 17 records but now states 40. The comparison has to end and answer 1
    // for the one group in the drawing, and no key words are taken over from such a file.
    image.replace(23, 3, "40\0", 3);
    folder.write("BLAYKEY.BDT", image);
    m->setFileBDT(u"BLAYKEY.BDT");
    EXPECT_EQ(m->compareBDT(), 1);
    EXPECT_EQ(m->NrKeyWord(), 1);
}
