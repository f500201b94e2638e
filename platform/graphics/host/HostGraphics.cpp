// OrvaHostGraphics.orx: the host's drawing frames shown through the graphics system. A frame gets its
// drawing surface when it first paints, so runs that never draw make none; changes of the drawing are
// drawn once each command ends. Adds REDRAW, REGEN, ZOOM and the picture command VIEWPNGOUT.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbLayout.h"
#include "DbViewport.h"
#include "DbSymbolTable.h"
#include "EdCommandStack.h"
#include "GsBase.h"
#include "HostWindows.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvEd.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsGraphicSystem.h"
#include "OvGsLayout.h"
#include "OvHost.h"
#include "OvOutput.h"
#include "OvPicture.h"
#include "OvView.h"
#include "RxModule.h"
#include "RxObjectImpl.h"
#include "RxVariant.h"
#include "sds.h"
#include "ui/gdi.h"
#include "ui/palette.h"
#include "ui/raster.h"
#include "win/path.h"
#include "win/text.h"

namespace {

constexpr int kMaxPictureSide = 16384;

struct Failed {
  std::u16string why;
};

// The surfaces of the frames, made when a frame first draws and closed before the frame goes.
std::map<void*, OvGsDrawingSurfacePtr>& surfaces() {
  static std::map<void*, OvGsDrawingSurfacePtr> s;
  return s;
}

OvGsDrawingSurface* surfaceOf(void* frame) {
  auto it = surfaces().find(frame);
  return it == surfaces().end() ? nullptr : it->second.get();
}

// The device context a device paints into. The framework keeps what a context drew until the context
// is released, so a device paints into the context of the frame's paint only; outside a paint it has none
// and what it is asked to draw shows at the next paint.
void setPaintContext(OvGsDrawingSurface* surface, HDC dc) {
  OvGsLayoutPtr layout = surface->activeLayout();
  OdGsDevice* device = layout.isNull() ? nullptr : layout->device();
  OdRxDictionaryPtr props = device ? device->properties() : OdRxDictionaryPtr();
  if (props.isNull() || !props->has(OdString(u"WindowHDC"))) return;
  OdRxVariantPtr value = OdRxVariant::create();
  value->setInt64(OdInt64(reinterpret_cast<intptr_t>(dc)));
  props->putAt(OdString(u"WindowHDC"), value.get());
}

OvGsDrawingSurface* surfaceFor(void* frame, OdDbDatabase* db) {
  if (OvGsDrawingSurface* s = surfaceOf(frame)) return s;
  if (!frame || !db) return nullptr;
  OvGsDrawingSurfacePtr surface = OvGsGraphicSystem::createDrawingSurface(static_cast<HWND>(frame), db);
  if (surface.isNull()) return nullptr;
  surfaces()[frame] = surface;
  setPaintContext(surface.get(), nullptr);
  return surface.get();
}

void closeSurface(void* frame) {
  auto it = surfaces().find(frame);
  if (it == surfaces().end()) return;
  OvGsDrawingSurfacePtr surface = it->second;
  surfaces().erase(it);
  try {
    surface->close();
  } catch (const OdError&) {
  }
}

// A paint draws the whole frame anew; what was pending is drawn with it.
void paintFrame(void* frame, OdDbDatabase* db) {
  HWND window = static_cast<HWND>(frame);
  ui::clearDrawing(window);
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  try {
    if (OvGsDrawingSurface* s = surfaceFor(frame, db)) {
      setPaintContext(s, dc);
      s->setRefreshPending();
      s->flushPendingRefresh();
      setPaintContext(s, nullptr);
    }
  } catch (const OdError&) {
  }
  EndPaint(window, &paint);
}

void repaint(OvGsDrawingSurface* surface) {
  HWND frame = static_cast<HWND>(surface->window());
  InvalidateRect(frame, nullptr, FALSE);
  UpdateWindow(frame);
}

// The current document's top frame and its surface, made if it has none yet.
OvGsDrawingSurface* currentSurface() {
  void* frame = ovhost::currentFrame();
  OdDbDatabase* db = oddbHostAppServices()->workingDatabase();
  if (!frame || !db) throw Failed{u"No drawing is open."};
  OvGsDrawingSurface* s = surfaceFor(frame, db);
  if (!s || s->activeLayout().isNull()) throw Failed{u"The drawing has no graphics view."};
  return s;
}

// What the database reactors marked is drawn once the command is over.
void flushPending() {
  for (auto& [frame, surface] : surfaces()) {
    auto* impl = dynamic_cast<OvGsDrawingSurfaceImpl*>(surface.get());
    if (impl && impl->isRefreshPending()) repaint(surface.get());
  }
}

class FlushReactor : public OdEdCommandStackReactor {
public:
  void commandEnded(OdEdCommand*, OdEdCommandContext*) override { flushPending(); }
  void commandCancelled(OdEdCommand*, OdEdCommandContext*) override { flushPending(); }
  void commandFailed(OdEdCommand*, OdEdCommandContext*) override { flushPending(); }
};

// A write lock given back while no command runs (a modeless window's change at the command prompt, or the
// end of a command's own) is drawn as a command's end is: after what the reactors brought up to date as
// it was given back, and before the next step, so that what a draw brings up to date belongs to it.
class LockFlushReactor : public OvApDocManagerReactor {
public:
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode from, OvApDocument::LockMode to,
                               OvApDocument::LockMode, const char16_t*) override {
    if (from != OvApDocument::kWrite || to != OvApDocument::kNotLocked) return;
    sds_resbuf active{};
    if (sds_getvar(u"CMDACTIVE", &active) == RTNORM && active.resval.rint != 0) return;
    flushPending();
  }
};

