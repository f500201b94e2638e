// YlRcLayerManager: the record chains, the object's fields and their filing, the key words and their
// users, the snapshot and the dialogs of PvReoLayerManager.dll.
#include "YlRcLayerManager.h"

#include <algorithm>

#include "DbFiler.h"
#include "DbIdMapping.h"
#include "DbMemoryFiler.h"
#include "LayerInternal.h"
#include "OdError.h"
#include "win/module.h"

using namespace layermanager;

// Drawings find the class of a stored manager by the names registered here; changing them would
// cut off objects that are already saved.
ODRX_DXF_DEFINE_MEMBERS(YlRcLayerManager, YlRcObject, DBOBJECT_CONSTR, 31, 1, 0, u"YLRCLAYERMANAGER",
                        u"YlRcLayerManager | Description: MOBREL+ RC")

namespace {

// Destroys a chain from its head without recursion: a chain read from a file may be long.
template <class Node>
void deleteChain(Node*& head)
{
    Node* node = head;
    // The caller's pointer is cleared before the first delete, so it does not point to a dying
    // node at any time.
    head = nullptr;
    while (node) {
        Node* after = node->next;
        // The destructors of the nodes call deleteChain on their own next. Cutting the link first
        // leaves them nothing to do and keeps the depth constant.
        node->next = nullptr;
        delete node;
        node = after;
    }
}

// Counts in 32 bits and caps the result: a chain of 70000 nodes gives 65535, where a plain cast
// would give 4464.
template <class Node>
uint16_t chainLength(const Node* node)
{
    uint32_t n = 0;
    for (; node; node = node->next) ++n;
    return static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n);
}

// Gives null for an empty chain, so callers must set the head themselves in that case.
template <class Node>
Node* lastOf(Node* node)
{
    while (node && node->next) node = node->next;
    return node;
}

}  // namespace

// ---- TZdataBDT

TZdataBDT::TZdataBDT() = default;

// The node keeps copies of its own, so the caller's strings may go away afterwards.
TZdataBDT::TZdataBDT(const char16_t* keyWord, const char16_t* natPrompt, const char16_t* group)
    : m_keyWord(copyText(keyWord)), m_natPrompt(copyText(natPrompt)), m_group(copyText(group))
{
}

// Copies the node together with the whole chain behind it, in the same order.
TZdataBDT::TZdataBDT(const TZdataBDT& other)
    : m_keyWord(copyText(other.m_keyWord)), m_natPrompt(copyText(other.m_natPrompt)), m_group(copyText(other.m_group))
{
    TZdataBDT* tail = this;
    for (const TZdataBDT* s = other.next; s; s = s->next) {
        // Built from the three texts and not with the copy constructor, which would copy the rest
        // of the chain again at each step.
        tail->next = new TZdataBDT(s->m_keyWord, s->m_natPrompt, s->m_group);
        tail = tail->next;
    }
}

// Deleting a node deletes all nodes after it too. To remove a single one, unlink it and clear its
// next first.
TZdataBDT::~TZdataBDT()
{
    freeText(m_keyWord);
    freeText(m_natPrompt);
    freeText(m_group);
    deleteChain(next);
}

// The getters of the record types give an empty string for an unset text. The pointer leads into
// the record's buffer and is invalid once the text is set again or the record is deleted.
const char16_t* TZdataBDT::keyWord() const { return orEmpty(m_keyWord); }
void TZdataBDT::setKeyWord(const char16_t* keyWord) { assignText(m_keyWord, keyWord); }
const char16_t* TZdataBDT::natPrompt() const { return orEmpty(m_natPrompt); }
void TZdataBDT::setNatPrompt(const char16_t* natPrompt) { assignText(m_natPrompt, natPrompt); }
const char16_t* TZdataBDT::group() const { return orEmpty(m_group); }
void TZdataBDT::setGroup(const char16_t* group) { assignText(m_group, group); }

// ---- TZkeyUser

TZkeyUser::TZkeyUser() = default;

TZkeyUser::TZkeyUser(const char16_t* name, uint16_t colour, const char16_t* ltype)
    : m_name(copyText(name)), m_colour(colour), m_ltype(copyText(ltype))
{
}

// Copies the users behind this one as well, which lets TZdataBIN copy a whole user list with one
// call.
TZkeyUser::TZkeyUser(const TZkeyUser& other)
    : m_name(copyText(other.m_name)), m_colour(other.m_colour), m_ltype(copyText(other.m_ltype))
{
    TZkeyUser* tail = this;
    for (const TZkeyUser* s = other.next; s; s = s->next) {
        tail->next = new TZkeyUser(s->m_name, s->m_colour, s->m_ltype);
        tail = tail->next;
    }
}

TZkeyUser::~TZkeyUser()
{
    freeText(m_name);
    freeText(m_ltype);
    deleteChain(next);
}

