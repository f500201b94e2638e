// Associative actions, networks and 2D constraint groups: their classes, status and evaluation.
#include <mutex>

#include "../ent/EntCommon.h"
#include "../rx/RxClassGroup.h"
#include "AssocInternal.h"
#include "DbAssoc2dConstraintGroup.h"

// Registers the associative classes as one group and gives actions and networks their status,
// evaluation and storage. Two links tie them together: a network lists its actions in m_actions,
// and an action names its network in m_network; addAction sets both. Status changes climb through
// m_network when notification is asked for, while evaluation and statuses for owned actions travel
// down through m_actions. The evaluation work itself is left to an AssocActionPE found on the
// action's class.
#define ASSOC_DB_CONSTR(ClassName) (OdRxObjectPtr(new ClassName, kOdRxObjAttach))

// A row gives class, parent, pseudo-constructor and DXF name. Parents come before their children,
// and new rows must keep to that. The rows with EMPTY_CONSTR cannot be created through their
// descriptor: their pseudo-constructor answers a null pointer.
#define KITASSOC_CLASSES(X)                                                               \
  X(OdDbAssocAction, OdDbObject, ASSOC_DB_CONSTR, u"ACDBASSOCACTION")                    \
  X(OdDbAssocNetwork, OdDbAssocAction, ASSOC_DB_CONSTR, u"ACDBASSOCNETWORK")              \
  X(OdDbAssoc2dConstraintGroup, OdDbAssocAction, ASSOC_DB_CONSTR, u"ACDBASSOC2DCONSTRAINTGROUP") \
  X(AssocActionPE, OdRxObject, EMPTY_CONSTR, u"")                                         \
  X(OdConstraintGroupNode, OdRxObject, EMPTY_CONSTR, u"")                                 \
  X(OdConstrainedGeometry, OdConstraintGroupNode, EMPTY_CONSTR, u"")                      \
  X(OdConstrainedPoint, OdConstrainedGeometry, EMPTY_CONSTR, u"")                         \
  X(OdConstrainedImplicitPoint, OdConstrainedPoint, EMPTY_CONSTR, u"")                    \
  X(OdConstrainedCurve, OdConstrainedGeometry, EMPTY_CONSTR, u"")                         \
  X(OdConstrainedCircle, OdConstrainedCurve, EMPTY_CONSTR, u"")                           \
  X(OdConstrainedArc, OdConstrainedCircle, EMPTY_CONSTR, u"")                             \
  X(OdConstrainedLine, OdConstrainedCurve, EMPTY_CONSTR, u"")                             \
  X(OdConstrainedConstructionLine, OdConstrainedLine, EMPTY_CONSTR, u"")                  \
  X(OdConstrainedBoundedLine, OdConstrainedLine, EMPTY_CONSTR, u"")                       \
  X(OdGeomConstraint, OdConstraintGroupNode, EMPTY_CONSTR, u"")                           \
  X(OdEqualRadiusConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                         \
  X(OdEqualLengthConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                         \
  X(OdPointCoincidenceConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                    \
  X(OdDistanceConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                            \
  X(OdColinearConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                            \
  X(OdTangentConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                             \
  X(OdPerpendicularConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                       \
  X(OdPointCurveConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                          \
  X(OdParallelConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")                            \
  X(OdFixedConstraint, OdGeomConstraint, EMPTY_CONSTR, u"")

#define KITASSOC_DEFINE(ClassName, Parent, Constr, Dxf) \
  KIT_DEFINE_DB_GROUP_MEMBERS(ClassName, Parent, kitassoc::ensureClasses, Constr, Dxf)
KITASSOC_CLASSES(KITASSOC_DEFINE)

namespace {
std::recursive_mutex g_lock;
KIT_DEFINE_CLASS_GROUP(g_classes, KITASSOC_CLASSES);
}  // namespace

void kitassoc::ensureClasses() {
  // OdRxObject and OdDbObject are the parents outside the list, so registration has to wait until
  // both have descriptors.
  if (g_classes.ensure(g_lock, [] { return OdRxObject::desc() && OdDbObject::desc(); })) {
    static kitrx::UnregisterAtExit unregisterAtExit{g_classes};
  }
}

namespace {
kitrx::RegisterAtLoad g_atLoad(&kitassoc::ensureClasses);
}  // namespace

// ---- actions

OdDbAssocAction::OdDbAssocAction() = default;
OdDbAssocAction::~OdDbAssocAction() = default;

OdDbAssocStatus OdDbAssocAction::status() const {
  assertReadEnabled();
  return m_status;
}

OdDbObjectId OdDbAssocAction::owningNetwork() const {
  assertReadEnabled();
  return m_network;
}

// The own status is stored first, then passed down, then reported up. With network A inside
// network B, both up to date, marking an action of A as changed with notification sets A to
// kChangedTransitivelyAssocStatus, and A's own call does the same to B. Becoming up to date is not
// reported upwards. The result is eOk even when the network can't be opened.
OdResult OdDbAssocAction::setStatus(OdDbAssocStatus newStatus, bool notifyOwningNetwork, bool setInOwnedActions) {
  assertWriteEnabled();
  m_status = newStatus;
  if (setInOwnedActions) setStatusOfOwned(newStatus);
  if (notifyOwningNetwork && newStatus != kIsUpToDateAssocStatus && !m_network.isNull()) {
    OdDbObjectPtr object;
    if (m_network.openObject(object, OdDb::kForWrite) == eOk) {
      OdDbAssocNetworkPtr network = OdDbAssocNetwork::cast(object);
      // A network that is already out of date is left alone, which keeps its more specific status
      // and ends the climb there.
      if (network && network->m_status == kIsUpToDateAssocStatus)
        network->setStatus(kChangedTransitivelyAssocStatus, true, false);
    }
  }
  return eOk;
}

// A plain action owns no others, so there is nothing to pass on; OdDbAssocNetwork has its own
// version.
void OdDbAssocAction::setStatusOfOwned(OdDbAssocStatus) {}

void OdDbAssocAction::evaluate(OdDbAssocEvaluationCallback* callback) {
  assertWriteEnabled();
  // Set before the override runs, so that the override can replace it with a worse status. Setting
  // it afterwards would hide what a network takes over from its actions.
  m_status = kIsUpToDateAssocStatus;
  evaluateOverride(callback);
}

void OdDbAssocAction::evaluateOverride(OdDbAssocEvaluationCallback*) {
  // The cast goes through queryX, so it finds an extension registered for AssocActionPE on the
  // action's class or a parent class. Without one nothing is computed and the action still counts
  // as up to date.
  AssocActionPEPtr pe = AssocActionPE::cast(this);
  if (pe) pe->evaluate(this);
}

// Reads in the order dwgOutFields writes: base fields, version, status, network. The values stay
// in locals until they have been checked, so a failure here leaves m_status and m_network as they
// were.
OdResult OdDbAssocAction::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbObject::dwgInFields(filer);
  if (r != eOk || (r = kitent::readVersion(filer, 1)) != eOk) return r;
  const OdInt16 status = filer->rdInt16();
  const OdDbObjectId network = filer->rdSoftPointerId();
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  // Checked before the cast, so that a number outside the enumeration never becomes a status. The
  // filer's own error has been reported first.
  if (status < kIsUpToDateAssocStatus || status > kUnresolvedAssocStatus) return eInvalidInput;
  m_status = OdDbAssocStatus(status);
  m_network = network;
  return eOk;
}

void OdDbAssocAction::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbObject::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrInt16(OdInt16(m_status));
  // A soft pointer, because the action only refers to its network; ownership is written from the
  // other side, as the network's hard ownership ids.
  filer->wrSoftPointerId(m_network);
}

// ---- networks

OdDbAssocNetwork::OdDbAssocNetwork() = default;
OdDbAssocNetwork::~OdDbAssocNetwork() = default;

// The reference is to the live member, so a later addAction shows through it; copy the array
// before changing the network while looping.
const OdDbObjectIdArray& OdDbAssocNetwork::getActions() const {
  assertReadEnabled();
  return m_actions;
}

// Both objects must be open for writing and in the same database; an action that is in no database
// yet is refused with eWrongDatabase. Adding a known action again answers eOk and changes nothing.
OdResult OdDbAssocNetwork::addAction(OdDbAssocAction* action) {
  if (!action || action == this) return eInvalidInput;
  assertWriteEnabled();
  action->assertWriteEnabled();
  if (!action->database() || action->database() != database()) return eWrongDatabase;
  const OdDbObjectId id = action->objectId();
  for (const OdDbObjectId& known : m_actions)
    if (known == id) return eOk;
  m_actions.push_back(id);
  // This back link is what setStatus follows to tell the network about a change.
  action->m_network = objectId();
  return eOk;
}

void OdDbAssocNetwork::evaluateOverride(OdDbAssocEvaluationCallback* callback) {
  // Loops over a copy, so that an evaluation which changes m_actions does not disturb the loop.
  for (const OdDbObjectId& id : OdDbObjectIdArray(m_actions)) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    OdDbAssocActionPtr action = OdDbAssocAction::cast(object);
    // Only out-of-date actions are evaluated. An owned network is an action too, so evaluate
    // descends into it the same way.
    if (!action || action->m_status == kIsUpToDateAssocStatus) continue;
    action->evaluate(callback);
    // The first action that does not end up to date gives the network its status; later ones do
    // not overwrite it.
    if (action->m_status != kIsUpToDateAssocStatus && m_status == kIsUpToDateAssocStatus) m_status = action->m_status;
  }
}

void OdDbAssocNetwork::setStatusOfOwned(OdDbAssocStatus newStatus) {
  for (const OdDbObjectId& id : m_actions) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
    // No notification, since the change comes from this network, but the last argument carries it
    // on into owned networks.
    if (OdDbAssocActionPtr action = OdDbAssocAction::cast(object)) action->setStatus(newStatus, false, true);
  }
}

// The list is built in a local array and replaces m_actions only when all of it has been read; the
// base fields have already been taken over by then.
OdResult OdDbAssocNetwork::dwgInFields(OdDbDwgFiler* filer) {
  OdResult r = OdDbAssocAction::dwgInFields(filer);
  if (r != eOk || (r = kitent::readVersion(filer, 1)) != eOk) return r;
  const OdInt32 n = filer->rdInt32();
  if (n < 0) return eInvalidInput;
  OdDbObjectIdArray actions;
  // Each id takes bytes of the data, so a count larger than the data ends in the filer's error.
  for (OdInt32 i = 0; i < n && filer->filerStatus() == eOk; ++i) {
    const OdDbObjectId id = filer->rdHardOwnershipId();
    // Null ids are dropped, so the array can be shorter than the stored count: a count of 3 with
    // one null id gives 2 actions, and saving then writes 2.
    if (!id.isNull()) actions.push_back(id);
  }
  if (filer->filerStatus() != eOk) return filer->filerStatus();
  m_actions = actions;
  return eOk;
}

void OdDbAssocNetwork::dwgOutFields(OdDbDwgFiler* filer) const {
  OdDbAssocAction::dwgOutFields(filer);
  kitent::writeVersion(filer, 1);
  filer->wrInt32(OdInt32(m_actions.size()));
  for (const OdDbObjectId& id : m_actions) filer->wrHardOwnershipId(id);
}
