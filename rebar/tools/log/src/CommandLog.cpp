/*
 * Writes a text log of commands and picks for each drawing. The editor and document reactors
 * report to CommandLog, which owns one DrawingLog per document and sends command lines to the
 * current one, while picks go straight to the log of the document they were made in. Only the
 * current log normally has its file open; lines that come while a file is closed wait in memory
 * and are written ahead of the next line or when the log ends. The log folder is fixed when
 * CommandLog is built, and without it nothing is kept.
 */
#include "CommandLog.h"

#include <algorithm>
#include <filesystem>

#include "DbObject.h"
#include "win/text.h"

namespace {

constexpr char kOpened[] = "************** DRAWING OPENED ********************";
constexpr char kClosed[] = "************** DRAWING CLOSED ********************";

std::string utf8(const char16_t* text) { return text ? win::utf16ToUtf8(text) : std::string(); }

std::size_t lastSeparator(const std::u16string& path) { return path.find_last_of(u"/\\"); }

// A drawing never saved has only its title ("Drawing1.dwg"): no folder of its own.
bool isAbsolute(const std::u16string& path) {
  if (path.empty()) return false;
  if (path[0] == u'/' || path[0] == u'\\') return true;
  // A drive letter counts only with a separator behind it: C:\a.dwg is absolute, C:a.dwg is not.
  return path.size() > 2 && path[1] == u':' && (path[2] == u'\\' || path[2] == u'/');
}

// Work beside the folder of the plug-in; empty when there is none.
std::u16string logFolderOf(const std::u16string& moduleFile) {
  std::u16string folder = moduleFile;
  // Cuts the file name first and then its folder: /opt/app/bin/log.tzr becomes /opt/app/bin, then
  // /opt/app, and the result is /opt/app/Work. A path with fewer than two separators gives an
  // empty result.
  for (int cut = 0; cut < 2; ++cut) {
    const std::size_t at = lastSeparator(folder);
    if (at == std::u16string::npos) return {};
    folder.resize(at);
  }
  folder += u"/Work";
  // With the error code a folder that is missing or cannot be read counts as none, and no
  // exception is thrown.
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::path(win::utf16ToUtf8(folder)), error) ? folder
                                                                                               : std::u16string();
}

}  // namespace

// An unlisted status gives empty text, so the line then ends its status field with nothing after
// the colon.
const char* LogStatusName(int32_t status) {
  switch (status) {
    case 5000: return "eNone";
    case 5100: return "eNormal";
    case -5001: return "eError";
    case -5002: return "eCancel";
    case -5003: return "eRejected";
    case -5004: return "eFailed";
    case -5005: return "eKeyword";
    default: return "";
  }
}

// Only the last dot is cut: Plan.v2.dwg in the folder /a/Work gives /a/Work/Plan.v2.YlRcLog.
std::u16string LogFileName(const std::u16string& folder, const std::u16string& drawingFile) {
  const std::size_t slash = lastSeparator(drawingFile);
  std::u16string name = slash == std::u16string::npos ? drawingFile : drawingFile.substr(slash + 1);
  const std::size_t dot = name.rfind(u'.');
  if (dot != std::u16string::npos) name.resize(dot);
  return folder + u"/" + name + u".YlRcLog";
}

// ---- a drawing's log

DrawingLog::DrawingLog(OvApDocument* document, const CommandLog* owner)
    : m_document(document), m_owner(owner), m_inputReactor(new YlRcLogInputReactor(this)) {
  // A document without an input point manager is still logged, only without its picks.
  if (OvEdInputPointManager* inputs = document->inputPointManager())
    inputs->addInputContextReactor(m_inputReactor.get());
}

// An exception must not leave a destructor, so a failure while writing the last lines ends in a
// plain close. The reactor is taken off afterwards, while it and the document still exist.
DrawingLog::~DrawingLog() {
  try {
    finish();
  } catch (...) {
    close();
  }
  if (OvEdInputPointManager* inputs = m_document->inputPointManager())
    inputs->removeInputContextReactor(m_inputReactor.get());
}