const char16_t* TZkeyUser::name() const { return orEmpty(m_name); }
void TZkeyUser::setName(const char16_t* name) { assignText(m_name, name); }
uint16_t TZkeyUser::color() const { return m_colour; }
void TZkeyUser::setColor(uint16_t colour) { m_colour = colour; }
const char16_t* TZkeyUser::ltype() const { return orEmpty(m_ltype); }
void TZkeyUser::setLtype(const char16_t* ltype) { assignText(m_ltype, ltype); }

// ---- TZdataBIN

TZdataBIN::TZdataBIN() = default;

TZdataBIN::TZdataBIN(const char16_t* name) : m_name(copyText(name)) {}

// Copies the whole chain of sets with their names. The users come along only in mode 1; in other
// modes the new sets are empty, ready to be filled from a drawing.
TZdataBIN::TZdataBIN(const TZdataBIN& other, int32_t mode) : m_name(copyText(other.m_name))
{
    auto copyUsers = [mode](TZdataBIN& to, const TZdataBIN& from) {
        if (mode != 1) return;
        to.m_count = from.m_count;
        to.users = from.users ? new TZkeyUser(*from.users) : nullptr;
    };
    copyUsers(*this, other);
    TZdataBIN* tail = this;
    for (const TZdataBIN* s = other.next; s; s = s->next) {
        // Made from the name alone, then filled by the same rule as the first set, so the mode
        // applies alike along the chain.
        tail->next = new TZdataBIN(s->m_name);
        tail = tail->next;
        copyUsers(*tail, *s);
    }
}

// A set owns two chains, its users and the sets behind it.
TZdataBIN::~TZdataBIN()
{
    freeText(m_name);
    deleteChain(users);
    deleteChain(next);
}

const char16_t* TZdataBIN::name() const { return orEmpty(m_name); }
void TZdataBIN::setName(const char16_t* name) { assignText(m_name, name); }
uint16_t TZdataBIN::count() const { return m_count; }
// Stored as given and not checked against the users; appendDataUser brings it back in step with
// the chain.
void TZdataBIN::setCount(uint16_t count) { m_count = count; }

// Positions count from 1, starting at this set, and 0 gives this set as well. Past the end the
// answer is 0, the same as for a set without users.
uint16_t TZdataBIN::countAt(uint16_t position) const
{
    const TZdataBIN* entry = this;
    for (uint16_t i = 1; entry && i < position; ++i) entry = entry->next;
    return entry ? entry->m_count : 0;
}

// ---- TZlistUser, TZArrayLtp, TZDataCNV

TZlistUser::TZlistUser(const char16_t* name) : m_name(copyText(name)) {}
TZlistUser::~TZlistUser()
{
    freeText(m_name);
    deleteChain(next);
}
const char16_t* TZlistUser::name() const { return orEmpty(m_name); }
void TZlistUser::setName(const char16_t* name) { assignText(m_name, name); }

TZArrayLtp::TZArrayLtp(const char16_t* name, const char16_t* description)
    : m_name(copyText(name)), m_description(copyText(description))
{
}
TZArrayLtp::~TZArrayLtp()
{
    freeText(m_name);
    freeText(m_description);
    deleteChain(next);
}
const char16_t* TZArrayLtp::name() const { return orEmpty(m_name); }
void TZArrayLtp::setName(const char16_t* name) { assignText(m_name, name); }
const char16_t* TZArrayLtp::description() const { return orEmpty(m_description); }
void TZArrayLtp::setDescription(const char16_t* description) { assignText(m_description, description); }

// The position is the place of the key word in the manager's chain, counted from 1, as
// ReadLayerTable passes it.
TZDataCNV::TZDataCNV(int32_t position) : m_position(position) {}
TZDataCNV::~TZDataCNV()
{
    // A text field added to this type has to be added to this list, or it will not be freed.
    for (char16_t** field : {&m_keyWord, &m_group, &m_natPrompt, &m_user, &m_target}) freeText(*field);
    deleteChain(next);
}
const char16_t* TZDataCNV::keyWord() const { return orEmpty(m_keyWord); }
void TZDataCNV::setKeyWord(const char16_t* keyWord) { assignText(m_keyWord, keyWord); }
const char16_t* TZDataCNV::group() const { return orEmpty(m_group); }
void TZDataCNV::setGroup(const char16_t* group) { assignText(m_group, group); }
const char16_t* TZDataCNV::natPrompt() const { return orEmpty(m_natPrompt); }
void TZDataCNV::setNatPrompt(const char16_t* natPrompt) { assignText(m_natPrompt, natPrompt); }
const char16_t* TZDataCNV::user() const { return orEmpty(m_user); }
void TZDataCNV::setUser(const char16_t* user) { assignText(m_user, user); }
const char16_t* TZDataCNV::target() const { return orEmpty(m_target); }
void TZDataCNV::setTarget(const char16_t* target) { assignText(m_target, target); }

// ---- YlRcLayerManager: life and chains

YlRcLayerManager::YlRcLayerManager() = default;
YlRcLayerManager::~YlRcLayerManager() { destroy(); }

// Frees the texts and both chains but resets neither the flags nor the key word count. readDwg
// calls it as well and sets all of these directly afterwards.
void YlRcLayerManager::destroy()
{
    freeText(m_fileBDT);
    freeText(m_fileBIN);
    freeText(m_actKeyWord);
    freeText(m_actGroup);
    deleteChain(m_keyWords);
    deleteChain(m_userSets);
}

