// The monkey's eyes inside the host: commands that the driver (monkey.cpp) types between the random steps.
// MKMARK says the host still answers and what can be picked; MKSNAP keeps every object's filed data of
// the current drawing, MKCOMPARE compares the drawing with it; MKAUDIT reads a saved drawing back strictly
// and audits every object. Each prints lines starting with "MK-" that the driver reads.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "DbAuditInfo.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "DbMemoryFiler.h"
#include "DbProxy.h"
#include "EdCommandStack.h"
#include "HostScript.h"
#include "Ge/GeExtents3d.h"
#include "OvEd.h"
#include "RxDynamicLinker.h"
#include "RxModule.h"
#include "sds.h"
#include "win/msgbox.h"
#include "win/text.h"

namespace {

OdDbDatabase* currentDatabase() {
  OvApDocument* doc = curDoc();
  return doc ? doc->database() : nullptr;
}

std::u16string askLine(const char16_t* prompt) {
  char16_t text[1024] = u"";
  if (sds_getstring(1, prompt, text, 1024) != RTNORM) return std::u16string();
  return text;
}

std::u16string hex(OdUInt64 value) {
  char text[32];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return win::utf8ToUtf16(text);
}

std::u16string number(double value) {
  char text[48];
  std::snprintf(text, sizeof text, "%.6g", value);
  return win::utf8ToUtf16(text);
}

// What one object files: its class, whether it is erased, and its fields as the drawing file takes them
// (owner, reactors, extension dictionary, extended data and the class's own fields; ids as handles).
struct Filed {
  std::u16string className;
  bool erased = false;
  std::vector<OdUInt8> fields;
  bool operator==(const Filed& other) const {
    return className == other.className && erased == other.erased && fields == other.fields;
  }
};

bool fileObject(OdDbDatabase* db, OdUInt64 handle, Filed& out) {
  const OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(handle));
  if (id.isNull()) return false;
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  if (object.isNull()) return false;
  out.className = object->isA()->name().c_str();
  out.erased = object->isErased();
  auto filer = OdDbMemoryFiler::createObject();
  filer->setFilerType(OdDb::kFileFiler);
  filer->setDatabase(db);
  filer->setIdStorage(OdDbMemoryFiler::kIdsAsHandles);
  object->dwgOutFields(filer.get());
  out.fields = filer->data();
  return true;
}

using Snapshot = std::map<OdUInt64, Filed>;

Snapshot snapshotOf(OdDbDatabase* db) {
  Snapshot snapshot;
  const OdUInt64 seed = db->handseed().value();
  for (OdUInt64 h = 1; h < seed; ++h) {
    Filed filed;
    if (fileObject(db, h, filed)) snapshot.emplace(h, std::move(filed));
  }
  return snapshot;
}

// The snapshot MKSNAP took last, and of which drawing; MKSNAP2 keeps a second one (a command's result, to
// compare a REDO with).
struct Kept {
  OdDbDatabase* database = nullptr;
  Snapshot objects;
};
Kept& kept(int slot = 0) {
  static Kept snapshots[2];
  return snapshots[slot];
}

std::u16string drawingName(OdDbDatabase* db) { return db->getFilename().c_str(); }

