// Dialogs, menus and property sheets translated by PvReoODBC.dll over the tests' database.
#include <gtest/gtest.h>

#include "UiKit.h"
#include "kit_fixture.h"
#include "ui/afx.h"
#include "ui/menu.h"

namespace {

class UiKitTranslation : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::initTexts();
        dialog_ = GetProcAs<decltype(&tzODBCDialog)>(kit::odbc(), "tzODBCDialog");
        menu_ = GetProcAs<decltype(&tzODBCMenu)>(kit::odbc(), "tzODBCMenu");
        sheet_ = GetProcAs<decltype(&tzODBCSheet)>(kit::odbc(), "tzODBCSheet");
        ASSERT_TRUE(dialog_ && menu_ && sheet_);
    }
    void TearDown() override
    {
        for (HWND w : windows_) DestroyWindow(w);
    }
    HWND window(HWND parent, int id, const char16_t* text)
    {
        HWND w = CreateWindowExW(0, u"Static", text, parent ? WS_CHILD : WS_POPUP, 0, 0, 10, 10, parent,
                                 reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
        if (!parent) windows_.push_back(w);
        return w;
    }
    static std::u16string text(HWND w)
    {
        char16_t buffer[128] = {};
        GetWindowTextW(w, buffer, 128);
        return buffer;
    }
    static std::u16string item(HMENU menu, UINT position)
    {
        char16_t buffer[128] = {};
        GetMenuStringW(menu, position, buffer, 128, MF_BYPOSITION);
        return buffer;
    }

    decltype(&tzODBCDialog) dialog_ = nullptr;
    decltype(&tzODBCMenu) menu_ = nullptr;
    decltype(&tzODBCSheet) sheet_ = nullptr;
    std::vector<HWND> windows_;
};

}  // namespace

TEST_F(UiKitTranslation, DialogCaptionControlsAndChildren)
{
    HWND dlg = window(nullptr, 0, u"Caption");
    HWND name = window(dlg, 1000, u"name");
    HWND empty = window(dlg, 1002, u"empty");
    HWND unknown = window(dlg, 1003, u"unknown");
    HWND idZero = window(dlg, 0, u"zero");
    HWND underZero = window(idZero, 1005, u"under zero");
    HWND combo = window(dlg, 1004, u"combo");
    HWND edit = window(combo, 1001, u"edit");

    dialog_(dlg, 13, 200);
    EXPECT_EQ(text(dlg), u" ");  // an empty caption becomes a space
    EXPECT_EQ(text(name), u"Name EN");
    EXPECT_EQ(text(empty), u"");
    EXPECT_EQ(text(unknown), u"unknown");
    EXPECT_EQ(text(idZero), u"zero");
    EXPECT_EQ(text(underZero), u"under zero");  // not searched below a control of id 0
    EXPECT_EQ(text(edit), u"Edit EN");          // found under the combo box's id, not the dialog's

    GetProcAs<decltype(&tzODBCExit)>(kit::odbc(), "tzODBCExit")();
    SetWindowTextW(name, u"name");
    dialog_(dlg, 13, 200);  // without a text store nothing changes
    EXPECT_EQ(text(name), u"name");
}

TEST_F(UiKitTranslation, MenuPopupsAreNumberedDepthFirst)
{
    // Bar: A { Command 100, A1 { Deep 101 } }, a separator carrying { 102 }, B.
    HMENU bar = CreateMenu();
    HMENU a = CreatePopupMenu(), a1 = CreatePopupMenu(), s = CreatePopupMenu(), b = CreatePopupMenu();
    AppendMenuW(a1, MF_STRING, 101, u"deep");
    AppendMenuW(a, MF_STRING, 100, u"command");
    AppendMenuW(a, MF_POPUP, reinterpret_cast<UINT_PTR>(a1), u"a1");
    AppendMenuW(s, MF_STRING, 102, u"under");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(a), u"a");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(s), u"sep");
    MENUITEMINFOW separator{};
    separator.cbSize = sizeof separator;
    separator.fMask = MIIM_FTYPE;
    separator.fType = MFT_SEPARATOR;
    SetMenuItemInfoW(bar, 1, TRUE, &separator);
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(b), u"b");

    menu_(bar, 13, 500);
    EXPECT_EQ(item(bar, 0), u"A EN");
    EXPECT_EQ(item(a, 0), u"Command EN");
    EXPECT_EQ(item(a, 1), u"A1 EN");
    EXPECT_EQ(item(a1, 0), u"Deep EN");
    EXPECT_EQ(item(bar, 1), u"sep");                  // a separator keeps its text, takes 196608
    EXPECT_EQ(item(s, 0), u"Under separator EN");     // and its sub-menu is walked
    EXPECT_EQ(item(bar, 2), u"B EN");                 // 262144
    DestroyMenu(bar);
}

