// KitPlus.dll: members of the kit's classes exported under the kit's own names, for callers outside the
// system that bind to them by name. No module of the system links or loads it.
#pragma once

#define KITPLUS_API __attribute__((visibility("default")))

class KITPLUS_API KitPlus {
public:
  // Copies nothing: the class has no state.
  KitPlus& operator=(const KitPlus& source);
  // Registers the run-time classes of the modeler geometry bridge (eExtendedError when one is already
  // registered); uninitialize takes them off again (eNotInitializedYet for a class not registered: when
  // the first is missing, neither is taken off).
  static void initialize();
  static void uninitialize();
};
