// The cut view plug-in's editor reactor, hooked into the host editor for the life of the module: it notes
// whether an undo or redo runs, brings the cut views of the current document up to date when commands end,
// and completes the copies of cut views and bar cuts.
#pragma once

#include "PvReoCutViewApi.h"
#include "PvReoReactors.h"

class OdDbIdMapping;
class YlRcDocData;

class PVREOCUTVIEW_API YlRcCutViewEditorReactor : public PvReoEditorReactor {
public:
  void databaseToBeDestroyed(OdDbDatabase*) override {}
  void beginSave(OdDbDatabase*, const char16_t*) override {}
  void saveComplete(OdDbDatabase*, const char16_t*) override {}
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  // Links each copied cut view, cut line mark and description to the copies of its objects.
  void endDeepClone(OdDbIdMapping& idMap) override;
  void commandCancelled(const char16_t* commandName) override;
  void commandEnded(const char16_t* commandName) override;
  void commandFailed(const char16_t* commandName) override;
  void commandWillStart(const char16_t* commandName) override;
  // Copies the objects of each copied cut view that were not selected with it, and lets every copied bar
  // cut complete its copy. The status is left as it is.
  void beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult* status) override;

  // From the start of U, UNDO, REDO or MREDO to the end of a command.
  bool undoRedoRunning = false;

private:
  void renewFramesAtEnd(YlRcDocData& data) const;
};
typedef OdSmartPtr<YlRcCutViewEditorReactor> YlRcCutViewEditorReactorPtr;
