// The standard look of the built-in controls: a dialog with one control of every kind becomes a picture in
// which each control shows at its place.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "png_reader.h"
#include "testdlg/testdlg_ids.h"
#include "ui/bitmap.h"
#include "ui/afx.h"
#include "ui/commctl.h"
#include "ui/controls.h"
#include "ui/raster.h"
#include "ui/script.h"
#include "win/module.h"

namespace {

namespace fs = std::filesystem;

uint32_t rgbOf(int sysColor) {
    DWORD c = GetSysColor(sysColor);  // 0xBBGGRR
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

INT_PTR quietProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// What a copy of the bitmap's top left 2 x 2 pixels draws into a window of its own: its draw operations.
std::vector<ui::DrawOp> blitOf(HBITMAP bitmap) {
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    BitBlt(dc, 10, 10, 2, 2, memory, 0, 0, 0x00CC0020);
    DeleteDC(memory);
    ReleaseDC(w, dc);
    std::vector<ui::DrawOp> ops = ui::drawing(w);
    DestroyWindow(w);
    return ops;
}

// The control's rectangle in the dialog's client area.
RECT placeOf(HWND dialog, int id) {
    RECT r{};
    GetWindowRect(GetDlgItem(dialog, id), &r);
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(dialog, &a);
    ScreenToClient(dialog, &b);
    return RECT{a.x, a.y, b.x, b.y};
}

TEST(Look, EveryControlKindShowsAtItsPlace) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HWND d = CreateDialogParamW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(IDD_ALL), nullptr, quietProc, 0);
    ASSERT_NE(d, nullptr);
    // Contents and states a person would set.
    CheckDlgButton(d, IDC_ALL_CHECK, BST_CHECKED);
    SetDlgItemTextW(d, IDC_ALL_EDIT, u"Beam 12");
    HWND combo = GetDlgItem(d, IDC_ALL_COMBO);
    for (const char16_t* t : {u"B500B", u"B420"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageW(combo, CB_SETCURSEL, 0, 0);
    HWND list = GetDlgItem(d, IDC_ALL_LIST);
    for (const char16_t* t : {u"first", u"second", u"third"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HWND report = GetDlgItem(d, IDC_ALL_REPORT);
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 100;
        col.pszText = const_cast<LPWSTR>(c == 0 ? u"Mark" : u"Length");
        SendMessageW(report, LVM_INSERTCOLUMNW, c, reinterpret_cast<LPARAM>(&col));
    }
    for (int i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = i;
        std::u16string text = u"Bar " + std::u16string(1, char16_t(u'1' + i));
        item.pszText = text.data();
        SendMessageW(report, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW sel{};
    sel.state = sel.stateMask = LVIS_SELECTED;
    SendMessageW(report, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&sel));
    HWND tree = GetDlgItem(d, IDC_ALL_TREE);
    TVINSERTSTRUCTW ins{};
    ins.hInsertAfter = TVI_LAST;
    ins.item.mask = TVIF_TEXT;
    ins.item.pszText = const_cast<LPWSTR>(u"Slab");
    HTREEITEM root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    ins.hParent = root;
    ins.item.pszText = const_cast<LPWSTR>(u"Bottom");
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    HWND tabs = GetDlgItem(d, IDC_ALL_TABS);
    for (int i = 0; i < 2; ++i) {
        TCITEMW t{};
        t.mask = TCIF_TEXT;
        t.pszText = const_cast<LPWSTR>(i == 0 ? u"Shape" : u"Laying");
        SendMessageW(tabs, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&t));
    }
    SendDlgItemMessageW(d, IDC_ALL_PROGRESS, PBM_SETRANGE32, 0, 100);
    SendDlgItemMessageW(d, IDC_ALL_PROGRESS, PBM_SETPOS, 50, 0);
    SendDlgItemMessageW(d, IDC_ALL_SLIDER, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
    SendDlgItemMessageW(d, IDC_ALL_SLIDER, TBM_SETPOS, TRUE, 7);
    TBBUTTON buttons[3] = {};
    buttons[0] = TBBUTTON{-1, 40001, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    buttons[1] = TBBUTTON{-1, 0, 0, TBSTYLE_SEP, {}, 0, 0};
    buttons[2] = TBBUTTON{-1, 40002, TBSTATE_ENABLED | TBSTATE_CHECKED, TBSTYLE_CHECK, {}, 0, 0};
    SendDlgItemMessageW(d, IDC_ALL_TOOLS, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    // A fourth button with an image: the library's bitmap through an image list.
    HIMAGELIST images = ImageList_Create(2, 2, 0, 1, 1);
    ImageList_Add(images, LoadBitmapW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(IDB_MARK)), nullptr);
    SendDlgItemMessageW(d, IDC_ALL_TOOLS, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    TBBUTTON pictured{0, 40003, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, 0};
    SendDlgItemMessageW(d, IDC_ALL_TOOLS, TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&pictured));
    SendDlgItemMessageW(d, IDC_ALL_STATUS, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(u"Ready"));
    ShowWindow(d, SW_SHOW);

    // Kept beside the test binary (build/tests/ui-pictures/) so that a person can look at it.
    fs::path kept = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
    fs::create_directories(kept);
    fs::path file = kept / "every-control.png";
    fs::remove(file);
    std::string error;
    ASSERT_TRUE(ui::renderWindowPng(d, file.string(), &error)) << error;
    Picture p = readPng(file.string());
    RECT client;
    GetClientRect(d, &client);
    ASSERT_EQ(p.width, client.right);

    const uint32_t face = rgbOf(COLOR_BTNFACE), window = rgbOf(COLOR_WINDOW), highlight = rgbOf(COLOR_HIGHLIGHT);
    const uint32_t ink = rgbOf(COLOR_WINDOWTEXT);
    // The check box: a white box at its left with the tick inside.
    RECT check = placeOf(d, IDC_ALL_CHECK);
    int boxTop = check.top + (check.bottom - check.top - 13) / 2;
    EXPECT_EQ(p.at(check.left + 5, boxTop + 8), ink);
    EXPECT_EQ(p.at(check.left + 10, boxTop + 10), window);
    // The list box: its second row selected, the first not.
    RECT lb = placeOf(d, IDC_ALL_LIST);
    EXPECT_EQ(p.at(lb.right - 8, lb.top + 2 + 16 + 8), highlight);
    EXPECT_EQ(p.at(lb.right - 8, lb.top + 2 + 8), window);
    // The report list: the header, and the label of the selected third row.
    RECT rl = placeOf(d, IDC_ALL_REPORT);
    EXPECT_EQ(p.at(rl.left + 90, rl.top + 2 + 10), face);
    EXPECT_EQ(p.at(rl.left + 90, rl.top + 2 + kListHeaderHeight + 2 * kListRowHeight + 8), highlight);
    EXPECT_EQ(p.at(rl.left + 90, rl.top + 2 + kListHeaderHeight + kListRowHeight + 8), window);
    // The progress bar: filled up to its middle.
    RECT pb = placeOf(d, IDC_ALL_PROGRESS);
    int midY = (pb.top + pb.bottom) / 2;
    EXPECT_EQ(p.at(pb.left + 4, midY), highlight);
    EXPECT_EQ(p.at(pb.right - 6, midY), face);
    // The edit shows its text on white; the default button has its dark frame.
    RECT edit = placeOf(d, IDC_ALL_EDIT);
    int inked = 0;
    for (int x = edit.left + 3; x < edit.left + 60; ++x)
        for (int y = edit.top + 3; y < edit.bottom - 3; ++y) inked += p.at(x, y) != window;
    EXPECT_GT(inked, 20);
    RECT ok = placeOf(d, IDOK);
    EXPECT_EQ(p.at((ok.left + ok.right) / 2, ok.top), rgbOf(COLOR_3DDKSHADOW));
    // The tree's selected-less items and the status bar's text are there as ink on their backgrounds.
    RECT status = placeOf(d, IDC_ALL_STATUS);
    int statusInk = 0;
    for (int x = status.left + 4; x < status.left + 60; ++x)
        for (int y = status.top + 3; y < status.bottom - 3; ++y) statusInk += p.at(x, y) != face && p.at(x, y) != rgbOf(COLOR_BTNSHADOW) && p.at(x, y) != rgbOf(COLOR_BTNHIGHLIGHT);
    EXPECT_GT(statusInk, 10);

    // The bitmap of the library in its static, from its own pixels (2 x 2: red and green in each row).
    RECT image = placeOf(d, IDC_ALL_IMAGE);
    EXPECT_EQ(p.at(image.left, image.top), 0xFF0000u);
    EXPECT_EQ(p.at(image.left + 1, image.top), 0x00FF00u);
    EXPECT_EQ(p.at(image.left, image.top + 1), 0xFF0000u);
    EXPECT_EQ(p.at(image.left + 2, image.top), face);
    // The icon: its opaque rows, and its transparent ones show the dialog behind.
    RECT icon = placeOf(d, IDC_ALL_ICON);
    EXPECT_EQ(p.at(icon.left + 3, icon.top + 1), 0xFF0000u);
    EXPECT_EQ(p.at(icon.left + 3, icon.top + 2), face);

    // The toolbar's fourth button shows the image list's bitmap in its middle.
    RECT tools = placeOf(d, IDC_ALL_TOOLS), button{};
    SendDlgItemMessageW(d, IDC_ALL_TOOLS, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&button));
    int bx = tools.left + (button.left + button.right - 2) / 2, by = tools.top + (button.top + button.bottom - 2) / 2;
    EXPECT_EQ(p.at(bx, by), 0xFF0000u);
    EXPECT_EQ(p.at(bx + 1, by), 0x00FF00u);

    DestroyWindow(d);
    ImageList_Destroy(images);
    FreeLibrary(resources);
}

// A bitmap loaded from a library and selected into a memory context is copied with its pixels.
TEST(Look, BlitOfALoadedBitmapCarriesItsPixels) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 40, 40, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP mark = LoadBitmapW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(IDB_MARK));
    ASSERT_NE(mark, nullptr);
    SelectObject(memory, mark);
    BitBlt(dc, 10, 10, 2, 2, memory, 0, 0, 0x00CC0020);
    BitBlt(dc, 20, 20, 2, 2, nullptr, 0, 0, 0x00CC0020);  // no source: no pixels
    DeleteDC(memory);
    {
        // The same through the class framework, from the current resource module.
        AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
        HINSTANCE previous = AfxGetResourceHandle();
        AfxSetResourceHandle(reinterpret_cast<HINSTANCE>(resources));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.LoadBitmap(IDB_MARK));
        CDC memoryDc;
        ASSERT_TRUE(memoryDc.CreateCompatibleDC(CDC::FromHandle(dc)));
        memoryDc.SelectObject(&bitmap);
        CDC::FromHandle(dc)->BitBlt(30, 30, 2, 2, &memoryDc, 1, 0, 0x00CC0020);
        AfxSetResourceHandle(previous);
    }
    ReleaseDC(w, dc);
    std::vector<ui::DrawOp> ops = ui::drawing(w);
    ASSERT_EQ(ops.size(), 3u);
    ASSERT_TRUE(ops[0].image);
    EXPECT_EQ(ops[0].image->width, 2);
    EXPECT_EQ(ops[0].image->pixels[0], 0xFFFF0000u);  // opaque red
    EXPECT_FALSE(ops[1].image);
    ASSERT_TRUE(ops[2].image);
    EXPECT_EQ(ops[2].imageOrigin.x, 1);
    fs::path file = fs::temp_directory_path() / ("ui-look-blit-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(ui::renderPng(ops, 40, 40, file.string()));
    Picture p = readPng(file.string());
    EXPECT_EQ(p.at(10, 11), 0xFF0000u);
    EXPECT_EQ(p.at(11, 11), 0x00FF00u);
    EXPECT_EQ(p.at(30, 30), 0x00FF00u);  // copied from the bitmap's second column
    fs::remove(file);
    DestroyWindow(w);
    FreeLibrary(resources);
}

// Each blit keeps its raster operation; only operations that read the source carry its pixels, and
// BLACKNESS and WHITENESS paint their box.
TEST(Look, BlitKeepsItsRasterOperation) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    HWND w = CreateWindowExW(0, WC_STATIC, u"", WS_POPUP, 0, 0, 60, 20, nullptr, nullptr, nullptr, nullptr);
    HDC dc = GetDC(w);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP mark = LoadBitmapW(reinterpret_cast<HINSTANCE>(resources), MAKEINTRESOURCEW(IDB_MARK));
    ASSERT_NE(mark, nullptr);
    SelectObject(memory, mark);
    struct Case {
        DWORD rop;
        bool pixels;
    };
    const Case cases[] = {{SRCCOPY, true}, {SRCAND, true},     {SRCINVERT, true}, {NOTSRCCOPY, true},
                          {PATCOPY, false}, {DSTINVERT, false}, {BLACKNESS, false}, {WHITENESS, false}};
    int x = 0;
    for (const Case& c : cases) {
        BitBlt(dc, x, 0, 4, 4, memory, 0, 0, c.rop);
        x += 6;
    }
    DeleteDC(memory);
    ReleaseDC(w, dc);
    std::vector<ui::DrawOp> ops = ui::drawing(w);
    ASSERT_EQ(ops.size(), std::size(cases));
    for (size_t i = 0; i < ops.size(); ++i) {
        EXPECT_EQ(ops[i].rop, cases[i].rop) << i;
        EXPECT_EQ(static_cast<bool>(ops[i].image), cases[i].pixels) << i;
    }
    fs::path file = fs::temp_directory_path() / ("ui-look-rop-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(ui::renderPng(ops, 60, 20, file.string()));
    Picture p = readPng(file.string());
    EXPECT_EQ(p.at(6 * 6 + 2, 2), 0x000000u);
    EXPECT_EQ(p.at(7 * 6 + 2, 2), 0xFFFFFFu);
    fs::remove(file);
    DestroyWindow(w);
    FreeLibrary(resources);
}

// A mapped bitmap is a copy of the resource with the listed colours replaced, a handle of its own.
TEST(Look, MappedBitmapReplacesItsColours) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    auto instance = reinterpret_cast<HINSTANCE>(resources);
    COLORMAP map[2] = {{RGB(255, 0, 0), RGB(0, 0, 255)}, {RGB(1, 2, 3), RGB(4, 5, 6)}};
    HBITMAP mapped = CreateMappedBitmap(instance, IDB_MARK, 0, map, 2);
    ASSERT_NE(mapped, nullptr);
    EXPECT_NE(mapped, LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_MARK)));
    EXPECT_EQ(CreateMappedBitmap(instance, 401, 0, map, 2), nullptr);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(mapped, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    std::vector<ui::DrawOp> ops = blitOf(mapped);
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_TRUE(ops[0].image);
    EXPECT_EQ(ops[0].image->pixels[0], 0xFF0000FFu);  // the red is blue now
    EXPECT_EQ(ops[0].image->pixels[1], 0xFF00FF00u);  // the green stays
    EXPECT_TRUE(DeleteObject(mapped));
    EXPECT_FALSE(DeleteObject(mapped));
    FreeLibrary(resources);
}

