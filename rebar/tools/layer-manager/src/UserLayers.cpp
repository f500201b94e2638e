// User layer sets and conversion: the exports with which the layer manager dialogs and some plug-ins edit
// the users of the key words, exchange key words, list linetypes and turn drawing layers into users.
#include <cstdio>

#include "CallFunctions.h"
#include "DbBlockTableRecord.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbEntity.h"
#include "DbFile.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "LayerExports.h"
#include "LayerFiles.h"
#include "LayerInternal.h"
#include "OdError.h"
#include "OvEd.h"
#include "sds.h"
#include "win/file.h"
#include "win/text.h"

using namespace layermanager;

namespace {

// Fetched anew at each call, because the user may switch drawings in between. Callers either test
// for null or already hold a layer table, which proves that a drawing is current.
OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// A null pointer comes back both when no drawing is current and when the table cannot be opened,
// so a single isNull test in the caller covers both cases.
OdDbLayerTablePtr layerTable(OdDb::OpenMode mode)
{
    OdDbDatabase* database = workingDatabase();
    if (!database) return OdDbLayerTablePtr();
    return OdDbLayerTable::cast(database->getLayerTableId().openObject(mode));
}

// Only the name is folded to upper case, so the pattern must be passed in upper case already:
// "walls.bdt" becomes "WALLS.BDT" and matches "*.BDT". A null name is matched as an empty one.
bool nameMatches(const char16_t* name, const char16_t* pattern)
{
    return sds_wcmatch(win::toUpper(std::u16string_view(orEmpty(name))).c_str(), pattern) == RTNORM;
}

// The linetype name of a layer, "" when it cannot be opened.
std::u16string linetypeOf(const OdDbLayerTableRecord* layer)
{
    OdDbLinetypeTableRecordPtr linetype =
        OdDbLinetypeTableRecord::cast(layer->linetypeObjectId().openObject(OdDb::kForRead));
    // The name is copied into a string of its own, because the record is closed when this function
    // returns.
    return linetype.isNull() ? std::u16string() : std::u16string(linetype->getName().c_str());
}

// Appends in constant time by keeping the tail. Both pointers must start as null and change only
// here, since an empty tail is what tells the first node to become the head. The caller owns the
// chain through head.
template <class Node>
void appendNode(Node*& head, Node*& tail, Node* node)
{
    (tail ? tail->next : head) = node;
    tail = node;
}

// Whether nothing refers to the object: the drawing's purge filter keeps it.
bool purgeable(OdDbDatabase* database, const OdDbObjectId& id)
{
    OdDbObjectIdArray ids;
    ids.append(id);
    // purge edits the array in place: an id that is still referenced is taken out, which leaves
    // the array empty and the answer false.
    database->purge(ids);
    return ids.size() == 1 && ids[0] == id;
}

// The space whose entities change layer: model space with TILEMODE, else paper space when CVPORT is 1.
OdDbObjectId currentSpace(OdDbDatabase* database)
{
    if (database->getTILEMODE()) return database->getModelSpaceId();
    // With TILEMODE off, CVPORT 1 is the paper sheet itself, while a higher number is a viewport
    // that looks into model space. If the variable cannot be read, model space is taken as well.
    int32_t viewport = 0;
    if (ReadSysVar(u"CVPORT", RTSHORT, &viewport) == 0 && viewport == 1) return database->getPaperSpaceId();
    return database->getModelSpaceId();
}

}  // namespace

// ---- users of key words

uint8_t SetActualUser(uint16_t keyWord, uint16_t position)
{
    // The active user of a key word is simply the head of its user chain, as findActUser reads it,
    // so choosing another one means rebuilding the chain with that user in front.
    return guarded<uint8_t>(0, [&]() -> uint8_t { return RebuildUsers(keyWord, position, Rebuild::MakeFirst) ? 1 : 0; });
}