// Takes over the chain, which may be null. It must not be the present chain or a part of it, since
// that is deleted first. The key word count is left alone, so callers set it themselves.
void YlRcLayerManager::replaceKeyWords(TZdataBDT* chain)
{
    deleteChain(m_keyWords);
    m_keyWords = chain;
}

// Takes over the chain under the same condition: a caller who wants to keep some of the present
// sets has to pass a copy.
void YlRcLayerManager::replaceUserSets(TZdataBIN* chain)
{
    deleteChain(m_userSets);
    m_userSets = chain;
}

// Positions count from 1, so position 3 takes two steps. 0 gives the first node too, and a
// position past the end gives null.
TZdataBDT* YlRcLayerManager::keyWordAt(TZdataBDT* chain, uint16_t position)
{
    for (uint16_t i = 1; chain && i < position; ++i) chain = chain->next;
    return chain;
}

// User sets belong to key words by position: set 3 holds the users of key word 3. Both chains must
// therefore keep the same order.
TZdataBIN* YlRcLayerManager::userSetAt(TZdataBIN* chain, uint16_t position)
{
    for (uint16_t i = 1; chain && i < position; ++i) chain = chain->next;
    return chain;
}

namespace {

// Compares without case and takes the first match, so a second key word of the same name can be
// reached only by position.
TZdataBDT* keyWordNamed(TZdataBDT* chain, const char16_t* keyWord)
{
    for (; chain; chain = chain->next)
        if (YlRcLayerManager::CompareStringW(chain->keyWord(), keyWord)) return chain;
    return nullptr;
}

TZdataBIN* userSetNamed(TZdataBIN* chain, const char16_t* keyWord)
{
    for (; chain; chain = chain->next)
        if (YlRcLayerManager::CompareStringW(chain->name(), keyWord)) return chain;
    return nullptr;
}

// Accepts a null set, so the result of a failed set look-up can be passed straight in.
TZkeyUser* userNamed(const TZdataBIN* entry, const char16_t* user)
{
    for (TZkeyUser* u = entry ? entry->users : nullptr; u; u = u->next)
        if (YlRcLayerManager::CompareStringW(u->name(), user)) return u;
    return nullptr;
}

// Bytes left in the filer: no count read may promise more records than that.
OdUInt64 bytesLeft(OdDbDwgFiler* filer)
{
    try {
        const OdUInt64 here = filer->tell();
        filer->seek(0, OdDb::kSeekFromEnd);
        const OdUInt64 end = filer->tell();
        // The reading goes on from here, so the position has to be put back after the trip to the
        // end.
        filer->seek(static_cast<OdInt64>(here), OdDb::kSeekFromStart);
        return end > here ? end - here : 0;
    } catch (...) {
        // A filer that cannot seek sets no limit; the read errors of the filer itself must then
        // stop a wrong count.
        return ~OdUInt64(0);
    }
}

}  // namespace

// ---- filing

void YlRcLayerManager::writeDwg(OdDbDwgFiler* filer) const
{
    // Counted from the chain and not taken from m_nrKeyWord, so the loops below cannot run past
    // its end. The cap keeps the number positive in the signed 16-bit field, as readDwg rejects
    // negative counts.
    const uint16_t count = std::min<uint16_t>(chainLength(m_keyWords), 0x7FFF);
    // The order and types of the fields from here on are the stored format. readDwg reads them in
    // the same sequence, so a change on one side needs the same change on the other and breaks
    // drawings already saved.
    filer->wrString(OdString(FileBDT()));
    filer->wrString(OdString(FileBIN()));
    filer->wrBool(m_dwgLayer);
    filer->wrBool(m_fileLayer);
    filer->wrInt16(static_cast<OdInt16>(count));
    filer->wrString(OdString(orEmpty(m_actKeyWord)));
    filer->wrString(OdString(orEmpty(m_actGroup)));
    const TZdataBDT* k = m_keyWords;
    for (uint16_t i = 0; i < count; ++i, k = k->next) {
        filer->wrString(OdString(k->keyWord()));
        filer->wrString(OdString(k->natPrompt()));
        filer->wrString(OdString(k->group()));
    }
    // One user set per key word: a missing one goes out empty, so the reader's positions stay in step.
    const TZdataBIN* set = m_userSets;
    for (uint16_t i = 0; i < count; ++i) {
        // Again the real length of the chain, not the stored count, which may differ from it.
        const uint16_t users = set ? std::min<uint16_t>(chainLength(set->users), 0x7FFF) : 0;
        filer->wrInt16(static_cast<OdInt16>(users));
        filer->wrString(OdString(set ? set->name() : u""));
        const TZkeyUser* u = set ? set->users : nullptr;
        for (uint16_t n = 0; n < users; ++n, u = u->next) {
            filer->wrString(OdString(u->name()));
            filer->wrInt16(static_cast<OdInt16>(u->color()));
            filer->wrString(OdString(u->ltype()));
        }
        if (set) set = set->next;
    }
}

