// Layers of the layer standard in the drawing: made with their user's colour and linetype, checked, found
// without regard to case, and renamed when a group changes.
#include "DbDatabase.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "LayerInternal.h"
#include "OdError.h"
#include "OvEd.h"
#include "YlRcLayerManager.h"
#include "win/text.h"

using namespace layermanager;

namespace {

// Applies to the whole name, group included: a group of 3 characters leaves 252 for the user.
constexpr size_t kMaxLayerName = 255;

OdDbDatabase* workingDatabase() { return oddbHostAppServices()->workingDatabase(); }

// The linetype record of the name, else "CONTINUOUS".
OdDbObjectId linetypeOrContinuous(OdDbDatabase* database, const char16_t* linetype)
{
    OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(database->getLinetypeTableId().openObject(OdDb::kForRead));
    if (table.isNull()) return OdDbObjectId();
    OdDbObjectId id;
    // A null or empty name skips the look-up and goes straight to "CONTINUOUS". The result is null
    // only when the table cannot be opened or lacks that record too.
    if (linetype && *linetype) id = table->getAt(OdString(linetype));
    if (id.isNull()) id = table->getAt(OdString(u"CONTINUOUS"));
    return id;
}

}  // namespace

OdDbObjectId YlRcLayerManager::findLayerName(OdDbLayerTable* table, const char16_t* name)
{
    if (!table || !name || !*name) return OdDbObjectId();
    return table->getAt(OdString(name));
}

bool YlRcLayerManager::findLayerName(OdDbLayerTable* table, const char16_t* name,
                                     OdDbLayerTableRecordPtr& record) const
{
    // Released first, so that after a failure the caller does not find the layer of an earlier
    // call in `record`.
    record.release();
    const OdDbObjectId id = findLayerName(table, name);
    if (id.isNull()) return false;
    // Opened for read only; a caller that wants to change the layer, as checkLayer does, must
    // upgrade it.
    record = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForRead));
    return !record.isNull();
}

bool YlRcLayerManager::isExists(OdDbDatabase* database, const char16_t* linetype)
{
    if (!database || !linetype || !*linetype) return false;
    OdDbLinetypeTablePtr table = OdDbLinetypeTable::cast(database->getLinetypeTableId().openObject(OdDb::kForRead));
    return !table.isNull() && table->has(OdString(linetype));
}

bool YlRcLayerManager::loadLtype(OdDbDatabase* database, const char16_t* linetype)
{
    // A linetype the drawing has already is not read from file again.
    if (isExists(database, linetype)) return true;
    OdDbDatabase* working = workingDatabase();
    if (!working) return false;
    // MEASUREMENT tells whether the drawing is metric and so which linetype file fits. The layer
    // functions ignore a failed load, since linetypeOrContinuous then falls back.
    const bool metric = working->getMEASUREMENT() != 0;
    return ovdbLoadLineTypeFile(linetype, metric ? u"orvaiso.lin" : u"orva.lin", working) == 0;
}

// Returns the layer of group plus user, adding it if it is missing. Position 0 means the active
// group and key word. A layer that exists is returned as it is, without the given colour and
// linetype; checkLayer is the one that applies those. The result is null for a name that is too
// long, or without a table or database.
OdDbObjectId YlRcLayerManager::makeLayer(OdDbDatabase* database, OdDbLayerTable* table, const char16_t* user,
                                         uint16_t position, uint16_t colour, const char16_t* linetype)
{
    const std::u16string upper = win::toUpper(std::u16string_view(orEmpty(user)));
    const std::u16string group = position ? findGroupKeyWord(position) : actGroup();
    const std::u16string keyWord = position ? findKeyWord(position) : actKeyWord();

    // A user the key word does not know (or knows with colour 0) is recorded, whether or not its layer exists.
    if (findColorUser(upper.c_str(), keyWord.c_str()) == 0) {
        // A copy, because getIndexKeyWord may change its argument, while a `position` of 0 must
        // still select the active key word further down.
        uint16_t p = position;
        getIndexKeyWord(p);
        // The present number of users is the place for the new one, so it goes to the end of the
        // chain; 0 starts the entry.
        const uint16_t count = m_userSets ? m_userSets->countAt(p) : 0;
        appendDataUser(m_userSets, p, count, upper.c_str(), colour ? colour : 7, linetype ? linetype : u"CONTINUOUS");
    }

    const std::u16string name = group + orEmpty(user);
    if (name.size() > kMaxLayerName || !table || !database) return OdDbObjectId();
    const OdDbObjectId existing = findLayerName(table, name.c_str());
    if (!existing.isNull()) return existing;

    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setName(OdString(name.c_str()));
    layer->setIsOff(false);
    layer->setIsFrozen(false);
    layer->setVPDFLT(false);
    layer->setIsLocked(false);
    layer->setIsPlottable(true);
    // A given colour wins over the recorded one, and whatever lies outside 1 to 255 becomes 7.
    // Colour 0 with a recorded 3 gives 3; colour 300 gives 7.
    uint16_t c = colour ? colour : (position ? findColorUser(user, position) : findColorUser(user));
    if (c == 0 || c >= 256) c = 7;
    layer->setColorIndex(static_cast<OdInt16>(c));
    const std::u16string lt =
        linetype ? std::u16string(linetype) : std::u16string(position ? findLtpNameUser(user, position) : findLtpNameUser(user));
    // Loading has to come before the look-up of the record, or a linetype not yet in the drawing
    // would end as "CONTINUOUS".
    loadLtype(database, lt.c_str());
    layer->setLinetypeObjectId(linetypeOrContinuous(database, lt.c_str()));
    // The table must have been opened for write by the caller.
    return table->add(layer.get());
}