// The client size of a frame; a frame is sized so that its client area is width x height.
void clientSize(HWND frame, int& width, int& height) {
  RECT r{};
  GetClientRect(frame, &r);
  width = int(r.right - r.left), height = int(r.bottom - r.top);
}
void sizeFrame(HWND frame, int width, int height) {
  RECT outer{}, inner{};
  GetWindowRect(frame, &outer);
  GetClientRect(frame, &inner);
  const int extraW = int((outer.right - outer.left) - (inner.right - inner.left));
  const int extraH = int((outer.bottom - outer.top) - (inner.bottom - inner.top));
  SetWindowPos(frame, nullptr, 0, 0, width + extraW, height + extraH, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The one view shows the window (x0, y0)-(x1, y1) of the drawing, fitted into the frame as PNGOUT fits
// its extents: the window's larger side against the frame's fills it, the other is centred.
void showWindow(OvGsDrawingSurface* surface, double x0, double y0, double x1, double y1) {
  int width = 0, height = 0;
  clientSize(static_cast<HWND>(surface->window()), width, height);
  if (width <= 0 || height <= 0) throw Failed{u"The drawing window has no size."};
  const double w = std::max(std::fabs(x1 - x0), 1e-9), h = std::max(std::fabs(y1 - y0), 1e-9);
  const double viewHeight = std::max(h, w * double(height) / double(width));
  const OdGePoint2d centre((x0 + x1) / 2, (y0 + y1) / 2);
  OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
  view->setCenterPoint(centre);
  view->setHeight(viewHeight);
  view->setWidth(viewHeight * double(width) / double(height));
  if (ovedSetCurrentView(view.get(), nullptr) != eOk) throw Failed{u"The view could not be set."};
  ovedVportTableRecords2Vports();
  // The drawing's active viewport record takes the frame's shape, so the view fills the frame as PNGOUT
  // fills its picture; the write is no undo step of its own.
  OdDbDatabase* db = surface->database();
  OdDbSymbolTablePtr table = db->getViewportTableId().safeOpenObject();
  OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::cast(table->getAt(OdString(u"*Active"), OdDb::kForWrite));
  if (!active.isNull()) {
    const bool wasDisabled = active->undoRecordingDisabled();
    active->disableUndoRecording(true);
    active->setCenterPoint(centre);
    active->setHeight(viewHeight);
    active->setWidth(viewHeight * double(width) / double(height));
    active->disableUndoRecording(wasDisabled);
  }
}

// PNGOUT's extents of the current space, less 3 % a side.
bool zoomExtents(OvGsDrawingSurface* surface) {
  OdDbDatabase* db = surface->database();
  const ovhost::PictureScene scene = ovhost::collectPicture(db, db->getActiveLayoutBTRId(), ovhost::pictureBackground());
  if (!scene.hasExtents) return false;
  const double mx = (scene.maxX - scene.minX) * (0.5 / 0.94), my = (scene.maxY - scene.minY) * (0.5 / 0.94);
  const double cx = (scene.minX + scene.maxX) / 2, cy = (scene.minY + scene.maxY) / 2;
  showWindow(surface, cx - mx, cy - my, cx + mx, cy + my);
  return true;
}

// A sheet is pictured on its paper (its own viewport's rectangle) with 3 % to spare a side, so the paper
// stands on the background; the sheet's viewports take their places again. False for model space and for
// a sheet without a paper of its own.
bool zoomToPaper(OvGsDrawingSurface* surface) {
  OvGsLayoutPtr layout = surface->activeLayout();
  if (layout.isNull() || !dynamic_cast<OvGsPaperSpaceLayout*>(layout.get())) return false;
  OdGsViewPtr overall = layout->overallView();
  OdDbLayoutPtr sheet = OdDbLayout::cast(layout->layoutId().openObject());
  OdDbViewportPtr own = sheet.isNull() ? OdDbViewportPtr() : OdDbViewport::cast(sheet->overallVportId().openObject());
  if (overall.isNull() || own.isNull() || !(own->width() > 0) || !(own->height() > 0)) return false;
  int width = 0, height = 0;
  clientSize(static_cast<HWND>(surface->window()), width, height);
  if (width <= 0 || height <= 0) return false;
  const double w = own->width() / 0.94, h = own->height() / 0.94;
  const double fieldHeight = std::max(h, w * double(height) / double(width));
  const double fieldWidth = fieldHeight * double(width) / double(height);
  const OdGePoint3d centre(own->centerPoint().x, own->centerPoint().y, 0.0);
  overall->setView(centre + OdGeVector3d::kZAxis, centre, OdGeVector3d::kYAxis, fieldWidth, fieldHeight);
  if (OdGsLayoutHelper* device = layout->layoutDevice()) device->onSize(OdGsDCRect(0, width, height, 0));
  return true;
}

void redrawCommand(OdEdCommandContext*) {
  try {
    repaint(currentSurface());
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why));
  }
}