// MKMARK <n>: the host answers; the current drawing, the number of documents, and every entity of the
// current space with the middle and size of its extents ("handle,x,y,size").
// A step's dialog blocks and message-box answers that no dialog or box took are dropped here, at the
// step's end: a user answers only what is open, so the next step's dialogs must not take them.
void markCommand(OdEdCommandContext*) {
  const std::u16string n = askLine(u"Mark: ");
  size_t dropped = 0;
  for (std::vector<std::u16string> unused; ovhost::pendingDialogBlocks() > 0 && ovhost::takeDialogActions(unused);)
    ++dropped;
  win::msgBoxClear();
  if (dropped) ovPrintf(u"MK-DROPPED %d dialog blocks\n", int(dropped));
  OdDbDatabase* db = currentDatabase();
  const int32_t documents = ovDocManagerPtr()->documentCount();
  if (!db) {
    ovPrintf(u"MK-MARK %s nodoc %d\n", n.c_str(), documents);
    return;
  }
  std::u16string entities;
  int count = 0;
  OdDbObjectId spaceId = db->getActiveLayoutBTRId();
  if (spaceId.isNull()) spaceId = db->getModelSpaceId();
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
  if (!space.isNull()) {
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
      OdDbEntityPtr entity = it->entity();
      if (entity.isNull()) continue;
      OdGeExtents3d extents;
      double x = 0, y = 0, size = 0;
      if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
        x = (extents.minPoint().x + extents.maxPoint().x) / 2;
        y = (extents.minPoint().y + extents.maxPoint().y) / 2;
        size = (extents.maxPoint() - extents.minPoint()).length();
      }
      entities += u" " + hex(entity->handle().value()) + u"," + number(x) + u"," + number(y) + u"," + number(size);
      ++count;
    }
  }
  ovPrintf(u"MK-ENTS%s\n", entities.c_str());
  ovPrintf(u"MK-MARK %s %s %d %d\n", n.c_str(), drawingName(db).c_str(), documents, count);
}

void snapInto(int slot) {
  OdDbDatabase* db = currentDatabase();
  if (!db) {
    ovPrintf(u"MK-SNAP-FAIL no drawing\n");
    return;
  }
  kept(slot).database = db;
  kept(slot).objects = snapshotOf(db);
  ovPrintf(u"MK-SNAP %d\n", int(kept(slot).objects.size()));
}

void snapCommand(OdEdCommandContext*) {
  // This is the start the monkey undoes back to: what opening and the first display did is not undone.
  if (OdDbDatabase* db = currentDatabase()) db->clearUndo();
  snapInto(0);
}

// The second snapshot keeps the undo history: U goes back past it, REDO comes back to it.
void snap2Command(OdEdCommandContext*) { snapInto(1); }

// Where two filed images part: the offset, the lengths and the bytes from a little before on, each side.
std::u16string firstDifference(const std::vector<OdUInt8>& a, const std::vector<OdUInt8>& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  auto bytes = [&](const std::vector<OdUInt8>& v) {
    std::u16string text;
    for (size_t i = at > 8 ? at - 8 : 0; i < v.size() && i < at + 24; ++i) {
      char hexByte[4];
      std::snprintf(hexByte, sizeof hexByte, "%02X", v[i]);
      text += win::utf8ToUtf16(hexByte);
    }
    return text;
  };
  return u"at " + hex(at) + u" of " + hex(a.size()) + u"/" + hex(b.size()) + u": " + bytes(a) + u" / " + bytes(b);
}

// Every object the snapshot held is there again with the same filed data; an object made since is
// erased again (undone), never there alive.
void compareWith(int slot) {
  OdDbDatabase* db = currentDatabase();
  if (!db || kept(slot).database != db) {
    ovPrintf(u"MK-COMPARE-FAIL no snapshot of this drawing\n");
    return;
  }
  const Snapshot& before = kept(slot).objects;
  const Snapshot now = snapshotOf(db);
  int differences = 0;
  auto report = [&](OdUInt64 handle, const std::u16string& className, const char16_t* what) {
    if (++differences <= 20) ovPrintf(u"MK-DIFF %s %s %s\n", hex(handle).c_str(), className.c_str(), what);
  };
  for (const auto& [handle, filed] : before) {
    // The viewport records hold the view a save keeps (VPOINT, ZOOM, a plug-in's view): the screen's, which
    // undo does not take back.
    if (filed.className == u"AcDbViewportTableRecord" || filed.className == u"OdDbViewportTableRecord") continue;
    auto it = now.find(handle);
    if (it == now.end()) report(handle, filed.className, u"is gone");
    else if (it->second.erased != filed.erased) report(handle, filed.className, filed.erased ? u"is back" : u"is erased");
    else if (!filed.erased && !(it->second == filed)) {
      report(handle, filed.className, u"files other data");
      if (differences <= 20) ovPrintf(u"MK-DIFF-BYTES %s\n", firstDifference(filed.fields, it->second.fields).c_str());
    }
  }
  for (const auto& [handle, filed] : now)
    if (!before.count(handle) && !filed.erased) report(handle, filed.className, u"is new");
  if (differences) ovPrintf(u"MK-COMPARE-FAIL %d differences\n", differences);
  else ovPrintf(u"MK-EQUAL %d\n", int(before.size()));
}

