// The formwork edit commands: the common values of elements, cuts or 2D cuts merged into one record, edited
// in the dialog of PvReoEdit.dll and written back to every object; a cut whose depth changed can take the
// cut views that show it along.
#include <cfloat>
#include <cmath>
#include <string>

#include "CallFunctions.h"
#include "ElementQueries.h"
#include "FormworkCommands.h"
#include "FormworkEdit.h"
#include "FormworkServices.h"
#include "Ge/GeLine3d.h"
#include "ProcAddress.h"
#include "PvReoDbObjectPointer.h"
#include "UnitsAndInputs.h"
#include "YlRcCutView.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "YlTzException.h"
#include "sds.h"
#include "win/msgbox.h"

namespace Formwork {

namespace {

// Copies at most N - 1 characters and then ends the field, so a longer value is cut short and a
// null value leaves the field empty.
template <size_t N>
void putText(char16_t (&field)[N], const char16_t* value) {
  size_t i = 0;
  for (; value && value[i] && i + 1 < N; ++i) field[i] = value[i];
  field[i] = 0;
}

// The length is bounded by N, so a field filled to its last place without an ending zero is still
// read within the array.
template <size_t N>
std::u16string textOf(const char16_t (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n]) ++n;
  return std::u16string(field, n);
}

// The merge of one property over the objects: the first value is taken, a different one later makes the
// property not common, and it is no longer looked at.
struct Common {
  bool text = true, count = true, concrete = true, depth = true, cutName = true, color = true, layer = true,
       linetype = true, scale = true;
};

// An empty field counts as not yet filled and takes the value; once common is false the property
// is skipped for the remaining objects.
template <size_t N>
void mergeText(char16_t (&field)[N], const char16_t* value, bool& common) {
  if (!common) return;
  const std::u16string v = value ? value : u"";
  if (!field[0]) {
    putText(field, v.c_str());
    return;
  }
  // The value passes through a field of the same size before the comparison. With N = 4, "ABCDE"
  // is stored as "ABC"; compared uncut, a second object with the same "ABCDE" would look
  // different.
  char16_t cut[N] = {};
  putText(cut, v.c_str());
  if (textOf(field) != textOf(cut)) common = false;
}

// Here 0.0 plays the part of the empty field and the comparison is exact. Counts 2, 2, 3 give
// field = 2, then no change, then common = false, after which settle puts the field back to 0.
void mergeDouble(double& field, double value, bool& common) {
  if (!common) return;
  if (field == 0.0)
    field = value;
  else if (field != value)
    common = false;
}

void mergeDrawing(FormworkEditData& r, Common& c, const OdDbEntity* e) {
  if (c.color) {
    const int32_t color = e->colorIndex();
    if (r.colorIndex == -1)
      r.colorIndex = color;
    else if (r.colorIndex != color)
      c.color = false;
  }
  mergeText(r.layer, e->layer().c_str(), c.layer);
  mergeText(r.linetype, e->linetype().c_str(), c.linetype);
  mergeDouble(r.linetypeScale, e->linetypeScale(), c.scale);
}

// Every property that is not common takes its "not common" value.
void settle(FormworkEditData& r, const Common& c) {
  // The values set here are the ones writeElement and writeDrawing skip. A property that differed
  // between the objects and was left alone in the dialog therefore keeps its own value in each
  // object.
  if (!c.text) r.elementName[0] = 0;
  if (!c.cutName) r.cutName[0] = 0;
  if (!c.concrete) r.concreteClass[0] = 0;
  if (!c.layer) r.layer[0] = 0;
  if (!c.linetype) r.linetype[0] = 0;
  if (!c.count) r.count = 0;
  if (!c.scale) r.linetypeScale = 0;
  if (!c.depth) r.cutDepth = 0;
  if (!c.color) r.colorIndex = -1;
}

// The drawing properties of the record written to the entity; with shown, only those that differ from the
// values shown.
void writeDrawing(const FormworkEditData& r, OdDbEntity* e, const FormworkEditData* shown) {
  // Zero is a valid colour index (ByBlock), so the test is >= 0 and only a negative index means
  // nothing to write.
  if (r.colorIndex >= 0 && (!shown || r.colorIndex != shown->colorIndex))
    e->setColorIndex(static_cast<OdUInt16>(r.colorIndex), true);
  if (r.layer[0] && (!shown || textOf(r.layer) != textOf(shown->layer))) {
    OdDbObjectId layer;
    MakeLayerUniversal(&layer, 1, r.layer, 1);
    // The id stays null when no layer was obtained for the name, and the entity then keeps its
    // layer.
    if (!layer.isNull()) e->setLayer(layer, true);
  }
  if (r.linetype[0] && (!shown || textOf(r.linetype) != textOf(shown->linetype)))
    e->setLinetype(OdString(r.linetype), true);
  if (r.linetypeScale != 0.0 && (!shown || r.linetypeScale != shown->linetypeScale))
    e->setLinetypeScale(r.linetypeScale, true);
}

// The element values of the record written to the element: a new name (false when it is refused), count
// and concrete class.
bool writeElement(const FormworkEditData& r, YlRcFormwork* element, const std::u16string& shownName) {
  // The rename comes first and runs only for a filled name that differs from the one shown. When
  // it is refused, neither count nor concrete class is written to this element.
  if (r.elementName[0] && textOf(r.elementName) != shownName && !RenameElement(element, r.elementName))
    return false;
  if (r.count != 0.0) element->setCount(r.count);
  if (r.concreteClass[0]) element->setConcreteClass(r.concreteClass);
  return true;
}

// The common frame: the dialog library loaded, the record merged, the dialog run and, on OK, the record
// written back; false when nothing was written. The library is freed before the answer.
template <class Merge, class Write>
bool runEdit(const IdList* ids, FormworkEditData& record, Merge merge, Write write) {
  // Merge gets an object id and the Common flags; write gets an object id and the record as shown,
  // and answers false to stop the loop. Both work on the caller's record, which they hold by
  // reference.
  HMODULE library = LoadLibraryW(u"PvReoEdit.dll");
  if (!library) return false;
  bool written = false;
  if (auto edit = GetProcAs<FormworkEditFn>(library, "FormworkEdit")) {
    try {
      Common common;
      for (unsigned i = 0; ids && i < ids->size(); ++i) merge((*ids)[i], common);
      // Settling waits until all objects are merged, and must come before the copy below so that
      // shown holds exactly what the user sees in the dialog.
      settle(record, common);
      // The dialog changes record in place, so this copy is the only trace of the values before
      // the edit; the write step compares against it to find what the user changed.
      const FormworkEditData shown = record;
      void* main = nullptr;
      record.owner = sds_getmainhwnd(&main) == RTNORM ? static_cast<HWND>(main) : nullptr;
      if (edit(&record) == 1) {
        // Set before the loop: the answer is true after OK even when a write stops at a refused
        // name or throws. Objects written before that point keep their new values.
        written = true;
        for (unsigned i = 0; ids && i < ids->size(); ++i)
          if (!write((*ids)[i], shown)) break;
      }
    } catch (const OdError&) {
    } catch (const YlTzException& e) {
      e.report();
    }
  }
  // Reached after a missing export, a cancelled dialog and both caught exception types alike, so
  // the load above is balanced in each of these cases.
  FreeLibrary(library);
  return written;
}

}  // namespace

