// The kit's implementation of the graphics system: a device with views and models, and the one vectoriser
// every device shares. A view draws its drawables through the kit's recording context into plain
// primitives in the device's pixels (OdGsPaintItem); a device only paints those (OdGsBaseDevice::present).
//
// The painting rules are those of the host's pictures of drawings: colours through the device's logical
// palette (colour 7 the contrast of the background when the device has none), lineweights through the
// view's lineweight table or its scale (96 dots per inch by default), curves divided so that no chord is
// more than a quarter of a pixel off, a line of zero length a dot as wide as the line, solid fills
// even-odd, pattern hatches as parallel lines inside their loops and outlined, texts by their base point.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "DbCmColor.h"
#include "DbObjectId.h"
#include "Gs.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"
#include "GiDrawable.h"

class OdGiTextStyle;
struct OdGiRecordedTraits;

// What entities take from their layer and text style when drawn, looked up once per layer or style: the
// layer's colour and lineweight and whether it is off or frozen (a layer that cannot be opened: colour 7,
// shown); a style's TrueType face, else its font file's name without folders and extension. PNGOUT and
// the vectoriser read drawings by the same rules.
class ORVA_KIT_API OdGsDrawingLooks {
public:
  struct Layer {
    OdCmEntityColor color;
    OdDb::LineWeight weight = OdDb::kLnWtByLwDefault;
    bool hidden = false;
  };
  const Layer& layer(OdDbStub* layerId);
  // The viewport the layers are seen through: its overrides of their colours and lineweights, and the
  // layers frozen in it hidden (null, as at first: the layers' own).
  void setViewport(OdDbStub* viewportId);
  // The colour something was drawn in: 0 with the true colour (0x00RRGGBB) in rgb, else its index, 1 to
  // 255 (by layer the layer's; by block, index 0 and what is no index give 7).
  int colorIndex(const OdGiRecordedTraits& traits, OdUInt32& rgb);
  const std::u16string& face(const OdDbObjectId& textStyleId);
  static std::u16string face(const OdGiTextStyle& style);

private:
  std::unordered_map<OdDbStub*, Layer> m_layers;
  std::unordered_map<OdDbStub*, std::u16string> m_faces;
  OdDbStub* m_viewport = nullptr;
};

// One thing to paint, in device pixels (x to the right, y downwards as windows count).
struct ORVA_KIT_API OdGsPaintItem {
  enum Kind : OdUInt8 {
    kPath,  // points, open or closed, `width` pixels wide, round ends and joins
    kDot,   // points[0], a round dot of diameter `width`
    kFill,  // rings (points counted by ringSizes), filled even-odd
    kText,  // points[0] the base point; angle (counter-clockwise on the screen), height of the capitals,
            // widthFactor, oblique, text, face, advance (the length the kit measures, pixels)
    kClip,  // points[0], points[1]: the rectangle what follows is cut to (the view's), until the next
  };
  Kind kind = kPath;
  OdUInt32 rgb = 0xFFFFFF;  // 0xRRGGBB
  float width = 1.0f;
  bool closed = false;
  std::vector<OdGePoint2d> points;
  std::vector<OdUInt32> ringSizes;
  double angle = 0.0, height = 0.0, widthFactor = 1.0, oblique = 0.0, advance = 0.0;
  std::u16string text, face;
  OdDbStub* id = nullptr;  // the database object it belongs to (selection, highlighting)
};

// What one update paints: the device's size in pixels, its background and the items in order.
struct ORVA_KIT_API OdGsPaintList {
  int width = 0, height = 0;
  OdUInt32 background = 0;  // 0xRRGGBB
  std::vector<OdGsPaintItem> items;
};

class OdGsBaseDevice;
class OdGsBaseModel;

class ORVA_KIT_API OdGsBaseView : public OdGsView {
public:
  OdGsBaseView();
  ~OdGsBaseView() override;

  void init(OdGsBaseDevice* device, const OdGsClientViewInfo* info);

