#include "BarPicks.h"

#include <cstring>

#include "BarCommandState.h"
#include "BarGeometry.h"
#include "CallFunctions.h"
#include "DbHostAppServices.h"
#include "DbSymbolTable.h"
#include "DrawingHelpers.h"
#include "Ge/GeLine3d.h"
#include "Ge/GePlane.h"
#include "OvEd.h"
#include "OvEdSelectionSet.h"
#include "ProcAddress.h"
#include "RxDictionary.h"
#include "PvReoDbObjectPointer.h"
#include "YlRcBarCut.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

bool sameName(const sds_name a, const sds_name b) { return a[0] == b[0] && a[1] == b[1]; }

// Sets a short system variable for a time and writes the old value back when it ends.
class ShortVariableScope {
public:
  explicit ShortVariableScope(const char16_t* name) : m_name(name) {
    m_saved = GetSysVarValue(name, RTSHORT, &m_value) == 0;
    const int16_t zero = 0;
    if (m_saved) SetSysVarValue(name, RTSHORT, &zero);
  }
  ~ShortVariableScope() {
    const int16_t value = static_cast<int16_t>(m_value);
    if (m_saved) SetSysVarValue(m_name, RTSHORT, &value);
  }
  ShortVariableScope(const ShortVariableScope&) = delete;
  ShortVariableScope& operator=(const ShortVariableScope&) = delete;

private:
  const char16_t* m_name;
  int m_value = 0;
  bool m_saved = false;
};

// The host's release is 18.2 or later: row cuts can tell which bar the pick point is nearest.
bool rowCutMarkersByPoint() {
  const OdDbHostAppServices* services = ovdbHostApplicationServices();
  const int major = services->releaseMajorVersion(), minor = services->releaseMinorVersion();
  return major > 18 || (major == 18 && minor == 2);
}

OdGePoint3d ucsToWorld(const sds_point p) {
  sds_resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 1;
  to.resval.rint = 0;
  sds_point w;
  if (sds_trans(p, &from, &to, 0, w) != RTNORM) return OdGePoint3d(p[0], p[1], p[2]);
  return OdGePoint3d(w[0], w[1], w[2]);
}

// The view looks straight down on a user system lying in the world's XY plane.
bool isPlanView(OdDbViewportTableRecord* viewport, OdGeMatrix3d& ucs) {
  OdDbViewportTableRecordPtr local;
  if (!viewport) viewport = (local = OdDbViewportTableRecord::createObject()).get();
  GetActiveViewportRecord(viewport);
  ovedGetCurrentUCS(ucs);
  OdGeVector3d normal;
  CurrentUcsNormal(normal);
  return viewport->viewDirection().isParallelTo(OdGeVector3d::kZAxis) && normal.isParallelTo(OdGeVector3d::kZAxis);
}

