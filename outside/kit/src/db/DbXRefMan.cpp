// External references: the block record of an attached drawing, its loading, unloading, detaching and
// binding; and the field entry that evaluates nothing.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "../file/FileUtil.h"
#include "DbBlockReference.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbInternal.h"
#include "DbSymbolTable.h"
#include "DbXRefMan.h"
#include "OdError.h"

OdDbBlockTableRecordPtr OdDbXRefManExt::addNewXRefDefBlock(OdDbDatabase* db, const OdString& path,
                                                           const OdString& name, bool overlaid, const OdString&,
                                                           OdDbHandle) {
  if (!db) throw OdError(eNullObjectPointer);
  if (path.isEmpty()) throw OdError(eInvalidInput);
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().safeOpenObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
  record->setName(name);
  record->setPathName(path);
  record->setOverlaid(overlaid);
  blocks->add(record);
  return record;
}

namespace {
// Drawings being read for references on this thread, outermost first, after the drawing that holds the
// outermost one: a drawing met again is a circle. t_depth counts the loads in progress.
thread_local std::vector<std::string> t_loading;
thread_local std::size_t t_depth = 0;
constexpr std::size_t kMaxNesting = OdDbXRefMan::kMaxNesting;
// The drawings one count reads at most, nested references' included: each drawing's attachments are
// loaded one by one, so that drawings that each attach the next ones many times would be read without
// end. A drawing read again (a title block every sheet attaches) is not one more against that bound, but
// each read is against a second, so that the reads stay bounded whatever the drawings and the count of
// references at the top. The references past them stay unresolved, and are counted once each.
constexpr std::size_t kMaxRead = OdDbXRefMan::kMaxDrawingsRead;
constexpr std::size_t kMaxReads = OdDbXRefMan::kMaxReadsInAll;
thread_local std::unordered_set<std::string> t_files;
thread_local std::size_t t_read = 0;
// The references refused for the bound: the holder's file (or database) and the reference's name.
thread_local std::set<std::pair<std::string, std::u16string>> t_refused;
thread_local bool t_counting = false;

// Why a load left its reference unresolved.
enum Why { kResolved, kNotFound, kUnreadable, kCircular, kTooDeep, kBound };
// What the loads of one count left unresolved that their answers do not tell, in the order met; each
// file once for each cause (a drawing attached many times names its missing reference once, two missing
// files of one name in two folders are two).
thread_local std::vector<std::pair<Why, OdString>> t_unresolved;
thread_local std::set<std::pair<Why, std::string>> t_named;
// Why the last load at the top of the count left its reference unresolved.
thread_local Why t_lastTop = kResolved;

void tellUnresolved(Why why, const OdString& path, const std::string& file) {
  if (t_named.emplace(why, file).second) t_unresolved.emplace_back(why, path);
}

// A count of drawings read starts where none runs (and ends there); the loads within it share it.
bool beginCount() {
  if (t_counting) return false;
  t_counting = true, t_read = 0, t_lastTop = kResolved;
  t_files.clear(), t_refused.clear(), t_unresolved.clear(), t_named.clear();
  return true;
}

void endCount() {
  t_counting = false;
  t_files.clear(), t_refused.clear(), t_unresolved.clear(), t_named.clear();
}

// The outermost one of these starts the count of drawings read; those within it share it. At its end it
// tells the references refused for the bound (none for one within another: the outermost tells them).
struct ReadCount {
  explicit ReadCount(std::size_t* refused) : outermost(beginCount()), refused(refused) {}
  ~ReadCount() {
    if (!outermost) return;
    if (refused) *refused = t_refused.size();
    endCount();
  }
  ReadCount(const ReadCount&) = delete;
  ReadCount& operator=(const ReadCount&) = delete;
  const bool outermost;
  std::size_t* const refused;
};

bool isSeparator(OdChar c) { return c == u'\\' || c == u'/'; }

bool isAbsolute(const OdString& path) {
  const int n = path.getLength();
  if (n > 0 && isSeparator(path.c_str()[0])) return true;
  return n > 2 && path.c_str()[1] == u':' && isSeparator(path.c_str()[2]);
}

// The part before the last separator (empty when there is none).
OdString folderOf(const OdString& path) {
  const OdChar* s = path.c_str();
  for (int i = path.getLength() - 1; i >= 0; --i)
    if (isSeparator(s[i])) return path.left(i);
  return OdString();
}

OdString fileNameOf(const OdString& path) {
  const OdChar* s = path.c_str();
  for (int i = path.getLength() - 1; i >= 0; --i)
    if (isSeparator(s[i])) return path.mid(i + 1);
  return path;
}

// The name in the folder of the path, after the path's own separator (a Linux path stays one).
OdString beside(const OdString& path, const OdString& name) {
  const OdChar* s = path.c_str();
  for (int i = path.getLength() - 1; i >= 0; --i)
    if (isSeparator(s[i])) return path.left(i + 1) + name;
  return name;
}

// The file's host path when it is an existing regular file (no device, pipe or folder is read).
std::string regularFile(const OdString& path) {
  if (path.isEmpty()) return std::string();
  std::string host = kitfile::hostFilePath(path);
  std::error_code error;
  if (host.empty() || !std::filesystem::is_regular_file(host, error)) return std::string();
  return host;
}

std::string canonical(const std::string& host) {
  std::error_code error;
  std::filesystem::path p = std::filesystem::weakly_canonical(host, error);
  return error ? host : p.string();
}

// Where the saved path leads, or an empty text.
OdString resolvePath(const OdString& saved, OdDbDatabase* holder) {
  const OdString file = holder ? holder->getFilename() : OdString();
  const bool inFolder = !folderOf(file).isEmpty();
  std::vector<OdString> candidates;
  if (isAbsolute(saved)) candidates.push_back(saved);
  else if (inFolder) candidates.push_back(beside(file, saved));
  if (inFolder) candidates.push_back(beside(file, fileNameOf(saved)));
  for (const OdString& c : candidates)
    if (!regularFile(c).empty()) return c;
  if (OdDbHostAppServices* services = holder ? holder->appServices() : nullptr) {
    for (const OdString& name : {saved, fileNameOf(saved)}) {
      OdString found = services->findFile(name, holder, OdDbHostAppServices::kXRefDrawing);
      if (!regularFile(found).empty()) return found;
    }
  }
  return OdString();
}

// A drawing on the chain of those being read; a load (not the holder of the outermost) counts one deeper.
struct Nesting {
  Nesting(std::string path, bool load) : load(load) {
    t_loading.push_back(std::move(path));
    if (load) ++t_depth;
  }
  ~Nesting() {
    t_loading.pop_back();
    if (load) --t_depth;
  }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;
  const bool load;
};

// The drawing holding a reference, as a refusal for the bound knows it: its file, else the database.
std::string holderKey(OdDbDatabase* holder) {
  const std::string file = holder ? regularFile(holder->getFilename()) : std::string();
  return file.empty() ? std::to_string(reinterpret_cast<std::uintptr_t>(holder)) : canonical(file);
}

// The path a missing reference was looked for at first: a relative one beside its holder.
OdString lookedFor(const OdString& saved, OdDbDatabase* holder) {
  const OdString file = holder ? holder->getFilename() : OdString();
  return isAbsolute(saved) || folderOf(file).isEmpty() ? saved : beside(file, saved);
}

bool isBeingLoaded(const std::string& path) {
  for (const std::string& p : t_loading)
    if (p == path) return true;
  return false;
}

// The tables whose records a reference brings along, in the order they refer to each other.
const OdDbObjectId& tableIdOf(OdDbDatabase* db, int k, OdDbObjectId& out) {
  out = k == 0 ? db->getLinetypeTableId() : k == 1 ? db->getTextStyleTableId() : db->getLayerTableId();
  return out;
}
constexpr int kTables = 3;

// Records that are the same in every drawing and never become dependent.
bool keepsOwnName(int table, const OdString& name) {
  if (table == 2) return name.iCompare(u"0") == 0;
  if (table == 0)
    return name.iCompare(u"ByLayer") == 0 || name.iCompare(u"ByBlock") == 0 || name.iCompare(u"Continuous") == 0;
  return false;
}

OdString prefixOf(const OdDbBlockTableRecord* record) { return record->getName() + OdString(u"|"); }

bool hasPrefix(const OdString& name, const OdString& prefix) {
  return name.getLength() > prefix.getLength() && name.left(prefix.getLength()).iCompare(prefix.c_str()) == 0;
}

// Whether each answers true for a record (open for read, not erased) of the tables a reference brings its
// records into; it is asked of them all, in table order, until then.
template <class Each>
bool anyRecord(OdDbDatabase* db, Each each) {
  for (int k = 0; k < kTables; ++k) {
    OdDbObjectId tableId;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableIdOf(db, k, tableId).openObject(OdDb::kForRead));
    if (table.isNull()) continue;
    for (const OdDbObjectId& id : table->recordIds()) {
      if (id.isErased()) continue;
      OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead));
      if (!record.isNull() && each(record.get())) return true;
    }
  }
  return false;
}

