// OrvaGsDevice.txv (also built as OrvaGsMultiDevice.txv and OrvaGsServerDevice.txv): the graphics device
// module over the kit's devices. Its devices draw through one of the kit's device modules, chosen by
// configuration: "WinOpenGL", "WinGDI", "WinBitmap", and "ORVA" (WinGDI, the default). Changing the
// configuration moves the views, with their drawables and settings, onto a device of the new kind.
#include <algorithm>
#include <cmath>
#include <vector>

#include "DbBlockTableRecord.h"
#include "GsBase.h"
#include "OvGsClasses.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"
#include "ui/palette.h"
#include "win/text.h"

namespace {

// Wraps the kit's device, views and models in objects whose identity stays the same while the kit
// objects behind them are exchanged. DeviceModule creates a Device, whose open loads a kit module
// and builds the inner device. Views come from createView and take part in drawing once addView or
// insertView has put them into both the wrapper's list and the kit device. An update hands the
// window handles to the kit device, draws, and then copies out a raster image if there is one.
// g_module is the shared state: it gives the folder to load from and the reactors to tell when a
// view goes, so initApp has to run before devices are made.
class DeviceModule;
DeviceModule* g_module = nullptr;

// The kit module file of a configuration; empty for one this module does not know.
OdString kitModuleOf(const OdString& configuration) {
  // Upper-casing makes the match ignore case, so "wingdi" and "WinGDI" give the same file.
  const std::u16string c = win::toUpper(configuration.c_str());
  if (c == u"WINOPENGL") return OdString(u"WinOpenGL_x64.txv");
  if (c == u"WINGDI" || c == u"ORVA") return OdString(u"WinGDI_x64.txv");
  if (c == u"WINBITMAP") return OdString(u"WinBitmap_x64.txv");
  return OdString();
}

OdString ownFolder();

// The kit's device modules lie beside this one.
OdGsModulePtr kitModule(const OdString& file) {
  // An unknown configuration arrives here as an empty name and ends as a null module, which open
  // turns into false.
  if (file.isEmpty()) return OdGsModulePtr();
  OdRxModulePtr m = odrxDynamicLinker()->loadModule(OdString((std::u16string(ownFolder().c_str()) + file.c_str()).c_str()), true);
  // Falls back to the bare name, which leaves the search to the linker, when the file is not in
  // this module's folder.
  if (m.isNull()) m = odrxDynamicLinker()->loadModule(file, true);
  // The cast gives null both for a module that did not load and for one that is no graphics
  // module, so callers need a single null check.
  return OdGsModulePtr(dynamic_cast<OdGsModule*>(m.get()));
}

// Callers, the device's list and reactors hold this object and not the kit's view, which is what
// lets Device::open put another kit view behind it. Nearly everything is forwarded unchanged, and
// inner must be set before any forwarding call; Device::createView does that.
class View : public OvGsView {
public:
  // Replaced by Device::open on a change of configuration, so a pointer taken from it must not be
  // kept across such a change.
  OdGsViewPtr inner;
  bool overall = false;
  // A plain pointer back to the device. The device already holds counted references to its views,
  // and a counted one here would close a cycle that is never released.
  OdGsDevice* owner = nullptr;

