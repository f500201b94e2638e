// The loader: the host's search or none, file numbers, includes, what a failed load leaves, unloading,
// the error log, the built-in texts, and the guards against files that would never end.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <set>

#include "dcl_fixture.h"
#include "ui/transcript.h"
#include "win/module.h"
#include "win/path.h"
#include "win/text.h"

namespace {

using dcltest::DclTest;
namespace fs = std::filesystem;

const char* kGood = "d : dialog { label = \"D\"; ok_cancel; }\n";

// A file whose only finding is a hint, at the level given.
std::string hintOnly(int level)
{
    return "dcl_settings : default_dcl_settings { audit_level = " + std::to_string(level) +
           "; }\nd : dialog { label = \"D\"; : button { key = \"b\"; label = \"B\"; is_enabled = true; } ok_cancel; }\n";
}

TEST_F(DclTest, LoaderAsksTheHostOnlyForNamesWithoutBackslash)
{
    builtIns();
    write("good.dcl", kGood);
    int32_t n = 0;
    EXPECT_EQ(m_parser->Load("good", &n), DCL_OK);
    ASSERT_EQ(dcltest::searched().size(), 1u);
    EXPECT_EQ(dcltest::searched()[0], u"good.dcl");
    // A name with a backslash is only checked for existence, '/' for '\' and .dcl appended.
    write("sub/named.dcl", kGood);
    dcltest::searched().clear();
    EXPECT_EQ(m_parser->Load(m_dir.string() + "/sub\\named", &n), DCL_OK);
    EXPECT_TRUE(dcltest::searched().empty());
    EXPECT_EQ(m_parser->files().back()->m_path, m_dir.string() + "/sub/named.dcl");
    EXPECT_EQ(m_parser->Load(m_dir.string() + "/sub\\missing", &n), DCL_ERROR);
    EXPECT_TRUE(dcltest::searched().empty());
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], dcl::formatString(61215, {m_dir.string() + "/sub/missing.dcl"}));
    // A name the host does not find.
    win::msgBoxClear();
    n = 77;
    EXPECT_EQ(m_parser->Load("nowhere", &n), DCL_ERROR);
    EXPECT_EQ(n, 77);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], dcl::formatString(61214, {"nowhere.dcl"}));
    EXPECT_EQ(captions()[0], "DCL Dialog");
}

TEST_F(DclTest, LoaderAppendsTheExtensionWhenTheLastDotIsInAFolder)
{
    builtIns();
    write("dir.v1/file.dcl", kGood);
    write("plain.x.dcl", kGood);
    EXPECT_EQ(m_parser->Load("dir.v1/file", nullptr), DCL_OK);
    EXPECT_EQ(dcltest::searched().back(), u"dir.v1/file.dcl");
    EXPECT_EQ(m_parser->Load("plain.x.dcl", nullptr), DCL_OK);
    EXPECT_EQ(dcltest::searched().back(), u"plain.x.dcl");
}

// Files 1 and 2 are the built-in texts; every later file draws a random number, again while the number
// names a loaded file (the built-ins' 1 and 2 too), so that Find dialog and Unload never take another's.
TEST_F(DclTest, LoaderNumbersFilesUniquely)
{
    builtIns();
    ASSERT_EQ(m_parser->files().size(), 2u);
    EXPECT_EQ(m_parser->files()[0]->m_number, 1);
    EXPECT_EQ(m_parser->files()[1]->m_number, 2);
    std::deque<int32_t> draws{1, 2, 7, 7, 2, 9, 7};
    m_parser->m_draw = [&] {
        int32_t n = draws.front();
        draws.pop_front();
        return n;
    };
    int32_t a = 0, b = 0, c = 0;
    ASSERT_EQ(load("a.dcl", "a : dialog { label = \"A\"; ok_cancel; }"), DCL_OK);
    a = m_parser->files().back()->m_number;
    ASSERT_EQ(load("b.dcl", "b : dialog { label = \"B\"; ok_cancel; }", &b), DCL_OK);
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 9);
    EXPECT_NE(m_parser->FindDialog("a", 7), nullptr);
    EXPECT_EQ(m_parser->FindDialog("a", 9), nullptr);
    EXPECT_EQ(m_parser->Unload(7), DCL_OK);
    ASSERT_EQ(load("c.dcl", "c : dialog { label = \"C\"; ok_cancel; }", &c), DCL_OK);
    EXPECT_EQ(c, 7);
    EXPECT_NE(m_parser->FindDialog("b", 9), nullptr);
    // Without a test draw the numbers still differ from each other and from 1 and 2.
    m_parser->m_draw = nullptr;
    std::set<int32_t> seen{1, 2, 7, 9};
    for (int i = 0; i < 40; ++i) {
        int32_t n = 0;
        ASSERT_EQ(load("r" + std::to_string(i) + ".dcl", "r" + std::to_string(i) + " : tile { }", &n), DCL_OK);
        EXPECT_TRUE(seen.insert(n).second) << n;
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 32767);
    }
}

