// The loader's command table: registration from the resource library, forwarding by name, the fixed
// commands, and where the module folder is cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "DbDatabase.h"
#include "DbLine.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "OvEd.h"
#include "OvHost.h"
#include "OvHostInterfaces.h"
#include "loader/concrete.h"
#include "sds.h"
#include "win/env.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/registry.h"
#include "win/shell.h"
#include "win/text.h"

namespace {

// The probes and the test's command names under the names the loader's table gives them.
void copyProbes(const std::filesystem::path& folder)
{
    // Only three files are copied. Every other module named in the table is absent from the
    // folder, which the test of the missing-module message relies on.
    const std::filesystem::path built(LOADER_TEST_MODS);
    std::filesystem::create_directories(folder);
    const struct {
        const char* built;
        const char* table;
    } files[] = {{"LoaderProbeSteel.orx", "PvReoSteel.orx"},
                 {"LoaderProbeConcrete.dll", "PvReoConcrete.dll"},
                 {"LoaderTestNames.tzr", "PvReoConcrete.tzr"}};
    for (const auto& f : files) std::filesystem::copy_file(built / f.built, folder / f.table);
}

// Starts the host without the plug-in and registers the commands by a direct call, so these tests
// cover the table and the forwarding without ConcreteInitApp. Each test has its own temporary
// folder with its modules and registry file.
class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs at the same time from sharing a folder.
        dir = std::filesystem::temp_directory_path() /
              ("orva-loader-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an aborted run may have left; copy_file fails on a file that already
        // exists.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Set before the host starts, so that its registry access goes to the temporary file from
        // the beginning.
        win::registrySetPath((dir / "registry.db").string());
        copyProbes(dir / "mods");
        // The separator is required, because file names are appended directly to this folder.
        mods = win::utf8ToUtf16((dir / "mods").string()) + u"/";
        win::msgBoxClear();
        ovhost::scriptClear();
        ovhost::clearOutput();
        ovhost::Options o;
        o.nologo = true;
        ASSERT_TRUE(ovhost::start(o));
        RegisterConcreteCommands(mods);
        // Drops the start messages and the report about text 10090, so each test reads only its
        // own output.
        ovhost::clearOutput();
    }
    void TearDown() override
    {
        // Uses the name as cut to 31 characters, which is the one the group was registered under.
        // The command stack belongs to the process, so commands left in it could reach the next
        // test as duplicates.
        odedRegCmds()->removeGroup(u"YLRC_TEST_GROUP_WITH_A_NAME_LON");
        ovhost::stop();
        ovhost::scriptClear();
        // The registry leaves the temporary file before the folder is deleted.
        win::registrySetPath("");
        std::filesystem::remove_all(dir);
    }
    // Queues the script and runs it at once; a line break ends each command as Enter would.
    int run(const std::u16string& script)
    {
        ovhost::scriptAppend(script, u"test");
        return ovhost::runCommands();
    }
    // Looks among the global names unless told otherwise; a null pointer means the command is not
    // registered.
    static OdEdCommandPtr command(const char16_t* name, int flags = OdEdCommandStack::kGlobalNames)
    {
        return odedRegCmds()->lookupCmd(OdString(name), flags);
    }
    std::filesystem::path dir;
    std::u16string mods;  // the test's module folder, with a trailing separator
};

