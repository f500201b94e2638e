// The visibility of marks with their annotations, showing, picking and selecting them.
#include <map>
#include <set>
#include <vector>

#include "DbEntity.h"
#include "ItemManagerExports.h"
#include "ItemManagerInternal.h"
#include "ItemUndo.h"
#include "BarSelection.h"
#include "ModelSpaceIterator.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcBarSummary.h"
#include "YlRcBarYardDefinition.h"
#include "YlRcEntity.h"
#include "YlRcKeywordArray.h"
#include "YlShBarDescription.h"
#include "YlShBarRowDimension.h"
#include "OvEd.h"
#include "OvHost.h"
#include "sds.h"
#include "ui/user.h"

namespace {
// The definition's mark; a yard definition answers with its base's.
bool markOfDefinition(const OdDbObjectId& definition, int32_t& mark) {
  PvReoDbObjectPointer<YlRcBarDefinition> opened(definition, OdDb::kForRead);
  if (opened.openStatus() != eOk) return false;
  if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(opened.object()).get()) {
    // Resolved: a yard ring read back or copied files no base, and one whose join U took back still
    // holds the id in memory.
    const OdDbObjectId baseId = yard->resolvedBaseId();
    if (baseId.isNull()) return false;
    PvReoDbObjectPointer<YlRcBarDefinition> base(baseId, OdDb::kForRead);
    if (base.openStatus() != eOk) return false;
    mark = base.object()->getNrItemInt();
    return true;
  }
  mark = opened.object()->getNrItemInt();
  return true;
}
}  // namespace

bool MarkOfEntity(const OdDbObjectId& entity, int32_t& mark, OdDbObjectId* definitionOut) {
  PvReoDbObjectPointer<OdDbObject> object(entity, OdDb::kForRead);
  if (object.openStatus() != eOk) return false;
  OdDbObjectId definition;
  OdDbObjectIdArray described;
  if (const YlRcBarReference* bar = YlRcBarReference::cast(object.object()).get())
    definition = bar->getBarDefinitionId();
  else if (const YlRcBarCut* cut = YlRcBarCut::cast(object.object()).get())
    definition = cut->getDefId();
  else if (const YlRcBarSummary* scheme = YlRcBarSummary::cast(object.object()).get())
    definition = scheme->getBarDefId();
  else if (const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(object.object()).get())
    dimension->getDescribedBars(described);  // the bar cuts it measures (getDescObjects lists its descriptions)
  else if (const YlShBarDescription* description = YlShBarDescription::cast(object.object()).get())
    description->getDescObjects(described, true);
  // Annotations name one definition only when all their cuts agree.
  bool first = true;
  for (const OdDbObjectId& id : described) {
    PvReoDbObjectPointer<YlRcBarCut> cut(id, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const OdDbObjectId own = cut.object()->getDefId();
    if (first) {
      definition = own;
      first = false;
    } else if (own != definition) {
      definition = OdDbObjectId();
      break;
    }
  }
  if (definition.isNull()) return false;
  if (definitionOut) *definitionOut = definition;
  return markOfDefinition(definition, mark);
}

namespace {
void setHighlight(const std::vector<OdDbObjectId>& ids, bool on) {
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    if (entity.openStatus() != eOk) continue;
    if (on) entity.object()->highlight();
    else entity.object()->unhighlight();
  }
}
}  // namespace

// The mark's bars and bar cuts stay highlighted until the prompt is answered; the answer is not used.
bool ShowBarsByItem(int32_t mark) {
  try {
    std::vector<OdDbObjectId> shown;
    // Many bars share a definition: each definition's mark is read once per walk, with whether it has one.
    std::map<OdDbStub*, std::pair<bool, int32_t>> marks;
    for (ModelSpaceIterator it; !it.done(); it.step()) {
      OdDbObjectId id;
      if (it.getObjectId(id, false) != 0) break;
      PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
      if (entity.openStatus() != eOk) continue;
      OdDbObjectId definition;
      if (const YlRcBarReference* bar = YlRcBarReference::cast(entity.object()).get())
        definition = bar->getBarDefinitionId();
      else if (const YlRcBarCut* cut = YlRcBarCut::cast(entity.object()).get())
        definition = cut->getDefId();
      else
        continue;
      if (definition.isNull()) continue;
      auto known = marks.find(definition.stub());
      if (known == marks.end()) {
        int32_t own = 0;
        const bool has = markOfDefinition(definition, own);
        known = marks.emplace(definition.stub(), std::make_pair(has, own)).first;
      }
      if (known->second.first && known->second.second == mark) shown.push_back(id);
    }
    setHighlight(shown, true);
    OdString prompt;
    GetTextById(prompt, 5079);
    const std::u16string line = u"\n" + std::u16string(prompt.c_str());
    char16_t answer[512] = {0};
    sds_getstring(0, line.c_str(), answer, 512);
    setHighlight(shown, false);
  } catch (...) {
  }
  return true;
}

