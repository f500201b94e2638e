/*
 * Tells whether a command undoes or redoes, judging by its global name when the stack knows it,
 * else by the name given.
 */
#include "UndoRedoCommand.h"

#include "EdCommandStack.h"

bool IsUndoRedoCommandStr(const OdString& commandName) {
  if (commandName.isEmpty()) return false;
  OdString name = commandName;
  if (OdEdCommandStack* commands = odedRegCmds()) {
    OdEdCommandPtr command = commands->lookupCmd(commandName, OdEdCommandStack::kBothNames);
    if (!command.isNull()) name = command->globalName();
  }
  return name == u"U" || name == u"UNDO" || name == u"REDO" || name == u"MREDO";
}
