// The process clipboard with the edits' Ctrl+C, Ctrl+X and Ctrl+V; single-byte character widths; the
// minimal GDI+ over loaded bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/clipboard.h"
#include "ui/controls.h"
#include "ui/gdi.h"
#include "ui/gdiplus.h"
#include "ui/user.h"
#include "win/module.h"

namespace {

std::u16string textOf(HWND h) {
    char16_t buffer[256] = {};
    GetWindowTextW(h, buffer, 256);
    return buffer;
}

TEST(Clipboard, EditsCopyCutAndPasteThroughTheClipboard) {
    HWND edit = CreateWindowExW(0, WC_EDIT, u"abcdef", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    HWND other = CreateWindowExW(0, WC_EDIT, u"12", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr, nullptr, nullptr);
    SendMessageW(edit, EM_SETSEL, 1, 3);
    SendMessageW(edit, WM_CHAR, 3, 1);  // Ctrl+C: "bc", the text stays
    EXPECT_EQ(textOf(edit), u"abcdef");
    SendMessageW(other, EM_SETSEL, 2, 2);
    SendMessageW(other, WM_CHAR, 22, 1);  // Ctrl+V at the end
    EXPECT_EQ(textOf(other), u"12bc");
    SendMessageW(edit, EM_SETSEL, 0, 2);
    SendMessageW(edit, WM_CHAR, 24, 1);  // Ctrl+X: "ab" leaves the edit
    EXPECT_EQ(textOf(edit), u"cdef");
    SendMessageW(other, EM_SETSEL, 0, -1);
    SendMessageW(other, WM_CHAR, 22, 1);
    EXPECT_EQ(textOf(other), u"ab");
    // An empty selection copies nothing: the clipboard keeps "ab".
    SendMessageW(edit, EM_SETSEL, 1, 1);
    SendMessageW(edit, WM_CHAR, 3, 1);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)) << "the clipboard is held open";
    auto* data = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::u16string(data), u"ab");
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr) << "closed";
    DestroyWindow(edit);
    DestroyWindow(other);
}

TEST(Clipboard, SingleByteWidthsFollowTextOutA) {
    HDC dc = GetDC(nullptr);
    LOGFONTW font = ui::defaultFont();
    font.lfHeight = -16;
    std::memcpy(font.lfFaceName, u"Symbol", sizeof(u"Symbol"));
    HFONT f = CreateFontIndirectW(&font);
    HGDIOBJ old = SelectObject(dc, f);
    INT narrow[3] = {}, wide[3] = {};
    ASSERT_TRUE(GetCharWidthA(dc, 196, 198, narrow));
    ASSERT_TRUE(GetCharWidth32W(dc, 196, 198, wide));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(narrow[i], wide[i]);
    ASSERT_TRUE(GetCharWidth32A(dc, 'a', 'a', narrow));
    EXPECT_EQ(narrow[0], ui::charWidth(font, u'a'));
    EXPECT_FALSE(GetCharWidthA(dc, 250, 256, narrow)) << "beyond one byte";
    SelectObject(dc, old);
    DeleteObject(f);
    ReleaseDC(nullptr, dc);
}

TEST(Clipboard, GdiplusBitmapsOfLoadedHandles) {
    HMODULE resources = LoadLibraryW(u"UiTestDlg.tzr");
    ASSERT_NE(resources, nullptr) << win::moduleLoadError();
    HBITMAP mark = LoadBitmapW(resources, MAKEINTRESOURCEW(400));
    ASSERT_NE(mark, nullptr);
    // A numbered bitmap's loads share one handle, live until the last is deleted: let go of those earlier
    // tests kept, so that this test's load is the only one.
    while (DeleteObject(mark)) {
    }
    mark = LoadBitmapW(resources, MAKEINTRESOURCEW(400));
    auto status = [](HBITMAP b) {
        Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromHBITMAP(b, nullptr);
        Gdiplus::Status s = image->GetLastStatus();
        delete image;
        return s;
    };
    EXPECT_EQ(status(mark), Gdiplus::GdiplusNotInitialized);
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    EXPECT_EQ(status(mark), Gdiplus::Ok);
    EXPECT_EQ(status(reinterpret_cast<HBITMAP>(static_cast<uintptr_t>(4321))), Gdiplus::InvalidParameter);
    EXPECT_TRUE(DeleteObject(mark));
    EXPECT_EQ(status(mark), Gdiplus::InvalidParameter) << "deleted";
    Gdiplus::GdiplusShutdown(token);
    FreeLibrary(resources);
}

}  // namespace
