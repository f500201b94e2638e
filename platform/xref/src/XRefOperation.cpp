// Operations on named references (bind, insert, detach, unload, reload, rename), path changes and the
// listing.
#include "XRefOperation.h"

#include <algorithm>
#include <set>
#include <vector>

#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "OdError.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvHostInterfaces.h"
#include "OvLeftOut.h"
#include "OvXRef.h"
#include "RenameBlockRecord.h"
#include "XRefFiles.h"
#include "XRefModule.h"
#include "sds.h"
#include "win/text.h"

namespace {

bool isReference(const OdDbBlockTableRecord* record) {
  return record->isFromExternalReference() || record->isFromOverlayReference();
}

std::u16string u16(const OdString& s) { return std::u16string(s.c_str()); }

// Without a sysvar manager the result is kXrError, and run and rename hand it on as their own
// result after the drawing has already been changed.
int32_t setDbmod(IOrvaSysvarManager* sysvars) {
  sds_resbuf value{};
  value.restype = RTSHORT;
  value.resval.rint = 1;
  return sysvars ? sysvars->setVar(u"DBMOD", &value) : kXrError;
}

void print(IOrvaIOManager* io, const OvString& text) {
  if (io) io->printMessage(text.c_str());
}
void print(IOrvaIOManager* io, const std::u16string& text) {
  if (io) io->printMessage(text.c_str());
}

bool equalNoCase(const OdString& a, const char16_t* b) { return win::toUpper(u16(a)) == win::toUpper(b); }

// The summary's word follows the count beside it.
OvString countWord(int count) { return XRefOperation::hostText(count == 1 ? 34578 : 34577); }

// Binds the reference, then names each reference the bind brought along whose file is not found, and each
// one not found inside the drawings of those it brought loaded, at any depth: the bind succeeds, and only
// the manager would show the loss. So are, by type and count, the entities of the drawing's model space
// that the bound block lacks: a class that gives no copy into another drawing, or a copy that went again
// within the clone, leaves them out, and the bind reported success without them.
void bindAndReport(IOrvaIOManager* io, OdDbBlockTableRecord* record, bool insertMode) {
  OdDbDatabase* db = record->database();
  OdDbSymbolTablePtr table = db ? OdDbSymbolTable::cast(db->getBlockTableId().openObject()) : OdDbSymbolTablePtr();
  // Ids from this index on are taken as the records the bind appended: with 40 records before and
  // 43 after, indexes 40, 41 and 42 are looked at.
  const unsigned before = table.isNull() ? 0 : table->recordIds().size();
  // Held: the bind lets the reference's drawing go.
  const OdDbDatabasePtr source(record->xrefDatabase());
  // This has to be set up before the bind, while the reference still has its own drawing to count
  // from; leftOut then compares the bound block with it.
  const OvLeftOutCount count(source.get(), record);
  OdDbXRefMan::bind(record, insertMode);
  for (const auto& [type, missing] : count.leftOut(record))
    print(io, win::format(XRefOperation::moduleText(10093, u"\n%d %s left out of the bound block.").c_str(), missing,
                          type.c_str()));
  if (table.isNull()) return;
  std::vector<OdDbObjectId> found;
  const OdDbObjectIdArray ids = table->recordIds();
  for (unsigned i = before; i < ids.size(); ++i) found.push_back(ids[i]);
  std::set<OdDbDatabase*> seen;  // a drawing loaded is read once per reference; a circle is not loaded
  // Walked by index because the body appends to found, which could invalidate iterators, and the
  // size is read again at each turn so that the appended ids are visited too.
  for (std::size_t i = 0; i < found.size(); ++i) {  // in the order met, outer levels first
    OdDbBlockTableRecordPtr added = OdDbBlockTableRecord::cast(found[i].openObject());
    if (added.isNull() || !isReference(added.get())) continue;
    if (added->xrefStatus() == OdDb::kXrfFileNotFound)
      print(io, win::format(XRefOperation::moduleText(10091, u"\nXref %s was not found.").c_str(),
                            added->getName().c_str()));
    OdDbDatabase* nested = added->xrefDatabase();
    // A drawing queues its blocks only the first time it is met, so the worklist comes to an end
    // even when several references lead to the same drawing.
    if (!nested || !seen.insert(nested).second) continue;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(nested->getBlockTableId().openObject());
    if (!blocks.isNull())
      for (const OdDbObjectId& id : blocks->recordIds()) found.push_back(id);
  }
}

}  // namespace