OdString textById(int32_t id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

// The cut views that show a rebar entity; empty for anything else (message 5409 then).
bool rebarCutViews(const OdDbEntity* entity, OdDbObjectIdArray& cutViews) {
  const YlRcEntity* rebar = YlRcEntity::cast(entity).get();
  if (!rebar) return false;
  rebar->getCutViewId(cutViews);
  return !cutViews.isEmpty();
}

// One pick of the 2D-cut loops: 5100 with the picked entity open for read, 353 for Enter, 5 for any
// other end, or the status of the conversion or the open.
int pickEntity(const OdString& prompt, OdDbObjectId& id, OdDbEntityPtr& entity) {
  int status;
  sds_name name;
  sds_point point = {0, 0, 0};
  do {
    ShortVariableScope menu(u"SHORTCUTMENU");
    sds_initget(0, u" ");
    status = sds_entsel(prompt.c_str(), name, point);
    // Empty input is an error with ERRNO 52 to this host's entity pick: it ends the pick as Enter does.
    int error = 0;
    if (status == RTERROR && GetSysVarValue(u"ERRNO", RTSHORT, &error) == 0 && error == 52) status = RTNONE;
  } while (status == RTERROR);
  if (status == RTNONE) return 353;
  if (status != RTNORM) return 5;
  const OdResult converted = ovdbGetObjectId(id, name);
  if (converted != eOk) return converted;
  OdDbObjectPtr object;
  const OdResult opened = id.openObject(object, OdDb::kForRead);
  if (opened != eOk) return opened;
  entity = OdDbEntity::cast(object);
  if (entity.isNull()) return eNotThatKindOfClass;
  return RTNORM;
}

// Picks until the entity is a rebar object shown in a cut view (message 5409 for any other): 5100, or
// the end of the pick as pickEntity gives it.
int pickRebarEntity(const OdString& prompt, OdDbObjectId& id, OdDbEntityPtr& entity, OdDbObjectIdArray& cutViews) {
  for (;;) {
    const int picked = pickEntity(prompt, id, entity);
    if (picked != RTNORM) return picked;
    cutViews.clear();
    if (rebarCutViews(entity.get(), cutViews)) return RTNORM;
    CallMsgBoxById(5409, 48);
  }
}

// The 2D cuts of the cut view and its scale; empty when it does not open.
void cutViewCuts(const OdDbObjectId& cutViewId, OdDbObjectIdArray& cuts2d, double& scale) {
  PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
  if (view.openStatus() != eOk) return;
  view.object()->getFormworkCuts2d(cuts2d);
  scale = view.object()->getScaleFactor();
}

// The described objects of a bar description. The description class is reached by name only: until
// its plug-in lists what a description describes, the list stays empty.
bool isBarDescription(const OdDbEntity* entity) {
  OdRxClass* description = OdRxClass::cast(odrxClassDictionary()->getAt(OdString(u"YlShBarDescription"))).get();
  return description && entity->isKindOf(description);
}

// The 3D formwork cut of a bar cut's reference: 0, or 5 when the reference does not open.
int barCutFormworkCut(const OdDbObjectId& barCutId, const OdDbEntity* barCut, OdDbObjectId& cut3d) {
  YlRcBarCutPtr cut = YlRcBarCut::cast(barCut);
  if (cut.isNull()) cut = YlRcBarCut::cast(barCutId.openObject(OdDb::kForRead));
  if (cut.isNull()) return 5;
  PvReoDbObjectPointer<YlRcBarReference> reference(cut->getRefId(), OdDb::kForRead);
  if (reference.openStatus() != eOk) return 5;
  cut3d = reference.object()->getFormworkCutId();
  return 0;
}

// The 3D formwork cut the picked object lies in (null for objects that have none): 0 or 5.
int objectFormworkCut(const OdDbEntity* entity, OdDbObjectId& cut3d) {
  cut3d = OdDbObjectId();
  if (entity->isKindOf(YlRcBarCut::desc())) return barCutFormworkCut(entity->objectId(), entity, cut3d);
  if (isBarDescription(entity)) {
    OdDbObjectIdArray described;
    if (described.isEmpty()) return 5;
    return barCutFormworkCut(described[0], nullptr, cut3d);
  }
  return 0;
}

// The 2D cut of the list that shows the 3D cut; null when none does.
OdDbObjectId cut2dShowing(const OdDbObjectIdArray& cuts2d, const OdDbObjectId& cut3d) {
  for (const OdDbObjectId& id : cuts2d) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> cut(id, OdDb::kForRead);
    if (cut.openStatus() == eOk && cut.object()->get3dCut() == cut3d) return id;
  }
  return OdDbObjectId();
}

// The coordinate system of the 3D cut that a 2D cut shows; false when either does not open.
bool cut2dFrame(const OdDbObjectId& cut2dId, OdGePoint3d& origin, OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z,
                OdString* name = nullptr) {
  PvReoDbObjectPointer<YlRcFormworkCut2d> cut2d(cut2dId, OdDb::kForRead);
  if (cut2d.openStatus() != eOk) return false;
  PvReoDbObjectPointer<YlRcFormworkCut> cut(cut2d.object()->get3dCut(), OdDb::kForRead);
  if (cut.openStatus() != eOk) return false;
  cut.object()->getCoordSystem(origin, x, y, z);
  if (name) *name = cut.object()->getName() ? cut.object()->getName() : u"";
  return true;
}

