// The exports the generator dialogs call to pick the entities a new cut is made of: the selection, adding
// to and taking from it, showing it, and placing copies of an outline into the element's temporary cut.
#include <cmath>

#include "Db3dSolid.h"
#include "FormworkCommands.h"
#include "FormworkServices.h"
#include "Ge/GeMatrix3d.h"
#include "Ge/GeTol.h"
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

OdGeMatrix3d inverseOf(const OdGeMatrix3d& m) { return std::fabs(m.det()) < 1e-10 ? m : m.inverse(); }

OdGePoint3d ucsToWorld(const sds_point p) {
  sds_point w = {p[0], p[1], p[2]};
  ovdbUcs2Wcs(p, w, false);
  return OdGePoint3d(w[0], w[1], w[2]);
}

void worldToUcs(const OdGePoint3d& p, sds_point out) {
  const sds_point w = {p.x, p.y, p.z};
  ovdbWcs2Ucs(w, out, false);
}

void setOrthoMode(int16_t value) {
  sds_resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = value;
  sds_setvar(u"ORTHOMODE", &rb);
}

// The angle of the outline and its base point as the flags ask (bit 0 the selection, bit 1 the angle,
// bit 2 the base point); false on a refused input. Answers whether the selection is flat.
bool placementInput(int flags, double& r, OdGePoint3d& base) {
  GlobalStruct& g = Global();
  sds_name set = {0, 0};
  const bool select = flags & 1;
  if (select) {
    sds_resbuf* filter = BuildOutlineSelectionFilter(true);
    sds_initget(1, nullptr);
    const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, filter, set);
    sds_relrb(filter);
    if (rc != RTNORM) return false;
  }
  if (flags & 2) {
    double a = 0.0;
    const int32_t rc = sds_getangle(nullptr, text(5094).c_str(), &a);
    if (rc == RTNORM) {
      const double pi = OdaPI, e = 0.0175;
      while (a < 0) a += 2 * pi;
      while (a > 2 * pi) a -= 2 * pi;
      if (a > 3 * pi / 2 + e) a -= 2 * pi;
      else if (a >= pi) a -= pi;
      else if (a > pi / 2 + e) a = pi - a;
      r = -a;
    } else if (rc == RTNONE) {
      r = 0.0;
    } else {
      if (select) sds_ssfree(set);
      return false;
    }
  }
  if (flags & 4) {
    sds_initget(1, nullptr);
    sds_point p = {0, 0, 0};
    if (sds_getpoint(nullptr, text(5095).c_str(), p) != RTNORM) {
      if (select) sds_ssfree(set);
      return false;
    }
    base = ucsToWorld(p);
  }
  if (select) {
    OwnedList(g.selection).clear();
    int64_t length = 0;
    sds_sslength(set, &length);
    for (int64_t i = 0; i < length; ++i) {
      sds_name name = {0, 0};
      OdDbObjectId id;
      OdDbObjectPtr object;
      if (sds_ssname(set, i, name) == RTNORM && ovdbGetObjectId(id, name) == eOk &&
          id.openObject(object, OdDb::kForRead) == eOk)
        g.selection->append(id);
    }
    sds_ssfree(set);
  }
  return AreEntitiesFlat(OwnedList(g.selection));
}

// Drags the copies from the base point (UCS): 0 placed, 4 or 2 the keyword's answer.
int dragCopies(const IdList& ids, const OdGePoint3d& baseUcs) {
  sds_name set = {0, 0};
  MakeSelectionSetFromIds(ids, set);
  sds_point base = {baseUcs.x, baseUcs.y, baseUcs.z};
  sds_resbuf last{};
  last.restype = RT3DPOINT;
  ovdbUcs2Wcs(base, last.resval.rpoint, false);
  sds_setvar(u"LASTPOINT", &last);
  setOrthoMode(0);
  OdGePoint3d target = baseUcs;
  int answer = 0;
  for (bool asking = true; asking;) {
    char16_t keywords[256] = {};
    DbText(4, keywords, 256);
    if (sds_initget(0, keywords) != RTNORM) {
      sds_ssfree(set);
      setOrthoMode(1);
      return 0;
    }
    sds_point picked = {0, 0, 0};
    const int32_t rc = sds_draggen(set, text(5206).c_str(), 0, &DragAcceptAll, picked);
    asking = false;
    if (rc == RTCAN || rc == RTERROR) {
      target = OdGePoint3d::kOrigin;
    } else if (rc == RTNORM) {
      target.set(picked[0], picked[1], picked[2]);
      if (!target.isEqualTo(OdGePoint3d::kOrigin, OdGeTol(0.001))) {
        sds_point u = {0, 0, 0};
        worldToUcs(target, u);
        target.set(u[0], u[1], u[2]);
      }
    } else if (rc == RTNONE) {
      target = baseUcs;
    } else if (rc == RTKWORD) {
      char16_t input[51] = {};
      sds_getinput(input, 51);
      const int k = IndexOfKeyword(keywords, input);
      if (k == 0) answer = 4;
      else if (k == 1) answer = 2;
      else asking = true;
    } else {
      asking = true;
    }
  }
  sds_ssfree(set);
  setOrthoMode(1);
  if (answer) return answer;
  const sds_point from = {baseUcs.x, baseUcs.y, baseUcs.z}, to = {target.x, target.y, target.z};
  const OdGePoint3d a = ucsToWorld(from), b = ucsToWorld(to);
  const OdGeMatrix3d move = OdGeMatrix3d::translation(b - a);
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr object;
    if (id.openObject(object, OdDb::kForWrite) == eOk)
      if (OdDbEntityPtr e = OdDbEntity::cast(object); !e.isNull()) e->transformBy(move);
  }
  return 0;
}