TEST(LoaderModuleFolder, IsCutAtTheLastSeparatorWhateverTheFileName)
{
    // Covers both separators, a mix of them, a changed file name and a path without any folder.
    struct Case {
        const char16_t* path;
        const char16_t* folder;
    } cases[] = {
        {u"C:\\Program Files\\Mobrel\\PvReoConcrete.orx", u"C:\\Program Files\\Mobrel\\"},
        {u"/opt/orva/bin/PvReoConcrete.orx", u"/opt/orva/bin/"},
        {u"C:\\Mobrel\\Concrete.orx", u"C:\\Mobrel\\"},           // a renamed copy keeps its folder
        {u"D:\\a/b\\pvreoconcrete.ORX", u"D:\\a/b\\"},
        {u"PvReoConcrete.orx", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(ModuleFolderOf(c.path), c.folder) << win::utf16ToUtf8(c.path);
}

TEST_F(LoaderTest, RegistersNamesCutAtTheCommaAndSkipsAMissingText)
{
    // 51 named table commands and the six fixed ones; the group name is cut to 31 characters.
    OdEdCommandPtr element = command(u"YlRcNewElement");
    ASSERT_FALSE(element.isNull());
    EXPECT_EQ(std::u16string(element->groupName().c_str()), u"YLRC_TEST_GROUP_WITH_A_NAME_LON");
    EXPECT_EQ(std::u16string(element->localName().c_str()), u"YlRcNewElement");
    // The search covers global and local names, to show that the part after the comma is
    // registered as neither.
    EXPECT_TRUE(command(u"NovyPrvek", OdEdCommandStack::kBothNames).isNull());
    EXPECT_FALSE(command(u"YlRcNewFormwork").isNull());
    // Only bit 2 is compared, so other flags do not matter.
    EXPECT_EQ(command(u"YlRcCreateRowFromBars")->flags() & 2, 2);
    EXPECT_EQ(command(u"YlRcMOVESELZ0")->flags() & 2, 2);

    int count = 0;
    for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(element->groupName()); !it->done(); it->next()) ++count;
    // The 52 rows less InsertS_cmd, which has no text here, plus the seven entries of kFixed: 58.
    EXPECT_EQ(count, 51 + 7);

    // Text 10090 (InsertS_cmd) is missing: reported when registering, not registered under an empty name.
    ovhost::clearOutput();
    RegisterConcreteCommands(mods);  // duplicates are reported, the missing text again
    std::string out = win::utf16ToUtf8(ovhost::output());
    EXPECT_NE(out.find("no name for command text 10090 (InsertS_cmd)"), std::string::npos) << out;
    EXPECT_TRUE(command(u"").isNull());
}

TEST_F(LoaderTest, ForwardsByNameAndReportsMissingModulesAndExports)
{
    // The %s in a message stands for the module folder, which differs in each run and is filled in
    // when comparing. The second row names a module that was not copied, the third an existing
    // module without that export.
    struct Case {
        const char16_t* module;
        const char* exportName;
        const char* output;           // expected on the command line, or null
        const char16_t* message;      // expected message box text, or null
    } cases[] = {
        {u"PvReoSteel.orx", "InsertS_cmd", "Probe: InsertS_cmd ran.", nullptr},
        {u"PvReoFormwork.orx", "NewElement_cmd", nullptr, u"I cannot find module \"%sPvReoFormwork.orx\""},
        {u"PvReoSteel.orx", "NoSuch_cmd", nullptr, u"Function \"NoSuch_cmd\" isn't defined in module \"%sPvReoSteel.orx\" !"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, so that exactly one box, or none, can be expected.
        win::msgBoxClear();
        ovhost::clearOutput();
        ForwardCommand(c.module, c.exportName);
        auto boxes = win::msgBoxLog();
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.exportName;
            EXPECT_EQ(boxes[0].text, win::format(c.message, mods.c_str()));
            EXPECT_EQ(boxes[0].caption, u"MOBREL Reo");
            EXPECT_EQ(boxes[0].type, MB_ICONERROR | MB_OK);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.exportName;
        }
        if (c.output) EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find(c.output), std::string::npos);
        // Every path leaves the library unloaded again.
        EXPECT_EQ(GetModuleHandleW((mods + c.module).c_str()), nullptr) << c.exportName;
    }
}