namespace {
// The definition an annotation's bar cut belongs to, a yard definition's base in its place; each
// definition is opened once per walk.
class OwnDefinitions {
public:
  OdDbStub* of(const OdDbObjectId& definition) {
    auto found = m_known.find(definition.stub());
    if (found != m_known.end()) return found->second;
    OdDbStub* own = definition.stub();
    PvReoDbObjectPointer<YlRcBarDefinition> opened(definition, OdDb::kForRead);
    if (opened.openStatus() == eOk)
      if (const YlRcBarYardDefinition* yard = YlRcBarYardDefinition::cast(opened.object()).get())
        own = yard->resolvedBaseId().stub();
    m_known.emplace(definition.stub(), own);
    return own;
  }

private:
  std::map<OdDbStub*, OdDbStub*> m_known;
};

// The bar cut an annotation stands on: a description's described object, a row dimension's first one.
OdDbObjectId describedObject(const OdDbEntity* entity) {
  if (const YlShBarDescription* description = YlShBarDescription::cast(entity).get())
    return description->getDescObjectId();
  if (const YlShBarRowDimension* dimension = YlShBarRowDimension::cast(entity).get()) {
    OdDbObjectIdArray described;
    dimension->getDescribedBars(described);
    if (!described.isEmpty()) return described[0];
  }
  return OdDbObjectId();
}
}  // namespace

void SetAnnotationVisibility(const std::vector<OdDbObjectId>& definitions, bool visible) {
  if (definitions.empty()) return;
  std::set<OdDbStub*> wanted;
  for (const OdDbObjectId& id : definitions) wanted.insert(id.stub());
  const OdDb::Visibility state = visible ? OdDb::kVisible : OdDb::kInvisible;
  OwnDefinitions own;
  // One walk for all the marks: a drawing of many marks is walked once, not once per mark.
  for (ModelSpaceIterator it; !it.done(); it.step()) {
    OdDbObjectId id;
    if (it.getObjectId(id, false) != 0) break;
    PvReoDbObjectPointer<OdDbEntity> entity(id, OdDb::kForRead);
    if (entity.openStatus() != eOk) continue;
    const OdDbObjectId described = describedObject(entity.object());
    if (described.isNull()) continue;
    PvReoDbObjectPointer<YlRcBarCut> cut(described, OdDb::kForRead);
    if (cut.openStatus() != eOk) continue;
    const OdDbObjectId definition = cut.object()->getDefId();
    if (definition.isNull() || !wanted.count(own.of(definition))) continue;
    if (entity.object()->visibility() == state) continue;
    entity.object()->upgradeOpen();
    entity.object()->setVisibility(state);
    entity.object()->downgradeOpen();
  }
}

// The marks' definitions (a base definition's yard definitions with it) shown or hidden in 2D with the
// descriptions and row dimensions of their bar cuts, with one undo record for the call; marks without a
// definition are passed over. One rule for all of it: visible above 0, so that a negative flag cannot
// hide the bars and show their texts, nor record the opposite of what it did.
bool SetVisibilityIM(const int32_t* marks, uint32_t count, int32_t visible) {
  try {
    const bool show = visible > 0;
    std::vector<OdDbObjectId> changed;
    for (uint32_t i = 0; marks && i < count; ++i) {
      const OdDbObjectId definition = DefinitionOfMark(marks[i]);
      if (definition.isNull()) continue;
      SetDefinitionVisibility(definition, show);
      changed.push_back(definition);
    }
    SetAnnotationVisibility(changed, show);
    if (!changed.empty()) {
      auto* record = new CVisibilityUndo;
      record->ids = changed;
      record->visible = show;
      ItemState().undo.push(record);
    }
    RefreshDrawingView();
  } catch (...) {
  }
  return true;
}

namespace {
// The definition of a picked bar or bar cut; null for anything else.
OdDbObjectId definitionOfPicked(const OdDbObject* object) {
  if (const YlRcBarReference* bar = YlRcBarReference::cast(object).get()) return bar->getBarDefinitionId();
  if (const YlRcBarCut* cut = YlRcBarCut::cast(object).get()) return cut->getDefId();
  return OdDbObjectId();
}
}  // namespace

