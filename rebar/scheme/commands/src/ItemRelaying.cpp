#include "ItemRelaying.h"

#include "BarSelection.h"
#include "CallFunctions.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarBaseDefinition.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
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
  const int32_t status = CallSelectByCrossing(u"", &ids, nullptr, nullptr, nullptr, 1, YlRcBarReference::desc(), 1, 0,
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
