// Image lists: what was added, in order. Bitmaps stand for their resource numbers; those of a resource
// library are drawn from their pixels, and those the program made are copied.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/afx.h"
#include "ui/commctl.h"
#include "ui/palette.h"
#include "window_impl.h"

namespace {

constexpr UINT kMaxImages = 1u << 20;

struct Lists {
    std::mutex mutex;
    std::unordered_map<HIMAGELIST, ui::ImageListInfo> lists;
    uintptr_t next = 0x50000;
};
Lists& lists() {
    static Lists* l = new Lists;
    return *l;
}

template <class F>
auto with(HIMAGELIST h, F f, decltype(f(std::declval<ui::ImageListInfo&>())) otherwise) {
    auto& l = lists();
    std::lock_guard lock(l.mutex);
    auto it = l.lists.find(h);
    return it == l.lists.end() ? otherwise : f(it->second);
}

// A bitmap the program made (a canvas or a DIB section) is copied, as the system's lists keep their own
// copy: the program may delete it or draw on in it afterwards. A resource bitmap stands for its number.
void keepCopy(ui::ImageEntry& e) {
    if (!e.image || reinterpret_cast<uintptr_t>(e.image) <= 0xFFFF) return;
    if (std::shared_ptr<const ui::Image> pixels = ui::detail::bitmapImage(e.image)) {
        e.image = static_cast<HBITMAP>(ui::detail::ownBitmap(pixels));
        e.ownsImage = true;
    }
}

void releaseCopies(const std::vector<ui::ImageEntry>& entries) {
    for (const ui::ImageEntry& e : entries)
        if (e.ownsImage) ui::detail::releaseBitmap(e.image);
}

int append(HIMAGELIST h, ui::ImageEntry e) {
    keepCopy(e);
    const int at = with(h, [&](ui::ImageListInfo& i) {
        i.images.push_back(e);
        return static_cast<int>(i.images.size()) - 1;
    }, -1);
    if (at < 0) releaseCopies({e});
    return at;
}

// The pixels of an icon of a resource library (its handle stands for its number), looked up in `first`,
// the current resource module, then the program; at cx x cy (0: its own size).
std::shared_ptr<const ui::Image> iconPixels(HICON handle, HMODULE first, int cx, int cy) {
    const auto id = reinterpret_cast<uintptr_t>(handle);
    if (!handle || id >= 0x10000) return nullptr;
    // The icon's picture of that size, as the system chooses one; else its largest, brought to the size.
    const UINT number = static_cast<UINT>(id);
    std::shared_ptr<const ui::Image> icon = first ? ui::detail::resourceIcon(first, number, cx, cy) : nullptr;
    if (!icon) icon = ui::detail::resourceIcon(AfxGetResourceHandle(), number, cx, cy);
    if (!icon) icon = ui::detail::resourceIcon(nullptr, number, cx, cy);
    if (!icon || icon->width <= 0 || icon->height <= 0) return nullptr;
    if (cx <= 0) cx = icon->width;
    if (cy <= 0) cy = icon->height;
    if (icon->width == cx && icon->height == cy) return icon;
    auto sized = std::make_shared<ui::Image>();
    sized->width = cx;
    sized->height = cy;
    sized->pixels.resize(static_cast<size_t>(cx) * static_cast<size_t>(cy));
    for (int row = 0; row < cy; ++row)
        for (int column = 0; column < cx; ++column)
            sized->pixels[static_cast<size_t>(row * cx + column)] =
                icon->pixels[static_cast<size_t>((row * icon->height / cy) * icon->width + column * icon->width / cx)];
    return sized;
}

}  // namespace

namespace ui {
std::optional<ImageListInfo> imageList(HIMAGELIST h) {
    return with(h, [](ImageListInfo& i) { return std::optional<ImageListInfo>(i); }, std::optional<ImageListInfo>());
}
}  // namespace ui

extern "C" {

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow) {
    if (cx <= 0 || cy <= 0 || initial < 0 || grow < 0) return nullptr;
    auto& l = lists();
    std::lock_guard lock(l.mutex);
    auto h = reinterpret_cast<HIMAGELIST>(l.next);
    l.next += 4;
    ui::ImageListInfo info;
    info.cx = cx;
    info.cy = cy;
    info.flags = flags;
    info.grow = grow;
    l.lists.emplace(h, std::move(info));
    return h;
}

