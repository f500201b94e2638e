// Property sheets: pages created when first shown, switched by tab, applied on OK.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

// Runs property sheets and wizards over small test pages and checks what the pages hold
// afterwards. A test loads its script before DoModal, because the call returns only once the
// scripted actions have ended the sheet. Typed values travel from the controls into the page
// members through DoDataExchange, and the tests read them from there. The fixture makes the test
// library's resources current around each test, which the page templates depend on.
class FirstPage : public CPropertyPage {
    DECLARE_DYNCREATE(FirstPage)
public:
    FirstPage() : CPropertyPage(IDD_PAGE1) {}
    CString m_name = u"a";
    int applied = 0;

protected:
    void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, IDC_NAME, m_name); }
    BOOL OnApply() override {
        ++applied;
        return TRUE;
    }
};
// Completes DECLARE_DYNCREATE; creation through the runtime class needs the constructor without
// arguments.
IMPLEMENT_DYNCREATE(FirstPage, CPropertyPage)

class SecondPage : public CPropertyPage {
public:
    SecondPage() : CPropertyPage(IDD_PAGE2) {}
    CString m_name = u"b";
    int m_round = 0;
    bool refuseToLeave = false;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_NAME, m_name);
        DDX_Check(dx, IDC_ROUND, m_round);
    }
    // With the flag set the base class is not called at all; otherwise its answer decides.
    BOOL OnKillActive() override { return !refuseToLeave && CPropertyPage::OnKillActive(); }
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        ui::clearQueue();
        resources = LoadLibraryW(u"UiTestDlg.tzr");
        ASSERT_NE(resources, nullptr);
        // Has to come before the resource handle is read and replaced, so that both happen in this
        // module state. The optional keeps the scope object alive from here until TearDown resets
        // it.
        state.emplace(AfxGetStaticModuleState());
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        before = ui::windowCount();
    }
    void TearDown() override {
        // Undone in reverse order: the handle goes back while the test's module state is still
        // current, then the state ends, and the library that held the resources is freed last.
        AfxSetResourceHandle(previous);
        state.reset();
        FreeLibrary(resources);
        // A window that a test leaves behind shows up here as a difference.
        EXPECT_EQ(ui::windowCount(), before);
        ui::script::clear();
    }
    HMODULE resources = nullptr;
    std::optional<AFX_MAINTAIN_STATE2> state;
    HINSTANCE previous = nullptr;
    size_t before = 0;
};

TEST_F(SheetTest, PagesAreFilledThroughTheTabsAndAppliedOnOk) {
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet(u"Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Both pages use the id 1001 for their name field, so "tab 1" must stand between the two type
    // actions: the id reaches the field of the page that is showing.
    ASSERT_TRUE(ui::script::load(uR"(type 1001 "one"; tab 1; type 1001 "two"; check 1004 1; ok)"));
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(first.m_name, u"one");
    EXPECT_EQ(second.m_name, u"two");
    EXPECT_EQ(second.m_round, 1);
    EXPECT_EQ(first.applied, 1);
    EXPECT_EQ(ui::script::errorCount(), 0u);
}

TEST_F(SheetTest, AnswersTheSheetMessagesForItsPages) {
    FirstPage first;
    SecondPage second;
    CPropertySheet sheet(u"Sheet");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    HWND h = sheet.GetSafeHwnd();
    HWND tab = reinterpret_cast<HWND>(SendMessageW(h, PSM_GETTABCONTROL, 0, 0));
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0), 2);
    // The first page has its window as soon as the sheet is created; the second gets one only when
    // it is selected below.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessageW(h, PSM_INDEXTOHWND, 0, 0)), first.GetSafeHwnd());
    EXPECT_EQ(SendMessageW(h, PSM_INDEXTOHWND, 1, 0), 0);  // not shown yet, not created
    EXPECT_EQ(SendMessageW(h, PSM_INDEXTOID, 1, 0), IDD_PAGE2);
    EXPECT_TRUE(SendMessageW(h, PSM_SETCURSEL, 1, 0));
    EXPECT_NE(SendMessageW(h, PSM_INDEXTOHWND, 1, 0), 0);
    EXPECT_FALSE(first.IsWindowVisible());
    EXPECT_TRUE(second.IsWindowVisible());
    // The page lies in the tab control's display area.
    RECT tr, pr;
    GetWindowRect(tab, &tr);
    GetWindowRect(second.GetSafeHwnd(), &pr);
    EXPECT_GT(pr.top, tr.top);
    EXPECT_LT(pr.bottom, tr.bottom);
    // A page that refuses to be left keeps the sheet on it.
    second.refuseToLeave = true;
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    // This sheet was opened with Create rather than DoModal, so the test ends it itself before
    // TearDown counts the windows.
    sheet.DestroyWindow();
}

