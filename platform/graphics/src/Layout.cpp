// The layout base: creation with the device and views, tear-down, the device configuration, the
// background and palette, and the operations every layout shares.
#include "OvGsLayout.h"

#include "DbBlockTableRecord.h"
#include "DbCmColor.h"
#include "DbLayout.h"
#include "GsBase.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsSystemManager.h"
#include "OvLayoutViews.h"
#include "RxVariant.h"
#include "ui/gdi.h"
#include "ui/user.h"

namespace {
// Builds a layout on a device from the graphics module, fits it to a drawing surface and takes it
// down again. createForSurface starts from the database's active layout, createForLayout from a
// layout id; both choose the model or paper class, set up views, attach reactors and add the
// layout to the surface. The device comes first, then the helper in m_layoutDevice, which the
// palette, size and view calls need. releaseDevice undoes the links on failure and from the
// destructor. Configuration and colours come from host system variables, and the closing bodies
// are the base answers for derived layouts.
constexpr int32_t kRtNorm = 5100;
// The order must match the PropertySlot values, because this table and m_propertyIds are indexed
// by the same slot.
const char16_t* const kPropertyNames[4] = {u"WindowHWND", u"WindowHDC", u"DrawDragging", u"DrawSelection"};

void putHandle(OdRxDictionary* props, const char16_t* name, const void* handle) {
  if (!props || !props->has(OdString(name))) return;
  OdRxVariantPtr value = OdRxVariant::create();
  value->setInt64(OdInt64(reinterpret_cast<intptr_t>(handle)));
  props->putAt(OdString(name), value.get());
}

// A window's client rectangle as the device takes it: (left, bottom) to (right, top).
OdGsDCRect clientDeviceRect(HWND window) {
  // Without a window the rectangle stays all zero. A client area of 800 by 600 gives min (0, 600)
  // and max (800, 0), so y runs from the bottom up to the top.
  RECT r{};
  if (window) GetClientRect(window, &r);
  return OdGsDCRect(r.left, r.right, r.bottom, r.top);
}

OdSmartPtr<OvGsModule> deviceModule() { return OvGsSystemManagerImpl::object()->getGraphicsDeviceModule(); }

// A half-built layout is never left in the surface's list.
void forget(OvGsDrawingSurface* surface, OvGsLayout* layout) {
  if (OvGsDrawingSurfaceImpl* impl = dynamic_cast<OvGsDrawingSurfaceImpl*>(surface)) impl->removeLayout(layout);
}

// The module, the factory or the manager may be missing, and the first null ends the chain in a
// null result.
OdRxObjectPtr factoryObjectOf(OvGsModule* module) {
  OvGsClassFactoryPtr factory = module ? module->classFactory() : OvGsClassFactoryPtr();
  OvGsManagerPtr manager = factory.isNull() ? OvGsManagerPtr() : factory->createManager();
  return manager.isNull() ? OdRxObjectPtr() : manager->factoryObject(false);
}
}  // namespace

ODRX_CONS_DEFINE_MEMBERS(OvGsLayout, OdRxObject, RXIMPL_CONSTR)

OvGsLayout::OvGsLayout() = default;

OvGsLayout::~OvGsLayout() {
  try {
    releaseDevice();
  } catch (...) {
    // A device that fails while it is let go must not end the process.
  }
}

// ---------------------------------------------------------------- factories

