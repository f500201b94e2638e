// Putting the marks of a record into the element cut: all at once at the bar dialog's point, or group by
// group with a drag, a turn and the moves of the keyword prompt. The first mark leads; each further mark
// keeps the offset its pair gives from it.
#include <cmath>
#include <string>

#include "BarDefinitionQueries.h"
#include "BarDialogExports.h"
#include "BarGeometry.h"
#include "BarJigs.h"
#include "BarModelSpace.h"
#include "BarSheetRecords.h"
#include "BarUnits.h"
#include "DrawingHelpers.h"
#include "MarkTransforms.h"
#include "PvReoDbObjectPointer.h"
#include "SectionPlacementParams.h"
#include "BarInsertCommon.h"
#include "TZBarInsert.h"
#include "YlRcBarItems.h"
#include "YlRcBarReference.h"
#include "YlRcKeywordArray.h"
#include "sds.h"

namespace {

using namespace barinsert;


constexpr int kBasePointText = 5208;
constexpr int kRotationKeywordPrompt = 5229;
constexpr int kRotationKeywords = 5230;
constexpr int kRotationKeywordTexts = 5231;
constexpr int kAngleText = 5235;
constexpr int kMovePrompt = 5246;
constexpr int kDistanceText = 5252;
constexpr int kMoveKeywords = 5413;
constexpr int kMoveKeywordTexts = 5414;

const OdGeTol kInverseTol(1e-10);
// Angles smaller than this in absolute value count as zero, so a stored angle of 5e-7 skips the
// turn altogether.
constexpr double kNoRotation = 1e-6;

// Returns the inverse by value so that it can stand inside matrix products; the callers below
// chain it, even twice in one expression.
OdGeMatrix3d Inverse(const OdGeMatrix3d& m) {
  OdGeMatrix3d out;
  return SafeInverse(out, m, kInverseTol);
}

// The reference appended where the placement works: model space in a cut view, else the cut (its layer
// unlocked for the append when locked). Null when it is not appended.
OdDbObjectId AppendPlaced(YlRcBarReference* reference, bool toModelSpace, OdDbObjectId cut) {
  OdDbObjectId id;
  if (toModelSpace) {
    // A failed append is turned into a null id, so callers need only the one isNull test for both
    // targets.
    if (AppendEntityToSpace(reference, id, u"*Model_Space", 1) != kAppendOk) id = OdDbObjectId();
    return id;
  }
  return AppendToFormworkCut(cut, reference);
}

// Marks that cannot be opened for writing are skipped and the rest still go onto the plane. The
// similar loop in finishPlacement is stricter and gives up the whole group instead.
void ProjectOntoPlane(const OdDbObjectIdArray& ids, const OdGePlane& plane) {
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
    if (reference.openStatus() == 0)
      reference.object()->setInsPoint(reference.object()->getInsPoint(0).orthoProject(plane));
  }
}

}  // namespace

// Leaves definitionId on the definition of this mark, or null when there is none. Both placing
// loops read that member straight after the call, so the call has to come before
// getDefinitionFrame. A mark number met before is not listed a second time, but its definition is
// still looked up.
void TZBarInsert::addPlacedMark(int32_t mark) {
  if (MarkHasShapeType37To58(mark)) spatialMarks = true;
  if (!markNumbers.contains(mark)) {
    appendToMarkList(mark);
    markNumbers.append(mark);
  }
  // A mark without a definition must not take the previous mark's.
  if (GetBarDefinitionIdByNumber(mark, definitionId) != 0) definitionId = OdDbObjectId();
}

