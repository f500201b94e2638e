// The kit started with the base plug-in and the classes of bars placed in formwork elements registered,
// as the benchmarks that build such drawings in memory need them.
#pragma once

#include "OdaKit.h"
#include "RxDynamicLinker.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarRowReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcOwner.h"

namespace orvabench {

inline void startFormworkBars() {
  odInitialize(nullptr);
  odrxDynamicLinker()->loadModule(OdString(u"PvReoBase.orx"), false).detach();
  YlRcOwner::rxInit();
  YlRcFormworkCut::rxInit();
  YlRcFormwork::rxInit();
  YlRcBarDefinition::rxInit();
  YlRcBarReference::rxInit();
  YlRcBarRowReference::rxInit();
}

}  // namespace orvabench