// The records "<reference>|..." of the table, erased ones included, in table order: from the table's index,
// not a walk of the table (a drawing of hundreds of references binds or detaches them one by one).
std::vector<OdDbObjectId> dependentIds(const OdDbSymbolTable* table, const OdString& reference) {
  if (reference.find(u'|') < 0) return kitdb::recordsOf(table, reference);
  const OdDbObjectIdArray all = table->recordIds();  // a name of that form is no key of the index
  return std::vector<OdDbObjectId>(all.begin(), all.end());
}

// Whether each answers true for a record "<reference>|..." (open for read, not erased) of the tables a
// reference brings its records into; it is asked of them all, in table order, until then.
template <class Each>
bool anyDependent(OdDbDatabase* db, const OdString& reference, Each each) {
  const OdString prefix = reference + OdString(u"|");
  for (int k = 0; k < kTables; ++k) {
    OdDbObjectId tableId;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableIdOf(db, k, tableId).openObject(OdDb::kForRead));
    if (table.isNull()) continue;
    for (const OdDbObjectId& id : dependentIds(table, reference)) {
      if (id.isErased()) continue;
      OdDbSymbolTableRecordPtr record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead));
      if (!record.isNull() && hasPrefix(record->getName(), prefix) && each(record.get())) return true;
    }
  }
  return false;
}