// A wizard of three pages: the second skips to the last when its box is checked; the last offers Finish.
class StepPage : public CPropertyPage {
public:
    StepPage(UINT id, int step) : CPropertyPage(id), m_step(step) {}
    int m_step;
    CString m_name;
    int m_round = 0;
    // One log shared by all steps and owned by the test. It must be set before the sheet runs, as
    // the handlers below use it without a check.
    std::vector<std::string>* calls = nullptr;

protected:
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_NAME, m_name);
        // The class serves two templates, and the box is exchanged only where the page has one.
        if (GetDlgItem(IDC_ROUND)) DDX_Check(dx, IDC_ROUND, m_round);
    }
    BOOL OnSetActive() override {
        calls->push_back("active " + std::to_string(m_step));
        auto* sheet = static_cast<CPropertySheet*>(GetParent());
        // Chosen anew at each activation because the buttons belong to the sheet: step 0 offers
        // Next, step 1 Back and Next, step 2 Back and Finish.
        sheet->SetWizardButtons(m_step == 0 ? PSWIZB_NEXT : m_step == 2 ? PSWIZB_BACK | PSWIZB_FINISH : PSWIZB_BACK | PSWIZB_NEXT);
        return TRUE;
    }
    LRESULT OnWizardNext() override {
        calls->push_back("next " + std::to_string(m_step));
        // Zero lets the sheet move on to the next page. Here the answer is 103 + 100 = 203, which
        // is the id of none of the three pages.
        if (m_step == 1 && IsDlgButtonChecked(IDC_ROUND)) return IDD_PAGE2 + 100;  // no such page: stays
        return 0;
    }
    BOOL OnWizardFinish() override {
        calls->push_back("finish " + std::to_string(m_step));
        return CPropertyPage::OnWizardFinish();
    }
};

TEST_F(SheetTest, WizardStepsWithBackNextAndFinish) {
    std::vector<std::string> calls;
    StepPage first(IDD_PAGE1, 0), second(IDD_PAGE2, 1), last(IDD_PAGE1, 2);
    for (StepPage* p : {&first, &second, &last}) p->calls = &calls;
    CPropertySheet sheet(u"Wizard");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&last);
    sheet.SetWizardMode();
    ASSERT_TRUE(ui::script::load(uR"(
        type 1001 "one"; click 0x3024          # Next
        check 1004 1; click 0x3024             # refused by the page: stays
        check 1004 0; click 0x3023             # Back
        ok                                     # Enter: Next
        click 0x3024
        type 1001 "three"; click 0x3023; click 0x3024
        click 0x3024                           # Next is hidden on the last page
        ok)"));
    EXPECT_EQ(sheet.DoModal(), ID_WIZFINISH);
    // The first "next 1" is followed by no "active 2": that is the refusal. Back has no entry of
    // its own and shows only as "active" with a lower step. The last ok acts as Finish, and the
    // click on the hidden Next adds nothing.
    EXPECT_EQ(calls, (std::vector<std::string>{"active 0", "next 0", "active 1", "next 1", "active 0", "next 0",
                                               "active 1", "next 1", "active 2", "active 1", "next 1", "active 2",
                                               "finish 2"}));
    EXPECT_EQ(first.m_name, u"one");
    EXPECT_EQ(last.m_name, u"three") << "Finish exchanges the last page's data";
    EXPECT_EQ(ui::script::errorCount(), 1u) << "the hidden Next button";
}

// Needs no fixture, since the page is only constructed and never given a window.
TEST(RuntimeClass, DynamicCreationAndKinds) {
    CObject* o = RUNTIME_CLASS(FirstPage)->CreateObject();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "FirstPage");
    delete o;
    // A class without dynamic creation answers null instead of an object.
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr);
}

}  // namespace