void EditFormworkSelection(const IdList* ids) {
  FormworkEditData record;
  // The name is filled only for a single element; with several the field starts empty, and an
  // empty name is not written back.
  const bool one = ids && ids->size() == 1;
  runEdit(
      ids, record,
      [&](const OdDbObjectId& id, Common& c) {
        PvReoDbObjectPointer<YlRcFormwork> e(id, OdDb::kForRead);
        // An object that can't be opened is passed over here and in the write step, without ending
        // the run for the others.
        if (e.openStatus() != eOk) return;
        if (one) putText(record.elementName, e.object()->getName());
        mergeDouble(record.count, e.object()->count(), c.count);
        mergeText(record.concreteClass, e.object()->getConcreteClass(), c.concrete);
        mergeDrawing(record, c, e.object());
      },
      [&](const OdDbObjectId& id, const FormworkEditData& shown) {
        PvReoDbObjectPointer<YlRcFormwork> e(id, OdDb::kForWrite);
        if (e.openStatus() != eOk) return true;
        if (!writeElement(record, e.object(), textOf(shown.elementName))) return false;
        // With no shown values each filled drawing property is written, changed or not.
        writeDrawing(record, e.object(), nullptr);
        return true;
      });
}

void EditFormworkCutSelection(const IdList* ids) {
  FormworkEditData record;
  record.kind = 1;
  record.cutDepthEditable = 1;
  const bool one = ids && ids->size() == 1;
  // The depth of the first cut that could be read, in the form shown in the dialog. It stands in
  // as the old depth when the cuts differ and the shown depth is therefore 0.
  double firstDepth = 0.0;
  bool first = true;
  IdList changedCuts, views;
  const bool written = runEdit(
      ids, record,
      [&](const OdDbObjectId& id, Common& c) {
        PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForRead);
        if (cut.openStatus() != eOk) return;
        PvReoDbObjectPointer<YlRcFormwork> e(OdDbObjectId(cut.object()->getFormworkId()), OdDb::kForRead);
        if (e.openStatus() != eOk) return;
        putText(record.elementName, e.object()->getName());
        mergeDouble(record.count, e.object()->count(), c.count);
        mergeText(record.concreteClass, e.object()->getConcreteClass(), c.concrete);
        double depth = cut.object()->getCutDepth();
        // An unbounded cut shows one length unit.
        if (depth == DBL_MAX) depth = UnitsAndInputs().getUnitFactor();
        if (first) firstDepth = depth;
        first = false;
        mergeDouble(record.cutDepth, depth, c.depth);
        if (one) putText(record.cutName, cut.object()->getName());
        mergeDrawing(record, c, cut.object());
      },
      [&](const OdDbObjectId& id, const FormworkEditData& shown) {
        PvReoDbObjectPointer<YlRcFormworkCut> cut(id, OdDb::kForWrite);
        if (cut.openStatus() != eOk) return true;
        {
          PvReoDbObjectPointer<YlRcFormwork> e(OdDbObjectId(cut.object()->getFormworkId()), OdDb::kForWrite);
          if (e.openStatus() != eOk) return true;
          if (!writeElement(record, e.object(), textOf(shown.elementName))) return false;
          // For cuts of depth 2 and 5 the dialog shows 0, so before is 2; an entered 4 differs by
          // 2 and marks the cut as changed. An entered 0 means no depth and marks nothing.
          const double before = shown.cutDepth != 0.0 ? shown.cutDepth : firstDepth;
          if (record.cutDepth != 0.0 && before != 0.0 && std::fabs(record.cutDepth - before) > 1e-8) {
            changedCuts.append(id);
            // Only the ids are gathered here; the views are opened after runEdit has finished with
            // all the cuts and the new depths are stored.
            e.object()->getCutViews(views);
          }
        }
        if (record.cutDepth != 0.0) cut.object()->setCutDepth(record.cutDepth);
        if (record.cutName[0]) cut.object()->setName(record.cutName);
        // Shown is passed here, so a cut's colour, layer, linetype and scale are touched only
        // where the user changed them.
        writeDrawing(record, cut.object(), &shown);
        return true;
      });
  if (!written || changedCuts.isEmpty()) return;
  // Holds the views already looked at, so that one listed more than once, for instance through two
  // cuts of the same element, is handled a single time.
  IdList asked;
  bool answered = false;
  try {
    for (unsigned i = 0; i < views.size(); ++i) {
      unsigned at = 0;
      if (asked.find(views[i], at)) continue;
      asked.append(views[i]);
      PvReoDbObjectPointer<YlRcCutView> view(views[i], OdDb::kForRead);
      if (view.openStatus() != eOk) continue;
      const OdDbObjectId cutId = view.object()->getFormworkCutId();
      // The element's views can belong to its other cuts too, so a view counts only if its cut is
      // among the changed ones and it has no owner mark.
      if (!changedCuts.find(cutId, at) || !view.object()->getCutOwnerMark().isNull()) continue;
      // The question comes up at the first view that qualifies, and not at all if none does. Yes
      // holds for the views after it as well; any other answer leaves the views as they are, while
      // the cuts keep their new depth.
      if (!answered) {
        answered = true;
        if (CallMsgBoxById(6642, 292) != IDYES) return;
      }
      FollowCutDepthInCutView(cutId, view.object());
    }
  } catch (const OdError&) {
  }
}

