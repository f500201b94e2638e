// Layered window attributes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    // Both arrows of a scroll bar are square: as tall as a vertical bar is wide.
    EXPECT_EQ(GetSystemMetrics(SM_CYVSCROLL), GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(GetSystemMetrics(SM_CXHSCROLL), GetSystemMetrics(SM_CYHSCROLL));
}

TEST(DialogIndirect, AControlOfAnUnknownClassIsNamedInUtf8)
{
    // One control whose class name no one registered; the refusal names it as written, not cut to bytes.
    struct Case {
        const char16_t* className;
        const char* named;
    };
    for (Case c : {Case{u"NoSuchClass", "\"NoSuchClass\""}, Case{u"Kn\u00f6pfe", "\"Kn\xc3\xb6pfe\""},
                   Case{u"\u8868\u683c", "\"\xe8\xa1\xa8\xe6\xa0\xbc\""}}) {
        alignas(4) unsigned char bytes[128] = {};
        DLGTEMPLATE head{0x80000000u, 0, 1, 0, 0, 100, 60};
        std::memcpy(bytes, &head, sizeof(head));
        size_t at = 24;  // the head, then empty menu, class and title fields
        const uint32_t style = 0x50000000u;
        std::memcpy(bytes + at, &style, 4);
        at += 8 + 8;                      // styles, then x, y, cx, cy
        const uint16_t id = 77;
        std::memcpy(bytes + at, &id, 2);
        at += 2;
        size_t n = std::char_traits<char16_t>::length(c.className);
        std::memcpy(bytes + at, c.className, (n + 1) * sizeof(char16_t));
        at += (n + 1) * 2 + 2 + 2;        // the class, an empty title, no extra data
        ASSERT_LE(at, sizeof bytes);
        testing::internal::CaptureStderr();
        INT_PTR r = DialogBoxIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(bytes), nullptr,
                                            CALLBACK_indirect, 0);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, -1);
        EXPECT_NE(said.find(c.named), std::string::npos) << said;
    }
}
