// The formwork plug-in's editor reactor, hooked into the host editor for the life of the module: it
// keeps each drawing's clone list of the running command, empties it when a copy within the drawing begins,
// and empties it, with the list of stretched 2D cuts, whenever a command ends, is cancelled or fails.
#pragma once

#include "PvReoReactors.h"

class YlRcFormworkEditorReactor : public PvReoEditorReactor {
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
typedef OdSmartPtr<YlRcFormworkEditorReactor> YlRcFormworkEditorReactorPtr;