  void setViewport(const OdGsDCRect& r) override { inner->setViewport(r); }
  void getViewport(OdGsDCRect& r) const override { inner->getViewport(r); }
  void setViewport(const OdGePoint2d& a, const OdGePoint2d& b) override { inner->setViewport(a, b); }
  void getViewport(OdGePoint2d& a, OdGePoint2d& b) const override { inner->getViewport(a, b); }
  void getViewport(OdGsDCRectDouble& r) const override { inner->getViewport(r); }
  OdGsDevice* device() const override { return owner; }
  void clientViewInfo(OdGsClientViewInfo& info) const override { inner->clientViewInfo(info); }
  void setView(const OdGePoint3d& p, const OdGePoint3d& t, const OdGeVector3d& u, double w, double h,
               Projection pr) override {
    inner->setView(p, t, u, w, h, pr);
  }
  OdGePoint3d position() const override { return inner->position(); }
  OdGePoint3d target() const override { return inner->target(); }
  OdGeVector3d upVector() const override { return inner->upVector(); }
  double fieldWidth() const override { return inner->fieldWidth(); }
  double fieldHeight() const override { return inner->fieldHeight(); }
  bool isPerspective() const override { return inner->isPerspective(); }
  void zoom(double f) override { inner->zoom(f); }
  OdGeMatrix3d viewingMatrix() const override { return inner->viewingMatrix(); }
  OdGeMatrix3d projectionMatrix() const override { return inner->projectionMatrix(); }
  OdGeMatrix3d screenMatrix() const override { return inner->screenMatrix(); }
  OdGeMatrix3d worldToDeviceMatrix() const override { return inner->worldToDeviceMatrix(); }
  bool pointInViewport(const OdGePoint2d& p) const override { return inner->pointInViewport(p); }
  void viewportDcCorners(OdGePoint2d& a, OdGePoint2d& b) const override { inner->viewportDcCorners(a, b); }
  bool viewExtents(OdGeBoundBlock3d& e) const override { return inner->viewExtents(e); }
  bool add(OdGiDrawable* d, OdGsModel* m) override;
  bool erase(OdGiDrawable* d) override { return inner->erase(d); }
  void eraseAll() override { inner->eraseAll(); }
  void hide() override { inner->hide(); }
  void show() override { inner->show(); }
  bool isVisible() const override { return inner->isVisible(); }
  void setViewportBorderProperties(ODCOLORREF c, int w) override { inner->setViewportBorderProperties(c, w); }
  void getViewportBorderProperties(ODCOLORREF& c, int& w) const override { inner->getViewportBorderProperties(c, w); }
  void setViewportBorderVisibility(bool v) override { inner->setViewportBorderVisibility(v); }
  bool isViewportBorderVisible() const override { return inner->isViewportBorderVisible(); }
  void setLineweightToDcScale(double s) override { inner->setLineweightToDcScale(s); }
  double lineweightToDcScale() const override { return inner->lineweightToDcScale(); }
  void setLineweightEnum(int n, const OdUInt8* w) override { inner->setLineweightEnum(n, w); }
  void setMode(RenderMode m) override { inner->setMode(m); }
  RenderMode mode() const override { return inner->mode(); }
  void invalidate() override { inner->invalidate(); }
  void invalidate(const OdGsDCRect& r) override { inner->invalidate(r); }
  bool isValid() const override { return inner->isValid(); }
  void select(const OdGsDCPoint* p, int n, OdGsSelectionReactor* r, SelectionMode m) override { inner->select(p, n, r, m); }

