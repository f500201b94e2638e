// The per-surface reactors (command stack, transactions, database), the layouts' device reactor, and the
// lists of entities a transaction changed.
#include "OvGsSurfaceReactors.h"

#include "DbBlockTableRecord.h"
#include "DbEntity.h"
#include "DbVertex.h"
#include "DbViewport.h"
#include "GiWorldDraw.h"
#include "OrvaCommon.h"
#include "OrvaInterfaces.h"
#include "OvGsDrawingSurfaceImpl.h"
#include "OvGsLayout.h"
#include "OvGsSystemManager.h"
#include "RxObjectImpl.h"
#include "win/env.h"

// Database changes reach the surface by two routes. Normally a change only marks a refresh as
// pending; during a real-time operation redrawAtOnce draws it immediately, or lists it while a
// transaction is ending. The list lives on a stack that transactionAboutToEnd puts on the surface
// and transactionEnded takes off, draws and deletes. Separately, the device reactor passes view
// notices on to the manager's reactors, and the command reactor keeps hold of a few named
// commands.
ODRX_CONS_DEFINE_MEMBERS(OvGsDbTransactionReactor, OdDbTransactionReactor, RXIMPL_CONSTR)
ODRX_NO_CONS_DEFINE_MEMBERS(OvGsDeviceReactor, OdRxObject)

namespace {
// The position of a name is also the slot of its command in the commands array, so the order must
// match the indices used in the constructor.
const char16_t* const kWatchedCommands[6] = {u"_VPORTS", u"_VIEWPORT", u"_UCS", u"_SAVE", u"_LIMITS", u"_OPEN"};

// An inverted box, with its minimum above its maximum, stands for "nothing yet", so the first real
// box united with it replaces it whole.
OdGeExtents3d invalidExtents() { return OdGeExtents3d(OdGePoint3d(1e20, 1e20, 1e20), OdGePoint3d(-1e20, -1e20, -1e20)); }

// One inverted axis is enough to make the whole box count as empty.
bool isInvalid(const OdGeExtents3d& e) {
  const OdGePoint3d &lo = e.minPoint(), &hi = e.maxPoint();
  return lo.x > hi.x || lo.y > hi.y || lo.z > hi.z;
}
}  // namespace

// ---------------------------------------------------------------- drawable object list and stack

OvGsDrawableObjectListPtr OvGsDrawableObjectList::createObject() {
  return OdRxObjectImpl<OvGsDrawableObjectList>::createObject();
}

bool OvGsDrawableObjectList::subWorldDraw(OdGiWorldDraw* worldDraw) const {
  for (const OdDbObjectId& id : *this) {
    OdDbObjectPtr object = id.openObject();
    // An id that no longer opens is skipped, so an object erased since it was listed does not stop
    // the rest from being drawn.
    if (!object.isNull()) worldDraw->geometry().draw(object.get());
  }
  return true;
}

// Grows a to enclose b, where an empty box changes nothing. For example, (0,0,0)-(2,2,0) with
// (1,-1,0)-(5,1,3) gives (0,-1,0)-(5,2,3).
void ovgsUniteExtents(OdGeExtents3d& a, const OdGeExtents3d& b) {
  if (isInvalid(a)) {
    a = b;
    return;
  }
  if (isInvalid(b)) return;
  const OdGePoint3d &alo = a.minPoint(), &ahi = a.maxPoint(), &blo = b.minPoint(), &bhi = b.maxPoint();
  a.set(OdGePoint3d(std::min(alo.x, blo.x), std::min(alo.y, blo.y), std::min(alo.z, blo.z)),
        OdGePoint3d(std::max(ahi.x, bhi.x), std::max(ahi.y, bhi.y), std::max(ahi.z, bhi.z)));
}

OdResult OvGsDrawableObjectList::listExtents(OdGeExtents3d& extents) const {
  OdGeExtents3d all = invalidExtents();
  for (const OdDbObjectId& id : *this) {
    OdDbEntityPtr entity = id.safeOpenObject();  // another class is the class error
    OdGeExtents3d box = invalidExtents();
    // The result code is not looked at: a box that is still inverted after the call adds nothing
    // to the union.
    entity->getGeomExtents(box);
    ovgsUniteExtents(all, box);
  }
  // An empty list yields the inverted box together with eOk, so callers have to test the box
  // itself.
  extents = all;
  return eOk;
}

