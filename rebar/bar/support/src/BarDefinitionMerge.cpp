// The bar editor reactor's one duty: an inserted drawing brings the definitions of its bars along,
// under marks that are free in the receiving drawing.
#include <functional>

#include "DbDictionary.h"
#include "DbIdMapping.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarEditorReactor.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcBarYardDefinition.h"

namespace {

void appendOnce(OdDbObjectIdArray& ids, const OdDbObjectId& id) {
  if (id.isValid() && !ids.contains(id)) ids.append(id);
}

// Copies each definition into the list's dictionary and gives it a free mark there.
void mergeDefinitions(const OdDbObjectIdArray& ids, OdDbIdMapping& idMap, YlRcBarItems& items) {
  for (const OdDbObjectId& id : ids) {
    YlRcBarDefinitionPtr definition = YlRcBarDefinition::cast(id.openObject(OdDb::kForRead));
    if (definition.isNull()) continue;
    OdDbObjectPtr copy;
    {
      OdDbObjectPtr dictionary = items.getDictId().openObject(OdDb::kForWrite);
      if (!dictionary.isNull()) copy = definition->deepClone(idMap, dictionary.get(), true);
    }
    OdDbObjectId copyId;
    items.mergeDef(YlRcBarDefinition::cast(copy).get(), copyId);
  }
}

}  // namespace

void YlRcBarEditorReactor::beginDeepCloneXlation(OdDbIdMapping& idMap, OdResult*) {
  OdDbDatabase* destination = idMap.destDb();
  if (!idMap.origDb() || !destination) return;
  OdDbIdMappingIterPtr it = idMap.newIterator();
  if (it.isNull() || idMap.deepCloneContext() != OdDb::kDcInsert) return;

  OdDbObjectIdArray definitions, yardDefinitions;
  for (it->start(); !it->done(); it->next()) {
    OdDbIdPair pair;
    if (!it->getMap(pair) || pair.value().isNull() || !pair.isCloned()) continue;
    YlRcBarReferencePtr reference = YlRcBarReference::cast(pair.key().openObject(OdDb::kForRead));
    if (reference.isNull()) continue;
    OdDbObjectId definitionId = reference->getBarDefinitionId();
    OdDbObjectPtr definition = definitionId.openObject(OdDb::kForRead);
    if (definition.isNull()) continue;
    if (YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(definition).get()) {
      appendOnce(yardDefinitions, definitionId);
      definitionId = yard->resolvedBaseId();
    }
    appendOnce(definitions, definitionId);
  }
  // Base definitions first: the yard copies then find their bases among the copies.
  if (!definitions.isEmpty()) {
    try {
      YlRcBarItems items(destination);
      mergeDefinitions(definitions, idMap, items);
    } catch (...) {
      // Nothing is reported from inside the insertion: the definitions stay behind.
    }
  }
  if (!yardDefinitions.isEmpty()) {
    try {
      YlRcBarYardItems items(destination);
      mergeDefinitions(yardDefinitions, idMap, items);
    } catch (...) {
      // The receiving drawing cannot hold yard definitions: they stay behind.
    }
  }
}