// What Initialise loaded stays (the standard tiles come from it); a user's file unloads whatever number it
// drew, also 2 when the base file could not be loaded.
TEST_F(DclTest, OnlyTheTextsInitialiseLoadedAreKept)
{
    struct Case {
        const char* what;
        bool baseFound;
    };
    for (const Case& c : {Case{"base file missing", false}, Case{"base file loaded", true}}) {
        SCOPED_TRACE(c.what);
        restart({});
        m_parser = std::make_unique<Parser>();
        m_parser->setReadWait(false);
        const std::string base = c.baseFound ? write("base.dcl", "base_tile : tile { }") : (m_dir / "gone.dcl").string();
        const int32_t initialised = m_parser->Initialise(base, 0, "dcl-tests-unused.log");
        EXPECT_EQ(initialised == DCL_OK, c.baseFound);
        const size_t kept = m_parser->files().size();
        ASSERT_EQ(kept, c.baseFound ? 2u : 1u);
        for (const auto& file : m_parser->files()) {
            EXPECT_EQ(m_parser->Unload(file->m_number), DCL_ERROR) << file->m_number;
            EXPECT_TRUE(m_parser->IsBuiltIn(file->m_number));
        }
        EXPECT_EQ(m_parser->files().size(), kept);
        // A user's file drawing a number nothing holds.
        const int32_t free = c.baseFound ? 9 : 2;
        m_parser->m_draw = [&] { return free; };
        int32_t user = 0;
        ASSERT_EQ(load("user.dcl", "user : tile { }", &user), DCL_OK);
        EXPECT_EQ(user, free);
        EXPECT_FALSE(m_parser->IsBuiltIn(user));
        // Nor are its tiles standard ones for the next file, wherever it stands in the list.
        m_parser->m_draw = [&] { return free + 1; };
        EXPECT_NE(load("other.dcl", "other : column { : user { } }"), DCL_OK);
        m_parser->m_draw = [&] { return free; };
        EXPECT_EQ(m_parser->Unload(user), DCL_OK);
        EXPECT_EQ(m_parser->files().size(), kept);
        EXPECT_EQ(m_parser->FindDialog("user", user), nullptr);
        m_parser->m_draw = nullptr;
    }
}

TEST_F(DclTest, LoaderFindsIncludesNextToTheIncludingFile)
{
    builtIns();
    write("sub/b.dcl", "from_b : button { label = \"B\"; }\n");
    write("c.dcl", "from_c : button { label = \"C\"; }\n");
    write("sub/a.dcl", "@include \"b.dcl\"\n@include \"c\"\nd : dialog { label = \"D\"; from_b; from_c; ok_cancel; }\n");
    int32_t n = 0;
    ASSERT_EQ(m_parser->Load("sub/a", &n), DCL_OK);
    // b lies beside a: no host search; c does not: the host finds it.
    EXPECT_EQ(dcltest::searched(), (std::vector<std::u16string>{u"sub/a.dcl", u"c.dcl"}));
    const auto& files = m_parser->files();
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files[2]->m_included, 0);
    EXPECT_EQ(files[3]->m_path, m_dir.string() + "/sub/b.dcl");
    EXPECT_EQ(files[3]->m_included, 1);
    EXPECT_EQ(files[3]->m_number, n);
    EXPECT_EQ(files[4]->m_number, n);
    TreeNode* d = definition("d");
    ASSERT_EQ(d->children().size(), 3u);
    EXPECT_EQ(d->children()[1]->tile().m_attributes.label(), "C");
}

