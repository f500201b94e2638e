// Base reactors of the rebar plug-ins (each plug-in compiles them in): the notifications a rebar reactor
// must decide on are abstract, every other one does nothing.
#pragma once

#include "DbDatabase.h"
#include "OvEd.h"

// Gives rebar plug-ins three reactor bases, for the editor, a database and the document manager,
// that split the host's notifications in two groups. Those marked "= 0" must be answered by a
// derived class before it can be instantiated, so a forgotten one fails at compile time. Those
// with an empty body may be left out, yet remain virtual: the base plug-in's editor reactor, for
// instance, overrides beginDxfOut and dxfOutComplete. Moving a notification from one group to the
// other therefore affects the derived classes of every plug-in.
class PvReoEditorReactor : public OvEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase* database) override = 0;
  void beginSave(OdDbDatabase* database, const char16_t* intendedName) override = 0;
  void saveComplete(OdDbDatabase* database, const char16_t* actualName) override = 0;
  void beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap) override = 0;
  void abortDeepClone(OdDbIdMapping& idMap) override = 0;
  // A clone that was begun finishes either here or in abortDeepClone, so state set up in
  // beginDeepClone has to be released in both.
  void endDeepClone(OdDbIdMapping& idMap) override = 0;
  void commandCancelled(const char16_t* commandName) override = 0;
  void commandEnded(const char16_t* commandName) override = 0;
  void commandFailed(const char16_t* commandName) override = 0;
  // The command later ends in commandEnded, commandCancelled or commandFailed; whatever is started
  // here needs undoing in all three.
  void commandWillStart(const char16_t* commandName) override = 0;
  void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) override = 0;

  void unknownCommand(const char16_t*) override {}
  void beginOpen(const char16_t*) override {}
  void endOpen(const char16_t*) override {}
  void databaseConstructed(OdDbDatabase*) override {}
  void beginClose(OdDbDatabase*) override {}
  void beginDxfOut(OdDbDatabase*) override {}
  void dxfOutComplete(OdDbDatabase*) override {}
  void beginQuit() override {}
  void sysVarWillChange(const char16_t*) override {}
  void sysVarChanged(const char16_t*, bool) override {}
};

// Database reactor of the rebar plug-ins: what a plug-in watches of a drawing's objects is its own; the
// opening for modify and the header notifications are left alone.
class PvReoDatabaseReactor : public OdDbDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override = 0;
  // Undoing an object's creation arrives here and redoing it in objectReAppended, so a list filled
  // in objectAppended must follow these two as well.
  void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) override = 0;
  void objectReAppended(const OdDbDatabase* database, const OdDbObject* object) override = 0;
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override = 0;
  // With erased false the notification means the object was unerased, so an override must test the
  // flag before dropping what it holds.
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override = 0;

  void objectOpenedForModify(const OdDbDatabase*, const OdDbObject*) override {}
};

class PvReoDocumentReactor : public OvApDocManagerReactor {
public:
  void documentCreated(OvApDocument* document) override = 0;
  void documentLockModeChanged(OvApDocument* document, OvApDocument::LockMode myPreviousMode,
                               OvApDocument::LockMode myCurrentMode, OvApDocument::LockMode currentMode,
                               const char16_t* globalCommandName) override = 0;
  // Comes before the change, so the second mode is the coming one; documentLockModeChanged comes
  // after it and passes the previous mode first.
  void documentLockModeWillChange(OvApDocument* document, OvApDocument::LockMode myCurrentMode,
                                  OvApDocument::LockMode myNewMode, OvApDocument::LockMode currentMode,
                                  const char16_t* globalCommandName) override = 0;
  void documentBecameCurrent(OvApDocument* document) override = 0;
  // Last point at which data keyed by the document pointer can be found and freed, since
  // documentDestroyed passes only a name.
  void documentToBeDestroyed(OvApDocument* document) override = 0;

  void documentCreateStarted(OvApDocument*) override {}
  void documentCreateCanceled(OvApDocument*) override {}
  void documentDestroyed(const char16_t*) override {}
  void documentToBeActivated(OvApDocument*) override {}
  void documentToBeDeactivated(OvApDocument*) override {}
  void documentActivated(OvApDocument*) override {}
};