BOOL ImageList_Destroy(HIMAGELIST h) {
    auto& l = lists();
    std::vector<ui::ImageEntry> gone;
    {
        std::lock_guard lock(l.mutex);
        auto it = l.lists.find(h);
        if (it == l.lists.end()) return FALSE;
        gone = std::move(it->second.images);
        l.lists.erase(it);
    }
    releaseCopies(gone);
    return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST h) {
    return with(h, [](ui::ImageListInfo& i) { return static_cast<int>(i.images.size()); }, 0);
}

BOOL ImageList_SetImageCount(HIMAGELIST h, UINT count) {
    // A count no list could hold is refused rather than tried.
    if (count > kMaxImages) return FALSE;
    std::vector<ui::ImageEntry> gone;
    const BOOL done = with(h, [&](ui::ImageListInfo& i) {
        if (count < i.images.size()) gone.assign(i.images.begin() + count, i.images.end());
        i.images.resize(count);
        return TRUE;
    }, FALSE);
    releaseCopies(gone);
    return done;
}

namespace {
// A bitmap as wide as several images of the list (a toolbar's strip) gives one image per width, left to
// right, as the system's lists cut it; the index of the first. A narrower one is one image.
int appendImages(HIMAGELIST h, ui::ImageEntry e) {
    const int cx = with(h, [](ui::ImageListInfo& i) { return i.cx; }, 0);
    std::shared_ptr<const ui::Image> pixels = cx > 0 && !e.mask ? ui::detail::bitmapImage(e.image) : nullptr;
    if (!pixels || pixels->width < 2 * cx) return append(h, e);
    int first = -1;
    for (int x = 0; x + cx <= pixels->width; x += cx) {
        auto part = std::make_shared<ui::Image>();
        part->width = cx;
        part->height = pixels->height;
        part->pixels.resize(static_cast<size_t>(cx) * static_cast<size_t>(pixels->height));
        for (int y = 0; y < pixels->height; ++y)
            for (int i = 0; i < cx; ++i)
                part->pixels[static_cast<size_t>(y) * cx + i] = pixels->pixels[static_cast<size_t>(y) * pixels->width + x + i];
        ui::ImageEntry cut = e;
        cut.image = static_cast<HBITMAP>(ui::detail::ownBitmap(part));
        cut.ownsImage = true;
        const int at = with(h, [&](ui::ImageListInfo& i) {
            i.images.push_back(cut);
            return static_cast<int>(i.images.size()) - 1;
        }, -1);
        if (at < 0) {
            releaseCopies({cut});
            return first;
        }
        if (first < 0) first = at;
    }
    return first;
}
}  // namespace

int ImageList_Add(HIMAGELIST h, HBITMAP image, HBITMAP mask) {
    if (!image) return -1;
    ui::ImageEntry e;
    e.image = image;
    e.mask = mask;
    return appendImages(h, e);
}

int ImageList_AddMasked(HIMAGELIST h, HBITMAP image, COLORREF maskColor) {
    if (!image) return -1;
    ui::ImageEntry e;
    e.image = image;
    e.maskColor = maskColor;
    return appendImages(h, e);
}

int ImageList_ReplaceIcon(HIMAGELIST h, int index, HICON icon) {
    if (!icon) return -1;
    ui::ImageEntry e;
    e.icon = icon;
    // An icon's handle stands for its number: the module it is found in is the one current now, as the
    // program that loaded it meant (the module current at a later paint may be another's).
    e.module = AfxGetResourceHandle();
    if (index == -1) return append(h, e);
    return with(h, [&](ui::ImageListInfo& i) {
        if (index < 0 || index >= static_cast<int>(i.images.size())) return -1;
        i.images[static_cast<size_t>(index)] = e;
        return index;
    }, -1);
}

BOOL ImageList_Replace(HIMAGELIST h, int index, HBITMAP image, HBITMAP mask) {
    if (!image) return FALSE;
    ui::ImageEntry e{image, mask, CLR_NONE, nullptr};
    keepCopy(e);
    std::vector<ui::ImageEntry> gone{e};
    const BOOL done = with(h, [&](ui::ImageListInfo& i) {
        if (index < 0 || index >= static_cast<int>(i.images.size())) return FALSE;
        gone[0] = std::exchange(i.images[static_cast<size_t>(index)], e);
        return TRUE;
    }, FALSE);
    releaseCopies(gone);
    return done;
}

