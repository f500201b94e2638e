// The frame the solid and mesh command modules share: the language resource library loaded when the
// module is, or a message box and no load; the command table registered in its order; the command group
// removed at once.
#pragma once

#include <vector>

#include "DbCommandContext.h"
#include "EdCommandStack.h"
#include "RxObjectImpl.h"
#include "OdString.h"
#include "OrvaCommon.h"
#include "win/types.h"

// The module's language resource library made the module's resources: true; without it the message box
// with `missingText` (no owner, the error icon, the host's name as caption): false.
bool acceptCommandModuleResources(HINSTANCE resources, const OdChar* missingText);

// A command object of a row: the kit's counted wrapper of the class.
template <class Command>
OdEdCommandPtr makeCommand() {
  return OdRxObjectImpl<Command, OdEdCommand>::createObject();
}

// The start of every run: OdError 48 when the command needs the resource library and it is not loaded;
// the context as a drawing's (OdError_NotThatKindOfClass for another kind).
OdDbCommandContextPtr startCommandRun(OdEdCommandContext* context, bool needsResources, HINSTANCE resources);

// Each row whose command is built (`make` not null), in table order. An exception stops the registration;
// what was registered stays. The host holds its own references; ours go at the end.
template <class Row, size_t N>
void registerCommandTable(const Row (&rows)[N]) {
  std::vector<OdEdCommandPtr> made;
  try {
    for (const Row& row : rows) {
      if (!row.make) continue;
      OdEdCommandPtr command = row.make();
      made.push_back(command);
      CommandUtils::registerCommand(command.get());
    }
  } catch (...) {
  }
  while (!made.empty()) made.pop_back();
}

// The whole group off the command stack, then the resource handle cleared.
void removeCommandGroup(const OdChar* group, HINSTANCE& handle);
