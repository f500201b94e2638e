// The replace-formwork command: a cut's outline replaced by copies of curves the user draws, placed by a
// base point and a drag, directly or through a 2D image of the cut in a cut view; the cut's origin and
// the images of the cut in the element's cut views follow.
#include <cmath>
#include <string>

#include "BarSelection.h"
#include "Db2dPolyline.h"
#include "DbPolyline.h"
#include "DbRegion.h"
#include "DrawingHelpers.h"
#include "FormworkCommands.h"
#include "OvEd.h"
#include "PvReoDbObjectPointer.h"
#include "ReplaceFormwork.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"

namespace Formwork {

namespace {

// The string is cut at the first null character, so the unused rest of the buffer does not become
// part of the prompt.
std::u16string text(int id, bool newline, int capacity = 200) {
  std::u16string buffer(static_cast<size_t>(capacity), u'\0');
  DbText(id, buffer.data(), capacity);
  buffer.resize(std::char_traits<char16_t>::length(buffer.c_str()));
  return newline ? u"\n" + buffer : buffer;
}

OdGePoint3d ucsToWorld(const OdGePoint3d& p) {
  sds_point u = {p.x, p.y, p.z}, w = {0, 0, 0};
  ovdbUcs2Wcs(u, w, false);
  return OdGePoint3d(w[0], w[1], w[2]);
}

OdGePoint3d worldToUcs(const OdGePoint3d& p) {
  sds_point w = {p.x, p.y, p.z}, u = {0, 0, 0};
  ovdbWcs2Ucs(w, u, false);
  return OdGePoint3d(u[0], u[1], u[2]);
}

// The last argument marks a displacement: only the directions of the UCS apply, not its origin.
OdGeVector3d ucsVectorToWorld(const OdGeVector3d& v) {
  sds_point u = {v.x, v.y, v.z}, w = {0, 0, 0};
  ovdbUcs2Wcs(u, w, true);
  return OdGeVector3d(w[0], w[1], w[2]);
}

OdGeMatrix3d coordSystem(const OdGePoint3d& o, const OdGeVector3d& x, const OdGeVector3d& y, const OdGeVector3d& z) {
  return OdGeMatrix3d().setCoordSystem(o, x, y, z);
}

// The copy of a selected curve: a 2D polyline as a lightweight one, anything else cloned.
OdDbEntityPtr copyOf(OdDbEntity* source) {
  // The conversion leaves the source polyline in place. If it fails, a null pointer is returned
  // and the caller passes over that curve.
  if (OdDb2dPolyline::cast(source).get()) {
    OdDbPolylinePtr lightweight = OdDbPolyline::createObject();
    if (lightweight->convertFrom(source, false) == eOk) return lightweight;
    return OdDbEntityPtr();
  }
  return OdDbEntity::cast(source->clone());
}

}  // namespace

// The entity is only moved along the UCS z axis, never projected. The two corners of its extents
// may differ in UCS height by at most 1e-5, otherwise it is left alone and the result is false.
// With both corners at height 250, the shift is (0, 0, -250).
bool FlattenToUcsPlane(OdDbEntity* entity) {
  OdGeExtents3d extents;
  if (entity->getGeomExtents(extents) != eOk) return false;
  const OdGePoint3d low = worldToUcs(extents.minPoint()), high = worldToUcs(extents.maxPoint());
  if (std::fabs(high.z - low.z) > 1e-5) return false;
  entity->transformBy(OdGeMatrix3d::translation(ucsVectorToWorld(OdGeVector3d(0, 0, -std::min(low.z, high.z)))));
  return true;
}

bool PickBasePoint(OdGePoint3d& base) {
  sds_point p = {0, 0, 0};
  if (sds_getpoint(nullptr, text(5095, true).c_str(), p) != RTNORM) return false;
  // The height of the picked point is dropped, so the base lies in the UCS plane to which the
  // copies were moved.
  base = ucsToWorld(OdGePoint3d(p[0], p[1], 0));
  return true;
}

// On success the caller owns the copies in model space and has to erase them. On a failure after
// the selection they are erased here, whether a curve was not flat or the user gave no base point.
bool PickReplacementOutline(IdList& copies, OdGePoint3d& base) {
  ovPrintf(u"%s", text(5040, true).c_str());
  IdList picked;
  if (!SelectOutlineIds(true, picked)) return false;
  bool flat = true;
  for (const OdDbObjectId& id : picked) {
    PvReoDbObjectPointer<OdDbEntity> source(id, OdDb::kForRead);
    if (source.openStatus() != eOk) continue;
    OdDbEntityPtr copy = copyOf(source.object());
    if (copy.isNull()) continue;
    copy->setPropertiesFrom(source.object(), true);
    if (!FlattenToUcsPlane(copy.get())) {
      flat = false;
      // One curve that is not flat ends the whole pick, since an outline without it would be
      // incomplete.
      break;
    }
    OdDbObjectId copyId;
    if (AppendEntityToSpace(copy.get(), copyId, u"*Model_Space", 1) == 0) copies.append(copyId);
  }
  if (flat && PickBasePoint(base)) return true;
  EraseEntities(copies);
  return false;
}

// A cut picked directly leaves image null; a cut reached through its 2D image returns both ids.
// RebuildReplacedCut chooses its way of placing the outline by that difference.
bool PickFormworkCutToReplace(OdDbObjectId& image, OdDbObjectId& cut, OdDbObjectId& element) {
  image.setNull();
  cut.setNull();
  element.setNull();
  OdDbObjectIdArray picked;
  OdArray<OdRxClass*> further;
  further.append(YlRcFormworkCut2d::desc());
  further.append(YlRcCutView::desc());
  if (CallSelectByCrossing(text(5016, true).c_str(), &picked, nullptr, nullptr, nullptr, 0, YlRcFormworkCut::desc(), 1,
                           1, &further, nullptr, nullptr, nullptr, 0, nullptr, 0) != 0)
    return false;
  IdList candidates;
  for (unsigned i = 0; i < picked.size(); ++i) {
    PvReoDbObjectPointer<YlRcEntity> entity(picked[i], OdDb::kForRead);
    if (entity.openStatus() != eOk) continue;
    OdDbObjectId owner;
    entity.object()->getFormworkId(owner);
    // The first owner found decides the element, and entities of other elements are left out of
    // the choice.
    if (element.isNull()) element = owner;
    if (owner != element) continue;
    IdList offered;
    // A view stands for all the 2D cuts it holds, so picking it can offer several candidates.
    if (YlRcCutView* view = YlRcCutView::cast(entity.object()).get())
      view->getFormworkCuts2d(offered);
    else
      offered.append(picked[i]);
    // A 2D cut picked together with its view is offered once.
    for (unsigned j = 0; j < offered.size(); ++j) {
      unsigned at = 0;
      if (!candidates.find(offered[j], at)) candidates.append(offered[j]);
    }
  }
  if (candidates.isEmpty()) return false;
  OdDbObjectId chosen = candidates[0];
  if (candidates.size() > 1) {
    const std::u16string prompt = text(5041, true, 132), keywords = text(80, false, 132);
    // The candidates are shown in turn until the first keyword accepts one; another answer goes to
    // the next and wraps at the end, so three candidates run 0, 1, 2, 0.
    for (unsigned at = 0;; at = (at + 1) % candidates.size()) {
      {
        PvReoDbObjectPointer<OdDbEntity> shown(candidates[at], OdDb::kForRead);
        if (shown.openStatus() == eOk) shown.object()->highlight();
      }
      sds_initget(1, keywords.c_str());
      char16_t answer[133] = {};
      const int32_t rc = sds_getkword(prompt.c_str(), answer, 133);
      {
        // The highlight is removed before the answer is examined, so that cancelling leaves
        // nothing highlighted.
        PvReoDbObjectPointer<OdDbEntity> shown(candidates[at], OdDb::kForRead);
        if (shown.openStatus() == eOk) shown.object()->unhighlight();
      }
      if (rc != RTNORM) return false;
      if (IndexOfKeyword(keywords.c_str(), answer) == 0) {
        chosen = candidates[at];
        break;
      }
    }
  }
  {
    // The class is found by trying: opening as a 3D cut fails for a 2D image, which is then opened
    // as such below.
    PvReoDbObjectPointer<YlRcFormworkCut> direct(chosen, OdDb::kForRead);
    if (direct.openStatus() == eOk) {
      cut = chosen;
      return true;
    }
  }
  PvReoDbObjectPointer<YlRcFormworkCut2d> view(chosen, OdDb::kForRead);
  if (view.openStatus() != eOk) return false;
  image = chosen;
  cut = view.object()->get3dCut();
  return cut.isValid();
}

bool DragReplacementOutline(const IdList& copies, const OdGePoint3d& base, OdGePoint3d& target) {
  sds_name set = {0, 0};
  MakeSelectionSetFromIds(copies, set);
  sds_resbuf value{};
  value.restype = RT3DPOINT;
  value.resval.rpoint[0] = base.x;
  value.resval.rpoint[1] = base.y;
  value.resval.rpoint[2] = base.z;
  sds_setvar(u"LASTPOINT", &value);
  value.restype = RTSHORT;
  value.resval.rint = 0;
  sds_setvar(u"ORTHOMODE", &value);
  bool done = false;
  const std::u16string prompt = text(5095, true);
  // All ways out of the loop use break, so the selection set is freed in each case. Results other
  // than a point, a cancel, an error or an empty answer ask again.
  for (;;) {
    if (sds_initget(0, nullptr) != RTNORM) break;
    sds_point p = {0, 0, 0};
    const int32_t rc = sds_draggen(set, prompt.c_str(), 0, DragAcceptAll, p);
    if (rc == RTNORM) {
      target = ucsToWorld(OdGePoint3d(p[0], p[1], p[2]));
      done = true;
      break;
    }
    if (rc == RTCAN || rc == RTERROR || rc == RTNONE) break;
  }
  sds_ssfree(set);
  value.restype = RTSHORT;
  value.resval.rint = 1;
  sds_setvar(u"ORTHOMODE", &value);
  return done;
}

// The copies are moved into the cut in place of its old outline, then the cut's images and their
// views are brought into line, and the copies are erased. The order matters: the extents are taken
// before the copies are transformed, and the old coordinate system is read before it is
// overwritten.
void RebuildReplacedCut(IdList& copies, const OdGePoint3d& basePoint, const OdGePoint3d& targetPoint,
                        const OdDbObjectId& image, const OdDbObjectId& cutId, const OdDbObjectId& elementId) {
  const OdGePoint3d o = ucsToWorld(OdGePoint3d::kOrigin);
  const OdGeVector3d x = ucsVectorToWorld(OdGeVector3d::kXAxis), y = ucsVectorToWorld(OdGeVector3d::kYAxis);
  const OdGeVector3d z = x.crossProduct(y).normal();
  const OdGePlane ucsPlane(o, z);
  // Base and target are both projected onto the UCS plane, so the move between them has no height:
  // from (10,0,0) to (110,50,30) in the world system it is (100,50,0).
  const OdGePoint3d base = basePoint - z * ucsPlane.signedDistanceTo(basePoint);
  const OdGePoint3d target = targetPoint - z * ucsPlane.signedDistanceTo(targetPoint);

  OdGeExtents3d extents;
  const bool measured = GetEntitiesExtents(copies, extents);
  const OdGePoint3d eMin = measured ? extents.minPoint() : o;

  OdGePoint3d h, c0;
  OdGeVector3d a0 = OdGeVector3d::kXAxis, b0 = OdGeVector3d::kYAxis, n0 = OdGeVector3d::kZAxis;
  bool opened = false;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() == eOk) {
      opened = true;
      OdGeVector3d ex, ey, ez;
      cut.object()->getGeomExtents(h, ex, ey, ez);
      cut.object()->getCoordSystem(c0, a0, b0, n0);
    }
  }
  OdGeMatrix3d m;
  OdGePoint3d c1 = c0;
  if (image.isNull()) {
    // The user draws in the UCS plane, so v adds the height missing up to the cut, measured along
    // the UCS normal. With eMin at (0,0,0), h at (500,300,1200) and a move of (100,50,0), the
    // outline shifts by (100,50,1200) and the new origin c1 is that same point.
    const OdGeVector3d v = opened ? z * z.dotProduct(h - eMin) : OdGeVector3d();
    m = OdGeMatrix3d::translation(v + (target - base));
    c1 = eMin;
    c1.transformBy(m);
  } else {
    OdGePoint3d g;
    OdGeVector3d ux, uy, uz;
    double s = 1.0;
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> view(image, OdDb::kForRead);
      if (view.openStatus() == eOk) {
        view.object()->getCoordSys(g, ux, uy, uz);
        s = view.object()->getScale();
      }
    }
    // The image is drawn at scale s, so its inverse restores the true size: with s = 0.5, a length
    // of 100 in the view becomes 200 in the cut. A scale near zero counts as 1 to avoid the
    // division.
    const double k = std::fabs(s) > 1e-9 ? 1.0 / s : 1.0;
    OdGeMatrix3d viewSystem = coordSystem(g, ux, uy, uz);
    if (std::fabs(viewSystem.det()) < 1e-10) viewSystem = OdGeMatrix3d();
    // Read from right to left: move the copies by the drag, express them in the image's system,
    // undo the scale, and place them in the cut's system. The origin c1 stays equal to c0 in this
    // case.
    m = coordSystem(c0, a0, b0, n0) * OdGeMatrix3d::scaling(k) * viewSystem.inverse() *
        OdGeMatrix3d::translation(target - base);
  }

  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForWrite);
    if (cut.openStatus() == eOk) {
      // The old outline has to go before the copies are appended, or the cut would hold both.
      cut.object()->destroyObjArray();
      for (unsigned i = 0; i < copies.size(); ++i) {
        PvReoDbObjectPointer<OdDbEntity> copy(copies[i], OdDb::kForWrite);
        if (copy.openStatus() != eOk) continue;
        copy.object()->transformBy(m);
        cut.object()->appendEntity(copy.object());
      }
      // The axes are kept; only the origin can change, and only when the cut was picked directly.
      cut.object()->setCoordSystem(c1, a0, b0, n0);
    }
  }

  // The images of the cut in the element's views move with its origin.
  IdList images;
  {
    // The images are collected first with everything open for read, because the loop further down
    // opens the same images and views for write.
    PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForRead);
    IdList views;
    if (element.openStatus() == eOk) element.object()->getCutViews(views);
    for (unsigned i = 0; i < views.size(); ++i) {
      PvReoDbObjectPointer<YlRcCutView> view(views[i], OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      IdList held;
      view.object()->getFormworkCuts2d(held);
      for (unsigned j = 0; j < held.size(); ++j) {
        PvReoDbObjectPointer<YlRcFormworkCut2d> shown(held[j], OdDb::kForRead);
        unsigned at = 0;
        if (shown.openStatus() == eOk && shown.object()->get3dCut() == cutId && !images.find(held[j], at))
          images.append(held[j]);
      }
    }
  }
  const OdGeMatrix3d mOld = coordSystem(c0, a0, b0, n0);
  const OdGeMatrix3d nOld = std::fabs(mOld.det()) < 1e-10 ? mOld : mOld.inverse();
  const OdGeMatrix3d mNew = coordSystem(c1, a0, b0, n0);
  OdGeMatrix3d p;
  for (unsigned i = 0; i < images.size(); ++i) {
    PvReoDbObjectPointer<YlRcFormworkCut2d> shown(images[i], OdDb::kForWrite);
    if (shown.openStatus() != eOk) continue;
    const OdDbObjectId viewId = shown.object()->getCutViewId();
    OdGePoint3d g;
    OdGeVector3d ux, uy, uz;
    shown.object()->getCoordSys(g, ux, uy, uz);
    // The step from the old to the new cut system is applied in the image's own axes. If the
    // origin moved 100 along a0, the image moves 100 along a unit ux; with c1 equal to c0 the step
    // is the identity.
    const OdGeMatrix3d f = coordSystem(g, ux, uy, uz) * nOld * mNew;
    OdGePoint3d r;
    OdGeVector3d ar, br, cr;
    f.getCoordSystem(r, ar, br, cr);
    shown.object()->setCoordSys(r, ar, br, cr);
    {
      PvReoDbObjectPointer<YlRcFormworkCut> cut(shown.object()->get3dCut(), OdDb::kForRead);
      if (cut.openStatus() == eOk) {
        OdGePoint3d co;
        OdGeVector3d cx, cy, cz;
        cut.object()->getCoordSystem(co, cx, cy, cz);
        // This matrix carries the cut's system onto that of its moved image; below, it takes the
        // origin of the view's first cut into the view.
        p = OdGeMatrix3d::alignCoordSys(co, cx, cy, cz, r, ar, br, cr);
      }
    }
    PvReoDbObjectPointer<YlRcCutView> view(viewId, OdDb::kForWrite);
    if (view.openStatus() != eOk) continue;
    // For a view without form cuts, r remains the new origin of the image and serves as the cut
    // origin.
    const OdDbObjectIdArray formCuts = view.object()->getFormCuts();
    if (!formCuts.isEmpty()) {
      PvReoDbObjectPointer<YlRcFormworkCut> first(formCuts[0], OdDb::kForRead);
      if (first.openStatus() == eOk) {
        OdGePoint3d fo;
        OdGeVector3d fx, fy, fz;
        first.object()->getCoordSystem(fo, fx, fy, fz);
        r = fo;
        r.transformBy(p);
      }
    }
    view.object()->setCutOrigin(OdGePoint3d(r.x, r.y, 0));
    view.object()->setCutInsertVec(OdGeVector3d());
  }
  EraseEntities(copies);
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

void ReplaceFormwork_cmd() {
  // The list is declared outside the try block so that the handler can still erase copies already
  // added to the drawing.
  IdList copies;
  try {
    OdGePoint3d base, target;
    // Nothing is left to erase on this return, as PickReplacementOutline removes its copies when
    // it fails.
    if (!PickReplacementOutline(copies, base)) return;
    ExplodeRegionsInList(copies);
    OdDbObjectId image, cut, element;
    // The drag starts only after a cut was found. If either step fails, the copies are erased and
    // the cut keeps its outline.
    if (!PickFormworkCutToReplace(image, cut, element) || !DragReplacementOutline(copies, base, target)) {
      EraseEntities(copies);
      return;
    }
    RebuildReplacedCut(copies, base, target, image, cut, element);
  } catch (...) {
    EraseEntities(copies);
  }
}

// A command entry with nothing to do.
void PlanarizeEntities() {}

}  // extern "C"
