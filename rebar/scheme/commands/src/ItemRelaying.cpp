#include "ItemRelaying.h"

#include "BarSelection.h"
#include "CallFunctions.h"
#include "DbDatabase.h"
#include "DbDictionary.h"
#include "DbHostAppServices.h"
#include "LoadTextById.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinitionBinder.h"
#include "YlRcBarItems.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarSummaryCut.h"
#include "YlRcBarYardDefinition.h"

OdDbObjectId ResolveBarDefinition(const OdDbObjectId& object) {
  OdDbObjectPtr opened;
  if (object.isNull() || object.openObject(opened, OdDb::kForRead) != eOk) return OdDbObjectId();
  if (const YlRcBarReference* bar = YlRcBarReference::cast(opened).get()) return bar->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(opened).get()) return cut->getDefId();
  if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(opened).get()) return scheme->getBarDefId();
  return OdDbObjectId();
}

bool IsYardOrBaseDefinition(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  if (def.openStatus() != eOk) return true;
  return def.object()->isKindOf(YlRcBarYardDefinition::desc()) || def.object()->isKindOf(YlRcBarBaseDefinition::desc());
}

void PickRelayMark(char16_t* mark) {
  if (!mark) return;
  mark[0] = 0;
  OdArray<OdRxClass*> classes;
  classes.append(YlRcBarCut::desc());
  classes.append(YlRcBarSummary::desc());
  OdDbObjectIdArray ids;
  char16_t prompt[300] = {};
  LoadTextById(5938, prompt, 300);
  const int32_t status = CallSelectByCrossing(prompt, &ids, nullptr, nullptr, nullptr, 1, YlRcBarReference::desc(), 1, 0,
                                              &classes, nullptr, nullptr, nullptr, 0, nullptr, 0);
  if (status != 0 || ids.isEmpty()) return;
  const OdDbObjectId definition = ResolveBarDefinition(ids[0]);
  if (IsYardOrBaseDefinition(definition)) {
    CallMsgBoxById(5944, 48);
    return;
  }
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  const OdChar* nr = def.openStatus() == eOk ? def.object()->getNrItem() : nullptr;
  if (!nr) return;
  // The dialog's buffer is fixed: a longer mark is cut, never written past it.
  int n = 0;
  for (; n < kRelayMarkBuffer - 1 && nr[n]; ++n) mark[n] = nr[n];
  mark[n] = 0;
}

OdDbObjectId ResolveBarReference(const OdDbObjectId& object, OdDbObjectId& definition, bool take) {
  OdDbObjectPtr opened;
  if (object.isNull() || object.openObject(opened, OdDb::kForRead) != eOk) return OdDbObjectId();
  OdDbObjectId reference;
  if (YlRcBarReference::cast(opened).get())
    reference = object;
  else if (const YlRcBarCut* cut = YlRcBarCut::cast(opened).get())
    reference = cut->getRefId();
  else if (const YlRcBarSummaryCut* scheme = YlRcBarSummaryCut::cast(opened).get())
    reference = scheme->getRfrId();
  else
    return OdDbObjectId();
  PvReoDbObjectPointer<YlRcBarReference> bar(reference, OdDb::kForRead);
  if (bar.openStatus() != eOk) return OdDbObjectId();
  if (take) {
    definition = bar.object()->getBarDefinitionId();
    return reference;
  }
  return bar.object()->getBarDefinitionId() == definition ? reference : OdDbObjectId();
}

bool IsFreeLengthDefinition(const OdDbObjectId& definition) {
  PvReoDbObjectPointer<YlRcBarDefinition> def(definition, OdDb::kForRead);
  return def.openStatus() != eOk || def.object()->isFreeLengthItem();
}

bool EnumerateRelayMarks(RelayMarkSink add) {
  OdDbHostAppServices* services = oddbHostAppServices();
  OdDbDatabase* db = services ? services->workingDatabase() : nullptr;
  if (!db) return false;
  OdDbObjectPtr named;
  if (db->getNamedObjectsDictionaryId().openObject(named, OdDb::kForRead) != eOk || !OdDbDictionary::cast(named).get())
    return false;
  const OdDbObjectId dictionaryId = OdDbDictionary::cast(named)->getAt(YlRcBarDefinition::m_barDefDictName);
  OdDbObjectPtr opened;
  if (dictionaryId.isNull() || dictionaryId.openObject(opened, OdDb::kForRead) != eOk) return true;
  const OdDbDictionary* dictionary = OdDbDictionary::cast(opened).get();
  if (!dictionary) return true;
  bool lastOpened = true;
  for (OdDbDictionaryIteratorPtr it = dictionary->newIterator(); !it->done(); it->next()) {
    PvReoDbObjectPointer<YlRcBarDefinition> def(it->objectId(), OdDb::kForRead);
    lastOpened = def.openStatus() == eOk;
    if (!lastOpened) continue;
    const YlRcBarDefinition* d = def.object();
    if (d->isKindOf(YlRcBarYardDefinition::desc()) || d->isKindOf(YlRcBarBaseDefinition::desc()) ||
        d->isFreeLengthItem())
      continue;
    if (add) add(d->getNrItem(), 0, 0, d->isKindOf(YlRcBarDefinitionSpatial::desc()) ? 1 : 0);
  }
  return lastOpened;
}

int32_t CheckRelayMark(const char16_t* mark) {
  OdDbObjectId definition;
  if (!mark || GetBarDefinitionIdByName(mark, definition) != 0 || definition.isNull()) return 1;
  if (IsFreeLengthDefinition(definition)) {
    CallMsgBoxById(5940, 48);
    return 1;
  }
  if (IsYardOrBaseDefinition(definition)) {
    CallMsgBoxById(5944, 48);
    return 1;
  }
  return 0;
}