TEST_F(LoaderTest, ADialogLibraryIsLoadedAndFreedOnEveryRunEvenWhenTheCommandThrows)
{
    // The probe keeps its counts in the process environment, so values left from earlier loads
    // would be added to this test's.
    SetEnvironmentVariableW(u"PROBE_ATTACH", nullptr);
    SetEnvironmentVariableW(u"PROBE_DETACH", nullptr);
    // YlRcBarSetting twice, then YlRcAbout, whose function throws: its box is shown and the library goes.
    EXPECT_EQ(run(u"YlRcBarSetting\nYlRcBarSetting\nYlRcAbout\n"), 0);
    char16_t attach[16] = {}, detach[16] = {};
    GetEnvironmentVariableW(u"PROBE_ATTACH", attach, 16);
    GetEnvironmentVariableW(u"PROBE_DETACH", detach, 16);
    // Three commands give three attaches and three detaches. Had the library stayed loaded after
    // the first command, the later loads would only have raised its reference count and the attach
    // count would be 1.
    EXPECT_EQ(std::u16string(attach), u"3");
    EXPECT_EQ(std::u16string(detach), u"3");
    EXPECT_EQ(GetModuleHandleW((mods + u"PvReoConcrete.dll").c_str()), nullptr);
    auto boxes = win::msgBoxLog();
    // Exceptions do not cross modules here: the probe's exception arrives as an unknown one, shown by a
    // default exception's box.
    ASSERT_EQ(boxes.size(), 1u);
    // Only the icon bits are compared; the buttons are left open.
    EXPECT_EQ(boxes[0].type & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
}

TEST_F(LoaderTest, UcsIconSwitchesBetweenOffAndOn)
{
    // Every non-zero value switches to 0, and only 0 switches to 1.
    struct Case {
        int16_t before, after;
    } cases[] = {{3, 0}, {0, 1}, {1, 0}, {2, 0}};
    for (const auto& c : cases) {
        sds_resbuf value{};
        // The type has to be set along with the number, since it tells sds_setvar which member of
        // the union to read.
        value.restype = RTSHORT;
        value.resval.rint = c.before;
        ASSERT_EQ(sds_setvar(u"UCSICON", &value), RTNORM);
        EXPECT_EQ(run(u"YlRcUcsIconOnOff\n"), 0);
        // Reads into the same buffer, so a value left from the set call would not equal the
        // expected one.
        ASSERT_EQ(sds_getvar(u"UCSICON", &value), RTNORM);
        EXPECT_EQ(value.resval.rint, c.after) << c.before;
    }
}

TEST_F(LoaderTest, MoveAllToZ0KeepsXYAndLeavesLockedLayersAlone)
{
    // Text 6752 comes from the text database when it is open.
    HMODULE odbc = LoadLibraryW((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/PvReoODBC.dll").c_str());
    // The library has to be loaded in this process, because concreteText looks for it by module
    // name and does not load it.
    ASSERT_NE(odbc, nullptr);
    using InitFn = int32_t (*)(const char16_t*, uint8_t, int32_t, HWND, int32_t);
    auto init = reinterpret_cast<InitFn>(GetProcAddress(odbc, "tzODBCInitW"));
    // Non-zero is success, as in openTextDatabase. The arguments are the folder with its
    // separator, a given locale (1033, US English), no window and no assist id. The English text
    // is what the output is searched for below.
    ASSERT_NE(init(win::utf8ToUtf16(std::string(ORVA_BIN_DIR) + "/").c_str(), 1, 1033, nullptr, -1), 0);

    OdDbDatabase* db = static_cast<OvApDocument*>(ovedGetOrvaDoc())->database();
    OdDbSymbolTablePtr layers = db->getLayerTableId().safeOpenObject(OdDb::kForWrite);
    OdDbLayerTableRecordPtr locked = OdDbLayerTableRecord::createObject();
    locked->setName(u"Locked");
    locked->setIsLocked(true);
    OdDbObjectId lockedId = layers->add(locked.get());
    // The layer table and the new record are closed before any line is drawn. Left open for
    // writing, they could not be opened by the commands that follow.
    layers.release();
    locked.release();

    // Draws with the host's own LINE command at height z and takes the entity added last. The line
    // moves to the locked layer only afterwards, through the database, so drawing it does not
    // depend on that layer.
    auto addLine = [&](double z, bool onLocked) {
        // Both ends get the same z, and the empty line ends the LINE command.
        EXPECT_EQ(run(win::format(u"LINE\n1.25,2.5,%g\n3,4,%g\n\n", z, z)), 0);
        sds_name last;
        sds_entlast(last);
        OdDbObjectId id;
        ovdbGetObjectId(id, last);
        // The block closes the entity again before the command under test has to open it.
        if (onLocked) {
            OdDbEntityPtr e = id.safeOpenObject(OdDb::kForWrite);
            e->setLayer(lockedId);
        }
        return id;
    };
    OdDbObjectId moved = addLine(1234.5, false);
    OdDbObjectId kept1 = addLine(7, true);
    OdDbObjectId kept2 = addLine(-3, true);
    // Leaves only the command's own message for the search below.
    ovhost::clearOutput();
    EXPECT_EQ(run(u"YlRcMOVEALLZ0\n"), 0);

    OdDbLinePtr line = moved.safeOpenObject();
    EXPECT_EQ(line->startPoint(), OdGePoint3d(1.25, 2.5, 0));
    // The point comparison above may allow a tolerance; single coordinates are compared exactly,
    // which proves that adding and removing 1e99 left X unchanged and Z at 0.
    EXPECT_EQ(line->startPoint().x, 1.25);
    EXPECT_EQ(line->startPoint().z, 0.0);
    EXPECT_EQ(line->endPoint().z, 0.0);
    // These two also show that the command counted the locked lines without moving them.
    EXPECT_EQ(OdDbLinePtr(kept1.safeOpenObject())->startPoint().z, 7.0);
    EXPECT_EQ(OdDbLinePtr(kept2.safeOpenObject())->startPoint().z, -3.0);
    std::string out = win::utf16ToUtf8(ovhost::output());
    // Three lines were drawn and two of them are on the locked layer.
    EXPECT_NE(out.find("2 objects are on locked layers"), std::string::npos) << out;

    using ExitFn = void (*)();
    // Closes the database before its library is freed, so later tests run without it.
    reinterpret_cast<ExitFn>(GetProcAddress(odbc, "tzODBCExit"))();
    FreeLibrary(odbc);
}

TEST_F(LoaderTest, WebCommandsOpenTheirPagesWithTheShell)
{
    win::shellExecuteClear();
    // All three run in one script, and the log is expected in the same order.
    EXPECT_EQ(run(u"YlRcWebHelpdesk\nYlRcWebFelsor\nYlRcWebMobrel\n"), 0);
    auto calls = win::shellExecuteLog();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].file, kHelpdeskAddress);
    EXPECT_EQ(calls[1].file, kPartnerAddress);
    EXPECT_EQ(calls[2].file, kProductAddress);
    for (const auto& c : calls) {
        EXPECT_EQ(c.verb, u"open");
        EXPECT_EQ(c.show, 5);
    }
}

}  // namespace