OvGsLayoutPtr OvGsLayout::createForSurface(OvGsDrawingSurface* surface) {
  // Builds the layout for whatever layout the database has active. A null surface, module, device
  // or helper gives a null pointer, and so does an OdError; exceptions of other types pass to the
  // caller.
  if (!surface) return OvGsLayoutPtr();
  HWND window = surface->window();
  HDC dc = surface->deviceContext();
  OdDbDatabase* db = surface->database();
  OvGsLayoutPtr layout;
  try {
    OvGsModulePtr module = deviceModule();
    if (module.isNull()) return OvGsLayoutPtr();
    OdRxObjectPtr factoryObject = factoryObjectOf(module.get());
    OvGsDevicePtr device = OvGsDevicePtr(module->createDevice());
    if (device.isNull()) return OvGsLayoutPtr();
    OdRxDictionaryPtr props = device->properties();
    putHandle(props.get(), u"WindowHWND", window);
    putHandle(props.get(), u"WindowHDC", dc);

    OvGiContextForDbDatabasePtr context = OvGiContextForDbDatabase::createObject();
    context->setDatabase(db, true);
    context->enableGsModel(true);
    // The node is cleared before the new views are set up, so the database holds none from an
    // earlier setup.
    if (db) db->setGsNode(nullptr);

    // A sheet shown first by a new surface gets its first viewports as one switched to does.
    if (db && !db->getTILEMODE()) DefaultLayoutMViewCreator(db->getPaperSpaceId(), db);
    OdGsLayoutHelperPtr helper = OdDbGsManager::setupActiveLayoutViews(device.get(), context.get());
    if (helper.isNull()) return OvGsLayoutPtr();
    // The helper's exact class tells the space: isA() gives the run-time class, so a class derived
    // from OdGsPaperLayoutHelper would count as model.
    const bool paper = helper->isA() == OdGsPaperLayoutHelper::desc();
    if (paper) layout = OdRxObjectImpl<OvGsPaperSpaceLayout, OvGsLayout>::createObject();
    else layout = OdRxObjectImpl<OvGsModelSpaceLayout, OvGsLayout>::createObject();
    // 2 is paper and 1 is model, the same codes createForLayout passes to createDevice.
    device->setSpaceKind(paper ? 2 : 1);

    layout->m_giContext = context;
    layout->m_module = module;
    layout->m_device = device;
    layout->cacheDevicePropertyIds();
    // givePalette does nothing while this is null, so it is set before the palette and the views.
    layout->m_layoutDevice = helper;
    layout->m_surface = surface;
    layout->m_factoryObject = factoryObject;

    layout->givePalette();
    const ODCOLORREF background = layout->backgroundColor();
    context->setPaletteBackground(background);
    helper->setBackgroundColor(background);

    if (!layout->setupViews()) {
      // The layout is not yet in the surface's list, so releasing the device is enough here; the
      // handler below also has to call forget.
      layout->releaseDevice();
      return OvGsLayoutPtr();
    }
    layout->updateViewportBorders();
    helper->onSize(clientDeviceRect(window));
    try {
      layout->loadPlotStyleTable(context.get(), nullptr, false);
    } catch (const OdError&) {
    }
    layout->attachLayoutReactor();
    layout->registerDeviceReactor();
    surface->addLayout(layout, true);
    layout->applyHostSettings();
    layout->syncPalette();
    surface->updateVirtualScreen(nullptr, true);
    return layout;
  } catch (const OdError&) {
    if (!layout.isNull()) {
      layout->releaseDevice();
      forget(surface, layout.get());
    }
    return OvGsLayoutPtr();
  }
}

// Builds a layout for one layout id, whose block must be the model space or paper space block of
// the surface's database. A null surface returns at once; any later failure, including an id that
// cannot be opened, ends in a null pointer after the surface's virtual screen is updated.
OvGsLayoutPtr OvGsLayout::createForLayout(const OdDbObjectId& layoutId, OvGsDrawingSurface* surface) {
  if (!surface) return OvGsLayoutPtr();
  OvGsLayoutPtr layout;
  try {
    OdDbLayoutPtr object = layoutId.safeOpenObject();
    OdDbDatabase* db = surface->database();
    const OdDbObjectId block = object->getBlockTableRecordId();
    const bool model = db && block == db->getModelSpaceId(), paper = db && block == db->getPaperSpaceId();
    if (!model && !paper) {
      // Any other block gives no layout.
      surface->updateVirtualScreen(nullptr, true);
      return OvGsLayoutPtr();
    }
    // A sheet shown for the first time gets its first viewports from the host.
    if (paper) DefaultLayoutMViewCreator(block, db);
    if (paper) layout = OdRxObjectImpl<OvGsPaperSpaceLayout, OvGsLayout>::createObject();
    else layout = OdRxObjectImpl<OvGsModelSpaceLayout, OvGsLayout>::createObject();
    // createDevice reads the window and device context from m_surface, so this must be set first.
    layout->m_surface = surface;
    layout->createDevice(paper ? 2 : 1);
    if (layout->m_device.isNull() || !layout->setupLayoutViews(&layoutId)) {
      layout->releaseDevice();
      surface->updateVirtualScreen(nullptr, true);
      return OvGsLayoutPtr();
    }
    layout->attachLayoutReactor();
    surface->addLayout(layout, false);
    // createDevice leaves m_module alone, and registerDeviceReactor adds its reactor only when
    // m_module is set, so this comes before it.
    layout->m_module = deviceModule();
    layout->m_factoryObject = factoryObjectOf(layout->m_module.get());
    layout->registerDeviceReactor();
    layout->applyHostSettings();
    layout->syncPalette();
  } catch (...) {
    if (!layout.isNull()) {
      layout->releaseDevice();
      // The failure may come before or after addLayout, so the layout is taken out of the list
      // either way.
      forget(surface, layout.get());
    }
    // Dropping the pointer makes the shared return below give null.
    layout.release();
  }
  surface->updateVirtualScreen(nullptr, true);
  return layout;
}

