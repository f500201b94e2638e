// The viewer dialogs' controls on a test page driven by the scripted user: what each tells the page, and
// that Enter applies a value without closing the dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ViewerControls.h"
#include "ui/gdi.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/text.h"

namespace {

class Page : public CDialog {
public:
    Edit edit, other;
    Roletka combo;
    ColorButton colour;
    std::vector<std::pair<WPARAM, HWND>> notices;
    int oks = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, 1001, edit);
        DDX_Control(dx, 1002, combo);
        DDX_Control(dx, 1003, colour);
        DDX_Control(dx, 1004, other);
    }
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        for (const char16_t* lens : {u"20", u"35", u"50"}) combo.AddString(lens);
        return TRUE;
    }
    void OnOK() override { ++oks; }
    LRESULT onEntry(WPARAM code, LPARAM control) {
        notices.emplace_back(code, reinterpret_cast<HWND>(control));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Page, CDialog)
    ON_MESSAGE(kMsgEntryDone, onEntry)
END_MESSAGE_MAP()

void pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

class ViewerControls : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        resources = LoadLibraryW(win::utf8ToUtf16(CONTROLS_TZR).c_str());
        ASSERT_NE(resources, nullptr) << win::moduleLoadError();
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(resources);
        page = std::make_unique<Page>();
        ASSERT_TRUE(page->Create(900, nullptr));
        page->ShowWindow(SW_SHOW);
        pump();
        page->notices.clear();
    }
    void TearDown() override {
        if (page && page->m_hWnd) page->DestroyWindow();
        page.reset();
        AfxSetResourceHandle(previous);
        ui::script::clear();
    }
    void run(const char16_t* actions) {
        std::string error;
        EXPECT_TRUE(ui::script::runOnWindow(page->m_hWnd, actions, &error)) << error;
        pump();
    }
    // The notices of one control, by their first parameter.
    std::vector<WPARAM> noticesOf(const CWnd& control) const {
        std::vector<WPARAM> out;
        for (const auto& [code, hwnd] : page->notices)
            if (hwnd == control.m_hWnd) out.push_back(code);
        return out;
    }

    HMODULE resources = nullptr;
    HINSTANCE previous = nullptr;
    std::unique_ptr<Page> page;
};

TEST_F(ViewerControls, EnterInAnEditAppliesWithoutClosing) {
    run(u"type 1001 \"42.5\"");
    page->notices.clear();
    run(u"key 1001 enter");
    EXPECT_EQ(noticesOf(page->edit), (std::vector<WPARAM>{kEntryDoneText}));
    EXPECT_EQ(page->oks, 0);
    int start = -1, end = -1;
    page->edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);
}

TEST_F(ViewerControls, LeavingAnEditApplies) {
    run(u"type 1001 \"7\"");
    page->notices.clear();
    run(u"type 1004 \"x\"");  // the focus moves on
    EXPECT_EQ(noticesOf(page->edit), (std::vector<WPARAM>{kEntryDoneText}));
    EXPECT_TRUE(noticesOf(page->other).empty());
}

TEST_F(ViewerControls, AComboAppliesAChoiceAndEnter) {
    run(u"select 1002 \"35\"");
    EXPECT_FALSE(noticesOf(page->combo).empty());
    for (WPARAM code : noticesOf(page->combo)) EXPECT_EQ(code, kEntryDoneText);
    run(u"type 1002 \"85\"");
    page->notices.clear();
    // Enter as it reaches the combo in pre-translation from its edit field: the key-down applies, neither
    // goes on to the dialog; other keys pass.
    HWND field = ::GetWindow(page->combo.m_hWnd, GW_CHILD);
    ASSERT_NE(field, nullptr);
    struct Case { UINT message; WPARAM key; BOOL swallowed; size_t notices; } cases[] = {
        {WM_KEYDOWN, VK_RETURN, TRUE, 1}, {WM_KEYUP, VK_RETURN, TRUE, 0}, {WM_KEYDOWN, 'A', FALSE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message + c.key);
        page->notices.clear();
        MSG msg{field, c.message, c.key, 1, 0, {0, 0}};
        EXPECT_EQ(page->combo.PreTranslateMessage(&msg), c.swallowed);
        pump();
        EXPECT_EQ(noticesOf(page->combo).size(), c.notices);
    }
    DWORD selection = DWORD(page->combo.GetEditSel());
    EXPECT_EQ(LOWORD(selection), 0);
    EXPECT_EQ(HIWORD(selection), 2);
    EXPECT_EQ(page->oks, 0);
}

TEST_F(ViewerControls, TheColourDialogBehindTheSwatch) {
    CString caption;
    page->colour.GetWindowText(caption);
    EXPECT_TRUE(caption.IsEmpty());
    page->colour.setColor(RGB(1, 2, 3));

    run(u"color cancel\nclick 1003");
    EXPECT_EQ(page->colour.getColor(), RGB(1, 2, 3));
    EXPECT_TRUE(page->notices.empty());

    run(u"color 200 100 50\nclick 1003");
    EXPECT_EQ(page->colour.getColor(), RGB(200, 100, 50));
    EXPECT_EQ(noticesOf(page->colour), (std::vector<WPARAM>{kEntryDoneColour}));

    bool filled = false;
    for (const ui::DrawOp& op : ui::paint(page->colour.m_hWnd))
        filled = filled || (op.kind == ui::DrawOp::Fill && op.brushColor == RGB(200, 100, 50));
    EXPECT_TRUE(filled);
}

TEST(ViewerColourButton, FloatsAndBytes) {
    struct Case { float r, g, b; COLORREF bytes; } cases[] = {
        {1.0f, 0.5f, 0.0f, RGB(255, 127, 0)},
        {0.999f, 0.004f, 0.2f, RGB(254, 1, 51)},
        {-1.0f, 2.0f, 1e30f, RGB(0, 255, 255)},  // out of range: the nearest end
    };
    for (const Case& c : cases) {
        ColorButton button;
        button.setColorFromFloats(c.r, c.g, c.b);
        EXPECT_EQ(button.getColor(), c.bytes);
    }
    ColorButton button;
    button.setColor(RGB(255, 0, 51));
    float rgba[4] = {9, 9, 9, 0.25f};
    button.getColorAsFloats(rgba);
    EXPECT_EQ(rgba[0], 1.0f);
    EXPECT_EQ(rgba[1], 0.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.2f);
    EXPECT_EQ(rgba[3], 0.25f);
}

}  // namespace