uint8_t placeCopies() {
  GlobalStruct& g = Global();
  RestoreUcsAndView();
  OdGePoint3d o;
  OdGeVector3d x, y, z;
  {
    YlRcFormworkCutPtr temp = OpenTempCut();
    if (temp.isNull()) return 0;
    temp->getCoordSystem(o, x, y, z);
  }
  int flags = 7;
  double r = 0.0;
  OdGePoint3d b = OdGePoint3d::kOrigin;
  for (;;) {
    RestoreUcsAndView();
    EraseEntities(OwnedList(g.tempEntities));
    g.tempEntities->clear();
    if (flags == 7 && z.isParallelTo(OdGeVector3d::kZAxis)) {
      flags = 5;
      r = 0.0;
    }
    if (!placementInput(flags, r, b)) return 0;
    g.rotationAngle = r;
    OdGeMatrix3d ucs;
    ovedGetCurrentUCS(ucs);
    OdGeMatrix3d intoCut;
    intoCut.setCoordSystem(o, x, y, z);
    const OdGeMatrix3d p = intoCut * OdGeMatrix3d::rotation(r, OdGeVector3d::kZAxis) * inverseOf(ucs);
    b = p * b;
    for (const OdDbObjectId& id : OwnedList(g.selection)) {
      IdList copy;
      if (CopyEntity(id, copy)) g.tempEntities->append(copy);
    }
    for (const OdDbObjectId& id : *g.tempEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) == eOk) OdDbEntity::cast(object)->transformBy(p);
    }
    {
      PvReoDbObjectPointer<YlRcFormwork> element(CurrentElement(), OdDb::kForWrite);
      if (element.openStatus() == eOk) element.object()->setTempView(kViewCut);
    }
    const OdGeMatrix3d c = intoCut;
    for (const OdDbObjectId& id : *g.tempEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) == eOk) OdDbEntity::cast(object)->transformBy(inverseOf(c));
    }
    OdGeExtents3d extents;
    GetEntitiesExtents(*g.tempEntities, extents);
    const OdGePoint3d low = extents.isValidExtents() ? c * extents.minPoint() : o;
    const OdGeMatrix3d t = OdGeMatrix3d::translation(o - low);
    for (const OdDbObjectId& id : *g.tempEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) == eOk) OdDbEntity::cast(object)->transformBy(t * c);
    }
    b = t * b;
    HideForDrawingPhase(g.tempEntities, false);
    sds_point bu = {0, 0, 0};
    worldToUcs(b, bu);
    const int answer = dragCopies(*g.tempEntities, OdGePoint3d(bu[0], bu[1], bu[2]));
    ShowHiddenEntities();
    if (answer) {
      flags = answer;
      continue;
    }
    // The copies back into the cut's frame: the origin at their lowest corner, moved along the normal to
    // the section line's first point.
    for (const OdDbObjectId& id : *g.tempEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) == eOk) OdDbEntity::cast(object)->transformBy(inverseOf(c));
    }
    GetEntitiesExtents(*g.tempEntities, extents);
    g.cutOrigin = extents.isValidExtents() ? c * extents.minPoint() : o;
    const OdGeVector3d unitZ = z.isZeroLength() ? z : z.normal();
    const OdGeVector3d shift = unitZ * (g.pickedPoint - g.cutOrigin).dotProduct(unitZ);
    g.cutOrigin += shift;
    g.cutXAxis = x;
    g.cutYAxis = y;
    g.cutNormal = z;
    const OdGeMatrix3d back = OdGeMatrix3d::translation(shift) * c;
    for (const OdDbObjectId& id : *g.tempEntities) {
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) == eOk) OdDbEntity::cast(object)->transformBy(back);
    }
    return 1;
  }
}

}  // namespace

int32_t DragAcceptAll(sds_point, sds_matrix) { return RTNORM; }

void MakeSelectionSetFromIds(const IdList& ids, sds_name set) {
  set[0] = set[1] = 0;
  bool first = true;
  for (const OdDbObjectId& id : ids) {
    sds_name entity = {0, 0};
    if (ovdbGetSdsName(entity, id) != eOk) continue;
    sds_ssadd(entity, first ? nullptr : set, set);
    first = false;
  }
}

bool SelectOutlineIds(bool curvesOnly, IdList& ids) {
  sds_resbuf* filter = BuildOutlineSelectionFilter(curvesOnly);
  sds_name set = {0, 0};
  const int32_t rc = sds_ssget(nullptr, nullptr, nullptr, filter, set);
  sds_relrb(filter);
  if (rc != RTNORM) return false;
  int64_t length = 0;
  sds_sslength(set, &length);
  for (int64_t i = 0; i < length; ++i) {
    sds_name name = {0, 0};
    OdDbObjectId id;
    if (sds_ssname(set, i, name) == RTNORM && ovdbGetObjectId(id, name) == eOk) ids.append(id);
  }
  sds_ssfree(set);
  return true;
}

bool SelectEntities(IdList& list, const IdList* excluded, bool solidsToList) {
  GlobalStruct& g = Global();
  IdList picked;
  if (!SelectOutlineIds(false, picked)) return false;
  for (const OdDbObjectId& id : picked) {
    if (list.contains(id) || (excluded && excluded->contains(id))) continue;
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

uint8_t GenGetEnts(FormworkElementData* record) {
  if (!record) return 0;
  try {
    return placeCopies();
  } catch (...) {
    return 0;
  }
}

}  // extern "C"