// Keeps a device that is already there and creates one otherwise, then gives it the space code and
// the surface's handles.
void OvGsLayout::createDevice(int spaceCode) {
  try {
    if (m_device.isNull()) {
      OvGsModulePtr module = deviceModule();
      if (module.isNull()) return;
      m_device = OvGsDevicePtr(module->createDevice());
    }
    // Runs before the null test so that the ids become -1 when there is no device.
    cacheDevicePropertyIds();
    if (m_device.isNull()) return;
    m_device->setSpaceKind(spaceCode);
    OdRxDictionaryPtr props = m_device->properties();
    if (!props.isNull() && m_surface) {
      if (m_propertyIds[kWindowHWND] != -1) putHandle(props.get(), kPropertyNames[kWindowHWND], m_surface->window());
      if (m_propertyIds[kWindowHDC] != -1) putHandle(props.get(), kPropertyNames[kWindowHDC], m_surface->deviceContext());
    }
  } catch (const OdError&) {
    releaseDevice();
  }
}

void OvGsLayout::cacheDevicePropertyIds() {
  OdRxDictionaryPtr props = m_device.isNull() ? OdRxDictionaryPtr() : m_device->properties();
  // -1 marks a slot to skip; with no property dictionary all four get it.
  for (int i = 0; i < 4; ++i) m_propertyIds[i] = props.isNull() ? -1 : OdInt32(props->idAt(OdString(kPropertyNames[i])));
}

// A null layoutId means the database's active layout. The result is false when no helper comes
// back, setupViews fails or an OdError is thrown; what was set up until then stays in the members
// for the caller to release.
bool OvGsLayout::setupLayoutViews(const OdDbObjectId* layoutId) {
  try {
    OdDbDatabase* db = m_surface ? m_surface->database() : nullptr;
    m_giContext = OvGiContextForDbDatabase::createObject();
    m_giContext->setDatabase(db, true);
    m_giContext->enableGsModel(true);
    if (db) db->setGsNode(nullptr);
    m_layoutDevice = layoutId ? OdDbGsManager::setupLayoutViews(layoutId->stub(), m_device.get(), m_giContext.get())
                              : OdDbGsManager::setupActiveLayoutViews(m_device.get(), m_giContext.get());
    if (m_layoutDevice.isNull()) return false;
    givePalette();
    if (!setupViews()) return false;
    m_giContext->setPaletteBackground(backgroundColor());
    updateViewportBorders();
    m_layoutDevice->onSize(clientDeviceRect(m_surface->window()));
    loadPlotStyleTable(m_giContext.get(), nullptr, false);
    return true;
  } catch (const OdError&) {
    return false;
  }
}

void OvGsLayout::addViewportReactor(OvGsViewportReactor* reactor) {
  if (reactor) m_viewportReactors.append(OvGsViewportReactorPtr(reactor));
}

// Removes the first reactor watching this view and no other; detach comes before removal, which
// may drop the last reference.
void OvGsLayout::removeViewportReactor(OdGsView* view) {
  for (unsigned i = 0; i < m_viewportReactors.size(); ++i) {
    if (m_viewportReactors[i]->view() != view) continue;
    m_viewportReactors[i]->detach();
    m_viewportReactors.removeAt(i);
    return;
  }
}

void OvGsLayout::attachLayoutReactor() {
  m_layoutReactor = OvGsLayoutReactor::createObject();
  m_layoutReactor->attachToLayout(this);
}

