// PvReoBitmapedMenu.dll: pictures on the commands of a context menu, kept until the library is unloaded.
#include <gtest/gtest.h>

#include "ProcAddress.h"
#include "ui/gdiplus.h"
#include "ui/menu.h"
#include "win/module.h"
#include "win/text.h"

namespace {

using BitmapedMenuFn = int32_t (*)(HMENU);

// The expected handles are the resource numbers themselves, cast: the picture from resource 112 is
// compared with handle 112.
HBITMAP bitmapNumber(uintptr_t id) { return reinterpret_cast<HBITMAP>(id); }

// Items are read by position, since a separator or popup has no command id to ask for. The text is
// not in the mask and is read separately where needed.
MENUITEMINFOW itemAt(HMENU menu, UINT position)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_BITMAP | MIIM_CHECKMARKS | MIIM_SUBMENU;
    EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info));
    return info;
}

// Tells whether a bitmap handle is still alive by wrapping it in a GDI+ image: Ok while it exists,
// InvalidParameter once it is deleted. GDI+ must be running for the answer to mean that.
Gdiplus::Status statusOf(HBITMAP bitmap, uint32_t* width = nullptr, uint32_t* height = nullptr)
{
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
    const Gdiplus::Status status = image->GetLastStatus();
    if (width) *width = image->GetWidth();
    if (height) *height = image->GetHeight();
    delete image;
    return status;
}

// One long test because the order matters: decorating without GDI+, then twice with it, then
// unloading the library.
TEST(BitmapedMenu, CommandsGetTheirPicturesUntilTheLibraryLeaves)
{
    HMODULE library = LoadLibraryW(win::utf8ToUtf16(MENU_DLL).c_str());
    ASSERT_NE(library, nullptr) << win::moduleLoadError();
    auto decorate = GetProcAs<BitmapedMenuFn>(library, "bitmapedMenu");
    ASSERT_NE(decorate, nullptr);

    HMENU menu = CreatePopupMenu();
    HMENU sub = CreatePopupMenu();
    // The checks below go by position. In the submenu 0 is Plan, 1 the separator, 2 and 3 the two
    // copies; in the menu 0 is 6525, 1 the popup, 2 is 6528 and 3 is 7000.
    AppendMenuW(sub, MF_STRING, 6510, u"Plan");
    AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(sub, MF_STRING, 6509, u"Copy");
    AppendMenuW(sub, MF_STRING, 6524, u"Copy again");
    AppendMenuW(menu, MF_STRING, 6525, u"No picture");
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Views");
    AppendMenuW(menu, MF_STRING, 6528, u"Last");
    AppendMenuW(menu, MF_STRING, 7000, u"Not ours");

    // Without GDI+ started every picture is refused: nothing changes.
    const MENUITEMINFOW plainBefore = itemAt(sub, 0);
    // The result is 1 even though no picture could be set. The checks look into the submenu,
    // although only the top menu is passed.
    EXPECT_EQ(decorate(menu), 1);
    EXPECT_EQ(itemAt(sub, 0).hbmpChecked, plainBefore.hbmpChecked);
    EXPECT_EQ(itemAt(sub, 0).fType, plainBefore.fType);

    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token, &input, nullptr), Gdiplus::Ok);
    const MENUITEMINFOW keptBefore = itemAt(menu, 0);
    for (int pass = 0; pass < 2; ++pass) {  // decorating twice leaves the same result
        EXPECT_EQ(decorate(menu), 1);
        const MENUITEMINFOW plan = itemAt(sub, 0);
        EXPECT_TRUE(plan.fType & MFT_BITMAP);
        // The item data carries the command id, and the three handles below all name the same
        // picture.
        EXPECT_EQ(plan.dwItemData, 6510u);
        EXPECT_EQ(plan.hbmpChecked, bitmapNumber(112));
        EXPECT_EQ(plan.hbmpUnchecked, bitmapNumber(112));
        EXPECT_EQ(plan.hbmpItem, bitmapNumber(112));
        char16_t text[32] = {};
        GetMenuStringW(sub, 0, text, 32, MF_BYPOSITION);
        EXPECT_EQ(std::u16string(text), u"Plan") << "the picture goes beside the text";

        const MENUITEMINFOW separator = itemAt(sub, 1);
        EXPECT_TRUE(separator.fType & MFT_SEPARATOR);
        EXPECT_EQ(separator.hbmpChecked, nullptr);
        EXPECT_EQ(itemAt(sub, 2).hbmpChecked, bitmapNumber(111));
        EXPECT_EQ(itemAt(sub, 3).hbmpChecked, bitmapNumber(111)) << "6509 and 6524 share resource 111";

        for (UINT untouched : {0u, 3u}) {  // 6525 and a command outside the table
            const MENUITEMINFOW after = itemAt(menu, untouched);
            EXPECT_EQ(after.fType & MFT_BITMAP, 0u) << untouched;
            EXPECT_EQ(after.hbmpChecked, nullptr) << untouched;
            EXPECT_EQ(after.dwItemData, 0u) << untouched;
        }
        EXPECT_EQ(itemAt(menu, 0).fType, keptBefore.fType);
        EXPECT_EQ(itemAt(menu, 2).hbmpChecked, bitmapNumber(124));
    }
    uint32_t width = 0, height = 0;
    // After two passes the handles must still be usable, so decorating again may not have deleted
    // the bitmaps. Sizes differ by picture: 112 is 16 by 16, 124 is 15 high.
    EXPECT_EQ(statusOf(bitmapNumber(112), &width, &height), Gdiplus::Ok);
    EXPECT_EQ(width, 16u);
    EXPECT_EQ(height, 16u);
    EXPECT_EQ(statusOf(bitmapNumber(124), &width, &height), Gdiplus::Ok);
    EXPECT_EQ(height, 15u);

    HMENU empty = CreatePopupMenu();
    // A menu without items also counts as success and gains none.
    EXPECT_EQ(decorate(empty), 1);
    EXPECT_EQ(GetMenuItemCount(empty), 0);

    // Unloading the library deletes the cached bitmaps.
    EXPECT_TRUE(FreeLibrary(library));
    // GDI+ is still running here, so InvalidParameter speaks for the deleted handle and not for a
    // missing startup. Shutting down before these checks would spoil them.
    EXPECT_EQ(statusOf(bitmapNumber(112)), Gdiplus::InvalidParameter);
    EXPECT_EQ(statusOf(bitmapNumber(111)), Gdiplus::InvalidParameter);
    Gdiplus::GdiplusShutdown(token);
    DestroyMenu(empty);
    // Destroys the submenu along with it, so sub has no call of its own.
    DestroyMenu(menu);
}

}  // namespace
