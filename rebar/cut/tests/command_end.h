// A command run as the cut view plug-in sees it, for tests without the host: what happens to the drawing
// meanwhile is noted as the plug-in's database reactor notes it, and end() does what a command's end does
// (the descriptions of changed cuts follow them; erased and restored cuts are told to whoever shows them).
#pragma once

#include "DbDatabase.h"
#include "RxObjectImpl.h"
#include "YlRcCutViewReactors.h"

class CommandNotes : public OdDbDatabaseReactor {
public:
  void objectModified(const OdDbDatabase*, const OdDbObject* object) override { NoteObjectModified(data, object); }
  void objectErased(const OdDbDatabase*, const OdDbObject* object, bool erased) override {
    NoteObjectErased(data, object, erased);
  }
  void end() {
    data.actualizeBarCutDescriptions();
    data.processChanges();
  }
  YlRcDocData data;
};

// Notes the commands run in one drawing for the life of the scope.
class CommandRun {
public:
  explicit CommandRun(OdDbDatabase* database)
      : m_database(database), m_notes(OdRxObjectImpl<CommandNotes>::createObject()) {
    m_database->addReactor(m_notes.get());
  }
  ~CommandRun() { m_database->removeReactor(m_notes.get()); }
  CommandRun(const CommandRun&) = delete;
  CommandRun& operator=(const CommandRun&) = delete;
  // The command's end.
  void end() { m_notes->end(); }
  YlRcDocData& data() { return m_notes->data; }

private:
  OdDbDatabase* m_database;
  OdSmartPtr<CommandNotes> m_notes;
};