// Returns 2 when nothing was attempted, either because position 0 is refused or because the
// question was not answered with 6. Otherwise the result is that of DeleteConcreteLayer, or -1
// when the manager cannot be opened afterwards.
int32_t DeleteUser(HWND owner, const char16_t* name, uint16_t position, uint16_t keyWord)
{
    return guarded<int32_t>(-1, [&]() -> int32_t {
        if (position == 0) {
            CallMsgBoxEx(owner, text(52, 256).c_str(), 48);
            return 2;
        }
        if (CallMsgBoxEx(owner, text(36, 256).c_str(), 36) != 6) return 2;
        const int32_t result = DeleteConcreteLayer(name, position, keyWord, 1);
        if (result == -1) CallMsgBoxEx(owner, text(52, 256).c_str(), 48);
        // The manager is opened only now, after DeleteConcreteLayer has finished its own work on
        // the users, so that the file receives the sets as they stand after the deletion.
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (manager.isNull()) return -1;
        manager->writeBIN(manager->FileBIN());
        return result;
    });
}

// The set returned stays part of the manager's chain and must not be deleted by the caller. Null
// means no manager or no set at that position; the look-up comes before the write scope, so a miss
// changes nothing.
TZdataBIN* DeleteDataUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t count)
{
    return guarded<TZdataBIN*>(nullptr, [&]() -> TZdataBIN* {
        if (!manager) return nullptr;
        TZdataBIN* set = YlRcLayerManager::userSetAt(manager->userSets(), keyWord);
        if (!set) return nullptr;
        WriteScope write(manager);
        set->setCount(count);
        // Detached, not freed: the caller copied the users and may still read them.
        set->users = nullptr;
        return set;
    });
}

// position is handed on as the count argument of the manager's appendDataUser: 0 throws away the
// present users and starts a new list, and another value updates the user of that name or adds it
// at the end.
void AppendDataUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t position, const char16_t* name,
                    uint16_t colour, const char16_t* linetype)
{
    guarded([&] {
        if (!manager) return;
        WriteScope write(manager);
        manager->appendDataUser(manager->userSets(), keyWord, position, name, colour, linetype);
        // The user is recorded even without a current drawing; only the check of the drawing's
        // layer is left out then.
        OdDbLayerTablePtr table = layerTable(OdDb::kForWrite);
        if (!table.isNull()) manager->checkLayer(workingDatabase(), table.get(), name, keyWord, colour, linetype);
    });
}

// arrayUsers leaves the list null when the set is missing or empty. One node with an empty name
// stands in for it, so that a dialog can read the first entry without a special case. The list
// holds copies and is released with DeleteArrayUser.
TZlistUser* ArrayUsers(YlRcLayerManager* manager, uint16_t keyWord)
{
    return guarded<TZlistUser*>(nullptr, [&]() -> TZlistUser* {
        TZlistUser* list = nullptr;
        if (manager) manager->arrayUsers(&list, keyWord);
        return list ? list : new TZlistUser(u"");
    });
}

// Takes the head of the list: the node's destructor deletes all that follow it.
void DeleteArrayUser(TZlistUser* list) { delete list; }

// The text belongs to the node and is valid only until the list is deleted.
const char16_t* GetUser(TZlistUser* item) { return item ? item->name() : u""; }

// Acts on the first user of the set, which is the active one. Colour 0 and a null linetype mean
// "leave as it is", so either value can be changed alone; an empty linetype string is stored, not
// skipped.
void SaveParamToActUser(YlRcLayerManager* manager, uint16_t keyWord, uint16_t colour, const char16_t* linetype)
{
    guarded([&] {
        if (!manager) return;
        TZdataBIN* set = YlRcLayerManager::userSetAt(manager->userSets(), keyWord);
        if (!set || !set->users) return;
        WriteScope write(manager);
        if (colour != 0) set->users->setColor(colour);
        if (linetype) set->users->setLtype(linetype);
    });
}

// ---- key-word files and snapshots

