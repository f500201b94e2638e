// The layers of rebar entities: the exports through which every rebar module finds, makes, unlocks,
// checks and deletes the layer of a key word, and the queries of the key words and their groups.
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "LayerExports.h"
#include "LayerInternal.h"
#include "OdError.h"
#include "OvEd.h"
#include "OvRxModule.h"
#include "sds.h"
#include "win/text.h"

using namespace layermanager;

namespace {

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// The table comes back null when there is no working drawing, so callers test the pointer before
// use. The mode is passed straight to the open: kForWrite where layers may be added, kForRead
// where a name is only looked up.
OdDbLayerTablePtr layerTable(OdDb::OpenMode mode)
{
    OdDbDatabase* database = workingDatabase();
    if (!database) return OdDbLayerTablePtr();
    return OdDbLayerTable::cast(database->getLayerTableId().openObject(mode));
}

std::u16string upper(const char16_t* text) { return win::toUpper(std::u16string_view(orEmpty(text))); }

}  // namespace

namespace layermanager {

// The upgrade happens only when the object is open for read and not yet for write, and only then
// is it noted for the destructor. A scope nested in another therefore changes nothing, and the
// outer one alone goes back to read. A null manager is accepted.
WriteScope::WriteScope(YlRcLayerManager* manager) : m_manager(manager)
{
    if (m_manager && m_manager->isReadEnabled() && !m_manager->isWriteEnabled()) {
        m_manager->upgradeOpen();
        m_upgraded = true;
    }
}

WriteScope::~WriteScope()
{
    if (m_upgraded) m_manager->downgradeOpen();
}

// Walks the key-word chain and compares each name with the active one. The result is 1-based, so 0
// is free to mean that no entry matches. With the chain A, B, C and B active it gives 2; of two
// equal names the first wins.
uint16_t ActivePosition(const YlRcLayerManager* manager)
{
    uint16_t p = 1;
    for (const TZdataBDT* k = manager->keyWords(); k; k = k->next, ++p)
        if (YlRcLayerManager::CompareStringW(k->keyWord(), manager->actKeyWord())) return p;
    return 0;
}

// Removes a user from a key word's entry, or moves it to the front, by building the user chain
// anew. `keyWord` is 1-based, `position` counts users from 0. With users A, B, C and position 2,
// MakeFirst gives C, A, B and any other mode gives A, B. Returns false only when the manager
// cannot be opened; a key word without an entry counts as done.
bool RebuildUsers(uint16_t keyWord, size_t position, Rebuild how)
{
    YlRcLayerManagerPtr manager = OpenLayerManager(1);
    if (manager.isNull()) return false;
    TZdataBIN* set = YlRcLayerManager::userSetAt(manager->userSets(), keyWord);
    if (!set) return true;
    struct User {
        std::u16string name;
        uint16_t colour;
        std::u16string linetype;
    };
    // The texts are copied into strings because the records that own them are deleted before the
    // new chain is built.
    std::vector<User> users;
    for (const TZkeyUser* u = set->users; u; u = u->next) users.push_back({u->name(), u->color(), u->ltype()});
    std::vector<User> order;
    // A position beyond the last user, such as the SIZE_MAX that DeleteConcreteLayer passes for a
    // negative one, keeps every user in its old order.
    if (position >= users.size()) {
        order = users;
    } else if (how == Rebuild::MakeFirst) {
        order.push_back(users[position]);
        for (size_t i = 0; i < users.size(); ++i)
            if (i != position) order.push_back(users[i]);
    } else {
        for (size_t i = 0; i < users.size(); ++i)
            if (i != position) order.push_back(users[i]);
    }
    // Deleting the first user frees the whole chain, as each record owns the rest. The pointer and
    // the count must be cleared with it, since the count has to equal the length of the chain.
    delete set->users;
    set->users = nullptr;
    set->setCount(0);
    OdDbLayerTablePtr table = layerTable(OdDb::kForWrite);
    for (size_t i = 0; i < order.size(); ++i) {
        const User& u = order[i];
        // The index serves as the current user count: 0 starts the entry anew and each later value
        // appends one more. If no user is left, the loop does not run and the entry stays empty
        // with count 0.
        manager->appendDataUser(manager->userSets(), keyWord, static_cast<uint16_t>(i), u.name.c_str(), u.colour,
                                u.linetype.c_str());
        // Existing layers of the users get the recorded colour and linetype again; checkLayer
        // makes no new ones. Without a layer table the records are still rebuilt.
        if (!table.isNull())
            manager->checkLayer(workingDatabase(), table.get(), u.name.c_str(), keyWord, u.colour, u.linetype.c_str());
    }
    return true;
}

}  // namespace layermanager

// ---- layers of key words

