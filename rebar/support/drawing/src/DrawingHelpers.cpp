#include "DrawingHelpers.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "DbBlockTableRecord.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "DllArray.h"
#include "EdCommandStack.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvView.h"
#include "ProcAddress.h"
#include "sds.h"
#include "win/registry.h"
#include "win/text.h"

#ifndef REBAR_LOGO_DEFAULT_OWNER
#define REBAR_LOGO_DEFAULT_OWNER u"MOBREL RC"
#endif

namespace {
constexpr const OdChar* kModelSpace = u"*Model_Space";
constexpr const OdChar* kPaperSpace = u"*Paper_Space";
constexpr int kNameBuffer = 260;

using GetLogoDWGNameFn = int32_t (*)(char16_t* buffer, int32_t capacity);
using SetLogoDWGNameFn = int32_t (*)(const char16_t* fileName);

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

OdChar* duplicate(const std::u16string& text) {
    OdChar* copy = new OdChar[text.size() + 1];
    std::memcpy(copy, text.c_str(), (text.size() + 1) * sizeof(OdChar));
    return copy;
}

// A registry string value, taken only when it is a non-empty REG_SZ that fits 260 bytes with its zero.
bool readOwnerValue(HKEY key, const char16_t* name, std::u16string& value) {
    BYTE buffer[260] = {};
    DWORD type = 0, size = sizeof(buffer);
    if (RegQueryValueExW(key, name, nullptr, &type, buffer, &size) != ERROR_SUCCESS || type != REG_SZ) return false;
    const size_t units = size / sizeof(char16_t);
    char16_t text[sizeof(buffer) / sizeof(char16_t)];
    std::memcpy(text, buffer, sizeof(buffer));
    size_t length = 0;
    while (length < units && text[length]) ++length;
    if (length == units) return false;  // no terminator inside the buffer
    if (length == 0) return false;
    value.assign(text, length);
    return true;
}

// False when the block table cannot be opened.
bool findLogoBlock(OdDbDatabase* db, OdDbObjectId& id) {
    id = OdDbObjectId();
    OdDbObjectPtr object;
    if (db->getBlockTableId().openObject(object, OdDb::kForRead) != eOk) return false;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
    if (table.isNull()) return false;
    id = table->getAt(OdString(GetLogoBlockName()));
    return true;
}

// A logo chosen anew replaces the block's contents in place: the tables that show the block keep its id.
void refillLogoBlock(OdDbDatabase* db, const OdDbObjectId& blockId, OdDbDatabase* source) {
    {
        OdDbBlockTableRecordPtr block = blockId.safeOpenObject(OdDb::kForWrite);
        OdDbObjectIdArray old;
        for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) old.append(it->objectId());
        for (const OdDbObjectId& id : old) id.safeOpenObject(OdDb::kForWrite)->erase();
        block->setOrigin(source->getINSBASE());
    }
    OdDbObjectIdArray entities;
    OdDbBlockTableRecordPtr model = source->getModelSpaceId().safeOpenObject();
    for (OdDbObjectIteratorPtr it = model->newIterator(); !it->done(); it->step()) entities.append(it->objectId());
    if (entities.isEmpty()) return;
    OdDbIdMapping idMap(OdDb::kDcInsert);
    db->wblockCloneObjects(entities, blockId, idMap, OdDb::kDrcIgnore);
}

bool isModelSpaceName(const OdChar* spaceName) {
    return spaceName && win::compareNoCase(spaceName, kModelSpace) == 0;
}

// Opens the space for write and appends the entity; the null id when either fails.
OdDbObjectId appendToSpace(OdDbDatabase* db, const OdChar* spaceName, OdDbEntity* entity) {
    if (!db || !entity) return OdDbObjectId();
    OdDbObjectId spaceId = isModelSpaceName(spaceName) ? db->getModelSpaceId() : db->getPaperSpaceId();
    OdDbObjectPtr object;
    if (spaceId.openObject(object, OdDb::kForWrite) != eOk) return OdDbObjectId();
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(object);
    if (space.isNull()) return OdDbObjectId();
    try {
        return space->appendOdDbEntity(entity);
    } catch (const OdError&) {
        return OdDbObjectId();  // already in a database, or refused
    }
}
}  // namespace

const OdChar* GetLogoBlockName() { return u"YLTZLOGOBLOCK"; }

OdDbObjectId FindOrInsertLogoBlock() {
    OdDbDatabase* db = workingDatabase();
    if (!db) return OdDbObjectId();
    OdDbObjectId id;
    if (!findLogoBlock(db, id)) return OdDbObjectId();
    if (id.isNull()) {
        InsertLogoBlock();
        findLogoBlock(db, id);
    }
    return id;
}