// Each id leads from the 2D cut to its 3D cut and on to the element. If one of the three can't be
// opened, the object is skipped before anything is written.
void EditFormworkCut2dSelection(const IdList* ids) {
  FormworkEditData record;
  record.kind = 1;
  record.cutDepthEditable = 0;
  const bool one = ids && ids->size() == 1;
  runEdit(
      ids, record,
      [&](const OdDbObjectId& id, Common& c) {
        PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForRead);
        if (image.openStatus() != eOk) return;
        PvReoDbObjectPointer<YlRcFormworkCut> cut(image.object()->get3dCut(), OdDb::kForRead);
        if (cut.openStatus() != eOk) return;
        PvReoDbObjectPointer<YlRcFormwork> e(OdDbObjectId(cut.object()->getFormworkId()), OdDb::kForRead);
        if (e.openStatus() != eOk) return;
        putText(record.elementName, e.object()->getName());
        mergeDouble(record.count, e.object()->count(), c.count);
        mergeText(record.concreteClass, e.object()->getConcreteClass(), c.concrete);
        mergeDouble(record.cutDepth, cut.object()->getCutDepth(), c.depth);
        if (one) putText(record.cutName, cut.object()->getName());
        mergeDrawing(record, c, image.object());
      },
      [&](const OdDbObjectId& id, const FormworkEditData& shown) {
        PvReoDbObjectPointer<YlRcFormworkCut2d> image(id, OdDb::kForWrite);
        if (image.openStatus() != eOk) return true;
        PvReoDbObjectPointer<YlRcFormworkCut> cut(image.object()->get3dCut(), OdDb::kForWrite);
        if (cut.openStatus() != eOk) return true;
        {
          PvReoDbObjectPointer<YlRcFormwork> e(OdDbObjectId(cut.object()->getFormworkId()), OdDb::kForWrite);
          if (e.openStatus() != eOk) return true;
          if (!writeElement(record, e.object(), textOf(shown.elementName))) return false;
        }
        if (record.cutDepth != 0.0) cut.object()->setCutDepth(record.cutDepth);
        if (record.cutName[0]) cut.object()->setName(record.cutName);
        // Count and concrete class went to the element, depth and name to the 3D cut; the drawing
        // properties belong to the 2D cut itself.
        writeDrawing(record, image.object(), nullptr);
        return true;
      });
}