// Puts the marks down first and asks for the base point afterwards, while they already stand in
// the drawing. On success their ids are in previewReferenceIds, and basePoint and layingVector are
// in cut coordinates. On failure after the matrices are set up, the references made here are
// erased and previewReferenceIds is untouched.
bool TZBarInsert::createPreviewReferences(BarSheetCall* record, OdDbObjectId cut2d) {
  if (!setUpCutMatrices(cutId, cut2d)) return false;
  OdGePoint3d p(record->insertPoint[0], record->insertPoint[1], record->insertPoint[2]);
  p.transformBy(cutToView);
  markList[0] = 0;

  // The view frame onto the world axes, without the view's scale.
  const OdGeMatrix3d viewFrame =
      inCutView ? OdGeMatrix3d::alignCoordSys(viewOrigin, viewXAxis, viewYAxis, viewZAxis, OdGePoint3d::kOrigin,
                                              OdGeVector3d::kXAxis, OdGeVector3d::kYAxis, OdGeVector3d::kZAxis)
                : OdGeMatrix3d::kIdentity;
  OdDbObjectIdArray made;
  // What was put down stays only when the whole record was.
  auto fail = [&made] {
    EraseObjects(made, true);
    return false;
  };
  int32_t first = 0;
  OdGeMatrix3d toFirst;
  const int32_t count = clampMarkCount(record->markCount);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t mark = record->marks[i];
    addPlacedMark(mark);
    OdArray<double> covers;
    OdGeMatrix3d base;
    if (getDefinitionFrame(definitionId, covers, base) != 0) return fail();
    // In a cut view the marks stand in model space and take their axes from the view; otherwise
    // they go into the cut and take them from the cut's own frame.
    const OdGeMatrix3d& v = inCutView ? viewFrame : cutToAxes;
    OdGeMatrix3d stored;
    // A transform stored for the mark is taken out of the definition frame before the axes are
    // derived from it; without one the definition frame is used as it is.
    if (GetStoredMarkTransform(mark, stored)) base = Inverse(stored) * base;
    const OdGeMatrix3d r = Inverse(base) * v;
    if (i > 0) {
      OdGeMatrix3d pair;
      if (GetPairedBarMatrix(first, mark, &pair)) {
        OdGeVector3d shift = pair.translation();
        shift.transformBy(toFirst);
        p += shift * cutViewScale;
      }
    } else {
      first = mark;
      // Only the first mark sets this. The offset of a pair is given in the first mark's frame,
      // and this matrix turns it into the frame the references are placed in.
      toFirst = Inverse(r);
    }
    OdGePoint3d origin;
    OdGeVector3d x, y, z;
    // The inverse of r equals Inverse(v) * base, so its columns are the definition's axes seen
    // from the view or the cut. The origin that comes with them is not used; p gives the position.
    Inverse(r).getCoordSystem(origin, x, y, z);
    // kOdRxObjAttach hands the new object's first reference to the smart pointer without counting
    // another, so the object is released on its own if the append fails.
    YlRcBarReferencePtr reference(new YlRcBarReference(p, x, y, z, cutId, definitionId, covers, cutViewScale),
                                  kOdRxObjAttach);
    const OdDbObjectId id = AppendPlaced(reference.get(), inCutView, cutId);
    if (id.isNull()) return fail();
    made.append(id);
  }
  closeMarkList();

  // RSG_NONULL refuses an empty Enter, so a result other than RTNORM means the input was broken
  // off, and the marks already put down are erased again.
  sds_initget(RSG_NONULL, nullptr);
  sds_point picked = {0, 0, 0};
  if (sds_getpoint(nullptr, Prompt(kBasePointText).c_str(), picked) != RTNORM) return fail();

  // The record's insertion point is brought to the coordinates of the picked point, scaled about
  // the origin. Both points have z = 0, so layingVector lies flat until it is turned back into the
  // cut.
  OdGePoint3d q(record->insertPoint[0], record->insertPoint[1], record->insertPoint[2]);
  q.transformBy(OdGeMatrix3d::scaling(cutViewScale) * cutToAxes);
  q.z = 0.0;
  basePoint.set(picked[0], picked[1], 0.0);
  layingVector = basePoint - q;
  previewReferenceIds.append(made);
  // The right-hand factor acts first: into the cut, then the view scale is undone about cutOrigin.
  // The vector is only turned and scaled, not shifted: with a scale of 0.5 and an axesToCut that
  // keeps lengths, a vector 10 long becomes 20 long.
  const OdGeMatrix3d back = OdGeMatrix3d::scaling(1.0 / cutViewScale, cutOrigin) * axesToCut;
  basePoint.transformBy(back);
  layingVector.transformBy(back);
  return true;
}