void InsertLogoBlock() {
    OdDbDatabase* db = workingDatabase();
    HINSTANCE base = GetDllHandle(u"PvReoBase.orx");
    auto getName = base ? GetProcAs<GetLogoDWGNameFn>(base, "GetLogoDWGName") : nullptr;
    if (!db || !getName) return;
    char16_t name[kNameBuffer] = {};
    getName(name, kNameBuffer);
    name[kNameBuffer - 1] = 0;
    if (!name[0]) return;

    OdDbDatabasePtr source;
    char16_t found[kNameBuffer] = {};
    if (sds_findfile(name, found, kNameBuffer) == RTNORM) {
        try {
            source = odDbReadFile(OdString(name));
        } catch (const OdError& error) {
            // A broken logo drawing: say so and fall back to the owner texts.
            sds_printf(u"\nCannot read the logo drawing %s: %s\n", name, error.description().c_str());
        }
    }
    if (source.isNull()) source = makeLogoDwg(name);
    try {
        OdDbObjectId existing;
        findLogoBlock(db, existing);
        if (existing.isNull())
            db->insert(OdString(GetLogoBlockName()), source.get(), true);
        else
            refillLogoBlock(db, existing, source.get());
    } catch (const OdError& error) {
        sds_printf(u"\nCannot insert the logo block: %s\n", error.description().c_str());
    }
}

OdDbDatabasePtr makeLogoDwg(const OdChar*) {
    OdChar* owner = nullptr;
    OdChar* organisation = nullptr;
    GetRegisteredOwner(owner, organisation);
    OdDbDatabasePtr db = OdDbDatabase::create(true, OdDb::kEnglish);
    {
        OdDbBlockTableRecordPtr space = db->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        const double height = 1.0;
        if (owner) space->appendOdDbEntity(CreateText(OdGePoint3d(0, -1, 0), owner, OdDbObjectId(), &height, 0.0));
        if (organisation)
            space->appendOdDbEntity(CreateText(OdGePoint3d(0, -2.25, 0), organisation, OdDbObjectId(), &height, 0.0));
    }
    delete[] owner;
    delete[] organisation;
    return db;
}

void GetRegisteredOwner(OdChar*& owner, OdChar*& organisation) {
    delete[] owner;
    delete[] organisation;
    owner = nullptr;
    organisation = nullptr;
    // The NT key: the stand-in registry is that of an NT installation.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        std::u16string value;
        if (readOwnerValue(key, u"RegisteredOwner", value)) owner = duplicate(value);
        if (readOwnerValue(key, u"RegisteredOrganization", value)) organisation = duplicate(value);
        RegCloseKey(key);
    }
    if (!owner) owner = duplicate(REBAR_LOGO_DEFAULT_OWNER);
    if (!organisation) organisation = duplicate(u"Pelvare");
}

uint8_t CallSetLogoDWGName(const OdChar* fileName) {
    uint8_t result = 0;
    HINSTANCE base = GetDllHandle(u"PvReoBase.orx");
    auto setName = base ? GetProcAs<SetLogoDWGNameFn>(base, "SetLogoDWGName") : nullptr;
    auto getName = base ? GetProcAs<GetLogoDWGNameFn>(base, "GetLogoDWGName") : nullptr;
    auto logoName = [getName] {
        char16_t name[kNameBuffer] = {};
        if (getName) getName(name, kNameBuffer);
        name[kNameBuffer - 1] = 0;
        return std::u16string(name);
    };
    const std::u16string before = logoName();
    if (setName) result = static_cast<uint8_t>(setName(fileName));
    // The same logo again (each schedule's documentation confirms it) keeps the block as it is: only a
    // new file fills it anew.
    OdDbObjectId existing;
    OdDbDatabase* db = workingDatabase();
    if (db && findLogoBlock(db, existing) && !existing.isNull() && logoName() == before) return result;
    InsertLogoBlock();
    return result;
}

int AppendEntityToDatabaseSpace(OdDbDatabase* database, const OdChar* spaceName, OdDbEntity* entity,
                                OdDbObjectId& id) {
    id = appendToSpace(database, spaceName, entity);
    if (!id.isValid()) {
        id = OdDbObjectId();
        return kAppendFailed;
    }
    entity->downgradeOpen();
    return kAppendOk;
}

int AppendEntityToSpace(OdDbEntity* entity, OdDbObjectId& id, const OdChar* spaceName, uint8_t close) {
    id = appendToSpace(workingDatabase(), spaceName ? spaceName : CurrentSpaceName(), entity);
    if (!id.isValid()) {
        id = OdDbObjectId();
        return kAppendFailed;
    }
    if (close == 1) {
        entity->downgradeOpen();
        entity->subClose();
    }
    return kAppendOk;
}

const OdChar* CurrentSpaceName() {
    OdDbDatabase* db = workingDatabase();
    if (!db || db->getTILEMODE()) return kModelSpace;
    sds_resbuf rb{};
    if (sds_getvar(u"CVPORT", &rb) == RTNORM && rb.restype == RTSHORT && rb.resval.rint == 1) return kPaperSpace;
    return kModelSpace;
}

