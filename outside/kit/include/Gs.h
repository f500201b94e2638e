// The graphics system: modules make devices; a device shows views in a window or an image; a view shows
// drawables, through a model that caches them or without one. The kit's own implementation is in
// GsBase.h; the device modules (WinOpenGL, WinGDI, WinBitmap) build on it.
//
// Operations past those a bitmap plot device needs (setOutputRect, onSize, update, views, properties; the
// view's screen rectangle) have neutral bodies here, so that a device written for plotting alone still
// stands.
#pragma once

#include "Ge/GeBoundBlock3d.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GePoint2d.h"
#include "Ge/GePoint3d.h"
#include "Ge/GeVector3d.h"
#include "GiPathNode.h"
#include "OdArray.h"
#include "RxDictionary.h"
#include "RxModule.h"
#include "RxObject.h"

// A colour: red in the low byte, then green, then blue.
typedef OdUInt32 ODCOLORREF;
#define ODRGB(r, g, b) (ODCOLORREF(OdUInt8(r)) | (ODCOLORREF(OdUInt8(g)) << 8) | (ODCOLORREF(OdUInt8(b)) << 16))
#define ODGETRED(c) OdUInt8((c) & 0xFF)
#define ODGETGREEN(c) OdUInt8(((c) >> 8) & 0xFF)
#define ODGETBLUE(c) OdUInt8(((c) >> 16) & 0xFF)

class OdGsView;
class OdGsModel;
class OdGsModule;
class OdGiViewport;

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
// A screen rectangle in fractions of pixels.
struct OdGsDCRectDouble {
  OdGePoint2d m_min, m_max;
  OdGsDCRectDouble() = default;
  OdGsDCRectDouble(double xmin, double xmax, double ymin, double ymax) : m_min(xmin, ymin), m_max(xmax, ymax) {}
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

  // Where each channel sits in a pixel (bit offset and width); for a palette image, in a palette entry.
  struct PixelFormatInfo {
    OdUInt8 redOffset = 0, redBits = 0, greenOffset = 0, greenBits = 0, blueOffset = 0, blueBits = 0,
            alphaOffset = 0, alphaBits = 0, bitsPerPixel = 0;
  };
  // By default from the colour depth: 16 bits 5-5-5, 24 blue-green-red, 32 blue-green-red-alpha; else
  // nothing known. A palette image gives its entries' layout.
  virtual PixelFormatInfo pixelFormat() const;
  // The palette: none by default. An entry is blue, green, red, alpha; color(i) gives it as red in the
  // low byte, then green, blue and alpha; an index past the palette raises eInvalidIndex.
  virtual OdUInt32 numColors() const;
  virtual ODCOLORREF color(OdUInt32 index) const;
  virtual OdUInt32 paletteDataSize() const;
  virtual void paletteData(OdUInt8* bytes) const;
  // The palette index shown transparent, -1 for none.
  virtual int transparentColor() const;
  // Each scan line's size is a multiple of this many bytes.
  virtual OdUInt32 scanLinesAlignment() const;

  // A new image in memory: the pixels in the layout of `destDesc` (its colour depth, pixel format and
  // alignment; only its layout is read), or without one in this image's layout, palette indices made
  // colours when convertPaletteToRGB. Brightness and contrast 50 and fade 0 leave colours as they are;
  // fade blends towards the background colour, which also fills transparent pixels of a layout without
  // alpha. Mirrored in x and y before a quarter turn anticlockwise. Without transparency every pixel is
  // opaque. Null when a layout is not one of 1, 4, 8 bits with a palette, 16, 24 or 32 bits, or the
  // pixels cannot be held.
  OdSmartPtr<OdGiRasterImage> convert(bool convertPaletteToRGB, double brightness = 50.0, double contrast = 50.0,
                                      double fade = 0.0, ODCOLORREF backgroundColor = 0, bool flipX = false,
                                      bool flipY = false, bool rotate90 = false,
                                      const OdGiRasterImage* destDesc = nullptr, bool transparency = false) const;
};
typedef OdSmartPtr<OdGiRasterImage> OdGiRasterImagePtr;

// A raster image of a size and layout without pixels: what convert is asked to make.
class ORVA_KIT_API OdGiRasterImageDesc : public OdGiRasterImage {
public:
  static OdSmartPtr<OdGiRasterImageDesc> createObject(OdUInt32 width, OdUInt32 height, OdUInt32 colorDepth);
  OdUInt32 pixelWidth() const override { return m_width; }
  OdUInt32 pixelHeight() const override { return m_height; }
  OdUInt32 colorDepth() const override { return m_depth; }
  OdUInt32 scanLineSize() const override;
  void scanLines(OdUInt8*, OdUInt32, OdUInt32) const override {}
  PixelFormatInfo pixelFormat() const override { return m_format; }
  OdUInt32 scanLinesAlignment() const override { return m_alignment; }
  void setPixelWidth(OdUInt32 width) { m_width = width; }
  void setPixelHeight(OdUInt32 height) { m_height = height; }
  // Also sets the pixel format to that depth's default.
  void setColorDepth(OdUInt32 depth);
  void setPixelFormat(const PixelFormatInfo& format) { m_format = format; }
  void setScanLinesAlignment(OdUInt32 alignment) { m_alignment = alignment ? alignment : 1; }

private:
  OdUInt32 m_width = 0, m_height = 0, m_depth = 0, m_alignment = 4;
  PixelFormatInfo m_format;
};
typedef OdSmartPtr<OdGiRasterImageDesc> OdGiRasterImageDescPtr;

