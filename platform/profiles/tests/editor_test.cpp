/*
 * Drives the profile editor against a registry of the test's own and a recording host, then checks
 * the return values, the host's variables and what is left in the registry. Each test starts with
 * the profiles A and Cur, Cur being the one the host names as current. Deleting, renaming and
 * switching depend on that answer. Import and export go through real files, and later steps of a
 * test often build on the keys that earlier ones left.
 */
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Fixture.h"
#include "OrvaProfilesManager.h"
#include "ProfilesRegEditor.h"
#include "win/msgbox.h"

namespace {

// The host's side: its variables, the loads it was asked for and whether it refuses them.
class Host : public MProfilesRegEditorObserver {
public:
    void profileChanging() override { calls.push_back(u"changing"); }
    void profileChanged() override { calls.push_back(u"changed"); }
    // The call is recorded before the refusal, so a refused load also appears in `calls`. An
    // untouched `failure` means the load was accepted.
    void loadProfile(const char16_t* keyPath, bool, OvProfileLoadFailure*& failure) override
    {
        calls.push_back(u"load " + std::u16string(keyPath));
        // The suffix picks one profile: with "\Cur" the load of ...\Profiles\Cur is refused and
        // that of ...\Profiles\A goes through. The failure object is handed to the caller through
        // the reference.
        if (refuse && std::u16string(keyPath).ends_with(refuse)) failure = new OvProfileLoadFailure(u"refused");
    }
    void setVariable(const char16_t* name, const char16_t* value) override
    {
        if (std::u16string(name) == u"CPROFILE") cprofile = value;
        if (std::u16string(name) == u"UILANG") uilang = value;
    }
    void getVariable(const char16_t* name, std::u16string& value) override
    {
        // Any other name leaves `value` as the caller passed it; an empty cprofile stands for a
        // host with no answer.
        if (std::u16string(name) == u"CPROFILE") value = cprofile;
    }

    std::u16string cprofile;
    std::u16string uilang;
    const char16_t* refuse = nullptr;
    std::vector<std::u16string> calls;
};

class Editor : public RegistryTest {
protected:
    void SetUp() override
    {
        // The base goes first: the profiles created below have to land in the test's own registry.
        RegistryTest::SetUp();
        editor.SetObserver(&host);
        ASSERT_TRUE(editor.createEmptyProfile(u"A", u"Profile A", 1033, u"1.0"));
        // This value marks the contents of A; the copy, rename, import and config tests look for
        // it to see that subkeys came along.
        setText(HKEY_CURRENT_USER, kProfiles + u"\\A\\Config\\General", u"Color", u"7");
        ASSERT_TRUE(editor.createEmptyProfile(u"Cur", u"current", 1031, u"1.0"));
        host.cprofile = u"Cur";
    }
    std::u16string file(const char* name) const { return win::utf8ToUtf16(dir_ + "/" + name); }
    static std::u16string exported(const std::u16string& keyPath)
    {
        std::u16string text;
        EXPECT_EQ(win::regExportText(u"HKEY_CURRENT_USER\\" + keyPath, text), ERROR_SUCCESS);
        return text;
    }
    static void writeBytes(const std::u16string& path, const std::string& bytes)
    {
        // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of
        // the statement, so the file is complete when the editor reads it.
        std::ofstream(win::utf16ToUtf8(path), std::ios::binary) << bytes;
    }
    static std::string utf16le(const std::u16string& text, bool mark)
    {
        std::string bytes = mark ? std::string("\xFF\xFE", 2) : std::string();
        for (char16_t c : text) {
            // Low byte first: 'A', 0x0041, becomes 41 00.
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>(c >> 8);
        }
        return bytes;
    }