// Takes a view open for read and fits its plane and depth to the cut's present values. If the cut
// can't be opened the view is left unchanged.
void FollowCutDepthInCutView(const OdDbObjectId& cutId, YlRcCutView* view) {
  OdGePlane cutPlane = view->getCutPlane();
  const OdGePlane depthPlane = view->getCutDepthPlane();
  const OdGeVector3d n = cutPlane.normal();
  OdGePoint3d r;
  double d = 0.0;
  OdGeVector3d depth;
  {
    PvReoDbObjectPointer<YlRcFormworkCut> cut(cutId, OdDb::kForRead);
    if (cut.openStatus() != eOk) return;
    r = cut.object()->getRefPoint();
    d = cut.object()->getCutDepth();
    cut.object()->getCutDepth(depth);
  }
  OdGeVector3d newDepth = depth;
  // If the cut's reference point lies within 0.001 of the view's plane, the plane stays and the
  // cut's depth vector is used as it is.
  if (std::fabs(cutPlane.signedDistanceTo(r)) >= 0.001) {
    // A zero vector has no direction, so it is kept as zero instead of being normalised.
    const OdGeVector3d u = depth.isZeroLength() ? depth : depth.normal();
    const OdGeLine3d line(r, n);
    OdGePoint3d i0 = r, i1 = r;
    cutPlane.intersectWith(line, i0);
    depthPlane.intersectWith(line, i1);
    // Vectors from the reference point to the view's cut plane and depth plane, along the plane's
    // normal. A positive dot product means both planes lie on the same side of the point, and the
    // cut plane is then moved to the point.
    const OdGeVector3d a = i0 - r, b = i1 - r;
    if (a.dotProduct(b) > 0.0) {
      newDepth = u * (b.length() > a.length() ? std::fabs(d) + a.length() : std::fabs(d));
      cutPlane.set(r, n);
    } else {
      // The plane stays where it is, so its distance to the reference point is added. With the
      // plane 100 before the point and a cut depth of 500, the view gets 600 and still ends 500
      // beyond the point.
      newDepth = u * (std::fabs(d) + a.length());
    }
  }
  // The caller opened the view for read, so it is raised to write only now, once the new plane and
  // depth are known.
  view->upgradeOpen();
  view->setToXYPlane(true);
  view->setCut(cutPlane, newDepth, true);
  // Comes last, after the new plane and depth have been set on the view.
  view->remakeCutView();
}

}  // namespace Formwork

using namespace Formwork;

extern "C" {

// Mono and Multi run the same code; the number of ids decides whether the name is offered. The
// answer is 0 even when the dialog was cancelled.
int32_t EditFormworkMono(const IdList* ids) {
  EditFormworkSelection(ids);
  return 0;
}

int32_t EditFormworkMulti(const IdList* ids) {
  EditFormworkSelection(ids);
  return 0;
}

// As with the elements, both cut entries share one function, and the cut's own name is filled in
// only for a single id.
int32_t EditFormworkCutMono(const IdList* ids) {
  EditFormworkCutSelection(ids);
  return 0;
}

int32_t EditFormworkCutMulti(const IdList* ids) {
  EditFormworkCutSelection(ids);
  return 0;
}

// The 2D entries differ from the cut entries in that no cut views are offered for a change
// afterwards.
int32_t EditFormworkCut2DMono(const IdList* ids) {
  EditFormworkCut2dSelection(ids);
  return 0;
}

int32_t EditFormworkCut2DMulti(const IdList* ids) {
  EditFormworkCut2dSelection(ids);
  return 0;
}

}  // extern "C"
