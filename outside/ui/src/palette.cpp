// Palettes per device context and the pictures that stand for a window's drawing.
#include "ui/palette.h"

#include <map>
#include <mutex>
#include <unordered_map>

namespace ui::detail {
// Defined further down and declared here in the same namespace; it takes a plain HGDIOBJ and
// reports whether that handle was a palette.
bool deletePalette(HGDIOBJ object);
}

namespace {

// One mutex guards the maps, the log and the handle counter. `selected` can still name a palette
// after it is deleted, so RealizePalette looks the handle up in `palettes` as well.
struct Palettes {
    std::mutex mutex;
    std::unordered_map<HPALETTE, std::vector<PALETTEENTRY>> palettes;
    std::unordered_map<HDC, HPALETTE> selected;
    std::unordered_map<HDC, bool> realized;
    std::vector<ui::PaletteEvent> log;
    std::unordered_map<HWND, ui::WindowPicture> pictures;
    // Handles are made from this counter, which moves up by 4 for each palette, so a deleted
    // palette's value is not handed out again.
    uintptr_t next = 0x7a0000;
};
Palettes& state() {
    // Never deleted, so the state stays usable while other static objects are destroyed at exit.
    static Palettes* p = new Palettes;
    return *p;
}

}  // namespace

namespace ui::detail {
bool deletePalette(HGDIOBJ object) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.palettes.erase(static_cast<HPALETTE>(object)) > 0;
}
}  // namespace ui::detail

extern "C" {

HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palNumEntries == 0) return nullptr;
    auto& s = state();
    std::lock_guard lock(s.mutex);
    HPALETTE h = reinterpret_cast<HPALETTE>(s.next);
    s.next += 4;
    // The entries follow the header in memory, so palNumEntries must not exceed what the caller
    // laid out there.
    s.palettes[h].assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return h;
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground) {
    // Looked up before the mutex is taken, so this call does not run under the lock.
    HWND window = WindowFromDC(dc);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (!dc || !s.palettes.count(palette)) return nullptr;
    HPALETTE old = s.selected.count(dc) ? s.selected[dc] : nullptr;
    s.selected[dc] = palette;
    // Selecting again, even the same palette, clears the mark until RealizePalette sets it.
    s.realized[dc] = false;
    s.log.push_back({ui::PaletteEvent::Select, dc, window, palette, forceBackground != FALSE});
    return old;
}

UINT RealizePalette(HDC dc) {
    HWND window = WindowFromDC(dc);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.selected.find(dc);
    if (it == s.selected.end() || !s.palettes.count(it->second)) return GDI_ERROR;
    s.realized[dc] = true;
    s.log.push_back({ui::PaletteEvent::Realize, dc, window, it->second, false});
    // The whole entry count on each call: 256 for a 256-entry palette, also when it was realized
    // before.
    return static_cast<UINT>(s.palettes[it->second].size());
}

}  // extern "C"

namespace ui {

std::vector<PaletteEvent> paletteLog() {
    std::lock_guard lock(state().mutex);
    return state().log;
}

void clearPaletteLog() {
    std::lock_guard lock(state().mutex);
    state().log.clear();
}

HPALETTE selectedPalette(HDC dc) {
    std::lock_guard lock(state().mutex);
    auto it = state().selected.find(dc);
    return it == state().selected.end() ? nullptr : it->second;
}

bool isRealized(HDC dc) {
    std::lock_guard lock(state().mutex);
    auto it = state().realized.find(dc);
    return it != state().realized.end() && it->second;
}

std::vector<PALETTEENTRY> paletteEntries(HPALETTE palette) {
    std::lock_guard lock(state().mutex);
    auto it = state().palettes.find(palette);
    return it == state().palettes.end() ? std::vector<PALETTEENTRY>{} : it->second;
}

void setWindowPicture(HWND window, WindowPicture picture) {
    std::lock_guard lock(state().mutex);
    // The raster code copies `height` rows of `width` pixels, so the count must match exactly. An
    // unfit picture removes the one the window had.
    if (picture.pixels.empty() || picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height)
        state().pictures.erase(window);
    else
        state().pictures[window] = std::move(picture);
}

std::optional<WindowPicture> windowPicture(HWND window) {
    std::lock_guard lock(state().mutex);
    auto it = state().pictures.find(window);
    if (it == state().pictures.end()) return std::nullopt;
    return it->second;
}

}  // namespace ui