    // Declared before the editor, which is given its address, so that it is destroyed after the
    // editor.
    Host host;
    CProfilesRegEditor editor{kProfiles.c_str()};
};

TEST_F(Editor, ListsProfilesByLanguage)
{
    // Setting the default value alone creates a profile with no language. It is expected among
    // those of 1033 and not among those of 1031.
    setText(HKEY_CURRENT_USER, kProfiles + u"\\NoLang", nullptr, u"");
    // The list is replaced, not appended to: "stale" must be gone.
    std::vector<std::u16string> names{u"stale"};
    ASSERT_TRUE(editor.getProfiles(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"Cur", u"NoLang"}));
    ASSERT_TRUE(editor.getProfilesByLang(names, 1033));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"NoLang"}));
    ASSERT_TRUE(editor.getProfilesByLang(names, 1031));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Cur"}));

    std::u16string description;
    EXPECT_TRUE(editor.getProfileDescription(u"A", description));
    EXPECT_EQ(description, u"Profile A");
    EXPECT_FALSE(editor.getProfileDescription(u"Missing", description));
    uint16_t lang = 0;
    char16_t version[16] = {};
    ASSERT_TRUE(editor.getProfileInformation(u"Cur", lang, version));
    EXPECT_EQ(lang, 1031);
    EXPECT_EQ(std::u16string(version), u"1.0");
    // The version's room is that of the language id's text.
    ASSERT_TRUE(editor.setProfileInformation(u"Cur", 1031, u"2018.1.7"));
    // The array has 16 places, yet the 8 characters of 2018.1.7 are refused: the function gets no
    // size and keeps to a smaller limit of its own.
    EXPECT_FALSE(editor.getProfileInformation(u"Cur", lang, version));
    EXPECT_EQ(lang, 1031);
    EXPECT_TRUE(editor.getProfileInformation(u"Cur", lang, nullptr));

    EXPECT_FALSE(CProfilesRegEditor().isValid());
    EXPECT_TRUE(editor.isValid());
    EXPECT_FALSE(editor.setRegRootName(u""));
    EXPECT_EQ(editor.regRootName(), kProfiles);
}

TEST_F(Editor, DeletesOnlyWhatTheHostDoesNotUse)
{
    struct Case {
        const char16_t* hostProfile;
        bool observer;
        const char16_t* name;
        bool deleted;
    } cases[] = {
        {u"Cur", false, u"A", false},  // without the host nothing is known to be safe
        {u"", true, u"A", false},      // a host that does not answer
        {u"cur", true, u"Cur", false}, // the current profile, any case
        {u"Cur", true, u"Missing", false},
        {u"Cur", true, u"A", true},
    };
    // Order matters: A has to survive the refused cases, since the last one deletes it.
    for (const Case& c : cases) {
        host.cprofile = c.hostProfile;
        editor.SetObserver(c.observer ? &host : nullptr);
        EXPECT_EQ(editor.deleteProfile(c.name), c.deleted) << win::utf16ToUtf8(c.name);
        EXPECT_EQ(editor.hasProfile(u"A"), !c.deleted);
        EXPECT_TRUE(editor.hasProfile(u"Cur"));
    }
}

TEST_F(Editor, NamesThatAreNotOneKeyBelowTheRootAreRefused)
{
    // The subkey really exists, so A\Sub is refused for its form and not because nothing is there.
    setText(HKEY_CURRENT_USER, kProfiles + u"\\A\\Sub", u"x", u"y");
    for (const char16_t* name : {u"", u"A\\Sub"}) {
        EXPECT_FALSE(editor.hasProfile(name));
        EXPECT_FALSE(editor.deleteProfile(name));
        EXPECT_FALSE(editor.setProfileDescription(name, u"x"));
        EXPECT_FALSE(editor.createEmptyProfile(name, u"x", 1033, u""));
        EXPECT_FALSE(editor.copyProfile(u"A", name, nullptr));
        EXPECT_FALSE(editor.renameProfile(u"A", name, nullptr));
    }
    EXPECT_TRUE(exists(kProfiles + u"\\A\\Sub"));
    // A description is kept as its key's default value. An empty name taken as the root itself
    // would have written "x" here.
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, nullptr), u"<no value>");
    std::vector<std::u16string> names;
    ASSERT_TRUE(editor.getProfiles(names));
    EXPECT_EQ(names, (std::vector<std::u16string>{u"A", u"Cur"}));
}