OdDbStub* MakeConcreteLayer(const char16_t* name, uint16_t keyWord, uint16_t colour, const char16_t* linetype)
{
    // Returns the id of the layer made or found, or null when the manager or the layer table
    // cannot be opened. The table is opened for write because makeLayer may add to it.
    return guarded<OdDbStub*>(nullptr, [&]() -> OdDbStub* {
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (manager.isNull()) return nullptr;
        OdDbLayerTablePtr table = layerTable(OdDb::kForWrite);
        if (table.isNull()) return nullptr;
        const std::u16string group = manager->findGroupKeyWord(keyWord);
        std::u16string user = orEmpty(name);
        // A name that carries its group already is not prefixed twice.
        if (sds_wcmatch(user.c_str(), (group + u"*").c_str()) == RTNORM) {
            // The buffer has the 260 characters that substrString requires. With group "RB_" and
            // name "RB_MAIN" the user becomes "MAIN", and makeLayer puts the group in front again.
            char16_t rest[260] = {};
            manager->substrString(user.c_str(), group.c_str(), rest);
            user = rest;
        }
        // A null or empty name, or one that consists of the group alone, stands for the active
        // user of the key word.
        if (user.empty()) user = orEmpty(manager->findActUser(keyWord));
        return manager->makeLayer(workingDatabase(), table.get(), user.c_str(), keyWord, colour, linetype);
    });
}

uint8_t SetActKeyWord(uint16_t keyWord)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (manager.isNull()) return 0;
        TZdataBDT* k = YlRcLayerManager::keyWordAt(manager->keyWords(), keyWord);
        // A position beyond the chain leaves the active key word as it was and still answers 1; 0
        // is returned when the manager cannot be opened.
        if (!k) return 1;
        // Both texts are copied first, so the setters do not work on pointers into the record.
        const std::u16string name = k->keyWord(), group = k->group();
        manager->setActKeyWord(name.c_str());
        manager->setActGroup(group.c_str());
        return 1;
    });
}

const char16_t* ActGroup(YlRcLayerManager* manager, uint16_t keyWord)
{
    return guarded<const char16_t*>(u"", [&]() -> const char16_t* {
        if (!manager) return u"";
        // Position 0 means the active group here, whereas the look-ups of the manager take 0 as 1.
        // The text belongs to the manager, so the caller must keep the manager for as long as it
        // uses the pointer.
        return keyWord == 0 ? manager->actGroup() : manager->findGroupKeyWord(keyWord);
    });
}

uint8_t GetGroupLayerName(uint16_t keyWord, char16_t* buffer, int32_t maximum, int32_t mode, uint8_t ask)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        // With `ask` 1 the user chooses in a dialog, and only its result 1 counts as success. Mode
        // 2 asks for the user alone.
        if (ask == 1) {
            YlRcLayerManagerPtr manager = OpenLayerManager(1);
            if (manager.isNull()) return 0;
            return manager->getExtentGroup(keyWord, buffer, maximum, mode == 2, 0, 1) == 1 ? 1 : 0;
        }
        YlRcLayerManagerPtr manager = OpenLayerManager(0);
        if (manager.isNull()) return 0;
        std::u16string name = manager->findGroupKeyWord(keyWord);
        const char16_t* actual = orEmpty(manager->findActUser(keyWord));
        // With group "RB_" and active user "MAIN", mode 1 gives "RB_MAIN", mode 2 gives "MAIN" and
        // any other mode gives "RB_".
        if (mode == 1) name += actual;
        if (mode == 2) name = actual;
        // The maximum is the caller's buffer size: the terminator counts.
        copyBounded(buffer, maximum > 0 ? static_cast<size_t>(maximum) : 0, name);
        return 1;
    });
}

uint8_t GetKeyWordUser(const char16_t* layerName, uint16_t keyWord, char16_t* output)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        YlRcLayerManagerPtr manager = OpenLayerManager(0);
        if (manager.isNull()) return 0;
        // `output` must hold at least 260 characters, because substrString writes up to 259 and a
        // terminator without knowing the buffer's size.
        manager->substrString(layerName, manager->findGroupKeyWord(keyWord), output);
        return 1;
    });
}

uint8_t GetKeyWordLayers(LayerNameCallback callback, uint16_t keyWord)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        // The key word also becomes the active one, and stays so after the call.
        if (!SetActKeyWord(keyWord)) return 0;
        YlRcLayerManagerPtr manager = OpenLayerManager(0);
        if (manager.isNull()) return 0;
        std::vector<std::u16string> names;
        if (const TZdataBIN* set = YlRcLayerManager::userSetAt(manager->userSets(), keyWord))
            for (const TZkeyUser* u = set->users; u; u = u->next) names.push_back(u->name());
        // The names are copied and the manager is released before the first callback, so a
        // callback may open or change the manager itself. The names passed are the user endings,
        // without the group.
        manager.release();
        if (callback)
            for (const std::u16string& name : names) callback(name.c_str());
        return 1;
    });
}