// The dependent records "<block>|<name>" of the reference's drawing in the drawing of the record: those
// there already are kept as they are, the others copied from the reference.
void makeDependents(OdDbDatabase* host, const OdDbBlockTableRecord* record, OdDbDatabase* xref,
                    OdDbIdMapping& idMap) {
  const OdString prefix = prefixOf(record);
  for (int k = 0; k < kTables; ++k) {
    OdDbObjectId hostTableId, xrefTableId;
    tableIdOf(host, k, hostTableId);
    tableIdOf(xref, k, xrefTableId);
    OdDbSymbolTablePtr hostTable = OdDbSymbolTable::cast(hostTableId.openObject(OdDb::kForRead));
    OdDbSymbolTablePtr xrefTable = OdDbSymbolTable::cast(xrefTableId.openObject(OdDb::kForRead));
    if (hostTable.isNull() || xrefTable.isNull()) continue;
    for (OdDbSymbolTableIteratorPtr it = xrefTable->newIterator(); !it->done(); it->step()) {
      OdDbSymbolTableRecordPtr source = it->getRecord();
      if (source.isNull()) continue;
      const OdString name = source->getName();
      if (keepsOwnName(k, name)) {
        const OdDbObjectId same = hostTable->getAt(name);
        if (!same.isNull()) idMap.assign(OdDbIdPair(source->objectId(), same, false, false, true));
        continue;
      }
      const OdString dependent = prefix + name;
      const OdDbObjectId existing = hostTable->getAt(dependent);
      if (!existing.isNull()) {
        idMap.assign(OdDbIdPair(source->objectId(), existing, false, false, true));
        continue;
      }
      OdDbObjectIdArray one;
      one.push_back(source->objectId());
      // Copied under a free name (a host record of the plain name must not stand in for it), then named at
      // once: a copy left under the plain name meanwhile would hold the dependent name of another record
      // when the drawing's own reference is named as its holder's ("B|X" of a nested "B" is "B|B|X").
      host->wblockCloneObjects(one, hostTableId, idMap, OdDb::kDrcXrefMangleName, true);
      OdDbIdPair pair(source->objectId());
      if (!idMap.compute(pair) || pair.value().isNull()) continue;
      OdDbSymbolTableRecordPtr copy = OdDbSymbolTableRecord::cast(pair.value().openObject(OdDb::kForWrite));
      if (!copy.isNull()) copy->setName(dependent);
    }
  }
  kitdb::translateIds(idMap);
}

