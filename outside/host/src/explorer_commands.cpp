// The host commands the drawing explorer runs with data left in the command context: -INSERT inserts a
// block by the name under "BLOCKNAME" (or, with "BROWSESTATE", asks for a drawing file as INSERT does),
// BLOCK makes a block of selected entities, PDFATTACH attaches the PDF under "UNDERLAYNAME" (or asks for
// one with "ATTACHMODE"), REGENALL regenerates, and the commands whose work lies outside this host (XCLIP,
// IMAGECLIP, REFEDIT, IMAGE, DIMSTYLE) print the data they were handed and change nothing. IMAGEATTACH is
// the raster application's.
#include "DbBlockReference.h"
#include "DbBlockTableRecord.h"
#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "DbUnderlayDefinition.h"
#include "DbUnderlayReference.h"
#include "DbResBuf.h"
#include "HostImpl.h"
#include "OrvaCommon.h"
#include "OvEd.h"
#include "OvString.h"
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

struct Placement {
  OdGePoint3d position;
  double scale = 1.0, rotation = 0.0;
};

// An insertion point (in the UCS, returned in the world), a scale factor (Enter 1) and a rotation (Enter 0).
Placement askPlacement() {
  sds_point at{0, 0, 0};
  int32_t rc = sds_getpoint(nullptr, u"Specify insertion point: ", at);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No insertion point was given."};
  Placement place;
  rc = sds_getreal(u"Enter scale factor <1>: ", &place.scale);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) place.scale = 1.0;
  rc = sds_getangle(at, u"Specify rotation angle <0>: ", &place.rotation);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) place.rotation = 0.0;
  sds_point world{0, 0, 0};
  ovdbUcs2Wcs(at, world, false);
  place.position = OdGePoint3d(world[0], world[1], world[2]);
  return place;
}

// The reference placed as asked and appended to the current space; its id.
template <class Reference>
OdDbObjectId appendPlaced(OdDbDatabase* db, Reference* reference, const Placement& place) {
  reference->setDatabaseDefaults(db);
  reference->setPosition(place.position);
  reference->setScaleFactors(OdGeScale3d(place.scale, place.scale, place.scale));
  reference->setRotation(place.rotation);
  OdDbBlockTableRecordPtr space = db->getActiveLayoutBTRId().safeOpenObject(OdDb::kForWrite);
  return space->appendOdDbEntity(reference);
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
  const Placement place = askPlacement();
  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setBlockTableRecord(block);
  appendPlaced(db, reference.get(), place);
}

// BLOCK: a name, a base point and the objects; the objects move into the new block, whose origin is the
// base point. A name in use or not valid is refused before anything changes.
void blockCommand(OdEdCommandContext*) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  OdDbDatabase* db = host().current->database.get();
  char16_t typed[512] = u"";
  int32_t rc = sds_getstring(1, u"Enter block name: ", typed, 512);
  if (rc == RTCAN) throw OdEdCancel();
  const OdString name(typed);
  if (rc != RTNORM || name.isEmpty()) throw CommandFailure{u"No block name was given."};
  if (!isValidSymbolName(OvString(name))) throw CommandFailure{u"\"" + std::u16string(typed) + u"\" is not a valid block name."};
  OdDbBlockTablePtr blocks = db->getBlockTableId().safeOpenObject();
  if (blocks->has(name)) throw CommandFailure{u"A block named " + std::u16string(typed) + u" exists already."};
  blocks.release();
  sds_point at{0, 0, 0};
  rc = sds_getpoint(nullptr, u"Specify insertion base point: ", at);
  if (rc == RTCAN) throw OdEdCancel();
  if (rc != RTNORM) throw CommandFailure{u"No base point was given."};
  sds_point base{0, 0, 0};
  ovdbUcs2Wcs(at, base, false);
  const std::vector<OdDbObjectId> selected = selectObjects();
  OdDbObjectIdArray sources;
  for (const OdDbObjectId& id : selected)
    if (!id.isErased()) sources.append(id);
  if (sources.isEmpty()) throw CommandFailure{u"Nothing was selected."};

  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(name);
  block->setOrigin(OdGePoint3d(base[0], base[1], base[2]));
  blocks = db->getBlockTableId().safeOpenObject(OdDb::kForWrite);
  const OdDbObjectId blockId = blocks->add(block);
  blocks.release();
  block.release();
  OdDbIdMapping map(OdDb::kDcCopy);
  db->deepCloneObjects(sources, blockId, map);
  // Only what was copied into the block leaves its space; one that cannot be changed (on a locked layer)
  // stays where it is.
  for (const OdDbObjectId& id : sources) {
    OdDbIdPair pair(id);
    if (!map.compute(pair) || !pair.isCloned() || pair.value().isNull()) continue;
    OdDbObjectPtr source;
    if (id.openObject(source, OdDb::kForWrite) == eOk && !source.isNull()) source->erase(true);
  }
}