// Can be called again when already open. It returns false for a drawing that was never saved or
// when there is no log folder. Waiting lines are not written here but by the next write().
bool DrawingLog::open() {
  if (m_open) return true;
  const char16_t* fileName = m_document->fileName();
  const std::u16string drawing = fileName ? fileName : u"";
  if (!isAbsolute(drawing) || m_owner->logFolder().empty()) return false;
  // Appends, so earlier sessions stay in the file. Binary mode keeps the written \r\n from being
  // translated again.
  m_file = std::fopen(win::utf16ToUtf8(LogFileName(m_owner->logFolder(), drawing)).c_str(), "ab");
  m_open = m_file ? 1 : 0;
  return m_open != 0;
}

// Lines still waiting are kept, so the log can be opened again later without losing them.
void DrawingLog::close() {
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_open = 0;
}

// A log that ends while another drawing is current has its lines still waiting, its closing line among
// them: they go to its own file now, as they would have once it became current again.
void DrawingLog::finish() {
  if (!m_pending.empty() && open()) {
    writePending();
    std::fflush(m_file);
  }
  close();
}

// Needs an open file. The list is emptied afterwards so that no line is written twice.
void DrawingLog::writePending() {
  for (const std::string& waiting : m_pending) std::fprintf(m_file, "%s\r\n", waiting.c_str());
  m_pending.clear();
}

void DrawingLog::write(const std::string& line) {
  if (!m_open) {
    // Without a log folder no file ever opens: nothing is kept.
    if (m_owner->logFolder().empty()) return;
    // When the limit is reached the oldest line gives way, which keeps the memory bounded for a
    // drawing that stays unsaved for long.
    if (m_pending.size() >= kMaxPending) m_pending.pop_front();
    m_pending.push_back(line);
    return;
  }
  // Waiting lines are older than this one, so they go first to keep the file in order of time.
  writePending();
  std::fprintf(m_file, "%s\r\n", line.c_str());
  // Hands each line to the system at once, so it is not lost in the buffer if the host ends
  // abruptly.
  std::fflush(m_file);
}

void DrawingLog::writePick(const char* what, int32_t status, const OdGePoint3d* point) {
  std::string line(static_cast<std::size_t>(m_indent), ' ');
  line += what;
  line += ",Status :";
  line += LogStatusName(status);
  if (point) {
    char text[200];
    std::snprintf(text, sizeof text, ",Point {%.6f ,%.6f ,%.6f}", point->x, point->y, point->z);
    line += text;
  }
  write(line);
}

void DrawingLog::writeObject(const OdDbObjectId& id) {
  std::string line(static_cast<std::size_t>(m_indent), ' ');
  line += " Handle :" + utf8(id.getHandle().ascii().c_str());
  // The null id of a cancelled pick, or an erased object: the handle only.
  OdDbObjectPtr object = id.isNull() ? OdDbObjectPtr() : id.openObject(OdDb::kForRead);
  if (!object.isNull() && object->isA()) line += ",Name :" + utf8(object->isA()->name().c_str());
  write(line);
}

// ---- the logger

CommandLog::CommandLog(const std::u16string& moduleFile)
    : m_editorReactor(new YlRcLogEditorReactor(this)),
      m_docReactor(new YlRcLogDocReactor(this)),
      m_logFolder(logFolderOf(moduleFile)) {
  if (OvEditor* editor = ovEditorPtr()) editor->addReactor(m_editorReactor.get());
  if (OvApDocManager* documents = ovDocManagerPtr()) documents->addReactor(m_docReactor.get());
}

// The records go first, because each may still ask this object for the log folder when it writes
// its last lines. m_current only points into them and is cleared before that.
CommandLog::~CommandLog() {
  m_current = nullptr;
  m_records.clear();
  if (OvEditor* editor = ovEditorPtr()) editor->removeReactor(m_editorReactor.get());
  if (OvApDocManager* documents = ovDocManagerPtr()) documents->removeReactor(m_docReactor.get());
}

DrawingLog* CommandLog::find(const OvApDocument* document) const {
  for (const auto& record : m_records)
    if (record->document() == document) return record.get();
  return nullptr;
}

// A second call for the same document does nothing. The opening line is written before the file is
// open, so it waits until the drawing becomes current.
void CommandLog::registerDocument(OvApDocument* document) {
  if (!document || find(document)) return;
  m_records.push_back(std::make_unique<DrawingLog>(document, this));
  m_records.back()->write(kOpened);
}

// A document that is not registered leaves no current log, so command lines are dropped until a
// known one is active. If the new file cannot be opened, its log is still the current one and
// collects lines.
void CommandLog::makeActive(OvApDocument* document) {
  DrawingLog* found = find(document);
  if (found != m_current) {
    if (m_current) m_current->close();
    if (found) found->open();
  }
  m_current = found;
}

