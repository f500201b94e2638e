// The kit's own run-time classes are registered when the kit library loads, so that casting works
// before any start-up call.
#include "DbHostAppServices.h"
#include "DbHostAppServices2.h"
#include "DbPlotSettingsValidator.h"
#include "DbCommandContext.h"
#include "EdCommandStack.h"
#include "OdStreamBuf.h"
#include "RxDictionary.h"
#include "RxDynamicLinker.h"
#include "RxInternal.h"
#include "RxSystemServices.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxModule, OdRxObject)

OdRxModule::OdRxModule() = default;
OdRxModule::~OdRxModule() = default;

void kitrx::registerRuntimeClasses() {
  OdRxObject::rxInit();
  OdRxClass::rxInit();
  OdRxIterator::rxInit();
  OdRxDictionaryIterator::rxInit();
  OdRxDictionary::rxInit();
  OdRxModule::rxInit();
  OdRxDLinkerReactor::rxInit();
  OdRxDynamicLinker::rxInit();
  OdRxSystemServices::rxInit();
  OdDbHostAppServices::rxInit();
  OdDbHostAppServices2::rxInit();
  OdHatchPatternManager::rxInit();
  OdStreamBuf::rxInit();
  OdMemoryStream::rxInit();
  OdEdCommandContext::rxInit();
  OdDbCommandContext::rxInit();
  OdEdUserIO::rxInit();
  OdEdCommand::rxInit();
  OdEdCommandStackReactor::rxInit();
  OdEdCommandStack::rxInit();
  OdDbPlotSettingsValidator::rxInit();
  OdDbPlotSettingsValidatorPE::rxInit();
}

void kitrx::unregisterRuntimeClasses() {
  OdDbPlotSettingsValidatorPE::rxUninit();
  OdDbPlotSettingsValidator::rxUninit();
  OdEdCommandStack::rxUninit();
  OdEdCommandStackReactor::rxUninit();
  OdEdCommand::rxUninit();
  OdEdUserIO::rxUninit();
  OdDbCommandContext::rxUninit();
  OdEdCommandContext::rxUninit();
  OdMemoryStream::rxUninit();
  OdStreamBuf::rxUninit();
  OdHatchPatternManager::rxUninit();
  OdDbHostAppServices2::rxUninit();
  OdDbHostAppServices::rxUninit();
  OdRxSystemServices::rxUninit();
  OdRxDynamicLinker::rxUninit();
  OdRxDLinkerReactor::rxUninit();
  OdRxModule::rxUninit();
  OdRxDictionary::rxUninit();
  OdRxDictionaryIterator::rxUninit();
  OdRxIterator::rxUninit();
  OdRxClass::rxUninit();
  OdRxObject::rxUninit();
}

namespace {
struct RuntimeClasses {
  RuntimeClasses() { kitrx::registerRuntimeClasses(); }
  ~RuntimeClasses() {
    try {
      kitrx::unregisterRuntimeClasses();
    } catch (...) {
    }
  }
};
}  // namespace

// Other parts of the kit that register classes while the library loads call this first: the order of
// static start-up between source files is not fixed.
void kitrx::ensureRuntimeClasses() { static RuntimeClasses classes; }

namespace {
struct RuntimeClassesAtLoad {
  RuntimeClassesAtLoad() { kitrx::ensureRuntimeClasses(); }
} g_runtimeClassesAtLoad;
}  // namespace