// What a cache node of the graphics system is: the drawable it stands for, told when that goes.
class ORVA_KIT_API OdGsCache : public OdRxObject {
public:
  virtual OdGsModel* model() const = 0;
  // The drawable is gone (or forgets its node): the node lets go of it.
  virtual void setDrawableNull() = 0;
};

// Told of every drawable a view's selection finds; false stops the selection.
class ORVA_KIT_API OdGsSelectionReactor {
public:
  virtual ~OdGsSelectionReactor() = default;
  virtual bool selected(const OdGiPathNode& pathNode, const OdGiViewport& viewInfo) = 0;
};

// What the owner of a view tells about it.
struct OdGsClientViewInfo {
  OdUInt32 viewportId = 0xFFFFFFFF;
  OdInt32 acadWindowId = -1;
  OdDbStub* viewportObjectId = nullptr;
  OdUInt32 viewportFlags = 0;
};

// A cache of drawables shared by views: told what was added, changed and erased.
class ORVA_KIT_API OdGsModel : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGsModel);

public:
  ~OdGsModel() override;
  // parent: the drawable the changed one belongs to, null for a root drawable.
  virtual void onAdded(OdGiDrawable* added, OdGiDrawable* parent) = 0;
  virtual void onModified(OdGiDrawable* modified, OdGiDrawable* parent) = 0;
  virtual void onErased(OdGiDrawable* erased, OdGiDrawable* parent) = 0;
  // Highlights (or back to normal) the drawable at the end of the path, in one view or in all.
  virtual void highlight(const OdGiPathNode& path, bool doIt = true, const OdGsView* view = nullptr) = 0;
  // Everything is to be drawn anew.
  virtual void invalidate() = 0;
};
typedef OdSmartPtr<OdGsModel> OdGsModelPtr;

class OdGsDevice;

class ORVA_KIT_API OdGsView : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGsView);

public:
  enum RenderMode {
    kBoundingBox = -1,
    k2DOptimized = 0,
    kWireframe,
    kHiddenLine,
    kFlatShaded,
    kGouraudShaded,
    kFlatShadedWithWireframe,
    kGouraudShadedWithWireframe,
  };
  enum Projection { kParallel = 0, kPerspective = 1 };
  enum SelectionMode { kWindow = 0, kCrossing, kFence, kWPoly, kCPoly, kPoint };

  ~OdGsView() override;
  // In the device's pixels.
  virtual void setViewport(const OdGsDCRect& screenRect) = 0;
  virtual void getViewport(OdGsDCRect& screenRect) const = 0;
  // In normalized device coordinates: (0, 0) the device's lower left, (1, 1) its upper right.
  virtual void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight);
  virtual void getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;
  // The screen rectangle in fractions of pixels.
  virtual void getViewport(OdGsDCRectDouble& screenRect) const;

  virtual OdGsDevice* device() const;
  virtual void clientViewInfo(OdGsClientViewInfo& info) const;

  // The view: camera position, target, up vector and the field (drawing units) that fills the viewport.
  virtual void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
                       double fieldWidth, double fieldHeight, Projection projection = kParallel);
  virtual OdGePoint3d position() const;
  virtual OdGePoint3d target() const;
  virtual OdGeVector3d upVector() const;
  virtual double fieldWidth() const;
  virtual double fieldHeight() const;
  virtual bool isPerspective() const;
  // Makes the field smaller by the factor (a zoom in for more than 1).
  virtual void zoom(double factor);

  // World to eye (target at the origin, looking down -Z), eye to normalized device, normalized device to
  // the device's pixels, and their product.
  virtual OdGeMatrix3d viewingMatrix() const;
  virtual OdGeMatrix3d projectionMatrix() const;
  virtual OdGeMatrix3d screenMatrix() const;
  virtual OdGeMatrix3d worldToDeviceMatrix() const;
  // Whether a point of the device (pixels) lies in the view's screen rectangle.
  virtual bool pointInViewport(const OdGePoint2d& screenPoint) const;
  // Pixels per drawing unit, in x and y.
  virtual void getNumPixelsInUnitSquare(const OdGePoint3d& givenWorldPoint, OdGePoint2d& pixelArea,
                                        bool includePerspective = true) const;
  // The corners of the device's whole area in this view's eye coordinates (the virtual screen).
  virtual void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const;
  // The extents of what the view shows, in eye coordinates; false when nothing has extents.
  virtual bool viewExtents(OdGeBoundBlock3d& extents) const;

  // Drawables: a root drawable with the model that caches it (none: drawn afresh each time).
  virtual bool add(OdGiDrawable* sceneGraph, OdGsModel* model);
  virtual bool erase(OdGiDrawable* sceneGraph);
  virtual void eraseAll();
  virtual void hide();
  virtual void show();
  virtual bool isVisible() const;

  virtual void setViewportBorderProperties(ODCOLORREF color, int width);
  virtual void getViewportBorderProperties(ODCOLORREF& color, int& width) const;
  virtual void setViewportBorderVisibility(bool visible);
  virtual bool isViewportBorderVisible() const;

  // Lineweights: hundredths of a millimetre times the scale give pixels (0: every line one pixel); or a
  // table of pixel widths by lineweight index (the standard lineweights in order) in its place.
  virtual void setLineweightToDcScale(double scale);
  virtual double lineweightToDcScale() const;
  virtual void setLineweightEnum(int numLineweights, const OdUInt8* lineweights);
  virtual void setAlternateLinetypeScaleMultiplier(double multiplier);

  virtual void setMode(RenderMode mode);
  virtual RenderMode mode() const;

  virtual void invalidate();
  virtual void invalidate(const OdGsDCRect& screenRect);
  virtual bool isValid() const;

  // Reports every drawable whose drawing meets the shape (device pixels) to the reactor.
  virtual void select(const OdGsDCPoint* points, int numPoints, OdGsSelectionReactor* reactor,
                      SelectionMode mode = kCrossing);

  // The virtual screen: the world rectangle its owner may pan and zoom in without a regeneration (lower
  // and upper corner); the view only keeps it. Until set it is empty: the lower corner's x above the
  // upper's.
  virtual void setVSmin(const OdGePoint3d& point);
  virtual OdGePoint3d getVSmin() const;
  virtual void setVSmax(const OdGePoint3d& point);
  virtual OdGePoint3d getVSmax() const;

