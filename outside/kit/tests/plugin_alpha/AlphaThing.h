// Classes of the test plug-in KitTestAlpha.tx, exported for the plug-ins that build on it.
#pragma once

#include "RxObjectImpl.h"

#define ALPHA_API __attribute__((visibility("default")))

class ALPHA_API AlphaThing : public OdRxObject {
  ODRX_DECLARE_MEMBERS(AlphaThing);

public:
  int value = 0;
  void copyFrom(const OdRxObject* source) override;
};
typedef OdSmartPtr<AlphaThing> AlphaThingPtr;

class ALPHA_API AlphaSub : public AlphaThing {
  ODRX_DECLARE_MEMBERS(AlphaSub);
};
typedef OdSmartPtr<AlphaSub> AlphaSubPtr;
