// The element visibility warning, the concrete class dialog and the masked pictures in the test's own
// process, from the library's resource library, driven by the scripted user; pictures of both dialogs are
// left in build/tests/setview.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConcrClassDlg.h"
#include "ElVisibility.h"
#include "SetViewFrame.h"
#include "ViewBmp.h"
#include "setview_fixture.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/hooks.h"

namespace fs = std::filesystem;

namespace {

using namespace setview_test;

class SetViewDialogs : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadModules();
        common = loadCommon();
        ASSERT_NE(common, nullptr);
    }
    void SetUp() override
    {
        win::msgBoxClear();
        ui::script::clear();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(modules().resources);
    }
    void TearDown() override
    {
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    static void setClasses(std::vector<const char16_t*> names, bool listed = true) { writeClasses(names, listed); }
    static CRect clientRect(HWND dialog, int id)
    {
        CRect r;
        ::GetWindowRect(::GetDlgItem(dialog, id), &r);
        ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(dialog, reinterpret_cast<POINT*>(&r.right));
        return r;
    }
    static bool visible(HWND dialog, int id) { return ::IsWindowVisible(::GetDlgItem(dialog, id)) != FALSE; }
    static inline HMODULE common = nullptr;
    HINSTANCE previous = nullptr;
};

// ---------------------------------------------------------------- frame

// The frame of every dialog export: a dialog that cannot be made is told (5157, stop icon) and answers -1;
// an exception out of making or running the dialog answers -1 and leaves the library no further; the
// listed end codes stand and any other is -1.
TEST_F(SetViewDialogs, ExportFrame)
{
    struct Dialog {
        int64_t code;
    };
    const auto made = [] { return std::make_unique<Dialog>(Dialog{7}); };
    EXPECT_EQ(RunSetViewDialog(nullptr, made, [](Dialog& d) { return d.code; }), 7);
    EXPECT_EQ(RunSetViewDialog(nullptr, [] { return std::unique_ptr<Dialog>(); }, [](Dialog&) { return int64_t(1); }),
              -1);
    EXPECT_EQ(boxes(), u"The dialog cannot be made. (16)|");
    win::msgBoxClear();
    EXPECT_EQ(RunSetViewDialog(
                  nullptr, []() -> std::unique_ptr<Dialog> { throw std::bad_alloc(); },
                  [](Dialog&) { return int64_t(1); }),
              -1);
    EXPECT_EQ(RunSetViewDialog(nullptr, made, [](Dialog&) -> int64_t { throw std::runtime_error("inside"); }), -1);
    EXPECT_EQ(boxes(), u"");
    const struct {
        INT_PTR code;
        bool third;
        int32_t result;
    } codes[] = {{1, false, 1}, {2, false, 2}, {28, false, -1}, {28, true, 28}, {-1, true, -1}, {7, true, -1},
                 {100, false, -1}};
    for (const auto& c : codes) EXPECT_EQ(ListedEndCode(c.code, c.third), c.result) << c.code;
}

// ---------------------------------------------------------------- element visibility warning

// Without the third choice its button stays hidden and OK spans from where that button begins to its own
// right edge, same top and height; with it, all three at their template places. The caption is text 5101.
TEST_F(SetViewDialogs, WarningButtons)
{
    CElVisibility offered(true, nullptr);
    ASSERT_TRUE(offered.Create(CElVisibility::IDD, nullptr));
    offered.ShowWindow(SW_SHOW);
    const CRect third = clientRect(offered.m_hWnd, 1050), ok = clientRect(offered.m_hWnd, IDOK);
    EXPECT_TRUE(visible(offered.m_hWnd, 1050));
    EXPECT_TRUE(visible(offered.m_hWnd, IDOK));
    EXPECT_TRUE(visible(offered.m_hWnd, IDCANCEL));
    EXPECT_LT(third.right, ok.left);
    CString caption;
    offered.GetWindowText(caption);
    EXPECT_EQ(std::u16string(caption.GetString()), u"Question");
    offered.DestroyWindow();

    CElVisibility plain(false, nullptr);
    ASSERT_TRUE(plain.Create(CElVisibility::IDD, nullptr));
    plain.ShowWindow(SW_SHOW);
    EXPECT_FALSE(visible(plain.m_hWnd, 1050));
    const CRect wide = clientRect(plain.m_hWnd, IDOK);
    EXPECT_EQ(wide, CRect(third.left, ok.top, ok.right, ok.bottom));
    plain.DestroyWindow();
}

