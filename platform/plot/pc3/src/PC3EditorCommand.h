// The editor's host commands: their names and group; each command's own class runs it.
#pragma once

#include <cstdint>

#include "EdCommandStack.h"
#include "OdString.h"

#include "DbResBuf.h"

// A named input of a command: null when it is missing; a value that is not a result buffer fails the
// command with the kit's not-that-kind-of-class error.
OdResBufPtr pc3CommandInput(OdEdCommandContext* context, const OdChar* name);

inline constexpr const OdChar* kPC3EditorGroup = u"HIDDEN_ORVA_COMMAND_PC3EDITOR";

class PC3EditorCommand : public OdEdCommand {
public:
    // The local name is text `localNameId` of the resource library; without it the command cannot be
    // made (the kit's error). `text` is the global name.
    PC3EditorCommand(uint32_t localNameId, const OdChar* text);

    const OdString groupName() const override { return m_groupName; }
    const OdString globalName() const override { return m_globalName; }
    const OdString localName() const override { return m_localName; }
    void execute(OdEdCommandContext*) override {}
    const OdRxModule* module() const override { return nullptr; }
    // The editor's commands stay defined while it is loaded.
    void undefine(bool undefineIt) override;
    OdInt32 flags() const override { return 0; }

private:
    OdString m_localName;
    OdString m_globalName;
    OdString m_groupName;
};

// The printer and printer settings of a configuration file or a Windows printer, through named values.
class PC3GetDevModeCommand : public PC3EditorCommand {
public:
    PC3GetDevModeCommand();
    void execute(OdEdCommandContext* context) override;
};

// Edits a configuration file, or a new configuration of a Windows printer, in the configuration sheet and
// saves it under a name the user confirms; named values in and out.
class PC3EditCommand : public PC3EditorCommand {
public:
    PC3EditCommand();
    void execute(OdEdCommandContext* context) override;
};