OdResult YlRcLayerManager::readDwg(OdDbDwgFiler* filer)
{
    // Read whole into fresh chains; the object takes them only when everything was read.
    struct Owned {
        TZdataBDT* keyWords = nullptr;
        TZdataBIN* sets = nullptr;
        ~Owned()
        {
            deleteChain(keyWords);
            deleteChain(sets);
        }
    } read;
    try {
        const OdString fileBDT = filer->rdString();
        const OdString fileBIN = filer->rdString();
        const bool dwgLayer = filer->rdBool();
        const bool fileLayer = filer->rdBool();
        const OdInt16 count = filer->rdInt16();
        const OdString actKeyWord = filer->rdString();
        const OdString actGroup = filer->rdString();
        // Each record takes at least one byte, so a count above the bytes left must come from
        // damaged data. It is refused before records are allocated for it.
        if (count < 0 || static_cast<OdUInt64>(count) > bytesLeft(filer)) return eInvalidInput;
        TZdataBDT* kTail = nullptr;
        for (OdInt16 i = 0; i < count; ++i) {
            const OdString keyWord = filer->rdString();
            const OdString natPrompt = filer->rdString();
            const OdString group = filer->rdString();
            auto* k = new TZdataBDT(keyWord.c_str(), natPrompt.c_str(), group.c_str());
            (kTail ? kTail->next : read.keyWords) = k;
            kTail = k;
        }
        TZdataBIN* sTail = nullptr;
        // The same count serves for the sets, since writeDwg files one set for each key word,
        // empty or not.
        for (OdInt16 i = 0; i < count; ++i) {
            const OdInt16 users = filer->rdInt16();
            if (users < 0 || static_cast<OdUInt64>(users) > bytesLeft(filer)) return eInvalidInput;
            auto* set = new TZdataBIN(filer->rdString().c_str());
            (sTail ? sTail->next : read.sets) = set;
            sTail = set;
            TZkeyUser* uTail = nullptr;
            for (OdInt16 n = 0; n < users; ++n) {
                const OdString name = filer->rdString();
                const OdInt16 colour = filer->rdInt16();
                const OdString ltype = filer->rdString();
                // The colour was filed as a signed number; the cast restores the unsigned value.
                auto* u = new TZkeyUser(name.c_str(), static_cast<uint16_t>(colour), ltype.c_str());
                (uTail ? uTail->next : set->users) = u;
                uTail = u;
            }
            set->setCount(static_cast<uint16_t>(users));
        }
        // A filer may report an error by its status without throwing. This is the last point at
        // which the object can still keep its old contents.
        if (filer->filerStatus() != eOk) return filer->filerStatus();
        destroy();
        m_fileBDT = copyText(fileBDT.c_str());
        m_fileBIN = copyText(fileBIN.c_str());
        m_dwgLayer = dwgLayer;
        m_fileLayer = fileLayer;
        // Matches the chain just read, which appendKeyWord relies on.
        m_nrKeyWord = static_cast<uint16_t>(count);
        m_actKeyWord = copyText(actKeyWord.c_str());
        m_actGroup = copyText(actGroup.c_str());
        m_keyWords = read.keyWords;
        m_userSets = read.sets;
        // The object owns both chains now. Without these two lines the destructor of read would
        // delete them when the function ends.
        read.keyWords = nullptr;
        read.sets = nullptr;
    } catch (const OdError& e) {
        return e.code();
    }
    return eOk;
}

void YlRcLayerManager::dwgOutFields(OdDbDwgFiler* filer) const
{
    assertReadEnabled();
    // The base class files its part first, and dwgInFields reads in the same order.
    YlRcObject::dwgOutFields(filer);
    writeDwg(filer);
}

OdResult YlRcLayerManager::dwgInFields(OdDbDwgFiler* filer)
{
    assertWriteEnabled();
    try {
        OdResult res = YlRcObject::dwgInFields(filer);
        if (res != eOk) return res;
        res = readDwg(filer);
        // Marks an object whose contents have just come from a filer, until First() is called.
        if (res == eOk) m_first = true;
        return res;
    } catch (const OdError& e) {
        return e.code();
    }
}

void YlRcLayerManager::dxfOutFields(OdDbDxfFiler* filer) const
{
    assertReadEnabled();
    // DXF carries the base class part only; the key words and users are filed through the DWG
    // functions alone.
    YlRcObject::dxfOutFields(filer);
}

OdResult YlRcLayerManager::dxfInFields(OdDbDxfFiler* filer) { return YlRcObject::dxfInFields(filer); }
OdResult YlRcLayerManager::ifcOutFields(IFCFiler*) const { return eNotImplementedYet; }
OdResult YlRcLayerManager::ifcInFields(IFCFiler*) { return eNotImplementedYet; }
void YlRcLayerManager::notifyChange(const OdDbObject*, const OdArray<void*>*) {}
void YlRcLayerManager::notifyErase(const OdDbObject*, bool) {}
void YlRcLayerManager::saveAs(OdGiWorldDraw*, OdDb::DwgVersion) const {}