namespace {

// The plug-in itself, loaded by the host from the module folder (config.ini lies beside it there).
class LoaderStartTest : public ::testing::Test {
protected:
    // Points the data folders and the registry at the temporary folder, all before start(),
    // because the plug-in reads them while it loads. The Menu folder exists but is empty, so a
    // test adds only the menu files it needs.
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("orva-loader-start-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "appdata" / "Yldon" / "MOBREL RC" / "Menu");
        win::registrySetPath((dir / "registry.db").string());
        setenv("ORVA_APPDATA", (dir / "appdata").c_str(), 1);
        setenv("ORVA_COMMON_APPDATA", (dir / "common").c_str(), 1);
        ovhost::scriptClear();
        ovhost::clearOutput();
        ovhost::clearHostCommandLog();
    }
    void TearDown() override
    {
        // The host stops first, while its registry file and data folders still exist.
        ovhost::stop();
        ovhost::setRibbonBar(0);
        unsetenv("ORVA_APPDATA");
        unsetenv("ORVA_COMMON_APPDATA");
        // The loader gave the data folders to the process: the next start names its own.
        for (const char16_t* folder : {u"TZRCDWG", u"TZRCDAT", u"TZRCBIN", u"TZRCUDAT", u"TZRCHLP"})
            win::setEnv(folder, std::nullopt);
        win::registrySetPath("");
        std::filesystem::remove_all(dir);
    }
    // Names the plug-in as the host's only module, so ConcreteInitApp has already run when this
    // returns. A failed start shows the host's own reason.
    void start()
    {
        ovhost::Options o;
        o.nologo = true;
        o.modules = {win::utf8ToUtf16(ORVA_BIN_DIR) + u"/PvReoConcrete.orx"};
        ASSERT_TRUE(ovhost::start(o)) << win::utf16ToUtf8(ovhost::lastFailure());
    }
    std::filesystem::path dir;
};

TEST_F(LoaderStartTest, RibbonIsResetOnlyWithoutSavedState)
{
    // The order matters: the key written for the saved case stays in the registry for the rest of
    // the test, so the case without it has to come first.
    struct Case {
        bool saved;
        int32_t resets;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        // The number has to match the end of the registry key below, since checkRibbon builds the
        // key from the control's id.
        ovhost::setRibbonBar(59398);
        if (c.saved) {
            HKEY k = nullptr;
            // Creating the key is enough, because the loader only tests whether it can be opened.
            // It has to exist before start(), during which the check runs.
            RegCreateKeyExW(HKEY_CURRENT_USER,
                            (ovhost::hostUserKey() +
                             u"\\Profiles\\<<Unnamed Profile>>\\ControlBars\\ControlBar\\MFCRibbonBar-59398").c_str(),
                            0, nullptr, 0, KEY_WRITE, nullptr, &k, nullptr);
            RegCloseKey(k);
        }
        start();
        // The second round expects 0 although the first one reset the ribbon once, so the count
        // has to begin anew for each round.
        EXPECT_EQ(ovhost::ribbonResetCount(), c.resets) << c.saved;
        // Stops the host inside the loop so that the next round goes through the whole start
        // again.
        ovhost::stop();
    }
}

TEST_F(LoaderStartTest, LoadsMenusSetsDataFoldersAndRegistersCommandsWithPlugInsMissing)
{
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // start. The loader checks only that it exists.
    std::ofstream(dir / "appdata" / "Yldon" / "MOBREL RC" / "Menu" / "MOBREL-BASIC.cui") << "<cui/>";
    start();
    // MOBREL-BASIC only (MOBREL-RC.cui is missing), then the reload with an empty path.
    auto log = ovhost::hostCommandLog();
    // Two commands for the one menu found and one for the closing reload.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].command, 4081);
    EXPECT_EQ(log[1].command, 4070);
    EXPECT_NE(log[0].path.find(u"Menu\\MOBREL-BASIC"), std::u16string::npos) << win::utf16ToUtf8(log[0].path);
    // Both commands get the same path, as it is set anew before each of them.
    EXPECT_EQ(log[0].path, log[1].path);
    EXPECT_EQ(log[2].command, 4081);
    EXPECT_EQ(log[2].path, u"");

    char16_t value[1024] = {};
    ASSERT_EQ(sds_getenv(u"TZRCHLP", value, 1024), RTNORM);
    // The plug-in was loaded from a path with "/", and the loader appends its own part with "\",
    // so the value keeps both kinds.
    EXPECT_EQ(std::u16string(value), win::utf8ToUtf16(ORVA_BIN_DIR) + u"/cs\\Help");
    ASSERT_EQ(sds_getenv(u"TZRCUDAT", value, 1024), RTNORM);
    EXPECT_NE(std::u16string(value).find(u"Yldon\\MOBREL RC\\DAT"), std::u16string::npos) << win::utf16ToUtf8(value);
    ASSERT_EQ(sds_getenv(u"TZRCDWG", value, 1024), RTNORM);
    EXPECT_NE(std::u16string(value).find(u"\\DWG"), std::u16string::npos);
    // One command of the table and two fixed ones prove that the start reached its last step.
    EXPECT_FALSE(odedRegCmds()->lookupCmd(u"YlRcNewElement", OdEdCommandStack::kGlobalNames).isNull());
    EXPECT_FALSE(odedRegCmds()->lookupCmd(u"YlRcMOVEALLZ0", OdEdCommandStack::kGlobalNames).isNull());
    EXPECT_FALSE(odedRegCmds()->lookupCmd(u"YlRcCopyAll", OdEdCommandStack::kGlobalNames).isNull());
}

// The data folders reach the process environment, where the catalogue and the design-code tables read them;
// a folder the process names already is kept, and the host's variable says the same.
TEST_F(LoaderStartTest, DataFoldersReachTheProcessAndAFolderItNamesIsKept)
{
    // Set before the start, since the loader decides for each folder at that moment whether a
    // value is already there.
    win::setEnv(u"TZRCDAT", std::u16string(u"/srv/tables"));
    start();
    for (const char16_t* name : {u"TZRCDWG", u"TZRCDAT", u"TZRCBIN", u"TZRCUDAT", u"TZRCHLP"}) {
        char16_t value[1024] = {};
        ASSERT_EQ(sds_getenv(name, value, 1024), RTNORM) << win::utf16ToUtf8(name);
        // Compares the two places with each other instead of with fixed paths. A variable missing
        // from the process shows as "<unset>", so it cannot pass as an empty value.
        EXPECT_EQ(win::getEnv(name).value_or(u"<unset>"), std::u16string(value)) << win::utf16ToUtf8(name);
    }
    // The given folder wins over the one the loader would have built under the common data.
    EXPECT_EQ(win::getEnv(u"TZRCDAT").value_or(u""), u"/srv/tables");
    EXPECT_NE(win::getEnv(u"TZRCUDAT").value_or(u"").find(u"Yldon\\MOBREL RC\\DAT"), std::u16string::npos);
}

}  // namespace

