// The bar plug-in's editor reactor, hooked into the host editor for the life of the module.
#pragma once

#include "PvReoBarApi.h"
#include "PvReoReactors.h"

// The module's initApp creates the one instance and adds it to the host editor; uninitApp removes
// it there before dropping the module's own reference. An override here replaces the base class's
// handler, which then runs only if called explicitly.
class PVREOBAR_API YlRcBarEditorReactor : public PvReoEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase* database) override;
  void beginSave(OdDbDatabase* database, const char16_t* intendedName) override;
  void saveComplete(OdDbDatabase* database, const char16_t* actualName) override;
  void beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap) override;
  void abortDeepClone(OdDbIdMapping& idMap) override;
  void endDeepClone(OdDbIdMapping& idMap) override;
  void commandCancelled(const char16_t* commandName) override;
  void commandEnded(const char16_t* commandName) override;
  void commandFailed(const char16_t* commandName) override;
  void commandWillStart(const char16_t* commandName) override;
  void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) override;
};
// Null in the module until initApp creates the reactor, and again after uninitApp.
typedef OdSmartPtr<YlRcBarEditorReactor> YlRcBarEditorReactorPtr;