// Places one group per call and adds to placements only when the group is kept. kStatusKeyword
// alone does not prove that marks were placed: it also comes back when the first drag is
// cancelled, so placements has to be looked at as well.
int TZBarInsert::placeMarksInCut(SectionPlacementParams* record, OdDbObjectId cut2d, int32_t& placements) {
  sds_printf(u"\n");
  // The cut matrices are set up while no marks stand yet; once there are some, the matrices from
  // the earlier call are used again.
  if (previewReferenceIds.isEmpty() && !setUpCutMatrices(cutId, cut2d)) return kStatusError;

  // The two bits are independent, so a value of 3 mirrors in both directions.
  const bool mirrorX = (record->mirrorFlags & 1) != 0;
  const bool mirrorY = (record->mirrorFlags & 2) != 0;
  const double rotation = std::fabs(record->angle) < kNoRotation ? 0.0 : record->angle;
  // Mirrors and turns the axes of a mark (Z is mirrored, never turned) and an offset as the record asks.
  auto orient = [&](OdGeVector3d& x, OdGeVector3d& y, OdGeVector3d& z, OdGeVector3d* d) {
    if (mirrorX) {
      x.mirror(cutXAxis), y.mirror(cutXAxis), z.mirror(cutXAxis);
      if (d) d->mirror(cutXAxis);
    }
    if (mirrorY) {
      x.mirror(cutYAxis), y.mirror(cutYAxis), z.mirror(cutYAxis);
      if (d) d->mirror(cutYAxis);
    }
    if (rotation != 0.0) {
      x.rotateBy(-rotation, cutNormal), y.rotateBy(-rotation, cutNormal);
      if (d) d->rotateBy(-rotation, cutNormal);
    }
  };

  OdDbObjectIdArray group;
  OdArray<OdGeVector3d> offsets;
  OdDbObjectIdArray definitions;
  int32_t first = 0;
  OdGeMatrix3d toFirst;
  const int32_t count = clampMarkCount(record->markCount);
  // The first mark is not appended here but left to the drag. Each further mark is appended at
  // once and adds one entry to both offsets and group, so offsets[0] and group[0] belong to the
  // second mark when the drag starts.
  for (int32_t i = 0; i < count; ++i) {
    const int32_t mark = record->marks[i];
    addPlacedMark(mark);
    OdArray<double> covers;
    OdGeMatrix3d base;
    if (getDefinitionFrame(definitionId, covers, base) != 0) {
      EraseObjects(group, true);
      return kStatusError;
    }
    const OdGeMatrix3d m = Inverse(base) * cutToAxes;
    if (i == 0) {
      first = mark;
      // Kept for askAngleAndDistance, which derives its default distance from the first mark's
      // diameter.
      barDiameter = getMarkDiameter(mark);
      toFirst = Inverse(m);
    } else {
      OdGePoint3d origin;
      OdGeVector3d x, y, z, d;
      Inverse(m).getCoordSystem(origin, x, y, z);
      OdGeMatrix3d pair;
      // Without a pair d keeps its initial zero length, so the mark falls on the same point as the
      // first one.
      if (GetPairedBarMatrix(first, mark, &pair)) d = pair.translation().transformBy(toFirst);
      // Mirroring and turning work with the cut's axes, so they must come before the change to
      // view coordinates in the next lines.
      orient(x, y, z, &d);
      offsets.append(d.transformBy(cutToView));
      x.transformBy(cutToView), y.transformBy(cutToView), z.transformBy(cutToView);
      // The further marks all start at the cut's origin as seen in the view; their distance from
      // the first mark is carried by offsets alone.
      OdGePoint3d at = OdGePoint3d::kOrigin;
      YlRcBarReferencePtr reference(new YlRcBarReference(at.transformBy(cutToView), x, y, z, cutId,
                                                         definitionId, covers, cutViewScale),
                                    kOdRxObjAttach);
      reference->setBarDefinitionId(definitionId, false);
      if (!layerId.isNull()) reference->setLayer(layerId, true);
      const OdDbObjectId id = AppendPlaced(reference.get(), inCutView, cutId);
      if (id.isNull()) {
        // The group's marks appended before go too: the drawing keeps whole groups only.
        EraseObjects(group, true);
        return kStatusError;
      }
      group.append(id);
    }
    definitions.append(definitionId);
  }
  if (count == 0) return kStatusError;

  // The loop left definitionId on the last mark. The drag creates the first one, so its
  // definition, covers and axes are fetched again.
  GetBarDefinitionIdByNumber(first, definitionId);
  OdArray<double> covers;
  OdGeMatrix3d firstBase;
  if (getDefinitionFrame(definitionId, covers, firstBase) != 0) {
    EraseObjects(group, true);
    return kStatusError;
  }
  OdGePoint3d p(record->insertPoint[0], record->insertPoint[1], record->insertPoint[2]);
  // The same steps in the same order as in orient, or the point and the axes would no longer fit.
  // With mirrorX and a quarter turn, (10, 0) becomes (-10, 0) and then (0, 10); turning first
  // would end at (0, -10).
  if (mirrorX) p.x = -p.x;
  if (mirrorY) p.y = -p.y;
  if (rotation != 0.0) p.rotateBy(-rotation, OdGeVector3d::kZAxis);

  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  Inverse(Inverse(firstBase) * cutToAxes).getCoordSystem(origin, x, y, z);
  orient(x, y, z, nullptr);
  x.transformBy(cutToView), y.transformBy(cutToView), z.transformBy(cutToView);

  // Taken before p itself is transformed. As a vector it picks up only the turning and scaling of
  // the matrices, while p as a point below also takes their shift.
  OdGeVector3d shift = p.asVector();
  shift.transformBy(axesToCut).transformBy(cutToView);
  TZBarJigA jig(offsets, shift);
  p.transformBy(axesToCut);

  int status = DragBarIntoPlace(jig, cutId, definitionId, layerId, x, y, z, covers, cutViewScale, inCutView, group, p);
  if (status == kStatusError) {
    // The jig could not append the first mark: the further ones it carried go as on a cancel.
    EraseObjects(group, true);
    return kStatusError;
  }
  // The drag was given up, so its marks go. With no group placed yet the caller gets
  // kStatusKeyword, otherwise the real status; groups placed earlier stay.
  if (status == kStatusNone || status == kStatusCancel) {
    EraseObjects(group, true);
    return placements == 0 ? kStatusKeyword : status;
  }
  if (status == kStatusNormal) {
    OdGeVector3d normal;
    const int finished = finishPlacement(record, group, p, getPlacementNormal(normal));
    if (finished == kStatusError) {
      if (placements == 0) EraseObjects(group, true);
      return kStatusKeyword;
    }
    record->barsPlaced = 1;
    status = finished;
  }
  if (status == kStatusNone || status == kStatusKeyword) {
    // Only the first group fixes the base point and the laying vector. An empty
    // previewReferenceIds is what marks it as the first, so the append below must come after this
    // test.
    if (previewReferenceIds.isEmpty() && !group.isEmpty()) {
      OdGePlane plane;
      getPlacementPlane(plane);
      basePoint = p.orthoProject(plane);
      OdGePoint3d q;
      {
        PvReoDbObjectPointer<YlRcBarReference> leader(group[0], OdDb::kForRead);
        if (leader.openStatus() == 0) q = leader.object()->getInsPoint(0).orthoProject(plane);
      }
      // In a cut view both points are in view coordinates; they are brought back to the cut, where
      // basePoint and layingVector are kept.
      if (inCutView) basePoint.transformBy(viewToCut), q.transformBy(viewToCut);
      layingVector = basePoint - q;
    }
    previewReferenceIds.append(group);
    ++placements;
  }
  return status;
}