void GetActiveViewportRecord(OdDbViewportTableRecord* record) {
    OdDbDatabase* db = workingDatabase();
    if (!db || !record) return;
    ovDocManagerPtr()->document(db);
    ovedVportTableRecords2Vports();
    ovDocManagerPtr()->document(db);

    OdDbObjectPtr object;
    if (db->getViewportTableId().openObject(object, OdDb::kForRead) != eOk) return;
    OdDbSymbolTablePtr table = OdDbSymbolTable::cast(object);
    if (table.isNull()) return;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
        OdDbSymbolTableRecordPtr active = it->getRecord(OdDb::kForRead);
        if (active->getName() != OdString(u"*Active")) continue;
        OdDbIdMapping idMap;
        OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
        active->dwgOutFields(filer.get());
        filer->seek(0, OdDb::kSeekFromStart);
        record->dwgInFields(filer.get());
    }
}

void SetCurrentViewFromRecord(OdDbAbstractViewTableRecord* record, uint8_t force) {
    if (!record) return;
    if (force == 0) {
        OdDbViewportTableRecordPtr active = OdDbViewportTableRecord::createObject();
        GetActiveViewportRecord(active.get());
        if (active->viewDirection().isCodirectionalTo(record->viewDirection())) return;
    }
    OdDbViewTableRecordPtr view = OdDbViewTableRecord::createObject();
    view->setViewDirection(record->viewDirection());
    view->setWidth(record->width());
    view->setHeight(record->height());
    view->setPerspectiveEnabled(record->perspectiveEnabled());
    view->setTarget(record->target());
    view->setCenterPoint(record->centerPoint());
    view->setViewTwist(record->viewTwist());
    OdGePoint3d origin;
    OdGeVector3d xAxis, yAxis;
    record->getUcs(origin, xAxis, yAxis);
    view->setUcs(origin, xAxis, yAxis);
    ovedSetCurrentView(view.get(), nullptr);
    ovRegenAll();
}

bool IsUndoRedoCommand(const OdChar* commandName) {
    if (!commandName) return false;
    OdString name(commandName);
    try {
        OdEdCommandPtr command = odedRegCmds()->lookupCmd(name, 3, OdString());
        if (!command.isNull()) name = command->globalName();
    } catch (const OdError&) {
        // not a registered command: its own name decides
    }
    for (const OdChar* undoName : {u"U", u"UNDO", u"REDO", u"MREDO"})
        if (win::compareNoCase(name.c_str(), undoName) == 0) return true;
    return false;
}

bool IsUndoing(const OdDbObject* object) {
    if (!object) return false;
    const OdDbDatabase* database = object->database();
    return object->isUndoing() || (database && database->isUndoing());
}

OdDbTextPtr CreateText(const OdGePoint3d& position, const OdChar* text, const OdDbObjectId& textStyleId,
                       const double* height, double rotation) {
    OdDbTextPtr entity = OdDbText::createObject();
    entity->setPosition(position);
    entity->setTextString(OdString(text));
    if (height) entity->setHeight(*height);
    entity->setRotation(rotation);
    entity->setTextStyle(textStyleId);
    return entity;
}

int SendStringToExecute(void*, const OdChar* text, int, int) {
    if (!text) return 0;
    // Any length: the command line is built in a string of its own, not a fixed buffer.
    std::u16string line(text);
    if (!line.empty() && line.back() == u'\n') line.pop_back();
    for (char16_t& c : line)
        if (c == u'\n') c = u' ';
    sds_sendmessage(line.c_str());
    return 0;
}

namespace {
// One name of CMDNAMES without the leading '_' and '.' a typed name may carry.
std::u16string withoutPrefix(const std::u16string& name) {
  const std::size_t start = name.find_first_not_of(u"_.");
  return start == std::u16string::npos ? std::u16string() : name.substr(start);
}
}  // namespace

std::optional<std::u16string> InnermostCommandIfKnown() {
  sds_resbuf names{};
  if (sds_getvar(u"CMDNAMES", &names) != RTNORM || names.restype != RTSTR || !names.resval.rstring) return {};
  std::u16string name(names.resval.rstring);
  free(names.resval.rstring);
  const std::size_t apostrophe = name.rfind(u'\'');
  if (apostrophe != std::u16string::npos) name.erase(0, apostrophe + 1);
  return win::toUpper(withoutPrefix(name));
}

std::u16string InnermostCommand() { return InnermostCommandIfKnown().value_or(std::u16string()); }

std::u16string OutermostActiveCommand() {
  sds_resbuf value{};
  if (sds_getvar(u"CMDACTIVE", &value) != RTNORM) return {};
  OdInt32 active = 0;
  if (value.restype == RTSHORT)
    active = value.resval.rint;
  else if (value.restype == RTLONG)
    active = static_cast<OdInt32>(value.resval.rlong);
  if ((active & 3) == 0) return {};
  sds_resbuf names{};
  if (sds_getvar(u"CMDNAMES", &names) != RTNORM || names.restype != RTSTR || !names.resval.rstring) return {};
  std::u16string name(names.resval.rstring);
  free(names.resval.rstring);
  return withoutPrefix(name.substr(0, name.find(u'\'')));
}