TEST_F(Editor, CopyReplacesTheTargetAndRenameFollowsTheCurrentProfile)
{
    ASSERT_TRUE(editor.createEmptyProfile(u"B", u"old B", 1033, u"0.9"));
    // A key that only the old B has shows whether the copy replaces the target or merges into it.
    setText(HKEY_CURRENT_USER, kProfiles + u"\\B\\Only", u"x", u"y");
    ASSERT_TRUE(editor.copyProfile(u"A", u"B", u"copy of A"));
    EXPECT_FALSE(exists(kProfiles + u"\\B\\Only"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles + u"\\B\\Config\\General", u"Color"), u"7");
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles + u"\\B", nullptr), u"copy of A");
    EXPECT_FALSE(editor.copyProfile(u"Missing", u"C", nullptr));
    // Onto itself the copy would first delete its source.
    EXPECT_FALSE(editor.copyProfile(u"A", u"a", nullptr));
    // Key names ignore case: A and a are one key, and it must still be there.
    EXPECT_TRUE(editor.hasProfile(u"A"));

    ASSERT_TRUE(editor.renameProfile(u"Cur", u"Renamed", u"renamed"));
    EXPECT_FALSE(editor.hasProfile(u"Cur"));
    // Cur was the host's current profile, so the rename also has to move the host, and the name
    // stored under the root, over to the new one.
    EXPECT_EQ(host.cprofile, u"Renamed");
    EXPECT_EQ(std::u16string(getCurrentRegistryProfileNameL(false)), u"Renamed");
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, u"ENU"), u"Renamed");

    // Renaming onto an existing profile merges into it.
    ASSERT_TRUE(editor.renameProfile(u"B", u"A", u"merged"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles + u"\\A\\Config\\General", u"Color"), u"7");

    // A failed copy keeps the old profile and switches nothing.
    const std::u16string tooLong(300, u'n');
    // Registry key names end at 255 characters, so a key of 300 cannot be created and the copy
    // fails before the old profile is removed.
    EXPECT_FALSE(editor.renameProfile(u"Renamed", tooLong.c_str(), u"x"));
    EXPECT_TRUE(editor.hasProfile(u"Renamed"));
    EXPECT_EQ(host.cprofile, u"Renamed");
}

TEST_F(Editor, SwitchingTellsTheHostAndARefusedLoadSwitchesBack)
{
    ASSERT_TRUE(editor.setCurrentProfile(u"A", true, true));
    // With both flags set the load is framed by the two notices; further down, with both clear,
    // only loads are recorded.
    EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"changing", u"load " + kProfiles + u"\\A", u"changed"}));
    EXPECT_EQ(host.cprofile, u"A");
    EXPECT_EQ(host.uilang, u"ENU");
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, nullptr), u"A");

    host.calls.clear();
    host.refuse = u"\\Cur";
    EXPECT_FALSE(editor.setCurrentProfile(u"Cur", false, false));
    // Cur is refused, so A, current until then, is loaded again. The root's default value and
    // CPROFILE must both name A afterwards.
    EXPECT_EQ(host.calls, (std::vector<std::u16string>{u"load " + kProfiles + u"\\Cur", u"load " + kProfiles + u"\\A"}));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles, nullptr), u"A");
    EXPECT_EQ(host.cprofile, u"A");
    EXPECT_FALSE(editor.setCurrentProfile(u"Missing", false, false));
    EXPECT_FALSE(editor.setCurrentProfile(nullptr, false, false));
}