// A bitmap named by text is found under its name (in any case), with the pixels of its file; a handle of its
// own, deleted once. An unknown name or a module without it gives none.
TEST(Look, NamedBitmapCarriesItsPixels) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr);
    auto instance = reinterpret_cast<HINSTANCE>(resources);
    EXPECT_EQ(LoadBitmapW(instance, u"NOSUCHMARK"), nullptr);
    EXPECT_EQ(LoadBitmapW(nullptr, u"NAMEDMARK"), nullptr);
    HBITMAP named = LoadBitmapW(instance, u"NamedMark");
    ASSERT_NE(named, nullptr);
    HBITMAP again = LoadBitmapA(instance, "NAMEDMARK");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, named);
    BITMAP info{};
    ASSERT_EQ(GetObjectW(named, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 2);
    std::vector<ui::DrawOp> ops = blitOf(named);
    ASSERT_EQ(ops.size(), 1u);
    ASSERT_TRUE(ops[0].image);
    EXPECT_EQ(ops[0].image->pixels[0], 0xFFFF0000u);  // the file's red
    EXPECT_TRUE(DeleteObject(named));
    EXPECT_FALSE(DeleteObject(named));
    EXPECT_TRUE(DeleteObject(again));
    FreeLibrary(resources);
}

}  // namespace