void regenCommand(OdEdCommandContext*) {
  try {
    OvGsDrawingSurface* s = currentSurface();
    s->regenAll();
    repaint(s);
    ovPrintf(u"Regenerating model.\n");
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why));
  }
}

void zoomCommand(OdEdCommandContext*) {
  try {
    OvGsDrawingSurface* s = currentSurface();
    sds_initget(0, u"Extents Window");
    char16_t answer[64] = {};
    const int32_t rc = sds_getkword(u"Enter an option [Extents/Window] <Extents>: ", answer, 64);
    if (rc == RTCAN) throw OdEdCancel();
    const std::u16string option = rc == RTNORM ? win::toUpper(answer) : u"EXTENTS";
    if (option == u"WINDOW") {
      sds_point a{}, b{};
      if (sds_getpoint(nullptr, u"Specify first corner: ", a) != RTNORM) throw OdEdCancel();
      if (sds_getcorner(a, u"Specify opposite corner: ", b) != RTNORM) throw OdEdCancel();
      if (a[0] == b[0] || a[1] == b[1]) throw Failed{u"The window has no area."};
      showWindow(s, a[0], a[1], b[0], b[1]);
    } else if (!zoomExtents(s)) {
      ovPrintf(u"The drawing is empty.\n");
      return;
    }
    repaint(s);
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why));
  }
}

int askSide(const char16_t* prompt, int fallback) {
  int32_t value = fallback;
  sds_initget(RSG_NOZERO | RSG_NONEG, nullptr);
  const int32_t rc = sds_getint(prompt, &value);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) return fallback;
  if (value > kMaxPictureSide) throw Failed{u"A picture side is at most 16384 pixels."};
  return value;
}