TEST_F(Editor, ExportImportRoundTripUnderAnotherName)
{
    const std::u16string key = kProfiles + u"\\A";
    HKEY a = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, (key + u"\\Config").c_str(), 0, KEY_ALL_ACCESS, &a), ERROR_SUCCESS);
    const uint32_t dword = 0x1234;
    const uint64_t qword = 0x1122334455667788ull;
    // The array adds its own null to the two written out, 9 characters in all, so the list ends
    // with the empty string that closes it.
    const char16_t multi[] = u"one\0two\0";
    const char16_t expand[] = u"%TEMP%\\x";
    const unsigned char binary[] = {0, 1, 0xFE, 0xFF};
    RegSetValueExW(a, u"dword", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dword), 4);
    RegSetValueExW(a, u"qword", 0, 11, reinterpret_cast<const BYTE*>(&qword), 8);
    RegSetValueExW(a, u"multi", 0, 7, reinterpret_cast<const BYTE*>(multi), sizeof(multi));
    RegSetValueExW(a, u"expand", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(expand), sizeof(expand));
    RegSetValueExW(a, u"binary", 0, 3, binary, sizeof(binary));
    RegSetValueExW(a, u"none", 0, 0, nullptr, 0);
    RegCloseKey(a);
    const std::u16string description = u"Say \"hi\"\r\nsecond line";
    ASSERT_TRUE(editor.setProfileDescription(u"A", description.c_str()));

    const std::u16string exportFile = file("a.reg");
    ASSERT_TRUE(editor.exportProfile(u"A", exportFile.c_str()));
    std::u16string name;
    std::u16string read;
    ASSERT_TRUE(editor.getInfoFromProfileFile(exportFile.c_str(), name, read));
    EXPECT_EQ(name, u"A");
    EXPECT_EQ(read, description);

    ASSERT_TRUE(editor.importProfile(exportFile.c_str(), u"B"));
    std::u16string b = exported(kProfiles + u"\\B");
    const std::u16string from = u"\\Profiles\\B";
    // B's export is renamed back to A, after which the two texts must match key by key and value
    // by value, types included. The loop ends because the replacement does not contain the text
    // searched for.
    for (size_t at; (at = b.find(from)) != std::u16string::npos;) b.replace(at, from.size(), u"\\Profiles\\A");
    EXPECT_EQ(b, exported(key));

    // A plain import of the same file puts it back where it came from.
    ASSERT_TRUE(editor.deleteProfile(u"A"));
    ASSERT_TRUE(editor.importProfile(exportFile.c_str()));
    EXPECT_EQ(text(HKEY_CURRENT_USER, key + u"\\Config\\General", u"Color"), u"7");
}

TEST_F(Editor, AnExportOfAnotherVersionLandsUnderTheNewName)
{
    const std::u16string old = u"HKEY_CURRENT_USER\\Software\\Pelvare\\Vardaplan\\2017\\Profiles\\A";
    const std::u16string reg = u"Windows Registry Editor Version 5.00\r\n\r\n[" + old + u"]\r\n@=\"from 2017\"\r\n"
                               u"\"Version\"=\"\x01\"\r\n\r\n[" + old + u"\\Config]\r\n\"K\"=dword:00000002\r\n";
    for (bool mark : {true, false}) {
        const std::u16string path = file(mark ? "2017.reg" : "2017-nomark.reg");
        writeBytes(path, utf16le(reg, mark));
        std::u16string name;
        std::u16string description;
        ASSERT_TRUE(editor.getInfoFromProfileFile(path.c_str(), name, description)) << mark;
        EXPECT_EQ(name, u"A");
        EXPECT_EQ(description, u"from 2017");
        // A separate name for each pass keeps the second from finding what the first imported.
        ASSERT_TRUE(editor.importProfile(path.c_str(), mark ? u"B" : u"C"));
        const std::u16string key = kProfiles + (mark ? u"\\B" : u"\\C");
        EXPECT_EQ(text(HKEY_CURRENT_USER, key, nullptr), u"from 2017");
        EXPECT_EQ(text(HKEY_CURRENT_USER, key, u"Version"), u"");
        EXPECT_EQ(number(HKEY_CURRENT_USER, key + u"\\Config", u"K"), 2u);
    }
    EXPECT_FALSE(exists(u"Software\\Pelvare\\Vardaplan\\2017"));
}

