// The module object of PvReoBar.orx: start-up loads the base plug-in, registers the plug-in's classes in
// their fixed order and hooks the editor reactor; shutdown undoes both in reverse.
#pragma once

#include "PvReoBarApi.h"
#include "RxModule.h"
#include "YlRcBarEditorReactor.h"

// One row of the class table: a class whose code is not built yet has no registration and is skipped.
struct PvReoBarClassRow {
  const char16_t* name;
  void (*rxInit)();
  void (*rxUninit)();
};

// The 22 rows in registration order.
PVREOBAR_API const PvReoBarClassRow* PvReoBarClassTable();
constexpr int kPvReoBarClassCount = 22;

class PVREOBAR_API PvReoBarDefinition : public OdRxModule {
public:
  void initApp() override;
  void uninitApp() override;

  // The reactor while the module is started, else null.
  YlRcBarEditorReactor* reactor() const { return m_reactor.get(); }

private:
  YlRcBarEditorReactorPtr m_reactor;
  // The rows this module's start-up registered: shutdown unregisters those and no others.
  bool m_registered[kPvReoBarClassCount] = {};
};