void OvGsLayout::registerDeviceReactor() {
  m_deviceReactor = OdRxObjectImpl<OvGsDeviceReactor>::createObject();
  m_deviceReactor->layout = this;
  m_deviceReactor->module = m_module;
  if (!m_module.isNull()) m_module->addReactor(m_deviceReactor.get());
}

// Unhooks the layout from its device and from the module. Viewport reactors go first, before
// eraseAllViews takes the views they watch. m_device and m_deviceReactor are not cleared, and the
// destructor can call this again after a failed creation, so the steps must bear running twice.
void OvGsLayout::releaseDevice() {
  while (!m_viewportReactors.isEmpty()) {
    m_viewportReactors.last()->detach();
    m_viewportReactors.removeLast();
  }
  if (!m_layoutReactor.isNull()) m_layoutReactor->detachFromLayout();
  if (!m_device.isNull()) {
    m_device->resetDevice();
    // The device lets its views go with the layout (a reset alone keeps them for the next refresh).
    m_device->eraseAllViews();
    OdRxDictionaryPtr props = m_device->properties();
    if (!props.isNull())
      for (PropertySlot slot : {kWindowHWND, kWindowHDC}) {
        if (m_propertyIds[slot] == -1 || !props->has(OdString(kPropertyNames[slot]))) continue;
        OdRxVariantPtr zero = OdRxVariant::create();
        zero->setInt32(0);
        props->putAt(OdString(kPropertyNames[slot]), zero.get());
      }
  }
  if (!m_deviceReactor.isNull() && !m_module.isNull()) m_module->removeReactor(m_deviceReactor.get());
  cacheDevicePropertyIds();
}

// Asks the device for a configuration by name and records name and value only when the result is 0
// or 1.
bool OvGsLayout::selectConfiguration(const OdString& name, unsigned value) {
  if (m_device.isNull()) return false;
  unsigned index = 0;
  OdString description;
  const int result = m_device->selectDeviceConfiguration(name, index, description);
  if (result != 0 && result != 1) return false;
  m_configurationName = name;
  // The previous value moves only on a real change: going from 3 to 5 stores 3, and selecting 5
  // again keeps that 3.
  if (m_configurationValue != OdInt32(value)) m_previousConfigurationValue = m_configurationValue;
  m_configurationValue = OdInt32(value);
  return true;
}

void OvGsLayout::applyHostSettings() {
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  IOrvaSysvarManager* vars = manager->sysVarMgr();
  if (!vars) return;
  std::u16string primary;
  if (vars->getString(u"GSPRIMARY", primary) != kRtNorm) primary.clear();
  std::u16string name = primary;
  // The multi-device manager, if present, turns the GSPRIMARY value into the configuration name
  // the device is asked for.
  if (IOrvaMultiDeviceManager* devices = manager->multiDeviceManager()) name = devices->configurationName(primary);
  int32_t debug = 0;
  if (vars->getInt(u"DISPDEBUGINFO", debug) == kRtNorm) setDebugInfo(unsigned(debug));
  // selectConfiguration recorded the translated name; on success the host's own GSPRIMARY value
  // replaces it. On failure the ORVA configuration is tried, and its result is not checked.
  if (selectConfiguration(OdString(name.c_str()), 0)) m_configurationName = OdString(primary.c_str());
  else selectConfiguration(OdString(u"ORVA"), 0);
}

// ---------------------------------------------------------------- state, background, palette

bool OvGsLayout::isActiveLayout() {
  // An error while asking the surface counts as not active, so the operations guarded by this do
  // nothing instead of throwing.
  try {
    return m_surface && m_surface->activeLayout().get() == this;
  } catch (...) {
    return false;
  }
}
bool OvGsLayout::isActiveAndReady() { return m_surface && m_surface->isActiveSurface() && isActiveLayout(); }

OdString OvGsLayout::layoutName() {
  if (m_layoutDevice.isNull()) return OdString();
  OdDbObjectPtr object = m_layoutDevice->layoutId().openObject();
  if (object.isNull()) return OdString();
  OdDbLayoutPtr layout = object;  // another class is the class error
  return layout->getLayoutName();
}