void makeDependents(OdDbDatabase* host, const OdDbBlockTableRecord* record, OdDbDatabase* xref) {
  OdDbIdMapping idMap(OdDb::kDcXrefBind);
  try {
    makeDependents(host, record, xref, idMap);
  } catch (...) {
    // Stopped part way (a reactor threw): what was copied goes, no record half named stays behind.
    for (const OdDbIdPair& pair : idMap.pairs()) {
      if (!pair.isCloned() || pair.value().isNull() || pair.value().isErased()) continue;
      try {
        OdDbObjectPtr copy = pair.value().openObject(OdDb::kForWrite);
        if (!copy.isNull()) copy->erase();
      } catch (...) {
      }
    }
    throw;
  }
}

bool isReference(const OdDbBlockTableRecord* record) { return record && record->isFromExternalReference(); }
}  // namespace

std::vector<std::vector<OdDbObjectId>> kitdb::dependentRecordsOf(OdDbDatabase* db,
                                                                 const std::vector<OdString>& referenceNames) {
  std::vector<std::vector<OdDbObjectId>> found(referenceNames.size());
  if (referenceNames.empty()) return found;
  // One walk of the tables for every name: a step taking many references away must not walk them per
  // reference. A record "<a>|<b>|x" belongs to "a" and to "a|b", as a prefix test finds it.
  std::unordered_map<std::u16string, std::vector<size_t>> wanted;
  for (size_t i = 0; i < referenceNames.size(); ++i) {
    OdString upper = referenceNames[i];
    upper.makeUpper();
    wanted[std::u16string(upper.c_str())].push_back(i);
  }
  anyRecord(db, [&](OdDbSymbolTableRecord* record) {
    OdString upper = record->getName();
    upper.makeUpper();
    const std::u16string name(upper.c_str());
    for (size_t bar = name.find(u'|'); bar != std::u16string::npos && bar + 1 < name.size();
         bar = name.find(u'|', bar + 1)) {
      const auto it = wanted.find(name.substr(0, bar));
      if (it == wanted.end()) continue;
      for (size_t i : it->second) found[i].push_back(record->objectId());
    }
    return false;
  });
  return found;
}

OdResult OdDbXRefMan::load(OdDbBlockTableRecord* record, std::size_t* leftForBound) {
  if (leftForBound) *leftForBound = 0;
  if (!isReference(record)) return eNotApplicable;
  const ReadCount count(leftForBound);
  const bool inner = t_depth > 0;
  Why why = kUnreadable;
  OdDbDatabase* holder = record->database();
  auto named = [&] {
    return std::pair<std::string, std::u16string>(holderKey(holder), OdString(record->getName()).makeUpper().c_str());
  };
  OdString path;
  std::string self;
  // A member's lambda: it files the record's drawing and status.
  const OdResult result = [&]() -> OdResult {
    record->assertWriteEnabled();
    record->m_xrefDb = nullptr;
    record->m_unloaded = false;
    path = resolvePath(record->pathName(), holder);
    if (path.isEmpty()) {
      record->m_xrefStatus = OdDb::kXrfFileNotFound;
      why = kNotFound;
      return eCantOpenFile;
    }
    record->m_xrefStatus = OdDb::kXrfUnresolved;
    self = canonical(regularFile(path));
    if (self.empty()) return eInvalidInput;
    if (t_read >= kMaxReads || (t_files.size() >= kMaxRead && !t_files.count(self))) {
      t_refused.insert(named());
      why = kBound;
      return eInvalidInput;
    }
    // The drawing holding the outermost load is on the chain too: A -> B -> A does not read A again.
    std::optional<Nesting> holding;
    if (t_depth == 0 && holder)
      if (const std::string holderFile = regularFile(holder->getFilename()); !holderFile.empty())
        holding.emplace(canonical(holderFile), false);
    if (isBeingLoaded(self)) {
      why = kCircular;
      return eInvalidInput;
    }
    if (t_depth >= kMaxNesting) {
      why = kTooDeep;
      return eInvalidInput;
    }
    ++t_read;
    t_files.insert(self);
    Nesting nesting(self, true);
    OdDbDatabasePtr xref;
    try {
      std::vector<OdString> warnings;
      OdDbFileReadOptions options;
      options.warnings = &warnings;
      xref = odDbReadFile(path, options);
    } catch (const OdError&) {
      return eInvalidInput;
    } catch (const std::exception&) {
      return eInvalidInput;
    }
    if (xref.isNull()) return eInvalidInput;
    xref->setFilename(path);
    // The drawing's own attachments come along; its overlays stay behind.
    {
      OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(xref->getBlockTableId().openObject(OdDb::kForRead));
      if (!blocks.isNull())
        for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
          OdDbBlockTableRecordPtr nested = OdDbBlockTableRecord::cast(it->getRecord(OdDb::kForWrite));
          if (isReference(nested) && !nested->isFromOverlayReference() && !nested->isUnloaded())
            OdDbXRefMan::load(nested);
        }
    }
    if (holder) {
      try {
        makeDependents(holder, record, xref);
      } catch (const OdError&) {
        return eInvalidInput;
      }
    }
    record->m_origin = xref->getINSBASE();
    record->m_xrefDb = xref;
    record->m_xrefStatus = OdDb::kXrfResolved;
    why = kResolved;
    return eOk;
  }();
  if (why == kResolved && !t_refused.empty()) t_refused.erase(named());  // refused earlier in the count, read now
  if (!inner) t_lastTop = why;
  // The answer tells the caller of its own reference's file; nothing else tells of the others.
  if (why == kCircular || why == kTooDeep || (inner && (why == kNotFound || why == kUnreadable))) {
    const OdString shown = path.isEmpty() ? lookedFor(record->pathName(), holder) : path;
    tellUnresolved(why, shown, self.empty() ? kitfile::utf8(shown) : self);
  }
  return result;
}

