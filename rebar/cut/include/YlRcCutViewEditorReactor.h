// The cut view plug-in's editor reactor, hooked into the host editor for the life of the module. So far
// it completes the copies of bar cuts and starts each command with no bar stretched through a cut.
#pragma once

#include "PvReoCutViewApi.h"
#include "PvReoReactors.h"

class PVREOCUTVIEW_API YlRcCutViewEditorReactor : public PvReoEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase*) override {}
  void beginSave(OdDbDatabase*, const char16_t*) override {}
  void saveComplete(OdDbDatabase*, const char16_t*) override {}
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  void endDeepClone(OdDbIdMapping&) override {}
  void commandCancelled(const char16_t*) override {}
  void commandEnded(const char16_t*) override {}
  void commandFailed(const char16_t*) override {}
  // A new command stretches each bar through its cuts afresh.
  void commandWillStart(const char16_t* commandName) override;
  // Every copied bar cut completes its copy (otherDeepClone) in the copy of its owner, or in its own
  // owner when that was not copied. The status is left as it is.
  void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) override;
};
typedef OdSmartPtr<YlRcCutViewEditorReactor> YlRcCutViewEditorReactorPtr;
