// Fitting the covers of a placed bar to the cut outline: the definition polyline the walk follows (the
// vertices, their second points, the covers and the sides they are measured on, one cover for each end
// and each segment), the outline drawn as temporary entities while the cut images are hidden, and the
// walk itself, where each picked outline edge gives the cover of one position.
#include <vector>

#include "BarGeometry.h"
#include "BarInsertCommon.h"
#include "BarModelSpace.h"
#include "BarPicks.h"
#include "CallFunctions.h"
#include "DbLine.h"
#include "DbPolyline.h"
#include "DrawingHelpers.h"
#include "Ge/GeLine3d.h"
#include "Ge/GeLineSeg3d.h"
#include "OdError.h"
#include "PvReoDbObjectPointer.h"
#include "TZBarInsert.h"
#include "YlRcBarReference.h"
#include "YlRcFormwork.h"
#include "YlRcFormworkCut.h"
#include "YlRcFormworkCut2d.h"
#include "sds.h"
#include "win/text.h"

using namespace barinsert;

namespace {

constexpr int kTextStartHeader = 5239, kTextStartPrompt = 5240, kTextFinish = 5241, kTextSegmentPrompt = 5242,
              kTextBack = 5243, kTextSegmentHeader = 5244, kTextEndHeader = 5245, kTextNotParallel = 5249,
              kTextNoCrossing = 5250, kTextEndPrompt = 5251, kTextNotOutline = 5433;
constexpr int kWarning = 48;
constexpr double kPiHalf = 1.57079632679489661923;

OdString Text(int id) {
  OdString text;
  GetTextById(text, id);
  return text;
}

void PrintRefusal(int id) { sds_printf(u"\n-> %s", Text(id).c_str()); }

// The images hidden for the fitting, shown again whichever way it ends.
class HiddenImages {
public:
  HiddenImages() = default;
  HiddenImages(const HiddenImages&) = delete;
  HiddenImages& operator=(const HiddenImages&) = delete;
  // The images are reopened by id, so the fitting must have closed its own write pointers by then;
  // one that can't be opened is passed over.
  ~HiddenImages() {
    for (const OdDbObjectId& id : m_ids) {
      PvReoDbObjectPointer<OdDbEntity> image(id, OdDb::kForWrite);
      if (image.openStatus() == eOk) image.object()->setVisibility(OdDb::kVisible, false);
    }
  }
  void hide(OdDbEntity* image) {
    // An image that was already invisible isn't recorded, so the destructor doesn't show something
    // that was hidden before the fitting began.
    if (image->visibility() != OdDb::kVisible) return;
    image->setVisibility(OdDb::kInvisible, false);
    m_ids.append(image->objectId());
  }

private:
  OdDbObjectIdArray m_ids;
};

// The temporary outline, erased whichever way the fitting ends.
struct Outline {
  Outline() = default;
  // A copy would erase the outline at its own end of life while the original still hands out the
  // ids for picking.
  Outline(const Outline&) = delete;
  Outline& operator=(const Outline&) = delete;
  ~Outline() { EraseObjects(ids, true); }
  bool holds(const OdDbObjectId& id) const { return ids.contains(id); }
  OdDbObjectIdArray ids;
};

// The exploded pieces appended on the image's layer, visible.
void appendPieces(OdRxObjectPtrArray& pieces, const OdDbObjectId& layer, Outline& outline) {
  for (const OdRxObjectPtr& piece : pieces) {
    OdDbEntityPtr entity = OdDbEntity::cast(piece);
    if (entity.isNull()) continue;
    // A null layer leaves the piece on the layer it came with.
    if (!layer.isNull()) entity->setLayer(layer, false);
    entity->setVisibility(OdDb::kVisible, false);
    OdDbObjectId id;
    // Only pieces that really reached model space are listed: holds() accepts a pick by this list,
    // and the destructor erases by it.
    if (AppendEntityToSpace(entity.get(), id, u"*Model_Space", 1) == kAppendOk && !id.isNull()) outline.ids.append(id);
  }
}

// The picked outline edge: a line, or the straight segment of a polyline at the marker.
bool pickedEdge(const OdDbObjectId& id, int32_t marker, OdGeLineSeg3d& edge) {
  OdDbObjectPtr object;
  if (id.openObject(object, OdDb::kForRead) != eOk || object.isNull()) return false;
  if (const OdDbLine* line = OdDbLine::cast(object).get()) {
    edge.set(line->startPoint(), line->endPoint());
    return true;
  }
  const OdDbPolyline* polyline = OdDbPolyline::cast(object).get();
  // Markers count from 1 here, so 0 or a number above the vertex count names no segment and the
  // pick is refused.
  if (!polyline || marker < 1 || static_cast<unsigned int>(marker) > polyline->numVerts()) return false;
  // Marker 3 becomes segment 2, the one starting at the third vertex.
  const unsigned int segment = static_cast<unsigned int>(marker - 1);
  // Arc segments are refused, because the fitting measures against a straight edge.
  if (polyline->segType(segment) != OdDbPolyline::kLine) return false;
  polyline->getLineSegAt(segment, edge);
  return true;
}

}  // namespace