// A nested include is looked for beside the file that names it before the top-level file's folder.
TEST_F(DclTest, LoaderFindsNestedIncludesBesideTheirOwnFile)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // the first is loaded
        std::string label;                                     // of the tile the dialog uses
    };
    const std::string top = "@include \"x/b.dcl\"\nd : dialog { label = \"D\"; from_c; ok_cancel; }\n";
    const std::string b = "@include \"c.dcl\"\n";
    const Case cases[] = {
        {"only beside the including file", {{"t/a.dcl", top}, {"t/x/b.dcl", b}, {"t/x/c.dcl", "from_c : button { label = \"X\"; }\n"}}, "X"},
        {"beside both: the including file's",
         {{"t/a.dcl", top}, {"t/x/b.dcl", b}, {"t/x/c.dcl", "from_c : button { label = \"X\"; }\n"},
          {"t/c.dcl", "from_c : button { label = \"T\"; }\n"}}, "X"},
        {"only beside the top-level file", {{"t/a.dcl", top}, {"t/x/b.dcl", b}, {"t/c.dcl", "from_c : button { label = \"T\"; }\n"}}, "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.files);
        ASSERT_EQ(m_parser->Load((m_dir / c.files[0].first).string(), nullptr), DCL_OK) << ::testing::PrintToString(boxes());
        // Found by the engine's own search: the host is asked for the top-level file only.
        EXPECT_EQ(dcltest::searched().size(), 1u) << ::testing::PrintToString(dcltest::searched());
        TreeNode* d = definition("d");
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->children().size(), 2u);
        EXPECT_EQ(d->children()[0]->tile().m_attributes.label(), c.label);
    }
}

// Chains of includes as other programs write them: each loads as the format means or fails with one
// message, and a failed load leaves only the built-in texts.
TEST_F(DclTest, LoaderFollowsOrRefusesIncludeChains)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // the first is loaded
        int32_t result;
        size_t records;   // file records after the load
        std::string box;  // the one message shown, "" for none; <dir> for the folder
    };
    const std::string dialog = "x : dialog { label = \"X\"; ok_only; }\n";
    std::vector<Case> cases = {
        {"beside and above", {{"d/top.dcl", "@include \"sub/b.dcl\"\n@include \"../c.dcl\"\n" + dialog},
                              {"d/sub/b.dcl", "bt : row { }\n"}, {"c.dcl", "ct : row { }\n"}}, DCL_OK, 5, ""},
        // A missing include names the file and line of its directive.
        {"missing", {{"top.dcl", "@include \"gone.dcl\"\n" + dialog}}, DCL_ERROR, 2,
         dcl::formatString(61214, {"gone.dcl"}) + dcl::formatString(61227, {"<dir>/top.dcl", "1"})},
        {"missing in a nested include",
         {{"top.dcl", "@include \"b.dcl\"\n" + dialog}, {"b.dcl", "// b\n\n@include\n  \"gone\"\n"}}, DCL_ERROR, 2,
         dcl::formatString(61214, {"gone.dcl"}) + dcl::formatString(61227, {"<dir>/b.dcl", "4"})},
        // A name with a backslash that does not exist fails the load as a name the search misses does.
        {"missing with a backslash", {{"top.dcl", "\n@include \"sub\\\\gone.dcl\"\n" + dialog}}, DCL_ERROR, 2,
         dcl::formatString(61215, {"sub/gone.dcl"}) + dcl::formatString(61227, {"<dir>/top.dcl", "2"})},
        {"a pair including each other", {{"top.dcl", "@include \"b.dcl\"\n" + dialog}, {"b.dcl", "@include \"top.dcl\"\n"}},
         DCL_ERROR, 2, "<dir>/top.dcl"},
        {"the same file twice", {{"top.dcl", "@include \"b.dcl\"\n@include \"b.dcl\"\n" + dialog}, {"b.dcl", "bt : row { }\n"}},
         DCL_ERROR, 2, "<dir>/b.dcl"},
    };
    Case deep{"40 deep", {}, DCL_ERROR, 2, "<dir>/f32.dcl"};
    // Each file includes the next twice: read once each, not 2^17 times.
    Case diamond{"17 files each including the next twice", {}, DCL_OK, 2 + 18, ""};
    for (int i = 0; i < 40; ++i)
        deep.files.push_back({"f" + std::to_string(i) + ".dcl", "@include \"f" + std::to_string(i + 1) + ".dcl\"\n"});
    deep.files.push_back({"f40.dcl", ""});
    for (int i = 0; i < 17; ++i) {
        const std::string next = "@include \"g" + std::to_string(i + 1) + ".dcl\"\n";
        diamond.files.push_back({"g" + std::to_string(i) + ".dcl", next + next});
    }
    diamond.files.push_back({"g17.dcl", ""});
    deep.files[0].second += dialog;
    diamond.files[0].second += dialog;
    cases.push_back(deep);
    cases.push_back(diamond);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart(c.files);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(m_parser->Load((m_dir / c.files[0].first).string(), nullptr), c.result);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(m_parser->files().size(), c.records);
        const std::vector<std::string> shown = boxes();
        if (c.box.empty()) {
            EXPECT_TRUE(shown.empty()) << ::testing::PrintToString(shown);
        } else {
            ASSERT_EQ(shown.size(), 1u) << ::testing::PrintToString(shown);
            std::string wanted = c.box;
            for (size_t at; (at = wanted.find("<dir>")) != std::string::npos;) wanted.replace(at, 5, m_dir.string());
            EXPECT_NE(shown[0].find(wanted), std::string::npos) << shown[0];
        }
    }
}