TEST_F(Editor, ReadsTheProfileOfExportsInEveryEncoding)
{
    struct Case {
        const char* file;
        bool found;
        const char16_t* description;
    } cases[] = {
        {"utf16_mark.reg", true, u"Say \"hi\"\r\nsecond"},  // a text-mode line break as Windows writes it
        {"utf16_nomark.reg", true, u"Say \"hi\"\r\nsecond"},
        {"utf16_be.reg", true, u"Say \"hi\"\r\nsecond"},
        {"utf8_mark.reg", true, u"S\r\n"},
        {"truncated.reg", false, u""},
    };
    for (const Case& c : cases) {
        const std::u16string path = win::utf8ToUtf16(std::string(ORVA_SOURCE_DIR) +
                                                     "/platform/profiles/fuzz/corpus/profile_file/" + c.file);
        // Filled beforehand because both outputs must be emptied when no profile is found.
        std::u16string name = u"stale";
        std::u16string description = u"stale";
        EXPECT_EQ(editor.getInfoFromProfileFile(path.c_str(), name, description), c.found) << c.file;
        EXPECT_EQ(name, c.found ? u"A" : u"") << c.file;
        EXPECT_EQ(description, c.description) << c.file;
    }
}

TEST_F(Editor, ImportUnderANewNameTakesOnlyTheProfilesKeys)
{
    const std::u16string a = u"HKEY_CURRENT_USER\\" + kProfiles + u"\\A";
    // Under a new name the keys of A and below it are wanted; the rest of the file is there to be
    // passed over: a foreign key, a deletion and the neighbour AB.
    const std::string reg = "\xEF\xBB\xBFWindows Registry Editor Version 5.00\r\n\r\n[" + win::utf16ToUtf8(a) +
                            "]\r\n@=\"x\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Victim]\r\n\"Run\"=\"evil\"\r\n\r\n"
                            "[-HKEY_CURRENT_USER\\Software\\Keep]\r\n\r\n[HKCU\\" + win::utf16ToUtf8(kProfiles) +
                            "\\AB]\r\n\"y\"=\"1\"\r\n\r\n[" + win::utf16ToUtf8(a) + "\\Sub]\r\n\"z\"=\"2\"\r\n";
    setText(HKEY_CURRENT_USER, u"Software\\Keep", u"v", u"1");
    const std::u16string path = file("mixed.reg");
    writeBytes(path, reg);
    ASSERT_TRUE(editor.importProfile(path.c_str(), u"N"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles + u"\\N\\Sub", u"z"), u"2");
    EXPECT_FALSE(exists(u"Software\\Victim"));
    EXPECT_TRUE(exists(u"Software\\Keep"));
    // AB starts with the letters of A but is another key. Matching by text alone would turn it
    // into NB.
    EXPECT_FALSE(exists(kProfiles + u"\\NB"));
    EXPECT_FALSE(exists(kProfiles + u"\\AB"));

    // A file naming the profile but holding none of its keys imports nothing, and says so.
    const std::u16string other = file("other.reg");
    writeBytes(other, "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Pelvare\\Vardaplan\\2018\\Profiles\\Z]\r\n"
                      "@=\"z\"\r\n");
    CProfilesRegEditor marnoc(u"Software\\Pelvare\\Marnoc\\2018\\Profiles");
    // Profiles\Z lies on another path than this editor's root, and not merely under another
    // version as 2017 did above, so nothing is taken. The same file imports for the editor whose
    // root matches.
    EXPECT_FALSE(marnoc.importProfile(other.c_str(), u"M"));
    EXPECT_TRUE(editor.importProfile(other.c_str(), u"M"));
}

