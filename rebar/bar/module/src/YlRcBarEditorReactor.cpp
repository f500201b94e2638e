/*
 * Gives the database, save, deep-clone and command notifications below empty handlers: they read
 * and change nothing and do not forward to PvReoEditorReactor, so the reactor can stay hooked
 * without acting on these events.
 */
#include "YlRcBarEditorReactor.h"

void YlRcBarEditorReactor::databaseToBeDestroyed(OdDbDatabase*) {}
void YlRcBarEditorReactor::beginSave(OdDbDatabase*, const char16_t*) {}
void YlRcBarEditorReactor::saveComplete(OdDbDatabase*, const char16_t*) {}
void YlRcBarEditorReactor::beginDeepClone(OdDbDatabase*, OdDbIdMapping&) {}
void YlRcBarEditorReactor::abortDeepClone(OdDbIdMapping&) {}
void YlRcBarEditorReactor::endDeepClone(OdDbIdMapping&) {}
void YlRcBarEditorReactor::commandCancelled(const char16_t*) {}
void YlRcBarEditorReactor::commandEnded(const char16_t*) {}
void YlRcBarEditorReactor::commandFailed(const char16_t*) {}
void YlRcBarEditorReactor::commandWillStart(const char16_t*) {}