  void setViewport(const OdGsDCRect& screenRect) override;
  void getViewport(OdGsDCRect& screenRect) const override;
  void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) override;
  void getViewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  void getViewport(OdGsDCRectDouble& screenRect) const override;
  OdGsDevice* device() const override;
  void clientViewInfo(OdGsClientViewInfo& info) const override;

  void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  OdGePoint3d position() const override;
  OdGePoint3d target() const override;
  OdGeVector3d upVector() const override;
  double fieldWidth() const override;
  double fieldHeight() const override;
  bool isPerspective() const override;
  void zoom(double factor) override;

  OdGeMatrix3d viewingMatrix() const override;
  OdGeMatrix3d projectionMatrix() const override;
  OdGeMatrix3d screenMatrix() const override;
  OdGeMatrix3d worldToDeviceMatrix() const override;
  bool pointInViewport(const OdGePoint2d& screenPoint) const override;
  void getNumPixelsInUnitSquare(const OdGePoint3d& givenWorldPoint, OdGePoint2d& pixelArea,
                                bool includePerspective = true) const override;
  void viewportDcCorners(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  bool viewExtents(OdGeBoundBlock3d& extents) const override;

  bool add(OdGiDrawable* sceneGraph, OdGsModel* model) override;
  bool erase(OdGiDrawable* sceneGraph) override;
  void eraseAll() override;
  void hide() override;
  void show() override;
  bool isVisible() const override;

  void setViewportBorderProperties(ODCOLORREF color, int width) override;
  void getViewportBorderProperties(ODCOLORREF& color, int& width) const override;
  void setViewportBorderVisibility(bool visible) override;
  bool isViewportBorderVisible() const override;
  void setLineweightToDcScale(double scale) override;
  double lineweightToDcScale() const override;
  void setLineweightEnum(int numLineweights, const OdUInt8* lineweights) override;
  void setMode(RenderMode mode) override;
  RenderMode mode() const override;
  void invalidate() override;
  void invalidate(const OdGsDCRect& screenRect) override;
  bool isValid() const override;
  void select(const OdGsDCPoint* points, int numPoints, OdGsSelectionReactor* reactor,
              SelectionMode mode = kCrossing) override;

  // The view's rectangle in device pixels (min the lower left corner as the device counts).
  OdGsDCRectDouble screenRect() const;
  // Pixels per drawing unit: the field fitted into the rectangle, centred.
  double pixelsPerUnit() const;
  // Appends what the view shows: its clip rectangle, its drawables, its border.
  void vectorize(OdGsPaintList& list);
  // The drawables of the view, in the order added, and the model of each (may be null).
  struct Root {
    OdGiDrawablePtr drawable;
    OdSmartPtr<OdGsModel> model;
  };
  const std::vector<Root>& roots() const { return m_roots; }
  OdGsBaseDevice* baseDevice() const { return m_device; }

private:
  OdGsBaseDevice* m_device = nullptr;
  OdGsClientViewInfo m_info;
  bool m_ndc = true;  // the rectangle given in normalized coordinates (else in pixels)
  OdGePoint2d m_ll = OdGePoint2d(0.0, 0.0), m_ur = OdGePoint2d(1.0, 1.0);
  OdGsDCRectDouble m_dc;
  OdGePoint3d m_position = OdGePoint3d(0.0, 0.0, 1.0), m_target;
  OdGeVector3d m_up = OdGeVector3d::kYAxis;
  double m_fieldWidth = 1.0, m_fieldHeight = 1.0;
  Projection m_projection = kParallel;
  std::vector<Root> m_roots;
  bool m_visible = true, m_border = false, m_valid = false;
  ODCOLORREF m_borderColor = ODRGB(255, 255, 255);
  int m_borderWidth = 1;
  double m_lineweightScale = 96.0 / 2540.0;
  std::vector<OdUInt8> m_lineweights;
  RenderMode m_mode = k2DOptimized;
};

class ORVA_KIT_API OdGsBaseModel : public OdGsModel {
public:
  OdGsBaseModel();
  ~OdGsBaseModel() override;
  void onAdded(OdGiDrawable* added, OdGiDrawable* parent) override;
  void onModified(OdGiDrawable* modified, OdGiDrawable* parent) override;
  void onErased(OdGiDrawable* erased, OdGiDrawable* parent) override;
  void highlight(const OdGiPathNode& path, bool doIt = true, const OdGsView* view = nullptr) override;
  void invalidate() override;

  void setKind(int kind) { m_kind = kind; }
  int kind() const { return m_kind; }
  // Whether the drawable (by its database object, else by itself) is highlighted.
  bool isHighlighted(OdDbStub* id, const OdGiDrawable* drawable) const;
  // How often the model was told of changes (tests).
  OdUInt32 changeCount() const { return m_changes; }
  // A view that shows the model: invalidated on every change.
  void attachView(OdGsView* view);
  void detachView(OdGsView* view);
  // The node the model gives a drawable it caches; dropped with the drawable or the model.
  void ensureNode(OdGiDrawable* drawable);

private:
  class Node;
  void dropNode(OdGiDrawable* drawable);
  int m_kind = 0;
  OdUInt32 m_changes = 0;
  std::unordered_set<const void*> m_highlighted;
  std::unordered_map<OdGsView*, int> m_views;
  std::unordered_map<const OdGiDrawable*, OdSmartPtr<OdGsCache>> m_nodes;
};