// Bars and bar cuts only, and with the window's filter on only those of marks it lets through.
bool AcceptPickedBar(OdDbEntity* entity, void* data) {
  const OdDbObjectId definition = definitionOfPicked(entity);
  if (definition.isNull()) return false;
  return !FilterOn() || PassesItemFilter(definition, *static_cast<const ItemFilterState*>(data));
}

// The user picks one bar; its mark (a yard definition's base's) is written. Enter asks again, Escape ends
// with false, and so does a selection that cannot be made at all (12), which would otherwise ask for ever.
bool SelBar(int32_t* mark) {
  try {
    OdString prompt;
    GetTextById(prompt, 6101);
    const std::u16string text = u"\n" + std::u16string(prompt.c_str());
    OdDbObjectIdArray ids;
    int32_t result = 0;
    do {
      ids.clear();
      result = CallSelectByCrossing(text.c_str(), &ids, nullptr, &AcceptPickedBar, &ItemState().filter, 0,
                                    YlRcEntity::desc(), 1, 1, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 0);
      if (result == 12) return false;
    } while (result != 0 && result != 372);
    if (result == 372 || ids.isEmpty()) return false;
    PvReoDbObjectPointer<OdDbObject> picked(ids[0], OdDb::kForRead);
    if (picked.openStatus() != eOk) return false;
    const OdDbObjectId definition = definitionOfPicked(picked.object());
    int32_t found = 0;
    if (definition.isNull() || !markOfDefinition(definition, found)) return false;
    if (mark) *mark = found;
    return true;
  } catch (...) {
    return false;
  }
}
// The user selects rebar entities of any kind; each one's mark (duplicates kept, in selection order) goes
// to the callback when the window's filter lets its definition through. An Escape to the view window ends
// the host's pending selection afterwards.
bool SelBars(PickedMarkCallback callback) {
  try {
    sds_resbuf* filter = sds_buildlist(
        -4, u"<OR", RTDXF0, u"YLRCBARREFERENCE,YLRCBARROWREFERENCE,YLRCBARROWVARREFERENCE", RTDXF0,
        u"YLRCBARCUT,YLRCBARCUTRING,YLRCBARROWCUT", RTDXF0,
        u"YLRCBARSUMMARY,YLRCBARSUMMARYCUT,YLRCBARSUMMARYRING,YLRCBARSUMMARYSPATIAL,YLRCBARSUMMARYSPRING", RTDXF0,
        u"YlShBarROWDIMENSION", RTDXF0, u"YLSHBARARCDIMENSION", RTDXF0, u"YLSHBARROWDIMENSION", RTDXF0,
        u"YLSHBARDESCRIPTION", RTDXF0, u"YLSHBARARCDESCRIPTION", RTDXF0, u"YLSHBARDESCRIPTIONPLAIN", RTDXF0,
        u"YLSHBARLINEDESCRIPTION", RTDXF0, u"YLSHBARSIDEDESCRIPTION", -4, u"OR>", 0);
    OdString prompt;
    GetTextById(prompt, 6102);
    ovPrintf(u"%s", (u"\n" + std::u16string(prompt.c_str())).c_str());
    sds_name set = {0, 0};
    const int32_t status = sds_ssget(nullptr, nullptr, nullptr, filter, set);
    sds_relrb(filter);
    if (status != RTNORM) return false;
    std::vector<int32_t> marks;
    const bool filtered = FilterOn();
    FilterCounts filterCounts;
    int64_t length = 0;
    sds_sslength(set, &length);
    for (int64_t i = 0; i < length; ++i) {
      sds_name entity;
      OdDbObjectId id, definition;
      int32_t mark = 0;
      if (sds_ssname(set, i, entity) != RTNORM || ovdbGetObjectId(id, entity) != eOk) continue;
      if (!MarkOfEntity(id, mark, &definition)) continue;
      if (filtered && !PassesItemFilter(definition, ItemState().filter, &filterCounts)) continue;
      marks.push_back(mark);
    }
    sds_ssfree(set);
    for (int32_t mark : marks)
      if (callback) callback(mark);
    SendMessageW(static_cast<HWND>(sds_getviewhwnd()), WM_CHAR, 27, 0);
    return true;
  } catch (...) {
    return false;
  }
}