// Offers the 2D cuts one by one, each highlighted, until one is accepted: true with its id. A round
// that ends otherwise than with an answer gives false.
bool offerCuts(const OdDbObjectIdArray& cuts2d, OdDbObjectId& accepted) {
  const OdString prompt = textById(5257), keywords = textById(51), yes = textById(5291);
  for (const OdDbObjectId& id : cuts2d) {
    OdDbEntityPtr shown = OdDbEntity::cast(id.openObject(OdDb::kForRead));
    if (shown.isNull()) continue;
    shown->highlight();
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    OdString name;
    if (!cut2dFrame(id, origin, x, y, z, &name)) {
      shown->unhighlight();
      continue;
    }
    sds_printf(u"\n-> %s", name.c_str());
    sds_initget(0, keywords.c_str());
    char16_t answer[200] = {0};
    int status = sds_getkword(prompt.c_str(), answer, 200);
    bool take = false;
    if (status == RTNORM) {
      char16_t typed[100] = {0};
      if (sds_getinput(typed, 100) != RTNORM)
        status = RTERROR;
      else
        take = OdString(typed).iCompare(yes.c_str()) == 0;
    } else if (status == RTNONE) {
      take = true;
      status = RTNORM;
    }
    shown->unhighlight();
    if (status != RTNORM) return false;
    if (take) {
      accepted = id;
      return true;
    }
  }
  return false;
}

// The 2D cut's test line (through the cut's origin, along Z in mode 0 and X otherwise) lies in the
// plane, and in mode 1 the caller accepts the cut's plane.
bool cutSuitsPlane(const OdGePlanarEnt& plane, const OdGePoint3d& origin, const OdGeVector3d& x, const OdGeVector3d& z,
                   PlaneTestFunction planeTest, bool alongX, bool needTest) {
  if (!plane.isParallelTo(OdGeLine3d(origin, alongX ? x : z))) return false;
  if (!needTest) return true;
  return planeTest && planeTest(OdGePlane(origin, z));
}

}  // namespace

namespace {

// The part of the picked entity under the pick: a crossing window of pick-box size round the point; the
// entry of lookFor (when not null) or of the picked entity. 0, 12 pick box unreadable, 7 nothing found.
int selectionAtPick(const sds_point at, const sds_name picked, OdDbObjectId lookFor, OvEdSelectionEntry& found) {
  int pickBox = 0;
  double viewSize = 0.0;
  sds_resbuf screen{};
  if (GetSysVarValue(u"PICKBOX", RTSHORT, &pickBox) != 0 || GetSysVarValue(u"VIEWSIZE", RTREAL, &viewSize) != 0 ||
      sds_getvar(u"SCREENSIZE", &screen) != RTNORM)
    return 12;
  const double d = viewSize * pickBox / screen.resval.rpoint[1];
  const sds_point low = {at[0] - d, at[1] - d, 0.0}, high = {at[0] + d, at[1] + d, 0.0};
  sds_name set;
  if (sds_ssget(u"_C", low, high, nullptr, set) != RTNORM) return 7;

  int64_t length = 0, i = 0;
  sds_sslength(set, &length);
  for (; i < length; ++i) {
    sds_name member;
    if (sds_ssname(set, i, member) != RTNORM) continue;
    if (lookFor.isNull()) {
      if (sameName(member, picked)) break;
    } else {
      OdDbObjectId memberId;
      if (ovdbGetObjectId(memberId, member) == eOk && memberId == lookFor) break;
    }
  }
  OvEdSelectionSetPtr selection;
  if (ovNameToSSet(set, selection) != eOk || selection->entries().empty()) {
    sds_ssfree(set);
    return 7;
  }
  const auto& entries = selection->entries();
  found = entries[static_cast<size_t>(i) < entries.size() ? static_cast<size_t>(i) : 0];
  sds_ssfree(set);
  return 0;
}

}  // namespace

int PickEntityWithMarker(const char16_t* prompt, OdDbObjectId& id, int32_t& marker, OdDbObjectId lookFor,
                         OdGePoint3d* point, OdGeVector3d* vector) {
  const bool markerByPoint = rowCutMarkersByPoint();
  ShortVariableScope menu(u"SHORTCUTMENU"), snap(u"OSMODE");
  sds_name picked;
  sds_point at = {0, 0, 0};
  int status;
  for (;;) {
    status = sds_entsel(prompt, picked, at);
    if (status == RTERROR) {
      int error = 0;
      if (GetSysVarValue(u"ERRNO", RTSHORT, &error) == 0 && error == 52) status = RTNONE;
    }
    if (status == RTNORM || status == RTNONE || status == RTCAN || status == RTREJ) break;
  }
  if (status == RTNONE) return 20;
  if (status != RTNORM) return 7;

  OvEdSelectionEntry entry;
  const int found = selectionAtPick(at, picked, lookFor, entry);
  if (found != 0) return found;
  id = entry.objectId;
  marker = entry.markers.empty() ? 0 : static_cast<int32_t>(entry.markers[0]);
  if (markerByPoint) {
    const OdGePoint3d world = ucsToWorld(at);
    YlRcBarRowCutPtr rowCut = YlRcBarRowCut::cast(id.openObject(OdDb::kForRead));
    if (!rowCut.isNull()) rowCut->getGSMarkerByPoint(world, marker);
  }
  if (entry.method == 1 || entry.method == 3 || entry.method == 4) {
    if (point && !entry.points.empty()) *point = entry.points[0];
    if (vector && entry.points.size() > 1) *vector = entry.points[1].asVector();
  }
  return 0;
}

