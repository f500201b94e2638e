/*
 * Tells the table commands whether the working drawing has a bar dictionary and which distinct
 * free-length definitions a set of elements uses. Objects are opened for read, and one that fails
 * to open is skipped or counts as absent. The collection goes from elements to bar references to
 * definitions, so its result keeps the order in which the bars are met.
 */
#include "TableCommands.h"

#include <unordered_set>

#include "BarsInNoCut.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlShBarTableBody.h"

// The entry's presence is enough: a dictionary without a single bar still gives true.
bool HasBarDictionary() {
    OdDbHostAppServices* services = oddbHostAppServices();
    OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
    if (!db) return false;
    OdDbDictionaryPtr named = OdDbDictionary::cast(db->getNamedObjectsDictionaryId().openObject(OdDb::kForRead));
    if (named.isNull()) return false;
    return !named->getAt(OdString(u"YLRC_BAR_DICT"), OdDb::kForRead).isNull();
}

// Both outputs are emptied first and then grow together, so marks[i] belongs to definitions[i];
// false means both are empty.
bool CollectFreeLengthItems(const OdArray<OdDbObjectId>& elements, OdArray<OdDbObjectId>& definitions,
                            OdArray<int32_t>& marks) {
    definitions.clear();
    marks.clear();
    OdArray<OdDbObjectId> references;
    for (const OdDbObjectId& id : elements) {
        PvReoDbObjectPointer<YlRcFormwork> element(id, OdDb::kForRead);
        if (element.openStatus() != eOk) continue;
        OdArray<OdDbObjectId> own;
        ElementBars(element.object(), own);
        references.append(own);
    }
    OdRxClass* yard = YlShBarTableBody::yardDefinitionClass();
    std::unordered_set<const void*> seen;
    for (const OdDbObjectId& id : references) {
        PvReoDbObjectPointer<YlRcBarReference> bar(id, OdDb::kForRead);
        if (bar.openStatus() != eOk) continue;
        const OdDbObjectId definitionId = bar.object()->getBarDefinitionId();
        // Recorded before the checks below, so a rejected definition is not opened again; four
        // bars sharing one definition add one entry.
        if (!seen.insert(definitionId.stub()).second) continue;
        PvReoDbObjectPointer<YlRcBarDefinition> definition(definitionId, OdDb::kForRead);
        if (definition.openStatus() != eOk) continue;
        if (!definition.object()->isFreeLengthItem()) continue;
        // With a null class this exclusion is skipped.
        if (yard && definition.object()->isKindOf(yard)) continue;
        int32_t number = 0;
        definition.object()->getNrItem(&number);
        definitions.append(definitionId);
        marks.append(number);
    }
    return !definitions.empty();
}
