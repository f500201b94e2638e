/*
 * Maps a colour index to a COLORREF by early returns whose order matters: the index 255 cases come
 * before the direct palette colours, and those before the index 7 case.
 */
#include "AciToColorRef.h"

#include "OrvaCommon.h"
#include "OvView.h"
#include "ui/bitmap.h"

COLORREF AciToColorRef(int32_t index) {
  if (index < 1 || index > 256) return 0x1000000u + OrvaSharedGlobals::Get_XorColorIndex();
  const COrvaMainWindow* main = OrvaSharedGlobals::GetCMainWindow();
  // Without a main window both flags count as clear.
  const bool grey255 = main && main->grey255;
  const bool lightView = ovGetActiveViewDisplayState() == 1;
  if (index == 255) {
    if (grey255) return 0xC8C8C8;
    if (lightView) return 0xFFFFFF;
  }
  if (main && main->directRgb) {
    const RGBQUAD& entry = OrvaSharedGlobals::Get_PaletteColors()[index - 1];
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
  }
  if (index == 7 && (grey255 || lightView)) return 0;
  return 0x1000000u + static_cast<COLORREF>(index - 1);
}