void compareCommand(OdEdCommandContext*) { compareWith(0); }
void compare2Command(OdEdCommandContext*) { compareWith(1); }

// The plug-ins whose objects a rebar drawing holds: loaded before the strict read, so that each object
// is read as its own class and none is left a proxy.
const char16_t* const kRebarModules[] = {u"PvReoLayerManager.orx", u"PvReoFormwork.orx", u"PvReoBar.orx",
                                         u"PvReoCutView.orx", u"PvReoDescription.orx", u"PvReoBarSummary.orx",
                                         u"PvReoItemManager.orx", u"PvReoBarTable.orx"};

// The DXF written of a drawing, read back strictly: every warning is a fault, and every object of the
// drawing comes back as its own class and alive (a reader that stops short of what its writer wrote
// loses the object with no more than a warning).
int dxfReadBack(OdDbDatabase* db, const std::u16string& dxf) {
  std::vector<OdString> warnings;
  std::vector<OdDbHandle> kept;
  OdDbFileReadOptions options;
  options.strict = true;
  options.warnings = &warnings;
  options.keptAsStored = &kept;
  OdDbDatabasePtr back = odDbReadFile(OdString(dxf.c_str()), options);
  if (back.isNull()) {
    ovPrintf(u"MK-AUDIT-DXF cannot read %s\n", dxf.c_str());
    return 1;
  }
  int faults = 0;
  for (const OdString& w : warnings) {
    ++faults;
    ovPrintf(u"MK-AUDIT-DXF-WARNING %s\n", w.c_str());
  }
  for (const OdDbHandle& h : kept) {
    ++faults;
    ovPrintf(u"MK-AUDIT-DXF-KEPT %s\n", h.ascii().c_str());
  }
  const Snapshot was = snapshotOf(db);
  const Snapshot now = snapshotOf(back.get());
  for (const auto& [handle, filed] : was) {
    if (filed.erased) continue;
    auto it = now.find(handle);
    const char16_t* what = it == now.end() ? u"is gone"
                           : it->second.className != filed.className ? u"is another class"
                           : it->second.erased                        ? u"is erased"
                                                                      : nullptr;
    if (what && ++faults <= 20)
      ovPrintf(u"MK-AUDIT-DXF-DIFF %s %s %s\n", hex(handle).c_str(), filed.className.c_str(), what);
  }
  return faults;
}