int PickEntityWithSubentity(const char16_t* prompt, OdDbObjectId& id, int32_t& marker) {
  ShortVariableScope snap(u"OSMODE");
  sds_name picked;
  sds_point at = {0, 0, 0};
  int status = sds_entsel(prompt, picked, at);
  if (status == RTERROR) return RTNONE;  // nothing under the pick, or no input at all
  if (status != RTNORM) return status;
  if (ovdbGetObjectId(id, picked) != eOk) return RTERROR;
  marker = 0;
  OvEdSelectionEntry entry;
  if (selectionAtPick(at, picked, id, entry) == 0 && entry.objectId == id && !entry.markers.empty())
    marker = static_cast<int32_t>(entry.markers[0]);
  return RTNORM;
}

int ElementHasCutViews(OdDbObjectId elementId) {
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return element.openStatus();
  OdDbObjectIdArray views;
  element.object()->getCutViews(views);
  return views.isEmpty() ? 353 : 0;
}

int PickCutInPlanView(HMODULE barDialogLibrary, OdDbObjectId elementId, OdDbViewportTableRecord* viewport,
                      OdGeMatrix3d& ucs, OdDbObjectId& cutViewId, OdDbObjectId& cut2dId, bool& planView,
                      double& scale, uint8_t warningFlag, uint8_t cutViewOnly, int32_t promptId) {
  const int hasViews = ElementHasCutViews(elementId);
  if (hasViews != 0) return hasViews;
  if (!isPlanView(viewport, ucs)) return 353;
  planView = true;
  const OdString prompt = OdString(u"\n") + textById(promptId ? promptId : 5408);
  for (;;) {
    OdDbObjectId id;
    OdDbEntityPtr entity;
    OdDbObjectIdArray cutViews;
    const int picked = pickRebarEntity(prompt, id, entity, cutViews);
    if (picked != RTNORM) return picked;
    OdDbObjectIdArray cuts2d;
    cutViewCuts(cutViews[0], cuts2d, scale);
    if (cuts2d.isEmpty()) {
      Warning2DFunction warning =
          barDialogLibrary ? GetProcAs<Warning2DFunction>(barDialogLibrary, "Warning2D") : nullptr;
      if (warning) {
        void* owner = nullptr;
        sds_getmainhwnd(&owner);
        const int32_t answer = warning(static_cast<HWND>(owner), warningFlag);
        if (answer == 1) return 353;
        if (answer == 17) continue;
        return 5;
      }
      // Without the dialog a view without 2D cuts has nothing to give.
      cutViewId = cutViews[0];
      cut2dId = OdDbObjectId();
      return 5;
    }
    cutViewId = cutViews[0];
    if (cutViewOnly == 1) {
      cut2dId = cuts2d[0];
      return 0;
    }
    OdDbObjectId pickedElement;
    YlRcEntity::cast(entity)->getFormworkId(pickedElement);
    const OdDbObjectId current = CallGetActualFormwork();
    if (pickedElement != current) {
      PvReoDbObjectPointer<YlRcFormwork> other(pickedElement, OdDb::kForRead);
      if (other.openStatus() != eOk) return 5;
      const char16_t* currentName = CallGetActualElementName();
      const char16_t* otherName = other.object()->getName() ? other.object()->getName() : u"";
      OdString question;
      question.format(textById(5410).c_str(), currentName ? currentName : u"", otherName, otherName);
      if (CallMsgBox(question.c_str(), 36) == 7) continue;
      CallSetActualElementById(pickedElement);
    }
    if (entity->isKindOf(YlRcFormworkCut2d::desc())) {
      cut2dId = id;
      return 0;
    }
    OdDbObjectId cut3d;
    if (objectFormworkCut(entity.get(), cut3d) != 0) return 5;
    if (!cut3d.isNull()) {
      const OdDbObjectId showing = cut2dShowing(cuts2d, cut3d);
      if (!showing.isNull()) {
        cut2dId = showing;
        return 0;
      }
    }
    cut2dId = cuts2d[0];
    if (cuts2d.size() == 1) return 0;
    OdDbObjectId accepted;
    if (offerCuts(cuts2d, accepted)) {
      cut2dId = accepted;
      return 0;
    }
  }
}