// Each list is drawn as a single drawable, whose subWorldDraw walks its ids. The modified objects
// come first, then the erased kind and last the dragged kind; lists that were never created are
// skipped.
void OvGsTransactedObjectStack::flush() {
  if (!m_surface) return;
  IOrvaDraw* draw = m_surface;
  if (!modifiedList.isNull()) draw->drawDrawable(modifiedList.get(), OvGsLayout::kPlain, false);
  if (!secondList.isNull()) draw->drawDrawable(secondList.get(), OvGsLayout::kErase, false);
  if (!thirdList.isNull()) draw->drawDrawable(thirdList.get(), OvGsLayout::kDragged, false);
}

// ---------------------------------------------------------------- command reactor

OvGsCommandReactor::OvGsCommandReactor() {
  OdEdCommandStack* stack = odedRegCmds();
  // Without a command stack the slots stay empty, and commandAdded can still fill them later.
  if (!stack) return;
  for (int i : {0, 1, 2, 3, 5}) commands[i] = stack->lookupCmd(OdString(kWatchedCommands[i]), 3);
}

OvGsCommandReactor::~OvGsCommandReactor() {
  for (int i = 5; i >= 0; --i) commands[i].release();
}

// Names are compared without regard to case. A slot already taken keeps its command, so a second
// command of the same name does not displace the first.
void OvGsCommandReactor::commandAdded(OdEdCommand* command) {
  if (!command) return;
  const OdString name = command->globalName();
  for (int i = 0; i < 6; ++i) {
    if (name.iCompare(OdString(kWatchedCommands[i])) != 0) continue;
    if (commands[i].isNull()) commands[i] = command;
    return;
  }
}

// Lets go of the command in every slot that holds it, so this reactor does not keep a removed
// command alive.
void OvGsCommandReactor::commandWillBeRemoved(OdEdCommand* command) {
  for (OdEdCommandPtr& held : commands)
    if (held.get() == command) held.release();
}

// ---------------------------------------------------------------- transaction reactor

bool OvGsDbTransactionReactor::serves() const {
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  return manager->automaticUpdate() && surface && surface->isReady() && surface->isActiveSurface();
}

void OvGsDbTransactionReactor::transactionAboutToEnd(OdDbDatabase*) {
  // An existing stack is kept, so what it has already gathered is not lost or leaked.
  if (serves() && !surface->transactedObjectStack()) surface->setTransactedObjectStack(new OvGsTransactedObjectStack(surface));
}

void OvGsDbTransactionReactor::transactionEnded(OdDbDatabase*) {
  if (!serves() || !surface->transactedObjectStack()) return;
  OvGsTransactedObjectStack* stack = surface->transactedObjectStack();
  // Detached before it is drawn: a change reported during the flush then finds no stack and is not
  // added to a list that is being walked. The stack is deleted afterwards even when drawing
  // throws.
  surface->setTransactedObjectStack(nullptr);
  try {
    stack->flush();
  } catch (...) {
  }
  delete stack;
}

// ---------------------------------------------------------------- database reactor

void OvGsDatabaseReactor::objectAppended(const OdDbDatabase*, const OdDbObject*) {
  if (surface) surface->setRefreshPending();
}
void OvGsDatabaseReactor::objectUnAppended(const OdDbDatabase*, const OdDbObject*) {
  if (surface) surface->setRefreshPending();
}
void OvGsDatabaseReactor::objectReAppended(const OdDbDatabase*, const OdDbObject*) {
  if (surface) surface->setRefreshPending();
}
void OvGsDatabaseReactor::objectErased(const OdDbDatabase*, const OdDbObject*, bool) {
  if (surface) surface->setRefreshPending();
}

void OvGsDatabaseReactor::objectModified(const OdDbDatabase* database, const OdDbObject* object) {
  const bool standalone = _wgetenv(u"ACSTANDALONE") != nullptr;
  if (!surface) return;
  // Drawing at once is limited to real-time operations. If the ACSTANDALONE environment variable
  // exists, whatever its value, the change waits for the ordinary refresh even then.
  if (!OrvaSharedGlobals::GetIsInsideRealTime() || standalone) {
    surface->setRefreshPending();
    return;
  }
  redrawAtOnce(database, object);
}

