// The comparison and level entry points of the real edit library, driven by the scripted user over the
// level tests' bar plug-in (what it compares is set per test), the real base plug-in with the host in the
// test's process (the drawing in millimetres, the Eurocode), the catalogue tests' text database and the
// real registry library: what reaches the caller's record and result byte.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "LevelDlgParams.h"
#include "ProcAddress.h"
#include "TzRegistry.h"
#include "UnifyFixture.h"
#include "edit_ui_host.h"
#include "ui/script.h"
#include "ui/user.h"
#include "win/module.h"
#include "win/env.h"
#include "win/registry.h"
#include "win/text.h"

namespace fs = std::filesystem;

namespace {

HMODULE loadBy(const std::string& path) { return LoadLibraryW(win::utf8ToUtf16(path).c_str()); }

const auto* const g_host = ::testing::AddGlobalTestEnvironment(new editui::BaseHost);

class LevelEntryPoints : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir = fs::temp_directory_path() / ("edit_level_entries_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win::registrySetPath((dir / "registry.db").string());
        std::ofstream(dir / "EUROSFMB.DAT", std::ios::binary) << "B500B | 500 | 435 | 1.15 | 200000 | 0.9 | 3 | 8,10\n";
        SetEnvironmentVariableW(u"TZRCDAT", win::utf8ToUtf16(dir.string()).c_str());
        const std::string bin = ORVA_BIN_DIR;
        for (const std::string& path : {std::string(CATALOGUE_TEST_MODS) + "/odbc/PvReoODBC.dll", bin + "/PvReoReg.dll",
                                        bin + "/PvReoEdit.tzr", bin + "/PvReoCommon.dll", bin + "/GLOBJECT.GLR",
                                        std::string(LEVELS_MODS) + "/PvReoBar.orx"})
            ASSERT_NE(loadBy(path), nullptr) << path << ": " << win::moduleLoadError();
        bar = GetModuleHandleW(u"PvReoBar.orx");
        editui::setDrawing(1);
        library = loadBy(bin + "/PvReoEdit.dll");
        ASSERT_NE(library, nullptr) << win::moduleLoadError();
        parent = CreateWindowExW(0, u"Static", u"host", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        DestroyWindow(parent);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void SetUp() override
    {
        ui::script::clear();
        TzRegistry registry(0, u"PvReoReg.dll");
        for (const char16_t* key : {u"CItemUnificationParam", u"CLevel"}) registry.deleteTzKey(u"PvReoEdit", key);
    }
    // Runs the script on the dialogs the call opens; `unused` actions are left over when a dialog ended
    // before the user could act.
    template <class Call>
    static int32_t run(const std::u16string& script, Call&& call, size_t unused = 0)
    {
        ui::script::clear();
        EXPECT_TRUE(ui::script::load(script)) << win::utf16ToUtf8(script);
        const int32_t answer = call();
        EXPECT_EQ(ui::script::errorCount(), unused) << ::testing::PrintToString(ui::script::log());
        return answer;
    }
    static int32_t compare(const UnifyFixture& fixture, const std::u16string& script, uint8_t& result, size_t unused = 0)
    {
        GetProcAs<void (*)(const UnifyFixture*)>(bar, "LevelsBar_SetUnify")(&fixture);
        auto entry = GetProcAs<int32_t (*)(HWND, const char16_t*, const char16_t*, uint8_t*)>(library,
                                                                                              "ItemUnificationParam");
        return run(script, [&] { return entry(parent, u"1", u"2", &result); }, unused);
    }
    static int32_t levels(const std::u16string& script, LevelDlgParams& record)
    {
        auto entry = GetProcAs<int32_t (*)(void*)>(library, "LevelDlg");
        return run(script, [&] { return entry(&record); });
    }
    static LevelDlgParams levelRecord()
    {
        LevelDlgParams record;
        record.hwndOwner = parent;
        record.levelsOn = 1;
        record.level1 = record.level2 = 7;
        return record;
    }
    static int32_t levelRows()
    {
        static int calls;
        calls = 0;
        const int32_t answer = GetProcAs<int32_t (*)(void (*)(void*, void*))>(library, "GetDataLevel1")(
            [](void*, void*) { ++calls; });
        EXPECT_EQ(calls, 0);
        return answer;
    }

    static inline fs::path dir;
    static inline HMODULE bar = nullptr, library = nullptr;
    static inline HWND parent = nullptr;
};

UnifyFixture twoMarks(int32_t compared = UnifyFixture::Compared)
{
    UnifyFixture f;
    f.segmentCount = 1;
    for (int m = 0; m < 2; ++m) {
        f.segments[m][0].number = 1;
        f.segments[m][0].length = 1.5 + 0.25 * m;
        f.segments[m][0].differs = true;
    }
    f.compare = compared;
    return f;
}

// The chosen mark reaches the result byte only with OK; Cancel and a comparison the bar plug-in refuses
// leave it alone (the refused one before the user sees a dialog).
TEST_F(LevelEntryPoints, MarkComparisonAnswersTheCaller)
{
    struct Case {
        const char* what;
        int32_t compared;
        const char16_t* script;
        size_t unused;
        int32_t code;
        uint8_t result;
    } cases[] = {
        {"second mark", UnifyFixture::Compared, u"select 1177 1; ok", 0, 1, 1},
        {"first mark", UnifyFixture::Compared, u"ok", 0, 1, 0},
        {"cancelled", UnifyFixture::Compared, u"select 1177 1; cancel", 0, 2, 7},
        {"refused", UnifyFixture::Refused, u"ok", 1, -1, 7},
    };
    for (const Case& c : cases) {
        uint8_t result = 7;
        EXPECT_EQ(compare(twoMarks(c.compared), c.script, result, c.unused), c.code) << c.what;
        EXPECT_EQ(result, c.result) << c.what;
    }
}

// OK writes the levels into the caller's record, Cancel nothing; level one is shown between two showings of
// the level dialog; no record, no dialog. No level rows are ever left for the
// bar plug-in to take.
TEST_F(LevelEntryPoints, LevelDialogWritesTheCallersRecord)
{
    LevelDlgParams record = levelRecord();
    EXPECT_EQ(levels(u"click 1120; ok", record), 1);
    EXPECT_EQ(record.level1, 1);
    EXPECT_EQ(record.level2, 0);
    EXPECT_TRUE(record.level3);

    LevelDlgParams cancelled = levelRecord();
    EXPECT_EQ(levels(u"click 1120; cancel", cancelled), 2);
    EXPECT_EQ(cancelled.level1, 7);
    EXPECT_FALSE(cancelled.level3);

    // Level one's button writes the record, shows level one and then the level dialog again.
    LevelDlgParams levelOne = levelRecord();
    EXPECT_EQ(levels(u"expect 144 { click 1121 }\nexpect 149 { cancel }\nexpect 144 { ok }", levelOne), 1);
    EXPECT_EQ(levelOne.level1, 1);
    EXPECT_EQ(levelRows(), 0);

    ui::script::clear();
    EXPECT_EQ(GetProcAs<int32_t (*)(void*)>(library, "LevelDlg")(nullptr), -1);
    EXPECT_TRUE(ui::script::log().empty());
}

}  // namespace