// Null stands for no context or no drawing in it, but a base object of another class raises an
// OdError. A caller that must not throw therefore needs a try as well as a null check.
OdDbDatabase* xrefDatabaseOf(OdEdCommandContext* context) {
  if (!context) return nullptr;
  OdRxObject* base = context->baseDatabase();
  if (!base) return nullptr;
  OdDbDatabase* db = OdDbDatabase::cast(base).get();
  if (!db) throw OdError(eNotThatKindOfClass);
  return db;
}

OvString XRefOperation::hostText(uint32_t id, const char16_t* fallback) {
  std::u16string text;
  PvPrompts::getPrompt(text, id, u"ORVARES", 0, true, fallback);
  return OvString(std::u16string_view(text));
}

OvString XRefOperation::moduleText(uint32_t id, const char16_t* fallback) {
  return OvString::loadString(tolvane::resourceLibrary(), id, fallback, u"TOLVANERES");
}

// m_scope still exists here, because members are destroyed after the destructor's body. Exceptions
// are swallowed since one that left a destructor would end the program, and this one also runs
// while other errors unwind.
XRefOperation::LoadReport::~LoadReport() {
  try {
    for (const OdString& line : m_scope.messages(m_notFound)) print(m_io, u"\n" + u16(line));
  } catch (...) {
  }
}

int32_t XRefOperation::normalizeNameText(OdString& text) {
  if (text.isEmpty()) return kXrError;
  std::u16string t = u16(text);
  auto trim = [](std::u16string& s) {
    const size_t first = s.find_first_not_of(u" \t\r\n");
    if (first == std::u16string::npos) {
      s.clear();
      return;
    }
    s = s.substr(first, s.find_last_not_of(u" \t\r\n") - first + 1);
  };
  trim(t);
  // Whole runs of quotes go, not just one pair: `""a""` gives `a`, and `" plan "` gives `plan`
  // after the second trim. A text of quotes alone becomes empty and still returns kXrNormal, while
  // a single quote character fails the size test and stays.
  if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') {
    const size_t first = t.find_first_not_of(u'"');
    t = first == std::u16string::npos ? std::u16string() : t.substr(first, t.find_last_not_of(u'"') - first + 1);
    trim(t);
  }
  text = OdString(std::u16string_view(t));
  return kXrNormal;
}

bool XRefOperation::pendingIs(int restype) const { return !m_pending.isNull() && m_pending->restype() == restype; }

void XRefOperation::skipPending() {
  if (!m_pending.isNull()) m_pending = m_pending->next();
}

// An answer of another type is not consumed and leaves text untouched, so the caller goes on to
// its prompt. Because the member pointer moves, successive calls within one operation receive
// successive answers.
bool XRefOperation::takePendingString(OdString& text) {
  if (!pendingIs(OdResBufType::kRtString)) return false;
  text = m_pending->getString();
  skipPending();
  return true;
}

int32_t XRefOperation::bind(OdEdCommandContext* context, int32_t bindType, const OdArray<OdString>* names) {
  return run(context, Kind::Bind, bindType, names);
}
int32_t XRefOperation::insert(OdEdCommandContext* context) { return run(context, Kind::Insert, 0, nullptr); }
int32_t XRefOperation::detach(OdEdCommandContext* context, const OdArray<OdString>* names) {
  return run(context, Kind::Detach, 0, names);
}
int32_t XRefOperation::unload(OdEdCommandContext* context, const OdArray<OdString>* names) {
  return run(context, Kind::Unload, 0, names);
}
int32_t XRefOperation::reload(OdEdCommandContext* context, const OdArray<OdString>* names) {
  return run(context, Kind::Reload, 0, names);
}

