// Classes of the test plug-in KitTestBeta.tx.
#pragma once

#include "AlphaThing.h"

#define BETA_API __attribute__((visibility("default")))

class BETA_API BetaThing : public AlphaThing {
  ODRX_DECLARE_MEMBERS(BetaThing);
};
typedef OdSmartPtr<BetaThing> BetaThingPtr;

// A protocol that Beta adds to AlphaThing (and so to every class derived from it).
class BETA_API BetaProtocol : public OdRxObject {
  ODRX_DECLARE_MEMBERS(BetaProtocol);

public:
  virtual OdString describe(const OdRxObject* object) const = 0;
};
typedef OdSmartPtr<BetaProtocol> BetaProtocolPtr;
