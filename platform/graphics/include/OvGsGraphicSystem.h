// The front door of the graphics system: the host's core starts and stops it and makes the drawing
// surface of each drawing window here.
#pragma once

#include "OvGsDrawingSurface.h"
#include "OvGsSystemManager.h"

class IOrvaInterfaces;

class OVGS_API OvGsGraphicSystem {
public:
  OvGsGraphicSystem& operator=(const OvGsGraphicSystem&) { return *this; }

  // The kit's graphics, the library's classes and the manager with the host's services (none: the
  // manager comes at its first use). A second call without uninitialize throws 313.
  static bool initialize(IOrvaInterfaces* interfaces);
  // Nothing without a manager.
  static void uninitialize();
  static OvGsSystemManager* getSystemManager();
  // Empty when the window or the database is null.
  static OvGsDrawingSurfacePtr createDrawingSurface(HWND window, OdDbDatabase* database);
  // Both throw eNullObjectPointer when no manager exists.
  static OvGsDrawingSurfacePtr getCurrentDrawingSurface();
  static OvGsDrawingSurfacePtr getDrawingSurfaceByGsView(OdGsView* view);
};