TEST_F(DclTest, LoaderDropsAFailedLoadWithItsIncludes)
{
    builtIns();
    ASSERT_EQ(load("good.dcl", kGood), DCL_OK);
    std::vector<const FileInfo*> before;
    for (const auto& f : m_parser->files()) before.push_back(f.get());
    write("inc.dcl", "inc_tile : button { label = \"I\"; }\n");
    EXPECT_EQ(load("bad.dcl", "@include \"inc.dcl\"\nbad : dialog { label = \"X\"; undefined_tile; }\n"), DCL_ERROR);
    std::vector<const FileInfo*> after;
    for (const auto& f : m_parser->files()) after.push_back(f.get());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(m_parser->references().empty());
    EXPECT_FALSE(m_parser->loadFailed());
}

TEST_F(DclTest, LoaderUnloadsAFileWithItsIncludesOnly)
{
    builtIns();
    write("b.dcl", "from_b : button { label = \"B\"; }\n");
    int32_t a = 0, c = 0;
    ASSERT_EQ(load("a.dcl", "@include \"b.dcl\"\na : dialog { label = \"A\"; from_b; ok_cancel; }\n", &a), DCL_OK);
    ASSERT_EQ(load("c.dcl", "c : dialog { label = \"C\"; ok_cancel; }\n", &c), DCL_OK);
    ASSERT_EQ(m_parser->files().size(), 5u);
    EXPECT_EQ(m_parser->Unload(a), DCL_OK);
    ASSERT_EQ(m_parser->files().size(), 3u);
    EXPECT_EQ(m_parser->files()[2]->m_number, c);
    EXPECT_EQ(m_parser->Unload(12345), DCL_OK);
    EXPECT_EQ(m_parser->files().size(), 3u);
}

TEST_F(DclTest, LoaderFailsOnHintsOnlyAtLevelThree)
{
    builtIns();
    for (int level : {1, 2, 3}) {
        win::msgBoxClear();
        const int32_t r = load("hint" + std::to_string(level) + ".dcl", hintOnly(level));
        EXPECT_EQ(r, level == 3 ? DCL_ERROR : DCL_OK) << level;
        const std::string hint = dcl::formatString(37, {"d", "button", "b"}) + dcl::formatString(38, {"is_enabled", "true"});
        EXPECT_EQ(logText().find(hint) != std::string::npos, level == 3) << level << logText();
        EXPECT_EQ(m_parser->heldMessages().size(), 1u);
    }
}

TEST_F(DclTest, LoaderCompletesReferencesAndReportsWhatStaysOpen)
{
    builtIns();
    ASSERT_EQ(load("later.dcl", "d : dialog { label = \"D\"; later; ok_cancel; }\nlater : text { label = \"L\"; }\n"), DCL_OK);
    EXPECT_EQ(definition("d")->children()[0]->m_complete, 1);
    EXPECT_EQ(definition("d")->children()[0]->tile().m_typeName, "text");

    EXPECT_EQ(load("pair.dcl", "a : b { }\nb : a { }\n"), DCL_ERROR);
    EXPECT_NE(logText().find(dcl::formatString(22, {"a"}) + dcl::formatString(22, {"b"})), std::string::npos) << logText();

    EXPECT_EQ(load("open.dcl", "x : missing_one { }\ny : tile { missing_two; }\n"), DCL_ERROR);
    EXPECT_NE(logText().find(dcl::formatString(40, {"missing_one"})), std::string::npos) << logText();
    EXPECT_NE(logText().find(dcl::formatString(40, {"missing_two"})), std::string::npos) << logText();

    // At audit level 0 an unresolved name neither fails the load nor is reported.
    EXPECT_EQ(load("zero.dcl", "dcl_settings : default_dcl_settings { audit_level = 0; }\nz : column { missing_three; }\n"), DCL_OK);
    EXPECT_EQ(logText().find(dcl::formatString(40, {"missing_three"})), std::string::npos);
}

