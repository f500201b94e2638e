// Work on the host's working drawing shared by the rebar plug-ins: the logo block, appending entities to
// model or paper space, the current space, the active viewport and the current view, telling undo and
// redo apart from other commands, single-line texts, and sending a command line to the host.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbSymbolTable.h"
#include "DbText.h"
#include "Ge/GePoint3d.h"

// Results of the append functions.
constexpr int kAppendOk = 0;
constexpr int kAppendFailed = 20;

// "YLTZLOGOBLOCK".
const OdChar* GetLogoBlockName();
// The logo block definition of the working database, inserted first when missing; the null id without a
// working database or when the block could not be made.
OdDbObjectId FindOrInsertLogoBlock();
// Inserts the logo drawing named in the documentation settings as the logo block; without a name does
// nothing, and a file the host cannot find or read gives the block of makeLogoDwg.
void InsertLogoBlock();
// A new drawing with the registered owner at (0, -1, 0) and the organisation at (0, -2.25, 0), both of
// height 1. The argument is not used.
OdDbDatabasePtr makeLogoDwg(const OdChar* fileName);
// Replaces both texts (freed with delete[] first; null allowed) by new ones the caller frees with delete[]:
// the registered owner and organisation of the Windows installation, or the fallbacks.
void GetRegisteredOwner(OdChar*& owner, OdChar*& organisation);
// Stores the logo file name through the base plug-in and inserts the logo block again; the plug-in's
// result, 0 when it or its export is missing.
uint8_t CallSetLogoDWGName(const OdChar* fileName);

// Appends the entity (open for write) to the model space of the database when spaceName is
// "*Model_Space" (any case), else to its paper space; on success the entity is left open for read.
// kAppendOk, or kAppendFailed with a null id.
int AppendEntityToDatabaseSpace(OdDbDatabase* database, const OdChar* spaceName, OdDbEntity* entity,
                                OdDbObjectId& id);
// The same on the working database; a null space name means the current space. close 1 also ends the
// entity's open (its close notification).
int AppendEntityToSpace(OdDbEntity* entity, OdDbObjectId& id, const OdChar* spaceName, uint8_t close);
// "*Model_Space" or "*Paper_Space".
const OdChar* CurrentSpaceName();

// Copies the working database's "*Active" viewport record (the last of that name) into the record.
void GetActiveViewportRecord(OdDbViewportTableRecord* record);
// Makes a view of the record current; without force nothing happens when the active viewport already
// looks the same way.
void SetCurrentViewFromRecord(OdDbAbstractViewTableRecord* record, uint8_t force);

// True for "U", "UNDO", "REDO" and "MREDO" (any case), also when given by a local name of the command.
bool IsUndoRedoCommand(const OdChar* commandName);
// True while an undo or redo restores the object, or while its drawing undoes or redoes a step, whoever runs
// it: U, UNDO and REDO, an "._undo" a running command sends, a plug-in, a transaction's abort. What hears of
// a change then must leave the other objects to the undo, which brings each back as the step left it. The
// command's name cannot tell: only U, UNDO and REDO carry one. A null object gives false.
bool IsUndoing(const OdDbObject* object);
// The command that runs (CMDACTIVE bit 1 or 2, a transparent one counting too): the outermost name of
// CMDNAMES, cut at its first apostrophe, without leading '_' and '.'. Empty when none runs or a variable
// cannot be read.
std::u16string OutermostActiveCommand();
// The command that runs innermost: the last name of CMDNAMES (a command run inside another, transparently
// or by a plug-in's command, follows it after an apostrophe), in capitals, without leading '_' and '.'. So
// the rules of MOVE hold for a MOVE run inside another command. Empty when none runs; none when CMDNAMES
// cannot be read.
std::optional<std::u16string> InnermostCommandIfKnown();
// The same, empty when CMDNAMES cannot be read.
std::u16string InnermostCommand();

// A new text, not in a database, owned by the caller. A null height pointer leaves the default height.
OdDbTextPtr CreateText(const OdGePoint3d& position, const OdChar* text, const OdDbObjectId& textStyleId,
                       const double* height, double rotation);

// Sends the text to the host as one line: inner line feeds become blanks, a final one is dropped. The
// document and the flags are not used. Always 0.
int SendStringToExecute(void* document, const OdChar* text, int flag1, int flag2);