// Turns the dropped group, puts it back onto the placement plane and then repeats the keyword
// prompt until a status other than kStatusNormal ends it. That status goes to placeMarksInCut,
// which keeps the group on kStatusNone and kStatusKeyword.
int TZBarInsert::finishPlacement(SectionPlacementParams*, OdDbObjectIdArray& ids, const OdGePoint3d& point,
                                 const OdGeVector3d& normal) {
  TZBarJigH turn(point, normal);
  double angle = defaultRotation;
  const int turned = DragBarReferenceRotation(turn, ids, angle, cutViewScale);
  if (turned != kStatusNormal && turned != kStatusNone) {
    EraseObjects(ids, true);
    return kStatusError;
  }
  OdGePlane plane;
  getPlacementPlane(plane);
  for (const OdDbObjectId& id : ids) {
    PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
    // One mark that cannot be opened gives up the whole group, so that no partly projected group
    // remains.
    if (reference.openStatus() != 0) {
      EraseObjects(ids, true);
      return kStatusError;
    }
    reference.object()->setInsPoint(reference.object()->getInsPoint(0).orthoProject(plane));
  }

  YlRcKeywordArray keywords(kRotationKeywords, kRotationKeywordTexts);
  if (spatialMarks) keywords.setKeywordFlag(true, 1);
  OdString init, prompt;
  keywords.getInitGetString(init);
  keywords.getPrompt(prompt, kRotationKeywordPrompt, true);
  int status = kStatusNormal;
  while (status == kStatusNormal) {
    // sds_initget holds for the next input call only, so it is repeated on each pass.
    sds_initget(0, init.c_str());
    char16_t answer[50] = {};
    const int got = sds_getkword(prompt.c_str(), answer, 50);
    if (got == RTCAN) {
      EraseObjects(ids, true);
      return kStatusError;
    }
    // An empty Enter arrives here as RTNONE: it leaves the loop with the marks kept and is passed
    // on as the status.
    if (got != RTNORM) {
      status = got;
      break;
    }
    switch (keywords.findKeyword(OdString(answer))) {
      case 0: status = moveMarksInCut(ids); break;
      case 1:  // the prompt comes back whatever the fitting answers
        if (!ids.isEmpty()) fitCoversToOutline(ids[0], nullptr, OdGeMatrix3d::kIdentity);
        break;
      case 2: status = kStatusKeyword; break;
      default: break;
    }
  }
  return status;
}