  void viewOperation1() override {}
  void viewOperation2() override {}
  void viewOperation5() override {}
  void viewOperation10() override {}
  void viewOperation11() override {}
  void viewOperation12() override {}
  void selectAtPoint(const OdGePoint2d& p, OdGsSelectionReactor* r) override {
    // The kit selects in whole device pixels, so coordinates are rounded to the nearest one and
    // not cut off: (10.6, 20.4) becomes (11, 20).
    const OdGsDCPoint pt(long(std::lround(p.x)), long(std::lround(p.y)));
    inner->select(&pt, 1, r, kPoint);
  }
  void selectByWindow(const OdGePoint2d& a, const OdGePoint2d& b, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    const OdGsDCPoint pts[2] = {OdGsDCPoint(long(std::lround(a.x)), long(std::lround(a.y))),
                                OdGsDCPoint(long(std::lround(b.x)), long(std::lround(b.y)))};
    // Two opposite corners are enough for the kit. kInside picks kWindow, and every other method
    // picks kCrossing.
    inner->select(pts, 2, r, m == OvGs::kInside ? kWindow : kCrossing);
  }
  // The circle as a polygon of 64 corners.
  void selectByCircle(const OdGePoint2d& c, double radius, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    OdArray<OdGePoint2d> pts;
    // Steps of pi/32 make 64 corners go round exactly once. With centre (100, 100) and radius 50,
    // i = 0 gives (150, 100) and i = 16 gives (100, 150). The corners are rounded to pixels later,
    // in shape, so for a very small radius several fall on the same pixel.
    for (int i = 0; i < 64; ++i) pts.append(OdGePoint2d(c.x + radius * std::cos(M_PI * i / 32), c.y + radius * std::sin(M_PI * i / 32)));
    selectByPolygon(pts, m, r);
  }
  void selectByFence(const OdArray<OdGePoint2d>& p, OdGsSelectionReactor* r) override { shape(p, r, kFence); }
  void selectByPolygon(const OdArray<OdGePoint2d>& p, OvGs::SelectionMethod m, OdGsSelectionReactor* r) override {
    shape(p, r, m == OvGs::kInside ? kWPoly : kCPoly);
  }
  void setIsOverallView(bool o) override { overall = o; }
  // Puts the whole block record into the view as one drawable, without a model. An id that does
  // not open as a block record gives false and leaves the view unchanged.
  bool drawBlock(OdDbStub* blockId, bool) override {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(OdDbObjectId(blockId).openObject().get());
    return !block.isNull() && inner->add(block.get(), nullptr);
  }
  // Goes through add, so that a Model of this module is unwrapped here as well.
  void addBackgroundDrawable(OdGiDrawable* d, OdGsModel* m) override { add(d, m); }
  void removeBackgroundDrawable(OdGiDrawable* d) override { erase(d); }

private:
  // Common end of the fence and polygon selections: rounds the points to pixels and passes them on
  // in their given order. With no points the kit is not called, so the reactor hears nothing.
  void shape(const OdArray<OdGePoint2d>& p, OdGsSelectionReactor* r, SelectionMode mode) {
    std::vector<OdGsDCPoint> pts;
    for (const OdGePoint2d& q : p) pts.emplace_back(long(std::lround(q.x)), long(std::lround(q.y)));
    if (!pts.empty()) inner->select(pts.data(), int(pts.size()), r, mode);
  }
};

// A model of this module over a kit model: the views get the kit model.
class Model : public OvGsModel {
public:
  // The kit model that receives each change notice. View::add hands this one to the kit's view, so
  // notices sent to the wrapper reach the model the view draws from.
  OdGsModelPtr inner;
  void onAdded(OdGiDrawable* a, OdGiDrawable* p) override { inner->onAdded(a, p); }
  void onModified(OdGiDrawable* a, OdGiDrawable* p) override { inner->onModified(a, p); }
  void onErased(OdGiDrawable* a, OdGiDrawable* p) override { inner->onErased(a, p); }
  void highlight(const OdGiPathNode& path, bool doIt, const OdGsView* view) override { inner->highlight(path, doIt, view); }
  void invalidate() override { inner->invalidate(); }
};

// Unwraps a Model to the kit model inside it, since the kit's view cannot work with the wrapper. A
// null model, or one of another class, is passed on as it is.
bool View::add(OdGiDrawable* d, OdGsModel* m) {
  Model* own = dynamic_cast<Model*>(m);
  return inner->add(d, own ? own->inner.get() : m);
}

// Keeps the views, properties and palette that must outlive a kit device, and forwards the rest to
// inner. The forwarding methods do not test inner, so a Device is usable only after open has
// succeeded once; createDevice returns null otherwise.
class Device : public OvGsDevice {
public:
  // Changed by open only after the new device is in place, so it names the configuration that is
  // really drawing.
  OdString configuration = OdString(u"ORVA");
  OdGsDevicePtr inner;
  // In the same order as the kit device's own views: views[i]->inner is the kit's view i.
  // insertView, eraseView and open each change both sides to keep this true.
  std::vector<OdSmartPtr<View>> views;
  // The dictionary callers read and write. It stays the same object when inner is exchanged, and
  // syncProperties copies the window handles from it to whichever device is current.
  OdRxDictionaryPtr props = odrxCreateRxDictionary();
  // The value 2 makes passPalette replace entry 0 with the background colour; other values pass
  // the palette as it was given.
  int spaceKind = 0;
  unsigned debugInfo = 0;
  OdGsViewPtr overallView;