// ---- plain members

const char16_t* YlRcLayerManager::FileBDT() const
{
    assertReadEnabled();
    return orEmpty(m_fileBDT);
}

const char16_t* YlRcLayerManager::FileBIN() const
{
    assertReadEnabled();
    return orEmpty(m_fileBIN);
}

namespace {
// An object open for read only is opened for write for one assignment and returned to read afterwards.
template <class Assign>
void assignOpeningForWrite(YlRcLayerManager* manager, Assign assign)
{
    // Only an object open for read alone is upgraded, and only then downgraded again. One already
    // open for write stays so, and one that is not open at all fails at the assertion below.
    const bool upgrade = manager->isReadEnabled() && !manager->isWriteEnabled();
    if (upgrade) manager->upgradeOpen();
    // Comes before the assignment because it also records the old state for undo.
    manager->assertWriteEnabled();
    assign();
    if (upgrade) manager->downgradeOpen();
}
}  // namespace

void YlRcLayerManager::setFileBDT(const char16_t* name)
{
    assignOpeningForWrite(this, [&] { assignText(m_fileBDT, name); });
}

void YlRcLayerManager::setFileBIN(const char16_t* name)
{
    assignOpeningForWrite(this, [&] { assignText(m_fileBIN, name); });
}

bool YlRcLayerManager::DwgLayer() const { return m_dwgLayer; }
void YlRcLayerManager::setDwgLayer(bool on) { m_dwgLayer = on; }
bool YlRcLayerManager::FileLayer() const { return m_fileLayer; }
void YlRcLayerManager::setFileLayer(bool on) { m_fileLayer = on; }

uint16_t YlRcLayerManager::NrKeyWord() const
{
    assertReadEnabled();
    return m_nrKeyWord;
}

// This number is kept beside the chain and must be set whenever the chain is replaced:
// appendKeyWord and the index look-ups work with it.
void YlRcLayerManager::setNrKeyWord(uint16_t count)
{
    assertWriteEnabled();
    m_nrKeyWord = count;
}

bool YlRcLayerManager::isFirst() const { return m_first; }
// Clears the flag, although the name may suggest the opposite: isFirst() gives false from now on,
// until the object is read in again.
void YlRcLayerManager::First() { m_first = false; }

// ---- the active key word and group

const char16_t* YlRcLayerManager::actKeyWord() const
{
    assertReadEnabled();
    return orEmpty(m_actKeyWord);
}

const char16_t* YlRcLayerManager::actGroup() const
{
    assertReadEnabled();
    return orEmpty(m_actGroup);
}

namespace {
// Key words of one name under different groups could send the two setters after each other for ever:
// the consistency walk stops after a few steps.
thread_local int g_activeDepth = 0;
// Counts the nesting of the two setters by scope, so the depth is right again after an early
// return or an exception. The ninth nested call still stores its text but follows the pair no
// further.
struct ActiveDepth {
    ActiveDepth() { ++g_activeDepth; }
    ~ActiveDepth() { --g_activeDepth; }
    bool tooDeep() const { return g_activeDepth > 8; }
};
}  // namespace

// Keeps the active pair consistent: after storing the name it looks up the key word's group and,
// if that differs from the active one, makes it active through setActGroup, which checks the other
// way round.
void YlRcLayerManager::setActKeyWord(const char16_t* keyWord)
{
    assertWriteEnabled();
    ActiveDepth depth;
    assignText(m_actKeyWord, keyWord);
    // While no group has been set there is no pair to keep in step, so the name is stored alone.
    if (!m_actGroup || depth.tooDeep()) return;
    TZdataBDT* k = keyWordNamed(m_keyWords, m_actKeyWord);
    if (!k) return;
    if (!CompareStringW(k->group(), m_actGroup)) setActGroup(k->group());
}

// A position past the end of the chain leaves the active key word as it was.
void YlRcLayerManager::setActKeyWord(uint16_t position)
{
    TZdataBDT* k = keyWordAt(m_keyWords, position);
    if (k) setActKeyWord(k->keyWord());
}

// The counterpart of setActKeyWord. The first key word with the group wins: if A and B share the
// group "G_" and B is active, setting "G_" makes A active.
void YlRcLayerManager::setActGroup(const char16_t* group)
{
    assertWriteEnabled();
    ActiveDepth depth;
    assignText(m_actGroup, group);
    if (!m_actKeyWord || depth.tooDeep()) return;
    uint16_t position = 1;
    TZdataBDT* k = m_keyWords;
    for (; k; k = k->next, ++position)
        if (CompareStringW(k->group(), m_actGroup)) break;
    if (!k) return;
    // Goes by position, so the key word set is the one just found. The comparison ends the
    // exchange once both sides agree.
    if (!CompareStringW(k->keyWord(), m_actKeyWord)) setActKeyWord(position);
}