TEST_F(DclTest, LoaderWritesNoLogWithTheSwitchOff)
{
    ASSERT_EQ(m_parser->Initialise("", 0, m_dir.string() + "\\off.log"), DCL_OK);
    EXPECT_EQ(load("bad.dcl", "x : missing_one { }\n"), DCL_ERROR);
    EXPECT_FALSE(fs::exists(m_dir / "off.log"));
    for (const auto& b : boxes()) EXPECT_EQ(b.find("audit are written"), std::string::npos) << b;
}

TEST_F(DclTest, LoaderPutsALogPathWithoutBackslashBesideTheProgram)
{
    char16_t program[4096] = {};
    GetModuleFileNameW(nullptr, program, 4096);
    const fs::path folder = fs::path(win::hostPath(program)).parent_path();
    const std::string name = "dcl-log-beside-program-" + std::to_string(getpid()) + ".log";
    std::ofstream(folder / name) << "old";
    ASSERT_EQ(m_parser->Initialise("", 1, "   " + name), DCL_OK);
    EXPECT_FALSE(fs::exists(folder / name));
    EXPECT_EQ(m_parser->logPath(), win::wideToNarrow(program).substr(0, win::wideToNarrow(program).find_last_of("\\/")) + "\\" + name);
    EXPECT_EQ(load("bad.dcl", "x : missing_one { }\n"), DCL_ERROR);
    EXPECT_TRUE(fs::exists(folder / name));
    fs::remove(folder / name);
}

// The log of a file with findings at level 3, byte for byte: the heading, two line ends, the findings in
// their order, CR LF throughout; and the box that says where it went, in the UI log.
TEST_F(DclTest, LoaderWritesTheGoldenErrorLog)
{
    const std::string logPath = m_dir.string() + "\\audit.log";
    ASSERT_EQ(m_parser->Initialise("", 1, logPath), DCL_OK);
    const std::string path = write("findings.dcl", dcltest::readFile(DCL_TEST_DATA "/findings.dcl"));
    EXPECT_EQ(m_parser->Load(path, nullptr), DCL_ERROR);
    std::string golden = dcltest::readFile(DCL_TEST_DATA "/findings.log");
    golden.replace(golden.find("<path>"), 6, path);
    EXPECT_EQ(dcltest::readFile(m_dir / "audit.log"), golden);
    const std::string box = dcl::formatString(61208, {m_dir.string() + "/audit.log"});
    ASSERT_FALSE(boxes().empty());
    EXPECT_EQ(boxes().back(), box);
    bool logged = false;
    for (const std::string& line : ui::transcript::lines())
        logged = logged || line.find("message box \"DCL Dialog\" \"" + box + "\"") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(DclTest, LoaderReadsTheBuiltInTextsThroughTemporaryFiles)
{
    const fs::path tmp = m_dir / "tmp";
    fs::create_directories(tmp);
    setenv("TMP", tmp.c_str(), 1);
    builtIns();
    unsetenv("TMP");
    ASSERT_EQ(m_parser->files().size(), 2u);
    for (const auto& f : m_parser->files()) {
        EXPECT_EQ(f->m_path.rfind(tmp.string() + "/ZXC", 0), 0u) << f->m_path;
        EXPECT_FALSE(fs::exists(f->m_path));
    }
    EXPECT_TRUE(fs::is_empty(tmp));
    EXPECT_NE(m_parser->files()[0]->treesNamed("button"), nullptr);
    EXPECT_NE(m_parser->files()[1]->treesNamed("ok_cancel"), nullptr);
    // A base file named in place of the second text.
    Parser other;
    other.setReadWait(false);
    write("mybase.dcl", "my_ok : button { label = \"OK\"; key = \"accept\"; is_default = true; }\n");
    ASSERT_EQ(other.Initialise("mybase", 0, "dcl-tests-unused.log"), DCL_OK);
    ASSERT_EQ(other.files().size(), 2u);
    EXPECT_NE(other.files()[1]->treesNamed("my_ok"), nullptr);
    EXPECT_EQ(other.files()[1]->treesNamed("ok_cancel"), nullptr);
}

TEST_F(DclTest, LoaderPausesBeforeEachTopLevelFile)
{
    builtIns();
    m_parser->setReadWait(true);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(load("good.dcl", kGood), DCL_OK);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// A file including itself once recursed until the stack ran out.
TEST_F(DclTest, LoaderRefusesAFileIncludingItself)
{
    builtIns();
    write("self.dcl", "@include \"self.dcl\"\nself_tile : button { label = \"S\"; }\n");
    EXPECT_EQ(m_parser->Load("self", nullptr), DCL_ERROR);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], dcl::formatString(61226, {m_dir.string() + "/self.dcl"}));
    EXPECT_EQ(m_parser->files().size(), 2u);
}

