// The launcher's text database decision, its resource strings in one language, the splash window's size
// and timers, and the database error dialog.
#include <gtest/gtest.h>

#include "launcher/launcher.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"
#include "win/shell.h"
#include "win/text.h"
#include "win/timer.h"

namespace {

// Checks the launcher from its plain decisions up to its modal windows. The first tests call
// TextDatabaseDecision, ProbeTextDatabase and SplashWindowSize directly with values. The
// LauncherResources fixture then makes MobrelRC.tzr the source of dialogs and strings for the
// tests that need resources. No modal test waits for a user: ui::script supplies the clicks and
// waits, and the manual clock supplies the time. ScriptedHost reads that same clock, so the length
// of a splash run is compared to the millisecond.
TEST(TextDatabaseDecision, FollowsTheDriverTable)
{
    // With result 0 and platformOnly 1, both flags have to be true to pass: access32 without allow
    // gives 4, and without access32 the outcome is 3 whatever allow says. Result 5 follows the
    // same split, while 2, 3, 4 and -1 give 5 regardless of the flags.
    struct Case {
        int32_t result, platformOnly;
        bool access32, allow;
        int32_t outcome;  // 0 passed, else the string shown
    } cases[] = {
        {0, 0, false, false, 0}, {0, 0, true, true, 0},   {0, 1, true, true, 0},   {0, 1, true, false, 4},
        {0, 1, false, true, 3},  {0, 1, false, false, 3}, {5, 0, true, false, 4},  {5, 1, false, true, 3},
        {2, 0, true, true, 5},   {3, 0, false, false, 5}, {4, 1, true, true, 5},   {-1, 0, false, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextDatabaseDecision(c.result, c.platformOnly, c.access32, c.allow), c.outcome)
            << c.result << " " << c.platformOnly << " " << c.access32 << " " << c.allow;
}

TEST(TextDatabaseDecision, MissingLibraryGivesTwoAndStringFive)
{
    // The folder does not exist, so the library cannot load. The decision below passes allow as
    // true to show that permission does not turn this result into a pass.
    TextDatabaseProbe probe = ProbeTextDatabase(u"/nonexistent/folder", 1033, -1);
    EXPECT_EQ(probe.testResult, 2);
    EXPECT_FALSE(probe.access32);
    EXPECT_EQ(TextDatabaseDecision(probe.testResult, probe.platformDriverOnly, probe.access32, true), 5);
}

TEST(SplashWindowSize, BitmapSizeOrTheFallback)
{
    // One unusable dimension discards both: 700x0 becomes 640x480 plus 2 for the borders. A bitmap
    // as wide or as high as the 1920x1080 screen is refused too, so 1919x1079 is the largest
    // accepted.
    struct Case {
        int32_t w, h;
        LONG cx, cy;
    } cases[] = {
        {700, 0, 640 + 2, 480 + 2}, {96, 48, 96 + 2, 48 + 2}, {1920, 100, 642, 482}, {100, 1080, 642, 482},
        {1919, 1079, 1921, 1081},   {-5, 48, 642, 482},
    };
    for (const auto& c : cases) {
        SIZE s = SplashWindowSize(c.w, c.h, 1920, 1080, 1, 1);
        EXPECT_EQ(s.cx, c.cx) << c.w << "x" << c.h;
        EXPECT_EQ(s.cy, c.cy) << c.w << "x" << c.h;
    }
}

class LauncherResources : public ::testing::Test {
protected:
    void SetUp() override
    {
        resources = LoadLibraryW((win::utf8ToUtf16(ORVA_BIN_DIR) + u"/MobrelRC.tzr").c_str());
        ASSERT_NE(resources, nullptr);
        // The resource handle is global to the process, so the former one is kept for TearDown.
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        win::msgBoxClear();
        win::shellExecuteClear();
        win::clockSetManual(true);
    }
    void TearDown() override
    {
        win::clockSetManual(false);
        ui::script::clear();
        // The former handle goes back before FreeLibrary, otherwise the global handle would name
        // an unloaded library.
        AfxSetResourceHandle(previous);
        FreeLibrary(resources);
    }
    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
};

TEST_F(LauncherResources, StringsAreTakenInOneLanguageOnly)
{
    // value_or turns a missing string into an empty one, so the search fails the expectation
    // instead of throwing.
    EXPECT_NE(LoadStringExactLanguage(resources, 4, 0x409).value_or(u"").find(u"allowvardaodbc"), std::u16string::npos);
    EXPECT_NE(LoadStringExactLanguage(resources, 6, 0x405).value_or(u"").find(u"Stáhnout"), std::u16string::npos);
    EXPECT_FALSE(LoadStringExactLanguage(resources, 4, 0x407).has_value());  // no German: nothing shown
    EXPECT_FALSE(LoadStringExactLanguage(resources, 7, 0x409).has_value());
    int32_t w = 0, h = 0;
    ASSERT_TRUE(BitmapResourceSize(resources, CMobrelRCDlg::kBitmapId, &w, &h));
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 48);
}

// A host that becomes idle (or ends) at a time of the test clock.
class ScriptedHost : public HostWatch {
public:
    // Both times count from construction, so each case starts at 0 whatever the clock showed
    // before.
    ScriptedHost(ULONGLONG idleAt, ULONGLONG exitAt) : m_start(win::clockNow()), m_idleAt(idleAt), m_exitAt(exitAt) {}
    bool isIdle() override { return win::clockNow() - m_start >= m_idleAt; }
    bool hasExited() override { return win::clockNow() - m_start >= m_exitAt; }
    ULONGLONG elapsed() const { return win::clockNow() - m_start; }

private:
    ULONGLONG m_start, m_idleAt, m_exitAt;
};

TEST_F(LauncherResources, SplashClosesFourSecondsAfterTheHostIsIdleOrAtOnceWhenItEnded)
{
    // The elapsed time cannot reach the largest ULONGLONG, so such an event does not happen in a
    // run.
    constexpr ULONGLONG kNever = ~0ull;
    struct Case {
        ULONGLONG idleAt, exitAt;
        bool started;
        INT_PTR result;
        ULONGLONG closedAt;
    } cases[] = {
        {9000, kNever, true, IDOK, 16000},  // busy at 4 s and 8 s, idle at 12 s, closed at 16 s
        {0, kNever, true, IDOK, 8000},
        {kNever, 5000, true, IDOK, 8000},   // ended before it was ever idle
        {0, kNever, false, IDCANCEL, 0},    // not started: closed on opening
    };
    for (const auto& c : cases) {
        ui::script::clear();
        // Six waits make 24 s, more than the longest case needs (16 s). Waits left over are
        // dropped by the clear of the next round.
        ui::script::load(u"wait 4000; wait 4000; wait 4000; wait 4000; wait 4000; wait 4000");
        ScriptedHost host(c.idleAt, c.exitAt);
        CMobrelRCDlg splash;
        splash.m_launcherFolder = u"/opt/mobrel";
        splash.watch = &host;
        HWND owner = nullptr;
        // The owner is captured to prove that the splash already has a window when it starts the
        // host, even in the case that then fails to start.
        splash.startHost = [&](HWND o) {
            owner = o;
            return c.started;
        };
        EXPECT_EQ(splash.DoModal(), c.result) << c.idleAt;
        EXPECT_EQ(host.elapsed(), c.closedAt) << c.idleAt;
        EXPECT_NE(owner, nullptr);
        EXPECT_EQ(splash.windowSize().cx, 96 + 2 * GetSystemMetrics(SM_CXBORDER));
    }
}

TEST_F(LauncherResources, DatabaseErrorDialogShowsTheMessageAndOpensTheDownloadPage)
{
    // The click on control 1000 opens the page and the ok ends the dialog. SetUp emptied the shell
    // log, so exactly one call is expected.
    ui::script::load(u"click 1000\nok");
    CODBCErrorDlg dialog(u"No driver.", 0x409);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    auto calls = win::shellExecuteLog();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, kDriverDownloadAddress);
}

}  // namespace