// MKAUDIT <file>: the drawing read strictly (every warning and every object kept as stored is a fault),
// no rebar object left a proxy, every object's own audit clean; the read drawing written as <file>.dxf
// for an outside reader's audit.
void auditCommand(OdEdCommandContext*) {
  const std::u16string file = askLine(u"Drawing to audit: ");
  for (const char16_t* module : kRebarModules) odrxDynamicLinker()->loadModule(OdString(module));
  std::vector<OdString> warnings;
  std::vector<OdDbHandle> kept;
  OdDbFileReadOptions options;
  options.strict = true;
  options.warnings = &warnings;
  options.keptAsStored = &kept;
  OdDbDatabasePtr db;
  try {
    db = odDbReadFile(OdString(file.c_str()), options);
  } catch (const OdError& e) {
    ovPrintf(u"MK-AUDIT-FAIL cannot read %s: %s\n", file.c_str(), e.description().c_str());
    return;
  }
  if (db.isNull()) {
    ovPrintf(u"MK-AUDIT-FAIL cannot read %s\n", file.c_str());
    return;
  }
  int faults = 0;
  for (const OdString& w : warnings) {
    ++faults;
    ovPrintf(u"MK-AUDIT-WARNING %s\n", w.c_str());
  }
  for (const OdDbHandle& h : kept) {
    ++faults;
    ovPrintf(u"MK-AUDIT-KEPT %s\n", h.ascii().c_str());
  }
  OdDbAuditInfo info;
  int objects = 0;
  const OdUInt64 seed = db->handseed().value();
  for (OdUInt64 h = 1; h < seed; ++h) {
    OdDbObjectId id = db->getOdDbObjectId(OdDbHandle(h));
    if (id.isNull()) continue;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (object.isNull()) continue;
    ++objects;
    if (object->isAProxy()) {
      const OdDbProxyData* proxy = dynamic_cast<const OdDbProxyData*>(object.get());
      const std::u16string name = proxy ? proxy->originalClass().name.c_str() : u"?";
      // A proxy of a class that is loaded: the object did not read back as its own.
      if (!odrxClassDictionary()->getAt(OdString(name.c_str())).isNull() || name.rfind(u"YlRc", 0) == 0 ||
          name.rfind(u"YlSh", 0) == 0) {
        ++faults;
        ovPrintf(u"MK-AUDIT-PROXY %s %s\n", hex(h).c_str(), name.c_str());
      }
      continue;
    }
    if (object->isErased()) continue;
    const int before = info.numErrors();
    if (object->audit(&info) != eOk || info.numErrors() != before) {
      ++faults;
      ovPrintf(u"MK-AUDIT-ERROR %s %s\n", hex(h).c_str(), object->isA()->name().c_str());
    }
  }
  for (const OdDbAuditInfo::Message& m : info.messages())
    ovPrintf(u"MK-AUDIT-MESSAGE %s %s %s\n", m.name.c_str(), m.value.c_str(), m.validation.c_str());
  try {
    odDbWriteFile(db.get(), OdString((file + u".dxf").c_str()), OdDb::kDxf);
    faults += dxfReadBack(db.get(), file + u".dxf");
  } catch (const OdError& e) {
    ++faults;
    ovPrintf(u"MK-AUDIT-DXF %s\n", e.description().c_str());
  }
  if (faults) ovPrintf(u"MK-AUDIT-FAIL %d faults in %s\n", faults, file.c_str());
  else ovPrintf(u"MK-AUDIT-OK %d objects\n", objects);
}

// For the monkey's own test: a command that crashes the host, and one that never ends.
void crashCommand(OdEdCommandContext*) {
  if (std::getenv("MONKEY_SELFTEST")) std::abort();
}
void hangCommand(OdEdCommandContext*) {
  while (std::getenv("MONKEY_SELFTEST")) sleep(1);
}

class MonkeyProbeModule : public OdRxModule {
public:
  void initApp() override {
    auto* stack = odedRegCmds();
    stack->addCommand(u"MONKEY", u"MKMARK", u"MKMARK", OdEdCommand::kModal, markCommand);
    stack->addCommand(u"MONKEY", u"MKSNAP", u"MKSNAP", OdEdCommand::kModal, snapCommand);
    stack->addCommand(u"MONKEY", u"MKCOMPARE", u"MKCOMPARE", OdEdCommand::kModal, compareCommand);
    stack->addCommand(u"MONKEY", u"MKSNAP2", u"MKSNAP2", OdEdCommand::kModal, snap2Command);
    stack->addCommand(u"MONKEY", u"MKCOMPARE2", u"MKCOMPARE2", OdEdCommand::kModal, compare2Command);
    stack->addCommand(u"MONKEY", u"MKAUDIT", u"MKAUDIT", OdEdCommand::kModal, auditCommand);
    stack->addCommand(u"MONKEY", u"MKCRASH", u"MKCRASH", OdEdCommand::kModal, crashCommand);
    stack->addCommand(u"MONKEY", u"MKHANG", u"MKHANG", OdEdCommand::kModal, hangCommand);
  }
  void uninitApp() override {
    odedRegCmds()->removeGroup(u"MONKEY");
    kept() = Kept();
  }
};

}  // namespace

ODRX_DEFINE_DYNAMIC_MODULE(MonkeyProbeModule)