  bool open(const OdString& configurationName);

  void setOutputRect(const OdGsDCRect& r) override { inner->setOutputRect(r); }
  void onSize(const OdGsDCRect& r) override { inner->onSize(r); }
  // The handles have to be passed before the kit draws, and the picture can be fetched only
  // afterwards. A kit device that offers no "RasterImage" is done after drawing.
  void update(OdGsDCRect* r) override {
    syncProperties();
    inner->update(r);
    const OdRxObjectPtr image = inner->properties()->getAt(OdString(u"RasterImage"));
    if (image.isNull()) return;
    // Callers see only props and not the kit's dictionary, so the finished image is copied there
    // for them to find.
    props->putAt(OdString(u"RasterImage"), image.get());
    showInWindow(OdGiRasterImage::cast(image.get()).get());
  }
  int numViews() const override { return int(views.size()); }
  OdGsView* viewAt(int i) override { return i >= 0 && i < numViews() ? views[size_t(i)].get() : nullptr; }
  OdRxDictionaryPtr properties() override { return props; }
  void getSize(OdGsDCRect& r) const override { inner->getSize(r); }
  void invalidate() override { inner->invalidate(); }
  void invalidate(const OdGsDCRect& r) override { inner->invalidate(r); }
  bool isValid() const override { return inner->isValid(); }
  // The kit knows only its own views, so each wrapper is exchanged for its inner view. Null
  // entries and views of another class are left out, and a null array counts as empty.
  void updateFiltered(OdGsView* const* v, int n, OdGsDCRect* r) override {
    std::vector<OdGsView*> chosen;
    for (int i = 0; v && i < n; ++i)
      if (View* own = dynamic_cast<View*>(v[i])) chosen.push_back(own->inner.get());
    syncProperties();
    inner->updateFiltered(chosen.data(), int(chosen.size()), r);
  }
  // Draws at once: the work is finished when the call returns.
  void updateAsync(OdGsDCRect* r) override { update(r); }
  bool setBackgroundColor(ODCOLORREF c) override {
    background = c;
    const bool set = inner->setBackgroundColor(c);
    // On a sheet the background is also entry 0 of the palette the kit holds, so that palette must
    // be sent again or the old colour would still clear the picture.
    if (spaceKind == 2) passPalette();
    return set;
  }
  ODCOLORREF getBackgroundColor() override { return inner->getBackgroundColor(); }
  void setLogicalPalette(const ODCOLORREF* p, int n) override {
    // Takes a copy, so the caller's array may go away after the call. A negative count is treated
    // as zero; an empty palette is not sent on, and the kit then keeps the one it has.
    palette.assign(p, p + std::max(n, 0));
    passPalette();
  }
  const ODCOLORREF* getLogicalPalette(int& n) const override {
    // Answers from the stored copy because the kit's palette may have its entry 0 replaced. The
    // returned pointer holds until the next setLogicalPalette.
    if (palette.empty()) return inner->getLogicalPalette(n);
    n = int(palette.size());
    return palette.data();
  }
  void setUserGiContext(OdGiContext* c) override { inner->setUserGiContext(c); }
  OdGiContext* userGiContext() const override { return inner->userGiContext(); }
  // The new view knows its device but is not in the list yet; it is updated with the others only
  // after addView or insertView.
  OdGsViewPtr createView(const OdGsClientViewInfo* info, bool perViewport) override {
    OdSmartPtr<View> view = OdRxObjectImpl<View>::createObject();
    view->inner = inner->createView(info, perViewport);
    view->owner = this;
    return OdGsViewPtr(view.get());
  }
  void addView(OdGsView* v) override { insertView(numViews(), v); }
  void insertView(int i, OdGsView* v) override {
    View* own = dynamic_cast<View*>(v);
    if (!own) return;
    // An index outside the list is moved to the nearest end: with 3 views, -1 becomes 0 and 10
    // becomes 3. The clamped value then serves both lists, which keeps them aligned.
    i = std::clamp(i, 0, numViews());
    views.insert(views.begin() + i, OdSmartPtr<View>(own));
    inner->insertView(i, own->inner.get());
  }
  bool eraseView(OdGsView* v) override {
    for (int i = 0; i < numViews(); ++i)
      if (views[size_t(i)].get() == v) return eraseView(i);
    return false;
  }
  bool eraseView(int i) override;
  void eraseAllViews() override {
    while (numViews() > 0) eraseView(numViews() - 1);
  }
  OdGsModelPtr createModel() override;

