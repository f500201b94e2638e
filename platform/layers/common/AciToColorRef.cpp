#include "AciToColorRef.h"

#include "DbCmColor.h"
#include "OrvaCommon.h"

COLORREF AciToColorRef(int32_t index) {
  if (index <= 0 || index > 256) return 0x1000000u + OrvaSharedGlobals::Get_XorColorIndex();
  if (index == 256) return 0;
  const OdUInt32 rgb = OdCmEntityColor::lookUpRGB(static_cast<OdUInt8>(index));
  // 0xRRGGBB to the COLORREF order 0x00BBGGRR.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