// Used in pairs with the same `state`: a call with `unlock` nonzero notes whether the layer was
// locked and unlocks it, a later call with 0 locks it again if it was. A locked layer gives state
// 1 and is relocked by the second call; an unlocked one gives 0 and the second call does nothing.
// Returns 0 on success, else 5 or the error of the open.
int32_t CheckLockLayer(OdDbDatabase* database, OdDbObjectId* layerId, uint16_t unlock, int32_t* state)
{
    return guarded<int32_t>(5, [&]() -> int32_t {
        // This test comes before the checks of the arguments, so a relock with nothing to restore
        // succeeds even without a database.
        if (unlock == 0 && (!state || *state == 0)) return 0;
        if (!database || !layerId || database->getLayerTableId().isNull()) return 5;
        OdDbLayerTablePtr table = OdDbLayerTable::cast(database->getLayerTableId().openObject(OdDb::kForRead));
        if (table.isNull()) return 5;
        OdDbObjectPtr object;
        const OdResult opened = layerId->openObject(object, OdDb::kForWrite);
        if (opened != eOk) return opened;
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(object.get());
        if (layer.isNull()) return 5;
        if (unlock != 0) {
            // The state must be read before the lock is taken off, or the later call could not
            // restore it.
            if (state) *state = layer->isLocked() ? 1 : 0;
            if (layer->isLocked()) layer->setIsLocked(false);
        } else {
            layer->setIsLocked(true);
        }
        applyCurDwgLayerTableChanges();
        return 0;
    });
}

int32_t CheckNameLayer(HWND owner, const char16_t* name)
{
    return guarded<int32_t>(0, [&]() -> int32_t {
        const std::u16string_view forbidden = u"\"'*,/<=>?`|";
        // One forbidden character anywhere is enough: "A*B" brings up the message and gives 0. A
        // null or empty name passes and gives 1.
        if (std::u16string_view(orEmpty(name)).find_first_of(forbidden) == std::u16string_view::npos) return 1;
        CallMsgBoxEx(owner, text(38, 256).c_str(), 48);
        return 0;
    });
}

// Returns 1 when the layer was erased, 0 when the drawing has no such layer, and -1 when it is in
// use or something failed. With `mode` 0 the name is the full layer name; otherwise it is a user
// ending that gets the group in front. Only mode 1 also removes the user at `position` from the
// key word's entry.
int32_t DeleteConcreteLayer(const char16_t* name, int32_t position, int32_t keyWord, uint8_t mode)
{
    return guarded<int32_t>(-1, [&]() -> int32_t {
        if (keyWord == 0) {
            YlRcLayerManagerPtr manager = OpenLayerManager(1);
            // Key word 0 stands for the active one. If none is active there is nothing to work on,
            // hence -1.
            keyWord = manager.isNull() ? 0 : ActivePosition(manager.get());
            if (keyWord == 0) return -1;
        }
        const uint16_t n = static_cast<uint16_t>(keyWord);
        std::u16string layerName = orEmpty(name);
        if (mode != 0) {
            // The manager is held only inside this block, so it is let go before RebuildUsers
            // opens it again.
            YlRcLayerManagerPtr manager = OpenLayerManager(1);
            if (manager.isNull()) return -1;
            layerName = ActGroup(manager.get(), n) + layerName;
        }
        OdDbDatabase* database = workingDatabase();
        OdDbLayerTablePtr table = layerTable(OdDb::kForRead);
        if (!database || table.isNull()) return -1;
        const OdDbObjectId id = YlRcLayerManager::findLayerName(table.get(), layerName.c_str());
        table.release();
        // A negative position becomes one beyond any list, so that RebuildUsers removes no user.
        const size_t user = position < 0 ? SIZE_MAX : static_cast<size_t>(position);
        if (id.isNull()) {
            if (mode == 1) RebuildUsers(n, user, Rebuild::Remove);
            return 0;
        }
        // Only a layer nothing refers to goes.
        OdDbObjectIdArray ids;
        ids.append(id);
        // purge takes every id that is still referenced out of the array. The layer may be erased
        // only if its own id is the one left.
        database->purge(ids);
        if (ids.size() != 1 || ids[0] != id) return -1;
        OdDbObjectPtr layer = id.openObject(OdDb::kForWrite);
        if (layer.isNull() || layer->erase() != eOk) return -1;
        // The erased layer is closed before RebuildUsers opens the table for write and goes
        // through the layers of the other users.
        layer.release();
        if (mode == 1) RebuildUsers(n, user, Rebuild::Remove);
        return 1;
    });
}

