// The about box in the test's own process over a registry file of its own: the release year and the
// installed version from the machine's key, the links and the addresses they open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "DlgAbout.h"
#include "settings_fixture.h"
#include "win/registry.h"
#include "win/shell.h"

namespace {

using namespace settings_test;

// Parts are split at the dots and a fourth one is ignored. A part that is empty, missing or not
// wholly digits gives 0, so "x1" is 0 and not 1. A number too large for int32_t also gives 0,
// without stopping the parts after it: "99999999999.1" gives 0, 1, 0.
TEST(AboutVersion, SplitsIntoAtMostThreeWholeNumbers)
{
    struct Case {
        const char16_t* text;
        int32_t a, b, c;
    } const cases[] = {
        {u"8.0.1", 8, 0, 1}, {u"12", 12, 0, 0}, {u"", 0, 0, 0},     {u"a.2", 0, 2, 0},
        {u"1.2.3.4", 1, 2, 3}, {u"8..1", 8, 0, 1}, {u"7.x1.3", 7, 0, 3}, {u"99999999999.1", 0, 1, 0},
        {u"999999999.99999999999999999999999", 999999999, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows up a part that SplitVersion leaves unwritten, which a start of 0
        // would hide.
        int32_t n[3] = {-1, -1, -1};
        SplitVersion(c.text, n);
        EXPECT_EQ(n[0], c.a) << std::string(c.text, c.text + std::u16string_view(c.text).size());
        EXPECT_EQ(n[1], c.b);
        EXPECT_EQ(n[2], c.c);
    }
}

class About : public ScriptedDialogTest {
protected:
    void SetUp() override
    {
        ScriptedDialogTest::SetUp();
        // Read before the switch below, so that TearDown can put the old path back.
        previousRegistry = win::registryPath();
        // The process id keeps test processes running at the same time out of each other's file.
        registry = std::filesystem::temp_directory_path() / ("about_registry_" + std::to_string(::getpid()) + ".db");
        // A file left behind under the same process id would otherwise bring its stored version
        // into the "missing" case.
        std::filesystem::remove(registry);
        win::registrySetPath(registry.string());
        // The link test compares the whole log, so calls from earlier tests must be gone.
        win::shellExecuteClear();
    }
    void TearDown() override
    {
        win::registrySetPath(previousRegistry);
        std::filesystem::remove(registry);
        ScriptedDialogTest::TearDown();
    }
    static void setVersion(DWORD type, const void* data, DWORD size)
    {
        HKEY key = nullptr;
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, DlgAbout::kVersionKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, u"Version", 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static void setText(const std::u16string& text)
    {
        // The size is in bytes and counts the terminator: "8.0.1" is stored as 12 bytes.
        setVersion(REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
    }
    static std::u16string windowText(HWND d, int id)
    {
        char16_t buffer[200] = {};
        ::GetDlgItemTextW(d, id, buffer, 200);
        return buffer;
    }

    std::string previousRegistry;
    std::filesystem::path registry;
};

// The year is 2010 plus the version's first number; anything that is not a string that fits with its
// terminator counts as missing.
TEST_F(About, TitleYearAndVersionLine)
{
    // As many bytes as 99 characters with their terminator, so this case differs from the longest
    // accepted text by the missing terminator and not by size.
    const std::u16string full(100, u'9');  // 200 bytes, no terminator
    const DWORD number = 8;
    // The cases share one registry file and each store overwrites the last, so "missing" has to
    // come first: nothing deletes the value again.
    struct Case {
        const char* name;
        std::function<void()> store;
        const char16_t* title;
        const char16_t* version;
    } const cases[] = {
        {"missing", [] {}, u"MOBREL Plus RC 2010", u"Version "},
        {"8.0.1", [] { setText(u"8.0.1"); }, u"MOBREL Plus RC 2018", u"Version 8.0.1"},
        {"12", [] { setText(u"12"); }, u"MOBREL Plus RC 2022", u"Version 12"},
        {"dword", [&] { setVersion(REG_DWORD, &number, sizeof number); }, u"MOBREL Plus RC 2010", u"Version "},
        {"no terminator", [&] { setVersion(REG_SZ, full.data(), 200); }, u"MOBREL Plus RC 2010", u"Version "},
        {"too long", [] { setText(std::u16string(120, u'1')); }, u"MOBREL Plus RC 2010", u"Version "},
        {"99 characters", [] { setText(u"3." + std::u16string(97, u'0')); }, u"MOBREL Plus RC 2013", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.store();
        // Built after the store, so each case gets a dialog that can see its own value.
        DlgAbout dialog(nullptr);
        ASSERT_TRUE(dialog.Create(DlgAbout::IDD, nullptr));
        EXPECT_EQ(windowText(dialog.m_hWnd, 1000), c.title);
        // A null version means only the length is checked: the 8 characters of "Version " plus the
        // 99 stored, which shows that the longest text that fits is not cut.
        if (c.version) EXPECT_EQ(windowText(dialog.m_hWnd, 1012), c.version);
        else EXPECT_EQ(windowText(dialog.m_hWnd, 1012).size(), 8u + 99u);
        LOGFONTW font{};
        CFont::FromHandle(reinterpret_cast<HFONT>(::SendDlgItemMessageW(dialog.m_hWnd, 1000, WM_GETFONT, 0, 0)))
            ->GetLogFont(&font);
        // 700 is FW_BOLD, read from the font the title control really uses.
        EXPECT_EQ(font.lfWeight, 700);
        dialog.DestroyWindow();
    }
}

// Each link opens its caption behind its prefix, unless the caption holds the prefix already.
TEST_F(About, LinksOpenTheirAddresses)
{
    setText(u"8.0.1");
    DlgAbout dialog(nullptr);
    script(u"snapshot about; click 1004; click 1011; click 1006; ok");
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The second dialog is modeless, so the test can replace a caption between creating the window
    // and clicking the link.
    DlgAbout again(nullptr);
    ASSERT_TRUE(again.Create(DlgAbout::IDD, nullptr));
    ::SetDlgItemTextW(again.m_hWnd, 1005, u"http://example.org/mobrel");
    run(again.m_hWnd, u"click 1005");
    again.DestroyWindow();
    std::vector<std::u16string> files;
    // The log spans both dialogs in click order: three calls from the modal run, then the one from
    // the replaced caption.
    for (const win::ShellExecuteCall& call : win::shellExecuteLog()) {
        EXPECT_EQ(call.verb, u"open");
        files.push_back(call.file);
    }
    EXPECT_EQ(files, (std::vector<std::u16string>{u"http://www.yldon.cz", u"http://www.yldon.cz/support",
                                                  u"mailto:support@yldon.cz", u"http://example.org/mobrel"}));
}

}  // namespace