  // Kind 5 takes the drawable out of the view and every other kind adds it without a model. Either
  // way the view's content changes, and the picture follows with an update.
  void drawDrawableInView(OdGiDrawable* d, OdGsView* v, int kind) override {
    if (!d || !v) return;
    if (kind == 5) v->erase(d);
    else v->add(d, nullptr);
  }
  void drawDrawableInViews(OdGiDrawable* d, int kind) override {
    for (auto& v : views) drawDrawableInView(d, v.get(), kind);
  }
  // A path names its drawable directly or by a database id. The transient one is preferred, and
  // the id is opened only when there is none; if neither gives a drawable, nothing happens.
  void drawPathDirect(const OdGiPathNode* path, int kind) override {
    if (!path) return;
    OdGiDrawablePtr d(const_cast<OdGiDrawable*>(path->transientDrawable()));
    if (d.isNull() && path->persistentDrawableId())
      d = OdGiDrawable::cast(OdDbObjectId(path->persistentDrawableId()).openObject().get());
    if (!d.isNull()) drawDirect(d.get(), kind);
  }
  void drawListDirect(const OvArray<OdGiDrawable*>* list, int kind) override {
    if (list)
      for (OdGiDrawable* d : *list) drawDirect(d, kind);
  }
  void drawDirect(OdGiDrawable* d, int kind) override { drawDrawableInViews(d, kind); }
  void forgetDrawable(OdGiDrawable* d) override {
    for (auto& v : views) v->erase(d);
  }
  void fillRect(const OdGsDCRect&, ODCOLORREF) override {}
  void deviceOperation8() override {}
  void setSpaceKind(int kind) override {
    spaceKind = kind;
    passPalette();
  }
  void deviceOperation10() override {}
  // Returns 0 when the device was switched, 1 when the name is already the current one, and 2 when
  // the name is unknown or the new device could not be made. index and description are written for
  // every known name, whatever the result. Names are compared and not files, so going from "ORVA"
  // to "WinGDI" builds a new device although both use WinGDI_x64.txv.
  int selectDeviceConfiguration(const OdString& name, unsigned& index, OdString& description) override {
    const OdString file = kitModuleOf(name);
    if (file.isEmpty()) return 2;
    index = 0;
    description = file;
    if (win::toUpper(name.c_str()) == win::toUpper(configuration.c_str())) return 1;
    return open(name) ? 0 : 2;
  }
  // Accepts either side of the pair, the wrapper or the kit view behind it, and gives the wrapper;
  // null if the view is not in this device's list.
  OvGsView* viewOf(const OdGsView* v) override {
    for (auto& own : views)
      if (own.get() == v || own->inner.get() == v) return own.get();
    return nullptr;
  }
  void deviceOperation13() override {}
  void deviceOperation14() override {}
  void deviceOperation15() override {}
  void deviceOperation16() override {}
  void deviceOperation17() override {}
  void deviceOperation18() override {}
  void deviceOperation19() override {}
  void addToTemporaryView(OdGiDrawable* d, OdGsView* v) override {
    if (d && v) v->add(d, nullptr);
  }
  void removeFromTemporaryView(OdGiDrawable* d, OdGsView* v) override {
    if (d && v) v->erase(d);
  }
  void deviceOperation23() override {}
  void setOverallView(OdGsView* v) override { overallView = v; }
  void setDebugInfo(unsigned info) override { debugInfo = info; }
  void deviceOperation26() override {}
  void deviceOperation28() override {}
  void deviceOperation29() override {}
  void deviceOperation30() override {}
  // A refresh that notifies resets the device too: the views stay (the layout's reactors and the layout
  // device hold them), what they drew is drawn anew.
  void resetDevice() override { invalidate(); }

private:
  ODCOLORREF background = 0;
  // The colours as the caller gave them, without the replacement passPalette makes for a sheet, so
  // that leaving the sheet can restore entry 0.
  std::vector<ODCOLORREF> palette;