uint8_t OpenBDTFile(YlRcLayerManager* manager, const char16_t* keyWordFile, const char16_t* drawingFile)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        if (!manager) return 0;
        WriteScope write(manager);
        // The manager keeps its key words until new ones are read whole.
        bool result = false;
        // The extension decides the source. Once the name matches *.BDT the drawing is not tried,
        // even if readBDT fails.
        if (keyWordFile && nameMatches(keyWordFile, u"*.BDT")) {
            result = manager->readBDT(keyWordFile);
        } else if (drawingFile && *drawingFile) {
            std::vector<OdString> warnings;
            OdDbFileReadOptions options;
            options.warnings = &warnings;
            // The drawing is read into a database of its own beside the current one, and it lives
            // only as long as this pointer.
            OdDbDatabasePtr side = odDbReadFile(OdString(drawingFile), options);
            const OdDbObjectId id = side.isNull() ? OdDbObjectId() : FindLayerManagerId(side.get());
            YlRcLayerManagerPtr other = YlRcLayerManager::cast(id.openObject(OdDb::kForRead));
            if (!other.isNull()) {
                // The key words are deep-copied because the other manager goes away with its side
                // database at the end of this block.
                manager->replaceKeyWords(other->keyWords() ? new TZdataBDT(*other->keyWords()) : nullptr);
                manager->setFileBDT(drawingFile);
                uint16_t count = 0;
                // Counted from the copied chain, and stored before appendKeyWord, which starts at
                // the count plus one: with 5 key words copied it adds the built-in ones from
                // position 6 on.
                for (const TZdataBDT* k = manager->keyWords(); k; k = k->next) ++count;
                manager->setNrKeyWord(count);
                manager->appendKeyWord();
                result = true;
            }
        }
        // The name is copied first because actKeyWord points into the buffer that setActKeyWord
        // replaces. Setting the same name again looks up its group among the new key words and so
        // brings the active group into line with them.
        const std::u16string active = manager->actKeyWord();
        manager->setActKeyWord(active.c_str());
        return result ? 1 : 0;
    });
}

// The third parameter is accepted but not used. A null manager and a failed write both give 0.
uint8_t SaveBDTFile(YlRcLayerManager* manager, const char16_t* path, const char16_t*)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t { return manager && manager->writeBDT(path) ? 1 : 0; });
}

// Copies the given node and all nodes after it, so a dialog can edit the original and still hold
// the former state. The caller owns the copy and releases it with FreePrevBDT.
TZdataBDT* SavePrevBDT(TZdataBDT* keyWords)
{
    return guarded<TZdataBDT*>(nullptr, [&] { return keyWords ? new TZdataBDT(*keyWords) : nullptr; });
}

void FreePrevBDT(TZdataBDT* keyWords) { delete keyWords; }

void SaveParamsKeyWord(YlRcLayerManager* manager, uint16_t keyWord, const char16_t* group)
{
    guarded([&] {
        if (!manager) return;
        WriteScope write(manager);
        manager->saveParamsKeyWord(keyWord, group);
    });
}

// ---- linetypes

TZArrayLtp* ArrayLtp(YlRcLayerManager* manager, const char16_t* file)
{
    // The arguments choose the source: a manager gives the linetypes of its users, else a file
    // gives its definitions, else the current drawing gives its table. Null means that the source
    // could not be read, while a readable source without linetypes gives one empty node.
    return guarded<TZArrayLtp*>(nullptr, [&]() -> TZArrayLtp* {
        TZArrayLtp* head = nullptr;
        TZArrayLtp* tail = nullptr;
        if (manager) {
            // One node is made per user, so a linetype that three users share appears three times.
            // These nodes have no description.
            for (const TZdataBIN* set = manager->userSets(); set; set = set->next)
                for (const TZkeyUser* u = set->users; u; u = u->next) appendNode(head, tail, new TZArrayLtp(u->ltype(), u""));
        } else if (file) {
            char16_t found[261] = {};
            if (sds_findfile(file, found, 260) != RTNORM) return nullptr;
            std::string bytes;
            if (!readWholeFile(found, bytes)) {
                tellCannotOpen(found);
                return nullptr;
            }
            // Lines as a 255-character buffer reads them: a longer line comes in pieces of 254.
            size_t pos = 0;
            while (pos < bytes.size()) {
                size_t end = bytes.find('\n', pos);
                end = end == std::string::npos ? bytes.size() : end + 1;
                // A line of 300 bytes is handled as pieces of 254 and 46. Each piece is tested for
                // the leading '*' separately, as if it were a line of its own.
                for (size_t piece = pos; piece < end; piece += 254) {
                    std::string line = bytes.substr(piece, std::min<size_t>(254, end - piece));
                    // The line feed has to go first: only then is the carriage return of a "\r\n"
                    // ending the last character.
                    if (!line.empty() && line.back() == '\n') line.pop_back();
                    if (!line.empty() && line.back() == '\r') line.pop_back();
                    if (line.empty() || line[0] != '*') continue;
                    const size_t comma = line.find(',');
                    const std::string name = line.substr(0, comma);
                    std::string description;
                    // The description ends at the second comma: in "*DOT,Dots . .,x" the commas
                    // are at 4 and 13, so 13 - 4 - 1 = 8 characters are taken. Without a second
                    // comma the length becomes huge and substr cuts it at the end of the line. The
                    // name keeps its asterisk.
                    if (comma != std::string::npos) description = line.substr(comma + 1, line.find(',', comma + 1) - comma - 1);
                    appendNode(head, tail,
                               new TZArrayLtp(LayerFiles::fromAnsi(name).c_str(), LayerFiles::fromAnsi(description).c_str()));
                }
                pos = end;
            }
        } else {
            OdDbDatabase* database = workingDatabase();
            OdDbLinetypeTablePtr table = database ? OdDbLinetypeTable::cast(
                                                        database->getLinetypeTableId().openObject(OdDb::kForRead))
                                                  : OdDbLinetypeTablePtr();
            if (table.isNull()) return nullptr;
            for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
                OdDbLinetypeTableRecordPtr record =
                    OdDbLinetypeTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
                if (record.isNull()) continue;
                const OdString name = record->getName();
                // These two records only stand for "as the block" and "as the layer" and are no
                // linetypes a layer could be given.
                if (sameNoCase(name.c_str(), u"BYBLOCK") || sameNoCase(name.c_str(), u"BYLAYER")) continue;
                appendNode(head, tail, new TZArrayLtp(name.c_str(), record->comments().c_str()));
            }
        }
        return head ? head : new TZArrayLtp(u"", u"");
    });
}