OdResult OdDbXRefMan::load(const OdDbObjectId& recordId, std::size_t* leftForBound) {
  if (leftForBound) *leftForBound = 0;
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(recordId.openObject(OdDb::kForWrite));
  return record.isNull() ? eNullObjectId : load(record.get(), leftForBound);
}

namespace {
template <class Each>
OdResult forEachReference(OdDbDatabase* db, Each each) {
  if (!db) return eNullObjectPointer;
  OdResult first = eOk;
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject(OdDb::kForRead));
  if (blocks.isNull()) return eOk;
  for (const OdDbObjectId& id : blocks->recordIds()) {
    // Only references are opened for write: the others are not touched (nor recorded for undo).
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject(OdDb::kForRead));
    if (!isReference(record)) continue;
    record->upgradeOpen();
    const OdResult r = each(record.get());
    if (first == eOk) first = r;
  }
  return first;
}
}  // namespace

OdResult OdDbXRefMan::loadAll(OdDbDatabase* db, bool verify, std::size_t* leftForBound) {
  if (leftForBound) *leftForBound = 0;
  // One count for them all: a drawing of many references to drawings that each attach the next many times
  // is bounded as a whole, not once per reference.
  const ReadCount count(leftForBound);
  return forEachReference(db, [verify](OdDbBlockTableRecord* record) {
    if (record->isUnloaded() || (!verify && record->xrefDatabase())) return eOk;
    return load(record);
  });
}

OdString OdDbXRefMan::leftForBoundMessage(std::size_t count) {
  static_assert(kMaxDrawingsRead == 1024 && kMaxReadsInAll == 16384, "the text names the bounds");
  OdString text;
  text.format(count == 1 ? u"%d reference was left unresolved: one load reads at most 1,024 drawings, 16,384 times in all"
                         : u"%d references were left unresolved: one load reads at most 1,024 drawings, 16,384 times in all",
              int(count));
  return text;
}

OdDbXRefLoadScope::OdDbXRefLoadScope() : m_outermost(beginCount()) {}

OdDbXRefLoadScope::~OdDbXRefLoadScope() {
  if (m_outermost) endCount();
}