  // The inner device clears with entry 0 of its palette. On a sheet that entry is the paper's colour
  // (what colour 7 contrasts with), while the device's background is the colour round the paper.
  void passPalette() {
    if (palette.empty()) return;
    if (spaceKind != 2) {
      inner->setLogicalPalette(palette.data(), int(palette.size()));
      return;
    }
    // Works on a copy to leave the stored palette intact. With entry 0 white, a grey background
    // and spaceKind 2, the kit gets grey in entry 0 while getLogicalPalette still answers white.
    std::vector<ODCOLORREF> shown = palette;
    shown[0] = background;
    inner->setLogicalPalette(shown.data(), int(shown.size()));
  }

  // A bitmap device's picture is what its window shows, as a display shows its back buffer.
  void showInWindow(OdGiRasterImage* image) {
    OdRxVariantPtr handle = OdRxVariant::cast(props->getAt(OdString(u"WindowHWND")).get());
    // The handle travels as a 64-bit integer in a variant. The 0 that createDevice puts in gives a
    // null window, and then no picture is shown.
    HWND window = handle.isNull() ? nullptr : reinterpret_cast<HWND>(intptr_t(handle->getInt64()));
    if (!image || !window) return;
    ui::WindowPicture picture;
    picture.width = int(image->pixelWidth()), picture.height = int(image->pixelHeight());
    // Sized by the image's own scan line length, which may be longer than three bytes a pixel
    // because of padding at the end of a row.
    std::vector<OdUInt8> line(image->scanLineSize());
    picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
    // Rows of 24 bits, the bottom one first, blue green red.
    for (int y = 0; y < picture.height; ++y) {
      image->scanLines(line.data(), OdUInt32(picture.height - 1 - y), 1);
      // Each pixel becomes one number with red highest: the bytes 0x10, 0x20, 0x30 give 0x302010.
      for (int x = 0; x < picture.width; ++x)
        picture.pixels[size_t(y) * size_t(picture.width) + size_t(x)] =
            (uint32_t(line[3 * size_t(x) + 2]) << 16) | (uint32_t(line[3 * size_t(x) + 1]) << 8) | line[3 * size_t(x)];
    }
    ui::setWindowPicture(window, std::move(picture));
  }