// Fills the chain up to kBuiltInKeyWords and leaves the key words already there untouched.
// m_nrKeyWord must equal the length of the chain, or the built-in key words would land at wrong
// positions.
void YlRcLayerManager::appendKeyWord()
{
    if (m_nrKeyWord >= kBuiltInKeyWords) return;
    TZdataBDT* tail = lastOf(m_keyWords);
    for (int p = m_nrKeyWord + 1; p <= kBuiltInKeyWords; ++p) {
        const std::u16string prompt = text(p, 200);
        // The default group is the prompt with an underscore, so the prompt "Wall" gives the layer
        // prefix "Wall_".
        auto* k = new TZdataBDT(builtInKeyWord(p), prompt.c_str(), (prompt + u"_").c_str());
        (tail ? tail->next : m_keyWords) = k;
        tail = k;
        ++m_nrKeyWord;
    }
}

// ---- look-ups

const char16_t* YlRcLayerManager::findKeyWord(uint16_t position) const
{
    const TZdataBDT* k = keyWordAt(m_keyWords, position);
    return k ? k->keyWord() : u"";
}

// A missing position gives an empty string, and an empty prefix fits all layer names. That is why
// ReadLayerTable and CreateBLAYALT test keyWordAt before they compare.
const char16_t* YlRcLayerManager::findGroupKeyWord(uint16_t position) const
{
    const TZdataBDT* k = keyWordAt(m_keyWords, position);
    return k ? k->group() : u"";
}

const char16_t* YlRcLayerManager::findGroupKeyWord(const char16_t* keyWord) const
{
    const TZdataBDT* k = keyWordNamed(m_keyWords, keyWord);
    return k ? k->group() : u"";
}

const char16_t* YlRcLayerManager::findNatPrompt(uint16_t position) const
{
    const TZdataBDT* k = keyWordAt(m_keyWords, position);
    return k ? k->natPrompt() : u"";
}

// Gives null, not an empty string, for an unknown user or key word, so the result can serve as a
// test, as in ReadUserLayer.
const char16_t* YlRcLayerManager::findUser(const char16_t* user, const char16_t* keyWord) const
{
    const TZkeyUser* u = userNamed(userSetNamed(m_userSets, keyWord), user);
    return u ? u->name() : nullptr;
}

// 0 means that the set or the user was not found.
uint16_t YlRcLayerManager::findColorUser(const char16_t* user, const char16_t* keyWord) const
{
    const TZkeyUser* u = userNamed(userSetNamed(m_userSets, keyWord), user);
    return u ? u->color() : 0;
}

uint16_t YlRcLayerManager::findColorUser(const char16_t* user, uint16_t position) const
{
    const TZkeyUser* u = userNamed(userSetAt(m_userSets, position), user);
    return u ? u->color() : 0;
}

// Looks in the set of the active key word.
uint16_t YlRcLayerManager::findColorUser(const char16_t* user) const
{
    return findColorUser(user, orEmpty(m_actKeyWord));
}

// The answer for an unknown user is an empty string here but "CONTINUOUS" in the overload that
// takes a position, so the two cannot be exchanged freely.
const char16_t* YlRcLayerManager::findLtpNameUser(const char16_t* user, const char16_t* keyWord) const
{
    const TZkeyUser* u = userNamed(userSetNamed(m_userSets, keyWord), user);
    return u ? u->ltype() : u"";
}

const char16_t* YlRcLayerManager::findLtpNameUser(const char16_t* user, uint16_t position) const
{
    const TZkeyUser* u = userNamed(userSetAt(m_userSets, position), user);
    return u ? u->ltype() : u"CONTINUOUS";
}

const char16_t* YlRcLayerManager::findLtpNameUser(const char16_t* user) const
{
    return findLtpNameUser(user, orEmpty(m_actKeyWord));
}

// Null means that there is no such set, an empty string that the set has no users.
const char16_t* YlRcLayerManager::findActUser(uint16_t position) const
{
    const TZdataBIN* set = userSetAt(m_userSets, position);
    if (!set) return nullptr;
    return set->users ? set->users->name() : u"";
}

const char16_t* YlRcLayerManager::findActUser(const char16_t* keyWord) const
{
    const TZdataBIN* set = userSetNamed(m_userSets, keyWord);
    if (!set) return nullptr;
    return set->users ? set->users->name() : u"";
}

namespace {
void listUsers(TZlistUser** out, const TZdataBIN* set)
{
    // The caller's pointer is written only when there are users to list, so it must be set to null
    // beforehand, as ArrayUsers does.
    if (!out || !set || !set->users) return;
    TZlistUser* head = nullptr;
    TZlistUser* tail = nullptr;
    for (const TZkeyUser* u = set->users; u; u = u->next) {
        auto* node = new TZlistUser(u->name());
        (tail ? tail->next : head) = node;
        tail = node;
    }
    *out = head;
}
}  // namespace

void YlRcLayerManager::arrayUsers(TZlistUser** out, const char16_t* keyWord) const
{
    listUsers(out, userSetNamed(m_userSets, keyWord));
}

void YlRcLayerManager::arrayUsers(TZlistUser** out, uint16_t position) const
{
    listUsers(out, userSetAt(m_userSets, position));
}