BOOL ImageList_Remove(HIMAGELIST h, int index) {
    std::vector<ui::ImageEntry> gone;
    const BOOL removed = with(h, [&](ui::ImageListInfo& i) {
        if (index == -1) {
            gone = std::move(i.images);
            i.images.clear();
            return TRUE;
        }
        if (index < 0 || index >= static_cast<int>(i.images.size())) return FALSE;
        gone.push_back(i.images[static_cast<size_t>(index)]);
        i.images.erase(i.images.begin() + index);
        return TRUE;
    }, FALSE);
    releaseCopies(gone);
    return removed;
}

BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
    if (!cx || !cy) return FALSE;
    return with(h, [&](ui::ImageListInfo& i) {
        *cx = i.cx;
        *cy = i.cy;
        return TRUE;
    }, FALSE);
}

COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF color) {
    return with(h, [&](ui::ImageListInfo& i) { return std::exchange(i.bkColor, color); }, CLR_NONE);
}

COLORREF ImageList_GetBkColor(HIMAGELIST h) {
    return with(h, [](ui::ImageListInfo& i) { return i.bkColor; }, CLR_NONE);
}

namespace {
// A bitmap's pixels with its mask colour made transparent. A list draws the same few pictures on every
// paint, so each source image's masked copy is made once and kept while that image lives.
std::shared_ptr<const ui::Image> maskedPixels(const std::shared_ptr<const ui::Image>& pixels, COLORREF maskColor) {
    struct Masked {
        std::weak_ptr<const ui::Image> source;
        std::shared_ptr<const ui::Image> image;
    };
    static std::mutex mutex;
    static std::map<std::pair<const ui::Image*, COLORREF>, Masked> made;
    static size_t purgeAt = 256;
    std::lock_guard lock(mutex);
    Masked& slot = made[{pixels.get(), maskColor}];
    if (slot.image && slot.source.lock() == pixels) return slot.image;
    auto masked = std::make_shared<ui::Image>(*pixels);
    const uint32_t key = 0xFF000000u | ((maskColor & 0xFF) << 16) | (maskColor & 0xFF00) | ((maskColor >> 16) & 0xFF);
    for (uint32_t& p : masked->pixels)
        if (p == key) p = 0;
    slot = Masked{pixels, masked};
    if (made.size() > purgeAt) {
        std::erase_if(made, [](const auto& entry) { return entry.second.source.expired(); });
        purgeAt = std::max<size_t>(256, 2 * made.size());
    }
    return masked;
}
}  // namespace

BOOL ImageList_Draw(HIMAGELIST h, int index, HDC dc, int x, int y, UINT) {
    // The one entry drawn and the list's size, not a copy of the whole list.
    struct Drawn {
        int cx, cy;
        ui::ImageEntry entry;
    };
    const std::optional<Drawn> info = with(
        h,
        [index](ui::ImageListInfo& i) {
            return index >= 0 && index < static_cast<int>(i.images.size())
                       ? std::optional<Drawn>(Drawn{i.cx, i.cy, i.images[static_cast<size_t>(index)]})
                       : std::optional<Drawn>();
        },
        std::optional<Drawn>());
    if (!info) return FALSE;
    // A bitmap of a resource library is drawn from its pixels (its mask colour transparent).
    const ui::ImageEntry& e = info->entry;
    if (std::shared_ptr<const ui::Image> pixels = e.image ? ui::detail::bitmapImage(e.image) : nullptr) {
        if (e.maskColor != CLR_NONE) pixels = maskedPixels(pixels, e.maskColor);
        ui::detail::drawImage(dc, RECT{x, y, x + info->cx, y + info->cy}, pixels);
        return TRUE;
    }
    if (std::shared_ptr<const ui::Image> icon = iconPixels(e.icon, e.module, info->cx, info->cy)) {
        ui::detail::drawImage(dc, RECT{x, y, x + info->cx, y + info->cy}, icon);
        return TRUE;
    }
    return BitBlt(dc, x, y, info->cx, info->cy, nullptr, 0, 0, SRCCOPY);
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int cx, int cy, UINT, HBRUSH, UINT) {
    // The module of the context's window first, as a control's own icons are found.
    HWND window = WindowFromDC(dc);
    HMODULE module = window ? reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE)) : nullptr;
    std::shared_ptr<const ui::Image> pixels = iconPixels(icon, module, cx, cy);
    if (!pixels) return FALSE;
    ui::detail::drawImage(dc, RECT{x, y, x + pixels->width, y + pixels->height}, pixels);
    return TRUE;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) { return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, 0); }

}  // extern "C"