// A file imported as it stands may name only keys of the profiles: one naming any other key, even once
// and among the profile's own, is refused whole and changes nothing.
TEST_F(Editor, ImportOfAFileNamingAKeyOutsideTheProfilesImportsNothing)
{
    // The permitted part stands first in each file, so an import that wrote as it read would leave
    // P behind before reaching the other key.
    const std::string profile = "[HKEY_CURRENT_USER\\" + win::utf16ToUtf8(kProfiles) + "\\P]\r\n@=\"p\"\r\n\r\n";
    setText(HKEY_CURRENT_USER, u"Software\\Keep", u"v", u"1");
    const char* outside[] = {
        "[HKEY_CURRENT_USER\\Software\\Victim]\r\n\"Run\"=\"evil\"\r\n",
        "  [HKCU\\Software\\Victim]\r\n\"Run\"=\"evil\"\r\n",
        "[-HKEY_CURRENT_USER\\Software\\Keep]\r\n",
        "[HKEY_LOCAL_MACHINE\\Software\\Victim]\r\n",
        "[HKEY_CURRENT_USER\\" ,  // the profiles' own name as the start of a longer one
    };
    int n = 0;
    for (const char* tail : outside) {
        std::string extra = tail;
        // The last case is completed here, giving a key ...\ProfilesVictim that starts with the
        // root's text but lies beside it.
        if (extra.back() == '\\') extra += win::utf16ToUtf8(kProfiles) + "Victim]\r\n\"Run\"=\"evil\"\r\n";
        const std::u16string path = file(("outside" + std::to_string(n++) + ".reg").c_str());
        writeBytes(path, "Windows Registry Editor Version 5.00\r\n\r\n" + profile + extra);
        EXPECT_FALSE(editor.importProfile(path.c_str())) << tail;
        EXPECT_FALSE(exists(kProfiles + u"\\P")) << tail;
        EXPECT_FALSE(exists(u"Software\\Victim")) << tail;
        EXPECT_FALSE(exists(kProfiles + u"Victim")) << tail;
        EXPECT_TRUE(exists(u"Software\\Keep")) << tail;
    }
    const std::u16string own = file("own.reg");
    writeBytes(own, "Windows Registry Editor Version 5.00\r\n\r\n" + profile);
    // The same profile block alone is accepted, so the refusals above are due to what was added.
    EXPECT_TRUE(editor.importProfile(own.c_str()));
    EXPECT_TRUE(exists(kProfiles + u"\\P"));
}

TEST_F(Editor, QuotesInNamesAndPathsAreRefusedAndFailuresReported)
{
    // A quote within a path would end a quoted command-line argument early: this one would read as
    // x.reg, /i and other.reg.
    const std::u16string evil = file("x.reg") + u"\" /i \"" + file("other.reg");
    EXPECT_FALSE(editor.exportProfile(u"A", evil.c_str()));
    EXPECT_FALSE(editor.importProfile(evil.c_str()));
    // Creating a key with a quote in its name works; it is the export that refuses the name.
    ASSERT_TRUE(editor.createEmptyProfile(u"Q\"", u"", 1033, u""));
    EXPECT_FALSE(editor.exportProfile(u"Q\"", file("q.reg").c_str()));

    // regedit refusing a file is a failure, not a success.
    const std::u16string broken = file("broken.reg");
    writeBytes(broken, "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:zz\r\n");
    EXPECT_FALSE(editor.importProfile(broken.c_str()));
    EXPECT_FALSE(editor.exportProfile(u"Missing", file("m.reg").c_str()));
    std::u16string name;
    std::u16string description;
    EXPECT_FALSE(editor.getInfoFromProfileFile(file("none.reg").c_str(), name, description));
    EXPECT_FALSE(editor.importProfile(file("none.reg").c_str(), u"N"));
}

TEST_F(Editor, ConfigHives)
{
    ASSERT_TRUE(editor.createEmptyProfile(u"B", u"", 1033, u""));
    ASSERT_TRUE(editor.copyConfigHive(u"A", u"B"));
    EXPECT_EQ(text(HKEY_CURRENT_USER, kProfiles + u"\\B\\Config\\General", u"Color"), u"7");
    // The target profile has to exist already; the call does not create it.
    EXPECT_FALSE(editor.copyConfigHive(u"A", u"Missing"));
    host.cprofile = u"B";
    // The argument plays no part: the hive deleted is that of the profile the host names, B here.
    ASSERT_TRUE(editor.deleteConfigHive(u"ignored"));
    EXPECT_FALSE(exists(kProfiles + u"\\B\\Config"));
    EXPECT_TRUE(exists(kProfiles + u"\\A\\Config"));
    host.cprofile.clear();
    // Without an answer from the host nothing is deleted, although A exists and has a hive.
    EXPECT_FALSE(editor.deleteConfigHive(u"A"));
}

}  // namespace