// Each definition copying the one before ten times doubles the tiles per line: past the budget the load
// fails with one message instead of exhausting memory.
TEST_F(DclTest, LoaderRefusesAFileThatMakesTooManyTiles)
{
    builtIns();
    std::string text = "t0 : text { label = \"x\"; }\n";
    for (int i = 1; i < 12; ++i) {
        text += "t" + std::to_string(i) + " : column {";
        for (int j = 0; j < 10; ++j) text += " t" + std::to_string(i - 1) + ";";
        text += " }\n";
    }
    m_parser->setBudget(100000);
    EXPECT_EQ(load("blowup.dcl", text), DCL_ERROR);
    ASSERT_EQ(boxes().size(), 1u);
    const std::string blowup = m_dir.string() + "/blowup.dcl";
    EXPECT_EQ(boxes()[0], dcl::formatString(61225, {blowup}) + dcl::formatString(61228, {blowup, "6"}));
    EXPECT_EQ(m_parser->files().size(), 2u);
    // While reading, the message names the file and line the limit was reached at, in an include too.
    std::string many;
    for (int i = 0; i < 20; ++i) many += "a" + std::to_string(i) + " : tile { }\n";
    write("many.dcl", many);
    m_parser->setBudget(10);
    win::msgBoxClear();
    EXPECT_EQ(load("top.dcl", "@include \"many.dcl\"\n" + std::string(kGood)), DCL_ERROR);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0], dcl::formatString(61225, {m_dir.string() + "/top.dcl"}) +
                              dcl::formatString(61228, {m_dir.string() + "/many.dcl", "11"}));
    m_parser->setBudget(100000);
    // The next load starts with a budget of its own.
    EXPECT_EQ(load("good.dcl", kGood), DCL_OK);
    const size_t loaded = m_parser->files().size();
    // The same definitions in reverse order grow while the loader completes the references: the load
    // leaves with the engine exception, and still drops what it read.
    std::string reversed;
    for (int i = 11; i >= 1; --i) {
        reversed += "u" + std::to_string(i) + " : column {";
        for (int j = 0; j < 10; ++j) reversed += " u" + std::to_string(i - 1) + ";";
        reversed += " }\n";
    }
    reversed += "u0 : text { label = \"x\"; }\n";
    int32_t code = -1;
    try {
        load("reversed.dcl", reversed);
    } catch (const CExceptionManager& e) {
        code = e.code();
    }
    EXPECT_EQ(code, 0);
    EXPECT_EQ(m_parser->files().size(), loaded);
    EXPECT_TRUE(m_parser->references().empty());
    EXPECT_FALSE(m_parser->loadFailed());
}