// The shared outline of bind, insert, detach, unload and reload.
int32_t XRefOperation::run(OdEdCommandContext* context, Kind kind, int32_t bindType, const OdArray<OdString>* names) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  // Insert shares Bind's notices. The codes follow a fixed order: 0 at the start, 2 before and 3
  // after the work, 7 just before a bind, 4 at the normal end, and 6 on the early exits after the
  // start, except when an Insert or Reload prompt fails.
  auto notice = [kind](int32_t activity, const OdDbObjectId& id) {
    switch (kind) {
      case Kind::Bind:
      case Kind::Insert: OrvaEditor::xrefSubcommandBindItem(activity, id); break;
      case Kind::Detach: OrvaEditor::xrefSubcommandDetachItem(activity, id); break;
      case Kind::Unload: OrvaEditor::xrefSubcommandUnloadItem(activity, id); break;
      case Kind::Reload: OrvaEditor::xrefSubcommandReloadItem(activity, id); break;
    }
  };
  OdDbDatabase* db = xrefDatabaseOf(context);
  // Bind alone goes on without a drawing: it sends notice 0, takes its names, and gives up at the
  // null check further down with notice 6.
  if (!db && kind != Kind::Bind) return kXrError;
  notice(0, OdDbObjectId());

  // The names: the caller's, else one text from the pending answers or a prompt.
  OdArray<OdString> list;
  if (names && kind != Kind::Insert) {
    list = *names;
  } else {
    OdString text;
    if (!takePendingString(text)) {
      const uint32_t prompt = kind == Kind::Bind     ? 34641
                              : kind == Kind::Insert ? 34642
                              : kind == Kind::Detach ? 34640
                              : kind == Kind::Unload ? 59256
                                                     : 34639;
      std::u16string answer;
      const int32_t rc = io ? io->getString(kind != Kind::Unload, hostText(prompt).c_str(), answer) : kXrError;
      if (rc != kXrNormal) {
        if (kind == Kind::Bind || kind == Kind::Detach || kind == Kind::Unload) notice(6, OdDbObjectId());
        return rc;
      }
      text = OdString(std::u16string_view(answer));
      // An empty typed answer to Reload stands for all references. This covers the prompt only,
      // whereas Bind's star below also replaces an empty pending answer.
      if (kind == Kind::Reload && text.isEmpty()) text = u"*";
    }
    if (kind == Kind::Bind && text.isEmpty()) text = u"*";
    // Names are normalised here and again one by one in the loop. ` "A, B" ` first loses its outer
    // quotes, and a blank left before B by the split goes when B is treated as a name of its own.
    // Unload's text takes neither step.
    if (kind != Kind::Unload) normalizeNameText(text);
    OvString(text).splitString(OvString(u","), list);
  }
  if (!db) {
    notice(6, OdDbObjectId());
    return kXrError;
  }

  const bool insertMode = kind == Kind::Bind && bindType == 2;
  int count = 0;
  bool changed = false;
  // The record taken up last, which the closing notice and the catch block report. It stays null
  // when no single record was reached, for example when the only name is a star for Unload or
  // Reload.
  OdDbObjectId last;
  // The loads of all the names (reloads, binds and what they bring) share one bound, and what they left
  // unresolved inside the references, or refused, is told at the end (a bind names those not found).
  const LoadReport report(io, kind != Kind::Bind && kind != Kind::Insert);
  // The report above is declared outside this try, so it speaks when the function returns: after
  // the summary on success, and also after an error caught below.
  try {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
    bool unloadedHeader = false;
    for (OdString name : list) {
      if (kind != Kind::Unload) normalizeNameText(name);
      // A star may stand among other names: `A,*` handles A first and then the whole table. Unload
      // and Reload pass the star to one bulk call, while the other kinds walk the records
      // themselves.
      if (equalNoCase(name, u"*")) {
        if (kind == Kind::Unload) {
          OdDbXRefMan::unloadAll(db);
          changed = true;
          continue;
        }
        if (kind == Kind::Reload) {
          notice(2, last);
          OdDbXRefMan::loadAll(db);
          changed = true;
          notice(3, last);
          continue;
        }
        unloadedHeader = false;  // once in each pass
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
          OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject(OdDb::kForWrite);
          // In a star pass an unloaded reference is listed and passed over, and the rest are still
          // bound. Given by name, further down, it stops the operation with an error.
          if (kind == Kind::Bind && record->isUnloaded()) {
            if (!unloadedHeader) print(io, moduleText(10070, u"\nCannot bind unloaded xref(s). Reload them first:"));
            unloadedHeader = true;
            print(io, win::format(moduleText(10071, u"\nXref %s is unloaded").c_str(), record->getName().c_str()));
            continue;
          }
          // A star pass meets every record of the block table, ordinary blocks included, so those
          // that are neither attached nor overlaid references are left alone and not counted.
          if (!isReference(record.get())) continue;
          ++count;
          last = record->objectId();
          notice(2, last);
          if (kind == Kind::Detach) {
            OdDbXRefMan::detach(record.get());
          } else {
            notice(7, last);
            bindAndReport(io, record.get(), insertMode);
          }
          changed = true;
          notice(3, last);
        }
        // Set once the pass is over: a later name that stops the operation leaves it set.
        setDbmod(sysvars);
        continue;
      }

      const OdDbObjectId id = table->getAt(name);
      // An unknown name ends the whole operation, with no rollback: for `A,X,B` without a block X,
      // A stays done and B is not tried.
      if (id.isNull()) {
        print(io, hostText(34182, u"\nNo matching block names found."));
        notice(6, OdDbObjectId());
        // What was changed before this name stays changed, and the drawing says so.
        if (changed) setDbmod(sysvars);
        return kXrError;
      }
      last = id;
      if (kind == Kind::Bind) {
        // Opened for reading in a block of its own, so this pointer is released before the same
        // record is opened for write below.
        OdDbBlockTableRecordPtr record = id.safeOpenObject();
        if (record->isUnloaded()) {
          print(io, moduleText(10070, u"\nCannot bind unloaded xref(s). Reload them first:"));
          print(io, win::format(moduleText(10071, u"\nXref %s is unloaded").c_str(), name.c_str()));
          // A stop, not a success: the drawing keeps what was bound before it.
          if (changed) setDbmod(sysvars);
          notice(6, id);
          return kXrError;
        }
      }
      OdDbBlockTableRecordPtr record = id.safeOpenObject(OdDb::kForWrite);
      switch (kind) {
        case Kind::Bind:
        case Kind::Insert:
          ++count;
          notice(2, id);
          notice(7, id);
          bindAndReport(io, record.get(), insertMode);
          notice(3, id);
          break;
        case Kind::Detach:
          ++count;
          notice(2, id);
          OdDbXRefMan::detach(record.get());
          notice(3, id);
          break;
        case Kind::Unload: {
          notice(2, OdDbObjectId());
          const std::u16string shown = io ? io->convertName(name.c_str()) : u16(name);
          print(io, win::format(hostText(36045).c_str(), shown.c_str()));
          OdDbXRefMan::unload(record.get());
          notice(3, OdDbObjectId());
          break;
        }
        case Kind::Reload: {
          notice(2, id);
          // A drawing still held by the record is let go first, so that the load starts afresh; a
          // reference already unloaded goes straight to the load.
          if (record->xrefDatabase()) OdDbXRefMan::unload(record.get());
          OdDbXRefMan::load(record.get());
          OdDbObjectIdArray inserts;
          record->getBlockReferenceIds(inserts);
          // The insertions' own data has not changed, but the block they show has, so each is
          // opened for write and marked as modified. openObject gives null where safeOpenObject
          // would throw, so an insertion that cannot be opened is passed over.
          for (const OdDbObjectId& insertId : inserts) {
            OdDbObjectPtr reference = insertId.openObject(OdDb::kForWrite);
            if (!reference.isNull()) reference->assertWriteEnabled(true, true);
          }
          refreshWatchEntry(record.get());
          notice(3, id);
          break;
        }
      }
      changed = true;
    }
  } catch (const OdError&) {
    // changed is set after a named item's work is complete, so an error in the very first one
    // leaves DBMOD as it was.
    if (changed) setDbmod(sysvars);
    notice(6, last);
    return kXrError;
  }

  if (kind == Kind::Bind || kind == Kind::Insert)
    print(io, win::format(hostText(kind == Kind::Bind ? 34795 : 34801).c_str(), count, countWord(count).c_str()));
  else if (kind == Kind::Detach)
    print(io, win::format(hostText(34798).c_str(), count, countWord(count).c_str()));
  const int32_t result = setDbmod(sysvars);
  notice(4, last);
  return result;
}

