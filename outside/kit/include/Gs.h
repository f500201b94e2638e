// The graphics system's device and views as far as a bitmap plot device is driven: the device draws its
// views into a raster image of its size, which it hands out as its "RasterImage" property.
#pragma once

#include "OdArray.h"
#include "RxDictionary.h"
#include "RxObject.h"

struct OdGsDCPoint {
  long x = 0, y = 0;
  OdGsDCPoint() = default;
  OdGsDCPoint(long px, long py) : x(px), y(py) {}
};
struct OdGsDCRect {
  OdGsDCPoint m_min, m_max;
  OdGsDCRect() = default;
  OdGsDCRect(long xmin, long xmax, long ymin, long ymax) : m_min(xmin, ymin), m_max(xmax, ymax) {}
};

// Pixels in scan lines, bottom line first, each of scanLineSize bytes.
class ORVA_KIT_API OdGiRasterImage : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGiRasterImage);

public:
  ~OdGiRasterImage() override;
  virtual OdUInt32 pixelWidth() const = 0;
  virtual OdUInt32 pixelHeight() const = 0;
  virtual OdUInt32 colorDepth() const = 0;
  virtual OdUInt32 scanLineSize() const = 0;
  // Copies numLines lines from firstLine on; lines past the image are not copied.
  virtual void scanLines(OdUInt8* bytes, OdUInt32 firstLine, OdUInt32 numLines = 1) const = 0;
};
typedef OdSmartPtr<OdGiRasterImage> OdGiRasterImagePtr;

class ORVA_KIT_API OdGsView : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGsView);

public:
  ~OdGsView() override;
  // In the device's pixels.
  virtual void setViewport(const OdGsDCRect& screenRect) = 0;
  virtual void getViewport(OdGsDCRect& screenRect) const = 0;
};
typedef OdSmartPtr<OdGsView> OdGsViewPtr;

class ORVA_KIT_API OdGsDevice : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGsDevice);

public:
  ~OdGsDevice() override;
  // The whole area the device's output covers, in its pixels.
  virtual void setOutputRect(const OdGsDCRect& outputRect) = 0;
  // The size of the image the next update draws (a negative extent: that axis runs the other way).
  virtual void onSize(const OdGsDCRect& outputRect) = 0;
  virtual void update(OdGsDCRect* updatedRect = nullptr) = 0;
  virtual int numViews() const = 0;
  virtual OdGsView* viewAt(int viewIndex) = 0;
  virtual OdRxDictionaryPtr properties() = 0;
};
typedef OdSmartPtr<OdGsDevice> OdGsDevicePtr;