// The picture of the top frame as the graphics system draws it, with PNGOUT's answers and zoom.
void viewPngOutCommand(OdEdCommandContext*) {
  try {
    OvGsDrawingSurface* surface = currentSurface();
    sds_resbuf rb{};
    std::u16string base = u"drawing";
    if (sds_getvar(u"DWGNAME", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
      base = rb.resval.rstring;
      free(rb.resval.rstring);
    }
    if (size_t dot = base.rfind(u'.'); dot != std::u16string::npos) base = base.substr(0, dot);
    char16_t answer[1024] = {};
    const std::u16string prompt = u"Enter picture file name <" + base + u".png>: ";
    const int32_t rc = sds_getstring(1, prompt.c_str(), answer, 1024);
    if (rc == RTCAN) throw OdEdCancel();
    std::u16string name = rc == RTNORM ? std::u16string(answer) : std::u16string();
    if (name.size() >= 2 && name.front() == u'"' && name.back() == u'"') name = name.substr(1, name.size() - 2);
    if (name.empty()) name = base + u".png";
    const int width = askSide(u"Enter width in pixels <1600>: ", 1600);
    const int height = askSide(u"Enter height in pixels <1000>: ", 1000);

    // The picture shows what a save would file, also inside an automation block that changed the drawing;
    // before the zoom, which takes the extents of what it shows.
    ovedOutputBegins(surface->database());
    HWND frame = static_cast<HWND>(surface->window());
    sizeFrame(frame, width, height);
    surface->resize(OdGsDCRect(0, width, height, 0));
    surface->onResize();
    if (!zoomToPaper(surface)) zoomExtents(surface);
    // A picture an earlier device left in the window is no part of this one.
    ui::setWindowPicture(frame, ui::WindowPicture());
    repaint(surface);
    std::string error;
    if (!ui::renderWindowPng(frame, win::hostPath(name), &error)) throw Failed{win::utf8ToUtf16(error)};
    ovPrintf(u"%s written (%d x %d)\n", name.c_str(), width, height);
  } catch (const Failed& f) {
    throw OdError(eInvalidInput, OdString(f.why));
  }
}

class OrvaHostGraphicsModule : public OdRxModule {
public:
  void initApp() override {
    try {
      m_started = OvGsGraphicSystem::initialize(getOrvaInterfaces());
    } catch (const OdError& e) {
      ovPrintf(u"The graphics system did not start: %s\n", e.description().c_str());
      return;
    }
    ovhost::FrameGraphics graphics;
    graphics.paint = &paintFrame;
    graphics.closing = &closeSurface;
    graphics.surface = &surfaceOf;
    ovhost::setFrameGraphics(std::move(graphics));
    m_flush = OdRxObjectImpl<FlushReactor>::createObject();
    odedRegCmds()->addReactor(m_flush.get());
    m_lockFlush = OdRxObjectImpl<LockFlushReactor>::createObject();
    if (OvApDocManager* documents = ovDocManagerPtr()) documents->addReactor(m_lockFlush.get());
    for (auto [name, function] : {std::pair{u"REDRAW", &redrawCommand}, std::pair{u"REGEN", &regenCommand},
                                  std::pair{u"ZOOM", &zoomCommand}, std::pair{u"VIEWPNGOUT", &viewPngOutCommand}})
      CommandUtils::registerCommand(u"ORVA_GRAPHICS", name, name, OdEdCommand::kModal, function, this);
  }
  void uninitApp() override {
    if (!m_started) return;
    odedRegCmds()->removeGroup(u"ORVA_GRAPHICS");
    if (!m_flush.isNull()) odedRegCmds()->removeReactor(m_flush.get());
    m_flush.release();
    if (OvApDocManager* documents = ovDocManagerPtr(); documents && !m_lockFlush.isNull())
      documents->removeReactor(m_lockFlush.get());
    m_lockFlush.release();
    ovhost::setFrameGraphics(ovhost::FrameGraphics());
    while (!surfaces().empty()) closeSurface(surfaces().begin()->first);
    OvGsGraphicSystem::uninitialize();
    m_started = false;
  }

private:
  OdEdCommandStackReactorPtr m_flush;
  OvApDocManagerReactorPtr m_lockFlush;
  bool m_started = false;
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(OrvaHostGraphicsModule)