// A chain of prototypes written around the middle of the file in a zigzag (t1 there, t2 after it, t3
// before it, ...) with t0 last: each walk of the completion can resolve only the next link or two. The
// load still takes the chain whole, at the end of it the setting of t0, in well under the minutes it
// took when every walk asked every reference again.
TEST_F(DclTest, LoaderCompletesAZigzagChainOfForwardReferences)
{
    builtIns();
    const int links = 20000;
    std::vector<std::string> slots(size_t(links) + 2);
    size_t low = size_t(links) / 2, high = low;
    for (int k = 1; k <= links; ++k) {
        const size_t at = k == 1 ? low : k % 2 == 0 ? ++high : --low;
        slots[at] = "t" + std::to_string(k) + " : t" + std::to_string(k - 1) + " { }\n";
    }
    std::string text;
    for (const std::string& s : slots) text += s;
    text += "t0 : text { label = \"base\"; }\n";
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(load("zigzag.dcl", text), DCL_OK);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    TreeNode* last = definition("t" + std::to_string(links));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_complete, 1);
    EXPECT_EQ(last->tile().m_attributes.text("label"), "base");
    EXPECT_EQ(last->tile().m_typeName, "text");
}

// Wide definitions that something waits for, and long prototype lists (of distinct names, of one name
// repeated, of two alternating), each with its children or prototypes defined after it: each load took
// from 15 seconds to minutes.
TEST_F(DclTest, LoaderCompletesWideForwardReferencesInLinearTime)
{
    builtIns();
    const int n = 20000;
    auto numbered = [&](const std::string& pattern) {
        std::string text;
        for (int i = 0; i < n; ++i) {
            std::string line = pattern;
            for (size_t at; (at = line.find('#')) != std::string::npos;) line.replace(at, 1, std::to_string(i));
            for (size_t at; (at = line.find('+')) != std::string::npos;) line.replace(at, 1, std::to_string(i + 1));
            for (size_t at; (at = line.find('%')) != std::string::npos;) line.replace(at, 1, i % 2 ? "q" : "p");
            text += line;
        }
        return text;
    };
    struct Case {
        const char* what;
        std::string text;
        const char* checked;
        size_t children;
        // The settings the checked tile (or its last child) must have, with their values.
        std::vector<std::pair<std::string, std::string>> settings;
    };
    std::vector<std::pair<std::string, std::string>> everyWidth;
    for (int i = 0; i < n; ++i) everyWidth.push_back({"width" + std::to_string(i), "1"});
    const Case cases[] = {
        {"a waiter of a wide row", "c : a { }\na : row { " + numbered("b#; ") + "}\n" + numbered("b# : text { label = \"x\"; }\n"),
         "c", size_t(n), {{"label", "x"}}},
        {"waiters of waiters, children ending a backward chain",
         "c2 : c1 { }\nc1 : c0 { }\nc0 : a { }\na : row { " + numbered("b#; ") + "}\n" + numbered("b# : b+ { }\n") + "b" +
             std::to_string(n) + " : text { label = \"x\"; }\n",
         "c2", size_t(n), {{"label", "x"}}},
        {"a long prototype list", "x : " + numbered("p# : ") + "text { }\n" + numbered("p# : text { width# = 1; }\n"), "x", 0,
         everyWidth},
        {"one prototype repeated", "x : " + numbered("p : ") + "text { }\np : text { width = 1; }\n", "x", 0, {{"width", "1"}}},
        // The first prototype's value wins over the later ones'.
        {"two prototypes alternating", "x : " + numbered("% : ") + "text { }\np : text { width = 1; label = \"p\"; }\n" +
             "q : text { height = 2; label = \"q\"; }\n",
         "x", 0, {{"width", "1"}, {"height", "2"}, {"label", "p"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto started = std::chrono::steady_clock::now();
        ASSERT_EQ(load("wide.dcl", c.text), DCL_OK);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        TreeNode* root = definition(c.checked);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->m_complete, 1);
        ASSERT_EQ(root->children().size(), c.children);
        const TreeNode& last = c.children ? *root->children().back() : *root;
        EXPECT_EQ(last.m_complete, 1);
        EXPECT_EQ(last.tile().m_typeName, "text");
        EXPECT_EQ(last.tile().m_queue.size(), 0u);
        for (const auto& [name, value] : c.settings) EXPECT_EQ(last.tile().m_attributes.text(name), value) << name;
    }
}

TEST_F(DclTest, LoaderLoadsTheSameFileAgainUnderANewNumber)
{
    builtIns();
    int32_t first = 0, second = 0;
    ASSERT_EQ(load("good.dcl", kGood, &first), DCL_OK);
    ASSERT_EQ(load("good.dcl", kGood, &second), DCL_OK);
    EXPECT_NE(first, second);
    EXPECT_NE(m_parser->FindDialog("d", first), m_parser->FindDialog("d", second));
}

}  // namespace
