// The run-time class members of the exported Gs classes and their few bodies.
#include <cmath>

#include "OvDbGsPath.h"
#include "OvGiContextForDbDatabase.h"
#include "OvPsPlotStyleServices.h"
#include "RxDynamicLinker.h"
#include "OvGsClasses.h"
#include "OvGsDrawingSurface.h"
#include "OvGsSelector.h"
#include "OvGsSystemManager.h"
#include "OvGsTransientGraphics.h"

// Defines the run-time class data of the Gs classes and gives the base classes neutral bodies such
// as empty hooks, null handles and zero counts. The working code sits mainly in the view's pixel
// density, in the database context's text, abort and plot style handling, and in the path nodes.
// The two abort flags are static, so one setter call changes the answer of every context. Path
// nodes are linked from leaf to root and are freed by walking those parent links.
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsView, OdGsView)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsDevice, OdGsDevice)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsModel, OdGsModel)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsManager, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsModule, OdGsModule)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsClassFactory, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsReactor, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsDrawingSurface, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OvGsGraphicManager, OdRxObject, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsTransientGraphics, OdGiDrawable)
ODRX_CONS_DEFINE_MEMBERS(OvGiContextForDbDatabase, OdGiContextForDbDatabase, RXIMPL_CONSTR)

// ---------------------------------------------------------------- view

OvGsView::OvGsView() = default;
OvGsView::~OvGsView() = default;
void OvGsView::setAlternateLinetypeScaleMultiplier(double) {}
void OvGsView::asyncSelect(const OdGsDCPoint*, int, OdGsSelectionReactor*, unsigned, unsigned, bool&, OdGsView::SelectionMode) {}
void OvGsView::addBackgroundDrawable(OdGiDrawable*, OdGsModel*) {}
void OvGsView::removeBackgroundDrawable(OdGiDrawable*) {}

// Gives pixels per drawing unit on each axis: the screen extent over the field size, scaled by the
// viewport's span. With a screen rectangle 800 wide, a field width of 40 and a viewport from 0 to
// 0.5, x is 800 / 40 * 0.5 = 10. The point is not used, so the answer is the same across the view.
void OvGsView::getNumPixelsInUnitSquare(const OdGePoint3d&, OdGePoint2d& pixels, bool) const {
  OdGePoint2d ll, ur;
  getViewport(ll, ur);
  OdGsDCRectDouble screen;
  getViewport(screen);
  // The absolute value is needed because a device rectangle may run from bottom to top, which
  // makes max minus min negative.
  pixels.x = std::fabs((screen.m_max.x - screen.m_min.x) / fieldWidth() * (ur.x - ll.x));
  pixels.y = std::fabs((screen.m_max.y - screen.m_min.y) / fieldHeight() * (ur.y - ll.y));
}

// ---------------------------------------------------------------- device, model, the rest

OvGsDevice::OvGsDevice() = default;
OvGsDevice::~OvGsDevice() = default;
HDC OvGsDevice::getDrawDC() { return nullptr; }
void OvGsDevice::ResetSelectedSubentities() {}
void OvGsDevice::AddSelectionInformation(const OdGiPathNode*) {}
int OvGsDevice::GetSelectedSubentities(OdArray<OdDbObjectId>&) { return 0; }
void OvGsDevice::SetMinDepth(double) {}
void OvGsDevice::SetMinDepthEnabled(bool) {}
double OvGsDevice::GetMinDepth() { return 0.0; }
void OvGsDevice::eraseFromTemporaryView(const OvArray<OdGiDrawable*>*, OdGsView*) {}
void OvGsDevice::createBlockTableCaches(OdDbDatabase*) {}
void OvGsDevice::deviceMadeActive() {}

OvGsModel::OvGsModel() = default;
OvGsModel::~OvGsModel() = default;
// Runs the function at once on the calling thread and hands data through unchanged. A null
// function is ignored.
void OvGsModel::executeInGsContext(void (*function)(void*), void* data) {
  if (function) function(data);
}

OvGsManager::OvGsManager() = default;
OvGsManager::~OvGsManager() = default;
OvGsClassFactory::OvGsClassFactory() = default;
OvGsClassFactory::~OvGsClassFactory() = default;
OvGsModule::OvGsModule() = default;
OvGsModule::~OvGsModule() = default;

OvGsReactor::OvGsReactor() = default;
OvGsReactor::~OvGsReactor() = default;
void OvGsReactor::drawingSurfaceCreated(OvGsDrawingSurface*) {}
void OvGsReactor::drawingSurfaceInvalidated(OvGsDrawingSurface*) {}
void OvGsReactor::drawingSurfaceWillBeDestroyed(OvGsDrawingSurface*) {}
void OvGsReactor::viewWillBeInactive(const OdGsView*) {}
void OvGsReactor::viewMadeActive(const OdGsView*) {}
void OvGsReactor::layoutWillBeInactive(const OdString&) {}
void OvGsReactor::layoutMadeActive(const OdString&) {}
void OvGsReactor::viewWillUpdate(const OdGsView*) {}
void OvGsReactor::viewUpdated(const OdGsView*) {}
void OvGsReactor::viewMatrixChanged(const OdGsView*) {}
void OvGsReactor::viewWillBeDestroyed(const OdGsView*) {}
void OvGsReactor::gsToBeUnloaded() {}

OvGsDrawingSurface::OvGsDrawingSurface() = default;
OvGsDrawingSurface::~OvGsDrawingSurface() = default;

OvGsGraphicManager::OvGsGraphicManager() = default;
OvGsGraphicManager::~OvGsGraphicManager() = default;
OdRxObjectPtr OvGsGraphicManager::graphicOperation1() { return OdRxObjectPtr(); }
OdRxObjectPtr OvGsGraphicManager::graphicOperation2() { return OdRxObjectPtr(); }