int PickBarInPlane(const OdGePlanarEnt& plane, OdDbObjectId& cutViewId, OdDbObjectId& cut2dId,
                   PlaneTestFunction planeTest, double& scale, uint8_t mode) {
  OdDbViewportTableRecordPtr viewport = OdDbViewportTableRecord::createObject();
  OdGeMatrix3d ucs;
  if (!isPlanView(viewport.get(), ucs)) return 353;
  const OdString prompt = OdString(u"\n") + textById(5408);
  const int32_t noSection = mode == 0 ? 5421 : 5426;
  for (;;) {
    OdDbObjectId id;
    OdDbEntityPtr entity;
    OdDbObjectIdArray cutViews;
    const int picked = pickRebarEntity(prompt, id, entity, cutViews);
    if (picked != RTNORM) return picked;
    OdDbObjectId pickedElement;
    YlRcEntity::cast(entity)->getFormworkId(pickedElement);
    if (pickedElement != CallGetActualFormwork()) {
      CallMsgBoxById(5420, 48);
      continue;
    }
    cutViewId = cutViews[0];
    if (entity->isKindOf(YlRcFormworkCut2d::desc())) {
      cut2dId = id;
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      if (cut2dFrame(id, origin, x, y, z)) {
        if (!cutSuitsPlane(plane, origin, x, z, nullptr, mode != 0, false)) {
          CallMsgBoxById(noSection, 48);
          continue;
        }
        if (mode == 0 || (planeTest && planeTest(OdGePlane(origin, z)))) {
          PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
          if (view.openStatus() != eOk) return view.openStatus();
          scale = view.object()->getScaleFactor();
          return 0;
        }
      }
    }
    OdDbObjectId cut3d;
    objectFormworkCut(entity.get(), cut3d);
    PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
    if (view.openStatus() != eOk) return view.openStatus();
    OdDbObjectIdArray cuts2d;
    view.object()->getFormworkCuts2d(cuts2d);
    scale = view.object()->getScaleFactor();
    if (!cut3d.isNull()) {
      const OdDbObjectId showing = cut2dShowing(cuts2d, cut3d);
      if (!showing.isNull()) cuts2d = OdDbObjectIdArray{showing};
    }
    OdDbObjectIdArray kept;
    for (const OdDbObjectId& cutId : cuts2d) {
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      if (cut2dFrame(cutId, origin, x, y, z) && cutSuitsPlane(plane, origin, x, z, planeTest, mode != 0, mode != 0))
        kept.append(cutId);
    }
    if (kept.isEmpty()) {
      CallMsgBoxById(noSection, 48);
      continue;
    }
    if (kept.size() == 1) {
      cut2dId = kept[0];
      return 0;
    }
    OdDbObjectId accepted;
    if (offerCuts(kept, accepted)) {
      cut2dId = accepted;
      return 0;
    }
  }
}

bool HasElementCutParallelToPlane(OdDbObjectId elementId, const OdGePlanarEnt& plane, PlaneTestFunction planeTest,
                                  uint8_t useXAxis) {
  PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
  if (element.openStatus() != eOk) return false;
  OdDbObjectIdArray views;
  element.object()->getCutViews(views);
  for (const OdDbObjectId& viewId : views) {
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForRead);
    if (view.openStatus() != eOk) continue;
    OdDbObjectIdArray cuts2d;
    view.object()->getFormworkCuts2d(cuts2d);
    for (const OdDbObjectId& cutId : cuts2d) {
      OdGePoint3d origin;
      OdGeVector3d x, y, z;
      if (cut2dFrame(cutId, origin, x, y, z) &&
          cutSuitsPlane(plane, origin, x, z, planeTest, useXAxis != 0, useXAxis != 0))
        return true;
    }
  }
  return false;
}