// A push button of style BS_MULTILINE shows its text's lines one below the other, the block centred; without
// the style the same text stays on one line.
TEST(Look, MultilinePushButtonWrapsItsText) {
    fs::path kept = fs::read_symlink("/proc/self/exe").parent_path() / "ui-pictures";
    fs::create_directories(kept);
    const uint32_t face = rgbOf(COLOR_BTNFACE);
    struct Case { DWORD style; const char16_t* text; const char* file; };
    int spans[3] = {};
    const Case cases[] = {
        {0, u"Bar\nlength", "button-one-line.png"},
        {BS_MULTILINE, u"Bar\nlength", "button-two-lines.png"},
        {BS_MULTILINE, u"Weight of one piece", "button-wrapped.png"},
    };
    for (int i = 0; i < 3; ++i) {
        HWND b = CreateWindowExW(0, u"BUTTON", cases[i].text, WS_POPUP | WS_VISIBLE | BS_PUSHBUTTON | cases[i].style,
                                 0, 0, 70, 60, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(b, nullptr);
        fs::path file = kept / cases[i].file;
        std::string error;
        ASSERT_TRUE(ui::renderWindowPng(b, file.string(), &error)) << error;
        Picture p = readPng(file.string());
        // Rows with ink inside the face (the 3D edge left out).
        int first = -1, last = -1, left = p.width, right = 0;
        for (int y = 3; y < p.height - 3; ++y)
            for (int x = 3; x < p.width - 3; ++x)
                if (p.at(x, y) != face) {
                    if (first < 0) first = y;
                    last = y;
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(first, 0) << cases[i].file;
        spans[i] = last - first + 1;
        // Centred: about as much room above the ink as below it.
        EXPECT_LE(std::abs(first - (p.height - 1 - last)), 3) << cases[i].file;
        EXPECT_LT(right, 70 - 3) << cases[i].file;
        DestroyWindow(b);
    }
    EXPECT_GT(spans[1], spans[0] * 3 / 2);
    EXPECT_GT(spans[2], spans[0] * 3 / 2);
}