ODCOLORREF OvGsLayout::backgroundColor() {
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  int32_t value = 0;
  if (!vars || vars->getInt(u"BKGCOLOR", value) != kRtNorm) return 0;
  OdCmColor color;
  color.setColor(OdUInt32(value));
  const OdInt16 index = color.colorIndex();
  // Only indexes 1 to 255 name a colour of their own; 0 (by block) and 256 (by layer) give black,
  // like a missing or unreadable variable.
  if (index < 1 || index > 255) return 0;
  return ODRGB(color.red(), color.green(), color.blue());
}

const OdUInt32* OvGsLayout::borderPalette() {
  const ODCOLORREF c = backgroundColor();
  // The OR has bit 0x80 set as soon as one component is 128 or more: (0, 0, 130) takes the light
  // palette, (100, 100, 100) the dark one.
  return ((ODGETRED(c) | ODGETGREEN(c) | ODGETBLUE(c)) & 0x80) ? odcmAcadLightPalette() : odcmAcadDarkPalette();
}

void OvGsLayout::givePalette() {
  if (m_layoutDevice.isNull()) return;
  ODCOLORREF palette[256];
  const OdUInt32* border = borderPalette();
  // The kit's palettes are 0x00RRGGBB; devices take colour references.
  for (int i = 0; i < 256; ++i) palette[i] = odgsColorRef(border[i]);
  // Set after the loop, which has filled entry 0 from the border palette.
  palette[0] = backgroundColor();
  m_layoutDevice->setLogicalPalette(palette, 256);
}

OdIntPtr OvGsLayout::syncPalette() {
  if (m_device.isNull()) return 0;
  IOrvaSysvarManager* vars = OvGsSystemManagerImpl::object()->sysVarMgr();
  if (!vars) return 0;
  int32_t tilemode = 1, color = 0;
  vars->getInt(u"TILEMODE", tilemode);
  // The value read only decides whether to go on; givePalette reads the background colour itself.
  if (vars->getInt(tilemode != 0 ? u"BKGCOLOR" : u"PSPACEPCOLOR", color) != kRtNorm) return 0;
  // The device interface keeps no highlight background colour of its own: the palette is all it takes.
  givePalette();
  return 1;
}

// ---------------------------------------------------------------- base forms of the virtual operations

void OvGsLayout::updateBackground() {}
OdDbObjectId OvGsLayout::layoutId() { return m_layoutDevice.isNull() ? OdDbObjectId() : m_layoutDevice->layoutId(); }
OdGsViewPtr OvGsLayout::addViewportView(OdDbObject*) { return OdGsViewPtr(); }
OdDbObjectId OvGsLayout::viewportAtPoint(const OdGePoint2d&) { return OdDbObjectId(); }
bool OvGsLayout::viewportsAtPoint(const OdGePoint2d&, OdArray<OdDbObjectId>&) { return false; }
void OvGsLayout::setActiveView(OdGsView*) {}
unsigned OvGsLayout::storedValue() { return unsigned(m_storedValue); }
void OvGsLayout::updateViewportBorders() {}
OdGsViewPtr OvGsLayout::overallView() { return OdGsViewPtr(); }
OdGsViewPtr OvGsLayout::activeView() {
  return m_layoutDevice.isNull() ? OdGsViewPtr() : OdGsViewPtr(m_layoutDevice->activeView());
}
void OvGsLayout::updateUcsIcon(bool) {}
int OvGsLayout::spaceKind() { return 2; }
// Both factories treat false as a failed creation, so a layout class has to override this to be
// built at all.
bool OvGsLayout::setupViews() { return false; }
OdGsViewPtr OvGsLayout::viewOfViewport(int) { return OdGsViewPtr(); }
bool OvGsLayout::createViewportReactors() { return false; }
OdGsViewPtr OvGsLayout::insertViewportView(OdDbObject* viewport) { return addViewportView(viewport); }

// Draws the layout's own block, found through its layout id; the block argument is not used. False
// means there is no helper or no device view for the active view, or that drawBlock itself said
// so.
bool OvGsLayout::drawBlockInActiveView(OdDbBlockTableRecord*, bool regen) {
  if (m_layoutDevice.isNull()) return false;
  OdDbLayoutPtr layout = m_layoutDevice->layoutId().safeOpenObject();
  OdDbBlockTableRecordPtr block = layout->getBlockTableRecordId().safeOpenObject();
  OvGsView* view = deviceViewOf(m_layoutDevice->activeView());
  return view && view->drawBlock(block->objectId().stub(), regen);
}
