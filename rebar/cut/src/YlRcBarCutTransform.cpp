// Moving a bar cut and following its links: the cut follows its cut view when the view moves with it;
// otherwise the motion is carried into the model and moves the bar itself. A changed definition,
// reference or cut view brings the cut up to date, and its descriptions and dimensions follow.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "BarCutEditing.h"
#include "BarGeometry.h"
#include "ClassByName.h"
#include "DbIdMapping.h"
#include "DrawingHelpers.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "RowMovedByCut.h"
#include "YlRcBarCut.h"
#include "YlRcBarDefinition.h"
#include "YlRcBarReference.h"
#include "YlRcCutView.h"
#include "YlRcDocData.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"
#include "win/text.h"

namespace {

// A matrix that cannot be inverted stands for its own inverse.
OdGeMatrix3d inverseOrSelf(const OdGeMatrix3d& m) { return InverseOrCopy(m, OdGeTol(1e-10)); }

bool isWholeElementMove(const std::u16string& command) {
  return command == u"MOVE" || command == u"DROPGEOM" || command == u"ROTATE";
}

// What the whole element selected asks of a cut told of its bar: nothing for a copy, to follow the
// bar's motion for a move, else the usual refresh.
enum class Follow { kIgnore, kAlign, kRefresh };
Follow followOf(const std::u16string& command) {
  if (BarCutEditing::IsCopyCommand(command)) return Follow::kIgnore;
  return isWholeElementMove(command) ? Follow::kAlign : Follow::kRefresh;
}

// Under ROTATE the element turns none of its bars: its cut's bars follow a translation only.
bool elementCarriesItsBars(const std::u16string& command) { return command != u"ROTATE"; }

bool elementOfCutSelected(const OdDbObjectId& formworkCut, const std::function<bool(const OdDbObjectId&)>& selected) {
  OdDbObjectPtr object;
  if (formworkCut.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcFormworkCut* cut = YlRcFormworkCut::cast(object).get();
  return cut && selected(cut->getFormworkId());
}

// Under a move of whole elements a bar whose element is selected is the element's to move. While no
// command runs the selection asked is the set gripped now, whose objects the automation's TransformBy of
// each moves as MOVE moves them: a gripped element takes its bars, but only from a cut gripped with it. A
// cut moved alone while something else is gripped goes by its own motion.
bool movedByItsElement(const YlRcBarReference& bar, const std::function<bool(const OdDbObjectId&)>& selected,
                       const std::u16string& command, bool cutSelected) {
  if (command.empty() ? !cutSelected : !isWholeElementMove(command)) return false;
  return elementOfCutSelected(bar.getFormworkCutId(), selected);
}

// While no command runs (the automation's calls) a cut goes by the objects gripped now: the previous set is
// whatever an earlier command left. Not gripped itself, the cut is moved alone, and no caller moves the
// descriptions and dimensions gripped beside it: it tells them as it tells them with nothing gripped.
bool MovedAloneNow(PickfirstOrPreviousSelection& selection, const OdDbObjectId& self) {
  selection.keepPickfirstOnly();
  return !selection.contains(self);
}

// What a cut makes of the change record of its bar: the noted name exactly (none matches nothing), and
// only when the whole element was selected and the bar not stretched.
Follow followOfRecord(const DocIdArraysItem& record, const YlRcBarReference& reference) {
  if (reference.getModifyFlag() == 1 || !record.wholeModel) return Follow::kRefresh;
  const char16_t* noted = record.getText();
  return followOf(noted ? std::u16string(noted) : std::u16string(u"\x01"));
}

}  // namespace

std::u16string BarCutEditing::RunningCommand() { return InnermostCommand(); }

bool BarCutEditing::RecomputedBy(const DocIdArraysItem& record, const YlRcBarReference& reference) {
  return followOfRecord(record, reference) == Follow::kRefresh;
}

std::function<bool(const OdDbObjectId&)> BarCutEditing::MovedWithCut(const OdDbObjectId& cut,
                                                                     const std::u16string& command) {
  if (command != u"MOVE") return [](const OdDbObjectId&) { return false; };
  // Asked id by id: a large selection is not read once per notice.
  auto selection = std::make_shared<PickfirstOrPreviousSelection>();
  if (!selection->contains(cut)) return [](const OdDbObjectId&) { return false; };
  return [selection](const OdDbObjectId& id) { return selection->contains(id); };
}

bool BarCutEditing::IsCopyCommand(const std::u16string& command) {
  return command == u"COPY" || command == u"MIRROR" || command == u"ARRAY";
}

bool BarCutEditing::ElementSelected(const OdDbObjectId& bar, const std::function<bool(const OdDbObjectId&)>& selected) {
  OdDbObjectPtr object;
  if (bar.openObject(object, OdDb::kForRead) != eOk) return false;
  const YlRcBarReference* reference = YlRcBarReference::cast(object).get();
  return reference && elementOfCutSelected(reference->getFormworkCutId(), selected);
}

void YlRcBarCut::refreshCut(YlRcFormworkCut* formworkCut) {
  if (setCutPointArray(-1, formworkCut) == 0) setDraw();
}

void YlRcBarCut::alignWithBar(const OdGeMatrix3d& placement) {
  // The image stays where it is: the cut's planes follow the bar that moved with its element.
  OdGePoint3d oldOrigin, newOrigin;
  OdGeVector3d oldX, oldY, oldZ, newX, newY, newZ;
  barMatTransForm.getCoordSystem(oldOrigin, oldX, oldY, oldZ);
  placement.getCoordSystem(newOrigin, newX, newY, newZ);
  OdGeMatrix3d align;
  align.setToAlignCoordSys(newOrigin, newX, newY, newZ, oldOrigin, oldX, oldY, oldZ);
  cutMatrix = cutMatrix * align;
  const OdGeMatrix3d back = inverseOrSelf(align);
  cutPlane.transformBy(back);
  depthPlane.transformBy(back);
  keepPlanesAsRead();
  projectDir.transformBy(back);
  barMatTransForm = placement;
}

void YlRcBarCut::followReference(const YlRcBarReference& reference, bool align, YlRcFormworkCut* formworkCut) {
  defId = reference.getBarDefinitionId();
  OdGeMatrix3d placement;
  reference.getMatrix(0, placement);
  if (align) {
    alignWithBar(placement);
    return;
  }
  barMatTransForm = placement;
  if (!formCutId.isValid() && formworkCut) formCutId = formworkCut->objectId();
  refreshCut(formworkCut);
}

void YlRcBarCut::notifyChange(const OdDbObject* changed, const OdArray<void*>* data) {
  assertWriteEnabled();
  if (!changed) {
    // Recomputed and prepared whatever the computation answers.
    setCutPointArray(-1, nullptr);
    setDraw();
    return;
  }
  const void* first = data && !data->isEmpty() ? (*data)[0] : nullptr;
  if (changed->isKindOf(YlRcBarDefinition::desc())) {
    // The definition hands its formwork cut first in the list.
    if (!first) return;
    YlRcFormworkCut* cut = YlRcFormworkCut::cast(static_cast<OdDbObject*>(const_cast<void*>(first))).get();
    if (!cut) return;
    if (!formCutId.isValid()) formCutId = cut->objectId();
    refreshCut(cut);
    return;
  }
  if (const YlRcBarReference* reference = YlRcBarReference::cast(changed).get()) {
    if (reference->objectId().isNull()) return;
    Follow follow = Follow::kRefresh;
    if (reference->getModifyFlag() != 1 && YlRcFormwork::isSelectWholeModel()) {
      follow = followOf(BarCutEditing::RunningCommand());
      if (follow == Follow::kIgnore) return;
    }
    YlRcFormworkCut* cut = nullptr;
    if (data && data->length() == 2 && first)
      cut = YlRcFormworkCut::cast(static_cast<OdDbObject*>(const_cast<void*>(first))).get();
    followReference(*reference, follow == Follow::kAlign, cut);
    if (!justCloned && !m_movingBar)
      tellDependants(BarCutEditing::MovedWithCut(objectId(), BarCutEditing::RunningCommand()), nullptr);
    return;
  }
  if (!YlRcCutView::cast(changed).get()) return;
  // The view hands on the change record of the reference its reactor noted.
  const auto* record = static_cast<const DocIdArraysItem*>(first);
  OdDbObjectPtr object;
  const YlRcBarReference* reference = nullptr;
  if (record && record->referenceId.openObject(object, OdDb::kForRead) == eOk)
    reference = YlRcBarReference::cast(object).get();
  if (reference) {
    const Follow follow = followOfRecord(*record, *reference);
    if (follow == Follow::kIgnore) return;
    if (!formCutId.isValid()) formCutId = reference->getFormworkCutId();
    followReference(*reference, follow == Follow::kAlign, nullptr);
  }
  if (!justCloned) tellDependants(OdDbObjectIdArray(), nullptr);
}

void YlRcBarCut::notifyErase(const OdDbObject* erased, bool erasing) {
  if (!erased) return;
  if (erased->isKindOf(YlRcBarReference::desc())) {
    // Erased and brought back with its bar.
    erase(erasing);
  } else if (erased->isKindOf(YlRcCutView::desc())) {
    if (erasing) m_barWhenErased = barAsItStands();
    preEraseWholeCut(erasing);
  } else if (IsKindOfNamed(erased, u"YlShBarDescription")) {
    if (erasing)
      removeBarDescId(erased->objectId());
    else
      appendBarDescId(erased->objectId());
  } else if (IsKindOfNamed(erased, u"YlShBarRowDimension")) {
    if (erasing)
      removeBarDimId(erased->objectId());
    else
      appendBarDimId(erased->objectId());
  }
}

YlRcBarCut::BarWhenErased YlRcBarCut::barAsItStands() const {
  BarWhenErased bar;
  PvReoDbObjectPointer<YlRcBarReference> reference(refId, OdDb::kForRead);
  if (reference.openStatus() != eOk) return bar;
  const int32_t bars = std::max<int32_t>(1, reference.object()->getNrBar(false));
  for (int32_t i = 0; i < bars; ++i) {
    OdGeMatrix3d placement;
    if (reference.object()->getMatrix(i, placement) != 0) break;
    bar.placements.append(placement);
  }
  if (bar.placements.isEmpty()) return bar;
  bar.definition = reference.object()->getBarDefinitionId();
  PvReoDbObjectPointer<YlRcBarDefinition> definition(bar.definition, OdDb::kForRead);
  if (definition.openStatus() == eOk) bar.definitionRevision = definition.object()->revision();
  PvReoDbObjectPointer<YlRcFormworkCut> element(reference.object()->getFormworkCutId(), OdDb::kForRead);
  if (element.openStatus() == eOk) {
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    element.object()->getCoordSystem(origin, x, y, z);
    bar.element.setCoordSystem(origin, x, y, z);
  }
  bar.held = true;
  return bar;
}

void YlRcBarCut::followBarChangedWhileErased() {
  const BarWhenErased was = m_barWhenErased;
  m_barWhenErased = BarWhenErased();
  if (!was.held || isErased()) return;
  const BarWhenErased now = barAsItStands();
  // Unchanged, the cut comes back as it went: a refresh would file it afresh.
  if (!now.held || (now.placements == was.placements && now.definition == was.definition &&
                    now.definitionRevision == was.definitionRevision))
    return;
  PvReoDbObjectPointer<YlRcCutView> view(cutViewId, OdDb::kForRead);
  if (view.openStatus() != eOk) return;
  if (!isWriteEnabled()) {
    try {
      upgradeOpen();
    } catch (const OdError&) {
      return;  // a cut the drawing does not let write (its layer locked) stays as it came back
    }
  }
  // The change record the live view would have handed on. A bar whose element moved with it went with a
  // move of the whole element: its cut keeps the image where it stands, as under MOVE, DROPGEOM or ROTATE
  // (which the view's cut follows alike). A bar changed alone is computed afresh.
  DocIdArraysItem record;
  record.referenceId = refId;
  if (now.element != was.element) {
    record.setText(u"MOVE");
    record.wholeModel = true;
  }
  OdArray<void*> data;
  data.append(&record);
  notifyChange(view.object(), &data);
  // Its return computed it with the bar where it stands and the planes as they went: computed again with the
  // planes that followed the bar, it shows the image it showed.
  if (record.wholeModel) refreshCut(nullptr);
}

OdResult YlRcBarCut::preEraseWholeCut(bool erasing) {
  erasingWholeCut = true;
  const OdResult result = erase(erasing);
  erasingWholeCut = false;
  return result;
}

OdResult YlRcBarCut::transformBy(const OdGeMatrix3d& xform, bool withView, bool force, bool& outWithView) {
  assertWriteEnabled();
  // The running command, asked only where it decides: a copy moved with its copied view never asks the host,
  // which costs each cut more than its share of the copy's own steps.
  std::u16string commandAsked;
  bool asked = false;
  // A copy being placed tells none of its descriptions and dimensions: they are copies the command places
  // itself. MIRROR clears `justCloned` before the bar moves, so the flag is taken here, as the copy came.
  const bool placingCopy = justCloned;
  auto command = [&]() -> const std::u16string& {
    if (!asked) commandAsked = BarCutEditing::RunningCommand();
    asked = true;
    return commandAsked;
  };
  // A lone cut, or one moved with its view, is never scaled; no cut follows a matrix its bar cannot.
  PickfirstOrPreviousSelection selection;
  const bool lone = withView || !selection.single().isNull();
  // The view moves its cuts itself.
  const OdDbObjectId self = objectId();
  const bool alone = !withView && command().empty() && MovedAloneNow(selection, self);
  if (!withView && selection.contains(cutViewId) && command() == u"MOVE") return eOk;
  // What moves with the cut: its view, when the view moves it; else the command's selection, asked id by id
  // (a large selection is not read once per cut).
  auto moving = [&](const OdDbObjectId& id) {
    if (id == self) return false;
    return withView ? id == cutViewId : selection.contains(id);
  };
  // The descriptions and dimensions its caller moves itself.
  auto movedBesides = [&](const OdDbObjectId& id) { return !alone && moving(id); };
  if (!KeepsShapes(xform) || (lone && std::fabs(std::fabs(xform.scale()) - 1.0) > 1e-8)) {
    justCloned = clonedByInsert = false;
    return eNotApplicable;
  }
  drawDiameter *= xform.scale();
  // Moved with its view: the view or one of its images is moved too.
  outWithView = false;
  {
    OdDbObjectPtr object;
    if (!cutViewId.isNull() && cutViewId.openObject(object, OdDb::kForRead) == eOk) {
      const YlRcCutView* view = YlRcCutView::cast(object).get();
      // A copy whose view was copied with it moves with that copy, as MOVE moves a cut with its view: the
      // command moves the copied bar itself. Carried into the model through a view that shows the model
      // turned, the copy's motion would put the bar elsewhere.
      const bool copiedWithView = justCloned && isCutViewCloned;
      if (view && (moving(cutViewId) || copiedWithView)) outWithView = true;
      if (view && !outWithView && !withView) {
        OdArray<OdDbObjectId> images;
        view->getFormworkCuts2d(images);
        for (const OdDbObjectId& image : images) outWithView = outWithView || moving(image);
      }
    }
  }
  if (outWithView) {
    cutMatrix = xform * cutMatrix;
    // Scaled with its view, the cut takes the view's new scale as its own too: the drawn diameter and
    // width are made again from it, as the view makes them for the cuts it places.
    if (std::fabs(xform.scale() - 1.0) > 1e-8) {
      insPoint.transformBy(xform);
      scaleMatrix = OdGeMatrix3d::scaling(scaleMatrix.scale() * xform.scale(), insPoint);
    }
  }
  if (clonedByInsert) {
    // A copy made by an explode or an insert carries its bar and view along with the motion.
    barMatTransForm = xform * barMatTransForm;
    cutMatrix = xform * cutMatrix * inverseOrSelf(xform);
    cutPlane.transformBy(xform);
    depthPlane.transformBy(xform);
    keepPlanesAsRead();
    projectDir.transformBy(xform);
  } else if (!outWithView) {
    // The same motion in the model.
    OdGeMatrix3d inModel = inverseOrSelf(cutMatrix) * xform * cutMatrix;
    // Where the bar ends: a copy command adds its own part of the motion to the bar's copy, and the cut
    // follows the whole of it, not the part it adds.
    OdGeMatrix3d barMotion = inModel;
    bool moved = false;
    // A copy whose bar was copied with it: the command moves the bar's copy by its own motion, and the cut
    // follows that motion without moving the bar.
    bool followCopiedBar = false;
    if (!objectId().isNull() || force) {
      // The bar tells this cut as it moves: the cut tells its descriptions and dimensions below, leaving
      // out those the command moves itself (told now, a selected one was moved with the bar twice).
      const bool wasMovingBar = m_movingBar;
      m_movingBar = true;
      OdDbObjectPtr object;
      YlRcBarReference* reference = nullptr;
      if (refId.openObject(object, OdDb::kForWrite) == eOk) reference = YlRcBarReference::cast(object).get();
      // A copy whose source bar was selected with it leaves the bar's copy to the copy command.
      const bool copiedBarMoved = justCloned && barCopiedWithIt && BarCutEditing::IsCopyCommand(command());
      followCopiedBar = reference && copiedBarMoved;
      if (reference && !copiedBarMoved) {
        if (justCloned && BarCutEditing::IsCopyCommand(command())) {
          // The copy command moves the copy of the bar as well, before or after this cut: what the cut
          // adds leaves it moved by the motion carried into the model either way. A copy made otherwise
          // (the automation's Copy) is moved by the cut alone.
          OdGeMatrix3d now;
          reference->getMatrix(0, now);
          inModel = refMatrix == now ? inverseOrSelf(xform) * inModel : inModel * inverseOrSelf(xform);
        }
        if (command() != u"YLRCCOPYALL") {
          if (command() == u"MIRROR") justCloned = false;
          // A bar selected with its cut is moved by the command itself.
          if (movedByItsElement(*reference, moving, command(), selection.contains(self))) {
            // The element leaves the bar of a selected cut to it: the bar goes as its element goes.
            inModel = barMotion = xform;
            if (!moving(refId))
              moved = reference->transformBy(inModel) == eOk;
            else
              carryAlong(inModel);
          } else if (alone || !moving(refId)) {
            // Moved alone (no command, the cut not gripped), the cut moves its bar even when the bar is
            // gripped: no caller moves it.
            const RowMovedByCut byCut(refId);
            moved = reference->transformBy(inModel) == eOk;
          }
        }
      }
      m_movingBar = wasMovingBar;
    } else {
      barMatTransForm = inModel * barMatTransForm;
    }
    if (moved) followMovedBar(barMotion);
    else if (followCopiedBar) followMovedBar(xform);
  }
  // The descriptions and dimensions left out of the command follow the moved cut, first with the motion,
  // then as it now lies; a copy's are the source's.
  const bool viewSelected = moving(cutViewId);
  const bool turning = !placingCopy && command() == u"ROTATE";
  if (!placingCopy) tellTransformed(movedBesides, viewSelected, turning, &xform, outWithView || clonedByInsert);
  refreshCut(nullptr);
  if (!placingCopy) tellTransformed(movedBesides, viewSelected, turning, nullptr);
  if (isKindOf(YlRcBarRowCut::desc())) return eOk;
  justCloned = clonedByInsert = barCopiedWithIt = false;
  return eOk;
}

OdResult YlRcBarCut::subTransformBy(const OdGeMatrix3d& xform) {
  bool movedWithView = false;
  return transformBy(xform, false, false, movedWithView);
}

// Until the command-end processing hands the edited reference on, the cut takes its bar's definition and
// placement from the reference, now and at its next drawing or filing (the command may move a copied bar
// after the cut).
void YlRcBarCut::followMovedBar(const OdGeMatrix3d&) {
  m_followBar = true;
  takeBarFromReference();
}

void YlRcBarCut::carryAlong(const OdGeMatrix3d&) {}

void YlRcBarCut::takeBarFromReference() {
  if (!m_followBar) return;
  OdDbObjectPtr object;
  if (refId.openObject(object, OdDb::kForRead) != eOk) return;
  const YlRcBarReference* reference = YlRcBarReference::cast(object).get();
  if (!reference) return;
  defId = reference->getBarDefinitionId();
  OdGeMatrix3d placement;
  if (reference->getMatrix(0, placement) == 0) barMatTransForm = placement;
}

void YlRcBarCut::tellDependants(const OdDbObjectIdArray& selected, const OdGeMatrix3d* xform) {
  tellDependants([&selected](const OdDbObjectId& id) { return selected.contains(id); }, xform);
}

void YlRcBarCut::tellTransformed(const std::function<bool(const OdDbObjectId&)>& moved, bool viewMoved, bool turning,
                                 const OdGeMatrix3d* xform, bool carried) {
  if (viewMoved && !turning) return;
  // A description that stays follows its bar's places by the motion only when the motion keeps lengths
  // (moved, turned, mirrored): a bar refuses a scaling and stays, and so must the leaders to it.
  const bool keepsLengths = xform && xform->isUniScaledOrtho() && std::fabs(xform->scale() - 1.0) < 1e-9;
  tellDependants(
      [&](const OdDbObjectId& id) {
        if (turning && descIdArr && descIdArr->contains(id)) return false;
        return viewMoved || moved(id);
      },
      xform, [&](const OdDbObjectId& id) { return keepsLengths && !carried && !viewMoved && !moved(id); });
}

void YlRcBarCut::tellDependants(const std::function<bool(const OdDbObjectId&)>& leftOut, const OdGeMatrix3d* xform,
                                const std::function<bool(const OdDbObjectId&)>& stayed) {
  OdArray<void*> motion;
  if (xform) motion.append(const_cast<OdGeMatrix3d*>(xform));
  const bool wasTelling = m_telling;
  m_telling = true;
  // The descriptions only of a cut in a drawing; the dimensions return at once for one that is not.
  const bool descriptions = !objectId().isNull();
  for (const OdArray<OdDbObjectId>* ids : {descriptions ? descIdArr : nullptr, dimIdArr})
    for (const OdDbObjectId& id : ids ? OdArray<OdDbObjectId>(*ids) : OdArray<OdDbObjectId>()) {
      if (leftOut(id)) continue;
      OdDbObjectPtr object;
      if (id.openObject(object, OdDb::kForWrite) != eOk) continue;
      // A description that moved itself took the motion already: told it again, it would turn its leaders
      // twice.
      const bool withMotion = xform && (ids == dimIdArr || (stayed && stayed(id)));
      if (YlTzEntity* dependant = YlTzEntity::cast(object).get())
        dependant->notifyChange(this, withMotion ? &motion : nullptr);
    }
  m_telling = wasTelling;
}

void YlRcBarCut::otherDeepClone(OdDbObject* owner, OdDbIdMapping& idMap, bool) {
  auto mapped = [&idMap](const OdDbObjectId& id) {
    OdDbIdPair pair(id);
    return !id.isNull() && idMap.compute(pair);
  };
  // The element's formwork cut copied along changes none of this: the copy still names the source's bar and
  // view unless those were copied too, and copied without a bar of its own or its view it would move the
  // source's bar with the command.
  const bool reference = mapped(refId), view = mapped(cutViewId);
  // A copy whose view was not copied names the source's view, which lists it too; but only in the view's
  // own space: a copy made into a block (BLOCK) lives there, and listed by the view it would be shown,
  // placed and erased with a view it is no part of.
  auto joinView = [this] {
    OdDbObjectPtr viewObject;
    if (cutViewId.openObject(viewObject, OdDb::kForRead) != eOk || viewObject->ownerId() != ownerId()) return;
    viewObject.release();
    if (cutViewId.openObject(viewObject, OdDb::kForWrite) == eOk)
      if (YlRcCutView* cutView = YlRcCutView::cast(viewObject).get()) cutView->appendBarCutId(objectId());
  };
  if (!reference && !view) {
    // Copied alone: its bar is copied into the same owner, and the copy joins the same view. The copy keeps
    // where its bar's copy lies, the one change of its own here: a copy that cannot be written is left.
    if (!isWriteEnabled()) {
      try {
        upgradeOpen();
      } catch (const OdError&) {
        return;
      }
    }
    OdDbObjectPtr object;
    if (owner && refId.openObject(object, OdDb::kForRead) == eOk) {
      OdDbObjectPtr copy = object->deepClone(idMap, owner, true);
      YlRcBarReference* bar = YlRcBarReference::cast(copy).get();
      if (!bar) {
        // The bar refused its copy: without one this copy would name the source's bar and move it with
        // the command. It goes, and the source stays.
        erase(true);
        return;
      }
      bar->getMatrix(0, refMatrix);
      bar->appendBarCutIdSimple(objectId());
    }
    joinView();
  } else if (view && !reference) {
    // The view copied without the bar: the bar shows in the copied view as well, in its own space only (a
    // view put into a block is no view the model's bar goes with, as joinView above).
    OdDbObjectPtr object;
    if (refId.openObject(object, OdDb::kForRead) == eOk && object->ownerId() == ownerId()) {
      object.release();
      if (refId.openObject(object, OdDb::kForWrite) == eOk)
        if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) bar->appendBarCutIdSimple(objectId());
    }
  } else if (reference) {
    // Copied with its bar: the bar's copy starts with no cuts, and unlisted there this copy would neither
    // follow the bar's changes nor go with its erase.
    OdDbIdPair pair(refId);
    OdDbObjectPtr object;
    if (idMap.compute(pair) && pair.isCloned() && pair.value().openObject(object, OdDb::kForWrite) == eOk)
      if (YlRcBarReference* bar = YlRcBarReference::cast(object).get()) bar->appendBarCutIdSimple(objectId());
    // Without its view the copy joins the source's, as one copied alone does: unlisted there it would
    // stay behind when the view is erased, and the view would give the copied bar a second cut.
    if (!view) joinView();
  }
}

