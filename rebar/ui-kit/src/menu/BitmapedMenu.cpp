// PvReoBitmapedMenu.dll: pictures for the commands of the formwork context menu. Each picture is loaded
// from the library's own resources on first use and kept until the library leaves the process.
#include <cstdint>

#include "ui/gdi.h"
#include "ui/gdiplus.h"
#include "ui/menu.h"
#include "win/module.h"

#define BITMAPEDMENU_API extern "C" __attribute__((visibility("default")))

namespace {

// Must stay above the highest slot in the table, now 21, because the slot is used as an index
// without a check.
constexpr int kSlots = 22;

// Command identifier -> bitmap resource and cache slot.
constexpr struct {
    // Several commands can share a picture: 6509, 6515 and 6524 all use slot 9. Rows with the same
    // slot must name the same bitmap, since whichever is asked for first fills the slot.
    uint32_t command;
    uint16_t bitmap;
    uint8_t slot;
} kCommands[] = {
    {6500, 101, 0},  {6501, 103, 1},  {6502, 104, 2},  {6503, 105, 3},  {6504, 106, 4},  {6505, 107, 5},
    {6506, 108, 6},  {6507, 109, 7},  {6508, 110, 8},  {6509, 111, 9},  {6515, 111, 9},  {6524, 111, 9},
    {6510, 112, 10}, {6511, 113, 11}, {6518, 113, 11}, {6512, 114, 12}, {6513, 122, 13}, {6514, 115, 14},
    {6516, 116, 15}, {6517, 116, 15}, {6523, 116, 15}, {6519, 117, 16}, {6520, 118, 17}, {6521, 119, 18},
    {6522, 120, 19}, {6527, 121, 20}, {6528, 124, 21},
};

// Set when the process loads the library; the pictures are looked up in this module.
HMODULE g_module = nullptr;
HBITMAP g_cache[kSlots] = {};

// A command without a row gives null. A failed load leaves the slot empty, so it is tried again at
// the next request.
HBITMAP commandBitmap(uint32_t command)
{
    for (const auto& row : kCommands) {
        if (row.command != command) continue;
        if (!g_cache[row.slot])
            g_cache[row.slot] = LoadBitmapA(reinterpret_cast<HINSTANCE>(g_module),
                                            reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(row.bitmap)));
        return g_cache[row.slot];
    }
    return nullptr;
}

bool usableBitmap(HBITMAP bitmap)
{
    Gdiplus::Bitmap* test = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
    const bool ok = test && test->GetLastStatus() == Gdiplus::Ok;
    // Only the trial object goes; the bitmap handle itself stays in the cache.
    delete test;
    return ok;
}

// Goes through a menu by position and calls itself for each submenu, so nested commands get their
// pictures too. An entry that opens a submenu gets none itself.
void decorate(HMENU menu)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &item) || (item.fType & MFT_SEPARATOR)) continue;
        if (item.hSubMenu && IsMenu(item.hSubMenu)) {
            decorate(item.hSubMenu);
            continue;
        }
        HBITMAP bitmap = commandBitmap(item.wID);
        if (!bitmap || !usableBitmap(bitmap)) continue;
        // The picture goes beside the item's text (the text stays); it is also the check mark.
        MENUITEMINFOA change{};
        change.cbSize = sizeof change;
        change.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA;
        change.fType = item.fType | MFT_BITMAP;
        change.hbmpItem = bitmap;
        // The item's data is replaced by its command identifier.
        change.dwItemData = item.wID;
        SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &change);
        SetMenuItemBitmaps(menu, static_cast<UINT>(position), MF_BYPOSITION, bitmap, bitmap);
    }
}

}  // namespace

BITMAPEDMENU_API int32_t bitmapedMenu(HMENU menu)
{
    if (menu) decorate(menu);
    // The result is 1 even for a null menu.
    return 1;
}

BITMAPEDMENU_API int32_t OrvaDllMain(void* module, uint32_t reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) g_module = static_cast<HMODULE>(module);
    // The cached bitmaps are freed only here, as menus may go on using them until then. Each slot
    // is emptied so that no deleted handle remains.
    if (reason == DLL_PROCESS_DETACH)
        for (HBITMAP& bitmap : g_cache) {
            if (bitmap) DeleteObject(bitmap);
            bitmap = nullptr;
        }
    return 1;
}