// Fills the vertices, their second points, the covers and the side vectors from the definition
// alone, through a reference that is never added to a drawing and is freed with its smart pointer.
// Returns 0 on success, which is what fitCoversToOutline tests for.
int TZBarInsert::readDefinitionPolyline(OdGePoint3dArray& points, OdGePoint3dArray& secondPoints,
                                        OdArray<double>& covers, OdArray<OdGeVector3d>& coverVectors) {
  // A reference of the definition reads it as a placed bar reads its own.
  YlRcBarReferencePtr probe(new YlRcBarReference(), kOdRxObjAttach);
  probe->setBarDefinitionIdNoNotify(definitionId);
  return probe->getBarVertices(points, secondPoints, covers, coverVectors, nullptr);
}

// Switches the highlight of one edge of the entity on or off, with the segment index serving as
// the graphics marker. If the entity doesn't open or has no edge at that marker, nothing happens.
void TZBarInsert::highlightSegment(OdDbObjectId entityId, int32_t segment, bool on) {
  PvReoDbObjectPointer<OdDbEntity> entity(entityId, OdDb::kForRead);
  if (entity.openStatus() != eOk) return;
  int count = 0;
  OdDbFullSubentPath* paths = nullptr;
  entity.object()->getSubentPathsAtGsMarker(OdDb::kEdgeSubentType, segment, OdGePoint3d::kOrigin,
                                            OdGeMatrix3d::kIdentity, count, paths);
  if (count > 0 && paths) {
    if (on) entity.object()->highlight(paths[0]);
    else entity.object()->unhighlight(paths[0]);
  }
  // The path array is allocated by the call and owned here, so it is freed even when no path was
  // used.
  delete[] paths;
}