// The underlay's data is the command's: taken out of the context, so a later run does not find it again.
OdResBufPtr takeData(OdEdCommandContext* context, const char16_t* key) {
  OdResBufPtr item = dataOf(context, key);
  if (!item.isNull()) context->setArbitraryData(OdString(key), nullptr);
  return item;
}

// PDFATTACH: the file under "UNDERLAYNAME", or one asked for when there is none or "ATTACHMODE" is set,
// then its page, a point, a scale factor and a rotation. The drawing's definition of that file and page
// is used again; a file that is not there is refused before anything changes.
void pdfAttachCommand(OdEdCommandContext* context) {
  if (!host().current) throw CommandFailure{u"No drawing is open."};
  const OdResBufPtr given = takeData(context, u"UNDERLAYNAME");
  const OdResBufPtr ask = takeData(context, u"ATTACHMODE");
  OdString file = given.isNull() || given->restype() != OdResBufType::kRtString ? OdString() : given->getString();
  if (file.isEmpty() || (!ask.isNull() && ask->restype() == 290 && ask->getBool())) {
    char16_t typed[2048] = u"";
    const int32_t rc = sds_getstring(1, u"Enter the PDF file to attach: ", typed, 2048);
    if (rc == RTCAN) throw OdEdCancel();
    if (rc != RTNORM || !*typed) throw CommandFailure{u"No PDF file was given."};
    file = typed;
  }
  char16_t page[256] = u"";
  int32_t rc = sds_getstring(1, u"Enter the page <1>: ", page, 256);
  if (rc == RTCAN) throw OdEdCancel();
  const OdString item = rc == RTNORM && *page ? OdString(page) : OdString(u"1");
  OdDbDatabase* db = host().current->database.get();
  OdDbPdfDefinitionPtr probe = OdDbPdfDefinition::createObject();
  probe->setSourceFileName(file);
  probe->setItemName(item);
  if (probe->load(OdString()) != eOk) throw CommandFailure{u"Cannot find the PDF file " + std::u16string(file.c_str()) + u"."};
  const Placement place = askPlacement();

  const OdString key = OdDbUnderlayDefinition::dictionaryKey(OdDbPdfDefinition::desc());
  OdDbDictionaryPtr objects = db->getNamedObjectsDictionaryId().safeOpenObject(OdDb::kForWrite);
  OdDbObjectId definitionsId = objects->getAt(key);
  if (definitionsId.isNull()) definitionsId = objects->setAt(key, OdDbDictionary::createObject());
  objects.release();
  OdDbDictionaryPtr definitions = definitionsId.safeOpenObject(OdDb::kForWrite);
  OdDbObjectId definitionId;
  for (OdDbDictionaryIteratorPtr it = definitions->newIterator(); !it->done(); it->next()) {
    OdDbPdfDefinitionPtr existing = OdDbPdfDefinition::cast(it->objectId().openObject());
    if (!existing.isNull() && existing->getSourceFileName().iCompare(file) == 0 && existing->getItemName() == item) {
      definitionId = it->objectId();
      break;
    }
  }
  if (definitionId.isNull()) {
    // The entry is named as the file's name without folder and extension, then its page.
    std::u16string base(file.c_str());
    const size_t slash = base.find_last_of(u"/\\");
    if (slash != std::u16string::npos) base = base.substr(slash + 1);
    const size_t dot = base.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) base.resize(dot);
    OdString entry = OdString((base + u" - ").c_str()) + item;
    for (int n = 2; definitions->has(entry); ++n) entry = OdString((base + u" - ").c_str()) + item + OdString().format(u" (%d)", n);
    definitionId = definitions->setAt(entry, probe);
  }
  definitions.release();
  OdDbPdfReferencePtr reference = OdDbPdfReference::createObject();
  reference->setDefinitionId(definitionId);
  const OdDbObjectId referenceId = appendPlaced(db, reference.get(), place);
  OdDbObjectPtr(definitionId.safeOpenObject(OdDb::kForWrite))->addPersistentReactor(referenceId);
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

void xclipCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"XCLIP"); }
void imageClipCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"IMAGECLIP"); }
void refEditCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"REFEDIT"); }
void imageCommand(OdEdCommandContext* c) { loggingCommand<kNoKeys>(c, u"IMAGE"); }
void dimStyleCommand(OdEdCommandContext* c) { loggingCommand<kDimStyleKeys>(c, u"DIMSTYLE"); }

}  // namespace

void registerExplorerCommands(const char16_t* group) {
  struct Entry {
    const char16_t* name;
    void (*run)(OdEdCommandContext*);
  };
  for (const Entry& e : {Entry{u"-INSERT", insertBlockCommand}, {u"REGENALL", regenAllCommand}, {u"XCLIP", xclipCommand},
                         {u"IMAGECLIP", imageClipCommand}, {u"REFEDIT", refEditCommand}, {u"IMAGE", imageCommand},
                         {u"DIMSTYLE", dimStyleCommand}, {u"PDFATTACH", pdfAttachCommand},
                         {u"BLOCK", blockCommand}})
    odedRegCmds()->addCommand(group, e.name, e.name, OdEdCommand::kModal, e.run);
}

}  // namespace ovhost