void DeleteArrayLtp(TZArrayLtp* list) { delete list; }

// Returns 1 when the linetype is in the drawing afterwards, whether it was there already or has
// just been loaded, and 0 otherwise.
uint8_t LoadLtype(const char16_t* linetype, const char16_t* file)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        OdDbDatabase* database = workingDatabase();
        if (!database || !linetype || !*linetype) return 0;
        OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(database->getLinetypeTableId().openObject(OdDb::kForRead));
        if (!table.isNull() && table->has(OdString(linetype))) return 1;
        // Closed before loading, because the new record needs the table open for write, which an
        // open reader would prevent.
        table.release();
        return ovdbLoadLineTypeFile(linetype, file, database) == 0 ? 1 : 0;
    });
}

// Returns 1 when the linetype was erased, 0 when there was nothing to erase (no drawing, no name,
// no such record) and -1 when it is still in use or could not be erased.
int16_t DeleteLtp(const char16_t* linetype)
{
    return guarded<int16_t>(-1, [&]() -> int16_t {
        OdDbDatabase* database = workingDatabase();
        if (!database || !linetype || !*linetype) return 0;
        OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(database->getLinetypeTableId().openObject(OdDb::kForRead));
        if (table.isNull()) return 0;
        const OdDbObjectId id = table->getAt(OdString(linetype));
        table.release();
        if (id.isNull()) return 0;
        // A linetype that layers or entities still refer to must stay, or their references would
        // point to an erased record.
        if (!purgeable(database, id)) return -1;
        OdDbObjectPtr record = id.openObject(OdDb::kForWrite);
        if (record.isNull() || record->erase() != eOk) return -1;
        return 1;
    });
}

// ---- conversion of layers

TZDataCNV* ReadLayerTable(YlRcLayerManager* manager, uint16_t keyWord)
{
    return guarded<TZDataCNV*>(nullptr, [&]() -> TZDataCNV* {
        OdDbLayerTablePtr table = layerTable(OdDb::kForRead);
        if (!manager || table.isNull()) return nullptr;
        // RenameUserLayer compares targets with this same text and skips the records that hold it,
        // so a record stays without effect until ModifyUserData gives it another target.
        const std::u16string target = text(65, 50);
        TZDataCNV* head = nullptr;
        TZDataCNV* tail = nullptr;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
            if (layer.isNull()) continue;
            const OdString name = layer->getName();
            for (uint16_t c = 1; c <= kBuiltInKeyWords; ++c) {
                // Key word 0 asks for the layers of all built-in key words.
                if (keyWord != 0 && c != keyWord) continue;
                // Key words beyond the chain have no group, and no layer belongs to them.
                if (!YlRcLayerManager::keyWordAt(manager->keyWords(), c)) break;
                const char16_t* group = manager->findGroupKeyWord(c);
                if (!startsWithNoCase(name.c_str(), group)) continue;
                auto* record = new TZDataCNV(c);
                record->setKeyWord(manager->findKeyWord(c));
                record->setGroup(group);
                record->setNatPrompt(manager->findNatPrompt(c));
                char16_t user[260] = {};
                // With the group "WALL_", the layer "wall_A1" gives the user "A1".
                manager->substrString(name.c_str(), group, user);
                record->setUser(user);
                record->setTarget(target.c_str());
                appendNode(head, tail, record);
                // A layer gets one record at most, under the first key word that fits. With the
                // groups "A_" and "A_B_" in this order and keyWord 0, the layer "A_B_1" is listed
                // under "A_" as user "B_1".
                break;
            }
        }
        return head;
    });
}