// A change during a real-time view operation is drawn now: only an entity of a space, changed in its
// graphics, while nothing else draws.
void OvGsDatabaseReactor::redrawAtOnce(const OdDbDatabase* database, const OdDbObject* object) {
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  if (!object || database != surface->database() || !manager->automaticUpdate() || !surface->isReady()) return;
  const OdDbEntity* entity = OdDbEntity::cast(object).get();
  // The kit keeps no separate mark for a change of graphics: any change counts.
  if (!entity || entity->isErased() || !entity->isModified() || entity->isNewObject() ||
      OdDb2dVertex::cast(object).get())
    return;
  if (object->isA() == OdDbBlockTableRecord::desc()) return;
  // A changed paper viewport has nothing to show while model space is the active space.
  if (OdDbViewport::cast(object).get() && manager->activeSpace() == OvGs::kModelSpace) return;
  try {
    const OdDbObjectId owner = entity->blockId();
    // Only direct members of model or paper space go on; an entity inside another block definition
    // is not drawn by itself.
    if (owner != database->getModelSpaceId() && owner != database->getPaperSpaceId()) return;
    if (IOrvaGlobalVariablesInternal* globals = manager->globalVarService())
      if (globals->isStandalone()) return;
    if (!object->isModified()) return;
    OvGsTransactedObjectStack* stack = surface->transactedObjectStack();
    // Without a stack no transaction is ending, so the object is drawn straight away. With one,
    // its id is listed for the flush, which is why the object must be persistent: the list stores
    // ids, not objects.
    if (!stack) {
      static_cast<IOrvaDraw*>(surface)->drawDrawable(const_cast<OdDbObject*>(object), OvGsLayout::kPlain, false);
    } else if (object->isPersistent()) {
      if (stack->modifiedList.isNull()) stack->modifiedList = OvGsDrawableObjectList::createObject();
      stack->modifiedList->append(object->objectId());
    }
    // Runs on both paths, so the active view is redrawn even when the object was only listed.
    if (IOrvaViewInternal* view = manager->activeView()) view->redraw(true);
  } catch (...) {
  }
}

void OvGsDatabaseReactor::headerSysVarWillChange(const OdDbDatabase* database, const OdString& name) {
  OvGsSystemManagerImpl::object()->sysVarWillChange(database, name);
}
void OvGsDatabaseReactor::headerSysVarChanged(const OdDbDatabase* database, const OdString& name) {
  OvGsSystemManagerImpl::object()->sysVarChanged(database, name);
}

// Reacts only to the surface's own database. The reactor is taken off the database first, then the
// surface is closed, and last it forgets the database. The surface pointer is held in a local so
// that the final call does not depend on this reactor's member after the close.
void OvGsDatabaseReactor::goodbye(const OdDbDatabase* database) {
  if (!surface || !database || database != surface->database()) return;
  OvGsDatabaseReactorPtr self(this);  // the surface's close lets go of its reference
  if (IOrvaReactorServices* services = OvGsSystemManagerImpl::object()->reactorServices())
    services->removeDatabaseReactor(const_cast<OdDbDatabase*>(database), this);
  OvGsDrawingSurfaceImpl* own = surface;
  own->close();
  own->forgetDatabase(database);
}

// ---------------------------------------------------------------- device reactor

void OvGsDeviceReactor::tell(OdGsView* view, void (OvGsReactor::*notice)(const OdGsView*)) {
  if (!layout || module.isNull()) return;
  OdGsView* own = layout->deviceViewOf(view);
  if (!own) return;
  OvGsSystemManagerImpl* manager = OvGsSystemManagerImpl::object();
  for (int i = 0; i < manager->numOfReactors(); ++i) (manager->getReactor(i).get()->*notice)(own);
}
void OvGsDeviceReactor::viewWillUpdate(OdGsView* view) { tell(view, &OvGsReactor::viewWillUpdate); }
void OvGsDeviceReactor::viewUpdated(OdGsView* view) { tell(view, &OvGsReactor::viewUpdated); }
void OvGsDeviceReactor::viewWillBeDestroyed(OdGsView* view) { tell(view, &OvGsReactor::viewWillBeDestroyed); }

OdRxClass* OvGsDeviceReactorService::OvGsDeviceReactorDesc() { return OvGsDeviceReactor::desc(); }
