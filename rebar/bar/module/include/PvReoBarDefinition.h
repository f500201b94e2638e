// The module object of PvReoBar.orx: start-up loads the base plug-in, registers the plug-in's classes in
// their fixed order and hooks the editor reactor; shutdown undoes both in reverse.
#pragma once

#include "PvReoBarApi.h"
#include "RxModule.h"
#include "YlRcBarEditorReactor.h"

// The rows of the class table (module/src/PvReoBarModule.cpp).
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
  // The drawing adaptor's traits, registered after the table and unregistered before it.
  bool m_drawTraitsRegistered = false;
};