  // The window of the device goes to the kit's device before it draws.
  void syncProperties() {
    OdRxDictionaryPtr target = inner->properties();
    for (const char16_t* name : {u"WindowHWND", u"WindowHDC"}) {
      OdRxObjectPtr value = props->getAt(OdString(name));
      // Writes only names the kit device already has; a device that knows no window handles is
      // left alone.
      if (!value.isNull() && target->has(OdString(name))) target->putAt(OdString(name), value.get());
    }
  }
};

class Manager : public OvGsManager {
public:
  OdRxObjectPtr managerOperation1() override { return OdRxObjectPtr(); }
  OdRxObjectPtr managerOperation2() override { return OdRxObjectPtr(); }
  OdRxObjectPtr managerOperation3() override { return OdRxObjectPtr(); }
  // The manager is its own factory object, returned as a further reference to itself.
  OdRxObjectPtr factoryObject(bool) override { return OdRxObjectPtr(this); }
  OdRxObjectPtr managerOperation5() override { return OdRxObjectPtr(); }
};

class ClassFactory : public OvGsClassFactory {
public:
  OdRxObjectPtr factoryOperation1() override { return OdRxObjectPtr(); }
  OvGsManagerPtr createManager() override { return OvGsManagerPtr(OdRxObjectImpl<Manager>::createObject().get()); }
  OdRxObjectPtr factoryOperation3() override { return OdRxObjectPtr(); }
  OdRxObjectPtr factoryOperation4() override { return OdRxObjectPtr(); }
};

class DeviceModule : public OvGsModule {
public:
  // Counted references, so a reactor lives at least until it is removed or uninitApp clears the
  // list.
  std::vector<OdGsReactorPtr> reactors;

