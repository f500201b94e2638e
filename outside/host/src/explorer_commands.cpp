// The host commands the drawing explorer runs with data left in the command context: -INSERT inserts a
// block by the name under "BLOCKNAME" (or, with "BROWSESTATE", asks for a drawing file as INSERT does),
// REGENALL regenerates, and the commands whose work lies outside this host (XCLIP, IMAGECLIP, REFEDIT,
// IMAGE, DIMSTYLE, IMAGEATTACH, PDFATTACH) print the data they were handed and change nothing.
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbResBuf.h"
#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "sds.h"

namespace ovhost {
namespace {

OdResBufPtr dataOf(OdEdCommandContext* context, const char16_t* key) {
  return context ? OdResBufPtr(OdResBuf::cast(context->arbitraryData(OdString(key)))) : OdResBufPtr();
}

// The text of an item as the log shows it: a string as it is, an id as its handle, a flag as 1 or 0.
std::u16string itemText(const OdResBuf* item) {
  if (!item) return u"";
  switch (item->restype()) {
    case OdResBufType::kRtString: return item->getString().c_str();
    case OdResBufType::kRtEntName: {
      const OdDbObjectId id = item->getObjectId(nullptr);
      return id.isNull() ? u"0" : id.getHandle().ascii().c_str();
    }
    case 290: return item->getBool() ? u"1" : u"0";
    default: return u"?";
  }
}

void insertBlockCommand(OdEdCommandContext* context) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  const OdResBufPtr browse = dataOf(context, u"BROWSESTATE");
  const OdResBufPtr name = dataOf(context, u"BLOCKNAME");
  if (!browse.isNull() && browse->getBool()) {
    // The user chose to insert a drawing file: INSERT asks for it.
    context->setArbitraryData(OdString(u"BROWSESTATE"), nullptr);
    odedRegCmds()->executeCommand(OdString(u"INSERT"), context);
    return;
  }
  if (name.isNull() || name->getString().isEmpty()) throw CommandFailure{u"No block name was given."};
  OdDbDatabase* db = host().current->database.get();
  OdDbSymbolTablePtr blocks = db->getBlockTableId().safeOpenObject();
  const OdDbObjectId block = blocks->getAt(name->getString());
  if (block.isNull()) throw CommandFailure{u"No block is named " + std::u16string(name->getString().c_str()) + u"."};
  sds_point at{0, 0, 0};
  int32_t rc = sds_getpoint(nullptr, u"Specify insertion point: ", at);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No insertion point was given."};
  sds_real scale = 1.0, rotation = 0.0;
  rc = sds_getreal(u"Enter scale factor <1>: ", &scale);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) scale = 1.0;
  rc = sds_getangle(at, u"Specify rotation angle <0>: ", &rotation);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) rotation = 0.0;
  sds_point world{0, 0, 0};
  ovdbUcs2Wcs(at, world, false);
  OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setDatabaseDefaults(db);
  reference->setBlockTableRecord(block);
  reference->setPosition(OdGePoint3d(world[0], world[1], world[2]));
  reference->setScaleFactors(OdGeScale3d(scale, scale, scale));
  reference->setRotation(rotation);
  space->appendOdDbEntity(reference);
}

void regenAllCommand(OdEdCommandContext*) { ovRegenAll(); }

// Prints "<command>" and each key the context holds for it, "<key>=<value>".
template <const char16_t* const* Keys>
void loggingCommand(OdEdCommandContext* context, const char16_t* command) {
  std::u16string line = command;
  for (const char16_t* const* key = Keys; *key; ++key) {
    const OdResBufPtr item = dataOf(context, *key);
    if (!item.isNull()) line += u" " + std::u16string(*key) + u"=" + itemText(item.get());
  }
  ovPrintf(u"%s\n", line.c_str());
}

const char16_t* const kNoKeys[] = {nullptr};
const char16_t* const kDimStyleKeys[] = {u"DIMSTYLEKEY", nullptr};
const char16_t* const kPdfKeys[] = {u"UNDERLAYNAME", u"ATTACHMODE", nullptr};

void xclipCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"XCLIP"); }
void imageClipCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"IMAGECLIP"); }
void refEditCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"REFEDIT"); }
void imageCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"IMAGE"); }
void dimStyleCommand(OdEdCommandContext* c) { loggingCommand<kDimStyleKeys>(c, u"DIMSTYLE"); }
void pdfAttachCommand(OdEdCommandContext* c) { loggingCommand<kPdfKeys>(c, u"PDFATTACH"); }
void imageAttachCommand(OdEdCommandContext*) {
  std::u16string line = u"IMAGEATTACH";
  for (const std::u16string& path : OrvaSharedGlobals::GetImageAttachPath()) line += u" " + path;
  ovPrintf(u"%s\n", line.c_str());
}

}  // namespace

void registerExplorerCommands(const char16_t* group) {
  struct Entry {
    const char16_t* name;
    void (*run)(OdEdCommandContext*);
  };
  for (const Entry& e : {Entry{u"-INSERT", insertBlockCommand}, {u"REGENALL", regenAllCommand}, {u"XCLIP", xclipCommand},
                         {u"IMAGECLIP", imageClipCommand}, {u"REFEDIT", refEditCommand}, {u"IMAGE", imageCommand},
                         {u"DIMSTYLE", dimStyleCommand}, {u"PDFATTACH", pdfAttachCommand},
                         {u"IMAGEATTACH", imageAttachCommand}})
    odedRegCmds()->addCommand(group, e.name, e.name, OdEdCommand::kModal, e.run);
}

}  // namespace ovhost
