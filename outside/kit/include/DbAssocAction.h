// Associative actions and networks: an action records whether it is up to date and is evaluated when
// it is not. The kit has no action bodies: an action is evaluated by the AssocActionPE protocol
// extension registered on its class, if any. A network evaluates the actions it owns.
#pragma once

#include "DbObject.h"

enum OdDbAssocStatus {
  kIsUpToDateAssocStatus = 0,
  kChangedDirectlyAssocStatus = 1,
  kChangedTransitivelyAssocStatus = 2,
  kChangedNoDifferenceAssocStatus = 3,
  kFailedToEvaluateAssocStatus = 4,
  kErasedAssocStatus = 5,
  kSuppressedAssocStatus = 6,
  kUnresolvedAssocStatus = 7,
};

// Told of an evaluation; the kit passes it through and calls nothing on it.
class OdDbAssocEvaluationCallback;

class ORVA_KIT_API OdDbAssocAction : public OdDbObject {
  ODRX_DECLARE_MEMBERS(OdDbAssocAction);

public:
  OdDbAssocAction();
  ~OdDbAssocAction() override;

  OdDbAssocStatus status() const;
  // Needs write. With notifyOwningNetwork a status other than up to date marks the owning network
  // changed transitively (opened for write, so its database's reactors hear of it). setInOwnedActions
  // is for networks: their actions take the status too.
  OdResult setStatus(OdDbAssocStatus newStatus, bool notifyOwningNetwork = true, bool setInOwnedActions = false);
  OdDbObjectId owningNetwork() const;

  // Needs write. The status becomes up to date, then the action's own evaluation runs and may set
  // another status. Errors thrown by a protocol extension leave here.
  void evaluate(OdDbAssocEvaluationCallback* callback);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
  // The action's own evaluation: hands the action to its class's AssocActionPE, if there is one.
  virtual void evaluateOverride(OdDbAssocEvaluationCallback* callback);
  virtual void setStatusOfOwned(OdDbAssocStatus newStatus);

private:
  friend class OdDbAssocNetwork;
  OdDbAssocStatus m_status = kIsUpToDateAssocStatus;
  OdDbObjectId m_network;
};
typedef OdSmartPtr<OdDbAssocAction> OdDbAssocActionPtr;

class ORVA_KIT_API OdDbAssocNetwork : public OdDbAssocAction {
  ODRX_DECLARE_MEMBERS(OdDbAssocNetwork);

public:
  OdDbAssocNetwork();
  ~OdDbAssocNetwork() override;

  const OdDbObjectIdArray& getActions() const;
  // Needs write on both; the action must be in the network's database. It becomes owned by the network.
  OdResult addAction(OdDbAssocAction* action);

  OdResult dwgInFields(OdDbDwgFiler* filer) override;
  void dwgOutFields(OdDbDwgFiler* filer) const override;

protected:
  // Evaluates each owned action that is not up to date; the network stays out of date when one does.
  void evaluateOverride(OdDbAssocEvaluationCallback* callback) override;
  void setStatusOfOwned(OdDbAssocStatus newStatus) override;

private:
  OdDbObjectIdArray m_actions;
};
typedef OdSmartPtr<OdDbAssocNetwork> OdDbAssocNetworkPtr;

// The evaluation of actions of a class that has no action body (registered on the action's class).
class ORVA_KIT_API AssocActionPE : public OdRxObject {
  ODRX_DECLARE_MEMBERS(AssocActionPE);

public:
  virtual void evaluate(OdDbAssocAction* action) = 0;
};
typedef OdSmartPtr<AssocActionPE> AssocActionPEPtr;