std::vector<OdString> OdDbXRefLoadScope::messages(bool notFound) const {
  std::vector<OdString> lines;
  if (!m_outermost) return lines;
  static_assert(kMaxNesting == 16, "the text names the depth");
  for (const auto& [why, path] : t_unresolved) {
    if (why == kNotFound && !notFound) continue;
    const char16_t* format = why == kNotFound     ? u"The following xref was not found and is left unresolved: %ls"
                             : why == kCircular   ? u"The following xref is circular and is left unresolved: %ls"
                             : why == kTooDeep    ? u"The following xref is nested more than 16 deep and is left unresolved: %ls"
                                                  : u"The following xref could not be read and is left unresolved: %ls";
    lines.push_back(OdString().format(format, path.c_str()));
  }
  if (!t_refused.empty()) lines.push_back(OdDbXRefMan::leftForBoundMessage(t_refused.size()));
  return lines;
}

bool OdDbXRefLoadScope::tellsOfLastLoad() const {
  return t_lastTop == kCircular || t_lastTop == kTooDeep || t_lastTop == kBound;
}

OdResult OdDbXRefMan::unload(OdDbBlockTableRecord* record) {
  if (!isReference(record)) return eNotApplicable;
  record->assertWriteEnabled();
  record->m_xrefDb = nullptr;
  record->m_unloaded = true;
  record->m_xrefStatus = OdDb::kXrfUnloaded;
  return eOk;
}

OdResult OdDbXRefMan::unloadAll(OdDbDatabase* db, bool) {
  return forEachReference(db, [](OdDbBlockTableRecord* record) { return unload(record); });
}

OdResult OdDbXRefMan::detach(OdDbBlockTableRecord* record) {
  if (!isReference(record)) return eNotApplicable;
  OdDbDatabase* db = record->database();
  if (!db) return eNotInDatabase;
  OdDbObjectIdArray inserts;
  record->getBlockReferenceIds(inserts);
  for (const OdDbObjectId& id : inserts) {
    OdDbObjectPtr insert = id.openObject(OdDb::kForWrite);
    if (!insert.isNull()) insert->erase();
  }
  // The reference's records go with it, but for those the drawing still uses (an entity on its layer, the
  // current layer), which stay as a purge would leave them; records of it that name each other (a layer
  // its linetype) go in turn.
  OdDbObjectIdArray dependents;
  anyDependent(db, record->getName(), [&](OdDbSymbolTableRecord* dependent) {
    dependents.push_back(dependent->objectId());
    return false;
  });
  while (!dependents.isEmpty()) {
    OdDbObjectIdArray unused = dependents;
    db->purge(unused);
    if (unused.isEmpty()) break;
    for (const OdDbObjectId& id : unused)
      if (OdDbObjectPtr dependent = id.openObject(OdDb::kForWrite); !dependent.isNull()) dependent->erase();
    OdDbObjectIdArray left;
    for (const OdDbObjectId& id : dependents)
      if (!id.isErased()) left.push_back(id);
    dependents = left;
  }
  record->assertWriteEnabled();
  record->m_xrefDb = nullptr;
  record->erase();
  return eOk;
}

namespace {
// A reference of the drawing being bound: its record there, and the name it takes in the host (empty for an
// overlay, which a bind does not carry).
struct Nested {
  OdDbObjectId source;
  OdString name;
  OdDbObjectId merged;  // the host's "<name>$<n>" reference to the same file that stands for it
};

// The host file a saved path leads to, or an empty text.
std::string fileOf(const OdString& path, OdDbDatabase* db) {
  const std::string host = regularFile(resolvePath(path, db));
  return host.empty() ? host : canonical(host);
}

bool hasDependents(OdDbDatabase* db, const OdString& name) {
  return anyDependent(db, name, [](OdDbSymbolTableRecord*) { return true; });
}

// Whether the host's record is a reference to the file the path (saved in the host's terms) leads to.
bool referencesSameFile(const OdDbBlockTableRecord* there, const OdString& path, OdDbDatabase* host) {
  if (!isReference(there)) return false;
  const std::string mine = fileOf(path, host), theirs = fileOf(there->pathName(), host);
  return mine.empty() || theirs.empty() ? path.iCompare(there->pathName()) == 0 : mine == theirs;
}

// The blocks a bind of the drawing copies placements of: those placed in its model space, and in turn in
// the blocks placed there (each block walked once).
std::set<OdDbStub*> placedBlocks(OdDbDatabase* xref) {
  std::set<OdDbStub*> placed;
  std::vector<OdDbObjectId> blocks{xref->getModelSpaceId()};
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blocks[i].openObject(OdDb::kForRead));
    if (block.isNull() || (i > 0 && isReference(block))) continue;  // a reference's content is its drawing's
    for (OdDbObjectIteratorPtr e = block->newIterator(); !e->done(); e->step()) {
      OdDbBlockReferencePtr insert = OdDbBlockReference::cast(e->objectId().openObject(OdDb::kForRead));
      if (insert.isNull() || insert->blockTableRecord().isNull()) continue;
      if (placed.insert(insert->blockTableRecord().stub()).second) blocks.push_back(insert->blockTableRecord());
    }
  }
  return placed;
}