private:
  OdGePoint3d m_vsMin = OdGePoint3d(1e300, 1e300, 1e300), m_vsMax = OdGePoint3d(-1e300, -1e300, -1e300);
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

  virtual void getSize(OdGsDCRect& outputRect) const;
  virtual void invalidate();
  virtual void invalidate(const OdGsDCRect& screenRect);
  virtual bool isValid() const;
  // Updates only the views listed.
  virtual void updateFiltered(OdGsView* const* views, int numViews, OdGsDCRect* updatedRect = nullptr);
  // An update that may finish later; this kit's devices finish it at once.
  virtual void updateAsync(OdGsDCRect* updatedRect = nullptr);

  virtual bool setBackgroundColor(ODCOLORREF color);
  virtual ODCOLORREF getBackgroundColor();
  // The colours of colour indices 0..numColors-1.
  virtual void setLogicalPalette(const ODCOLORREF* logicalPalette, int numColors);
  virtual const ODCOLORREF* getLogicalPalette(int& numColors) const;

  virtual void setUserGiContext(OdGiContext* userGiContext);
  virtual OdGiContext* userGiContext() const;

  virtual OdGsViewPtr createView(const OdGsClientViewInfo* viewInfo = nullptr,
                                 bool enableLayerVisibilityPerViewport = false);
  virtual void addView(OdGsView* view);
  virtual void insertView(int viewIndex, OdGsView* view);
  virtual bool eraseView(OdGsView* view);
  virtual bool eraseView(int viewIndex);
  virtual void eraseAllViews();
  virtual OdGsModelPtr createModel();
};
typedef OdSmartPtr<OdGsDevice> OdGsDevicePtr;

// Told about the views and the module of a graphics module.
class ORVA_KIT_API OdGsReactor : public OdRxObject {
  ODRX_DECLARE_MEMBERS(OdGsReactor);

public:
  ~OdGsReactor() override;
  virtual void viewWasCreated(OdGsView* view);
  virtual void viewToBeDestroyed(OdGsView* view);
  virtual void gsToBeUnloaded(OdGsModule* module);
};
typedef OdSmartPtr<OdGsReactor> OdGsReactorPtr;

// A graphics module: makes devices and models and tells its reactors about views.
class ORVA_KIT_API OdGsModule : public OdRxModule {
  ODRX_DECLARE_MEMBERS(OdGsModule);

public:
  ~OdGsModule() override;
  virtual OdGsDevicePtr createDevice() = 0;
  virtual OdGsDevicePtr createBitmapDevice() = 0;
  // A model of a kind (0 the drawing's, others the caller's own).
  virtual OdGsModelPtr createModel(int kind = 0) = 0;
  virtual void addReactor(OdGsReactor* reactor) = 0;
  virtual void removeReactor(OdGsReactor* reactor) = 0;
};
typedef OdSmartPtr<OdGsModule> OdGsModulePtr;

// Start and stop of the graphics system (counted; the kit starts it with itself as well).
ORVA_KIT_API void odgsInitialize();
ORVA_KIT_API void odgsUninitialize();
