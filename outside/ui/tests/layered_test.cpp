// Layered window attributes.
#include <gtest/gtest.h>

#include <cstring>

#include "ui/user.h"

TEST(LayeredWindow, AttributesKeptOnlyForLayeredWindows)
{
    HWND plain = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND layered = CreateWindowExW(WS_EX_LAYERED, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(SetLayeredWindowAttributes(plain, 0, 190, LWA_ALPHA));
    ASSERT_TRUE(SetLayeredWindowAttributes(layered, 0x123456, 190, LWA_ALPHA));
    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
    EXPECT_EQ(alpha, 190);
    EXPECT_EQ(flags, LWA_ALPHA);
    EXPECT_EQ(key, 0x123456u);
    EXPECT_FALSE(GetLayeredWindowAttributes(plain, &key, &alpha, &flags));
    DestroyWindow(plain);
    DestroyWindow(layered);
    EXPECT_FALSE(GetLayeredWindowAttributes(layered, &key, &alpha, &flags));
}

namespace {
INT_PTR CALLBACK_indirect(HWND h, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        PostMessageW(h, WM_USER + 1, 0, 0);
        return TRUE;
    }
    if (msg == WM_USER + 1) {
        EndDialog(h, 42);
        return TRUE;
    }
    return FALSE;
}
}  // namespace

TEST(DialogIndirect, RunsATemplateBuiltInMemory)
{
    // No controls, no menu, class or title: the head and three empty fields, aligned as Windows wants.
    alignas(4) unsigned char bytes[24] = {};
    DLGTEMPLATE head{0x90000080u, 0, 0, 1920, 1080, 10, 10};
    std::memcpy(bytes, &head, sizeof(head));
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes), nullptr, CALLBACK_indirect, 0),
              42);
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, nullptr, nullptr, CALLBACK_indirect, 0), -1);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1080 - 23);
}