void ReadUserLayer(uint16_t keyWord)
{
    guarded([&] {
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (manager.isNull()) return;
        TZDataCNV* chain = ReadLayerTable(manager.get(), keyWord);
        if (!chain) return;
        // ReadLayerTable has closed its own read-open table by now; opening it for write while it
        // was still held would fail.
        OdDbLayerTablePtr table = layerTable(OdDb::kForWrite);
        for (const TZDataCNV* r = chain; r && !table.isNull(); r = r->next) {
            if (manager->findUser(r->user(), r->keyWord())) continue;
            const std::u16string name = std::u16string(r->group()) + r->user();
            OdDbLayerTableRecordPtr layer;
            // A layer named exactly like its group ends here: "WALL_" was given the user "WALL_",
            // so the name rebuilt is "WALL_WALL_", which normally does not exist.
            if (!manager->findLayerName(table.get(), name.c_str(), layer)) continue;
            const uint16_t colour = static_cast<uint16_t>(layer->colorIndex());
            const std::u16string linetype = linetypeOf(layer.get());
            // Colour and linetype have been copied, so the record is closed before makeLayer works
            // on the same table.
            layer.release();
            // makeLayer receives the user but no group, so the group is made active first. This
            // also moves the active key word, through setActGroup.
            manager->setActGroup(r->group());
            manager->makeLayer(workingDatabase(), table.get(), r->user(), static_cast<uint16_t>(r->position()), colour,
                               linetype.c_str());
        }
        delete chain;
    });
}

// The texts belong to the record and change with it. An item outside 0 to 3 gives an empty string,
// as does a null record.
const char16_t* GetItemCNV(TZDataCNV* record, int32_t item)
{
    if (!record) return u"";
    switch (item) {
    case 0: return record->natPrompt();
    case 1: return record->group();
    case 2: return record->user();
    case 3: return record->target();
    default: return u"";
    }
}

// A record is identified by the two texts that GetItemCNV gives for items 0 and 2, compared
// without case. Only the first match is changed, and without a match nothing happens.
void ModifyUserData(TZDataCNV* chain, const char16_t* natPrompt, const char16_t* user, const char16_t* target)
{
    guarded([&] {
        for (TZDataCNV* r = chain; r; r = r->next)
            if (sameNoCase(r->natPrompt(), natPrompt) && sameNoCase(r->user(), user)) {
                r->setTarget(target);
                return;
            }
    });
}

