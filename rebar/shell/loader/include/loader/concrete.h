// The loader plug-in PvReoConcrete.orx: its start-up, the command table and the forwarding of each
// command to an export of the module that implements it.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

// One entry of the command table: a command of the rebar application and where it is implemented.
struct ConcreteCommand {
    uint32_t flags;              // 0, or 2: the command takes the pick-first selection
    void (*handler)();
    uint32_t textId;             // the command's name in PvReoConcrete.tzr
    const char16_t* module;      // the module that implements it
    const char* exportName;      // its exported C function
};

// The 52 commands in registration order.
const ConcreteCommand* ConcreteCommandTable(size_t* count);

// The folder of PvReoConcrete.orx with its closing separator: cut at the last '\' or '/' of the path.
std::u16string ModuleFolderOf(const std::u16string& modulePath);
// The folder the commands forward into (set by RegisterConcreteCommands).
const std::u16string& ConcreteModuleFolder();

// Registers the table's commands named from <moduleFolder>PvReoConcrete.tzr and the six fixed commands.
// A table command whose name is missing from the resource library is skipped and reported on the
// command line.
void RegisterConcreteCommands(const std::u16string& moduleFolder);

// Loads <module folder><module>, calls the export and frees the library again on every path. A missing
// module or export is reported in a message box captioned "MOBREL Reo"; an exception of the function is
// shown by its own box. Never throws.
void ForwardCommand(const char16_t* module, const char* exportName);

// The fixed commands.
void MoveAllToZ0();
void MoveSelectedToZ0();
void SwitchUcsIcon();
void OpenHelpdeskPage();
void OpenPartnerPage();
void OpenProductPage();

// The addresses the web commands open.
extern const char16_t kHelpdeskAddress[];
extern const char16_t kPartnerAddress[];
extern const char16_t kProductAddress[];

// The loader's start-up, in the order the host needs it. Runs inside initApp; `module` is the plug-in's
// own library.
void ConcreteInitApp(HMODULE module);