void CommandLog::unregisterDocument(OvApDocument* document) {
  DrawingLog* found = find(document);
  if (!found) return;
  found->write(kClosed);
  // Cleared before the record is erased, as the pointer would otherwise outlive it. Erasing runs
  // the destructor, which writes the closing line if it is still waiting.
  if (m_current == found) m_current = nullptr;
  auto it = std::find_if(m_records.begin(), m_records.end(), [&](const auto& r) { return r.get() == found; });
  m_records.erase(it);
}

void CommandLog::commandWillStart(const char16_t* name) {
  std::u16string upper = win::toUpper(name ? name : u"");
  // Takes off one leading underscore, so _line is logged as LINE.
  if (!upper.empty() && upper[0] == u'_') upper.erase(0, 1);
  if (upper == u"ORTHO" || !m_current) return;
  // Raised before the line is written, so a command started inside another stands one level
  // deeper.
  m_current->raiseIndent();
  m_current->write(std::string(static_cast<std::size_t>(m_current->indent()), ' ') + "commandWillStart : " +
                   win::utf16ToUtf8(upper));
}

void CommandLog::commandDone(const char* kind, const char16_t* name) {
  if (!m_current) return;
  // Written before the indent is lowered, so the line stands at the depth still in force.
  m_current->write(std::string(static_cast<std::size_t>(m_current->indent()), ' ') + kind + " : " + utf8(name));
  m_current->lowerIndent();
}

// Opening again asks the document for its file name, which a save can have changed. A drawing
// saved for the first time gets its file here, and its waiting lines follow with the next write.
void CommandLog::saveComplete(OdDbDatabase* database) {
  OvApDocManager* documents = ovDocManagerPtr();
  OvApDocument* document = documents ? documents->document(database) : nullptr;
  if (!document || !m_current || m_current->document() != document) return;
  m_current->close();
  m_current->open();
}

// ---- reactors: nothing they meet goes back to the host

namespace {
template <class F>
void guarded(F f) {
  try {
    f();
  } catch (...) {
    // a line that cannot be had is not written
  }
}
}  // namespace

void YlRcLogEditorReactor::saveComplete(OdDbDatabase* database, const char16_t*) {
  guarded([&] { m_log->saveComplete(database); });
}
void YlRcLogEditorReactor::commandCancelled(const char16_t* name) {
  guarded([&] { m_log->commandDone("commandCancelled", name); });
}
void YlRcLogEditorReactor::commandEnded(const char16_t* name) {
  guarded([&] { m_log->commandDone("commandEnded", name); });
}
void YlRcLogEditorReactor::commandFailed(const char16_t* name) {
  guarded([&] { m_log->commandDone("commandFailed", name); });
}
void YlRcLogEditorReactor::commandWillStart(const char16_t* name) {
  guarded([&] { m_log->commandWillStart(name); });
}

void YlRcLogDocReactor::documentCreated(OvApDocument* document) {
  guarded([&] { m_log->registerDocument(document); });
}
void YlRcLogDocReactor::documentBecameCurrent(OvApDocument* document) {
  guarded([&] {
    // A document without a database is passed over and the log that was current stays so.
    if (document && document->database()) m_log->makeActive(document);
  });
}
void YlRcLogDocReactor::documentToBeDestroyed(OvApDocument* document) {
  guarded([&] { m_log->unregisterDocument(document); });
}

// m_log is the log of this reactor's own document here, so no search by document is needed. A
// cancelled pick still gives both lines, the second with the null handle.
void YlRcLogInputReactor::endEntsel(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& point) {
  guarded([&] {
    m_log->writePick("endEntsel", status, &point);
    m_log->writeObject(picked);
  });
}
void YlRcLogInputReactor::endNentselPoint(int32_t status, const OdDbObjectId& picked, const OdGePoint3d& point) {
  guarded([&] {
    m_log->writePick("endNentsel", status, &point);
    m_log->writeObject(picked);
  });
}
void YlRcLogInputReactor::endSSGet(int32_t status, const OdDbObjectIdArray& selected) {
  guarded([&] {
    m_log->writePick("endSSGet", status, nullptr);
    // One line per selected object, below the status line. An empty selection leaves the status
    // line alone.
    for (const OdDbObjectId& id : selected) m_log->writeObject(id);
  });
}