void YlRcLayerManager::getIndexKeyWord(uint16_t& position) const
{
    // A position within the built-in range is kept as it is, without a look at the chain. Others
    // are replaced by the place of the active key word or, if that is not found, by the one after
    // the last: 13 with 12 key words.
    if (position >= 1 && position <= kBuiltInKeyWords) return;
    uint16_t p = 1;
    for (const TZdataBDT* k = m_keyWords; k; k = k->next, ++p)
        if (CompareStringW(k->keyWord(), orEmpty(m_actKeyWord))) {
            position = p;
            return;
        }
    position = static_cast<uint16_t>(m_nrKeyWord + 1);
}

// Adds to count and does not overwrite it: starting from 10, a match on the third key word gives
// 12. Without a match the full number of key words is added.
void YlRcLayerManager::getIndexKeyWord(const char16_t* natPrompt, int32_t& count) const
{
    int32_t before = 0;
    for (const TZdataBDT* k = m_keyWords; k; k = k->next, ++before)
        if (sameNoCase(k->natPrompt(), natPrompt)) {
            count += before;
            return;
        }
    count += m_nrKeyWord;
}

// Looks through the whole chain, including the key word being edited, so its own unchanged group
// counts as a duplicate too.
bool YlRcLayerManager::testDuplGroup(const char16_t* group) const
{
    for (const TZdataBDT* k = m_keyWords; k; k = k->next)
        if (CompareStringW(k->group(), group)) return true;
    return false;
}

void YlRcLayerManager::saveParamsKeyWord(uint16_t position, const char16_t* group)
{
    assertWriteEnabled();
    // Only the record changes: the active group and the layers of the drawing stay as they are. A
    // position past the end is ignored.
    if (TZdataBDT* k = keyWordAt(m_keyWords, position)) k->setGroup(group);
}

// ---- users

void YlRcLayerManager::appendDataUser(TZdataBIN* chain, uint16_t position, uint16_t count, const char16_t* user,
                                      uint16_t colour, const char16_t* linetype)
{
    // Works on the chain passed in, which need not be the manager's own: CreateBLAYALT fills a
    // copy this way before handing it over.
    TZdataBIN* set = userSetAt(chain, position);
    if (!set) return;
    if (count == 0) {
        // The old users are freed before the new one copies its texts, so user and linetype must
        // not point into this list.
        deleteChain(set->users);
        set->users = new TZkeyUser(user, colour, linetype);
        set->setCount(1);
        return;
    }
    // A known user keeps its place and spelling and only takes the new colour and linetype, so no
    // name occurs twice through this path.
    if (TZkeyUser* found = userNamed(set, user)) {
        found->setColor(colour);
        found->setLtype(linetype);
    } else {
        auto* added = new TZkeyUser(user, colour, linetype);
        if (TZkeyUser* last = lastOf(set->users))
            last->next = added;
        else
            set->users = added;
    }
    // The count is what the chain holds, whatever the caller stated.
    set->setCount(chainLength(set->users));
}

// Gives an empty set one user, named by text 50 with "1" behind it, so that the key word has an
// active user. A set that has users is left alone.
void YlRcLayerManager::appendDataDefUser(TZdataBIN* chain, uint16_t position)
{
    TZdataBIN* set = userSetAt(chain, position);
    if (!set || set->users) return;
    set->users = new TZkeyUser((text(50, 50) + u"1").c_str(), 7, u"CONTINUOUS");
    set->setCount(1);
}

void YlRcLayerManager::appendDefBIN(TZdataBIN* chain)
{
    for (uint16_t p = 1; p <= kBuiltInKeyWords; ++p) {
        const TZdataBIN* own = userSetAt(m_userSets, p);
        // Both sides need a set at the position; otherwise it is passed over. The count plus one
        // sent below is a number other than 0, which makes appendDataUser merge the user in and
        // not replace the list.
        if (!own || !userSetAt(chain, p)) continue;
        for (const TZkeyUser* u = own->users; u; u = u->next)
            appendDataUser(chain, p, static_cast<uint16_t>(own->count() + 1), u->name(), u->color(), u->ltype());
    }
}

// ---- strings

bool YlRcLayerManager::CompareStringW(const char16_t* a, const char16_t* b) { return sameNoCase(a, b); }
// True means equal without regard to case, unlike the Win32 function of the same name, which
// returns a code for the order.
bool YlRcLayerManager::CompareStringW(char16_t* a, char16_t* b) { return sameNoCase(a, b); }

// out must have room for 260 characters. The prefix is removed by its length alone, so the caller
// has to check beforehand that the string starts with it.
void YlRcLayerManager::substrString(const char16_t* string, const char16_t* prefix, char16_t* out) const
{
    if (!out) return;
    const std::u16string_view s = orEmpty(string);
    const size_t n = std::char_traits<char16_t>::length(orEmpty(prefix));
    // "WALL_A1" without "WALL_" gives "A1". A string no longer than the prefix is returned whole,
    // so "WALL_" stays "WALL_" and does not become an empty user name.
    copyBounded(out, 260, n < s.size() ? s.substr(n) : s);
}

// ---- snapshot and dialogs

