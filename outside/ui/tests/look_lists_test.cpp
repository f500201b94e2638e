// The look of lists, combo boxes and texts in a picture: an editable combo box shows its field, text and
// button; a text longer than its window is cut at the window's edge; disabled lists are grey; a report
// list drawn by its owner keeps its header; icons of a resource library in an image list show their pixels
// whichever module is current when they are painted.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "png_reader.h"
#include "testdlg/testdlg_ids.h"
#include "ui/afx.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/raster.h"
#include "win/module.h"

namespace {

namespace fs = std::filesystem;

uint32_t rgbOf(int sysColor) {
    DWORD c = GetSysColor(sysColor);  // 0xBBGGRR
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

HWND child(HWND parent, const char16_t* cls, const char16_t* text, DWORD style, RECT r, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                           nullptr);
}

void addColumns(HWND list) {
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 60;
        col.pszText = const_cast<LPWSTR>(c == 0 ? u"Mark" : u"Length");
        SendMessageW(list, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(u"Bar 1");
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    LVITEMW sel{};
    sel.state = sel.stateMask = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&sel));
}

// How many pixels of the box differ from `background`.
int inkIn(const Picture& p, RECT box, uint32_t background) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x) n += p.at(x, y) != background;
    return n;
}

TEST(LookOfLists, CombosTextsDisabledListsHeadersAndIconsShowAsTheControlsAre) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HWND parent = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 360, 240, nullptr, nullptr, nullptr, nullptr);

    // An editable drop-down combo box, its list longer than its field.
    const RECT comboAt{10, 10, 130, 110};
    HWND combo = child(parent, WC_COMBOBOX, u"", CBS_DROPDOWN | WS_TABSTOP, comboAt, 1);
    for (const char16_t* t : {u"B500B", u"B420"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    // A text far longer than its window.
    const RECT textAt{150, 10, 200, 26};
    constexpr DWORD kLeftNoWordWrap = 0xC;
    child(parent, WC_STATIC, u"A long text that runs far beyond its window", kLeftNoWordWrap, textAt, 2);
    // A disabled list box and a disabled report list, each with a chosen row.
    const RECT boxAt{10, 40, 90, 100};
    HWND box = child(parent, WC_LISTBOX, u"", WS_DISABLED, boxAt, 3);
    SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"first"));
    SendMessageW(box, LB_SETCURSEL, 0, 0);
    const RECT reportAt{100, 40, 240, 100};
    addColumns(child(parent, WC_LISTVIEW, u"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_DISABLED, reportAt, 4));
    // A report list its owner draws (the parent here draws nothing).
    const RECT ownedAt{10, 110, 150, 170};
    addColumns(child(parent, WC_LISTVIEW, u"", LVS_REPORT | LVS_OWNERDRAWFIXED, ownedAt, 5));
    // A tree whose image list took the library's icon while the library was the resource module.
    const RECT treeAt{160, 110, 300, 170};
    HWND tree = child(parent, WC_TREEVIEW, u"", 0, treeAt, 6);
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    {
        AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        ASSERT_EQ(ImageList_AddIcon(images, LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(IDI_MARK))), 0);
        AfxSetResourceHandle(previous);
    }
    SendMessageW(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
    TVINSERTSTRUCTW ins{};
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    ins.item.pszText = const_cast<LPWSTR>(u"Slab");
    HTREEITEM item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ShowWindow(parent, SW_SHOW);

    fs::path kept = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
    fs::create_directories(kept);
    fs::path file = kept / "lists-and-combos.png";
    fs::remove(file);
    std::string error;
    ASSERT_TRUE(ui::renderWindowPng(parent, file.string(), &error)) << error;
    Picture p = readPng(file.string());
    ASSERT_EQ(p.width, 360);
    const uint32_t face = rgbOf(COLOR_BTNFACE), window = rgbOf(COLOR_WINDOW), shadow = rgbOf(COLOR_BTNSHADOW);
    const uint32_t highlight = rgbOf(COLOR_HIGHLIGHT), ink = rgbOf(COLOR_WINDOWTEXT), grey = rgbOf(COLOR_GRAYTEXT);

    // The combo box: its text on white at the left of the field, the drop-down button with its arrow at
    // the right, and nothing of it below its field while the list is closed.
    EXPECT_GT(inkIn(p, RECT{comboAt.left + 3, comboAt.top + 4, comboAt.left + 50, comboAt.top + 17}, window), 15);
    const int buttonX = comboAt.right - 2 - 8, buttonY = comboAt.top + 10;
    EXPECT_EQ(p.at(buttonX - 5, buttonY - 5), face);
    EXPECT_EQ(p.at(buttonX, buttonY), rgbOf(COLOR_BTNTEXT)) << "the button's arrow";
    EXPECT_EQ(inkIn(p, RECT{comboAt.left, comboAt.top + 24, comboAt.right, boxAt.top}, face), 0);

    // The long text shows up to its window's edge and not beyond it.
    EXPECT_GT(inkIn(p, RECT{textAt.left, textAt.top, textAt.right, textAt.bottom}, face), 20);
    EXPECT_EQ(inkIn(p, RECT{textAt.right, textAt.top, 355, textAt.bottom}, face), 0);

    // The disabled lists: grey, their chosen row in shadow, its text grey where it is not chosen.
    EXPECT_EQ(p.at(boxAt.left + 10, boxAt.bottom - 8), face);
    EXPECT_EQ(p.at(boxAt.right - 8, boxAt.top + 2 + 8), shadow);
    EXPECT_EQ(p.at(reportAt.left + 90, reportAt.bottom - 8), face);
    EXPECT_EQ(p.at(reportAt.left + 50, reportAt.top + 2 + kListHeaderHeight + 8), shadow);
    EXPECT_EQ(inkIn(p, RECT{reportAt.left, reportAt.top, reportAt.right, reportAt.bottom}, highlight),
              (reportAt.right - reportAt.left) * (reportAt.bottom - reportAt.top)) << "no highlight colour";
    for (int y = reportAt.top; y < reportAt.bottom; ++y)
        for (int x = reportAt.left; x < reportAt.right; ++x) ASSERT_NE(p.at(x, y), ink) << x << "," << y;
    int greyInk = 0;
    for (int y = reportAt.top + 2; y < reportAt.top + 2 + kListHeaderHeight; ++y)
        for (int x = reportAt.left; x < reportAt.right; ++x) greyInk += p.at(x, y) == grey;
    EXPECT_GT(greyInk, 3) << "the disabled header's titles";

    // The owner-drawn report list: its white field and its header of both titles.
    EXPECT_EQ(p.at(ownedAt.left + 10, ownedAt.bottom - 8), window);
    EXPECT_EQ(p.at(ownedAt.left + 55, ownedAt.top + 2 + 10), face);
    EXPECT_GT(inkIn(p, RECT{ownedAt.left + 2, ownedAt.top + 4, ownedAt.left + 60, ownedAt.top + 20}, face), 15);
    EXPECT_GT(inkIn(p, RECT{ownedAt.left + 62, ownedAt.top + 4, ownedAt.left + 120, ownedAt.top + 20}, face), 15);

    // The tree's icon from the library's pixels (4 x 4 brought to 16 x 16: its second row red, its third
    // transparent), not a grey box, though the program is the resource module as it paints.
    RECT label{};
    std::memcpy(static_cast<void*>(&label), &item, sizeof item);
    ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label)));
    const int iconX = treeAt.left + label.left - 16 - 3, iconY = treeAt.top + (label.top + label.bottom - 16) / 2;
    EXPECT_EQ(p.at(iconX + 13, iconY + 5), 0xFF0000u);
    EXPECT_EQ(p.at(iconX + 13, iconY + 9), window);

    DestroyWindow(parent);
    ImageList_Destroy(images);
    FreeLibrary(resources);
}

}  // namespace