  void initApp() override { g_module = this; }
  void uninitApp() override {
    reactors.clear();
    g_module = nullptr;
  }
  OdGsDevicePtr createDevice() override {
    OdSmartPtr<Device> device = OdRxObjectImpl<Device>::createObject();
    // Both handles exist from the start with the value 0, so callers find the entries in
    // properties() before any window is set.
    for (const char16_t* name : {u"WindowHWND", u"WindowHDC"}) {
      OdRxVariantPtr value = OdRxVariant::create();
      value->setInt64(0);
      device->props->putAt(OdString(name), value.get());
    }
    if (!device->open(OdString(u"ORVA"))) return OdGsDevicePtr();
    return OdGsDevicePtr(device.get());
  }
  // Opens with the default configuration first and then switches, so the GDI kit module has to
  // load for a bitmap device too.
  OdGsDevicePtr createBitmapDevice() override {
    OdGsDevicePtr device = createDevice();
    unsigned index = 0;
    OdString description;
    if (!device.isNull()) OvGsDevice::safeCast(device.get())->selectDeviceConfiguration(OdString(u"WinBitmap"), index, description);
    return device;
  }
  // The kit model comes from the GDI module whatever configuration a device uses. Models therefore
  // do not belong to one kit device, and open can add the same ones to the views of the next.
  OdGsModelPtr createModel(int kind) override {
    OdGsModulePtr kit = kitModule(OdString(u"WinGDI_x64.txv"));
    if (kit.isNull()) return OdGsModelPtr();
    OdSmartPtr<Model> model = OdRxObjectImpl<Model>::createObject();
    model->inner = kit->createModel(kind);
    return OdGsModelPtr(model.get());
  }
  void addReactor(OdGsReactor* reactor) override {
    // No check for duplicates: a reactor added twice is told twice, and removeReactor takes away
    // one entry at a time.
    if (reactor) reactors.push_back(OdGsReactorPtr(reactor));
  }
  void removeReactor(OdGsReactor* reactor) override {
    auto it = std::find_if(reactors.begin(), reactors.end(), [&](const OdGsReactorPtr& r) { return r.get() == reactor; });
    if (it != reactors.end()) reactors.erase(it);
  }
  OvGsClassFactoryPtr classFactory() override {
    return OvGsClassFactoryPtr(OdRxObjectImpl<ClassFactory>::createObject().get());
  }
  void aboutToBeUnloaded() override {
    // Goes through a copy because a reactor may remove itself or others while being told, which
    // would invalidate the iteration over the member. The copy also keeps each reactor alive until
    // the loop ends.
    const std::vector<OdGsReactorPtr> told = reactors;
    for (const OdGsReactorPtr& r : told) r->gsToBeUnloaded(this);
  }
  // Called by Device::eraseView while the view is still in the device's list and has its kit view,
  // so reactors can still query it.
  void viewToBeDestroyed(OdGsView* view) {
    const std::vector<OdGsReactorPtr> told = reactors;
    for (const OdGsReactorPtr& r : told) r->viewToBeDestroyed(view);
  }
};

OdString ownFolder() {
  if (!g_module) return OdString();
  const std::u16string name = g_module->moduleName().c_str();
  const size_t cut = name.find_last_of(u"\\/");
  // Keeps the separator, so a file name can be appended directly: "C:\app\x.txv" gives "C:\app\".
  // A name without a folder gives an empty string, and kitModule then tries the bare file name.
  return cut == std::u16string::npos ? OdString() : OdString(name.substr(0, cut + 1).c_str());
}

bool Device::eraseView(int i) {
  if (i < 0 || i >= numViews()) return false;
  // This extra reference keeps the view alive after it leaves the list; its inner view is still
  // needed to erase it from the kit device.
  OdSmartPtr<View> view = views[size_t(i)];
  if (g_module) g_module->viewToBeDestroyed(view.get());
  views.erase(views.begin() + i);
  inner->eraseView(view->inner.get());
  return true;
}

OdGsModelPtr Device::createModel() { return g_module ? g_module->createModel(0) : OdGsModelPtr(); }

// A device of the configuration's kind; the views move onto it with what they show.
bool Device::open(const OdString& configurationName) {
  // All steps that return false come before the current device is touched, so after a failure the
  // old device goes on working with its views.
  OdGsModulePtr kit = kitModule(kitModuleOf(configurationName));
  if (kit.isNull()) return false;
  OdGsDevicePtr next = kit->createDevice();
  if (next.isNull()) return false;
  // On the first open there is no earlier device, and nothing has to be carried over.
  if (!inner.isNull()) {
    OdGsDCRect size;
    inner->getSize(size);
    next->onSize(size);
    int colors = 0;
    // Takes the palette the old kit device really holds, including a replaced entry 0, so a sheet
    // looks the same on the new device without another passPalette.
    if (const ODCOLORREF* palette = inner->getLogicalPalette(colors)) next->setLogicalPalette(palette, colors);
    next->setBackgroundColor(inner->getBackgroundColor());
    next->setUserGiContext(inner->userGiContext());
    for (auto& view : views) {
      OdGsClientViewInfo info;
      view->inner->clientViewInfo(info);
      OdGsViewPtr moved = next->createView(&info);
      // Refers into the old kit view, which assigning view->inner may release. Everything read
      // through it has to come before that assignment.
      const OdGsView& from = *view->inner;
      OdGePoint2d a, b;
      from.getViewport(a, b);
      moved->setViewport(a, b);
      moved->setView(from.position(), from.target(), from.upVector(), from.fieldWidth(), from.fieldHeight(),
                     from.isPerspective() ? OdGsView::kPerspective : OdGsView::kParallel);
      ODCOLORREF color;
      int width;
      from.getViewportBorderProperties(color, width);
      moved->setViewportBorderProperties(color, width);
      moved->setViewportBorderVisibility(from.isViewportBorderVisible());
      moved->setLineweightToDcScale(from.lineweightToDcScale());
      moved->setMode(from.mode());
      if (!from.isVisible()) moved->hide();
      // The top-level drawables can be listed only for a view based on OdGsBaseView. They go
      // straight to the new kit view and not through View::add, because the roots already carry
      // kit models.
      if (auto* base = dynamic_cast<const OdGsBaseView*>(&from))
        for (const OdGsBaseView::Root& root : base->roots()) moved->add(root.drawable.get(), root.model.get());
      view->inner = moved;
      // The loop follows the order of views, so the new kit device gets the same indexes as the
      // wrapper's list.
      next->addView(moved.get());
    }
  }
  // Drops this device's reference to the old kit device only now, when each wrapper already points
  // to its new view.
  inner = next;
  configuration = configurationName;
  return true;
}

}  // namespace

// Gives the module the entry points by which the kit's dynamic linker creates the DeviceModule.
ODRX_DEFINE_DYNAMIC_MODULE(DeviceModule)