int32_t XRefOperation::rename(OdEdCommandContext* context) {
  // Old and new name must be the next two pending answers, both strings; there is no prompt. They
  // are only read here, so m_pending still points at the old name afterwards.
  if (m_pending.isNull() || m_pending->next().isNull()) return kXrError;
  if (m_pending->restype() != OdResBufType::kRtString || m_pending->next()->restype() != OdResBufType::kRtString)
    return kXrError;
  const OdString oldName = m_pending->getString(), newName = m_pending->next()->getString();
  OdDbDatabase* db = xrefDatabaseOf(context);
  if (oldName.isEmpty() || newName.isEmpty() || !db) return kXrError;
  // A name that names no block, or a new name the table refuses, ends here with nothing changed.
  try {
    OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
    const OdDbObjectId id = table->getAt(oldName);
    if (id.isNull()) return kXrError;
    // The comparison of ids allows a new name under which the table already finds this same block,
    // as when `Plan` becomes `PLAN`, and refuses one held by another block. It must come before
    // the rename, which alters the record.
    if (!isValidBlockName(newName) || (table->has(newName) && table->getAt(newName) != id)) return kXrError;
    OdDbBlockTableRecordPtr record = id.safeOpenObject(OdDb::kForWrite);
    RenameBlockRecord(record.get(), newName);
  } catch (const OdError&) {
    return kXrError;
  }
  return setDbmod(getSysvarManagerInterface(context));
}