// Moves the group by angle and distance, by aligning it to a bar, or by dragging from a picked
// point. A cancelled or empty answer is returned as kStatusNormal, so that the prompt in
// finishPlacement comes back instead of the group being lost.
int TZBarInsert::moveMarksInCut(OdDbObjectIdArray& ids) {
  YlRcKeywordArray keywords(kMoveKeywords, kMoveKeywordTexts);
  OdString init, prompt;
  keywords.getInitGetString(init);
  keywords.getPrompt(prompt, kMovePrompt, true);
  sds_initget(0, init.c_str());
  sds_point picked = {0, 0, 0};
  const int got = sds_getpoint(nullptr, prompt.c_str(), picked);
  // Stands for the cases that set nothing below, such as an unknown keyword or an empty group; the
  // last line turns it into kStatusNormal.
  int status = kStatusCancel;
  if (got == RTKWORD) {
    char16_t answer[80] = {};
    sds_getinput(answer, 80);
    const int32_t keyword = keywords.findKeyword(OdString(answer));
    if (keyword == 0 && !ids.isEmpty()) {
      OdGeVector3d move;
      status = askAngleAndDistance(ids[0], move);
      // Every mark gets the same translation, so the offsets within the group do not change.
      if (status == kStatusNormal)
        for (const OdDbObjectId& id : ids) {
          PvReoDbObjectPointer<YlRcBarReference> reference(id, OdDb::kForWrite);
          if (reference.openStatus() == 0) reference.object()->transformBy(OdGeMatrix3d::translation(move));
        }
    } else if (keyword == 1 && !ids.isEmpty()) {
      status = alignMarksToBar(ids[0]) ? kStatusNormal : kStatusCancel;
    }
  } else if (got == RTNORM && !ids.isEmpty()) {
    OdGePoint3d target(picked[0], picked[1], picked[2]);
    // The pick is brought into the coordinates the references stand in: those of the view in a cut
    // view, else those of the cut.
    target.transformBy(inCutView ? axesToView : axesToCut);
    OdGePlane plane;
    getPlacementPlane(plane);
    OdGePoint3d start;
    {
      PvReoDbObjectPointer<YlRcBarReference> leader(ids[0], OdDb::kForRead);
      if (leader.openStatus() != 0) return kStatusError;
      start = leader.object()->getInsPoint(0).orthoProject(plane);
    }
    TZBarJigB jig(target - start, target);
    // A status other than the three tested below starts the drag again with the same jig. After a
    // normal drag the marks are projected onto the plane before the loop ends.
    for (;;) {
      sds_printf(u"\n");
      status = DragBarReferenceMove(jig, ids);
      if (status == kStatusNormal) ProjectOntoPlane(ids, plane);
      // A failed drag ends it too: it would fail again.
      if (status == kStatusNormal || status == kStatusCancel || status == kStatusError) break;
    }
    if (previewReferenceIds.isEmpty()) basePoint = start;
  } else {
    status = got;
  }
  return status == kStatusCancel || status == kStatusNone ? kStatusNormal : status;
}

// Writes move only when it returns kStatusNormal. The angle must be given, since RSG_NONULL
// refuses an empty Enter, while an empty Enter at the distance takes the default shown in the
// prompt.
int TZBarInsert::askAngleAndDistance(OdDbObjectId, OdGeVector3d& move) {
  const double fallback = DefaultBarDistance(barDiameter);
  sds_initget(RSG_NONULL, nullptr);
  double angle = 0.0;
  if (sds_getangle(nullptr, Prompt(kAngleText).c_str(), &angle) != RTNORM) return kStatusCancel;
  OdString label;
  GetTextById(label, kDistanceText);
  char16_t shown[64] = {};
  units.formatujDouble(shown, fallback, 3);
  const std::u16string prompt = u"\n" + label.str() + u" <" + shown + u">: ";
  sds_initget(0, nullptr);
  double distance = fallback;
  const int got = sds_getdist(nullptr, prompt.c_str(), &distance);
  if (got == RTNONE) distance = fallback;
  else if (got != RTNORM) return kStatusCancel;
  OdGeVector3d axis, normal;
  getPlacementXAxis(axis);
  getPlacementNormal(normal);
  // The angle is in radians and counts from the placement's X axis about its normal. With X = (1,
  // 0, 0), normal (0, 0, 1), a quarter turn and a distance of 100, the move is (0, 100, 0).
  move = axis.rotateBy(angle, normal) * distance;
  return kStatusNormal;
}