// The references of the drawing bound from boundPath, by upper-case name. One keeps its name in the host
// where the name is free there or names a reference to the same file (the two become one). Else it takes
// the first "<name>$<n>" that is free or already a reference to the same file (one file, one name), as a
// copy names a record whose name is taken: the host's block of that name must not stand in for it, nor its
// dependents meet those of another reference. An overlay, or one the drawing does not place, draws nothing
// bound and is not carried (no name).
std::map<OdString, Nested> nestedReferences(OdDbDatabase* host, OdDbDatabase* xref, const OdString& boundPath) {
  std::map<OdString, Nested> nested;
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(xref->getBlockTableId().openObject(OdDb::kForRead));
  OdDbSymbolTablePtr hostBlocks = OdDbSymbolTable::cast(host->getBlockTableId().openObject(OdDb::kForRead));
  if (blocks.isNull() || hostBlocks.isNull()) return nested;
  const std::set<OdDbStub*> placed = placedBlocks(xref);
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step()) {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord());
    if (!isReference(block)) continue;
    const OdString name = block->getName();
    Nested& entry = nested[OdString(name).makeUpper()];
    entry.source = block->objectId();
    if (block->isFromOverlayReference() || !placed.count(block->objectId().stub())) continue;
    entry.name = name;
    const OdString path = isAbsolute(block->pathName()) ? block->pathName() : beside(boundPath, block->pathName());
    OdDbBlockTableRecordPtr there = OdDbBlockTableRecord::cast(hostBlocks->getAt(name).openObject(OdDb::kForRead));
    if (there.isNull() || referencesSameFile(there, path, host)) continue;
    for (int n = 0;; ++n) {
      entry.name.format(u"%ls$%d", name.c_str(), n);
      if (blocks->has(entry.name)) continue;
      const OdDbObjectId taken = hostBlocks->getAt(entry.name);
      if (taken.isNull()) {
        if (!hasDependents(host, entry.name)) break;
        continue;
      }
      OdDbBlockTableRecordPtr other = OdDbBlockTableRecord::cast(taken.openObject(OdDb::kForRead));
      if (!other.isNull() && referencesSameFile(other, path, host)) {
        entry.merged = taken;
        break;
      }
    }
  }
  return nested;
}

bool isOverlayInsert(const OdDbObjectId& id) {
  OdDbBlockReferencePtr insert = OdDbBlockReference::cast(id.openObject(OdDb::kForRead));
  if (insert.isNull()) return false;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(insert->blockTableRecord().openObject());
  return isReference(block) && block->isFromOverlayReference();
}
}  // namespace

