// The exports the generator dialogs call to pick the entities a new cut is made of: the selection, adding
// to and taking from it, showing it, and placing copies of an outline into the element's temporary cut.
#include <cmath>

#include "Db3dSolid.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "Ge/GeMatrix3d.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcFormwork.h"

namespace Formwork {

namespace {

void highlight(const IdList* ids, bool on) {
  if (!ids) return;
  for (const OdDbObjectId& id : *ids) {
    OdDbObjectPtr object;
    const OdResult res = id.openObject(object, OdDb::kForWrite);
    if (res != eOk) {
      ovPrintf(u"\n%s\n", orvaErrorStatusText(res));
      continue;
    }
    OdDbEntityPtr entity = OdDbEntity::cast(object);
    if (entity.isNull()) continue;
    if (on) entity->highlight();
    else entity->unhighlight();
  }
}

OdString text(int id) {
  char16_t buffer[512] = {u'\n'};
  DbText(id, buffer + 1, 511);
  return OdString(buffer);
}

}  // namespace

bool SelectEntities(IdList& list, const IdList* excluded, bool solidsToList) {
  GlobalStruct& g = Global();
  sds_resbuf* filter = BuildOutlineSelectionFilter(false);
  sds_name set = {0, 0};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (rc != RTNORM) return false;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name name = {0, 0};
    if (sds_ssname(set, i, name) != RTNORM) continue;
    OdDbObjectId id;
    if (ovdbGetObjectId(id, name) != eOk || list.contains(id) || (excluded && excluded->contains(id))) continue;
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForRead) != eOk) continue;
    if (object->isKindOf(OdDb3dSolid::desc())) {
      if (solidsToList) {
        list.append(id);
      } else {
        if (!g.solids.contains(id)) g.solids.append(id);
        if (!g.fromSolids) list.clear();
        g.fromSolids = true;
      }
    } else if (!g.fromSolids) {
      list.append(id);
    }
  }
  sds_ssfree(set);
  return true;
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

uint8_t GetEntities(FormworkElementData* record) {
  if (!record) return 0;
  try {
    GlobalStruct& g = Global();
    OwnedList(g.selection).clear();
    EraseEntities(OwnedList(g.tempEntities));
    g.tempEntities->clear();
    g.fromSolids = false;
    g.solids.clear();
    if (!SelectEntities(*g.selection, nullptr, false)) return 0;
    const uint8_t answer = !g.selection->isEmpty() || g.fromSolids ? 1 : 0;
    if (g.fromSolids) {
      record->depth = g.cutDepth;
      record->fromSolids = 1;
    } else {
      record->fromSolids = 0;
    }
    if (!g.fromSolids && (record->cutTypes == 2 || record->cutTypes == 4)) {
      double angle = g.rotationAngle;
      const int32_t rc = sds_getangle(nullptr, text(5094).c_str(), &angle);
      if (rc == RTNORM) g.rotationAngle = angle;
      else if (rc == RTNONE) g.rotationAngle = 0.0;
    } else {
      g.rotationAngle = 0.0;
    }
    g.cutTypes = static_cast<uint32_t>(record->cutTypes);
    record->hasEntities = answer;
    return answer;
  } catch (...) {
    return 0;
  }
}

void AppendEntities(int32_t* notEmpty) {
  try {
    GlobalStruct& g = Global();
    if (!g.selection) return;
    highlight(g.drawnEntities, true);
    IdList* group = g.fromSolids ? &g.solids : g.selection;
    highlight(group, true);
    IdList excluded(*g.selection);
    if (g.drawnEntities) excluded.append(*g.drawnEntities);
    SelectEntities(*g.selection, &excluded, false);
    highlight(g.fromSolids ? &g.solids : g.selection, false);
    highlight(g.selection, false);
    highlight(g.drawnEntities, false);
    sds_redraw(nullptr, 0);
    if (notEmpty) *notEmpty = !g.selection->isEmpty() || (g.fromSolids && !g.solids.isEmpty()) ? 1 : 0;
  } catch (...) {
  }
}

void RemoveEntities(int32_t* notEmpty) {
  try {
    GlobalStruct& g = Global();
    OwnedList(g.selection);
    IdList keep(g.fromSolids ? g.solids : *g.selection);
    if (g.drawnEntities) keep.append(*g.drawnEntities);
    HideOtherEntities(keep);
    IdList picked;
    SelectEntities(picked, nullptr, true);
    for (const OdDbObjectId& id : picked) {
      unsigned index = 0;
      IdList& from = g.fromSolids ? g.solids : *g.selection;
      if (from.find(id, index)) from.removeAt(index);
      if (g.drawnEntities && g.drawnEntities->find(id, index)) g.drawnEntities->removeAt(index);
    }
    highlight(&picked, false);
    ShowHiddenEntities();
    if (notEmpty) *notEmpty = !(g.fromSolids ? g.solids : *g.selection).isEmpty() ? 1 : 0;
  } catch (...) {
  }
}

void ShowSelection() {
  try {
    GlobalStruct& g = Global();
    highlight(g.selection, true);
    highlight(g.drawnEntities, true);
    if (g.fromSolids) highlight(&g.solids, true);
    char16_t answer[512] = {};
    sds_getstring(0, text(5079).c_str(), answer, 512);
    highlight(g.selection, false);
    if (g.fromSolids) highlight(&g.solids, false);
    ovRegenAll();
  } catch (...) {
  }
}

}  // extern "C"