void YlRcBarCut::xlateCopyAll(OdDbIdMapping& idMap) {
  assertWriteEnabled();
  auto translate = [&idMap](OdDbObjectId& id) {
    OdDbIdPair pair(id);
    if (idMap.compute(pair) && pair.isCloned()) id = pair.value();
  };
  translate(formCutId);
  translate(cutViewId);
  translate(refId);
  for (OdArray<OdDbObjectId>* ids : {descIdArr, dimIdArr})
    if (ids)
      for (OdDbObjectId& id : *ids) translate(id);
}

int YlRcBarCut::isCVCloned(OdArray<OdDbObjectId> ids) const { return ids.contains(cutViewId) ? 1 : 0; }

OdResult YlRcBarRowCut::subTransformBy(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  // The selection but the row cut itself, asked id by id; while no command runs, only a pick-first set, and
  // the descriptions and dimensions gripped beside a row cut not gripped are told as with nothing gripped.
  PickfirstOrPreviousSelection selection;
  const std::u16string command = database() ? BarCutEditing::RunningCommand() : std::u16string();
  const OdDbObjectId self = objectId();
  const bool alone = database() && command.empty() && MovedAloneNow(selection, self);
  const auto selected = [&](const OdDbObjectId& id) { return id != self && selection.contains(id); };
  // What its caller moves itself. Moved alone, the cut moves the rest as with nothing gripped: no caller moves
  // a gripped bar, description or dimension then.
  const auto movedBesides = [&](const OdDbObjectId& id) { return !alone && selected(id); };
  const bool placingCopy = justCloned;  // as the base transform takes it
  if (isCutViewCloned == 0) isCutViewCloned = selected(cutViewId) ? 1 : 0;
  if (database()) {
    // The bars that a row dimension with a scheme measures along with this row move with it, as the row
    // moves in the model (followMovedBar): a refused transform moves none of them, and in a view that
    // shows the model turned the view's motion is not theirs. Each moves once: a selected bar is moved by
    // the command, one whose own cut is selected by that cut. A copy being placed moves none, whether a
    // copy command or the automation's Copy made it: the source's bars stay.
    OdArray<OdDbObjectId> references;
    if (!justCloned && isRowDescWithScheme(references, movedBesides) && !BarCutEditing::IsCopyCommand(command)) {
      // A bar of a selected element goes with its element, where the element takes its bars along.
      const bool carried = elementCarriesItsBars(command), selfSelected = selection.contains(self);
      for (const OdDbObjectId& id : references) {
        OdDbObjectPtr object;
        const YlRcBarReference* bar = nullptr;
        if (carried && id.openObject(object, OdDb::kForRead) == eOk) bar = YlRcBarReference::cast(object).get();
        if (!bar || !movedByItsElement(*bar, selected, command, selfSelected)) m_measuredAlong.append(id);
      }
    }
    bool movedWithView = false;
    m_placementsFromRow = false;
    const OdResult status = transformBy(xform, false, true, movedWithView);
    m_measuredAlong.clear();
    m_placementsFromRow = false;
    if (status != eOk) {
      // A lone row cut is not scaled: nothing moved.
      justCloned = clonedByInsert = false;
      return status;
    }
    m_pendingTransform.reset();
    if (clonedByInsert) {
      for (unsigned i = 0; i < m_matrices.length(); ++i)
        if (i < m_inCut.length() && m_inCut[i]) m_matrices[i] = xform * m_matrices[i];
    } else if (isCutViewCloned && (justCloned || !movedWithView)) {
      isCutViewCloned = 0;
    }
  } else {
    // The copy a drag moves keeps the motion for the cuts of its bars as drawn.
    bool shown = false;
    for (unsigned i = 0; i < m_inCut.length() && !shown; ++i)
      shown = m_inCut[i] && (m_visibility.isEmpty() || i >= m_visibility.length() || m_visibility[i] != 0);
    if (shown) m_pendingTransform = std::make_unique<OdGeMatrix3d>(xform);
  }
  if (!placingCopy)
    tellTransformed(movedBesides, selected(cutViewId), command == u"ROTATE", nullptr);
  justCloned = clonedByInsert = barCopiedWithIt = false;
  return eOk;
}

// A row cut's placements follow its row, bar by bar; the bars measured with the row go the same way. A row
// that tells its cut as it moves (any but a copy being placed) has handed it the moved placements already:
// moved once more, the cut and its descriptions' lines stood twice as far as the row went.
void YlRcBarRowCut::followMovedBar(const OdGeMatrix3d& inModel) {
  if (!m_placementsFromRow)
    for (OdGeMatrix3d& m : m_matrices) m = inModel * m;
  carryAlong(inModel);
}

void YlRcBarRowCut::carryAlong(const OdGeMatrix3d& inModel) {
  const OdArray<OdDbObjectId> along = m_measuredAlong;
  m_measuredAlong.clear();
  for (const OdDbObjectId& id : along) {
    OdDbObjectPtr object;
    if (id == refId || id.openObject(object, OdDb::kForWrite) != eOk) continue;
    // Carried by this cut, a gripped one is not moved for itself (its dimension would carry this row again).
    const RowMovedByCut byCut(id);
    if (YlRcBarReference* reference = YlRcBarReference::cast(object).get()) reference->transformBy(inModel);
  }
}