// Walks the n + 1 cover positions of the bar and stores the result in the reference unless the
// user cancels. If covering is given, its values replace the definition's as the starting covers
// and it receives the new ones; after a cancel it holds just the positions answered so far.
// Returns kStatusError when preparation fails, kStatusCancel on cancel, otherwise the status of
// the last pick.
int TZBarInsert::fitCoversToOutline(OdDbObjectId referenceId, OdArray<double>* covering, const OdGeMatrix3d& matrix) {
  OdGeMatrix3d placement;
  {
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
    if (reference.openStatus() != eOk || reference.object()->getMatrix(0, placement) != 0) return kStatusError;
  }
  OdGePoint3dArray points, seconds;
  OdArray<double> covers;
  OdArray<OdGeVector3d> sides;
  if (readDefinitionPolyline(points, seconds, covers, sides) != 0 || points.isEmpty()) return kStatusError;
  const int n = static_cast<int>(points.length());
  // Both arrays are indexed up to n below: a bar of 4 vertices needs 5 entries, for the start, 3
  // segments and the end.
  if (covers.length() < static_cast<unsigned int>(n + 1) || sides.length() < static_cast<unsigned int>(n + 1))
    return kStatusError;
  OdGeVector3d xAxis = inCutView ? viewXAxis : cutXAxis;
  OdGeVector3d normal = inCutView ? viewZAxis : cutNormal;

  // Everything is opened before anything is hidden: a failed open leaves the drawing as it was.
  HiddenImages hidden;
  // Declared after the hidden images and so destroyed first: the temporary outline is gone before
  // the images are shown again.
  Outline outline;
  if (inCutView) {
    OdRxObjectPtrArray pieces;
    OdDbObjectId layer;
    {
      PvReoDbObjectPointer<YlRcFormworkCut2d> image(cut2dId, OdDb::kForWrite);
      if (image.openStatus() != eOk) return kStatusError;
      image.object()->explode(pieces);
      hidden.hide(image.object());
      layer = image.object()->layerId();
    }
    appendPieces(pieces, layer, outline);
  } else {
    OdRxObjectPtrArray pieces;
    OdDbObjectId layer;
    {
      PvReoDbObjectPointer<YlRcFormwork> element(elementId, OdDb::kForWrite);
      if (element.openStatus() != eOk) return kStatusError;
      // The other cuts are held open here and hidden only once this element's own cut has opened
      // too.
      std::vector<OdDbEntityPtr> cuts;
      YlRcFormworkCutPtr cut;
      for (OdUInt32 i = 0; i < element.object()->lengthCut(); ++i) {
        const OdDbObjectId id = (*element.object())[i];
        OdDbObjectPtr opened;
        // The cut being fitted is opened separately below; another cut that doesn't open is left
        // out and keeps its visibility.
        if (id == cutId || id.openObject(opened, OdDb::kForWrite) != eOk) continue;
        OdDbEntityPtr other = OdDbEntity::cast(opened);
        if (!other.isNull()) cuts.push_back(other);
      }
      OdDbObjectPtr opened;
      if (cutId.openObject(opened, OdDb::kForWrite) != eOk || (cut = YlRcFormworkCut::cast(opened)).isNull())
        return kStatusError;
      for (const OdDbEntityPtr& other : cuts) hidden.hide(other.get());
      hidden.hide(element.object());
      OdGePoint3d origin;
      OdGeVector3d y;
      // Replaces the x axis and normal chosen above with the cut's own frame, which the marker
      // angles and perpendiculars below are built on.
      cut->getCoordSystem(origin, xAxis, y, normal);
      const OdDb::Visibility was = cut->visibility();
      cut->setVisibility(OdDb::kVisible, false);
      cut->explodeTmp(pieces);
      // The earlier visibility must be back before hide() looks at it, otherwise a cut that was
      // invisible at the start would be shown when the fitting ends.
      cut->setVisibility(was, false);
      hidden.hide(cut.get());
      layer = cut->layerId();
    }
    appendPieces(pieces, layer, outline);
  }

  OdArray<double> own;
  OdArray<double>* values = &own;
  if (covering) {
    // Copied before the clear below, since the caller's array is both the source of the old covers
    // and the target of the new ones.
    covers = *covering;
    if (covers.length() < static_cast<unsigned int>(n + 1)) covers.resize(n + 1, 0.0);
    covering->clear();
    values = covering;
  }

  const OdGePlane& plane = inCutView ? viewPlane : cutPlane;
  for (int i = 0; i < n; ++i) {
    // From here on the vertices lie in the cut plane, so the distances to the outline are measured
    // within that plane.
    points[i] = points[i].transformBy(placement).orthoProject(plane);
    seconds[i] = seconds[i].transformBy(placement).orthoProject(plane);
  }

  const OdString keywordsEnd = Text(kTextFinish), keywordsMore = Text(kTextFinish) + u" " + Text(kTextBack);
  bool cancelled = false;
  int status = kStatusNone;
  // Position 0 is the start, 1 to n - 1 are the segments, n is the end. The body moves k itself,
  // because Back lowers it and Finish jumps past the end.
  for (int k = 0; k < n + 1;) {
    const bool start = k == 0, end = k == n;
    OdGePoint3d s, w, a, b;
    if (start || end) {
      s = start ? points[0] : points[n - 1];
      w = start ? seconds[0] : seconds[n - 1];
      a = s;
    } else {
      // A segment is measured from its middle; a and b keep its ends for the binding test.
      s = points[k - 1] + (points[k] - points[k - 1]) / 2.0;
      w = seconds[k - 1] + (seconds[k] - seconds[k - 1]) / 2.0;
      a = points[k - 1];
      b = points[k];
    }
    OdGeVector3d side = sides[k];
    if (side.length() <= 1e-6) {
      // A position without a side is not asked for, but its cover is still appended: values must
      // hold one entry for each position passed, so that its index matches k.
      values->append(covers[k]);
      ++k;
      continue;
    }
    // Turns the local copy only; sides[k] stays in the definition's frame because Back can bring
    // the walk here again.
    side.transformBy(placement);
    const double angle = xAxis.angleTo(side, normal);
    // Removes the marker of the position shown before, so one arrow at a time is in the drawing.
    if (!markerId.isNull()) EraseObjectById(markerId, true);
    // Covers are kept unscaled and drawn scaled: with a scale of 0.5, a cover of 30 puts the
    // arrow's far point 15 away.
    const double value = covers[k] * cutViewScale;
    const OdGePoint3d f = s + side.normal() * value;
    bool isBound = false;
    {
      PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForRead);
      double bound = value;
      if (reference.openStatus() == eOk)
        isBound = (start || end ? reference.object()->testEndBindings(a, side, matrix, bound)
                                : reference.object()->testSegBindings(a, b, side, matrix, bound)) == 0;
    }
    // A bound or positive cover gets an arrow spanning from the second point to the cover
    // distance; without a positive cover there is no span, so the arrow shows only the direction.
    if (isBound) markerId = AppendArrowMarkerBetween(w, f, normal, angle, 1, 2, temporaryLayerId);
    else if (covers[k] > 0.0) markerId = AppendArrowMarkerBetween(w, f, normal, angle, 1, 3, temporaryLayerId);
    else markerId = AppendArrowMarker(w, normal, angle, 1, 1, temporaryLayerId);

    const OdString header = start ? Prompt(kTextStartHeader)
                            : end ? Prompt(kTextEndHeader)
                                  : OdString(u"\n") + OdString(win::format(Text(kTextSegmentHeader).c_str(), k).c_str());
    const OdString prompt = Prompt(start ? kTextStartPrompt : end ? kTextEndPrompt : kTextSegmentPrompt);
    // With 4 vertices the segments are 0 to 2: the start highlights 0, positions 1 to 3 highlight
    // 0 to 2, and the end highlights 2 again.
    const int32_t segment = start ? 0 : end ? n - 2 : k - 1;
    sds_printf(u"%s", header.c_str());
    bool next = false, stop = false;
    while (!next && !stop) {
      highlightSegment(referenceId, segment, true);
      // The keywords hold for the next input call only, so they are set again on each repeat. Back
      // is not offered at the start, which has no earlier position.
      sds_initget(0, (start ? keywordsEnd : keywordsMore).c_str());
      OdDbObjectId picked;
      int32_t gsMarker = 0;
      status = PickEntityWithSubentity(prompt.c_str(), picked, gsMarker);
      // Switched off before the answer is examined, so none of the branches below can leave the
      // segment highlighted.
      highlightSegment(referenceId, segment, false);
      if (status == RTNONE) {
        // Enter keeps the cover this position already had.
        values->append(covers[k]);
        next = true;
      } else if (status == RTNORM) {
        if (!outline.holds(picked)) {
          CallMsgBoxById(kTextNotOutline, kWarning);
          continue;
        }
        OdGeLineSeg3d edge;
        if (!pickedEdge(picked, gsMarker, edge)) continue;
        const OdGeVector3d along = edge.endPoint() - edge.startPoint();
        if (along.isZeroLength()) continue;
        OdGePoint3d crossing;
        if (!start && !end) {
          // s - a is half the segment, enough to give its direction. An edge at an angle would
          // have no single distance to the segment.
          if (!(s - a).isParallelTo(along)) {
            PrintRefusal(kTextNotParallel);
            continue;
          }
          // The perpendicular through the middle must hit the edge itself, not its extension. For
          // an edge from (0,0) to (100,0) and a middle at (40,25) it crosses at (40,0), 25 away; a
          // middle at (120,25) is refused.
          if (!edge.intersectWith(OdGeLine3d(s, normal.crossProduct(along)), crossing)) {
            PrintRefusal(kTextNoCrossing);
            continue;
          }
        } else {
          OdGePoint3d meet;
          // The end segment, extended as a line, must meet the line of the edge, which rules out
          // an edge running parallel to the bar's end. The meeting point itself is not used.
          const bool meets = n >= 2 && (start ? OdGeLine3d(points[0], points[1]) : OdGeLine3d(points[n - 2], points[n - 1]))
                                           .intersectWith(OdGeLine3d(edge.startPoint(), edge.endPoint()), meet);
          if (!meets ||
              !edge.intersectWith(OdGeLine3d(s, OdGeVector3d(along).rotateBy(kPiHalf, normal)), crossing)) {
            PrintRefusal(kTextNoCrossing);
            continue;
          }
        }
        // The drawn distance is scaled back to a cover: 15 at a scale of 0.5 is stored as 30.
        values->append(s.distanceTo(crossing) / cutViewScale);
        next = true;
      } else if (status == RTKWORD) {
        char16_t answer[80] = {};
        sds_getinput(answer, 80);
        if (!start && OdString(answer).iCompare(Text(kTextBack)) == 0) {
          // Dropping the last value together with lowering k keeps the two in step; the earlier
          // position is then asked again.
          if (!values->isEmpty()) values->removeLast();
          --k;
          stop = true;
          status = kStatusNormal;
          continue;
        }
        k = n + 1;  // finish
        stop = true;
      } else {
        // Only RTCAN discards the result; other statuses that land here end the walk and still
        // store the covers below.
        cancelled = status == RTCAN;
        k = n + 1;
        stop = true;
      }
    }
    if (next) ++k;
  }
  if (!markerId.isNull()) EraseObjectById(markerId, true);
  // The id is a member, so it is cleared to keep later code from erasing a marker that is already
  // gone.
  markerId = OdDbObjectId();

  if (!cancelled) {
    while (values->length() < static_cast<unsigned int>(n + 1)) values->append(0.0);
    // Opened for write only after the walk, which opens the same reference for read at each
    // position it asks about. Positions not reached have been filled with 0.
    PvReoDbObjectPointer<YlRcBarReference> reference(referenceId, OdDb::kForWrite);
    if (reference.openStatus() == eOk) reference.object()->setCovering(*values);
  }
  return cancelled ? kStatusCancel : status;
}
