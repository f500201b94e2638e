// Property sheets: pages created when first shown, switched by tab, applied on OK.
#include <gtest/gtest.h>

#include <optional>

#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/script.h"
#include "win/module.h"
#include "win/msgbox.h"

namespace {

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
    BOOL OnKillActive() override { return !refuseToLeave && CPropertyPage::OnKillActive(); }
};

class SheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::script::clear();
        ui::clearQueue();
        resources = LoadLibraryW(u"UiTestDlg.tzr");
        ASSERT_NE(resources, nullptr);
        state.emplace(AfxGetStaticModuleState());
        previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        before = ui::windowCount();
    }
    void TearDown() override {
        AfxSetResourceHandle(previous);
        state.reset();
        FreeLibrary(resources);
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
    sheet.DestroyWindow();
}

TEST(RuntimeClass, DynamicCreationAndKinds) {
    CObject* o = RUNTIME_CLASS(FirstPage)->CreateObject();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CPropertyPage)));
    EXPECT_TRUE(o->IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(o->IsKindOf(RUNTIME_CLASS(CEdit)));
    EXPECT_STREQ(o->GetRuntimeClass()->m_lpszClassName, "FirstPage");
    delete o;
    EXPECT_EQ(RUNTIME_CLASS(CDialog)->CreateObject(), nullptr);
}

}  // namespace
