// Pass-throughs to the host for the dialog libraries, which do not link the host themselves.
#include <cstring>

#include "OvEd.h"
#include "PvReoBaseExports.h"
#include "win/text.h"

extern "C" {

int32_t RegisterFilterMsg(PvReoMsgFilter filter) { return ovedRegisterFilterWinMsg(filter); }
int32_t RemoveFilterMsg(PvReoMsgFilter filter) { return ovedRemoveFilterWinMsg(filter); }
int32_t RegisterWatchMsg(PvReoMsgWatch watch) { return ovedRegisterWatchWinMsg(watch); }
int32_t RemoveWatchMsg(PvReoMsgWatch watch) { return ovedRemoveWatchWinMsg(watch); }
void* GetAcadWinApp() { return ovedGetOrvaWinApp(); }
void* GetAcadDoc() { return ovedGetOrvaDoc(); }

HWND GetAcadDwgView() {
  OvEdDwgView* view = ovedGetOrvaDwgView();
  // Without a drawing view the caller gets a null window handle.
  return view ? static_cast<HWND>(view->m_hWnd) : nullptr;
}

HWND GetAcadFrame() {
  void* frame = nullptr;
  sds_getmainhwnd(&frame);
  // The handle stays null unless the host fills it in.
  return static_cast<HWND>(frame);
}

void* GetAcadTextCmdLine() { return ovedGetCadTextCmdLine(); }
HINSTANCE GetAcadResourceInstance() { return ovedGetOrvaResourceInstance(); }

void CoordFromPixelToWorld(const OvPixel* pixel, double* world) { ovedCoordFromPixelToWorld(*pixel, world); }

int32_t CoordFromPixelToWorld1(int32_t view, OvPixel pixel, double* world) {
  return ovedCoordFromPixelToWorld(view, pixel, world) ? 1 : 0;
}

int32_t CoordFromWorldToPixel(int32_t view, const double* world, OvPixel* pixel) {
  return ovedCoordFromWorldToPixel(view, world, *pixel) ? 1 : 0;
}

int32_t GetWinNum(int32_t x, int32_t y) { return ovGetWinNum(x, y); }
int32_t SetStatusBarProgressMeter(const char16_t* label, int32_t low, int32_t high) {
  return ovedSetStatusBarProgressMeter(label, low, high);
}
int32_t SetStatusBarProgressMeterPos(int32_t position) { return ovedSetStatusBarProgressMeterPos(position); }
void RestoreStatusBar() { ovedRestoreStatusBar(); }

// Copies the current document's file name, without its folder, into the buffer. With no document,
// no name or no room the buffer is left untouched, so the caller should give it a start value.
void DatabaseName(char16_t* buffer, int32_t capacity) {
  OvApDocManager* manager = ovDocManagerPtr();
  OvApDocument* document = manager ? manager->curDocument() : nullptr;
  const char16_t* full = document ? document->fileName() : nullptr;
  if (!buffer || capacity <= 0 || !full) return;
  // The host keeps drive paths and this platform's paths: either separator ends a folder.
  const char16_t* name = full;
  // The name start moves past each separator, so the last one decides: "C:\a\b.dwg" gives "b.dwg",
  // and a name without separators is kept whole.
  for (const char16_t* p = full; *p; ++p)
    if (*p == u'\\' || *p == u'/') name = p + 1;
  // One place is kept for the terminator, so a capacity of 5 cuts "plan.dwg" to "plan". The
  // capacity was checked to be positive above, so the subtraction cannot wrap round.
  const size_t n = std::min(win::length(name), static_cast<size_t>(capacity) - 1);
  std::memcpy(buffer, name, n * sizeof(char16_t));
  buffer[n] = 0;
}

}  // extern "C"