uint8_t SelectLayer(const char16_t* prompt, const char16_t* group, char16_t* layerName)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        // sds_wcmatch distinguishes case, so pattern and layer name are both put in upper case:
        // group "rb_" accepts layer "Rb_Main". A null or empty group gives "*", which accepts
        // every layer.
        const std::u16string pattern = upper(group) + u"*";
        for (;;) {
            sds_name entity = {0, 0};
            sds_point picked = {0, 0, 0};
            int32_t answer = RTERROR;
            do {
                // sds_initget affects only the next input call, so it is repeated before each
                // pick.
                sds_initget(0, u" ");
                answer = sds_entsel(prompt, entity, picked);
            } while (answer == RTERROR);
            if (answer != RTNORM) return 0;
            OdDbObjectId id;
            std::u16string layer;
            if (ovdbGetObjectId(id, entity) == eOk) {
                OdDbEntityPtr object = OdDbEntity::cast(id.openObject(OdDb::kForRead));
                if (!object.isNull()) layer = object->layer().c_str();
            }
            // The name is stored before it is tested, so after a cancel the buffer may hold the
            // layer of a refused pick. A buffer that is passed must have room for 256 characters.
            if (layerName) copyBounded(layerName, 256, layer);
            if (!layer.empty() && sds_wcmatch(upper(layer.c_str()).c_str(), pattern.c_str()) == RTNORM) return 1;
            CallMsgBoxEx(nullptr, sharedText(5456).c_str(), 48);
        }
    });
}

// ---- key-word and group dialogs and queries

void SetConcreteLayer(void*)
{
    guarded([&] {
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (!manager.isNull()) manager->setKeyWords(1);
    });
}

int32_t ParamsGroup(uint16_t keyWord, int32_t mode)
{
    return guarded<int32_t>(-1, [&]() -> int32_t {
        YlRcLayerManagerPtr manager = OpenLayerManager(1);
        if (manager.isNull()) return -1;
        return manager->setGroupParams(keyWord, mode, 0);
    });
}

uint8_t GetParamsGroup(uint16_t keyWord, char16_t*, int32_t* colour, char16_t*)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t {
        YlRcLayerManagerPtr manager = OpenLayerManager(0);
        if (manager.isNull()) return 0;
        const std::u16string name = manager->findKeyWord(keyWord);
        const char16_t* actual = manager->findActUser(name.c_str());
        // The colour is found in steps: position to key word, key word to its active user, user to
        // colour.
        if (colour) *colour = manager->findColorUser(orEmpty(actual), name.c_str());
        return 1;
    });
}

const char16_t* FindGroupKeyWord(YlRcLayerManager* manager, uint16_t keyWord)
{
    // Unlike ActGroup, this does not treat position 0 as the active key word. The text belongs to
    // the manager.
    return guarded<const char16_t*>(u"", [&] { return manager ? manager->findGroupKeyWord(keyWord) : u""; });
}

const char16_t* FindNatPromptKeyWord(YlRcLayerManager* manager, uint16_t keyWord)
{
    return guarded<const char16_t*>(u"", [&] { return manager ? manager->findNatPrompt(keyWord) : u""; });
}

uint16_t FindColorUser(YlRcLayerManager* manager, const char16_t* user, uint16_t keyWord)
{
    return guarded<uint16_t>(7, [&]() -> uint16_t {
        if (manager) return manager->findColorUser(user, keyWord);
        // Without a manager the function opens one of its own. That works because the result is a
        // number, which outlives the manager.
        YlRcLayerManagerPtr own = OpenLayerManager(0);
        return own.isNull() ? 7 : own->findColorUser(user, keyWord);
    });
}

const char16_t* FindLtpNameUser(YlRcLayerManager* manager, const char16_t* user, uint16_t keyWord)
{
    return guarded<const char16_t*>(u"CONTINUOUS", [&] {
        // The linetype name is a pointer into the manager, so none is opened here for a null
        // argument: the text could go with it. The constant is returned instead.
        return manager ? manager->findLtpNameUser(user, keyWord) : u"CONTINUOUS";
    });
}

int32_t GetPosKeyWord(YlRcLayerManager* manager, const char16_t* natPrompt)
{
    return guarded<int32_t>(1, [&]() -> int32_t {
        // Preset to 1, so a null manager yields the first key word.
        int32_t position = 1;
        if (manager) manager->getIndexKeyWord(natPrompt, position);
        return position;
    });
}

uint8_t TestDuplGroup(YlRcLayerManager* manager, const char16_t* group)
{
    return guarded<uint8_t>(0, [&]() -> uint8_t { return manager && manager->testDuplGroup(group) ? 1 : 0; });
}
