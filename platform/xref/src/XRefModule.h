// Tolvane.orx's frame: its language resource library and the resource scope of its commands.
#pragma once

#include "win/types.h"

namespace tolvane {
// The module's resource library (TolvaneRes.dll), null until it is loaded.
HINSTANCE& resourceLibrary();
// The XREF commands' work (XRefCommands.cpp).
void runDialogCommand(class OdEdCommandContext* context, const char16_t* globalName);
void runCommandLine(class OdEdCommandContext* context);

// Makes the module's resource library the current resources for its lifetime.
class ResourceScope {
public:
  ResourceScope();
  ~ResourceScope();
  ResourceScope(const ResourceScope&) = delete;
  ResourceScope& operator=(const ResourceScope&) = delete;

private:
  HINSTANCE m_previous;
};
}  // namespace tolvane
