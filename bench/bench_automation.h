// The automation server started once per benchmark program, as the host starts it.
#pragma once

#include "AutoApp.h"
#include "OdaKit.h"
#include "OrvaAuto.h"
#include "OvApp.h"

inline void startAutomation() {
  static bool started = [] {
    odInitialize(nullptr);
    ORVA_AUTOMATION::IOrvaApplication* app = CreateOrvaAutoApplication();
    static_cast<CAutoApp*>(app)->Init(orvaApp());
    orvaApp()->m_pAutoApp = app;
    return true;
  }();
  (void)started;
}