int32_t XRefOperation::changePaths(OdEdCommandContext* context) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  OrvaEditor::xrefSubcommandPathItem(0, OdDbObjectId(), u"");
  OdString pattern;
  // The first pending answer is the pattern, and each changePath then takes one more as its path.
  // With `*`, `a.dwg`, `b.dwg` pending, the first two references in table order get a.dwg and
  // b.dwg, and a third is asked for at the prompt.
  if (!takePendingString(pattern)) {
    std::u16string answer;
    const int32_t rc = io ? io->getString(true, hostText(34638).c_str(), answer) : kXrError;
    if (rc != kXrNormal) return rc;
    pattern = answer.empty() ? OdString(u"*") : OdString(std::u16string_view(answer));
  }
  normalizeNameText(pattern);
  OdDbDatabase* db = xrefDatabaseOf(context);
  if (!db) return kXrError;
  int count = 0;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const bool all = equalNoCase(pattern, u"*");
  // Without a star the answer is compared whole, ignoring case, with block name and saved path.
  // Wildcards inside it have no effect, and the first record in table order that fits is the only
  // one changed.
  const std::u16string wanted = win::toUpper(u16(pattern));
  // Ids are gathered first and worked on afterwards, so no record is opened for write or loaded
  // again while the iterator still stands on the table.
  OdDbObjectIdArray references;
  OdDbObjectId match;
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
    if (!isReference(record.get())) continue;
    if (all) {
      references.append(record->objectId());
    } else if (win::toUpper(u16(record->getName())) == wanted || win::toUpper(u16(record->pathName())) == wanted) {
      match = record->objectId();
      break;
    }
  }
  if (!all) {
    if (match.isNull()) {
      print(io, hostText(34703, u"\nNo externally referenced drawing(s) matching pattern found."));
      return kXrError;
    }
    references.append(match);
  }
  for (const OdDbObjectId& id : references) {
    const int32_t rc = changePath(io, id);
    OdDbBlockTableRecordPtr record = id.safeOpenObject();
    OrvaEditor::xrefSubcommandPathItem(4, id, record->getName().c_str());
    // With a star a reference that fails is left out of the count and the rest go on; a single
    // match that fails makes the whole call fail.
    if (rc == kXrNormal) ++count;
    else if (!all) return kXrError;
  }
  setDbmod(getSysvarManagerInterface(context));
  // Success is a count, not kXrNormal: a star over three references, one of whose new paths is not
  // found, returns 2, and it returns 0 when there are no references at all.
  return count;
}

