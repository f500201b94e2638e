// The reactors of an open item manager window: the current drawing's bar definitions and references, the
// switch between drawings, the new name after a save and the ends of commands.
#pragma once

#include "PvReoReactors.h"

// Three reactors turn drawing, document and command events into updates of the window. Row changes
// that come during a command are collected in the shared item state, and either the editor reactor
// at the end of the command or the document reactor at the release of the lock sends them. A
// change of drawing drops them instead.
class YlRcBarDefinition;
class YlRcBarReference;

class YlRcItemManagerDbReactor : public PvReoDatabaseReactor {
public:
  void objectAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  // Handled as an erase: it calls objectErased with true.
  void objectUnAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectReAppended(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectModified(const OdDbDatabase* database, const OdDbObject* object) override;
  void objectErased(const OdDbDatabase* database, const OdDbObject* object, bool erased = true) override;
};

class YlRcItemManagerDocReactor : public PvReoDocumentReactor {
public:
  YlRcItemManagerDocReactor();
  void documentCreated(OvApDocument*) override {}
  void documentLockModeChanged(OvApDocument* document, OvApDocument::LockMode, OvApDocument::LockMode newMode,
                               OvApDocument::LockMode, const char16_t*) override;
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                  OvApDocument::LockMode, const char16_t*) override {}
  void documentBecameCurrent(OvApDocument* document) override;
  void documentToBeDestroyed(OvApDocument* document) override;
  // Drops the collected rows before it tells the window, with 1 for an activated drawing and 0 for
  // a closing one.
  virtual void SendDrawingChange(bool flag);
  virtual void SetDocument(OvApDocument* document);

private:
  // Compared by address when a document closes: only the closing of this one empties the window
  // and detaches the database reactor.
  OvApDocument* m_document = nullptr;
};

class YlRcItemManagerEditorReactor : public PvReoEditorReactor {
public:
  void saveComplete(OdDbDatabase* database, const char16_t* actualName) override;
  void databaseToBeDestroyed(OdDbDatabase*) override {}
  void beginSave(OdDbDatabase*, const char16_t*) override {}
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  void endDeepClone(OdDbIdMapping&) override {}
  void commandCancelled(const char16_t*) override;
  void commandEnded(const char16_t*) override;
  void commandFailed(const char16_t*) override;
  void commandWillStart(const char16_t*) override;
  void beginDeepCloneXlation(OdDbIdMapping&, OdResult*) override {}

private:
  // Shared by the ended, cancelled and failed handlers, so that each way out takes back the step
  // commandWillStart added to the depth.
  void endCommand();
};

void SendDefinitionToWindow(const YlRcBarDefinition* definition);
void SendReferenceToWindow(const YlRcBarReference* reference);
void RemoveMarkFromWindow(int32_t mark);
void SendDrawingName(const char16_t* path);