TEST_F(UiKitTranslation, MenuStopsBelowTheTenthLevel)
{
    // Level k holds command 1000 + k and a pop-up leading to level k + 1.
    std::vector<HMENU> levels;
    for (int k = 1; k <= 11; ++k) levels.push_back(k == 1 ? CreateMenu() : CreatePopupMenu());
    for (int k = 1; k <= 11; ++k) {
        AppendMenuW(levels[k - 1], MF_STRING, 1000 + k, u"cmd");
        if (k < 11) AppendMenuW(levels[k - 1], MF_POPUP, reinterpret_cast<UINT_PTR>(levels[k]), u"pop");
    }
    menu_(levels[0], 13, 600);
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(item(levels[k - 1], 0), u"L" + win::intToText(k)) << k;
        EXPECT_EQ(item(levels[k - 1], 1), u"P" + win::intToText(k)) << k;
    }
    EXPECT_EQ(item(levels[10], 0), u"cmd");  // the eleventh level is not walked
    DestroyMenu(levels[0]);
}

TEST_F(UiKitTranslation, SheetButtonsTabsAndPages)
{
    CResourceTzr resources(u"UiKitTest.tzr");
    ASSERT_TRUE(resources.isLoaded());
    CPropertySheet sheet(u"Sheet");
    CPropertyPage first(300), second(301);
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ASSERT_TRUE(sheet.Create());
    sheet.SetActivePage(1);  // both pages exist now
    auto tabText = [&](int index) {
        char16_t buffer[64] = {};
        TCITEMW tab{};
        tab.mask = TCIF_TEXT;
        tab.pszText = buffer;
        tab.cchTextMax = 64;
        sheet.GetTabControl()->GetItem(index, &tab);
        return std::u16string(buffer);
    };
    auto pageLabel = [&](CPropertyPage& page) { return text(GetDlgItem(page.m_hWnd, 1000)); };

    sheet_(sheet.m_hWnd, 13, 0);
    EXPECT_EQ(text(GetDlgItem(sheet.m_hWnd, IDOK)), u"OK EN");
    EXPECT_EQ(text(GetDlgItem(sheet.m_hWnd, IDCANCEL)), u"Cancel EN");
    EXPECT_EQ(tabText(0), u"First EN");
    EXPECT_EQ(tabText(1), u"Second");  // no entry: the tab keeps its text
    EXPECT_EQ(pageLabel(first), u"first label");

    sheet_(sheet.m_hWnd, 13, 0x10000);
    EXPECT_EQ(pageLabel(first), u"First label EN");
    EXPECT_EQ(pageLabel(second), u"Second label EN");  // also where the tab text is missing
    sheet.DestroyWindow();
}

TEST_F(UiKitTranslation, AssistantHearsOfTextsOutsideGroupsOneAndTwo)
{
    HMODULE assistant = LoadLibraryW(kit::modPath("../PvTranslationx64.dll").c_str());
    ASSERT_NE(assistant, nullptr) << win::moduleLoadError();
    auto journal = GetProcAs<const char16_t* (*)()>(assistant, "stubJournal");
    GetProcAs<void (*)()>(assistant, "stubClearJournal")();
    kit::initTexts(1045);

    HWND dlg = window(nullptr, 0, u"Caption");
    HWND label = window(dlg, 1000, u"label");
    dialog_(dlg, 1, 700);
    EXPECT_EQ(text(label), u"Keys label EN");  // replaced, but not told
    dialog_(dlg, 13, 700);
    EXPECT_EQ(text(label), u"Concrete label EN");
    EXPECT_EQ(std::u16string(journal()), u"start;end;start;t 1000 CONCRETE;end;");

    GetProcAs<void (*)()>(assistant, "stubClearJournal")();
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 100, u"command");
    menu_(menu, 13, 500);
    EXPECT_EQ(std::u16string(journal()), u"start;t 100 CONCRETE;end;");
    DestroyMenu(menu);

    kit::initTexts();
    FreeLibrary(assistant);
}
