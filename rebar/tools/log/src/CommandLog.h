// The command logger of PvReoLog.orx: one text log per drawing in the Work folder beside the
// installation, with the drawings opened and closed, the commands (indented by nesting) and what every
// entity pick and selection returned.
#pragma once

#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "OvEd.h"
#include "PvReoReactors.h"

class DrawingLog;
class CommandLog;

class YlRcLogEditorReactor : public PvReoEditorReactor {
public:
  explicit YlRcLogEditorReactor(CommandLog* log) : m_log(log) {}
  // Owned by the logger, which removes it before it goes: not reference counted.
  void addRef() override {}
  void release() override {}
  void databaseToBeDestroyed(OdDbDatabase*) override {}
  void beginSave(OdDbDatabase*, const char16_t*) override {}
  void saveComplete(OdDbDatabase* database, const char16_t* actualName) override;
  void beginDeepClone(OdDbDatabase*, OdDbIdMapping&) override {}
  void abortDeepClone(OdDbIdMapping&) override {}
  void endDeepClone(OdDbIdMapping&) override {}
  void commandCancelled(const char16_t* commandName) override;
  void commandEnded(const char16_t* commandName) override;
  void commandFailed(const char16_t* commandName) override;
  void commandWillStart(const char16_t* commandName) override;
  void beginDeepCloneXlation(OdDbIdMapping&, OdResult*) override {}

private:
  CommandLog* m_log;
};

class YlRcLogDocReactor : public PvReoDocumentReactor {
public:
  explicit YlRcLogDocReactor(CommandLog* log) : m_log(log) {}
  // Owned by the logger, which removes it before it goes: not reference counted.
  void addRef() override {}
  void release() override {}
  void documentCreated(OvApDocument* document) override;
  void documentLockModeChanged(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                               OvApDocument::LockMode, const char16_t*) override {}
  void documentLockModeWillChange(OvApDocument*, OvApDocument::LockMode, OvApDocument::LockMode,
                                  OvApDocument::LockMode, const char16_t*) override {}
  void documentBecameCurrent(OvApDocument* document) override;
  void documentToBeDestroyed(OvApDocument* document) override;

private:
  CommandLog* m_log;
};

class YlRcLogInputReactor : public OvEdInputContextReactor {
public:
  explicit YlRcLogInputReactor(DrawingLog* log) : m_log(log) {}
  // Owned by the logger, which removes it before it goes: not reference counted.
  void addRef() override {}
  void release() override {}
  void endEntsel(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& pickPoint) override;
  void endNentselPoint(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& pickPoint) override;
  void endSSGet(int32_t status, const OdDbObjectIdArray& selected) override;

private:
  DrawingLog* m_log;
};

class DrawingLog {
public:
  // Lines written while no file is open wait, at most this many (the oldest go first).
  static constexpr std::size_t kMaxPending = 10000;

  DrawingLog(OvApDocument* document, const CommandLog* owner);
  ~DrawingLog();
  DrawingLog(const DrawingLog&) = delete;
  DrawingLog& operator=(const DrawingLog&) = delete;

  OvApDocument* document() const { return m_document; }
  int indent() const { return m_indent; }
  void raiseIndent() { ++m_indent; }
  void lowerIndent() { if (m_indent > 0) --m_indent; }
  bool isOpen() const { return m_open != 0; }
  const std::deque<std::string>& pendingLines() const { return m_pending; }

  // Opens the file of the drawing's name in the log folder for appending: false for a drawing never
  // saved, without a log folder, or when the file cannot be opened.
  bool open();
  void close();
  // The log ends (its drawing closes, or the logger goes): the pending lines to the file, which closes.
  void finish();
  // The line (UTF-8, without its line end): to the file, after the pending lines, or pending.
  void write(const std::string& line);
  // The status line of a pick or selection and the line of each object.
  void writePick(const char* what, int32_t status, const OdGePoint3d* point);
  void writeObject(const OdDbObjectId& id);

private:
  void writePending();

  int m_indent = 0;
  OvApDocument* m_document;
  const CommandLog* m_owner;
  std::unique_ptr<YlRcLogInputReactor> m_inputReactor;
  int m_open = 0;
  std::FILE* m_file = nullptr;
  std::deque<std::string> m_pending;
};

class CommandLog {
public:
  // moduleFile: the plug-in's full file name; the log folder is Work beside the folder it lies in.
  explicit CommandLog(const std::u16string& moduleFile);
  ~CommandLog();
  CommandLog(const CommandLog&) = delete;
  CommandLog& operator=(const CommandLog&) = delete;

  const std::u16string& logFolder() const { return m_logFolder; }
  DrawingLog* current() const { return m_current; }
  DrawingLog* find(const OvApDocument* document) const;

  void registerDocument(OvApDocument* document);
  void makeActive(OvApDocument* document);
  void unregisterDocument(OvApDocument* document);
  void commandWillStart(const char16_t* name);
  // kind: "commandEnded", "commandCancelled" or "commandFailed".
  void commandDone(const char* kind, const char16_t* name);
  void saveComplete(OdDbDatabase* database);

private:
  DrawingLog* m_current = nullptr;
  std::vector<std::unique_ptr<DrawingLog>> m_records;
  std::unique_ptr<YlRcLogEditorReactor> m_editorReactor;
  std::unique_ptr<YlRcLogDocReactor> m_docReactor;
  std::u16string m_logFolder;
};

// The status name of a prompt status (RTNORM "eNormal" ...), empty for another value.
const char* LogStatusName(int32_t status);
// The log file of a drawing file in a folder: the name with its extension replaced by ".YlRcLog".
std::u16string LogFileName(const std::u16string& folder, const std::u16string& drawingFile);