void OdDbXRefMan::bind(OdDbBlockTableRecord* record, bool insertMode, std::size_t* leftForBound) {
  if (leftForBound) *leftForBound = 0;
  if (!isReference(record)) throw OdError(eNotApplicable);
  OdDbDatabase* db = record->database();
  if (!db) throw OdError(eNotInDatabase);
  // The loads of the record and of the references its copy brings share one count.
  const ReadCount count(leftForBound);
  if (!record->xrefDatabase()) {
    const OdResult r = load(record);
    if (r != eOk) throw OdError(r);
  }
  OdDbDatabasePtr xref = record->m_xrefDb;
  const OdString prefix = prefixOf(record);
  const OdString block = record->getName();
  const OdString boundPath = record->pathName();
  // The drawing's own references become the drawing's: "<block>|<nested>|<name>" is "<nested>|<name>",
  // in both modes; an overlay is not carried, and its records are dropped.
  const std::map<OdString, Nested> nested = nestedReferences(db, xref, boundPath);
  OdDbIdMapping idMap(OdDb::kDcXrefBind);
  for (int k = 0; k < kTables; ++k) {
    OdDbObjectId hostTableId, xrefTableId;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableIdOf(db, k, hostTableId).openObject(OdDb::kForRead));
    OdDbSymbolTablePtr source = OdDbSymbolTable::cast(tableIdOf(xref, k, xrefTableId).openObject(OdDb::kForRead));
    if (table.isNull() || source.isNull()) continue;
    for (const OdDbObjectId& id : dependentIds(table, block)) {
      if (id.isErased()) continue;
      OdDbSymbolTableRecordPtr dependent = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForWrite));
      if (dependent.isNull() || !hasPrefix(dependent->getName(), prefix)) continue;
      const OdString own = dependent->getName().mid(prefix.getLength());
      const OdDbObjectId sourceId = source->getAt(own);
      OdDbObjectId target = id;
      const int bar = own.find(u'|');
      const auto owner = bar > 0 ? nested.find(own.left(bar).makeUpper()) : nested.end();
      if (owner != nested.end() && owner->second.name.isEmpty()) {
        dependent->erase();
        continue;
      }
      const bool merged = owner != nested.end() && !owner->second.merged.isNull();
      if (owner != nested.end() && !merged && owner->second.name.iCompare(own.left(bar)) != 0) {
        dependent->setName(owner->second.name + own.mid(bar));  // free: no record of the host is met
      } else if (owner != nested.end() || insertMode) {
        // A nested reference's records meet those of the drawing's own attachment of it.
        const OdString name = merged ? owner->second.name + own.mid(bar) : own;
        const OdDbObjectId same = table->getAt(name);
        if (!same.isNull()) {
          target = same;
          dependent->erase();
        } else {
          dependent->setName(name);
        }
      } else {
        OdString name;
        for (int n = 0;; ++n) {
          name.format(u"%ls$%d$%ls", block.c_str(), n, own.c_str());
          if (!table->has(name)) break;
        }
        dependent->setName(name);
      }
      if (!sourceId.isNull()) idMap.assign(OdDbIdPair(sourceId, target, false, false, true));
    }
  }
  OdDbObjectIdArray entities;
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(xref->getModelSpaceId().openObject(OdDb::kForRead));
  if (!model.isNull())
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step())
      if (!isOverlayInsert(it->objectId())) entities.push_back(it->objectId());
  record->assertWriteEnabled();
  record->m_pathName = OdString();
  record->m_overlaid = false;
  record->m_unloaded = false;
  record->m_xrefStatus = OdDb::kXrfUnresolved;
  // A nested reference of a name of its own is copied first, so that its placements map to the copy.
  for (const auto& entry : nested) {
    const Nested& n = entry.second;
    if (!n.merged.isNull()) {
      idMap.assign(OdDbIdPair(n.source, n.merged, false, false, true));
      continue;
    }
    OdDbSymbolTableRecordPtr source = OdDbSymbolTableRecord::cast(n.source.openObject(OdDb::kForRead));
    if (n.name.isEmpty() || source.isNull() || n.name.iCompare(source->getName()) == 0) continue;
    OdDbObjectIdArray one;
    one.push_back(n.source);
    db->wblockCloneObjects(one, db->getBlockTableId(), idMap, OdDb::kDrcXrefMangleName);  // copied, not mapped by name
    OdDbIdPair pair(n.source);
    if (!idMap.compute(pair) || pair.value().isNull()) continue;
    OdDbSymbolTableRecordPtr copy = OdDbSymbolTableRecord::cast(pair.value().openObject(OdDb::kForWrite));
    if (!copy.isNull()) copy->setName(n.name);
  }
  if (!entities.isEmpty()) db->wblockCloneObjects(entities, record->objectId(), idMap, OdDb::kDrcIgnore);
  record->m_xrefDb = nullptr;
  // The references the copy brought are resolved as an attach would; one not found stays a reference.
  for (const OdDbIdPair& pair : idMap.pairs()) {
    if (!pair.isCloned()) continue;
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::cast(pair.value().openObject(OdDb::kForRead));
    if (!isReference(copy)) continue;
    copy->upgradeOpen();
    // Its saved path spoke from the bound drawing's folder.
    if (!isAbsolute(copy->pathName())) copy->m_pathName = beside(boundPath, copy->pathName());
    if (!copy->isUnloaded()) load(copy.get());
  }
}