// End codes of the modal run: 28 only from the third button.
TEST_F(SetViewDialogs, WarningEndCodes)
{
    const struct {
        bool flag;
        const char16_t* actions;
        INT_PTR result;
    } cases[] = {
        {true, u"click 1050", 28}, {true, u"ok", 1}, {false, u"ok", 1}, {true, u"cancel", 2}, {false, u"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(win::utf16ToUtf8(c.actions));
        ASSERT_TRUE(ui::script::load(c.actions));
        CElVisibility dialog(c.flag, nullptr);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(ui::script::errorCount(), 0u);
        ui::script::clear();
    }
    EXPECT_EQ(boxes(), u"");
}

// The window's close box ends the warning as Cancel does.
HHOOK g_hook = nullptr;
LRESULT closeOnFirstMessage(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    HWND dialog = msg ? msg->hwnd : nullptr;
    while (dialog && ::GetParent(dialog)) dialog = ::GetParent(dialog);
    if (dialog && ::GetDlgItem(dialog, 1050)) {
        ::PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        ::UnhookWindowsHookEx(g_hook);
        g_hook = nullptr;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(SetViewDialogs, WarningCloseBox)
{
    ASSERT_TRUE(ui::script::load(u"wait 10; wait 10; click 1050"));
    g_hook = SetWindowsHookExW(WH_GETMESSAGE, closeOnFirstMessage, nullptr, 0);
    CElVisibility dialog(true, nullptr);
    EXPECT_EQ(dialog.DoModal(), 2);
    if (g_hook) ::UnhookWindowsHookEx(g_hook);
}

// Help opens topic 34 of the help library in bin and leaves the dialog open.
TEST_F(SetViewDialogs, WarningHelp)
{
    HMODULE control = LoadLibraryW(u"hhctrl.ocx");
    ASSERT_NE(control, nullptr);
    win::setEnv(u"TZRCHLP", win::utf8ToUtf16(ORVA_BIN_DIR));
    ASSERT_TRUE(ui::script::load(u"click 1032; ok"));
    CElVisibility dialog(false, nullptr);
    EXPECT_EQ(dialog.DoModal(), 1);
    const size_t count = GetProcAs<size_t (*)()>(control, "HtmlHelp_Count")();
    ASSERT_GT(count, 0u);
    const std::u16string file = GetProcAs<const char16_t* (*)(size_t)>(control, "HtmlHelp_File")(count - 1);
    EXPECT_NE(file.find(u"::/view/element_visibility.htm"), std::u16string::npos) << win::utf16ToUtf8(file);
    win::setEnv(u"TZRCHLP", std::nullopt);
    FreeLibrary(control);
}

// ---------------------------------------------------------------- concrete class

TEST_F(SetViewDialogs, ConcreteClassChoice)
{
    const struct {
        const char* name;
        std::vector<const char16_t*> classes;
        bool listed;
        const char16_t* preselected;
        const char16_t* actions;
        INT_PTR result;
        const char16_t* chosen;
        const char16_t* boxes;
    } cases[] = {
        {"preselected", {u"C20/25", u"C25/30", u"C30/37"}, true, u"C25/30", u"ok", 1, u"C25/30", u""},
        {"unknown selects the first", {u"C20/25", u"C25/30"}, true, u"C99", u"ok", 1, u"C20/25", u""},
        {"another choice", {u"C20/25", u"C25/30"}, true, u"C20/25", u"select 1048 1; ok", 1, u"C25/30", u""},
        {"double click returns at once", {u"C20/25", u"C25/30", u"C30/37"}, true, u"", u"dblclick 1048 20 40",
         1, u"C30/37", u""},
        {"empty enumeration", {}, true, u"C20/25", u"ok", 1, u"", u""},
        {"cancelled", {u"C20/25"}, true, u"C20/25", u"cancel", 2, u"C20/25", u""},
        // No class table: the common library names the missing table, then the dialog tells its own failure.
        {"enumeration fails", {u"C20/25"}, false, u"C20/25", u"ok", -1, u"C20/25",
         u"CSNBRS.DAT was not found. (16)|The classes cannot be read. (16)|"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        win::msgBoxClear();
        setClasses(c.classes, c.listed);
        ASSERT_TRUE(ui::script::load(c.actions));
        CConcrClassDlg dialog(c.preselected, nullptr);
        EXPECT_EQ(dialog.DoModal(), c.result);
        EXPECT_EQ(dialog.getSelectedClass(), c.chosen);
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(classListTarget, nullptr);
        ui::script::clear();
    }
}

// The enumeration's callback outside a run, and with a null name: nothing happens.
TEST_F(SetViewDialogs, ConcreteClassCallbackWithoutTarget)
{
    AddConcreteClass(u"C20/25");
    AddConcreteClass(nullptr);
    EXPECT_EQ(classListTarget, nullptr);
}

// ---------------------------------------------------------------- pictures

TEST_F(SetViewDialogs, WarningAndClassPictures)
{
    fs::create_directories(PICTURE_DIR);
    ::setenv("ORVA_UI_SNAPSHOTS", PICTURE_DIR, 1);
    ASSERT_TRUE(ui::script::load(u"snapshot element_warning; cancel"));
    CElVisibility warning(true, nullptr);
    EXPECT_EQ(warning.DoModal(), 2);
    setClasses({u"C20/25", u"C25/30", u"C30/37"});
    ASSERT_TRUE(ui::script::load(u"snapshot concrete_class; cancel"));
    CConcrClassDlg classes(u"C25/30", nullptr);
    EXPECT_EQ(classes.DoModal(), 2);
    ::unsetenv("ORVA_UI_SNAPSHOTS");
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "element_warning.png"));
    EXPECT_TRUE(fs::exists(fs::path(PICTURE_DIR) / "concrete_class.png"));
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

}  // namespace