int32_t XRefOperation::changePath(IOrvaIOManager* io, const OdDbObjectId& block) {
  if (block.isNull()) {
    print(io, hostText(34182, u"\nNo matching block names found."));
    OrvaEditor::xrefSubcommandPathItem(6, OdDbObjectId(), u"");
    return kXrError;
  }
  OdDbBlockTableRecordPtr record;
  try {
    record = block.safeOpenObject(OdDb::kForWrite);
  } catch (const OdError&) {
    return kXrError;
  }
  OrvaEditor::xrefSubcommandPathItem(2, block, record->pathName().c_str());
  print(io, win::format(hostText(35838).c_str(), record->getName().c_str()));
  print(io, win::format(hostText(35839).c_str(), record->pathName().c_str()));
  OdString typed;
  if (!takePendingString(typed)) {
    std::u16string answer;
    if (!io || io->getString(true, hostText(35840).c_str(), answer) != kXrNormal) return kXrError;
    typed = OdString(std::u16string_view(answer));
  }
  std::u16string found;
  const int32_t rc = io ? io->findFile(typed.c_str(), found) : kXrError;
  // Either sign is enough: a normal result, or a path filled in despite another result. The record
  // is changed only past this test, so a path that is not found leaves the old one and its loaded
  // drawing in place.
  if (rc == kXrNormal || !found.empty()) {
    record->setPathName(OdString(std::u16string_view(found)));
    // The new path is already set, so the unload lets go of the drawing read from the old one and
    // the load that follows works from the new.
    OdDbXRefMan::unload(record.get());
    {
      // The inner block ends the report right after the load, so its lines are printed before
      // notice 3 goes out.
      const LoadReport report(io);
      OdDbXRefMan::load(record.get());
    }
    OrvaEditor::xrefSubcommandPathItem(3, block, found.c_str());
    return kXrNormal;
  }
  print(io, hostText(36011, u"Path not found."));
  OrvaEditor::xrefSubcommandPathItem(6, block, typed.c_str());
  return kXrError;
}

int32_t XRefOperation::list(OdEdCommandContext* context) {
  IOrvaIOManager* io = getIOManagerInterface(context);
  IOrvaSysvarManager* sysvars = getSysvarManagerInterface(context);
  IOrvaServicesManager* services = getServicesManagerInterface(context);
  std::u16string answer;
  const int32_t rc = io ? io->getString(true, hostText(34187).c_str(), answer) : kXrError;
  if (rc != kXrNormal) return rc;
  if (answer.empty()) answer = u"*";
  const std::u16string pattern = win::toUpper(answer);
  if (services) services->prepareListing();
  OdDbDatabase* db = xrefDatabaseOf(context);
  if (!db) return kXrError;

  // Rows are collected before anything is printed, because the headings appear only if at least
  // one reference fits; otherwise a single message takes their place.
  std::vector<std::u16string> lines;
  OdDbBlockTablePtr table = db->getBlockTableId().safeOpenObject();
  for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr record = it->getRecordId().safeOpenObject();
    const OdString name = record->getName();
    // Names that begin with a star belong to anonymous and layout blocks such as *Model_Space,
    // which are not references.
    if (name.isEmpty() || name.c_str()[0] == u'*') continue;
    if (sds_wcmatch(name.c_str(), pattern.c_str()) != RTNORM) continue;
    const bool overlay = record->isFromOverlayReference();
    if (!overlay && !record->isFromExternalReference()) continue;
    // The name fills a field of 32; a longer name or path is printed whole.
    std::u16string line = u16(name);
    // `Plan` gets 28 blanks, so that the type word starts in the same column for names shorter
    // than the field.
    if (line.size() < 32) line.append(32 - line.size(), u' ');
    line += u16(hostText(overlay ? 34477 : 34330)) + (overlay ? u" " : u"  ") + u16(record->pathName());
    lines.push_back(line);
  }
  if (lines.empty()) {
    print(io, hostText(34170));
    return kXrNormal;
  }
  print(io, hostText(34186));
  print(io, hostText(34191));
  print(io, hostText(34195));
  int32_t scrlhist = 256;
  if (sysvars) sysvars->getInt(u"SCRLHIST", scrlhist);
  // The page is three lines shorter than the listing height: without a services manager 24 - 3 =
  // 21. The 256 above is what listingLines receives when there is no sysvar manager to ask for
  // SCRLHIST.
  const int32_t page = (services ? services->listingLines(scrlhist) : 24) - 3;
  int32_t counter = 0;
  for (const std::u16string& line : lines) {
    print(io, win::format(hostText(34194).c_str(), line.c_str()));
    // The counter lives outside the loop so that paging runs across all rows. Any result but
    // kXrNormal ends the listing as an error, with the rows already printed left standing.
    if (listScrolCheck(counter, page) != kXrNormal) return kXrError;
  }
  return kXrNormal;
}