void RenameUserLayer(YlRcLayerManager* manager, TZDataCNV* chain)
{
    guarded([&] {
        OdDbDatabase* database = workingDatabase();
        if (!manager || !database) return;
        WriteScope write(manager);
        const std::u16string unchanged = text(65, 50);
        OdDbLayerTablePtr table = layerTable(OdDb::kForWrite);
        if (table.isNull()) return;
        for (const TZDataCNV* r = chain; r; r = r->next) {
            if (sameNoCase(r->target(), unchanged.c_str())) continue;
            manager->setActGroup(r->group());
            const OdDbObjectId made = manager->makeLayer(database, table.get(), r->target(), 0, 0, u"");
            const std::u16string oldName = std::u16string(r->group()) + r->user();
            const OdDbObjectId old = YlRcLayerManager::findLayerName(table.get(), oldName.c_str());
            // When the target names the layer it already has, perhaps in other case, both ids are
            // equal. Going on would erase the very layer that is to be kept.
            if (made.isNull() || old.isNull() || made == old) continue;
            OdDbBlockTableRecordPtr space =
                OdDbBlockTableRecord::cast(currentSpace(database).openObject(OdDb::kForRead));
            if (!space.isNull()) {
                for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
                    // Opened for read first and upgraded only when it lies on the old layer, so
                    // that the other entities are not marked as modified.
                    OdDbEntityPtr entity = OdDbEntity::cast(it->objectId().openObject(OdDb::kForRead));
                    if (entity.isNull() || entity->layerId() != old) continue;
                    entity->upgradeOpen();
                    entity->setLayer(made, true);
                }
            }
            // Other spaces and blocks may still name the old layer: it goes only when nothing does.
            if (!purgeable(database, old)) continue;
            OdDbObjectPtr layer = old.openObject(OdDb::kForWrite);
            if (!layer.isNull()) layer->erase();
        }
    });
}

void DeleteConvUser(TZDataCNV* chain) { delete chain; }

void CreateBLAYALT(YlRcLayerManager* manager, int32_t fromDrawing, int32_t keepFileUsers)
{
    guarded([&] {
        if (!manager) return;
        WriteScope write(manager);
        // Both switches are the user's current choice: a cleared one is stored too.
        manager->setDwgLayer(fromDrawing != 0);
        manager->setFileLayer(keepFileUsers != 0);
        if (fromDrawing == 0) {
            // Without the drawing's layers the users come from the file alone; it is read again
            // only when another file than BLAYUSER.BIN is current.
            if (!sameNoCase(manager->FileBIN(), u"BLAYUSER.BIN")) manager->readBIN();
            return;
        }
        manager->readBIN();
        // keepFileUsers serves as the copy mode: 1 copies the sets with their users, and with
        // another value the sets keep their names but start empty.
        TZdataBIN* copy = manager->userSets() ? new TZdataBIN(*manager->userSets(), keepFileUsers) : nullptr;
        OdDbLayerTablePtr table = layerTable(OdDb::kForRead);
        // Without a layer table the iterator stays null and the loop is skipped, so the sets still
        // get their default users below.
        for (OdDbSymbolTableIteratorPtr it = table.isNull() ? OdDbSymbolTableIteratorPtr() : table->newIterator();
             !it.isNull() && !it->done(); it->step()) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
            if (layer.isNull()) continue;
            const OdString name = layer->getName();
            const uint16_t colour = static_cast<uint16_t>(layer->colorIndex());
            const std::u16string linetype = linetypeOf(layer.get());
            for (uint16_t c = 1; c <= kBuiltInKeyWords; ++c) {
                if (!YlRcLayerManager::keyWordAt(manager->keyWords(), c)) break;
                const char16_t* group = manager->findGroupKeyWord(c);
                if (!startsWithNoCase(name.c_str(), group)) continue;
                char16_t user[260] = {};
                manager->substrString(name.c_str(), group, user);
                // The current count makes appendDataUser do the right thing: 0 for an empty set
                // starts its list, and later layers are added to it. A user kept from the file
                // takes the colour and linetype of the drawing's layer.
                const uint16_t count = copy ? copy->countAt(c) : 0;
                manager->appendDataUser(copy, c, count, user, colour, linetype.c_str());
                break;
            }
        }
        // Has to follow the layer loop, since it gives a default user only to the sets that are
        // still empty.
        for (uint16_t c = 1; c <= kBuiltInKeyWords; ++c) manager->appendDataDefUser(copy, c);
        // The manager owns the copy from here on, so it is not deleted in this function.
        manager->replaceUserSets(copy);
        // DeleteUser and the dialogs pass FileBIN() to writeBIN, so later changes go under this
        // name and not under that of the file read above.
        manager->setFileBIN(u"BLAYALT.BIN");
    });
}

// ---- drawing settings

uint16_t GetMEASUREMENT()
{
    // 0 is also the value for imperial drawings, so a caller cannot tell a failed read from an
    // imperial setting.
    return guarded<uint16_t>(0, [&]() -> uint16_t {
        int32_t value = 0;
        return ReadSysVar(u"MEASUREMENT", RTSHORT, &value) == 0 ? static_cast<uint16_t>(value) : 0;
    });
}