YlRcLayerManagerPtr YlRcLayerManager::savePrevData() const
{
    // The copy is made by filing the object into memory and reading it back, so it holds just what
    // writeDwg and readDwg carry. A new field has to be added there to be part of the snapshot.
    OdDbIdMapping idMap;
    OdDbDeepCloneFilerPtr filer = OdDbDeepCloneFiler::createObject(idMap);
    dwgOut(filer.get());
    // The filer stands at its end after writing and must go back to the start before the copy
    // reads from it.
    filer->rewind();
    YlRcLayerManagerPtr copy = YlRcLayerManager::createObject();
    // Thrown so that runDialog does not open a dialog whose changes could not be undone.
    if (copy->dwgIn(filer.get()) != eOk) throw OdError(eInvalidInput);
    return copy;
}

void YlRcLayerManager::restoreFrom(const YlRcLayerManager* snapshot)
{
    // The same rule as in assignOpeningForWrite, held over all assignments so the object is opened
    // only once.
    const bool upgrade = isReadEnabled() && !isWriteEnabled();
    if (upgrade) upgradeOpen();
    assertWriteEnabled();
    assignText(m_fileBDT, snapshot->m_fileBDT);
    assignText(m_fileBIN, snapshot->m_fileBIN);
    m_dwgLayer = snapshot->m_dwgLayer;
    m_fileLayer = snapshot->m_fileLayer;
    m_nrKeyWord = snapshot->m_nrKeyWord;
    replaceKeyWords(snapshot->m_keyWords ? new TZdataBDT(*snapshot->m_keyWords) : nullptr);
    // Mode 1 is needed here, or the sets would come back without their users. The snapshot keeps
    // its own chains.
    replaceUserSets(snapshot->m_userSets ? new TZdataBIN(*snapshot->m_userSets, 1) : nullptr);
    // The snapshot's active pair belongs to its chains, which are ours again now.
    assignText(m_actKeyWord, snapshot->m_actKeyWord);
    // Both texts are assigned directly, since the setters would adjust one to the other.
    assignText(m_actGroup, snapshot->m_actGroup);
    if (upgrade) downgradeOpen();
}

// Runs one dialog of the library between a snapshot and its evaluation. missing is the answer when
// the library or the export is not there. Result 1 saves the changes, result 2 takes them back if
// restoreOnCancel is set, and other results leave the object as the dialog left it.
template <class Call>
int32_t YlRcLayerManager::runDialog(const char* exportName, int32_t missing, bool restoreOnCancel, Call call)
{
    HMODULE library = LoadLibraryW(u"PvReoLayerManager.dll");
    if (!library) return missing;
    void* function = reinterpret_cast<void*>(GetProcAddress(library, exportName));
    if (!function) {
        FreeLibrary(library);
        return missing;
    }
    int32_t result = 0;
    try {
        // Must be taken before the call, as the dialog edits this object directly.
        YlRcLayerManagerPtr snapshot = savePrevData();
        result = call(function);
        if (result == 1) {
            writeBIN(FileBIN());
            writeBDT();
            // The snapshot still holds the former state, which renameLayer needs beside the
            // present one.
            renameLayer(snapshot.get());
        } else if (result == 2 && restoreOnCancel) {
            restoreFrom(snapshot.get());
        }
    } catch (...) {
        // The library is released on this path too, and the exception goes on to the caller.
        FreeLibrary(library);
        throw;
    }
    FreeLibrary(library);
    return result;
}

int32_t YlRcLayerManager::setKeyWords(int32_t mode)
{
    using Export = int32_t (*)(YlRcLayerManager*, int32_t);
    // The type of the export is only asserted by the cast, so Export must agree exactly with the
    // signature in the library.
    const int32_t result = runDialog("SetParamsKeyWordsDll", 1, true, [&](void* f) {
        return reinterpret_cast<Export>(f)(this, mode);
    });
    // Only a cancelled dialog gives 0. A missing library counts as 1, so the caller goes on with
    // the key words it has.
    return result == 2 ? 0 : 1;
}

int32_t YlRcLayerManager::setGroupParams(uint16_t position, int32_t b, int32_t c)
{
    using Export = int32_t (*)(YlRcLayerManager*, uint16_t, int32_t, int32_t);
    // Passes the dialog's result through, with 0 for a missing library. After a cancel this
    // function does not bring back the snapshot.
    return runDialog("SetParamsGroupDll", 0, false,
                     [&](void* f) { return reinterpret_cast<Export>(f)(this, position, b, c); });
}

int32_t YlRcLayerManager::getExtentGroup(uint16_t position, char16_t* text, int32_t length, bool userOnly, int32_t c,
                                         int32_t d)
{
    using Export = int32_t (*)(YlRcLayerManager*, uint16_t, bool, char16_t*, int32_t, int32_t, int32_t);
    return runDialog("GetExtentGroup", 0, false, [&](void* f) {
        // The export expects userOnly ahead of the text buffer, unlike the order of the parameters
        // here.
        return reinterpret_cast<Export>(f)(this, position, userOnly, text, length, c, d);
    });
}
