// The INSERT command, the copy notifications of the editor reactors and the object snap of API drags.
#include "DbBlockTableRecord.h"
#include "DbEvent.h"
#include "DbFile.h"
#include "HostImpl.h"
#include "OdError.h"
#include "OvLeftOut.h"
#include "win/text.h"

using namespace ovhost;

namespace {

bool g_osnapDuringApiCall = false;

// The kit tells every copy it makes; the editor reactors hear the deep-clone part of it.
class CloneEvents : public OdRxEventReactor {
public:
  void beginDeepClone(OdDbDatabase* to, OdDbIdMapping& idMap) override {
    forEachEditorReactor([&](OvEditorReactor* r) { r->beginDeepClone(to, idMap); });
  }
  void beginDeepCloneXlation(OdDbIdMapping& idMap) override {
    // Each reactor gets the status as the host passes it: nothing before it can have failed.
    forEachEditorReactor([&](OvEditorReactor* r) {
      OdResult status = eOk;
      r->beginDeepCloneXlation(idMap, &status);
    });
  }
  void abortDeepClone(OdDbIdMapping& idMap) override {
    forEachEditorReactor([&](OvEditorReactor* r) { r->abortDeepClone(idMap); });
  }
  void endDeepClone(OdDbIdMapping& idMap) override {
    forEachEditorReactor([&](OvEditorReactor* r) { r->endDeepClone(idMap); });
  }
  // A drawing destroyed outside any document leaves no id in the selections.
  void databaseToBeDestroyed(OdDbDatabase* database) override { forgetDestroyedDrawing(database); }
};

OdSmartPtr<CloneEvents>& cloneEvents() {
  static OdSmartPtr<CloneEvents> events;
  return events;
}

std::u16string unquoted(std::u16string text) {
  if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
  return text;
}

// INSERT: a drawing file's model space into the current drawing's model space at a point.
void insertCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  std::u16string answer;
  if (!readAnswer(u"Enter name of drawing to insert: ", answer)) throw OdEdCancel();
  const std::u16string path = unquoted(answer);
  if (path.empty()) throw CommandFailure{u"No file name was given."};
  OdDbDatabasePtr source;
  try {
    source = odDbReadFile(OdString(path));
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot read the drawing " + path + u": " + std::u16string(e.description().c_str())};
  }
  if (source.isNull()) throw CommandFailure{u"Cannot read the drawing " + path + u"."};
  sds_point at{0, 0, 0};
  int32_t rc = sds_getpoint(nullptr, u"Specify insertion point: ", at);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No insertion point was given."};
  sds_point world{0, 0, 0};
  ovdbUcs2Wcs(at, world, false);
  const OdGePoint3d base = source->getINSBASE();
  OdGeMatrix3d move = OdGeMatrix3d::translation(OdGePoint3d(world[0], world[1], world[2]) - base);
  OdDbDatabase* target = host().current->database.get();
  const auto model = [&] { return OdDbBlockTableRecord::cast(target->getModelSpaceId().openObject()); };
  const OvLeftOutCount count(source.get(), model().get(), true);
  try {
    target->insert(move, source.get());
  } catch (const OdError& e) {
    throw CommandFailure{u"Cannot insert the drawing " + path + u": " + std::u16string(e.description().c_str())};
  }
  // What the clone rules refuse (bar cuts, cut views and what goes with them) is named, as a bind names it:
  // the insert succeeds without them.
  for (const auto& [type, missing] : count.leftOut(model().get()))
    ovPrintf(u"%d %s left out of the insert.\n", missing, type.c_str());
}

}  // namespace

void OvEdJig::activateOsnapDuringApiCall(bool on) { g_osnapDuringApiCall = on; }
bool OvEdJig::osnapDuringApiCall() { return g_osnapDuringApiCall; }

namespace ovhost {

void hookCloneEvents() {
  if (cloneEvents().isNull()) cloneEvents() = OdRxObjectImpl<CloneEvents>::createObject();
  odrxEvent()->addReactor(cloneEvents().get());
}

void unhookCloneEvents() {
  if (!cloneEvents().isNull()) odrxEvent()->removeReactor(cloneEvents().get());
  cloneEvents().release();
}

void registerMoreBuiltins() {
  odedRegCmds()->addCommand(u"ORVA", u"INSERT", u"INSERT", OdEdCommand::kModal, insertCommand);
  registerViewCommands(u"ORVA");
  registerLayoutCommands(u"ORVA");
  registerEditCommands(u"ORVA");
  registerContextMenuCommands(u"ORVA");
  registerTransformCommands(u"ORVA");
  registerExplorerCommands(u"ORVA");
}

}  // namespace ovhost