class ORVA_KIT_API OdGsBaseDevice : public OdGsDevice {
public:
  OdGsBaseDevice();
  ~OdGsBaseDevice() override;

  void setOutputRect(const OdGsDCRect& outputRect) override;
  void onSize(const OdGsDCRect& outputRect) override;
  void update(OdGsDCRect* updatedRect = nullptr) override;
  int numViews() const override;
  OdGsView* viewAt(int viewIndex) override;
  OdRxDictionaryPtr properties() override;

  void getSize(OdGsDCRect& outputRect) const override;
  void invalidate() override;
  void invalidate(const OdGsDCRect& screenRect) override;
  bool isValid() const override;
  void updateFiltered(OdGsView* const* views, int numViews, OdGsDCRect* updatedRect = nullptr) override;
  void updateAsync(OdGsDCRect* updatedRect = nullptr) override;
  bool setBackgroundColor(ODCOLORREF color) override;
  ODCOLORREF getBackgroundColor() override;
  void setLogicalPalette(const ODCOLORREF* logicalPalette, int numColors) override;
  const ODCOLORREF* getLogicalPalette(int& numColors) const override;
  void setUserGiContext(OdGiContext* userGiContext) override;
  OdGiContext* userGiContext() const override;
  OdGsViewPtr createView(const OdGsClientViewInfo* viewInfo = nullptr,
                         bool enableLayerVisibilityPerViewport = false) override;
  void addView(OdGsView* view) override;
  void insertView(int viewIndex, OdGsView* view) override;
  bool eraseView(OdGsView* view) override;
  bool eraseView(int viewIndex) override;
  void eraseAllViews() override;
  OdGsModelPtr createModel() override;

  // The module that made the device (its reactors hear of views), set by the module.
  void setModule(OdGsModule* module) { m_module = module; }
  OdGsModule* module() const { return m_module; }
  // The colour of an index through the logical palette (0xRRGGBB); without one, the standard colours
  // with 7 the contrast of the background.
  OdUInt32 paletteRgb(int colorIndex) const;
  // The device's size in pixels (from onSize, else from setOutputRect).
  OdGsDCRect outputRect() const;
  // What the last update painted.
  const OdGsPaintList& lastPaint() const { return m_paint; }
  // How many updates painted.
  OdUInt32 updateCount() const { return m_updates; }

protected:
  // Paints the list: into the window of "WindowHDC", an image, ... Called by every update.
  virtual void present(const OdGsPaintList& list) = 0;
  // The device's properties: "WindowHWND" and "WindowHDC" (64-bit integers in an OdRxVariant) are
  // always there; a device adds its own.
  OdRxDictionaryPtr m_properties;
  // A property's integer value (0 when unset).
  OdInt64 integerProperty(const OdString& name) const;

private:
  void paintViews(const std::vector<OdGsView*>& views);
  OdGsModule* m_module = nullptr;
  OdGsDCRect m_output, m_size;
  bool m_sized = false, m_valid = false;
  ODCOLORREF m_background = 0;
  std::vector<ODCOLORREF> m_palette;
  OdGiContext* m_context = nullptr;
  std::vector<OdGsViewPtr> m_views;
  OdGsPaintList m_paint;
  OdUInt32 m_updates = 0;
};

// A graphics module over OdGsBaseDevice: makes devices of type D (which derives from OdGsBaseDevice) and
// base models, and tells its reactors of views made and destroyed.
class ORVA_KIT_API OdGsBaseModule : public OdGsModule {
public:
  OdGsBaseModule();
  ~OdGsBaseModule() override;
  OdGsModelPtr createModel(int kind = 0) override;
  void addReactor(OdGsReactor* reactor) override;
  void removeReactor(OdGsReactor* reactor) override;
  void initApp() override;
  void uninitApp() override;

  void fireViewWasCreated(OdGsView* view);
  void fireViewToBeDestroyed(OdGsView* view);

private:
  std::vector<OdGsReactorPtr> m_reactors;
};

// The index colours for a dark background, 0x00RRGGBB as odcmAcadLightPalette (DbCmColor.h) gives them
// for a light one: the ACI palette with index 0, the background, black. A device's logical palette holds
// colour references (red in the low byte): odgsColorRef converts.
ORVA_KIT_API const OdUInt32* odcmAcadDarkPalette();
inline ODCOLORREF odgsColorRef(OdUInt32 rgb) { return ODRGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The pixels of the standard lineweights (hundredths of a millimetre), in order: the index the view's
// lineweight table is read by.
ORVA_KIT_API int odgsLineweightIndex(int lineweight);