namespace {

TEST_F(LoaderStartTest, WithoutConfigurationNothingIsStartedAndTheHostGoesOn)
{
    // A copy of the plug-in in a folder without config.ini (the test program's folder has none either).
    std::filesystem::create_directories(dir / "bare");
    // Only the plug-in is copied, so no config.ini lies beside it.
    std::filesystem::copy_file(std::filesystem::path(ORVA_BIN_DIR) / "PvReoConcrete.orx", dir / "bare" / "PvReoConcrete.orx");
    ovhost::Options o;
    o.nologo = true;
    o.modules = {win::utf8ToUtf16((dir / "bare" / "PvReoConcrete.orx").string())};
    // The start still succeeds, because ConcreteInitApp catches the configuration error, prints it
    // and returns normally.
    ASSERT_TRUE(ovhost::start(o));
    EXPECT_NE(win::utf16ToUtf8(ovhost::output()).find("config.ini cannot be loaded"), std::string::npos);
    // A fixed command needs no text of its own, so its absence shows that the registration was not
    // reached at all.
    EXPECT_TRUE(odedRegCmds()->lookupCmd(u"YlRcMOVEALLZ0", OdEdCommandStack::kGlobalNames).isNull());
    // No menu command was sent either, not even the closing reload, which runs without any menu
    // file.
    EXPECT_TRUE(ovhost::hostCommandLog().empty());
}

}  // namespace