OvGsConfig::OvGsConfig() = default;
OvGsConfig::OvGsConfig(const OvGsConfig&) {}
OvGsConfig& OvGsConfig::operator=(const OvGsConfig&) { return *this; }
OvGsConfig::~OvGsConfig() = default;

// ---------------------------------------------------------------- Gi context

bool OvGiContextForDbDatabase::m_bRegenAbort = false;
bool OvGiContextForDbDatabase::m_bIgnoreAbortForSwapBuffers = false;

OvGiContextForDbDatabase::OvGiContextForDbDatabase() = default;
OvGiContextForDbDatabase::~OvGiContextForDbDatabase() = default;
// The qualified name makes a non-virtual call, so the drawing and extents functions here use the
// OdGiDefaultContext bodies directly, whatever a class between the two overrides. An unqualified
// call with the same arguments would recurse.
void OvGiContextForDbDatabase::drawShape(OdGiCommonDraw* d, OdGePoint3d& p, int n, const OdGiTextStyle* s) {
  OdGiDefaultContext::drawShape(d, p, n, s);
}
void OvGiContextForDbDatabase::drawText(OdGiCommonDraw* d, OdGePoint3d& p, double h, double w, double o, const OdString& t) {
  OdGiDefaultContext::drawText(d, p, h, w, o, t);
}
void OvGiContextForDbDatabase::drawText(OdGiCommonDraw* d, OdGePoint3d& p, const OdChar* t, OdInt32 n,
                                        const OdGiTextStyle* s, OdUInt32 f) {
  OdGiDefaultContext::drawText(d, p, t, n, s, f);
}
void OvGiContextForDbDatabase::textExtentsBox(const OdGiTextStyle& s, const OdChar* t, int n, OdUInt32 f,
                                              OdGePoint3d& lo, OdGePoint3d& hi, OdGePoint3d* end) {
  OdGiDefaultContext::textExtentsBox(s, t, n, f, lo, hi, end);
}
void OvGiContextForDbDatabase::shapeExtentsBox(const OdGiTextStyle& s, int n, OdGePoint3d& lo, OdGePoint3d& hi) {
  OdGiDefaultContext::shapeExtentsBox(s, n, lo, hi);
}
// The shared flag is tested first; the base class is asked only while it is false.
bool OvGiContextForDbDatabase::regenAbort() const { return m_bRegenAbort || OdGiContext::regenAbort(); }
bool OvGiContextForDbDatabase::ignoreRegenAbort() const { return m_bIgnoreAbortForSwapBuffers; }
// Replaces the context's plot styles from a stream; a null stream removes them. Errors are thrown
// before setPlotStyleTable is reached, so a failed load leaves the earlier table in place.
void OvGiContextForDbDatabase::loadPlotStyleTable(OdStreamBuf* stream) {
  if (!stream) {
    setPlotStyleTable(nullptr, kPsNone);
    return;
  }
  OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(u"OrvaPlotStyleServices.orx"), true);
  OvPsPlotStyleServicesPtr services = OvPsPlotStyleServices::cast(module.get());
  if (services.isNull()) throw OdError(eNotApplicable);
  OvPsPlotStyleTablePtr table = services->loadPlotStyleTable(stream);
  if (table.isNull()) throw OdError(eInvalidInput);
  // A table with colour-index entries selects by-colour styles, any other by-name styles.
  setPlotStyleTable(table.get(), table->isAciTableAvailable() ? kPsByColor : kPsByName);
}
void OvGiContextForDbDatabase::setRegenAbort(bool abort) { m_bRegenAbort = abort; }
void OvGiContextForDbDatabase::setIgnoreAbortForSwapBuffer(bool ignore) { m_bIgnoreAbortForSwapBuffers = ignore; }

// ---------------------------------------------------------------- Gs path

const OdGiPathNode* OvDbGsPath::Node::parent() const { return m_parent; }
OdDbStub* OvDbGsPath::Node::persistentDrawableId() const { return m_persistentId; }
const OdGiDrawable* OvDbGsPath::Node::transientDrawable() const { return m_transientDrawable.get(); }
OdGsMarker OvDbGsPath::Node::selectionMarker() const { return OdGsMarker(m_selectionMarker); }

// The caller owns the returned node and frees it, with its parents, through freeChain.
OvDbGsPath::Node* OvDbGsPath::addNode(Node* parent, OdDbStub* id, OdGiDrawable* transient) {
  Node* node = new Node;
  node->m_parent = parent;
  node->m_persistentId = id;
  node->m_transientDrawable = transient;
  return node;
}

void OvDbGsPath::freeChain(Node*& head) {
  while (head) {
    Node* node = head;
    // The parent is read before the node is deleted. The loop ends with head null, so calling
    // again on the same head does nothing.
    head = node->m_parent;
    node->m_transientDrawable.release();
    delete node;
  }
}

// Builds a two-node path, block first, and returns the entity's node, whose parent is the block's.
// An entity with an object id is named by that id alone; one without is held as a transient
// drawable instead. A null entity gives a node with neither.
OvDbGsPath::Node* OvDbGsPath::entityPath(const OdDbObjectId& blockId, OdDbEntity* entity) {
  Node* chain = nullptr;
  try {
    chain = addNode(nullptr, blockId.stub(), nullptr);
    const bool resident = entity && !entity->objectId().isNull();
    chain = addNode(chain, entity ? entity->objectId().stub() : nullptr, resident ? nullptr : entity);
  } catch (...) {
    // If making the second node throws, chain still points to the block's node, so that node is
    // freed here before the error goes on.
    freeChain(chain);
    throw;
  }
  return chain;
}