// Sets colour and linetype of a layer that exists; a missing layer is not made, and the answer is
// 0 either way. Colour 0 becomes 7 here, whereas makeLayer would take the recorded colour.
Orva::ErrorStatus YlRcLayerManager::checkLayer(OdDbDatabase* database, OdDbLayerTable* table, const char16_t* user,
                                               uint16_t position, uint16_t colour, const char16_t* linetype)
{
    const std::u16string name = std::u16string(position ? findGroupKeyWord(position) : actGroup()) +
                                win::toUpper(std::u16string_view(orEmpty(user)));
    OdDbLayerTableRecordPtr layer;
    if (!database || !findLayerName(table, name.c_str(), layer)) return 0;
    // findLayerName opened the record for read, so it must be upgraded before the setters.
    layer->upgradeOpen();
    layer->setColorIndex(static_cast<OdInt16>(colour >= 1 && colour <= 255 ? colour : 7));
    loadLtype(database, linetype);
    layer->setLinetypeObjectId(linetypeOrContinuous(database, linetype));
    return 0;
}

void YlRcLayerManager::renameLayer(const YlRcLayerManager* snapshot)
{
    OdDbDatabase* database = workingDatabase();
    if (!database || !snapshot) return;
    // Read access is enough, as only the layer records are written, not the table itself.
    OdDbLayerTablePtr table = OdDbLayerTable::cast(database->getLayerTableId().openObject(OdDb::kForRead));
    if (table.isNull()) return;
    const TZdataBDT* now = m_keyWords;
    const TZdataBDT* before = snapshot->m_keyWords;
    // Both chains are walked in step and compared by position, so the snapshot must have its key
    // words in the same order. Entries that only the longer chain has are left out.
    for (; now && before; now = now->next, before = before->next) {
        if (CompareStringW(now->group(), before->group())) continue;
        const std::u16string oldGroup = before->group(), newGroup = now->group();
        // The ids are collected first and the layers renamed afterwards, so no name changes while
        // the iterator runs over the table.
        OdDbObjectIdArray renamed;
        for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step()) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(it->getRecordId().openObject(OdDb::kForRead));
            if (!layer.isNull() && startsWithNoCase(layer->getName().c_str(), oldGroup.c_str()))
                renamed.append(it->getRecordId());
        }
        for (const OdDbObjectId& id : renamed) {
            OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::cast(id.openObject(OdDb::kForWrite));
            if (layer.isNull()) continue;
            const std::u16string name = layer->getName().c_str();
            // Only the prefix is exchanged and the rest keeps its case: with "RB_" changed to
            // "ST_", "RB_Main" becomes "ST_" plus the text from index 3, "ST_Main".
            const std::u16string target = newGroup + name.substr(oldGroup.size());
            // A layer whose new name another layer has already keeps its old name.
            const OdDbObjectId taken = findLayerName(table.get(), target.c_str());
            // If the look-up finds the layer itself, the name is not taken by another and the
            // renaming goes ahead.
            if (target.size() > kMaxLayerName || (!taken.isNull() && taken != id)) continue;
            try {
                layer->setName(OdString(target.c_str()));
            } catch (const OdError&) {
                // a name the kit refuses: the layer stays as it was
            }
        }
    }
}
